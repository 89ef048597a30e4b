/*
 * Looks up and totals the open bills of customers and works out the numbers for new ones.
 * Customer, bill and due date searches read the open table alone, while both numbering methods
 * also read Baixa_Duplicata_Receber, since a number used by a settled bill still counts as used.
 * Nothing here reserves a number: it is free until the bill is saved.
 */
#include "records/cDuplicataReceber.h"


KVT_TABELA(cDuplicataReceber, "Duplicata_Receber", KVT_COLUNAS_cDuplicataReceber,
           .chave = {"Empresa", "Numero do Documento"},
           .indices = {{"id_duplicata_cliente", {"Codigo do Cliente", "Data do Vencimento"}}})

bool cDuplicataReceber::ExisteDuplicataVencida(int pCodigoCliente)
{
    // Neither today's date nor the company is part of the condition. With bills due on the 10th
    // and the 20th, the one of the 10th is loaded and the result is true even if both are still to
    // come.
    return localizarOnde(QStringLiteral("[Codigo do Cliente] = ?"), {pCodigoCliente}, QStringLiteral("[Data do Vencimento]"));
}

kvt::Currency cDuplicataReceber::TotalizaCliente(int pEmpresa, int pCodigoCliente)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor do Vencimento]), 0) FROM [") + Tabela() +
                            QStringLiteral("] WHERE Empresa = ? AND [Codigo do Cliente] = ?"),
                        {pEmpresa, pCodigoCliente})
        .toCurrency();
}

int cDuplicataReceber::BuscaProximoNumeroDocumento(int pEmpresa)
{
    // Each MAX is null when its table has no row for the company; the outer MAX skips nulls and
    // COALESCE covers both being empty. Open bills up to 12 and settled ones up to 15 give 16; no
    // bills at all give 1.
    return conexao()
               .ExecutaEscalar(QStringLiteral(R"(SELECT COALESCE(MAX(n), 0) FROM (
  SELECT MAX([Numero do Documento]) AS n FROM Duplicata_Receber WHERE Empresa = ?
  UNION ALL SELECT MAX([Numero do Documento]) FROM Baixa_Duplicata_Receber WHERE Empresa = ?) AS t)"),
                               {pEmpresa, pEmpresa})
               .toInt() +
           1;
}

bool cDuplicataReceber::LocalizarNumeroDuplicata(int pEmpresa, const QString& pNumeroDuplicata)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Numero da Duplicata] = ?"), {pEmpresa, pNumeroDuplicata});
}

qint64 cDuplicataReceber::BuscaUltimoNumeroDuplicata(int pEmpresa, const QString& pPortador)
{
    // Bank numbers are digits typed as text; the highest is taken by value, in code, so the
    // engines agree whatever their casts do with a stray character.
    const kvt::db::Recordset rs = conexao().AbreRecordset(QStringLiteral(R"(
SELECT [Numero da Duplicata] FROM Duplicata_Receber WHERE Empresa = ? AND COALESCE(Portador, '') = ?
UNION ALL SELECT [Numero da Duplicata] FROM Baixa_Duplicata_Receber WHERE Empresa = ? AND COALESCE(Portador, '') = ?)"),
                                                      {pEmpresa, pPortador, pEmpresa, pPortador});
    qint64 maior = 0;
    for (int r = 0; r < rs.count(); ++r) {
        bool ok = false;
        const qint64 n = rs.at(r, 0).toString().trimmed().toLongLong(&ok);
        // Text that is not a whole number is skipped rather than ending the search: "0012", "9"
        // and "12A" give 12.
        if (ok && n > maior) maior = n;
    }
    return maior;
}

namespace {
QDate dataVencimento(kvt::db::cConexao& con, const char* funcao, int empresa)
{
    // The function name becomes part of the SQL text, so it must stay a constant such as the MIN
    // and MAX passed below.
    const QString sql = QStringLiteral("SELECT %1([Data do Vencimento]) FROM Duplicata_Receber").arg(QLatin1String(funcao));
    return empresa > 0 ? con.ExecutaEscalar(sql + QStringLiteral(" WHERE Empresa = ?"), {empresa}).toDate()
                       : con.ExecutaEscalar(sql).toDate();
}
}  // namespace

QDate cDuplicataReceber::BuscaMenorDataVencimento(int pEmpresa) { return dataVencimento(conexao(), "MIN", pEmpresa); }

QDate cDuplicataReceber::BuscaMaiorDataVencimento(int pEmpresa) { return dataVencimento(conexao(), "MAX", pEmpresa); }
