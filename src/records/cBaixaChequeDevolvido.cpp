/*
 * Maps the paid returned cheques and converts to and from the pending form, copying the shared
 * columns through the list macro, so a column added to that list is copied both ways.
 */
#include "records/cBaixaChequeDevolvido.h"

#include "records/cSituacaoChequeDevolvido.h"

KVT_TABELA(cBaixaChequeDevolvido, "Baixa_Cheque_Devolvido", KVT_COLUNAS_cBaixaChequeDevolvido,
           .chave = {"Empresa", "Data de Emissao", "Numero da Conta", "Numero do Cheque"},
           .indices = {{"id_baixa_devolvido_pagamento", {"Empresa", "Data do Pagamento", "Periodo"}}})

#define KVT_COPIA_(Prop, T, Nome, Versao) destino.Prop = origem.Prop;

cBaixaChequeDevolvido cBaixaChequeDevolvido::DoDevolvido(const cMovimentoChequeDevolvido& origem)
{
    cBaixaChequeDevolvido destino;
    // Expands to one assignment per shared column and relies on locals named exactly origem and
    // destino.
    KVT_COLUNAS_DEVOLVIDO_(KVT_COPIA_)
    destino.CPFCNPJ = origem.CPFCNPJ;
    // Replaces the situation the cheque had; the earlier value isn't kept in this object.
    destino.Situacao = cSituacaoChequeDevolvido::kPago;
    return destino;
}

cMovimentoChequeDevolvido cBaixaChequeDevolvido::Devolvido() const
{
    const cBaixaChequeDevolvido& origem = *this;
    cMovimentoChequeDevolvido destino;
    KVT_COLUNAS_DEVOLVIDO_(KVT_COPIA_)
    destino.CPFCNPJ = origem.CPFCNPJ;
    // Hands back the settled row's situation, so a cheque converted both ways returns as kPago.
    destino.Situacao = origem.Situacao;
    return destino;
}

#undef KVT_COPIA_
