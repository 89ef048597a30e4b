/*
 * Numbers the NFC-e requests and records what the issuer did with each. The two Busca methods
 * derive the next number from the highest one stored and reserve nothing: a number counts as used
 * once its row is inserted. The Define methods each stamp one time column by NSU and return false
 * when no row changed.
 */
#include "records/cSolicitacaoFuncaoNFe.h"

// KvtNet looks for the requests it has not taken yet; the NFC-e number is drawn per company.
KVT_TABELA(cSolicitacaoFuncaoNFe, "SolicitacaoFuncaoNFe", KVT_COLUNAS_cSolicitacaoFuncaoNFe,
           .chave = {"NSU"}, .escopo = {},
           .indices = {{"id_solicitacao_nfe_servico", {"Empresa", "Hora1"}},
                       {"id_solicitacao_nfe_numero", {"Empresa", "Numero"}}})

int cSolicitacaoFuncaoNFe::BuscaProximoNSU()
{
    // MAX is null on an empty table; COALESCE turns it into 0, so the first number is 1.
    return conexao().ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX(NSU), 0) + 1 FROM SolicitacaoFuncaoNFe")).toInt();
}

int cSolicitacaoFuncaoNFe::BuscaProximoNumero(int pEmpresa)
{
    // A row numbered 0 cannot raise the maximum: stored numbers 7, 0 and 0 still give 8.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM SolicitacaoFuncaoNFe WHERE Empresa = ?"),
                        {pEmpresa})
        .toInt();
}

bool cSolicitacaoFuncaoNFe::DefineAtendimento(int nsu, const QTime& hora)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoNFe SET Hora1 = ? WHERE NSU = ?"), {hora, nsu}) > 0;
}

bool cSolicitacaoFuncaoNFe::DefineEmissao(int nsu, const QTime& hora, const QString& retorno)
{
    // The time and the reply go in one UPDATE, so a reader waiting for Hora2 does not find it set
    // without its reply.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoNFe SET Hora2 = ?, Retorno = ? WHERE NSU = ?"),
                                {hora, retorno, nsu}) > 0;
}

bool cSolicitacaoFuncaoNFe::DefineRecusa(int nsu, const QTime& hora, const QString& retorno)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoNFe SET Hora3 = ?, Retorno = ? WHERE NSU = ?"),
                                {hora, retorno, nsu}) > 0;
}
