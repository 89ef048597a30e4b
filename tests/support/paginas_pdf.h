#pragma once
// A printed PDF read back as its pages' words and places (poppler's pdftotext -bbox): the golden
// text of a printout, and the words that stand over one another.

#include <QString>
#include <QStringList>
#include <vector>

namespace kvt::test {

struct PalavraPdf {
    int pagina = 1;   // from 1
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // points from the sheet's top left corner
    QString texto;
};

// The words of every page, in reading order; empty when the file cannot be read.
std::vector<PalavraPdf> PalavrasDoPdf(const QString& pdf);

// The pages as golden text: a "página n" line per page, then one line per printed line (words
// sharing a baseline, to the point), "y: x word  x word ...", positions in whole points.
QString PaginasDoPdf(const QString& pdf);

// Pairs of words of a page whose boxes cover one another by more than a hair, as
// "página n: «a» sobre «b»".
QStringList SobreposicoesDoPdf(const QString& pdf);

// Pairs of words of a page on lines of their own whose boxes reach into one another (a line's
// accents into the rule above it), as "página n: «a» sobre «b»".
QStringList LinhasQueSeTocamNoPdf(const QString& pdf);

// The names of the fonts a PDF embeds ("LiberationMono-Bold"), as pdffonts lists them.
QStringList FontesDoPdf(const QString& pdf);

// The text of a PDF as pdftotext -layout lays it out, each line without its trailing blanks (a form
// feed after each page).
QString TextoLayoutDoPdf(const QString& pdf);

// The printouts of a bundle written to one PDF file, each as TextoLayoutDoPdf would give its own
// file: a printout starts at every page that holds `primeiraPagina` (its page header's number).
QStringList TrabalhosDoPdf(const QString& pdf, const QString& primeiraPagina);

}  // namespace kvt::test
