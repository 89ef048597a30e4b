/*
 * Writes a text report as a script of printing commands with a parallel view copy, then replays
 * the script on a printer or draws it page by page for the screen. CriaArquivoImpressao opens both
 * files, the Grava functions append to them, and FechaArquivoImpressao must run before the script
 * is read back, because the writes are buffered. The two files, the current device name and the
 * printer object built for that name are shared state of the whole program.
 * ExecutaRoteiroImpressao and PaginasRoteiro both interpret lines through executaLinha, which sets
 * the printer's state and calls the placement routines.
 */
#include "shell/kvt_impressao.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/ui.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr double kMargemColuna = 0.08;

// Both are set between CriaArquivoImpressao and FechaArquivoImpressao and null otherwise; the
// writers test this through exigeArquivos.
std::unique_ptr<QFile> gArquivoImpressao;
std::unique_ptr<QFile> gArquivoImpressaoTexto;
// Empty until a printer is chosen or the default is first asked for; ImpressoraAtual fills it.
QString gImpressoraAtual;
std::unique_ptr<kvt::print::Printer> gPrinter;

void grava(QFile& f, QByteArrayView bytes)
{
    // A short count is treated as a failure just like -1, so a line cut by a full disk raises an
    // error.
    if (f.write(bytes.data(), bytes.size()) != bytes.size())
        throw std::runtime_error(("Erro ao gravar " + f.fileName() + ": " + f.errorString()).toStdString());
}

void exigeArquivos()
{
    if (!gArquivoImpressao || !gArquivoImpressaoTexto)
        throw std::runtime_error("Nenhum arquivo de impressão aberto");
}

bool temSubstituto(QStringView s)
{
    // Only characters outside the 16-bit range are stored as a surrogate pair, two code units for
    // one character; they are what makes code unit and byte positions differ.
    for (QChar c : s)
        if (c.isSurrogate()) return true;
    return false;
}

std::unique_ptr<QFile> criaArquivo(const QString& nome)
{
    auto f = std::make_unique<QFile>(ArquivoImpressaoLocal(nome));
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("Erro ao criar " + f->fileName() + ": " + f->errorString()).toStdString());
    // Narrows the file to its owner before any report text is written to it.
    f->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f;
}

QString maiusculas(const QString& s) { return s.toUpper(); }

int colunasDe(const QString& nome)
{
    // The digits count wherever they stand in the device name; a name with neither group gets 132
    // columns, the same width ModoImpressao starts with.
    const QString n = maiusculas(nome);
    return n.contains(QLatin1String("810")) || n.contains(QLatin1String("300")) ? 80 : 132;
}

// The leading number of a text, as the system's Val reads it ("." is the decimal point).
double val(const QString& s)
{
    // Keeps the longest prefix that is a sign, digits and one point: "12.5cm" gives 12.5 and
    // "1.5.2" gives 1.5. A text with no leading number gives 0, so a malformed directive never
    // stops the run.
    const QString t = s.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    bool ponto = false;
    while (i < t.size() && (t[i].isDigit() || (t[i] == u'.' && !ponto))) {
        if (t[i] == u'.') ponto = true;
        ++i;
    }
    return t.left(i).toDouble();
}

bool ehZero(const QString& texto)
{
    // Reads the amount as written with "." for thousands and "," for decimals: "0,00" becomes
    // "0.00" and counts as zero, "1.000,00" becomes "1000.00" and does not. Empty text and words
    // answer false, so the value routines print them unchanged.
    QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    t.remove(u'.');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v == 0.0;
}

}  // namespace

QString PastaImpressao()
{
    // Being static, the folder is created once with a random ending and is removed with its files
    // when the program ends normally. Spool files therefore outlive FechaArquivoImpressao but not
    // the run.
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/kavetra-impressao-XXXXXX"));
    return pasta.path();
}

QString ArquivoImpressaoLocal(const QString& nome)
{
    return PastaImpressao() + u'/' + nome;
}

QString CriaArquivoImpressao()
{
    // Closes a report still open, since only one script can be written at a time.
    FechaArquivoImpressao();
    // The clock is read once so that both files share the same stamp even if the second changes
    // between the two creations.
    const QDateTime agora = kvt::clock::now();
    const QString visualizacao = agora.toString(QStringLiteral("dd")) + agora.toString(QStringLiteral("HHmmss")) +
                                 QStringLiteral(".TMV");
    gArquivoImpressaoTexto = criaArquivo(visualizacao);
    QString roteiro = visualizacao;
    // The name is eight digits, a point and the extension, so position 9 is the first letter of
    // the extension: "15100000.TMV" becomes "15100000.TMP".
    roteiro.replace(9, 3, QStringLiteral("TMP"));
    gArquivoImpressao = criaArquivo(roteiro);
    return roteiro;
}

bool LinhaVisualizacao(const QString& linha, QString& texto)
{
    // A page start has no text of its own but still takes one blank line in the view copy.
    // GravaLinhaImpressao follows the same rules when writing, so the two must change together.
    if (linha == QLatin1String("@@Printer.NewPage") || linha == QLatin1String("@@Printer.CurrentY = 0")) {
        texto = QStringLiteral(" ");
        return true;
    }
    if (!linha.startsWith(QLatin1String("@@"))) {
        // "@Printer.Print " is 15 characters long, so the text starts at index 15; a shorter line
        // gives an empty text.
        texto = linha.mid(15);
        return true;
    }
    return false;
}

void GravaLinhaImpressao(const QString& linha)
{
    exigeArquivos();
    static QByteArray bytes;   // kept from line to line
    // Emptying the array rather than making a new one lets later lines reuse its memory.
    bytes.resize(0);
    kvt::codec::appendWindows1252(bytes, linha);
    bytes.append("\r\n", 2);
    grava(*gArquivoImpressao, bytes);
    if (linha == QLatin1String("@@Printer.NewPage") || linha == QLatin1String("@@Printer.CurrentY = 0")) {
        grava(*gArquivoImpressaoTexto, " \r\n");
    } else if (!linha.startsWith(QLatin1String("@@"))) {
        // The view copy has the line from its 16th character: the same bytes, unless a character
        // of the first 15 takes two code units and one byte.
        const QStringView inicio = QStringView(linha).left(15);
        if (temSubstituto(inicio))
            grava(*gArquivoImpressaoTexto, kvt::codec::toWindows1252(linha.mid(15)) + "\r\n");
        else
            grava(*gArquivoImpressaoTexto, QByteArrayView(bytes).sliced(inicio.size()));
    }
}

void GravaTextoImpressao(const QString& texto)
{
    exigeArquivos();
    // One buffer kept from line to line: the script's line, whose tail is the view's line.
    static QByteArray linha;
    // Length of "@Printer.Print " with its final space. The text "Total" makes a script line of 15
    // + 5 + 2 = 22 bytes, of which the view copy takes the last 7.
    constexpr qsizetype prefixo = 15;
    linha.resize(prefixo);
    std::memcpy(linha.data(), "@Printer.Print ", prefixo);
    kvt::codec::appendWindows1252(linha, texto);
    linha.append("\r\n", 2);
    grava(*gArquivoImpressao, linha);
    grava(*gArquivoImpressaoTexto, QByteArrayView(linha).sliced(prefixo));
}

void GravaTextosImpressao(const QStringList& textos)
{
    exigeArquivos();
    QByteArray roteiro, texto;
    qsizetype tamanho = 0;
    // Counts code units plus the line break. Each text takes at most one byte per unit in
    // Windows-1252, so this is enough room for the whole batch without growing the buffers.
    for (const QString& t : textos) tamanho += t.size() + 2;
    roteiro.reserve(tamanho + textos.size() * 15);
    texto.reserve(tamanho);
    for (const QString& t : textos) {
        // Marks where this text starts in the view buffer, so the script receives the bytes
        // already converted instead of converting the text twice.
        const qsizetype inicio = texto.size();
        kvt::codec::appendWindows1252(texto, t);
        texto.append("\r\n", 2);
        roteiro.append("@Printer.Print ", 15).append(QByteArrayView(texto).sliced(inicio));
    }
    grava(*gArquivoImpressao, roteiro);
    grava(*gArquivoImpressaoTexto, texto);
}

void FechaArquivoImpressao()
{
    // Closing flushes what is still buffered, and dropping the objects makes later writes throw in
    // exigeArquivos. With nothing open this does nothing, which lets CriaArquivoImpressao call it
    // every time.
    if (gArquivoImpressao) gArquivoImpressao->close();
    if (gArquivoImpressaoTexto) gArquivoImpressaoTexto->close();
    gArquivoImpressao.reset();
    gArquivoImpressaoTexto.reset();
}

QString LinhaImprimeTexto(const QString& texto, double x1, double x2, double y, int flag)
{
    // Four decimals at most, with trailing zeros and a bare point removed: 10.5 is written "10.5"
    // and 3 is written "3". The number always uses "." because val reads it back that way, and ",
    // " separates the fields because imprimeTexto splits on it.
    const auto n = [](double v) { return QString::number(v, 'f', 4).remove(QRegularExpression(QStringLiteral(R"(\.?0+$)"))); };
    return QStringLiteral("@@ImprimeTexto \"") + texto + QStringLiteral("\", ") + n(x1) + QStringLiteral(", ") +
           n(x2) + QStringLiteral(", ") + n(y) + QStringLiteral(", ") + QString::number(flag);
}

QString ImpressoraAtual()
{
    if (gImpressoraAtual.isEmpty()) gImpressoraAtual = kvt::print::defaultDeviceName();
    return gImpressoraAtual;
}

void DefineImpressoraAtual(const QString& nomeDispositivo)
{
    // Dropping the printer object makes the next Printer() call build one for the new device. A
    // reference obtained from Printer() before this call must not be used afterwards.
    gImpressoraAtual = nomeDispositivo;
    gPrinter.reset();
}

kvt::print::Printer& Printer()
{
    // The name is compared as well, so the object kept always belongs to the current device; fonts
    // and positions set on an earlier object are not carried over.
    if (!gPrinter || gPrinter->DeviceName() != ImpressoraAtual())
        gPrinter = std::make_unique<kvt::print::Printer>(ImpressoraAtual());
    return *gPrinter;
}

QString MostraEscolhaImpressora(QWidget* tela, const QString& atual)
{
    QDialog dlg(tela);
    dlg.setObjectName(QStringLiteral("escolha_impressora"));
    dlg.setWindowTitle(QStringLiteral("Imprimir"));
    auto* lista = new QListWidget(&dlg);
    lista->setObjectName(QStringLiteral("lst_impressoras"));
    lista->addItems(kvt::print::deviceNames());
    const auto achados = lista->findItems(atual, Qt::MatchExactly);
    // Preselects the current printer, or the first one when the current name is no longer in the
    // list.
    lista->setCurrentRow(achados.isEmpty() ? 0 : lista->row(achados.first()));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    botoes->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmd_ok"));
    botoes->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmd_cancelar"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(lista, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(lista);
    layout->addWidget(botoes);
    // With no printers installed there is no current item, so even Ok answers empty, which callers
    // treat as a cancel.
    if (kvt::ui::ShowModal(&dlg) != QDialog::Accepted || !lista->currentItem()) return QString();
    return lista->currentItem()->text();
}

bool EscolheImpressora(QWidget* tela)
{
    // Set before any dialog, because the branch below accepts the current printer without asking;
    // it is worked out again after a choice.
    gColunasImpressora = colunasDe(ImpressoraAtual());
    const QString nome = maiusculas(ImpressoraAtual());
    if (nome.contains(QLatin1String("EPSON")) && !nome.contains(QLatin1String("DUPLICATA"))) {
        gImpressoraMatricial = true;
        return true;
    }
    const QString escolhida = MostraEscolhaImpressora(tela, ImpressoraAtual());
    // Cancelar or Escape in the choice: nothing is printed.
    if (escolhida.isEmpty()) return false;
    DefineImpressoraAtual(escolhida);
    gColunasImpressora = colunasDe(ImpressoraAtual());
    if (maiusculas(ImpressoraAtual()).contains(QLatin1String("DUPLICATA"))) {
        kvt::ui::MsgBox(QStringLiteral("Não será possível imprimir na impressora ") + ImpressoraAtual() + u'.',
                        kvt::ui::vbInformation);
        return false;
    }
    gImpressoraMatricial = false;
    return true;
}

bool EscolheImpressoraLaser(QWidget* tela)
{
    // Starts as dot-matrix and is cleared only when the device name contains one of the two texts
    // tested below. A printer chosen from the list without either still answers true, with the
    // flag left set. The column count is not touched here.
    gImpressoraMatricial = true;
    const auto laser = [](const QString& n) {
        const QString u = maiusculas(n);
        return u.contains(QLatin1String("HP")) || u.contains(QLatin1String("SAMSUNG"));
    };
    if (laser(ImpressoraAtual())) {
        gImpressoraMatricial = false;
        return true;
    }
    const QString escolhida = MostraEscolhaImpressora(tela, ImpressoraAtual());
    if (escolhida.isEmpty()) return false;   // cancelled: nothing is printed
    DefineImpressoraAtual(escolhida);
    if (laser(ImpressoraAtual())) gImpressoraMatricial = false;
    return true;
}

QString ImprimePosicao(kvt::print::Printer& p, const QString& texto, double x, double y, bool imprime)
{
    // With `imprime` false the printer's position stays as it was, unlike ImprimeEsquerda and
    // ImprimeDireita, which move it even when they print nothing.
    ImprimeCoordenada(p, x, y, texto, imprime);
    return texto;
}

void ImprimeCoordenada(kvt::print::Printer& p, double x, double y, const QString& texto, bool imprime)
{
    if (!imprime) return;
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(texto);
}

QString ImprimeEsquerda(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime)
{
    // The margin is taken off both sides: a column from 1 to 4 leaves 3.92 - 1.08 = 2.84 for the
    // text. Widths depend on the font in force, so the font must be selected before calling.
    const double largura = (x2 - kMargemColuna) - (x1 + kMargemColuna);
    QString parte;
    if (!texto.trimmed().isEmpty()) {
        if (p.TextWidth(texto) < largura) {
            parte = texto;
        } else {
            // Grows the prefix one character at a time while it is still narrower than the column,
            // so the text is cut at the last character that fits. The result is empty when not
            // even the first one does, and the return value shows the caller what was kept.
            qsizetype n = 0;
            while (n < texto.size() && p.TextWidth(texto.left(n + 1)) < largura) ++n;
            parte = texto.left(n);
        }
    }
    p.setCurrentX(x1 + kMargemColuna);
    p.setCurrentY(y);
    if (imprime) p.Print(parte);
    return parte;
}

QString ImprimeCentro(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime)
{
    // Half of the free space goes on each side: a text 1 wide between 2 and 6 starts at 2 + (4 -
    // 1) / 2 = 3.5. A text wider than the column is not cut and overhangs both edges equally.
    const double x = x1 + ((x2 - x1) - p.TextWidth(texto)) / 2;
    if (imprime) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.Print(texto);
    }
    return texto;
}

QString ImprimeDireita(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime)
{
    // Only the right edge matters: a text 2.5 wide ending at column edge 10 starts at 10 - 2.5 -
    // 0.08 = 7.42. A text too wide is not cut and runs left past x1.
    Q_UNUSED(x1);
    p.setCurrentX(x2 - p.TextWidth(texto) - kMargemColuna);
    p.setCurrentY(y);
    if (imprime) p.Print(texto);
    return texto;
}

QString ImprimeCentroValor(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime)
{
    // Zero amounts leave the column blank, and the blank is also what is returned.
    const QString t = ehZero(texto) ? QString() : texto;
    p.setCurrentX(x1 + ((x2 - x1) - p.TextWidth(t)) / 2);
    p.setCurrentY(y);
    if (imprime) p.Print(t);
    return t;
}

QString ImprimeDireitaValor(kvt::print::Printer& p, const QString& texto, double x1, double x2, double y, bool imprime)
{
    return ImprimeDireita(p, ehZero(texto) ? QString() : texto, x1, x2, y, imprime);
}

// These ask for Printer() at every call, so a change of printer takes effect from the next text
// on.
QString ImprimeEsquerda(const QString& t, double x1, double x2, double y, bool i) { return ImprimeEsquerda(Printer(), t, x1, x2, y, i); }
QString ImprimeCentro(const QString& t, double x1, double x2, double y, bool i) { return ImprimeCentro(Printer(), t, x1, x2, y, i); }
QString ImprimeDireita(const QString& t, double x1, double x2, double y, bool i) { return ImprimeDireita(Printer(), t, x1, x2, y, i); }
QString ImprimeCentroValor(const QString& t, double x1, double x2, double y, bool i) { return ImprimeCentroValor(Printer(), t, x1, x2, y, i); }
QString ImprimeDireitaValor(const QString& t, double x1, double x2, double y, bool i) { return ImprimeDireitaValor(Printer(), t, x1, x2, y, i); }

ModoImpressao ModoImpressao::atual()
{
    // A snapshot: later changes to the globals or the settings do not affect a run already given
    // its mode.
    ModoImpressao m;
    m.matricial = gImpressoraMatricial;
    m.colunas = gColunasImpressora;
    const QString s = LeIni(QStringLiteral("LOCAL"), QStringLiteral("FonteDraftSansSerif"), gArquivoIni).trimmed().toUpper();
    m.draftSansSerif = s == QLatin1String("SIM") || s == QLatin1String("S") || s == QLatin1String("TRUE") || s == QLatin1String("1");
    return m;
}

void SelecionaFonteImpressao(kvt::print::Printer& p, const QString& nome, const ModoImpressao& modo)
{
    static const QString courier = QStringLiteral("Courier New");
    if (!modo.matricial) {
        // Asking for Courier New by name keeps the size in force, while any other name below also
        // sets a size. A FontSize directive must therefore come after FontName to have effect.
        if (nome.compare(courier, Qt::CaseInsensitive) == 0) {
            p.setFontName(courier);
            return;
        }
        p.setFontName(courier);
        if (nome == QLatin1String("Sans Serif 17cpi")) p.setFontSize(6.55);
        else if (nome == QLatin1String("Draft 10cpi")) p.setFontSize(11);
        else p.setFontSize(10);
        return;
    }
    if (modo.draftSansSerif) {
        if (nome == QLatin1String("Draft 10cpi")) {
            p.setFontName(QStringLiteral("Sans Serif 10cpi"));
            p.setFontBold(false);
        } else {
            p.setFontName(nome);
        }
        return;
    }
    p.setFontName(nome);
    // On an 80-column printer this font is never bold; executaLinha applies the same rule to
    // FontBold directives, so a later one cannot turn it back on.
    if (modo.colunas == 80 && nome == QLatin1String("Sans Serif 17cpi")) p.setFontBold(false);
}

namespace {

// Field by field reading of "@@ImprimeTexto "text", x1, x2, y, flag".
void imprimeTexto(kvt::print::Printer& p, const QString& linha)
{
    const qsizetype abre = 15;   // the quote at the 16th character
    const qsizetype fecha = linha.indexOf(u'"', abre + 1);
    const QString texto = fecha < 0 ? linha.mid(abre + 1) : linha.mid(abre + 1, fecha - abre - 1);
    // What follows the closing quote looks like ", 1.5, 4, 10.25, 1". Dropping the first comma and
    // splitting on ", " gives x1, x2, y and the flag; val ignores the space left in front. A
    // missing number counts as 0, and a flag of 0 moves the position without printing.
    QString resto = fecha < 0 ? QString() : linha.mid(fecha + 1);
    if (resto.startsWith(u',')) resto.remove(0, 1);
    const QStringList n = resto.split(QStringLiteral(", "));
    const auto num = [&](int i) { return i < n.size() ? val(n[i]) : 0.0; };
    ImprimeEsquerda(p, texto, num(0), num(1), num(2), num(3) != 0);
}

// One line of a script; false when the document has ended (or the printer failed).
bool executaLinha(kvt::print::Printer& p, const QString& linha, const ModoImpressao& modo, double& yLocal)
{
    // Directives are recognised by prefix and their values taken at fixed positions:
    // "@@Printer.ScaleMode = " is 22 characters and "@@Printer.FontName = " is 21. A change in how
    // the scripts are written, even of one space, must be matched here.
    const auto inicia = [&](const char* s) { return linha.startsWith(QLatin1String(s)); };
    if (inicia("@@Printer.ScaleMode")) {
        p.setScaleMode(int(val(linha.mid(22))));
    } else if (inicia("@@Printer.PaperSize")) {
        p.setPaperSize(int(val(linha.mid(22))));
    } else if (inicia("@@Printer.FontName")) {
        SelecionaFonteImpressao(p, linha.mid(21), modo);
    } else if (inicia("@@Printer.FontSize")) {
        p.setFontSize(val(linha.mid(21)));
    } else if (inicia("@@Printer.FontBold")) {
        if (p.FontName() == QLatin1String("Sans Serif 17cpi") && modo.colunas == 80)
            p.setFontBold(false);
        else
            p.setFontBold(linha.mid(21).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    } else if (inicia("@@ImprimeTexto")) {
        imprimeTexto(p, linha);
    } else if (inicia("@@Printer.CurrentY")) {
        const QString v = linha.mid(21).trimmed();
        // Returns to the height last saved by a "@@y_local" line, so a script can come back to a
        // row whose height it does not know when written.
        p.setCurrentY(v == QLatin1String("y_local") ? yLocal : val(v));
    } else if (inicia("@@Printer.Print")) {
        // Here the text is quoted: it starts at index 17, and 18 characters go in all, the 17
        // before it and the closing quote. `@@Printer.Print "Total"` has 23 characters and leaves
        // 5.
        p.Print(linha.mid(17, linha.size() - 18));
    } else if (inicia("@Printer.Print")) {
        p.Print(linha.mid(15));
    } else if (inicia("@@y_local")) {
        yLocal = std::round(p.CurrentY() * 10000.0) / 10000.0;
    } else if (inicia("@@Printer.NewPage")) {
        p.NewPage();
    } else if (inicia("@@Printer.EndDoc")) {
        p.EndDoc();
        // Ends the run without being an error: ExecutaRoteiroImpressao answers from p.failed(),
        // not from this value.
        return false;
    } else if (modo.avisaComandos) {
        kvt::ui::MsgBox(QStringLiteral("Comando não interpretado! \n") + linha, kvt::ui::vbOKOnly);
    }
    return !p.failed();
}

QString leLinha(QFile& f)
{
    QByteArray bytes = f.readLine();
    while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
    return kvt::codec::fromWindows1252(bytes);
}

// A line that prints a line of text (and moves down one).
bool linhaImpressa(QByteArrayView linha)
{
    // "@@ImprimeTexto" lines are left out because they are placed at a height of their own instead
    // of taking the next line.
    return linha.startsWith("@Printer.Print") || linha.startsWith("@@Printer.Print");
}

// Directives that set the printer's state (kept from one page to the next).
int tipoEstado(QByteArrayView linha)
{
    // The index is both the slot in carrega's `estado` and the order in which desenha replays the
    // directives. FontName must precede FontSize, because selecting a font may set a size, and
    // FontBold comes last, because its rule depends on the font in force. The loop bound and the
    // size of `estado` must follow this list.
    static const char* const tipos[] = {"@@Printer.ScaleMode", "@@Printer.PaperSize", "@@Printer.FontName",
                                        "@@Printer.FontSize", "@@Printer.FontBold"};
    for (int i = 0; i < 5; ++i)
        if (linha.startsWith(tipos[i])) return i;
    return -1;
}

}  // namespace

bool ExecutaRoteiroImpressao(kvt::print::Printer& p, const QString& roteiroLocal, const ModoImpressao& modo)
{
    QFile f(roteiroLocal);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Each page's text lines, counted first, so a page that holds more than its sheet does at six
    // lines per inch is drawn closer rather than spilling onto a sheet of its own.
    std::vector<int> linhas{0};
    while (!f.atEnd()) {
        const QByteArray l = f.readLine();
        // The break itself opens the count of the page after it, so 60 printed lines, a break and
        // 12 more give {60, 12}.
        if (l.startsWith("@@Printer.NewPage")) linhas.push_back(0);
        else if (linhaImpressa(l)) ++linhas.back();
    }
    f.seek(0);
    size_t pagina = 0;
    // The count must reach the printer before the first line of its page is drawn; the loop below
    // does the same after each page break.
    p.setPageLines(linhas[0]);
    double yLocal = 0;
    // The program's events are taken every slice of the drawing, not at every line: a line is drawn
    // in microseconds, while the first turn of the event loop paints the preview that prints, so a
    // page of a report cost twice its drawing.
    constexpr qint64 kFatiaEventosMs = 50;
    QElapsedTimer desdeEventos;
    desdeEventos.start();
    while (!f.atEnd()) {
        if (desdeEventos.hasExpired(kFatiaEventosMs)) {
            // Other handlers of the program can run here, between two lines of the script, so `p`
            // must still exist when they return.
            QCoreApplication::processEvents();
            desdeEventos.restart();
        }
        const QString linha = leLinha(f);
        if (!executaLinha(p, linha, modo, yLocal)) break;
        if (linha.startsWith(QLatin1String("@@Printer.NewPage")) && pagina + 1 < linhas.size())
            p.setPageLines(linhas[++pagina]);
    }
    // Clears the count so that the line spacing of this report's last page does not carry over to
    // whatever the printer draws next.
    p.setPageLines(0);
    return !p.failed();
}

namespace {

// Each line of `bytes` (its line break and trailing carriage returns taken off), a last line
// without a break included; false from `cada` stops.
template <class Cada> void cadaLinha(QByteArrayView bytes, Cada cada)
{
    // `cada` also receives where the line starts and where the next one does, relative to `bytes`:
    // "ab\r\ncd" gives ("ab", 0, 4) and then ("cd", 4, 6).
    for (qsizetype inicio = 0; inicio < bytes.size();) {
        const qsizetype quebra = bytes.indexOf('\n', inicio);
        const qsizetype proximo = quebra < 0 ? bytes.size() : quebra + 1;
        qsizetype fim = proximo;
        while (fim > inicio && (bytes[fim - 1] == '\n' || bytes[fim - 1] == '\r')) --fim;
        if (!cada(bytes.sliced(inicio, fim - inicio), inicio, proximo)) return;
        inicio = proximo;
    }
}

}  // namespace

// The script is read once, a block at a time, for where its pages stand; a page is read again
// from the file when it is drawn, so a listing of thousands of pages costs no copy of itself in
// memory.
bool PaginasRoteiro::carrega(const QString& roteiroLocal)
{
    auto f = std::make_unique<QFile>(roteiroLocal);
    if (!f->open(QIODevice::ReadOnly)) {
        // A failed load also drops the pages of the script shown before, so paginas() answers 0.
        paginas_.clear();
        arquivo_.reset();
        return false;
    }
    return carrega(std::move(f));
}

bool PaginasRoteiro::carrega(std::unique_ptr<QFile> roteiro)
{
    paginas_.clear();
    arquivo_ = std::move(roteiro);
    // The file may arrive positioned anywhere, for instance at its end; offsets are counted from
    // its start.
    if (!arquivo_ || !arquivo_->isOpen() || !arquivo_->seek(0)) {
        arquivo_.reset();
        return false;
    }
    constexpr qint64 kBloco = 256 * 1024;
    // The state lines in force, as read (a listing sets its font at every row: read as text only
    // where a page starts).
    std::array<QByteArray, 5> estado;
    Pagina atual;
    QByteArray bloco;
    qint64 base = 0;   // where the block starts in the file
    bool fimDoDocumento = false;
    while (!fimDoDocumento) {
        // What is already in the block is the unfinished last line of the previous read, and the
        // new bytes are joined to it.
        const qsizetype antes = bloco.size();
        bloco.resize(antes + kBloco);
        const qint64 lidos = arquivo_->read(bloco.data() + antes, kBloco);
        bloco.resize(antes + std::max<qint64>(lidos, 0));
        const bool fimDoArquivo = lidos <= 0;
        // Whole lines only, until the file ends.
        const qsizetype ultima = bloco.lastIndexOf('\n');
        // With no line break in the block, `ultima` is -1 and nothing is handled yet, so a line
        // longer than a block simply gathers more reads. At the end of the file the remainder
        // counts as a line even without its break.
        const qsizetype inteiras = fimDoArquivo ? bloco.size() : ultima + 1;
        cadaLinha(QByteArrayView(bloco).first(inteiras), [&](QByteArrayView l, qsizetype inicio, qsizetype proximo) {
            if (l.startsWith("@@Printer.EndDoc")) {
                fimDoDocumento = true;
                return false;
            }
            if (l.startsWith("@@Printer.NewPage")) {
                // The break belongs to neither page: the one before ends ahead of it and the next
                // starts at the line after it. The new page copies the state lines in force at
                // this point, so it can be drawn without running the earlier pages.
                paginas_.push_back(atual);
                atual = Pagina{};
                for (const QByteArray& e : estado)
                    if (!e.isEmpty()) atual.estado << kvt::codec::fromWindows1252(e);
                return true;
            }
            if (l.startsWith("@@Printer.")) {
                const int t = tipoEstado(l);
                // Compared before copying, so a font directive repeated at every row costs no new
                // allocation.
                if (t >= 0 && QByteArrayView(estado[size_t(t)]) != l) estado[size_t(t)] = l.toByteArray();
            }
            if (linhaImpressa(l)) ++atual.impressas;
            // Offsets within the block become file offsets by adding `base`. `linhas` counts
            // directives too, while `impressas` counts only printed text.
            if (atual.linhas++ == 0) atual.inicio = base + inicio;
            atual.fim = base + proximo;
            return true;
        });
        if (fimDoArquivo) break;
        bloco.remove(0, inteiras);
        // If 262144 bytes were read and the last break is at index 262100, then 262101 bytes are
        // done, 43 stay in the block and `base` advances by 262101.
        base += inteiras;
    }
    // A script that ends right after a page break gets no blank page at the end, but an empty
    // script still gets one page.
    if (atual.linhas > 0 || paginas_.empty()) paginas_.push_back(atual);
    return true;
}

std::unique_ptr<kvt::print::Printer> PaginasRoteiro::desenha(int n, const ModoImpressao& modo) const
{
    auto tela = kvt::print::Printer::forScreen();
    // A page number out of range gives an empty printer rather than null, so the caller need not
    // test the pointer.
    if (n < 0 || n >= paginas()) return tela;
    const Pagina& pg = paginas_[size_t(n)];
    ModoImpressao m = modo;
    // A page may be drawn many times while it is viewed, and a message box for an unknown line
    // would appear each time.
    m.avisaComandos = false;
    double yLocal = 0;
    // The state is restored first, then the line count, and only then are the page's own lines
    // run, as they would have been met in a full run.
    for (const QString& e : pg.estado) executaLinha(*tela, e, m, yLocal);
    tela->setPageLines(pg.impressas);
    QByteArray bytes;
    // A page without lines has no offsets set and draws blank. The seek moves the one shared file,
    // so two pages cannot be drawn at the same time from different threads.
    if (pg.linhas > 0 && arquivo_ && arquivo_->seek(pg.inicio)) bytes = arquivo_->read(pg.fim - pg.inicio);
    cadaLinha(bytes, [&](QByteArrayView l, qsizetype, qsizetype) {
        return executaLinha(*tela, kvt::codec::fromWindows1252(l), m, yLocal);
    });
    // The page's range stops before the script's NewPage or EndDoc line, so the document has to be
    // ended here.
    tela->EndDoc();
    return tela;
}
