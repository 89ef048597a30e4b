/*
 * Declares two parallel record classes, one for a voucher's issue and one for its return. Each
 * column list is used twice, by KVT_REGISTRO here and by KVT_TABELA in the source file, so a
 * column is added or renamed in the list alone. Company and voucher number are common to both and
 * link a return to its issue.
 */
#pragma once
// The fuel vouchers: issued at a shift (Movimento_Vale_Abastecimento_Emitido) and received back at
// a shift (Movimento_Vale_Abastecimento_Recebido), each under its number.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoValeAbastecimentoEmitido(X)                     \
    X(Empresa,        Inteiro,  "Empresa",              1)  \
    X(NumeroVale,     Longo,    "Numero do Vale",       1)  \
    X(Data,           Data,     "Data",                 1)  \
    X(Periodo,        Inteiro,  "Periodo",              1)  \
    X(TipoMovimento,  Inteiro,  "Tipo de Movimento",    1)  \
    X(Valor,          Moeda,    "Valor",                1)

// The return has its own date, shift, kind of cash and amount, so a shift's received vouchers can
// be totalled without reading the issue table.
#define KVT_COLUNAS_cMovimentoValeAbastecimentoRecebido(X)                                      \
    X(Empresa,                   Inteiro,  "Empresa",                              1)  \
    X(NumeroVale,                Longo,    "Numero do Vale",                       1)  \
    X(DataRecebimento,           Data,     "Data do Recebimento",                  1)  \
    X(PeriodoRecebimento,        Inteiro,  "Periodo do Recebimento",               1)  \
    X(TipoMovimentoRecebimento,  Inteiro,  "Tipo de Movimento do Recebimento",     1)  \
    X(Valor,                     Moeda,    "Valor",                                1)

class cMovimentoValeAbastecimentoEmitido : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoValeAbastecimentoEmitido, KVT_COLUNAS_cMovimentoValeAbastecimentoEmitido)
};

class cMovimentoValeAbastecimentoRecebido : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoValeAbastecimentoRecebido, KVT_COLUNAS_cMovimentoValeAbastecimentoRecebido)
};
