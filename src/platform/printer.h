#pragma once
// The printer object of the system: device name, scale mode, paper, font, current position, print a
// line, new page, end of document. It draws with QPainter on a CUPS queue, a PDF file or a list of
// recorded pages (the preview shows those). The dot-matrix resident fonts ("Draft 10cpi",
// "Sans Serif 17cpi" ...) become a monospace font at their characters per inch and six lines per
// inch, so 80 columns at 10 cpi and 137 at 17 cpi fit an A4 or Letter page. The page printers'
// faces are drawn in their metric-compatible faces, so a page laid out for them falls where it was
// laid out on any machine (see drawnFamily).
//
// Every text, ruled line and page break is also kept in an operation log (positions in the scale
// unit), so a print can be checked line by line without rendering it.
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace kvt::print {

struct PrinterFace;

// Scale modes of the system's printer object.
enum : int { vbTwips = 1, vbPoints = 2, vbPixels = 3, vbInches = 5, vbMillimeters = 6, vbCentimeters = 7 };
// Paper size codes of the printer drivers.
enum : int { vbPRPSLetter = 1, vbPRPSLegal = 5, vbPRPSA4 = 9, vbPRPSUser = 256 };
enum : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };
enum : int { vbPRCMMonochrome = 1, vbPRCMColor = 2 };
// Print quality: the four named qualities, or a positive resolution in dots per inch.
enum : int { vbPRPQDraft = -1, vbPRPQLow = -2, vbPRPQMedium = -3, vbPRPQHigh = -4 };
// Colours as the system writes them: 0x00BBGGRR.
enum : int { vbBlack = 0x000000, vbWhite = 0xFFFFFF };

// One entry of the operation log.
struct PrintOperation {
    enum class Kind { Text, Line, Point, Box, NewPage, EndDoc, Picture };
    Kind kind = Kind::Text;
    int page = 1;              // 1 for the first page of the document
    double x = 0, y = 0;       // Text: where it was drawn; Line, Box: its start; Point: the point
    double x2 = 0, y2 = 0;     // Line: its end; Box: the opposite corner; Picture: its width and height
    QString fontName;          // Text
    double fontSize = 0;
    bool bold = false;
    QString text;
    int drawWidth = 1;         // Line, Point, Box
    int foreColor = vbBlack;
};
// "text 1.280 0.250 Arial 12 bold \"...\"", "line 0.000 0.000 26.000 0.000 w1 #000000",
// "point 0.000 0.000 w1 #000000", "box 0.000 2.000 20.000 12.000 w6 #000000",
// "picture 18.000 2.300 1.455 1.482", "newpage", "enddoc": positions with three decimals.
QString describe(const PrintOperation& op);

// The device name of the PDF printer, always offered beside the CUPS queues.
QString pdfDeviceName();
// CUPS queues known to the machine, then the PDF printer (asked of CUPS once a run).
QStringList deviceNames();
// The system's default queue, or the PDF printer when CUPS has none (asked once a run).
QString defaultDeviceName();

// Characters per inch of a resident font name ("Draft 17cpi" -> 17); 0 when it is none.
double residentFontPitch(const QString& fontName);
// The face a font name is drawn in: a resident font in the monospace face at its pitch; Courier
// New in Liberation Mono, Times New Roman in Liberation Serif, Arial and any other name in
// Liberation Sans (the same widths, letter for letter).
QString drawnFamily(const QString& fontName);

// The file a document of the PDF printer goes to, asked through the save-file dialog ("Salvar
// como PDF", `sugestao` offered, ".pdf" added to a name without a suffix); empty when the user
// gave none. The run counts both answers, so a report's run can tell a print the user called off
// at the file's name from one that went to a file.
QString askPdfFile(const QString& sugestao);
int pdfFilesGiven();
int pdfFilesRefused();

class Printer {
public:
    enum class Target { Queue, Pdf, Pages };

    // A CUPS queue, or the PDF printer. The PDF printer writes to the file set by setOutputFile;
    // without one it asks for the file through the save-file dialog when a document starts, and
    // asks again for the next document.
    explicit Printer(const QString& deviceName);
    // Records the pages for the screen.
    static std::unique_ptr<Printer> forScreen();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    QString DeviceName() const { return device_; }
    Target target() const { return target_; }
    void setOutputFile(const QString& localPath) { outputFile_ = localPath; }
    QString outputFile() const { return outputFile_; }

    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    int PaperSize() const { return paper_; }
    // False for a size this printer does not take (it keeps its paper).
    bool setPaperSize(int code);
    // 1 portrait, 2 landscape; false for another value. Takes effect on the next page when a page
    // is under way.
    int Orientation() const { return orientation_; }
    bool setOrientation(int orientation);
    // 1 monochrome, 2 colour; false (the device's own kept) for a mode this printer does not take.
    int ColorMode() const { return colorMode_; }
    bool setColorMode(int mode);
    int PrintQuality() const { return quality_; }
    bool setPrintQuality(int quality);
    // Width of ruled lines in dots of a 300 dpi printer (1 is the thinnest), and their colour.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int width);
    int ForeColor() const { return foreColor_; }
    void setForeColor(int color);
    // The printable area in the current scale unit (after the orientation).
    double ScaleWidth() const;
    double ScaleHeight() const;
    // A printout laid out in units of its own page: positions and sizes given to the printer are
    // multiplied by these factors before they reach the scale unit (texts keep their font size).
    // The operation log holds the positions in the scale unit. The end of the document sets 1, 1.
    void setScaleFactors(double x, double y);
    double ScaleFactorX() const { return factorX_; }
    double ScaleFactorY() const { return factorY_; }
    // Where the printable area lies inside the sheet, in points.
    QMarginsF marginsPoints() const;

    QString FontName() const { return fontName_; }
    void setFontName(const QString& name);
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);
    bool FontBold() const { return bold_; }
    void setFontBold(bool bold);

    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Width and height of a text in the current font, in the current scale unit.
    double TextWidth(const QString& text) const;
    double TextHeight() const;

    // Prints the text at the current position; the position moves to the start of the next line.
    // A line that would pass the bottom of the page goes to a new page first.
    void Print(const QString& text);
    // A straight line from (x1, y1) to (x2, y2) in the scale unit, in DrawWidth and ForeColor; the
    // current position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // One dot at (x, y), as wide as DrawWidth; the current position moves there (PSet).
    void PSet(double x, double y);
    // The outline of the rectangle with corners (x1, y1) and (x2, y2), in DrawWidth and ForeColor;
    // the current position moves to (x2, y2) (Line ... , , B).
    void Box(double x1, double y1, double x2, double y2);
    // Paints a picture with its top-left corner at (x, y), at its own size (from its resolution)
    // or at the width and height given, in the scale unit.
    void PaintPicture(const QImage& picture, double x, double y, double width = -1, double height = -1);
    void NewPage();
    // The text lines the page being drawn holds (0: not told): where they do not fit the printable
    // height at their face's spacing (six lines per inch for the resident fonts), they are drawn
    // closer, so the page's lines all stand on its sheet.
    void setPageLines(int lines) { pageLines_ = lines; }
    // Ends the document and sends it; false when the device could not be opened.
    bool EndDoc();
    // A bundle of documents on the PDF printer: from here to endBundle every document goes to the
    // one file set by setOutputFile (or asked for at the first), each starting on a page of its
    // own; the fonts are embedded once. On a queue each document stays a print job of its own.
    void beginBundle();
    // Writes the bundle's file; false when it could not be written (lastError tells). The output
    // file goes back to what it was before the bundle.
    bool endBundle();
    bool inBundle() const { return bundle_; }
    // A failed document stays failed until it ends; the next one starts afresh.
    bool failed() const { return failed_; }
    // The user gave no file for the PDF printer: the document is dropped and nothing is to be told.
    bool cancelled() const { return cancelled_; }
    QString lastError() const { return error_; }
    // The file the last PDF document went to.
    QString lastOutputFile() const { return lastOutputFile_; }

    int pagesPrinted() const { return pages_; }
    // Pages recorded for the screen (Target::Pages), with their size in points.
    const std::vector<QPicture>& pages() const { return pictures_; }
    QSizeF pageSizePoints() const;

    // What the current (or last) document drew, in order; cleared when the next document starts.
    const std::vector<PrintOperation>& operations() const { return operations_; }
    // The log as text, one describe() line per operation.
    QString operationLog() const;

private:
    // What the document measured and drew with (printer.cpp).
    struct Caches;

    Printer();
    const PrinterFace& face() const;
    bool begin();
    bool askOutputFile();
    double toPoints(double v) const;
    double pointsX(double x) const { return toPoints(x * factorX_); }
    double pointsY(double y) const { return toPoints(y * factorY_); }
    double fromPoints(double pts) const;
    double lineHeightPoints() const;
    double scaleToDevice() const;   // device units per point
    bool deviceTakesPaper(int code) const;
    bool deviceTakesColor(int mode) const;
    int currentPage() const { return pages_ + 1; }
    void log(PrintOperation op);

    QString device_;
    Target target_ = Target::Queue;
    QString outputFile_;
    QString lastOutputFile_;
    bool askedFile_ = false;
    std::unique_ptr<QPrinter> qprinter_;
    mutable std::optional<QMarginsF> queueMargins_;
    std::unique_ptr<QPicture> picture_;
    std::unique_ptr<QPainter> painter_;
    std::vector<QPicture> pictures_;
    int scaleMode_ = vbTwips;
    double factorX_ = 1;
    double factorY_ = 1;
    int paper_ = vbPRPSA4;
    QString fontName_ = QStringLiteral("Courier New");
    double fontSize_ = 10;
    int pageLines_ = 0;
    bool bold_ = false;
    int orientation_ = vbPRORPortrait;
    int colorMode_ = vbPRCMColor;
    int quality_ = vbPRPQHigh;
    int drawWidth_ = 1;
    int foreColor_ = vbBlack;
    std::vector<PrintOperation> operations_;
    double xPts_ = 0;
    double yPts_ = 0;
    bool pageDirty_ = false;
    int pages_ = 0;
    bool failed_ = false;
    bool cancelled_ = false;
    bool ended_ = false;
    bool bundle_ = false;
    bool held_ = false;   // a bundle's document ended, its file kept open for the next
    QString outputBeforeBundle_;
    QString error_;
    mutable const PrinterFace* face_ = nullptr;   // of the current font; null when it changed
    mutable int faceGeneration_ = 0;
    std::unique_ptr<Caches> caches_;
};

}  // namespace kvt::print
