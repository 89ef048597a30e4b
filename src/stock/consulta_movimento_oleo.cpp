#include "stock/consulta_movimento_oleo.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoLubrificante.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace kvt::stock {

namespace {

using kvt::records::Tipo;
constexpr Qt::Alignment kC = Qt::AlignCenter, kR = Qt::AlignRight | Qt::AlignVCenter, kL = Qt::AlignLeft | Qt::AlignVCenter;

const kvt::shell::ColunaGrade kGradeOleo[] = {
    {"Data", 1000, kC},        {"Per.", 400, kC},        {"Ilha", 400, kC},
    {"SubEstoque", 400, kC},   {"Func.", 400, kR},       {"Nome do Funcionário", 2500, kL},
    {"Produto", 2300, kL},     {"Valor Total", 1000, kR}, {"Ordem da Digitação", 1000, kR},
    {"Cod.Prod", 600, kR},
};
const Tipo kTiposOleo[] = {Tipo::Data,  Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro,
                           Tipo::Texto, Tipo::Texto,   Tipo::Moeda,   Tipo::Inteiro, Tipo::Inteiro};
// The grid's columns the choice answers, in order.
constexpr int kResposta[] = {0, 1, 2, 3, 9, 8, 4};

}  // namespace

consulta_movimento_oleo::consulta_movimento_oleo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_movimento_oleo"));
    setWindowTitle(QStringLiteral("Consulta Movimento de Óleos/Diversos"));
    kvt::shell::MontaTelaPesquisa(this, MSFlexGrid1, QStringLiteral("MSFlexGrid1"), 960, 480);
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .dblClick(MSFlexGrid1, [this] { MSFlexGrid1_DblClick(); })
        .keyPress(MSFlexGrid1, [this](int& k) { MSFlexGrid1_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_movimento_oleo::Form_Load()
{
    gString.clear();
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : cMovimentoLubrificante::declaracao().colunas) cbo_campo->addItem(c.nome);
    CarregaOperadores(cbo_operador);
}

void consulta_movimento_oleo::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    kvt::shell::MontaGradePesquisa(MSFlexGrid1, kGradeOleo, true);
    MSFlexGrid1->setVisible(false);
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QStringLiteral("Data"),
                                      QStringLiteral("Maior Igual"), Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")),
                                      kvt::shell::ItemAusente::UltimoDaLista);
    gString.clear();
    Pesquisa();
    txt_condicao->setFocus();
}

void consulta_movimento_oleo::Pesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return;
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed condition is read as a value of the column's type and bound.
    const CondicaoPesquisa condicao = MontaCondicaoPesquisa(cMovimentoLubrificante::declaracao(), cbo_campo->currentText(),
                                                            cbo_operador->currentText(), txt_condicao->text(), true);
    if (!condicao.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erroConsulta);
        return;
    }
    const QString sql = QStringLiteral(
        "SELECT Movimento_Lubrificante.Data, Movimento_Lubrificante.Periodo, Movimento_Lubrificante.[Numero da Ilha],"
        " Movimento_Lubrificante.[Codigo do Tipo do SubEstoque], Movimento_Lubrificante.[Codigo do Funcionario],"
        " Funcionario.Nome, Produto.Nome, Movimento_Lubrificante.[Valor Total], Movimento_Lubrificante.[Ordem da Digitacao],"
        " Movimento_Lubrificante.[Codigo do Produto2]"
        " FROM (Movimento_Lubrificante LEFT JOIN Funcionario ON Funcionario.Empresa = Movimento_Lubrificante.Empresa"
        " AND Funcionario.Codigo = Movimento_Lubrificante.[Codigo do Funcionario])"
        " LEFT JOIN Produto ON Produto.Codigo = Movimento_Lubrificante.[Codigo do Produto2]"
        " WHERE Movimento_Lubrificante.Empresa = ? AND ") +
                        condicao.sql +
                        QStringLiteral(
                            " ORDER BY Movimento_Lubrificante.Data, Movimento_Lubrificante.Periodo,"
                            " Movimento_Lubrificante.[Numero da Ilha], Movimento_Lubrificante.[Codigo do Tipo do SubEstoque],"
                            " Movimento_Lubrificante.[Ordem da Digitacao], Movimento_Lubrificante.[Codigo do Produto2]");
    kvt::db::Params p{gEmpresa};
    p.insert(p.end(), condicao.parametros.begin(), condicao.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error().isEmpty() ? QStringLiteral("Condição inválida.") : rs.error(), kvt::ui::vbExclamation,
                        erroConsulta);
        return;
    }
    kvt::shell::PreencheGradePesquisa(MSFlexGrid1, rs, kTiposOleo, kGradeOleo);
    MSFlexGrid1->setVisible(true);
}

void consulta_movimento_oleo::cmd_ok_Click()
{
    // The condition is kept even when the check refuses it.
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    Pesquisa();
    MSFlexGrid1->setFocus();
}

void consulta_movimento_oleo::cmd_sair_Click()
{
    gString.clear();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_movimento_oleo::Escolhe()
{
    gString.clear();
    const int r = MSFlexGrid1->currentRow();
    auto celula = [this, r](int c) {
        const QTableWidgetItem* it = MSFlexGrid1->item(r, c);
        return it ? it->text() : QString();
    };
    if (r >= 0 && !celula(0).isEmpty())
        for (int c : kResposta) gString += celula(c) + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_movimento_oleo::MSFlexGrid1_DblClick() { Escolhe(); }

void consulta_movimento_oleo::MSFlexGrid1_KeyPress(int& k)
{
    if (k != 13 && k != 32) return;
    k = 0;
    Escolhe();
}

void consulta_movimento_oleo::cbo_campo_KeyPress(int& k)
{
    if (k == 13) cbo_operador->setFocus();
}

void consulta_movimento_oleo::cbo_operador_KeyPress(int& k)
{
    if (k == 13) txt_condicao->setFocus();
}

void consulta_movimento_oleo::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void consulta_movimento_oleo::txt_condicao_KeyPress(int& k)
{
    if (k == 13) cmd_ok_Click();
}

void consulta_movimento_oleo::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::stock
