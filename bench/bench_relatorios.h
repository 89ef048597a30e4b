#pragma once
// What the benchmarks of reports run from their screens share: the clerk who accepts the printer
// choice and the preview as they open, the wall and processor times of the runs, the program with
// its screens offscreen, and the bare drawing of the pages a report printed (its texts and ruled
// lines read back from its PDF files and drawn with one QPainter on one QPdfWriter a file), set
// with its bare SQL against the report.

#include "bench_motores.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/frm_preview.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kvt::bench {

// A message is a failure of the run. Keeps the view copy the preview showed.
class Balconista : public kvt::ui::Ui {
public:
    int messageBox(const QString& text, int, const QString&) override { falha(QStringLiteral("message"), text); }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int showModal(QDialog* d) override
    {
        ++modais;
        if (d->objectName() == QLatin1String("frm_preview")) mostrado = static_cast<frm_preview*>(d)->arquivoMostrado();
        return QDialog::Accepted;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    // The preview's view copy and its print script, removed once a run is measured; no preview
    // is a failure of the run `o_que`.
    void apagaPrevia(const QString& o_que) const
    {
        if (mostrado.isEmpty()) falha(o_que, QStringLiteral("no preview"));
        QString roteiro = mostrado;
        roteiro[roteiro.size() - 1] = u'P';
        QFile::remove(mostrado);
        QFile::remove(roteiro);
    }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void setBusy(bool) override {}
    int modais = 0;
    QString mostrado;
};

// The runs of one side of the pairs: wall time, and this thread's processor time.
struct Tempo {
    std::vector<double> ms, cpu;
    void mede(const QElapsedTimer& t, double cpu0)
    {
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(processadorMs() - cpu0);
    }
    // One run of `f`, timed.
    template <class F>
    void corre(F f)
    {
        QElapsedTimer t;
        t.start();
        const double cpu0 = processadorMs();
        f();
        mede(t, cpu0);
    }
    QString texto() const { return QStringLiteral("%1 ms (processor %2)").arg(mediana(ms), 7, 'f', 1).arg(mediana(cpu), 6, 'f', 1); }
    // This side against another: wall time and processor time, each as the ratio of the medians.
    QString razao(const Tempo& base) const
    {
        return QStringLiteral("%1x (processor %2x)")
            .arg(mediana(ms) / std::max(0.001, mediana(base.ms)), 0, 'f', 2)
            .arg(mediana(cpu) / std::max(0.001, mediana(base.cpu)), 0, 'f', 2);
    }
};

// The bare query of a report's rows, timed; its row count.
inline int bare(Tempo& tempo, kvt::db::cConexao& con, const QString& sql, const kvt::db::Params& params)
{
    int linhas = 0;
    tempo.corre([&] {
        const auto rs = con.AbreRecordset(sql, params);
        if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        linhas = rs.count();
    });
    return linhas;
}

// A value bound as the program binds it: dates as ISO text, amounts as their decimal text.
inline QVariant valorCru(const kvt::db::Param& p)
{
    using K = kvt::db::Param::Kind;
    switch (p.kind()) {
    case K::Null: return QVariant(QMetaType::fromType<QString>());
    case K::Date: return kvt::db::isoDate(p.value().toDate());
    case K::Money: return p.value().value<kvt::Currency>().toString();
    case K::Bool: return p.value().toBool() ? 1 : 0;
    default: return p.value();
    }
}

// The same rows with no program layer at all: the query prepared on the driver, its values bound,
// read forward only and every one of the first `campos` fields of every row fetched as the driver
// gives it; its row count.
inline int bareCru(Tempo& tempo, kvt::db::cConexao& con, const QString& sql, const kvt::db::Params& params, int campos)
{
    int linhas = 0;
    QSqlQuery q = preparada(con, sql);
    tempo.corre([&] {
        for (size_t i = 0; i < params.size(); ++i) q.bindValue(int(i), valorCru(params[i]));
        qint64 soma = 0;
        if (!q.exec()) falha(QStringLiteral("bare"), q.lastError().text());
        linhas = 0;
        while (q.next()) {
            ++linhas;
            for (int c = 0; c < campos; ++c) soma += q.value(c).isNull() ? 0 : 1;
        }
        if (soma < 0) falha(QStringLiteral("bare"), QStringLiteral("read"));
    });
    return linhas;
}

// One run of a report screen, timed: the screen shown with `clerk` answering, `prepara` fills its
// fields, then the button `botao` gives is clicked. The statements the run cost.
template <class Tela, class Prepara, class Botao>
int rodaDaTela(Tempo& t, kvt::db::cConexao& con, kvt::ui::Ui& clerk, Prepara prepara, Botao botao)
{
    kvt::ui::install(&clerk);
    int comandos = 0;
    {
        Tela s;
        s.show();
        QApplication::processEvents();
        prepara(s);
        con.resetStatementCount();
        t.corre([&] { botao(s)->click(); });
        comandos = con.statementCount();
    }
    kvt::ui::install(nullptr);
    return comandos;
}

// One preview from a report screen, timed: the screen shown, `prepara` fills its fields, then
// Visualizar; its preview's files removed. The statements the run cost.
template <class Tela, class Prepara>
int previaDaTela(Tempo& t, kvt::db::cConexao& con, Prepara prepara)
{
    Balconista balconista;
    const int comandos = rodaDaTela<Tela>(t, con, balconista, prepara, [](Tela& s) { return s.cmd_visualizar; });
    balconista.apagaPrevia(QStringLiteral("screen"));
    return comandos;
}

// The clerk of a printout to the PDF printer: the printer choice accepted, every file asked for
// given anew in `pasta` and kept in `arquivos` (the files of a run, in order). A text report sent
// to the printer opens its preview, which prints at its first activation and closes: that one is
// shown as the program shows it.
class ImpressorPdf : public Balconista {
public:
    explicit ImpressorPdf(const QString& pasta) : pasta_(pasta) {}
    int showModal(QDialog* d) override
    {
        if (d->objectName() != QLatin1String("frm_preview") || !gString.startsWith(u'1')) return Balconista::showModal(d);
        ++modais;
        return d->exec();
    }
    QString saveFile(const QString&, const QString&, const QString&) override
    {
        arquivos << QDir(pasta_).filePath(QStringLiteral("run%1.pdf").arg(++n_));
        return arquivos.back();
    }
    // The files of the runs so far removed, and forgotten.
    void apagaArquivos()
    {
        for (const QString& a : arquivos) QFile::remove(a);
        arquivos.clear();
    }
    QStringList arquivos;

private:
    QString pasta_;
    int n_ = 0;
};

// One printout from its screen, timed: the screen shown with `clerk` answering, `prepara` fills
// its fields, then Imprimir. The statements it cost; the files it wrote are the clerk's.
template <class Tela, class Prepara>
int imprimeDaTela(Tempo& t, kvt::db::cConexao& con, kvt::ui::Ui& clerk, Prepara prepara)
{
    return rodaDaTela<Tela>(t, con, clerk, prepara, [](Tela& s) { return s.cmd_imprimir; });
}

// A page of a PDF file read back: its size, its texts (each as poppler gives a run of one face
// on one line) and its drawn shapes, all in points from the sheet's top left corner.
struct TextoLido {
    QPointF base;   // where its baseline starts
    QString familia;
    double pontos = 0;
    bool negrito = false, italico = false;
    QString texto;
};
struct TracoLido {
    // A thin rectangle is a ruled line (from `de` to `ate`, as thick as `espessura`); any other
    // shape is its outline, filled.
    bool reta = false;
    QPointF de, ate;
    double espessura = 0;
    QPainterPath contorno;
};
struct PaginaLida {
    QSizeF pontos;
    std::vector<TextoLido> textos;
    std::vector<TracoLido> tracos;
};
using DocumentoLido = std::vector<PaginaLida>;

namespace detalhe {

inline QByteArray saidaDe(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        falha(programa, args.join(u' '));
    return p.readAllStandardOutput();
}

inline QString semEntidades(QString t)
{
    static const QRegularExpression marcas(QStringLiteral("<[^>]*>"));
    t.remove(marcas);
    t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
    static const QRegularExpression numero(QStringLiteral("&#(\\d+);"));
    for (auto m = numero.match(t); m.hasMatch(); m = numero.match(t, m.capturedStart()))
        t.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    return t.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The family of the machine a PDF font name ("ABCDEF+LiberationSans-Bold") stands for, with its
// style: the installed family whose name without blanks is the name's.
inline void familiaDaFonte(QString nome, TextoLido& t)
{
    if (const qsizetype mais = nome.indexOf(u'+'); mais == 6) nome = nome.mid(7);
    QString estilo;
    if (const qsizetype traco = nome.lastIndexOf(u'-'); traco > 0) {
        estilo = nome.mid(traco + 1);
        nome = nome.left(traco);
    }
    t.negrito = estilo.contains(QLatin1String("Bold"));
    t.italico = estilo.contains(QLatin1String("Italic")) || estilo.contains(QLatin1String("Oblique"));
    static QHash<QString, QString> familias;
    if (familias.isEmpty())
        for (const QString& f : QFontDatabase::families()) familias.insert(QString(f).remove(u' '), f);
    t.familia = familias.value(nome, nome);
}

// The texts of every page, by pdftohtml.
inline DocumentoLido textosDoPdf(const QString& pdf)
{
    const QString xml = QString::fromUtf8(saidaDe(QStringLiteral("pdftohtml"),
                                                  {QStringLiteral("-xml"), QStringLiteral("-zoom"), QStringLiteral("1"),
                                                   QStringLiteral("-noroundcoord"), QStringLiteral("-i"), QStringLiteral("-nomerge"),
                                                   QStringLiteral("-fontfullname"), QStringLiteral("-q"), QStringLiteral("-stdout"), pdf}));
    static const QRegularExpression marca(QStringLiteral(
        R"re(<page number="\d+"[^>]* height="([\d.]+)" width="([\d.]+)">|<fontspec id="(\d+)" size="([\d.-]+)" family="([^"]*)")re"
        R"re(|<text top="([\d.-]+)" left="([\d.-]+)" width="[\d.-]+" height="([\d.-]+)" font="(\d+)">(.*)</text>)re"));
    DocumentoLido doc;
    QHash<QString, TextoLido> fontes;
    for (auto it = marca.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            doc.emplace_back();
            doc.back().pontos = QSizeF(m.captured(2).toDouble(), m.captured(1).toDouble());
        } else if (!m.captured(3).isEmpty()) {
            TextoLido f;
            f.pontos = m.captured(4).toDouble();
            familiaDaFonte(m.captured(5), f);
            fontes.insert(m.captured(3), f);
        } else if (!doc.empty()) {
            TextoLido t = fontes.value(m.captured(9));
            t.base = QPointF(m.captured(7).toDouble(), m.captured(6).toDouble() + 0.8 * m.captured(8).toDouble());
            t.texto = semEntidades(m.captured(10));
            if (!t.texto.isEmpty()) doc.back().textos.push_back(std::move(t));
        }
    }
    return doc;
}

// A path of an SVG "d" (M, L, C, Z and their points), through `m`.
inline QPainterPath caminho(const QString& d, const QTransform& m)
{
    QPainterPath c;
    const QStringList partes = d.split(u' ', Qt::SkipEmptyParts);
    QChar op;
    std::vector<double> v;
    const auto aplica = [&] {
        if (op == u'M' && v.size() >= 2) c.moveTo(m.map(QPointF(v[0], v[1])));
        else if (op == u'L' && v.size() >= 2) c.lineTo(m.map(QPointF(v[0], v[1])));
        else if (op == u'C' && v.size() >= 6) c.cubicTo(m.map(QPointF(v[0], v[1])), m.map(QPointF(v[2], v[3])), m.map(QPointF(v[4], v[5])));
        v.clear();
    };
    for (const QString& p : partes) {
        if (p.size() == 1 && p[0].isLetter()) {
            aplica();
            op = p[0];
            if (op == u'Z') c.closeSubpath();
            continue;
        }
        v.push_back(p.toDouble());
        if ((op != u'C' && v.size() == 2) || v.size() == 6) aplica();
    }
    aplica();
    return c;
}

// The shapes of every page, by pdftocairo's SVG (the glyphs left out: they are the texts).
inline std::vector<std::vector<TracoLido>> tracosDoPdf(const QString& pdf)
{
    const QString svg = QString::fromUtf8(saidaDe(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), pdf, QStringLiteral("-")}));
    const qsizetype corpo = svg.indexOf(QLatin1String("</defs>"));
    static const QRegularExpression marca(QStringLiteral(
        R"re(<page>|<path (?:style="([^"]*)" )?d="([^"]*)"(?: transform="matrix\(([^)]*)\)")?)re"));
    std::vector<std::vector<TracoLido>> paginas;
    for (auto it = marca.globalMatch(svg, std::max<qsizetype>(0, corpo)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).isEmpty()) {
            if (m.captured(0) == QLatin1String("<page>")) paginas.emplace_back();
            continue;
        }
        if (paginas.empty()) paginas.emplace_back();   // a file of one page has no page marks
        QTransform t;
        if (const QStringList k = m.captured(3).split(u','); k.size() == 6)
            t = QTransform(k[0].toDouble(), k[1].toDouble(), k[2].toDouble(), k[3].toDouble(), k[4].toDouble(), k[5].toDouble());
        TracoLido traco;
        traco.contorno = caminho(m.captured(2), t);
        const QString estilo = m.captured(1);
        if (estilo.contains(QLatin1String("stroke:rgb"))) {
            // A stroked path: its outline at its width.
            static const QRegularExpression largura(QStringLiteral(R"(stroke-width:([\d.]+))"));
            const double w = largura.match(estilo).captured(1).toDouble();
            QPainterPathStroker s;
            s.setWidth(std::max(w * std::sqrt(std::abs(t.determinant())), 0.01));
            traco.contorno = s.createStroke(traco.contorno).simplified();
        }
        const QRectF r = traco.contorno.boundingRect();
        const bool retangulo = traco.contorno.elementCount() <= 6 && [&] {
            for (int i = 0; i < traco.contorno.elementCount(); ++i) {
                const auto e = traco.contorno.elementAt(i);
                if (!e.isMoveTo() && !e.isLineTo()) return false;
                if (std::abs(e.x - r.left()) > 1e-3 && std::abs(e.x - r.right()) > 1e-3) return false;
                if (std::abs(e.y - r.top()) > 1e-3 && std::abs(e.y - r.bottom()) > 1e-3) return false;
            }
            return true;
        }();
        if (retangulo && std::min(r.width(), r.height()) <= 3) {
            traco.reta = true;
            traco.espessura = std::min(r.width(), r.height());
            if (r.width() >= r.height()) {
                traco.de = QPointF(r.left(), r.center().y());
                traco.ate = QPointF(r.right(), r.center().y());
            } else {
                traco.de = QPointF(r.center().x(), r.top());
                traco.ate = QPointF(r.center().x(), r.bottom());
            }
        }
        paginas.back().push_back(std::move(traco));
    }
    return paginas;
}

}  // namespace detalhe

// The pages of a PDF file, read back.
inline DocumentoLido lePdf(const QString& pdf)
{
    DocumentoLido doc = detalhe::textosDoPdf(pdf);
    auto tracos = detalhe::tracosDoPdf(pdf);
    tracos.resize(std::max(tracos.size(), doc.size()));   // pages without shapes
    if (tracos.size() != doc.size()) falha(QStringLiteral("read back"), pdf);
    for (size_t i = 0; i < doc.size(); ++i) doc[i].tracos = std::move(tracos[i]);
    return doc;
}

// The documents drawn bare, timed: each to its own file in `pasta` with one QPainter on one
// QPdfWriter at the PDF printer's resolution, page by page on its own sheet size, the shapes then
// the texts, a font set only where the face changes.
inline void bareDesenho(Tempo& t, const std::vector<DocumentoLido>& documentos, const QString& pasta)
{
    t.corre([&] {
        for (size_t d = 0; d < documentos.size(); ++d) {
            const DocumentoLido& doc = documentos[d];
            if (doc.empty()) continue;
            QPdfWriter w(QDir(pasta).filePath(QStringLiteral("bare%1.pdf").arg(d + 1)));
            w.setResolution(1200);
            w.setPageMargins(QMarginsF());
            w.setPageSize(QPageSize(doc[0].pontos, QPageSize::Point));
            QPainter p(&w);
            const double s = 1200.0 / 72;
            p.scale(s, s);
            QFont f;
            QString familia;
            double pontos = 0;
            bool negrito = false, italico = false;
            for (size_t i = 0; i < doc.size(); ++i) {
                const PaginaLida& pg = doc[i];
                if (i > 0) {
                    w.setPageSize(QPageSize(pg.pontos, QPageSize::Point));
                    w.newPage();
                }
                for (const TracoLido& l : pg.tracos) {
                    if (l.reta) {
                        p.setPen(QPen(Qt::black, l.espessura, Qt::SolidLine, Qt::FlatCap));
                        p.drawLine(l.de, l.ate);
                    } else {
                        p.fillPath(l.contorno, Qt::black);
                    }
                }
                p.setPen(Qt::black);
                for (const TextoLido& x : pg.textos) {
                    if (x.familia != familia || x.pontos != pontos || x.negrito != negrito || x.italico != italico) {
                        familia = x.familia, pontos = x.pontos, negrito = x.negrito, italico = x.italico;
                        f = QFont(familia);
                        f.setPointSizeF(pontos);
                        f.setBold(negrito);
                        f.setItalic(italico);
                        p.setFont(f);
                    }
                    p.drawText(x.base, x.texto);
                }
            }
            p.end();
        }
    });
}

// A drawn report set against its bare SQL plus the bare drawing of the pages its first run
// printed: each pair of runs times the report (`tela`), its bare SQL (`sql`) and the drawing.
struct ContraSqlEDesenho {
    Tempo tela, sql, desenho;
    std::vector<DocumentoLido> documentos;
    int comandos = 0;

    // The files of a run read back, the first time.
    void le(const QStringList& pdfs)
    {
        if (!documentos.empty()) return;
        for (const QString& pdf : pdfs) documentos.push_back(lePdf(pdf));
        if (documentos.empty()) falha(QStringLiteral("read back"), QStringLiteral("no file printed"));
    }
    void desenha(const QString& pasta) { bareDesenho(desenho, documentos, pasta); }
    int paginas() const
    {
        int n = 0;
        for (const auto& d : documentos) n += int(d.size());
        return n;
    }
    int textos() const
    {
        int n = 0;
        for (const auto& d : documentos)
            for (const auto& p : d) n += int(p.textos.size());
        return n;
    }
    int tracos() const
    {
        int n = 0;
        for (const auto& d : documentos)
            for (const auto& p : d) n += int(p.tracos.size());
        return n;
    }
    // The bare SQL and the drawing of each pair, summed.
    Tempo sqlMaisDesenho() const
    {
        Tempo soma;
        for (size_t i = 0; i < std::min(sql.ms.size(), desenho.ms.size()); ++i) {
            soma.ms.push_back(sql.ms[i] + desenho.ms[i]);
            soma.cpu.push_back(sql.cpu[i] + desenho.cpu[i]);
        }
        return soma;
    }
    // The figures under the heading `titulo`.
    void imprime(const QString& titulo) const
    {
        std::printf("  %s: %d statements\n", qPrintable(titulo), comandos);
        std::printf("    bare SQL             %s\n", qPrintable(sql.texto()));
        std::printf("    from the screen      %s\n", qPrintable(tela.texto()));
        std::printf("      against the bare SQL         %s\n", qPrintable(tela.razao(sql)));
        std::printf("    bare drawing of its %d pages (%d texts, %d shapes) %s\n", paginas(), textos(), tracos(),
                    qPrintable(desenho.texto()));
        std::printf("      against SQL + drawing        %s\n", qPrintable(tela.razao(sqlMaisDesenho())));
        std::fflush(stdout);
    }
};

template <class Mede>
int comTelas(int argc, char** argv, const QString& banco, Mede mede)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return nosDoisMotores(banco, mede);
}

// An LMC report's bench as the "L.M.C." user of company 1: the data loaded by `carrega`, then for
// a month (June) and the year from `inicio`, `pares` pairs of the screen `Tela` (its fields filled
// by `prepara` for the range) and of `bare` over the range: its preview against the bare SQL, then
// its printout to PDF against the bare SQL plus the bare drawing of the pages it printed; the
// statements, the medians and the ratios printed under `titulo`.
template <class Tela, class Carrega, class Prepara, class BareFaixa>
void medeMesEAnoLmc(kvt::db::cConexao& con, const QString& titulo, int pares, const QDate& inicio, Carrega carrega, Prepara prepara,
                    BareFaixa bare)
{
    gConexao = &con;
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO DE BANCADA");
    gUsuario = 1;
    gNomeUsuario = QStringLiteral("L.M.C.");
    gNivelAcessoUsuario = 1;
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    carrega(con);
    QTemporaryDir pasta;
    std::printf("\n%s (medians of %d pairs)\n", qPrintable(titulo), pares);
    // The long range: KAVETRA_BENCH_DAYS from the start (365, the year).
    const int dias = tamanho("KAVETRA_BENCH_DAYS", 365);
    const struct {
        QString nome;
        QDate de, ate;
    } faixas[] = {{QStringLiteral("a month"), QDate(inicio.year(), 6, 1), QDate(inicio.year(), 6, 30)},
                  {dias == 365 ? QStringLiteral("a year") : QStringLiteral("%1 days").arg(dias), inicio, inicio.addDays(dias - 1)}};
    for (const auto& f : faixas) {
        const auto preenche = [&](Tela& s) { prepara(s, f.de, f.ate); };
        Tempo bareT, telaT;
        int comandos = 0;
        for (int n = 0; n < pares; ++n) {
            comandos = previaDaTela<Tela>(telaT, con, preenche);
            bare(bareT, con, f.de, f.ate);
        }
        std::printf("  %s: %d statements\n", qPrintable(f.nome), comandos);
        std::printf("    bare SQL             %s\n", qPrintable(bareT.texto()));
        std::printf("    from the screen      %s\n", qPrintable(telaT.texto()));
        std::printf("      against the bare SQL         %s\n", qPrintable(telaT.razao(bareT)));
        std::fflush(stdout);
        ContraSqlEDesenho c;
        ImpressorPdf impressor(pasta.path());
        for (int n = 0; n < pares; ++n) {
            c.comandos = imprimeDaTela<Tela>(c.tela, con, impressor, preenche);
            c.le(impressor.arquivos);
            impressor.apagaArquivos();
            bare(c.sql, con, f.de, f.ate);
            c.desenha(pasta.path());
        }
        c.imprime(QStringLiteral("%1 printed to PDF").arg(f.nome));
    }
    gConexao = nullptr;
}

}  // namespace kvt::bench
