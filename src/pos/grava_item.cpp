// The item printed on the workstation's fiscal printer and recorded: the automation screens print
// first and then save (line, fuel register, item detail, stock, product sale); the typed-items
// screen saves first and prints last. After the printer has acted every database step is tried:
// the steps run in one transaction, each under its own savepoint, so a step that fails is undone
// whole while the others are kept; the failures are logged and told once the transaction is over.

#include "pos/item_venda.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/elgin.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/cupom_complementar_arquivo.h"
#include "fiscal/ecf_schalter.h"
#include "fiscal/kvt_ecf_compartilhada.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "records/cBomba.h"
#include "records/cMovimentoAbastecimento.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::pos {

using namespace kvt::devices::bematech;
using namespace kvt::devices::daruma;
using namespace kvt::devices::elgin;
using kvt::ui::MsgBox;

namespace {

// Stamp put in front of printer error lines in the log, for example "05/03/2024 14:07:09". It uses
// the program's own clock, not the printer's date.
QString agora()
{
    return Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")) + u' ' + Format(kvt::clock::time(), QStringLiteral("hh:mm:ss"));
}

}  // namespace

// --- Line and item detail ------------------------------------------------------------------------

void ItemVenda::AtualizaTabelaCupomFiscal()
{
    // Fills the shared line object from the screen, the coupon and the product; nothing reaches
    // the database until GravaRegistrosItem calls Incluir on it. The object is reused from item to
    // item, so a field left unset here would carry the last item's value. A caller with its own
    // Nome, Telefone or NumeroCheque has to set it after this call.
    auto& l = linha();
    auto& c = motor.cupom;
    // Compared with the line's number in GravaRegistrosItem to decide whether totalCupom goes on
    // or starts again.
    cupomUltimoItem = c.numero;
    motor.DefineTipoVenda(produto.CodigoGrupo);
    l.Empresa = gEmpresa;
    l.NumeroCupom = c.numero;
    l.Ordem = c.ordem;
    // On the typed screen both dates come from the typed text, and text that does not match the
    // format gives an invalid date. Elsewhere Data is the coupon's date and DataCupom the
    // printer's. The two can differ, and the item detail is stored under DataCupom.
    l.Data = manual() ? QDate::fromString(tela.dataManual.trimmed(), QStringLiteral("dd/MM/yyyy")) : c.data;
    l.Hora = c.hora;
    l.DataCupom = manual() ? l.Data : c.dataImpressora;
    l.Periodo = QString::number(manual() ? tela.periodoManual : motor.periodoVenda);
    l.TipoMovimento = QString::number(motor.tipoMovimento);
    l.CodigoCliente = codigoCliente();
    l.CodigoConveniado = manual() ? tela.conveniadoCombo : 0;
    l.CodigoProduto = tela.produtoCombo;
    // The typed screen stores the amounts as they were typed. The others derive them: the unit
    // price keeps four decimals and the total two, with a half going away from zero, so 10.125
    // becomes 10.13.
    l.ValorUnitario = manual() ? ConverteValor(tela.valorUnitario) : unitario().round(4);
    l.Quantidade = ConverteValor(tela.quantidade);
    l.ValorTotal = manual() ? ConverteValor(tela.valorTotal) : total().round(2, Rounding::HalfAwayFromZero);
    l.FormaPagamento = 0;
    l.ValorRecebido = Currency();
    descontoImpressora = acrescimoImpressora = Currency();
    // The payment's cheque is the closing's: the line object still holds the last coupon's.
    l.NumeroCheque.clear();
    l.Telefone.clear();
    l.Operador = motor.operador.codigo;
    l.CupomCancelado = false;
    l.ItemCancelado = false;
    l.CodigoAliquota = produto.CodigoAliquota;
    // A closing discount that LeValor cannot read counts as zero and does not stop the item.
    l.ValorDesconto = manual() ? Currency() : LeValor(tela.valorDescontoFechamento).value_or(Currency());
    l.Nome = manual() ? QString() : tela.nomeConsumidor;
    l.CPFCNPJ = manual() ? QString() : tela.cpfCnpj;
    l.TipoCombustivel = produto.TipoCombustivel;
    l.CodigoEcf = motor.cfg.numeroEcf;
    l.CodigoGrupo = produto.CodigoGrupo;
    l.TipoSubEstoque = tela.tipoSubEstoque;
    // Sold here, not brought in from a shop sale.
    l.OrigemVenda.clear();
    // M: the customer's price difference already inside the unit price.
    l.ValorDescontoEmbutido = Currency();
    if (manual() && l.CodigoCliente > 0) {
        l.ValorDescontoEmbutido = DescontoPersonalizado(l.CodigoCliente, l.CodigoProduto, l.ValorUnitario);
    }
    if (motor.pol().tela == TipoTela::Automacao) {
        // On the automation screen the cheque field carries the note number. Empty or non-numeric
        // text converts to 0 and is stored as "0", and "00123" is stored as "123". This has to
        // come after the clearing above.
        const int nota = tela.numeroNota.trimmed().toInt();
        l.NumeroCheque = nota > 0 ? QString::number(nota) : QStringLiteral("0");
    }
}

bool ItemVenda::AtualizaTabelaCupomFiscalItem()
{
    // Builds the detail record from the line object, so AtualizaTabelaCupomFiscal must have run
    // for this same item. The record stays in item_ after the insert, because GravaRegistrosItem
    // reads its discount flag when it adds the item to the coupon text.
    const auto& l = linha();
    item_ = cMovimentoCupomFiscalItem();
    item_.Empresa = gEmpresa;
    item_.NumeroCupom = l.NumeroCupom;
    item_.Ordem = l.Ordem;
    item_.Data = l.DataCupom;
    item_.CodigoProduto = l.CodigoProduto;
    item_.ValorUnitario = l.ValorUnitario;
    item_.Quantidade = l.Quantidade;
    item_.ValorTotal = l.ValorTotal;
    item_.Cancelado = false;
    // The flag tells the price rule's adjustment (the typed-items coupon leaves that line's
    // share of the coupon discount out of its own); the printer's goes beside it.
    item_.DescontoItem = !descontoItem.isZero() || !acrescimoItem.isZero();
    // Two sources are added up: a price rule discount of 0.50 and a printer discount of 0.01 are
    // stored as 0.51. When the item is printed only after recording, the printer's share is still
    // zero here and GravaAjusteImpressora adds it later.
    item_.ValorDesconto = descontoItem + descontoImpressora;
    item_.ValorAcrescimo = acrescimoItem + acrescimoImpressora;
    // The price rule's amounts belong to this item alone. They are cleared before the insert is
    // tried, so they cannot pass to the next item even when the insert fails.
    descontoItem = acrescimoItem = Currency();
    item_.Periodo = l.Periodo.toInt();
    item_.TipoCombustivel = produto.TipoCombustivel;
    item_.CodigoEcf = motor.cfg.numeroEcf;
    item_.CodigoAliquota = produto.CodigoAliquota;
    item_.CodigoGrupo = produto.CodigoGrupo;
    // A false result makes the surrounding step undo this insert, while the line itself stays.
    if (item_.Incluir()) return true;
    CriaLogCupom(QStringLiteral("ERRO: Ao gravar Item do Cupom Fiscal - Numero=") + QString::number(l.NumeroCupom) +
                 QStringLiteral(" - Ordem=") + QString::number(l.Ordem) + QStringLiteral(" - Data=") +
                 Format(l.DataCupom, QStringLiteral("dd/mm/yyyy")) + QStringLiteral(" - Produto=") +
                 QString::number(l.CodigoProduto) + QStringLiteral(" - Quantidade=") + tela.quantidade +
                 QStringLiteral(" - ValorUnitario=") + tela.valorUnitario + QStringLiteral(" - ValorTotal=") + tela.valorTotal);
    return false;
}

// --- Fiscal printer ------------------------------------------------------------------------------

void ItemVenda::ajusteTruncamento(Currency& acrescimo, Currency& desconto)
{
    // Finds the difference between the screen's total and what a truncating printer will compute
    // from the line's price and quantity. Price 2.999 times 10.555 is 31.654445, cut to 31.65;
    // against a screen total of 31.66 the surcharge is 0.01. Both output values are overwritten,
    // and at most one of them ends up above zero.
    const auto& l = linha();
    const Currency a = l.ValorUnitario;
    // A printer set to two quantity decimals loses the third before it multiplies. With 10.555 cut
    // to 10.55 the same price gives 31.63, and the surcharge needed for 31.66 grows to 0.03.
    const Currency b = motor.cfg.casasDecimaisQuantidade == 2 ? l.Quantidade.cut(2) : l.Quantidade;
    const Currency t = (a * b).cut(2);
    const Currency s = total();
    acrescimo = desconto = Currency();
    if (t < s) {
        acrescimo = s - t;
        CriaLogCupom(QStringLiteral("Acrescimo Truncamento  txt_valor_total=") + tela.valorTotal +
                     QStringLiteral(" xTruncaTotalCalculado=") + Format(t, QStringLiteral("0.00")));
    } else if (s < t) {
        desconto = t - s;
        CriaLogCupom(QStringLiteral("Desconto Truncamento   txt_valor_total=") + tela.valorTotal +
                     QStringLiteral(" xTruncaTotalCalculado=") + Format(t, QStringLiteral("0.00")));
    }
}

void ItemVenda::imprimeBematech(const QString& codigo, const QString& descricao, const QString& codigoFiscal,
                                const QString& departamento, const QString& unidade, Currency acrescimo, Currency desconto,
                                bool& ok)
{
    // Sends one item to a Bematech, local or shared, and also serves the NFC-e screen, which
    // passes through for the logging but calls no printer function. The result comes back in ok,
    // and the printer's codes are left in motor.ecf for motivoRecusaImpressora to explain.
    const auto& l = linha();
    const bool m = manual();
    if (partilhada()) {
        // The shared printer sells the item as asked (no truncation adjustment); its reply is kept
        // as the last return code and the item counts as printed.
        const QString sep = QStringLiteral("|@|");
        // The request is one string of nine values in fixed order: code, description, fiscal code,
        // price, quantity, surcharge, discount, department and unit. Each value is followed by the
        // separator, the last one included.
        const QString parametro = codigo + sep + descricao + sep + codigoFiscal + sep +
                                  kvt::fiscal::PrecoBematech(l.ValorUnitario) + sep +
                                  kvt::fiscal::QuantidadeBematech(l.Quantidade) + sep +
                                  kvt::fiscal::AjusteItemBematech(acrescimo) + sep +
                                  kvt::fiscal::AjusteItemBematech(desconto) + sep + departamento + sep + unidade + sep;
        const auto& e = motor.ecf;
        aplicadoPelaImpressora(acrescimo, desconto);
        // A reply that is not a number becomes 0. The value is only kept as the return code, since
        // ok is set to true whatever it is.
        motor.ecf.retornoBematech =
            PedidoCompartilhamentoECF(e.unidade, e.nomeComputador, e.textoMarca, QStringLiteral("Vende Item Departamento"), parametro)
                .trimmed()
                .toInt();
        ok = true;
        return;
    }
    // Replaces the surcharge and discount worked out by ImprimeCupomFiscal. These are measured
    // from the price and quantity held by the line, which are the figures sent to the printer
    // below.
    if (motor.ecf.truncamento) ajusteTruncamento(acrescimo, desconto);
    // Nine digits, three of them decimals.
    const QString preco = kvt::fiscal::PrecoBematech(l.ValorUnitario);
    // The quantity the line stores, all three decimals: the tape's total is the database's.
    const QString qtd = kvt::fiscal::QuantidadeBematech(l.Quantidade);
    const QString acr = kvt::fiscal::AjusteItemBematech(acrescimo);
    const QString des = kvt::fiscal::AjusteItemBematech(desconto);
    // The typed screen logs the whole command and writes an audit entry before the item is sent,
    // so both exist even when the printer then refuses it.
    if (m) {
        CriaLogCupom(u'@' + codigo + u'@' + descricao + u'@' + codigoFiscal + u'@' + preco + u'@' + qtd + u'@' + acr + u'@' + des +
                     u'@' + departamento + u'@' + unidade + u'@');
        const int c = codigoCliente();
        GravaAuditoria(1, motor.pol().formulario, 26,
                       QStringLiteral("ECF:") + QString::number(l.NumeroCupom) + QStringLiteral(" Produto:") + codigo +
                           (c > 0 ? QStringLiteral(" p/Cliente:") : QStringLiteral(" Cliente não identificado pelo usuário:")) +
                           QString::number(c));
    } else {
        CriaLogCupom(QStringLiteral("Bematech_FI_VendeItemDepartamento(CodigoProduto, NomeProduto... CodigoProduto=") + codigo +
                     QStringLiteral(" - NomeProduto=") + descricao);
    }
    // The starting values stand for success. The NFC-e screen skips both printer calls below and
    // so leaves with ok true and all status values at zero.
    int r = 1, ack = 0, st1 = 0, st2 = 0, status = 1;
    if (!nfce()) {
        r = Bematech_FI_VendeItemDepartamento(codigo, descricao, codigoFiscal, preco, qtd, acr, des, departamento, unidade);
        motor.ecf.retornoBematech = r;
        aplicadoPelaImpressora(acrescimo, desconto);
    }
    if (!m) {
        CriaLogCupom(QStringLiteral("Bematech_FI_VendeItemDepartamento - BemaRetorno=") + QString::number(r));
        CriaLogCupom(QStringLiteral("Bematech_FI_RetornoImpressora(xACK, xST1, xST2)"));
    }
    // The status describes the last command the printer received, so no other printer command may
    // come between the sale and this read.
    if (!nfce()) status = Bematech_FI_RetornoImpressora(ack, st1, st2);
    motor.ecf.ack = ack;
    motor.ecf.st1 = st1;
    motor.ecf.st2 = st2;
    const QString erro = QStringLiteral("???? ImprimeCupomFiscal: Bematech_FI_VendeItemDepartamento BemaRetorno=") +
                         QString::number(status) + QStringLiteral(" - xACK=") + QString::number(ack) + QStringLiteral(" - xST1=") +
                         QString::number(st1) + QStringLiteral(" - xST2=") + QString::number(st2);
    if (status != 1) CriaLogCupom(m ? erro : agora() + u' ' + erro);
    // Status bits alone do not refuse an item. With low paper, for instance, the line is logged
    // here, yet ok below depends only on the two return codes being 1.
    if (!m && (st1 != 0 || st2 != 0)) CriaLogCupom(agora() + u' ' + erro);
    ok = status == 1 && r == 1;
}

// Why the printer refused the item, as the brand tells it: the Bematech return code, the meaning of
// its status bits and a Redução Z the printer waits for. Empty for the other brands (their own
// routines have spoken) and for the NFC-e screen.
QString ItemVenda::motivoRecusaImpressora()
{
    const auto& e = motor.ecf;
    if (nfce() || e.marca != MarcaEcf::Bematech) return {};
    namespace b = kvt::devices::bematech;
    static const std::pair<int, const char*> st1[] = {
        {b::ST1_FimDePapel, "Fim de papel"}, {b::ST1_PoucoPapel, "Pouco papel"}, {b::ST1_ErroRelogio, "Erro no relógio"},
        {b::ST1_ImpressoraEmErro, "Impressora em erro"}, {b::ST1_ComandoInexistente, "Comando inexistente"},
        {b::ST1_CupomAberto, "Cupom fiscal aberto"}, {b::ST1_NumeroParametrosInvalido, "Número de parâmetros inválido"}};
    static const std::pair<int, const char*> st2[] = {
        {b::ST2_TipoParametroInvalido, "Tipo de parâmetro inválido"}, {b::ST2_MemoriaFiscalLotada, "Memória fiscal lotada"},
        {b::ST2_ErroMemoriaNaoVolatil, "Erro na memória não volátil"}, {b::ST2_AliquotaNaoProgramada, "Alíquota não programada"},
        {b::ST2_CancelamentoNaoPermitido, "Cancelamento não permitido"}, {b::ST2_ComandoNaoExecutado, "Comando não executado"}};
    QStringList partes;
    // Several bits can be set at once, so each is tested and the texts are joined with commas: low
    // paper and an open coupon together read "Pouco papel, Cupom fiscal aberto."
    for (const auto& [bit, texto] : st1)
        if (e.st1 & bit) partes << QString::fromUtf8(texto);
    for (const auto& [bit, texto] : st2)
        if (e.st2 & bit) partes << QString::fromUtf8(texto);
    // Starts with a blank line because callers append the text directly to their own refusal
    // message. It reads the codes left by the last print attempt, so it has to be called before
    // another printer command replaces them.
    QString t = QStringLiteral("\r\n\r\nBematech: retorno %1 (ACK=%2 ST1=%3 ST2=%4)").arg(e.retornoBematech).arg(e.ack).arg(e.st1).arg(e.st2);
    if (!partes.isEmpty()) t += QStringLiteral("\r\n") + partes.join(QStringLiteral(", ")) + u'.';
    if (EcfBematechReducaoZPendente())
        t += QStringLiteral("\r\nRedução Z pendente: faça a Redução Z do dia anterior antes de vender.");
    return t;
}

namespace {
// The product's tax as the Schalter and Mecaf item commands take it: the substitution, exempt and
// untaxed codes as they are, a rate by its position on the printer.
QString codigoFiscalItem(const QString& codigoFiscal)
{
    // " t3 " becomes "T3" and then "03", and "7" becomes "07". FF, II and NN pass unchanged, and a
    // code that is not a number after its optional T is returned trimmed and in capitals.
    const QString c = codigoFiscal.trimmed().toUpper();
    if (c == u"FF" || c == u"II" || c == u"NN") return c;
    bool ok = false;
    const int n = c.mid(c.startsWith(u'T') ? 1 : 0).toInt(&ok);
    return ok ? Format(n, QStringLiteral("00")) : c;
}
QString aliquotaMecaf(const QString& codigoFiscal)
{
    // Builds a letter and two digits from the same normal form: "FF" gives "F00" and "T3" gives
    // "T03".
    const QString c = codigoFiscalItem(codigoFiscal);
    if (c == u"FF" || c == u"II" || c == u"NN") return c.left(1) + QStringLiteral("00");
    return u'T' + c;
}
}  // namespace

// Opens the coupon if it is closed, works out the adjustment that makes the printed total match
// the screen, and sends the item by the brand's own command. The line object must already be
// filled. The result says whether the caller may treat the item as printed, with the exception of
// the Quick and Elgin on the typed screen, where it is always false and GravaItem does not use it.
bool ItemVenda::ImprimeCupomFiscal()
{
    auto& e = motor.ecf;
    auto& c = motor.cupom;
    const bool m = manual();
    // Cleared for each print, so the amounts that reach the item detail can only come from this
    // attempt.
    descontoImpressora = acrescimoImpressora = Currency();
    // With the printer offline nothing is sent, but the coupon is marked open and the item is
    // answered as printed, so recording goes on.
    if (!e.online) {
        c.estado = QStringLiteral("A");
        motor.DesligaVerificacaoZUQ();
        return true;
    }
    const auto& l = linha();
    const MarcaEcf marca = e.marca;
    // Bematech, Daruma and Quick are driven from every screen; Elgin, Schalter and Mecaf only from
    // the typed-items screen. The NFC-e screen is accepted whatever the brand.
    const bool servida = marca == MarcaEcf::Bematech || marca == MarcaEcf::Daruma || marca == MarcaEcf::Quick ||
                         (m && (marca == MarcaEcf::Elgin || marca == MarcaEcf::Schalter || marca == MarcaEcf::Mecaf));
    if (!nfce() && !servida) {
        // A brand this screen does not drive: the item cannot be confirmed.
        c.estado = QStringLiteral("A");
        return false;
    }
    // Customer identification at the opening.
    QString id, nome, endereco;
    const int cli = codigoCliente();
    cCliente cliente;
    // The company number wins when the customer has both documents. With no customer, or one that
    // is not found, the identification, name and address stay empty and the coupon opens without
    // them.
    if (cli > 0 && cliente.LocalizarCodigo(cli)) {
        if (!cliente.CGC.trimmed().isEmpty())
            id = FormataCnpj(cliente.CGC);
        else if (!cliente.CPF.trimmed().isEmpty())
            id = FormataCpf(cliente.CPF);
        nome = tela.nomeCliente;
        endereco = cliente.Endereco + QStringLiteral(", ") + cliente.Bairro + QStringLiteral(", ") + cliente.Cidade;
    }
    // F is a closed coupon and A an open one, so the opening is sent only for the first item. The
    // state changes before the command goes out; when a local Bematech refuses to open, it is put
    // back to F so that the next attempt opens again.
    if (c.estado == u"F") {
        c.estado = QStringLiteral("A");
        motor.DesligaVerificacaoZUQ();
        if (!nfce()) {
            switch (marca) {
            case MarcaEcf::Bematech: {
                if (partilhada()) {
                    // The printer of another computer: the opening goes as its request.
                    e.retornoBematech = PedidoCompartilhamentoECF(e.unidade, e.nomeComputador, e.textoMarca, QStringLiteral("Abre Cupom"),
                                                                  QStringLiteral("|@|"))
                                            .trimmed()
                                            .toInt();
                    break;
                }
                int ack = 0, st1 = 0, st2 = 0;
                if (!m) CriaLogCupom(QStringLiteral("Bematech_FI_AbreCupom(xString)"));
                // The typed screen opens without identification; the other screens pass the
                // formatted customer document.
                const int r = Bematech_FI_AbreCupom(m ? QString() : id);
                e.retornoBematech = r;
                if (!m) {
                    CriaLogCupom(QStringLiteral("Bematech_FI_AbreCupom(xString)=") + id + QStringLiteral(" - BemaRetorno=") +
                                 QString::number(r));
                    CriaLogCupom(QStringLiteral("Bematech_FI_RetornoImpressora(xACK, xST1, xST2)"));
                }
                const int status = Bematech_FI_RetornoImpressora(ack, st1, st2);
                e.ack = ack;
                e.st1 = st1;
                e.st2 = st2;
                if (!m)
                    CriaLogCupom(QStringLiteral("Bematech_FI_RetornoImpressora(xACK, xST1, xST2) xACM=") + QString::number(ack) +
                                 QStringLiteral(" - xST1=") + QString::number(st1) + QStringLiteral(" - xST2=") +
                                 QString::number(st2));
                const QString erro = QStringLiteral("???? ImprimeCupomFiscal: Bematech_FI_AbreCupom BemaRetorno=") +
                                     QString::number(m ? status : r) + QStringLiteral(" - xACK=") + QString::number(ack) +
                                     QStringLiteral(" - xST1=") + QString::number(st1) + QStringLiteral(" - xST2=") +
                                     QString::number(st2);
                // The status read answers 1 whenever the printer is on: the opening's own code says
                // whether the coupon opened.
                if (m && (status != 1 || r != 1)) {
                    CriaLogCupom(erro);
                    c.estado = QStringLiteral("F");
                    return false;
                }
                // Outside the typed screen a failed status read does not stop the sale: only the
                // opening's own code does. Status bits that are set go to the log below and the
                // item continues.
                if (!m && r != 1) {
                    CriaLogCupom(agora() + u' ' + erro);
                    c.estado = QStringLiteral("F");
                    return false;
                }
                if (!m && (st1 != 0 || st2 != 0)) CriaLogCupom(agora() + u' ' + erro);
                break;
            }
            case MarcaEcf::Quick: EcfQuickAbreCupomFiscal(nome, endereco, id); break;
            case MarcaEcf::Elgin: Elgin_AbreCupomMFD(id.left(26), nome.left(30), endereco.left(80)); break;
            case MarcaEcf::Daruma: Daruma_FI_AbreCupom(id); break;
            case MarcaEcf::Schalter: ImprimeCabecalhoSchalter(0); break;
            case MarcaEcf::Mecaf: kvt::devices::mecaf::AbreCupomFiscal(); break;
            default: break;
            }
        }
    }

    // The printed total must be the screen's: the difference goes as the item's surcharge or
    // discount, measured against the total the printer itself computes (cut by a printer that
    // truncates, rounded by one that does not).
    const Currency p = unitario() * quantidade();
    // Price 3.459 times 10.555 is 36.509745: a truncating printer reaches 36.50 and a rounding one
    // 36.51. With 36.51 on the screen the first needs a surcharge of 0.01 and the second nothing.
    // Since the two totals are compared both ways, only one of surcharge and discount can be above
    // zero.
    const Currency w = e.truncamento ? p.cut(2) : p.round(2, Rounding::HalfAwayFromZero);
    const Currency s = total();
    Currency acrescimo = w < s ? s - w : Currency();
    Currency desconto = s < w ? w - s : Currency();
    const QString x = Format(w, QStringLiteral("###,##0.00"));
    if (m) {
        if (acrescimo > Currency())
            CriaLogCupom(QStringLiteral("Acrescimo  txt_valor_total=") + tela.valorTotal + QStringLiteral(" xString=") + x +
                         QStringLiteral(" x_valor_desconto=") + Format(acrescimo, QStringLiteral("0.00")));
        if (desconto > Currency())
            CriaLogCupom(QStringLiteral("Desconto   txt_valor_total=") + tela.valorTotal + QStringLiteral(" xString=") + x +
                         QStringLiteral(" x_valor_desconto=") + Format(desconto, QStringLiteral("0.00")));
        CriaLogCupom(QStringLiteral("teste  txt_valor_total=") + tela.valorTotal + QStringLiteral(" xString=") + x +
                     QStringLiteral(" x_valor_desconto=") + Format(desconto, QStringLiteral("0.00")));
    } else if (acrescimo > Currency(50)) {
        // Outside the typed screen a surcharge above 50.00 is dropped: a gap of 60.00 is not added
        // to the item, while one of exactly 50.00 still is.
        acrescimo = Currency();
    }

    const QString codigoFiscal = aliquota.CodigoFiscal;
    const QString departamento = IndiceDepartamento(codigoFiscal, aliquota.AliquotaImposto, produto.CodigoGrupo);
    QString codigo = Format(l.CodigoProduto, QStringLiteral("#,##0"));
    const QString descricao = produto.Nome;
    const QString unidade = produto.Unidade.left(2);
    // The bar code replaces the product code only on this path; the brands below print the
    // internal code. The NFC-e screen comes here whatever the printer brand and always answers
    // true.
    if (nfce() || marca == MarcaEcf::Bematech) {
        if (!produto.CodigoBarra.trimmed().isEmpty()) codigo = produto.CodigoBarra.trimmed();
        bool ok = false;
        imprimeBematech(codigo, descricao, codigoFiscal, departamento, unidade, acrescimo, desconto, ok);
        return nfce() || ok;
    }
    switch (marca) {
    case MarcaEcf::Daruma: {
        // The Daruma command has a single adjustment value, so a surcharge travels as a negative
        // discount. A truncation surcharge of 0.02 becomes -0.02 here, and is turned back into a
        // surcharge of 0.02 when it is noted after the sale.
        if (e.truncamento) {
            Currency a, d;
            ajusteTruncamento(a, d);
            desconto = a > Currency() ? -a : d;
        }
        const int r = Daruma_FI_VendeItem(codigo, descricao, codigoFiscal, unidade,
                                          Format(l.Quantidade, QStringLiteral("0000.000")), 3,
                                          Format(l.ValorUnitario, QStringLiteral("000000.000")), QStringLiteral("$"),
                                          Format(desconto, QStringLiteral("00000000.00")));
        // A negative discount is how the Daruma adds to the item.
        aplicadoPelaImpressora(desconto < Currency() ? -desconto : Currency(), desconto > Currency() ? desconto : Currency());
        // RetornoErroDaruma runs before the log line is put together, because that line quotes
        // e.erroDaruma.
        if (r != 1) {
            motor.RetornoErroDaruma();
            int ack = 0, st1 = 0, st2 = 0;
            Daruma_FI_RetornoImpressora(ack, st1, st2);
            CriaLogCupom(QStringLiteral("???? ImprimeCupomFiscal: Daruma_FI_VendeItem BemaRetorno=") + QString::number(r) +
                         QStringLiteral(" - lAck=") + QString::number(ack) + QStringLiteral(" - lSt1=") + QString::number(st1) +
                         QStringLiteral(" - lSt2=") + QString::number(st2) + QStringLiteral(" - lErroExtendido=") + e.erroDaruma);
            return false;
        }
        return true;
    }
    case MarcaEcf::Quick:
        EcfQuickVendeItem(true, m ? IndiceAliquota(codigoFiscal) : -2, 0, codigo, QString(), descricao, Currency(),
                          l.ValorUnitario, l.Quantidade, m ? unidade : produto.Unidade);
        // The Quick takes the adjustment as a second command aimed at the item's order number, so
        // the sale has to come first. The amount is noted as applied only when that command
        // succeeds; otherwise the item detail keeps no printer adjustment.
        if ((acrescimo > Currency() || desconto > Currency()) && EcfQuickAcresceItemFiscal(l.Ordem, false, acrescimo, desconto))
            aplicadoPelaImpressora(desconto > Currency() ? Currency() : acrescimo, desconto);
        // The sale command's outcome is not read. Other screens get true, so that recording
        // follows; the typed screen gets false, which GravaItem ignores because it has already
        // recorded the item.
        return !m;
    case MarcaEcf::Elgin: {
        // The item is sold with both adjustments at zero. The correction is made afterwards, from
        // the printer's own subtotal, once the printer has done its rounding.
        const int r = Elgin_VendeItemDepartamento(codigo, descricao, codigoFiscal, Format(l.ValorUnitario, QStringLiteral("0000.000")),
                                                  Format(l.Quantidade, QStringLiteral("000.000")), QStringLiteral("0,00"),
                                                  QStringLiteral("0,00"), QStringLiteral("00"), unidade);
        if (r != 1)
            MsgBox(QStringLiteral("Retorno da Ecf Elgin=") + QString::number(r), kvt::ui::vbCritical,
                   QStringLiteral("Erro ao Imprimir Ítem Departamento"));
        // The printer's subtotal made equal to the coupon's: the item takes the difference.
        QString sub(14, u' ');
        Elgin_SubTotal(sub);
        // The subtotal comes as digits whose last two are decimals, hence the division:
        // "00000000012345" is 123.45.
        const Currency subtotal = ConverteValor(sub.trimmed()) / Currency(100);
        // The items printed before this one, as their lines hold them (this line itself, already
        // written on this screen, is counted once).
        const Currency anteriores =
            l.Ordem == 1 ? Currency()
                         : gConexao
                               ->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Cupom_Fiscal"
                                                               " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ?"
                                                               "   AND Data = ? AND Ordem < ? AND [Item Cancelado] = 0"),
                                                {l.Empresa, l.CodigoEcf, l.NumeroCupom, l.Data, l.Ordem})
                               .toCurrency();
        // With 100.00 in earlier lines and 31.66 in this one, the expected subtotal is 131.66. If
        // the printer shows 131.65, the item gets a surcharge of 0.01; if it shows 131.67, a
        // discount of 0.01. The amount is noted only when the printer answers 1.
        const Currency esperado = anteriores + l.ValorTotal;
        const QString item = Format(l.Ordem, QStringLiteral("000"));
        if (subtotal > esperado) {
            if (Elgin_AcrescimoDescontoItemMFD(item, QStringLiteral("D"), QStringLiteral("$"), (subtotal - esperado).toPlainString()) == 1)
                aplicadoPelaImpressora(Currency(), subtotal - esperado);
        } else if (subtotal < esperado) {
            if (Elgin_AcrescimoDescontoItemMFD(item, QStringLiteral("A"), QStringLiteral("$"), (esperado - subtotal).toPlainString()) == 1)
                aplicadoPelaImpressora(esperado - subtotal, Currency());
        }
        return false;
    }
    case MarcaEcf::Schalter: {
        // Quantity "002,500"; price with three decimals and no separator.
        const QString q = Format(l.Quantidade, QStringLiteral("000.000"));
        QString preco = Format(l.ValorUnitario, QStringLiteral("#####0.000"));
        preco.remove(QLatin1Char(','));
        const int r = kvt::devices::schalter::ecfVendaItem3d(Format(l.CodigoProduto, QStringLiteral("0000")), descricao,
                                                            q.left(3) + u',' + q.mid(4, 3), preco, codigoFiscalItem(codigoFiscal),
                                                            produto.Unidade, QStringLiteral("3"));
        // Schalter and Mecaf answer 0 for success, unlike Bematech, Daruma and Elgin, which answer
        // 1.
        if (r == 0) return true;
        CriaLogCupom(QStringLiteral("???? ImprimeCupomFiscal: ecfVendaItem3d Retorno=") + QString::number(r) + QStringLiteral(" - Numero=") +
                     QString::number(l.NumeroCupom) + QStringLiteral(" - Ordem=") + QString::number(l.Ordem));
        return false;
    }
    case MarcaEcf::Mecaf: {
        // The Mecaf takes bare digits of fixed width: a quantity of 2.5 goes as "002500", with
        // three decimals, and a price of 3.46 as "00000000346", with two. The code and description
        // are padded with blanks and cut to 13 and 38 characters.
        QString q = Format(l.Quantidade, QStringLiteral("000.000"));
        QString preco = Format(l.ValorUnitario, QStringLiteral("000000000.00"));
        q.remove(QLatin1Char(','));
        preco.remove(QLatin1Char(','));
        const int r = kvt::devices::mecaf::VendaItem(0, q.right(6), preco.right(11), aliquotaMecaf(codigoFiscal), 38,
                                                     QStringLiteral("000000000000000"), produto.Unidade.left(2),
                                                     Format(l.CodigoProduto, QStringLiteral("0000")).leftJustified(13).left(13), 49,
                                                     produto.Nome.leftJustified(38).left(38), QString());
        if (r == 0) return true;
        CriaLogCupom(QStringLiteral("???? ImprimeCupomFiscal: VendaItem Retorno=") + QString::number(r) + QStringLiteral(" - Numero=") +
                     QString::number(l.NumeroCupom) + QStringLiteral(" - Ordem=") + QString::number(l.Ordem));
        return false;
    }
    default: return false;
    }
}

// --- Recording -----------------------------------------------------------------------------------

QStringList ItemVenda::GravaRegistrosItem(bool imprime)
{
    // Returns the messages shown to the operator, in the order of the steps; an empty list means
    // that everything was recorded. GravaItemCupom and GravaItem recognise a lost line or a
    // refused print by the text of the first message, so those wordings must change here and there
    // together.
    QStringList falhas;
    auto& l = linha();
    const bool m = manual();
    const bool combustivel = l.CodigoGrupo == kGrupoCombustivel;
    const QString chave = QStringLiteral(" Numero=") + QString::number(l.NumeroCupom) + QStringLiteral(" - Ordem=") +
                          QString::number(l.Ordem) + QStringLiteral(" - Produto=") + QString::number(l.CodigoProduto);
    struct Falha {
        QString mensagem, titulo, log;
    };
    // Failures are collected and not shown at once, because a message box waits for the operator
    // and would hold the transaction open meanwhile.
    std::vector<Falha> erros;
    bool linhaGravada = false;
    {
        kvt::db::Transacao t(*gConexao);
        // Runs one step under its savepoint and keeps its messages if it fails. The result matters
        // only for the line, on which the rest depends; the other steps go on regardless of one
        // another.
        auto passo = [&](const std::function<bool()>& corpo, const QString& mensagem, const QString& titulo, const QString& log) {
            const bool ok = kvt::db::EmPasso(*gConexao, corpo);
            if (!ok) erros.push_back({mensagem, titulo, log + chave});
            return ok;
        };
        linhaGravada = passo([&] { return l.Incluir(); }, QStringLiteral("Não foi possível incluir o cupom fiscal."),
                             QStringLiteral("Erro de Integridade."), QStringLiteral("ERRO: Ao incluir o cupom fiscal -"));
        // The item goes to the printer once its line is sure to be taken; a refused item takes its
        // line back.
        bool recusado = false;
        // The order of the tests matters: a line that could not be inserted must not reach the
        // printer. Printing happens while the transaction is still open, which is what allows a
        // refusal to take the line back.
        if (linhaGravada && imprime && !ImprimeCupomFiscal()) {
            recusado = true;
            linhaGravada = false;
        }
        // Without its line the item posts nothing: no stock, note, shop line or product sale.
        if (linhaGravada) {
            // The services are optional callbacks, and one that is not set is passed over without
            // an error. This one lowers the fuel stock and is not used by the typed screen.
            if (!m && combustivel && servicos.subtraiEstoqueCombustivel)
                passo([&] { return servicos.subtraiEstoqueCombustivel(l); },
                      QStringLiteral("Não foi possível baixar o estoque do combustível."), QStringLiteral("Erro de Integridade."),
                      QStringLiteral("ERRO: Ao baixar o combustivel do cupom fiscal -"));
            passo([&] { return AtualizaTabelaCupomFiscalItem(); }, QStringLiteral("Não foi possível incluir item do cupom fiscal."),
                  QStringLiteral("Erro de Integridade!"), QStringLiteral("ERRO: Ao incluir item do cupom fiscal -"));
            if (m && motor.cfg.modoLoja && servicos.vendaConveniencia)
                passo([&] { return servicos.vendaConveniencia(l); }, QStringLiteral("Não foi possível incluir venda de conveniencia."),
                      QStringLiteral("Erro de Integridade!"),
                      QStringLiteral("ERRO: movimento_cupom_fiscal.GravaVendaConveniencia: Erro ao gravar venda de conveniencia -"));
            if (motor.cfg.atualizaEstoque && servicos.subtraiEstoque)
                passo([&] { return servicos.subtraiEstoque(l.CodigoProduto, ConverteValor(tela.quantidade), tela.tipoSubEstoque); },
                      QStringLiteral("Não foi possível baixar o estoque do produto."), QStringLiteral("Erro de Integridade."),
                      QStringLiteral("ERRO: Ao baixar o estoque do cupom fiscal -"));
            if (m) {
                const QString opcoes = motor.cfg.opcoesSistema;
                // The ninth character of the options string turns on the fuelling note, which also
                // needs a customer. A string shorter than nine characters yields an empty piece
                // and counts as off.
                if (opcoes.mid(8, 1) == u"S" && l.CodigoCliente > 0) {
                    if (servicos.notaAbastecimento)
                        passo([&] { return servicos.notaAbastecimento(l); },
                              QStringLiteral("Não foi possível gravar a nota de abastecimento."), QStringLiteral("Erro de Integridade."),
                              QStringLiteral("ERRO: Ao gravar nota de abastecimento -"));
                } else if (tela.formaPagamento == 5) {
                    CriaLogCupom(QStringLiteral("ERRO: Nao sera gravada no caixa e nem no contas a receber. l_codigo_cliente =") +
                                 QString::number(l.CodigoCliente));
                    // Added by hand and not through a step, so nothing is undone and the item
                    // remains recorded. The log text is empty because the line above has already
                    // logged it, and the title's opening words select the critical icon below.
                    erros.push_back({QStringLiteral("Erro: Nota nao sera gravada no caixa e nem no contas a receber!"),
                                     QStringLiteral("Erro Grave Nota nao Integrada!"), QString()});
                }
            }
            // Fuel is left out of the product sales. So is an item that comes from a fuelling,
            // except on the typed screen.
            if (!combustivel && motor.cfg.atualizaEstoque && (m || !doAbastecimento) && servicos.adicionaVendaProduto)
                passo([&] { return servicos.adicionaVendaProduto(l); }, QStringLiteral("Não foi possível gravar a venda do produto."),
                      QStringLiteral("Erro de Integridade."), QStringLiteral("ERRO: Ao gravar venda do produto -"));
        }
        // A refusal undoes the whole transaction, so the messages gathered so far no longer apply
        // and a single one replaces them. The printer's reason is appended to it, which is why
        // GravaItem compares only the beginning of the text.
        if (recusado) {
            t.Cancela();
            erros.clear();
            erros.push_back({QStringLiteral("Não foi possível imprimir este ítem do cupom fiscal.") + motivoRecusaImpressora(),
                             QStringLiteral("Erro de Comunicação."), QString()});
        } else if (!t.Confirma()) {
            // Nothing of the item reached the database.
            linhaGravada = false;
            // A failed commit loses every step, including those that had succeeded. The message is
            // the same as for a line that could not be inserted, so both callers treat the two
            // cases alike.
            erros.clear();
            erros.push_back({QStringLiteral("Não foi possível incluir o cupom fiscal."), QStringLiteral("Erro de Integridade."),
                             QStringLiteral("ERRO: Ao confirmar a gravacao do cupom fiscal -") + chave});
        }
    }
    if (servicos.mostraAvisos) servicos.mostraAvisos();
    for (const Falha& f : erros) {
        if (!f.log.isEmpty()) CriaLogCupom(f.log);
        MsgBox(f.mensagem, f.titulo.startsWith(u"Erro Grave") ? kvt::ui::vbCritical : kvt::ui::vbInformation, f.titulo);
        falhas << f.mensagem;
    }
    if (linhaGravada) {
        // The running total starts again at the first item or when the coupon number differs. With
        // 50.00 so far, a second item of 12.50 gives 62.50; as item 1 of a new coupon it gives
        // 12.50.
        totalCupom = (cupomUltimoItem == l.NumeroCupom && l.Ordem > 1 ? totalCupom : Currency()) + l.ValorTotal;
        // The line object holds the line just written, as the next coupon number reads it.
        texto.adiciona(l, produto.Nome, produto.Unidade, aliquota.CodigoFiscal, !item_.DescontoItem || !m);
    }
    return falhas;
}

// False means that the caller must stop without recording: either the operator declined, and the
// focus returns to the product, or a fuel voucher was printed in place of the item. An item read
// by bar code skips the question but can still be a voucher.
bool ItemVenda::confirmaImpressao()
{
    if (!porCodigoBarra && MsgBox(QStringLiteral("Deseja imprimir este ítem?"), kvt::ui::vbYesNo | kvt::ui::vbQuestion,
                                  QStringLiteral("Imprime Cupom Fiscal")) != kvt::ui::vbYes) {
        foca(QStringLiteral("txt_produto"));
        return false;
    }
    if (ehValeAbastecimento()) {
        // The voucher is printed instead of an item, and the operator identifies again.
        ImprimeValeAbastecimento();
        if (motor.ganchos.mostraIdentificacao) motor.ganchos.mostraIdentificacao();
        return false;
    }
    return true;
}

// Print-first path: number the coupon, validate, fill the line, print, then record. The result
// says whether the line is in the database, so it is true even when a later step such as the stock
// failed.
bool ItemVenda::GravaItemCupom()
{
    auto& c = motor.cupom;
    if (c.ordem == 1) {
        // Before the first item the coupon number is read again if the clock has moved to another
        // minute since the coupon began. A start at 10:05:50 and an item at 10:06:05 count as one
        // minute apart, though only 15 seconds passed. A start time that is not valid also forces
        // the reading, and the NFC-e screen always reads.
        const qint64 agoraMin = kvt::clock::now().toSecsSinceEpoch() / 60;
        const qint64 inicioMin = c.inicio.isValid() ? c.inicio.toSecsSinceEpoch() / 60 : -1;
        if (nfce() || agoraMin - inicioMin > 0) motor.BuscaNumeroCupomEcf();
    }
    if (!ValidaCampos() || !motor.VerificaLiberacaoDigitacao2(c.data, QString::number(motor.periodoVenda))) {
        doAbastecimento = false;
        return false;
    }
    if (doAbastecimento) {
        AtualizaTabelaCupomFiscal();
        // Set after the line is filled, since filling it writes Nome and clears Telefone. A
        // fuelling goes straight to printing, without the confirmation question.
        linha().Nome = tela.identificacaoAbastecimento;
        // The fuelling's totalizer and its pump, nozzle and tank, for the NFC-e request's fuel fields.
        cMovimentoAbastecimento a;
        if (a.LocalizarCodigo(gEmpresa, tela.dataAbastecimento, tela.horaAbastecimento, tela.bicoAbastecimento))
            linha().Telefone = Format(Currency(a.Encerrante), QStringLiteral("#######.00"));
        cBomba b;
        // Three two-digit parts in a row: pump 3, code 12 and tank 1 give "031201". If the record
        // is not found, the field keeps what the filling left in it.
        if (b.LocalizarCodigo(gEmpresa, tela.bicoAbastecimento))
            linha().NumeroCheque = Format(int(b.NumeroBomba), QStringLiteral("00")) + Format(int(b.Codigo), QStringLiteral("00")) +
                                   Format(int(b.NumeroTanque), QStringLiteral("00"));
    } else {
        if (nfce()) {
            linha().Telefone = Format(Currency::fromRaw(10001110), QStringLiteral("#######.00"));
            linha().NumeroCheque = QStringLiteral("010101");
        }
        if (!confirmaImpressao()) return false;
        // Filling the line clears or replaces these two fields, so the NFC-e values are held aside
        // and put back afterwards.
        const QString fone = linha().Telefone, cheque = linha().NumeroCheque;
        AtualizaTabelaCupomFiscal();
        if (nfce()) {
            linha().Telefone = fone;
            linha().NumeroCheque = cheque;
        }
    }
    bool gravado = false;
    // Stays 0 unless the printer accepted the item and its line was then lost. In that case it
    // holds the number of the coupon that has a printed item with no line behind it.
    cupomImpressoSemLinha = 0;
    if (!ImprimeCupomFiscal()) {
        MsgBox(QStringLiteral("Não foi possível imprimir este ítem do cupom fiscal.") + motivoRecusaImpressora(),
               kvt::ui::vbInformation, QStringLiteral("Erro de Comunicação."));
    } else {
        const int numero = linha().NumeroCupom;
        const QStringList falhas = GravaRegistrosItem();
        // Only a failed line or a failed commit puts this text first. Any other failure, such as
        // the item detail or the stock, leaves the line recorded and the result true.
        gravado = falhas.isEmpty() || falhas.first() != u"Não foi possível incluir o cupom fiscal.";
        if (!gravado) cupomImpressoSemLinha = numero;
    }
    // Runs after a refused print as well as after a recorded item; only the early returns above
    // skip it.
    motor.NovoCupom();
    doAbastecimento = false;
    return gravado;
}

// Save-first path of the typed-items screen. For most brands the printing takes place inside
// GravaRegistrosItem, before the commit, so that a refusal leaves nothing recorded. The early
// returns come before the line object is touched.
void ItemVenda::GravaItem()
{
    if (!ValidaCampos()) return;
    if (!motor.VerificaLiberacaoDigitacao2(QDate::fromString(tela.dataManual.trimmed(), QStringLiteral("dd/MM/yyyy")),
                                           QString::number(tela.periodoManual)))
        return;
    if (!confirmaImpressao()) return;
    AtualizaTabelaCupomFiscal();
    // The Quick and Elgin item routines of this screen speak for themselves and answer nothing to
    // go by: their item is printed once recorded.
    const bool respostaLida = motor.ecf.marca != MarcaEcf::Quick && motor.ecf.marca != MarcaEcf::Elgin;
    const QStringList falhas = GravaRegistrosItem(respostaLida);
    // The item did not stay, so the coupon's text is built again from the line's coupon number and
    // date, and the later printing is skipped. Failures of other steps do not enter here, because
    // their line was recorded.
    if (!falhas.isEmpty() && (falhas.first() == u"Não foi possível incluir o cupom fiscal." ||
                              falhas.first().startsWith(u"Não foi possível imprimir este ítem do cupom fiscal."))) {
        motor.NovoCupom();
        texto.MontaTextoCupom(gEmpresa, motor.cfg.numeroEcf, linha().NumeroCupom, linha().DataCupom, motor.cfg.serieEcf);
        return;
    }
    if (!respostaLida) {
        // The item is already committed, so the answer cannot undo it and is not used. The
        // printer's adjustment becomes known only now, and the next call adds it to the stored
        // detail before another item clears the amounts.
        ImprimeCupomFiscal();
        GravaAjusteImpressora(linha().NumeroCupom, linha().DataCupom, linha().Ordem);
    }
    motor.NovoCupom();
}

bool ItemVenda::GravaAjusteImpressora(int numeroCupom, const QDate& data, int ordem)
{
    // With nothing to add the database is left alone and the call counts as successful.
    if (descontoImpressora.isZero() && acrescimoImpressora.isZero()) return true;
    const bool ok = kvt::db::EmPasso(*gConexao, [&] {
        return cMovimentoCupomFiscalItem().SomaAjuste(gEmpresa, motor.cfg.numeroEcf, data, numeroCupom, ordem, descontoImpressora,
                                                      acrescimoImpressora);
    });
    if (!ok)
        CriaLogCupom(QStringLiteral("ERRO: Ao gravar o ajuste da impressora no item do cupom fiscal - Numero=") +
                     QString::number(numeroCupom) + QStringLiteral(" - Ordem=") + QString::number(ordem));
    // Cleared even after a failure, so that a second call cannot add the same amounts to an item
    // again.
    descontoImpressora = acrescimoImpressora = Currency();
    return ok;
}

// --- Fuel voucher --------------------------------------------------------------------------------

void ItemVenda::ImprimeValeAbastecimento()
{
    // Prints the voucher on the Bematech as the description of an item in a coupon that is
    // cancelled straight away, so no sale remains. The return codes are kept and, outside the
    // typed screen, logged, but none of them stops the sequence.
    const bool log = !manual();
    auto registra = [&](const QString& t) {
        if (log) CriaLogCupom(t);
    };
    QString numero(6, u' ');
    registra(QStringLiteral("Bematech_FI_NumeroCupom(xNumeroCupom)"));
    int r = Bematech_FI_NumeroCupom(numero);
    motor.ecf.retornoBematech = r;
    registra(QStringLiteral("Bematech_FI_NumeroCupom - xNumeroCupom=") + numero + QStringLiteral(" - BemaRetorno=") + QString::number(r));
    // The voucher takes the number after the one the printer reports: "000123" gives 124, and an
    // unreadable answer gives 1. It is worked out once, so both copies carry the same number
    // although each opens a coupon of its own.
    const int vale = numero.trimmed().toInt() + 1;
    const int cliente = codigoCliente();
    const int operador = motor.operador.codigo;
    // Two copies are printed, and the flag passed to TextoValeAbastecimento is what tells their
    // texts apart.
    for (bool caixa : {false, true}) {
        registra(caixa ? QStringLiteral("Bematech_FI_AbreCupom") : QStringLiteral("Bematech_FI_AbreCupom('')"));
        r = Bematech_FI_AbreCupom(QString());
        motor.ecf.retornoBematech = r;
        registra(QStringLiteral("Bematech_FI_AbreCupom - BemaRetorno=") + QString::number(r));
        const QString t = TextoValeAbastecimento(vale, tela.valorTotal, cliente, tela.nomeCliente, operador,
                                                 tela.nomeOperador.isEmpty() ? motor.operador.nome : tela.nomeOperador, caixa);
        registra(QStringLiteral("Bematech_FI_VendeItemDepartamento(... xString ...) xString=") + t);
        // An item needs a price to be accepted as a sale line, so a token one is used: with three
        // decimals "000000010" is 0.010, and "0001000" is a quantity of 1.000.
        r = Bematech_FI_VendeItemDepartamento(Format(8888, QStringLiteral("#,##0")), t, QStringLiteral("II"), QStringLiteral("000000010"),
                                              QStringLiteral("0001000"), QStringLiteral("0000000000"), QStringLiteral("0000000000"),
                                              QStringLiteral("05"), QStringLiteral("PO"));
        motor.ecf.retornoBematech = r;
        registra(QStringLiteral("Bematech_FI_VendeItemDepartamento(... xString ...) - xString=") + t + QStringLiteral(" - BemaRetorno=") +
                 QString::number(r));
        registra(QStringLiteral("Bematech_FI_CancelaCupom"));
        // The cancellation has to come before the next pass, which opens another coupon.
        r = Bematech_FI_CancelaCupom();
        motor.ecf.retornoBematech = r;
        registra(QStringLiteral("Bematech_FI_CancelaCupom - BemaRetorno=") + QString::number(r));
    }
}

}  // namespace kvt::pos
