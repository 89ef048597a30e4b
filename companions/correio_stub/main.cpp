// The mail server's stand-in, for the tests and the demo: listens on 127.0.0.1 only, takes
// messages over SMTP and writes each, as received, to "<folder>/<nnnnnn>.eml" (through a temporary
// name, so a reader never sees half of one); serves the folder over a subset of IMAP (CAPABILITY,
// LOGIN, AUTHENTICATE PLAIN, SELECT/EXAMINE, SEARCH, FETCH of FLAGS and ENVELOPE, STORE, NOOP,
// LOGOUT) as the mailbox INBOX, every message unread until it is fetched whole or marked \Seen.
//
//   correio_stub --pasta <folder> [--smtp <port>] [--imap <port>] [--portas <file>]
//
// Port 0 (the default) takes a free one; the ports taken are written to the --portas file as
// "smtp=<port>" and "imap=<port>" lines once both listen. Logins are accepted whatever their
// password, which is never written anywhere; the user's name goes into the message file's first
// line ("X-Correio-Usuario:").

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

QString gPasta;

QStringList mensagens()
{
    return QDir(gPasta).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

QByteArray cabecalho(const QByteArray& texto, const QByteArray& nome)
{
    const QList<QByteArray> linhas = texto.split('\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QByteArray l = linhas[i].trimmed();
        if (l.isEmpty()) break;
        if (!l.toLower().startsWith(nome.toLower() + ':')) continue;
        QByteArray v = l.mid(nome.size() + 1);
        for (qsizetype j = i + 1; j < linhas.size() && (linhas[j].startsWith(' ') || linhas[j].startsWith('\t')); ++j)
            v += ' ' + linhas[j].trimmed();
        return v.trimmed();
    }
    return {};
}

QByteArray aspas(const QByteArray& v)
{
    if (v.isNull()) return "NIL";
    QByteArray q = v;
    q.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + q + '"';
}

// "Name <user@host>" or "<user@host>" as an ENVELOPE address list.
QByteArray endereco(const QByteArray& de)
{
    QByteArray nome, caixa = de.trimmed();
    const qsizetype lt = caixa.indexOf('<');
    if (lt >= 0) {
        nome = caixa.left(lt).trimmed();
        if (nome.startsWith('"') && nome.endsWith('"') && nome.size() >= 2) nome = nome.mid(1, nome.size() - 2);
        caixa = caixa.mid(lt + 1);
        caixa.truncate(caixa.indexOf('>') < 0 ? caixa.size() : caixa.indexOf('>'));
    }
    const qsizetype at = caixa.indexOf('@');
    const QByteArray usuario = at < 0 ? caixa : caixa.left(at);
    const QByteArray host = at < 0 ? QByteArray() : caixa.mid(at + 1);
    return "((" + (nome.isEmpty() ? QByteArray("NIL") : aspas(nome)) + " NIL " + aspas(usuario) + ' ' + aspas(host) + "))";
}

// Each whole line that arrived, without its end.
template <class F>
void linhasRecebidas(QTcpSocket* s, F&& linha)
{
    while (s->canReadLine()) {
        QByteArray l = s->readLine();
        if (l.endsWith("\r\n")) l.chop(2);
        else if (l.endsWith('\n')) l.chop(1);
        linha(l);
    }
}

class Smtp : public QObject {
public:
    explicit Smtp(QTcpSocket* s) : s_(s)
    {
        s_->setParent(this);
        connect(s_, &QTcpSocket::readyRead, this, [this] { le(); });
        connect(s_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        responde("220 correio_stub ESMTP");
    }

private:
    void responde(const QByteArray& l) { s_->write(l + "\r\n"); }
    void le() { linhasRecebidas(s_, [this](const QByteArray& l) { linha(l); }); }
    void linha(const QByteArray& l)
    {
        if (dados_) {
            if (l == ".") {
                dados_ = false;
                grava();
                responde("250 2.0.0 Ok: queued");
            } else {
                corpo_ += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
            }
            return;
        }
        if (auth_ == 1) {  // AUTH PLAIN's answer
            usuario_ = QByteArray::fromBase64(l).split('\0').value(1);
            auth_ = 0;
            responde("235 2.7.0 Authentication successful");
            return;
        }
        if (auth_ == 2) {  // AUTH LOGIN's user name
            usuario_ = QByteArray::fromBase64(l);
            auth_ = 3;
            responde("334 UGFzc3dvcmQ6");
            return;
        }
        if (auth_ == 3) {  // its password: not kept
            auth_ = 0;
            responde("235 2.7.0 Authentication successful");
            return;
        }
        const QByteArray cmd = l.left(4).toUpper();
        if (cmd == "EHLO") {
            s_->write("250-correio_stub\r\n250-AUTH PLAIN LOGIN\r\n250-8BITMIME\r\n250 SIZE 52428800\r\n");
        } else if (cmd == "HELO" || cmd == "NOOP") {
            responde("250 correio_stub");
        } else if (cmd == "AUTH") {
            const QList<QByteArray> p = l.split(' ');
            const QByteArray mecanismo = p.value(1).toUpper();
            if (mecanismo == "PLAIN" && p.size() > 2) {
                usuario_ = QByteArray::fromBase64(p[2]).split('\0').value(1);
                responde("235 2.7.0 Authentication successful");
            } else if (mecanismo == "PLAIN") {
                auth_ = 1;
                responde("334 ");
            } else if (mecanismo == "LOGIN") {
                auth_ = 2;
                responde("334 VXNlcm5hbWU6");
            } else {
                responde("504 5.5.4 Unrecognized authentication type");
            }
        } else if (cmd == "MAIL") {
            de_ = l.mid(l.indexOf(':') + 1).trimmed();
            para_.clear();
            responde("250 2.1.0 Ok");
        } else if (cmd == "RCPT") {
            para_ << l.mid(l.indexOf(':') + 1).trimmed();
            responde("250 2.1.5 Ok");
        } else if (cmd == "DATA") {
            if (para_.isEmpty()) return responde("503 5.5.1 Error: need RCPT command");
            dados_ = true;
            corpo_.clear();
            responde("354 End data with <CR><LF>.<CR><LF>");
        } else if (cmd == "RSET") {
            de_.clear();
            para_.clear();
            responde("250 2.0.0 Ok");
        } else if (cmd == "QUIT") {
            responde("221 2.0.0 Bye");
            s_->disconnectFromHost();
        } else {
            responde("502 5.5.2 Error: command not recognized");
        }
    }
    void grava()
    {
        const QStringList existentes = mensagens();
        const int numero = existentes.isEmpty() ? 1 : existentes.last().left(6).toInt() + 1;
        QSaveFile f(gPasta + QStringLiteral("/%1.eml").arg(numero, 6, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write("X-Correio-Usuario: " + usuario_ + "\r\nX-Correio-De: " + de_ + "\r\nX-Correio-Para: " + para_.join(", ") +
                "\r\n" + corpo_);
        f.commit();
    }

    QTcpSocket* s_;
    bool dados_ = false;
    int auth_ = 0;
    QByteArray usuario_, de_, corpo_;
    QList<QByteArray> para_;
};

class Imap : public QObject {
public:
    explicit Imap(QTcpSocket* s) : s_(s)
    {
        s_->setParent(this);
        connect(s_, &QTcpSocket::readyRead, this, [this] { le(); });
        connect(s_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        s_->write("* OK correio_stub IMAP4rev1 ready\r\n");
    }
    static QSet<QString>& lidas()
    {
        static QSet<QString> l;
        return l;
    }

private:
    void le() { linhasRecebidas(s_, [this](const QByteArray& l) { linha(l); }); }
    void ok(const QByteArray& tag, const QByteArray& texto) { s_->write(tag + " OK " + texto + "\r\n"); }
    // The sequence set "1", "2:4", "1:*" over n messages.
    static QList<int> sequencia(const QByteArray& set, int n)
    {
        QList<int> out;
        for (const QByteArray& parte : set.split(',')) {
            const QList<QByteArray> ab = parte.split(':');
            const int a = ab[0] == "*" ? n : ab[0].toInt();
            const int b = ab.size() < 2 ? a : ab[1] == "*" ? n : ab[1].toInt();
            for (int i = qMin(a, b); i <= qMax(a, b) && i <= n; ++i)
                if (i >= 1) out << i;
        }
        return out;
    }
    void linha(const QByteArray& l)
    {
        if (!autenticando_.isEmpty()) {
            const QByteArray tag = autenticando_;
            autenticando_.clear();
            return ok(tag, "AUTHENTICATE completed");
        }
        QList<QByteArray> p = l.split(' ');
        const QByteArray tag = p.value(0);
        QByteArray cmd = p.value(1).toUpper();
        bool uid = false;
        if (cmd == "UID") {
            uid = true;
            p.removeAt(1);
            cmd = p.value(1).toUpper();
        }
        const QStringList caixa = mensagens();
        if (cmd == "CAPABILITY") {
            s_->write("* CAPABILITY IMAP4rev1 AUTH=PLAIN\r\n");
            ok(tag, "CAPABILITY completed");
        } else if (cmd == "LOGIN") {
            ok(tag, "LOGIN completed");
        } else if (cmd == "AUTHENTICATE") {
            if (p.size() > 3) return ok(tag, "AUTHENTICATE completed");
            autenticando_ = tag;
            s_->write("+ \r\n");
        } else if (cmd == "SELECT" || cmd == "EXAMINE") {
            s_->write("* FLAGS (\\Seen)\r\n* " + QByteArray::number(caixa.size()) + " EXISTS\r\n* 0 RECENT\r\n"
                      "* OK [UIDVALIDITY 1] UIDs valid\r\n");
            ok(tag, cmd == "SELECT" ? "[READ-WRITE] SELECT completed" : "[READ-ONLY] EXAMINE completed");
        } else if (cmd == "SEARCH") {
            const bool naoLidas = l.toUpper().contains("UNSEEN");
            QByteArray r = "* SEARCH";
            for (int i = 0; i < caixa.size(); ++i)
                if (!naoLidas || !lidas().contains(caixa[i])) r += ' ' + QByteArray::number(uid ? caixa[i].left(6).toInt() : i + 1);
            s_->write(r + "\r\n");
            ok(tag, "SEARCH completed");
        } else if (cmd == "FETCH") {
            const QByteArray pedido = l.mid(l.indexOf(p.value(2)) + p.value(2).size()).toUpper();
            for (int i : sequencia(p.value(2), int(caixa.size()))) {
                QFile f(gPasta + u'/' + caixa[i - 1]);
                if (!f.open(QIODevice::ReadOnly)) continue;
                const QByteArray texto = f.readAll();
                QByteArray r = "* " + QByteArray::number(i) + " FETCH (";
                if (pedido.contains("ENVELOPE")) {
                    QByteArray assunto = cabecalho(texto, "Subject");
                    r += "ENVELOPE (" + aspas(cabecalho(texto, "Date")) + ' ' + aspas(assunto) + ' ' +
                         endereco(cabecalho(texto, "From")) + " NIL NIL " + endereco(cabecalho(texto, "To")) +
                         " NIL NIL NIL NIL) ";
                }
                r += "FLAGS (" + QByteArray(lidas().contains(caixa[i - 1]) ? "\\Seen" : "") + "))";
                s_->write(r + "\r\n");
            }
            ok(tag, "FETCH completed");
        } else if (cmd == "STORE") {
            if (l.toUpper().contains("\\SEEN"))
                for (int i : sequencia(p.value(2), int(caixa.size()))) lidas().insert(caixa[i - 1]);
            ok(tag, "STORE completed");
        } else if (cmd == "NOOP" || cmd == "CHECK" || cmd == "CLOSE") {
            ok(tag, cmd + " completed");
        } else if (cmd == "LOGOUT") {
            s_->write("* BYE correio_stub logging out\r\n");
            ok(tag, "LOGOUT completed");
            s_->disconnectFromHost();
        } else {
            s_->write(tag + " BAD command not recognized\r\n");
        }
    }

    QTcpSocket* s_;
    QByteArray autenticando_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    auto valor = [&](const char* nome, const QString& padrao) {
        const qsizetype i = a.indexOf(QString::fromLatin1(nome));
        return i >= 0 && i + 1 < a.size() ? a[i + 1] : padrao;
    };
    gPasta = valor("--pasta", QString());
    if (gPasta.isEmpty() || !QDir().mkpath(gPasta)) {
        std::fprintf(stderr, "correio_stub: --pasta <folder> is required\n");
        return 2;
    }
    QTcpServer smtp, imap;
    if (!smtp.listen(QHostAddress::LocalHost, quint16(valor("--smtp", QStringLiteral("0")).toUShort())) ||
        !imap.listen(QHostAddress::LocalHost, quint16(valor("--imap", QStringLiteral("0")).toUShort()))) {
        std::fprintf(stderr, "correio_stub: cannot listen: %s%s\n", qPrintable(smtp.errorString()), qPrintable(imap.errorString()));
        return 1;
    }
    QObject::connect(&smtp, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = smtp.nextPendingConnection()) new Smtp(s);
    });
    QObject::connect(&imap, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = imap.nextPendingConnection()) new Imap(s);
    });
    const QString portas = valor("--portas", QString());
    if (!portas.isEmpty()) {
        QSaveFile f(portas);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("smtp=" + QByteArray::number(smtp.serverPort()) + "\nimap=" + QByteArray::number(imap.serverPort()) + "\n");
            f.commit();
        }
    }
    std::printf("correio_stub: smtp %d imap %d, folder %s\n", smtp.serverPort(), imap.serverPort(), qPrintable(gPasta));
    std::fflush(stdout);
    return app.exec();
}
