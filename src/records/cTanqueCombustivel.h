#pragma once
// Tank register of a company: each tank holds one fuel; capacity in litres.

#include "records/registro.h"

#define KVT_COLUNAS_cTanqueCombustivel(X)                     \
    X(Empresa,          Inteiro,  "Empresa",              1)  \
    X(NumeroTanque,     Inteiro,  "Numero do Tanque",     1)  \
    X(TipoCombustivel,  Texto,    "Tipo de Combustivel",  1)  \
    X(Capacidade,       Longo,    "Capacidade",           1)

class cTanqueCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTanqueCombustivel, KVT_COLUNAS_cTanqueCombustivel)

    // The total capacity in litres of the fuel's tanks (0 without tanks).
    long TotalizaCapacidade(int pEmpresa, const QString& pTipoCombustivel);
    // The fuel's tank of the lowest number; false without tanks.
    bool LocalizarCombustivel(int pEmpresa, const QString& pTipoCombustivel);
};
