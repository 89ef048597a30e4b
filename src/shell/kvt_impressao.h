#pragma once
// Text reports: the print script (a script of "@Printer.Print " lines and "@@" directives plus a
// view copy of its text lines), the printer choice, the placement routines on the printer and the
// print run that executes a script.
//
// The spool files live in a folder of this run that only its user can open, under the names the
// preview expects (ddhhmmss.TMP and ddhhmmss.TMV).
#include "platform/currency.h"
#include "platform/printer.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The run's private spool folder (local path), created on first use.
QString PastaImpressao();
// Local path of a spool file named as CriaArquivoImpressao names it.
QString ArquivoImpressaoLocal(const QString& nome);

// Creates the script and its view copy and answers the script's name ("15100000.TMP"). Throws
// std::runtime_error when a file cannot be created (the report screen's handler shows it).
QString CriaArquivoImpressao();
// One script line, and its view-copy line when it has one. Throws std::runtime_error when no
// script is open or the line cannot be written.
void GravaLinhaImpressao(const QString& linha);
// A printed line: "@Printer.Print " + the text in the script, the text in the view copy.
void GravaTextoImpressao(const QString& texto);
// Printed lines at once: each "@Printer.Print " + the text, the text in the view copy (a page of a
// long listing in two writes).
void GravaTextosImpressao(const QStringList& textos);
void FechaArquivoImpressao();
// The view-copy line of a script line; false when the line has none.
bool LinhaVisualizacao(const QString& linha, QString& texto);
// The "@@ImprimeTexto" directive for a text in the column x1..x2 at height y.
QString LinhaImprimeTexto(const QString& texto, double x1, double x2, double y, int flag);

// The printer the program prints on: its device name and the printer object.
QString ImpressoraAtual();
void DefineImpressoraAtual(const QString& nomeDispositivo);
kvt::print::Printer& Printer();

// Printer choice of text reports: sets gImpressoraMatricial and gColunasImpressora; false means
// do not print (a refused printer, or the choice cancelled). The choice list is the modal screen "escolha_impressora".
bool EscolheImpressora(QWidget* tela);
// Printer choice of graphic reports; false only when the choice is cancelled (Cancelar, Escape).
bool EscolheImpressoraLaser(QWidget* tela);
// The choice dialog on its own: the chosen device name, empty when cancelled.
QString MostraEscolhaImpressora(QWidget* tela, const QString& atual);

// Placement on a printer (positions in its scale unit; the column margin is 0.08 of it).
QString ImprimePosicao(kvt::print::Printer& p, const QString& texto, double x, double y, bool imprime);
void ImprimeCoordenada(kvt::print::Printer& p, double x, double y, const QString& texto, bool imprime);
QString ImprimeEsquerda(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeCentro(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeDireita(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeCentroValor(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeDireitaValor(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime);
// The same on the program's printer.
QString ImprimeEsquerda(const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeCentro(const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeDireita(const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeCentroValor(const QString& texto, double x1, double x2, double y, bool imprime);
QString ImprimeDireitaValor(const QString& texto, double x1, double x2, double y, bool imprime);

// How the print run treats the fonts: the printer kind and width, and the setting that prints
// Draft 10cpi as Sans Serif 10cpi.
struct ModoImpressao {
    bool matricial = false;
    int colunas = 132;
    bool draftSansSerif = false;
    bool avisaComandos = true;      // false when drawing for the screen
    static ModoImpressao atual();   // from gImpressoraMatricial, gColunasImpressora and the settings
};

// A font of a text report, named as the dot-matrix printers name theirs ("Draft 10cpi"), on the
// printer of the run: the printer's own font on a dot-matrix printer, Courier New in the size that
// keeps the report's columns on a page printer.
void SelecionaFonteImpressao(kvt::print::Printer& p, const QString& nome, const ModoImpressao& modo);

// Executes a print script (local path) on a printer. Lines that are no directive are shown in
// "Comando não interpretado!" and skipped. Answers false when the script cannot be read or the
// printer fails.
bool ExecutaRoteiroImpressao(kvt::print::Printer& p, const QString& roteiroLocal, const ModoImpressao& modo);

// The pages of a print script for the screen, each drawn only when asked for: the script is read
// once and split at its page breaks, each page keeping the font and scale that the pages before
// it set; a listing of thousands of pages shows its first page at once.
class PaginasRoteiro {
public:
    // False when the script cannot be read.
    bool carrega(const QString& roteiroLocal);
    // The same from a script already open for reading (kept open while the pages are shown).
    bool carrega(std::unique_ptr<QFile> roteiro);
    int paginas() const { return int(paginas_.size()); }
    // Page n (from 0) drawn on a printer for the screen (its pages(): one, or more where the text
    // ran past the sheet).
    std::unique_ptr<kvt::print::Printer> desenha(int n, const ModoImpressao& modo) const;

private:
    struct Pagina {
        qint64 inicio = 0, fim = 0;   // where its lines stand in the file
        int linhas = 0;
        int impressas = 0;            // its text lines
        QStringList estado;           // the state directives in force when it starts
    };
    std::unique_ptr<QFile> arquivo_;   // open while the pages are shown
    std::vector<Pagina> paginas_;
};
