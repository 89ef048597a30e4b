#pragma once
// The fiscal module's own ECF log: "ECF_dd_mm_yyyy.LOG" in the current (data) folder, the line
// written as given (its callers begin it with the time). The sale screens' writer of the same
// name, into C:\VB5\KVT\DATA with the time prefixed, is CriaLogCupom of shell/kvt_logs.h.

#include <QDate>
#include <QString>

namespace fiscal {

void CriaLogCupom(const QString& linha);
// "ECF_dd_mm_yyyy.LOG" of a day.
QString NomeArquivoLogEcf(const QDate& dia);

}  // namespace fiscal
