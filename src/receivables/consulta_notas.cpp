#include "receivables/consulta_notas.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cMovimentoNotaAbastecimento.h"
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

using Coluna = kvt::shell::ColunaGrade;
using kvt::records::Tipo;

struct Definicao {
    const char* nome;
    const char* titulo;
    const char* nomeGrade;
    const kvt::records::Tabela* tabela;
    QString select;
    QString ordem;
    std::vector<Coluna> colunas;
    std::vector<Tipo> tipos;
    std::vector<int> escolha;      // the columns handed back, in order
    bool guardaCondicao;
};

Definicao definicao(consulta_notas::Tipo t)
{
    if (t == consulta_notas::Tipo::Baixadas)
        return {"consulta_baixa_nota",
                "Consulta Baixas de Notas de Abastecimento",
                "MSFlexGrid1",
                &cBaixaNotaAbastecimento::declaracao(),
                QStringLiteral(R"(SELECT Baixa_Nota_Abastecimento.[Data do Abastecimento], Baixa_Nota_Abastecimento.Periodo,
       Baixa_Nota_Abastecimento.[Tipo do Movimento], Baixa_Nota_Abastecimento.[Numero da Nota],
       Baixa_Nota_Abastecimento.Ordem, Baixa_Nota_Abastecimento.[Codigo do Cliente], Cliente.[Razao Social],
       Produto.Nome, Baixa_Nota_Abastecimento.[Valor Pago], Baixa_Nota_Abastecimento.[Codigo do Produto2],
       Baixa_Nota_Abastecimento.[Data do Pagamento], Baixa_Nota_Abastecimento.Empresa
  FROM Baixa_Nota_Abastecimento, Cliente, Produto
 WHERE Baixa_Nota_Abastecimento.Empresa = ?
   AND Cliente.Codigo = Baixa_Nota_Abastecimento.[Codigo do Cliente]
   AND Produto.Codigo = Baixa_Nota_Abastecimento.[Codigo do Produto2]
   AND )"),
                QStringLiteral(" ORDER BY Baixa_Nota_Abastecimento.[Data do Pagamento], Baixa_Nota_Abastecimento.Periodo,"
                               " Baixa_Nota_Abastecimento.[Numero da Nota], Baixa_Nota_Abastecimento.Ordem,"
                               " Baixa_Nota_Abastecimento.[Codigo do Produto2]"),
                {{"Data Abast.", 1000, Qt::AlignCenter},
                 {"Per.", 400, Qt::AlignCenter},
                 {"Tipo", 400, Qt::AlignCenter},
                 {"Número do Documento", 900, Qt::AlignLeft},
                 {"Ordem", 450, Qt::AlignLeft},
                 {"Cli.", 600, Qt::AlignRight},
                 {"Razão Social", 2000, Qt::AlignLeft},
                 {"Nome do Produto", 2000, Qt::AlignLeft},
                 {"Valor Pago", 900, Qt::AlignRight},
                 {"Prod.", 600, Qt::AlignRight},
                 {"Dt.Pgto", 1000, Qt::AlignCenter},
                 {"Emp.", 600, Qt::AlignRight}},
                {Tipo::Data, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto,
                 Tipo::Moeda, Tipo::Texto, Tipo::Data, Tipo::Texto},
                {5, 10, 9, 3, 4, 0, 11, 1},
                true};
    return {"consulta_movimento_nota",
            "Consulta Movimento de Notas de Abastecimento",
            "TDBGrid1",
            &cMovimentoNotaAbastecimento::declaracao(),
            QStringLiteral(R"(SELECT Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.Periodo,
       Movimento_Nota_Abastecimento.[Tipo do Movimento], Movimento_Nota_Abastecimento.[Codigo do Cliente],
       Cliente.[Razao Social], Produto.Nome, Movimento_Nota_Abastecimento.[Valor Total],
       Movimento_Nota_Abastecimento.[Numero da Nota], Movimento_Nota_Abastecimento.[Codigo do Produto2]
  FROM Movimento_Nota_Abastecimento, Cliente, Produto
 WHERE Movimento_Nota_Abastecimento.Empresa = ?
   AND Cliente.Codigo = Movimento_Nota_Abastecimento.[Codigo do Cliente]
   AND Produto.Codigo = Movimento_Nota_Abastecimento.[Codigo do Produto2]
   AND )"),
            QStringLiteral(" ORDER BY Movimento_Nota_Abastecimento.[Data do Abastecimento], Movimento_Nota_Abastecimento.Periodo,"
                           " Movimento_Nota_Abastecimento.[Numero da Nota], Movimento_Nota_Abastecimento.[Codigo do Produto2]"),
            {{"Data abast.", 1000, Qt::AlignCenter},
             {"Per.", 400, Qt::AlignCenter},
             {"Tipo mov.", 400, Qt::AlignCenter},
             {"Cliente", 600, Qt::AlignCenter},
             {"Razão social", 2000, Qt::AlignLeft},
             {"Produto", 2000, Qt::AlignLeft},
             {"Valor Total", 700, Qt::AlignRight},
             {"Numero da Nota", 700, Qt::AlignRight},
             {"Produto", 650, Qt::AlignRight}},
            {Tipo::Data, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Texto, Tipo::Moeda, Tipo::Texto,
             Tipo::Texto},
            {0, 1, 7, 3, 8},
            false};
}

}  // namespace

consulta_notas::consulta_notas(Tipo tipo, QWidget* parent) : QDialog(parent), tipo_(tipo)
{
    const Definicao d = definicao(tipo);
    setObjectName(QString::fromLatin1(d.nome));
    setWindowTitle(QString::fromUtf8(d.titulo));
    kvt::shell::MontaTelaPesquisa(this, grade, QString::fromLatin1(d.nomeGrade), 1000, 500);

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
        .dblClick(grade, [this] { grade_DblClick(); }, QStringLiteral("grade_DblClick"))
        .keyPress(grade, [this](int& k) { grade_KeyPress(k); }, QStringLiteral("grade_KeyPress"));
}

void consulta_notas::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    const Definicao d = definicao(tipo_);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : d.tabela->colunas)
        cbo_campo->addItem(d.guardaCondicao || !c.nome.contains(u' ') ? c.nome : u'[' + c.nome + u']');
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_notas::Form_Deactivate() { desativada_ = true; }

void consulta_notas::Form_Activate()
{
    // The settled-notes lookup starts once; the open-notes one on every activation.
    const bool guarda = definicao(tipo_).guardaCondicao;
    if ((guarda && ativada_) || (!guarda && desativada_)) {
        desativada_ = false;
        return;
    }
    ativada_ = true;
    MontaGrid();
    const QString hoje = Format(gDataDef, QStringLiteral("dd/mm/yyyy"));
    if (guarda)
        kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao,
                                          QStringLiteral("Data do Abastecimento"), QStringLiteral("Maior Igual"), hoje,
                                          kvt::shell::ItemAusente::Nenhum);
    else {
        cbo_campo->setCurrentIndex(cbo_campo->findText(QStringLiteral("[Data do Abastecimento]")));
        cbo_operador->setCurrentIndex(cbo_operador->findText(QStringLiteral("Maior Igual")));
        txt_condicao->setText(hoje);
    }
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_notas::MontaGrid() { kvt::shell::MontaGradePesquisa(grade, definicao(tipo_).colunas, true); }

bool consulta_notas::ExecutaPesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return false;
    const Definicao d = definicao(tipo_);
    const QString erro = QStringLiteral("Erro de Consulta");
    // The typed value is read for the column's type and bound, never pasted into the statement.
    const CondicaoPesquisa c = MontaCondicaoPesquisa(*d.tabela, cbo_campo->currentText(), cbo_operador->currentText(),
                                                     txt_condicao->text(), true);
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
    MontaGrid();
    kvt::shell::PreencheGradePesquisa(grade, rs, d.tipos, d.colunas);
    return true;
}

void consulta_notas::cmd_ok_Click()
{
    // The condition is kept before it is checked, as typed.
    if (definicao(tipo_).guardaCondicao)
        GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    if (ExecutaPesquisa()) grade->setFocus();
}

void consulta_notas::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_notas::RetornaSelecao()
{
    gString.clear();
    const Definicao d = definicao(tipo_);
    const int r = grade->currentRow();
    const int marca = tipo_ == Tipo::Baixadas ? 3 : 0;
    const QTableWidgetItem* it = r >= 0 ? grade->item(r, marca) : nullptr;
    if (it && !it->text().isEmpty())
        for (int c : d.escolha) {
            const QTableWidgetItem* celula = grade->item(r, c);
            gString += (celula ? celula->text() : QString()) + QStringLiteral("|@|");
        }
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_notas::grade_DblClick() { RetornaSelecao(); }

void consulta_notas::grade_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    RetornaSelecao();
}

void consulta_notas::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

void consulta_notas::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_notas::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_notas::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void consulta_notas::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok_Click();
}

}  // namespace kvt::receivables
