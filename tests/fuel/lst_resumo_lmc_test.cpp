// The LMC summary: its day figures are the LMC day page's for the "L.M.C." user and bare sums of
// the cash set for anyone else, the draft blocks lay out the page, the warnings, the deliveries
// list continuing the pages with its supplier filter, a fixed number of statements a run.

#include "lmc_livro_fixture.h"

#include "fuel/lmc_pagina.h"
#include "fuel/lst_resumo_lmc.h"
#include "platform/printer.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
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

}  // namespace
