// The item entry of the sale screens: the customer, product, quantity, unit-price and total boxes
// over the sale item (ItemVenda), and the coupon text after each item.

#include "pos/telas_venda.h"

#include "devices/bematech.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBomba.h"
#include "records/cCliente.h"
#include "records/cCombustivel.h"
#include "records/cProduto.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kvt::pos {

using kvt::shell::EventWiring;
using kvt::ui::MsgBox;

namespace {
const QString kDicaProduto = QStringLiteral(
    "Informe o código do produto.  |  Tecle enter para informar o nome do produto.  |  Tecle F8 para cancelar ítem à "
    "escolher.  |  Tecle F10 para informar a forma de pagamento.  |  Tecle F12 para cancelar o último cupom fiscal.");
// Compares with the names the GotFocus and LostFocus handlers put in ultimoControle_. A customer
// box renamed there must be renamed here too, or txt_produto_GotFocus no longer sees that the
// operator comes from the customer.
bool controleCliente(const QString& n)
{
    return n == u"dtcboCliente" || n == u"txt_cliente" || n == u"txt_cliente_conveniado";
}
}  // namespace

void TelaVenda::ligaEventosItem()
{
    EventWiring& w = *wiring_;
    w.gotFocus(txt_cliente, [this] { txt_cliente_GotFocus(); })
        .keyPress(txt_cliente, [this](int& k) { txt_cliente_KeyPress(k); })
        .lostFocus(txt_cliente, [this] { txt_cliente_LostFocus(); })
        .gotFocus(txt_produto, [this] { txt_produto_GotFocus(); })
        .keyPress(txt_produto, [this](int& k) { txt_produto_KeyPress(k); })
        .lostFocus(txt_produto, [this] { txt_produto_LostFocus(); })
        .gotFocus(dtcboProduto, [this] { dtcboProduto_GotFocus(); })
        .keyPress(dtcboProduto, [this](int& k) { dtcboProduto_KeyPress(k); })
        .lostFocus(dtcboProduto, [this] { dtcboProduto_LostFocus(); })
        .click(cmdPesquisa, [this] { cmdPesquisa_Click(); })
        .gotFocus(txt_quantidade, [this] { txt_quantidade_GotFocus(); })
        .keyPress(txt_quantidade, [this](int& k) { txt_quantidade_KeyPress(k); })
        .lostFocus(txt_quantidade, [this] { txt_quantidade_LostFocus(); })
        .gotFocus(txt_valor_unitario, [this] { txt_valor_unitario_GotFocus(); })
        .keyPress(txt_valor_unitario, [this](int& k) { txt_valor_unitario_KeyPress(k); })
        .lostFocus(txt_valor_unitario, [this] { txt_valor_unitario_LostFocus(); })
        .gotFocus(txt_valor_total, [this] { txt_valor_total_GotFocus(); })
        .keyPress(txt_valor_total, [this](int& k) { txt_valor_total_KeyPress(k); })
        .lostFocus(txt_valor_total, [this] { txt_valor_total_LostFocus(); });
}

// Copies the boxes into item_.tela, the copy that ItemVenda works on. Handlers call it before the
// item_ methods that need what was typed, otherwise these would work on the state of an earlier
// read. A combo with no selection is read as code 0.
void TelaVenda::leItem()
{
    ItemTela& t = item_.tela;
    t.produto = txt_produto->text();
    t.quantidade = txt_quantidade->text();
    t.valorUnitario = txt_valor_unitario->text();
    t.valorTotal = txt_valor_total->text();
    t.cliente = txt_cliente->text();
    t.clienteCombo = dtcboCliente->currentIndex() >= 0 ? dtcboCliente->currentData().toInt() : 0;
    t.nomeCliente = dtcboCliente->currentText();
    t.produtoCombo = dtcboProduto->currentIndex() >= 0 ? dtcboProduto->currentData().toInt() : 0;
    t.nomeProduto = dtcboProduto->currentText();
    t.tipoSubEstoque = cboTipoSubEstoque->currentIndex() >= 0 ? cboTipoSubEstoque->currentData().toInt() : 0;
    // Looked up by name because not each screen has this combo; where it is absent the field keeps
    // its former value. The note number, date and period below follow the same rule.
    if (auto* c = findChild<QComboBox*>(QStringLiteral("dtcboClienteConveniado")))
        t.conveniadoCombo = c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
    t.nomeOperador = dtcboFuncionario->currentText();
    // The discount in the box's own form: the lines are given what the box reads.
    const auto desconto = kvt::shell::ValorDaCaixa(txt_valor_desconto);
    t.valorDescontoFechamento = desconto ? Format(*desconto, QStringLiteral("###,##0.00")) : txt_valor_desconto->text();
    t.formaPagamento = cbo_forma_pagamento->currentIndex() >= 0 ? cbo_forma_pagamento->currentData().toInt() : 0;
    t.nomeConsumidor = txt_nome_cliente->text();
    t.cpfCnpj = txt_cpf->text();
    if (auto* n = findChild<QLineEdit*>(QStringLiteral("txt_numero_nota_abastecimento"))) t.numeroNota = n->text();
    if (auto* d = findChild<QLineEdit*>(QStringLiteral("msk_data"))) t.dataManual = d->text();
    if (auto* p = findChild<QComboBox*>(QStringLiteral("cbo_periodo")))
        t.periodoManual = p->currentIndex() >= 0 ? p->currentData().toInt() : 0;
}

// The way back from leItem: writes only the four item boxes and the product combo. Customer and
// closing fields are read from the screen but not written here, so a change made to them in
// item_.tela would not show.
void TelaVenda::mostraItem()
{
    const ItemTela& t = item_.tela;
    // A box whose text stands keeps its selection: a refused code stays selected for the next typing.
    const std::pair<QLineEdit*, const QString&> caixas[] = {
        {txt_produto, t.produto},
        {txt_quantidade, t.quantidade},
        {txt_valor_unitario, t.valorUnitario},
        {txt_valor_total, t.valorTotal}};
    for (const auto& [caixa, texto] : caixas)
        if (caixa->text() != texto) caixa->setText(texto);
    // A code missing from the combo's list gives -1 from findData, the same as no product, so the
    // combo is emptied instead of still naming the previous product.
    const int i = t.produtoCombo > 0 ? dtcboProduto->findData(t.produtoCombo) : -1;
    if (i != dtcboProduto->currentIndex()) dtcboProduto->setCurrentIndex(i);
}

// Records the item in the boxes and refreshes the coupon text. The result is that of
// GravaItemCupom; on the manual screens it is false even when the item was recorded, so it must
// not be taken there as a refusal.
bool TelaVenda::gravaItem()
{
    leItem();
    // Taken before recording, because a change in either number is the sign that the item went in:
    // order 3 becoming 4, for instance. After that the boxes are read again rather than written,
    // so that the sold item is not put back into them.
    const int numero = motor_.cupom.numero, ordem = motor_.cupom.ordem;
    bool gravado = false;
    if (motor_.pol().manual)
        item_.GravaItem();
    else
        gravado = item_.GravaItemCupom();
    // A recorded item leaves the boxes empty for the next; a refused one keeps them.
    if (motor_.cupom.numero != numero || motor_.cupom.ordem != ordem)
        leItem();
    else
        mostraItem();
    txt_cupom_fiscal->setPlainText(item_.texto.texto());
    return gravado;
}

// --- Customer ----------------------------------------------------------------------------------------

void TelaVenda::txt_cliente_GotFocus()
{
    ultimoControle_ = QStringLiteral("txt_cliente");
    if (motor_.pol().manual) {
        motor_.defineStatus(QStringLiteral("Informe o código do cliente.  |  Tecle enter para informar o nome do cliente.  |  "
                                           "Tecle F12 para cancelar o último cupom fiscal."));
        // Each entry replaces the code left in the box, including one just refused by
        // txt_cliente_LostFocus. The starting text matters there: "0" clears the customer combo,
        // while an empty box changes nothing.
        txt_cliente->setText(motor_.cfg.modoLoja ? QStringLiteral("0") : QString());
    } else {
        motor_.defineStatus(QStringLiteral("Digite 0(zero) para cliente não cadastrado.  |  Informe o código do cliente.  |  Tecle "
                                           "enter para informar o nome do cliente.  |  Tecle F12 para cancelar o último cupom fiscal."));
        txt_cliente->setText(QStringLiteral("0"));
    }
    txt_cliente->selectAll();
}

void TelaVenda::txt_cliente_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        dtcboCliente->setFocus();
    } else if (k == 27) {
        k = 0;
        wiring_->unloadMe();
    } else if (k != 8) {
        FiltraTeclaNumero(k);
    }
}

void TelaVenda::txt_cliente_LostFocus()
{
    ultimoControle_ = QStringLiteral("txt_cliente");
    const QString t = txt_cliente->text().trimmed();
    // Text that is no number also gives 0 here, which is why the branch for no customer compares
    // the text itself with "0" and "00" instead of testing the code.
    const int codigo = t.toInt();
    if (codigo > 0) {
        cCliente c;
        if (!c.LocalizarCodigo(codigo)) {
            MsgBox(QStringLiteral("Cliente não cadastro."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
            dtcboCliente->setCurrentIndex(-1);
            txt_cliente->setFocus();
            // Leaves before dtcboCliente_LostFocus, so a refused customer does not go through the
            // steps that follow an accepted one.
            return;
        }
        if (c.Inativo) {
            MsgBox(QStringLiteral("O cliente ") + c.RazaoSocial.trimmed() + QStringLiteral(" está inativo."), kvt::ui::vbInformation,
                   QStringLiteral("Cliente Inativo!"));
            txt_cliente->setFocus();
            return;
        }
        dtcboCliente->setCurrentIndex(dtcboCliente->findData(codigo));
        // Called directly because the customer was typed by code and the focus need not have
        // passed through the combo, whose handler would otherwise not run.
        dtcboCliente_LostFocus();
    } else if (t == u"0" || t == u"00") {
        dtcboCliente->setCurrentIndex(-1);
        if (motor_.pol().manual) dtcboCliente_LostFocus();
    }
}

// --- Product -----------------------------------------------------------------------------------------

void TelaVenda::txt_produto_GotFocus()
{
    // Must come before leItem, so that what it sets in the boxes is part of what is read.
    if (auto* m = qobject_cast<movimento_cupom_fiscal*>(this)) m->completaClienteDoCombo();
    leItem();
    // Worked out before ultimoControle_ is overwritten below; after that the way the operator came
    // is lost.
    const bool doCliente = controleCliente(ultimoControle_);
    const bool comCliente = item_.codigoCliente() > 0;
    // Coming from the customer: the vehicle is chosen again for the customer given.
    if (doCliente && (motor_.pol().manual || comCliente)) {
        // Forgetting comes first, so with no customer in the combo the sale keeps no vehicle of an
        // earlier customer. Code 0 makes preencheFechamentoVeiculo skip the vehicle record.
        esqueceVeiculo();
        if (item_.tela.clienteCombo > 0) codigoVeiculo_ = EscolheVeiculoCliente(item_.tela.clienteCombo);
    }
    // Tied to the arrival from the customer boxes, so it is not repeated when the focus returns
    // here for the next item of the same sale.
    if (comCliente && doCliente) item_.VerificaDuplicataVencida();
    ultimoControle_ = QStringLiteral("txt_produto");
    motor_.defineStatus(motor_.pol().manual ? kDicaProduto : kDicaProduto + u' ');
    txt_produto->selectAll();
    // Each product entry starts as typed by hand. If the flag stayed set, txt_quantidade_GotFocus
    // would record the next item without letting the operator give a quantity.
    item_.porCodigoBarra = false;
    fechamentoPeloOperador_ = false;
}

void TelaVenda::txt_produto_KeyPress(int& k)
{
    // Keys are compared as character codes: 13 is Enter, 9 Tab or Ctrl+I, 7 Ctrl+G and 8
    // Backspace, which skips the filter. Setting k to 0 consumes the key.
    if (k == 13) {
        k = 0;
        dtcboProduto->setFocus();
    } else if (k == 9 && qobject_cast<movimento_cupom_fiscal*>(this)) {
        k = 0;
        static_cast<movimento_cupom_fiscal*>(this)->TeclaImportaVenda();
    } else if (k == 7) {
        k = 0;
        CriaLogCupom(QStringLiteral("Bematech_FI_AcionaGaveta"));
        const int r = kvt::devices::bematech::Bematech_FI_AcionaGaveta();
        CriaLogCupom(QStringLiteral("Bematech_FI_AcionaGaveta - BemaRetorno=") + QString::number(r));
    } else if (k != 8) {
        FiltraTeclaNumeroAsterisco(k);
    }
}

void TelaVenda::txt_produto_LostFocus()
{
    leItem();
    item_.ValidaProduto();
    mostraItem();
}

void TelaVenda::dtcboProduto_GotFocus()
{
    ultimoControle_ = QStringLiteral("dtcboProduto");
    motor_.defineStatus(motor_.pol().manual ? QStringLiteral("Selecione o produto.  |  Tecle Enter para fechar o cupom.")
                                            : QStringLiteral("Selecione o produto."));
}

void TelaVenda::dtcboProduto_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        txt_quantidade->setFocus();
    }
}

void TelaVenda::dtcboProduto_LostFocus()
{
    if (dtcboProduto->currentIndex() < 0) return;
    const int codigo = dtcboProduto->currentData().toInt();
    // Compares numbers, not text, so "0012" in the box and 12 in the combo count as the same
    // product. Leaving the combo then does not validate again a product already accepted by its
    // code.
    if (codigo <= 0 || txt_produto->text().trimmed().toInt() == codigo) return;
    txt_produto->setText(QString::number(codigo));
    leItem();
    item_.ValidaProduto();
    mostraItem();
}

// --- Quantity, unit price and total ------------------------------------------------------------------

void TelaVenda::txt_quantidade_GotFocus()
{
    ultimoControle_ = QStringLiteral("txt_quantidade");
    leItem();
    // A product read by bar code is recorded without stopping in this box. mostraItem has to come
    // before gravaItem, which starts by reading the boxes again and would lose whatever
    // SaiQuantidade had set only in item_.tela.
    if (item_.porCodigoBarra && !txt_produto->text().trimmed().isEmpty()) {
        item_.SaiQuantidade();
        mostraItem();
        gravaItem();
        return;
    }
    motor_.defineStatus(QStringLiteral("Informe a quantidade."));
    const QString q = txt_quantidade->text().trimmed();
    // Outside the manual screens a quantity of "1" counts as not yet given. A product sold by its
    // total then goes straight to the total box, while a typed "2" keeps the focus here.
    const bool vazia = q.isEmpty() || (!motor_.pol().manual && q == u"1");
    if (txt_produto->text().trimmed().toInt() > 0 && vazia && item_.produtoAchado && item_.vendidoPeloTotal()) {
        txt_valor_total->setFocus();
        return;
    }
    txt_quantidade->selectAll();
}

void TelaVenda::txt_quantidade_KeyPress(int& k)
{
    if (k == '.') k = ',';
    if (k == 13) {
        k = 0;
        txt_valor_total->setFocus();
    } else if (k == 3 && !motor_.pol().manual) {
        k = 0;
    } else if (k != 8) {
        FiltraTeclaDecimal(k);
    }
}

void TelaVenda::txt_quantidade_LostFocus()
{
    leItem();
    // A text in gString suspends the quantity step once and is used up by it. Code that leaves
    // gString filled by accident therefore makes the next exit from this box skip SaiQuantidade.
    if (!gString.isEmpty()) {
        gString.clear();
        return;
    }
    item_.SaiQuantidade();
    mostraItem();
}

void TelaVenda::txt_valor_unitario_GotFocus()
{
    ultimoControle_ = QStringLiteral("txt_valor_unitario");
    // Only access levels up to 1 may stay in the price box; higher numbers are sent back to the
    // quantity.
    if (gNivelAcessoUsuario > 1) txt_quantidade->setFocus();
}

void TelaVenda::txt_valor_unitario_KeyPress(int& k)
{
    if (k == '.') k = ',';
    if (k == 13) {
        k = 0;
        // Goes back to the quantity, whose LostFocus reads the boxes again and runs SaiQuantidade
        // with the new price.
        txt_quantidade->setFocus();
    } else if (k != 8) {
        FiltraTeclaDecimal(k);
    }
}

void TelaVenda::txt_valor_unitario_LostFocus()
{
    if (const auto v = LeValor(txt_valor_unitario->text())) txt_valor_unitario->setText(Format(*v, QStringLiteral("###,##0.0000")));
}

void TelaVenda::txt_valor_total_GotFocus()
{
    ultimoControle_ = QStringLiteral("txt_valor_total");
    leItem();
    // Reaching this box may already finish the item. On the manual screens that happens when the
    // product is not sold by its total; on the others, when the access level is above 1 and the
    // product is not fuel. In the remaining cases the operator types the amount and Enter records
    // it.
    if (motor_.pol().manual) {
        if (!item_.vendidoPeloTotal()) {
            gravaItem();
            return;
        }
        item_.totalLista = Currency();
    } else if (gNivelAcessoUsuario > 1 && item_.produto.CodigoGrupo != kGrupoCombustivel) {
        item_.VerificaDescontoPersonalizado();
        mostraItem();
        gravaItem();
        return;
    }
    motor_.defineStatus(QStringLiteral("Informe o valor da venda."));
    txt_valor_total->selectAll();
}

void TelaVenda::txt_valor_total_KeyPress(int& k)
{
    if (k == '.') k = ',';
    if (k == 11 && motor_.pol().manual) {
        // Ctrl+K: the fuel register's price of the product's fuel.
        k = 0;
        cBomba b;
        cCombustivel c;
        // The price box changes only when the product has a fuel type and that fuel is found for
        // gEmpresa; otherwise the price stays as it was. The total is not worked out again here.
        const QString tipo = b.BuscaTipoCombustivel(gEmpresa, txt_produto->text().trimmed().toInt());
        if (!tipo.trimmed().isEmpty() && c.LocalizarCodigo(gEmpresa, tipo))
            txt_valor_unitario->setText(Format(c.PrecoVenda, QStringLiteral("###,##0.0000")));
        return;
    }
    if (k == 13) {
        k = 0;
        // The order matters: the typed total is read, EnterTotal works on it, the discount check
        // follows, and mostraItem puts the outcome in the boxes before gravaItem reads them back.
        leItem();
        item_.EnterTotal();
        item_.VerificaDescontoPersonalizado();
        mostraItem();
        gravaItem();
        return;
    }
    if (k != 8) FiltraTeclaDecimal(k);
}

void TelaVenda::cmdPesquisa_Click()
{
    // gString carries the request to the lookup and the answer back. The caller's text is kept and
    // restored at the end, since txt_quantidade_LostFocus acts on whatever gString holds.
    const QString guardado = gString;
    gString = QStringLiteral("True|@|");
    if (QWidget* w = kvt::shell::CriaTela(QStringLiteral("consulta_produto"))) {
        if (auto* d = qobject_cast<QDialog*>(w)) kvt::ui::ShowModal(d);
        delete w;
    } else {
        // The product lookup belongs to the products subsystem; without it nothing is chosen.
        gString.clear();
    }
    if (!gString.isEmpty()) {
        // A first field that is no number, as in the request "True|@|" left unanswered, reads as 0
        // and chooses nothing.
        const int codigo = RetiraCampoTexto(1, gString).trimmed().toInt();
        cProduto p;
        if (codigo > 0 && p.LocalizarCodigo(codigo)) {
            txt_produto->setText(QString::number(codigo));
            const int i = dtcboProduto->findData(codigo);
            if (i >= 0) dtcboProduto->setCurrentIndex(i);
            // Run by hand so that the chosen product is validated and shown just as one typed in
            // the box.
            txt_produto_LostFocus();
        }
    }
    gString = guardado;
}

void TelaVenda::txt_valor_total_LostFocus()
{
    // Typing "10" leaves "10,00"; text that LeValor cannot read stays as typed.
    if (const auto v = LeValor(txt_valor_total->text())) txt_valor_total->setText(Format(*v, QStringLiteral("###,##0.00")));
}

}  // namespace kvt::pos
