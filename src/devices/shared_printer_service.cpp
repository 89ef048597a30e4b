#include "devices/shared_printer_service.h"

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/sim_text.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>

namespace kvt::devices {

using namespace bematech;

SharedPrinterService::SharedPrinterService(QString requestFolder, QString replyFolder)
    : requests_(std::move(requestFolder)), replies_(std::move(replyFolder))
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

int SharedPrinterService::serveWaiting()
{
    const QString folder = paths::toLocal(requests_);
    const QStringList names = QDir(folder).entryList({"Pedido??????.ECF"}, QDir::Files, QDir::Name);
    int served = 0;
    for (const QString& name : names) {
        const QString request = QDir(folder).filePath(name);
        const QString command = simtext::iniValue(request, "PEDIDO ECF", "Comando");
        const QString parameter = simtext::iniValue(request, "PEDIDO ECF", "Parametro");
        const QString origem = simtext::iniValue(request, "PEDIDO ECF", "Origem").trimmed();
        const QStringList answer = run(command, parameter);
        QString folder = replies_;
        folder.replace("%ORIGEM%", origem, Qt::CaseInsensitive);
        paths::makeFolder(folder);
        const QString reply = paths::toLocal(folder + "Retorno" + name.mid(6, 6) + ".ECF");
        // Written under another name and renamed, so the workstation never reads half a reply.
        const QString tmp = reply + ".tmp";
        QFile::remove(tmp);
        profile::write("RETORNO ECF", "Retorno", answer[0], tmp);
        profile::write("RETORNO ECF", "Comando", command, tmp);
        profile::write("RETORNO ECF", "Parametro", answer[1], tmp);
        profile::write("RETORNO ECF", "Origem", origem, tmp);
        QFile::remove(reply);
        QFile::rename(tmp, reply);
        QFile::remove(request);
        ++served;
    }
    return served;
}

}  // namespace kvt::devices
