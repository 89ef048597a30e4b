#include "records/cPrograma.h"

KVT_TABELA(cPrograma, "Programa", KVT_COLUNAS_cPrograma,
           .chave = {"Codigo"},
           .indices = {{"id_tipo_nome", {"Tipo", "Nome para Menu"}},
                       {"id_nome_interno", {"Nome Interno"}}})

namespace {

// The catalogue may list a caption or a program name more than once; the lowest code wins, so
// the answer does not depend on the engine's row order.
QString selecao(const cPrograma& p, const QString& filtro)
{
    QStringList cols;
    for (const auto& c : p.definicao().colunas) cols << u'[' + c.nome + u']';
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") +
           p.Tabela() + QStringLiteral("] WHERE ") + filtro + QStringLiteral(" ORDER BY Codigo LIMIT 1");
}

}  // namespace

bool cPrograma::LocalizarTipoNome(const QString& tipo, const QString& nomeParaMenu)
{
    const kvt::db::Recordset rs = conexao().AbreRecordset(
        selecao(*this, QStringLiteral("Tipo = ? AND [Nome para Menu] = ?")), {tipo, nomeParaMenu});
    if (rs.failed() || rs.eof()) return false;
    carregar(rs);
    return true;
}

bool cPrograma::LocalizarNomeInterno(const QString& nomeInterno)
{
    const kvt::db::Recordset rs = conexao().AbreRecordset(
        selecao(*this, QStringLiteral("[Nome Interno] = ?")), {nomeInterno});
    if (rs.failed() || rs.eof()) return false;
    carregar(rs);
    return true;
}
