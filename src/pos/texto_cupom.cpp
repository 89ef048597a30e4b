/*
 * Builds the text of a fiscal coupon in lines of up to 48 columns. adiciona lays out each item and
 * adds to the running totals, and definePagamento works out the change from those totals, so it
 * must follow the items. linhas joins items, totals, payment and reseller line without altering
 * the state, and texto turns them into one string. MontaTextoCupom does the whole round from the
 * records, after clearing what was there. Both manual and automatic screens use the same code,
 * with manual_ choosing the column layout and the checks.
 */
#include "pos/texto_cupom.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAliquota.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cProduto.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_variaveis_globais.h"

#include <algorithm>

namespace kvt::pos {

namespace {

constexpr int kLargura = 48;
const QString kTracos(kLargura, u'-');
// The reseller line when the installation names no reseller.
const QString kRevendaPadrao = QStringLiteral("Kavetra - Sistema de Gestão de Postos");

// A full line of blanks, because escreve replaces characters in place and does not lengthen the
// line.
QString branco() { return QString(kLargura, u' '); }

// Writes `t` over the blanks from column `coluna` (1-based), at most `max` characters.
void escreve(QString& linha, int coluna, const QString& t, int max = kLargura)
{
    // Columns count from 1, so coluna must be at least 1. Text running past column 48 is cut, and
    // the line keeps its width.
    const QString s = t.left(max);
    for (int i = 0; i < s.size() && coluna - 1 + i < kLargura; ++i) linha[coluna - 1 + i] = s[i];
}

// Writes `t` so that it ends at column `coluna`.
void alinhaDireita(QString& linha, int coluna, const QString& t)
{
    // For "12,50" ending at column 47 the start is 47 - 5 + 1 = 43. Text too long for the space
    // starts at column 1 and loses its leftmost characters, not its last digits.
    const int inicio = coluna - int(t.size()) + 1;
    escreve(linha, inicio < 1 ? 1 : inicio, inicio < 1 ? t.right(coluna) : t);
}

QString valor(Currency v) { return Format(v, QStringLiteral("###########0.00")); }

// The captions are padded with blanks so that the amounts line up. Forms 6 and 7 have a caption
// only on the manual screens; an unknown form gives an empty one, and its line shows just the
// amount.
QString rotulo(int forma, bool manual)
{
    switch (forma) {
    case 1: return QStringLiteral("Dinheiro             ");
    case 2: return QStringLiteral("Cheque à Vista       ");
    case 3: return QStringLiteral("Cheque Pré-Datado    ");
    case 4: return QStringLiteral("Cartão de Crédito    ");
    case 5: return manual ? QStringLiteral("Nota Vinculada       ") : QStringLiteral("Nota de Abastecimento");
    case 6: return manual ? QStringLiteral("Cartão TecBan        ") : QString();
    case 7: return manual ? QStringLiteral("Cheque TecBan        ") : QString();
    default: return QString();
    }
}

QString linhaValor(const QString& rotulo, Currency v)
{
    QString l = branco();
    escreve(l, 1, rotulo);
    alinhaDireita(l, 47, valor(v));
    return l;
}

}  // namespace

// Clears items, payment and totals together, since the change and the total lines are worked out
// from all of them. manual_ is left as it is.
void TextoCupom::limpa()
{
    numero_ = 0;
    data_ = {};
    itens_.clear();
    pagamento_.clear();
    g_ = q_ = e_ = Currency();
    mostrados_ = 0;
    cancelado_ = false;
}

void TextoCupom::adiciona(const cMovimentoCupomFiscal& l, const QString& nome, const QString& unidade,
                          const QString& codigoFiscal, bool descontoDaLinha)
{
    // An item with another number or date begins a new coupon, so the earlier text and totals are
    // dropped first. Without this the sums of two coupons would run together.
    if (mostrados_ > 0 && (l.NumeroCupom != numero_ || l.DataCupom != data_)) limpa();
    numero_ = l.NumeroCupom;
    data_ = l.DataCupom;
    // The heading goes in only with the first item, and takes its date and time from that item.
    if (mostrados_ == 0) {
        itens_ << QStringLiteral("           C U P O M      F I S C A L") << QString()
               << QStringLiteral("Data: ") + Format(l.Data, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("        Hora: ") +
                      Format(l.Hora, QStringLiteral("hh:mm:ss"))
               << QStringLiteral("Número do Cupom: ") + Format(l.NumeroCupom, QStringLiteral("###,000")) << kTracos
               << QStringLiteral("ITEM   CÓDIGO             DESCRIÇÃO             ")
               << QStringLiteral("      QTDxUNITÁRIO       ST          VALOR( R$) ") << kTracos;
    }
    QString a = branco();
    escreve(a, 1, Format(l.Ordem, QStringLiteral("000")));
    escreve(a, 5, Format(l.CodigoProduto, QStringLiteral("###0")), 4);
    escreve(a, 10, manual_ && nome.isEmpty() ? QStringLiteral("** Produto Inexistente **") : nome);
    itens_ << a;

    QString b = branco();
    const Currency q = l.Quantidade;
    int colunaUnidade = 8, colunaPreco = 11;
    if (manual_) {
        // A whole quantity such as 12 ends at column 7 without decimals; 12,250 keeps its three
        // decimals and ends at column 9. That is why unit and price start two columns further
        // right on the manual screens.
        if (Format(q, QStringLiteral("00000.00")).right(2) == u"00")
            alinhaDireita(b, 7, Format(q, QStringLiteral("######0")));
        else
            alinhaDireita(b, 9, Format(q, QStringLiteral("####0.000")));
        colunaUnidade = 10;
        colunaPreco = 13;
    } else {
        // The quantity as sold (12,25 for 12,250 litres), down to one decimal only where seven
        // columns cannot hold it.
        QString t = Format(q, QStringLiteral("####0.000"));
        while (t.endsWith(u'0')) t.chop(1);
        // Zeros are removed only as far as the comma, then the comma itself: "10,000" becomes
        // "10," and then "10", never "1".
        if (t.endsWith(u',')) t.chop(1);
        // 1234,567 takes eight characters and is shortened to 1234,6. 123456,78 still takes eight
        // as 123456,8, so the error mark is written instead.
        if (t.size() > 7) {
            const bool inteira = Format(q, QStringLiteral("00000.0")).right(1) == u"0";
            t = inteira ? Format(q, QStringLiteral("######0")) : Format(q, QStringLiteral("####0.0"));
        }
        // Seven columns hold the quantity; one that needs more cannot be shown.
        if (t.size() > 7)
            escreve(b, 1, QStringLiteral("*ERRO* "));
        else
            alinhaDireita(b, 7, t);
    }
    escreve(b, colunaUnidade, unidade.left(2) + u'x');
    const Currency u = l.ValorUnitario;
    // The third decimal is shown only when it counts: 5,490 is printed as 5,49 but 5,499 in full.
    const QString preco = Format(u, QStringLiteral("00000000000.000")).right(1) == u"0"
                              ? Format(u, QStringLiteral("###########0.00"))
                              : Format(u, QStringLiteral("##########0.000"));
    escreve(b, colunaPreco, preco, 15);
    if (!codigoFiscal.isEmpty()) escreve(b, 26, codigoFiscal, 2);
    alinhaDireita(b, 47, valor(l.ValorTotal));
    itens_ << b;

    // The item's own lines stay and a negative line follows them. Subtracting the value here and
    // adding it below leaves the total unchanged: for 20,00, -20,00 and +20,00 cancel out.
    if (l.ItemCancelado) {
        QString c = branco();
        escreve(c, 1, QStringLiteral("CANCELADO ITEM:"));
        escreve(c, 16, Format(l.Ordem, QStringLiteral("000")));
        alinhaDireita(c, 47, valor(-l.ValorTotal));
        itens_ << c;
        g_ -= l.ValorTotal;
    }
    g_ += l.ValorTotal;
    // One item marked this way is enough to mark the whole coupon, and the mark stays until limpa.
    if (l.CupomCancelado) cancelado_ = true;
    if (descontoDaLinha) q_ += l.ValorDesconto;
    // Adds up how far each total lies from quantity times price rounded to cents: 3 x 1,999 gives
    // 6,00, so a total of 5,99 adds 0,01.
    if (manual_) e_ += (l.Quantidade * l.ValorUnitario).round(2, Rounding::HalfAwayFromZero) - l.ValorTotal;
    ++mostrados_;
}

void TextoCupom::definePagamento(const cMovimentoCupomFiscal& l)
{
    pagamento_.clear();
    if (l.FormaPagamento <= 0) return;
    pagamento_ << linhaValor(rotulo(l.FormaPagamento, manual_), l.ValorRecebido);
    if (l.FormaPagamento == 2 || l.FormaPagamento == 3) {
        QString c = branco();
        escreve(c, 1, QStringLiteral("Cheque Número:"));
        escreve(c, 15, l.NumeroCheque, 6);
        // An 11-digit phone ("(119) 8765-4321") takes one column more: its caption moves left into
        // the blank after the cheque number, so the phone still ends at the 48th column, whole.
        const QString fone = FormataTelefone(l.Telefone);
        // With 14 characters the caption starts at column 23 and the phone at 35; with 15 they
        // start at 22 and 34. Both phones end at column 48.
        const int largura = std::max<int>(14, std::min<int>(int(fone.size()), 15));
        escreve(c, 23 - (largura - 14), QStringLiteral("-  Telefone:"));
        escreve(c, 49 - largura, fone, largura);
        pagamento_ << c;
    }
    pagamento_ << linhaValor(QStringLiteral("Valor Recebido  R$   "), l.ValorRecebido);
    // Change is the amount received plus discounts less the gross total: 100,00 + 5,00 - 80,00 =
    // 25,00. The manual screens leave out a zero change.
    const Currency troco = l.ValorRecebido + q_ - g_;
    if (!manual_ || !troco.isZero()) pagamento_ << linhaValor(QStringLiteral("Troco  R$            "), troco);
}

void TextoCupom::MontaTextoCupom(int empresa, int codigoEcf, int numero, const QDate& data, const QString& serieEcf)
{
    limpa();
    cMovimentoCupomFiscal l;
    cProduto p;
    cAliquota a;
    cMovimentoCupomFiscalItem it;
    const QString titulo = QStringLiteral("Erro de Integridade");
    // Holds the order of the last item handled, from which the next is sought. Both paths of the
    // loop must advance it, or the same item would be read again.
    int posicao = 0;
    bool achou = false;
    while (l.LocalizarProximoItem(empresa, codigoEcf, numero, data, posicao)) {
        achou = true;
        // Eight characters means six whole digits: 100000 gives "100000,0", while 99999,9 has only
        // seven. Such an item is not just left out of the text: its deletion from the records is
        // requested, so building the text can change stored data.
        if (manual_ && Format(l.Quantidade, QStringLiteral("####0.0")).size() >= 8) {
            kvt::ui::MsgBox(titulo, kvt::ui::vbOKOnly, titulo);
            if (!l.ExcluirItem(empresa, codigoEcf, numero, data, l.Ordem))
                kvt::ui::MsgBox(QStringLiteral("Não foi possível excluir o cupom fiscal"), kvt::ui::vbOKOnly, titulo);
            posicao = l.Ordem;
            continue;
        }
        const bool temProduto = p.LocalizarCodigo(l.CodigoProduto);
        QString codigoFiscal;
        if (a.LocalizarCodigo(serieEcf, l.CodigoAliquota))
            codigoFiscal = a.CodigoFiscal;
        else if (manual_)
            kvt::ui::MsgBox(QStringLiteral("Aliquota Inexistente!"), kvt::ui::vbOKOnly, QStringLiteral("Erro de Integridade."));
        bool descontoDaLinha = true;
        // On the manual screens the discount counts only when the item's record is found and
        // DescontoItem is not set there. The other screens count it for each line.
        if (manual_) descontoDaLinha = it.LocalizarCodigo(empresa, codigoEcf, data, numero, l.Ordem) && !it.DescontoItem;
        adiciona(l, temProduto ? p.Nome : QString(), temProduto ? p.Unidade : QString(), codigoFiscal, descontoDaLinha);
        posicao = l.Ordem;
    }
    if (mostrados_ == 0) {
        if (!achou) limpa();
        return;
    }
    // The manual screens take the payment from the coupon's item 1, not from the row where the
    // walk ended.
    if (manual_ && !l.LocalizarCodigo(empresa, codigoEcf, numero, data, 1))
        kvt::ui::MsgBox(QStringLiteral("Não foi localizar o cupom fiscal"), kvt::ui::vbOKOnly, titulo);
    definePagamento(l);
}

QStringList TextoCupom::linhas() const
{
    if (mostrados_ == 0) return {};
    QStringList t = itens_;
    t << kTracos;
    // Without discounts a single total is enough. A negative q_ gets no discount line but still
    // raises the net total: 100,00 with -3,00 gives 103,00.
    if (!q_.isZero()) {
        t << linhaValor(QStringLiteral("TOTAL BRUTO   R$"), g_);
        if (q_ > Currency()) t << linhaValor(QStringLiteral("DESCONTO      R$"), q_);
        t << linhaValor(QStringLiteral("TOTAL LIQUIDO R$"), g_ - q_);
    } else {
        t << linhaValor(QStringLiteral("T O T A L     R$"), g_);
    }
    t << pagamento_;
    // A cancelled coupon is not shown as a sale.
    if (cancelado_) t << kTracos << QStringLiteral("           *** CUPOM CANCELADO ***");
    t << kTracos;
    const QString nome = LeIni(QStringLiteral("REVENDA"), QStringLiteral("Nome"), gArquivoIni).trimmed();
    const QString fone = LeIni(QStringLiteral("REVENDA"), QStringLiteral("Telefone"), gArquivoIni).trimmed();
    // A phone without a name is not shown; the default line takes the place of both.
    if (nome.isEmpty())
        t << kRevendaPadrao;
    else
        t << (fone.isEmpty() ? nome : nome + QStringLiteral(" - ") + fone);
    return t;
}

QString TextoCupom::texto() const
{
    QString s;
    // The last line also ends with a line break, and a coupon with no items gives an empty string.
    for (const QString& l : linhas()) s += l + QStringLiteral("\r\n");
    return s;
}

}  // namespace kvt::pos
