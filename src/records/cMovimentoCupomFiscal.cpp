/*
 * Stores the lines of fiscal coupons and finds, changes, cancels and sums them. A coupon is
 * addressed by company, ECF, number and date, and Ordem picks a line inside it. The updates of
 * payment, cheque and cancellation write the object's own fields to the rows named by the
 * arguments, so the caller fills those fields first. Most totals share SQL fragments and the
 * parameter builder filtro, so the question marks in the text and the order of its values must
 * change together. Period ranges and discount sharing are free functions that do not need the
 * record class.
 */
#include "records/cMovimentoCupomFiscal.h"

// One row is one coupon line. The ECF index holds the date before the coupon number, the order in
// which LocalizarUltimo sorts; the key has them the other way round.
KVT_TABELA(cMovimentoCupomFiscal, "Movimento_Cupom_Fiscal", KVT_COLUNAS_cMovimentoCupomFiscal,
           .chave = {"Empresa", "Codigo da Ecf", "Numero do Cupom", "Data", "Ordem"},
           .indices = {{"id_cupom_data", {"Empresa", "Data", "Periodo"}},
                       {"id_cupom_ecf_data", {"Empresa", "Codigo da Ecf", "Data", "Numero do Cupom", "Ordem"}},
                       {"id_cupom_data_cupom", {"Empresa", "Data do Cupom"}}})

namespace kvt::records {

// Turns a numeric period range into the texts to compare with the text column. Clamping to one
// digit keeps text order equal to number order: as text "10" sorts before "2", so a range of 0 to
// 10 would lose period 2, while here it becomes "0" to "9". An impossible range returns "1" to
// "0", which matches no row.
std::pair<QString, QString> faixaPeriodo(int pPeriodoInicial, int pPeriodoFinal)
{
    // Periods are one digit: a bound outside 0..9 reaches every period on its side.
    if (pPeriodoInicial > 9 || pPeriodoFinal < 0 || pPeriodoInicial > pPeriodoFinal) return {QStringLiteral("1"), QStringLiteral("0")};
    return {QString::number(qMax(pPeriodoInicial, 0)), QString::number(qMin(pPeriodoFinal, 9))};
}

// Shares a coupon's discount over the lines that meet vivas, in proportion to their value. tabela
// and vivas become part of the SQL text, so they must be fixed texts from the code; cupom must
// hold company, ECF, number and date in that order. Lines outside vivas keep their discount. The
// result is false when no line qualifies, the total is not positive, or a database step fails.
bool rateiaDesconto(kvt::db::cConexao& c, const QString& tabela, const QString& vivas, const kvt::db::Params& cupom,
                    kvt::Currency total, kvt::Currency desconto, bool somaAoDaLinha)
{
    const QString onde = QStringLiteral(" WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data = ?");
    const auto rs = c.AbreRecordset(QStringLiteral("SELECT Ordem, [Valor Total] FROM ") + tabela + onde + QStringLiteral(" AND ") +
                                        vivas + QStringLiteral(" ORDER BY Ordem"),
                                    cupom);
    if (rs.failed() || rs.count() == 0 || total <= kvt::Currency()) return false;
    kvt::db::Transacao t(c);
    if (!t.aberta()) return false;
    // What is still to be shared. The last line takes it whole, so the parts add up to the
    // discount exactly despite rounding: 10.00 over three lines of 10.00 with total 30.00 gives
    // 3.33, 3.33 and 3.34. If total differs from the sum of these lines, the last one absorbs that
    // difference too.
    kvt::Currency resto = desconto;
    for (int i = 0; i < rs.count(); ++i) {
        kvt::Currency parte = resto;
        if (i + 1 < rs.count()) parte = (rs.at(i, QStringLiteral("Valor Total")).toCurrency() * desconto / total).round(2);
        resto -= parte;
        // Values in the order of the question marks: the amount in SET, the four coupon values,
        // then Ordem.
        kvt::db::Params p{parte};
        p.insert(p.end(), cupom.begin(), cupom.end());
        p.push_back(rs.at(i, QStringLiteral("Ordem")).toInt());
        // Adding keeps a discount the line already has, with NULL taken as 0, so calling again
        // adds a second time; the other form replaces it and can be repeated.
        const QString valor = somaAoDaLinha ? QStringLiteral(" SET [Valor do Desconto] = COALESCE([Valor do Desconto], 0) + ?")
                                            : QStringLiteral(" SET [Valor do Desconto] = ?");
        // An update that reaches no row counts as a failure as well, and the function leaves
        // before Confirma.
        if (c.ExecutaSQL(QStringLiteral("UPDATE ") + tabela + valor + onde +
                             QStringLiteral(" AND Ordem = ?"),
                         p) <= 0)
            return false;
    }
    return t.Confirma();
}

}  // namespace kvt::records

namespace {

// Live lines of a company, dates and periods; with or without one ECF.
const QString kLinhas = QStringLiteral(
    " FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"
    " AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0");
// Goes at the very end of a condition, because filtro puts the ECF last among its values.
const QString kEcf = QStringLiteral(" AND [Codigo da Ecf] = ?");
const QString kCombustivel = QStringLiteral("[Codigo do Grupo] = 4");
// Excludes group 4, so no line counts both here and as fuel. A NULL or blank fuel type does not
// qualify, and a NULL group fails both conditions.
const QString kGas = QStringLiteral("[Codigo do Grupo] <> 4 AND COALESCE(TRIM([Tipo de Combustivel]), '') <> ''");

// Builds the values for kLinhas, and for kEcf when ecf is not 0. Zero means all ECFs and adds no
// value, so the statement must be chosen with the same ecf through Textos::para, or values and
// question marks no longer agree in number.
kvt::db::Params filtro(int empresa, const QDate& di, const QDate& df, int pi, int pf, int ecf)
{
    const auto [de, ate] = kvt::records::faixaPeriodo(pi, pf);
    kvt::db::Params p{empresa, di, df, de, ate};
    if (ecf != 0) p.push_back(ecf);
    return p;
}

// A statement for every ECF and one for a single ECF, built once.
struct Textos {
    QString todas, umaEcf;
    const QString& para(int ecf) const { return ecf != 0 ? umaEcf : todas; }
};

Textos textosSoma(const QString& condicao)
{
    const QString base = QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0)") + kLinhas + QStringLiteral(" AND ") + condicao;
    return {base, base + kEcf};
}

kvt::Currency soma(kvt::db::cConexao& c, const Textos& textos, int empresa, const QDate& di, const QDate& df,
                   int pi, int pf, int ecf)
{
    return c.ExecutaEscalar(textos.para(ecf), filtro(empresa, di, df, pi, pf, ecf)).toCurrency();
}

// Builds the two-row query behind TotalizaMapaResumo. Its values run through the lines' half
// first, with that half's ECF, and then through the items' half with its own.
Textos textosMapaResumo()
{
    // One row from the lines, one from the items; each leaves the other's columns at 0. The item's
    // rate is the highest percentage its code has on any printer, joined by the rate code.
    const QString itens = QStringLiteral(
        " FROM Movimento_Cupom_Fiscal_Item i"
        " LEFT JOIN (SELECT Codigo, MAX([Aliquota Imposto]) AS taxa FROM Aliquota GROUP BY Codigo) a"
        " ON a.Codigo = i.[Codigo da Aliquota]"
        " WHERE i.Empresa = ? AND i.Data BETWEEN ? AND ? AND i.Periodo BETWEEN ? AND ?");
    // Ends in an open comparison to which the rate is appended below. An item whose rate code is
    // unknown counts as rate 0, and one at a rate other than 0, 12 or 17 enters no product column.
    const QString produto = QStringLiteral("i.Cancelado = 0 AND i.[Codigo do Grupo] <> 4 AND COALESCE(a.taxa, 0) = ");
    // Sums valor over the rows that meet the condition. The CASE has no ELSE, so other rows give
    // NULL, which SUM skips, and COALESCE makes the total 0 when nothing matches.
    auto somaSe = [](const QString& condicao, const QString& valor) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN ") + condicao + QStringLiteral(" THEN ") + valor +
               QStringLiteral(" END), 0)");
    };
    const QString v = QStringLiteral("[Valor Total]"), vi = QStringLiteral("i.[Valor Total]");
    const QString linhas = QStringLiteral("SELECT ") + somaSe(kCombustivel, v) + QStringLiteral(", ") +
                           somaSe(kGas, v) + QStringLiteral(", 0, 0, 0, 0") + kLinhas;
    // The cancelled column takes items of all groups, fuel included, unlike the three product
    // columns before it.
    const QString produtos = QStringLiteral("SELECT 0, 0, ") + somaSe(produto + u'0', vi) + QStringLiteral(", ") +
                             somaSe(produto + QStringLiteral("17"), vi) + QStringLiteral(", ") +
                             somaSe(produto + QStringLiteral("12"), vi) + QStringLiteral(", ") +
                             somaSe(QStringLiteral("i.Cancelado = 1"), vi) + itens;
    const QString uniao = QStringLiteral(" UNION ALL ");
    // The single-ECF text needs the ECF in both halves, so its value is bound twice.
    return {linhas + uniao + produtos, linhas + kEcf + uniao + produtos + QStringLiteral(" AND i.[Codigo da Ecf] = ?")};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Some texts carry trailing spaces, so compare by code and not by text.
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

// An unknown code gives an empty text.
QString TextoFormaPagamento(int codigo)
{
    for (const auto& f : FormasPagamentoCupom())
        if (f.codigo == codigo) return f.texto;
    return {};
}

namespace {
const QString kCupom = QStringLiteral("Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data = ?");
// Built from kCupom, so it must stay below it: namespace constants of a source file are
// initialised in the order they are written.
const QString kLinha = kCupom + QStringLiteral(" AND Ordem = ?");
}  // namespace

// Sorts by Ordem to land on the coupon's first line. Cancelled lines are not filtered out.
bool cMovimentoCupomFiscal::LocalizarCupom(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData)
{
    return localizarOnde(kCupom, {pEmpresa, pCodigoEcf, pNumeroCupom, pData}, QStringLiteral("Ordem"));
}

// The date outranks the number: coupon 5 of today comes before coupon 900 of yesterday.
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

// Gives 1 for a coupon without lines and otherwise one more than the highest Ordem, cancelled
// lines included. Nothing is reserved: two calls without an insert between them return the same
// number, and deleting the last line frees its number again.
int cMovimentoCupomFiscal::BuscaProximaOrdem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData)
{
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX(Ordem), 0) + 1 FROM Movimento_Cupom_Fiscal WHERE ") + kCupom,
        {pEmpresa, pCodigoEcf, pNumeroCupom, pData});
    return qMax(1, f.toInt());
}

// Writes the payment fields of this object to all lines of the coupon, cancelled ones too. The
// bits of pCampos decide whether the cheque and consumer fields are written as well; without a bit
// the stored values stay as they are.
bool cMovimentoCupomFiscal::AlterarFormaPagamento(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                                                  unsigned pCampos)
{
    QString sets = QStringLiteral("[Forma de Pagamento] = ?, [Valor Recebido] = ?, Operador = ?, [Codigo do Cliente] = ?");
    kvt::db::Params p{FormaPagamento, ValorRecebido, Operador, CodigoCliente};
    // Text and values grow side by side, so a column added to sets needs its value pushed at the
    // same place.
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
    // The coupon's key comes last because WHERE follows the SET list.
    for (const auto& v : kvt::db::Params{pEmpresa, pCodigoEcf, pNumeroCupom, pData}) p.push_back(v);
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET ") + sets + QStringLiteral(" WHERE ") +
                                    kCupom,
                                p) > 0;
}

// Only live lines share the discount. pTotalCupom should be the sum of those lines, since the
// shares are computed from it.
bool cMovimentoCupomFiscal::AlterarDesconto(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                                            kvt::Currency pTotalCupom, kvt::Currency pDescontoCupom)
{
    return kvt::records::rateiaDesconto(conexao(), QStringLiteral("Movimento_Cupom_Fiscal"),
                                        QStringLiteral("[Cupom Cancelado] = 0 AND [Item Cancelado] = 0"),
                                        {pEmpresa, pCodigoEcf, pNumeroCupom, pData}, pTotalCupom, pDescontoCupom);
}

bool cMovimentoCupomFiscal::AlterarChequeTelefone(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Numero do Cheque] = ?, Telefone = ? WHERE ") +
                                    kCupom,
                                {NumeroCheque, Telefone, pEmpresa, pCodigoEcf, pNumeroCupom, pData}) > 0;
}

// Writes the flag as the object holds it, so CupomCancelado must be set before the call; with
// false the same call takes a cancellation back. All lines of the coupon change together.
bool cMovimentoCupomFiscal::CancelarCupom(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Cupom Cancelado] = ? WHERE ") + kCupom,
                                {CupomCancelado ? 1 : 0, pEmpresa, pCodigoEcf, pNumeroCupom, pData}) > 0;
}

// Works as CancelarCupom does, with ItemCancelado and for one line.
bool cMovimentoCupomFiscal::CancelarItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData, int pOrdem)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Item Cancelado] = ? WHERE ") + kLinha,
                                {ItemCancelado ? 1 : 0, pEmpresa, pCodigoEcf, pNumeroCupom, pData, pOrdem}) > 0;
}

// Removes the row itself, where CancelarItem only marks it. The other lines keep their Ordem, so a
// gap can remain.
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
    static const Textos textos = textosSoma(kCombustivel);
    return soma(conexao(), textos, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscal::TotalizaGas(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                 int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf)
{
    static const Textos textos = textosSoma(kGas);
    return soma(conexao(), textos, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}

TotaisMapaResumo cMovimentoCupomFiscal::TotalizaMapaResumo(int pEmpresa, const QDate& pDataInicial,
                                                           const QDate& pDataFinal, int pPeriodoInicial,
                                                           int pPeriodoFinal, int pCodigoEcf)
{
    // The texts do not depend on the arguments, so they are built once and para picks one for each
    // call.
    static const Textos textos = textosMapaResumo();
    // The lines' period is text, the items' a number.
    kvt::db::Params p = filtro(pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
    // The second half of the query takes the periods as plain numbers and needs no clamping, since
    // numbers compare correctly at any length.
    p.insert(p.end(), {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal});
    if (pCodigoEcf != 0) p.push_back(pCodigoEcf);
    const kvt::db::Recordset rs = conexao().AbreRecordset(textos.para(pCodigoEcf), p);
    TotaisMapaResumo t;
    // Follows the column order of both SELECTs in textosMapaResumo; a column moved there must move
    // here too.
    kvt::Currency* colunas[] = {&t.combustivel, &t.gas, &t.produtos, &t.produtosAliquota17, &t.produtosAliquota12,
                                &t.cancelamentos};
    // Adding the rows merges them, because a column filled in one row is 0 in the other: fuel
    // 500.00 plus 0 stays 500.00.
    for (int linha = 0; linha < rs.count(); ++linha)
        for (int i = 0; i < 6; ++i) *colunas[i] += rs.at(linha, i).toCurrency();
    return t;
}

std::map<QDate, TotaisAliquotaDia> cMovimentoCupomFiscal::TotalizaAliquotasPorDia(int pEmpresa, const QDate& pDataInicial,
                                                                                const QDate& pDataFinal, int pPeriodoInicial,
                                                                                int pPeriodoFinal)
{
    // Cancelled lines have to be read here, so the filter of kLinhas does not fit. A live line of
    // 100.00 with 5.00 discount gives 95.00 in the first sum and 5.00 in the second; a cancelled
    // line of 40.00 gives 0 and 40.00. The two sums together make up the gross value.
    const QString sql = QStringLiteral(R"(SELECT Data, [Codigo da Aliquota],
 COALESCE(SUM(CASE WHEN [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 THEN [Valor Total] - COALESCE([Valor do Desconto], 0) ELSE 0 END), 0),
 COALESCE(SUM(CASE WHEN [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 THEN COALESCE([Valor do Desconto], 0) ELSE [Valor Total] END), 0)
 FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?
 GROUP BY Data, [Codigo da Aliquota])");
    // The trailing 0 keeps filtro from adding an ECF, for which this statement has no question
    // mark.
    const kvt::db::Recordset rs = conexao().AbreRecordset(sql, filtro(pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, 0));
    std::map<QDate, TotaisAliquotaDia> dias;
    for (int i = 0; i < rs.count(); ++i) {
        // Creates the day on its first row and finds it again for its other rates. A day without
        // lines is absent, while one with only cancelled lines is present with zero sales.
        TotaisAliquotaDia& d = dias[rs.at(i, 0).toDate()];
        const kvt::Currency valor = rs.at(i, 2).toCurrency();
        d.porAliquota[rs.at(i, 1).toInt()] += valor;
        d.todas += valor;
        d.descontoCancelamento += rs.at(i, 3).toCurrency();
    }
    return dias;
}

kvt::Currency cMovimentoCupomFiscal::TotalizaQuantidadeProduto(int pEmpresa, int pCodigoProduto, const QDate& pDataInicial,
                                                               const QDate& pDataFinal, int pPeriodoInicial,
                                                               int pPeriodoFinal, int pOpcao)
{
    (void)pOpcao;
    // Needed because the period column is text, as in the other totals on this table.
    const auto [de, ate] = kvt::records::faixaPeriodo(pPeriodoInicial, pPeriodoFinal);
    // The quantity comes back in the Currency type although it is not money. Cancelled coupons and
    // items are left out.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Cupom_Fiscal WHERE Empresa = ?"
                                       " AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                                       " AND [Codigo do Produto] = ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"),
                        {pEmpresa, pDataInicial, pDataFinal, de, ate, pCodigoProduto})
        .toCurrency();
}

bool cMovimentoCupomFiscal::LocalizarDataProduto(int pEmpresa, const QDate& pData, int pCodigoProduto, int pCodigoEcf)
{
    // The ECF is bound twice: the first tests for 0, which lets all ECFs through, and the second
    // compares the column. Among the day's live lines the highest unit price comes first, with
    // ties settled by ECF, coupon number and Ordem.
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND [Codigo do Produto] = ? AND (? = 0 OR [Codigo da Ecf] = ?)"
                                        " AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"),
                         {pEmpresa, pData, pCodigoProduto, pCodigoEcf, pCodigoEcf},
                         QStringLiteral("[Valor Unitario] DESC, [Codigo da Ecf], [Numero do Cupom], Ordem"));
}
