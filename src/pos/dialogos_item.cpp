/*
 * Runs two sale dialogs that read their input from shared globals as they load and leave their
 * answer in gString, as fields each ended by "|@|", before they unload. The first divides a typed
 * sale value by the price in gPrecoVenda to get litres; the second lists the lines of one coupon
 * and hands back the order of the line marked for cancelling. EventWiring ties widget events to
 * the handlers and does the unloading. Nothing is cancelled or posted here: the caller must fill
 * the globals before the load and act on the answer itself.
 */
#include "pos/dialogos_item.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogo_itens.h"
#include "shell/kvt_editor_celula.h"
#include "shell/kvt_erros.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

namespace kvt::pos {

using kvt::ui::MsgBox;
using namespace kvt::shell;

// Each lambda builds a new dialog without a parent on every call, so nothing in these functions
// keeps or deletes it. The names registered match the objectName each constructor sets.
void registraDialogosItem()
{
    registraTela(QStringLiteral("calc_litro"), [] { return new calc_litro(); });
    registraTela(QStringLiteral("CancelamentoItemCupom"), [] { return new CancelamentoItemCupom(); });
}

namespace {
QPushButton* botao(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter in a line
    // edit would then press it. Here Enter in the total must just move the focus.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

// --- Litre calculator ------------------------------------------------------------------------------

calc_litro::calc_litro(QWidget* parent)
    : QDialog(parent),
      txt_total_venda(new QLineEdit(this)),
      lbl_preco_venda(new QLabel(this)),
      lbl_quantidade_litros(new QLabel(QStringLiteral("0,00"), this)),
      cmd_ok(botao(this, "cmd_ok", QStringLiteral("&Ok"))),
      cmd_cancelar(botao(this, "cmd_cancelar", QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("calc_litro"));
    setWindowTitle(QStringLiteral("Calcula Quantidade de Litros"));
    txt_total_venda->setObjectName(QStringLiteral("txt_total_venda"));
    lbl_preco_venda->setObjectName(QStringLiteral("lbl_preco_venda"));
    lbl_quantidade_litros->setObjectName(QStringLiteral("lbl_quantidade_litros"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Preço de venda"), lbl_preco_venda);
    form->addRow(QStringLiteral("&Total do valor da venda"), txt_total_venda);
    form->addRow(QStringLiteral("Quantidade de litros"), lbl_quantidade_litros);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(txt_total_venda, [this](int& k) { txt_total_venda_KeyPress(k); })
        .lostFocus(txt_total_venda, [this] { txt_total_venda_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .uncheckedButton(cmd_cancelar);
}

// The label is more than display: txt_total_venda_LostFocus reads the price back from it, so the
// litres are worked out from the four decimals shown.
void calc_litro::Form_Load() { lbl_preco_venda->setText(Format(gPrecoVenda, QStringLiteral("###,##0.0000"))); }

// F11 confirms and F12 cancels. The key is cleared before the click because both clicks end by
// unloading the dialog.
void calc_litro::Form_KeyDown(int& k, int)
{
    if (k == vbKeyF11) {
        k = 0;
        kvt::shell::clickByKey(cmd_ok);
    } else if (k == vbKeyF12) {
        k = 0;
        kvt::shell::clickByKey(cmd_cancelar);
    }
}

// Amounts are parsed in the Brazilian form, so a typed point becomes the decimal comma: 12.5 is
// entered as 12,5. Enter does not confirm; it moves the focus to Ok, and the loss of focus is what
// computes the litres.
void calc_litro::txt_total_venda_KeyPress(int& k)
{
    if (k == '.') k = ',';
    if (k == 13) {
        k = 0;
        cmd_ok->setFocus();
    }
}

void calc_litro::txt_total_venda_LostFocus()
{
    // An empty field counts as zero, while text that cannot be parsed gives no value and is
    // refused below.
    const auto total = Currency::parseBR(txt_total_venda->text().trimmed().isEmpty() ? QStringLiteral("0") : txt_total_venda->text());
    if (!total) {
        // A text that is no amount is not taken for zero.
        MsgBox(QStringLiteral("Informe o total do valor da venda."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_total_venda->setFocus();
        return;
    }
    // The total is rewritten with two decimals first, and the division below reads that text, so
    // the litres match the amount on screen.
    txt_total_venda->setText(Format(*total, QStringLiteral("###,##0.00")));
    const Currency preco = ConverteValor4Decimais(lbl_preco_venda->text());
    // A zero price gives zero litres instead of a division by zero. With a total of 100,00 and a
    // price of 5,0000 the result is 20,00.
    const Currency litros = preco > Currency() ? (ConverteValor2Decimais(txt_total_venda->text()) / preco) : Currency();
    lbl_quantidade_litros->setText(Format(litros, QStringLiteral("###,##0.00")));
}

// Answers with two fields, litres first and total second. The litres come from the label, so the
// caller gets the two-decimal figure the operator saw, not the longer quotient.
void calc_litro::cmd_ok_Click()
{
    const Currency litros = ConverteValor2Decimais(lbl_quantidade_litros->text());
    const auto total = Currency::parseBR(txt_total_venda->text().trimmed().isEmpty() ? QStringLiteral("0") : txt_total_venda->text());
    // The same global that brought the price in takes the litres out, so the caller must not
    // expect its price to be there afterwards.
    gPrecoVenda = litros;
    gString = litros.toPlainString() + QStringLiteral("|@|") + total.value_or(Currency()).toPlainString() + QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

// Zero litres and an empty gString tell the caller that the dialog was cancelled; a confirmed
// answer has its two "|@|" marks even when both values are zero.
void calc_litro::cmd_cancelar_Click()
{
    gPrecoVenda = Currency();
    gString.clear();
    EventWiring::of(this)->unloadMe();
}

// --- Item-cancel dialog ----------------------------------------------------------------------------

namespace {
constexpr int kSituacao = kColunaSituacao;
// These two words are compared as well as shown: the total and the cell editor decide by the text
// in the status column, so fill and comparison must use the same constants.
const QString kNormal = QStringLiteral("Normal");
const QString kCancelado = QStringLiteral("Cancelado");
}  // namespace

CancelamentoItemCupom::CancelamentoItemCupom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CancelamentoItemCupom"));
    setWindowTitle(QStringLiteral("Cancelamento de Ítem do Cupom Fiscal"));
    // Must come before the wiring below, which uses the grid, the editor field and the buttons as
    // already existing widgets.
    editor_ = MontaTelaItens(this, {.rotuloData = "Data", .rotuloNumero = "Cupom", .largura = 760, .titulosQuebram = false});

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .click(fgd_composicao_caixa, [this] { fgd_composicao_caixa_Click(); })
        .dblClick(fgd_composicao_caixa, [this] { fgd_composicao_caixa_DblClick(); })
        .keyPress(fgd_composicao_caixa, [this](int& k) { fgd_composicao_caixa_KeyPress(k); })
        .keyPress(txt_celula, [this](int& k) { txt_celula_KeyPress(k); })
        .lostFocus(txt_celula, [this] { txt_celula_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

// Takes three fields from gString: the printer's number, the coupon's date as dd/MM/yyyy and the
// coupon's number. The grid is filled later, on activation.
void CancelamentoItemCupom::Form_Load()
{
    codigoEcf_ = RetiraCampoTexto(1, gString).trimmed().toInt();
    data_ = QDate::fromString(RetiraCampoTexto(2, gString).trimmed(), QStringLiteral("dd/MM/yyyy"));
    numero_ = RetiraCampoTexto(3, gString).trimmed().toInt();
    // Emptied at once, so that leaving without a mark returns an empty answer instead of the
    // caller's own parameters.
    gString.clear();
    marcada_ = 0;
}

// Activation can happen more than once while the dialog is open. The company last loaded starts at
// -1, so the first activation fills the grid and later ones leave it, with its mark, alone.
void CancelamentoItemCupom::Form_Activate()
{
    if (empresaCarregada_ == gEmpresa) return;
    lblData->setText(Format(data_, QStringLiteral("dd/mm/yyyy")));
    lblNumeroCupom->setText(Format(numero_, QStringLiteral("###,##0")));
    CarregaItensCupom();
}

void CancelamentoItemCupom::FormataGradeItens()
{
    MontaGradePesquisa(fgd_composicao_caixa, ColunasItens());
    fgd_composicao_caixa->setRowCount(1);
    // The editor sits over a grid cell, so it is closed when the rows under it are rebuilt.
    editor_->fecha();
}

// Fills two parallel structures, the grid rows and jaCancelado_: entry r of the list must describe
// row r, because the handlers check a row against the list's size and index it by row.
void CancelamentoItemCupom::CarregaItensCupom()
{
    FormataGradeItens();
    jaCancelado_.clear();
    cMovimentoCupomFiscal l;
    cProduto p;
    int ordem = 0;
    std::vector<QString> textos;
    while (l.LocalizarProximoItem(gEmpresa, codigoEcf_, numero_, data_, ordem)) {
        // Each search asks for the line after this order; without the step forward the loop would
        // find the same line for ever.
        ordem = l.Ordem;
        // A line counts as cancelled through its own flag or through that of the whole coupon.
        const bool cancelado = l.ItemCancelado || l.CupomCancelado;
        // A product that is no longer found leaves the name blank; its line is still listed and
        // can still be chosen.
        const QString nome = p.LocalizarCodigo(l.CodigoProduto) ? p.Nome : QString();
        // Seven texts per row in one flat list, in column order. The rest of the class relies on
        // order in column 0, total in column 5 and status in kSituacao.
        textos.insert(textos.end(), {QString::number(l.Ordem), QString::number(l.CodigoProduto), nome,
                                     Format(l.ValorUnitario, QStringLiteral("###,##0.0000")),
                                     Format(l.Quantidade, QStringLiteral("###,##0.000")),
                                     Format(l.ValorTotal, QStringLiteral("###,##0.00")), cancelado ? kCancelado : kNormal});
        jaCancelado_.push_back(cancelado);
    }
    // A coupon without lines shows an empty grid, not a blank row to choose.
    PreencheGradeItens(fgd_composicao_caixa, int(jaCancelado_.size()), textos);
    empresaCarregada_ = gEmpresa;
    TotalizaItensNormais();
    fgd_composicao_caixa->setFocus();
}

// Adds up column 5 of the rows whose status reads Normal. With 10,00 and 7,50 normal and 5,00
// cancelled it shows 17,50. As it reads the grid's text, it must run again after each change of
// status.
void CancelamentoItemCupom::TotalizaItensNormais()
{
    Currency soma;
    auto* g = fgd_composicao_caixa;
    for (int r = 0; r < g->rowCount(); ++r) {
        auto* ordem = g->item(r, 0);
        auto* situacao = g->item(r, kSituacao);
        if (!ordem || ordem->text().isEmpty() || !situacao || situacao->text() != kNormal) continue;
        soma += ConverteValor(g->item(r, 5)->text());
    }
    lbl_total->setText(Format(soma, QStringLiteral("###,###,##0.00")));
}

void CancelamentoItemCupom::fgd_composicao_caixa_Click() { editor_->fecha(); }

void CancelamentoItemCupom::fgd_composicao_caixa_DblClick()
{
    const int r = fgd_composicao_caixa->currentRow();
    // Editing opens from the status column alone, and the row must have an entry in jaCancelado_,
    // which also shuts out an empty grid.
    if (fgd_composicao_caixa->currentColumn() != kSituacao || r < 0 || r >= int(jaCancelado_.size())) return;
    editor_->abre(r, fgd_composicao_caixa->item(r, kSituacao)->text() == kCancelado);
}

// Unlike the double click, a key works from any column of the row; the cell edited is still the
// status one.
void CancelamentoItemCupom::fgd_composicao_caixa_KeyPress(int& k)
{
    const int r = fgd_composicao_caixa->currentRow();
    if (r < 0 || r >= int(jaCancelado_.size())) return;
    editor_->teclaDaGrade(k, fgd_composicao_caixa->item(r, kSituacao)->text() == kCancelado);
}

void CancelamentoItemCupom::txt_celula_KeyPress(int& k) { editor_->teclaDoEditor(k); }

void CancelamentoItemCupom::txt_celula_LostFocus()
{
    // Once the editor is closed there is no choice left to apply, so a further loss of focus is
    // ignored.
    if (!editor_->aberto()) return;
    // Row and order are taken while the editor is still open on them.
    const int r = editor_->linha();
    const int ordem = fgd_composicao_caixa->item(r, 0)->text().toInt();
    // The one place where marcada_ can receive an order. The row's stored state goes along, so an
    // item cancelled earlier can be told from one marked now.
    editor_->fecha(kvt::shell::AplicaMarcaItem(editor_->marcaEscolhida(), jaCancelado_[std::size_t(r)], ordem, marcada_));
    TotalizaItensNormais();
    editor_->proximaLinha();
    cmd_ok->setFocus();
}

void CancelamentoItemCupom::Form_KeyDown(int& k, int)
{
    if (k == vbKeyF6) {
        k = 0;
        kvt::shell::clickByKey(cmd_sair);
    }
}

void CancelamentoItemCupom::cmd_ok_Click()
{
    if (marcada_ > 0) gString = QString::number(marcada_) + QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

// Leaves gString empty even when a line was marked, so the caller sees no item to cancel.
void CancelamentoItemCupom::cmd_sair_Click() { EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::pos
