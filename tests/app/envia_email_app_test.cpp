// The payables by e-mail from the program's start on the demo, against the mail server's
// stand-in: sent, then found in the mailbox.

#include "instalacao_demo.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/correio_stub.h"
#include "support/screen_driver.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class EnviaEmailPrograma : public ProgramaAbertoTest {};

TEST_F(EnviaEmailPrograma, PayablesMailedFromTheMenu)
{
    CorreioStub correio(QStringLiteral(KVT_CORREIO_STUB), root.local(QStringLiteral("C:\\correio")));
    ASSERT_TRUE(correio.pronto());
    entra(QStringLiteral("DIRETORIA"), QStringLiteral("2222"));
    // The addresses go into the program's settings file after the login and before the mail screen
    // is opened.
    kvt::profile::write(QStringLiteral("EMAIL"), QStringLiteral("Servidor SMTP"), correio.smtp(), gArquivoIni);
    kvt::profile::write(QStringLiteral("EMAIL"), QStringLiteral("Servidor IMAP"), correio.imap(), gArquivoIni);
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Envia Email")));
    QWidget* tela = aberta(QStringLiteral("envia_email"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    ui.expectMessage(QStringLiteral(" Você tem 0 Mensagens..."));
    d.click(QStringLiteral("cmd_cancelar"));
    ui.expectMessage(QStringLiteral(" Você tem 1 Mensagens..."));
    d.click(QStringLiteral("cmd_cancelar"));
    const auto* lista = d.get<QListWidget>(QStringLiteral("List1"));
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->item(0)->text(), "De: centro@kavetra.com.br Assunto: Contas a Pagar");
    const auto mensagens = correio.mensagens();
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[0].contains("X-Correio-Para: <contabilidade@kavetra.com.br>"));
    // The payables travel as XML rows, and a row of company 1 shows that data was really sent.
    EXPECT_TRUE(parteDaMensagem(mensagens[0], true).contains("<z:row Empresa=\"1\""));
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
