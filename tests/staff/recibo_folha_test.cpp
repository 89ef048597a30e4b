// The pay slip: its drawing operations under golden files (an ordinary month and both 13th-salary
// instalments) and the slip as PDF text.

#include "folha_fixture.h"
#include "staff/recibo_folha.h"
#include "support/golden.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::test;
using kvt::staff::MotorFolha;

namespace {

// The tests write payroll lines by hand and draw the slip from them, so the engine's calculations
// play no part in what is printed. Employee 7 and company 1 are shared by all the tests.
class ReciboFolhaTest : public FolhaTest {
protected:
    // The base SetUp runs first because the employee and the company are read from the database it
    // prepares. A fatal failure here keeps the test body from running with an empty company.
    void SetUp() override
    {
        FolhaTest::SetUp();
        funcionario({7, "JOAO BATISTA MOREIRA", "1500"});
        cEmpresa e;
        ASSERT_TRUE(e.LocalizarCodigo(1));
        empresa = e;
    }

    // Draws the slip of employee 7 on a screen printer and returns the log of drawing operations.
    // The engine supplies only the month and the item catalogue; ProcessaFuncionarios is not
    // called, so the typed lines reach the slip unchanged. The paper is set before drawing, and
    // the document is ended before the log is read.
    QString desenha(const char* mesAno)
    {
        MotorFolha motor(db.con(), 1);
        EXPECT_TRUE(motor.DefineMes(QString::fromLatin1(mesAno)));
        motor.RecarregaCatalogo();
        cFuncionario f;
        EXPECT_TRUE(f.LocalizarCodigo(1, 7));
        auto p = kvt::print::Printer::forScreen();
        staff::ConfiguraPapelRecibo(*p);
        staff::ImprimeReciboFuncionario(*p, motor, f, &empresa);
        EXPECT_TRUE(p->EndDoc());
        return p->operationLog();
    }

    cEmpresa empresa;
};

// The base is 1500 + 150 less the absence of 50, which gives 1600, and FGTS is 8% of it, 128. Item
// 999 is printed under a placeholder name and its 12.34 stays out of the base.
TEST_F(ReciboFolhaTest, OrdinaryMonthSlip)
{
    // The INSS base lists items 1 and 5 (and 50) and leaves out the absences.
    linha("200503", 7, 1, "30", "1500");
    linha("200503", 7, 5, "10", "150");
    linha("200503", 7, 510, "1", "50");
    linha("200503", 7, 520, "9", "144");
    linha("200503", 7, 999, "1", "12.34");   // missing from the catalogue
    const QString log = desenha("200503");
    // The quotes are part of the search: the log puts each text between them, so an amount must
    // match whole and not as the tail of a longer one.
    EXPECT_TRUE(log.contains("\"1.600,00\"")) << log.toStdString();   // INSS and FGTS base
    EXPECT_TRUE(log.contains("\"128,00\""));                          // FGTS
    EXPECT_TRUE(log.contains("\"** Nao Cadastrado **\""));
    EXPECT_TRUE(matchesGolden("recibo_200503.txt", log.toUtf8()));
}

// In month 13 the salary and hazard pay lines are not listed by name: one line with its own title
// replaces them, and the quantity 10 of item 1 becomes "10/12".
TEST_F(ReciboFolhaTest, FirstInstalmentIsOneLine)
{
    linha("200513", 7, 1, "10", "625");
    linha("200513", 7, 5, "30", "187.50");
    const QString log = desenha("200513");
    EXPECT_FALSE(log.contains("\"SALARIO\""));
    EXPECT_TRUE(log.contains("\"13o Salario - 1a PARCELA\""));
    EXPECT_TRUE(log.contains("\"10/12\""));
    EXPECT_TRUE(matchesGolden("recibo_200513.txt", log.toUtf8()));
}

// The earnings add up to 1950. INSS was charged on all of it, but FGTS takes half, 975, and 8% of
// that is 78. The 78,00 is the check that singles out the halving, since 975,00 is also the amount
// of item 505.
TEST_F(ReciboFolhaTest, FinalCalculationHalvesTheFgtsBase)
{
    linha("200514", 7, 1, "12", "1500");
    linha("200514", 7, 5, "30", "450");
    linha("200514", 7, 505, "50", "975");
    linha("200514", 7, 520, "9", "175.50");
    const QString log = desenha("200514");
    EXPECT_TRUE(log.contains("\"13o Salario\""));
    EXPECT_TRUE(log.contains("\"975,00\""));   // FGTS base: half of 1.950,00
    EXPECT_TRUE(log.contains("\"78,00\""));
    EXPECT_TRUE(matchesGolden("recibo_200514.txt", log.toUtf8()));
}

// Follows the slip through a real PDF file and reads it back with the external pdftotext program,
// which must be installed where the tests run. The net pay expected is 1500 - 135 = 1365 and the
// FGTS is 8% of 1500, or 120.
TEST_F(ReciboFolhaTest, SlipAsPdfText)
{
    linha("200503", 7, 1, "30", "1500");
    linha("200503", 7, 520, "9", "135");
    MotorFolha motor(db.con(), 1);
    ASSERT_TRUE(motor.DefineMes("200503"));
    motor.RecarregaCatalogo();
    cFuncionario f;
    ASSERT_TRUE(f.LocalizarCodigo(1, 7));
    // The folder and the PDF in it are removed when the test ends, so the text has to be read
    // before that.
    QTemporaryDir saida;
    const QString pdf = saida.filePath("recibo.pdf");
    kvt::print::Printer p(kvt::print::pdfDeviceName());
    QString erro;
    ASSERT_TRUE(staff::ImprimeUmRecibo(p, pdf, motor, f, &empresa, &erro)) << erro.toStdString();
    QProcess pdftotext;
    // "-layout" keeps the columns in place and the final "-" sends the text to standard output,
    // where the test reads it.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* esperado : {"C.G.C.: 12.345.678/0001-95", "AUTO POSTO TESTE", "Março/2005", "JOAO BATISTA MOREIRA",
                                 "FRENTISTA", "SALARIO", "1.500,00", "INSS", "9,00%", "135,00", "1.365,00",
                                 "DEPOSITO EM CONTA", "120,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

}  // namespace

namespace {

// The state of a slip depends on the registration and on the lines of the month, not on the
// employee being active.
TEST_F(ReciboFolhaTest, OnlyRegisteredEmployeesWithLinesGetASlip)
{
    funcionario({8, "NAO REGISTRADO", "1500", QDate(2000, 1, 10), false, false, false, false, "NR"});
    funcionario({9, "SEM LINHAS", "1500"});
    funcionario({10, "INATIVO COM LINHAS", "1500", QDate(2000, 1, 10), false, false, false, false, "0010", "I"});
    // Employee 8 gets a line like the others, so its refusal can come only from the "NR"
    // registration. Employee 9 is left out on purpose.
    for (int f : {7, 8, 10}) linha("200503", f, 1, "30", "1500");
    const struct { int codigo; staff::SituacaoRecibo situacao; } casos[] = {
        {7, staff::SituacaoRecibo::Imprime},
        {8, staff::SituacaoRecibo::NaoRegistrado},
        {9, staff::SituacaoRecibo::SemMovimento},
        {10, staff::SituacaoRecibo::Imprime},   // the run over all employees includes inactive ones
    };
    for (const auto& c : casos) {
        cFuncionario f;
        ASSERT_TRUE(f.LocalizarCodigo(1, c.codigo));
        EXPECT_EQ(staff::SituacaoDoRecibo(f, "200503"), c.situacao) << c.codigo;
    }
    cFuncionario f;
    ASSERT_TRUE(f.LocalizarCodigo(1, 7));
    EXPECT_EQ(staff::SituacaoDoRecibo(f, ""), staff::SituacaoRecibo::SemMovimento);   // a month without table
}

}  // namespace
