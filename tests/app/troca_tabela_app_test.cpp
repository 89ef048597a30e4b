// The table exchange from the program's start on the demo: the payables of the demo company out to
// the diskette and back, where every row is already there.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QFileInfo>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Drives one round trip through the exchange screen: log in, open it from the menu, filter a
// table, export the rows to a database file on A:, then import that file over the unchanged table.
// The row count read from the database before the filter is the yardstick for the grid, the
// import's message and the final table.
class TrocaTabelaPrograma : public ProgramaAbertoTest {};

TEST_F(TrocaTabelaPrograma, PayablesOutToTheDisketteAndBackFromTheMenu)
{
    entra(QStringLiteral("DIRETORIA"), QStringLiteral("2222"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Exporta / Importa Dados")));
    QWidget* tela = aberta(QStringLiteral("exporta_importa"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    const int contas = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Contas_Pagar WHERE Empresa = 1")).toInt();
    // With zero bills the later count comparisons would hold without any row having been
    // exchanged.
    ASSERT_GT(contas, 0) << "the demo has bills to pay";

    d.choose(QStringLiteral("cbo_tabela"), QStringLiteral("Contas_Pagar"));
    d.choose(QStringLiteral("cbo_campo"), QStringLiteral("Empresa"));
    d.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("1"));
    // Return in the condition box applies the filter; the grid must then show as many rows as the
    // SQL count with the same condition, Empresa = 1.
    d.key(QStringLiteral("txt_condicao"), Qt::Key_Return);
    EXPECT_EQ(d.get<QTableWidget>(QStringLiteral("TDBGrid1"))->rowCount(), contas);

    d.choose(QStringLiteral("cboUnidadeSecundaria"), QStringLiteral("A:"));
    // Both answers are queued before the click, since the dialogs come up while it is handled.
    ui.expectMessage(QStringLiteral("Deseja Realmente Criar o Banco de Dados: C:\\Contas_Pagar.MDB"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("O banco de dados foi criado com sucesso!"));
    d.click(QStringLiteral("cmd_exporta_dados"));
    EXPECT_TRUE(QFileInfo::exists(kvt::paths::toLocal(QStringLiteral("A:\\Contas_Pagar.MDB"))));

    // Answering No keeps the stored rows, so with 12 bills exported the message must report 12 not
    // written.
    ui.expectMessage(QStringLiteral("Deseja substituir os dados já existentes?"), kvt::ui::vbNo)
        .expectMessage(QStringLiteral("%1 registros já existentes não foram gravados.").arg(contas));
    d.click(QStringLiteral("cmd_importa_dados"));
    // An import that inserted duplicates would raise this count.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Contas_Pagar WHERE Empresa = 1")).toInt(), contas);
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
