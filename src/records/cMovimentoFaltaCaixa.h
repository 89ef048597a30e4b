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

    // Inserts the row under the next sequence of its company, date, period, employee and type,
    // taken in the caller's transaction under the key (Ordem then holds it).
    bool Incluir();
    // Rewrites the row of the former key with the properties (its key may move; the sequence is
    // taken again when the new key already has that one); Ordem then holds the sequence stored.
    bool Alterar(int pEmpresa, const QDate& pData, const QString& pPeriodo, int pFuncionario,
                 const QString& pTipo, int pOrdem);
    bool Excluir(int pEmpresa, const QDate& pData, const QString& pPeriodo, int pFuncionario,
                 const QString& pTipo, int pOrdem)
    {
        return kvt::records::Registro::Excluir(pEmpresa, pData, pPeriodo, pFuncionario, pTipo, pOrdem);
    }
    // The row of the key; when none has that sequence, the lowest sequence of the other five.
    bool LocalizarChave(int pEmpresa, const QDate& pData, const QString& pPeriodo, int pFuncionario,
                        const QString& pTipo, int pOrdem);

    // The shortages ("F") of the dates, shift (text "1" to "4", "0" every shift) and island (0
    // every island); a surplus is not a shortage.
    kvt::Currency TotalizaFalta(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, const QString& pPeriodo,
                                int pNumeroIlha);
    // The staff vouchers ("V") paid out of the island's cash, as the ledger has them.
    kvt::Currency TotalizaVale(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, const QString& pPeriodo,
                               int pNumeroIlha);
    // The employee's shortages and staff vouchers (every voucher, however paid) of the dates; the
    // screens pass the payroll period of the shown date.
    kvt::Currency TotalizaFaltaFuncionario(int pEmpresa, int pFuncionario, const QDate& pInicio, const QDate& pFim);
    kvt::Currency TotalizaValeFuncionario(int pEmpresa, int pFuncionario, const QDate& pInicio, const QDate& pFim);

private:
    kvt::Currency totaliza(const QString& tipo, int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                           const QString& pPeriodo, int pNumeroIlha, bool soCaixaPista);
    kvt::Currency totalizaFuncionario(const QString& tipo, int pEmpresa, int pFuncionario, const QDate& pInicio,
                                      const QDate& pFim);
};
