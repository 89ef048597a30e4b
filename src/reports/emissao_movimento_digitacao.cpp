/*
 * Prints one bundle for a range of days: for each of the periods 1 to 4 a pump sheet, then
 * cheques, fuelling notes, card sales and product sales, and last a pump sheet for the four
 * periods together. GeraRelatorio reads the range once into a MovimentoDigitado, and the listings
 * filter those rows in memory. Each listing holds its own Impressao, which starts a job only when
 * there is something to print and ends it on leaving scope. The jobs share one Trabalhos, whose
 * stop flag is tested between listings. Grouping and pump readings rely on the SQL row order.
 */
#include "reports/emissao_movimento_digitacao.h"

#include "reports/kvt_relatorios_caixa.h"
#include "platform/db/conexao.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "records/cMovimentoCheque.h"
#include "records/cParametro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <map>
#include <vector>

namespace kvt::reports {

using kvt::Currency;
using kvt::print::Printer;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;

namespace {

const QString kTelaDigitacao = QStringLiteral("emissao_movimento_digitacao");
// At nominal pitch, 80 columns at 10 cpi take 8 inches and 137 columns at 17 cpi about 8.06, and
// Letter paper is 8.5 inches wide. A line has to be printed in the font its width was laid out
// for: 137 columns at 10 cpi would need 13.7 inches.
const QString kDraft10 = QStringLiteral("Draft 10cpi");
const QString kSans17 = QStringLiteral("Sans Serif 17cpi");

// A type outside 0 to 2 gives an empty label. ReferenciaListagem pads the label to 40 columns, so
// the frame of its line holds even then.
QString rotuloCaixa(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("Todos os Caixas");
    case 1: return QStringLiteral("Caixa de combustíveis");
    case 2: return QStringLiteral("Caixa de óleo/diversos");
    default: return QString();
    }
}

// Strictly above zero: zero and negative amounts both fail. The sheets use it to leave a cell
// blank and to drop a total line, so a negative amount in such a cell is not printed.
bool positivo(Currency v) { return v > Currency(); }

// One pass of the bundle: the range of days and its periods.
struct Passe {
    QDate emissao, inicial, final;
    // The text of the issue date box, unchanged. cabecalho appends it to the title, so its length
    // counts towards the 80 columns of that line.
    QString textoEmissao;
    // Both ends belong to the pass: pass 3 holds 3 and 3, pass 5 holds 1 and 4.
    int periodoI = 1, periodoF = 1;
    bool periodo(int p) const { return p >= periodoI && p <= periodoF; }
};

// ---------------------------------------------------------------------------------------------
// The rows of the range, each table read once for the whole bundle in its index's key order.

struct LinhaHistorico {
    QDate data;
    int periodo = 0, ilha = 0, tipo = 0;
    std::array<Currency, 12> valores{};   // in the order of kColunasHistorico
    Currency total;
    QString funcionario;                  // the employee's name, empty when missing
};
// The twelve amounts of a history row.
enum { HPreDatado, HAVista, HDinheiro, HNota, HAmex, HVisa, HDinners, HHipercheque, HAssalto, HAfericao, HTransferencia, HTotal };
// The order must stay that of the enum above: LeMovimento reads column k into valores[k] and the
// sheets pick amounts by enum name. Two names swapped here would print amounts under the wrong
// caption without any error.
const char* const kColunasHistorico[12] = {"Cheque Pre-Datado", "Cheque A Vista", "Dinheiro", "Nota", "Amex", "Visa",
                                           "Dinners", "Hipercheque", "Assalto", "Afericao", "Transferencia", "Total"};

// One reading of a nozzle in a period. No sale value is read with it: FolhaBombas works it out as
// venda times litros.
struct LinhaBomba {
    QDate data;
    int periodo = 0, bico = 0, tanque = 0;
    Currency abertura, encerrante, litros, venda;
    QString combustivel;
};

// The value is kept in two forms with separate uses. FolhaBombas takes venda times litros,
// rounded, off the fuel totals, and sums the stored total for the cash difference.
struct LinhaAfericao {
    QDate data;
    int periodo = 0;
    QString combustivel;
    Currency litros, venda, total;
};

struct LinhaVendaProduto {
    QDate data;
    int periodo = 0, tipo = 0, funcionario = 0;
    qint64 produto = 0;
    QString nome, unidade;
    Currency preco, quantidade, total;
};

// Account and cheque numbers stay text, so leading zeros survive to the printed line.
struct LinhaCheque {
    QDate vencimento, emissao;
    Currency valor;
    QString periodo, conta, numero, emitente;
    int tipo = 0;
};

struct LinhaNota {
    QDate data;
    int periodo = 0, tipo = 0;
    qint64 cliente = 0, conveniado = 0, numero = 0, produto = 0;
    QString razaoSocial, nomeConveniado, nomeProduto;
    // Tell a code missing from the register from a registered one with a blank name, since both
    // would leave the same empty text. The listing prints its "not registered" mark from these
    // flags, not from the name.
    bool clienteCadastrado = false, produtoCadastrado = false;
    Currency quantidade, total;
};

struct LinhaCartao {
    QDate emissao, vencimento;
    int periodo = 0, tipo = 0, cartao = 0;
    qint64 lancamento = 0, numero = 0;
    QString nome;
    bool cadastrado = false;
    Currency valor;
};

// The rows of the whole range, filled once by LeMovimento and then only read. Each vector keeps
// its query's order, and the passes pick their periods and types from it without going back to the
// database.
struct MovimentoDigitado {
    std::vector<LinhaHistorico> historico;
    std::vector<LinhaBomba> bombas;
    std::vector<LinhaAfericao> afericoes;
    std::vector<LinhaVendaProduto> produtos;     // in product name order, then date and period
    std::vector<std::pair<QDate, std::pair<int, int>>> lubrificantes;   // date, (period, cash type) of every sale
    std::map<std::pair<int, int>, Currency> vendasDiversas;             // (period, cash type) -> value
    std::vector<LinhaCheque> cheques;
    std::vector<LinhaNota> notas;
    std::vector<LinhaCartao> cartoes;
};

// Reads a number from a field that may be held as text: blanks around it are dropped, and an empty
// or non-numeric value gives 0.
int inteiro(const kvt::db::Field& f) { return f.toString().trimmed().toInt(); }

// Runs one query per table and copies the results into plain rows. Fields are read mostly by
// position, so a column added or moved in a SELECT shifts the indexes of the loop below it.
MovimentoDigitado LeMovimento(const QDate& inicial, const QDate& final)
{
    MovimentoDigitado m;
    // One parameter list serves all the queries below, so each must keep its three placeholders in
    // this order: company, first day, last day.
    const kvt::db::Params faixa{gEmpresa, inicial, final};
    {
        // Builds the twelve amount columns from kColunasHistorico, so the SELECT cannot drift from
        // the array that the loop below relies on.
        QString colunas;
        for (const char* c : kColunasHistorico) colunas += QStringLiteral(", h.[%1]").arg(QString::fromLatin1(c));
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT h.Data, h.Periodo, h.[Numero da Ilha], h.[Tipo do Movimento]") + colunas +
                QStringLiteral(", f.Nome AS NomeFuncionario FROM Movimento_Historico h"
                               " LEFT JOIN Funcionario f ON f.Empresa = h.Empresa AND f.Codigo = h.[Codigo do Funcionario]"
                               " WHERE h.Empresa = ? AND h.Data >= ? AND h.Data <= ?"
                               " ORDER BY h.Data, h.Periodo, h.[Numero da Ilha], h.[Tipo do Movimento]"),
            faixa);
        for (int i = 0; i < rs.count(); ++i) {
            LinhaHistorico h;
            h.data = rs.at(i, 0).toDate();
            h.periodo = rs.at(i, 1).toInt();
            h.ilha = rs.at(i, 2).toInt();
            h.tipo = rs.at(i, 3).toInt();
            // Columns 0 to 3 hold the keys, so amount k sits at k + 4: "Cheque Pre-Datado" at 4
            // and "Total", k = 11, at 15.
            for (size_t k = 0; k < 12; ++k) h.valores[k] = rs.at(i, int(k) + 4).toCurrency();
            h.total = h.valores[HTotal];
            h.funcionario = rs.at(i, QStringLiteral("NomeFuncionario")).toString().trimmed();
            m.historico.push_back(h);
        }
    }
    {
        // Date and period order matters beyond looks: FolhaBombas keeps the first opening reading
        // it meets for a nozzle and the last closing one.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Data, Periodo, [Codigo da Bomba], Abertura, Encerrante, [Quantidade da Saida], [Preco de Venda],"
                           " [Tipo de Combustivel], [Numero do Tanque] FROM Movimento_Bomba"
                           " WHERE Empresa = ? AND Data >= ? AND Data <= ? ORDER BY Data, Periodo, [Codigo da Bomba], SubCaixa"),
            faixa);
        // Designated initialisers must follow the field order of the struct, not that of the
        // SELECT, which is why position 8, the tank, stands between 2 and 3.
        for (int i = 0; i < rs.count(); ++i)
            m.bombas.push_back({.data = rs.at(i, 0).toDate(), .periodo = rs.at(i, 1).toInt(), .bico = rs.at(i, 2).toInt(),
                                .tanque = rs.at(i, 8).toInt(), .abertura = rs.at(i, 3).toCurrency(),
                                .encerrante = rs.at(i, 4).toCurrency(), .litros = rs.at(i, 5).toCurrency(),
                                .venda = rs.at(i, 6).toCurrency(), .combustivel = rs.at(i, 7).toString().trimmed()});
    }
    {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Data, Periodo, [Tipo de Combustivel], Quantidade, [Preco de Venda], [Valor Total]"
                           " FROM Movimento_Afericao WHERE Empresa = ? AND Data >= ? AND Data <= ?"
                           " ORDER BY Data, Periodo, [Codigo da Bomba], Transferencia"),
            faixa);
        for (int i = 0; i < rs.count(); ++i)
            m.afericoes.push_back({.data = rs.at(i, 0).toDate(), .periodo = rs.at(i, 1).toInt(),
                                   .combustivel = rs.at(i, 2).toString().trimmed(), .litros = rs.at(i, 3).toCurrency(),
                                   .venda = rs.at(i, 4).toCurrency(), .total = rs.at(i, 5).toCurrency()});
    }
    {
        // Every sale of the range with its product when the register holds it, the register's
        // products in name order.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT l.Data, l.Periodo, l.[Tipo do Movimento], l.[Codigo do Funcionario], l.[Codigo do Produto2],"
                           " p.Nome, p.Unidade, l.[Valor Venda], l.Quantidade, l.[Valor Total], p.Codigo AS CodigoProduto"
                           " FROM Movimento_Lubrificante l LEFT JOIN Produto p ON p.Codigo = l.[Codigo do Produto2]"
                           " WHERE l.Empresa = ? AND l.Data >= ? AND l.Data <= ?"
                           " ORDER BY CASE WHEN p.Codigo IS NULL THEN 1 ELSE 0 END, p.Nome, p.Codigo, l.Data, l.Periodo,"
                           " l.[Numero da Ilha], l.[Tipo do Movimento], l.[Codigo do Funcionario]"),
            faixa);
        for (int i = 0; i < rs.count(); ++i) {
            LinhaVendaProduto v{.data = rs.at(i, 0).toDate(), .periodo = rs.at(i, 1).toInt(), .tipo = rs.at(i, 2).toInt(),
                           .funcionario = rs.at(i, 3).toInt(), .produto = rs.at(i, 4).toInt64(),
                           .nome = rs.at(i, 5).toString(), .unidade = rs.at(i, 6).toString(), .preco = rs.at(i, 7).toCurrency(),
                           .quantidade = rs.at(i, 8).toCurrency(), .total = rs.at(i, 9).toCurrency()};
            // Summed before the product test below, so a sale whose product is not registered
            // still counts in the pump sheet's totals. The key holds no date: one entry gathers
            // the sales of that period and type over the whole range.
            m.vendasDiversas[{v.periodo, v.tipo}] += v.total;
            m.lubrificantes.push_back({v.data, {v.periodo, v.tipo}});
            // The joined product code is null when the register lacks the product. Such a sale
            // stays out of the product listing.
            if (!rs.at(i, 10).isNull()) m.produtos.push_back(v);
        }
        std::sort(m.lubrificantes.begin(), m.lubrificantes.end());
    }
    {
        // The range applies to the due date here. The issue date is read as well, to work out the
        // term of each cheque.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Data do Vencimento], [Data de Emissao], Valor, Periodo, [Numero da Conta], [Numero do Cheque],"
                           " Emitente, [Tipo do Movimento] FROM Movimento_Cheque"
                           " WHERE Empresa = ? AND [Data do Vencimento] >= ? AND [Data do Vencimento] <= ?"
                           " ORDER BY [Data do Vencimento], [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao],"
                           " [Numero da Conta], [Numero do Cheque]"),
            faixa);
        for (int i = 0; i < rs.count(); ++i)
            m.cheques.push_back({.vencimento = rs.at(i, 0).toDate(), .emissao = rs.at(i, 1).toDate(), .valor = rs.at(i, 2).toCurrency(),
                                 .periodo = rs.at(i, 3).toString().trimmed(), .conta = rs.at(i, 4).toString().trimmed(),
                                 .numero = rs.at(i, 5).toString().trimmed(), .emitente = rs.at(i, 6).toString(),
                                 .tipo = inteiro(rs.at(i, 7))});
    }
    {
        // The joins keep notes whose customer, agreement member or product is missing. The codes
        // of customer and product are selected from the joined tables only to be tested for null
        // below.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT n.[Data do Abastecimento], n.Periodo, n.[Tipo do Movimento], n.[Codigo do Cliente],"
                           " n.[Codigo do Conveniado], n.[Numero da Nota], n.[Codigo do Produto2], n.Quantidade, n.[Valor Total],"
                           " c.[Razao Social], c.Codigo AS CodigoCliente, v.Nome AS NomeConveniado, p.Nome AS NomeProduto,"
                           " p.Codigo AS CodigoProduto"
                           " FROM Movimento_Nota_Abastecimento n"
                           " LEFT JOIN Cliente c ON c.Codigo = n.[Codigo do Cliente]"
                           " LEFT JOIN Cliente_Conveniado v ON v.[Codigo do Convenio] = n.[Codigo do Cliente]"
                           "  AND v.[Codigo do Conveniado] = n.[Codigo do Conveniado]"
                           " LEFT JOIN Produto p ON p.Codigo = n.[Codigo do Produto2]"
                           " WHERE n.Empresa = ? AND n.[Data do Abastecimento] >= ? AND n.[Data do Abastecimento] <= ?"
                           " ORDER BY n.[Data do Abastecimento], n.Periodo, n.[Codigo do Cliente], n.[Codigo do Conveniado],"
                           " n.[Numero da Nota], n.[Codigo do Produto2]"),
            faixa);
        for (int i = 0; i < rs.count(); ++i)
            m.notas.push_back({.data = rs.at(i, 0).toDate(), .periodo = inteiro(rs.at(i, 1)), .tipo = inteiro(rs.at(i, 2)),
                               .cliente = rs.at(i, 3).toInt64(), .conveniado = rs.at(i, 4).toInt64(),
                               .numero = rs.at(i, 5).toInt64(), .produto = rs.at(i, 6).toInt64(),
                               .razaoSocial = rs.at(i, 9).toString(), .nomeConveniado = rs.at(i, 11).toString(),
                               .nomeProduto = rs.at(i, 12).toString(), .clienteCadastrado = !rs.at(i, 10).isNull(),
                               .produtoCadastrado = !rs.at(i, 13).isNull(), .quantidade = rs.at(i, 7).toCurrency(),
                               .total = rs.at(i, 8).toCurrency()});
    }
    {
        // Cards are chosen by the issue date, with the due date only printed. Within a period and
        // type the entry number gives the order of the listing.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT m.[Data de Emissao], m.Periodo, m.[Tipo do Movimento], m.[Codigo do Cartao], m.[Numero do Lancamento],"
                           " m.[Data do Vencimento], m.Valor, m.[Numero do Cartao], c.Nome, c.Codigo AS CodigoCartao"
                           " FROM Movimento_Cartao_Credito m LEFT JOIN Cartao_Credito c ON c.Codigo = m.[Codigo do Cartao]"
                           " WHERE m.Empresa = ? AND m.[Data de Emissao] >= ? AND m.[Data de Emissao] <= ?"
                           " ORDER BY m.[Data de Emissao], m.Periodo, m.[Tipo do Movimento], m.[Numero do Lancamento]"),
            faixa);
        for (int i = 0; i < rs.count(); ++i)
            m.cartoes.push_back({.emissao = rs.at(i, 0).toDate(), .vencimento = rs.at(i, 5).toDate(), .periodo = inteiro(rs.at(i, 1)),
                                 .tipo = inteiro(rs.at(i, 2)), .cartao = rs.at(i, 3).toInt(), .lancamento = rs.at(i, 4).toInt64(),
                                 .numero = rs.at(i, 7).toInt64(), .nome = rs.at(i, 8).toString(),
                                 .cadastrado = !rs.at(i, 9).isNull(), .valor = rs.at(i, 6).toCurrency()});
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// The print frame of every printout: its own print job, the page header of kind A (company line
// in bold) or B, the lines of the page.

class Trabalhos;

class Impressao {
public:
    // The printer, the jobs and the pass are held by reference and must outlive this object.
    // Nothing reaches the printer until inicia is called.
    Impressao(Printer& p, Trabalhos& t, const Passe& s) : p_(p), trabalhos_(t), s_(s) {}
    // Ends the job on whichever path a listing leaves by, early returns included. No listing calls
    // encerra itself.
    ~Impressao() { encerra(); }

    // The job's start before its first page; false when the bundle is to stop (no file given).
    bool inicia();
    // Page header: rule, company and page, title.
    void cabecalho(bool negrito, const QString& titulo);
    // One Print per line: it also moves the position down to the next line, which totalNegrito has
    // to undo.
    void escreve(const QString& linha) { p_.Print(linha); }
    void fonte(const QString& nome);
    // A detail line counted on the page.
    void detalhe(const QString& linha)
    {
        // The font is set again for each detail, because the page header switches to Draft 10cpi
        // and a 137-column line needs the narrow font.
        fonte(kSans17);
        escreve(linha);
        ++linhas_;
    }
    // The total line in bold.
    void totalNegrito(const QString& linha)
    {
        // The extra prints each move the position, so it is put back to y before the bold line and
        // before the closing blank. The last blank then leaves the position one line below y, as a
        // single plain line would.
        const double y = p_.CurrentY();
        ::ImprimeEsquerda(p_, QStringLiteral("  "), 1, 2, 2, true);
        p_.setCurrentY(y);
        p_.setFontBold(true);
        escreve(linha);
        p_.setCurrentY(y);
        escreve(QStringLiteral(" "));
        p_.setFontBold(false);
    }
    // "Draft 10cpi", a blank line.
    void fecha()
    {
        fonte(kDraft10);
        escreve(QStringLiteral(" "));
    }
    // Counts details and what contaLinhas adds, not headers, rules or the closing block. The page
    // limits of the listings leave room for those uncounted lines.
    int linhas() const { return linhas_; }
    // For lines written with escreve that still take room among the details, such as the customer
    // and total lines of the fuelling notes.
    void contaLinhas(int n) { linhas_ += n; }
    bool iniciada() const { return iniciada_; }
    // Ends the job when a page was begun, whatever the totals.
    void encerra();

private:
    Printer& p_;
    Trabalhos& trabalhos_;
    const Passe& s_;
    // Number of the current page within this job; 0 means no header was printed yet, so the first
    // one must not feed a page.
    int pagina_ = 0;
    int linhas_ = 0;
    // True from a successful inicia until encerra. The listings also read it to learn whether a
    // first row was found: false after their loop means nothing was printed.
    bool iniciada_ = false;
};

// The jobs of a bundle. On the PDF printer the file is asked for once and every job is written to
// it, each from a page of its own; on a queue each job is a print job of its own.
class Trabalhos {
public:
    explicit Trabalhos(Printer& p) : p_(p), modo_(ModoImpressao::atual()) {}
    // Closes the bundle even if an exception skips termina. On the normal path termina has already
    // ended it.
    ~Trabalhos() { p_.endBundle(); }
    // A copy would end the shared printer's bundle a second time from its own destructor.
    Trabalhos(const Trabalhos&) = delete;
    Trabalhos& operator=(const Trabalhos&) = delete;
    bool abre()
    {
        // Once stopped, no further job starts, so the user is not asked again for a file after
        // giving none.
        if (parar_) return false;
        // Only the first job on the PDF printer gets past this line. Later jobs find the bundle
        // open and join it, and a queue needs no file at all.
        if (p_.target() != Printer::Target::Pdf || p_.inBundle()) return true;
        arquivo_ = kvt::print::askPdfFile(QDir::homePath() + QStringLiteral("/Kavetra-") +
                                          kvt::clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".pdf"));
        // No file name stops the bundle but leaves erro_ empty, so GeraRelatorio shows no message
        // for the user's own choice.
        if (arquivo_.isEmpty()) {
            parar_ = true;
            return false;
        }
        p_.beginBundle();
        p_.setOutputFile(arquivo_);
        return true;
    }
    void fecha()
    {
        // Both answers are needed for success: EndDoc must return true and the printer must not
        // report a failure. Otherwise the stop flag is set and the next listing is not started.
        if (p_.EndDoc() && !p_.failed()) return;
        falhou();
    }
    // The bundle's file written, once every job is done.
    void termina()
    {
        // Without an open bundle there is no common file to write: the jobs went to a queue, or
        // none was started.
        if (!p_.inBundle()) return;
        const bool gravado = p_.endBundle();
        if (!gravado) falhou();
        else arquivos_ << arquivo_;
    }
    // Set by a missing file name, a cancelled job or a failed one. erro tells the failed one
    // apart, as only that fills it.
    bool parar() const { return parar_; }
    // The printer's kind, which decides the faces the printer fonts are drawn in.
    const ModoImpressao& modo() const { return modo_; }
    const QString& erro() const { return erro_; }
    const QStringList& arquivos() const { return arquivos_; }

private:
    // A printer that failed stops the bundle; what was printed stays printed.
    void falhou()
    {
        // Only the first failure is worth a message: once parar_ is set the text is kept, so a
        // later failure does not hide the cause. A cancelled print stops the bundle with no text.
        if (!p_.cancelled() && !parar_ && erro_.isEmpty())
            erro_ = p_.lastError().isEmpty() ? QStringLiteral("Não foi possível imprimir o relatório.") : p_.lastError();
        parar_ = true;
    }

    Printer& p_;
    // Read once when the bundle starts, so its jobs all choose fonts and page length for the same
    // kind of printer.
    const ModoImpressao modo_;
    QString arquivo_;
    bool parar_ = false;
    QString erro_;
    QStringList arquivos_;
};

bool Impressao::inicia()
{
    // A second call does nothing, so a job cannot be set up twice.
    if (iniciada_) return true;
    // iniciada_ stays false when no job may start, so the destructor later sends nothing to the
    // printer.
    if (!trabalhos_.abre()) return false;
    iniciada_ = true;
    p_.setScaleMode(kvt::print::vbCentimeters);
    p_.setPaperSize(kvt::print::vbPRPSLetter);
    fonte(kDraft10);
    fonte(kDraft10);
    p_.setFontBold(false);
    ::ImprimeEsquerda(p_, QStringLiteral("  "), 1, 2, 2, true);
    return true;
}

void Impressao::cabecalho(bool negrito, const QString& titulo)
{
    // A page is fed only between pages: the first header finds pagina_ at 0 and prints on the page
    // the job opened with. Feeding there too would put a blank sheet before each listing.
    if (pagina_ > 0) p_.NewPage();
    ++pagina_;
    // Restarts the count that the listings compare with their limit. Without this they would break
    // the page again at the next row.
    linhas_ = 0;
    // A dot-matrix printer feeds six lines per inch whatever the font; its longest page is drawn
    // closer to stay on the sheet. A page printer's faces keep their own spacing, which holds
    // every page.
    p_.setPageLines(trabalhos_.modo().matricial ? 78 : 0);
    fonte(QStringLiteral("Draft 5cpi"));
    fonte(kDraft10);
    p_.setCurrentY(0);
    escreve(Regua(80));
    p_.setFontBold(negrito);
    escreve(LinhaEmpresaPagina(pagina_));
    p_.setFontBold(false);
    // The titles passed in are 68 characters long. The ten of the date and the closing space and
    // bar bring the line to 80, so a new title must be padded to the same length.
    escreve(titulo + s_.textoEmissao + QStringLiteral(" |"));
}

void Impressao::fonte(const QString& nome) { SelecionaFonteImpressao(p_, nome, trabalhos_.modo()); }

void Impressao::encerra()
{
    // The flag is cleared before the job is closed, so a further call, such as the destructor's,
    // does not end the same job twice.
    if (!std::exchange(iniciada_, false)) return;
    trabalhos_.fecha();
}

// "| REFERENTE AO PERIODO DE.: ..." and "| CAIXA INICIAL ...", 80 columns.
void ReferenciaPeriodo(Impressao& im, const Passe& s)
{
    // Columns count from 1. The label fills 1 to 28, so the first date covers the blanks at 29 to
    // 38 and the second starts at 42, after " A ". Changing the label means moving these numbers.
    im.escreve(LinhaModelo(QStringLiteral("| REFERENTE AO PERIODO DE.: __/__/____ A __/__/____                            |"))
                   .escreve(29, DataTexto(s.inicial))
                   .escreve(42, DataTexto(s.final)));
    // Each X is overwritten by a single digit, at columns 29 and 49. A period of two digits would
    // not fit the pattern.
    im.escreve(LinhaModelo(QStringLiteral("| CAIXA INICIAL...........: X    CAIXA FINAL..: X                              |"))
                   .escreve(29, QString::number(s.periodoI))
                   .escreve(49, QString::number(s.periodoF)));
}

// "| Tipo de Movimento.: ..." and "| Referente a.: ..." of the cheque and note listings.
void ReferenciaListagem(Impressao& im, const Passe& s, int tipo, bool notas)
{
    // The label takes 22 columns and the cash name is padded to 40, so the fixed tail always
    // begins at column 63.
    im.escreve(QStringLiteral("| Tipo de Movimento.: ") + rotuloCaixa(tipo).leftJustified(40) + QStringLiteral("                 |"));
    QString l = QStringLiteral("| Referente a.: ") + DataTexto(s.inicial) + QStringLiteral(" a ") + DataTexto(s.final) +
                QStringLiteral("       Período ") + QString::number(s.periodoI) + QStringLiteral(" ao ") + QString::number(s.periodoF);
    // The cheque line is padded to 79 before its bar, whatever its length, while the note line
    // ends in a fixed run of blanks that counts on one-digit periods.
    l = notas ? l + QStringLiteral("                   |") : l.leftJustified(79) + u'|';
    im.escreve(l);
}

// ---------------------------------------------------------------------------------------------
// The pump movement sheet with the shift cash history.

struct Configuracao {
    int usuarioContabil = 0;   // CodigoUsuarioLancamentosContabeis
    // Zero means no user was set. Testing for it first keeps a session with user number 0 from
    // passing as the configured one.
    bool usuarioConfigurado() const { return usuarioContabil != 0 && gUsuario == usuarioContabil; }
};

// The position in this list is the index of litrosComb and valorComb and the row of the fuel
// table. The first six captions in FolhaBombas must follow the same order.
const char* const kCodigosCombustivel[6] = {"A", "AA", "D", "DA", "G", "GA"};
// An exact match, case included: "GA" gives 5, while "g" or an unknown code gives -1. Callers must
// test for -1 before using it as an index.
int indiceDoCombustivel(const QString& codigo)
{
    for (int i = 0; i < 6; ++i)
        if (codigo == QLatin1String(kCodigosCombustivel[i])) return i;
    return -1;
}

// Gathers everything first and prints after, since a sheet without net litres must not start a
// job. The order is history by cash type, product sales, pump rows, tests taken off, then the
// printed blocks from top to bottom. Each pass adds up the rows again from m, which stays
// unchanged.
void FolhaBombas(Printer& p, Trabalhos& t, const Passe& s, const MovimentoDigitado& m, const Configuracao& cfg)
{
    // The pass's first pump row at or after its first day and period must lie in the range.
    const LinhaBomba* primeira = nullptr;
    for (const LinhaBomba& b : m.bombas)
        if (b.data > s.inicial || b.periodo >= s.periodoI) {
            primeira = &b;
            break;
        }
    if (!primeira || primeira->data > s.final || primeira->periodo > s.periodoF) return;

    // Cash history: each cash type's amounts, all islands together; the person responsible of a
    // single day and period is the employee of its first row.
    std::array<std::array<Currency, 12>, 4> hist{};
    QString responsavel;
    // Pass 5 spans periods 1 to 4, so it is never a single shift and prints no person responsible.
    const bool umTurno = s.inicial == s.final && s.periodoI == s.periodoF;
    bool primeiroHistorico = true;
    for (const LinhaHistorico& h : m.historico) {
        if (h.data == s.inicial && h.periodo < s.periodoI) continue;
        if (primeiroHistorico) {
            primeiroHistorico = false;
            // Only the first row that counts can give the name. If the shift has no history row,
            // the first one belongs to a later period or day and the name stays blank.
            if (umTurno && h.data == s.inicial && h.periodo == s.periodoI) responsavel = h.funcionario;
        }
        // The type is used as an index into hist, which has four slots with 0 unused, so a type
        // outside 1 to 3 must be dropped here.
        if (!s.periodo(h.periodo) || h.tipo < 1 || h.tipo > 3) continue;
        for (size_t k = 0; k < 12; ++k) hist[size_t(h.tipo)][k] += h.valores[k];
    }
    // Slots 1 and 2 are cash types and slot 0 stays empty, so the type can be the index.
    Currency diversos[3];
    for (const auto& [chave, valor] : m.vendasDiversas)
        if (s.periodo(chave.first) && (chave.second == 1 || chave.second == 2)) diversos[chave.second] += valor;

    // Thirteen slots so that nozzle n sits at index n, from 1 to 12, with slot 0 unused.
    Currency abertura[13], encerrante[13], litrosBomba[13], valorBomba[13];
    Currency litrosComb[6], valorComb[6];
    Currency totalLitros, totalValor, tanque2, afericao;
    for (const LinhaBomba& b : m.bombas) {
        if (b.data == s.inicial && b.periodo < s.periodoI) continue;
        if (!s.periodo(b.periodo)) continue;
        const Currency valor = b.venda * b.litros;
        // The sheet has twelve nozzle lines. A row with another number gets no line but still
        // counts in the fuel and overall totals below.
        if (b.bico >= 1 && b.bico <= 12) {
            const auto n = size_t(b.bico);
            // Over several days a nozzle shows its first non-zero opening and its last closing.
            // Opening at 1000 and closing at 1500, then 1500 and 1900 the next day, prints 1000,
            // 1900 and 900 litres.
            if (abertura[n].isZero()) abertura[n] = b.abertura;
            encerrante[n] = b.encerrante;
            litrosBomba[n] += b.litros;
            valorBomba[n] += valor;
        }
        // Fuel and overall totals add values rounded row by row, so 10.55 litres at 5.999 add
        // 63.29. The nozzle column adds them unrounded, so it can differ from the total by cents.
        const Currency arredondado = valor.round(2);
        // A fuel code not in the list has no row in the fuel table, yet its litres and value stay
        // in the overall totals.
        if (const int c = indiceDoCombustivel(b.combustivel); c >= 0) {
            valorComb[c] += arredondado;
            litrosComb[c] += b.litros;
        }
        totalValor += arredondado;
        totalLitros += b.litros;
        // Gross value of tank 2 alone. The tests taken off further down do not reduce it, and the
        // band that uses it is printed only when it is above zero.
        if (b.tanque == 2) tanque2 += arredondado;
    }
    for (const LinhaAfericao& a : m.afericoes) {
        if (!s.periodo(a.periodo)) continue;
        // Rounded like the sales, so a test that took 10 litres out of a sale at the same price
        // removes the cents that those litres added.
        const Currency valor = (a.venda * a.litros).round(2);
        if (const int c = indiceDoCombustivel(a.combustivel); c >= 0) {
            litrosComb[c] -= a.litros;
            valorComb[c] -= valor;
        }
        // The totals become net of tests, while the nozzle lines keep the gross litres of their
        // readings. The two therefore differ by the tests of the pass.
        totalLitros -= a.litros;
        totalValor -= valor;
        // Kept apart from the deduction above because the cash difference needs it again as an
        // amount of its own.
        afericao += a.total;
    }
    // The last exit before a job exists. With no net litres the pass prints no sheet, even if it
    // has cash history or product sales.
    if (!positivo(totalLitros)) return;
    cMovimentoCheque cheques;
    const Currency preDatados = cheques.TotalizaValor(gEmpresa, s.inicial, s.final, QString::number(s.periodoI),
                                                      QString::number(s.periodoF), QStringLiteral("0"), QStringLiteral("P"));

    Impressao im(p, t, s);
    if (!im.inicia()) return;
    im.cabecalho(true, QStringLiteral("| MOVIMENTO DAS BOMBAS                                     Vudezov, "));
    ReferenciaPeriodo(im, s);
    const QString reguaBombas = QStringLiteral("+--+----------+----------+---------+--------------+----------------------------+");
    im.escreve(reguaBombas);
    im.escreve(QStringLiteral("|N.| ABERTURA |ENCERRANTE|LTS.SAIDA|VALOR DA SAIDA| HISTORICO DO CAIXA         |"));
    im.escreve(reguaBombas);
    const auto& h1 = hist[1];
    // Listed in the order of the printed lines, which is not that of the enum: Dinners comes
    // before Amex and the total last. The enum name in each entry ties the caption to its amount,
    // so entries can be moved whole.
    const struct {
        const char* rotulo;
        int coluna;   // -1: the person responsible
    } linhasHistorico[13] = {{"Ch.Predatado:", HPreDatado}, {"Ch.Vista....:", HAVista},   {"Dinheiro....:", HDinheiro},
                             {"Nota Firma..:", HNota},      {"Cred/Dinners:", HDinners},  {"Sollo/Amex..:", HAmex},
                             {"Visa........:", HVisa},      {"Hipercheque.:", HHipercheque}, {"Aferição/Dev:", HAfericao},
                             {"Transf......:", HTransferencia}, {"Assalto.....:", HAssalto}, {"Responsavel: ", -1},
                             {"Total Geral: ", HTotal}};
    // The bars stand at the columns of the plus signs in reguaBombas. The cell positions below
    // count on them: the opening, right-aligned to 14, ends just before the bar at 15.
    const QString moldura = Moldura(80, {4, 15, 26, 36, 51});
    for (int r = 1; r <= 13; ++r) {
        LinhaModelo l(moldura);
        if (r <= 12) {
            const auto n = size_t(r);
            l.escreve(2, Format(r, QStringLiteral("00")));
            // A nozzle without readings keeps its number and blank cells. The opening is rounded
            // to a whole first, so 0.4 with a closing of 0 counts as no reading.
            if (!abertura[n].round(0).isZero() || positivo(encerrante[n])) {
                l.direita(14, Format(abertura[n], QStringLiteral("####,##0.0")))
                    .direita(25, Format(encerrante[n], QStringLiteral("####,##0.0")))
                    .direita(35, Format(litrosBomba[n], QStringLiteral("###,##0.0")))
                    .direita(49, Format(valorBomba[n], QStringLiteral("##,###,##0.00")));
            }
        }
        const auto& lh = linhasHistorico[r - 1];
        l.escreve(52, QString::fromUtf8(lh.rotulo), 13);
        // The person's line carries a name and no amount. The other lines stay blank unless their
        // amount is above zero.
        if (lh.coluna < 0) l.escreve(65, responsavel, 15);
        else if (positivo(h1[size_t(lh.coluna)])) l.direita(78, Format(h1[size_t(lh.coluna)], QStringLiteral("##,###,##0.00")));
        im.escreve(l);
    }

    // The oil cash and all cashes together.
    const Currency totalTipo3 = hist[3][HTotal];
    // From here on these columns of hist[3] hold the three cashes together, no longer type 3
    // alone, which is why its total was saved just above. The columns not listed here keep their
    // type 3 values.
    for (size_t k : {size_t(HPreDatado), size_t(HAVista), size_t(HDinheiro), size_t(HNota), size_t(HAssalto), size_t(HTotal)})
        hist[3][k] = hist[1][k] + hist[2][k] + hist[3][k];
    im.escreve(QStringLiteral("+--+----------+----------+---------+----+---------+----------------------------+"));
    im.escreve(QStringLiteral("|  HISTÓRICO DO CAIXA DE ÓLEO/LUBRIF.   |   HISTÓRICO DOS CAIXAS UNIFICADOS    |"));
    im.escreve(QStringLiteral("+---------------------------------------+--------------------------------------+"));
    const std::pair<const char*, int> outros[6] = {
        {"| Cheque Pré-Datado....:                | Tot. Cheques Pré-Dat:                |", HPreDatado},
        {"| Cheques à Vista......:                | Tot. Cheques à Vista:                |", HAVista},
        {"| Dinheiro.............:                | Tot. Dinheiro.......:                |", HDinheiro},
        {"| Notas de Firmas......:                | Tot. Notas de Firmas:                |", HNota},
        {"| Assalto..............:                | Tot. Assalto........:                |", HAssalto},
        {"| Total................:                | Total Geral.........:                |", HTotal}};
    // The left half shows type 2 and the right half the sum of the three types, both from the same
    // column of hist.
    for (const auto& [modelo, coluna] : outros) {
        LinhaModelo l(QString::fromUtf8(modelo));
        const auto k = size_t(coluna);
        if (positivo(hist[2][k])) l.direita(39, Format(hist[2][k], QStringLiteral("#,###,##0.00")));
        if (positivo(hist[3][k])) l.direita(79, Format(hist[3][k], QStringLiteral("#,###,##0.00")));
        im.escreve(l);
    }

    // Litres and value per fuel, and the cash differences.
    const QString reguaComb = QStringLiteral("+-----------+-------------+-------------+------------+------------+------------+");
    im.escreve(reguaComb);
    im.escreve(QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |EST. MEDIÇÃO| EST. EM R$ |  DIFERENCA |"));
    im.escreve(reguaComb);
    const QString modeloComb = QStringLiteral("|           |             |             |            |            |            |");
    // The first six follow kCodigosCombustivel. The last two are product sales, which have a value
    // but no litres.
    const char* const rotulos[8] = {"ÁLCOOL    ", "ÁLCOOL +  ", "DIESEL    ", "DIESEL +  ", "GASOLINA  ", "GASOLINA +", "ÓLEOS/LUBR", "BORRA/LAV."};
    for (int r = 0; r < 8; ++r) {
        LinhaModelo l(modeloComb);
        l.escreve(3, QString::fromUtf8(rotulos[r]));
        const Currency litros = r < 6 ? litrosComb[r] : Currency();
        // Rows 6 and 7 map to the product sales of types 1 and 2: r - 5 gives 1 and 2.
        const Currency valor = r < 6 ? valorComb[r] : diversos[r - 5];
        if (positivo(litros)) l.direita(26, Format(litros, QStringLiteral("##,###,##0.0")));
        if (positivo(valor)) l.direita(39, Format(valor, QStringLiteral("#,###,##0.00")));
        im.escreve(l);
    }
    im.escreve(reguaComb);
    // The second section prints a negative amount with the minus behind it, so a shortage of 12.50
    // reads as 12.50 followed by a minus.
    const QString diferenca = QStringLiteral("#,###,##0.00;####,##0.00-");
    auto linhaDiferenca = [&](const char* modelo, Currency d, bool totais) {
        LinhaModelo l(QString::fromUtf8(modelo));
        if (totais) {
            l.direita(26, Format(totalLitros, QStringLiteral("##,###,##0.0")));
            l.direita(39, Format(totalValor, QStringLiteral("#,###,##0.00")));
        }
        // No difference leaves the cell blank. Negative values are printed here, unlike in most
        // cells of the sheet.
        if (!d.isZero()) l.direita(78, Format(d, diferenca));
        im.escreve(l);
    };
    // The total was already reduced by the tests, so they are taken off the cash as well. With
    // 1050.00 in the history, 1050.00 of gross sales and 50.00 of tests, this gives 1050 - 1000 -
    // 50 = 0.
    linhaDiferenca("| ** TOTAL  |             |             | DIFERENÇA DE CAIXA...:               |",
                   hist[1][HTotal] - totalValor - afericao, true);
    // Product sales and history number their cashes one apart: sales of type 1 answer to history
    // type 2, and sales of type 2 to history type 3.
    linhaDiferenca("|           |             |             | DIFERENÇA CAIXA ÓLEOS:               |", hist[2][HTotal] - diversos[1], false);
    // Uses the total saved before hist[3] was overwritten. Reading hist[3] here would compare the
    // three cashes together with one cash's sales.
    linhaDiferenca("|           |             |             | DIFERENÇA CAIXA BORR.:               |", totalTipo3 - diversos[2], false);
    im.escreve(QStringLiteral("+-----------+-------------+-------------+--------------------------------------+"));

    // The closing rule carries the banner only when the configured user is signed in; anyone else
    // gets the plain rule.
    auto carimbo = [&](const QString& regua) { return cfg.usuarioConfigurado() ? kvt::shell::ComBanner(regua, 5) : regua; };
    if (positivo(preDatados)) {
        im.escreve(LinhaModelo(QStringLiteral("| CHEQUES PRÉ-DATADOS PARA VENCIMENTO EM.:             TOTAL.:                 |"))
                       .escreve(44, DataTexto(s.inicial.addDays(1)))
                       .direita(77, Format(preDatados, QStringLiteral("###,###,##0.00"))));
        im.escreve(carimbo(Regua(80)));
    }
    // This band is 137 columns wide, so it switches to the narrow font and must switch back to
    // Draft 10cpi for what follows.
    if (positivo(tanque2)) {
        im.fonte(kSans17);
        // Only the fuel cash, type 1, is set against the tank's value, not the three cashes
        // together. Here a shortage is printed through a plain format.
        const Currency recebido = h1[HAVista] + h1[HDinheiro];
        const QString valor = QStringLiteral("###,###,##0.00");
        im.escreve(LinhaModelo(QStringLiteral("| VENDAS DE BOMBAS A VISTA.:                           Cheques A Vista + Dinheiro.:                          Diferenca.:                |"))
                       .direita(43, Format(tanque2, valor))
                       .direita(98, Format(recebido, valor))
                       .direita(135, Format(recebido - tanque2, valor)));
        im.escreve(carimbo(Regua(137)));
        im.fonte(kDraft10);
    }
    // The posting slip needs both conditions: cashes kept apart, and the configured user signed
    // in. Others get the sheet without it.
    if (!gCaixaUnificado && cfg.usuarioConfigurado()) {
        im.fonte(kSans17);
        const QString moldura137 = Moldura(137, {30, 59, 88, 117});
        const QString valor = QStringLiteral("###,###,##0.00");
        im.escreve(QStringLiteral("|        VENDA A VISTA       | VENDAS C/CHEQUE POS DATADO |                            |                            |                   |"));
        // Read after the sums above, so this is the post-dated cheques of the three cashes
        // together, while the card boxes further down use the fuel cash alone.
        const Currency preDatado = hist[3][HPreDatado];
        const char* const contas[3] = {"166-0", "137-6", "  2-7"};
        const char* const primeira[4] = {" DEBITAR...:   1-9", " CREDITAR..: 185-6", " HISTORICO.:   2-7", " VALOR.....:"};
        const char* const rotulo[4] = {" DEBITAR...:", " CREDITAR..:", " HISTORICO.:", " VALOR.....:"};
        for (int r = 0; r < 4; ++r) {
            LinhaModelo l(moldura137);
            l.escreve(2, QString::fromLatin1(primeira[r])).escreve(31, QString::fromLatin1(rotulo[r]));
            // Without post-dated cheques the second box keeps its captions but shows no codes or
            // amount. The first box prints its fixed codes in any case and has no amount filled
            // in.
            if (positivo(preDatado)) {
                if (r < 3) l.escreve(44, QString::fromLatin1(contas[r]));
                else l.direita(57, Format(preDatado, valor));
            }
            im.escreve(l);
        }
        im.escreve(QStringLiteral("+----------------------------+----------------------------+----------------------------+----------------------------+-------------------+"));
        im.escreve(QStringLiteral("|    VENDAS C/ CARTAO VISA   | VENDAS C/ CARTAO CREDICARD |    VENDAS C/ CARTAO SOLO   | VENDAS C/ CARTAO HIPERCHEQ |                   |"));
        // The start and end columns grow by 29 from box to box, 15, 44, 73, 102 and 28, 57, 86,
        // 115, which is the distance between the bars at 30, 59, 88 and 117.
        const struct {
            int coluna;
            const char* conta;
            int inicio, fim;
        } cartoes[4] = {{HVisa, "164-3", 15, 28}, {HDinners, "  5-1", 44, 57}, {HAmex, "163-5", 73, 86}, {HHipercheque, "165-1", 102, 115}};
        for (int r = 0; r < 4; ++r) {
            LinhaModelo l(moldura137);
            for (int c = 0; c < 4; ++c) {
                // Each caption starts right after its box's left bar: c = 0 gives 2 and c = 3
                // gives 89, after the bar at 88.
                l.escreve(2 + 29 * c, QString::fromLatin1(rotulo[r]));
                const Currency v = h1[size_t(cartoes[c].coluna)];
                // A card without sales leaves only the caption in its box, so no code is shown
                // without an amount to go with it.
                if (!positivo(v)) continue;
                if (r == 0) l.escreve(cartoes[c].inicio, QString::fromLatin1(cartoes[c].conta));
                else if (r == 1) l.escreve(cartoes[c].inicio, QStringLiteral("136-8"));
                else if (r == 2) l.escreve(cartoes[c].inicio, QStringLiteral("  2-7"));
                else l.direita(cartoes[c].fim, Format(v, valor));
            }
            im.escreve(l);
        }
        im.escreve(kvt::shell::ComBanner(Regua(137, {30, 59, 88, 117}), 5));
        im.fonte(kDraft10);
    }
}

// ---------------------------------------------------------------------------------------------
// Cheques and fuelling notes (header B, more than 56 lines a page).

void ListagemCheques(Printer& p, Trabalhos& t, const Passe& s, const MovimentoDigitado& m, int tipo)
{
    const QString regua = QStringLiteral(
        "+------------+-------+-----------+----------+-----+---------------+------------+------------------------------------------+-------------+");
    const QString modelo = QStringLiteral(
        "|            |       |           |          |     |               |            |                                          |             |");
    Impressao im(p, t, s);
    // Called for the first page and again at each page break, since the column captions must be
    // repeated. It leaves the narrow font set for the details.
    auto cabecalho = [&] {
        im.cabecalho(false, QStringLiteral("| RELAÇÃO DOS CHEQUES                                      Vudezov, "));
        ReferenciaListagem(im, s, tipo, false);
        im.fonte(kSans17);
        p.setFontBold(false);
        im.escreve(regua);
        im.escreve(QStringLiteral(
            "|   EMISSÃO  |PERIODO|N. DA CONTA| N.CHEQUE |PRAZO|VALOR DO CHEQUE| VENCIMENTO | NOME DO EMITENTE                         | TIPO   MOV. |"));
        im.escreve(regua);
    };
    Currency total, dias;
    int quantos = 0;
    for (const LinhaCheque& c : m.cheques) {
        if (c.emissao > s.final) break;
        if (c.tipo != tipo) continue;
        // The job starts with the first matching cheque, so an empty listing prints no page. The
        // limit is tested before a line is printed: a page takes 57 cheques, and the next one
        // finds 57 > 56 and moves on.
        if (!im.iniciada()) {
            if (!im.inicia()) return;
            cabecalho();
        } else if (im.linhas() > 56) {
            im.escreve(kvt::shell::ComBanner(regua, 84));
            cabecalho();
        }
        // Days from issue to due date: a cheque issued on the 10th and due on the 25th of the same
        // month gives 15.
        const int prazo = int(c.emissao.daysTo(c.vencimento));
        static const char* const tipos[4] = {"", "Combustível ", "Oleo/Diverso", "Borr.Lavador"};
        // Account and cheque numbers keep their last 10 and 6 characters to fit their columns, so
        // 123456789 prints as 456789.
        LinhaModelo l(modelo);
        l.escreve(3, DataTexto(c.emissao))
            .escreve(18, c.periodo, 1)
            .direita(33, c.conta.right(10))
            .direita(43, c.numero.right(6))
            .direita(49, Format(prazo, QStringLiteral("##")))
            .direita(65, Format(c.valor, QStringLiteral("###,###,##0.00")))
            .escreve(69, DataTexto(c.vencimento))
            .escreve(82, c.emitente, 40);
        // The test also guards the index: a type outside 1 to 3 would read past the four names.
        if (c.tipo >= 1 && c.tipo <= 3) l.escreve(125, QString::fromUtf8(tipos[c.tipo]), 12);
        im.detalhe(l);
        total += c.valor;
        ++quantos;
        // The days are summed as Currency, not as an integer, so that the average below keeps its
        // fraction.
        dias += Currency(prazo);
    }
    // Past this point at least one cheque was printed, so quantos is not zero when the average is
    // taken.
    if (!im.iniciada()) return;
    if (positivo(total)) {
        im.escreve(regua);
        // The average term is not weighted by value: cheques of 10 and 15 days give 12.50 whatever
        // their amounts.
        im.escreve(LinhaModelo(QStringLiteral("|                                           |     |               |            |                                          |             |"))
                       .escreve(35, QStringLiteral("*** TOTAL "))
                       .direita(50, Format(dias / Currency(quantos), QStringLiteral("#0.00")))
                       .direita(65, Format(total, QStringLiteral("###,###,##0.00")))
                       .escreve(82, QStringLiteral("NÚMERO DE CHEQUES"))
                       .direita(107, Format(quantos, QStringLiteral("####"))));
        im.escreve(kvt::shell::ComBanner(QStringLiteral("+-------------------------------------------+-----+---------------+------------+----------------"
                                                        "--------------------------+-------------+"),
                                         84));
        im.fecha();
    }
}

// Groups the lines by note, each group with a customer line above and a total below. The grouping
// compares each row with the one before, so it needs the query's order by customer, member and
// note number within a period.
void ListagemNotas(Printer& p, Trabalhos& t, const Passe& s, const MovimentoDigitado& m, int tipo)
{
    const QString regua = Regua(137, {12, 21, 64, 77, 87, 106});
    Impressao im(p, t, s);
    auto cabecalho = [&] {
        im.cabecalho(false, QStringLiteral("| RELAÇÃO DAS NOTAS DE ABASTECIMENTO POR EMISSÃO           Vudezov, "));
        ReferenciaListagem(im, s, tipo, true);
        im.fonte(kSans17);
        p.setFontBold(false);
        im.escreve(regua);
        im.escreve(QStringLiteral(
            "|   DATA   | CÓDIGO | DESCRIÇÃO DOS PRODUTOS                   | QUANTIDADE |         | VALOR DO PRODUTO |                              |"));
        im.escreve(regua);
    };
    const QString valor = QStringLiteral("###,###,##0.00");
    const QString modeloTotal = Moldura(137, {106});
    Currency totalNota, totalPeriodo;
    // Closes one note and clears its sum for the next. The two lines it prints are counted,
    // because they fall among the details and use up the page.
    auto fechaNota = [&] {
        im.escreve(LinhaModelo(modeloTotal).escreve(69, QStringLiteral("TOTAL DA NOTA.....:")).direita(104, Format(totalNota, valor)));
        im.escreve(regua);
        im.contaLinhas(2);
        totalNota = Currency();
    };
    // A separate flag, because ultima starts out as three zeros and a first note with zero codes
    // would otherwise pass as already opened and get no customer line.
    bool temNota = false;
    std::tuple<qint64, qint64, qint64> ultima;
    for (const LinhaNota& n : m.notas) {
        // The walk starts at (company, first day, first period): that shift's own notes included.
        if (n.data == s.inicial && n.periodo < s.periodoI) continue;
        if (n.tipo != tipo || !s.periodo(n.periodo)) continue;
        if (!im.iniciada()) {
            if (!im.inicia()) return;
            cabecalho();
        } else if (im.linhas() > 56) {
            im.escreve(regua);
            cabecalho();
        }
        const auto chave = std::tuple{n.cliente, n.conveniado, n.numero};
        // A note that runs on to a new page has an unchanged key, so its customer line is not
        // repeated under the new header.
        if (!temNota || chave != ultima) {
            // The previous note is closed before the new customer line, and the first note has
            // nothing to close. A note that adds up to zero gets no total line.
            if (positivo(totalNota)) fechaNota();
            im.fonte(kSans17);
            LinhaModelo l(Moldura(137, {77}));
            l.escreve(1, QStringLiteral("| Cliente..: "))
                .direita(19, Format(qlonglong(n.cliente), QStringLiteral("#####")))
                .escreve(22, n.clienteCadastrado ? n.razaoSocial : QStringLiteral("** Não Cadastrado **"), 37)
                .escreve(60, QStringLiteral("Pedido.:"))
                .direita(75, Format(qlonglong(n.numero), QStringLiteral("####,###")));
            // Only a customer with a member code above zero fills the right half of the line;
            // otherwise it stays an empty frame.
            if (n.conveniado > 0) {
                l.escreve(79, QStringLiteral("Conveniado.:"))
                    .direita(98, Format(qlonglong(n.conveniado), QStringLiteral("###,###")))
                    .escreve(100, n.nomeConveniado, 37);
            }
            im.escreve(l);
            im.contaLinhas(1);
            temNota = true;
            ultima = chave;
        }
        im.detalhe(LinhaModelo(Moldura(137, {12, 21, 64, 77, 87, 106}))
                       .escreve(2, DataTexto(n.data))
                       .direita(19, Format(qlonglong(n.produto), QStringLiteral("#000")))
                       .escreve(23, n.produtoCadastrado ? n.nomeProduto : QStringLiteral("** Não Cadastrado **"), 40)
                       .direita(75, Format(n.quantidade, QStringLiteral("####,##0.00")))
                       .direita(104, Format(n.total, valor)));
        totalNota += n.total;
        totalPeriodo += n.total;
    }
    if (!im.iniciada()) return;
    // A note is closed by the row that follows it, so the last one has to be closed here.
    if (positivo(totalNota)) fechaNota();
    if (positivo(totalPeriodo)) {
        im.escreve(LinhaModelo(modeloTotal).escreve(69, QStringLiteral("TOTAL DO PERIODO..:")).direita(104, Format(totalPeriodo, valor)));
        im.escreve(kvt::shell::ComBanner(Regua(137, {87, 106}), 5));
        im.fecha();
    }
}

// ---------------------------------------------------------------------------------------------
// Card sales and product sales (header A, 60 lines a page, the total in bold).

void ListagemCartoes(Printer& p, Trabalhos& t, const Passe& s, const MovimentoDigitado& m, int tipo, int cartao)
{
    // The same column list is repeated in the frame of each detail line below. The two must change
    // together, or the bars will not meet the rule.
    const QString regua = Regua(137, {12, 20, 27, 41, 52, 70, 93});
    Impressao im(p, t, s);
    auto cabecalho = [&] {
        im.cabecalho(true, QStringLiteral("| RELAÇÃO DO MOVIMENTO DE CARTÃO DE CRÉDITO                Vudezov, "));
        ReferenciaPeriodo(im, s);
        im.fonte(kSans17);
        im.escreve(regua);
        im.escreve(QStringLiteral(
            "| EMISSÃO  |PERIODO|N.LANC|    CARTÃO   |VENCIMENTO| VALOR DO CARTÃO | NÚMERO DO CARTÃO     |                                           |"));
        im.escreve(regua);
    };
    Currency total;
    for (const LinhaCartao& c : m.cartoes) {
        if (c.emissao == s.inicial && c.periodo < s.periodoI) continue;
        // One listing covers a single card of a single cash type, so the caller has to run it once
        // for each pair it wants.
        if (!s.periodo(c.periodo) || c.tipo != tipo || c.cartao != cartao) continue;
        // Up to 60 sales to a page. The header is printed together with the job's start, so a card
        // without sales in the pass leaves no page.
        if (!im.iniciada()) {
            if (!im.inicia()) return;
            cabecalho();
        } else if (im.linhas() >= 60) {
            im.escreve(kvt::shell::ComBanner(regua, 95));
            cabecalho();
        }
        // Entry and card numbers whole, at least four digits.
        im.detalhe(LinhaModelo(Moldura(137, {12, 20, 27, 41, 52, 70, 93}))
                       .escreve(2, DataTexto(c.emissao))
                       .escreve(16, QString::number(c.periodo), 1)
                       .escreve(22, Format(qlonglong(c.lancamento), QStringLiteral("0000")), 5)
                       .escreve(29, c.cadastrado ? c.nome : QStringLiteral("** Não Cadastrado **"), 12)
                       .escreve(42, DataTexto(c.vencimento))
                       .direita(68, Format(c.valor, QStringLiteral("#,###,##0.00")))
                       .escreve(72, Format(qlonglong(c.numero), QStringLiteral("0000")), 21));
        total += c.valor;
    }
    if (!im.iniciada()) return;
    if (positivo(total)) {
        im.escreve(regua);
        // The total goes out in bold, with the frame reduced to the bars at 52 and 70 around the
        // value column.
        im.totalNegrito(LinhaModelo(Moldura(137, {52, 70}))
                            .escreve(40, QStringLiteral("*** TOTAL.:"))
                            .direita(68, Format(total, QStringLiteral("#,###,##0.00"))));
        im.escreve(kvt::shell::ComBanner(Regua(137, {52, 70}), 95));
        im.fecha();
    }
}

// The oil cash's history row of the pass, and the check asked for when it is missing.
bool ListagemProdutos(Printer& p, Trabalhos& t, const Passe& s, const MovimentoDigitado& m)
{
    // The shift needs a history row of type 1, or of type 2 in period 4.
    const int tipoHistorico = s.periodoI == 4 ? 2 : 1;
    bool existe = false;
    // Looks only at the first day of the range and at island 1, so history rows of later days or
    // other islands do not satisfy the check.
    for (const LinhaHistorico& h : m.historico)
        if (h.data == s.inicial && h.periodo == s.periodoI && h.ilha == 1 && h.tipo == tipoHistorico) existe = true;
    // The user is asked only when the row is missing, and No is the default button. Declining
    // skips this listing alone: the result is still true and the bundle goes on with the next
    // pass.
    if (!existe &&
        kvt::ui::MsgBox(QStringLiteral("Histórico não cadastrado!\nDeseja continuar?"),
                        kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                        QStringLiteral("Erro de integridade!")) != kvt::ui::vbYes)
        return true;

    // The oil cash summary: the shift's rows of cash type 2; the person responsible is the
    // employee of its first row.
    Currency resumo[5];
    QString responsavel;
    bool primeiro = true;
    for (const LinhaHistorico& h : m.historico) {
        if (h.periodo != s.periodoI || h.tipo != 2) continue;
        // Only the first type 2 row of this period is considered. If it belongs to a later day the
        // name stays blank, so no later employee is shown as responsible for the first day.
        if (primeiro && h.data == s.inicial) responsavel = h.funcionario;
        primeiro = false;
        resumo[0] += h.valores[HPreDatado];
        resumo[1] += h.valores[HAVista];
        resumo[2] += h.valores[HDinheiro];
        resumo[3] += h.valores[HNota];
        resumo[4] += h.valores[HTotal];
    }

    const QString regua = Regua(137, {12, 55, 61, 80, 96, 115, 126, 130});
    Impressao im(p, t, s);
    auto cabecalho = [&] {
        im.cabecalho(true, QStringLiteral("| VENDAS DE PRODUTOS                                       Vudezov, "));
        ReferenciaPeriodo(im, s);
        // Employee, group, product and type are fixed captions here: the loop filters by period
        // and cash type only.
        im.escreve(LinhaModelo(QStringLiteral("| FUNCIONARIO.............:                                                    |"))
                       .escreve(29, QStringLiteral("000"))
                       .escreve(33, QStringLiteral("Todos os Funcionários")));
        im.escreve(LinhaModelo(QStringLiteral("| GRUPO...................:                                                    |")).escreve(29, QStringLiteral("Todos os Grupos")));
        im.escreve(LinhaModelo(QStringLiteral("| PRODUTO.................:                                                    |")).escreve(29, QStringLiteral("Todos os Grupos")));
        im.escreve(LinhaModelo(QStringLiteral("| TIPO DO MOVIMENTO.......:                                                    |")).escreve(29, rotuloCaixa(1), 50));
        im.fonte(kSans17);
        im.escreve(regua);
        im.escreve(QStringLiteral(
            "|  CODIGO  | DISCRIMINACAO DOS PRODUTOS               | UN  |  PRECO DE VENDA  |   QUANTIDADE  |  TOTAL DE VENDA  |DATA SAIDA|PER| FUNC.|"));
        im.escreve(regua);
    };
    Currency total, quantidade;
    for (const LinhaVendaProduto& v : m.produtos) {
        // Sales of type 1 are listed while the summary above takes history of type 2, the same
        // pairing the pump sheet uses for its oil cash difference.
        if (v.periodo != s.periodoI || v.tipo != 1) continue;
        if (!im.iniciada()) {
            // False only when the job could not start. Trabalhos has its stop flag set by then,
            // and that flag is what the caller tests.
            if (!im.inicia()) return false;
            cabecalho();
        } else if (im.linhas() >= 60) {
            im.escreve(kvt::shell::ComBanner(regua, 14));
            cabecalho();
        }
        im.detalhe(LinhaModelo(Moldura(137, {12, 55, 61, 80, 96, 115, 126, 130}))
                       .direita(8, Format(qlonglong(v.produto), QStringLiteral("#000")))
                       .escreve(14, v.nome, 40)
                       .escreve(57, v.unidade, 3)
                       .direita(78, Format(v.preco, QStringLiteral("##,###,##0.00")))
                       .direita(94, Format(v.quantidade, QStringLiteral("####,##0.00")))
                       .direita(113, Format(v.total, QStringLiteral("##,###,##0.00")))
                       .escreve(116, DataTexto(v.data))
                       .escreve(128, QString::number(v.periodo), 1)
                       .direita(134, Format(v.funcionario, QStringLiteral("#00"))));
        total += v.total;
        quantidade += v.quantidade;
    }
    if (!im.iniciada()) return true;
    // The summary depends on sales: with a total of zero neither the total line nor the cash
    // summary is printed.
    if (positivo(total)) {
        im.escreve(regua);
        im.totalNegrito(LinhaModelo(Moldura(137, {61, 80, 96, 115}))
                            .escreve(63, QStringLiteral("TOTAL DAS VENDAS"))
                            .direita(94, Format(quantidade, QStringLiteral("####,##0.00")))
                            .direita(113, Format(total, QStringLiteral("##,###,##0.00"))));
        im.escreve(Regua(137, {61, 80, 96, 115}));
        // The summary is 80 columns wide, so it goes back to the wide font after the 137-column
        // table.
        im.fonte(kDraft10);
        const QString reguaResumo = QStringLiteral("+--------------------+------------------+--------------------------------------+");
        im.escreve(QStringLiteral("|                             RESUMO DO CAIXA                                  |"));
        im.escreve(reguaResumo);
        im.escreve(QStringLiteral("| NOME DA OPERACAO   |     V A L O R    |                                      |"));
        im.escreve(reguaResumo);
        const char* const linhas[5] = {"| CHEQUE PRÉ-DATADO. |                  |                                      |",
                                       "| CHEQUE À VISTA.... |                  |                                      |",
                                       "| DINHEIRO.......... |                  |                                      |",
                                       "| NOTA FIRMA........ |                  |                                      |",
                                       "| TOTAL............. |                  | RESPONSÁVEL:                         |"};
        // Cash minus sales: 480.00 in the history against 500.00 sold gives -20.00, printed with
        // the minus behind it as a shortage.
        const Currency diferenca = resumo[4] - total;
        for (int r = 0; r < 5; ++r) {
            LinhaModelo l(QString::fromUtf8(linhas[r]));
            if (positivo(resumo[r])) l.direita(39, Format(resumo[r], QStringLiteral("##,###,##0.00")));
            if (r == 4) l.escreve(56, responsavel, 24);
            // The difference sits beside the third line, and a zero difference leaves that half
            // blank.
            if (r == 2 && !diferenca.isZero())
                l.escreve(45, QStringLiteral("DIFERENÇA DE CAIXA.:"))
                    .direita(78, Format(diferenca, QStringLiteral("###,###,##0.00;##,###,##0.00-")));
            im.escreve(l);
        }
        im.escreve(reguaResumo);
        im.fecha();
    }
    return true;
}

}  // namespace

emissao_movimento_digitacao::emissao_movimento_digitacao(QWidget* parent)
    : RelatorioComDatas(kTelaDigitacao, QStringLiteral("Emissão do Movimento da Digitação"), true, parent)
{
    // The inherited form has a preview button. It is hidden here, and Form_KeyDown drops the
    // matching key as well, so neither way leads to a preview.
    cmd_visualizar->hide();
    for (QPushButton* b : {cmd_data, cmd_data_i, cmd_data_f}) b->setToolTip(QStringLiteral("Selecione a data pelo calendário."));
    const auto enter = EnterVaiPara;
    // Enter walks from the issue date to the first day, the last day and then the print button, so
    // the form can be filled from the keyboard alone.
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data_i, [this] { msk_data_i->setSelection(0, 2); }, QStringLiteral("msk_data_i_GotFocus"))
        .gotFocus(msk_data_f, [this] { msk_data_f->setSelection(0, 2); }, QStringLiteral("msk_data_f_GotFocus"))
        .keyPress(msk_data, enter(msk_data_i))
        .keyPress(msk_data_i, enter(msk_data_f))
        .keyPress(msk_data_f, enter(cmd_imprimir))
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

emissao_movimento_digitacao::~emissao_movimento_digitacao() = default;

void emissao_movimento_digitacao::Form_Activate()
{
    GravaAuditoria(1, kTelaDigitacao, kvt::shell::AuditoriaAbertura);
    // Activation can happen more than once. A valid issue date means the form was already filled,
    // so the dates the user typed are kept; the audit entry above is still written.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(kvt::clock::today()));
    // Both ends start on the day before gDataDef, so the default bundle covers a single day.
    msk_data_i->setText(DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(DataTexto(gDataDef.addDays(-1)));
    cmd_imprimir->setFocus();
}

// F6 prints; there is no preview.
void emissao_movimento_digitacao::Form_KeyDown(int& keyCode, int shift)
{
    // Returns before the base handler, which therefore never sees F9; the other keys behave as in
    // the base form.
    if (keyCode == kvt::shell::vbKeyF9) return;
    RelatorioComDatas::Form_KeyDown(keyCode, shift);
}

void emissao_movimento_digitacao::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_imprimir, QStringLiteral(" ")); }
void emissao_movimento_digitacao::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_imprimir, QStringLiteral(" ")); }
void emissao_movimento_digitacao::cmd_data_f_Click() { Calendario(msk_data_f, cmd_imprimir, cmd_imprimir, QStringLiteral(" ")); }

bool emissao_movimento_digitacao::ValidaCampos() { return ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a ")); }

// The flag for print or preview is ignored, since this form only prints. It expects dates already
// checked by ValidaCampos, as it does not test the range itself.
bool emissao_movimento_digitacao::GeraRelatorio(bool)
{
    FocoAoFim(cmd_sair);
    // Cleared first, so a run that stops early does not leave the files of the previous run
    // listed.
    arquivos_.clear();
    Passe base;
    base.emissao = dataEmissao();
    base.textoEmissao = msk_data->text();
    base.inicial = dataInicial();
    base.final = dataFinal();
    Configuracao cfg;
    // Without the parameter the user number stays 0, which usuarioConfigurado reads as nobody: no
    // banner on the pump sheet's rules and no posting slip.
    if (cParametro par; par.LocalizarCodigo(gEmpresa, QStringLiteral("CodigoUsuarioLancamentosContabeis")))
        cfg.usuarioContabil = int(par.ValorInteiro);
    const MovimentoDigitado m = LeMovimento(base.inicial, base.final);

    Printer& p = ::Printer();
    // Lives through all five passes, so the PDF file is asked for once and the stop flag carries
    // over from one listing to the next.
    Trabalhos t(p);
    // Each of the first four passes can start up to 14 jobs: one pump sheet, two cheque, two note,
    // eight card and one product listing. With the last sheet that makes at most 57.
    for (int passe = 1; passe <= 5 && !t.parar(); ++passe) {
        Passe s = base;
        // Passes 1 to 4 take one period each. Pass 5 takes 1 to 4 together and prints only the
        // pump sheet.
        s.periodoI = passe <= 4 ? passe : 1;
        s.periodoF = passe <= 4 ? passe : 4;
        FolhaBombas(p, t, s, m, cfg);
        if (passe == 5) break;
        // The flag is tested before each listing, because the one before ended its job as it
        // returned and may have failed there.
        for (int tipo : {1, 2})
            if (!t.parar()) ListagemCheques(p, t, s, m, tipo);
        for (int tipo : {1, 2})
            if (!t.parar()) ListagemNotas(p, t, s, m, tipo);
        // Type and card code, with both cash types of a card one after the other. A sale with a
        // card code outside 1 to 4 appears in no listing.
        for (const auto& [tipo, cartao] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{1, 3}, std::pair{2, 3}, std::pair{1, 1},
                                           std::pair{2, 1}, std::pair{1, 4}, std::pair{2, 4}})
            if (!t.parar()) ListagemCartoes(p, t, s, m, tipo, cartao);
        if (!t.parar()) ListagemProdutos(p, t, s, m);
    }
    // Must come before arquivos is read, since the bundle's file is added to the list only once it
    // has been written.
    t.termina();
    arquivos_ = t.arquivos();
    if (!t.erro().isEmpty()) kvt::ui::MsgBox(t.erro(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
    // Also true when the user gave no file or cancelled, since neither sets an error text. In the
    // first case arquivos_ is left empty.
    return t.erro().isEmpty();
}

}  // namespace kvt::reports
