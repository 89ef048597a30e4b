// The stations of a group on one PostgreSQL server, as the owner sets them up: the demo written
// onto the server's database, run again (nothing added), a second workstation's folder naming the
// same database; then two programs, each started from its own folder, at once: the till of one
// sells while the manager at the other settles a customer's note and composes a shift, and each
// sees the other's rows. A database the program reaches without the system's tables, and a server
// it cannot reach, are told at the start, without a login.

#include "app/telas.h"
#include "cash/movimento_composicao_caixa.h"
#include "demo/demo_data.h"
#include "operador.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/timer.h"
#include "receivables/baixa_nota_abastecimento.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"
#include "support/fixtures.h"
#include "support/livros.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Tests several workstations on one server by running this same test executable as two child
// processes. The parent test installs the database and both folders, then passes each child its
// role, its folder and the earlier number of notes through these environment variables. The
// children do their own work, meet at a gate file by file name, and count each other's rows over
// their own connections. Without the matching role a child test skips itself, and without
// PostgreSQL the whole fixture does. The last test needs no children and starts the program in
// this process against two unusable settings.
const char* const kPapel = "KVT_ESTACAO_PAPEL";
const char* const kRaiz = "KVT_ESTACAO_RAIZ";
const char* const kNotas = "KVT_ESTACAO_NOTAS";

// Runs a program to its end, for at most two minutes. True needs a normal exit with code 0; after
// a timeout or a failed start the output string is left as it was.
bool executa(const QString& exe, const QStringList& args, QString* saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForFinished(120000)) return false;
    *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Holds one program started in this process and the names of the databases made for the test,
// which are dropped at the end whether the test passed or not.
class EstacoesNoServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The screen registry is emptied before it is filled, so screens registered earlier in the
        // process do not stay beside these.
        kvt::shell::esvaziaRegistroTelas();
        kvt::app::registraTodasTelas();
    }
    void SetUp() override
    {
        // A skip here still runs TearDown, which therefore has to work with no menu built and no
        // database named.
        if (!onPostgres()) GTEST_SKIP() << "the workstations' server is PostgreSQL";
        ResetaVariaveisGlobais();
        // Real timer ticks are switched off while the test drives the program, and TearDown
        // switches them on again for whatever runs next.
        kvt::Timer::setRealTicks(false);
        kvt::shell::reiniciaEncerramento();
        // A request to end the program only raises a counter here, so the test process goes on and
        // can check that it was made. The lambda holds this fixture, so TearDown has to take it
        // away before the fixture is destroyed.
        kvt::shell::setEncerramento([this] { ++encerramentos; });
    }
    void TearDown() override
    {
        // The order matters: windows first, then the menu, then the main connection, and the
        // databases only after the program has let go of them. The drive root is given back last.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        kvt::shell::liberaConexaoPrincipal();
        kvt::shell::restauraCompanheiros();
        kvt::shell::reiniciaEncerramento();
        kvt::Timer::setRealTicks(true);
        ResetaVariaveisGlobais();
        ScreenDriver::settle();
        for (const QString& b : bancos) apagaBanco(b);
        kvt::paths::setRoot(QString());
    }

    // A database of this test program (several run at once on the suite's server).
    QString banco(const char* nome)
    {
        // The process id keeps simultaneous runs apart, for instance kvt_estacoes_4242. A second
        // name with kvt_nuvem in front is listed with it, and both are dropped now as well,
        // because an interrupted run may have left databases under a process id that is used
        // again.
        const QString b = QStringLiteral("kvt_%1_%2").arg(QString::fromLatin1(nome)).arg(QCoreApplication::applicationPid());
        bancos << b << QStringLiteral("kvt_nuvem") + b;
        apagaBanco(b);
        apagaBanco(QStringLiteral("kvt_nuvem") + b);
        return b;
    }
    static void apagaBanco(const QString& nome)
    {
        // The connection goes to the postgres database because a server does not drop the database
        // one is connected to. FORCE ends sessions still open on it, which would otherwise make
        // the drop fail. If the server cannot be reached, nothing is done and nothing is reported.
        kvt::db::cConexao admin;
        if (admin.Conecta(postgresSettings(QStringLiteral("postgres"))))
            admin.ExecutaSQL(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(nome));
    }
    static kvt::demo::ServidorBanco servidor(const QString& b)
    {
        const auto s = postgresSettings(b);
        return {s.host, s.port, b, s.user, s.password};
    }
    static QStringList argumentos(const QString& raiz, const QString& b)
    {
        // The port is added only when one is set: host db with port 5433 becomes db:5433, and with
        // port 0 it stays db. The password is not put among the arguments.
        const auto s = postgresSettings(b);
        return {QStringLiteral("--root"), raiz, QStringLiteral("--servidor"),
                s.port > 0 ? s.host + u':' + QString::number(s.port) : s.host, QStringLiteral("--banco"), b,
                QStringLiteral("--usuario"), s.user};
    }

    // The program started from the folder, as the user at that workstation starts it.
    void inicia(Operador& ui, const QString& raiz, const char* usuario, const char* senha)
    {
        // The root must be set and the user and password filled in before the menu is built,
        // because its construction reads that folder's settings, connects and asks for the login.
        kvt::paths::setRoot(raiz);
        ui.usuario = QString::fromLatin1(usuario);
        ui.senha = QString::fromLatin1(senha);
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        principal = std::make_unique<ScreenDriver>(janela.get());
    }
    QWidget* abre(const QString& item, const QString& nome)
    {
        // Goes through the items of the menu by their text without the mnemonic mark. A matching
        // item that does not show the wanted window does not end the search, so a second item with
        // the same text is tried before the failure is recorded.
        for (QAction* a : janela->mnu_movimentacao_item) {
            if (a->text().remove(u'&') != item) continue;
            principal->menu(janela->mnu_movimentacao, a);
            ScreenDriver::settle();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == nome) return w;
        }
        ADD_FAILURE() << item.toStdString() << " did not open";
        return nullptr;
    }
    static int conta(const QString& sql, const kvt::db::Params& p = {})
    {
        // Counts over the program's own connection, so the result is what that workstation sees.
        // It needs a program started by inicia.
        return gConexao->ExecutaEscalar(sql, p).toInt();
    }

    QStringList bancos;
    // Grows over the whole test; compare it with an earlier value and not with a fixed number.
    int encerramentos = 0;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;
    std::unique_ptr<ScreenDriver> principal;
};

TEST_F(EstacoesNoServidor, TwoWorkstationsSellSettleAndComposeOnOneDatabaseAtOnce)
{
    const QString b = banco("estacoes");
    QTemporaryDir primeira, segunda;
    {
        // The clock is fixed only while the demo is written, on the same day that the two children
        // later work on.
        SetClock relogio(2024, 6, 15);
        QString erro;
        // Starts as true so that the false expected below must have been written by the
        // installation.
        bool existente = true;
        ASSERT_TRUE(kvt::demo::instalaNoServidor(primeira.path(), servidor(b), false, &existente, &erro)) << erro.toStdString();
        EXPECT_FALSE(existente);
    }
    // The parent does not start the program in this test, so it looks at the database through a
    // connection of its own.
    kvt::db::cConexao con;
    ASSERT_TRUE(con.Conecta(postgresSettings(b))) << con.lastError().toStdString();
    // The order of the tables matters to the code below: position 0 is the users and position 2
    // the customers' notes, whose count is passed to the children.
    const auto contagens = [&con] {
        QList<int> n;
        for (const char* t : {"Usuario", "Empresas", "Movimento_Nota_Abastecimento", "Movimento_Caixa", "Movimento_Cupom_Fiscal"})
            n << con.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt();
        return n;
    };
    const QList<int> antes = contagens();
    ASSERT_GT(antes[0], 0);

    // Run again on that database: nothing added, and said.
    QString saida;
    ASSERT_TRUE(executa(QStringLiteral(KAVETRA_DEMO), argumentos(primeira.path(), b), &saida)) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("já tem uma instalação: nada foi incluído nele."))) << saida.toStdString();
    EXPECT_EQ(contagens(), antes);

    // The second workstation: its folder and settings alone, naming the same database.
    ASSERT_TRUE(executa(QStringLiteral(KAVETRA_DEMO), argumentos(segunda.path(), b) << QStringLiteral("--estacao"), &saida))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Estação de trabalho criada em ") + segunda.path())) << saida.toStdString();
    EXPECT_EQ(contagens(), antes);
    for (const QString& raiz : {primeira.path(), segunda.path()}) {
        const QString ini = raiz + QStringLiteral("/C/Varneto.Net/Kvt.INI");
        // The setting reads SQLSERVER although the server is PostgreSQL; the program started from
        // these folders still reports a PostgreSQL connection.
        EXPECT_EQ(kvt::profile::read(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), ini), u"SQLSERVER");
        // The parts of a connection entry are separated by the |@| mark, and the database name
        // follows TRUE. The comma after it makes the whole name match, not just a beginning of it.
        EXPECT_TRUE(kvt::profile::read(QStringLiteral("CONEXOES"), QStringLiteral("Conexao 001"), ini)
                        .contains(QStringLiteral("|@|TRUE|@|") + b + u','));
        // The mask keeps only the read rights of the group and of others, and neither may be set.
        EXPECT_EQ(QFileInfo(ini).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions())
            << "the file that holds the database password is its owner's alone";
    }

    // Both programs at once, each from its folder.
    PortaoFilhos portao;
    std::vector<std::unique_ptr<QProcess>> programas;
    for (const auto& [papel, raiz] : {std::pair{"caixa", primeira.path()}, std::pair{"gerencia", segunda.path()}}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPapel), QString::fromLatin1(papel));
        env.insert(QString::fromLatin1(kRaiz), raiz);
        // The count from before either child works, so both can expect one note fewer whichever of
        // them is faster.
        env.insert(QString::fromLatin1(kNotas), QString::number(antes[2]));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // The filter leaves a single test in each child, chosen by the role given in its
        // environment.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=EstacoesNoServidor.") +
                  (QLatin1String(papel) == u"caixa" ? QStringLiteral("TillOfAWorkstation") : QStringLiteral("ManagerOfAWorkstation"))});
        // Both are started before either is waited for. Waiting inside this loop would leave the
        // till standing at the gate for a manager not yet started.
        programas.push_back(std::move(p));
    }
    for (auto& p : programas) {
        EXPECT_TRUE(p->waitForFinished(300000));
        const QString s = QString::fromLocal8Bit(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << s.toStdString();
        // An exit code of 0 is not enough, since a skipped test also ends with 0. The line with
        // one passed test proves that the child really did its part.
        EXPECT_TRUE(s.contains(QStringLiteral("[  PASSED  ] 1 test"))) << s.toStdString();
    }
    // The books are compared only now, when neither child is writing any more.
    ConfereLivros(con);
}

// The first workstation's till, one of the two programs above: a cash sale on the typed-items
// screen; then the manager's settlement at the other workstation is seen.
TEST_F(EstacoesNoServidor, TillOfAWorkstation)
{
    // In an ordinary run of the suite the variable is not set, so this test does nothing unless
    // the parent started it.
    if (qEnvironmentVariable(kPapel) != u"caixa") GTEST_SKIP() << "a program of the test above";
    SetClock relogio(2024, 6, 15, 10);
    Operador ui;
    inicia(ui, qEnvironmentVariable(kRaiz), "OPERACAO", "4444");
    // An access level above zero shows that the login was accepted, and the connection check that
    // the folder's settings led to the server.
    ASSERT_TRUE(gConexao && gConexao->isPostgres() && gNivelAcessoUsuario > 0) << ui.todas().toStdString();
    QWidget* tela = abre(QStringLiteral("Cupom Fiscal"), QStringLiteral("movimento_cupom_fiscal"));
    ASSERT_TRUE(tela) << ui.todas().toStdString();
    ScreenDriver d(tela);
    d.type(QStringLiteral("txt_funcionario_ponto"), QStringLiteral("2")).enter();
    d.type(QStringLiteral("txt_senha_ponto"), QStringLiteral("2222")).enter();
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("0")).enter();
    d.type(QStringLiteral("txt_produto"), QStringLiteral("101")).enter();
    d.type(QStringLiteral("txt_quantidade"), QStringLiteral("2")).enter();
    d.enter();
    // F10 in the product field ends the typing of items and leads to the payment.
    d.key(QStringLiteral("txt_produto"), Qt::Key_F10);
    d.choose(QStringLiteral("cbo_forma_pagamento"), QStringLiteral("1 - Dinheiro"));
    d.replace(QStringLiteral("txt_valor_recebido"), QStringLiteral("100,00"));
    d.click(QStringLiteral("cmd_ok2"));
    // Exactly one cash sale on this day is expected, here and at the other workstation, so the
    // demo itself must hold none for that date.
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Data = ? AND [Forma de Pagamento] = 1"),
                    {QDate(2024, 6, 15)}),
              1)
        << ui.todas().toStdString();
    // Each program marks its own work before it waits for the other's. Done the other way round in
    // both, they would wait for each other until the gate gave up.
    marcaPortao(QStringLiteral("venda"));
    ASSERT_TRUE(esperaPortao(QStringLiteral("baixa")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento")), qEnvironmentVariableIntValue(kNotas) - 1)
        << "the note the other workstation settled";
    // Closing the screen asks a question, so the answer is prepared before the close.
    ui.respostas.push_back({QStringLiteral("sair do Cupom Fiscal"), kvt::ui::vbYes});
    d.close();
    ScreenDriver::settle();
    // Looks through everything shown since the start, so an error message that did not stop the
    // sale still fails the test.
    for (const char* erro : {"Não foi possível", "Erro"}) EXPECT_FALSE(ui.viu(QString::fromUtf8(erro))) << ui.todas().toStdString();
}

// The second workstation's manager: a customer's note settled, a shift's second island composed;
// then the till's sale at the other workstation is seen.
TEST_F(EstacoesNoServidor, ManagerOfAWorkstation)
{
    if (qEnvironmentVariable(kPapel) != u"gerencia") GTEST_SKIP() << "a program of the test above";
    SetClock relogio(2024, 6, 15, 10);
    Operador ui;
    inicia(ui, qEnvironmentVariable(kRaiz), "GERENCIA", "3333");
    ASSERT_TRUE(gConexao && gConexao->isPostgres() && gNivelAcessoUsuario > 0) << ui.todas().toStdString();

    // The cast gives null both when the screen did not open and when it is of another class; the
    // assertion covers the two cases.
    auto* notas = qobject_cast<kvt::receivables::baixa_nota_abastecimento*>(
        abre(QStringLiteral("Baixa de Notas de Abastecimento"), QStringLiteral("baixa_nota_abastecimento")));
    ASSERT_TRUE(notas) << ui.todas().toStdString();
    {
        ScreenDriver d(notas);
        d.type(QStringLiteral("txt_cliente"), QStringLiteral("1")).enter();
        ASSERT_GE(notas->MSFlexGrid->rowCount(), 2);
        d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
        // Return on the grid takes up the listed note and puts the screen in mode 1; F11 settles
        // the note only after that.
        ASSERT_EQ(notas->modo(), 1);
        d.key(Qt::Key_F11);
        // Settling takes the note out of this table, so with 12 notes before there are 11 now.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento")), qEnvironmentVariableIntValue(kNotas) - 1)
            << ui.todas().toStdString();
        d.click(QStringLiteral("cmd_sair"));
    }

    auto* composicao = qobject_cast<kvt::cash::movimento_composicao_caixa*>(
        abre(QStringLiteral("Composição do Caixa"), QStringLiteral("movimento_composicao_caixa")));
    ASSERT_TRUE(composicao) << ui.todas().toStdString();
    {
        ScreenDriver d(composicao);
        d.click(QStringLiteral("cmd_novo"));
        // The texts go to whichever field has the focus, so a changed tab order on the screen
        // means changing these enters too.
        d.enter().typeHere(QStringLiteral("2")).enter().enter().typeHere(QStringLiteral("1")).enter();
        d.click(QStringLiteral("fgd_composicao_caixa"), 0, 2).typeHere(QStringLiteral("850")).enter();
        d.key(Qt::Key_F11);
        // Being back in the browsing state after F11 shows that the composition was accepted; a
        // refused one would not return there.
        EXPECT_EQ(composicao->estado(), kvt::cash::movimento_composicao_caixa::Estado::Navegando) << ui.todas().toStdString();
        EXPECT_EQ(composicao->txt_numero_ilha->text(), QStringLiteral("2"));
        d.click(QStringLiteral("cmd_sair"));
    }
    // Marked after the composition as well, so all of the manager's writing is done when the till
    // looks. The wait comes second, as in the till's test.
    marcaPortao(QStringLiteral("baixa"));
    ASSERT_TRUE(esperaPortao(QStringLiteral("venda")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Data = ? AND [Forma de Pagamento] = 1"),
                    {QDate(2024, 6, 15)}),
              1)
        << "the sale at the other workstation's till";
    for (const char* erro : {"Não foi possível", "Erro"}) EXPECT_FALSE(ui.viu(QString::fromUtf8(erro))) << ui.todas().toStdString();
}

// A database the program reaches without the system's tables, and a server it cannot reach: the
// start tells which (the server's own reason for the second) and no login is shown.
TEST_F(EstacoesNoServidor, AnEmptyDatabaseAndAnUnreachableServerAreToldWithoutALogin)
{
    const QString vazio = banco("vazio");
    {
        kvt::db::cConexao admin;
        ASSERT_TRUE(admin.Conecta(postgresSettings(QStringLiteral("postgres"))));
        // A negative result means that the statement failed. The connection is closed with this
        // block, before the program starts.
        ASSERT_GE(admin.ExecutaSQL(QStringLiteral("CREATE DATABASE \"%1\"").arg(vazio)), 0) << admin.lastError().toStdString();
    }
    // An empty folder serves as the unreachable host: PostgreSQL's client takes a host that begins
    // with a slash as the folder of a Unix socket. No socket is there, so the attempt fails at
    // once and without the network.
    QTemporaryDir semServidor;
    const auto s = postgresSettings(vazio);
    // One row for each kind of start: the host to use, the title and message expected, and a piece
    // of the reason. For the missing server the piece stops before the port, which ends the
    // socket's file name.
    const struct {
        QString host;
        QString titulo;
        QString mensagem;
        QString motivo;
    } casos[] = {
        {s.host, QStringLiteral("Banco de Dados sem Tabelas!"),
         QStringLiteral("O banco de dados %1 do servidor %2 não tem as tabelas do sistema.").arg(vazio, s.host),
         QStringLiteral("kavetra-demo --root ")},
        {semServidor.path(), QStringLiteral("Erro de Conexão!"),
         QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados!"),
         QStringLiteral("\"") + semServidor.path() + QStringLiteral("/.s.PGSQL.")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo.toStdString());
        // Each case has its own drive, so the settings of the first cannot reach the second.
        DriveRoot raiz;
        const QString ini = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        kvt::paths::setRoot(raiz.path());
        ASSERT_TRUE(kvt::profile::write(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), QStringLiteral("SQLSERVER"), ini));
        ASSERT_TRUE(kvt::profile::write(QStringLiteral("SGBD"), QStringLiteral("UsuarioBancoDados"), s.user, ini));
        ASSERT_TRUE(kvt::profile::write(QStringLiteral("CONEXOES"), QStringLiteral("Conexao 001"),
                                        QStringLiteral("GRUPO|@|%1|@|TRUE|@|%2|@|").arg(caso.host, vazio), ini));
        Operador ui;   // no user to log in: a login screen shown would be recorded
        ResetaVariaveisGlobais();
        // The counter is not set back between the cases, so each compares with its own start.
        const int antes = encerramentos;
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        principal = std::make_unique<ScreenDriver>(janela.get());
        // Operador keeps a message as its title, a colon and its text, so both are checked in one
        // search.
        EXPECT_TRUE(ui.viu(caso.titulo + QStringLiteral(": ") + caso.mensagem)) << ui.todas().toStdString();
        EXPECT_TRUE(ui.viu(caso.motivo)) << ui.todas().toStdString();
        EXPECT_FALSE(ui.viu(QStringLiteral("tela frm_identificacao"))) << ui.todas().toStdString();
        EXPECT_EQ(gNivelAcessoUsuario, 0);
        EXPECT_GT(encerramentos, antes);
        // The driver goes before the window it points at. The main connection is then released, so
        // that the next case has to connect with its own settings.
        principal.reset();
        janela.reset();
        kvt::shell::liberaConexaoPrincipal();
        kvt::shell::reiniciaEncerramento();
        // Set again after the reset, in the same order as in SetUp, so that the next case's
        // request to end is counted too.
        kvt::shell::setEncerramento([this] { ++encerramentos; });
    }
    kvt::db::cConexao c;
    ASSERT_TRUE(c.Conecta(s));
    // The start only tells that the tables are absent; it must not create them on a database that
    // may be another system's.
    EXPECT_TRUE(c.tables().isEmpty()) << "no table made in the empty database";
}

}  // namespace
