/*
 * Binds customers' vehicles to their table and checks whether a customer has one.
 */
#include "records/cVeiculoCliente.h"

KVT_TABELA(cVeiculoCliente, "VeiculoCliente", KVT_COLUNAS_cVeiculoCliente,
           .chave = {"Codigo do Cliente", "Codigo do Veiculo"}, .escopo = {"Codigo do Cliente"})

bool cVeiculoCliente::ExisteVeiculo(int pCodigoCliente)
{
    // Replaces the vehicle this record held with the one found.
    return localizarOnde(QStringLiteral("[Codigo do Cliente] = ?"), {pCodigoCliente});
}
