// The list of settled cheques: the checks in their order, the selection (issue or due date, the
// shifts as text, one cash type or all) in one query, the heading values, and the page against
// the table's own sum.

#include "cheques_fixture.h"

#include "cheques/lst_cheque_baixados.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cBaixaCheque.h"
#include "shell/kvt_relatorio.h"
#include "support/livros.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using kvt::cheques::lst_cheque_baixados;
using kvt::test::ScreenDriver;

// Stores five settled cheques for company 1 and a copy of each for company 2, then drives the
// screen over them. One test goes through the keyboard and the refusals, one builds the report
// straight from the request the screen gives, with no printer or preview, and one goes the whole
// way from F9 to the printed script. The expected counts come from the rows in SetUp, so a row
// changed there must be carried into them.
class ListaChequesBaixados : public kvt::test::ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        // conta, issued, due, shift, cash type, value
        const struct {
            const char* conta;
            QDate emissao, vencimento;
            const char* periodo;
            const char* tipo;
            const char* valor;
        } baixados[] = {
            {"1001", QDate(2024, 5, 2), QDate(2024, 6, 2), "1", "1", "100.10"},
            {"1002", QDate(2024, 5, 3), QDate(2024, 6, 3), "2", "2", "200.20"},
            {"1003", QDate(2024, 5, 4), QDate(2024, 7, 4), "3", "1", "300.30"},
            {"1004", QDate(2024, 6, 5), QDate(2024, 6, 25), "4", "2", "1234567.89"},
            {"1005", QDate(2024, 6, 6), QDate(2024, 6, 26), "1", "3", "0.01"},
        };
        for (const auto& b : baixados) {
            cBaixaCheque c;
            c.Empresa = 1;
            c.DataEmissao = b.emissao;
            c.NumeroConta = QString::fromLatin1(b.conta);
            c.NumeroCheque = QStringLiteral("77");
            c.Periodo = QString::fromLatin1(b.periodo);
            c.TipoMovimento = QString::fromLatin1(b.tipo);
            // The result of parse is dereferenced unchecked, so each value in the table has to be
            // one that parses; they are written with a decimal point.
            c.Valor = *kvt::Currency::parse(QString::fromLatin1(b.valor));
            c.DataVencimento = b.vencimento;
            c.Emitente = QStringLiteral("EMITENTE ") + QString::fromLatin1(b.conta);
            c.BancoAgencia = QStringLiteral("2370450");
            c.DataPagamento = b.vencimento;
            // A failed assertion leaves SetUp at once and googletest then skips the test body, so
            // no test runs over half the rows.
            ASSERT_TRUE(c.Incluir());
            c.Empresa = 2;   // another company's copy
            // The same object is stored again with just the company changed. A selection that lost
            // its company would count twice: 8 in place of 4 for the cheques due in June.
            ASSERT_TRUE(c.Incluir());
        }
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    // Types over all four fields, so nothing of a former case stays behind. Dates are eight
    // digits, day first: 01062024 is 1 June 2024. The shifts go in as text, which lets a case
    // leave one empty or out of range.
    static void preenche(ScreenDriver& d, const char* inicio, const char* fim, const char* pi, const char* pf)
    {
        d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(inicio));
        d.replace(QStringLiteral("msk_data_f"), QString::fromLatin1(fim));
        d.replace(QStringLiteral("txt_periodo_i"), QString::fromLatin1(pi));
        d.replace(QStringLiteral("txt_periodo_f"), QString::fromLatin1(pf));
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(ListaChequesBaixados, TheFieldsAreCheckedInOrder)
{
    lst_cheque_baixados tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.msk_data->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    struct Caso {
        const char* inicio;
        const char* fim;
        const char* pi;
        const char* pf;
        const char* mensagem;
        const char* foco;
    };
    // Each case is good up to the field it tests, so the message tells which check fails first.
    // The last one has equal dates and equal shifts and still reaches the cash type: a range of
    // one day or one shift is accepted.
    const Caso casos[] = {
        {"", "30062024", "1", "4", "Informe a data inicial.", "msk_data_i"},
        {"01062024", "31052024", "1", "4", "Data final deve ser maior que a data inicial.", "msk_data_f"},
        {"01062024", "30062024", "", "4", "Informe o período inicial de '1' a '4'.", "txt_periodo_i"},
        {"01062024", "30062024", "1", "5", "Informe o período final de '1' a '4'.", "txt_periodo_f"},
        {"01062024", "30062024", "3", "2", "O período final deve ser maior.", "txt_periodo_f"},
        {"01062024", "01062024", "2", "2", "Selecione tipo de movimento na caixa combo.", "cbo_tipo_movimento"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        preenche(d, c.inicio, c.fim, c.pi, c.pf);
        // The expectation has to be in place before the key that brings the message up.
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(QStringLiteral("txt_periodo_f"), Qt::Key_F9);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
    }
    // Enter moves on from the shifts to the first option, then to the cash type.
    d.key(QStringLiteral("txt_periodo_i"), Qt::Key_Return);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_periodo_f"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("opt_data_0"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tipo_movimento"));
}

TEST_F(ListaChequesBaixados, TheSelectionIsOneQueryOfTheChosenDateShiftsAndCashType)
{
    struct Caso {
        bool emissao;
        const char* inicio;
        const char* fim;
        const char* pi;
        const char* pf;
        const char* tipo;
        int registros;
    };
    // Worked from the rows in SetUp: issued from 1 May to 30 June with shifts 2 to 3 are 1002 and
    // 1003, so 2. Cash type 1 due in June is 1001 alone, as 1003 falls due on 4 July.
    const Caso casos[] = {
        {false, "01062024", "30062024", "1", "4", "0 - ** Todos os Caixas", 4},   // due in June
        {true, "01062024", "30062024", "1", "4", "0 - ** Todos os Caixas", 2},    // issued in June
        {false, "01062024", "30062024", "1", "4", "1 - Caixa de Combustíveis", 1},
        {false, "01062024", "30062024", "1", "4", "2 - Caixa de Óleos/Diversos", 2},
        {true, "01052024", "30062024", "2", "3", "0 - ** Todos os Caixas", 2},
        {false, "03062024", "03062024", "2", "2", "2 - Caixa de Óleos/Diversos", 1},
    };
    lst_cheque_baixados tela;
    ScreenDriver d(&tela);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + " " + c.tipo);
        preenche(d, c.inicio, c.fim, c.pi, c.pf);
        // Index 0 is the issue date, index 1 the due date. Both are set each time because the
        // cases share one screen, which would otherwise keep the former choice.
        tela.opt_data[0]->setChecked(c.emissao);
        tela.opt_data[1]->setChecked(!c.emissao);
        d.choose(QStringLiteral("cbo_tipo_movimento"), QString::fromUtf8(c.tipo));
        kvt::shell::RelatorioMontado m;
        QString erro;
        // Reset once the fields are filled, so only the statements made while the report is built
        // are counted.
        db->resetStatementCount();
        ASSERT_TRUE(kvt::shell::MontaRelatorio(tela.pedido(), m, &erro)) << erro.toStdString();
        EXPECT_EQ(db->statementCount(), 1);
        EXPECT_EQ(m.registros, c.registros);
    }
}

TEST_F(ListaChequesBaixados, ThePreviewShowsTheHeadingValuesAndTheTablesSum)
{
    lst_cheque_baixados tela;
    ScreenDriver d(&tela);
    preenche(d, "01062024", "30062024", "1", "4");
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("0 - ** Todos os Caixas"));
    const kvt::shell::PedidoRelatorio p = tela.pedido();
    EXPECT_EQ(p.arquivo, QStringLiteral("\\VB5\\Kvt\\Data\\lst_chbaixado.rpt"));
    EXPECT_EQ(p.valores.size(), 7);
    EXPECT_EQ(p.valores.value(QStringLiteral("f_tipo_movimento")), QStringLiteral("** Todos os Caixas"));
    // The answers to the printer choice and the preview must be ready before F9 brings them up.
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("cbo_tipo_movimento"), Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relação dos Cheques Baixados"));
    // No date option is clicked in this test, so the sum by due date also holds the screen to
    // opening on that option: by due date June gives 1234868.20, by issue it would give
    // 1234567.90.
    const auto soma = db->AbreRecordset(QStringLiteral(
                                               "SELECT SUM(Valor) FROM Baixa_Cheque WHERE Empresa = 1 AND [Data do Vencimento] >= ?"
                                               " AND [Data do Vencimento] <= ?"),
                                           {QDate(2024, 6, 1), QDate(2024, 6, 30)});
    EXPECT_TRUE(respostas.roteiro.contains(Format(soma.at(0, 0).toCurrency(), QStringLiteral("###,###,##0.00")).toLatin1()));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_cheque_baixados.txt"), respostas.roteiro));
}

}  // namespace
