#pragma once
// The mail server's stand-in (companions/correio_stub) run for a test: started on free loopback
// ports over a folder, stopped at the end of the scope; the messages it took are read from the
// folder.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvt::test {

class CorreioStub {
public:
    CorreioStub(const QString& programa, const QString& pasta);
    ~CorreioStub();
    CorreioStub(const CorreioStub&) = delete;
    CorreioStub& operator=(const CorreioStub&) = delete;

    bool pronto() const { return smtp_ > 0 && imap_ > 0; }
    QString smtp() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(smtp_); }
    QString imap() const { return QStringLiteral("imap://127.0.0.1:%1").arg(imap_); }
    // The messages received, in order, each as written to the folder.
    QList<QByteArray> mensagens() const;
    void para();

private:
    QProcess processo_;
    QString pasta_;
    int smtp_ = 0, imap_ = 0;
};

// The decoded content of a message's text part, or of its attachment.
QByteArray parteDaMensagem(const QByteArray& mensagem, bool anexo);

}  // namespace kvt::test
