#include "receivables/consulta_duplicatas.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cCliente.h"
#include "records/cDuplicataReceber.h"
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

namespace kvt::receivables {

namespace {

using ColunaDup = kvt::shell::ColunaGrade;
using kvt::records::Tipo;

struct DefinicaoDuplicata {
    const char* nome;
    const char* titulo;
    const kvt::records::Tabela* tabela;
    QString select;
    QString ordem;
    std::vector<ColunaDup> colunas;
    std::vector<Tipo> tipos;
    std::vector<int> escolha;   // the columns handed back, in order
    const char* campoPadrao;
};

const QString kAbertas = QStringLiteral(
    "  FROM Duplicata_Receber, Cliente WHERE Duplicata_Receber.Empresa = ?"
    "   AND Cliente.Codigo = Duplicata_Receber.[Codigo do Cliente] AND ");

const std::vector<ColunaDup> kColunasAbertas = {
    {"N. Documento", 900, Qt::AlignLeft},         {"Código do Cliente", 800, Qt::AlignRight},
    {"Razão Social", 3000, Qt::AlignLeft},        {"Data de Emissão", 1000, Qt::AlignCenter},
    {"Data do Vencimento", 1000, Qt::AlignCenter}, {"Valor do Vencimento", 1000, Qt::AlignRight},
    {"Data Inicial", 1000, Qt::AlignCenter},      {"Data Final", 1000, Qt::AlignCenter},
    {"N. Duplicata", 1100, Qt::AlignLeft},        {"Custo Bancário", 1000, Qt::AlignRight},
};
const std::vector<Tipo> kTiposAbertas = {Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Data, Tipo::Data,
                                         Tipo::Moeda, Tipo::Data,  Tipo::Data,  Tipo::Texto, Tipo::Moeda};
const QString kColunasSelect = QStringLiteral(
    "Duplicata_Receber.[Numero do Documento], Duplicata_Receber.[Codigo do Cliente], Cliente.[Razao Social],"
    " Duplicata_Receber.[Data de Emissao], Duplicata_Receber.[Data do Vencimento], Duplicata_Receber.[Valor do Vencimento],"
    " Duplicata_Receber.[Data do Periodo Inicial], Duplicata_Receber.[Data do Periodo Final],"
    " Duplicata_Receber.[Numero da Duplicata], Duplicata_Receber.[Valor do Custo Bancario]");

DefinicaoDuplicata definicaoDuplicata(consulta_duplicatas::Tipo t)
{
    switch (t) {
    case consulta_duplicatas::Tipo::Abertas:
        return {"consulta_duplicata_receber", "Consulta de Duplicatas à Receber", &cDuplicataReceber::declaracao(),
                QStringLiteral("SELECT ") + kColunasSelect + kAbertas,
                QStringLiteral(" ORDER BY Cliente.[Razao Social], Duplicata_Receber.[Data do Vencimento]"), kColunasAbertas,
                kTiposAbertas, {0}, "Data do Vencimento"};
    case consulta_duplicatas::Tipo::Baixadas:
        return {"consulta_baixa_duplicata_receber",
                "Consulta Baixa de Duplicata à Receber",
                &cBaixaDuplicataReceber::declaracao(),
                QStringLiteral(R"(SELECT Baixa_Duplicata_Receber.[Numero do Documento], Baixa_Duplicata_Receber.[Codigo do Cliente],
       Cliente.[Razao Social], Baixa_Duplicata_Receber.[Data de Emissao], Baixa_Duplicata_Receber.[Data do Vencimento],
       Baixa_Duplicata_Receber.[Valor do Vencimento], Baixa_Duplicata_Receber.[Data do Pagamento],
       Baixa_Duplicata_Receber.[Valor Pago], Baixa_Duplicata_Receber.[Valor do Juros],
       Baixa_Duplicata_Receber.[Data do Periodo Inicial], Baixa_Duplicata_Receber.[Data do Periodo Final],
       Baixa_Duplicata_Receber.[Numero da Duplicata], Baixa_Duplicata_Receber.[Valor do Custo Bancario]
  FROM Baixa_Duplicata_Receber, Cliente WHERE Baixa_Duplicata_Receber.Empresa = ?
   AND Cliente.Codigo = Baixa_Duplicata_Receber.[Codigo do Cliente] AND )"),
                QStringLiteral(" ORDER BY Cliente.[Razao Social], Baixa_Duplicata_Receber.[Data do Pagamento]"),
                {{"Número do Documento", 900, Qt::AlignLeft},
                 {"Código do Cliente", 800, Qt::AlignRight},
                 {"Razão Social", 3000, Qt::AlignLeft},
                 {"Data de Emissão", 1000, Qt::AlignCenter},
                 {"Data de Vencimento", 1000, Qt::AlignCenter},
                 {"Valor", 1000, Qt::AlignRight},
                 {"Data do Pagamento", 1000, Qt::AlignCenter},
                 {"Valor Pago", 1000, Qt::AlignRight},
                 {"Valor do Juros", 1000, Qt::AlignRight},
                 {"Data Per.Inicial", 1000, Qt::AlignCenter},
                 {"Data Per.Final", 1000, Qt::AlignCenter},
                 {"Número da Duplicata", 1100, Qt::AlignLeft},
                 {"Valor Custo Bancário", 1000, Qt::AlignRight}},
                {Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Data, Tipo::Data, Tipo::Moeda, Tipo::Data, Tipo::Moeda,
                 Tipo::Moeda, Tipo::Data, Tipo::Data, Tipo::Texto, Tipo::Moeda},
                {0},
                "Data do Pagamento"};
    case consulta_duplicatas::Tipo::PorValor: {
        std::vector<ColunaDup> colunas = {{"Empresa", 700, Qt::AlignRight}};
        colunas.insert(colunas.end(), kColunasAbertas.begin(), kColunasAbertas.end());
        std::vector<Tipo> tipos = {Tipo::Texto};
        tipos.insert(tipos.end(), kTiposAbertas.begin(), kTiposAbertas.end());
        return {"consulta_duplicata_receber_valor", "Consulta de Duplicatas a Receber por Valor",
                &cDuplicataReceber::declaracao(), QStringLiteral("SELECT Duplicata_Receber.Empresa, ") + kColunasSelect + kAbertas,
                QStringLiteral(" ORDER BY Duplicata_Receber.[Valor do Vencimento], Duplicata_Receber.[Data do Vencimento]"),
                colunas, tipos, {0, 1, 2}, "Valor do Vencimento"};
    }
    }
    return {};
}

}  // namespace

consulta_duplicatas::consulta_duplicatas(Tipo tipo, QWidget* parent) : QDialog(parent), tipo_(tipo)
{
    const DefinicaoDuplicata d = definicaoDuplicata(tipo);
    setObjectName(QString::fromLatin1(d.nome));
    setWindowTitle(QString::fromUtf8(d.titulo));
    kvt::shell::MontaTelaPesquisa(this, MSFlexGrid1, QStringLiteral("MSFlexGrid1"), 1000, 500);
    // The value lookup searches the amount due only.
    if (tipo == Tipo::PorValor) cbo_campo->hide();

    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(MSFlexGrid1, [this] { MSFlexGrid1_DblClick(); })
        .keyPress(MSFlexGrid1, [this](int& k) { MSFlexGrid1_KeyPress(k); });
}

void consulta_duplicatas::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    const DefinicaoDuplicata d = definicaoDuplicata(tipo_);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : d.tabela->colunas) cbo_campo->addItem(c.nome);
    if (tipo_ == Tipo::Abertas) cbo_campo->addItem(QStringLiteral("Razao Social"));
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_duplicatas::Form_Deactivate() {}

void consulta_duplicatas::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    const DefinicaoDuplicata d = definicaoDuplicata(tipo_);
    kvt::shell::MontaGradePesquisa(MSFlexGrid1, d.colunas, true);
    const bool valor = tipo_ == Tipo::PorValor;
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QString::fromLatin1(d.campoPadrao),
                                      QStringLiteral("Maior Igual"),
                                      valor ? QStringLiteral("0") : Format(gDataDef, QStringLiteral("dd/mm/yyyy")),
                                      kvt::shell::ItemAusente::Nenhum);
    if (valor) cbo_campo->setCurrentIndex(cbo_campo->findText(QString::fromLatin1(d.campoPadrao)));
    ExecutaPesquisa();
    txt_condicao->setFocus();
    if (valor) txt_condicao->selectAll();
}

bool consulta_duplicatas::ExecutaPesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return false;
    const DefinicaoDuplicata d = definicaoDuplicata(tipo_);
    const QString erro = QStringLiteral("Erro de Consulta");
    // The typed value is read for the column's type and bound; the customer's name is a column of
    // its register.
    const bool nome = cbo_campo->currentText() == QLatin1String("Razao Social");
    const CondicaoPesquisa c = MontaCondicaoPesquisa(nome ? cCliente::declaracao() : *d.tabela, cbo_campo->currentText(),
                                                     cbo_operador->currentText(), txt_condicao->text(), true);
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erro);
        return true;
    }
    kvt::db::Params p{gEmpresa};
    p.insert(p.end(), c.parametros.begin(), c.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(d.select + c.sql + d.ordem, p);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erro);
        return true;
    }
    kvt::shell::MontaGradePesquisa(MSFlexGrid1, d.colunas, true);
    kvt::shell::PreencheGradePesquisa(MSFlexGrid1, rs, d.tipos, d.colunas);
    return true;
}

void consulta_duplicatas::cmd_ok_Click()
{
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    if (ExecutaPesquisa() && tipo_ != Tipo::Baixadas) MSFlexGrid1->setFocus();
}

void consulta_duplicatas::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_duplicatas::RetornaSelecao()
{
    gString.clear();
    const int r = MSFlexGrid1->currentRow();
    const QTableWidgetItem* it = r >= 0 ? MSFlexGrid1->item(r, 0) : nullptr;
    if (it && !it->text().isEmpty())
        for (int c : definicaoDuplicata(tipo_).escolha) {
            const QTableWidgetItem* celula = MSFlexGrid1->item(r, c);
            gString += (celula ? celula->text() : QString()) + QStringLiteral("|@|");
        }
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_duplicatas::MSFlexGrid1_DblClick() { RetornaSelecao(); }

void consulta_duplicatas::MSFlexGrid1_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    RetornaSelecao();
}

void consulta_duplicatas::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

void consulta_duplicatas::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_duplicatas::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_duplicatas::txt_condicao_GotFocus()
{
    if (tipo_ == Tipo::PorValor) txt_condicao->selectAll();
    else txt_condicao->setSelection(0, 5);
}

void consulta_duplicatas::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok_Click();
}

}  // namespace kvt::receivables
