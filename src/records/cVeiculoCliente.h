#pragma once
// The vehicles registered for a credit customer: a sale to the customer names the vehicle it was for.

#include "records/registro.h"

#define KVT_COLUNAS_cVeiculoCliente(X)                                   \
    X(CodigoCliente,  Longo,    "Codigo do Cliente",   1)  \
    X(CodigoVeiculo,  Longo,    "Codigo do Veiculo",   1)  \
    X(Nome,           Texto,    "Nome",                40) \
    X(Cor,            Texto,    "Cor",                 20) \
    X(Ano,            Inteiro,  "Ano",                 1)  \
    X(PlacaLetra,     Texto,    "Placa Letra",         3)  \
    X(PlacaNumero,    Longo,    "Placa Numero",        1)

class cVeiculoCliente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cVeiculoCliente, KVT_COLUNAS_cVeiculoCliente)

    // Whether the customer has at least one vehicle (the first one is loaded).
    bool ExisteVeiculo(int pCodigoCliente);
};
