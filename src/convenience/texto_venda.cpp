#include "convenience/texto_venda.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::convenience {

namespace {

constexpr int kLargura = 48;
const QString kFimLinha = QStringLiteral("\r\n");
const QString kDinheiro = QStringLiteral("###########0.00");

// A line of 48 blanks with values placed at their columns.
class Linha {
public:
    Linha() : s_(kLargura, QLatin1Char(' ')) {}
    // The value's first character at column `coluna` (from 1), never past column 48.
    Linha& em(int coluna, const QString& valor, int maximo = kLargura)
    {
        const int inicio = coluna - 1;
        const int n = qMin(qMin(int(valor.size()), maximo), kLargura - inicio);
        for (int i = 0; i < n; ++i) s_[inicio + i] = valor[i];
        return *this;
    }
    // The value's last character at column `coluna`.
    Linha& ate(int coluna, const QString& valor)
    {
        const int inicio = qMax(1, coluna - int(valor.size()) + 1);
        return em(inicio, valor.right(coluna - inicio + 1));
    }
    const QString& texto() const { return s_; }

private:
    QString s_;
};

QString dinheiro(kvt::Currency v) { return Format(v, kDinheiro); }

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
    return (NomeFornecedor() + QStringLiteral(" - (62) 3241-5500")).leftJustified(kLargura, QLatin1Char(' '), true);
}

std::vector<LinhaTextoVenda> LinhasTextoVenda(int empresa, int numero, const QDate& data, int ilha,
                                              const QString& origem, const QString& serieEcf)
{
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
        l.numeroCupom = rs.at(i, QStringLiteral("Numero do Cupom")).toInt();
        l.data = rs.at(i, QStringLiteral("Data")).toDate();
        l.hora = rs.at(i, QStringLiteral("Hora")).toTime();
        l.ordem = rs.at(i, QStringLiteral("Ordem")).toInt();
        l.codigoProduto = rs.at(i, QStringLiteral("Codigo do Produto")).toInt();
        l.quantidade = rs.at(i, QStringLiteral("Quantidade")).toCurrency();
        l.valorUnitario = rs.at(i, QStringLiteral("Valor Unitario")).toCurrency();
        l.valorTotal = rs.at(i, QStringLiteral("Valor Total")).toCurrency();
        l.valorDesconto = rs.at(i, QStringLiteral("Valor do Desconto")).toCurrency();
        l.valorRecebido = rs.at(i, QStringLiteral("Valor Recebido")).toCurrency();
        l.formaPagamento = rs.at(i, QStringLiteral("Forma de Pagamento")).toInt();
        l.itemCancelado = rs.at(i, QStringLiteral("Item Cancelado")).toBool();
        l.cupomCancelado = rs.at(i, QStringLiteral("Cupom Cancelado")).toBool();
        l.produtoEncontrado = !rs.at(i, QStringLiteral("ProdutoAchado")).isNull();
        l.nomeProduto = rs.at(i, QStringLiteral("Nome")).toString();
        l.unidade = rs.at(i, QStringLiteral("Unidade")).toString();
        l.aliquotaEncontrada = !rs.at(i, QStringLiteral("AliquotaAchada")).isNull();
        l.codigoFiscal = rs.at(i, QStringLiteral("Codigo Fiscal")).toString();
        r.push_back(std::move(l));
    }
    return r;
}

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
        a.em(1, Format(l.ordem, QStringLiteral("000"))).em(5, Format(l.codigoProduto, QStringLiteral("###0")), 4);
        if (l.produtoEncontrado) a.em(10, l.nomeProduto, 39);
        out << a.texto();

        Linha b;
        if (Format(l.quantidade, QStringLiteral("00000.00")).endsWith(QLatin1String("00")))
            b.ate(7, Format(l.quantidade, QStringLiteral("######0")));
        else
            b.ate(9, Format(l.quantidade, QStringLiteral("####0.000")));
        b.em(10, l.unidade.left(2) + QStringLiteral("x"));
        const bool terceiraDecimal = (l.valorUnitario.abs().raw() / 10) % 10 != 0;
        b.em(13, Format(l.valorUnitario, terceiraDecimal ? QStringLiteral("##########0.000") : kDinheiro));
        if (l.aliquotaEncontrada) b.em(26, l.codigoFiscal.left(2));
        else ++t.aliquotasFaltando;
        b.ate(47, dinheiro(l.valorTotal));
        out << b.texto();

        if (l.itemCancelado) {
            Linha c;
            c.em(1, QStringLiteral("CANCELADO ITEM:")).em(16, Format(l.ordem, QStringLiteral("000"))).ate(47, dinheiro(-l.valorTotal));
            out << c.texto();
            bruto -= l.valorTotal;
        }
        bruto += l.valorTotal;
        descontos += l.valorDesconto;
    }
    t.linhas = int(linhas.size());
    const LinhaTextoVenda& ultima = linhas.back();

    if (!descontos.isZero()) {
        out << traco << Linha().em(1, QStringLiteral("TOTAL BRUTO   R$")).ate(47, dinheiro(bruto)).texto();
        if (descontos > kvt::Currency()) out << Linha().em(1, QStringLiteral("DESCONTO      R$")).ate(47, dinheiro(descontos)).texto();
        out << Linha().em(1, QStringLiteral("TOTAL LIQUIDO R$")).ate(47, dinheiro(bruto - descontos)).texto();
    } else if (rotulos) {
        t.defineRotulos = true;
        t.totalCompra = dinheiro(bruto);
        t.defineRecebido = true;
    } else {
        out << traco << Linha().em(1, QStringLiteral("T O T A L     R$")).ate(47, dinheiro(bruto)).texto();
    }

    if (ultima.cupomCancelado) {
        out << QString() << QStringLiteral("       V E N D A          C A N C E L A D A               ") << QString();
    } else if (ultima.formaPagamento > 0) {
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
    if (rotulos) {
        out << LinhaContatoFornecedor();
        t.contato = revenda.isEmpty() ? LinhaContatoFornecedor() : revenda;
    } else {
        out << (revenda.isEmpty() ? LinhaContatoFornecedorCurta() : revenda);
    }
    t.texto = out.join(kFimLinha) + kFimLinha;
    return t;
}

}  // namespace kvt::convenience
