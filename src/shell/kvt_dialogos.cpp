/*
 * Makes the named controls and labels that screens share, and implements three small dialogs. The
 * message and chooser dialogs read their input from the global gString in Form_Load, so the caller
 * has to fill it before they load. EventWiring routes the widgets' events to their handler
 * methods. The message empties gString once it has read it, while the chooser writes its answer
 * there in Form_Unload, ready to be read after closing. The wait box takes its texts as arguments
 * instead.
 */
#include "shell/kvt_dialogos.h"

#include <QLineEdit>
#include <QObject>

#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <algorithm>
#include <utility>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kvt::shell {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    if (!dica.isEmpty()) b->setToolTip(dica);
    // Buttons inside a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then click one of them.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* Campo(QWidget* pai, const char* nome)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

void RotuloInteiro(QLabel* rotulo)
{
    QString texto = rotulo->text();
    // With a buddy the "&" marks the mnemonic and is not drawn, so it must not count in the width;
    // without one QLabel draws it as a plain character.
    if (rotulo->buddy()) texto.remove(u'&');
    const QFontMetrics fm(rotulo->font());
    const int tinta = fm.boundingRect(texto).width();
    const QMargins margens = rotulo->contentsMargins();
    // Ink 52 pixels wide over an advance of 50 gives a minimum of 52 plus the margins; a text
    // whose ink fits is left alone. This replaces an earlier minimum, whereas RotuloDeValor only
    // raises it.
    if (tinta > fm.horizontalAdvance(texto)) rotulo->setMinimumWidth(tinta + margens.left() + margens.right());
}

void RotuloDeValor(QLabel* rotulo, const QString& maior)
{
    const QFontMetrics fm(rotulo->font());
    const QMargins margens = rotulo->contentsMargins();
    // Margin and frame count twice, once for each side: a text 80 wide with margin 2, frame 1 and
    // no contents margins needs 80 + 4 + 2 = 86.
    const int largura = std::max(fm.boundingRect(maior).width(), fm.horizontalAdvance(maior)) + margens.left() + margens.right() +
                        2 * rotulo->margin() + 2 * rotulo->frameWidth();
    rotulo->setMinimumWidth(std::max(rotulo->minimumWidth(), largura));
}

void LarguraParaOTitulo(QWidget* janela)
{
    QFont negrito = janela->font();
    negrito.setBold(true);
    // The bar's icon, its three buttons and their margins.
    constexpr int kBarra = 4 * 30;
    const int largura = QFontMetrics(negrito).horizontalAdvance(janela->windowTitle()) + kBarra;
    // The minimum is only raised, so a shorter title set later keeps the wider window. A title 250
    // pixels wide asks for 370.
    if (janela->minimumWidth() < largura) janela->setMinimumWidth(largura);
}

void CampoRotulado(QGridLayout* g, const QString& texto, QWidget* campo, int linha, int coluna, int largura)
{
    auto* r = new QLabel(texto, g->parentWidget());
    // The buddy has to be set before RotuloInteiro runs, because that function drops the "&" from
    // the measured text only when there is one.
    r->setBuddy(campo);
    RotuloInteiro(r);
    g->addWidget(r, linha, coluna);
    g->addWidget(campo, linha, coluna + 1, 1, largura);
}

namespace {

// A masked date box the focus reaches by a key (Enter moving on, a screen's step) takes its typing
// from its first position, over what it shows, as Tab already gives it: the line edit alone leaves
// its cursor after the last character, where the digits typed next are lost. A click beside the
// text leaves the cursor there too: the digit typed next goes to the first blank of the mask, or
// over the date from its start when the mask is full.
class InicioDaMascara : public QObject {
public:
    using QObject::QObject;

protected:
    // Only moves the cursor and always answers false, so the field still handles the event itself
    // afterwards, with the cursor already in its new place.
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        auto* caixa = qobject_cast<QLineEdit*>(alvo);
        if (!caixa) return false;
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            // Mouse focus is left out because the click sets its own position; an existing
            // selection is kept, as moving the cursor would drop it.
            if (motivo != Qt::MouseFocusReason && !caixa->hasSelectedText()) caixa->setCursorPosition(0);
        } else if (e->type() == QEvent::MouseButtonPress) {
            clicada_ = true;
        } else if (e->type() == QEvent::KeyPress && std::exchange(clicada_, false)) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            const QString mostrado = caixa->displayText();
            // Steps in only for a digit typed with the cursor past the last character. With "12/
            // /    " shown, the first blank is at 3 and the digit starts the month; with
            // "01/05/2024" there is no blank, indexOf gives -1 and typing restarts at 0.
            if (t.size() == 1 && t.at(0).isDigit() && !caixa->hasSelectedText() && caixa->cursorPosition() >= mostrado.size()) {
                const int branco = int(mostrado.indexOf(u' '));
                caixa->setCursorPosition(branco < 0 ? 0 : branco);
            }
        }
        return false;
    }

private:
    // True from a mouse press in the field until the next key press.
    bool clicada_ = false;
};

}  // namespace

QLineEdit* CampoData(QWidget* pai, const char* nome)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setInputMask(QStringLiteral("99/99/9999"));
    // The field is the filter's parent, so the filter lives exactly as long as the field; each
    // field needs its own because of the click flag.
    c->installEventFilter(new InicioDaMascara(c));
    return c;
}

// text() drops the mask's blanks but keeps its slashes, so an empty field reads "//", which does
// not match the pattern and gives an invalid date.
QDate DataDoCampo(const QLineEdit* campo) { return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy")); }

// ---------------------------------------------------------------------------------------------
// Wait box

frmAguarde::frmAguarde(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAguarde"));
    setWindowTitle(QStringLiteral("Aguarde! Processando..."));
    setModal(false);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
}

int frmAguarde::twipsParaPixels(kvt::Currency twips)
{
    // 15 twips to a pixel at the 96 dpi the system's screens were drawn for.
    return int((twips / kvt::Currency(15)).toInt64());
}

void frmAguarde::MostraMensagens(const QString& titulo, const QString& mensagem, kvt::Currency topo,
                                 kvt::Currency esquerda, kvt::Currency largura, kvt::Currency altura)
{
    setGeometry(twipsParaPixels(esquerda), twipsParaPixels(topo), twipsParaPixels(largura),
                twipsParaPixels(altura));
    // Currency counts in ten-thousandths, so raw 2500 is 0.25. A box 3000 twips high puts the
    // title at 750 twips, or 50 pixels, and the message at 1800, or 120 pixels.
    topoTitulo_ = altura * kvt::Currency::fromRaw(2500);     // 25 %
    topoMensagem_ = altura * kvt::Currency::fromRaw(6000);   // 60 %
    const int w = twipsParaPixels(largura);
    // Both labels span the whole width from 0, and their centred alignment keeps the text in the
    // middle for any largura.
    lblTitulo->setGeometry(0, twipsParaPixels(topoTitulo_), w, lblTitulo->sizeHint().height());
    lblMensagem->setGeometry(0, twipsParaPixels(topoMensagem_), w, lblMensagem->sizeHint().height());
    // Pending events of the whole application are delivered here, so handlers of other windows may
    // run before this call returns.
    QApplication::processEvents();
    lblTitulo->setText(titulo);
    lblMensagem->setText(mensagem);
}

void frmAguarde::Finaliza()
{
    close();
}

void frmAguarde::FinalizaAbertas()
{
    // topLevelWidgets() returns a list of its own, so closing boxes inside the loop does not
    // disturb the iteration.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* aguarde = qobject_cast<frmAguarde*>(w); aguarde && aguarde->isVisible()) aguarde->Finaliza();
}

// ---------------------------------------------------------------------------------------------
// Important message

namespace {
// Serves both as the dialog's object name and as the name passed to GravaAuditoria.
const QString kMensagemImportante = QStringLiteral("MensagemImportante");
}

MensagemImportante::MensagemImportante(QWidget* parent) : QDialog(parent)
{
    setObjectName(kMensagemImportante);
    setWindowTitle(QStringLiteral("Mensagem Importante!"));
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    txtMensagem = new QTextBrowser(this);
    txtMensagem->setObjectName(QStringLiteral("txtMensagem"));
    chkConcordo = new QCheckBox(QStringLiteral("Mensagem lida, seguirei conforme a instrução acima."), this);
    chkConcordo->setObjectName(QStringLiteral("chkConcordo"));
    cmdContinuar = new QPushButton(QStringLiteral("&Continuar"), this);
    cmdContinuar->setObjectName(QStringLiteral("cmdContinuar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(txtMensagem);
    layout->addWidget(chkConcordo);
    layout->addWidget(cmdContinuar);
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .click(chkConcordo, [this] { chkConcordo_Click(); })
        .keyPress(chkConcordo, [this](int& k) { chkConcordo_KeyPress(k); })
        .lostFocus(chkConcordo, [this] { chkConcordo_LostFocus(); })
        .click(cmdContinuar, [this] { cmdContinuar_Click(); });
}

void MensagemImportante::Form_Load()
{
    CentralizaForm(this);
    GravaAuditoria(1, kMensagemImportante, 1, QString());
    cmdContinuar->setEnabled(true);
    // Without input there is nothing to confirm, so "&Continuar" stays enabled and the dialog can
    // be closed with it; with a message it is locked until the box is ticked.
    if (gString.isEmpty()) return;
    cmdContinuar->setEnabled(false);
    lblTitulo->setText(RetiraGString(1));
    const QString mensagem = RetiraGString(2);
    txtMensagem->setPlainText(mensagem);
    // The audit call gets only the first 40 characters of the message.
    GravaAuditoria(1, kMensagemImportante, 22, mensagem.left(40));
    gString.clear();
}

void MensagemImportante::Form_Activate()
{
    txtMensagem->setFocus();
}

// Shared by the click, Enter and lost-focus handlers, so the button follows the box after each of
// them. A ticked box also passes the focus on to "&Continuar", which must be enabled first because
// a disabled button cannot take it.
void MensagemImportante::confereLeitura()
{
    if (chkConcordo->isChecked()) {
        cmdContinuar->setEnabled(true);
        cmdContinuar->setFocus();
    } else {
        cmdContinuar->setEnabled(false);
    }
}

void MensagemImportante::chkConcordo_Click() { confereLeitura(); }

void MensagemImportante::chkConcordo_KeyPress(int& keyAscii)
{
    // Code 13 is Enter. It does not tick the box, it only applies the present state.
    if (keyAscii == 13) confereLeitura();
}

void MensagemImportante::chkConcordo_LostFocus() { confereLeitura(); }

void MensagemImportante::cmdContinuar_Click()
{
    // The slot is public and can be called directly, so the lock is checked here as well as by the
    // button.
    if (!cmdContinuar->isEnabled()) return;
    GravaAuditoria(1, kMensagemImportante, 10, QString());
    EventWiring::of(this)->unloadMe();
}

void MensagemImportante::Form_Unload(int&)
{
    GravaAuditoria(1, kMensagemImportante, 11, QString());
}

// ---------------------------------------------------------------------------------------------
// Option chooser

opcaoGeral::opcaoGeral(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("opcaoGeral"));
    setWindowTitle(QStringLiteral("Escolha a Opção"));
    lblEscolha = new QLabel(QStringLiteral("Escolha a Opção Desejada"), this);
    lblEscolha->setObjectName(QStringLiteral("lblEscolha"));
    lblObservacao = new QLabel(QStringLiteral("Observação"), this);
    lblObservacao->setObjectName(QStringLiteral("lblObservacao"));
    lblObservacao->setWordWrap(true);
    cboOpcao = new QComboBox(this);
    cboOpcao->setObjectName(QStringLiteral("cboOpcao"));
    cboOpcao->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A choice is confirmed with Ok (or Enter in the list); Cancelar and Esc leave without one.
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblEscolha);
    layout->addWidget(lblObservacao);
    layout->addWidget(cboOpcao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdCancelar);
    layout->addLayout(botoes);
    setMinimumWidth(360);
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .keyPress(cboOpcao, [this](int& k) { cboOpcao_KeyPress(k); })
        .click(cmdOk, [this] { cmdOk_Click(); })
        .click(cmdCancelar, [this] { cmdCancelar_Click(); })
        .cancelButton(cmdCancelar);
}

// Only the dialog's result is given here; the chosen option is put into gString by Form_Unload.
void opcaoGeral::cmdOk_Click() { EventWiring::of(this)->unloadMe(QDialog::Accepted); }

void opcaoGeral::cmdCancelar_Click()
{
    // Has to be set before unloading, because Form_Unload reads it to decide between an answer and
    // an empty gString.
    cancelado_ = true;
    EventWiring::of(this)->unloadMe();
}

void opcaoGeral::Form_Load()
{
    CentralizaForm(this);
    cancelado_ = false;
    cboOpcao->clear();
    // The list was just cleared, so Form_Unload finds no items and answers an empty gString.
    if (gString.isEmpty()) return;
    // Field 1 is the observation and field 2 the count; pair i then sits at 2i + 1 and 2i + 2, so
    // the third pair is in fields 7 and 8. A count that is not a number becomes 0 and adds no
    // items.
    const int n = RetiraGString(2).trimmed().toInt();
    for (int i = 1; i <= n; ++i) {
        // Long codes are replaced by 2i - 1, so the first three items would carry 1, 3 and 5. A
        // shorter code that is not a number becomes 0.
        const QString codigo = RetiraGString(2 * i + 1);
        // Codes of seven characters or more (server names) cannot be an item's number.
        const int numero = codigo.size() < 7 ? codigo.trimmed().toInt() : 2 * i - 1;
        cboOpcao->addItem(RetiraGString(2 * i + 2), numero);
    }
    const QString observacao = RetiraGString(1);
    lblObservacao->setText(observacao);
    // The title depends on this exact wording, so changing the text that callers send also changes
    // the window title.
    if (observacao == QStringLiteral("Selecione a Empresa para Conexão!"))
        setWindowTitle(QStringLiteral("Conexão Multi-Empresa"));
    // Lists of one or two options start on the first, longer ones on the third (index 2), which
    // exists from n = 3 on.
    if (cboOpcao->count() > 0) cboOpcao->setCurrentIndex(n < 3 ? 0 : 2);
}

void opcaoGeral::Form_Activate()
{
    // With the focus on the list, Enter can confirm the preselected option at once.
    cboOpcao->setFocus();
}

void opcaoGeral::cboOpcao_KeyPress(int& keyAscii)
{
    // Enter counts as Ok. cancelado_ is still false here, so Form_Unload answers the option shown.
    if (keyAscii != 13) return;
    EventWiring::of(this)->unloadMe(QDialog::Accepted);
}

void opcaoGeral::Form_Unload(int&)
{
    // Any close that did not set cancelado_ answers the current option, for example "3|@|Norte|@|"
    // for item number 3 captioned "Norte". The number is the one stored by Form_Load, so an item
    // with a long code answers its 2i - 1 and the caller has to map it back.
    if (cancelado_ || cboOpcao->count() == 0 || cboOpcao->currentIndex() < 0) gString.clear();
    else
        gString = QString::number(cboOpcao->currentData().toInt()) + QStringLiteral("|@|") + cboOpcao->currentText()
                  + QStringLiteral("|@|");
}

// The second button, No, is the default, so a stray Enter keeps the program open.
bool ConfirmaSaidaSistema()
{
    return kvt::ui::MsgBox(QStringLiteral("Deseja realmente sair do sistema?"),
                           kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
                           QStringLiteral("Sair do Sistema!")) == kvt::ui::vbYes;
}

}  // namespace kvt::shell
