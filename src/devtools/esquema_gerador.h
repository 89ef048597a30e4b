#pragma once
// What the code generator reads of a table through a connection: its name as the catalogue holds
// it, its columns in table order with their ADO type codes, and the key of the program's own
// declaration of that table.

#include "devtools/gerador_classe.h"
#include "platform/db/conexao.h"

#include <optional>

namespace kvt::devtools {

// The catalogue's own spelling of a typed table name (found without regard to case); nothing when
// the database holds no such table. Only a name found here is ever put into a query.
std::optional<QString> TabelaNoCatalogo(kvt::db::cConexao& con, const QString& nomeDigitado);

// The column list of the one-row sample of the table. A table the program declares gives its
// declared kinds (Inteiro 2, Longo 3, Moeda 6, Data 7 on SQLite and 135 on PostgreSQL, Logico 11,
// Texto 200 ...); any other table the engine's catalogue types. False when the sample failed.
bool AbreTabela(kvt::db::cConexao& con, const QString& tabelaCatalogo, std::vector<ColunaAdo>& colunas);

// The key columns of the program's own declaration of the table (empty when it declares none).
QStringList ChaveDeclarada(const QString& tabela);

}  // namespace kvt::devtools
