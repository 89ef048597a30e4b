// The connection on both engines: literals of every kind of value, failures, transactions and the
// steps that report a failure and go on, the statement cache, and the files and servers that
// cannot be opened.

#include "fixtures.h"
#include "platform/db/conexao.h"
#include "platform/db/value.h"

#include <QFile>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::db::cConexao;
using namespace kvt::test;

namespace {

// Drives the connection through its public calls and compares each answer with values worked out
// by hand or by Qt's calendar. Tests on the fixture start from an empty t_valores, created anew
// for each of them, and ask isPostgres() where the engines differ; the plain tests parse texts or
// open connections of their own. A statement answers its row count or -1, and the reason is then
// read from the same connection. Transactions are levels: each confirm or cancel closes the
// innermost one, and a step (Passo) opened inside a transaction confines a failure to the work
// done since it began.
class Db : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs against a
    // missing connection or table.
    void SetUp() override
    {
        ASSERT_TRUE(db->conectado());
        // Success is any answer from 0 up, since creating a table changes no rows and only -1
        // means failure. The amount column has a bracketed name with a space, so every test that
        // touches it also goes through the name translation.
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TABLE t_valores (Codigo INTEGER PRIMARY KEY, "
                                                "Nome TEXT, [Valor Pago] %1, Data DATE, Momento %2, "
                                                "Hora TIME, Ativo INTEGER)")
                                     .arg(db->isPostgres() ? "NUMERIC(19,4)" : "NUMERIC",
                                          db->isPostgres() ? "TIMESTAMP" : "DATETIME")),
                  0)
            << db->lastError().toStdString();
    }
    // GoogleTest builds a new fixture object for each test, so rows and open transactions do not
    // pass from one test to the next. The arrow reaches the connection's calls, con() hands the
    // connection to steps and levels, and another() opens a second connection to the same
    // database.
    FreshDatabase db{false};
};

TEST(DbTranslate, BracketsBecomeLowerCaseQuotedNames)
{
    // Never connected: the translation works on the text alone.
    cConexao c;
    struct Case { const char* in; const char* out; };
    // Only brackets outside quotes change. The doubled quote in 'it''s [x]' must not end the
    // literal early, or [x] would be rewritten and [A B] after it might be missed. A bracket that
    // is never closed leaves the text as it was, and an unbracketed name such as Contas_Pagar
    // keeps its case.
    const Case cases[] = {
        {"SELECT [Valor Pago Cheque PRAZO] FROM Contas_Pagar", "SELECT \"valor pago cheque prazo\" FROM Contas_Pagar"},
        {"SELECT x FROM t WHERE n = '[não]'", "SELECT x FROM t WHERE n = '[não]'"},
        {"SELECT 'it''s [x]', [A B] FROM t", "SELECT 'it''s [x]', \"a b\" FROM t"},
        {"SELECT \"Já [Quoted]\" FROM t", "SELECT \"Já [Quoted]\" FROM t"},
        {"SELECT [Unclosed FROM t", "SELECT [Unclosed FROM t"},
    };
    for (const Case& k : cases) EXPECT_EQ(c.translate(QString::fromUtf8(k.in)), QString::fromUtf8(k.out)) << k.in;
}

TEST_F(Db, ValuesRoundTripExactly)
{
    struct Row { int codigo; QString nome; Currency valor; QDate data; QDateTime momento; QTime hora; bool ativo; };
    // Amounts are raw counts of ten-thousandths: 12345678 is 1234.5678 and -1 is -0.0001, the
    // smallest step below zero. 9999999999990001 is odd and above 2^53, so a double cannot hold
    // it, and a passage through floating point would show. Row 2 leaves its text, date, moment and
    // time unset; row 3 has midnight, which must stay distinct from no time.
    const Row rows[] = {
        {1, QStringLiteral("O'Brien ç €"), Currency::fromRaw(12345678), QDate(2024, 12, 31),
         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), QTime(7, 5, 3), true},
        {2, QString(), Currency::fromRaw(-1), QDate(), QDateTime(), QTime(), false},
        {3, QStringLiteral("grande"), Currency::fromRaw(9999999999990001LL), QDate(1900, 1, 1),
         QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QTime(0, 0), true},
    };
    // Every value goes in as a parameter, and an unset date, moment or time must be stored as NULL
    // for the reads below to match.
    for (const Row& r : rows)
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, Nome, [Valor Pago], Data, Momento, Hora, Ativo) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {r.codigo, r.nome, r.valor, r.data, r.momento, r.hora, r.ativo}),
                  1)
            << db->lastError().toStdString();
    // The order by key keeps the recordset in step with the array, which the paired loop below
    // relies on.
    auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM t_valores ORDER BY Codigo"));
    ASSERT_FALSE(rs.failed()) << rs.error().toStdString();
    // The full count is known before the first move, so a caller need not walk to the end to learn
    // it.
    ASSERT_EQ(rs.count(), 3);
    for (const Row& r : rows) {
        // Fatal, so a short result stops here and no field is read past the last row.
        ASSERT_FALSE(rs.eof());
        // Field names are found whatever their case, and with or without brackets: CODIGO, nome,
        // [Valor Pago] and valor pago all reach their columns.
        EXPECT_EQ(rs["CODIGO"].toInt(), r.codigo);
        // Qt holds a null QString equal to an empty one, so for row 2 this asks only that the text
        // be empty.
        EXPECT_EQ(rs["nome"].toString(), r.nome);
        EXPECT_EQ(rs["[Valor Pago]"].toCurrency(), r.valor) << rs["valor pago"].toString().toStdString();
        EXPECT_EQ(rs["Data"].toDate(), r.data);
        // The null flag is checked apart from the value: an unset date must come back as NULL, and
        // a real one must not.
        EXPECT_EQ(rs["Data"].isNull(), !r.data.isValid());
        EXPECT_EQ(rs["Momento"].toDateTime(), r.momento);
        EXPECT_EQ(rs["Hora"].toTime(), r.hora);
        EXPECT_EQ(rs["Ativo"].toBool(), r.ativo);
        EXPECT_EQ(rs["Ativo"].toInt(), r.ativo ? 1 : 0);
        // An unknown field name reads as null and raises no failure, so a misspelt name in calling
        // code looks just like an empty column.
        EXPECT_TRUE(rs["no such field"].isNull());
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
}

// Times and moments stored as text, in every form the engines and older rows hold them.
TEST(DbTextValues, TimesAndMomentsReadFromTheirTexts)
{
    // An invalid QTime as the expected value means the text must read as no time.
    struct Case { const char* texto; QTime hora; };
    // A date in front is dropped whether a space or a T follows it, and fractions of a second are
    // cut: 10:00:00.250 reads 10:00:00. Seconds that are missing or unreadable count as zero, so
    // 10:00:5x is still 10:00. Hours and minutes get no such leniency: hour 24 or minute 61 gives
    // no time at all.
    const Case horas[] = {
        {"07:05:03", QTime(7, 5, 3)},
        {"23:59", QTime(23, 59)},
        {"1899-12-30 10:00:00", QTime(10, 0)},
        {"2024-01-01T18:30:15", QTime(18, 30, 15)},
        {"10:00:00.250", QTime(10, 0)},
        {"10:00:5x", QTime(10, 0)},
        {"24:00:00", QTime()},
        {"10:61", QTime()},
        {"", QTime()},
        {"abc", QTime()},
    };
    for (const Case& k : horas) EXPECT_EQ(kvt::db::parseIsoTime(QString::fromLatin1(k.texto)), k.hora) << k.texto;

    struct Momento { const char* texto; QDateTime valor; };
    // The two halves fail differently. A missing or impossible time falls back to midnight of the
    // day, so 2024-02-29 25:00:00 keeps its date, while an impossible date discards everything:
    // 2023 is no leap year, so its 29 February gives no moment even with a good time beside it.
    const Momento momentos[] = {
        {"2024-02-29 23:59:58", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))},
        {"2024-02-29T08:01:02", QDateTime(QDate(2024, 2, 29), QTime(8, 1, 2))},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2024-02-29 25:00:00", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2023-02-29 10:00:00", QDateTime()},
    };
    for (const Momento& k : momentos)
        EXPECT_EQ(kvt::db::parseIsoDateTime(QString::fromLatin1(k.texto)), k.valor) << k.texto;
}

// A bound date is written as the calendar names it, over every day of six centuries and the
// years of other widths.
TEST(DbTextValues, DatesAreWrittenAsTheCalendarNamesThem)
{
    // Qt's own formatting is the reference. The assertion is fatal, so a wrong rule stops at its
    // first day instead of reporting some 219,000 of them.
    for (QDate d(1700, 1, 1); d <= QDate(2300, 12, 31); d = d.addDays(1))
        ASSERT_EQ(kvt::db::isoDate(d), d.toString(QStringLiteral("yyyy-MM-dd"))) << d.toString(Qt::ISODate).toStdString();
    // Years of one, three and five digits and a negative one, where padding to four digits or a
    // sign comes into play; the result must follow Qt's text in each case.
    for (const QDate& d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-44, 3, 15)})
        EXPECT_EQ(kvt::db::isoDate(d), d.toString(QStringLiteral("yyyy-MM-dd"))) << d.year();
    // An invalid date gives an empty text, not a row of zeros.
    EXPECT_TRUE(kvt::db::isoDate(QDate()).isEmpty());
}

// Dates read from their texts name the day the calendar names, every day of eight centuries and the
// ends of the range; parts that name no day read as no date, as does the system's zero date.
TEST(DbTextValues, DatesReadFromTheirTextsAsTheCalendarNamesThem)
{
    // The sweep takes in 1700, 1800, 1900, 2100, 2200 and 2300, century years without a 29
    // February, and 1600, 2000 and 2400, which have one.
    for (QDate d(1600, 1, 1); d <= QDate(2400, 12, 31); d = d.addDays(1)) {
        const QDate lida = kvt::db::parseIsoDate(d.toString(QStringLiteral("yyyy-MM-dd")));
        // The one day in the sweep that must not come back. A column holding it reads as having no
        // date, so 1899-12-30 cannot be stored and read as a real day.
        if (d == QDate(1899, 12, 30)) {
            ASSERT_FALSE(lida.isValid());
        } else {
            ASSERT_EQ(lida, d) << d.toString(Qt::ISODate).toStdString();
        }
    }
    struct Case { const char* texto; QDate data; };
    // The leap rule shows in the pair 2000-02-29, valid because 400 divides 2000, and 1900-02-29,
    // refused because only 100 does. Text after the day is ignored, but the ten characters of the
    // date are strict: slashes or unpadded parts, as in 2024-1-1, read as no date. Year, month and
    // day zero are refused as well.
    const Case casos[] = {
        {"0001-01-01", QDate(1, 1, 1)},
        {"9999-12-31", QDate(9999, 12, 31)},
        {"2000-02-29", QDate(2000, 2, 29)},
        {"2024-03-01 10:00:00", QDate(2024, 3, 1)},
        {"2023-02-29", QDate()},
        {"1900-02-29", QDate()},
        {"2024-04-31", QDate()},
        {"2024-13-01", QDate()},
        {"2024-00-10", QDate()},
        {"2024-01-00", QDate()},
        {"0000-01-01", QDate()},
        {"2024/01/01", QDate()},
        {"2024-1-1", QDate()},
    };
    for (const Case& k : casos) EXPECT_EQ(kvt::db::parseIsoDate(QString::fromLatin1(k.texto)), k.data) << k.texto;
}

// Guards against amounts passing through binary floating point: ten doubles of 0.1 added in turn
// give 0.9999999999999999, while here the sum must equal 1 exactly.
TEST_F(Db, SumsAndComparisonsOfAmountsAreExact)
{
    for (int i = 1; i <= 10; ++i)
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, [Valor Pago]) VALUES (?, ?)"),
                       {i, Currency::fromRaw(1000)});  // 0.1000 ten times
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Pago]) FROM t_valores")).toCurrency(), Currency(1));
    // Equality in SQL has to work on the bound amount too: the parameter must reach the engine in
    // a form that matches the stored 0.1000 in all ten rows.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores WHERE [Valor Pago] = ?"),
                                 {Currency::fromRaw(1000)}).toInt(), 10);
    // Columns left out of the insert are NULL, not an empty text or a zero date.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores WHERE Data IS NULL")).toInt(), 10);
}

TEST_F(Db, FailuresAnswerMinusOneAndDuplicateKeysRead3022)
{
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {1}), 1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {1}), -1);
    // Both engines must give the same number for a duplicate key, so calling code can test for
    // 3022 without knowing the engine. It is read straight after the statement it describes.
    EXPECT_EQ(db->lastErrorNumber(), 3022);
    // Matching no row is a success with 0 rows. Callers must tell this 0 from the -1 of a failure.
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("UPDATE t_valores SET Nome = ? WHERE Codigo = ?"), {"x", 99}), 0);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("SELEC nonsense")), -1);
    EXPECT_FALSE(db->lastError().isEmpty());
    auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM no_such_table"));
    EXPECT_TRUE(rs.failed());
    // A failed recordset also stands at its end, so a loop that tests only eof() runs zero times;
    // telling a failure from an empty result takes failed().
    EXPECT_TRUE(rs.eof());
    // A value that carries SQL is only ever a value.
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, Nome) VALUES (?, ?)"),
                             {2, "x'); DROP TABLE t_valores; --"}), 1);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT Nome FROM t_valores WHERE Codigo = 2")).toString(),
              QStringLiteral("x'); DROP TABLE t_valores; --"));
}

TEST_F(Db, FailedStatementInsideTransactionIsUndoneAloneAndTheRestCommits)
{
    ASSERT_TRUE(db->IniciaTransacao());
    // The count is a free function of the namespace, asked without naming a connection; it must be
    // back at zero once the transaction ends.
    EXPECT_EQ(kvt::db::openTransactions(), 1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)")), 1);
    {
        // The step has to exist before the statement that may fail, because it can only return to
        // the point where it was opened. Leaving the block closes it.
        kvt::db::Passo passo(db.con());
        EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)")), -1);
        EXPECT_TRUE(passo.falhou());
        EXPECT_EQ(db->lastErrorNumber(), 3022);  // the statement's own failure, not the undo's
    }
    // On PostgreSQL this insert works only because the step has already been undone: after an
    // error the server refuses further statements until a rollback to a savepoint.
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (2)")), 1);
    ASSERT_TRUE(db->ConfirmaTransacao()) << db->lastError().toStdString();
    EXPECT_EQ(kvt::db::openTransactions(), 0);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 2);
}

// Here the table is unknown, so the failure comes from reading the statement, before any row is
// tried. It must be caught by the step just as a duplicate key is.
TEST_F(Db, StatementThatCannotEvenBePreparedLeavesTheTransactionUsable)
{
    ASSERT_TRUE(db->IniciaTransacao());
    {
        kvt::db::Passo passo(db.con());
        EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO no_such_table (x) VALUES (?)"), {1}), -1);
        // Closing by hand returns whether the step's work stands; false means it was undone. The
        // block's end must then leave the already closed step alone.
        EXPECT_FALSE(passo.Fecha());
    }
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {7}), 1);
    ASSERT_TRUE(db->ConfirmaTransacao()) << db->lastError().toStdString();
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 1);
}

TEST_F(Db, AFailedStepUndoesItsOwnWorkOnlyAndTheNextStepsGoOn)
{
    ASSERT_TRUE(db->IniciaTransacao());
    // Written before any step, so it must outlive them all; its key is also the one that step 1
    // collides with.
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {1});
    bool falhas[3];
    for (int passo = 0; passo < 3; ++passo) {
        kvt::db::Passo p(db.con());
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {10 + passo});
        // Traced: step 0 writes 10 and 20, step 1 writes 11 and then fails on key 1, step 2 writes
        // 12 and 22. The failure comes second in step 1 so that there is earlier work, row 11, to
        // undo.
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {passo == 1 ? 1 : 20 + passo});
        falhas[passo] = !p.Fecha();
    }
    ASSERT_TRUE(db->ConfirmaTransacao()) << db->lastError().toStdString();
    EXPECT_FALSE(falhas[0]);
    EXPECT_TRUE(falhas[1]);
    EXPECT_FALSE(falhas[2]);
    auto rs = db->AbreRecordset(QStringLiteral("SELECT Codigo FROM t_valores ORDER BY Codigo"));
    QList<int> codigos;
    for (; !rs.eof(); rs.moveNext()) codigos << rs["Codigo"].toInt();
    EXPECT_EQ(codigos, (QList<int>{1, 10, 12, 20, 22})) << "step 1 undone whole, 11 with it";
}

// Without a step PostgreSQL refuses the rest of the transaction: the commit then undoes it and says
// so, never a success for rows that were not written. SQLite undoes the statement alone.
TEST_F(Db, FailureOutsideAStepIsNeverReportedAsACommit)
{
    ASSERT_TRUE(db->IniciaTransacao());
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)")), 1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)")), -1);
    // The answer is left unchecked because it differs: PostgreSQL refuses the insert in its failed
    // transaction, SQLite stores the row.
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (2)"));
    const bool confirmou = db->ConfirmaTransacao();
    const int linhas = db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt();
    if (db->isPostgres()) {
        EXPECT_FALSE(confirmou);
        // Read after the count has run, so the refused commit's message must survive a later
        // statement that succeeds.
        EXPECT_FALSE(db->lastError().isEmpty());
        EXPECT_EQ(linhas, 0);
    } else {
        EXPECT_TRUE(confirmou);
        EXPECT_EQ(linhas, 2);
    }
    // The lost state belongs to the transaction and ends with it, even when the commit was
    // refused; otherwise the next transaction would start out as lost.
    EXPECT_FALSE(db->transacaoPerdida());
    EXPECT_EQ(kvt::db::openTransactions(), 0);

    // A refusal inside an inner level that is confirmed refuses the whole transaction on
    // PostgreSQL; one that is cancelled is undone with its level and the outer level commits.
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (5)"));
    ASSERT_TRUE(db->IniciaTransacao());
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (5)")), -1);
    // Two levels are open, so two confirms are needed. On PostgreSQL both answer false: the inner
    // refusal is not forgotten when the outer level is confirmed.
    EXPECT_EQ(db->ConfirmaTransacao(), !db->isPostgres());
    EXPECT_EQ(db->ConfirmaTransacao(), !db->isPostgres());
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (6)"));
    ASSERT_TRUE(db->IniciaTransacao());
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (6)")), -1);
    // Cancelling goes back to the inner level's savepoint, which clears the error on PostgreSQL,
    // so row 6 of the outer level can still be committed.
    EXPECT_TRUE(db->CancelaTransacao());
    EXPECT_TRUE(db->ConfirmaTransacao()) << db->lastError().toStdString();
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores WHERE Codigo = 6")).toInt(), 1);
}

// A posting costs its statements and the transaction's two, on both engines; a step two more.
// A posting step that opens a level of its own: a failure inside that level undoes the step
// alone, whether the level's owner cancels it or confirms it, and the transaction commits the rest.
TEST_F(Db, ALevelOpenedInsideAStepFailsThatStepOnly)
{
    for (const bool donoCancela : {true, false}) {
        SCOPED_TRACE(donoCancela ? "owner cancels" : "owner confirms");
        // Each round reuses the same keys, so the table is emptied first.
        db->ExecutaSQL(QStringLiteral("DELETE FROM t_valores"));
        ASSERT_TRUE(db->IniciaTransacao());
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {1});
        kvt::db::Passo passo(db.con());
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {20});
        {
            // Opened after the step and closed before it; the levels must nest strictly. Rows 20
            // and 30 lie on either side of this boundary, and both must vanish with the step.
            kvt::db::Transacao nivel(db.con());
            db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {30});
            EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {1}), -1);
            // When the owner confirms, the level does not report the duplicate key itself, so the
            // failure has to reach the step around it for Fecha() below to answer false.
            if (donoCancela) nivel.Cancela();
            else nivel.Confirma();
        }
        EXPECT_FALSE(passo.Fecha());
        // Works because the step is already closed and undone. Row 1 came before the step and row
        // 2 comes after it, so exactly these two are committed.
        EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {2}), 1)
            << db->lastError().toStdString();
        ASSERT_TRUE(db->ConfirmaTransacao()) << db->lastError().toStdString();
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Codigo FROM t_valores ORDER BY Codigo"));
        QList<int> codigos;
        for (; !rs.eof(); rs.moveNext()) codigos << rs["Codigo"].toInt();
        EXPECT_EQ(codigos, (QList<int>{1, 2}));
    }
}

TEST_F(Db, APostingCostsItsStatementsOnly)
{
    // The reset comes before the transaction opens, since opening it counts as a statement.
    db->resetStatementCount();
    ASSERT_TRUE(db->IniciaTransacao());
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, Nome) VALUES (?, ?)"), {i, "x"}), 1);
    ASSERT_TRUE(db->ConfirmaTransacao());
    // One to begin, ten inserts and one to commit: any extra round trip per insert would show
    // here.
    EXPECT_EQ(db->statementCount(), 12);

    db->resetStatementCount();
    ASSERT_TRUE(db->IniciaTransacao());
    {
        kvt::db::Passo passo(db.con());
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, Nome) VALUES (?, ?)"), {11, "x"});
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, Nome) VALUES (?, ?)"), {12, "x"});
    }
    ASSERT_TRUE(db->ConfirmaTransacao());
    // Begin, the step's opening, two inserts, the step's closing and commit make six. The step's
    // block must end before the commit for its closing statement to fall inside the transaction.
    EXPECT_EQ(db->statementCount(), 6);
    // Outside a transaction a step costs nothing.
    db->resetStatementCount();
    {
        kvt::db::Passo passo(db.con());
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, Nome) VALUES (?, ?)"), {13, "x"});
    }
    EXPECT_EQ(db->statementCount(), 1);
}

TEST_F(Db, StatementCacheDropsTheLeastRecentlyUsed)
{
    // Both %1 marks take the same number, giving conditions such as 5 = 5: always true, yet each
    // number makes a different text and so a separate cache entry.
    auto texto = [](int i) { return QStringLiteral("SELECT Codigo FROM t_valores WHERE Codigo = ? AND %1 = %1").arg(i); };
    const int limite = cConexao::kLimiteCache;
    for (int i = 0; i < limite; ++i) ASSERT_FALSE(db->AbreRecordset(texto(i), {1}).failed());
    EXPECT_EQ(db->preparedCount(), limite);
    db->AbreRecordset(texto(0), {1});   // used again: now the most recent
    // One text more than the cache holds. Entry 0 has just been renewed, so entry 1 is now the
    // oldest and is the one dropped; dropping by order of arrival would have lost entry 0 instead.
    db->AbreRecordset(texto(limite), {1});
    EXPECT_EQ(db->preparedCount(), limite);
    EXPECT_TRUE(db->preparedHolds(texto(0)));
    EXPECT_FALSE(db->preparedHolds(texto(1)));
    EXPECT_TRUE(db->preparedHolds(texto(2)));
    EXPECT_TRUE(db->preparedHolds(texto(limite)));
    // A statement dropped and run again answers as before.
    auto rs = db->AbreRecordset(texto(1), {1});
    EXPECT_FALSE(rs.failed());
}

// The system builds some literals itself (quotes doubled): a backslash must stay a backslash,
// whatever the server's default.
TEST_F(Db, BackslashesInLiteralsAreLiteralWhateverTheServerDefault)
{
    if (!db->isPostgres()) GTEST_SKIP() << "PostgreSQL only";
    const QString banco = db->ExecutaEscalar(QStringLiteral("SELECT current_database()")).toString();
    // PostgreSQL applies a database's default only to sessions that start later, so the connection
    // already open is not affected and a second one is needed.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings TO off").arg(banco)), 0)
        << db->lastError().toStdString();
    auto outra = db.another();
    // Must follow the opening of the second connection: reset any earlier, that session would
    // start with the usual default and the check would show nothing. The session keeps the setting
    // it started with.
    db->ExecutaSQL(QStringLiteral("ALTER DATABASE \"%1\" RESET standard_conforming_strings").arg(banco));
    ASSERT_TRUE(outra->conectado());
    // The database's default was off when this session began, so on can only come from the
    // connection setting it for itself.
    EXPECT_EQ(outra->ExecutaEscalar(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
    // Standard strings: 'a\' is the text a\ and the line is valid; the other way it would not parse.
    EXPECT_EQ(outra->ExecutaEscalar(QStringLiteral("SELECT 'a\\' || 'b'")).toString(), QStringLiteral("a\\b"));
}

TEST_F(Db, CancelRollsBackEverythingAndNestedLevelsAreSavepoints)
{
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)"));
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (2)"));
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (3)"));
    // The cancel closes the inner level only, so the outer transaction still has to be confirmed
    // for row 2 to be kept.
    ASSERT_TRUE(db->CancelaTransacao());  // undoes 3 only
    EXPECT_TRUE(db->emTransacao());
    ASSERT_TRUE(db->ConfirmaTransacao());
    // Row 1 was written before the transaction and row 2 in its outer level.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 2);

    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("DELETE FROM t_valores"));
    ASSERT_TRUE(db->CancelaTransacao());
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 2);
    EXPECT_FALSE(db->ConfirmaTransacao());  // nothing open
    EXPECT_EQ(kvt::db::openTransactions(), 0);
}

TEST_F(Db, AnotherWorkstationSeesOnlyCommittedRows)
{
    // Opened before the transaction starts, and used again after the commit: the same connection
    // must see the new row without reconnecting.
    auto other = db.another();
    ASSERT_TRUE(other->conectado());
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)"));
    // The other connection reads the last commit, not the open transaction.
    EXPECT_EQ(other->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 0);
    ASSERT_TRUE(db->ConfirmaTransacao());
    EXPECT_EQ(other->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 1);
}

TEST_F(Db, ARowReadForUpdateWaitsForTheTransactionBeforeAnotherWorkstationChangesIt)
{
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, [Valor Pago]) VALUES (1, 10)")), 1);
    EXPECT_TRUE(db->AbreParaAtualizar(QStringLiteral("SELECT * FROM t_valores WHERE Codigo = ?"), {1}).failed())
        << "outside a transaction nothing is locked";
    ASSERT_TRUE(db->IniciaTransacao());
    // The query ends in a semicolon, and the locking read has to take it all the same.
    auto rs = db->AbreParaAtualizar(QStringLiteral("SELECT [Valor Pago] FROM t_valores WHERE Codigo = ?;"), {1});
    ASSERT_FALSE(rs.failed()) << rs.error().toStdString();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("Valor Pago")).toCurrency(), Currency(10));
    if (db->isPostgres()) {
        auto other = db.another();
        // Both connections run in this one thread, so without a limit the update would wait for a
        // commit that could never come. After 200 ms the server gives up and the update answers
        // -1.
        ASSERT_GE(other->ExecutaSQL(QStringLiteral("SET lock_timeout = '200ms'")), 0);
        EXPECT_LT(other->ExecutaSQL(QStringLiteral("UPDATE t_valores SET [Valor Pago] = 20 WHERE Codigo = 1")), 1)
            << "the other workstation's change waits for the lock";
    }
    ASSERT_TRUE(db->ConfirmaTransacao());
}

TEST_F(Db, StatementsAreCounted)
{
    db->resetStatementCount();
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)"));
    db->AbreRecordset(QStringLiteral("SELECT * FROM t_valores"));
    // A statement the engine rejects counts as well: the insert, the read and this one make three.
    db->ExecutaSQL(QStringLiteral("bad"));
    EXPECT_EQ(db->statementCount(), 3);
}

TEST(DbOpen, SQLiteFileMissingOrNotADatabaseIsRefused)
{
    // Stands in for the Windows drives: local() turns a path such as C:\lixo.mdb into the real
    // place on disk. It is declared before the connection and so is destroyed after it.
    DriveRoot root;
    cConexao c;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = QStringLiteral("C:\\Varneto.Net\\Dados\\nao_existe.mdb");
    EXPECT_FALSE(c.Conecta(s));
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(root.local(s.file)));  // never created by the program

    // SQLite does not look at a file's contents when it opens it, so the connection must read
    // something before it reports success, or this text would pass for a database.
    root.write(QStringLiteral("C:\\lixo.mdb"), QByteArray("this is not a database at all, just text\n").repeated(50));
    s.file = QStringLiteral("C:\\lixo.mdb");
    EXPECT_FALSE(c.Conecta(s));
    EXPECT_FALSE(c.conectado());
    // The address keeps the path as it was given, even after a refusal, so a message to the user
    // can name the file.
    EXPECT_EQ(c.EnderecoConexao(), s.file);

    s.kind = QStringLiteral("ORACLE");
    EXPECT_FALSE(c.Conecta(s));
}

TEST(DbOpen, RefusedServerGivesAnError)
{
    cConexao c;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("SQLSERVER");
    // The PostgreSQL client library takes a host that begins with a slash as a folder of local
    // sockets, so the attempt fails without a name lookup or network traffic.
    s.host = QStringLiteral("/nonexistent-socket-folder");
    s.database = QStringLiteral("kvt_data");
    s.user = QStringLiteral("sa");
    s.password = QStringLiteral("segredo");
    EXPECT_FALSE(c.Conecta(s));
    EXPECT_FALSE(c.lastError().isEmpty());
    // The address and the connection string may end up in messages, so neither may contain the
    // password, even after a failed attempt.
    EXPECT_FALSE(c.EnderecoConexao().contains(QStringLiteral("segredo")));
    EXPECT_FALSE(c.StringConexao().contains(QStringLiteral("segredo")));
    // A statement on a connection that never opened answers -1 like any other failure.
    EXPECT_EQ(c.ExecutaSQL(QStringLiteral("SELECT 1")), -1);
}

TEST(DbOpen, LockedSQLiteFileWaitsThenReports)
{
    DriveRoot root;
    cConexao a, b;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = QStringLiteral("C:\\kvt.db");
    s.createIfMissing = true;
    ASSERT_TRUE(a.Conecta(s));
    // Connects before the table exists, so the reads below also rely on this connection noticing a
    // change of structure made by the other.
    ASSERT_TRUE(b.Conecta(s));
    a.ExecutaSQL(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    ASSERT_TRUE(a.IniciaTransacao());
    a.ExecutaSQL(QStringLiteral("INSERT INTO t VALUES (1)"));
    // The reader is never blocked by the writer (WAL).
    EXPECT_EQ(b.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    // The reader sees the row only from here on: 0 before the commit and 1 after it, with no
    // reconnection between them.
    a.ConfirmaTransacao();
    EXPECT_EQ(b.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

TEST(DbOpen, ReadOnlyFileIsReadAndNeverWritten)
{
    DriveRoot root;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = QStringLiteral("C:\\copia.mdb");
    s.createIfMissing = true;
    {
        cConexao w;
        ASSERT_TRUE(w.Conecta(s));
        w.ExecutaSQL(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        w.ExecutaSQL(QStringLiteral("INSERT INTO t VALUES (7)"));
        // WAL mode is recorded in the database file itself and would hold for later connections.
        // Going back to DELETE leaves one file complete without companions, which a read-only
        // connection can open without writing beside it.
        w.ExecutaSQL(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    // Taken after the block has destroyed the writing connection, so the bytes are final.
    const QByteArray antes = root.read(s.file);
    s.createIfMissing = false;
    s.readOnly = true;
    cConexao r;
    ASSERT_TRUE(r.Conecta(s));
    EXPECT_EQ(r.ExecutaEscalar(QStringLiteral("SELECT x FROM t")).toInt(), 7);
    EXPECT_EQ(r.ExecutaSQL(QStringLiteral("INSERT INTO t VALUES (8)")), -1);
    // Disconnected before the comparison, so anything written on closing would be caught too.
    r.Desconecta();
    EXPECT_EQ(root.read(s.file), antes);
    // A -wal file next to the database would mean that the read-only connection had still written
    // to the folder.
    EXPECT_FALSE(QFile::exists(root.local(s.file) + QStringLiteral("-wal")));
}

}  // namespace

// Checks that the catalog describes a table alike on both engines, although they store and name
// things differently: column names in lower case, one set of types, and the primary key listed as
// an index.
TEST_F(Db, CatalogGivesTablesTypedColumnsAndIndexes)
{
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TABLE t_itens (Empresa INTEGER, Nota INTEGER, [Nome Item] TEXT, "
                                            "Valor %1, Quando %2, PRIMARY KEY (Empresa, Nota))")
                                 .arg(db->isPostgres() ? "NUMERIC(19,4)" : "NUMERIC",
                                      db->isPostgres() ? "TIMESTAMP" : "DATETIME")),
              0);
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE UNIQUE INDEX t_itens_nome ON t_itens ([Nome Item], Nota)")), 0);
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE VIEW v_itens AS SELECT Nota FROM t_itens")), 0);

    const QStringList tabelas = db->catalogTables();
    EXPECT_TRUE(tabelas.contains(QStringLiteral("t_itens")) && tabelas.contains(QStringLiteral("t_valores")));
    // Views stay out of the list of tables, and so do SQLite's own sqlite_ tables.
    EXPECT_FALSE(tabelas.contains(QStringLiteral("v_itens")));
    for (const QString& t : tabelas) EXPECT_FALSE(t.startsWith(u"sqlite_")) << t.toStdString();

    using kvt::db::ColumnType;
    // The lookup ignores case: the table was created as t_valores.
    const kvt::db::CatalogTable v = db->catalogTable(QStringLiteral("T_Valores"));
    ASSERT_TRUE(v.exists());
    struct Col { const char* nome; ColumnType tipo; };
    const Col esperadas[] = {{"codigo", ColumnType::Integer}, {"nome", ColumnType::Text},
                             {"valor pago", ColumnType::Numeric}, {"data", ColumnType::Date},
                             {"momento", ColumnType::DateTime}, {"hora", ColumnType::Time},
                             {"ativo", ColumnType::Integer}};
    // Fatal, because the loop below indexes both arrays by the same position. Columns must come in
    // the order they were declared.
    ASSERT_EQ(v.columns.size(), std::size(esperadas));
    for (size_t i = 0; i < v.columns.size(); ++i) {
        EXPECT_EQ(v.columns[i].name, QString::fromUtf8(esperadas[i].nome));
        EXPECT_EQ(v.columns[i].type, esperadas[i].tipo) << esperadas[i].nome;
    }
    ASSERT_NE(v.column(QStringLiteral("VALOR PAGO")), nullptr);
    // An integer primary key is the row id on SQLite and still counts as the table's one index.
    ASSERT_EQ(v.indexes.size(), 1u);
    EXPECT_TRUE(v.indexes[0].primary && v.indexes[0].unique);
    EXPECT_EQ(v.indexes[0].columns, QStringList{QStringLiteral("codigo")});

    const kvt::db::CatalogTable i = db->catalogTable(QStringLiteral("t_itens"));
    ASSERT_EQ(i.indexes.size(), 2u);
    EXPECT_TRUE(i.indexes[0].primary);
    // PostgreSQL itself names the key's index t_itens_pkey, while SQLite uses a reserved
    // sqlite_autoindex name, so there the catalog must supply this name for the two to agree.
    EXPECT_EQ(i.indexes[0].name, QStringLiteral("t_itens_pkey")) << "never the engine's reserved name";
    EXPECT_EQ(i.indexes[0].columns, (QStringList{QStringLiteral("empresa"), QStringLiteral("nota")}));
    EXPECT_EQ(i.indexes[1].name, QStringLiteral("t_itens_nome"));
    EXPECT_TRUE(i.indexes[1].unique && !i.indexes[1].primary);
    // The columns keep the order given in CREATE INDEX, not their order in the table, where nota
    // comes before nome item.
    EXPECT_EQ(i.indexes[1].columns, (QStringList{QStringLiteral("nome item"), QStringLiteral("nota")}));

    // A view and an unknown name answer alike, with a table that does not exist, so callers must
    // test exists() before they use the columns.
    EXPECT_FALSE(db->catalogTable(QStringLiteral("v_itens")).exists());
    EXPECT_FALSE(db->catalogTable(QStringLiteral("nao_existe")).exists());
}
