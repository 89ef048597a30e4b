#include "records/cMovimentoNotaAbastecimento.h"

KVT_TABELA(cMovimentoNotaAbastecimento, "Movimento_Nota_Abastecimento", KVT_COLUNAS_cMovimentoNotaAbastecimento,
           .chave = {"Empresa", "Codigo do Cliente", "Data do Abastecimento", "Numero da Nota", "Ordem",
                     "Codigo do Produto2", "Periodo"},
           .indices = {{"id_nota_abastecimento_data", {"Empresa", "Data do Abastecimento", "Periodo"}}})

kvt::Currency cMovimentoNotaAbastecimento::TotalizaCliente(int pEmpresa, int pCodigoCliente)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM [") + Tabela() +
                            QStringLiteral("] WHERE Empresa = ? AND [Codigo do Cliente] = ?"),
                        {pEmpresa, pCodigoCliente})
        .toCurrency();
}

bool cMovimentoNotaAbastecimento::AlterarKilometragem(int pEmpresa, int pCodigoCliente, const QDate& pDataAbastecimento,
                                                      qint64 pNumeroNota, const QString& pPeriodo)
{
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Nota_Abastecimento SET Placa = ?, Referencia = ?, Kilometragem = ?
 WHERE Empresa = ? AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ? AND [Numero da Nota] = ?
   AND Periodo = ?)"),
               {Placa, Referencia, Kilometragem, pEmpresa, pCodigoCliente, pDataAbastecimento, pNumeroNota, pPeriodo}) > 0;
}

kvt::Currency cMovimentoNotaAbastecimento::TotalizaTipoMovimento(int pEmpresa, const QDate& pDataAbastecimento,
                                                                 const QString& pPeriodo, const QString& pTipoMovimento)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM [") + Tabela() +
                            QStringLiteral("] WHERE Empresa = ? AND [Data do Abastecimento] = ? AND Periodo = ?"
                                           " AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pDataAbastecimento, pPeriodo.trimmed(), pTipoMovimento.trimmed()})
        .toCurrency();
}
