#include "platform/printer.h"

#include "platform/clock.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace kvt::print {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerCm = 72.0 / 2.54;
// Position 0,0 is the top left corner of the printable area, as on the system's printer object. A
// queue tells its own area; the PDF printer and the screen keep the margins of most printers
// (1/6 in) at the left, top and bottom, and none at the right, so that 137 columns at 17 cpi
// (20.5 cm) still fit an A4 sheet.
constexpr double kStandardMargin = kPointsPerInch / 6.0;
// Dot-matrix printers feed six lines per inch whatever the pitch.
constexpr double kResidentLineHeight = kPointsPerInch / 6.0;
// Tallest glyph of a resident font; wider pitches are drawn a character at a time.
constexpr double kResidentMaxSize = 12.0;

// The face of the dot-matrix resident fonts, drawn at their pitch.
const QString& residentFamily()
{
    static const QString f = QStringLiteral("DejaVu Sans Mono");
    return f;
}

// A ruled line of DrawWidth 1 is one dot of a 300 dpi printer.
constexpr double kPointsPerDot = kPointsPerInch / 300.0;

QColor colorOf(int vb)
{
    return QColor(vb & 0xFF, (vb >> 8) & 0xFF, (vb >> 16) & 0xFF);
}

QString number3(double v)
{
    QString s = QString::number(v, 'f', 3);
    if (s == QLatin1String("-0.000")) s.remove(0, 1);
    return s;
}

// Advance of one character of the monospace family, per point of size.
double monoAdvanceRatio()
{
    static const double r = [] {
        QFont f(residentFamily());
        f.setStyleHint(QFont::Monospace);
        f.setPixelSize(1000);
        return QFontMetricsF(f).horizontalAdvance(QLatin1Char('0')) / 1000.0;
    }();
    return r;
}

// True when every glyph of `indexes` advances by `advance` in `face` (as a layout would add them
// up); `known` keeps the answer of each glyph asked before.
bool glyphsOfPitch(QHash<quint32, bool>& known, const QRawFont& face, const QList<quint32>& indexes, double advance)
{
    QList<quint32> ask;
    for (const quint32 g : indexes) {
        const auto it = known.constFind(g);
        if (it == known.cend()) ask.push_back(g);
        else if (!*it) return false;
    }
    if (ask.isEmpty()) return true;
    const QList<QPointF> advances = face.advancesForGlyphIndexes(ask);
    bool all = true;
    for (qsizetype i = 0; i < ask.size(); ++i) {
        const bool same = advances[i].x() == advance && advances[i].y() == 0;
        known.insert(ask[i], same);
        all = all && same;
    }
    return all;
}

// Draws characters of a monospace face (the painter's font, as `face`) each at x(i), y (device
// units) straight from the face's character map: the place a layout of the fixed-pitch text would
// give them, without laying the text out. Spaces are left blank where `blankSpaces`. Given an
// `advance`, every glyph must advance by it on this device (as a layout would add them up). False,
// nothing drawn, for a text the face alone cannot draw so (a control or combining character, a
// surrogate, a character the face lacks, a glyph of another width): that one is laid out as usual.
template <class X>
bool drawMonospaceGlyphs(QPainter& painter, const QRawFont& face, QHash<quint32, bool>& ofPitch, const QString& text, X x,
                         double y, bool blankSpaces, double advance = 0)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format) return false;
    if (!face.isValid()) return false;
    const QList<quint32> indexes = face.glyphIndexesForString(text);
    if (indexes.size() != text.size()) return false;
    if (advance > 0 && !glyphsOfPitch(ofPitch, face, indexes, advance)) return false;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (indexes[i] == 0) return false;
        if (blankSpaces && text[i] == QLatin1Char(' ')) continue;
        glyphs.push_back(indexes[i]);
        positions.push_back(QPointF(x(i), y));
    }
    if (glyphs.isEmpty()) return true;
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
    return true;
}

QPageSize pageSizeOf(int code)
{
    switch (code) {
    case vbPRPSLetter: return QPageSize(QPageSize::Letter);
    case vbPRPSLegal: return QPageSize(QPageSize::Legal);
    default: return QPageSize(QPageSize::A4);
    }
}

// The sheet of a paper code in points, portrait.
QSizeF sheetPoints(int code)
{
    static const QSizeF letter = pageSizeOf(vbPRPSLetter).size(QPageSize::Point);
    static const QSizeF legal = pageSizeOf(vbPRPSLegal).size(QPageSize::Point);
    static const QSizeF a4 = pageSizeOf(vbPRPSA4).size(QPageSize::Point);
    switch (code) {
    case vbPRPSLetter: return letter;
    case vbPRPSLegal: return legal;
    default: return a4;
    }
}

QPageLayout::Orientation orientationOf(int code)
{
    return code == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

QString pdfDeviceName()
{
    return QStringLiteral("PDF");
}

// The queues are asked of CUPS once a run: each question costs a round trip to the server, and
// every printout offers the list.
QStringList deviceNames()
{
    static const QStringList names = [] {
        QStringList n = QPrinterInfo::availablePrinterNames();
        n.removeAll(pdfDeviceName());
        n << pdfDeviceName();
        return n;
    }();
    return names;
}

QString defaultDeviceName()
{
    static const QString name = [] {
        const QString d = QPrinterInfo::defaultPrinterName();
        return d.isEmpty() ? pdfDeviceName() : d;
    }();
    return name;
}

double residentFontPitch(const QString& fontName)
{
    static const QRegularExpression re(QStringLiteral(R"((\d+(?:\.\d+)?)\s*cpi\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(fontName.trimmed());
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString drawnFamily(const QString& fontName)
{
    if (residentFontPitch(fontName) > 0) return residentFamily();
    if (fontName.contains(QLatin1String("Courier"), Qt::CaseInsensitive)) return QStringLiteral("Liberation Mono");
    if (fontName.contains(QLatin1String("Times"), Qt::CaseInsensitive)) return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

namespace {

// Drawn in a monospace face: the resident fonts and the Courier family.
bool monospaceName(const QString& fontName)
{
    const QString family = drawnFamily(fontName);
    return family == residentFamily() || family.endsWith(QLatin1String("Mono"));
}

// The faces of the font names, sizes and weights asked for, each worked out once (a page changes
// its font a few times, its texts many). Forgotten when the application ends: a font may not
// outlive the application's fonts; the generation tells a printer that the face it holds is gone.
std::map<std::tuple<QString, double, bool>, PrinterFace>& faces()
{
    static std::map<std::tuple<QString, double, bool>, PrinterFace> f;
    return f;
}
int facesGeneration = 0;

void forgetFaces()
{
    faces().clear();
    ++facesGeneration;
}

}  // namespace

// What a font name, size and weight draw with.
struct PrinterFace {
    double pitch = 0;             // characters per inch of a resident font, else 0
    bool monospace = false;
    QFont font;                   // in points (a resident font at the size whose advance is its pitch)
    QFont measure;                // at 1000 pixels, as texts are measured
    QString measureKey;           // the measuring font's face and weight
    double lineSpacing1000 = 0;   // its natural line spacing per point of size
};

struct Printer::Caches {
    // The widths of the texts measured in the document, by measuring face (a report measures the
    // same captions on every page).
    QHash<QString, QHash<QString, double>> widths;
    // The face the document's painter draws in, and what it measures on the painter's device.
    struct Drawn {
        const PrinterFace* face = nullptr;
        double ascent = 0, advance = 0;
        QRawFont raw;                   // the monospace face drawn from its character map
        QHash<quint32, bool> ofPitch;   // its glyphs that advance by its pitch, or not
    } drawn;
};

const PrinterFace& Printer::face() const
{
    if (face_ && faceGeneration_ == facesGeneration) return *face_;
    auto& todas = faces();
    if (todas.empty()) qAddPostRoutine(forgetFaces);
    const auto chave = std::make_tuple(fontName_, fontSize_, bold_);
    auto it = todas.find(chave);
    if (it == todas.end()) {
        PrinterFace f;
        f.pitch = residentFontPitch(fontName_);
        f.monospace = monospaceName(fontName_);
        const QString family = drawnFamily(fontName_);
        f.font = QFont(family);
        // Where the face is missing, the nearest of its kind.
        QFont::StyleHint kind = QFont::SansSerif;
        if (f.monospace) kind = QFont::Monospace;
        else if (family.endsWith(QLatin1String("Serif"))) kind = QFont::Serif;
        f.font.setStyleHint(kind);
        f.font.setBold(bold_);
        double size = fontSize_;
        if (f.pitch > 0) size = std::min(kResidentMaxSize, (kPointsPerInch / f.pitch) / monoAdvanceRatio());
        f.font.setPointSizeF(size);
        f.measure = f.font;
        f.measure.setPixelSize(1000);
        f.measureKey = family + (bold_ ? QStringLiteral("|b") : QStringLiteral("|r"));
        if (f.pitch <= 0) f.lineSpacing1000 = QFontMetricsF(f.measure).lineSpacing() / 1000.0;
        it = todas.emplace(chave, std::move(f)).first;
    }
    face_ = &it->second;
    faceGeneration_ = facesGeneration;
    return *face_;
}

Printer::Printer() : caches_(std::make_unique<Caches>()) {}

Printer::Printer(const QString& deviceName) : device_(deviceName), caches_(std::make_unique<Caches>())
{
    target_ = deviceName.compare(pdfDeviceName(), Qt::CaseInsensitive) == 0 ? Target::Pdf : Target::Queue;
}

std::unique_ptr<Printer> Printer::forScreen()
{
    std::unique_ptr<Printer> p(new Printer());
    p->device_ = QStringLiteral("Tela");
    p->target_ = Target::Pages;
    return p;
}

Printer::~Printer()
{
    if (painter_ && painter_->isActive()) painter_->end();
}

void Printer::setScaleMode(int mode)
{
    switch (mode) {
    case vbTwips: case vbPoints: case vbPixels: case vbInches: case vbMillimeters: case vbCentimeters:
        scaleMode_ = mode;
        break;
    default:
        break;
    }
}

QString describe(const PrintOperation& op)
{
    switch (op.kind) {
    case PrintOperation::Kind::Text: {
        QString t = op.text;
        t.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QStringLiteral("text %1 %2 %3 %4 %5 \"%6\"")
            .arg(number3(op.x), number3(op.y), op.fontName, QString::number(op.fontSize),
                 op.bold ? QStringLiteral("bold") : QStringLiteral("regular"), t);
    }
    case PrintOperation::Kind::Line:
        return QStringLiteral("line %1 %2 %3 %4 w%5 #%6")
            .arg(number3(op.x), number3(op.y), number3(op.x2), number3(op.y2), QString::number(op.drawWidth),
                 QStringLiteral("%1").arg(op.foreColor, 6, 16, QLatin1Char('0')).toUpper());
    case PrintOperation::Kind::Point:
        return QStringLiteral("point %1 %2 w%3 #%4")
            .arg(number3(op.x), number3(op.y), QString::number(op.drawWidth),
                 QStringLiteral("%1").arg(op.foreColor, 6, 16, QLatin1Char('0')).toUpper());
    case PrintOperation::Kind::Box:
        return QStringLiteral("box %1 %2 %3 %4 w%5 #%6")
            .arg(number3(op.x), number3(op.y), number3(op.x2), number3(op.y2), QString::number(op.drawWidth),
                 QStringLiteral("%1").arg(op.foreColor, 6, 16, QLatin1Char('0')).toUpper());
    case PrintOperation::Kind::Picture:
        return QStringLiteral("picture %1 %2 %3 %4").arg(number3(op.x), number3(op.y), number3(op.x2), number3(op.y2));
    case PrintOperation::Kind::NewPage: return QStringLiteral("newpage");
    case PrintOperation::Kind::EndDoc: return QStringLiteral("enddoc");
    }
    return QString();
}

bool Printer::deviceTakesPaper(int code) const
{
    if (code != vbPRPSLetter && code != vbPRPSLegal && code != vbPRPSA4) return false;
    if (target_ != Target::Queue) return true;
    const QList<QPageSize> sizes = QPrinterInfo::printerInfo(device_).supportedPageSizes();
    if (sizes.isEmpty()) return true;   // the driver tells nothing: let it try
    const QPageSize wanted = pageSizeOf(code);
    return std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize& s) { return s.isEquivalentTo(wanted); });
}

bool Printer::deviceTakesColor(int mode) const
{
    if (mode != vbPRCMMonochrome && mode != vbPRCMColor) return false;
    if (target_ != Target::Queue || mode == vbPRCMMonochrome) return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(device_);
    const QList<QPrinter::ColorMode> modes = info.supportedColorModes();
    return modes.isEmpty() || modes.contains(QPrinter::Color);
}

bool Printer::setPaperSize(int code)
{
    if (!deviceTakesPaper(code)) return false;
    paper_ = code;
    queueMargins_.reset();
    if (qprinter_) qprinter_->setPageSize(pageSizeOf(code));   // takes effect on the next page
    return true;
}

bool Printer::setOrientation(int orientation)
{
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) return false;
    orientation_ = orientation;
    queueMargins_.reset();
    if (qprinter_) qprinter_->setPageOrientation(orientationOf(orientation));
    return true;
}

bool Printer::setColorMode(int mode)
{
    if (!deviceTakesColor(mode)) return false;
    colorMode_ = mode;
    if (qprinter_) qprinter_->setColorMode(mode == vbPRCMColor ? QPrinter::Color : QPrinter::GrayScale);
    return true;
}

bool Printer::setPrintQuality(int quality)
{
    if (quality == 0 || quality < vbPRPQHigh) return false;
    quality_ = quality;   // the page is drawn as vectors: the quality only travels to the driver's log
    return true;
}

void Printer::setDrawWidth(int width)
{
    if (width >= 1) drawWidth_ = width;
}

void Printer::setForeColor(int color) { foreColor_ = color & 0xFFFFFF; }

QSizeF Printer::pageSizePoints() const
{
    const QSizeF s = sheetPoints(paper_);
    return orientation_ == vbPRORLandscape ? s.transposed() : s;
}

QMarginsF Printer::marginsPoints() const
{
    if (target_ != Target::Queue) return QMarginsF(kStandardMargin, kStandardMargin, 0, kStandardMargin);
    if (!queueMargins_) {
        QPrinter q(QPrinter::HighResolution);
        q.setPrinterName(device_);
        QPageLayout l = q.pageLayout();
        l.setPageSize(pageSizeOf(paper_));
        l.setOrientation(orientationOf(orientation_));
        l.setUnits(QPageLayout::Point);
        QMarginsF m = l.minimumMargins();
        // A driver that tells no area prints where most printers can.
        if (m.left() <= 0 && m.top() <= 0 && m.right() <= 0 && m.bottom() <= 0)
            m = QMarginsF(kStandardMargin, kStandardMargin, kStandardMargin, kStandardMargin);
        queueMargins_ = m;
    }
    return *queueMargins_;
}

double Printer::ScaleWidth() const
{
    const QMarginsF m = marginsPoints();
    return fromPoints(pageSizePoints().width() - m.left() - m.right()) / factorX_;
}
double Printer::ScaleHeight() const
{
    const QMarginsF m = marginsPoints();
    return fromPoints(pageSizePoints().height() - m.top() - m.bottom()) / factorY_;
}

double Printer::toPoints(double v) const
{
    switch (scaleMode_) {
    case vbTwips: return v / 20.0;
    case vbPixels: return v * kPointsPerInch / 96.0;
    case vbInches: return v * kPointsPerInch;
    case vbMillimeters: return v * kPointsPerCm / 10.0;
    case vbCentimeters: return v * kPointsPerCm;
    default: return v;
    }
}

double Printer::fromPoints(double pts) const
{
    switch (scaleMode_) {
    case vbTwips: return pts * 20.0;
    case vbPixels: return pts * 96.0 / kPointsPerInch;
    case vbInches: return pts / kPointsPerInch;
    case vbMillimeters: return pts * 10.0 / kPointsPerCm;
    case vbCentimeters: return pts / kPointsPerCm;
    default: return pts;
    }
}

void Printer::setFontName(const QString& name)
{
    QString n = name.trimmed();
    if (n == fontName_) return;
    fontName_ = std::move(n);
    face_ = nullptr;
}
void Printer::setFontSize(double points)
{
    if (points <= 0 || points == fontSize_) return;
    fontSize_ = points;
    face_ = nullptr;
}
void Printer::setFontBold(bool bold)
{
    if (bold == bold_) return;
    bold_ = bold;
    face_ = nullptr;
}

void Printer::setScaleFactors(double x, double y)
{
    factorX_ = x > 0 ? x : 1;
    factorY_ = y > 0 ? y : 1;
}

double Printer::CurrentX() const { return fromPoints(xPts_) / factorX_; }
double Printer::CurrentY() const { return fromPoints(yPts_) / factorY_; }
void Printer::setCurrentX(double x) { xPts_ = pointsX(x); }
void Printer::setCurrentY(double y) { yPts_ = pointsY(y); }

double Printer::lineHeightPoints() const
{
    const PrinterFace& f = face();
    const double natural = f.pitch > 0 ? kResidentLineHeight : f.lineSpacing1000 * fontSize_;
    // A page of a script holds its lines on its sheet in any face (the dot-matrix fonts drawn on a
    // page printer become Courier New, whose lines stand wider apart than six per inch).
    if (pageLines_ <= 0) return natural;
    const QMarginsF m = marginsPoints();
    const double altura = pageSizePoints().height() - m.top() - m.bottom();
    // Drawn a hair closer than the exact fit, so the last line never falls over the edge.
    return std::min(natural, altura / pageLines_ * 0.999);
}

// A document measures the same captions on every page: each text's width is kept, by face, until
// the document ends.
double Printer::TextWidth(const QString& text) const
{
    const PrinterFace& f = face();
    if (f.pitch > 0) return fromPoints(text.size() * kPointsPerInch / f.pitch) / factorX_;
    QHash<QString, double>& larguras = caches_->widths[f.measureKey];
    auto it = larguras.constFind(text);
    if (it == larguras.cend()) {
        if (larguras.size() >= 20000) larguras.clear();
        it = larguras.insert(text, QFontMetricsF(f.measure).horizontalAdvance(text));
    }
    return fromPoints(*it / 1000.0 * fontSize_) / factorX_;
}

double Printer::TextHeight() const { return fromPoints(lineHeightPoints()) / factorY_; }

double Printer::scaleToDevice() const
{
    const QPaintDevice* d = painter_ ? painter_->device() : nullptr;
    return d ? d->logicalDpiY() / kPointsPerInch : 1.0;
}

namespace {
int gArquivosPdfDados = 0;
int gArquivosPdfRecusados = 0;
}  // namespace

QString askPdfFile(const QString& sugestao)
{
    QString arquivo = kvt::ui::current().saveFile(QStringLiteral("Salvar como PDF"), sugestao, QStringLiteral("PDF (*.pdf)"));
    if (arquivo.isEmpty()) {
        ++gArquivosPdfRecusados;
        return {};
    }
    ++gArquivosPdfDados;
    if (QFileInfo(arquivo).suffix().isEmpty()) arquivo += QStringLiteral(".pdf");
    return arquivo;
}

int pdfFilesGiven() { return gArquivosPdfDados; }
int pdfFilesRefused() { return gArquivosPdfRecusados; }

bool Printer::askOutputFile()
{
    askedFile_ = true;
    const QString arquivo = askPdfFile(QDir::homePath() + QStringLiteral("/Kavetra-") +
                                       kvt::clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".pdf"));
    if (arquivo.isEmpty()) return false;
    outputFile_ = arquivo;
    return true;
}

bool Printer::begin()
{
    if (painter_ && painter_->isActive() && !held_) return true;
    if (ended_) {
        // A new document: what went wrong with the last one is past.
        ended_ = false;
        failed_ = false;
        cancelled_ = false;
        error_.clear();
    }
    if (failed_) return false;
    if (held_) {
        // The next document of a bundle starts on a new page of the file being written, on the
        // paper it set.
        held_ = false;
        operations_.clear();
        qprinter_->setPageSize(pageSizeOf(paper_));
        qprinter_->setPageOrientation(orientationOf(orientation_));
        qprinter_->newPage();
        painter_->setPen(Qt::black);
        painter_->setBrush(Qt::NoBrush);
        return true;
    }
    if (target_ == Target::Pdf && outputFile_.isEmpty() && !askOutputFile()) {
        failed_ = true;
        cancelled_ = true;
        return false;
    }
    painter_ = std::make_unique<QPainter>();
    operations_.clear();
    caches_->drawn = Caches::Drawn();
    bool ok = false;
    if (target_ == Target::Pages) {
        picture_ = std::make_unique<QPicture>();
        ok = painter_->begin(picture_.get());
    } else {
        qprinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qprinter_->setFullPage(true);
        qprinter_->setPageLayout(QPageLayout(pageSizeOf(paper_), orientationOf(orientation_), QMarginsF()));
        qprinter_->setColorMode(colorMode_ == vbPRCMColor ? QPrinter::Color : QPrinter::GrayScale);
        if (target_ == Target::Pdf) {
            qprinter_->setOutputFormat(QPrinter::PdfFormat);
            qprinter_->setOutputFileName(outputFile_);
            ok = !outputFile_.isEmpty() && painter_->begin(qprinter_.get());
        } else {
            qprinter_->setPrinterName(device_);
            ok = qprinter_->isValid() && painter_->begin(qprinter_.get());
        }
    }
    if (!ok) {
        failed_ = true;
        error_ = target_ == Target::Pdf ? QStringLiteral("Não foi possível gravar o arquivo ") + outputFile_
                                       : QStringLiteral("Impressora indisponível: ") + device_;
        painter_.reset();
        return false;
    }
    painter_->setPen(Qt::black);
    return true;
}

void Printer::Print(const QString& text)
{
    if (!begin()) return;
    const double lh = lineHeightPoints();
    const QMarginsF m = marginsPoints();
    if (pageDirty_ && m.top() + yPts_ + lh > pageSizePoints().height() - m.bottom()) NewPage();
    if (!begin()) return;
    log({.kind = PrintOperation::Kind::Text, .x = fromPoints(xPts_), .y = fromPoints(yPts_), .fontName = fontName_,
         .fontSize = fontSize_, .bold = bold_, .text = text});
    const PrinterFace& f = face();
    // On paper the monospace face is drawn from its character map; the screen's recorded pages
    // keep the text as text.
    const bool direct = target_ != Target::Pages && f.monospace;
    // The face is set on the painter when it changes (the screen's pages record it at every text),
    // and what it measures on the device is asked of it then.
    Caches::Drawn& d = caches_->drawn;
    if (d.face != &f || target_ == Target::Pages) {
        painter_->setFont(f.font);
        if (d.face != &f) {
            const QFontMetricsF fm(f.font, painter_->device());
            d.face = &f;
            d.ascent = fm.ascent();
            d.advance = direct ? fm.horizontalAdvance(QStringLiteral("0")) : 0;
            d.raw = direct ? QRawFont::fromFont(painter_->font()) : QRawFont();
            d.ofPitch.clear();
        }
    }
    painter_->setPen(colorOf(foreColor_));
    const double s = scaleToDevice();   // positions are kept in points, fonts sized by the device
    const double ascent = d.ascent / s;
    const double baseline = m.top() + yPts_ + std::max(ascent, lh * 0.8);
    const double pitch = f.pitch;
    const double x0 = m.left() + xPts_;
    const bool perCharacter = pitch > 0 && (kPointsPerInch / pitch) / monoAdvanceRatio() > kResidentMaxSize;
    if (perCharacter) {
        const auto at = [&](qsizetype i) { return (x0 + i * kPointsPerInch / pitch) * s; };
        if (!direct || !drawMonospaceGlyphs(*painter_, d.raw, d.ofPitch, text, at, baseline * s, true))
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i] != QLatin1Char(' ')) painter_->drawText(QPointF(at(i), baseline * s), QString(text[i]));
    } else if (!text.isEmpty()) {
        const double advance = d.advance;
        const auto at = [&](qsizetype i) { return x0 * s + i * advance; };
        if (!direct || !drawMonospaceGlyphs(*painter_, d.raw, d.ofPitch, text, at, baseline * s, false, advance))
            painter_->drawText(QPointF(x0 * s, baseline * s), text);
    }
    pageDirty_ = true;
    xPts_ = 0;
    yPts_ += lh;
}

void Printer::Line(double x1, double y1, double x2, double y2)
{
    if (!begin()) return;
    x1 *= factorX_, x2 *= factorX_, y1 *= factorY_, y2 *= factorY_;
    log({.kind = PrintOperation::Kind::Line, .x = x1, .y = y1, .x2 = x2, .y2 = y2, .drawWidth = drawWidth_,
         .foreColor = foreColor_});
    const double s = scaleToDevice();
    QPen pen(colorOf(foreColor_));
    pen.setWidthF(drawWidth_ * kPointsPerDot * s);
    pen.setCapStyle(Qt::SquareCap);
    painter_->setPen(pen);
    const QMarginsF m = marginsPoints();
    painter_->drawLine(QPointF((m.left() + toPoints(x1)) * s, (m.top() + toPoints(y1)) * s),
                       QPointF((m.left() + toPoints(x2)) * s, (m.top() + toPoints(y2)) * s));
    painter_->setPen(colorOf(foreColor_));
    pageDirty_ = true;
    xPts_ = toPoints(x2);
    yPts_ = toPoints(y2);
}

void Printer::PSet(double x, double y)
{
    if (!begin()) return;
    x *= factorX_, y *= factorY_;
    log({.kind = PrintOperation::Kind::Point, .x = x, .y = y, .drawWidth = drawWidth_, .foreColor = foreColor_});
    const double s = scaleToDevice();
    const QMarginsF m = marginsPoints();
    const double lado = drawWidth_ * kPointsPerDot;
    painter_->fillRect(QRectF((m.left() + toPoints(x)) * s, (m.top() + toPoints(y)) * s, lado * s, lado * s),
                       colorOf(foreColor_));
    pageDirty_ = true;
    xPts_ = toPoints(x);
    yPts_ = toPoints(y);
}

void Printer::Box(double x1, double y1, double x2, double y2)
{
    if (!begin()) return;
    x1 *= factorX_, x2 *= factorX_, y1 *= factorY_, y2 *= factorY_;
    log({.kind = PrintOperation::Kind::Box, .x = x1, .y = y1, .x2 = x2, .y2 = y2, .drawWidth = drawWidth_,
         .foreColor = foreColor_});
    const double s = scaleToDevice();
    QPen pen(colorOf(foreColor_));
    pen.setWidthF(drawWidth_ * kPointsPerDot * s);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    const QMarginsF m = marginsPoints();
    painter_->drawRect(QRectF(QPointF((m.left() + toPoints(x1)) * s, (m.top() + toPoints(y1)) * s),
                              QPointF((m.left() + toPoints(x2)) * s, (m.top() + toPoints(y2)) * s))
                           .normalized());
    painter_->setPen(colorOf(foreColor_));
    pageDirty_ = true;
    xPts_ = toPoints(x2);
    yPts_ = toPoints(y2);
}

void Printer::PaintPicture(const QImage& picture, double x, double y, double width, double height)
{
    if (!begin()) return;
    // A picture without a resolution of its own is taken as a screen bitmap (96 dots per inch).
    const double dpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : 96.0;
    x *= factorX_, y *= factorY_;
    const double largura = width > 0 ? pointsX(width) : picture.width() * 72.0 / dpiX;
    const double altura = height > 0 ? pointsY(height) : picture.height() * 72.0 / dpiY;
    log({.kind = PrintOperation::Kind::Picture, .x = x, .y = y, .x2 = fromPoints(largura), .y2 = fromPoints(altura)});
    const double s = scaleToDevice();
    const QMarginsF m = marginsPoints();
    painter_->drawImage(QRectF((m.left() + toPoints(x)) * s, (m.top() + toPoints(y)) * s, largura * s, altura * s), picture);
    pageDirty_ = true;
}

void Printer::log(PrintOperation op)
{
    op.page = currentPage();
    operations_.push_back(std::move(op));
}

QString Printer::operationLog() const
{
    QString out;
    for (const PrintOperation& op : operations_) out += describe(op) + QLatin1Char('\n');
    return out;
}

void Printer::NewPage()
{
    if (!begin()) return;
    log({.kind = PrintOperation::Kind::NewPage});
    if (target_ == Target::Pages) {
        painter_->end();
        pictures_.push_back(*picture_);
        picture_ = std::make_unique<QPicture>();
        painter_->begin(picture_.get());
        painter_->setPen(Qt::black);
        caches_->drawn = Caches::Drawn();
    } else {
        qprinter_->newPage();
    }
    ++pages_;
    pageDirty_ = false;
    xPts_ = 0;
    yPts_ = 0;
}

bool Printer::EndDoc()
{
    ended_ = true;
    factorX_ = factorY_ = 1;
    caches_->widths.clear();
    bool ok = !failed_;
    if (painter_ && painter_->isActive() && !held_ && bundle_ && target_ == Target::Pdf) {
        // The file stays open for the bundle's next document.
        log({.kind = PrintOperation::Kind::EndDoc});
        held_ = true;
        ++pages_;
        pageDirty_ = false;
        xPts_ = yPts_ = 0;
        return ok;
    }
    if (painter_ && painter_->isActive() && !held_) {
        log({.kind = PrintOperation::Kind::EndDoc});
        ok = painter_->end();
        if (target_ == Target::Pages) pictures_.push_back(*picture_);
        ++pages_;
        painter_.reset();
        qprinter_.reset();
        picture_.reset();
        caches_->drawn = Caches::Drawn();
        pageDirty_ = false;
        xPts_ = yPts_ = 0;
        if (!ok) {
            failed_ = true;
            error_ = QStringLiteral("Falha ao enviar o documento para ") + device_;
        }
    }
    if (target_ == Target::Pdf && ok && !outputFile_.isEmpty()) lastOutputFile_ = outputFile_;
    if (askedFile_ && !bundle_) {
        askedFile_ = false;
        outputFile_.clear();
    }
    return ok;
}

void Printer::beginBundle()
{
    if (bundle_) return;
    bundle_ = true;
    outputBeforeBundle_ = outputFile_;
}

bool Printer::endBundle()
{
    if (!bundle_) return !failed_;
    bundle_ = false;
    bool ok = !failed_;
    if (held_) {
        held_ = false;
        ok = painter_->end();
        painter_.reset();
        qprinter_.reset();
        caches_->drawn = Caches::Drawn();
        if (ok) {
            lastOutputFile_ = outputFile_;
        } else {
            failed_ = true;
            error_ = QStringLiteral("Não foi possível gravar o arquivo ") + outputFile_;
        }
    } else if (painter_ && painter_->isActive()) {
        ok = EndDoc();
    }
    askedFile_ = false;
    outputFile_ = outputBeforeBundle_;
    return ok;
}

}  // namespace kvt::print
