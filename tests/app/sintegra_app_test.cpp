// The Sintegra file from the program's start on the demo: last month's purchases of the first
// station, from the menu, into the database folder.

#include "instalacao_demo.h"
#include "platform/paths.h"
#include "shell/menu_personalizado.h"
#include "support/screen_driver.h"
#include "support/sintegra_leiaute.h"

#include <QDate>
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
    const QByteArray bytes = f.readAll();
    // The demo's file is one the state's validator takes as it is.
    EXPECT_EQ(LeiautePublico(bytes, QDate(2024, 5, 1), QDate(2024, 5, 31)), QStringList());
    QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.takeLast(), QString());
    // The shop invoice 1001 among the invoices, the freight bill 377 in its own register.
    QStringList notas, fretes;
    for (const QString& l : linhas) {
        if (l.startsWith(u"50")) notas << l.mid(45, 6);
        if (l.startsWith(u"70")) fretes << l.mid(45, 6);
    }
    EXPECT_TRUE(notas.contains(u"001001")) << notas.join(u' ').toStdString();
    EXPECT_EQ(fretes, QStringList{"000377"});
    EXPECT_TRUE(linhas[1].mid(36, 5) == u"01500") << linhas[1].toStdString();
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
