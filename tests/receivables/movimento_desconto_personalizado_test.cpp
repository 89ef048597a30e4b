// The customer and group price agreements: the rule checks, the operation flag, the rule grid of
// one query, the copy across a customer's group, the deletion and its refusal, the group code box,
// a product name typed into the code box, and the release window of level 5.

#include "receber_fixture.h"

#include "receivables/movimento_desconto_personalizado.h"
#include "receivables/telas_receber.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cGrupoCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

using kvt::Currency;
using kvt::receivables::movimento_desconto_grupo_cliente;
using kvt::receivables::movimento_desconto_personalizado;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Takes the amount in ten-thousandths, the raw unit of Currency, so c4(50000) is 5.0000 and
// c4(1234) is 0.1234. Every expected value and stored rule below is written in this unit, while
// the boxes are typed as decimal text.
Currency c4(int dezMilesimos) { return Currency::fromRaw(dezMilesimos); }

// Both agreement screens are tested over the same customers and groups. No price rule is stored
// here: a test adds its own with regra() before it builds a screen, or types them in through
// digita().
class DescontoPersonalizado : public kvt::test::ReceberTest {
protected:
    // The base set-up comes first because the statements below need the open connection and
    // customers 1 and 2. The UPDATE must report more than zero rows, so a missing customer stops
    // the test here instead of showing up later as a wrong group count.
    void SetUp() override
    {
        ReceberTest::SetUp();
        kvt::receivables::registraTelasReceber();
        // Customers 1 and 2 in group 5 with a third member, 9, without rules.
        for (int codigo : {1, 2})
            ASSERT_GT(gConexao->ExecutaSQL(QStringLiteral("UPDATE Cliente SET [Codigo do Grupo de Cliente] = 5 WHERE Codigo = ?"),
                                           {codigo}), 0);
        // Customer 9 is the group member that no test gives a rule. The group copy must report it
        // and go on, so the counts in the questions further down include it.
        cCliente c;
        c.Codigo = 9;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("FRETES DO VALE LTDA");
        c.CodigoGrupoCliente = 5;
        ASSERT_TRUE(c.Incluir());
        // Group 5 holds the customers above. Group 6 gets none and serves to show that a typed
        // code brings up its name.
        for (auto [codigo, nome] : {std::pair{5, "FROTAS"}, std::pair{6, "PREFEITURA"}}) {
            cGrupoCliente g;
            g.Codigo = codigo;
            g.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(g.Incluir());
        }
    }
    // Stores a rule directly, past the screen's checks. Both amounts are in ten-thousandths:
    // regra(1, 1, 30000) is a 3% discount, shown as 3,00 in the grid. A failed ASSERT leaves just
    // this helper, and the calling test carries on.
    static void regra(int cliente, int produto, int percentual, int valor = 0)
    {
        cMovimentoDescontoPersonalizado r;
        r.CodigoCliente = cliente;
        r.CodigoProduto = produto;
        r.PercentualDescontar = c4(percentual);
        r.ValorDescontar = c4(valor);
        r.Desconto = true;
        ASSERT_TRUE(r.Incluir());
    }
    // Novo, then customer and product typed with Enter, then the amounts; the focus stays in
    // the last box typed.
    static void digita(ScreenDriver& d, const QString& cliente, const QString& produto, const QString& percentual,
                       const QString& valor, const QString& fixo, const QString& ecf)
    {
        d.key(Qt::Key_F2);
        // The helper serves both screens, which differ in the first box alone: a group code on the
        // group screen, a customer code on the other.
        EXPECT_EQ(d.focusedName(), d.form()->objectName() == u"movimento_desconto_grupo_cliente" ? QStringLiteral("txt_grupo_cliente")
                                                                                               : QStringLiteral("txt_cliente"));
        d.typeHere(cliente).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_produto"));
        d.typeHere(produto).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_percentual_descontar"));
        // Enter moves from percentage to value to fixed price. The last of them is left without
        // Enter, because the ECF price is reached by name on the next line.
        d.typeHere(percentual).enter().typeHere(valor).enter().typeHere(fixo);
        d.replace(QStringLiteral("txtPrecoECF"), ecf);
    }
    // Flattens one grid row so that a whole rule is compared as one text. With nine columns an
    // empty row reads as eight bars and nothing between them.
    static QString linha(const ScreenDriver& d, int r)
    {
        auto* g = d.get<QTableWidget>(QStringLiteral("grid_dados"));
        QStringList t;
        // QTableWidget returns null for a cell that was never set, so such a cell counts as empty
        // text.
        for (int c = 0; c < g->columnCount(); ++c) t << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return t.join(u'|');
    }
    // Counts exact matches of the audit text. Expecting 1 therefore catches both a missing record
    // and one written twice.
    static int auditorias(const QString& texto)
    {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Observacao = ?"), {texto}).toInt();
    }
};

// The rule grid shows its last column, "$ ECF", whole beside the long names the values widen their
// columns to; Ok and Cancelar show only while a rule is typed.
TEST_F(DescontoPersonalizado, TheGridShowsItsLastColumnWholeAndOkCancelarOnlyWhileTyping)
{
    regra(1, 4, 0, 1000);
    regra(1, 77, 0, 1000);   // a product no longer registered: "** Não Cadastrado **"
    // The rules must be stored before this line, since the grid is checked straight after
    // construction, with no key pressed to load it.
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    auto* grade = d.get<QTableWidget>(QStringLiteral("grid_dados"));
    // Two rules and the empty row that closes the grid.
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(1, 3)->text(), QStringLiteral("** Não Cadastrado **"));
    // Called while browsing and while an entry is open, because showing Ok and Cancelar must not
    // take from the grid the width its last column needs.
    const auto inteira = [&] {
        EXPECT_EQ(grade->horizontalHeaderItem(8)->text(), QStringLiteral("$ ECF"));
        // Position plus width is the column's right edge inside the viewport. The scroll bar check
        // that follows covers the rest: a maximum of 0 means there is nowhere to scroll to.
        EXPECT_LE(grade->columnViewportPosition(8) + grade->columnWidth(8), grade->viewport()->width());
        EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(kvt::test::textosCortados(grade), QStringList());
        EXPECT_EQ(kvt::test::rotulosCortados(&tela), QStringList());
    };
    // Qt reports a child of a hidden window as not visible, so the cases expecting true also need
    // the screen itself to be shown.
    const auto okCancelar = [&](bool visiveis) {
        EXPECT_EQ(tela.cmd_ok->isVisible(), visiveis);
        EXPECT_EQ(tela.cmd_cancelar->isVisible(), visiveis);
    };
    inteira();
    okCancelar(false);
    d.key(Qt::Key_F2);
    okCancelar(true);
    inteira();
    d.key(Qt::Key_F12);
    okCancelar(false);
    d.key(Qt::Key_F3);
    okCancelar(true);
    d.key(Qt::Key_F12);
    okCancelar(false);
    inteira();
}

// Each case goes through the whole entry for customer 1 and product 4. The two refused cases leave
// no rule behind, so the pair is free again for the next one. The case that stores must stay last,
// or the following entry would meet a duplicate.
TEST_F(DescontoPersonalizado, RuleChecksAsATable)
{
    // An ECF price alone does not make a rule, and a percentage excludes a value, but a percentage
    // may go together with a fixed price.
    struct Caso {
        const char* percentual;
        const char* valor;
        const char* fixo;
        const char* ecf;
        const char* mensagem;   // null: stored
    } casos[] = {
        {"", "", "", "4.5", "Informe o valor, percentual ou preço fixo."},
        {"5", "0.1", "", "", "Apenas o valor ou percentual à descontar dever ser informado."},
        {"5", "", "4.99", "", nullptr},
    };
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ecf);
        digita(d, QStringLiteral("1"), QStringLiteral("4"), QString::fromLatin1(k.percentual), QString::fromLatin1(k.valor),
               QString::fromLatin1(k.fixo), QString::fromLatin1(k.ecf));
        // The answer has to be queued before the key that raises the message, because F11 does not
        // return until the message has been dealt with.
        if (k.mensagem) ui.expectMessage(QString::fromUtf8(k.mensagem));
        d.key(Qt::Key_F11);   // with the focus still in the box
        cMovimentoDescontoPersonalizado r;
        // The rule must be in the table exactly when no message was expected, so a message shown
        // after a save would be caught too.
        EXPECT_EQ(r.LocalizarCodigo(1, 4), k.mensagem == nullptr);
        if (k.mensagem) {
            EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor_descontar"));
            d.key(Qt::Key_F12);
        } else {
            // The typed 5 is stored as 50000 and 4.99 as 49900. The ECF price was not given and
            // equals a default Currency.
            EXPECT_EQ(r.PercentualDescontar, c4(50000));
            EXPECT_EQ(r.PrecoFixo, c4(49900));
            EXPECT_EQ(r.PrecoECF, Currency());
            EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
        }
    }
}

TEST_F(DescontoPersonalizado, UntickedInverteOperacaoIsADiscountAndTickedASurcharge)
{
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    digita(d, QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("0.15"), QString(), QString());
    d.key(Qt::Key_F11);
    cMovimentoDescontoPersonalizado r;
    ASSERT_TRUE(r.LocalizarCodigo(1, 1));
    EXPECT_TRUE(r.Desconto);
    // The columns are customer, name, product, name, percentage, value, fixed price, kind and ECF
    // price. The percentage has two decimals and the prices four, so the typed 0.15 appears as
    // 0,1500.
    EXPECT_EQ(linha(d, 0), QStringLiteral("1|TRANSPORTADORA RIO VERDE LTDA|1|GASOLINA COMUM|0,00|0,1500|0,0000|Desconto|0,0000"));
    EXPECT_EQ(linha(d, 1), QStringLiteral("||||||||")) << "the grid ends with one empty row";
    EXPECT_EQ(auditorias(QStringLiteral("Cli:1 Prod:1 Desc.R$ 0,1500")), 1);

    // A second product ticked as a surcharge; the grid lists both in product order.
    d.key(Qt::Key_F2).typeHere(QStringLiteral("1")).enter().typeHere(QStringLiteral("4")).enter();
    // Enter on the product left the focus in the percentage box, so this 2 is a percentage and not
    // a value in money.
    d.typeHere(QStringLiteral("2"));
    d.click(QStringLiteral("chkAcrescimo"));
    d.key(Qt::Key_F11);
    ASSERT_TRUE(r.LocalizarCodigo(1, 4));
    EXPECT_FALSE(r.Desconto);
    EXPECT_EQ(linha(d, 1), QStringLiteral("1|TRANSPORTADORA RIO VERDE LTDA|4|OLEO DIESEL S10|2,00|0,0000|0,0000|Acréscimo|0,0000"));
    EXPECT_EQ(auditorias(QStringLiteral("Cli:1 Prod:4 Acresc.2,00%")), 1);

    // A grid of several rules is one query; its empty row does nothing when chosen.
    const int antes = gConexao->statementCount();
    d.key(Qt::Key_F7);
    // The limit is on statements, not on time. Two rules whose customer and product names were
    // fetched one by one would already need four, over the three allowed.
    EXPECT_LE(gConexao->statementCount() - antes, 3);
    // Rows 0 and 1 hold the rules and row 2 is the empty one. F7 had put product 1 on show, and
    // the click must leave it there.
    d.click(QStringLiteral("grid_dados"), 2, 0);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_produto"))->text(), QStringLiteral("1"));
    d.click(QStringLiteral("grid_dados"), 1, 3);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_produto"))->text(), QStringLiteral("4"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_alterar"));
}

// Customer 1's product 1 goes from 3% to 7.5% and the answer Yes copies it to the group. Customer
// 2 has a rule for that product and one for product 4, customer 9 has none, so one run shows a
// copy, a rule left alone and a member reported.
TEST_F(DescontoPersonalizado, ChangeCopiesToTheGroupsOtherRulesAndSkipsAMemberWithout)
{
    regra(1, 1, 30000);
    regra(2, 1, 10000);
    regra(2, 4, 10000);
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    // The last rule is customer 2's product 4; customer 1's product 1 is chosen with the moves.
    d.key(Qt::Key_F7);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_cliente"))->text(), QStringLiteral("1"));
    d.key(Qt::Key_F3);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_percentual_descontar"));
    d.typeHere(QStringLiteral("7.5"));
    // The 2 counts the other members, customers 2 and 9, whether or not they have a rule. Here ui.
    // is the fixture's member while ui:: is the namespace alias; C++ looks up a name before ::
    // among namespaces and types alone, so the two do not clash.
    ui.expectMessage(QStringLiteral("Existe 2 Cliente(s) no mesmo Grupo de Cliente."), ui::vbYes);
    ui.expectMessage(QStringLiteral("Registro de Preço Personalizado Inexistente!\r\nCodigo do Cliente: 9"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade!"));
    cMovimentoDescontoPersonalizado r;
    // The same object is loaded again for each check, so its fields are those of the last rule
    // found.
    ASSERT_TRUE(r.LocalizarCodigo(2, 1));
    EXPECT_EQ(r.PercentualDescontar, c4(75000));
    ASSERT_TRUE(r.LocalizarCodigo(2, 4));
    EXPECT_EQ(r.PercentualDescontar, c4(10000)) << "another product is left alone";
    EXPECT_FALSE(r.LocalizarCodigo(9, 1)) << "a member without a rule gets none";
    EXPECT_EQ(auditorias(QStringLiteral("Alterado o preço pers. Cliente:2")), 1);
    EXPECT_EQ(auditorias(QStringLiteral("ERRO Preço pers. inexistente. Cliente:9")), 1);
    // The change itself in two rows: the rule as stored, and as saved.
    EXPECT_EQ(auditorias(QStringLiteral("De:Cli:1 Prod:1 Desc.3,00%")), 1);
    EXPECT_EQ(auditorias(QStringLiteral("Para:Cli:1 Prod:1 Desc.7,50%")), 1);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_percentual_descontar"))->text(), QStringLiteral("7,50"));

    // Customers of group 0 or 1 are asked nothing.
    for (int grupo : {0, 1}) {
        // Without a WHERE the statement puts all customers into one group, the most favourable
        // case for a copy. Groups 0 and 1 must still count as no group.
        gConexao->ExecutaSQL(QStringLiteral("UPDATE Cliente SET [Codigo do Grupo de Cliente] = ?"), {grupo});
        d.key(Qt::Key_F3).typeHere(QStringLiteral("8"));
        // No question is queued for this save. Customer 2 keeps 7.5% although 8 was typed for
        // customer 1, which shows that nothing was copied.
        d.key(Qt::Key_F11);
        ASSERT_TRUE(r.LocalizarCodigo(2, 1));
        EXPECT_EQ(r.PercentualDescontar, c4(75000));
    }
}

// One member's rule refused by the database: the others are still changed, and the audit says
// "Alterado" for those alone.
TEST_F(DescontoPersonalizado, ACopyTheDatabaseRefusesLeavesTheOthersChangedAndIsAuditedAsAnError)
{
    // Customer 3 makes the group's other members 2, 3 and 9, hence the 3 in the question below. It
    // comes after the refused customer 2, so its change proves that the copy went on.
    cCliente c;
    c.Codigo = 3;
    c.Empresa = 1;
    c.RazaoSocial = QStringLiteral("TRANSPORTES DO SUL LTDA");
    c.CodigoGrupoCliente = 5;
    ASSERT_TRUE(c.Incluir());
    regra(1, 1, 30000);
    regra(2, 1, 10000);
    regra(3, 1, 10000);
    // The trigger fires before an update of customer 2's rules and raises an error, which makes
    // the database itself refuse one copy in the middle of the run.
    const QString gatilho = QStringLiteral("CREATE TRIGGER recusa_cliente_2 BEFORE UPDATE ON Movimento_Desconto_Personalizado");
    // PostgreSQL needs a separate trigger function, while SQLite takes the refusal in the trigger
    // body. On PostgreSQL a failed statement also blocks the rest of its transaction until a
    // rollback, so the later copies survive only if the refusal is kept apart from them.
    if (kvt::test::onPostgres()) {
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION recusa_cliente_2() RETURNS trigger LANGUAGE plpgsql AS"
                                                " $$ BEGIN RAISE EXCEPTION 'recusado'; END $$")), 0);
        ASSERT_GE(db->ExecutaSQL(gatilho + QStringLiteral(" FOR EACH ROW WHEN (OLD.[Codigo do Cliente] = 2)"
                                                          " EXECUTE FUNCTION recusa_cliente_2()")), 0)
            << db->lastError().toStdString();
    } else {
        ASSERT_GE(db->ExecutaSQL(gatilho + QStringLiteral(" WHEN OLD.[Codigo do Cliente] = 2 BEGIN SELECT RAISE(ABORT, 'recusado'); END")), 0)
            << db->lastError().toStdString();
    }
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F7);
    ASSERT_EQ(d.get<QLineEdit>(QStringLiteral("txt_cliente"))->text(), QStringLiteral("1"));
    d.key(Qt::Key_F3);
    d.typeHere(QStringLiteral("7.5"));
    ui.expectMessage(QStringLiteral("Existe 3 Cliente(s) no mesmo Grupo de Cliente."), ui::vbYes);
    // The messages come in customer order: 2 is refused, 3 succeeds without a word, and 9 has no
    // rule.
    ui.expectMessage(QStringLiteral("Não foi possível alterar o Preço Personalizado!\r\nCodigo do Cliente: 2"));
    ui.expectMessage(QStringLiteral("Registro de Preço Personalizado Inexistente!\r\nCodigo do Cliente: 9"));
    d.key(Qt::Key_F11);
    cMovimentoDescontoPersonalizado r;
    ASSERT_TRUE(r.LocalizarCodigo(2, 1));
    EXPECT_EQ(r.PercentualDescontar, c4(10000)) << "the refused rule is as it was";
    ASSERT_TRUE(r.LocalizarCodigo(3, 1));
    EXPECT_EQ(r.PercentualDescontar, c4(75000)) << "the rules after it are still changed";
    ASSERT_TRUE(r.LocalizarCodigo(1, 1));
    EXPECT_EQ(r.PercentualDescontar, c4(75000));
    EXPECT_EQ(auditorias(QStringLiteral("Alterado o preço pers. Cliente:3")), 1);
    EXPECT_EQ(auditorias(QStringLiteral("Alterado o preço pers. Cliente:2")), 0);
    EXPECT_EQ(auditorias(QStringLiteral("ERRO ao alterar o preço pers. Cliente:2")), 1);
    // The trigger goes before the function it depends on. PostgreSQL wants the table named in DROP
    // TRIGGER, and SQLite takes the trigger's name alone.
    db->ExecutaSQL(QStringLiteral("DROP TRIGGER recusa_cliente_2") +
                   (kvt::test::onPostgres() ? QStringLiteral(" ON Movimento_Desconto_Personalizado") : QString()));
    if (kvt::test::onPostgres()) db->ExecutaSQL(QStringLiteral("DROP FUNCTION recusa_cliente_2()"));
}

// The screen opens on the last rule, customer 2's product 4, which is then removed behind its
// back. The first F4 finds nothing to delete and says so; the second deletes customer 1's rule and
// empties the table.
TEST_F(DescontoPersonalizado, RefusedDeletionIsToldAndTheLastOneLeavesNovoAndSair)
{
    regra(1, 1, 30000);
    regra(2, 4, 10000);
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    // Another workstation deleted the rule on show.
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Desconto_Personalizado WHERE [Codigo do Cliente] = 2"));
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    ui.expectMessage(QStringLiteral("Não foi possível excluir este registro!"));
    d.key(Qt::Key_F4);
    // Moves off the vanished rule to customer 1's, the one still stored.
    d.key(Qt::Key_F7);
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    cMovimentoDescontoPersonalizado r;
    EXPECT_FALSE(r.LocalizarPrimeiro());
    QStringList habilitados;
    // Gathers the names of the buttons that can really be pressed. They are sorted because
    // findChildren returns them in the order of the widget tree, which a change of layout may
    // alter.
    for (auto* b : tela.findChildren<QPushButton*>())
        if (b->isEnabled() && b->isVisible()) habilitados << b->objectName();
    habilitados.sort();
    EXPECT_EQ(habilitados, (QStringList{QStringLiteral("cmd_novo"), QStringLiteral("cmd_sair")}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_EQ(linha(d, 0), QStringLiteral("||||||||"));
}

TEST_F(DescontoPersonalizado, TypedProductNameLandsInTheListsSearch)
{
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2).typeHere(QStringLiteral("2")).enter();
    // A letter in the code box is no code. It is handed to the product list, which goes to the
    // product beginning with O, and the code box is left empty.
    d.typeHere(QStringLiteral("O")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_produto"))->text(), QString());
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboProduto"))->currentText(), QStringLiteral("OLEO DIESEL S10"));
}

TEST_F(DescontoPersonalizado, GroupScreenNamesTheGroupAndRefusesAnUnknownCodeQuietly)
{
    movimento_desconto_grupo_cliente tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    // The group screen has no lookup, so the button is off, and F5 further down must do nothing
    // either.
    EXPECT_FALSE(d.get<QPushButton>(QStringLiteral("cmd_pesquisa"))->isEnabled());
    d.key(Qt::Key_F2).typeHere(QStringLiteral("6")).key(Qt::Key_Tab);
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboGrupoCliente"))->currentText(), QStringLiteral("PREFEITURA"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_produto"));
    // A code no group has: the list is cleared and the focus stays.
    d.focus(QStringLiteral("txt_grupo_cliente")).typeHere(QStringLiteral("77")).enter();
    // No message is queued for the unknown code 77: the refusal shows only in the focus, which
    // stays, and in the cleared list.
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_grupo_cliente"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboGrupoCliente"))->currentIndex(), -1);
    // Closes the entry left open, since digita() starts with F2 and needs a browsing screen.
    d.key(Qt::Key_F12);

    // Only the fixed price is given. The typed 5.799 has three decimals and is kept to four: 57990
    // in raw units, 5,7990 in the grid.
    digita(d, QStringLiteral("5"), QStringLiteral("1"), QString(), QString(), QStringLiteral("5.799"), QString());
    d.key(Qt::Key_F11);
    cDescontoGrupoCliente g;
    ASSERT_TRUE(g.LocalizarCodigo(5, 1));
    EXPECT_EQ(g.ValorFixo, c4(57990));
    EXPECT_EQ(linha(d, 0), QStringLiteral("5|FROTAS|1|GASOLINA COMUM|0,00|0,0000|5,7990|Desconto|0,0000"));
    EXPECT_EQ(tela.grid_dados->horizontalHeaderItem(1)->text(), QStringLiteral("Nome"));
    d.key(Qt::Key_F5);   // no lookup: nothing
    // A second rule of that group and product is refused as a duplicate.
    d.key(Qt::Key_F2).typeHere(QStringLiteral("5")).enter();
    // The duplicate is caught on leaving the product code, before F11, and the focus goes to the
    // product list so that another can be chosen.
    ui.expectMessage(QStringLiteral("Este produto já tem preço personalizado para este cliente.\n\nMude o produto informado."));
    d.typeHere(QStringLiteral("1")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcboProduto"));
    d.key(Qt::Key_F12);
}

TEST_F(DescontoPersonalizado, LevelFiveOutsideTheWindowsCompaniesMayOnlyBrowse)
{
    regra(1, 1, 30000);
    // The level and the company window are set before the screen exists, because its buttons are
    // checked right after construction. First and last company are both 2, so the current company
    // 1 lies outside.
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = gEmpresaFinal = 2;
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    for (const char* b : {"cmd_novo", "cmd_alterar", "cmd_excluir"})
        EXPECT_FALSE(d.get<QPushButton>(QString::fromLatin1(b))->isEnabled()) << b;
    EXPECT_TRUE(d.get<QPushButton>(QStringLiteral("cmd_pesquisa"))->isEnabled());
    // The shortcut must be refused as well as the button: the state stays Navegando.
    d.key(Qt::Key_F2);
    EXPECT_EQ(tela.estado(), movimento_desconto_personalizado::Estado::Navegando);
    // Shown again for company 2, inside the window: entries open; back on company 1 they close.
    for (auto [empresa, abertos] : {std::pair{2, true}, std::pair{1, false}}) {
        SCOPED_TRACE(empresa);
        gEmpresa = empresa;
        // The screen is not built again. It has to work out its permissions anew each time it
        // becomes active, as the company may have changed while another window was in front.
        kvt::test::reativaDepoisDeOutraJanela(tela);
        for (const char* b : {"cmd_novo", "cmd_alterar", "cmd_excluir"})
            EXPECT_EQ(d.get<QPushButton>(QString::fromLatin1(b))->isEnabled(), abertos) << b;
    }
    EXPECT_EQ(tela.txt_cliente->text(), QStringLiteral("1")) << "the rule on show stays: rules belong to no company";
}

TEST_F(DescontoPersonalizado, LookupBySimilarNameWithTwoDecimalsHandsTheRuleBack)
{
    regra(1, 1, 30000, 0);
    regra(2, 4, 0, 1234);
    regra(77, 1, 10000);   // a customer no longer registered: not listed
    movimento_desconto_personalizado tela;
    ScreenDriver d(&tela);
    // The function runs when F5 opens the lookup, so it is queued first. An ASSERT failing inside
    // it leaves just this function.
    ui.expectModal(QStringLiteral("consulta_movimento_desconto_personalizado"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        kvt::test::expectAllHandlersWired(consulta);
        auto* grade = c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        // Unlike the rule grid, the lookup has no closing empty row. Its order is by name, so AUTO
        // ESCOLA, customer 2, comes before TRANSPORTADORA, customer 1.
        ASSERT_EQ(grade->rowCount(), 2) << "every rule of a registered customer, by customer name";
        EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("AUTO ESCOLA CENTRAL LTDA"));
        EXPECT_EQ(grade->item(0, 5)->text(), QStringLiteral("0,12")) << "two decimals";
        c.choose(QStringLiteral("cbo_campo"), QStringLiteral("Razao Social"));
        c.choose(QStringLiteral("cbo_operador"), QStringLiteral("Semelhante"));
        // The quote would end the text and make the condition true for all rows if it were pasted
        // into the statement. Zero rows shows that it was searched for as plain text.
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("RIO' OR 1=1 --")).enter();
        EXPECT_EQ(grade->rowCount(), 0) << "the condition is a value, never SQL";
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("RIO VERDE")).enter();
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 4)->text(), QStringLiteral("3,00"));
        // The double click chooses the row and closes the lookup, and the calling screen then
        // shows that rule.
        c.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_cliente"))->text(), QStringLiteral("1"));
    EXPECT_EQ(linha(d, 0), QStringLiteral("1|TRANSPORTADORA RIO VERDE LTDA|1|GASOLINA COMUM|3,00|0,0000|0,0000|Desconto|0,0000"));
    // The saved condition opens it next time; Sair hands nothing back.
    ui.expectModal(QStringLiteral("consulta_movimento_desconto_personalizado"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        EXPECT_EQ(c.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("RIO VERDE"));
        c.key(Qt::Key_F6);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_cliente"))->text(), QStringLiteral("1"));
}

}  // namespace
