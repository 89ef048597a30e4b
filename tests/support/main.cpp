// The main of every test executable: a QApplication on the offscreen platform, then GoogleTest.
// An exception that reaches the event loop fails the running test instead of ending the program.
// The program's temporary files, and those of the children it starts (a till killed half way
// leaves its own behind), go in one folder of its own, removed at its end.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
