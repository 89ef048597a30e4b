// Stand-in of the pump-automation program of an installation: plays a script of fuellings against
// the installation's database (each written when its time comes, the nozzle shown running in the
// seconds before), keeps the nozzle states, answers the requests of SolicitacaoFuncaoAutomacao
// and, when a folder is given, the IONICS request file.
//   automacao_stub <drive root> [--empresa N] [--bicos N] [--roteiro <file>] [--ionics <folder>]
//                  [--banco <database file>] [--serial N] [--ritmo N] [--once]
// --serial N: the controller's serial face too, on a pseudo-terminal linked as <root>/dev/COMN
// (the program's COMN), answering the totalizer requests with the nozzles' totalizers; its
// exchanges go to <root>/dev/COMN.log.
// A script line is "dd/MM/yyyy hh:mm:ss;bico;litros;preco;produto;funcionario"; a time written
// "+mm:ss" is counted from the start of the stand-in, and with --ritmo N played N times as fast
// (in the same order: a test need not wait the script's minutes). The database is the Access
// (SQLite) file the installation's settings name (C:\Varneto.Net\Kvt.INI) unless --banco gives one.

#include "devices/automacao_serial.h"
#include "devices/automacao_sim.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>

namespace {

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

QString bancoDaInstalacao()
{
    const QString ini = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    auto local = [&](const char* chave) { return kvt::profile::read(QStringLiteral("LOCAL"), QString::fromLatin1(chave), ini); };
    if (kvt::profile::read(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), ini) != u"ACCESS") return {};
    return kvt::paths::toLocal(local("Drive") + local("Diretorio BD") + local("Nome do Banco de Dados"));
}

// Relative times ("+mm:ss") become moments counted from `inicio`, `ritmo` times as fast.
QString roteiroAbsoluto(const QString& arquivo, const QDateTime& inicio, int ritmo, QString* erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *erro = QStringLiteral("arquivo ausente: ") + arquivo;
        return {};
    }
    QString saida;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString linha = in.readLine().trimmed();
        if (linha.startsWith(u'+')) {
            const int fim = int(linha.indexOf(u';'));
            const QStringList ms = linha.mid(1, fim - 1).split(u':');
            const qint64 segundos = ms.size() == 2 ? ms[0].toLongLong() * 60 + ms[1].toLongLong() : ms.value(0).toLongLong();
            linha = inicio.addMSecs(segundos * 1000 / ritmo).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + linha.mid(fim);
        }
        saida += linha + u'\n';
    }
    return saida;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Simula o programa de automação de bombas."));
    cl.addHelpOption();
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Empresa."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption bicos(QStringLiteral("bicos"), QStringLiteral("Bicos."), QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption roteiro(QStringLiteral("roteiro"), QStringLiteral("Roteiro de abastecimentos."), QStringLiteral("arquivo"));
    const QCommandLineOption ionics(QStringLiteral("ionics"), QStringLiteral("Pasta da automação IONICS."), QStringLiteral("pasta"));
    const QCommandLineOption banco(QStringLiteral("banco"), QStringLiteral("Arquivo do banco de dados."), QStringLiteral("arquivo"));
    const QCommandLineOption once(QStringLiteral("once"), QStringLiteral("Uma rodada e termina."));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("Porta serial do concentrador (COMn)."),
                                    QStringLiteral("n"));
    const QCommandLineOption ritmo(QStringLiteral("ritmo"), QStringLiteral("Roteiro tocado N vezes mais depressa."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    cl.addOptions({empresa, bicos, roteiro, ionics, banco, once, serial, ritmo});
    cl.addPositionalArgument(QStringLiteral("raiz"), QStringLiteral("Pasta raiz das unidades."));
    cl.process(app);
    if (cl.positionalArguments().isEmpty()) {
        err() << cl.helpText();
        return 2;
    }
    kvt::paths::setRoot(cl.positionalArguments().first());

    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = cl.isSet(banco) ? cl.value(banco) : bancoDaInstalacao();
    kvt::db::cConexao con;
    if (s.file.isEmpty() || !con.Conecta(s)) {
        err() << "automacao_stub: banco de dados não encontrado: " << s.file << Qt::endl;
        return 1;
    }
    kvt::devices::AutomacaoSimulada sim(con, cl.value(empresa).toInt());
    // Each nozzle's totalizer goes on from its last reading of the pump movement, so the next till
    // closing counts only what is sold from now on.
    if (!sim.configuraBicosDoMovimento(cl.value(bicos).toInt(), kvt::Currency(100000))) {
        err() << "automacao_stub: não foi possível gravar a situação dos bicos: " << con.lastError() << Qt::endl;
        return 1;
    }
    if (cl.isSet(roteiro)) {
        QString erro;
        // A Windows path ("C:\\...") is one of the drive root.
        const QString arquivo = cl.value(roteiro).contains(u'\\') ? kvt::paths::toLocal(cl.value(roteiro)) : cl.value(roteiro);
        const QString texto = roteiroAbsoluto(arquivo, kvt::clock::now(), qMax(1, cl.value(ritmo).toInt()), &erro);
        QTemporaryFile tmp;
        if (erro.isEmpty() && tmp.open()) {
            tmp.write(texto.toUtf8());
            tmp.flush();
            if (!sim.carregaRoteiro(tmp.fileName(), &erro)) erro = QStringLiteral("roteiro: ") + erro;
        }
        if (!erro.isEmpty()) {
            err() << "automacao_stub: " << erro << Qt::endl;
            return 1;
        }
    }
    const QString pasta = cl.value(ionics);
    auto rodada = [&] {
        const QDateTime agora = kvt::clock::now();
        sim.mostraAbastecendo(agora, 20);
        sim.liberaRoteiro(agora);
        sim.atendeSolicitacoes();
        if (!pasta.isEmpty()) sim.atendeIonics(pasta);
    };
    if (cl.isSet(once)) {
        rodada();
        return 0;
    }
    kvt::devices::ControladorSerialSimulado controlador;
    if (cl.isSet(serial)) {
        QString erro;
        const int porta = cl.value(serial).toInt();
        if (porta <= 0 || !controlador.abre(porta, &erro)) {
            err() << "automacao_stub: porta serial COM" << cl.value(serial) << ": " << erro << Qt::endl;
            return 1;
        }
        controlador.setFonte([&sim](int bico) { return sim.encerrante(bico); });
        controlador.setArquivoTranscricao(kvt::paths::root() + QStringLiteral("/dev/COM%1.log").arg(porta));
    }
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, rodada);
    timer.start(500);
    return app.exec();
}
