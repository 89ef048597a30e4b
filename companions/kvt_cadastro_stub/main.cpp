// Stand-in of a companion program (master-data program, KvtNet or the cheque program) for the
// tests and the demo. It waits for the request file the main program writes, consumes it, and
// answers as the real program does: a request naming a program may ask the main program to open
// one of its screens through VB.NET_VB6.INI, then waits for the acknowledgement and the end
// signal; "Finaliza KVT" ends it.
//
//   <stub> --request <file> --app-folder <folder> [--ask <program> <dados>] [--ask-back <program>]
//          [--once] [--timeout <s>]
//   (--ask-back: a request naming that program asks the main program back for the same screen,
//   as KvtNet does with the product entry)
//   (--timeout 0: no time limit)
//
// Every request read is appended to <file>.log (one line "Programa=<name>"), which tests read.
// Built as the KvtNet stand-in it also issues the NFC-e requests "ProcessaNFCe" names
// (processa_nfce.h, with its database options).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <cstdio>
#ifdef KVT_KVTNET
#include "processa_nfce.h"
#endif

namespace {

QString latin(const QByteArray& b) { return QString::fromLatin1(b); }   // the request's names are ASCII

QString valor(const QByteArray& conteudo, const QByteArray& chave)
{
    for (QByteArray linha : conteudo.split('\n')) {
        linha = linha.trimmed();
        if (linha.startsWith(chave + '=')) return latin(linha.mid(chave.size() + 1));
    }
    return QString();
}

bool gravaTrocando(const QString& destino, const QByteArray& bytes)
{
    const QString tmp = destino.left(destino.size() - 3) + QStringLiteral("TMP");
    QFile::remove(tmp);
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(bytes);
    f.close();
    QFile::remove(destino);
    return QFile::rename(tmp, destino);
}

bool espera(const QString& arquivo, QDeadlineTimer prazo)
{
    while (!QFileInfo::exists(arquivo)) {
        if (prazo.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QString requisicao, pasta, pedePrograma, pedeDados, devolvePrograma;
    bool umaVez = false;
    int prazo = 60;
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--request") && i + 1 < a.size()) requisicao = a[++i];
        else if (a[i] == QLatin1String("--app-folder") && i + 1 < a.size()) pasta = a[++i];
        else if (a[i] == QLatin1String("--ask") && i + 2 < a.size()) { pedePrograma = a[++i]; pedeDados = a[++i]; }
        else if (a[i] == QLatin1String("--ask-back") && i + 1 < a.size()) devolvePrograma = a[++i];
        else if (a[i] == QLatin1String("--once")) umaVez = true;
        else if (a[i] == QLatin1String("--timeout") && i + 1 < a.size()) prazo = a[++i].toInt();
    }
    if (requisicao.isEmpty()) {
        std::fprintf(stderr, "uso: --request <arquivo> --app-folder <pasta> [--ask <programa> <dados>] [--once]\n");
        return 2;
    }
    if (!pasta.endsWith(u'/')) pasta += u'/';
#ifdef KVT_KVTNET
    ProcessadorNFCe nfce(a);
#endif
    // --timeout 0: waits for requests until it is stopped (beside the demo).
    const QDeadlineTimer fim = prazo > 0 ? QDeadlineTimer(prazo * 1000) : QDeadlineTimer(QDeadlineTimer::Forever);
    for (;;) {
        if (!espera(requisicao, fim)) return 1;
        QFile f(requisicao);
        if (!f.open(QIODevice::ReadOnly)) return 1;
        const QByteArray conteudo = f.readAll();
        f.close();
        QFile::remove(requisicao);
        QFile log(requisicao + QStringLiteral(".log"));
        if (log.open(QIODevice::Append)) {
            if (valor(conteudo, "Tipo de Operacao") == QLatin1String("Finaliza KVT")) log.write("Finaliza KVT\n");
            else log.write("Programa=" + valor(conteudo, "Programa").toLatin1() + "\n");
        }
        log.close();
        if (valor(conteudo, "Tipo de Operacao") == QLatin1String("Finaliza KVT")) return 0;
#ifdef KVT_KVTNET
        if (valor(conteudo, "Programa") == QLatin1String("ProcessaNFCe"))
            nfce.processa(valor(conteudo, "String de Chamada"));
#endif
        const bool devolve = !devolvePrograma.isEmpty() && valor(conteudo, "Programa") == devolvePrograma;
        if (!pedePrograma.isEmpty() || devolve) {
            const QByteArray pedido = "[CAIXA]\r\nNome do Programa=" + (devolve ? devolvePrograma : pedePrograma).toLatin1() +
                                      "\r\ndados=" + (devolve ? QByteArray() : pedeDados.toLatin1()) + "\r\n";
            if (!gravaTrocando(pasta + QStringLiteral("VB.NET_VB6.INI"), pedido)) return 1;
            if (!espera(pasta + QStringLiteral("Retorno_VB6.INI"), fim)) return 1;
            QFile::remove(pasta + QStringLiteral("Retorno_VB6.INI"));
            if (!espera(pasta + QStringLiteral("Retorno_VB6_Fim.INI"), fim)) return 1;
            QFile::remove(pasta + QStringLiteral("Retorno_VB6_Fim.INI"));
        }
        if (umaVez) return 0;
    }
}
