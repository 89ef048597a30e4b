// The LMC summary: its day figures are the LMC day page's for the "L.M.C." user and bare sums of
// the cash set for anyone else, the draft blocks lay out the page, the warnings, the deliveries
// list continuing the pages with its supplier filter, a fixed number of statements a run.

#include "lmc_livro_fixture.h"

#include "fuel/lmc_pagina.h"
#include "fuel/lst_resumo_lmc.h"
#include "platform/printer.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/transferencia_lmc.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>

namespace {

using kvt::Currency;
using kvt::test::L;
using kvt::test::ScreenDriver;

const QDate k15(2024, 6, 15), k16(2024, 6, 16), k17(2024, 6, 17);

class ResumoLmc : public kvt::test::LmcLivroTest, protected kvt::test::RespostasRelatorio {
protected:
    ResumoLmc() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        LmcLivroTest::SetUp();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        cTanqueCombustivel t;
        t.Empresa = 1;
        t.NumeroTanque = 4;
        t.TipoCombustivel = QStringLiteral("G ");
        t.Capacidade = 15000;
        ASSERT_TRUE(t.Incluir());
    }
    // A delivery of the set, received on its emission day.
    static void nota(const char* tabela, const QDate& d, const char* numero, int tanque, const char* litros, int fornecedor = 7,
                     const char* fuel = "G ", const char* valor = "0")
    {
        cEntradaCombustivel e;
        e.setTabela(QString::fromLatin1(tabela));
        e.Empresa = 1;
        e.Data = d;
        e.DataEmissao = d;
        e.TipoCombustivel = QString::fromLatin1(fuel);
        e.NumeroNota = QString::fromLatin1(numero);
        e.CodigoFornecedor = fornecedor;
        e.NumeroTanque = tanque;
        e.Quantidade = L(litros);
        e.ValorEntrada = L(valor);
        e.ValorLitro = L(litros) > Currency() ? (L(valor) / L(litros)).round(4) : Currency();
        ASSERT_TRUE(e.Incluir());
    }
    // Three days of gasoline in the LMC set: the worked day, a day with a calibration on a nozzle
    // with two rows and two invoices into two tanks, and a day without the next day's measurement.
    void mesLmc()
    {
        diaTrabalhado();
        ASSERT_EQ(gConexao->ExecutaSQL(QStringLiteral("UPDATE Entrada_Combustivel_LMC SET [Data da Emissao] = Data")), 1);
        bomba(k16, 1, 1, "53000", "53500", "500", "6.005", 1, 1);
        bomba(k16, 2, 1, "53500", "54000", "500", "6.005", 1, 2);
        bomba(k16, 1, 2, "11100", "11300", "200", "5.99", 4);
        afericao(k16, 1, 1, "20", "120.10");
        nota("Entrada_Combustivel_LMC", k16, "200", 1, "1000");
        nota("Entrada_Combustivel_LMC", k16, "201", 4, "2000");
        medicao(k17, 1, "8100", "1.50");
        medicao(k17, 4, "3000");
        bomba(k17, 1, 2, "11300", "11400", "100");
    }
    // Every preview of a run, in order.
    QList<QByteArray> previews;
    QStringList titulos;
    void esperaPreviews(int quantos)
    {
        for (int i = 0; i < quantos; ++i)
            ui.expectModal(QStringLiteral("frm_preview"), [this](QDialog* d) {
                auto* p = static_cast<frm_preview*>(d);
                titulos << p->titulo();
                QString local = p->arquivoMostrado();
                local[local.size() - 1] = u'P';
                QFile f(local);
                previews << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
                ScreenDriver m(d);
                if (d->isVisible()) m.click(QStringLiteral("cmd_sair"));
            });
    }
    QString visualiza(ScreenDriver& d, QWidget* tela, int quantos = 1)
    {
        previews.clear();
        titulos.clear();
        aceitaImpressora();
        esperaPreviews(quantos);
        d.key(Qt::Key_F9);
        ScreenDriver{tela};
        return previews.isEmpty() ? QString() : QString::fromLatin1(previews.first());
    }
    static void periodo(ScreenDriver& d, const char* de, const char* ate)
    {
        d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(de)).replace(QStringLiteral("msk_data_f"), QString::fromLatin1(ate));
    }
    static void gasolina(kvt::fuel::lst_resumo_lmc& t)
    {
        t.cbo_combustivel->setCurrentIndex(t.cbo_combustivel->findText(QStringLiteral("G  - GASOLINA COMUM")));
    }
    // The day line of a date.
    static QString linhaDia(const QString& s, const QDate& d)
    {
        const QString marca = QStringLiteral("@Printer.Print |") + d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("|");
        for (const QString& l : s.split(u'\n'))
            if (l.startsWith(marca)) return l.mid(15);
        return {};
    }
    // The figure of a cell (1-based positions) of a line.
    static Currency celula(const QString& linha, int de, int ate)
    {
        const QString t = linha.mid(de - 1, ate - de + 1).trimmed().remove(u'+').remove(u'-');
        const auto c = Currency::parseBR(t.isEmpty() ? QStringLiteral("0") : t);
        const bool negativo = linha.mid(de - 1, ate - de + 1).trimmed().startsWith(u'-') && de != 47;
        return c ? (negativo ? -*c : *c) : Currency(-999999);
    }
    // The figure after a label of a draft block, and the one ending at 100 on the same line.
    static Currency rotulo(const QString& bloco, const QString& texto, int fim = 136)
    {
        for (QString l : bloco.split(u'\n'))
            if (l.contains(texto)) {
                l = l.mid(15);
                QString t = l.mid(fim - 11, 11).trimmed();
                const bool negativo = t.startsWith(u'(') || t.startsWith(u'-');
                t.remove(u'(').remove(u')').remove(u'-');
                const auto c = Currency::parseBR(t);
                return c ? (negativo ? -*c : *c) : Currency(-999999);
            }
        return Currency(-999999);
    }
};

TEST_F(ResumoLmc, TheLmcUsersDaysAreTheDayPagesAndCostFixedStatements)
{
    empresa();
    mesLmc();
    gNomeUsuario = QStringLiteral("L.M.C.");
    gCidadeEmpresa = QStringLiteral("SAO PAULO");
    kvt::fuel::lst_resumo_lmc t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Resumo do L.M.C. - LMC"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("31/05/2024"));
    EXPECT_TRUE(t.chkImprimeResumo->isChecked());
    // F9 without a fuel: refused with the focus on the combo.
    ui.expectMessage(QStringLiteral("Selecione o combustível."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_combustivel"));
    gasolina(t);
    periodo(d, "15062024", "17062024");
    db->resetStatementCount();
    const QString s = visualiza(d, &t);
    const int comandos = db->statementCount();
    EXPECT_EQ(titulos.value(0), QStringLiteral("Relatório do Resumo do LMC"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_lmc_junho.txt"), previews.value(0)));
    EXPECT_EQ(visualiza(d, &t), s) << "run again: the same pages";
    for (const QDate& dia : {k15, k16, k17}) {
        const kvt::fuel::PaginaLmc p = kvt::fuel::CalculaPaginaLmc(1, QStringLiteral("G "), dia);
        const QString l = linhaDia(s, dia);
        ASSERT_FALSE(l.isEmpty()) << s.toStdString();
        EXPECT_EQ(celula(l, 13, 23), p.estoqueAbertura.round(1)) << l.toStdString();
        EXPECT_EQ(celula(l, 35, 45) - celula(l, 48, 55), p.vendasDia) << l.toStdString();
        EXPECT_EQ(celula(l, 57, 66), p.estoqueEscritural) << l.toStdString();
        EXPECT_EQ(celula(l, 68, 77), p.estoqueFechamento) << l.toStdString();
        EXPECT_EQ(celula(l, 79, 89), p.perdasSobras) << l.toStdString();
    }
    // The next day's discount (3 + 2) leaves the sale value of the 15th for the LMC user.
    EXPECT_EQ(celula(linhaDia(s, k15), 126, 136), L("24533.20")) << linhaDia(s, k15).toStdString();

    // Drafts: the block's sales, day value and month value are the page's.
    d.click(QStringLiteral("chkRescunhoLmc"));
    ASSERT_TRUE(t.chkRescunhoLmc->isChecked());
    periodo(d, "01062024", "30062024");
    db->resetStatementCount();
    const QString r = visualiza(d, &t);
    EXPECT_EQ(db->statementCount(), comandos) << "a month costs what three days cost";
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_lmc_rascunho.txt"), previews.value(0)));
    const QString bloco16 = r.mid(r.indexOf(QStringLiteral("|16/06/2024")), r.indexOf(QStringLiteral("|17/06/2024")) - r.indexOf(QStringLiteral("|16/06/2024")));
    const kvt::fuel::PaginaLmc p16 = kvt::fuel::CalculaPaginaLmc(1, QStringLiteral("G "), k16);
    EXPECT_EQ(rotulo(bloco16, QStringLiteral("Vendas no dia")), p16.vendasDia) << bloco16.toStdString();
    EXPECT_EQ(rotulo(bloco16, QStringLiteral("Preco das vendas do dia"), 100), p16.valorDia) << bloco16.toStdString();
    EXPECT_EQ(rotulo(bloco16, QStringLiteral("Valor Acumulado do mes"), 100), p16.valorMes) << bloco16.toStdString();
    EXPECT_EQ(rotulo(bloco16, QStringLiteral("Estoque Escritural")), p16.estoqueEscritural);
    EXPECT_EQ(rotulo(bloco16, QStringLiteral("-Perdas +Sobras")), p16.perdasSobras);
    // The calibration on the first of the nozzle's two rows only; each invoice with its own tank.
    EXPECT_EQ(bloco16.count(QStringLiteral("20,00")), 1) << bloco16.toStdString();
    EXPECT_TRUE(bloco16.contains(QStringLiteral("N.NOTA 200              DATA  16/06/2024   N.TANQUE       1      VOL.RECEB.     1.000,0|")));
    EXPECT_TRUE(bloco16.contains(QStringLiteral("N.NOTA 201              DATA  16/06/2024   N.TANQUE       4      VOL.RECEB.     2.000,0|")))
        << bloco16.toStdString();
    // No measurement on the 18th: closing 0 and the book stock lost, in parentheses.
    const QString bloco17 = r.mid(r.indexOf(QStringLiteral("|17/06/2024")));
    EXPECT_TRUE(rotulo(bloco17, QStringLiteral("-Perdas +Sobras")) < Currency()) << bloco17.toStdString();
}

TEST_F(ResumoLmc, AnotherUserSumsTheCashSetWithoutTheDiscount)
{
    // The same rows in the cash set; the LMC set holds other figures nobody else reads.
    diaTrabalhado();
    for (const char* tabela : {"MedicaoCombustivel", "Movimento_Bomba", "Movimento_Afericao"})
        ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("INSERT INTO %1 SELECT * FROM %1_LMC").arg(QString::fromLatin1(tabela))
                                           .replace(QStringLiteral("MedicaoCombustivel_LMC"), QStringLiteral("MedicaoCombustivelLMC"))),
                  1);
    nota("Entrada_Combustivel", k15, "123", 1, "5000");
    kvt::fuel::lst_resumo_lmc t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Resumo do L.M.C."));
    gasolina(t);
    periodo(d, "15062024", "15062024");
    const QString s = visualiza(d, &t);
    EXPECT_TRUE(s.contains(QStringLiteral("RESUMO DA MOVIMENTAÇÃO DE COMBUSTÍVEL"))) << s.toStdString();
    const QString l = linhaDia(s, k15);
    // Bare sums: 10.000 + 5.000 + 20 − 4.100; 2.000 × 5,99 + 1.000 × 6,09 + 1.100 × 5,99 − 120,80, no discount.
    EXPECT_EQ(celula(l, 13, 23), L("10000"));
    EXPECT_EQ(celula(l, 25, 33), L("5000"));
    EXPECT_EQ(celula(l, 35, 45), L("4100"));
    EXPECT_EQ(celula(l, 48, 55), L("20"));
    EXPECT_EQ(celula(l, 57, 66), L("10920"));
    EXPECT_EQ(celula(l, 68, 77), L("10850"));
    EXPECT_EQ(celula(l, 79, 89), L("-70"));
    EXPECT_EQ(celula(l, 126, 136), L("24538.20")) << "no discount for the cash set";
    EXPECT_EQ(l.mid(46, 1), QStringLiteral(" ")) << "no cash comparison";

    // Nozzle and tank lines: each tank takes the calibration of the nozzle that drew from it in
    // that shift (nozzle 1: tank 1 in the first, tank 4 in the second).
    d.click(QStringLiteral("chkDetalhadaBico")).click(QStringLiteral("chkDetalhadaTanque"));
    const QString detalhe = visualiza(d, &t);
    QStringList linhas;
    for (const QString& x : detalhe.split(u'\n'))
        if (x.startsWith(QStringLiteral("@Printer.Print |          | BICO:")) || x.contains(QStringLiteral(" TQ: "))) linhas << x.mid(15);
    ASSERT_EQ(linhas.size(), 6) << detalhe.toStdString();
    EXPECT_EQ(linhas[3].left(67), QStringLiteral("|          | BICO: 1   |P-2      |  1.000,00 |         |  4.100,00|")) << linhas[3].toStdString();
    EXPECT_EQ(linhas[4].left(101),
              QStringLiteral("|    15    |    6.000,0|    5.000|   3.100,00|    10,00|  7.910,00|  6.850,00|  -1.060,00| TQ:  1   |"));
    EXPECT_EQ(linhas[5].left(101),
              QStringLiteral("|    15    |    4.000,0|        0|   1.000,00|    10,00|  3.010,00|  4.000,00|     990,00| TQ:  4   |"));
}

TEST_F(ResumoLmc, WarningsAndTheDeliveriesListAfterTheSummary)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    // Nothing sold on the first five days: each day's loss or surplus is the next opening less
    // its own.
    const struct {
        int dia;
        const char* abertura;
        const char* aviso;   // nullptr: no warning of the day
    } casos[] = {
        {1, "1000", nullptr},
        {2, "1300", nullptr},
        {3, "1000", "03/06/2024: PERDAS/SOBRAS ESTÁ ACIMA DE UMA NORMALIDADE PADRÃO. 300,01"},
        {4, "1300.01", "04/06/2024: PERDAS/SOBRAS ESTÁ ACIMA DE UMA NORMALIDADE PADRÃO. -300,01"},
        {5, "1000", nullptr},
        {6, "1000", "06/06/2024: ESTOQUE ESCRITURAL NEGATIVO -500"},
        {7, "-10", "07/06/2024: ESTOQUE ESCRITURAL NEGATIVO -10"},
    };
    for (const auto& c : casos) medicao(QDate(2024, 6, c.dia), 1, c.abertura);
    // The 6th sells 1.500 l and closes at −10: book stock and closing below zero.
    bomba(QDate(2024, 6, 6), 1, 1, "0", "1500", "1500");
    // Deliveries for the list: filters "posto" and "50%".
    fornecedor(20, "Auto Posto Bom", QStringLiteral("1"), "SP");
    fornecedor(21, "POSTO 50% SUL", QStringLiteral("2"), "SP");
    fornecedor(22, "DISTRIB 50X", QStringLiteral("3"), "SP");
    nota("Entrada_Combustivel_LMC", QDate(2024, 6, 2), "900", 1, "0", 20, "G ", "0");
    nota("Entrada_Combustivel_LMC", QDate(2024, 6, 8), "901", 1, "100", 21, "G ", "600");
    nota("Entrada_Combustivel_LMC", QDate(2024, 6, 8), "902", 1, "300", 22, "G ", "1500");
    nota("Entrada_Combustivel_LMC", QDate(2024, 6, 8), "903", 1, "50", 99, "G ", "250");

    kvt::fuel::lst_resumo_lmc t;
    ScreenDriver d(&t);
    gasolina(t);
    periodo(d, "01062024", "08062024");
    const QString s = visualiza(d, &t);
    for (const auto& c : casos)
        if (c.aviso) EXPECT_TRUE(s.contains(QString::fromUtf8(c.aviso))) << c.dia << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("01/06/2024: PERDAS"))) << "300 is normal";
    EXPECT_FALSE(s.contains(QStringLiteral("02/06/2024: PERDAS")));
    EXPECT_FALSE(s.contains(QStringLiteral("05/06/2024: PERDAS")));
    EXPECT_FALSE(s.contains(QStringLiteral("ESTOQUE DE FECHAMENTO NEGATIVO"))) << "the book stock's warning only";

    // Summary and list: the list's first page follows the summary's; the typed page after.
    d.click(QStringLiteral("chkImprimeEntrada"));
    d.replace(QStringLiteral("txtPaginaInicial"), QStringLiteral("5"));
    const struct {
        const char* filtro;
        QStringList notas;
    } filtros[] = {
        {"", {"900", "901", "902", "903"}},
        {"posto", {"900", "901"}},
        {"50%", {"901"}},
        {"%", {"901"}},
        {"_", {}},
    };
    for (const auto& f : filtros) {
        d.replace(QStringLiteral("txtFornecedor"), QString::fromLatin1(f.filtro));
        // The list is printed as long as the period has deliveries, its lines those the filter keeps.
        visualiza(d, &t, 2);
        ASSERT_EQ(previews.size(), 2) << f.filtro;
        EXPECT_TRUE(QString::fromLatin1(previews[0]).contains(QStringLiteral("FOLHA: 005")));
        EXPECT_EQ(t.txtPaginaInicial->text(), QStringLiteral("005"));
        EXPECT_EQ(titulos[1], QStringLiteral("Relatório de Entrada de Combustíveis"));
        const QString lista = QString::fromLatin1(previews[1]);
        EXPECT_TRUE(lista.contains(QStringLiteral("FOLHA: 006"))) << lista.toStdString();
        for (const char* n : {"900", "901", "902", "903"})
            EXPECT_EQ(lista.contains(QStringLiteral("|") + QString::fromLatin1(n) + QStringLiteral(" ")), f.notas.contains(QString::fromLatin1(n)))
                << f.filtro << " " << n << lista.toStdString();
        if (QByteArray(f.filtro).isEmpty()) {
            EXPECT_TRUE(lista.contains(QStringLiteral("** INEXISTENTE **")));
            EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_lmc_entradas.txt"), previews[1]));
        }
    }

    // The list alone, of every fuel: the fuel's code before the supplier; the typed page kept.
    nota("Entrada_Combustivel_LMC", QDate(2024, 6, 8), "904", 3, "200", 21, "D ", "1000");
    d.click(QStringLiteral("chkImprimeResumo"));
    d.replace(QStringLiteral("txtFornecedor"), QString());
    previews.clear();
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Imprime de todos os combustíveis?"), kvt::ui::vbYes);
    esperaPreviews(1);
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    ASSERT_EQ(previews.size(), 1);
    const QString todos = QString::fromLatin1(previews[0]);
    EXPECT_TRUE(todos.contains(QStringLiteral("FOLHA: 005"))) << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("|    COMBUSTIVEL     |")));
    EXPECT_TRUE(todos.contains(QStringLiteral("|08/06/2024|904       |    5,0000 |     200,00|   1.000,00|D  POSTO 50% SUL    |"))) << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("|G  Auto Posto Bom   |")));
}

}  // namespace

namespace {

// A summary of more pages than one: its pages numbered one after the other, the deliveries list
// going on from the last; every framed line of the summary as wide as its rule.
TEST_F(ResumoLmc, ThePagesFollowOneAnotherAndEveryFramedLineIsAsWideAsTheRule)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    nota("Entrada_Combustivel_LMC", QDate(2024, 4, 10), "910", 1, "100", 7, "G ", "600");
    kvt::fuel::lst_resumo_lmc t;
    ScreenDriver d(&t);
    gasolina(t);
    periodo(d, "01032024", "30062024");
    d.click(QStringLiteral("chkImprimeEntrada"));
    visualiza(d, &t, 2);
    ASSERT_EQ(previews.size(), 2);
    const QString resumo = QString::fromLatin1(previews[0]);
    const auto folhas = [](const QString& s) {
        QStringList f;
        for (const QString& l : s.split(u'\n'))
            if (const int i = l.indexOf(QStringLiteral("FOLHA: ")); i >= 0) f << l.mid(i + 7, 3);
        return f;
    };
    EXPECT_EQ(folhas(resumo), QStringList({QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(folhas(QString::fromLatin1(previews[1])), QStringList({QStringLiteral("003")}));
    for (QString l : resumo.split(u'\n')) {
        if (!l.startsWith(QStringLiteral("@Printer.Print "))) continue;
        l = l.mid(15).trimmed();
        if (l.startsWith(u'|') || l.startsWith(u'+')) EXPECT_EQ(l.size(), 137) << l.toStdString();
    }
}

TEST_F(ResumoLmc, ThirtyWarningsAtMostAndAPartialAtEachMonthsEnd)
{
    // Every other day from 20/05 measures 1.000 l, the days between nothing: each day is a loss or
    // a surplus of 1.000 l, 37 warnings in all.
    gNomeUsuario = QStringLiteral("L.M.C.");
    for (QDate d(2024, 5, 20); d <= QDate(2024, 6, 26); d = d.addDays(2)) medicao(d, 1, "1000");
    kvt::fuel::lst_resumo_lmc t;
    ScreenDriver d(&t);
    gasolina(t);
    periodo(d, "20052024", "25062024");
    const QString s = visualiza(d, &t);
    EXPECT_EQ(s.count(QStringLiteral("PERDAS/SOBRAS ESTÁ ACIMA")), 30) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("18/06/2024: PERDAS/SOBRAS")));
    EXPECT_FALSE(s.contains(QStringLiteral("19/06/2024: PERDAS/SOBRAS"))) << "the 31st";
    // May's partial before the 1st of June, June's after the last day, then the total.
    const int maio = s.indexOf(QStringLiteral("PARCIAL DO MES"));
    EXPECT_GT(maio, s.indexOf(QStringLiteral("|31/05/2024|")));
    EXPECT_LT(maio, s.indexOf(QStringLiteral("|01/06/2024|")));
    EXPECT_EQ(s.count(QStringLiteral("PARCIAL DO MES")), 2);
    EXPECT_GT(s.indexOf(QStringLiteral("*** TOTAL")), s.lastIndexOf(QStringLiteral("PARCIAL DO MES")));
    EXPECT_GT(s.lastIndexOf(QStringLiteral("PARCIAL DO MES")), s.indexOf(QStringLiteral("|25/06/2024|")));
}

// A worked month of two tanks of gasoline kept in the cash set as the forecourt screens keep it,
// carried into the LMC set by the general transfer twice (a tank's reading typed late between
// them), then read by the LMC user's pages and summary. Every day against the figures worked by
// hand; the LMC set holds what the cash set's readings give, nothing else; a third transfer finds
// nothing new.
class MesLmc : public ResumoLmc {
protected:
    static QDate dia(int d) { return QDate(2024, 6, d); }
    static void medicaoCaixa(int d, int tanque, const char* litros)
    {
        cMedicaoCombustivel m;
        m.Empresa = 1;
        m.Data = dia(d);
        m.NumeroTanque = tanque;
        m.TipoCombustivel = QStringLiteral("G ");
        m.Quantidade = L(litros);
        ASSERT_TRUE(m.Incluir());
    }
    // Both shifts of a nozzle, its totalizer chained, each at its price.
    static void turnos(int d, int bico, int tanque, int abertura, int litros1, const char* preco1, int litros2, const char* preco2)
    {
        for (int p : {1, 2}) {
            cMovimentoBomba b;
            b.Empresa = 1;
            b.Data = dia(d);
            b.Periodo = p;
            b.CodigoBomba = bico;
            b.SubCaixa = 999;
            b.Abertura = Currency(p == 1 ? abertura : abertura + litros1);
            b.QuantidadeSaida = Currency(p == 1 ? litros1 : litros2);
            b.Encerrante = b.Abertura + b.QuantidadeSaida;
            b.PrecoVenda = L(p == 1 ? preco1 : preco2);
            b.TipoCombustivel = QStringLiteral("G ");
            b.NumeroTanque = tanque;
            b.NumeroIlha = 1;
            ASSERT_TRUE(b.Incluir());
        }
    }
    static void afericaoCaixa(int d, int periodo, int bico, const char* litros, const char* valor)
    {
        cMovimentoAfericao a;
        a.Empresa = 1;
        a.Data = dia(d);
        a.Periodo = periodo;
        a.CodigoBomba = bico;
        a.TipoCombustivel = QStringLiteral("G ");
        a.Quantidade = L(litros);
        a.ValorTotal = L(valor);
        ASSERT_TRUE(a.Incluir());
    }
    static void entradaCaixa(int entrada, int emissao, const char* numero, const char* litros, const char* custo)
    {
        cEntradaCombustivel e;
        e.Empresa = 1;
        e.Data = dia(entrada);
        e.DataEmissao = dia(emissao);
        e.TipoCombustivel = QStringLiteral("G ");
        e.NumeroNota = QString::fromLatin1(numero);
        e.CodigoFornecedor = 7;
        e.NumeroTanque = 1;
        e.Quantidade = L(litros);
        e.ValorLitro = L(custo);
        e.ValorEntrada = (e.Quantidade * e.ValorLitro).round(2);
        ASSERT_TRUE(e.Incluir());
    }
    void transfere(const char* resultado)
    {
        ui.expectMessage(QString::fromUtf8(resultado));
        kvt::shell::TransfereDadosLMC(QStringLiteral("menu_personalizado"));
    }
    // A table's rows as text, in one order.
    static QStringList linhas(const QString& sql)
    {
        const auto rs = gConexao->AbreRecordset(sql);
        QStringList l;
        for (int r = 0; r < rs.count(); ++r) {
            QStringList c;
            for (int k = 0; k < int(rs.fieldNames().size()); ++k) {
                const kvt::db::Field f = rs.at(r, k);
                c << (k == 0 ? f.toDate().toString(QStringLiteral("dd/MM")) : f.toCurrency().toPlainString());
            }
            l << c.join(u'|');
        }
        return l;
    }
    static QStringList medidas(const char* tabela)
    {
        return linhas(QStringLiteral("SELECT Data, [Numero do Tanque], Quantidade FROM ") + QString::fromLatin1(tabela) +
                      QStringLiteral(" WHERE Empresa = 1 ORDER BY Data, [Numero do Tanque]"));
    }
    // Litres by day, nozzle and price, and each nozzle's first opening and last closing of a day.
    static QStringList vendas(const char* tabela)
    {
        return linhas(QStringLiteral("SELECT Data, [Codigo da Bomba], [Preco de Venda], SUM([Quantidade da Saida]), MIN(Abertura),"
                                     " MAX(Encerrante) FROM ") +
                      QString::fromLatin1(tabela) +
                      QStringLiteral(" WHERE Empresa = 1 GROUP BY Data, [Codigo da Bomba], [Preco de Venda]"
                                     " ORDER BY Data, [Codigo da Bomba], [Preco de Venda]"));
    }
    static QStringList entregas(const char* tabela, const QString& onde = QStringLiteral("1 = 1"))
    {
        return linhas(QStringLiteral("SELECT Data, [Numero da Nota], [Numero do Tanque], Quantidade FROM ") + QString::fromLatin1(tabela) +
                      QStringLiteral(" WHERE Empresa = 1 AND ") + onde + QStringLiteral(" ORDER BY Data, [Numero da Nota]"));
    }
    static QStringList calibragens(const char* tabela)
    {
        return linhas(QStringLiteral("SELECT Data, Periodo, [Codigo da Bomba], Quantidade, [Valor Total] FROM ") +
                      QString::fromLatin1(tabela) + QStringLiteral(" WHERE Empresa = 1 ORDER BY Data, Periodo, [Codigo da Bomba]"));
    }
};

TEST_F(MesLmc, TheCashSetsMonthIsTheBookThroughTheTransfer)
{
    empresa();
    gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
    // The 1st to the 3rd: the inventory counted on the 1st; an invoice emitted on the 2nd whose
    // fuel entered tank 1 on the 3rd; the price moves from 5,99 to 6,09 in the 2nd's second shift;
    // tank 4's reading of the 2nd is typed after the first transfer.
    medicaoCaixa(1, 1, "6000");
    medicaoCaixa(1, 4, "4000");
    medicaoCaixa(2, 1, "5000");
    medicaoCaixa(3, 1, "4000");
    medicaoCaixa(3, 4, "3000");
    entradaCaixa(1, 1, "1", "6000", "0");
    entradaCaixa(3, 2, "500", "5000", "5.10");
    turnos(1, 1, 1, 10000, 600, "5.99", 400, "5.99");
    turnos(1, 2, 4, 20000, 300, "5.99", 200, "5.99");
    turnos(2, 1, 1, 11000, 500, "5.99", 500, "6.09");
    turnos(2, 2, 4, 20500, 300, "5.99", 200, "6.09");
    afericaoCaixa(2, 2, 1, "10", "60.90");
    turnos(3, 1, 1, 12000, 700, "6.09", 300, "6.09");
    turnos(3, 2, 4, 21000, 200, "6.09", 100, "6.09");
    transfere("Teve dados novos transferidos para o L.M.C.");

    // The 4th to the 5th: nobody measured the tanks on the 4th.
    medicaoCaixa(2, 4, "3500");
    medicaoCaixa(5, 1, "7500");
    medicaoCaixa(5, 4, "2000");
    medicaoCaixa(6, 1, "6800");
    medicaoCaixa(6, 4, "1800");
    turnos(4, 1, 1, 13000, 400, "6.09", 400, "6.09");
    turnos(4, 2, 4, 21300, 100, "6.09", 100, "6.09");
    turnos(5, 1, 1, 13800, 500, "6.09", 300, "6.09");
    turnos(5, 2, 4, 21500, 50, "6.09", 50, "6.09");
    afericaoCaixa(5, 1, 2, "20", "121.80");
    transfere("Teve dados novos transferidos para o L.M.C.");

    // The LMC set holds the cash set's readings, sales at each price, purchases and calibrations,
    // nothing else; the inventory stays a count of the cash set.
    EXPECT_EQ(medidas("MedicaoCombustivelLMC"), medidas("MedicaoCombustivel"));
    EXPECT_EQ(vendas("Movimento_Bomba_LMC"), vendas("Movimento_Bomba"));
    EXPECT_EQ(entregas("Entrada_Combustivel_LMC"), entregas("Entrada_Combustivel", QStringLiteral("[Numero da Nota] <> '1'")));
    EXPECT_EQ(calibragens("Movimento_Afericao_LMC"), calibragens("Movimento_Afericao"));
    const QStringList lmc[] = {medidas("MedicaoCombustivelLMC"), vendas("Movimento_Bomba_LMC"), entregas("Entrada_Combustivel_LMC"),
                               calibragens("Movimento_Afericao_LMC")};
    transfere("Não tem dados novos à serem transferidos para o L.M.C.");
    EXPECT_EQ(medidas("MedicaoCombustivelLMC"), lmc[0]);
    EXPECT_EQ(vendas("Movimento_Bomba_LMC"), lmc[1]);
    EXPECT_EQ(entregas("Entrada_Combustivel_LMC"), lmc[2]);
    EXPECT_EQ(calibragens("Movimento_Afericao_LMC"), lmc[3]);

    // The days worked by hand: opening, received, 5.7, book stock, closing, loss, 10.1, 10.2.
    const struct {
        int dia;
        const char *abertura, *recebido, *vendas, *escritural, *fechamento, *perdas, *valorDia, *valorMes;
    } dias[] = {
        // 1.500 l at 5,99; the inventory of 6.000 l is the opening, not a delivery.
        {1, "10000", "0", "1500", "8500", "8500", "0", "8985", "8985"},
        // 800 l at 5,99 and 700 l at 6,09 (4.792,00 + 4.263,00), 10 l calibrated at 60,90.
        {2, "8500", "0", "1490", "7010", "7000", "-10", "8994.10", "17979.10"},
        // The invoice on the day it entered the tank; no measurement on the 4th.
        {3, "7000", "5000", "1300", "10700", "0", "-10700", "7917", "25896.10"},
        {4, "0", "0", "1000", "-1000", "9500", "10500", "6090", "31986.10"},
        {5, "9500", "0", "880", "8620", "8600", "-20", "5359.20", "37345.30"},
    };
    for (const auto& c : dias) {
        SCOPED_TRACE(c.dia);
        const kvt::fuel::PaginaLmc p = kvt::fuel::CalculaPaginaLmc(1, QStringLiteral("G "), dia(c.dia));
        EXPECT_EQ(p.estoqueAbertura, L(c.abertura));
        EXPECT_EQ(p.totalRecebido, L(c.recebido));
        EXPECT_EQ(p.vendasDia, L(c.vendas));
        EXPECT_EQ(p.estoqueEscritural, L(c.escritural));
        EXPECT_EQ(p.estoqueFechamento, L(c.fechamento));
        EXPECT_EQ(p.perdasSobras, L(c.perdas));
        EXPECT_EQ(p.valorDia, L(c.valorDia));
        EXPECT_EQ(p.valorMes, L(c.valorMes));
    }
    // Nozzle 1 on the 2nd: both prices' rows, one opening and one closing.
    const kvt::fuel::PaginaLmc p2 = kvt::fuel::CalculaPaginaLmc(1, QStringLiteral("G "), dia(2));
    ASSERT_EQ(p2.bicos.size(), 2u);
    EXPECT_EQ(p2.bicos[0].abertura, Currency(11000));
    EXPECT_EQ(p2.bicos[0].fechamento, Currency(12000));
    EXPECT_EQ(p2.bicos[0].vendas(), Currency(990));

    // The LMC user's summary: each day line the page's, warnings only where the measurement is missing.
    gNomeUsuario = QStringLiteral("L.M.C.");
    kvt::fuel::lst_resumo_lmc t;
    ScreenDriver d(&t);
    gasolina(t);
    periodo(d, "01062024", "05062024");
    const QString s = visualiza(d, &t);
    for (const auto& c : dias) {
        const QString l = linhaDia(s, dia(c.dia));
        ASSERT_FALSE(l.isEmpty()) << s.toStdString();
        EXPECT_EQ(celula(l, 13, 23), L(c.abertura)) << l.toStdString();
        EXPECT_EQ(celula(l, 25, 33), L(c.recebido)) << l.toStdString();
        EXPECT_EQ(celula(l, 35, 45) - celula(l, 48, 55), L(c.vendas)) << l.toStdString();
        EXPECT_EQ(celula(l, 79, 89), L(c.perdas)) << l.toStdString();
        EXPECT_EQ(celula(l, 126, 136), L(c.valorDia)) << l.toStdString();
        EXPECT_EQ(l.mid(46, 1), QStringLiteral(" ")) << "the LMC set sells what the cash set sold";
    }
    QStringList avisos;
    for (const QString& l : s.split(u'\n'))
        if (l.contains(QStringLiteral("NORMALIDADE")) || l.contains(QStringLiteral("NEGATIVO"))) avisos << l.mid(15).trimmed();
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("03/06/2024: PERDAS/SOBRAS ESTÁ ACIMA DE UMA NORMALIDADE PADRÃO. -10700"),
                                   QStringLiteral("04/06/2024: ESTOQUE ESCRITURAL NEGATIVO -1000"),
                                   QStringLiteral("04/06/2024: PERDAS/SOBRAS ESTÁ ACIMA DE UMA NORMALIDADE PADRÃO. 10500")}));
}

}  // namespace
