#include "records/cLivroLmc.h"

KVT_TABELA(cLivroLmc, "LivroLMC", KVT_COLUNAS_cLivroLmc,
           .chave = {"Empresa", "Tipo de Livro", "Tipo de Combustivel", "Data Inicial"})

QString cLivroLmc::BuscaLiberacaoLmc(int pEmpresa, const QString& pTipoCombustivel, const QDate& pData)
{
    const bool todos = pTipoCombustivel.trimmed() == u"**";
    const kvt::db::Recordset rs = conexao().AbreRecordset(
        QStringLiteral(R"(SELECT COUNT(*) AS Volumes,
       MAX(CASE WHEN ? = 1 OR [Tipo de Combustivel] = ? OR [Tipo de Combustivel] = 'TC' THEN [Data Final] END) AS Ate
  FROM LivroLMC
 WHERE Empresa = ? AND [Tipo de Livro] = 'L')"),
        {todos ? 1 : 0, pTipoCombustivel, pEmpresa});
    if (rs.failed() || rs.count() == 0 || rs.at(0, 0).toInt() == 0) return QStringLiteral("**");
    const kvt::db::Field ate = rs.at(0, 1);
    const QDate ultimo = ate.isNull() ? QDate() : ate.toDate();
    return ultimo.isValid() && pData <= ultimo ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

bool cLivroLmc::LocalizarCodigo(int pEmpresa, const QString& pTipoCombustivel, const QString& pTipoLivro,
                                const QDate& pData)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Tipo de Livro] = ? AND [Tipo de Combustivel] IN (?, ?) AND [Data Inicial] = ?"),
                         {pEmpresa, pTipoLivro, pTipoCombustivel, pTipoCombustivel.trimmed(), pData});
}

bool cLivroLmc::LocalizarData(int pEmpresa, const QString& pTipoCombustivel, const QString& pTipoLivro,
                              const QDate& pData)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Tipo de Livro] = ? AND [Tipo de Combustivel] IN (?, ?)"
                                        " AND [Data Inicial] <= ? AND [Data Final] >= ?"),
                         {pEmpresa, pTipoLivro, pTipoCombustivel, pTipoCombustivel.trimmed(), pData, pData},
                         QStringLiteral("[Data Inicial] DESC"));
}
