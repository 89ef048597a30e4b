/*
 * Turns a report request into pages of text and hands them to the preview or the printer.
 * EmiteRelatorio calls MontaRelatorio, which finds the registered definition, adds the sort to its
 * query and reads the rows; PaginasRelatorio lays those rows out through a Paginador. The body is
 * paged first, and the title block and closing rule are put around each page afterwards, once the
 * number of pages is known. Definitions sit in one shared registry and a laid-out report keeps a
 * pointer to its own, so a definition must be registered before the request and stay registered
 * while its report is in use.
 */
#include "shell/kvt_relatorio.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <stdexcept>
#include <utility>

namespace kvt::shell {

namespace {

// A static inside the function is built on the first call, so a registration made while other
// files' globals are still being initialised finds it ready.
QHash<QString, DefinicaoRelatorio>& registro()
{
    static QHash<QString, DefinicaoRelatorio> r;
    return r;
}

const QString kContinuacao = QStringLiteral(" (continuação)");

QString substitui(QString texto, const QMap<QString, QString>& valores)
{
    // Text without a brace is returned untouched. Otherwise the names are replaced in key order,
    // and a "{nome}" the map does not hold stays in the text as it is.
    if (!texto.contains(u'{')) return texto;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        texto.replace(u'{' + it.key() + u'}', it.value());
    return texto;
}

// A sort field "+{Tabela.Campo}": its name and whether it runs downwards.
bool leOrdenacao(const QString& campo, QString& nome, bool& descendente)
{
    // The sign is optional and its absence means ascending: "-{Venda.Data}" gives the name
    // "Venda.Data" and descending, "{Venda.Data}" the same name ascending.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?)\s*\{([^}]+)\}\s*$)"));
    const auto m = re.match(campo);
    if (!m.hasMatch()) return false;
    descendente = m.captured(1) == QLatin1String("-");
    nome = m.captured(2).trimmed();
    return true;
}

// dd/mm/yyyy without going through the locale: a listing formats a date in every row.
QString dataBrasileira(const QDate& d)
{
    if (!d.isValid()) return QString();
    // Starts as ten slashes; the digits overwrite all but positions 2 and 5. 7 March 2024 writes
    // 07, 03, then 20 and 24, giving "07/03/2024".
    QString s(10, u'/');
    const auto dois = [&](int pos, int v) {
        s[pos] = QChar(u'0' + v / 10);
        s[pos + 1] = QChar(u'0' + v % 10);
    };
    dois(0, d.day());
    dois(3, d.month());
    const int a = d.year();
    // The two-digit pairs below hold a four-digit year and no other: 12345 / 100 is 123, whose
    // tens would not be a digit.
    if (a < 1000 || a > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
    dois(6, a / 100);
    dois(8, a % 100);
    return s;
}

QString textoCelula(const ColunaRelatorio& c, const kvt::db::Field& f)
{
    // The column's own function comes before the null test, so it also receives null fields and
    // decides what they show. Without one, a null gives a blank cell, not a zero.
    if (c.texto) return c.texto(f);
    if (f.isNull()) return QString();
    switch (c.tipo) {
    case TipoColuna::Data: return dataBrasileira(f.toDate());
    case TipoColuna::Valor: return Format(f.toCurrency(), c.formato);
    case TipoColuna::Inteiro: return QString::number(f.toInt64());
    case TipoColuna::Texto: break;
    }
    return f.toString().trimmed();
}

// Where each column starts: one blank at the left edge, one between columns.
std::vector<int> inicios(const DefinicaoRelatorio& d)
{
    std::vector<int> r;
    // Columns count from 1. Widths of 10 and 5 start at 2 and 13: 2 + 10 + 1.
    int coluna = 2;
    for (const ColunaRelatorio& c : d.colunas) {
        r.push_back(coluna);
        coluna += c.largura + 1;
    }
    return r;
}

void escreveCelula(LinhaModelo& l, int inicio, const ColunaRelatorio& c, const QString& texto)
{
    switch (c.alinhamento) {
    case Alinhamento::Esquerda: l.escreve(inicio, texto, c.largura); break;
    // The cell's last column is inicio + largura - 1, so a start of 13 and a width of 5 end at 17.
    // The text is cut at its left to stay inside the cell.
    case Alinhamento::Direita: l.direita(inicio + c.largura - 1, texto.right(c.largura)); break;
    case Alinhamento::Centro: l.centro(inicio, inicio + c.largura - 1, texto); break;
    }
}

// Splits body lines into pages and repeats the heads of the groups still open. It counts body
// lines alone; title block, column heads and foot come on top of the limit. It keeps a reference
// to the definition, which must outlive it.
class Paginador {
public:
    Paginador(const DefinicaoRelatorio& d, const PedidoRelatorio& p)
        : d_(d), vazia_(d.largura, u' '), inicio_(inicios(d))
    {
        Q_UNUSED(p);
        // With a limit of 0, linha would break before every line and leave an empty first page,
        // hence the floor of four.
        limite_ = std::max(d.linhasPagina, 4);
    }

    std::vector<QStringList> paginas;

    void linha(const QString& texto)
    {
        // The break waits for the next line to arrive, so a report that exactly fills its page
        // leaves no blank page after it.
        if (int(atual_.size()) >= limite_) novaPagina();
        atual_ << texto;
    }
    // Keeps the next n lines on one page.
    void juntas(int n)
    {
        // With a limit of 60, 58 lines and n = 2 still fit, while 59 lines break. An empty page is
        // never broken, so a block longer than a page does not leave a blank one before it.
        if (!atual_.isEmpty() && int(atual_.size()) + n > limite_) novaPagina();
    }
    void abreGrupo(const QString& cabecalho)
    {
        juntas(2);   // a group head never stands alone at the foot of a page
        // Added after the possible break in juntas; otherwise the new page would open with this
        // head marked as continued before it had appeared at all.
        grupos_ << u' ' + cabecalho;
        linha(grupos_.last());
    }
    // Removes the innermost head, so groups must be closed from the inside out.
    void fechaGrupo() { grupos_.removeLast(); }
    void fim()
    {
        // A report without any lines still gets one page, so that there is something to carry the
        // title block.
        if (!atual_.isEmpty() || paginas.empty()) paginas.push_back(atual_);
        atual_.clear();
    }

    // The label may run up to the first totalled column, less one blank. If that column starts at
    // 30, the label has 27 characters, columns 2 to 28. `somas` is indexed by column and needs an
    // entry for each.
    QString totais(const QString& rotulo, const std::vector<kvt::Currency>& somas) const
    {
        LinhaModelo l(vazia_);
        int primeira = d_.largura;
        for (size_t i = 0; i < d_.colunas.size(); ++i)
            if (d_.colunas[i].totaliza) primeira = std::min(primeira, inicio_[i]);
        l.escreve(2, rotulo, std::max(0, primeira - 3));
        for (size_t i = 0; i < d_.colunas.size(); ++i) {
            const ColunaRelatorio& c = d_.colunas[i];
            if (c.totaliza) l.direita(inicio_[i] + c.largura - 1, Format(somas[i], c.formato));
        }
        return l.texto();
    }

    const QString& vazia() const { return vazia_; }
    const std::vector<int>& inicio() const { return inicio_; }

private:
    void novaPagina()
    {
        paginas.push_back(atual_);
        atual_.clear();
        // The repeated heads take up body lines of the new page and count towards its limit.
        for (const QString& g : grupos_) atual_ << g + kContinuacao;
    }

    const DefinicaoRelatorio& d_;
    QString vazia_;
    std::vector<int> inicio_;
    int limite_ = 60;
    QStringList atual_;
    QStringList grupos_;
};

// The title block and the column heads of page n of m.
QStringList cabecalhoPagina(const DefinicaoRelatorio& d, const QMap<QString, QString>& valores, int n, int m)
{
    const int w = d.largura;
    const QString moldura = Moldura(w);
    QStringList r;
    r << Regua(w);
    const QString pagina = QStringLiteral("Página %1 de %2").arg(n).arg(m);
    // The left text gives way to the page number. With w = 80 and "Página 1 de 3" (13 characters),
    // the company has columns 3 to 62 and the number 66 to 78. The title and emission line divides
    // its width in the same way.
    r << LinhaModelo(moldura).escreve(3, substitui(d.empresa, valores), w - int(pagina.size()) - 7).direita(w - 2, pagina);
    const QString emissao = QStringLiteral("Emissão: ") + substitui(d.emissao, valores);
    r << LinhaModelo(moldura).escreve(3, d.titulo, w - int(emissao.size()) - 7).direita(w - 2, emissao);
    for (const QString& l : d.linhasCabecalho) r << LinhaModelo(moldura).escreve(3, substitui(l, valores), w - 4);
    r << Regua(w);
    LinhaModelo titulos(QString(w, u' '));
    LinhaModelo tracos(QString(w, u' '));
    const std::vector<int> ini = inicios(d);
    for (size_t i = 0; i < d.colunas.size(); ++i) {
        const ColunaRelatorio& c = d.colunas[i];
        // The head is cut to its first characters here, because escreveCelula would keep the last
        // ones in a right-aligned column.
        escreveCelula(titulos, ini[i], c, c.titulo.left(c.largura));
        tracos.escreve(ini[i], QString(c.largura, u'-'), c.largura);
    }
    r << titulos.texto() << tracos.texto();
    return r;
}

// Defaults fill missing names only; a value the request sets, even an empty one, is kept.
QMap<QString, QString> valoresComPadrao(const PedidoRelatorio& p)
{
    QMap<QString, QString> v = p.valores;
    if (!v.contains(QStringLiteral("f_empresa"))) v.insert(QStringLiteral("f_empresa"), gNomeEmpresa);
    if (!v.contains(QStringLiteral("f_data_hoje")))
        v.insert(QStringLiteral("f_data_hoje"), gDataDef.toString(QStringLiteral("dd/MM/yyyy")));
    return v;
}

}  // namespace

// The key used both to register and to look up: "C:\Rel\SQL_Lst_Caixa.rpt" becomes "lst_caixa".
// Backslashes are turned first, since QFileInfo splits folders at "/".
QString NomeRelatorio(const QString& arquivo)
{
    QString n = arquivo.trimmed();
    n.replace(u'\\', u'/');
    n = QFileInfo(n).fileName();
    if (n.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) n.chop(4);
    if (n.startsWith(QLatin1String("SQL_"), Qt::CaseInsensitive)) n.remove(0, 4);
    return n.toLower();
}

void RegistraRelatorio(DefinicaoRelatorio definicao)
{
    // The key is taken before the move, which may empty `nome`. A second definition under the same
    // key replaces the first.
    const QString chave = NomeRelatorio(definicao.nome);
    registro().insert(chave, std::move(definicao));
}

// The pointer leads into the registry itself: a later registration or emptying can make it
// invalid, so it should not be kept across either.
const DefinicaoRelatorio* DefinicaoRelatorioDe(const QString& arquivo)
{
    const auto it = registro().constFind(NomeRelatorio(arquivo));
    return it == registro().constEnd() ? nullptr : &it.value();
}

void EsvaziaRegistroRelatorios() { registro().clear(); }

RelatorioMontado PaginasRelatorio(const DefinicaoRelatorio& d, const PedidoRelatorio& pedido,
                                  const kvt::db::Recordset& rs)
{
    RelatorioMontado r;
    r.definicao = &d;
    r.registros = rs.count();
    Paginador pag(d, pedido);
    const QMap<QString, QString> valores = valoresComPadrao(pedido);
    const size_t nColunas = d.colunas.size();
    const size_t nGrupos = d.grupos.size();
    std::vector<int> colunaCampo(nColunas, -1);
    for (size_t i = 0; i < nColunas; ++i) colunaCampo[i] = rs.index(d.colunas[i].campo);
    std::vector<int> colunaGrupo(nGrupos, -1);
    for (size_t g = 0; g < nGrupos; ++g) colunaGrupo[g] = rs.index(d.grupos[g].campo);

    // Sums per open group level, and the final ones.
    std::vector<std::vector<kvt::Currency>> somas(nGrupos + 1, std::vector<kvt::Currency>(nColunas));
    // Index g belongs to the open group of level g; the extra last entry is the whole report and
    // is never reset.
    std::vector<int> contagem(nGrupos + 1, 0);
    std::vector<QVariant> chaves(nGrupos);
    const auto fechaGrupos = [&](size_t desde) {
        // Closes from the innermost level out to `desde`: with three levels and desde = 1, level 2
        // and then level 1. Decrementing inside the test lets the unsigned index stop correctly at
        // 0.
        for (size_t g = nGrupos; g-- > desde;) {
            if (d.grupos[g].total) {
                pag.juntas(2);
                pag.linha(pag.totais(d.grupos[g].total(contagem[g]), somas[g]));
            }
            pag.linha(QString());
            pag.fechaGrupo();
            std::fill(somas[g].begin(), somas[g].end(), kvt::Currency());
            contagem[g] = 0;
        }
    };

    for (int row = 0; row < rs.count(); ++row) {
        // nGrupos stands for "no group changed". The outermost difference decides: when level 0
        // changes, level 1 is closed and reopened too, even if its own value is the same. On row 0
        // nothing is open yet, so every level opens whatever its value.
        size_t muda = nGrupos;
        for (size_t g = 0; g < nGrupos; ++g) {
            const QVariant k = rs.at(row, colunaGrupo[g]).variant();
            if (row == 0 || k != chaves[g]) {
                muda = g;
                break;
            }
        }
        if (row > 0 && muda < nGrupos) fechaGrupos(muda);
        for (size_t g = muda; g < nGrupos; ++g) {
            chaves[g] = rs.at(row, colunaGrupo[g]).variant();
            pag.abreGrupo(d.grupos[g].cabecalho ? d.grupos[g].cabecalho(rs, row)
                                                : rs.at(row, colunaGrupo[g]).toString());
        }
        LinhaModelo l(pag.vazia());
        for (size_t i = 0; i < nColunas; ++i) {
            const ColunaRelatorio& c = d.colunas[i];
            const kvt::db::Field f = rs.at(row, colunaCampo[i]);
            escreveCelula(l, pag.inicio()[i], c, textoCelula(c, f));
            if (c.totaliza) {
                const kvt::Currency v = f.toCurrency();
                // Each amount goes straight into every level and the final sum, so closing an
                // inner group has nothing to carry outwards.
                for (auto& s : somas) s[i] += v;
            }
        }
        for (int& n : contagem) ++n;
        pag.linha(l.texto());
    }
    // The last groups have no following row to close them. Without rows none was opened, and
    // fechaGrupo would have no head to remove.
    if (rs.count() > 0) fechaGrupos(0);
    if (d.totalGeral && rs.count() > 0) {
        pag.juntas(2);
        pag.linha(LinhaModelo(pag.vazia()).escreve(2, QString(d.largura - 2, u'=')).texto());
        pag.linha(pag.totais(d.totalGeral(contagem[nGrupos]), somas[nGrupos]));
    }
    if (!d.rodape.isEmpty()) {
        pag.juntas(int(d.rodape.size()) + 1);
        pag.linha(QString());
        for (const QString& l : d.rodape) pag.linha(substitui(l, valores));
    }
    pag.fim();
    r.paginas = std::move(pag.paginas);
    const int m = int(r.paginas.size());
    for (int n = 0; n < m; ++n) {
        QStringList& pagina = r.paginas[size_t(n)];
        pagina = cabecalhoPagina(d, valores, n + 1, m) + pagina;
        pagina << ComBanner(Regua(d.largura), 5);
    }
    return r;
}

// `montado` is assigned on success alone; after a failure it holds what it held before. `erro` may
// be null.
bool MontaRelatorio(const PedidoRelatorio& pedido, RelatorioMontado& montado, QString* erro)
{
    const auto falha = [&](const QString& e) {
        if (erro) *erro = e;
        return false;
    };
    const DefinicaoRelatorio* d = DefinicaoRelatorioDe(pedido.arquivo);
    if (!d || !d->consulta) return falha(QStringLiteral("Relatório não cadastrado: ") + pedido.arquivo);
    const ConsultaRelatorio c = d->consulta(pedido);
    QStringList ordem;
    const QStringList campos = pedido.ordenacao.isEmpty() ? d->ordenacaoPadrao : pedido.ordenacao;
    for (const QString& campo : campos) {
        QString nome;
        bool desc = false;
        if (!leOrdenacao(campo, nome, desc)) return falha(QStringLiteral("Ordenação inválida: ") + campo);
        QString expressao;
        // The request's field name serves as a lookup key and never enters the SQL; the
        // definition's expression does. If "Venda.Data" maps to "v.data", "-{venda.data}" sorts by
        // "v.data DESC".
        for (auto it = d->ordenaveis.begin(); it != d->ordenaveis.end(); ++it)
            if (it.key().compare(nome, Qt::CaseInsensitive) == 0) expressao = it.value();
        if (expressao.isEmpty()) return falha(QStringLiteral("Ordenação inválida: ") + campo);
        ordem << expressao + (desc ? QStringLiteral(" DESC") : QString());
    }
    const QString sql = ordem.isEmpty() ? c.sql : c.sql + QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, c.parametros);
    if (rs.failed()) return falha(QStringLiteral("Não foi possível ler os dados do relatório.\n") + rs.error());
    montado = PaginasRelatorio(*d, pedido, rs);
    return true;
}

namespace {

void escreveRoteiro(RoteiroTexto& roteiro, const RelatorioMontado& montado, bool continua = false)
{
    const bool largo = montado.definicao && montado.definicao->largura > 80;
    for (size_t n = 0; n < montado.paginas.size(); ++n) {
        // The script's very first page opens it; each later page, including the first of a further
        // copy, follows a page break.
        if (n == 0 && !continua) roteiro.iniciaPagina();
        else roteiro.quebraPagina();
        if (largo) roteiro.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro.imprime(montado.paginas[n]);
    }
}

}  // namespace

QString GravaRoteiroRelatorio(const RelatorioMontado& montado)
{
    RoteiroTexto roteiro;
    escreveRoteiro(roteiro, montado);
    return roteiro.conclui();
}

bool EmiteRelatorio(const PedidoRelatorio& pedido)
{
    RelatorioMontado montado;
    QString erro;
    if (!MontaRelatorio(pedido, montado, &erro)) {
        kvt::ui::MsgBox(erro, kvt::ui::vbExclamation, QStringLiteral("Erro de Impressão"));
        return false;
    }
    // The definition pointer is set here, since MontaRelatorio has succeeded.
    if (montado.registros == 0) {
        kvt::ui::MsgBox(montado.definicao->semRegistros, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        return false;
    }
    RoteiroTexto roteiro;
    // A preview lays out one copy whatever the request says, and a print request for fewer than
    // one copy still prints one.
    const bool imprime = pedido.destino == PedidoRelatorio::Destino::Impressora;
    // Each further copy of a print follows on a page of its own.
    for (int copia = 0; copia < (imprime ? std::max(1, pedido.copias) : 1); ++copia) escreveRoteiro(roteiro, montado, copia > 0);
    // The report is laid out for the page printer, whatever the printer choice took the printer
    // for: its script is shown and printed in the page printer's faces.
    struct PaginaGrafica {
        // The old value is put back by the destructor, so the global is restored even if mostra
        // leaves by an exception.
        bool antes = std::exchange(gImpressoraMatricial, false);
        ~PaginaGrafica() { gImpressoraMatricial = antes; }
    } grafica;
    roteiro.mostra(montado.definicao->titulo, imprime);
    return true;
}

}  // namespace kvt::shell
