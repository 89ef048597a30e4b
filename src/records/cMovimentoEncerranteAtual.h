#pragma once
// Current totalizer readings of a company per date and period, one row per reading; `Ordem` keeps
// the rows of a date and period in the order they were typed.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoEncerranteAtual(X)          \
    X(Empresa,     Inteiro,  "Empresa",     1)            \
    X(Data,        Data,     "Data",        1)            \
    X(Periodo,     Inteiro,  "Periodo",     1)            \
    X(Ordem,       Inteiro,  "Ordem",       1)            \
    X(Encerrante,  Moeda,    "Encerrante",  1)

class cMovimentoEncerranteAtual : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoEncerranteAtual, KVT_COLUNAS_cMovimentoEncerranteAtual)
    using Registro::Excluir;
    using Registro::LocalizarAnterior;
    using Registro::LocalizarCodigo;
    using Registro::LocalizarProximo;

    // The first reading of the company's date.
    bool LocalizarCodigo(int pEmpresa, const QDate& pData);
    // The first reading of the company's reading date before (after) the date.
    bool LocalizarAnterior(int pEmpresa, const QDate& pData);
    bool LocalizarProximo(int pEmpresa, const QDate& pData);
    // Every reading of the company and date.
    bool Excluir(int pEmpresa, const QDate& pData);
};
