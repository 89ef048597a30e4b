#include "platform/codec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvt::codec {

namespace {

// 0x80-0x9F. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the control characters of the same number, as Windows converts them, so they survive a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The byte of a code point, or -1 when Windows-1252 has none.
int byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

template <typename Each>
void forEachCodePoint(const QString& text, Each each)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            each(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else {
            each(char32_t(u));  // a lone surrogate has no byte and becomes '?'
        }
    }
}

}  // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    const qsizetype n = bytes.size();
    const char* in = bytes.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b >= 0x80 && b <= 0x9F) text[i] = QChar(kHigh[b - 0x80]);
    }
    return text;
}

void appendWindows1252(QByteArray& bytes, QStringView text)
{
    const qsizetype n = text.size();
    const qsizetype inicio = bytes.size();
    bytes.resize(inicio + n);
    char* out = bytes.data() + inicio;
    const char16_t* in = text.utf16();
    qsizetype i = 0, k = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Eight characters at a time while they are plain ASCII (a report line is mostly its
        // template's blanks, bars and digits).
        const __m128i alto = _mm_set1_epi16(short(0xFF80));
        while (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, alto), _mm_setzero_si128())) != 0xFFFF) break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(v, v));
            i += 8;
            k += 8;
        }
        if (i >= n) break;
#endif
        const char16_t u = in[i++];
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out[k++] = char(u);
            continue;
        }
        char32_t c = u;   // a lone surrogate has no byte and becomes '?'
        if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(in[i])) c = QChar::surrogateToUcs4(u, in[i++]);
        const int b = byteOf(c);
        out[k++] = b < 0 ? '?' : char(b);
    }
    bytes.truncate(inicio + k);
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    appendWindows1252(bytes, text);
    return bytes;
}

bool representable(const QString& text)
{
    bool all = true;
    forEachCodePoint(text, [&](char32_t c) {
        if (byteOf(c) < 0) all = false;
    });
    return all;
}

}  // namespace kvt::codec
