// The generator screen as the developer uses it: a table typed, a database chosen, OK.

#include "gerador_fixture.h"

#include "platform/paths.h"
#include "records/cUsuario.h"
#include "support/golden.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace kvt::test {

namespace {

using GeraStringInsert = GeradorTest;

// One screen object serves all the runs of this test, so a key list, an option or text left over
// from one run would show in the last comparison with primeiro.
TEST_F(GeraStringInsert, ClassOfATableOfTheProgramsDatabase)
{
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), u"Gera String do Comando Insert");
    EXPECT_EQ(tela.txt_quebra_campo->text(), u"5");
    EXPECT_EQ(tela.txt_quebra_variavel->text(), u"1");
    EXPECT_TRUE(tela.opt_kvt_data->isChecked());
    for (QCheckBox* c : {tela.chkVbNet, tela.chkVbNet2010, tela.chkAspNet, tela.chkGeraEventos}) EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(matchesGolden(QStringLiteral("gera_string_insert_tela.txt"), screenState(&tela).toUtf8()));

    d.type(QStringLiteral("txt_nome_tabela"), QStringLiteral("Aliquota")).click(QStringLiteral("cmd_ok"));
    const QByteArray primeiro = gerado();
    EXPECT_TRUE(matchesGolden(QStringLiteral("aliquota_primeiro_estilo.txt"), primeiro));
    // The key of the program's own declaration.
    ASSERT_EQ(tela.chave().size(), 2u);
    // The column name holds a space, so the key's SQL name must come in brackets; the name made
    // for the generated member loses the space, as in mSerieEcf.
    EXPECT_EQ(tela.chave()[0].nomeSql, u"[Serie Ecf]");

    // This click ticks the box and the next click on it, before Usuario, unticks it again, so the
    // later runs are back in the first style.
    d.click(QStringLiteral("chkVbNet")).click(QStringLiteral("cmd_ok"));
    EXPECT_TRUE(matchesGolden(QStringLiteral("aliquota_vbnet.txt"), gerado()));

    // Another table replaces the whole file; the same table again gives the same file.
    d.click(QStringLiteral("chkVbNet")).replace(QStringLiteral("txt_nome_tabela"), QStringLiteral("Usuario")).click(QStringLiteral("cmd_ok"));
    const QByteArray usuario = gerado();
    EXPECT_TRUE(usuario.startsWith("Option Explicit\r\n\r\nPrivate mCodigo As Integer\r\n"));
    // SerieEcf comes from Aliquota's key column; finding it here would mean that key columns or
    // text of the earlier run had survived.
    EXPECT_FALSE(usuario.contains("SerieEcf"));
    d.replace(QStringLiteral("txt_nome_tabela"), QStringLiteral("Aliquota")).click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(gerado(), primeiro);
}

TEST_F(GeraStringInsert, ATableTheDatabaseDoesNotHoldIsNeverQueried)
{
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    // The text starts with the name of a table that exists and goes on with a statement that would
    // drop it. Taken whole as one name it matches no table, so the run must end at the existence
    // check.
    const QString nome = QStringLiteral("Usuario; DROP TABLE Usuario");
    ui.expectMessage(QStringLiteral("A tabela Usuario; DROP TABLE Usuario não existe no banco de dados escolhido!"));
    d.type(QStringLiteral("txt_nome_tabela"), nome).click(QStringLiteral("cmd_ok"));
    EXPECT_FALSE(gerou());
    EXPECT_TRUE(db->tableExists(QStringLiteral("Usuario")));
    EXPECT_EQ(ui.messages().back().title, u"Erro de Verificação");
}

TEST_F(GeraStringInsert, AFailedConnectionIsToldWithoutThePassword)
{
    gSenhaBD = QStringLiteral("segredo-do-banco");
    // The server is a path under the test's own drive root that this test does not create, so
    // connecting fails without depending on another machine.
    ini(QStringLiteral("Servidor Postgre"), root.local(QStringLiteral("C:\\sem_servidor")));
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    // The message repeats the connection string with nothing between "password=" and the
    // semicolon, although gSenhaBD is filled in.
    ui.expectMessage(QStringLiteral("Erro ao conectar ao banco de dados: Provider=PostgreSQL OLE DB Provider;Data Source=") +
                     root.local(QStringLiteral("C:\\sem_servidor")) +
                     QStringLiteral(";location=kvt_teste;User ID=postgres;password=;"));
    d.type(QStringLiteral("txt_nome_tabela"), QStringLiteral("Usuario"))
        .type(QStringLiteral("txtNomeBancoAccess"), QStringLiteral("kvt_teste"))
        .click(QStringLiteral("optPostgre"))
        .click(QStringLiteral("cmd_ok"));
    ui.expectMessage(QStringLiteral("INITIAL CATALOG=Joq_Data;"));
    d.click(QStringLiteral("opt_joq_data")).click(QStringLiteral("cmd_ok"));
    // ui.messages() holds the messages of both attempts, so the password is looked for in each of
    // the two kinds of connection string.
    for (const ShownMessage& m : ui.messages()) {
        EXPECT_FALSE(m.text.contains(gSenhaBD)) << m.text.toStdString();
        EXPECT_EQ(m.title, u"Erro de Conexão!");
        EXPECT_EQ(m.style, kvt::ui::vbCritical);
    }
    EXPECT_FALSE(gerou());
}

// "Outro Banco em Access": a SQLite file of another program, its columns by the engine's catalogue
// and no key of the program's own.
TEST_F(GeraStringInsert, AnotherDatabaseFileByItsCatalogue)
{
    const QString arquivo = root.local(QStringLiteral("C:\\Outros\\outro.db"));
    {
        kvt::paths::makeFolder(QStringLiteral("C:\\Outros"));
        // outro lives only in this block, so the connection object that wrote the file is gone
        // before the screen opens it.
        kvt::db::cConexao outro;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = arquivo;
        s.createIfMissing = true;
        ASSERT_TRUE(outro.Conecta(s));
        // Each column brings a different type to the catalogue. A negative result of ExecutaSQL
        // means failure; 0 is fine, as creating a table has no rows to count.
        ASSERT_GE(outro.ExecutaSQL(QStringLiteral(
                      R"(CREATE TABLE Movimento_Teste (Empresa INTEGER, "Data de Emissao" DATETIME, Valor MONEY, Obs VARCHAR(20), Fator NUMERIC(10,2)))")),
                  0);
    }
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    d.type(QStringLiteral("txt_nome_tabela"), QStringLiteral("Movimento_Teste"))
        .type(QStringLiteral("txtNomeBancoAccess"), arquivo)
        .click(QStringLiteral("optOutroBancoAccess"))
        .click(QStringLiteral("cmd_ok"));
    const QString texto = QString::fromLatin1(gerado());
    // INTEGER gives Long, DATETIME Date, MONEY Currency, VARCHAR String and NUMERIC(10,2) STRING.
    // Without a key LocalizarCodigo takes no parameters, and the class name shortens Movimento to
    // Mov, hence rsMovTeste.
    for (const char* linha : {"Private mEmpresa As Long\r\n", "Private mDataEmissao As Date\r\n", "Private mValor As Currency\r\n",
                              "Private mObs As String\r\n", "Private mFator As STRING\r\n", "Private rsMovTeste As New adodb.Recordset\r\n",
                              "Public Function LocalizarCodigo() As Boolean\r\n",
                              "    Call sqlTexto(2, \", [Data de Emissao] = \", mDataEmissao)\r\n"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(linha))) << linha;

    // A table that file does not hold is read from the program's own Access database.
    if (onPostgres()) ui.expectMessage(QStringLiteral("A tabela Aliquota não existe no banco de dados escolhido!"));
    d.replace(QStringLiteral("txt_nome_tabela"), QStringLiteral("Aliquota")).click(QStringLiteral("cmd_ok"));
    if (!onPostgres()) {
        EXPECT_TRUE(gerado().startsWith("Option Explicit\r\n\r\nPrivate mSerieEcf As String\r\n"));
    }
}

// A table the program does not declare, on the program's own engine: its types by that engine's
// catalogue (a timestamp is an Access date on SQLite, a timestamp on PostgreSQL).
TEST_F(GeraStringInsert, AnUndeclaredTableByTheEnginesCatalogue)
{
    // The quotes keep the capitals on PostgreSQL, which folds unquoted names to lower case.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Movimento_Teste" ("Empresa" INTEGER, "Data de Emissao" TIMESTAMP,
        "Quantidade" NUMERIC(10,3), "Obs" VARCHAR(20)))")),
              0);
    // The database's emptying between tests knows only lower-case names.
    struct Remove {
        kvt::db::cConexao& con;
        // A destructor runs on an early return from the test body too. remove is declared before
        // tela, so the table is dropped only after the screen has been destroyed.
        ~Remove() { con.ExecutaSQL(QStringLiteral(R"(DROP TABLE "Movimento_Teste")")); }
    } remove{db.con()};
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    d.type(QStringLiteral("txt_nome_tabela"), QStringLiteral("Movimento_Teste")).click(QStringLiteral("cmd_ok"));
    const QString texto = QString::fromLatin1(gerado());
    for (const char* linha : {"Private mEmpresa As Long\r\n", "Private mDataEmissao As Date\r\n", "Private mQuantidade As LONG\r\n",
                              "Private mObs As String\r\n", "    Call sqlNumero(1, mEmpresa, \", \")\r\n"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(linha))) << linha;
    // Both engines declare the member as Date, so only the value function tells the two column
    // types apart: sqlData for a timestamp, sqlTexto for an Access date.
    EXPECT_TRUE(texto.contains(onPostgres() ? QStringLiteral("    Call sqlData(1, mDataEmissao, \", \")\r\n")
                                            : QStringLiteral("    Call sqlTexto(1, mDataEmissao, \", \")\r\n")));
}

// A catalog of the group's server is a database of that name on the program's PostgreSQL server.
TEST_F(GeraStringInsert, ACatalogOfTheProgramsServer)
{
    if (!onPostgres()) GTEST_SKIP() << "the program's server is PostgreSQL";
    // PostgreSQL has no IF NOT EXISTS for CREATE DATABASE, so its catalogue is asked first. The
    // database stays after the test, and a later run finds it there.
    if (db->AbreRecordset(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {QStringLiteral("xub_data")}).count() == 0) {
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE DATABASE xub_data")), 0) << db->lastError().toStdString();
    }
    {
        kvt::db::cConexao xub;
        // A copy of the test database's settings with only the database name changed: same server,
        // same login.
        kvt::db::ConnectionSettings s = db.settings();
        s.database = QStringLiteral("xub_data");
        ASSERT_TRUE(xub.Conecta(s)) << xub.lastError().toStdString();
        ASSERT_GE(xub.ExecutaSQL(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Cadastro_Teste" ("Codigo" SMALLINT, "Nome" VARCHAR(30)))")), 0);
    }
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    d.type(QStringLiteral("txt_nome_tabela"), QStringLiteral("Cadastro_Teste")).click(QStringLiteral("opt_xub_data")).click(QStringLiteral("cmd_ok"));
    EXPECT_TRUE(gerado().startsWith("Option Explicit\r\n\r\nPrivate mCodigo As Integer\r\nPrivate mNome As String\r\n"));
}

}  // namespace

}  // namespace kvt::test
