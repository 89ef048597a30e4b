// The batch settlement of post-dated cheques played as the office plays it: the range proposed,
// the question answered, every cheque of the range moved to the settled table in one transaction
// and back again by the reversal exactly as it was; a cheque the settled table refuses stays
// pending; the date checks.

#include "cheques_fixture.h"

#include "cheques/baixa_cheque.h"
#include "platform/clock.h"
#include "records/cBaixaCheque.h"
#include "records/cMovimentoCheque.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::cheques::baixa_cheque;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

class BaixaCheque : public ChequesTest {
protected:
    // A pending cheque of the company: issue and due dates, number, amount, shift, type and
    // custody date (null: none); taken at its shift (company 1's with its cash entry).
    static void pendente(int empresa, QDate emissao, QDate vencimento, const char* numero, const char* valor,
                         const char* periodo = "1", const char* tipo = "1", QDate custodia = {})
    {
        cMovimentoCheque c;
        c.Empresa = empresa;
        c.DataEmissao = emissao;
        c.NumeroConta = QStringLiteral("12345");
        c.NumeroCheque = QString::fromLatin1(numero);
        c.Periodo = QString::fromLatin1(periodo);
        c.TipoMovimento = QString::fromLatin1(tipo);
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        c.DataVencimento = vencimento;
        c.Emitente = QStringLiteral("JOAO DA SILVA");
        c.OrdemDigitacao = 3;
        c.CodigoBarra1 = QStringLiteral("23712342");
        c.CodigoBarra2 = QStringLiteral("0180000123");
        c.CodigoBarra3 = QStringLiteral("000000123454");
        c.BancoAgencia = QStringLiteral("2371234");
        c.Telefone = QStringLiteral("34567890");
        c.CodigoVendedor = 7;
        c.CPFCNPJ = QStringLiteral("52998224725");
        c.NumeroIlha = 2;
        c.DataCustodia = custodia;
        kvt::test::GravaChequePendente(c);
    }
    // "number|agency|paid on|paid shift" of the settled cheques of company 1.
    QStringList baixados()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT [Numero do Cheque], Agencia, [Data do Pagamento], [Periodo do Pagamento], [Data da Custodia]"
            " FROM Baixa_Cheque WHERE Empresa = 1 ORDER BY [Numero do Cheque]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toDate().toString(QStringLiteral("dd/MM/yyyy")) + u'|' + rs.at(r, 3).toString() + u'|' +
                       rs.at(r, 4).toDate().toString(QStringLiteral("dd/MM"));
        return out;
    }
    int contaOutraEmpresa(const char* tabela)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela) +
                                  QStringLiteral(" WHERE Empresa = 2"))
            .toInt();
    }
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    // Baixar or Estornar answered Yes, each message after it acknowledged.
    void confirma(ScreenDriver& d, const char* botao, const char* pergunta, const char* fim)
    {
        ui.expectMessage(QString::fromUtf8(pergunta), ui::vbYes);
        ui.expectMessage(QString::fromUtf8(fim));
        d.click(QString::fromLatin1(botao));
    }
};

TEST_F(BaixaCheque, TheRangeIsSettledInOneGoAndTheReversalRestoresItExactly)
{
    gDataDef = QDate(2024, 6, 20);   // the settlement is dated by the clock (15/06), not the working date
    pendente(1, QDate(2024, 5, 2), QDate(2024, 6, 3), "000101", "150", "2", "1", QDate(2024, 6, 1));
    pendente(1, QDate(2024, 5, 9), QDate(2024, 6, 10), "000102", "80.5", "3", "3");
    pendente(1, QDate(2024, 5, 9), QDate(2024, 6, 25), "000103", "40");   // due after the range
    pendente(2, QDate(2024, 5, 9), QDate(2024, 6, 10), "000104", "60");   // another company
    const QStringList antes = cheques();

    baixa_cheque tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Cheques"));
    // From the earliest due date of the company's pending cheques to the day before the working date.
    EXPECT_EQ(texto(d, "msk_data_inicial"), QStringLiteral("03/06/2024"));
    EXPECT_EQ(texto(d, "msk_data_final"), QStringLiteral("19/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_baixa"));

    // Answering No writes nothing.
    ui.expectMessage(QStringLiteral("No período informado tem R$ 230,50 em cheques à serem baixados."), ui::vbNo);
    d.click(QStringLiteral("cmd_baixa"));
    EXPECT_EQ(cheques(), antes);
    EXPECT_EQ(baixados(), QStringList{});

    confirma(d, "cmd_baixa", "Deseja realmente baixá-los?", "Baixa de cheques concluida!");
    EXPECT_EQ(baixados(), (QStringList{QStringLiteral("000101|1234|15/06/2024|1|01/06"),
                                       QStringLiteral("000102|1234|15/06/2024|1|")}));
    EXPECT_EQ(cheques(), QStringList{antes.at(2)});
    EXPECT_EQ(contaOutraEmpresa("Movimento_Cheque"), 1);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_TRUE(d.get<QPushButton>(QStringLiteral("cmd_baixa"))->isEnabled());

    // The reversal by due date brings both back as they were; the other company is untouched.
    confirma(d, "cmd_estornar", "R$ 230,50 em cheques baixados à serem estornados.", "Estorno dos cheques baixados concluido!");
    EXPECT_EQ(cheques(), antes);
    EXPECT_EQ(baixados(), QStringList{});
    EXPECT_EQ(contaOutraEmpresa("Baixa_Cheque"), 0);

    // By issue date: only the cheques issued in the range.
    d.click(QStringLiteral("opt_emissao"));
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("09052024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("09052024"));
    confirma(d, "cmd_baixa", "R$ 120,50 em cheques", "Baixa de cheques concluida!");
    EXPECT_EQ(baixados().size(), 2);
    EXPECT_EQ(cheques(), QStringList{antes.at(0)});
}

TEST_F(BaixaCheque, AnEmptyRangeOrBadDatesChangeNothing)
{
    pendente(1, QDate(2024, 5, 2), QDate(2024, 6, 3), "000101", "150");
    baixa_cheque tela;
    ScreenDriver d(&tela);
    struct Caso {
        const char* inicial;
        const char* final;
        const char* botao;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"01062024", "02062024", "cmd_baixa", "Não existe cheque à ser baixado no período informado!", "cmd_sair"},
        {"01062024", "02062024", "cmd_estornar", "Não existe cheque baixado à ser estornado no período informado!", "cmd_sair"},
        {"", "02062024", "cmd_baixa", "Informe a data da inicial.", "msk_data_inicial"},
        {"01062024", "31062024", "cmd_estornar", "Informe a data da final.", "msk_data_final"},
        {"03062024", "02062024", "cmd_baixa", "A data final deve ser maior ou igual a 03/06/2024.", "msk_data_final"},
    };
    for (const Caso& c : casos) {
        d.replace(QStringLiteral("msk_data_inicial"), QString::fromLatin1(c.inicial));
        d.replace(QStringLiteral("msk_data_final"), QString::fromLatin1(c.final));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click(QString::fromLatin1(c.botao));
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco)) << c.mensagem;
        EXPECT_EQ(cheques().size(), 1);
        EXPECT_EQ(baixados(), QStringList{});
    }
}

TEST_F(BaixaCheque, ACheckTheSettledTableRefusesStaysPendingAndTheOthersMove)
{
    pendente(1, QDate(2024, 5, 2), QDate(2024, 6, 3), "000101", "150");
    pendente(1, QDate(2024, 5, 2), QDate(2024, 6, 4), "000102", "50");
    {
        // 000101 was already settled once with this key, with its own entry, and typed again.
        cMovimentoCheque c;
        ASSERT_TRUE(c.LocalizarCodigo(1, QDate(2024, 5, 2), QStringLiteral("12345"), QStringLiteral("000101")));
        c.NumeroMovimentoCaixa = 0;
        ASSERT_TRUE(cBaixaCheque::DoCheque(c, QDate(2024, 6, 1), 2).Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    baixa_cheque tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("14062024"));
    ui.expectMessage(QStringLiteral("R$ 200,00 em cheques à serem baixados."), ui::vbYes);
    ui.expectMessage(QStringLiteral("Não foi possível incluir Baixa_Cheque!"));
    ui.expectMessage(QStringLiteral("Baixa de cheques concluida!"));
    d.click(QStringLiteral("cmd_baixa"));
    EXPECT_EQ(cheques().size(), 1);
    EXPECT_EQ(cheques().at(0).section(u'|', 2, 2), QStringLiteral("000101"));
    EXPECT_EQ(baixados(), (QStringList{QStringLiteral("000101|1234|01/06/2024|2|"), QStringLiteral("000102|1234|15/06/2024|1|")}));
}

}  // namespace
