#include "payables/cheque_consulta.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cChequeFolha.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace kvt::payables {

namespace {

const kvt::shell::ColunaGrade kColunasConsultaCheque[] = {
    {"Data de Emissão", 1000, Qt::AlignCenter}, {"Número", 900, Qt::AlignLeft},
    {"Valor", 1000, Qt::AlignRight},            {"Favorecido", 3000, Qt::AlignLeft},
    {"Data do Vencimento", 1000, Qt::AlignCenter}, {"Data da Baixa", 1000, Qt::AlignCenter},
    {"Situação", 800, Qt::AlignCenter},          {"Histórico", 3000, Qt::AlignLeft},
};

// Issue, due and settlement dates, the amount.
const kvt::records::Tipo kTiposConsultaCheque[] = {
    kvt::records::Tipo::Data, kvt::records::Tipo::Texto, kvt::records::Tipo::Moeda, kvt::records::Tipo::Texto,
    kvt::records::Tipo::Data, kvt::records::Tipo::Data,  kvt::records::Tipo::Texto, kvt::records::Tipo::Texto,
};

}  // namespace

consulta_cheque_folha::consulta_cheque_folha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_cheque_folha"));
    setWindowTitle(QStringLiteral("Consulta Cheques (Avulso)"));
    QHBoxLayout* selecao = kvt::shell::MontaTelaPesquisa(this, grid_consulta, QStringLiteral("grid_consulta"), 1100, 500);
    grid_consulta->setWordWrap(true);
    auto* fra_situacao = new QGroupBox(QStringLiteral("S&ituação"), fra_selecao);
    fra_situacao->setObjectName(QStringLiteral("fra_situacao"));
    opt_aberto = new QRadioButton(QStringLiteral("Aberto"), fra_situacao);
    opt_baixado = new QRadioButton(QStringLiteral("Baixado"), fra_situacao);
    opt_cancelado = new QRadioButton(QStringLiteral("Cancelado"), fra_situacao);
    opt_todos = new QRadioButton(QStringLiteral("Todos"), fra_situacao);
    opt_aberto->setObjectName(QStringLiteral("opt_aberto"));
    opt_baixado->setObjectName(QStringLiteral("opt_baixado"));
    opt_cancelado->setObjectName(QStringLiteral("opt_cancelado"));
    opt_todos->setObjectName(QStringLiteral("opt_todos"));
    auto* situacoes = new QHBoxLayout(fra_situacao);
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado, opt_todos}) situacoes->addWidget(o);
    selecao->addWidget(fra_situacao);
    // Tab from the condition goes through the situations, then to "&Ok".
    QWidget* ordem[] = {txt_condicao, opt_aberto, opt_baixado, opt_cancelado, opt_todos, cmd_ok};
    for (int i = 0; i + 1 < int(std::size(ordem)); ++i) setTabOrder(ordem[i], ordem[i + 1]);

    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(grid_consulta, [this] { grid_consulta_DblClick(); })
        .keyPress(grid_consulta, [this](int& k) { grid_consulta_KeyPress(k); });
    // Enter on a situation runs the search.
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado, opt_todos})
        w->keyPress(o, [this](int& k) {
            if (k != 13) return;
            k = 0;
            cmd_ok_Click();
        });
}

void consulta_cheque_folha::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : cChequeFolha::declaracao().colunas) cbo_campo->addItem(c.nome);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_cheque_folha::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    ConfiguraGrid();
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QStringLiteral("Data"),
                                      QStringLiteral("Maior Igual"), Format(gDataDef, QStringLiteral("dd/mm/yyyy")),
                                      kvt::shell::ItemAusente::UltimoDaLista);
    opt_aberto->setChecked(true);
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_cheque_folha::ConfiguraGrid() { kvt::shell::MontaGradePesquisa(grid_consulta, kColunasConsultaCheque); }

bool consulta_cheque_folha::ExecutaPesquisa()
{
    const QString atencao = QStringLiteral("Atenção!");
    const auto falta = [&](const char* texto, QWidget* foco) {
        kvt::ui::MsgBox(QString::fromUtf8(texto), kvt::ui::vbInformation, atencao);
        foco->setFocus();
        return false;
    };
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return false;
    QString letra;
    if (opt_aberto->isChecked()) letra = QStringLiteral("A");
    else if (opt_baixado->isChecked()) letra = QStringLiteral("B");
    else if (opt_cancelado->isChecked()) letra = QStringLiteral("C");
    else if (!opt_todos->isChecked()) return falta("Escolha uma situação.", opt_aberto);

    // The typed value is read for the column's type and bound, never pasted into the text.
    const CondicaoPesquisa c = MontaCondicaoPesquisa(cChequeFolha::declaracao(), cbo_campo->currentText(),
                                                     cbo_operador->currentText(), txt_condicao->text());
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbInformation, erroConsulta);
        return false;
    }
    QString sql = QStringLiteral(R"(SELECT Cheque_Folha.Data, Cheque_Folha.Numero, Cheque_Folha.Valor, Cheque_Folha.Nome,
       Cheque_Folha.[Data de Vencimento], Cheque_Folha.[Data da Baixa], Cheque_Folha.Situacao, Cheque_Folha.Historico
  FROM Cheque_Folha
 WHERE Cheque_Folha.Empresa = ?)");
    kvt::db::Params p{gEmpresa};
    if (!letra.isEmpty()) {
        sql += QStringLiteral(" AND Cheque_Folha.Situacao = ?");
        p.push_back(letra);
    }
    sql += QStringLiteral(" AND ") + c.sql + QStringLiteral(" ORDER BY Cheque_Folha.Data, Cheque_Folha.Numero");
    p.insert(p.end(), c.parametros.begin(), c.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, p);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbInformation, erroConsulta);
        return false;
    }
    grid_consulta->setVisible(false);
    ConfiguraGrid();
    kvt::shell::PreencheGradePesquisa(grid_consulta, rs, kTiposConsultaCheque, kColunasConsultaCheque);
    grid_consulta->setVisible(true);
    return true;
}

void consulta_cheque_folha::cmd_ok_Click()
{
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    ExecutaPesquisa();
    if (grid_consulta->isVisible()) grid_consulta->setFocus();
}

void consulta_cheque_folha::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_cheque_folha::RetornaSelecao()
{
    gString.clear();
    const int r = grid_consulta->currentRow();
    const QTableWidgetItem* data = r >= 0 ? grid_consulta->item(r, 0) : nullptr;
    const QTableWidgetItem* numero = r >= 0 ? grid_consulta->item(r, 1) : nullptr;
    if (data && !data->text().isEmpty())
        gString = data->text() + QStringLiteral("|@|") + (numero ? numero->text() : QString()) + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_cheque_folha::grid_consulta_DblClick() { RetornaSelecao(); }

void consulta_cheque_folha::grid_consulta_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    RetornaSelecao();
}

void consulta_cheque_folha::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_cheque_folha::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_cheque_folha::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    opt_aberto->setFocus();
}

void consulta_cheque_folha::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void consulta_cheque_folha::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::payables
