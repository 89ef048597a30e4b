/*
 * Finds the lines of a shop sale and changes them in place: payment, discount and cancellation. A
 * sale is named by company, coupon number, date, island and origin, and Ordem picks one line
 * within it. The lookups go through localizarOnde, while each change is a single UPDATE that
 * answers true only if it reached at least one line. Cancelling sets a flag and deletes nothing,
 * and the discount is shared out by that item flag.
 */
#include "records/cMovimentoVendaConveniencia.h"

KVT_TABELA(cMovimentoVendaConveniencia, "Movimento_Venda_Conveniencia", KVT_COLUNAS_cMovimentoVendaConveniencia,
           .chave = {"Empresa", "Numero do Cupom", "Data", "Ilha", "Origem da Venda", "Ordem"},
           .indices = {{"id_venda_conveniencia_data", {"Empresa", "Data", "Periodo"}},
                       // The till's series: its latest line at every entry, a sale's lines in order.
                       {"id_venda_conveniencia_caixa", {"Empresa", "Ilha", "Origem da Venda", "Numero do Cupom", "Ordem"}},
                       // The last shop sales, grouped and read newest first.
                       {"id_venda_conveniencia_ultimas", {"Empresa", "Data", "Numero do Cupom", "Periodo", "Origem da Venda"}}})

namespace {
// The five values are bound in this order wherever the text is used; conditions or SET values
// added around it put theirs after or before these.
const QString kVenda = QStringLiteral(
    "Empresa = ? AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ?");
}  // namespace

// Ordering by Ordem makes the sale's first line the one found, cancelled or not. To walk the sale,
// pass its Ordem to LocalizarProximo and repeat until that returns false.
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
    // The coupon number outranks the date: for the same island and origin, coupon 120 of yesterday
    // is found before coupon 15 of today.
    return localizarOnde(QStringLiteral("Empresa = ? AND Ilha = ? AND [Origem da Venda] = ?"), {pEmpresa, pIlha, pOrigem},
                         QStringLiteral("[Numero do Cupom] DESC, Ordem DESC, Data DESC"));
}

// FormaPagamento, ValorRecebido, Operador and CodigoCliente are taken from this record's members,
// so they must be set before the call. Every line gets the full received value: a sale of three
// lines paid with 50 holds 50 three times, so that column must not be summed over lines.
bool cMovimentoVendaConveniencia::AlterarFormaPagamento(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                        const QString& pOrigem)
{
    // A line keeps the operator who sold it (the product-sale record it was posted to is his);
    // the closing operator goes only onto lines without one.
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Forma de Pagamento] = ?, [Valor Recebido] = ?,"
                              " Operador = CASE WHEN COALESCE(Operador, 0) = 0 THEN ? ELSE Operador END,"
                              " [Codigo do Cliente] = ? WHERE ") + kVenda,
               {FormaPagamento, ValorRecebido, Operador, CodigoCliente, pEmpresa, pNumeroCupom, pData, pIlha, pOrigem}) > 0;
}

bool cMovimentoVendaConveniencia::AlterarDesconto(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                  const QString& pOrigem, kvt::Currency pValorDesconto)
{
    // The discount is spread over the live lines in item order, each taking at most its own total
    // (none goes below zero); a discount above the sale's total leaves its rest on the last live
    // line. Cancelled lines carry none. A sale without a live line changes nothing. The bound
    // discount always meets a numeric operand, so both engines type it as the column's numeric.
    const QString mesma = QStringLiteral(
        " FROM Movimento_Venda_Conveniencia v WHERE v.Empresa = Movimento_Venda_Conveniencia.Empresa"
        " AND v.[Numero do Cupom] = Movimento_Venda_Conveniencia.[Numero do Cupom]"
        " AND v.Data = Movimento_Venda_Conveniencia.Data AND v.Ilha = Movimento_Venda_Conveniencia.Ilha"
        " AND v.[Origem da Venda] = Movimento_Venda_Conveniencia.[Origem da Venda] AND v.[Item Cancelado] = 0");
    // What is left of the discount when this line's turn comes: the whole less the totals of the
    // live lines before it. For totals 10, 20 and 30 and a discount of 25 it is 25, 15 and -5, so
    // the lines take 10, 15 and 0. With a discount of 70 it is 70, 60 and 40, and the last line
    // takes all 40. Valor Total is not changed by the UPDATE, so the result does not depend on the
    // order in which rows are processed.
    const QString resto = QStringLiteral("(? - (SELECT COALESCE(SUM(v.[Valor Total]), 0)") + mesma +
                          QStringLiteral(" AND v.Ordem < Movimento_Venda_Conveniencia.Ordem))");
    const QString ultima = QStringLiteral("(SELECT MAX(v.Ordem)") + mesma + QStringLiteral(")");
    // Gives a zero of the column's own type, also where the stored discount is null.
    const QString zero = QStringLiteral("COALESCE([Valor do Desconto], 0) * 0");
    const kvt::db::Params venda{pEmpresa, pNumeroCupom, pData, pIlha, pOrigem};
    // One copy for each of the four uses of resto in the CASE, then the sale's key for the outer
    // WHERE and again for the EXISTS. A change in how often resto appears must change this 4. The
    // parentheses matter too, as braces would make a list of the two values.
    kvt::db::Params p(4, pValorDesconto);
    p.insert(p.end(), venda.begin(), venda.end());
    p.insert(p.end(), venda.begin(), venda.end());
    // The branches depend on their order: the <= 0 test comes before the last-line test, so a
    // used-up discount leaves 0 there and not a negative amount. Without the EXISTS, a sale with
    // only cancelled lines would have its discounts zeroed and be reported as changed.
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Valor do Desconto] = CASE WHEN [Item Cancelado] <> 0 THEN ") +
                   zero + QStringLiteral(" WHEN ") + resto + QStringLiteral(" <= 0 THEN ") + zero + QStringLiteral(" WHEN Ordem = ") +
                   ultima + QStringLiteral(" THEN ") + resto + QStringLiteral(" WHEN ") + resto +
                   QStringLiteral(" >= [Valor Total] THEN [Valor Total] ELSE ") + resto + QStringLiteral(" END WHERE ") + kVenda +
                   QStringLiteral(" AND EXISTS (SELECT 1 FROM Movimento_Venda_Conveniencia w WHERE w.Empresa = ? AND"
                                  " w.[Numero do Cupom] = ? AND w.Data = ? AND w.Ilha = ? AND w.[Origem da Venda] = ?"
                                  " AND w.[Item Cancelado] = 0)"),
               p) > 0;
}

// Marks every line of the sale but leaves Item Cancelado as it was, so AlterarDesconto still
// treats those lines as live.
bool cMovimentoVendaConveniencia::CancelarCupom(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                const QString& pOrigem)
{
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Cupom Cancelado] = 1 WHERE Empresa = ?"
                              " AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ?"),
               {pEmpresa, pNumeroCupom, pData, pIlha, pOrigem}) > 0;
}

// Only the flag changes. The line keeps its discount, and the other lines keep theirs, until
// AlterarDesconto is run again for the sale.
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
    // The justification number is bound first because SET stands before WHERE. The database
    // numbers the justifications, so that row has to be stored before its code can be given here.
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Item Cancelado] = 1, [Numero da Justificativa] = ?"
                              " WHERE ") + kVenda + QStringLiteral(" AND Ordem = ?"),
               {pNumeroJustificativa, pEmpresa, pNumeroCupom, pData, pIlha, pOrigem, pOrdem}) > 0;
}
