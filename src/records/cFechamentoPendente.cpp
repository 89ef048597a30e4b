/*
 * Stores the pending closing of a till and moves it through its stages, with at most one row per
 * company and ECF. Most later changes name the coupon or transaction and the stage they expect, so
 * a repeated or late call changes nothing. The updates and deletes return true even when no row
 * matched; false means the statement failed.
 */
#include "records/cFechamentoPendente.h"

KVT_TABELA(cFechamentoPendente, "Fechamento_Cupom_Pendente", KVT_COLUNAS_cFechamentoPendente,
           .chave = {"Empresa", "Codigo da Ecf"})

bool cFechamentoPendente::LocalizarCodigo(int pEmpresa, int pCodigoEcf)
{
    return Registro::LocalizarCodigo(pEmpresa, pCodigoEcf);
}

bool cFechamentoPendente::LocalizarTransacao(int pEmpresa, qint64 pTransacaoTef)
{
    // Once AtualizaTransacaoConfirmada has set the transaction to 0, its number no longer finds
    // the row.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Transacao Tef] = ?"), {pEmpresa, pTransacaoTef});
}

bool cFechamentoPendente::Grava()
{
    // The key allows one row per till, so the old one must go before the insert. Sharing a
    // transaction keeps a failed insert from costing the till its previous row, as Confirma is
    // reached only after both succeed.
    kvt::db::Transacao t(conexao());
    if (!t.aberta()) return false;
    if (conexao().ExecutaSQL(QStringLiteral("DELETE FROM Fechamento_Cupom_Pendente WHERE Empresa = ? AND [Codigo da Ecf] = ?"),
                             {Empresa, CodigoEcf}) < 0)
        return false;
    return Registro::Incluir() && t.Confirma();
}

bool cFechamentoPendente::Excluir(int pEmpresa, int pCodigoEcf)
{
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Fechamento_Cupom_Pendente WHERE Empresa = ? AND [Codigo da Ecf] = ?"),
                                {pEmpresa, pCodigoEcf}) >= 0;
}

bool cFechamentoPendente::AtualizaPago(int pEmpresa, int pCodigoEcf)
{
    // No stage is required, so a closing at kAImprimir and one at kAutenticado both move to kPago.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Fechamento_Cupom_Pendente SET Etapa = ? WHERE Empresa = ? AND [Codigo da Ecf] = ?"),
                                {kPago, pEmpresa, pCodigoEcf}) >= 0;
}

bool cFechamentoPendente::AtualizaAutenticado(int pEmpresa, int pCodigoEcf, qint64 pNumeroCupom)
{
    // Requiring kAImprimir keeps a late call from pulling a closing already at kPago back to
    // kAutenticado.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Fechamento_Cupom_Pendente SET Etapa = ?"
                                               " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Etapa = ?"),
                                {kAutenticado, pEmpresa, pCodigoEcf, pNumeroCupom, kAImprimir}) >= 0;
}

bool cFechamentoPendente::AtualizaTransacaoConfirmada(int pEmpresa, int pCodigoEcf, qint64 pTransacaoTef)
{
    // The stage stays at kPago, so the row remains for ExcluirPago to remove.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Fechamento_Cupom_Pendente SET [Transacao Tef] = 0"
                                               " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Transacao Tef] = ? AND Etapa = ?"),
                                {pEmpresa, pCodigoEcf, pTransacaoTef, kPago}) >= 0;
}

bool cFechamentoPendente::ExcluirPago(int pEmpresa, int pCodigoEcf, qint64 pNumeroCupom, const QDate& pData)
{
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Fechamento_Cupom_Pendente WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                                               " AND [Numero do Cupom] = ? AND Data = ? AND Etapa = ?"),
                                {pEmpresa, pCodigoEcf, pNumeroCupom, pData, kPago}) >= 0;
}

bool cFechamentoPendente::ExcluirCancelamento(int pEmpresa, int pCodigoEcf, qint64 pNumeroCupom)
{
    // A row for the same coupon at another stage, such as kAImprimir, is left in place.
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Fechamento_Cupom_Pendente WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                                               " AND [Numero do Cupom] = ? AND Etapa = ?"),
                                {pEmpresa, pCodigoEcf, pNumeroCupom, kACancelar}) >= 0;
}
