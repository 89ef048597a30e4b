// The closing step of the shop sale screens, "Fechamento da Venda": payment form, discount, amount
// received and change, the customer of a note sale, the confirmation that writes the payment onto
// the sale's lines (and its fuelling notes) and the way back to the open sale. Also the keys of
// the code box that open it and the older screen's cash drawer.

#include "convenience/venda_conveniencia.h"

#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCliente.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <utility>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::convenience {

using kvt::ui::MsgBox;

namespace {
// Counts from 0, so it is one below the code the same entry carries as item data: tests on
// currentIndex() use this 4, while tests on venda_.FormaPagamento use 5.
constexpr int kNotaVinculada = 4;   // list position of "5 - Nota Vinculada"
const QString kMoeda = QStringLiteral("###,##0.00");
}  // namespace

// Returned by value and built anew on each call, so a caller may complete its own copy, as
// cmd_ok2_Click does with codigoEcf, without changing what other postings receive.
kvt::pos_services::ContextoVenda TelaVendaConveniencia::contextoLoja() const
{
    return kvt::pos_services::ContextoLoja(pol_->formulario, caixa_.ilha);
}

// Handlers that take the key by reference set it to 0 to swallow it. The code box gets its keyDown
// here; its focus and keyPress handlers join the same wiring_ in ligaEventosItem.
void TelaVendaConveniencia::ligaEventosFechamento()
{
    wiring_->keyDown(txt_produto, [this](int& k, int s) { txt_produto_KeyDown(k, s); })
        .click(cmdFinalizaVenda, [this] { cmdFinalizaVenda_Click(); })
        .click(cmdCancelaVenda, [this] { cmdCancelaVenda_Click(); })
        .gotFocus(cbo_forma_pagamento, [this] { cbo_forma_pagamento_GotFocus(); })
        .keyPress(cbo_forma_pagamento, [this](int& k) { cbo_forma_pagamento_KeyPress(k); })
        .lostFocus(cbo_forma_pagamento, [this] { cbo_forma_pagamento_LostFocus(); })
        .gotFocus(txt_valor_desconto, [this] { txt_valor_desconto_GotFocus(); })
        .keyPress(txt_valor_desconto, [this](int& k) { txt_valor_desconto_KeyPress(k); })
        .lostFocus(txt_valor_desconto, [this] { txt_valor_desconto_LostFocus(); })
        .gotFocus(txt_valor_recebido, [this] { txt_valor_recebido_GotFocus(); })
        .keyPress(txt_valor_recebido, [this](int& k) { txt_valor_recebido_KeyPress(k); })
        .lostFocus(txt_valor_recebido, [this] { txt_valor_recebido_LostFocus(); })
        .gotFocus(txtCliente, [this] { txtCliente_GotFocus(); })
        .keyPress(txtCliente, [this](int& k) { txtCliente_KeyPress(k); })
        .lostFocus(txtCliente, [this] { txtCliente_LostFocus(); })
        .keyPress(dtcboCliente, [this](int& k) { dtcboCliente_KeyPress(k); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .gotFocus(cmd_ok2, [this] { cmd_ok2_GotFocus(); })
        .click(cmd_ok2, [this] { cmd_ok2_Click(); })
        .gotFocus(cmd_cancelar2, [this] { cmd_cancelar2_GotFocus(); })
        .click(cmd_cancelar2, [this] { cmd_cancelar2_Click(); });
}

void TelaVendaConveniencia::CarregaFormasPagamento()
{
    cbo_forma_pagamento->clear();
    const char* const formas[] = {"1 - Dinheiro",          "2 - Cheque à Vista", "3 - Cheque Pré-Datado",
                                  "4 - Cartão de Crédito", "5 - Nota Vinculada", "6 - Cartão TecBan    ",
                                  "7 - Cheque TecBan    "};
    // The item data is the number printed in the text: index 0 carries 1 and index 6 carries 7.
    // Both index and data are compared in this step, so an entry moved or inserted shifts the
    // meaning of those tests.
    for (int i = 0; i < 7; ++i) cbo_forma_pagamento->addItem(QString::fromUtf8(formas[i]), i + 1);
    // Index -1 means no choice, which ValidaCamposFechamento refuses; MostraFechamentoVenda later
    // proposes the first entry.
    cbo_forma_pagamento->setCurrentIndex(-1);
}

// --- Ways in -----------------------------------------------------------------------------------

void TelaVendaConveniencia::txt_produto_KeyDown(int& k, int shift)
{
    const bool pedido = pol_->tela == TipoLoja::Pedido;
    using kvt::shell::vbKeyF10;
    using kvt::shell::vbKeyF12;
    using kvt::shell::vbKeyF8;
    if (k == vbKeyF8 || k == vbKeyF10 || k == vbKeyF12) {
        // The key is swallowed before the box is left, and its value is kept aside because k
        // already reads 0 when the lambda compares it.
        const int tecla = std::exchange(k, 0);
        // The code typed in the box is checked first, as leaving the box would check it.
        kvt::shell::leaveByKey(txt_produto, [&] {
            if (tecla == vbKeyF8) {
                teclaCancelaItem();
            } else if (tecla == vbKeyF12) {
                teclaCancelaVenda();
            } else {
                // The drawer comes before the state test, so on the Pedido screen F10 works it
                // even with no open sale to close.
                if (pedido) AcionaGaveta(MarcaEcfDoTexto(caixa_.marcaGaveta));
                if (estado_ == u"A") MostraFechamentoVenda();
            }
        });
    } else if (pedido && k == 'G' && (shift & kvt::shell::vbCtrlMask)) {
        // Ctrl+G works the drawer whatever estado_ holds, and without leaveByKey, so the code
        // typed so far is not checked.
        k = 0;
        AcionaGaveta(MarcaEcfDoTexto(caixa_.marcaGaveta));
    }
}

void TelaVendaConveniencia::cmdFinalizaVenda_Click()
{
    // Tested before the audit entry, so a press without an open sale records nothing. F10 makes
    // the same test in txt_produto_KeyDown but writes no such entry.
    if (estado_ != u"A") return;
    GravaAuditoria(1, pol_->formulario, 23, cmdFinalizaVenda->toolTip() + QStringLiteral(" Func.:") + operadorNome_);
    MostraFechamentoVenda();
}

void TelaVendaConveniencia::MostraFechamentoVenda()
{
    LimpaCampos();
    // Puts back what the ocultaPagamento branch at the end may have disabled and hidden on an
    // earlier call.
    cbo_forma_pagamento->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_valor_desconto, txt_valor_desconto, lbll_valor_compra, lbl_valor_compra,
                                                      lbl_valor_recebido, txt_valor_recebido, lbl_valor_troco1, lbl_valor_troco})
        w->setVisible(true);
    if (estado_ == u"A") {
        // A screen without frmDadosProduto keeps frmDados in view as well; raise() below then lays
        // the closing frame on top.
        if (frmDadosProduto) {
            frmDadosProduto->setEnabled(false);
            frmDadosProduto->setVisible(false);
            frmDados->setEnabled(false);
            frmDados->setVisible(false);
        }
        frmFechamentoCupom->setVisible(true);
        frmFechamentoCupom->setEnabled(true);
        frmFechamentoCupom->raise();
        txt_valor_desconto->setText(QStringLiteral("0,00"));
        // With the discount at 0,00 the purchase value is the gross total: a sale of 35,90 opens
        // with 35,90 to pay, 35,90 received and no change.
        valorCompra_ = totalBruto_;
        lbl_valor_compra->setText(Format(totalBruto_, kMoeda));
        txt_valor_recebido->setText(Format(totalBruto_, kMoeda));
        lbl_valor_troco->setText(Format(kvt::Currency(), QStringLiteral("0.00")));
        txt_valor_recebido->selectAll();
        cbo_forma_pagamento->setCurrentIndex(0);
        cbo_forma_pagamento->setFocus();
    }
    BuscaRegistro(numeroVenda_, dataVenda_, ordemVenda_);
    if (caixa_.ocultaPagamento) {
        // The till closes every sale as "1 - Dinheiro" for its gross total.
        cbo_forma_pagamento->setEnabled(false);
        // Hidden but not emptied: ValidaCamposFechamento and cmd_ok2_Click still read the discount
        // and the amount received from these boxes.
        for (QWidget* w : std::initializer_list<QWidget*>{lbl_valor_desconto, txt_valor_desconto, lbll_valor_compra,
                                                          lbl_valor_compra, lbl_valor_recebido, txt_valor_recebido,
                                                          lbl_valor_troco1, lbl_valor_troco})
            w->setVisible(false);
        if (estado_ == u"A") cmd_ok2->setFocus();
    }
}

// --- Fields ------------------------------------------------------------------------------------

void TelaVendaConveniencia::cbo_forma_pagamento_GotFocus() { defineStatus(QStringLiteral("Selecione a forma de pagamento.")); }

void TelaVendaConveniencia::cbo_forma_pagamento_KeyPress(int& k)
{
    // A key taken by the list helper ends here, so it is not handled a second time as Enter.
    if (kvt::shell::ValorDigitadoNaLista(k, txt_valor_recebido)) return;
    if (k != 13) return;
    k = 0;
    txt_valor_recebido->setFocus();
}

void TelaVendaConveniencia::cbo_forma_pagamento_LostFocus()
{
    // Leaving the combo forgets the customer, so one chosen for a note sale does not stay on the
    // sale after the form is changed to cash.
    codigoCliente_ = 0;
    // The customer comes first: the amount received does not pass the focus on meanwhile.
    clientePendente_ = cbo_forma_pagamento->currentIndex() == kNotaVinculada;
    // Enter in the combo has already asked for the received box. With "5 - Nota Vinculada" that
    // box sees clientePendente_ and stays put, although 5 is above 3, and the focus then goes to
    // the customer.
    if (clientePendente_) focaDepois(txtCliente);
}

void TelaVendaConveniencia::txt_valor_desconto_GotFocus() { defineStatus(QStringLiteral("Informe o valor do desconto.")); }

void TelaVendaConveniencia::txt_valor_desconto_KeyPress(int& k)
{
    // The point is typed as the decimal comma, which is the separator these boxes show.
    if (k == '.') k = ',';
    if (k != 13) return;
    k = 0;
    txt_valor_recebido->setFocus();
}

void TelaVendaConveniencia::txt_valor_desconto_LostFocus()
{
    // A discount that is no amount is told and never read as some other amount; an empty box is
    // none. A negative one is read, for the check to tell it.
    kvt::shell::ConfereCaixaValor(txt_valor_desconto, kMoeda, QStringLiteral("Informe o valor do desconto."),
                                  QStringLiteral("Atenção!"), 2, true);
}

std::optional<kvt::Currency> TelaVendaConveniencia::descontoDigitado() const
{
    // The last two arguments must match those given to ConfereCaixaValor when the box is left, or
    // a text accepted there could be read differently here. An unreadable text gives nullopt,
    // which callers keep apart from zero.
    return kvt::shell::ValorDaCaixa(txt_valor_desconto, 2, true);
}

void TelaVendaConveniencia::txt_valor_recebido_GotFocus()
{
    defineStatus(QStringLiteral("Informe o valor recebido."));
    // Worked out again on each entry, replacing an amount typed before: 100,00 less 10,00 proposes
    // 90,00. A discount of 120,00 leaves valorCompra_ at -20,00 while the box proposes 0,00. An
    // unreadable discount counts as zero here and is refused at Ok.
    valorCompra_ = totalBruto_ - descontoDigitado().value_or(kvt::Currency());
    lbl_valor_compra->setText(Format(valorCompra_, kMoeda));
    // A discount above the sale is refused at Ok; the box never proposes a negative amount meanwhile.
    txt_valor_recebido->setText(Format(valorCompra_ < kvt::Currency() ? kvt::Currency() : valorCompra_, kMoeda));
    lbl_valor_troco->setText(Format(kvt::Currency(), QStringLiteral("0.00")));
    txt_valor_recebido->selectAll();
    // The pair of total labels is optional: the first pointer is tested for both, so a screen must
    // create both or neither.
    if (lblTotValorRecebido2) {
        lblTotValorRecebido2->setText(txt_valor_recebido->text());
        lblTotTroco2->setText(lbl_valor_troco->text());
    }
    // Card, note and TecBan forms take the purchase value as received.
    if (cbo_forma_pagamento->currentData().toInt() > 3 && !clientePendente_) focaDepois(cmd_ok2);
}

void TelaVendaConveniencia::txt_valor_recebido_KeyPress(int& k)
{
    if (k == '.') k = ',';
    if (k != 13) return;
    k = 0;
    cmd_ok2->setFocus();
}

void TelaVendaConveniencia::txt_valor_recebido_LostFocus()
{
    // A text that is not one amount is told and never read as some other amount.
    if (!kvt::shell::ConfereCaixaValor(txt_valor_recebido, kMoeda, QStringLiteral("Informe o valor recebido."))) return;
    // The check above has accepted the text, so the optional holds a value here.
    const kvt::Currency recebido = *kvt::shell::ValorDaCaixa(txt_valor_recebido);
    // Uses the purchase value set when the box was entered: 50,00 received on 37,50 gives 12,50 of
    // change.
    lbl_valor_troco->setText(Format(recebido - valorCompra_, kMoeda));
    if (lblTotValorRecebido2) {
        lblTotValorRecebido2->setText(txt_valor_recebido->text());
        lblTotTroco2->setText(lbl_valor_troco->text());
    }
}

// --- Customer ------------------------------------------------------------------------------------

void TelaVendaConveniencia::txtCliente_GotFocus()
{
    // The focus has arrived, so the received box may again pass on to Ok for card, note and TecBan
    // forms.
    clientePendente_ = false;
    txtCliente->selectAll();
}

void TelaVendaConveniencia::txtCliente_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        dtcboCliente->setFocus();
    } else if (k == 27) {
        k = 0;
        wiring_->unloadMe();
    } else {
        FiltraTeclaNumero(k);
    }
}

void TelaVendaConveniencia::txtCliente_LostFocus()
{
    const QString texto = txtCliente->text().trimmed();
    // An empty box leaves the name combo as it is, so the customer can still be chosen by name.
    if (texto.isEmpty()) return;
    const int codigo = texto.toInt();
    // A code of 0 or a text that is no number means no customer: the combo is emptied, and
    // clienteEscolhido moves on to Ok when the text is exactly "0".
    if (codigo <= 0) {
        dtcboCliente->setCurrentIndex(-1);
        clienteEscolhido();
        return;
    }
    codigoCliente_ = codigo;
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) {
        MsgBox(QStringLiteral("Cliente não cadastro."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        dtcboCliente->setCurrentIndex(-1);
        focaDepois(txtCliente);
        return;
    }
    if (c.Inativo) {
        MsgBox(QStringLiteral("O cliente ") + c.RazaoSocial.trimmed() + QStringLiteral(" está inativo."), kvt::ui::vbInformation,
               QStringLiteral("Cliente Inativo!"));
        focaDepois(txtCliente);
        return;
    }
    // findData gives -1 for a code the combo does not list; clienteEscolhido then finds no choice
    // and a note sale is refused at Ok.
    dtcboCliente->setCurrentIndex(dtcboCliente->findData(codigo));
    clienteEscolhido();
}

void TelaVendaConveniencia::dtcboCliente_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cmd_ok2->setFocus();
}

void TelaVendaConveniencia::dtcboCliente_LostFocus() { clienteEscolhido(); }

// The customer named by the name combo (no choice: none).
void TelaVendaConveniencia::clienteEscolhido()
{
    if (dtcboCliente->currentIndex() < 0) {
        // "0" is the way past the customer without naming one; any other text leaves the focus
        // where it is.
        if (txtCliente->text().trimmed() == u"0") focaDepois(cmd_ok2);
        return;
    }
    // The combo's choice replaces the code typed in txtCliente, and the box is rewritten below so
    // that both show the same customer.
    codigoCliente_ = dtcboCliente->currentData().toInt();
    cCliente c;
    if (!c.LocalizarCodigo(codigoCliente_)) {
        MsgBox(QStringLiteral("Cliente Inexistente!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    txtCliente->setText(QString::number(c.Codigo));
    focaDepois(cmd_ok2);
}

// --- Confirmation and cancellation -----------------------------------------------------------------

bool TelaVendaConveniencia::ValidaCamposFechamento()
{
    auto recusa = [](const QString& texto, const QString& titulo, QWidget* foco) {
        MsgBox(texto, kvt::ui::vbInformation, titulo);
        // A till with ocultaPagamento has the combo disabled and the amount boxes hidden, so a
        // refused field may be unable to take the focus.
        if (foco->isEnabled() && foco->isVisible()) kvt::shell::FocoNoCampoRecusado(foco);
        return false;
    };
    if (cbo_forma_pagamento->currentIndex() < 0)
        return recusa(QStringLiteral("Escolha uma forma de pagamento."), QStringLiteral("Dados incompleto!"), cbo_forma_pagamento);
    // A note sale needs a customer: the combo's "no customer" counts as none.
    if (cbo_forma_pagamento->currentIndex() == kNotaVinculada && dtcboCliente->currentIndex() < 0)
        return recusa(QStringLiteral("Escolha um cliente."), QStringLiteral("Dados não aceito!"), dtcboCliente);
    // No value means the text is unreadable, so this is tested before the comparisons below
    // dereference it.
    const auto desconto = descontoDigitado();
    if (!desconto)
        return recusa(QStringLiteral("Informe o valor do desconto."), QStringLiteral("Atenção!"), txt_valor_desconto);
    if (*desconto < kvt::Currency())
        return recusa(QStringLiteral("O desconto concedido não pode ser negativo."), QStringLiteral("Dados não aceito!"),
                      txt_valor_desconto);
    // A discount is spread over the lines, none below zero: it cannot pass the sale's total.
    if (*desconto > totalBruto_)
        return recusa(QStringLiteral("O desconto concedido não pode ser maior que o valor da compra."),
                      QStringLiteral("Dados não aceito!"), txt_valor_desconto);
    // After a true result, cmd_ok2_Click dereferences both amounts without testing them again.
    if (!kvt::shell::ValorDaCaixa(txt_valor_recebido))
        return recusa(QStringLiteral("Informe o valor recebido."), QStringLiteral("Atenção!"), txt_valor_recebido);
    return true;
}

void TelaVendaConveniencia::cmd_ok2_GotFocus() { defineStatus(QStringLiteral("Tecle enter para finalizar o cumpo fiscal.")); }

void TelaVendaConveniencia::cmd_cancelar2_GotFocus() { defineStatus(QStringLiteral("Tecle enter para informar mais produto.")); }

// Reverses the frame changes of MostraFechamentoVenda and is shared by Ok and cancel. It touches
// frames alone, so the fields keep their texts.
void TelaVendaConveniencia::escondeFechamento()
{
    frmDados->setEnabled(true);
    frmDados->setVisible(true);
    if (frmDadosProduto) {
        frmDadosProduto->setEnabled(true);
        frmDadosProduto->setVisible(true);
    }
    frmFechamentoCupom->lower();
    frmFechamentoCupom->setVisible(false);
    frmFechamentoCupom->setEnabled(false);
}

// Runs in a fixed order: check, audit, fill venda_, hide the step, write in one transaction, tell
// the messages, then show the finished sale.
void TelaVendaConveniencia::cmd_ok2_Click()
{
    if (!ValidaCamposFechamento()) return;
    const QString forma = cbo_forma_pagamento->currentText();
    // The received amount in the box's own form, as leaving the box shows it.
    const kvt::Currency recebido = *kvt::shell::ValorDaCaixa(txt_valor_recebido);
    const QString recebidoTexto = Format(recebido, kMoeda);
    const kvt::Currency desconto = *descontoDigitado();
    // Written ahead of the transaction, so the entry tells that the operator confirmed, not that
    // the payment reached the sale.
    GravaAuditoria(1, pol_->formulario, 23, QStringLiteral("Venda fechada em:") + forma + QStringLiteral(" Vlr.Recebido:") + recebidoTexto);
    if (pol_->logFechamento)
        CriaLogConveniencia(kvt::clock::time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - Forma Pg:") + forma +
                            QStringLiteral(" - Vlr Total:") + lbl_valor_compra->text() + QStringLiteral(" - ValorRecebido:") +
                            recebidoTexto + QStringLiteral(" - Desconto:") + Format(desconto, kMoeda));
    // The item data is stored, 1 to 7, not the list index: a note sale stores 5.
    venda_.FormaPagamento = cbo_forma_pagamento->currentData().toInt();
    venda_.ValorRecebido = recebido;
    venda_.Operador = operadorCodigo_;
    venda_.ValorDesconto = desconto;
    // Stays 0 unless a customer was named after the payment combo was last left.
    venda_.CodigoCliente = codigoCliente_;
    escondeFechamento();

    // The payment, the discount and the notes of a note sale are one transaction; the notes are
    // posted only when the payment reached the sale. Messages come after the commit.
    kvt::pos_services::Avisos avisos;
    // Starts as true because a sale without discount skips that step and must not report a
    // failure.
    bool pagamento = false, descontoGravado = true;
    {
        kvt::db::Transacao t(*gConexao);
        pagamento = kvt::db::EmPasso(*gConexao, [&] {
            return venda_.AlterarFormaPagamento(gEmpresa, numeroVenda_, dataVenda_, caixa_.ilha, caixa_.origem);
        });
        // Tried whether or not the payment step succeeded; the notes further down are what depend
        // on pagamento.
        if (desconto > kvt::Currency())
            descontoGravado = kvt::db::EmPasso(*gConexao, [&] {
                // The sale's discount is written first and then taken off the lines. If the first
                // fails the second is not tried, and either failure gives the one discount
                // message.
                return venda_.AlterarDesconto(gEmpresa, numeroVenda_, dataVenda_, caixa_.ilha, caixa_.origem, desconto) &&
                       kvt::pos_services::AbateDescontoVenda(contextoLoja(), venda_, &avisos);
            });
        // The notes are a transaction of their own (a savepoint here): a failure undoes them all.
        if (pagamento && venda_.FormaPagamento == 5) {
            // The notes and their entry carry the till's printer, as the forecourt tills' do.
            kvt::pos_services::ContextoVenda ctx = contextoLoja();
            // Set on a local copy, so the context used for the discount goes without it.
            ctx.codigoEcf = caixa_.numeroEcf;
            kvt::pos_services::GravaNotasAbastecimento(ctx, venda_, &avisos);
        }
        // A failed commit leaves nothing written, so the flags are turned back to match. With no
        // discount the second stays true and the payment message alone appears; the gathered
        // notices are dropped because the postings they tell of were undone.
        if (!t.Confirma()) {
            pagamento = false;
            descontoGravado = desconto <= kvt::Currency();
            avisos.clear();
        }
    }
    // The transaction's block has ended, so no message box waits for the operator while the
    // transaction is still open.
    if (!pagamento)
        MsgBox(QStringLiteral("Não foi possível alterar a forma de pagamento."), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    if (!descontoGravado)
        MsgBox(QStringLiteral("Não foi possível alterar o desconto."), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    kvt::pos_services::MostraAvisos(avisos);

    // With "F" the F10 key and the finish button no longer open this step, since both ask for "A".
    estado_ = QStringLiteral("F");
    MostraBotoes(true);
    MontaTextoVenda(numeroVenda_, dataVenda_);
    PreparaVenda();
}

void TelaVendaConveniencia::cmd_cancelar2_Click()
{
    GravaAuditoria(1, pol_->formulario, 23, cmd_cancelar2->toolTip());
    // Leaves estado_ and the sale's lines alone, so more products can be entered and the closing
    // opened again.
    escondeFechamento();
    if (pol_->limpaRotulosTotais && lblTotValorRecebido2) {
        lblTotValorRecebido2->clear();
        lblTotTroco2->clear();
    }
    PreparaVenda();
}

}  // namespace kvt::convenience
