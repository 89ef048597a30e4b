#pragma once
// The disciplinary measures taken against the employees: a warning ("A") or a suspension ("S")
// of some days, dated, with up to four reason lines. One per company, date and employee.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoAdvertenciaSuspencao(X)                     \
    X(Empresa,            Inteiro,  "Empresa",                1)  \
    X(Data,               Data,     "Data",                   1)  \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",  1)  \
    X(Tipo,               Texto,    "Tipo",                   1)  \
    X(Dias,               Inteiro,  "Dias",                   1)  \
    X(Motivo1,            Texto,    "Motivo 1",               1)  \
    X(Motivo2,            Texto,    "Motivo 2",               1)  \
    X(Motivo3,            Texto,    "Motivo 3",               1)  \
    X(Motivo4,            Texto,    "Motivo 4",               1)

class cMovimentoAdvertenciaSuspencao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoAdvertenciaSuspencao, KVT_COLUNAS_cMovimentoAdvertenciaSuspencao)

    // Alterar(empresa, data, funcionario) rewrites the record of the old key, moving it to the
    // new one.
};
