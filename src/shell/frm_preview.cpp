/*
 * Shows a report as text and as drawn pages, and prints, searches, exports or mails it. The global
 * gString is the shared state: the constructor reduces it to a mode digit and a file name, and the
 * path methods, printing and closing derive their file from it until Form_Unload clears it. The
 * 12th character of a report name picks the copy, V for the text and P for the script; a .LOG file
 * has no such pair. Text arrives in blocks and pages are drawn on demand. The search box borrows
 * gString, so its caller restores it.
 */
#include "shell/menu_personalizado.h"
#include "shell/frm_preview.h"

#include "platform/codec.h"
#include "platform/mail.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QShowEvent>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QString kTela = QStringLiteral("frm_preview");
// Lines of the text shown at once (its first pages); the rest of a long listing follows in blocks.
constexpr qsizetype kLinhasIniciais = 1000;
// Lines added by each later pass of continuaTexto. A listing of 7,500 lines comes as 1,000 in
// mostraArquivo, then 3,000, 3,000 and 500. A larger block means fewer passes, but the window is
// held up longer by each.
constexpr qsizetype kLinhasDeUmaVez = 3000;
const QString kArquivoContas = QStringLiteral("Relacao_Email.txt");

// The pages of a script drawn as they will print, each page drawn when it comes into view (a few
// kept), so a long listing opens at once. The script is only opened with the preview: where its
// pages stand is read when they are first counted or shown, and the first page, which gives the
// sheet's size, is drawn when they are first shown.
class PaginasWidget : public QWidget {
public:
    explicit PaginasWidget(QWidget* parent) : QWidget(parent) {}
    // Changes the script and drops what belonged to the former one, so that it is measured anew.
    // When the widget is already on view no showEvent will follow, and the measuring is done here
    // instead.
    void define(const QString& roteiroLocal, const ModoImpressao& modo)
    {
        cache_.clear();
        modo_ = modo;
        medido_ = false;
        roteiro_ = PaginasRoteiro();
        auto f = std::make_unique<QFile>(roteiroLocal);
        if (!f->open(QIODevice::ReadOnly)) return;
        aIndexar_ = std::move(f);
        if (isVisible()) mede();
    }
    int paginas()
    {
        indexa();
        return roteiro_.paginas();
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        mede();
        QWidget::showEvent(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter pt(this);
        pt.fillRect(e->rect(), Qt::gray);
        // Nothing is indexed while painting: the page count relies on showEvent or define having
        // run mede first.
        const int n = roteiro_.paginas();
        if (n == 0) return;
        // A picture counts in its own dpi and the sheet in points, 72 to the inch. At 96 dpi a
        // sheet of 595 points is 793.3 units wide, so the scale to 794 pixels is about 1.0008.
        const double dpi = QPicture().logicalDpiY();
        const double escala = largura_ / (tamanho_.width() * dpi / 72.0);
        const double h = altura();
        // Only the pages touching the exposed strip are drawn. On an A4 sheet h is 1123.6, so a
        // page starts every 1133.6 pixels: a strip from 2300 to 3000 gives 2290 / 1133.6 = 2.02
        // and 3000 / 1133.6 = 2.65, hence the page of index 2 alone.
        const int primeira = std::max(0, int((e->rect().top() - 10) / (h + 10)));
        const int ultima = std::min(n - 1, int(e->rect().bottom() / (h + 10)));
        for (int i = primeira; i <= ultima; ++i) {
            const double y = 10 + i * (h + 10);
            pt.fillRect(QRectF(10, y, largura_, h), Qt::white);
            // The pointer leads into the cache and is used up before the next call, which may
            // evict an entry. A page that could not be drawn stays a white sheet, and those after
            // it keep their places.
            const QPicture* pic = pagina(i);
            if (!pic) continue;
            pt.save();
            pt.translate(10, y);
            pt.scale(escala, escala);
            pt.drawPicture(0, 0, *pic);
            pt.restore();
        }
    }

private:
    double altura() const { return largura_ * tamanho_.height() / tamanho_.width(); }
    // The sheet's size from the first page, and the widget's size from it: once a script.
    void indexa()
    {
        // The open file is moved into the script, so the pages are located once, whether paginas()
        // or mede() asks first.
        if (aIndexar_) roteiro_.carrega(std::move(aIndexar_));
    }
    // Gives the widget its full extent for the scroll area. Three A4 pages make it 814 by 3410
    // pixels: 794 + 20 across, 3400 + 10 down. Without pages it leaves medido_ false, so that a
    // later call can still measure.
    void mede()
    {
        indexa();
        if (medido_ || roteiro_.paginas() == 0) return;
        medido_ = true;
        // The first page fixes the sheet for the whole script. Pages drawn later change only
        // tamanhoPagina_, so one of another size does not shift the layout while the user scrolls.
        if (pagina(0)) tamanho_ = tamanhoPagina_;
        const QSize s(int(largura_) + 20, int((altura() + 10) * roteiro_.paginas()) + 10);
        setMinimumSize(s);
        resize(s);
        update();
    }
    // Gives page i from the cache or draws it, and null when the drawing yields nothing. A null
    // result is not kept, so the next paint tries that page again.
    const QPicture* pagina(int i)
    {
        auto it = cache_.find(i);
        if (it != cache_.end()) return &it->second;
        auto p = roteiro_.desenha(i, modo_);
        if (p->pages().empty()) return nullptr;
        if (cache_.size() >= 24) {
            // The page farthest from this one goes first.
            auto longe = cache_.begin();
            // The map is ordered by page, so the farthest entry is at one of its ends. With pages
            // 0 to 23 kept and page 24 wanted, page 0 is 24 away and page 23 only 1, so page 0
            // goes.
            if (std::abs(std::prev(cache_.end())->first - i) > std::abs(longe->first - i)) longe = std::prev(cache_.end());
            cache_.erase(longe);
        }
        tamanhoPagina_ = p->pageSizePoints();
        return &cache_.emplace(i, p->pages().front()).first->second;
    }

    PaginasRoteiro roteiro_;
    std::unique_ptr<QFile> aIndexar_;   // the script, open, its pages still to be found
    ModoImpressao modo_;
    std::map<int, QPicture> cache_;
    QSizeF tamanho_{595, 842};
    QSizeF tamanhoPagina_{595, 842};
    double largura_ = 794;   // an A4 width at 96 dpi
    bool medido_ = false;
};

QString escapaHtml(const QString& s)
{
    return s.toHtmlEscaped();
}

// An empty file and one that cannot be opened both give an empty array; only ok tells them apart.
QByteArray leArquivo(const QString& local, bool* ok = nullptr)
{
    QFile f(local);
    const bool aberto = f.open(QIODevice::ReadOnly);
    if (ok) *ok = aberto;
    return aberto ? f.readAll() : QByteArray();
}

QStringList linhasDe(QByteArrayView bytes)
{
    QString texto = kvt::codec::fromWindows1252(bytes);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(u'\n');
    // A final line break leaves one empty piece after the split, and only that one is dropped: a
    // text of "a", a blank line and a final break still gives two lines. Empty input gives an
    // empty list.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

// The lines of `bytes` as the view shows them: one text, a line break between lines, none after
// the last.
QString textoDe(QByteArrayView bytes)
{
    QString texto = kvt::codec::fromWindows1252(bytes);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(u'\n')) texto.chop(1);
    return texto;
}

// The next `linhas` lines of the text from where the file stands, or what is left.
QByteArray leBloco(QFile& f, qsizetype linhas)
{
    QByteArray bloco;
    // readLine keeps the line breaks, so the bytes join up as they stand in the file and textoDe
    // can take off the last one.
    for (qsizetype n = 0; n < linhas && !f.atEnd(); ++n) bloco += f.readLine();
    return bloco;
}

bool gravaTexto(const QString& local, const QStringList& linhas, bool privado)
{
    QFile f(local);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The permissions are narrowed while the file is still empty, before any content goes into it.
    if (privado) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray b;
    for (const QString& l : linhas) b += kvt::codec::toWindows1252(l) + "\r\n";
    return f.write(b) == b.size();
}

QString valorDaLinha(const QString& linha)
{
    // The first "= " ends the label, so a value may hold another: "Nome da Conta: = a= b" yields
    // "a= b". A line without one yields an empty string.
    const qsizetype i = linha.indexOf(QLatin1String("= "));
    return i < 0 ? QString() : linha.mid(i + 2);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

localizar::localizar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("localizar"));
    setWindowTitle(QStringLiteral("Localizar"));
    txt_localizar = new QLineEdit(this);
    txt_localizar->setObjectName(QStringLiteral("txt_localizar"));
    chk_diferenciar = new QCheckBox(QStringLiteral("&Diferenciar Maiúsculo/Minúsculo"), this);
    chk_diferenciar->setObjectName(QStringLiteral("chk_diferenciar"));
    cmd_ok = new QPushButton(QStringLiteral("&Ok"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmd_cancelar->setObjectName(QStringLiteral("cmd_cancelar"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(txt_localizar);
    l->addWidget(chk_diferenciar);
    auto* b = new QHBoxLayout;
    b->addWidget(cmd_ok);
    b->addWidget(cmd_cancelar);
    l->addLayout(b);
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .keyPress(txt_localizar, [this](int& k) { txt_localizar_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
        .cancelButton(cmd_cancelar);
}

void localizar::Form_Load()
{
    txt_localizar->setText(gString);
    txt_localizar->selectAll();
}

void localizar::txt_localizar_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_ok_Click();
}

void localizar::cmd_ok_Click()
{
    // The separators keep the answer from being empty even for a blank search, which gives
    // "|@|False|@|". The caller can thus tell Ok from Cancel, which leaves gString empty.
    gString = txt_localizar->text() + QStringLiteral("|@|") +
              (chk_diferenciar->isChecked() ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral("|@|");
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void localizar::cmd_cancelar_Click()
{
    gString.clear();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

// ---------------------------------------------------------------------------------------------

frm_preview::frm_preview(QWidget* parent) : QDialog(parent)
{
    kvt::shell::frmAguarde::FinalizaAbertas();
    setObjectName(kTela);
    setWindowTitle(QStringLiteral("Preview de Impressão"));
    tab_preview = new QTabWidget(this);
    tab_preview->setObjectName(QStringLiteral("tab_preview"));
    rtf_texto = new QPlainTextEdit(this);
    rtf_texto->setObjectName(QStringLiteral("rtf_texto"));
    rtf_texto->setReadOnly(true);
    rtf_texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    rtf_texto->setFont(mono);
    pag_impressao = new QScrollArea(this);
    pag_impressao->setObjectName(QStringLiteral("pag_impressao"));
    // The scroll area owns the widget from here on. paginas() and desenhaPaginas() cast it back
    // without a check, so a widget of another type must not take its place.
    pag_impressao->setWidget(new PaginasWidget(pag_impressao));
    tab_preview->addTab(rtf_texto, QStringLiteral("Texto"));
    tab_preview->addTab(pag_impressao, QStringLiteral("Páginas"));

    // Takes the member pointer by reference, so one call creates the button, fills the member and
    // names it. The wiring and the layout below need the members filled.
    const auto botao = [this](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
    };
    botao(cmd_calc, "cmd_calc", QStringLiteral("Calculadora"));
    botao(cmd_marcar, "cmd_marcar", QStringLiteral("&Marcar"));
    botao(cmd_localizar, "cmd_localizar", QStringLiteral("&Localizar (F5)"));
    botao(cmd_imprimir, "cmd_imprimir", QStringLiteral("&Imprimir (F10)"));
    botao(cmd_salvar_html, "cmd_salvar_html", QStringLiteral("Salvar &HTML"));
    botao(cmd_enviar_email, "cmd_enviar_email", QStringLiteral("&E-Mail"));
    botao(cmd_sair, "cmd_sair", QStringLiteral("&Sair"));
    auto* ev = new kvt::shell::EventWiring(this);
    ev->activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .click(cmd_calc, [this] { cmd_calc_Click(); })
        .click(cmd_marcar, [this] { cmd_marcar_Click(); })
        .click(cmd_localizar, [this] { cmd_localizar_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_salvar_html, [this] { cmd_salvar_html_Click(); })
        .click(cmd_enviar_email, [this] { cmd_enviar_email_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab_preview);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {cmd_calc, cmd_marcar, cmd_localizar, cmd_imprimir, cmd_salvar_html, cmd_enviar_email, cmd_sair})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addLayout(botoes);
    resize(1000, 700);

    // Opening: done here, so the screen that opens the preview knows whether the file could be read
    // before showing it.
    CentralizaForm(this);
    // The title must be taken first: the next line leaves only field 1 in gString.
    titulo_ = RetiraGString(2);
    gString = RetiraGString(1);
    // A log is loaded in either mode, a report only in show mode; in mode 1 Form_Activate prints
    // it. Thirteen characters mean the mode digit and at least twelve of the name, so index 12 of
    // gString is index 11 of the name.
    if (ehLog()) {
        mostraArquivo();
    } else if (gString.startsWith(u'0') && gString.size() >= 13) {
        gString[12] = u'V';
        mostraArquivo();
        desenhaPaginas();
    }
}

// Defined here because the header only declares QFile, and the unique_ptr needs the full type to
// delete it.
frm_preview::~frm_preview() = default;

QString frm_preview::nomeArquivo() const { return gString.mid(1); }

// Looks at the end of gString in any letter case. The answer decides how a name becomes a path,
// whether the V and P letters apply and whether closing deletes files, so gString must hold the
// file name when this is asked.
bool frm_preview::ehLog() const { return gString.toUpper().endsWith(QLatin1String(".LOG")); }

QString frm_preview::local(const QString& nome) const
{
    if (QFileInfo(nome).isAbsolute() && QFileInfo::exists(nome)) return nome;
    if (ehLog()) return kvt::paths::toLocal(nome);
    return ArquivoImpressaoLocal(nome);
}

// Sets the V itself instead of relying on gString, where cmd_imprimir_Click leaves a P. The HTML
// and the mail therefore still use the text copy after a printing.
QString frm_preview::arquivoMostrado() const
{
    if (ehLog()) return local(nomeArquivo());
    QString n = nomeArquivo();
    if (n.size() >= 12) n[11] = u'V';
    return local(n);
}

QString frm_preview::arquivoHTML() const
{
    const QString m = arquivoMostrado();
    // Cuts a three-letter extension and keeps its dot, so a path ending in .LOG ends in .HTML and
    // the new file lands beside the one shown.
    return m.left(m.size() - 3) + QStringLiteral("HTML");
}

int frm_preview::paginas() const
{
    return static_cast<PaginasWidget*>(pag_impressao->widget())->paginas();
}

// A long listing shows its beginning at once; the rest follows a block at a time while the user
// reads (what needs the whole text completes it first), each block read from the file only when
// its turn comes.
void frm_preview::mostraArquivo()
{
    auto f = std::make_unique<QFile>(arquivoMostrado());
    if (!f->open(QIODevice::ReadOnly)) {
        arquivoLido_ = false;
        kvt::ui::MsgBox(QStringLiteral("Não foi possível ler o arquivo ") + nomeArquivo() + u'.', kvt::ui::vbExclamation,
                        QStringLiteral("Erro de Integridade"));
        return;
    }
    rtf_texto->setPlainText(textoDe(leBloco(*f, kLinhasIniciais)));
    if (f->atEnd()) return;
    // The open file's own position marks where the next block starts. The timer fires once control
    // is back in the event loop, and having the dialog as its context it is dropped if the dialog
    // is destroyed first.
    pendentes_ = std::move(f);
    QTimer::singleShot(0, this, [this] { continuaTexto(); });
}

void frm_preview::continuaTexto()
{
    // completaTexto may have read the rest meanwhile. A timer still queued then finds nothing
    // pending and stops here.
    if (!pendentes_) return;
    const QByteArray bloco = leBloco(*pendentes_, kLinhasDeUmaVez);
    if (pendentes_->atEnd()) pendentes_.reset();
    // Appended where the user does not look: the cursor and the view stay where they are.
    QTextCursor fim(rtf_texto->document());
    fim.movePosition(QTextCursor::End);
    // textoDe drops the last line break of a block, so one is put in front of the next: lines a
    // and b on view and a block holding c become three lines, not two.
    fim.insertText(u'\n' + textoDe(bloco));
    if (pendentes_) QTimer::singleShot(0, this, [this] { continuaTexto(); });
}

// Reads the rest without waiting for the timers. The loop ends because continuaTexto releases the
// file once its end is reached.
void frm_preview::completaTexto()
{
    while (pendentes_) continuaTexto();
}

void frm_preview::desenhaPaginas()
{
    QString roteiro = nomeArquivo();
    // Index 11 needs a name of at least 12 characters, which the constructor's length test has
    // ensured before the call.
    roteiro[11] = u'P';
    ModoImpressao modo = ModoImpressao::atual();
    // Changed in this copy alone, for the pages on screen; executaImpressao asks for the current
    // mode anew.
    modo.avisaComandos = false;
    static_cast<PaginasWidget*>(pag_impressao->widget())->define(local(roteiro), modo);
}

void frm_preview::Form_Activate()
{
    GravaAuditoria(1, kTela, 1);
    // Activation can come more than once. Without this guard the 1 that cmd_imprimir_Click leaves
    // in gString would print the report again and close the preview.
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    // Measured here and not in the constructor, because the viewport has its real width only after
    // the window has been laid out.
    LarguraDoTexto();
    cmd_sair->setFocus();
    // In this mode the preview closes after printing whatever executaImpressao returns, even if
    // the user gave up choosing a PDF file.
    if (gString.startsWith(u'1') && gString.size() >= 13) {
        gString[12] = u'P';
        executaImpressao();
        cmd_sair_Click();
    }
}

void frm_preview::LarguraDoTexto()
{
    // The window opens wide enough for the widest line of the text first shown (a statement's 137
    // columns), never wider than the screen.
    const QFontMetrics fm(rtf_texto->font());
    int maior = 0;
    for (QTextBlock b = rtf_texto->document()->begin(); b.isValid(); b = b.next())
        maior = std::max(maior, fm.horizontalAdvance(b.text()));
    // What the widest line, both margins and the cursor need beyond the viewport. A line of 1100
    // pixels, margins of 4, a cursor of 1 and a viewport of 960 give 1100 + 8 + 1 + 1 - 960 = 150,
    // so a window of 1000 grows to 1150.
    const int falta = maior + int(2 * rtf_texto->document()->documentMargin()) + rtf_texto->cursorWidth() + 1 -
                      rtf_texto->viewport()->width();
    if (falta <= 0) return;
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // resize does not count the window frame, so the frame's width is taken off the screen's to
    // get the limit.
    const int moldura = frameGeometry().width() - width();
    const int limite = tela ? tela->availableGeometry().width() - moldura : width() + falta;
    resize(std::min(width() + falta, limite), height());
    CentralizaForm(this);
}

void frm_preview::Form_KeyDown(int& keyCode, int)
{
    if (keyCode == kvt::shell::vbKeyF5) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_localizar);
    } else if (keyCode == kvt::shell::vbKeyF10) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_imprimir);
    }
}

bool frm_preview::executaImpressao()
{
    const QString dispositivo = ImpressoraAtual();
    kvt::print::Printer p(dispositivo);
    if (p.target() == kvt::print::Printer::Target::Pdf) {
        const QString destino = kvt::print::askPdfFile(QDir::homePath());
        // Giving up the choice of file is no error: it returns before the message below can be
        // shown.
        if (destino.isEmpty()) return false;
        p.setOutputFile(destino);
    }
    bool ok = false;
    if (ehLog()) {
        // A log holds no directives: its lines are printed as they are.
        bool lido = false;
        for (const QString& l : linhasDe(leArquivo(arquivoMostrado(), &lido))) p.Print(l);
        // When the log could not be read EndDoc is skipped, so the failure is reported and an
        // empty document does not pass for success.
        ok = lido && p.EndDoc();
    } else {
        QString roteiro = nomeArquivo();
        if (roteiro.size() >= 12) roteiro[11] = u'P';
        ok = ExecutaRoteiroImpressao(p, local(roteiro), ModoImpressao::atual());
    }
    if (!ok)
        kvt::ui::MsgBox(QStringLiteral("Não foi possível imprimir o relatório.\n") +
                            (p.lastError().isEmpty() ? nomeArquivo() : p.lastError()),
                        kvt::ui::vbExclamation, QStringLiteral("Erro de Impressão"));
    return ok;
}

void frm_preview::cmd_imprimir_Click()
{
    if (!gString.isEmpty()) gString[0] = u'1';
    // The 13th character of gString is a copy letter only for a report; in a log it belongs to the
    // real name and must stay.
    if (!ehLog() && gString.size() >= 13) gString[12] = u'P';
    GravaAuditoria(1, kTela, 7);
    executaImpressao();
    cmd_sair->setFocus();
}

void frm_preview::cmd_calc_Click()
{
    kvt::process::start(QStringLiteral("calc"));
}

void frm_preview::cmd_marcar_Click()
{
    QTextCursor c = rtf_texto->textCursor();
    if (!c.hasSelection()) return;
    QTextCharFormat f;
    // The format at the cursor decides for the whole selection, so a partly marked one turns all
    // bold and blue or all plain. The marks live only in the view: printing and HTML read the
    // files.
    const bool negrito = c.charFormat().fontWeight() >= QFont::Bold;
    f.setFontWeight(negrito ? QFont::Normal : QFont::Bold);
    f.setForeground(negrito ? Qt::black : Qt::blue);
    c.mergeCharFormat(f);
}

void frm_preview::cmd_localizar_Click()
{
    // The box takes its starting text and gives its answer through gString, which also names the
    // file of this preview. There is no early return below, so that the value is put back on every
    // path. Text blocks may still arrive meanwhile, as continuaTexto reads only the open file.
    const QString guardado = gString;
    gString = ultimaBusca_;
    localizar caixa(this);
    kvt::ui::ShowModal(&caixa);
    if (!gString.isEmpty()) {
        const QString busca = RetiraGString(1);
        const bool caso = RetiraGString(2) == QLatin1String("True");
        ultimaBusca_ = busca;
        QTextCursor c = rtf_texto->textCursor();
        int inicio = c.selectionStart();
        // A hit still selected would be found again, so the search moves on by one: after a hit at
        // 120 it starts at 121. A selection made by the user elsewhere is searched from its own
        // start.
        if (inicio == ultimoAchado_ && c.hasSelection()) ++inicio;
        // The search must see the whole listing. Blocks are added at the end only, so the start
        // position just taken still holds.
        completaTexto();
        const QString texto = rtf_texto->toPlainText();
        const qsizetype achado = texto.indexOf(busca, inicio, caso ? Qt::CaseSensitive : Qt::CaseInsensitive);
        if (achado >= 0 && !busca.isEmpty()) {
            c.setPosition(int(achado));
            c.setPosition(int(achado + busca.size()), QTextCursor::KeepAnchor);
            rtf_texto->setTextCursor(c);
            rtf_texto->setFocus();
            ultimoAchado_ = int(achado);
        } else {
            kvt::ui::MsgBox(QStringLiteral("Não é possível localizar '") + busca + u'\'', kvt::ui::vbExclamation,
                            QStringLiteral("Pesquisa de texto."));
        }
    }
    gString = guardado;
}

bool frm_preview::GravaHTML(const QString& destinoLocal)
{
    if (!QFileInfo::exists(arquivoMostrado())) {
        kvt::ui::MsgBox(QStringLiteral("Arquivo Inexistente"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade"));
        return false;
    }
    QStringList linhas;
    linhas << QStringLiteral("<HTML><HEAD><TITLE>") << escapaHtml(titulo_)
           << QStringLiteral("</TITLE></HEAD><BODY BGCOLOR=#C0D9D9><FONT face=Courier New size=3><PRE>");
    // Each line is escaped, so that a < or & in the report appears as text, and PRE keeps its
    // columns aligned.
    for (const QString& l : linhasDe(leArquivo(arquivoMostrado()))) linhas << escapaHtml(l);
    linhas << QStringLiteral("</PRE></FONT></BODY></HTML>");
    if (!gravaTexto(destinoLocal, linhas, true)) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo ") + destinoLocal + u'.', kvt::ui::vbExclamation,
                        QStringLiteral("Erro de Integridade"));
        return false;
    }
    return true;
}

bool frm_preview::CriaArquivoHTML()
{
    return GravaHTML(arquivoHTML());
}

void frm_preview::cmd_salvar_html_Click()
{
    const QString destino = kvt::ui::current().saveFile(QStringLiteral("Salvar como HTML"), QDir::homePath(),
                                                        QStringLiteral("HTML (*.html *.htm)"));
    if (!destino.isEmpty()) GravaHTML(destino);
}

// Fills the account members for EnviaEmail. Without an account file it asks for the data and
// writes one, then reads it back, so a new file and an old one go through the same parsing. Sender
// and recipient are required; account name and password may be blank.
bool frm_preview::InformaDestinatario()
{
    const QString arquivo = kvt::paths::toLocal(kArquivoContas);
    if (!QFileInfo::exists(arquivo)) {
        const QString conta = kvt::ui::InputBox(QStringLiteral("Informe o nome da conta: "), QStringLiteral("Nome da Conta"));
        const QString senha = kvt::ui::InputBox(QStringLiteral("Informe a senha: "), QStringLiteral("Senha"), QString(),
                                                kvt::ui::InputMode::Password);
        const QString rem = kvt::ui::InputBox(QStringLiteral("Informe o E-Mail do remetente: "), QStringLiteral("E-Mail do Remetente"));
        const QString dest = kvt::ui::InputBox(QStringLiteral("Informe o E-Mail do Destinatário (01): "),
                                               QStringLiteral("E-Mail do Destinatário"));
        if (rem.isEmpty() || dest.isEmpty()) return false;
        QString erro;
        const QString protegida = senha.isEmpty() ? QString() : kvt::mail::protect(senha, &erro);
        // A password that cannot be protected stops here, before the file is written, so it is not
        // stored in clear.
        if (!senha.isEmpty() && protegida.isEmpty()) {
            kvt::ui::MsgBox(erro, kvt::ui::vbExclamation, QStringLiteral("Erro de E-Mail"));
            return false;
        }
        if (!gravaTexto(arquivo, {QStringLiteral("Nome da Conta: = ") + conta, QStringLiteral("Senha: = ") + protegida,
                                  QStringLiteral("E-Mail Remetente: = ") + rem,
                                  QStringLiteral("E-Mail Destinatario (01): = ") + dest},
                        true))
            return false;
    }
    bool ok = false;
    QStringList linhas = linhasDe(leArquivo(arquivo, &ok));
    if (!ok) return false;
    bool senhaAberta = false;
    // Each line is known by its label and taken by the first test that matches. The loop runs by
    // reference because the password line may be replaced in the list.
    for (QString& l : linhas) {
        if (l.contains(QLatin1String("Nome da Conta"))) {
            contaNome_ = valorDaLinha(l);
        } else if (l.contains(QLatin1String("Senha"))) {
            const QString v = valorDaLinha(l);
            if (kvt::mail::isProtected(v)) {
                if (!kvt::mail::unprotect(v, contaSenha_)) contaSenha_.clear();
            } else {
                // A password found in clear is used as it is, and its line is exchanged for the
                // protected form. The file is rewritten once, after the loop, with the other lines
                // unchanged.
                contaSenha_ = v;
                const QString protegida = v.isEmpty() ? QString() : kvt::mail::protect(v);
                if (!protegida.isEmpty()) {
                    l = QStringLiteral("Senha: = ") + protegida;
                    senhaAberta = true;
                }
            }
        } else if (l.contains(QLatin1String("E-Mail Remetente"))) {
            remetente_ = valorDaLinha(l);
        } else if (l.contains(QLatin1String("E-Mail Destinatario"))) {
            destinatario_ = valorDaLinha(l);
        }
    }
    if (senhaAberta) gravaTexto(arquivo, linhas, true);
    return true;
}

bool frm_preview::EnviaEmail()
{
    kvt::mail::Account conta;
    conta.server = LeIni(QStringLiteral("EMAIL"), QStringLiteral("Servidor SMTP"), gArquivoIni);
    if (conta.server.isEmpty()) conta.server = QStringLiteral("smtp://localhost:25");
    conta.user = contaNome_;
    conta.password = contaSenha_;
    conta.from = remetente_;
    // Only SIM, in any letter case and with blanks around it ignored, turns this on; another value
    // leaves it off.
    conta.allowPlain = LeIni(QStringLiteral("EMAIL"), QStringLiteral("Permite SMTP sem TLS"), gArquivoIni).trimmed().toUpper() ==
                       QLatin1String("SIM");
    kvt::mail::Message m;
    m.to << destinatario_;
    m.subject = QStringLiteral("KVT Varneto - ") + gNomeEmpresa + QStringLiteral(": ") + titulo_;
    m.body = QStringLiteral("Segue em anexo o ") + titulo_ + u'\n' + QStringLiteral("Da Empresa: ") + gNomeEmpresa;
    m.attachmentPath = arquivoHTML();
    QString erro;
    const bool ok = kvt::mail::send(conta, m, &erro);
    // The HTML exists only to be attached, so it goes whether or not the sending worked, but not
    // before send has returned.
    QFile::remove(arquivoHTML());
    if (!ok)
        kvt::ui::MsgBox(QStringLiteral("Não foi possível enviar o e-mail.\n") + erro, kvt::ui::vbExclamation,
                        QStringLiteral("Erro de E-Mail"));
    return ok;
}

void frm_preview::cmd_enviar_email_Click()
{
    // The order matters: without a recipient no HTML file is created. The audit entry comes before
    // the sending, so a failed attempt is recorded too.
    if (InformaDestinatario() && CriaArquivoHTML()) {
        GravaAuditoria(1, kTela, 8);
        EnviaEmail();
    }
    // Whatever became of the mail, the installation's drive and folders come back as the current
    // folder.
    kvt::shell::LeConfiguracaoLocal();
}

void frm_preview::cmd_sair_Click()
{
    kvt::shell::EventWiring::of(this)->unloadMe();
}

void frm_preview::Form_Unload(int&)
{
    GravaAuditoria(1, kTela, 11);
    // Both copies of a report last only as long as its preview, while a log is kept. A name under
    // 12 characters has no copy letter, and nothing is deleted.
    if (!ehLog()) {
        QString n = nomeArquivo();
        if (n.size() >= 12) {
            n[11] = u'V';
            QFile::remove(local(n));
            n[11] = u'P';
            QFile::remove(local(n));
        }
    }
    // Cleared last, since ehLog, nomeArquivo and local read it in the steps above.
    gString.clear();
}
