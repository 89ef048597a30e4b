// The RPA receipt (its splitting rules, its defaults and checks) and the staff receipt (the form,
// the plain paper with its frame, Novo down the list).

#include "folha_fixture.h"

#include "platform/clock.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_impressao.h"
#include "staff/emissao_recibo.h"
#include "staff/emissao_rpa.h"
#include "staff/telas_staff.h"
#include "support/golden.h"
#include "support/grade_inteira.h"
#include "support/caixa_recusada.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using kvt::test::ScreenDriver;

// A quarter of a centimetre a character.
double QuartoPorLetra(const QString& t) { return 0.25 * t.size(); }

// With a quarter of a centimetre per letter the limits can be checked by hand: 1.0 cm holds 4
// letters, and 6.3 cm holds 25 because the 26th would reach 6.5. What does not fit is returned as
// the rest, with no letter lost between the two parts.
TEST(DivisaoRpa, SplitsByWidthAndFillsWithAsterisks)
{
    const struct {
        const char* texto;
        double limite;
        const char* primeira;
        const char* resto;
    } casos[] = {
        {"LOCACAO/MANUTENCAO", 1.0, "LOCA", "CAO/MANUTENCAO"},   // words are not kept whole
        {"CURTO", 6.3, "CURTO", ""},                             // fits: no rest
        {"", 4.9, "", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 6.3, "ABCDEFGHIJKLMNOPQRSTUVWXY", "Z"},   // 25 letters are 6.25 cm
    };
    for (const auto& c : casos) {
        const auto [primeira, resto] = kvt::staff::DivideTexto(QString::fromLatin1(c.texto), c.limite, QuartoPorLetra);
        EXPECT_EQ(primeira, QString::fromLatin1(c.primeira)) << c.texto;
        EXPECT_EQ(resto, QString::fromLatin1(c.resto)) << c.texto;
    }
    // The filling may reach the limit exactly: three letters take 0.75 cm and one asterisk
    // completes 1.0. An empty text over 19 cm takes 19 / 0.25 = 76 asterisks.
    EXPECT_EQ(kvt::staff::ComAsteriscos(QStringLiteral("ABC"), 1.0, QuartoPorLetra), QStringLiteral("ABC*"));
    EXPECT_EQ(kvt::staff::ComAsteriscos(QString(), 19, QuartoPorLetra), QString(76, u'*'));
    // A measure that always answers 0 would never reach the limit, so the filling stops at 1000
    // characters instead of looping forever.
    EXPECT_EQ(kvt::staff::ComAsteriscos(QString(), 19, [](const QString&) { return 0.0; }).size(), 1000);
}

// Prepares what the two receipt screens take from outside: the city, the INI file, the registered
// screens and a PDF device as the current printer.
class Recibos : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        FolhaTest::SetUp();
        // The spaces around the city are deliberate: the screens and the printed receipts must
        // show it trimmed.
        gCidadeEmpresa = QStringLiteral(" CAMPINAS ");
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        kvt::staff::registraTelasStaff();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    // The printer choice accepted and the PDF given a file.
    void aceitaImpressoraPdf()
    {
        // The answers are queued before the key that starts printing, in the order the program
        // asks: first the printer, then the name of the PDF file.
        aceitaImpressora();
        ui.expectFile(saida.filePath("recibo.pdf"));
    }
    QTemporaryDir saida;
};

// Walks the RPA screen by keyboard from its defaults to the printed form. CPF and name are stored
// in the INI file before the screen is created, so that it opens with them filled. The identity
// number is not stored, and this is what the F6 check later finds missing.
TEST_F(Recibos, RpaDefaultsChecksAndTheForm)
{
    GravaIni(QStringLiteral("RPA"), QStringLiteral("CPF"), QStringLiteral("111.222.333-44"), gArquivoIni);
    GravaIni(QStringLiteral("RPA"), QStringLiteral("Nome"), QStringLiteral("JOSE TECNICO"), gArquivoIni);
    kvt::staff::emissao_rpa t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_razao_social"));
    EXPECT_EQ(t.txt_razao_social->text(), QStringLiteral("AUTO POSTO TESTE"));
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("130,00"));
    EXPECT_EQ(t.txt_cpf->text(), QStringLiteral("111.222.333-44"));
    EXPECT_EQ(t.txt_nome->text(), QStringLiteral("JOSE TECNICO"));
    EXPECT_EQ(t.txt_cidade->text(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/03/2005"));

    // A wrong CNPJ keeps the focus; Enter walks on.
    ui.expectMessage(QStringLiteral("está com o dígito errado!"));
    // The digits typed end in 00 where the check digits should be 95, so Enter shows the message
    // and stays in the box. Any message must be announced to the test before the key that brings
    // it up.
    d.enter().typeHere("12345678000100").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_cgc"));
    d.replace("msk_cgc", "12345678000195").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_proveniente"));
    // The amount is formatted when Enter leaves the box: 1250.5 becomes 1.250,50, with the typed
    // point taken as the decimal mark.
    d.enter().typeHere("1250.5").enter();
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("1.250,50"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cpf"));
    // F6 asks to print from anywhere on the screen. The first missing field stops it and receives
    // the focus, so the next keys are typed straight into it.
    ui.expectMessage(QStringLiteral("Informe o número da identidade."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_identidade"));
    d.typeHere("1234567").enter().typeHere("SSP/SP").enter().enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_nome"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    // Enter on the print button opens the dialogs, so their answers must already be waiting.
    aceitaImpressoraPdf();
    d.enter();
    const QString log = Printer().operationLog();
    // The form repeats the amount in four places. The date is printed in three separate pieces,
    // and the CNPJ without its punctuation.
    EXPECT_EQ(log.count(QStringLiteral("\"1.250,50\"")), 4) << log.toStdString();
    for (const char* esperado : {"\"12345678000195\"", "\"15\"", "\"03\"", "\"2005\"", "\"JOSE TECNICO\"", "\"SSP/SP\""})
        EXPECT_TRUE(log.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(log.contains(QStringLiteral("Cinquenta Centavos.****")));   // the rest of the words, then asterisks
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("rpa.txt"), log.toUtf8()));
}

// On plain paper the program draws its own frame. Its lines must follow the last employee name in
// the log, and the title comes after the first four lines.
TEST_F(Recibos, PlainPaperDrawsItsFrameAfterTheTexts)
{
    // The employee has to exist before the screen is built, since the list is filled from the
    // database.
    funcionario({7, QStringLiteral("JOAO BATISTA MOREIRA"), "1500"});
    kvt::staff::emissao_recibo t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/03/2005"));
    d.typeHere("250").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcboFuncionario"));
    d.choose("dtcboFuncionario", "JOAO BATISTA MOREIRA").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_proveniente"));
    // Choosing from the list also fills the name box, which is the name printed on the receipt.
    EXPECT_EQ(t.txt_funcionario->text(), QStringLiteral("JOAO BATISTA MOREIRA"));
    d.typeHere("ADIANTAMENTO DE SALARIO").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    aceitaImpressoraPdf();
    d.enter();
    ScreenDriver{&t};
    // After printing, the focus waits on Novo, ready for the next receipt.
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    const QStringList ops = Printer().operationLog().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(ops.size(), 16);
    // Positions in the log give the drawing order. A log without any line gives -1, which also
    // fails the comparison below.
    const int primeiraLinha = int(ops.indexOf(QRegularExpression(QStringLiteral("^line .*"))));
    const int ultimoTexto = int(ops.lastIndexOf(QRegularExpression(QStringLiteral("^text .*\"JOAO BATISTA MOREIRA\"$"))));
    EXPECT_GT(primeiraLinha, ultimoTexto);
    EXPECT_TRUE(ops[primeiraLinha + 4].contains(QStringLiteral("R E C I B O")));
    // The rule under the title crosses the full 20 cm width at a height of 13.7, one pixel-width
    // pen included in the text compared.
    EXPECT_TRUE(ops[primeiraLinha + 5].startsWith(QStringLiteral("line 0.000 13.700 20.000 13.700 w1")))
        << ops[primeiraLinha + 5].toStdString();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("recibo_papel.txt"), Printer().operationLog().toUtf8()));
}

// With the preprinted form chosen, the amount in words is cut to the space available. 777777.77 is
// used because its words are long: the whole text must be absent from the log while its first 20
// characters open one of the printed texts.
TEST_F(Recibos, TheFormCutsTheWordsAndNovoWalksDownTheList)
{
    funcionario({7, QStringLiteral("ANA PAULA"), "1500"});
    funcionario({8, QStringLiteral("BRUNO LIMA"), "1500"});
    kvt::staff::emissao_recibo t;
    ScreenDriver d(&t);
    d.focus("chk_formulario").key(Qt::Key_Space).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.focus("txt_valor").typeHere("777777.77").enter();
    d.choose("dtcboFuncionario", "ANA PAULA").enter().typeHere("SERVICOS").enter();
    aceitaImpressoraPdf();
    d.enter();
    ScreenDriver{&t};
    const QString log = Printer().operationLog();
    // The expected words come from the same function the program offers for amounts, so only the
    // cutting is under test here.
    const QString extenso = ValorExtenso(*kvt::Currency::parse(QStringLiteral("777777.77")));
    EXPECT_FALSE(log.contains(extenso));
    EXPECT_TRUE(log.contains(QStringLiteral("\"") + extenso.left(20))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"777.777,77\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("\"CAMPINAS, 15 de Março de 2005.\"")));

    // Novo: the next employee, the name box empty; past the last nobody is chosen.
    d.key(Qt::Key_F2);
    EXPECT_EQ(t.dtcboFuncionario->currentText(), QStringLiteral("BRUNO LIMA"));
    EXPECT_EQ(t.txt_funcionario->text(), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    d.click("cmd_novo");
    EXPECT_EQ(t.dtcboFuncionario->currentIndex(), -1);
    ui.expectMessage(QStringLiteral("Escolha o funcionario."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcboFuncionario"));
}

// A refused amount is never printed nor spelled out; the amount typed without its format and F6
// pressed in its box prints that amount, in figures and words of the same reading.
TEST_F(Recibos, TheValueBoxIsReadOnceWhenF6IsPressedInIt)
{
    // All the personal fields are stored in advance, so the amount is the only thing that can stop
    // F6 from printing.
    for (const auto& [chave, valor] : {std::pair{"CPF", "111.222.333-44"}, {"Identidade", "1234567"},
                                       {"Orgao Emissor", "SSP/SP"}, {"Nome", "JOSE TECNICO"}})
        GravaIni(QStringLiteral("RPA"), QString::fromLatin1(chave), QString::fromLatin1(valor), gArquivoIni);
    {
        kvt::staff::emissao_rpa t;
        ScreenDriver d(&t);
        // Every box shows what it holds whole, the largest amount included.
        for (const QLineEdit* caixa : t.findChildren<QLineEdit*>())
            EXPECT_FALSE(kvt::test::textoCortado(caixa)) << caixa->objectName().toStdString();
        // The second argument measures a text the box does not hold at the moment: the largest
        // amount and a name of 40 wide letters must fit too.
        EXPECT_FALSE(kvt::test::textoCortado(t.txt_valor, QStringLiteral("9.999.999.999,99")));
        EXPECT_FALSE(kvt::test::textoCortado(t.txt_nome, QString(40, u'X')));
        const QString antes = Printer().operationLog();
        kvt::test::RecusaNaCaixa(d, ui, QStringLiteral("txt_valor"), Qt::Key_F6, QStringLiteral("Informe o valor."));
        // An unchanged log proves that the refused amount printed nothing.
        EXPECT_EQ(Printer().operationLog(), antes);
        d.typeHere("1250.5");
        // The box shows the typed point as a comma but has no thousands separator or second
        // decimal yet, which shows that the amount is still unformatted when F6 arrives.
        EXPECT_EQ(t.txt_valor->text(), QStringLiteral("1250,5"));
        aceitaImpressoraPdf();
        d.key(Qt::Key_F6);
        const QString log = Printer().operationLog();
        EXPECT_EQ(log.count(QStringLiteral("\"1.250,50\"")), 4) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Cinquenta Centavos.****"))) << log.toStdString();
    }
    funcionario({7, QStringLiteral("JOAO BATISTA MOREIRA"), "1500"});
    kvt::staff::emissao_recibo t;
    ScreenDriver d(&t);
    // The employee and the description are filled first, so the refusal that follows can only be
    // about the amount.
    d.choose("dtcboFuncionario", "JOAO BATISTA MOREIRA").enter().typeHere("ADIANTAMENTO").enter();
    kvt::test::RecusaNaCaixa(d, ui, QStringLiteral("txt_valor"), Qt::Key_F6, QStringLiteral("Informe o valor."));
    d.typeHere("250,5");
    aceitaImpressoraPdf();
    d.key(Qt::Key_F6);
    const QString log = Printer().operationLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\"R$  (250,50)\""))) << log.toStdString();
    // The words are expected for 250.50, the same amount as the figures, although the box held
    // just "250,5".
    EXPECT_TRUE(log.contains(QStringLiteral("(") + ValorExtenso(*kvt::Currency::parse(QStringLiteral("250.50"))) + u')'));
}

}  // namespace
