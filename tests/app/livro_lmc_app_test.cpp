// The LMC user carries the demo week into the LMC set and prints a day of it on both book screens
// of the Relatórios menu, from the program's start.

#include "fuel/emissao_lmc_matricial.h"
#include "fuel/frm_emissao_lmc.h"
#include "fuel/lst_lmc_abertura.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/menu_personalizado.h"
#include "instalacao_demo.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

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
    ui.allowMessage(QStringLiteral("Não tem entrada de combustível"))
        .expectMessage(QStringLiteral("Teve dados novos transferidos para o L.M.C."));
    dw.click(QStringLiteral("cmdTransfereDadosLMC"));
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
    g.click(QStringLiteral("cmd_sair"));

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
    EXPECT_EQ(matricial->msk_data->text(), QStringLiteral("11/06/2024"));
    m.click(QStringLiteral("cmd_sair"));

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

}  // namespace
