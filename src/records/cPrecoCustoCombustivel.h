#pragma once
// The daily cost chain of a fuel: per company, fuel and day (period always 1) the stock and unit
// cost the day starts with, the litres delivered that blend into the next day's cost, the litres
// sold and the cost price the day's output takes. One table for every record set.

#include "records/registro.h"

#define KVT_COLUNAS_cPrecoCustoCombustivel(X)                                  \
    X(Empresa,            Inteiro,  "Empresa",                  1)             \
    X(TipoCombustivel,    Texto,    "Tipo de Combustivel",      1)             \
    X(Data,               Data,     "Data",                     1)             \
    X(Periodo,            Inteiro,  "Periodo",                  1)             \
    X(EstoqueInicial,     Moeda,    "Estoque Inicial",          1)             \
    X(PrecoCusto,         Moeda,    "Preco de Custo",           1)             \
    X(QuantidadeEntrada,  Moeda,    "Quantidade de Entrada",    1)             \
    X(PrecoEntrada,       Moeda,    "Preco de Entrada",         1)             \
    X(QuantidadeSaida,    Moeda,    "Quantidade de Saida",      1)             \
    X(CustoSaida,         Moeda,    "Custo de Saida",           1)             \
    X(SaldoEstoque,       Moeda,    "Saldo de Estoque",         1)

class cPrecoCustoCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cPrecoCustoCombustivel, KVT_COLUNAS_cPrecoCustoCombustivel)
    using Registro::Incluir;

    // Inserts the day with the method's cost of its output: "CustoReal" and "CustoRealMedio"
    // both apply the cost the day carries (`PrecoCusto`), which the method has already blended
    // with that day's deliveries where it does so. Any other method name is refused.
    bool Incluir(const QString& pMetodo);
    // Every day of the company in the range; true when the statement ran.
    bool ExcluirPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal);
};
