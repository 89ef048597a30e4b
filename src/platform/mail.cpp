/*
 * Composes MIME messages, sends them over SMTP with libcurl, reads the count and headers of an
 * IMAP inbox, and turns a password into an encrypted text and back with libsodium. Sending builds
 * the whole message in memory and hands it to libcurl through a read callback; reading collects
 * the server's answer through a write callback and parses it as text. Both directions end in
 * performExchange, which applies the login, the TLS rule and the time limits and releases the
 * handle. Encryption stands apart from the mail exchange: it shares only the key file path,
 * created on the first protect().
 */
#include "platform/mail.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <sodium.h>
#include <cstring>
#include <vector>

namespace kvt::mail {

namespace {

// Marks a protected text: isProtected() looks for it and unprotect() skips its length before
// decoding. Texts already stored are no longer recognised if it changes.
const QByteArray kPrefix = "KVT1:";
// Empty selects the default path. keyFile() reads it at every call, so a path set later applies
// from the next protect() or unprotect().
QString gKeyFile;

// Printable ASCII passes unchanged; one character outside 32..126 turns the whole text into a
// single base64 word, so "Olá" becomes "=?UTF-8?B?T2zDoQ==?=". Line breaks fall outside the range
// too, so they are encoded and cannot start a new header line.
QByteArray encodedWord(const QString& s)
{
    bool ascii = true;
    for (const QChar c : s) if (c.unicode() > 126 || c.unicode() < 32) ascii = false;
    if (ascii) return s.toUtf8();
    return "=?UTF-8?B?" + s.toUtf8().toBase64() + "?=";
}

// Every piece, the last included, ends in CRLF, so the boundary written next starts on its own
// line. 100 characters give lines of 76 and 24; empty input gives no line.
QByteArray wrap76(const QByteArray& b64)
{
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

// The state of one upload between calls of readPayload: pos counts the bytes already handed over.
// It has to live until the transfer ends.
struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// libcurl calls this until it returns 0, which ends the message. With 100 bytes and room for 64
// the calls return 64, 36 and 0. As n never exceeds what is left, pos stays within the data and
// the unsigned subtraction cannot wrap.
size_t readPayload(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(up->data.size() - up->pos);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, up->data.constData() + up->pos, n);
    up->pos += qsizetype(n);
    return n;
}

// Reads the key file or, when there is none, draws a random key and writes it. Because of that
// side effect, unprotect() checks that the file exists before calling.
bool loadKey(std::vector<unsigned char>& key, QString* error)
{
    if (sodium_init() < 0) {
        if (error) *error = QStringLiteral("libsodium indisponível");
        return false;
    }
    key.assign(crypto_secretbox_KEYBYTES, 0);
    QFile f(keyFile());
    if (f.exists()) {
        // A file shorter than the key is refused; otherwise the rest of the key would stay at the
        // zeros assigned above.
        if (!f.open(QIODevice::ReadOnly) || f.read(reinterpret_cast<char*>(key.data()), qint64(key.size())) != qint64(key.size())) {
            if (error) *error = QStringLiteral("Chave de e-mail ilegível: ") + f.fileName();
            return false;
        }
        return true;
    }
    randombytes_buf(key.data(), key.size());
    // NewOnly makes the open fail if the file appeared after the exists() test, so a key written
    // meanwhile by another process is not overwritten.
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Não foi possível criar a chave de e-mail: ") + f.fileName();
        return false;
    }
    // Permissions are narrowed before the key bytes are written.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool ok = f.write(reinterpret_cast<const char*>(key.data()), qint64(key.size())) == qint64(key.size());
    f.close();
    // A partly written file is removed, since later calls would find it and refuse it as too
    // short.
    if (!ok) {
        f.remove();
        if (error) *error = QStringLiteral("Não foi possível gravar a chave de e-mail: ") + f.fileName();
    }
    return ok;
}

}  // namespace

// The date must already be in UTC: "+0000" is appended without converting, and send() passes
// toUTC(). Every part is base64, which has no "-", so a "--" boundary line cannot occur inside the
// content.
QByteArray buildMessage(const Account& account, const Message& message, const QDateTime& date,
                        const QString& boundary)
{
    const QByteArray b = boundary.toUtf8();
    QByteArray m;
    // The C locale gives the English day and month names the header requires, whatever the
    // machine's language.
    m += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toUtf8() + " +0000\r\n";
    m += "From: <" + account.from.toUtf8() + ">\r\n";
    QStringList to;
    for (const QString& t : message.to) to << u'<' + t + u'>';
    m += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + encodedWord(message.subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
    m += "--" + b + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += wrap76(message.body.toUtf8().toBase64());
    QStringList anexos = message.moreAttachments;
    // Works on a copy of the list, so the caller's message is unchanged; attachmentPath goes
    // first.
    if (!message.attachmentPath.isEmpty()) anexos.prepend(message.attachmentPath);
    for (const QString& anexo : anexos) {
        QFile f(anexo);
        const QByteArray content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // Only the file name travels, not the local folder.
        const QString name = QFileInfo(anexo).fileName();
        m += "--" + b + "\r\n";
        m += "Content-Type: application/octet-stream; name=\"" + encodedWord(name) + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=\"" + encodedWord(name) + "\"\r\n\r\n";
        m += wrap76(content.toBase64());
    }
    // The trailing "--" closes the multipart; without it the reader cannot tell that the last part
    // is complete.
    m += "--" + b + "--\r\n";
    return m;
}

bool isLocalServer(const QString& server)
{
    const QString text = server.trimmed();
    // Without a scheme the text is host[:port], as the transfer library takes it.
    const QUrl url(text.contains(QStringLiteral("://")) ? text : QStringLiteral("smtp://") + text);
    const QString host = url.host();
    if (host.isEmpty()) return false;
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool plainAllowed(const Account& account)
{
    if (isLocalServer(account.server)) return true;
    // With allowPlain on, a remote account without a user may go plain; the same account with a
    // user gets false, and performExchange then demands TLS.
    return account.allowPlain && account.user.isEmpty();
}

namespace {

// The login, the TLS rule and the time limits of one exchange with the account's server, then the
// exchange itself, the handle released; the reason of a failure in *error.
bool performExchange(CURL* curl, const Account& account, int timeoutSeconds, QString* error)
{
    const QByteArray user = account.user.toUtf8();
    const QByteArray pass = account.password.toUtf8();
    // Without a user no login is set, and a filled password is ignored.
    if (!account.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    }
    // TRY takes TLS when the server offers it; ALL refuses a server without it before the login.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(plainAllowed(account) ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    // This limit covers the whole exchange, connecting included: 30 seconds to connect give 120 in
    // total.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds) * 4);
    // libcurl writes here during the transfer, so the buffer must outlive the handle. It starts
    // empty so that the test below can tell whether there is a detail to add.
    char detail[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    const CURLcode rc = curl_easy_perform(curl);
    // Released on success and failure alike; callers must not use the handle after this function
    // returns.
    curl_easy_cleanup(curl);
    if (rc == CURLE_OK) return true;
    if (error)
        *error = QString::fromUtf8(curl_easy_strerror(rc)) +
                 (detail[0] ? QStringLiteral(": ") + QString::fromUtf8(detail) : QString());
    return false;
}

}  // namespace

bool send(const Account& account, const Message& message, QString* error, int timeoutSeconds)
{
    const auto fail = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    if (message.to.isEmpty()) return fail(QStringLiteral("Nenhum destinatário informado."));
    // Runs once per process, on the first send, and keeps its result. imapRequest has its own;
    // libcurl accepts repeated initialisation.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return fail(QStringLiteral("libcurl indisponível"));
    CURL* curl = curl_easy_init();
    if (!curl) return fail(QStringLiteral("libcurl indisponível"));

    // Must stay in scope until performExchange returns, because the read callback works on its
    // address.
    Upload up{buildMessage(account, message, kvt::clock::now().toUTC()), 0};
    const QByteArray url = account.server.toUtf8();
    const QByteArray from = '<' + account.from.toUtf8() + '>';
    curl_slist* rcpt = nullptr;
    std::vector<QByteArray> keep;
    for (const QString& t : message.to) {
        keep.push_back('<' + t.toUtf8() + '>');
        rcpt = curl_slist_append(rcpt, keep.back().constData());
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &up);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    const bool ok = performExchange(curl, account, timeoutSeconds, error);
    // libcurl keeps only a pointer to the recipient list, so it can be freed only after the
    // exchange.
    curl_slist_free_all(rcpt);
    return ok;
}

namespace {

// May be called several times for one answer, so the pieces are appended. Returning less than was
// received would make libcurl abort the transfer.
size_t keepBody(char* data, size_t size, size_t n, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * n));
    return size * n;
}

// One IMAP request on INBOX: the untagged answers, or false with the reason.
bool imapRequest(const Account& account, const QByteArray& query, const QByteArray& custom, QByteArray* answer,
                 QString* error, int timeoutSeconds)
{
    const auto fail = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return fail(QStringLiteral("libcurl indisponível"));
    CURL* curl = curl_easy_init();
    if (!curl) return fail(QStringLiteral("libcurl indisponível"));
    QByteArray url = account.server.trimmed().toUtf8();
    while (url.endsWith('/')) url.chop(1);
    url += "/INBOX" + query;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    if (!custom.isEmpty()) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, custom.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, answer);
    return performExchange(curl, account, timeoutSeconds, error);
}

// The tokens of an IMAP list: quoted strings (unescaped), atoms, NIL (a null array) and "(" / ")".
QList<QByteArray> imapTokens(const QByteArray& s)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < s.size();) {
        const char c = s[i];
        if (c == ' ' || c == '\r' || c == '\n') { ++i; continue; }
        if (c == '(' || c == ')') { out << QByteArray(1, c); ++i; continue; }
        if (c == '"') {
            // Starts as an empty but non-null array, so a quoted "" stays distinct from NIL, which
            // listHeaders tests with isNull().
            QByteArray v("");
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                // A backslash is dropped and the next character taken as it is, so an escaped
                // quote does not end the string.
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                v += s[i];
            }
            ++i;
            out << v;
            continue;
        }
        qsizetype j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '(' && s[j] != ')' && s[j] != '\r' && s[j] != '\n') ++j;
        const QByteArray atom = s.mid(i, j - i);
        // Only a bare NIL becomes null; a quoted "NIL" was taken as text by the branch above.
        out << (atom.toUpper() == "NIL" ? QByteArray() : atom);
        i = j;
    }
    return out;
}

}  // namespace

// Replaces each encoded word by its decoded text and keeps the rest, read as Latin-1:
// "=?UTF-8?Q?Ol=C3=A1_Loja?=" gives "Olá Loja".
QString decodeHeader(const QByteArray& text)
{
    static const QRegularExpression word(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    const QString t = QString::fromLatin1(text);
    QString out;
    qsizetype last = 0;
    auto it = word.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = t.mid(last, m.capturedStart() - last);
        if (last == 0 || !between.trimmed().isEmpty()) out += between;  // blanks between two words go
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).toUpper() == u"B") {
            bytes = QByteArray::fromBase64(bytes);
        } else {
            // Blanks are restored before the escapes are decoded, so an escaped underscore
            // survives: "a=5Fb_c" gives "a_b c".
            bytes.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(bytes, '=');
        }
        const QString charset = m.captured(1).toLower();
        // Any other charset is read as Latin-1, which has a character for every byte.
        out += charset == u"utf-8" ? QString::fromUtf8(bytes)
               : charset == u"windows-1252" ? kvt::codec::fromWindows1252(bytes)
                                            : QString::fromLatin1(bytes);
        last = m.capturedEnd();
    }
    out += t.mid(last);
    return out;
}

// Counts the numbers in the search answer: "* SEARCH 4 7 9" splits into 5 pieces, less the 2
// leading ones gives 3, and a bare "* SEARCH" gives 0. On failure *count is left as it was.
bool unreadCount(const Account& account, int* count, QString* error, int timeoutSeconds)
{
    QByteArray answer;
    if (!imapRequest(account, "?UNSEEN", {}, &answer, error, timeoutSeconds)) return false;
    int n = 0;
    for (const QByteArray& line : answer.split('\n'))
        if (line.trimmed().toUpper().startsWith("* SEARCH")) n += int(line.trimmed().split(' ').size()) - 2;
    if (count) *count = n;
    return true;
}

// Makes two exchanges: a search that counts the messages, then a fetch of their envelopes. If the
// search fails the caller's list is untouched; if the fetch fails it is already empty.
bool listHeaders(const Account& account, QList<Header>* headers, QString* error, int timeoutSeconds)
{
    int exists = 0;
    {
        QByteArray answer;
        if (!imapRequest(account, {}, "SEARCH ALL", &answer, error, timeoutSeconds)) return false;
        for (const QByteArray& line : answer.split('\n'))
            if (line.trimmed().toUpper().startsWith("* SEARCH")) exists += int(line.trimmed().split(' ').size()) - 2;
    }
    if (headers) headers->clear();
    // An empty mailbox has no message 1, so the range 1:* is not requested.
    if (exists == 0) return true;
    QByteArray answer;
    if (!imapRequest(account, {}, "FETCH 1:* (ENVELOPE)", &answer, error, timeoutSeconds)) return false;
    for (const QByteArray& line : answer.split('\n')) {
        const qsizetype env = line.toUpper().indexOf("ENVELOPE (");
        if (env < 0) continue;
        // "ENVELOPE (" has 10 characters, so an offset of 9 lands on the parenthesis and makes it
        // token 0. The date is then token 1, the subject 2, and the first sender's name, route,
        // mailbox and host 5 to 8.
        const QList<QByteArray> t = imapTokens(line.mid(env + 9));
        // ( date subject ( ( name route mailbox host ) ) ...
        if (t.size() < 9 || t[0] != "(") continue;
        Header h;
        h.subject = decodeHeader(t[2]);
        // A NIL sender list has no parentheses here, and from stays empty. A NIL name falls back
        // to mailbox and host joined by "@".
        if (t[3] == "(" && t[4] == "(") {
            const QByteArray name = t[5], mailbox = t[7], host = t[8];
            h.from = !name.isNull() ? decodeHeader(name)
                                    : QString::fromUtf8(mailbox) + (host.isNull() ? QString() : u'@' + QString::fromUtf8(host));
        }
        if (headers) headers->append(h);
    }
    return true;
}

void setKeyFile(const QString& localPath) { gKeyFile = localPath; }

QString keyFile()
{
    return gKeyFile.isEmpty() ? kvt::paths::root() + QStringLiteral("/.kavetra-mail.key") : gKeyFile;
}

// The result is the prefix plus the base64 of nonce, authentication tag and ciphertext. A 5-byte
// password gives 24 + 16 + 5 = 45 bytes, 60 base64 characters and 65 with the prefix.
QString protect(const QString& plain, QString* error)
{
    std::vector<unsigned char> key;
    if (!loadKey(key, error)) return QString();
    const QByteArray msg = plain.toUtf8();
    QByteArray out(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + msg.size(), 0);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh nonce for each call, as one must not repeat under the same key. It is stored in
    // front because unprotect() needs it, and it makes two results for the same password differ.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(msg.constData()),
                          size_t(msg.size()), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    return QString::fromLatin1(kPrefix + out.toBase64());
}

// Looks at the prefix only; whether the text opens with the current key is known only from
// unprotect().
bool isProtected(const QString& text)
{
    return text.startsWith(QString::fromLatin1(kPrefix));
}

// Reverses protect(); plain is written only on success, so a failure leaves the caller's value.
bool unprotect(const QString& text, QString& plain)
{
    if (!isProtected(text)) return false;
    const QByteArray box = QByteArray::fromBase64(text.mid(kPrefix.size()).toLatin1());
    // Also keeps the output size below from going negative. A box of exactly this size holds an
    // empty password.
    if (box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return false;
    std::vector<unsigned char> key;
    // Without the existence test loadKey would create a new key, which could not open a text
    // protected earlier.
    if (!QFile::exists(keyFile()) || !loadKey(key, nullptr)) return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype clen = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray out(clen - qsizetype(crypto_secretbox_MACBYTES), 0);
    // The tag is verified as part of opening, so another key or an altered text gives a failure
    // rather than garbled output.
    const bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(out.data()),
                                               nonce + crypto_secretbox_NONCEBYTES, size_t(clen), nonce, key.data()) == 0;
    sodium_memzero(key.data(), key.size());
    if (ok) plain = QString::fromUtf8(out);
    return ok;
}

}  // namespace kvt::mail
