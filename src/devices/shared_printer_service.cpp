#include "devices/shared_printer_service.h"

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/sim_text.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvt::devices {

using namespace bematech;

SharedPrinterService::SharedPrinterService(QString requestFolder, QString replyFolder, QString logFile)
    : requests_(std::move(requestFolder)), replies_(std::move(replyFolder)), log_(std::move(logFile))
{
    if (!requests_.endsWith('\\')) requests_ += '\\';
    if (!replies_.endsWith('\\')) replies_ += '\\';
}

QStringList SharedPrinterService::run(const QString& command, const QString& parameter)
{
    QStringList a = parameter.split("|@|");
    while (a.size() < 9) a.append(QString());
    int r = 0;
    QString back;
    try {
        if (command == "Abre Porta Serial") r = Bematech_FI_AbrePortaSerial();
        else if (command == "Verifica Impressora Ligada") r = Bematech_FI_VerificaImpressoraLigada();
        else if (command == "Flags Fiscais") {
            int flags = 0;
            r = Bematech_FI_FlagsFiscais(flags) == 1 ? flags : 0;
        } else if (command == "Dados Ultima Reducao") {
            back = QString(631, ' ');
            r = Bematech_FI_DadosUltimaReducao(back);
        } else if (command == "Nomeia Departamento") r = Bematech_FI_NomeiaDepartamento(a[0].toInt(), a[1]);
        else if (command == "Retorno Impressora") {
            int ack = 0, st1 = 0, st2 = 0;
            r = Bematech_FI_RetornoImpressora(ack, st1, st2);
            back = QString("%1|@|%2|@|%3|@|").arg(ack).arg(st1).arg(st2);
        } else if (command == "Inicia Fechamento Cupom") r = Bematech_FI_IniciaFechamentoCupom(a[0], a[1], a[2]);
        else if (command == "Numero do Cupom") {
            back = QString(6, ' ');
            r = Bematech_FI_NumeroCupom(back);
        } else if (command == "Data e Hora") {
            QString d(6, ' '), h(6, ' ');
            r = Bematech_FI_DataHoraImpressora(d, h);
            back = d + "|@|" + h + "|@|";
        } else if (command == "Abre Cupom") r = Bematech_FI_AbreCupom(a[0]);
        else if (command == "Vende Item Departamento")
            r = Bematech_FI_VendeItemDepartamento(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        else if (command == "Efetua Forma Pagamento Descricao Forma")
            r = Bematech_FI_EfetuaFormaPagamentoDescricaoForma(a[0], a[1], a[2]);
        else if (command == "Termina Fechamento Cupom") r = Bematech_FI_TerminaFechamentoCupom(a[0]);
        else if (command == "Abre Comprovante Nao Fiscal Vinculado")
            r = Bematech_FI_AbreComprovanteNaoFiscalVinculado(a[0], a[1], a[2]);
        else if (command == "Usa Comprovante Nao Fiscal Vinculado") r = Bematech_FI_UsaComprovanteNaoFiscalVinculado(a[0]);
        else if (command == "Fecha Comprovante Nao Fiscal Vinculado") r = Bematech_FI_FechaComprovanteNaoFiscalVinculado();
        else r = 0;
    } catch (const LibraryMissing&) {
        r = 0;
    }
    return {QString::number(r), back};
}

namespace {

// The request folder locked for one pass of the service; released by the system if it dies.
class FolderLock {
public:
    explicit FolderLock(const QString& local)
        : fd_(::open(QFile::encodeName(local).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0)
                if (errno != EINTR) {
                    ::close(fd_);
                    fd_ = -1;
                    break;
                }
    }
    ~FolderLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }
private:
    int fd_;
};

// A plain rename that never copies: a request taken by one pass is never also left for another.
bool move(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

constexpr char kTaken[] = ".TOMADO";
constexpr char kAnswered[] = ".RESPONDIDO";

}  // namespace

SharedPrinterService::Request SharedPrinterService::read(const QString& localFile)
{
    return {simtext::iniValue(localFile, "PEDIDO ECF", "Comando"), simtext::iniValue(localFile, "PEDIDO ECF", "Parametro"),
            simtext::iniValue(localFile, "PEDIDO ECF", "Origem").trimmed()};
}

QString SharedPrinterService::replyFile(const Request& r, const QString& stem) const
{
    QString folder = replies_;
    folder.replace("%ORIGEM%", r.origem, Qt::CaseInsensitive);
    paths::makeFolder(folder);
    return paths::toLocal(folder + "Retorno" + stem.mid(6, 6) + ".ECF");
}

// Writes the reply of a taken request and ends the request.
void SharedPrinterService::deliver(const QString& taken, const QString& stem, const Request& r, const QString& retorno,
                                   const QString& parametro) const
{
    const QString reply = replyFile(r, stem);
    // Written under another name and renamed, so the workstation never reads half a reply.
    const QString tmp = reply + ".tmp";
    QFile::remove(tmp);
    profile::write("RETORNO ECF", "Retorno", retorno, tmp);
    profile::write("RETORNO ECF", "Comando", r.command, tmp);
    profile::write("RETORNO ECF", "Parametro", parametro, tmp);
    profile::write("RETORNO ECF", "Origem", r.origem, tmp);
    const QString answered = QFileInfo(taken).absolutePath() + "/" + stem + kAnswered;
    move(taken, answered);
    QFile::remove(reply);
    move(tmp, reply);
    QFile::remove(answered);
}

void SharedPrinterService::recover(const QString& folder) const
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QString("Pedido??????") + kAnswered}, QDir::Files, QDir::Name)) {
        const QString answered = dir.filePath(name);
        const QString reply = replyFile(read(answered), name.left(12));
        if (QFile::exists(reply + ".tmp")) {
            QFile::remove(reply);
            move(reply + ".tmp", reply);
        }
        QFile::remove(answered);
    }
    for (const QString& name : dir.entryList({QString("Pedido??????") + kTaken}, QDir::Files, QDir::Name)) {
        const QString taken = dir.filePath(name);
        const QString stem = name.left(12);
        const Request r = read(taken);
        log(stem + ".ECF de " + r.origem + " (Comando=" + r.command
            + ") tomado sem retorno quando o serviço parou: respondido como falha (Retorno=0), sem executar de novo");
        deliver(taken, stem, r, "0", QString());
    }
}

void SharedPrinterService::log(const QString& line) const
{
    const QString local = paths::toLocal(log_);
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile f(local);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(codec::toWindows1252(kvt::clock::now().toString("dd/MM/yyyy hh:mm:ss") + " - " + line + "\r\n"));
}

int SharedPrinterService::serveWaiting()
{
    const QString folder = paths::toLocal(requests_);
    const FolderLock lock(folder);
    if (!lock.held()) return 0;
    recover(folder);
    const QDir dir(folder);
    int served = 0;
    for (const QString& name : dir.entryList({"Pedido??????.ECF"}, QDir::Files, QDir::Name)) {
        const QString stem = name.left(12);
        const QString taken = dir.filePath(stem + kTaken);
        // Taken before it runs: whatever happens from here, it never runs again.
        if (QFile::exists(taken) || !move(dir.filePath(name), taken)) continue;
        const Request r = read(taken);
        const QStringList answer = run(r.command, r.parameter);
        deliver(taken, stem, r, answer[0], answer[1]);
        ++served;
    }
    return served;
}

}  // namespace kvt::devices
