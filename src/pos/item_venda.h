#pragma once
// The sale item of the three sale screens over the sale engine: the product box (code, bar code,
// scale label), the amounts of the item (quantity, unit price, total, cut or rounded to the cent
// as each box asks), the customer price rules, the credit and stock checks, the item printed on
// the workstation's fiscal printer and its recording, the approximate-tax text and the fuel
// voucher. The screens hold the boxes; this class works on their texts (ItemTela), so the whole
// road of an item can run and be tested without a screen.
//
// The postings of an item that belong to the stock, fuel and fuelling-note registers (stock row,
// sub-stock, fuel register, product sale, fuelling note, shop sale) are reached through
// ServicosVenda, one function object per step, which the program connects to the postings
// routines. Each of them is one statement or one transaction of its own.

#include "pos/motor_venda.h"
#include "pos/texto_cupom.h"
#include "pos_services/valores_item.h"
#include "records/cAliquota.h"
#include "records/cCliente.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cProduto.h"

#include <functional>
#include <optional>

namespace kvt::pos {

inline constexpr int kGrupoCombustivel = 4;

// --- Amounts of an item: shared with the shop till (pos_services/valores_item.h).
using kvt::pos_services::EtiquetaBalanca;
using kvt::pos_services::LeEtiquetaBalanca;
using kvt::pos_services::LeValor;
using kvt::pos_services::ModoEtiqueta;
using kvt::pos_services::QuantidadeInteira;
using kvt::pos_services::QuantidadePeloTotal;
using kvt::pos_services::TotalItem;

// --- Customer price rules

// A customer's or a group's agreed price for a product.
struct RegraPreco {
    Currency precoFixo;
    Currency valor;        // per unit; above 0 takes precedence over the percentage
    Currency percentual;
    bool desconto = true;  // lowers the price (false: raises it)
    Currency precoEcf;     // the manual screen prints this unit price when above 0
    bool doGrupo = false;
};
// Price × percent ÷ 100 kept to four decimals (half away from zero).
Currency PercentualDoPreco(Currency preco, Currency percentual);
// The per-unit discount (positive) or surcharge (negative) of a rule on a reference price.
Currency DescontoUnitario(const RegraPreco& regra, Currency precoReferencia);
// The item under a rule: the new unit price and total (unit × quantity rounded to the cent), and
// the discount or surcharge of the total it made.
struct ItemComRegra {
    Currency unitario, total, desconto, acrescimo;
};
ItemComRegra AplicaRegraPreco(const RegraPreco& regra, Currency unitario, Currency quantidade, Currency totalAntes);
// The customer's rule for the product, else (unless soCliente) the rule of its discount group.
std::optional<RegraPreco> BuscaRegraPreco(int cliente, int grupoDesconto, int produto, bool soCliente);

// The approximate-tax text of a coupon: "Val.Aprox.Tributos R$ …(…%) Fonte: IBPT", 48 characters;
// empty unless total and tax are both above 0.
QString TextoImpostosAproximados(Currency total, Currency imposto);

// The department index of an item for the printers that name departments.
QString IndiceDepartamento(const QString& codigoFiscal, Currency aliquota, int codigoGrupo);

// The text of a fuel voucher (200 characters), sent as the description of a one-cent item.
QString TextoValeAbastecimento(int numeroVale, const QString& textoTotal, int cliente, const QString& nomeCliente,
                               int operador, const QString& nomeOperador, bool viaCaixa);

// --- Reads and postings of other registers

struct EstoqueProduto {
    Currency precoVenda, quantidade, estoqueMinimo;
};
struct DuplicataVencida {
    QDate vencimento;
    Currency valor;
};
struct ServicosVenda {
    // The company's stock row of a product; its sub-stock of a type.
    std::function<std::optional<EstoqueProduto>(int empresa, int produto)> estoque;
    std::function<std::optional<Currency>(int empresa, int produto, int tipo)> subEstoque;
    // The customer's open trade bills and fuelling notes; its oldest overdue bill.
    std::function<Currency(int empresa, int cliente)> totalDuplicatas;
    std::function<Currency(int empresa, int cliente)> totalNotas;
    std::function<std::optional<DuplicataVencida>(int cliente)> duplicataVencida;
    // Posting steps of a recorded line; false when the step was not written.
    std::function<bool(const cMovimentoCupomFiscal&)> subtraiEstoqueCombustivel;
    std::function<bool(int produto, Currency quantidade, int tipoSubEstoque)> subtraiEstoque;
    std::function<bool(const cMovimentoCupomFiscal&)> adicionaVendaProduto;
    std::function<bool(const cMovimentoCupomFiscal&)> notaAbastecimento;
    std::function<bool(const cMovimentoCupomFiscal&)> vendaConveniencia;
    // Called once the item's transaction is over: the postings' own messages are told then.
    std::function<void()> mostraAvisos;
};

class ItemVenda;
// The postings routines of the program (kvt::pos_services) and the stock rows behind the steps.
ServicosVenda ServicosDoPrograma(ItemVenda& item);

// The item boxes of a sale screen, as text.
struct ItemTela {
    QString produto;            // txt_produto
    int produtoCombo = 0;       // the bound code of dtcboProduto (0: none)
    QString nomeProduto;        // its text
    QString quantidade;         // txt_quantidade
    QString valorUnitario;      // txt_valor_unitario
    QString valorTotal;         // txt_valor_total
    QString cliente;            // txt_cliente
    int clienteCombo = 0;       // the bound code of dtcboCliente
    QString nomeCliente;
    int tipoSubEstoque = 0;     // item data of cboTipoSubEstoque (0: none chosen)
    int conveniadoCombo = 0;    // M: the bound code of dtcboClienteConveniado (0: none)
    QString numeroNota;         // A: txt_numero_nota_abastecimento
    QString nomeOperador;       // dtcboFuncionario
    QString dataManual;         // M: msk_data
    int periodoManual = 0;      // M: cbo_periodo
    int formaPagamento = 0;     // the item data of cbo_forma_pagamento (0: none chosen)
    // Closing-frame fields the line takes at item time (A, N).
    QString valorDescontoFechamento;
    QString nomeConsumidor;
    QString cpfCnpj;
    // A fuelling taken from the automation: its identification for the line's Nome.
    QString identificacaoAbastecimento;
    // and its key (date, time, nozzle), for the totalizer and nozzle reference of the line.
    QDate dataAbastecimento;
    QTime horaAbastecimento;
    int bicoAbastecimento = 0;
};

class ItemVenda {
public:
    explicit ItemVenda(MotorVenda& motor);

    MotorVenda& motor;
    ItemTela tela;
    ServicosVenda servicos;
    TextoCupom texto;

    // Records the product entry left positioned.
    cProduto produto;
    cAliquota aliquota;
    std::optional<EstoqueProduto> estoque;
    bool produtoAchado = false;

    bool porCodigoBarra = false;           // the print-without-asking mark
    bool doAbastecimento = false;          // A, N: a fuelling taken from the automation
    bool automacao = false;                // gAutomacao of the company
    Currency precoBalanca;                 // M: the price of a scale label
    ModoEtiqueta modoEtiqueta = ModoEtiqueta::Preco;
    bool codigoBalancaCompleto = false;
    bool servicosAceitos = true;           // M: position 8 of the company options
    bool fuelRegisterPrice = false;        // M: Ctrl+P mode
    // The pending discount and surcharge of the item (customer price rule).
    Currency descontoItem, acrescimoItem;
    // What the printer took off or added to the item's own total so that it prints the screen's
    // total (its rounding or truncation against the pump's or the typed total): kept in the item
    // record beside the price rule's, as the printer's discount and surcharge totals count it.
    Currency descontoImpressora, acrescimoImpressora;
    // List values (before the customer's price) and the customer-price total of M.
    Currency precoLista, totalLista, totalPrecoCliente;
    // The coupon of the last recorded item and the running total of the current coupon.
    int cupomUltimoItem = 0;
    Currency totalCupom;
    // The credit check's access-level setting ("RESTRINGE: VENDA PELO CREDITO").
    int nivelRestricaoCredito = 6;
    // M: opens the product's message window without waiting ("title|@|message|@|").
    std::function<void(const QString&)> abreMensagemProduto;
    // M: product 1 is weighed (site setting `LeituraBalancaProdutoUm`): its entry starts a reading
    // of the scale.
    bool leituraBalancaProdutoUm = false;
    std::function<void()> iniciaLeituraBalanca;

    // --- Product box and checks
    // ValidaProduto: the box's text becomes a product (or the refusal message and focus).
    bool ValidaProduto();
    bool ValidaNcm(int tipo, const QString& codigoNcm);
    bool ValidaCampos();
    bool ValidaEstoque();

    // --- Amount boxes
    void SaiQuantidade();        // quantity left: total = unit × quantity cut to the cent
    void EnterTotal();           // fuel (M: or the group sold by total): quantity from the typed total
    bool vendidoPeloTotal() const;

    // --- Customer
    bool ValidaCliente();
    bool ValidaClienteConveniado();
    bool ValidaCreditoCliente();
    bool VerificaLimiteCredito(Currency valor);
    bool VerificaDuplicataVencida();
    int codigoCliente() const;
    void VerificaDescontoPersonalizado();
    Currency DescontoPersonalizado(int cliente, int produto, Currency unitario);
    QString CalculaImpostos(int numeroCupom, const QDate& data);

    // --- Recording
    void AtualizaTabelaCupomFiscal();
    bool AtualizaTabelaCupomFiscalItem();
    QString motivoRecusaImpressora();
    bool ImprimeCupomFiscal();
    // A, N: print, then save; true when the item was printed and its line saved. An item the
    // printer printed whose line the database refused leaves its coupon's number in
    // cupomImpressoSemLinha (0 otherwise).
    bool GravaItemCupom();
    int cupomImpressoSemLinha = 0;
    void GravaItem();          // M: the line, the print, then the postings
    void ImprimeValeAbastecimento();
    bool ehValeAbastecimento() const;
    // The database steps of an item whose line is filled (after the print on A and N, before it on
    // M): the line, the fuel register, the detail, the stock and the other postings, each under its
    // own savepoint of one transaction. With imprime the item is printed once its line is taken, and
    // a refusal of the printer takes the whole back. Answers the messages of the steps that failed
    // (already logged and told).
    QStringList GravaRegistrosItem(bool imprime = false);
    // An item printed after its record was written: what the printer took off or added to it goes
    // into that record (nothing to do when it applied nothing).
    bool GravaAjusteImpressora(int numeroCupom, const QDate& data, int ordem);

    // The line filled for the item (the engine's line object).
    cMovimentoCupomFiscal& linha() { return motor.linha(); }
    // The coupon's item detail of the last recorded item.
    const cMovimentoCupomFiscalItem& ultimoItem() const { return item_; }

private:
    bool manual() const { return motor.pol().manual; }
    bool nfce() const { return motor.pol().semImpressoraItens; }
    void foca(const QString& controle);
    void recusa(const QString& texto, const QString& titulo, const QString& controle);
    Currency unitario() const;
    Currency quantidade() const;
    Currency total() const;
    // The steps after the line is filled: each failure is collected, logged and told afterwards.
    void imprimeBematech(const QString& codigo, const QString& descricao, const QString& codigoFiscal,
                         const QString& departamento, const QString& unidade, Currency acrescimo, Currency desconto,
                         bool& ok);
    void ajusteTruncamento(Currency& acrescimo, Currency& desconto);
    void aplicadoPelaImpressora(Currency acrescimo, Currency desconto)
    {
        acrescimoImpressora = acrescimo;
        descontoImpressora = desconto;
    }
    // M: the Bematech printer is another computer's, reached by its requests.
    bool partilhada() const { return manual() && motor.pol().bematechCompartilhavel && motor.ecf.compartilhada; }
    // "Deseja imprimir este ítem?" (unless read by bar code) and the fuel voucher: whether the
    // item goes on to be printed and recorded.
    bool confirmaImpressao();

    cMovimentoCupomFiscalItem item_;
    cCliente cliente_;
};

}  // namespace kvt::pos
