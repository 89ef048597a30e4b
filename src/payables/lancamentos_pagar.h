#pragma once
// The postings of the payables: the cash-book entry of a payable and of its settlement, the
// financial movement of a settlement, and the writes of entry, settlement, alteration, reversal
// and reprocessing, each as one transaction. Messages are collected and shown by the caller
// once the transaction is over.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <vector>

class cBaixaPagar;
class cContasPagar;

namespace kvt::payables {

struct Aviso {
    QString texto;
    int estilo = 0;
    QString titulo;
};
using Avisos = std::vector<Aviso>;
// Shows the collected messages, in order.
void MostraAvisos(const Avisos& avisos);

// What the postings read of a supplier: its default expense account (1 posts "-ESTOQUE") and its
// own ledger account (used when it has exactly nine characters).
struct DadosFornecedor {
    bool encontrado = false;
    QString nome;
    int codigoConta = 0;
    QString contaContabil;
};
DadosFornecedor FornecedorDe(int empresa, int codigo);

// The posting names.
QString NomeIntegracaoContasPagar(const DadosFornecedor& f);   // "CONTAS A PAGAR[-ESTOQUE]"
QString NomeIntegracaoBaixa(const DadosFornecedor& f);         // "BAIXA CONTAS A PAGAR[-ESTOQUE]"

// Cash-book entry of a payable, dated on its issue date; of a settlement, on its payment date.
// Answers the entry's number, 0 when it could not be written (the message is in avisos).
int IncluiMovimentoCaixaContaPagar(int empresa, const DadosFornecedor& f, const QDate& dataEmissao,
                                   kvt::Currency valor, const QString& documento, const QString& complemento,
                                   Avisos& avisos);
int IncluiMovimentoCaixaBaixa(int empresa, const DadosFornecedor& f, const QDate& dataPagamento,
                              kvt::Currency valor, const QString& documento, const QString& complemento,
                              Avisos& avisos);

// Inside the caller's transaction: posts the payable and stores it (new) or rewrites it
// (alteration, after deleting the entry of the payable as it was). A cash-book entry that cannot
// be deleted or posted is told in avisos and the payable is still stored (entry number 0 when the
// posting failed), each posting step under its own savepoint. False: the payable itself could not
// be written, and nothing may be kept.
bool GravaContaPagar(cContasPagar& cp, bool novo, const QDate& dataEmissaoAnterior, int movimentoAnterior,
                     const DadosFornecedor& f, Avisos& avisos);
// Inside the caller's transaction: deletes the payable's cash-book entry and the payable.
bool ExcluiContaPagar(int empresa, int registro, const QDate& dataEmissao, int movimentoCaixa, Avisos& avisos);

enum class Resultado { Feito, Recusado, Falhou };

// A settlement of the open payable `registro`.
struct Pagamento {
    int registro = 0;
    QDate dataPagamento;
    kvt::Currency valorPagamento;
    QString formaPagamento = QStringLiteral("DINHEIRO");   // "DINHEIRO" or "BANCO"
    QString nomeFornecedor;     // as the screen shows it
    int codigoPortador = 0;     // the holder of a request of the companion program
};

// The financial movement to undo: by key when the companion program gives its number, else by
// the settlement's content.
struct MovimentoSolicitado {
    QDate data;
    int numero = 0;
    // The alteration or reversal comes from the companion program's request, which may also take a
    // cash expense's settlement (type 2) that the screen's buttons leave alone.
    bool requisicao = false;
};

// Cash-book entry, settlement record, financial movement and the payable's deletion in one
// transaction. A cash-book entry or financial movement that cannot be written is told and the
// settlement is completed without it (its step undone to a savepoint). Recusado: the payable is no
// longer open (another workstation settled or deleted it); Falhou: the settlement record or the
// payable's deletion failed and nothing was kept.
Resultado BaixaContaPagar(int empresa, const Pagamento& p, Avisos& avisos);
// Another payment date, amount or form: the settlement's entry and movement are undone and
// written again (a step that fails is told and the alteration goes on). Settlements of type 2
// (cash expenses) are refused unless the companion program asks.
Resultado AlteraBaixa(int empresa, const Pagamento& p, const MovimentoSolicitado& m, Avisos& avisos);
// Undoes the settlement's entry and movement and puts the payable back under its number.
Resultado ExtornaBaixa(int empresa, int registro, const MovimentoSolicitado& m, Avisos& avisos);

// The reprocessing runs: every payable issued (settlement paid) from 01/10/2004 on is posted
// again, one transaction each, from the row as stored at its turn, its previous entries replaced,
// so a second run changes nothing. Answers how many were posted, failed and were deleted on
// another workstation before their turn; true in `semRegistros` when the company has none.
struct Processamento {
    int processados = 0;
    int falhas = 0;
    int ausentes = 0;
    bool semRegistros = false;
};
Processamento ProcessaContasPagar(int empresa, Avisos& avisos);
Processamento ProcessaBaixaContasPagar(int empresa, Avisos& avisos);

// The first date the reprocessing covers.
QDate DataLimiteProcessamento();

}  // namespace kvt::payables
