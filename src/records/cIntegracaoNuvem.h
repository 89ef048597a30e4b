#pragma once
// The queue of the cloud integration: per row a table and a key of it whose rows the cloud side
// must drop or send again; `Integrado Em` stays null until the cloud side took it.

#include "records/registro.h"

#define KVT_COLUNAS_cIntegracaoNuvem(X)                                      \
    X(Empresa,       Inteiro,   "Empresa",           42)                     \
    X(Data,          DataHora,  "Data",              42)                     \
    X(NomeTabela,    Texto,     "Nome da Tabela",    42)                     \
    X(ChaveAcesso,   Texto,     "Chave de Acesso",   42)                     \
    X(TipoOperacao,  Texto,     "Tipo de Operacao",  42)                     \
    X(IntegradoEm,   DataHora,  "Integrado Em",      42)

class cIntegracaoNuvem : public kvt::records::Registro {
public:
    KVT_REGISTRO(cIntegracaoNuvem, KVT_COLUNAS_cIntegracaoNuvem)
};
