#pragma once
// Nozzle register of a company (the system calls a nozzle a "bomba"): island, fuel, the tank
// it draws from, the product it sells and its prices, the pump it belongs to. Tipo de Preco is
// "V" or "P".

#include "records/registro.h"

#define KVT_COLUNAS_cBomba(X)                                 \
    X(Empresa,          Inteiro,  "Empresa",              1)  \
    X(Codigo,           Inteiro,  "Codigo",               1)  \
    X(NumeroIlha,       Inteiro,  "Numero da Ilha",       1)  \
    X(TipoCombustivel,  Texto,    "Tipo de Combustivel",  1)  \
    X(NumeroTanque,     Inteiro,  "Numero do Tanque",     1)  \
    X(CodigoProduto,    Longo,    "Codigo do Produto",    1)  \
    X(PrecoCusto,       Moeda,    "Preco de Custo",       1)  \
    X(PrecoVenda,       Moeda,    "Preco de Venda",       1)  \
    X(TipoPreco,        Texto,    "Tipo de Preco",        1)  \
    X(NumeroSerie,      Texto,    "Numero de Serie",      1)  \
    X(NumeroBomba,      Inteiro,  "Numero da Bomba",      1)

class cBomba : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBomba, KVT_COLUNAS_cBomba)

    // The fuel code of the nozzles that sell the product (the first by nozzle), as stored ("G ",
    // "GA"), so that it finds its fuel register; empty when none.
    QString BuscaTipoCombustivel(int pEmpresa, int pCodigoProduto);
    // The fuel's first nozzle (by code); false when the fuel has none.
    bool LocalizarCombustivel(int pEmpresa, const QString& pTipoCombustivel);
};
