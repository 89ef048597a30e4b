/*
 * Declares the settled trade bill record from a single column list. The class expands that list
 * through KVT_REGISTRO, and the table definition in the .cpp passes the same list to KVT_TABELA,
 * so members and columns are kept in one place.
 */
#pragma once
// The settled trade bills: the bill's row of Duplicata_Receber with the payment made in cash, by
// at-sight and by post-dated cheque, at a date and shift.

#include "records/registro.h"

// Each entry gives the member, its kind and the column name in the database. The column names are
// repeated as text in the key, the index and the SQL of the .cpp, so renaming one here means
// changing it there too. Periodo is an integer in this table, whereas the settled fuelling notes
// hold it as text.
#define KVT_COLUNAS_cBaixaDuplicataReceber(X)                                              \
    X(Empresa,                 Inteiro,  "Empresa",                           1)  \
    X(NumeroDocumento,         Longo,    "Numero do Documento",               1)  \
    X(CodigoCliente,           Longo,    "Codigo do Cliente",                 1)  \
    X(DataEmissao,             Data,     "Data de Emissao",                   1)  \
    X(DataPeriodoInicial,      Data,     "Data do Periodo Inicial",           1)  \
    X(DataPeriodoFinal,        Data,     "Data do Periodo Final",             1)  \
    X(NumeroDuplicata,         Texto,    "Numero da Duplicata",               1)  \
    X(DataVencimento,          Data,     "Data do Vencimento",                1)  \
    X(ValorCustoBancario,      Moeda,    "Valor do Custo Bancario",           1)  \
    X(ValorVencimento,         Moeda,    "Valor do Vencimento",               1)  \
    X(DataPagamento,           Data,     "Data do Pagamento",                 1)  \
    X(ValorJuros,              Moeda,    "Valor do Juros",                    1)  \
    X(ValorPago,               Moeda,    "Valor Pago",                        1)  \
    X(ValorPagoChequeVista,    Moeda,    "Valor Pago Cheque Vista",           1)  \
    X(ValorPagoChequePrazo,    Moeda,    "Valor Pago Cheque Prazo",           1)  \
    X(Periodo,                 Inteiro,  "Periodo",                           1)  \
    X(NumeroMovimento,         Longo,    "Numero do Movimento",               1)  \
    X(NumeroMovimentoBaixa,    Longo,    "Numero do Movimento da Baixa",      1)  \
    X(ValorDesconto,           Moeda,    "Valor do Desconto",                 1)  \
    X(ValorRestante,           Moeda,    "Valor Restante",                    1)  \
    X(DataVencimentoRestante,  Data,     "Data do Vencimento do Restante",    1)  \
    X(Portador,                Texto,    "Portador",                          1)

// A row is identified by company and NumeroDocumento; NumeroDuplicata is a separate text column
// outside the key.
class cBaixaDuplicataReceber : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBaixaDuplicataReceber, KVT_COLUNAS_cBaixaDuplicataReceber)

    // Whether a settled bill of the company carries that bank number.
    bool LocalizarNumeroDuplicata(int pEmpresa, const QString& pNumeroDuplicata);
};
