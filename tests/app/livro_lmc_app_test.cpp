// The LMC user carries the demo week into the LMC set and prints a day of it on both book screens
// of the Relatórios menu, from the program's start.

#include "fuel/consulta_lmc.h"
#include "fuel/emissao_lmc_matricial.h"
#include "fuel/frm_emissao_lmc.h"
#include "fuel/lmc_pagina.h"
#include "fuel/lst_lmc_abertura.h"
#include "fuel/lst_perda_sobra.h"
#include "fuel/lst_resumo_lmc.h"
#include "fuel/lst_vendas_lmc_ecf.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "instalacao_demo.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class LivroLmcPrograma : public ProgramaAbertoTest {
protected:
    RespostasRelatorio relatorio{ui};
    QTemporaryDir saida;
};

TEST_F(LivroLmcPrograma, TheLmcUserPrintsADayOnBothScreens)
{
    entra(QStringLiteral("L.M.C."), QStringLiteral("6666"));
    ScreenDriver dw(janela.get());
    // The general transfer at the end of the demo's days left the cash set there: a press finds
    // nothing new.
    ui.expectMessage(QStringLiteral("Não tem dados novos à serem transferidos para o L.M.C."));
    dw.click(QStringLiteral("cmdTransfereDadosLMC"));
    // Last month's pages as the transfer left them: every day has sales and a loss or surplus of a
    // few litres, but the gasoline's 10th, a loss beyond the normal band; the alcohol's 20th has its
    // nine invoices.
    for (const QString& c : {QStringLiteral("A "), QStringLiteral("AA"), QStringLiteral("D "), QStringLiteral("DA"),
                             QStringLiteral("G "), QStringLiteral("GA")})
        for (int dia = 1; dia <= 31; ++dia) {
            const kvt::fuel::PaginaLmc p = kvt::fuel::CalculaPaginaLmc(1, c, QDate(2024, 5, dia));
            SCOPED_TRACE((c + QStringLiteral(" %1/05").arg(dia)).toStdString());
            EXPECT_GT(p.vendasDia, kvt::Currency(100));
            EXPECT_TRUE(p.temAbertura && p.temFechamento);
            if (c == u"G " && dia == 10) EXPECT_EQ(p.perdasSobras, *kvt::Currency::parse(QStringLiteral("-341.75")));
            else EXPECT_LE(p.perdasSobras.abs(), kvt::Currency(20));
            if (c == u"A " && dia == 20) EXPECT_EQ(p.totalRecebido, kvt::Currency(9000));
        }
    // The demo's volume ended before this month: the pages are numbered from 0.
    const QString semLivro = QStringLiteral("Não existe Livro do Lmc Cadastrado!");
    DefineImpressoraAtual(kvt::print::pdfDeviceName());

    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Emissão do L.M.C.")));
    auto* grafica = qobject_cast<kvt::fuel::frm_emissao_lmc*>(aberta(QStringLiteral("frm_emissao_lmc")));
    ASSERT_TRUE(grafica);
    ScreenDriver g(grafica);
    g.replace(QStringLiteral("msk_data_i"), QStringLiteral("10062024")).enter();
    g.replace(QStringLiteral("msk_data_f"), QStringLiteral("10062024")).enter();
    ui.expectMessage(semLivro);
    g.choose(QStringLiteral("cbo_combustivel"), grafica->cbo_combustivel->itemText(0)).enter();
    ui.expectMessage(semLivro);
    relatorio.aceitaImpressora();
    ui.expectFile(saida.filePath(QStringLiteral("lmc.pdf")));
    g.key(Qt::Key_F6);
    EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("lmc.pdf"))));
    // The day had sales and a closing measurement.
    EXPECT_FALSE(grafica->lbl_vendas_dia->text().isEmpty());
    EXPECT_NE(grafica->lbl_estoque_fechamento->text(), QStringLiteral("0,0"));
    // A day of last month takes its page from its fuel's volume.
    ScreenDriver g2(grafica);
    g2.replace(QStringLiteral("msk_data_i"), QStringLiteral("20052024")).enter();
    g2.replace(QStringLiteral("msk_data_f"), QStringLiteral("20052024")).enter();
    g2.choose(QStringLiteral("cbo_combustivel"), grafica->cbo_combustivel->itemText(0)).enter();
    EXPECT_EQ(grafica->txt_pagina->text(), QStringLiteral("021"));
    g2.click(QStringLiteral("cmd_sair"));

    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("L.M.C. (Impressora Matricial)")));
    auto* matricial = qobject_cast<kvt::fuel::emissao_lmc_matricial*>(aberta(QStringLiteral("emissao_lmc_matricial")));
    ASSERT_TRUE(matricial);
    ScreenDriver m(matricial);
    m.replace(QStringLiteral("msk_data"), QStringLiteral("10062024")).enter();
    ui.expectMessage(semLivro);
    m.choose(QStringLiteral("cbo_combustivel"), matricial->cbo_combustivel->itemText(0)).enter();
    relatorio.aceitaImpressora();
    relatorio.esperaPreview();
    ui.expectMessage(semLivro);
    m.key(Qt::Key_F9);
    EXPECT_EQ(relatorio.titulo, QStringLiteral("L.M.C. (Impressora Matricial)"));
    EXPECT_TRUE(relatorio.roteiro.contains("2) DATA OPERACAO: 10/06/2024"));
    // The day's value is its pumps' sales less the discount entered with the next day's measurement.
    const QString primeiro = matricial->cbo_combustivel->itemText(0).left(2);
    const auto vendido = gConexao->AbreRecordset(QStringLiteral("SELECT SUM([Quantidade da Saida] * [Preco de Venda]) FROM Movimento_Bomba_LMC"
                                                                " WHERE Empresa = 1 AND [Tipo de Combustivel] IN (?, ?) AND Data = ?"),
                                                 {primeiro, primeiro.trimmed(), QDate(2024, 6, 10)});
    const auto desconto = gConexao->AbreRecordset(QStringLiteral("SELECT SUM([Desconto Dia Anterior]) FROM MedicaoCombustivelLMC"
                                                                 " WHERE Empresa = 1 AND [Tipo de Combustivel] IN (?, ?) AND Data = ?"),
                                                  {primeiro, primeiro.trimmed(), QDate(2024, 6, 11)});
    EXPECT_EQ(desconto.at(0, 0).toCurrency(), *kvt::Currency::parse(QStringLiteral("12.50")));
    const QString valorDia = Format(vendido.at(0, 0).toCurrency() - desconto.at(0, 0).toCurrency(), QStringLiteral("##,###,##0.00"));
    QString linhaDoValor;
    for (const QByteArray& l : relatorio.roteiro.split('\n'))
        if (l.contains("10.1) VALOR DAS VENDAS NO DIA")) linhaDoValor = QString::fromLatin1(l).section(u'|', 1, 1).trimmed();
    EXPECT_TRUE(linhaDoValor.endsWith(QStringLiteral(" ") + valorDia)) << linhaDoValor.toStdString() << " / " << valorDia.toStdString();
    EXPECT_EQ(matricial->msk_data->text(), QStringLiteral("11/06/2024"));

    // A day of last month, in its fuel's own volume: its page follows the day, and the stocks the
    // page prints are the sums of the tanks measured in the LMC set that day and the next.
    const QString combustivel = matricial->cbo_combustivel->itemText(0).left(2);
    const auto medido = [&](const QDate& dia) {
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT SUM(Quantidade) FROM MedicaoCombustivelLMC WHERE Empresa = 1"
                                                               " AND [Tipo de Combustivel] IN (?, ?) AND Data = ?"),
                                                {combustivel, combustivel.trimmed(), dia});
        return Format(rs.at(0, 0).toCurrency(), QStringLiteral("###,##0.00"));
    };
    const QString abertura = medido(QDate(2024, 5, 20)), fechamento = medido(QDate(2024, 5, 21));
    // That day's alcohol came in nine invoices: the page lists three, its total has them all.
    const QString recebido = Format(gConexao->AbreRecordset(QStringLiteral("SELECT SUM(Quantidade), COUNT(*) FROM Entrada_Combustivel_LMC"
                                                                           " WHERE Empresa = 1 AND [Tipo de Combustivel] IN (?, ?) AND Data = ?"),
                                                            {combustivel, combustivel.trimmed(), QDate(2024, 5, 20)})
                                        .at(0, 0)
                                        .toCurrency(),
                                    QStringLiteral("###,##0.00"));
    EXPECT_EQ(recebido, QStringLiteral("9.000,00"));
    ASSERT_NE(abertura, QStringLiteral("0,00"));
    ASSERT_NE(fechamento, QStringLiteral("0,00"));
    // Back on the screen once the preview has closed.
    ScreenDriver m2(matricial);
    m2.replace(QStringLiteral("msk_data"), QStringLiteral("20052024")).enter();
    m2.choose(QStringLiteral("cbo_combustivel"), matricial->cbo_combustivel->itemText(0)).enter();
    EXPECT_EQ(matricial->txt_pagina->text(), QStringLiteral("021"));
    relatorio.aceitaImpressora();
    relatorio.esperaPreview();
    m2.key(Qt::Key_F9);
    // The page's lines as the script prints them, up to the right-hand figures' column.
    QStringList linhas;
    for (const QByteArray& l : relatorio.roteiro.split('\n'))
        if (l.startsWith("@Printer.Print ")) linhas << QString::fromLatin1(l.mid(15)).left(135).trimmed();
    const auto linha = [&](const QString& rotulo, int abaixo) {
        for (qsizetype i = 0; i + abaixo < linhas.size(); ++i)
            if (linhas[i].contains(rotulo)) return linhas[i + abaixo];
        return QString();
    };
    EXPECT_TRUE(linha(QStringLiteral("FOLHA DE NUMERO: 00021"), 0).size() > 0);
    EXPECT_TRUE(linha(QStringLiteral("2) DATA OPERACAO: 20/05/2024"), 0).size() > 0);
    EXPECT_TRUE(linha(QStringLiteral("ESTOQUE  DE  ABERTURA"), 2).endsWith(abertura)) << linha(QStringLiteral("ESTOQUE  DE  ABERTURA"), 2).toStdString();
    EXPECT_TRUE(linha(QStringLiteral("4.3) TOTAL RECEBIDO"), 0).endsWith(recebido)) << linha(QStringLiteral("4.3) TOTAL RECEBIDO"), 0).toStdString();
    EXPECT_TRUE(linha(QStringLiteral("7)   ESTOQUE DE FECHAMENTO"), 0).endsWith(fechamento)) << linha(QStringLiteral("7)   ESTOQUE DE FECHAMENTO"), 0).toStdString();
    m2.click(QStringLiteral("cmd_sair"));

    // The terms of the demo's volume of last month, chosen in the registry lookup as they open.
    ui.expectModal(QStringLiteral("ConsultaLivroLMC"), [](QDialog* d) {
        ScreenDriver c(d);
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("01/05/2024")).enter();
        c.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
    });
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Termos de Abertura e Encerramento do L.M.C.")));
    auto* termos = qobject_cast<kvt::fuel::lst_lmc_abertura*>(aberta(QStringLiteral("lst_lmc_abertura")));
    ASSERT_TRUE(termos);
    ScreenDriver t(termos);
    EXPECT_EQ(termos->msk_data_i->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(termos->txtPaginaFinal->text(), QStringLiteral("095"));
    relatorio.aceitaImpressora();
    ui.expectFile(saida.filePath(QStringLiteral("abertura.pdf"))).expectFile(saida.filePath(QStringLiteral("encerramento.pdf")));
    t.key(Qt::Key_F6);
    EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("encerramento.pdf"))));
    t.click(QStringLiteral("cmd_sair"));
}


// The LMC user's totalizer check of last month, from the day before it: the LMC closings are the
// cash's, and the chain holds from the day before the range on (the demo's movement starts there).
TEST_F(LivroLmcPrograma, TheLmcUserChecksLastMonthsTotalizers)
{
    entra(QStringLiteral("L.M.C."), QStringLiteral("6666"));
    ScreenDriver dw(janela.get());
    // The general transfer at the end of the demo's days left the cash set there: a press finds
    // nothing new.
    ui.expectMessage(QStringLiteral("Não tem dados novos à serem transferidos para o L.M.C."));
    dw.click(QStringLiteral("cmdTransfereDadosLMC"));
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Perda x Sobra do L.M.C.")));
    auto* tela = qobject_cast<kvt::fuel::lst_perda_sobra*>(aberta(QStringLiteral("lst_perda_sobra")));
    ASSERT_TRUE(tela);
    ScreenDriver t(tela);
    EXPECT_EQ(tela->msk_data_i->text(), QStringLiteral("30/04/2024"));
    EXPECT_EQ(tela->msk_data_f->text(), QStringLiteral("31/05/2024"));
    relatorio.aceitaImpressora();
    relatorio.esperaPreview();
    t.key(Qt::Key_F9);
    EXPECT_EQ(relatorio.titulo, QStringLiteral("Relatório das Perdas x Sobras do LMC"));
    const QString texto = QString::fromLatin1(relatorio.roteiro);
    EXPECT_TRUE(texto.contains(QStringLiteral("| PERDAS X SOBRAS DO L.M.C.                                GOIANIA, 15/06/2024 |")))
        << texto.toStdString();
    // Eight nozzles over 32 days, no continuity error and no day without LMC movement.
    EXPECT_EQ(texto.count(QStringLiteral("|01/05/2024|")), 8);
    EXPECT_EQ(texto.count(QStringLiteral("|30/04/2024|")), 8);
    EXPECT_EQ(texto.count(QStringLiteral("** ERRO DE CONTINUIDADE")), 0) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("FALTA MOVIMENTO DE BOMBA DO LMC")));
    EXPECT_FALSE(texto.contains(QStringLiteral(": ENCERRANTE")));
    t.click(QStringLiteral("cmd_sair"));
}


// The LMC user's summary of last month's gasoline: each day as its page, the 10th's loss beyond
// the normal band among the warnings.
TEST_F(LivroLmcPrograma, TheLmcUserSummarisesLastMonth)
{
    entra(QStringLiteral("L.M.C."), QStringLiteral("6666"));
    ScreenDriver dw(janela.get());
    // The general transfer at the end of the demo's days left the cash set there: a press finds
    // nothing new.
    ui.expectMessage(QStringLiteral("Não tem dados novos à serem transferidos para o L.M.C."));
    dw.click(QStringLiteral("cmdTransfereDadosLMC"));
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Resumo do L.M.C.")));
    auto* tela = qobject_cast<kvt::fuel::lst_resumo_lmc*>(aberta(QStringLiteral("lst_resumo_lmc")));
    ASSERT_TRUE(tela);
    ScreenDriver t(tela);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Resumo do L.M.C. - LMC"));
    EXPECT_EQ(tela->msk_data_i->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(tela->msk_data_f->text(), QStringLiteral("31/05/2024"));
    const int g = tela->cbo_combustivel->findText(QStringLiteral("G "), Qt::MatchStartsWith);
    ASSERT_GE(g, 0);
    t.choose(QStringLiteral("cbo_combustivel"), tela->cbo_combustivel->itemText(g));
    relatorio.aceitaImpressora();
    relatorio.esperaPreview();
    t.key(Qt::Key_F9);
    EXPECT_EQ(relatorio.titulo, QStringLiteral("Relatório do Resumo do LMC"));
    const QString texto = QString::fromLatin1(relatorio.roteiro);
    EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO DO L.M.C."))) << texto.toStdString();
    for (int dia = 1; dia <= 31; ++dia) {
        const kvt::fuel::PaginaLmc p = kvt::fuel::CalculaPaginaLmc(1, QStringLiteral("G "), QDate(2024, 5, dia));
        const QString linha = QStringLiteral("|") + QDate(2024, 5, dia).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("|") +
                              Format(p.estoqueAbertura, QStringLiteral("####,##0.0")).rightJustified(11);
        EXPECT_TRUE(texto.contains(linha)) << linha.toStdString();
        const QString fim = Format(p.estoqueEscritural, QStringLiteral("###,##0.00")).rightJustified(10) + u'|' +
                            Format(p.estoqueFechamento, QStringLiteral("###,##0.00")).rightJustified(10) + u'|' +
                            Format(p.perdasSobras, QStringLiteral("#,###,##0.00")).rightJustified(11) + u'|';
        EXPECT_TRUE(texto.contains(fim)) << dia << " " << fim.toStdString();
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("10/05/2024: PERDAS/SOBRAS ESTÁ ACIMA DE UMA NORMALIDADE PADRÃO. -341,75"))) << texto.toStdString();
    t.click(QStringLiteral("cmd_sair"));
}


// The LMC user sets last month's LMC sales against its fiscal sales: the litres of every day are
// its book pages' sales; the month had no fuel coupon, so the differences are the LMC sales.
TEST_F(LivroLmcPrograma, TheLmcUserSetsLastMonthsSalesAgainstTheFiscalSales)
{
    entra(QStringLiteral("L.M.C."), QStringLiteral("6666"));
    ScreenDriver dw(janela.get());
    // The general transfer at the end of the demo's days left the cash set there: a press finds
    // nothing new.
    ui.expectMessage(QStringLiteral("Não tem dados novos à serem transferidos para o L.M.C."));
    dw.click(QStringLiteral("cmdTransfereDadosLMC"));
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Vendas do L.M.C. x E.C.F.")));
    auto* tela = qobject_cast<kvt::fuel::lst_vendas_lmc_ecf*>(aberta(QStringLiteral("lst_vendas_lmc_ecf")));
    ASSERT_TRUE(tela);
    ScreenDriver t(tela);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Vendas do L.M.C. x E.C.F. - LMC"));
    EXPECT_EQ(tela->msk_data_i->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(tela->msk_data_f->text(), QStringLiteral("31/05/2024"));
    EXPECT_FALSE(tela->chkGeraDesconto->isVisible()) << "only in the extended LMC mode";
    relatorio.aceitaImpressora();
    relatorio.esperaPreview();
    t.key(Qt::Key_F9);
    EXPECT_EQ(relatorio.titulo, QStringLiteral("Relatório de Vendas do LMC x ECF"));
    const QString texto = QString::fromLatin1(relatorio.roteiro);
    EXPECT_TRUE(texto.contains(QStringLiteral("GOIANIA, 15/06/2024 |"))) << texto.toStdString();
    kvt::Currency litros;
    for (const QString& c : {QStringLiteral("A "), QStringLiteral("AA"), QStringLiteral("D "), QStringLiteral("DA"),
                             QStringLiteral("G "), QStringLiteral("GA")})
        for (int dia = 1; dia <= 31; ++dia) litros += kvt::fuel::CalculaPaginaLmc(1, c, QDate(2024, 5, dia)).vendasDia;
    const QString total = Format(litros, QStringLiteral("####,##0.00"));
    const QString linha = QStringLiteral("|         ** | TOTAL GERAL         |") + total.rightJustified(12) + QStringLiteral(" |");
    EXPECT_TRUE(texto.contains(linha)) << linha.toStdString() << "\n" << texto.toStdString();
    // The fiscal side (the coupons, the report's source unless told): May's fuel coupons of the
    // demo, never zero, the pumps a few litres above them.
    const kvt::Currency fiscal =
        gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Quantidade) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data BETWEEN ? AND ?"
                                                " AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND [Codigo do Grupo] = 4"),
                                 {QDate(2024, 5, 1), QDate(2024, 5, 31)})
            .toCurrency();
    ASSERT_GT(fiscal, kvt::Currency(10000));
    const QString totalGeral = texto.mid(texto.indexOf(linha)).section(u'\n', 0, 0);
    EXPECT_EQ(totalGeral.split(u'|').value(5).trimmed(), Format(fiscal, QStringLiteral("####,##0.00"))) << totalGeral.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("SUB-TOTAL")), 31);
    t.click(QStringLiteral("cmd_sair"));
}

// The manager sets this month's pump sales against its coupons, day by day and fuel by fuel: the
// coupons follow what the pumps sold, calibrations out, never above it and at most a few litres
// below (the fillings left without a coupon).
TEST_F(LivroLmcPrograma, TheManagerSetsThisMonthsPumpsAgainstItsCoupons)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver dw(janela.get());
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Vendas do L.M.C. x E.C.F.")));
    auto* tela = qobject_cast<kvt::fuel::lst_vendas_lmc_ecf*>(aberta(QStringLiteral("lst_vendas_lmc_ecf")));
    ASSERT_TRUE(tela);
    ScreenDriver t(tela);
    EXPECT_EQ(tela->msk_data_i->text(), QStringLiteral("01/06/2024"));
    EXPECT_EQ(tela->msk_data_f->text(), QStringLiteral("14/06/2024"));
    relatorio.aceitaImpressora();
    relatorio.esperaPreview();
    t.key(Qt::Key_F9);
    const QString texto = QString::fromLatin1(relatorio.roteiro);
    int linhas = 0;
    for (const QString& l : texto.split(u'\n')) {
        const QStringList c = l.split(u'|');
        if (c.size() < 9 || !QDate::fromString(c[1].trimmed(), QStringLiteral("dd/MM/yyyy")).isValid()) continue;
        ++linhas;
        const auto litros = [&](int coluna) {
            return kvt::Currency::parse(c[coluna].trimmed().remove(u'.').replace(u',', u'.')).value_or(kvt::Currency(-1));
        };
        const kvt::Currency fiscal = litros(5), diferenca = litros(7);
        EXPECT_GT(fiscal, kvt::Currency(100)) << l.toStdString();
        EXPECT_GE(diferenca, kvt::Currency()) << l.toStdString();
        EXPECT_LE(diferenca, kvt::Currency(10)) << l.toStdString();
    }
    EXPECT_EQ(linhas, 14 * 6) << texto.toStdString();
    t.click(QStringLiteral("cmd_sair"));
}

// The LMC user's data query of the week: a day's balance as the LMC set holds it, yesterday closed
// by this morning's measurement (the demo's loss of a few litres), then today, whose next day has
// no measurement yet: its book stock stands for the closing and nothing is written.
TEST_F(LivroLmcPrograma, TheLmcUserQueriesTheWeeksDays)
{
    entra(QStringLiteral("L.M.C."), QStringLiteral("6666"));
    ScreenDriver dw(janela.get());
    // The general transfer at the end of the demo's days left the cash set there: a press finds
    // nothing new.
    ui.expectMessage(QStringLiteral("Não tem dados novos à serem transferidos para o L.M.C."));
    dw.click(QStringLiteral("cmdTransfereDadosLMC"));
    dw.menu(janela->mnu_consulta, item(janela->mnu_consulta_item, QStringLiteral("Consulta Dados do L.M.C.")));
    auto* tela = qobject_cast<kvt::fuel::consulta_lmc*>(aberta(QStringLiteral("consulta_lmc")));
    ASSERT_TRUE(tela);
    ScreenDriver c(tela);
    EXPECT_FALSE(tela->cbo_distribuicao->isVisible());
    c.replace(QStringLiteral("msk_data_i"), QStringLiteral("13062024"));
    c.choose(QStringLiteral("cbo_combustivel"), tela->cbo_combustivel->itemText(0));
    c.key(Qt::Key_F11);
    const QString combustivel = tela->cbo_combustivel->itemText(0).left(2);
    const auto medido = [&](const QDate& dia) {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Quantidade) FROM MedicaoCombustivelLMC WHERE Empresa = 1"
                                                       " AND [Tipo de Combustivel] = ? AND Data = ?"),
                                        {combustivel, dia});
    };
    EXPECT_EQ(tela->lbl_estoque_abertura->text(), Format(medido(QDate(2024, 6, 13)).toCurrency(), QStringLiteral("###,##0.00")));
    EXPECT_EQ(tela->lbl_estoque_fechamento->text(), Format(medido(QDate(2024, 6, 14)).toCurrency(), QStringLiteral("###,##0.00")));
    c.click(QStringLiteral("cmd_mais"));
    EXPECT_EQ(tela->lbl_estoque_fechamento->text(), Format(medido(QDate(2024, 6, 15)).toCurrency(), QStringLiteral("###,##0.00")));
    const kvt::Currency perda = ConverteValor(tela->txt_perdas_sobras->text());
    EXPECT_LE(perda.abs(), kvt::Currency(10)) << "a loss or surplus of a few litres";
    EXPECT_EQ(perda, medido(QDate(2024, 6, 15)).toCurrency() - ConverteValor(tela->lbl_estoque_escritural->text()));
    ui.expectMessage(QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!"));
    c.click(QStringLiteral("cmd_mais"));
    EXPECT_EQ(tela->txt_perdas_sobras->text(), QStringLiteral("0,00"));
    EXPECT_EQ(tela->lbl_estoque_fechamento->text(), tela->lbl_estoque_escritural->text());
    EXPECT_TRUE(medido(QDate(2024, 6, 16)).isNull()) << "the measurement is the measurement screen's";
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = 'consulta_lmc'"
                                                      " AND Operacao = 26"))
                  .toInt(),
              0);
    c.click(QStringLiteral("cmd_sair"));
}

}  // namespace
