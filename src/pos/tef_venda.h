#pragma once
// Card payments through the TEF client: the request at closing, the card read from the client's
// reply and the card sale booked; the client started with the screens and its pending transaction
// confirmed once the sale's payment is written, or undone.

#include "pos/fechamento_cupom.h"
#include "pos_services/lancamentos_venda.h"

#include <QString>
#include <QStringList>

namespace kvt::pos {

class MotorVenda;

// The card step of the closing: true when the network approved the payment. A refusal has told
// the operator and nothing of the payment may be written.
bool SolicitaPagamentoTef(MotorVenda& motor, FechamentoCupom& fechamento);
// After an approval: the card of the reply found in the card register (fills `cartaoCorreios`).
bool IdentificaCartaoTef(MotorVenda& motor, FechamentoCupom& fechamento);
// After an identified card: the card amount into the cash ledger and the card sale record. With
// `avisos` the messages are collected there (the caller's transaction is open), else shown.
void AtualizaTabelaCartaoCredito(MotorVenda& motor, const FechamentoCupom& fechamento,
                                 kvt::pos_services::Avisos* avisos = nullptr);

// The card network a payment form goes through ("Outras" for the credit card, "TecBan" …); empty
// for the forms the TEF client never sees and for Ticket Car Smart.
QString RedeTefDaForma(int forma);
// A fresh TEF transaction number of the current company into gIdentificacaoTef (every TEF
// operation takes one).
int NovaIdentificacaoTef();
// The operator's line the TEF client prints on its receipts: 48 dashes, "Funcionario:" with the
// code in three digits and the name's first 15 characters in 49 columns, 48 dashes.
QString LinhaFuncionarioTef(int codigo, const QString& nome);
// The ECF log line written before a card request: the coupon, the amount and the payment form as
// the closing frame shows them.
void LogPedidoTef(int numeroCupom, const QString& valorRecebido, const QString& formaPagamento);
// The TEF client started by a sale screen (load, and activation of the automation screens): a
// transaction left pending is confirmed when its sale's payment was written, undone otherwise.
void IniciaTefVenda(MotorVenda& motor);
// After the closing wrote the payment: the approved card transaction made final. A transaction
// whose payment is not in the database stays pending and is undone at the next start. True when
// the client holds it pending no more.
bool ConfirmaPagamentoTef(MotorVenda& motor);
// The approved card transaction undone (the printer refused to close the coupon it paid).
void DesfazPagamentoTef(MotorVenda& motor);

// What a reply tells of its card: the card name, the operation ("CREDITO", "DEBITO"), the brand
// of a Redecard reply, the network ("CIELO", "REDECARD") and the lines read.
struct CartaoResposta {
    QString nome;
    QString operacao;
    QString bandeira;
    QString rede;
    int linhasLidas = 0;
};
// The card words of the reply's lines. `manual`: the typed-items screen's card table; `varreCabecalho`:
// the fields 0 to 10 are scanned too; `bandeiraPorRede`: a Redecard card is named after its brand.
CartaoResposta IdentificaCartaoResposta(const QStringList& linhas, bool manual, bool varreCabecalho,
                                        bool bandeiraPorRede);
// The reply copy's lines when it answers the transaction (header, id and trailer); empty otherwise.
QStringList LeRespostaTef(const QString& caminho, int transacao, bool* existe = nullptr);
// The card number of a reply line masked to its last four digits (for any log of a reply line).
QString MascaraCartao(const QString& linha);

}  // namespace kvt::pos
