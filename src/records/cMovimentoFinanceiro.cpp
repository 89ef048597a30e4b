/*
 * Posts, removes and totals cash book entries, and rebuilds the account balances from them. An
 * automatic posting looks up its accounts in the integration table, fills a fresh record in
 * LancaAutomatico and ends in Incluir, which assigns the number. To replace a posting, the caller
 * first withdraws the old entry with RetiraLancamentoGravado and then posts the new one. Posting
 * does not touch Saldo_Conta here, so balances reflect later entries once RecalculaSaldo has run.
 */
#include "records/cMovimentoFinanceiro.h"

#include "records/cIntegracaoCaixa.h"

#include <map>
#include <utility>

// The key includes the date, but the unique index leaves it out: a number may not repeat within a
// company even on another day.
KVT_TABELA(cMovimentoFinanceiro, "Movimento_Caixa", KVT_COLUNAS_cMovimentoFinanceiro,
           .chave = {"Empresa", "Data", "Numero do Movimento"},
           .indices = {{"id_movimento_caixa_numero", {"Empresa", "Numero do Movimento"}, true}})

KVT_TABELA(cSaldoConta, "Saldo_Conta", KVT_COLUNAS_cSaldoConta, .chave = {"Empresa", "Codigo da Conta"})

namespace {

// Anything other than "D", after trimming and upper-casing, means credit: " d " gives the debit
// column, "X" the credit one. The result is joined into SQL text, as a column name cannot be a
// bound parameter.
QString colunaDoLado(const QString& lado)
{
    return lado.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral("[Numero da Conta Debito]")
                                                          : QStringLiteral("[Numero da Conta Credito]");
}

}  // namespace

int cMovimentoFinanceiro::BuscaProximoNumero(int pEmpresa)
{
    // A company without entries gets 1; one whose highest number is 41 gets 42. Nothing is
    // reserved, so the number shown may differ from the one Incluir later stores.
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento]), 0) + 1 FROM Movimento_Caixa WHERE Empresa = ?"),
        {pEmpresa});
    return f.isNull() ? 0 : f.toInt();
}

int cMovimentoFinanceiro::Incluir()
{
    return incluirNumerado(NumeroMovimento, QStringLiteral("Numero do Movimento"), {QStringLiteral("Empresa")})
               ? NumeroMovimento
               : 0;
}

int cMovimentoFinanceiro::ExcluirMovimento(int pEmpresa, const QDate& pData, int pNumeroMovimento)
{
    return conexao().ExecutaSQL(
        QStringLiteral("DELETE FROM Movimento_Caixa WHERE Empresa = ? AND Data = ? AND [Numero do Movimento] = ?"),
        {pEmpresa, pData, pNumeroMovimento});
}

cMovimentoFinanceiro::Lancamento cMovimentoFinanceiro::RetiraLancamentoGravado(int pEmpresa,
                                                                               const kvt::records::FonteLancamento& o,
                                                                               bool* encontrado)
{
    Lancamento l;
    cMovimentoFinanceiro m;
    const kvt::records::LancamentoGravado g = kvt::records::LeLancamentoGravado(m.conexao(), o);
    // Set before the early return, so a caller can tell a row that is not stored from one that
    // names no entry; both answer number 0 without a message.
    if (encontrado) *encontrado = g.encontrado;
    if (g.numero <= 0) return l;
    // Deleting no row counts as failure too, because the source row named an entry that should be
    // there. The answer then carries a message and number 0.
    if (!kvt::db::EmPasso(m.conexao(), [&] { return m.ExcluirMovimento(pEmpresa, g.data, g.numero) > 0; })) {
        l.mensagem = QStringLiteral("Não foi excluído o movimento do caixa!");
        l.titulo = QStringLiteral("Erro de Integridade.");
        return l;
    }
    l.numero = g.numero;
    return l;
}

bool cMovimentoFinanceiro::LocalizarConta(int pEmpresa, const QDate& pData, const QString& pConta, const QString& pLado)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND ") + colunaDoLado(pLado) + QStringLiteral(" = ?"),
                         {pEmpresa, pData, pConta});
}

kvt::Currency cMovimentoFinanceiro::TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                  const QString& pLado)
{
    const QString coluna = colunaDoLado(pLado);
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Caixa WHERE Empresa = ? AND Data >= ? "
                                       "AND Data <= ? AND ") +
                            coluna + QStringLiteral(" IS NOT NULL AND ") + coluna + QStringLiteral(" <> ''"),
                        {pEmpresa, pDataInicial, pDataFinal})
        .toCurrency();
}

bool cMovimentoFinanceiro::RecalculaSaldo(int pEmpresa)
{
    auto& con = conexao();
    kvt::db::Transacao t(con);
    // Postings of other workstations wait until the balances are written, so none is left out.
    if (!t.aberta() || !con.TravaEscritas(QStringLiteral("Movimento_Caixa"))) return false;
    // Debits and credits per pair of accounts in one grouped query; the sums are added up here,
    // at four places, so that no engine rounds them.
    const kvt::db::Recordset rs = con.AbreRecordset(
        QStringLiteral("SELECT [Numero da Conta Debito], [Numero da Conta Credito], SUM(Valor) FROM Movimento_Caixa "
                       "WHERE Empresa = ? GROUP BY [Numero da Conta Debito], [Numero da Conta Credito]"),
        {pEmpresa});
    // Must come before the deletion: a failed read taken for an empty book would erase the
    // balances.
    if (rs.failed()) return false;
    // An account can appear in several pairs and on either side, so the groups are merged per
    // account. With A debited 100 against B and credited 30 against C, A ends with debit 100,
    // credit 30 and balance 70.
    std::map<QString, std::pair<kvt::Currency, kvt::Currency>> contas;
    for (int r = 0; r < rs.count(); ++r) {
        const kvt::Currency v = rs.at(r, 2).toCurrency();
        // Trimming merges codes that differ only in outer blanks into one balance row.
        const QString debito = rs.at(r, 0).toString().trimmed();
        const QString credito = rs.at(r, 1).toString().trimmed();
        if (!debito.isEmpty()) contas[debito].first += v;
        if (!credito.isEmpty()) contas[credito].second += v;
    }
    // Zero deleted rows is normal on the first calculation; only a negative result is an error.
    if (con.ExecutaSQL(QStringLiteral("DELETE FROM Saldo_Conta WHERE Empresa = ?"), {pEmpresa}) < 0) return false;
    for (const auto& [conta, lados] : contas) {
        cSaldoConta s(&con);
        s.Empresa = pEmpresa;
        s.Conta = conta;
        s.Debito = lados.first;
        s.Credito = lados.second;
        s.Saldo = s.Debito - s.Credito;
        // Leaving here skips Confirma, so the deletion and the rows already inserted are not
        // confirmed.
        if (!s.Incluir()) return false;
    }
    return t.Confirma();
}

int cMovimentoFinanceiro::LancaAutomatico(const Entrada& a, const QString& contaDebito, const QString& contaCredito,
                                          int historico)
{
    cMovimentoFinanceiro m;
    m.Empresa = a.empresa;
    m.Data = a.data;
    // Just a starting value; Incluir replaces it with the company's next number.
    m.NumeroMovimento = 1;
    m.Valor = a.valor;
    m.NumeroDocumento = a.documento;
    m.CodigoHistorico = historico;
    m.Complemento = a.complemento.trimmed();
    m.NumeroContaDebito = contaDebito;
    m.NumeroContaCredito = contaCredito;
    m.CodigoTipoMovimento = Automatico;
    m.FluxoCaixa = true;
    m.CodigoUsuario = a.usuario;
    return m.Incluir();
}

cMovimentoFinanceiro::Lancamento cMovimentoFinanceiro::LancaIntegracao(const QString& nomeIntegracao, const Entrada& a)
{
    Lancamento l;
    cIntegracaoCaixa i;
    if (!i.LocalizarCodigo(a.empresa, nomeIntegracao)) {
        l.mensagem = QStringLiteral("Não existe a integração=") + nomeIntegracao + QStringLiteral(".");
        l.titulo = QStringLiteral("Registro Inexistente");
        return l;
    }
    // The insert can still fail after the integration was found, leaving number 0 and no message.
    // Callers must test the number, not the message.
    l.numero = LancaAutomatico(a, i.NumeroContaDebito, i.NumeroContaCredito, i.CodigoLancamentoPadrao);
    return l;
}
