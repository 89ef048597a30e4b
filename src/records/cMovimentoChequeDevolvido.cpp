/*
 * Answers questions about returned cheques: whether one is stored, who drew the latest one on an
 * account, and the highest typing order and the sum of a shift. Each method runs a single query
 * and hands back its value without loading the record's own fields.
 */
#include "records/cMovimentoChequeDevolvido.h"

// The typing order is outside the key, so the key does not stop two cheques of a shift from
// sharing a number. The first index fits the two shift queries; the second fits BuscaEmitente,
// which knows only the account, the third column of the key.
KVT_TABELA(cMovimentoChequeDevolvido, "Movimento_Cheque_Devolvido", KVT_COLUNAS_cMovimentoChequeDevolvido,
           .chave = {"Empresa", "Data de Emissao", "Numero da Conta", "Numero do Cheque"},
           .indices = {{"id_devolvido_ordem", {"Empresa", "Data de Emissao", "Periodo", "Tipo do Movimento"}},
                       {"id_devolvido_conta", {"Numero da Conta"}}})

bool cMovimentoChequeDevolvido::ExisteCheque(int pEmpresa, const QDate& pDataEmissao, const QString& pConta,
                                             const QString& pCheque)
{
    return conexao()
               .ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cheque_Devolvido WHERE Empresa = ?"
                                              " AND [Data de Emissao] = ? AND [Numero da Conta] = ? AND [Numero do Cheque] = ?"),
                               {pEmpresa, pDataEmissao, pConta, pCheque})
               .toInt() > 0;
}

QString cMovimentoChequeDevolvido::BuscaEmitente(const QString& pConta)
{
    // The account is matched across companies and the latest issue date wins. A failed query and
    // an unknown account both give an empty text.
    const kvt::db::Recordset rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Emitente FROM Movimento_Cheque_Devolvido WHERE [Numero da Conta] = ?"
                       " ORDER BY [Data de Emissao] DESC LIMIT 1"),
        {pConta});
    if (rs.failed() || rs.eof()) return {};
    return rs.at(0, 0).toString();
}

int cMovimentoChequeDevolvido::BuscaOrdemDigitacao(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo,
                                                   const QString& pTipoMovimento)
{
    // COALESCE turns the NULL that MAX gives for an empty shift into 0. With orders 1, 2 and 5
    // stored the result is 5: gaps are not reported.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Ordem da Digitacao]), 0) FROM Movimento_Cheque_Devolvido"
                                       " WHERE Empresa = ? AND [Data de Emissao] = ? AND Periodo = ? AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pDataEmissao, pPeriodo, pTipoMovimento})
        .toInt();
}

kvt::Currency cMovimentoChequeDevolvido::TotalizaValor(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo,
                                                       const QString& pTipoMovimento)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Cheque_Devolvido"
                                       " WHERE Empresa = ? AND [Data de Emissao] = ? AND Periodo = ? AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pDataEmissao, pPeriodo, pTipoMovimento})
        .toCurrency();
}
