/*
 * Runs a dialog that asks for the reason for an operation and stores it as a record. Form_Activate
 * takes the request out of the global gString and splits it into the operation shown, the calling
 * screen and the operator code, which GravaJustificativa later writes beside the typed text. The
 * answer returns through the same gString, so the caller must fill it before the dialog is
 * activated and read it after the dialog closes. Because the request is cleared as soon as it is
 * read, an empty gString on return means nothing was stored.
 */
#include "convenience/justificativa.h"

#include "platform/clock.h"
#include "platform/ui.h"
#include "records/cMovimentoJustificativa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rede.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::convenience {

namespace {
const QString kNome = QStringLiteral("MovimentoJustificativa");
}  // namespace

MovimentoJustificativa::MovimentoJustificativa(QWidget* parent) : QDialog(parent)
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Justificativa"));
    lblOperacao = new QLabel(this);
    lblOperacao->setObjectName(QStringLiteral("lblOperacao"));
    txtJustificativa = kvt::shell::Campo(this, "txtJustificativa");
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Operação"), this), 0, 0);
    g->addWidget(lblOperacao, 0, 1, 1, 2);
    auto* rotulo = new QLabel(QStringLiteral("Justificativa"), this);
    rotulo->setBuddy(txtJustificativa);
    g->addWidget(rotulo, 1, 0);
    g->addWidget(txtJustificativa, 1, 1, 1, 2);
    g->addWidget(cmd_ok, 2, 1);
    g->addWidget(cmd_sair, 2, 2);
    resize(560, 140);

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .unload([this](int& c) { Form_Unload(c); })
        .gotFocus(txtJustificativa, [this] { txtJustificativa_GotFocus(); })
        .keyPress(txtJustificativa, [this](int& k) { txtJustificativa_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

void MovimentoJustificativa::Form_Load()
{
    CentralizaForm(this);
    GravaAuditoria(1, kNome, 1);
}

void MovimentoJustificativa::Form_Activate()
{
    // Activation can happen more than once while the dialog is open. The first one empties
    // gString, so later ones stop here and keep the request already read.
    if (gString.isEmpty()) return;
    parametros_ = gString;
    gString.clear();
    lblOperacao->setText(RetiraCampoTexto(1, parametros_));
    formulario_ = RetiraCampoTexto(2, parametros_);
    // Text that is not a number gives operator 0.
    operador_ = RetiraCampoTexto(3, parametros_).trimmed().toInt();
    txtJustificativa->setFocus();
}

void MovimentoJustificativa::Form_KeyDown(int& k, int)
{
    if (k != kvt::shell::vbKeyF11) return;
    k = 0;
    kvt::shell::clickByKey(cmd_ok);
}

void MovimentoJustificativa::Form_Unload(int&) { GravaAuditoria(1, kNome, 11); }

void MovimentoJustificativa::txtJustificativa_GotFocus() { txtJustificativa->selectAll(); }

void MovimentoJustificativa::txtJustificativa_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    // Enter only moves to the Ok button; the record is stored by a further key press or click
    // there.
    cmd_ok->setFocus();
}

int MovimentoJustificativa::GravaJustificativa()
{
    cMovimentoJustificativa j;
    j.Codigo = 0;   // the database gives the code
    j.Data = kvt::clock::today();
    j.Hora = kvt::clock::time();
    j.Operacao = lblOperacao->text();
    j.CodigoUsuario = gUsuario;
    j.Formulario = formulario_;
    j.Computador = BuscaNomeHost() + QStringLiteral(" - ") + BuscaEnderecoIP();
    j.Justificativa = txtJustificativa->text();
    j.CodigoFuncionario = operador_;
    j.Complemento = QString();
    GravaAuditoria(1, kNome, 10, QStringLiteral("Operacao:") + j.Operacao);
    GravaAuditoria(2, kNome, 10, QStringLiteral(" Justif:") + j.Justificativa);
    // Codigo goes in as 0 and is read back after the insert. A failed insert returns 0, which
    // cmd_ok_Click tells apart by testing for a code above zero.
    return j.Incluir() ? j.Codigo : 0;
}

void MovimentoJustificativa::cmd_ok_Click()
{
    // Trimming serves only this test: a text of blanks is refused, but an accepted one is stored
    // with its outer blanks.
    if (txtJustificativa->text().trimmed().isEmpty()) {
        kvt::ui::MsgBox(QStringLiteral("Informe a justificativa desta operação."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txtJustificativa->setFocus();
        return;
    }
    // Cleared before the insert so that a failure leaves the empty answer. A stored record with
    // code 57 answers OK|@|57|@|.
    gString.clear();
    if (const int codigo = GravaJustificativa(); codigo > 0)
        gString = QStringLiteral("OK|@|") + QString::number(codigo) + QStringLiteral("|@|");
    else
        kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir o registro de justificativa!"), kvt::ui::vbCritical,
                        QStringLiteral("Erro de Integridade!"));
    // The dialog closes after a failed insert too, so the typed text is gone and the caller must
    // open it again to retry.
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void MovimentoJustificativa::cmd_sair_Click()
{
    gString.clear();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::convenience
