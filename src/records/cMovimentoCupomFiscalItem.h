#pragma once
// Coupon items: price, quantity, discount and surcharge of each item of a coupon, keyed like its
// coupon line (the item's Data is the line's Data do Cupom).

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoCupomFiscalItem(X)                           \
    X(Empresa,         Inteiro,  "Empresa",              1)  \
    X(NumeroCupom,     Longo,    "Numero do Cupom",      1)  \
    X(Data,            Data,     "Data",                 1)  \
    X(Ordem,           Inteiro,  "Ordem",                1)  \
    X(CodigoProduto,   Longo,    "Codigo do Produto",    1)  \
    X(ValorUnitario,   Moeda,    "Valor Unitario",       1)  \
    X(Quantidade,      Moeda,    "Quantidade",           1)  \
    X(ValorTotal,      Moeda,    "Valor Total",          1)  \
    X(Cancelado,       Logico,   "Cancelado",            1)  \
    X(ValorDesconto,   Moeda,    "Valor do Desconto",    1)  \
    X(ValorAcrescimo,  Moeda,    "Valor do Acrescimo",   1)  \
    X(DescontoItem,    Logico,   "Desconto Item",        1)  \
    X(Periodo,         Inteiro,  "Periodo",              1)  \
    X(TipoCombustivel, Texto,    "Tipo de Combustivel",  1)  \
    X(CodigoEcf,       Inteiro,  "Codigo da Ecf",        1)  \
    X(CodigoAliquota,  Inteiro,  "Codigo da Aliquota",   1)  \
    X(CodigoGrupo,     Inteiro,  "Codigo do Grupo",      1)  \
    X(Situacao,        Inteiro,  "Situacao",             2)  \
    X(Unidade,         Texto,    "Unidade",              2)

class cMovimentoCupomFiscalItem : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoCupomFiscalItem, KVT_COLUNAS_cMovimentoCupomFiscalItem)

    // The live (not cancelled) items of the dates and periods: their surcharges (pAcrescimo) or
    // their totals, one grouped query.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pPeriodoInicial,
                                int pPeriodoFinal, bool pAcrescimo);
    // Totals of the items of a company in a date and period range; pCodigoEcf 0 = all ECFs.
    // Products are the items outside the fuel group (4); an item's tax rate is its code's row of
    // Aliquota. Products with no percentage rate (substitution, exempt, not taxed):
    kvt::Currency TotalizaProdutos(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                   int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf);
    // Products taxed at pAliquota percent.
    kvt::Currency TotalizaProdutosAliquota(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                           int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf,
                                           int pAliquota);
    // Spreads a coupon discount over its live items in proportion to their totals, to the cent; the
    // last item takes what the rounding left.
    bool AlterarDesconto(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                         kvt::Currency pTotalCupom, kvt::Currency pDescontoCupom);
    // Adds to one item's discount and surcharge (what the printer applied to an item printed after
    // its record was written). False when no row was changed.
    bool SomaAjuste(int pEmpresa, int pCodigoEcf, const QDate& pData, int pNumeroCupom, int pOrdem,
                    kvt::Currency pDesconto, kvt::Currency pAcrescimo);
    // Cancelled items, of every group or of pCodigoGrupo.
    kvt::Currency TotalizaCancelamentos(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                        int pPeriodoInicial, int pPeriodoFinal, int pCodigoGrupo,
                                        int pCodigoEcf);

    // Marks one item, or every item of a coupon, cancelled. False when no row was changed.
    bool CancelarItem(int pEmpresa, int pCodigoEcf, const QDate& pData, int pNumeroCupom, int pOrdem);
    bool CancelarCupom(int pEmpresa, int pCodigoEcf, const QDate& pData, int pNumeroCupom);
};
