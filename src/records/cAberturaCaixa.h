#pragma once
// Shift cash openings: one row per company, date, cash type, period, island and movement type
// (Situacao); a closing date not set means the cash is still open.

#include "records/registro.h"

#define KVT_COLUNAS_cAberturaCaixa(X)                                      \
    X(Empresa,                  Inteiro,  "Empresa",                    1) \
    X(DataAbertura,             Data,     "Data Abertura",              1) \
    X(TipoCaixa,                Texto,    "Tipo Caixa",                 1) \
    X(Periodo,                  Inteiro,  "Periodo",                    1) \
    X(Ilha,                     Inteiro,  "Ilha",                       1) \
    X(CodigoFuncionario,        Inteiro,  "Codigo do Funcionario",      1) \
    X(HoraAbertura,             Hora,     "Hora Abertura",              1) \
    X(DataFechamento,           Data,     "Data Fechamento",            1) \
    X(HoraFechamento,           Hora,     "Hora Fechamento",            1) \
    X(Situacao,                 Inteiro,  "Situacao",                   1) \
    X(CodigoUsuarioFechamento,  Inteiro,  "Codigo Usuario Fechamento",  1) \
    X(CodigoUsuarioReabertura,  Inteiro,  "Codigo Usuario Reabertura",  1) \
    X(DataReabertura,           Data,     "Data Reabertura",            1) \
    X(QuantidadeReabertura,     Inteiro,  "Quantidade Reabertura",      1)

class cAberturaCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cAberturaCaixa, KVT_COLUNAS_cAberturaCaixa)

    // The shift cash of that company, date, cash type, period, island and movement type.
    bool ExisteCaixaAberto(int pEmpresa, const QDate& pDataAbertura, const QString& pTipoCaixa, int pPeriodo,
                           int pIlha, int pSubCaixa);
    // The same, opened by that employee.
    bool ExisteCaixaAbertoFuncionario(int pEmpresa, const QDate& pDataAbertura, const QString& pTipoCaixa, int pPeriodo,
                                      int pIlha, int pSubCaixa, int pCodigoFuncionario);
    // The operator's own cash of that day (individual forecourt cash), any period.
    bool LocalizarCaixaFuncionario(int pEmpresa, const QDate& pDataAbertura, const QString& pTipoCaixa, int pIlha,
                                   int pSubCaixa, int pCodigoFuncionario);
};
