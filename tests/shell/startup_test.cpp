// Start-up: legacy files, one running copy, the connection choice, the opening screen's steps and
// the cloud database, the menus from table `Menu`, the first login and the exit.

#include "platform/paths.h"
#include "platform/process.h"
#include "records/cConfiguracaoInicial.h"
#include "records/cMenu.h"
#include "records/cUsuario.h"
#include "sessao_fixture.h"
#include "shell/frm_identificacao.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_senha.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include "support/screen_driver.h"
#include <gtest/gtest.h>
#include <QPushButton>

namespace {

using kvt::shell::menu_personalizado;

class Inicio : public kvt::test::SessaoTest {
protected:
    void TearDown() override
    {
        // Releases the connection opened by the opening screen while the globals are still set,
        // since the base class resets them next. This also covers a test that an ASSERT stopped
        // before its own release.
        kvt::shell::liberaConexaoPrincipal();
        SessaoTest::TearDown();
    }
    void menu(int usuario, const char* tipo, const char* texto)
    {
        cMenu m;
        m.Usuario = usuario;
        m.Tipo = QString::fromLatin1(tipo);
        m.Menu = QString::fromUtf8(texto);
        // ASSERT needs a void function and leaves only this helper; the calling test goes on,
        // already marked as failed.
        ASSERT_TRUE(m.Incluir());
    }
    // A separator has no caption, so it shows up in these lists as an empty string, just like the
    // empty first element of a menu.
    static QStringList textos(const std::vector<QAction*>& v)
    {
        QStringList l;
        for (QAction* a : v) l << a->text();
        return l;
    }
};

// Legacy files that exist are moved and not copied, so the old path is gone afterwards. One that
// is absent, such as Kvt_data.mdb here, is passed over without a message.
TEST_F(Inicio, LegacyFilesMovedWhenTheSettingsFileIsMissing)
{
    root.write(QStringLiteral("C:\\Kvt.Ini"), "[LOCAL]\r\nDrive=C:\r\n");
    root.write(QStringLiteral("C:\\Limpatef.bat"), "echo");
    kvt::shell::MoveArquivosAntigos();
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\Kvt.INI")), "[LOCAL]\r\nDrive=C:\r\n");
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\Limpatef.bat")), "echo");
    EXPECT_FALSE(kvt::paths::exists(QStringLiteral("C:\\Kvt.Ini")));
    EXPECT_FALSE(kvt::paths::exists(QStringLiteral("C:\\Varneto.Net\\Kvt_data.mdb")));

    // With the settings file in place nothing moves.
    root.write(QStringLiteral("C:\\ZunaTelvo.ini"), "z");
    kvt::shell::MoveArquivosAntigos();
    EXPECT_TRUE(kvt::paths::exists(QStringLiteral("C:\\ZunaTelvo.ini")));
}

TEST_F(Inicio, LocalSettingsReadAndAFolderThatCannotBeApplied)
{
    EXPECT_TRUE(kvt::shell::LeConfiguracaoLocal());   // no settings file: empty settings
    ini("LOCAL", "Drive", QStringLiteral("C:"));
    ini("LOCAL", "Diretorio BD", QStringLiteral("\\Varneto.Net\\"));
    ini("LOCAL", "Diretorio Aplicativo", QStringLiteral("\\Varneto.Net\\Kvt\\"));
    ini("LOCAL", "Nome do Banco de Dados", QStringLiteral("Kvt_data.mdb"));
    EXPECT_TRUE(kvt::shell::LeConfiguracaoLocal());
    EXPECT_EQ(gDiretorioAplicativo, u"\\Varneto.Net\\Kvt\\");
    EXPECT_EQ(gNomeBancoDados, u"Kvt_data.mdb");

    ini("LOCAL", "Drive", QStringLiteral("F:"));
    ui.expectMessage(QStringLiteral("Não foi possível definir a unidade: F:"));
    // The drive read from the file is already in gDrive when the call returns false, so a caller
    // cannot take a failure to mean that the globals are unchanged.
    EXPECT_FALSE(kvt::shell::LeConfiguracaoLocal());
    EXPECT_EQ(gDrive, u"F:");
}

// A name made of a host, a comma and a port denotes a server, so the drive beside it does not
// matter: F: passes without a message, and so does c: in lower case.
TEST_F(Inicio, ServerDriveNeedsNoCheck)
{
    struct Caso {
        const char* drive;
        const char* nome;
    };
    for (const Caso& c : {Caso{"F:", "SERVIDOR,1433"}, Caso{"c:", "192.168.0.5,4949"}, Caso{"F:", "127.0.0.1,4949"}}) {
        ini("LOCAL", "Drive", QString::fromLatin1(c.drive));
        ini("LOCAL", "Nome do Banco de Dados", QString::fromLatin1(c.nome));
        EXPECT_TRUE(kvt::shell::VerificaServidorBanco()) << c.nome;
    }
}

TEST_F(Inicio, SecondCopyOnlyShowsTheMessage)
{
    ini("KVT_CADASTRO", "Kvt_cadastro compilado no VB.NET", QStringLiteral("SIM"));
    ini("LOCAL", "Diretorio Aplicativo", QStringLiteral("\\Varneto.Net\\Kvt\\"));
    // Takes the same lock file that the main window uses and so plays the copy already running.
    kvt::process::SingleInstance outra(menu_personalizado::arquivoTrava());
    ASSERT_TRUE(outra.acquire());
    menu_personalizado w;
    ui.expectMessage(QStringLiteral("Atenção! Este Programa já encontra-se aberto!"));
    EXPECT_FALSE(w.Form_Load());
    // This file must still be absent after the refusal, so the check for a running copy has to
    // come before Form_Load writes anything for the companion program.
    EXPECT_FALSE(kvt::paths::exists(QStringLiteral("C:\\Varneto.Net\\Kvt\\kvt_cadastro.ini")));
    outra.release();
}

TEST_F(Inicio, MarkedConnectionUsedWithoutAsking)
{
    ini("CONEXOES", "Conexao 001", QStringLiteral("POSTO 1|@|SERV1|@|FALSE|@|kvt_data|@|"));
    // The fields are description, server, mark and database with an optional port. Connections 002
    // and 003 are both marked and the first one wins; its lower-case "true" shows that the case of
    // the mark does not matter.
    ini("CONEXOES", "Conexao 002", QStringLiteral("POSTO 2|@|SERV2|@|true|@|DADOS,1500|@|"));
    ini("CONEXOES", "Conexao 003", QStringLiteral("POSTO 3|@|SERV3|@|TRUE|@|kvt_data|@|"));
    ini("SGBD", "Gerenciador de Banco de Dados", QStringLiteral("SQLSERVER"));
    ini("Local", "Nome do Banco de Dados", QStringLiteral("ANTIGO,4949"));
    kvt::shell::splash s;
    // Showing the screen is enough to choose the connection; no timer step runs before the checks.
    kvt::test::ScreenDriver d(&s);
    kvt::test::expectAllHandlersWired(&s);
    EXPECT_TRUE(gSqlServer);
    EXPECT_FALSE(gAccess);
    EXPECT_EQ(gServidorBD, u"SERV2");
    EXPECT_EQ(gNomeInternoBD, u"DADOS");
    // The comma stays with the port, so server and port can simply be joined: SERV2 and ",1500"
    // give SERV2,1500, which replaces the old ANTIGO,4949 in the settings.
    EXPECT_EQ(gPortaBD, u",1500");
    EXPECT_EQ(LeIni(QStringLiteral("LOCAL"), QStringLiteral("Nome do Banco de Dados"), gArquivoIni), u"SERV2,1500");
    EXPECT_EQ(LeIni(QStringLiteral("LOCAL"), QStringLiteral("Nome Interno BD"), gArquivoIni), u"DADOS");
    EXPECT_EQ(s.Timer1.interval(), 900);
}

TEST_F(Inicio, NoMarkedConnectionAsksWithTheOptionChooser)
{
    ini("CONEXOES", "Conexao 001", QStringLiteral("POSTO 1|@|SERV1|@|NAO|@|kvt_data|@|"));
    ini("CONEXOES", "Conexao 002", QStringLiteral("POSTO 2|@|SERV2|@||@|POSTO2|@|"));
    QString pedido;
    ui.expectModal(QStringLiteral("opcaoGeral"), [&pedido](QDialog* d) {
        // The request has to be copied while the chooser is open, because gString is empty again
        // once EscolheConexao returns.
        pedido = gString;
        kvt::test::ScreenDriver(d).choose(QStringLiteral("cboOpcao"), QStringLiteral("POSTO 2")).enter();
    });
    EXPECT_TRUE(kvt::shell::EscolheConexao());
    // The request holds a title, the number of options and then a key and a caption for each. The
    // key is the server and the caption the description, so choosing POSTO 2 leads back to SERV2.
    // Both NAO and an empty mark count as unmarked.
    EXPECT_EQ(pedido, u"Selecione a Empresa para Conexão!|@|2|@|SERV1|@|POSTO 1|@|SERV2|@|POSTO 2|@|");
    EXPECT_EQ(gServidorBD, u"SERV2");
    EXPECT_EQ(gNomeInternoBD, u"POSTO2");
    EXPECT_TRUE(gString.isEmpty());

    ui.expectModal(QStringLiteral("opcaoGeral"), [](QDialog* d) {
        kvt::test::ScreenDriver(d).click(QStringLiteral("cmdCancelar"));
    });
    // Cleared first, because SERV2 from the choice above would hide whether a cancelled one sets
    // the server.
    gServidorBD.clear();
    EXPECT_FALSE(kvt::shell::EscolheConexao());
    EXPECT_TRUE(gServidorBD.isEmpty());
}

// The usual name kvt_data maps to plain kvt_nuvem, and another name is appended to it, so
// companies on one server get separate cloud databases. SQL takes no bound parameter for a
// database name, so names with blanks, quotes, semicolons or hyphens are refused, as is an empty
// one.
TEST_F(Inicio, CloudDatabaseNameAndCheck)
{
    gNomeInternoBD = QStringLiteral("kvt_data");
    EXPECT_EQ(kvt::shell::NomeBancoNuvem(), u"kvt_nuvem");
    gNomeInternoBD = QStringLiteral("POSTO2");
    EXPECT_EQ(kvt::shell::NomeBancoNuvem(), u"kvt_nuvemPOSTO2");
    EXPECT_TRUE(kvt::shell::NomeBancoValido(QStringLiteral("kvt_nuvemPOSTO2")));
    for (const char* ruim : {"", "a b", "x;DROP", "k\"v", "nuvem-1"})
        EXPECT_FALSE(kvt::shell::NomeBancoValido(QString::fromLatin1(ruim))) << ruim;
}

// The opening screen's five steps on the database of the run: the schema, the audit record and
// the cloud database with its three tables on the first start; the second start finds them and
// says nothing (an unexpected message fails the test).
TEST_F(Inicio, OpeningScreenConnectsAndMakesTheCloudDatabase)
{
    cUsuario u;
    u.Codigo = 1;
    u.Nome = QStringLiteral("ANA");
    u.Situacao = QStringLiteral("A");
    u.Senha = CodificaSenha(QStringLiteral("1111"));
    u.NivelAcesso = 5;
    // An active user must exist, since the opening screen ends the program when it finds none.
    ASSERT_TRUE(u.Incluir());
    QString nuvem;
    if (kvt::test::onPostgres()) {
        const auto s = db->settings();
        ini("SGBD", "Gerenciador de Banco de Dados", QStringLiteral("SQLSERVER"));
        ini("SGBD", "UsuarioBancoDados", s.user);
        ini("CONEXOES", "Conexao 001", QStringLiteral("TESTE|@|") + s.host + QStringLiteral("|@|TRUE|@|") + s.database +
                                          (s.port ? QStringLiteral(",%1").arg(s.port) : QString()) + QStringLiteral("|@|"));
        // PostgreSQL folds unquoted names to lower case, so the expected name is lowered to match
        // the database that really gets created.
        nuvem = QStringLiteral("kvt_nuvem") + s.database.toLower();
        kvt::db::cConexao admin;
        // Connects to the postgres database because PostgreSQL cannot drop the database a session
        // is connected to.
        ASSERT_TRUE(admin.Conecta(kvt::test::postgresSettings(QStringLiteral("postgres"))));
        // A database left by an interrupted run would make the first start silent and fail its
        // expected messages; FORCE also ends sessions still open on it.
        admin.ExecutaSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + nuvem + QStringLiteral(" WITH (FORCE)"));
    } else {
        const QString arquivo = db->settings().file;
        ini("SGBD", "Gerenciador de Banco de Dados", QStringLiteral("ACCESS"));
        ini("LOCAL", "Nome do Banco de Dados", arquivo);
        ini("LOCAL", "Nome Interno BD", QStringLiteral("kvt_data"));
        nuvem = QStringLiteral("kvt_nuvem");
    }
    for (int vez = 1; vez <= 2; ++vez) {
        // The whole chain of messages hangs on this one condition, so nothing is expected on the
        // second pass.
        if (vez == 1)
            ui.expectMessage(QStringLiteral("Banco ") + nuvem + QStringLiteral(" criado com sucesso."))
                .expectMessage(QStringLiteral("Tabela VersaoBancoDados criado com sucesso."))
                .expectMessage(QStringLiteral("Registro inserido com sucesso"))
                .expectMessage(QStringLiteral("Registro inserido com sucesso"))
                .expectMessage(QStringLiteral("Tabela IntegracaoNuvem criado com sucesso."))
                .expectMessage(QStringLiteral("Tabela MovimentoCat52 criado com sucesso."));
        kvt::shell::splash s;
        kvt::test::ScreenDriver d(&s);
        for (int i = 0; i < 5; ++i) d.tick(s.Timer1);
        EXPECT_TRUE(s.conectou());
        EXPECT_EQ(s.result(), QDialog::Accepted);
        ASSERT_NE(kvt::shell::conexaoPrincipal(), nullptr);
        EXPECT_EQ(gConexao, kvt::shell::conexaoPrincipal());
        // Each start adds one audit row and the database is kept between passes, so the count
        // equals the pass number.
        EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 1")).toInt(), vez);
        kvt::shell::liberaConexaoPrincipal();
        // The connection gConexao pointed to has just been released, so it goes back to the
        // fixture's one before the next pass uses it.
        gConexao = &db.con();
    }
    // A third start finds everything in place.
    kvt::shell::splash s;
    kvt::test::ScreenDriver d(&s);
    for (int i = 0; i < 5; ++i) d.tick(s.Timer1);
    kvt::shell::liberaConexaoPrincipal();
    gConexao = &db.con();
    if (kvt::test::onPostgres()) {
        kvt::db::cConexao admin;
        ASSERT_TRUE(admin.Conecta(kvt::test::postgresSettings(QStringLiteral("postgres"))));
        admin.ExecutaSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + nuvem + QStringLiteral(" WITH (FORCE)"));
    }
}

// A database the program reaches but nobody could log in to: the start says what is missing and
// the command that makes it, and ends before the login (no tables made, no cloud database).
TEST_F(Inicio, DatabaseWithoutTablesOrActiveUserIsToldBeforeTheLogin)
{
    const struct {
        bool tabelas;
        const char* mensagem;
        const char* titulo;
    } casos[] = {
        {false, "não tem as tabelas do sistema.", "Banco de Dados sem Tabelas!"},
        {true, "não tem nenhum usuário ativo: não é possível entrar no sistema.", "Nenhum Usuário Cadastrado!"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        // An empty database of its own, or the test's own with the whole schema.
        std::unique_ptr<kvt::test::FreshDatabase> vazio;
        if (!caso.tabelas) vazio = std::make_unique<kvt::test::FreshDatabase>(false);
        kvt::test::FreshDatabase& banco = vazio ? *vazio : db;
        // Both passes prepare their data with gConexao on the fixture's connection, whichever
        // database the settings go on to name.
        gConexao = &db.con();
        if (caso.tabelas) {
            // Only an inactive one.
            ASSERT_EQ(banco->ExecutaSQL(QStringLiteral("INSERT INTO Usuario (Codigo, Nome, Situacao, Senha, [Nivel Acesso]) "
                                                       "VALUES (1, 'ANA', 'I', 'x', 5)")),
                      1)
                << banco->lastError().toStdString();
        }
        const auto s = banco.settings();
        if (kvt::test::onPostgres()) {
            ini("SGBD", "Gerenciador de Banco de Dados", QStringLiteral("SQLSERVER"));
            ini("SGBD", "UsuarioBancoDados", s.user);
            ini("CONEXOES", "Conexao 001", QStringLiteral("TESTE|@|") + s.host + QStringLiteral("|@|TRUE|@|") + s.database +
                                              QStringLiteral("|@|"));
        } else {
            ini("SGBD", "Gerenciador de Banco de Dados", QStringLiteral("ACCESS"));
            ini("LOCAL", "Nome do Banco de Dados", s.file);
        }
        // The counter runs on over both passes, so the check is for one more end and not for a
        // fixed total.
        const int antes = encerramentos;
        ui.expectMessage(QString::fromUtf8(caso.mensagem));
        kvt::shell::splash tela;
        kvt::test::ScreenDriver d(&tela);
        // One step is enough: the missing tables or user must be noticed right after connecting,
        // before the later steps that create things.
        d.tick(tela.Timer1);
        EXPECT_FALSE(tela.conectou());
        EXPECT_EQ(encerramentos, antes + 1);
        EXPECT_EQ(kvt::shell::conexaoPrincipal(), nullptr);
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().title, QString::fromUtf8(caso.titulo));
        EXPECT_TRUE(ui.lastMessage().contains(u"kavetra-demo --root ")) << ui.lastMessage().toStdString();
        EXPECT_FALSE(ui.lastMessage().contains(u"senha", Qt::CaseInsensitive));
        // Nothing was made in it.
        EXPECT_EQ(banco->tableExists(QStringLiteral("Empresas")), caso.tabelas);
        // Done before vazio is destroyed at the end of the pass, so gConexao cannot be left on a
        // closed database.
        gConexao = &db.con();
    }
}

TEST_F(Inicio, RefusedConnectionEndsTheProgram)
{
    ini("SGBD", "Gerenciador de Banco de Dados", QStringLiteral("ACCESS"));
    ini("LOCAL", "Nome do Banco de Dados", QStringLiteral("C:\\Varneto.Net\\naoexiste.mdb"));
    kvt::shell::splash s;
    kvt::test::ScreenDriver d(&s);
    ui.expectMessage(QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados!\nEndereço de Conexão: "));
    d.tick(s.Timer1);
    EXPECT_FALSE(s.conectou());
    EXPECT_EQ(encerramentos, 1);
    // A failed attempt must not touch the current connection; gConexao changes only when the new
    // one is open.
    EXPECT_EQ(gConexao, &db.con());
    EXPECT_FALSE(ui.lastMessage().contains(u"senha", Qt::CaseInsensitive));
    // The reason after the address.
    EXPECT_TRUE(ui.lastMessage().contains(u"\nArquivo do banco de dados não encontrado")) << ui.lastMessage().toStdString();
}

TEST_F(Inicio, MenusFromTheRowsOfTheUser)
{
    gUsuario = 7;
    // Produtos goes in before Cheques to show that the items come out sorted. The row of type XX
    // belongs to no menu and the row of user 8 to another user, so neither may appear.
    menu(7, "CO", "Produtos");
    menu(7, "CO", "Cheques");
    menu(7, "RE", "Caixa");
    menu(7, "XX", "Ignorado");
    menu(8, "CA", "De Outro");
    menu_personalizado w;
    w.MontaMenus();
    // User 7 has no CA rows, so this menu keeps its empty first element and then gets a separator
    // and the exit item, which puts the exit at index 2.
    EXPECT_EQ(textos(w.mnu_cadastro_item), (QStringList{QString(), QString(), QStringLiteral("Sai&r")})) << "no stray \"-\"";
    EXPECT_EQ(textos(w.mnu_consulta_item), (QStringList{QStringLiteral("&Cheques"), QStringLiteral("&Produtos")}));
    EXPECT_EQ(textos(w.mnu_relatorio_item), QStringList{QStringLiteral("&Caixa")});
    EXPECT_EQ(textos(w.mnu_grafico_item), QStringList{QString()});
    EXPECT_EQ(w.indiceSair(), 2);
    EXPECT_TRUE(w.mnu_cadastro_item[1]->isSeparator());

    // A click routes the caption without its "&"; the empty element does nothing.
    gEmpresa = 1;
    w.mnu_item_Click(QStringLiteral("CA"), 0);
    ui.expectMessage(QStringLiteral("não corresponde a nenhum programa"));
    w.mnu_item_Click(QStringLiteral("CO"), 1);
    // Answering No must leave the program running, which the unchanged counter confirms. An end
    // asked for by the routing error above would show up there too.
    ui.expectMessage(QStringLiteral("Deseja realmente sair do sistema?"), kvt::ui::vbNo);
    w.mnu_item_Click(QStringLiteral("CA"), 2);
    EXPECT_EQ(encerramentos, 0);

    // Clearing leaves one empty element and not an empty list, the same state a menu without rows
    // has. It has to run before the menus are built again for another user.
    w.LimpaMenus();
    EXPECT_EQ(textos(w.mnu_cadastro_item), QStringList{QString()});
    EXPECT_EQ(textos(w.mnu_consulta_item), QStringList{QString()});
    gUsuario = 9;   // no rows at all
    w.MontaMenus();
    EXPECT_EQ(textos(w.mnu_cadastro_item), (QStringList{QString(), QString(), QStringLiteral("Sai&r")}));
    // A "-" row of the user's menu is a separator line of its own.
    w.LimpaMenus();
    gUsuario = 7;
    menu(7, "MO", "Caixa");
    menu(7, "MO", "-");
    w.MontaMenus();
    ASSERT_EQ(w.mnu_movimentacao_item.size(), 2u);
    // Comparing the two flags with != demands exactly one separator among the two items without
    // fixing which comes first.
    EXPECT_TRUE(w.mnu_movimentacao_item[0]->isSeparator() != w.mnu_movimentacao_item[1]->isSeparator());
    for (QAction* a : w.mnu_movimentacao_item) EXPECT_TRUE(a->isSeparator() ? a->text().isEmpty() : a->text() == u"&Caixa");
}

TEST_F(Inicio, FirstLoginBuildsTheSessionAndTheExitKeepsTheCompany)
{
    empresa(1, QStringLiteral("POSTO UM"));
    empresa(2, QStringLiteral("POSTO DOIS"));
    ini("CUPOM FISCAL", "ECF Instalada", QStringLiteral("NAO"));
    cUsuario u;
    u.Codigo = 1;
    u.Nome = QStringLiteral("ANA");
    u.Situacao = QStringLiteral("A");
    u.Senha = CodificaSenha(QStringLiteral("1111"));
    u.NivelAcesso = 5;
    ASSERT_TRUE(u.Incluir());
    menu(1, "MO", "Bombas");

    menu_personalizado w;
    // The company list is filled before the window is shown, because the login runs on the first
    // activation and selects a company in it.
    kvt::shell::PreencheEmpresas(w.dtcbo_empresa);
    // Registered before the driver shows the window: the login opens modally inside that call, and
    // the test gets control back only after it closes.
    ui.expectModal(QStringLiteral("frm_identificacao"), [](QDialog* d) {
        kvt::test::ScreenDriver login(d);
        login.choose("dtcbo_usuario", "ANA").type("txt_senha", "1111").enter();
    });
    kvt::test::ScreenDriver dw(&w);   // the first activation runs the login
    kvt::test::expectAllHandlersWired(&w);
    EXPECT_EQ(gNivelAcessoUsuario, 5);
    EXPECT_EQ(w.StatusBar1_Panel2->text(), u"ANA");
    EXPECT_FALSE(w.cmd_configuracao->isEnabled());
    EXPECT_TRUE(w.timerVbNet.isEnabled());
    EXPECT_EQ(w.timerVbNet.interval(), 500);
    EXPECT_EQ(textos(w.mnu_movimentacao_item), QStringList{QStringLiteral("&Bombas")});
    EXPECT_EQ(gEmpresa, 1);   // the start-up record was created for company 1
    EXPECT_EQ(w.dtcbo_empresa->currentText(), u"POSTO UM");
    EXPECT_EQ(gCidadeEmpresa, u"GOIANIA");
    // Only the one companion request of the login is there so far; the check after the company
    // change skips it with mid(1).
    EXPECT_EQ(requisicoes, QStringList{QStringLiteral("KvtCadastro:")});   // "CA", "Teste"

    // The company change.
    // Another window taking the focus is no leave of the company combo.
    const int antes = auditorias(21);
    // The combo needs the focus first, so that opening the dialog really takes it away. The audit
    // count taken above must not move, because a change is recorded only when the focus goes to
    // another field of this window.
    dw.focus("dtcbo_empresa");
    {
        QDialog outra;
        outra.show();
        outra.activateWindow();
        kvt::test::ScreenDriver::settle();
    }
    w.activateWindow();
    kvt::test::ScreenDriver::settle();
    EXPECT_EQ(auditorias(21), antes);
    // Moving the focus to another control is what applies the choice. The new company reaches the
    // globals, writes one audit row and is passed on to both companion programs, 2003 before 2008.
    dw.choose("dtcbo_empresa", "POSTO DOIS").focus("cmd_senha");
    EXPECT_EQ(gEmpresa, 2);
    EXPECT_EQ(gNomeEmpresa, u"POSTO DOIS");
    EXPECT_EQ(gEmpresaGlobal, 20);
    EXPECT_EQ(auditorias(21), antes + 1);
    EXPECT_EQ(requisicoes.mid(1), (QStringList{QStringLiteral("MudaEmpresa2003"), QStringLiteral("MudaEmpresa2008")}));

    // The exit stores the current company in the start-up record, so reading it back gives 2, the
    // company changed to, and not the 1 it was created with.
    w.FinalizaSistema();
    EXPECT_EQ(encerramentos, 1);
    cConfiguracaoInicial inicial;
    ASSERT_TRUE(inicial.LocalizarCodigo(1));
    EXPECT_EQ(inicial.Empresa, 2);
    EXPECT_EQ(inicial.ContaBancaria, u" ");
    EXPECT_EQ(auditorias(11), 1);
}

TEST_F(Inicio, FailedLoginEndsTheProgram)
{
    menu_personalizado w;
    // The login's window closed, and the way out confirmed.
    ui.expectModal(QStringLiteral("frm_identificacao"), [](QDialog* d) { d->close(); })
        .expectMessage(QStringLiteral("Deseja realmente sair do sistema?"), kvt::ui::vbYes);
    // No company was chosen yet: the stored one stays for the next run, and nothing is said.
    kvt::test::ScreenDriver dw(&w);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(auditorias(11), 1);
}

TEST_F(Inicio, ChangeOfUserRefusedWithScreensOpen)
{
    gEmpresa = 1;
    // The refusal depends only on a screen being open, so a bare widget under a registered name is
    // enough; AbreFormulario makes it the one screen the message counts.
    kvt::shell::registraTela(QStringLiteral("movimento_bomba"), [] { return new QWidget; });
    QWidget* tela = kvt::shell::AbreFormulario(QStringLiteral("movimento_bomba"));
    ASSERT_NE(tela, nullptr);
    menu_personalizado w;
    // Answering No to closing the screens leads to the refusal, and the screen must still be
    // visible afterwards.
    ui.expectMessage(QStringLiteral("Tem 1 tela(s) do sistema aberto(s).\nDeseja fecha-lo(s) automaticamente?"), kvt::ui::vbNo)
        .expectMessage(QStringLiteral("O usuário não pode ser trocado com alguma tela aberta."));
    w.cmd_senha_Click();
    EXPECT_TRUE(tela->isVisible());
    // The widget was created without a parent, so the test deletes it itself.
    delete tela;
}

}  // namespace
