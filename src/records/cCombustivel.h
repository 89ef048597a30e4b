#pragma once
// Fuel register of a company: codes A, AA, D, DA, G, GA, written with a trailing blank
// to two characters ("A ", "D ", "G ").

#include "records/registro.h"

#define KVT_COLUNAS_cCombustivel(X)                 \
    X(Empresa,     Inteiro,  "Empresa",         1)  \
    X(Codigo,      Texto,    "Codigo",          1)  \
    X(Nome,        Texto,    "Nome",            1)  \
    X(PrecoVenda,  Moeda,    "Preco de Venda",  1)  \
    X(PrecoMedio,  Moeda,    "Preco Medio",     1)  \
    X(Quantidade,  Moeda,    "Quantidade",      1)  \
    X(Ordem,       Inteiro,  "Ordem",           1)

class cCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cCombustivel, KVT_COLUNAS_cCombustivel)
    // Adds the litres (negative: takes them off) to the fuel's stock in one statement; true when
    // the fuel's row was written.
    bool AtualizaQuantidade(int pEmpresa, const QString& pCodigo, kvt::Currency pLitros);
};
