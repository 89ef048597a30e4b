// The fuel-sales graphs: the year of one company by month, one fuel or all, and the month of every
// active company of the group, as bars or a pie; litres output less calibrations, the point texts
// of each, the kept choices through "&Gráfico", the record set of the LMC user and the print.

#include "relatorios_fixture.h"

#include "pumps/grafico_venda_combustivel.h"
#include "records/cMovimentoAfericao.h"
#include "support/screen_driver.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QPieSeries>
#include <QRadioButton>

namespace {

using kvt::Currency;
using kvt::test::litros;
using kvt::test::ScreenDriver;
using kvt::print::PrintOperation;

class GraficosCombustivel : public kvt::test::RelatoriosTest {
protected:
    void afericao(const QDate& dia, const char* tipo, const char* quantidade, int empresa = 1,
                  const QString& tabela = QStringLiteral("Movimento_Afericao"))
    {
        cMovimentoAfericao a;
        a.setTabela(tabela);
        a.Empresa = empresa;
        a.Data = dia;
        a.Periodo = 1;
        a.CodigoBomba = 1;
        a.Transferencia = false;
        a.Quantidade = litros(quantidade);
        a.TipoCombustivel = QString::fromLatin1(tipo);
        a.NumeroIlha = 1;
        ASSERT_TRUE(a.Incluir()) << db->lastError().toStdString();
    }
    // "label|legend|litres" of every point drawn.
    static QStringList pontos(const kvt::pumps::GraficoCombustivel& t)
    {
        QStringList out;
        for (const auto& p : t.pontos()) out << p.rotulo + u'|' + p.legenda + u'|' + p.valor.toPlainString();
        return out;
    }
    // The legend entries of the chart on the screen.
    static QStringList legendas(const kvt::pumps::GraficoCombustivel& t)
    {
        QStringList out;
        const auto series = t.grafico->chart()->series();
        if (auto* barras = series.isEmpty() ? nullptr : qobject_cast<QBarSeries*>(series.first()))
            for (QBarSet* s : barras->barSets()) out << s->label();
        if (auto* pizza = series.isEmpty() ? nullptr : qobject_cast<QPieSeries*>(series.first()))
            for (QPieSlice* s : pizza->slices()) out << s->label();
        return out;
    }
    int auditorias(const char* tela, int operacao)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = ? AND Operacao = ?"),
                                  {QString::fromLatin1(tela), operacao})
            .toInt();
    }
};

TEST_F(GraficosCombustivel, TheYearByMonthOfOneFuelOrAllLessCalibrations)
{
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 2, 10), 1, 1, "1000", "1234.5");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 2, 29), 2, 3, "500", "100");   // diesel, to a leap February's end
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 3, 1), 1, 2, "800", "10");
    afericao(QDate(2024, 3, 20), "G ", "25");   // calibrations above the output
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 4, 3), 1, 1, "3000", "40", 999, 2);   // another company
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2023, 12, 31), 1, 1, "100", "77");

    kvt::pumps::grafico_venda_combustivel_anual t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // The first drawing: this year, every fuel, no axis title, nothing chosen in the lists.
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Gráficos de Venda de Combustíveis Anual"));
    EXPECT_EQ(t.titulo(), QStringLiteral("POSTO CENTRAL - 2024"));
    EXPECT_TRUE(t.tituloEixo().isEmpty());
    EXPECT_EQ(t.cbo_ano->currentIndex(), -1);
    EXPECT_EQ(t.cbo_combustivel->currentIndex(), -1);
    EXPECT_EQ(t.cbo_ano->itemText(0), QStringLiteral("1995"));
    EXPECT_EQ(t.cbo_combustivel->itemText(0), QStringLiteral("** - Todos"));
    EXPECT_EQ(t.cbo_combustivel->itemText(1), QStringLiteral("G  - GASOLINA COMUM"));
    EXPECT_EQ(t.cbo_combustivel->itemText(2), QStringLiteral("D  - OLEO DIESEL"));
    const QStringList todos = pontos(t);
    ASSERT_EQ(todos.size(), 12);
    EXPECT_EQ(todos[0], QStringLiteral("01/2024|  0 Lt|0"));
    EXPECT_EQ(todos[1], QStringLiteral("02/2024|  1334,5 Lt|1334.5"));
    EXPECT_EQ(todos[2], QStringLiteral("03/2024|  -15 Lt|-15"));
    EXPECT_EQ(todos[3], QStringLiteral("04/2024|  0 Lt|0"));
    EXPECT_EQ(legendas(t).mid(1, 2), (QStringList{QStringLiteral("  1334,5 Lt"), QStringLiteral("  -15 Lt")}));

    // Nothing chosen: refused.
    ui.expectMessage(QStringLiteral("Selecione o ano."));
    d.click(QStringLiteral("cmd_grafico"));
    d.choose(QStringLiteral("cbo_ano"), QStringLiteral("2024"));
    ui.expectMessage(QStringLiteral("Selecione o combustível."));
    d.click(QStringLiteral("cmd_grafico"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_combustivel"));

    // Gasoline of 2024, as the clerk types it: the fuel, Enter, the year, Enter, Enter on the button.
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_ano"));
    d.choose(QStringLiteral("cbo_ano"), QStringLiteral("2024")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_grafico"));
    db->resetStatementCount();
    d.enter();
    EXPECT_EQ(db->statementCount(), 3);   // the audit row, the fuel list and the twelve months' totals
    EXPECT_EQ(t.tituloEixo(), QStringLiteral("GASOLINA COMUM"));
    EXPECT_EQ(pontos(t).mid(1, 2), (QStringList{QStringLiteral("02/2024|  1234,5 Lt|1234.5"), QStringLiteral("03/2024|  -15 Lt|-15")}));
    EXPECT_EQ(t.grafico->chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("GASOLINA COMUM"));
    // The axis and the bars write their numbers as 1.234,5, whatever the machine's locale.
    EXPECT_TRUE(t.grafico->chart()->localizeNumbers());
    EXPECT_EQ(t.grafico->chart()->locale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
    // The kept choices are selected again in the lists made anew.
    EXPECT_EQ(t.cbo_ano->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(t.cbo_combustivel->currentText(), QStringLiteral("G  - GASOLINA COMUM"));

    // Every fuel of 2023.
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("** - Todos")).enter();
    d.choose(QStringLiteral("cbo_ano"), QStringLiteral("2023")).click(QStringLiteral("cmd_grafico"));
    EXPECT_EQ(t.tituloEixo(), QStringLiteral("Todos os Combustíveis"));
    EXPECT_EQ(t.titulo(), QStringLiteral("POSTO CENTRAL - 2023"));
    EXPECT_EQ(pontos(t)[11], QStringLiteral("12/2023|  77 Lt|77"));

    // Printed as drawn, on the printer object.
    aceitaImpressora();
    ui.expectFile(saida.filePath(QStringLiteral("grafico.pdf")));
    d.click(QStringLiteral("cmd_imprimir"));
    int figuras = 0;
    for (const PrintOperation& op : Printer().operations()) figuras += op.kind == PrintOperation::Kind::Picture;
    EXPECT_EQ(figuras, 1);
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_EQ(auditorias("grafico_venda_combustivel_anual", 1), 3);   // the first activation and each drawing
    EXPECT_EQ(auditorias("grafico_venda_combustivel_anual", 11), 1);
}

TEST_F(GraficosCombustivel, TheMonthOfEveryActiveCompanyAsBarsOrAPie)
{
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), QStringLiteral("REDE KAVETRA"), gArquivoIni);
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome Abreviado das Empresas"), QStringLiteral("CENTRO|@|"),
             gArquivoIni);
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 1), 1, 1, "1000", "1234.5");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 30), 2, 3, "500", "100");
    afericao(QDate(2024, 6, 12), "G ", "20");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 7, 1), 1, 1, "2234.5", "55");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 3), 1, 1, "9000", "2500", 999, 2);
    db->ExecutaSQL(QStringLiteral("UPDATE Empresas SET Inativo = 1 WHERE Codigo = 2"));

    kvt::pumps::grafico_venda_combustivel_mensal t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // December of the default date's year at first, as bars.
    EXPECT_EQ(t.cbo_mes_ano->currentText(), QStringLiteral("12/2024"));
    EXPECT_EQ(t.cbo_mes_ano->itemText(0), QStringLiteral("01/1995"));
    EXPECT_EQ(t.titulo(), QStringLiteral("REDE KAVETRA - dezembro de 2024"));
    EXPECT_EQ(t.tituloEixo(), QStringLiteral("Combustível"));
    // One active company: a second, empty point.
    EXPECT_EQ(pontos(t), (QStringList{QStringLiteral("CENTRO|0 Lt|0"), QStringLiteral("||0")}));

    // June by the keys: the month, Enter to the bars, Enter to the button, Enter.
    d.choose(QStringLiteral("cbo_mes_ano"), QStringLiteral("06/2024")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("optGrafico_0"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_grafico"));
    d.enter();
    EXPECT_EQ(t.titulo(), QStringLiteral("REDE KAVETRA - junho de 2024"));
    EXPECT_EQ(pontos(t)[0], QStringLiteral("CENTRO|1.315 Lt|1314.5"));
    EXPECT_EQ(t.tipo(), kvt::shell::TipoGrafico::Barras);
    EXPECT_EQ(legendas(t)[0], QStringLiteral("1.315 Lt"));

    // Every active company however many; names past the short-name list are left blank.
    db->ExecutaSQL(QStringLiteral("UPDATE Empresas SET Inativo = 0 WHERE Codigo = 2"));
    for (int e = 3; e <= 13; ++e) empresa(e, "POSTO");
    d.click(QStringLiteral("optGrafico_1")).click(QStringLiteral("cmd_grafico"));
    EXPECT_EQ(t.tipo(), kvt::shell::TipoGrafico::Pizza);
    EXPECT_TRUE(t.optGrafico[1]->isChecked());
    EXPECT_EQ(t.cbo_mes_ano->currentText(), QStringLiteral("06/2024"));
    const QStringList grupo = pontos(t);
    ASSERT_EQ(grupo.size(), 13);
    EXPECT_EQ(grupo[1], QStringLiteral("|2.500 Lt|2500"));
    EXPECT_EQ(grupo[12], QStringLiteral("|0 Lt|0"));
    EXPECT_EQ(legendas(t)[0], QStringLiteral("CENTRO: 1.315 Lt"));
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_EQ(auditorias("grafico_venda_combustivel_mensal", 1), 0);
}

// The user "L.M.C." draws the year from the LMC set and the month from the cash set.
TEST_F(GraficosCombustivel, TheLmcUserSeesTheLmcSetInTheYearAndTheCashSetInTheMonth)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 1, 5), 1, 1, "1000", "70");
    movimento(QStringLiteral("Movimento_Bomba_LMC"), QDate(2024, 1, 5), 1, 1, "1000", "50");
    afericao(QDate(2024, 1, 6), "G ", "5", 1, QStringLiteral("Movimento_Afericao_LMC"));
    {
        kvt::pumps::grafico_venda_combustivel_anual t;
        ScreenDriver d(&t);
        EXPECT_EQ(pontos(t)[0], QStringLiteral("01/2024|  45 Lt|45"));
    }
    kvt::pumps::grafico_venda_combustivel_mensal t;
    ScreenDriver d(&t);
    d.choose(QStringLiteral("cbo_mes_ano"), QStringLiteral("01/2024")).click(QStringLiteral("cmd_grafico"));
    EXPECT_EQ(t.pontos()[0].valor, Currency(70));
}

}  // namespace
