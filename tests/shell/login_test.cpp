// The login: the three tries, the stored forms of passwords, the badge reader, the password change.

#include "records/cCartaoAbastecimento.h"
#include "records/cFuncionario.h"
#include "records/cUsuario.h"
#include "sessao_fixture.h"
#include "shell/frm_identificacao.h"
#include "shell/frm_troca_senha.h"
#include "shell/kvt_senha.h"
#include "support/pseudo_terminal.h"
#include "support/screen_driver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <utility>

namespace {

using kvt::shell::frm_identificacao;
using kvt::test::ScreenDriver;

class Login : public kvt::test::SessaoTest {
protected:
    void SetUp() override
    {
        SessaoTest::SetUp();
        usuario(1, "ANA", CodificaSenha(QStringLiteral("abc1")), 3);
        usuario(2, "BRUNO", CodificaSenhaAntiga(QStringLiteral("velha")), 4);
    }
    void usuario(int codigo, const char* nome, const QString& senha, int nivel, const char* situacao = "A")
    {
        cUsuario u;
        u.Codigo = codigo;
        u.Nome = QString::fromLatin1(nome);
        u.Situacao = QString::fromLatin1(situacao);
        u.Senha = senha;
        u.NivelAcesso = nivel;
        ASSERT_TRUE(u.Incluir());
    }
    QString senhaGravada(int codigo)
    {
        cUsuario u;
        EXPECT_TRUE(u.LocalizarCodigo(codigo));
        return u.Senha;
    }
};

TEST(Senha, HashOfCapitalsAndTheOldForm)
{
    const QString hash = CodificaSenha(QStringLiteral("abc1"));
    EXPECT_TRUE(hash.startsWith(u"$argon2id$"));
    EXPECT_NE(hash, CodificaSenha(QStringLiteral("abc1")));   // salted
    bool antiga = true;
    EXPECT_TRUE(SenhaConfere(QStringLiteral("ABC1"), hash, &antiga));
    EXPECT_FALSE(antiga);
    EXPECT_FALSE(SenhaConfere(QStringLiteral("abc2"), hash));

    const QString velha = CodificaSenhaAntiga(QStringLiteral("abc1"));
    EXPECT_NE(velha.toUpper(), QStringLiteral("ABC1"));
    EXPECT_EQ(DecodificaSenha(velha), u"ABC1");
    EXPECT_TRUE(SenhaConfere(QStringLiteral("Abc1"), velha, &antiga));
    EXPECT_TRUE(antiga);
    EXPECT_FALSE(SenhaConfere(QString(), QString()));   // a row without password never opens
}

TEST_F(Login, SmallLettersMatchAndSetTheUser)
{
    frm_identificacao f;
    ScreenDriver d(&f);
    kvt::test::expectAllHandlersWired(&f);
    EXPECT_EQ(d.focusedName(), u"dtcbo_usuario");   // the login opens on the user
    EXPECT_EQ(f.dtcbo_usuario->count(), 2);
    d.choose("dtcbo_usuario", "ANA").enter();
    EXPECT_EQ(d.focusedName(), u"txt_senha");
    EXPECT_EQ(f.lbl_nivel_acesso->text(), QStringLiteral("Gerência").leftJustified(15, u' '));
    d.typeHere("abc1").enter();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gUsuario, 1);
    EXPECT_EQ(gNomeUsuario, u"ANA");
    EXPECT_EQ(gNivelAcessoUsuario, 3);
    EXPECT_EQ(auditorias(16), 1);
}

TEST_F(Login, ThreeWrongPasswordsRefuse)
{
    frm_identificacao f;
    ScreenDriver d(&f);
    d.key(Qt::Key_F11);   // no user chosen: not a try
    EXPECT_EQ(f.tentativas(), 0);
    d.choose("dtcbo_usuario", "ANA");
    ui.expectMessage(QStringLiteral("Senha informada não confere.\nInforme pela 2a vez."))
        .expectMessage(QStringLiteral("Senha informada não confere.\nInforme pela 3a vez."))
        .expectMessage(QStringLiteral("Acesso não autorizado.\nEste aplicativo será fechado."));
    for (int i = 0; i < 3; ++i) {
        d.type("txt_senha", "errada").enter();
        if (i < 2) {
            EXPECT_TRUE(f.txt_senha->text().isEmpty());
            EXPECT_EQ(d.focusedName(), u"txt_senha");
        }
    }
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(f.recusou());
    EXPECT_EQ(f.tentativas(), 0);
    EXPECT_EQ(gNivelAcessoUsuario, 0);
    EXPECT_EQ(auditorias(17), 3);
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 17"));
    for (int i = 0; i < rs.count(); ++i) EXPECT_EQ(rs.at(i, "Observacao").toString(), u"ANA");
}

// One action of the user is one password check, and nothing typed is no try: Ok with an empty
// password asks for it, writes no audit row and counts nothing.
TEST_F(Login, EmptyPasswordIsNoTry)
{
    frm_identificacao f;
    ScreenDriver d(&f);
    d.choose("dtcbo_usuario", "ANA");
    d.key(Qt::Key_F11).click("cmd_ok").key(Qt::Key_F11);
    EXPECT_EQ(f.tentativas(), 0);
    EXPECT_EQ(auditorias(17), 0);
    EXPECT_EQ(d.focusedName(), u"txt_senha");
    EXPECT_TRUE(f.isVisible());
    ui.expectMessage(QStringLiteral("Informe pela 2a vez."));
    d.typeHere("errada").enter();
    EXPECT_EQ(f.tentativas(), 1);
    EXPECT_EQ(auditorias(17), 1);
    EXPECT_TRUE(f.isVisible());
}

// Enter in the open user list chooses the user it points at and moves to the password.
TEST_F(Login, EnterInTheOpenListChoosesAndMovesOn)
{
    frm_identificacao f;
    ScreenDriver d(&f);
    EXPECT_EQ(d.focusedName(), u"dtcbo_usuario");
    f.dtcbo_usuario->showPopup();
    ScreenDriver::settle();
    QTest::keyClick(f.dtcbo_usuario->view(), Qt::Key_Down);
    d.key(Qt::Key_Return);
    ScreenDriver::settle();
    EXPECT_FALSE(f.dtcbo_usuario->view()->isVisible());
    EXPECT_EQ(f.dtcbo_usuario->currentText(), u"BRUNO");
    EXPECT_EQ(d.focusedName(), u"txt_senha");
}

// Bringing the schema up to date turns every password still in the shifted form into its hash,
// not one by one at each user's next login; hashes, empty passwords and a second run stay as they are.
TEST_F(Login, SchemaUpdateConvertsEveryOldPassword)
{
    usuario(3, "CAIO", CodificaSenhaAntiga(QStringLiteral("cx-12")), 5);
    usuario(4, "DORA", QString(), 5);
    const QString hashAna = senhaGravada(1);

    QStringList erros;
    EXPECT_EQ(ConverteSenhasAntigas(db.con(), &erros), 2);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(senhaGravada(1), hashAna);
    for (const auto& [codigo, senha] : {std::pair{2, "velha"}, std::pair{3, "CX-12"}}) {
        SCOPED_TRACE(codigo);
        const QString gravada = senhaGravada(codigo);
        EXPECT_TRUE(SenhaEmHash(gravada));
        EXPECT_TRUE(SenhaConfere(QString::fromLatin1(senha), gravada));
        EXPECT_FALSE(SenhaConfere(QStringLiteral("outra"), gravada));
    }
    EXPECT_TRUE(senhaGravada(4).isEmpty());
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Senha LIKE '$argon2%'")).toInt(), 3);
    EXPECT_EQ(ConverteSenhasAntigas(db.con()), 0);

    // The converted user logs in with the same password as before.
    frm_identificacao f;
    ScreenDriver d(&f);
    ASSERT_TRUE(f.escolheUsuario(3));
    d.type("txt_senha", "cx-12").enter();
    EXPECT_EQ(gUsuario, 3);
}

TEST_F(Login, OldStoredFormAcceptedOnceAndReplacedByItsHash)
{
    {
        frm_identificacao f;
        ScreenDriver d(&f);
        d.choose("dtcbo_usuario", "BRUNO").type("txt_senha", "VELHA").enter();
        EXPECT_EQ(gUsuario, 2);
    }
    const QString agora = senhaGravada(2);
    EXPECT_TRUE(SenhaEmHash(agora));
    EXPECT_TRUE(SenhaConfere(QStringLiteral("velha"), agora));

    gNivelAcessoUsuario = 0;
    frm_identificacao f;
    ScreenDriver d(&f);
    d.choose("dtcbo_usuario", "BRUNO").type("txt_senha", "velha").key(Qt::Key_F11);
    EXPECT_EQ(gNivelAcessoUsuario, 4);
    EXPECT_EQ(senhaGravada(2), agora);
}

TEST_F(Login, InactiveUserIsAsked)
{
    usuario(3, "CAIO", CodificaSenha(QStringLiteral("1234")), 5, "I");
    frm_identificacao f;
    ScreenDriver d(&f);
    EXPECT_EQ(f.dtcbo_usuario->count(), 2);   // only active users are listed
    f.dtcbo_usuario->addItem(QStringLiteral("CAIO"), 3);
    d.choose("dtcbo_usuario", "CAIO");
    ui.expectMessage(QStringLiteral("Atenção!\nEste usuário está inativo\nDeseja continuar?"), kvt::ui::vbYes);
    d.focus("txt_senha");
    // Yes made "&Ok" the default button: Enter presses it from anywhere.
    ui.expectMessage(QStringLiteral("Senha informada não confere."));
    d.focus("cmd_cancelar").type("txt_senha", "x").enter();
    EXPECT_EQ(f.tentativas(), 1);
    f.dtcbo_usuario->addItem(QStringLiteral("NINGUEM"), 99);
    d.choose("dtcbo_usuario", "NINGUEM");
    ui.expectMessage(QStringLiteral("Usuário não cadastrado."));
    d.focus("txt_senha");
    EXPECT_EQ(f.dtcbo_usuario->currentIndex(), -1);
    EXPECT_EQ(d.focusedName(), u"dtcbo_usuario");
}

TEST_F(Login, CancelYesEndsTheProgram)
{
    frm_identificacao f;
    ScreenDriver d(&f);
    ui.expectMessage(QStringLiteral("Deseja realmente sair do sistema?"), kvt::ui::vbNo);
    d.click("cmd_cancelar");
    EXPECT_EQ(encerramentos, 0);
    // The close box asks the same; No keeps the screen.
    ui.expectMessage(QStringLiteral("Deseja realmente sair do sistema?"), kvt::ui::vbNo);
    d.close();
    EXPECT_TRUE(f.isVisible());
    ui.expectMessage(QStringLiteral("Deseja realmente sair do sistema?"), kvt::ui::vbYes);
    d.key(Qt::Key_F12);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_TRUE(f.encerrou());
    EXPECT_EQ(auditorias(11), 1);
}

// A pseudo-terminal standing for the badge reader: the screen opens its slave side.
using Leitor = kvt::test::PseudoTerminal;

class Cracha : public Login {
protected:
    Leitor leitor;
    void SetUp() override
    {
        Login::SetUp();
        ASSERT_TRUE(leitor.ok());
        ini("CUPOM FISCAL", "Porta Leitor RFID", QStringLiteral("3"));
        const QString escravo = leitor.escravo();
        frm_identificacao::setNomePorta([escravo](int porta) { return porta == 3 ? escravo : QString(); });
        cFuncionario fu;
        fu.Empresa = 0;
        fu.Codigo = 7;
        fu.Nome = QStringLiteral("FRENTISTA");
        fu.CodigoUsuario = 1;
        ASSERT_TRUE(fu.Incluir());
        cCartaoAbastecimento c;
        c.Empresa = 0;   // the first login of a run looks the badge up for company 0
        c.Cartao = QStringLiteral("ABCDEF0123456789");
        c.CodigoFuncionario = 7;
        ASSERT_TRUE(c.Incluir());
    }
    void TearDown() override
    {
        frm_identificacao::setNomePorta(nullptr);
        Login::TearDown();
    }
};

TEST_F(Cracha, FrameOf23CharactersLogsTheLinkedUserIn)
{
    frm_identificacao f;
    ScreenDriver d(&f);   // the user combo has the focus: the reader is armed
    EXPECT_EQ(f.portaLeitor(), 3);
    ASSERT_TRUE(f.MSCommIdentFid->isOpen());
    EXPECT_TRUE(f.TimerIdentFid.isEnabled());
    d.tick(f.TimerIdentFid);   // nothing waiting
    EXPECT_TRUE(ui.messages().empty());

    leitor.envia("\x02" "01ABCDEF0123456789" "9\r\n\x03");
    d.tick(f.TimerIdentFid);
    EXPECT_FALSE(f.MSCommIdentFid->isOpen());
    EXPECT_FALSE(f.TimerIdentFid.isEnabled());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gUsuario, 1);
    EXPECT_EQ(gNivelAcessoUsuario, 3);
    EXPECT_TRUE(f.txt_senha->text().isEmpty());   // no password read back
}

TEST_F(Cracha, OtherLengthsShowOnlyTheLengthAndReadingGoesOn)
{
    frm_identificacao f;
    ScreenDriver d(&f);
    ASSERT_TRUE(f.MSCommIdentFid->isOpen());
    leitor.envia("\x02" "01ABCDEF0123456789\r\n\x03");   // 22 characters
    ui.expectMessage(QStringLiteral("Tamanho=22"));
    d.tick(f.TimerIdentFid);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_FALSE(ui.lastMessage().contains(u"ABCDEF"));
    EXPECT_TRUE(f.MSCommIdentFid->isOpen());
    EXPECT_EQ(gNivelAcessoUsuario, 0);

    // An unknown badge logs nobody in and closes the reader until the list is entered again.
    leitor.envia("\x02" "01FFFFFFFFFFFFFFFF" "9\r\n\x03");
    d.tick(f.TimerIdentFid);
    EXPECT_FALSE(f.MSCommIdentFid->isOpen());
    EXPECT_EQ(gNivelAcessoUsuario, 0);
    // Another window taking the focus does not disarm the reader; leaving the list does.
    d.focus("txt_senha").focus("dtcbo_usuario");
    EXPECT_TRUE(f.MSCommIdentFid->isOpen());
    d.focus("txt_senha");
    EXPECT_FALSE(f.MSCommIdentFid->isOpen());
}

TEST_F(Login, PasswordChangeStoresTheHash)
{
    gString = QStringLiteral("1|@|");
    kvt::shell::AlteracaoSenha f;
    ScreenDriver d(&f);
    kvt::test::expectAllHandlersWired(&f);
    ASSERT_TRUE(f.usuarioCarregado());
    EXPECT_EQ(f.lblNomeUsuario->text(), u"ANA");
    EXPECT_TRUE(gString.isEmpty());

    struct Caso {
        const char* atual;
        const char* nova1;
        const char* nova2;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"abc1", "", "", "A nova senha não pode ser vazia."},
        {"abc1", "abc", "abc", "A nova senha não pode ter menos que 4 caractere."},
        {"abc1", "abc1", "abc1", "A nova senha deve ser diferente da senha atual."},
        {"abc1", "nova1", "nova2", "A confirmação da nova senha não confere."},
    };
    for (const Caso& c : casos) {
        d.replace("txtSenhaAtual", QString::fromUtf8(c.atual))
            .replace("txtSenhaNova1", QString::fromUtf8(c.nova1))
            .replace("txtSenhaNova2", QString::fromUtf8(c.nova2));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click("cmd_ok");
    }
    EXPECT_TRUE(SenhaConfere(QStringLiteral("abc1"), senhaGravada(1)));

    // Enter walks the boxes: the current password checked, then the new one twice, then "&Ok".
    d.replace("txtSenhaAtual", "ABC1").enter();
    EXPECT_EQ(d.focusedName(), u"txtSenhaNova1");
    d.typeHere("nova").enter().typeHere("nova").enter();
    EXPECT_EQ(d.focusedName(), u"cmd_ok");
    d.enter();
    const QString gravada = senhaGravada(1);
    EXPECT_TRUE(SenhaEmHash(gravada));
    EXPECT_TRUE(SenhaConfere(QStringLiteral("NOVA"), gravada));
    EXPECT_EQ(auditorias(10), 1);
    EXPECT_EQ(auditorias(20), 6);
}

// The change is written on the user as stored: what another workstation changed meanwhile stays,
// and a password changed there since the screen found him is not overwritten.
TEST_F(Login, PasswordChangeKeepsWhatAnotherWorkstationChangedOnTheUser)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    const QString doOutro = CodificaSenha(QStringLiteral("outra"));
    struct Caso {
        const char* nome;
        QString la;              // what the other workstation does while the screen is open
        int nivel;               // the user's access level afterwards
        const char* senha;       // the password the stored row takes afterwards
        bool recusada;
    };
    const Caso casos[] = {
        {"nothing there", QString(), 3, "nova", false},
        {"level changed there", QStringLiteral("UPDATE Usuario SET [Nivel Acesso] = 5 WHERE Codigo = 1"), 5, "nova", false},
        {"password changed there", QStringLiteral("UPDATE Usuario SET Senha = '%1' WHERE Codigo = 1").arg(doOutro), 3, "outra",
         true},
    };
    const QString inicial = senhaGravada(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("UPDATE Usuario SET Senha = ?, [Nivel Acesso] = 3 WHERE Codigo = 1"), {inicial}), 1);
        gString = QStringLiteral("1|@|");
        kvt::shell::AlteracaoSenha f;
        ScreenDriver d(&f);
        ASSERT_TRUE(f.usuarioCarregado());
        if (!c.la.isEmpty()) {
            ASSERT_EQ(outra->ExecutaSQL(c.la), 1);
        }
        d.replace("txtSenhaAtual", "abc1").enter();
        d.typeHere("nova").enter().typeHere("nova").enter();
        if (c.recusada) ui.expectMessage(QStringLiteral("Não foi possível alterar a senha."));
        d.enter();
        cUsuario u;
        ASSERT_TRUE(u.LocalizarCodigo(1));
        EXPECT_EQ(u.NivelAcesso, c.nivel);
        EXPECT_TRUE(SenhaConfere(QString::fromLatin1(c.senha), u.Senha));
    }
}

TEST_F(Login, PasswordChangeClosesAfterThreeWrongCurrentPasswords)
{
    gString = QStringLiteral("1|@|");
    kvt::shell::AlteracaoSenha f;
    ui.expectMessage(QStringLiteral("Informe pela 2a vez."))
        .expectMessage(QStringLiteral("Informe pela 3a vez."))
        .expectMessage(QStringLiteral("Alteração de senha não autorizada."));
    for (int i = 0; i < 3; ++i) {
        f.txtSenhaAtual->setText(QStringLiteral("x"));
        EXPECT_FALSE(f.ValidaSenhaAtual());
    }
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(auditorias(17), 3);
}

}  // namespace

namespace {

// "Deseja realmente sair do sistema?" answered Sim leaves the program from the close box as from
// "&Cancelar"; Não keeps the screen.
TEST_F(Login, PasswordChangeCloseBoxYesEndsTheProgram)
{
    gString = QStringLiteral("1|@|");
    kvt::shell::AlteracaoSenha f;
    ScreenDriver d(&f);
    ui.expectMessage(QStringLiteral("Deseja realmente sair do sistema?"), kvt::ui::vbNo);
    d.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(encerramentos, 0);
    ui.expectMessage(QStringLiteral("Deseja realmente sair do sistema?"), kvt::ui::vbYes);
    d.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(auditorias(11), 1);
}

}  // namespace
