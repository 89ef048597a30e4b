#pragma once
// The post-dated cheques settled (deposited or cashed), with the day and shift of the settlement.
// A settled cheque keeps every value it had while pending and goes back unchanged when the
// settlement is reversed.

#include "records/cMovimentoCheque.h"
#include "records/registro.h"

#define KVT_COLUNAS_cBaixaCheque(X)                                                      \
    X(Empresa,               Inteiro,  "Empresa",                          1)  \
    X(DataEmissao,           Data,     "Data de Emissao",                  1)  \
    X(NumeroConta,           Texto,    "Numero da Conta",                  1)  \
    X(NumeroCheque,          Texto,    "Numero do Cheque",                 1)  \
    X(Periodo,               Texto,    "Periodo",                          1)  \
    X(TipoMovimento,         Texto,    "Tipo do Movimento",                1)  \
    X(Agencia,               Texto,    "Agencia",                          1)  \
    X(Valor,                 Moeda,    "Valor",                            1)  \
    X(DataVencimento,        Data,     "Data do Vencimento",               1)  \
    X(Emitente,              Texto,    "Emitente",                         1)  \
    X(OrdemDigitacao,        Inteiro,  "Ordem da Digitacao",               1)  \
    X(CodigoBarra1,          Texto,    "Codigo de Barra 1",                1)  \
    X(CodigoBarra2,          Texto,    "Codigo de Barra 2",                1)  \
    X(CodigoBarra3,          Texto,    "Codigo de Barra 3",                1)  \
    X(BancoAgencia,          Texto,    "Banco Agencia",                    1)  \
    X(Telefone,              Texto,    "Telefone",                         1)  \
    X(NumeroMovimentoCaixa,  Longo,    "Numero do Movimento do Caixa",     1)  \
    X(CodigoVendedor,        Inteiro,  "Codigo do Vendedor",               1)  \
    X(CPFCNPJ,               Texto,    "CPF CNPJ",                         1)  \
    X(NumeroIlha,            Inteiro,  "Numero da Ilha",                   1)  \
    X(DataCustodia,          Data,     "Data da Custodia",                 1)  \
    X(DataPagamento,         Data,     "Data do Pagamento",                1)  \
    X(PeriodoPagamento,      Inteiro,  "Periodo do Pagamento",             1)

class cBaixaCheque : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBaixaCheque, KVT_COLUNAS_cBaixaCheque)

    // The pending cheque as settled on that day and shift; the agency is taken from the bank and
    // agency text.
    static cBaixaCheque DoCheque(const cMovimentoCheque& c, const QDate& pDataPagamento, int pPeriodoPagamento);
    // The cheque as it was before the settlement.
    cMovimentoCheque Cheque() const;
};
