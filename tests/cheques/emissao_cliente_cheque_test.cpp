// The cheque-credit program's customers: read through its own settings file and database, 56
// active customers over two pages, a natural person without a CPF row, the credit limit's column;
// a database kind not known or a connection refused is told and prints nothing.

#include "cheques_fixture.h"

#include "cheques/emissao_cliente_cheque.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

namespace {

using kvt::test::ScreenDriver;

const QString kIni = QStringLiteral("c:\\ZunaTelvo.ini");

// Fixture that builds what the screen reads by itself: the settings in kIni and an ACCESS file
// with its customer tables. Both must exist before a test makes the screen press F9. A failed
// ASSERT here ends SetUp, and the test body is then not run.
class EmissaoClienteCheque : public kvt::test::ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        // The drive, folder and file name in the Local section, joined, give
        // C:\ZunaTelvo\ZunaTelvo.mdb, the very file filled below. Change one and the other must
        // follow.
        GravaIni(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), QStringLiteral("ACCESS"), kIni);
        GravaIni(QStringLiteral("Local"), QStringLiteral("Drive"), QStringLiteral("C:"), kIni);
        GravaIni(QStringLiteral("Local"), QStringLiteral("Diretorio BD"), QStringLiteral("\\ZunaTelvo\\"), kIni);
        GravaIni(QStringLiteral("Local"), QStringLiteral("Nome do Banco de Dados"), QStringLiteral("ZunaTelvo.mdb"), kIni);
        ASSERT_TRUE(kvt::paths::makeFolder(QStringLiteral("C:\\ZunaTelvo")));
        kvt::db::cConexao c;
        // createIfMissing makes the empty database here; the folder has to be there first.
        ASSERT_TRUE(c.Conecta({.kind = QStringLiteral("ACCESS"), .file = QStringLiteral("C:\\ZunaTelvo\\ZunaTelvo.mdb"),
                               .createIfMissing = true}))
            << c.lastError().toStdString();
        for (const char* ddl : {"CREATE TABLE Pessoa (Codigo INTEGER, Nome TEXT, [Limite de Credito] NUMERIC, Prazo INTEGER,"
                                " Aprovado TEXT, Condicao TEXT, Inativo INTEGER, Tipo INTEGER)",
                                "CREATE TABLE PessoaFisica (Codigo INTEGER, CPF TEXT)",
                                "CREATE TABLE PessoaJuridica (Codigo INTEGER, CNPJ TEXT)"})
            ASSERT_GE(c.ExecutaSQL(QString::fromLatin1(ddl)), 0) << c.lastError().toStdString();
        // 56 active customers (the first a natural person with no CPF row) and an inactive one.
        for (int i = 1; i <= 57; ++i) {
            // Odd numbers are natural persons (1), even ones companies (2), so 56 active customers
            // mix both documents.
            const int tipo = i % 2 ? 1 : 2;
            // Codes are i * 1001, so customer 2 is 2002 and prints as 002.002. Its limit is given
            // raw, in ten-thousandths: 2505000 is 250,50, which puts cents in the column; the
            // others have i * 100, whole amounts. Only customer 57 gets Inativo 1.
            ASSERT_GE(c.ExecutaSQL(QStringLiteral("INSERT INTO Pessoa VALUES (?, ?, ?, ?, ?, 'A', ?, ?)"),
                                   {i * 1001, QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')),
                                    i == 2 ? kvt::Currency::fromRaw(2505000) : kvt::Currency(i * 100), i % 30,
                                    i % 3 ? QStringLiteral("s") : QStringLiteral("N"), i == 57 ? 1 : 0, tipo}),
                      0);
            // Leaves customer 1 in Pessoa alone, the case whose empty document column is checked
            // in the report.
            if (i == 1) continue;
            if (tipo == 1)
                ASSERT_GE(c.ExecutaSQL(QStringLiteral("INSERT INTO PessoaFisica VALUES (?, '52998224725')"), {i * 1001}), 0);
            else
                ASSERT_GE(c.ExecutaSQL(QStringLiteral("INSERT INTO PessoaJuridica VALUES (?, '11222333000181')"), {i * 1001}), 0);
        }
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(EmissaoClienteCheque, FiftySixActiveCustomersFillTwoPages)
{
    kvt::cheques::emissao_cliente_cheque tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    // The answers for the printer and the preview are set before the key, because F9 runs the
    // whole report inside the key call. Only after it do titulo and roteiro hold the result.
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data"), Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Clientes (Cheque)"));
    // A page break stands between pages, so one break means two pages.
    EXPECT_EQ(respostas.roteiro.count("@@Printer.NewPage"), 1);
    // The script is compared as Latin-1 bytes, so the accented text is converted before the
    // search.
    EXPECT_TRUE(respostas.roteiro.contains(QString::fromUtf8("Página, 002").toLatin1()));
    EXPECT_FALSE(respostas.roteiro.contains("CLIENTE 57"));
    // A natural person without a CPF row: the column stays empty.
    EXPECT_TRUE(respostas.roteiro.contains("| 001.001 | CLIENTE 01                               |     100,00 | SIM | NAO |  01 |"
                                           "                 |                                 |"));
    EXPECT_FALSE(respostas.roteiro.contains(QString::fromUtf8("Página, 003").toLatin1()));
    // 250,50 ends at column 65.
    const int linha = int(respostas.roteiro.indexOf("| 002.002 |"));
    // indexOf gives -1 for a row not found, and the slice below would then read an unrelated
    // place.
    ASSERT_GE(linha, 0);
    // Offset 54 and length 11 cover columns 55 to 65 of the row: five spaces and the six
    // characters of 250,50.
    EXPECT_EQ(respostas.roteiro.mid(linha + 54, 11), QByteArray("     250,50"));
    EXPECT_TRUE(respostas.roteiro.contains("11.222.333/0001-81"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("emissao_cliente_cheque.txt"), respostas.roteiro));
}

TEST_F(EmissaoClienteCheque, AnUnknownKindOrARefusedConnectionIsToldAndPrintsNothing)
{
    struct Caso {
        const char* tipo;
        const char* nome;
        const char* mensagem;
    };
    // The first case has a good file name and a bad kind, the second a good kind and a file that
    // is not there. Both keys are rewritten on each turn, so ORACLE does not carry over into the
    // second case.
    for (const Caso& c : {Caso{"ORACLE", "ZunaTelvo.mdb", "não está configurado"},
                          Caso{"ACCESS", "Ausente.mdb", "Não foi possível conectar ao banco de dados do programa de cheques."}}) {
        SCOPED_TRACE(c.tipo);
        GravaIni(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"), QString::fromLatin1(c.tipo), kIni);
        GravaIni(QStringLiteral("Local"), QStringLiteral("Nome do Banco de Dados"), QString::fromLatin1(c.nome), kIni);
        kvt::cheques::emissao_cliente_cheque tela;
        ScreenDriver d(&tela);
        // The message has to be expected before the key, as it comes up while F9 is handled.
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(QStringLiteral("msk_data"), Qt::Key_F9);
        // Unlike the connection in SetUp, the screen's must not create a missing database: a
        // mistyped name would otherwise give an empty file and an empty report in place of the
        // message.
        EXPECT_FALSE(kvt::paths::exists(QStringLiteral("C:\\ZunaTelvo\\Ausente.mdb")));
    }
}

}  // namespace
