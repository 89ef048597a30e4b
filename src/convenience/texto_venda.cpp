/*
 * Reads the lines of one shop sale and lays them out as fixed-width text. LinhasTextoVenda()
 * fetches the rows and MontaTexto() turns them into text, label values and the gross total without
 * touching the database or the screen. Header data comes from the first line, while cancellation
 * and payment come from the last, so the rows must stay in item order. Linha places values at
 * 1-based columns and cuts what would pass the line's width.
 */
#include "convenience/texto_venda.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::convenience {

namespace {

constexpr int kLargura = 48;
const QString kFimLinha = QStringLiteral("\r\n");

// A line of 48 blanks with values placed at their columns.
class Linha {
public:
    Linha() : s_(kLargura, QLatin1Char(' ')) {}
    // The value's first character at column `coluna` (from 1), never past column 48.
    Linha& em(int coluna, const QString& valor, int maximo = kLargura)
    {
        // Columns count from 1 and the string from 0, so `coluna` must be at least 1. The length
        // is the smallest of the value, `maximo` and the room left; past column 48 it is zero or
        // negative and nothing is written.
        const int inicio = coluna - 1;
        const int n = qMin(qMin(int(valor.size()), maximo), kLargura - inicio);
        for (int i = 0; i < n; ++i) s_[inicio + i] = valor[i];
        return *this;
    }
    // The value's last character at column `coluna`.
    Linha& ate(int coluna, const QString& valor)
    {
        // A five-character amount ending at column 47 starts at 47 - 5 + 1 = 43. A value longer
        // than `coluna` starts at column 1 and loses its leading characters, which keeps the end
        // column fixed.
        const int inicio = qMax(1, coluna - int(valor.size()) + 1);
        return em(inicio, valor.right(coluna - inicio + 1));
    }
    const QString& texto() const { return s_; }

private:
    QString s_;
};

// "###########0.00" and its kin, written directly: the text is rebuilt at every item.
QString dinheiro(kvt::Currency v) { return v.toBR(2, false); }
QString tresDigitos(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Codes 1 to 7 map to index 0 to 6. Other codes give 21 blanks, the width to which the names are
// padded.
QString nomeForma(int forma)
{
    static const char* const nomes[] = {"Dinheiro             ", "Cheque à Vista       ", "Cheque Pré-Datado    ",
                                        "Cartão de Crédito    ", "Nota Vinculada       ", "Cartão TecBan        ",
                                        "Cheque TecBan        "};
    return forma >= 1 && forma <= 7 ? QString::fromUtf8(nomes[forma - 1]) : QString(21, QLatin1Char(' '));
}

}  // namespace

QString NomeFornecedor() { return QStringLiteral("Varneto Informática"); }

QString LinhaContatoFornecedor()
{
    return NomeFornecedor() + QStringLiteral(" - Suporte: (62) 3241-5500 / (62) 3241-5501");
}

QString LinhaContatoFornecedorCurta()
{
    // The final `true` also truncates, so the result has exactly 48 characters whatever the length
    // of the name.
    return (NomeFornecedor() + QStringLiteral(" - (62) 3241-5500")).leftJustified(kLargura, QLatin1Char(' '), true);
}

std::vector<LinhaTextoVenda> LinhasTextoVenda(int empresa, int numero, const QDate& data, int ilha,
                                              const QString& origem, const QString& serieEcf)
{
    // Left joins keep a sale line whose product or tax rate no longer exists; the joined codes
    // then come back null. The series is the first parameter because its placeholder stands in the
    // join, ahead of those in the WHERE clause.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(
            "SELECT v.[Numero do Cupom], v.Data, v.Hora, v.Ordem, v.[Codigo do Produto], v.Quantidade,"
            "       v.[Valor Unitario], v.[Valor Total], v.[Valor do Desconto], v.[Valor Recebido],"
            "       v.[Forma de Pagamento], v.[Item Cancelado], v.[Cupom Cancelado],"
            "       p.Codigo AS ProdutoAchado, p.Nome, p.Unidade, a.Codigo AS AliquotaAchada, a.[Codigo Fiscal]"
            "  FROM Movimento_Venda_Conveniencia v"
            "  LEFT JOIN Produto p ON p.Codigo = v.[Codigo do Produto]"
            "  LEFT JOIN Aliquota a ON a.[Serie Ecf] = ? AND a.Codigo = v.[Codigo da Aliquota]"
            " WHERE v.Empresa = ? AND v.[Numero do Cupom] = ? AND v.Data = ? AND v.Ilha = ? AND v.[Origem da Venda] = ?"
            " ORDER BY v.Ordem"),
        {serieEcf, empresa, numero, data, ilha, origem});
    std::vector<LinhaTextoVenda> r;
    r.reserve(size_t(rs.count()));
    for (int i = 0; i < rs.count(); ++i) {
        LinhaTextoVenda l;
        // Columns are read by position, so a change to the SELECT list must be matched by these
        // indexes.
        l.numeroCupom = rs.at(i, 0).toInt();
        l.data = rs.at(i, 1).toDate();
        l.hora = rs.at(i, 2).toTime();
        l.ordem = rs.at(i, 3).toInt();
        l.codigoProduto = rs.at(i, 4).toInt();
        l.quantidade = rs.at(i, 5).toCurrency();
        l.valorUnitario = rs.at(i, 6).toCurrency();
        l.valorTotal = rs.at(i, 7).toCurrency();
        l.valorDesconto = rs.at(i, 8).toCurrency();
        l.valorRecebido = rs.at(i, 9).toCurrency();
        l.formaPagamento = rs.at(i, 10).toInt();
        l.itemCancelado = rs.at(i, 11).toBool();
        l.cupomCancelado = rs.at(i, 12).toBool();
        l.produtoEncontrado = !rs.at(i, 13).isNull();
        l.nomeProduto = rs.at(i, 14).toString();
        l.unidade = rs.at(i, 15).toString();
        l.aliquotaEncontrada = !rs.at(i, 16).isNull();
        l.codigoFiscal = rs.at(i, 17).toString();
        r.push_back(std::move(l));
    }
    return r;
}

// Each item gives two lines, plus a third when it is cancelled. Totals and payment go either into
// the text or into the label fields, according to `rotulos`.
TextoVenda MontaTexto(const std::vector<LinhaTextoVenda>& linhas, bool rotulos, const QString& nomeRevenda,
                      const QString& telefoneRevenda)
{
    TextoVenda t;
    if (linhas.empty()) return t;
    QStringList out;
    const QString traco(kLargura, QLatin1Char('-'));
    const LinhaTextoVenda& primeira = linhas.front();
    out << QStringLiteral("           P E D I D O   C O M P R A") << QString()
        << QStringLiteral("Data: ") + Format(primeira.data, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("        Hora: ") +
               Format(primeira.hora, QStringLiteral("hh:mm:ss"))
        << QStringLiteral("Número do Pedido: ") + Format(primeira.numeroCupom, QStringLiteral("###,000")) << traco
        << QStringLiteral("ITEM   CÓDIGO             DESCRIÇÃO             ")
        << QStringLiteral("      QTDxUNITÁRIO       ST          VALOR( R$) ") << traco;
    kvt::Currency bruto, descontos;
    for (const LinhaTextoVenda& l : linhas) {
        Linha a;
        a.em(1, tresDigitos(l.ordem)).em(5, QString::number(l.codigoProduto), 4);
        if (l.produtoEncontrado) a.em(10, l.nomeProduto, 39);
        out << a.texto();

        Linha b;
        // raw() counts ten-thousandths, so a quantity that is whole after rounding to two decimals
        // leaves no remainder. A quantity of 2 has raw 20000 and prints "2" at column 7; 1.5 has
        // raw 15000, leaves 5000 and prints with three decimals ending at column 9.
        if (l.quantidade.round(2, kvt::Rounding::HalfAwayFromZero).raw() % 10000 == 0)
            b.ate(7, l.quantidade.toBR(0, false));
        else
            b.ate(9, l.quantidade.toBR(3, false));
        b.em(10, l.unidade.left(2) + QStringLiteral("x"));
        // Dividing by 10 drops the fourth decimal and the remainder is the third. A price of 1.239
        // has raw 12390, giving 1239 and then 9, so three decimals are shown; 1.230 gives 0 and
        // shows two.
        const bool terceiraDecimal = (l.valorUnitario.abs().raw() / 10) % 10 != 0;
        b.em(13, l.valorUnitario.toBR(terceiraDecimal ? 3 : 2, false));
        // A missing rate leaves its columns blank and is counted, which lets the caller show the
        // messages.
        if (l.aliquotaEncontrada) b.em(26, l.codigoFiscal.left(2));
        else ++t.aliquotasFaltando;
        b.ate(47, dinheiro(l.valorTotal));
        out << b.texto();

        if (l.itemCancelado) {
            Linha c;
            c.em(1, QStringLiteral("CANCELADO ITEM:")).em(16, tresDigitos(l.ordem)).ate(47, dinheiro(-l.valorTotal));
            out << c.texto();
            // Offsets the addition just below, so a cancelled item of 10.00 adds -10.00 + 10.00 =
            // 0 to the gross total while both its amounts stay printed.
            bruto -= l.valorTotal;
        }
        bruto += l.valorTotal;
        descontos += l.valorDesconto;
    }
    t.linhas = int(linhas.size());
    t.totalBruto = bruto;
    const LinhaTextoVenda& ultima = linhas.back();

    if (!descontos.isZero()) {
        out << traco << Linha().em(1, QStringLiteral("TOTAL BRUTO   R$")).ate(47, dinheiro(bruto)).texto();
        if (descontos > kvt::Currency()) out << Linha().em(1, QStringLiteral("DESCONTO      R$")).ate(47, dinheiro(descontos)).texto();
        out << Linha().em(1, QStringLiteral("TOTAL LIQUIDO R$")).ate(47, dinheiro(bruto - descontos)).texto();
        // The total label shows what the sale takes, so that it, the amount received and the
        // change add up.
        if (rotulos) {
            t.defineRotulos = true;
            t.totalCompra = dinheiro(bruto - descontos);
        }
    } else if (rotulos) {
        t.defineRotulos = true;
        t.totalCompra = dinheiro(bruto);
        // The strings are still empty here, so marking them as set blanks the received and change
        // labels left by the previous sale. A payment further down fills them.
        t.defineRecebido = true;
    } else {
        out << traco << Linha().em(1, QStringLiteral("T O T A L     R$")).ate(47, dinheiro(bruto)).texto();
    }

    // Cancellation takes precedence over payment, so a cancelled sale shows no received amount or
    // change even if it had been paid.
    if (ultima.cupomCancelado) {
        out << QString() << QStringLiteral("       V E N D A          C A N C E L A D A               ") << QString();
    } else if (ultima.formaPagamento > 0) {
        // Change is the amount received less the net total. With a gross of 50.00, discounts of
        // 5.00 and 50.00 received, it is 50 + 5 - 50 = 5.00.
        const kvt::Currency troco = ultima.valorRecebido + descontos - bruto;
        if (rotulos) {
            t.defineRecebido = true;
            t.valorRecebido = dinheiro(ultima.valorRecebido);
            t.troco = dinheiro(troco);
        } else {
            out << Linha().em(1, nomeForma(ultima.formaPagamento)).ate(47, dinheiro(ultima.valorRecebido)).texto()
                << Linha().em(1, QStringLiteral("Valor Recebido  R$   ")).ate(47, dinheiro(ultima.valorRecebido)).texto()
                << Linha().em(1, QStringLiteral("Troco  R$            ")).ate(47, dinheiro(troco)).texto();
        }
    }
    out << traco;

    const QString revenda = nomeRevenda.isEmpty()
                                ? QString()
                                : nomeRevenda + (telefoneRevenda.isEmpty() ? QString() : QStringLiteral(" - ") + telefoneRevenda);
    // The newer till's text must end with the supplier's line, because the screen searches it for
    // NomeFornecedor(). The reseller then goes to the label, which falls back to the supplier when
    // no reseller is set.
    if (rotulos) {
        out << LinhaContatoFornecedor();
        t.contato = revenda.isEmpty() ? LinhaContatoFornecedor() : revenda;
    } else {
        out << (revenda.isEmpty() ? LinhaContatoFornecedorCurta() : revenda);
    }
    // join() puts line ends only between lines, so the last one is added by hand.
    t.texto = out.join(kFimLinha) + kFimLinha;
    return t;
}

}  // namespace kvt::convenience
