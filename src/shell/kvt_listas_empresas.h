#pragma once
// The customer-specific switches that list companies: one parameter record of company 1 per
// setting (its name is the setting's, `EmpresasSemValidaSubEstoque` …), whose text value holds the
// entries separated by ";" or line breaks. An entry of digits only is a company code; any other is a
// pattern matched against the upper-cased company name, where "*" stands for any run of
// characters (also none) and every other character stands for itself. A setting without a record,
// or with an empty text, names no company. A setting that names one user keeps the code in the
// record's integer value.

#include <QString>
#include <QStringList>

namespace kvt::shell {

// Whether an entry list names the company (`nomeEmpresa` is upper-cased before matching).
bool ListaNomeiaEmpresa(const QString& lista, const QString& nomeEmpresa, int codigoEmpresa);
// Whether a "*" pattern matches the whole text (case as given).
bool PadraoConfere(const QString& padrao, const QString& texto);

// The setting's entry list as stored ("" without a record).
QString ListaEmpresas(const QString& configuracao);
// Whether the setting names the current company (gNomeEmpresa, gEmpresa).
bool EmpresaNaLista(const QString& configuracao);
// Stores the entry list of a setting (installation and tests); false when it could not be written.
bool GravaListaEmpresas(const QString& configuracao, const QString& lista);
// The user code a setting names (0: none).
int UsuarioDaConfiguracao(const QString& configuracao);

}  // namespace kvt::shell
