/*
 * Lets a user change his password after proving the current one. Form_Load takes the user's code
 * from gString and loads the record; without a record every password is refused. Enter in the
 * first field runs ValidaSenhaAtual, and Ok runs it again through ValidaSenhaNova before the hash
 * is stored, both sharing one count of tries. Cancel and the close box leave the whole program
 * after a confirmation, through SaiDoSistema. fechando_ ties these paths together: set before a
 * deliberate close, it keeps Form_QueryUnload from asking again.
 */
#include "shell/kvt_dialogos.h"
#include "shell/frm_troca_senha.h"

#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "records/cUsuario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::shell {

namespace {
const QString kTela = QStringLiteral("AlteracaoSenha");
const QString kTituloInvalido = QStringLiteral("Dados Inválido!");
}  // namespace

AlteracaoSenha::AlteracaoSenha(QWidget* parent)
    : QDialog(parent),
      lblCodigoUsuario(new QLabel(this)),
      lblNomeUsuario(new QLabel(this)),
      lblNivelAcesso(new QLabel(this)),
      txtSenhaAtual(new QLineEdit(this)),
      txtSenhaNova1(new QLineEdit(this)),
      txtSenhaNova2(new QLineEdit(this)),
      cmd_ok(new QPushButton(QStringLiteral("&Ok"), this)),
      cmd_cancelar(new QPushButton(QStringLiteral("&Cancelar"), this)),
      usuario_(std::make_unique<cUsuario>())
{
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Alteração de Senha"));
    lblCodigoUsuario->setObjectName(QStringLiteral("lblCodigoUsuario"));
    lblNomeUsuario->setObjectName(QStringLiteral("lblNomeUsuario"));
    lblNivelAcesso->setObjectName(QStringLiteral("lblNivelAcesso"));
    txtSenhaAtual->setObjectName(QStringLiteral("txtSenhaAtual"));
    txtSenhaNova1->setObjectName(QStringLiteral("txtSenhaNova1"));
    txtSenhaNova2->setObjectName(QStringLiteral("txtSenhaNova2"));
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_cancelar->setObjectName(QStringLiteral("cmd_cancelar"));
    for (QLineEdit* e : {txtSenhaAtual, txtSenhaNova1, txtSenhaNova2}) e->setEchoMode(QLineEdit::Password);
    // Buttons in a QDialog are auto-default, so Enter in a field could press one. Here Enter must
    // only lead from field to field, as the KeyPress handlers do.
    cmd_ok->setAutoDefault(false);
    cmd_cancelar->setAutoDefault(false);

    // The user's name is shown once the window is up: room for a whole name from the start.
    lblNomeUsuario->setMinimumWidth(lblNomeUsuario->fontMetrics().averageCharWidth() * 25);
    auto* form = new QFormLayout;
    auto* usuario = new QHBoxLayout;
    usuario->addWidget(lblCodigoUsuario);
    usuario->addWidget(lblNomeUsuario, 1);
    form->addRow(QStringLiteral("Usuário"), usuario);
    form->addRow(QStringLiteral("Nível de Acesso"), lblNivelAcesso);
    form->addRow(QStringLiteral("&Senha Atual"), txtSenhaAtual);
    form->addRow(QStringLiteral("Senha &Nova"), txtSenhaNova1);
    form->addRow(QStringLiteral("&Confirma Senha Nova"), txtSenhaNova2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .queryUnload([this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); })
        .formKeyDown([this](int& tecla, int shift) { Form_KeyDown(tecla, shift); })
        .gotFocus(txtSenhaAtual, [this] { txtSenhaAtual_GotFocus(); })
        .lostFocus(txtSenhaAtual, [this] { txtSenhaAtual_LostFocus(); })
        .keyPress(txtSenhaAtual, [this](int& k) { txtSenhaAtual_KeyPress(k); })
        .gotFocus(txtSenhaNova1, [this] { txtSenhaNova1_GotFocus(); })
        .keyPress(txtSenhaNova1, [this](int& k) { txtSenhaNova1_KeyPress(k); })
        .gotFocus(txtSenhaNova2, [this] { txtSenhaNova2_GotFocus(); })
        .keyPress(txtSenhaNova2, [this](int& k) { txtSenhaNova2_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar);
}

// Defined where cUsuario is a complete type, which the unique_ptr needs to delete it.
AlteracaoSenha::~AlteracaoSenha() = default;

void AlteracaoSenha::Form_Load()
{
    CentralizaForm(this);
    tentativas_ = 0;
    if (gString.isEmpty()) return;
    // The code is taken out and gString emptied at once, so it does not linger for the next
    // screen. Text that is not a number becomes 0 and is looked up like another code.
    const int codigo = RetiraGString(1).trimmed().toInt();
    gString.clear();
    if (usuario_->LocalizarCodigo(codigo)) {
        carregado_ = true;
        lblCodigoUsuario->setText(QString::number(usuario_->Codigo));
        lblNomeUsuario->setText(usuario_->Nome);
        lblNivelAcesso->setText(NomeNivelAcesso(usuario_->NivelAcesso));
        return;
    }
    kvt::ui::MsgBox(QStringLiteral("Usuário inexistente!"), kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!"));
}

// Counts the try before comparing. The first wrong password makes the count 1 and asks for the 2nd
// time, the second asks for the 3rd, and the third closes the dialog. A right one sets the count
// back to 0.
bool AlteracaoSenha::ValidaSenhaAtual()
{
    ++tentativas_;
    // carregado_ comes first, so the stored password is compared only when a user was really
    // found.
    if (carregado_ && SenhaConfere(txtSenhaAtual->text(), usuario_->Senha)) {
        tentativas_ = 0;
        GravaAuditoria(1, kTela, 20, usuario_->Nome + QStringLiteral(" - Senha Atual Identificada."));
        return true;
    }
    GravaAuditoria(1, kTela, 17, usuario_->Nome + QStringLiteral(" - Senha Atual Errada."));
    if (tentativas_ < 3) {
        kvt::ui::MsgBox(QStringLiteral("Senha informada não confere.\nInforme pela %1a vez.").arg(tentativas_ + 1),
                        kvt::ui::vbInformation, QStringLiteral("Senha Inválida!"));
        txtSenhaAtual->clear();
        return false;
    }
    tentativas_ = 0;
    kvt::ui::MsgBox(QStringLiteral("Alteração de senha não autorizada."), kvt::ui::vbInformation,
                    QStringLiteral("Senha Inválida!"));
    // Must be set before reject, or Form_QueryUnload could ask about leaving the system when only
    // this dialog is to close.
    fechando_ = true;
    reject();
    return false;
}

bool AlteracaoSenha::ValidaSenhaNova()
{
    // Checked again because Ok can be reached without Enter in the first field, or after that
    // field was changed. A wrong password here counts towards the same three tries.
    if (!ValidaSenhaAtual()) return false;
    const QString nova = txtSenhaNova1->text();
    auto recusa = [](const QString& texto, QLineEdit* foco) { return RecusaCampo(texto, foco, kTituloInvalido); };
    // The checks go from the simplest to the confirmation, and the first to fail decides the
    // message and the field that gets the focus. A blank password has its own message; one of 3
    // characters is refused and one of 4 passes.
    if (nova.isEmpty()) return recusa(QStringLiteral("A nova senha não pode ser vazia."), txtSenhaNova1);
    if (nova.size() <= 3) return recusa(QStringLiteral("A nova senha não pode ter menos que 4 caractere."), txtSenhaNova1);
    if (nova == txtSenhaAtual->text())
        return recusa(QStringLiteral("A nova senha deve ser diferente da senha atual."), txtSenhaNova1);
    if (txtSenhaNova2->text() != nova) return recusa(QStringLiteral("A confirmação da nova senha não confere."), txtSenhaNova2);
    return true;
}

void AlteracaoSenha::cmd_ok_Click()
{
    if (!ValidaSenhaNova()) return;
    // An empty hash counts as a failure: the record is not touched, and the error is audited and
    // shown.
    const QString hash = CodificaSenha(txtSenhaNova1->text());
    // On the user as stored: what another workstation changed since the screen found him (his
    // access level, say) stays, and a password changed there meanwhile is not overwritten.
    if (!hash.isEmpty() && RegravaSenha(*usuario_, &cUsuario::Senha, usuario_->Senha, hash)) {
        GravaAuditoria(1, kTela, 10, usuario_->Nome + QStringLiteral(" - Senha Alterada."));
        return;
    }
    GravaAuditoria(1, kTela, 22, usuario_->Nome + QStringLiteral(" - Erro ao alterar Senha."));
    kvt::ui::MsgBox(QStringLiteral("Não foi possível alterar a senha."), kvt::ui::vbCritical,
                    QStringLiteral("Erro de Integridade!"));
}

void AlteracaoSenha::cmd_cancelar_Click()
{
    // On a refusal the dialog stays, with the current password emptied so that it must be typed
    // again.
    if (!ConfirmaSaidaSistema()) {
        txtSenhaAtual->clear();
        txtSenhaAtual->setFocus();
        return;
    }
    SaiDoSistema();
    reject();
}

// "Sim" to leaving the system leaves it, from the button and from the close box alike.
void AlteracaoSenha::SaiDoSistema()
{
    GravaAuditoria(1, kTela, 11, QStringLiteral("K.V.T."));
    GravaFinalizaKvt();
    // Set before the program is ended, so that windows closing as a result do not bring up the
    // question a second time.
    fechando_ = true;
    EncerraPrograma();
}

void AlteracaoSenha::Form_QueryUnload(int& cancel, int)
{
    if (fechando_) return;
    if (!ConfirmaSaidaSistema()) {
        // A cancel of 1 keeps the window open when the user decides to stay.
        cancel = 1;
        return;
    }
    SaiDoSistema();
}

void AlteracaoSenha::Form_KeyDown(int& keyCode, int shift)
{
    // F11 and F12 count only without a modifier, so combinations such as Alt+F12 pass through with
    // their key code unchanged.
    if (shift) return;
    if (keyCode == vbKeyF11) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_ok);
    } else if (keyCode == vbKeyF12) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_cancelar);
    }
}

void AlteracaoSenha::txtSenhaAtual_GotFocus() { txtSenhaAtual->selectAll(); }
void AlteracaoSenha::txtSenhaNova1_GotFocus() { txtSenhaNova1->selectAll(); }
void AlteracaoSenha::txtSenhaNova2_GotFocus() { txtSenhaNova2->selectAll(); }

void AlteracaoSenha::txtSenhaAtual_LostFocus() { EventWiring::of(this)->defaultButton(nullptr); }

void AlteracaoSenha::txtSenhaAtual_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    // Enter on an empty field does nothing and costs no try. After a wrong password the focus is
    // not moved on to the new one.
    if (!txtSenhaAtual->text().isEmpty() && ValidaSenhaAtual()) txtSenhaNova1->setFocus();
}

void AlteracaoSenha::txtSenhaNova1_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txtSenhaNova2->setFocus();
}

void AlteracaoSenha::txtSenhaNova2_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    // Enter on the confirmation only moves to Ok, so the change still needs a separate press.
    cmd_ok->setFocus();
}

}  // namespace kvt::shell
