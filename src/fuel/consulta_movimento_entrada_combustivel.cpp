#include "fuel/consulta_movimento_entrada_combustivel.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEntradaCombustivel.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

namespace kvt::fuel {

namespace {

using Coluna = kvt::shell::ColunaGrade;
using kvt::records::Tipo;

const std::vector<Coluna> kColunasConsulta = {
    {"Data", 1000, Qt::AlignCenter},
    {"Comb", 500, Qt::AlignCenter},
    {"Cód.", 500, Qt::AlignRight},
    {"Nome do Fornecedor", 2000, Qt::AlignLeft},
    {"N. da NF", 800, Qt::AlignLeft},
    {"Ítem", 500, Qt::AlignLeft},
    {"Valor do Litro", 1100, Qt::AlignRight},
    {"Quantidade", 1000, Qt::AlignRight},
    {"Valor da Entrada", 1300, Qt::AlignRight},
    {"Tipo de Transporte", 1500, Qt::AlignCenter},
    {"Ordem", 300, Qt::AlignCenter},
};
const std::vector<Tipo> kTiposConsulta = {Tipo::Data,  Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto,
                                  Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Texto, Tipo::Texto};

}  // namespace

consulta_movimento_entrada_combustivel::consulta_movimento_entrada_combustivel(QWidget* parent) : QDialog(parent)
{
    const bool lmc = gNomeUsuario == QLatin1String("L.M.C.");
    tabela_ = lmc ? QStringLiteral("Entrada_Combustivel_LMC") : QStringLiteral("Entrada_Combustivel");
    setObjectName(QStringLiteral("consulta_movimento_entrada_combustivel"));
    setWindowTitle(QStringLiteral("Consulta Movimento de Entrada de Combustível") + (lmc ? QStringLiteral(" - LMC") : QString()));
    kvt::shell::MontaTelaPesquisa(this, MSFlexGrid1, QStringLiteral("MSFlexGrid1"), 1000, 500);

    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(MSFlexGrid1, [this] { MSFlexGrid1_DblClick(); })
        .keyPress(MSFlexGrid1, [this](int& k) { MSFlexGrid1_KeyPress(k); });
}

void consulta_movimento_entrada_combustivel::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : cEntradaCombustivel::declaracao().colunas) cbo_campo->addItem(c.nome);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_movimento_entrada_combustivel::Form_Deactivate() { desativada_ = true; }

void consulta_movimento_entrada_combustivel::Form_Activate()
{
    if (desativada_) {
        desativada_ = false;
        return;
    }
    kvt::shell::MontaGradePesquisa(MSFlexGrid1, kColunasConsulta);
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QStringLiteral("Data"),
                                      QStringLiteral("Maior Igual"), Format(gDataDef, QStringLiteral("dd/mm/yyyy")),
                                      kvt::shell::ItemAusente::Nenhum);
    Pesquisa();
    txt_condicao->setFocus();
}

// The table is read under the cash set's name, so that the condition names its columns alike in
// both sets.
bool consulta_movimento_entrada_combustivel::Pesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return false;
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    const CondicaoPesquisa c = MontaCondicaoPesquisa(cEntradaCombustivel::declaracao(), cbo_campo->currentText(),
                                                     cbo_operador->currentText(), txt_condicao->text(), true);
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbInformation, erroConsulta);
        return true;
    }
    kvt::db::Params p{gEmpresa};
    p.insert(p.end(), c.parametros.begin(), c.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT Entrada_Combustivel.Data, Entrada_Combustivel.[Tipo de Combustivel],
       Entrada_Combustivel.[Codigo do Fornecedor], Fornecedor.Nome, Entrada_Combustivel.[Numero da Nota],
       Entrada_Combustivel.Item, Entrada_Combustivel.[Valor do Litro], Entrada_Combustivel.Quantidade,
       Entrada_Combustivel.[Valor da Entrada], Entrada_Combustivel.[Tipo de Transporte], Entrada_Combustivel.Ordem
  FROM [)") + tabela_ + QStringLiteral(R"(] Entrada_Combustivel
  JOIN Fornecedor ON Fornecedor.Empresa = Entrada_Combustivel.Empresa
                 AND Fornecedor.Codigo = Entrada_Combustivel.[Codigo do Fornecedor]
 WHERE Entrada_Combustivel.Empresa = ? AND )") + c.sql +
            QStringLiteral(" ORDER BY Entrada_Combustivel.Data, Entrada_Combustivel.[Numero da Nota], "
                           "Entrada_Combustivel.[Tipo de Combustivel]"),
        p);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbInformation, erroConsulta);
        return true;
    }
    kvt::shell::MontaGradePesquisa(MSFlexGrid1, kColunasConsulta);
    kvt::shell::PreencheGradePesquisa(MSFlexGrid1, rs, kTiposConsulta, kColunasConsulta);
    return true;
}

void consulta_movimento_entrada_combustivel::cmd_ok_Click()
{
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    if (Pesquisa()) MSFlexGrid1->setFocus();
}

void consulta_movimento_entrada_combustivel::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_movimento_entrada_combustivel::Escolhe()
{
    gString.clear();
    const int r = MSFlexGrid1->currentRow();
    const QTableWidgetItem* primeira = r >= 0 ? MSFlexGrid1->item(r, 0) : nullptr;
    if (primeira && !primeira->text().isEmpty())
        for (int c : {0, 1, 4, 10}) {
            const QTableWidgetItem* celula = MSFlexGrid1->item(r, c);
            gString += (celula ? celula->text() : QString()) + QStringLiteral("|@|");
        }
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_movimento_entrada_combustivel::MSFlexGrid1_DblClick() { Escolhe(); }

void consulta_movimento_entrada_combustivel::MSFlexGrid1_KeyPress(int& keyAscii)
{
    if (keyAscii == 13 || keyAscii == 32) {
        keyAscii = 0;
        Escolhe();
    }
}

void consulta_movimento_entrada_combustivel::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_movimento_entrada_combustivel::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_movimento_entrada_combustivel::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok_Click();
    }
}

void consulta_movimento_entrada_combustivel::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void consulta_movimento_entrada_combustivel::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::fuel
