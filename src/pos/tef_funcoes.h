#pragma once
// The TEF client's functions a sale screen offers besides the card payment: the administrative
// function of a card network, the cancellation of a card transaction (with the network chosen in
// `frm_tipo_cartao`), the Ticket Car Smart price file, the loyalty/discount card of the closing
// and the automatic discount of a fuelling's odd cents. One routine each, shared by the screens;
// where they differ the screen's policy says so.
//
// Every TEF operation takes a fresh transaction number and a fresh client, released at its end.

#include "platform/currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QTime>

class QComboBox;
class QPushButton;

namespace kvt::pos {

class MotorVenda;
class TelaVenda;
class TelaVendaAutomacao;

void registraDialogosTef();

// The ADM function's choices for opcaoGeral, and the network each code sends ("" outside 1 … 10).
QString OpcoesFuncaoAdministrativa();
QString RedeFuncaoAdministrativa(int codigo);


// The ADM function and the card cancellation as the screen's button or menu starts them;
// `legenda` is what the audit record names (the menu's caption, the button's tool tip). Both end
// in the operator identification.
void FuncaoAdministrativaTef(TelaVenda& tela, const QString& legenda);
void CancelamentoCartaoTef(TelaVenda& tela, const QString& legenda);

// The Ticket Car Smart price file C:\TCS\TX\INTPRC.001: the mapped products' prices in 150-column
// records, each ended by CR LF (the file a Windows program writes), in Windows-1252.
extern const QString kArquivoPrecoTCS;
// The file's bytes for the products mapped now; false when the query failed (error in *erro).
bool MontaArquivoPrecoTCS(const QDateTime& agora, QByteArray& conteudo, QString* erro = nullptr);
// Writes the file (through a temporary one) and hands it to the TEF client; a failure is logged.
void AtualizaPrecoTCS();
// The price file function of a screen: audit, the file, the operator identification.
void PrecoTicketCarSmart(TelaVenda& tela);

// The loyalty/discount card of the closing frame (automation screens): asks the TEF client for
// the card's discount and applies it; answers the discount (0: none).
Currency ChamaCartaoDesconto(TelaVendaAutomacao& tela);
void CartaoFidelidadeDesconto(TelaVendaAutomacao& tela);

// The automatic discount of a fuelling whose amount ends in 1 to 20 cents, on the operator's
// confirmation.
void GeraDescontoAutomatico(TelaVendaAutomacao& tela, int bico, const QDate& data, const QTime& hora,
                            Currency valorUnitario, Currency valorTotal);

// "Tipo de Cartão": the network of a card cancellation, answered in gString (empty: none).
class frm_tipo_cartao : public QDialog {
    Q_OBJECT
public:
    explicit frm_tipo_cartao(QWidget* parent = nullptr);

    QComboBox* cbo_tipo_cartao;
    QPushButton* cmd_ok2;

public Q_SLOTS:
    void Form_Load();
    void cbo_tipo_cartao_KeyPress(int& keyAscii);
    void cmd_ok2_Click();

private:
    void CarregaTiposCartao();
};

}  // namespace kvt::pos
