#pragma once
// The forecourt cash ledger: one entry per company, date and entry number, a pair of accounts with
// a standard history, in a shift (period, island, cash type). Automatic entries carry an internal
// data key ("Dados Interno") by which the posting that wrote them finds them again. The sale
// screens also leave the ECF of the till that posted (0: an entry of the back office), so that
// two tills of one island, whose coupons and notes may carry the same numbers, never take back
// each other's entries.
//
// Entry numbers run per company and date; the insert takes the next one inside the caller's
// transaction, under the primary key, so two workstations never get the same number.

#include "records/lancamento_gravado.h"
#include "records/registro.h"

#include <QDate>
#include <QString>

#define KVT_COLUNAS_cMovimentoCaixaPista(X)                                          \
    X(Empresa,                 Inteiro,  "Empresa",                        1)  \
    X(Data,                    Data,     "Data",                           1)  \
    X(NumeroMovimento,         Longo,    "Numero do Movimento",            1)  \
    X(Valor,                   Moeda,    "Valor",                          1)  \
    X(NumeroDocumento,         Texto,    "Numero do Documento",            1)  \
    X(CodigoLancamentoPadrao,  Inteiro,  "Codigo do Lancamento Padrao",    1)  \
    X(Complemento,             Texto,    "Complemento",                    1)  \
    X(NumeroContaDebito,       Texto,    "Numero da Conta Debito",         1)  \
    X(NumeroContaCredito,      Texto,    "Numero da Conta Credito",        1)  \
    X(TipoMovimento,           Inteiro,  "Tipo do Movimento",              1)  \
    X(CodigoUsuario,           Inteiro,  "Codigo do Usuario",              1)  \
    X(Periodo,                 Inteiro,  "Periodo",                        1)  \
    X(NumeroIlha,              Inteiro,  "Numero da Ilha",                 1)  \
    X(Chave,                   Texto,    "Dados Interno",                  1)  \
    X(Origem,                  Inteiro,  "Origem",                         1)  \
    X(DataDigitacao,           Data,     "Data da Digitacao",              1)  \
    X(HoraDigitacao,           Hora,     "Hora da Digitacao",              1)  \
    X(DataAlteracao,           Data,     "Data da Alteracao",              1)  \
    X(HoraAlteracao,           Hora,     "Hora da Alteracao",              1)  \
    X(CodigoEcf,               Inteiro,  "Codigo da Ecf",                  2)

class cMovimentoCaixaPista : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoCaixaPista, KVT_COLUNAS_cMovimentoCaixaPista)

    // Inserts the entry under the next number of its company and date (NumeroMovimento holds it).
    bool Incluir();
    // The entry of that shift whose complement is the text and whose debit (side "D") or credit
    // ("C") account is the account; the first by number when several match.
    bool LocalizarComplemento(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha, const QString& pComplemento,
                              const QString& pConta, const QString& pLado);
    // The same, of one user's entries only.
    bool LocalizarComplementoTipo(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                  const QString& pComplemento, const QString& pConta, const QString& pLado,
                                  int pCodigoUsuario);
    // The same, with the document text too; of one till's entries only when `pCodigoEcf` is 0 or more.
    bool LocalizarDocumento(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha, const QString& pComplemento,
                            const QString& pDocumento, const QString& pConta, const QString& pLado,
                            int pCodigoEcf = -1);
    // Gives the fuel-sale entries of a pump reading not yet given a sub-cash (key
    // "BOMBA|@|999|@|") of that date and period the sub-cash `pNovoSubCaixa`, in key and complement.
    bool AlterarSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pNovoSubCaixa);

    // What an entry posted through the integration table says (the shortage, expense and card
    // screens). A replacement carries the typing stamps of the entry it replaces.
    struct Entrada {
        int empresa = 0;
        QDate data;
        kvt::Currency valor;
        QString documento;
        QString complemento;
        QString contaDebito;      // in place of the integration's debit account when not empty
        int tipoMovimento = 2;
        int usuario = 0;
        int periodo = 0;
        int ilha = 0;
        QString chave;
        int origem = 0;
        QDate dataDigitacao;      // set: a replacement (altered today)
        QTime horaDigitacao;
    };
    // The answer of a posting or a withdrawal, for the caller to tell once its transaction is over.
    struct Lancamento {
        int numero = 0;           // the entry's number; 0 when nothing was written
        QString mensagem;
        QString titulo;
        QDate dataDigitacao;      // a withdrawal: the stamps of the entry taken back
        QTime horaDigitacao;
        int tipoMovimento = 0;    // a withdrawal: the shift's cash type, origin and user of that entry
        int origem = 0;
        int usuario = 0;
    };
    // Posts the entry under the accounts and standard entry the integration table names for
    // `nomeIntegracao`, in the caller's transaction. A missing integration writes nothing:
    // "Não existe a integração=" + name + "." / "Registro Inexistente"; a refused insert:
    // "Não foi integrado no caixa o valor=" + `valorDigitado` / "Erro de Integridade".
    static Lancamento LancaIntegracao(const QString& nomeIntegracao, const Entrada& e, const QString& valorDigitado);
    // Takes the entry back, keeping its typing stamps in the answer; numero is the entry's number
    // when it was deleted, 0 with the message when it could not be found or deleted.
    static Lancamento RetiraLancamento(int pEmpresa, const QDate& pData, int pNumeroMovimento);

    // A source row as stored: its table, the columns of its entry's date and number, and the
    // condition (bound to `chave`) that finds it.
    using Fonte = kvt::records::FonteLancamento;
    // The first half of every change, deletion and re-run of a row that posts: the row read for
    // update inside the caller's transaction and the entry it names withdrawn, never the number a
    // screen loaded (two stale screens then leave one entry). The caller then posts anew with the
    // answer's typing stamps. A row that is not stored (`encontrado` false) or names no entry
    // withdraws nothing and answers no message.
    static Lancamento RetiraLancamentoGravado(int pEmpresa, const Fonte& o, bool* encontrado = nullptr);
};

// The internal data key ("Dados Interno") each kind of posting names its entry by, built in one
// place for the posting and for every path that finds the entry again. A key ending in the
// separator is the start of a longer one where a sequence follows (a shortage's order, a card's
// entry, a note's product and order).
namespace chave_pista {
QString Despesa(int registro);                                   // DESPC|@|register|@|
// F (shortage) FALCX, S (surplus) SOBCX, V (staff voucher) VALEF: code|@|letter|@|employee|@|
QString Falta(const QString& letra, int funcionario);
QString Falta(const QString& letra, int funcionario, int ordem);  // ... order|@|
QString Cartao(int codigoCartao);                                 // CAR + the brand's two digits + |@|
QString Cartao(int codigoCartao, int numeroLancamento);           // ... entry|@|
QString ChequePrazo(const QString& conta);                        // CHPRE|@|account|@|
QString Afericao(int bomba);                                      // AFERI|@|pump|@|
QString NotaAbastecimento(int cliente);                           // NOTAA|@|customer|@|
QString NotaAbastecimento(int cliente, int produto);              // ... product|@|
QString NotaAbastecimento(int cliente, int produto, int ordem);   // ... order|@|
}  // namespace chave_pista

// The re-postings (Ctrl+P) post again from this day on; entries before it are the former
// system's and are left as they are.
inline const QDate kInicioReprocessamento{2004, 10, 1};
