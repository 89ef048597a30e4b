/*
 * Registers the ten report screens with the shell, each as a text key paired with a lambda that
 * creates the screen. Registering constructs no widget by itself: a screen comes into being when
 * its lambda is called, and the raw pointer it returns goes to that caller.
 */
#include "reports/telas_relatorios.h"

#include "reports/EmissaoMovimentoCaixa.h"
#include "reports/emissao_caixa_pista.h"
#include "reports/emissao_movimentacao_diaria.h"
#include "reports/emissao_movimento_digitacao.h"
#include "reports/emissao_analise_geral.h"
#include "reports/emissao_analise_movimentacao_postos.h"
#include "reports/emissao_balanco.h"
#include "reports/emissao_caixa_simplificado.h"
#include "reports/emissao_resumo_movimentacao_postos.h"
#include "reports/lst_auditoria.h"
#include "shell/kvt_programas.h"

namespace kvt::reports {

void registraTelasRelatorios()
{
    // The key repeats the class name as plain text, so renaming the class does not change it and
    // the compiler reports no mismatch. No parent is passed, so lst_auditoria starts with its
    // nullptr default.
    kvt::shell::registraTela("lst_auditoria", [] { return new lst_auditoria(); });
    kvt::shell::registraTela("emissao_caixa_pista", [] { return new emissao_caixa_pista(); });
    kvt::shell::registraTela("EmissaoMovimentoCaixa", [] { return new EmissaoMovimentoCaixa(); });
    kvt::shell::registraTela("emissao_movimentacao_diaria", [] { return new emissao_movimentacao_diaria(); });
    kvt::shell::registraTela("emissao_movimento_digitacao", [] { return new emissao_movimento_digitacao(); });
    kvt::shell::registraTela("emissao_caixa_simplificado", [] { return new emissao_caixa_simplificado(); });
    kvt::shell::registraTela("emissao_analise_movimentacao_postos", [] { return new emissao_analise_movimentacao_postos(); });
    kvt::shell::registraTela("emissao_balanco", [] { return new emissao_balanco(); });
    kvt::shell::registraTela("emissao_analise_geral", [] { return new emissao_analise_geral(); });
    kvt::shell::registraTela("emissao_resumo_movimentacao_postos", [] { return new emissao_resumo_movimentacao_postos(); });
}

}  // namespace kvt::reports
