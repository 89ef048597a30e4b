#pragma once
// Copies between the tables of one record class (the cash, fiscal and LMC sets): the rows of a
// company dated from a day on whose key the target lacks, in one statement.

#include "records/registro.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kvt::records {

// Whether `nome` is the class's declared table or one of its copies (without regard to case).
bool TabelaDaClasse(const Registro& r, const QString& nome);
// Rows of `origem` (company, `colunaData` >= desde) missing from the record's own table: none of
// its rows holds the same `identidade` columns (the key when empty). `filtro`, when given, is a
// further condition on the origin's columns (alias "o").
int ContaLinhasNovas(const Registro& r, const QString& origem, const QString& colunaData, int empresa,
                     const QDate& desde, const QStringList& identidade = {}, const QString& filtro = {});
// Copies them; the rows copied, -1 when the statement failed or a table is not the class's.
int CopiaLinhasNovas(const Registro& r, const QString& origem, const QString& colunaData, int empresa,
                     const QDate& desde, const QStringList& identidade = {}, const QString& filtro = {});
// The earliest `colunaData` of those rows; invalid when there is none.
QDate PrimeiraDataNova(const Registro& r, const QString& origem, const QString& colunaData, int empresa,
                       const QDate& desde, const QStringList& identidade = {}, const QString& filtro = {});
// The last `colunaData` of the company in the record's own table; 01/01/1900 when it has none.
QDate UltimaDataOuInicio(const Registro& r, const QString& colunaData, int empresa);

// The transfer of a set into the record's own table (the LMC set): every row of the class's table
// whose key it lacks is new, whatever its date, so a row typed late or out of order still comes.
// With `somenteVerifica` only whether there is one; otherwise the copy, true when done.
bool TransfereNovas(const Registro& r, const QString& colunaData, int empresa, bool somenteVerifica,
                    const QString& filtro = {});
// The date that transfer runs from: its earliest new row, or the set's last date when none is new.
QDate DataTransferencia(const Registro& r, const QString& colunaData, int empresa, const QString& filtro = {});

}  // namespace kvt::records
