// The reports of the demo's Relatórios menu that sum the demo's rows, each opened from its menu
// caption as the manager does and run on its own defaults or on the demo's month: no section they
// sum comes out zero where the demo holds its rows (every card code, the oil cash, the stations'
// columns, the product output), and no error line where the demo holds what the report reads.

#include "app/telas.h"
#include "instalacao.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "records/cEmpresa.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_programas.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QRegularExpression>
#include <QWidget>
#include <memory>

using namespace kvt::test;
using kvt::Currency;

namespace {

// What the manager types before running the report.
struct Campo {
    enum Tipo { Troca, Escolhe, Clica } tipo;
    const char* nome;
    const char* texto;
};

// A section the report sums: in `padrao` (a regular expression) each "@" is an amount of the
// section ("1.234,56", a minus before or after it) and each "#" a whole quantity; every one of
// them must be other than zero.
struct Secao {
    const char* nome;
    const char* padrao;
};

struct RelatorioDemo {
    const char* menu;   // the caption on the Relatórios menu
    std::vector<Campo> campos;
    bool pdf;           // printed on the PDF printer (a bundle of printouts), not previewed
    std::vector<Secao> secoes;
    std::vector<const char*> ausentes = {};   // texts no page may hold
    std::vector<const char*> perguntas = {};  // questions of the run, answered No
};

void PrintTo(const RelatorioDemo& r, std::ostream* os) { *os << r.menu; }

const char* const kMes[] = {"15/05/2024", "14/06/2024"};

const RelatorioDemo kRelatorios[] = {
    // Yesterday's first shift of the forecourt cash.
    {"Caixa de Pista",
     {{Campo::Escolhe, "cboTipoCaixa", "2 PISTA"}},
     false,
     {{"venda à vista", R"(VENDA A VISTA +\| +@ \|)"},
      {"venda a prazo", R"(VENDA A PRAZO +\| +@ \|)"},
      {"cartões", R"(CARTAO DE CREDITO A RECEBER +\| +@ \|)"},
      {"dinheiro", R"(\| DINHEIRO +\| +@ \|)"},
      {"notas", R"(NOTAS DE ABASTECIMENTO +\| +@ \|)"},
      {"vendas de combustíveis", R"(VENDA DE COMBUSTIVEIS +\| +\| +@ \|)"}}},
    // Yesterday's first shift: the composition beside the pumps and the oil cash.
    {"Caixa Simplificado",
     {},
     false,
     {{"dinheiro", R"(DINHEIRO +@ \|)"},
      {"cartão 1", R"(CARTAO DE CREDITO +@ \|)"},
      {"cartão 2", R"(CARTAO DE DEBITO +@ \|)"},
      {"cartão 3", R"(CARTAO REDECARD CRED +@ \|)"},
      {"cartão 4", R"(CARTAO REDECARD DEBI +@ \|)"},
      {"notas", R"(NOTAS A PRAZO +@ \|)"},
      {"óleos", R"(ÓLEOS/LUBR\| +\| +@ \|)"},
      {"total", R"(Total Geral: +@ \|)"}}},
    // Yesterday's bundle: the fuel cash history of the first period, every card code in its line.
    {"Movimento da Digitação",
     {},
     true,
     {{"dinheiro", R"(Dinheiro\.+: +@)"},
      {"cartão 1", R"(Visa\.+: +@)"},
      {"cartão 2", R"(Cred/Dinners: +@)"},
      {"cartão 3", R"(Sollo/Amex\.+: +@)"},
      {"cartão 4", R"(Hipercheque\.: +@)"},
      {"notas", R"(Nota Firma\.+: +@)"},
      {"total", R"(Total Geral: +@)"}},
     {},
     {"Histórico não cadastrado!", "Histórico não cadastrado!"}},
    // The month of both stations by means of payment. The demo holds no bill due in the month
    // (none overdue), so the credits' bill column is left out.
    {"Resumo da Movimentação dos Postos",
     {{Campo::Troca, "msk_data_i", kMes[0]}, {Campo::Troca, "msk_data_f", kMes[1]}},
     false,
     {{"débitos", R"(D  É  B  I  T  O  S[\s\S]*?\*\* Total Geral +\| *@\| *@\| *@\| *@\| *@\| *@\| *@\| *@\|)"},
      {"créditos", R"(C  R  É  D  I  T  O  S[\s\S]*?\*\* Total Geral +\| *@\| *@\| *@\| *@\|[^|]*\| *@\| *@\| *@\|)"}}},
    // The month's sales and costs of each station, fuels and products.
    {"Análise da Movimentação dos Postos",
     {{Campo::Troca, "msk_data_i", kMes[0]}, {Campo::Troca, "msk_data_f", kMes[1]}, {Campo::Clica, "chkSomenteUmaEmpresa", ""}},
     false,
     {{"combustíveis do centro", R"(POSTO KAVETRA CENTRO +\| \*\* \| +[0-9.,]+ \| +@ \| +@ \| +@ \|)"},
      {"combustíveis da rodovia", R"(POSTO KAVETRA RODOVIA +\| \*\* \| +[0-9.,]+ \| +@ \| +@ \| +@ \|)"},
      {"óleos", R"(ÓLEO/LUBRIFICANTES +\| +@ \| +@ \| +@ \|)"},
      {"filtros", R"(FILTROS +\| +@ \| +@ \| +@ \|)"},
      {"diversos", R"(DIVERSOS +\| +@ \| +@ \| +@ \|)"}}},
    // The month's card sales and credits of the three brands the analysis lists.
    {"Análise das Vendas c/ Cartão de Crédito",
     {{Campo::Troca, "msk_data_i", kMes[0]}, {Campo::Troca, "msk_data_f", kMes[1]}},
     false,
     {{"faturamento", R"(\*\*\* TOTAL GERAL +\| Faturamento +\| +@ \| +@ \| +@ \| +@ \|)"},
      {"crédito", R"(\*\*\* TOTAL GERAL +\| Crédito +\| +@ \| +@ \| +@ \| +@ \|)"}}},
    // Both stations' receivables, products and stocks.
    {"Análise Geral dos Postos",
     {},
     false,
     {{"cheques", R"(CH\.PRÉ-DATADO +\| +@ \| +@ \|)"},
      {"cartões", R"(CARTÕES DE CRÉDITO +\| +@ \| +@ \|)"},
      {"títulos a vencer", R"(MOV\.TITULOS A VENCER +\| +@ \| +@ \|)"},
      {"notas", R"(\| NOTAS +\| +@ \| +@ \|)"},
      {"diversos", R"(DIVERSOS +\| +@ \| +@ \|)"},
      {"filtros", R"(FILTROS +\| +@ \| +@ \|)"},
      {"óleos", R"(OLEOS E LUBRIFICANTE +\| +@ \| +@ \|)"},
      {"contas à pagar", R"(CONTAS À PAGAR +\| +@ \| +@ \|)"}}},
    // What the coupons and the shop took out of the stock since May.
    {"Análise da Movimentação do Estoque",
     {{Campo::Troca, "msk_data_i", "01/05/2024"}, {Campo::Troca, "msk_data_f", "15/06/2024"}},
     false,
     {{"filtro de óleo", R"(FILTRO DE OLEO +\|UN \| *-?[0-9.]+\| *-?[0-9.]+\| *#\|)"},
      {"óleo", R"(OLEO LUBRIFICANTE 20W50 1L +\|UN \| *-?[0-9.]+\| *-?[0-9.]+\| *#\|)"},
      {"gasolina", R"(\| *005\|GASOLINA +\|LT \| *-?[0-9.]+\| *-?[0-9.]+\| *#\|)"}}},
    // Yesterday's first shift of the oil and sundries cash.
    {"Movimento de Diversos (Óleo/Borr.)",
     {},
     false,
     {{"vendas", R"(TOTAL DAS VENDAS +\| +[0-9.,]+ \| +@ \|)"}, {"composição", R"(TOTAL\.+ \| +@ \|)"}}},
    // The last month of the LMC book against the pumps, from the day before it.
    {"Perda x Sobra do L.M.C.",
     {},
     false,
     {{"encerrantes do primeiro dia", R"(\| +1 \| GASOLINA +\| +@ \| +@ \|)"}},
     {"ERRO DE CONTINUIDADE", "FALTA MOVIMENTO"}},
};

// An amount as a report prints it.
Currency montante(QString v)
{
    const bool negativo = v.contains(u'-');
    v.remove(u'-').remove(u'.').replace(u',', u'.');
    const auto c = Currency::parse(v);
    return c ? (negativo ? -*c : *c) : Currency();
}

class RelatoriosDemo : public InstalacaoDemo, public ::testing::WithParamInterface<RelatorioDemo>, protected RespostasRelatorio {
protected:
    RelatoriosDemo() : RespostasRelatorio(ui) {}
    static void SetUpTestSuite()
    {
        InstalacaoDemo::SetUpTestSuite();
        kvt::app::registraTodasTelas();
    }
    // Logged in at the first station as the demo's first user, on the day the demo was made.
    void SetUp() override
    {
        InstalacaoDemo::SetUp();
        cEmpresa e;
        ASSERT_TRUE(e.LocalizarCodigo(1));
        gEmpresa = 1;
        gNomeEmpresa = e.Nome;
        gCidadeEmpresa = e.Cidade;
        const auto& u = kvt::demo::usuariosDemo().front();
        gUsuario = u.codigo;
        gNomeUsuario = u.nome;
        gNivelAcessoUsuario = u.nivel;
        gDataDef = kvt::clock::today();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
};

TEST_P(RelatoriosDemo, NoSectionOfTheDemosRowsComesOutZero)
{
    const RelatorioDemo& r = GetParam();
    const QString menu = QString::fromUtf8(r.menu);
    // On the menu of the user, through the catalogue.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Usuario = ? AND Tipo = 'RE' AND Menu = ?"), {gUsuario, menu}), 1);
    const QString programa = kvt::shell::Programa(QStringLiteral("RE"), menu);
    ASSERT_FALSE(programa.isEmpty()) << r.menu;
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(programa));
    ASSERT_TRUE(tela) << programa.toStdString();
    tela->show();
    ScreenDriver d(tela.get());
    for (const Campo& c : r.campos) {
        switch (c.tipo) {
        case Campo::Troca: d.replace(QString::fromLatin1(c.nome), QString::fromUtf8(c.texto)); break;
        case Campo::Escolhe: d.choose(QString::fromLatin1(c.nome), QString::fromUtf8(c.texto)); break;
        case Campo::Clica: d.click(QString::fromLatin1(c.nome)); break;
        }
    }
    aceitaImpressora();
    const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("relatorio.pdf"));
    if (r.pdf) ui.expectFile(pdf);
    else esperaPreview();
    for (const char* p : r.perguntas) ui.expectMessage(QString::fromUtf8(p), kvt::ui::vbNo);
    d.key(r.pdf ? Qt::Key_F6 : Qt::Key_F9);
    ScreenDriver{tela.get()};
    const QString texto = r.pdf ? TrabalhosDoPdf(pdf, QStringLiteral("Página, 001")).join(QString())
                                : kvt::codec::fromWindows1252(roteiro);
    ASSERT_FALSE(texto.isEmpty());
    for (const Secao& s : r.secoes) {
        SCOPED_TRACE(s.nome);
        const QString padrao = QString::fromUtf8(s.padrao)
                                   .replace(u'@', QStringLiteral("(-?[0-9.]*[0-9],[0-9]{2}-?)"))
                                   .replace(u'#', QStringLiteral("(-?[0-9.]*[0-9])"));
        const auto m = QRegularExpression(padrao).match(texto);
        ASSERT_TRUE(m.hasMatch()) << "not printed:\n" << texto.toStdString();
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            EXPECT_NE(montante(m.captured(i)), Currency()) << "amount " << i << " is zero: " << m.captured(0).toStdString();
    }
    for (const char* a : r.ausentes) EXPECT_FALSE(texto.contains(QString::fromUtf8(a))) << a;
}

// The test's name: the menu caption's letters and digits, without accents.
std::string NomeDoCaso(const ::testing::TestParamInfo<RelatorioDemo>& caso)
{
    std::string nome;
    for (QChar c : QString::fromUtf8(caso.param.menu).normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128) nome += char(c.unicode());
    return nome;
}

INSTANTIATE_TEST_SUITE_P(Menu, RelatoriosDemo, ::testing::ValuesIn(kRelatorios), NomeDoCaso);

}  // namespace
