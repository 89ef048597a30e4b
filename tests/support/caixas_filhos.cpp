/*
 * Runs tills as separate processes, in two ways. rodaCaixasFilhos starts this test program again
 * with a filter naming one test, and the child learns its number and database from the
 * environment. forkTill instead sends an order through a pipe to the origin, a process forked
 * earlier from the running test, which forks the till and answers its pid and later its status.
 * gOrigin holds the pipes for every ForkedTill, and the answers do not say which till they belong
 * to, so one till must be finished or destroyed before the next is forked.
 */
#include "caixas_filhos.h"

#include "fixtures.h"
#include "platform/clock.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvt::test {

// Unset reads as 0, which the CaixaFilho tests take as not being a child; rodaCaixasFilhos numbers
// its tills from 1.
int caixaFilho() { return qEnvironmentVariableIntValue("KVT_CAIXA_FILHO"); }

bool conectaCaixaFilho(kvt::db::cConexao& con, QString* erro)
{
    kvt::db::ConnectionSettings s;
    if (onPostgres()) {
        s = postgresSettings(qEnvironmentVariable("KVT_BANCO_FILHO"));
    } else {
        s.kind = QStringLiteral("ACCESS");
        s.file = qEnvironmentVariable("KVT_BANCO_FILHO");
    }
    const bool ok = con.Conecta(s);
    if (!ok && erro) *erro = con.lastError();
    return ok;
}

AmbienteCaixaFilho::AmbienteCaixaFilho(const QDateTime& momento) : clock(momento)
{
    conectado_ = conectaCaixaFilho(con, &erro);
    anterior_ = gConexao;
    if (conectado_) gConexao = &con;
}

AmbienteCaixaFilho::~AmbienteCaixaFilho() { gConexao = anterior_; }

void AmbienteCaixaFilho::entraNoCaixa(int caixa)
{
    root.write(QStringLiteral("C:\\VB5\\KVT\\DATA\\leia-me.txt"), QByteArray());
    ResetaVariaveisGlobais();
    gEmpresa = 1;
    gUsuario = 10 + caixa;
    gNomeUsuario = QStringLiteral("CAIXA %1").arg(caixa);
    gNivelAcessoUsuario = 3;
    gDataDef = kvt::clock::today();
}

std::vector<QString> rodaCaixasFilhos(const QString& filtro, const QString& banco, int caixas)
{
    std::vector<std::unique_ptr<QProcess>> filhos;
    // The children are all started before the first is waited for, so they run at the same time.
    for (int caixa = 1; caixa <= caixas; ++caixa) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVT_CAIXA_FILHO"), QString::number(caixa));
        env.insert(QStringLiteral("KVT_BANCO_FILHO"), banco);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
        filhos.push_back(std::move(p));
    }
    std::vector<QString> saidas;
    for (auto& p : filhos) {
        EXPECT_TRUE(p->waitForFinished(300000));
        const QString saida = QString::fromLocal8Bit(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << saida.toStdString();
        // A filter that matches nothing, or a test that skips, also exits with 0; this text proves
        // that one test ran and passed.
        EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
        saidas.push_back(saida);
    }
    return saidas;
}

namespace {

// The process the tills of the running test are forked from, and the pipes it is told by.
struct Origin {
    pid_t pid = -1;
    int orders = -1;    // the test writes to it
    int answers = -1;   // the test reads from it
    const ::testing::TestInfo* test = nullptr;
};
Origin gOrigin;

bool writeBytes(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}
// A read of 0 bytes means the other end is closed and returns false, which is how serveOrders
// learns that it must end.
bool readBytes(int fd, void* data, size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}
// The size goes first, in the machine's own byte order, as both ends are forks of one program: ABC
// travels as four bytes holding 3, then three bytes.
bool writeText(int fd, const QByteArray& text)
{
    const quint32 size = quint32(text.size());
    return writeBytes(fd, &size, sizeof size) && writeBytes(fd, text.constData(), size);
}
bool readText(int fd, QByteArray* text)
{
    quint32 size = 0;
    if (!readBytes(fd, &size, sizeof size)) return false;
    text->resize(qsizetype(size));
    return readBytes(fd, text->data(), size);
}

void stopOrigin()
{
    if (gOrigin.pid < 0) return;
    ::close(gOrigin.orders);
    ::close(gOrigin.answers);
    // Closing the order pipe ends the origin's loop, so the close must come before this wait. A
    // till still running is waited for by the origin first.
    while (::waitpid(gOrigin.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    gOrigin = Origin{};
}

// The origin's loop: an order is the till's function (and whether it answers), its variables and
// the file of its output; the origin answers the till's pid, then how it ended. It ends (without
// the test's destructors, which would close the test's connections) when the test closes the pipe.
[[noreturn]] void serveOrders(int orders, int replies)
{
    for (;;) {
        // The address is valid in the till because a fork keeps the program at the same addresses.
        quintptr funcao = 0;
        quint8 answers = 0;
        quint32 count = 0;
        if (!readBytes(orders, &funcao, sizeof funcao) || !readBytes(orders, &answers, sizeof answers) ||
            !readBytes(orders, &count, sizeof count))
            ::_exit(0);
        std::vector<std::pair<QByteArray, QByteArray>> variables(count);
        for (auto& [name, value] : variables)
            if (!readText(orders, &name) || !readText(orders, &value)) ::_exit(0);
        QByteArray output;
        if (!readText(orders, &output)) ::_exit(0);
        const pid_t till = ::fork();
        if (till == 0) {
            ::close(orders);
            ::close(replies);
            const int fd = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, STDOUT_FILENO);
                ::dup2(fd, STDERR_FILENO);
                ::close(fd);
            }
            for (const auto& [name, value] : variables) qputenv(name.constData(), value);
            int end = 0;
            if (answers) end = reinterpret_cast<int (*)()>(funcao)();
            else reinterpret_cast<void (*)()>(funcao)();
            // _exit flushes no stdio buffers, so buffered output would be lost without this. The
            // exit code is then 1 for a failed check or for any nonzero return: a till returning 3
            // exits with 1.
            std::fflush(nullptr);
            ::_exit(end != 0 || ::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        writeBytes(replies, &till, sizeof till);
        while (till > 0 && ::waitpid(till, &status, 0) < 0 && errno == EINTR) {
        }
        if (till < 0) status = W_EXITCODE(127, 0);
        writeBytes(replies, &status, sizeof status);
    }
}

// The origin of the running test's tills, forked at its first till.
bool origin()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Later tills of one test start from its memory as it was at the first till; changes the test
    // makes to its memory afterwards do not reach them.
    if (gOrigin.pid >= 0 && gOrigin.test == test) return true;
    stopOrigin();
    int orders[2], answers[2];
    // Close-on-exec keeps the pipe ends out of programs started meanwhile; a copy of the writing
    // end held there would keep the origin from seeing end of file.
    if (::pipe2(orders, O_CLOEXEC) != 0) return false;
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ::close(orders[0]);
        ::close(orders[1]);
        return false;
    }
    // A fork keeps only the thread that forks: the pool's threads (drawing pictures in parts)
    // would be waited for by a till that paints, and never come. Ended here, a till starts its own.
    QThreadPool::globalInstance()->waitForDone();
    // Text still buffered would be copied by the fork and flushed again by each till into its own
    // output.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // The origin drops its copy of the order pipe's writing end, or its reads would never reach
    // end of file.
    if (pid == 0) {
        ::close(orders[1]);
        ::close(answers[0]);
        serveOrders(orders[0], answers[1]);
    }
    ::close(orders[0]);
    ::close(answers[1]);
    if (pid < 0) {
        ::close(orders[1]);
        ::close(answers[0]);
        return false;
    }
    gOrigin = Origin{pid, orders[1], answers[0], test};
    static const bool stopAtExit = (std::atexit(stopOrigin), true);
    (void)stopAtExit;
    return true;
}

QString outputFile()
{
    static QTemporaryDir dir;
    static int seq = 0;
    return dir.path() + QStringLiteral("/till%1.txt").arg(++seq);
}

}  // namespace

std::unique_ptr<ForkedTill> forkTill(int (*till)(), const QList<std::pair<QString, QString>>& variables)
{
    return ForkedTill::fork(reinterpret_cast<quintptr>(till), true, variables);
}

std::unique_ptr<ForkedTill> forkTill(void (*till)(), const QList<std::pair<QString, QString>>& variables)
{
    return ForkedTill::fork(reinterpret_cast<quintptr>(till), false, variables);
}

std::unique_ptr<ForkedTill> ForkedTill::fork(quintptr till, bool answers, const QList<std::pair<QString, QString>>& variables)
{
    std::unique_ptr<ForkedTill> t(new ForkedTill);
    t->output_ = outputFile();
    if (!origin()) {
        ADD_FAILURE() << "cannot fork the till";
        t->finished_ = true;
        // Encoded as a normal exit, so exitCode() gives 127 and the caller gets a finished till,
        // not null.
        t->status_ = W_EXITCODE(127, 0);
        return t;
    }
    // The order of these writes is the order of the reads in serveOrders; a field added here must
    // be added there in the same place.
    const quint8 kind = answers ? 1 : 0;
    const quint32 count = quint32(variables.size());
    bool ok = writeBytes(gOrigin.orders, &till, sizeof till) && writeBytes(gOrigin.orders, &kind, sizeof kind) &&
              writeBytes(gOrigin.orders, &count, sizeof count);
    for (const auto& [name, value] : variables) ok = ok && writeText(gOrigin.orders, name.toLocal8Bit()) && writeText(gOrigin.orders, value.toLocal8Bit());
    ok = ok && writeText(gOrigin.orders, QFile::encodeName(t->output_)) && readBytes(gOrigin.answers, &t->pid_, sizeof t->pid_);
    if (!ok || t->pid_ < 0) {
        ADD_FAILURE() << "cannot fork the till";
        stopOrigin();
        t->finished_ = true;
        t->status_ = W_EXITCODE(127, 0);
    }
    return t;
}

ForkedTill::~ForkedTill()
{
    if (finished_) {
        QFile::remove(output_);
        return;
    }
    // A till the test no longer waits for is stopped, so the next one finds the origin free.
    ::kill(pid_, SIGKILL);
    // The status must be taken out of the pipe here; left there, the next fork would read it as a
    // pid.
    if (!readBytes(gOrigin.answers, &status_, sizeof status_)) stopOrigin();
    QFile::remove(output_);
}

bool ForkedTill::waitForFinished(int msecs)
{
    if (finished_) return true;
    pollfd p{gOrigin.answers, POLLIN, 0};
    int n;
    while ((n = ::poll(&p, 1, msecs)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return false;
    // poll also wakes when the origin is gone; the read then fails and the till counts as ended
    // with 127.
    if (!readBytes(gOrigin.answers, &status_, sizeof status_)) {
        stopOrigin();
        status_ = W_EXITCODE(127, 0);
    }
    finished_ = true;
    return true;
}

QProcess::ExitStatus ForkedTill::exitStatus() const
{
    return finished_ && WIFSIGNALED(status_) ? QProcess::CrashExit : QProcess::NormalExit;
}

// A till killed by SIGKILL gives -1 here and CrashExit above; one not yet waited for also gives
// -1, but NormalExit.
int ForkedTill::exitCode() const { return finished_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

QByteArray ForkedTill::readAll() const
{
    QFile f(output_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace kvt::test
