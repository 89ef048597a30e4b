// The dated text logs: file per area and day/hour/month, lines "HH:MM:SS - text", Windows-1252,
// CR LF, appended; a log that cannot be written is reported and the caller goes on.

#include "platform/codec.h"
#include "platform/paths.h"
#include "shell/kvt_logs.h"
#include "support/fixtures.h"

#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the log writers against a C: drive mapped into a local folder, under a clock the test sets,
// and compares what lands on disk. A normal case fixes the time, calls a writer and checks the
// whole file, so a stray line or a wrong line end fails too. A failure case takes the target away
// or blocks it and then looks at the messages the writer raised. Those messages are announced to
// ui before the call, because the writer raises them while it runs.
class Logs : public kvt::test::KvtTest {
protected:
    void SetUp() override
    {
        // The empty file is there to make the DATA folder exist. The writers create the day's file
        // but not a missing folder, as the tests that remove the folder show.
        root.write(QStringLiteral("C:\\VB5\\KVT\\DATA\\.keep"), {});
    }
    // Decodes the bytes from Windows-1252 so that accented text can be compared as a QString; the
    // CR LF pairs stay in and are part of the comparison.
    QString texto(const QString& arquivo) { return kvt::codec::fromWindows1252(root.read(arquivo)); }
};

TEST_F(Logs, FirstEventCreatesTheDaysFileAndTheNextAppend)
{
    kvt::test::SetClock at(2024, 3, 5, 8, 1, 2);
    CriaLogKVT(QStringLiteral("primeiro"));
    // The clock advances in milliseconds: 1000 moves 08:01:02 to 08:01:03, which is how the second
    // line can be told from the first in the same file.
    kvt::clock::advance(1000);
    CriaLogKVT(QStringLiteral("segundo"));
    EXPECT_EQ(texto(QStringLiteral("C:\\VB5\\KVT\\DATA\\KVT_05_03_2024.LOG")),
              QStringLiteral("08:01:02 - primeiro\r\n08:01:03 - segundo\r\n"));
}

TEST_F(Logs, EventWithDescriptionAndDetailWritesThreeLinesOfOneTime)
{
    kvt::test::SetClock at(2024, 3, 5, 23, 59, 59);
    // The arguments are text, description and detail. The text is written bare, the other two get
    // their own labels, and the three lines carry the same time.
    CriaLogKVT(QStringLiteral("Erro na gravação"), QStringLiteral("chave duplicada"), QStringLiteral("Cupom 12"));
    EXPECT_EQ(texto(QStringLiteral("C:\\VB5\\KVT\\DATA\\KVT_05_03_2024.LOG")),
              QStringLiteral("23:59:59 - Erro na gravação\r\n23:59:59 - Mensagem de Erro:chave duplicada\r\n"
                             "23:59:59 - Detalhe:Cupom 12\r\n"));
    // Windows-1252 on disk.
    EXPECT_TRUE(root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\KVT_05_03_2024.LOG")).contains("grava\xe7\xe3o"));
}

TEST_F(Logs, ConvenienceAndEcfLogs)
{
    kvt::test::SetClock at(2010, 3, 5, 10, 0, 0);
    // An empty description leaves out its line altogether instead of writing a bare label, so two
    // lines are expected here and not three.
    CriaLogConveniencia(QStringLiteral("cancelado"), QString(), QStringLiteral("item 3"));
    CriaLogCupom(QStringLiteral("BemaRetorno=1"));
    EXPECT_EQ(texto(QStringLiteral("C:\\VB5\\KVT\\DATA\\Conveniencia_05_03_2010.LOG")),
              QStringLiteral("10:00:00 - cancelado\r\n10:00:00 - Detalhe:item 3\r\n"));
    EXPECT_EQ(texto(QStringLiteral("C:\\VB5\\KVT\\DATA\\ECF_05_03_2010.LOG")),
              QStringLiteral("10:00:00 - BemaRetorno=1\r\n"));
}

TEST_F(Logs, AutomationLogIsOneFilePerHour)
{
    kvt::test::SetClock at(2024, 3, 5, 9, 59, 59);
    CriaLogAutomacao(QStringLiteral("antes"));
    // One second carries 09:59:59 over to 10:00:00. The hour is in the file name with two digits,
    // so the next line goes to the file ending in _10 and the one ending in _09 keeps its single
    // line.
    kvt::clock::advance(1000);
    CriaLogAutomacao(QStringLiteral("depois"));
    EXPECT_EQ(texto(QStringLiteral("C:\\VB5\\KVT\\DATA\\AUTOMACAO_05_03_2024_09.LOG")),
              QStringLiteral("09:59:59 - antes\r\n"));
    EXPECT_EQ(texto(QStringLiteral("C:\\VB5\\KVT\\DATA\\AUTOMACAO_05_03_2024_10.LOG")),
              QStringLiteral("10:00:00 - depois\r\n"));
}

TEST_F(Logs, TotalizerLogIsOneFilePerMonthInEachBrandsFolder)
{
    kvt::test::SetClock at(2024, 3, 5, 7, 0, 0);
    // The brand decides the folder while the file name is the same for all four; it carries month
    // and year but no day. One of the folders lies under a different root from the other three.
    const struct { const char* marca; const char* pasta; } marcas[] = {
        {"EZTECH", "C:\\Varneto\\AutoVarnetoEZ\\"},
        {"COMPANY", "C:\\Varneto\\AutoVarnetoCompany\\"},
        {"HOROUSTECH", "C:\\Varneto.Net\\AutoVarnetoHorousTech\\"},
        {"IONICS", "C:\\Varneto\\AutoVarnetoIonics\\"},
    };
    for (const auto& m : marcas) {
        const QString pasta = QString::fromLatin1(m.pasta);
        // The folder has to be there before the writer is called, as in SetUp.
        root.write(pasta + QStringLiteral(".keep"), {});
        CriaLogAutomacaoEncerrante(QString::fromLatin1(m.marca), QStringLiteral("Bico 01"));
        EXPECT_EQ(texto(pasta + QStringLiteral("AUTOMACAO_Encerrante_03_2024.LOG")),
                  QStringLiteral("07:00:00 - Bico 01\r\n")) << m.marca;
    }
}

TEST_F(Logs, MissingFolderIsReportedTwiceAndTheCallerGoesOn)
{
    QDir(root.local(QStringLiteral("C:\\VB5"))).removeRecursively();
    // Expected texts match by part, so the empty one accepts any wording for the first message.
    // The second must repeat the text that could not be written, which keeps it from being lost
    // unseen.
    ui.expectMessage(QString()).expectMessage(QStringLiteral("Erro ao criar LOG KVT: texto perdido"));
    CriaLogKVT(QStringLiteral("texto perdido"));
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].style, kvt::ui::vbOKOnly);
    EXPECT_EQ(ui.messages()[1].title, QStringLiteral("Erro: CriaLogKVT"));
    EXPECT_EQ(ui.messages()[1].style, kvt::ui::vbInformation);
}

TEST_F(Logs, EachWriterNamesItselfInItsFailure)
{
    QDir(root.local(QStringLiteral("C:\\VB5"))).removeRecursively();
    // The brand OUTRA is none of the four that have a folder in the totalizer test; its failure is
    // reported in the same way as the others.
    const struct { std::function<void()> escreve; const char* mensagem; const char* titulo; } casos[] = {
        {[] { CriaLogConveniencia(QStringLiteral("t")); }, "Erro ao criar LOG CriaLogConveniencia: t",
         "Erro: CriaLogConveniencia"},
        {[] { CriaLogAutomacao(QStringLiteral("t")); }, "Erro ao criar LOG ECF: t", "Erro: CriaLogCupom"},
        {[] { CriaLogAutomacaoEncerrante(QStringLiteral("OUTRA"), QStringLiteral("t")); },
         "Erro ao criar LOG ECF: t", "Erro: CriaLogAutomacaoEncerrante"},
        {[] { CriaLogCupom(QStringLiteral("t")); }, "Erro ao criar LOG ECF: t", "Erro: CriaLogCupom"},
    };
    for (const auto& c : casos) {
        // Two messages are announced per case, and back() then reads the title of the second, the
        // one that names the log.
        ui.expectMessage(QString()).expectMessage(QString::fromUtf8(c.mensagem));
        c.escreve();
        EXPECT_EQ(ui.messages().back().title, QString::fromUtf8(c.titulo));
    }
}

TEST_F(Logs, AFileThatCannotBeOpenedIsReportedAndTheNextDayWorks)
{
    // The day's name taken by a folder: no user, root included, can append to it.
    kvt::test::SetClock at(2024, 3, 5, 8, 0, 0);
    ASSERT_TRUE(QDir().mkpath(root.local(QStringLiteral("C:\\VB5\\KVT\\DATA")) + "/KVT_05_03_2024.LOG"));
    ui.expectMessage(QString()).expectMessage(QStringLiteral("Erro ao criar LOG KVT: bloqueado"));
    CriaLogKVT(QStringLiteral("bloqueado"));
    // 24 * 3600 * 1000 is one day in milliseconds: the time stays 08:00:00 and the date becomes
    // 06, so the new file name is not the blocked one. This shows that a failed write leaves
    // nothing behind that stops the next.
    kvt::clock::advance(24 * 3600 * 1000);
    CriaLogKVT(QStringLiteral("livre"));
    EXPECT_EQ(texto(QStringLiteral("C:\\VB5\\KVT\\DATA\\KVT_06_03_2024.LOG")), QStringLiteral("08:00:00 - livre\r\n"));
}

TEST_F(Logs, ReadOnlyFolderIsReported)
{
    const QString pasta = root.local(QStringLiteral("C:\\VB5\\KVT\\DATA"));
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Tries the restriction out by creating a file: if the probe opens, the permissions do not
    // bind this user and the failure expected below could not happen.
    const bool gravavel = QFileInfo(pasta + "/x").dir().isReadable() && QFile(pasta + "/probe").open(QIODevice::WriteOnly);
    if (gravavel) {   // running as root: permissions do not hold
        QFile::remove(pasta + "/probe");
        // Restored before the skip, because GTEST_SKIP leaves the test at once and the line at the
        // end would not run.
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "folder permissions are not enforced for this user";
    }
    ui.expectMessage(QString()).expectMessage(QStringLiteral("Erro ao criar LOG KVT: x"));
    CriaLogKVT(QStringLiteral("x"));
    // Without write permission the contents of the folder could not be deleted afterwards by an
    // ordinary user.
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
