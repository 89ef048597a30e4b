/*
 * Lists the columns once in a macro that feeds both the record class and the table definition.
 */
#pragma once
// Names of the audit operation codes.

#include "records/registro.h"

#define KVT_COLUNAS_cOperacaoAuditoria(X)  \
    X(Codigo,  Inteiro,  "Codigo",  1)     \
    X(Nome,    Texto,    "Nome",    1)

class cOperacaoAuditoria : public kvt::records::Registro {
public:
    KVT_REGISTRO(cOperacaoAuditoria, KVT_COLUNAS_cOperacaoAuditoria)
};
