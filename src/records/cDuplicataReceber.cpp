#include "records/cDuplicataReceber.h"

#include <algorithm>

KVT_TABELA(cDuplicataReceber, "Duplicata_Receber", KVT_COLUNAS_cDuplicataReceber,
           .chave = {"Empresa", "Numero do Documento"},
           .indices = {{"id_duplicata_cliente", {"Codigo do Cliente", "Data do Vencimento"}}})

bool cDuplicataReceber::ExisteDuplicataVencida(int pCodigoCliente)
{
    return localizarOnde(QStringLiteral("[Codigo do Cliente] = ?"), {pCodigoCliente}, QStringLiteral("[Data do Vencimento]"));
}

kvt::Currency cDuplicataReceber::TotalizaCliente(int pEmpresa, int pCodigoCliente)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor do Vencimento]), 0) FROM [") + Tabela() +
                            QStringLiteral("] WHERE Empresa = ? AND [Codigo do Cliente] = ?"),
                        {pEmpresa, pCodigoCliente})
        .toCurrency();
}

int cDuplicataReceber::BuscaProximoNumeroDocumento(int pEmpresa)
{
    const int abertas = conexao()
                            .ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Documento]), 0) FROM Duplicata_Receber"
                                                           " WHERE Empresa = ?"),
                                            {pEmpresa})
                            .toInt();
    const int baixadas =
        conexao()
            .ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Documento]), 0) FROM Baixa_Duplicata_Receber"
                                           " WHERE Empresa = ?"),
                            {pEmpresa})
            .toInt();
    return std::max(abertas, baixadas) + 1;
}
