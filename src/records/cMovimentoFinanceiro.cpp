#include "records/cMovimentoFinanceiro.h"

KVT_TABELA(cMovimentoFinanceiro, "Movimento_Caixa", KVT_COLUNAS_cMovimentoFinanceiro,
           .chave = {"Empresa", "Data", "Numero do Movimento"},
           .indices = {{"id_movimento_caixa_numero", {"Empresa", "Numero do Movimento"}, true}})

int cMovimentoFinanceiro::BuscaProximoNumero(int pEmpresa)
{
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento]), 0) + 1 FROM Movimento_Caixa WHERE Empresa = ?"),
        {pEmpresa});
    return f.isNull() ? 0 : f.toInt();
}

int cMovimentoFinanceiro::Incluir()
{
    // Another workstation may take the same number between the read and the insert: the unique
    // index refuses the second, which tries the next number.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        const int numero = BuscaProximoNumero(Empresa);
        if (numero <= 0) return 0;
        NumeroMovimento = numero;
        if (Registro::Incluir()) return numero;
        if (conexao().lastErrorNumber() != 3022) break;
    }
    NumeroMovimento = 0;
    return 0;
}

int cMovimentoFinanceiro::ExcluirMovimento(int pEmpresa, const QDate& pData, int pNumeroMovimento)
{
    return conexao().ExecutaSQL(
        QStringLiteral("DELETE FROM Movimento_Caixa WHERE Empresa = ? AND Data = ? AND [Numero do Movimento] = ?"),
        {pEmpresa, pData, pNumeroMovimento});
}
