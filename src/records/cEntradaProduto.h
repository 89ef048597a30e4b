#pragma once
// Product entries of a company: supplier invoices (type 1), stock adjustments (2), inventory
// counts (3) and transfers received from another company of the group (4), one line per product
// per document. A line keeps the stock sign it was posted with ("+" in, "-" out, "=" none), so a
// change or a deletion takes back what it moved whatever the CFOP register says since; a line
// without it moves as the register reads.

#include "records/registro.h"

#define KVT_COLUNAS_cEntradaProduto(X)                                                 \
    X(Empresa,             Inteiro,  "Empresa",                        43)  \
    X(DataEntrada,         Data,     "Data da Entrada",                43)  \
    X(CodigoProduto,       Longo,    "Codigo do Produto",              43)  \
    X(NumeroDocumento,     Texto,    "Numero do Documento",            43)  \
    X(TipoEntrada,         Inteiro,  "Tipo da Entrada",                43)  \
    X(PrecoCusto,          Moeda,    "Preco de Custo",                 43)  \
    X(Quantidade,          Moeda,    "Quantidade",                     43)  \
    X(TotalCusto,          Moeda,    "Total do Custo",                 43)  \
    X(CodigoFornecedor,    Inteiro,  "Codigo do Fornecedor",           43)  \
    X(DataDigitacao,       Data,     "Data da Digitacao",              43)  \
    X(Observacao,          Texto,    "Observacao",                     43)  \
    X(CodigoUsuario,       Inteiro,  "Codigo do Usuario",              43)  \
    X(PrecoCustoUnitario,  Moeda,    "Preco de Custo Unitario",        43)  \
    X(SubEstoque,          Inteiro,  "SubEstoque",                     43)  \
    X(CFOP,                Texto,    "CFOP",                           43)  \
    X(Modelo,              Texto,    "Modelo",                         43)  \
    X(Serie,               Texto,    "Serie",                          43)  \
    X(SinalEstoque,        Texto,    "Sinal Estoque",                  46)

// The entry types.
enum TipoEntradaProduto : int {
    EntradaNormal = 1, EntradaAcertoEstoque = 2, EntradaInventario = 3, EntradaTransferencia = 4,
};

class cEntradaProduto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEntradaProduto, KVT_COLUNAS_cEntradaProduto)

    // The product's latest entry at the company by entry date (inventory counts left out: they
    // bring no goods in).
    bool LocalizarUltimaEntrada(int pEmpresa, int pCodigoProduto);
    // The quantity entered of the product at the company in the dates (every type).
    kvt::Currency TotalizaQuantidade(int pEmpresa, int pCodigoProduto, const QDate& pDataInicial, const QDate& pDataFinal);
    // The sum of the line totals of one document: 0 when it has no line.
    kvt::Currency TotalizaDocumento(int pEmpresa, const QDate& pDataEntrada, const QString& pNumeroDocumento);
};
