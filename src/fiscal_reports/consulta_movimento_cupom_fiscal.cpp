#include "fiscal_reports/consulta_movimento_cupom_fiscal.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kvt::fiscal_reports {

namespace {

using kvt::records::Tipo;

constexpr auto kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

struct ColunaCupom {
    kvt::shell::ColunaGrade grade;
    Tipo tipo;
};

const ColunaCupom kColunasCupom[] = {
    {{"Data do Cupom", 1000, kCentro}, Tipo::Data},
    {{"Número do Cupom", 700, kDireita}, Tipo::Longo},
    {{"Hora do Cupom", 700, kCentro}, Tipo::Hora},
    {{"Ordem", 550, kCentro}, Tipo::Inteiro},
    {{"Per.", 400, kCentro}, Tipo::Texto},
    {{"SubEstoq", 400, kCentro}, Tipo::Inteiro},
    {{"Cliente", 600, kDireita}, Tipo::Longo},
    {{"Razão social", 2000, kEsquerda}, Tipo::Texto},
    {{"Produto", 650, kDireita}, Tipo::Longo},
    {{"Produto", 2000, kEsquerda}, Tipo::Texto},
    {{"Valor Unitário", 700, kDireita}, Tipo::Moeda},
    {{"Quant.", 700, kDireita}, Tipo::Moeda},
    {{"Valor Total", 700, kDireita}, Tipo::Moeda},
    {{"Código do Func.", 650, kDireita}, Tipo::Inteiro},
    {{"Funcionário", 2000, kEsquerda}, Tipo::Texto},
};

// Lines whose customer or operator has no row are not listed.
const QString kSqlCupom = QStringLiteral(R"(SELECT Movimento_Cupom_Fiscal.[Data do Cupom], Movimento_Cupom_Fiscal.[Numero do Cupom],
 Movimento_Cupom_Fiscal.Hora, Movimento_Cupom_Fiscal.Ordem, Movimento_Cupom_Fiscal.Periodo,
 Movimento_Cupom_Fiscal.[Tipo do SubEstoque], Movimento_Cupom_Fiscal.[Codigo do Cliente], Cliente.[Razao Social],
 Movimento_Cupom_Fiscal.[Codigo do Produto], Produto.Nome, Movimento_Cupom_Fiscal.[Valor Unitario],
 Movimento_Cupom_Fiscal.Quantidade, Movimento_Cupom_Fiscal.[Valor Total], Movimento_Cupom_Fiscal.Operador,
 Funcionario.Nome AS NomeFuncionario
 FROM Movimento_Cupom_Fiscal JOIN Cliente ON Cliente.Codigo = Movimento_Cupom_Fiscal.[Codigo do Cliente]
 JOIN Produto ON Produto.Codigo = Movimento_Cupom_Fiscal.[Codigo do Produto]
 JOIN Funcionario ON Funcionario.Empresa = Movimento_Cupom_Fiscal.Empresa AND Funcionario.Codigo = Movimento_Cupom_Fiscal.Operador
 WHERE Movimento_Cupom_Fiscal.Empresa = ? AND )");

const kvt::records::Tabela& tabelaCupom() { return cMovimentoCupomFiscal::declaracao(); }

std::vector<kvt::shell::ColunaGrade> colunasCupom()
{
    std::vector<kvt::shell::ColunaGrade> out;
    for (const ColunaCupom& c : kColunasCupom) out.push_back(c.grade);
    return out;
}

}  // namespace

consulta_movimento_cupom_fiscal::consulta_movimento_cupom_fiscal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_movimento_cupom_fiscal"));
    setWindowTitle(QStringLiteral("Consulta Movimento de Cupom Fiscal"));
    kvt::shell::MontaTelaPesquisa(this, TDBGrid1, QStringLiteral("TDBGrid1"), 1000, 500);
    fra_selecao->setObjectName(QStringLiteral("frmSelecionar"));
    TDBGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(cbo_campo, [this] { cbo_campo_GotFocus(); })
        .lostFocus(cbo_campo, [this] { cbo_campo_LostFocus(); })
        .gotFocus(cbo_operador, [this] { cbo_operador_GotFocus(); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .keyPress(TDBGrid1, [this](int& k) { TDBGrid1_KeyPress(k); })
        .dblClick(TDBGrid1, [this] { TDBGrid1_DblClick(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

void consulta_movimento_cupom_fiscal::Form_Load()
{
    CentralizaForm(this);
    QApplication::restoreOverrideCursor();
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : tabelaCupom().colunas)
        cbo_campo->addItem(c.nome.contains(u' ') ? u'[' + c.nome + u']' : c.nome);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

void consulta_movimento_cupom_fiscal::Form_Activate()
{
    TDBGrid1->setToolTip(QStringLiteral("Movimento_Cupom_Fiscal"));
    MontaGrade();
    cbo_campo->setCurrentIndex(cbo_campo->findText(QStringLiteral("[Data do Cupom]")));
    cbo_operador->setCurrentIndex(cbo_operador->findText(QStringLiteral("Maior Igual")));
    txt_condicao->setText(gDataDef.toString(QStringLiteral("dd/MM/yyyy")));
    ExecutaPesquisa();
    txt_condicao->setFocus();
}

void consulta_movimento_cupom_fiscal::MontaGrade() { kvt::shell::MontaGradePesquisa(TDBGrid1, colunasCupom(), true); }

void consulta_movimento_cupom_fiscal::ExecutaPesquisa()
{
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return;
    // The typed value is read for the field's type and bound; it never becomes SQL text.
    const CondicaoPesquisa condicao = MontaCondicaoPesquisa(tabelaCupom(), cbo_campo->currentText(),
                                                            cbo_operador->currentText(), txt_condicao->text(), true);
    if (!condicao.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, erroConsulta);
        return;
    }
    kvt::db::Params parametros{gEmpresa};
    parametros.insert(parametros.end(), condicao.parametros.begin(), condicao.parametros.end());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        kSqlCupom + condicao.sql +
            QStringLiteral(" ORDER BY Movimento_Cupom_Fiscal.[Data do Cupom], Movimento_Cupom_Fiscal.[Numero do Cupom],"
                           " Movimento_Cupom_Fiscal.Ordem"),
        parametros);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error().isEmpty() ? QStringLiteral("Condição inválida.") : rs.error(), kvt::ui::vbExclamation,
                        erroConsulta);
        return;
    }
    MontaGrade();
    std::vector<Tipo> tipos;
    for (const ColunaCupom& c : kColunasCupom) tipos.push_back(c.tipo);
    kvt::shell::PreencheGradePesquisa(TDBGrid1, rs, tipos, colunasCupom());
}

void consulta_movimento_cupom_fiscal::cmd_ok_Click()
{
    ExecutaPesquisa();
    TDBGrid1->setFocus();
}

void consulta_movimento_cupom_fiscal::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void consulta_movimento_cupom_fiscal::Escolhe()
{
    const int r = TDBGrid1->currentRow();
    auto celula = [this, r](int c) {
        const QTableWidgetItem* it = TDBGrid1->item(r, c);
        return it ? it->text() : QString();
    };
    if (r >= 0 && !celula(0).isEmpty()) {
        gString.clear();
        for (int c : {0, 1, 7, 3, 8}) gString += celula(c) + QStringLiteral("|@|");
    }
    cmd_sair_Click();
}

void consulta_movimento_cupom_fiscal::TDBGrid1_DblClick() { Escolhe(); }

void consulta_movimento_cupom_fiscal::TDBGrid1_KeyPress(int& keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32) return;
    keyAscii = 0;
    Escolhe();
}

void consulta_movimento_cupom_fiscal::cbo_campo_GotFocus() { kvt::shell::AbreLista(cbo_campo); }
void consulta_movimento_cupom_fiscal::cbo_campo_LostFocus() { cbo_campo->hidePopup(); }
void consulta_movimento_cupom_fiscal::cbo_operador_GotFocus() { kvt::shell::AbreLista(cbo_operador); }
void consulta_movimento_cupom_fiscal::txt_condicao_GotFocus() { txt_condicao->setSelection(0, 5); }

void consulta_movimento_cupom_fiscal::cbo_campo_KeyPress(int& keyAscii)
{
    if (kvt::shell::EnterNaLista(cbo_campo, keyAscii)) cbo_operador->setFocus();
}

void consulta_movimento_cupom_fiscal::cbo_operador_KeyPress(int& keyAscii)
{
    if (kvt::shell::EnterNaLista(cbo_operador, keyAscii)) txt_condicao->setFocus();
}

void consulta_movimento_cupom_fiscal::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok_Click();
}

void consulta_movimento_cupom_fiscal::Form_KeyDown(int& keyCode, int)
{
    kvt::shell::TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::fiscal_reports
