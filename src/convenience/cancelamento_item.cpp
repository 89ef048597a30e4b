/*
 * Shows the lines of one sale in a grid and lets the operator switch the state cell of a line, the
 * answer going back through gString. Form_Load unpacks the call's fields, and the first
 * Form_Activate reads the rows into the grid and into jaCancelado_. From then on the state changes
 * when txt_celula loses the focus, and the total is summed again from the grid's own texts.
 * cmd_ok_Click and cmd_sair_Click set gString before they unload the form, since the caller reads
 * it once the dialog is gone.
 */
#include "convenience/cancelamento_item.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogo_itens.h"
#include "shell/kvt_editor_celula.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace kvt::convenience {

using kvt::shell::EventWiring;

namespace {
constexpr int kSituacao = kvt::shell::kColunaSituacao;
// These words are compared as well as shown: TotalizaItens and the grid handlers tell a line's
// state by its text.
const QString kNormal = QStringLiteral("Normal");
const QString kCancelado = QStringLiteral("Cancelado");
}  // namespace

CancelamentoItemConveniencia::CancelamentoItemConveniencia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CancelamentoItemConveniencia"));
    setWindowTitle(QStringLiteral("Cancelamento de Ítem de Conveniência"));
    editor_ = kvt::shell::MontaTelaItens(this, {.rotuloData = "Data do Cupom Fiscal",
                                                .rotuloNumero = "Número do Cupom Fiscal",
                                                .largura = 800,
                                                .titulosQuebram = true});

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .dblClick(fgd_composicao_caixa, [this] { fgd_composicao_caixa_DblClick(); })
        .keyPress(fgd_composicao_caixa, [this](int& k) { fgd_composicao_caixa_KeyPress(k); })
        .keyPress(txt_celula, [this](int& k) { txt_celula_KeyPress(k); })
        .lostFocus(txt_celula, [this] { txt_celula_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void CancelamentoItemConveniencia::Form_Load()
{
    CentralizaForm(this);
    // The Qt parser takes MM for the month, where the Format mask used by the caller writes mm.
    data_ = QDate::fromString(RetiraCampoTexto(1, gString).trimmed(), QStringLiteral("dd/MM/yyyy"));
    numero_ = RetiraCampoTexto(2, gString).trimmed().toInt();
    ilha_ = RetiraCampoTexto(3, gString).trimmed().toInt();
    origem_ = RetiraCampoTexto(4, gString).trimmed();
    // With the arguments read, gString is emptied to carry the answer, which cmd_ok_Click may
    // fill.
    gString.clear();
    marcado_ = 0;
}

void CancelamentoItemConveniencia::Form_Activate()
{
    // The window can be activated again and again; rows are read only when the company differs
    // from the one loaded, and the -1 it starts with makes the first activation read them.
    if (empresaCarregada_ == gEmpresa) return;
    empresaCarregada_ = gEmpresa;
    BuscaItens();
}

void CancelamentoItemConveniencia::BuscaItens()
{
    lblData->setText(Format(data_, QStringLiteral("dd/mm/yyyy")));
    lblNumeroCupom->setText(Format(numero_, QStringLiteral("###,##0")));
    // The open sale of this till: its island and origin with the date and number.
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT v.Ordem, v.[Codigo do Produto], p.Nome, v.[Valor Unitario], v.Quantidade, v.[Valor Total],"
                       "       v.[Item Cancelado], v.[Cupom Cancelado]"
                       "  FROM Movimento_Venda_Conveniencia v JOIN Produto p ON p.Codigo = v.[Codigo do Produto]"
                       " WHERE v.Empresa = ? AND v.Data = ? AND v.[Numero do Cupom] = ? AND v.Ilha = ?"
                       "   AND v.[Origem da Venda] = ? ORDER BY v.Ordem"),
        {gEmpresa, data_, numero_, ilha_, origem_});
    // One flag for each grid row, in the query's order: txt_celula_LostFocus looks it up by row
    // number, so the rows must not be reordered.
    jaCancelado_.assign(size_t(rs.count()), false);
    std::vector<QString> textos;
    for (int r = 0; r < rs.count(); ++r) {
        const bool cancelado = rs.at(r, 6).toBool() || rs.at(r, 7).toBool();
        jaCancelado_[size_t(r)] = cancelado;
        // The texts form one flat list, seven to a row in column order: with two rows there are
        // 14, and the second row starts at index 7.
        textos.insert(textos.end(), {Format(rs.at(r, 0).toInt(), QStringLiteral("###,##0")),
                                     Format(rs.at(r, 1).toInt(), QStringLiteral("###,##0")), rs.at(r, 2).toString(),
                                     Format(rs.at(r, 3).toCurrency(), QStringLiteral("###,###,##0.00")),
                                     Format(rs.at(r, 4).toCurrency(), QStringLiteral("###,###,##0.00")),
                                     Format(rs.at(r, 5).toCurrency(), QStringLiteral("###,###,##0.00")),
                                     cancelado ? kCancelado : kNormal});
    }
    kvt::shell::PreencheGradeItens(fgd_composicao_caixa, rs.count(), textos);
    TotalizaItens();
    fgd_composicao_caixa->setFocus();
}

void CancelamentoItemConveniencia::TotalizaItens()
{
    kvt::Currency total;
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r) {
        const QTableWidgetItem* s = fgd_composicao_caixa->item(r, kSituacao);
        // A line marked a moment ago drops out without a new query: 10 and 5 Normal with 3
        // Cancelado give 15.
        if (s && s->text() == kNormal) total += ConverteValor(fgd_composicao_caixa->item(r, 5)->text());
    }
    lbl_total->setText(Format(total, QStringLiteral("###,###,##0.00")));
}

void CancelamentoItemConveniencia::fgd_composicao_caixa_DblClick()
{
    const int r = fgd_composicao_caixa->currentRow();
    if (fgd_composicao_caixa->currentColumn() != kSituacao || r < 0) return;
    editor_->abre(r, fgd_composicao_caixa->item(r, kSituacao)->text() == kCancelado);
}

void CancelamentoItemConveniencia::fgd_composicao_caixa_KeyPress(int& k)
{
    const int r = fgd_composicao_caixa->currentRow();
    // Without a current row there is no cell to read, and the line counts as not cancelled.
    const QTableWidgetItem* s = r >= 0 ? fgd_composicao_caixa->item(r, kSituacao) : nullptr;
    editor_->teclaDaGrade(k, s && s->text() == kCancelado);
}

void CancelamentoItemConveniencia::txt_celula_KeyPress(int& k) { editor_->teclaDoEditor(k); }

void CancelamentoItemConveniencia::txt_celula_LostFocus()
{
    if (!editor_->aberto()) return;
    const int r = editor_->linha();
    const int ordem = fgd_composicao_caixa->item(r, 0)->text().toInt();
    // AplicaMarcaItem gets the state as loaded, not the cell's present text. marcado_ is otherwise
    // only set to 0, so the item to answer with enters it here. The total is summed after the cell
    // is closed.
    editor_->fecha(kvt::shell::AplicaMarcaItem(editor_->marcaEscolhida(), jaCancelado_[size_t(r)], ordem, marcado_));
    TotalizaItens();
    editor_->proximaLinha();
    cmd_ok->setFocus();
}

void CancelamentoItemConveniencia::Form_KeyDown(int& k, int)
{
    if (k != kvt::shell::vbKeyF6) return;
    k = 0;
    kvt::shell::clickByKey(cmd_sair);
}

void CancelamentoItemConveniencia::cmd_ok_Click()
{
    gString.clear();
    // Item 3 is answered as 3|@|; with nothing marked the answer stays empty and teclaCancelaItem
    // reads it as 0.
    if (marcado_ > 0) gString = QString::number(marcado_) + QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

void CancelamentoItemConveniencia::cmd_sair_Click()
{
    // Leaving this way drops a mark already made.
    gString.clear();
    EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::convenience
