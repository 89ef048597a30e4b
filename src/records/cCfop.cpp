/*
 * Binds the CFOP register and keeps its stock signs in memory. Carrega must succeed before Sinal
 * is used, because after a failed load every code looks unregistered.
 */
#include "records/cCfop.h"

#include "platform/db/conexao.h"

KVT_TABELA(cCfop, "Cfop", KVT_COLUNAS_cCfop, .chave = {"Codigo"}, .escopo = {}, .colunaNome = "Descricao")

bool SinaisEstoqueCfop::Carrega()
{
    // Cleared before the query, so a failed reload leaves no old signs behind.
    sinais_.clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, [Sinal Estoque] FROM Cfop"));
    if (rs.failed()) return false;
    // Codes are trimmed here and in Sinal, so a stored "5102 " matches "5102".
    for (int r = 0; r < rs.count(); ++r) sinais_.insert(rs.at(r, 0).toString().trimmed(), rs.at(r, 1).toString().trimmed());
    return true;
}

std::optional<QString> SinaisEstoqueCfop::Sinal(const QString& codigo) const
{
    const QString c = codigo.trimmed();
    if (c.isEmpty()) return std::nullopt;
    const auto it = sinais_.constFind(c);
    if (it == sinais_.constEnd()) return std::nullopt;
    return *it;
}

QString SinaisEstoqueCfop::MensagemInexistente(const QString& codigo)
{
    return QStringLiteral("CFOP inexistente!\nCfop: ") + codigo.trimmed();
}
