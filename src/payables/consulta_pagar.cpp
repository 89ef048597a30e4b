#include "payables/consulta_pagar.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaPagar.h"
#include "records/cContasPagar.h"
#include "records/cMovimentoBancario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

namespace kvt::payables {

namespace {

using Coluna = kvt::shell::ColunaGrade;

const std::vector<Coluna> kColunasPagar = {
    {"Número do Registro", 800, Qt::AlignCenter}, {"Código do Fornecedor", 800, Qt::AlignRight},
    {"Fornecedor", 3000, Qt::AlignLeft},          {"Data de Emissão", 1000, Qt::AlignCenter},
    {"Data de Vencimento", 1000, Qt::AlignCenter}, {"Valor", 1000, Qt::AlignRight},
    {"N.Doc.", 1000, Qt::AlignRight},             {"Cód.Local", 700, Qt::AlignRight},
    {"Cód.Conta", 700, Qt::AlignRight},           {"Complemento", 2000, Qt::AlignLeft},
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
        colunas.push_back({"Data da Digitação", 1000, Qt::AlignCenter});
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
        colunas.push_back({"Data do Pagamento", 1000, Qt::AlignCenter});
        colunas.push_back({"Valor Pago", 1000, Qt::AlignRight});
        colunas.push_back({"Data da Digitação", 1000, Qt::AlignCenter});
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
            {{"Conta", 800, Qt::AlignLeft}, {"Data", 1000, Qt::AlignCenter}, {"N.Mov.", 650, Qt::AlignRight},
             {"Valor", 900, Qt::AlignRight}, {"Cód.", 550, Qt::AlignRight}, {"Histórico", 3000, Qt::AlignLeft},
             {"Operação", 800, Qt::AlignCenter}, {"Complemento", 3000, Qt::AlignLeft},
             {"N.Documento", 1100, Qt::AlignLeft}},
            {3}, {1}, false, 3, -1};
}

// The columns' types: the amounts and the dates as told, the rest as text.
std::vector<kvt::records::Tipo> tipos(const Definicao& d)
{
    std::vector<kvt::records::Tipo> t(d.colunas.size(), kvt::records::Tipo::Texto);
    for (int c : d.dinheiro) t[size_t(c)] = kvt::records::Tipo::Moeda;
    for (int c : d.datas) t[size_t(c)] = kvt::records::Tipo::Data;
    return t;
}

}  // namespace

consulta_pagar::consulta_pagar(Tipo tipo, QWidget* parent) : QDialog(parent), tipo_(tipo)
{
    const Definicao d = definicao(tipo);
    setObjectName(QString::fromLatin1(d.nome));
    setWindowTitle(QString::fromUtf8(d.titulo));

    kvt::shell::MontaTelaPesquisa(this, grid_consulta, QStringLiteral("grid_consulta"), 1000, 500);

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
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao,
                                      QString::fromLatin1(definicao(tipo_).campoPadrao), QStringLiteral("Maior Igual"),
                                      Format(gDataDef, QStringLiteral("dd/mm/yyyy")), kvt::shell::ItemAusente::Nenhum);
    Pesquisa();
    txt_condicao->setFocus();
}

void consulta_pagar::MontaGrade() { kvt::shell::MontaGradePesquisa(grid_consulta, definicao(tipo_).colunas); }

bool consulta_pagar::Pesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return false;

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
    kvt::shell::PreencheGradePesquisa(grid_consulta, rs, tipos(d), d.colunas);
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

void consulta_pagar::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::payables
