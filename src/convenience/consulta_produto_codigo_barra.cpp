/*
 * Finds counter-view products by exact barcode and hands the chosen one's code back through the
 * global gString. Enter in the barcode box only moves the focus; the loss of focus starts the
 * search, which fills the grid and passes the focus to Ok when something was found. Ok, a double
 * click, or Enter or Space on the grid then write the answer and close the dialog. An empty
 * gString means that nothing was chosen.
 */
#include "convenience/consulta_produto_codigo_barra.h"

#include "convenience/grade_produtos.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::convenience {

using kvt::shell::EventWiring;
using kvt::ui::MsgBox;

ConsultaProdutoCodigoBarra::ConsultaProdutoCodigoBarra(QWidget* parent)
    : QDialog(parent),
      txt_condicao(new QLineEdit(this)),
      cmd_ok(new QPushButton(QStringLiteral("&Ok"), this)),
      cmd_sair(new QPushButton(QStringLiteral("&Sair"), this)),
      MSFlexGrid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("ConsultaProdutoCodigoBarra"));
    setWindowTitle(QStringLiteral("Consulta de Produtos por Código de Barra"));
    txt_condicao->setObjectName(QStringLiteral("txt_condicao"));
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    MSFlexGrid->setObjectName(QStringLiteral("MSFlexGrid"));
    // In a QDialog an auto-default button would take the Enter typed in the barcode box, where
    // that key has its own handler.
    cmd_ok->setAutoDefault(false);
    cmd_sair->setAutoDefault(false);
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid->verticalHeader()->hide();
    MSFlexGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MSFlexGrid->setWordWrap(true);
    kvt::shell::PreparaGrade(MSFlexGrid);

    auto* topo = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Código de &Barra"), this);
    rotulo->setBuddy(txt_condicao);
    topo->addWidget(rotulo);
    topo->addWidget(txt_condicao, 1);
    topo->addWidget(cmd_ok);
    topo->addWidget(cmd_sair);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(MSFlexGrid, 1);
    resize(860, 420);

    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .lostFocus(txt_condicao, [this] { txt_condicao_LostFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(MSFlexGrid, [this] { MSFlexGrid_DblClick(); })
        .keyPress(MSFlexGrid, [this](int& k) { MSFlexGrid_KeyPress(k); })
        .keyDown(MSFlexGrid, [this](int& k, int s) { MSFlexGrid_KeyDown(k, s); });
}

void ConsultaProdutoCodigoBarra::Form_Load()
{
    // Drops whatever the caller left in gString, so the dialog starts out with an empty answer.
    gString.clear();
    CentralizaForm(this);
}

void ConsultaProdutoCodigoBarra::Form_Activate()
{
    // A window is activated again whenever it regains the focus, for example after a message box
    // closes. Without this guard the grid would be set up anew and the typed barcode wiped.
    if (ativada_) return;
    ativada_ = true;
    MontaGradeProdutos(MSFlexGrid, true);
    txt_condicao->clear();
    txt_condicao->setFocus();
}

// Setting k to 0 consumes the key, so the focused control does not handle it as well.
void ConsultaProdutoCodigoBarra::Form_KeyDown(int& k, int)
{
    if (k == kvt::shell::vbKeyF6) {
        k = 0;
        kvt::shell::clickByKey(cmd_sair);
    } else if (k == kvt::shell::vbKeyF11) {
        k = 0;
        kvt::shell::clickByKey(cmd_ok);
    }
}

void ConsultaProdutoCodigoBarra::txt_condicao_GotFocus() { txt_condicao->selectAll(); }

void ConsultaProdutoCodigoBarra::txt_condicao_KeyPress(int& k)
{
    // Enter does not call the search itself: moving the focus to the grid fires the LostFocus
    // handler, which does. A direct call here would search twice.
    if (k != 13) return;
    k = 0;
    MSFlexGrid->setFocus();
}

void ConsultaProdutoCodigoBarra::txt_condicao_LostFocus() { BuscaProduto(); }

// Every path but the database error settles the focus itself, which overrides the move to the grid
// made by Enter.
void ConsultaProdutoCodigoBarra::BuscaProduto()
{
    if (txt_condicao->text().isEmpty()) {
        MsgBox(QStringLiteral("Informe a condição testada."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_condicao->setFocus();
        return;
    }
    // The barcode travels as a parameter, apart from the condition's text, so quotes in it cannot
    // break the query. The last argument matches the one given to MontaGradeProdutos, keeping rows
    // and columns in the same view.
    const auto rs = BuscaProdutos(QStringLiteral("[Codigo de Barra] = ?"), {txt_condicao->text()}, true);
    if (rs.failed()) {
        // Only error 3075 gets a fixed text; others show the connection's own message. Returning
        // here leaves the grid's rows untouched.
        MsgBox(gConexao->lastErrorNumber() == 3075 ? QStringLiteral("Condição inválida.") : gConexao->lastError(),
               kvt::ui::vbInformation, QStringLiteral("Erro de Consulta"));
        return;
    }
    PreencheGradeProdutos(MSFlexGrid, rs);
    // With no match the box takes the focus back and its GotFocus handler selects the old text, so
    // the next barcode replaces it.
    if (rs.count() > 0) {
        cmd_ok->setFocus();
    } else {
        txt_condicao->setFocus();
    }
}

void ConsultaProdutoCodigoBarra::RetornaProduto()
{
    // Clearing first makes a code of 0 answer nothing, while 152 answers "152|@|". The dialog
    // closes in both cases.
    gString.clear();
    if (const int codigo = ProdutoDaGrade(MSFlexGrid)) gString = QString::number(codigo) + QStringLiteral("|@|");
    EventWiring::of(this)->unloadMe();
}

void ConsultaProdutoCodigoBarra::cmd_ok_Click() { RetornaProduto(); }

void ConsultaProdutoCodigoBarra::cmd_sair_Click()
{
    gString.clear();
    EventWiring::of(this)->unloadMe();
}

void ConsultaProdutoCodigoBarra::MSFlexGrid_DblClick() { RetornaProduto(); }

void ConsultaProdutoCodigoBarra::MSFlexGrid_KeyPress(int& k)
{
    if (k == 13 || k == 32) {
        k = 0;
        RetornaProduto();
    } else if (k >= '0' && k <= '9') {
        k = 0;   // the keypad's digits move the grid (KeyDown); no search by typing
    }
}

void ConsultaProdutoCodigoBarra::MSFlexGrid_KeyDown(int& k, int) { kvt::shell::AndaGradePeloTeclado(MSFlexGrid, k); }

}  // namespace kvt::convenience
