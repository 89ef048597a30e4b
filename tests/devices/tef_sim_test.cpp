// The TEF client stand-in: the reply copy it leaves for a payment, the script file that serves the
// demo, and the pending transaction kept until the sale confirms it or the next start undoes it.

#include "devices/tef_sim.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kvt::devices;

namespace {

// The simulator's queue, call log and pending transaction live outside the cTef objects and so
// outlast a test. They are cleared on both sides, within the life of the base fixture's folders.
class TefSimTest : public kvt::test::KvtTest {
protected:
    void SetUp() override
    {
        KvtTest::SetUp();
        tef_sim::limpa();
    }
    void TearDown() override
    {
        tef_sim::limpa();
        KvtTest::TearDown();
    }
    // Returns the lines without their CRLF. A file ending in CRLF yields one empty last element,
    // which is dropped; a file that cannot be opened yields an empty list.
    static QStringList arquivo(const QString& caminho)
    {
        QFile f(kvt::paths::toLocal(caminho));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = kvt::codec::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
        return l;
    }
    // The folder is made first, because opening a file for writing does not create the folders
    // above it.
    static void escreve(const QString& caminho, const QString& texto)
    {
        kvt::paths::makeFolder(QStringLiteral("C:\\TEF\\"));
        QFile f(kvt::paths::toLocal(caminho));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kvt::codec::toWindows1252(texto));
    }
    // Pays for coupon 321 and returns the answer: -1 when approved, 0 when refused. The cTef is a
    // new one on each call, so whatever stays pending is not kept in the object.
    static int paga(qint32 transacao, const QString& valor = QStringLiteral("25,00"))
    {
        cTef t;
        int resposta = 0;
        t.Pagamento(transacao, 321, valor, QStringLiteral("0,00"), 2, QStringLiteral("Outras"), false, {}, {}, {}, {}, 2,
                    {}, false, resposta);
        return resposta;
    }
};

TEST_F(TefSimTest, ApprovedReplyCarriesHeaderIdFieldsAndTrailerOwnerOnly)
{
    tef_sim::RespostaTef r;
    r.campos = {QStringLiteral("010-000 = REDECARD"), QStringLiteral("012-000 = 004711"), QStringLiteral("MASTERCARD"),
                QStringLiteral("CREDITO A VISTA")};
    tef_sim::programa(r);
    EXPECT_EQ(paga(77, QStringLiteral("1.234,56")), -1);
    // The whole list is compared, so order and absence count too. The amount 1.234,56 becomes
    // 123456 cents, and the two fields given without a key are numbered in turn as 029-001 and
    // 029-002.
    EXPECT_EQ(arquivo(tef_sim::kArquivoResposta),
              (QStringList{"000-000 = CRT", "001-000 = 77", "002-000 = 321", "003-000 = 123456", "009-000 = 0",
                           "010-000 = REDECARD", "012-000 = 004711", "029-001 = MASTERCARD", "029-002 = CREDITO A VISTA",
                           "999-999 = 0"}));
    const QFileInfo info(kvt::paths::toLocal(tef_sim::kArquivoResposta));
    // Group and others may neither read nor write the reply copy.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    ASSERT_EQ(tef_sim::chamadas().size(), 1);
    EXPECT_EQ(tef_sim::chamadas()[0].argumentos.value(0).toInt(), 77);

    // A refusal writes its reply without approval and leaves nothing pending.
    cTef t;
    // Settles payment 77 first; otherwise it would still be pending and the check after the
    // refusal could not show that 78 left nothing.
    EXPECT_TRUE(t.ConfirmaTransacao(77));
    tef_sim::RespostaTef recusa;
    recusa.aprovada = false;
    tef_sim::programa(recusa);
    EXPECT_EQ(paga(78), 0);
    const QStringList l = arquivo(tef_sim::kArquivoResposta);
    EXPECT_TRUE(l.contains("009-000 = FF"));
    EXPECT_TRUE(l.contains("001-000 = 78"));
    EXPECT_EQ(t.TransacaoPendente().transacao, 0);
}

TEST_F(TefSimTest, ScriptFileServedInTurnThenThePlainVisaApproval)
{
    // With neither queue nor script: a plain VISA credit approval.
    EXPECT_EQ(paga(5), -1);
    QStringList l = arquivo(tef_sim::kArquivoResposta);
    EXPECT_TRUE(l.contains("029-001 = VISA"));
    // The transaction number, padded to six digits, stands in when no reply names its own 012-000.
    EXPECT_TRUE(l.contains("012-000 = 000005"));
    cTef().ConfirmaTransacao(5);

    // Blank lines separate the blocks. A block opens with the call it answers, or * for any call,
    // then the outcome and options; the lines below it are fields copied into the reply.
    escreve(tef_sim::kArquivoRoteiro, QStringLiteral("# demo\r\n"
                                                     "Pagamento RECUSADA\r\n"
                                                     "\r\n"
                                                     "* APROVADA PENDENTE\r\n"
                                                     "010-000 = TEFVARNETO\r\n"
                                                     "019-000 = 20/07/2024\r\n"
                                                     "\r\n"
                                                     "ConsultaCartaoDesconto APROVADA DESCONTO=2,50\r\n"));
    EXPECT_EQ(paga(6), 0);
    EXPECT_EQ(paga(7), -1);
    l = arquivo(tef_sim::kArquivoResposta);
    EXPECT_TRUE(l.contains("010-000 = TEFVARNETO"));
    EXPECT_TRUE(l.contains("019-000 = 20/07/2024"));
    cTef t;
    // 5 / 2 is the 2,50 of the block's DESCONTO option. The call matches the third block by name,
    // the first two having been used by payments 6 and 7.
    EXPECT_EQ(t.ConsultaCartaoDesconto(8, 321, "25,00", 2, {}, 2, {}), kvt::Currency(5) / kvt::Currency(2));
    // All three blocks are spent, so the script starts over and the refusal written for Pagamento
    // answers again.
    EXPECT_EQ(paga(9), 0);   // back to the first block
    // The queue goes before the script.
    tef_sim::programa({});
    EXPECT_EQ(paga(10), -1);
}

TEST_F(TefSimTest, PendingTransactionConfirmedLostOrUndone)
{
    cTef t;
    EXPECT_EQ(paga(11), -1);
    EXPECT_EQ(t.TransacaoPendente().transacao, 11);
    EXPECT_EQ(t.TransacaoPendente().cupom, 321);
    EXPECT_EQ(t.TransacaoPendente().valorRecebido, "25,00");
    // A wrong number must leave the pending transaction alone, which the successful confirmation
    // of 11 on the next line depends on.
    EXPECT_FALSE(t.ConfirmaTransacao(12));   // not the pending one
    EXPECT_TRUE(t.ConfirmaTransacao(11));
    EXPECT_EQ(t.TransacaoPendente().transacao, 0);

    // A new payment undoes one still pending; so does the start of the client.
    EXPECT_EQ(paga(13), -1);
    EXPECT_EQ(paga(14), -1);
    // Only 13 is undone here: 14 has just been approved and is itself pending until IniciaTef
    // undoes it, which appends it to the same list.
    EXPECT_EQ(tef_sim::desfeitas(), (QList<qint32>{13}));
    EXPECT_TRUE(t.IniciaTef());
    EXPECT_EQ(tef_sim::desfeitas(), (QList<qint32>{13, 14}));

    // An approval scripted pending loses its first confirmation.
    tef_sim::RespostaTef r;
    r.pendente = true;
    tef_sim::programa(r);
    EXPECT_EQ(paga(15), -1);
    // The lost confirmation reports failure but keeps the transaction pending, so the caller can
    // simply confirm once more.
    EXPECT_FALSE(t.ConfirmaTransacao(15));
    EXPECT_EQ(t.TransacaoPendente().transacao, 15);
    EXPECT_TRUE(t.ConfirmaTransacao(15));
    // The refused attempt for 12 and the lost one for 15 are not recorded, so 15 appears once.
    EXPECT_EQ(tef_sim::confirmadas(), (QList<qint32>{11, 15}));
}

}  // namespace
