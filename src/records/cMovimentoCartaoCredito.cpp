#include "records/cMovimentoCartaoCredito.h"

KVT_TABELA(cMovimentoCartaoCredito, "Movimento_Cartao_Credito", KVT_COLUNAS_cMovimentoCartaoCredito,
           .chave = {"Empresa", "Data de Emissao", "Periodo", "Numero do Lancamento"},
           .indices = {{"id_data_emissao", {"Empresa", "Data de Emissao", "Periodo"}},
                       {"id_data_vencimento2", {"Empresa", "Data do Vencimento", "Periodo"}}})

int cMovimentoCartaoCredito::BuscaProximoLancamento(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo)
{
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX([Numero do Lancamento]), 0) + 1 FROM Movimento_Cartao_Credito"
                       " WHERE Empresa = ? AND [Data de Emissao] = ? AND Periodo = ?"),
        {pEmpresa, pDataEmissao, pPeriodo});
    return f.isNull() ? 0 : f.toInt();
}

int cMovimentoCartaoCredito::IncluirProximoLancamento()
{
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        kvt::db::Transacao t(conexao());
        if (!t.aberta()) return 0;
        const int numero = BuscaProximoLancamento(Empresa, DataEmissao, Periodo);
        if (numero <= 0) return 0;
        NumeroLancamento = numero;
        if (Incluir() && t.Confirma()) return numero;
    }
    return 0;
}

kvt::Currency cMovimentoCartaoCredito::TotalizaTipoMovimento(int pEmpresa, const QDate& pDataEmissao,
                                                             const QString& pPeriodo, const QString& pTipoMovimento,
                                                             int pCodigoCartao)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cartao_Credito WHERE Empresa = ?"
                                       " AND [Data de Emissao] = ? AND Periodo = ? AND [Tipo do Movimento] = ?"
                                       " AND [Codigo do Cartao] = ?"),
                        {pEmpresa, pDataEmissao, pPeriodo.trimmed(), pTipoMovimento.trimmed(), pCodigoCartao})
        .toCurrency();
}
