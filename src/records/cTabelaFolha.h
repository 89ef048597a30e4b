/*
 * Declares the monthly payroll parameters through one column list, which both the class here and
 * the table binding in the source file expand, so the record's fields and the table's columns stay
 * in step.
 */
#pragma once
// Monthly parameters of the payroll, common to all companies: the four social-security (INSS)
// brackets, the family-allowance quotas, the food basket and the three remark lines of the slips.

#include "records/registro.h"

// Each entry pairs a field name with its type and its column name. The column names hold spaces,
// so SQL written by hand must bracket them, as in [Valor Final 1]. The month is text, not a date,
// and it is the key: a lookup has to give it in the form it was stored in.
#define KVT_COLUNAS_cTabelaFolha(X)                                          \
    X(MesAno,                 Texto,  "Mes Ano",                   1)  \
    X(ValorFinal1,            Moeda,  "Valor Final 1",             1)  \
    X(ValorFinal2,            Moeda,  "Valor Final 2",             1)  \
    X(ValorFinal3,            Moeda,  "Valor Final 3",             1)  \
    X(ValorFinal4,            Moeda,  "Valor Final 4",             1)  \
    X(Percentual1,            Moeda,  "Percentual 1",              1)  \
    X(Percentual2,            Moeda,  "Percentual 2",              1)  \
    X(Percentual3,            Moeda,  "Percentual 3",              1)  \
    X(Percentual4,            Moeda,  "Percentual 4",              1)  \
    X(SalarioFamiliaAcimaDe,  Moeda,  "Salario Familia Acima De",  1)  \
    X(SalarioFamilia1,        Moeda,  "Salario Familia 1",         1)  \
    X(SalarioFamilia2,        Moeda,  "Salario Familia 2",         1)  \
    X(CestaBasica,            Moeda,  "Cesta Basica",              1)  \
    X(Observacao1,            Texto,  "Observacao 1",              1)  \
    X(Observacao2,            Texto,  "Observacao 2",              1)  \
    X(Observacao3,            Texto,  "Observacao 3",              1)

// Adds no queries of its own; it works through what Registro and the macro provide.
class cTabelaFolha : public kvt::records::Registro {
public:
    // A new column goes into the list above, not here.
    KVT_REGISTRO(cTabelaFolha, KVT_COLUNAS_cTabelaFolha)
};
