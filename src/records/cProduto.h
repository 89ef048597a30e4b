#pragma once
// Products of the group of companies (prices and stock per company live in the stock
// record); fuels are the products of group 4 and carry their fuel code.

#include "records/registro.h"

#define KVT_COLUNAS_cProduto(X)                                     \
    X(Codigo,              Longo,    "Codigo",                  1)  \
    X(Nome,                Texto,    "Nome",                    1)  \
    X(CodigoGrupo,         Inteiro,  "Codigo do Grupo",         1)  \
    X(CodigoSubGrupo,      Inteiro,  "Codigo do SubGrupo",      1)  \
    X(Unidade,             Texto,    "Unidade",                 1)  \
    X(PrecoCusto,          Moeda,    "Preco de Custo",          1)  \
    X(PrecoVenda,          Moeda,    "Preco de Venda",          1)  \
    X(CodigoAliquota,      Inteiro,  "Codigo da Aliquota",      1)  \
    X(TipoCombustivel,     Texto,    "Tipo de Combustivel",     1)  \
    X(CodigoNcm,           Texto,    "Codigo NCM",              1)  \
    X(Cest,                Texto,    "CEST",                    1)  \
    X(CodigoBarra,         Texto,    "Codigo de Barra",         1)  \
    X(CstIcms,             Texto,    "CST ICMS",                1)  \
    X(CstPis,              Texto,    "CST PIS",                 1)  \
    X(CstCofins,           Texto,    "CST COFINS",              1)  \
    X(CodigoAnp,           Texto,    "Codigo ANP",              1)  \
    X(PercentualComissao,  Moeda,    "Percentual de Comissao",  1)  \
    X(ImprimeCupomFiscal,  Logico,   "Imprime Cupom Fiscal",    1)  \
    X(ExclusivoLoja,       Logico,   "Exclusivo Loja",          1)  \
    X(ExclusivoPosto,      Logico,   "Exclusivo Posto",         1)  \
    X(Inativo,             Logico,   "Inativo",                 1)  \
    X(MargemLucroDesejada, Moeda,    "Margem de Lucro Desejada", 2) \
    X(Comissao,            Logico,   "Comissao",                2)  \
    X(PrecoCustoMedio,     Moeda,    "Preco de Custo Medio",    45)

class cProduto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cProduto, KVT_COLUNAS_cProduto)
    // Stamps the product's cost price; true when its row was written.
    bool AlterarPrecoCusto(int pCodigo, int pEmpresa, kvt::Currency pPrecoCusto);
    // The product whose barcode is the text (blanks around it ignored).
    bool LocalizarCodigoBarra(const QString& pCodigoBarra);
};
