// A table to and from the exchange file on a second drive: the condition on the grid, the export
// and the import; indexes by the two-or-more rule; the own drive; keys that exist; a program killed
// inside the import.

#include "../devices/child_process.h"
#include "fiscal_reports/carga_tabela.h"
#include "fiscal_reports/exporta_importa.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "records/cContasPagar.h"
#include "records/cUsuario.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <csignal>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::fiscal_reports::exporta_importa;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

namespace {

// Counts the statements still to run inside a transaction before the process dies. At its initial
// 0 the first decrement gives -1, so a probe set without a count does not kill.
int gComandosAteMorte = 0;
// Runs as the statement probe of cConexao. SIGKILL cannot be caught, so no destructor and no
// rollback of the program runs: what is left in the table is the database's own doing.
void morreNaTransacao(bool emTransacao)
{
    // The test of emTransacao comes first, so statements outside a transaction do not use up the
    // count. With 2, the first statement inside leaves 1 and the second brings 0 and the kill.
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

// Gives each test a table with two indexes, a table with one, and three drives, plus helpers that
// work the screen and read the outcome from the grid, the exchange file or the database.
class ExportaImporta : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        // Exporting to this drive takes another course than exporting to A: or E:, because the
        // file is built on C: to begin with. The tests that look for a copy on a drive therefore
        // choose one of the others.
        gDrive = QStringLiteral("C:");
        // The screen's list of drives is checked against exactly these three, so a folder added
        // here must also be added to that list. They have to exist before a screen is built.
        for (const char* u : {"A:\\", "C:\\", "E:\\"}) kvt::paths::makeFolder(QString::fromLatin1(u));
        const bool pg = db->isPostgres();
        // A server database may carry an earlier run's tables of this test.
        for (const char* t : {"Troca_Teste", "Troca_Um"}) db->ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(t));
        // The bracketed name with a space makes every statement on this table quote it.
        // NUMERIC(19,4) on the server matches the four decimals of Currency, where raw 123456 is
        // 12.3456.
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TABLE Troca_Teste (Codigo INTEGER PRIMARY KEY, [Nome Item] TEXT, "
                                                "Valor %1, Data DATE, Momento %2)")
                                     .arg(pg ? "NUMERIC(19,4)" : "NUMERIC", pg ? "TIMESTAMP" : "DATETIME")),
                  0);
        // With the primary key this makes two indexes, enough for the export to copy them.
        // Troca_Um below has its primary key alone and falls under the limit.
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE UNIQUE INDEX troca_teste_nome ON Troca_Teste ([Nome Item])")), 0);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TABLE Troca_Um (Codigo INTEGER PRIMARY KEY, Nome TEXT)")), 0);
        // The four rows differ so that each condition picks its own set: 1 and 3 share a day, 2
        // has the one negative amount (-1.0000), 3 has no time stamp, and 4 has no date and an
        // amount of zero. Changing one changes the expected codes of several tests.
        linha(1, "Óleo D'Água", Currency::fromRaw(123456), QDate(2009, 3, 5), QDateTime(QDate(2009, 3, 5), QTime(14, 30)));
        linha(2, "ABCDEF", Currency::fromRaw(-10000), QDate(2009, 3, 6), QDateTime(QDate(2009, 3, 6), QTime(8, 0)));
        linha(3, "xabcx", Currency::fromRaw(5), QDate(2009, 3, 5), QDateTime());
        linha(4, "Filtro", Currency(), QDate(), QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
        db->ExecutaSQL(QStringLiteral("INSERT INTO Troca_Um (Codigo, Nome) VALUES (1, 'um')"));
    }
    // The values are bound, so the apostrophe of D'Água needs no escaping, and an invalid QDate or
    // QDateTime stands for a missing value. A failed ASSERT here leaves this helper only; the test
    // itself goes on.
    void linha(int codigo, const char* nome, Currency valor, QDate data, QDateTime momento)
    {
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO Troca_Teste (Codigo, [Nome Item], Valor, Data, Momento) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {codigo, QString::fromUtf8(nome), valor, data, momento}),
                  1);
    }
    // The selection made through the lists and the box, as a user does.
    void seleciona(ScreenDriver& d, const QString& tabela, const QString& campo, const QString& op, const QString& valor)
    {
        // The table goes first, since choosing it fills the list of fields that the next line
        // picks from. It also loads the grid with the whole table.
        d.choose(QStringLiteral("cbo_tabela"), tabela);
        d.choose(QStringLiteral("cbo_campo"), campo);
        d.choose(QStringLiteral("cbo_operador"), op);
        d.replace(QStringLiteral("txt_condicao"), valor);
    }
    // Takes the code from column 0, so it suits tables whose first column is the number. The codes
    // are sorted because the order of the grid is not what the callers check, and only the rows
    // loaded so far are seen.
    QList<int> codigosGrade(exporta_importa& tela)
    {
        QList<int> out;
        for (int r = 0; r < tela.TDBGrid1->rowCount(); ++r) out << tela.TDBGrid1->item(r, 0)->text().toInt();
        std::sort(out.begin(), out.end());
        return out;
    }
    QString local(const QString& w) const { return kvt::paths::toLocal(w); }
    // Reads the structure through a connection of its own, apart from the screen's. EXPECT is used
    // because gtest's fatal checks need a function returning void; after a failed open the reading
    // still goes on and the test is marked as failed.
    static kvt::db::CatalogTable catalogoArquivo(const QString& caminho, const QString& tabela)
    {
        kvt::db::cConexao c;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = caminho;
        EXPECT_TRUE(c.Conecta(s));
        return c.catalogTable(tabela);
    }
    // The table name is joined to the statement as it is, so a name with a space must come already
    // in brackets. ORDER BY lets the caller compare with a plain list.
    static QList<int> codigosArquivo(const QString& caminho, const QString& tabela)
    {
        kvt::db::cConexao c;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = caminho;
        EXPECT_TRUE(c.Conecta(s));
        QList<int> out;
        auto rs = c.AbreRecordset(QStringLiteral("SELECT Codigo FROM ") + tabela + QStringLiteral(" ORDER BY Codigo"));
        for (; !rs.eof(); rs.moveNext()) out << rs["Codigo"].toInt();
        return out;
    }
    // Asks the database and not the grid, so it shows what an import really left, whatever the
    // screen displays.
    QList<int> codigosTabela()
    {
        QList<int> out;
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Codigo FROM Troca_Teste ORDER BY Codigo"));
        for (; !rs.eof(); rs.moveNext()) out << rs["Codigo"].toInt();
        return out;
    }
    // Needs the selection already made, and made on troca_teste, because the name of the file is
    // part of the expected question.
    void exporta(ScreenDriver& d, const QString& unidade, const QString& final_)
    {
        d.choose(QStringLiteral("cboUnidadeSecundaria"), unidade);
        // The question names C: whatever the drive chosen, as the file is created there first.
        // Both messages are queued before the click because the screen shows them while the click
        // is still being handled.
        ui.expectMessage(QStringLiteral("Deseja Realmente Criar o Banco de Dados: C:\\troca_teste.MDB"), ui::vbYes)
            .expectMessage(final_);
        d.click(QStringLiteral("cmd_exporta_dados"));
    }
};

TEST_F(ExportaImporta, ListsTablesFieldsOperatorsAndDrives)
{
    exporta_importa tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), "Exporta / Importa Dados do/para Kavetra Varneto");
    // findText compares case by default, so this also proves that a table not declared by the
    // program is listed in lower case.
    EXPECT_NE(tela.cbo_tabela->findText("troca_teste"), -1);
    EXPECT_NE(tela.cbo_tabela->findText("Contas_Pagar"), -1) << "declared tables keep their written names";
    EXPECT_EQ(d.focusedName(), "cbo_tabela");
    QStringList ops;
    for (int i = 0; i < tela.cbo_operador->count(); ++i) ops << tela.cbo_operador->itemText(i);
    // The comparison includes the order, here alphabetical; a new operator has to be placed
    // accordingly.
    EXPECT_EQ(ops, (QStringList{"Diferente", "Igual", "Maior", "Maior Igual", "Menor", "Menor Igual", "Semelhante"}));
    QStringList unidades;
    for (int i = 0; i < tela.cboUnidadeSecundaria->count(); ++i) unidades << tela.cboUnidadeSecundaria->itemText(i);
    EXPECT_EQ(unidades, (QStringList{"A:", "C:", "E:"}));
    EXPECT_EQ(tela.cboUnidadeSecundaria->currentText(), "A:");

    d.choose("cbo_tabela", "troca_teste");
    QStringList campos;
    for (int i = 0; i < tela.cbo_campo->count(); ++i) campos << tela.cbo_campo->itemText(i);
    // The fields come in the order of the columns, not by name, and one with a space arrives in
    // its brackets. Tests must choose it written that way.
    EXPECT_EQ(campos, (QStringList{"codigo", "[nome item]", "valor", "data", "momento"}));
    EXPECT_EQ(tela.TDBGrid1->rowCount(), 4) << "the whole table before any condition";

    // The selection is checked field by field, the focus left on the one missing.
    ui.expectMessage("Informe o campo a ser testado.");
    // The table is chosen but no field yet, so the field is the first thing found missing, before
    // operator and value.
    d.click("cmd_ok");
    EXPECT_EQ(d.focusedName(), "cbo_campo");
}

// Each condition filters the grid with Enter pressed in the condition box; the value is bound, so a
// quote is a character, and a value the field cannot hold is refused.
TEST_F(ExportaImporta, ConditionsFilterTheGridBoundByTheColumnsType)
{
    // codigos holds the expected codes in ascending order, as codigosGrade returns them.
    struct Caso { const char* campo; const char* op; const char* valor; QList<int> codigos; };
    // Dates may be typed without slashes: 050309 is 5 March 2009, so "Maior" leaves row 2, and the
    // missing date of row 4 does not match. A time stamp is compared by its day, which finds row 1
    // at 14:30. "Semelhante" looks for the text anywhere in either case, with % as an ordinary
    // character. Amounts use the comma for decimals: 12,3456 equals row 1 exactly, so "Maior
    // Igual" includes it.
    const Caso casos[] = {
        {"data", "Igual", "05/03/2009", {1, 3}},
        {"data", "Maior", "050309", {2}},
        {"momento", "Igual", "05/03/2009", {1}},
        {"[nome item]", "Semelhante", "abc", {2, 3}},
        {"[nome item]", "Semelhante", "%", {}},
        {"[nome item]", "Igual", "Óleo D'Água", {1}},
        {"[nome item]", "Igual", "x' OR '1'='1", {}},
        {"valor", "Menor", "0", {2}},
        {"valor", "Maior Igual", "1.234,56", {}},
        {"valor", "Maior Igual", "12,3456", {1}},
        {"codigo", "Diferente", "1", {2, 3, 4}},
    };
    // One screen serves all the cases, which also shows that each condition replaces the one
    // before instead of adding to it.
    exporta_importa tela;
    ScreenDriver d(&tela);
    for (const Caso& c : casos) {
        seleciona(d, "troca_teste", c.campo, c.op, QString::fromUtf8(c.valor));
        d.key("txt_condicao", Qt::Key_Return);
        EXPECT_EQ(codigosGrade(tela), c.codigos) << c.campo << " " << c.op << " " << c.valor;
        // A condition that was accepted hands the focus to the grid even when no row was found; a
        // refused one, below, keeps it in the box.
        EXPECT_EQ(d.focusedName(), "TDBGrid1");
    }
    // Neither day 32 nor month 13 exists, so the text cannot be turned into a date for the column.
    seleciona(d, "troca_teste", "data", "Igual", "32/13/2009");
    ui.expectMessage("Condição inválida.");
    d.key("txt_condicao", Qt::Key_Return);
    EXPECT_EQ(ui.messages().back().title, "Erro de Consulta");
    EXPECT_EQ(d.focusedName(), "txt_condicao");
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Troca_Teste").toInt(), 4);
}

TEST_F(ExportaImporta, ExportWritesTheTableItsIndexesAndTheRowsOfTheConditionOnTheDrive)
{
    exporta_importa tela;
    ScreenDriver d(&tela);
    // The letter a occurs in Óleo D'Água, ABCDEF and xabcx but not in Filtro, which is why row 4
    // is missing from the file. cmd_ok is not pressed: the export takes the condition from the
    // boxes.
    seleciona(d, "troca_teste", "[nome item]", "Semelhante", "a");
    exporta(d, "A:", "O banco de dados foi criado com sucesso!");
    EXPECT_EQ(ui.messages().back().title, "Banco de Dados Criado!");
    EXPECT_FALSE(QFileInfo::exists(local("C:\\troca_teste.MDB"))) << "only the copy on the drive remains";
    ASSERT_TRUE(QFileInfo::exists(local("A:\\troca_teste.MDB")));
    EXPECT_EQ(codigosArquivo("A:\\troca_teste.MDB", "troca_teste"), (QList<int>{1, 2, 3}));

    // The positions used below follow the CREATE TABLE of SetUp: 2 is Valor and 4 is Momento.
    const kvt::db::CatalogTable t = catalogoArquivo("A:\\troca_teste.MDB", "troca_teste");
    ASSERT_EQ(t.columns.size(), 5u);
    // The same type is expected whether the source column was NUMERIC or NUMERIC(19,4), so the
    // file does not depend on the database in use.
    EXPECT_EQ(t.columns[2].declared, "CURRENCY");
    EXPECT_EQ(t.columns[4].declared, "DATE") << "a time stamp travels as a date";
    ASSERT_EQ(t.indexes.size(), 2u) << "two indexes: both copied, none a primary key";
    for (const auto& i : t.indexes) EXPECT_FALSE(i.primary);

    // Values to the cent, the time of a time stamp and a missing date kept.
    kvt::db::cConexao c;
    kvt::db::ConnectionSettings s;
    s.kind = "ACCESS";
    s.file = "A:\\troca_teste.MDB";
    ASSERT_TRUE(c.Conecta(s));
    // Row 1 has the hard values: an amount with four decimals (12.3456), accents with an
    // apostrophe, and a time of 14:30 that must survive in a column declared DATE.
    auto rs = c.AbreRecordset("SELECT * FROM troca_teste WHERE Codigo = 1");
    EXPECT_EQ(rs["Valor"].toCurrency(), Currency::fromRaw(123456));
    EXPECT_EQ(rs["Nome Item"].toString(), "Óleo D'Água");
    EXPECT_EQ(rs["Momento"].toDateTime(), QDateTime(QDate(2009, 3, 5), QTime(14, 30)));
    rs = c.AbreRecordset("SELECT * FROM troca_teste WHERE Codigo = 3");
    EXPECT_TRUE(rs["Momento"].isNull());
}

TEST_F(ExportaImporta, ATableWithOneIndexTravelsWithoutIndexes)
{
    exporta_importa tela;
    ScreenDriver d(&tela);
    seleciona(d, "troca_um", "codigo", "Igual", "1");
    d.choose("cboUnidadeSecundaria", "E:");
    // Just the path is given here, a part of the question that exporta expects in full.
    ui.expectMessage("C:\\troca_um.MDB", ui::vbYes).expectMessage("O banco de dados foi criado com sucesso!");
    d.click("cmd_exporta_dados");
    const auto t = catalogoArquivo("E:\\troca_um.MDB", "troca_um");
    // Checked before the indexes, because a table that was not created would have an empty list of
    // them too.
    EXPECT_TRUE(t.exists());
    EXPECT_TRUE(t.indexes.empty());
}

TEST_F(ExportaImporta, NoKeepsAnEarlierFileAndTheOwnDriveLeavesTheRequest)
{
    QFile antigo(local("C:\\troca_teste.MDB"));
    // The content is plain text and no database, so the slightest write over it shows when it is
    // read back.
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    // Closed before the export so that the text has reached the disk and the file is not held
    // open.
    antigo.close();
    exporta_importa tela;
    ScreenDriver d(&tela);
    seleciona(d, "troca_teste", "codigo", "Maior", "0");
    ui.expectMessage("Deseja Realmente Criar o Banco de Dados: C:\\troca_teste.MDB", ui::vbNo);
    d.click("cmd_exporta_dados");
    QFile lido(local("C:\\troca_teste.MDB"));
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "antigo");
    lido.close();

    // The program's own drive: the request for the transfer and the program ends, the file on C:.
    kvt::shell::reiniciaEncerramento();
    // This time the question is answered yes, so the text file of the first half must give way to
    // a real database; the codes read at the end prove that it did.
    exporta(d, "C:", "este programa será finalizado automaticamente.");
    EXPECT_TRUE(kvt::shell::programaEncerrado());
    // The mark of the ended program outlives the screen, so it is cleared again for the tests that
    // follow.
    kvt::shell::reiniciaEncerramento();
    // Origin and destination are the same path, since the chosen drive is the one where the file
    // was created.
    EXPECT_EQ(LeIni("ARQUIVOS", "Origem", "c:\\transfere.ini"), "C:\\troca_teste.MDB");
    EXPECT_EQ(LeIni("ARQUIVOS", "Destino", "c:\\transfere.ini"), "C:\\troca_teste.MDB");
    EXPECT_EQ(codigosArquivo("C:\\troca_teste.MDB", "troca_teste"), (QList<int>{1, 2, 3, 4}));
}

// A row the file refuses (here: a unique index that holds on part of the table only, whole in the
// file) stops the export: no file left, no success told.
TEST_F(ExportaImporta, AFailedRowCopyRemovesTheFile)
{
    // Codes 1 and 2 lie outside "Codigo > 10", so the database lets both rows be called 'um'. With
    // the primary key the table now has two indexes, so they are copied; there the unique index
    // covers all rows and refuses the second 'um'.
    ASSERT_GE(db->ExecutaSQL("CREATE UNIQUE INDEX troca_um_parcial ON Troca_Um (Nome) WHERE Codigo > 10"), 0);
    db->ExecutaSQL("INSERT INTO Troca_Um (Codigo, Nome) VALUES (2, 'um')");
    exporta_importa tela;
    ScreenDriver d(&tela);
    // The condition must take in both rows, or the repeated name would not reach the file.
    seleciona(d, "troca_um", "codigo", "Maior", "0");
    d.choose("cboUnidadeSecundaria", "A:");
    ui.expectMessage("C:\\troca_um.MDB", ui::vbYes).expectMessage("Erro ao gravar dados!");
    d.click("cmd_exporta_dados");
    EXPECT_EQ(ui.messages().back().title, "ExportaDados");
    // Both places are checked: the file where it is built and the copy on the drive chosen.
    EXPECT_FALSE(QFileInfo::exists(local("C:\\troca_um.MDB")));
    EXPECT_FALSE(QFileInfo::exists(local("A:\\troca_um.MDB")));
}

// Keys that exist are skipped and counted, the rest go in, under the condition; replacing clears
// the rows of the condition first.
TEST_F(ExportaImporta, ImportSkipsExistingKeysAndReplacesUnderTheCondition)
{
    exporta_importa tela;
    ScreenDriver d(&tela);
    seleciona(d, "troca_teste", "codigo", "Maior", "0");
    exporta(d, "A:", "O banco de dados foi criado com sucesso!");
    // Leaves 1 and 4 in the table while the file holds all four, so the import has two rows to
    // write and two to skip, the 2 of the message.
    db->ExecutaSQL("DELETE FROM Troca_Teste WHERE Codigo IN (2, 3)");

    // No export went to E:. The missing file is told before the question about replacing, which is
    // not expected here.
    ui.expectMessage("O banco de dados E:\\troca_teste.MDB não existe.");
    d.choose("cboUnidadeSecundaria", "E:");
    d.click("cmd_importa_dados");

    d.choose("cboUnidadeSecundaria", "A:");
    ui.expectMessage("Deseja substituir os dados já existentes?", ui::vbNo)
        .expectMessage("Dados importado com sucesso!\n2 registros já existentes não foram gravados.");
    d.click("cmd_importa_dados");
    EXPECT_EQ(ui.messages().back().title, "Operação Concluída");
    EXPECT_EQ(codigosTabela(), (QList<int>{1, 2, 3, 4}));
    auto rs = db->AbreRecordset("SELECT * FROM Troca_Teste WHERE Codigo = 2");
    // Row 2 had been deleted, so its amount and time can only have come from the file.
    EXPECT_EQ(rs["Valor"].toCurrency(), Currency::fromRaw(-10000));
    EXPECT_EQ(rs["Momento"].toDateTime(), QDateTime(QDate(2009, 3, 6), QTime(8, 0)));

    // Replacing the rows of one day: they are cleared and loaded again, nothing refused.
    db->ExecutaSQL("UPDATE Troca_Teste SET Valor = 99 WHERE Codigo = 1");
    // The day picks rows 1 and 3. Rows 2 and 4 are neither cleared nor read from the file, so they
    // do not turn up as keys that exist.
    seleciona(d, "troca_teste", "data", "Igual", "05/03/2009");
    ui.expectMessage("Deseja substituir os dados já existentes?", ui::vbYes).expectMessage("Dados importado com sucesso!");
    d.click("cmd_importa_dados");
    // Compares the whole text, to be sure that no count of skipped rows follows the sentence.
    EXPECT_EQ(ui.messages().back().text, "Dados importado com sucesso!");
    EXPECT_EQ(codigosTabela(), (QList<int>{1, 2, 3, 4}));
    // The 99 put in just before is gone and the 12.3456 of the file is back, so the row was really
    // replaced.
    EXPECT_EQ(db->ExecutaEscalar("SELECT Valor FROM Troca_Teste WHERE Codigo = 1").toCurrency(), Currency::fromRaw(123456));
}

// A table numbered by the database: after the import the next number follows the rows brought in.
TEST_F(ExportaImporta, ImportedNumbersAreNotHandedOutAgain)
{
    // SetUp does not drop this table, and a server database may still have it from an earlier run.
    db->ExecutaSQL("DROP TABLE IF EXISTS Troca_Contador");
    // BY DEFAULT is needed on the server: with GENERATED ALWAYS it would refuse the numbers that
    // the import writes itself.
    ASSERT_GE(db->ExecutaSQL(db->isPostgres()
                                 ? "CREATE TABLE Troca_Contador (Numero INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, Nome TEXT)"
                                 : "CREATE TABLE Troca_Contador (Numero INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT)"),
              0);
    for (const char* n : {"a", "b", "c"}) db->ExecutaSQL("INSERT INTO Troca_Contador (Nome) VALUES (?)", {n});
    exporta_importa tela;
    ScreenDriver d(&tela);
    seleciona(d, "troca_contador", "numero", "Maior", "0");
    d.choose("cboUnidadeSecundaria", "A:");
    ui.expectMessage("C:\\troca_contador.MDB", ui::vbYes).expectMessage("O banco de dados foi criado com sucesso!");
    d.click("cmd_exporta_dados");
    db->ExecutaSQL("DELETE FROM Troca_Contador");
    // Deleting rows does not set an identity back. Restarted at 1, the counter lags behind the
    // rows 1 to 3 about to be imported, which is the case to be tested.
    if (db->isPostgres()) db->ExecutaSQL("ALTER TABLE Troca_Contador ALTER COLUMN Numero RESTART WITH 1");
    // The table is empty, so answering no skips nothing and the message carries no count.
    ui.expectMessage("Deseja substituir os dados já existentes?", ui::vbNo).expectMessage("Dados importado com sucesso!");
    d.click("cmd_importa_dados");
    // Had the counter stayed at 1, this insert would collide with the imported row 1 and fail; the
    // database's error is shown for that reason.
    EXPECT_EQ(db->ExecutaSQL("INSERT INTO Troca_Contador (Nome) VALUES ('d')"), 1) << db->lastError().toStdString();
    EXPECT_EQ(db->ExecutaEscalar("SELECT Numero FROM Troca_Contador WHERE Nome = 'd'").toInt(), 4);
}

// A refusal other than an existing key: the rows cleared come back, nothing of the file stays.
TEST_F(ExportaImporta, AnImportRefusedForAnotherReasonLeavesTheTableAsItWas)
{
    exporta_importa tela;
    ScreenDriver d(&tela);
    seleciona(d, "troca_teste", "codigo", "Maior", "0");
    exporta(d, "A:", "O banco de dados foi criado com sucesso!");
    // Marks the rows so that they differ from those in the file. Without it, a table cleared and
    // loaded again would look the same as one left alone.
    db->ExecutaSQL("UPDATE Troca_Teste SET Valor = 7");
    // Set up after the export and the UPDATE, so that the import is what meets the refusal.
    kvt::test::RecusaDoBanco recusa(db.con(), "Troca_Teste");
    ui.expectMessage("Deseja substituir os dados já existentes?", ui::vbYes).expectMessage("Erro ao gravar dados!");
    d.click("cmd_importa_dados");
    EXPECT_EQ(ui.messages().back().title, "ImportaDados");
    EXPECT_EQ(codigosTabela(), (QList<int>{1, 2, 3, 4}));
    // The codes alone could also come from the file; the four 7s show that these are the former
    // rows, brought back when the import was undone.
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Troca_Teste WHERE Valor = 7").toInt(), 4);
}

// Killed inside the import (rows cleared, some loaded): the table is as it was.
TEST_F(ExportaImporta, AProgramKilledInsideTheImportLeavesTheTableAsItWas)
{
    {
        // The export is done in the parent and its screen is gone before the child starts, so the
        // child has nothing but the import to do.
        exporta_importa tela;
        ScreenDriver d(&tela);
        seleciona(d, "troca_teste", "codigo", "Maior", "0");
        exporta(d, "A:", "O banco de dados foi criado com sucesso!");
    }
    db->ExecutaSQL("UPDATE Troca_Teste SET Valor = 7");
    const auto fim = kvt::test::inChild([&] {
        // The child opens its own connection, because one connection must not be shared by two
        // processes. gConexao is pointed at it before the screen is built, and con has to live as
        // long as the screen does.
        auto con = db.another();
        gConexao = con.get();
        exporta_importa tela;
        tela.setUpdatesEnabled(false);
        ScreenDriver d(&tela);
        seleciona(d, "troca_teste", "codigo", "Maior", "0");
        // No closing message is expected: the process should be dead before the import can report
        // anything.
        ui.expectMessage("Deseja substituir os dados já existentes?", ui::vbYes);
        gComandosAteMorte = 2;   // the rows cleared and the load sent, not yet committed
        // Set just before the click, so that the statements run while the screen was being filled
        // are not counted.
        kvt::db::cConexao::setStatementProbe(morreNaTransacao);
        d.click("cmd_importa_dados");
        kvt::db::cConexao::setStatementProbe(nullptr);
        // Reached only if the kill did not happen; the child then ends normally and the check of
        // fim.killed fails.
        return 1;
    });
    EXPECT_TRUE(fim.killed);
    // Read through the parent's connection, which sees only what was committed.
    EXPECT_EQ(codigosTabela(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Troca_Teste WHERE Valor = 7").toInt(), 4);
}

// The grid reads a large table a page at a time, the next one as it is scrolled to its end.
TEST_F(ExportaImporta, TheGridPagesALargeTable)
{
    {
        // One transaction for the 1199 inserts spares a commit for each. With row 1 from SetUp the
        // table comes to 1200 rows.
        kvt::db::Transacao t(db.con());
        for (int c = 2; c <= 1200; ++c)
            ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO Troca_Um (Codigo, Nome) VALUES (?, 'n')"), {c}), 1);
        ASSERT_TRUE(t.Confirma());
    }
    exporta_importa tela;
    ScreenDriver d(&tela);
    d.choose("cbo_tabela", "troca_um");
    // The counts below hold for a page of 400 to 600 rows: the first scroll gives two pages and
    // the second the remaining rows up to 1200. Another page size needs another number of rows
    // here.
    const int pagina = exporta_importa::kLinhasPorPagina;
    ASSERT_EQ(tela.TDBGrid1->rowCount(), pagina);
    EXPECT_EQ(tela.TDBGrid1->item(0, 0)->text(), "1") << "in the order of the key";
    EXPECT_EQ(tela.TDBGrid1->item(pagina - 1, 0)->text(), QString::number(pagina));
    // The repeated 1200 is a scroll with nothing left to read: no row may be added twice.
    for (int esperado : {2 * pagina, 1200, 1200}) {
        QCoreApplication::processEvents();   // the grid lays its new rows out
        QScrollBar* barra = tela.TDBGrid1->verticalScrollBar();
        // With a range of 0 the bar would already be at its end, setValue would change nothing and
        // no page would be asked for.
        ASSERT_GT(barra->maximum(), 0);
        barra->setValue(barra->maximum());
        EXPECT_EQ(tela.TDBGrid1->rowCount(), esperado);
    }
    EXPECT_EQ(tela.TDBGrid1->item(1199, 0)->text(), "1200");
    // A condition starts from its first page again.
    seleciona(d, "troca_um", "codigo", "Maior", "1100");
    d.click("cmd_ok");
    // Codes 1101 to 1200, which fit in one page; rows left over from the earlier listing would
    // raise the count.
    EXPECT_EQ(tela.TDBGrid1->rowCount(), 100);
}

// Files brought in from outside: the system's own tables take none, and a table of a company's
// rows takes only the current company's, replacing only those.
TEST_F(ExportaImporta, AFileCannotWriteTheSystemsTablesNorAnotherCompanysRows)
{
    // The company whose rows the import may write; it has to be set before the click.
    gEmpresa = 1;
    cUsuario u;
    u.Codigo = 1;
    u.Nome = QStringLiteral("GERENTE");
    u.NivelAcesso = 1;
    ASSERT_TRUE(u.Incluir());
    {
        kvt::db::cConexao arquivo;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        // The import looks on the chosen drive for a file named after the table, so a file made by
        // hand must carry this name.
        s.file = QStringLiteral("A:\\Usuario.MDB");
        s.createIfMissing = true;
        ASSERT_TRUE(arquivo.Conecta(s));
        ASSERT_GE(arquivo.ExecutaSQL("CREATE TABLE Usuario (Codigo INTEGER, Nome TEXT, Situacao TEXT, Senha TEXT, [Nivel Acesso] INTEGER)"), 0);
        // One code that exists and one that is new: the first would show a user overwritten, the
        // second a user added.
        ASSERT_EQ(arquivo.ExecutaSQL("INSERT INTO Usuario VALUES (1, 'INVASOR', 'A', 'x', 1), (2, 'OUTRO', 'A', 'x', 1)"), 2);
        // Disconnected before the screen opens the same file.
        arquivo.Desconecta();
    }
    exporta_importa tela;
    ScreenDriver d(&tela);
    d.choose("cboUnidadeSecundaria", "A:");
    seleciona(d, "Usuario", "Codigo", "Maior", "0");
    // The refusal comes before the question about replacing, so no answer is queued for it.
    ui.expectMessage("A tabela Usuario não recebe dados importados.");
    d.click("cmd_importa_dados");
    EXPECT_EQ(ui.messages().back().title, "Importação não permitida!");
    EXPECT_EQ(db->ExecutaEscalar("SELECT Nome FROM Usuario").toString(), "GERENTE");
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Usuario").toInt(), 1);
    // Asks the function directly, which covers these tables without a file for each.
    for (const char* t : {"Menu", "Parametro", "Auditoria", "LiberacaoDigitacao", "Empresas"})
        EXPECT_FALSE(kvt::fiscal_reports::TabelaImportavel(QString::fromLatin1(t))) << t;
    // The counterpart: an ordinary table must still be accepted, or the checks above would pass
    // with a function that refuses everything.
    EXPECT_TRUE(kvt::fiscal_reports::TabelaImportavel("Contas_Pagar"));

    // The payables of companies 1 and 2 in one file.
    auto conta = [](int empresa, int registro, const char* nome) {
        cContasPagar c;
        c.Empresa = empresa;
        c.Registro = registro;
        c.NomeFornecedor = QString::fromLatin1(nome);
        ASSERT_TRUE(c.Incluir());
    };
    conta(1, 1, "DA EMPRESA");
    conta(2, 2, "DE OUTRA");
    // The condition does not name a company, so the file takes the rows of both, and the import
    // has one of another company to leave out.
    seleciona(d, "Contas_Pagar", "Registro", "Maior", "0");
    ui.expectMessage("C:\\Contas_Pagar.MDB", ui::vbYes).expectMessage("O banco de dados foi criado com sucesso!");
    d.click("cmd_exporta_dados");
    db->ExecutaSQL("DELETE FROM Contas_Pagar");
    // Registro 7 belongs to the current company and is cleared by the replacing. Registro 9 of
    // company 2 meets the same condition and must stay all the same.
    conta(1, 7, "SUBSTITUIDA");
    conta(2, 9, "FICA");
    ui.expectMessage("Deseja substituir os dados já existentes?", ui::vbYes)
        .expectMessage("Dados importado com sucesso!\n1 registro de outra empresa não foi gravado.");
    d.click("cmd_importa_dados");
    auto rs = db->AbreRecordset("SELECT Empresa, Registro FROM Contas_Pagar ORDER BY Empresa, Registro");
    QStringList linhas;
    for (; !rs.eof(); rs.moveNext()) linhas << rs["Empresa"].toString() + u'/' + rs["Registro"].toString();
    // 1/1 came from the file, 1/7 was cleared, 2/2 was left out and counted in the message, and
    // 2/9 was not touched.
    EXPECT_EQ(linhas, (QStringList{"1/1", "2/9"})) << "only the company's rows replaced and loaded";
}

// "Substituir" with a file that holds none of the company's rows would clear them for nothing, and
// a value that is no number would go in as 0: refused, each told, before the table is touched.
TEST_F(ExportaImporta, AFileWithoutTheCompanysRowsOrWithANonNumberIsRefusedBeforeAnyRow)
{
    gEmpresa = 1;
    auto conta = [](int empresa, int registro, const char* nome) {
        cContasPagar c;
        c.Empresa = empresa;
        c.Registro = registro;
        c.NomeFornecedor = QString::fromLatin1(nome);
        c.Valor = Currency(10);
        ASSERT_TRUE(c.Incluir());
    };
    conta(1, 1, "EM ABERTO");
    conta(2, 2, "DA FILIAL");
    // Turns each row into one text with company, number, supplier and amount, so that a single
    // comparison notices a row lost, added or changed.
    auto contas = [this] {
        QStringList out;
        auto rs = db->AbreRecordset("SELECT Empresa, Registro, Nome_Fornecedor, Valor FROM Contas_Pagar ORDER BY Empresa, Registro");
        for (; !rs.eof(); rs.moveNext())
            out << rs["Empresa"].toString() + u'/' + rs["Registro"].toString() + u'/' + rs["Nome_Fornecedor"].toString() + u'/' +
                       rs["Valor"].toCurrency().toString();
        return out;
    };
    // Taken once, before the first case; since no case may change the table, it serves them all.
    const QStringList antes = contas();
    // The file accepts text in a column declared as a number, as the '7abc' below shows, so the
    // declared type tells the import nothing about the values.
    const char* kComEmpresa = "CREATE TABLE Contas_Pagar (Empresa INTEGER, Registro INTEGER, Nome_Fornecedor TEXT, Valor NUMERIC)";
    // Each case has the file's table, its rows, the answer about replacing and the start of the
    // expected message. Rows are counted from 1 in the order of the file: '7abc' stands in the
    // second, hence "registro 2". Where a good row comes before the bad one, the table staying as
    // it was shows that the whole file is looked at first.
    const struct Caso {
        const char* caso;
        const char* cria;
        const char* linhas;
        int substitui;
        const char* mensagem;
    } casos[] = {
        {"another company's file, replacing", kComEmpresa, "(2, 5, 'OUTRA', 3), (2, 6, 'OUTRA', 4)", ui::vbYes,
         "O arquivo não tem nenhum registro da empresa 1: nada foi apagado nem gravado.\nA tabela Contas_Pagar ficou como estava."},
        {"a file without the company column, replacing",
         "CREATE TABLE Contas_Pagar (Registro INTEGER, Nome_Fornecedor TEXT, Valor NUMERIC)", "(5, 'SEM EMPRESA', 3)", ui::vbYes,
         "O arquivo não tem o campo Empresa: nada foi apagado nem gravado."},
        {"a key of text", kComEmpresa, "(1, 5, 'A', 3), (1, '7abc', 'B', 4)", ui::vbNo,
         "O registro 2 do arquivo não tem um número no campo Registro (\"7abc\"): nada foi apagado nem gravado."},
        {"an amount of letters", kComEmpresa, "(1, 5, 'A', 'abc')", ui::vbNo,
         "O registro 1 do arquivo não tem um número no campo Valor (\"abc\")"},
        {"an amount with a letter after it, replacing", kComEmpresa, "(1, 5, 'A', 3), (1, 6, 'B', '12x')", ui::vbYes,
         "O registro 2 do arquivo não tem um número no campo Valor (\"12x\")"},
    };
    exporta_importa tela;
    ScreenDriver d(&tela);
    d.choose("cboUnidadeSecundaria", "A:");
    seleciona(d, "Contas_Pagar", "Registro", "Maior", "0");
    for (const Caso& c : casos) {
        // A file left by the previous case would be opened again and its CREATE TABLE would fail
        // on the existing table. In the first case there may be nothing to remove, so the result
        // is not looked at.
        QFile::remove(local("A:\\Contas_Pagar.MDB"));
        {
            kvt::db::cConexao arquivo;
            kvt::db::ConnectionSettings s;
            s.kind = QStringLiteral("ACCESS");
            s.file = QStringLiteral("A:\\Contas_Pagar.MDB");
            s.createIfMissing = true;
            ASSERT_TRUE(arquivo.Conecta(s)) << c.caso;
            ASSERT_GE(arquivo.ExecutaSQL(QString::fromLatin1(c.cria)), 0) << c.caso;
            ASSERT_GT(arquivo.ExecutaSQL(QStringLiteral("INSERT INTO Contas_Pagar VALUES ") + QString::fromLatin1(c.linhas)), 0) << c.caso;
            arquivo.Desconecta();
        }
        // The question about replacing comes first in each case, even when the file is then
        // refused, so both messages are queued in this order.
        ui.expectMessage("Deseja substituir os dados já existentes?", c.substitui).expectMessage(QString::fromUtf8(c.mensagem));
        d.click("cmd_importa_dados");
        EXPECT_EQ(ui.messages().back().title, "Importação não permitida!") << c.caso;
        // Matters most in the cases answered yes, where clearing before checking would have
        // removed the payable of company 1.
        EXPECT_EQ(contas(), antes) << c.caso;
    }
}

}  // namespace
