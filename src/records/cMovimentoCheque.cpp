#include "records/cMovimentoCheque.h"

KVT_TABELA(cMovimentoCheque, "Movimento_Cheque", KVT_COLUNAS_cMovimentoCheque,
           .chave = {"Empresa", "Data de Emissao", "Numero da Conta", "Numero do Cheque"})

kvt::Currency cMovimentoCheque::TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                              const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                                              const QString& pTipoMovimento, const QString& pTipo)
{
    QString sql = QStringLiteral("SELECT SUM(Valor) FROM Movimento_Cheque WHERE Empresa = ? AND [Data de Emissao] >= ?"
                                 " AND [Data de Emissao] <= ? AND Periodo >= ? AND Periodo <= ?");
    kvt::db::Params p{pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal};
    if (pTipoMovimento.trimmed() != QStringLiteral("0")) {
        sql += QStringLiteral(" AND [Tipo do Movimento] = ?");
        p.push_back(pTipoMovimento.trimmed());
    }
    if (pTipo == QStringLiteral("P")) sql += QStringLiteral(" AND [Data do Vencimento] > [Data de Emissao]");
    else if (pTipo == QStringLiteral("V"))
        sql += QStringLiteral(" AND ([Data do Vencimento] IS NULL OR [Data do Vencimento] <= [Data de Emissao])");
    return conexao().ExecutaEscalar(sql, p).toCurrency();
}
