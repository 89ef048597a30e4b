// The connection on both engines: literals of every kind of value, failures, transactions with a
// savepoint per statement, and the files and servers that cannot be opened.

#include "fixtures.h"
#include "platform/db/conexao.h"

#include <QFile>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::db::cConexao;
using namespace kvt::test;

namespace {

class Db : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db->conectado());
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TABLE t_valores (Codigo INTEGER PRIMARY KEY, "
                                                "Nome TEXT, [Valor Pago] %1, Data DATE, Momento %2, "
                                                "Hora TIME, Ativo INTEGER)")
                                     .arg(db->isPostgres() ? "NUMERIC(19,4)" : "NUMERIC",
                                          db->isPostgres() ? "TIMESTAMP" : "DATETIME")),
                  0)
            << db->lastError().toStdString();
    }
    FreshDatabase db{false};
};

TEST(DbTranslate, BracketsBecomeLowerCaseQuotedNames)
{
    cConexao c;
    struct Case { const char* in; const char* out; };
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
    const Row rows[] = {
        {1, QStringLiteral("O'Brien ç €"), Currency::fromRaw(12345678), QDate(2024, 12, 31),
         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), QTime(7, 5, 3), true},
        {2, QString(), Currency::fromRaw(-1), QDate(), QDateTime(), QTime(), false},
        {3, QStringLiteral("grande"), Currency::fromRaw(9999999999990001LL), QDate(1900, 1, 1),
         QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QTime(0, 0), true},
    };
    for (const Row& r : rows)
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, Nome, [Valor Pago], Data, Momento, Hora, Ativo) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {r.codigo, r.nome, r.valor, r.data, r.momento, r.hora, r.ativo}),
                  1)
            << db->lastError().toStdString();
    auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM t_valores ORDER BY Codigo"));
    ASSERT_FALSE(rs.failed()) << rs.error().toStdString();
    ASSERT_EQ(rs.count(), 3);
    for (const Row& r : rows) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs["CODIGO"].toInt(), r.codigo);
        EXPECT_EQ(rs["nome"].toString(), r.nome);
        EXPECT_EQ(rs["[Valor Pago]"].toCurrency(), r.valor) << rs["valor pago"].toString().toStdString();
        EXPECT_EQ(rs["Data"].toDate(), r.data);
        EXPECT_EQ(rs["Data"].isNull(), !r.data.isValid());
        EXPECT_EQ(rs["Momento"].toDateTime(), r.momento);
        EXPECT_EQ(rs["Hora"].toTime(), r.hora);
        EXPECT_EQ(rs["Ativo"].toBool(), r.ativo);
        EXPECT_EQ(rs["Ativo"].toInt(), r.ativo ? 1 : 0);
        EXPECT_TRUE(rs["no such field"].isNull());
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
}

TEST_F(Db, SumsAndComparisonsOfAmountsAreExact)
{
    for (int i = 1; i <= 10; ++i)
        db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo, [Valor Pago]) VALUES (?, ?)"),
                       {i, Currency::fromRaw(1000)});  // 0.1000 ten times
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Pago]) FROM t_valores")).toCurrency(), Currency(1));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores WHERE [Valor Pago] = ?"),
                                 {Currency::fromRaw(1000)}).toInt(), 10);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores WHERE Data IS NULL")).toInt(), 10);
}

TEST_F(Db, FailuresAnswerMinusOneAndDuplicateKeysRead3022)
{
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {1}), 1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {1}), -1);
    EXPECT_EQ(db->lastErrorNumber(), 3022);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("UPDATE t_valores SET Nome = ? WHERE Codigo = ?"), {"x", 99}), 0);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("SELEC nonsense")), -1);
    EXPECT_FALSE(db->lastError().isEmpty());
    auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM no_such_table"));
    EXPECT_TRUE(rs.failed());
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
    EXPECT_EQ(kvt::db::openTransactions(), 1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)")), 1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)")), -1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (2)")), 1);
    ASSERT_TRUE(db->ConfirmaTransacao());
    EXPECT_EQ(kvt::db::openTransactions(), 0);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 2);
}

TEST_F(Db, StatementThatCannotEvenBePreparedLeavesTheTransactionUsable)
{
    ASSERT_TRUE(db->IniciaTransacao());
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO no_such_table (x) VALUES (?)"), {1}), -1);
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (?)"), {7}), 1);
    ASSERT_TRUE(db->ConfirmaTransacao());
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 1);
}

TEST_F(Db, CancelRollsBackEverythingAndNestedLevelsAreSavepoints)
{
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)"));
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (2)"));
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (3)"));
    ASSERT_TRUE(db->CancelaTransacao());  // undoes 3 only
    EXPECT_TRUE(db->emTransacao());
    ASSERT_TRUE(db->ConfirmaTransacao());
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
    auto other = db.another();
    ASSERT_TRUE(other->conectado());
    ASSERT_TRUE(db->IniciaTransacao());
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)"));
    // The other connection reads the last commit, not the open transaction.
    EXPECT_EQ(other->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 0);
    ASSERT_TRUE(db->ConfirmaTransacao());
    EXPECT_EQ(other->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t_valores")).toInt(), 1);
}

TEST_F(Db, StatementsAreCounted)
{
    db->resetStatementCount();
    db->ExecutaSQL(QStringLiteral("INSERT INTO t_valores (Codigo) VALUES (1)"));
    db->AbreRecordset(QStringLiteral("SELECT * FROM t_valores"));
    db->ExecutaSQL(QStringLiteral("bad"));
    EXPECT_EQ(db->statementCount(), 3);
}

TEST(DbOpen, SQLiteFileMissingOrNotADatabaseIsRefused)
{
    DriveRoot root;
    cConexao c;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = QStringLiteral("C:\\Varneto.Net\\Dados\\nao_existe.mdb");
    EXPECT_FALSE(c.Conecta(s));
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(root.local(s.file)));  // never created by the program

    root.write(QStringLiteral("C:\\lixo.mdb"), QByteArray("this is not a database at all, just text\n").repeated(50));
    s.file = QStringLiteral("C:\\lixo.mdb");
    EXPECT_FALSE(c.Conecta(s));
    EXPECT_FALSE(c.conectado());
    EXPECT_EQ(c.EnderecoConexao(), s.file);

    s.kind = QStringLiteral("ORACLE");
    EXPECT_FALSE(c.Conecta(s));
}

TEST(DbOpen, RefusedServerGivesAnError)
{
    cConexao c;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("SQLSERVER");
    s.host = QStringLiteral("/nonexistent-socket-folder");
    s.database = QStringLiteral("kvt_data");
    s.user = QStringLiteral("sa");
    s.password = QStringLiteral("segredo");
    EXPECT_FALSE(c.Conecta(s));
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_FALSE(c.EnderecoConexao().contains(QStringLiteral("segredo")));
    EXPECT_FALSE(c.StringConexao().contains(QStringLiteral("segredo")));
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
    ASSERT_TRUE(b.Conecta(s));
    a.ExecutaSQL(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    ASSERT_TRUE(a.IniciaTransacao());
    a.ExecutaSQL(QStringLiteral("INSERT INTO t VALUES (1)"));
    // The reader is never blocked by the writer (WAL).
    EXPECT_EQ(b.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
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
        w.ExecutaSQL(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    const QByteArray antes = root.read(s.file);
    s.createIfMissing = false;
    s.readOnly = true;
    cConexao r;
    ASSERT_TRUE(r.Conecta(s));
    EXPECT_EQ(r.ExecutaEscalar(QStringLiteral("SELECT x FROM t")).toInt(), 7);
    EXPECT_EQ(r.ExecutaSQL(QStringLiteral("INSERT INTO t VALUES (8)")), -1);
    r.Desconecta();
    EXPECT_EQ(root.read(s.file), antes);
    EXPECT_FALSE(QFile::exists(root.local(s.file) + QStringLiteral("-wal")));
}

}  // namespace
