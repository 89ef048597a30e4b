#include "payables/consulta_pagar.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaPagar.h"
#include "records/cContasPagar.h"
#include "records/cMovimentoBancario.h"
#include "shell/event_wiring.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kvt::payables {

namespace {

struct Coluna {
    const char* titulo;
    Qt::Alignment alinhamento;
    int largura;   // twips
};

const std::vector<Coluna> kColunasPagar = {
    {"Número do Registro", Qt::AlignCenter, 800}, {"Código do Fornecedor", Qt::AlignRight, 800},
    {"Fornecedor", Qt::AlignLeft, 3000},          {"Data de Emissão", Qt::AlignCenter, 1000},
    {"Data de Vencimento", Qt::AlignCenter, 1000}, {"Valor", Qt::AlignRight, 1000},
    {"N.Doc.", Qt::AlignRight, 1000},             {"Cód.Local", Qt::AlignRight, 700},
    {"Cód.Conta", Qt::AlignRight, 700},           {"Complemento", Qt::AlignLeft, 2000},
};

struct Definicao {
    const char* nome;
    const char* titulo;
    const kvt::records::Tabela* tabela;
    const char* campoPadrao;
    QString select;
    QString ordem;
    std::vector<Coluna> colunas;
    std::vector<int> dinheiro;   // columns shown as money
    std::vector<int> datas;      // columns shown as dates
    bool porEmpresa = true;      // the current company's rows only
    int colunasEscolha = 1;      // leading columns handed back, each followed by "|@|"
    int selecaoCondicao = 5;     // characters of the condition selected on entering it
};

Definicao definicao(consulta_pagar::Tipo t)
{
    if (t == consulta_pagar::Tipo::ContasPagar) {
        std::vector<Coluna> colunas = kColunasPagar;
        colunas.push_back({"Data da Digitação", Qt::AlignCenter, 1000});
        return {"consulta_contas_pagar", "Consulta Movimento de Contas à Pagar", &cContasPagar::declaracao(),
                "data_vencimento",
                QStringLiteral(R"(SELECT Contas_Pagar.Registro, Contas_Pagar.Codigo_Fornecedor, Fornecedor.Nome,
       Contas_Pagar.Data_Emissao, Contas_Pagar.Data_Vencimento, Contas_Pagar.Valor, Contas_Pagar.Numero_Documento,
       Contas_Pagar.Local_Cobranca, Contas_Pagar.Codigo_Conta, Contas_Pagar.Complemento, Contas_Pagar.[Data da Digitacao]
  FROM Contas_Pagar, Fornecedor
 WHERE Contas_Pagar.Empresa = ?
   AND Fornecedor.Empresa = ?
   AND Fornecedor.Codigo = Contas_Pagar.Codigo_Fornecedor
   AND )"),
                QStringLiteral(" ORDER BY Contas_Pagar.Data_Vencimento, Fornecedor.Nome"), std::move(colunas), {5},
                {3, 4, 10}};
    }
    if (t == consulta_pagar::Tipo::BaixaPagar) {
        std::vector<Coluna> colunas = kColunasPagar;
        colunas.push_back({"Data do Pagamento", Qt::AlignCenter, 1000});
        colunas.push_back({"Valor Pago", Qt::AlignRight, 1000});
        colunas.push_back({"Data da Digitação", Qt::AlignCenter, 1000});
        return {"consulta_baixa_contas_pagar", "Consulta Baixa do Contas à Pagar", &cBaixaPagar::declaracao(),
                "Data_Pagamento",
                QStringLiteral(R"(SELECT Baixa_Pagar.Registro, Baixa_Pagar.Codigo_Fornecedor, Fornecedor.Nome,
       Baixa_Pagar.Data_Emissao, Baixa_Pagar.Data_Vencimento, Baixa_Pagar.Valor, Baixa_Pagar.Numero_Documento,
       Baixa_Pagar.Local_Cobranca, Baixa_Pagar.Codigo_Conta, Baixa_Pagar.Complemento, Baixa_Pagar.Data_Pagamento,
       Baixa_Pagar.Valor_Pagamento, Baixa_Pagar.[Data da Digitacao]
  FROM Baixa_Pagar, Fornecedor
 WHERE Baixa_Pagar.Empresa = ?
   AND Fornecedor.Empresa = ?
   AND Fornecedor.Codigo = Baixa_Pagar.Codigo_Fornecedor
   AND )"),
                QStringLiteral(" ORDER BY Baixa_Pagar.Data_Pagamento, Fornecedor.Nome"), std::move(colunas), {5, 11},
                {3, 4, 10, 12}};
    }
    // Every company's bank movements; a movement whose history is missing still shows, its
    // history blank.
    return {"consulta_movimento_bancario", "Consulta de Movimento Bancário", &cMovimento_Bancario::declaracao(), "Data",
            QStringLiteral(R"(SELECT Movimento_Bancario.[Codigo da Conta], Movimento_Bancario.Data,
       Movimento_Bancario.[Numero do Movimento], Movimento_Bancario.Valor, Movimento_Bancario.[Codigo do Historico],
       Historico.Nome, Movimento_Bancario.[Debito ou Credito], Movimento_Bancario.Complemento,
       Movimento_Bancario.[Numero do Documento]
  FROM Movimento_Bancario
  LEFT JOIN Historico ON Historico.Empresa = Movimento_Bancario.Empresa
                     AND Historico.Codigo = Movimento_Bancario.[Codigo do Historico]
 WHERE )"),
            QStringLiteral(" ORDER BY Movimento_Bancario.[Codigo da Conta], Movimento_Bancario.Data, "
                           "Movimento_Bancario.[Numero do Movimento]"),
            {{"Conta", Qt::AlignLeft, 800}, {"Data", Qt::AlignCenter, 1000}, {"N.Mov.", Qt::AlignRight, 650},
             {"Valor", Qt::AlignRight, 900}, {"Cód.", Qt::AlignRight, 550}, {"Histórico", Qt::AlignLeft, 3000},
             {"Operação", Qt::AlignCenter, 800}, {"Complemento", Qt::AlignLeft, 3000},
             {"N.Documento", Qt::AlignLeft, 1100}},
            {3}, {1}, false, 3, -1};
}

bool contem(const std::vector<int>& colunas, int c) { return std::find(colunas.begin(), colunas.end(), c) != colunas.end(); }

void seleciona(QComboBox* lista, const QString& texto)
{
    lista->setCurrentIndex(-1);
    lista->setCurrentIndex(lista->findText(texto, Qt::MatchFixedString));
}

}  // namespace

consulta_pagar::consulta_pagar(Tipo tipo, QWidget* parent) : QDialog(parent), tipo_(tipo)
{
    const Definicao d = definicao(tipo);
    setObjectName(QString::fromLatin1(d.nome));
    setWindowTitle(QString::fromUtf8(d.titulo));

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
    kvt::shell::PreparaGrade(grid_consulta);
    grid_consulta->setObjectName(QStringLiteral("grid_consulta"));
    grid_consulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_consulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_consulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_consulta->verticalHeader()->setVisible(false);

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
    resize(1000, 500);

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
        .dblClick(grid_consulta, [this] { grid_consulta_DblClick(); })
        .keyPress(grid_consulta, [this](int& k) { grid_consulta_KeyPress(k); });
}

void consulta_pagar::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : definicao(tipo_).tabela->colunas) cbo_campo->addItem(c.nome);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_pagar::Form_Deactivate() { desativada_ = true; }

void consulta_pagar::Form_Activate()
{
    if (desativada_) {
        desativada_ = false;
        return;
    }
    MontaGrade();
    const Definicao d = definicao(tipo_);
    QString campo = QString::fromLatin1(d.campoPadrao), operador = QStringLiteral("Maior Igual");
    QString condicao = Format(gDataDef, QStringLiteral("dd/mm/yyyy"));
    if (BuscaConfiguracaoPesquisa(objectName())) {
        campo = RetiraGString(1);
        operador = RetiraGString(2);
        condicao = RetiraGString(3);
        gString.clear();
    }
    seleciona(cbo_campo, campo);
    seleciona(cbo_operador, operador);
    txt_condicao->setText(condicao);
    Pesquisa();
    txt_condicao->setFocus();
}

void consulta_pagar::MontaGrade()
{
    const Definicao d = definicao(tipo_);
    QStringList titulos;
    for (const Coluna& c : d.colunas) titulos << QString::fromUtf8(c.titulo);
    grid_consulta->clear();
    grid_consulta->setRowCount(0);
    grid_consulta->setColumnCount(int(titulos.size()));
    grid_consulta->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < titulos.size(); ++i) grid_consulta->setColumnWidth(i, d.colunas[size_t(i)].largura / 15);
}

bool consulta_pagar::Pesquisa()
{
    auto falta = [](const QString& texto, QWidget* foco) {
        kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
        return false;
    };
    if (cbo_campo->currentIndex() < 0) return falta(QStringLiteral("Informe o campo a ser testado."), cbo_campo);
    if (cbo_operador->currentIndex() < 0)
        return falta(QStringLiteral("Informe o operando a ser testado."), cbo_operador);
    if (txt_condicao->text().isEmpty()) return falta(QStringLiteral("Informe a condição testada."), txt_condicao);

    const Definicao d = definicao(tipo_);
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed value is read for the column's type and bound, never pasted into the text.
    const CondicaoPesquisa c =
        MontaCondicaoPesquisa(*d.tabela, cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text(),
                              true);
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbInformation, erroConsulta);
        return true;
    }
    kvt::db::Params p;
    if (d.porEmpresa) p = {gEmpresa, gEmpresa};
    p.insert(p.end(), c.parametros.begin(), c.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(d.select + c.sql + d.ordem, p);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbInformation, erroConsulta);
        return true;
    }
    MontaGrade();
    grid_consulta->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        for (int col = 0; col < grid_consulta->columnCount(); ++col) {
            const kvt::db::Field f = rs.at(r, col);
            QString texto;
            if (!f.isNull()) {
                if (contem(d.dinheiro, col)) texto = Format(f.toCurrency(), QStringLiteral("###,###,##0.00"));
                else if (contem(d.datas, col)) texto = Format(f.toDate(), QStringLiteral("dd/mm/yyyy"));
                else texto = f.toString();
            }
            auto* item = new QTableWidgetItem(texto);
            item->setTextAlignment(d.colunas[size_t(col)].alinhamento | Qt::AlignVCenter);
            grid_consulta->setItem(r, col, item);
        }
    }
    kvt::shell::AjustaGrade(grid_consulta);
    if (rs.count() > 0) grid_consulta->setCurrentCell(0, 0);
    return true;
}

void consulta_pagar::cmd_ok_Click()
{
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    // A condition left incomplete keeps the focus where it is told.
    if (Pesquisa()) grid_consulta->setFocus();
}

void consulta_pagar::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_pagar::Escolhe()
{
    gString.clear();
    const int r = grid_consulta->currentRow();
    const QTableWidgetItem* it = r >= 0 ? grid_consulta->item(r, 0) : nullptr;
    const Definicao d = definicao(tipo_);
    // A bank movement is chosen by its account, which must be a number other than 0.
    const bool escolhida = it && !it->text().isEmpty() && (d.porEmpresa || it->text().toLongLong() != 0);
    if (escolhida)
        for (int c = 0; c < d.colunasEscolha; ++c) {
            const QTableWidgetItem* celula = grid_consulta->item(r, c);
            gString += (celula ? celula->text() : QString()) + QStringLiteral("|@|");
        }
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_pagar::grid_consulta_DblClick() { Escolhe(); }

void consulta_pagar::grid_consulta_KeyPress(int& keyAscii)
{
    if (keyAscii == 13 || keyAscii == 32) {
        keyAscii = 0;
        Escolhe();
    }
}

void consulta_pagar::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_pagar::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_pagar::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok_Click();
    }
}

void consulta_pagar::txt_condicao_GotFocus()
{
    const int n = definicao(tipo_).selecaoCondicao;
    txt_condicao->setSelection(0, n < 0 ? int(txt_condicao->text().size()) : n);
}

void consulta_pagar::Form_KeyDown(int& keyCode, int shift)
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
