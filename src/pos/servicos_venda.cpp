// The sale item's reads and postings in the program: the stock rows, the customer's open bills and
// fuelling notes, and the postings routines of
// the sale (stock and sub-stock, fuel register, product sale, the manual screen's fuelling note),
// their messages collected while the item's transaction is open and told after it.

#include "pos/item_venda.h"

#include "pos_services/lancamentos_venda.h"
#include "records/cDuplicataReceber.h"
#include "records/cEstoque.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cSubEstoque.h"

#include <memory>

namespace kvt::pos {

namespace ps = kvt::pos_services;

// Builds the table of functions through which the sale item reaches the records and postings. The
// table holds references to the item and its motor, so both must outlive it. Each read opens its
// own record object per call, and a missing row comes back as an empty optional, which differs
// from a row holding zero.
ServicosVenda ServicosDoPrograma(ItemVenda& item)
{
    // The lambdas run after this function has returned, so they share ownership of the one notice
    // list.
    auto avisos = std::make_shared<ps::Avisos>();
    MotorVenda& m = item.motor;
    // The posting context is asked for at each call, so a posting works with the motor's state of
    // that moment and not with the state at wiring time.
    auto contexto = [&m] { return m.contextoPostagens(); };
    ServicosVenda s;
    s.estoque = [](int empresa, int produto) -> std::optional<EstoqueProduto> {
        cEstoque e;
        if (!e.LocalizarCodigo(empresa, produto)) return std::nullopt;
        return EstoqueProduto{e.PrecoVenda, e.Quantidade, {}};
    };
    s.subEstoque = [](int empresa, int produto, int tipo) -> std::optional<Currency> {
        cSubEstoque e;
        if (!e.LocalizarCodigo(empresa, produto, tipo)) return std::nullopt;
        return e.Quantidade;
    };
    s.totalDuplicatas = [](int empresa, int cliente) { return cDuplicataReceber().TotalizaCliente(empresa, cliente); };
    s.totalNotas = [](int empresa, int cliente) { return cMovimentoNotaAbastecimento().TotalizaCliente(empresa, cliente); };
    s.duplicataVencida = [](int cliente) -> std::optional<DuplicataVencida> {
        cDuplicataReceber d;
        if (!d.ExisteDuplicataVencida(cliente)) return std::nullopt;
        return DuplicataVencida{d.DataVencimento, d.ValorVencimento};
    };
    s.subtraiEstoque = [contexto, avisos](int produto, Currency q, int sub) {
        return ps::SubtraiEstoque(contexto(), produto, q, sub, avisos.get());
    };
    s.subtraiEstoqueCombustivel = [contexto, avisos](const cMovimentoCupomFiscal& l) {
        return ps::SubtraiEstoqueCombustivel(contexto(), int(l.CodigoProduto), l.Quantidade, avisos.get());
    };
    s.adicionaVendaProduto = [contexto, avisos, &item](const cMovimentoCupomFiscal& l) {
        ps::ItemDigitado d;
        d.valorUnitario = item.precoLista;
        d.valorTotalSemDesconto = item.totalLista;
        d.totalCombinado = item.totalPrecoCliente;
        return ps::AdicionaVendaProduto(contexto(), l, d, avisos.get());
    };
    s.notaAbastecimento = [contexto, avisos, &item](const cMovimentoCupomFiscal& l) {
        ps::ItemDigitado d;
        d.valorUnitario = item.precoLista;
        d.valorTotalSemDesconto = item.totalLista;
        d.totalCombinado = item.totalPrecoCliente;
        // Lets the posting ask the item for the customer's own discount on a product, so that rule
        // stays in one place.
        const ps::DescontoCliente desconto = [&item](int cliente, int produto, Currency preco) {
            return item.DescontoPersonalizado(cliente, produto, preco);
        };
        const bool ok = ps::AtualizaTabelaNotaAbastecimento(contexto(), l, int(l.NumeroCupom), d, desconto, avisos.get());
        // The posting works on the local d, so the agreed total is carried back to the item here,
        // whether or not the posting succeeded.
        item.totalPrecoCliente = d.totalCombinado;
        return ok;
    };
    s.vendaConveniencia = [contexto](const cMovimentoCupomFiscal& l) { return ps::GravaVendaConveniencia(contexto(), l); };
    // Clears the list in place after telling it, because the posting lambdas hold the same list
    // and the next item must not repeat old notices.
    s.mostraAvisos = [avisos] {
        ps::MostraAvisos(*avisos);
        avisos->clear();
    };
    return s;
}

}  // namespace kvt::pos
