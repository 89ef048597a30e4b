/*
 * Fills two registries for staff and payroll: the screens, each under a name with a function that
 * creates it, and then the report definitions. Nothing is constructed here except the small
 * creating functions, so a screen comes into being only when its function is called.
 */
#include "staff/telas_staff.h"

#include "shell/kvt_programas.h"
#include "staff/consulta_movimento_folha.h"
#include "staff/emissao_advertencia_suspencao.h"
#include "staff/emissao_funcionario.h"
#include "staff/emissao_grps.h"
#include "staff/emissao_kit_documento_funcionario.h"
#include "staff/emissao_recibo.h"
#include "staff/emissao_recibo_folha_pagamento.h"
#include "staff/emissao_resumo_folha_pagamento.h"
#include "staff/emissao_rpa.h"
#include "staff/lst_falta_funcionario.h"
#include "staff/movimento_advertencia_suspencao.h"
#include "staff/movimento_falta_funcionario.h"
#include "staff/movimento_folha.h"
#include "staff/quadro_funcionario.h"
#include "staff/recibo_beneficio.h"
#include "staff/relatorios_medidas.h"
#include "staff/relatorios_staff.h"

namespace kvt::staff {

// A new screen needs its header included above and one line here. The name in quotes equals the
// class name in each of these lines; it is plain text, so the compiler does not notice a
// misspelling.
void registraTelasStaff()
{
    // The function returns a new object on each call and passes no parent, so whoever calls it
    // receives the screen without a Qt owner set here.
    kvt::shell::registraTela("movimento_folha", [] { return new movimento_folha(); });
    kvt::shell::registraTela("consulta_movimento_folha", [] { return new consulta_movimento_folha(); });
    kvt::shell::registraTela("emissao_recibo_folha_pagamento", [] { return new emissao_recibo_folha_pagamento(); });
    kvt::shell::registraTela("emissao_resumo_folha_pagamento", [] { return new emissao_resumo_folha_pagamento(); });
    kvt::shell::registraTela("emissao_grps", [] { return new emissao_grps(); });
    kvt::shell::registraTela("movimento_falta_funcionario", [] { return new movimento_falta_funcionario(); });
    // The report definition added by registraRelatoriosStaff bears this same name. The two do not
    // replace each other: this one goes through registraTela, the other through RegistraRelatorio.
    kvt::shell::registraTela("lst_falta_funcionario", [] { return new lst_falta_funcionario(); });
    kvt::shell::registraTela("movimento_advertencia_suspencao",
                             [] { return new movimento_advertencia_suspencao(); });
    kvt::shell::registraTela("emissao_advertencia", [] { return new emissao_advertencia(); });
    kvt::shell::registraTela("emissao_suspencao", [] { return new emissao_suspencao(); });
    kvt::shell::registraTela("lst_quadro_funcionario", [] { return new lst_quadro_funcionario(); });
    kvt::shell::registraTela("consulta_quadro_funcionario", [] { return new consulta_quadro_funcionario(); });
    kvt::shell::registraTela("emissao_funcionario_ficha", [] { return new emissao_funcionario_ficha(); });
    kvt::shell::registraTela("emissao_funcionario", [] { return new emissao_funcionario(); });
    kvt::shell::registraTela("emissao_cesta_basica", [] { return new emissao_cesta_basica(); });
    kvt::shell::registraTela("emissao_vale_transporte", [] { return new emissao_vale_transporte(); });
    kvt::shell::registraTela("emissao_rpa", [] { return new emissao_rpa(); });
    kvt::shell::registraTela("emissao_recibo", [] { return new emissao_recibo(); });
    kvt::shell::registraTela("emissao_kit_documento_funcionario",
                             [] { return new emissao_kit_documento_funcionario(); });
    // These calls add report definitions, not screens. The first adds the absence list, and the
    // last adds the letters of warnings and suspensions.
    registraRelatoriosStaff();
    registraRelatoriosBeneficio();
    registraRelatoriosFuncionario();
    registraRelatoriosMedidas();
}

}  // namespace kvt::staff
