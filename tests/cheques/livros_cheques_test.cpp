// A post-dated cheque taken at a shift keeps the entry its shift posted when it is settled, one at
// a time or in a batch, and when the settlement is reversed: the books reconcile at every step,
// and each way the settled cheque and its entry can part is found.

#include "cheques_fixture.h"

#include "cheques/baixa_cheque.h"
#include "cheques/baixa_cheque_individual.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "records/cBaixaCheque.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCheque.h"
#include "support/livros.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace {

using kvt::cheques::ChaveCheque;
using kvt::cheques::ResultadoMovimento;
using kvt::test::ChequesTest;

// Fixture for the books of company 1. recebido puts in a pending cheque with its entry, and
// divergencias lists where cheques and cash entries disagree; an empty list means the books
// reconcile.
class LivrosCheques : public ChequesTest {
protected:
    // A cheque of account 12345 taken on 10/06/2024, shift 2, island 2, with its shift's entry.
    static void recebido(const char* numero, const char* valor, QDate vencimento)
    {
        cMovimentoCheque c;
        c.Empresa = 1;
        c.DataEmissao = QDate(2024, 6, 10);
        c.NumeroConta = QStringLiteral("12345");
        c.NumeroCheque = QString::fromLatin1(numero);
        c.Periodo = QStringLiteral("2");
        c.TipoMovimento = QStringLiteral("1");
        // parse gives an optional that is dereferenced unchecked, so valor must be a well-formed
        // amount with a decimal point, such as 80.5.
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        c.DataVencimento = vencimento;
        c.Emitente = QStringLiteral("JOAO DA SILVA");
        c.OrdemDigitacao = 1;
        c.BancoAgencia = QStringLiteral("2371234");
        c.CodigoVendedor = 7;
        c.NumeroIlha = 2;
        kvt::test::GravaChequePendente(c);
    }
    std::vector<QString> divergencias() { return kvt::test::DivergenciasLivros(db.con(), 1); }
    // Joins the findings one to a line, for the failure messages.
    QString lista()
    {
        const std::vector<QString> d = divergencias();
        return QStringList(d.begin(), d.end()).join(u'\n');
    }
};

TEST_F(LivrosCheques, ASettledChequeKeepsItsShiftsEntryAndEveryWayTheyPartIsFound)
{
    recebido("000101", "150", QDate(2024, 6, 14));
    recebido("000102", "80.5", QDate(2024, 6, 20));
    // Taken before any settlement and compared whole later, so a changed entry is noticed as well
    // as a missing or added one.
    const QStringList entradas = caixa();
    ASSERT_EQ(entradas.size(), 2);
    // Issue date, account and number identify the cheque within the company; the reversal at the
    // end uses the same key.
    const ChaveCheque chave{QDate(2024, 6, 10), QStringLiteral("12345"), QStringLiteral("000101")};
    ASSERT_EQ(kvt::cheques::BaixaChequeIndividual(1, chave, QDate(2024, 6, 14), 3), ResultadoMovimento::Feito);
    // The period is the single due date 20/06/2024, which only cheque 000102 has; 000101 is due on
    // the 14th and was settled just above, hence one cheque moved.
    const auto lote = kvt::cheques::BaixaChequesDoPeriodo(1, QStringLiteral("[Data do Vencimento]"), QDate(2024, 6, 20),
                                                          QDate(2024, 6, 20), QDate(2024, 6, 21));
    ASSERT_EQ(lote.movidos, 1);
    EXPECT_TRUE(cheques().isEmpty());
    EXPECT_EQ(caixa(), entradas) << "settling posts nothing and takes no entry back";
    EXPECT_TRUE(divergencias().empty()) << lista().toStdString();

    // Each fault made in a transaction given up afterwards, so the next starts from the same books.
    const auto sql = [this](const char* texto) { return db->ExecutaSQL(QString::fromUtf8(texto)) == 1; };
    // Reads the settled cheque back, mainly for the number of its cash entry. The check is an
    // EXPECT because an ASSERT returns without a value and cannot stand in a lambda that returns
    // one.
    const auto baixado = [](const char* numero) {
        cBaixaCheque b;
        EXPECT_TRUE(b.LocalizarCodigo(1, QDate(2024, 6, 10), QStringLiteral("12345"), QString::fromLatin1(numero)));
        return b;
    };
    // falha makes one fault and tells whether it took; achado is a piece of the finding it must
    // cause. The functions are stored and run only in the loop, inside the transaction, so
    // building the table changes nothing.
    struct Caso {
        const char* nome;
        std::function<bool()> falha;
        const char* achado;
    } casos[] = {
        {"the settled cheque gone, its entry left",
         [&] { return sql("DELETE FROM Baixa_Cheque WHERE [Numero do Cheque] = '000101'"); },
         "nenhuma origem aponta este lançamento"},
        {"the entry gone, the settled cheque naming it",
         [&] { return cMovimentoCaixaPista().Excluir(1, QDate(2024, 6, 10), baixado("000101").NumeroMovimentoCaixa); },
         "cheque baixado 12345/000101 aponta o lançamento"},
        {"the cheque pending and settled at once", [&] { return baixado("000101").Cheque().Incluir(); },
         "apontado por 2 origens"},
        {"another amount settled", [&] { return sql("UPDATE Baixa_Cheque SET Valor = 151 WHERE [Numero do Cheque] = '000102'"); },
         "valor 151"},
        {"another shift settled", [&] { return sql("UPDATE Baixa_Cheque SET Periodo = '3' WHERE [Numero do Cheque] = '000102'"); },
         "período 3 na origem"},
        {"a second entry for the cheque",
         [&] {
             // Loads the entry of 000102 and inserts it again. The cheque still names the first
             // one, so the copy is the entry that no origin points to.
             cMovimentoCaixaPista m;
             return m.LocalizarCodigo(1, QDate(2024, 6, 10), baixado("000102").NumeroMovimentoCaixa) && m.Incluir();
         },
         "nenhuma origem aponta este lançamento"},
    };
    // Each turn starts from reconciled books, makes one fault, reads the findings and rolls back.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        kvt::db::Transacao t(db.con());
        ASSERT_TRUE(t.aberta());
        ASSERT_TRUE(c.falha()) << db->lastError().toStdString();
        const std::vector<QString> d = divergencias();
        // Exactly one finding is wanted: none means the fault goes unseen, and more would mean one
        // fault is told twice or blamed on the other cheque as well.
        ASSERT_EQ(d.size(), 1u) << lista().toStdString();
        EXPECT_TRUE(d[0].contains(QString::fromUtf8(c.achado))) << d[0].toStdString();
        t.Cancela();
        // Shows that the rollback restored the books; otherwise the next fault would be counted
        // together with this one.
        EXPECT_TRUE(divergencias().empty()) << lista().toStdString();
    }

    // Both reversals give the cheques back with their entries.
    ASSERT_EQ(kvt::cheques::EstornaBaixaChequeIndividual(1, chave), ResultadoMovimento::Feito);
    // The batch reversal takes the same due date as the batch settlement and so finds 000102
    // alone; 000101 has just been given back by its key.
    EXPECT_EQ(kvt::cheques::EstornaChequesDoPeriodo(1, QStringLiteral("[Data do Vencimento]"), QDate(2024, 6, 20),
                                                    QDate(2024, 6, 20))
                  .movidos,
              1);
    EXPECT_EQ(cheques().size(), 2);
    // The same list as before the settlements: the cheques return to their old entries, and no new
    // ones are posted for them.
    EXPECT_EQ(caixa(), entradas);
    EXPECT_TRUE(divergencias().empty()) << lista().toStdString();
}

}  // namespace
