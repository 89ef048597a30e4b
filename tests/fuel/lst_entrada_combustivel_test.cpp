// The list of the deliveries of one fuel in a date range, through the report layer: the checks of
// its fields, the preview's text, the lines of invoice number 1 left out, the LMC set's file.

#include "combustivel_fixture.h"

#include "fuel/lst_entrada_combustivel.h"
#include "fuel/telas_combustivel.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"

namespace {

using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Puts deliveries into the cash set or the LMC set, then works the list by keyboard. One test goes
// through F9, printer and preview and reads the captured text; the other takes the screen's
// request and builds the report with no preview. Answers to dialogs are queued before the key that
// opens them.
class ListaEntradas : public kvt::test::CombustivelTest, protected kvt::test::RespostasRelatorio {
protected:
    // CombustivelTest is the first base, so its ui is already built when it is handed on; swapping
    // the bases would pass an object not yet constructed.
    ListaEntradas() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        CombustivelTest::SetUp();
        kvt::fuel::registraTelasCombustivel();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    // Inserts one delivery, its value worked out from the litres and one fixed price. Item stays
    // 1, so two lines of one invoice differ by tank and litres. A failed ASSERT leaves this
    // helper, not the calling test.
    void entrega(const QString& tabela, const QDate& data, const char* combustivel, const char* nota, int fornecedor,
                 int litros, int tanque = 1)
    {
        cEntradaCombustivel l;
        l.setTabela(tabela);
        l.Empresa = 1;
        l.Data = data;
        l.TipoCombustivel = QString::fromLatin1(combustivel);
        l.NumeroNota = QString::fromLatin1(nota);
        l.CodigoFornecedor = fornecedor;
        l.Item = 1;
        l.Quantidade = litros;
        l.ValorLitro = kvt::Currency::fromRaw(51234);
        l.ValorEntrada = (kvt::Currency(litros) * l.ValorLitro).round(2);
        l.NumeroTanque = tanque;
        ASSERT_TRUE(l.Incluir(false));
    }
    // The 20th goes in before the 3rd, so date order in the list has to come from the report.
    // Gasoline in May leaves three rows, 3.000 + 5.000 + 1.000 = 9.000 litres.
    void maio(const QString& tabela)
    {
        entrega(tabela, QDate(2024, 5, 20), "G ", "5120", 8, 3000);
        entrega(tabela, QDate(2024, 5, 3), "G ", "4321", 7, 5000);
        entrega(tabela, QDate(2024, 5, 3), "G ", "4321", 7, 1000, 4);   // a second line of the invoice
        entrega(tabela, QDate(2024, 5, 10), "G ", "1", 7, 700);         // no purchase: never listed
        entrega(tabela, QDate(2024, 5, 10), "D ", "4400", 7, 9000, 3);
        entrega(tabela, QDate(2024, 6, 1), "G ", "4500", 7, 2000);
    }
};

TEST_F(ListaEntradas, TheFieldsAreCheckedThenTheMonthOfOneFuelIsPreviewed)
{
    maio(QStringLiteral("Entrada_Combustivel"));
    kvt::fuel::lst_entrada_combustivel t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Relação de Entrada de Combustível"));
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("01/05/2024")) << "the previous month";
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("31/05/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_combustivel"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    ui.expectMessage(QStringLiteral("Selecione o combustível."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_combustivel"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    // The fuel is now valid and 30/04 lies before the start, 01/05, so the dates alone cause the
    // refusal.
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM"))
        .replace(QStringLiteral("msk_data_f"), QStringLiteral("30042024"))
        .key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));

    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("31052024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    // A new driver makes the screen active again after the preview. With parentheses instead of
    // braces the line would declare a reference named t.
    ScreenDriver{&t};
    EXPECT_EQ(titulo, QStringLiteral("Relação de Entrada de Combustível"));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("entradas_maio.txt"), roteiro));
    EXPECT_FALSE(roteiro.contains("700,0")) << "invoice number 1 is left out";
    // Lines are counted, not invoices: 4321 gives two of the three.
    EXPECT_TRUE(roteiro.contains("Total: 3 entrada(s)                           9.000,0")) << "the litres' total in their own decimals";
    d.click(QStringLiteral("cmd_sair"));
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT Operacao, Observacao FROM Auditoria WHERE [Nome Interno do Programa] = 'lst_entrada_combustivel' ORDER BY Codigo"));
    QStringList linhas;
    for (int r = 0; r < rs.count(); ++r) linhas << rs.at(r, 0).toString() + u' ' + rs.at(r, 1).toString();
    // The filter matches its text anywhere in a row; a single match means the two refused F9s left
    // no such row.
    EXPECT_EQ(linhas.filter(QStringLiteral("6 ")),
              QStringList{QStringLiteral("6 Ref:01/05/2024 a 31/05/2024 Comb:G  - GASOLINA COMUM")});
    EXPECT_EQ(linhas.last(), QStringLiteral("11 "));
}

TEST_F(ListaEntradas, TheLmcUserListsTheLmcSetWithOneQuery)
{
    maio(QStringLiteral("Entrada_Combustivel_LMC"));
    entrega(QStringLiteral("Entrada_Combustivel"), QDate(2024, 5, 15), "D ", "9999", 7, 1);   // the cash set's own
    // Set before the screen is built: this name turns the table and the report file to the LMC
    // ones.
    gNomeUsuario = QStringLiteral("L.M.C.");
    kvt::fuel::lst_entrada_combustivel t;
    ScreenDriver d(&t);
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("D  - DIESEL S10"));
    kvt::shell::PedidoRelatorio p = t.pedido();
    EXPECT_EQ(p.arquivo, QStringLiteral("\\VB5\\Kvt\\Data\\lst_entrada_combustivel_lmc.rpt"));
    EXPECT_EQ(p.ordenacao, (QStringList{QStringLiteral("+{Entrada_Combustivel_LMC.Data}"),
                                        QStringLiteral("+{Entrada_Combustivel_LMC.Numero da Nota}")}));
    kvt::shell::RelatorioMontado m;
    QString erro;
    // Reset once the screen has loaded and given its request, so the count covers MontaRelatorio
    // alone.
    db->resetStatementCount();
    ASSERT_TRUE(kvt::shell::MontaRelatorio(p, m, &erro)) << erro.toStdString();
    EXPECT_EQ(db->statementCount(), 1);
    // This is invoice 4400; reading both sets would give 2.
    EXPECT_EQ(m.registros, 1) << "the LMC set's diesel of May, not the cash set's";
}

}  // namespace
