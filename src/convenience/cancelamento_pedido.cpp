/*
 * Shows a company's lines of one date and shift and switches a line between Normal and Cancelado.
 * Form_Activate unpacks gString and BuscaVendas fills the grid, keeping each line's stored key and
 * an own-till flag in the cells' UserRole. When txt_celula loses the focus, CancelaLinha or
 * RetornaLinha takes over, and both hand the work to atualiza, which changes the line, its note,
 * stock and product sale in one transaction. The state text changes after that, and the total and
 * its log entry are made from the grid, so they have to come last.
 */
#include "convenience/cancelamento_pedido.h"

#include "convenience/justificativa.h"
#include "convenience/venda_conveniencia.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos_services/lancamentos_venda.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoJustificativa.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_editor_celula.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_liberacao.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace kvt::convenience {

using kvt::shell::EventWiring;
using kvt::ui::MsgBox;

namespace {

const QString kTelaPedido = QStringLiteral("cancelamento_venda_conveniencia");
// These texts are the state of a row as far as this screen goes: the total, the editor and
// txt_celula_LostFocus all compare the cell with them.
const QString kLinhaNormal = QStringLiteral("Normal");
const QString kLinhaCancelada = QStringLiteral("Cancelado");
const QString kLubrificantes = QStringLiteral("VENDA DE LUBRIFICANTES");
const QString kIntegridadeX = QStringLiteral("Erro de Integridade!");
// The titles, widths and cell texts of BuscaVendas follow this order and change with it. The
// query's columns are numbered apart: there 9 is the discount, while 9 in the grid is the state.
constexpr int kColData = 0, kColNumero = 1, kColOrdem = 2, kColPeriodo = 3, kColProduto = 4, kColNome = 5,
              kColUnitario = 6, kColQuantidade = 7, kColTotal = 8, kColSituacao = 9;

QString valorPedido(const kvt::Currency& v) { return Format(v, QStringLiteral("###,###,##0.00")); }

// The till's printer in its sale origin ("CON" and the ECF number).
int ecfDaOrigem(const QString& origem) { return origem.mid(3).toInt(); }

// A failed take-back of the shift's entry or of the product-sale record told in this screen's
// words in place of the posting routine's; what the screen says nothing of of its own passes as
// told. Putting a line back the routine already speaks as the screen does.
kvt::pos_services::Avisos avisosDoPedido(const kvt::pos_services::Avisos& daRotina)
{
    using kvt::pos_services::Aviso;
    const Aviso semCaixa{QStringLiteral("Não foi possível integrar no caixa!"), kvt::ui::vbCritical, kIntegridadeX};
    const auto venda = [](const char* texto) {
        return Aviso{QString::fromUtf8(texto), kvt::ui::vbCritical, kIntegridadeX};
    };
    // Each text of the routine stands beside what this screen says instead, which may be two
    // messages, one or none. A failed change of the cash entry gives two; the failed reversal has
    // an empty list and is dropped.
    const std::pair<QString, std::vector<Aviso>> traducoes[] = {
        {QStringLiteral("Não foi possível alterar registro especial no caixa."),
         {{QStringLiteral("Não foi possível alterar o movimento do caixa!"), kvt::ui::vbOKOnly, QStringLiteral("Erro de Integridade.")},
          semCaixa}},
        {QStringLiteral("Não foi possível excluir registro especial no caixa."),
         {{QStringLiteral("Não foi possível excluir o movimento caixa!"), kvt::ui::vbOKOnly, QStringLiteral("Erro de Integridade")},
          semCaixa}},
        {QStringLiteral("Não foi possível estornar no caixa!"), {}},   // told by the step itself
        {QStringLiteral("Não foi possível localizar venda de produtos."), {venda("Não foi possível localizar Venda de Produtos")}},
        {QStringLiteral("Não foi possível alterar venda de produtos."), {venda("Não foi possível alterar o registro Venda Produto!")}},
        {QStringLiteral("Não foi possível excluir venda de produtos."), {venda("Não foi possível excluir o registro Venda Produto!")}},
    };
    kvt::pos_services::Avisos tela;
    for (const Aviso& a : daRotina) {
        // The match is on the whole text, so a routine message reworded by even one letter finds
        // no entry and is shown in its own words.
        const auto t = std::find_if(std::begin(traducoes), std::end(traducoes), [&](const auto& x) { return x.first == a.texto; });
        if (t == std::end(traducoes))
            tela.push_back(a);
        else
            tela.insert(tela.end(), t->second.begin(), t->second.end());
    }
    return tela;
}

}  // namespace

cancelamento_venda_conveniencia::cancelamento_venda_conveniencia(QWidget* parent)
    : QDialog(parent),
      msk_data(kvt::shell::CampoData(this, "msk_data")),
      cmd_data(kvt::shell::Botao(this, "cmd_data", QStringLiteral("..."))),
      cbo_periodo(new QComboBox(this)),
      fgd_composicao_caixa(new QTableWidget(this)),
      txt_celula(kvt::shell::Campo(this, "txt_celula")),
      lbl_total(new QLabel(this)),
      cmd_sair(kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair")))
{
    setObjectName(kTelaPedido);
    setWindowTitle(QStringLiteral("Cancelamento de Pedido de Compra"));
    cbo_periodo->setObjectName(QStringLiteral("cbo_periodo"));
    // Each entry holds its shift number as data, and its index is one less: shift 2 is index 1.
    // Form_Activate selects by index and BuscaVendas reads the data.
    for (int p = 1; p <= 4; ++p) cbo_periodo->addItem(QString::number(p), p);
    // A combo box selects the first entry added to it; this clears the choice until Form_Activate
    // makes one.
    cbo_periodo->setCurrentIndex(-1);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    lbl_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* g = fgd_composicao_caixa;
    g->setObjectName(QStringLiteral("fgd_composicao_caixa"));
    // The table's own editing is off, so the operator changes a state only through editor_, whose
    // lost focus starts the transaction.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    kvt::shell::PreparaGrade(g);
    editor_ = new kvt::shell::EditorCelula(g, txt_celula, kColSituacao);

    auto* rotuloData = new QLabel(QStringLiteral("&Data do pedido"), this);
    rotuloData->setBuddy(msk_data);
    auto* rotuloPeriodo = new QLabel(QStringLiteral("&Período"), this);
    rotuloPeriodo->setBuddy(cbo_periodo);
    auto* grade = new QGridLayout(this);
    grade->addWidget(rotuloData, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    grade->addWidget(rotuloPeriodo, 0, 3);
    grade->addWidget(cbo_periodo, 0, 4);
    grade->setColumnStretch(5, 1);
    grade->addWidget(g, 1, 0, 1, 7);
    grade->addWidget(new QLabel(QStringLiteral("Total"), this), 2, 4);
    grade->addWidget(lbl_total, 2, 5);
    grade->addWidget(cmd_sair, 2, 6);
    grade->setRowStretch(1, 1);
    resize(1000, 480);

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .gotFocus(cbo_periodo, [this] { cbo_periodo_GotFocus(); })
        .keyPress(cbo_periodo, [this](int& k) { cbo_periodo_KeyPress(k); })
        .lostFocus(cbo_periodo, [this] { cbo_periodo_LostFocus(); })
        .dblClick(g, [this] { fgd_composicao_caixa_DblClick(); })
        .keyPress(g, [this](int& k) { fgd_composicao_caixa_KeyPress(k); })
        .keyPress(txt_celula, [this](int& k) { txt_celula_KeyPress(k); })
        .lostFocus(txt_celula, [this] { txt_celula_LostFocus(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void cancelamento_venda_conveniencia::Form_Load() { CentralizaForm(this); }

void cancelamento_venda_conveniencia::Form_Activate()
{
    // Back from the calendar or the justification nothing is reloaded; a change of company is.
    if (empresaCarregada_ == gEmpresa) return;
    empresaCarregada_ = gEmpresa;
    // Taken in the order cmdCancelaVenda_Click writes them. BuscaVendas must wait until ilha_ and
    // origem_ are set, since it compares each line with them.
    msk_data->setText(RetiraCampoTexto(1, gString).trimmed());
    // Shift 2 selects index 1; a missing or unreadable field reads as 0 and gives -1, no choice.
    cbo_periodo->setCurrentIndex(RetiraCampoTexto(2, gString).trimmed().toInt() - 1);
    operador_ = RetiraCampoTexto(3, gString).trimmed().toInt();
    ilha_ = RetiraCampoTexto(4, gString).trimmed().toInt();
    origem_ = RetiraCampoTexto(5, gString).trimmed();
    gString.clear();
    BuscaVendas();
}

QString cancelamento_venda_conveniencia::celula(int linha, int coluna) const
{
    const QTableWidgetItem* it = fgd_composicao_caixa->item(linha, coluna);
    return it ? it->text() : QString();
}

void cancelamento_venda_conveniencia::BuscaVendas()
{
    auto* g = fgd_composicao_caixa;
    // The open cell is closed before clear() deletes the items under it. clear() removes the
    // headers too, so the titles are set again on each load.
    editor_->fecha();
    g->clear();
    const QStringList titulos{QStringLiteral("Data"),           QStringLiteral("Número do Cupom"),   QStringLiteral("Ordem"),
                              QStringLiteral("Período"),        QStringLiteral("Código do Produto"), QStringLiteral("Nome do Produto"),
                              QStringLiteral("Valor Unitário"), QStringLiteral("Quantidade"),        QStringLiteral("Valor Total"),
                              QStringLiteral("Situação")};
    g->setColumnCount(int(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    const int larguras[] = {1000, 900, 600, 700, 900, 2900, 900, 900, 900, 900};
    // The loop takes one width for each title, so the two lists must be equally long. The division
    // is between integers: 1000 gives 66 and 2900 gives 193.
    for (int c = 0; c < g->columnCount(); ++c) g->setColumnWidth(c, larguras[c] / 15);
    const QDate data = QDate::fromString(msk_data->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QString periodo = cbo_periodo->currentIndex() >= 0 ? cbo_periodo->currentData().toString() : QString();
    // Every till's lines of the shift, cancelled ones too.
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT v.Data, v.[Numero do Cupom], v.Ordem, v.Periodo, v.[Codigo do Produto], p.Nome,"
                       "       v.[Valor Unitario], v.Quantidade, v.[Valor Total], v.[Valor do Desconto],"
                       "       v.[Item Cancelado], v.[Cupom Cancelado], v.Ilha, v.[Origem da Venda]"
                       "  FROM Movimento_Venda_Conveniencia v JOIN Produto p ON p.Codigo = v.[Codigo do Produto]"
                       " WHERE v.Empresa = ? AND v.Data = ? AND v.Periodo = ?"
                       " ORDER BY v.Data, v.[Numero do Cupom], v.Ordem"),
        {gEmpresa, data, periodo});
    g->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        const bool cancelado = rs.at(r, 10).toBool() || rs.at(r, 11).toBool();
        // The total shown is net of the discount: 50 with a discount of 5 appears as 45, and that
        // is what TotalizaVendas adds up.
        const QStringList celulas{Format(rs.at(r, 0).toDate(), QStringLiteral("dd/mm/yyyy")),
                                  Format(rs.at(r, 1).toInt(), QStringLiteral("###,##0")),
                                  Format(rs.at(r, 2).toInt(), QStringLiteral("###,##0")),
                                  rs.at(r, 3).toString(),
                                  Format(rs.at(r, 4).toInt(), QStringLiteral("###0")),
                                  rs.at(r, 5).toString(),
                                  valorPedido(rs.at(r, 6).toCurrency()),
                                  valorPedido(rs.at(r, 7).toCurrency()),
                                  valorPedido(rs.at(r, 8).toCurrency() - rs.at(r, 9).toCurrency()),
                                  cancelado ? kLinhaCancelada : kLinhaNormal};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* it = new QTableWidgetItem(celulas[c]);
            it->setTextAlignment(c == kColNome ? Qt::AlignLeft | Qt::AlignVCenter
                                 : c == kColData || c == kColPeriodo || c == kColSituacao
                                     ? Qt::AlignCenter
                                     : Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, it);
        }
        // The line's key as stored, beside the formatted cells.
        g->item(r, kColData)->setData(Qt::UserRole, rs.at(r, 0).toDate());
        g->item(r, kColNumero)->setData(Qt::UserRole, rs.at(r, 1).toInt());
        g->item(r, kColOrdem)->setData(Qt::UserRole, rs.at(r, 2).toInt());
        // True when the line has the island and origin this screen was opened with. doCaixa reads
        // it later to let a change through.
        g->item(r, kColSituacao)->setData(Qt::UserRole, rs.at(r, 12).toInt() == ilha_ && rs.at(r, 13).toString().trimmed() == origem_);
    }
    kvt::shell::AjustaGrade(g);
    // The total is read from the cells just filled, and auditaTotal logs the label it writes, so
    // the three go in this order.
    TotalizaVendas();
    auditaTotal();
    // The cursor starts in the state column, the one where the grid's key and double-click
    // handlers act. An empty grid has no cell to select.
    if (rs.count() > 0) g->setCurrentCell(0, kColSituacao);
    g->setFocus();
}

// Adds the totals of the Normal rows as they are shown, writes the sum to lbl_total and returns
// it. With 45 and 30 Normal and 12 Cancelado the result is 75. It does not ask the database, so a
// row's state text must be changed before the call.
kvt::Currency cancelamento_venda_conveniencia::TotalizaVendas()
{
    kvt::Currency total;
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r)
        if (celula(r, kColSituacao) == kLinhaNormal) total += ConverteValor(celula(r, kColTotal));
    lbl_total->setText(valorPedido(total));
    return total;
}

void cancelamento_venda_conveniencia::auditaTotal()
{
    GravaAuditoria(1, kTelaPedido, 5,
                   QStringLiteral("Total:") + lbl_total->text() + QStringLiteral(" Data:") + msk_data->text() +
                       QStringLiteral(" Per:") + cbo_periodo->currentText());
}

bool cancelamento_venda_conveniencia::VerificaLiberacaoDigitacao2()
{
    return kvt::shell::LiberacaoDigitacao(QDate::fromString(msk_data->text().trimmed(), QStringLiteral("dd/MM/yyyy")),
                                          cbo_periodo->currentText(), msk_data, cbo_periodo);
}

void cancelamento_venda_conveniencia::Form_KeyDown(int& k, int)
{
    if (k != kvt::shell::vbKeyF6) return;
    k = 0;
    kvt::shell::clickByKey(cmd_sair);
}

// Selects the first five characters, day and month with their slash, so that typing leaves the
// year standing.
void cancelamento_venda_conveniencia::msk_data_GotFocus() { msk_data->setSelection(0, 5); }

void cancelamento_venda_conveniencia::msk_data_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cbo_periodo->setFocus();
}

void cancelamento_venda_conveniencia::cmd_data_Click()
{
    const QStringList escolha = kvt::shell::EscolheNoCalendario(msk_data->text());
    // An empty answer means no date was picked, and the field keeps its own. The new date reloads
    // nothing by itself: the focus goes to the shift box, and leaving that runs the query.
    if (!escolha.isEmpty()) msk_data->setText(escolha.at(0));
    cbo_periodo->setFocus();
    gString.clear();
}

void cancelamento_venda_conveniencia::cbo_periodo_GotFocus() { kvt::shell::AbreLista(cbo_periodo); }

void cancelamento_venda_conveniencia::cbo_periodo_KeyPress(int& k)
{
    if (kvt::shell::EnterNaLista(cbo_periodo, k)) fgd_composicao_caixa->setFocus();
}

void cancelamento_venda_conveniencia::cbo_periodo_LostFocus()
{
    // The reload happens on every exit from the box that the check lets through, with or without a
    // new shift, so a visit to it also refreshes the grid.
    if (VerificaLiberacaoDigitacao2()) BuscaVendas();
}

void cancelamento_venda_conveniencia::fgd_composicao_caixa_DblClick()
{
    const int r = fgd_composicao_caixa->currentRow();
    // The row is -1 while no cell is current, as in an empty grid, and is ruled out before the
    // editor opens on it.
    if (fgd_composicao_caixa->currentColumn() != kColSituacao || r < 0) return;
    editor_->abre(r, celula(r, kColSituacao) == kLinhaCancelada);
}

void cancelamento_venda_conveniencia::fgd_composicao_caixa_KeyPress(int& k)
{
    const int r = fgd_composicao_caixa->currentRow();
    if (r < 0 || fgd_composicao_caixa->currentColumn() != kColSituacao) return;
    editor_->teclaDaGrade(k, celula(r, kColSituacao) == kLinhaCancelada);
}

void cancelamento_venda_conveniencia::txt_celula_KeyPress(int& k) { editor_->teclaDoEditor(k); }

void cancelamento_venda_conveniencia::txt_celula_LostFocus()
{
    if (!editor_->aberto()) return;
    // Row and choice are taken before fecha(), so they do not depend on what the editor keeps once
    // closed.
    const int r = editor_->linha();
    const bool cancela = editor_->marcaEscolhida();
    editor_->fecha();
    // The state chosen equal to the line's changes nothing.
    if (cancela != (celula(r, kColSituacao) == kLinhaCancelada)) {
        if (cancela)
            CancelaLinha(r);
        else
            RetornaLinha(r);
    }
    editor_->proximaLinha();
}

// Only a line of the opening till is cancelled or returned: another till's (which may carry the
// number and item of one of this till's) is refused before anything is asked or written.
bool cancelamento_venda_conveniencia::doCaixa(int r)
{
    if (fgd_composicao_caixa->item(r, kColSituacao)->data(Qt::UserRole).toBool()) return true;
    MsgBox(QStringLiteral("Venda não Encontrada!"), kvt::ui::vbOKOnly, QStringLiteral("Erro de Integridade"));
    return false;
}

// Cancels one row: till check, justification, log entries, then the transaction in atualiza. The
// cell turns Cancelado only if that was kept, and the total follows the cell.
void cancelamento_venda_conveniencia::CancelaLinha(int r)
{
    if (!doCaixa(r)) return;
    gString = QStringLiteral("Cancela Venda de Conveniência|@|") + kTelaPedido + QStringLiteral("|@|") + QString::number(operador_) +
              QStringLiteral("|@|");
    {
        MovimentoJustificativa dialogo(this);
        kvt::ui::ShowModal(&dialogo);
    }
    // Without OK the line stays as stored; it was shown as Normal, or txt_celula_LostFocus would
    // not have called.
    if (RetiraCampoTexto(1, gString) != u"OK") {
        gString.clear();
        fgd_composicao_caixa->item(r, kColSituacao)->setText(kLinhaNormal);
        return;
    }
    // The log entries are written ahead of atualiza and outside its transaction, so they do not
    // depend on how it ends.
    CriaLogConveniencia(kvt::clock::time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - Cancela: Produto:") +
                        celula(r, kColNome) + QStringLiteral(" - Vlr Unit:") + celula(r, kColUnitario) +
                        QStringLiteral(" - Qtd:") + celula(r, kColQuantidade) + QStringLiteral(" - Vlr Total:") +
                        celula(r, kColTotal));
    GravaAuditoria(1, kTelaPedido, 10,
                   QStringLiteral("Venda Cancelada: Data:") + celula(r, kColData) + QStringLiteral(" Per:") + celula(r, kColPeriodo));
    GravaAuditoria(1, kTelaPedido, 10,
                   QStringLiteral("N.Cupom:") + celula(r, kColNumero) + QStringLiteral(" Prod:") + celula(r, kColProduto) +
                       QStringLiteral(" Qtd:") + celula(r, kColQuantidade) + QStringLiteral(" Tot:") + celula(r, kColTotal));
    // The second field is the number of the justification; atualiza stores it in the line. It is
    // read before gString is cleared.
    justificativa_ = RetiraCampoTexto(2, gString).trimmed().toInt();
    gString.clear();
    if (atualiza(r, true)) {
        fgd_composicao_caixa->item(r, kColSituacao)->setText(kLinhaCancelada);
    } else {
        // Nothing was cancelled: the justification typed for it goes too.
        cMovimentoJustificativa j;
        j.Excluir(justificativa_);
        justificativa_ = 0;
    }
    TotalizaVendas();
    auditaTotal();
}

// Brings a cancelled row back, without asking for a justification. If atualiza refuses, the cell
// is left to it: the text changes then only when the stored state turned out to be another.
void cancelamento_venda_conveniencia::RetornaLinha(int r)
{
    if (!doCaixa(r)) return;
    GravaAuditoria(1, kTelaPedido, 10,
                   QStringLiteral("Venda retornada: Data:") + celula(r, kColData) + QStringLiteral(" Per:") + celula(r, kColPeriodo));
    GravaAuditoria(1, kTelaPedido, 10,
                   QStringLiteral("N.Cupom:") + celula(r, kColNumero) + QStringLiteral(" Prod:") + celula(r, kColProduto) +
                       QStringLiteral(" Qtd:") + celula(r, kColQuantidade) + QStringLiteral(" Tot:") + celula(r, kColTotal));
    justificativa_ = 0;
    if (atualiza(r, false)) fgd_composicao_caixa->item(r, kColSituacao)->setText(kLinhaNormal);
    TotalizaVendas();
    auditaTotal();
}

// The line (AtualizaVenda) and its stock, shift entry and product-sale record (AtualizaVendaProduto),
// all in one transaction; the messages are told after it ended. True when it was kept.
bool cancelamento_venda_conveniencia::atualiza(int r, bool cancela)
{
    namespace ps = kvt::pos_services;
    ps::Avisos avisos;
    bool ok = false;
    QString gravada;   // the state stored when another screen changed the line first
    {
        kvt::db::Transacao t(*gConexao);
        const int numero = fgd_composicao_caixa->item(r, kColNumero)->data(Qt::UserRole).toInt();
        const QDate data = fgd_composicao_caixa->item(r, kColData)->data(Qt::UserRole).toDate();
        const int ordem = fgd_composicao_caixa->item(r, kColOrdem)->data(Qt::UserRole).toInt();
        cMovimentoVendaConveniencia linha;
        // From here each step runs only while ok is true, so the first failure skips the rest and
        // Confirma too, and nothing is kept.
        ok = t.aberta();
        // The line as stored, locked: one another screen cancelled or returned since this grid
        // showed it is refused, so its value never leaves the shift's entry twice.
        if (ok && !linha.LocalizarCodigoParaAtualizar(gEmpresa, numero, data, ilha_, origem_, ordem)) {
            avisos.push_back({QStringLiteral("Venda não Encontrada!"), kvt::ui::vbOKOnly, QStringLiteral("Erro de Integridade")});
            ok = false;
        }
        // The stored state already equals the one asked for. With cancela true and ItemCancelado
        // set, both sides are true and the change is refused; with cancela false it takes both
        // marks clear.
        if (ok && (linha.ItemCancelado || linha.CupomCancelado) == cancela) {
            avisos.push_back({kvt::records::TextoRegistroAlterado(), kvt::ui::vbExclamation, QStringLiteral("Atenção!")});
            gravada = cancela ? kLinhaCancelada : kLinhaNormal;
            ok = false;
        }
        // The shop sold from sub-stock 2 on the line's own island; its notes carry the till's printer.
        ps::ContextoVenda ctx = ps::ContextoLoja(kTelaPedido, linha.Ilha);
        // Origin CON3 gives 3; an origin with no digits after the third character gives 0.
        ctx.codigoEcf = ecfDaOrigem(origem_);
        // A line of a sale on note takes its note and its part of the note entry with it (before
        // it is marked), and brings them back; a note already settled keeps the line as it is.
        if (ok && linha.FormaPagamento == 5)
            ok = cancela ? ps::ExcluiNotasVendaLoja(ctx, linha, &avisos, ordem) : ps::RestauraNotaVendaLoja(ctx, linha, &avisos);
        // With the company keeping its stock the stock moves with the item's own mark, and a line
        // cancelled only with its whole sale (stock given back by the till) takes it out again;
        // the shift's entry and the product sale move with it. Otherwise the till gave nothing
        // back and nothing moves here either: only the mark and the justification change.
        bool devolve = false, moveEstoque = false;
        if (ok) {
            devolve = CancelamentoDevolveEstoque(gEmpresa);
            // This must be worked out before the marks change below: once ItemCancelado is true, a
            // cancellation would find nothing to move. After the check above, a line being
            // cancelled has both marks clear and one being returned has at least one set, so for a
            // company that keeps stock the result is true both ways.
            moveEstoque = devolve && (cancela ? !linha.ItemCancelado : linha.ItemCancelado || linha.CupomCancelado);
            if (cancela) {
                linha.ItemCancelado = true;
                linha.NumeroJustificativa = justificativa_;
            } else {
                // Both marks go, so a line cancelled with its whole sale comes back by itself
                // while the sale's other lines keep theirs.
                linha.CupomCancelado = linha.ItemCancelado = false;
                cMovimentoJustificativa j;
                // A justification that can't be deleted only adds a message: ok stays true and the
                // line still returns. A number of 0 means there is none to delete.
                if (linha.NumeroJustificativa > 0 && !j.Excluir(linha.NumeroJustificativa))
                    avisos.push_back({QStringLiteral("Não existe justificativa a ser excluída!"), kvt::ui::vbOKOnly, kIntegridadeX});
                linha.NumeroJustificativa = 0;
            }
            // Written after the marks are set and before the stock moves, so a line that can't be
            // saved leaves the stock untouched.
            if (!linha.Alterar(gEmpresa, numero, data, ilha_, origem_, ordem)) {
                avisos.push_back({QStringLiteral("Não foi alterado!"), kvt::ui::vbOKOnly, QStringLiteral("Atenção")});
                ok = false;
            }
        }
        if (ok && moveEstoque) {
            // The routine's own messages stay in this list and are not shown; the screen gives one
            // text of its own for both directions.
            ps::Avisos doEstoque;
            ok = cancela ? ps::AdicionaEstoque(ctx, linha.CodigoProduto, linha.Quantidade, 2, &doEstoque)
                         : ps::SubtraiEstoque(ctx, linha.CodigoProduto, linha.Quantidade, 2, &doEstoque);
            if (!ok) avisos.push_back({QStringLiteral("Erro ao tentar adicionar no estoque."), kvt::ui::vbOKOnly, kIntegridadeX});
        }
        if (ok && devolve) {
            cIntegracaoCaixa integracao;
            // Only the existence of the integration record counts here; its content is not read.
            // If it is missing, the mark and the stock movement made above are given up as well.
            if (!integracao.LocalizarCodigo(gEmpresa, kLubrificantes)) {
                avisos.push_back({QStringLiteral("Não será possível integrar com o caixa!"), kvt::ui::vbCritical, kIntegridadeX});
                ok = false;
            }
        }
        if (ok && devolve) {
            // A shift without the entry has nothing of the line to take off.
            ctx.semLancamentoSegue = true;
            if (cancela) {
                // A cancellation's messages are put into this screen's words, also when the step
                // succeeded; a return passes avisos straight to the routine.
                ps::Avisos daRotina;
                ok = ps::SubtraiVendaProduto(ctx, linha, &daRotina);
                const ps::Avisos tela = avisosDoPedido(daRotina);
                avisos.insert(avisos.end(), tela.begin(), tela.end());
            } else {
                ok = ps::AdicionaVendaProduto(ctx, linha, &avisos);
            }
        }
        ok = ok && t.Confirma();
    }
    ps::MostraAvisos(avisos);
    // The grid catches up with a change made elsewhere, although false is returned: the caller
    // then adds up the total with the corrected state.
    if (!gravada.isEmpty()) fgd_composicao_caixa->item(r, kColSituacao)->setText(gravada);
    return ok;
}

// Nothing is left to save: each change was confirmed when it was made.
void cancelamento_venda_conveniencia::cmd_sair_Click() { EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::convenience
