// Dates typed and shown, document numbers and their check digits, telephones, account codes and
// the amount in words.

#include "records/cVencimento.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using kvt::Currency;

namespace {

// Checks conversion helpers by calling them with literal text or dates and comparing the exact
// result. The tests on this fixture need no stored record: they cover dates and times, masks,
// check digits and amounts in words. Messages raised on the way are read from the fixture's ui
// object, and a test registers the text it expects before making the call. The billing tests
// further down use a database fixture instead, because the period is worked out from a cVencimento
// rule that must be stored first.
class Datas : public kvt::test::KvtTest {};

// Dereferences the parse result at once, so the text must be a number that Currency::parse
// accepts, with a point before the decimals.
Currency valor(const char* texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

TEST_F(Datas, FormataDataReadsTypedDates)
{
    // Digits alone are read by their count: 7 or 5 digits lack the leading zero of the day, so
    // "1052024" and "10524" both give 01/05/2024. Two-digit years fall in either century, 24 in
    // 2024 and 99 in 1999. Four digits are no date and come back as typed.
    const struct { const char* typed; const char* shown; } cases[] = {
        {"1052024", "01/05/2024"}, {"010524", "01/05/2024"}, {"1/5/2024", "01/05/2024"},
        {"01052024", "01/05/2024"}, {"10524", "01/05/2024"}, {"31/12/99", "31/12/1999"},
        {"1234", "1234"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormataData(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
}

TEST_F(Datas, FormataDataOfASlashedNonDateRaisesTheConversionError)
{
    // A slash commits the text to being a date, so it throws where the unslashed "1234" is
    // returned unchanged. The first value has the right shape but names a day February lacks.
    EXPECT_THROW(FormataData(QStringLiteral("31/02/2024")), kvt::ErroConversao);
    EXPECT_THROW(FormataData(QStringLiteral("ab/cd")), kvt::ErroConversao);
}

TEST_F(Datas, BarsAndTimes)
{
    EXPECT_EQ(RetiraBarrasData(QStringLiteral("05/03/2024")), QStringLiteral("05032024"));
    // Only the padded form loses its bars; with one-digit day and month the text stays as it is.
    EXPECT_EQ(RetiraBarrasData(QStringLiteral("5/3/2024")), QStringLiteral("5/3/2024"));
    EXPECT_EQ(FormataHora(QStringLiteral("9:05")), QStringLiteral("09:05:00"));
    EXPECT_EQ(FormataHora(QStringLiteral("15/06/2024 10:30:15")), QStringLiteral("10:30:15"));
    // A date without a time counts as midnight, while an impossible hour or plain letters give an
    // empty string.
    EXPECT_EQ(FormataHora(QStringLiteral("15/06/2024")), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormataHora(QStringLiteral("25:00")), QString());
    EXPECT_EQ(FormataHora(QStringLiteral("abc")), QString());
}

TEST_F(Datas, MonthEndsAcrossMonthsAndLeapYears)
{
    EXPECT_EQ(UltimoDiaMesAnterior(QDate(2024, 3, 15)), QStringLiteral("29/02/2024"));
    EXPECT_EQ(UltimoDiaMesAnterior(QDate(2023, 3, 31)), QStringLiteral("28/02/2023"));
    EXPECT_EQ(UltimoDiaMesAnterior(QDate(2024, 1, 10)), QStringLiteral("31/12/2023"));
    EXPECT_EQ(PrimeiroDiaMesAnterior(QDate(2024, 1, 31)), QStringLiteral("01/12/2023"));
    // February has no 31st, so the month must be stepped back without carrying the day along.
    EXPECT_EQ(PrimeiroDiaMesAnterior(QDate(2024, 3, 31)), QStringLiteral("01/02/2024"));
    // The day passed in must not influence the answer, hence the run through the whole of February
    // 2023.
    for (int d = 1; d <= 28; ++d) EXPECT_EQ(UltimoDiaMes(QDate(2023, 2, d)), 28);
    EXPECT_EQ(UltimoDiaMes(QDate(2024, 2, 1)), 29);
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(UltimoDiaMes(QDate(1900, 2, 1)), 28);
    EXPECT_EQ(UltimoDiaMes(QDate(2000, 2, 1)), 29);
    EXPECT_EQ(UltimoDiaMes(QDate(2024, 4, 30)), 30);
}

TEST_F(Datas, SomaMesKeepsTheDayInsideTheNewMonth)
{
    // A day the target month lacks is cut to its last day: 31/01/2024 plus one month is
    // 29/02/2024, not a date in March. The last row shows that a sign other than "+" or "-" also
    // goes back, from 31/05 to 30/04.
    const struct { const char* data; const char* sinal; QDate esperada; } cases[] = {
        {"31/01/2024", "+", QDate(2024, 2, 29)}, {"31/01/2023", "+", QDate(2023, 2, 28)},
        {"15/01/2024", "-", QDate(2023, 12, 15)}, {"15/12/2024", "+", QDate(2025, 1, 15)},
        {"31/03/2024", "-", QDate(2024, 2, 29)}, {"31/05/2024", "x", QDate(2024, 4, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SomaMes(QString::fromLatin1(c.data), QString::fromLatin1(c.sinal), 1), c.esperada) << c.data;
    EXPECT_THROW(SomaMes(QStringLiteral("xx"), QStringLiteral("+"), 1), kvt::ErroConversao);
}

TEST_F(Datas, MonthNamesArePaddedToNine)
{
    QString nome;
    NomeMes(QStringLiteral("05/03/2024"), nome);
    // Five letters and four spaces make the nine characters; "Fevereiro" fills them by itself.
    EXPECT_EQ(nome, QStringLiteral("Março    "));
    NomeMes(QStringLiteral("01/02/2024"), nome);
    EXPECT_EQ(nome, QStringLiteral("Fevereiro"));
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(NomeMesNumero(m).size(), 9) << m;
    // A number past December gives an empty text, without the padding.
    EXPECT_TRUE(NomeMesNumero(13).isEmpty());
}

TEST_F(Datas, DocumentMasksRoundTrip)
{
    EXPECT_EQ(FormataCnpj(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(RetiraFormatoCnpj(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    EXPECT_EQ(FormataCpf(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(RetiraFormatoCpf(QStringLiteral("529.982.247-25")), QStringLiteral("52998224725"));
    // Text too short for the mask is returned untouched, with no message and no exception.
    EXPECT_EQ(FormataCpf(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(FormataCnpj(QStringLiteral("123")), QStringLiteral("123"));

    // The length alone does not choose the mask. Ten digits give "(011) 333-4444" when they start
    // with zero, a three-digit area code, but "(62) 3200-1000" when they do not; eleven digits
    // split the same way.
    const struct { const char* digitos; const char* formatado; } fones[] = {
        {"3334444", "333-4444"}, {"33344445", "3334-4445"}, {"0113334444", "(011) 333-4444"},
        {"01133344445", "(011) 3334-4445"}, {"6232001000", "(62) 3200-1000"}, {"11987654321", "(11) 98765-4321"},
    };
    for (const auto& f : fones) {
        EXPECT_EQ(FormataTelefone(QString::fromLatin1(f.digitos)), QString::fromLatin1(f.formatado));
        // Removing the mask must give back the very digits typed, including the leading zero of
        // the area code.
        EXPECT_EQ(RetiraFormatoTelefone(QString::fromLatin1(f.formatado)), QString::fromLatin1(f.digitos));
    }
    EXPECT_EQ(FormataTelefone(QStringLiteral("123")), QStringLiteral("123"));

    // The levels take 1, 1, 1, 2 and 4 digits, so complete codes have 1, 2, 3, 5 or 9. "1234"
    // stops halfway through the fourth level and is left without points.
    const struct { const char* codigo; const char* formatado; } contas[] = {
        {"1", "1"}, {"12", "1.2"}, {"123", "1.2.3"}, {"12345", "1.2.3.45"},
        {"123456789", "1.2.3.45.6789"}, {"1234", "1234"},
    };
    for (const auto& c : contas)
        EXPECT_EQ(FormataPlanoConta(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.formatado));
}

TEST_F(Datas, CheckDigitsOfValidNumbers)
{
    // For 529982247 the weights 10 down to 2 sum to 295, remainder 9 by 11, so the first digit is
    // 11 - 9 = 2. With it added, weights 11 down to 2 sum to 347, remainder 6, second digit 5.
    // Zeros alone sum to zero and also pass.
    for (const char* cpf : {"52998224725", "11144477735", "00000000000"})
        EXPECT_TRUE(ValidaCpf(QString::fromLatin1(cpf))) << cpf;
    for (const char* cnpj : {"11222333000181", "11444777000161", "00000000000000"})
        EXPECT_TRUE(ValidaCnpj(QString::fromLatin1(cnpj))) << cnpj;
    // A valid number must be accepted silently, since the functions report a refusal by message
    // box.
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Datas, WrongCpfTellsTheRightDigits)
{
    ui.expectMessage(QStringLiteral("O CPF: 529.982.247-26 está com o dígito errado!\nO dígito correto é: \"25\""));
    EXPECT_FALSE(ValidaCpf(QStringLiteral("52998224726")));
    // Stops here if the count is wrong, because the next lines index the list.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Dígito de CPF Inválido!"));
    EXPECT_EQ(ui.messages()[0].style, kvt::ui::vbInformation);
}

TEST_F(Datas, WrongCnpjTellsTheRightDigits)
{
    // For 112223330001 the weighted sums are 102 and 120, with remainders 3 and 10 by 11, which
    // gives the digits 8 and 1 named in the message.
    ui.expectMessage(QStringLiteral("O CNPJ: 11.222.333/0001-80 está com o dígito errado!\nO dígito correto é: \"81\""));
    EXPECT_FALSE(ValidaCnpj(QStringLiteral("11222333000180")));
    EXPECT_EQ(ui.messages().at(0).title, QStringLiteral("Dígito de CGC Inválido!"));
}

TEST_F(Datas, DocumentsOfTheWrongShapeAreRefusedWithAMessage)
{
    // The check wants bare digits: a masked CPF is refused, so callers strip it with
    // RetiraFormatoCpf first. Eleven characters with a letter among them get the same message as a
    // wrong length.
    ui.expectMessage(QStringLiteral("deve ter 11 dígitos"));
    EXPECT_FALSE(ValidaCpf(QStringLiteral("529.982.247-25")));
    ui.expectMessage(QStringLiteral("deve ter 14 dígitos"));
    EXPECT_FALSE(ValidaCnpj(QStringLiteral("1122233300018")));
    ui.expectMessage(QStringLiteral("deve ter 11 dígitos"));
    EXPECT_FALSE(ValidaCpf(QStringLiteral("5299822472a")));
}

TEST_F(Datas, ValorExtensoSpellsAmounts)
{
    // The rows sit on the joints of the wording: "Cem" turns into "Cento" once something follows,
    // and "de" comes before "Reais" only when nothing follows the millions. Half a cent rounds up,
    // so 10.005 has one centavo.
    const struct { const char* valor; const char* extenso; } cases[] = {
        {"1.00", "Um Real."},
        {"0.01", "Um Centavo."},
        {"0.50", "Cinquenta Centavos."},
        {"0.15", "Quinze Centavos."},
        {"1.01", "Um Real e Um Centavo."},
        {"2.00", "Dois Reais."},
        {"14.00", "Quatorze Reais."},
        {"17.00", "Dezessete Reais."},
        {"14.17", "Quatorze Reais e Dezessete Centavos."},
        {"21.00", "Vinte e Um Reais."},
        {"100.00", "Cem Reais."},
        {"101.00", "Cento e Um Reais."},
        {"115.00", "Cento e Quinze Reais."},
        {"999.99", "Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos."},
        {"1000.00", "Um Mil Reais."},
        {"1001.00", "Um Mil e Um Reais."},
        {"1234.56", "Um Mil e Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos."},
        {"12000.00", "Doze Mil Reais."},
        {"21000.00", "Vinte e Um Mil Reais."},
        {"100000.00", "Cem Mil Reais."},
        {"120000.00", "Cento e Vinte Mil Reais."},
        {"200000.00", "Duzentos Mil Reais."},
        {"999999.99", "Novecentos e Noventa e Nove Mil e Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos."},
        {"1000000.00", "Um Milhão de Reais."},
        {"2500000.00", "Dois Milhões e Quinhentos Mil Reais."},
        {"1000001.00", "Um Milhão e Um Reais."},
        {"999999999.99", "Novecentos e Noventa e Nove Milhões e Novecentos e Noventa e Nove Mil e Novecentos e "
                         "Noventa e Nove Reais e Noventa e Nove Centavos."},
        {"10.005", "Dez Reais e Um Centavo."},
        {"0.00", "Zero Reais."},
        {"-5.00", "Menos Cinco Reais."},
    };
    // The expected texts hold accents, as in "Milhão", and are decoded as UTF-8; Latin-1 would
    // turn the accented letter into two characters.
    for (const auto& c : cases)
        EXPECT_EQ(ValorExtenso(valor(c.valor)), QString::fromUtf8(c.extenso)) << c.valor;
}

TEST_F(Datas, ValorExtensoRefusesWhatItCannotSpell)
{
    ui.expectMessage(QStringLiteral("grande demais para ser escrito por extenso"));
    // One cent above the largest amount in the table before: the caller gets an empty string as
    // well as the message.
    EXPECT_EQ(ValorExtenso(valor("1000000000.00")), QString());
}

class Faturamento : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        // Days 1-10 due on the 20th-ish, 11-20 and 21-31 with their own terms.
        cVencimento v;
        v.Codigo = 1;
        // The ranges are stored from the end of the month to its start, so the first one holds the
        // latest days.
        v.DiaInicial1 = 21; v.DiaFinal1 = 31; v.Prazo1 = 10;
        v.DiaInicial2 = 11; v.DiaFinal2 = 20; v.Prazo2 = 10;
        v.DiaInicial3 = 1;  v.DiaFinal3 = 10; v.Prazo3 = 10;
        // A fatal failure here keeps the test body from running against a missing rule.
        ASSERT_TRUE(v.Incluir());
    }
};

// The answer is first day, last day and due date, each closed by the separator. The due date is
// the last day plus Prazo: 20/02/2024 plus 10 days passes the 29th and lands on 01/03/2024.
TEST_F(Faturamento, PeriodOfEachRangeOfTheMonth)
{
    // The 25th is after DiaFinal2 (20): the second range, ending on the 20th of the same month.
    EXPECT_EQ(CalculaPeriodoFaturamento(1, QDate(2024, 2, 25)),
              QStringLiteral("11/02/2024|@|20/02/2024|@|01/03/2024|@|"));
    // The 5th: the third range, its end (the 10th) is later, so it moves a month back.
    EXPECT_EQ(CalculaPeriodoFaturamento(1, QDate(2024, 3, 5)),
              QStringLiteral("01/02/2024|@|10/02/2024|@|20/02/2024|@|"));
}

// A rule of the whole month (1 to 31, due 10 days after), its other ranges empty: the month
// before the date, until the month's last day bills the month itself.
TEST_F(Faturamento, AWholeMonthRuleBillsItsMonth)
{
    cVencimento v;
    v.Codigo = 2;
    v.DiaInicial1 = 1; v.DiaFinal1 = 31; v.Prazo1 = 10;
    ASSERT_TRUE(v.Incluir());
    // June has no 31st, so the end of the range is cut to the 30th and that day already bills
    // June. On the 1st and the 16th the end is still ahead and May is billed, due 31/05 plus 10
    // days, 10/06.
    const struct {
        QDate dia;
        const char* periodo;
    } casos[] = {{QDate(2024, 6, 1), "01/05/2024|@|31/05/2024|@|10/06/2024|@|"},
                 {QDate(2024, 6, 16), "01/05/2024|@|31/05/2024|@|10/06/2024|@|"},
                 {QDate(2024, 6, 30), "01/06/2024|@|30/06/2024|@|10/07/2024|@|"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(CalculaPeriodoFaturamento(2, c.dia), QString::fromLatin1(c.periodo));
    }
}

TEST_F(Faturamento, UnknownRuleGivesThreeEmptyFields)
{
    const QString r = CalculaPeriodoFaturamento(99, QDate(2024, 3, 5));
    // The separators remain even without a rule, so callers can still take the fields apart and
    // find them empty.
    EXPECT_EQ(r, QStringLiteral("|@||@||@|"));
    EXPECT_TRUE(RetiraCampoTexto(1, r).isEmpty());
}

}  // namespace
