#include "fiscal/kvt_log_ecf.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <QFile>
#include <QFileInfo>

namespace fiscal {

QString NomeArquivoLogEcf(const QDate& dia)
{
    return "ECF_" + dia.toString("dd") + "_" + dia.toString("MM") + "_" + dia.toString("yyyy") + ".LOG";
}

void CriaLogCupom(const QString& linha)
{
    const QString local = kvt::paths::toLocal(NomeArquivoLogEcf(kvt::clock::today()));
    QString erro;
    if (!QFileInfo(QFileInfo(local).absolutePath()).isDir()) {
        erro = QStringLiteral("Caminho não encontrado");
    } else {
        QFile f(local);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) erro = QStringLiteral("Permissão negada");
        else if (f.write(kvt::codec::toWindows1252(linha + "\r\n")) < 0) erro = f.errorString();
    }
    if (!erro.isEmpty()) {
        kvt::ui::MsgBox(erro);
        kvt::ui::MsgBox("Erro ao criar LOG ECF: " + erro, kvt::ui::vbInformation, "Erro: CriaLogCupom");
    }
}

}  // namespace fiscal
