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
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::convenience {

using kvt::shell::EventWiring;

namespace {

// The first item whose text is the wanted one; none: the last item stays chosen.
void escolheItem(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    lista->setCurrentIndex(i >= 0 ? i : lista->count() - 1);
}

}  // namespace

consulta_produto::consulta_produto(QWidget* parent)
    : QDialog(parent),
      fra_selecao(new QGroupBox(QStringLiteral("S&elecionar por..."), this)),
      cbo_campo(new QComboBox(fra_selecao)),
      cbo_operador(new QComboBox(fra_selecao)),
      txt_condicao(new QLineEdit(fra_selecao)),
      cmd_ok(new QPushButton(QStringLiteral("&Ok"), this)),
      cmd_sair(new QPushButton(QStringLiteral("&Sair"), this)),
      MSFlexGrid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("consulta_produto"));
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    fra_selecao->setObjectName(QStringLiteral("fra_selecao"));
    cbo_campo->setObjectName(QStringLiteral("cbo_campo"));
    cbo_operador->setObjectName(QStringLiteral("cbo_operador"));
    txt_condicao->setObjectName(QStringLiteral("txt_condicao"));
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    MSFlexGrid->setObjectName(QStringLiteral("MSFlexGrid"));
    for (QPushButton* b : {cmd_ok, cmd_sair}) b->setAutoDefault(false);
    MSFlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid->verticalHeader()->hide();
    MSFlexGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    kvt::shell::PreparaGrade(MSFlexGrid);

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
    raiz->addWidget(MSFlexGrid, 1);
    resize(1000, 480);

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
    QString campo = QStringLiteral("Nome"), operador = QStringLiteral("Semelhante"), condicao = QStringLiteral("A");
    if (BuscaConfiguracaoPesquisa(objectName())) {
        campo = RetiraGString(1);
        operador = RetiraGString(2);
        condicao = RetiraGString(3);
        gString.clear();
    }
    escolheItem(cbo_campo, campo);
    escolheItem(cbo_operador, operador);
    txt_condicao->setText(condicao);
    Pesquisa();
    txt_condicao->setFocus();
}

void consulta_produto::Form_KeyDown(int& k, int)
{
    if (k == kvt::shell::vbKeyF11) {
        k = 0;
        cmd_ok_Click();
    } else if (k == kvt::shell::vbKeyF6) {
        k = 0;
        cmd_sair_Click();
    }
}

bool consulta_produto::ValidaCampos()
{
    auto falta = [](const QString& texto, QWidget* foco) {
        kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
        return false;
    };
    if (cbo_campo->currentIndex() < 0) return falta(QStringLiteral("Informe o campo a ser testado."), cbo_campo);
    if (cbo_operador->currentIndex() < 0) return falta(QStringLiteral("Informe o operando a ser testado."), cbo_operador);
    if (txt_condicao->text().isEmpty()) return falta(QStringLiteral("Informe a condição testada."), txt_condicao);
    return true;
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
