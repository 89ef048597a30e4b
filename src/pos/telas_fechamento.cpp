// The closing frame of the sale screens: the payment list and its layouts, the amount, cheque and
// telephone boxes, the frame opened for the open coupon, its check and the O&K that closes the sale
// (FechamentoVenda).

#include "pos/telas_venda.h"

#include "devices/bematech.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos/fechamento_venda.h"
#include "pos/pedido_nfce.h"
#include "pos/veiculo_venda.h"
#include "records/cCliente.h"
#include "records/cParametro.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kvt::pos {

using kvt::ui::MsgBox;

namespace {

// Shared by the purchase, discount and received amounts, so a text written by the screen and one
// rewritten by LeFechamento have the same shape.
const QString kMoeda = QStringLiteral("###,##0.00");
const QString kAtencao = QStringLiteral("Atenção!");

// The parent owns the widget, so nothing here is deleted by hand. The object name is more than a
// label: campoFechamento and the findChild calls locate boxes by it, and a changed name makes them
// find nothing.
template <class W>
W* novo(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QLabel* legenda(QWidget* pai, const char* nome, const QString& texto, QWidget* amigo)
{
    auto* l = novo<QLabel>(pai, nome);
    l->setText(texto);
    l->setBuddy(amigo);
    return l;
}

// Gives the form's code kept in the item data, not its position in the list; 0 stands for no
// choice. The setCurrentIndex calls in this file use positions, so position 4 and form 4 must not
// be mixed up.
int formaDe(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

// A sale on note is made a note and its ledger entry only for a customer under credit control:
// for any other customer form 5 is refused here, never closed into a sale whose payment is nowhere.
bool RecusaNotaSemControleCredito(int forma, const QLineEdit* txtCliente, QComboBox* cboForma)
{
    // False means "not refused here", so each form other than 5 goes on to the caller's own
    // checks.
    if (forma != 5) return false;
    const int codigo = txtCliente->text().trimmed().toInt();
    cCliente c;
    // The customer record is read only for a positive code. A missing or unknown customer is not
    // refused at this point, nor is one with ControlaLimite set; only a located customer without
    // it reaches the message.
    if (codigo <= 0 || !c.LocalizarCodigo(codigo) || c.ControlaLimite) return false;
    MsgBox(QStringLiteral("O cliente ") + c.RazaoSocial.trimmed() +
               QStringLiteral(" não tem controle de crédito: a venda não pode ser em nota.") + QStringLiteral("\n") +
               QStringLiteral("Escolha outra forma de pagamento."),
           kvt::ui::vbInformation, QStringLiteral("Forma de pagamento não aceita!"));
    cboForma->setFocus();
    return true;
}

}  // namespace

// Builds the boxes common to the sale screens inside frameFechamento, which must exist by then. It
// has to run before ligaEventosFechamento, which wires the pointers assigned here.
void TelaVenda::montaFechamento()
{
    const bool manual = motor_.pol().manual;
    QGroupBox* f = frameFechamento;
    cbo_forma_pagamento = novo<QComboBox>(f, "cbo_forma_pagamento");
    txt_valor_recebido = novo<QLineEdit>(f, "txt_valor_recebido");
    txt_valor_desconto = novo<QLineEdit>(f, "txt_valor_desconto");
    txt_numero_cheque = novo<QLineEdit>(f, "txt_numero_cheque");
    lbl_valor_troco = novo<QLabel>(f, "lbl_valor_troco");
    cmd_ok2 = novo<QPushButton>(f, "cmd_ok2");
    cmd_ok2->setText(QStringLiteral("O&K"));
    cmd_cancelar2 = novo<QPushButton>(f, "cmd_cancelar2");
    // The shortcut letters are kept apart: the manual screen uses R for this button, so its "Valor
    // Recebido" caption below has no shortcut, while the other screens use A here and leave R to
    // the received amount.
    cmd_cancelar2->setText(manual ? QStringLiteral("Cancela&r") : QStringLiteral("C&ancelar"));
    lbl_valor_compra = novo<QLabel>(f, "lbl_valor_compra");
    txt_telefone = novo<QLineEdit>(f, "txt_telefone");
    lbl_numero_cheque = legenda(f, "lbl_numero_cheque", QStringLiteral("Número do Cheque"), txt_numero_cheque);
    lbl_telefone = legenda(f, "lbl_telefone", QStringLiteral("Telefone"), txt_telefone);
    // This tip is also the text cmd_cancelar2_Click writes to the audit record on the manual
    // screen, so changing it changes the audit.
    if (manual) cmd_cancelar2->setToolTip(QStringLiteral("Cancela o fechamento deste cupom"));

    auto* g = new QGridLayout(f);
    auto* lf = new QLabel(QStringLiteral("&Forma de Pagamento"), f);
    lf->setBuddy(cbo_forma_pagamento);
    g->addWidget(lf, 0, 0);
    g->addWidget(cbo_forma_pagamento, 0, 1, 1, 3);
    auto* ld = new QLabel(QStringLiteral("Valor do &Desconto"), f);
    ld->setBuddy(txt_valor_desconto);
    g->addWidget(ld, 1, 0);
    g->addWidget(txt_valor_desconto, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor da Compra"), f), 1, 2);
    g->addWidget(lbl_valor_compra, 1, 3);
    auto* lr = new QLabel(manual ? QStringLiteral("Valor Recebido") : QStringLiteral("Valor &Recebido"), f);
    lr->setBuddy(txt_valor_recebido);
    g->addWidget(lr, 2, 0);
    g->addWidget(txt_valor_recebido, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor do Troco"), f), 2, 2);
    g->addWidget(lbl_valor_troco, 2, 3);
    g->addWidget(lbl_numero_cheque, 3, 0);
    g->addWidget(txt_numero_cheque, 3, 1);
    g->addWidget(lbl_telefone, 3, 2);
    g->addWidget(txt_telefone, 3, 3);
    g->addWidget(cmd_ok2, 4, 2);
    g->addWidget(cmd_cancelar2, 4, 3);
    // The cheque row starts hidden, and the layout gives hidden widgets no room until
    // MostraCamposCheque shows them.
    for (QWidget* w : {static_cast<QWidget*>(lbl_numero_cheque), static_cast<QWidget*>(txt_numero_cheque),
                       static_cast<QWidget*>(lbl_telefone), static_cast<QWidget*>(txt_telefone)})
        w->setVisible(false);
    // Wide enough for an 11-digit phone as the box formats it, "(119) 8765-4321".
    txt_telefone->setMinimumWidth(txt_telefone->fontMetrics().horizontalAdvance(QStringLiteral("(000) 0000-00000")) + 12);
}

// Ties each box to its handler and needs wiring_ and the boxes to exist already. Key handlers
// receive the key by reference, so they can replace it, as '.' by ',', or set it to 0 once they
// have dealt with it.
void TelaVenda::ligaEventosFechamento()
{
    kvt::shell::EventWiring& w = *wiring_;
    w.gotFocus(cbo_forma_pagamento, [this] { cbo_forma_pagamento_GotFocus(); })
        .keyPress(cbo_forma_pagamento, [this](int& k) { cbo_forma_pagamento_KeyPress(k); })
        .lostFocus(cbo_forma_pagamento, [this] { cbo_forma_pagamento_LostFocus(); })
        .gotFocus(txt_valor_recebido, [this] { txt_valor_recebido_GotFocus(); })
        .keyPress(txt_valor_recebido, [this](int& k) { txt_valor_recebido_KeyPress(k); })
        .lostFocus(txt_valor_recebido, [this] { txt_valor_recebido_LostFocus(); })
        .gotFocus(txt_numero_cheque, [this] { txt_numero_cheque_GotFocus(); })
        .keyPress(txt_numero_cheque, [this](int& k) { txt_numero_cheque_KeyPress(k); })
        .gotFocus(txt_telefone, [this] { txt_telefone_GotFocus(); })
        .keyPress(txt_telefone, [this](int& k) { txt_telefone_KeyPress(k); })
        .lostFocus(txt_telefone, [this] { txt_telefone_LostFocus(); })
        .gotFocus(cmd_ok2, [this] { cmd_ok2_GotFocus(); })
        .click(cmd_ok2, [this] { cmd_ok2_Click(); })
        .gotFocus(cmd_cancelar2, [this] { cmd_cancelar2_GotFocus(); })
        .click(cmd_cancelar2, [this] { cmd_cancelar2_Click(); });
}

// Finds a text box of the frame by object name, at any depth, and gives null when this screen has
// no such box. That lets shared code address boxes that only some screens have.
QLineEdit* TelaVenda::campoFechamento(const char* nome) const
{
    return frameFechamento->findChild<QLineEdit*>(QString::fromLatin1(nome));
}

// A missing box and an empty one both give an empty text, so a caller can't tell them apart.
QString TelaVenda::textoFechamento(const char* nome) const
{
    const QLineEdit* c = campoFechamento(nome);
    return c ? c->text() : QString();
}

// A box the screen lacks is skipped silently, which is why MostraFechamentoCupom can fill names
// without testing for each one.
void TelaVenda::defineFechamento(const char* nome, const QString& texto)
{
    if (QLineEdit* c = campoFechamento(nome)) c->setText(texto);
}

// The full qualification is needed: inside the class the plain name would find this member, which
// takes no argument, and not the namespace function.
void TelaVenda::CarregaFormasPagamento() { kvt::pos::CarregaFormasPagamento(cbo_forma_pagamento); }

// Only makes the four widgets visible. It doesn't undo the other changes OcultaCamposCheque makes
// to frmDados or to the buttons.
void TelaVenda::MostraCamposCheque()
{
    for (QWidget* w : {static_cast<QWidget*>(lbl_numero_cheque), static_cast<QWidget*>(txt_numero_cheque),
                       static_cast<QWidget*>(lbl_telefone), static_cast<QWidget*>(txt_telefone)})
        w->setVisible(true);
}

// Does more than hide the cheque row: it also puts the rest of the screen in its closing state.
// The manual screen has frmDados locked, and the others lose the close button, so both
// cmd_cancelar2_Click and the closing have to restore them.
void TelaVenda::OcultaCamposCheque()
{
    for (QWidget* w : {static_cast<QWidget*>(lbl_numero_cheque), static_cast<QWidget*>(txt_numero_cheque),
                       static_cast<QWidget*>(lbl_telefone), static_cast<QWidget*>(txt_telefone)})
        w->setVisible(false);
    if (motor_.pol().manual) {
        frmDados->setEnabled(false);
        return;
    }
    // The cast is unchecked and relies on a screen whose policy is not manual being a
    // TelaVendaAutomacao.
    auto* a = static_cast<TelaVendaAutomacao*>(this);
    a->cmd_encerra_cupom->setVisible(false);
    // The Correios discount is offered where the station grants it.
    cParametro p;
    // The value is looked at only after the parameter has been found, and a percentage of zero
    // hides the button just as a missing parameter does.
    a->cmd_DescontoCorreio->setVisible(p.LocalizarNome(1, QStringLiteral("PERCENTUAL CARTAO DESCONTO CORREIOS")) &&
                                       p.ValorNumerico > Currency());
}

// Copies the boxes, the customer, the coupon text and its totals into one FechamentoCupom, so that
// Fecha works from a single snapshot. It changes nothing on the screen and checks nothing;
// cmd_ok2_Click calls it once ValidaCampos2 has passed.
FechamentoCupom TelaVenda::LeFechamento() const
{
    FechamentoCupom f;
    f.formaPagamento = formaDe(cbo_forma_pagamento);
    f.textoFormaPagamento = cbo_forma_pagamento->currentText();
    // The amount in the box's own form, as leaving the box shows it: what the closing reads
    // again from this text is what the box reads.
    const auto recebido = kvt::shell::ValorDaCaixa(txt_valor_recebido);
    // A text that can't be read as an amount is passed on as typed. This can happen with a cheque,
    // because both ValidaCampos2 versions accept it without reading the received amount.
    f.textoRecebido = recebido ? Format(*recebido, kMoeda) : txt_valor_recebido->text();
    const auto desconto = kvt::shell::ValorDaCaixa(txt_valor_desconto);
    f.textoDesconto = desconto ? Format(*desconto, kMoeda) : txt_valor_desconto->text();
    f.textoCompra = lbl_valor_compra->text();
    f.numeroCheque = txt_numero_cheque->text();
    f.telefone = txt_telefone->text();
    preencheFechamentoVeiculo(f);
    // On a screen without this box the field keeps the value it was constructed with.
    if (const auto* c = frameFechamento->findChild<QCheckBox*>(QStringLiteral("chkDocumentoVinculado")))
        f.documentoVinculado = c->isChecked();
    f.codigoCliente = txt_cliente->text().trimmed().toInt();
    // The search starts from the whole screen, not from the frame. With nothing selected the code
    // becomes 0 and the name below is left untouched.
    if (const auto* c = findChild<QComboBox*>(QStringLiteral("dtcboClienteConveniado")))
        f.codigoConveniado = c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
    if (const auto* c = findChild<QComboBox*>(QStringLiteral("dtcboClienteConveniado")); c && c->currentIndex() >= 0)
        f.nomeConveniado = c->currentText();
    f.valorCartaoDesconto = fechamento_->valorCartaoDesconto;
    f.textoCupom = item_.texto.texto();
    f.totalBruto = item_.texto.totalBruto();
    f.diferencaArredondamento = item_.texto.diferencaArredondamento();
    return f;
}

// --- Opening the frame ---------------------------------------------------------------------------------

void TelaVenda::MostraFechamentoCupom(bool peloOperador)
{
    // Works in two ways. With peloOperador true it fills the frame and waits for the operator;
    // with false it chooses a payment, runs the list's leave handler and presses O&K itself.
    // Without an open coupon the frame is not filled and only the record is read again, followed
    // by the short layout where configured.
    MotorVenda& m = motor_;
    const bool manual = m.pol().manual;
    fechamentoPeloOperador_ = peloOperador;
    limpaProduto();
    if (!manual) frmDados->setEnabled(false);
    const int cliente = txt_cliente->text().trimmed().toInt();
    cCliente c;
    // The fields of c mean something only when this is true, so the code below tests it before
    // using them.
    const bool comCliente = cliente > 0 && c.LocalizarCodigo(cliente);
    // The CNPJ wins when it reads as a number above zero, so one made only of zeros falls through
    // to the CPF. Its 14 digits don't fit a 32-bit int, hence toLongLong.
    auto documento = [&c] {
        if (c.CGC.trimmed().toLongLong() > 0) return FormataCnpj(c.CGC.trimmed());
        if (!c.CPF.trimmed().isEmpty()) return FormataCpf(c.CPF.trimmed());
        return QString();
    };
    if (manual) {
        cbo_forma_pagamento->setEnabled(true);
        for (QWidget* w : {static_cast<QWidget*>(txt_valor_desconto), static_cast<QWidget*>(lbl_valor_compra),
                           static_cast<QWidget*>(txt_valor_recebido), static_cast<QWidget*>(lbl_valor_troco)})
            w->setVisible(true);
        MostraCamposCheque();
    }
    if (m.cupom.aberto()) {
        OcultaCamposCheque();
        frameFechamento->setEnabled(true);
        frameFechamento->setVisible(true);
        frameFechamento->raise();
        fechamentoNaTela(true);
        // Clears what the previous sale may have left, since the customer's data is written below
        // only when a customer was located.
        for (const char* n : {"txt_cpf", "txt_nome_cliente", "txt_observacao", "txt_observacao_2", "txt_numero_nota_abastecimento"})
            defineFechamento(n, QString());
        // The purchase starts as the gross total and stays so on the manual screen, where the
        // discount opens at 0,00. Elsewhere the card discount comes off: a gross of 100,00 with a
        // card value of 5,00 opens with a purchase of 95,00.
        const Currency bruto = fechamento_->TotalBruto();
        Currency compra = bruto;
        if (manual) {
            cbo_forma_pagamento->setCurrentIndex(0);
            if (comCliente) {
                defineFechamento("txt_cpf", documento());
                // The && binds before the ?:, so position 0 needs both the setting and the
                // customer's flag; each other combination gives position 4.
                cbo_forma_pagamento->setCurrentIndex(m.cfg.descontoEspecialCliente && c.BloqueiaDesconto ? 0 : 4);
                defineFechamento("txt_nome_cliente", c.RazaoSocial);
            }
            txt_valor_desconto->setText(QStringLiteral("0,00"));
        } else {
            if (comCliente) {
                defineFechamento("txt_cpf", documento());
                defineFechamento("txt_nome_cliente", c.RazaoSocial);
                defineFechamento("txt_observacao", c.Endereco);
                defineFechamento("txt_observacao_2", c.Bairro.trimmed() + QStringLiteral(" - ") + c.Cidade.trimmed());
            }
            const Currency cartao = fechamento_->valorCartaoDesconto;
            txt_valor_desconto->setText(Format(cartao, kMoeda));
            // When present, this discount replaces the card's in the box; the two are not added
            // together.
            if (motor_.cupom.descontoDescarregamento > Currency())
                txt_valor_desconto->setText(Format(motor_.cupom.descontoDescarregamento, kMoeda));
            defineFechamento("txt_placa", QString());
            defineFechamento("txt_kilometragem", QString());
            compra = bruto - cartao;
        }
        txt_numero_cheque->clear();
        txt_telefone->clear();
        if (manual && m.cfg.modoLoja)
            txt_valor_recebido->setFocus();
        else
            cbo_forma_pagamento->setFocus();
        // Written after the focus has moved, because entering the received box runs a handler that
        // fills these same three fields. The values set here are then the ones that stay.
        lbl_valor_compra->setText(Format(compra, kMoeda));
        txt_valor_recebido->setText(Format(compra, kMoeda));
        lbl_valor_troco->setText(Format(Currency(), QStringLiteral("0.00")));
        // The received amount shows selected only where the typing goes: its own GotFocus selects
        // it when the operator reaches it; while the payment list has the focus nothing looks
        // ready to take an amount.
        if (txt_valor_recebido->hasFocus())
            txt_valor_recebido->selectAll();
        else
            txt_valor_recebido->deselect();

        if (!peloOperador) {
            // A coupon left open is closed at once with the default payment.
            int indice = comCliente || (!manual && cliente > 0) ? 4 : 0;
            // The manual screen decides by the text and not by the number, since "0" and "00" both
            // convert to zero: "0" picks position 0, "00" picks position 1, and anything else, an
            // empty box included, picks position 4.
            if (manual) {
                const QString codigo = txt_cliente->text().trimmed();
                indice = codigo == u"0" ? 0 : codigo == u"00" ? 1 : 4;
            }
            if (manual && indice == 1) {
                MostraCamposCheque();
                // Nobody is there to type, and ValidaCampos2 refuses a cheque with an empty number
                // or telephone, so both receive a filler.
                txt_numero_cheque->setText(QStringLiteral("1"));
                txt_telefone->setText(QStringLiteral("1"));
            } else {
                OcultaCamposCheque();
            }
            cbo_forma_pagamento->setCurrentIndex(indice);
            // Called directly so that the check for the chosen form and the state of the cheque
            // row don't depend on a real focus change.
            cbo_forma_pagamento_LostFocus();
            // If the closing is refused, cmd_ok2_Click leaves the frame open for the operator. The
            // return skips the steps below, which are meant for a frame still waiting for input.
            cmd_ok2_Click();
            return;
        }
        if (!manual) {
            cbo_forma_pagamento->setCurrentIndex(0);
            if (cliente > 0) {
                cbo_forma_pagamento->setCurrentIndex(4);
                // isVisible also depends on the parents, so this test works only because the frame
                // has already been shown above.
                if (QLineEdit* nota = campoFechamento("txt_numero_nota_abastecimento"); nota && nota->isVisible())
                    nota->setFocus();
                else
                    txt_valor_recebido->setFocus();
            }
        }
    }
    // Reached with or without an open coupon; only the automatic closing returns before it.
    m.BuscaRegistro(m.cupom.numero, m.cupom.data, m.cupom.ordem);
    // The index counts from zero, so the fourth character decides: "NNNS" turns the short closing
    // on, while a text of three characters gives an empty piece and keeps the full frame.
    if (manual && m.cfg.opcoesSistema.mid(3, 1) == u"S") {
        // Short closing: only the customer's name and observations are asked.
        cbo_forma_pagamento->setEnabled(false);
        // Hidden boxes still count: LeFechamento and ValidaCampos2 read them. For an open coupon
        // they hold the values written above, with the received amount equal to the purchase.
        for (QWidget* w : {static_cast<QWidget*>(txt_valor_desconto), static_cast<QWidget*>(lbl_valor_compra),
                           static_cast<QWidget*>(txt_valor_recebido), static_cast<QWidget*>(lbl_valor_troco),
                           static_cast<QWidget*>(txt_numero_cheque), static_cast<QWidget*>(lbl_numero_cheque),
                           static_cast<QWidget*>(txt_telefone), static_cast<QWidget*>(lbl_telefone)})
            w->setVisible(false);
        if (QLineEdit* nome = campoFechamento("txt_nome_cliente")) nome->setFocus();
    }
}

void TelaVendaAutomacao::cmd_encerra_cupom_Click()
{
    // Without an open coupon the click does nothing and leaves no audit entry.
    if (!motor_.cupom.aberto()) return;
    GravaAuditoria(1, motor_.pol().formulario, 23, QStringLiteral("Fecha o Cupom Fiscal. Func.:") + motor_.operador.nome);
    MostraFechamentoCupom(true);
}

// --- The frame's boxes -----------------------------------------------------------------------------------

void TelaVenda::cbo_forma_pagamento_GotFocus()
{
    motor_.defineStatus(QStringLiteral("Selecione a forma de pagamento."));
    // Returning to the list withdraws the earlier choice. The box comes back, unchecked, only when
    // the list is left with form 5 on the manual screen.
    if (auto* chk = frameFechamento->findChild<QCheckBox*>(QStringLiteral("chkDocumentoVinculado"))) {
        chk->setVisible(false);
        chk->setChecked(false);
    }
}

void TelaVenda::cbo_forma_pagamento_KeyPress(int& k)
{
    // True means the key was taken as the start of an amount for the received box, so the list
    // must not handle it again.
    if (kvt::shell::ValorDigitadoNaLista(k, txt_valor_recebido)) return;
    if (k != 13) return;
    k = 0;
    // Here the cheque row is left to the LostFocus handler, which runs when the focus moves.
    if (!motor_.pol().manual) {
        txt_valor_recebido->setFocus();
        return;
    }
    const int forma = formaDe(cbo_forma_pagamento);
    if (forma <= 0) return;   // no form chosen: the list keeps the focus
    // Done before the focus moves, so the cheque row is already in place when the operator reaches
    // the amount.
    if (FormaCheque(forma))
        MostraCamposCheque();
    else
        OcultaCamposCheque();
    // Every form goes on to the amount received.
    txt_valor_recebido->setFocus();
}

void TelaVenda::cbo_forma_pagamento_LostFocus()
{
    const bool manual = motor_.pol().manual;
    const int forma = formaDe(cbo_forma_pagamento);
    // The list can't be left without a form: the focus comes straight back.
    if (forma <= 0) {
        cbo_forma_pagamento->setFocus();
        return;
    }
    // Form 8 takes a single item per coupon. Outside the manual screen the item count comes from
    // ordem, which stands one past the last line, as aposFechamento shows by reading ordem - 1:
    // one item gives 2 and is accepted, two give 3 and are refused.
    if (forma == 8) {
        // M counts the coupon's live lines (its line record may hold another line by now).
        const bool varios = manual ? gConexao
                                             ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"
                                                                             " WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                                                                             "   AND [Numero do Cupom] = ? AND Data = ?"
                                                                             "   AND [Item Cancelado] = 0"),
                                                             {gEmpresa, motor_.cfg.numeroEcf, motor_.cupom.numero, motor_.cupom.data})
                                             .toInt() > 1
                                   : motor_.cupom.ordem >= 3;
        if (varios) {
            MsgBox(QStringLiteral("Este cupom tem mais de 1 ítem.") + QStringLiteral("\n\n") +
                       QStringLiteral("Para venda com Ticket Car Smart,") + QStringLiteral("\n") +
                       QStringLiteral("será aceito apenas 1 ítem por cupom.") + QStringLiteral("\n") +
                       QStringLiteral("Escolha outra forma de pagamento."),
                   kvt::ui::vbInformation, QStringLiteral("Forma de pagamento não aceita!"));
            cbo_forma_pagamento->setFocus();
        }
        return;
    }
    if (manual && forma == 5) {
        if (auto* chk = frameFechamento->findChild<QCheckBox*>(QStringLiteral("chkDocumentoVinculado"))) {
            chk->setVisible(true);
            chk->setChecked(false);
        }
    }
    // Repeats the choice made on Enter, because the list can also be left with Tab or the mouse.
    if (FormaCheque(forma))
        MostraCamposCheque();
    else
        OcultaCamposCheque();
}

void TelaVenda::txt_valor_recebido_GotFocus()
{
    motor_.defineStatus(QStringLiteral("Informe o valor recebido."));
    // Works the purchase out again from the discount box, so a discount typed meanwhile takes
    // effect: a gross of 150,00 less 10,00 shows 140,00. An unreadable discount counts as zero
    // here and is refused later by ValidaCampos2. Any amount typed earlier in the received box is
    // replaced.
    const Currency compra = fechamento_->TotalBruto() - kvt::shell::ValorDaCaixa(txt_valor_desconto).value_or(Currency());
    lbl_valor_compra->setText(Format(compra, kMoeda));
    txt_valor_recebido->setText(Format(compra, kMoeda));
    lbl_valor_troco->setText(Format(Currency(), QStringLiteral("0.00")));
    txt_valor_recebido->selectAll();
}

void TelaVenda::txt_valor_recebido_KeyPress(int& k)
{
    // Comes before the filter below, so a dot from the numeric keypad is judged as the decimal
    // comma.
    if (k == '.') k = ',';
    if (k == 13) {
        k = 0;
        if (FormaCheque(formaDe(cbo_forma_pagamento)))
            txt_numero_cheque->setFocus();
        else
            cmd_ok2->setFocus();
        return;
    }
    // The manual screen accepts any key here and relies on the check made when the box is left.
    if (!motor_.pol().manual) FiltraTeclaDecimal(k);
}

void TelaVenda::txt_valor_recebido_LostFocus()
{
    // A text that is not one amount is told and never read as some other amount.
    if (!kvt::shell::ConfereCaixaValor(txt_valor_recebido, kMoeda, QStringLiteral("Informe o valor recebido."))) return;
    // The dereference depends on the check above having accepted the text.
    const Currency recebido = *kvt::shell::ValorDaCaixa(txt_valor_recebido);
    // Receiving 100,00 for 87,50 shows 12,50. A smaller amount shows a negative change and is not
    // refused here; that is left to ValidaCampos2.
    lbl_valor_troco->setText(Format(recebido - ConverteValor(lbl_valor_compra->text()), kMoeda));
}

void TelaVenda::txt_numero_cheque_GotFocus() { motor_.defineStatus(QStringLiteral("Informe o número do cheque recebido.")); }

void TelaVenda::txt_numero_cheque_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        txt_telefone->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void TelaVenda::txt_telefone_GotFocus()
{
    motor_.defineStatus(QStringLiteral("Informe o telefone do cliente."));
    // The mask comes off for editing and goes back on in txt_telefone_LostFocus, so the operator
    // types digits and not punctuation.
    txt_telefone->setText(RetiraFormatoTelefone(txt_telefone->text()));
}

void TelaVenda::txt_telefone_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        cmd_ok2->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void TelaVenda::txt_telefone_LostFocus() { txt_telefone->setText(FormataTelefone(txt_telefone->text())); }

void TelaVenda::cmd_ok2_GotFocus() { motor_.defineStatus(QStringLiteral("Tecle enter para finalizar o cumpo fiscal.")); }

void TelaVenda::cmd_cancelar2_GotFocus() { motor_.defineStatus(QStringLiteral("Tecle enter para informar mais produto.")); }

// Gives up the payment, not the sale: it hides the frame, unlocks the item area that opening the
// frame had locked, and returns to item entry through NovoCupom.
void TelaVenda::cmd_cancelar2_Click()
{
    if (motor_.pol().manual) {
        GravaAuditoria(1, motor_.pol().formulario, 23, cmd_cancelar2->toolTip());
        cbo_forma_pagamento->setCurrentIndex(-1);
    } else {
        static_cast<TelaVendaAutomacao*>(this)->cmd_encerra_cupom->setVisible(true);
    }
    escondeFechamento();
    frmDados->setEnabled(true);
    motor_.NovoCupom();
}

// --- The check and the closing ----------------------------------------------------------------------------

bool TelaVenda::ValidaCampos2()
{
    // The checks run in a fixed order and the first refusal ends them, with the focus on the box
    // to correct. movimento_cupom_fiscal has its own version with other rules.
    const int forma = formaDe(cbo_forma_pagamento);
    // Only reorders the arguments, since RecusaCampo takes the focus widget before the title.
    auto recusa = [](const QString& texto, const QString& titulo, QWidget* foco) {
        return kvt::shell::RecusaCampo(texto, foco, titulo);
    };
    const auto desconto = kvt::shell::ValorDaCaixa(txt_valor_desconto);
    if (!desconto) return recusa(QStringLiteral("Informe o valor do desconto."), kAtencao, txt_valor_desconto);
    if (RecusaNotaSemControleCredito(forma, txt_cliente, cbo_forma_pagamento)) return false;
    // A cheque needs just its number and telephone. Returning here means that the amount, document
    // and credit checks below don't apply to it.
    if (FormaCheque(forma)) {
        if (txt_numero_cheque->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Informe o número do cheque."), kAtencao, txt_numero_cheque);
        if (txt_telefone->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Informe o número do telefone."), kAtencao, txt_telefone);
        return true;
    }
    const auto lido = kvt::shell::ValorDaCaixa(txt_valor_recebido);
    if (!lido) return recusa(QStringLiteral("Informe o valor recebido."), kAtencao, txt_valor_recebido);
    const Currency recebido = *lido;
    // Read from the label, so it is the purchase after the discount, exactly as the operator sees
    // it.
    const Currency compra = ConverteValor(lbl_valor_compra->text());
    if (recebido < compra)
        return recusa(QStringLiteral("O valor recebido não pode ser menor que ") + lbl_valor_compra->text() + QStringLiteral("."),
                      kAtencao, txt_valor_recebido);
    if (!ValidaCpfCnpj(txt_cpf->text())) {
        if (QLineEdit* cpf = campoFechamento("txt_cpf")) cpf->setFocus();
        return false;
    }
    // Smaller amounts were refused above, so these forms need the exact value: for 80,00 both
    // 79,99 and 80,01 are refused.
    if (recebido > compra && FormaTef(forma))
        return recusa(QStringLiteral("O valor recebido não deve ser maior que o valor da compra!"),
                      QStringLiteral("Valor não aceito!"), txt_valor_recebido);
    // A discount that comes with a discount card is accepted even where the company blocks
    // discounts. Otherwise the box goes back to 0,00 before the refusal.
    if (motor_.cfg.bloqueiaDesconto && *desconto > Currency() &&
        fechamento_->valorCartaoDesconto <= Currency()) {
        txt_valor_desconto->setText(QStringLiteral("0,00"));
        return recusa(QStringLiteral("Empresa não configurada para desconto!"), QStringLiteral("Valor não aceito!"),
                      txt_valor_desconto);
    }
    // leItem has to come first: clearing the total before it would let it be filled again, and the
    // credit check would then use that value.
    leItem();
    item_.tela.valorTotal.clear();   // the coupon's total is the credit asked for
    return item_.ValidaCreditoCliente();
}

// The manual screen's rules: the discount and the form 5 customer are checked first, then either
// the cheque data or the amounts. Document, exact value and credit are not checked here.
bool movimento_cupom_fiscal::ValidaCampos2()
{
    const int forma = formaDe(cbo_forma_pagamento);
    const auto desconto = kvt::shell::ValorDaCaixa(txt_valor_desconto);
    if (!desconto)
        return kvt::shell::RecusaCampo(QStringLiteral("Informe o valor do desconto."), txt_valor_desconto, kAtencao);
    if (RecusaNotaSemControleCredito(forma, txt_cliente, cbo_forma_pagamento)) return false;
    if (FormaCheque(forma)) {
        if (txt_numero_cheque->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Informe o número do cheque."), kvt::ui::vbInformation, kAtencao);
            txt_numero_cheque->setFocus();
            return false;
        }
        if (txt_telefone->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Informe o número do telefone."), kvt::ui::vbInformation, kAtencao);
            txt_telefone->setFocus();
            return false;
        }
        return true;
    }
    const Currency compra = ConverteValor(lbl_valor_compra->text());
    const auto recebido = kvt::shell::ValorDaCaixa(txt_valor_recebido);
    if (!recebido) return kvt::shell::RecusaCampo(QStringLiteral("Informe o valor recebido."), txt_valor_recebido, kAtencao);
    // Only forms 1 and 5 must cover the purchase; with another form a smaller amount goes through.
    // On refusal the purchase is put back in the box, ready to be confirmed.
    if ((forma == 1 || forma == 5) && *recebido < compra) {
        MsgBox(QStringLiteral("O valor recebido não pode ser menor que o valor total."), kvt::ui::vbInformation, kAtencao);
        txt_valor_recebido->setText(lbl_valor_compra->text());
        txt_valor_recebido->setFocus();
        return false;
    }
    // The comparison is strict: against a purchase of 50,00 a discount of 49,99 passes and 50,00
    // is refused.
    if (*desconto < compra) return true;
    MsgBox(QStringLiteral("O valor do desconto deve ser menor que o valor total."), kvt::ui::vbInformation, kAtencao);
    txt_valor_desconto->setText(QStringLiteral("0"));
    txt_valor_desconto->setFocus();
    return false;
}

// Checks the frame, takes the snapshot, hands it to Fecha and then follows its result. Nothing is
// read or closed when the check fails.
void TelaVenda::cmd_ok2_Click()
{
    if (!ValidaCampos2()) return;
    const bool manual = motor_.pol().manual;
    // Unlocked before Fecha runs; the refused branch below locks frmDados again because the frame
    // stays on screen.
    if (!manual) {
        frmDados->setEnabled(true);
        static_cast<TelaVendaAutomacao*>(this)->cmd_encerra_cupom->setVisible(true);
    }
    FechamentoCupom f = LeFechamento();
    switch (fechamento_->Fecha(f)) {
    case FechamentoVenda::Resultado::Recusado:
    case FechamentoVenda::Resultado::NaoFechado:
        // The coupon stays open with the frame, ready for another payment or another try.
        frameFechamento->setEnabled(true);
        frameFechamento->setVisible(true);
        if (!manual) frmDados->setEnabled(false);
        cbo_forma_pagamento->setFocus();
        return;
    // False tells aposFechamento that no coupon was closed: the screen is still reset, but the
    // manual one doesn't unlock frmDados here or authenticate a cheque.
    case FechamentoVenda::Resultado::SemCupom: aposFechamento(false); return;
    case FechamentoVenda::Resultado::Fechado: {
        // The closing may end with other amounts or customer data than those typed, so its final
        // values go back into the boxes before the screen is reset.
        const FechamentoCupom& depois = fechamento_->depoisImpressao;
        lbl_valor_compra->setText(depois.textoCompra);
        txt_valor_recebido->setText(depois.textoRecebido);
        defineFechamento("txt_cpf", depois.cpf);
        defineFechamento("txt_nome_cliente", depois.nomeCliente);
        aposFechamento(true);
        return;
    }
    }
}

// The counterpart of opening the frame: besides hiding and disabling it, this gives the nozzles
// back through fechamentoNaTela(false).
void TelaVendaAutomacao::escondeFechamento()
{
    frameFechamento->setVisible(false);
    frameFechamento->lower();
    frameFechamento->setEnabled(false);
    fechamentoNaTela(false);
}

void TelaVendaAutomacao::fechamentoNaTela(bool mostrado)
{
    // While the frame shows the amount being paid, no fuelling goes into the coupon: the nozzles
    // and the unpaid-fuelling list take neither the focus nor a click.
    if (mostrado) {
        // These two panels are only put away here. Leaving the closing doesn't show them again,
        // unlike the nozzles and the list button, which follow the flag both ways.
        for (QWidget* w : {static_cast<QWidget*>(frm_fila_bico), static_cast<QWidget*>(frmDescarregar)}) {
            w->setEnabled(false);
            w->setVisible(false);
        }
    }
    HabilitaBicos(!mostrado);
    cmd_abastecimentos_nao_recebidos->setEnabled(!mostrado);
}

void movimento_cupom_fiscal::escondeFechamento()
{
    frameFechamento->lower();
    frameFechamento->setVisible(false);
    frameFechamento->setEnabled(false);
}

void TelaVendaAutomacao::aposFechamento(bool)
{
    MotorVenda& m = motor_;
    // Number and date are copied first, so the steps below keep referring to the coupon just
    // finished.
    const int numero = m.cupom.numero;
    const QDate data = m.cupom.data;
    // Both discounts belong to a single sale; left in place, they would be offered again when the
    // next coupon is closed.
    m.cupom.descontoDescarregamento = Currency();
    fechamento_->valorCartaoDesconto = Currency();
    if (m.pol().tela == TipoTela::Nfce) EnviaDadosParaNFCe(m, numero, data, ChequeDoFechamento(fechamento_->depoisImpressao));
    m.cupom.estado = QStringLiteral("F");
    m.LigaVerificacaoZUQ();
    cmd_encerra_cupom->setEnabled(false);
    mnuLeituraX->setEnabled(true);
    mnuPontoFuncionario->setEnabled(true);
    escondeFechamento();
    // The text is built again for the finished coupon and shown, so the operator sees its final
    // form.
    item_.texto.MontaTextoCupom(gEmpresa, m.cfg.numeroEcf, numero, data, m.cfg.serieEcf);
    txt_cupom_fiscal->setPlainText(item_.texto.texto());
    m.BuscaRegistro(numero, data, m.cupom.ordem - 1);
    m.NovoCupom();
    MostraIdentificacaoFuncionario();
}

void movimento_cupom_fiscal::aposFechamento(bool fechado)
{
    MotorVenda& m = motor_;
    const int numero = m.cupom.numero;
    const QDate data = m.cupom.data;
    // When no coupon was closed, the item area is left as it was.
    if (fechado) frmDados->setEnabled(true);
    m.cupom.estado = QStringLiteral("F");
    m.LigaVerificacaoZUQ();
    LiberaBotoes(true);
    escondeFechamento();
    item_.texto.MontaTextoCupom(gEmpresa, m.cfg.numeroEcf, numero, data, m.cfg.serieEcf);
    txt_cupom_fiscal->setPlainText(item_.texto.texto());
    // The form comes from the recorded line and not from the list on screen. The operator is asked
    // for the cheque only after a real closing with a cheque form on a Bematech printer.
    if (fechado && FormaCheque(m.linha().FormaPagamento) && m.ecf.marca == MarcaEcf::Bematech) {
        MsgBox(QStringLiteral("Aguarde o final da impressão!") + QStringLiteral("\n\n") +
                   QStringLiteral("Coloque o cheque na impressora fiscal, tecle enter e aguarde."),
               kvt::ui::vbExclamation, QStringLiteral("Autenticação de Cheque"));
        // The message appears even with the printer offline; only the commands are held back.
        if (m.ecf.online) {
            namespace b = kvt::devices::bematech;
            // The authentication character is programmed before the authentication that prints it,
            // so the order of the two calls matters.
            m.ecf.retornoBematech = b::Bematech_FI_ProgramaCaracterAutenticacao(
                QStringLiteral("001,002,004,008,016,032,064,128,064,016,008,004,002,001,129,129,129,129"));
            m.ecf.retornoBematech = b::Bematech_FI_Autenticacao();
        }
    }
    cbo_forma_pagamento->setCurrentIndex(-1);
    // One or the other, never both: the employee is asked for only outside store mode and with the
    // setting on; otherwise the next coupon is prepared at once.
    if (!m.cfg.modoLoja && m.cfg.senhaAposCupom)
        MostraIdentificacaoFuncionario();
    else
        m.NovoCupom();
}

}  // namespace kvt::pos
