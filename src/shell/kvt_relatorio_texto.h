#pragma once
// The kit of the text reports: fixed-width lines of 80 or 137 characters built over templates of
// "|", "+" and "-", written into the print script with the shared preamble and page-start
// directives, closed with the rule that carries the banner, and handed to the preview.
//
// Columns count from 1, as the layouts of the reports give them.

#include "platform/currency.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace kvt::shell {

// A line built over a template: fields are written over the characters already there, never
// past the template's end.
class LinhaModelo {
public:
    explicit LinhaModelo(const QString& modelo) : texto_(modelo) {}

    // The text from column `coluna`, cut to `largura` characters (-1: as long as it is).
    LinhaModelo& escreve(int coluna, const QString& texto, int largura = -1);
    // The text placed so that its last character stands in column `colunaFinal`.
    LinhaModelo& direita(int colunaFinal, const QString& texto);
    // The text centred in the cell of columns primeira..ultima, cut to the cell.
    LinhaModelo& centro(int primeira, int ultima, const QString& texto);

    const QString& texto() const { return texto_; }
    operator QString() const { return texto_; }

private:
    QString texto_;
};

// A figure for a printed field `largura` characters wide, so that it never runs over the field's
// bar into the figure beside it: in `formato` when it fits; without its thousands dots when they
// do not fit; then with the fewest decimals dropped (rounded) that make it fit.
QString FiguraNaColuna(kvt::Currency valor, const QString& formato, int largura);

// A rule of `largura` characters: "+" in the given columns (and in the first and last), "-"
// between.
QString Regua(int largura, std::initializer_list<int> cruzamentos = {});
// A row template: "|" in the given columns (and in the first and last), blanks between.
QString Moldura(int largura, std::initializer_list<int> barras = {});
// The banner that the closing rule of a page carries: [RELATORIO] "Banner do Relatorio" of the
// settings file (quoted to keep its blanks), " Varneto Informática. " unless set, cut to 22.
QString BannerRelatorio();
// The freight-letter list's own: [RELATORIO] "Banner da Carta Frete", " Varneto Tecnologia. "
// unless set, cut to 21.
QString BannerCartaFrete();
// The rule with the banner written over it from `coluna`.
QString ComBanner(const QString& regua, int coluna);

// The spool of one text report. At most one is open at a time (the print script is one per
// workstation). A spool whose run ends without showing a report (nothing found, an error) is
// closed and its files removed when the object goes.
class RoteiroTexto {
public:
    RoteiroTexto() = default;
    ~RoteiroTexto();
    RoteiroTexto(const RoteiroTexto&) = delete;
    RoteiroTexto& operator=(const RoteiroTexto&) = delete;

    bool aberto() const { return aberto_; }
    // The script's name as the preview takes it ("15100000.TMP").
    const QString& arquivo() const { return arquivo_; }
    int pagina() const { return pagina_; }
    // Lines counted on the current page.
    int linhas() const { return linhas_; }

    // Opens the script with the preamble: scale in centimetres, paper, the report's base font
    // ("Draft 10cpi" unless told) twice, bold off and the blank "@@ImprimeTexto" line. Throws
    // std::runtime_error when the files cannot be created.
    void abre(const QString& fonteBase = QStringLiteral("Draft 10cpi"));
    // A new page: page number + 1, counted lines 0, the font reset ("Draft 5cpi", then the base
    // font) and "CurrentY = 0". Opens the script first when it is not open yet.
    void iniciaPagina();
    // "@@Printer.NewPage" and a new page.
    void quebraPagina();
    // When the page holds more than `limite` counted lines: the page's closing line, a new page
    // and the report's page header (`novaPagina`); true when the page was broken.
    bool quebraPaginaAlem(int limite, const QString& fecho, const std::function<void()>& novaPagina);
    // The same, closing the page with `regua` carrying the banner from `colunaBanner`; the
    // banner is read only when the page is broken.
    bool quebraPaginaAlem(int limite, const QString& regua, int colunaBanner, const std::function<void()>& novaPagina);
    // A printed line, counted on the page; `cabecalho` lines (titles, column heads) are not.
    void imprime(const QString& texto);
    void imprime(const QStringList& textos);
    void cabecalho(const QString& texto);
    // A directive, unchanged.
    void diretiva(const QString& texto);
    void fonte(const QString& nome);
    void negrito(bool sim);

    // Ends the document and closes the script, keeping its files; answers its name.
    QString conclui();
    // Ends the document, closes the script and shows it in the preview (or prints it at once),
    // modally, with the report's title. The preview removes the files.
    void mostra(const QString& titulo, bool imprimir);
    // Closes and removes the script without showing anything.
    void descarta();

private:
    void exigeAberto();
    bool aberto_ = false;
    QString arquivo_;
    QString fonteBase_ = QStringLiteral("Draft 10cpi");
    int pagina_ = 0;
    int linhas_ = 0;
};

}  // namespace kvt::shell
