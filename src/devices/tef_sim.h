#pragma once
// The TEF client (cTef) over a simulated card network. Each operation answers as the real client
// does: a payment approved leaves the reply copy "c:\vb5\kvt\data\teste.txt" in "NNN-SSS = value"
// lines between its header and trailer; refusals, pending transactions and discounts come from the
// script. The sale screens create a fresh instance for every operation.
//
// The script: answers queued by the test (or the demo), taken in order by the operation they name;
// with the queue empty, the blocks of the script file "C:\TEF\roteiro.txt" are served in turn
// (the next block to serve is kept in "C:\TEF\roteiro.pos"); with neither, every operation is
// approved with a plain credit-card reply (VISA CREDITO, NSU and authorisation drawn from the
// transaction number). Every call is recorded with its arguments, so tests see what the screens
// handed over.
//
// The script file: blocks separated by blank lines, "#" lines are comments. A block's first line is
//     <operation or *> APROVADA|RECUSADA [PENDENTE] [DESCONTO=12,34]
// and its other lines are the reply's fields ("012-000 = 000123") or free receipt lines, which the
// reply carries as fields "029-nnn". For example:
//     Pagamento APROVADA
//     010-000 = REDECARD
//     012-000 = 004711
//     013-000 = 123456
//     MASTERCARD
//     CREDITO A VISTA
//
// The reply copy of a payment, one "NNN-SSS = value" a line (Windows-1252, CR LF, owner-only):
//     000-000 = CRT                 header: a payment reply
//     001-000 = <transaction>       the request's transaction number
//     002-000 = <coupon>            003-000 = <amount in cents>
//     009-000 = 0                   0 approved, anything else refused (030-000 the network's text)
//     ... the scripted fields ...
//     999-999 = 0                   trailer: the reply is complete
//
// Pending transactions: an approved payment stays unconfirmed until ConfirmaTransacao; the client
// keeps it in "C:\TEF\pendente.txt" (transaction, coupon, amount, network, date). A new payment
// or IniciaTef undoes a transaction still pending. An approval scripted `pendente` loses its first
// confirmation, as after a power cut between the sale and the confirmation: the transaction stays
// pending for the next start to settle.

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kvt::devices {

class cTef {
public:
    cTef();
    ~cTef();

    bool IniciaTef();
    bool FuncaoAdministrativa(qint32 transacao, int modoTef, const QString& rede, int linhasEntreVias);
    // Takes the price file C:\TCS\TX\INTPRC.001 written just before.
    bool AtualizaPrecoTicketCar();
    bool CancelaTransacao(qint32 transacao, int modoTef, const QString& rede);
    // The discount granted by the customer's loyalty card; 0 when none.
    kvt::Currency ConsultaCartaoDesconto(qint32 transacao, qint32 cupom, const QString& valorRecebido,
                                         int modoTef, const QString& itens, int linhasEntreVias,
                                         const QString& linhaFuncionario);
    // resposta: -1 approved, anything else refused.
    void Pagamento(qint32 transacao, qint32 cupom, const QString& valorRecebido, const QString& desconto,
                   int modoTef, const QString& rede, bool cheque, const QString& cpfCnpj,
                   const QString& nomeCliente, const QString& observacao, const QString& textoComprovante,
                   int linhasEntreVias, const QString& linhaFuncionario, bool cartaoDesconto, int& resposta);
    void PagamentoItens(qint32 transacao, qint32 cupom, const QString& valorRecebido, const QString& desconto,
                        int modoTef, const QString& itens, bool opcao, int numeroOpcao,
                        const QString& contadorNaoFiscal, const QString& cpfCnpj, const QString& nomeCliente,
                        const QString& observacao, const QString& textoComprovante, int linhasEntreVias,
                        const QString& linhaFuncionario, int& resposta);

    // The transaction approved and not yet confirmed (transacao 0: none).
    struct Pendencia {
        qint32 transacao = 0;
        qint32 cupom = 0;
        QString valorRecebido;
        QString rede;
        QDate data;
    };
    Pendencia TransacaoPendente() const;
    // The pending transaction made final, or undone at the network. False when it is not the
    // pending one (or the confirmation was lost).
    bool ConfirmaTransacao(qint32 transacao);
    bool DesfazTransacao(qint32 transacao);
};

namespace tef_sim {

// One scripted answer.
struct RespostaTef {
    // "Pagamento", "PagamentoItens", "FuncaoAdministrativa", "CancelaTransacao",
    // "ConsultaCartaoDesconto", "AtualizaPrecoTicketCar"; empty: the next operation, whichever.
    QString operacao;
    bool aprovada = true;
    // The reply's fields after its header and id ("010-000 = TEFVARNETO", "012-000 = 000123" …, or
    // free receipt lines); the stand-in adds the header, the transaction id and the trailer.
    QStringList campos;
    // The discount of ConsultaCartaoDesconto.
    kvt::Currency desconto;
    // The approval is left unconfirmed, as after a power cut: the next IniciaTef settles it.
    bool pendente = false;
};

// One call the screens made, with its arguments in order.
struct ChamadaTef {
    QString operacao;
    QVariantList argumentos;
};

void programa(const RespostaTef& resposta);
// Empties the queue and the recorded calls (each test starts with it).
void limpa();
QList<ChamadaTef> chamadas();
// The transactions the network made final and those it undid, in order (emptied by limpa).
QList<qint32> confirmadas();
QList<qint32> desfeitas();

// The client's files.
inline const QString kArquivoResposta = QStringLiteral("c:\\vb5\\kvt\\data\\teste.txt");
inline const QString kArquivoPendente = QStringLiteral("C:\\TEF\\pendente.txt");
inline const QString kArquivoRoteiro = QStringLiteral("C:\\TEF\\roteiro.txt");
inline const QString kPosicaoRoteiro = QStringLiteral("C:\\TEF\\roteiro.pos");

}  // namespace tef_sim

}  // namespace kvt::devices
