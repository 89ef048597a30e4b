#pragma once
// The product-sale quantities the sundry sales hold that moved no stock of their own, per company,
// date, period, source, sub-stock, attendant and product: what the copies of till sales have
// booked so far (a copy run again books only what was sold since, so a period is never counted
// twice), and the product-sale rows the till's and the shop's postings keep beside their own sale
// lines, which moved the stock. The stock processing leaves them out of the sundry sales.

#include "records/registro.h"

#define KVT_COLUNAS_cVendaTransferidaLubrificante(X)                          \
    X(Empresa,            Inteiro,  "Empresa",                  1)  \
    X(Data,               Data,     "Data",                     1)  \
    X(Periodo,            Inteiro,  "Periodo",                  1)  \
    X(Origem,             Inteiro,  "Origem",                   1)  \
    X(SubEstoque,         Inteiro,  "Codigo do Tipo do SubEstoque", 1) \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",    1)  \
    X(CodigoProduto,      Longo,    "Codigo do Produto",        1)  \
    X(Quantidade,         Moeda,    "Quantidade",               1)  \
    X(ValorTotal,         Moeda,    "Valor Total",              1)

// Whose product-sale quantities a row books.
enum OrigemVendaTransferida : int {
    OrigemCopiaCupom = 1,          // the copy of the fiscal coupons' sales
    OrigemCopiaConveniencia = 2,   // the copy of the shop's sales
    OrigemVendaCaixa = 3,          // the till's own product-sale posting
    OrigemVendaLoja = 4,           // the shop's own product-sale posting
};

class cVendaTransferidaLubrificante : public kvt::records::Registro {
public:
    KVT_REGISTRO(cVendaTransferidaLubrificante, KVT_COLUNAS_cVendaTransferidaLubrificante)

    // Adds the quantity and total to the row of the key the members hold, made when missing and
    // deleted when both are back to zero; false when the database refused.
    bool Acumula(kvt::Currency pQuantidade, kvt::Currency pValorTotal);
};
