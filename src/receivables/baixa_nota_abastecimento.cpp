/*
 * Settles fuel supply notes one at a time, and changes or reverses settlements already made.
 * Picking a customer reloads two things: that customer's last settlement, held in baixa_ and shown
 * in the panel, and the notes listed in the grid. Picking a grid line loads nota_ and opens the
 * panel for a new settlement; Alterar reopens it on an existing one. Ok validates and saves either
 * case according to modo_ (0 browsing, 1 new settlement, 2 change), and then the customer is
 * reloaded. chave_ carries the full note key between these steps, so it must follow what the panel
 * shows.
 */
#include "receivables/baixa_nota_abastecimento.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/clientes_receber.h"
#include "receivables/formatos_receber.h"
#include "receivables/consulta_notas.h"
#include "records/cCliente.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::receivables {

namespace {

// Doubles as the dialog's object name and as the screen name in its audit rows, so changing it
// also changes what later audit rows are filed under.
const QString kTelaBaixa = QStringLiteral("baixa_nota_abastecimento");
const QString kAtencaoBaixa = QStringLiteral("Atenção!");


// Any value other than "1" after trimming, an empty one included, is shown as type 2; " 1 " still
// counts as type 1.
QString tipoTexto(const QString& tipo)
{
    return tipo.trimmed() == QLatin1String("1") ? QStringLiteral("1 - Caixa de combustíveis")
                                                : QStringLiteral("2 - Caixa de óleo/diversos");
}

// Builds a sunken, read-only value box. The parent widget owns the label, so nobody deletes it,
// and the minimum width keeps the box visible while it is empty.
QLabel* rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

// Column order is a contract with two other places: the SELECT in CarregaGrid must return its
// fields in this order, and SelecionaNota rebuilds the note key from columns 0, 1, 3, 4 and 7.
// Column 6 is the one formatted as an amount. Moving a column means changing all three together.
const kvt::shell::ColunaGrade kGrade[] = {
    {"Data do Abastecimento", 1200, Qt::AlignCenter}, {"Per.", 400, Qt::AlignCenter},
    {"Tipo Mov.", 500, Qt::AlignCenter},              {"Número da Nota", 800, Qt::AlignLeft},
    {"Ordem", 500, Qt::AlignLeft},                    {"Produto", 2500, Qt::AlignLeft},
    {"Valor Total", 1100, Qt::AlignRight},            {"Codigo do Produto", 700, Qt::AlignCenter},
    {"Empresa", 700, Qt::AlignCenter},
};

}  // namespace

// Builds the widgets first and wires the events last, because the handlers use the widget pointers
// without checking them. Initial button states are not set here but in Form_Activate.
baixa_nota_abastecimento::baixa_nota_abastecimento(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTelaBaixa);
    setWindowTitle(QStringLiteral("Baixa de Notas de Abastecimento"));

    auto* topo = new QHBoxLayout;
    txt_cliente = kvt::shell::Campo(this, "txt_cliente");
    txt_cliente->setMaximumWidth(90);
    dtcboCliente = new QComboBox(this);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    dtcboCliente->setMinimumWidth(320);
    auto* rotuloCliente = new QLabel(QStringLiteral("C&liente"), this);
    rotuloCliente->setBuddy(txt_cliente);
    topo->addWidget(rotuloCliente);
    topo->addWidget(txt_cliente);
    topo->addWidget(dtcboCliente, 1);

    MSFlexGrid = new QTableWidget(this);
    MSFlexGrid->setObjectName(QStringLiteral("MSFlexGrid"));
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    kvt::shell::PreparaGrade(MSFlexGrid);
    MSFlexGrid->setWordWrap(true);
    MSFlexGrid->verticalHeader()->setVisible(false);

    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    auto* dados = new QFormLayout(frmDados);
    lbl_cliente = rotulo(frmDados, "lbl_cliente");
    lbl_data_abastecimento = rotulo(frmDados, "lbl_data_abastecimento");
    lbl_periodo = rotulo(frmDados, "lbl_periodo");
    lbl_tipo_movimento = rotulo(frmDados, "lbl_tipo_movimento");
    lbl_numero_nota = rotulo(frmDados, "lbl_numero_nota");
    lblOrdem = rotulo(frmDados, "lblOrdem");
    lbl_codigo_produto = rotulo(frmDados, "lbl_codigo_produto");
    lbl_nome_produto = rotulo(frmDados, "lbl_nome_produto");
    lbl_quantidade = rotulo(frmDados, "lbl_quantidade");
    lbl_total = rotulo(frmDados, "lbl_total");
    msk_data_baixa = kvt::shell::CampoData(frmDados, "msk_data_baixa");
    txt_valor_baixado = kvt::shell::Campo(frmDados, "txt_valor_baixado");
    txt_valor_baixado->setAlignment(Qt::AlignRight);
    auto* nota = new QHBoxLayout;
    nota->addWidget(lbl_numero_nota);
    nota->addWidget(lblOrdem);
    auto* produto = new QHBoxLayout;
    produto->addWidget(lbl_codigo_produto);
    produto->addWidget(lbl_nome_produto, 1);
    dados->addRow(QStringLiteral("Cliente"), lbl_cliente);
    dados->addRow(QStringLiteral("Data do abastecimento"), lbl_data_abastecimento);
    dados->addRow(QStringLiteral("Período"), lbl_periodo);
    dados->addRow(QStringLiteral("Tipo do movimento"), lbl_tipo_movimento);
    dados->addRow(QStringLiteral("Número da nota"), nota);
    dados->addRow(QStringLiteral("Produto"), produto);
    dados->addRow(QStringLiteral("Quantidade"), lbl_quantidade);
    dados->addRow(QStringLiteral("Preço total"), lbl_total);
    dados->addRow(QStringLiteral("&Data da baixa"), msk_data_baixa);
    dados->addRow(QStringLiteral("&Valor Baixado"), txt_valor_baixado);

    cmd_alterar = kvt::shell::Botao(this, "cmd_alterar", QStringLiteral("&Alterar"), QStringLiteral("F3"));
    cmd_extornar = kvt::shell::Botao(this, "cmd_extornar", QStringLiteral("&Extornar"));
    cmd_pesquisa = kvt::shell::Botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"), QStringLiteral("F5"));
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("F11"));
    cmd_cancelar = kvt::shell::Botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"), QStringLiteral("F12"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    // The four move buttons live in one container, so Navegacao, Edicao and BuscaBaixaCliente show
    // or hide them with a single call.
    frm_move = new QWidget(this);
    frm_move->setObjectName(QStringLiteral("frm_move"));
    auto* move = new QHBoxLayout(frm_move);
    move->setContentsMargins(0, 0, 0, 0);
    cmd_primeiro = kvt::shell::Botao(frm_move, "cmd_primeiro", QStringLiteral("|<"), QStringLiteral("F7"));
    cmd_anterior = kvt::shell::Botao(frm_move, "cmd_anterior", QStringLiteral("<"), QStringLiteral("F8"));
    cmd_proximo = kvt::shell::Botao(frm_move, "cmd_proximo", QStringLiteral(">"), QStringLiteral("F9"));
    cmd_ultimo = kvt::shell::Botao(frm_move, "cmd_ultimo", QStringLiteral(">|"), QStringLiteral("F10"));
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) move->addWidget(b);

    auto* botoes = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(cmd_alterar), static_cast<QWidget*>(cmd_extornar),
                       static_cast<QWidget*>(cmd_pesquisa), frm_move, static_cast<QWidget*>(cmd_ok),
                       static_cast<QWidget*>(cmd_cancelar), static_cast<QWidget*>(cmd_sair)})
        botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(MSFlexGrid, 1);
    raiz->addWidget(frmDados);
    raiz->addLayout(botoes);
    resize(900, 680);

    // Maps widget events to the handlers. Key handlers receive the key by reference: setting it to
    // 0 swallows it, and changing it replaces the character typed. The same wiring object is found
    // again through EventWiring::of(this) when the screen closes itself.
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txt_cliente, [this] { txt_cliente_GotFocus(); })
        .keyPress(txt_cliente, [this](int& k) { txt_cliente_KeyPress(k); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .keyPress(dtcboCliente, [this](int& k) { dtcboCliente_KeyPress(k); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); })
        .keyPress(msk_data_baixa, [this](int& k) { msk_data_baixa_KeyPress(k); })
        .keyPress(txt_valor_baixado, [this](int& k) { txt_valor_baixado_KeyPress(k); })
        .lostFocus(txt_valor_baixado, [this] { txt_valor_baixado_LostFocus(); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .click(cmd_extornar, [this] { cmd_extornar_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_primeiro, [this] { cmd_primeiro_Click(); })
        .click(cmd_anterior, [this] { cmd_anterior_Click(); })
        .click(cmd_proximo, [this] { cmd_proximo_Click(); })
        .click(cmd_ultimo, [this] { cmd_ultimo_Click(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar)
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

// Runs the one-time setup. gDataBaixa, the date proposed for a new settlement, starts from
// gDataDef here and is moved on by cmd_ok_Click after a successful settlement.
void baixa_nota_abastecimento::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    CarregaClientes(dtcboCliente);
    gDataBaixa = gDataDef;
    MontaGrid();
}

// Leaves a mark that the next Form_Activate consumes, so coming back from a dialog does not run
// the opening steps again.
void baixa_nota_abastecimento::Form_Deactivate() { desativada_ = true; }


// Opens in browsing mode with everything locked, then unlocks according to whether the active
// company has a settlement to show.
void baixa_nota_abastecimento::Form_Activate()
{
    // Back from its own lookup or message the screen stays as it is.
    if (desativada_) {
        desativada_ = false;
        return;
    }
    GravaAuditoria(1, kTelaBaixa, 1);
    modo_ = 0;
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
    frm_move->hide();
    cmd_ok->hide();
    cmd_cancelar->hide();
    frmDados->setEnabled(false);
    // The search is by company alone, so the settlement shown on opening may belong to any
    // customer while the customer box stays empty. cmd_extornar_Click allows for that by falling
    // back to the customer in chave_.
    if (baixa_.LocalizarUltimaBaixa(gEmpresa)) {
        MostraBaixa();
        for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_sair}) b->setEnabled(true);
        frm_move->show();
        CarregaGrid();
    } else {
        cmd_sair->setEnabled(true);
    }
    txt_cliente->setFocus();
    if (!BaixaForaDoFinanceiro()) {
        // Must be set before the close: the customer box has just received the focus, and losing
        // it during the unload would otherwise start a customer lookup and reload on a closing
        // screen.
        fechando_ = true;
        kvt::shell::EventWiring::of(this)->unloadMe();
    }
    desativada_ = false;
}

void baixa_nota_abastecimento::Form_Unload(int& cancel)
{
    (void)cancel;
    GravaAuditoria(1, kTelaBaixa, 11);
}

// Text that is empty or not a number gives 0, which the callers that check it treat as no customer
// chosen. The combo is not read here, so a customer picked there counts only once its code is
// copied into the box.
int baixa_nota_abastecimento::cliente() const { return txt_cliente->text().trimmed().toInt(); }

// Resets the grid to its headings plus one blank row, so that cell (0, 0) exists to be made
// current. SelecionaNota ignores a blank row.
void baixa_nota_abastecimento::MontaGrid()
{
    kvt::shell::MontaGradePesquisa(MSFlexGrid, kGrade, true);
    MSFlexGrid->setRowCount(1);
    MSFlexGrid->setCurrentCell(0, 0);
}

// Lists the notes of the customer in the box, from all companies, oldest first. The inner joins
// leave out a note whose customer or product is not registered.
void baixa_nota_abastecimento::CarregaGrid()
{
    MontaGrid();
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.Periodo,
       Movimento_Nota_Abastecimento.[Tipo do Movimento], Movimento_Nota_Abastecimento.[Numero da Nota],
       Movimento_Nota_Abastecimento.Ordem, Produto.Nome, Movimento_Nota_Abastecimento.[Valor Total],
       Movimento_Nota_Abastecimento.[Codigo do Produto2], Movimento_Nota_Abastecimento.Empresa
  FROM Movimento_Nota_Abastecimento, Cliente, Produto
 WHERE Cliente.Codigo = Movimento_Nota_Abastecimento.[Codigo do Cliente]
   AND Produto.Codigo = Movimento_Nota_Abastecimento.[Codigo do Produto2]
   AND Movimento_Nota_Abastecimento.[Codigo do Cliente] = ?
 ORDER BY Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.[Numero da Nota],
          Movimento_Nota_Abastecimento.Ordem, Movimento_Nota_Abastecimento.[Codigo do Produto2],
          Movimento_Nota_Abastecimento.Empresa)"),
        {cliente()});
    // One empty row stays below the last line.
    MSFlexGrid->setRowCount(rs.count() + 1);
    // Fills only the rows that came from the query. With 3 notes the grid has 4 rows, and row 3
    // holds no items at all, so item() returns null there and readers must test for it.
    for (int r = 0; r < rs.count(); ++r)
        for (int c = 0; c < int(std::size(kGrade)); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            // Column 0 is more than display: SelecionaNota turns its text back into a date for the
            // key, so DataTexto must keep writing a form that LeData can read.
            const QString t = c == 0 ? DataTexto(f.toDate()) : c == 6 ? ValorTexto(f.toCurrency()) : f.toString().trimmed();
            auto* item = new QTableWidgetItem(t);
            item->setTextAlignment(kGrade[c].alinhamento | Qt::AlignVCenter);
            MSFlexGrid->setItem(r, c, item);
        }
    kvt::shell::AjustaGrade(MSFlexGrid);
    MSFlexGrid->setCurrentCell(0, 0);
}

// Empties the panel only. The customer box, the grid and chave_ keep their values.
void baixa_nota_abastecimento::LimpaTela()
{
    for (QLabel* l : {lbl_cliente, lbl_data_abastecimento, lbl_periodo, lbl_tipo_movimento, lbl_numero_nota, lblOrdem,
                      lbl_codigo_produto, lbl_nome_produto, lbl_quantidade, lbl_total})
        l->clear();
    msk_data_baixa->clear();
    txt_valor_baixado->clear();
}

// Puts the buttons in browsing state. comBaixa says whether a settlement is on screen: without one
// there is nothing to change, reverse or move through, while search and exit stay available. modo_
// is left to the caller.
void baixa_nota_abastecimento::Navegacao(bool comBaixa)
{
    cmd_alterar->setEnabled(comBaixa);
    cmd_extornar->setEnabled(comBaixa);
    cmd_pesquisa->setEnabled(true);
    cmd_sair->setEnabled(true);
    frm_move->setVisible(comBaixa);
    cmd_ok->hide();
    cmd_cancelar->hide();
    frmDados->setEnabled(false);
}

// Puts the screen in editing state, the counterpart of Navegacao. It does not set modo_:
// MostraNota sets 1 for a new settlement and cmd_alterar_Click sets 2 for a change.
void baixa_nota_abastecimento::Edicao()
{
    frmDados->setEnabled(true);
    // Shown before the loop below, because a hidden button cannot take the focus at once.
    cmd_ok->show();
    cmd_cancelar->show();
    // The button pressed (Alterar) would hand its focus down the tab order as it is disabled, into
    // the customer box, whose check reloads the customer over the edit.
    const QWidget* foco = focusWidget();
    // frm_move is a container, so the focus may sit on one of its children; hence the ancestor
    // test beside the plain comparison.
    for (QWidget* b : std::initializer_list<QWidget*>{cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_sair, frm_move})
        if (foco && (foco == b || b->isAncestorOf(foco))) cmd_ok->setFocus();
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_sair}) b->setEnabled(false);
    frm_move->hide();
}

// Loads the customer's last settlement into baixa_ and shows it, or clears the panel. It leaves
// cmd_alterar enabled exactly when one was found, and callers of RecarregaCliente read that state
// back as the result.
bool baixa_nota_abastecimento::BuscaBaixaCliente()
{
    const bool achou = baixa_.LocalizarUltimo(gEmpresa, cliente());
    cmd_alterar->setEnabled(achou);
    cmd_extornar->setEnabled(achou);
    frm_move->setVisible(achou);
    if (achou) MostraBaixa();
    else LimpaTela();
    return achou;
}

// Copies baixa_ to the panel and takes chave_ from it, so that Alterar acts on the settlement
// displayed. It is called after each successful move, search or reload. A missing customer shows a
// fixed text, a missing product shows blank.
void baixa_nota_abastecimento::MostraBaixa()
{
    cCliente c;
    lbl_cliente->setText(c.LocalizarCodigo(baixa_.CodigoCliente) ? c.RazaoSocial.trimmed()
                                                                  : QStringLiteral("** Cliente Não Cadastrado **"));
    lbl_data_abastecimento->setText(DataTexto(baixa_.DataAbastecimento));
    lbl_periodo->setText(baixa_.Periodo);
    lbl_tipo_movimento->setText(tipoTexto(baixa_.TipoMovimento));
    lbl_numero_nota->setText(QString::number(baixa_.NumeroNota));
    lblOrdem->setText(QString::number(baixa_.Ordem));
    lbl_codigo_produto->setText(QString::number(baixa_.CodigoProduto2));
    cProduto p;
    lbl_nome_produto->setText(p.LocalizarCodigo(baixa_.CodigoProduto2) ? p.Nome.trimmed() : QString());
    lbl_quantidade->setText(ValorTexto(baixa_.Quantidade));
    lbl_total->setText(ValorTexto(baixa_.ValorTotal));
    msk_data_baixa->setText(DataTexto(baixa_.DataPagamento));
    txt_valor_baixado->setText(ValorTexto(baixa_.ValorPago));
    chave_ = ChaveDe(baixa_);
    // Locks the panel again, so a caller that wants to edit must call Edicao after this method,
    // not before.
    frmDados->setEnabled(false);
}

// Shows the note in nota_ as a settlement still to be made: it proposes the date in gDataBaixa and
// the note's full total as the amount paid. The customer name comes from the combo. chave_ is set
// by SelecionaNota, not here.
void baixa_nota_abastecimento::MostraNota()
{
    lbl_cliente->setText(dtcboCliente->currentText());
    lbl_data_abastecimento->setText(DataTexto(nota_.DataAbastecimento));
    lbl_periodo->setText(nota_.Periodo);
    lbl_tipo_movimento->setText(tipoTexto(nota_.TipoMovimento));
    lbl_numero_nota->setText(QString::number(nota_.NumeroNota));
    lblOrdem->setText(QString::number(nota_.Ordem));
    cProduto p;
    if (p.LocalizarCodigo(nota_.CodigoProduto2)) {
        lbl_codigo_produto->setText(QString::number(p.Codigo));
        lbl_nome_produto->setText(p.Nome.trimmed());
    }
    lbl_quantidade->setText(ValorTexto(nota_.Quantidade));
    lbl_total->setText(ValorTexto(nota_.ValorTotal));
    msk_data_baixa->setText(DataTexto(gDataBaixa));
    txt_valor_baixado->setText(ValorTexto(nota_.ValorTotal));
    // From here on Ok settles a new note, and the amount check on leaving the field becomes
    // active.
    modo_ = 1;
}

void baixa_nota_abastecimento::txt_cliente_GotFocus() { txt_cliente->selectAll(); }

void baixa_nota_abastecimento::txt_cliente_KeyPress(int& keyAscii)
{
    // Enter only moves the focus on; the lookup happens in txt_cliente_LostFocus, so Tab, Enter
    // and the mouse share the same check.
    if (keyAscii == 13) {
        keyAscii = 0;
        dtcboCliente->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

// Checks the typed code, brings the combo into line with it and reloads the customer. An empty or
// zero code is left alone, so the user can pass through the box and choose from the combo instead.
void baixa_nota_abastecimento::txt_cliente_LostFocus()
{
    if (fechando_ || cliente() <= 0) return;
    cCliente c;
    if (!c.LocalizarCodigo(cliente())) {
        kvt::shell::RecusaCampo(QStringLiteral("Cliente não cadastro."), txt_cliente, kAtencaoBaixa);
        return;
    }
    EscolheCliente(dtcboCliente, cliente());
    MSFlexGrid->setFocus();
    RecarregaCliente();
}

void baixa_nota_abastecimento::dtcboCliente_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    MSFlexGrid->setFocus();
}

void baixa_nota_abastecimento::dtcboCliente_LostFocus()
{
    if (fechando_) return;
    const int codigo = ClienteEscolhido(dtcboCliente);
    cCliente c;
    if (codigo <= 0 || !c.LocalizarCodigo(codigo)) return;
    // The code goes into the box before the reload, because both the settlement lookup and the
    // grid query read the customer through cliente(), that is, from the box.
    txt_cliente->setText(QString::number(codigo));
    RecarregaCliente();
    MSFlexGrid->setFocus();
}

// Replaces baixa_, chave_ and the payment fields with the customer's last settlement, then lists
// the notes again. Running it during an edit would lose what was typed, so the focus must not
// wander into the customer fields then.
void baixa_nota_abastecimento::RecarregaCliente()
{
    BuscaBaixaCliente();
    CarregaGrid();
}

// Turns the current grid line into a note key, reads the note and opens the panel to settle it.
void baixa_nota_abastecimento::SelecionaNota()
{
    // While a settlement is being changed, a pick in the grid is ignored so it cannot swap the
    // record under the edit. In mode 1 another line may still be picked and replaces the first.
    if (modo_ == 2) return;
    const int r = MSFlexGrid->currentRow();
    // Guards against no current row (-1) and against the blank last row, which has either no item
    // or no text.
    const QTableWidgetItem* primeira = r >= 0 ? MSFlexGrid->item(r, 0) : nullptr;
    if (!primeira || primeira->text().isEmpty()) return;
    GravaAuditoria(1, kTelaBaixa, 18);
    auto celula = [&](int c) { return MSFlexGrid->item(r, c) ? MSFlexGrid->item(r, c)->text() : QString(); };
    // The company comes from gEmpresa, not from the grid's company column, and the period closes
    // the key although it is the second column on screen.
    const ChaveNota escolhida{gEmpresa,           cliente(),           LeData(celula(0)), celula(3).toInt(),
                              celula(4).toInt(), celula(7).toInt(),    celula(1)};
    Edicao();
    // A line of another company is listed but not settled here: nothing is loaded, Ok saves nothing.
    if (nota_.LocalizarCodigo(escolhida.empresa, escolhida.cliente, escolhida.dataAbastecimento, escolhida.numeroNota,
                              escolhida.ordem, escolhida.produto, escolhida.periodo)) {
        chave_ = escolhida;
        MostraNota();
        cmd_ok->setFocus();
    }
}

void baixa_nota_abastecimento::MSFlexGrid_DblClick() { SelecionaNota(); }

// Enter (13) and space (32) pick the line just as a double click does; other keys pass through to
// the grid.
void baixa_nota_abastecimento::MSFlexGrid_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    SelecionaNota();
}

void baixa_nota_abastecimento::msk_data_baixa_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    txt_valor_baixado->setFocus();
}

void baixa_nota_abastecimento::txt_valor_baixado_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok->setFocus();
        return;
    }
    // A typed point becomes the decimal comma, so 12.5 is entered as 12,5. This has to come before
    // the filter, which then sees the comma.
    if (keyAscii == '.') keyAscii = ',';
    FiltraTeclaDecimal(keyAscii);
}

void baixa_nota_abastecimento::txt_valor_baixado_LostFocus()
{
    // An empty amount is let through here so the user can leave the field; ValidaCampos refuses it
    // on Ok.
    if (modo_ == 0 || txt_valor_baixado->text().trimmed().isEmpty()) return;
    kvt::shell::ConfereCaixaValor(txt_valor_baixado, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor baixado."));
}

// Checks the date first and then the amount, stopping at the first failure with the field
// concerned handed to RecusaCampo. It changes no data, so Ok can simply be pressed again.
bool baixa_nota_abastecimento::ValidaCampos()
{
    auto falha = [](QWidget* campo, const QString& texto) { return kvt::shell::RecusaCampo(texto, campo, kAtencaoBaixa); };
    const QDate data = kvt::shell::DataDoCampo(msk_data_baixa);
    if (!data.isValid()) return falha(msk_data_baixa, QStringLiteral("Informe a data da baixa."));
    // Only an earlier date is refused: a note supplied on the 10th can be settled on the 10th but
    // not on the 9th.
    if (data < LeData(lbl_data_abastecimento->text()))
        return falha(msk_data_baixa,
                     QStringLiteral("A data da baixa deve ser maior que ") + lbl_data_abastecimento->text() + QStringLiteral("."));
    // An amount that cannot be read becomes zero, and the next test refuses it together with zero
    // and negative values.
    const kvt::Currency valor = kvt::shell::ValorDaCaixa(txt_valor_baixado).value_or(kvt::Currency());
    if (valor <= kvt::Currency()) return falha(txt_valor_baixado, QStringLiteral("Informe o valor baixado."));
    // Against the total the screen shows: a note of a customer with a unit discount has sub-cent
    // digits, and the shown total must settle it.
    const kvt::Currency total =
        (modo_ == 1 ? nota_.ValorTotal : baixa_.ValorTotal).round(2, kvt::Rounding::HalfAwayFromZero);
    // A total of 50.125 rounds to 50.13, so 50.13 passes and 50.12 is refused. There is no upper
    // limit: more than the total is accepted.
    if (valor < total)
        return falha(txt_valor_baixado,
                     QStringLiteral("O valor baixado não pode ser menor que ") + lbl_total->text() + QStringLiteral("."));
    return true;
}

// Validates, writes the audit rows, saves, and then rebuilds the screen from the stored data. The
// audit rows are written before the save is called, so they do not depend on its result.
void baixa_nota_abastecimento::cmd_ok_Click()
{
    if (modo_ == 0) return;
    if (!ValidaCampos()) return;
    const int modo = modo_;
    // Hides Ok and locks the panel before saving, so the button cannot be clicked a second time.
    // Disabling the fields keeps their text, which is read just below.
    Navegacao(false);
    const QDate data = kvt::shell::DataDoCampo(msk_data_baixa);
    const kvt::Currency valor = kvt::shell::ValorDaCaixa(txt_valor_baixado).value_or(kvt::Currency());
    const QString nota = QStringLiteral(" Data:") + lbl_data_abastecimento->text() + QStringLiteral(" Nota:") +
                         lbl_numero_nota->text() + QStringLiteral(" Vlr:") + lbl_total->text();
    const QString cli = QString::number(cliente());
    const QString typed = QStringLiteral("Data Bx:") + msk_data_baixa->text() + QStringLiteral(" Vlr Bx:") + txt_valor_baixado->text();
    Avisos avisos;
    Resultado r;
    if (modo == 1) {
        GravaAuditoria(1, kTelaBaixa, 10, QStringLiteral("Cli:") + cli + nota);
        GravaAuditoria(1, kTelaBaixa, 10, typed);
        cBaixaNotaAbastecimento feita;
        r = BaixaNota(chave_, data, valor, dtcboCliente->currentText(), feita, avisos);
        // The next note picked will be proposed with this note's supply date as its settlement
        // date; a failed settlement leaves the proposal as it was.
        if (r == Resultado::Feito) gDataBaixa = nota_.DataAbastecimento;
    } else {
        // A change is logged as a pair, "De" with the old values and "Para" with the new. baixa_
        // still holds the old date and amount because cmd_alterar_Click reread it, so these rows
        // must be written before the reload below replaces it.
        GravaAuditoria(1, kTelaBaixa, 10, QStringLiteral("De Cli:") + cli + nota);
        GravaAuditoria(1, kTelaBaixa, 10, QStringLiteral("Data Bx:") + DataTexto(baixa_.DataPagamento) + QStringLiteral(" Vlr Bx:") +
                                         ValorTexto(baixa_.ValorPago));
        GravaAuditoria(1, kTelaBaixa, 10, QStringLiteral("Para Cli:") + cli + nota);
        GravaAuditoria(1, kTelaBaixa, 10, typed);
        r = AlteraBaixa(chave_, data, valor, avisos);
    }
    // Notices gathered during the save are shown whatever its result, and before the reload
    // changes the screen they refer to.
    MostraAvisos(avisos);
    modo_ = 0;
    RecarregaCliente();
    // BuscaBaixaCliente has just enabled or disabled cmd_alterar, so its state tells whether the
    // customer has a settlement to browse.
    Navegacao(cmd_alterar->isEnabled());
    if (baixa_.LocalizarCodigo(chave_.empresa, chave_.cliente, chave_.dataAbastecimento, chave_.numeroNota,
                               chave_.ordem, chave_.produto, chave_.periodo)) {
        MostraBaixa();
        Navegacao(true);
    } else if (r == Resultado::Feito) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível localizar o registro!"), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Integridade"));
    }
    MSFlexGrid->setFocus();
}

// Drops the edit by loading the customer's last settlement over it, which is not necessarily the
// one being changed. Nothing typed is written.
void baixa_nota_abastecimento::cmd_cancelar_Click()
{
    GravaAuditoria(1, kTelaBaixa, 9);
    modo_ = 0;
    const bool achou = BuscaBaixaCliente();
    if (achou) {
        Navegacao(true);
        cmd_alterar->setFocus();
    } else {
        Navegacao(false);
        cmd_pesquisa->setEnabled(false);
    }
    MSFlexGrid->setFocus();
}

void baixa_nota_abastecimento::cmd_alterar_Click()
{
    GravaAuditoria(1, kTelaBaixa, 3);
    // Rereads the settlement by its key, so the edit starts from the stored values and not from
    // what was shown earlier. If it is no longer found, the mode stays at browsing.
    if (!baixa_.LocalizarCodigo(gEmpresa, chave_.cliente, chave_.dataAbastecimento, chave_.numeroNota, chave_.ordem,
                                chave_.produto, chave_.periodo)) {
        kvt::ui::MsgBox(QStringLiteral("Erro de verificação."));
        return;
    }
    modo_ = 2;
    // The order matters: MostraBaixa ends by locking the panel and Edicao unlocks it, so the
    // reverse would leave the fields disabled.
    MostraBaixa();
    Edicao();
    msk_data_baixa->setFocus();
}

// Reverses the settlement on screen after a confirmation whose default answer is No. The key is
// put together from the labels and kept in k, since the reload at the end overwrites them.
void baixa_nota_abastecimento::cmd_extornar_Click()
{
    GravaAuditoria(1, kTelaBaixa, 19);
    // The customer box is empty when the settlement shown is the one loaded on opening; its
    // customer is then taken from chave_.
    const ChaveNota k{gEmpresa,        cliente() > 0 ? cliente() : chave_.cliente, LeData(lbl_data_abastecimento->text()),
                      lbl_numero_nota->text().toInt(), lblOrdem->text().toInt(), lbl_codigo_produto->text().toInt(),
                      lbl_periodo->text()};
    cBaixaNotaAbastecimento b;
    // Looked up in a separate record, so baixa_ stays as it is if the settlement is not found or
    // the user answers No.
    if (!b.LocalizarCodigo(k.empresa, k.cliente, k.dataAbastecimento, k.numeroNota, k.ordem, k.produto, k.periodo)) return;
    if (kvt::ui::MsgBox(QStringLiteral("Deseja realmente extornar esta baixa?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                        QStringLiteral("Exclusão de Registro!")) != kvt::ui::vbYes)
        return;
    GravaAuditoria(1, kTelaBaixa, 10, QStringLiteral("Cli:") + QString::number(k.cliente) + QStringLiteral(" Data:") +
                                     lbl_data_abastecimento->text() + QStringLiteral(" Nota:") + lbl_numero_nota->text() +
                                     QStringLiteral(" Vlr:") + lbl_total->text());
    GravaAuditoria(1, kTelaBaixa, 10, QStringLiteral("Data Bx:") + msk_data_baixa->text() + QStringLiteral(" Vlr Bx:") +
                                     txt_valor_baixado->text());
    Avisos avisos;
    ExtornaBaixa(k, avisos);
    MostraAvisos(avisos);
    // The reload works on the customer in the box, so an empty box is filled first; otherwise it
    // would look for customer 0.
    if (cliente() <= 0) txt_cliente->setText(QString::number(k.cliente));
    EscolheCliente(dtcboCliente, k.cliente);
    RecarregaCliente();
    Navegacao(cmd_alterar->isEnabled());
}

// Opens the settlement search and shows the one chosen. The dialog hands its answer back through
// the global gString, and an empty string means that nothing was chosen. The dialog has no parent,
// so it is deleted here once the modal call returns.
void baixa_nota_abastecimento::cmd_pesquisa_Click()
{
    GravaAuditoria(1, kTelaBaixa, 5);
    auto* tela = new consulta_baixa_nota();
    kvt::ui::ShowModal(tela);
    delete tela;
    if (gString.isEmpty()) return;
    // The numbers are field positions in gString and do not follow the order of the key: 1 is the
    // customer, 3 the product, 4 the note number, 5 its order, 6 the date, 7 the company and 8 the
    // period.
    const int empresa = RetiraGString(7).toInt();
    const ChaveNota k{empresa,
                      RetiraGString(1).toInt(),
                      LeData(RetiraGString(6)),
                      RetiraGString(4).toInt(),
                      RetiraGString(5).toInt(),
                      RetiraGString(3).toInt(),
                      RetiraGString(8)};
    // Cleared only after the last field is taken, so this choice does not linger in a global that
    // other screens may read.
    gString.clear();
    // The search can return another company's settlement, but this screen looks up, changes and
    // reverses under gEmpresa only, so such a choice is reported and left unopened.
    if (empresa != gEmpresa) {
        kvt::ui::MsgBox(QStringLiteral("A baixa selecionada é da empresa ") + QString::number(empresa) + QStringLiteral("."),
                        kvt::ui::vbOKOnly, kAtencaoBaixa);
        return;
    }
    if (!baixa_.LocalizarCodigo(gEmpresa, k.cliente, k.dataAbastecimento, k.numeroNota, k.ordem, k.produto, k.periodo)) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível localizar o registro."), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Integridade"));
        return;
    }
    txt_cliente->setText(QString::number(k.cliente));
    EscolheCliente(dtcboCliente, k.cliente);
    MostraBaixa();
    Navegacao(true);
}

void baixa_nota_abastecimento::cmd_primeiro_Click()
{
    GravaAuditoria(1, kTelaBaixa, 12);
    // First and last are searched by company and customer, while previous and next take no
    // arguments and step from the record baixa_ holds.
    if (baixa_.LocalizarPrimeiro(gEmpresa, cliente())) {
        MostraBaixa();
        cmd_proximo->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Cliente não tem baixa."), kvt::ui::vbOKOnly, QStringLiteral("Erro de Verificação!"));
    }
}

void baixa_nota_abastecimento::cmd_anterior_Click()
{
    GravaAuditoria(1, kTelaBaixa, 13);
    // At either end the panel keeps its settlement, and the focus goes to the button for the
    // opposite direction.
    if (baixa_.LocalizarAnterior()) {
        MostraBaixa();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, kAtencaoBaixa);
        cmd_proximo->setFocus();
    }
}

void baixa_nota_abastecimento::cmd_proximo_Click()
{
    GravaAuditoria(1, kTelaBaixa, 14);
    if (baixa_.LocalizarProximo()) {
        MostraBaixa();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbExclamation, kAtencaoBaixa);
        cmd_anterior->setFocus();
    }
}

void baixa_nota_abastecimento::cmd_ultimo_Click()
{
    GravaAuditoria(1, kTelaBaixa, 15);
    if (baixa_.LocalizarUltimo(gEmpresa, cliente())) {
        MostraBaixa();
        cmd_anterior->setFocus();
    } else {
        kvt::ui::MsgBox(QStringLiteral("Cliente não tem baixa."), kvt::ui::vbOKOnly, QStringLiteral("Erro de Verificação!"));
    }
}

// Gives the buttons their function keys without modifiers. modo_ decides which are live: F3, F5
// and F7 to F10 while browsing, F11 and F12 while a settlement is being entered or changed.
void baixa_nota_abastecimento::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0) return;
    QPushButton* b = nullptr;
    const bool navegando = modo_ == 0;
    switch (keyCode) {
    case kvt::shell::vbKeyF3: b = navegando ? cmd_alterar : nullptr; break;
    case kvt::shell::vbKeyF5: b = navegando ? cmd_pesquisa : nullptr; break;
    case kvt::shell::vbKeyF7: b = navegando ? cmd_primeiro : nullptr; break;
    case kvt::shell::vbKeyF8: b = navegando ? cmd_anterior : nullptr; break;
    case kvt::shell::vbKeyF9: b = navegando ? cmd_proximo : nullptr; break;
    case kvt::shell::vbKeyF10: b = navegando ? cmd_ultimo : nullptr; break;
    case kvt::shell::vbKeyF11: b = navegando ? nullptr : cmd_ok; break;
    case kvt::shell::vbKeyF12: b = navegando ? nullptr : cmd_cancelar; break;
    default: return;
    }
    // The key counts as handled even where the mode selects no button, so a function key of this
    // screen goes no further.
    keyCode = 0;
    kvt::shell::clickByKey(b);
}

void baixa_nota_abastecimento::cmd_sair_Click()
{
    // Set first so that the focus changes caused by closing do not trigger the customer lookups.
    fechando_ = true;
    kvt::shell::EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::receivables
