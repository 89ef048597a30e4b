#include "records/cMovimentoBomba.h"

KVT_TABELA(cMovimentoBomba, "Movimento_Bomba", KVT_COLUNAS_cMovimentoBomba,
           .chave = {"Empresa", "Data", "Periodo", "Codigo da Bomba", "SubCaixa"},
           .indices = {{"id_bomba_data", {"Empresa", "Codigo da Bomba", "Data", "Periodo", "SubCaixa"}}},
           .copias = {"Movimento_Bomba_Cupom", "Movimento_Bomba_LMC"})

namespace {

constexpr int kSemSubCaixa = 999;

}  // namespace

kvt::Currency cMovimentoBomba::BuscaUltimoEncerrante(int pEmpresa, const QDate& pData, int pCodigoBomba, int pPeriodo,
                                                     int pSubCaixa)
{
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT Encerrante FROM [") + Tabela() +
            QStringLiteral(R"(] WHERE Empresa = ? AND [Codigo da Bomba] = ?
 AND (Data < ? OR (Data = ? AND (Periodo < ? OR (Periodo = ? AND SubCaixa < ?))))
 ORDER BY Data DESC, Periodo DESC, SubCaixa DESC LIMIT 1)"),
        {pEmpresa, pCodigoBomba, pData, pData, pPeriodo, pPeriodo, pSubCaixa});
    return f.isNull() ? kvt::Currency{} : f.toCurrency();
}

bool cMovimentoBomba::ExisteSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pSubCaixa)
{
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COUNT(*) FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data = ? AND Periodo = ? AND SubCaixa = ?"),
        {pEmpresa, pData, pPeriodo, pSubCaixa});
    return f.toInt() > 0;
}

int cMovimentoBomba::BuscaProximoSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo)
{
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX(SubCaixa), 0) + 1 FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data = ? AND Periodo = ? AND SubCaixa < ?"),
        {pEmpresa, pData, pPeriodo, kSemSubCaixa});
    return f.isNull() ? 1 : f.toInt();
}

bool cMovimentoBomba::AlterarSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pNovoSubCaixa)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE [") + Tabela() +
                                    QStringLiteral("] SET SubCaixa = ? WHERE Empresa = ? AND Data = ? AND Periodo = ? "
                                                   "AND SubCaixa = ?"),
                                {pNovoSubCaixa, pEmpresa, pData, pPeriodo, kSemSubCaixa}) >= 0;
}
