// kavetra-demo: creates the demo installation under a drive root (settings file and SQLite
// database, or its database on a PostgreSQL server), or shows the one that is there.
// Usage: kavetra-demo [--root <folder>] [--force] [--kvtnet <KvtNet stand-in>] [--correio <smtp>,<imap>]
//        kavetra-demo [--root <folder>] --servidor <host[:port] | socket folder> --banco <name>
//                     [--usuario <login>] [--estacao]   (the login's password in PGPASSWORD)

#include "demo/demo_data.h"

#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Creates the Kavetra demo installation or reports on the one already there, and prints in
// Portuguese what the user needs to start. main checks the options, sets the drive root and then
// takes one of three routes: a server database, an existing installation that is completed and
// shown, or a new local installation. The routes share the root set through kvt::paths and the
// settings file below it, from which the helpers read the database kind and connection. The exit
// code is 2 for unusable option values, 1 when a step fails and 0 otherwise.
QTextStream& out()
{
    // Built on the first call and shared by every helper, so all the text goes through one buffer
    // and keeps its order. The Qt::endl at the end of each message flushes it.
    static QTextStream s(stdout);
    return s;
}

void mostraUsuario(int codigo, const QString& nome, int nivel, const QString& senha)
{
    // A positive width aligns right and a negative one aligns left: code 7 becomes "  7" and a
    // short name is filled with blanks up to 16 characters. Longer values are not cut, they only
    // push the columns to the right.
    out() << QStringLiteral("  %1  %2  senha: %3  nível %4 - %5")
                 .arg(codigo, 3)
                 .arg(nome, -16)
                 .arg(senha, -6)
                 .arg(nivel)
                 .arg(NomeNivelAcesso(nivel))
          << Qt::endl;
}

// The employees who open the tills, with the till password of the demo.
void mostraFuncionarios()
{
    out() << "Funcionários do caixa (código no caixa, senha do caixa):" << Qt::endl;
    // These rows come from the demo data and not from the database, so this needs no connection,
    // unlike mostraUsuarios.
    for (const auto& f : kvt::demo::funcionariosCaixa())
        out() << QStringLiteral("  empresa %1  código %2  %3  senha: %4  usuário %5")
                     .arg(f.empresa)
                     .arg(f.codigo, 3)
                     .arg(f.nome, -24)
                     .arg(f.senha, -6)
                     .arg(f.usuario)
              << Qt::endl;
}

void mostraPrimeirosPassos()
{
    out() << "Primeiros passos no caixa:" << Qt::endl;
    for (const QString& passo : kvt::demo::primeirosPassos()) out() << "  " << passo << Qt::endl;
}

// The users of the installation's database, with the demo password of those who still have it.
void mostraUsuarios(kvt::db::cConexao& con)
{
    out() << "Usuários:" << Qt::endl;
    // The loop reads the columns by position, so the order of this SELECT matters: 0 is the code,
    // 1 the name, 2 the stored password, 3 the access level. A change here has to be repeated in
    // the rs.at calls.
    const kvt::db::Recordset rs = con.AbreRecordset(
        QStringLiteral(R"(SELECT Codigo, Nome, Senha, [Nivel Acesso] FROM Usuario ORDER BY Codigo)"));
    for (int i = 0; i < rs.count(); ++i) {
        // This text stays for a user who is not in the demo list or whose stored password no
        // longer matches it. The password shown is the one from the demo list; the stored value is
        // only compared through senhaConfere and is not printed.
        QString senha = QStringLiteral("(alterada)");
        for (const auto& u : kvt::demo::usuariosDemo())
            if (u.codigo == rs.at(i, 0).toInt() && kvt::demo::senhaConfere(u.senha, rs.at(i, 2).toString()))
                senha = u.senha;
        mostraUsuario(rs.at(i, 0).toInt(), rs.at(i, 1).toString(), rs.at(i, 3).toInt(), senha);
    }
}

// The server database the settings of a workstation of kind "SQLSERVER" name (as kavetra-demo
// writes them: the marked connection 001 with its port).
kvt::db::ConnectionSettings servidorDasConfiguracoes(const QString& ini)
{
    const QString conexao = kvt::profile::read(QStringLiteral("CONEXOES"), QStringLiteral("Conexao 001"), ini);
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("SQLSERVER");
    s.host = RetiraCampo(conexao, 2);
    // Field 4 carries the database and the port together: "loja,5433" gives the database "loja"
    // and port 5433. Without a comma value(1) is an empty string and the port becomes 0.
    const QStringList banco = RetiraCampo(conexao, 4).split(u',');
    s.database = banco.value(0);
    // A host that begins with a slash is a socket folder, so the port in the settings is not read
    // and s.port keeps its initial value.
    if (!s.host.startsWith(u'/')) s.port = banco.value(1).toInt();
    s.user = kvt::profile::read(QStringLiteral("SGBD"), QStringLiteral("UsuarioBancoDados"), ini);
    s.password = kvt::profile::read(QStringLiteral("SGBD"), QStringLiteral("SenhaBancoDados"), ini);
    return s;
}

// What an existing installation holds: its files and its users.
int mostraExistente()
{
    const QString ini = kvt::demo::arquivoIni();
    out() << "Instalação existente: " << kvt::paths::toLocal(ini) << Qt::endl;
    // This setting chooses how the database is reached below: a server connection, a local file,
    // or no connection at all.
    const QString sgbd = kvt::profile::read(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), ini);
    kvt::db::cConexao con;
    if (sgbd == u"SQLSERVER") {
        const kvt::db::ConnectionSettings s = servidorDasConfiguracoes(ini);
        out() << "Banco de dados: " << s.database << " no servidor " << s.host << Qt::endl;
        // The return value of this function becomes the exit code of the program, so a failed
        // connection ends in 1.
        if (!con.Conecta(s)) {
            out() << "Não foi possível conectar ao banco de dados: " << con.lastError() << Qt::endl;
            return 1;
        }
    } else if (sgbd == u"ACCESS") {
        // The three settings are joined with nothing between them, so any separators must already
        // be in the values: "C:", "\dados\" and "loja.db" would give "C:\dados\loja.db". toLocal
        // then turns the drive path into the real one below the root.
        const QString arquivo = kvt::profile::read(QStringLiteral("LOCAL"), QStringLiteral("Drive"), ini) +
                                kvt::profile::read(QStringLiteral("LOCAL"), QStringLiteral("Diretorio BD"), ini) +
                                kvt::profile::read(QStringLiteral("LOCAL"), QStringLiteral("Nome do Banco de Dados"), ini);
        const QString local = kvt::paths::toLocal(arquivo);
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = local;
        if (!con.Conecta(s)) {
            out() << "Banco de dados não encontrado: " << local << Qt::endl
                  << "Use --force para criar a instalação de demonstração de novo." << Qt::endl;
            return 1;
        }
        out() << "Banco de dados: " << local << Qt::endl;
    } else {
        out() << "Gerenciador de Banco de Dados: " << (sgbd.isEmpty() ? QStringLiteral("(não informado)") : sgbd)
              << Qt::endl;
        // With any other database kind no connection is open, so the lists that follow are
        // skipped; this is still not reported as an error.
        return 0;
    }
    // Reached only with con connected, by either of the two branches above.
    mostraUsuarios(con);
    mostraFuncionarios();
    mostraPrimeirosPassos();
    return 0;
}

// Where everything is: the folders with their local path, the fiscal printer, the printouts.
void mostraPastas()
{
    out() << "Pastas:" << Qt::endl;
    // Each folder is shown twice, as the program writes it and as it is found on this machine,
    // with its contents on the line below.
    for (const auto& p : kvt::demo::pastasInstalacao())
        out() << QStringLiteral("  %1 %2").arg(p.caminho, -40).arg(kvt::paths::toLocal(p.caminho)) << Qt::endl
              << "      " << p.conteudo << Qt::endl;
    out() << "Impressora fiscal simulada: " << kvt::demo::marcaImpressoraFiscal() << Qt::endl
          << "  estado: " << kvt::paths::toLocal(kvt::demo::arquivoEstadoImpressoraFiscal()) << Qt::endl
          << "  bobina: " << kvt::paths::toLocal(kvt::demo::arquivoBobinaImpressoraFiscal()) << Qt::endl
          << "Relatórios: impressora PDF (o arquivo é pedido a cada impressão) e as filas do CUPS." << Qt::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavetra-demo"));

    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Cria a instalação de demonstração do Kavetra."));
    cl.addHelpOption();
    const QCommandLineOption raiz(QStringLiteral("root"), QStringLiteral("Pasta raiz das unidades (C:, A: ...)."),
                                  QStringLiteral("pasta"), kvt::paths::defaultRoot());
    const QCommandLineOption forca(QStringLiteral("force"),
                                   QStringLiteral("Cria de novo o banco de dados e as chaves de configuração."));
    const QCommandLineOption kvtnet(QStringLiteral("kvtnet"),
                                    QStringLiteral("Programa que faz o papel do KvtNet (emite as NFC-e) nesta instalação."),
                                    QStringLiteral("programa"));
    const QCommandLineOption correio(QStringLiteral("correio"),
                                     QStringLiteral("Portas SMTP e IMAP do servidor de e-mail desta instalação."),
                                     QStringLiteral("smtp,imap"));
    const QCommandLineOption servidor(QStringLiteral("servidor"),
                                      QStringLiteral("Servidor PostgreSQL do banco de dados: nome[:porta], ou a pasta do seu socket."),
                                      QStringLiteral("servidor"));
    const QCommandLineOption banco(QStringLiteral("banco"), QStringLiteral("Nome do banco de dados no servidor."),
                                   QStringLiteral("nome"));
    const QCommandLineOption usuario(QStringLiteral("usuario"),
                                     QStringLiteral("Usuário do banco de dados (a senha vem de PGPASSWORD)."),
                                     QStringLiteral("usuario"), QStringLiteral("postgres"));
    const QCommandLineOption estacao(QStringLiteral("estacao"),
                                     QStringLiteral("Só a configuração de mais uma estação do banco de dados do servidor."));
    cl.addOption(raiz);
    cl.addOption(forca);
    cl.addOption(servidor);
    cl.addOption(banco);
    cl.addOption(usuario);
    cl.addOption(estacao);
    cl.addOption(kvtnet);
    cl.addOption(correio);
    // Parses the arguments and ends the program by itself for --help or an unknown option, so the
    // code below sees only known options. Options must be added before this call.
    cl.process(app);
    // Both stay 0 when --correio is not given; gravaCorreio tests the option and then does not use
    // them.
    int portaSmtp = 0, portaImap = 0;
    if (cl.isSet(correio)) {
        const QStringList p = cl.value(correio).split(u',');
        bool ok1 = false, ok2 = false;
        if (p.size() == 2) {
            portaSmtp = p[0].toInt(&ok1);
            portaImap = p[1].toInt(&ok2);
        }
        // ok1 and ok2 become true only when there are exactly two parts and both are numbers.
        // "2525,1143" passes, while "2525", "2525,abc" and "2525,70000" are refused.
        if (!ok1 || !ok2 || portaSmtp <= 0 || portaSmtp > 65535 || portaImap <= 0 || portaImap > 65535) {
            QTextStream(stderr) << "Portas do e-mail inválidas: " << cl.value(correio) << Qt::endl;
            return 2;
        }
    }

    // Any one of these three options selects the server route, which then requires both --servidor
    // and --banco; --estacao alone is refused. --usuario does not select it, since it has a
    // default value.
    const bool noServidor = cl.isSet(servidor) || cl.isSet(banco) || cl.isSet(estacao);
    kvt::demo::ServidorBanco sb;
    if (noServidor) {
        if (!cl.isSet(servidor) || !cl.isSet(banco)) {
            QTextStream(stderr) << "Informe o servidor (--servidor) e o banco de dados (--banco)." << Qt::endl;
            return 2;
        }
        if (cl.isSet(forca)) {
            QTextStream(stderr) << "--force não se aplica a um banco de dados no servidor: nada é apagado nele." << Qt::endl;
            return 2;
        }
        sb.host = cl.value(servidor);
        // A socket folder is kept whole, even with a colon in its name. Without a colon sb.porta
        // keeps the initial value of ServidorBanco.
        if (!sb.host.startsWith(u'/') && sb.host.contains(u':')) {
            bool ok = false;
            // The port has to be taken before the next line shortens the host: "servidor:5433"
            // gives port 5433 and then the host "servidor". ":5433" leaves an empty host and is
            // refused below.
            sb.porta = sb.host.section(u':', -1).toInt(&ok);
            sb.host = sb.host.section(u':', 0, -2);
            if (!ok || sb.porta <= 0 || sb.porta > 65535 || sb.host.isEmpty()) {
                QTextStream(stderr) << "Servidor inválido: " << cl.value(servidor) << Qt::endl;
                return 2;
            }
        }
        sb.banco = cl.value(banco);
        sb.usuario = cl.value(usuario);
        // Empty when the variable is not set; that is not treated as an error here.
        sb.senha = qEnvironmentVariable("PGPASSWORD");
    }

    // Made absolute so that the paths printed and stored do not depend on the current folder.
    // mkpath also succeeds when the folder already exists.
    const QString root = QDir(cl.value(raiz)).absolutePath();
    if (!QDir().mkpath(root)) {
        QTextStream(stderr) << "Não foi possível criar a pasta " << root << Qt::endl;
        return 1;
    }
    // Must come before the installation steps and the printouts: toLocal and arquivoIni receive no
    // root as an argument.
    kvt::paths::setRoot(root);

    // Returns true when the option was not given, so it can stand in the chains of conditions
    // below without stopping them. The lambda and gravaKvtNet hold references to locals of main
    // and serve only inside it.
    auto gravaCorreio = [&](QString* erro) {
        return !cl.isSet(correio) || kvt::demo::gravaPortasCorreio(root, portaSmtp, portaImap, erro);
    };
    // The program starts KvtNet at its start; here it is the stand-in of this build.
    auto gravaKvtNet = [&](QString* erro) {
        // A relative program name is resolved against the folder where this tool was started, so
        // the stored path does not depend on where it is read later.
        return !cl.isSet(kvtnet) || kvt::demo::gravaKvtNet(root, QFileInfo(cl.value(kvtnet)).absoluteFilePath(), erro);
    };
    if (noServidor) {
        QString erro;
        bool existente = false;
        // The chain stops at the first step that fails, so the KvtNet and mail settings are
        // written only after the installation succeeded, and erro carries the message of the
        // failed step.
        if (!kvt::demo::instalaNoServidor(root, sb, cl.isSet(estacao), &existente, &erro) || !gravaKvtNet(&erro) ||
            !gravaCorreio(&erro)) {
            QTextStream(stderr) << erro << Qt::endl;
            return 1;
        }
        const QString oque = kvt::demo::descricaoServidor(sb);
        if (cl.isSet(estacao))
            out() << "Estação de trabalho criada em " << root << " para o " << oque << '.' << Qt::endl;
        else if (existente)
            out() << "O " << oque << " já tem uma instalação: nada foi incluído nele." << Qt::endl
                  << "Estação de trabalho criada em " << root << '.' << Qt::endl;
        else
            out() << "Instalação de demonstração criada no " << oque << '.' << Qt::endl
                  << "Estação de trabalho criada em " << root << '.' << Qt::endl;
        out() << "Arquivo de configuração: " << kvt::paths::toLocal(kvt::demo::arquivoIni()) << Qt::endl;
        kvt::db::cConexao con;
        // The connection is read back from the settings file instead of being built from sb, so
        // the user list comes through the same settings a later run will read.
        kvt::db::ConnectionSettings cs = servidorDasConfiguracoes(kvt::demo::arquivoIni());
        // If this connection fails the user list is left out and the rest is still printed.
        if (con.Conecta(cs)) mostraUsuarios(con);
        mostraFuncionarios();
        mostraPrimeirosPassos();
        mostraPastas();
        return 0;
    }
    // With --force an existing installation skips this block and goes on to instala, as a new one
    // does.
    if (kvt::demo::existeInstalacao(root) && !cl.isSet(forca)) {
        // An installation made before a folder joined the list gets it now.
        QString erro;
        if (!kvt::demo::criaPastas(root, &erro) || !kvt::demo::gravaRoteiroAutomacao(root, &erro) ||
            !kvt::demo::gravaRoteiroLeitoraCheque(root, &erro) || !gravaKvtNet(&erro) ||
            !kvt::demo::gravaFormularioExemplo(root, &erro) || !kvt::demo::gravaModelosEmail(root, &erro) ||
            !kvt::demo::gravaModelosDocumentos(root, &erro) || !gravaCorreio(&erro)) {
            QTextStream(stderr) << erro << Qt::endl;
            return 1;
        }
        // The result is kept so that the folders are printed even when the database could not be
        // opened; the exit code still tells of it.
        const int r = mostraExistente();
        mostraPastas();
        return r;
    }

    QString erro;
    if (!kvt::demo::instala(root, &erro) || !gravaKvtNet(&erro) || !gravaCorreio(&erro)) {
        QTextStream(stderr) << erro << Qt::endl;
        return 1;
    }
    out() << "Instalação de demonstração criada em " << root << Qt::endl
          << "Arquivo de configuração: " << kvt::paths::toLocal(kvt::demo::arquivoIni()) << Qt::endl
          << "Banco de dados: " << kvt::paths::toLocal(kvt::demo::arquivoBanco()) << Qt::endl
          << "Usuários:" << Qt::endl;
    // The database has just been created, so the users are listed from the demo data with their
    // passwords, without opening a connection as mostraUsuarios needs.
    for (const auto& u : kvt::demo::usuariosDemo()) mostraUsuario(u.codigo, u.nome, u.nivel, u.senha);
    mostraFuncionarios();
    mostraPrimeirosPassos();
    mostraPastas();
    return 0;
}
