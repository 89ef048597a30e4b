/*
 * Binds the badges to their table and finds them by card or by employee, always within one
 * company.
 */
#include "records/cCartaoAbastecimento.h"

KVT_TABELA(cCartaoAbastecimento, "CartaoAbastecimento", KVT_COLUNAS_cCartaoAbastecimento,
           .chave = {"Empresa", "Cartao"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario"}}})

bool cCartaoAbastecimento::LocalizarCartao(int empresa, const QString& cartao)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Cartao = ?"), {empresa, cartao});
}

bool cCartaoAbastecimento::LocalizarFuncionario(int empresa, int codigoFuncionario)
{
    // The key does not limit an employee to one badge, so the order makes the choice repeatable.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo do Funcionario] = ?"), {empresa, codigoFuncionario},
                         QStringLiteral("Cartao"));
}
