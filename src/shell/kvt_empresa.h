#pragma once
// The current company and what the program derives from it: name, city and state, its
// configuration flags, the data-entry release window, the broadband parameters, the last company
// of the previous run and the binding of a fiscal-printer workstation to its company.

#include <QString>

class QComboBox;

class cConfiguracao;

namespace kvt::shell {

// The company of the previous run from the start-up record (created for company 1 when missing).
void CarregaUltimaEmpresa();
// City, state and group-portal code of gEmpresa ("Vudezov", "GO" for a company not found).
void LeDetalhesEmpresa();
// Shifts per day, unified cash desk and automation of gEmpresa; the defaults row when missing.
void LeConfiguracaoEmpresa();
bool IncluiConfiguracaoPadrao();
// The values the program writes for a company without configuration.
void PreencheConfiguracaoPadrao(cConfiguracao& c, int empresa);
// The release window of gEmpresa for this workstation's movement type.
void CarregaLiberacaoDigitacao();
int TipoMovimentoEstacao();

// A company's switch among its named parameters (table Parametro, the logical value): off when
// the company has no such parameter. The company settings of the Mapa Resumo
// ("MapaResumoConferencia", "MapaResumoOcultaNumero" ...) are such parameters of the current company.
bool ParametroLigado(int empresa, const QString& nome);

// The broadband parameters of company 1: gInternetBandaLarga, and whether the periodic
// group-portal check is to run (the caller switches the check and the button).
struct ParametrosEmpresa {
    bool bandaLarga = false;
    bool notificacaoPeriodica = false;
};
ParametrosEmpresa LeParametrosEmpresa();

// The company combo: items are the company names with their code as data.
void PreencheEmpresas(QComboBox* combo);
// Sets the combo to a company code; false when it is not listed.
bool MostraEmpresa(QComboBox* combo, int codigo);

// Binds a fiscal-printer workstation to the company named in its settings by walking the combo;
// false when the program must end (the message has been shown).
bool VerificaEmpresaEcf(QComboBox* combo);

}  // namespace kvt::shell
