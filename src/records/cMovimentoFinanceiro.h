#pragma once
// The company cash book (table Movimento_Caixa): manual entries and the automatic ones other
// screens post through the integration table.
//
// Entry numbers run per company; the insert takes the next one inside the caller's transaction,
// under a unique index, so two workstations never get the same number.

#include "platform/currency.h"
#include "records/lancamento_gravado.h"
#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoFinanceiro(X)                                        \
    X(Empresa,              Inteiro,  "Empresa",                       1)  \
    X(Data,                 Data,     "Data",                          1)  \
    X(NumeroMovimento,      Longo,    "Numero do Movimento",           1)  \
    X(Valor,                Moeda,    "Valor",                         1)  \
    X(NumeroDocumento,      Texto,    "Numero do Documento",           1)  \
    X(CodigoHistorico,      Inteiro,  "Codigo do Historico",           1)  \
    X(Complemento,          Texto,    "Complemento",                   1)  \
    X(NumeroContaDebito,    Texto,    "Numero da Conta Debito",        1)  \
    X(NumeroContaCredito,   Texto,    "Numero da Conta Credito",       1)  \
    X(CodigoTipoMovimento,  Inteiro,  "Codigo do Tipo de Movimento",   1)  \
    X(FluxoCaixa,           Logico,   "Fluxo de Caixa",                1)  \
    X(CodigoUsuario,        Inteiro,  "Codigo do Usuario",             1)

class cMovimentoFinanceiro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoFinanceiro, KVT_COLUNAS_cMovimentoFinanceiro)

    // The entry types.
    enum : int { Manual = 1, Automatico = 2, Fechamento = 3 };

    // Inserts the entry under the company's next number and answers it (NumeroMovimento holds
    // it too); 0 when the insert failed. A number another workstation took meanwhile is refused
    // by the unique index and the next one tried, the refusal undone so the caller's transaction
    // goes on.
    int Incluir();
    // The number a new entry of the company would get.
    int BuscaProximoNumero(int pEmpresa);
    // Deletes one entry: the rows deleted (0 when there was none), -1 when the database failed.
    int ExcluirMovimento(int pEmpresa, const QDate& pData, int pNumeroMovimento);
    bool Excluir(int pEmpresa, const QDate& pData, int pNumeroMovimento)
    {
        return ExcluirMovimento(pEmpresa, pData, pNumeroMovimento) > 0;
    }
    // An entry of the date whose debit (side "D") or credit (side "C") account is `pConta`.
    bool LocalizarConta(int pEmpresa, const QDate& pData, const QString& pConta, const QString& pLado);
    // The total of the entries of those dates with a debit account (side "D") or with a credit
    // account (side "C"); an entry with both sides counts in both totals.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, const QString& pLado);
    // The company's account balances (table Saldo_Conta) computed again from all its entries, in
    // the caller's transaction or in one of its own; false when it could not be written (the
    // balances stay as they were).
    bool RecalculaSaldo(int pEmpresa);

    // What an automatic entry says; the entry is posted "2 - Automático", counted in the cash flow.
    struct Entrada {
        int empresa = 0;
        QDate data;
        kvt::Currency valor;
        QString documento;
        QString complemento;
        int usuario = 0;
    };
    // The answer of a posting through the integration table.
    struct Lancamento {
        int numero = 0;           // the entry's number; 0 when nothing was written
        QString mensagem;         // for the caller to show once its transaction is over
        QString titulo;
    };
    // Posts the automatic entry under the accounts and standard entry that the integration table
    // names for `nomeIntegracao` ("COMPOSICAO CAIXA-DINHEIRO", "DUPLICATAS A RECEBER" ...). A
    // missing integration writes nothing: "Não existe a integração=" + name + "." / "Registro
    // Inexistente".
    static Lancamento LancaIntegracao(const QString& nomeIntegracao, const Entrada& a);
    // Posts the automatic entry under the given accounts and standard history; its number, 0 when
    // it could not be written.
    static int LancaAutomatico(const Entrada& a, const QString& contaDebito, const QString& contaCredito,
                               int historico);
    // The first half of every change, deletion and re-run of a row that posts to the cash book:
    // the row read for update inside the caller's transaction and the entry it names deleted, as
    // a step of its own (never the number a screen loaded: two stale screens then leave one
    // entry). `numero` is the entry deleted. A row that is not stored (`encontrado` false) or
    // names no entry deletes nothing and answers no message; an entry the book does not hold or
    // refuses to delete answers "Não foi excluído o movimento do caixa!" / "Erro de Integridade.".
    static Lancamento RetiraLancamentoGravado(int pEmpresa, const kvt::records::FonteLancamento& o,
                                              bool* encontrado = nullptr);
};

// The balance of each account of a company's cash book, as the last recalculation left it:
// debits, credits and debits less credits.
#define KVT_COLUNAS_cSaldoConta(X)                          \
    X(Empresa,  Inteiro,  "Empresa",           41)  \
    X(Conta,    Texto,    "Codigo da Conta",   41)  \
    X(Debito,   Moeda,    "Total Debito",      41)  \
    X(Credito,  Moeda,    "Total Credito",     41)  \
    X(Saldo,    Moeda,    "Saldo",             41)

class cSaldoConta : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSaldoConta, KVT_COLUNAS_cSaldoConta)
};
