#include "cash/consulta_caixa.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoValeCaixa.h"
#include "records/cMovimentoFinanceiro.h"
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

namespace kvt::cash {

namespace {

using Coluna = kvt::shell::ColunaGrade;
using kvt::records::Tipo;

struct DefinicaoConsulta {
    const char* nome;
    const char* titulo;
    const kvt::records::Tabela* tabela;
    QString select;
    QString ordem;
    std::vector<Coluna> colunas;
    std::vector<Tipo> tipos;
    std::vector<int> escolha;   // the grid columns handed back, each followed by "|@|"
    bool guardaCondicao;        // the last condition is saved and offered at the next opening
    const char* campoPadrao = "Data";
    bool leCondicao = true;     // the saved condition is offered at the opening
    bool escolhe = true;        // a row may be chosen (else the grid only shows)
};

DefinicaoConsulta definicao(consulta_caixa::Tipo t)
{
    if (t == consulta_caixa::Tipo::Composicao)
        // A line whose kind or employee is no longer registered still shows, those names blank.
        return {"consulta_movimento_composicao_caixa", "Consulta Movimento de Composição de Caixa",
                &cMovimentoComposicaoCaixa::declaracao(),
                QStringLiteral(R"(SELECT Movimento_Composicao_Caixa.Data, Movimento_Composicao_Caixa.Periodo,
       Movimento_Composicao_Caixa.[Numero da Ilha], Movimento_Composicao_Caixa.[Tipo do Movimento],
       Movimento_Composicao_Caixa.[Codigo da Composicao], Composicao_Caixa.Nome AS NomeComposicao,
       Movimento_Composicao_Caixa.Valor, Movimento_Composicao_Caixa.[Codigo do Funcionario], Funcionario.Nome
  FROM Movimento_Composicao_Caixa
  LEFT JOIN Composicao_Caixa ON Composicao_Caixa.Codigo = Movimento_Composicao_Caixa.[Codigo da Composicao]
  LEFT JOIN Funcionario ON Funcionario.Empresa = Movimento_Composicao_Caixa.Empresa
                       AND Funcionario.Codigo = Movimento_Composicao_Caixa.[Codigo do Funcionario]
 WHERE Movimento_Composicao_Caixa.Empresa = ?
   AND )"),
                QStringLiteral(" ORDER BY Movimento_Composicao_Caixa.Data, Movimento_Composicao_Caixa.Periodo,"
                               " Movimento_Composicao_Caixa.[Numero da Ilha], Movimento_Composicao_Caixa.[Tipo do Movimento]"),
                {{"Data", 1000, Qt::AlignCenter}, {"Período", 700, Qt::AlignCenter},
                 {"Número da Ilha", 800, Qt::AlignCenter}, {"Tipo do Movimento", 900, Qt::AlignCenter},
                 {"Código da Composição", 1000, Qt::AlignCenter}, {"Nome da Composição", 2500, Qt::AlignLeft},
                 {"Valor", 1100, Qt::AlignRight}, {"Cod.", 600, Qt::AlignRight}, {"Nome", 2500, Qt::AlignLeft}},
                {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto, Tipo::Moeda,
                 Tipo::Inteiro, Tipo::Texto},
                {0, 1, 2, 3, 4}, false};
    if (t == consulta_caixa::Tipo::FaltaCaixa)
        // An entry whose employee is gone still shows, the name blank; the answer is the key the
        // shortage screen finds it by (date, shift, employee, type letter).
        return {"consulta_movimento_falta_caixa", "Consulta Movimento de Falta de Caixa",
                &cMovimentoFaltaCaixa::declaracao(),
                QStringLiteral(R"(SELECT Movimento_Falta_Caixa.Data, Movimento_Falta_Caixa.Periodo,
       Movimento_Falta_Caixa.[Codigo do Funcionario], Funcionario.Nome, Movimento_Falta_Caixa.Valor,
       Movimento_Falta_Caixa.Observacao, Movimento_Falta_Caixa.[Tipo de Movimento]
  FROM Movimento_Falta_Caixa
  LEFT JOIN Funcionario ON Funcionario.Empresa = Movimento_Falta_Caixa.Empresa
                       AND Funcionario.Codigo = Movimento_Falta_Caixa.[Codigo do Funcionario]
 WHERE Movimento_Falta_Caixa.Empresa = ?
   AND )"),
                QStringLiteral(" ORDER BY Movimento_Falta_Caixa.Data, Movimento_Falta_Caixa.Periodo, Funcionario.Nome"),
                {{"Data", 1000, Qt::AlignCenter}, {"Per.", 400, Qt::AlignCenter}, {"Func.", 600, Qt::AlignCenter},
                 {"Nome do Funcionario", 2500, Qt::AlignLeft}, {"Valor", 700, Qt::AlignRight},
                 {"Observação", 2300, Qt::AlignLeft}, {"Topo Mov.", 850, Qt::AlignCenter}},
                {Tipo::Data, Tipo::Texto, Tipo::Inteiro, Tipo::Texto, Tipo::Moeda, Tipo::Texto, Tipo::Texto},
                {0, 1, 2, 6}, true};
    if (t == consulta_caixa::Tipo::DespesaCaixa)
        return {"consulta_movimento_despesa_caixa", "Consulta Movimento de Despesa de Caixa",
                &cMovimentoDespesaCaixa::declaracao(),
                QStringLiteral(R"(SELECT Movimento_Despesa_Caixa.Registro, Movimento_Despesa_Caixa.[Codigo do Fornecedor],
       Fornecedor.Nome, Movimento_Despesa_Caixa.[Data do Movimento], Movimento_Despesa_Caixa.Valor,
       Movimento_Despesa_Caixa.[Numero do Documento], Movimento_Despesa_Caixa.[Codigo da Conta],
       Movimento_Despesa_Caixa.Complemento, Movimento_Despesa_Caixa.[Data da Digitacao]
  FROM Movimento_Despesa_Caixa
  LEFT JOIN Fornecedor ON Fornecedor.Empresa = Movimento_Despesa_Caixa.Empresa
                      AND Fornecedor.Codigo = Movimento_Despesa_Caixa.[Codigo do Fornecedor]
 WHERE Movimento_Despesa_Caixa.Empresa = ?
   AND )"),
                QStringLiteral(" ORDER BY Movimento_Despesa_Caixa.[Data do Movimento], Fornecedor.Nome"),
                {{"Número do Registro", 800, Qt::AlignCenter}, {"Código do Fornecedor", 800, Qt::AlignCenter},
                 {"Fornecedor", 3000, Qt::AlignLeft}, {"Data", 1000, Qt::AlignCenter}, {"Valor", 1000, Qt::AlignRight},
                 {"N.Doc.", 1000, Qt::AlignLeft}, {"Conta", 700, Qt::AlignRight}, {"Complemento", 2000, Qt::AlignLeft},
                 {"Digitação", 1000, Qt::AlignCenter}},
                {Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto, Tipo::Data, Tipo::Moeda, Tipo::Texto, Tipo::Inteiro,
                 Tipo::Texto, Tipo::Data},
                {0}, true, "[Data do Movimento]"};
    if (t == consulta_caixa::Tipo::Historico)
        // A row whose employee is not registered is not listed.
        return {"consulta_historico", "Consulta de Histórico", &cMovimentoHistorico::declaracao(),
                QStringLiteral(R"(SELECT Movimento_Historico.Data, Movimento_Historico.Periodo, Movimento_Historico.[Numero da Ilha],
       Movimento_Historico.[Tipo do Movimento], Movimento_Historico.[Cheque Pre-Datado], Movimento_Historico.[Cheque A Vista],
       Movimento_Historico.Dinheiro, Movimento_Historico.Nota, Movimento_Historico.Amex, Movimento_Historico.Visa,
       Movimento_Historico.Dinners, Movimento_Historico.Hipercheque, Movimento_Historico.Assalto,
       Movimento_Historico.Afericao, Movimento_Historico.Transferencia, Movimento_Historico.Total,
       Movimento_Historico.[Codigo do Funcionario], Funcionario.Nome
  FROM Movimento_Historico
  JOIN Funcionario ON Funcionario.Empresa = Movimento_Historico.Empresa
                  AND Funcionario.Codigo = Movimento_Historico.[Codigo do Funcionario]
 WHERE Movimento_Historico.Empresa = ?
   AND )"),
                QStringLiteral(" ORDER BY Movimento_Historico.Data, Movimento_Historico.Periodo, Movimento_Historico.[Numero da Ilha],"
                               " Movimento_Historico.[Tipo do Movimento]"),
                {{"Data", 1000, Qt::AlignCenter}, {"Período", 800, Qt::AlignCenter}, {"Número da Ilha", 800, Qt::AlignCenter},
                 {"Tipo do Movimento", 950, Qt::AlignCenter}, {"Cheque Pré-Datado", 1000, Qt::AlignRight},
                 {"Cheque à Vista", 1000, Qt::AlignRight}, {"Valor em Dinheiro", 1000, Qt::AlignRight},
                 {"Valor em Nota", 1000, Qt::AlignRight}, {"Valor em Amex/Sollo", 1000, Qt::AlignRight},
                 {"Valor em Visa", 1000, Qt::AlignRight}, {"Vlr.CredCard /Dinners", 1000, Qt::AlignRight},
                 {"Valor em Hipercheque", 1000, Qt::AlignRight}, {"Valor em Assalto", 1000, Qt::AlignRight},
                 {"Valor em Aferição", 1000, Qt::AlignRight}, {"Valor em Transferência", 1100, Qt::AlignRight},
                 {"Total", 1000, Qt::AlignRight}, {"Cod.", 800, Qt::AlignRight}, {"Nome", 3000, Qt::AlignLeft}},
                {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda,
                 Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda, Tipo::Moeda,
                 Tipo::Inteiro, Tipo::Texto},
                {0, 1, 2, 3}, false};
    if (t == consulta_caixa::Tipo::ValeCaixa)
        // For viewing: every Ok stores its condition, which the screen never offers again.
        return {"consulta_movimento_vale_caixa", "Consulta Movimento de Vales de Caixa", &cMovimentoValeCaixa::declaracao(),
                QStringLiteral(R"(SELECT Movimento_Vale_Caixa.Data, Movimento_Vale_Caixa.Periodo, Movimento_Vale_Caixa.[Numero da Ilha],
       Movimento_Vale_Caixa.[Tipo do Movimento], Movimento_Vale_Caixa.[Codigo do Funcionario], Funcionario.Nome AS NomeFuncionario
  FROM Movimento_Vale_Caixa
  JOIN Funcionario ON Funcionario.Empresa = Movimento_Vale_Caixa.Empresa
                  AND Funcionario.Codigo = Movimento_Vale_Caixa.[Codigo do Funcionario]
 WHERE Movimento_Vale_Caixa.Empresa = ?
   AND )"),
                QStringLiteral(" ORDER BY Movimento_Vale_Caixa.Data, Movimento_Vale_Caixa.Periodo, Movimento_Vale_Caixa.[Numero da Ilha],"
                               " Movimento_Vale_Caixa.[Tipo do Movimento]"),
                {{"Data", 900, Qt::AlignLeft}, {"Período", 500, Qt::AlignCenter}, {"Ilha", 500, Qt::AlignCenter},
                 {"Tipo do Movimento", 500, Qt::AlignCenter}, {"Código do Funcionário", 800, Qt::AlignRight},
                 {"Nome", 3000, Qt::AlignLeft}},
                {Tipo::Data, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Inteiro, Tipo::Texto},
                {}, true, "Data", false, false};
    // The history is the standard entry the cash book keeps; an entry without one still shows.
    return {"consulta_movimento_caixa", "Consulta Movimento de Caixa", &cMovimentoFinanceiro::declaracao(),
            QStringLiteral(R"(SELECT Movimento_Caixa.Data, Movimento_Caixa.[Numero do Movimento], Movimento_Caixa.Valor,
       Movimento_Caixa.[Numero da Conta Debito], Movimento_Caixa.[Codigo do Historico], HistoricoPadrao.Nome,
       Movimento_Caixa.[Numero do Documento], Movimento_Caixa.Complemento
  FROM Movimento_Caixa
  LEFT JOIN HistoricoPadrao ON HistoricoPadrao.Codigo = Movimento_Caixa.[Codigo do Historico]
 WHERE Movimento_Caixa.Empresa = ?
   AND )"),
            QStringLiteral(" ORDER BY Movimento_Caixa.Data, Movimento_Caixa.[Numero do Movimento]"),
            {{"Data", 1000, Qt::AlignCenter}, {"Número do Movimento", 1000, Qt::AlignRight},
             {"Valor", 1100, Qt::AlignRight}, {"Número da Conta Débito", 1200, Qt::AlignCenter},
             {"Código do Histórico", 900, Qt::AlignRight}, {"Histórico", 2500, Qt::AlignLeft},
             {"Número do Documento", 1200, Qt::AlignLeft}, {"Complemento", 3000, Qt::AlignLeft}},
            {Tipo::Data, Tipo::Inteiro, Tipo::Moeda, Tipo::Texto, Tipo::Inteiro, Tipo::Texto, Tipo::Texto, Tipo::Texto},
            {0, 1}, true};
}

QString nomeNaLista(const QString& coluna) { return coluna.contains(u' ') ? u'[' + coluna + u']' : coluna; }

}  // namespace

consulta_caixa::consulta_caixa(Tipo tipo, QWidget* parent) : QDialog(parent), tipo_(tipo)
{
    const DefinicaoConsulta d = definicao(tipo);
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
        .dblClick(grid_consulta, [this] { grid_consulta_DblClick(); })
        .keyPress(grid_consulta, [this](int& k) { grid_consulta_KeyPress(k); });
}

void consulta_caixa::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : definicao(tipo_).tabela->colunas) cbo_campo->addItem(nomeNaLista(c.nome));
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_caixa::Form_Deactivate() { desativada_ = true; }

void consulta_caixa::Form_Activate()
{
    // Coming back after a message box only clears the flag: the search does not run again.
    desativada_ = false;
    if (ativada_) return;
    ativada_ = true;
    const DefinicaoConsulta d = definicao(tipo_);
    kvt::shell::MontaGradePesquisa(grid_consulta, d.colunas);
    const QString hoje = Format(gDataDef, QStringLiteral("dd/mm/yyyy"));
    if (d.guardaCondicao && d.leCondicao) {
        kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QString::fromLatin1(d.campoPadrao),
                                          QStringLiteral("Maior Igual"), hoje, kvt::shell::ItemAusente::Nenhum);
    } else {
        cbo_campo->setCurrentIndex(cbo_campo->findText(QStringLiteral("Data")));
        cbo_operador->setCurrentIndex(cbo_operador->findText(QStringLiteral("Maior Igual")));
        txt_condicao->setText(hoje);
    }
    Pesquisa();
    txt_condicao->setFocus();
}

bool consulta_caixa::Pesquisa()
{
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return false;
    const DefinicaoConsulta d = definicao(tipo_);
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed value is read for the column's type and bound, never pasted into the text.
    const CondicaoPesquisa c = MontaCondicaoPesquisa(*d.tabela, cbo_campo->currentText(), cbo_operador->currentText(),
                                                     txt_condicao->text(), true);
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erroConsulta);
        return true;
    }
    kvt::db::Params p{gEmpresa};
    p.insert(p.end(), c.parametros.begin(), c.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(d.select + c.sql + d.ordem, p);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erroConsulta);
        return true;
    }
    kvt::shell::MontaGradePesquisa(grid_consulta, d.colunas);
    kvt::shell::PreencheGradePesquisa(grid_consulta, rs, d.tipos, d.colunas);
    return true;
}

void consulta_caixa::cmd_ok_Click()
{
    if (definicao(tipo_).guardaCondicao)
        GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(),
                                  txt_condicao->text());
    if (Pesquisa() && grid_consulta->isVisible()) grid_consulta->setFocus();
}

void consulta_caixa::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_caixa::Escolhe()
{
    gString.clear();
    if (!definicao(tipo_).escolhe) return;
    const int r = grid_consulta->currentRow();
    const QTableWidgetItem* primeira = r >= 0 ? grid_consulta->item(r, 0) : nullptr;
    // A row whose first column is empty answers nothing.
    if (primeira && !primeira->text().isEmpty())
        for (int c : definicao(tipo_).escolha) {
            const QTableWidgetItem* celula = grid_consulta->item(r, c);
            gString += (celula ? celula->text() : QString()) + QStringLiteral("|@|");
        }
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void consulta_caixa::grid_consulta_DblClick() { Escolhe(); }

void consulta_caixa::grid_consulta_KeyPress(int& keyAscii)
{
    if (keyAscii == 13 || keyAscii == 32) {
        keyAscii = 0;
        Escolhe();
    }
}

void consulta_caixa::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void consulta_caixa::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void consulta_caixa::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok_Click();
    }
}

void consulta_caixa::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void consulta_caixa::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, [this] { cmd_ok_Click(); }, [this] { cmd_sair_Click(); });
}

}  // namespace kvt::cash
