#pragma once
// The service of the computer that holds a shared Bematech printer: it takes the request files
// ("PedidoHHMMSS.ECF") that workstations leave in its shared folder, runs each command on the
// printer and writes the reply ("RetornoHHMMSS.ECF", section [RETORNO ECF]) into the requesting
// workstation's C:\, then removes the request. Each reply goes to the workstation named by its
// request's "Origem" and says so in its own "Origem" key.
//
// A request is run at most once. Before it runs it is renamed "PedidoHHMMSS.TOMADO" (taken); when
// its reply is complete under a temporary name it becomes "PedidoHHMMSS.RESPONDIDO", the reply is
// moved into place and the request removed. A service stopped half way (a crash, a power cut)
// finds at its next pass: a taken request, whose command may have run, answered as failed
// ("Retorno" 0) and written to its log, never run again; an answered one, whose reply is moved into
// place if it is still under its temporary name. Each pass holds a lock on the request folder, so a
// second copy of the service never takes a request of a pass still running for one left behind.

#include <QString>
#include <QStringList>

namespace kvt::devices {

class SharedPrinterService {
public:
    // requestFolder: the shared folder as a Windows path ("F:\"); replyFolder: where the
    // requesting workstation's C:\ is reached, "%ORIGEM%" standing for its name
    // ("\\%ORIGEM%\C\" through a share per workstation; "C:\" when all share one drive root);
    // logFile: the service's own log (Windows path).
    SharedPrinterService(QString requestFolder, QString replyFolder = QStringLiteral("C:\\"),
                         QString logFile = QStringLiteral("C:\\EcfCompartilhada.log"));
    // Answers what an earlier pass left half done, then serves every complete request waiting;
    // answers how many requests were run.
    int serveWaiting();
    // The reply keys for one command (Retorno, Parametro), as the service sends them back.
    static QStringList run(const QString& command, const QString& parameter);

private:
    struct Request {
        QString command, parameter, origem;
    };
    static Request read(const QString& localFile);
    QString replyFile(const Request& r, const QString& stem) const;   // local path
    void deliver(const QString& taken, const QString& stem, const Request& r, const QString& retorno,
                 const QString& parametro) const;
    void recover(const QString& folder) const;
    void log(const QString& line) const;

    QString requests_, replies_, log_;
};

}  // namespace kvt::devices
