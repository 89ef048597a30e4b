// From the program's start on the demo installation: the manager opens a cheque list and a stock
// analysis from the Relatórios menu, takes each entry from the list dropped down as Enter reaches
// it, and previews the report.

#include "instalacao_demo.h"
#include "shell/menu_personalizado.h"
#include "support/listas_suspensas.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class ListasSuspensasPrograma : public ProgramaAbertoTest {};

TEST_F(ListasSuspensasPrograma, TheManagerTakesEachEntryFromTheDroppedDownListsAndPreviews)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    struct Caso {
        const char* menu;
        const char* tela;
        const char* de;
        std::vector<EntradaDaLista> listas;
        const char* titulo;
    } casos[] = {
        {"Cheques para Depósito", "lst_cheque_avista", "msk_data_f", {{"cbo_periodo_i", "1"}, {"cbo_periodo_f", "4"}, {"cbo_tipo_movimento", "0 Todos os Caixas"}},
         "Relatório de Cheque à Vista"},
        {"Estoque Médio", "lst_estoque_medio", "msk_data", {{"cbo_grupo", "Todos os Grupos"}, {"cbo_tipo_venda", "> 0"}}, "Relatório do Estoque Médio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tela);
        principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QString::fromUtf8(c.menu)));
        QWidget* tela = aberta(QString::fromLatin1(c.tela));
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        if (QByteArray(c.tela) == "lst_cheque_avista") d.replace(QStringLiteral("msk_data_i"), QStringLiteral("14/06/2024"));
        expectListsDropDown(d, QString::fromLatin1(c.de), c.listas, QStringLiteral("cmd_imprimir"));
        RespostasRelatorio r(ui);
        r.aceitaImpressora();
        r.esperaPreview();
        d.key(Qt::Key_F9);   // from Imprimir, where the last list's Enter left the focus
        EXPECT_EQ(r.titulo, QString::fromUtf8(c.titulo));
        d.click(QStringLiteral("cmd_sair"));
    }
}

}  // namespace
