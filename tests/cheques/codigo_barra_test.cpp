// The CMC-7 line: the check of its three parts and the line the check reader writes with its
// check digits.

#include "cheques/codigo_barra.h"
#include "devices/leitora_cheque.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

namespace dr10 = kvt::devices::dr10;
using kvt::cheques::CodigoBarra;

// Covers both ends of a CMC-7 line: the check that accepts or refuses its three parts, and the
// simulated reader that builds it from bank, agency, number and account. Tables of cases drive the
// first two tests. The last one runs in a fixture that resets the reader around it, writes a
// script file under the test's root and follows the readings to the returned fields, the answer
// file and the messages.
TEST(CodigoBarra, ThreeWholeDigitPartsPassTheCheck)
{
    struct Caso {
        const char* p1;
        const char* p2;
        const char* p3;
        bool valido;
    };
    // Apart from the last, the refused rows break one rule at a time: 7 digits in part 1 instead
    // of 8, 9 in part 2 instead of 10, 11 in part 3 instead of 12, 9 in part 1, then a space and a
    // letter that keep the length right.
    const Caso casos[] = {
        {"00000000", "0000000000", "000000000000", true},
        {"23712341", "0180001235", "200000123455", true},
        {"2371234", "0180001235", "200000123455", false},
        {"23712341", "018000123", "200000123455", false},
        {"23712341", "0180001235", "20000012345", false},
        {"237123411", "0180001235", "200000123455", false},
        {"2371234 ", "0180001235", "200000123455", false},
        {"23712341", "01800012A5", "200000123455", false},
        {"", "", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.p1 + std::string("|") + c.p2 + "|" + c.p3);
        EXPECT_EQ(kvt::cheques::ValidaCodigoBarra({QString::fromLatin1(c.p1), QString::fromLatin1(c.p2), QString::fromLatin1(c.p3)}),
                  c.valido);
    }
    EXPECT_TRUE(kvt::cheques::ValidaCodigoBarra(kvt::cheques::CodigoBarraZerado()));
}

TEST(CodigoBarra, TheReaderWritesTheLineWithItsThreeCheckDigits)
{
    struct Caso {
        dr10::ChequeLeitora cheque;
        const char* linha;
    };
    // In the first row 2371234 sums to 28, so its digit 2 opens part 3; 0180001235 sums to 19, so
    // its digit 1 closes part 1; account 0000012345 sums to 15 and ends the line with 5. In the
    // second, ten nines sum to 90 and the digit is 0, not 10.
    const Caso casos[] = {
        {{.banco = "237", .agencia = "1234", .numero = "000123", .conta = "12345"}, "<23712341<0180001235>200000123455:"},
        {{.banco = "001", .agencia = "0001", .numero = "999999", .conta = "9999999999", .compensacao = "000", .tipificacao = "0"},
         "<00100016<0009999990>699999999990:"},
        {{.banco = "341", .agencia = "0500", .numero = "10", .conta = "0"}, "<34105007<0180000105>700000000000:"},
    };
    for (const Caso& c : casos) EXPECT_EQ(dr10::LinhaCmc7(c.cheque), QString::fromLatin1(c.linha));
    // The modulus-10 digit: each digit weighted 2, 1, 2 … from the right, a product's digits added.
    EXPECT_EQ(dr10::DigitoCmc7(QStringLiteral("79927398713").left(10)), 3);
}

class LeitoraCheque : public kvt::test::KvtTest {
protected:
    void SetUp() override { dr10::reinicia(); }
    // The test moves the reader to another port, so it is reset afterwards as well as before.
    void TearDown() override { dr10::reinicia(); }
};

TEST_F(LeitoraCheque, TheReaderReadsTheScriptFileInTurnAndAnswersAsItsLinesSay)
{
    root.write(QStringLiteral("C:\\VB5\\KVT\\DATA\\DR10.SIM"), "# demo\r\n237 1234 000123 12345\r\n001 0001 000777 55 4\r\n");
    const auto lido = kvt::cheques::LeChequeLeitora();
    EXPECT_TRUE(lido.lido);
    // The line carries the account padded to ten digits; the answer holds its last eight.
    EXPECT_EQ(lido.conta, QStringLiteral("00012345"));
    EXPECT_EQ(lido.cheque, QStringLiteral("000123"));
    EXPECT_EQ(lido.codigo.parte1, QStringLiteral("23712341"));
    EXPECT_EQ(root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\DR10.RET")), QByteArray("<23712341<0180001235>200000123455:\r\n"));
    ui.expectMessage(QStringLiteral("Cheque Não Inserido!"));
    EXPECT_FALSE(kvt::cheques::LeChequeLeitora().lido) << "the second line stands for an empty reader";
    EXPECT_TRUE(kvt::cheques::LeChequeLeitora().lido) << "then the first again";
    // A reader on another port: both port messages, and the reading's own answer.
    dr10::defineLeitora({.porta = "COM1"});
    ui.expectMessage(QStringLiteral("Problemas ao Abrir a Porta de Comunicação"));
    ui.expectMessage(QStringLiteral("Erro não identificado! 3"));
    EXPECT_FALSE(kvt::cheques::LeChequeLeitora().lido);
    EXPECT_EQ(kvt::cheques::gRetornoDll, 1);
}

}  // namespace
