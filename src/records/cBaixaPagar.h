#pragma once
// Settlements of payables (table Baixa_Pagar), under the settled payable's register number.
// Tipo de Baixa: 1 settlement of a payable, 2 cash expense, 3 cash shortage, 4 staff voucher
// (the last three written at the cash desk).

#include "records/registro.h"

#define KVT_COLUNAS_cBaixaPagar(X)                                                         \
    X(Empresa,                    Inteiro,  "Empresa",                        1)  \
    X(Registro,                   Longo,    "Registro",                       1)  \
    X(CodigoFornecedor,           Inteiro,  "Codigo_Fornecedor",              1)  \
    X(NomeFornecedor,             Texto,    "Nome_Fornecedor",                1)  \
    X(DataEmissao,                Data,     "Data_Emissao",                   1)  \
    X(DataVencimento,             Data,     "Data_Vencimento",                1)  \
    X(Valor,                      Moeda,    "Valor",                          1)  \
    X(NumeroDocumento,            Texto,    "Numero_Documento",               1)  \
    X(LocalCobranca,              Inteiro,  "Local_Cobranca",                 1)  \
    X(CodigoConta,                Inteiro,  "Codigo_Conta",                   1)  \
    X(Complemento,                Texto,    "Complemento",                    1)  \
    X(DataDigitacao,              Data,     "Data da Digitacao",              1)  \
    X(DataPagamento,              Data,     "Data_Pagamento",                 1)  \
    X(ValorPagamento,             Moeda,    "Valor_Pagamento",                1)  \
    X(NumeroMovimentoCaixa,       Longo,    "Numero_Movimento_Caixa",         1)  \
    X(NumeroMovimentoFinanceiro,  Longo,    "Numero_Movimento_Financeiro",    1)  \
    X(Origem,                     Inteiro,  "Tipo de Baixa",                  1)  \
    X(DespesaCaixa,               Logico,   "Despesa de Caixa",               1)

class cBaixaPagar : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBaixaPagar, KVT_COLUNAS_cBaixaPagar)

    bool LocalizarCodigo(int pEmpresa, int pRegistro);
    // The moves walk the company of the last find in register order.
    bool LocalizarPrimeiro();
    bool LocalizarAnterior();
    bool LocalizarProximo();
    bool LocalizarUltimo(int pEmpresa);
    // The supplier's latest one: the latest issue date, the highest number among them.
    bool LocalizarUltimoFornecedor(int pEmpresa, int pFornecedor);
    bool Alterar(int pEmpresa, int pRegistro) { return kvt::records::Registro::Alterar(pEmpresa, pRegistro); }
    bool Excluir(int pEmpresa, int pRegistro) { return kvt::records::Registro::Excluir(pEmpresa, pRegistro); }
    // Rows deleted (0 when there was none), -1 when the database failed.
    int ExcluirRegistro(int pEmpresa, int pRegistro);
    // What the company paid from pInicio to pFim (Valor_Pagamento by Data_Pagamento), of one
    // account or, with 0, of every account.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pInicio, const QDate& pFim, int pConta);

private:
    bool achou(bool ok);
    int empresaBusca_ = 0;
};
