#pragma once
// Cash-desk shortages ("F"), surpluses ("S", negative) and staff vouchers ("V") per employee and
// shift; the payroll deducts every row of the employee's payroll period.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoFaltaCaixa(X)                                          \
    X(Empresa,               Inteiro,  "Empresa",                        1)  \
    X(Data,                  Data,     "Data",                           1)  \
    X(Periodo,               Texto,    "Periodo",                        1)  \
    X(CodigoFuncionario,     Inteiro,  "Codigo do Funcionario",          1)  \
    X(Valor,                 Moeda,    "Valor",                          1)  \
    X(Observacao,            Texto,    "Observacao",                     1)  \
    X(NumeroMovimentoCaixa,  Longo,    "Numero do Movimento do Caixa",   1)  \
    X(TipoMovimento,         Texto,    "Tipo de Movimento",              1)  \
    X(CaixaPista,            Logico,   "Caixa da Pista",                 1)  \
    X(NumeroRegistroBaixa,   Longo,    "Numero do Registro da Baixa",    1)  \
    X(NumeroIlha,            Inteiro,  "Numero da Ilha",                 1)  \
    X(Ordem,                 Inteiro,  "Ordem",                          1)

class cMovimentoFaltaCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoFaltaCaixa, KVT_COLUNAS_cMovimentoFaltaCaixa)

    // The shortages ("F") and the staff vouchers ("V") of the dates, shift (text "1" to "4") and
    // island.
    kvt::Currency TotalizaFalta(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, const QString& pPeriodo,
                                int pNumeroIlha);
    kvt::Currency TotalizaVale(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, const QString& pPeriodo,
                               int pNumeroIlha);

private:
    kvt::Currency totaliza(const QString& tipo, int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                           const QString& pPeriodo, int pNumeroIlha);
};
