// The Sintegra file from the program's start on the demo: last month's purchases of the first
// station, from the menu, into the database folder.

#include "instalacao_demo.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "shell/menu_personalizado.h"
#include "support/screen_driver.h"

#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class SintegraPrograma : public ProgramaAbertoTest {};

TEST_F(SintegraPrograma, LastMonthsPurchasesFromTheMenu)
{
    entra(QStringLiteral("DIRETORIA"), QStringLiteral("2222"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Gera Arquivo para o Sintegra")));
    QWidget* tela = aberta(QStringLiteral("GeraArquivoSintegra"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), "01/05/2024");
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), "31/05/2024");
    ui.expectMessage(QStringLiteral("O arquivo foi gerado com sucesso."));
    d.click(QStringLiteral("cmd_ok"));

    QFile f(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Sintegra_05_2024_PostoKavetraCentro.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhas = kvt::codec::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.takeLast(), QString());
    QStringList tipos;
    for (const QString& l : linhas) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        tipos << l.left(2);
    }
    // In date order the fuel note of two fuels, the shop invoice, the freight bill (70), the note
    // of series "U" and the stock entry of the 21st (50); eight items (54); the products but the
    // freight (75).
    EXPECT_EQ(tipos.join(u' '), "10 11 50 50 70 50 50 54 54 54 54 54 54 54 54 75 75 75 75 75 75 90");
    EXPECT_EQ(linhas[4].mid(16, 14), "ISENTO        ") << "the supplier without state registration";
    EXPECT_EQ(linhas[5].mid(42, 3), "1  ") << "series U";
    EXPECT_TRUE(linhas[1].mid(36, 5) == u"01500") << linhas[1].toStdString();
    EXPECT_EQ(linhas.last().mid(30, 70), "5000000004540000000860000000007000000001710000000075000000069900000022");
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
