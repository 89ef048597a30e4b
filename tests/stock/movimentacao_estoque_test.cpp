// The stock card and the stock movement analysis of June: page goldens (the 57-line breaks, the
// "=" entry, the opening balance) and their totals against the sums of the sources.

#include "estoque_fixture.h"

#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "stock/EmissaoAnaliseMovEstoque.h"
#include "stock/entrada_produto.h"
#include "stock/lst_movimentacao_estoque.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <stdexcept>

namespace {

using kvt::test::ScreenDriver;

class MovimentacaoEstoque : public kvt::test::EstoqueTest {
protected:
    // June previewed with F9 from the final date; the script's lines.
    // `mensagem`: what the report tells once the printer is chosen.
    QStringList visualiza(ScreenDriver& d, const QString& mensagem = {})
    {
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
        kvt::test::RespostasRelatorio r(ui);
        r.aceitaImpressora();
        if (!mensagem.isEmpty()) ui.expectMessage(mensagem);
        r.esperaPreview();
        d.key(Qt::Key_F9);
        titulo = r.titulo;
        roteiro = r.roteiro;
        return kvt::codec::fromWindows1252(r.roteiro).split(QStringLiteral("\r\n"));
    }
    static QString linhaCom(const QStringList& l, const QString& texto)
    {
        for (const QString& s : l)
            if (s.contains(texto)) return s;
        return {};
    }
    QString soma(const QString& sql) { return Format(db->AbreRecordset(sql).at(0, 0).toCurrency(), QStringLiteral("########0.00")).trimmed(); }
    QString titulo;
    QByteArray roteiro;
};

TEST_F(MovimentacaoEstoque, TheStockCardOfCouponSalesBreaksItsPagesAndOpensWithTheArchive)
{
    // Enough coupon sales of the filter for a second page.
    for (int i = 0; i < 60; ++i) cupom(1, QDate(2024, 6, 2 + i % 25), 300 + i, 102, 2, 1, false, "  ", i % 2 ? "2" : "1");
    kvt::stock::lst_movimentacao_estoque tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    d.click(QStringLiteral("chkCupomFiscal"));
    const QStringList l = visualiza(d, QStringLiteral("CFOP inexistente!\nCfop: 9999"));
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Movimentação do Estoque"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimentacao_estoque_cupom.txt"), roteiro));
    EXPECT_GE(l.filter(QStringLiteral("@@Printer.NewPage")).size(), 1);
    // The filter's exits are its coupon lines and its leaving entry, as the tables sum them.
    const QString saidas = soma(QStringLiteral(
        "SELECT SUM(Quantidade) + 2 FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND [Codigo do Produto] = 102"
        " AND Data >= '2024-06-01' AND Data <= '2024-06-30' AND [Item Cancelado] = 0 AND [Cupom Cancelado] = 0"));
    const QString total = l.filter(QStringLiteral("TOTAL DO PRODUTO")).value(1);
    EXPECT_TRUE(total.contains(u' ' + saidas + u'|')) << qPrintable(total);
    // The additive opens with the archive of 31/05 and keeps its "=" entry without a quantity.
    EXPECT_TRUE(linhaCom(l, QStringLiteral("ADITIVO RADIADOR")).contains(QStringLiteral("777,00")));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("NF103")).endsWith(QStringLiteral("|            |            |      777,00|   |")))
        << qPrintable(linhaCom(l, QStringLiteral("NF103")));
    // The fuel sold only on coupons has its card too.
    EXPECT_FALSE(linhaCom(l, QStringLiteral("GASOLINA COMUM")).isEmpty());
}

TEST_F(MovimentacaoEstoque, WithoutCouponsTheCardShowsTheSundrySalesFromZero)
{
    kvt::stock::lst_movimentacao_estoque tela;
    ScreenDriver d(&tela);
    const QStringList l = visualiza(d, QStringLiteral("CFOP inexistente!"));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("GASOLINA COMUM")).isEmpty());
    EXPECT_TRUE(linhaCom(l, QStringLiteral("ADITIVO RADIADOR")).endsWith(QStringLiteral(" 0,00    |")));
    // Oil: entries 10 + 5 + 3 + 50 (the adjustment), sundry sales 4 + 2.
    const QStringList totais = l.filter(QStringLiteral("TOTAL DO PRODUTO"));
    ASSERT_FALSE(totais.isEmpty());
    EXPECT_TRUE(totais.back().contains(QStringLiteral("68,00|        6,00|       62,00|"))) << qPrintable(totais.back());
    EXPECT_EQ(l.filter(QStringLiteral("SAIDA POR VENDAS")).size(), 3) << "each sundry line by itself";
    EXPECT_EQ(l.filter(QStringLiteral("Per.2")).size(), 1);
    EXPECT_TRUE(l.filter(QStringLiteral("INV1")).isEmpty()) << "inventories are never shown";
}

TEST_F(MovimentacaoEstoque, TheCardRefusesDatesThatAreNone)
{
    kvt::stock::lst_movimentacao_estoque tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("31022024"));
    ui.expectMessage(QStringLiteral("Informe a data inicial."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("  /  /    "));
    ui.expectMessage(QStringLiteral("Informe a data final."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
}

TEST_F(MovimentacaoEstoque, TheAnalysisOpensWithTheArchiveAndCountsCouponSalesOnly)
{
    kvt::stock::EmissaoAnaliseMovEstoque tela;
    ScreenDriver d(&tela);
    db->resetStatementCount();
    const QStringList l = visualiza(d);
    EXPECT_EQ(titulo, QStringLiteral("Análise da Movimentação do Estoque"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_movimentacao_estoque.txt"), roteiro));
    // Oil: no archive, entries of every type (30 + 10 + 5 + 3 + 50), coupons 3 + 1; the sundry
    // sales are no outputs here.
    EXPECT_TRUE(linhaCom(l, QStringLiteral("OLEO 20W50")).endsWith(QStringLiteral("|       0|      98|       4|      94|")))
        << qPrintable(linhaCom(l, QStringLiteral("OLEO 20W50")));
    // Additive: its "=" invoice (7) moves nothing; the filter's leaving invoice (2) is an output.
    EXPECT_TRUE(linhaCom(l, QStringLiteral("ADITIVO RADIADOR")).endsWith(QStringLiteral("|     777|       4|       1|     780|")))
        << qPrintable(linhaCom(l, QStringLiteral("ADITIVO RADIADOR")));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("FILTRO DE OLEO")).endsWith(QStringLiteral("|       0|      21|       2|      19|")))
        << qPrintable(linhaCom(l, QStringLiteral("FILTRO DE OLEO")));
    // The fuel went below zero and moved: listed.
    EXPECT_FALSE(linhaCom(l, QStringLiteral("GASOLINA")).isEmpty());
    // Three grouped figures, the CFOP register and the products, whatever their number (and the
    // audit row).
    EXPECT_LE(db->statementCount(), 8);
}

// A product whose June entries are posted as the entry screen posts them: invoices of "+", "-" and
// "=" CFOPs, an adjustment and a transfer received each typed with a leaving CFOP. The card's last
// balance and the analysis's current stock are the live stock.
TEST_F(MovimentacaoEstoque, TheCardAndTheAnalysisEndAtTheLiveStock)
{
    cProduto p;
    p.Codigo = 104;
    p.Nome = QStringLiteral("FLUIDO DE FREIO");
    p.CodigoGrupo = 1;
    p.Unidade = QStringLiteral("UN");
    p.PrecoCusto = kvt::Currency(10);
    p.PrecoVenda = kvt::Currency(20);
    ASSERT_TRUE(p.Incluir());
    estoque(1, 104, 1, 40);
    sub(1, 104, 1, 40);
    arquivo(1, QDate(2024, 5, 31), 104, 1, 40);
    struct Linha {
        const char* documento;
        int tipo;
        int quantidade;
        const char* cfop;
    };
    for (const Linha& l : {Linha{"NF200", 1, 10, "1102"}, Linha{"NF201", 1, 3, "5202"}, Linha{"NF202", 1, 7, "1949"},
                           Linha{"AC203", 2, 5, "5202"}, Linha{"TR204", 4, 2, "5929"}}) {
        cEntradaProduto e;
        e.Empresa = 1;
        e.DataEntrada = QDate(2024, 6, 12);
        e.CodigoProduto = 104;
        e.NumeroDocumento = QString::fromLatin1(l.documento);
        e.TipoEntrada = l.tipo;
        e.Quantidade = kvt::Currency(l.quantidade);
        e.PrecoCusto = kvt::Currency(10);
        e.PrecoCustoUnitario = kvt::Currency(10);
        e.TotalCusto = kvt::Currency(10 * l.quantidade);
        e.CodigoFornecedor = 5;
        e.SubEstoque = 1;
        e.DataDigitacao = e.DataEntrada;
        e.CFOP = QString::fromLatin1(l.cfop);
        kvt::db::Transacao t(*gConexao);
        ASSERT_TRUE(t.aberta());
        try {
            kvt::stock::GravaEntradaProduto(e, std::nullopt, std::nullopt);
        } catch (const std::exception& x) {
            FAIL() << x.what();
        }
        ASSERT_TRUE(t.Confirma());
    }
    // 40 + 10 - 3 + 5 + 2: the "=" invoice moves nothing, the adjustment and the transfer come in.
    ASSERT_TRUE(estoques().contains(QStringLiteral("104:54")));
    {
        kvt::stock::lst_movimentacao_estoque tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("chkCupomFiscal"));
        const QStringList l = visualiza(d, QStringLiteral("CFOP inexistente!\nCfop: 9999"));
        // The adjustment opens the day (documents in order) and comes in, whatever its CFOP.
        EXPECT_TRUE(linhaCom(l, QStringLiteral("AC203")).contains(QStringLiteral("|        5,00|            |       45,00|")))
            << qPrintable(linhaCom(l, QStringLiteral("AC203")));
        EXPECT_TRUE(linhaCom(l, QStringLiteral("NF201")).contains(QStringLiteral("|            |        3,00|       52,00|")))
            << qPrintable(linhaCom(l, QStringLiteral("NF201")));
        const qsizetype produto = l.indexOf(linhaCom(l, QStringLiteral("FLUIDO DE FREIO")));
        ASSERT_GE(produto, 0);
        const QStringList totais = l.mid(produto).filter(QStringLiteral("TOTAL DO PRODUTO"));
        ASSERT_FALSE(totais.isEmpty());
        EXPECT_TRUE(totais.front().contains(QStringLiteral("|       40,00     |       17,00|        3,00|       54,00|")))
            << qPrintable(totais.front());
    }
    kvt::stock::EmissaoAnaliseMovEstoque tela;
    ScreenDriver d(&tela);
    const QStringList l = visualiza(d);
    EXPECT_TRUE(linhaCom(l, QStringLiteral("FLUIDO DE FREIO")).endsWith(QStringLiteral("|      40|      17|       3|      54|")))
        << qPrintable(linhaCom(l, QStringLiteral("FLUIDO DE FREIO")));
}

}  // namespace
