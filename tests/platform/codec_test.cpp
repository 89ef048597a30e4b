/*
 * Checks the conversion between Qt text and Windows-1252 bytes in both directions. Bytes decode
 * without loss, while text may hold characters that have no byte and encode as a question mark;
 * representable tells the two kinds of text apart beforehand. Expected bytes are written out by
 * hand, so an error shared by encoder and decoder still shows.
 */
#include "platform/codec.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

using kvt::codec::fromWindows1252;
using kvt::codec::representable;
using kvt::codec::toWindows1252;

QString fromUcs4(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Where Windows-1252 departs from Latin-1; the five undefined bytes stay the C1 control of the
// same number.
TEST(Codec, HighRangeMapsAsWindowsDoes)
{
    // Entry i is the code unit for byte 0x80 + i: entry 0 says byte 0x80 decodes to U+20AC, the
    // euro sign.
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i) {
        const QByteArray byte(1, char(0x80 + i));
        SCOPED_TRACE(QByteArray::number(0x80 + i, 16).toStdString());
        const QString text = fromWindows1252(byte);
        // Must stop here on a wrong size, since the next check reads text[0].
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), expected[i]);
        EXPECT_EQ(toWindows1252(text), byte);
    }
}

TEST(Codec, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
    EXPECT_TRUE(representable(text));
}

TEST(Codec, LatinRangeIsLatin1)
{
    EXPECT_EQ(fromWindows1252("A\xE7\xE3o \xC9\xFF\xA0"), QStringLiteral(u"Ação Éÿ\u00A0"));
    // The literal is split after \xFA because a hex escape takes in every hex digit that follows,
    // and the c and a of "car" are hex digits.
    EXPECT_EQ(toWindows1252(QStringLiteral(u"Açúcar Ótimo")), QByteArray("A\xE7\xFA" "car \xD3timo"));
    EXPECT_EQ(toWindows1252(QStringLiteral(u"R$ 10 €")), QByteArray("R$ 10 \x80"));
}

TEST(Codec, UnmappableBecomesOneQuestionMark)
{
    struct Case {
        const char* what;
        QString text;
        QByteArray bytes;
    };
    // A valid surrogate pair is two QChars but yields one question mark; a lone half yields its
    // own and leaves the following x intact. U+0080 has no byte because 0x80 is the euro, whereas
    // U+009D keeps its number because byte 0x9D is undefined.
    const Case cases[] = {
        {"CJK", QStringLiteral(u"日本"), "??"},
        {"outside the BMP is one character", fromUcs4(0x1F600) + u'x', "?x"},
        {"lone high surrogate", QString(QChar(0xD800)) + u'x', "?x"},
        {"lone low surrogate", QString(QChar(0xDC00)), "?"},
        {"C1 control that 1252 gives another meaning", QString(QChar(0x80)), "?"},
        {"C1 control of an undefined byte", QString(QChar(0x9D)), "\x9D"},
        {"Latin Extended outside 1252", QStringLiteral(u"ăŁ"), "??"},
        {"1252 letters above Latin-1", QStringLiteral(u"ŠŒŸ"), "\x8A\x8C\x9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toWindows1252(c.text), c.bytes);
    }
}

// Long texts go many characters at a time while they are plain ASCII: a special character at
// every place of a line, a pair of surrogates across every boundary, come out as one at a time.
TEST(Codec, LongTextsAsCharacterByCharacter)
{
    const QString especiais[] = {QStringLiteral(u"ç"), QStringLiteral(u"€"), QStringLiteral(u"日"), fromUcs4(0x1F600),
                                 QString(QChar(0xD800)), QString(QChar(0x9D))};
    // Runs parallel to the array above: entry e is the encoding of special character e.
    const QByteArray bytes[] = {"\xE7", "\x80", "?", "?", "?", "\x9D"};
    for (int e = 0; e < 6; ++e) {
        // Lengths fall just below, at and just above 8, and at and past 16, so the special
        // character meets both full blocks and leftovers. With the surrogate pair the text is one
        // QChar longer than tamanho.
        for (int tamanho : {7, 8, 9, 16, 17, 40}) {
            for (int onde = 0; onde < tamanho; ++onde) {
                QString texto;
                QByteArray esperado;
                for (int i = 0; i < tamanho; ++i) {
                    if (i == onde) {
                        texto += especiais[e];
                        esperado += bytes[e];
                    } else {
                        // The filler cycles through A to Z, so a dropped, repeated or shifted
                        // character changes the result.
                        texto += QChar(u'A' + i % 26);
                        esperado += char('A' + i % 26);
                    }
                }
                SCOPED_TRACE(std::to_string(e) + " " + std::to_string(tamanho) + " " + std::to_string(onde));
                EXPECT_EQ(toWindows1252(texto), esperado);
                // Appending must keep what the array already holds and add the same bytes as the
                // plain conversion.
                QByteArray anexado("@Printer.Print ");
                kvt::codec::appendWindows1252(anexado, texto);
                EXPECT_EQ(anexado, "@Printer.Print " + esperado);
            }
        }
    }
}

TEST(Codec, Representable)
{
    EXPECT_TRUE(representable(QString()));
    EXPECT_TRUE(representable(QStringLiteral(u"Gerência de Operação ‘€’ …")));
    // A question mark that is really in the text is representable, so the answer can't come from
    // looking for one in the encoded bytes.
    EXPECT_TRUE(representable(QStringLiteral("?")));
    EXPECT_FALSE(representable(QStringLiteral(u"Gerência 日")));
    EXPECT_FALSE(representable(fromUcs4(0x1F600)));
    EXPECT_FALSE(representable(QString(QChar(0x80))));
}

}  // namespace
