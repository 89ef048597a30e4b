#include "shell/kvt_dialogos.h"
#include "shell/frm_troca_senha.h"

#include "platform/ui.h"
#include "records/cUsuario.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    for (QLineEdit* e : {txtSenhaAtual, txtSenhaNova1, txtSenhaNova2}) {
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
    }
    cmd_ok->setAutoDefault(false);
    cmd_cancelar->setAutoDefault(false);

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
    connect(cmd_ok, &QPushButton::clicked, this, [this] { cmd_ok_Click(); });
    connect(cmd_cancelar, &QPushButton::clicked, this, [this] { cmd_cancelar_Click(); });
    Form_Load();
}

AlteracaoSenha::~AlteracaoSenha() = default;

void AlteracaoSenha::Form_Load()
{
    CentralizaForm(this);
    tentativas_ = 0;
    if (gString.isEmpty()) return;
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

bool AlteracaoSenha::ValidaSenhaAtual()
{
    ++tentativas_;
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
    fechando_ = true;
    reject();
    return false;
}

bool AlteracaoSenha::ValidaSenhaNova()
{
    if (!ValidaSenhaAtual()) return false;
    const QString nova = txtSenhaNova1->text();
    auto recusa = [this](const QString& texto, QLineEdit* foco) {
        kvt::ui::MsgBox(texto, kvt::ui::vbInformation, kTituloInvalido);
        foco->setFocus();
        return false;
    };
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
    const QString hash = CodificaSenha(txtSenhaNova1->text());
    const QString anterior = usuario_->Senha;
    usuario_->Senha = hash;
    if (!hash.isEmpty() && usuario_->Alterar(usuario_->Codigo)) {
        GravaAuditoria(1, kTela, 10, usuario_->Nome + QStringLiteral(" - Senha Alterada."));
        return;
    }
    usuario_->Senha = anterior;
    GravaAuditoria(1, kTela, 22, usuario_->Nome + QStringLiteral(" - Erro ao alterar Senha."));
    kvt::ui::MsgBox(QStringLiteral("Não foi possível alterar a senha."), kvt::ui::vbCritical,
                    QStringLiteral("Erro de Integridade!"));
}

void AlteracaoSenha::cmd_cancelar_Click()
{
    if (!ConfirmaSaidaSistema()) {
        txtSenhaAtual->clear();
        txtSenhaAtual->setFocus();
        return;
    }
    GravaAuditoria(1, kTela, 11, QStringLiteral("K.V.T."));
    GravaFinalizaKvt();
    fechando_ = true;
    reject();
    EncerraPrograma();
}

void AlteracaoSenha::closeEvent(QCloseEvent* e)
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

void AlteracaoSenha::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F11) {
        cmd_ok_Click();
        return;
    }
    if (e->key() == Qt::Key_F12) {
        cmd_cancelar_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool AlteracaoSenha::eventFilter(QObject* obj, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(obj);
    if (caixa && e->type() == QEvent::FocusIn) caixa->selectAll();
    if (caixa == txtSenhaAtual && e->type() == QEvent::FocusOut) cmd_ok->setDefault(false);
    if (caixa && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (caixa == txtSenhaAtual) {
                if (!txtSenhaAtual->text().isEmpty() && ValidaSenhaAtual()) txtSenhaNova1->setFocus();
            } else if (caixa == txtSenhaNova1) {
                txtSenhaNova2->setFocus();
            } else {
                cmd_ok->setFocus();
            }
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

}  // namespace kvt::shell
