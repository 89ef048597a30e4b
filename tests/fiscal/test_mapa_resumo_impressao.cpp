// The three Mapa Resumo prints drawn on the printer in centimetres: the day sheet, the book and the
// correction sheet, checked through the printer's operation log against golden files.

#include "fiscal/EmissaoMapaResumoCorrecao.h"
#include "fiscal/emissao_mapa_resumo.h"
#include "fiscal/mapa_resumo_folha.h"
#include "fiscal/mapa_resumo_impressao.h"
#include "fiscal/movimento_mapa_resumo.h"
#include "platform/profile.h"
#include "records/cEmpresa.h"
#include "records/cMapaResumo.h"
#include "records/cMapaResumoCorrecao.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cParametro.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using kvt::Currency;

using kvt::print::PrintOperation;

namespace {

// The text must be a valid number with a dot as decimal separator, because the parse result is
// dereferenced without a check. Printed amounts in the expectations use the comma form instead.
Currency M(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

// Each printing test inserts its sheets, starts a print by a direct call or through a screen, and
// then reads back what impressora recorded. The log keeps growing for the life of the fixture, so
// one check at the end covers every print made in the test.
class MapaResumoImpressaoTest : public kvt::test::KvtDbTest {
protected:
    std::unique_ptr<kvt::print::Printer> impressora = kvt::print::Printer::forScreen();

    void SetUp() override
    {
        gEmpresa = 1;
        gVersao = "1.0.0";
        gDataDef = QDate(2024, 6, 15);
        gArquivoIni = "C:\\Varneto.Net\\kvt.ini";
        // The superior margin is the 0.85 that the day sheet tests add to their heights; changing
        // it here moves those expectations and the golden files. Margins are written as text with
        // a decimal comma.
        margens("0,85", "1");
        DefineImpressoraAtual("HP_LASER");   // the laser choice asks nothing
        // The prints reach the printer through this registration, so it has to come before any
        // print. The fixture keeps ownership and passes a bare pointer.
        kvt::fiscal::DefineImpressoraMapaResumo(impressora.get());
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = "AUTO POSTO EXEMPLO LTDA";
        // The stray spaces here and in Bairro are deliberate: the book is expected to print the
        // two joined as "AV. CENTRAL, 100, CENTRO".
        e.Endereco = "AV. CENTRAL, 100 ";
        e.Bairro = " CENTRO";
        e.Cidade = "VUDEZOV";
        e.UF = "GO";
        e.CGC = "11222333000181";
        e.InscricaoEstadual = "10.123.456-7";
        e.Contato = " MARIA SILVA ";
        ASSERT_TRUE(e.Incluir());
    }
    // impressora dies with the fixture, so the registration is withdrawn first and no later test
    // finds a dangling pointer.
    void TearDown() override { kvt::fiscal::DefineImpressoraMapaResumo(nullptr); }

    void margens(const QString& superior, const QString& esquerda)
    {
        kvt::profile::write("MAPA RESUMO", "Margem Superior", superior, gArquivoIni);
        kvt::profile::write("MAPA RESUMO", "Margem Esquerda", esquerda, gArquivoIni);
    }
    // Switches on a logical parameter for company 1. Call it before the print whose behaviour it
    // changes.
    void parametro(const QString& nome)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = nome;
        p.ValorLogico = true;
        ASSERT_TRUE(p.Incluir());
    }
    // Inserts one sheet whose figures are fixed apart from the arguments. The totalizer grows by
    // 1500.25, equal to ValorContabil, and numero also feeds ContadorReducoesZ and the operation
    // counts: numero 2 gives 200 to 257. It returns void because ASSERT_TRUE needs that, so a
    // failed insert leaves this helper but not the calling test.
    void folha(const QDate& data, int ecf, int numero, const char* icms12, const char* icms17)
    {
        cMapaResumo m;
        m.Empresa = 1;
        m.Data = data;
        m.Numero = numero;
        m.ECFNumero = ecf;
        m.ContagemOperacaoInicial = 100 * numero;
        m.ContagemOperacaoFinal = 100 * numero + 57;
        m.TotalizadorGeralInicial = M("1000000");
        m.TotalizadorGeralFinal = M("1000000") + M("1500.25");
        m.CancelamentoItem = M("10");
        m.Desconto = M("5");
        m.Acrescimo = M("2");
        m.ValorContabil = M("1500.25");
        m.SubstituicaoTributaria = M("1200");
        m.Isentas = M("20.25");
        m.NaoIncidencia = M("0");
        m.ICMS12 = M(icms12);
        m.ICMS17 = M(icms17);
        m.ContadorReducoesZ = numero;
        m.Observacao1 = "SEM OCORRENCIAS";
        ASSERT_TRUE(m.Incluir());
    }
    bool golden(const char* nome)
    {
        return kvt::test::matchesGolden(QStringLiteral("mapa_resumo_impressao/%1.txt").arg(nome),
                                        impressora->operationLog().toUtf8());
    }
    // A page is closed either by NewPage or by the final EndDoc, so a one-page print counts 1, a
    // print with one break counts 2 and an empty log counts 0.
    int paginas() const
    {
        int n = 0;
        for (const PrintOperation& op : impressora->operations())
            if (op.kind == PrintOperation::Kind::NewPage || op.kind == PrintOperation::Kind::EndDoc) ++n;
        return n;
    }
    // The texts printed at one height, in order.
    QStringList textosEm(double y) const
    {
        QStringList t;
        // Heights are sums of doubles, so they are compared with a tolerance. The page is not
        // considered: texts at the same height on two pages come back together, the earlier page
        // first.
        for (const PrintOperation& op : impressora->operations())
            if (op.kind == PrintOperation::Kind::Text && std::abs(op.y - y) < 1e-6) t << op.text;
        return t;
    }
};

TEST(MapaResumoImpostoDebitado, DaySheetAndBookCases)
{
    // corta selects whether each tax is cut to two decimals before the sum. Without it 0.05 at 12%
    // and at 17% gives 0.006 + 0.0085 = 0.0145; with it both parts become zero. A negative base
    // yields 0, not a negative tax.
    struct Caso { const char* icms12; const char* icms17; bool corta; const char* esperado; };
    const Caso casos[] = {
        {"0", "0", false, "0"},
        {"0", "100", false, "17"},
        {"0.05", "0.05", false, "0.0145"},     // prints 0,01
        {"0.05", "0.05", true, "0"},           // 0,006 and 0,0085 each cut to 0,00
        {"100", "0", false, "12"},             // ICMS 12 alone is taxed too (the book as the day sheet)
        {"33.33", "10.01", true, "5.69"},      // 3,9996 -> 3,99 plus 1,7017 -> 1,70
        {"-10", "0", false, "0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(kvt::fiscal::ImpostoDebitado(M(c.icms12), M(c.icms17), c.corta), M(c.esperado))
            << c.icms12 << " " << c.icms17 << " " << c.corta;
    // The uncut tax keeps its four decimals until it is formatted; the two printed decimals are
    // produced here, not in the calculation.
    EXPECT_EQ(kvt::fiscal::FormataValorMapa(M("0.0145")), "0,01");
}

TEST_F(MapaResumoImpressaoTest, DayWithOneSheetPrintsOneLineWithoutAsking)
{
    folha(QDate(2024, 6, 15), 1, 1, "0.05", "0.05");
    cMapaResumo mapa;
    ASSERT_TRUE(mapa.LocalizarCodigo(1, 1, QDate(2024, 6, 15), 1));
    // The last argument is the ECF number, not the sheet number: the reconciliation test passes 1
    // for a sheet numbered 7.
    EXPECT_TRUE(kvt::fiscal::ImprimeMapaResumoDia(nullptr, mapa, "15/06/2024", 1));
    EXPECT_TRUE(golden("dia_uma_folha"));
    EXPECT_EQ(paginas(), 1);
    // Frame 8.5 high from the top margin; cancellation column 10 + 5 - 2.
    bool moldura = false;
    for (const PrintOperation& op : impressora->operations())
        moldura = moldura || (op.kind == PrintOperation::Kind::Line && std::abs(op.y2 - (0.85 + 8.5)) < 1e-6);
    EXPECT_TRUE(moldura);
    EXPECT_TRUE(textosEm(0.85 + 4.45).contains("13,00"));
    // The tax of 0.0145 shows as 0,01 because the reconciliation parameter is off; cutting each
    // part first would have given 0,00.
    EXPECT_TRUE(textosEm(0.85 + 4.45).contains("0,01"));
}

TEST_F(MapaResumoImpressaoTest, DayWithThreeSheetsAnsweredYesTotalsThemAll)
{
    folha(QDate(2024, 6, 15), 1, 1, "0", "100");
    folha(QDate(2024, 6, 15), 2, 2, "0", "0");
    folha(QDate(2024, 6, 15), 3, 3, "100", "0");
    cMapaResumo mapa;
    // The sheet asked for is the middle one, which has no tax of its own, so the 29,00 below can
    // only come from adding the other two.
    ASSERT_TRUE(mapa.LocalizarCodigo(1, 2, QDate(2024, 6, 15), 2));
    ui.expectMessage("Existe 3 reduções Z nesta data.\r\nDeseja imprimir todas totalizando em um único relatório?",
                     kvt::ui::vbYes);
    EXPECT_TRUE(kvt::fiscal::ImprimeMapaResumoDia(nullptr, mapa, "15/06/2024", 2));
    EXPECT_TRUE(golden("dia_tres_folhas"));
    // Totals line: three cancellations of 13,00 and tax debited 17,00 + 12,00.
    const QStringList totais = textosEm(0.85 + 4.45 + 1.5);
    EXPECT_TRUE(totais.contains("39,00"));
    EXPECT_TRUE(totais.contains("29,00"));
}

TEST_F(MapaResumoImpressaoTest, ReconciliationModeCutsTheTaxAndPrintsTheBlock)
{
    parametro("MapaResumoConferencia");
    parametro("MapaResumoOcultaNumero");
    // Number 7 differs from ECF 1, so its absence from the heading can be told apart.
    // ContadorReducoesZ is 7 as well, which is why the check below looks at the heading's height
    // alone.
    folha(QDate(2024, 6, 15), 1, 7, "0.05", "0.05");
    cMapaResumo mapa;
    ASSERT_TRUE(mapa.LocalizarCodigo(1, 1, QDate(2024, 6, 15), 7));
    ui.expectMessage("Sair Diferenca no mapa resumo?", kvt::ui::vbYes);
    EXPECT_TRUE(kvt::fiscal::ImprimeMapaResumoDia(nullptr, mapa, "15/06/2024", 1));
    EXPECT_TRUE(golden("dia_conferencia"));
    EXPECT_FALSE(textosEm(0.85 + 0.4).contains("7"));   // the number left out
    // Top of the reconciliation block: 0.85 + 4.9 + 0.5 = 6.25, which puts the difference row at
    // 8.95.
    const double b = 0.85 + 4.9 + 0.5;
    EXPECT_TRUE(textosEm(b + 2.7).contains("Diferença..............: "));
    EXPECT_TRUE(textosEm(b + 2.7).contains("1.500,25"));
}

TEST_F(MapaResumoImpressaoTest, MissingOrWrongMarginPrintsNothing)
{
    folha(QDate(2024, 6, 15), 1, 1, "0", "0");
    cMapaResumo mapa;
    ASSERT_TRUE(mapa.LocalizarCodigo(1, 1, QDate(2024, 6, 15), 1));
    // The margins are changed after the sheet is located and before the print, so the print itself
    // has to notice the empty value.
    margens("", "1");
    ui.expectMessage("Informe a \"Margem Superior\" do Mapa Resumo");
    EXPECT_FALSE(kvt::fiscal::ImprimeMapaResumoDia(nullptr, mapa, "15/06/2024", 1));
    // A value with a unit is not accepted as a number. This time the book screen starts the print,
    // so there is no return value to test and the empty log is the evidence.
    margens("0,85", "1cm");
    kvt::fiscal::emissao_mapa_resumo livro;
    kvt::test::ScreenDriver d(&livro);
    ui.expectMessage("\"Margem Esquerda\" do Mapa Resumo na seção [MAPA RESUMO]");
    d.click("cmd_imprimir");
    EXPECT_TRUE(impressora->operations().empty());
}

TEST_F(MapaResumoImpressaoTest, BookBreaksAfter31LinesAndRepeatsTheHeader)
{
    // Day 3 carries its 100 under ICMS 12 while the other days carry 10 under ICMS 17, so its tax
    // of 12,00 stands out from their 1,70.
    for (int d = 1; d <= 31; ++d) folha(QDate(2024, 7, d), 1, d, d == 3 ? "100" : "0", d == 3 ? "0" : "10");
    // Inserted after day 31 on purpose: it must still print directly below ECF 1 of day 3, which
    // shows that the book orders by date and then ECF. It also makes 32 lines in the range, one
    // more than a page holds.
    folha(QDate(2024, 7, 3), 2, 40, "0", "10");
    folha(QDate(2024, 8, 1), 1, 50, "0", "10");   // outside the range
    kvt::fiscal::emissao_mapa_resumo livro;
    kvt::test::ScreenDriver d(&livro);
    kvt::test::expectAllHandlersWired(&livro);
    EXPECT_EQ(d.focusedName(), "cmd_imprimir");
    // Enter walks the fields; the two dates show their day and month selected on entry.
    d.focus("msk_data").enter();
    EXPECT_EQ(d.focusedName(), "msk_data_i");
    // The initial date matches gDataDef from SetUp.
    EXPECT_EQ(livro.msk_data_i->selectedText(), "15/06");
    d.typeHere("01072024").enter();
    EXPECT_EQ(d.focusedName(), "msk_data_f");
    d.typeHere("31072024").enter();
    EXPECT_EQ(d.focusedName(), "txtObservacao_0");
    // Two Enters are needed because there is one more stop between this field and the button.
    d.typeHere("LIVRO DE JULHO").enter().enter();
    EXPECT_EQ(d.focusedName(), "cmd_imprimir");
    // F6 must start the print just as the button does.
    d.key(Qt::Key_F6);
    EXPECT_TRUE(golden("livro_julho"));
    // 31 lines fill the first page and the last one goes to the second.
    EXPECT_EQ(paginas(), 2);
    // Day 3: ECF 1 before ECF 2; ICMS 12 alone is taxed (12,00).
    const QStringList terceiro = textosEm(4.05 + 0.8 + 0.15), quarto = textosEm(4.05 + 1.2 + 0.15);
    // Index 1 is the ECF column. value() returns an empty string when the row is missing, so the
    // comparison fails without an out-of-range access.
    EXPECT_EQ(terceiro.value(1), "01");
    EXPECT_TRUE(terceiro.contains("12,00"));
    EXPECT_EQ(quarto.value(1), "02");
    int cabecalhos = 0;
    for (const PrintOperation& op : impressora->operations())
        if (op.kind == PrintOperation::Kind::Text && op.text == "07/2024") ++cabecalhos;
    EXPECT_EQ(cabecalhos, 2);
    // Each value of the heading stands clear of its label; the title within its cell.
    const auto primeiro = [this](const QString& texto) -> const PrintOperation* {
        for (const PrintOperation& op : impressora->operations())
            if (op.kind == PrintOperation::Kind::Text && op.text == texto) return &op;
        return nullptr;
    };
    // Widths are measured on a second printer so that font changes do not touch the log under
    // test. It must use centimetres, the unit of the logged positions.
    auto regua = kvt::print::Printer::forScreen();
    regua->setScaleMode(kvt::print::vbCentimeters);
    // Right edge of a logged text. Its width depends on the font, so the recorded name, size and
    // weight are restored before measuring.
    const auto fim = [&regua](const PrintOperation& op) {
        regua->setFontName(op.fontName);
        regua->setFontSize(op.fontSize);
        regua->setFontBold(op.bold);
        return op.x + regua->TextWidth(op.text);
    };
    // Labels with the values expected beside them; the CNPJ is stored as bare digits and printed
    // with its punctuation.
    const std::pair<const char*, const char*> rotulos[] = {{"NOME", "AUTO POSTO EXEMPLO LTDA"},
                                                           {"INSCRIÇÃO ESTADUAL", "10.123.456-7"},
                                                           {"ENDEREÇO", "AV. CENTRAL, 100, CENTRO"},
                                                           {"MUNICÍPIO", "VUDEZOV"},
                                                           {"UF", "GO"},
                                                           {"CNPJ", "11.222.333/0001-81"}};
    for (const auto& [rotulo, valor] : rotulos) {
        const PrintOperation *r = primeiro(QString::fromUtf8(rotulo)), *v = primeiro(QString::fromUtf8(valor));
        ASSERT_TRUE(r && v) << rotulo;
        EXPECT_GT(v->x, fim(*r)) << rotulo;
    }
    const PrintOperation* titulo = primeiro(QStringLiteral("MAPA RESUMO E.C.F. (EQUIPAMENTO EMISSOR DE CUPOM FISCAL) - MR"));
    const PrintOperation* numero = primeiro(QStringLiteral("NÚMERO"));
    ASSERT_TRUE(titulo && numero);
    // At least 0.2 must remain between the end of the title and the NÚMERO label.
    EXPECT_LT(fim(*titulo), numero->x - 0.2) << "the title within its cell";
}

TEST_F(MapaResumoImpressaoTest, CorrectionSheetTakesTheLmcDiscountOfTheNextDay)
{
    // The amounts agree with each other: 10 + 800 + 190 makes the 1000 of ValorContabil, as do
    // fuel plus products on both days. The insert result is returned so that the caller can assert
    // it.
    const auto correcao = [](int dia, const char* combustivel, const char* produto) {
        cMapaResumoCorrecao c;
        c.Empresa = 1;
        c.Data = QDate(2024, 6, dia);
        c.ContadorReducoesZ = dia;
        c.ContagemOperacaoFinal = 1000 + dia;
        c.TotalizadorGeralInicial = M("5000");
        c.TotalizadorGeralFinal = M("6000");
        c.CancelamentoItem = M("3");
        c.ValorContabil = M("1000");
        c.IsentasNaoTributadas = M("10");
        c.SubstituicaoTributaria = M("800");
        c.ICMS17 = M("190");
        c.ValorCombustivel = M(combustivel);
        c.ValorProduto = M(produto);
        return c.Incluir();
    };
    ASSERT_TRUE(correcao(10, "800", "200"));
    ASSERT_TRUE(correcao(11, "700", "300"));
    const auto medicao = [](int dia, const char* desconto) {
        cMedicaoCombustivel m;
        // The table has to be chosen before Incluir, so that the reading goes to the LMC table.
        m.setTabela("MedicaoCombustivelLMC");
        m.Empresa = 1;
        m.Data = QDate(2024, 6, dia);
        m.NumeroTanque = 1;
        m.TipoCombustivel = "GC";
        // The discount is stored on the day after the one it belongs to, so the sheet of day 10
        // needs the reading of day 11.
        m.DescontoDiaAnterior = M(desconto);
        return m.Incluir();
    };
    ASSERT_TRUE(medicao(10, "99"));   // the day before's: not this range's
    ASSERT_TRUE(medicao(11, "12.5"));
    ASSERT_TRUE(medicao(12, "7"));    // the last day's, booked after the range
    kvt::fiscal::EmissaoMapaResumoCorrecao tela;
    kvt::test::ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    tela.msk_data_i->setText("10/06/2024");
    tela.msk_data_f->setText("11/06/2024");
    d.click("cmd_imprimir");
    EXPECT_TRUE(golden("correcao_junho"));
    // Day 10 takes the 12.5 booked on day 11: 800 - 12.5 = 787.50, and with 200 of products
    // 987.50. Using its own day's 99 would give 701,00.
    EXPECT_TRUE(textosEm(4.05 + 0.15).contains("787,50"));
    EXPECT_TRUE(textosEm(4.05 + 0.15).contains("987,50"));
    // Day 11 takes the 7 booked on day 12, outside the range asked for: 700 - 7 = 693.00. The
    // reading query must therefore reach one day past the final date.
    EXPECT_TRUE(textosEm(4.45 + 0.15).contains("693,00"));
    // 987.50 for day 10 plus 693 + 300 = 993.00 for day 11.
    EXPECT_TRUE(textosEm(4.85 + 0.15).contains("1.980,50"));   // total conciliado of the range
}

TEST_F(MapaResumoImpressaoTest, EntryScreenClearsASheetGoneByTheEndOfItsPrint)
{
    // The sheet must exist before the screen is built, so that there is something on display to be
    // cleared later.
    folha(QDate(2024, 6, 15), 1, 1, "0", "0");
    kvt::fiscal::movimento_mapa_resumo tela;
    kvt::test::ScreenDriver d(&tela);
    ASSERT_EQ(tela.msk_data->text(), "15/06/2024");
    // Another station deletes the sheet shown here.
    gConexao->ExecutaSQL("DELETE FROM Mapa_Resumo");
    ui.expectMessage("Registro não encontrado!");
    d.click("cmd_imprimir");
    EXPECT_EQ(ui.messages().back().title, "Erro de Integridade!");
    // The fields must be emptied after the message, or the screen would go on showing figures of a
    // sheet that no longer exists.
    EXPECT_TRUE(tela.txt_numero_reducao->text().isEmpty());
    EXPECT_TRUE(tela.txt_gt_final->text().isEmpty());
}

}  // namespace
