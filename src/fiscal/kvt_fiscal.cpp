#include "fiscal/kvt_fiscal.h"

#include "devices/bematech.h"
#include "devices/elgin.h"
#include "fiscal/kvt_ecf_quick.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_variaveis_globais.h"

using namespace kvt::devices::bematech;

int gRetornoBematech = 0;

namespace {
const QString kArquivoIni = QStringLiteral("c:\\Varneto.Net\\kvt.ini");
}

MarcaEcf MarcaEcfDoTexto(const QString& texto)
{
    if (texto == "BEMATECH") return MarcaEcf::Bematech;
    if (texto == "DARUMA") return MarcaEcf::Daruma;
    if (texto == "DARUMAFW") return MarcaEcf::DarumaFW;
    if (texto == "ELGIN") return MarcaEcf::Elgin;
    if (texto == "MECAF") return MarcaEcf::Mecaf;
    if (texto == "SCHALTER") return MarcaEcf::Schalter;
    if (texto == "QUICK") return MarcaEcf::Quick;
    return MarcaEcf::Nenhuma;
}

QString TextoImpressoraFiscal() { return LeIni("CUPOM FISCAL", "Impressora Fiscal", kArquivoIni); }

MarcaEcf MarcaEcfConfigurada() { return MarcaEcfDoTexto(TextoImpressoraFiscal()); }

void AcionaGaveta(MarcaEcf marca)
{
    switch (marca) {
    case MarcaEcf::Bematech: kvt::devices::bematech::Bematech_FI_AcionaGaveta(); break;
    case MarcaEcf::Quick: EcfQuickAbreGaveta(); break;
    case MarcaEcf::Elgin: kvt::devices::elgin::Elgin_AcionaGaveta(); break;
    default: break;
    }
}

bool EcfInstalada()
{
    try {
        return LeIni("CUPOM FISCAL", "ECF Instalada", kArquivoIni) == "SIM";
    } catch (...) {
        return false;
    }
}

QString CodigoModeloEcf(const QString& modelo)
{
    struct Padrao { const char* inicio; bool exato; const char* codigo; };
    static const Padrao padroes[] = {
        {"MP-20 FI II", false, "BE6"},   {"MP-40 FI II", false, "BE8"},   {"MP-25 FI", true, "BEB"},
        {"MP-50 FI", false, "BEC"},      {"MP-2000 TH FI", false, "BED"}, {"MP-2100 TH FI", false, "BEE"},
        {"MP-3000 TH FI", false, "BEF"}, {"MP-6000 TH FI", false, "BEG"}, {"MP-6100 TH FI", false, "BEH"},
        {"MP-4000 TH FI", false, "BEJ"},
    };
    for (const auto& p : padroes) {
        const QString inicio = QString::fromLatin1(p.inicio);
        if (p.exato ? modelo == inicio : modelo.startsWith(inicio)) return QString::fromLatin1(p.codigo);
    }
    return QStringLiteral("BEX");
}

bool ImpressoraBematechLigada()
{
    try {
        gRetornoBematech = Bematech_FI_VerificaImpressoraLigada();
    } catch (const kvt::devices::LibraryMissing&) {
        gRetornoBematech = 0;
        return false;
    }
    return gRetornoBematech == 1;
}

QString MensagemRetornoBematech(int codigo)
{
    switch (codigo) {
    case 0: return QStringLiteral("Erro de Comunicação!");
    case -4: return QStringLiteral("Arquivo ini não encontrado ou parâmetro inválido para o nome da porta!");
    case -5: return QStringLiteral("Erro ao abrir a porta de comunicação!");
    case -6: return QStringLiteral("A Impressora se encontra DESLIGADA!");
    case -8: return QStringLiteral("Erro ao criar ou gravar no arquivo status.txt ou retorno.txt!");
    default: return QStringLiteral("Erro não identificado!");
    }
}

bool EcfBematechReducaoZPendente()
{
    try {
        CriaLogCupom("Bematech_FI_VerificaZPendente(xStatusRZ)");
        QString status(1, ' ');
        gRetornoBematech = Bematech_FI_VerificaZPendente(status);
        CriaLogCupom("Bematech_FI_VerificaZPendente(xStatusRZ) - xStatusRZ=" + status + " - BemaRetorno="
                     + QString::number(gRetornoBematech));
        return gRetornoBematech == 1 && status == "1";
    } catch (const kvt::devices::LibraryMissing& e) {
        CriaLogCupom(kvt::clock::time().toString("hh:mm:ss") + " - Erro: EcfBematechReducaoZPendente Erro="
                     + QString::number(e.number()) + e.description());
        return false;
    }
}

int IndiceAliquota(const QString& codigoFiscal)
{
    if (codigoFiscal == "FF") return -2;
    if (codigoFiscal == "II") return -3;
    if (codigoFiscal == "NN") return -4;
    if (codigoFiscal.size() == 2 && codigoFiscal[0].isDigit() && codigoFiscal[1].isDigit()
        && codigoFiscal[0].unicode() < 128 && codigoFiscal[1].unicode() < 128)
        return codigoFiscal.toInt() - 1;
    return -2;
}
