#pragma once
// The items of the outgoing invoices (NF-e), written by the companion program that issues them;
// this program only reads them. A fuel item carries its fuel code, any other product two blanks
// or none.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoNotaFiscalSaidaItem(X)                                  \
    X(Empresa,            Inteiro,  "Empresa",               45)  \
    X(NumeroNota,         Longo,    "Numero da Nota",        45)  \
    X(Serie,              Texto,    "Serie",                 45)  \
    X(Ordem,              Inteiro,  "Ordem",                 45)  \
    X(Data,               Data,     "Data",                  45)  \
    X(CodigoProduto,      Longo,    "Codigo de Produto",     45)  \
    X(Quantidade,         Moeda,    "Quantidade",            45)  \
    X(ValorUnitario,      Moeda,    "Valor Unitario",        45)  \
    X(ValorTotal,         Moeda,    "Valor Total",           45)  \
    X(TipoCombustivel,    Texto,    "Tipo de Combustivel",   45)  \
    X(CFOP,               Texto,    "CFOP",                  45)  \
    X(SubEstoque,         Inteiro,  "SubEstoque",            45)  \
    X(Cancelado,          Logico,   "Cancelado",             45)

class cMovimentoNotaFiscalSaidaItem : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoNotaFiscalSaidaItem, KVT_COLUNAS_cMovimentoNotaFiscalSaidaItem)
};
