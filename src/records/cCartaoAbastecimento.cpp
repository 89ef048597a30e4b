#include "records/cCartaoAbastecimento.h"

KVT_TABELA(cCartaoAbastecimento, "CartaoAbastecimento", KVT_COLUNAS_cCartaoAbastecimento,
           .chave = {"Empresa", "Cartao"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario"}}})

namespace {

QString selecao(const cCartaoAbastecimento& c, const QString& filtro)
{
    QStringList cols;
    for (const auto& col : c.definicao().colunas) cols << u'[' + col.nome + u']';
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") +
           c.Tabela() + QStringLiteral("] WHERE ") + filtro + QStringLiteral(" ORDER BY Cartao LIMIT 1");
}

bool carrega(cCartaoAbastecimento& c, const kvt::db::Recordset& rs)
{
    if (rs.failed() || rs.eof()) return false;
    c.carregar(rs);
    return true;
}

}  // namespace

bool cCartaoAbastecimento::LocalizarCartao(int empresa, const QString& cartao)
{
    return carrega(*this, conexao().AbreRecordset(
                              selecao(*this, QStringLiteral("Empresa = ? AND Cartao = ?")), {empresa, cartao}));
}

bool cCartaoAbastecimento::LocalizarFuncionario(int empresa, int codigoFuncionario)
{
    return carrega(*this, conexao().AbreRecordset(
                              selecao(*this, QStringLiteral("Empresa = ? AND [Codigo do Funcionario] = ?")),
                              {empresa, codigoFuncionario}));
}
