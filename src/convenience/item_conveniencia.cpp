// Item entry of the shop sale screens: the product by code, barcode, scale label or name (with
// a quantity prefix), the unit price from the company's stock, the total, the checks and the
// recording of the line with its stock decrement.

#include "convenience/venda_conveniencia.h"

#include "convenience/consulta_produto.h"
#include "convenience/consulta_produto_codigo_barra.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos_services/lancamentos_venda.h"
#include "pos_services/valores_item.h"
#include "records/cAliquota.h"
#include "records/cEstoque.h"
#include "records/cSubEstoque.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_listas_empresas.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kvt::convenience {

using kvt::pos_services::LeValor;
using kvt::ui::MsgBox;

namespace {
// For this group the operator gives the total and the quantity is worked out from it;
// ValidaEstoque lets it through without looking at the stock.
constexpr int kGrupoValor = 4;   // products sold by amount
const QString kAtencao = QStringLiteral("Atenção!");
const QString kDicaProduto = QStringLiteral(
    "Informe o código do produto.  |  Tecle enter para informar o nome do produto.  |  Tecle F8 para cancelar ítem à "
    "escolher.  |  Tecle F10 para informar a forma de pagamento.  |  ");

// An empty or unreadable box counts as zero, which is why the checks in ValidaCampos can refuse
// missing and zero amounts with one comparison.
kvt::Currency valorDe(const QLineEdit* e) { return LeValor(e->text()).value_or(kvt::Currency()); }
}  // namespace

// Much of the entry is driven by focus: leaving a box computes, and reaching the quantity or the
// total may record the item at once. A setFocus call in these handlers can therefore do more than
// move the cursor.
void TelaVendaConveniencia::ligaEventosItem()
{
    wiring_->gotFocus(txt_produto, [this] { txt_produto_GotFocus(); })
        .keyPress(txt_produto, [this](int& k) { txt_produto_KeyPress(k); })
        .lostFocus(txt_produto, [this] { txt_produto_LostFocus(); })
        .keyPress(dtcboProduto, [this](int& k) { dtcboProduto_KeyPress(k); })
        .lostFocus(dtcboProduto, [this] { dtcboProduto_LostFocus(); })
        .gotFocus(txt_quantidade, [this] { txt_quantidade_GotFocus(); })
        .keyPress(txt_quantidade, [this](int& k) { txt_quantidade_KeyPress(k); })
        .lostFocus(txt_quantidade, [this] { txt_quantidade_LostFocus(); })
        .gotFocus(txt_valor_unitario, [this] { txt_valor_unitario_GotFocus(); })
        .keyPress(txt_valor_unitario, [this](int& k) { txt_valor_unitario_KeyPress(k); })
        .lostFocus(txt_valor_unitario, [this] { txt_valor_unitario_LostFocus(); })
        .gotFocus(txt_valor_total, [this] { txt_valor_total_GotFocus(); })
        .keyPress(txt_valor_total, [this](int& k) { txt_valor_total_KeyPress(k); })
        .lostFocus(txt_valor_total, [this] { txt_valor_total_LostFocus(); })
        .click(cmdPesquisa, [this] { cmdPesquisa_Click(); });
}

// --- Product ----------------------------------------------------------------------------------------

void TelaVendaConveniencia::txt_produto_GotFocus()
{
    defineStatus(kDicaProduto + (pol_->tela == TipoLoja::Venda2 ? QStringLiteral("Tecle F12 para cancelar o última venda.")
                                                                 : QStringLiteral("Tecle F12 para cancelar o último pedido de compra.")));
    // After the longest accepted prefix, six digits and the asterisk, 13 characters remain for the
    // code.
    txt_produto->setMaxLength(20);
    txt_produto->selectAll();
    lidoPorCodigoBarra_ = false;
    // A new visit to the box is a new entry, so the same code typed twice in a row is read twice.
    produtoLido_ = false;
}

void TelaVendaConveniencia::txt_produto_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        // Leaving the box runs txt_produto_LostFocus: a code found there moves the focus on to the
        // quantity, while an empty box leaves the operator in the name combo.
        dtcboProduto->setFocus();
        return;
    }
    FiltraTeclaNumeroAsterisco(k);
}

bool TelaVendaConveniencia::localizaPorCodigoBarra(const QString& chave)
{
    // When several products share a barcode, the one with the lowest code is taken.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo FROM Produto WHERE [Codigo de Barra] = ? ORDER BY Codigo"),
                                            {chave});
    if (rs.count() == 0) {
        MsgBox(QStringLiteral("Codigo de Barra não cadastrado!"), kvt::ui::vbInformation, QStringLiteral("Erro de Leitura"));
        txt_produto->clear();
        txt_produto->setFocus();
        return false;
    }
    // The barcode in the box is replaced by the product's code, which the caller then reads from
    // the box.
    txt_produto->setText(QString::number(rs.at(0, 0).toInt()));
    return true;
}

// Needs produto_ already loaded. The company's stock price wins unless the row is missing or its
// price is zero: with 0 in stock and 5,49 on the product the box shows 5,4900.
void TelaVendaConveniencia::precoDoEstoque()
{
    cEstoque e;
    const bool temEstoque = e.LocalizarCodigo(gEmpresa, produto_.Codigo);
    const kvt::Currency preco = temEstoque && !e.PrecoVenda.isZero() ? e.PrecoVenda : produto_.PrecoVenda;
    txt_valor_unitario->setText(Format(preco, QStringLiteral("###,##0.0000")));
}

void TelaVendaConveniencia::txt_produto_LostFocus()
{
    if (!txt_produto->isEnabled() && pol_->tela == TipoLoja::Venda2) return;
    // The box's text is read once: the focus passing on to the quantity box after the step does
    // not read the code the step wrote back as a new entry.
    QString texto = txt_produto->text();
    if (produtoLido_ && texto == textoLido_) return;
    // The destructor runs on each return below, so whatever way the step ends, the box's final
    // text is remembered. A refusal leaves produtoLido_ false, and the next leaving reads the code
    // again.
    struct Lido {
        TelaVendaConveniencia* t;
        bool recusado = false;
        ~Lido()
        {
            t->produtoLido_ = !recusado;
            t->textoLido_ = t->txt_produto->text();
        }
    } lido{this};
    // A refused code leaves nothing of a product found before it in the same entry, and is
    // refused again however often the box is left.
    auto recusa = [&] {
        lido.recusado = true;
        produto_.Limpar();
        dtcboProduto->setCurrentIndex(-1);
        for (QLineEdit* e : {txt_quantidade, txt_valor_unitario, txt_valor_total}) e->clear();
    };
    // One unit is assumed until a prefix, a scale label or the operator says otherwise.
    if (!texto.isEmpty()) txt_quantidade->setText(QStringLiteral("1"));
    // The first asterisk splits the text: "12*345" sets the quantity to 12 and goes on with 345 as
    // the code.
    if (const int estrela = texto.indexOf(u'*'); estrela >= 0) {
        // A prefix without digits or too long for a quantity is refused, never read as one.
        const QString prefixo = texto.left(estrela);
        if (prefixo.isEmpty() || prefixo.size() > 6) {
            MsgBox(QStringLiteral("Informe a quantidade."), kvt::ui::vbInformation, kAtencao);
            txt_produto->clear();
            txt_quantidade->clear();
            txt_produto->setFocus();
            return;
        }
        // Passing through a number drops leading zeros, so "003" is shown as 3.
        txt_quantidade->setText(QString::number(prefixo.toInt()));
        texto = texto.mid(estrela + 1);
        txt_produto->setText(texto);
    }
    lidoPorCodigoBarra_ = false;
    kvt::Currency valorEtiqueta;
    const bool prefixada =
        pol_->tela == TipoLoja::Venda2 && kvt::shell::EmpresaNaLista(QStringLiteral("EmpresasEtiquetaBalancaPrefixada"));
    // Tried before the length test below; otherwise a scale label would be looked up whole as a
    // plain barcode. The label yields the product's key and the printed amount.
    if (const auto etiqueta = kvt::pos_services::LeEtiquetaBalanca(texto, kvt::pos_services::ModoEtiqueta::Preco, prefixada)) {
        lidoPorCodigoBarra_ = true;
        valorEtiqueta = etiqueta->valor;
        txt_produto->setText(etiqueta->chave);
        if (!localizaPorCodigoBarra(etiqueta->chave)) return;
    } else if (texto.size() > 5) {
        // Six characters or more are a barcode and up to five a product code: "12345" is product
        // 12345, "123456" is searched among the barcodes.
        lidoPorCodigoBarra_ = true;
        if (!localizaPorCodigoBarra(texto)) return;
    }
    // Read from the box and not from texto, because a barcode search has put the product's code
    // there.
    const int codigo = txt_produto->text().trimmed().toInt();
    // Nothing usable was typed: the box is emptied without a message, and the product can be
    // chosen by name.
    if (codigo <= 0) {
        txt_produto->clear();
        dtcboProduto->setCurrentIndex(-1);
        return;
    }
    if (!produto_.LocalizarCodigo(codigo)) {
        recusa();
        MsgBox(QStringLiteral("Produto não cadastrado."), kvt::ui::vbInformation, kAtencao);
        if (txt_produto->isEnabled()) kvt::shell::FocoNoCampoRecusado(txt_produto);
        return;
    }
    cAliquota a;
    // A missing tax rate is told but does not stop the entry.
    if (!a.LocalizarCodigo(caixa_.serieEcf, produto_.CodigoAliquota))
        MsgBox(QStringLiteral("Não foi possível localizar a alíquota!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    if (produto_.Inativo) {
        // The name is copied first because recusa() empties produto_ before the message is built.
        const QString nome = produto_.Nome.trimmed();
        recusa();
        MsgBox(QStringLiteral("O produto ") + nome + QStringLiteral(" está inativo."), kvt::ui::vbInformation,
               QStringLiteral("Produto Inativo!"));
        kvt::shell::FocoNoCampoRecusado(txt_produto);
        return;
    }
    dtcboProduto->setCurrentIndex(dtcboProduto->findData(codigo));
    cEstoque e;
    // Without a stock row for the company the entry stops before a price is proposed, although
    // precoDoEstoque could fall back on the product's own.
    if (!e.LocalizarCodigo(gEmpresa, codigo)) {
        MsgBox(QStringLiteral("Não foi possível localizar o Estoque."), kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        txt_valor_unitario->clear();
        txt_valor_unitario->setFocus();
        return;
    }
    // The price must be in its box before the focus moves, since txt_quantidade_GotFocus may
    // compute the total and record the item.
    precoDoEstoque();
    if (txt_quantidade->isEnabled()) txt_quantidade->setFocus();
    if (valorEtiqueta > kvt::Currency()) {
        // The scale printed the amount: the quantity is the amount at the unit price, never a
        // division by a price of 0.
        const kvt::Currency unitario = valorDe(txt_valor_unitario);
        if (unitario <= kvt::Currency()) {
            MsgBox(QStringLiteral("Informe o valor unitário do produto."), kvt::ui::vbInformation, kAtencao);
            txt_produto->clear();
            txt_produto->setFocus();
            return;
        }
        // A label of 12,50 at 25,0000 gives 0,500. The third decimal is kept here, and the total
        // stays the printed amount instead of being multiplied back from the quantity.
        txt_quantidade->setText(Format(kvt::pos_services::QuantidadePeloTotal(valorEtiqueta, unitario), QStringLiteral("#####,##0.000")));
        txt_valor_total->setText(Format(valorEtiqueta, QStringLiteral("#####,##0.00")));
        GravaItemVenda();
    }
}

void TelaVendaConveniencia::dtcboProduto_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    txt_quantidade->setFocus();
}

void TelaVendaConveniencia::dtcboProduto_LostFocus()
{
    // The combo is not left without a choice: the focus goes back to the code box.
    if (dtcboProduto->currentIndex() < 0) {
        txt_produto->setFocus();
        return;
    }
    const int codigo = dtcboProduto->currentData().toInt();
    // The code box is filled from the choice, because later steps test it to know whether a
    // product is present.
    txt_produto->setText(QString::number(codigo));
    if (produto_.LocalizarCodigo(codigo)) {
        cEstoque e;
        if (!e.LocalizarCodigo(gEmpresa, codigo)) {
            MsgBox(QStringLiteral("Não foi possível localizar Estoque."), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
            txt_valor_unitario->clear();
            txt_valor_unitario->setFocus();
            return;
        }
        cAliquota a;
        if (!a.LocalizarCodigo(caixa_.serieEcf, produto_.CodigoAliquota))
            MsgBox(QStringLiteral("Não foi possível localizar a alíquota!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
        // Same price rule as for a typed code, and likewise before the focus reaches the quantity.
        precoDoEstoque();
    }
    if (txt_quantidade->isEnabled()) txt_quantidade->setFocus();
}

void TelaVendaConveniencia::cmdPesquisa_Click()
{
    // gString carries the request to the lookup and the answer back, so the value it held is kept
    // and restored at the end.
    const QString guardado = gString;
    gString = QStringLiteral("True|@|");
    // The order-entry screen goes straight to the general lookup without asking. On Venda2 the
    // default button is No, so plain Enter also leads there.
    const bool porCodigoBarra =
        pol_->tela == TipoLoja::Venda2 &&
        MsgBox(QStringLiteral("Consulta por código de barra?\nSIM - Código de Barra\nNÃO - Nome do Produto/Outros"),
               kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2, QStringLiteral("Consulta de Produto")) ==
            kvt::ui::vbYes;
    if (porCodigoBarra) {
        ConsultaProdutoCodigoBarra c(this);
        kvt::ui::ShowModal(&c);
    } else {
        consulta_produto c(this);
        kvt::ui::ShowModal(&c);
    }
    if (!gString.isEmpty()) {
        // The code is the first field of the answer. An untouched "True|@|" reads as 0, since
        // "True" is no number.
        const int codigo = gString.section(QStringLiteral("|@|"), 0, 0).toInt();
        if (produto_.LocalizarCodigo(codigo)) {
            txt_produto->setText(QString::number(codigo));
            dtcboProduto->setCurrentIndex(dtcboProduto->findData(codigo));
            // Called directly because setting the text raises no focus event; it loads price and
            // stock as for a typed code.
            txt_produto_LostFocus();
        }
    }
    gString = guardado;
}

// --- Amounts -----------------------------------------------------------------------------------------

void TelaVendaConveniencia::txt_quantidade_GotFocus()
{
    // A product read by barcode needs no typing: its total is computed as if the quantity had been
    // left, and the item is recorded as soon as the focus gets here.
    if (lidoPorCodigoBarra_ && txt_produto->text().trimmed().toInt() > 0) {
        lidoPorCodigoBarra_ = true;
        txt_quantidade_LostFocus();
        GravaItemVenda();
        return;
    }
    defineStatus(QStringLiteral("Informe a quantidade."));
    // A product sold by amount that has no quantity yet goes straight to the total, from which the
    // quantity will come.
    if (txt_produto->text().trimmed().toInt() > 0 && txt_quantidade->text().isEmpty() && produto_.CodigoGrupo == kGrupoValor) {
        txt_valor_total->setFocus();
        return;
    }
    txt_quantidade->selectAll();
}

void TelaVendaConveniencia::txt_quantidade_KeyPress(int& k)
{
    if (k == 3) {
        k = 0;
        return;
    }
    if (k == 13) {
        k = 0;
        // Leaving this box computes the total before the total box is entered, where the item may
        // be recorded right away.
        txt_valor_total->setFocus();
        return;
    }
    if (k == '.') k = ',';
    FiltraTeclaDecimal(k);
}

void TelaVendaConveniencia::txt_quantidade_LostFocus()
{
    // An empty box was emptied for the next item (an item recorded as the focus reached the
    // quantity or the total): nothing typed, so nothing shown and no total.
    const bool vazia = txt_quantidade->text().trimmed().isEmpty();
    const kvt::Currency q = valorDe(txt_quantidade);
    if (!vazia) txt_quantidade->setText(Format(q, QStringLiteral("###,##0.00")));
    // Text found in gString skips the total once and is used up by doing so.
    if (!gString.isEmpty()) {
        gString.clear();
        return;
    }
    if (vazia) return;
    // The quantity is rounded to the two decimals shown, so the total agrees with the screen:
    // 2,345 becomes 2,35, and at 4,0000 gives 9,40.
    const kvt::Currency total = kvt::pos_services::TotalItem(valorDe(txt_valor_unitario), q.round(2, kvt::Rounding::HalfAwayFromZero));
    txt_valor_total->setText(Format(total, QStringLiteral("###,##0.00")));
}

void TelaVendaConveniencia::txt_valor_unitario_GotFocus()
{
    // Operators with a level above 1 are sent on to the quantity; the others get the price
    // selected for editing.
    if (gNivelAcessoUsuario > 1) {
        if (pol_->tela == TipoLoja::Pedido || txt_quantidade->isEnabled()) focaDepois(txt_quantidade);
        return;
    }
    txt_valor_unitario->selectAll();
}

void TelaVendaConveniencia::txt_valor_unitario_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        // Going back to the quantity makes its leaving compute the total again with the new price.
        txt_quantidade->setFocus();
        return;
    }
    if (k == '.') k = ',';
    FiltraTeclaDecimal(k);
}

void TelaVendaConveniencia::txt_valor_unitario_LostFocus()
{
    // An unreadable price becomes 0,0000, which ValidaCampos refuses.
    txt_valor_unitario->setText(Format(valorDe(txt_valor_unitario), QStringLiteral("###,##0.0000")));
}

void TelaVendaConveniencia::txt_valor_total_GotFocus()
{
    // For levels above 1 the total is not typed: it was computed on leaving the quantity, so the
    // item is recorded here. Products sold by amount, and an entry with no product, stay in the
    // box.
    if (gNivelAcessoUsuario > 1 && produto_.CodigoGrupo != kGrupoValor && txt_produto->text().trimmed().toInt() > 0) {
        GravaItemVenda();
        return;
    }
    defineStatus(QStringLiteral("Informe o valor da venda."));
    txt_valor_total->selectAll();
}

void TelaVendaConveniencia::txt_valor_total_KeyPress(int& k)
{
    if (k != 13) {
        if (k == '.') k = ',';
        FiltraTeclaDecimal(k);
        return;
    }
    k = 0;
    // The typed total is kept and the quantity follows from it: 20,00 at 5,0000 gives 4,00.
    if (produto_.CodigoGrupo == kGrupoValor) {
        const kvt::Currency total = valorDe(txt_valor_total);
        const kvt::Currency unitario = valorDe(txt_valor_unitario);
        txt_valor_total->setText(Format(total, QStringLiteral("###,##0.00")));
        // An amount at a unit price of 0 has no quantity: the item is refused, never divided.
        if (unitario <= kvt::Currency()) {
            MsgBox(QStringLiteral("Informe o valor unitário do produto."), kvt::ui::vbInformation, kAtencao);
            txt_valor_unitario->setFocus();
            return;
        }
        txt_quantidade->setText(Format(kvt::pos_services::QuantidadePeloTotal(total, unitario), QStringLiteral("###,##0.00")));
    }
    GravaItemVenda();
}

void TelaVendaConveniencia::txt_valor_total_LostFocus()
{
    // A box emptied for the next item must stay empty instead of turning into 0,00.
    if (txt_valor_total->text().trimmed().isEmpty()) return;
    txt_valor_total->setText(Format(valorDe(txt_valor_total), QStringLiteral("###,##0.00")));
}

// --- Checks and recording ----------------------------------------------------------------------------

bool TelaVendaConveniencia::ValidaEstoque()
{
    // With both checks off at the till, or for a product sold by amount, there is nothing to
    // compare.
    if ((!caixa_.validaEstoque && !caixa_.validaSubEstoque) || produto_.CodigoGrupo == kGrupoValor) return true;
    const kvt::Currency quantidade = valorDe(txt_quantidade);
    const int codigo = dtcboProduto->currentData().toInt();
    kvt::Currency disponivel;
    QString onde;
    // When both checks are on, the sub-stock alone decides.
    if (caixa_.validaSubEstoque) {
        cSubEstoque s;
        // A missing row refuses the item with its own message instead of counting as a stock of
        // zero; the general stock below does the same.
        if (!s.LocalizarCodigo(gEmpresa, codigo, 2)) {
            MsgBox(QStringLiteral("SubEstoque não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
            txt_produto->setFocus();
            return false;
        }
        disponivel = s.Quantidade;
        onde = QStringLiteral("SubEstoque");
    } else {
        cEstoque e;
        if (!e.LocalizarCodigo(gEmpresa, codigo)) {
            MsgBox(QStringLiteral("Estoque não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
            txt_produto->setFocus();
            return false;
        }
        disponivel = e.Quantidade;
        onde = QStringLiteral("estoque");
    }
    // Selling exactly what is left is allowed: 5,00 in stock accepts 5,00 and refuses 5,01.
    if (disponivel >= quantidade) return true;
    MsgBox(QStringLiteral("Não é permitido tirar cupom fiscal acima da quantidade em estoque.\nA quantidade atual no ") + onde +
               QStringLiteral(" é: ") + Format(disponivel, QStringLiteral("##,###,##0.00")) + QStringLiteral("."),
           kvt::ui::vbInformation, QStringLiteral("Estoque Insuficiente!"));
    return false;
}

bool TelaVendaConveniencia::ValidaCampos()
{
    auto recusa = [](const QString& texto, QWidget* foco) {
        MsgBox(texto, kvt::ui::vbInformation, kAtencao);
        // The field may be null, as for the movement type, where the message is shown and the
        // focus stays put.
        if (foco && foco->isEnabled()) foco->setFocus();
        return false;
    };
    if (!dataDigitada().isValid())
        return recusa(pol_->tela == TipoLoja::Venda2 ? QStringLiteral("Informe a data da venda.")
                                                     : QStringLiteral("Informe a data de abastecimento."),
                      msk_data);
    if (cbo_periodo->currentIndex() < 0) return recusa(QStringLiteral("Escolha o período."), cbo_periodo);
    if (cbo_tipo_movimento->currentIndex() < 0) return recusa(QStringLiteral("Escolha o tipo de movimento."), nullptr);
    // A text that is no number reads as 0 and is refused with the empty one.
    if (txt_numero_cupom->text().trimmed().toInt() <= 0) return recusa(QStringLiteral("Informe o número da nota."), txt_numero_cupom);
    if (dtcboProduto->currentIndex() < 0) return recusa(QStringLiteral("Escolha o produto."), dtcboProduto);
    if (valorDe(txt_valor_unitario) <= kvt::Currency())
        return recusa(QStringLiteral("Informe o valor unitário do produto."), txt_valor_unitario);
    const kvt::Currency quantidade = valorDe(txt_quantidade);
    if (quantidade <= kvt::Currency()) return recusa(QStringLiteral("Informe a quantidade."), txt_quantidade);
    // Exactly 1.000 passes. The company list is looked up just for quantities above that.
    if (quantidade > kvt::Currency(1000) && !kvt::shell::EmpresaNaLista(QStringLiteral("EmpresasSemLimiteQuantidade")))
        return recusa(QStringLiteral("Quantidade acima de 1.000 não será aceita."), txt_quantidade);
    if (valorDe(txt_valor_total) <= kvt::Currency()) return recusa(QStringLiteral("Informe o valor total."), txt_valor_total);
    // Comes last, so the stock is read from the database once the typed fields have passed.
    if (!ValidaEstoque()) {
        txt_quantidade->setFocus();
        return false;
    }
    return true;
}

void TelaVendaConveniencia::PreencheItemVenda()
{
    // Number, date and order are also kept outside venda_, because the closing step finds the sale
    // again with them.
    numeroVenda_ = txt_numero_cupom->text().trimmed().toInt();
    dataVenda_ = dataDigitada();
    ordemVenda_ = txt_ordem->text().trimmed().toInt();
    cMovimentoVendaConveniencia& v = venda_;
    // Emptied first, so fields not set below, such as payment and customer, do not carry over from
    // the record held before.
    v.Limpar();
    v.Empresa = gEmpresa;
    v.NumeroCupom = numeroVenda_;
    v.Ordem = txt_ordem->text().trimmed().toInt();
    v.Data = dataVenda_;
    v.Hora = QTime::fromString(msk_hora->text(), QStringLiteral("HH:mm:ss"));
    v.DataCupom = dataGuardada_;
    v.Periodo = QString::number(periodoEscolhido());
    v.TipoMovimento = QString::number(cbo_tipo_movimento->currentData().toInt());
    v.CodigoProduto = dtcboProduto->currentData().toInt();
    // The price is kept to four decimals and the total to two. The total comes from its box and is
    // not multiplied again, which preserves a scale label's printed amount.
    v.ValorUnitario = valorDe(txt_valor_unitario).round(4);
    v.Quantidade = valorDe(txt_quantidade);
    v.ValorTotal = valorDe(txt_valor_total).round(2, kvt::Rounding::HalfAwayFromZero);
    v.Operador = operadorCodigo_;
    v.CodigoAliquota = produto_.CodigoAliquota;
    v.CodigoGrupo = produto_.CodigoGrupo;
    v.OrigemVenda = caixa_.origem;
    v.Ilha = caixa_.ilha;
    // Tax rate, group and cost come from produto_ while the code comes from the combo, so both
    // must name the same product when this runs.
    v.PrecoCusto = produto_.PrecoCusto;
}

// Reached from a scale label, from entering the quantity or the total, and from Enter in the
// total, so the checks are made here and not by the callers.
void TelaVendaConveniencia::GravaItemVenda()
{
    try {
        if (!ValidaCampos()) return;
        if (!VerificaLiberacaoDigitacao2(produto_.CodigoGrupo, valorDe(txt_valor_total))) return;
        // An item read by barcode is recorded without the question, which lets products be scanned
        // one after another.
        if (!lidoPorCodigoBarra_ &&
            MsgBox(QStringLiteral("Deseja imprimir este ítem?"), kvt::ui::vbQuestion | kvt::ui::vbYesNo,
                   pol_->tela == TipoLoja::Venda2 ? QStringLiteral("Imprime Venda de Conveniência")
                                                  : QStringLiteral("Imprime Pedido de Compra")) != kvt::ui::vbYes) {
            txt_produto->setFocus();
            return;
        }
        // Filled after the question, so an item the operator declines leaves venda_ and the
        // current sale's key as they were.
        PreencheItemVenda();
        const QString registro = QStringLiteral(" - Vlr Unit:") + txt_valor_unitario->text() + QStringLiteral(" - Qtd:") +
                                 txt_quantidade->text() + QStringLiteral(" - Vlr Total:") + txt_valor_total->text();
        // Taken before the transaction, so the log gives the time of the entry whether the
        // recording succeeds or fails.
        const QString hora = kvt::clock::time().toString(QStringLiteral("HH:mm:ss"));
        // The line and its stock decrement are one transaction: the line stays when the decrement
        // fails (its message is told after the commit), and nothing is half-written.
        kvt::pos_services::Avisos avisos;
        bool gravado = false;
        {
            kvt::db::Transacao t(*gConexao);
            // If the transaction did not open, the line is not inserted at all.
            gravado = t.aberta() && venda_.Incluir();
            if (gravado) {
                const kvt::pos_services::ContextoVenda ctx = contextoLoja();
                // Stock, then ledger and product-sale record: each posting is a savepoint of this
                // transaction that undoes itself when it fails, and the line stays; so a product
                // without stock still reaches the ledger.
                kvt::pos_services::SubtraiEstoque(ctx, venda_.CodigoProduto, venda_.Quantidade, 2, &avisos);
                kvt::pos_services::AdicionaVendaProduto(ctx, venda_, &avisos);
                // The commit has the last word: a line inserted but not committed is reported
                // below as not recorded.
                gravado = t.Confirma();
            }
        }
        // The transaction's block has closed, so the message does not hold it open. Notices of the
        // stock postings are not shown on this path, since those postings did not stay either.
        if (!gravado) {
            if (pol_->logFechamento)
                CriaLogConveniencia(hora + QStringLiteral(" - Erro ao incluir venda Produto:") + dtcboProduto->currentText() + registro,
                                    QStringLiteral("Erro ao incluir venda"));
            MsgBox(pol_->tela == TipoLoja::Venda2 ? QStringLiteral("Não foi possível gravar a Venda de Conveniência.")
                                                  : QStringLiteral("Não foi possível gravar o pedido de compra."),
                   kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
            // Returns before the screen is prepared for the next item, so this path does not clear
            // what was typed.
            return;
        }
        if (pol_->logFechamento)
            CriaLogConveniencia(hora + QStringLiteral(" - Venda: Produto:") + dtcboProduto->currentText() + registro);
        kvt::pos_services::MostraAvisos(avisos);
        // Copies keep the recorded line's key steady through the calls below, which work on the
        // same screen object and its members.
        const int numero = numeroVenda_, ordem = venda_.Ordem;
        const QDate data = dataVenda_;
        BuscaRegistro(numero, data, ordem);
        // Comes after the commit, so a first item that fails to be recorded does not open a sale.
        AbreVenda();
        PreparaVenda();
        MontaTextoVenda(numero, data);
    } catch (const std::exception&) {
    }
}

}  // namespace kvt::convenience
