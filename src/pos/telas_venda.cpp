/*
 * Builds and runs the sale screens of the till: a shared base with the operator, item, coupon and
 * closing areas, a typed-items screen, and two automation screens that add pump nozzles and a
 * menu. Constructors create controls, lay them out through montaTela and then wire handlers, in
 * that order, because placement needs the controls and wiring_ exists after ligaEventos. Form_Load
 * settles what an interrupted run left on the printer, Form_Activate prepares the company and
 * locks the item area, and ConfirmaIdentificacaoFuncionario unlocks it for an operator. The
 * screens share one engine, motor_, which holds coupon, operator and configuration and reaches the
 * widgets through the ganchos callbacks installed here. LiberaObjetos undoes the set-up on the way
 * out.
 */
#include "pos/telas_venda.h"
#include "pos/tef_venda.h"
#include "pos/venda_conveniencia.h"

#include "pos/automacao_venda.h"
#include "pos/dialogos_item.h"
#include "pos/cancelamento_venda.h"
#include "pos/fechamento_venda.h"
#include "pos/tef_funcoes.h"

#include "devices/balanca.h"
#include "devices/bematech.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_log_ecf.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "records/cAberturaCaixa.h"
#include "records/cProduto.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <utility>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kvt::pos {

using kvt::shell::EventWiring;
using kvt::ui::MsgBox;
using namespace kvt::devices::bematech;

namespace {

// The object name is part of the behaviour: focaControle and the focaRecusado hook find their
// target with findChild by this string, so renaming a control here without changing the callers
// makes the focus request do nothing. The parent owns the widget and deletes it.
template <class W>
W* controle(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// An ampersand in the text marks the Alt shortcut letter. A button given no hint is left without a
// tooltip.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {})
{
    auto* b = controle<QPushButton>(pai, nome);
    b->setText(texto);
    if (!dica.isEmpty()) b->setToolTip(dica);
    return b;
}

// The buddy link gives the ampersand its meaning: Alt plus the marked letter moves the focus to
// amigo. The label is returned so that it can be placed in a grid in the same expression.
QLabel* rotulo(QWidget* pai, const QString& texto, QWidget* amigo)
{
    auto* l = new QLabel(texto, pai);
    l->setBuddy(amigo);
    return l;
}

const QString kDicaOk = QStringLiteral("Confirma este registro de ponto de funcionário.");
const QString kDicaCancelar = QStringLiteral("Cancela este registro de ponto de funcionário.");


}  // namespace

// Ties the names by which the shell opens a screen to functions that create one. The lambdas pass
// no parent and keep no pointer, since a screen is deleted by Qt once it closes. The registrations
// of the dialogs follow from here too, so this must run before one of these screens or dialogs is
// asked for by name.
void registraTelasVenda()
{
    kvt::shell::registraTela(QStringLiteral("movimento_cupom_fiscal"), [] { return new movimento_cupom_fiscal(); });
    kvt::shell::registraTela(QStringLiteral("movimento_cupom_fiscal_auto"), [] { return new movimento_cupom_fiscal_auto(); });
    kvt::shell::registraTela(QStringLiteral("Movimento_Nfce_Auto"), [] { return new Movimento_Nfce_Auto(); });
    registraDialogosItem();
    registraDialogosVeiculo();
    registraVendaConveniencia();
    registraDialogosTef();
}

// --- TelaVenda ------------------------------------------------------------------------------------

TelaVenda::TelaVenda(TipoTela tela, QWidget* parent) : QWidget(parent), Timer2(this), motor_(tela)
{
    // The policy for the screen type passed to the engine decides the object name, the caption,
    // the layout of the operator frame and the timer's interval. Below, p.manual stands for the
    // typed-items screen.
    const PoliticaVenda& p = motor_.pol();
    setObjectName(p.formulario);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    setWindowTitle(p.legenda);
    // Qt deletes the screen after an accepted close, so a pointer to it must not be kept beyond
    // that point.
    setAttribute(Qt::WA_DeleteOnClose);

    frm_ponto = controle<QGroupBox>(this, "frm_ponto");
    frm_ponto->setTitle(QStringLiteral("Identificação de Funcionário"));
    txt_funcionario_ponto = controle<QLineEdit>(frm_ponto, "txt_funcionario_ponto");
    dtcboFuncionario = controle<QComboBox>(frm_ponto, "dtcboFuncionario");
    txt_senha_ponto = controle<QLineEdit>(frm_ponto, "txt_senha_ponto");
    txt_senha_ponto->setEchoMode(QLineEdit::Password);
    cmd_ok_ponto = botao(frm_ponto, "cmd_ok_ponto", p.manual ? QStringLiteral("O&K") : QStringLiteral("&OK"), kDicaOk);
    cmd_cancelar_ponto =
        botao(frm_ponto, "cmd_cancelar_ponto", p.manual ? QStringLiteral("Cancelar") : QStringLiteral("&Cancelar"), kDicaCancelar);
    auto* gp = new QGridLayout(frm_ponto);
    // The typed-items screen puts code and name side by side on row 0, while the automation
    // screens give the name a row of its own. Row 2 is free in both cases, so the password and the
    // buttons that follow need no branch.
    if (p.manual) {
        gp->addWidget(rotulo(frm_ponto, QStringLiteral("F&uncionário"), txt_funcionario_ponto), 0, 0);
        gp->addWidget(txt_funcionario_ponto, 0, 1);
        gp->addWidget(dtcboFuncionario, 0, 2);
        gp->setColumnStretch(1, 1);   // the employee's name has the room of a name
        gp->setColumnStretch(2, 2);
    } else {
        gp->addWidget(rotulo(frm_ponto, QStringLiteral("Có&digo do Funcionário"), txt_funcionario_ponto), 0, 0);
        gp->addWidget(txt_funcionario_ponto, 0, 1);
        gp->addWidget(rotulo(frm_ponto, QStringLiteral("&Nome do Funcionário"), dtcboFuncionario), 1, 0);
        gp->addWidget(dtcboFuncionario, 1, 1, 1, 2);
    }
    gp->addWidget(rotulo(frm_ponto, QStringLiteral("&Senha"), txt_senha_ponto), 2, 0);
    gp->addWidget(txt_senha_ponto, 2, 1);
    auto* bp = new QHBoxLayout;
    bp->addWidget(cmd_ok_ponto);
    bp->addWidget(cmd_cancelar_ponto);
    gp->addLayout(bp, 3, 1, 1, 2);

    // These controls are created here and placed later, in montaTela, because the typed-items
    // screen adds further rows to the same grid. The parent is already the frame, so their
    // ownership does not wait for the layout.
    frmDados = controle<QGroupBox>(this, "frmDados");
    txt_cliente = controle<QLineEdit>(frmDados, "txt_cliente");
    dtcboCliente = controle<QComboBox>(frmDados, "dtcboCliente");
    cboTipoSubEstoque = controle<QComboBox>(frmDados, "cboTipoSubEstoque");
    txt_produto = controle<QLineEdit>(frmDados, "txt_produto");
    dtcboProduto = controle<QComboBox>(frmDados, "dtcboProduto");
    txt_valor_unitario = controle<QLineEdit>(frmDados, "txt_valor_unitario");
    txt_quantidade = controle<QLineEdit>(frmDados, "txt_quantidade");
    txt_valor_total = controle<QLineEdit>(frmDados, "txt_valor_total");
    cmdPesquisa = botao(frmDados, "cmdPesquisa", QStringLiteral("&Pesquisa"),
                        p.manual ? QStringLiteral("Pesquisa de produto") : QString());

    txt_cupom_fiscal = controle<QTextEdit>(this, "txt_cupom_fiscal");
    txt_cupom_fiscal->setReadOnly(true);
    QFont fonteCupom = txt_cupom_fiscal->font();   // the printer's columns line up
    fonteCupom.setFamily(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint steers Qt to another typewriter font. A
    // proportional one would break the columns and the 48-character width worked out in montaTela.
    fonteCupom.setStyleHint(QFont::TypeWriter);
    txt_cupom_fiscal->setFont(fonteCupom);
    // The panel follows the coupon: whatever text it is given, its last line (the item just
    // sold, the total, the change) is in view.
    connect(txt_cupom_fiscal, &QTextEdit::textChanged, this, [this] {
        // Moving the cursor and the scroll bar changes no text, so this handler does not set
        // itself off again.
        txt_cupom_fiscal->moveCursor(QTextCursor::End);
        txt_cupom_fiscal->verticalScrollBar()->setValue(txt_cupom_fiscal->verticalScrollBar()->maximum());
    });
    lbl_mensagem = controle<QLabel>(this, "lbl_mensagem");
    // A long message is cut at the window's edge instead of widening the window.
    lbl_mensagem->setSizePolicy(QSizePolicy::Ignored, lbl_mensagem->sizePolicy().verticalPolicy());
    // One line whatever it shows (nothing, or a text with accents), so the rows above never move.
    lbl_mensagem->setFixedHeight(lbl_mensagem->fontMetrics().height());

    // The frame's object name differs between the two kinds of screen, so a lookup by name has to
    // use the one that belongs to the policy in force.
    frameFechamento = new QGroupBox(this);
    frameFechamento->setObjectName(p.manual ? QStringLiteral("frmFechamentoCupom") : QStringLiteral("frm_fechamento_cupom"));
    frameFechamento->setTitle(p.manual ? QStringLiteral("Fechamento de Cupom") : QStringLiteral("Fechamento do Cupom Fiscal"));
    // By the end of these calls the frame must carry a QGridLayout: the derived constructors cast
    // its layout and add widgets to it, at row 9 on the typed-items screen and row 13 on the
    // automation screens, without testing for null.
    montaFechamento();
    montaCamposVeiculo();
    kvt::shell::MostraFocoDoQuadro(frameFechamento);

    // The timers' names are their handlers' (Timer2_Timer ...).
    Timer2.setObjectName(QStringLiteral("Timer2"));
    // The interval is set but the timer is not started; Form_Load enables it when its last step
    // has passed.
    Timer2.setInterval(p.intervaloStatus);

    // The engine holds no widgets and works the screen through these callbacks. The lambdas
    // capture this, which is sound because motor_ is a member and goes away with the screen.
    // limpaCampos is resolved when the hook is called, not now, so the version of the finished
    // derived screen runs even though the base constructor installs it.
    motor_.ganchos.mostraIdentificacao = [this] { MostraIdentificacaoFuncionario(); };
    motor_.ganchos.escolheSubEstoque = [this](int i) { escolheSubEstoque(i); };
    motor_.ganchos.quantidadeSubEstoques = [this] { return cboTipoSubEstoque->count(); };
    motor_.ganchos.foca = [this](const QString& nome) { focaControle(nome); };
    motor_.ganchos.focaRecusado = [this](const QString& nome) {
        if (auto* w = findChild<QWidget*>(nome); w && w->isEnabled()) kvt::shell::FocoNoCampoRecusado(w);
    };
    motor_.ganchos.mostraLegenda = [this](const QString& l) { setWindowTitle(l); };
    motor_.ganchos.limpaCampos = [this] { limpaCampos(); };
    motor_.ganchos.mostraCupomExistente = [this](const cMovimentoCupomFiscal& l) { mostraCupomExistente(l); };
    // Without a number for a new coupon, a coupon still open is closed at once.
    motor_.ganchos.abreFechamento = [this] { MostraFechamentoCupom(false); };
    // The function keys' cancellations of the last item and of the last coupon.
    cancelaItemCupom = [this] { return CancelamentoCupomFiscalItem(motor_); };
    cancelaCupomFiscal = [this] { return CancelamentoCupomFiscal(motor_); };
    motor_.ganchos.fechaTela = [this] { close(); };
    // The item's services are in place before the closing is built on the same engine and item, so
    // the closing starts from a complete item_.
    item_.servicos = ServicosDoPrograma(item_);
    fechamento_ = std::make_unique<FechamentoVenda>(motor_, item_);
}

// Defaulted here, where fechamento_venda.h is included, because the smart pointer held in
// fechamento_ needs the complete type to destroy it.
TelaVenda::~TelaVenda() = default;

// Places the shared controls, then asks the screen for its own through montaControlesProprios. The
// derived constructors call it, not the base one: during the base constructor a virtual call would
// not reach the derived class, and the controls it places would not exist yet.
void TelaVenda::montaTela()
{
    auto* grade = new QGridLayout;
    auto* gd = new QGridLayout(frmDados);
    gd->addWidget(rotulo(frmDados, QStringLiteral("C&liente"), txt_cliente), 0, 0);
    gd->addWidget(txt_cliente, 0, 1);
    gd->addWidget(dtcboCliente, 0, 2, 1, 3);
    gd->addWidget(rotulo(frmDados, QStringLiteral("S&ub-Estoque"), cboTipoSubEstoque), 1, 0);
    gd->addWidget(cboTipoSubEstoque, 1, 1, 1, 2);
    // The lookup above the product's name, so the name takes the rest of its row.
    gd->addWidget(cmdPesquisa, 1, 4);
    gd->addWidget(rotulo(frmDados, QStringLiteral("P&roduto"), txt_produto), 2, 0);
    gd->addWidget(txt_produto, 2, 1);
    gd->addWidget(dtcboProduto, 2, 2, 1, 3);
    gd->addWidget(rotulo(frmDados, QStringLiteral("Valor U&nitário"), txt_valor_unitario), 3, 0);
    gd->addWidget(txt_valor_unitario, 3, 1);
    gd->addWidget(rotulo(frmDados, QStringLiteral("&Quantidade"), txt_quantidade), 3, 2);
    gd->addWidget(txt_quantidade, 3, 3);
    gd->addWidget(rotulo(frmDados, QStringLiteral("Valor &Total"), txt_valor_total), 4, 2);
    gd->addWidget(txt_valor_total, 4, 3);

    // Two columns, so that the screen fits 1024x768: the operator, the item and the coupon; the
    // closing frame. Every row keeps its height whatever the state (a frame shown or not), so no
    // control moves under the mouse: room to spare goes to the coupon, and the closing frame keeps
    // its column while it is hidden. What each screen adds goes below (montaControlesProprios).
    grade->addWidget(frm_ponto, 0, 0);
    grade->addWidget(frmDados, 1, 0, Qt::AlignTop);
    grade->addWidget(txt_cupom_fiscal, 2, 0);
    grade->addWidget(frameFechamento, 0, 1, 3, 1, Qt::AlignTop);
    grade->setRowStretch(2, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    mantemLugar(frameFechamento);

    // Lists as wide as a short name, not as their longest entry, but for the products, whose
    // names the operator tells apart by their ends; the amounts as wide as "999.999,99"; the
    // coupon as wide as its 48 columns.
    for (QComboBox* c : {dtcboFuncionario, dtcboCliente, cboTipoSubEstoque}) {
        // With this policy the width comes from the eight characters set on the next line, so one
        // long customer name cannot widen the column when the lists are filled.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
    }
    dtcboProduto->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int valor = fontMetrics().horizontalAdvance(QStringLiteral("999.999,99")) + 12;
    for (QWidget* w : std::initializer_list<QWidget*>{txt_valor_desconto, txt_valor_recebido, lbl_valor_compra, lbl_valor_troco,
                                                      txt_valor_unitario, txt_quantidade, txt_valor_total})
        w->setMinimumWidth(valor);
    // The width is measured in the coupon's own font, not the screen's. With digits 8 pixels wide
    // the text takes 48 x 8 = 384 pixels; the frame and the document margin are added twice, once
    // for each side, and then the vertical scroll bar and 2 pixels more. Without these extras the
    // last columns would need horizontal scrolling, since wrapping is off.
    const QFontMetrics cupom(txt_cupom_fiscal->font());
    txt_cupom_fiscal->setLineWrapMode(QTextEdit::NoWrap);
    txt_cupom_fiscal->setMinimumWidth(cupom.horizontalAdvance(QString(48, u'0')) + 2 * txt_cupom_fiscal->frameWidth() +
                                      2 * int(txt_cupom_fiscal->document()->documentMargin()) +
                                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    txt_cupom_fiscal->setMinimumHeight(cupom.lineSpacing() * 10);

    montaControlesProprios(grade);
    // The closing frame's long captions on two lines.
    if (auto* g = qobject_cast<QGridLayout*>(frameFechamento->layout())) {
        // This runs after montaControlesProprios, so a label that the screen adds to the closing
        // frame is measured as well. The size counts the mnemonic ampersand: a caption of 21
        // characters wraps and one of 20 does not. Items that are not labels give a null cast and
        // are passed over.
        for (int i = 0; i < g->count(); ++i)
            if (auto* l = qobject_cast<QLabel*>(g->itemAt(i)->widget()); l && l->text().size() > 20) l->setWordWrap(true);
    }
    // The automation screens arrive with a QVBoxLayout that already carries the menu bar, and a
    // widget takes no second layout, so one is created just when there is none. The stretch of 1
    // sends spare height to the grid and leaves the message its fixed line.
    auto* v = qobject_cast<QVBoxLayout*>(layout());
    if (!v) v = new QVBoxLayout(this);
    v->addLayout(grade, 1);
    v->addWidget(lbl_mensagem);
}

// sizePolicy() returns a copy, so the changed policy has to be set back on the widget to take
// effect. Use it for controls that are shown and hidden while the operator works, where a shift in
// the layout would put another button under the mouse.
void TelaVenda::mantemLugar(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);   // a hidden control leaves its place empty
    w->setSizePolicy(p);
}

// Opens at the preferred size, cut to the free desktop less 40 pixels of height, and centred. On a
// free area of 1024 x 728 the limit is 1024 x 688; a preferred 900 x 600 fits and goes to x = 124
// / 2 = 62 and y = (728 - 40 - 600) / 2 = 44. The minimum size is applied last and wins over the
// limit; std::max then holds the top left corner inside the desktop when the window is larger than
// it.
void TelaVenda::tamanhoInicial()
{
    const QScreen* tela = screen();
    if (!tela) return;
    const QRect livre = tela->availableGeometry();
    const int legenda = 40;   // the window's caption and frame
    const QSize tamanho = sizeHint().boundedTo(livre.size() - QSize(0, legenda)).expandedTo(minimumSizeHint());
    resize(tamanho);
    move(livre.x() + std::max(0, (livre.width() - tamanho.width()) / 2),
         livre.y() + std::max(0, (livre.height() - legenda - tamanho.height()) / 2));
}

// Creates wiring_ and ties the shared handlers to it. Derived constructors must call this before
// they add handlers of their own. Key handlers receive the key code by reference and set it to 0
// for a key they have used up; the query handler refuses the close by setting its cancel argument
// to 1.
void TelaVenda::ligaEventos()
{
    wiring_ = new EventWiring(this);
    EventWiring& w = *wiring_;
    w.load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .queryUnload([this](int& c, int m) { Form_QueryUnload(c, m); })
        .unload([this](int& c) { Form_Unload(c); })
        .gotFocus(txt_funcionario_ponto, [this] { txt_funcionario_ponto_GotFocus(); })
        .keyPress(txt_funcionario_ponto, [this](int& k) { txt_funcionario_ponto_KeyPress(k); })
        .lostFocus(txt_funcionario_ponto, [this] { txt_funcionario_ponto_LostFocus(); })
        .gotFocus(dtcboFuncionario, [this] { dtcboFuncionario_GotFocus(); })
        .lostFocus(dtcboFuncionario, [this] { dtcboFuncionario_LostFocus(); })
        .keyPress(dtcboFuncionario, [this](int& k) { dtcboFuncionario_KeyPress(k); })
        .gotFocus(txt_senha_ponto, [this] { txt_senha_ponto_GotFocus(); })
        .keyPress(txt_senha_ponto, [this](int& k) { txt_senha_ponto_KeyPress(k); })
        .click(cmd_ok_ponto, [this] { cmd_ok_ponto_Click(); })
        .click(cmd_cancelar_ponto, [this] { cmd_cancelar_ponto_Click(); })
        .timer(Timer2, [this] { Timer2_Timer(); });
    ligaEventosItem();
    ligaEventosVeiculo();
    ligaEventosFechamento();
}

// An unknown name or a disabled control leaves the focus where it is, without an error, so the
// engine can ask for a field that the current state has locked.
void TelaVenda::focaControle(const QString& nome)
{
    if (auto* w = findChild<QWidget*>(nome); w && w->isEnabled()) w->setFocus();
}

// An index past the end clears the selection instead of leaving the previous one: with three
// entries, index 2 picks the last and index 3 becomes -1.
void TelaVenda::escolheSubEstoque(int indice)
{
    cboTipoSubEstoque->setCurrentIndex(indice < cboTipoSubEstoque->count() ? indice : -1);
}

// The codes are matched against the data stored with the entries by preencheListas, not against
// their position. A code that is not in a list gives -1 and a blank box; the customer's number
// still appears in txt_cliente, which helps when the customer has since been made inactive and is
// no longer listed.
void TelaVenda::mostraCupomExistente(const cMovimentoCupomFiscal& l)
{
    const int i = cboTipoSubEstoque->findData(l.TipoSubEstoque);
    cboTipoSubEstoque->setCurrentIndex(i);
    txt_cliente->setText(QString::number(l.CodigoCliente));
    dtcboCliente->setCurrentIndex(dtcboCliente->findData(l.CodigoCliente));
}

// The panel's text is replaced as a whole, and the textChanged connection made in the constructor
// then scrolls it to the end.
void TelaVenda::mostraCupom(int numero, const QDate& data)
{
    // The coupon as its lines hold it: cancelled items shown as such, the totals and the payment
    // of a closed coupon.
    item_.texto.MontaTextoCupom(gEmpresa, motor_.cfg.numeroEcf, numero, data, motor_.cfg.serieEcf);
    txt_cupom_fiscal->setPlainText(item_.texto.texto());
}

// Can be run again at will, as the typed-items screen does at each full set-up, because the lists
// are cleared before they are filled. The entries show a name and carry the code as data, and the
// code is what the rest of the screen reads. Resetting to -1 after a fill matters: Qt selects the
// first entry added to an empty list, which would pass for a choice by the operator.
void TelaVenda::preencheListas()
{
    cboTipoSubEstoque->clear();
    // The caption joins code and name while the data holds the bare code. Codes start above 1, so
    // position and code do not agree: a first row with code 2 sits at index 0. Look entries up
    // with findData when starting from a code.
    auto se = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM TipoSubEstoque WHERE Codigo > 1 ORDER BY Codigo"));
    for (int i = 0; i < se.count(); ++i)
        cboTipoSubEstoque->addItem(se.at(i, QStringLiteral("Codigo")).toString() + QStringLiteral(" ") +
                                       se.at(i, QStringLiteral("Nome")).toString(),
                                   se.at(i, QStringLiteral("Codigo")).toInt());
    CarregaFormasPagamento();

    dtcboCliente->clear();
    auto cl = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente WHERE Inativo = ? ORDER BY [Razao Social]"), {0});
    for (int i = 0; i < cl.count(); ++i)
        dtcboCliente->addItem(cl.at(i, QStringLiteral("Razao Social")).toString(), cl.at(i, QStringLiteral("Codigo")).toInt());
    dtcboCliente->setCurrentIndex(-1);

    dtcboFuncionario->clear();
    // Lists the employees of the company in gEmpresa at the time of the call whose Situacao is A.
    auto fu = gConexao->AbreRecordset(
        QStringLiteral("Select Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = ? ORDER BY [Nome]"),
        {gEmpresa, QStringLiteral("A")});
    for (int i = 0; i < fu.count(); ++i)
        dtcboFuncionario->addItem(fu.at(i, QStringLiteral("Nome")).toString(), fu.at(i, QStringLiteral("Codigo")).toInt());
    dtcboFuncionario->setCurrentIndex(-1);

    // The products sold on the coupon: active, printed on the coupon, of the forecourt (or the shop)
    // unless the workstation sells both, services only where the company sells them.
    const ConfiguracaoVenda& c = motor_.cfg;
    // The statement grows by fixed fragments, each starting with its own AND, and the ORDER BY
    // goes on last. On the typed-items screen with sale type CUPOM FISCAL and modoLoja off, the
    // result keeps products marked Exclusivo Posto; with modoLoja on, those marked Exclusivo Loja.
    // With CUPOM FISCAL/CONVENIENCIA neither filter is added and both groups are listed.
    QString sql = QStringLiteral("SELECT Codigo, Nome  FROM Produto WHERE Inativo = 0 AND [Imprime Cupom Fiscal] = 1");
    const QString tipo = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Tipo de Venda"), gArquivoIni);
    if (motor_.pol().manual) {
        if (tipo != u"CUPOM FISCAL/CONVENIENCIA")
            sql += c.modoLoja ? QStringLiteral("   AND [Exclusivo Loja] = 1") : QStringLiteral("   AND [Exclusivo Posto] = 1");
    } else if (tipo != u"AUTOMACAO/CONVENIENCIA") {
        sql += QStringLiteral("   AND [Exclusivo Posto] = 1");
    }
    if (!c.servicosListados) sql += QStringLiteral("   AND Unidade <> 'SRV'");
    sql += QStringLiteral(" ORDER BY Nome");
    sqlProdutos_ = sql;
    dtcboProduto->clear();
    auto pr = gConexao->AbreRecordset(sql);
    for (int i = 0; i < pr.count(); ++i)
        dtcboProduto->addItem(pr.at(i, QStringLiteral("Nome")).toString(), pr.at(i, QStringLiteral("Codigo")).toInt());
    dtcboProduto->setCurrentIndex(-1);
    // Never narrower than its longest name (the list's own minimum knows only a short one).
    dtcboProduto->setMinimumWidth(dtcboProduto->sizeHint().width());
}

// SIM, S and 1 count as yes, in either case and with spaces around them. Other text, an empty
// value included, counts as no, so an option read this way is off unless the station's file turns
// it on.
bool TelaVenda::siteSetting(const QString& chave) const
{
    const QString v = LeIni(QStringLiteral("CUPOM FISCAL"), chave, gArquivoIni).trimmed().toUpper();
    return v == u"SIM" || v == u"S" || v == u"1";
}

// Decides whether this station may run the screen for the selected company and tells the user when
// it may not. The typed-items screen checks the sale type and then the company's name. The
// automation screens first set the movement type to 2, then accept at once a station whose Apenas
// Visualizar is other than NAO, and otherwise check type and name likewise. The sale type must
// match exactly; the final comparison of names ignores case.
bool TelaVenda::TestaEmpresa()
{
    const QString nome = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Nome da Empresa"), gArquivoIni);
    const QString tipo = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Tipo de Venda"), gArquivoIni);
    const QString titulo = QStringLiteral("Erro de Configuração!");
    const QString mensagem = QStringLiteral("Este programa não pode ser executado neste computador!");
    if (motor_.pol().manual) {
        if (tipo != u"CONVENIENCIA" && tipo != u"CUPOM FISCAL" && tipo != u"CUPOM FISCAL/CONVENIENCIA") {
            MsgBox(mensagem, kvt::ui::vbInformation, titulo);
            return false;
        }
        const QString semTeste = motor_.NomeEmpresaSemTeste();
        // The emptiness test comes first because an empty exempt name would otherwise equal an
        // empty configured one and skip the comparison below.
        if (!semTeste.isEmpty() && nome == semTeste) return true;
    } else {
        motor_.tipoMovimento = 2;
        QString marca;
        const QString arquivo = ArquivoAutomacaoIni(marca);
        if (LeIni(QStringLiteral("OUTRAS"), QStringLiteral("Apenas Visualizar"), arquivo) != u"NAO") return true;
        if (tipo != u"AUTOMACAO" && tipo != u"AUTOMACAO/CONVENIENCIA") {
            MsgBox(mensagem, kvt::ui::vbInformation, titulo);
            return false;
        }
    }
    if (nome.toUpper() == gNomeEmpresa.toUpper()) return true;
    MsgBox(QStringLiteral("Este programa so pode ser executado quando a\rEmpresa: ") + nome +
               QStringLiteral("\rEstiver selecionada!"),
           kvt::ui::vbInformation, QStringLiteral("Erro de Consistencia!"));
    return false;
}

// Brings printer, lists and card client to a known state before the first sale. The order carries
// the meaning: an interrupted closing is settled before the card client starts, fuellings cut on
// their way are settled while their coupon is still open, and just then is an open coupon closed.
// A step that fails releases what was taken and unloads the screen, so the code below it may count
// on the step having passed.
void TelaVenda::Form_Load()
{
    const PoliticaVenda& p = motor_.pol();
    MotorVenda& m = motor_;
    // Remembered before an operator identifies and the session's user can change; LiberaObjetos
    // puts it back.
    m.guardaUsuarioSessao();
    GravaAuditoria(1, p.formulario, 1);
    m.GravaPortaBemafi();
    if (p.manual) CentralizaForm(this);
    m.cupom = CupomAtual{};
    // The typed-items screen needs its configuration this early because preencheListas and carga
    // read it, for instance for the number of periods in a day. The automation screens read theirs
    // further down, once the printer has answered.
    if (p.manual && !m.CarregaConfiguracaoEcf()) {
        LiberaObjetos();
        wiring_->unloadMe();
        return;
    }
    preencheListas();
    m.LeParametrosCarga();
    carga();
    if (!m.pol().manual) m.ecf.verificaZPendente = true;
    m.TestaCupomDemonstracao();
    // The typed-items screen's start corrects a Schalter or Mecaf coupon left open (paid and
    // cancelled): a closing cut on the way is settled before, from the coupon as the cut left it.
    if (p.manual && !m.encerrando) fechamento_->RecuperaFechamentoPendente();
    if (!m.encerrando) m.ImprimeProgramaFormaPagamento();
    // Drops the coupon that the steps above may have worked on, so that the screen does not carry
    // its number or totals into the first sale. Number 0 stands for no coupon.
    m.cupom.numero = 0;
    m.cupom.total = m.cupom.totalDesconto = 0;
    // A step above may have raised encerrando. It is tested first, so a till that is already
    // shutting down does not wait for an answer from the printer.
    if (m.encerrando || !m.ImpressoraResponde()) {
        LiberaObjetos();
        wiring_->unloadMe();
        return;
    }
    // A closing cut on the way is settled from the printer before anything else asks it, and
    // before the TEF client starts (which undoes a transaction left pending).
    if (!p.manual) {
        m.CarregaConfiguracaoEcf();
        fechamento_->RecuperaFechamentoPendente();
    }
    IniciaTefVenda(m);
    // A fuelling cut on its way into the coupon is settled while the printer still holds that
    // coupon open, before the start closes it.
    recuperaAbastecimentosTomados();
    // Cleared before the closing steps, so a number found afterwards was put there by this load.
    // std::exchange below hands the number to the booking and resets it in one move, so the same
    // coupon cannot be booked twice from this field; with nothing closed, the booking receives 0.
    m.cupomFechadoNaCarga = 0;
    // The branches differ in how they end: the first has no result to test and the load goes on,
    // while for the other brands a coupon that could not be closed ends the load.
    if (m.ecf.marca == MarcaEcf::Bematech) m.TestaEncerramentoCupomFiscal();
    else if (!m.FechaCupomAbertoNaCarga()) {
        LiberaObjetos();
        wiring_->unloadMe();
        return;
    }
    // A coupon the printer has just closed in cash is booked as paid in cash.
    fechamento_->PagaCupomFechadoNaCarga(std::exchange(m.cupomFechadoNaCarga, 0));
    // Started last, so the status step of Timer2_Timer does not run in between the printer
    // exchanges above.
    Timer2.setEnabled(true);
}

// Has three outcomes. A company that may not run here unloads the screen. A return to a screen
// already prepared for the same company goes through the short path and keeps the coupon and the
// operator as they were. Otherwise the full set-up runs and ends with the item area locked and the
// focus on the employee's code.
void TelaVenda::Form_Activate()
{
    if (!motor_.pol().manual)
        ::fiscal::CriaLogCupom(kvt::clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                               QStringLiteral(" Activate: N.Cupom=") + QString::number(motor_.cupom.numero) +
                               QStringLiteral(" - Retorno lRespostaTEF=Falso"));
    if (!TestaEmpresa()) {
        // Makes Form_QueryUnload let the close pass: the user has just been told why the screen
        // cannot stay, and a question about leaving would offer a choice that does not exist.
        motor_.fechamentoSilencioso = true;
        wiring_->unloadMe();
        return;
    }
    // A change of company cancels the short path. Prepared for company 1 and reactivated with
    // company 1, the screen resumes; reactivated with company 2, desativada_ drops to false and
    // the whole set-up runs again, identification included.
    if (gEmpresa != empresaPreparada_) desativada_ = false;
    // Where the company's pumps are automated, fuel comes only from them.
    item_.automacao = gAutomacao;
    // Placed before the short path on purpose: AbreCaixaPista closes the serial port for another
    // program, and coming back from it has to reopen the port even though nothing else is prepared
    // again.
    if (motor_.ecf.marca == MarcaEcf::Bematech) {
        if (motor_.pol().chamaBematechNaAtivacao) motor_.ecf.retornoBematech = Bematech_FI_AbrePortaSerial();
        if (!motor_.pol().manual) {
            CriaLogCupom(QStringLiteral("Bematech_FI_AbrePortaSerial"));
            CriaLogCupom(QStringLiteral("Bematech_FI_AbrePortaSerial - BemaRetorno=") + QString::number(motor_.ecf.retornoBematech));
        }
    }
    if (desativada_) {
        desativada_ = false;
        aposIdentificacao();
        return;
    }
    // Repeats the tail of Form_Load, in the same order and for the same reasons: pending closing
    // first, card client next, interrupted fuellings last. The configuration is read before them
    // because they work from it, and preparaOperador lays out the nozzles from it.
    if (!motor_.pol().manual) {
        motor_.CarregaConfiguracaoEcf();
        fechamento_->RecuperaFechamentoPendente();
        IniciaTefVenda(motor_);
        recuperaAbastecimentosTomados();
    }
    preparaOperador();
    // Recorded after preparaOperador and compared at the next activation to tell a simple return
    // from a change of company.
    empresaPreparada_ = gEmpresa;
    if (motor_.BuscaDados()) mostraCupom(motor_.linha().NumeroCupom, motor_.linha().Data);
    else txt_cupom_fiscal->clear();
    frm_ponto->raise();
    frm_ponto->setEnabled(true);
    txt_funcionario_ponto->clear();
    dtcboFuncionario->setCurrentIndex(-1);
    txt_senha_ponto->clear();
    // Item, closing and coupon areas stay locked until ConfirmaIdentificacaoFuncionario enables
    // the item area, so nothing can be sold without an operator.
    frmDados->setEnabled(false);
    frameFechamento->setEnabled(false);
    txt_cupom_fiscal->setEnabled(false);
    if (txt_funcionario_ponto->isEnabled()) txt_funcionario_ponto->setFocus();
    geraCat52Ativacao();
    aposIdentificacao();
}

// Read and reset by the next Form_Activate, which takes it as the sign that the screen had already
// been in use.
void TelaVenda::Form_Deactivate() { desativada_ = true; }

// Setting cancel to 1 keeps the screen open. A silent close is let through first, before questions
// are asked. On the automation screens an open coupon refuses the close outright; in the remaining
// cases the user is asked, with No as the default button, so that a stray Enter does not leave the
// till.
void TelaVenda::Form_QueryUnload(int& cancel, int)
{
    if (motor_.fechamentoSilencioso) return;
    if (!motor_.pol().manual && motor_.cupom.aberto()) {
        MsgBox(QStringLiteral("Finalize o cupom que está aberto!"), kvt::ui::vbInformation, QStringLiteral("Operação Não Aceita!"));
        cancel = 1;
        return;
    }
    if (MsgBox(QStringLiteral("Deseja realmente sair do Cupom Fiscal?"),
               kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
               QStringLiteral("Sair do Cupom Fiscal!")) != kvt::ui::vbYes)
        cancel = 1;
}

void TelaVenda::Form_Unload(int&)
{
    if (!motor_.pol().manual) CriaLogCupom(QStringLiteral("Cupom Fiscal Automação: Finalizado."));
    LiberaObjetos();
}

// Reached from Form_Unload and also from the early exits of Form_Load, so it cannot take for
// granted that the load finished. Keep the steps here harmless when they are repeated or when
// there is little to release.
void TelaVenda::LiberaObjetos()
{
    GravaAuditoria(1, motor_.pol().formulario, 11);
    motor_.RestauraVerificacaoZUQ();
    Timer2.setEnabled(false);
    // A port that fails to close must not stop the way out: the exception is swallowed so that the
    // logged-in user is still restored below.
    try {
        if (motor_.pol().manual) {
            if (motor_.ecf.marca == MarcaEcf::Bematech) motor_.ecf.retornoBematech = Bematech_FI_FechaPortaSerial();
            else if (motor_.ecf.marca == MarcaEcf::Mecaf) kvt::devices::mecaf::CloseCif();
        } else {
            CriaLogCupom(QStringLiteral("Bematech_FI_FechaPortaSerial"));
            motor_.ecf.retornoBematech = Bematech_FI_FechaPortaSerial();
            CriaLogCupom(QStringLiteral("Bematech_FI_FechaPortaSerial - BemaRetorno=") + QString::number(motor_.ecf.retornoBematech));
        }
    } catch (const std::exception&) {
    }
    // The program's logged-in user is back once the till is left.
    motor_.restauraUsuarioSessao();
}

// Switching back on uses intervaloStatusReligado, not the interval given in the constructor, so
// the pace of the status step can differ after the first pause.
void TelaVenda::HabilitaTimers(bool liga)
{
    Timer2.setInterval(liga ? motor_.pol().intervaloStatusReligado : 0);
    Timer2.setEnabled(liga);
}

// A null text from the engine means there is nothing new, and the message stays. An empty text
// that is not null does clear the label, which is why the test is isNull and not isEmpty. The cash
// withdrawal request is looked at on the Automacao screen, not on the Nfce one.
void TelaVenda::Timer2_Timer()
{
    const QString t = motor_.passoStatus();
    if (!t.isNull()) lbl_mensagem->setText(t);
    if (motor_.pol().tela == TipoTela::Automacao) AtendeSolicitacaoSangria(motor_);
}

// --- Identification frame -------------------------------------------------------------------------

void TelaVenda::MostraIdentificacaoFuncionario()
{
    // Returns the screen to the state in which it waits for an operator; the password button, the
    // menu entry and the engine's hook end up here. The audit line is written first, while the
    // engine still holds the name of the operator who is leaving. The functions and the item area
    // are locked before the focus moves to the code.
    const bool manual = motor_.pol().manual;
    GravaAuditoria(1, motor_.pol().formulario, 23,
                   (manual ? QStringLiteral("Muda senha.") : QStringLiteral("Senha")) + QStringLiteral(" Func.:") +
                       motor_.operador.nome);
    liberaFuncoes(false);
    frm_ponto->setEnabled(true);
    frm_ponto->raise();
    txt_funcionario_ponto->clear();
    dtcboFuncionario->setCurrentIndex(-1);
    txt_senha_ponto->clear();
    motor_.EsqueceFuncionario();
    frmDados->setEnabled(false);
    frameFechamento->setEnabled(false);
    // The typed-items screen hides the closing frame here; on the automation screens it stays in
    // view, disabled.
    if (manual) frameFechamento->setVisible(false);
    txt_cupom_fiscal->setEnabled(false);
    txt_funcionario_ponto->setFocus();
}

void TelaVenda::txt_funcionario_ponto_GotFocus()
{
    motor_.defineStatus(QStringLiteral("Informe o código do funcionário."));
    txt_funcionario_ponto->selectAll();
    setWindowTitle(motor_.pol().legendaIdentificacao);
    entraCodigoFuncionario();
}

// Control keys arrive as ASCII codes: 13 is Enter, 27 is Esc, and a Ctrl combination gives the
// letter's place in the alphabet, so 22 is Ctrl+V, 16 is Ctrl+P and 3 is Ctrl+C. A handled key is
// set to 0 and returns at once. Ctrl+P on an automation screen, or Ctrl+C with another printer
// brand, does not match its condition and goes on to the number filter like a typed character.
void TelaVenda::txt_funcionario_ponto_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        dtcboFuncionario->setFocus();
        return;
    }
    if (k == 27) {
        k = 0;
        wiring_->unloadMe();
        return;
    }
    if (k == 22) {
        k = 0;
        motor_.CorrigeFormaPagamentoZerada();
        return;
    }
    if (k == 16 && motor_.pol().manual) {
        // Ctrl+P: the fuel register's prices on and off; the coupon text is red while on.
        k = 0;
        item_.fuelRegisterPrice = !item_.fuelRegisterPrice;
        txt_cupom_fiscal->setStyleSheet(item_.fuelRegisterPrice ? QStringLiteral("QTextEdit { background: red; }") : QString());
        return;
    }
    if (k == 3 && motor_.ecf.marca == MarcaEcf::Quick) {
        k = 0;
        GeraCat52DataRegis();
        return;
    }
    FiltraTeclaNumero(k);
}

// Looks up the typed code and moves the operator on according to the result. Blank or non-numeric
// text converts to 0 and returns without a message, so the field can be left empty. An unknown or
// inactive employee brings the focus back; one without a user code ends the screen, as the cancel
// button does; one that is found is selected in the list and the focus goes to the password.
void TelaVenda::txt_funcionario_ponto_LostFocus()
{
    saiCodigoFuncionario();
    const int codigo = txt_funcionario_ponto->text().trimmed().toInt();
    motor_.codigoDigitado = txt_funcionario_ponto->text();
    if (codigo <= 0) return;
    switch (motor_.LocalizaFuncionario(codigo)) {
    case MotorVenda::ResultadoEmpregado::NaoCadastrado:
        MsgBox(QStringLiteral("Funcionário não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_funcionario_ponto->setFocus();
        return;
    case MotorVenda::ResultadoEmpregado::Inativo:
        MsgBox(QStringLiteral("O funcionário ") + motor_.nomeFuncionarioEncontrado() + QStringLiteral(" está inativo."),
               kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_funcionario_ponto->setFocus();
        return;
    case MotorVenda::ResultadoEmpregado::SemUsuario:
        dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(codigo));
        MsgBox(QStringLiteral("Funcionário sem código do usuário no cadastrao."), kvt::ui::vbInformation, QStringLiteral("Erro "));
        cmd_cancelar_ponto_Click();
        return;
    case MotorVenda::ResultadoEmpregado::Encontrado:
        dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(codigo));
        if (txt_senha_ponto->isEnabled()) txt_senha_ponto->setFocus();
        return;
    }
}

void TelaVenda::dtcboFuncionario_GotFocus() { motor_.defineStatus(QStringLiteral("Selecione o funcionário.")); }

// Keeps the code box in step with the list. With 7 typed and found, leaving the list on employee 7
// does nothing; choosing 9 writes 9 in the box and runs the same lookup as typing it. The lookup
// is called by hand because setText does not produce a loss of focus.
void TelaVenda::dtcboFuncionario_LostFocus()
{
    if (dtcboFuncionario->currentIndex() < 0) return;
    const QString codigo = QString::number(dtcboFuncionario->currentData().toInt());
    if (codigo == txt_funcionario_ponto->text().trimmed() && motor_.funcionarioEncontrado()) return;
    txt_funcionario_ponto->setText(codigo);
    txt_funcionario_ponto_LostFocus();
}

// Enter moves straight to the password. Leaving the list this way brings on
// dtcboFuncionario_LostFocus, which does the lookup.
void TelaVenda::dtcboFuncionario_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    txt_senha_ponto->setFocus();
}

void TelaVenda::txt_senha_ponto_GotFocus()
{
    motor_.defineStatus(QStringLiteral("Informe a senha do funcionário."));
    txt_senha_ponto->selectAll();
}

void TelaVenda::txt_senha_ponto_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    ConfirmaIdentificacaoFuncionario();
}

// The list decides, not the code box, because a found code is selected there by the lookup. No
// selection, or an entry whose code is 0, is refused.
bool TelaVenda::ValidaCamposPonto()
{
    if (dtcboFuncionario->currentIndex() >= 0 && dtcboFuncionario->currentData().toInt() != 0) return true;
    MsgBox(QStringLiteral("Selecione o funcionário."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    dtcboFuncionario->setFocus();
    return false;
}

void TelaVenda::cmd_ok_ponto_Click() { ConfirmaIdentificacaoFuncionario(); }

void TelaVenda::cmd_cancelar_ponto_Click() { wiring_->unloadMe(); }

// Turns a chosen employee into the operator of the till. The employee and the password come first,
// then the state of the printer, then the operator's cash box; the item area is enabled after
// these have passed, so an early return leaves the sale locked. The OK button and Enter in the
// password field share this path.
void TelaVenda::ConfirmaIdentificacaoFuncionario()
{
    MotorVenda& m = motor_;
    if (m.pol().manual) m.BuscaLiberacaoDigitacao();
    else m.BuscaLiberacaoPeriodo();
    if (!ValidaCamposPonto()) return;
    // A blank password returns quietly and is not compared, so an Enter pressed too soon brings no
    // error message. An employee identified by badge has no password to type and goes on.
    if (txt_senha_ponto->text().isEmpty() && !identificadoPorCracha_) return;
    // The password is checked before anything is done on the printer in the operator's name.
    if (!m.funcionarioEncontrado() || dtcboFuncionario->currentData().toInt() != txt_funcionario_ponto->text().trimmed().toInt()) {
        // Reached when the box and the list disagree or no lookup has succeeded yet. The list
        // wins: its code is written to the box and looked up again, so the password below is
        // compared with that of the employee shown on the screen.
        txt_funcionario_ponto->setText(QString::number(dtcboFuncionario->currentData().toInt()));
        m.codigoDigitado = txt_funcionario_ponto->text();
        if (m.LocalizaFuncionario(dtcboFuncionario->currentData().toInt()) != MotorVenda::ResultadoEmpregado::Encontrado) {
            txt_funcionario_ponto->setFocus();
            return;
        }
    }
    // The message asks for the next attempt by number: with one failure counted it reads "pela 2a
    // vez". At kTentativasSenha the employee is forgotten and code and list are emptied, so
    // identification starts again from the code instead of from the password.
    if (!identificadoPorCracha_ && !m.ConfereSenhaOperador(txt_senha_ponto->text())) {
        txt_senha_ponto->clear();
        if (m.tentativasSenha() >= MotorVenda::kTentativasSenha) {
            MsgBox(QStringLiteral("Senha informada não confere.\nIdentificação recusada após ") +
                       QString::number(MotorVenda::kTentativasSenha) + QStringLiteral(" tentativas."),
                   kvt::ui::vbInformation, QStringLiteral("Senha Inválida!"));
            m.EsqueceFuncionario();
            txt_funcionario_ponto->clear();
            dtcboFuncionario->setCurrentIndex(-1);
            txt_funcionario_ponto->setFocus();
            return;
        }
        MsgBox(QStringLiteral("Senha informada não confere.\nInforme pela %1a vez.").arg(m.tentativasSenha() + 1),
               kvt::ui::vbInformation, QStringLiteral("Senha Inválida!"));
        txt_senha_ponto->setFocus();
        return;
    }
    // With this printer brand a document left open is dealt with before the operator takes over.
    // The state is read again ahead of each test, since the step before may have changed it;
    // keeping it in a variable would test an outdated value.
    if (m.ecf.marca == MarcaEcf::Quick) {
        auto estado = [] { return EcfQuickLeRegistrador(QStringLiteral("EstadoFiscal"), QStringLiteral("Long"), 5).trimmed(); };
        if (EcfQuickSemPapel()) {
            MsgBox(QStringLiteral("ECF não está em linha ou sem papel."), kvt::ui::vbInformation, QStringLiteral("Erro na ECF!"));
            txt_funcionario_ponto->setFocus();
            return;
        }
        if (estado() == u"32") EcfQuickEncerraDocumento(QStringLiteral("0"), QStringLiteral("Gerencial"));
        if (estado() == u"64") EcfQuickEncerraDocumento(QStringLiteral("0"), QStringLiteral("Gerencial"));
        if (estado() == u"2") {
            // The screen's coupon was that one: the next sale opens a coupon of its own.
            if (m.CancelaCupomAbertoQuick()) {
                m.cupom.estado = QStringLiteral("F");
                m.NovoCupom();
            }
            // The operator has to identify again after this, whether or not the cancellation
            // succeeded, and the printer's state is read afresh on that next confirmation.
            MostraIdentificacaoFuncionario();
            return;
        }
    }
    const int codigo = dtcboFuncionario->currentData().toInt();
    m.IdentificaOperador(codigo, dtcboFuncionario->currentText());
    // The operator is already set in the engine at this point. A refusal returns with the item
    // area still locked.
    if (!confereCaixaOperador()) return;
    // On the automation screens the caption names the operator and the frame is locked, so that
    // changing operator goes through the password menu.
    if (!m.pol().manual) {
        txt_valor_desconto->setEnabled(true);
        setWindowTitle(m.pol().prefixoLegendaCupom + m.operador.nome);
        frm_ponto->setEnabled(false);
    }
    frm_ponto->lower();
    liberaFuncoes(true);
    frmDados->setEnabled(true);
    txt_cupom_fiscal->setEnabled(true);
    // Comes last because preparing a coupon can take back part of what liberaFuncoes(true) has
    // just granted: the cupomPreparado hooks hide the function buttons or disable menu entries
    // when the coupon is open. In the opposite order the functions would be available in the
    // middle of a sale.
    m.NovoCupom();
}

// --- movimento_cupom_fiscal -----------------------------------------------------------------------

movimento_cupom_fiscal::movimento_cupom_fiscal(QWidget* parent)
    : TelaVenda(TipoTela::Manual, parent), Timer1(this), TimerBalanca(this)
{
    // The controls peculiar to this screen are created before montaTela is called below, since
    // montaControlesProprios places them from there.
    txt_numero_cupom = controle<QLineEdit>(frmDados, "txt_numero_cupom");
    msk_data = kvt::shell::CampoData(frmDados, "msk_data");
    txt_ordem = controle<QLineEdit>(frmDados, "txt_ordem");
    msk_hora = controle<QLineEdit>(frmDados, "msk_hora");
    msk_hora->setInputMask(QStringLiteral("99:99:99;_"));
    cbo_periodo = controle<QComboBox>(frmDados, "cbo_periodo");
    txt_cliente_conveniado = controle<QLineEdit>(frmDados, "txt_cliente_conveniado");
    dtcboClienteConveniado = controle<QComboBox>(frmDados, "dtcboClienteConveniado");

    frm_botoes = controle<QGroupBox>(this, "frm_botoes");
    cmdConsultaCheq = botao(frm_botoes, "cmdConsultaCheq", QStringLiteral("&ZunaTelvo"), QStringLiteral("Consulta de Cheque."));
    cmdCaixa = botao(frm_botoes, "cmdCaixa", QStringLiteral("Caixa &Pista"), QStringLiteral("Lançamentos do Caixa de Pista"));
    cmdPrecoTCS = botao(frm_botoes, "cmdPrecoTCS", QStringLiteral("Preço TC&S"), QStringLiteral("Atualiza Preço Ticket Car Smart"));
    cmd_cnc = botao(frm_botoes, "cmd_cnc", QStringLiteral("C&NC"), QStringLiteral("Cancelamento de venda (TEF)."));
    cmd_adm = botao(frm_botoes, "cmd_adm", QStringLiteral("&ADM"), QStringLiteral("Funções Administrativas de Cartão."));
    btnMudaPeriodo = botao(frm_botoes, "btnMudaPeriodo", QStringLiteral("&Px.Periodo"), QStringLiteral("Muda para próximo período."));
    cmd_ponto = botao(frm_botoes, "cmd_ponto", QStringLiteral("Ponto"), QStringLiteral("Registra o ponto do funcionário."));
    cmd_senha = botao(frm_botoes, "cmd_senha", QStringLiteral("Sen&ha"), QStringLiteral("Muda senha."));
    cmd_horario_verao = botao(frm_botoes, "cmd_horario_verao", QStringLiteral("&Verão"), QStringLiteral("Programa Horário de Verão."));
    cmd_reducao_z = botao(frm_botoes, "cmd_reducao_z", QStringLiteral("Redução &Z"), QStringLiteral("Imprime Redução Z."));
    cmd_leitura_x = botao(frm_botoes, "cmd_leitura_x", QStringLiteral("Leitura &X"), QStringLiteral("Imprime Leitura X."));
    chkDocumentoVinculado = controle<QCheckBox>(frameFechamento, "chkDocumentoVinculado");
    chkDocumentoVinculado->setText(QStringLiteral("Imprime Doc. Vinculado"));
    chkDocumentoVinculado->setVisible(false);
    // Below the consumer's fields, in the rows the plate and odometer take on the automation
    // screens: never over "CPF/CNPJ".
    qobject_cast<QGridLayout*>(frameFechamento->layout())->addWidget(chkDocumentoVinculado, 9, 1, 1, 3);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    TimerBalanca.setObjectName(QStringLiteral("TimerBalanca"));
    Timer1.setInterval(900);
    Timer1.setEnabled(false);
    // Works as a single delayed shot: IniciaLeituraBalanca enables it, and the handler switches it
    // off on entry.
    TimerBalanca.setInterval(10);
    TimerBalanca.setEnabled(false);
    // ligaEventos has to come before the click and focus handlers that follow, because it creates
    // the wiring_ they are added to. The size is taken after montaTela, when the layout knows what
    // it needs.
    montaTela();
    tamanhoInicial();
    ligaEventos();
    wiring_->click(cmd_senha, [this] { cmd_senha_Click(); })
        .gotFocus(txt_numero_cupom, [this] { txt_numero_cupom_GotFocus(); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .gotFocus(msk_hora, [this] { msk_hora_GotFocus(); })
        .gotFocus(cbo_periodo, [this] { cbo_periodo_GotFocus(); })
        .timer(TimerBalanca, [this] { TimerBalanca_Timer(); });
    wiring_->click(cmdConsultaCheq, [this] { cmdConsultaCheq_Click(); }).click(cmdCaixa, [this] { cmdCaixa_Click(); });
    motor_.ganchos.mostraCabecalho = [this] { mostraCabecalho(); };
    item_.leituraBalancaProdutoUm = siteSetting(QStringLiteral("LeituraBalancaProdutoUm"));
    item_.codigoBalancaCompleto = siteSetting(QStringLiteral("CodigoBalancaCompleto"));
    item_.iniciaLeituraBalanca = [this] { IniciaLeituraBalanca(); };
    // The function buttons stay hidden while a coupon is open; the closing shows them again.
    motor_.ganchos.cupomPreparado = [this] {
        if (motor_.cupom.aberto()) LiberaBotoes(false);
    };
    // The index counts from zero while the stored periods count from one, so index 0 selects
    // period 1. An index outside the list clears the choice.
    motor_.ganchos.escolhePeriodo = [this](int i) { cbo_periodo->setCurrentIndex(i >= 0 && i < cbo_periodo->count() ? i : -1); };
    ligaRotinasDia();
    ligaMudaPeriodo();
    ligaEventosConveniado();
    ligaCancelamento();
    ligaFuncoesTef();
}

// Goes on from the base's grid, which ends at row 4 of frmDados, with rows 5 to 8. The strip of
// buttons takes row 3 of the outer grid across both columns, under the coupon and the closing
// frame. A new field in the base's grid must not run into these rows.
void movimento_cupom_fiscal::montaControlesProprios(QGridLayout* grade)
{
    auto* gd = qobject_cast<QGridLayout*>(frmDados->layout());
    gd->addWidget(rotulo(frmDados, QStringLiteral("&Nº Cupom"), txt_numero_cupom), 5, 0);
    gd->addWidget(txt_numero_cupom, 5, 1);
    gd->addWidget(rotulo(frmDados, QStringLiteral("Da&ta"), msk_data), 5, 2);
    gd->addWidget(msk_data, 5, 3);
    gd->addWidget(rotulo(frmDados, QStringLiteral("&Ordem"), txt_ordem), 6, 0);
    gd->addWidget(txt_ordem, 6, 1);
    gd->addWidget(rotulo(frmDados, QStringLiteral("&Hora"), msk_hora), 6, 2);
    gd->addWidget(msk_hora, 6, 3);
    gd->addWidget(rotulo(frmDados, QStringLiteral("P&eríodo"), cbo_periodo), 7, 0);
    gd->addWidget(cbo_periodo, 7, 1);
    gd->addWidget(rotulo(frmDados, QStringLiteral("Con&veniado"), txt_cliente_conveniado), 8, 0);
    gd->addWidget(txt_cliente_conveniado, 8, 1);
    gd->addWidget(dtcboClienteConveniado, 8, 2, 1, 3);
    auto* gb = new QGridLayout(frm_botoes);
    const QList<QPushButton*> bs{cmdConsultaCheq, cmdCaixa, cmdPrecoTCS, cmd_cnc, cmd_adm, btnMudaPeriodo,
                                 cmd_ponto, cmd_senha, cmd_horario_verao, cmd_reducao_z, cmd_leitura_x};
    // The buttons hidden by the operator's level and the frame hidden while a coupon is open keep
    // their places.
    for (int i = 0; i < bs.size(); ++i) {
        gb->addWidget(bs[i], 0, i);
        mantemLugar(bs[i]);
    }
    mantemLugar(frm_botoes);
    grade->addWidget(frm_botoes, 3, 0, 1, 2);
}

// Three periods per day give the entries 1, 2 and 3, with the number also stored as data for
// findData. Needs the configuration loaded; a count of 0 leaves the list empty.
void movimento_cupom_fiscal::CarregaPeriodos()
{
    cbo_periodo->clear();
    for (int i = 1; i <= motor_.cfg.periodosPorDia; ++i) cbo_periodo->addItem(QString::number(i), i);
}

// Called by Form_Load after the configuration has been read, which the periods and captions depend
// on. An empty caption in the configuration keeps the button's built-in text and hint.
void movimento_cupom_fiscal::carga()
{
    CarregaPeriodos();
    frameFechamento->move(120, frameFechamento->y());
    if (!motor_.cfg.legendaMudaPeriodo.isEmpty()) {
        btnMudaPeriodo->setText(motor_.cfg.legendaMudaPeriodo);
        btnMudaPeriodo->setToolTip(motor_.cfg.dicaMudaPeriodo);
    }
    lbl_mensagem->setToolTip(motor_.cfg.dicaMensagem);
    dtcboClienteConveniado->clear();
    // The agreement members come with the receivables; a station without them lists none.
    kvt::db::Recordset rs;
    // Without the table, rs stays empty and the loop below adds nothing, so there is no query to
    // fail on a database that lacks it.
    if (gConexao->tableExists(QStringLiteral("Cliente_Conveniado")))
        rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Codigo do Conveniado], Nome FROM Cliente_Conveniado ORDER BY Nome"));
    for (int i = 0; i < rs.count(); ++i)
        dtcboClienteConveniado->addItem(rs.at(i, QStringLiteral("Nome")).toString(),
                                        rs.at(i, QStringLiteral("Codigo do Conveniado")).toInt());
    dtcboClienteConveniado->setCurrentIndex(-1);
    LiberaBotoes(true);
    Timer1.setEnabled(true);
}

void movimento_cupom_fiscal::preparaOperador()
{
    preencheListas();   // the product list follows the sale type at every set-up
    LiberaBotoes(false);
    frameFechamento->setVisible(false);
}

void movimento_cupom_fiscal::liberaFuncoes(bool liberadas) { LiberaBotoes(liberadas); }

// visivel rules the whole strip, while the access level rules three buttons inside it: when the
// reduction is allowed, it and summer time are shown and the cheque query is hidden, and the other
// way round. The three are set even while the strip is hidden, so they are right as soon as it
// appears.
void movimento_cupom_fiscal::LiberaBotoes(bool visivel)
{
    frm_botoes->setVisible(visivel);
    // The reduction and summer-time functions follow the access level alone.
    const bool liberado = motor_.reducaoZLiberada();
    cmd_reducao_z->setVisible(liberado);
    cmd_horario_verao->setVisible(liberado);
    cmdConsultaCheq->setVisible(!liberado);
}

// The product box and the item's amounts emptied.
void TelaVenda::limpaProduto()
{
    txt_produto->clear();
    dtcboProduto->setCurrentIndex(-1);
    txt_valor_unitario->clear();
    txt_quantidade->clear();
    txt_valor_total->clear();
}

void movimento_cupom_fiscal::limpaCampos()
{
    txt_numero_cupom->clear();
    msk_data->clear();
    txt_ordem->clear();
    msk_hora->clear();
    cbo_periodo->setCurrentIndex(-1);
    cboTipoSubEstoque->setCurrentIndex(-1);
    // In shop mode the sale starts with customer 0 already filled in; otherwise the field is
    // blank.
    txt_cliente->setText(motor_.cfg.modoLoja ? QStringLiteral("0") : QString());
    dtcboCliente->setCurrentIndex(-1);
    txt_cliente_conveniado->clear();
    dtcboClienteConveniado->setCurrentIndex(-1);
    limpaProduto();
    limpaPlaca();
}

// The base restores sub-stock and customer; this adds what just this screen shows. The period is
// stored as text, so it is trimmed and converted before the search: " 2" becomes 2 and finds the
// entry holding 2. A member code of 0 means none and clears the list.
void movimento_cupom_fiscal::mostraCupomExistente(const cMovimentoCupomFiscal& l)
{
    TelaVenda::mostraCupomExistente(l);
    cbo_periodo->setCurrentIndex(cbo_periodo->findData(l.Periodo.trimmed().toInt()));
    txt_cliente_conveniado->setText(Format(l.CodigoConveniado, QStringLiteral("######")));
    dtcboClienteConveniado->setCurrentIndex(l.CodigoConveniado > 0 ? dtcboClienteConveniado->findData(l.CodigoConveniado) : -1);
}

// A coupon without number, date or time gives blank fields instead of a 0 or an invalid date. The
// order is written as it stands, zero included.
void movimento_cupom_fiscal::mostraCabecalho()
{
    const CupomAtual& c = motor_.cupom;
    txt_numero_cupom->setText(c.numero > 0 ? QString::number(c.numero) : QString());
    msk_data->setText(c.data.isValid() ? Format(c.data, QStringLiteral("dd/mm/yyyy")) : QString());
    txt_ordem->setText(QString::number(c.ordem));
    msk_hora->setText(c.hora.isValid() ? Format(c.hora, QStringLiteral("hh:mm:ss")) : QString());
}

void movimento_cupom_fiscal::cmd_senha_Click() { MostraIdentificacaoFuncionario(); }

void movimento_cupom_fiscal::cmdConsultaCheq_Click()
{
    // The button's hint doubles as the audit text, so rewording the hint changes what is recorded.
    GravaAuditoria(1, motor_.pol().formulario, 23, cmdConsultaCheq->toolTip() + QStringLiteral(" Func.:") + motor_.operador.nome);
    GravaZunaTelvoIni(QStringLiteral("consultaCheq"));
}

void movimento_cupom_fiscal::cmdCaixa_Click() { AbreCaixaPista(); }

// Makes sure the cash box for this date, period, island and movement type is open, then hands over
// to the companion program. If the operator declines to open it, the method returns before the
// call string is built and before the printer's port is closed, so the sale goes on undisturbed.
void movimento_cupom_fiscal::AbreCaixaPista()
{
    motor_.BuscaLiberacaoDigitacao();
    GravaAuditoria(1, motor_.pol().formulario, 23, cmdCaixa->toolTip() + QStringLiteral(" Func.:") + motor_.operador.nome);
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    // No period selected is passed on as 0.
    const int periodo = cbo_periodo->currentIndex() >= 0 ? cbo_periodo->currentData().toInt() : 0;
    cAberturaCaixa caixa;
    if (!caixa.ExisteCaixaAberto(gEmpresa, data, QStringLiteral("NF"), periodo, motor_.cfg.ilha, motor_.tipoMovimento)) {
        if (MsgBox(QStringLiteral("O Caixa não encontra-se aberto!\nDeseja abrir agora?"), kvt::ui::vbYesNo | kvt::ui::vbQuestion,
                   QStringLiteral("Abertura de Caixa!")) == kvt::ui::vbYes) {
            motor_.CriaAberturaCaixa(motor_.tipoMovimento, periodo);
        } else {
            MsgBox(QStringLiteral("O Caixa atual não foi aberto!\nNão será possível acessar o caixa sem antes abri-lo?"), 112,
                   QStringLiteral("Caixa Inexistente!"));
            return;
        }
    }
    // The fields are joined by |@| in a fixed order: date, period, movement type, the constant 1,
    // operator, NF, with a separator at the end. Period 2, movement type 1 and operator 7 give the
    // date followed by |@|2|@|1|@|1|@|7|@|NF|@|. It is filled before the request is written below;
    // a change in order or separator has to be matched by whoever reads it.
    gStringChamada = msk_data->text() + QStringLiteral("|@|") + QString::number(periodo) + QStringLiteral("|@|") +
                     QString::number(motor_.tipoMovimento) + QStringLiteral("|@|1|@|") + QString::number(motor_.operador.codigo) +
                     QStringLiteral("|@|NF|@|");
    // The printer's port is freed for the companion program; the next activation opens it again.
    if (motor_.ecf.marca == MarcaEcf::Bematech) kvt::devices::bematech::Bematech_FI_FechaPortaSerial();
    if (motor_.ecf.marca == MarcaEcf::Mecaf) kvt::devices::mecaf::CloseCif();
    GravaKvtNetCadastroIni(QStringLiteral("MovimentoCaixaPista"));
}

// Together with the two handlers below this keeps users of level 2 and up out of the coupon's
// header. At level 2, entering the date passes the focus to the time, from there to the number and
// from there to the order, as long as those fields are enabled. Level 1 may edit them, and the
// number is then selected for overtyping.
void movimento_cupom_fiscal::txt_numero_cupom_GotFocus()
{
    if (gNivelAcessoUsuario >= 2) txt_ordem->setFocus();
    else txt_numero_cupom->selectAll();
}

void movimento_cupom_fiscal::msk_data_GotFocus()
{
    if (gNivelAcessoUsuario > 1 && msk_hora->isEnabled()) msk_hora->setFocus();
}

void movimento_cupom_fiscal::msk_hora_GotFocus()
{
    if (gNivelAcessoUsuario > 1 && txt_numero_cupom->isEnabled()) txt_numero_cupom->setFocus();
}

void movimento_cupom_fiscal::cbo_periodo_GotFocus() { motor_.defineStatus(QStringLiteral("Selecione o período do movimento.")); }

// Starts the reading and leaves its result to the timer, so the screen is not held up here. If the
// scale cannot be started, the error is shown and the timer stays off.
void movimento_cupom_fiscal::IniciaLeituraBalanca()
{
    if (kvt::devices::balanca::InicializaLeitura(0)) {
        TimerBalanca.setEnabled(true);
    } else {
        kvt::devices::balanca::ExibeMsgErro(long(winId()));
        TimerBalanca.setEnabled(false);
    }
}

// Fetches one weight from the scale. The timer is stopped before anything else, because a message
// box keeps processing events and would let it fire again. The weight comes in thousandths: 1250
// becomes 1.250, and at a unit price of 4.00 the total is 5.00. A weight of 0 is shown in the
// quantity but leaves the total as it was.
void movimento_cupom_fiscal::TimerBalanca_Timer()
{
    namespace b = kvt::devices::balanca;
    TimerBalanca.setEnabled(false);
    const int status = b::ObtemInformacao(0, 0);
    if (status != 1 && status != 2) MsgBox(QStringLiteral("Peso instável ou balança sem leitura."));
    const Currency quantidade = Currency(b::ObtemInformacao(0, 1)) / Currency(1000);
    txt_quantidade->setText(Format(quantidade, QStringLiteral("#####,##0.000")));
    if (b::FinalizaLeitura(0) == 0) b::ExibeMsgErro(long(winId()));
    if (quantidade > Currency()) {
        const Currency unitario = ConverteValor(txt_valor_unitario->text());
        txt_valor_total->setText(Format(unitario * quantidade, QStringLiteral("#####,##0.00")));
    }
}

// --- The automation screens -----------------------------------------------------------------------

TelaVendaAutomacao::TelaVendaAutomacao(TipoTela tela, QWidget* parent)
    : TelaVenda(tela, parent), TimerAutomacao(this), TimerIdentFid(this)
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    auto menu = [this](const char* nome, const QString& texto) {
        QMenu* m = menuBar->addMenu(texto);
        m->setObjectName(QString::fromLatin1(nome));
        return m;
    };
    auto acao = [](QMenu* m, const char* nome, const QString& texto) {
        QAction* a = m->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    mnuCaixaPista = menuBar->addAction(QStringLiteral("Caixa de Pista"));
    mnuCaixaPista->setObjectName(QStringLiteral("mnuCaixaPista"));
    mnuConsulta = menu("mnuConsulta", QStringLiteral("Consultas"));
    mnuConsultaCheque = acao(mnuConsulta, "mnuConsultaCheque", QStringLiteral("&Cliente de Cheque"));
    mnuVisualizaVenda = acao(mnuConsulta, "mnuVisualizaVenda", QStringLiteral("&Visualiza Vendas"));
    mnuFuncaoADM = menuBar->addAction(QStringLiteral("Função ADM"));
    mnuFuncaoADM->setObjectName(QStringLiteral("mnuFuncaoADM"));
    mnuLeituraX = menuBar->addAction(QStringLiteral("Leitura X"));
    mnuLeituraX->setObjectName(QStringLiteral("mnuLeituraX"));
    mnuFuncao = menu("mnuFuncao", QStringLiteral("Outras Funções"));
    mnuTCS = acao(mnuFuncao, "mnuTCS", QStringLiteral("&Atualização de Preço TicketCar Smart"));
    mnuCalculadora = acao(mnuFuncao, "mnuCalculadora", QStringLiteral("&Calculadora"));
    mnuCancelaCartao = acao(mnuFuncao, "mnuCancelaCartao", QStringLiteral("&Cancelamento de Cartão"));
    mnuFechamentoCaixa = acao(mnuFuncao, "mnuFechamentoCaixa", QStringLiteral("&Fechamento de Caixa"));
    mnuGeraCat52 = acao(mnuFuncao, "mnuGeraCat52", QStringLiteral("&Gera Arquivo Cat52"));
    mnuLancamentoEncerrante = acao(mnuFuncao, "mnuLancamentoEncerrante", QStringLiteral("&Lançamento dos Encerrantes (Automático)"));
    mnuMudaProximoTurno = acao(mnuFuncao, "mnuMudaProximoTurno", QStringLiteral("&Muda para Próximo Turno"));
    mnuPontoFuncionario = acao(mnuFuncao, "mnuPontoFuncionario", QStringLiteral("&Ponto de Funcionário"));
    mnuReducaoZ = acao(mnuFuncao, "mnuReducaoZ", QStringLiteral("&Redução Z"));
    mnuSenha = menu("mnuSenha", QStringLiteral("Senha"));
    mnuSenhaIdentifica = acao(mnuSenha, "mnuSenhaIdentifica", QStringLiteral("Senha"));

    cmd_encerra_cupom = botao(this, "cmd_encerra_cupom", QStringLiteral("&Finaliza Cupom Fiscal"));
    cmd_DescontoCorreio = botao(frameFechamento, "cmd_DescontoCorreio", QStringLiteral("Desconto &Correio"));
    cmd_DescontoCorreio->setVisible(false);
    cmdCartaoFidelidadeDesconto = botao(frameFechamento, "cmdCartaoFidelidadeDesconto", QStringLiteral("Cartão Fidelidade/D&esconto"));
    auto* gfa = qobject_cast<QGridLayout*>(frameFechamento->layout());
    // A row of their own below the frame's fields, so neither covers the customer's name.
    gfa->addWidget(cmdCartaoFidelidadeDesconto, 13, 0, 1, 2);
    gfa->addWidget(cmd_DescontoCorreio, 13, 2, 1, 2);
    // The index runs from 0 and the caption from 1, so cmd_bico_0 is nozzle 1, and button and
    // value label share the index. The full 32 are created once; PosicionaBicos later shows as
    // many as the station has.
    for (int i = 0; i < 32; ++i) {
        auto* b = new QPushButton(QString::number(i + 1), this);
        b->setObjectName(QStringLiteral("cmd_bico_%1").arg(i));
        cmd_bico.push_back(b);
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbl_automacao_valor_%1").arg(i));
        lbl_automacao_valor.push_back(l);
    }
    frmDescarregar = controle<QGroupBox>(this, "frmDescarregar");
    cboBico = controle<QComboBox>(frmDescarregar, "cboBico");
    txt_placa = controle<QLineEdit>(frameFechamento, "txt_placa");
    txt_kilometragem = controle<QLineEdit>(frameFechamento, "txt_kilometragem");
    txt_numero_nota_abastecimento = controle<QLineEdit>(frameFechamento, "txt_numero_nota_abastecimento");
    (new QHBoxLayout(frmDescarregar))->addWidget(cboBico);

    TimerAutomacao.setObjectName(QStringLiteral("TimerAutomacao"));
    TimerIdentFid.setObjectName(QStringLiteral("TimerIdentFid"));
    TimerAutomacao.setEnabled(false);
    TimerIdentFid.setEnabled(false);
    // Must come before montaTela, because montaControlesProprios places the list of unpaid
    // fuellings and its button, which this constructor does not create itself.
    montaAbastecimento();
    // Built after the loop above has filled both vectors, since the poll works on these buttons
    // and labels.
    bicos_ = std::make_unique<AutomacaoBicos>(cmd_bico, lbl_automacao_valor);
    pedidos_ = std::make_unique<AutomacaoPedidos>(lbl_mensagem, motor_.pol().formulario);
    // Installed before montaTela, which finds this layout and adds the grid to it. Otherwise
    // montaTela would make a layout of its own and the menu bar would have no place.
    auto* v = new QVBoxLayout(this);
    v->setMenuBar(menuBar);
    montaTela();
    ligaEventos();
    // The handler's name is given explicitly here because the action is called mnuSenhaIdentifica
    // while its handler is mnuSenha_Click.
    wiring_->click(mnuSenhaIdentifica, [this] { mnuSenha_Click(); }, QStringLiteral("mnuSenha_Click"))
        .click(mnuCalculadora, [this] { mnuCalculadora_Click(); })
        .click(mnuVisualizaVenda, [this] { mnuVisualizaVenda_Click(); })
        .click(mnuConsultaCheque, [this] { mnuConsultaCheque_Click(); })
        .lostFocus(txt_senha_ponto, [this] { txt_senha_ponto_LostFocus(); })
        .keyDown(txt_produto, [this](int& k, int s) { txt_produto_KeyDown(k, s); })
        .keyPress(txt_placa, [this](int& k) { txt_placa_KeyPress(k); })
        .keyPress(txt_kilometragem, [this](int& k) { txt_kilometragem_KeyPress(k); })
        .gotFocus(txt_numero_nota_abastecimento, [this] { txt_numero_nota_abastecimento_GotFocus(); })
        .keyPress(txt_numero_nota_abastecimento, [this](int& k) { txt_numero_nota_abastecimento_KeyPress(k); })
        .click(cmd_encerra_cupom, [this] { cmd_encerra_cupom_Click(); });
    // A coupon open on the printer can be finished; the day's readings wait for its end.
    motor_.ganchos.cupomPreparado = [this] {
        if (!motor_.cupom.aberto()) return;
        cmd_encerra_cupom->setEnabled(true);
        mnuLeituraX->setEnabled(false);
        mnuPontoFuncionario->setEnabled(false);
    };
    ligaRotinasDia();   // also wires TimerAutomacao
    ligaFechamentoCaixa();
    ligaAbastecimento();
    ligaFuncoesTef();
    // The daylight-saving change is looked at on the poll's reading ticks.
    bicos_->verificaHorarioVerao = [this] {
        if (HorarioVeraoDevido(motor_)) VerificaHorarioVerao();
    };
    PosicionaBicos();   // the first size is that of the nozzles a station has, not of all 32
    tamanhoInicial();
}

TelaVendaAutomacao::~TelaVendaAutomacao() = default;

// The nozzle count and the filter are handed over again at every tick, because configuration,
// access level and operator can change while the timer runs. The next tick then works with the new
// values, with no one having to notify the poll.
void TelaVendaAutomacao::TimerAutomacao_Timer()
{
    bicos_->setQuantidadeBicos(motor_.cfg.bicos);
    bicos_->setFiltro({motor_.cfg.caixaPistaIndividual, gNivelAcessoUsuario, motor_.operador.codigo});
    bicos_->Timer();
}

// The brand and nozzle count are refreshed before the request, since pedidos_ is built in the
// constructor, ahead of the configuration read in Form_Load. cartao is passed through untouched.
bool TelaVendaAutomacao::ComunicaAutomacaoVarnetoBD(const QString& comando, const QString& parametro,
                                                    cCartaoAbastecimento* cartao)
{
    pedidos_->setMarca(motor_.cfg.marcaAutomacao);
    pedidos_->setQuantidadeBicos(motor_.cfg.bicos);
    return pedidos_->ComunicaAutomacaoVarnetoBD(comando, parametro, cartao);
}

bool TelaVendaAutomacao::ComunicaAutomacaoIonics(const QString& comando, const QString& parametro)
{
    pedidos_->setQuantidadeBicos(motor_.cfg.bicos);
    return pedidos_->ComunicaAutomacaoIonics(comando, parametro);
}

void TelaVendaAutomacao::montaControlesProprios(QGridLayout* grade)
{
    // The nozzles across the bottom. The list of unpaid fuellings is laid over the coupon, the
    // unloading frame over the buttons' row, which is as tall as that frame from the start.
    grade->addWidget(frm_fila_bico, 2, 0);
    // These frames share a grid cell with other controls. Filling their background keeps what lies
    // beneath from showing through.
    for (QGroupBox* sobre : {frm_fila_bico, frmDescarregar}) sobre->setAutoFillBackground(true);

    auto* bicos = new QGridLayout;
    bicos->setVerticalSpacing(2);
    const int alturaValor = lbl_automacao_valor[0]->fontMetrics().height() + 4;
    // A nozzle is as tall before the poll draws its state's figure as after, so the row never moves.
    cmd_bico[0]->setIcon(QIcon(QPixmap(cmd_bico[0]->iconSize())));
    const int alturaBico = cmd_bico[0]->sizeHint().height();
    cmd_bico[0]->setIcon(QIcon());
    // Eight nozzles to a row, with the value label directly under its button, so a row of nozzles
    // uses two grid rows. Index 10 goes to column 2, with the button in row 2 and the label in row
    // 3; index 31 ends in column 7, rows 6 and 7.
    for (int i = 0; i < 32; ++i) {
        cmd_bico[i]->setMinimumHeight(alturaBico);
        bicos->addWidget(cmd_bico[i], (i / 8) * 2, i % 8);
        lbl_automacao_valor[i]->setFixedHeight(alturaValor);
        lbl_automacao_valor[i]->setAlignment(Qt::AlignCenter);
        bicos->addWidget(lbl_automacao_valor[i], (i / 8) * 2 + 1, i % 8);
    }
    grade->addLayout(bicos, 3, 0, 1, 3);
    mantemLugar(cmd_abastecimentos_nao_recebidos);
    mantemLugar(cmd_encerra_cupom);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_abastecimentos_nao_recebidos);
    botoes->addWidget(cmd_encerra_cupom);
    grade->addLayout(botoes, 4, 0, 1, 3);
    grade->addWidget(frmDescarregar, 4, 0, 1, 3);
    grade->setRowMinimumHeight(4, frmDescarregar->sizeHint().height());
    montaCamposPlaca();
}

// Leaves the screen closed to use, with menus, finishing button and unpaid list disabled, until
// liberaFuncoes opens it for an operator. The poll of the nozzles starts here all the same, so
// their state is already followed while nobody is identified.
void TelaVendaAutomacao::carga()
{
    frameFechamento->move(120, frameFechamento->y());
    frmDescarregar->setEnabled(false);
    frmDescarregar->setVisible(false);
    LiberaMenuReducaoZ();
    cmd_encerra_cupom->setEnabled(false);
    cmd_abastecimentos_nao_recebidos->setEnabled(false);
    HabilitaMenus(false);
    IniciaAutomacao();
}

// The nozzles are initialised before the timer is enabled, so the first tick finds them ready.
void TelaVendaAutomacao::IniciaAutomacao()
{
    bicos_->inicia(motor_.cfg.bicos);
    TimerAutomacao.setInterval(motor_.pol().intervaloAutomacao);
    TimerAutomacao.setEnabled(true);
}

void TelaVendaAutomacao::CarregaBicos()
{
    cboBico->clear();
    for (int i = 1; i <= motor_.cfg.bicos; ++i) cboBico->addItem(QString::number(i), i);
}

// With 12 nozzles configured, indexes 0 to 11 are shown and 12 to 31 are hidden and disabled. The
// hidden ones do not keep their place, so their rows close up.
void TelaVendaAutomacao::PosicionaBicos()
{
    for (int i = 0; i < 32; ++i) {
        const bool mostra = i < motor_.cfg.bicos;
        cmd_bico[i]->setVisible(mostra);
        cmd_bico[i]->setEnabled(mostra);
        lbl_automacao_valor[i]->setVisible(mostra);
        lbl_automacao_valor[i]->setEnabled(mostra);
    }
}

// Runs at each full activation, right after Form_Activate has read the configuration again, so a
// different nozzle count shows up without reopening the screen.
void TelaVendaAutomacao::preparaOperador()
{
    CarregaBicos();
    PosicionaBicos();
    lbl_mensagem->setToolTip(motor_.cfg.dicaMensagem);
}

// Despite its name this also runs from Form_Activate, both on the short return and at the end of
// the full set-up when nobody has identified yet, so it must not rely on an operator. Where the
// policy does not call the printer on activation, the log line carries the starting values,
// xFlag=0 and BemaRetorno=1, and not an answer from the device.
void TelaVendaAutomacao::aposIdentificacao()
{
    LiberaMenuReducaoZ();
    if (motor_.ecf.marca == MarcaEcf::Bematech) {
        int flags = 0;
        int r = 1;
        if (motor_.pol().chamaBematechNaAtivacao) r = Bematech_FI_FlagsFiscais(flags);
        motor_.ecf.retornoBematech = r;
        CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(xFlag)"));
        CriaLogCupom(QStringLiteral("Bematech_FI_FlagsFiscais(xFlag) - xFlag=%1 - BemaRetorno=%2").arg(flags).arg(r));
    }
    if (motor_.pol().tela == TipoTela::Nfce) BaixaAbastecimentoAcertado();
}

// An automation brand of "." stands for a station without automation. There the cash closing and
// the automatic meter entry stay disabled even when the other menus are released.
void TelaVendaAutomacao::HabilitaMenus(bool habilita)
{
    for (QMenu* m : {mnuConsulta, mnuFuncao, mnuSenha}) m->setEnabled(habilita);
    mnuCaixaPista->setEnabled(habilita);
    mnuFuncaoADM->setEnabled(habilita);
    mnuLeituraX->setEnabled(habilita);
    const bool semAutomacao = motor_.cfg.marcaAutomacao == u".";
    mnuFechamentoCaixa->setEnabled(habilita && !semAutomacao);
    mnuLancamentoEncerrante->setEnabled(habilita && !semAutomacao);
}

void TelaVendaAutomacao::LiberaMenuReducaoZ() { mnuReducaoZ->setVisible(motor_.reducaoZLiberada()); }

// On release, the visibility of the Z reduction is asked for again, because the answer may differ
// for the operator who has just identified.
void TelaVendaAutomacao::liberaFuncoes(bool liberadas)
{
    HabilitaMenus(liberadas);
    cmd_abastecimentos_nao_recebidos->setEnabled(liberadas);
    if (!liberadas) {
        mnuLeituraX->setEnabled(false);
        mnuPontoFuncionario->setEnabled(false);
    } else {
        LiberaMenuReducaoZ();
    }
}

void TelaVendaAutomacao::limpaCampos()
{
    cboTipoSubEstoque->setCurrentIndex(-1);
    txt_cliente->clear();
    dtcboCliente->setCurrentIndex(-1);
    limpaProduto();
    txt_valor_desconto->clear();
    limpaPlaca();
}

void TelaVendaAutomacao::mnuSenha_Click() { MostraIdentificacaoFuncionario(); }

void TelaVendaAutomacao::mnuConsultaCheque_Click()
{
    GravaAuditoria(1, motor_.pol().formulario, 23, mnuConsultaCheque->text() + QStringLiteral(" Func.:") + motor_.operador.nome);
    GravaZunaTelvoIni(QStringLiteral("consultaCheq"));
}

void TelaVendaAutomacao::mnuCalculadora_Click()
{
    GravaAuditoria(1, motor_.pol().formulario, 23, QStringLiteral("&Calculadora Func.:") + motor_.operador.nome);
    kvt::process::start(QStringLiteral("calc"));
}

void TelaVendaAutomacao::mnuVisualizaVenda_Click()
{
    motor_.BuscaLiberacaoPeriodo();
    GravaAuditoria(1, motor_.pol().formulario, 23, QStringLiteral("&Visualiza Vendas Func.:") + motor_.operador.nome);
    if (!gAutomacao) return;
    if (MsgBox(QStringLiteral("Deseja realmente visualizar venda do dia?"),
               kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2, QStringLiteral("Visualiza Venda")) != kvt::ui::vbYes)
        return;
    // The poll rests while the question is on the screen and the coupon is renewed. The early
    // returns stand above this line, so none of them can leave the timer stopped; a new return
    // added below would have to start it again.
    TimerAutomacao.setEnabled(false);
    const bool acumula = MsgBox(QStringLiteral("Acumular vendas do dia?"), kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                                QStringLiteral("Vendas Atual")) == kvt::ui::vbYes;
    gString = QStringLiteral("ConsultaVenda|@|") + Format(motor_.cupom.data, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("|@|") +
              QString::number(acumula ? 0 : motor_.periodoVenda) + QStringLiteral("|@|");
    gString.clear();
    motor_.NovoCupom();
    TimerAutomacao.setEnabled(true);
    // The customer field is enabled just when the item area is, that is, with an operator
    // identified. Otherwise the focus goes to the employee's code.
    if (txt_cliente->isEnabled()) txt_cliente->setFocus();
    else txt_funcionario_ponto->setFocus();
}

void TelaVendaAutomacao::txt_senha_ponto_LostFocus() { txt_senha_ponto->setStyleSheet(QString()); }

// Adds no controls: what sets this screen apart is the type it passes on, which selects the policy
// and the branches that test pol().tela.
movimento_cupom_fiscal_auto::movimento_cupom_fiscal_auto(QWidget* parent) : TelaVendaAutomacao(TipoTela::Automacao, parent) {}

Movimento_Nfce_Auto::Movimento_Nfce_Auto(QWidget* parent) : TelaVendaAutomacao(TipoTela::Nfce, parent)
{
    // The base constructor has finished by now, so layout() is the vertical layout holding the
    // grid and the message, and wiring_ exists. The button lands below the message line.
    btnNFCe = botao(this, "btnNFCe", QStringLiteral("Gera NFCe (TESTE)"));
    layout()->addWidget(btnNFCe);
    wiring_->click(btnNFCe, [this] { btnNFCe_Click(); });
    // Worked out again because the button added above raises the height the window needs; the base
    // measured the screen without it.
    tamanhoInicial();
}

}  // namespace kvt::pos
