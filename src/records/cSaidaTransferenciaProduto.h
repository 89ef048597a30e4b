#pragma once
// Products sent by a company to another company of the group; the receiving company holds the
// same line as a transfer entry (cEntradaProduto type 4).

#include "records/registro.h"

#define KVT_COLUNAS_cSaidaTransferenciaProduto(X)                                      \
    X(Empresa,             Inteiro,  "Empresa",                        43)  \
    X(DataTransferencia,   Data,     "Data da Transferencia",          43)  \
    X(CodigoProduto2,      Longo,    "Codigo do Produto2",             43)  \
    X(NumeroDocumento,     Longo,    "Numero do Documento",            43)  \
    X(EntrouNaEmpresa,     Inteiro,  "Entrou na Empresa",              43)  \
    X(PrecoCusto,          Moeda,    "Preco de Custo",                 43)  \
    X(Quantidade,          Moeda,    "Quantidade",                     43)  \
    X(DataDigitacao,       Data,     "Data da Digitacao",              43)  \
    X(Observacao,          Texto,    "Observacao",                     43)

class cSaidaTransferenciaProduto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSaidaTransferenciaProduto, KVT_COLUNAS_cSaidaTransferenciaProduto)
};
