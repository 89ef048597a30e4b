#pragma once
// The freight letters a company accepted: the letter's value, the fuel taken against it and the
// change paid in cash or by cheque, at a shift.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoCartaFrete(X)                                            \
    X(Empresa,                Inteiro,  "Empresa",                       1)  \
    X(Data,                   Data,     "Data",                          1)  \
    X(Numero,                 Texto,    "Numero",                        1)  \
    X(Periodo,                Inteiro,  "Periodo",                       1)  \
    X(TipoMovimento,          Inteiro,  "Tipo do Movimento",             1)  \
    X(CodigoCliente,          Longo,    "Codigo do Cliente",             1)  \
    X(Nome,                   Texto,    "Nome",                          1)  \
    X(Veiculo,                Texto,    "Veiculo",                       1)  \
    X(ValorCarta,             Moeda,    "Valor da Carta",                1)  \
    X(ValorAbastecimento,     Moeda,    "Valor do Abastecimento",        1)  \
    X(TrocoDinheiroPista,     Moeda,    "Troco em Dinheiro Pista",       1)  \
    X(TrocoCheque,            Moeda,    "Troco em Cheque",               1)  \
    X(NumeroContaCheque,      Texto,    "Numero da Conta do Cheque",     1)

class cMovimentoCartaFrete : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoCartaFrete, KVT_COLUNAS_cMovimentoCartaFrete)

    // The value of the letters of the dates and periods of that cash type, one grouped query.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pPeriodoInicial,
                                int pPeriodoFinal, int pTipoMovimento);
};
