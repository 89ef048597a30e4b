#include "fiscal/consulta_mapa_resumo.h"

#include "shell/event_wiring.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMapaResumo.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

namespace kvt::fiscal {

namespace {

struct ColunaGrade {
    const char* titulo;
    int largura;   // twips
    const char* coluna;
};

const ColunaGrade kColunas[] = {
    {"Data", 1200, "Data"},
    {"Número", 800, "Numero"},
    {"ECF Número", 800, "ECF Numero"},
    {"Cont. Operação Inicial", 1500, "Contagem de Operacao Inicial"},
    {"Cont. Operação Final", 1500, "Contagem de Operacao Final"},
    {"Totalizador Geral Final", 1500, "Totalizador Geral Final"},
    {"Totalizador Geral Inicial", 1500, "Totalizador Geral Inicial"},
    {"Cancelamento de Item", 1500, "Cancelamento de Item"},
    {"Valor Contabil", 1000, "Valor Contabil"},
    {"Isentas", 1500, "Isentas"},
    {"Nao Incidencia", 1500, "Nao Incidencia"},
    {"Substituicao Tributaria", 1500, "Substituicao Tributaria"},
    {"ICMS 17", 800, "ICMS 17"},
    {"Contador de Reducoes Z", 1500, "Contador de Reducoes Z"},
    {"Observacao 1", 2000, "Observacao 1"},
    {"Observacao 2", 2000, "Observacao 2"},
};

const QString kSql = QStringLiteral(R"(SELECT Data, Numero, [ECF Numero], [Contagem de Operacao Inicial], [Contagem de Operacao Final],
       [Totalizador Geral Final], [Totalizador Geral Inicial], [Cancelamento de Item],
       [Valor Contabil], Isentas, [Nao Incidencia], [Substituicao Tributaria], [ICMS 17],
       [Contador de Reducoes Z], [Observacao 1], [Observacao 2]
  FROM Mapa_Resumo
 WHERE Empresa = ?
   AND )");

const kvt::records::Tabela& tabela() { return cMapaResumo::declaracao(); }

void seleciona(QComboBox* lista, const QString& texto)
{
    lista->setCurrentIndex(lista->findText(texto, Qt::MatchFixedString));
}

}  // namespace

consulta_mapa_resumo::consulta_mapa_resumo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_mapa_resumo"));
    setWindowTitle(QStringLiteral("Consulta de Mapa Resumo"));

    fra_selecao = new QGroupBox(QStringLiteral("S&elecionar por..."), this);
    fra_selecao->setObjectName(QStringLiteral("fra_selecao"));
    cbo_campo = new QComboBox(fra_selecao);
    cbo_campo->setObjectName(QStringLiteral("cbo_campo"));
    cbo_operador = new QComboBox(fra_selecao);
    cbo_operador->setObjectName(QStringLiteral("cbo_operador"));
    txt_condicao = new QLineEdit(fra_selecao);
    txt_condicao->setObjectName(QStringLiteral("txt_condicao"));
    cmd_ok = new QPushButton(QStringLiteral("&Ok"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_sair = new QPushButton(QStringLiteral("&Sair"), this);
    cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    for (QPushButton* b : {cmd_ok, cmd_sair}) b->setAutoDefault(false);
    grid_consulta = new QTableWidget(this);
    grid_consulta->setObjectName(QStringLiteral("grid_consulta"));
    grid_consulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_consulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_consulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_consulta->verticalHeader()->setVisible(false);
    grid_consulta->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    kvt::shell::PreparaGrade(grid_consulta);

    auto* selecao = new QHBoxLayout(fra_selecao);
    const std::pair<const char*, QWidget*> rotulos[] = {
        {"&Campo", cbo_campo}, {"O&perador", cbo_operador}, {"Co&ndição", txt_condicao}};
    for (const auto& [texto, w] : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(texto), fra_selecao);
        l->setBuddy(w);
        selecao->addWidget(l);
        selecao->addWidget(w, 1);
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(fra_selecao, 1);
    topo->addWidget(cmd_ok);
    topo->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(grid_consulta, 1);
    resize(900, 500);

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
        .click(cmd_sair, [this] { cmd_sair_Click(); });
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
    QString campo = QStringLiteral("Data"), operador = QStringLiteral("Igual");
    QString condicao = gDataDef.toString(QStringLiteral("dd/MM/yyyy"));
    if (BuscaConfiguracaoPesquisa(objectName())) {
        campo = RetiraGString(1);
        operador = RetiraGString(2);
        condicao = RetiraGString(3);
        gString.clear();
    }
    seleciona(cbo_campo, campo);
    seleciona(cbo_operador, operador);
    txt_condicao->setText(condicao);
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_mapa_resumo::MontaGrade()
{
    grid_consulta->clear();
    grid_consulta->setRowCount(0);
    grid_consulta->setColumnCount(int(std::size(kColunas)));
    QStringList titulos;
    for (const ColunaGrade& c : kColunas) titulos << QString::fromUtf8(c.titulo);
    grid_consulta->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < int(std::size(kColunas)); ++i) grid_consulta->setColumnWidth(i, kColunas[i].largura / 15);
    kvt::shell::AjustaGrade(grid_consulta);
}

void consulta_mapa_resumo::ExecutaPesquisa()
{
    auto falta = [](const QString& texto, QWidget* foco) {
        kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
    };
    if (cbo_campo->currentText().isEmpty()) return falta(QStringLiteral("Informe o campo a ser testado."), cbo_campo);
    if (cbo_operador->currentText().isEmpty())
        return falta(QStringLiteral("Informe o operando a ser testado."), cbo_operador);
    if (txt_condicao->text().isEmpty()) return falta(QStringLiteral("Informe a condição testada."), txt_condicao);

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
    for (const ColunaGrade& c : kColunas) tipos.push_back(tabela().coluna(QString::fromUtf8(c.coluna))->tipo);
    grid_consulta->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        for (int c = 0; c < int(tipos.size()); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            QString texto;
            if (!f.isNull()) {
                switch (tipos[c]) {
                case kvt::records::Tipo::Moeda: texto = Format(f.toCurrency(), QStringLiteral("###,###,##0.00")); break;
                case kvt::records::Tipo::Data: texto = f.toDate().toString(QStringLiteral("dd/MM/yyyy")); break;
                default: texto = f.toString(); break;
                }
            }
            grid_consulta->setItem(r, c, new QTableWidgetItem(texto));
        }
    }
    kvt::shell::AjustaGrade(grid_consulta);
    if (rs.count() > 0) grid_consulta->setCurrentCell(0, 0);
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
    if (keyCode == kvt::shell::vbKeyF11) {
        keyCode = 0;
        cmd_ok_Click();
    } else if (keyCode == kvt::shell::vbKeyF6) {
        keyCode = 0;
        cmd_sair_Click();
    }
}

}  // namespace kvt::fiscal
