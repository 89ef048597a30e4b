#pragma once
// The TEF client (cTef) over a simulated card network. Each operation answers as the real client
// does: a payment approved leaves the reply copy "c:\vb5\kvt\data\teste.txt" in "NNN-SSS = value"
// lines between its header and trailer; refusals, pending transactions and discounts come from the
// script. The sale screens create a fresh instance for every operation.
//
// The script: answers queued by the test (or the demo), taken in order by the operation they name;
// with the queue empty, the lines of the script file "C:\TEF\roteiro.txt" are read; with neither,
// every operation is approved with a plain credit-card reply. Every call is recorded with its
// arguments, so tests see what the screens handed over.

#include "platform/currency.h"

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

}  // namespace tef_sim

}  // namespace kvt::devices
