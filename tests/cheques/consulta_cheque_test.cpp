// The lookups of the settled, returned, paid, discounted and collection cheques, each opened by F5
// of its screen: the condition each opens with, the company's rows it finds, the row chosen by
// Enter in the grid found again by the screen; the two with a fixed start keep no condition.
// New on the returned cheques copies a settled cheque chosen in its lookup.

#include "cheques_fixture.h"

#include "records/cBaixaCheque.h"
#include "records/cBaixaChequeDevolvido.h"
#include "records/cBaixaChequeDevolvidoDescontado.h"
#include "records/cBancos.h"
#include "records/cChequeCobranca.h"
#include "records/cMovimentoChequeDevolvido.h"
#include "records/cSituacaoChequeDevolvido.h"
#include "shell/kvt_programas.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <memory>

namespace {

using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;

// Seeds one database with cheques at five stages, then drives the screens that look them up. A
// test creates a screen, registers with expectModal what to do inside the lookup, and then sends
// the key, because the lookup opens and closes within that key press. What was chosen is read back
// afterwards from the screen's own controls. The drawers' names are picked to fit the start
// conditions in kCasos, so another seeded cheque can change the row counts expected there and in
// the keypad test.
class ConsultaCheque : public ChequesTest {
protected:
    void SetUp() override
    {
        // The base goes first: it sets the company and user and registers the cheque screens that
        // the tests create by name.
        ChequesTest::SetUp();
        cBancos banco;
        banco.Codigo = 237;
        banco.Nome = QStringLiteral("BRADESCO");
        ASSERT_TRUE(banco.Incluir());
        cSituacaoChequeDevolvido s;
        s.Codigo = 1;
        s.Nome = QStringLiteral("EM PODER DO POSTO");
        ASSERT_TRUE(s.Incluir());
        // Settled: one of the start's "zz" in each company.
        for (auto [empresa, conta, emitente] :
             {std::tuple{1, "111", "JOSE DA SILVA"}, std::tuple{1, "222", "LIZZIE MOTA"}, std::tuple{2, "333", "OZZY"}}) {
            // For "zz" in company 1 just LIZZIE MOTA may come up: OZZY matches too but belongs to
            // company 2, and JOSE DA SILVA is there for the second search, "silva".
            cBaixaCheque b;
            b.Empresa = empresa;
            b.DataEmissao = QDate(2024, 6, 3);
            b.NumeroConta = QString::fromLatin1(conta);
            b.NumeroCheque = QStringLiteral("55");
            b.Periodo = QStringLiteral("1");
            b.TipoMovimento = QStringLiteral("2");
            b.Agencia = QStringLiteral("0450");
            b.Valor = kvt::Currency(80);
            b.DataVencimento = QDate(2024, 7, 3);
            b.Emitente = QString::fromLatin1(emitente);
            b.OrdemDigitacao = 1;
            b.BancoAgencia = QStringLiteral("2370450");
            b.CPFCNPJ = QStringLiteral("52998224725");
            ASSERT_TRUE(b.Incluir());
        }
        // Returned: a movement type outside 1 to 3 shown as not identified.
        for (auto [conta, tipo, emitente] : {std::tuple{"700", "2", "AZZURRA LTDA"}, std::tuple{"701", "7", "PIZZARIA BELLA"},
                                             std::tuple{"702", "1", "MARCOS"}}) {
            // AZZURRA and PIZZARIA make the two rows of "zz", and MARCOS waits for the second
            // search. The type set below replaces the "1" that the helper gives.
            cMovimentoChequeDevolvido d = devolvido(conta, emitente);
            d.TipoMovimento = QString::fromLatin1(tipo);
            ASSERT_TRUE(d.Incluir());
        }
        // The returned cheque behind this one is not saved, so GAZZO, though it contains "zz",
        // adds no third row to the lookup of returned cheques.
        cBaixaChequeDevolvido pago = cBaixaChequeDevolvido::DoDevolvido(devolvido("800", "GAZZO PAGO"));
        pago.RecebidoPor = QStringLiteral("ANA CAIXA");
        pago.DataPagamento = QDate(2024, 6, 13);
        pago.ValorPagoDinheiro = kvt::Currency(90);
        ASSERT_TRUE(pago.Incluir());
        for (auto [cheque, emitente] : {std::pair{"901", "CARLA"}, std::pair{"902", "JOSE"}}) {
            // Both copies come from the paid cheque and share its account, so the number and the
            // drawer tell them apart. CARLA contains an A and JOSE does not, which gives the
            // single row of the start condition "A".
            Baixa_Cheque_Devolvido_Descontado x = Baixa_Cheque_Devolvido_Descontado::DoBaixado(pago);
            x.NumeroCheque = QString::fromLatin1(cheque);
            x.Emitente = QString::fromLatin1(emitente);
            x.NomeFuncionario = QStringLiteral("CARLOS FRENTISTA");
            x.DataPagamento = QDate(2024, 6, 14);
            ASSERT_TRUE(x.Incluir());
        }
        for (auto [empresa, cheque, emitente] :
             {std::tuple{1, "1001", "JOAO SILVA"}, std::tuple{1, "1002", "MERCADO"}, std::tuple{2, "1003", "LUIS SOUZA"}}) {
            // The start condition of this lookup is one space, matched as typed: JOAO SILVA has
            // one, MERCADO has none, and LUIS SOUZA has one but is company 2's. If the space were
            // trimmed away, MERCADO would no longer be left out.
            cChequeCobranca c;
            c.Empresa = empresa;
            c.NumeroBanco = 341;
            c.NumeroAgencia = QStringLiteral("0012");
            c.NumeroConta = QStringLiteral("45678");
            c.NumeroCheque = QString::fromLatin1(cheque);
            c.Valor = *kvt::Currency::parse(QStringLiteral("310.40"));
            c.Emitente = QString::fromLatin1(emitente);
            c.Motivo = QStringLiteral("COBRANCA");
            ASSERT_TRUE(c.Incluir());
        }
        // Runs after the inserts above, so that their records are already in place.
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    // Builds the record in memory and leaves saving to the caller, which may change it first or
    // turn it into a paid cheque. Number and dates are fixed, so the account is what keeps two of
    // them apart.
    static cMovimentoChequeDevolvido devolvido(const char* conta, const char* emitente)
    {
        cMovimentoChequeDevolvido d;
        d.Empresa = 1;
        d.DataDigitacao = QDate(2024, 6, 14);
        d.DataEmissao = QDate(2024, 6, 10);
        d.CodigoBanco = 237;
        d.NumeroConta = QString::fromLatin1(conta);
        d.NumeroCheque = QStringLiteral("101");
        d.Periodo = QStringLiteral("2");
        d.TipoMovimento = QStringLiteral("1");
        d.Valor = kvt::Currency(90);
        d.DataVencimento = QDate(2024, 6, 20);
        d.Emitente = QString::fromLatin1(emitente);
        d.OrdemDigitacao = 1;
        d.BancoAgencia = QStringLiteral("2370450");
        d.DataDevolucao = QDate(2024, 6, 12);
        d.MotivoDevolucao = QStringLiteral("SEM FUNDOS");
        d.Situacao = 1;
        return d;
    }
};

struct Caso {
    const char* tela;
    const char* consulta;
    const char* inicio;        // "field|operator|condition" the lookup opens with
    int linhas;                // rows of that condition
    const char* celulas;       // the first row's cells, "|" between them, up to the answered columns
    // Typed in small letters against names stored in capitals, so a match also shows that case is
    // ignored.
    const char* outra;         // a second search typed: its condition on Emitente
    const char* campoTela;     // the screen's control showing the chosen drawer
    const char* emitente;
    bool guarda;               // the second search opens the next lookup
};

const Caso kCasos[] = {
    {"baixa_cheque_individual", "consulta_cheque_baixado", "Emitente|Semelhante|zz", 1, "03/06/2024|222|55", "silva",
     "lblEmitente", "JOSE DA SILVA", true},
    {"movimento_cheque_devolvido", "consulta_cheque_devolvido", "Emitente|Semelhante|zz", 2,
     "10/06/2024|2|Caixa de Óleos/Diversos", "marcos", "txt_emitente", "MARCOS", true},
    {"movimento_cheque_devolvido_baixado", "consulta_cheque_devolvido_baixado", "Emitente|Semelhante|zz", 1,
     "10/06/2024|2|1|90,00", "gazzo", "lbl_emitente", "GAZZO PAGO", true},
    {"baixa_cheque_devolvido_descontado", "consulta_baixa_cheque_devolvido_descontado", "Emitente|Semelhante|A", 1,
     "12/06/2024|CARLA|90,00|237|0450|901", "jose", "lbl_emitente", "JOSE", false},
    {"movimento_cheque_cobranca", "consulta_cheque_cobranca", "Emitente|Semelhante| ", 1,
     "JOAO SILVA|310,40|341|0012|45678|1001", "merc", "txt_emitente", "MERCADO", false},
};

QString celulas(QTableWidget* g, int row, int n)
{
    QStringList out;
    for (int c = 0; c < n; ++c) out << (g->item(row, c) ? g->item(row, c)->text() : QStringLiteral("<none>"));
    return out.join(u'|');
}

// The drawer is shown in a label on some screens and in an edit box on others, so both are tried;
// another kind of widget gives an empty text.
QString texto(ScreenDriver& d, const char* nome)
{
    QWidget* w = d.control(QString::fromLatin1(nome));
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

TEST_F(ConsultaCheque, EachLookupOpensOnItsConditionAndTheChosenRowIsFoundByItsScreen)
{
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.consulta);
        std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(QString::fromLatin1(caso.tela)));
        ASSERT_TRUE(tela);
        ScreenDriver d(tela.get());
        // The first opening types the second search and the next one shows whether it was kept.
        // Three lookups in turn save a condition and still start at "zz", so what is saved belongs
        // to its own lookup.
        for (int vez = 0; vez < 2; ++vez) {
            // Holding caso by reference works because F5 below runs this callback before the loop
            // moves on. A failed ASSERT in here ends the callback, not the test.
            ui.expectModal(QString::fromLatin1(caso.consulta), [this, &caso, vez](QDialog* consulta) {
                ScreenDriver c(consulta);
                if (vez == 0) kvt::test::expectAllHandlersWired(consulta);
                auto* grade = qobject_cast<QTableWidget*>(c.control(QStringLiteral("MSFlexGrid1")));
                ASSERT_TRUE(grade);
                const QString inicio = c.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText() + u'|' +
                                       c.get<QComboBox>(QStringLiteral("cbo_operador"))->currentText() + u'|' +
                                       c.get<QLineEdit>(QStringLiteral("txt_condicao"))->text();
                // A lookup that keeps nothing must open the same way both times. One that keeps
                // its condition comes back with the second search, so the rows and cells of the
                // table no longer apply and the condition alone is compared.
                if (vez == 0 || !caso.guarda) {
                    EXPECT_EQ(inicio, QString::fromUtf8(caso.inicio));
                    ASSERT_EQ(grade->rowCount(), caso.linhas);
                    // The bars set how many columns are compared: "03/06/2024|222|55" has two, so
                    // three cells are read.
                    const QString esperado = QString::fromUtf8(caso.celulas);
                    EXPECT_EQ(celulas(grade, 0, int(esperado.count(u'|')) + 1), esperado);
                } else {
                    EXPECT_EQ(inicio.section(u'|', 2), QString::fromLatin1(caso.outra)) << "the last condition kept";
                }
                // Another condition, Enter from the box; the row taken with Enter in the grid.
                c.replace(QStringLiteral("txt_condicao"), QString::fromLatin1(caso.outra));
                // Reset after the typing, so that the count covers what Enter runs: one query,
                // plus four statements where the condition is saved.
                db->resetStatementCount();
                c.enter();
                // The search is one query; a kept condition is saved in one transaction after it.
                EXPECT_EQ(db->statementCount(), caso.guarda ? 5 : 1);
                ASSERT_EQ(grade->rowCount(), 1);
                // The next Enter goes to the focused control. Were the focus still in the
                // condition box, it would search again instead of taking the row.
                EXPECT_EQ(c.focusedName(), QStringLiteral("MSFlexGrid1"));
                c.enter();
            });
            d.key(Qt::Key_F5);
            EXPECT_EQ(texto(d, caso.campoTela), QString::fromLatin1(caso.emitente));
        }
    }
}

TEST_F(ConsultaCheque, SairAndAnEmptyGridAnswerNothingAndAnUnreadableDateIsRefused)
{
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(QStringLiteral("movimento_cheque_devolvido")));
    ScreenDriver d(tela.get());
    // Taken before either lookup, so that both ways out, Enter on an empty grid and F6, are
    // compared with the same text.
    const QString antes = texto(d, "txt_emitente");
    ui.expectModal(QStringLiteral("consulta_cheque_devolvido"), [this](QDialog* consulta) {
        ScreenDriver c(consulta);
        c.choose(QStringLiteral("cbo_campo"), QStringLiteral("Data de Emissao"));
        c.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        ui.expectMessage(QStringLiteral("Condição inválida."));
        // February has no 31st, so this Enter brings the message, and the lookup stays open for
        // the valid date that follows.
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("31/02/2024")).enter();
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("01/01/2020")).enter();
        EXPECT_EQ(c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"))->rowCount(), 0);
        c.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(texto(d, "txt_emitente"), antes);
    ui.expectModal(QStringLiteral("consulta_cheque_devolvido"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        // A search that finds no row still keeps its condition, so the lookup reopens with that
        // date instead of "zz".
        EXPECT_EQ(c.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("01/01/2020"));
        c.key(QStringLiteral("txt_condicao"), Qt::Key_F6);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(texto(d, "txt_emitente"), antes);
}

// The keypad's 2, 3, 8 and 9 walk the grid as Down, Page Down, Up and Page Up.
TEST_F(ConsultaCheque, TheKeypadWalksTheGrid)
{
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(QStringLiteral("movimento_cheque_devolvido")));
    ScreenDriver d(tela.get());
    ui.expectModal(QStringLiteral("consulta_cheque_devolvido"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        auto* grade = c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        ASSERT_EQ(grade->rowCount(), 2);
        // Row 1 is PIZZARIA BELLA, seeded with type 7.
        EXPECT_EQ(grade->item(1, 2)->text(), QStringLiteral("** Não Identificado **"));
        c.focus(QStringLiteral("MSFlexGrid1"));
        // The modifier is what tells the keypad's 2 from the one on the main row. It moves from
        // row 0 to row 1 and 8 moves back, so the two rows are the fewest that show both steps.
        c.key(Qt::Key_2, Qt::KeypadModifier);
        EXPECT_EQ(grade->currentRow(), 1);
        c.key(Qt::Key_8, Qt::KeypadModifier);
        EXPECT_EQ(grade->currentRow(), 0);
        c.key(Qt::Key_F6);
    });
    d.key(Qt::Key_F5);
}

// New offers the settled cheques; the chosen one is copied, its bank left to be chosen.
TEST_F(ConsultaCheque, NewOnTheReturnedChequesCopiesTheChosenSettledCheque)
{
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(QStringLiteral("movimento_cheque_devolvido")));
    ScreenDriver d(tela.get());
    ui.expectModal(QStringLiteral("consulta_cheque_baixado"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        // The lookup opens on "zz", so row 0 is LIZZIE MOTA, account 222, value 80, and a double
        // click takes it with no search typed.
        c.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
    });
    d.key(QStringLiteral("cmd_novo"), Qt::Key_F2);
    // The focus checked below depends on the screen being active again.
    reativa(d);
    EXPECT_EQ(texto(d, "txt_emitente"), QStringLiteral("LIZZIE MOTA"));
    EXPECT_EQ(texto(d, "txt_conta"), QStringLiteral("222"));
    EXPECT_EQ(texto(d, "msk_valor"), QStringLiteral("80,00"));
    // An index of -1 means nothing is selected, although bank 237 is on file and the settled
    // cheque's BancoAgencia begins with it.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcbo_banco"))->currentIndex(), -1);
    // The seeded settled cheque carries no return date, and entry begins at that field.
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_devolucao"));
    d.key(QStringLiteral("msk_data_devolucao"), Qt::Key_F12);
}

}  // namespace
