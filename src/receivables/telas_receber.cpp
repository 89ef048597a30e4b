/*
 * Ties the text names of the receivables screens to the code that builds them. One function hands
 * the shell's registry a name and a small factory for each screen, and calls four further
 * registration functions of this namespace that belong to groups of reports. The functions take no
 * arguments and return nothing, so a caller learns nothing here about what was registered. The
 * includes bring in the complete classes, which the factories need because they construct the
 * objects.
 */
#include "receivables/telas_receber.h"

#include "receivables/baixa_cartao.h"
#include "receivables/baixa_duplicata_receber.h"
#include "receivables/baixa_nota_abastecimento.h"
#include "receivables/baixa_nota_abastecimento_periodo.h"
#include "receivables/consulta_duplicatas.h"
#include "receivables/consulta_movimento_cartao.h"
#include "receivables/consulta_movimento_desconto_personalizado.h"
#include "receivables/consulta_nota_cliente.h"
#include "receivables/consulta_notas.h"
#include "receivables/emissao_analise_nota_abast.h"
#include "receivables/emissao_carta_frete.h"
#include "receivables/emissao_nota_cliente.h"
#include "receivables/emissao_nota_cliente_matricial.h"
#include "receivables/emissao_venda_cliente.h"
#include "receivables/lst_cliente.h"
#include "receivables/lst_duplicatas.h"
#include "receivables/lst_impressao_duplicata.h"
#include "receivables/movimento_cartao_credito.h"
#include "receivables/lst_nota_abastecimento_convenio.h"
#include "receivables/lst_nota_cliente_emissao.h"
#include "receivables/lst_nota_cliente_geral.h"
#include "receivables/movimento_desconto_personalizado.h"
#include "receivables/movimento_duplicata_receber.h"
#include "receivables/movimento_previsao_venda_prazo.h"
#include "receivables/relatorios_cartao.h"
#include "shell/kvt_programas.h"

namespace kvt::receivables {

// A screen can be asked for by its text name only after this has run. To add one, include its
// header above and add a line with its name and factory; a class that is merely included stays out
// of the list, and the compiler gives no sign of it.
void registraTelasReceber()
{
    // Each lambda captures nothing and runs new when it is called, so every call yields a separate
    // object and a raw pointer whose owner is whoever called the factory. No parent is passed
    // here. The text repeats the class name, but the compiler doesn't compare the two: renaming
    // the class leaves the old text in place.
    kvt::shell::registraTela("baixa_duplicata_receber", [] { return new baixa_duplicata_receber(); });
    kvt::shell::registraTela("baixa_nota_abastecimento", [] { return new baixa_nota_abastecimento(); });
    kvt::shell::registraTela("baixa_nota_abastecimento_periodo", [] { return new baixa_nota_abastecimento_periodo(); });
    kvt::shell::registraTela("consulta_duplicata_receber", [] { return new consulta_duplicata_receber(); });
    kvt::shell::registraTela("consulta_baixa_duplicata_receber", [] { return new consulta_baixa_duplicata_receber(); });
    kvt::shell::registraTela("consulta_duplicata_receber_valor", [] { return new consulta_duplicata_receber_valor(); });
    kvt::shell::registraTela("consulta_baixa_nota", [] { return new consulta_baixa_nota(); });
    kvt::shell::registraTela("consulta_nota_cliente", [] { return new consulta_nota_cliente(); });
    kvt::shell::registraTela("consulta_nota_conveniado", [] { return new consulta_nota_conveniado(); });
    kvt::shell::registraTela("lst_duplicata_receber", [] { return new lst_duplicata_receber(); });
    kvt::shell::registraTela("lst_duplicata_paga", [] { return new lst_duplicata_paga(); });
    // Part of the list is delegated from here on: what this function registers isn't repeated by
    // name below, so dropping the call would still compile.
    registraRelatoriosDuplicatas();
    kvt::shell::registraTela("lst_impressao_duplicata", [] { return new lst_impressao_duplicata(); });
    kvt::shell::registraTela("lst_cliente", [] { return new lst_cliente(); });
    kvt::shell::registraTela("lst_cliente_conveniado", [] { return new lst_cliente_conveniado(); });
    registraRelatoriosClientes();
    kvt::shell::registraTela("emissao_venda_cliente", [] { return new emissao_venda_cliente(); });
    registraRelatorioVendaCliente();
    kvt::shell::registraTela("lst_nota_cliente_geral", [] { return new lst_nota_cliente_geral(); });
    kvt::shell::registraTela("EmissaoAnaliseNotaAbast", [] { return new EmissaoAnaliseNotaAbast(); });
    kvt::shell::registraTela("EmissaoCartaFrete", [] { return new EmissaoCartaFrete(); });
    kvt::shell::registraTela("lst_nota_abastecimento_convenio", [] { return new lst_nota_abastecimento_convenio(); });
    kvt::shell::registraTela("lst_nota_cliente_emissao", [] { return new lst_nota_cliente_emissao(); });
    kvt::shell::registraTela("emissao_nota_cliente", [] { return new emissao_nota_cliente(); });
    kvt::shell::registraTela("emissao_nota_cliente_matricial", [] { return new emissao_nota_cliente_matricial(); });
    registraRelatorioNotaCliente();
    kvt::shell::registraTela("movimento_duplicata_receber", [] { return new movimento_duplicata_receber(); });
    kvt::shell::registraTela("consulta_movimento_nota", [] { return new consulta_movimento_nota(); });
    kvt::shell::registraTela("movimento_desconto_personalizado", [] { return new movimento_desconto_personalizado(); });
    kvt::shell::registraTela("movimento_desconto_grupo_cliente", [] { return new movimento_desconto_grupo_cliente(); });
    kvt::shell::registraTela("consulta_movimento_desconto_personalizado",
                             [] { return new consulta_movimento_desconto_personalizado(); });
    kvt::shell::registraTela("movimento_cartao_credito", [] { return new movimento_cartao_credito(); });
    kvt::shell::registraTela("baixa_cartao", [] { return new baixa_cartao(); });
    kvt::shell::registraTela("consulta_movimento_cartao", [] { return new consulta_movimento_cartao(); });
    // The three report classes of relatorios_cartao.h are not named in this list; this call is the
    // only use made of that header here.
    registraRelatoriosCartao();
    kvt::shell::registraTela("movimento_previsao_venda_prazo", [] { return new movimento_previsao_venda_prazo(); });
}

}  // namespace kvt::receivables
