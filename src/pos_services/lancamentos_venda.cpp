#include "pos_services/lancamentos_venda.h"

#include "platform/ui.h"

namespace kvt::pos_services {

void MostraAvisos(const Avisos& avisos)
{
    for (const Aviso& a : avisos) kvt::ui::MsgBox(a.texto, a.estilo, a.titulo);
}

int IncluiMovimentoCaixa(const ContextoVenda&, const LancamentoCaixa&, Avisos*) { return 0; }
bool ExcluiMovimentoCaixa(const ContextoVenda&, const cMovimentoCupomFiscal&, const QString&, Avisos*) { return false; }
bool SubtraiEstoque(const ContextoVenda&, int, kvt::Currency, int, Avisos*) { return false; }
bool AdicionaEstoque(const ContextoVenda&, int, kvt::Currency, int, Avisos*) { return false; }
bool SubtraiEstoqueCombustivel(const ContextoVenda&, int, kvt::Currency, Avisos*) { return false; }
bool AdicionaVendaProduto(const ContextoVenda&, const cMovimentoCupomFiscal&, const ItemDigitado&, Avisos*) { return false; }
bool SubtraiVendaProduto(const ContextoVenda&, const cMovimentoCupomFiscal&, Avisos*) { return false; }
int IncluiNotaAbastecimento(const ContextoVenda&, const NotasCupom&, Avisos*) { return 0; }
bool AtualizaTabelaNotaAbastecimento(const ContextoVenda&, const cMovimentoCupomFiscal&, int, ItemDigitado&,
                                     const DescontoCliente&, Avisos*)
{
    return false;
}
bool ExcluiNotaAbastecimento(const ContextoVenda&, const cMovimentoCupomFiscal&, Avisos*) { return false; }
bool CriaAberturaCaixa(const ContextoVenda&, int, int, int, Avisos*) { return false; }

}  // namespace kvt::pos_services
