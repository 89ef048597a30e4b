#pragma once
// What the table exchanges share: a name quoted for either engine, inserts of many rows bound by
// their columns' types, and the load of an exchange file's rows into a table of the database.

#include "platform/db/conexao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kvt::fiscal_reports {

QString NomeEntreAspas(const QString& nome);
// A column's name as the table's declaration writes it ("Codigo_Fornecedor"), else as the
// database holds it.
QString ColunaDeclarada(const QString& tabela, const QString& fisica);
// Rows a single INSERT carries: a database takes at most about a thousand bound values a statement.
int LinhasPorInsert(int colunas);
QString InsertLinhas(const QString& tabela, const QStringList& colunas, int linhas);
// A field bound again by its column's type, so both engines and the file read the same value.
kvt::db::Param ValorCampo(const kvt::db::Field& f, kvt::db::ColumnType t);
void ValoresLinha(const kvt::db::Recordset& rs, int linha, const std::vector<int>& indices,
                  const std::vector<kvt::db::ColumnType>& tipos, kvt::db::Params& out);

// The company column of the tables that hold the rows of one company.
inline const QString kColunaEmpresa = QStringLiteral("Empresa");

// Whether a file brought in may write the table: every table but the system's own (its users,
// menus and programs, typing rights, parameters and settings, audit trail and companies), which
// no exchange is for.
bool TabelaImportavel(const QString& tabela);

struct CargaTabela {
    bool ok = false;
    QString recusa;         // why the file was refused before the table was touched
    int existentes = 0;     // rows refused for a key the table already holds
    int outraEmpresa = 0;   // rows of another company, left out
};
// The rows of `rs` (its columns in the order of `colunas`) into the table, with `limpa` (the
// clearing of the rows they replace; null: none) in the same transaction: a row refused for an
// existing key is skipped and counted; any other failure leaves the table as it was. With
// `empresa` (a table of a company's rows), only the rows of that company go in; the others, and
// every row of a file without the company column, are left out and counted. Refused before the
// table is touched, with `recusa` saying why: a value that is no number of its numeric column,
// and a clearing for a file that holds no row of the company (another company's file, or one
// without the company column), which would empty the company's rows for nothing.
CargaTabela CarregaTabela(kvt::db::cConexao& con, const QString& tabela, const QStringList& colunas,
                          const std::vector<kvt::db::ColumnType>& tipos, const kvt::db::Recordset& rs,
                          const std::function<bool()>& limpa, std::optional<int> empresa = std::nullopt);
// The lines that tell the rows left out of a load, each after a line feed.
QString TextoRegistrosRecusados(const CargaTabela& carga);

}  // namespace kvt::fiscal_reports
