/*
 * Settles returned cheques and reverses those settlements. Settling moves a row from the returned
 * cheques to the settled ones with the payment data added, and reversing moves it back, both
 * through the same generic move with a different conversion. The screen browses settled rows in
 * baixa_; a new entry first picks a returned cheque into devolvido_, shows it and takes the
 * payment typed beside it. Checks run before the save, and a failed save or reversal leaves its
 * text in falha_ for the message step. The consultation forms hand their choice back through the
 * global gString, so it is cleared around each such call.
 */
#include "cheques/movimento_cheque_devolvido_baixado.h"

#include "cheques/movimento_cheque_devolvido.h"
#include "cheques/navegacao_cheque.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::DataDoCampo;
using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {

// Gives at least one digit before the decimal mark and two after it, so a zero payment is written
// out rather than left blank.
const QString kValorBaixado = QStringLiteral("###,##0.00");

}  // namespace

namespace {

// The failure text of a move, or empty when it was done.
QString falhaDoMovimento(kvt::records::Movimentacao m, const QString& naoExcluiu)
{
    // An empty text stands for success, and both callers that move a row test for just that. The
    // failed deletion is worded by the caller, because the row being deleted differs by direction;
    // a failed inclusion leaves the switch and takes the text at the end.
    switch (m) {
    case kvt::records::Movimentacao::Feita: return {};
    case kvt::records::Movimentacao::Alterado: return kvt::records::TextoRegistroAlterado();
    case kvt::records::Movimentacao::NaoEncontrado: return QStringLiteral("Registro não encontrado!");
    case kvt::records::Movimentacao::NaoExcluiu: return naoExcluiu;
    case kvt::records::Movimentacao::NaoIncluiu: break;
    }
    return QStringLiteral("Não foi possível incluir este registro!");
}

}  // namespace

// Turns one returned cheque into a settled one. The outcome arrives as text in falha, which must
// point to a string because it is written on success too, when it becomes empty.
bool LiquidaChequeDevolvido(const cMovimentoChequeDevolvido& devolvido, const PagamentoDevolvido& p, QString* falha)
{
    *falha = falhaDoMovimento(kvt::records::MovimentaRegistro(devolvido, &devolvido,
                                                              [&p](const cMovimentoChequeDevolvido& d) {
                                                                  // The settled row is built from the row the move
                                                                  // hands over, not from the outer argument. The
                                                                  // cheque's own data comes first and the five payment
                                                                  // fields are then laid over it.
                                                                  cBaixaChequeDevolvido b = cBaixaChequeDevolvido::DoDevolvido(d);
                                                                  b.RecebidoPor = p.recebidoPor;
                                                                  b.DataPagamento = p.data;
                                                                  b.ValorPagoDinheiro = p.dinheiro;
                                                                  b.ValorPagoChequeAVista = p.chequeAVista;
                                                                  b.ValorPagoChequeAPrazo = p.chequeAPrazo;
                                                                  return b;
                                                              }),
                              QStringLiteral("Cheque Devolvido não excluido!"));
    return falha->isEmpty();
}

// The mirror of the settlement: the conversion keeps just the returned-cheque part of the settled
// row, so this function passes on none of the payment fields. As above, falha must not be null and
// is empty on success.
bool EstornaChequeDevolvido(const cBaixaChequeDevolvido& baixa, QString* falha)
{
    *falha = falhaDoMovimento(
        kvt::records::MovimentaRegistro(baixa, &baixa, [](const cBaixaChequeDevolvido& b) { return b.Devolvido(); }),
        QStringLiteral("Cheque Baixado Devolvido não excluido!"));
    return falha->isEmpty();
}

// The cheque's dates, numbers, value and names sit in labels because they come from the stored
// row; the payment is typed in line edits.
movimento_cheque_devolvido_baixado::movimento_cheque_devolvido_baixado(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_cheque_devolvido_baixado"), parent)
{
    setWindowTitle(QStringLiteral("Baixa de Cheque Devolvido"));
    // Deleting a row here means sending the cheque back to the returned ones, as ExcluiRegistro
    // does, so the inherited button is relabelled.
    cmd_excluir->setText(QStringLiteral("&Estornar"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    lblDataDigitacao = PainelCheque(frm_dados, "lblDataDigitacao");
    lbl_data_emissao = PainelCheque(frm_dados, "lbl_data_emissao");
    lbl_periodo = PainelCheque(frm_dados, "lbl_periodo");
    cbo_tipo_movimento = new QComboBox(frm_dados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    dtcbo_banco = new QComboBox(frm_dados);
    dtcbo_banco->setObjectName(QStringLiteral("dtcbo_banco"));
    lbl_numero_conta = PainelCheque(frm_dados, "lbl_numero_conta");
    lbl_cheque = PainelCheque(frm_dados, "lbl_cheque");
    lbl_data_vencimento = PainelCheque(frm_dados, "lbl_data_vencimento");
    lbl_valor = PainelCheque(frm_dados, "lbl_valor");
    lbl_emitente = PainelCheque(frm_dados, "lbl_emitente");
    lblCnpjCpf = PainelCheque(frm_dados, "lblCnpjCpf");
    lbl_data_devolucao = PainelCheque(frm_dados, "lbl_data_devolucao");
    lbl_motivo_devolucao = PainelCheque(frm_dados, "lbl_motivo_devolucao");
    dtcboSituacao = new QComboBox(frm_dados);
    dtcboSituacao->setObjectName(QStringLiteral("dtcboSituacao"));
    txt_recebido_por = kvt::shell::Campo(frm_dados, "txt_recebido_por");
    msk_data_pagamento = kvt::shell::CampoData(frm_dados, "msk_data_pagamento");
    txtValorPagoDinheiro = kvt::shell::Campo(frm_dados, "txtValorPagoDinheiro");
    txtValorPagoChequeVista = kvt::shell::Campo(frm_dados, "txtValorPagoChequeVista");
    txtValorPagoChequePrazo = kvt::shell::Campo(frm_dados, "txtValorPagoChequePrazo");
    for (QLineEdit* v : {txtValorPagoDinheiro, txtValorPagoChequeVista, txtValorPagoChequePrazo}) {
        v->setAlignment(Qt::AlignRight);
        kvt::shell::LarguraDoValor(v);
    }

    auto* grade = new QGridLayout(frm_dados);
    // The order of this table is the order on the grid: the first ten entries fill the left half
    // and the rest the right half. Moving an entry past the tenth place changes its side.
    const std::pair<const char*, QWidget*> campos[] = {
        {"Data de Digitação", lblDataDigitacao},   {"Data de emissão", lbl_data_emissao},
        {"Período", lbl_periodo},                  {"&Tipo de Movimento", cbo_tipo_movimento},
        {"&Banco", dtcbo_banco},                   {"Número da Conta", lbl_numero_conta},
        {"Número do Cheque", lbl_cheque},          {"Data do Vencimento", lbl_data_vencimento},
        {"Valor do Cheque", lbl_valor},            {"Nome do Emitente", lbl_emitente},
        {"CNP&J / CPF", lblCnpjCpf},               {"Data da Devolução", lbl_data_devolucao},
        {"Motivo Devolução", lbl_motivo_devolucao}, {"Situação", dtcboSituacao},
        {"Recebido por", txt_recebido_por},        {"Data do Pagamento", msk_data_pagamento},
        {"Valor pago dinheiro", txtValorPagoDinheiro}, {"Valor pago ch.vista", txtValorPagoChequeVista},
        {"Valor pago ch.Prazo", txtValorPagoChequePrazo}};
    int linha = 0;
    for (const auto& [rotulo, campo] : campos) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        // The buddy makes the letter after & in a label a shortcut to the field beside it.
        r->setBuddy(campo);
        // Ten rows to each pair of columns. Entry 12, the return reason, gets row 12 % 10 = 2, its
        // label in column 12 / 10 * 2 = 2 and its field in column 3.
        grade->addWidget(r, linha % 10, (linha / 10) * 2);
        grade->addWidget(campo, linha % 10, (linha / 10) * 2 + 1);
        ++linha;
    }
    // The two field columns share the width, so the issuer's whole name shows on the left.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    areaCampos()->addWidget(frm_dados);
    // The cash types are fixed and loaded once here, while the bank and situation lists come from
    // registers and are reloaded on a full activation.
    CarregaTiposMovimento(cbo_tipo_movimento);
    setGravaAuditoria(false);

    // Key handlers receive the key by reference, so they can replace it or cancel it. The three
    // amounts share the same trio of events: select on entry, filter while typing, reformat on
    // leaving.
    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .gotFocus(txtValorPagoDinheiro, [this] { txtValorPagoDinheiro_GotFocus(); })
        .keyPress(txtValorPagoDinheiro, [this](int& k) { txtValorPagoDinheiro_KeyPress(k); })
        .lostFocus(txtValorPagoDinheiro, [this] { txtValorPagoDinheiro_LostFocus(); })
        .gotFocus(txtValorPagoChequeVista, [this] { txtValorPagoChequeVista_GotFocus(); })
        .keyPress(txtValorPagoChequeVista, [this](int& k) { txtValorPagoChequeVista_KeyPress(k); })
        .lostFocus(txtValorPagoChequeVista, [this] { txtValorPagoChequeVista_LostFocus(); })
        .gotFocus(txtValorPagoChequePrazo, [this] { txtValorPagoChequePrazo_GotFocus(); })
        .keyPress(txtValorPagoChequePrazo, [this](int& k) { txtValorPagoChequePrazo_KeyPress(k); })
        .lostFocus(txtValorPagoChequePrazo, [this] { txtValorPagoChequePrazo_LostFocus(); });
    // These fields need no filter on what is typed; their handler just deals with Enter.
    for (QWidget* c : std::initializer_list<QWidget*>{txt_recebido_por, msk_data_pagamento, dtcboSituacao})
        eventos().keyPress(c, [this](int& k) { campo_KeyPress(k); });
}

// Coming back to the window must not reload it, or a payment half typed would be lost. The flag
// set on deactivation lets one activation pass without work. A change of company in between
// cancels that: if the screen was filled for company 1 and gEmpresa is now 2, the full activation
// runs.
void movimento_cheque_devolvido_baixado::Form_Activate()
{
    if (gEmpresa != empresaAtivada_) retornando_ = false;
    if (retornando_) {
        retornando_ = false;
        return;
    }
    AtivacaoCompleta();
}

void movimento_cheque_devolvido_baixado::Form_Deactivate() { retornando_ = true; }

void movimento_cheque_devolvido_baixado::AtivacaoCompleta()
{
    // The lists are filled before a row is shown, because MostraDevolvido selects the bank and the
    // situation by looking up their codes in them.
    CarregaListaCodigoNome(dtcbo_banco, QStringLiteral("Bancos"));
    CarregaListaCodigoNome(dtcboSituacao, QStringLiteral("Situacao_Cheque_Devolvido"));
    empresaAtivada_ = gEmpresa;
    // An entry still open at this point is dropped: the panel is locked and the screen returns to
    // browsing before another row is loaded.
    if (estado() != Estado::Navegando) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    // Starts on the company's last settled cheque. With none, the fields are emptied so that
    // nothing of a former company stays on view.
    if (baixa_.LocalizarUltimo(gEmpresa)) {
        registroCarregado(true);
    } else {
        LimpaCampos();
        registroCarregado(false);
    }
    // A disabled button cannot take the focus, so it is tested first.
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

void movimento_cheque_devolvido_baixado::LimpaCampos()
{
    for (QLabel* l : {lblDataDigitacao, lbl_data_emissao, lbl_periodo, lbl_numero_conta, lbl_cheque, lbl_data_vencimento,
                      lbl_valor, lbl_emitente, lblCnpjCpf, lbl_data_devolucao, lbl_motivo_devolucao})
        l->clear();
    for (QComboBox* c : {cbo_tipo_movimento, dtcbo_banco, dtcboSituacao}) c->setCurrentIndex(-1);
    txt_recebido_por->clear();
    // The date field is emptied with its blank mask rather than with an empty text.
    msk_data_pagamento->setText(QStringLiteral("__/__/____"));
    for (QLineEdit* v : {txtValorPagoDinheiro, txtValorPagoChequeVista, txtValorPagoChequePrazo}) v->clear();
    // With the panel empty there is no picked cheque either; VerificaCampos relies on this to
    // refuse a new entry that has none.
    temDevolvido_ = false;
}

// Fills the cheque half of the panel and touches no payment field. That lets it serve a settled
// row, a newly picked cheque, and a cheque reread after a failed save without losing the payment
// typed.
void movimento_cheque_devolvido_baixado::MostraDevolvido(const cMovimentoChequeDevolvido& d)
{
    lblDataDigitacao->setText(DataCheque(d.DataDigitacao));
    lbl_data_emissao->setText(DataCheque(d.DataEmissao));
    lbl_periodo->setText(d.Periodo);
    // The type is stored as text but the list is searched by number, so " 2 " is looked up as 2.
    // Text that is no number becomes 0, and a code absent from the list gives index -1, which
    // shows no choice.
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(d.TipoMovimento.trimmed().toInt()));
    dtcbo_banco->setCurrentIndex(dtcbo_banco->findData(d.CodigoBanco));
    lbl_numero_conta->setText(d.NumeroConta);
    lbl_cheque->setText(d.NumeroCheque);
    lbl_data_vencimento->setText(DataCheque(d.DataVencimento));
    lbl_valor->setText(Format(d.Valor, kValorBaixado));
    lbl_emitente->setText(d.Emitente);
    lblCnpjCpf->setText(d.CPFCNPJ);
    lbl_data_devolucao->setText(DataCheque(d.DataDevolucao));
    lbl_motivo_devolucao->setText(d.MotivoDevolucao);
    dtcboSituacao->setCurrentIndex(dtcboSituacao->findData(d.Situacao));
}

// Shows baixa_ in two steps, its cheque part through the shared routine and then the payment. It
// ends by locking the frame, so a caller that wants typing to go on must enable it again
// afterwards.
void movimento_cheque_devolvido_baixado::MostraRegistro()
{
    MostraDevolvido(baixa_.Devolvido());
    txt_recebido_por->setText(baixa_.RecebidoPor);
    msk_data_pagamento->setText(DataCheque(baixa_.DataPagamento));
    txtValorPagoDinheiro->setText(Format(baixa_.ValorPagoDinheiro, kValorBaixado));
    txtValorPagoChequeVista->setText(Format(baixa_.ValorPagoChequeAVista, kValorBaixado));
    txtValorPagoChequePrazo->setText(Format(baixa_.ValorPagoChequeAPrazo, kValorBaixado));
    frm_dados->setEnabled(false);
}

// Three cases: locking ends at once, changing a row goes straight to the cash amount, and a new
// entry must first have a returned cheque picked in the consultation form.
void movimento_cheque_devolvido_baixado::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    if (!habilita) return;
    if (!novo) {
        txtValorPagoDinheiro->setFocus();
        return;
    }
    // Cleared beforehand so that an earlier choice cannot pass for this one. If it is still empty
    // afterwards, nothing was picked or the form is not registered, and the new entry is
    // cancelled.
    gString.clear();
    if (kvt::shell::telaRegistrada(QStringLiteral("consulta_cheque_devolvido")))
        kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_devolvido"), true);
    if (gString.isEmpty()) {
        cmd_cancelar_Click();
        return;
    }
    // The choice comes in three parts, issue date, account and cheque number, which with the
    // company form the key. They are taken out before gString is cleared.
    const QDate emissao = LeData(RetiraGString(1));
    const QString conta = RetiraGString(2);
    const QString numero = RetiraGString(3);
    gString.clear();
    if (!devolvido_.LocalizarCodigo(gEmpresa, emissao, conta, numero)) {
        ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        return;
    }
    // Set after the row has been found, so a choice that finds no row does not count as a picked
    // cheque.
    temDevolvido_ = true;
    MostraDevolvido(devolvido_);
    txt_recebido_por->setFocus();
}

bool movimento_cheque_devolvido_baixado::LocalizaRegistro(Movimento movimento)
{
    // Tells MoveCheque whether this is the opening move; carregada_ is set at once and not reset
    // here, so later moves count as ordinary ones.
    const bool abertura = !carregada_;
    carregada_ = true;
    return MoveCheque(baixa_, movimento, abertura, cmd_anterior, cmd_proximo, {});
}

bool movimento_cheque_devolvido_baixado::PesquisaRegistro()
{
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_devolvido_baixado"), true);
    // Leaving the consultation without a choice keeps the current row and its display as they
    // were.
    if (gString.isEmpty()) return false;
    const QDate emissao = LeData(RetiraGString(1));
    const QString conta = RetiraGString(2);
    const QString numero = RetiraGString(3);
    gString.clear();
    if (baixa_.LocalizarCodigo(gEmpresa, emissao, conta, numero)) return true;
    // The fields are emptied before the message, so the previous cheque does not stay on view
    // after a search that found nothing.
    LimpaCampos();
    ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    return false;
}

// Enter walks from the receiver to the payment date and through the three amounts, then to Ok. A
// field outside that chain, such as the situation, also leads to Ok. The key is zeroed so that it
// is not handled again as typed input.
void movimento_cheque_devolvido_baixado::campo_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    QWidget* f = focusWidget();
    QWidget* proximo = f == txt_recebido_por ? msk_data_pagamento
                       : f == msk_data_pagamento ? txtValorPagoDinheiro
                       : f == txtValorPagoDinheiro ? txtValorPagoChequeVista
                       : f == txtValorPagoChequeVista ? txtValorPagoChequePrazo
                                                      : static_cast<QWidget*>(cmd_ok);
    proximo->setFocus();
}

void movimento_cheque_devolvido_baixado::TeclaValor(QLineEdit* campo, int& keyAscii)
{
    (void)campo;
    if (keyAscii == 13) {
        campo_KeyPress(keyAscii);
        return;
    }
    // A point is turned into the decimal comma before the filter sees it, so the point of the
    // numeric keypad can be used for cents. Enter has already left the method by then.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

// A positive amount in the amount format, anything else zero in it.
void movimento_cheque_devolvido_baixado::SaiValor(QLineEdit* campo)
{
    // Once an amount has been left it is not negative, so one field cannot lower the total made by
    // the others.
    const kvt::Currency v = kvt::shell::ValorDaCaixa(campo).value_or(kvt::Currency{});
    campo->setText(Format(v > kvt::Currency{} ? v : kvt::Currency{}, kValorBaixado));
}

void movimento_cheque_devolvido_baixado::txtValorPagoDinheiro_GotFocus() { txtValorPagoDinheiro->selectAll(); }
void movimento_cheque_devolvido_baixado::txtValorPagoChequeVista_GotFocus() { txtValorPagoChequeVista->selectAll(); }
void movimento_cheque_devolvido_baixado::txtValorPagoChequePrazo_GotFocus() { txtValorPagoChequePrazo->selectAll(); }
void movimento_cheque_devolvido_baixado::txtValorPagoDinheiro_KeyPress(int& k) { TeclaValor(txtValorPagoDinheiro, k); }
void movimento_cheque_devolvido_baixado::txtValorPagoChequeVista_KeyPress(int& k) { TeclaValor(txtValorPagoChequeVista, k); }
void movimento_cheque_devolvido_baixado::txtValorPagoChequePrazo_KeyPress(int& k) { TeclaValor(txtValorPagoChequePrazo, k); }
void movimento_cheque_devolvido_baixado::txtValorPagoDinheiro_LostFocus() { SaiValor(txtValorPagoDinheiro); }
void movimento_cheque_devolvido_baixado::txtValorPagoChequeVista_LostFocus() { SaiValor(txtValorPagoChequeVista); }
void movimento_cheque_devolvido_baixado::txtValorPagoChequePrazo_LostFocus() { SaiValor(txtValorPagoChequePrazo); }

// Reads the amounts from the fields as they stand. A blank or unreadable one counts as zero: 100
// in cash, 50 in a cheque and a blank give 150.
kvt::Currency movimento_cheque_devolvido_baixado::totalPago() const
{
    kvt::Currency total;
    for (QLineEdit* v : {txtValorPagoDinheiro, txtValorPagoChequeVista, txtValorPagoChequePrazo})
        total = total + kvt::shell::ValorDaCaixa(v).value_or(kvt::Currency{});
    return total;
}

// Stops at the first failure, reports it and names the field to return to. The checks run from
// receiver to date to amounts.
bool movimento_cheque_devolvido_baixado::ValidaCampos()
{
    auto falha = [](const QString& texto, QWidget* foco) { return kvt::shell::RecusaCampo(texto, foco); };
    if (txt_recebido_por->text().trimmed().isEmpty())
        return falha(QStringLiteral("Informe o nome do funcionário."), txt_recebido_por);
    const QDate data = DataDoCampo(msk_data_pagamento);
    if (!data.isValid()) return falha(QStringLiteral("Informe a data do pagamento."), msk_data_pagamento);
    // Payment on the day of the return is accepted; the day before is refused.
    if (data < LeData(lbl_data_devolucao->text()))
        return falha(QStringLiteral("A data do pagamento deve ser maior ou igual que ") + lbl_data_devolucao->text() +
                         QStringLiteral("."),
                     msk_data_pagamento);
    const kvt::Currency total = totalPago();
    // Tested apart from the cheque's value, so a payment of zero is refused even for a cheque
    // whose value is zero.
    if (total <= kvt::Currency{}) return falha(QStringLiteral("Informe o valor pago."), txtValorPagoDinheiro);
    // During a new entry the value comes from the picked cheque, otherwise from the settled row on
    // view. It is rounded to the two decimals the panel shows: a stored 100.004 becomes 100.00,
    // and a payment of 100.00 is enough. Paying more than the value is allowed.
    const kvt::Currency valor =
        (estado() == Estado::Incluindo ? devolvido_.Valor : baixa_.Valor).round(2, kvt::Rounding::HalfAwayFromZero);
    if (total < valor)
        return falha(QStringLiteral("O valor do pagamento deve ser maior ou igual que ") + lbl_valor->text() + QStringLiteral("."),
                     txtValorPagoDinheiro);
    return true;
}

Verificacao movimento_cheque_devolvido_baixado::VerificaCampos()
{
    // Comes before ValidaCampos, which reads the value of the picked cheque during a new entry.
    if (estado() == Estado::Incluindo && !temDevolvido_)
        return {QStringLiteral("Registro não encontrado!"), QStringLiteral("Erro de Integridade!"), cmd_cancelar};
    // ValidaCampos has already shown its message, so the refusal carries nothing more.
    return ValidaCampos() ? Verificacao::ok() : Verificacao::recusa(nullptr);
}

// A new entry moves the returned cheque to the settled ones; a change rewrites the payment of an
// existing settled row. Both end by rereading the saved row into baixa_.
bool movimento_cheque_devolvido_baixado::GravaRegistro(bool novo)
{
    const PagamentoDevolvido p{txt_recebido_por->text(), DataDoCampo(msk_data_pagamento),
                               kvt::shell::ValorDaCaixa(txtValorPagoDinheiro).value_or(kvt::Currency{}),
                               kvt::shell::ValorDaCaixa(txtValorPagoChequeVista).value_or(kvt::Currency{}),
                               kvt::shell::ValorDaCaixa(txtValorPagoChequePrazo).value_or(kvt::Currency{})};
    cBaixaChequeDevolvido chave = baixa_;
    if (novo) {
        if (!LiquidaChequeDevolvido(devolvido_, p, &falha_)) {
            // The returned cheque as stored now goes back on the panel; the payment typed stays.
            if (falha_ == kvt::records::TextoRegistroAlterado() &&
                devolvido_.LocalizarCodigo(gEmpresa, devolvido_.DataEmissao, devolvido_.NumeroConta, devolvido_.NumeroCheque))
                MostraDevolvido(devolvido_);
            return false;
        }
        // The new settled row has the cheque's own key, while baixa_ still holds the row browsed
        // before, so the key for the final reread is replaced.
        chave = cBaixaChequeDevolvido::DoDevolvido(devolvido_);
    } else {
        cBaixaChequeDevolvido b = baixa_;
        // The stored row is reread before it is changed, with baixa_ given as the row last read.
        // Any outcome but success stops the save before anything is written.
        const kvt::records::Movimentacao lida = kvt::records::RelerParaAtualizar(b, &baixa_);
        if (lida != kvt::records::Movimentacao::Feita) {
            falha_ = falhaDoMovimento(lida, {});
            // Unlike the new entry, this replaces the typed payment with the stored one. Showing
            // the row also locks the frame, hence the enabling right after it.
            recarregaBaixa();
            frm_dados->setEnabled(true);
            return false;
        }
        // Just the payment fields are replaced; the cheque's data stays as reread, so the key used
        // for the update is the row's own.
        b.RecebidoPor = p.recebidoPor;
        b.DataPagamento = p.data;
        b.ValorPagoDinheiro = p.dinheiro;
        b.ValorPagoChequeAVista = p.chequeAVista;
        b.ValorPagoChequeAPrazo = p.chequeAPrazo;
        // Set before the attempt, so that a refused update already has its message.
        falha_ = QStringLiteral("Não foi possível alterar este registro!");
        if (!b.Alterar(gEmpresa, b.DataEmissao, b.NumeroConta, b.NumeroCheque)) return false;
    }
    // Leaves the screen standing on the saved row; if it cannot be found again, the save is
    // reported as failed.
    return baixa_.LocalizarCodigo(gEmpresa, chave.DataEmissao, chave.NumeroConta, chave.NumeroCheque);
}

// Returns false when there is no text of its own to show. The title depends on how the text
// begins: "Não foi possível..." gets the verification title and "Registro não encontrado!" the
// integrity one, so rewording a failure can change its title. The text is cleared so that it is
// shown once.
bool movimento_cheque_devolvido_baixado::MostraFalhaGravacao()
{
    if (falha_.isEmpty()) return false;
    ui::MsgBox(falha_, ui::vbInformation,
               falha_.startsWith(QStringLiteral("Não foi")) ? QStringLiteral("Erro de Verificação!")
                                                            : QStringLiteral("Erro de Integridade!"));
    falha_.clear();
    return true;
}

bool movimento_cheque_devolvido_baixado::ConfirmaExclusao()
{
    // An empty or non-numeric cheque number converts to 0, so with no cheque on view the question
    // is not asked.
    if (lbl_cheque->text().toLongLong() <= 0) return false;
    // The second button, No, is the default, so a stray Enter does not reverse a payment.
    return ui::MsgBox(QStringLiteral("Deseja Realmente Extornar Este Registro?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                      QStringLiteral("Extorno de Registro!")) == ui::vbYes;
}

bool movimento_cheque_devolvido_baixado::ExcluiRegistro()
{
    if (EstornaChequeDevolvido(baixa_, &falha_)) return true;
    // A row changed meanwhile is reloaded, so the user sees what is stored and a new attempt
    // starts from it. Other failures leave the display alone.
    if (falha_ == kvt::records::TextoRegistroAlterado()) recarregaBaixa();
    return false;
}

// Uses the key held in baixa_ itself. If the row is gone the display is not refreshed; if found,
// MostraRegistro also locks the frame.
void movimento_cheque_devolvido_baixado::recarregaBaixa()
{
    if (baixa_.LocalizarCodigo(gEmpresa, baixa_.DataEmissao, baixa_.NumeroConta, baixa_.NumeroCheque)) MostraRegistro();
}

}  // namespace kvt::cheques
