#include "receivables/consulta_movimento_desconto_personalizado.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kvt::receivables {

namespace {

using kvt::records::Tipo;

const QString kNomeCliente = QStringLiteral("Razao Social");

const kvt::shell::ColunaGrade kColunasConsulta[] = {
    {"Código do Cliente", 800, Qt::AlignRight}, {"Razão Social", 3000, Qt::AlignLeft},
    {"Prod.", 600, Qt::AlignRight},             {"Nome do Produto", 2500, Qt::AlignLeft},
    {"Percent.à Desc.", 1100, Qt::AlignRight},  {"Valor à Desc.", 1100, Qt::AlignRight},
    {"Preço Fixo", 1100, Qt::AlignRight},       {"Preço ECF", 1100, Qt::AlignRight},
};
const Tipo kTiposConsulta[] = {Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto,
                               Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda};

// Only rules whose customer and product both exist.
const QString kSelectConsulta = QStringLiteral(R"(SELECT Movimento_Desconto_Personalizado.[Codigo do Cliente], Cliente.[Razao Social],
       Movimento_Desconto_Personalizado.[Codigo do Produto], Produto.Nome,
       Movimento_Desconto_Personalizado.[Percentual a Descontar], Movimento_Desconto_Personalizado.[Valor a Descontar],
       Movimento_Desconto_Personalizado.[Preco Fixo], Movimento_Desconto_Personalizado.[Preco para ECF]
  FROM Movimento_Desconto_Personalizado, Cliente, Produto
 WHERE Cliente.Codigo = Movimento_Desconto_Personalizado.[Codigo do Cliente]
   AND Produto.Codigo = Movimento_Desconto_Personalizado.[Codigo do Produto]
   AND )");
const QString kOrdemConsulta = QStringLiteral(" ORDER BY Cliente.[Razao Social], Produto.Nome");

}  // namespace

consulta_movimento_desconto_personalizado::consulta_movimento_desconto_personalizado(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_movimento_desconto_personalizado"));
    setWindowTitle(QStringLiteral("Consulta Movimento de Desconto Personalizado"));
    kvt::shell::MontaTelaPesquisa(this, MSFlexGrid1, QStringLiteral("MSFlexGrid1"), 1000, 500);
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(MSFlexGrid1, [this] { MSFlexGrid1_DblClick(); })
        .keyPress(MSFlexGrid1, [this](int& k) { MSFlexGrid1_KeyPress(k); });
}

void consulta_movimento_desconto_personalizado::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : cMovimentoDescontoPersonalizado::declaracao().colunas) cbo_campo->addItem(c.nome);
    cbo_campo->addItem(kNomeCliente);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_movimento_desconto_personalizado::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    MontaGrid();
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QStringLiteral("Codigo do Cliente"),
                                      QStringLiteral("Maior Igual"), QStringLiteral("0"), kvt::shell::ItemAusente::Nenhum);
    gString.clear();
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_movimento_desconto_personalizado::MontaGrid()
{
    kvt::shell::MontaGradePesquisa(MSFlexGrid1, kColunasConsulta, true);
}

bool consulta_movimento_desconto_personalizado::ExecutaPesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return false;
    const QString erro = QStringLiteral("Erro de Consulta");
    // The typed value is read for the column's type and bound, never pasted into the statement.
    const bool nome = cbo_campo->currentText() == kNomeCliente;
    const CondicaoPesquisa c =
        MontaCondicaoPesquisa(nome ? cCliente::declaracao() : cMovimentoDescontoPersonalizado::declaracao(), cbo_campo->currentText(),
                              cbo_operador->currentText(), txt_condicao->text(), true);
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erro);
        return false;
    }
    const kvt::db::Recordset rs = gConexao->AbreRecordset(kSelectConsulta + c.sql + kOrdemConsulta, c.parametros);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erro);
        return false;
    }
    MontaGrid();
    kvt::shell::PreencheGradePesquisa(MSFlexGrid1, rs, kTiposConsulta, kColunasConsulta);
    return true;
}

void consulta_movimento_desconto_personalizado::cmd_ok_Click()
{
    // Only a condition that was looked up is kept for the next opening.
    if (!ExecutaPesquisa()) return;
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    MSFlexGrid1->setFocus();
}

void consulta_movimento_desconto_personalizado::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_movimento_desconto_personalizado::RetornaSelecao()
{
    gString.clear();
    const int r = MSFlexGrid1->currentRow();
    const QTableWidgetItem* cliente = r >= 0 ? MSFlexGrid1->item(r, 0) : nullptr;
    const QTableWidgetItem* produto = r >= 0 ? MSFlexGrid1->item(r, 2) : nullptr;
    if (cliente && produto && !cliente->text().isEmpty())
        gString = cliente->text() + QStringLiteral("|@|") + produto->text() + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_movimento_desconto_personalizado::MSFlexGrid1_DblClick() { RetornaSelecao(); }

void consulta_movimento_desconto_personalizado::MSFlexGrid1_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    RetornaSelecao();
}

void consulta_movimento_desconto_personalizado::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

void consulta_movimento_desconto_personalizado::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_movimento_desconto_personalizado::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_movimento_desconto_personalizado::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok_Click();
}

}  // namespace kvt::receivables
