#include "records/cMovimentoVendaConveniencia.h"

KVT_TABELA(cMovimentoVendaConveniencia, "Movimento_Venda_Conveniencia", KVT_COLUNAS_cMovimentoVendaConveniencia,
           .chave = {"Empresa", "Numero do Cupom", "Data", "Ilha", "Origem da Venda", "Ordem"},
           .indices = {{"id_venda_conveniencia_data", {"Empresa", "Data", "Periodo"}},
                       // The till's series: its latest line at every entry, a sale's lines in order.
                       {"id_venda_conveniencia_caixa", {"Empresa", "Ilha", "Origem da Venda", "Numero do Cupom", "Ordem"}},
                       // The last shop sales, grouped and read newest first.
                       {"id_venda_conveniencia_ultimas", {"Empresa", "Data", "Numero do Cupom", "Periodo", "Origem da Venda"}}})

namespace {
const QString kVenda = QStringLiteral(
    "Empresa = ? AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ?");
}  // namespace

bool cMovimentoVendaConveniencia::LocalizarCupom(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                 const QString& pOrigem)
{
    return localizarOnde(kVenda, {pEmpresa, pNumeroCupom, pData, pIlha, pOrigem}, QStringLiteral("Ordem"));
}

bool cMovimentoVendaConveniencia::LocalizarProximo(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                   const QString& pOrigem, int pOrdem)
{
    return localizarOnde(kVenda + QStringLiteral(" AND Ordem > ?"), {pEmpresa, pNumeroCupom, pData, pIlha, pOrigem, pOrdem},
                         QStringLiteral("Ordem"));
}

bool cMovimentoVendaConveniencia::LocalizarUltimo(int pEmpresa, int pIlha, const QString& pOrigem)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Ilha = ? AND [Origem da Venda] = ?"), {pEmpresa, pIlha, pOrigem},
                         QStringLiteral("[Numero do Cupom] DESC, Ordem DESC, Data DESC"));
}

bool cMovimentoVendaConveniencia::AlterarFormaPagamento(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                        const QString& pOrigem)
{
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Forma de Pagamento] = ?, [Valor Recebido] = ?,"
                              " Operador = ?, [Codigo do Cliente] = ? WHERE ") + kVenda,
               {FormaPagamento, ValorRecebido, Operador, CodigoCliente, pEmpresa, pNumeroCupom, pData, pIlha, pOrigem}) > 0;
}

bool cMovimentoVendaConveniencia::AlterarDesconto(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                  const QString& pOrigem, kvt::Currency pValorDesconto)
{
    // The lowest Ordem among the live lines takes the discount; a sale without one changes nothing.
    // The other lines' zero is written as a numeric expression, so both engines type the bound
    // discount as the column's numeric.
    const QString vivas = QStringLiteral(
        "SELECT MIN(v.Ordem) FROM Movimento_Venda_Conveniencia v WHERE v.Empresa = ? AND v.[Numero do Cupom] = ?"
        " AND v.Data = ? AND v.Ilha = ? AND v.[Origem da Venda] = ? AND v.[Item Cancelado] = 0");
    const kvt::db::Params venda{pEmpresa, pNumeroCupom, pData, pIlha, pOrigem};
    kvt::db::Params p = venda;
    p.push_back(pValorDesconto);
    p.insert(p.end(), venda.begin(), venda.end());
    p.insert(p.end(), venda.begin(), venda.end());
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Valor do Desconto] ="
                                               " CASE WHEN Ordem = (") + vivas +
                                    QStringLiteral(") THEN ? ELSE COALESCE([Valor do Desconto], 0) * 0 END WHERE ") + kVenda +
                                    QStringLiteral(" AND (") + vivas + QStringLiteral(") IS NOT NULL"),
                                p) > 0;
}

bool cMovimentoVendaConveniencia::CancelarCupom(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                const QString& pOrigem)
{
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Cupom Cancelado] = 1 WHERE Empresa = ?"
                              " AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ?"),
               {pEmpresa, pNumeroCupom, pData, pIlha, pOrigem}) > 0;
}

bool cMovimentoVendaConveniencia::CancelarItem(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                               const QString& pOrigem, int pOrdem)
{
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Item Cancelado] = 1 WHERE Empresa = ?"
                              " AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ? AND Ordem = ?"),
               {pEmpresa, pNumeroCupom, pData, pIlha, pOrigem, pOrdem}) > 0;
}

bool cMovimentoVendaConveniencia::CancelarItemJustificativa(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                            const QString& pOrigem, int pOrdem, int pNumeroJustificativa)
{
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Item Cancelado] = 1, [Numero da Justificativa] = ?"
                              " WHERE ") + kVenda + QStringLiteral(" AND Ordem = ?"),
               {pNumeroJustificativa, pEmpresa, pNumeroCupom, pData, pIlha, pOrigem, pOrdem}) > 0;
}
