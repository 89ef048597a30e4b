#pragma once
// The printer object of the system: device name, scale mode, paper, font, current position, print a
// line, new page, end of document. It draws with QPainter on a CUPS queue, a PDF file or a list of
// recorded pages (the preview shows those). The dot-matrix resident fonts ("Draft 10cpi",
// "Sans Serif 17cpi" ...) become a monospace font at their characters per inch and six lines per
// inch, so 80 columns at 10 cpi and 137 at 17 cpi fit an A4 or Letter page.
#include <QFont>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace kvt::print {

// Scale modes of the system's printer object.
enum : int { vbTwips = 1, vbPoints = 2, vbPixels = 3, vbInches = 5, vbMillimeters = 6, vbCentimeters = 7 };
// Paper size codes of the printer drivers.
enum : int { vbPRPSLetter = 1, vbPRPSA4 = 9, vbPRPSUser = 256 };

// The device name of the PDF printer, always offered beside the CUPS queues.
QString pdfDeviceName();
// CUPS queues known to the machine, then the PDF printer.
QStringList deviceNames();
// The system's default queue, or the PDF printer when CUPS has none.
QString defaultDeviceName();

// Characters per inch of a resident font name ("Draft 17cpi" -> 17); 0 when it is none.
double residentFontPitch(const QString& fontName);

class Printer {
public:
    enum class Target { Queue, Pdf, Pages };

    // A CUPS queue, or the PDF printer (then setOutputFile before drawing).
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
    // Page size in the current scale unit.
    double ScaleWidth() const;
    double ScaleHeight() const;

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
    void NewPage();
    // Ends the document and sends it; false when the device could not be opened.
    bool EndDoc();
    bool failed() const { return failed_; }
    QString lastError() const { return error_; }

    int pagesPrinted() const { return pages_; }
    // Pages recorded for the screen (Target::Pages), with their size in points.
    const std::vector<QPicture>& pages() const { return pictures_; }
    QSizeF pageSizePoints() const;

private:
    Printer() = default;
    bool begin();
    double toPoints(double v) const;
    double fromPoints(double pts) const;
    QFont deviceFont() const;
    double lineHeightPoints() const;
    double scaleToDevice() const;   // device units per point

    QString device_;
    Target target_ = Target::Queue;
    QString outputFile_;
    std::unique_ptr<QPrinter> qprinter_;
    std::unique_ptr<QPicture> picture_;
    std::unique_ptr<QPainter> painter_;
    std::vector<QPicture> pictures_;
    int scaleMode_ = vbTwips;
    int paper_ = vbPRPSA4;
    QString fontName_ = QStringLiteral("Courier New");
    double fontSize_ = 10;
    bool bold_ = false;
    double xPts_ = 0;
    double yPts_ = 0;
    bool pageDirty_ = false;
    int pages_ = 0;
    bool failed_ = false;
    QString error_;
};

}  // namespace kvt::print
