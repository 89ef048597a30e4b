#include "records/cMovimentoBancario.h"

KVT_TABELA(cMovimentoBancario, "MovimentoBancario", KVT_COLUNAS_cMovimentoBancario,
           .chave = {"Empresa", "Codigo do Portador", "Data", "Numero do Movimento"})
KVT_TABELA(cHistoricoPadrao, "HistoricoPadrao", KVT_COLUNAS_cHistoricoPadrao, .chave = {"Codigo"}, .colunaNome = "Nome")
KVT_TABELA(cPlanoConta, "Plano_Conta", KVT_COLUNAS_cPlanoConta, .chave = {"Empresa", "Codigo"})

bool cMovimentoBancario::LocalizarPortador(int pEmpresa, const QString& pPortador)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo do Portador] = ?"), {pEmpresa, pPortador});
}

// One sum over the key's (company, account, date) range.
kvt::Currency cMovimentoBancario::BuscaSaldoAnterior(int pEmpresa, const QString& pPortador, const QDate& pData)
{
    const auto f = conexao().ExecutaEscalar(QStringLiteral(R"(SELECT COALESCE(SUM(CASE WHEN [Debito ou Credito] = 'C' THEN Valor ELSE -Valor END), 0)
  FROM MovimentoBancario
 WHERE Empresa = ? AND [Codigo do Portador] = ? AND Data < ?)"),
                                            {pEmpresa, pPortador, pData});
    return f.isNull() ? kvt::Currency() : f.toCurrency();
}
