/*
 * Declares the header record that goes with the lines of cEntradaProduto, matched by company,
 * entry date and document number, the columns TotalizaDocumento also filters by. The class adds no
 * method of its own, so the totals hold whatever the writer put in them and are not recomputed
 * when a line changes.
 */
#pragma once
// The header of a product entry document: its supplier, type and totals (the sum of its lines).

#include "records/registro.h"

// Both the class below and the table definition in the .cpp expand this list. The key there
// repeats the quoted column names, spaces included, so renaming a key column means changing both
// places.
#define KVT_COLUNAS_cEntradaProdutoCabecalho(X)                                        \
    X(Empresa,             Inteiro,  "Empresa",                        43)  \
    X(DataEntrada,         Data,     "Data da Entrada",                43)  \
    X(NumeroDocumento,     Texto,    "Numero do Documento",            43)  \
    X(CodigoFornecedor,    Inteiro,  "Codigo do Fornecedor",           43)  \
    X(TipoEntrada,         Inteiro,  "Tipo da Entrada",                43)  \
    X(NumeroCabecalho,     Inteiro,  "Numero do Cabecalho",            43)  \
    X(TotalProdutos,       Moeda,    "Total dos Produtos",             43)  \
    X(ValorFrete,          Moeda,    "Valor do Frete",                 43)  \
    X(ValorSeguro,         Moeda,    "Valor do Seguro",                43)  \
    X(OutrasDespesas,      Moeda,    "Outras Despesas",                43)  \
    X(TotalNota,           Moeda,    "Total da Nota",                  43)  \
    X(DataDigitacao,       Data,     "Data da Digitacao",              43)  \
    X(CodigoUsuario,       Inteiro,  "Codigo do Usuario",              43)  \
    X(Observacao,          Texto,    "Observacao",                     43)  \
    X(CFOP,                Texto,    "CFOP",                           43)  \
    X(Modelo,              Texto,    "Modelo",                         43)  \
    X(Serie,               Texto,    "Serie",                          43)

class cEntradaProdutoCabecalho : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEntradaProdutoCabecalho, KVT_COLUNAS_cEntradaProdutoCabecalho)
};
