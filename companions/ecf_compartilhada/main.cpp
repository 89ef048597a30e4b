// Stand-in of the service on the computer that holds a shared fiscal printer: serves the request
// files of the workstations on the simulated printer.
//   ecf_compartilhada <drive root> <request folder, e.g. F:\> [reply folder, default C:\] [--once]
// The reply folder may name the asking workstation as %ORIGEM% (\\%ORIGEM%\C\).

#include "devices/shared_printer_service.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: ecf_compartilhada <root> <request folder> [reply folder, %ORIGEM% for the asking workstation] [--once]\n";
        return 2;
    }
    kvt::paths::setRoot(args[1]);
    const bool once = args.contains("--once");
    QStringList rest = args.mid(2);
    rest.removeAll("--once");
    kvt::devices::SharedPrinterService service(rest[0], rest.size() > 1 ? rest[1] : QStringLiteral("C:\\"));
    if (once) return service.serveWaiting() >= 0 ? 0 : 1;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { service.serveWaiting(); });
    timer.start(100);
    return app.exec();
}
