#pragma once
// The service of the computer that holds a shared Bematech printer: it takes the request files
// ("PedidoHHMMSS.ECF") that workstations leave in its shared folder, runs each command on the
// printer and writes the reply ("RetornoHHMMSS.ECF", section [RETORNO ECF]) into the requesting
// workstation's C:\, then removes the request. Each reply goes to the workstation named by its
// request's "Origem" and says so in its own "Origem" key.

#include <QString>
#include <QStringList>

namespace kvt::devices {

class SharedPrinterService {
public:
    // requestFolder: the shared folder as a Windows path ("F:\"); replyFolder: where the
    // requesting workstation's C:\ is reached, "%ORIGEM%" standing for its name
    // ("\\%ORIGEM%\C\" through a share per workstation; "C:\" when all share one drive root).
    SharedPrinterService(QString requestFolder, QString replyFolder = QStringLiteral("C:\\"));
    // Serves every complete request waiting; answers how many were served.
    int serveWaiting();
    // The reply keys for one command (Retorno, Parametro), as the service sends them back.
    static QStringList run(const QString& command, const QString& parameter);

private:
    QString requests_, replies_;
};

}  // namespace kvt::devices
