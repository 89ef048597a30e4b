#pragma once
// E-mail: a message with one attachment sent over SMTP (libcurl), and the account password kept
// encrypted with a key file that only its user can read (libsodium secretbox), in place of the
// per-user data protection of Windows.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvt::mail {

struct Account {
    QString server;      // "smtp://host:port" or "smtps://host:port"
    QString user;        // empty: no login
    QString password;
    QString from;
    // Lets a server of another host be used without TLS when it offers none (off by default).
    // A login never goes over a plain link to another host, whatever this says.
    bool allowPlain = false;
};

struct Message {
    QStringList to;
    QString subject;
    QString body;
    QString attachmentPath;   // local path; empty: none
    QStringList moreAttachments;   // further local paths, attached after it
};

// The RFC 5322 text of a message (UTF-8, the attachment in base64).
QByteArray buildMessage(const Account& account, const Message& message, const QDateTime& date,
                        const QString& boundary = QStringLiteral("=_kavetra_boundary_0"));
// Whether the server is this machine ("localhost" or a loopback address).
bool isLocalServer(const QString& server);
// Whether the exchange with the account's server may go without TLS: only with this machine, or
// with another host when allowPlain is on and there is no login to send. Otherwise TLS is
// required (STARTTLS, or smtps://) and a server that offers none is refused before anything of
// the message or the login is sent.
bool plainAllowed(const Account& account);
// Sends the message; false with the reason in *error (server unreachable, refused login, a
// server of another host without TLS ...).
bool send(const Account& account, const Message& message, QString* error, int timeoutSeconds = 30);

// The mailbox INBOX of an IMAP account (server "imap://host:port" or "imaps://host:port"), under the
// same TLS rule as sending. False with the reason in *error.
struct Header {
    QString from;      // the sender's display name, else the address
    QString subject;   // encoded words decoded
};
bool unreadCount(const Account& account, int* count, QString* error, int timeoutSeconds = 30);
bool listHeaders(const Account& account, QList<Header>* headers, QString* error, int timeoutSeconds = 30);
// Decodes the encoded words (=?charset?B|Q?...?=) of a header's text.
QString decodeHeader(const QByteArray& text);

// The key file (default: ".kavetra-mail.key" in the drive root, which is the user's data folder).
void setKeyFile(const QString& localPath);
QString keyFile();
// The protected text form of a password; empty with *error set when the key cannot be had.
QString protect(const QString& plain, QString* error = nullptr);
// True for a text made by protect().
bool isProtected(const QString& text);
// False when the text is not a protected password of this user's key.
bool unprotect(const QString& text, QString& plain);

}  // namespace kvt::mail
