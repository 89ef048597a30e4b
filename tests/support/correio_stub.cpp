/*
 * Runs a mail server program as a child process over a folder, learns its two ports from the line
 * it prints, and reads back the .eml files it leaves there. If the start fails or the line doesn't
 * match, both ports stay 0, so ask pronto() before smtp() or imap().
 */
#include "correio_stub.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kvt::test {

CorreioStub::CorreioStub(const QString& programa, const QString& pasta) : pasta_(pasta)
{
    QDir().mkpath(pasta);
    processo_.setProcessChannelMode(QProcess::SeparateChannels);
    processo_.start(programa, {QStringLiteral("--pasta"), pasta});
    if (!processo_.waitForStarted(10000)) return;
    // Its one line once both ports listen.
    QByteArray saida;
    while (!saida.contains('\n') && processo_.waitForReadyRead(10000)) saida += processo_.readAllStandardOutput();
    // "smtp 4025 imap 4143" gives 4025 and 4143.
    const auto m = QRegularExpression(QStringLiteral(R"(smtp (\d+) imap (\d+))")).match(QString::fromLatin1(saida));
    if (m.hasMatch()) {
        smtp_ = m.captured(1).toInt();
        imap_ = m.captured(2).toInt();
    }
}

CorreioStub::~CorreioStub() { para(); }

void CorreioStub::para()
{
    if (processo_.state() == QProcess::NotRunning) return;
    processo_.kill();
    processo_.waitForFinished(10000);
}

QList<QByteArray> CorreioStub::mensagens() const
{
    QList<QByteArray> out;
    // Sorted by file name, so the names have to sort in order of arrival.
    for (const QString& n : QDir(pasta_).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile f(pasta_ + u'/' + n);
        if (f.open(QIODevice::ReadOnly)) out << f.readAll();
    }
    return out;
}

QByteArray parteDaMensagem(const QByteArray& mensagem, bool anexo)
{
    const qsizetype b = mensagem.indexOf("boundary=\"");
    if (b < 0) return {};
    // The text boundary=" is 10 characters long, so boundary="abc" gives the delimiter --abc.
    const QByteArray fronteira = "--" + mensagem.mid(b + 10, mensagem.indexOf('"', b + 10) - b - 10);
    const QList<QByteArray> partes = [&] {
        QList<QByteArray> p;
        qsizetype i = mensagem.indexOf(fronteira);
        while (i >= 0) {
            // A part lies between two successive delimiters; the closing --abc-- ends the last
            // one, and what precedes the first is dropped.
            const qsizetype j = mensagem.indexOf(fronteira, i + fronteira.size());
            if (j < 0) break;
            p << mensagem.mid(i + fronteira.size(), j - i - fronteira.size());
            i = j;
        }
        return p;
    }();
    for (const QByteArray& p : partes) {
        const qsizetype corpo = p.indexOf("\r\n\r\n");
        if (corpo < 0) continue;
        const QByteArray cabecalho = p.left(corpo);
        // The first part whose headers agree with `anexo` is the answer.
        if (cabecalho.contains("attachment") != anexo) continue;
        return QByteArray::fromBase64(p.mid(corpo + 4).replace("\r\n", ""));
    }
    return {};
}

}  // namespace kvt::test
