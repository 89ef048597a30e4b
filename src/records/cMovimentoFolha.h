#pragma once
// Payroll lines: one amount per company, payroll month ("yyyymm"; 13 and 14 the two instalments of
// the 13th salary), employee and item of the earnings and deductions catalogue.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoFolha(X)                                    \
    X(Empresa,            Inteiro,  "Empresa",                1)  \
    X(MesAno,             Texto,    "Mes Ano",                1)  \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",  1)  \
    X(CodigoMovimento,    Inteiro,  "Codigo do Movimento",    1)  \
    X(Quantidade,         Moeda,    "Quantidade",             1)  \
    X(Valor,              Moeda,    "Valor",                  1)  \
    X(Status,             Texto,    "Status",                 1)

class cMovimentoFolha : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoFolha, KVT_COLUNAS_cMovimentoFolha)

    // "Automatico" on lines written by the automatic processing; ten blanks on typed lines.
    static QString StatusAutomatico() { return QStringLiteral("Automatico"); }
    static QString StatusDigitado() { return QString(10, QLatin1Char(' ')); }

    // Whether the employee has at least one line in the month.
    bool ExisteMovimento(int pEmpresa, const QString& pMesAno, int pCodigoFuncionario);
    // The employee's lines of the month in item order.
    std::vector<cMovimentoFolha> BuscaMovimentoFuncionario(int pEmpresa, const QString& pMesAno,
                                                           int pCodigoFuncionario);
};
