#include "records/cMovimentoCupomFiscal.h"

KVT_TABELA(cMovimentoCupomFiscal, "Movimento_Cupom_Fiscal", KVT_COLUNAS_cMovimentoCupomFiscal,
           .chave = {"Empresa", "Codigo da Ecf", "Numero do Cupom", "Data", "Ordem"},
           .indices = {{"id_cupom_data", {"Empresa", "Data", "Periodo"}},
                       {"id_cupom_ecf_data", {"Empresa", "Codigo da Ecf", "Data", "Numero do Cupom", "Ordem"}}})

namespace {

kvt::Currency soma(kvt::db::cConexao& c, const QString& filtro, int empresa, const QDate& di, const QDate& df,
                   int pi, int pf, int ecf)
{
    const auto f = c.ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Cupom_Fiscal"
                       " WHERE Empresa = ? AND Data BETWEEN ? AND ?"
                       "   AND CAST(NULLIF(TRIM(Periodo), '') AS INTEGER) BETWEEN ? AND ?"
                       "   AND (? = 0 OR [Codigo da Ecf] = ?)"
                       "   AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND ") + filtro,
        {empresa, di, df, pi, pf, ecf, ecf});
    return f.toCurrency();
}

}  // namespace

const std::vector<FormaPagamentoCupom>& FormasPagamentoCupom()
{
    static const std::vector<FormaPagamentoCupom> f{
        {1, QStringLiteral("1 - Dinheiro")},
        {2, QStringLiteral("2 - Cheque à Vista")},
        {3, QStringLiteral("3 - Cheque Pré-Datado")},
        {4, QStringLiteral("4 - Cartão de Crédito")},
        {5, QStringLiteral("5 - Nota Vinculada")},
        {6, QStringLiteral("6 - Cartão TecBan    ")},
        {7, QStringLiteral("7 - Cheque TecBan    ")},
        {8, QStringLiteral("8 - Ticket Car Smart ")},
        {9, QStringLiteral("9 - Smart Shop/Check Check")},
        {10, QStringLiteral("10 - SuperCard")},
        {11, QStringLiteral("11 - HiperCard")},
        {12, QStringLiteral("12 - PagCard")},
        {13, QStringLiteral("13 - Cheque Redecard  ")},
        {14, QStringLiteral("14 - USA Card")},
        {15, QStringLiteral("15 - GodCard")},
        {16, QStringLiteral("16 - Cartão pelo POS")},
        {17, QStringLiteral("17 - Varneto Tef")},
    };
    return f;
}

QString TextoFormaPagamento(int codigo)
{
    for (const auto& f : FormasPagamentoCupom())
        if (f.codigo == codigo) return f.texto;
    return {};
}

namespace {
const QString kCupom = QStringLiteral("Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data = ?");
const QString kLinha = kCupom + QStringLiteral(" AND Ordem = ?");
}  // namespace

bool cMovimentoCupomFiscal::LocalizarCupom(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData)
{
    return localizarOnde(kCupom, {pEmpresa, pCodigoEcf, pNumeroCupom, pData}, QStringLiteral("Ordem"));
}

bool cMovimentoCupomFiscal::LocalizarUltimo(int pEmpresa, int pCodigoEcf)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Ecf] = ?"), {pEmpresa, pCodigoEcf},
                         QStringLiteral("Data DESC, [Numero do Cupom] DESC, Ordem DESC"));
}

bool cMovimentoCupomFiscal::LocalizarPrimeiroData(int pEmpresa, int pCodigoEcf, const QDate& pData)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Ecf] = ? AND Data = ?"), {pEmpresa, pCodigoEcf, pData},
                         QStringLiteral("[Numero do Cupom], Ordem"));
}

bool cMovimentoCupomFiscal::LocalizarUltimoData(int pEmpresa, int pCodigoEcf, const QDate& pData)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Ecf] = ? AND Data = ?"), {pEmpresa, pCodigoEcf, pData},
                         QStringLiteral("[Numero do Cupom] DESC, Ordem DESC"));
}

int cMovimentoCupomFiscal::BuscaProximaOrdem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData)
{
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX(Ordem), 0) + 1 FROM Movimento_Cupom_Fiscal WHERE ") + kCupom,
        {pEmpresa, pCodigoEcf, pNumeroCupom, pData});
    return qMax(1, f.toInt());
}

bool cMovimentoCupomFiscal::AlterarFormaPagamento(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                                                  unsigned pCampos)
{
    QString sets = QStringLiteral("[Forma de Pagamento] = ?, [Valor Recebido] = ?, Operador = ?, [Codigo do Cliente] = ?");
    kvt::db::Params p{FormaPagamento, ValorRecebido, Operador, CodigoCliente};
    if (pCampos & ChequeTelefone) {
        sets += QStringLiteral(", [Numero do Cheque] = ?, Telefone = ?");
        p.push_back(NumeroCheque);
        p.push_back(Telefone);
    }
    if (pCampos & Consumidor) {
        sets += QStringLiteral(", [Codigo do Conveniado] = ?, Nome = ?, [CPF CNPJ] = ?");
        p.push_back(CodigoConveniado);
        p.push_back(Nome);
        p.push_back(CPFCNPJ);
    }
    for (const auto& v : kvt::db::Params{pEmpresa, pCodigoEcf, pNumeroCupom, pData}) p.push_back(v);
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET ") + sets + QStringLiteral(" WHERE ") +
                                    kCupom,
                                p) > 0;
}

bool cMovimentoCupomFiscal::AlterarDesconto(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                                            kvt::Currency pTotalCupom, kvt::Currency pDescontoCupom)
{
    auto& c = conexao();
    const auto rs = c.AbreRecordset(QStringLiteral("SELECT Ordem, [Valor Total] FROM Movimento_Cupom_Fiscal WHERE ") +
                                        kCupom +
                                        QStringLiteral(" AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 ORDER BY Ordem"),
                                    {pEmpresa, pCodigoEcf, pNumeroCupom, pData});
    if (rs.failed() || rs.count() == 0 || pTotalCupom <= kvt::Currency()) return false;
    kvt::db::Transacao t(c);
    if (!t.aberta()) return false;
    kvt::Currency resto = pDescontoCupom;
    for (int i = 0; i < rs.count(); ++i) {
        kvt::Currency parte = resto;
        if (i + 1 < rs.count())
            parte = (rs.at(i, QStringLiteral("Valor Total")).toCurrency() * pDescontoCupom / pTotalCupom).round(2);
        resto -= parte;
        if (c.ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Valor do Desconto] = ? WHERE ") + kLinha,
                         {parte, pEmpresa, pCodigoEcf, pNumeroCupom, pData, rs.at(i, QStringLiteral("Ordem")).toInt()}) <= 0)
            return false;
    }
    return t.Confirma();
}

bool cMovimentoCupomFiscal::CancelarCupom(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Cupom Cancelado] = ? WHERE ") + kCupom,
                                {CupomCancelado ? 1 : 0, pEmpresa, pCodigoEcf, pNumeroCupom, pData}) > 0;
}

bool cMovimentoCupomFiscal::CancelarItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData, int pOrdem)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Item Cancelado] = ? WHERE ") + kLinha,
                                {ItemCancelado ? 1 : 0, pEmpresa, pCodigoEcf, pNumeroCupom, pData, pOrdem}) > 0;
}

bool cMovimentoCupomFiscal::ExcluirItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData, int pOrdem)
{
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal WHERE ") + kLinha,
                                {pEmpresa, pCodigoEcf, pNumeroCupom, pData, pOrdem}) > 0;
}

bool cMovimentoCupomFiscal::LocalizarProximoItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom,
                                                 const QDate& pData, int pOrdem)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data = ?"
                                        " AND Ordem > ?"),
                         {pEmpresa, pCodigoEcf, pNumeroCupom, pData, pOrdem}, QStringLiteral("Ordem"));
}

kvt::Currency cMovimentoCupomFiscal::TotalizaCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                         const QDate& pDataFinal, int pPeriodoInicial,
                                                         int pPeriodoFinal, int pCodigoEcf)
{
    return soma(conexao(), QStringLiteral("[Codigo do Grupo] = 4"), pEmpresa, pDataInicial, pDataFinal,
                pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscal::TotalizaGas(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                 int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf)
{
    return soma(conexao(),
                QStringLiteral("[Codigo do Grupo] <> 4 AND COALESCE(TRIM([Tipo de Combustivel]), '') <> ''"),
                pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}
