#pragma once
// The archive of settled fuellings: a fuelling row moved out of Movimento_Abastecimento once the
// coupon that took it is done, with the moment it was archived. The totalizer is a text here.

#include "records/registro.h"

#define KVT_COLUNAS_cBaixaAbastecimento(X)                                \
    X(Empresa,             Inteiro,  "Empresa",                   1)      \
    X(Bico,                Inteiro,  "Bico",                      1)      \
    X(Data,                Data,     "Data",                      1)      \
    X(Hora,                Hora,     "Hora",                      1)      \
    X(TempoAbastecimento,  Texto,    "Tempo de Abastecimento",    1)      \
    X(CodigoProduto,       Inteiro,  "Codigo do Produto",         1)      \
    X(ValorUnitario,       Moeda,    "Valor Unitario",            1)      \
    X(Quantidade,          Moeda,    "Quantidade",                1)      \
    X(ValorTotal,          Moeda,    "Valor Total",               1)      \
    X(Acerto,              Logico,   "Acerto",                    1)      \
    X(NumeroCupom,         Longo,    "Numero do Cupom",           1)      \
    X(CodigoEcf,           Inteiro,  "Codigo da Ecf",             1)      \
    X(Campo13,             Texto,    "Tipo de Combustivel",       1)      \
    X(Encerrante,          Texto,    "Encerrante",                1)      \
    X(Campo15,             Texto,    "Lado da Bomba",             1)      \
    X(TipoAcerto,          Texto,    "Tipo de Acerto",            1)      \
    X(Campo17,             Texto,    "Placa do Veiculo",          1)      \
    X(ValorDesconto,       Moeda,    "Valor do Desconto",         1)      \
    X(Campo19,             Moeda,    "Valor Unitario Cadastro",   1)      \
    X(Campo20,             Texto,    "Identificacao da Automacao", 1)     \
    X(Campo21,             Inteiro,  "Codigo do Funcionario",     1)      \
    X(Campo22,             Inteiro,  "Periodo",                   1)      \
    X(DataBaixa,           Data,     "Data da Baixa",             1)      \
    X(HoraBaixa,           Hora,     "Hora da Baixa",             1)

class cBaixaAbastecimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBaixaAbastecimento, KVT_COLUNAS_cBaixaAbastecimento)
};
