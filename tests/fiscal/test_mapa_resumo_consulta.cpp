// The Mapa Resumo lookup: its initial and saved condition, conditions on dates and on columns the
// grid does not show, refused conditions, and the key it hands back to the entry screen.

#include "fiscal/consulta_mapa_resumo.h"
#include "fiscal/movimento_mapa_resumo.h"
#include "records/cMapaResumo.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::fiscal::consulta_mapa_resumo;
using kvt::fiscal::movimento_mapa_resumo;
using kvt::test::ScreenDriver;

namespace {

class MapaResumoConsulta : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        gEmpresa = 1;
        gDataDef = QDate(2024, 6, 15);
        grava(QDate(2024, 6, 15), 2, 8);
        grava(QDate(2024, 6, 15), 1, 12, Currency(35));
        grava(QDate(2024, 6, 14), 1, 11);
        grava(QDate(2024, 6, 16), 1, 13);
        grava(QDate(2024, 6, 15), 1, 99, Currency(), 2);   // another company's
    }

    static void grava(const QDate& data, int ecf, int numero, Currency icms12 = Currency(), int empresa = 1)
    {
        cMapaResumo m;
        m.Empresa = empresa;
        m.Data = data;
        m.ECFNumero = ecf;
        m.Numero = numero;
        m.TotalizadorGeralFinal = Currency(12345) + Currency::fromRaw(6700);
        m.ICMS12 = icms12;
        m.Observacao1 = "obs " + QString::number(numero);
        ASSERT_TRUE(m.Incluir());
    }

    // Rows of the grid: date, number and ECF of each.
    static QStringList linhas(const consulta_mapa_resumo& c)
    {
        QStringList l;
        for (int r = 0; r < c.grid_consulta->rowCount(); ++r)
            l << c.grid_consulta->item(r, 0)->text() + " " + c.grid_consulta->item(r, 1)->text() + " " +
                     c.grid_consulta->item(r, 2)->text();
        return l;
    }

    static void condicao(consulta_mapa_resumo& c, const QString& campo, const QString& operador, const QString& valor)
    {
        c.cbo_campo->setCurrentIndex(c.cbo_campo->findText(campo));
        c.cbo_operador->setCurrentIndex(c.cbo_operador->findText(operador));
        c.txt_condicao->setText(valor);
    }
};

TEST_F(MapaResumoConsulta, OpensOnTheSheetsOfTheWorkingDate)
{
    gString = "resto de outra tela|@|";
    consulta_mapa_resumo c;
    ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_EQ(c.windowTitle(), "Consulta de Mapa Resumo");
    EXPECT_EQ(c.cbo_campo->currentText(), "Data");
    EXPECT_EQ(c.cbo_operador->currentText(), "Igual");
    EXPECT_EQ(c.txt_condicao->text(), "15/06/2024");
    EXPECT_EQ(linhas(c), (QStringList{"15/06/2024 8 2", "15/06/2024 12 1"}));
    EXPECT_EQ(c.grid_consulta->currentRow(), 0);
    EXPECT_EQ(c.grid_consulta->columnCount(), 16);
    EXPECT_EQ(c.grid_consulta->horizontalHeaderItem(13)->text(), "Contador de Reducoes Z");
    EXPECT_EQ(c.grid_consulta->item(0, 5)->text(), "12.345,67");
    EXPECT_EQ(c.grid_consulta->item(0, 14)->text(), "obs 8");
    EXPECT_EQ(c.focusWidget(), c.txt_condicao);
    // Every column can be tested, the ones the grid leaves out too.
    EXPECT_EQ(c.cbo_campo->count(), 26);
    EXPECT_GE(c.cbo_campo->findText("ICMS 12"), 0);
}

TEST_F(MapaResumoConsulta, MaiorIgualOnADateListsFromThatDayAndIsKept)
{
    {
        consulta_mapa_resumo c;
        ScreenDriver d(&c);
        d.choose("cbo_operador", "Maior Igual").enter();
        EXPECT_EQ(d.focusedName(), "txt_condicao");
        d.enter();   // Enter in the condition is Ok
        EXPECT_EQ(linhas(c), (QStringList{"15/06/2024 8 2", "15/06/2024 12 1", "16/06/2024 13 1"}));
        EXPECT_EQ(c.focusWidget(), c.grid_consulta);
        d.choose("cbo_operador", "Igual").key(Qt::Key_F11);
        EXPECT_EQ(linhas(c).size(), 2);
        d.choose("cbo_operador", "Maior Igual");
        d.click("cmd_ok");
        EXPECT_EQ(linhas(c).size(), 3);
        d.key(Qt::Key_F6);
        EXPECT_FALSE(c.isVisible());
    }
    consulta_mapa_resumo outra;
    ScreenDriver d(&outra);
    EXPECT_EQ(outra.cbo_operador->currentText(), "Maior Igual");
    EXPECT_EQ(linhas(outra).size(), 3);
    EXPECT_TRUE(gString.isEmpty());
}

TEST_F(MapaResumoConsulta, ColumnOutsideTheGridCanBeTested)
{
    consulta_mapa_resumo c;
    ScreenDriver d(&c);
    condicao(c, "ICMS 12", "Maior", "0");
    c.ExecutaPesquisa();
    EXPECT_EQ(linhas(c), QStringList{"15/06/2024 12 1"});
}

TEST_F(MapaResumoConsulta, RefusedOrMissingConditionKeepsTheGrid)
{
    consulta_mapa_resumo c;
    ScreenDriver d(&c);
    const QStringList antes = linhas(c);
    struct Caso {
        QString campo, operador, valor, mensagem, titulo;
        QWidget* foco;
    };
    const Caso casos[] = {
        {"Data", "Maior", "ontem", "Condição inválida.", "Erro de Consulta", nullptr},
        // The typed text is a value, never SQL.
        {"Numero", "Igual", "1 OR 1=1", "Condição inválida.", "Erro de Consulta", nullptr},
        {"Observacao 1", "Igual", "x' OR '1'='1", "", "", nullptr},
        {"", "Igual", "1", "Informe o campo a ser testado.", "Atenção!", c.cbo_campo},
        {"Numero", "", "1", "Informe o operando a ser testado.", "Atenção!", c.cbo_operador},
        {"Numero", "Igual", "", "Informe a condição testada.", "Atenção!", c.txt_condicao},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.valor.toStdString());
        condicao(c, k.campo, k.operador, k.valor);
        if (k.mensagem.isEmpty()) {
            c.ExecutaPesquisa();
            EXPECT_TRUE(linhas(c).isEmpty());
            condicao(c, "Data", "Igual", "15/06/2024");
            c.ExecutaPesquisa();
            continue;
        }
        ui.expectMessage(k.mensagem);
        c.ExecutaPesquisa();
        EXPECT_EQ(ui.messages().back().title, k.titulo);
        EXPECT_EQ(linhas(c), antes);
        if (k.foco) EXPECT_EQ(c.focusWidget(), k.foco);
    }
}

TEST_F(MapaResumoConsulta, ChoosingAnswersTheKeyCellsOfTheRow)
{
    {
        consulta_mapa_resumo c;
        ScreenDriver d(&c);
        d.click("grid_consulta", 1, 4).enter();
        EXPECT_EQ(gString, "15/06/2024|@|12|@|1|@|");
        EXPECT_FALSE(c.isVisible());
    }
    {
        gString.clear();
        consulta_mapa_resumo c;
        ScreenDriver d(&c);
        d.dblClick("grid_consulta", 0, 3);
        EXPECT_EQ(gString, "15/06/2024|@|8|@|2|@|");
        EXPECT_FALSE(c.isVisible());
    }
    gString.clear();
    consulta_mapa_resumo vazia;
    ScreenDriver d(&vazia);
    d.replace("txt_condicao", "01/01/2000").enter();
    EXPECT_EQ(vazia.grid_consulta->rowCount(), 0);
    d.key("grid_consulta", Qt::Key_Space);
    EXPECT_FALSE(vazia.isVisible());
    EXPECT_TRUE(gString.isEmpty());
}

TEST_F(MapaResumoConsulta, EntryScreenShowsTheSheetChosen)
{
    movimento_mapa_resumo tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.msk_data->text(), "16/06/2024");

    ui.expectModal("consulta_mapa_resumo", [](QDialog* c) {
        ScreenDriver(c).dblClick("grid_consulta", 0, 0);
        EXPECT_FALSE(c->isVisible());
    });
    d.click("cmd_pesquisa");
    EXPECT_EQ(tela.msk_data->text(), "15/06/2024");
    EXPECT_EQ(tela.txt_numero_reducao->text(), "8");
    EXPECT_EQ(tela.txt_ecf_numero->text(), "2");
    EXPECT_EQ(tela.chaveEcf(), 2);
    EXPECT_TRUE(gString.isEmpty());

    // Closed without a choice: nothing changes.
    ui.expectModal("consulta_mapa_resumo", [](QDialog* c) {
        ScreenDriver(c).click("cmd_sair");
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(tela.txt_numero_reducao->text(), "8");
    EXPECT_EQ(tela.chaveNumero(), 8);
}

TEST_F(MapaResumoConsulta, EntryScreenTakesTheKeyOfASheetGoneSinceItWasListed)
{
    movimento_mapa_resumo tela;
    ScreenDriver d(&tela);
    ui.expectModal("consulta_mapa_resumo", [](QDialog* c) {
        ScreenDriver l(c);
        // Another station deletes the sheet while it is listed here.
        gConexao->ExecutaSQL("DELETE FROM Mapa_Resumo WHERE Numero = 12");
        l.click("grid_consulta", 1, 0).enter();
    });
    ui.expectMessage("Registro não encontrado!");
    d.click("cmd_pesquisa");
    EXPECT_EQ(ui.messages().back().title, "Erro de Integridade!");
    EXPECT_EQ(tela.chaveNumero(), 12);
    EXPECT_EQ(tela.chaveData(), QDate(2024, 6, 15));
    EXPECT_TRUE(tela.txt_numero_reducao->text().isEmpty());
}

}  // namespace
