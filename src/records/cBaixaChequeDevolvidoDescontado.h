#pragma once
// The paid returned cheques filed as discounted, with the employee, the payment date and the
// inactive mark. The row also keeps the settled returned cheque it came from, column by column,
// so that the reversal puts that row back exactly as it was.

#include "records/cBaixaChequeDevolvido.h"
#include "records/registro.h"

#define KVT_COLUNAS_cBaixaChequeDevolvidoDescontado(X)                                    \
    X(Empresa,                Inteiro, "Empresa",                     43)                 \
    X(NumeroBanco,            Inteiro, "Numero do Banco",             43)                 \
    X(NumeroAgencia,          Texto,   "Numero da Agencia",           43)                 \
    X(NumeroCheque,           Texto,   "Numero do Cheque",            43)                 \
    X(Valor,                  Moeda,   "Valor",                       43)                 \
    X(Emitente,               Texto,   "Emitente",                    43)                 \
    X(DataEntrega,            Data,    "Data da Entrega",             43)                 \
    X(Motivo,                 Texto,   "Motivo",                      43)                 \
    X(CodigoFuncionario,      Inteiro, "Codigo do Funcionario",       43)                 \
    X(NomeFuncionario,        Texto,   "Nome do Funcionario",         43)                 \
    X(DataPagamento,          Data,    "Data do Pagamento",           43)                 \
    X(Inativo,                Logico,  "Inativo",                     43)                 \
    X(DataDevolucao,          Data,    "Data da Devolucao",           43)                 \
    X(DataDigitacao,          Data,    "Data de Digitacao",           43)                 \
    X(DataEmissao,            Data,    "Data de Emissao",             43)                 \
    X(NumeroConta,            Texto,   "Numero da Conta",             43)                 \
    X(NumeroChequeBaixado,    Texto,   "Numero do Cheque Baixado",    43)                 \
    X(Periodo,                Texto,   "Periodo",                     43)                 \
    X(TipoMovimento,          Texto,   "Tipo do Movimento",           43)                 \
    X(DataVencimento,         Data,    "Data do Vencimento",          43)                 \
    X(OrdemDigitacao,         Inteiro, "Ordem da Digitacao",          43)                 \
    X(CodigoBarra1,           Texto,   "Codigo de Barra 1",           43)                 \
    X(CodigoBarra2,           Texto,   "Codigo de Barra 2",           43)                 \
    X(CodigoBarra3,           Texto,   "Codigo de Barra 3",           43)                 \
    X(BancoAgencia,           Texto,   "Banco Agencia",               43)                 \
    X(RecebidoPor,            Texto,   "Recebido Por",                43)                 \
    X(ValorPagoDinheiro,      Moeda,   "Valor Pago Dinheiro",         43)                 \
    X(ValorPagoChequeAVista,  Moeda,   "Valor Pago Cheque a Vista",   43)                 \
    X(ValorPagoChequeAPrazo,  Moeda,   "Valor Pago Cheque a Prazo",   43)                 \
    X(Situacao,               Inteiro, "Situacao",                    43)                 \
    X(CPFCNPJ,                Texto,   "CPF CNPJ",                    43)

// The key is that of the screen's index "id_data_pagamento": company, payment date, bank, agency
// and cheque number.
class Baixa_Cheque_Devolvido_Descontado : public kvt::records::Registro {
public:
    KVT_REGISTRO(Baixa_Cheque_Devolvido_Descontado, KVT_COLUNAS_cBaixaChequeDevolvidoDescontado)

    // The settled returned cheque as discounted: bank from its bank code, agency from characters
    // 4 to 7 of its bank and agency, delivery and reason from its return, no employee, active;
    // the settled row's payment date in `Data da Devolucao`, the rest of it kept as it was.
    static Baixa_Cheque_Devolvido_Descontado DoBaixado(const cBaixaChequeDevolvido& b);
    // The settled row it came from, exactly.
    cBaixaChequeDevolvido Baixado() const;
};
