#include "records/cMovimentoFinanceiroPortador.h"

KVT_TABELA(cMovimentoFinanceiroPortador, "MovimentoFinanceiro", KVT_COLUNAS_cMovimentoFinanceiroPortador,
           .chave = {"Empresa", "Data", "Numero do Movimento"},
           .indices = {{"id_movimento_financeiro_portador", {"Empresa", "Codigo do Portador", "Data"}}})

bool cMovimentoFinanceiroPortador::Incluir()
{
    // A number another workstation took between the read and the insert is refused by the key;
    // the next one is tried, the refusal undone so the caller's transaction goes on.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        const auto f = conexao().ExecutaEscalar(
            QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento]), 0) + 1 FROM MovimentoFinanceiro WHERE Empresa = ? AND Data = ?"),
            {Empresa, Data});
        if (f.isNull()) return false;
        NumeroMovimento = f.toInt();
        kvt::db::Passo passo(conexao());
        const bool ok = Registro::Incluir();
        const int erro = conexao().lastErrorNumber();
        if (passo.Fecha() && ok) return true;
        if (erro != 3022) break;
    }
    NumeroMovimento = 0;
    return false;
}

bool cMovimentoFinanceiroPortador::LocalizarMovimento(int pEmpresa, const QDate& pData, int pPeriodo, int pLancamento,
                                                      const QString& pComplemento, const QString& pNumeroDocumento,
                                                      const QString& pConta, const QString& pLado,
                                                      const QString& dadosInterno)
{
    (void)pLancamento;
    (void)pConta;
    (void)pLado;
    QString condicao = QStringLiteral(
        "Empresa = ? AND Data = ? AND Periodo = ? AND COALESCE(Complemento, '') = ? AND COALESCE([Numero do Documento], '') = ?");
    kvt::db::Params p{pEmpresa, pData, pPeriodo, pComplemento, pNumeroDocumento};
    if (!dadosInterno.isEmpty()) {
        condicao += QStringLiteral(" AND [Dados Interno] = ?");
        p.push_back(dadosInterno);
    }
    return localizarOnde(condicao, p, QStringLiteral("[Numero do Movimento] DESC"));
}

int cMovimentoFinanceiroPortador::ExcluirMovimento(int pEmpresa, const QDate& pData, int pNumeroMovimento)
{
    return conexao().ExecutaSQL(
        QStringLiteral("DELETE FROM MovimentoFinanceiro WHERE Empresa = ? AND Data = ? AND [Numero do Movimento] = ?"),
        {pEmpresa, pData, pNumeroMovimento});
}
