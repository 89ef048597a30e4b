// The product lookup of the products-and-stock subsystem, reached by program name from the sale
// screens of the forecourt and the shop.

#include "convenience/consulta_produto.h"

#include "convenience/grade_produtos.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cProduto.h"
#include "records/schema.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kvt::convenience {

using kvt::shell::EventWiring;

consulta_produto::consulta_produto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_produto"));
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    kvt::shell::MontaTelaPesquisa(this, MSFlexGrid, QStringLiteral("MSFlexGrid"), 1000, 480);
    MSFlexGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .keyDown(MSFlexGrid, [this](int& k, int s) { MSFlexGrid_KeyDown(k, s); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); });
}

void consulta_produto::Form_Load()
{
    CentralizaForm(this);
    balcao_ = RetiraCampoTexto(1, gString) == u"True";
    gString.clear();
    cbo_campo->clear();
    for (const kvt::records::Coluna& c : cProduto::declaracao().colunas)
        cbo_campo->addItem(c.nome.contains(u' ') ? u'[' + c.nome + u']' : c.nome);
    CarregaOperadores(cbo_operador);
}

void consulta_produto::Form_Activate()
{
    if (ativada_) return;
    ativada_ = true;
    MontaGradeProdutos(MSFlexGrid, balcao_);
    kvt::shell::MostraCondicaoInicial(objectName(), cbo_campo, cbo_operador, txt_condicao, QStringLiteral("Nome"),
                                      QStringLiteral("Semelhante"), QStringLiteral("A"), kvt::shell::ItemAusente::UltimoDaLista);
    Pesquisa();
    txt_condicao->setFocus();
}

void consulta_produto::Form_KeyDown(int& k, int)
{
    kvt::shell::TeclaDaPesquisa(k, cmd_ok, cmd_sair);
}

bool consulta_produto::ValidaCampos()
{
    return kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao);
}

void consulta_produto::Pesquisa()
{
    if (!ValidaCampos()) return;
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed value is read as the column's type and bound, never pasted into the SQL.
    const CondicaoPesquisa condicao = MontaCondicaoPesquisa(cProduto::declaracao(), cbo_campo->currentText(),
                                                            cbo_operador->currentText(), txt_condicao->text());
    if (!condicao.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbInformation, erroConsulta);
        return;
    }
    const kvt::db::Recordset rs = BuscaProdutos(condicao.sql, condicao.parametros, balcao_);
    if (rs.failed()) {
        kvt::ui::MsgBox(rs.error().isEmpty() ? QStringLiteral("Condição inválida.") : rs.error(), kvt::ui::vbInformation,
                        erroConsulta);
        return;
    }
    MSFlexGrid->setVisible(false);
    MontaGradeProdutos(MSFlexGrid, balcao_);
    PreencheGradeProdutos(MSFlexGrid, rs);
    MSFlexGrid->setVisible(true);
}

void consulta_produto::cbo_campo_KeyPress(int& k)
{
    if (k == 13) cbo_operador->setFocus();
}

void consulta_produto::cbo_operador_KeyPress(int& k)
{
    if (k == 13) txt_condicao->setFocus();
}

void consulta_produto::txt_condicao_GotFocus() { txt_condicao->selectAll(); }

void consulta_produto::txt_condicao_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cmd_ok_Click();
}

void consulta_produto::cmd_ok_Click()
{
    GravaConfiguracaoPesquisa(objectName(), cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text());
    Pesquisa();
    // Barcodes are read one after another.
    if (cbo_campo->currentText() == u"[Codigo de Barra]") txt_condicao->setFocus();
    else MSFlexGrid->setFocus();
}

void consulta_produto::cmd_sair_Click() { EventWiring::of(this)->unloadMe(); }

void consulta_produto::Escolhe()
{
    gString.clear();
    if (const int codigo = ProdutoDaGrade(MSFlexGrid)) gString = QString::number(codigo) + QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

void consulta_produto::MSFlexGrid_DblClick() { Escolhe(); }

void consulta_produto::MSFlexGrid_KeyDown(int& k, int)
{
    if (kvt::shell::AndaGradePeloTeclado(MSFlexGrid, k)) teclaDaGrade_ = true;
}

void consulta_produto::MSFlexGrid_KeyPress(int& k)
{
    if (teclaDaGrade_) {
        // The digit of a keypad key that walked the grid types nothing.
        teclaDaGrade_ = false;
        k = 0;
        return;
    }
    if (k == 13 || k == 32) {
        k = 0;
        Escolhe();
    }
}

}  // namespace kvt::convenience
