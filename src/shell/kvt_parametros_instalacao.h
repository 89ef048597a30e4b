#pragma once
// The rules of particular installations (a customer whose lookups are blocked, an agreement
// customer, the cash-desk rules), kept as named parameters of company 1; each is off (0) unless
// set.

#include <QString>

namespace kvt::shell {

// The whole-number value of the installation's parameter; 0 when it is not set.
int ParametroDaInstalacao(const QString& nome);
// Whether the installation's parameter is on (its logical value, or a whole number above 0).
bool ParametroLigadoDaInstalacao(const QString& nome);
// A customer code kept as an installation rule ("Cliente Consulta Bloqueada" ...); 0 when not set.
inline int ClienteDaInstalacao(const QString& nome) { return ParametroDaInstalacao(nome); }

}  // namespace kvt::shell
