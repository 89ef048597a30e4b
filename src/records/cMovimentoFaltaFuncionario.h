#pragma once
// Days of absence of the employees: half or whole period, paid off (abonada) or justified.
// The payroll deducts the absences that are not paid off, and the weeks that hold one.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoFaltaFuncionario(X)                          \
    X(Empresa,            Inteiro,  "Empresa",                1)  \
    X(Data,               Data,     "Data",                   1)  \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",  1)  \
    X(TipoFalta,          Inteiro,  "Tipo de Falta",          1)  \
    X(Abonada,            Inteiro,  "Abonada",                1)  \
    X(Justificada,        Inteiro,  "Justificada",            1)  \
    X(Motivo,             Texto,    "Motivo",                 1)

class cMovimentoFaltaFuncionario : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoFaltaFuncionario, KVT_COLUNAS_cMovimentoFaltaFuncionario)

    // Rewrites the absence stored under the old key with every property: an absence whose day or
    // employee was edited moves to its new key.
    bool AlterarDe(int empresa, const QDate& data, int funcionario)
    {
        return alterarComChave({empresa, data, funcionario});
    }
};
