/*
 * Maps the shift cash openings to their table and finds one by its key values. The searches bind
 * their arguments to the placeholders by position, so the order of the list must follow the text
 * of the condition.
 */
#include "records/cAberturaCaixa.h"

// The key ends with the employee, so several employees may each have a row for the same shift,
// island and movement type.
KVT_TABELA(cAberturaCaixa, "AberturaCaixa", KVT_COLUNAS_cAberturaCaixa,
           .chave = {"Empresa", "Data Abertura", "Tipo Caixa", "Periodo", "Ilha", "Situacao", "Codigo do Funcionario"},
           .indices = {{"id_abertura_funcionario", {"Empresa", "Data Abertura", "Codigo do Funcionario"}}})

bool cAberturaCaixa::ExisteCaixaAberto(int pEmpresa, const QDate& pDataAbertura, const QString& pTipoCaixa,
                                       int pPeriodo, int pIlha, int pSubCaixa)
{
    // pSubCaixa is compared with Situacao. The closing date isn't tested, so a closed cash is
    // found too; the employee isn't either, so more than one row may match.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Data Abertura] = ? AND [Tipo Caixa] = ? AND Periodo = ?"
                                        " AND Ilha = ? AND Situacao = ?"),
                         {pEmpresa, pDataAbertura, pTipoCaixa, pPeriodo, pIlha, pSubCaixa});
}

bool cAberturaCaixa::ExisteCaixaAbertoFuncionario(int pEmpresa, const QDate& pDataAbertura, const QString& pTipoCaixa,
                                                  int pPeriodo, int pIlha, int pSubCaixa, int pCodigoFuncionario)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Data Abertura] = ? AND [Tipo Caixa] = ? AND Periodo = ?"
                                        " AND Ilha = ? AND Situacao = ? AND [Codigo do Funcionario] = ?"),
                         {pEmpresa, pDataAbertura, pTipoCaixa, pPeriodo, pIlha, pSubCaixa, pCodigoFuncionario});
}

bool cAberturaCaixa::LocalizarCaixaFuncionario(int pEmpresa, const QDate& pDataAbertura, const QString& pTipoCaixa,
                                               int pIlha, int pSubCaixa, int pCodigoFuncionario)
{
    // Periodo is left out of the condition and given as the order instead, since one employee may
    // have rows in several periods of the day.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Data Abertura] = ? AND [Tipo Caixa] = ? AND Ilha = ?"
                                        " AND Situacao = ? AND [Codigo do Funcionario] = ?"),
                         {pEmpresa, pDataAbertura, pTipoCaixa, pIlha, pSubCaixa, pCodigoFuncionario},
                         QStringLiteral("Periodo"));
}
