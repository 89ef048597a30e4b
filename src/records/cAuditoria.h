#pragma once
// The audit trail: one row per recorded event. Rows have no natural key (two events
// may share the second), so the database numbers them.

#include "records/registro.h"

#define KVT_COLUNAS_cAuditoria(X)                                       \
    X(CodigoUsuario,        Inteiro,   "Codigo do Usuario",         1)  \
    X(Data,                 Data,      "Data",                      1)  \
    X(Hora,                 Hora,      "Hora",                      1)  \
    X(Linha,                Inteiro,   "Linha",                     1)  \
    X(NomeInternoPrograma,  Texto,     "Nome Interno do Programa",  1)  \
    X(Operacao,             Inteiro,   "Operacao",                  1)  \
    X(Computador,           Texto,     "Computador",                1)  \
    X(Observacao,           Memo,      "Observacao",                1)  \
    X(Codigo,               Contador,  "Codigo",                    1)

class cAuditoria : public kvt::records::Registro {
public:
    KVT_REGISTRO(cAuditoria, KVT_COLUNAS_cAuditoria)
};
