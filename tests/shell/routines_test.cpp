// The shared state, the settings-file routines, the parameter string and the small text routines.

#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

using kvt::Currency;
using kvt::ErroConversao;

namespace {

class Rotinas : public kvt::test::KvtTest {
protected:
    // The globals belong to the whole process, so they are cleared on both sides of a test: no
    // leftover reaches it, and it leaves none behind.
    void SetUp() override { ResetaVariaveisGlobais(); }
    void TearDown() override { ResetaVariaveisGlobais(); }
};

// ---------------------------------------------------------------------------------------------
// Shared state and settings

TEST_F(Rotinas, ResetaVariaveisGlobaisRestoresTheStartState)
{
    // The values set here differ from the start state; a global that already held its default
    // would pass even if the reset forgot it.
    gEmpresa = 3;
    gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
    gUsuario = 7;
    gNivelAcessoUsuario = 2;
    gDataDef = QDate(2020, 1, 1);
    gDataInicial = QDate(2020, 1, 1);
    gString = QStringLiteral("a|@|");
    gSql = QStringLiteral("SELECT");
    gAccess = true;
    gSqlServer = true;
    gPortaBD = QStringLiteral(",1433");
    gImpressoraMatricial = true;
    gPrecoVenda = Currency(5);
    gVersao = QStringLiteral("1008.08a");

    ResetaVariaveisGlobais();

    EXPECT_EQ(gEmpresa, 0);
    EXPECT_TRUE(gNomeEmpresa.isEmpty());
    EXPECT_EQ(gUsuario, 0);
    EXPECT_EQ(gNivelAcessoUsuario, 0);
    EXPECT_EQ(gDataDef, QDate(2024, 6, 15));  // today, by the test clock
    // The two dates reset differently: gDataDef goes back to the current day, while the start of
    // the period becomes an invalid date.
    EXPECT_FALSE(gDataInicial.isValid());
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_TRUE(gSql.isEmpty());
    EXPECT_FALSE(gAccess || gMySql || gSqlServer || gOracle);
    // The port's start value is not empty, and the comma in front is part of the stored text.
    EXPECT_EQ(gPortaBD, ",4949");
    EXPECT_FALSE(gImpressoraMatricial);
    EXPECT_TRUE(gPrecoVenda.isZero());
    EXPECT_TRUE(gVersao.isEmpty());
}

TEST_F(Rotinas, NomeNivelAcesso)
{
    // Levels 1 to 5 have names; the values just outside, 0 and 6, and a negative one give an empty
    // text instead of an error.
    const std::pair<int, const char*> casos[] = {
        {1, "Desenvolvimento"}, {2, "Diretoria"}, {3, "Gerência"}, {4, "Operação"},
        {5, "Digitação"}, {0, ""}, {6, ""}, {-1, ""}};
    for (const auto& [nivel, nome] : casos)
        EXPECT_EQ(NomeNivelAcesso(nivel), QString::fromUtf8(nome)) << nivel;
}

TEST_F(Rotinas, LeIniAndGravaIni)
{
    const QString ini = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    // The file starts out empty, so the sections and keys read below come from GravaIni.
    root.write(ini, QByteArray());
    // a file that does not exist reads "" and is not created
    EXPECT_EQ(LeIni(QStringLiteral("LOCAL"), QStringLiteral("Drive"), QStringLiteral("C:\\nada.ini")), "");
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\nada.ini"))));

    GravaIni(QStringLiteral("SGBD"), QStringLiteral("Gerenciador de Banco de Dados"),
             QStringLiteral("ACCESS"), ini);
    GravaIni(QStringLiteral("LOCAL"), QStringLiteral("Drive"), QString(), ini);
    // Section and key are found without regard to case, though they were written in mixed case.
    EXPECT_EQ(LeIni(QStringLiteral("sgbd"), QStringLiteral("GERENCIADOR DE BANCO DE DADOS"), ini), "ACCESS");
    // present but empty reads like missing
    EXPECT_EQ(LeIni(QStringLiteral("LOCAL"), QStringLiteral("Drive"), ini), "");
    EXPECT_EQ(LeIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio BD"), ini), "");

    // a value of 300 characters reads as its first 254
    GravaIni(QStringLiteral("LOCAL"), QStringLiteral("Longo"), QString(300, u'x'), ini);
    // The cut at 254 characters is silent, so longer settings come back shortened without an
    // error.
    EXPECT_EQ(LeIni(QStringLiteral("LOCAL"), QStringLiteral("Longo"), ini), QString(254, u'x'));

    // a write on a missing file creates it
    const QString novo = QStringLiteral("C:\\Varneto.Net\\novo.ini");
    GravaIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), QStringLiteral("SIM"), novo);
    EXPECT_EQ(LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), novo), "SIM");
}

// ---------------------------------------------------------------------------------------------
// Parameter string

struct CampoCase {
    // n counts fields from 1; esperado is empty both for an empty field and for one that doesn't
    // exist, so callers can't tell the two apart.
    const char* texto;
    int n;
    const char* esperado;
};

// This suite doesn't derive from Rotinas, so nothing resets the globals around its cases; the test
// sets and clears gString itself.
class RetiraCampoTabela : public ::testing::TestWithParam<CampoCase> {};

TEST_P(RetiraCampoTabela, ReadsTheField)
{
    const CampoCase& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    const QString esperado = QString::fromUtf8(c.esperado);
    // The three routines must agree on every row. The first two take the same arguments in
    // opposite order, and the third reads gString.
    EXPECT_EQ(RetiraCampo(texto, c.n), esperado) << c.texto << " field " << c.n;
    EXPECT_EQ(RetiraCampoTexto(c.n, texto), esperado) << c.texto << " field " << c.n;
    gString = texto;
    EXPECT_EQ(RetiraGString(c.n), esperado) << c.texto << " field " << c.n;
    gString.clear();
}

// A field counts when |@| stands behind it, which is why b in a|@|b is not found. In x|@|@|y|@|
// the first separator uses up the bar behind its @, so the search goes on from the second @ and
// reaches the next full separator after y: field 2 is @|y. A lone | or @ is ordinary text.
INSTANTIATE_TEST_SUITE_P(Casos, RetiraCampoTabela, ::testing::Values(
    CampoCase{"abc", 1, ""},           // no separator: no field
    CampoCase{"a|@|b|@|", 1, "a"},
    CampoCase{"a|@|b|@|", 2, "b"},
    CampoCase{"a|@|b|@|", 3, ""},
    CampoCase{"a|@|b|@|", 0, ""},
    CampoCase{"a|@|b|@|", -1, ""},
    CampoCase{"a|@||@|c|@|", 2, ""},   // an empty field
    CampoCase{"a|@||@|c|@|", 3, "c"},
    CampoCase{"x|@|@|y|@|", 2, "@|y"}, // the scan starts again behind a separator
    CampoCase{"a|@|b", 2, ""},         // b has no separator behind it
    CampoCase{"", 1, ""},
    CampoCase{"|@|", 1, ""},
    CampoCase{"a|b@c|@|", 1, "a|b@c"},
    CampoCase{"1|@|Ação|@|", 2, "Ação"}));

// ---------------------------------------------------------------------------------------------
// Small text routines

TEST_F(Rotinas, SomenteNumerosAndContemLetra)
{
    EXPECT_EQ(SomenteNumeros(QStringLiteral("123.456.789-01")), "12345678901");
    EXPECT_EQ(SomenteNumeros(QStringLiteral("abc")), "");
    EXPECT_EQ(SomenteNumeros(QString()), "");
    // The digits are simply run together, so the blank between area code and number leaves no
    // trace.
    EXPECT_EQ(SomenteNumeros(QStringLiteral("(11) 3456-7890")), "1134567890");

    EXPECT_TRUE(ContemLetra(QStringLiteral("12A")));
    EXPECT_TRUE(ContemLetra(QStringLiteral("gasolina")));
    EXPECT_FALSE(ContemLetra(QStringLiteral("123")));
    EXPECT_FALSE(ContemLetra(QString()));
    EXPECT_FALSE(ContemLetra(QStringLiteral("12,5-3*")));
    // Accented letters don't count as letters here, so a text made of nothing else is reported as
    // having none.
    EXPECT_FALSE(ContemLetra(QStringLiteral("çã")));  // only "A" to "Z" and "a" to "z"
}

TEST_F(Rotinas, DigitoAlfanumerico)
{
    // Values from 10 on continue with letters: 10 is A, 15 is F, and 35 is Z, the last one tried.
    const std::pair<int, const char*> casos[] = {
        {0, "0"}, {9, "9"}, {10, "A"}, {11, "B"}, {15, "F"}, {35, "Z"}};
    for (const auto& [n, d] : casos) EXPECT_EQ(DigitoAlfanumerico(n), QString::fromLatin1(d)) << n;
}

TEST_F(Rotinas, ConverteNumeroNota)
{
    // Dots and hyphens are dropped before the conversion, so 123.456-7 is read as 1234567.
    EXPECT_EQ(ConverteNumeroNota(QStringLiteral("123.456-7")), 1234567);
    EXPECT_EQ(ConverteNumeroNota(QStringLiteral("000.012")), 12);
    EXPECT_EQ(ConverteNumeroNota(QStringLiteral("0000000000000042")), 42);  // zeros in front do not overflow
    // This is the largest 32-bit signed value, the last that converts; one more, in the final case
    // below, overflows.
    EXPECT_EQ(ConverteNumeroNota(QStringLiteral("2147483647")), 2147483647);
    // The block catches the exception itself because the error number matters, not just that
    // something was thrown; ADD_FAILURE is reached if nothing is.
    try {
        ConverteNumeroNota(QStringLiteral("abc"));
        ADD_FAILURE() << "no digit converted";
    } catch (const ErroConversao& e) {
        EXPECT_EQ(e.numero(), ErroConversao::TiposIncompativeis);
        EXPECT_EQ(e.descricao(), "Tipos incompatíveis");
    }
    EXPECT_THROW(ConverteNumeroNota(QString()), ErroConversao);
    try {
        // Too large a number must be told apart from a text without digits: the first is Estouro,
        // the second TiposIncompativeis.
        ConverteNumeroNota(QStringLiteral("2.147.483.648"));
        ADD_FAILURE() << "more than a Long converted";
    } catch (const ErroConversao& e) {
        EXPECT_EQ(e.numero(), ErroConversao::Estouro);
    }
}

struct CelulaCase {
    const char* celula;
    std::optional<const char*> valor;  // nullopt: conversion error
};

class CalculaCelulaTabela : public ::testing::TestWithParam<CelulaCase> {};

TEST_P(CalculaCelulaTabela, AddsOrSubtracts)
{
    const CelulaCase& c = GetParam();
    const QString celula = QString::fromUtf8(c.celula);
    if (c.valor) {
        // Results are compared as Currency values, so 1001 matches the sum of 1.000,50 and 0,5
        // whatever the number of decimals written.
        EXPECT_EQ(CalculaCelula(celula), *Currency::parseBR(QString::fromUtf8(*c.valor))) << c.celula;
    } else {
        EXPECT_THROW(CalculaCelula(celula), ErroConversao) << c.celula;
    }
}

// The cell is split at its rightmost sign and both sides must be plain numbers. In -5+3 the split
// falls at the plus, giving -5 and 3, so -2. In 5+-3 it falls at the minus and leaves 5+, which is
// no number; 1+2+3 fails the same way on 1+2. A lone -5 has nothing to the left of its sign. Blank
// cells are the exception and give 0.
INSTANTIATE_TEST_SUITE_P(Casos, CalculaCelulaTabela, ::testing::Values(
    CelulaCase{"12,5+7,5", "20"},
    CelulaCase{"100-30,25", "69,75"},
    CelulaCase{"1000+250", "1250"},
    CelulaCase{"1.000,50+0,5", "1001"},
    CelulaCase{" 12 + 3 ", "15"},
    CelulaCase{"-5+3", "-2"},       // the rightmost sign is the operator
    CelulaCase{"", "0"},
    CelulaCase{"   ", "0"},
    CelulaCase{"5+-3", std::nullopt},   // the left part keeps a sign
    CelulaCase{"1+2+3", std::nullopt},
    CelulaCase{"abc+1", std::nullopt},
    CelulaCase{"5+", std::nullopt},
    CelulaCase{"-5", std::nullopt},
    CelulaCase{"12,5", std::nullopt}));  // no operator: callers ask CelulaTemOperador first

TEST_F(Rotinas, CelulaTemOperador)
{
    EXPECT_TRUE(CelulaTemOperador(QStringLiteral("12+3")));
    EXPECT_TRUE(CelulaTemOperador(QStringLiteral("12-3")));
    // A leading minus counts as an operator too, so a true answer doesn't promise that
    // CalculaCelula succeeds: it throws for a cell such as -5.
    EXPECT_TRUE(CelulaTemOperador(QStringLiteral("-3")));
    EXPECT_FALSE(CelulaTemOperador(QStringLiteral("1.234,56")));
    EXPECT_FALSE(CelulaTemOperador(QString()));
}

TEST_F(Rotinas, CentralizaFormCentresOnTheScreen)
{
    QWidget form;
    form.resize(300, 200);
    CentralizaForm(&form);
    // The window's own screen comes first, as on a desktop with several screens; the primary one
    // stands in when it has none.
    QScreen* tela = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    ASSERT_NE(tela, nullptr);
    // This is the full screen, including the space a taskbar may take, and its x and y need not be
    // 0 on a second screen.
    const QRect area = tela->geometry();
    const QSize tamanho = form.frameGeometry().size();
    // Sizes include the window frame and the halves are whole-number divisions. On a screen 801
    // wide starting at x 0, a window 300 wide with no frame would begin at 250.
    EXPECT_EQ(form.frameGeometry().topLeft(),
              QPoint(area.x() + (area.width() - tamanho.width()) / 2,
                     area.y() + (area.height() - tamanho.height()) / 2));
    CentralizaForm(nullptr);  // nothing to centre
}

}  // namespace
