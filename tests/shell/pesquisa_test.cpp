// Lookup conditions, the saved condition of a screen and the generic lookup.

#include "records/cContasPagar.h"
#include "records/cUsuario.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/grade_inteira.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QHeaderView>
#include <QStyle>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Follows a search from the words the user picks to the rows he gets. MontaCondicaoPesquisa turns
// field, operator word and typed text into SQL with bound values, or returns it with valida false;
// nomes() runs the result on five known users. A condition can also be saved per screen and
// rebuilt later, again checked against the columns of the table. The last tests drive
// super_consulta by keys and clicks. BuscaConfiguracaoPesquisa hands its result over in the global
// gString, so the globals are reset before and after each test.
class Pesquisa : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        // The names are picked for the conditions below: two begin with JO, one holds a quote, and
        // "MARIA 100%" and "MARIA 1000" differ in the last character, so a percent sign taken as a
        // wildcard would find both.
        for (const auto& [codigo, nome] : std::vector<std::pair<int, QString>>{
                 {1, "JOANA"}, {2, "JOSE"}, {3, "MARIA 100%"}, {4, "O'BRIEN"}, {5, "MARIA 1000"}}) {
            cUsuario u;
            u.Codigo = codigo;
            u.Nome = nome;
            // The level equals the code, which makes the result of a numeric comparison easy to
            // predict: level 4 or more is codes 4 and 5.
            u.NivelAcesso = codigo;
            ASSERT_TRUE(u.Incluir());
        }
    }
    void TearDown() override { ResetaVariaveisGlobais(); }
    // Runs the condition as the screens would, its SQL after WHERE and its values bound, and
    // returns the names by ascending code so that lists can be compared. The checks are EXPECT
    // because googletest allows ASSERT only in functions that return nothing.
    QStringList nomes(const CondicaoPesquisa& c)
    {
        EXPECT_TRUE(c.valida);
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Nome FROM Usuario WHERE ") + c.sql + QStringLiteral(" ORDER BY Codigo"),
                                          c.parametros);
        EXPECT_FALSE(rs.failed()) << rs.error().toStdString();
        QStringList l;
        for (int i = 0; i < rs.count(); ++i) l << rs.at(i, 0).toString();
        return l;
    }
    // The declared columns of Usuario, against which the name of a field is checked.
    const kvt::records::Tabela& usuario() { return cUsuario::declaracao(); }
};

TEST_F(Pesquisa, OperatorWordsInTheirOrder)
{
    QComboBox c;
    CarregaOperadores(&c);
    ASSERT_EQ(c.count(), 7);
    EXPECT_EQ(c.itemText(0), QStringLiteral("Diferente"));
    EXPECT_EQ(c.itemText(6), QStringLiteral("Semelhante"));
}

TEST_F(Pesquisa, ConditionsAreTypedAndBound)
{
    // "jo" in small letters finds both names in capitals.
    EXPECT_EQ(nomes(MontaCondicaoPesquisa(usuario(), "Nome", "Semelhante", "jo")), (QStringList{"JOANA", "JOSE"}));
    // The typed percent sign is matched as a character; as a wildcard it would also bring "MARIA
    // 1000".
    EXPECT_EQ(nomes(MontaCondicaoPesquisa(usuario(), "Nome", "Semelhante", "100%")), (QStringList{"MARIA 100%"}));
    EXPECT_EQ(nomes(MontaCondicaoPesquisa(usuario(), "Nome", "Igual", "O'BRIEN")), (QStringList{"O'BRIEN"}));
    // A column with a blank in its name is given in brackets, and the text "4" is compared as a
    // number.
    EXPECT_EQ(nomes(MontaCondicaoPesquisa(usuario(), "[Nivel Acesso]", "Maior Igual", "4")), (QStringList{"O'BRIEN", "MARIA 1000"}));
    EXPECT_EQ(nomes(MontaCondicaoPesquisa(usuario(), "Codigo", "Diferente", "1")).size(), 4);
    // This form takes the column's type code instead of a table. The date is read day first, so
    // 01/02/2024 is the first of February, and it travels as a parameter while the SQL holds just
    // a question mark.
    const CondicaoPesquisa c = MontaCondicaoPesquisa("Data", adDBTimeStamp, "Maior Igual", "01/02/2024");
    ASSERT_TRUE(c.valida);
    EXPECT_EQ(c.sql, QStringLiteral("[Data] >= ?"));
    EXPECT_EQ(c.parametros.at(0).value().toDate(), QDate(2024, 2, 1));
    // 2024 is a leap year: the 29th of February is accepted and the 30th is refused, not carried
    // over into March.
    for (const int tipo : {7, 8, 135}) {   // the three date type codes
        const CondicaoPesquisa d = MontaCondicaoPesquisa("Data", tipo, "Igual", "29/02/2024");
        ASSERT_TRUE(d.valida) << tipo;
        EXPECT_EQ(d.parametros.at(0).value().toDate(), QDate(2024, 2, 29)) << tipo;
        EXPECT_FALSE(MontaCondicaoPesquisa("Data", tipo, "Igual", "30/02/2024").valida) << tipo;
    }
}

TEST_F(Pesquisa, RefusesWhatIsNoColumnNoOperatorOrNoValueOfTheType)
{
    struct Caso { const char* campo; const char* operador; const char* valor; };
    // The field must be a declared column, the operator one of the listed words and the value must
    // fit the column's type. "Semelhante" is refused on Codigo even with a good number, as a
    // numeric column has no likeness search.
    for (const Caso& c : std::vector<Caso>{
             {"Apelido", "Igual", "x"},                           // not a column of the table
             {"Nome] = '' OR 1=1 --", "Igual", "x"},              // SQL in the field
             {"Nome", "= '' OR 1=1 --", "x"},                      // SQL in the operator
             {"Nome", "Entre", "x"},
             {"Codigo", "Igual", "1 OR 1=1"},                      // SQL in a number
             {"Codigo", "Semelhante", "1"},
             {"Codigo", "Maior", "abc"},
         })
        EXPECT_FALSE(MontaCondicaoPesquisa(usuario(), c.campo, c.operador, c.valor).valida) << c.campo << " " << c.operador;
    EXPECT_FALSE(MontaCondicaoPesquisa("Data", adDate, "Igual", "31/02/2024").valida);
    // SQL in a text value is a value like any other.
    EXPECT_TRUE(nomes(MontaCondicaoPesquisa(usuario(), "Nome", "Igual", "x' OR '1'='1")).isEmpty());
    // Counts the rows once more: the five users are still there after all the attempts.
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Usuario"))[0].toInt(), 5);
}

TEST_F(Pesquisa, SavedConditionIsOneRowPerScreenByItsFirst40Characters)
{
    // 17 characters filled up with x to 50, ten more than the 40 by which a screen is told apart.
    const QString tela = QStringLiteral("consulta_usuario_").leftJustified(50, u'x');
    ASSERT_TRUE(GravaConfiguracaoPesquisa(tela, "Nome", "Igual", "ANA"));
    // Saving again for the same screen replaces the row, so the count stays at 1 and the later
    // condition is the one read back.
    ASSERT_TRUE(GravaConfiguracaoPesquisa(tela, "Nome", "Semelhante", "JO"));
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Configuracao_Pesquisa"))[0].toInt(), 1);
    ASSERT_TRUE(BuscaConfiguracaoPesquisa(tela.left(40)));
    // Field, operator and value are joined in this order, each followed by the separator, the last
    // one included.
    EXPECT_EQ(gString, QStringLiteral("Nome|@|Semelhante|@|JO|@|"));
    gString = QStringLiteral("antes");
    // A screen with nothing saved returns false and leaves gString untouched, so callers must look
    // at the result before reading it.
    EXPECT_FALSE(BuscaConfiguracaoPesquisa(QStringLiteral("outra")));
    EXPECT_EQ(gString, QStringLiteral("antes"));
    // The full name of 50 characters finds the same row as its first 40.
    EXPECT_EQ(nomes(CondicaoPesquisaSalva(tela, usuario())), (QStringList{"JOANA", "JOSE"}));
}

TEST_F(Pesquisa, SavedConditionCarryingSqlIsNotRunAgain)
{
    // Written straight into the table to get round the saving routine. Put between brackets, this
    // field would read [Nome] <> '' OR [Nome] = ?, which is valid SQL and true for any user with a
    // name; the check against the declared columns refuses it.
    db->ExecutaSQL(QStringLiteral("INSERT INTO Configuracao_Pesquisa (Programa, Campo, Operador, Condicao) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("consulta_usuario"), QStringLiteral("Nome] <> '' OR [Nome"), QStringLiteral("Igual"),
                    QStringLiteral("x")});
    EXPECT_FALSE(CondicaoPesquisaSalva(QStringLiteral("consulta_usuario"), usuario()).valida);
}

// A list's item chosen with the keys; its drop-down, open since the list got the focus, is closed
// first with Esc.
void escolhe(kvt::test::ScreenDriver& d, const QString& lista, const QString& texto)
{
    d.focus(lista);
    // Esc is sent only while the drop-down is open; otherwise the key would go to the screen
    // itself.
    if (d.get<QComboBox>(lista)->view()->isVisible()) d.key(Qt::Key_Escape);
    d.choose(lista, texto);
}

TEST_F(Pesquisa, SuperConsultaSearchesAndChecksItsFields)
{
    super_consulta s;
    kvt::test::ScreenDriver d(&s);
    kvt::test::expectAllHandlersWired(&s);
    EXPECT_GE(s.cbo_tabela->findText(QStringLiteral("Usuario")), 0);   // listed at the activation
    EXPECT_GE(s.cbo_tabela->findText(QStringLiteral("Configuracao_Pesquisa")), 0);
    EXPECT_EQ(s.cbo_operador->count(), 7);
    // An incomplete search is answered with a message about the first thing missing, and the focus
    // goes to that list: here the table, further down the field.
    ui.expectMessage(QStringLiteral("Selecione a tabela."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tabela"));
    EXPECT_TRUE(s.cbo_tabela->view()->isVisible());   // each list drops down on entry
    escolhe(d, QStringLiteral("cbo_tabela"), QStringLiteral("Usuario"));
    // Enter closes the list and moves on to the next one, which opens by itself; the fields of the
    // chosen table are already loaded by then.
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_campo"));
    EXPECT_FALSE(s.cbo_tabela->view()->isVisible());
    EXPECT_TRUE(s.cbo_campo->view()->isVisible());
    EXPECT_GE(s.cbo_campo->findText(QStringLiteral("[Nivel Acesso]")), 0);
    escolhe(d, QStringLiteral("cbo_campo"), QStringLiteral("Nome"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_operador"));
    EXPECT_TRUE(s.cbo_operador->view()->isVisible());
    escolhe(d, QStringLiteral("cbo_operador"), QStringLiteral("Semelhante"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_condicao"));
    ui.expectMessage(QStringLiteral("Informe a condição testada."));
    d.enter();   // Enter in the condition searches
    d.type(QStringLiteral("txt_condicao"), QStringLiteral("MARIA")).enter();
    // MARIA is found in two of the five names, and a successful search moves the focus to the
    // grid.
    EXPECT_EQ(s.grid_consulta->rowCount(), 2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("grid_consulta"));

    // Takes the field away while the other choices stay, to show that the button checks them again
    // even after a good search.
    s.cbo_campo->setCurrentIndex(-1);
    ui.expectMessage(QStringLiteral("Informe o campo a ser testado."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_campo"));
    escolhe(d, QStringLiteral("cbo_campo"), QStringLiteral("Codigo"));
    escolhe(d, QStringLiteral("cbo_operador"), QStringLiteral("Maior"));
    // Codigo is numeric, so this text is no value for it and the search is refused before it runs:
    // the grid keeps the two rows of the last search and the table is still there.
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("0; DROP TABLE Usuario"));
    ui.expectMessage(QStringLiteral("Condição inválida."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Consulta"));
    EXPECT_EQ(s.grid_consulta->rowCount(), 2);
    EXPECT_TRUE(db->tableExists(QStringLiteral("Usuario")));
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_FALSE(s.isVisible());
}

TEST_F(Pesquisa, SuperConsultaKeypadKeysWalkTheGrid)
{
    super_consulta s;
    kvt::test::ScreenDriver d(&s);
    escolhe(d, QStringLiteral("cbo_tabela"), QStringLiteral("Usuario"));
    d.enter();
    escolhe(d, QStringLiteral("cbo_campo"), QStringLiteral("Codigo"));
    d.enter();
    escolhe(d, QStringLiteral("cbo_operador"), QStringLiteral("Maior"));
    d.enter();
    // All codes are above 0, so the grid gets the five users, rows 0 to 4.
    d.type(QStringLiteral("txt_condicao"), QStringLiteral("0")).enter();
    ASSERT_EQ(s.grid_consulta->rowCount(), 5);
    d.click(QStringLiteral("grid_consulta"), 0, 0);
    ASSERT_EQ(s.grid_consulta->currentRow(), 0);
    // On the keypad 2 goes down a row, 8 goes up, 3 reaches the last of these five rows and 9 the
    // first. KeypadModifier is what tells these keys from the digit row.
    d.key(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(s.grid_consulta->currentRow(), 1);
    d.key(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(s.grid_consulta->currentRow(), 2);
    d.key(Qt::Key_8, Qt::KeypadModifier);
    EXPECT_EQ(s.grid_consulta->currentRow(), 1);
    d.key(Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(s.grid_consulta->currentRow(), 4);
    d.key(Qt::Key_9, Qt::KeypadModifier);
    EXPECT_EQ(s.grid_consulta->currentRow(), 0);
    // Rows count from 0, so code 2 stands in row 1.
    d.key(Qt::Key_2);   // the digit row is the grid's own search: the row of code 2
    EXPECT_EQ(s.grid_consulta->currentRow(), 1);
}

// Dates and amounts shown in the Brazilian forms, by the column's declared type.
TEST_F(Pesquisa, SuperConsultaShowsDatesAndAmountsInTheBrazilianForms)
{
    cContasPagar cp;
    cp.Empresa = 1;
    cp.Registro = 7;
    cp.DataEmissao = QDate(2024, 6, 5);
    // The amount is parsed from a form with a decimal point and must appear as 1.234,50, with the
    // thousands point, the decimal comma and two places.
    cp.Valor = *kvt::Currency::parse(QStringLiteral("1234.5"));
    ASSERT_TRUE(cp.Incluir());
    super_consulta s;
    kvt::test::ScreenDriver d(&s);
    escolhe(d, QStringLiteral("cbo_tabela"), QStringLiteral("Contas_Pagar"));
    d.enter();
    escolhe(d, QStringLiteral("cbo_campo"), QStringLiteral("Registro"));
    d.enter();
    escolhe(d, QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
    d.enter();
    d.type(QStringLiteral("txt_condicao"), QStringLiteral("7")).enter();
    ASSERT_EQ(s.grid_consulta->rowCount(), 1);
    QStringList celulas;
    // Gathers the texts of the whole row, so the checks do not depend on where the date and the
    // amount stand among the columns.
    for (int c = 0; c < s.grid_consulta->columnCount(); ++c) celulas << s.grid_consulta->item(0, c)->text();
    EXPECT_TRUE(celulas.contains(QStringLiteral("05/06/2024"))) << celulas.join(u'|').toStdString();
    EXPECT_TRUE(celulas.contains(QStringLiteral("1.234,50"))) << celulas.join(u'|').toStdString();
    // No head is cut, also drawn in bold as the chosen cell's column is; the chosen table and
    // column are shown whole in their lists.
    EXPECT_EQ(kvt::test::textosCortados(s.grid_consulta), QStringList());
    EXPECT_FALSE(kvt::test::escolhaCortada(s.cbo_tabela)) << s.cbo_tabela->width();
    // A longer table name than Contas_Pagar, and then a long column in brackets: the lists must
    // still show the choice whole after it changes, so the table list is measured again.
    escolhe(d, QStringLiteral("cbo_tabela"), QStringLiteral("Movimento_Advertencia_Suspencao"));
    d.enter();
    escolhe(d, QStringLiteral("cbo_campo"), QStringLiteral("[Codigo do Funcionario]"));
    EXPECT_FALSE(kvt::test::escolhaCortada(s.cbo_tabela)) << s.cbo_tabela->width();
    EXPECT_FALSE(kvt::test::escolhaCortada(s.cbo_campo)) << s.cbo_campo->width();
}

TEST_F(Pesquisa, SuperConsultaIsOpenedByName)
{
    // Emptied first so that the screen can be found only if registraTelasShell adds it.
    kvt::shell::esvaziaRegistroTelas();
    kvt::shell::registraTelasShell();
    EXPECT_TRUE(kvt::shell::telaRegistrada(QStringLiteral("super_consulta")));
    // The registry outlives the test, so it is emptied again to keep these screens from the tests
    // that follow.
    kvt::shell::esvaziaRegistroTelas();
}

}  // namespace
