#include "shell/kvt_dialogos.h"
#include "shell/frm_identificacao.h"

#include "platform/ui.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cFuncionario.h"
#include "records/cUsuario.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QVBoxLayout>

namespace kvt::shell {

namespace {

const QString kTela = QStringLiteral("frm_identificacao");
constexpr int kTamanhoQuadro = 23;

std::function<QString(int)>& resolvedorPorta()
{
    static std::function<QString(int)> f;
    return f;
}

}  // namespace

void frm_identificacao::setNomePorta(std::function<QString(int)> f) { resolvedorPorta() = std::move(f); }

QString frm_identificacao::nomePorta(int numero)
{
    if (resolvedorPorta()) return resolvedorPorta()(numero);
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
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
    dtcbo_usuario->setObjectName(QStringLiteral("dtcbo_usuario"));
    txt_senha->setObjectName(QStringLiteral("txt_senha"));
    lbl_nivel_acesso->setObjectName(QStringLiteral("lbl_nivel_acesso"));
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_cancelar->setObjectName(QStringLiteral("cmd_cancelar"));
    MSCommIdentFid->setObjectName(QStringLiteral("MSCommIdentFid"));
    TimerIdentFid.setParent(this);  // its ticks go on while this screen is the modal one
    TimerIdentFid.setObjectName(QStringLiteral("TimerIdentFid"));
    txt_senha->setEchoMode(QLineEdit::Password);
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

    dtcbo_usuario->installEventFilter(this);
    txt_senha->installEventFilter(this);
    connect(cmd_ok, &QPushButton::clicked, this, [this] { cmd_ok_Click(); });
    connect(cmd_cancelar, &QPushButton::clicked, this, [this] { cmd_cancelar_Click(); });
    TimerIdentFid.setEnabled(false);
    TimerIdentFid.setHandler([this] { TimerIdentFid_Timer(); });
    Form_Load();
}

frm_identificacao::~frm_identificacao() { fechaPorta(); }

void frm_identificacao::Form_Load()
{
    CentralizaForm(this);
    dtcbo_usuario->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Usuario WHERE Situacao = ? ORDER BY Nome"), {QStringLiteral("A")});
    for (int i = 0; i < rs.count(); ++i) dtcbo_usuario->addItem(rs.at(i, "Nome").toString(), rs.at(i, "Codigo").toInt());
    dtcbo_usuario->setCurrentIndex(-1);
    porta_ = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Porta Leitor RFID"), gArquivoIni).trimmed().toInt();
}

bool frm_identificacao::escolheUsuario(int codigo)
{
    const int i = dtcbo_usuario->findData(codigo);
    dtcbo_usuario->setCurrentIndex(i);
    return i >= 0;
}

void frm_identificacao::MostraNivelAcesso(int nivel)
{
    const QString nome = NomeNivelAcesso(nivel);
    if (!nome.isEmpty()) lbl_nivel_acesso->setText(nome.leftJustified(15, u' '));
}

void frm_identificacao::dtcbo_usuario_GotFocus()
{
    if (porta_ <= 0 || MSCommIdentFid->isOpen()) return;
    MSCommIdentFid->setPortName(nomePorta(porta_));
    MSCommIdentFid->setBaudRate(QSerialPort::Baud9600);
    MSCommIdentFid->setDataBits(QSerialPort::Data8);
    MSCommIdentFid->setParity(QSerialPort::NoParity);
    MSCommIdentFid->setStopBits(QSerialPort::OneStop);
    MSCommIdentFid->setFlowControl(QSerialPort::NoFlowControl);
    // A reader that cannot be opened leaves the typed login working.
    if (!MSCommIdentFid->open(QIODevice::ReadOnly)) return;
    MSCommIdentFid->clear(QSerialPort::Input);
    TimerIdentFid.setInterval(500);
    TimerIdentFid.setEnabled(true);
}

void frm_identificacao::fechaPorta()
{
    TimerIdentFid.setEnabled(false);
    if (MSCommIdentFid->isOpen()) MSCommIdentFid->close();
}

void frm_identificacao::dtcbo_usuario_LostFocus()
{
    fechaPorta();
    if (dtcbo_usuario->currentIndex() < 0) return;
    if (usuario_->LocalizarCodigo(dtcbo_usuario->currentData().toInt())) {
        MostraNivelAcesso(usuario_->NivelAcesso);
        if (usuario_->Situacao == u"I") {
            const int r = kvt::ui::MsgBox(QStringLiteral("Atenção!\nEste usuário está inativo\nDeseja continuar?"),
                                          kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
                                          QStringLiteral("Usuário Inativo!"));
            if (r == kvt::ui::vbYes) cmd_ok->setDefault(true);
            else dtcbo_usuario->setFocus();
        }
        return;
    }
    kvt::ui::MsgBox(QStringLiteral("Usuário não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    dtcbo_usuario->setCurrentIndex(-1);
    lbl_nivel_acesso->clear();
    dtcbo_usuario->setFocus();
}

void frm_identificacao::entra()
{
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
    if (dtcbo_usuario->currentIndex() < 0) return;
    ++tentativas_;
    const int codigo = dtcbo_usuario->currentData().toInt();
    const bool achou = usuario_->LocalizarCodigo(codigo);
    if (achou && ConfereSenhaUsuario(*usuario_, txt_senha->text())) {
        entra();
        return;
    }
    GravaAuditoria(1, kTela, 17, achou ? usuario_->Nome : dtcbo_usuario->currentText());
    if (tentativas_ < 3) {
        kvt::ui::MsgBox(QStringLiteral("Senha informada não confere.\nInforme pela %1a vez.").arg(tentativas_ + 1),
                        kvt::ui::vbInformation, QStringLiteral("Senha Inválida!"));
        txt_senha->clear();
        txt_senha->setFocus();
        return;
    }
    tentativas_ = 0;
    kvt::ui::MsgBox(QStringLiteral("Acesso não autorizado.\nEste aplicativo será fechado."), kvt::ui::vbInformation,
                    QStringLiteral("Senha Inválida!"));
    fechando_ = true;
    reject();
}

void frm_identificacao::cmd_cancelar_Click()
{
    if (!ConfirmaSaidaSistema()) {
        txt_senha->clear();
        txt_senha->setFocus();
        return;
    }
    GravaAuditoria(1, kTela, 11, QStringLiteral("K.V.T."));
    GravaFinalizaKvt();
    encerrou_ = true;
    fechando_ = true;
    reject();
    EncerraPrograma();
}

void frm_identificacao::TimerIdentFid_Timer()
{
    if (!MSCommIdentFid->isOpen()) return;
    MSCommIdentFid->waitForReadyRead(0);
    const QByteArray lido = MSCommIdentFid->readAll();
    if (lido.isEmpty()) return;
    if (lido.size() != kTamanhoQuadro) {
        // The frame is never shown: it carries the badge id.
        kvt::ui::MsgBox(QStringLiteral("Leitura do cartão não reconhecida.\nTamanho=%1").arg(lido.size()));
        return;
    }
    fechaPorta();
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

void frm_identificacao::closeEvent(QCloseEvent* e)
{
    if (fechando_) {
        e->accept();
        return;
    }
    if (!ConfirmaSaidaSistema()) {
        e->ignore();
        return;
    }
    fechando_ = true;
    e->accept();
}

void frm_identificacao::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F11) {
        cmd_ok_Click();
        return;
    }
    if (e->key() == Qt::Key_F12) {
        cmd_cancelar_Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frm_identificacao::eventFilter(QObject* obj, QEvent* e)
{
    if (obj == dtcbo_usuario) {
        if (e->type() == QEvent::FocusIn) dtcbo_usuario_GotFocus();
        else if (e->type() == QEvent::FocusOut) dtcbo_usuario_LostFocus();
        else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                txt_senha->setFocus();
                return true;
            }
        }
    } else if (obj == txt_senha) {
        if (e->type() == QEvent::FocusIn) {
            txt_senha->selectAll();
            cmd_ok->setDefault(true);
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                cmd_ok_Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, e);
}

}  // namespace kvt::shell
