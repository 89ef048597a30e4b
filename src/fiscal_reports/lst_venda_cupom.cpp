/*
 * Lists the sales made with fiscal coupons, as a laid-out text report or as lines on the fiscal
 * printer. The form copies its widgets into a SelecaoVendaCupom, and EmiteVendaCupom runs one
 * RelatorioVendaCupom over it. That object queries the whole range at once or day by day, walks
 * the rows sorted by group name and keeps group and grand sums in its members. Neither output is
 * opened before the first line to print, and whether it is open decides if totals, the closing
 * step and a true result follow. Impressora sets fiscal_, which the audit text and GeraRelatorio
 * read afterwards, so it has to run before them.
 */
#include "fiscal_reports/lst_venda_cupom.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_fiscal.h"
#include "shell/kvt_logs.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAliquota.h"
#include "records/cEcf.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <optional>
#include <vector>

namespace kvt::fiscal_reports {

using kvt::Currency;
namespace bema = kvt::devices::bematech;
namespace daru = kvt::devices::daruma;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::TeclaEnter;

namespace {

// Names the screen both to the base form and in the audit record written on activation.
const QString kTelaVendaCupom = QStringLiteral("lst_venda_cupom");
const QString kTituloVendaCupom = QStringLiteral("Relatório da Venda com Cupom Fiscal");
// Serial under which the tax rates are looked up when the company has no ECF record.
const QString kSerieSemEcf = QStringLiteral("12345678901234");
// A page that already has this many lines is closed before the next product or coupon row.
constexpr int kLinhasPaginaCupom = 60;
// Rows of this group code are left out of the fiscal printer's report, lines and sums alike; the
// printed report keeps them.
constexpr int kGrupoCombustivel = 4;

// The two forms of the listing (137 characters).
const QString kReguaResumo = Regua(137, {13, 60, 70, 88, 109, 130});
// The numbers are the columns of the inner dividers and must agree with the rule above, the
// heading text in cabecalho and the columns linhaProduto writes. The product name, for one, takes
// columns 17 to 56, between the dividers at 13 and 60.
const QString kItemResumo = Moldura(137, {13, 60, 70, 88, 109, 130});
// Total rows drop the dividers at 13 and 60, which leaves columns 2 to 69 free for the caption and
// the group name.
const QString kTotalResumo = Moldura(137, {70, 88, 109, 130});
const QString kFechoResumo = Regua(137, {70, 88, 109, 130});
// The detailed form's dividers, tied in the same way to its heading and to linhaCupom: the code
// ends in column 6, before the divider at 7, and the employee's name starts at 122, after the one
// at 121.
const QString kReguaDetalhe = Regua(137, {7, 48, 52, 64, 79, 94, 103, 107, 110, 121});
const QString kItemDetalhe = Moldura(137, {7, 48, 52, 64, 79, 94, 103, 107, 110, 121});
// Without the dividers at 7 and 48 the caption and the name can run up to column 51.
const QString kTotalDetalhe = Moldura(137, {52, 64, 79, 94});
const QString kFechoDetalhe = Regua(137, {52, 64, 79, 94});

QString qtdCupom(Currency v) { return Format(v, QStringLiteral("####,##0.00")); }
QString valorCupom(Currency v) { return Format(v, QStringLiteral("###,###,##0.00")); }

// The payment forms of the list: text and code.
const std::pair<const char*, int> kFormasPagamento[] = {
    {"0 - Todas", 0},
    {"1 - Dinheiro", 1},
    {"2 - Cheque à Vista", 2},
    {"3 - Cheque Pré-Datado", 3},
    {"4 - Cartão de Crédito", 4},
    {"5 - Nota Vinculada", 5},
    {"6 - Cartão TecBan    ", 6},
    {"7 - Cheque TecBan    ", 7},
    {"8 - Ticket Car Smart ", 8},
    {"9 - Smart Shop/Check Check", 9},
    {"10 - SuperCard", 10},
};

// A summary row: product and tax code with their sums.
struct LinhaResumoCupom {
    // The rows are grouped by tax code as well, so a product sold under two codes gives two of
    // these. The total already has the discounts taken off.
    QString grupo, produto, unidade;
    int codigoGrupo = 0, codigoProduto = 0, aliquota = 0;
    Currency quantidade, total;
};

// A coupon line of the detailed form.
struct LinhaDetalheCupom {
    // The unit price is the one recorded on the coupon while liquido is net of discount: 2 units
    // at 5.00 with a discount of 1.00 show 5.00 and 9.00.
    QString produto, unidade, funcionario;
    Currency quantidade, unitario, liquido;
    QDate data;
    int cupom = 0, ordem = 0, subEstoque = 0;
};

// The conditions the two queries share: company, day or range, periods, the chosen filters and
// the cancellation mark.
void filtrosVendaCupom(const SelecaoVendaCupom& s, const QDate& dia, QString& sql, kvt::db::Params& p)
{
    // Each placeholder is followed at once by its value, because values are bound by position. A
    // condition added here needs its push_back in the same place, and both callers must append
    // this text before any placeholder of their own.
    sql += QStringLiteral(" WHERE m.Empresa = ?");
    p.push_back(gEmpresa);
    if (dia.isValid()) {
        sql += QStringLiteral(" AND m.Data = ?");
        p.push_back(dia);
    } else {
        // An invalid date is the caller's way of asking for the whole range, both ends included.
        sql += QStringLiteral(" AND m.Data BETWEEN ? AND ?");
        p.push_back(s.inicial);
        p.push_back(s.final);
    }
    // Periods are bound as text. They are the single digits 1 to 5, so text order and numeric
    // order agree.
    sql += QStringLiteral(" AND m.Periodo BETWEEN ? AND ?");
    p.push_back(s.periodoInicial);
    p.push_back(s.periodoFinal);
    const std::pair<const char*, int> filtros[] = {
        {" AND m.Operador = ?", s.funcionario},         {" AND m.[Forma de Pagamento] = ?", s.formaPagamento},
        {" AND m.[Codigo do Produto] = ?", s.produto},  {" AND m.[Codigo do Cliente] = ?", s.cliente},
        {" AND m.[Codigo do Grupo] = ?", s.grupo},      {" AND m.[Codigo da Aliquota] = ?", s.aliquota},
    };
    for (const auto& [condicao, codigo] : filtros) {
        // Zero is the code of the "all" entry in the lists, so it adds no condition.
        if (codigo == 0) continue;
        sql += QString::fromLatin1(condicao);
        p.push_back(codigo);
    }
    // One value serves both marks: the normal listing wants the coupon and the item unmarked, the
    // cancelled one wants both marked. A line with only one of the marks set is in neither
    // listing.
    const int marca = s.somenteCancelados ? 1 : 0;
    sql += QStringLiteral(" AND m.[Cupom Cancelado] = ? AND m.[Item Cancelado] = ?");
    p.push_back(marca);
    p.push_back(marca);
}

// Sums the sales per product and tax code for one day, or for the range when dia is invalid. The
// inner joins leave out movement lines whose product or group has no row.
std::vector<LinhaResumoCupom> resumoVendaCupom(const SelecaoVendaCupom& s, const QDate& dia)
{
    // A null discount counts as zero. Without COALESCE the subtraction would give null and SUM
    // would skip the line's whole value. The column order here is the one the reading loop below
    // uses by index.
    QString sql = QStringLiteral(R"(SELECT g.Nome AS NomeGrupo, p.Nome AS NomeProduto, p.Unidade, m.[Codigo do Grupo],
 m.[Codigo do Produto], m.[Codigo da Aliquota], SUM(m.Quantidade) AS TotQuantidade,
 SUM(m.[Valor Total] - COALESCE(m.[Valor do Desconto], 0)) AS TotTotal
 FROM Movimento_Cupom_Fiscal m JOIN Produto p ON p.Codigo = m.[Codigo do Produto]
 JOIN Grupo g ON g.Codigo = m.[Codigo do Grupo])");
    kvt::db::Params p;
    filtrosVendaCupom(s, dia, sql, p);
    // Types 1 and 2 narrow the products by their own flag; type 3 adds no condition and so takes
    // all of them.
    if (s.tipoVenda == 1) sql += QStringLiteral(" AND p.[Exclusivo Posto] = 1");
    if (s.tipoVenda == 2) sql += QStringLiteral(" AND p.[Exclusivo Loja] = 1");
    // The group name has to come first in the order, because consulta finds the end of a group by
    // comparing the name with the previous row's.
    sql += QStringLiteral(R"( GROUP BY p.Nome, p.Unidade, g.Nome, m.[Codigo do Grupo], m.[Codigo do Produto], m.[Codigo da Aliquota]
 ORDER BY g.Nome, p.Nome, p.Unidade, m.[Codigo do Grupo], m.[Codigo do Produto], m.[Codigo da Aliquota])");
    const auto rs = gConexao->AbreRecordset(sql, p);
    std::vector<LinhaResumoCupom> linhas;
    for (int i = 0; i < rs.count(); ++i) {
        LinhaResumoCupom l;
        l.grupo = rs.at(i, 0).toString();
        l.produto = rs.at(i, 1).toString();
        l.unidade = rs.at(i, 2).toString();
        l.codigoGrupo = rs.at(i, 3).toInt();
        l.codigoProduto = rs.at(i, 4).toInt();
        l.aliquota = rs.at(i, 5).toInt();
        l.quantidade = rs.at(i, 6).toCurrency();
        l.total = rs.at(i, 7).toCurrency();
        linhas.push_back(l);
    }
    return linhas;
}

// The coupon lines of the day or range under each product, read at once: the sale type is not a
// condition here, nor the tax code of the summary row; lines whose operator has no employee row
// do not appear.
std::map<int, std::vector<LinhaDetalheCupom>> detalheVendaCupom(const SelecaoVendaCupom& s, const QDate& dia)
{
    QString sql = QStringLiteral(R"(SELECT m.[Codigo do Produto], p.Nome, p.Unidade, m.Quantidade, m.[Valor Unitario],
 m.[Valor Total] - COALESCE(m.[Valor do Desconto], 0) AS Liquido, m.Data, m.[Numero do Cupom], m.Ordem,
 m.[Tipo do SubEstoque], f.Nome AS NomeFuncionario
 FROM Movimento_Cupom_Fiscal m JOIN Produto p ON p.Codigo = m.[Codigo do Produto]
 JOIN Funcionario f ON f.Empresa = m.Empresa AND f.Codigo = m.Operador)");
    kvt::db::Params p;
    filtrosVendaCupom(s, dia, sql, p);
    // The rows are split by product afterwards, so the order after the first column is what sets
    // the sequence of coupon lines printed under a product.
    sql += QStringLiteral(" ORDER BY m.[Codigo do Produto], m.Data, m.Periodo, m.Operador, m.[Numero do Cupom], m.Ordem");
    const auto rs = gConexao->AbreRecordset(sql, p);
    std::map<int, std::vector<LinhaDetalheCupom>> linhas;
    for (int i = 0; i < rs.count(); ++i) {
        LinhaDetalheCupom l;
        l.produto = rs.at(i, 1).toString();
        l.unidade = rs.at(i, 2).toString();
        l.quantidade = rs.at(i, 3).toCurrency();
        l.unitario = rs.at(i, 4).toCurrency();
        l.liquido = rs.at(i, 5).toCurrency();
        l.data = rs.at(i, 6).toDate();
        l.cupom = rs.at(i, 7).toInt();
        l.ordem = rs.at(i, 8).toInt();
        l.subEstoque = rs.at(i, 9).toInt();
        l.funcionario = rs.at(i, 10).toString();
        // Appending keeps the query's order within each product.
        linhas[rs.at(i, 0).toInt()].push_back(l);
    }
    return linhas;
}

// The management report on the fiscal printer: opened with the first header line, a line per
// command of the brand, closed once at the end. The printer's answers are kept, never tested.
class GerencialVendaCupom {
public:
    explicit GerencialVendaCupom(MarcaRelatorioEcf marca) : marca_(marca) {}

    // Tells whether a report was started here, not whether the printer accepted it.
    bool aberto() const { return aberto_; }

    void abre()
    {
        // Set before any command, for every brand and whatever the printer answers, since the
        // header must go out only once and the totals and closing depend on this flag.
        aberto_ = true;
        if (marca_ == MarcaRelatorioEcf::Bematech) {
            retorno_ = bema::Bematech_FI_AbreRelatorioGerencialMFD(QStringLiteral("01"));
        } else if (marca_ == MarcaRelatorioEcf::Quick) {
            const QString nome = QStringLiteral("Gerencial");
            // The report is opened by the name just defined, so a failed definition skips the
            // opening command; the lines that follow are sent all the same.
            if (EcfQuickDefineGerencial(nome)) EcfQuickAbreGerencial(nome);
        }
    }
    // `assunto`: "ImpCab" or "ImpDet", the step the Daruma log names.
    void linha(const QString& texto, const QString& assunto)
    {
        switch (marca_) {
        case MarcaRelatorioEcf::Bematech: retorno_ = bema::Bematech_FI_UsaRelatorioGerencialMFD(texto); break;
        // The call answers true or false, turned into 1 or 0 so that retorno_ holds a number for
        // each brand.
        case MarcaRelatorioEcf::Quick: retorno_ = EcfQuickImprimeTexto(texto) ? 1 : 0; break;
        case MarcaRelatorioEcf::Daruma:
            // Logged before and after the call, so the log still shows the text being sent when
            // the call does not come back.
            CriaLogCupom(assunto + QStringLiteral(" - Daruma_FI_RelatorioGerencial. x_linha=") + texto);
            retorno_ = daru::Daruma_FI_RelatorioGerencial(texto);
            CriaLogCupom(assunto + QStringLiteral(" - Daruma_FI_RelatorioGerencial. BemaRetorno=") + QString::number(retorno_));
            break;
        default: break;
        }
    }
    void fecha()
    {
        // Without an opened report there is nothing to close. Clearing the flag next makes a
        // second call do nothing.
        if (!aberto_) return;
        aberto_ = false;
        switch (marca_) {
        case MarcaRelatorioEcf::Bematech: retorno_ = bema::Bematech_FI_FechaRelatorioGerencial(); break;
        case MarcaRelatorioEcf::Quick:
            retorno_ = EcfQuickEncerraDocumento(QString(), QStringLiteral("Varneto Informatica")) ? 1 : 0;
            break;
        case MarcaRelatorioEcf::Daruma:
            CriaLogCupom(QStringLiteral("ImpDados - Daruma_TEF_FechaRelatorio."));
            retorno_ = daru::Daruma_TEF_FechaRelatorio();
            CriaLogCupom(QStringLiteral("ImpDados - Daruma_TEF_FechaRelatorio. BemaRetorno=") + QString::number(retorno_));
            break;
        default: break;
        }
    }

private:
    MarcaRelatorioEcf marca_;
    bool aberto_ = false;
    int retorno_ = 0;
};

// One run of the report. An object serves a single emite call, as its sums, current group and page
// state start empty only at construction.
class RelatorioVendaCupom {
public:
    RelatorioVendaCupom(const SelecaoVendaCupom& s, bool imprimir, bool fiscal, MarcaRelatorioEcf marca)
        : s_(s), imprimir_(imprimir), fiscal_(fiscal), ecf_(marca)
    {
        cEcf ecf;
        // The serial is needed by tributacao, which finds a rate by serial and code together.
        serie_ = ecf.LocalizarEmpresa(gEmpresa) ? ecf.Serie : kSerieSemEcf;
    }

    // Runs the queries and then finishes whichever output was started. False means that no query
    // gave a line to print, so nothing was shown or sent.
    bool emite()
    {
        if (s_.porData) {
            // Both ends are included, so equal dates give one pass. Each day with printed rows
            // closes with its own total row; days without sales leave no trace.
            for (QDate dia = s_.inicial; dia <= s_.final; dia = dia.addDays(1)) consulta(dia);
        } else {
            // An empty date makes the filters use the range and the total row go without a date.
            consulta({});
        }
        if (!iniciado()) return false;
        if (fiscal_) {
            ecf_.fecha();
        } else {
            roteiro_.fonte(QStringLiteral("Courier New"));
            roteiro_.cabecalho(QStringLiteral(" "));
            roteiro_.mostra(kTituloVendaCupom, imprimir_);
        }
        return true;
    }

private:
    // Both outputs open themselves with their first line, so being open means that something was
    // printed.
    bool iniciado() const { return fiscal_ ? ecf_.aberto() : roteiro_.aberto(); }
    const QString& regua() const { return s_.detalhado ? kReguaDetalhe : kReguaResumo; }

    // Handles one day or the whole range: reads the summary rows, prints them or their coupon
    // lines, and closes with the totals. The summary query drives both forms, so a product absent
    // from it shows no coupon lines either.
    void consulta(const QDate& dia)
    {
        dia_ = dia;
        const auto linhas = resumoVendaCupom(s_, dia);
        if (linhas.empty()) return;
        std::map<int, std::vector<LinhaDetalheCupom>> detalhe;
        // Coupon lines are for the printed report only. On the fiscal printer the summary form is
        // used even when the detailed one was chosen.
        if (s_.detalhado && !fiscal_) detalhe = detalheVendaCupom(s_, dia);
        for (const LinhaResumoCupom& l : linhas) {
            if (l.grupo != grupoAtual_) {
                // Must come before grupoAtual_ changes, since totalGrupo prints the old name. At
                // the first row the sum is still zero, so no total appears ahead of the first
                // group. A group whose value is zero or less gets no total row.
                if (grupoValor_ > Currency()) totalGrupo();
                grupoQtd_ = grupoValor_ = Currency();
                grupoAtual_ = l.grupo;
            }
            // Comes after the group change, so the current group stays right, and before the sums,
            // so the grand total matches the lines sent to the printer.
            if (fiscal_ && l.codigoGrupo == kGrupoCombustivel) continue;
            if (s_.detalhado && !fiscal_) {
                // A product without coupon lines gets an empty list from the map, and so prints
                // nothing and adds nothing. The sums come from the coupon lines rather than the
                // summary row, which keeps the totals equal to what is listed.
                for (const LinhaDetalheCupom& c : detalhe[l.codigoProduto]) {
                    linhaCupom(l, c);
                    grupoQtd_ += c.quantidade;
                    geralQtd_ += c.quantidade;
                    grupoValor_ += c.liquido;
                    geralValor_ += c.liquido;
                }
                continue;
            }
            grupoQtd_ += l.quantidade;
            geralQtd_ += l.quantidade;
            grupoValor_ += l.total;
            geralValor_ += l.total;
            // A row worth zero prints no line, but its quantity has already gone into the sums.
            if (!l.total.isZero()) linhaProduto(l);
        }
        // Rows may exist with nothing printed, for instance when the fiscal printer leaves all of
        // them out; a total row would then stand alone.
        if (!iniciado()) return;
        // The loop totals a group only when the next one begins, so the last group is closed here.
        if (grupoValor_ > Currency()) totalGrupo();
        // The next day may begin with the group this one ended with. The loop would then see no
        // change of group and would go on adding to this day's sums.
        grupoQtd_ = grupoValor_ = Currency();
        totalGeral();
    }

    // --- printed report ---------------------------------------------------------------------

    void cabecalho()
    {
        // The script is opened once; later pages only start a new page in it.
        if (!roteiro_.aberto()) roteiro_.abre(QStringLiteral("Courier New"));
        // Has to precede the heading, which prints the page number.
        roteiro_.iniciaPagina();
        roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 10"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        roteiro_.cabecalho(Regua(80));
        roteiro_.negrito(true);
        // The page heading is 80 columns wide at size 10, the body 137 at size 7. Courier New
        // takes 0.6 of its size per character, so the body is about 575 points wide; at size 10 it
        // would need 822.
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, gNomeEmpresa, 40)
                               .escreve(68, QStringLiteral("Página: "))
                               .escreve(76, Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        // The city is aligned to end at column 66, so the comma at 67 follows it directly whatever
        // its length, and the date fills 69 to 78.
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, QStringLiteral("VENDAS DO CUPOM FISCAL"))
                               .direita(66, gCidadeEmpresa.trimmed())
                               .escreve(67, QStringLiteral(", "))
                               .escreve(69, DataTexto(s_.emissao)));
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
                               .escreve(29, DataTexto(s_.inicial))
                               .escreve(39, QStringLiteral(" A "))
                               .escreve(42, DataTexto(s_.final))
                               .escreve(52, QStringLiteral(".")));
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, QStringLiteral("CAIXA INICIAL...........: "))
                               .escreve(29, s_.periodoInicial.left(1))
                               .escreve(34, QStringLiteral("CAIXA FINAL..: "))
                               .escreve(49, s_.periodoFinal.left(1)));
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, QStringLiteral("FUNCIONARIO.............: "))
                               .escreve(29, s_.textoFuncionario, 30));
        roteiro_.cabecalho(LinhaModelo(Moldura(80))
                               .escreve(3, QStringLiteral("FORMA DE PAGAMENTO......: "))
                               .escreve(29, s_.textoFormaPagamento, 30));
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 7"));
        roteiro_.cabecalho(regua());
        // The bars in both headings must stand in the divider columns of the matching rule: in the
        // summary form the second bar is at 13, in the detailed one at 7.
        roteiro_.cabecalho(s_.detalhado
                               ? QStringLiteral("|CODGO|DISCRIMINAÇÃO DOS PRODUTOS              |UND| QUANTIDADE|PRECO DE VENDA|"
                                                "TOTAL DA VENDA|N. CUPOM|ORD|SE|   DATA   |NOME DO FUNC.  |")
                               : QStringLiteral("|  CODIGO   |   DISCRIMINAÇÃO DOS PRODUTOS                 | UNIDADE |  QTD.   VENDAS  |"
                                                "  PRECO  DE  VENDA  |  TOTAL  DA  VENDA  |      |"));
        roteiro_.cabecalho(regua());
    }

    // Before a product or coupon line: the first page, or the next one when this one is full.
    void quebra()
    {
        if (!roteiro_.aberto()) {
            cabecalho();
            return;
        }
        // With 59 lines on the page the row still goes on it; with 60 the page is ruled off and
        // the heading is printed again first.
        if (roteiro_.linhas() < kLinhasPaginaCupom) return;
        roteiro_.cabecalho(kvt::shell::ComBanner(regua(), 15));
        roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
    }

    // Sets the body font before a row, so that no row depends on what was printed before it.
    void corpo()
    {
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 7"));
    }

    // The rate's column: its percentage, or the kind of a rate without one.
    QString tributacao(int codigo)
    {
        // Each rate is looked up once per report. A code that is not found is kept as an empty
        // text, so it is not searched again either.
        if (auto it = tributacoes_.constFind(codigo); it != tributacoes_.constEnd()) return *it;
        QString texto;
        cAliquota a;
        if (a.LocalizarCodigo(serie_, codigo)) {
            // The closing percent sign matters beyond the print: linhaProduto tells a percentage
            // from a word by it.
            if (a.AliquotaImposto > Currency()) texto = valorCupom(a.AliquotaImposto).trimmed() + u'%';
            else if (a.CodigoFiscal == u"NN") texto = QStringLiteral("N.Inci");
            else if (a.CodigoFiscal == u"FF") texto = QStringLiteral("S.Trib");
            else if (a.CodigoFiscal == u"II") texto = QStringLiteral("Isenc.");
            else texto = a.CodigoFiscal.left(2);
        }
        tributacoes_.insert(codigo, texto);
        return texto;
    }

    // Prints one summary row on the chosen output. The unit price is an average worked out from
    // the net total: 10.00 over 3 units gives 3.3333, printed with two decimals.
    void linhaProduto(const LinhaResumoCupom& l)
    {
        if (fiscal_) {
            // Called for each line but acts only on the first, so the printer's report opens no
            // sooner than there is a product to list.
            cabecalhoEcf();
            // The fiscal line is 48 columns wide: code in 1 to 3, name in 5 to 35, quantity ending
            // at 39 and total at 48, under the titles sent by cabecalhoEcf.
            ecf_.linha(LinhaModelo(QString(48, u' '))
                           .escreve(1, Format(l.codigoProduto, QStringLiteral("000")), 3)
                           .escreve(5, l.produto, 31)
                           .direita(39, Format(l.quantidade, QStringLiteral("##0")))
                           .direita(48, Format(l.total, QStringLiteral("####0.00"))),
                       QStringLiteral("ImpDet"));
            return;
        }
        // A page break comes before the font is set, as a new heading changes the size on its way.
        quebra();
        corpo();
        // Quantity zero with a value: no unit price to divide.
        const Currency unitario = l.quantidade.isZero() ? Currency() : (l.total / l.quantidade).round(4);
        LinhaModelo m(kItemResumo);
        m.direita(9, Format(l.codigoProduto, QStringLiteral("#,000")))
            .escreve(17, l.produto, 40)
            .escreve(64, l.unidade, 3)
            .direita(84, qtdCupom(l.quantidade))
            .direita(105, valorCupom(unitario))
            .direita(126, valorCupom(l.total));
        const QString taxa = tributacao(l.aliquota);
        // Percentages are aligned to end at column 136; the words start at 131 and are cut to six
        // characters, which ends them in the same column.
        if (taxa.endsWith(u'%')) m.direita(136, taxa);
        else m.escreve(131, taxa, 6);
        roteiro_.imprime(QString(m));
    }

    // Prints one coupon line. Only the product code is taken from the summary row; the rest comes
    // from the line itself.
    void linhaCupom(const LinhaResumoCupom& l, const LinhaDetalheCupom& c)
    {
        quebra();
        corpo();
        roteiro_.imprime(LinhaModelo(kItemDetalhe)
                             .direita(6, Format(l.codigoProduto, QStringLiteral("#,000")))
                             .escreve(8, c.produto, 40)
                             .escreve(49, c.unidade, 3)
                             .direita(63, qtdCupom(c.quantidade))
                             .direita(78, valorCupom(c.unitario))
                             .direita(93, valorCupom(c.liquido))
                             .direita(102, Format(c.cupom, QStringLiteral("####,##0")))
                             .direita(106, Format(c.ordem, QStringLiteral("##0")))
                             .direita(109, Format(c.subEstoque, QStringLiteral("#0")))
                             .escreve(111, DataTexto(c.data))
                             .escreve(122, c.funcionario, 15));
    }

    // Group totals are the printed report's only.
    void totalGrupo()
    {
        // consulta calls this for both outputs and clears the sums itself, so leaving early here
        // loses nothing.
        if (fiscal_ || !roteiro_.aberto()) return;
        roteiro_.cabecalho(regua());
        if (s_.detalhado) {
            // The group name is cut to 28 characters, columns 24 to 51, to stop short of the
            // divider at 52. In the summary form, 30 characters from column 39 end at 68, before
            // the divider at 70.
            roteiro_.cabecalho(LinhaModelo(kTotalDetalhe)
                                   .escreve(4, QStringLiteral("*** TOTAL DO GRUPO:"))
                                   .escreve(24, grupoAtual_, 28)
                                   .direita(63, qtdCupom(grupoQtd_))
                                   .direita(93, valorCupom(grupoValor_)));
        } else {
            roteiro_.cabecalho(LinhaModelo(kTotalResumo)
                                   .escreve(19, QStringLiteral("*** TOTAL DO GRUPO:"))
                                   .escreve(39, grupoAtual_, 30)
                                   .direita(84, qtdCupom(grupoQtd_))
                                   .direita(126, valorCupom(grupoValor_)));
        }
        roteiro_.cabecalho(regua());
    }

    // Closes one pass of consulta. The date kept in dia_ decides the caption: with a valid one it
    // names the day, without one it is the plain grand total.
    void totalGeral()
    {
        if (fiscal_) {
            LinhaModelo m(QString(48, u' '));
            // The caption with its date is 34 characters long, which leaves columns 35 to 39 for
            // the quantity.
            m.escreve(1, dia_.isValid() ? QStringLiteral("*** TOTAL GERAL DA DATA ") + DataTexto(dia_)
                                        : QStringLiteral("*** TOTAL GERAL"));
            ecf_.linha(m.direita(39, Format(geralQtd_, QStringLiteral("##0")))
                           .direita(48, Format(geralValor_, QStringLiteral("####0.00"))),
                       QStringLiteral("ImpDet"));
            return;
        }
        const QString y = QStringLiteral("@@Printer.CurrentY = y_local");
        corpo();
        // The vertical position is stored in the script's y_local and put back after the text
        // step, so the total row starts at the height reached here.
        roteiro_.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        roteiro_.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        roteiro_.diretiva(y);
        roteiro_.negrito(true);
        if (s_.detalhado) {
            LinhaModelo m(kTotalDetalhe);
            // The caption takes columns 17 to 39 and the date 41 to 50, which keeps both clear of
            // the divider at 52.
            if (dia_.isValid()) m.escreve(17, QStringLiteral("*** TOTAL GERAL DA DATA")).escreve(41, DataTexto(dia_));
            else m.escreve(19, QStringLiteral("*** TOTAL GERAL"));
            roteiro_.cabecalho(m.direita(63, qtdCupom(geralQtd_)).direita(93, valorCupom(geralValor_)));
        } else {
            LinhaModelo m(kTotalResumo);
            m.escreve(19, dia_.isValid() ? QStringLiteral("*** TOTAL GERAL DA DATA") : QStringLiteral("*** TOTAL GERAL"));
            // The caption written from column 19 ends at 41, so the date follows after one blank.
            if (dia_.isValid()) m.escreve(43, DataTexto(dia_));
            roteiro_.cabecalho(m.direita(84, qtdCupom(geralQtd_)).direita(126, valorCupom(geralValor_)));
        }
        roteiro_.diretiva(y);
        roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
        roteiro_.negrito(false);
        // The closing rule has the total row's dividers, not those of the item rows.
        roteiro_.cabecalho(s_.detalhado ? kFechoDetalhe : kFechoResumo);
        if (s_.detalhado) {
            roteiro_.fonte(QStringLiteral("Courier New"));
            roteiro_.cabecalho(QStringLiteral(" "));
        }
    }

    // --- fiscal printer ---------------------------------------------------------------------

    void cabecalhoEcf()
    {
        // Keeps the header to one per report, also when several days are listed; the days are then
        // told apart by their total rows.
        if (ecf_.aberto()) return;
        ecf_.abre();
        const QString cab = QStringLiteral("ImpCab");
        ecf_.linha(QStringLiteral("      V E N D A    D E    P R O D U T O S       "), cab);
        // The template is filled by column, counted from 1: the first date blank begins at 20 and
        // the second at 33, so changing the text before them means changing these numbers.
        ecf_.linha(LinhaModelo(QStringLiteral("      REFERENTE A: __/__/____ A __/__/____      "))
                       .escreve(20, DataTexto(s_.inicial))
                       .escreve(33, DataTexto(s_.final)),
                   cab);
        ecf_.linha(LinhaModelo(QStringLiteral("      CAIXA: X AO X                             "))
                       .escreve(14, s_.periodoInicial.left(1))
                       .escreve(19, s_.periodoFinal.left(1)),
                   cab);
        ecf_.linha(QStringLiteral("COD NOME PRODUTO                    QTD VL.TOTAL"), cab);
    }

    // A copy, so the report does not depend on the form's widgets while it runs.
    SelecaoVendaCupom s_;
    bool imprimir_, fiscal_;
    GerencialVendaCupom ecf_;
    kvt::shell::RoteiroTexto roteiro_;
    QString serie_;
    // Texts of the tax column by rate code, filled by tributacao.
    QHash<int, QString> tributacoes_;
    // The day being listed; invalid while the whole range is handled in one pass.
    QDate dia_;
    QString grupoAtual_;
    // Group sums are cleared at each change of group and after each pass.
    Currency grupoQtd_, grupoValor_, geralQtd_, geralValor_;
};

// The parent given here owns the list. The object name repeats the member's name.
QComboBox* listaVendaCupom(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// The "all" entry, then one entry per row (text, code).
void carregaListaVendaCupom(QComboBox* lista, const QString& todos, const QString& sql, const kvt::db::Params& p = {})
{
    // Carries code 0, which the filters skip. The queries passed in must select the text first and
    // the code second.
    lista->addItem(todos, 0);
    const auto rs = gConexao->AbreRecordset(sql, p);
    for (int i = 0; i < rs.count(); ++i) lista->addItem(rs.at(i, 0).toString(), rs.at(i, 1).toInt());
}

}  // namespace

// True when at least one line was printed or sent, false when the selection found nothing to list.
bool EmiteVendaCupom(const SelecaoVendaCupom& s, bool imprimir, bool fiscal, MarcaRelatorioEcf marca)
{
    return RelatorioVendaCupom(s, imprimir, fiscal, marca).emite();
}

lst_venda_cupom::lst_venda_cupom(QWidget* parent)
    : RelatorioComDatas(kTelaVendaCupom, QStringLiteral("Emissão das Vendas de Cupom Fiscal"), true, parent)
{
    cbo_periodo_i = listaVendaCupom(frm_dados, "cbo_periodo_i");
    cbo_periodo_f = listaVendaCupom(frm_dados, "cbo_periodo_f");
    for (int i = 1; i <= 5; ++i) {
        // The entry's text, not its data, is what ValidaCampos compares and the queries bind.
        cbo_periodo_i->addItem(QString::number(i), i);
        cbo_periodo_f->addItem(QString::number(i), i);
    }
    cboTipoVenda = listaVendaCupom(frm_dados, "cboTipoVenda");
    cboTipoVenda->addItem(QStringLiteral("1 - Vendas do Posto"), 1);
    cboTipoVenda->addItem(QStringLiteral("2 - Vendas da Conveniência"), 2);
    cboTipoVenda->addItem(QStringLiteral("3 - Vendas Geral"), 3);
    cboFuncionario = listaVendaCupom(frm_dados, "cboFuncionario");
    // Offers only employees with Situacao 'A' and Periodo below 5; sales of the others can still
    // be listed under the "all" entry.
    carregaListaVendaCupom(cboFuncionario, QStringLiteral("Todos os Funcionários"),
                           QStringLiteral("SELECT Nome, Codigo FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5"
                                          " ORDER BY Nome, Codigo"),
                           {gEmpresa});
    cboFormaPagamento = listaVendaCupom(frm_dados, "cboFormaPagamento");
    // The texts hold accented letters, hence UTF-8; the data is the code the payment filter
    // compares.
    for (const auto& [texto, codigo] : kFormasPagamento) cboFormaPagamento->addItem(QString::fromUtf8(texto), codigo);
    cboProduto = listaVendaCupom(frm_dados, "cboProduto");
    carregaListaVendaCupom(cboProduto, QStringLiteral("Todos os Produtos"),
                           QStringLiteral("SELECT Nome, Codigo FROM Produto WHERE Inativo = 0 ORDER BY Nome, Codigo"));
    cboCliente = listaVendaCupom(frm_dados, "cboCliente");
    carregaListaVendaCupom(cboCliente, QStringLiteral("Todos os Clientes"),
                           QStringLiteral("SELECT [Razao Social], Codigo FROM Cliente WHERE Empresa = ? AND Inativo = 0"
                                          " ORDER BY [Razao Social], Codigo"),
                           {gEmpresa});
    cboGrupoProduto = listaVendaCupom(frm_dados, "cboGrupoProduto");
    carregaListaVendaCupom(cboGrupoProduto, QStringLiteral("Todos os Grupos"),
                           QStringLiteral("SELECT Nome, Codigo FROM Grupo ORDER BY Nome, Codigo"));
    cboTributacao = listaVendaCupom(frm_dados, "cboTributacao");
    carregaListaVendaCupom(cboTributacao, QStringLiteral("Todas as Tributações"),
                           QStringLiteral("SELECT Nome, Codigo FROM Aliquota GROUP BY Nome, Codigo ORDER BY Nome, Codigo"));
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    linha(QStringLiteral("&Tipo de Venda"), cboTipoVenda);
    linha(QStringLiteral("F&uncionário"), cboFuncionario);
    linha(QStringLiteral("Forma de Pagamento"), cboFormaPagamento);
    linha(QStringLiteral("Produto"), cboProduto);
    linha(QStringLiteral("Cliente"), cboCliente);
    linha(QStringLiteral("Grupo de Produtos"), cboGrupoProduto);
    linha(QStringLiteral("Tributação"), cboTributacao);
    // Check boxes have no caption of their own in the grid, so each takes a new row and spans two
    // columns from the second.
    auto caixa = [this](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
        return c;
    };
    chkImprimeDetalhe = caixa("chkImprimeDetalhe", "I&mprime detalhada por cupom");
    chkDetalhadaData = caixa("chkDetalhadaData", "Imprime detalhada por &Data");
    chkSomenteCancelado = caixa("chkSomenteCancelado", "Buscar somente &Cancelados");

    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, cbo_periodo_i, cbo_periodo_f, cboTipoVenda, cboFuncionario,
                        cboFormaPagamento, cboProduto, cboCliente, cboGrupoProduto, cboTributacao,
                        chkImprimeDetalhe, chkDetalhadaData, chkSomenteCancelado, cmd_visualizar};
    // Links each widget to the next: 16 widgets need 15 calls, and the bound i + 1 keeps the last
    // one from reading past the array. The links must be made in this order to form one chain.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(cbo_periodo_i, [this](int& k) { cbo_periodo_i_KeyPress(k); })
        .keyPress(cbo_periodo_f, [this](int& k) { cbo_periodo_f_KeyPress(k); })
        .keyPress(cboTipoVenda, [this](int& k) { cboTipoVenda_KeyPress(k); })
        .keyPress(cboFuncionario, [this](int& k) { cboFuncionario_KeyPress(k); })
        .keyPress(cboFormaPagamento, [this](int& k) { cboFormaPagamento_KeyPress(k); })
        .keyPress(cmd_visualizar, [this](int& k) { cmd_visualizar_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
    // Needs the title already set by the base constructor, as the brand is appended to it.
    AtualizaConstantes();
}

// Reads the printer settings from the ini file. It appends to the current window title, so a
// second call would show the brand twice.
void lst_venda_cupom::AtualizaConstantes()
{
    // Only the exact text SIM counts as installed; a different value means Impressora does not
    // offer the fiscal printer.
    ecfInstalada_ = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), gArquivoIni) == u"SIM";
    const QString marca = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Impressora Fiscal"), gArquivoIni);
    CriaLogCupom(QStringLiteral("AtualizaConstantes - Marca da Impressora Fiscal=") + marca);
    setWindowTitle(windowTitle() + QStringLiteral(" - ECF: ") + marca);
    // Only the exact upper-case names count; Schalter and Mecaf print no management report here.
    marca_ = marca == u"BEMATECH" ? MarcaRelatorioEcf::Bematech
             : marca == u"DARUMA" ? MarcaRelatorioEcf::Daruma
             : marca == u"QUICK"  ? MarcaRelatorioEcf::Quick
             : (marca == u"SCHALTER" || marca == u"MECAF") ? MarcaRelatorioEcf::Outra
                                                           : MarcaRelatorioEcf::Nenhuma;
}

// Runs at every activation. The audit record is written each time, but the defaults are filled in
// only while the issue date is not valid, so coming back to the window keeps what the user chose.
void lst_venda_cupom::Form_Activate()
{
    GravaAuditoria(1, kTelaVendaCupom, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    const QString dia = DataTexto(gDataDef);
    msk_data->setText(dia);
    msk_data_i->setText(dia);
    msk_data_f->setText(dia);
    // Indexes count from zero, so the default range goes from period 1 to period 4.
    cbo_periodo_i->setCurrentIndex(0);
    cbo_periodo_f->setCurrentIndex(3);
    // Entry 0 is the "all" entry in these lists, except for the sale type, where it is type 1.
    for (QComboBox* c : {cboTipoVenda, cboFuncionario, cboFormaPagamento, cboProduto, cboCliente, cboGrupoProduto, cboTributacao})
        c->setCurrentIndex(0);
    // A user name containing LOJA, in upper or lower case, starts with sale type 2 instead.
    if (gNomeUsuario.toUpper().contains(QStringLiteral("LOJA"))) cboTipoVenda->setCurrentIndex(1);
    cmd_imprimir->setFocus();
}

// Enter leads from field to field: dates, periods, sale type, employee, payment form and then the
// view button. The product, client, group and tax lists are not on this path but are in the tab
// order.
void lst_venda_cupom::msk_data_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_i->setFocus();
}
void lst_venda_cupom::msk_data_i_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_f->setFocus();
}
void lst_venda_cupom::msk_data_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cbo_periodo_i->setFocus();
}
void lst_venda_cupom::cbo_periodo_i_KeyPress(int& k)
{
    if (!TeclaEnter(k)) return;
    // The final period follows the initial one, so a single period needs one choice and the final
    // one does not start out lower.
    cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
    cbo_periodo_f->setFocus();
}
void lst_venda_cupom::cbo_periodo_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cboTipoVenda->setFocus();
}
void lst_venda_cupom::cboTipoVenda_KeyPress(int& k)
{
    if (TeclaEnter(k)) cboFuncionario->setFocus();
}
void lst_venda_cupom::cboFuncionario_KeyPress(int& k)
{
    if (TeclaEnter(k)) cboFormaPagamento->setFocus();
}
void lst_venda_cupom::cboFormaPagamento_KeyPress(int& k)
{
    if (TeclaEnter(k)) cmd_visualizar->setFocus();
}
void lst_venda_cupom::cmd_visualizar_KeyPress(int& k)
{
    // Key code 18 on this button starts the discount recalculation for the dates and periods on
    // the form; other keys are left as they are.
    if (k != 18) return;
    k = 0;
    ZzLoopRecalculaDescontoCupom(dataInicial(), dataFinal(), cbo_periodo_i->currentText(), cbo_periodo_f->currentText());
}
// Selects the first two characters, so that typing replaces them.
void lst_venda_cupom::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }
void lst_venda_cupom::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }

void lst_venda_cupom::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QStringLiteral(" ")); }
void lst_venda_cupom::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QStringLiteral(" ")); }
void lst_venda_cupom::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QStringLiteral(" ")); }

// Checks in the order of the fields and stops at the first refusal. Employee, product, client,
// group and tax are not checked, since a list without a choice reads as code 0, which means all.
bool lst_venda_cupom::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."));
    // Compares text, which is right while periods have one digit; a period "10" would sort before
    // "2". Equal periods are accepted.
    if (cbo_periodo_f->currentText() < cbo_periodo_i->currentText())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."));
    if (cboTipoVenda->currentIndex() < 0) return Recusa(cboTipoVenda, QStringLiteral("Selecione o tipo de venda."));
    if (cboFormaPagamento->currentIndex() < 0)
        return Recusa(cboFormaPagamento, QStringLiteral("Selecione uma forma de pagamento."));
    return true;
}

// Gathers the form's choices into plain values. With no current entry, currentData is an empty
// variant and toInt gives 0, the same as the "all" entry.
SelecaoVendaCupom lst_venda_cupom::selecao() const
{
    SelecaoVendaCupom s;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.periodoInicial = cbo_periodo_i->currentText();
    s.periodoFinal = cbo_periodo_f->currentText();
    s.tipoVenda = cboTipoVenda->currentData().toInt();
    s.funcionario = cboFuncionario->currentData().toInt();
    s.formaPagamento = cboFormaPagamento->currentData().toInt();
    s.produto = cboProduto->currentData().toInt();
    s.cliente = cboCliente->currentData().toInt();
    s.grupo = cboGrupoProduto->currentData().toInt();
    s.aliquota = cboTributacao->currentData().toInt();
    // The texts are only for the report's heading; the filters use the codes.
    s.textoFuncionario = cboFuncionario->currentText();
    s.textoFormaPagamento = cboFormaPagamento->currentText();
    s.detalhado = chkImprimeDetalhe->isChecked();
    s.porData = chkDetalhadaData->isChecked();
    s.somenteCancelados = chkSomenteCancelado->isChecked();
    return s;
}

kvt::shell::ImpressoraRelatorio lst_venda_cupom::Impressora(bool imprimir)
{
    // The conditions are tested from left to right, so the question appears only when printing
    // with an ECF installed. "No" is the default button. Each call sets fiscal_ anew, so a preview
    // after a fiscal print goes back to false.
    fiscal_ = imprimir && ecfInstalada_ &&
              kvt::ui::MsgBox(QStringLiteral("Deseja imprimir na impressora fiscal?"),
                              kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                              QStringLiteral("Forma de Impressão!")) == kvt::ui::vbYes;
    return fiscal_ ? kvt::shell::ImpressoraRelatorio::Fiscal : kvt::shell::ImpressoraRelatorio::Grafica;
}

// Uses the choice Impressora made last; the parameter is not needed, as fiscal_ is true only when
// printing.
QString lst_venda_cupom::TextoAuditoria(bool) const { return fiscal_ ? QStringLiteral("Para ECF") : QString(); }

bool lst_venda_cupom::GeraRelatorio(bool imprimir)
{
    // The selection is read from the form at this moment, and the false result for an empty
    // listing is passed on to the caller.
    return EmiteVendaCupom(selecao(), imprimir, fiscal_, marca_);
}

}  // namespace kvt::fiscal_reports
