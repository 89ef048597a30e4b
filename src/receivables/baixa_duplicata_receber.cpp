/*
 * Lets the user settle a customer's open bill, change a stored settlement or reverse one. The
 * dialog is steered by modo_: "0" browses settlements, "1" takes the payment of a bill picked from
 * the grid or found by value, "2" edits the settlement shown. dup_ holds the open bill and baixa_
 * the settlement last loaded, and both go to the settling routines as the state the user saw.
 * documento_ is the document on screen and temBaixa_ says whether a settlement is there to act on.
 * The buttons follow modo_ and temBaixa_ through HabilitaBotoes, so it must run after either
 * changes.
 */
#include "receivables/baixa_duplicata_receber.h"

#include "records/cMovimentoCaixaPista.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "receivables/clientes_receber.h"
#include "receivables/formatos_receber.h"
#include "records/cCliente.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoFinanceiro.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace kvt::receivables {

namespace ui = kvt::ui;

namespace {

// Two decimals and at least one digit before them, so an empty amount shows as 0,00, the same text
// LimpaCampos writes.
const QString kValorBaixaDup = QStringLiteral("###,###,##0.00");
const QString kIntegridadeBaixaDup = QStringLiteral("Erro de Integridade");

// The column order is tied to the SELECT and the cell formatting in PreencheGrid, and column 0
// must stay the document number, because MSFlexGrid_Click reads the bill from it. Moving a column
// means changing all three places.
const kvt::shell::ColunaGrade kGradeDuplicatas[] = {
    {"Número do Documento", 1000, Qt::AlignLeft},     {"Código do Cliente", 700, Qt::AlignRight | Qt::AlignTop},
    {"Razão Social", 1800, Qt::AlignLeft},            {"Data do Vencimento", 1000, Qt::AlignCenter},
    {"Valor do Vencimento", 1100, Qt::AlignRight},    {"Data de Emissão", 1000, Qt::AlignCenter},
    {"Data do Período Inicial", 1000, Qt::AlignCenter}, {"Data do Período Final", 1000, Qt::AlignCenter},
    {"Número da Duplicata", 800, Qt::AlignLeft},       {"Valor do Custo Bancário", 1100, Qt::AlignRight},
};

// Text that does not read as an amount counts as zero, so sums and comparisons need no check of
// their own for an empty field.
kvt::Currency valorBaixaDup(const QLineEdit* c) { return kvt::shell::ValorDaCaixa(c).value_or(kvt::Currency()); }

// A framed, read-only value box. The parent given owns it, so callers keep a plain pointer.
QLabel* rotuloValor(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setMinimumWidth(110);
    return l;
}

}  // namespace

// Builds the widgets first and wires the events last, since the wiring captures the widget
// pointers by value and needs them already created.
baixa_duplicata_receber::baixa_duplicata_receber(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("baixa_duplicata_receber"));
    setWindowTitle(QStringLiteral("Baixa de Duplicatas à Receber"));
    dtcboCliente = new QComboBox(this);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    dtcboCliente->setMinimumWidth(320);
    cmdPesquisaValor = kvt::shell::Botao(this, "cmdPesquisaValor", QStringLiteral("Pesquisa por &Valor"));
    MSFlexGrid = new QTableWidget(this);
    MSFlexGrid->setObjectName(QStringLiteral("MSFlexGrid"));
    kvt::shell::PreparaGrade(MSFlexGrid);
    // The long headings wrap within their columns, so the open bills fit the window.
    MSFlexGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* dados = new QGroupBox(this);
    auto* g1 = new QGridLayout(dados);
    // The customer's name on a line of its own, as wide as the frame.
    struct R { const char* texto; QLabel** lbl; const char* nome; int linha, coluna, colunas; };
    // Each entry carries the address of the label member, so the loop below both creates the label
    // and stores it in the class. The three numbers are the caption's row, its column and how many
    // columns the value spans.
    const R rotulos[] = {
        {"Número do Documento", &lbl_numero_documento, "lbl_numero_documento", 0, 0, 1},
        {"Cliente", &lbl_nome_cliente, "lbl_nome_cliente", 1, 0, 5},
        {"Número da Duplicata", &lbl_numero_duplicata, "lbl_numero_duplicata", 0, 2, 1},
        {"Data da Emissão", &lbl_data_emissao, "lbl_data_emissao", 0, 4, 1},
        {"Data do Período Inicial", &lbl_data_periodo_inicial, "lbl_data_periodo_inicial", 2, 0, 1},
        {"Data do Período Final", &lbl_data_periodo_final, "lbl_data_periodo_final", 2, 2, 1},
        {"Data do Vencimento", &lbl_data_vencimento, "lbl_data_vencimento", 2, 4, 1},
        {"Valor do Vencimento", &lbl_valor_vencimento, "lbl_valor_vencimento", 3, 0, 1},
        {"Valor do Custo Bancário", &lbl_custo_bancario, "lbl_custo_bancario", 3, 2, 1},
    };
    for (const R& r : rotulos) {
        *r.lbl = rotuloValor(dados, r.nome);
        // The caption sits at its column and the value one to the right: "Data da Emissão" has its
        // caption in column 4 and its value in column 5, while the customer's name starts at
        // column 1 and spans five, up to column 5.
        g1->addWidget(new QLabel(QString::fromUtf8(r.texto), dados), r.linha, r.coluna);
        g1->addWidget(*r.lbl, r.linha, r.coluna + 1, 1, r.colunas);
    }
    // Columns 1, 3 and 5 hold the values, so they take the spare width and the captions keep their
    // natural size.
    for (int c : {1, 3, 5}) g1->setColumnStretch(c, 1);
    for (QLabel* v : {lbl_valor_vencimento, lbl_custo_bancario}) v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    frmDados = new QGroupBox(this);
    frmDados->setObjectName(QStringLiteral("frmDados"));
    msk_data_pagamento = kvt::shell::CampoData(frmDados, "msk_data_pagamento");
    cbo_periodo = new QComboBox(frmDados);
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    // Shifts run from 1 to 4 in order, so the index is the shift less one. PreencheCampos and
    // Pagamento convert by that arithmetic and not by the item data, so the list must stay gapless
    // and in this order.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    txt_valor_pago_dinheiro = kvt::shell::Campo(frmDados, "txt_valor_pago_dinheiro");
    txt_valor_pago_ch_vista = kvt::shell::Campo(frmDados, "txt_valor_pago_ch_vista");
    txt_valor_pago_ch_prazo = kvt::shell::Campo(frmDados, "txt_valor_pago_ch_prazo");
    txt_valor_juros = kvt::shell::Campo(frmDados, "txt_valor_juros");
    txtValorDesconto = kvt::shell::Campo(frmDados, "txtValorDesconto");
    txtValorRestante = kvt::shell::Campo(frmDados, "txtValorRestante");
    mskDataVencimentoRestante = kvt::shell::CampoData(frmDados, "mskDataVencimentoRestante");
    auto* g2 = new QGridLayout(frmDados);
    const std::pair<const char*, QWidget*> campos[] = {
        {"Data do Pagamento", msk_data_pagamento},           {"&Período", cbo_periodo},
        {"Valor Pago em Dinheiro", txt_valor_pago_dinheiro}, {"Valor Pago em Ch. Vista", txt_valor_pago_ch_vista},
        {"Valor Pago em Ch. Prazo", txt_valor_pago_ch_prazo}, {"Valor do Juros", txt_valor_juros},
        {"Valor do Desconto", txtValorDesconto},             {"Valor Restante", txtValorRestante},
        {"Data Vcto. do Restante", mskDataVencimentoRestante},
    };
    // Three caption and field pairs to a row: the fifth field, i = 4, lands in row 1 with its
    // caption in column 2 and its field in column 3.
    int i = 0;
    for (const auto& [texto, campo] : campos) {
        auto* r = new QLabel(QString::fromUtf8(texto), frmDados);
        // The buddy makes a caption's & mnemonic move the focus to its field, as in "&Período".
        r->setBuddy(campo);
        g2->addWidget(r, i / 3, (i % 3) * 2);
        g2->addWidget(campo, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    // The six amount fields, kept together because they share the alignment here and the focus
    // handlers wired further down.
    const std::array<QLineEdit*, 6> valores = {txt_valor_pago_dinheiro, txt_valor_pago_ch_vista, txt_valor_pago_ch_prazo,
                                               txt_valor_juros,         txtValorDesconto,        txtValorRestante};
    for (QLineEdit* v : valores) v->setAlignment(Qt::AlignRight);

    cmd_alterar = kvt::shell::Botao(this, "cmd_alterar", QStringLiteral("&Alterar"), QStringLiteral("F3"));
    cmd_extornar = kvt::shell::Botao(this, "cmd_extornar", QStringLiteral("&Extornar"));
    cmd_pesquisa = kvt::shell::Botao(this, "cmd_pesquisa", QStringLiteral("&Pesquisa"), QStringLiteral("F5"));
    cmd_primeiro = kvt::shell::Botao(this, "cmd_primeiro", QStringLiteral("|<"), QStringLiteral("F7"));
    cmd_anterior = kvt::shell::Botao(this, "cmd_anterior", QStringLiteral("<"), QStringLiteral("F8"));
    cmd_proximo = kvt::shell::Botao(this, "cmd_proximo", QStringLiteral(">"), QStringLiteral("F9"));
    cmd_ultimo = kvt::shell::Botao(this, "cmd_ultimo", QStringLiteral(">|"), QStringLiteral("F10"));
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("F11"));
    cmd_cancelar = kvt::shell::Botao(this, "cmd_cancelar", QStringLiteral("&Cancelar"), QStringLiteral("F12"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cmd_alterar, cmd_extornar, cmd_pesquisa, cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo,
                           cmd_ok, cmd_cancelar, cmd_sair})
        botoes->addWidget(b);

    auto* topo = new QHBoxLayout;
    auto* rotuloCliente = new QLabel(QStringLiteral("C&liente"), this);
    rotuloCliente->setBuddy(dtcboCliente);
    topo->addWidget(rotuloCliente);
    topo->addWidget(dtcboCliente, 1);
    topo->addWidget(cmdPesquisaValor);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(MSFlexGrid, 1);
    raiz->addWidget(dados);
    raiz->addWidget(frmDados);
    raiz->addLayout(botoes);
    resize(900, 620);

    // Created with the dialog as parent; cmd_sair_Click later finds it again through
    // EventWiring::of to close the form.
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .click(MSFlexGrid, [this] { MSFlexGrid_Click(); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); })
        .click(cmdPesquisaValor, [this] { cmdPesquisaValor_Click(); })
        .keyPress(cmd_alterar, [this](int& k) { cmd_alterar_KeyPress(k); })
        .click(cmd_alterar, [this] { cmd_alterar_Click(); })
        .click(cmd_extornar, [this] { cmd_extornar_Click(); })
        .click(cmd_pesquisa, [this] { cmd_pesquisa_Click(); })
        .click(cmd_primeiro, [this] { Move(0); })
        .click(cmd_anterior, [this] { Move(1); })
        .click(cmd_proximo, [this] { Move(2); })
        .click(cmd_ultimo, [this] { Move(3); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
    // Enter leaves the customer box for the grid. Zeroing the key marks it as consumed; the focus
    // change then sets off dtcboCliente_LostFocus, which loads that customer's bills.
    w->keyPress(dtcboCliente, [this](int& k) {
        if (k != 13) return;
        k = 0;
        MSFlexGrid->setFocus();
    });
    // Enter walks payment date → shift → the amounts → (remainder due date) → Ok.
    const std::pair<QWidget*, QWidget*> ordem[] = {
        {msk_data_pagamento, cbo_periodo},           {cbo_periodo, txt_valor_pago_dinheiro},
        {txt_valor_pago_dinheiro, txt_valor_pago_ch_vista}, {txt_valor_pago_ch_vista, txt_valor_pago_ch_prazo},
        {txt_valor_pago_ch_prazo, txt_valor_juros},  {txt_valor_juros, txtValorDesconto},
        {txtValorDesconto, txtValorRestante},        {mskDataVencimentoRestante, cmd_ok},
    };
    // txtValorRestante is missing as a starting point because its next field depends on the amount
    // typed; it is wired separately below.
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        w->keyPress(de, [de, proximo](int& k) {
            if (k == 13) {
                k = 0;
                proximo->setFocus();
                return;
            }
            // The names starting with "t" are the amount fields. The date fields start with "m"
            // and the shift is a combo box, so neither goes through the decimal filter.
            if (qobject_cast<QLineEdit*>(de) && de->objectName().startsWith(u't')) {
                // A point is turned into the decimal comma before filtering, so 12.50 typed on the
                // numeric keypad arrives as 12,50.
                if (k == '.') k = ',';
                FiltraTeclaDecimal(k);
            }
        });
    }
    // With a remainder above zero Enter goes on to its due date; with none that date is not needed
    // and Enter goes straight to Ok.
    w->keyPress(txtValorRestante, [this](int& k) {
        if (k == 13) {
            k = 0;
            (valorBaixaDup(txtValorRestante) > kvt::Currency() ? static_cast<QWidget*>(mskDataVencimentoRestante) : cmd_ok)
                ->setFocus();
            return;
        }
        if (k == '.') k = ',';
        FiltraTeclaDecimal(k);
    });
    for (QLineEdit* v : valores) {
        // Entering an amount proposes a value for it, and leaving it checks what was typed. v is
        // captured by value because the loop variable is gone by the time the handlers run.
        w->gotFocus(v, [this, v] { propoe(v); });
        w->lostFocus(v, [v] { kvt::shell::ConfereCaixaValor(v, kValorBaixaDup, QStringLiteral("Informe um valor válido.")); });
    }
    w->gotFocus(msk_data_pagamento, [this] { propoe(msk_data_pagamento); });
    w->gotFocus(mskDataVencimentoRestante, [this] { propoe(mskDataVencimentoRestante); });
}

// Returns 0 when no customer is chosen. PreencheGrid takes 0 as "every customer", while the grid
// and focus handlers take it as "do nothing".
int baixa_duplicata_receber::clienteEscolhido() const
{
    return dtcboCliente->currentIndex() < 0 ? 0 : dtcboCliente->currentData().toInt();
}

void baixa_duplicata_receber::Form_Load()
{
    // Takes off one busy cursor if the opener had set one; with none set, Qt ignores the call.
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
}

void baixa_duplicata_receber::Form_Deactivate() { desativada_ = true; }

// Loads the screen on first activation and again when the current company has changed. Coming back
// from another window with the same company returns early, so a payment half typed survives a
// message box or a search screen.
void baixa_duplicata_receber::Form_Activate()
{
    const bool outraEmpresa = empresaAtiva_ != gEmpresa;
    if (desativada_ && !outraEmpresa) {
        desativada_ = false;
        return;
    }
    desativada_ = false;
    // Remembered so that the next activation can tell whether the company was switched while the
    // dialog was in the background.
    empresaAtiva_ = gEmpresa;
    modo_ = QStringLiteral("0");
    // The company's customers and the one agreement customer listed for every company.
    const int convenio = ClienteConvenioTodasEmpresas();
    dtcboCliente->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Razao Social], Codigo FROM Cliente WHERE Empresa = ? OR Codigo = ? ORDER BY [Razao Social]"),
        {gEmpresa, convenio});
    for (int r = 0; r < rs.count(); ++r) dtcboCliente->addItem(rs.at(r, 0).toString(), rs.at(r, 1).toInt());
    // Qt selects the first item added to an empty combo box, so the choice is cleared by hand;
    // otherwise clienteEscolhido would name a customer nobody picked.
    dtcboCliente->setCurrentIndex(-1);
    // The grid opens with the bills of all customers. The fields are cleared before MostraUltima
    // because it leaves them untouched when the company has no settlement.
    PreencheGrid(0);
    LimpaCampos();
    MostraUltima();
    dtcboCliente->setFocus();
}

// Reads the company's last settlement into baixa_ and shows it. The buttons are refreshed even
// when there is none, since Alterar, Extornar and the navigation depend on temBaixa_.
void baixa_duplicata_receber::MostraUltima()
{
    temBaixa_ = baixa_.LocalizarUltimo(gEmpresa);
    if (temBaixa_) PreencheCampos();
    HabilitaBotoes();
}

// Derives the whole button state from modo_, temBaixa_ and the user's access level. Browsing shows
// the navigation buttons and locks the payment frame; modes "1" and "2" unlock the frame and put
// Ok and Cancelar in their place.
void baixa_duplicata_receber::HabilitaBotoes()
{
    const bool idle = modo_ == QLatin1String("0");
    cmd_alterar->setEnabled(idle && temBaixa_);
    // Reversing needs an access level from 1 to 3 besides a settlement on screen; with level 4 the
    // button stays off while Alterar remains available.
    cmd_extornar->setEnabled(idle && temBaixa_ && gNivelAcessoUsuario >= 1 && gNivelAcessoUsuario <= 3);
    cmd_pesquisa->setEnabled(idle && temBaixa_);
    cmd_sair->setEnabled(idle);
    for (QPushButton* b : {cmd_primeiro, cmd_anterior, cmd_proximo, cmd_ultimo}) {
        b->setVisible(idle);
        b->setEnabled(idle && temBaixa_);
    }
    cmd_ok->setVisible(!idle);
    cmd_cancelar->setVisible(!idle);
    cmd_ok->setEnabled(!idle);
    cmd_cancelar->setEnabled(!idle);
    frmDados->setEnabled(!idle);
}

// Maps the function keys to the buttons of the current mode. F3 to F10 work while browsing, F11
// and F12 while a payment is being typed, and a key pressed with Shift, Ctrl or Alt is left alone.
void baixa_duplicata_receber::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0) return;
    const bool idle = modo_ == QLatin1String("0");
    QPushButton* b = nullptr;
    switch (keyCode) {
    case kvt::shell::vbKeyF3: b = idle ? cmd_alterar : nullptr; break;
    case kvt::shell::vbKeyF5: b = idle ? cmd_pesquisa : nullptr; break;
    case kvt::shell::vbKeyF7: b = idle ? cmd_primeiro : nullptr; break;
    case kvt::shell::vbKeyF8: b = idle ? cmd_anterior : nullptr; break;
    case kvt::shell::vbKeyF9: b = idle ? cmd_proximo : nullptr; break;
    case kvt::shell::vbKeyF10: b = idle ? cmd_ultimo : nullptr; break;
    case kvt::shell::vbKeyF11: b = idle ? nullptr : cmd_ok; break;
    case kvt::shell::vbKeyF12: b = idle ? nullptr : cmd_cancelar; break;
    default: return;
    }
    // One of the keys above is consumed even when its button is not available now, so it does not
    // go on to the focused control.
    keyCode = 0;
    // Hidden or disabled buttons are refused here too, so a key cannot do what the mouse could
    // not, such as F3 with no settlement on screen.
    if (!b || !b->isEnabled() || !b->isVisible()) return;
    // Ok is pressed as its key: the focus moves to it first, so the amount's own check runs.
    if (b == cmd_ok) kvt::shell::clickByKey(b);
    else b->click();
}

// --- The grid of open bills ------------------------------------------------------------------------

void baixa_duplicata_receber::PreencheGrid(int cliente)
{
    // The join on the customer code leaves out a bill whose customer has no record.
    QString sql = QStringLiteral(
        "SELECT Duplicata_Receber.[Numero do Documento], Cliente.Codigo, Cliente.[Razao Social],"
        " Duplicata_Receber.[Data do Vencimento], Duplicata_Receber.[Valor do Vencimento], Duplicata_Receber.[Data de Emissao],"
        " Duplicata_Receber.[Data do Periodo Inicial], Duplicata_Receber.[Data do Periodo Final],"
        " Duplicata_Receber.[Numero da Duplicata], Duplicata_Receber.[Valor do Custo Bancario]"
        "  FROM Duplicata_Receber, Cliente WHERE Duplicata_Receber.Empresa = ?"
        "   AND Cliente.Codigo = Duplicata_Receber.[Codigo do Cliente]");
    // The parameters are bound by position, so the company must come first and the customer's code
    // be added together with its own placeholder.
    kvt::db::Params params{gEmpresa};
    if (cliente > 0) {
        sql += QStringLiteral("   AND Duplicata_Receber.[Codigo do Cliente] = ?");
        params.push_back(cliente);
    }
    sql += QStringLiteral(" ORDER BY Duplicata_Receber.[Data do Vencimento], Duplicata_Receber.[Numero do Documento]");
    const auto rs = gConexao->AbreRecordset(sql, params);
    // One flat list, row after row with ten cells each: row 2, column 4 is element 24. The inner
    // loop must therefore add exactly one text for each column.
    std::vector<QString> textos;
    for (int r = 0; r < rs.count(); ++r)
        for (int c = 0; c < 10; ++c) {
            const kvt::db::Field f = rs.at(r, c);
            // Columns 3, 5, 6 and 7 are dates, 4 and 9 are amounts and the others are shown as
            // trimmed text.
            textos.push_back(c == 3 || (c >= 5 && c <= 7) ? DataTexto(f.toDate())
                             : c == 4 || c == 9           ? Format(f.toCurrency(), kValorBaixaDup)
                                                          : f.toString().trimmed());
        }
    // One empty row below the last bill.
    for (int c = 0; c < 10; ++c) textos.push_back(QString());
    kvt::shell::MontaGradePesquisa(MSFlexGrid, kGradeDuplicatas, true);
    // The row count includes the empty row added above, so the number of texts stays at ten for
    // each row. MSFlexGrid_Click ignores that row because its document cell is blank.
    kvt::shell::EncheGradePesquisa(MSFlexGrid, kGradeDuplicatas, rs.count() + 1, textos);
}

void baixa_duplicata_receber::dtcboCliente_LostFocus()
{
    // Outside browsing the grid must not be reloaded or take the focus, or it would pull the user
    // out of the payment fields.
    if (clienteEscolhido() <= 0 || modo_ != QLatin1String("0")) return;
    PreencheGrid(clienteEscolhido());
    MSFlexGrid->setFocus();
}

// Starts the settlement of the bill in the current row. With no customer chosen the list of all
// bills is for reading and a click does nothing, and a click during a payment or a change is
// ignored.
void baixa_duplicata_receber::MSFlexGrid_Click()
{
    if (clienteEscolhido() <= 0 || modo_ != QLatin1String("0")) return;
    const int linha = MSFlexGrid->currentRow();
    const QTableWidgetItem* item = linha < 0 ? nullptr : MSFlexGrid->item(linha, 0);
    if (!item || item->text().trimmed().isEmpty()) return;
    // The bill is read again from the database under the current company, as the grid may be older
    // than the stored data. When it is not found the mode stays "0".
    if (!BuscaRegistroDuplicata(item->text().trimmed().toInt())) {
        ui::MsgBox(QStringLiteral("Esta duplicata pode ser de outra empresa."), ui::vbExclamation,
                   QStringLiteral("Erro de Verificação!"));
        return;
    }
    modo_ = QStringLiteral("1");
    // This has to come before the focus change, because the payment frame is disabled while
    // browsing and a disabled field cannot take the focus.
    HabilitaBotoes();
    msk_data_pagamento->setFocus();
}

void baixa_duplicata_receber::MSFlexGrid_KeyPress(int& keyAscii)
{
    if (keyAscii != ' ') return;
    keyAscii = 0;
    MSFlexGrid_Click();
}

// Loads an open bill into dup_ and shows it with zeroed payment fields. When the bill is not found
// documento_ and the fields on screen keep their content; the caller sets the mode, since
// cmd_ok_Click also uses this to reload.
bool baixa_duplicata_receber::BuscaRegistroDuplicata(int documento)
{
    if (!dup_.LocalizarCodigo(gEmpresa, documento)) return false;
    documento_ = documento;
    LimpaCampos();
    MostraDuplicata();
    return true;
}

void baixa_duplicata_receber::cmdPesquisaValor_Click()
{
    // gString carries the answer of the search screen. It is emptied first so that an empty string
    // afterwards means nothing was chosen, and not a leftover from another screen.
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_duplicata_receber_valor"), true);
    if (gString.isEmpty()) return;
    // The answer holds the company, the document and the customer, in that order.
    const int empresa = RetiraGString(1).toInt();
    const int documento = RetiraGString(2).toInt();
    const int cliente = RetiraGString(3).toInt();
    gString.clear();
    // Checked before the lookup because BuscaRegistroDuplicata searches in the current company,
    // where the same document number could be a different bill.
    if (empresa != gEmpresa) {
        ui::MsgBox(QStringLiteral("Este Cliente é da empresa ") + QString::number(empresa), ui::vbInformation,
                   QStringLiteral("Erro de Verificação!"));
        return;
    }
    // findData gives -1 for a customer missing from the list, which leaves the combo box without a
    // choice; the grid is still filtered by the code the search returned.
    dtcboCliente->setCurrentIndex(dtcboCliente->findData(cliente));
    PreencheGrid(cliente);
    if (!BuscaRegistroDuplicata(documento)) return;
    modo_ = QStringLiteral("1");
    HabilitaBotoes();
    msk_data_pagamento->setFocus();
}

// --- Showing --------------------------------------------------------------------------------------

void baixa_duplicata_receber::MostraDuplicata()
{
    lbl_numero_documento->setText(QString::number(dup_.NumeroDocumento));
    cCliente c;
    // With no customer record, the name chosen in the combo box stands in.
    lbl_nome_cliente->setText(c.LocalizarCodigo(dup_.CodigoCliente) ? c.RazaoSocial : dtcboCliente->currentText());
    lbl_numero_duplicata->setText(dup_.NumeroDuplicata);
    lbl_data_emissao->setText(DataTexto(dup_.DataEmissao));
    lbl_data_periodo_inicial->setText(DataTexto(dup_.DataPeriodoInicial));
    lbl_data_periodo_final->setText(DataTexto(dup_.DataPeriodoFinal));
    lbl_data_vencimento->setText(DataTexto(dup_.DataVencimento));
    lbl_valor_vencimento->setText(Format(dup_.ValorVencimento, kValorBaixaDup));
    lbl_custo_bancario->setText(Format(dup_.ValorCustoBancario, kValorBaixaDup));
}

// Shows the settlement in baixa_ and makes it the current document, so Alterar and Extornar act on
// what is on screen. It does not set the mode or the buttons; callers do that.
void baixa_duplicata_receber::PreencheCampos()
{
    const cBaixaDuplicataReceber& b = baixa_;
    documento_ = b.NumeroDocumento;
    lbl_numero_documento->setText(QString::number(b.NumeroDocumento));
    cCliente c;
    lbl_nome_cliente->setText(c.LocalizarCodigo(b.CodigoCliente) ? c.RazaoSocial : QStringLiteral("** Não Cadastrado **"));
    lbl_numero_duplicata->setText(b.NumeroDuplicata);
    lbl_data_emissao->setText(DataTexto(b.DataEmissao));
    lbl_data_periodo_inicial->setText(DataTexto(b.DataPeriodoInicial));
    lbl_data_periodo_final->setText(DataTexto(b.DataPeriodoFinal));
    lbl_data_vencimento->setText(DataTexto(b.DataVencimento));
    lbl_valor_vencimento->setText(Format(b.ValorVencimento, kValorBaixaDup));
    lbl_custo_bancario->setText(Format(b.ValorCustoBancario, kValorBaixaDup));
    msk_data_pagamento->setText(DataTexto(b.DataPagamento));
    txt_valor_juros->setText(Format(b.ValorJuros, kValorBaixaDup));
    txt_valor_pago_dinheiro->setText(Format(b.ValorPago, kValorBaixaDup));
    txt_valor_pago_ch_vista->setText(Format(b.ValorPagoChequeVista, kValorBaixaDup));
    txt_valor_pago_ch_prazo->setText(Format(b.ValorPagoChequePrazo, kValorBaixaDup));
    // Shift 1 is index 0 and shift 4 is index 3; a stored 0 gives -1, which leaves the box without
    // a choice.
    cbo_periodo->setCurrentIndex(b.Periodo - 1);
    txtValorDesconto->setText(Format(b.ValorDesconto, kValorBaixaDup));
    txtValorRestante->setText(Format(b.ValorRestante, kValorBaixaDup));
    mskDataVencimentoRestante->setText(DataTexto(b.DataVencimentoRestante));
    // A settlement is shown locked. cmd_alterar_Click unlocks the frame through HabilitaBotoes.
    frmDados->setEnabled(false);
}

// The amounts go back to 0,00, which propoe recognises as not yet typed, and the shift to no
// choice, so that ValidaCampos asks for it.
void baixa_duplicata_receber::LimpaCampos()
{
    for (QLabel* l : {lbl_numero_documento, lbl_nome_cliente, lbl_numero_duplicata, lbl_data_emissao, lbl_data_periodo_inicial,
                      lbl_data_periodo_final, lbl_data_vencimento, lbl_valor_vencimento, lbl_custo_bancario})
        l->clear();
    for (QLineEdit* v : {txt_valor_pago_dinheiro, txt_valor_pago_ch_vista, txt_valor_pago_ch_prazo, txt_valor_juros,
                         txtValorDesconto, txtValorRestante})
        v->setText(QStringLiteral("0,00"));
    msk_data_pagamento->clear();
    mskDataVencimentoRestante->clear();
    cbo_periodo->setCurrentIndex(-1);
}

// --- Proposals --------------------------------------------------------------------------------------

void baixa_duplicata_receber::propoe(QLineEdit* campo)
{
    if (modo_ == QLatin1String("0")) return;
    // A new settlement takes the value from the open bill in dup_, a change from the settlement in
    // baixa_.
    const kvt::Currency vencimento = modo_ == QLatin1String("1") ? dup_.ValorVencimento : baixa_.ValorVencimento;
    const kvt::Currency pago =
        valorBaixaDup(txt_valor_pago_dinheiro) + valorBaixaDup(txt_valor_pago_ch_vista) + valorBaixaDup(txt_valor_pago_ch_prazo);
    const PropostaBaixa proposta = PropoeBaixa(vencimento, pago);
    if (campo == msk_data_pagamento) {
        // A valid date already there is kept; otherwise the due date is proposed. Selecting the
        // first five characters leaves the end of the date outside the selection.
        if (!LeData(msk_data_pagamento->text()).isValid()) msk_data_pagamento->setText(lbl_data_vencimento->text());
        msk_data_pagamento->setSelection(0, 5);
        return;
    }
    if (campo == mskDataVencimentoRestante) {
        // The remainder is proposed to fall due one day after the original due date.
        if (!LeData(mskDataVencimentoRestante->text()).isValid())
            mskDataVencimentoRestante->setText(DataTexto(LeData(lbl_data_vencimento->text()).addDays(1)));
        mskDataVencimentoRestante->setSelection(0, 5);
        return;
    }
    // Cash at zero is proposed as the whole value: a bill of 150,00 puts 150,00 in the field,
    // ready to be typed over.
    if (campo == txt_valor_pago_dinheiro && valorBaixaDup(txt_valor_pago_dinheiro) == kvt::Currency())
        txt_valor_pago_dinheiro->setText(Format(vencimento, kValorBaixaDup));
    else if (campo == txt_valor_juros)
        txt_valor_juros->setText(Format(proposta.juros, kValorBaixaDup));
    else if ((campo == txtValorDesconto || campo == txtValorRestante) && modo_ == QLatin1String("1") &&
             valorBaixaDup(txtValorDesconto) == kvt::Currency() && valorBaixaDup(txtValorRestante) == kvt::Currency()) {
        // Discount and remainder are proposed together, for a new settlement and only while both
        // are zero. If 5,00 was typed as discount, entering the remainder leaves both as they are.
        txtValorDesconto->setText(Format(proposta.desconto, kValorBaixaDup));
        txtValorRestante->setText(Format(proposta.restante, kValorBaixaDup));
    }
    // The text is selected whole, so the first key typed replaces the suggestion.
    campo->selectAll();
}

// --- Settling ---------------------------------------------------------------------------------------

bool baixa_duplicata_receber::ValidaCampos()
{
    auto falha = [](const QString& texto, QWidget* campo) { return kvt::shell::RecusaCampo(texto, campo); };
    const QDate pagamento = LeData(msk_data_pagamento->text());
    const QDate emissao = LeData(lbl_data_emissao->text());
    const PagamentoDuplicata p = Pagamento();
    const kvt::Currency vencimento = modo_ == QLatin1String("1") ? dup_.ValorVencimento : baixa_.ValorVencimento;
    if (!pagamento.isValid()) return falha(QStringLiteral("Informe a data do pagamento."), msk_data_pagamento);
    if (pagamento < emissao)
        return falha(QStringLiteral("A data do pagamento deve ser maior ou igual a ") + lbl_data_emissao->text() + u'.',
                     msk_data_pagamento);
    // A settlement needs some payment; discount and remainder alone do not make one.
    if (p.pago() == kvt::Currency()) return falha(QStringLiteral("Informe o valor do pagamento."), txt_valor_pago_dinheiro);
    // Paid, discount and remainder must cover the bill. For 100,00, paying 60,00 with 10,00 off
    // and 30,00 left adds up to 100,00 and passes; with 20,00 left it adds up to 90,00 and is
    // refused. Interest is not part of the sum, and a higher total is accepted.
    if (p.pago() + p.desconto + p.restante < vencimento)
        return falha(QStringLiteral("A soma dos valores baixado não pode ser menor que ") + lbl_valor_vencimento->text() + u'.',
                     txt_valor_pago_dinheiro);
    if (cbo_periodo->currentIndex() < 0) return falha(QStringLiteral("Informe o período."), cbo_periodo);
    // The due date is required only with a remainder, matching the Enter order, which skips that
    // field when the remainder is zero.
    if (p.restante != kvt::Currency() && !p.vencimentoRestante.isValid())
        return falha(QStringLiteral("Informe a data de vencimento do valor restante."), mskDataVencimentoRestante);
    return true;
}

// Gathers the fields as they stand, valid or not, since ValidaCampos itself works on the result.
// Unreadable amounts become zero and a missing shift becomes 0.
PagamentoDuplicata baixa_duplicata_receber::Pagamento() const
{
    PagamentoDuplicata p;
    p.dataPagamento = LeData(msk_data_pagamento->text());
    p.periodo = cbo_periodo->currentIndex() + 1;
    p.dinheiro = valorBaixaDup(txt_valor_pago_dinheiro);
    p.chequeVista = valorBaixaDup(txt_valor_pago_ch_vista);
    p.chequePrazo = valorBaixaDup(txt_valor_pago_ch_prazo);
    p.juros = valorBaixaDup(txt_valor_juros);
    p.desconto = valorBaixaDup(txtValorDesconto);
    p.restante = valorBaixaDup(txtValorRestante);
    p.vencimentoRestante = LeData(mskDataVencimentoRestante->text());
    p.nomeCliente = lbl_nome_cliente->text();
    return p;
}

namespace {
// The last message of a refused settlement, change or reversal says the row changed at another
// station since it was shown.
bool alteradaEmOutraEstacao(const Avisos& avisos)
{
    // The test is on the exact text and on the last message, so a notice added after it would hide
    // the change. The empty check comes first because back() on an empty list is undefined.
    return !avisos.empty() && avisos.back().texto == kvt::records::TextoRegistroAlterado();
}
}  // namespace

// Saves according to the mode: a new settlement in "1", a change in "2". On success the stored
// settlement is read back and shown; on failure the reason decides between reloading the bill,
// leaving the payment, and keeping what was typed.
void baixa_duplicata_receber::cmd_ok_Click()
{
    if (modo_ == QLatin1String("0") || !ValidaCampos()) return;
    PagamentoDuplicata p = Pagamento();
    Avisos avisos;
    bool feito = false;
    if (modo_ == QLatin1String("1")) {
        // The post-dated cheques are typed first, with no transaction open; the cheque screen only
        // hands them back, and the settlement writes them with itself or not at all.
        gChequesBaixaDuplicata.clear();
        if (p.chequePrazo > kvt::Currency()) {
            // The cheque screen receives its caller's name, the payment date, the shift and the
            // total through gString, each closed by |@|; for shift 2 and 300,00 the string ends in
            // 2|@|300,00|@|.
            gString = QStringLiteral("BaixaDuplicataReceber|@|") + msk_data_pagamento->text() + QStringLiteral("|@|") +
                      cbo_periodo->currentText() + QStringLiteral("|@|") + txt_valor_pago_ch_prazo->text() + QStringLiteral("|@|");
            kvt::shell::AbreFormulario(QStringLiteral("movimento_cheque"), true);
            gString.clear();
        }
        // Takes the cheques and leaves the global list empty in one step, so they cannot turn up
        // again in the next settlement.
        p.cheques = std::exchange(gChequesBaixaDuplicata, {});
        // A result above zero means settled. documento_ still names the bill that
        // BuscaRegistroDuplicata loaded.
        feito = BaixaDuplicata(documento_, p, avisos, &dup_) > 0;
    } else {
        feito = AlteraBaixaDuplicata(documento_, p, avisos, &baixa_);
    }
    // Messages are shown whatever the outcome, and before the screen is reloaded, so the user
    // reads the reason first.
    MostraAvisos(avisos);
    if (!feito) {
        const bool novo = modo_ == QLatin1String("1");
        const bool alterada = alteradaEmOutraEstacao(avisos);
        if (novo && alterada) {
            // The bill as stored now, its payment to be typed again.
            BuscaRegistroDuplicata(documento_);
            msk_data_pagamento->setFocus();
        } else if (alterada || (novo ? !cDuplicataReceber().LocalizarCodigo(gEmpresa, documento_)
                                     : !cBaixaDuplicataReceber().LocalizarCodigo(gEmpresa, documento_))) {
            // Settled or reversed at another station meanwhile: the screen shows what is stored now.
            cmd_cancelar_Click();
            PreencheGrid(clienteEscolhido());
        }
        // Else a refusal of the database: what was typed stays for another Ok.
        return;
    }
    modo_ = QStringLiteral("0");
    // Read back from the database so that the screen shows what was stored, and baixa_ becomes the
    // state against which a later change or reversal is made.
    temBaixa_ = baixa_.LocalizarCodigo(gEmpresa, documento_);
    if (temBaixa_) PreencheCampos();
    else
        ui::MsgBox(QStringLiteral("Não possível localizar este registro de baixa!"), ui::vbOKOnly, kIntegridadeBaixaDup);
    HabilitaBotoes();
    // The list is loaded again because the settlement changes which bills are open.
    PreencheGrid(clienteEscolhido());
    MSFlexGrid->setFocus();
}

// Drops what was typed and returns to the settlement shown before. It looks up the number in
// baixa_ and not documento_, which during a new settlement holds the open bill; PreencheCampos
// then sets documento_ back to the settlement.
void baixa_duplicata_receber::cmd_cancelar_Click()
{
    modo_ = QStringLiteral("0");
    LimpaCampos();
    // A settlement reversed at another station meanwhile is not found, so temBaixa_ turns false
    // and the fields stay cleared.
    temBaixa_ = baixa_.LocalizarCodigo(gEmpresa, baixa_.NumeroDocumento);
    if (temBaixa_) PreencheCampos();
    HabilitaBotoes();
    MSFlexGrid->setFocus();
}

// Reads nothing again: the change starts from baixa_ as shown, and cmd_ok_Click hands that same
// record over with the new values.
void baixa_duplicata_receber::cmd_alterar_Click()
{
    if (!temBaixa_) return;
    modo_ = QStringLiteral("2");
    HabilitaBotoes();
    msk_data_pagamento->setFocus();
}

void baixa_duplicata_receber::cmd_extornar_Click()
{
    if (!temBaixa_) return;
    // The second button is the default, so a stray Enter does not confirm the reversal.
    if (ui::MsgBox(QStringLiteral("Deseja realmente extornar esta duplicata?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Extorno de Duplicata Baixada!")) != ui::vbYes)
        return;
    Avisos avisos;
    // The settlement shown is reversed only as it is stored: one changed at another station since
    // is shown again instead.
    const bool feito = ExtornaBaixaDuplicata(documento_, avisos, &baixa_);
    MostraAvisos(avisos);
    // Reading baixa_ again also renews the state the reversal is compared with, so the user can
    // look at the new values and ask once more.
    if (!feito && alteradaEmOutraEstacao(avisos) && baixa_.LocalizarCodigo(gEmpresa, documento_)) {
        PreencheCampos();
        HabilitaBotoes();
        return;
    }
    // Reached after a reversal, and after a refusal for another reason or with the settlement
    // gone. The screen moves to the last settlement and the list of bills is read again.
    LimpaCampos();
    MostraUltima();
    PreencheGrid(clienteEscolhido());
}

void baixa_duplicata_receber::cmd_pesquisa_Click()
{
    gString.clear();
    kvt::shell::AbreFormulario(QStringLiteral("consulta_baixa_duplicata_receber"), true);
    if (gString.isEmpty()) return;
    // Keeps just the digits of the number returned, so formatting from the search screen does not
    // spoil the conversion.
    const int numero = SomenteNumeros(RetiraGString(1)).toInt();
    gString.clear();
    if (!baixa_.LocalizarCodigo(gEmpresa, numero)) {
        ui::MsgBox(QStringLiteral("Não possível localizar este registro de baixa!"), ui::vbOKOnly, kIntegridadeBaixaDup);
        return;
    }
    temBaixa_ = true;
    PreencheCampos();
    HabilitaBotoes();
}

// Walks the company's settlements: 0 is the first, 1 the previous, 2 the next and 3 the last, as
// wired in the constructor. When no record is found the fields are left as they are.
void baixa_duplicata_receber::Move(int qual)
{
    bool ok = false;
    switch (qual) {
    case 0:
    case 3:
        ok = qual == 0 ? baixa_.LocalizarPrimeiro(gEmpresa) : baixa_.LocalizarUltimo(gEmpresa);
        // At either end the focus goes to the button that leads back in: Próximo from the first
        // record, Anterior from the last.
        if (!ok)
            ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        else (qual == 0 ? cmd_proximo : cmd_anterior)->setFocus();
        break;
    case 1:
        // Previous and next take no company, unlike first and last; they work from the record held
        // in baixa_.
        ok = baixa_.LocalizarAnterior();
        if (!ok) {
            ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbExclamation, QStringLiteral("Atenção!"));
            cmd_proximo->setFocus();
        }
        break;
    default:
        ok = baixa_.LocalizarProximo();
        if (!ok) {
            ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbExclamation, QStringLiteral("Atenção!"));
            cmd_anterior->setFocus();
        }
        break;
    }
    if (ok) PreencheCampos();
}

void baixa_duplicata_receber::cmd_alterar_KeyPress(int& keyAscii)
{
    // 16 is the character code that Ctrl+P produces; other keys on the button pass through
    // untouched.
    if (keyAscii != 16) return;
    keyAscii = 0;
    ProcessaBaixaDuplicataReceber();
}

// Ctrl+P on Alterar: every settlement of the company paid from 01/10/2004 on posted again, its
// entry replacing the one it holds, so a second run leaves the book as the first.
void baixa_duplicata_receber::ProcessaBaixaDuplicataReceber()
{
    ui::MsgBox(QStringLiteral("PROCESSAMENTO"), ui::vbOKOnly, QString());
    // Just the numbers are listed at the start, in payment date order with the document number
    // settling ties; the contents are read later, one settlement at a time.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Numero do Documento] FROM Baixa_Duplicata_Receber"
                                                           " WHERE Empresa = ? AND [Data do Pagamento] >= ?"
                                                           " ORDER BY [Data do Pagamento], [Numero do Documento]"),
                                            {gEmpresa, kInicioReprocessamento});
    if (rs.count() == 0) {
        ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        return;
    }
    for (int r = 0; r < rs.count(); ++r) {
        // Each settlement posted as stored at its turn, read locked in its own transaction.
        Avisos avisos;
        const int documento = rs.at(r, 0).toInt();
        // The result is not tested: a settlement that cannot be posted shows its messages and the
        // run goes on to the next.
        RepostaBaixaDuplicata(documento, avisos);
        MostraAvisos(avisos);
        // One that is no longer stored by now is skipped, and the screen keeps the one before it.
        if (!baixa_.LocalizarCodigo(gEmpresa, documento)) continue;
        temBaixa_ = true;
        PreencheCampos();
    }
    ui::MsgBox(QStringLiteral("Processamento Concluído!"), ui::vbOKOnly, QString());
    // The run leaves baixa_ at the last settlement it found in payment date order, so the screen
    // is put back on the company's last one and the buttons are refreshed.
    MostraUltima();
}

void baixa_duplicata_receber::cmd_sair_Click()
{
    // The dialog does not close from here in the middle of a payment or a change; Ok or Cancelar
    // has to end it first.
    if (modo_ != QLatin1String("0")) return;
    kvt::shell::EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::receivables
