// E-mail: the message text, the protected password and the SMTP exchange with a local listener.

#include "platform/mail.h"
#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <cstring>
#include <optional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A one-connection SMTP listener (on 127.0.0.1 unless told) that offers no TLS and records what
// the client sends.
class SmtpListener {
public:
    // Takes the address in network byte order. Once it returns the port is known and the socket is
    // listening, so a client may connect at once, even before the thread reaches accept.
    explicit SmtpListener(in_addr_t address = htonl(INADDR_LOOPBACK))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port stays 0 and the system picks a free one; a fixed port could clash
        // with another process.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        // The port chosen by bind is known only after getsockname has written it back into the
        // same structure.
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 1);
        // Started last, because serve uses fd_ as soon as it runs.
        thread_ = std::thread([this] { serve(); });
    }
    // A std::thread destroyed while joinable ends the program, so the join must happen even if the
    // test never called finish.
    ~SmtpListener() { finish(); }
    int port() const { return port_; }
    // What the client sent; waits for the connection to end.
    const std::string& finish()
    {
        // The join also makes the transcript fit to read: the thread is its only writer and has
        // ended by then. A second call finds nothing to join. A client must have connected, as
        // serve waits in accept until one does.
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        // Marks the socket as closed, so that the destructor, which calls finish again, does not
        // close a descriptor number that may by then belong to something else.
        fd_ = -1;
        return transcript_;
    }

private:
    // Serves one client on the listener's thread: collects the bytes received, cuts them into
    // command lines or message data, and answers each in turn until QUIT or the end of the
    // connection.
    void serve()
    {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        // With MSG_NOSIGNAL a client that has already left gives an error from send instead of a
        // SIGPIPE that would end the test program.
        const auto say = [c](const char* s) { return ::send(c, s, std::strlen(s), MSG_NOSIGNAL); };
        // In SMTP the server speaks first; the client waits for this greeting before it sends
        // anything.
        say("220 localhost ESMTP\r\n");
        std::string buf;
        // True from the 354 reply until the final dot, while what arrives is message text and must
        // not be read as commands.
        bool data = false;
        char tmp[4096];
        for (;;) {
            const ssize_t r = ::recv(c, tmp, sizeof tmp, 0);
            if (r <= 0) break;
            // TCP keeps no line limits: one read may bring half a line or several. buf holds what
            // is not yet handled, while the transcript keeps every byte.
            buf.append(tmp, size_t(r));
            transcript_.append(tmp, size_t(r));
            size_t eol;
            while (true) {
                if (data) {
                    // A line with only a dot ends the message. The mark is five bytes, so erasing
                    // up to end + 5 leaves in buf only what follows, such as a QUIT.
                    const size_t end = buf.find("\r\n.\r\n");
                    if (end == std::string::npos) break;
                    buf.erase(0, end + 5);
                    data = false;
                    say("250 OK queued\r\n");
                    continue;
                }
                // No complete line yet: goes back to recv for more.
                if ((eol = buf.find("\r\n")) == std::string::npos) break;
                const std::string line = buf.substr(0, eol);
                buf.erase(0, eol + 2);
                // rfind with position 0 is a test for a prefix. The reply names no extensions, so
                // the client is offered neither STARTTLS nor AUTH.
                if (line.rfind("EHLO", 0) == 0 || line.rfind("HELO", 0) == 0) say("250 localhost\r\n");
                else if (line.rfind("DATA", 0) == 0) { say("354 go ahead\r\n"); data = true; }
                else if (line.rfind("QUIT", 0) == 0) { say("221 bye\r\n"); ::close(c); return; }
                else say("250 OK\r\n");
            }
        }
        ::close(c);
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Written by the thread without a lock; read it only through finish, after the join.
    std::string transcript_;
};

class Mail : public kvt::test::KvtTest {
protected:
    // Keeps the key in the test's own folder, away from the key file of the user who runs the
    // tests.
    void SetUp() override { kvt::mail::setKeyFile(dir.filePath(QStringLiteral("chave"))); }
    void TearDown() override { kvt::mail::setKeyFile(QString()); }
    // A new folder for each test, removed with the fixture, so no key passes from one test to the
    // next.
    QTemporaryDir dir;
};

TEST_F(Mail, MessageCarriesSubjectBodyAndAttachment)
{
    QFile f(dir.filePath(QStringLiteral("15100000.HTML")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<HTML>x</HTML>");
    // Closing writes out the buffered bytes, so the file is complete before buildMessage is given
    // its name.
    f.close();
    // The moment is fixed and in UTC, so the Date header can be compared letter by letter.
    const QByteArray m = kvt::mail::buildMessage({"smtp://x", "", "", "posto@example.com"},
                                                 {{"dono@example.com"}, "KVT Varneto - POSTO: Caixa", "Segue em anexo",
                                                  f.fileName()},
                                                 QDateTime(QDate(2024, 6, 15), QTime(10, 0), Qt::UTC));
    EXPECT_TRUE(m.startsWith("Date: Sat, 15 Jun 2024 10:00:00 +0000\r\nFrom: <posto@example.com>\r\nTo: <dono@example.com>\r\n"
                             "Subject: KVT Varneto - POSTO: Caixa\r\n"));
    EXPECT_TRUE(m.contains("filename=\"15100000.HTML\""));
    EXPECT_TRUE(m.contains(QByteArray("<HTML>x</HTML>").toBase64()));
    // Only the subject matters here. An accent turns it into a UTF-8 encoded word, while the plain
    // ASCII subject above stays readable.
    const QByteArray acentos = kvt::mail::buildMessage({}, {{"a@b"}, "Relatório", "", ""}, QDateTime());
    EXPECT_TRUE(acentos.contains("Subject: =?UTF-8?B?" + QStringLiteral("Relatório").toUtf8().toBase64() + "?=\r\n"));
}

TEST_F(Mail, PasswordIsProtectedWithAPrivateKeyFile)
{
    const QString p = kvt::mail::protect(QStringLiteral("s3nh@"));
    ASSERT_TRUE(kvt::mail::isProtected(p));
    EXPECT_FALSE(p.contains(QStringLiteral("s3nh@")));
    EXPECT_NE(kvt::mail::protect(QStringLiteral("s3nh@")), p);   // a fresh nonce each time
    QString plain;
    ASSERT_TRUE(kvt::mail::unprotect(p, plain));
    EXPECT_EQ(plain, QStringLiteral("s3nh@"));
    // Removes the owner's and the current user's read and write bits; anything left would mean
    // execute permission or access for the group or others.
    EXPECT_EQ(QFileInfo(kvt::mail::keyFile()).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadUser | QFileDevice::WriteUser),
              0);
    // Another user's key (another key file) does not open it, nor does a tampered text.
    kvt::mail::setKeyFile(dir.filePath(QStringLiteral("outra")));
    kvt::mail::protect(QStringLiteral("x"));
    EXPECT_FALSE(kvt::mail::unprotect(p, plain));
    // Back to the first key, so the failure below can come only from the changed text.
    kvt::mail::setKeyFile(dir.filePath(QStringLiteral("chave")));
    QString t = p;
    // Picks a letter that surely differs: "A" becomes "B" and anything else becomes "A".
    t[t.size() - 3] = t[t.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(kvt::mail::unprotect(t, plain));
    // Text that was never protected is refused, not handed back as if it were the password.
    EXPECT_FALSE(kvt::mail::unprotect(QStringLiteral("aberta"), plain));
}

TEST_F(Mail, SendsThroughTheServer)
{
    SmtpListener server;
    QString erro;
    const bool ok = kvt::mail::send({QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()), "", "", "posto@example.com"},
                                    {{"dono@example.com"}, "Caixa", "Segue em anexo", ""}, &erro, 10);
    EXPECT_TRUE(ok) << erro.toStdString();
    // Waits for the listener to end, so the whole exchange is in the transcript before it is
    // searched.
    const std::string t = server.finish();
    EXPECT_NE(t.find("MAIL FROM:<posto@example.com>"), std::string::npos) << t;
    EXPECT_NE(t.find("RCPT TO:<dono@example.com>"), std::string::npos) << t;
    EXPECT_NE(t.find("Subject: Caixa\r\n"), std::string::npos) << t;
}

TEST_F(Mail, UnreachableServerIsReported)
{
    QString erro;
    // Nothing is expected to listen on port 1 of this machine, so the connection fails without any
    // outside network.
    EXPECT_FALSE(kvt::mail::send({"smtp://127.0.0.1:1", "", "", "a@b"}, {{"c@d"}, "x", "y", ""}, &erro, 5));
    EXPECT_FALSE(erro.isEmpty());
    // The same server with an empty recipient list: the exact message below shows that the missing
    // recipient is reported, not the failed connection.
    EXPECT_FALSE(kvt::mail::send({"smtp://127.0.0.1:1", "", "", "a@b"}, {{}, "x", "y", ""}, &erro, 5));
    EXPECT_EQ(erro, QStringLiteral("Nenhum destinatário informado."));
}

// An address of this machine that is not a loopback one: to the mail routine, another host.
std::optional<in_addr_t> otherAddress()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    std::optional<in_addr_t> found;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface may have no address at all, and other families use other structures, so
        // both are passed over before the cast.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        const in_addr_t a = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
        if ((ntohl(a) >> 24) != 127) found = a;
    }
    ::freeifaddrs(list);
    // Holds a copy of the address, so it stays valid after the list is freed.
    return found;
}

TEST_F(Mail, PlainSmtpOnlyWithThisMachineUnlessAllowedAndNeverWithALogin)
{
    struct Case {
        const char* server;
        const char* user;
        bool allowPlain;
        bool plain;
    };
    // The whole host name is compared, in any letter case and with or without the scheme, so
    // localhost.example.com is another host, as is an address of the local network. For
    // mail.example.com:25 allowPlain gives true without a user and false with one. An smtps server
    // gives false, since it is not plain SMTP.
    const Case cases[] = {
        {"smtp://localhost:25", "posto", false, true},
        {"smtp://LOCALHOST", "", false, true},
        {"smtp://127.0.0.1:2525", "posto", false, true},
        {"smtp://127.8.9.10", "", false, true},
        {"smtp://[::1]:25", "posto", false, true},
        {"localhost:25", "", false, true},
        {"smtp://mail.example.com:587", "", false, false},
        {"smtp://mail.example.com:587", "posto", false, false},
        {"smtp://mail.example.com:25", "", true, true},
        {"smtp://mail.example.com:25", "posto", true, false},
        {"smtp://192.168.0.10", "", false, false},
        {"smtp://localhost.example.com", "", false, false},
        {"smtps://mail.example.com:465", "posto", false, false},
        {"mail.example.com:25", "", false, false},
        {"", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // The password is filled in for every case, so it is the user name alone that makes a
        // login.
        kvt::mail::Account a{QString::fromUtf8(c.server), QString::fromUtf8(c.user), "segredo", "a@b"};
        a.allowPlain = c.allowPlain;
        EXPECT_EQ(kvt::mail::plainAllowed(a), c.plain);
    }
}

// A server of another host that offers no TLS: the exchange stops before the login and the
// message; the password never crosses the plain link.
TEST_F(Mail, ServerOfAnotherHostWithoutTlsIsRefusedBeforeTheLogin)
{
    const auto address = otherAddress();
    // Without such an address the case cannot be set up, so the test is skipped, not failed.
    if (!address) GTEST_SKIP() << "no address of this machine other than loopback";
    char text[INET_ADDRSTRLEN] = {0};
    ::inet_ntop(AF_INET, &*address, text, sizeof text);
    // The traffic stays on this machine, but the address is not loopback, so the plain-link rule
    // for other hosts applies.
    SmtpListener server(*address);
    QString erro;
    kvt::mail::Account conta{QStringLiteral("smtp://%1:%2").arg(QString::fromLatin1(text)).arg(server.port()),
                             "posto", "segredo-do-posto", "posto@example.com"};
    conta.allowPlain = true;   // allowing plain SMTP does not let a login through
    EXPECT_FALSE(kvt::mail::send(conta, {{"dono@example.com"}, "Caixa", "Segue em anexo", ""}, &erro, 10));
    EXPECT_FALSE(erro.isEmpty());
    const std::string t = server.finish();
    EXPECT_EQ(t.find("AUTH"), std::string::npos) << t;
    EXPECT_EQ(t.find("segredo"), std::string::npos) << t;
    // The password could also cross in base64. The size is given because the zero byte would
    // otherwise end the literal: 5 + 1 + 16 is 22.
    EXPECT_EQ(t.find(QByteArray("posto\0segredo-do-posto", 22).toBase64().toStdString()), std::string::npos) << t;
    EXPECT_EQ(t.find("MAIL FROM"), std::string::npos) << t;
}

// The subjects and names a mailbox lists: encoded words of either kind decoded, the rest as it is.
TEST_F(Mail, HeaderTextsAreDecoded)
{
    // In the Q form "=F3" is ó in ISO-8859-1, "=C3=A7" is ç in UTF-8, and an underscore is a
    // space. The blank between two neighbouring encoded words is dropped, so the space before "de"
    // comes from the underscore alone. The plain "Re: " keeps its own.
    const std::pair<const char*, const char*> casos[] = {
        {"Contas a Pagar", "Contas a Pagar"},
        {"=?UTF-8?B?Q29udGFzIMOgIFBhZ2Fy?=", "Contas à Pagar"},
        {"=?iso-8859-1?Q?Relat=F3rio_do_Caixa?=", "Relatório do Caixa"},
        {"Re: =?UTF-8?Q?Medi=C3=A7=C3=A3o?= =?UTF-8?Q?_de_tanques?=", "Re: Medição de tanques"},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(kvt::mail::decodeHeader(texto), QString::fromUtf8(esperado)) << texto;
}

}  // namespace
