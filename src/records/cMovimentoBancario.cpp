/*
 * Binds the bank movement, history and chart of accounts records to their tables, keys and
 * indexes, and adds three queries that do not go by the key. The two lookups hand their condition
 * to the inherited localizarOnde, while the carried balance is summed by the database and comes
 * back as one value. Values are bound, so their order has to follow the question marks.
 */
#include "records/cMovimentoBancario.h"

KVT_TABELA(cMovimentoBancario, "MovimentoBancario", KVT_COLUNAS_cMovimentoBancario,
           .chave = {"Empresa", "Codigo do Portador", "Data", "Numero do Movimento"})
KVT_TABELA(cHistoricoPadrao, "HistoricoPadrao", KVT_COLUNAS_cHistoricoPadrao, .chave = {"Codigo"}, .colunaNome = "Nome")
KVT_TABELA(cMovimento_Bancario, "Movimento_Bancario", KVT_COLUNAS_cMovimento_Bancario,
           .chave = {"Empresa", "Codigo da Conta", "Data", "Numero do Movimento"},
           .indices = {{"id_movimento_bancario_conta", {"Codigo da Conta", "Data", "Numero do Movimento"}},
                       {"id_movimento_bancario_data", {"Data"}}})   // the lookup opens on every company's movements from a date
KVT_TABELA(cHistorico, "Historico", KVT_COLUNAS_cHistorico, .chave = {"Empresa", "Codigo"}, .colunaNome = "Nome")
KVT_TABELA(cPlanoConta, "Plano_Conta", KVT_COLUNAS_cPlanoConta, .chave = {"Empresa", "Codigo"},
           .indices = {{"id_plano_conta_reduzida", {"Empresa", "Conta Reduzida"}}})

bool cPlanoConta::LocalizarContaReduzida(int pEmpresa, int pContaReduzida)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Conta Reduzida] = ?"), {pEmpresa, pContaReduzida});
}

bool cMovimentoBancario::LocalizarPortador(int pEmpresa, const QString& pPortador)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo do Portador] = ?"), {pEmpresa, pPortador});
}

// One sum over the key's (company, account, date) range.
kvt::Currency cMovimentoBancario::BuscaSaldoAnterior(int pEmpresa, const QString& pPortador, const QDate& pData)
{
    // Credits of 100 and 30 and a debit of 50 before the date give 80. The strict comparison
    // leaves out the date's own movements, and COALESCE makes an account with no earlier movement
    // 0 rather than null.
    const auto f = conexao().ExecutaEscalar(QStringLiteral(R"(SELECT COALESCE(SUM(CASE WHEN [Debito ou Credito] = 'C' THEN Valor ELSE -Valor END), 0)
  FROM MovimentoBancario
 WHERE Empresa = ? AND [Codigo do Portador] = ? AND Data < ?)"),
                                            {pEmpresa, pPortador, pData});
    return f.isNull() ? kvt::Currency() : f.toCurrency();
}
