/*
 * Runs the entry form for cheques in collection and carries one cheque between the boxes and its
 * stored row. Activation, the move buttons and the lookup load a row into cheque_; MostraRegistro
 * copies it to the boxes and keeps its key in the chave members. A change or deletion first
 * compares the stored row with cheque_ and then addresses it by that key, so the boxes may already
 * hold a different number. retornando_ and empresaAtivada_ decide whether an activation reloads or
 * leaves the form as it was.
 */
#include "cheques/movimento_cheque_cobranca.h"

#include "cheques/navegacao_cheque.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::cheques {

using kvt::shell::Verificacao;
namespace ui = kvt::ui;

namespace {
// Shared by the loaded amount and the retyped one, so the box reads the same whichever way it was
// filled.
const QString kValorCobranca = QStringLiteral("###,##0.00");
}  // namespace

movimento_cheque_cobranca::movimento_cheque_cobranca(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_cheque_cobranca"), parent)
{
    setWindowTitle(QStringLiteral("Movimentação de Cheques em Cobrança"));
    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    txt_banco = kvt::shell::Campo(frm_dados, "txt_banco");
    txt_agencia = kvt::shell::Campo(frm_dados, "txt_agencia");
    txt_conta = kvt::shell::Campo(frm_dados, "txt_conta");
    txt_cheque = kvt::shell::Campo(frm_dados, "txt_cheque");
    msk_valor = kvt::shell::Campo(frm_dados, "msk_valor");
    msk_valor->setAlignment(Qt::AlignRight);
    kvt::shell::LarguraDoValor(msk_valor);
    txt_emitente = kvt::shell::Campo(frm_dados, "txt_emitente");
    txt_motivo = kvt::shell::Campo(frm_dados, "txt_motivo");
    auto* f = new QFormLayout(frm_dados);
    // The order here is the order of the rows. The letter after each ampersand is its Alt
    // shortcut; B, A, N, D, V, E and M are all different, and a repeated letter would make the
    // shortcut ambiguous in Qt.
    const std::pair<const char*, QLineEdit*> campos[] = {
        {"Número do &Banco", txt_banco}, {"Número da &Agência", txt_agencia}, {"&Número da Conta", txt_conta},
        {"Número &do Cheque", txt_cheque}, {"&Valor do Cheque", msk_valor},   {"Nome do &Emitente", txt_emitente},
        {"&Motivo", txt_motivo}};
    for (const auto& [rotulo, campo] : campos) {
        auto* r = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        // The shortcut in a label reaches its box only through the buddy link.
        r->setBuddy(campo);
        f->addRow(r, campo);
    }
    areaCampos()->addWidget(frm_dados);
    setGravaAuditoria(false);

    // The key handlers take the key by reference, so they can replace it or set it to 0.
    eventos()
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .keyPress(txt_banco, [this](int& k) { txt_banco_KeyPress(k); })
        .keyPress(txt_agencia, [this](int& k) { txt_agencia_KeyPress(k); })
        .keyPress(txt_conta, [this](int& k) { txt_conta_KeyPress(k); })
        .keyPress(txt_cheque, [this](int& k) { txt_cheque_KeyPress(k); })
        .lostFocus(txt_cheque, [this] { txt_cheque_LostFocus(); })
        .keyPress(msk_valor, [this](int& k) { msk_valor_KeyPress(k); })
        .lostFocus(msk_valor, [this] { msk_valor_LostFocus(); })
        .keyPress(txt_emitente, [this](int& k) { txt_emitente_KeyPress(k); })
        .keyPress(txt_motivo, [this](int& k) { txt_motivo_KeyPress(k); });
}

// Form_Deactivate leaves retornando_ set, so the next activation under the same company only
// consumes the flag and keeps what is on the screen, a half-typed cheque included. The first
// activation, or one after gEmpresa changed, goes on to load the last cheque.
void movimento_cheque_cobranca::Form_Activate()
{
    // After a change of company the cheque on show belongs to the previous one, so the shortcut
    // below must not apply.
    if (gEmpresa != empresaAtivada_) retornando_ = false;
    if (retornando_) {
        retornando_ = false;
        return;
    }
    empresaAtivada_ = gEmpresa;
    // An entry still open is abandoned before the load, so the loaded cheque appears in a locked
    // form.
    if (estado() != Estado::Navegando) {
        HabilitaCampos(false, false);
        setEstado(Estado::Navegando);
    }
    if (cheque_.LocalizarUltimo(gEmpresa)) {
        registroCarregado(true);
    } else {
        // Without this a company that has no cheques would go on showing the previous company's.
        LimpaCampos();
        registroCarregado(false);
    }
    cmd_novo->setFocus();
}

void movimento_cheque_cobranca::Form_Deactivate() { retornando_ = true; }

void movimento_cheque_cobranca::LimpaCampos()
{
    for (QLineEdit* c : {txt_banco, txt_agencia, txt_conta, txt_cheque, msk_valor, txt_emitente, txt_motivo}) c->clear();
}

void movimento_cheque_cobranca::MostraRegistro()
{
    // The key comes from the loaded record and not from the boxes, because a change may overwrite
    // the boxes while the row is still stored under the old key.
    temChave_ = true;
    chaveBanco_ = cheque_.NumeroBanco;
    chaveAgencia_ = cheque_.NumeroAgencia;
    chaveConta_ = cheque_.NumeroConta;
    chaveCheque_ = cheque_.NumeroCheque;
    txt_banco->setText(QString::number(cheque_.NumeroBanco));
    txt_agencia->setText(cheque_.NumeroAgencia);
    txt_conta->setText(cheque_.NumeroConta);
    txt_cheque->setText(cheque_.NumeroCheque);
    msk_valor->setText(Format(cheque_.Valor, kValorCobranca));
    txt_emitente->setText(cheque_.Emitente);
    txt_motivo->setText(cheque_.Motivo);
    frm_dados->setEnabled(false);
}

void movimento_cheque_cobranca::HabilitaCampos(bool habilita, bool novo)
{
    frm_dados->setEnabled(habilita);
    // The frame is enabled first because Qt ignores setFocus on a disabled widget. A new cheque
    // starts at the bank, a change at the amount.
    if (habilita) (novo ? txt_banco : msk_valor)->setFocus();
}

// Enter (13) is zeroed once used, so it does not go on as a key typed into the box.
void movimento_cheque_cobranca::Proximo(QWidget* proximo, int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    proximo->setFocus();
}

// Enter is handled before the filter, which is meant for the digits alone.
void movimento_cheque_cobranca::Digitos(QLineEdit* proximo, int& keyAscii)
{
    if (keyAscii == 13) {
        Proximo(proximo, keyAscii);
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

void movimento_cheque_cobranca::txt_banco_KeyPress(int& k) { Digitos(txt_agencia, k); }
void movimento_cheque_cobranca::txt_agencia_KeyPress(int& k) { Digitos(txt_conta, k); }
void movimento_cheque_cobranca::txt_conta_KeyPress(int& k) { Digitos(txt_cheque, k); }
void movimento_cheque_cobranca::txt_cheque_KeyPress(int& k) { Digitos(msk_valor, k); }
void movimento_cheque_cobranca::txt_emitente_KeyPress(int& k) { Proximo(txt_motivo, k); }
void movimento_cheque_cobranca::txt_motivo_KeyPress(int& k) { Proximo(cmd_ok, k); }

void movimento_cheque_cobranca::msk_valor_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        Proximo(txt_emitente, keyAscii);
        return;
    }
    // The point becomes a comma before the filter runs, so either key types the decimal separator.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

void movimento_cheque_cobranca::msk_valor_LostFocus()
{
    const kvt::Currency v = kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{});
    // Only a positive amount is rewritten. An empty, unreadable or zero one stays as typed until
    // ValidaCampos refuses it.
    if (v > kvt::Currency{}) msk_valor->setText(Format(v, kValorCobranca));
}

void movimento_cheque_cobranca::txt_cheque_LostFocus()
{
    // Only a new cheque is looked up; in a change the cheque would find itself. The search uses
    // its own record, so cheque_ keeps the one loaded before.
    if (estado() != Estado::Incluindo) return;
    cChequeCobranca c;
    if (c.LocalizarCodigo(gEmpresa, txt_cheque->text(), txt_banco->text().trimmed().toInt(), txt_agencia->text(),
                          txt_conta->text())) {
        kvt::shell::RecusaCampo(QStringLiteral("Cheque já cadastrado."), txt_cheque);
    }
}

// Stops at the first field refused, in screen order. toInt gives 0 for an empty or non-numeric
// bank, so one comparison covers both.
bool movimento_cheque_cobranca::ValidaCampos()
{
    auto falha = [](const QString& texto, QWidget* foco) { return kvt::shell::RecusaCampo(texto, foco); };
    if (txt_banco->text().trimmed().toInt() <= 0) return falha(QStringLiteral("Informe o número do banco."), txt_banco);
    if (txt_agencia->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o número da agencia."), txt_agencia);
    if (txt_conta->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o número da conta."), txt_conta);
    if (txt_cheque->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o número do cheque."), txt_cheque);
    if (kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{}) <= kvt::Currency{})
        return falha(QStringLiteral("Informe o valor do cheque."), msk_valor);
    if (txt_emitente->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o nome do emitente."), txt_emitente);
    if (txt_motivo->text().trimmed().isEmpty()) return falha(QStringLiteral("Informe o motivo."), txt_motivo);
    return true;
}

Verificacao movimento_cheque_cobranca::VerificaCampos() { return ValidaCampos() ? Verificacao::ok() : Verificacao::recusa(nullptr); }

bool movimento_cheque_cobranca::GravaRegistro(bool novo)
{
    // A change starts from the cheque as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cChequeCobranca gravado;
    if (!novo && !ConfereGravado(gravado, cheque_)) return false;
    cChequeCobranca c;
    c.Empresa = gEmpresa;
    c.NumeroBanco = txt_banco->text().trimmed().toInt();
    // Going through a number drops the leading zeros: "0123" is stored as "123".
    c.NumeroAgencia = QString::number(txt_agencia->text().trimmed().toLongLong());
    c.NumeroConta = txt_conta->text();
    c.NumeroCheque = txt_cheque->text();
    c.Emitente = txt_emitente->text();
    c.Motivo = txt_motivo->text();
    // Rounds to cents with halves away from zero: 10.005 becomes 10.01.
    c.Valor = kvt::shell::ValorDaCaixa(msk_valor).value_or(kvt::Currency{}).round(2, kvt::Rounding::HalfAwayFromZero);
    if (!novo) {
        // Three versions meet here: cheque_ as shown, c as typed and gravado as stored now. The
        // merged gravado is what gets written.
        gravado.AplicaEdicoes(cheque_, c);
        c = gravado;
    }
    // The row is found by the key kept when it was shown. If cheque 100 is corrected to 101,
    // Alterar still looks for 100 while c carries 101.
    if (!(novo ? c.Incluir() : c.Alterar(gEmpresa, chaveCheque_, chaveBanco_, chaveAgencia_, chaveConta_))) return false;
    // Reads the saved row back, so the next comparison starts from what the table holds.
    return cheque_.LocalizarCodigo(gEmpresa, c.NumeroCheque, c.NumeroBanco, c.NumeroAgencia, c.NumeroConta);
}

bool movimento_cheque_cobranca::MostraFalhaGravacao()
{
    // The state tells the two failures apart; the true returned below reports that the message was
    // already given.
    ui::MsgBox(estado() == Estado::Alterando ? QStringLiteral("Não foi possível alterar cheque em cobrança.")
                                             : QStringLiteral("Não foi possível incluir cheque em cobrança."),
               ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    return true;
}

bool movimento_cheque_cobranca::ExcluiRegistro()
{
    if (!temChave_ || txt_banco->text().trimmed().toInt() <= 0) return false;
    cChequeCobranca gravado;
    // The deletion runs only if the comparison before it succeeds.
    return ConfereGravado(gravado, cheque_) && gravado.Excluir(gEmpresa, chaveCheque_, chaveBanco_, chaveAgencia_, chaveConta_);
}

bool movimento_cheque_cobranca::LocalizaRegistro(Movimento movimento)
{
    // Only the first call counts as the opening. The flag is set before the move, so a first move
    // that finds nothing still uses it up.
    const bool abertura = !carregada_;
    carregada_ = true;
    return MoveCheque(cheque_, movimento, abertura, cmd_anterior, cmd_proximo, {});
}

bool movimento_cheque_cobranca::PesquisaRegistro()
{
    // gString carries the choice back from the lookup. It is emptied first, so that an old value
    // is not taken for a choice, and empty afterwards means nothing was chosen.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_cheque_cobranca"), true);
    if (gString.isEmpty()) return false;
    // The parts arrive as cheque, bank, agency and account, and must all be taken out before
    // gString is cleared.
    const QString cheque = RetiraGString(1);
    const int banco = RetiraGString(2).trimmed().toInt();
    const QString agencia = RetiraGString(3);
    const QString conta = RetiraGString(4);
    gString.clear();
    if (cheque_.LocalizarCodigo(gEmpresa, cheque, banco, agencia, conta)) return true;
    ui::MsgBox(QStringLiteral("Não foi possível localizar cheque em cobrança."), ui::vbInformation,
               QStringLiteral("Erro de Integridade!"));
    return false;
}

}  // namespace kvt::cheques
