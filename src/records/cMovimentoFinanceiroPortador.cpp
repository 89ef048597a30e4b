/*
 * Numbers, finds and deletes the movements of MovimentoFinanceiro. Numbering restarts with each
 * company and date, so a number means nothing without its date, and deletion asks for all three. A
 * caller that does not know the number can find the movement by its content first and then delete
 * it by key.
 */
#include "records/cMovimentoFinanceiroPortador.h"

KVT_TABELA(cMovimentoFinanceiroPortador, "MovimentoFinanceiro", KVT_COLUNAS_cMovimentoFinanceiroPortador,
           .chave = {"Empresa", "Data", "Numero do Movimento"},
           .indices = {{"id_movimento_financeiro_portador", {"Empresa", "Codigo do Portador", "Data"}}})

bool cMovimentoFinanceiroPortador::Incluir()
{
    return incluirNumerado(NumeroMovimento, QStringLiteral("Numero do Movimento"),
                           {QStringLiteral("Empresa"), QStringLiteral("Data")});
}

bool cMovimentoFinanceiroPortador::LocalizarMovimento(int pEmpresa, const QDate& pData, int pPeriodo, int pLancamento,
                                                      const QString& pComplemento, const QString& pNumeroDocumento,
                                                      const QString& pConta, const QString& pLado,
                                                      const QString& dadosInterno)
{
    (void)pLancamento;
    (void)pConta;
    (void)pLado;
    // A stored NULL is compared as empty text, since plain equality is never true for NULL and
    // would miss such rows.
    QString condicao = QStringLiteral(
        "Empresa = ? AND Data = ? AND Periodo = ? AND COALESCE(Complemento, '') = ? AND COALESCE([Numero do Documento], '') = ?");
    kvt::db::Params p{pEmpresa, pData, pPeriodo, pComplemento, pNumeroDocumento};
    if (!dadosInterno.isEmpty()) {
        condicao += QStringLiteral(" AND [Dados Interno] = ?");
        p.push_back(dadosInterno);
    }
    // Several movements may share the same content; the highest number wins, so of 3 and 7 the
    // search takes 7.
    return localizarOnde(condicao, p, QStringLiteral("[Numero do Movimento] DESC"));
}

int cMovimentoFinanceiroPortador::ExcluirMovimento(int pEmpresa, const QDate& pData, int pNumeroMovimento)
{
    return conexao().ExecutaSQL(
        QStringLiteral("DELETE FROM MovimentoFinanceiro WHERE Empresa = ? AND Data = ? AND [Numero do Movimento] = ?"),
        {pEmpresa, pData, pNumeroMovimento});
}
