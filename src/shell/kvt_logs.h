#pragma once
// The dated text logs: one file per area and day (per hour for the pump automation, per month for
// the totalizers), lines "HH:MM:SS - text", Windows-1252, CR LF. Each call opens, appends and
// closes, and each line is flushed as it is written, so a crash loses at most the line being
// written. A log that cannot be written is reported to the user and the caller goes on.

#include <QString>
#include <QStringList>

void CriaLogKVT(const QString& texto, const QString& descricao = QString(), const QString& detalhe = QString());
void CriaLogConveniencia(const QString& texto, const QString& descricao = QString(),
                         const QString& detalhe = QString());
void CriaLogAutomacao(const QString& texto);
// marca: "COMPANY", "HOROUSTECH", "EZTECH" or "IONICS".
void CriaLogAutomacaoEncerrante(const QString& marca, const QString& texto);
// The ECF log of the sale screens and day routines: "C:\VB5\KVT\DATA\ECF_dd_mm_yyyy.LOG".
void CriaLogCupom(const QString& texto);

// The writing every log shares: the lines appended to the file (false, and the error's text,
// when it cannot be), and a failure told to the user (the error's text, then the writer's own).
bool AcrescentaLinhasLog(const QString& arquivoWindows, const QStringList& linhas, QString* erro);
void InformaFalhaLog(const QString& erro, const QString& mensagem, const QString& titulo);

// The Windows paths of today's files (now: the moment of the call).
QString ArquivoLogKVT();
QString ArquivoLogConveniencia();
QString ArquivoLogAutomacao();
QString ArquivoLogCupom();
// "" for a brand outside the four.
QString ArquivoLogAutomacaoEncerrante(const QString& marca);
