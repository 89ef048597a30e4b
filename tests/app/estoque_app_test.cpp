// The stock processing screens from the program's start on the demo installation: the manager
// closes the inventory of May, rebuilds the stock of May from zero (each product as its sources sum
// it), stamps the cost of May's sundry sales and rebuilds the fiscal stock.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QCheckBox>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Adds two shortcuts to the fixture of the opened program: one reaches a screen through the
// Movimentação menu, the other reads a single amount from the database. The test logs in first and
// then works through four screens in turn, each leaving the tables in the state the next one
// starts from, so their order cannot be changed freely.
class EstoquePrograma : public ProgramaAbertoTest {
protected:
    // The menu item is picked by its caption and the screen is then looked up by its object name,
    // so both strings must belong to the same screen. Callers check the pointer before they build
    // a driver on it.
    QWidget* abre(const QString& menu, const QString& tela)
    {
        ScreenDriver(janela.get()).menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, menu));
        return aberta(tela);
    }
    static kvt::Currency soma(const QString& sql, const kvt::db::Params& p)
    {
        // Reads the first column of the first row, so the query must return at least one row. A
        // SUM without GROUP BY gives one row even when nothing matches, and COALESCE turns its
        // null into 0 where a period may be empty.
        return gConexao->AbreRecordset(sql, p).at(0, 0).toCurrency();
    }
};

TEST_F(EstoquePrograma, TheManagerClosesMayAndRebuildsItsStock)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    const QDate maio(2024, 5, 1), fim(2024, 5, 31);
    // Stock rows of station 1 whose product has a fuel type, where null and blanks both count as
    // none. The figure only proves, after the closing, that the demo had fuels to close.
    const int combustiveis = gConexao
                                 ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Estoque e INNER JOIN Produto p ON p.Codigo ="
                                                                 " e.[Codigo do Produto2] WHERE e.Empresa = 1 AND"
                                                                 " TRIM(COALESCE(p.[Tipo de Combustivel], '')) <> ''"))
                                 .toInt();
    // Invoice lines typed without a CFOP are told by the run, once per product and sub-stock.
    const kvt::db::Params p{maio, fim};
    // A null sub-stock counts as 1, so two lines of one product, one with null and one with 1,
    // make a single notice, while a line in sub-stock 2 makes another. This has to be the exact
    // number, because that many notices are queued for each run.
    const int semCfop = gConexao
                            ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT [Codigo do Produto], COALESCE(SubEstoque, 1)"
                                                            " FROM Entrada_Produto WHERE Empresa = 1 AND [Tipo da Entrada] = 1 AND"
                                                            " [Data da Entrada] >= ? AND [Data da Entrada] <= ? AND"
                                                            " TRIM(COALESCE(CFOP, '')) = '') s"),
                                             p)
                            .toInt();
    // Each step asked and told in turn: its question, then what it said (the CFOPs missing while
    // the entries are calculated), then the next step's question.
    const auto passos = [&](std::initializer_list<std::pair<const char*, const char*>> lista) {
        // The list is queued in the order given, so it must follow the order in which the screen
        // asks. It has to be called before F11, since the run takes its answers from this queue.
        for (const auto& [pergunta, concluido] : lista) {
            ui.expectMessage(QString::fromUtf8(pergunta), kvt::ui::vbYes);
            // The QByteArray makes this a comparison of the text; two plain char pointers would be
            // compared by address. With semCfop at 2 the step queues four messages: the question,
            // two notices and the conclusion. With 0 it queues just the question and the
            // conclusion.
            if (QByteArray(concluido) == "entradas calculadas")
                for (int i = 0; i < semCfop; ++i) ui.expectMessage(QStringLiteral("CFOP inexistente!"));
            ui.expectMessage(QString::fromUtf8(concluido));
        }
    };

    QWidget* w = abre(QStringLiteral("Encerramento do Inventário"), QStringLiteral("pro_encerramento_inventario"));
    ASSERT_TRUE(w);
    {
        ScreenDriver d(w);
        // Typed as bare digits, day, month and year. It must be the same day as fim, which the
        // checks below look up.
        d.replace(QStringLiteral("msk_data"), QStringLiteral("31052024"));
        // The demo's tanks are measured in the LMC set too: every fuel is closed at the next
        // morning's measurement.
        ui.expectMessage(QStringLiteral("Deseja realmente gerar o encerramento do inventário?"), kvt::ui::vbYes);
        ui.expectMessage(QStringLiteral("Inventário Contábil Arquivado com sucesso!"));
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F6);
    }
    ASSERT_GT(combustiveis, 0);
    // One archived row is expected for each stock row, so a product left out or archived twice
    // would make the counts differ.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Estoque2 WHERE Empresa = 1 AND Data = ?"), {fim}).toInt(),
              gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Estoque WHERE Empresa = 1")).toInt());
    // Product 5 is the gasoline. Its closing of 31 May must equal the measurements dated 1 June,
    // added up in case there are several rows for that day. The fuel code is compared with its
    // trailing blank.
    EXPECT_EQ(soma(QStringLiteral("SELECT Quantidade FROM Estoque2 WHERE Empresa = 1 AND Data = ? AND [Codigo do Produto2] = 5"), {fim}),
              soma(QStringLiteral("SELECT SUM(Quantidade) FROM MedicaoCombustivelLMC WHERE Empresa = 1 AND Data = ?"
                                  " AND [Tipo de Combustivel] = 'G '"),
                   {fim.addDays(1)}))
        << "the gasoline at the tanks' measurement of the next morning";

    w = abre(QStringLiteral("Processamento de Estoque"), QStringLiteral("processamento_estoque"));
    ASSERT_TRUE(w);
    {
        ScreenDriver d(w);
        // Zeroing is what makes the final quantity comparable with the postings of May alone;
        // otherwise the earlier balance would remain in it.
        d.click(QStringLiteral("chk_zera_estoque"));
        d.click(QStringLiteral("chkVendaCupom"));
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
        d.replace(QStringLiteral("msk_data_final"), QStringLiteral("31052024"));
        passos({{"zerar todo seu estoque", "estoque zerado"},
                {"inventário do estoque inicial", "entradas (inventário) movidas"},
                {"as entradas de", "entradas calculadas"},
                {"saidas internas", "saidas internas calculadas"},
                {"saidas de cupom", "saidas de cupom calculadas"},
                {"as NFe de", "NFe calculadas"}});
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F6);
    }
    // The oil as its May postings moved it: every entry (invoices by their CFOP, the adjustments,
    // counts and transfers received), less the sundry sales (which hold the till's sales of oils;
    // the lines a copy brought in moved nothing), the transfers out and the invoices issued.
    const kvt::Currency esperado =
        soma(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN [Tipo da Entrada] = 1 AND CFOP = '5102' THEN -Quantidade ELSE Quantidade END), 0)"
                            " FROM Entrada_Produto WHERE Empresa = 1 AND [Codigo do Produto] = 101 AND [Tipo da Entrada] IN (1, 2, 3, 4)"
                            " AND [Data da Entrada] >= ? AND [Data da Entrada] <= ?"),
             p) -
        soma(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Lubrificante WHERE Empresa = 1 AND [Codigo do Produto2] = 101"
                            " AND Data >= ? AND Data <= ?"),
             p) +
        soma(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Venda_Transferida_Lubrificante WHERE Empresa = 1"
                            " AND [Codigo do Produto] = 101 AND Data >= ? AND Data <= ?"),
             p) -
        soma(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Saida_Transferencia_Produto WHERE Empresa = 1"
                            " AND [Codigo do Produto2] = 101 AND [Data da Transferencia] >= ? AND [Data da Transferencia] <= ?"),
             p) -
        soma(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM MovimentoNotaFiscalSaidaItem WHERE Empresa = 1"
                            " AND [Codigo de Produto] = 101 AND Data >= ? AND Data <= ? AND CFOP <> '5929'"),
             p);
    // Each term covers only May. With entries of 50, sales of 12 of which 3 were copied in,
    // transfers of 5 and invoices of 4, the stock must be 50 - 12 + 3 - 5 - 4 = 32. Entries of
    // type 1 with CFOP 5102 count as negative, and issued lines with CFOP 5929 are left out.
    EXPECT_EQ(soma(QStringLiteral("SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = ?"), {101}), esperado);
    // Keeps the comparison above from passing merely because both sides are zero.
    EXPECT_NE(esperado, kvt::Currency());

    w = abre(QStringLiteral("Processamento de Custo de Produtos"), QStringLiteral("processamento_custo_produto"));
    ASSERT_TRUE(w);
    {
        ScreenDriver d(w);
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
        d.replace(QStringLiteral("msk_data_final"), QStringLiteral("31052024"));
        // The question repeats the period typed above, so the dates here must change together with
        // the two fields.
        ui.expectMessage(QStringLiteral("Será calculado o custo real dos produtos de 01/05/2024 a 31/05/2024."), kvt::ui::vbYes)
            .expectMessage(QStringLiteral("Está com o custo real calculado."));
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F6);
    }
    // Counts the May sales whose stamped cost differs from the product's present cost. One sale
    // left at another cost would already give 1.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Lubrificante m INNER JOIN Produto p"
                                                      " ON p.Codigo = m.[Codigo do Produto2] WHERE m.Empresa = 1 AND m.Data >= ?"
                                                      " AND m.Data <= ? AND m.[Valor Custo] <> p.[Preco de Custo]"),
                                       p)
                  .toInt(),
              0);

    w = abre(QStringLiteral("Processamento de Estoque Fiscal"), QStringLiteral("processamento_estoque_fiscal"));
    ASSERT_TRUE(w);
    {
        ScreenDriver d(w);
        // Read before the run, because the fiscal rebuild must leave this quantity as the stock
        // rebuild left it.
        const kvt::Currency quantidade =
            soma(QStringLiteral("SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = ?"), {101});
        d.click(QStringLiteral("chk_zera_estoque"));
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
        d.replace(QStringLiteral("msk_data_final"), QStringLiteral("31052024"));
        // Five steps here, without the one for internal outputs. The entries step again tells the
        // missing CFOPs, semCfop times.
        passos({{"zerar todo seu estoque", "estoque zerado"},
                {"inventário do estoque inicial", "entradas (inventário) movidas"},
                {"as entradas de", "entradas calculadas"},
                {"saidas de cupom", "saidas de cupom calculadas"},
                {"as NFe de", "NFe calculadas"}});
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F6);
        EXPECT_EQ(soma(QStringLiteral("SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = ?"), {101}), quantidade);
    }
}

}  // namespace
