/*
 * Runs poppler's command-line tools on a PDF and turns what they print into word boxes, golden
 * text, lists of overlapping words, font names and split printouts. PalavrasDoPdf is the one
 * reader of word boxes: the golden text and both overlap checks work on its list and rely on its
 * words coming page by page. TrabalhosDoPdf cuts up the text of TextoLayoutDoPdf in the same way.
 * A call starts its tool anew and keeps no result for the next. A tool that cannot start, fails or
 * runs over a minute leads to an empty result, not to an error.
 */
#include "paginas_pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace kvt::test {

namespace {

// Glyph boxes of neighbouring words touch at their side bearings; a real overprint covers more.
constexpr double kFolga = 0.5;

QString desfazEntidades(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand comes last: a printed "&lt;" arrives as "&amp;lt;" and must come out as
    // "&lt;". Undone first, it would be taken for an entity by the lines above and end as "<".
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

}  // namespace

std::vector<PalavraPdf> PalavrasDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern for both marks keeps pages and words in the order of the output. The word's text
    // stops at the next "<", since a printed one arrives as an entity.
    static const QRegularExpression marca(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PalavraPdf> palavras;
    int pagina = 0;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only the page mark leaves the first capture empty, as a word's xMin has at least one
        // digit or dot. A page without words is counted too, so the numbers follow the sheets.
        if (m.captured(1).isEmpty()) {
            ++pagina;
            continue;
        }
        palavras.push_back({pagina, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble(), desfazEntidades(m.captured(5))});
    }
    return palavras;
}

QString PaginasDoPdf(const QString& pdf)
{
    const std::vector<PalavraPdf> palavras = PalavrasDoPdf(pdf);
    // page -> baseline (bottom of the box, to the point) -> x -> word
    std::map<int, std::map<long, std::multimap<long, QString>>> paginas;
    int ultima = 0;
    for (const PalavraPdf& w : palavras) {
        // Rounding gathers a line's words: bottoms at 99.6 and 100.4 both go under 100, while
        // 100.6 goes under 101. The multimap keeps both of two words printed at the same x, and
        // its order sets them from left to right.
        paginas[w.pagina][std::lround(w.y2)].emplace(std::lround(w.x1), w.texto);
        ultima = std::max(ultima, w.pagina);
    }
    QString saida;
    // A blank page between others gets its heading alone, as the lookup by number creates it
    // empty.
    for (int n = 1; n <= ultima; ++n) {
        saida += QStringLiteral("página %1\n").arg(n);
        for (const auto& [y, linha] : paginas[n]) {
            saida += QStringLiteral("%1:").arg(y, 4);
            // The word goes in with the last arg, so a "%1" printed in the PDF is not taken for a
            // place to fill.
            for (const auto& [x, texto] : linha) saida += QStringLiteral(" %1 %2").arg(x).arg(texto);
            saida += u'\n';
        }
    }
    return saida;
}

QStringList SobreposicoesDoPdf(const QString& pdf)
{
    const std::vector<PalavraPdf> palavras = PalavrasDoPdf(pdf);
    QStringList achadas;
    for (size_t i = 0; i < palavras.size(); ++i)
        for (size_t j = i + 1; j < palavras.size() && palavras[j].pagina == palavras[i].pagina; ++j) {
            const PalavraPdf& a = palavras[i];
            const PalavraPdf& b = palavras[j];
            // Overlap on an axis is the lesser end minus the greater start, negative when the
            // boxes are apart. Boxes at x 10 to 50 and 48 to 90 share 2 points, over kFolga; at y
            // 100 to 112 and 110 to 122 they share 2 of 12, under half, so the pair passes as
            // neighbouring lines.
            const double largura = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
            const double altura = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
            // Lines at six per inch have boxes a little taller than their spacing; words on
            // neighbouring lines touch, words over one another share most of their height.
            const double menor = std::min(a.y2 - a.y1, b.y2 - b.y1);
            if (largura > kFolga && altura > menor / 2)
                achadas << QStringLiteral("página %1: «%2» sobre «%3»").arg(a.pagina).arg(a.texto, b.texto);
        }
    return achadas;
}

// Stricter on height than SobreposicoesDoPdf: two boxes 12 points tall that share 2 points of
// height are told here, though that check wants more than 6. Words whose bottoms are less than
// half a point apart are left out.
QStringList LinhasQueSeTocamNoPdf(const QString& pdf)
{
    const auto palavras = PalavrasDoPdf(pdf);
    QStringList achadas;
    for (size_t i = 0; i < palavras.size(); ++i)
        for (size_t j = i + 1; j < palavras.size() && palavras[j].pagina == palavras[i].pagina; ++j) {
            const PalavraPdf& a = palavras[i];
            const PalavraPdf& b = palavras[j];
            if (std::abs(a.y2 - b.y2) < kFolga) continue;   // the same line
            const double largura = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
            const double altura = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
            // Boxes of lines in faces of two sizes can meet by a fraction of a point.
            if (largura > kFolga && altura > 1.0)
                achadas << QStringLiteral("página %1: «%2» sobre «%3»").arg(a.pagina).arg(a.texto, b.texto);
        }
    return achadas;
}

QStringList FontesDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QStringList nomes;
    // Two heading lines, then one font a line, its name first.
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < linhas.size(); ++i) nomes << linhas[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
    return nomes;
}

QString TextoLayoutDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    // Empty lines stay, so the layout keeps its height. The form feed opens the next page's first
    // line, and as only blanks are cut it survives for TrabalhosDoPdf to split on.
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (QString& l : linhas)
        while (l.endsWith(u' ')) l.chop(1);
    return linhas.join(u'\n');
}

QStringList TrabalhosDoPdf(const QString& pdf, const QString& primeiraPagina)
{
    QStringList paginas = TextoLayoutDoPdf(pdf).split(u'\f');
    // The text after the last page's form feed is no page.
    if (!paginas.isEmpty()) paginas.removeLast();
    QStringList trabalhos;
    for (const QString& pagina : paginas) {
        // The first page opens a printout even without the mark, so no page is lost and last() has
        // something to add to. With the mark on pages 1 and 3 of three, the result is pages 1 and
        // 2 together, then page 3.
        if (trabalhos.isEmpty() || pagina.contains(primeiraPagina)) trabalhos << QString();
        trabalhos.last() += pagina + u'\f';
    }
    return trabalhos;
}

}  // namespace kvt::test
