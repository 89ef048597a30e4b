// The entry and transfer lookups: the default and the saved condition, values bound as the
// column's type (a quote searched as typed, a word on a number refused), "Semelhante", and the
// choice answered to the opening screen.

#include "entrada_fixture.h"

#include "records/cSaidaTransferenciaProduto.h"
#include "shell/kvt_rotinas_texto.h"
#include "stock/consulta_movimento_produto.h"
#include "stock/movimento_entrada_produto.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using kvt::stock::consulta_movimento_entrada_produto;
using kvt::stock::consulta_movimento_saida_transferencia_produto;
using kvt::test::EntradaTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Three saved entries give the searches lines to find and lines to leave out. `procura` types a
// condition and `coluna` reads the result off the grid.
class ConsultaEntrada : public EntradaTest {
protected:
    void SetUp() override
    {
        EntradaTest::SetUp();
        struct L {
            const char* data;
            int produto;
            const char* documento;
            const char* observacao;
        };
        // Only the first line is dated before the 15th, so the default condition leaves NF1 out.
        // The second remark carries an apostrophe for the quoting case, and the third has AIX
        // inside a word for the partial match.
        for (const L& l : {L{"2024-06-10", 101, "NF1", "ANTIGA"}, L{"2024-06-15", 102, "NF2", "D'AGUA"},
                           L{"2024-06-15", 103, "NF3", "CAIXA 12"}}) {
            cEntradaProduto e;
            e.Empresa = 1;
            e.DataEntrada = QDate::fromString(QString::fromLatin1(l.data), Qt::ISODate);
            e.CodigoProduto = l.produto;
            e.NumeroDocumento = QString::fromLatin1(l.documento);
            e.TipoEntrada = 1;
            e.Quantidade = kvt::Currency(2);
            e.Observacao = QString::fromLatin1(l.observacao);
            ASSERT_TRUE(e.Incluir());
        }
    }
    // Cells without an item are skipped, so positions in the list match grid rows only when the
    // whole column is filled.
    static QStringList coluna(QTableWidget* g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, c)) out << g->item(r, c)->text();
        return out;
    }
    // Field and operator are chosen before the value, because the Enter in the value box runs the
    // search. The grid can be read as soon as this returns.
    void procura(ScreenDriver& l, const char* campo, const char* operador, const QString& condicao)
    {
        l.choose(QStringLiteral("cbo_campo"), QString::fromLatin1(campo));
        l.choose(QStringLiteral("cbo_operador"), QString::fromLatin1(operador));
        l.replace(QStringLiteral("txt_condicao"), condicao).enter();
    }
};

TEST_F(ConsultaEntrada, TheEntryLookupSearchesByValueAndKeepsItsCondition)
{
    {
        // The inner block destroys this lookup before the second one is built, so the condition
        // found later has to outlive its screen.
        consulta_movimento_entrada_produto c;
        ScreenDriver l(&c);
        kvt::test::expectAllHandlersWired(&c);
        auto* g = l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        EXPECT_EQ(coluna(g, 1), (QStringList{QStringLiteral("NF2"), QStringLiteral("NF3")})) << "from today on";
        procura(l, "Observacao", "Igual", QStringLiteral("D'AGUA"));
        EXPECT_EQ(coluna(g, 1), QStringList{QStringLiteral("NF2")}) << "a quote searched as typed";
        procura(l, "Observacao", "Semelhante", QStringLiteral("AIX"));
        EXPECT_EQ(coluna(g, 1), QStringList{QStringLiteral("NF3")});
        // The message is announced before the search that raises it. The product code is numeric,
        // so `1 OR 1=1` is refused as a value; the valid search that follows is the one the
        // reopened screen shows.
        ui.expectMessage(QStringLiteral("Condição inválida."));
        procura(l, "Codigo do Produto", "Igual", QStringLiteral("1 OR 1=1"));
        procura(l, "Codigo do Produto", "Maior", QStringLiteral("101"));
        l.key(Qt::Key_F6);
        EXPECT_TRUE(gString.isEmpty()) << "left without a choice";
    }
    // Reopened with its last condition.
    consulta_movimento_entrada_produto c;
    ScreenDriver l(&c);
    EXPECT_EQ(c.cbo_campo->currentText(), QStringLiteral("Codigo do Produto"));
    EXPECT_EQ(c.txt_condicao->text(), QStringLiteral("101"));
    auto* g = l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
    // `Maior` is strict: 101 itself is left out, 102 and 103 remain.
    EXPECT_EQ(coluna(g, 8), (QStringList{QStringLiteral("102"), QStringLiteral("103")}));
    g->setCurrentCell(1, 0);
    l.dblClick(QStringLiteral("MSFlexGrid1"), 1, 0);
    // The choice is date, product and document, each followed by `|@|`, the last one included.
    // Rows count from zero, so row 1 is the line of 103.
    EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|103|@|NF3|@|"));
}

// Pesquisa on the entry screen shows the chosen line.
TEST_F(ConsultaEntrada, PesquisaShowsTheChosenLine)
{
    kvt::stock::movimento_entrada_produto tela;
    ScreenDriver d(&tela);
    // The lookup runs as a modal dialog inside the F5 below, so its steps are handed over
    // beforehand. NF1 lies outside the default condition and has to be searched for before row 0
    // is its line.
    ui.expectModal(QStringLiteral("consulta_movimento_entrada_produto"), [this](QDialog* c) {
        ScreenDriver l(c);
        procura(l, "Numero do Documento", "Igual", QStringLiteral("NF1"));
        l.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(tela.txt_numero_documento->text(), QStringLiteral("NF1"));
    EXPECT_EQ(tela.txt_produto->text(), QStringLiteral("101"));
}

TEST_F(ConsultaEntrada, TheTransferLookupListsTheCompanysLinesWithTheReceiver)
{
    // Two transfers in opposite directions: company 1 sends number 7 to company 2, and company 2
    // sends number 8 to company 1. Just the first belongs in the list, under its receiver's name.
    for (auto [empresa, destino, numero] : {std::tuple{1, 2, 7}, std::tuple{2, 1, 8}}) {
        cSaidaTransferenciaProduto t;
        t.Empresa = empresa;
        t.DataTransferencia = QDate(2024, 6, 15);
        t.CodigoProduto2 = 101;
        t.NumeroDocumento = numero;
        t.EntrouNaEmpresa = destino;
        t.Quantidade = kvt::Currency(1);
        ASSERT_TRUE(t.Incluir());
    }
    consulta_movimento_saida_transferencia_produto c;
    ScreenDriver l(&c);
    auto* g = l.get<QTableWidget>(QStringLiteral("TDBGrid1"));
    EXPECT_EQ(c.cbo_campo->currentText(), QStringLiteral("[Data da Transferencia]"));
    EXPECT_EQ(coluna(g, 5), QStringList{QStringLiteral("POSTO NORTE")}) << "only company 1's line";
    ui.expectMessage(QStringLiteral("Condição inválida."));
    procura(l, "[Numero do Documento]", "Igual", QStringLiteral("sete"));
    // The mask 0x70 keeps the icon bits of the message style, so button flags do not disturb the
    // comparison.
    EXPECT_EQ(ui.messages().back().style & 0x70, ui::vbExclamation);
    procura(l, "[Numero do Documento]", "Igual", QStringLiteral("7"));
    l.key(QStringLiteral("TDBGrid1"), Qt::Key_Space);
    EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|101|@|7|@|"));
}

}  // namespace
