/*
 * Runs the entry and upkeep of a station's fuel purchase orders on a grid of six fixed lines. An
 * order read from the database lands in pedido_, MostraRegistro spreads it over the boxes and
 * labels, and GravaRegistro reads them back through mostrado() into a record to store. In between,
 * the screen text is the working copy: line totals and footer are computed from what the widgets
 * show, so a line has to be written before Totaliza runs. mostrado_ keeps the date and number the
 * shown order is stored under; updates and deletes go by it, because both boxes can be edited.
 */
#include "fuel/movimento_pedido_combustivel.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/typed_amount.h"
#include "platform/ui.h"
#include "records/cBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kvt::fuel {

namespace {

// Prices carry four decimals and litres one. Callers of mostrado() and ConfereCaixaValor pass the
// same 4 or 1 as a number, so a change of format needs those arguments changed with it. Line
// totals use the litre format too.
const QString kPrecoPedido = QStringLiteral("###,##0.0000");
const QString kLitrosPedido = QStringLiteral("###,##0.0");

// An amount as shown on the screen (a label or a box); 0 for an empty or unreadable text.
kvt::Currency mostrado(const QString& texto, int casas) { return kvt::parseTypedAmount(texto, casas).value_or(kvt::Currency()); }

// The six columns of the order, line by line: A, AA, D, DA, G, GA.
struct ColunasLinha {
    kvt::Currency cPedidoCombustivel::*preco;
    kvt::Currency cPedidoCombustivel::*quantidade;
    kvt::Currency cPedidoCombustivel::*estoque;
};
// Member pointers let the loops treat six sets of separate fields as one array: with i = 2,
// p.*c.preco is p.PrecoCustoD. The index is the screen line, so the order of these rows decides
// which columns a line is stored in.
const ColunasLinha kColunasPedido[movimento_pedido_combustivel::kLinhas] = {
    {&cPedidoCombustivel::PrecoCustoA, &cPedidoCombustivel::QuantidadeA, &cPedidoCombustivel::EstoqueAnteriorA},
    {&cPedidoCombustivel::PrecoCustoAA, &cPedidoCombustivel::QuantidadeAA, &cPedidoCombustivel::EstoqueAnteriorAA},
    {&cPedidoCombustivel::PrecoCustoD, &cPedidoCombustivel::QuantidadeD, &cPedidoCombustivel::EstoqueAnteriorD},
    {&cPedidoCombustivel::PrecoCustoDA, &cPedidoCombustivel::QuantidadeDA, &cPedidoCombustivel::EstoqueAnteriorDA},
    {&cPedidoCombustivel::PrecoCustoG, &cPedidoCombustivel::QuantidadeG, &cPedidoCombustivel::EstoqueAnteriorG},
    {&cPedidoCombustivel::PrecoCustoGA, &cPedidoCombustivel::QuantidadeGA, &cPedidoCombustivel::EstoqueAnteriorGA},
};

}  // namespace

movimento_pedido_combustivel::movimento_pedido_combustivel(QWidget* parent)
    : TelaCadastro(QStringLiteral("movimento_pedido_combustivel"), parent)
{
    setWindowTitle(QStringLiteral("Pedido de Combustíveis"));
    // The screen writes no audit rows and has no search.
    setGravaAuditoria(false);
    cmd_pesquisa->setVisible(false);

    tab_dados = new QGroupBox(this);
    tab_dados->setObjectName(QStringLiteral("tab_dados"));
    msk_data = kvt::shell::CampoData(tab_dados, "msk_data");
    txt_pedido = kvt::shell::Campo(tab_dados, "txt_pedido");
    msk_data_entrega = kvt::shell::CampoData(tab_dados, "msk_data_entrega");
    auto* g = new QGridLayout(tab_dados);
    auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), tab_dados); };
    auto celula = [this](const QString& nome) {
        auto* l = new QLabel(tab_dados);
        l->setObjectName(nome);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    g->addWidget(rotulo("Data do Pedido"), 0, 0);
    g->addWidget(msk_data, 0, 1);
    g->addWidget(rotulo("Número do Pedido"), 0, 2);
    g->addWidget(txt_pedido, 0, 3);
    g->addWidget(rotulo("Data P/ Entrega"), 0, 4);
    g->addWidget(msk_data_entrega, 0, 5);
    // Grid row 0 holds the order's own fields and row 1 these titles, which start at column 1
    // because column 0 is for the fuel names. Line i therefore sits in row i + 2, and the footer
    // in row kLinhas + 2, that is 8.
    int coluna = 1;
    for (const char* titulo : {"Estoque", "Preço Unitário", "Quantidade", "Total"}) g->addWidget(rotulo(titulo), 1, coluna++);
    // These short names stand until AtualizaLinhas replaces them with the names from the
    // Combustivel table; a line for which no fuel is read keeps its short name.
    const char* nomes[kLinhas] = {"A", "AA", "D", "DA", "G", "GA"};
    for (int i = 0; i < kLinhas; ++i) {
        lbl_nome_combustivel[i] = celula(QStringLiteral("lbl_nome_combustivel_%1").arg(i));
        lbl_nome_combustivel[i]->setText(QString::fromLatin1(nomes[i]));
        lbl_nome_combustivel[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lbl_estoque_combustivel[i] = celula(QStringLiteral("lbl_estoque_combustivel_%1").arg(i));
        txt_preco_unitario[i] = kvt::shell::Campo(tab_dados, "txt_preco_unitario");
        // The boxes of a column are created with one shared name; adding the index makes them
        // distinct, txt_preco_unitario_0 to txt_preco_unitario_5.
        txt_preco_unitario[i]->setObjectName(QStringLiteral("txt_preco_unitario_%1").arg(i));
        txt_quantidade_combustivel[i] = kvt::shell::Campo(tab_dados, "txt_quantidade_combustivel");
        txt_quantidade_combustivel[i]->setObjectName(QStringLiteral("txt_quantidade_combustivel_%1").arg(i));
        lbl_total_combustivel[i] = celula(QStringLiteral("lbl_total_combustivel_%1").arg(i));
        for (QLineEdit* t : {txt_preco_unitario[i], txt_quantidade_combustivel[i]}) t->setAlignment(Qt::AlignRight);
        g->addWidget(lbl_nome_combustivel[i], i + 2, 0);
        g->addWidget(lbl_estoque_combustivel[i], i + 2, 1);
        g->addWidget(txt_preco_unitario[i], i + 2, 2);
        g->addWidget(txt_quantidade_combustivel[i], i + 2, 3);
        g->addWidget(lbl_total_combustivel[i], i + 2, 4);
    }
    lbl_total_estoque_combustivel = celula(QStringLiteral("lbl_total_estoque_combustivel"));
    txt_total_quantidade_combustivel = celula(QStringLiteral("txt_total_quantidade_combustivel"));
    lbl_total_valor_pedido = celula(QStringLiteral("lbl_total_valor_pedido"));
    g->addWidget(rotulo("Totais"), kLinhas + 2, 0);
    g->addWidget(lbl_total_estoque_combustivel, kLinhas + 2, 1);
    g->addWidget(txt_total_quantidade_combustivel, kLinhas + 2, 3);
    g->addWidget(lbl_total_valor_pedido, kLinhas + 2, 4);
    areaCampos()->addWidget(tab_dados);

    // Enter moves the focus instead of acting as a key. The path is order date, delivery date, the
    // six quantities from top to bottom, order number, OK button. Prices are left out of it since
    // they come filled in; Enter in a price goes to the quantity of the same line.
    auto enter = [this](QWidget* de, QWidget* para) {
        eventos().keyPress(de, [para](int& k) {
            if (k != 13) return;
            k = 0;
            para->setFocus();
        });
    };
    enter(msk_data, msk_data_entrega);
    enter(msk_data_entrega, txt_quantidade_combustivel[0]);
    for (int i = 0; i < kLinhas; ++i) {
        QLineEdit* preco = txt_preco_unitario[i];
        QLineEdit* quantidade = txt_quantidade_combustivel[i];
        // The last quantity has no line below it, so it leads to the order number; the test also
        // keeps i + 1 from reading past the array.
        QWidget* seguinte = i + 1 < kLinhas ? static_cast<QWidget*>(txt_quantidade_combustivel[i + 1]) : txt_pedido;
        for (QLineEdit* t : {preco, quantidade}) {
            QWidget* para = t == preco ? static_cast<QWidget*>(quantidade) : seguinte;
            eventos().keyPress(t, [para](int& k) {
                if (k == 13) {
                    k = 0;
                    para->setFocus();
                    return;
                }
                // The point becomes a comma before the filter sees the key, so either one can be
                // typed as the decimal separator.
                if (k == '.') k = ',';
                FiltraTeclaDecimal(k);
            });
        }
        // The lambdas capture the index and the box pointers by value because they run long after
        // this loop has ended; a reference to i would be dangling by then.
        eventos()
            .gotFocus(preco, [preco] { preco->selectAll(); })
            .gotFocus(quantidade, [quantidade] { quantidade->selectAll(); })
            .lostFocus(preco, [this, i] { txt_preco_unitario_LostFocus(i); })
            .lostFocus(quantidade, [this, i] { txt_quantidade_combustivel_LostFocus(i); });
    }
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .keyPress(txt_pedido, [this](int& k) { txt_pedido_KeyPress(k); });
    CentralizaForm(this);
}

// Every activation shows the fuels' current stock and nozzle cost (quantities and totals stay).
void movimento_pedido_combustivel::Form_Activate() { AtualizaLinhas(); }

void movimento_pedido_combustivel::AtualizaLinhas()
{
    // The row's position picks the line, and through kColunasPedido the columns, so the ORDER BY
    // is part of the mapping and LIMIT 6 goes with kLinhas. With fewer than six fuels the
    // remaining lines are left as they are.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome, Quantidade FROM Combustivel WHERE Empresa = ? ORDER BY Codigo LIMIT 6"),
        {gEmpresa});
    for (int i = 0; i < rs.count() && i < kLinhas; ++i) {
        lbl_nome_combustivel[i]->setText(rs.at(i, 1).toString());
        lbl_estoque_combustivel[i]->setText(Format(rs.at(i, 2).toCurrency(), kLitrosPedido));
        cBomba bomba;
        // The price offered is the cost kept on a nozzle of that fuel. A fuel with no nozzle gets
        // a price of zero rather than the one of the row before, as bomba is new for each row.
        const bool temBico = bomba.LocalizarCombustivel(gEmpresa, rs.at(i, 0).toString());
        txt_preco_unitario[i]->setText(Format(temBico ? bomba.PrecoCusto : kvt::Currency(), kPrecoPedido));
    }
}

void movimento_pedido_combustivel::LimpaCampos()
{
    msk_data->clear();
    msk_data_entrega->clear();
    txt_pedido->clear();
    for (int i = 0; i < kLinhas; ++i) {
        for (QLabel* l : {lbl_estoque_combustivel[i], lbl_total_combustivel[i]}) l->clear();
        for (QLineEdit* t : {txt_preco_unitario[i], txt_quantidade_combustivel[i]}) t->clear();
    }
    for (QLabel* l : {lbl_total_estoque_combustivel, txt_total_quantidade_combustivel, lbl_total_valor_pedido}) l->clear();
    // Comes after the clearing, so a blank order starts with the current stock and cost already on
    // its lines while quantities and totals stay empty.
    AtualizaLinhas();
}

void movimento_pedido_combustivel::HabilitaCampos(bool habilita, bool novo)
{
    // A disabled group box disables its children too, so it stays enabled while a record is on
    // show and just the edit boxes are locked. With no record and no editing the whole group is
    // greyed.
    tab_dados->setEnabled(habilita || temRegistro());
    for (QWidget* w : tab_dados->findChildren<QLineEdit*>()) w->setEnabled(habilita);
    // Focus is given after the boxes are enabled, since a disabled widget does not take it. A new
    // order starts at the date, a change at the order number.
    if (!habilita) return;
    (novo ? static_cast<QWidget*>(msk_data) : txt_pedido)->setFocus();
}

void movimento_pedido_combustivel::MostraRegistro()
{
    // Remembers the stored key before the user can touch the boxes. VerificaCampos compares with
    // it to tell whether the key was changed.
    mostrado_ = {pedido_.DataPedido, pedido_.Numero};
    msk_data->setText(Format(pedido_.DataPedido, QStringLiteral("dd/mm/yyyy")));
    txt_pedido->setText(pedido_.Numero);
    msk_data_entrega->setText(Format(pedido_.DataParaEntrega, QStringLiteral("dd/mm/yyyy")));
    for (int i = 0; i < kLinhas; ++i) {
        const ColunasLinha& c = kColunasPedido[i];
        lbl_estoque_combustivel[i]->setText(Format(pedido_.*c.estoque, kLitrosPedido));
        txt_preco_unitario[i]->setText(Format(pedido_.*c.preco, kPrecoPedido));
        txt_quantidade_combustivel[i]->setText(Format(pedido_.*c.quantidade, kLitrosPedido));
        // The line total is not among the order's columns, so it is worked out again here. The .*
        // operator binds tighter than *, which makes this price times quantity without
        // parentheses.
        lbl_total_combustivel[i]->setText(Format(pedido_.*c.preco * pedido_.*c.quantidade, kLitrosPedido));
    }
    // Has to follow the loop, because the footer is summed from the labels and boxes just filled.
    Totaliza();
    tab_dados->setEnabled(true);
}

void movimento_pedido_combustivel::TotalizaLinha(int i)
{
    // An empty box counts as zero, so a line without a quantity totals zero. 1000,5 litres at
    // 3,4567 give 3458,4 on the label, and Totaliza reads that text back, not the product.
    const kvt::Currency total =
        mostrado(txt_quantidade_combustivel[i]->text(), 1) * mostrado(txt_preco_unitario[i]->text(), 4);
    lbl_total_combustivel[i]->setText(Format(total, kLitrosPedido));
    Totaliza();
}

void movimento_pedido_combustivel::Totaliza()
{
    // Sums the displayed amounts, so the footer agrees with the lines above it. Line totals of
    // 3458,4 and 100,2 give 3558,60; the second decimal comes from the format.
    kvt::Currency valor, quantidade, estoque;
    for (int i = 0; i < kLinhas; ++i) {
        valor += mostrado(lbl_total_combustivel[i]->text(), 1);
        quantidade += mostrado(txt_quantidade_combustivel[i]->text(), 1);
        estoque += mostrado(lbl_estoque_combustivel[i]->text(), 1);
    }
    lbl_total_valor_pedido->setText(Format(valor, QStringLiteral("###,##0.00")));
    txt_total_quantidade_combustivel->setText(Format(quantidade, kLitrosPedido));
    lbl_total_estoque_combustivel->setText(Format(estoque, kLitrosPedido));
}

void movimento_pedido_combustivel::txt_preco_unitario_LostFocus(int i)
{
    // Passing through the box while browsing must not recalculate a stored order. While editing,
    // the totals follow when ConfereCaixaValor returns true.
    if (estado() == Estado::Navegando) return;
    if (kvt::shell::ConfereCaixaValor(txt_preco_unitario[i], kPrecoPedido, QStringLiteral("Valor inválido."),
                                      QStringLiteral("Atenção!"), 4))
        TotalizaLinha(i);
}

void movimento_pedido_combustivel::txt_quantidade_combustivel_LostFocus(int i)
{
    if (estado() == Estado::Navegando) return;
    if (kvt::shell::ConfereCaixaValor(txt_quantidade_combustivel[i], kLitrosPedido, QStringLiteral("Valor inválido."),
                                      QStringLiteral("Atenção!"), 1))
        TotalizaLinha(i);
}

void movimento_pedido_combustivel::msk_data_GotFocus()
{
    // Proposes the default date when the box holds no valid one; a date already entered is kept.
    if (estado() != Estado::Navegando && !kvt::shell::DataDoCampo(msk_data).isValid())
        msk_data->setText(Format(gDataDef, QStringLiteral("dd/mm/yyyy")));
}

void movimento_pedido_combustivel::txt_pedido_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmd_ok->setFocus();
        return;
    }
    FiltraTeclaNumero(keyAscii);
}

kvt::shell::Verificacao movimento_pedido_combustivel::VerificaCampos()
{
    // The checks stop at the first failure and return its message with the box concerned, so they
    // run from cheap tests on the screen to the one that queries the database.
    const QString atencao = QStringLiteral("Atenção!");
    const QDate data = kvt::shell::DataDoCampo(msk_data);
    if (!data.isValid()) return {QStringLiteral("Informe a data do pedido."), atencao, msk_data};
    if (txt_pedido->text().isEmpty()) return {QStringLiteral("Informe o número do pedido."), atencao, txt_pedido};
    if (!kvt::shell::DataDoCampo(msk_data_entrega).isValid())
        return {QStringLiteral("Informe a data para entrega."), atencao, msk_data_entrega};
    // One line with litres is enough; the others may stay empty or zero.
    kvt::Currency soma;
    for (QLineEdit* q : txt_quantidade_combustivel) soma += mostrado(q->text(), 1);
    if (soma == kvt::Currency())
        return {QStringLiteral("Pedido não pode ser feito sem quantidade."), atencao, txt_quantidade_combustivel[0]};
    // An order of that day and number is refused by the table's key.
    const bool mesmaChave = estado() == Estado::Alterando && data == mostrado_.data && txt_pedido->text() == mostrado_.numero;
    cPedidoCombustivel outro;
    if (!mesmaChave && outro.LocalizarCodigo(gEmpresa, data, txt_pedido->text()))
        return {QStringLiteral("Pedido de Combustível já Cadastrado!"), QStringLiteral("Erro na Tabela: PEDIDO_COMBUSTIVEL"),
                txt_pedido};
    return kvt::shell::Verificacao::ok();
}

bool movimento_pedido_combustivel::GravaRegistro(bool novo)
{
    // A change starts from the order as stored: one changed or deleted at another workstation
    // since it was shown is refused.
    cPedidoCombustivel gravado;
    if (!novo && !ConfereGravado(gravado, pedido_)) return false;
    // Starts as a copy of pedido_ so that it can be compared with the original; pedido_ itself
    // must stay unedited until the write has succeeded.
    cPedidoCombustivel p = pedido_;
    p.Empresa = gEmpresa;
    p.DataPedido = kvt::shell::DataDoCampo(msk_data);
    p.Numero = txt_pedido->text();
    p.DataParaEntrega = kvt::shell::DataDoCampo(msk_data_entrega);
    for (int i = 0; i < kLinhas; ++i) {
        const ColunasLinha& c = kColunasPedido[i];
        p.*c.preco = mostrado(txt_preco_unitario[i]->text(), 4);
        p.*c.quantidade = mostrado(txt_quantidade_combustivel[i]->text(), 1);
        p.*c.estoque = mostrado(lbl_estoque_combustivel[i]->text(), 1);
    }
    if (!novo) {
        // AplicaEdicoes gets the order as shown and as edited, and applies the edits to the row
        // just read from the database. That row, not the screen copy, is what gets written.
        gravado.AplicaEdicoes(pedido_, p);
        p = gravado;
    }
    // Clears any earlier database error first, so the text built after a failure belongs to this
    // write.
    gConexao->clearError();
    // The update looks for the row under the old key, as p may already carry a new date or number.
    const bool ok = novo ? p.Incluir() : p.Alterar(gEmpresa, mostrado_.data, mostrado_.numero);
    // A failed write leaves by exception; returning false is kept for the order that
    // ConfereGravado refused.
    if (!ok) throw std::runtime_error(TextoErroBanco(QStringLiteral("Pedido de Combustívelo")).toStdString());
    pedido_ = p;
    return true;
}

bool movimento_pedido_combustivel::ExcluiRegistro()
{
    cPedidoCombustivel gravado;
    // The && makes the delete depend on the check: when ConfereGravado returns false, nothing is
    // removed.
    return ConfereGravado(gravado, pedido_) && gravado.Excluir(gEmpresa, mostrado_.data, mostrado_.numero);
}

bool movimento_pedido_combustivel::ConfirmaExclusao()
{
    // The second button, No, is the default, so pressing Enter by reflex does not delete.
    return kvt::ui::MsgBox(QStringLiteral("Deseja excluir este registro?"),
                           kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                           QStringLiteral("Exclusão de Registro!")) == kvt::ui::vbYes;
}

bool movimento_pedido_combustivel::LocalizaRegistro(Movimento movimento)
{
    switch (movimento) {
    case Movimento::Primeiro:
        if (pedido_.LocalizarPrimeiro(gEmpresa)) return true;
        kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbOKOnly,
                        QStringLiteral("Erro de Verificação!"));
        return false;
    case Movimento::Anterior:
        if (pedido_.LocalizarAnterior()) return true;
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    case Movimento::Proximo:
        if (pedido_.LocalizarProximo()) return true;
        kvt::ui::MsgBox(QStringLiteral("fIM de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    case Movimento::Ultimo: {
        const bool achou = pedido_.LocalizarUltimo(gEmpresa);
        // The screen's opening looks quietly; the button tells.
        if (!achou && aberta_)
            kvt::ui::MsgBox(QStringLiteral("Não há registros nesta empresa."), kvt::ui::vbOKOnly,
                            QStringLiteral("Erro de Verificação!"));
        // Set after the test and whether or not an order was found, so the first search for the
        // last order is the quiet one and later ones report an empty table.
        aberta_ = true;
        return achou;
    }
    }
    return false;
}

}  // namespace kvt::fuel
