#include "payables/cheque_consulta.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cChequeFolha.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::payables {

namespace {

struct ColunaConsultaCheque {
    const char* titulo;
    int largura;   // twips
    Qt::Alignment alinhamento;
};

const ColunaConsultaCheque kColunasConsultaCheque[] = {
    {"Data de Emissão", 1000, Qt::AlignCenter}, {"Número", 900, Qt::AlignLeft},
    {"Valor", 1000, Qt::AlignRight},            {"Favorecido", 3000, Qt::AlignLeft},
    {"Data do Vencimento", 1000, Qt::AlignCenter}, {"Data da Baixa", 1000, Qt::AlignCenter},
    {"Situação", 800, Qt::AlignCenter},          {"Histórico", 3000, Qt::AlignLeft},
};

// The wanted entry, or the last one when none has that text.
void selecionaOuUltimo(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto, Qt::MatchFixedString);
    lista->setCurrentIndex(i >= 0 ? i : lista->count() - 1);
}

}  // namespace

consulta_cheque_folha::consulta_cheque_folha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_cheque_folha"));
    setWindowTitle(QStringLiteral("Consulta Cheques (Avulso)"));
    fra_selecao = new QGroupBox(QStringLiteral("S&elecionar por..."), this);
    fra_selecao->setObjectName(QStringLiteral("fra_selecao"));
    cbo_campo = new QComboBox(fra_selecao);
    cbo_campo->setObjectName(QStringLiteral("cbo_campo"));
    cbo_operador = new QComboBox(fra_selecao);
    cbo_operador->setObjectName(QStringLiteral("cbo_operador"));
    txt_condicao = kvt::shell::Campo(fra_selecao, "txt_condicao");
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
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    grid_consulta = new QTableWidget(this);
    kvt::shell::PreparaGrade(grid_consulta);
    grid_consulta->setObjectName(QStringLiteral("grid_consulta"));
    grid_consulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_consulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_consulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_consulta->verticalHeader()->setVisible(false);
    grid_consulta->setWordWrap(true);

    auto* situacoes = new QHBoxLayout(fra_situacao);
    for (QRadioButton* o : {opt_aberto, opt_baixado, opt_cancelado, opt_todos}) situacoes->addWidget(o);
    auto* selecao = new QHBoxLayout(fra_selecao);
    const std::pair<const char*, QWidget*> rotulos[] = {
        {"&Campo", cbo_campo}, {"O&perador", cbo_operador}, {"Co&ndição", txt_condicao}};
    for (const auto& [texto, w] : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_selecao);
        l->setBuddy(w);
        selecao->addWidget(l);
        selecao->addWidget(w, 1);
    }
    selecao->addWidget(fra_situacao);
    auto* topo = new QHBoxLayout;
    topo->addWidget(fra_selecao, 1);
    topo->addWidget(cmd_ok);
    topo->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(grid_consulta, 1);
    resize(1100, 500);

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
    QString campo = QStringLiteral("Data"), operador = QStringLiteral("Maior Igual");
    QString condicao = Format(gDataDef, QStringLiteral("dd/mm/yyyy"));
    if (BuscaConfiguracaoPesquisa(objectName())) {
        campo = RetiraGString(1);
        operador = RetiraGString(2);
        condicao = RetiraGString(3);
        gString.clear();
    }
    selecionaOuUltimo(cbo_campo, campo);
    selecionaOuUltimo(cbo_operador, operador);
    txt_condicao->setText(condicao);
    opt_aberto->setChecked(true);
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_cheque_folha::ConfiguraGrid()
{
    QStringList titulos;
    for (const auto& c : kColunasConsultaCheque) titulos << QString::fromUtf8(c.titulo);
    grid_consulta->clear();
    grid_consulta->setRowCount(0);
    grid_consulta->setColumnCount(int(titulos.size()));
    grid_consulta->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < int(titulos.size()); ++i) grid_consulta->setColumnWidth(i, kColunasConsultaCheque[i].largura / 15);
}

bool consulta_cheque_folha::ExecutaPesquisa()
{
    const QString atencao = QStringLiteral("Atenção!");
    const auto falta = [&](const char* texto, QWidget* foco) {
        kvt::ui::MsgBox(QString::fromUtf8(texto), kvt::ui::vbInformation, atencao);
        foco->setFocus();
        return false;
    };
    if (cbo_campo->currentIndex() < 0) return falta("Informe o campo a ser testado.", cbo_campo);
    if (cbo_operador->currentIndex() < 0) return falta("Informe o operando a ser testado.", cbo_operador);
    if (txt_condicao->text().isEmpty()) return falta("Informe a condição testada.", txt_condicao);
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
    grid_consulta->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        for (int col = 0; col < grid_consulta->columnCount(); ++col) {
            const kvt::db::Field f = rs.at(r, col);
            QString texto;
            if (!f.isNull()) {
                if (col == 2) texto = Format(f.toCurrency(), QStringLiteral("###,###,##0.00"));
                else if (col == 0 || col == 4 || col == 5) texto = Format(f.toDate(), QStringLiteral("dd/mm/yyyy"));
                else texto = f.toString();
            }
            auto* item = new QTableWidgetItem(texto);
            item->setTextAlignment(kColunasConsultaCheque[col].alinhamento | Qt::AlignVCenter);
            grid_consulta->setItem(r, col, item);
        }
    }
    kvt::shell::AjustaGrade(grid_consulta);
    if (rs.count() > 0) grid_consulta->setCurrentCell(0, 0);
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

void consulta_cheque_folha::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    if (keyCode == kvt::shell::vbKeyF11) {
        keyCode = 0;
        cmd_ok_Click();
    } else if (keyCode == kvt::shell::vbKeyF6) {
        keyCode = 0;
        cmd_sair_Click();
    }
}

}  // namespace kvt::payables
