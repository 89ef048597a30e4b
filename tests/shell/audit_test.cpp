// The audit trail: one row per call, one INSERT, the host looked up once per run.

#include "platform/net.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

// Calls GravaAuditoria against the test database and reads the stored rows back through linhas().
// The globals are reset and the host name and address pinned before each fixture test, then undone
// afterwards, because both are shared by the whole process. The tests cover the stored fields, the
// statement count, the host lookup and a refused insert; the last one runs without the fixture or
// a connection.
class Auditoria : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        // BeforeLoginTheUserIsZero sets no user of its own, so it depends on this reset.
        ResetaVariaveisGlobais();
        kvt::net::setForTest(QStringLiteral("POSTO01"), QStringLiteral("192.168.0.10"));
    }
    void TearDown() override
    {
        kvt::net::setForTest({}, {});
        ResetaVariaveisGlobais();
    }
    kvt::db::Recordset linhas()
    {
        // Rows come back in key order, which lets the tests check the first row and step on with
        // moveNext().
        return db->AbreRecordset(QStringLiteral(
            R"(SELECT [Codigo do Usuario], Data, Hora, Linha, [Nome Interno do Programa], Operacao,
                      Computador, Observacao FROM Auditoria ORDER BY Codigo)"));
    }
};

TEST_F(Auditoria, OneRowWithEveryField)
{
    gUsuario = 7;
    kvt::test::SetClock at(2024, 6, 15, 14, 5, 9);
    // The count is cleared just before the call and checked before linhas(), whose own SELECT must
    // stay out of it.
    db->resetStatementCount();
    EXPECT_TRUE(GravaAuditoria(1, QStringLiteral("movimento_caixa_pista"), 10, QStringLiteral("De:1 Para:2")));
    EXPECT_EQ(db->statementCount(), 1);

    auto rs = linhas();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("Codigo do Usuario").toInt(), 7);
    EXPECT_EQ(rs.field("Data").toDate(), QDate(2024, 6, 15));
    EXPECT_EQ(rs.field("Hora").toTime(), QTime(14, 5, 9));
    EXPECT_EQ(rs.field("Linha").toInt(), 1);
    EXPECT_EQ(rs.field("Nome Interno do Programa").toString(), QStringLiteral("movimento_caixa_pista"));
    EXPECT_EQ(rs.field("Operacao").toInt(), 10);
    EXPECT_EQ(rs.field("Computador").toString(), QStringLiteral("POSTO01 - 192.168.0.10"));
    EXPECT_EQ(rs.field("Observacao").toString(), QStringLiteral("De:1 Para:2"));
    // Stepping past the first row must reach the end, which proves that one call wrote one row.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST_F(Auditoria, TwoCallsInOneSecondAndAContinuationRow)
{
    GravaAuditoria(1, QStringLiteral("frm_sobre"), 22, QStringLiteral("primeira parte"));
    GravaAuditoria(2, QStringLiteral("frm_sobre"), 22, QStringLiteral("continuação"));
    auto rs = linhas();
    ASSERT_EQ(rs.count(), 2);
    EXPECT_EQ(rs.field("Linha").toInt(), 1);
    // field() reads the current row, so the first row's time is kept before moving on.
    const QTime hora = rs.field("Hora").toTime();
    rs.moveNext();
    EXPECT_EQ(rs.field("Linha").toInt(), 2);
    EXPECT_EQ(rs.field("Hora").toTime(), hora);
    EXPECT_EQ(rs.field("Observacao").toString(), QStringLiteral("continuação"));
}

TEST_F(Auditoria, BeforeLoginTheUserIsZero)
{
    GravaAuditoria(1, QStringLiteral("menu_personalizado"), 32, QStringLiteral("Kvt.exe 1.0"));
    auto rs = linhas();
    EXPECT_EQ(rs.field("Codigo do Usuario").toInt(), 0);
}

TEST_F(Auditoria, HostIsLookedUpOncePerRunNotPerRow)
{
    kvt::net::setForTest({}, {});
    GravaAuditoria(1, QStringLiteral("a"), 1, QString());
    // The baseline is taken after the first row, so a lookup made for that row is allowed; the
    // five that follow must add none.
    const int lookups = kvt::net::lookupCount();
    for (int i = 0; i < 5; ++i) GravaAuditoria(1, QStringLiteral("a"), 1, QString());
    EXPECT_EQ(kvt::net::lookupCount(), lookups);
    auto rs = linhas();
    EXPECT_EQ(rs.count(), 6);
    // hostName() and ipAddress() are called after the counts are compared, so a lookup of their
    // own cannot disturb the check.
    EXPECT_EQ(rs.field("Computador").toString(), kvt::net::hostName() + " - " + kvt::net::ipAddress());
}

TEST_F(Auditoria, AFailedInsertAnswersFalseAndLeavesTheTransactionUsable)
{
    ASSERT_TRUE(GravaAuditoria(1, QStringLiteral("x"), 1, QString()));
    ASSERT_TRUE(db->IniciaTransacao());
    // Dropping the table inside the transaction makes the next insert fail, and the rollback below
    // brings the table back.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("DROP TABLE Auditoria")), 0);
    EXPECT_FALSE(GravaAuditoria(1, QStringLiteral("x"), 1, QString()));
    // The caller's transaction goes on after the refused row.
    EXPECT_EQ(db->ExecutaSQL(QStringLiteral("UPDATE Usuario SET Nome = Nome WHERE Codigo = -1")), 0) << db->lastError().toStdString();
    EXPECT_TRUE(db->CancelaTransacao());
    EXPECT_TRUE(db->tableExists(QStringLiteral("auditoria")));
}

TEST(AuditoriaSemBanco, WithoutAConnectionNothingIsWrittenAndNothingThrows)
{
    // The global connection is saved and put back for later tests. The check in between is an
    // EXPECT, so a failure still reaches the restore.
    kvt::db::cConexao* antes = gConexao;
    gConexao = nullptr;
    EXPECT_FALSE(GravaAuditoria(1, QStringLiteral("splash"), 1, QString()));
    gConexao = antes;
}

}  // namespace
