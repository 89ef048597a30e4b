#pragma once
// The audit trail: one row of `Auditoria` per call.

#include "platform/currency.h"

#include <QString>

// Writes one audit row (user, date, time, line, screen, operation, computer, text) and answers
// whether it was written. A failed insert never aborts the caller's operation.
bool GravaAuditoria(int linha, const QString& nomeTela, int operacao, const QString& texto = QString());

// An amount written into an audit text as a plain number: the decimal comma, no thousands dots,
// no trailing zeros ("95,5", "50").
QString NumeroAuditoria(const kvt::Currency& valor);
