// The benefit receipts: the month each names, the quantity in words, a name typed as it is, the
// company block, and the alternative basket receipt of the settings.

#include "folha_fixture.h"

#include "platform/clock.h"
#include "shell/kvt_impressao.h"
#include "staff/recibo_beneficio.h"
#include "staff/telas_staff.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::test::ScreenDriver;

// Adds to the payroll installation what a receipt prints: the city, an employee with a CPF and the
// company's address. The tests drive the screens and then read the printed text through texto().
class Beneficios : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it resets the global variables, which would wipe the city
        // set below, and it inserts the company that is altered at the end.
        FolhaTest::SetUp();
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
        kvt::staff::registraTelasStaff();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 3;
        // The apostrophe and the double quotes have to survive the list, the name box and the
        // printed receipt unchanged.
        f.Nome = QStringLiteral("ANA D'ÁVILA \"ANINHA\"");
        f.Situacao = QStringLiteral("A");
        f.CPF = QStringLiteral("123.456.789-09");
        ASSERT_TRUE(f.Incluir());
        cEmpresa e;
        // The company is loaded before it is altered, so the name and CGC written by the base
        // SetUp stay in the record.
        ASSERT_TRUE(e.LocalizarCodigo(1));
        e.Endereco = QStringLiteral("RUA DAS FLORES, 10");
        e.Bairro = QStringLiteral("CENTRO");
        e.Cidade = QStringLiteral("CAMPINAS");
        e.UF = QStringLiteral("SP");
        ASSERT_TRUE(e.Alterar());
    }
    void TearDown() override
    {
        // The tests fix the clock for the whole process, so it is released here or the next test
        // would inherit the date.
        kvt::clock::reset();
        FolhaTest::TearDown();
    }
    QString texto() const { return QString::fromLatin1(roteiro); }
};

TEST_F(Beneficios, TheBasketInJanuaryNamesDecemberBefore)
{
    // The clock is set before the screen is built, because the screen already shows its date when
    // the first check runs.
    kvt::clock::set(QDateTime(QDate(2005, 1, 10), QTime(9, 0)));
    kvt::staff::emissao_cesta_basica t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/01/2005"));
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("60,26"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    d.typeHere("75").enter();
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("75,00"));
    d.choose("dbcbo_funcionario", "ANA D'ÁVILA \"ANINHA\"").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    EXPECT_EQ(t.txt_funcionario->text(), QStringLiteral("ANA D'ÁVILA \"ANINHA\""));
    // Both answers are queued before F9, the printer choice first and the preview after it.
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Recibo de Cesta Básica"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("recibo_cesta_basica.txt"), roteiro));
    // The receipt is dated by the screen's 15/01/2005, not by the clock's 10/01, and the month it
    // names is the one before, which crosses into 2004.
    for (const char* esperado : {"Dezembro de 2004.", "R$ 75,00", "(Setenta e Cinco Reais.)", "123.456.789-09",
                                 "ANA D'ÁVILA \"ANINHA\"", "CAMPINAS, 15 de Janeiro de 2005.",
                                 "AUTO POSTO TESTE  C.N.P.J.: 12.345.678/0001-95", "RUA DAS FLORES, 10 - CENTRO - CAMPINAS/SP"})
        EXPECT_TRUE(texto().contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto().toStdString();
}

TEST_F(Beneficios, VouchersInDecemberNameJanuaryAfterAndATypedNameHasNoCpf)
{
    // From 5 December the screen proposes the last day of the month, and the receipt names the
    // following month, January 2006.
    kvt::clock::set(QDateTime(QDate(2005, 12, 5), QTime(9, 0)));
    kvt::staff::emissao_vale_transporte t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("31/12/2005"));
    EXPECT_EQ(t.txt_quantidade->text(), QStringLiteral("52"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    // Leaving the list with nobody chosen opens the name box.
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    d.typeHere("JOSE AVULSO").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    // The two backspaces remove the proposed 52; what is left after typing x0 is refused as a
    // quantity.
    d.focus("txt_quantidade").key(Qt::Key_Backspace).key(Qt::Key_Backspace).typeHere("x0");
    ui.expectMessage(QStringLiteral("Informe a quantidade de vale."));
    d.key(Qt::Key_F9);
    d.replace("txt_quantidade", "1");
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_TRUE(texto().contains(QStringLiteral("1 (Um) vale(s)-transporte"))) << texto().toStdString();
    EXPECT_TRUE(texto().contains(QStringLiteral("Janeiro de 2006.")));
    EXPECT_TRUE(texto().contains(QStringLiteral("JOSE AVULSO")));
    // The voucher quantity is a count, so its words must carry no currency name.
    EXPECT_FALSE(texto().contains(QStringLiteral("Real")));
}

TEST_F(Beneficios, QuantitiesInWordsAndTheAlternativeReceipt)
{
    EXPECT_EQ(kvt::staff::QuantidadeExtenso(1), QStringLiteral("Um"));
    // The fragment Rea catches both Real and Reais.
    EXPECT_FALSE(kvt::staff::QuantidadeExtenso(52).contains(QStringLiteral("Rea")));
    EXPECT_TRUE(kvt::staff::QuantidadeExtenso(52).endsWith(QStringLiteral("Dois")));
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    // With nothing written for the section yet, the answer is an empty name.
    EXPECT_EQ(kvt::staff::ReciboCestaAlternativo(QStringLiteral("Auto Posto Teste")), QString());
    GravaIni(QStringLiteral("RECIBO CESTA BASICA"), QStringLiteral("Empresas"), QStringLiteral("*POSTO*"), gArquivoIni);
    GravaIni(QStringLiteral("RECIBO CESTA BASICA"), QStringLiteral("Relatorio"), QStringLiteral("lst_cesta_basica_2"), gArquivoIni);
    // The mask *POSTO* matches Auto Posto Teste, so the comparison ignores case; Comercial Teste
    // does not fit it and gets the empty name.
    EXPECT_EQ(kvt::staff::ReciboCestaAlternativo(QStringLiteral("Auto Posto Teste")), QStringLiteral("lst_cesta_basica_2"));
    EXPECT_EQ(kvt::staff::ReciboCestaAlternativo(QStringLiteral("Comercial Teste")), QString());
}

}  // namespace
