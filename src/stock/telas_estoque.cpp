/*
 * Fills the shell's screen registry with the product and stock screens, pairing each name with a
 * small factory that builds the screen of that class. Registering creates no widget: the new
 * stands inside the lambda, so a constructor runs when its factory is called, not here. The
 * factories capture nothing, so they depend on no state of this function and stay valid after it
 * returns. Every call of a factory yields a separate object through a raw pointer, which the
 * caller receives along with the question of who deletes it.
 */
#include "stock/telas_estoque.h"

#include "shell/kvt_programas.h"
#include "stock/consulta_estoque.h"
#include "stock/consulta_movimento_oleo.h"
#include "stock/EmissaoLivroPrecoDiferenciado.h"
#include "stock/EmissaoAnaliseMovEstoque.h"
#include "stock/consulta_movimento_produto.h"
#include "stock/emissao_analise_inventario.h"
#include "stock/emissao_analise_venda_produto.h"
#include "stock/emissao_analise_vendas_funcionarios.h"
#include "stock/emissao_planilha_produtos.h"
#include "stock/emissao_movimento_lubrificante.h"
#include "stock/giro_estoque.h"
#include "stock/lstComparaCupomLubrif.h"
#include "stock/lst_entrada_produto.h"
#include "stock/lst_entrada_produto_conferencia.h"
#include "stock/lst_inventario_produto.h"
#include "stock/lst_movimentacao_estoque.h"
#include "stock/movimento_entrada_produto.h"
#include "stock/movimento_oleo_diverso.h"
#include "stock/movimento_saida_transferencia_produto.h"
#include "stock/processamento_custo_produto.h"
#include "stock/processamento_estoque.h"
#include "stock/pro_encerramento_inventario.h"

namespace kvt::stock {

// Has to run before a screen of this module is asked for by name. A new screen needs two things
// here: its header among the includes, since new needs the complete class, and its own line below.
void registraTelasEstoque()
{
    // The key repeats the class name letter for letter, mixed case included, as in
    // ConsultaEstoque. The compiler does not compare the two, so a misspelt key still builds and
    // shows up only when the name is looked up.
    kvt::shell::registraTela("movimento_oleo_diverso", [] { return new movimento_oleo_diverso(); });
    kvt::shell::registraTela("consulta_movimento_oleo", [] { return new consulta_movimento_oleo(); });
    kvt::shell::registraTela("movimento_entrada_produto", [] { return new movimento_entrada_produto(); });
    kvt::shell::registraTela("movimento_saida_transferencia_produto", [] { return new movimento_saida_transferencia_produto(); });
    kvt::shell::registraTela("ConsultaEstoque", [] { return new ConsultaEstoque(); });
    kvt::shell::registraTela("consulta_movimento_entrada_produto", [] { return new consulta_movimento_entrada_produto(); });
    kvt::shell::registraTela("consulta_movimento_saida_transferencia_produto",
                             [] { return new consulta_movimento_saida_transferencia_produto(); });
    kvt::shell::registraTela("lst_entrada_produto", [] { return new lst_entrada_produto(); });
    kvt::shell::registraTela("lst_inventario_produto", [] { return new lst_inventario_produto(); });
    kvt::shell::registraTela("lst_entrada_produto_conferencia", [] { return new lst_entrada_produto_conferencia(); });
    kvt::shell::registraTela("emissao_movimento_lubrificante", [] { return new emissao_movimento_lubrificante(); });
    kvt::shell::registraTela("emissao_analise_vendas_funcionarios", [] { return new emissao_analise_vendas_funcionarios(); });
    kvt::shell::registraTela("EmissaoLivroPrecoDiferenciado", [] { return new EmissaoLivroPrecoDiferenciado(); });
    kvt::shell::registraTela("emissao_analise_inventario", [] { return new emissao_analise_inventario(); });
    kvt::shell::registraTela("emissao_analise_giro_estoque", [] { return new emissao_analise_giro_estoque(); });
    kvt::shell::registraTela("lst_estoque_medio", [] { return new lst_estoque_medio(); });
    kvt::shell::registraTela("emissao_planilha_produtos", [] { return new emissao_planilha_produtos(); });
    kvt::shell::registraTela("lstComparaCupomLubrif", [] { return new lstComparaCupomLubrif(); });
    kvt::shell::registraTela("emissao_analise_venda_produto", [] { return new emissao_analise_venda_produto(); });
    // The processing screens are registered like the lists: this line starts no processing and
    // does not even construct the screen.
    kvt::shell::registraTela("processamento_estoque", [] { return new processamento_estoque(); });
    // A class of its own beside processamento_estoque; the keys differ only by the suffix, so key
    // and class must be changed together.
    kvt::shell::registraTela("processamento_estoque_fiscal", [] { return new processamento_estoque_fiscal(); });
    kvt::shell::registraTela("pro_encerramento_inventario", [] { return new pro_encerramento_inventario(); });
    kvt::shell::registraTela("processamento_custo_produto", [] { return new processamento_custo_produto(); });
    kvt::shell::registraTela("lst_movimentacao_estoque", [] { return new lst_movimentacao_estoque(); });
    kvt::shell::registraTela("EmissaoAnaliseMovEstoque", [] { return new EmissaoAnaliseMovEstoque(); });
}

}  // namespace kvt::stock
