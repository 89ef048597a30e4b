#pragma once
// The Mecaf printer's replies and status bits.

#include <QString>

QString RetornoMecaf(int& codigo);
QString LeRetornoMecaf(int& codigo);
bool BitStatusMecaf(int n);
// The status bit of a 40-character status text as TransStatus answers it.
bool BitDoStatusMecaf(const QString& status, int n);
