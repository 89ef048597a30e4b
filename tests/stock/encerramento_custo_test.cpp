// The inventory closing (stocked products, fuels from the LMC set, an existing closing offered for
// deletion, a closing killed half way leaving none) and the cost stamping of the sundry sales.

#include "estoque_fixture.h"

#include "../devices/child_process.h"
#include "platform/db/conexao.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "stock/pro_encerramento_inventario.h"
#include "stock/processamento_custo_produto.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <csignal>

namespace {

const QDate kFechamento(2024, 6, 30);

// Prepares one fuel whose closing figures differ from its stock row, beside ordinary products that
// close from their stock. `arquivados` reads back what a closing wrote.
class Encerramento : public kvt::test::EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        // Only product 101 gets an average cost, so the last archived column shows 9.5 for it and
        // 0 for the others.
        cProduto p;
        ASSERT_TRUE(p.LocalizarCodigo(101));
        p.PrecoCustoMedio = *kvt::Currency::parse(QStringLiteral("9.5"));
        ASSERT_TRUE(p.Alterar(101));
        // The petrol stocked at this station, its LMC pump movement of the day (two periods) and
        // the tanks measured the next morning.
        estoque(1, 1, 4, 5000);
        // The two periods carry different prices so that the test can tell which one is archived:
        // the expected row has 6.29 and 5.1, those of period 1.
        for (int periodo : {1, 2}) {
            cMovimentoBomba b;
            // The table is set before the insert, because the closing takes fuel prices from the
            // LMC set.
            b.setTabela(QStringLiteral("Movimento_Bomba_LMC"));
            b.Empresa = 1;
            b.Data = kFechamento;
            b.Periodo = periodo;
            b.CodigoBomba = 1;
            b.SubCaixa = 999;
            b.TipoCombustivel = QStringLiteral("G ");
            b.PrecoCusto = *kvt::Currency::parse(periodo == 1 ? QStringLiteral("5.1") : QStringLiteral("5.3"));
            b.PrecoVenda = *kvt::Currency::parse(periodo == 1 ? QStringLiteral("6.29") : QStringLiteral("6.39"));
            ASSERT_TRUE(b.Incluir());
        }
        // The tanks add up to 4100 + 3900 = 8000, while the stock row of the fuel says 5000. The
        // archived 8000 therefore proves that the measurement is used.
        for (auto [tanque, litros] : {std::pair{1, 4100}, std::pair{2, 3900}}) {
            cMedicaoCombustivel m;
            m.setTabela(QStringLiteral("MedicaoCombustivelLMC"));
            m.Empresa = 1;
            // The level at the end of a day is the one measured the next morning, so the closing
            // of 30/06 looks for rows of 01/07.
            m.Data = kFechamento.addDays(1);
            m.NumeroTanque = tanque;
            m.TipoCombustivel = QStringLiteral("G ");
            m.Quantidade = kvt::Currency(litros);
            ASSERT_TRUE(m.Incluir());
        }
    }
    // One text per archived product, ordered by its code: code, group, quantity, sale price, cost,
    // average cost. The last four are read as currency and written without trailing zeros, as in
    // `101|1|100|20|10|9.5`.
    QStringList arquivados()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Codigo do Produto2], [Grupo do Produto], Quantidade, [Preco de Venda],"
                                                         " [Preco de Custo], [Preco de Custo Medio] FROM Estoque2"
                                                         " WHERE Empresa = 1 AND Data = ? ORDER BY 1"),
                                          {kFechamento});
        for (int r = 0; r < rs.count(); ++r) {
            QStringList c;
            for (int i = 0; i < 6; ++i) c << (i < 2 ? rs.at(r, i).toString() : rs.at(r, i).toCurrency().toPlainString());
            out << c.join(u'|');
        }
        return out;
    }
};

TEST_F(Encerramento, ArchivesTheStockedProductsAndTheFuelFromTheLmcSet)
{
    kvt::stock::pro_encerramento_inventario tela;
    kvt::test::ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QLineEdit>("msk_data")->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    // F11 with the date still being typed.
    d.replace("msk_data", QStringLiteral("30062024"));
    // The messages are expected in this order. The Yes lets the closing run, and the second
    // message comes once it is done.
    ui.expectMessage(QStringLiteral("Deseja realmente gerar o encerramento do inventário?"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Inventário Contábil Arquivado com sucesso!"));
    d.key(Qt::Key_F11);
    // The question opens with No as the default button, so a stray Enter does not close the
    // inventory.
    EXPECT_EQ(ui.messages().front().style, kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2);
    EXPECT_EQ(arquivados(), (QStringList{QStringLiteral("1|4|8000|6.29|5.1|0"), QStringLiteral("101|1|100|20|10|9.5"),
                                         QStringLiteral("102|2|100|20|10|0"), QStringLiteral("103|1|100|20|10|0")}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    // The audit text holds just the first 20 characters of the company's name, hence the cut at
    // CUR.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 26")).toString(),
              QStringLiteral("Gera Encerramento Inventário Empresa:1-POSTO CENTRAL DE CUR Em:30/06/2024"));

    // Closed already: the closing is never written twice; deleting it is offered (No keeps it).
    ui.expectMessage(QStringLiteral("Inventário já encerrado nesta data!"))
        .expectMessage(QStringLiteral("Deseja deletar o encerramento do inventário desta data?"), kvt::ui::vbNo);
    d.key(Qt::Key_F11);
    EXPECT_EQ(arquivados().size(), 4);
    // A group's closing of that date exists too; deleting it takes that group's rows only.
    d.choose("cboGrupo", QStringLiteral("FILTROS"));
    // FILTROS contains product 102 alone, so the delete takes the count from 4 to 3.
    ui.expectMessage(QStringLiteral("Inventário já encerrado nesta data!"))
        .expectMessage(QStringLiteral("Deseja deletar o encerramento do inventário desta data?"), kvt::ui::vbYes);
    d.key(Qt::Key_F11);
    EXPECT_EQ(arquivados().size(), 3);
    // The rows of the other groups are still there, yet F11 asks the first question again: whether
    // a date is closed is judged for the chosen group. Only 102 is written, which brings the count
    // back to 4.
    ui.expectMessage(QStringLiteral("Deseja realmente gerar o encerramento do inventário?"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Inventário Contábil Arquivado com sucesso!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(arquivados().size(), 4);
}

// Statements left before the kill. The child sets it, so the parent's copy does not change.
int gCortes = 0;
void morre(bool emTransacao)
{
    // The `&&` stops the countdown outside a transaction, so only statements inside one use it up.
    // SIGKILL cannot be caught: no destructor and no rollback of the program runs, and undoing the
    // work is left to the database.
    if (emTransacao && --gCortes == 0) ::raise(SIGKILL);
}

// A fuel whose tanks were not measured the next morning is told and left out, never closed at 0;
// a fuel typed with its one-letter code finds the measurements under the padded one.
TEST_F(Encerramento, AFuelWithoutTheNextMorningsMeasurementIsToldNotClosedAtZero)
{
    cProduto p;
    p.Codigo = 2;
    p.Nome = QStringLiteral("ETANOL");
    p.CodigoGrupo = 4;
    p.Unidade = QStringLiteral("LT");
    p.TipoCombustivel = QStringLiteral("A ");
    ASSERT_TRUE(p.Incluir());
    // ETANOL gets stock but neither pump movement nor tank measurement, so the 300 must not be
    // used in place of a measured quantity.
    estoque(1, 2, 4, 300);
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Tipo de Combustivel] = 'G' WHERE Codigo = 1"));
    // The closing is limited to group 4, the fuels. It is still confirmed when one of them is left
    // out, and the omission is reported in `mensagens`.
    const auto r = kvt::stock::ArquivaInventario(1, kFechamento, 4, 0);
    ASSERT_TRUE(r.confirmado);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("O combustível A (produto 2) não tem medição dos tanques do L.M.C. em 01/07/2024.\n"
                                                   "O produto não foi encerrado."));
    EXPECT_EQ(arquivados(), QStringList{QStringLiteral("1|4|8000|6.29|5.1|0")});
}

TEST_F(Encerramento, AClosingKilledAtAnyStatementLeavesNone)
{
    // Each round kills the child one statement later. A killed round leaves nothing behind, so the
    // next one starts from the same data, and the first round that survives ends the loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "killed after statement " << n);
        const auto fim = kvt::test::inChild([&] {
            // The child works on its own connection, so its death does not touch the one the
            // parent checks the result with.
            auto con = db.another();
            gConexao = con.get();
            gCortes = n;
            kvt::db::cConexao::setStatementProbe(morre);
            const auto r = kvt::stock::ArquivaInventario(1, kFechamento, 0, 0);
            kvt::db::cConexao::setStatementProbe(nullptr);
            // The exit code is how the child reports back: 0 only for a confirmed closing of all
            // four products.
            return r.confirmado && r.produtos == 4 ? 0 : 1;
        });
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(arquivados().size(), 4);
            // Reaching at least round 5 shows that the four rounds before it were really killed; a
            // probe that was not called would let round 1 finish.
            EXPECT_GE(n, 5);
            break;
        }
        ASSERT_EQ(arquivados(), QStringList()) << "a half closing would read as closed";
        // A ceiling, so that a child that gets killed every time fails the test instead of looping
        // forever.
        ASSERT_LT(n, 60);
    }
}

// --- Cost stamping.

class CustoProduto : public kvt::test::EstoqueTest {
protected:
    // One text per sale, such as `10/06 101:12.5`. The period orders sales of the same day and
    // product but is not printed.
    QStringList custos()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Data, [Codigo do Produto2], [Valor Custo] FROM Movimento_Lubrificante"
                                                         " WHERE Empresa = 1 ORDER BY 1, 2, Periodo"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u' ' + rs.at(r, 1).toString() + u':' +
                       rs.at(r, 2).toCurrency().toPlainString();
        return out;
    }
};

TEST_F(CustoProduto, CustoRealStampsThePeriodWithTheCurrentCost)
{
    // Product 999 is not in the register. Its line is reported and keeps a cost of 0, while the
    // run goes on and is confirmed for the rest.
    oleo(1, QDate(2024, 6, 12), 1, 999, 1, 2);
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Preco de Custo] = 12.5 WHERE Codigo = 101"));
    kvt::stock::processamento_custo_produto tela;
    kvt::test::ScreenDriver d(&tela);
    d.replace("msk_data_inicial", QStringLiteral("01062024"));
    d.replace("msk_data_final", QStringLiteral("20062024"));
    ui.expectMessage(QStringLiteral("Será calculado o custo real dos produtos de 01/06/2024 a 20/06/2024."), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Produto Não Cadastrado!\nCodigo:999"))
        .expectMessage(QStringLiteral("A empresa POSTO CENTRAL DE CURITIBA LTDA\nEstá com o custo real calculado."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().front().title, QStringLiteral("Calcula Custo Real de Produtos!"));
    // Both end dates belong to the period, so the sales of 20/06 are stamped and that of 01/07
    // stays at 0. Product 101 takes the 12.5 set after its sales, and 102 its unchanged 10.
    EXPECT_EQ(custos(), (QStringList{QStringLiteral("10/06 101:12.5"), QStringLiteral("12/06 999:0"), QStringLiteral("20/06 101:12.5"),
                                     QStringLiteral("20/06 102:10"), QStringLiteral("01/07 101:0")}));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria")).toInt(), 0) << "this screen writes no audit rows";

    // The other methods only check the dates.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Lubrificante SET [Valor Custo] = 0"));
    d.click("optCustoMedio");
    d.key(Qt::Key_F11);
    // All five sales still end in `:0`, so this method stamped nothing.
    EXPECT_EQ(custos().filter(QStringLiteral(":0")).size(), 5);
}

TEST_F(CustoProduto, ARefusedStampUndoesTheRunAndIsTold)
{
    // The database is made to refuse updates of the sales table, so the failure comes from the
    // server in the middle of the run.
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Movimento_Lubrificante"), QStringLiteral("UPDATE"));
    const auto r = kvt::stock::CalculaCustoReal(1, QDate(2024, 6, 1), QDate(2024, 6, 30));
    recusa.retira();
    EXPECT_FALSE(r.confirmado);
    // One message names the product that failed and one says that nothing was changed. The run
    // stops at the first refusal, so 102 is not reported as well.
    ASSERT_EQ(r.mensagens.size(), 2u);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Não foi possível alterar preço de custo!\nCodigo do Produto:101"));
    EXPECT_TRUE(r.mensagens[1].texto.startsWith(QStringLiteral("Nenhum custo foi alterado.")));
    EXPECT_EQ(custos().filter(QStringLiteral(":0")).size(), 4);
}

}  // namespace
