// The group's fuel cost price report and the average price calculation report: their print
// scripts against golden files, with the cases of their layouts.

#include "custo_fixture.h"

#include "fuel/EmissaoCalculoPrecoMedio.h"
#include "fuel/emissao_preco_combustivel.h"
#include "platform/codec.h"
#include "records/cEmpresa.h"
#include "records/cEstoque.h"
#include "records/cMovimentoCupomFiscal.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"

#include <QCheckBox>

namespace {

using kvt::fuel::EmissaoCalculoPrecoMedio;
using kvt::fuel::emissao_preco_combustivel;
using kvt::test::ScreenDriver;
using kvt::test::valor;

class RelatoriosPreco : public kvt::test::CombustivelTest, public kvt::test::RespostasRelatorio {
public:
    // Base classes are constructed in the order they are listed, so the fixture that holds ui is
    // ready when the second base receives it. Swapping the two bases would hand over an object not
    // yet constructed.
    RelatoriosPreco() : RespostasRelatorio(ui) {}

protected:
    void SetUp() override
    {
        // The base set-up comes first, because the companies below are inserted into the database
        // that it prepares.
        CombustivelTest::SetUp();
        gCidadeEmpresa = QStringLiteral("SAO PAULO");
        for (auto [codigo, nome] : {std::pair{1, "POSTO CENTRAL"}, std::pair{2, "POSTO NORTE DA RODOVIA"}, std::pair{10, "POSTO DEZ"}}) {
            cEmpresa e;
            e.Codigo = codigo;
            e.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(e.Incluir());
        }
    }
    static void combustivel(int empresa, const char* codigo, const char* nome)
    {
        cCombustivel c;
        c.Empresa = empresa;
        c.Codigo = QString::fromLatin1(codigo);
        c.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(c.Incluir());
    }
    // The defaults serve the tests that look at the cost alone. A product code ties the nozzle to
    // a stock item, whose sale price precoEstoque supplies.
    static void bico(int empresa, int codigo, const char* combustivel, const char* custo, const char* venda = "5.99", int produto = 0)
    {
        cBomba b;
        b.Empresa = empresa;
        b.Codigo = codigo;
        b.TipoCombustivel = QString::fromLatin1(combustivel);
        b.PrecoCusto = valor(custo);
        b.PrecoVenda = valor(venda);
        b.CodigoProduto = produto;
        ASSERT_TRUE(b.Incluir());
    }
    static void precoEstoque(int empresa, int produto, const char* preco)
    {
        cEstoque e;
        e.Empresa = empresa;
        e.CodigoProduto = produto;
        e.PrecoVenda = valor(preco);
        ASSERT_TRUE(e.Incluir());
    }
    // Clears the script of an earlier preview, queues the answers for the printer and the preview,
    // and only then presses F9. What comes back is the printed text alone, while roteiro keeps the
    // whole script for the golden file.
    QStringList visualiza(ScreenDriver& d)
    {
        roteiro.clear();
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        ScreenDriver{d.form()};
        QStringList out;
        // The script is in Windows-1252 and is decoded before it is split. "@Printer.Print " has
        // 15 characters, so mid(15) keeps the text with its leading blanks, on which the check of
        // the line width depends.
        for (const QString& l : kvt::codec::fromWindows1252(roteiro).split(QStringLiteral("\r\n")))
            if (l.startsWith(QStringLiteral("@Printer.Print "))) out << l.mid(15);
        return out;
    }
};

TEST_F(RelatoriosPreco, TheGroupsCostPricesOneBlockPerStation)
{
    root.write(gArquivoIni, "[GRUPO DE EMPRESAS]\r\nNome do Grupo=REDE\r\n[PRECO DE COMBUSTIVEL]\r\nRotulo 2=NORTE\r\n");
    // The first nozzle of a fuel gives its price.
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Bomba SET [Preco de Custo] = 4.95 WHERE Codigo = 2"));
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Bomba SET [Preco de Custo] = 4.1234 WHERE Codigo = 4"));
    // Station 2: additive gasoline at 6,2; additive alcohol without a nozzle; a code of none of
    // the six columns. Station 10 is never printed.
    combustivel(2, "GA", "GASOLINA ADITIVADA");
    combustivel(2, "AA", "ALCOOL ADITIVADO");
    combustivel(2, "K ", "QUEROSENE");
    bico(2, 1, "GA", "6.2");
    bico(2, 2, "K ", "9");
    // Station 10 gets a fuel and a nozzle with a cost, so its absence from the report is not for
    // want of data.
    combustivel(10, "G ", "GASOLINA");
    bico(10, 1, "G ", "7");
    emissao_preco_combustivel tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Emissão dos Preços de Combustíveis"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("15/06/2024")) << "today";
    // The screen opens in the date: its first Enter goes to Visualizar, it prints nothing.
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    const QStringList l = visualiza(d);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Preço de Combustível"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("preco_combustivel_grupo.txt"), roteiro));
    // Lines with text must fill exactly 80 columns. Blank lines are passed over because their
    // width carries no layout.
    for (const QString& linha : l) {
        if (linha.trimmed().isEmpty()) continue;
        EXPECT_EQ(linha.size(), 80) << linha.toStdString();
    }
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    // Sorting by Codigo gives the order of writing: the 6 falls between two activations of the
    // screen, which are the rows with 1.
    EXPECT_EQ(kvt::test::linhasDe(QStringLiteral("SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = "
                                                 "'emissao_preco_combustivel' ORDER BY Codigo")),
              QStringList({QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("1")}))
        << "each activation, the preview's end included";

    // Only the stations of the setting.
    root.write(gArquivoIni, "[PRECO DE COMBUSTIVEL]\r\nEmpresas=2, 10\r\n");
    // Listing station 10 in the setting does not bring it into the report: the list narrows the
    // stations and adds none. The filters use the first ten characters of a name, so a name cut to
    // its column still matches.
    const QStringList so2 = visualiza(d);
    EXPECT_EQ(so2.filter(QStringLiteral("POSTO NORT")).size(), 1);
    EXPECT_TRUE(so2.filter(QStringLiteral("POSTO CENT")).isEmpty());
    EXPECT_TRUE(so2.filter(QStringLiteral("POSTO DEZ")).isEmpty());
}

TEST_F(RelatoriosPreco, TheAveragePriceOfEachFuelAndThePricesThatDisagree)
{
    using kvt::test::entrada;
    // Gasoline bought at 3,0000 and sold at 3,5000; alcohol bought at 3,0000 and sold at 3,1000;
    // diesel never bought; a later delivery is not the one up to the date.
    precoEstoque(1, 101, "3.5");
    precoEstoque(1, 102, "3.1");
    entrada(QDate(2024, 6, 10), "G ", "5000", "3", 4321);
    entrada(QDate(2024, 6, 12), "A ", "3000", "3", 4330);
    // Delivered one day after the report's date and at three times the price, so using it by
    // mistake would show at once in the alcohol line, which must keep the delivery of 12/06.
    entrada(QDate(2024, 6, 16), "A ", "3000", "9", 4340);
    // Station 2 sells its additive gasoline below cost (another fuel: no desired profit), and
    // carries eighty more fuels that break the page.
    combustivel(2, "GA", "GASOLINA ADITIVADA");
    // The nozzle's cost of 6 differs from the 4,5 of the delivery below. The report must print
    // 4,5000, which shows that it takes the price from the purchase and not from the nozzle.
    bico(2, 1, "GA", "6", "4", 201);
    precoEstoque(2, 201, "4");
    {
        cEntradaCombustivel e;
        e.Empresa = 2;
        e.Data = QDate(2024, 6, 1);
        e.TipoCombustivel = QStringLiteral("GA");
        e.NumeroNota = QStringLiteral("77");
        e.Quantidade = valor("1000");
        e.ValorLitro = valor("4.5");
        e.ValorEntrada = valor("4500");
        ASSERT_TRUE(e.Incluir(false));
    }
    // The number is written in base 36 to fit a two-character code: 10 becomes "0A", 36 becomes
    // "10" and 80 becomes "28". The byte arrays are temporaries that live until the call ends, so
    // the pointers are valid inside it.
    for (int i = 1; i <= 80; ++i) combustivel(2, QStringLiteral("%1").arg(i, 2, 36, QLatin1Char('0')).toUpper().toLatin1().constData(),
                                              QStringLiteral("Z OUTRO %1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData());
    // The day's pump movement and coupon of gasoline.
    kvt::test::bomba(QDate(2024, 6, 15), 1, 1, "G ", "100");
    {
        // The coupon sells product 101 at 6,09 while its stock price is 3,5, one of the
        // disagreements between prices that this report is run on.
        cMovimentoCupomFiscal c;
        c.Empresa = 1;
        c.CodigoEcf = 1;
        c.NumeroCupom = 10;
        c.Data = QDate(2024, 6, 15);
        c.Ordem = 1;
        c.CodigoProduto = 101;
        c.ValorUnitario = valor("6.09");
        ASSERT_TRUE(c.Incluir());
    }

    EmissaoCalculoPrecoMedio tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Emissão de Cálculo de Preço Médio"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("15/06/2024")) << "the working date";
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    // The option is switched before the preview, because the golden file was taken from a report
    // with it in that state.
    d.focus(QStringLiteral("chkVerificaPreco")).key(Qt::Key_Space);
    const QStringList l = visualiza(d);
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Medição de Combustíveis"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("calculo_preco_medio.txt"), roteiro));
    // A table line starts with a bar, so the split yields an empty first part, and mid(1, 12)
    // skips it to keep the twelve cells. The first matching line wins, and a name that is not
    // found gives an empty list. Names are cut to 14 characters in the report, as in "GASOLINA
    // ADITI".
    const auto celulasDe = [&](const char* nome) {
        for (const QString& linha : l)
            if (linha.startsWith(QStringLiteral("|") + QString::fromLatin1(nome))) {
                QStringList c = linha.split(u'|');
                for (QString& t : c) t = t.trimmed();
                return c.mid(1, 12);
            }
        return QStringList();
    };
    // Bought at 3,0000 and sold at 3,1000, the margin is 0,1000, below the desired 0,20 that would
    // need 3,2000. The last two cells are half that margin, 0,0500, and the cost with it added,
    // 3,0500.
    EXPECT_EQ(celulasDe("ALCOOL"), QStringList({"ALCOOL HIDRATA", "12/06/2024", "4330", "3.000", "9.000,00", "3,0000", "3,1000",
                                                "0,1000", "0,20", "3,2000", "0,0500", "3,0500"}));
    // Here the margin of 0,5000 exceeds the desired 0,20, and the last cells carry the desired
    // profit, 0,2000 and 3,2000, instead of half the margin.
    EXPECT_EQ(celulasDe("GASOLINA COMUM"), QStringList({"GASOLINA COMUM", "10/06/2024", "4321", "5.000", "15.000,00", "3,0000",
                                                        "3,5000", "0,5000", "0,20", "3,2000", "0,2000", "3,2000"}));
    // A fuel without a purchase still gets its line: the purchase cells stay blank, the desired
    // profit is printed and the calculated prices are zero.
    EXPECT_EQ(celulasDe("DIESEL"),
              QStringList({"DIESEL S10", "", "", "", "", "", "", "", "0,05", "0,0000", "0,0000", "0,0000"}));
    // Sold below cost, the margin is negative: 4,0000 − 4,5000 = −0,5000. Half of it, −0,2500,
    // brings the last cell below the cost, to 4,2500.
    EXPECT_EQ(celulasDe("GASOLINA ADITI"), QStringList({"GASOLINA ADITI", "01/06/2024", "77", "1.000", "4.500,00", "4,5000",
                                                        "4,0000", "-0,5000", "0,00", "4,5000", "-0,2500", "4,2500"}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

}  // namespace
