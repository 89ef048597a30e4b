/*
 * Hands the shell a factory for each fiscal report screen, pairing a name text with a lambda that
 * creates the screen.
 */
#include "fiscal_reports/telas_relatorios_fiscais.h"

#include "fiscal_reports/EmissaoResumoCupomFiscal.h"
#include "fiscal_reports/GeraArquivoSintegra.h"
#include "fiscal_reports/consulta_movimento_cupom_fiscal.h"
#include "fiscal_reports/envia_email.h"
#include "fiscal_reports/exporta_importa.h"
#include "fiscal_reports/lst_venda_cupom.h"
#include "shell/kvt_programas.h"

namespace kvt::fiscal_reports {

void registraTelasRelatoriosFiscais()
{
    // Only the lambda is passed, so no screen is built by this function itself; each call of a
    // lambda makes a new one, without a parent.
    kvt::shell::registraTela("lst_venda_cupom", [] { return new lst_venda_cupom(); });
    kvt::shell::registraTela("consulta_movimento_cupom_fiscal", [] { return new consulta_movimento_cupom_fiscal(); });
    kvt::shell::registraTela("EmissaoResumoCupomFiscal", [] { return new EmissaoResumoCupomFiscal(); });
    kvt::shell::registraTela("exporta_importa", [] { return new exporta_importa(); });
    kvt::shell::registraTela("GeraArquivoSintegra", [] { return new GeraArquivoSintegra(); });
    kvt::shell::registraTela("envia_email", [] { return new envia_email(); });
}

}  // namespace kvt::fiscal_reports
