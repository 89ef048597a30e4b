#pragma once
// The XML persistence form of a table's rows (the rowset layout: the schema of the row element,
// one AttributeType per column, then one z:row element per row, an absent attribute a null): the
// attachment the payables table travels in by e-mail.
//
// Column kinds travel as the persistence types: whole numbers as "int", texts as "string", amounts
// as "number" (numeric), dates and time stamps as "dateTime". A column of any other type in a file
// that is read makes the whole file refused, before any row.

#include "platform/db/conexao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace kvt::fiscal_reports {

struct ColunaRowset {
    QString nome;
    kvt::db::ColumnType tipo = kvt::db::ColumnType::Other;
    int tipoAdo = 0;   // the persistence type's number (3 int, 202 string, 131 numeric, 135 date)
};

// The rows of `rs` (fields named as `colunas`) with their column kinds.
QByteArray EscreveRowsetXml(const std::vector<ColunaRowset>& colunas, const kvt::db::Recordset& rs);

struct RowsetXml {
    bool ok = false;
    QString erro;                          // the file is no rowset
    std::vector<ColunaRowset> colunas;
    int desconhecida = -1;   // the first column of a type not carried
    kvt::db::Recordset linhas;             // the rows, fields named as the columns
};
RowsetXml LeRowsetXml(const QByteArray& xml);

}  // namespace kvt::fiscal_reports
