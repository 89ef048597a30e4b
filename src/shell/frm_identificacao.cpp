/*
 * Runs a modal login that ends in one of two ways: a user picked from the list with a typed
 * password, or a badge read on a serial port. Loading fills the list and reads the port number;
 * focus on the user list opens the reader and starts its timer, and leaving the list closes it and
 * looks the user up. Both ways load the shared usuario_ record first, then meet in entra(), which
 * publishes it to the globals and accepts the dialog. The flag fechando_ marks a close already
 * decided, so that the unload handler doesn't ask about it again.
 */
#include "shell/kvt_dialogos.h"
#include "shell/frm_identificacao.h"

#include "platform/serial.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cFuncionario.h"
#include "records/cUsuario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QVBoxLayout>

namespace kvt::shell {

namespace {

// Serves both as the dialog's object name and as the screen name passed to the audit calls.
const QString kTela = QStringLiteral("frm_identificacao");
// Length in bytes of one badge frame: 3 before the id, the 16 of the id, and 4 after it.
constexpr int kTamanhoQuadro = 23;

std::function<QString(int)>& resolvedorPorta()
{
    // Built on the first call, so it can be set at any moment; it stays empty until setNomePorta
    // gives it a function.
    static std::function<QString(int)> f;
    return f;
}

}  // namespace

void frm_identificacao::setNomePorta(std::function<QString(int)> f) { resolvedorPorta() = std::move(f); }

QString frm_identificacao::nomePorta(int numero)
{
    // An empty function tests false, so passing one to setNomePorta brings the platform's own
    // naming back.
    if (resolvedorPorta()) return resolvedorPorta()(numero);
    return kvt::serial::nomePorta(numero);
}

frm_identificacao::frm_identificacao(QWidget* parent)
    : QDialog(parent),
      dtcbo_usuario(new QComboBox(this)),
      txt_senha(new QLineEdit(this)),
      lbl_nivel_acesso(new QLabel(this)),
      cmd_ok(new QPushButton(QStringLiteral("&Ok"), this)),
      cmd_cancelar(new QPushButton(QStringLiteral("&Cancelar"), this)),
      MSCommIdentFid(new QSerialPort(this)),
      usuario_(std::make_unique<cUsuario>())
{
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Identificação de Usuário"));
    // The wiring builds each handler's name from the object name ("cmd_ok" gives "cmd_ok_Click"),
    // so these are set before the wiring below and must match the slot names.
    dtcbo_usuario->setObjectName(QStringLiteral("dtcbo_usuario"));
    txt_senha->setObjectName(QStringLiteral("txt_senha"));
    lbl_nivel_acesso->setObjectName(QStringLiteral("lbl_nivel_acesso"));
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_cancelar->setObjectName(QStringLiteral("cmd_cancelar"));
    MSCommIdentFid->setObjectName(QStringLiteral("MSCommIdentFid"));
    TimerIdentFid.setParent(this);  // its ticks go on while this screen is the modal one
    TimerIdentFid.setObjectName(QStringLiteral("TimerIdentFid"));
    txt_senha->setEchoMode(QLineEdit::Password);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then click
    // one; with this off, Enter depends on defaultButton() of the wiring.
    cmd_ok->setAutoDefault(false);
    cmd_cancelar->setAutoDefault(false);

    auto* form = new QFormLayout;
    auto* lblUsuario = new QLabel(QStringLiteral("&Usuário.:"), this);
    lblUsuario->setBuddy(dtcbo_usuario);
    auto* lblSenha = new QLabel(QStringLiteral("&Senha:"), this);
    lblSenha->setBuddy(txt_senha);
    form->addRow(lblUsuario, dtcbo_usuario);
    form->addRow(lblSenha, txt_senha);
    form->addRow(new QLabel(QStringLiteral("Nível de Acesso:"), this), lbl_nivel_acesso);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);

    TimerIdentFid.setEnabled(false);
    eventos_ = new EventWiring(this);
    eventos_->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .queryUnload([this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); })
        .formKeyDown([this](int& tecla, int shift) { Form_KeyDown(tecla, shift); })
        .gotFocus(dtcbo_usuario, [this] { dtcbo_usuario_GotFocus(); })
        .lostFocus(dtcbo_usuario, [this] { dtcbo_usuario_LostFocus(); })
        .keyPress(dtcbo_usuario, [this](int& k) { dtcbo_usuario_KeyPress(k); })
        .gotFocus(txt_senha, [this] { txt_senha_GotFocus(); })
        .lostFocus(txt_senha, [this] { txt_senha_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar)
        .timer(TimerIdentFid, [this] { TimerIdentFid_Timer(); });
}

// The port is a child object, deleted only after this body has run, so it can still be closed
// here.
frm_identificacao::~frm_identificacao() { fechaPorta(); }

void frm_identificacao::Form_Load()
{
    CentralizaForm(this);
    dtcbo_usuario->clear();
    // Only users with status "A" are listed. The code travels as the item's data, which
    // escolheUsuario and the later lookups rely on.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Usuario WHERE Situacao = ? ORDER BY Nome"), {QStringLiteral("A")});
    for (int i = 0; i < rs.count(); ++i) dtcbo_usuario->addItem(rs.at(i, "Nome").toString(), rs.at(i, "Codigo").toInt());
    // Adding to an empty combo selects its first item; -1 undoes that, so nobody is preselected.
    dtcbo_usuario->setCurrentIndex(-1);
    // A missing or non-numeric setting converts to 0, which keeps the reader off.
    porta_ = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Porta Leitor RFID"), gArquivoIni).trimmed().toInt();
    // The user is the first thing typed.
    dtcbo_usuario->setFocus();
}

// The window manager may give the first focus to any box: the login starts on the user.
void frm_identificacao::Form_Activate()
{
    // Only the first activation places the focus; later ones leave it where the user had it.
    if (ativada_) return;
    ativada_ = true;
    if (dtcbo_usuario->currentIndex() < 0) dtcbo_usuario->setFocus();
}

bool frm_identificacao::escolheUsuario(int codigo)
{
    // findData gives -1 for an unlisted code, so a failed choice also clears the previous
    // selection.
    const int i = dtcbo_usuario->findData(codigo);
    dtcbo_usuario->setCurrentIndex(i);
    return i >= 0;
}

void frm_identificacao::MostraNivelAcesso(int nivel)
{
    // A level without a name leaves the label as it was. Names under 15 characters are padded with
    // spaces, longer ones are kept whole.
    const QString nome = NomeNivelAcesso(nivel);
    if (!nome.isEmpty()) lbl_nivel_acesso->setText(nome.leftJustified(15, u' '));
}

void frm_identificacao::dtcbo_usuario_GotFocus()
{
    // The focus can come back while the port is still open, for instance after a move to Cancelar,
    // which runs no LostFocus; it isn't opened twice.
    if (porta_ <= 0 || MSCommIdentFid->isOpen()) return;
    MSCommIdentFid->setPortName(nomePorta(porta_));
    MSCommIdentFid->setBaudRate(QSerialPort::Baud9600);
    MSCommIdentFid->setDataBits(QSerialPort::Data8);
    MSCommIdentFid->setParity(QSerialPort::NoParity);
    MSCommIdentFid->setStopBits(QSerialPort::OneStop);
    MSCommIdentFid->setFlowControl(QSerialPort::NoFlowControl);
    // A reader that cannot be opened leaves the typed login working.
    if (!MSCommIdentFid->open(QIODevice::ReadOnly)) return;
    // Drops bytes already received, so a card passed earlier is not taken for this login.
    MSCommIdentFid->clear(QSerialPort::Input);
    TimerIdentFid.setInterval(500);
    TimerIdentFid.setEnabled(true);
}

void frm_identificacao::fechaPorta()
{
    // Can be called in any state, as the destructor, the list's LostFocus and the timer handler
    // do.
    TimerIdentFid.setEnabled(false);
    if (MSCommIdentFid->isOpen()) MSCommIdentFid->close();
}

void frm_identificacao::dtcbo_usuario_LostFocus()
{
    fechaPorta();
    // Leaving the list with nothing chosen is allowed and tells nothing.
    if (dtcbo_usuario->currentIndex() < 0) return;
    if (usuario_->LocalizarCodigo(dtcbo_usuario->currentData().toInt())) {
        MostraNivelAcesso(usuario_->NivelAcesso);
        // The list was loaded with "A" users only, so this catches a status changed since then. No
        // is the preset answer.
        if (usuario_->Situacao == u"I") {
            const int r = kvt::ui::MsgBox(QStringLiteral("Atenção!\nEste usuário está inativo\nDeseja continuar?"),
                                          kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
                                          QStringLiteral("Usuário Inativo!"));
            if (r == kvt::ui::vbYes) {
                // Keeps Ok as the default button even after the password box loses the focus.
                okPadrao_ = true;
                eventos_->defaultButton(cmd_ok);
            } else {
                dtcbo_usuario->setFocus();
            }
        }
        return;
    }
    RecusaCampo(QStringLiteral("Usuário não cadastrado."), dtcbo_usuario);
    dtcbo_usuario->setCurrentIndex(-1);
    lbl_nivel_acesso->clear();
}

void frm_identificacao::entra()
{
    // Needs usuario_ already loaded with the accepted user; both callers look it up just before.
    tentativas_ = 0;
    gUsuario = usuario_->Codigo;
    gNomeUsuario = usuario_->Nome;
    gNivelAcessoUsuario = usuario_->NivelAcesso;
    GravaAuditoria(1, kTela, 16);
    fechando_ = true;
    accept();
}

void frm_identificacao::cmd_ok_Click()
{
    // One action of the user is one check: a press that arrives while a check is being told
    // (its message open) starts no other.
    if (conferindo_ || fechando_) return;
    if (dtcbo_usuario->currentIndex() < 0) return;
    // Nothing typed is not a try: the password is asked for.
    if (txt_senha->text().isEmpty()) {
        txt_senha->setFocus();
        return;
    }
    conferindo_ = true;
    // Clears the flag on every way out of the function, early returns included.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{conferindo_};
    // Counted before the check: the first wrong password makes it 1 and the message asks for try
    // 2, the second asks for try 3, and the third fails the test below and refuses the login.
    ++tentativas_;
    const int codigo = dtcbo_usuario->currentData().toInt();
    const bool achou = usuario_->LocalizarCodigo(codigo);
    if (achou && ConfereSenhaUsuario(*usuario_, txt_senha->text())) {
        entra();
        return;
    }
    // With no record found, usuario_ has no name to log, so the text shown in the list is used.
    GravaAuditoria(1, kTela, 17, achou ? usuario_->Nome : dtcbo_usuario->currentText());
    if (tentativas_ < 3) {
        RecusaCampo(QStringLiteral("Senha informada não confere.\nInforme pela %1a vez.").arg(tentativas_ + 1),
                    txt_senha, QStringLiteral("Senha Inválida!"));
        txt_senha->clear();
        return;
    }
    tentativas_ = 0;
    kvt::ui::MsgBox(QStringLiteral("Acesso não autorizado.\nEste aplicativo será fechado."), kvt::ui::vbInformation,
                    QStringLiteral("Senha Inválida!"));
    recusou_ = true;
    fechando_ = true;
    reject();
}

void frm_identificacao::cmd_cancelar_Click()
{
    // On No the dialog stays open, with the password emptied and ready to be typed again.
    if (!ConfirmaSaidaSistema()) {
        txt_senha->clear();
        txt_senha->setFocus();
        return;
    }
    GravaAuditoria(1, kTela, 11, QStringLiteral("K.V.T."));
    GravaFinalizaKvt();
    // Both flags are set before reject(), so whatever reacts to the close already sees them.
    encerrou_ = true;
    fechando_ = true;
    reject();
    EncerraPrograma();
}

void frm_identificacao::TimerIdentFid_Timer()
{
    if (!MSCommIdentFid->isOpen()) return;
    // A zero timeout takes in what is pending without holding up the interface.
    MSCommIdentFid->waitForReadyRead(0);
    const QByteArray lido = MSCommIdentFid->readAll();
    if (lido.isEmpty()) return;
    // Whatever has arrived by this tick is taken as one frame. Another length is reported and
    // dropped, and the port stays open for a new pass of the card.
    if (lido.size() != kTamanhoQuadro) {
        // The frame is never shown: it carries the badge id.
        kvt::ui::MsgBox(QStringLiteral("Leitura do cartão não reconhecida.\nTamanho=%1").arg(lido.size()));
        return;
    }
    // Closed before the lookups, so no further tick can start a second login.
    fechaPorta();
    // The id is bytes 3 to 18, counting from 0.
    const QString cartao = QString::fromLatin1(lido.mid(3, 16));
    cCartaoAbastecimento badge;
    if (!badge.LocalizarCartao(gEmpresa, cartao)) return;
    cFuncionario funcionario;
    if (!funcionario.LocalizarCodigo(badge.Empresa, badge.CodigoFuncionario)) {
        txt_senha->setFocus();
        return;
    }
    escolheUsuario(funcionario.CodigoUsuario);
    if (!usuario_->LocalizarCodigo(funcionario.CodigoUsuario)) {
        txt_senha->setFocus();
        return;
    }
    MostraNivelAcesso(usuario_->NivelAcesso);
    // The badge identifies the user; no password is read back.
    entra();
}

void frm_identificacao::Form_QueryUnload(int& cancel, int)
{
    // Set by a login, a refusal or a confirmed cancel; a close by other means, such as the close
    // box, must be confirmed here.
    if (fechando_) return;
    if (!ConfirmaSaidaSistema()) {
        cancel = 1;
        return;
    }
    fechando_ = true;
}

void frm_identificacao::Form_KeyDown(int& keyCode, int shift)
{
    // With Shift, Ctrl or Alt held, the key passes on untouched.
    if (shift) return;
    if (keyCode == vbKeyF11) {
        keyCode = 0;
        // The focus moves to the button first, so leaving the user list runs its check before the
        // password is tested; Cancelar, wired as unchecked, skips that.
        kvt::shell::clickByKey(cmd_ok);
    } else if (keyCode == vbKeyF12) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_cancelar);
    }
}

void frm_identificacao::dtcbo_usuario_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    // Zero swallows the Enter, so it has no effect beyond the move to the password.
    keyAscii = 0;
    // Enter in the open list chooses the user it points at, then moves on.
    if (dtcbo_usuario->view() && dtcbo_usuario->view()->isVisible()) {
        // The row is -1 when the open list points at nothing, and the selection is then kept.
        const int linha = dtcbo_usuario->view()->currentIndex().row();
        if (linha >= 0) dtcbo_usuario->setCurrentIndex(linha);
        dtcbo_usuario->hidePopup();
    }
    txt_senha->setFocus();
}

void frm_identificacao::txt_senha_GotFocus()
{
    txt_senha->selectAll();
    // Enter clicks Ok while the password has the focus; leaving the box takes that away, unless an
    // inactive user was accepted.
    eventos_->defaultButton(cmd_ok);
}

void frm_identificacao::txt_senha_LostFocus()
{
    if (!okPadrao_) eventos_->defaultButton(nullptr);
}

}  // namespace kvt::shell
