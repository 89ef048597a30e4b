/*
 * Sums and counts cheques, tells whether one is already recorded, and finds a drawer's details
 * from earlier cheques. The totals, for one company or for several, share FiltroTotaliza, which
 * appends its values to a list that already holds those of the company condition, so the values
 * follow the order of the SQL text. The two drawer lookups share emitenteDe and differ in the
 * column searched and in how many fields they return.
 */
#include "records/cMovimentoCheque.h"

// The issue date is part of the key, so one cheque number of an account can be recorded again
// under another date. The account and CPF CNPJ indexes carry no company, as the drawer lookups
// search across companies.
KVT_TABELA(cMovimentoCheque, "Movimento_Cheque", KVT_COLUNAS_cMovimentoCheque,
           .chave = {"Empresa", "Data de Emissao", "Numero da Conta", "Numero do Cheque"},
           .indices = {{"id_cheque_conta", {"Numero da Conta"}}, {"id_cheque_cpf_cnpj", {"CPF CNPJ"}},
                       {"id_cheque_vencimento", {"Empresa", "Data do Vencimento"}}})

namespace {

// The selection of TotalizaValor after its company condition: bound values only. "P" is due after
// its issue, "V" due on it (or with no due date).
QString FiltroTotaliza(kvt::db::Params& p, const QDate& pDataInicial, const QDate& pDataFinal,
                       const QString& pPeriodoInicial, const QString& pPeriodoFinal, const QString& pTipoMovimento,
                       const QString& pTipo)
{
    QString sql = QStringLiteral(" AND [Data de Emissao] >= ? AND [Data de Emissao] <= ? AND Periodo >= ? AND Periodo <= ?");
    // On entry the list must already hold the values of the question marks that precede this text
    // in the statement.
    p.insert(p.end(), {pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal});
    // Only "0" means every type. Any other text, even an empty one, is compared with the column.
    if (pTipoMovimento.trimmed() != QStringLiteral("0")) {
        sql += QStringLiteral(" AND [Tipo do Movimento] = ?");
        p.push_back(pTipoMovimento.trimmed());
    }
    // A cheque issued on the 10th is "V" if due on the 10th and "P" if due on the 11th. A missing
    // due date fails the "P" comparison and is named in "V", so the two add up to the whole. Any
    // other pTipo adds no condition and takes both.
    if (pTipo == QStringLiteral("P")) sql += QStringLiteral(" AND [Data do Vencimento] > [Data de Emissao]");
    else if (pTipo == QStringLiteral("V"))
        sql += QStringLiteral(" AND ([Data do Vencimento] IS NULL OR [Data do Vencimento] <= [Data de Emissao])");
    return sql;
}

}  // namespace

kvt::Currency cMovimentoCheque::TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                              const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                                              const QString& pTipoMovimento, const QString& pTipo)
{
    kvt::db::Params p{pEmpresa};
    // Kept as its own statement before the query: the call also fills p, and C++ does not fix the
    // order in which the arguments of one call are evaluated.
    const QString filtro = FiltroTotaliza(p, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoMovimento, pTipo);
    return conexao().ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Cheque WHERE Empresa = ?") + filtro, p).toCurrency();
}

int cMovimentoCheque::TotalizaQuantidade(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                         const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                                         const QString& pTipoMovimento, const QString& pTipo)
{
    kvt::db::Params p{pEmpresa};
    // The same filter as in TotalizaValor, so for equal arguments this counts the cheques whose
    // amounts are added up there.
    const QString filtro = FiltroTotaliza(p, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoMovimento, pTipo);
    return conexao().ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cheque WHERE Empresa = ?") + filtro, p).toInt();
}

QMap<int, cMovimentoCheque::Totais> cMovimentoCheque::TotalizaEmpresas(const QDate& pDataInicial, const QDate& pDataFinal,
                                                                       const QString& pPeriodoInicial,
                                                                       const QString& pPeriodoFinal,
                                                                       const QString& pTipoMovimento, const QString& pTipo)
{
    // This condition has no question mark, so the value list starts empty. It takes the companies
    // numbered from 0 up.
    return totalizaEmpresas(QStringLiteral("Empresa >= 0"), {}, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoMovimento,
                            pTipo);
}

QMap<int, cMovimentoCheque::Totais> cMovimentoCheque::TotalizaEmpresas(const std::vector<int>& pEmpresas, const QDate& pDataInicial,
                                                                       const QDate& pDataFinal, const QString& pPeriodoInicial,
                                                                       const QString& pPeriodoFinal, const QString& pTipoMovimento,
                                                                       const QString& pTipo)
{
    // An empty list selects no company, not all of them, and would otherwise produce an IN with
    // nothing between its brackets.
    if (pEmpresas.empty()) return {};
    kvt::db::Params p;
    QString condicao = QStringLiteral("Empresa IN (");
    for (size_t i = 0; i < pEmpresas.size(); ++i) {
        // Companies 3, 7 and 9 give "Empresa IN (?, ?, ?)" with the three numbers bound in that
        // order. A company listed twice is still counted once, since IN only tests membership.
        condicao += i ? QStringLiteral(", ?") : QStringLiteral("?");
        p.push_back(pEmpresas[i]);
    }
    condicao += u')';
    return totalizaEmpresas(condicao, p, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoMovimento, pTipo);
}

// pEmpresas is joined into the SQL as it stands, so it may hold only fixed text and question
// marks, with their values in p. The list is taken by copy because the filter appends to it.
QMap<int, cMovimentoCheque::Totais> cMovimentoCheque::totalizaEmpresas(const QString& pEmpresas, kvt::db::Params p,
                                                                       const QDate& pDataInicial, const QDate& pDataFinal,
                                                                       const QString& pPeriodoInicial, const QString& pPeriodoFinal,
                                                                       const QString& pTipoMovimento, const QString& pTipo)
{
    const QString filtro = FiltroTotaliza(p, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoMovimento, pTipo);
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Empresa, SUM(Valor), COUNT(*) FROM Movimento_Cheque WHERE ") + pEmpresas + filtro +
            QStringLiteral(" GROUP BY Empresa"),
        p);
    QMap<int, Totais> out;
    // GROUP BY yields one row per company, so no insert replaces another. A company without
    // matching cheques has no entry, and callers must read that as zero.
    for (int r = 0; r < rs.count(); ++r) out.insert(rs.at(r, 0).toInt(), Totais{rs.at(r, 1).toCurrency(), rs.at(r, 2).toInt()});
    return out;
}

bool cMovimentoCheque::ExisteCheque(int pEmpresa, const QDate& pDataEmissao, const QString& pConta,
                                    const QString& pCheque)
{
    // The four columns are the table's whole key, so the count is 0 or 1. Account and cheque
    // number are compared as given, without the trimming BuscaEmitente does.
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COUNT(*) FROM Movimento_Cheque WHERE Empresa = ? AND [Data de Emissao] = ?"
                       " AND [Numero da Conta] = ? AND [Numero do Cheque] = ?"),
        {pEmpresa, pDataEmissao, pConta, pCheque});
    return f.toInt() > 0;
}

int cMovimentoCheque::BuscaOrdemDigitacao(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo,
                                          const QString& pTipoMovimento)
{
    // Gives the highest order in use, not the next free one: orders 1, 2 and 4 give 4, and a shift
    // with no cheque of that type gives 0.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Ordem da Digitacao]), 0) FROM Movimento_Cheque"
                                       " WHERE Empresa = ? AND [Data de Emissao] = ? AND Periodo = ?"
                                       " AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pDataEmissao, pPeriodo, pTipoMovimento})
        .toInt();
}

namespace {

// The drawer's fields of the latest cheque that matches, each followed by "|@|".
QString emitenteDe(kvt::db::cConexao& con, const QString& coluna, const QString& valor, bool completo)
{
    // The column name is joined into the SQL, so it must be fixed text as in the two callers
    // below; the value searched for is bound. Only the latest issue date decides, so among several
    // cheques of that day no particular one is promised.
    const kvt::db::Recordset rs = con.AbreRecordset(
        QStringLiteral("SELECT Emitente, Telefone, [Banco Agencia], [CPF CNPJ], [Numero da Conta] FROM Movimento_Cheque"
                       " WHERE ") + coluna + QStringLiteral(" = ? ORDER BY [Data de Emissao] DESC LIMIT 1"),
        {valor});
    // A failed query and a search without a match both give an empty text, so the caller cannot
    // tell them apart.
    if (rs.failed() || rs.eof()) return {};
    const QString sep = QStringLiteral("|@|");
    const QString bancoAgencia = rs.at(0, 2).toString();
    // The stored text is cut by position: "1234567" gives "123" and "4567". A shorter text leaves
    // a piece short or empty, but its separator is still written, so the later fields keep their
    // places.
    QString out = rs.at(0, 0).toString() + sep + rs.at(0, 1).toString() + sep + bancoAgencia.left(3) + sep +
                  bancoAgencia.mid(3, 4) + sep;
    // The short form has four fields and the full one six. Each ends with the separator, so
    // splitting the text on it gives one more, empty piece at the end.
    if (completo) out += rs.at(0, 3).toString() + sep + rs.at(0, 4).toString() + sep;
    return out;
}

}  // namespace

QString cMovimentoCheque::BuscaEmitente(const QString& pConta)
{
    // A blank account would match cheques recorded without one and bring back an unrelated drawer.
    if (pConta.trimmed().isEmpty()) return {};
    return emitenteDe(conexao(), QStringLiteral("[Numero da Conta]"), pConta.trimmed(), false);
}

QString cMovimentoCheque::BuscaEmitenteCpfCnpj(const QString& pCpfCnpj)
{
    if (pCpfCnpj.trimmed().isEmpty()) return {};
    // Asks for the full form, so the account number comes back along with the drawer, which the
    // search by account leaves out.
    return emitenteDe(conexao(), QStringLiteral("[CPF CNPJ]"), pCpfCnpj.trimmed(), true);
}
