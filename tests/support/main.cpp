// The main of every test executable: a QApplication on the offscreen platform, then GoogleTest.
// An exception that reaches the event loop fails the running test instead of ending the program.
// The program's temporary files, and those of the children it starts (a till killed half way
// leaves its own behind), go in one folder of its own, removed at its end.
// KAVETRA_TEST_SEED=<1..99999> runs the tests in the shuffled order of that seed (CI sets it), so a
// test that leans on what another left behind fails; a failed run names its seed and how to replay it.
// Each test starts from the shared variables and printer a test program starts with, whatever the
// test before it left in them.

#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class TestApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception reached the event loop: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "exception reached the event loop";
        }
        return false;
    }
};
class EstadoDoInicio : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ResetaVariaveisGlobais();
        gDataDef = QDate();   // the program sets it at its start; a test program does not
        DefineImpressoraAtual(QString());
    }
};
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = "/tmp/kavetra-runtime-" + QByteArray::number(qint64(::getuid()));
        ::mkdir(dir.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    QTemporaryDir temporarios(QDir::tempPath() + u'/' + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() +
                              QStringLiteral("-XXXXXX"));
    if (temporarios.isValid()) qputenv("TMPDIR", QFile::encodeName(temporarios.path()));
    QByteArray comando;
    for (int i = 0; i < argc; ++i) comando += (i ? " '" : "'") + QByteArray(argv[i]).replace('\'', "'\\''") + '\'';
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EstadoDoInicio);
    const QByteArray semente = qgetenv("KAVETRA_TEST_SEED");
    int seed = GTEST_FLAG_GET(shuffle) ? GTEST_FLAG_GET(random_seed) : 0;   // 0: gtest's own, from the clock
    if (!semente.isEmpty() && !GTEST_FLAG_GET(shuffle)) {
        bool ok = false;
        const int n = semente.toInt(&ok);
        if (!ok || n < 1 || n > 99999) {
            std::fprintf(stderr, "KAVETRA_TEST_SEED must be a whole number from 1 to 99999, not \"%s\"\n",
                         semente.constData());
            return 2;
        }
        GTEST_FLAG_SET(shuffle, true);
        GTEST_FLAG_SET(random_seed, n);
        seed = n;
    }
    const int rc = RUN_ALL_TESTS();
    if (rc != 0 && seed > 0) {
        const QByteArray banco = qgetenv("KAVETRA_DB");
        std::fprintf(stderr, "Failed with the tests shuffled by seed %d; this order again: %sKAVETRA_TEST_SEED=%d %s\n", seed,
                     banco.isEmpty() ? "" : ("KAVETRA_DB=" + banco + ' ').constData(), seed, comando.constData());
    }
    return rc;
}
