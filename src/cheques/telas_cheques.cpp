/*
 * Ties the name of each received-cheque screen to a small function that builds it, so that a
 * screen can be opened by its name alone. Registering builds no screen: the constructor runs when
 * the stored function is called, and each call gives a new object. The registration has to run
 * before one of these names is asked for.
 */
#include "cheques/telas_cheques.h"

#include "cheques/baixa_cheque.h"
#include "cheques/baixa_cheque_individual.h"
#include "cheques/baixa_cheque_devolvido_descontado.h"
#include "cheques/consulta_cheque.h"
#include "cheques/lst_cheque_baixados.h"
#include "cheques/emissao_cliente_cheque.h"
#include "cheques/gera_disquete_deposito.h"
#include "cheques/lst_bordero_deposito.h"
#include "cheques/lst_cheque.h"
#include "cheques/lst_cheque_deposito_bancario.h"
#include "cheques/lst_cheque_devolvido.h"
#include "cheques/movimento_cheque.h"
#include "cheques/movimento_cheque_avista.h"
#include "cheques/movimento_cheque_cobranca.h"
#include "cheques/movimento_cheque_devolvido.h"
#include "cheques/movimento_cheque_devolvido_baixado.h"
#include "cheques/relatorio_cheque_cobranca.h"
#include "shell/kvt_programas.h"

namespace kvt::cheques {

// Each name is plain text equal to its class name, and the compiler does not check that they
// agree. When a class is renamed, its text stays behind, and whatever opens the screen by the old
// name goes on using it; change both together or neither.
void registraTelasCheques()
{
    // The object is created without a parent, so whoever calls the function receives a bare
    // pointer and has to see to its lifetime.
    kvt::shell::registraTela("movimento_cheque", [] { return new movimento_cheque(); });
    kvt::shell::registraTela("movimento_cheque_avista", [] { return new movimento_cheque_avista(); });
    kvt::shell::registraTela("baixa_cheque", [] { return new baixa_cheque(); });
    kvt::shell::registraTela("movimento_cheque_devolvido", [] { return new movimento_cheque_devolvido(); });
    kvt::shell::registraTela("movimento_cheque_devolvido_baixado", [] { return new movimento_cheque_devolvido_baixado(); });
    kvt::shell::registraTela("baixa_cheque_devolvido_descontado", [] { return new baixa_cheque_devolvido_descontado(); });
    kvt::shell::registraTela("movimento_cheque_cobranca", [] { return new movimento_cheque_cobranca(); });
    kvt::shell::registraTela("lst_cheque_baixados", [] { return new lst_cheque_baixados(); });
    // Brings in the registrations grouped in registraRelatoriosCheques, so that a single call of
    // registraTelasCheques covers them too.
    registraRelatoriosCheques();
    kvt::shell::registraTela("relatorio_cheque_cobranca", [] { return new relatorio_cheque_cobranca(); });
    kvt::shell::registraTela("baixa_cheque_individual", [] { return new baixa_cheque_individual(); });
    kvt::shell::registraTela("consulta_cheque", [] { return new consulta_cheque(); });
    // The variants for cheques at sight, settled, returned and in collection are classes of their
    // own, not one class opened with a parameter, so each needs its own name and line here.
    kvt::shell::registraTela("consulta_cheque_avista", [] { return new consulta_cheque_avista(); });
    kvt::shell::registraTela("consulta_cheque_baixado", [] { return new consulta_cheque_baixado(); });
    kvt::shell::registraTela("consulta_cheque_devolvido", [] { return new consulta_cheque_devolvido(); });
    kvt::shell::registraTela("consulta_cheque_devolvido_baixado", [] { return new consulta_cheque_devolvido_baixado(); });
    kvt::shell::registraTela("consulta_baixa_cheque_devolvido_descontado",
                             [] { return new consulta_baixa_cheque_devolvido_descontado(); });
    kvt::shell::registraTela("consulta_cheque_cobranca", [] { return new consulta_cheque_cobranca(); });
    kvt::shell::registraTela("lst_cheque", [] { return new lst_cheque(); });
    kvt::shell::registraTela("lst_cheque_avista", [] { return new lst_cheque_avista(); });
    kvt::shell::registraTela("emissao_cliente_cheque", [] { return new emissao_cliente_cheque(); });
    kvt::shell::registraTela("gera_disquete_deposito", [] { return new gera_disquete_deposito(); });
    kvt::shell::registraTela("lst_cheque_deposito_bancario", [] { return new lst_cheque_deposito_bancario(); });
    kvt::shell::registraTela("lst_bordero_deposito", [] { return new lst_bordero_deposito(); });
    kvt::shell::registraTela("lst_bordero_deposito_avista", [] { return new lst_bordero_deposito_avista(); });
    kvt::shell::registraTela("lst_cheque_devolvido", [] { return new lst_cheque_devolvido(); });
    kvt::shell::registraTela("lst_baixa_cheque_devolvido", [] { return new lst_baixa_cheque_devolvido(); });
    kvt::shell::registraTela("lst_baixa_cheque_devolvido_descontado", [] { return new lst_baixa_cheque_devolvido_descontado(); });
}

}  // namespace kvt::cheques
