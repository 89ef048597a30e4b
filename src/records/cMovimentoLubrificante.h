#pragma once
// The product sales of the forecourt ("Venda Produto"): one row per company, date, period, island,
// cash type, sub-stock, product and employee accumulates every sale of that product.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoLubrificante(X)                                          \
    X(Empresa,               Inteiro,  "Empresa",                        1)  \
    X(Data,                  Data,     "Data",                           1)  \
    X(Periodo,               Inteiro,  "Periodo",                        1)  \
    X(CodigoFuncionario,     Inteiro,  "Codigo do Funcionario",          1)  \
    X(CodigoProduto2,        Longo,    "Codigo do Produto2",             1)  \
    X(Quantidade,            Moeda,    "Quantidade",                     1)  \
    X(ValorCusto,            Moeda,    "Valor Custo",                    1)  \
    X(ValorVenda,            Moeda,    "Valor Venda",                    1)  \
    X(ValorTotal,            Moeda,    "Valor Total",                    1)  \
    X(OrdemDigitacao,        Inteiro,  "Ordem da Digitacao",             1)  \
    X(NumeroIlha,            Inteiro,  "Numero da Ilha",                 1)  \
    X(CodigoTipoSubEstoque,  Inteiro,  "Codigo do Tipo do SubEstoque",   1)  \
    X(TipoMovimento,         Inteiro,  "Tipo do Movimento",              1)

class cMovimentoLubrificante : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoLubrificante, KVT_COLUNAS_cMovimentoLubrificante)

    // Adds quantity and total to the row of the key (Empresa, Data, Periodo, NumeroIlha,
    // TipoMovimento, CodigoTipoSubEstoque, CodigoProduto2, CodigoFuncionario as the members hold
    // them) in one statement: the rows changed (0: no such row), -1 when the database refused.
    int Acumula(kvt::Currency pQuantidade, kvt::Currency pValorTotal);
    // Deletes the row of the key when its quantity is back to zero: rows deleted, -1 on failure.
    int ExcluiZerado();
    // The sales value of the shift (text "1" to "4"): pTipoMovimento 1 to 3 that cash type's
    // sales, 0 or any other number every cash type's.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pData, const QString& pPeriodo, int pTipoMovimento);
    // The quantity of the product sold at the company in the dates (every shift, island, cash
    // type and sub-stock).
    kvt::Currency TotalizaQuantidadeProduto(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                            int pCodigoProduto);
    // Stamps the cost on every sale line of the product at the company on the date, in one
    // statement: false when the database refused it (a date without lines of the product is no
    // failure).
    bool AlterarValorCusto(int pEmpresa, const QDate& pData, int pCodigoProduto, kvt::Currency pValorCusto);
};
