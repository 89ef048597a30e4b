#include "convenience/cancelamento_item.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_editor_celula.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::convenience {

using kvt::shell::EventWiring;

namespace {
constexpr int kSituacao = 6;
const QString kNormal = QStringLiteral("Normal");
const QString kCancelado = QStringLiteral("Cancelado");
}  // namespace

CancelamentoItemConveniencia::CancelamentoItemConveniencia(QWidget* parent)
    : QDialog(parent),
      lblData(new QLabel(this)),
      lblNumeroCupom(new QLabel(this)),
      lbl_total(new QLabel(this)),
      fgd_composicao_caixa(new QTableWidget(this)),
      txt_celula(kvt::shell::Campo(this, "txt_celula")),
      cmd_ok(kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"))),
      cmd_sair(kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair")))
{
    setObjectName(QStringLiteral("CancelamentoItemConveniencia"));
    setWindowTitle(QStringLiteral("Cancelamento de Ítem de Conveniência"));
    lblData->setObjectName(QStringLiteral("lblData"));
    lblNumeroCupom->setObjectName(QStringLiteral("lblNumeroCupom"));
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    fgd_composicao_caixa->setObjectName(QStringLiteral("fgd_composicao_caixa"));
    fgd_composicao_caixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgd_composicao_caixa->setSelectionMode(QAbstractItemView::SingleSelection);
    fgd_composicao_caixa->verticalHeader()->hide();
    fgd_composicao_caixa->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    kvt::shell::PreparaGrade(fgd_composicao_caixa);
    editor_ = new kvt::shell::EditorCelula(fgd_composicao_caixa, txt_celula, kSituacao);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data do Cupom Fiscal"), this));
    topo->addWidget(lblData);
    topo->addWidget(new QLabel(QStringLiteral("Número do Cupom Fiscal"), this));
    topo->addWidget(lblNumeroCupom);
    topo->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Total do Cupom"), this));
    rodape->addWidget(lbl_total);
    rodape->addStretch();
    rodape->addWidget(cmd_ok);
    rodape->addWidget(cmd_sair);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(fgd_composicao_caixa, 1);
    v->addLayout(rodape);
    resize(800, 380);

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .dblClick(fgd_composicao_caixa, [this] { fgd_composicao_caixa_DblClick(); })
        .keyPress(fgd_composicao_caixa, [this](int& k) { fgd_composicao_caixa_KeyPress(k); })
        .keyPress(txt_celula, [this](int& k) { txt_celula_KeyPress(k); })
        .lostFocus(txt_celula, [this] { txt_celula_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

void CancelamentoItemConveniencia::Form_Load()
{
    CentralizaForm(this);
    data_ = QDate::fromString(RetiraCampoTexto(1, gString).trimmed(), QStringLiteral("dd/MM/yyyy"));
    numero_ = RetiraCampoTexto(2, gString).trimmed().toInt();
    ilha_ = RetiraCampoTexto(3, gString).trimmed().toInt();
    origem_ = RetiraCampoTexto(4, gString).trimmed();
    gString.clear();
    marcado_ = 0;
}

void CancelamentoItemConveniencia::Form_Activate()
{
    if (empresaCarregada_ == gEmpresa) return;
    empresaCarregada_ = gEmpresa;
    BuscaItens();
}

void CancelamentoItemConveniencia::BuscaItens()
{
    lblData->setText(Format(data_, QStringLiteral("dd/mm/yyyy")));
    lblNumeroCupom->setText(Format(numero_, QStringLiteral("###,##0")));
    auto* g = fgd_composicao_caixa;
    g->clear();
    const QStringList titulos{QStringLiteral("Ordem"),          QStringLiteral("Código do Produto"), QStringLiteral("Nome do Produto"),
                              QStringLiteral("Valor Unitário"), QStringLiteral("Quantidade"),        QStringLiteral("Valor Total"),
                              QStringLiteral("Situação")};
    g->setColumnCount(int(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    const int larguras[] = {600, 900, 2900, 900, 900, 900, 900};
    for (int c = 0; c < g->columnCount(); ++c) g->setColumnWidth(c, larguras[c] / 15);
    // The open sale of this till: its island and origin with the date and number.
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT v.Ordem, v.[Codigo do Produto], p.Nome, v.[Valor Unitario], v.Quantidade, v.[Valor Total],"
                       "       v.[Item Cancelado], v.[Cupom Cancelado]"
                       "  FROM Movimento_Venda_Conveniencia v JOIN Produto p ON p.Codigo = v.[Codigo do Produto]"
                       " WHERE v.Empresa = ? AND v.Data = ? AND v.[Numero do Cupom] = ? AND v.Ilha = ?"
                       "   AND v.[Origem da Venda] = ? ORDER BY v.Ordem"),
        {gEmpresa, data_, numero_, ilha_, origem_});
    jaCancelado_.assign(size_t(rs.count()), false);
    g->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        const bool cancelado = rs.at(r, 6).toBool() || rs.at(r, 7).toBool();
        jaCancelado_[size_t(r)] = cancelado;
        const QStringList celulas{Format(rs.at(r, 0).toInt(), QStringLiteral("###,##0")),
                                  Format(rs.at(r, 1).toInt(), QStringLiteral("###,##0")),
                                  rs.at(r, 2).toString(),
                                  Format(rs.at(r, 3).toCurrency(), QStringLiteral("###,###,##0.00")),
                                  Format(rs.at(r, 4).toCurrency(), QStringLiteral("###,###,##0.00")),
                                  Format(rs.at(r, 5).toCurrency(), QStringLiteral("###,###,##0.00")),
                                  cancelado ? kCancelado : kNormal};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* it = new QTableWidgetItem(celulas[c]);
            it->setTextAlignment(c == 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                        : c == kSituacao ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, it);
        }
    }
    kvt::shell::AjustaGrade(g);
    TotalizaItens();
    if (rs.count() > 0) g->setCurrentCell(0, kSituacao);
    g->setFocus();
}

void CancelamentoItemConveniencia::TotalizaItens()
{
    kvt::Currency total;
    for (int r = 0; r < fgd_composicao_caixa->rowCount(); ++r) {
        const QTableWidgetItem* s = fgd_composicao_caixa->item(r, kSituacao);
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
    const QTableWidgetItem* s = r >= 0 ? fgd_composicao_caixa->item(r, kSituacao) : nullptr;
    editor_->teclaDaGrade(k, s && s->text() == kCancelado);
}

void CancelamentoItemConveniencia::txt_celula_KeyPress(int& k) { editor_->teclaDoEditor(k); }

void CancelamentoItemConveniencia::txt_celula_LostFocus()
{
    if (!editor_->aberto()) return;
    const int r = editor_->linha();
    const int ordem = fgd_composicao_caixa->item(r, 0)->text().toInt();
    editor_->fecha(kvt::shell::AplicaMarcaItem(editor_->marcaEscolhida(), jaCancelado_[size_t(r)], ordem, marcado_));
    TotalizaItens();
    editor_->proximaLinha();
    cmd_ok->setFocus();
}

void CancelamentoItemConveniencia::Form_KeyDown(int& k, int)
{
    if (k != kvt::shell::vbKeyF6) return;
    k = 0;
    cmd_sair_Click();
}

void CancelamentoItemConveniencia::cmd_ok_Click()
{
    gString.clear();
    if (marcado_ > 0) gString = QString::number(marcado_) + QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

void CancelamentoItemConveniencia::cmd_sair_Click()
{
    gString.clear();
    EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::convenience
