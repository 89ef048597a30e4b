#include "records/cMedicaoCombustivel.h"

KVT_TABELA(cMedicaoCombustivel, "MedicaoCombustivel", KVT_COLUNAS_cMedicaoCombustivel,
           .chave = {"Empresa", "Data", "Numero do Tanque"},
           .copias = {"MedicaoCombustivelLMC"})

kvt::Currency cMedicaoCombustivel::TotalizaDescontoDiaAnterior(int pEmpresa, const QDate& pDataInicial,
                                                               const QDate& pDataFinal,
                                                               const QString& pTipoCombustivel)
{
    const QString tipo = pTipoCombustivel.trimmed();
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM([Desconto Dia Anterior]), 0) FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data BETWEEN ? AND ? AND (COALESCE(?, '') = '' OR [Tipo de Combustivel] = ?)"),
        {pEmpresa, pDataInicial, pDataFinal, tipo, tipo});
    return f.toCurrency();
}
