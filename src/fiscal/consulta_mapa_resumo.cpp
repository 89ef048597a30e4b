#include "fiscal/consulta_mapa_resumo.h"

#include "shell/event_wiring.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMapaResumo.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kvt::fiscal {

namespace {

struct ColunaMapa {
    kvt::shell::ColunaGrade grade;
    const char* coluna;
};

const ColunaMapa kColunas[] = {
    {{"Data", 1200}, "Data"},
    {{"Número", 800}, "Numero"},
    {{"ECF Número", 800}, "ECF Numero"},
    {{"Cont. Operação Inicial", 1500}, "Contagem de Operacao Inicial"},
    {{"Cont. Operação Final", 1500}, "Contagem de Operacao Final"},
    {{"Totalizador Geral Final", 1500}, "Totalizador Geral Final"},
    {{"Totalizador Geral Inicial", 1500}, "Totalizador Geral Inicial"},
    {{"Cancelamento de Item", 1500}, "Cancelamento de Item"},
    {{"Valor Contabil", 1000}, "Valor Contabil"},
    {{"Isentas", 1500}, "Isentas"},
    {{"Nao Incidencia", 1500}, "Nao Incidencia"},
    {{"Substituicao Tributaria", 1500}, "Substituicao Tributaria"},
    {{"ICMS 17", 800}, "ICMS 17"},
    {{"Contador de Reducoes Z", 1500}, "Contador de Reducoes Z"},
    {{"Observacao 1", 2000}, "Observacao 1"},
    {{"Observacao 2", 2000}, "Observacao 2"},
};

const QString kSql = QStringLiteral(R"(SELECT Data, Numero, [ECF Numero], [Contagem de Operacao Inicial], [Contagem de Operacao Final],
       [Totalizador Geral Final], [Totalizador Geral Inicial], [Cancelamento de Item],
       [Valor Contabil], Isentas, [Nao Incidencia], [Substituicao Tributaria], [ICMS 17],
       [Contador de Reducoes Z], [Observacao 1], [Observacao 2]
  FROM Mapa_Resumo
 WHERE Empresa = ?
   AND )");

const kvt::records::Tabela& tabela() { return cMapaResumo::declaracao(); }

std::vector<kvt::shell::ColunaGrade> colunasDaGrade()
{
    std::vector<kvt::shell::ColunaGrade> out;
    for (const ColunaMapa& c : kColunas) out.push_back(c.grade);
    return out;
}

}  // namespace

consulta_mapa_resumo::consulta_mapa_resumo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_mapa_resumo"));
    setWindowTitle(QStringLiteral("Consulta de Mapa Resumo"));

    kvt::shell::MontaTelaPesquisa(this, grid_consulta, QStringLiteral("grid_consulta"), 900, 500);
    grid_consulta->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .keyPress(grid_consulta, [this](int& k) { grid_consulta_KeyPress(k); })
        .dblClick(grid_consulta, [this] { grid_consulta_DblClick(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_mapa_resumo::Form_Load()
{
    CentralizaForm(this);
    QApplication::restoreOverrideCursor();
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : tabela().colunas) cbo_campo->addItem(c.nome);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_mapa_resumo::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    MontaGrade();
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QStringLiteral("Data"),
                                      QStringLiteral("Igual"), gDataDef.toString(QStringLiteral("dd/MM/yyyy")),
                                      kvt::shell::ItemAusente::Nenhum);
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_mapa_resumo::MontaGrade() { kvt::shell::MontaGradePesquisa(grid_consulta, colunasDaGrade()); }

void consulta_mapa_resumo::ExecutaPesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return;

    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed value is read for the field's type and bound; it never becomes SQL text.
    const CondicaoPesquisa condicao =
        MontaCondicaoPesquisa(tabela(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    if (!condicao.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erroConsulta);
        return;
    }
    kvt::db::Params parametros{gEmpresa};
    parametros.insert(parametros.end(), condicao.parametros.begin(), condicao.parametros.end());
    const kvt::db::Recordset rs =
        gConexao->AbreRecordset(kSql + condicao.sql + QStringLiteral("\n ORDER BY Data, Numero"), parametros);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error().isEmpty() ? QStringLiteral("Condição inválida.") : rs.error(), kvt::ui::vbExclamation,
                        erroConsulta);
        return;
    }

    MontaGrade();
    std::vector<kvt::records::Tipo> tipos;
    for (const ColunaMapa& c : kColunas) tipos.push_back(tabela().coluna(QString::fromUtf8(c.coluna))->tipo);
    kvt::shell::PreencheGradePesquisa(grid_consulta, rs, tipos, colunasDaGrade());
}

void consulta_mapa_resumo::cmd_ok_Click()
{
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    ExecutaPesquisa();
    grid_consulta->setFocus();
}

void consulta_mapa_resumo::cmd_sair_Click()
{
    gString.clear();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_mapa_resumo::Escolhe()
{
    const int r = grid_consulta->currentRow();
    auto celula = [this, r](int c) {
        const QTableWidgetItem* it = grid_consulta->item(r, c);
        return it ? it->text() : QString();
    };
    if (r >= 0 && LeData(celula(0)).isValid())
        gString = celula(0) + QStringLiteral("|@|") + celula(1) + QStringLiteral("|@|") + celula(2) + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_mapa_resumo::grid_consulta_DblClick() { Escolhe(); }

void consulta_mapa_resumo::grid_consulta_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    Escolhe();
}

void consulta_mapa_resumo::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_mapa_resumo::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_mapa_resumo::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cmd_ok_Click();
}

void consulta_mapa_resumo::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::fiscal
