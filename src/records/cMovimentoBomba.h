#pragma once
// The pump movement: per company, date, period, nozzle and sub-cash the opening and closing
// totalizer readings and the litres between them, with the nozzle's prices, fuel, tank and island.
// One layout in three tables chosen by `Tabela`: "Movimento_Bomba" (the cash set),
// "Movimento_Bomba_Cupom" (the fiscal set) and "Movimento_Bomba_LMC". Sub-cash 999 is the
// period's latest reading not yet given a sub-cash of its own.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoBomba(X)                                  \
    X(Empresa,          Inteiro,  "Empresa",               1)           \
    X(Data,             Data,     "Data",                  1)           \
    X(Periodo,          Inteiro,  "Periodo",               1)           \
    X(CodigoBomba,      Inteiro,  "Codigo da Bomba",       1)           \
    X(SubCaixa,         Inteiro,  "SubCaixa",              1)           \
    X(Abertura,         Moeda,    "Abertura",              1)           \
    X(Encerrante,       Moeda,    "Encerrante",            1)           \
    X(QuantidadeSaida,  Moeda,    "Quantidade da Saida",   1)           \
    X(PrecoCusto,       Moeda,    "Preco de Custo",        1)           \
    X(PrecoVenda,       Moeda,    "Preco de Venda",        1)           \
    X(TipoCombustivel,  Texto,    "Tipo de Combustivel",   1)           \
    X(NumeroTanque,     Inteiro,  "Numero do Tanque",      1)           \
    X(NumeroIlha,       Inteiro,  "Numero da Ilha",        1)

class cMovimentoBomba : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoBomba, KVT_COLUNAS_cMovimentoBomba)

    // The closing reading of the nozzle's last movement before (date, period, sub-cash) in key
    // order; 0 when the nozzle has none.
    kvt::Currency BuscaUltimoEncerrante(int pEmpresa, const QDate& pData, int pCodigoBomba, int pPeriodo, int pSubCaixa);
    // Whether the date and period hold rows of that sub-cash.
    bool ExisteSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pSubCaixa);
    // The number the next sub-cash of the date and period takes: the highest below 999, plus 1.
    int BuscaProximoSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo);
    // Gives the rows of sub-cash 999 of the date and period the sub-cash `pNovoSubCaixa`.
    bool AlterarSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pNovoSubCaixa);
};
