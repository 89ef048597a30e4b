#pragma once
// Where the company's cheque leaves take each item, in centimetres from the top (Linha) and the
// left edge (Coluna) of the printable page; one row per company and layout number. Kept by the
// master-data program; this program reads layout 1.

#include "records/registro.h"

#define KVT_COLUNAS_cConfiguracaoCheque(X)                                  \
    X(Empresa,           Inteiro,  "Empresa",              1)  \
    X(Numero,            Inteiro,  "Numero",               1)  \
    X(LinhaValor,        Moeda,    "Linha Valor",          1)  \
    X(ColunaValor,       Moeda,    "Coluna Valor",         1)  \
    X(LinhaExtenso,      Moeda,    "Linha Extenso",        1)  \
    X(ColunaExtenso,     Moeda,    "Coluna Extenso",       1)  \
    X(LinhaExtenso2,     Moeda,    "Linha Extenso2",       1)  \
    X(ColunaExtenso2,    Moeda,    "Coluna Extenso2",      1)  \
    X(LinhaFavorecido,   Moeda,    "Linha Favorecido",     1)  \
    X(ColunaFavorecido,  Moeda,    "Coluna Favorecido",    1)  \
    X(LinhaCidade,       Moeda,    "Linha Cidade",         1)  \
    X(ColunaCidade,      Moeda,    "Coluna Cidade",        1)  \
    X(LinhaDia,          Moeda,    "Linha Dia",            1)  \
    X(ColunaDia,         Moeda,    "Coluna Dia",           1)  \
    X(LinhaMes,          Moeda,    "Linha Mes",            1)  \
    X(ColunaMes,         Moeda,    "Coluna Mes",           1)  \
    X(LinhaAno,          Moeda,    "Linha Ano",            1)  \
    X(ColunaAno,         Moeda,    "Coluna Ano",           1)

class cConfiguracaoCheque : public kvt::records::Registro {
public:
    KVT_REGISTRO(cConfiguracaoCheque, KVT_COLUNAS_cConfiguracaoCheque)

    bool LocalizarCodigo(int pEmpresa, int pNumero) { return kvt::records::Registro::LocalizarCodigo(pEmpresa, pNumero); }
};
