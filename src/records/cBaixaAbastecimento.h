#pragma once
// The archive of settled fuellings: a fuelling row moved out of Movimento_Abastecimento once the
// coupon that took it is done, with the moment it was archived. The totalizer is a text here.

#include "records/cMovimentoAbastecimento.h"
#include "records/registro.h"

#define KVT_COLUNAS_cBaixaAbastecimento(X)                                \
    KVT_COLUNAS_ABASTECIMENTO(X, Texto)                                   \
    X(DataBaixa,           Data,     "Data da Baixa",             1)      \
    X(HoraBaixa,           Hora,     "Hora da Baixa",             1)

class cBaixaAbastecimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBaixaAbastecimento, KVT_COLUNAS_cBaixaAbastecimento)
};
