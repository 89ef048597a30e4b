#pragma once
// The cheques the station handed over for collection: a register of its own, typed by hand and
// linked to no other cheque table.

#include "records/registro.h"

#define KVT_COLUNAS_cChequeCobranca(X)                              \
    X(Empresa,        Inteiro, "Empresa",           43)             \
    X(NumeroBanco,    Inteiro, "Numero do Banco",   43)             \
    X(NumeroAgencia,  Texto,   "Numero da Agencia", 43)             \
    X(NumeroConta,    Texto,   "Numero da Conta",   43)             \
    X(NumeroCheque,   Texto,   "Numero do Cheque",  43)             \
    X(Valor,          Moeda,   "Valor",             43)             \
    X(Emitente,       Texto,   "Emitente",          43)             \
    X(Motivo,         Texto,   "Motivo",            43)

// Finds take (company, cheque number, bank, agency, account); the moves stay inside the company.
class cChequeCobranca : public kvt::records::Registro {
public:
    KVT_REGISTRO(cChequeCobranca, KVT_COLUNAS_cChequeCobranca)
};
