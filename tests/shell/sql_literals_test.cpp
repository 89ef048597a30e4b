// SQL literals of the database kind, the appenders of gSql, typed numbers, key filters, the
// database error message and the creation of an empty database file.

#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using kvt::Currency;
using kvt::ErroConversao;

namespace {

enum class Tipo { Access, SqlServer, Outro };

// Sets all four flags in one go, so exactly one is on after the call, whatever was set before;
// gMySql plays the part of Outro. A loop can therefore change from one kind to the next without a
// reset.
void usaTipo(Tipo t)
{
    gAccess = t == Tipo::Access;
    gSqlServer = t == Tipo::SqlServer;
    gMySql = t == Tipo::Outro;
    gOracle = false;
}

// The parse result is dereferenced at once, so the text must be a valid Brazilian number: points
// group thousands and the comma starts the decimals.
Currency br(const char* texto) { return *Currency::parseBR(QString::fromUtf8(texto)); }

// The kind flags and gSql are process-wide, so they are reset on both sides of each test;
// otherwise the kind chosen by one test would decide the literals of the next.
class Sql : public kvt::test::KvtTest {
protected:
    void SetUp() override { ResetaVariaveisGlobais(); }
    void TearDown() override { ResetaVariaveisGlobais(); }
};

// ---------------------------------------------------------------------------------------------
// Literals

TEST_F(Sql, LiteralsAreTheSameOnBothEngines)
{
    // Both kinds run against the same expected strings, so a format that drifts for just one of
    // them fails here.
    for (Tipo t : {Tipo::Access, Tipo::SqlServer}) {
        usaTipo(t);
        EXPECT_EQ(DataSql(QDate(2024, 12, 31)), "'2024-12-31'");
        EXPECT_EQ(DataSql(QDate(2024, 1, 5)), "'2024-01-05'");
        // The QDateTime form drops the time, and HoraSql below drops the date of its QDateTime in
        // the same way.
        EXPECT_EQ(DataSql(QDateTime(QDate(2024, 12, 31), QTime(10, 30))), "'2024-12-31'");
        EXPECT_EQ(DataSql(QDate()), "Null");                   // a date not set
        EXPECT_EQ(DataSql(QDate(1899, 12, 30)), "Null");       // the zero date
        EXPECT_EQ(HoraSql(QTime(10, 30)), "'10:30:00'");
        EXPECT_EQ(HoraSql(QDateTime(QDate(2024, 12, 31), QTime(7, 5, 9))), "'07:05:09'");
        EXPECT_EQ(BooleanoSql(-1), "1");
        EXPECT_EQ(BooleanoSql(1), "0");                        // only -1 is True
        EXPECT_EQ(BooleanoSql(0), "0");
        // A bool has to reach its own overload: converted to int, true would become 1, which gives
        // "0" by the rule above.
        EXPECT_EQ(BooleanoSql(true), "1");
        EXPECT_EQ(BooleanoSql(false), "0");
        EXPECT_EQ(TextoSql(QStringLiteral("O'Brien")), "'O''Brien'");
        EXPECT_EQ(TextoSql(QString()), "''");
        EXPECT_EQ(ArredondaSql(QStringLiteral("Valor"), 2), "ROUND(Valor, 2)");
        EXPECT_EQ(ArredondaSql(QStringLiteral("[Valor Total] * 2"), 0), "ROUND([Valor Total] * 2, 0)");
    }
}

// An unsupported kind yields an empty string and no error, so a statement built from these
// literals would lack its values. TextoSql does not look at the kind.
TEST_F(Sql, OtherKindsGiveEmptyLiterals)
{
    usaTipo(Tipo::Outro);
    EXPECT_EQ(DataSql(QDate(2024, 12, 31)), "");
    EXPECT_EQ(HoraSql(QTime(10, 30)), "");
    EXPECT_EQ(BooleanoSql(-1), "");
    EXPECT_EQ(ValorSql(Currency(5)), "");
    EXPECT_EQ(ArredondaSql(QStringLiteral("Valor"), 2), "");
    EXPECT_EQ(TextoSql(QStringLiteral("O'Brien")), "'O''Brien'");  // the same for every kind
    gMySql = false;  // no kind at all
    EXPECT_EQ(DataSql(QDate(2024, 12, 31)), "");
}

// The integer part is padded to ten places and a minus sign takes up one of them: 1234,5 becomes
// 0000001234.5000, while -5 becomes a sign, nine digits and .0000, fifteen characters in both
// cases. Values too long for the form grow beyond it and are not cut.
TEST_F(Sql, ValorSqlHasTheTenDigitForm)
{
    usaTipo(Tipo::SqlServer);
    const std::pair<Currency, const char*> casos[] = {
        {br("1234,5"), "0000001234.5000"},
        {Currency(-5), "-000000005.0000"},
        {Currency(), "0000000000.0000"},
        {br("0,0001"), "0000000000.0001"},
        {br("-0,0001"), "-000000000.0001"},
        {br("9.999.999.999,9999"), "9999999999.9999"},
        {br("-999.999.999,9999"), "-999999999.9999"},
        // beyond the form: every digit kept, still a valid literal
        {br("12.345.678.901"), "12345678901.0000"},
        {br("-1.234.567.890"), "-1234567890.0000"}};
    for (const auto& [valor, texto] : casos) EXPECT_EQ(ValorSql(valor), texto) << texto;
    // Access gives the same four decimals here, although AdicionaValorSql rounds to two for that
    // kind.
    usaTipo(Tipo::Access);
    EXPECT_EQ(ValorSql(br("1234,5")), "0000001234.5000");
}

// Two quotes in a row become four, so text that is already doubled gets doubled again; apply it
// once per value.
TEST_F(Sql, DuplicaAspas)
{
    EXPECT_EQ(DuplicaAspas(QStringLiteral("O'Brien")), "O''Brien");
    EXPECT_EQ(DuplicaAspas(QStringLiteral("''")), "''''");
    EXPECT_EQ(DuplicaAspas(QStringLiteral("sem aspas")), "sem aspas");
}

// ---------------------------------------------------------------------------------------------
// Appenders of gSql

struct AdicionaCase {
    const char* nome;
    Tipo tipo;
    // The four appenders share this signature, which lets a single test body call them through a
    // pointer.
    void (*rotina)(int, const QString&, const QString&);
    // With 1, texto1 is converted and texto2 follows as it is; with 2, texto1 is copied and texto2
    // is converted. For another value AdicionaValorSql joins both texts unconverted, while the
    // date, integer and text appenders add nothing.
    int modo;
    const char* texto1;
    const char* texto2;
    std::optional<const char*> acrescimo;  // what gSql gains; nullopt: conversion error
};

// KvtTest is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Adiciona : public kvt::test::KvtTest, public ::testing::WithParamInterface<AdicionaCase> {
protected:
    void SetUp() override { ResetaVariaveisGlobais(); }
    void TearDown() override { ResetaVariaveisGlobais(); }
};

TEST_P(Adiciona, AppendsToGSql)
{
    const AdicionaCase& c = GetParam();
    usaTipo(c.tipo);
    // The text set beforehand shows that the routine appends and does not replace.
    const QString antes = QStringLiteral("SELECT * FROM X WHERE ");
    gSql = antes;
    const QString t1 = QString::fromUtf8(c.texto1), t2 = QString::fromUtf8(c.texto2);
    if (c.acrescimo) {
        c.rotina(c.modo, t1, t2);
        EXPECT_EQ(gSql, antes + QString::fromUtf8(*c.acrescimo));
    } else {
        // Conversion has to happen before anything is appended. With "Valor = " and "1.2.3",
        // appending the prefix first would leave half a condition in gSql, which the next check
        // would catch.
        EXPECT_THROW(c.rotina(c.modo, t1, t2), ErroConversao);
        EXPECT_EQ(gSql, antes) << "gSql changed on a conversion error";
    }
}

// GoogleTest builds the test's name from this, so each nome must be unique within its suite and
// hold only letters, digits or underscores.
std::string nomeDoCaso(const ::testing::TestParamInfo<AdicionaCase>& info) { return info.param.nome; }

// The kind sets the number of decimals: 1234,5 ends in .50 for Access and in .5000 for SqlServer.
// Halves move away from zero, so 0,005 gives 0.01 and -0,005 gives -0.01. Input is stricter than
// in ConverteValor: empty text is an error, and 1.2.3 fails because its points do not group
// thousands.
INSTANTIATE_TEST_SUITE_P(Valor, Adiciona, ::testing::Values(
    AdicionaCase{"AccessDuasCasas", Tipo::Access, AdicionaValorSql, 1, "1234,5", ",", "0000001234.50,"},
    AdicionaCase{"SqlServerQuatroCasas", Tipo::SqlServer, AdicionaValorSql, 1, "1234,5", ",", "0000001234.5000,"},
    AdicionaCase{"PrefixoNegativo", Tipo::Access, AdicionaValorSql, 2, "Valor = ", "-5", "Valor = -000000005.00"},
    AdicionaCase{"Milhares", Tipo::SqlServer, AdicionaValorSql, 2, "Valor > ", "1.234.567,891", "Valor > 0001234567.8910"},
    AdicionaCase{"MeioAfastaDoZero", Tipo::Access, AdicionaValorSql, 1, "0,005", "", "0000000000.01"},
    AdicionaCase{"MeioNegativo", Tipo::Access, AdicionaValorSql, 1, "-0,005", "", "-000000000.01"},
    AdicionaCase{"OutroModoSemConversao", Tipo::Access, AdicionaValorSql, 3, "abc", "def", "abcdef"},
    AdicionaCase{"OutroTipo", Tipo::Outro, AdicionaValorSql, 1, "1234,5", ",", ""},
    AdicionaCase{"NaoNumero", Tipo::Access, AdicionaValorSql, 1, "abc", ",", std::nullopt},
    AdicionaCase{"PontosErrados", Tipo::SqlServer, AdicionaValorSql, 2, "Valor = ", "1.2.3", std::nullopt},
    AdicionaCase{"Vazio", Tipo::SqlServer, AdicionaValorSql, 1, "", ",", std::nullopt}),
    nomeDoCaso);

// Dates are read day first and a two-digit 24 means 2024, so 5/1/24 becomes '2024-01-05'; a time
// after the date is dropped. Empty text, a bare 00:00:00 and the zero date all give Null. A day
// that does not exist, or extra text after the date, throws, so none of the typed text gets into
// gSql.
INSTANTIATE_TEST_SUITE_P(Data, Adiciona, ::testing::Values(
    AdicionaCase{"AccessModo1", Tipo::Access, AdicionaDataSql, 1, "31/12/2024", " AND ", "'2024-12-31' AND "},
    AdicionaCase{"SqlServerModo2", Tipo::SqlServer, AdicionaDataSql, 2, "Data = ", "05/01/2024", "Data = '2024-01-05'"},
    AdicionaCase{"DataComHora", Tipo::SqlServer, AdicionaDataSql, 2, "Data = ", "05/01/2024 10:30:00", "Data = '2024-01-05'"},
    AdicionaCase{"AnoDeDoisDigitos", Tipo::Access, AdicionaDataSql, 2, "Data = ", "5/1/24", "Data = '2024-01-05'"},
    AdicionaCase{"ZeroSqlServer", Tipo::SqlServer, AdicionaDataSql, 2, "Data = ", "00:00:00", "Data = Null"},
    AdicionaCase{"ZeroAccess", Tipo::Access, AdicionaDataSql, 2, "Data = ", "00:00:00", "Data = Null"},
    AdicionaCase{"DataZero", Tipo::Access, AdicionaDataSql, 1, "30/12/1899", ")", "Null)"},
    AdicionaCase{"SemData", Tipo::Access, AdicionaDataSql, 1, "", ")", "Null)"},
    AdicionaCase{"OutroModo", Tipo::Access, AdicionaDataSql, 3, "31/12/2024", ")", ""},
    AdicionaCase{"OutroTipo", Tipo::Outro, AdicionaDataSql, 1, "31/12/2024", ")", ""},
    AdicionaCase{"NaoData", Tipo::Access, AdicionaDataSql, 1, "abc", ")", std::nullopt},
    AdicionaCase{"DiaInexistente", Tipo::SqlServer, AdicionaDataSql, 2, "Data = ", "31/02/2024", std::nullopt},
    AdicionaCase{"Injecao", Tipo::SqlServer, AdicionaDataSql, 2, "Data = ", "1/1/2024' OR '1'='1", std::nullopt}),
    nomeDoCaso);

INSTANTIATE_TEST_SUITE_P(Inteiro, Adiciona, ::testing::Values(
    AdicionaCase{"Modo1", Tipo::Access, AdicionaInteiroSql, 1, "1.234", ",", "1234,"},
    AdicionaCase{"Modo2", Tipo::SqlServer, AdicionaInteiroSql, 2, "Empresa = ", "7", "Empresa = 7"},
    AdicionaCase{"MeioParaPar", Tipo::Access, AdicionaInteiroSql, 1, "12,5", "", "12"},
    AdicionaCase{"MeioParaParAcima", Tipo::Access, AdicionaInteiroSql, 1, "13,5", "", "14"},
    AdicionaCase{"Negativo", Tipo::Access, AdicionaInteiroSql, 1, "-3", "", "-3"},
    AdicionaCase{"OutroModo", Tipo::Access, AdicionaInteiroSql, 0, "7", "", ""},
    AdicionaCase{"OutroTipo", Tipo::Outro, AdicionaInteiroSql, 1, "7", "", ""},
    AdicionaCase{"NaoNumero", Tipo::Access, AdicionaInteiroSql, 1, "abc", "", std::nullopt},
    AdicionaCase{"Estouro", Tipo::SqlServer, AdicionaInteiroSql, 1, "3.000.000.000", "", std::nullopt}),
    nomeDoCaso);

// Empty text becomes '' and not Null, unlike an empty date. There are no error rows because text
// needs no conversion, only its quotes doubled.
INSTANTIATE_TEST_SUITE_P(Texto, Adiciona, ::testing::Values(
    AdicionaCase{"Modo1", Tipo::Access, AdicionaTextoSql, 1, "O'Brien", ")", "'O''Brien')"},
    AdicionaCase{"Modo2", Tipo::SqlServer, AdicionaTextoSql, 2, "Nome = ", "GASOLINA", "Nome = 'GASOLINA'"},
    AdicionaCase{"Vazio", Tipo::SqlServer, AdicionaTextoSql, 2, "Nome = ", "", "Nome = ''"},
    AdicionaCase{"OutroModo", Tipo::Access, AdicionaTextoSql, 5, "a", "b", ""},
    AdicionaCase{"OutroTipo", Tipo::Outro, AdicionaTextoSql, 1, "a", "b", ""}),
    nomeDoCaso);

// ---------------------------------------------------------------------------------------------
// Typed numbers

struct ValorCase {
    Currency (*rotina)(const QString&);
    const char* texto;
    std::optional<const char*> valor;  // Brazilian form; nullopt: conversion error
};

class ConverteValorTabela : public ::testing::TestWithParam<ValorCase> {};

// The comparison is between Currency values and not strings, so the expected text may leave out
// trailing zeros: 0,0050 matches 0,005.
TEST_P(ConverteValorTabela, ReadsTheTypedNumber)
{
    const ValorCase& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    if (c.valor)
        EXPECT_EQ(c.rotina(texto), br(*c.valor)) << c.texto;
    else
        EXPECT_THROW(c.rotina(texto), ErroConversao) << c.texto;
}

// Separators before the last one are dropped, so R$ 1.234,56 gives 1234,56. The outer blanks of "
// 12,5 " must go first, or the trailing one would count as the last non-digit. Text without digits
// gives 0 and does not throw; only the twenty nines do, because they overflow. 0,12345 is an exact
// half and stays at the even 4, while 0,123456 lies above the half and rounds up.
INSTANTIATE_TEST_SUITE_P(ConverteValor, ConverteValorTabela, ::testing::Values(
    ValorCase{ConverteValor, "1.234,56", "1234,56"},
    ValorCase{ConverteValor, "-1.234,56", "-1234,56"},
    ValorCase{ConverteValor, "12", "12"},
    ValorCase{ConverteValor, "-5", "-5"},
    ValorCase{ConverteValor, "", "0"},
    ValorCase{ConverteValor, "R$ 1.234,56", "1234,56"},
    ValorCase{ConverteValor, "1.234", "1,234"},        // the last non-digit is the point
    ValorCase{ConverteValor, "1234.5", "1234,5"},
    ValorCase{ConverteValor, "0,123456", "0,1235"},    // four decimals, half-even
    ValorCase{ConverteValor, "0,12345", "0,1234"},
    ValorCase{ConverteValor, " 12,5 ", "12,5"},
    ValorCase{ConverteValor, "-", "0"},
    ValorCase{ConverteValor, "abc", "0"},
    ValorCase{ConverteValor, "99999999999999999999", std::nullopt}));

// These variants want exactly their own number of digits after the separator: 12,34 is read with
// two decimals and refused with one. A plain 12345 is refused too, because taking its last digits
// as decimals would change the amount. Empty text still gives 0.
INSTANTIATE_TEST_SUITE_P(ConverteValorDecimais, ConverteValorTabela, ::testing::Values(
    ValorCase{ConverteValor2Decimais, "1.234,56", "1234,56"},
    ValorCase{ConverteValor2Decimais, "999.999,99", "999999,99"},
    ValorCase{ConverteValor2Decimais, "0,05", "0,05"},
    ValorCase{ConverteValor2Decimais, "12,34", "12,34"},
    ValorCase{ConverteValor2Decimais, "1234,56", "1234,56"},
    ValorCase{ConverteValor2Decimais, "-1.234,56", "-1234,56"},
    ValorCase{ConverteValor2Decimais, "1.234.567,89", "1234567,89"},  // past a million
    ValorCase{ConverteValor2Decimais, "", "0"},
    ValorCase{ConverteValor2Decimais, "12345", std::nullopt},   // not two decimals: no digit lost
    ValorCase{ConverteValor2Decimais, "5", std::nullopt},
    ValorCase{ConverteValor2Decimais, "1,2,34", std::nullopt},
    ValorCase{ConverteValor1Decimal, "1.234,5", "1234,5"},
    ValorCase{ConverteValor1Decimal, "0,5", "0,5"},
    ValorCase{ConverteValor1Decimal, "12,34", std::nullopt},
    ValorCase{ConverteValor4Decimais, "1.234,5678", "1234,5678"},
    ValorCase{ConverteValor4Decimais, "0,0050", "0,005"},
    ValorCase{ConverteValor4Decimais, "999.999,9999", "999999,9999"}));

// ---------------------------------------------------------------------------------------------
// Key filters

TEST(FiltraTecla, KeepsOnlyTheirKeys)
{
    struct Filtro {
        const char* nome;
        void (*rotina)(int&);
        const char* mantidas;
    };
    // The kept keys are written out in full for each filter. The decimal and value filters also
    // let three control codes through that the other filters turn into 0, and only the value
    // filter accepts a minus sign.
    const Filtro filtros[] = {
        {"FiltraTeclaNumero", FiltraTeclaNumero, "0123456789\b"},
        {"FiltraTeclaLetra", FiltraTeclaLetra, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\b"},
        {"FiltraTeclaNumeroAsterisco", FiltraTeclaNumeroAsterisco, "0123456789*\b"},
        {"FiltraTeclaDecimal", FiltraTeclaDecimal, "0123456789.,\b\x03\x16\x18"},
        {"FiltraTeclaValor", FiltraTeclaValor, "0123456789.,-\b\x03\x16\x18"}};
    for (const Filtro& f : filtros) {
        // Starts at 1 because 0 is what a refused key becomes, so key 0 would look the same kept
        // or refused.
        for (int tecla = 1; tecla < 256; ++tecla) {
            // Where char is signed, codes above 127 turn negative; the lists hold only ASCII, so
            // those keys count as refused either way.
            const bool mantida = std::string(f.mantidas).find(char(tecla)) != std::string::npos;
            // The filter rewrites its argument, so it gets a copy and tecla stays available for
            // the comparison.
            int k = tecla;
            f.rotina(k);
            EXPECT_EQ(k, mantida ? tecla : 0) << f.nome << " key " << tecla;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Database error message and database creation

class ErroBanco : public Sql {
protected:
    // With false the database starts without the program's tables, so the duplicate key test makes
    // its own table and the other one can rely on a missing one.
    kvt::test::FreshDatabase db{false};
};

TEST_F(ErroBanco, DuplicateKeyNamesTheEntity)
{
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TABLE teste_erro (codigo INTEGER PRIMARY KEY)")), 0)
        << db->lastError().toStdString();
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO teste_erro (codigo) VALUES (?)"), {1}), 1);
    // Less than 1 admits both ways of saying that no row was inserted, zero or a negative result.
    ASSERT_LT(db->ExecutaSQL(QStringLiteral("INSERT INTO teste_erro (codigo) VALUES (?)"), {1}), 1);
    // This number is what selects the "já Cadastrado" text; any other error takes the form with
    // its number, as the next test shows.
    ASSERT_EQ(db->lastErrorNumber(), 3022);

    ui.expectMessage(QStringLiteral("Combustível já Cadastrado!"));
    // The last letter of the second argument is the ending of the participle and the rest is the
    // name shown: Combustívelo splits into Combustível and Cadastrado, Bombaa into Bomba and
    // Cadastrada. The first argument only feeds the title, in capitals.
    MostraErroBanco(QStringLiteral("Combustivel"), QStringLiteral("Combustívelo"));
    ASSERT_EQ(ui.messages().size(), 1u);
    const auto& m = ui.messages().back();
    EXPECT_EQ(m.text, QStringLiteral("Combustível já Cadastrado!\r\n") + db->lastError());
    EXPECT_EQ(m.title, "Erro na Tabela: COMBUSTIVEL");
    EXPECT_EQ(m.style, kvt::ui::vbInformation);

    ui.expectMessage(QStringLiteral("Bomba já Cadastrada!"));
    // No new failure is needed, because the connection still holds the duplicate key error from
    // the second insert.
    MostraErroBanco(QStringLiteral("bomba"), QStringLiteral("Bombaa"));
}

TEST_F(ErroBanco, OtherErrorsGiveTheirNumber)
{
    ASSERT_LT(db->ExecutaSQL(QStringLiteral("DELETE FROM tabela_que_nao_existe")), 0);
    // The number is read at run time and only has to differ from 3022, so the test does not depend
    // on the code an engine gives for a missing table.
    const int numero = db->lastErrorNumber();
    ASSERT_NE(numero, 3022);
    ui.expectMessage(QStringLiteral("Erro de número "));
    MostraErroBanco(QStringLiteral("Produto"), QStringLiteral("Produtoo"));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages().back().text,
              QStringLiteral("Erro de número %1\r\n").arg(numero) + db->lastError());
    EXPECT_EQ(ui.messages().back().title, "Erro na Tabela: PRODUTO");
}

TEST_F(Sql, MostraErroBancoWithoutConnection)
{
    kvt::db::cConexao* anterior = gConexao;
    // Without a connection there is no error to ask for, so the number shown is 0. The old pointer
    // is put back at the end because gConexao is shared by the whole process.
    gConexao = nullptr;
    ui.expectMessage(QStringLiteral("Erro de número 0"));
    MostraErroBanco(QStringLiteral("x"), QStringLiteral("Xo"));
    gConexao = anterior;
}

TEST_F(Sql, CriaBancoDadosCreatesAnEmptyDatabase)
{
    // Writing a first file makes the folder that stands for drive A:. Without it the creation
    // fails, which is the case tested last.
    root.write(QStringLiteral("A:\\leia.txt"), "diskette");
    const QString arquivo = QStringLiteral("A:\\Mapa_Resumo.mdb");
    ASSERT_TRUE(CriaBancoDados(arquivo, 4));
    QFile f(root.local(arquivo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An SQLite file begins with this text whatever its extension, so the check proves that a real
    // database was written under the .mdb name.
    EXPECT_TRUE(f.read(16).startsWith("SQLite format 3")) << "not a database file";
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Sql, CriaBancoDadosRefusesAnExistingFile)
{
    const QString arquivo = QStringLiteral("A:\\Mapa_Resumo.mdb");
    root.write(arquivo, "dados de antes");
    ui.expectMessage(QStringLiteral("O banco de dados: A:\\Mapa_Resumo.mdb já existe."));
    EXPECT_FALSE(CriaBancoDados(arquivo, 4));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages().back().title, "Banco não pode ser Criado!");
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbInformation);
    // The old content must survive, so the check for an existing file has to come before anything
    // opens it for writing.
    EXPECT_EQ(root.read(arquivo), "dados de antes");
}

TEST_F(Sql, CriaBancoDadosReportsAFailure)
{
    // no diskette: the drive's folder does not exist
    const QString arquivo = QStringLiteral("A:\\Mapa_Resumo.mdb");
    ui.expectMessage(QStringLiteral("Ocorreu um erro durante a criação do banco de dados A:\\Mapa_Resumo.mdb\r\n"));
    EXPECT_FALSE(CriaBancoDados(arquivo, 4));
    ASSERT_EQ(ui.messages().size(), 1u);
    // Only the label is compared, since the number and text behind it depend on the failure that
    // occurred.
    EXPECT_TRUE(ui.messages().back().text.contains(QStringLiteral("\r\nErro numero : ")));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbOKOnly);
    // A failed creation must leave no file behind, or the next attempt would be refused because
    // the file already exists.
    EXPECT_FALSE(QFileInfo::exists(root.local(arquivo)));
}

}  // namespace
