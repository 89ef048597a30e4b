// The deposit diskette as the bank reads it: both files byte for byte, the header totals as the
// sums of the records they head, the companies 1 to 10 only, the custody file written whichever
// company has custody cheques, a missing diskette told by the file's name, and each file taken
// in one query.

#include "cheques_fixture.h"
#include "deposito_fixture.h"

#include "cheques/gera_disquete_deposito.h"
#include "platform/paths.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

using kvt::cheques::gera_disquete_deposito;
using kvt::test::ScreenDriver;

class GeraDisquete : public kvt::test::ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        cConfiguracaoDepositoBancario geral;
        geral.Empresa = 0;
        geral.CodigoBanco = QStringLiteral("341");
        geral.CodigoAgencia = QStringLiteral("0912");
        geral.CodigoClienteCustodia = QStringLiteral("4321");
        ASSERT_TRUE(geral.Incluir());
        for (int e : {2, 7}) {
            cConfiguracaoDepositoBancario c;
            c.Empresa = e;
            c.ContaArquivoCustodia = QStringLiteral("12345") + QString::number(e) + QStringLiteral("X");
            ASSERT_TRUE(c.Incluir());
        }
        ASSERT_TRUE(kvt::paths::makeFolder(QStringLiteral("A:\\")));
    }
    static QByteArray arquivo(const char* nome)
    {
        QFile f(kvt::paths::toLocal(QStringLiteral("A:\\") + QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void larguras(const QByteArray& dados, int largura)
    {
        ASSERT_TRUE(dados.endsWith("\r\n"));
        for (const QByteArray& l : dados.left(dados.size() - 2).split('\n')) {
            const QByteArray linha = l.endsWith('\r') ? l.chopped(1) : l;
            EXPECT_EQ(linha.size(), largura) << l.toStdString();
            EXPECT_FALSE(linha.contains('\r'));
        }
        EXPECT_EQ(dados.count("\r\n"), dados.count('\n'));
    }
    // The two prompts and their answers.
    void confirma(bool avista, bool custodia)
    {
        if (avista) {
            ui.expectMessage(QStringLiteral("Insira o disquete de \"CHEQUE À VISTA\" no drive \"A:\" e clique em OK."));
            ui.expectMessage(QStringLiteral("Operação concluída!"));
        }
        if (custodia) {
            ui.expectMessage(QStringLiteral("Insira o disquete de \"CHEQUE CUSTÓDIA\" no drive \"A:\" e clique em OK."));
            ui.expectMessage(QStringLiteral("Operação concluída!"));
        }
    }
};

const char* const kBarra = "23790912" "0000123456" "712345678901";

TEST_F(GeraDisquete, BothFilesByteForByteWithTheirHeadersTotalsAsTheirRecordsSums)
{
    const QDate dia(2023, 12, 31);
    kvt::test::IncluiChequeAvista(7, dia, "10", "1", "1", kBarra);
    kvt::test::IncluiChequeAvista(2, dia, "1234.56", "1", "1", kBarra);
    kvt::test::IncluiChequeAvista(11, dia, "999", "1", "1", kBarra);   // never on the diskette
    kvt::test::IncluiCheque(2, dia, QDate(2024, 1, 20), "1234.56", "1", "1", kBarra);
    kvt::test::IncluiCheque(7, dia, QDate(2024, 1, 10), "5", "1", "1", kBarra);
    kvt::test::IncluiCheque(7, dia, QDate(2024, 2, 1), "300", "1", "1", kBarra);
    kvt::test::IncluiCheque(7, dia, dia, "77", "1", "1", kBarra);   // due on its issue: not in custody
    kvt::test::IncluiCheque(11, dia, QDate(2024, 2, 1), "888", "1", "1", kBarra);
    gDataDef = QDate(2024, 1, 1);
    QFile antigo(kvt::paths::toLocal(QStringLiteral("A:\\CHEQUES.DAT")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write(QByteArray(500, 'x'));
    antigo.close();
    gera_disquete_deposito tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.msk_data_inicial->text(), QStringLiteral("31/12/2023"));
    confirma(true, true);
    db->resetStatementCount();
    d.key(QStringLiteral("cmd_ok"), Qt::Key_Return);
    // One query a file, and the settings of the bank and of each company in custody.
    EXPECT_EQ(db->statementCount(), 2 + 6);
    const QByteArray cheques = arquivo("CHEQUES.DAT");
    const QByteArray custodia = arquivo("CUSTODIA.DAT");
    larguras(cheques, 48);
    larguras(custodia, 120);
    // 1.234,56 of company 2 and 10,00 of company 7 under the header of their sum.
    EXPECT_TRUE(cheques.startsWith("034109120999999999900000000002000000000000124456\r\n"));
    EXPECT_TRUE(cheques.contains("\n123790912000012345671234567890100000000000123456\r\n"));
    // The day after 31/12/2023, and 1.234,56 in 18 digits.
    EXPECT_TRUE(custodia.startsWith("0912123452X00002000000000000123456341000000200432101012" "4"));
    EXPECT_TRUE(custodia.contains("\n000000000002001240000123456723790912123456789010000000123456D   "));
    EXPECT_EQ(cheques.count("\r\n"), 3);
    EXPECT_EQ(custodia.count("\r\n"), 5);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("disquete_cheques.dat"), cheques));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("disquete_custodia.dat"), custodia));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

// Amounts of a third decimal: each record carries its own cents, and each header the sum of the
// cents of the records under it, as the bank adds them (10,005 twice is 10,01 twice under 20,02).
TEST_F(GeraDisquete, EachHeaderIsTheSumOfTheCentsOfItsRecords)
{
    const QDate dia(2024, 6, 14);
    for (int i = 0; i < 2; ++i) {
        kvt::test::IncluiChequeAvista(2, dia, "10.005", "1", "1", kBarra);
        kvt::test::IncluiCheque(7, dia, QDate(2024, 7, 14), "10.005", "1", "1", kBarra);
    }
    gDataDef = dia.addDays(1);
    gera_disquete_deposito tela;
    ScreenDriver d(&tela);
    confirma(true, true);
    d.click(QStringLiteral("cmd_ok"));
    // Read as the bank reads the layout: header and detail amounts, columns 36 to 48 (at sight),
    // the company header's 18 digits from column 17 and the detail's from column 48 (custody).
    const QList<QByteArray> avista = arquivo("CHEQUES.DAT").trimmed().split('\n');
    ASSERT_EQ(avista.size(), 3);
    const QList<QByteArray> custodia = arquivo("CUSTODIA.DAT").trimmed().split('\n');
    ASSERT_EQ(custodia.size(), 3);
    EXPECT_EQ(avista[1].mid(35, 13), "0000000001001");
    EXPECT_EQ(avista[0].mid(35, 13).toLongLong(), avista[1].mid(35, 13).toLongLong() + avista[2].mid(35, 13).toLongLong());
    EXPECT_EQ(avista[0].mid(35, 13), "0000000002002");
    EXPECT_EQ(custodia[1].mid(47, 13), "0000000001001");
    EXPECT_EQ(custodia[0].mid(16, 18), "000000000000002002");
}

TEST_F(GeraDisquete, CustodyIsWrittenWhicheverCompanyHasItAndItsAbsenceIsTold)
{
    gEmpresa = 1;   // the current company has none
    kvt::test::IncluiCheque(7, QDate(2024, 6, 14), QDate(2024, 7, 14), "50", "1", "1", kBarra);
    gera_disquete_deposito tela;
    ScreenDriver d(&tela);
    confirma(false, true);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(arquivo("CUSTODIA.DAT").count("\r\n"), 2);
    EXPECT_TRUE(arquivo("CHEQUES.DAT").isEmpty());
    // Nothing in the period: the message, and no file.
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01/06/2024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("01/06/2024"));
    ui.expectMessage(QStringLiteral("Não existe cheques pré-datados no período informado!"));
    d.key(QStringLiteral("msk_data_final"), Qt::Key_Return).key(Qt::Key_Return).key(Qt::Key_Return).key(Qt::Key_Return);
}

TEST_F(GeraDisquete, AMissingDisketteIsToldByTheFilesName)
{
    kvt::test::IncluiChequeAvista(2, QDate(2024, 6, 14), "10", "1", "1", kBarra);
    kvt::test::IncluiCheque(2, QDate(2024, 6, 14), QDate(2024, 7, 14), "50", "1", "1", kBarra);
    ASSERT_TRUE(QDir(kvt::paths::driveFolder(QStringLiteral("A"))).removeRecursively());
    gera_disquete_deposito tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("\"CHEQUE À VISTA\""));
    ui.expectMessage(QStringLiteral("Não foi possível gravar o arquivo \"A:CHEQUES.DAT\"."));
    ui.expectMessage(QStringLiteral("\"CHEQUE CUSTÓDIA\""));
    ui.expectMessage(QStringLiteral("Não foi possível gravar o arquivo \"A:CUSTODIA.DAT\"."));
    d.click(QStringLiteral("cmd_ok"));
    // A cancelled prompt writes nothing.
    ASSERT_TRUE(kvt::paths::makeFolder(QStringLiteral("A:\\")));
    ui.expectMessage(QStringLiteral("\"CHEQUE À VISTA\""), kvt::ui::vbCancel);
    ui.expectMessage(QStringLiteral("\"CHEQUE CUSTÓDIA\""), kvt::ui::vbCancel);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_TRUE(arquivo("CHEQUES.DAT").isEmpty());
    EXPECT_TRUE(arquivo("CUSTODIA.DAT").isEmpty());
}

TEST_F(GeraDisquete, TheChecksRefuseInTheirOrder)
{
    gera_disquete_deposito tela;
    ScreenDriver d(&tela);
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensagem;
        const char* certo;
    };
    const Caso casos[] = {
        {"msk_data_inicial", "31/02/2024", "Informe a data da inicial.", "14/06/2024"},
        {"msk_data_final", "30/12/2023", "A data final deve ser maior ou igual a 14/06/2024.", "14/06/2024"},
        {"txt_remessa", "0", "Informe o número da remessa.", "1"},
        {"txt_bordero", "", "Informe o número do borderô.", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        d.replace(QString::fromLatin1(c.campo), QString::fromLatin1(c.texto));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click(QStringLiteral("cmd_ok"));
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.campo));
        d.replace(QString::fromLatin1(c.campo), QString::fromLatin1(c.certo));
    }
    EXPECT_EQ(tela.txt_bordero->text(), QStringLiteral("1"));
}

}  // namespace
