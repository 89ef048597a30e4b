/*
 * Registers the three cheque screens under their names, each with a function that builds a new
 * window when called, and the cheque report's definition; this must run before they are looked up
 * by name.
 */
#include "payables/cheque_telas.h"

#include "payables/cheque_consulta.h"
#include "payables/cheque_emissao_folhas.h"
#include "payables/cheque_relatorio.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_relatorio.h"

namespace kvt::payables {

void registraTelasCheques()
{
    kvt::shell::registraTela("frm_emissao_cheques_folhas", [] { return new frm_emissao_cheques_folhas(); });
    kvt::shell::registraTela("consulta_cheque_folha", [] { return new consulta_cheque_folha(); });
    kvt::shell::registraTela("relatorio_cheque_folha", [] { return new relatorio_cheque_folha(); });
    kvt::shell::RegistraRelatorio(RelatorioChequeFolha());
}

}  // namespace kvt::payables
