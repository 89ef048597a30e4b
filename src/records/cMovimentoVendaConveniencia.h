#pragma once
// The shop sale lines: one row per item of a shop sale, written by the shop till and by the fuel
// coupon screen used as a shop till. A sale is the rows of one company, number, date, island and
// origin ("CON" or "ECF" and the till's printer number in two digits); `Ordem` numbers its items.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoVendaConveniencia(X)                                      \
    X(Empresa,              Inteiro,  "Empresa",                  1)  \
    X(NumeroCupom,          Longo,    "Numero do Cupom",          1)  \
    X(Data,                 Data,     "Data",                     1)  \
    X(DataCupom,            Data,     "Data do Cupom",            1)  \
    X(Ordem,                Inteiro,  "Ordem",                    1)  \
    X(Hora,                 Hora,     "Hora",                     1)  \
    X(Periodo,              Texto,    "Periodo",                  1)  \
    X(TipoMovimento,        Texto,    "Tipo do Movimento",        1)  \
    X(CodigoProduto,        Longo,    "Codigo do Produto",        1)  \
    X(ValorUnitario,        Moeda,    "Valor Unitario",           1)  \
    X(Quantidade,           Moeda,    "Quantidade",               1)  \
    X(ValorTotal,           Moeda,    "Valor Total",              1)  \
    X(FormaPagamento,       Inteiro,  "Forma de Pagamento",       1)  \
    X(ValorRecebido,        Moeda,    "Valor Recebido",           1)  \
    X(Operador,             Inteiro,  "Operador",                 1)  \
    X(CupomCancelado,       Logico,   "Cupom Cancelado",          1)  \
    X(ItemCancelado,        Logico,   "Item Cancelado",           1)  \
    X(CodigoAliquota,       Inteiro,  "Codigo da Aliquota",       1)  \
    X(ValorDesconto,        Moeda,    "Valor do Desconto",        1)  \
    X(NumeroJustificativa,  Longo,    "Numero da Justificativa",  1)  \
    X(CodigoCliente,        Longo,    "Codigo do Cliente",        1)  \
    X(CodigoGrupo,          Inteiro,  "Codigo do Grupo",          1)  \
    X(OrigemVenda,          Texto,    "Origem da Venda",          1)  \
    X(Ilha,                 Inteiro,  "Ilha",                     1)  \
    X(PrecoCusto,           Moeda,    "Preco de Custo",           1)

class cMovimentoVendaConveniencia : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoVendaConveniencia, KVT_COLUNAS_cMovimentoVendaConveniencia)

    // A sale is keyed by company, number, date, island and origin; a line by the sale and Ordem.

    // One of the sale's lines (its first), when the sale has any.
    bool LocalizarCupom(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha, const QString& pOrigem);
    // The sale's next line after pOrdem in item order; false after the last (the record keeps the
    // line it held).
    bool LocalizarProximo(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha, const QString& pOrigem,
                          int pOrdem);
    // The till's latest line: the highest Ordem of its sale with the highest number, over all dates.
    bool LocalizarUltimo(int pEmpresa, int pIlha, const QString& pOrigem);

    // Every line of the sale gets the payment form, amount received and customer set on the record
    // (not the discount), and the operator where the line has none: a line keeps the operator who
    // sold it. One statement: every line or none.
    bool AlterarFormaPagamento(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha, const QString& pOrigem);
    // The sale carries the discount, spread over its live lines in item order, each at most its
    // own total (the rest of a discount above the sale's total on the last live line); cancelled
    // lines hold 0, so the lines add up to it to the cent. One statement; false for a sale
    // without a live line.
    bool AlterarDesconto(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha, const QString& pOrigem,
                         kvt::Currency pValorDesconto);

    // Marks the lines of a sale, or one of its lines, cancelled. False when no row was changed.
    bool CancelarCupom(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha, const QString& pOrigem);
    bool CancelarItem(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha, const QString& pOrigem, int pOrdem);
    // The line cancelled with the justification recorded for it.
    bool CancelarItemJustificativa(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha, const QString& pOrigem,
                                   int pOrdem, int pNumeroJustificativa);
};
