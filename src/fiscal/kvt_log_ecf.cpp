#include "fiscal/kvt_log_ecf.h"

#include "platform/clock.h"
#include "shell/kvt_logs.h"

namespace fiscal {

QString NomeArquivoLogEcf(const QDate& dia)
{
    return "ECF_" + dia.toString("dd") + "_" + dia.toString("MM") + "_" + dia.toString("yyyy") + ".LOG";
}

void CriaLogCupom(const QString& linha)
{
    QString erro;
    if (!AcrescentaLinhasLog(NomeArquivoLogEcf(kvt::clock::today()), {linha}, &erro))
        InformaFalhaLog(erro, "Erro ao criar LOG ECF: " + linha, "Erro: CriaLogCupom");
}

}  // namespace fiscal
