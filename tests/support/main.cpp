// The main of every test executable: a QApplication on the offscreen platform, then GoogleTest.
// An exception that reaches the event loop fails the running test instead of ending the program.

#include <QApplication>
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
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
