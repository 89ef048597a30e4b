/*
 * Runs the entry form for returned cheques, typed by hand or started from a settled cheque. A
 * loaded row goes into cheque_, and MostraRegistro spreads it over the boxes, the key members and
 * the members for values that have no box. Saving checks the fields and the release period, then
 * reads the row again under lock for a change, or holds the table's writes for a new cheque so
 * that its typing order can be numbered. alterado_ carries a conflict found there to the messages
 * given later. The two database lists must be filled before a record is shown, since their
 * selection is found by code.
 */
#include "cheques/movimento_cheque_devolvido.h"

#include "cheques/navegacao_cheque.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaCheque.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_liberacao.h"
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

const QString kValorDevolvido = QStringLiteral("###,##0.00");

// The digits of a typed number with the leading zeros dropped, as the table keeps account and
// cheque numbers.
QString semZerosDevolvido(const QString& texto)
{
    // "0001234" becomes "1234". The size test in the loop keeps the last digit, so "000" ends as
    // "0" and not as an empty text; an empty input stays empty.
    QString s = SomenteNumeros(texto);
    while (s.size() > 1 && s.startsWith(u'0')) s.remove(0, 1);
    return s;
}

}  // namespace

// Fills a list with names as text and codes as item data, the form in which CodigoDaLista and
// findData use them. The table name goes into the SQL as it stands, so it has to be a fixed name
// from the code, as in AtivacaoCompleta.
void CarregaListaCodigoNome(QComboBox* lista, const QString& tabela)
{
    lista->clear();
    const kvt::db::Recordset rs =
        gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM ") + tabela + QStringLiteral(" ORDER BY Nome"));
    for (int r = 0; r < rs.count(); ++r) lista->addItem(rs.at(r, 1).toString().trimmed(), rs.at(r, 0).toInt());
    // Qt selects the first item added to an empty combo box; this undoes it, so the user has to
    // make a choice.
    lista->setCurrentIndex(-1);
}

// Returns 0 when nothing is selected, which the "<= 0" tests in ValidaCampos refuse.
int CodigoDaLista(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

// Adds without clearing, so a second call on the same list would double the entries. The item data
// is the number that GravaRegistro stores as text.
void CarregaTiposMovimento(QComboBox* lista)
{
    lista->addItem(QStringLiteral("1 - Caixa de Combustíveis"), 1);
    lista->addItem(QStringLiteral("2 - Caixa de Óleos/Diversos"), 2);
    lista->addItem(QStringLiteral("3 - Cheque Inclusão"), 3);
    lista->setCurrentIndex(-1);
}

movimento_cheque_devolvido::movimento_cheque_devolvido(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_cheque_devolvido"), parent)
{
    setWindowTitle(QStringLiteral("Movimentação de Cheques Devolvidos"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    msk_data_digitacao = kvt::shell::CampoData(frm_dados, "msk_data_digitacao");
    msk_data_emissao = kvt::shell::CampoData(frm_dados, "msk_data_emissao");
    cbo_periodo = new QComboBox(frm_dados);
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    cbo_tipo_movimento = new QComboBox(frm_dados);
    cbo_tipo_movimento->setObjectName(QStringLiteral("cbo_tipo_movimento"));
    msk_valor = kvt::shell::Campo(frm_dados, "msk_valor");
    msk_valor->setAlignment(Qt::AlignRight);
    kvt::shell::LarguraDoValor(msk_valor);
    msk_data_vencimento = kvt::shell::CampoData(frm_dados, "msk_data_vencimento");
    dtcbo_banco = new QComboBox(frm_dados);
    dtcbo_banco->setObjectName(QStringLiteral("dtcbo_banco"));
    txt_conta = kvt::shell::Campo(frm_dados, "txt_conta");
    txt_cheque = kvt::shell::Campo(frm_dados, "txt_cheque");
    txt_emitente = kvt::shell::Campo(frm_dados, "txt_emitente");
    txtCnpjCpf = kvt::shell::Campo(frm_dados, "txtCnpjCpf");
    msk_data_devolucao = kvt::shell::CampoData(frm_dados, "msk_data_devolucao");
    txt_motivo_devolucao = kvt::shell::Campo(frm_dados, "txt_motivo_devolucao");
    dtcboSituacao = new QComboBox(frm_dados);
    dtcboSituacao->setObjectName(QStringLiteral("dtcboSituacao"));
    lbl_total = new QLabel(frm_dados);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setFrameShape(QFrame::Panel);
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_total->setMinimumWidth(120);

    auto* grade = new QGridLayout(frm_dados);
    const std::pair<const char*, QWidget*> campos[] = {
        {"&Data de Digitação", msk_data_digitacao}, {"&Data de Emissão", msk_data_emissao},
        {"&Período", cbo_periodo},                   {"&Tipo de Movimento", cbo_tipo_movimento},
        {"&Valor do Cheque", msk_valor},             {"D&ata do Vencimento", msk_data_vencimento},
        {"&Banco", dtcbo_banco},                     {"&Número da Conta", txt_conta},
        {"Nú&mero do Cheque", txt_cheque},           {"No&me do Emitente", txt_emitente},
        {"CNP&J / CPF", txtCnpjCpf},                 {"&Data da Devolução", msk_data_devolucao},
        {"&Motivo Devolução", txt_motivo_devolucao}, {"Situação", dtcboSituacao},
        {"Total", lbl_total}};
    int linha = 0;
    for (const auto& [rotulo, campo] : campos) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        r->setBuddy(campo);
        grade->addWidget(r, linha, 0);
        // The row advances only here, after the label was placed, so label and field share a row.
        grade->addWidget(campo, linha++, 1);
    }
    areaCampos()->addWidget(frm_dados);

    // The periods go in as 1 to 4 without gaps, because MostraRegistro and CopiaDoBaixado select
    // them by position, period minus one.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    CarregaTiposMovimento(cbo_tipo_movimento);
    cbo_periodo->setCurrentIndex(-1);
    setGravaAuditoria(false);

    // The amount, account and cheque boxes have key handlers of their own because they filter what
    // is typed; the other fields share the one connected below, which only treats Enter.
    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .gotFocus(msk_data_digitacao, [this] { msk_data_digitacao_GotFocus(); })
        .gotFocus(msk_data_emissao, [this] { msk_data_emissao_GotFocus(); })
        .gotFocus(msk_data_vencimento, [this] { msk_data_vencimento_GotFocus(); })
        .gotFocus(msk_data_devolucao, [this] { msk_data_devolucao_GotFocus(); })
        .keyPress(msk_valor, [this](int& k) { msk_valor_KeyPress(k); })
        .lostFocus(msk_valor, [this] { msk_valor_LostFocus(); })
        .keyPress(txt_conta, [this](int& k) { txt_conta_KeyPress(k); })
        .lostFocus(txt_conta, [this] { txt_conta_LostFocus(); })
        .keyPress(txt_cheque, [this](int& k) { txt_cheque_KeyPress(k); })
        .lostFocus(txt_cheque, [this] { txt_cheque_LostFocus(); })
        .gotFocus(txt_emitente, [this] { txt_emitente_GotFocus(); })
        .gotFocus(txt_motivo_devolucao, [this] { txt_motivo_devolucao_GotFocus(); });
    for (QWidget* c : std::initializer_list<QWidget*>{msk_data_digitacao, msk_data_emissao, cbo_periodo, cbo_tipo_movimento,
                                                      msk_data_vencimento, dtcbo_banco, txt_emitente, txtCnpjCpf,
                                                      msk_data_devolucao, txt_motivo_devolucao, dtcboSituacao})
        eventos().keyPress(c, [this](int& k) { campo_KeyPress(k); });
}

// --- Activation ------------------------------------------------------------------------------------

void movimento_cheque_devolvido::Form_Activate()
{
    // A cheque left on the screen from another company must be replaced, even when the form is
    // merely being returned to.
    if (gEmpresa != empresaAtivada_) retornando_ = false;
    if (retornando_) {
        retornando_ = false;
        return;
    }
    AtivacaoCompleta();
}

// Makes the next activation under the same company keep the screen, so an entry in progress
// survives a visit to another window.
void movimento_cheque_devolvido::Form_Deactivate() { retornando_ = true; }

void movimento_cheque_devolvido::AtivacaoCompleta()
{
    // Both lists are refilled before the cheque is loaded. Refilling clears the selection, so
    // doing it afterwards would blank the bank and the situation of the cheque on show.
    CarregaListaCodigoNome(dtcbo_banco, QStringLiteral("Bancos"));
    CarregaListaCodigoNome(dtcboSituacao, QStringLiteral("Situacao_Cheque_Devolvido"));
    empresaAtivada_ = gEmpresa;
    // Dropped before LimpaCampos can run, so a full activation also empties the dates, period and
    // type.
    mantemCabecalho_ = false;
    // Closes an entry left open, so the cheque loaded next is shown in a locked form.
    if (estado() != Estado::Navegando) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    if (cheque_.LocalizarUltimo(gEmpresa)) {
        registroCarregado(true);
    } else {
        LimpaCampos();
        registroCarregado(false);
    }
    if (cmd_novo->isEnabled()) cmd_novo->setFocus();
}

bool movimento_cheque_devolvido::DigitacaoPermitida() const { return !kvt::shell::EmpresaForaDaLiberacao(); }

// --- Showing and clearing ------------------------------------------------------------------------

void movimento_cheque_devolvido::LimpaCampos()
{
    for (QLineEdit* c : {msk_valor, msk_data_vencimento, txt_conta, txt_cheque, txt_emitente, txtCnpjCpf, msk_data_devolucao,
                         txt_motivo_devolucao})
        c->clear();
    dtcbo_banco->setCurrentIndex(-1);
    dtcboSituacao->setCurrentIndex(-1);
    // While a run of new cheques is being typed, both dates, the period and the type stay for the
    // next one. VerificaCampos sets the flag and AtivacaoCompleta clears it.
    if (!mantemCabecalho_) {
        msk_data_digitacao->clear();
        msk_data_emissao->clear();
        cbo_periodo->setCurrentIndex(-1);
        cbo_tipo_movimento->setCurrentIndex(-1);
    }
    lbl_total->clear();
}

// Besides filling the boxes, this fixes the key under which a later change or deletion finds the
// row, whatever is typed over it in the meantime.
void movimento_cheque_devolvido::MostraRegistro()
{
    temChave_ = true;
    chaveEmissao_ = cheque_.DataEmissao;
    chaveConta_ = cheque_.NumeroConta;
    chaveCheque_ = cheque_.NumeroCheque;
    // The typing order and the three bar code parts have no box. They are kept here so that
    // GravaRegistro writes them back unchanged when the cheque is altered.
    ordem_ = cheque_.OrdemDigitacao;
    barra1_ = cheque_.CodigoBarra1;
    barra2_ = cheque_.CodigoBarra2;
    barra3_ = cheque_.CodigoBarra3;
    msk_data_digitacao->setText(DataCheque(cheque_.DataDigitacao));
    msk_data_emissao->setText(DataCheque(cheque_.DataEmissao));
    // Period "3" selects index 2. A blank period reads as 0 and gives -1, which is no selection.
    cbo_periodo->setCurrentIndex(cheque_.Periodo.trimmed().toInt() - 1);
    // findData gives -1 for an unknown type, so the list stays empty and ValidaCampos asks for a
    // choice before saving.
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(cheque_.TipoMovimento.trimmed().toInt()));
    msk_valor->setText(Format(cheque_.Valor, kValorDevolvido));
    msk_data_vencimento->setText(DataCheque(cheque_.DataVencimento));
    dtcbo_banco->setCurrentIndex(dtcbo_banco->findData(cheque_.CodigoBanco));
    txt_conta->setText(cheque_.NumeroConta);
    txt_cheque->setText(cheque_.NumeroCheque);
    txt_emitente->setText(cheque_.Emitente);
    txtCnpjCpf->setText(cheque_.CPFCNPJ);
    msk_data_devolucao->setText(DataCheque(cheque_.DataDevolucao));
    txt_motivo_devolucao->setText(cheque_.MotivoDevolucao);
    dtcboSituacao->setCurrentIndex(dtcboSituacao->findData(cheque_.Situacao));
    // The total covers the shift of the cheque on show: same company, issue date, period and
    // movement type. A separate object does the sum, so cheque_ is not involved.
    lbl_total->setText(Format(cMovimentoChequeDevolvido().TotalizaValor(gEmpresa, cheque_.DataEmissao, cheque_.Periodo,
                                                                        cheque_.TipoMovimento),
                              kValorDevolvido));
    // Showing always locks the fields; HabilitaCampos opens them again for typing.
    frm_dados->setEnabled(false);
}

void movimento_cheque_devolvido::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    if (!habilita) return;
    // A change goes straight to the amount and keeps the bar code and order loaded with the
    // cheque; the resets below are for new cheques only.
    if (!novo) {
        msk_valor->setFocus();
        return;
    }
    // Replaces the bar code parts of the cheque shown before, which would otherwise be saved with
    // the new one. The texts are 8, 10 and 12 characters long.
    barra1_ = QStringLiteral("00000000");
    barra2_ = QStringLiteral("0000000000");
    barra3_ = QStringLiteral("000000000000");
    ordem_ = 0;
    CopiaDoBaixado();
}

// New offers the settled cheques first; without a choice the return is typed from nothing.
void movimento_cheque_devolvido::CopiaDoBaixado()
{
    // An earlier lookup may have left text here, which would pass for a chosen cheque.
    gString.clear();
    // Where the lookup screen is not registered, gString stays empty and the entry goes on as if
    // nothing had been chosen.
    if (kvt::shell::telaRegistrada(QStringLiteral("consulta_cheque_baixado")))
        kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_baixado"), true);
    if (gString.isEmpty()) {
        msk_data_digitacao->setFocus();
        return;
    }
    temChave_ = true;
    // The lookup hands back issue date, account and cheque number, in that order; gString may be
    // cleared only after all three are taken.
    chaveEmissao_ = LeData(RetiraGString(1));
    chaveConta_ = RetiraGString(2);
    chaveCheque_ = RetiraGString(3);
    gString.clear();
    cBaixaCheque b;
    // The chosen cheque is read from the table again, as it may be gone by now. In that case the
    // form is emptied and typing starts at the first date.
    if (!b.LocalizarCodigo(gEmpresa, chaveEmissao_, chaveConta_, chaveCheque_)) {
        LimpaCampos();
        kvt::shell::RecusaCampo(QStringLiteral("Registro não encontrado!"), msk_data_digitacao,
                                QStringLiteral("Erro de Integridade!"));
        return;
    }
    msk_data_digitacao->setText(DataCheque(b.DataEmissao));
    msk_data_emissao->setText(DataCheque(b.DataEmissao));
    cbo_periodo->setCurrentIndex(b.Periodo.trimmed().toInt() - 1);
    cbo_tipo_movimento->setCurrentIndex(cbo_tipo_movimento->findData(b.TipoMovimento.trimmed().toInt()));
    txt_conta->setText(b.NumeroConta);
    txt_cheque->setText(b.NumeroCheque);
    msk_valor->setText(Format(b.Valor, kValorDevolvido));
    msk_data_vencimento->setText(DataCheque(b.DataVencimento));
    txt_emitente->setText(b.Emitente);
    // The settled cheque fills no bank, CNPJ/CPF, return date, reason or situation. ValidaCampos
    // still demands them, and typing resumes at the return date.
    msk_data_devolucao->setFocus();
}

// --- Moves and lookup ----------------------------------------------------------------------------

bool movimento_cheque_devolvido::LocalizaRegistro(Movimento movimento)
{
    // True for the first call only. The flag is set before the move, so an opening that finds no
    // cheque is not repeated.
    const bool abertura = !carregada_;
    carregada_ = true;
    return MoveCheque(cheque_, movimento, abertura, cmd_anterior, cmd_proximo, {});
}

bool movimento_cheque_devolvido::PesquisaRegistro()
{
    // Emptied first so that closing the lookup without a choice can be told from a choice.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_devolvido"), true);
    if (gString.isEmpty()) return false;
    const QDate emissao = LeData(RetiraGString(1));
    const QString conta = RetiraGString(2);
    const QString numero = RetiraGString(3);
    gString.clear();
    if (cheque_.LocalizarCodigo(gEmpresa, emissao, conta, numero)) return true;
    // The form is emptied before the message, so no earlier cheque stays on show as if it were the
    // one searched for.
    LimpaCampos();
    ui::MsgBox(QStringLiteral("Registro não encontrado!"), ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    return false;
}

// --- Typing --------------------------------------------------------------------------------------

QWidget* movimento_cheque_devolvido::proximoCampo(QWidget* campo) const
{
    // The typing order for Enter; a field added to the form needs its place here too.
    const QWidget* ordem[] = {msk_data_digitacao, msk_data_emissao, cbo_periodo, cbo_tipo_movimento, msk_valor,
                              msk_data_vencimento, dtcbo_banco, txt_conta, txt_cheque, txt_emitente, txtCnpjCpf,
                              msk_data_devolucao, txt_motivo_devolucao, dtcboSituacao};
    // Stops one short of the end so that ordem[i + 1] exists: with 14 fields, i runs from 0 to 12.
    // The last field, and any widget not listed, falls through to the OK button.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        if (ordem[i] == campo) return const_cast<QWidget*>(ordem[i + 1]);
    return cmd_ok;
}

// Finds the field by keyboard focus and not by a parameter, which is why one handler can serve
// them all.
void movimento_cheque_devolvido::campo_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (QWidget* proximo = proximoCampo(focusWidget())) proximo->setFocus();
}

void movimento_cheque_devolvido::msk_data_digitacao_GotFocus()
{
    // Only an empty box gets the default, so a date kept from the previous cheque or loaded from
    // the table is left alone.
    if (msk_data_digitacao->text().trimmed().isEmpty()) msk_data_digitacao->setText(DataCheque(gDataDef));
    msk_data_digitacao->setSelection(0, 5);
}

void movimento_cheque_devolvido::msk_data_emissao_GotFocus()
{
    // The suggested issue date is the day before gDataDef: with 10 March there, the box gets 9
    // March.
    if (msk_data_emissao->text().trimmed().isEmpty()) msk_data_emissao->setText(DataCheque(gDataDef.addDays(-1)));
    msk_data_emissao->setSelection(0, 5);
}

void movimento_cheque_devolvido::msk_data_vencimento_GotFocus() { msk_data_vencimento->setSelection(0, 5); }
void movimento_cheque_devolvido::msk_data_devolucao_GotFocus() { msk_data_devolucao->setSelection(0, 5); }
void movimento_cheque_devolvido::txt_emitente_GotFocus() { txt_emitente->selectAll(); }
void movimento_cheque_devolvido::txt_motivo_devolucao_GotFocus() { txt_motivo_devolucao->selectAll(); }

void movimento_cheque_devolvido::msk_valor_KeyPress(int& keyAscii)
{
    // Enter goes to the shared handler before the decimal filter can see it.
    if (keyAscii == 13) {
        campo_KeyPress(keyAscii);
        return;
    }
    // Turned into a comma before filtering, so the point key also types the decimal separator.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

void movimento_cheque_devolvido::msk_valor_LostFocus()
{
    // An empty amount may be left, so the user can move about freely; ValidaCampos asks for it on
    // saving.
    if (msk_valor->text().trimmed().isEmpty()) return;
    kvt::shell::ConfereCaixaValor(msk_valor, kValorDevolvido, QStringLiteral("Informe o valor do cheque."));
}

void movimento_cheque_devolvido::txt_conta_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        campo_KeyPress(keyAscii);
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Sharing the account's handler works because campo_KeyPress looks at the focused box: Enter
// pressed here goes on to the drawer, not back to the cheque number.
void movimento_cheque_devolvido::txt_cheque_KeyPress(int& keyAscii) { txt_conta_KeyPress(keyAscii); }

// Suggests the drawer found for the typed account. It acts only on a new cheque with an empty
// drawer, so a name already typed or copied is never replaced.
void movimento_cheque_devolvido::txt_conta_LostFocus()
{
    if (estado() != Estado::Incluindo || !txt_emitente->text().trimmed().isEmpty()) return;
    const QString emitente = cMovimentoChequeDevolvido().BuscaEmitente(txt_conta->text());
    if (!emitente.isEmpty()) txt_emitente->setText(emitente);
}

void movimento_cheque_devolvido::txt_cheque_LostFocus()
{
    // A cheque being altered would find itself and be reported as a duplicate, so only new ones
    // are checked.
    if (estado() != Estado::Incluindo) return;
    const QDate emissao = DataDoCampo(msk_data_emissao);
    // The issue date is part of the key; without a valid one there is nothing to search for yet.
    if (!emissao.isValid()) return;
    if (cMovimentoChequeDevolvido().ExisteCheque(gEmpresa, emissao, txt_conta->text(), txt_cheque->text())) {
        kvt::shell::RecusaCampo(QStringLiteral("Cheque já cadastrado."), txt_cheque);
    }
}

// --- Saving ----------------------------------------------------------------------------------------

bool movimento_cheque_devolvido::ValidaCampos()
{
    auto falha = [](const QString& texto, QWidget* foco) { return kvt::shell::RecusaCampo(texto, foco); };
    const QDate emissao = DataDoCampo(msk_data_emissao);
    const QDate vencimento = DataDoCampo(msk_data_vencimento);
    // The term stays 0 while either date is invalid; the date checks below then refuse the entry
    // before the term is used.
    const qint64 prazo = emissao.isValid() && vencimento.isValid() ? emissao.daysTo(vencimento) : 0;
    if (!DataDoCampo(msk_data_digitacao).isValid()) return falha(QStringLiteral("Informe a data de digitação."), msk_data_digitacao);
    if (!emissao.isValid()) return falha(QStringLiteral("Informe a data de emissão."), msk_data_emissao);
    if (cbo_periodo->currentIndex() < 0) return falha(QStringLiteral("Escolha o período."), cbo_periodo);
    if (cbo_tipo_movimento->currentIndex() < 0) return falha(QStringLiteral("Informe o tipo de movimento."), cbo_tipo_movimento);
    if (CodigoDaLista(dtcbo_banco) <= 0) return falha(QStringLiteral("Selecione um banco."), dtcbo_banco);
    // Measured on the digits without leading zeros, so an account typed as "000" counts as
    // missing.
    if (semZerosDevolvido(txt_conta->text()).toLongLong() <= 0) return falha(QStringLiteral("Informe o número da conta."), txt_conta);
    if (semZerosDevolvido(txt_cheque->text()).toLongLong() <= 0)
        return falha(QStringLiteral("Informe o número do cheque."), txt_cheque);
    if (kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{}) <= kvt::Currency{})
        return falha(QStringLiteral("Informe o valor do cheque."), msk_valor);
    if (!vencimento.isValid()) return falha(QStringLiteral("Informe a data de vencimento."), msk_data_vencimento);
    // Both dates are known to be valid here; a due date equal to the issue date is accepted.
    if (vencimento < emissao)
        return falha(QStringLiteral("Data de vencimento deve ser maior ou igual a ") + msk_data_emissao->text() + QStringLiteral("."),
                     msk_data_vencimento);
    if (txt_emitente->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o nome do emitente."), txt_emitente);
    // A CPF has 11 characters and a CNPJ 14.
    const int doc = txtCnpjCpf->text().size();
    if (doc != 11 && doc != 14) return falha(QStringLiteral("Informe corretamente o CNPJ ou CPF do emitente."), txtCnpjCpf);
    if (!DataDoCampo(msk_data_devolucao).isValid()) return falha(QStringLiteral("Informe a data da devolução."), msk_data_devolucao);
    if (txt_motivo_devolucao->text().trimmed().isEmpty())
        return falha(QStringLiteral("Informe o motivo da devolução."), txt_motivo_devolucao);
    if (CodigoDaLista(dtcboSituacao) <= 0) return falha(QStringLiteral("Selecione uma Situação."), dtcboSituacao);
    // Asked last, so the user confirms only an entry that is otherwise complete. Issued on 1 March
    // and due on 30 April is 60 days and passes without a question; 1 May makes 61 and asks. The
    // second button, No, is the default, so Enter alone does not accept the term.
    if (prazo > 60 &&
        ui::MsgBox(QStringLiteral("Este cheque está com mais de 60 dias de prazo.\rCheque com ") + QString::number(prazo) +
                       QStringLiteral(" dia(s).\r\n\r\nConfirma mesmo assim?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Prazo de Cheque Incorreto!")) != ui::vbYes) {
        kvt::shell::FocoNoCampoRecusado(msk_data_vencimento);
        return false;
    }
    return true;
}

bool movimento_cheque_devolvido::VerificaLiberacaoDigitacao2()
{
    return kvt::shell::LiberacaoDigitacao(DataDoCampo(msk_data_emissao), cbo_periodo->currentText(), msk_data_emissao,
                                          cbo_periodo, QStringLiteral("A data de emissão deve estar entre "));
}

Verificacao movimento_cheque_devolvido::VerificaCampos()
{
    // The order matters: the release check reads the issue date and the period, and ValidaCampos
    // has by then made sure that both are filled.
    if (!ValidaCampos() || !VerificaLiberacaoDigitacao2()) return Verificacao::recusa(nullptr);
    // From here on LimpaCampos keeps the dates, period and type for the next cheque. A change does
    // not set this.
    if (estado() == Estado::Incluindo) mantemCabecalho_ = true;
    return Verificacao::ok();
}

// Inside the save's or deletion's transaction: the row on show read again under lock; false (and
// the stored row back on the screen, the user told after the transaction) when another
// workstation changed or removed it since it was shown.
bool movimento_cheque_devolvido::ConfereMostrado()
{
    // Reset on each attempt, so a conflict from an earlier one is not reported again.
    alterado_ = false;
    // The copy carries the key of the row to read, while cheque_ itself stays as shown for the
    // comparison.
    cMovimentoChequeDevolvido atual = cheque_;
    const kvt::records::Movimentacao lida = kvt::records::RelerParaAtualizar(atual, &cheque_);
    if (lida == kvt::records::Movimentacao::Feita) return true;
    // Only a row found changed is put back on the screen; any other failure leaves the typed
    // values and the flag as they are.
    if (lida == kvt::records::Movimentacao::Alterado) {
        alterado_ = true;
        cheque_ = atual;
        // Also renews the key members from the stored row, so another attempt starts from its
        // present state.
        MostraRegistro();
        // MostraRegistro has just locked the frame; it is opened again if the user was in the
        // middle of an entry.
        frm_dados->setEnabled(estado() != Estado::Navegando);
    }
    return false;
}

bool movimento_cheque_devolvido::MostraFalhaGravacao()
{
    // With no conflict recorded this returns false, which tells the caller that no message was
    // given here.
    if (!alterado_) return false;
    alterado_ = false;
    kvt::ui::MsgBox(kvt::records::TextoRegistroAlterado(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
    return true;
}

// A change is compared with the stored row first, and a new cheque waits for the table lock; only
// then is the record built from the boxes and written.
bool movimento_cheque_devolvido::GravaRegistro(bool novo)
{
    alterado_ = false;
    if (!novo && !ConfereMostrado()) return false;
    // The typing order is the shift's highest plus one: the table's writes wait for this
    // transaction, so two workstations never take the same one.
    if (novo && !gConexao->TravaEscritas(QStringLiteral("Movimento_Cheque_Devolvido"))) return false;
    cMovimentoChequeDevolvido m;
    m.Empresa = gEmpresa;
    m.DataDigitacao = DataDoCampo(msk_data_digitacao);
    m.DataEmissao = DataDoCampo(msk_data_emissao);
    m.CodigoBanco = CodigoDaLista(dtcbo_banco);
    // Both numbers are stored without leading zeros, and the key members below take them from m in
    // that same form, so the read at the end searches for what was written.
    m.NumeroConta = semZerosDevolvido(txt_conta->text());
    m.NumeroCheque = semZerosDevolvido(txt_cheque->text());
    m.Periodo = QString::number(cbo_periodo->currentData().toInt());
    m.TipoMovimento = QString::number(cbo_tipo_movimento->currentData().toInt());
    m.Valor = kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{});
    m.DataVencimento = DataDoCampo(msk_data_vencimento);
    m.Emitente = txt_emitente->text();
    // If the highest order in the shift is 7, the new cheque gets 8. A change keeps the order it
    // was loaded with.
    m.OrdemDigitacao = novo ? m.BuscaOrdemDigitacao(gEmpresa, m.DataEmissao, m.Periodo, m.TipoMovimento) + 1 : ordem_;
    m.CodigoBarra1 = barra1_;
    m.CodigoBarra2 = barra2_;
    m.CodigoBarra3 = barra3_;
    // The first seven characters of the first bar code part: "12345678" would give "1234567".
    m.BancoAgencia = barra1_.left(7);
    m.DataDevolucao = DataDoCampo(msk_data_devolucao);
    m.MotivoDevolucao = txt_motivo_devolucao->text();
    m.Situacao = CodigoDaLista(dtcboSituacao);
    m.CPFCNPJ = txtCnpjCpf->text();
    // A change is addressed by the old key, since the date, account or number in m may be the very
    // thing being corrected.
    const bool gravado = novo ? m.Incluir() : m.Alterar(gEmpresa, chaveEmissao_, chaveConta_, chaveCheque_);
    if (!gravado) return false;
    // The key moves to the new values only after the write succeeded; a failed one leaves it
    // pointing at the row as stored.
    temChave_ = true;
    chaveEmissao_ = m.DataEmissao;
    chaveConta_ = m.NumeroConta;
    chaveCheque_ = m.NumeroCheque;
    // Loads the saved row into cheque_, which is what ConfereMostrado compares with next time. If
    // it cannot be read, the save counts as failed.
    return cheque_.LocalizarCodigo(gEmpresa, chaveEmissao_, chaveConta_, chaveCheque_);
}

bool movimento_cheque_devolvido::ExcluiRegistro()
{
    // Evaluated left to right: with no key nothing is read, and a row changed since it was shown
    // is not deleted.
    return temChave_ && ConfereMostrado() && cMovimentoChequeDevolvido().Excluir(gEmpresa, chaveEmissao_, chaveConta_, chaveCheque_);
}

QString movimento_cheque_devolvido::MensagemExclusaoRecusada() const
{
    // ExcluiRegistro returns the same false for a conflict and for a plain failure; alterado_
    // tells which text applies.
    return alterado_ ? kvt::records::TextoRegistroAlterado() : QStringLiteral("Registro não excluido!");
}

}  // namespace kvt::cheques
