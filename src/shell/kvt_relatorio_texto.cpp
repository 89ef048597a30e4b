/*
 * Builds fixed-width report lines and spools them into a print script that the preview then shows.
 * A line starts as a template from Regua or Moldura, LinhaModelo writes fields over it, and
 * RoteiroTexto sends the result on through the print-file calls. Those calls take no handle, so
 * the open script is state shared outside the object, and aberto_ tells whether this object holds
 * it. Writing opens the script on demand; conclui, mostra or descarta ends it. Only what imprime
 * sends raises linhas_, the count on which quebraPaginaAlem decides.
 */
#include "shell/kvt_relatorio_texto.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <memory>

namespace kvt::shell {

LinhaModelo& LinhaModelo::escreve(int coluna, const QString& texto, int largura)
{
    if (coluna < 1) {
        // What starts left of the line is cut off on that side.
        const int perde = 1 - coluna;
        // The field loses the same characters as the text, so its right edge stays put: column -1,
        // "ABCDE", width 4 gives perde 2 and writes "CD" in columns 1 and 2. The floor of 0
        // matters because a negative width would mean no limit.
        if (largura >= 0) largura = std::max(0, largura - perde);
        return escreve(1, texto.mid(perde), largura);
    }
    const qsizetype inicio = coluna - 1;
    if (inicio >= texto_.size()) return *this;
    qsizetype n = texto.size();
    if (largura >= 0) n = std::min<qsizetype>(n, largura);
    n = std::min(n, texto_.size() - inicio);
    if (n <= 0) return *this;
    // Written in place, with no copy of the field; the source is taken after the line is made
    // its own, since it may be the line itself.
    QChar* destino = texto_.data() + inicio;
    // memmove and not memcpy: when the text is this same line, source and target overlap.
    std::memmove(destino, texto.constData(), size_t(n) * sizeof(QChar));
    return *this;
}

LinhaModelo& LinhaModelo::direita(int colunaFinal, const QString& texto)
{
    // "123" ending in column 10 starts at 10 - 3 + 1 = 8. A text longer than colunaFinal starts
    // left of column 1 and loses its first characters in escreve.
    return escreve(colunaFinal - int(texto.size()) + 1, texto, int(texto.size()));
}

QString FiguraNaColuna(kvt::Currency valor, const QString& formato, int largura)
{
    QString texto = Format(valor, formato);
    if (texto.size() <= largura) return texto;
    texto.remove(u'.');
    const qsizetype virgula = texto.indexOf(u',');
    // Each pass formats valor afresh, not the text already shortened, so roundings do not add up.
    // With width 6, "1.234,56" becomes "1234,56" (7), then one decimal gives "1234,6", which fits.
    // When the integer digits alone are too wide they come back whole, longer than largura.
    for (qsizetype casas = virgula < 0 ? 0 : texto.size() - virgula - 1; texto.size() > largura && casas > 0;) {
        --casas;
        texto = Format(valor, casas > 0 ? QStringLiteral("0.") + QString(casas, u'0') : QStringLiteral("0"));
    }
    return texto;
}

LinhaModelo& LinhaModelo::centro(int primeira, int ultima, const QString& texto)
{
    const int celula = ultima - primeira + 1;
    if (celula <= 0) return *this;
    const QString t = texto.left(celula);
    // An odd blank goes to the right: three characters in columns 1 to 10 start at 1 + 7 / 2 = 4.
    return escreve(primeira + (celula - int(t.size())) / 2, t, celula);
}

namespace {

QString linhaCom(int largura, QChar borda, QChar meio, std::initializer_list<int> colunas)
{
    // Must come before the writes to the first and last character, which need at least one.
    if (largura <= 0) return QString();
    QString s(largura, meio);
    s[0] = borda;
    s[largura - 1] = borda;
    // Columns outside the line are skipped; width 7 with column 4 gives "+--+--+".
    for (int c : colunas)
        if (c >= 1 && c <= largura) s[c - 1] = borda;
    return s;
}

}  // namespace

QString Regua(int largura, std::initializer_list<int> cruzamentos)
{
    return linhaCom(largura, u'+', u'-', cruzamentos);
}

QString Moldura(int largura, std::initializer_list<int> barras)
{
    return linhaCom(largura, u'|', u' ', barras);
}

namespace {

// A banner of the settings file, blanks kept when quoted, cut to the room the rules leave for it.
QString BannerDoIni(const QString& chave, const QString& padrao, int largura)
{
    // A key that reads as empty counts as unset, and the default goes through the same cut.
    const QString lido = gArquivoIni.isEmpty() ? QString() : LeIni(QStringLiteral("RELATORIO"), chave, gArquivoIni);
    return (lido.isEmpty() ? padrao : lido).left(largura);
}

}  // namespace

QString BannerRelatorio()
{
    return BannerDoIni(QStringLiteral("Banner do Relatorio"), QStringLiteral(" Varneto Informática. "), 22);
}

QString BannerCartaFrete()
{
    return BannerDoIni(QStringLiteral("Banner da Carta Frete"), QStringLiteral(" Varneto Tecnologia. "), 21);
}

QString ComBanner(const QString& regua, int coluna)
{
    return LinhaModelo(regua).escreve(coluna, BannerRelatorio());
}

// ---------------------------------------------------------------------------------------------

RoteiroTexto::~RoteiroTexto()
{
    if (aberto_) descarta();
}

void RoteiroTexto::abre(const QString& fonteBase)
{
    // A second call changes nothing, not even the font: a report with another base font must call
    // abre before its first write.
    if (aberto_) return;
    arquivo_ = CriaArquivoImpressao();
    // Set only once the files exist, so after a failed creation the destructor has nothing to
    // remove.
    aberto_ = true;
    pagina_ = 0;
    linhas_ = 0;
    fonteBase_ = fonteBase;
    const QString fonte = QStringLiteral("@@Printer.FontName = ") + fonteBase_;
    for (const QString& l : {QStringLiteral("@@Printer.ScaleMode = 7"), QStringLiteral("@@Printer.PaperSize = 1"), fonte, fonte,
                             QStringLiteral("@@Printer.FontBold = False"),
                             QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1")})
        GravaLinhaImpressao(l);
}

void RoteiroTexto::exigeAberto()
{
    if (!aberto_) abre();
}

void RoteiroTexto::iniciaPagina()
{
    exigeAberto();
    ++pagina_;
    linhas_ = 0;
    GravaLinhaImpressao(QStringLiteral("@@Printer.FontName = Draft 5cpi"));
    GravaLinhaImpressao(QStringLiteral("@@Printer.FontName = ") + fonteBase_);
    GravaLinhaImpressao(QStringLiteral("@@Printer.CurrentY = 0"));
}

void RoteiroTexto::quebraPagina()
{
    exigeAberto();
    GravaLinhaImpressao(QStringLiteral("@@Printer.NewPage"));
    iniciaPagina();
}

bool RoteiroTexto::quebraPaginaAlem(int limite, const QString& fecho, const std::function<void()>& novaPagina)
{
    // The limit itself still fits: with 55 the page breaks at 56 counted lines. The closing line
    // is not counted, but what novaPagina sends through imprime counts on the new page.
    if (linhas_ <= limite) return false;
    cabecalho(fecho);
    quebraPagina();
    novaPagina();
    return true;
}

bool RoteiroTexto::quebraPaginaAlem(int limite, const QString& regua, int colunaBanner,
                                    const std::function<void()>& novaPagina)
{
    if (linhas_ <= limite) return false;
    return quebraPaginaAlem(limite, ComBanner(regua, colunaBanner), novaPagina);
}

void RoteiroTexto::imprime(const QString& texto)
{
    cabecalho(texto);
    ++linhas_;
}

void RoteiroTexto::imprime(const QStringList& textos)
{
    exigeAberto();
    GravaTextosImpressao(textos);
    linhas_ += int(textos.size());
}

void RoteiroTexto::cabecalho(const QString& texto)
{
    exigeAberto();
    GravaTextoImpressao(texto);
}

void RoteiroTexto::diretiva(const QString& texto)
{
    exigeAberto();
    GravaLinhaImpressao(texto);
}

void RoteiroTexto::fonte(const QString& nome) { diretiva(QStringLiteral("@@Printer.FontName = ") + nome); }

void RoteiroTexto::negrito(bool sim)
{
    diretiva(sim ? QStringLiteral("@@Printer.FontBold = True") : QStringLiteral("@@Printer.FontBold = False"));
}

QString RoteiroTexto::conclui()
{
    // Called with nothing open, this makes a script that holds just the preamble and the end.
    exigeAberto();
    GravaLinhaImpressao(QStringLiteral("@@Printer.EndDoc"));
    FechaArquivoImpressao();
    aberto_ = false;
    return arquivo_;
}

void RoteiroTexto::mostra(const QString& titulo, bool imprimir)
{
    conclui();
    // The preview is built without arguments, so gString has to be filled first: the print flag,
    // the file name right behind it, then the title, as in "015100000.TMP|@|Vendas|@|".
    gString = (imprimir ? QStringLiteral("1") : QStringLiteral("0")) + arquivo_ + QStringLiteral("|@|") + titulo +
              QStringLiteral("|@|");
    auto preview = std::make_unique<::frm_preview>();
    if (preview->arquivoLido()) {
        kvt::ui::ShowModal(preview.get());
    } else {
        QString visualizacao = arquivo_;
        // The second file's name differs in the twelfth character: "15100000.TMP" gives
        // "15100000.TMV". A shorter name is left as it is.
        if (visualizacao.size() >= 12) visualizacao[11] = u'V';
        QFile::remove(ArquivoImpressaoLocal(arquivo_));
        QFile::remove(ArquivoImpressaoLocal(visualizacao));
    }
}

void RoteiroTexto::descarta()
{
    if (!aberto_) return;
    FechaArquivoImpressao();
    // Cleared so that the destructor, or a second call, does not close and remove again.
    aberto_ = false;
    QString visualizacao = arquivo_;
    if (visualizacao.size() >= 12) visualizacao[11] = u'V';
    QFile::remove(ArquivoImpressaoLocal(arquivo_));
    QFile::remove(ArquivoImpressaoLocal(visualizacao));
}

}  // namespace kvt::shell
