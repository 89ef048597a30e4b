/*
 * Turns the lines of the fuel work file into fiscal coupons of one item apiece, settled in cash,
 * and also prints pump readings and the automatic Redução Z on the fiscal printer. The shared
 * EstadoCupomComplementar selects the printer brand by its flags and carries the current number,
 * date and time, with RetornoEcf overwritten from call to call. A run first settles a coupon left
 * open; then, for a line, it reads the number, writes the records in a transaction, stores the
 * settings marker, opens the coupon, sells the item, commits, closes and clears the marker. That
 * order lets the next run tell from marker and records whether an open coupon must be paid or
 * cancelled. The Redução Z part checks configuration and time before printing, and then either
 * goes on or ends the program.
 */
#include "fiscal/cupom_complementar_ecf.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/cupom_complementar_arquivo.h"
#include "fiscal/emissao_cupom_complementar_apuracao.h"
#include "fiscal/kvt_ecf_quick.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "records/cAliquota.h"
#include "records/cConfiguracao.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cParametro.h"
#include "records/cReducaoZ.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cProduto.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/menu_personalizado.h"
#include "shell/kvt_variaveis_globais.h"

#include <exception>

namespace kvt::fiscal {

using kvt::Currency;
namespace bema = kvt::devices::bematech;
namespace daru = kvt::devices::daruma;

// Zero means the screen set no company, so the program's current one is used. Queries and records
// go through this method so that they agree on the company.
int EstadoCupomComplementar::empresa() const { return Empresa != 0 ? Empresa : gEmpresa; }

QString EstadoCupomComplementar::arquivoTrabalho() const
{
    return ArquivoTrabalho.isEmpty() ? ArquivoCupomComplementar() : ArquivoTrabalho;
}

namespace {

const QString kAssuntoCC = QStringLiteral(" - Emissão do Cupom Complementar");

// The ECF log line as the screen writes it: its own time, then the text.
void logCC(const QString& texto)
{
    CriaLogCupom(kvt::clock::now().time().toString(QStringLiteral("HH:mm:ss")) + texto);
}

// Rounds halves away from zero, so 3.4585 becomes 3.459. The printers' item calls take the price
// with three decimals, and the truncation arithmetic must start from that same rounded price.
Currency tresCasasCC(Currency v) { return v.round(3, kvt::Rounding::HalfAwayFromZero); }
Currency duasCasasCC(Currency v) { return v.round(2, kvt::Rounding::HalfAwayFromZero); }

// The coupon being issued, kept in the workstation's settings from before the printer opens it
// until it is closed or cancelled, so a run cut short is told from another screen's coupon.
const QString kSecaoEmissaoCC = QStringLiteral("CUPOM COMPLEMENTAR");
// The value has three fields, "ecf;number;dd/MM/yyyy". gravaCupomEmEmissao and leCupomEmEmissao
// must keep the same order and date format, or an open coupon would be taken for another screen's.
const QString kChaveEmissaoCC = QStringLiteral("Cupom em Emissao");

// Number zero stands for no coupon in progress. The date is kept because the records are looked up
// by it, and the next run may happen on a later day.
struct CupomEmEmissao {
    int ecf = 0;
    int numero = 0;
    QDate data;
    bool existe() const { return numero > 0; }
};

// Whatever does not parse reads as no coupon: an empty value splits into one field instead of
// three, a number that is not numeric converts to 0, and an invalid date sets the number back to
// 0. Callers therefore need to test existe() and nothing else.
CupomEmEmissao leCupomEmEmissao()
{
    const QStringList f =
        kvt::profile::read(kSecaoEmissaoCC, kChaveEmissaoCC, gArquivoIni).split(u';');
    CupomEmEmissao c;
    if (f.size() != 3) return c;
    c.ecf = f[0].toInt();
    c.numero = f[1].toInt();
    c.data = QDate::fromString(f[2], QStringLiteral("dd/MM/yyyy"));
    if (!c.data.isValid()) c.numero = 0;
    return c;
}

// The result matters: ImpCupomComplementar opens no coupon when the marker could not be written,
// since an interruption would then leave an open coupon that the next run could not recognise as
// its own.
bool gravaCupomEmEmissao(const EstadoCupomComplementar& e)
{
    return kvt::profile::write(kSecaoEmissaoCC, kChaveEmissaoCC,
                               QString::number(e.NumeroEcf) + u';' + QString::number(e.NumeroCupom) + u';' +
                                   e.DataCupom.toString(QStringLiteral("dd/MM/yyyy")),
                               gArquivoIni);
}

void apagaCupomEmEmissao() { kvt::profile::removeKey(kSecaoEmissaoCC, kChaveEmissaoCC, gArquivoIni); }

// Cuts the printer's six digits by position and places the year in the 2000s: "070324" is 7 March
// 2024. Blank text gives month and day 0, an invalid date that BuscaNumeroCupom rejects.
QDate dataImpressoraCC(const QString& ddmmyy)
{
    return QDate(2000 + ddmmyy.mid(4, 2).toInt(), ddmmyy.mid(2, 2).toInt(), ddmmyy.left(2).toInt());
}
// Same cutting by position for the time: "143005" is 14:30:05.
QTime horaImpressoraCC(const QString& hhmmss)
{
    return QTime(hhmmss.left(2).toInt(), hhmmss.mid(2, 2).toInt(), hhmmss.mid(4, 2).toInt());
}

void falhaNumeroCupomCC()
{
    kvt::ui::MsgBox(QStringLiteral("Não foi possível criar o novo cupom fiscal."), kvt::ui::vbCritical,
                    QStringLiteral("BuscaNumeroCupom"));
}

// The QUICK coupon's shorter closing text: the support telephone with a two-digit area code.
QString RodapeCupomComplementarQuick()
{
    // Takes columns 22 to 47 of the closing text, the end of its first 48-column line, where the
    // telephone stands. A change to the layout of RodapeCupomComplementar must be followed here.
    // The zero after the bracket is then dropped, so "(011)" becomes "(11)".
    QString telefone = RodapeCupomComplementar().mid(22, 26).trimmed();
    if (telefone.startsWith(QStringLiteral("(0"))) telefone.remove(1, 1);
    return QStringLiteral("Varneto Informatica ") + telefone;
}

// One line of the work file as it goes to the printer and into the records.
struct LinhaCupomCombustivel {
    // `item` starts as the file's line and may lose litres already covered by other coupons. The
    // other fields are filled step by step: texts and price by the main loop, tax code, fuel type
    // and group by localizaProdutoCC, adjustments and charged value by ajustaTruncamentoCC. The
    // defaults remain when a lookup finds nothing.
    ItemCupomComplementar item;
    QString linha;
    QString codigoTexto;
    QString codigoFiscal = QStringLiteral("II");
    int aliquota = 0;
    Currency preco;       // three decimals
    Currency acrescimo, desconto;
    // Can differ from item.valor, which is the file's amount. This one is recorded and paid, so
    // records and printer agree to the cent.
    Currency valor;       // what the printer charges for the item
    QString tipoCombustivel = QStringLiteral("cc");
    int grupo = 0;
    QString unidadeProduto;
};

QString litrosLogCC(const LinhaCupomCombustivel& l)
{
    return Format(l.item.quantidade, QStringLiteral("0000.000")) + u' ' + l.item.unidade + QStringLiteral(" de ") +
           l.item.nome;
}

// The printer's tax code of the line, and the product's fuel type and group.
void localizaProdutoCC(const EstadoCupomComplementar& e, LinhaCupomCombustivel& l)
{
    // Works from the weakest source to the strongest. The file's tax-rate code and the first
    // matching fiscal code come first as a fallback; the product's own tax rate for this printer's
    // series then replaces both. A failed lookup is logged and the line goes on with what it has
    // so far.
    l.aliquota = l.item.aliquota;
    const auto primeira = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Codigo Fiscal] FROM Aliquota WHERE Codigo = ? ORDER BY [Serie Ecf] LIMIT 1"),
        {l.item.aliquota});
    // The same tax-rate code can exist under several printer series; the query takes the lowest
    // series. This value survives when the product, or its tax rate for this printer, is not
    // found.
    if (!primeira.failed() && primeira.count() > 0) l.codigoFiscal = primeira.at(0, 0).toString();
    cProduto p;
    if (!p.LocalizarCodigo(l.item.codigo)) {
        logCC(QStringLiteral(" - ERRO Cupom Complementar: Produto não encontrada=") + l.codigoTexto);
        // Without a product the line keeps fuel type "cc", group 0 and an empty product unit, and
        // the covered litres are then counted under "cc".
        return;
    }
    l.tipoCombustivel = p.TipoCombustivel;
    l.grupo = p.CodigoGrupo;
    l.unidadeProduto = p.Unidade;
    cAliquota a;
    // Searched by series and code together, because a fiscal code belongs to one printer's own
    // table of rates.
    if (a.LocalizarCodigo(e.SerieEcf, int(p.CodigoAliquota))) {
        l.aliquota = a.Codigo;
        l.codigoFiscal = a.CodigoFiscal;
    } else {
        logCC(QStringLiteral(" - ERRO Cupom Complementar: Aliquota não encontrada=") + QString::number(p.CodigoAliquota) +
              QStringLiteral(" -SerieECF=") + e.SerieEcf);
    }
}

// The truncation state of the printer and the quantity decimals of the settings.
bool leTruncamentoCC(EstadoCupomComplementar& e, int& casas)
{
    // Three decimals unless the settings give a positive number; an absent or non-numeric setting
    // converts to 0 and leaves the default. The function's result is the truncation state, while
    // `casas` goes back through the parameter.
    casas = 3;
    const int ini = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Quantidade Casa Decimal"), gArquivoIni).toInt();
    if (ini > 0) casas = ini;
    if (e.ImpBematech) {
        // The string is sized beforehand because the driver call writes its answer into it. An
        // answer other than "1" counts as rounding, so no adjustment is worked out.
        QString flag(1, u' ');
        e.RetornoEcf = bema::Bematech_FI_VerificaTruncamento(flag);
        return flag == u"1";
    }
    if (e.ImpDaruma) {
        QString flag(2, u' ');
        CriaLogCupom(QStringLiteral("Daruma_FI_VerificaTruncamento(x_string) - x_string") + flag);
        e.RetornoEcf = daru::Daruma_FI_VerificaTruncamento(flag);
        CriaLogCupom(QStringLiteral("Daruma_FI_VerificaTruncamento - x_string") + flag + QStringLiteral(" - BemaRetorno=") +
                     QString::number(e.RetornoEcf));
        // This brand's buffer has two characters and the first alone decides.
        return flag.startsWith(u'1');
    }
    return false;
}

// The surcharge or discount that makes a truncating printer charge the file's value, and the
// value the printer then charges. The printer cuts the total of the price it was sent (three
// decimals), so that is the total compared. Daruma's item takes no surcharge.
void ajustaTruncamentoCC(bool truncando, bool enviaAcrescimo, int casas, LinhaCupomCombustivel& l)
{
    // With price 3.459 and 10.555 litres the product is 36.5097: a cutting printer charges 36.50,
    // a rounding one 36.51. If the file says 36.51, the cutting printer needs a surcharge of 0.01;
    // if it says 36.49, a discount of 0.01. A printer that rounds gets neither, and its own
    // rounded total becomes the charged value.
    const Currency bruto = truncando ? (l.preco * l.item.quantidade).round(2, kvt::Rounding::Cut)
                                     : duasCasasCC(l.preco * l.item.quantidade);
    if (truncando) {
        // When the settings give two quantity decimals, the litres are cut before the comparison,
        // 10.555 to 10.55. With another setting the full quantity is used.
        const Currency litros = casas == 2 ? l.item.quantidade.round(2, kvt::Rounding::Cut) : l.item.quantidade;
        const Currency calculado = (l.preco * litros).round(2, kvt::Rounding::Cut);
        if (calculado < l.item.valor) {
            l.acrescimo = l.item.valor - calculado;
            CriaLogCupom(QStringLiteral("Acrescimo Truncamento  valor total=") + Format(l.item.valor, QStringLiteral("0.00")) +
                         QStringLiteral(" xTruncaTotalCalculado=") + Format(calculado, QStringLiteral("0.00")));
        } else if (calculado > l.item.valor) {
            l.desconto = calculado - l.item.valor;
            CriaLogCupom(QStringLiteral("Desconto Truncamento   valor total=") + Format(l.item.valor, QStringLiteral("0.00")) +
                         QStringLiteral(" xTruncaTotalCalculado=") + Format(calculado, QStringLiteral("0.00")));
        }
    }
    // The surcharge counts only if the brand is sent one. In the example above the value is 36.50
    // + 0.01 = 36.51 with a surcharge, and stays 36.50 for a printer that takes none, which keeps
    // the recorded value equal to the printed one.
    l.valor = bruto - l.desconto + (enviaAcrescimo ? l.acrescimo : Currency());
}

// The empty texts open the coupon without customer data. QUICK answers true or false, which is
// mapped to 1 or -1 so that callers can test for 1 whatever the brand.
int abreCupomCC(EstadoCupomComplementar& e)
{
    if (e.ImpBematech) return e.RetornoEcf = bema::Bematech_FI_AbreCupom(QString());
    if (e.ImpDaruma) return e.RetornoEcf = daru::Daruma_FI_AbreCupom(QString());
    return e.RetornoEcf = EcfQuickAbreCupomFiscal(QString(), QString(), QString()) ? 1 : -1;
}

// The item sold; true only when the printer answered that it sold it.
bool vendeItemCC(EstadoCupomComplementar& e, const LinhaCupomCombustivel& l)
{
    // Names are padded or cut to exactly 40 characters. The number texts here carry digits without
    // a separator, so their width alone places the decimals; surcharge and discount are both sent,
    // and at most one of them is above zero.
    if (e.ImpBematech) {
        e.RetornoEcf = bema::Bematech_FI_VendeItemDepartamento(
            l.codigoTexto, l.item.nome.leftJustified(40, u' ', true), l.codigoFiscal, PrecoBematech(l.preco),
            QuantidadeBematech(l.item.quantidade), AjusteItemBematech(l.acrescimo), AjusteItemBematech(l.desconto),
            QStringLiteral("01"), l.item.unidade);
        return e.RetornoEcf == 1;
    }
    // Numbers go as formatted text here, not as bare digits. The surcharge has no parameter, which
    // is why ajustaTruncamentoCC is told to leave it out of the charged value for this brand.
    if (e.ImpDaruma) {
        // Daruma's item takes a discount only.
        e.RetornoEcf = daru::Daruma_FI_VendeItem(
            l.codigoTexto, l.item.nome.leftJustified(40, u' ', true), l.codigoFiscal, l.item.unidade,
            Format(l.item.quantidade, QStringLiteral("0000.000")), 3, Format(l.preco, QStringLiteral("000000.000")),
            QStringLiteral("$"), Format(l.desconto, QStringLiteral("00000000.00")));
        return e.RetornoEcf == 1;
    }
    // No adjustment is passed, and none exists: the caller turns truncation off for QUICK. The
    // unit comes from the product record, not from the file's line.
    const bool vendido = EcfQuickVendeItem(true, -2, 0, l.codigoTexto, QString(), l.item.nome.trimmed(), Currency(),
                                           l.preco, l.item.quantidade, l.unidadeProduto);
    e.RetornoEcf = vendido ? 1 : -1;
    return vendido;
}

// Closes the coupon in cash with `valor`; true when the printer ended it. QUICK tells the clerk
// what it refused.
bool fechaCupomCC(EstadoCupomComplementar& e, Currency valor, bool fechamentoIniciado = false)
{
    if (e.ImpBematech) {
        // Closing takes three steps: start, payment, end. The start is skipped when the printer
        // has already begun closing this coupon in an interrupted run. The answers of the first
        // two steps are overwritten, so success is judged by the final step alone.
        if (!fechamentoIniciado)
            e.RetornoEcf = bema::Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"),
                                                                  ValorBematech(Currency()));
        e.RetornoEcf = bema::Bematech_FI_EfetuaFormaPagamentoDescricaoForma(FormaDinheiroBematech(), ValorBematech(valor),
                                                                           QString());
        e.RetornoEcf = bema::Bematech_FI_TerminaFechamentoCupom(RodapeCupomComplementar());
        return e.RetornoEcf == 1;
    }
    if (e.ImpDaruma) {
        if (!fechamentoIniciado)
            e.RetornoEcf = daru::Daruma_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"),
                                                                Format(Currency(), QStringLiteral("000000000000.00")));
        e.RetornoEcf = daru::Daruma_FI_EfetuaFormaPagamentoDescricaoForma(
            FormaDinheiroBematech(), Format(valor, QStringLiteral("000000000000.00")), QString());
        e.RetornoEcf = daru::Daruma_FI_TerminaFechamentoCupom(RodapeCupomComplementar());
        return e.RetornoEcf == 1;
    }
    const QString titulo = QStringLiteral("Erro ao Finalizar Cupom");
    // A coupon whose closing may have begun may be paid already: its end is tried all the same.
    if (!EcfQuickPagaCupom(0, QStringLiteral("Dinheiro"), QString(), valor) && !fechamentoIniciado) {
        e.RetornoEcf = -1;
        kvt::ui::MsgBox(QStringLiteral("Erro ao pagar cupom fiscal na Ecf Quick"), kvt::ui::vbCritical, titulo);
        return false;
    }
    // Reached after an accepted payment, or after a refused one when closing may have begun
    // earlier, so the refused payment does not by itself keep the coupon open.
    const bool encerrado = EcfQuickEncerraDocumento(gNomeUsuario, RodapeCupomComplementarQuick());
    e.RetornoEcf = encerrado ? 1 : -1;
    if (!encerrado) kvt::ui::MsgBox(QStringLiteral("Erro ao finalizar cupom fiscal na Ecf Quick"), kvt::ui::vbCritical, titulo);
    return encerrado;
}

// Overwrites RetornoEcf with the answer to the cancellation. A caller that wants to report why the
// coupon failed must save the earlier code first.
int cancelaCupomCC(EstadoCupomComplementar& e)
{
    if (e.ImpBematech) return e.RetornoEcf = bema::Bematech_FI_CancelaCupom();
    if (e.ImpDaruma) return e.RetornoEcf = daru::Daruma_FI_CancelaCupom();
    return e.RetornoEcf = EcfQuickCancelaCupom() ? 1 : -1;
}

// The coupon line and its item, inside the transaction that takes the line. A refusal is logged
// here and told by the caller once the transaction is over.
struct FalhaRegistro {
    // Carries the message out of the transaction. A message box shown inside it would keep the
    // coupon lines locked until the clerk answered. An empty message means that the records were
    // not the cause.
    QString mensagem, titulo;
};

// Fills `c` and inserts it; the filled object then serves as the source for the item row.
// Exceptions are turned into false plus a message, so the caller simply leaves the transaction
// without confirming it.
bool AtualizaTabelaCupomFiscal(const EstadoCupomComplementar& e, const LinhaCupomCombustivel& l,
                               cMovimentoCupomFiscal& c, FalhaRegistro& falha)
{
    try {
        c.Empresa = e.empresa();
        c.NumeroCupom = e.NumeroCupom;
        // A coupon here has one item, so the order is fixed at 1.
        // ConcluiCupomComplementarInterrompido looks the row up with that same 1.
        c.Ordem = 1;
        c.Data = e.DataCupom;
        c.Hora = e.HoraCupom;
        c.DataCupom = e.DataCupom;
        c.Periodo = QString::number(e.PeriodoCupom);
        c.TipoMovimento = QStringLiteral("2");
        c.CodigoCliente = 0;
        c.CodigoConveniado = 0;
        c.CodigoProduto = l.item.codigo;
        c.ValorUnitario = l.preco;
        c.Quantidade = l.item.quantidade;
        // The amount the printer charges, not the file's. An interrupted coupon is later paid from
        // this column, so it must match what was sold.
        c.ValorTotal = l.valor;
        c.FormaPagamento = 1;
        c.ValorRecebido = l.valor;
        c.NumeroCheque = QString();
        c.Operador = 0;
        c.Situacao = 1;
        c.CupomCancelado = false;
        c.ItemCancelado = false;
        c.CodigoAliquota = l.aliquota;
        // Zero even when a truncation discount was sent to the printer: the adjustment is already
        // contained in ValorTotal.
        c.ValorDesconto = Currency();
        c.Nome = QString();
        c.CPFCNPJ = QString();
        c.ValorDescontoEmbutido = Currency();
        c.TipoCombustivel = l.tipoCombustivel;
        c.CodigoEcf = e.NumeroEcf;
        c.CodigoGrupo = l.grupo;
        c.TipoSubEstoque = 2;
        if (c.Incluir()) return true;
        logCC(QStringLiteral(" - ERRO Emissão do Cupom Complementar: Erro na Rotina: AtualizaTabelaCupomFiscal - pLinhaArquivo:") +
              l.linha);
        falha = {QStringLiteral("Não foi possível incluir registro"), QStringLiteral("Erro de Integridade!")};
    } catch (const std::exception& x) {
        logCC(kAssuntoCC + QStringLiteral(": Erro na Rotina: AtualizaTabelaCupomFiscal - pLinhaArquivo:") + l.linha);
        falha = {QStringLiteral("Erro Gravando Cupom: ") + QString::fromUtf8(x.what()), QString()};
    }
    return false;
}

// Must run after the coupon row is filled, since it copies key, amounts and product from it; both
// rows then share company, number, order and date. The tax-rate code comes separately, and the
// period changes from text to a number.
bool AtualizaTabelaCupomFiscalItem(const cMovimentoCupomFiscal& c, int codigoAliquota, FalhaRegistro& falha)
{
    try {
        cMovimentoCupomFiscalItem i;
        i.Empresa = c.Empresa;
        i.NumeroCupom = c.NumeroCupom;
        i.Ordem = c.Ordem;
        i.Data = c.Data;
        i.CodigoProduto = c.CodigoProduto;
        i.ValorUnitario = c.ValorUnitario;
        i.Quantidade = c.Quantidade;
        i.ValorTotal = c.ValorTotal;
        i.Cancelado = c.ItemCancelado;
        i.ValorDesconto = c.ValorDesconto;
        i.ValorAcrescimo = Currency();
        i.Situacao = 0;
        i.Periodo = c.Periodo.trimmed().toInt();
        i.TipoCombustivel = c.TipoCombustivel;
        i.CodigoEcf = c.CodigoEcf;
        i.CodigoAliquota = codigoAliquota;
        i.CodigoGrupo = c.CodigoGrupo;
        if (i.Incluir()) return true;
        logCC(QStringLiteral(" - ERRO Emissão do Cupom Complementar: Erro na Rotina: AtualizaTabelaCupomFiscalItem - ECF:") +
              QString::number(c.NumeroCupom));
        falha = {QStringLiteral("Não foi possível incluir registro de item"), QStringLiteral("Erro de Integridade!")};
    } catch (const std::exception& x) {
        logCC(kAssuntoCC + QStringLiteral(": Erro na Rotina: AtualizaTabelaCupomFiscalItem - ECF:") +
              QString::number(c.NumeroCupom));
        falha = {QStringLiteral("Erro Gravando Cupom: ") + QString::fromUtf8(x.what()), QString()};
    }
    return false;
}

// The live coupon litres of the range per fuel type (one grouped query).
QMap<QString, Currency> litrosCupomPorCombustivel(const EstadoCupomComplementar& e)
{
    // Gives the baseline for the covered litres when the caller brings no figures of its own. A
    // fuel without coupons has no entry, and reading it later with value() gives zero.
    QMap<QString, Currency> litros;
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT [Tipo de Combustivel], SUM(Quantidade) AS Litros FROM Movimento_Cupom_Fiscal
WHERE Empresa = ? AND [Data do Cupom] >= ? AND [Data do Cupom] <= ? AND [Cupom Cancelado] = 0
AND [Item Cancelado] = 0 GROUP BY [Tipo de Combustivel])"),
        {e.empresa(), e.DataInicial, e.DataFinal});
    for (int i = 0; i < rs.count(); ++i) litros[rs.at(i, 0).toString()] = rs.at(i, 1).toCurrency();
    return litros;
}

// The conditions must stay the same as in litrosCupomPorCombustivel. The two sums are subtracted
// from each other, and a difference in filter would look like litres covered by other coupons. It
// is read under the write lock, so the sum cannot change before this line is recorded.
Currency litrosCupomCombustivel(const EstadoCupomComplementar& e, const QString& tipo)
{
    return gConexao
        ->ExecutaEscalar(QStringLiteral(R"(SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Cupom_Fiscal
WHERE Empresa = ? AND [Data do Cupom] >= ? AND [Data do Cupom] <= ? AND [Cupom Cancelado] = 0
AND [Item Cancelado] = 0 AND [Tipo de Combustivel] = ?)"),
                         {e.empresa(), e.DataInicial, e.DataFinal, tipo})
        .toCurrency();
}

bool temMarcaCupom(const EstadoCupomComplementar& e) { return e.ImpBematech || e.ImpDaruma || e.ImpQuick; }

}  // namespace

// Fills number, date and time from the printer rather than from the workstation. A failed read
// ends in the same message, a reset of MarcaNumero and false; with none of the three brands set,
// it returns false without a message.
bool BuscaNumeroCupom(EstadoCupomComplementar& e)
{
    try {
        if (e.ImpBematech) {
            if (!ImpressoraBematechLigada()) {
                falhaNumeroCupomCC();
                return false;
            }
            // 'F' asks for a fresh read, 'A' says the values held are current.
            // ImpCupomComplementar sets 'F' again once it has dealt with a line; without that the
            // next coupon would be recorded under the previous number.
            if (e.MarcaNumero == u'F') {
                e.MarcaNumero = u'A';
                QString numero(6, u' ');
                e.RetornoEcf = bema::Bematech_FI_NumeroCupom(numero);
                if (e.RetornoEcf != 1) throw std::runtime_error("coupon number");
                // The driver reports the last number used, so the coupon about to open gets the
                // next one: "000123" gives 124.
                e.NumeroCupom = numero.trimmed().toInt() + 1;
                QString data(6, u' '), hora(6, u' ');
                if (bema::Bematech_FI_DataHoraImpressora(data, hora) != 1) throw std::runtime_error("printer clock");
                e.DataCupom = dataImpressoraCC(data);
                e.HoraCupom = horaImpressoraCC(hora);
            }
        } else if (e.ImpDaruma) {
            QString numero(6, u' ');
            e.RetornoEcf = daru::Daruma_FI_NumeroCupom(numero);
            if (e.RetornoEcf != 1) throw std::runtime_error("coupon number");
            e.NumeroCupom = numero.trimmed().toInt();
            QString data(6, u' '), hora(6, u' ');
            if (daru::Daruma_FI_DataHoraImpressora(data, hora) != 1) throw std::runtime_error("printer clock");
            e.DataCupom = dataImpressoraCC(data);
            e.HoraCupom = horaImpressoraCC(hora);
        } else if (e.ImpQuick) {
            EcfQuickSetaArquivoLog();
            EcfQuickObtemNomeLog();
            const QString coo = EcfQuickLeRegistrador(QStringLiteral("COO"), QStringLiteral("Long"), 5);
            // Tested before the conversion, because an empty answer would convert to 0 and, with 1
            // added, pass as coupon number 1.
            if (coo.trimmed().isEmpty()) throw std::runtime_error("coupon number");
            e.NumeroCupom = coo.trimmed().toInt() + 1;
            e.DataCupom = QDate::fromString(EcfQuickBuscaData().trimmed(), QStringLiteral("dd/MM/yyyy"));
            e.HoraCupom = QTime::fromString(EcfQuickBuscaHora().trimmed(), QStringLiteral("hh:mm:ss"));
        } else {
            return false;
        }
        // Common check for the three brands. It also catches QUICK's date and time texts when they
        // do not match the expected format, since fromString then returns an invalid value.
        if (e.NumeroCupom <= 0 || !e.DataCupom.isValid() || !e.HoraCupom.isValid()) throw std::runtime_error("reading");
        return true;
    } catch (const std::exception&) {
        // Without the printer's number, date and time no coupon is issued.
        e.MarcaNumero = u'F';
        falhaNumeroCupomCC();
        return false;
    }
}

// The result answers whether the run may go on. False is kept for an open coupon that does not
// match the marker. If the printer gives no state, the result is true, because BuscaNumeroCupom
// then meets the same printer and reports it. An open coupon that does match is either paid or
// cancelled, depending on whether its row was committed.
bool ConcluiCupomComplementarInterrompido(EstadoCupomComplementar& e)
{
    const CupomEmEmissao emEmissao = leCupomEmEmissao();
    bool aberto = false, fechamentoIniciado = false;
    int numero = 0;
    try {
        if (e.ImpBematech) {
            int flags = 0;
            if (bema::Bematech_FI_FlagsFiscais(flags) != 1) return true;   // off: the run tells it
            // The flags word is tested bit by bit: one bit for an open coupon, another for a
            // closing already begun, which fechaCupomCC needs in order to skip its first step.
            aberto = flags & bema::Flag_CupomAberto;
            fechamentoIniciado = flags & bema::Flag_FechamentoIniciado;
            QString n(6, u' ');
            bema::Bematech_FI_NumeroCupom(n);
            numero = n.trimmed().toInt();
        } else if (e.ImpDaruma) {
            QString status(1, u' ');
            if (daru::Daruma_FI_StatusCupomFiscal(status) != 1) return true;
            aberto = status == u"1";
            QString n(6, u' ');
            daru::Daruma_FI_NumeroCupom(n);
            numero = n.trimmed().toInt();
        } else if (e.ImpQuick) {
            // The driver tells a document open, not how far its closing went.
            const QString n = EcfQuickLeRegistrador(QStringLiteral("COO"), QStringLiteral("Long"), 5).trimmed();
            const QString indicadores = EcfQuickLeRegistrador(QStringLiteral("Indicadores"), QStringLiteral("Long"), 5).trimmed();
            if (n.isEmpty() || indicadores.isEmpty()) return true;
            numero = n.toInt();
            aberto = indicadores.toInt() & 1;
            fechamentoIniciado = true;
        } else {
            return true;
        }
    } catch (const std::exception&) {
        return true;
    }
    if (!aberto) {
        // The printer has nothing open, so a marker still in the settings belongs to a coupon that
        // ended or never opened. Left there, it could be matched against a later coupon.
        if (emEmissao.existe()) apagaCupomEmEmissao();
        return true;
    }
    const QString assunto = kAssuntoCC + QStringLiteral(": Cupom ") + Format(numero, QStringLiteral("000000")) +
                            QStringLiteral(" encontrado aberto na impressora");
    // Printer and number must both match the marker. Paying or cancelling on less evidence could
    // destroy a sale in progress on another screen.
    if (!emEmissao.existe() || emEmissao.numero != numero || emEmissao.ecf != e.NumeroEcf) {
        logCC(assunto + QStringLiteral(" por outra tela - o cupom complementar não foi emitido"));
        falhaNumeroCupomCC();
        return false;
    }
    cMovimentoCupomFiscal c;
    // The row is committed only after the printer sold the item, so finding it proves the sale and
    // the coupon is paid. No row means the transaction was undone, and cancelling brings the
    // printer back in line with the records.
    if (c.LocalizarCodigo(e.empresa(), e.NumeroEcf, numero, emEmissao.data, 1) && !c.CupomCancelado) {
        // Its item was recorded: the coupon is paid in cash with the recorded value.
        fechaCupomCC(e, c.ValorTotal, fechamentoIniciado);
        logCC(assunto + QStringLiteral(" - concluído com o ítem gravado, pago em dinheiro: ") +
              Format(c.ValorTotal, QStringLiteral("###,###,##0.00")) + QStringLiteral(" - BemaRetorno=") +
              QString::number(e.RetornoEcf));
    } else {
        cancelaCupomCC(e);
        logCC(assunto + QStringLiteral(" sem ítem gravado - cupom cancelado na impressora - BemaRetorno=") +
              QString::number(e.RetornoEcf));
    }
    apagaCupomEmEmissao();
    return true;
}

// Issues the file's lines in order and reports how many were printed and refused, which items got
// no coupon, and whether the run stopped early. A refusal concerns one line and the loop goes on;
// an unreadable file, a failed number read, a coupon that will not close or an exception stops the
// run and sets `interrompida`.
EmissaoCupomComplementar ImpCupomComplementar(EstadoCupomComplementar& e)
{
    EmissaoCupomComplementar r;
    if (e.ModoEmissao != 1 || !e.ImprimeCupom) return r;
    const LeituraCupomComplementar leitura = LeCupomComplementar(kLayoutCupomCombustivel);
    const QString erro = kAssuntoCC + QStringLiteral(": Erro ImpCupomComplementar - ");
    if (!leitura.lido) {
        logCC(erro + leitura.erro);
        r.interrompida = true;
        return r;
    }
    // A line that is not of the file's layout is never sent: nothing of the file is.
    if (leitura.recusada()) {
        logCC(erro + leitura.linhaRecusada);
        r.interrompida = true;
        return r;
    }
    // Schalter, Mecaf and no brand issue no coupon here.
    if (!temMarcaCupom(e) || leitura.itens.empty()) return r;
    // A coupon a run cut short left open is settled first; another screen's stops this one.
    if (!ConcluiCupomComplementarInterrompido(e)) {
        r.interrompida = true;
        return r;
    }
    // Litres per fuel at the moment the lines were worked out, taken from the caller or, failing
    // that, queried before the loop. It must not be refreshed later: what other coupons add
    // afterwards is found by comparing against it.
    const QMap<QString, Currency> apurados =
        e.LitrosCupomApurados ? *e.LitrosCupomApurados : litrosCupomPorCombustivel(e);
    // Per fuel: the litres this run issued, and those it took off its lines as covered by coupons
    // that came in after the comparison.
    QMap<QString, Currency> emitidos, descontados;
    // Declared outside the try so that the handler can log which line was being processed.
    QString linhaAtual;
    auto naoEmitido = [&r](const LinhaCupomCombustivel& l) { r.naoEmitidos << DescricaoItemNaoEmitido(l.item); };
    try {
        for (size_t i = 0; i < leitura.itens.size(); ++i) {
            LinhaCupomCombustivel l;
            l.item = leitura.itens[i];
            l.linha = linhaAtual = leitura.linhas[int(i)];
            l.codigoTexto = QString::number(l.item.codigo);
            l.preco = tresCasasCC(l.item.precoUnitario);
            logCC(kAssuntoCC + QStringLiteral(": Foi Acionado a Emissão do C.F. de ") + litrosLogCC(l));
            // The printer's fields hold four integer digits of litres and six of price.
            const QString fora = ItemForaDoCupom(kLayoutCupomCombustivel, l.item);
            if (!fora.isEmpty()) {
                logCC(kAssuntoCC + QStringLiteral(": Produto fora do cupom - Cod.Produto=") + l.codigoTexto +
                      QStringLiteral(" - ") + fora);
                ++r.recusados;
                naoEmitido(l);
                continue;
            }
            // Stops the whole run rather than one line, because the following lines depend on the
            // same printer.
            if (!BuscaNumeroCupom(e)) {
                r.interrompida = true;
                break;
            }
            int casas = 3;
            const bool truncando = leTruncamentoCC(e, casas);
            // Must come before the transaction block: the covered litres are counted by the fuel
            // type found here, and the records use its tax code and group.
            localizaProdutoCC(e, l);

            // The line is taken inside the transaction that records it, under the lock of the
            // coupon lines, and kept only when the printer sold its item.
            FalhaRegistro falha;
            // Four separate facts, because the clean-up differs: the printer opened a coupon, it
            // sold the item, the records were committed, or other coupons already held the whole
            // line. Cancelling is needed only when the coupon opened and the commit did not
            // happen.
            bool abriu = false, vendido = false, gravado = false, coberto = false;
            Currency litrosCobertos;
            {
                kvt::db::Transacao t(*gConexao);
                if (!t.aberta() || !gConexao->TravaEscritas(QStringLiteral("Movimento_Cupom_Fiscal"))) {
                    falha = {QStringLiteral("Não foi possível incluir registro"), QStringLiteral("Erro de Integridade!")};
                } else {
                    const QString& tipo = l.tipoCombustivel;
                    // Litres on coupons now, less the baseline, less what this run issued or
                    // already took off. With 100 at the baseline, 20 issued here and 150 now,
                    // other coupons added 30. A line of 50 is then issued for 20, and one of 30 is
                    // not issued. Without a start date nothing is taken off.
                    if (e.DataInicial.isValid())
                        litrosCobertos = litrosCupomCombustivel(e, tipo) - apurados.value(tipo) - emitidos.value(tipo) -
                                         descontados.value(tipo);
                    if (litrosCobertos >= l.item.quantidade) {
                        // Other coupons hold the whole line; what they hold beyond it covers the
                        // fuel's next line.
                        coberto = true;
                        // Marks these litres as used up. If 30 are covered and this line has 25,
                        // the fuel's next line finds 5 left instead of counting the same 30 again.
                        descontados[tipo] += l.item.quantidade;
                    } else {
                        if (litrosCobertos > Currency()) {
                            // Only the litres no coupon holds go on this one.
                            descontados[tipo] += litrosCobertos;
                            l.item.quantidade -= litrosCobertos;
                            // The file's amount was for the full quantity, so it is worked out
                            // again with the file's own unit price; ajustaTruncamentoCC would
                            // otherwise add a surcharge for litres that are no longer sold.
                            l.item.valor = duasCasasCC(l.item.quantidade * l.item.precoUnitario);
                        } else {
                            // The difference can be negative, for example when a coupon in the
                            // baseline was cancelled since. It is set to zero so that a line never
                            // grows beyond the file's quantity.
                            litrosCobertos = Currency();
                        }
                        // Has to follow the reduction of the litres and precede the records,
                        // because it sets the value they store. The two flags turn truncation off
                        // for QUICK and leave the surcharge out for Daruma.
                        ajustaTruncamentoCC(truncando && !e.ImpQuick, !e.ImpDaruma, casas, l);
                        cMovimentoCupomFiscal c;
                        // The order is deliberate protection against interruption: rows first,
                        // then the marker, then the printer. A database refusal thus costs no
                        // coupon, and a stop after the printer opened one leaves a marker without
                        // a committed row, which the next run cancels.
                        if (AtualizaTabelaCupomFiscal(e, l, c, falha) && AtualizaTabelaCupomFiscalItem(c, l.aliquota, falha) &&
                            gravaCupomEmEmissao(e)) {
                            abriu = abreCupomCC(e) == 1;
                            if (abriu) {
                                vendido = vendeItemCC(e, l);
                                // Commits only after an accepted sale. If the commit itself fails,
                                // `gravado` stays false and the coupon is cancelled below,
                                // although the printer sold the item.
                                gravado = vendido && t.Confirma();
                            }
                        }
                    }
                }
            }
            if (coberto) {
                logCC(kAssuntoCC + QStringLiteral(": Ítem já coberto por outro cupom - Cod.Produto=") + l.codigoTexto);
                apagaCupomEmEmissao();
                e.MarcaNumero = u'F';
                continue;
            }
            if (litrosCobertos > Currency())
                logCC(kAssuntoCC + QStringLiteral(": Ítem coberto em parte por outro cupom - Cod.Produto=") + l.codigoTexto +
                      QStringLiteral(" - Lts.Cobertos:") + NumeroSimples(litrosCobertos) +
                      QStringLiteral(" - Lts.Emitidos:") + NumeroSimples(l.item.quantidade));
            if (!gravado) {
                // Nothing of the line stays: a coupon the printer opened for it is cancelled.
                if (abriu) {
                    // Saved because cancelaCupomCC replaces RetornoEcf, and the log must show the
                    // code of the refusal.
                    const int recusa = e.RetornoEcf;
                    cancelaCupomCC(e);
                    logCC(kAssuntoCC + QStringLiteral(": O ítem não foi ") +
                          (vendido ? QStringLiteral("gravado") : QStringLiteral("aceito pela impressora")) +
                          QStringLiteral(" - cupom cancelado na impressora - Cod.Produto=") + l.codigoTexto +
                          QStringLiteral(" - Retorno=") + QString::number(recusa) +
                          (e.ImpBematech && !vendido ? QStringLiteral(" - ") + MensagemRetornoBematech(recusa) : QString()));
                }
                apagaCupomEmEmissao();
                e.MarcaNumero = u'F';
                ++r.recusados;
                naoEmitido(l);
                // Shown now that the transaction is over. A refusal by the printer leaves the
                // message empty, and the clerk learns of it through the list of items not issued.
                if (!falha.mensagem.isEmpty()) kvt::ui::MsgBox(falha.mensagem, kvt::ui::vbCritical, falha.titulo);
                continue;
            }
            // Counted before closing, since the row is already committed and the next query of
            // litres will include it. Skipping it would make this run's own coupon look like
            // another's and shorten the fuel's next line.
            emitidos[l.tipoCombustivel] += l.item.quantidade;
            const bool fechado = fechaCupomCC(e, l.valor);
            // A coupon that fails to close still counts as printed: its item is sold and recorded,
            // and only the closing is pending.
            ++r.impressos;
            if (fechado || !e.ImpQuick)
                logCC(kAssuntoCC + QStringLiteral(": Foi Impresso o C.F. de ") + litrosLogCC(l));
            e.MarcaNumero = u'F';
            if (!fechado) {
                // The coupon stays open with its recorded item: the next run closes it, and no
                // further coupon can open behind it now.
                logCC(kAssuntoCC + QStringLiteral(": O cupom não foi concluído pela impressora - Retorno=") +
                      QString::number(e.RetornoEcf));
                r.interrompida = true;
                break;
            }
            // Cleared only on this path, after a completed closing. When closing fails, the break
            // above leaves the marker in place, and the next run needs it to recognise the coupon.
            apagaCupomEmEmissao();
        }
    } catch (const std::exception&) {
        // An exception leaves the marker as it was, so ConcluiCupomComplementarInterrompido can
        // settle the coupon at the next run from the printer's state and the records.
        logCC(erro + linhaAtual);
        r.interrompida = true;
        return r;
    }
    return r;
}

// The same list goes to the log on one line, separated by semicolons, and to the clerk with one
// item per line. The log entry is written first, so it exists before the box waits for an answer.
void AvisaCupomComplementarNaoEmitido(const QStringList& naoEmitidos, const QString& assunto)
{
    CriaLogCupom(kvt::clock::now().time().toString(QStringLiteral("HH:mm:ss")) + assunto +
                 QStringLiteral(": O Usuário foi Informado dos Ítens Não Emitidos: ") + naoEmitidos.join(QStringLiteral("; ")));
    kvt::ui::MsgBox(QStringLiteral("O cupom complementar não foi emitido para:\r\n") + naoEmitidos.join(QStringLiteral("\r\n")),
                    kvt::ui::vbExclamation, QStringLiteral("Impressão Não Concluída!"));
}

// --- Pump readings on the printer ------------------------------------------------------------

namespace {

// The text of a management report on the brand's printer, in slices the library takes whole.
void imprimeRelatorioGerencialCC(EstadoCupomComplementar& e, const QString& texto)
{
    const QString assunto = kAssuntoCC + QStringLiteral(": ");
    // Cuts by length alone, so the size must be a multiple of the 48-column line to keep printer
    // lines whole. An empty text gives one empty slice, and the loops still make one print call.
    auto fatias = [&texto](int tamanho) {
        QStringList l;
        for (int i = 0; i < texto.size(); i += tamanho) l << texto.mid(i, tamanho);
        if (l.isEmpty()) l << QString();
        return l;
    };
    const QString retornoLog = assunto + QStringLiteral("Bematech_FI_RelatorioGerencial=");
    try {
        if (e.ImpBematech) {
            // Up to 618 characters go in one call; longer texts go in slices of 576, which is 12
            // lines of 48. A text of 960 characters, 20 lines, is sent as 576 and 384.
            const bool curto = texto.size() <= 618;
            if (curto) logCC(assunto + QStringLiteral("xString=") + texto);
            for (const QString& f : curto ? QStringList{texto} : fatias(576)) e.RetornoEcf = bema::Bematech_FI_RelatorioGerencial(f);
            e.RetornoEcf = bema::Bematech_FI_FechaRelatorioGerencial();
            if (curto) logCC(retornoLog + QString::number(e.RetornoEcf));
            logCC(retornoLog + QString::number(e.RetornoEcf));
        } else if (e.ImpDaruma) {
            const bool curto = texto.size() <= 618;
            if (curto) logCC(assunto + QStringLiteral("xString=") + texto);
            // Unlike the branch above, this brand's report is opened by a call of its own before
            // the slices; in both, a closing call ends it.
            e.RetornoEcf = daru::Daruma_FI_AbreRelatorioGerencial();
            for (const QString& f : curto ? QStringList{texto} : fatias(576)) e.RetornoEcf = daru::Daruma_FI_RelatorioGerencial(f);
            e.RetornoEcf = daru::Daruma_FI_FechaRelatorioGerencial();
            if (curto) logCC(retornoLog + QString::number(e.RetornoEcf));
            logCC(retornoLog + QString::number(e.RetornoEcf));
        } else if (e.ImpQuick) {
            const QString nome = QStringLiteral("Gerencial");
            e.RetornoEcf = EcfQuickDefineGerencial(nome) && EcfQuickAbreGerencial(nome) ? 1 : 0;
            logCC(assunto + QStringLiteral("xString=") + texto);
            if (e.RetornoEcf != 1) return;   // no report open to print in
            // The driver prints at most 492 characters of a text: slices of whole printer lines.
            for (const QString& f : fatias(480)) e.RetornoEcf = EcfQuickImprimeTexto(f) ? 1 : -1;
            e.RetornoEcf = EcfQuickEncerraDocumento(QString(), QStringLiteral("Varneto Informatica")) ? 1 : -1;
            logCC(assunto + QStringLiteral("EcfQuickEncerraDocumento=") + QString::number(e.RetornoEcf));
        }
    } catch (const std::exception& x) {
        // A library that is not there: the report is not printed, and the run goes on.
        logCC(assunto + QStringLiteral("Erro na Impressão dos Encerrantes - ") + QString::fromUtf8(x.what()));
    }
}

QString bicoEcfCC(int n) { return Format(n, QStringLiteral("00")); }

}  // namespace

// Prints one line per nozzle with its current reading. Rows are matched by position: nozzle 1
// takes the first row in pump order, nozzle 2 the second. A nozzle beyond the last row still gets
// its line, without a reading, and with no rows the heading is printed alone.
void ImprimeEncerranteAtual(EstadoCupomComplementar& e)
{
    logCC(kAssuntoCC + QStringLiteral(": Início da Impressão dos Encerrantes"));
    const QString sql = QStringLiteral(R"(SELECT [Codigo da Bomba], Encerrante FROM Encerrante_Atual WHERE Empresa = ?
GROUP BY [Codigo da Bomba], Encerrante ORDER BY [Codigo da Bomba], Encerrante)");
    logCC(kAssuntoCC + QStringLiteral(": lSQL=") + sql);
    const auto rs = gConexao->AbreRecordset(sql, {e.empresa()});
    // One printer line (48 columns) a nozzle: a 49th column would push every next line along.
    QString texto = QStringLiteral("Bico: Encerrante:").leftJustified(48, u' ');
    // Holds the last nozzle's line for the log entry below; it stays empty when the query gave no
    // rows.
    QString ultima;
    if (!rs.failed() && rs.count() > 0) {
        for (int bico = 1; bico <= e.QuantidadeBicos; ++bico) {
            kvt::shell::LinhaModelo l(QStringLiteral("  )").leftJustified(48, u' '));
            l.escreve(1, bicoEcfCC(bico));
            if (bico <= rs.count()) l.direita(15, Format(rs.at(bico - 1, QStringLiteral("Encerrante")).toCurrency(),
                                                         QStringLiteral("######0.00")));
            ultima = l.texto();
            texto += ultima;
        }
    }
    logCC(kAssuntoCC + QStringLiteral(": TOTAL=") + ultima);
    imprimeRelatorioGerencialCC(e, texto);
    logCC(kAssuntoCC + QStringLiteral(": Foi Concluído a Impressão dos Encerrantes"));
}

// Prints opening and closing readings, litres and amount per nozzle for one period, then a total
// line that begins with `marca`. The total line is printed even when no nozzle line is.
void ImprimeEncerrantesEcf(EstadoCupomComplementar& e, QChar marca)
{
    logCC(kAssuntoCC + QStringLiteral(": Início da Impressão dos Encerrantes"));
    // The highest period found on the first day of the range; the query below applies it to the
    // whole range. For a single day it is that day's last period.
    const int periodo = gConexao
                            ->ExecutaEscalar(QStringLiteral("SELECT MAX(Periodo) FROM Movimento_Bomba_Cupom WHERE Empresa = ? AND Data = ?"),
                                             {e.empresa(), e.DataInicial})
                            .toInt();
    // The amount is summed movement by movement, quantity times its own price, so a price change
    // within the range is valued correctly. The readings are the lowest opening and the highest
    // closing.
    const QString sql = QStringLiteral(R"(SELECT [Codigo da Bomba], MIN(Abertura) AS Abertura, MAX(Encerrante) AS Encerrante,
SUM([Quantidade da Saida]) AS [Quantidade da Saida], SUM([Quantidade da Saida] * [Preco de Venda]) AS Total
FROM Movimento_Bomba_Cupom WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo = ?
GROUP BY [Codigo da Bomba] ORDER BY [Codigo da Bomba])");
    logCC(kAssuntoCC + QStringLiteral(": lSQL=") + sql);
    const auto rs = gConexao->AbreRecordset(sql, {e.empresa(), e.DataInicial, e.DataFinal, periodo});
    QString texto;
    Currency litros, total;
    if (!rs.failed())
        for (int bico = 1; bico <= e.QuantidadeBicos && bico <= rs.count(); ++bico) {
            const int i = bico - 1;
            const Currency q = rs.at(i, QStringLiteral("Quantidade da Saida")).toCurrency();
            const Currency v = rs.at(i, QStringLiteral("Total")).toCurrency();
            litros += q;
            total += v;
            // Checked after the sums: a nozzle without a positive amount gets no line, but its
            // litres and amount still enter the totals.
            if (v <= Currency()) continue;
            // The template is exactly 48 columns wide and its four zeros end at columns 14, 25, 37
            // and 48, the positions given to direita. A change to one needs the other, or the
            // following lines shift on the paper.
            texto += kvt::shell::LinhaModelo(QStringLiteral("  )       0,00       0,00        0,00       0,00"))
                         .escreve(1, bicoEcfCC(bico))
                         .direita(14, Format(rs.at(i, QStringLiteral("Abertura")).toCurrency(), QStringLiteral("######0.00")))
                         .direita(25, Format(rs.at(i, QStringLiteral("Encerrante")).toCurrency(), QStringLiteral("######0.00")))
                         .direita(37, Format(q, QStringLiteral("##,##0.00")))
                         .direita(48, Format(v, QStringLiteral("###,##0.00")))
                         .texto();
        }
    // Also 48 columns, with the totals ending at 37 and 48, under the litres and amounts of the
    // nozzle lines.
    const QString linhaTotal = kvt::shell::LinhaModelo(QStringLiteral("          TOTAL DO CAIXA:        0,00       0,00"))
                                   .escreve(1, QString(marca))
                                   .direita(37, Format(litros, QStringLiteral("###,##0.00")))
                                   .direita(48, Format(total, QStringLiteral("###,##0.00")))
                                   .texto();
    texto += linhaTotal;
    logCC(kAssuntoCC + QStringLiteral(": TOTAL=") + linhaTotal);
    imprimeRelatorioGerencialCC(e, texto);
    logCC(kAssuntoCC + QStringLiteral(": Foi Concluído a Impressão dos Encerrantes"));
}

// --- Automatic Redução Z ---------------------------------------------------------------------

namespace {

const QString kAssuntoZ = QStringLiteral(" - Emissao Cupom Complementar: ");

QString logicoZCC(bool v) { return v ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso"); }

void auditoriaZCC(const EstadoCupomComplementar& e, const QString& texto) { GravaAuditoria(1, e.NomeTela, 26, texto); }
bool emiteReducaoZ(EstadoCupomComplementar& e);

}  // namespace

// Goes from slot 8 down to slot 1 and returns the first one filled in, so the highest slot wins,
// not the latest hour. With 06:00, 14:00 and 22:00 in slots 1 to 3 the result is 22:00. Midnight
// counts as not filled in; when it is the result, the time check in VerificaReducaoZAutomatica
// lets any hour through.
QTime BuscaUltimaHora(const EstadoCupomComplementar& e)
{
    cConfiguracao c;
    if (!c.LocalizarCodigo(e.empresa())) return QTime(0, 0);
    for (const QTime& h : {c.HoraEncerrante8, c.HoraEncerrante7, c.HoraEncerrante6, c.HoraEncerrante5,
                           c.HoraEncerrante4, c.HoraEncerrante3, c.HoraEncerrante2, c.HoraEncerrante1})
        if (h.isValid() && h != QTime(0, 0)) return h;
    return QTime(0, 0);
}

// The restriction applies only when the parameter exists and is on; otherwise the answer is yes.
// With it on, a missing entry window means no.
bool PermiteReducaoZAutomatica(const EstadoCupomComplementar& e)
{
    cParametro p;
    if (!p.LocalizarCodigo(1, QStringLiteral("Reducao Z Automatica Ultimo Periodo")) || !p.ValorLogico) return true;
    cLiberacaoDigitacao janela;
    if (!janela.LocalizarCodigo(e.empresa(), 2)) return false;
    const int periodo = janela.PeriodoInicial.trimmed().toInt();
    if (periodo == 4) return true;
    // Period 4 is accepted on any day. Period 3 is accepted only when the window's start date
    // falls from Monday to Thursday, as dayOfWeek counts Monday as 1; other periods are not.
    return periodo == 3 && janela.DataInicial.isValid() && janela.DataInicial.dayOfWeek() <= 4;
}

// Turns an exception from a printer library into false, so the caller handles it like a printer
// that refused and the program goes on.
bool ImprimeReducaoZ(EstadoCupomComplementar& e)
{
    try {
        return emiteReducaoZ(e);
    } catch (const std::exception& x) {
        logCC(kAssuntoZ + QStringLiteral("Erro na Emissão da Redução Z - ") + QString::fromUtf8(x.what()));
        return false;
    }
}

namespace {

bool emiteReducaoZ(EstadoCupomComplementar& e)
{
    auditoriaZCC(e, QStringLiteral("Imprime Reducao Z. lImpBematech=") + logicoZCC(e.ImpBematech));
    const QDateTime agora = kvt::clock::now();
    // Sends date and time first with separators and, only when the answer is -1, once more as bare
    // digits: "05/03/2024" and "14:07:09", then "050324" and "140709". Both attempts use the same
    // instant, and both are audited before and after the call.
    auto emite = [&](auto chamada) {
        const QString data = agora.date().toString(QStringLiteral("dd/MM/yyyy"));
        const QString hora = agora.time().toString(QStringLiteral("HH:mm:ss"));
        auditoriaZCC(e, QStringLiteral("xData=") + data + QStringLiteral(" xHora=") + hora);
        e.RetornoEcf = chamada(data, hora);
        auditoriaZCC(e, QStringLiteral("Imprime Reducao Z. - BemaRetorno=") + QString::number(e.RetornoEcf));
        if (e.RetornoEcf == -1) {
            const QString dataCurta = agora.date().toString(QStringLiteral("ddMMyy"));
            const QString horaCurta = agora.time().toString(QStringLiteral("HHmmss"));
            auditoriaZCC(e, QStringLiteral("xData=") + dataCurta + QStringLiteral(" xHora=") + horaCurta);
            e.RetornoEcf = chamada(dataCurta, horaCurta);
            auditoriaZCC(e, QStringLiteral("Imprime Reducao Z. - BemaRetorno=") + QString::number(e.RetornoEcf));
        }
        return e.RetornoEcf == 1;
    };
    if (e.ImpBematech) {
        if (emite([](const QString& d, const QString& h) { return bema::Bematech_FI_ReducaoZ(d, h); })) return true;
        // A printer whose day is already reduced refuses the Z it already holds.
        int flags = 0;
        return bema::Bematech_FI_FlagsFiscais(flags) == 1 && (flags & bema::Flag_ReducaoZFeita);
    }
    if (e.ImpDaruma)
        return emite([](const QString& d, const QString& h) { return daru::Daruma_FI_ReducaoZAjustaDataHora(d, h); });
    // This brand and the next answer 0 for success, where the two above answer 1, so the
    // comparison must not be made uniform.
    if (e.ImpSchalter) return (e.RetornoEcf = kvt::devices::schalter::ecfReducaoZ(QStringLiteral("caixa"))) == 0;
    if (e.ImpMecaf) {
        e.RetornoEcf = kvt::devices::mecaf::ReducaoZ(48);
        // The printer's answer is already stored before this pause and is not affected by it.
        kvt::clock::wait(25000);
        return e.RetornoEcf == 0;
    }
    // Other brands have no Redução Z call here; the caller treats false as not issued and tells
    // the clerk.
    return false;
}

}  // namespace

// Checks the setting, then the permitted period and the hour, then prints. The day is recorded as
// closed only after the printer accepted it; a refusal returns Recusada without touching the
// table.
ReducaoZAutomatica VerificaReducaoZAutomatica(EstadoCupomComplementar& e)
{
    cConfiguracao c;
    const bool automatica = c.LocalizarCodigo(e.empresa()) && c.ReducaoZAutomatica;
    auditoriaZCC(e, QStringLiteral("Imprime reducao Z Automatica=") + logicoZCC(automatica));
    if (!automatica) return ReducaoZAutomatica::NaoDevida;
    const QTime agora = kvt::clock::now().time();
    const QTime ultima = BuscaUltimaHora(e);
    auditoriaZCC(e, QStringLiteral("Hora Atual=") + agora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" BuscaUltimaHora=") +
                      ultima.toString(QStringLiteral("HH:mm:ss")));
    // The hour is compared within the day and equality counts: with a last closing at 22:00 the Z
    // becomes due at 22:00:00 exactly.
    if (!PermiteReducaoZAutomatica(e) || agora < ultima) return ReducaoZAutomatica::NaoDevida;
    const QDate hoje = kvt::clock::today();
    cReducaoZ z;
    // This lookup feeds the audit and decides nothing; printing goes on whatever it finds.
    auditoriaZCC(e, QStringLiteral("Existe Reducao Z ?=") + logicoZCC(z.LocalizarCodigo(hoje)));
    logCC(kAssuntoZ + QStringLiteral("Foi Acionado a Emissão da Redução Z Automaticamente."));
    const bool emitida = ImprimeReducaoZ(e);
    logCC(kAssuntoZ + QStringLiteral("Foi Finalizado a Emissão da Redução Z."));
    if (!emitida) {
        // The day is not taken as closed, and the program goes on.
        logCC(kAssuntoZ + QStringLiteral("A Redução Z não foi emitida pela impressora - Retorno=") +
              QString::number(e.RetornoEcf));
        kvt::ui::MsgBox(QStringLiteral("A Redução Z não foi emitida pela impressora fiscal.") +
                            (e.ImpBematech ? QStringLiteral("\n") + MensagemRetornoBematech(e.RetornoEcf) : QString()),
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return ReducaoZAutomatica::Recusada;
    }
    // Looked up again so that a day already recorded does not get a second row. If the insert
    // fails, the clerk is told but the flow continues, because the printer has already closed the
    // day.
    if (!z.LocalizarCodigo(hoje)) {
        z.Limpar();
        z.Data = hoje;
        if (!z.Incluir())
            kvt::ui::MsgBox(QStringLiteral("Não foi possível incluir ReducaoZ"), kvt::ui::vbCritical,
                            QStringLiteral("Erro de Integridade!"));
    }
    // With this flag the clerk is only warned and the program stays open. Without it the program
    // is closed after the message.
    if (e.AutomacaoEmpresa) {
        kvt::ui::MsgBox(QStringLiteral("Só poderá ser tirado cupom fiscal após as 00:00 horas."), kvt::ui::vbInformation,
                        QStringLiteral("Atenção!"));
        logCC(kAssuntoZ + QStringLiteral("Só poderá ser tirado cupom fiscal após as 00:00 horas."));
        return ReducaoZAutomatica::Emitida;
    }
    logCC(kAssuntoZ + QStringLiteral("O Usuário Está Sendo Informado do Fechamento Automatico do KVT."));
    kvt::ui::MsgBox(QStringLiteral("Este programa será fechado e somente funcionará após as 00:00 horas."),
                    kvt::ui::vbInformation, QStringLiteral("Fechamento para Reprogramação"));
    logCC(kAssuntoZ + QStringLiteral("O Kavetra Está Sendo Fechado Automaticamente."));
    // Encerrando is returned after the request to end, so a caller that gets control back can tell
    // this case from Emitida and stop its own work.
    kvt::shell::EncerraPrograma();
    return ReducaoZAutomatica::Encerrando;
}

}  // namespace kvt::fiscal
