/*
 * Finds, numbers, stores and totals the open payables of a company. Numbering looks at
 * Contas_Pagar and Baixa_Pagar together, so a settled bill's number is not given to a new one.
 * Incluir and AlterarRegistro take the write guard on Baixa_Pagar before they choose a number,
 * then write through GravaComProximoNumero. The finds pass through achou, which remembers the
 * company that the first, previous and next moves then stay in.
 */
#include "records/cContasPagar.h"

// The last index has no company because TotalizaValorEmpresas filters on the due date alone.
KVT_TABELA(cContasPagar, "Contas_Pagar", KVT_COLUNAS_cContasPagar,
           .chave = {"Empresa", "Registro"},
           .indices = {{"id_contas_pagar_vencimento", {"Empresa", "Data_Vencimento"}},
                       {"id_contas_pagar_fornecedor", {"Empresa", "Codigo_Fornecedor"}},
                       {"id_contas_pagar_digitacao", {"Empresa", "Data da Digitacao"}},
                       {"id_contas_pagar_data_vencimento", {"Data_Vencimento"}}})

namespace kvt::records {

int ProximoRegistroPagar(kvt::db::cConexao& con, int empresa)
{
    // With 118 the highest open number and 120 the highest settled one, the answer is 121; a
    // company with neither gets 1. Gaps lower down are not filled, but deleting the highest number
    // makes it available again.
    const auto f = con.ExecutaEscalar(QStringLiteral(R"(SELECT COALESCE(MAX(Registro), 0) + 1
  FROM (SELECT Registro FROM Contas_Pagar WHERE Empresa = ?
        UNION ALL
        SELECT Registro FROM Baixa_Pagar WHERE Empresa = ?) registros)"),
                                      {empresa, empresa});
    // COALESCE keeps the query from yielding NULL, so a null here means no value came back, and 0
    // is no usable number.
    return f.isNull() ? 0 : f.toInt();
}

bool RegistroPagarUsado(kvt::db::cConexao& con, int empresa, int registro)
{
    const auto rs = con.AbreRecordset(QStringLiteral(R"(SELECT Registro FROM Contas_Pagar WHERE Empresa = ? AND Registro = ?
UNION ALL
SELECT Registro FROM Baixa_Pagar WHERE Empresa = ? AND Registro = ?)"),
                                      {empresa, registro, empresa, registro});
    // A failed query counts as taken, so the caller moves on to another number instead of risking
    // a duplicate.
    return rs.failed() || !rs.eof();
}

}  // namespace kvt::records

bool cContasPagar::achou(bool ok)
{
    // A find that fails keeps the earlier company, so browsing can go on after reaching either
    // end.
    if (ok) empresaBusca_ = Empresa;
    return ok;
}

bool cContasPagar::LocalizarCodigo(int pEmpresa, int pRegistro)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Registro = ?"), {pEmpresa, pRegistro}));
}

bool cContasPagar::LocalizarPrimeiro()
{
    // Uses the remembered company, not the Empresa property, which may have been edited since.
    // Before the first successful find that company is 0.
    return achou(localizarOnde(QStringLiteral("Empresa = ?"), {empresaBusca_}, QStringLiteral("Registro")));
}

bool cContasPagar::LocalizarUltimo(int pEmpresa)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ?"), {pEmpresa}, QStringLiteral("Registro DESC")));
}

bool cContasPagar::LocalizarProximo()
{
    // Seeks the nearest higher number, not Registro + 1, since settlements and deletions leave
    // gaps: after 5 the next may be 9. The starting point is the current Registro property, so
    // changing it moves the position.
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Registro > ?"), {empresaBusca_, Registro},
                               QStringLiteral("Registro")));
}

bool cContasPagar::LocalizarAnterior()
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Registro < ?"), {empresaBusca_, Registro},
                               QStringLiteral("Registro DESC")));
}

QDate cContasPagar::BuscaPrimeiroVencimento(int pEmpresa, const QDate& semVencimento)
{
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT MIN(Data_Vencimento) FROM Contas_Pagar WHERE Empresa = ? AND Data_Vencimento IS NOT NULL"),
        {pEmpresa});
    const QDate d = f.isNull() ? QDate() : f.toDate();
    // MIN over no rows is NULL, so a company without due dates ends up here with an invalid date
    // and gets the fallback.
    return d.isValid() ? d : semVencimento;
}

int cContasPagar::BuscaProximoRegistro(int pEmpresa) { return kvt::records::ProximoRegistroPagar(conexao(), pEmpresa); }

QString cContasPagar::BuscaLocalContaFornecedor(int pEmpresa, int pCodigoFornecedor)
{
    // Latest here means the highest number in both tables, whereas LocalizarUltimoFornecedor goes
    // by issue date among open bills.
    const auto rs = conexao().AbreRecordset(QStringLiteral(R"(SELECT Registro, Local_Cobranca, Codigo_Conta
  FROM (SELECT Registro, Local_Cobranca, Codigo_Conta FROM Contas_Pagar WHERE Empresa = ? AND Codigo_Fornecedor = ?
        UNION ALL
        SELECT Registro, Local_Cobranca, Codigo_Conta FROM Baixa_Pagar WHERE Empresa = ? AND Codigo_Fornecedor = ?) contas
 ORDER BY Registro DESC
 LIMIT 1)"),
                                            {pEmpresa, pCodigoFornecedor, pEmpresa, pCodigoFornecedor});
    if (rs.failed() || rs.eof()) return {};
    // Place 3 and account 12 give "3|@|12|@|"; the closing separator is part of the format.
    return rs.field("Local_Cobranca").toString() + QStringLiteral("|@|") + rs.field("Codigo_Conta").toString() +
           QStringLiteral("|@|");
}

bool cContasPagar::Incluir()
{
    auto& con = conexao();
    // The guard the cash expenses and shortages take over the numbering they share with the
    // payables: a number checked free here cannot be taken by a settlement before this commits.
    kvt::db::Transacao t(con);
    if (!t.aberta() || !con.TravaEscritas(QStringLiteral("Baixa_Pagar"))) return false;
    // The number asked for when it is free, else the next; a writer that takes no guard may still
    // hold it, and the next one is read.
    bool pedido = Registro > 0 && !kvt::records::RegistroPagarUsado(con, Empresa, Registro);
    const int numero = kvt::records::GravaComProximoNumero(
        con,
        [&] {
            // The requested number is offered once. Clearing the flag makes a further attempt read
            // a fresh number instead of repeating the refused one.
            const int n = pedido ? Registro : kvt::records::ProximoRegistroPagar(con, Empresa);
            pedido = false;
            return n;
        },
        [&](int n) {
            // Set before the insert, which stores the properties; after a failure Registro may
            // therefore hold a number that was only tried.
            Registro = n;
            return kvt::records::Registro::Incluir();
        },
        5);
    return numero > 0 && t.Confirma();
}

int cContasPagar::ExcluirRegistro(int pEmpresa, int pRegistro)
{
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Contas_Pagar WHERE Empresa = ? AND Registro = ?"),
                                {pEmpresa, pRegistro});
}

int cContasPagar::AlterarRegistro(int pEmpresa, int pRegistro)
{
    auto& con = conexao();
    // The new number is taken under the same guard as a new payable's.
    if (!con.TravaEscritas(QStringLiteral("Baixa_Pagar"))) return 0;
    // Unlike Incluir, this opens no transaction, so the caller must hold one around it. The
    // Registro property is not updated either: use the number returned.
    return kvt::records::GravaComProximoNumero(
        con, [&] { return kvt::records::ProximoRegistroPagar(con, pEmpresa); },
        [&](int novo) {
            // Touching no row counts as failure, so a payable that does not exist is not reported
            // as moved.
            return con.ExecutaSQL(QStringLiteral("UPDATE Contas_Pagar SET Registro = ? WHERE Empresa = ? AND Registro = ?"),
                                  {novo, pEmpresa, pRegistro}) > 0;
        },
        5);
}

bool cContasPagar::LocalizarUltimoFornecedor(int pEmpresa, int pFornecedor)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Codigo_Fornecedor = ?"), {pEmpresa, pFornecedor},
                               QStringLiteral("Data_Emissao DESC, Registro DESC")));
}

std::map<int, kvt::Currency> cContasPagar::TotalizaValorEmpresas(const QDate& pDataInicial, const QDate& pDataFinal)
{
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Empresa, SUM(Valor) FROM Contas_Pagar WHERE Data_Vencimento >= ? AND Data_Vencimento <= ? GROUP BY Empresa"),
        {pDataInicial, pDataFinal});
    std::map<int, kvt::Currency> total;
    // Both end dates are included. A company with nothing due in the range has no entry in the
    // map.
    for (int i = 0; i < rs.count(); ++i) total[rs.at(i, 0).toInt()] = rs.at(i, 1).toCurrency();
    return total;
}

kvt::Currency cContasPagar::TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Contas_Pagar WHERE Empresa = ? AND Data_Vencimento >= ? AND Data_Vencimento <= ?"),
                        {pEmpresa, pDataInicial, pDataFinal})
        .toCurrency();
}
