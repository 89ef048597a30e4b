/*
 * Gives processing screens their common frame: a grid of fields, the Ok and Sair buttons with
 * their keys, and the helpers a run needs for questions, date checks, the wait box and audit rows.
 * A click or its key ends in cmd_ok_Click, which calls Processa with a flag held so that runs
 * cannot nest. Two more flags keep the opening and closing audit rows to one each.
 */
#include "shell/tela_processamento.h"

#include "platform/currency.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace kvt::shell {

void MostraMensagensProcessamento(const MensagensProcessamento& mensagens)
{
    // The messages appear one at a time in list order; an empty list shows nothing.
    for (const MensagemProcessamento& m : mensagens) ui::MsgBox(m.texto, m.estilo, m.titulo);
}

// The second button, No, is the default, so pressing Enter at once declines; only an explicit Yes
// answers true. `icone` is merged into the style bits.
bool PerguntaSimNao(const QString& texto, const QString& titulo, int icone)
{
    return ui::MsgBox(texto, ui::vbYesNo | ui::vbDefaultButton2 | icone, titulo) == ui::vbYes;
}

bool ConfirmaProcessamento(const QString& nomeEmpresa, const QString& sentenca, const QString& titulo)
{
    return PerguntaSimNao(QStringLiteral("Na empresa ") + nomeEmpresa + u'\n' + sentenca +
                              QStringLiteral("\n\nDeseja realmente fazer este processamento?"),
                          titulo);
}

TelaProcessamento::TelaProcessamento(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : QDialog(parent), nomeTela_(nomeTela)
{
    setObjectName(nomeTela);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    grade_ = new QGridLayout(frmDados);
    raiz->addWidget(frmDados);
    cmd_ok = Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("Ok (F11)"));
    cmd_sair = Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("Sair (F6)"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    raiz->addLayout(botoes);
    eventos_ = new EventWiring(this);
    eventos_->load([this] { Form_Load(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .formKeyDown([this](int& tecla, int shift) { Form_KeyDown(tecla, shift); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

TelaProcessamento::~TelaProcessamento() = default;

int TelaProcessamento::linha(const QString& rotulo, QWidget* campo)
{
    // Read before the field is added, since adding it raises the count: the field lands below the
    // existing rows, and the returned row lets the caller place more beside it.
    const int n = grade_->rowCount();
    CampoRotulado(grade_, rotulo, campo, n, 0);
    return n;
}

QLineEdit* TelaProcessamento::campoData(const char* nome)
{
    QLineEdit* c = CampoData(frmDados, nome);
    // With 25/12/2024 in the field, focus selects 25/12, so typing replaces day and month and
    // leaves the year.
    eventos_->gotFocus(c, [c] { c->setSelection(0, 5); }, c->objectName() + QStringLiteral("_GotFocus"));
    return c;
}

void TelaProcessamento::Form_Load()
{
    // A repeated load writes no second opening row.
    if (carregada_) return;
    carregada_ = true;
    if (auditoriaAbertura_) GravaAuditoria(1, nomeTela_, 1, QString());
}

void TelaProcessamento::Form_Unload(int&)
{
    if (descarregada_) return;
    descarregada_ = true;
    // `auditoriaAbertura_` governs this closing row (operation 11) as well as the opening one
    // (operation 1).
    if (auditoriaAbertura_) GravaAuditoria(1, nomeTela_, 11, QString());
}

void TelaProcessamento::Form_KeyDown(int& keyCode, int shift)
{
    // With Shift, Ctrl or Alt held the key passes on untouched, as does any key other than F11 and
    // F6.
    if (shift != 0) return;
    QPushButton* botao = keyCode == vbKeyF11 ? cmd_ok : keyCode == vbKeyF6 ? cmd_sair : nullptr;
    if (!botao) return;
    keyCode = 0;
    clickByKey(botao);
}

void TelaProcessamento::cmd_ok_Click()
{
    // A key pressed again while a question of the run is shown starts no second run.
    if (std::exchange(rodando_, true)) return;
    // The destructor clears the flag on every way out, an exception from Processa included.
    struct Fim {
        bool& r;
        ~Fim() { r = false; }
    } fim{rodando_};
    // An Aguarde created inside Processa must be gone by now, because Sair stays disabled while it
    // lives.
    if (Processa() && cmd_sair->isEnabled()) cmd_sair->setFocus();
}

void TelaProcessamento::cmd_sair_Click() { eventos_->unloadMe(); }

// Checks stop at the first refusal, which names the field concerned. Equal dates pass as a one-day
// period: 10/03 to 10/03 is accepted, 10/03 to 09/03 refused.
bool TelaProcessamento::ValidaPeriodo(QLineEdit* inicial, QLineEdit* final) const
{
    const QDate de = DataDoCampo(inicial);
    if (!de.isValid()) return RecusaCampo(QStringLiteral("Informe a data inicial."), inicial);
    const QDate ate = DataDoCampo(final);
    if (!ate.isValid()) return RecusaCampo(QStringLiteral("Informe a data final."), final);
    if (ate < de)
        return RecusaCampo(QStringLiteral("A data final deve ser igual ou maior que ") + inicial->text() + QStringLiteral(" ."), final);
    return true;
}

void TelaProcessamento::AuditaProcessamento(const QString& texto) const
{
    GravaAuditoria(1, nomeTela_, AuditoriaProcessamento, texto);
}

// Lives for the length of a run: construction disables the buttons and shows the box, destruction
// undoes both, so an early return needs no cleanup. The screen must outlive it.
TelaProcessamento::Aguarde::Aguarde(TelaProcessamento* tela) : tela_(tela), caixa_(new frmAguarde(tela))
{
    // A disabled button would hand its focus on to the next field (and run that field's focus
    // events); the screen puts the focus back after the run.
    for (QPushButton* b : {tela_->cmd_ok, tela_->cmd_sair}) {
        if (b->hasFocus()) b->clearFocus();
        b->setEnabled(false);
    }
    const QRect g = tela_->geometry();
    // Qt gives the geometry in pixels and the box receives twips, 15 to a pixel: a screen 400
    // pixels wide is passed as 6000.
    const kvt::Currency twips(15);
    caixa_->show();
    caixa_->MostraMensagens(QStringLiteral("Processando!"), tela_->windowTitle(), kvt::Currency(g.top()) * twips,
                            kvt::Currency(g.left()) * twips, kvt::Currency(g.width()) * twips,
                            kvt::Currency(g.height()) * twips);
}

TelaProcessamento::Aguarde::~Aguarde()
{
    caixa_->Finaliza();
    // Deletion waits for the event loop, so the box is not destroyed in the middle of its own
    // events.
    caixa_->deleteLater();
    tela_->cmd_ok->setEnabled(true);
    tela_->cmd_sair->setEnabled(true);
    tela_->activateWindow();
}

}  // namespace kvt::shell
