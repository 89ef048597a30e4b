// The complementary coupon's work file in its two layouts (shop, fuel): the line, reading it back,
// lines refused for their width or their numbers, items that do not fit; the Bematech texts.

#include "fiscal/cupom_complementar_arquivo.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using kvt::Currency;
using namespace kvt::fiscal;

namespace {

// Amounts are given as text so that decimals such as 2.4590 never pass through a double.
Currency n(const char* t) { return Currency::parse(QString::fromLatin1(t)).value(); }

class CupomComplementarArquivo : public kvt::test::KvtTest {};

TEST_F(CupomComplementarArquivo, BothLayoutsWriteAndReadBackTheirLines)
{
    const ItemCupomComplementar item{42, QStringLiteral("ÁGUA MINERAL COM GÁS 500 ML DA SERRA DO MAR"), QStringLiteral("UND"), 3,
                                     n("12.345"), n("2.4590"), n("30.36")};
    // The shop line cuts the name to 40 characters (the 40th is the space before "MAR") and the
    // unit to two. 12.345 becomes 12,35 here, while the price keeps three decimals: 2,459.
    const QString loja = LinhaCupomComplementar(kLayoutCupomConveniencia, item);
    EXPECT_EQ(loja, QStringLiteral("0042ÁGUA MINERAL COM GÁS 500 ML DA SERRA DO UN030000000012,350000000002,45900000000030,36"));
    EXPECT_EQ(loja.size(), 89);
    const QString combustivel = LinhaCupomComplementar(kLayoutCupomCombustivel, item);
    EXPECT_EQ(combustivel.size(), 90);
    // The fuel line is one character longer, so its quantity starts at 49 instead of 48, and it
    // keeps the third decimal that the shop line rounds away.
    EXPECT_EQ(combustivel.mid(49, 13), QStringLiteral("000000012,345"));

    GravacaoCupomComplementar g(kLayoutCupomCombustivel);
    ASSERT_TRUE(g.cria());
    ASSERT_TRUE(g.escreve(item));
    ASSERT_TRUE(g.escreveFim());
    g.fecha();
    // The total is the line's last field; CR LF and the "FIM" line must follow it directly.
    EXPECT_TRUE(root.read(ArquivoCupomComplementar()).endsWith("30,36\r\nFIM\r\n"));
    const auto l = LeCupomComplementar(kLayoutCupomCombustivel);
    ASSERT_TRUE(l.lido);
    ASSERT_FALSE(l.recusada());
    // The checks below index the first item, so a wrong count has to end the test here.
    ASSERT_EQ(l.itens.size(), 1u);
    EXPECT_EQ(l.itens[0].codigo, 42);
    EXPECT_EQ(l.itens[0].quantidade, n("12.345"));
    EXPECT_EQ(l.itens[0].precoUnitario, n("2.459"));
    // "UND" was cut when written, so the third letter does not come back.
    EXPECT_EQ(l.itens[0].unidade, QStringLiteral("UN"));
    EXPECT_EQ(l.linhas[0], combustivel);

    // A fresh file every time: only "FIM".
    ASSERT_TRUE(g.cria());
    ASSERT_TRUE(g.escreveFim());
    g.fecha();
    EXPECT_EQ(root.read(ArquivoCupomComplementar()), QByteArray("FIM\r\n"));
    // An empty list alone could also come from a failed reading, hence the check of the bytes
    // before it.
    EXPECT_TRUE(LeCupomComplementar(kLayoutCupomCombustivel).itens.empty());
}

// A line of the other layout's width, or with a number that is not one, stops the reading there.
TEST_F(CupomComplementarArquivo, ALineOfAnotherWidthStopsTheReading)
{
    const ItemCupomComplementar item{7, QStringLiteral("GELO"), QStringLiteral("KG"), 1, n("2"), n("5"), n("10")};
    const QString boa = LinhaCupomComplementar(kLayoutCupomConveniencia, item);
    QString letra = boa;
    // Position 50 lies inside the quantity (48 to 60). The width stays 89, so this line can be
    // refused for its number alone, whereas the fuel line, 90 wide, fails on width.
    letra[50] = u'X';
    for (const QString& ruim : {LinhaCupomComplementar(kLayoutCupomCombustivel, item), letra}) {
        // The good line after the bad one shows that reading stops: one item comes back, not two.
        root.write(ArquivoCupomComplementar(), (boa + "\r\n" + ruim + "\r\n" + boa + "\r\nFIM\r\n").toLatin1());
        const auto l = LeCupomComplementar(kLayoutCupomConveniencia);
        EXPECT_TRUE(l.recusada());
        EXPECT_EQ(l.linhaRecusada, ruim);
        EXPECT_EQ(l.itens.size(), 1u);
    }
}

TEST_F(CupomComplementarArquivo, ItemsThatDoNotFitTheFileOrThePrinter)
{
    // Limits apply after rounding to three decimals: 9999.999 fills the seven quantity digits,
    // while 9999.9996 becomes 10000.000 and needs eight. The price has nine digits and breaks in
    // the same way at 999999.9996. Zero quantity or price is refused too.
    const struct {
        int codigo;
        const char* quantidade;
        const char* preco;
        bool cabe;
    } casos[] = {
        {9999, "9999.999", "999999.999", true}, {10000, "1", "1", false},          {1, "9999.9996", "1", false},
        {1, "1", "999999.9996", false},         {1, "0", "1", false},              {1, "1", "0", false},
    };
    for (const auto& c : casos) {
        const ItemCupomComplementar i{c.codigo, QStringLiteral("X"), QStringLiteral("UN"), 1, n(c.quantidade), n(c.preco), n("1")};
        EXPECT_EQ(ItemForaDoCupom(kLayoutCupomConveniencia, i).isEmpty(), c.cabe) << c.codigo << c.quantidade << c.preco;
    }
    // Code 10000 is too wide for the shop line's four digits but fits the fuel line.
    const ItemCupomComplementar cincoDigitos{10000, QStringLiteral("X"), QStringLiteral("UN"), 1, n("1"), n("1"), n("1")};
    EXPECT_TRUE(ItemForaDoCupom(kLayoutCupomCombustivel, cincoDigitos).isEmpty());
}

TEST_F(CupomComplementarArquivo, BematechTexts)
{
    // The printer's numbers are zero-filled digits with an implied decimal point: three decimals
    // for price and quantity, two for money. 2.4595 rounds up to 2.460, hence 2460.
    EXPECT_EQ(PrecoBematech(n("2.4595")), QStringLiteral("000002460"));
    EXPECT_EQ(QuantidadeBematech(n("33.333")), QStringLiteral("0033333"));
    EXPECT_EQ(ValorBematech(n("81.97")), QStringLiteral("00000000008197"));
    EXPECT_EQ(AjusteItemBematech(n("0.01")), QStringLiteral("0000000001"));
    EXPECT_EQ(FormaDinheiroBematech(), QStringLiteral("Dinheiro        "));
    const QString rodape = RodapeCupomComplementar();
    // Two halves of 48 characters, so the second text starts at 48.
    EXPECT_EQ(rodape.size(), 96);
    EXPECT_TRUE(rodape.startsWith(QStringLiteral("Varneto Informatica - (")));
    EXPECT_EQ(rodape.mid(48).trimmed(), QStringLiteral("Sistemas para Automacao Comercial"));
}

}  // namespace
