#pragma once
// What the Mapa Resumo prints share: the printer they draw on, the margins of [MAPA RESUMO], the
// landscape legal page, the tax debited of a sheet, placement relative to an origin, and the book's
// page frame (header with the company data, column headings, footer box) that the book and the
// correction sheet both draw. The screen frame of the book and of the correction sheet (date
// fields with their calendar buttons, their checks, F6, Enter, audit records) is
// TelaEmissaoMapaResumo.

#include "platform/currency.h"
#include "platform/printer.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <vector>

class QGroupBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class cEmpresa;

namespace kvt::fiscal {

// The printer the Mapa Resumo prints draw on: the program's printer, unless another one was put in
// its place (the tests record the pages there).
kvt::print::Printer& ImpressoraMapaResumo();
void DefineImpressoraMapaResumo(kvt::print::Printer* impressora);   // nullptr: the program's again

// Top and left margin in centimetres, "Margem Superior" and "Margem Esquerda" of [MAPA RESUMO] in
// the settings file, in the Brazilian number form ("0,85"). A key that is missing or holds no
// number is reported to the user and answers false: the print then draws nothing.
struct MargensMapaResumo {
    double superior = 0;
    double esquerda = 0;
};
bool LeMargensMapaResumo(MargensMapaResumo& margens);

// The page of the Mapa Resumo prints: colour, centimetres, low quality, legal, landscape. A
// setting the printer does not take keeps the printer's own.
void PreparaPaginaMapaResumo(kvt::print::Printer& p);

// Tax debited of a sheet: 0 unless ICMS 12 or ICMS 17 is above 0; else 12 % of ICMS 12 plus 17 % of
// ICMS 17 to four places. `cortaCentavos` (the reconciliation mode of the day sheet) cuts each of
// the two parts to cents before adding them.
kvt::Currency ImpostoDebitado(kvt::Currency icms12, kvt::Currency icms17, bool cortaCentavos = false);

// Amounts as the sheets write them.
QString FormataValorMapa(kvt::Currency valor);   // "###,###,##0.00"

// The sheets are laid out as the left margin, the 26 cm of their frame and the same margin on the
// right; this spreads that page across the printer's printable width until the document ends.
void OcupaLarguraImpressa(kvt::print::Printer& p, double margemEsquerda);

// Placement in centimetres relative to an origin (the margins), with the column routines of the
// print script: left-aligned texts start 0.08 inside x1 and are cut to fit, right-aligned ones end
// 0.08 inside x2.
class PaginaMapaResumo {
public:
    PaginaMapaResumo(kvt::print::Printer& p, double origemX, double origemY, bool imprime = true)
        : p_(p), x0_(origemX), y0_(origemY), imprime_(imprime) {}
    kvt::print::Printer& printer() { return p_; }
    void setOrigemY(double y) { y0_ = y; }
    double origemX() const { return x0_; }
    double origemY() const { return y0_; }

    void fonte(double tamanho, bool negrito);
    QString esquerda(const QString& texto, double x1, double x2, double y);
    QString centro(const QString& texto, double x1, double x2, double y);
    QString direita(const QString& texto, double x1, double x2, double y);
    void linha(double x1, double y1, double x2, double y2);
    void horizontal(double x1, double x2, double y) { linha(x1, y, x2, y); }
    void vertical(double x, double y1, double y2) { linha(x, y1, x, y2); }

private:
    kvt::print::Printer& p_;
    double x0_, y0_;
    bool imprime_;
};

// The book's page frame. Header positions are offsets from (L, T); the lines below it run from
// 3.65 cm under the top of the printable area whatever T is.
struct TituloColuna {
    double x1, x2;
    const char* texto;
    double y;
};
struct CabecalhoLivro {
    QString titulo;
    QString numero;                                 // book number; empty leaves the cell empty
    QString data;                                   // the DATA cell: the final date as typed
    std::vector<std::pair<double, double>> regrasSubtitulo;   // x from, to at y 2.5
    std::vector<double> colunasInteiras;            // rules from y 1.8 to 3.2
    std::vector<double> colunasInferiores;          // rules from y 2.5 to 3.2
    std::vector<TituloColuna> titulos;              // headings, 8 pt, centred
};
constexpr double kInicioLinhasLivro = 3.65;
// Draws the header on the page in progress (a fresh page is opened by its first text) and answers
// the Y of the first line. `empresa` is found anew for gEmpresa.
double ImprimeCabecalhoLivro(kvt::print::Printer& p, double L, double T, const CabecalhoLivro& c, cEmpresa& empresa);
// The footer box from Y (the top of the totals line); `observacoes` empty leaves the cell empty.
// `divisaoDesdeTopo` runs the rule at x 13 from Y instead of Y + 0.5.
void ImprimeRodapeLivro(PaginaMapaResumo& pg, double Y, const QString& observacao1, const QString& observacao2,
                        bool divisaoDesdeTopo);

// The top of the next line of the book, 0.4 cm below the one before (kept to four places so the
// pages do not drift).
double ProximaLinhaLivro(double y);
// A total in its cell.
struct TotalCelula {
    double x1, x2;
    kvt::Currency valor;
};
// The totals line from the next line's top (bold label and totals, then its rules at `regras`),
// the footer box, and the end of the document; a printer that fails says why.
void ImprimeTotaisRodapeLivro(PaginaMapaResumo& pg, double& Y, const std::vector<TotalCelula>& totais,
                              const std::vector<double>& regras, const QString& observacao1,
                              const QString& observacao2, bool divisaoDesdeTopo);

// The screen frame of the book and of the correction sheet.
class TelaEmissaoMapaResumo : public QDialog {
    Q_OBJECT
public:
    QGroupBox* frm_dados;
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data_f;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_sair;

    bool ValidaCampos();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();

public:
    // The print run of the screen: margins, header, lines, totals and footer.
    virtual void ImprimeMapaResumo() = 0;

    QDate dataInicial() const;
    QDate dataFinal() const;

protected:
    TelaEmissaoMapaResumo(const char* nome, const QString& titulo, QWidget* parent);
    QGridLayout* grade() const { return grade_; }
    // Ties Enter of each control to the next one (the last goes to Imprimir).
    void encadeiaEnter(const std::vector<QWidget*>& ordem);
    // Called once the subclass has added its own rows to the frame.
    void terminaLayout();
    virtual void liberaObjetos() {}

    int imprime_ = 1;   // the print flag of the run

private:
    QGridLayout* grade_;
};

}  // namespace kvt::fiscal
