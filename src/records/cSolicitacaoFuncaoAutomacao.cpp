/*
 * Follows a request to the pump automation through the time columns of its row: a stage is reached
 * once its column is no longer null. The three Verifica methods share one lookup, BuscaSituacao
 * turns the same columns into a text for the screen, and the Define methods write the screen's own
 * two times. They all go to the database by NSU and leave the record's loaded fields out of it.
 */
#include "records/cSolicitacaoFuncaoAutomacao.h"

// The automation program looks for the requests it has not taken yet.
KVT_TABELA(cSolicitacaoFuncaoAutomacao, "SolicitacaoFuncaoAutomacao", KVT_COLUNAS_cSolicitacaoFuncaoAutomacao,
           .chave = {"NSU"}, .escopo = {}, .indices = {{"id_solicitacao_automacao_servico", {"Empresa", "Hora1"}}})

bool cSolicitacaoFuncaoAutomacao::horaDefinida(int nsu, const char* coluna)
{
    // The column name is put into the SQL text because a placeholder can only stand for a value;
    // the callers below pass fixed literals.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT %1 FROM SolicitacaoFuncaoAutomacao WHERE NSU = ?").arg(QLatin1String(coluna)), {nsu});
    // A request that does not exist gives false, just like a time not yet written.
    return !rs.eof() && !rs.field(0).isNull();
}

bool cSolicitacaoFuncaoAutomacao::VerificaServico(int nsu) { return horaDefinida(nsu, "Hora1"); }
bool cSolicitacaoFuncaoAutomacao::VerificaAprovacao(int nsu) { return horaDefinida(nsu, "Hora2"); }
bool cSolicitacaoFuncaoAutomacao::VerificaCancelamento(int nsu) { return horaDefinida(nsu, "Hora3"); }

QString cSolicitacaoFuncaoAutomacao::BuscaSituacao(int nsu)
{
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Hora1, Hora2, Hora3, Hora4, Hora5 FROM SolicitacaoFuncaoAutomacao WHERE NSU = ?"), {nsu});
    if (rs.eof()) return QStringLiteral("Solicitação inexistente.");
    // A later stage leaves the earlier times filled, so the final ones are tested first: with
    // Hora1 and Hora2 both set the request reads as approved, not as being attended to.
    if (!rs.field(4).isNull()) return QStringLiteral("Solicitação cancelada pela AC.");
    if (!rs.field(2).isNull()) return QStringLiteral("Solicitação recusada pela automação.");
    if (!rs.field(1).isNull()) return QStringLiteral("Solicitação aprovada pela automação.");
    if (!rs.field(0).isNull()) return QStringLiteral("Solicitação em atendimento pela automação...");
    return QStringLiteral("Aguardando atendimento da automação...");
}

bool cSolicitacaoFuncaoAutomacao::DefineCancelamentoAC(int nsu, const QTime& hora)
{
    // False when no row has this NSU.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoAutomacao SET Hora5 = ? WHERE NSU = ?"),
                                {hora, nsu}) > 0;
}

bool cSolicitacaoFuncaoAutomacao::DefineConfirmacaoAC(int nsu, const QTime& hora)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE SolicitacaoFuncaoAutomacao SET Hora4 = ? WHERE NSU = ?"),
                                {hora, nsu}) > 0;
}
