// The sale item: product box and item checks, amounts, customer price rules and credit, the
// approximate-tax text and the fuel voucher. The printing and recording of the item are in
// grava_item.cpp.

#include "pos/item_venda.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/typed_amount.h"
#include "platform/ui.h"
#include "records/cCombustivel.h"
#include "records/cCliente.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cLimiteCreditoCliente.h"
#include "records/cMensagemProduto.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "records/cNcm.h"
#include "records/cParametro.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::pos {

using kvt::ui::MsgBox;

// --- Customer price rules -------------------------------------------------------------------------

Currency PercentualDoPreco(Currency preco, Currency percentual)
{
    // The percentage is held as a plain number, so the product is divided by 100 on its raw value
    // in 128 bits and rounded once, with halves away from zero: 5.00 at 3 gives 15.00, then 0.15.
    const Currency produto = preco * percentual;
    return Currency::fromRaw(roundScaled(Int128(produto.raw()), 100, Rounding::HalfAwayFromZero));
}

// Result is per unit and signed: positive takes money off the price, negative adds to it. A fixed
// price wins over an amount, and an amount over a percentage. At a price of 5.00, a fixed price of
// 4.50 gives 0.50 and one of 5.20 gives -0.20; the desconto flag matters only when there is no
// fixed price.
Currency DescontoUnitario(const RegraPreco& r, Currency preco)
{
    if (r.precoFixo > Currency()) return preco - r.precoFixo;
    const Currency v = r.valor > Currency() ? r.valor : PercentualDoPreco(preco, r.percentual);
    return r.desconto ? v : -v;
}

// Uses the same precedence as DescontoUnitario, so the two must be changed together. With 5.00 a
// unit, a 3% discount, quantity 10 and a former total of 50.00, the unit price becomes 4.85, the
// total 48.50 and desconto 1.50. When the total does not move, both desconto and acrescimo keep
// their initial values.
ItemComRegra AplicaRegraPreco(const RegraPreco& r, Currency unitario, Currency quantidade, Currency totalAntes)
{
    ItemComRegra i;
    if (r.precoFixo > Currency()) {
        i.unitario = r.precoFixo;
    } else {
        const Currency v = r.valor > Currency() ? r.valor : PercentualDoPreco(unitario, r.percentual);
        i.unitario = r.desconto ? unitario - v : unitario + v;
    }
    // Rounding to cents comes before the comparison, so the difference kept is between amounts
    // that can be charged and not between unrounded products.
    i.total = (i.unitario * quantidade).round(2, Rounding::HalfAwayFromZero);
    // The change of the item total is what the item detail keeps: a discount when it fell, a
    // surcharge when it rose (a fixed price may do either).
    if (i.total < totalAntes)
        i.desconto = totalAntes - i.total;
    else if (i.total > totalAntes)
        i.acrescimo = i.total - totalAntes;
    return i;
}

// The customer's own rule hides the group's rule for the same product; the two are not combined.
// With soCliente the group table is not consulted at all. The last field tells callers which table
// the rule came from.
std::optional<RegraPreco> BuscaRegraPreco(int cliente, int grupoDesconto, int produto, bool soCliente)
{
    cMovimentoDescontoPersonalizado c;
    if (c.LocalizarCodigo(cliente, produto))
        return RegraPreco{c.PrecoFixo, c.ValorDescontar, c.PercentualDescontar, c.Desconto, c.PrecoECF, false};
    if (soCliente) return std::nullopt;
    cDescontoGrupoCliente g;
    if (g.LocalizarCodigo(grupoDesconto, produto))
        return RegraPreco{g.ValorFixo, g.Valor, g.Percentual, g.Desconto, g.PrecoECF, true};
    return std::nullopt;
}

QString TextoImpostosAproximados(Currency total, Currency imposto)
{
    // An empty text means there is nothing to print, and this test also keeps a zero total away
    // from the division below.
    if (total <= Currency() || imposto <= Currency()) return QString();
    // The tax is taken as a share of the total: 25.00 on 200.00 is 0.125, shown as 12.50.
    const Currency percentual = (imposto / total * Currency(100)).round(2, Rounding::HalfEven);
    QString t = QStringLiteral("Val.Aprox.Tributos R$ ") + Format(imposto, QStringLiteral("###,##0.00")) + u'(' +
                Format(percentual, QStringLiteral("##0.00")) + QStringLiteral("%) Fonte: IBPT");
    // The text is padded, or cut, to exactly 48 characters.
    return t.leftJustified(48, u' ', true);
}

// The fiscal code is tested before the rate, so for II, NN and FF the rate has no effect. For
// other codes a rate of exactly 5 gives 07, anything above it 03, and a rate of zero or less gives
// an empty index.
QString IndiceDepartamento(const QString& codigoFiscal, Currency aliquota, int codigoGrupo)
{
    if (codigoFiscal == u"II") return QStringLiteral("05");
    if (codigoFiscal == u"NN") return QStringLiteral("06");
    if (codigoFiscal == u"FF") return codigoGrupo == kGrupoCombustivel ? QStringLiteral("02") : QStringLiteral("01");
    if (aliquota > Currency(5)) return QStringLiteral("03");
    if (aliquota > Currency()) return QStringLiteral("07");
    return QString();
}

// Builds a single 200-character text in which every field has a fixed column. The text starts out
// as blanks, so a short value leaves spaces after it and does not shift the fields that follow.
QString TextoValeAbastecimento(int numeroVale, const QString& textoTotal, int cliente, const QString& nomeCliente,
                               int operador, const QString& nomeOperador, bool viaCaixa)
{
    QString t(200, u' ');
    // Positions count from 1. A value is clipped to its field width and to the end of the text, so
    // a long name can neither run into the next field nor lengthen the text.
    auto poe = [&t](int posicao, const QString& s, int max) {
        const QString c = s.left(max);
        for (int i = 0; i < c.size() && posicao - 1 + i < t.size(); ++i) t[posicao - 1 + i] = c[i];
    };
    poe(1, QStringLiteral("VALE ABAST. N. "), 15);
    poe(16, Format(numeroVale, QStringLiteral("000000")), 6);
    // This label fills columns 22 to 38 and includes the blanks that the amount then overwrites,
    // so it has to be written before the amount.
    poe(22, QStringLiteral("   R$            "), 17);
    // The amount ends at column 38, the end of its field.
    const QString valor = textoTotal.trimmed().right(12);
    // Right-aligns by moving the start: "150,00" has 6 characters, starts at column 33 and ends at
    // 38. The 12-character limit keeps the start at column 27 or later, just after the R$.
    poe(39 - int(valor.size()), valor, 12);
    if (cliente > 0) {
        poe(39, Format(cliente, QStringLiteral("000")), 4);
        poe(43, nomeCliente.trimmed(), 40);
    } else {
        // Without a customer, a line to fill in by hand takes the number and name columns, up to
        // column 86, right before the operator's label.
        poe(39, QStringLiteral("          ____________________________          "), 48);
    }
    poe(87, QStringLiteral("Responsável: "), 13);
    poe(100, Format(operador, QStringLiteral("000")), 4);
    poe(104, nomeOperador.trimmed(), 31);
    // Both labels have 18 characters and so end exactly at column 200.
    poe(183, viaCaixa ? QStringLiteral("CAIXA (EMITIDO)   ") : QStringLiteral("CLIENTE (RECEBIDO)"), 18);
    return t;
}

// --- ItemVenda -------------------------------------------------------------------------------------

ItemVenda::ItemVenda(MotorVenda& m) : motor(m), texto(m.pol().manual) {}

// The focus hook is optional; without it the rules run unchanged and the focus just stays where it
// is.
void ItemVenda::foca(const QString& controle)
{
    if (motor.ganchos.foca) motor.ganchos.foca(controle);
}

// The message is shown before the focus moves. A refusal uses its own hook when one is set and the
// ordinary focus hook otherwise; an empty control name leaves the focus alone.
void ItemVenda::recusa(const QString& t, const QString& titulo, const QString& controle)
{
    MsgBox(t, kvt::ui::vbInformation, titulo);
    if (controle.isEmpty()) return;
    if (motor.ganchos.focaRecusado) motor.ganchos.focaRecusado(controle);
    else foca(controle);
}

// The amounts live as text in the screen boxes and are parsed again at each call, so a rule that
// rewrites a box changes what the next reader gets. Text that LeValor can't read counts as zero
// here.
Currency ItemVenda::unitario() const
{
    return LeValor(tela.valorUnitario).value_or(Currency());
}
Currency ItemVenda::quantidade() const { return LeValor(tela.quantidade).value_or(Currency()); }
Currency ItemVenda::total() const { return LeValor(tela.valorTotal).value_or(Currency()); }

// An empty box or one with letters gives 0, the same as a typed "0", which the callers treat as a
// sale without a customer.
int ItemVenda::codigoCliente() const { return tela.cliente.trimmed().toInt(); }

bool ItemVenda::ehValeAbastecimento() const
{
    // The product is recognised by the name on the screen, whatever its case or outer spaces, so
    // renaming it in the register changes the result.
    return tela.nomeProduto.trimmed().toUpper() == u"VALE ABASTECIMENTO";
}

// Tells whether the operator may type the total and have the quantity worked out from it. Fuel
// qualifies in both modes; the configured group counts only in manual mode and only when it is
// above zero.
bool ItemVenda::vendidoPeloTotal() const
{
    return produto.CodigoGrupo == kGrupoCombustivel ||
           (manual() && motor.cfg.grupoValorTotal > 0 && produto.CodigoGrupo == motor.cfg.grupoValorTotal);
}

// The product name in the messages comes from the member produto, not from a parameter, so produto
// must already hold the product being checked. The focus is not moved here; ValidaProduto does
// that itself.
bool ItemVenda::ValidaNcm(int tipo, const QString& codigoNcm)
{
    const QString nome = produto.Nome.trimmed();
    if (codigoNcm.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("O produto ") + nome + QStringLiteral("\r\nEstá cadastrado sem NCM."), kvt::ui::vbInformation,
               QStringLiteral("Produto Sem NCM!"));
        return false;
    }
    cNcm n;
    if (n.LocalizarCodigo(tipo, codigoNcm.trimmed())) return true;
    MsgBox(QStringLiteral("O produto ") + nome + QStringLiteral("\r\nDe NCM:") + codigoNcm +
               QStringLiteral("\r\nEstá sem NCM cadastrado."),
           kvt::ui::vbInformation, QStringLiteral("NCM Inexistente!"));
    return false;
}

// Turns the text of the product box into a product, then checks it and fills in the price. The
// text is narrowed in steps: quantity prefix, scale label, barcode, product code. The order
// matters, as each step rewrites caixa for the next one. On success produto, estoque and the
// screen boxes describe the item, ready for SaiQuantidade and ValidaCampos.
bool ItemVenda::ValidaProduto()
{
    // Cleared first so that each early return below leaves the item marked as not found.
    produtoAchado = false;
    const bool m = manual();
    QString caixa = tela.produto.trimmed();
    // "quantity*code" where shop products are sold: M in shop mode, A and N admitting them;
    // else one.
    const bool multiplicador = m ? motor.cfg.modoLoja : motor.cfg.tipoVenda == u"AUTOMACAO/CONVENIENCIA";
    if (!caixa.isEmpty()) {
        tela.quantidade = QStringLiteral("1");
        const int p = multiplicador ? int(caixa.indexOf(u'*')) : -1;
        if (p >= 0) {
            // "3*1234" gives quantity 3 and leaves "1234" as the code. Only a whole number is read
            // before the asterisk; anything else becomes 0, which ValidaCampos refuses.
            tela.quantidade = QString::number(caixa.left(p).toInt());
            caixa = caixa.mid(p + 1);
        }
    }
    porCodigoBarra = false;
    // Drops the price of an earlier scale label, which would otherwise set the total of this
    // product and record it further down.
    if (m) precoBalanca = Currency();
    std::optional<Currency> pesoBalanca;

    // Replaces caixa, captured by reference, with the code of the product that has this barcode.
    // On failure the box is emptied and the message already shown, so the callers just return.
    auto porBarra = [&](const QString& chave) {
        auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo FROM Produto WHERE [Codigo de Barra] = ?"), {chave});
        if (rs.count() == 0) {
            tela.produto.clear();
            recusa(QStringLiteral("Codigo de Barra não cadastrado!"), QStringLiteral("Erro de Leitura"), QStringLiteral("txt_produto"));
            return false;
        }
        caixa = QString::number(rs.at(0, QStringLiteral("Codigo")).toInt());
        return true;
    };
    // Text longer than 10 characters may be a scale label. When it is one, its key is looked up as
    // a barcode and its value is a weight or a price, depending on modoEtiqueta; the price is kept
    // only in manual mode. Other long text falls through to the plain barcode step.
    if (caixa.size() > 10) {
        if (m) GravaAuditoria(1, motor.pol().formulario, 26, QStringLiteral("CODIGO DE BARRA LIDO:") + caixa);
        if (auto e = LeEtiquetaBalanca(caixa, modoEtiqueta, m && codigoBalancaCompleto)) {
            porCodigoBarra = true;
            if (modoEtiqueta == ModoEtiqueta::Peso)
                pesoBalanca = e->valor;
            else if (m)
                precoBalanca = e->valor;
            if (!porBarra(e->chave)) return false;
        }
    }
    // Up to 5 characters are taken as a product code and anything longer as a barcode. After a
    // scale label caixa already holds the product's code, so a code of up to 5 digits skips this
    // lookup.
    if (caixa.size() > 5) {
        porCodigoBarra = true;
        if (!porBarra(caixa)) return false;
    }
    tela.produto = caixa;
    const int codigo = caixa.toInt();
    // An empty box and text that is not a number both end here, without a message. Clearing
    // produtoCombo makes ValidaCampos ask for a product instead of selling the previous one.
    if (codigo <= 0) {
        tela.produto.clear();
        if (m) {
            tela.quantidade.clear();
            tela.valorUnitario.clear();
            tela.valorTotal.clear();
        }
        tela.produtoCombo = 0;
        return false;
    }
    if (!m) {
        // A product the station blocked for the fiscal coupon is refused before it is read.
        cParametro bloqueio;
        // The code is padded to four digits in the parameter name, so product 12 is looked up as
        // "ECF: BLOQUEIA PRODUTO-0012".
        if (bloqueio.LocalizarNome(1, QStringLiteral("ECF: BLOQUEIA PRODUTO-") + Format(codigo, QStringLiteral("0000"))) &&
            bloqueio.ValorLogico) {
            tela.valorUnitario.clear();
            recusa(QStringLiteral("Produto Bloqueado para emissão de cupom fiscal."), QStringLiteral("Produto Bloqueado!"),
                   QStringLiteral("txt_produto"));
            return false;
        }
    }
    // From here on the member produto holds the record that the group, stock and NCM checks of the
    // other methods read.
    if (!produto.LocalizarCodigo(codigo)) {
        recusa(QStringLiteral("Produto não cadastrado."), QStringLiteral("Atenção!"), QStringLiteral("txt_produto"));
        return false;
    }
    if (motor.cfg.exigeNcm && !ValidaNcm(0, produto.CodigoNcm.trimmed())) {
        foca(QStringLiteral("txt_produto"));
        return false;
    }
    const bool temAliquota = aliquota.LocalizarCodigo(motor.cfg.serieEcf, produto.CodigoAliquota);
    const QString nome = produto.Nome.trimmed();
    // A missing rate gets a warning in manual mode and the sale goes on, while for NFC-e it
    // refuses the product. The CEST test comes after it because it reads the rate record just
    // found.
    if (m && !temAliquota) {
        MsgBox(QStringLiteral("Aliquota inexistente"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    } else if (nfce()) {
        if (!temAliquota) {
            recusa(QStringLiteral("Aliquota não cadastrada!"), QStringLiteral("Erro de Integridade!"), QStringLiteral("txt_produto"));
            return false;
        }
        if (aliquota.CodigoFiscal == u"FF" && produto.Cest.trimmed().isEmpty()) {
            recusa(QStringLiteral("O produto ") + nome + QStringLiteral("\r\né Substituição Tributária e está cadastrado sem CEST."),
                   QStringLiteral("Produto Sem CEST!"), QStringLiteral("txt_produto"));
            return false;
        }
    }
    if (m && abreMensagemProduto) {
        cMensagemProduto mensagem;
        if (mensagem.LocalizarCodigo(gEmpresa, 1, produto.Codigo))
            abreMensagemProduto(QStringLiteral("Mensagem do Produto|@|") + mensagem.Mensagem + QStringLiteral("|@|"));
    }
    if (m && !servicosAceitos && produto.Unidade.trimmed() == u"SRV") {
        tela.produto.clear();
        recusa(QStringLiteral("O produto ") + nome + QStringLiteral(" é um serviço.\nA legislação deste município não aceita ISS no ECF."),
               QStringLiteral("Serviço não Aceito!"), QStringLiteral("txt_produto"));
        return false;
    }
    if (produto.Inativo) {
        recusa(QStringLiteral("O produto ") + nome + QStringLiteral(" está inativo."), QStringLiteral("Produto Inativo!"),
               QStringLiteral("txt_produto"));
        return false;
    }
    if (!produto.ImprimeCupomFiscal) {
        recusa(QStringLiteral("O produto ") + nome + QStringLiteral(" está configurado para não imprimir cupom fiscal."),
               QStringLiteral("Impressão de Cupom Não Autorizada!"), QStringLiteral("txt_produto"));
        return false;
    }
    tela.produtoCombo = codigo;
    tela.nomeProduto = produto.Nome;
    // With no stock service set, the result is the same as for a product without a stock record:
    // the item is refused.
    estoque = servicos.estoque ? servicos.estoque(gEmpresa, codigo) : std::nullopt;
    if (!estoque) {
        tela.valorUnitario.clear();
        recusa(QStringLiteral("Estoque não cadastrado."), QStringLiteral("Erro de Verificação!"), QStringLiteral("txt_valor_unitario"));
        return false;
    }
    // The stock price comes first. In manual mode the fuel's registered price may replace it;
    // otherwise the product's own price stands in when the stock price is zero.
    Currency preco = estoque->precoVenda;
    if (m) {
        if (fuelRegisterPrice) {
            cCombustivel c;
            if (c.LocalizarCodigo(gEmpresa, produto.TipoCombustivel)) preco = c.PrecoVenda;
        }
        precoLista = preco;
        // Zero marks the list total as not yet known; SaiQuantidade or EnterTotal, whichever runs
        // first with a nonzero amount, then sets it.
        totalLista = Currency();
    } else if (preco.isZero()) {
        preco = produto.PrecoVenda;
    }
    tela.valorUnitario = Format(preco, QStringLiteral("###,##0.0000"));
    produtoAchado = true;
    foca(QStringLiteral("txt_quantidade"));
    if (m && leituraBalancaProdutoUm && codigo == 1 && iniciaLeituraBalanca) iniciaLeituraBalanca();
    // A weight label gives the quantity, and the total follows from the price. The item is not
    // recorded here, unlike with a price label.
    if (pesoBalanca) {
        tela.quantidade = Format(*pesoBalanca, QStringLiteral("###,##0.000"));
        tela.valorTotal = Format(TotalItem(preco, *pesoBalanca), QStringLiteral("###,##0.00"));
    } else if (m && precoBalanca > Currency()) {
        // A price label works the other way round: 15.00 at 30.00 a unit gives 0.500. The total
        // box keeps the label's price and is not recomputed from the rounded quantity, so the
        // customer pays what the label says. The item is then recorded at once, without waiting
        // for the operator.
        tela.quantidade = Format(QuantidadePeloTotal(precoBalanca, preco), QStringLiteral("#####,##0.000"));
        tela.valorTotal = Format(precoBalanca, QStringLiteral("#####,##0.00"));
        GravaAuditoria(1, motor.pol().formulario, 26,
                       QStringLiteral("txt_quantidade.Text:") + tela.quantidade + QStringLiteral(" - txt_valor_total.Text:") +
                           tela.valorTotal);
        GravaItem();
    }
    return true;
}

// Recomputes the total from the quantity, overwriting whatever the total box held. EnterTotal does
// the opposite for products sold by their total.
void ItemVenda::SaiQuantidade()
{
    const Currency q = quantidade();
    tela.quantidade = Format(q, QStringLiteral("###,##0.000"));
    const Currency u = unitario();
    // The list total uses the stock price and not the unit price box, and is set only while it is
    // zero, so leaving the quantity box again does not replace it.
    if (manual() && totalLista.isZero() && estoque)
        totalLista = (estoque->precoVenda * q).round(2, Rounding::HalfAwayFromZero);
    tela.valorTotal = Format(TotalItem(u, q), QStringLiteral("###,##0.00"));
}

// Works out the quantity from the typed total: 100.00 at 5.00 a unit gives 20.000. Products not
// sold by total keep their quantity.
void ItemVenda::EnterTotal()
{
    if (!vendidoPeloTotal()) return;
    const Currency t = total();
    tela.valorTotal = Format(t, QStringLiteral("###,##0.00"));
    const Currency q = QuantidadePeloTotal(t, unitario());
    if (manual()) {
        // In manual mode a missing total or price leaves the typed quantity as it was.
        if (t > Currency() && unitario() > Currency()) tela.quantidade = Format(q, QStringLiteral("###,##0.000"));
        if (totalLista.isZero()) totalLista = t;
    } else {
        tela.quantidade = Format(q, QStringLiteral("###,##0.000"));
    }
}

bool ItemVenda::ValidaCliente()
{
    const QString c = tela.cliente.trimmed();
    // A typed "0" or "00" states that the sale has no customer, whereas an empty box without a
    // chosen customer is refused.
    if (tela.clienteCombo > 0 || c == u"0" || c == u"00") return true;
    recusa(QStringLiteral("Escolha o cliente."), QStringLiteral("Atenção!"), QStringLiteral("dtcboCliente"));
    return false;
}

// No customer passes, and so does type 1. Type 2 and above needs a conveniado chosen in the combo.
// An unknown customer gets type 0 and fails. The lookup also leaves the customer's record in
// cliente_.
bool ItemVenda::ValidaClienteConveniado()
{
    const int cliente = codigoCliente();
    if (cliente == 0) return true;
    const int tipo = cliente_.LocalizarCodigo(cliente) ? cliente_.TipoCliente : 0;
    if (tipo < 2 || tela.conveniadoCombo <= 0) return tipo == 1;
    return true;
}

// The last gate before an item is accepted. It stops at the first failure, so the operator sees
// one message and the focus goes to the box concerned. Checks on the screen come first; credit and
// stock, which depend on records and services, come last.
bool ItemVenda::ValidaCampos()
{
    const QString atencao = QStringLiteral("Atenção!");
    auto falha = [&](const QString& t, const QString& controle) {
        recusa(t, atencao, controle);
        return false;
    };
    const bool m = manual();
    // A box whose text is not a number is refused with the box's own message.
    const auto u = LeValor(tela.valorUnitario), q = LeValor(tela.quantidade), t = LeValor(tela.valorTotal);
    const bool combustivel = produto.CodigoGrupo == kGrupoCombustivel;
    if (m) {
        if (!QDate::fromString(tela.dataManual.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
            return falha(QStringLiteral("Informe a data de abastecimento."), QStringLiteral("msk_data"));
        if (tela.periodoManual <= 0) return falha(QStringLiteral("Escolha o período."), QStringLiteral("cbo_periodo"));
    } else {
        // Outside manual mode the date, period and coupon number come from the engine and have no
        // box to correct, so the focus goes back to the product.
        if (!motor.cupom.data.isValid()) return falha(QStringLiteral("Não foi possível definir a data."), QStringLiteral("txt_produto"));
        if (motor.periodoVenda <= 0) return falha(QStringLiteral("Não foi possível definir o período."), QStringLiteral("txt_produto"));
    }
    if (tela.tipoSubEstoque <= 0) return falha(QStringLiteral("Escolha o tipo de Sub-Estoque."), QStringLiteral("cboTipoSubEstoque"));
    const QString c = tela.cliente.trimmed();
    if (tela.clienteCombo <= 0 && c != u"0" && c != u"00") return falha(QStringLiteral("Escolha o cliente."), QStringLiteral("dtcboCliente"));
    if (m && !ValidaClienteConveniado())
        return falha(QStringLiteral("Escolha o cliente_conveniado."), QStringLiteral("dtcboClienteConveniado"));
    if (motor.cupom.numero <= 0)
        return m ? falha(QStringLiteral("Informe o número da nota."), QStringLiteral("txt_numero_cupom"))
                 : falha(QStringLiteral("Não foi possível definir o número do cupom."), QStringLiteral("txt_produto"));
    if (tela.produtoCombo <= 0) return falha(QStringLiteral("Escolha o produto."), QStringLiteral("dtcboProduto"));
    if (!u || *u <= Currency()) return falha(QStringLiteral("Informe o valor unitário do produto."), QStringLiteral("txt_valor_unitario"));
    if (!q || *q <= Currency()) return falha(QStringLiteral("Informe a quantidade."), QStringLiteral("txt_quantidade"));
    const QString maxFmt = QStringLiteral("###,##0");
    if (m) {
        // Fuel and other products have separate maximum quantities; a quantity equal to the
        // maximum is accepted.
        if (combustivel && *q > motor.cfg.quantidadeMaximaCombustivel)
            return falha(QStringLiteral("Quantidade acima de ") + Format(motor.cfg.quantidadeMaximaCombustivel, maxFmt) +
                             QStringLiteral(" não será aceita."),
                         QStringLiteral("txt_quantidade"));
        if (!combustivel && *q > motor.cfg.quantidadeMaximaProduto)
            return falha(QStringLiteral("Quantidade acima de ") + Format(motor.cfg.quantidadeMaximaProduto, maxFmt) +
                             QStringLiteral(" não será aceita."),
                         QStringLiteral("txt_quantidade"));
        if (!t || *t <= Currency()) return falha(QStringLiteral("Informe o valor total."), QStringLiteral("txt_valor_total"));
    } else {
        if (!t || *t <= Currency()) return falha(QStringLiteral("Informe o valor total."), QStringLiteral("txt_valor_total"));
        if (!combustivel && *q > motor.cfg.quantidadeMaximaProduto)
            return falha(QStringLiteral("Quantidade de produtos acima de ") + Format(motor.cfg.quantidadeMaximaProduto, maxFmt) +
                             QStringLiteral(" não será aceita."),
                         QStringLiteral("txt_quantidade"));
        // Outside manual mode only fuel may be sold in fractions: 1.500 of another product is
        // refused.
        if (!combustivel && !QuantidadeInteira(*q)) {
            recusa(QStringLiteral("Produto não será aceito com Quantidade fracionada."), QStringLiteral("Informação Inconsistente!"),
                   QStringLiteral("txt_quantidade"));
            return false;
        }
        // Fuel that comes from a recorded fuelling is exempt from this maximum and from the
        // automation rule below, since both deal with fuel typed in by hand.
        if (combustivel && !doAbastecimento && *q > motor.cfg.quantidadeMaximaCombustivel)
            return falha(QStringLiteral("Quantidade de combustíveis acima de ") +
                             Format(motor.cfg.quantidadeMaximaCombustivel, maxFmt) + QStringLiteral(" não será aceita."),
                         QStringLiteral("txt_quantidade"));
        if (combustivel && !doAbastecimento && automacao) {
            // The boxes are emptied so that the refused fuel can't remain on the screen as a
            // half-entered item.
            tela.produto.clear();
            tela.produtoCombo = 0;
            tela.valorUnitario.clear();
            tela.quantidade.clear();
            tela.valorTotal.clear();
            return falha(QStringLiteral("Combustível somente será aceito pela automação."), QStringLiteral("txt_produto"));
        }
        // ValidaCreditoCliente has already shown its own message when it fails, so only the focus
        // is moved. Manual sales do not pass through this check.
        if (!ValidaCreditoCliente()) {
            foca(QStringLiteral("txt_quantidade"));
            return false;
        }
    }
    if (!ValidaEstoque()) {
        foca(QStringLiteral("txt_quantidade"));
        return false;
    }
    return true;
}

// Stock is checked only when the configuration both asks for a check and updates stock on sales.
// Fuel is exempt. A quantity equal to the stock passes, so the last units can be sold.
bool ItemVenda::ValidaEstoque()
{
    const auto& cfg = motor.cfg;
    if ((!cfg.validaEstoque && !cfg.validaSubEstoque) || !cfg.atualizaEstoque) return true;
    if (produto.CodigoGrupo == kGrupoCombustivel) return true;
    const Currency q = ConverteValor(tela.quantidade);
    const QString titulo = QStringLiteral("Erro de Verificação!");
    Currency atual;
    QString textoEstoque;
    // Automatic sales and shop mode compare with the product's whole stock; other manual sales
    // compare with the sub-stock of the current movement type. The quantity is read again here and
    // not taken from the record ValidaProduto loaded.
    if (!manual() || cfg.modoLoja) {
        const auto e = servicos.estoque ? servicos.estoque(gEmpresa, produto.Codigo) : std::nullopt;
        if (!e) {
            recusa(QStringLiteral("Estoque não cadastrado."), titulo, QStringLiteral("txt_produto"));
            return false;
        }
        if (e->quantidade >= q) return true;
        atual = e->quantidade;
        textoEstoque = manual() ? QStringLiteral("A quantidade atual no estoque é: ") : QStringLiteral("A quantidade atual no Estoque é: ");
    } else {
        const auto s = servicos.subEstoque ? servicos.subEstoque(gEmpresa, produto.Codigo, motor.tipoMovimento) : std::nullopt;
        if (!s) {
            recusa(QStringLiteral("SubEstoque não cadastrado."), titulo, QStringLiteral("txt_produto"));
            return false;
        }
        if (*s >= q) return true;
        atual = *s;
        textoEstoque = QStringLiteral("A quantidade atual no SubEstoque é: ");
    }
    MsgBox(QStringLiteral("Não é permitido tirar cupom fiscal acima da quantidade em estoque.\n") + textoEstoque +
               Format(atual, QStringLiteral("##,###,##0.00")) + u'.',
           kvt::ui::vbInformation, QStringLiteral("Estoque Insuficiente!"));
    return false;
}

bool ItemVenda::ValidaCreditoCliente()
{
    Currency valor = LeValor(tela.valorTotal).value_or(Currency());
    // Items already sold on the same coupon count towards the limit too. totalCupom belongs to the
    // coupon in cupomUltimoItem, so on a new coupon it is left out.
    if (cupomUltimoItem == motor.cupom.numero) valor += totalCupom;
    // The limit applies only from the configured access level number upwards, and only to a chosen
    // customer whose record asks for it. In all other cases the sale passes.
    if (gNivelAcessoUsuario >= nivelRestricaoCredito && tela.clienteCombo > 0 && cliente_.LocalizarCodigo(tela.clienteCombo) &&
        cliente_.ControlaLimite)
        return VerificaLimiteCredito(valor);
    return true;
}

// Expects valor to hold the item plus the coupon so far, as ValidaCreditoCliente passes it. With a
// limit of 1000.00, valor 150.00, duplicatas 700.00 and notas 200.00, the sum of 1050.00 is
// refused; a sum equal to the limit passes.
bool ItemVenda::VerificaLimiteCredito(Currency valor)
{
    const int cliente = tela.clienteCombo;
    cLimiteCreditoCliente l;
    // A customer without a limit record has a limit of zero, so any positive sum is refused.
    const Currency limite = l.LocalizarCodigo(cliente) ? l.LimiteCredito : Currency();
    const Currency duplicatas = servicos.totalDuplicatas ? servicos.totalDuplicatas(gEmpresa, cliente) : Currency();
    const Currency notas = servicos.totalNotas ? servicos.totalNotas(gEmpresa, cliente) : Currency();
    // The item and the coupon are separated again just for the breakdown in the message; the
    // decision uses valor, which already includes both.
    const Currency item = ConverteValor(tela.valorTotal);
    const Currency cupom = cupomUltimoItem == motor.cupom.numero ? totalCupom : Currency();
    if (limite >= valor + duplicatas + notas) return true;
    const QString f = QStringLiteral("###,###,##0.00");
    const QString nl = QStringLiteral("\r\n");
    const QString t = QStringLiteral("O Valor das somas dos débitos é maior que o crédito do cliente.") + nl + nl +
                      QStringLiteral("Valor do Item a Imprimir: ") + Format(item, f) + nl +
                      QStringLiteral("Valor do Cupom já Impresso: ") + Format(cupom, f) + nl +
                      QStringLiteral("Soma dos Valores do Cupom Atual: ") + Format(cupom + item, f) + nl + nl +
                      QStringLiteral("Valor das Duplicatas: ") + Format(duplicatas, f) + nl +
                      QStringLiteral("Valor das Notas de Abastecimento: ") + Format(notas, f) + nl +
                      QStringLiteral("Somatório: ") + Format(notas + duplicatas + cupom + item, f) + nl + nl +
                      QStringLiteral("Saldo do Cliente Concedido no Cadastro: ") + Format(limite, f) + nl +
                      QStringLiteral("Saldo de Crédito Restante: ") + Format(limite - (notas + duplicatas + cupom), f) + nl +
                      QStringLiteral("\n");
    MsgBox(t, kvt::ui::vbInformation, QStringLiteral("Crédito Insuficiente!"));
    return false;
}

// An overdue bill leads to a warning and not to a refusal. The delay must exceed the tolerance,
// which is one day when the customer has no limit record: a bill due on the 10th is silent on the
// 11th and warned about on the 12th.
bool ItemVenda::VerificaDuplicataVencida()
{
    const int cliente = codigoCliente();
    const auto d = servicos.duplicataVencida ? servicos.duplicataVencida(cliente) : std::nullopt;
    if (!d) return false;
    int tolerancia = 1;
    cLimiteCreditoCliente l;
    if (l.LocalizarCodigo(cliente)) tolerancia = l.DiasTolerancia;
    const qint64 dias = d->vencimento.daysTo(kvt::clock::today());
    if (dias > tolerancia)
        MsgBox(QStringLiteral("Cliente tem duplicata em aberto:\nVencimento: ") + Format(d->vencimento, QStringLiteral("dd/mm/yyyy")) +
                   QStringLiteral("\nValor: ") + Format(d->valor, QStringLiteral("###,###,##0.00")) + QStringLiteral("\nCom ") +
                   QString::number(dias) + QStringLiteral(" dias de atraso.\nA tolerância era de ") + QString::number(tolerancia) +
                   QStringLiteral(" dias de atraso."),
               kvt::ui::vbInformation, QStringLiteral("Duplicata em Aberto"));
    return false;
}

// Applies the customer's price rule to the item on the screen. The boxes must still hold the price
// before the rule, because the rule starts from them and writes its result back: a 3% discount
// takes 5.00 to 4.85, and a second call would start from 4.85.
void ItemVenda::VerificaDescontoPersonalizado()
{
    const bool m = manual();
    // Reset before any early return, so an item without a rule can't inherit the discount or
    // surcharge of the previous one.
    descontoItem = acrescimoItem = Currency();
    const Currency q = quantidade();
    if (m) {
        totalPrecoCliente = Currency();
    } else {
        // Outside manual mode the list price and total are set on every call: from the boxes
        // first, then from the stock price when a product was typed and its stock is known. In
        // manual mode they were set earlier, by ValidaProduto and the quantity or total steps.
        totalLista = total();
        precoLista = unitario();
        if (!tela.produto.trimmed().isEmpty() && estoque) {
            precoLista = estoque->precoVenda;
            totalLista = (precoLista * q).round(2, Rounding::HalfAwayFromZero);
        }
    }
    const int cliente = codigoCliente();
    if (cliente <= 0 || (m && tela.produtoCombo <= 0)) return;
    const QString textoCli = QStringLiteral("Preço diferenciado Cli:") + tela.cliente + QStringLiteral(" Prod:") + tela.produto;
    int grupo = 0;
    // The group is looked up only outside manual mode; in manual mode BuscaRegraPreco is told to
    // consider the customer's own rule alone.
    if (!m && cliente_.LocalizarCodigo(cliente)) grupo = cliente_.GrupoDesconto();
    const auto regra = BuscaRegraPreco(cliente, grupo, tela.produtoCombo, m);
    if (!regra) return;
    const QString form = motor.pol().formulario;
    if (m) {
        GravaAuditoria(1, form, 22, textoCli);
        // In manual mode the operator decides. Any answer but yes leaves the boxes untouched and
        // the discount at zero; otherwise the rule is applied with just a notice.
        if (MsgBox(QStringLiteral("Este cliente tem preço diferenciado.\n\nDeseja que o sistema calcule automaticamente?"),
                   kvt::ui::vbYesNo | kvt::ui::vbQuestion, QStringLiteral("Preço Diferenciado para o Cliente")) != kvt::ui::vbYes)
            return;
        GravaAuditoria(1, form, 26,
                       QStringLiteral("Confirmado cálculo de preço diferenciado Cli:") + tela.cliente + QStringLiteral(" Prod:") + tela.produto);
    } else {
        if (regra->doGrupo)
            GravaAuditoria(1, form, 22, QStringLiteral("Preço diferenciado Por Grupo de Cliente:") + QString::number(grupo));
        GravaAuditoria(1, form, 22, textoCli);
        MsgBox(QStringLiteral("Este cliente tem preço diferenciado.\n\nO sistema irá calcular automaticamente!"), kvt::ui::vbInformation,
               QStringLiteral("Preço Diferenciado para o Cliente!"));
    }
    const ItemComRegra r = AplicaRegraPreco(*regra, unitario(), q, total());
    tela.valorUnitario = Format(r.unitario, QStringLiteral("###,###,##0.0000"));
    tela.valorTotal = Format(r.total, QStringLiteral("###,##0.00"));
    descontoItem = r.desconto;
    acrescimoItem = r.acrescimo;
    // A rule may carry a separate price for the coupon. If the rule gives 48.50 for 10 units and
    // precoEcf is 5.00, the boxes show 5.00 and 50.00 while totalPrecoCliente keeps 48.50, the
    // amount under the customer's rule. The discount stays the one worked out from the rule.
    if (m && regra->precoEcf > Currency()) {
        totalPrecoCliente = r.total;
        tela.valorUnitario = Format(regra->precoEcf, QStringLiteral("###,###,##0.0000"));
        tela.valorTotal = Format((regra->precoEcf * q).round(2, Rounding::HalfAwayFromZero), QStringLiteral("###,##0.00"));
    }
}

Currency ItemVenda::DescontoPersonalizado(int cliente, int codigoProduto, Currency valorUnitario)
{
    // The customer's rule, else its group's: every note and discount entry of a sale reads the
    // group here, as the item screen does.
    const int grupoDesconto = cCliente::GrupoDesconto(cliente);
    // The rule is measured against the stock price; the price passed in serves only when there is
    // no stock service or no stock record. No screen box is read, so this also works outside item
    // entry.
    Currency referencia = valorUnitario;
    if (servicos.estoque)
        if (const auto e = servicos.estoque(gEmpresa, codigoProduto)) referencia = e->precoVenda;
    const auto regra = BuscaRegraPreco(cliente, grupoDesconto, codigoProduto, false);
    // The result is per unit, signed as in DescontoUnitario, and zero when neither the customer
    // nor its group has a rule.
    return regra ? DescontoUnitario(*regra, referencia) : Currency();
}

// Adds up the recorded items of a coupon and their approximate tax, then has
// TextoImpostosAproximados word the result. The text is empty when no item contributes a positive
// tax.
QString ItemVenda::CalculaImpostos(int numeroCupom, const QDate& data)
{
    Currency soma, imposto;
    cMovimentoCupomFiscal l;
    cProduto p;
    cNcm n;
    int ordem = 0;
    while (l.LocalizarProximoItem(gEmpresa, motor.cfg.numeroEcf, numeroCupom, data, ordem)) {
        // Cancelled items and items whose product is not found add nothing to either sum.
        if (!l.ItemCancelado && !l.CupomCancelado && p.LocalizarCodigo(l.CodigoProduto)) {
            // ValidaNcm takes the product name for its messages from the member produto, so the
            // item's product is put there for the call. The saved record must be restored, as the
            // item being sold still depends on it.
            const cProduto guardado = produto;
            produto = p;
            const bool ok = ValidaNcm(0, p.CodigoNcm.trimmed());
            produto = guardado;
            // ValidaNcm keeps its NCM record to itself, so the record is read again here for the
            // tax rate.
            if (ok && n.LocalizarCodigo(0, p.CodigoNcm.trimmed())) {
                // The total grows only together with the tax, so the percentage printed covers
                // just the items whose NCM was found.
                soma += l.ValorTotal;
                // Each item is rounded to cents before it is added, with halves going to the even
                // cent: 50.00 at 13.45 gives 6.725, which becomes 6.72.
                imposto += (l.ValorTotal * n.AliquotaAproximada / Currency(100)).round(2, Rounding::HalfEven);
            } else {
                CriaLogCupom(QStringLiteral("CalculaImpostos: - NCM nao localizado. Produto.CodigoNCM=") + p.CodigoNcm);
            }
        }
        // Moves the search past this item. It must run for skipped items too, or the loop would
        // keep finding the same one.
        ordem = l.Ordem;
    }
    const QString t = TextoImpostosAproximados(soma, imposto);
    CriaLogCupom(QStringLiteral("CalculaImpostos: CalculaImpostos=") + t);
    return t;
}

}  // namespace kvt::pos
