// The daily movement sheet as the printer draws it: the fuel day with the next morning's stocks,
// the month to date with its forecast and shares, the revenue, the ruled forms; its figures
// against the sums of the pump movement; the preview's frame on the screen's picture box; three
// statements a sheet whatever the day.

#include "reports/emissao_movimentacao_diaria.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "records/cParametro.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

using kvt::Currency;
using kvt::print::PrintOperation;
using kvt::reports::emissao_movimentacao_diaria;
using kvt::test::ScreenDriver;

Currency cur(const char* t) { return *Currency::parse(QString::fromLatin1(t)); }

class MovimentacaoDiaria : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("Posto Kavetra Centro ");
        gUsuario = 1;
        gDataDef = QDate(2024, 3, 5);
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    static void bomba(const QDate& dia, int periodo, int bico, const char* abertura, const char* litros, const char* custo,
                      const char* venda, int empresa = 1)
    {
        cMovimentoBomba m;
        m.setTabela(QStringLiteral("Movimento_Bomba"));
        m.Empresa = empresa;
        m.Data = dia;
        m.Periodo = periodo;
        m.CodigoBomba = bico;
        m.SubCaixa = 999;
        m.Abertura = cur(abertura);
        m.QuantidadeSaida = cur(litros);
        m.Encerrante = m.Abertura + m.QuantidadeSaida;
        m.PrecoCusto = cur(custo);
        m.PrecoVenda = cur(venda);
        m.TipoCombustivel = bico == 3 || bico == 4 ? QStringLiteral("A ") : QStringLiteral("G ");
        m.NumeroTanque = 1;
        m.NumeroIlha = 1;
        ASSERT_TRUE(m.Incluir());
    }
    static void medicao(const QDate& dia, int tanque, const char* tipo, const char* litros)
    {
        cMedicaoCombustivel m;
        m.Empresa = 1;
        m.Data = dia;
        m.NumeroTanque = tanque;
        m.TipoCombustivel = QString::fromLatin1(tipo);
        m.Quantidade = cur(litros);
        ASSERT_TRUE(m.Incluir());
    }
    // 5 March: the six nozzles, nozzle 3 in two periods, nozzle 5's first period opening at zero,
    // nozzle 7 (no cell of the sheet) and another company; the 1st and 4th of March before it.
    void diaDoExemplo()
    {
        const QDate d(2024, 3, 5);
        for (const QDate& antes : {QDate(2024, 3, 1), QDate(2024, 3, 4)})
            for (int b = 1; b <= 6; ++b) bomba(antes, 1, b, "1000", "100", "4.8", "5.5");
        bomba(d, 1, 1, "12000.5", "310.4", "4.81", "5.59");
        bomba(d, 1, 2, "22000", "120", "4.9", "5.79");
        bomba(d, 1, 3, "30000", "200", "3.1", "3.99");
        bomba(d, 2, 3, "30200", "150.5", "3.2", "4.09");
        bomba(d, 1, 4, "40000", "80", "3.3", "4.19");
        bomba(d, 1, 5, "0", "0", "4.8", "5.59");
        bomba(d, 2, 5, "50000", "90", "4.8", "5.59");
        bomba(d, 1, 6, "60000", "70.25", "4.8", "5.5");
        bomba(d, 1, 7, "70000", "999", "5", "6");
        bomba(d, 1, 1, "1", "555", "1", "2", 2);
        // The next morning: alcohol and gasoline in their first tanks; a second gasoline tank
        // and the additive petrol and the diesel change nothing.
        const QDate amanha = d.addDays(1);
        medicao(amanha, 1, "G ", "8000");
        medicao(amanha, 2, "GA", "4000");
        medicao(amanha, 3, "A ", "6500.5");
        medicao(amanha, 4, "G ", "1111");
        medicao(amanha, 5, "D ", "9000");
    }
    std::unique_ptr<emissao_movimentacao_diaria> abre()
    {
        auto t = std::make_unique<emissao_movimentacao_diaria>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        return t;
    }
    ScreenDriver& d() { return *d_; }
    // F6 with the focus in the date box, to a PDF file.
    QString imprime(const QString& data, bool espera = true)
    {
        d().replace(QStringLiteral("msk_data"), data);
        respostas.aceitaImpressora();
        const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("folha-%1.pdf").arg(++impressoes_));
        if (espera) ui.expectFile(pdf);
        d().key(QStringLiteral("msk_data"), Qt::Key_F6);
        // The printer choice took the activation: the screen becomes active again.
        ScreenDriver{d().form()};
        return pdf;
    }
    static QStringList textos(const std::vector<PrintOperation>& ops)
    {
        QStringList t;
        for (const PrintOperation& op : ops)
            if (op.kind == PrintOperation::Kind::Text && !op.text.isEmpty()) t << op.text;
        return t;
    }
    static QStringList auditoria()
    {
        QStringList a;
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Operacao FROM Auditoria WHERE Operacao IN (6, 7) ORDER BY Codigo"));
        for (int i = 0; i < rs.count(); ++i) a << rs.at(i, 0).toString();
        return a;
    }
    static Currency soma(const char* expressao, const QDate& de, const QDate& ate)
    {
        return gConexao
            ->ExecutaEscalar(QStringLiteral("SELECT SUM(%1) FROM Movimento_Bomba WHERE Empresa = 1 AND Data >= ? AND Data <= ?"
                                            " AND [Codigo da Bomba] BETWEEN 1 AND 6")
                                 .arg(QString::fromLatin1(expressao)),
                             {de, ate})
            .toCurrency();
    }
    kvt::test::RespostasRelatorio respostas{ui};
    std::unique_ptr<ScreenDriver> d_;
    int impressoes_ = 0;
};

TEST_F(MovimentacaoDiaria, TheSheetOfADayDrawnOnThePrinter)
{
    diaDoExemplo();
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão da Movimentação Diária"));
    EXPECT_EQ(t->msk_data->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(t->msk_data->selectedText(), QStringLiteral("05/03"));
    const QString pdf = imprime(QStringLiteral("05/03/2024"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimentacao_diaria_operacoes.txt"), Printer().operationLog().toUtf8()));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimentacao_diaria_pdf.txt"), kvt::test::PaginasDoPdf(pdf).toUtf8()));
    EXPECT_EQ(kvt::test::SobreposicoesDoPdf(pdf), QStringList());
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("7")});
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));

    const QStringList tx = textos(Printer().operations());
    EXPECT_TRUE(tx.contains(QStringLiteral("MOVIMENTAÇÃO DIÁRIA POSTO KAVETRA CENTRO - MARÇO/2024")));
    EXPECT_TRUE(tx.contains(QStringLiteral("05")));
    // Nozzle 3: opening of period 1, closing of period 2, the volume of both, the cost of period 2.
    const auto& tb = t->TotaisBomba();
    EXPECT_EQ(tb[3].QuantidadeSaida, cur("350.5") + Currency(200));
    EXPECT_EQ(tb[3].PrecoCusto, cur("3.2"));
    EXPECT_EQ(tb[3].PrecoVenda, cur("4.09"));
    // Nozzle 5's day opened at zero: the month's first opening is that of the 1st.
    EXPECT_EQ(tb[5].AberturaInicial, Currency(1000));
    EXPECT_TRUE(tx.contains(QStringLiteral("30.000,0")));
    EXPECT_TRUE(tx.contains(QStringLiteral("30.350,5")));
    EXPECT_TRUE(tx.contains(QStringLiteral("50.000,0")));
    EXPECT_EQ(t->EstoqueAlcool(), cur("6500.5"));
    EXPECT_EQ(t->EstoqueGasolina(), Currency(8000));
    // Figures against the sums of the six nozzles' rows (nozzle 7 and company 2 kept out).
    const QDate d(2024, 3, 5), primeiro(2024, 3, 1);
    EXPECT_EQ(tb[0].QuantidadeSaida, soma("[Quantidade da Saida]", primeiro, d));
    EXPECT_EQ(tb[0].ValorVendaMes, soma("[Quantidade da Saida] * [Preco de Venda]", primeiro, d));
    EXPECT_EQ(tb[0].ValorVendaDia, soma("[Quantidade da Saida] * [Preco de Venda]", d, d));
    EXPECT_EQ(tb[0].PrevisaoQuantidade, Currency(31) * (tb[0].QuantidadeSaida / Currency(5)));
    EXPECT_TRUE(tx.contains(Format(tb[0].QuantidadeSaida, QStringLiteral("#,###,##0.0"))));
    EXPECT_TRUE(tx.contains(Format(tb[0].ValorVendaMes, QStringLiteral("#,###,##0.00"))));
    Currency receita;
    for (int n = 1; n <= 6; ++n) receita += tb[size_t(n)].ReceitaEstimada.round(2, kvt::Rounding::HalfAwayFromZero);
    EXPECT_EQ(tb[0].ReceitaEstimada, receita);
    EXPECT_EQ(tx.count(QStringLiteral("100%")), 1);
}

// The days of the month on the 1st: the month is the day, the forecast the day times the days.
TEST_F(MovimentacaoDiaria, OnTheFirstTheForecastIsTheDaysOfTheMonthTimesTheDay)
{
    const struct {
        QDate dia;
        int dias;
    } casos[] = {{QDate(2024, 2, 1), 29}, {QDate(2023, 2, 1), 28}, {QDate(2024, 4, 1), 30}, {QDate(2024, 1, 1), 31}};
    for (const auto& c : casos) bomba(c.dia, 1, 2, "500", "40.5", "4", "5");
    auto t = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.dia.toString()));
        imprime(c.dia.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(t->DiasMes(), c.dias);
        const auto& tb = t->TotaisBomba();
        EXPECT_EQ(tb[2].QuantidadeSaida, cur("40.5"));
        EXPECT_EQ(tb[2].PrevisaoQuantidade, Currency(c.dias) * cur("40.5"));
        EXPECT_EQ(tb[2].PrevisaoValor, Currency(c.dias) * cur("202.5"));
        // Every other nozzle sold nothing: its average price and the total's are blank, and the
        // shares of the pairs without sales are 0,00%.
        const QStringList tx = textos(Printer().operations());
        EXPECT_EQ(tx.count(QStringLiteral("100,00%")), 1);
        EXPECT_EQ(tx.count(QStringLiteral("0,00%")), 2);
        EXPECT_EQ(tx.count(QStringLiteral("5,0000")), 2);
    }
}

// Two sheets in a row: the second shows its own date's figures only; nothing for a day without
// rows, and no message; the print audited before its query all the same.
TEST_F(MovimentacaoDiaria, TwoPrintsInARowAndADayWithoutRows)
{
    bomba(QDate(2024, 3, 10), 1, 1, "100", "11", "4", "5");
    bomba(QDate(2024, 4, 20), 1, 1, "300", "22", "4", "5");
    auto t = abre();
    imprime(QStringLiteral("10/03/2024"));
    EXPECT_TRUE(textos(Printer().operations()).contains(QStringLiteral("11,0")));
    imprime(QStringLiteral("20/04/2024"));
    const QStringList tx = textos(Printer().operations());
    EXPECT_FALSE(tx.contains(QStringLiteral("11,0")));
    EXPECT_TRUE(tx.contains(QStringLiteral("22,0")));
    EXPECT_EQ(t->TotaisBomba()[0].QuantidadeSaida, Currency(22));
    EXPECT_FALSE(QFile::exists(imprime(QStringLiteral("21/04/2024"), false)));
    EXPECT_TRUE(Printer().operations().empty());
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("7")}));
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
    d().replace(QStringLiteral("msk_data"), QStringLiteral("32/13/2024"));
    ui.expectMessage(QStringLiteral("Informe a data de emissão."));
    d().key(QStringLiteral("msk_data"), Qt::Key_F6);
    ScreenDriver{d().form()};
    EXPECT_EQ(d().focusedName(), QStringLiteral("msk_data"));
}

// Day, month to date and readings: three statements whatever the day of the month.
TEST_F(MovimentacaoDiaria, ThreeStatementsWhateverTheDay)
{
    for (int dia = 1; dia <= 31; ++dia)
        for (int periodo = 1; periodo <= 3; ++periodo)
            for (int b = 1; b <= 6; ++b) bomba(QDate(2024, 1, dia), periodo, b, "1000", "10", "4", "5");
    auto t = abre();
    auto comandos = [&](const QString& data, bool espera) {
        const int antes = db->statementCount();
        imprime(data, espera);
        return db->statementCount() - antes;
    };
    const int vazio = comandos(QStringLiteral("01/02/2024"), false);
    EXPECT_EQ(comandos(QStringLiteral("01/01/2024"), true), vazio + 2);
    EXPECT_EQ(comandos(QStringLiteral("31/01/2024"), true), vazio + 2);
    EXPECT_EQ(t->TotaisBomba()[0].QuantidadeSaida, Currency(31 * 3 * 6 * 10));
}

// The preview draws the day section's frame and the title on Picture1, asks for no printer and
// sends nothing to it; audited as a preview.
TEST_F(MovimentacaoDiaria, ThePreviewDrawsTheFrameAndTheTitleOnly)
{
    diaDoExemplo();
    auto t = abre();
    const int antes = Printer().pagesPrinted();
    d().key(QStringLiteral("msk_data"), Qt::Key_F9);
    ASSERT_NE(t->Previa(), nullptr);
    const auto& ops = t->Previa()->operations();
    EXPECT_EQ(textos(ops), QStringList{QStringLiteral("MOVIMENTAÇÃO DIÁRIA POSTO KAVETRA CENTRO - MARÇO/2024")});
    int linhas = 0;
    for (const PrintOperation& op : ops) linhas += op.kind == PrintOperation::Kind::Line;
    EXPECT_EQ(linhas, 3 + 2 + 12);
    EXPECT_EQ(Printer().pagesPrinted(), antes);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("6")});
    EXPECT_FALSE(t->Picture1->pixmap().isNull());
}

// The payables' three expense captions are the company's parameters; unset, the rows keep their
// placeholders and show no label.
TEST_F(MovimentacaoDiaria, TheExpenseCaptionsAreTheCompanysParameters)
{
    bomba(QDate(2024, 3, 5), 1, 1, "100", "11", "4", "5");
    auto t = abre();
    imprime(QStringLiteral("05/03/2024"));
    d_.reset();
    t.reset();
    const int formas = int(textos(Printer().operations()).count(QStringLiteral("000,0")));
    for (const auto& [nome, texto] : {std::pair{"LegendaDespesaTelefone", "Telefone"}, std::pair{"LegendaDespesaSeguro", "Seguros"},
                                      std::pair{"LegendaDespesaAguaLuz", "Água e Luz"}}) {
        cParametro p;
        p.Empresa = 1;
        p.Nome = QString::fromLatin1(nome);
        p.ValorTexto = QString::fromUtf8(texto);
        ASSERT_TRUE(p.Incluir());
    }
    t = abre();
    imprime(QStringLiteral("05/03/2024"));
    const QStringList tx = textos(Printer().operations());
    for (const char* texto : {"Telefone", "Seguros", "Água e Luz"}) EXPECT_EQ(tx.count(QString::fromUtf8(texto)), 1) << texto;
    EXPECT_EQ(tx.count(QStringLiteral("000,0")), formas);
}

}  // namespace
