#pragma once
// The entry a stored row names in a book (the forecourt ledger or the company cash book): the row
// read for update inside the caller's transaction, so whatever path withdraws that entry next
// follows the row as stored now, never the number a screen loaded.

#include "platform/db/conexao.h"

#include <QDate>
#include <QString>

namespace kvt::records {

// A source row as stored: its table, the columns of its entry's date and number, and the
// condition (bound to `chave`) that finds it.
struct FonteLancamento {
    QString tabela;
    QString colunaData;
    QString colunaNumero;
    QString onde;
    kvt::db::Params chave;
};

// What the stored row names: `encontrado` false when no such row is stored (or the read failed:
// `falhou`); `numero` 0 when it names no entry.
struct LancamentoGravado {
    bool encontrado = false;
    bool falhou = false;
    QDate data;
    int numero = 0;
};
LancamentoGravado LeLancamentoGravado(kvt::db::cConexao& con, const FonteLancamento& o);

}  // namespace kvt::records
