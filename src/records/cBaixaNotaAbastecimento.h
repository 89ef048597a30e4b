#pragma once
// The settled fuelling notes: a line of Movimento_Nota_Abastecimento moved here, under the same
// key, when the customer paid it (singly, per period or by a trade bill), with the settlement
// date, the amount paid and the cash-book entry the settlement made; a reversal moves it back.
// Every column of the open line is kept, the till's ECF too, so the line comes back as it was.

#include "records/registro.h"

#define KVT_COLUNAS_cBaixaNotaAbastecimento(X)                                               \
    X(CodigoCliente,              Longo,    "Codigo do Cliente",               42)  \
    X(DataPagamento,              Data,     "Data do Pagamento",               42)  \
    X(CodigoProduto2,             Longo,    "Codigo do Produto2",              42)  \
    X(NumeroNota,                 Longo,    "Numero da Nota",                  42)  \
    X(Empresa,                    Inteiro,  "Empresa",                         42)  \
    X(Periodo,                    Texto,    "Periodo",                         42)  \
    X(DataAbastecimento,          Data,     "Data do Abastecimento",           42)  \
    X(Quantidade,                 Moeda,    "Quantidade",                      42)  \
    X(ValorUnitario,              Moeda,    "Valor Unitario",                  42)  \
    X(ValorTotal,                 Moeda,    "Valor Total",                     42)  \
    X(CodigoConveniado,           Longo,    "Codigo do Conveniado",            42)  \
    X(TipoMovimento,              Texto,    "Tipo do Movimento",               42)  \
    X(Placa,                      Texto,    "Placa",                           42)  \
    X(Referencia,                 Texto,    "Referencia",                      42)  \
    X(Emitente,                   Texto,    "Emitente",                        42)  \
    X(ValorPago,                  Moeda,    "Valor Pago",                      42)  \
    X(ValorDescontoUnitario,      Moeda,    "Valor Desconto Unitario",         42)  \
    X(NumeroMovimentoCaixa,       Longo,    "Numero do Movimento do Caixa",    42)  \
    X(NumeroMovimentoFinanceiro,  Longo,    "Numero do Movimento Financeiro",  42)  \
    X(Situacao,                   Inteiro,  "Situacao",                        42)  \
    X(Ilha,                       Inteiro,  "Ilha",                            42)  \
    X(Origem,                     Texto,    "Origem",                          42)  \
    X(DataBaixa,                  Data,     "Data da Baixa",                   42)  \
    X(NumeroCupom,                Longo,    "Numero do Cupom",                 42)  \
    X(DataConferencia,            Data,     "Data da Conferencia",             42)  \
    X(NumeroDocumento,            Longo,    "Numero da Duplicata",             42)  \
    X(Ordem,                      Inteiro,  "Ordem",                           42)  \
    X(Kilometragem,               Moeda,    "Kilometragem",                    42)  \
    X(CodigoEcf,                  Inteiro,  "Codigo da Ecf",                   42)

class cMovimentoNotaAbastecimento;

class cBaixaNotaAbastecimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBaixaNotaAbastecimento, KVT_COLUNAS_cBaixaNotaAbastecimento)

    // The last line settled in the company (latest settlement date, then key).
    bool LocalizarUltimaBaixa(int pEmpresa);
    // The customer's settled lines whose fuelling date (conference date when pConferida) lies in
    // the range; company 0: every company.
    kvt::Currency TotalizaValorCliente(int pEmpresa, int pCodigoCliente, const QDate& pDataInicial,
                                       const QDate& pDataFinal, bool pConferida);

    // Every column of the open line into this one; the settlement's own columns are left as they are.
    void CopiaNota(const cMovimentoNotaAbastecimento& nota);
    // The open line as it was before the settlement, from this one.
    void RestauraNota(cMovimentoNotaAbastecimento& nota) const;
};
