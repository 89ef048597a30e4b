/*
 * Maps the settled cheques and converts between a pending cheque and its settled form. Both
 * conversions only fill and return a new object; saving one row and deleting the other is left to
 * the caller. The fields are copied by hand, so a column added to both tables must be added to
 * both functions, or its value is lost on settlement or reversal.
 */
#include "records/cBaixaCheque.h"

KVT_TABELA(cBaixaCheque, "Baixa_Cheque", KVT_COLUNAS_cBaixaCheque,
           .chave = {"Empresa", "Data de Emissao", "Numero da Conta", "Numero do Cheque"},
           .indices = {{"id_baixa_cheque_vencimento", {"Empresa", "Data do Vencimento"}},
                       {"id_baixa_cheque_pagamento", {"Empresa", "Data do Pagamento", "Periodo do Pagamento"}}})

cBaixaCheque cBaixaCheque::DoCheque(const cMovimentoCheque& c, const QDate& pDataPagamento, int pPeriodoPagamento)
{
    cBaixaCheque b;
    b.Empresa = c.Empresa;
    b.DataEmissao = c.DataEmissao;
    b.NumeroConta = c.NumeroConta;
    b.NumeroCheque = c.NumeroCheque;
    b.Periodo = c.Periodo;
    b.TipoMovimento = c.TipoMovimento;
    // Takes four characters after the first three: "0011234" gives "1234". A text of three
    // characters or fewer gives an empty agency.
    b.Agencia = c.BancoAgencia.mid(3, 4);
    b.Valor = c.Valor;
    b.DataVencimento = c.DataVencimento;
    b.Emitente = c.Emitente;
    b.OrdemDigitacao = c.OrdemDigitacao;
    b.CodigoBarra1 = c.CodigoBarra1;
    b.CodigoBarra2 = c.CodigoBarra2;
    b.CodigoBarra3 = c.CodigoBarra3;
    b.BancoAgencia = c.BancoAgencia;
    b.Telefone = c.Telefone;
    b.NumeroMovimentoCaixa = c.NumeroMovimentoCaixa;
    b.CodigoVendedor = c.CodigoVendedor;
    b.CPFCNPJ = c.CPFCNPJ;
    b.NumeroIlha = c.NumeroIlha;
    b.DataCustodia = c.DataCustodia;
    b.DataPagamento = pDataPagamento;
    b.PeriodoPagamento = pPeriodoPagamento;
    return b;
}

cMovimentoCheque cBaixaCheque::Cheque() const
{
    // Agencia and the two payment fields have no counterpart copied back; the agency remains
    // inside BancoAgencia.
    cMovimentoCheque c;
    c.Empresa = Empresa;
    c.DataEmissao = DataEmissao;
    c.NumeroConta = NumeroConta;
    c.NumeroCheque = NumeroCheque;
    c.Periodo = Periodo;
    c.TipoMovimento = TipoMovimento;
    c.Valor = Valor;
    c.DataVencimento = DataVencimento;
    c.Emitente = Emitente;
    c.OrdemDigitacao = OrdemDigitacao;
    c.CodigoBarra1 = CodigoBarra1;
    c.CodigoBarra2 = CodigoBarra2;
    c.CodigoBarra3 = CodigoBarra3;
    c.BancoAgencia = BancoAgencia;
    c.Telefone = Telefone;
    c.NumeroMovimentoCaixa = NumeroMovimentoCaixa;
    c.CodigoVendedor = CodigoVendedor;
    c.CPFCNPJ = CPFCNPJ;
    c.NumeroIlha = NumeroIlha;
    c.DataCustodia = DataCustodia;
    return c;
}
