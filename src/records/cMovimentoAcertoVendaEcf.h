#pragma once
// Adjustments of a day's ECF fuel sales: litres and value a fuel's coupons of that day are
// corrected by, "+" or "-"; one row per company, day and fuel.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoAcertoVendaEcf(X)                            \
    X(Empresa,          Inteiro,  "Empresa",              1)               \
    X(Data,             Data,     "Data",                 1)               \
    X(TipoCombustivel,  Texto,    "Tipo de Combustivel",  1)               \
    X(TipoAcerto,       Texto,    "Tipo de Acerto",       1)               \
    X(Quantidade,       Moeda,    "Quantidade",           1)               \
    X(Valor,            Moeda,    "Valor",                1)

class cMovimentoAcertoVendaEcf : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoAcertoVendaEcf, KVT_COLUNAS_cMovimentoAcertoVendaEcf)

    // The adjustment of the day and fuel (the code as the fuels give it, blanks aside).
    bool LocalizarCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel);
};
