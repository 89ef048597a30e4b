// The stock query: one product's panel from its register, its stock rows, its last entry and its
// sundry sales, in a bounded number of statements.

#include "entrada_fixture.h"

#include "records/cTipoSubEstoque.h"
#include "stock/consulta_estoque.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

namespace {

using kvt::stock::ConsultaEstoque;
using kvt::test::EntradaTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Leaves a gap in the sub-stock types on top of the common station data, so that the end of the
// panel's stock list can be checked.
class ConsultaEstoqueTest : public EntradaTest {
protected:
    void SetUp() override
    {
        EntradaTest::SetUp();
        // Sub-stock types 1, 2 and 4: the panel stops at the first code missing.
        db->ExecutaSQL(QStringLiteral("DELETE FROM TipoSubEstoque WHERE Codigo = 3"));
        // OFICINA lies beyond the gap at code 3. A panel that jumped over the gap would print a
        // line for it and break the exact comparison in the first test.
        cTipoSubEstoque t;
        t.Codigo = 4;
        t.Nome = QStringLiteral("OFICINA");
        ASSERT_TRUE(t.Incluir());
    }
};

TEST_F(ConsultaEstoqueTest, ThePanelOfAProductWithItsLastEntryAndSales)
{
    cEntradaProduto e;
    e.Empresa = 1;
    e.DataEntrada = QDate(2024, 6, 11);
    e.CodigoProduto = 101;
    e.NumeroDocumento = QStringLiteral("NF77");
    e.TipoEntrada = 1;
    e.Quantidade = kvt::Currency(10);
    e.PrecoCusto = kvt::Currency(12);
    e.TotalCusto = kvt::Currency(120);
    e.CodigoFornecedor = 5;
    ASSERT_TRUE(e.Incluir());
    // A later inventory count is no entry of goods.
    e.DataEntrada = QDate(2024, 6, 13);
    // The same record is inserted again with a new date, type and number. A query that took the
    // latest row whatever its type would show INV of 13/06 instead of NF77.
    e.TipoEntrada = 3;
    e.NumeroDocumento = QStringLiteral("INV");
    ASSERT_TRUE(e.Incluir());
    // Sales around the entry of 11/06: 3 and 2 come after it and add up to 5, while the 9 of 10/06
    // come before it and must not count. Over the five days from 11 to 15, both ends included, the
    // daily average is 5 / 5 = 1,00. Today's share is the 2 of 15/06.
    linha(QDate(2024, 6, 12), 1, 7, 101, "3", "20");
    linha(QDate(2024, 6, 15), 1, 7, 101, "2", "20");
    linha(QDate(2024, 6, 10), 1, 7, 101, "9", "20");
    ConsultaEstoque tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_produto"));
    d.replace(QStringLiteral("txt_produto"), QStringLiteral("101")).enter();
    EXPECT_EQ(tela.dtcboProduto->currentText(), QStringLiteral("OLEO 20W50"));
    // Reset only now, so that opening the screen and finding the product stay out of the count and
    // the limit applies to the panel alone.
    db->resetStatementCount();
    d.key(Qt::Key_F11);
    EXPECT_LE(db->statementCount(), 12);
    // The margin is taken on the cost: (20 - 12) / 12 = 66,6667%. The general total is the sum of
    // the sub-stocks listed, 40 + 10 = 50.
    const QStringList esperado{
        QStringLiteral("UNIDADE............: UN"),
        QStringLiteral("PREÇO DE CUSTO.....: 12,00"),
        QStringLiteral("PREÇO DE VENDA.....: 20,00"),
        QStringLiteral("MARGEM DE LUCRO....: 66,6667%"),
        QString(),
        QStringLiteral("                     ESTOQUES"),
        QStringLiteral("DEPOSITO...........: 40,00"),
        QStringLiteral("PISTA..............: 10,00"),
        QStringLiteral("TOTAL GERAL........: 50,00"),
        QString(),
        QStringLiteral("                     ÚLTIMA ENTRADA"),
        QStringLiteral("FORNECEDOR.........: DISTRIBUIDORA SUL"),
        QStringLiteral("DATA...............: 11/06/2024"),
        QStringLiteral("NUMERO DA NOTA.....: NF77"),
        QStringLiteral("VALOR UNITÁRIO.....: 12,00"),
        QStringLiteral("QUANTIDADE.........: 10,00"),
        QStringLiteral("TOTAL DO CUSTO.....: 120,00"),
        QStringLiteral("VENDAS DESDE A ÚLTIMA ENTRADA: 5,00"),
        QStringLiteral("MÉDIA DE VENDA DIÁRIA........: 1,00"),
        QStringLiteral("QUANTIDADE VENDIDA HOJE......: 2,00"),
    };
    // The whole text is compared line by line, so an extra, missing or moved line fails, blank
    // ones included.
    EXPECT_EQ(tela.txt_preview->toPlainText().split(u'\n'), esperado);
}

// A product without a cost shows its margin line without a figure; one never entered says so;
// a barcode that no product carries is refused.
TEST_F(ConsultaEstoqueTest, NoCostNoEntryAndAnUnknownBarcode)
{
    // With a cost of 0 the margin would divide by zero.
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Preco de Custo] = 0 WHERE Codigo = 102"));
    ConsultaEstoque tela;
    ScreenDriver d(&tela);
    d.choose(QStringLiteral("dtcboProduto"), QStringLiteral("FILTRO DE OLEO"));
    d.key(Qt::Key_F11);
    const QStringList painel = tela.txt_preview->toPlainText().split(u'\n');
    // `contains` matches a whole line, so the label must end right after its space; any figure
    // behind it would fail.
    EXPECT_TRUE(painel.contains(QStringLiteral("MARGEM DE LUCRO....: "))) << painel.join(u'\n').toStdString();
    EXPECT_TRUE(painel.contains(QStringLiteral("NÃO TEM ENTRADA")));
    EXPECT_FALSE(painel.contains(QStringLiteral("MÉDIA DE VENDA DIÁRIA........: 0,00")));
    ui.expectMessage(QStringLiteral("Codigo de Barra não cadastrado!"));
    // Leaving the box with Tab starts the lookup. 789100 is taken as a barcode, where 101 in the
    // test above was taken as a product code, and the refused text is cleared from the box.
    d.replace(QStringLiteral("txt_produto"), QStringLiteral("789100")).tab();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Leitura!"));
    EXPECT_TRUE(tela.txt_produto->text().isEmpty());
}

}  // namespace
