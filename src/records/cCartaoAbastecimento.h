#pragma once
// Attendant badges (RFID cards) of a company: the card id read by the badge reader, the
// employee it identifies, a free description and its position in the pump controller (empty
// when not stored there).

#include "records/registro.h"

#define KVT_COLUNAS_cCartaoAbastecimento(X)                       \
    X(Empresa,            Inteiro,  "Empresa",                1)  \
    X(Cartao,             Texto,    "Cartao",                 1)  \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",  1)  \
    X(Descricao,          Texto,    "Descricao",              1)  \
    X(PosicaoRegistro,    Texto,    "Posicao do Registro",    1)

class cCartaoAbastecimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cCartaoAbastecimento, KVT_COLUNAS_cCartaoAbastecimento)

    // The badge of a company by the card id the reader gives.
    bool LocalizarCartao(int empresa, const QString& cartao);
    // The first badge (in card order) of an employee.
    bool LocalizarFuncionario(int empresa, int codigoFuncionario);
};
