/*
 * Builds the daily movement sheet, a Legal landscape page of fuel sales at six nozzles with
 * month-to-date totals and forecasts, and a small preview that shows its top frame and title
 * without figures. GeraRelatorio fixes the date and takes one of two paths: printing queries the
 * pump rows and draws five sections from top to bottom, while the preview runs no query. The
 * sections must run in the order set by ImprimeFolha, because each moves the vertical origin on
 * from the previous one and the later fuel sections use totals, stock figures and the month length
 * left in members by the earlier ones. The last two sections print a form of fixed captions and
 * literal zeros, filled from the database only in three expense captions.
 */
#include "reports/emissao_movimentacao_diaria.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>

namespace kvt::reports {

using kvt::Currency;
using kvt::print::Printer;
using kvt::shell::DataTexto;

namespace {

// The same key names this screen to the base form and to the audit record written at each
// activation.
const QString kTelaMovimentacaoDiaria = QStringLiteral("emissao_movimentacao_diaria");
// Column edges in centimetres from OrigemX, so twelve edges bound eleven columns and column c runs
// from edge c to edge c + 1. With the origin at 3.8 the sheet spans 3.8 to 24.3 cm.
constexpr double kOffsetsColunas[12] = {0, 2.2, 3.9, 5.6, 7.3, 9.6, 11.44, 13.28, 15.12, 16.96, 18.8, 20.5};
// Rule positions from OrigemY: a 1 cm title band, a 0.62 cm caption band, then six nozzle rows of
// 0.31 cm, ending at 1.62 + 6 × 0.31 = 3.48. Nozzle n lies between rules n + 1 and n + 2.
constexpr double kLinhasDia[9] = {0, 1, 1.62, 1.93, 2.24, 2.55, 2.86, 3.17, 3.48};
// There is no title band here but there is a total row: captions take 0.62 cm, then seven rows of
// 0.31 cm end at 2.79. Nozzle n lies between rules n and n + 1, one index lower than in the day
// section.
constexpr double kLinhasMes[9] = {0, 0.62, 0.93, 1.24, 1.55, 1.86, 2.17, 2.48, 2.79};
// Pen widths for the thin and thick rules; the preview scales them by its own ratio.
constexpr int kFina = 3, kGrossa = 6;

// The three pairs: first and second nozzle, product label.
struct ParBicos {
    // Nozzle numbers count from 1 and index totais_ directly, where slot 0 is kept for the grand
    // total.
    int a, b;
    const char* produto;
};
// Pairs must stay in nozzle order, since produtoDoBico finds a pair by arithmetic. Two of them
// carry the same gasoline label, which is why the stock cells below skip the first pair and show
// the single gasoline stock beside the third.
constexpr ParBicos kPares[3] = {{1, 2, "Gasolina C"}, {3, 4, "Alcool Hidratado"}, {5, 6, "Gasolina C"}};
// Valid for nozzles 1 to 6 only: nozzle 4 gives (4 - 1) / 2 = 1, the alcohol pair, whereas 7 would
// index past the table.
const char* produtoDoBico(int n) { return kPares[(n - 1) / 2].produto; }

const QString kVolume = QStringLiteral("#,###,##0.0");
const QString kValor = QStringLiteral("#,###,##0.00");
// These zeros are finished text with a decimal comma and are printed as they stand, without
// passing through Format.
const QString kZeroVolume = QStringLiteral("0,0");
const QString kZeroForm = QStringLiteral("000,0");

QString volumeFolha(Currency v) { return Format(v, kVolume); }
QString valorFolha(Currency v) { return Format(v, kValor); }

// The sheet's query columns of the cash set's pump movement.
const QString kColunasBomba = QStringLiteral(
    "SELECT Data, Periodo, [Codigo da Bomba], Abertura, Encerrante, [Quantidade da Saida], [Preco de Custo],"
    " [Preco de Venda], [Tipo de Combustivel] FROM Movimento_Bomba WHERE Empresa = ?");
// The order carries meaning beyond layout: the readers keep the first non-zero opening and the
// last closing reading and prices they meet for a nozzle, so rows must arrive by date and shift.
const QString kOrdemBomba = QStringLiteral(" ORDER BY Data, Periodo, [Codigo da Bomba], SubCaixa");

// A row's nozzle when it is one of the sheet's six; 0 otherwise (the row has no cell).
int bicoDaFolha(const kvt::db::Recordset& rs, int i)
{
    // The return value indexes totais_, so callers must skip 0; otherwise a foreign nozzle would
    // be added to the grand total slot.
    const int n = rs.at(i, QStringLiteral("Codigo da Bomba")).toInt();
    return n >= 1 && n <= 6 ? n : 0;
}

// A caption of a column: one line, or two.
struct Legenda {
    int coluna;
    const char* l1;
    // A null second line is what selects the single-line position.
    const char* l2 = nullptr;
};

// Captions centred in their column: one line at `uma`, two lines at `primeira` and `segunda`.
template <class Centro>
void escreveLegendas(Centro centro, double y, std::initializer_list<Legenda> legendas, double uma, double primeira, double segunda)
{
    // The callable receives the text, the column and an absolute height, so this helper knows
    // nothing of the printer. The three offsets are measured from y, the top rule of the caption
    // band.
    for (const Legenda& l : legendas) {
        if (l.l2) {
            centro(QString::fromUtf8(l.l1), l.coluna, y + primeira);
            centro(QString::fromUtf8(l.l2), l.coluna, y + segunda);
        } else {
            centro(QString::fromUtf8(l.l1), l.coluna, y + uma);
        }
    }
}

}  // namespace

emissao_movimentacao_diaria::emissao_movimentacao_diaria(QWidget* parent)
    : RelatorioComDatas(kTelaMovimentacaoDiaria, QStringLiteral("Emissão da Movimentação Diária"), false, parent)
{
    // The base form creates this label, so it is found through its buddy link to the date field.
    // The lines after the loop use it without a test, so the base must have made that link.
    Label5 = nullptr;
    for (QLabel* l : frm_dados->findChildren<QLabel*>())
        if (l->buddy() == msk_data) Label5 = l;
    Label5->setObjectName(QStringLiteral("Label5"));
    // The ampersand makes E the shortcut letter, and Qt passes the focus to the label's buddy, the
    // date field.
    Label5->setText(QStringLiteral("Data de &Emissão"));
    cmd_data->setToolTip(QStringLiteral("Selecione a data pelo calendário."));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The preview ratio comes from this size. At 96 dpi it is 5.83 by 3.54 inches, which gives
    // about 0.4167 of a 14 by 8.5 inch page both ways, so the page fills the box with no spare
    // margin.
    Picture1->setFixedSize(560, 340);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    areaCampos()->addWidget(Picture1);
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data, [this] { msk_data->setSelection(0, 5); }, QStringLiteral("msk_data_GotFocus"))
        .keyPress(msk_data,
                  [this](int& k) {
                      if (kvt::shell::TeclaEnter(k)) cmd_imprimir->setFocus();
                  })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

emissao_movimentacao_diaria::~emissao_movimentacao_diaria() = default;

void emissao_movimentacao_diaria::Form_Activate()
{
    GravaAuditoria(1, kTelaMovimentacaoDiaria, kvt::shell::AuditoriaAbertura);
    // Reading the captions here means a changed company parameter shows up the next time the form
    // is activated.
    LeLegendas();
    // The default date goes in only when the field holds no valid date, so a date already typed
    // survives when the form is activated again.
    if (!dataEmissao().isValid()) {
        msk_data->setText(DataTexto(gDataDef));
        msk_data->setFocus();
        msk_data->setSelection(0, 5);
    }
}

// The three expense captions of the payables list: named parameters of the company (their text),
// read at each activation, so a print runs the movement's queries alone.
void emissao_movimentacao_diaria::LeLegendas()
{
    static const char* const nomes[3] = {"LegendaDespesaTelefone", "LegendaDespesaSeguro", "LegendaDespesaAguaLuz"};
    // Clearing first leaves a blank caption for a parameter the company lacks, instead of one kept
    // from an earlier activation.
    legendas_ = {};
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Nome, [Valor Texto] FROM Parametro WHERE Empresa = ? AND Nome IN (?, ?, ?)"),
                                            {gEmpresa, QString::fromLatin1(nomes[0]), QString::fromLatin1(nomes[1]), QString::fromLatin1(nomes[2])});
    // Rows come back in no set order, so each is matched by name to its slot. The slot order is
    // the order in which the payables list prints the captions; if a name occurs twice, the later
    // row wins.
    for (int i = 0; i < rs.count(); ++i)
        for (size_t k = 0; k < 3; ++k)
            if (rs.at(i, 0).toString().trimmed() == QLatin1String(nomes[k])) legendas_[k] = rs.at(i, 1).toString().trimmed();
}

void emissao_movimentacao_diaria::cmd_data_Click() { Calendario(msk_data, cmd_imprimir, nullptr, QStringLiteral(" ")); }

bool emissao_movimentacao_diaria::ValidaCampos()
{
    // An invalid date is reported here and the focus returns to the field; the sections divide by
    // the day of the month and rely on this check having passed.
    if (dataEmissao().isValid()) return true;
    kvt::ui::MsgBox(QStringLiteral("Informe a data de emissão."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    msk_data->setFocus();
    return false;
}

int emissao_movimentacao_diaria::DiasDoMes(const QDate& data) { return data.daysInMonth(); }

bool emissao_movimentacao_diaria::GeraRelatorio(bool imprimir)
{
    // The date is copied once so that the title, the queries and the forecasts agree, whatever
    // happens to the field afterwards.
    data_ = dataEmissao();
    if (imprimir) return EmiteMovimentacaoDiaria();
    previa_ = Printer::forScreen();
    // AjustaPrevia must finish first because it sets the inch scale and the font; as an argument
    // it is evaluated before the drawing starts, and its result is the ratio used for drawing.
    DesenhaPrevia(*previa_, AjustaPrevia(*previa_));
    return true;
}

// The day's rows; without any nothing is printed and nothing told.
bool emissao_movimentacao_diaria::EmiteMovimentacaoDiaria()
{
    // Set before the query, so it also holds when the day has no rows and the method leaves early.
    FocoAoFim(cmd_sair);
    const auto dia = gConexao->AbreRecordset(kColunasBomba + QStringLiteral(" AND Data = ?") + kOrdemBomba, {gEmpresa, data_});
    if (dia.count() == 0) return false;
    Printer& p = ::Printer();
    ImprimeFolha(p, dia);
    // EndDoc stands first so that it runs in every case. A cancelled job gives no message but
    // still returns false at the end; an error without text of its own gets the general wording.
    if ((!p.EndDoc() || p.failed()) && !p.cancelled()) {
        kvt::ui::MsgBox(p.lastError().isEmpty() ? QStringLiteral("Não foi possível imprimir o relatório.") : p.lastError(),
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    }
    return !p.cancelled();
}

void emissao_movimentacao_diaria::IniciaImpressao() { Imprime = true; }

void emissao_movimentacao_diaria::ImprimeFolha(Printer& p, const kvt::db::Recordset& dia)
{
    // The flag is handed to the text helpers with each call, so it is set before the first text
    // goes out.
    IniciaImpressao();
    p.setForeColor(kvt::print::vbBlack);
    p.setColorMode(kvt::print::vbPRCMColor);
    // The coordinates of the sheet are centimetres, so the scale must be set before anything is
    // drawn.
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setPrintQuality(kvt::print::vbPRPQMedium);
    p.setPaperSize(kvt::print::vbPRPSLegal);
    p.setOrientation(kvt::print::vbPRORLandscape);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setFontBold(false);
    OrigemX = 3.8;
    // The edges must exist before the blank text below, which is placed between the first two of
    // them.
    defineColunas();
    ::ImprimeEsquerda(p, QStringLiteral("  "), Colunas[0], Colunas[1], 0, Imprime);
    p.setFontBold(true);
    p.setForeColor(kvt::print::vbBlack);
    // The origins run 0.3, 3.9, 6.8, 9.7 and 13.55 cm, and the last rule falls at 18.79 cm, within
    // the 21.59 cm height of the landscape page. A taller section means changing the step of the
    // one after it.
    ImprimeCombustivelDia(p, dia);
    ImprimeCombustivelMes(p);
    ImprimeReceitaCombustivel(p);
    ImprimeContasReceberPagar(p);
    ImprimeResumoVendasCaixa(p);
}

void emissao_movimentacao_diaria::defineColunas()
{
    // Depends on OrigemX alone, so it must be called again after that changes.
    for (size_t c = 0; c < Colunas.size(); ++c) Colunas[c] = OrigemX + kOffsetsColunas[c];
}

void emissao_movimentacao_diaria::linha(Printer& p, int r, int c1, int c2, int largura)
{
    // The width stays set on the printer after the line is drawn, and vertical relies on that.
    p.setDrawWidth(largura);
    p.Line(Colunas[size_t(c1)], Linhas[size_t(r)], Colunas[size_t(c2)], Linhas[size_t(r)]);
}

void emissao_movimentacao_diaria::vertical(Printer& p, int c, int r1, int r2)
{
    // Takes no width of its own: it draws with the one left by the last linha or setDrawWidth
    // call, so moving a call can change the thickness of the verticals after it.
    p.Line(Colunas[size_t(c)], Linhas[size_t(r1)], Colunas[size_t(c)], Linhas[size_t(r2)]);
}

void emissao_movimentacao_diaria::esquerda(Printer& p, const QString& t, int c1, int c2, double y)
{
    ::ImprimeEsquerda(p, t, Colunas[size_t(c1)], Colunas[size_t(c2)], y, Imprime);
}

void emissao_movimentacao_diaria::centro(Printer& p, const QString& t, int c1, int c2, double y)
{
    ::ImprimeCentro(p, t, Colunas[size_t(c1)], Colunas[size_t(c2)], y, Imprime);
}

void emissao_movimentacao_diaria::direita(Printer& p, const QString& t, int c1, int c2, double y)
{
    ::ImprimeDireita(p, t, Colunas[size_t(c1)], Colunas[size_t(c2)], y, Imprime);
}

void emissao_movimentacao_diaria::dinheiro(Printer& p, const QString& t, int c, double y)
{
    // The sign sits at the left edge and the amount at the right edge of one column. The right
    // edge is c + 1, so c may be at most 10.
    esquerda(p, QStringLiteral("R$"), c, c + 1, y);
    direita(p, t, c, c + 1, y);
}

QString emissao_movimentacao_diaria::TituloFolha() const
{
    // Gives the company name in capitals followed by the month name and year. The day is left out
    // because the day section prints it in a cell of its own at the right.
    return QStringLiteral("MOVIMENTAÇÃO DIÁRIA ") + gNomeEmpresa.trimmed().toUpper() + QStringLiteral(" - ") +
           Format(data_, QStringLiteral("mmmm")).toUpper() + u'/' + Format(data_, QStringLiteral("yyyy"));
}

void emissao_movimentacao_diaria::ImprimeCombustivelDia(Printer& p, const kvt::db::Recordset& dia)
{
    // Only the fields gathered here are cleared, so that a second print does not add to the first;
    // the month section resets the remaining ones.
    for (TotalBomba& t : totais_) {
        t.AberturaInicial = t.EncerranteFinal = t.QuantidadeSaida = t.PrecoCusto = Currency();
    }
    estoqueAlcool_ = estoqueGasolina_ = Currency();
    for (int i = 0; i < dia.count(); ++i) {
        const int n = bicoDaFolha(dia, i);
        if (n == 0) continue;
        TotalBomba& t = totais_[size_t(n)];
        // With shifts reading 1000 to 1200 and 1200 to 1500 and outputs of 200 and 300, the nozzle
        // shows opening 1000, closing 1500 and volume 500. A zero opening counts as not yet found,
        // so a later row can supply it.
        if (t.AberturaInicial.isZero()) t.AberturaInicial = dia.at(i, QStringLiteral("Abertura")).toCurrency();
        t.EncerranteFinal = dia.at(i, QStringLiteral("Encerrante")).toCurrency();
        t.PrecoCusto = dia.at(i, QStringLiteral("Preco de Custo")).toCurrency();
        t.QuantidadeSaida += dia.at(i, QStringLiteral("Quantidade da Saida")).toCurrency();
    }
    // The next morning's measurement of the first tank of the alcohol and of the gasoline.
    const auto medicao = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Tipo de Combustivel], [Numero do Tanque], Quantidade FROM MedicaoCombustivel"
                       " WHERE Empresa = ? AND Data = ? ORDER BY [Tipo de Combustivel], [Numero do Tanque]"),
        {gEmpresa, data_.addDays(1)});
    // Rows come ordered by tank, and each flag turns true at the first row of its fuel, so later
    // tanks are ignored. A first measurement of zero still counts as found. With no row the stock
    // stays at zero.
    bool alcool = false, gasolina = false;
    for (int i = 0; i < medicao.count(); ++i) {
        const QString tipo = medicao.at(i, 0).toString().trimmed();
        const Currency q = medicao.at(i, 2).toCurrency();
        if (tipo == u"A" && !std::exchange(alcool, true)) estoqueAlcool_ = q;
        if (tipo == u"G" && !std::exchange(gasolina, true)) estoqueGasolina_ = q;
    }

    // Restarts the page position, which the other sections only add to; without it a second print
    // would begin below the first.
    OrigemY = 0.3;
    OrigemX = 3.8;
    defineColunas();
    for (size_t r = 0; r < 9; ++r) Linhas[r] = OrigemY + kLinhasDia[r];

    linha(p, 0, 0, 11, kGrossa);
    p.setFontSize(12);
    p.setFontBold(true);
    centro(p, TituloFolha(), 0, 10, Linhas[0] + 0.3);
    centro(p, Format(data_, QStringLiteral("dd")), 10, 11, Linhas[0] + 0.3);
    p.setFontBold(false);
    linha(p, 1, 0, 11, kGrossa);
    p.setFontSize(6);
    const auto porColuna = [&](const QString& t, int c, double y) { centro(p, t, c, c + 1, y); };
    escreveLegendas(porColuna, Linhas[1], {{0, "Produto"},        {1, "Encerrante Dia", "Anterior"},
                                       {2, "Iniciante"},      {3, "Volume Saída"},
                                       {4, "Venda Dia"},      {5, "Estoque", "Medição"},
                                       {6, "Diferenças de", "Medição"}, {7, "Compra Dia"},
                                       {8, "Preço Compra"},   {9, "Previsão", "Compra"},
                                       {10, "Retorno"}}, 0.21, 0.1, 0.36);
    linha(p, 2, 0, 11, kGrossa);
    for (int n = 1; n <= 6; ++n) {
        const double y = Linhas[size_t(n + 1)] + 0.07;
        // This section's first nozzle row starts at rule 2, hence the n + 1 in the height above.
        const TotalBomba& t = totais_[size_t(n)];
        esquerda(p, QString::fromLatin1(produtoDoBico(n)), 0, 1, y);
        direita(p, volumeFolha(t.AberturaInicial), 1, 2, y);
        direita(p, volumeFolha(t.EncerranteFinal), 2, 3, y);
        direita(p, volumeFolha(t.QuantidadeSaida), 3, 4, y);
        direita(p, kZeroVolume, 10, 11, y);
    }
    for (int par = 0; par < 3; ++par) {
        const auto [a, b, produto] = kPares[par];
        // Rows are 0.31 cm high, so 0.37 below the top of the pair puts its figures on the second
        // nozzle's line.
        const double y = Linhas[size_t(a + 1)] + 0.37;
        direita(p, volumeFolha(totais_[size_t(a)].QuantidadeSaida + totais_[size_t(b)].QuantidadeSaida), 4, 5, y);
        // The gasoline stock is one figure for both gasoline pairs, so it is shown once, beside
        // nozzles 5 and 6, and the first pair's cells stay empty.
        if (par > 0) {
            direita(p, volumeFolha(par == 1 ? estoqueAlcool_ : estoqueGasolina_), 5, 6, y);
            direita(p, kZeroVolume, 6, 7, y);
            direita(p, kZeroVolume, 7, 8, y);
        }
        // The pair shows the cost price of its second nozzle, taken from that nozzle's last row of
        // the day.
        dinheiro(p, Format(totais_[size_t(b)].PrecoCusto, QStringLiteral("###,##0.0000")), 8, y);
        centro(p, QStringLiteral("Estoque"), 9, 10, Linhas[size_t(a + 1)] + 0.2);
    }
    // These rules split the two nozzles of a pair, so they skip columns 4 to 9, whose cells span
    // both rows. Rules 4 and 6 part one pair from the next and cross the whole width.
    for (int r : {3, 5, 7}) {
        linha(p, r, 0, 4, kFina);
        linha(p, r, 10, 11, kFina);
    }
    for (int r : {4, 6}) {
        linha(p, r, 0, 4, kFina);
        linha(p, r, 4, 10, kGrossa);
        linha(p, r, 10, 11, kFina);
    }
    linha(p, 8, 0, 11, kGrossa);
    // Edges 0, 10 and 11 start at the top because the day of the month has its own cell beside the
    // title; the others begin under the title band. They take the thick width left by the rule
    // above.
    for (int c : {0, 10, 11}) vertical(p, c, 0, 8);
    for (int c = 1; c <= 9; ++c) vertical(p, c, 1, 8);
}

void emissao_movimentacao_diaria::ImprimeCombustivelMes(Printer& p)
{
    // Starts the month from zero but keeps the closing reading. The two stock figures are separate
    // members and carry over from the day section.
    for (TotalBomba& t : totais_) t = TotalBomba{.EncerranteFinal = t.EncerranteFinal};
    diasMes_ = DiasDoMes(data_);
    const QDate primeiro(data_.year(), data_.month(), 1);
    // The range ends at the sheet's date, not at the month's end, so the totals are those reached
    // by that day and can be projected from it.
    const auto mes = gConexao->AbreRecordset(kColunasBomba + QStringLiteral(" AND Data >= ? AND Data <= ?") + kOrdemBomba,
                                             {gEmpresa, primeiro, data_});
    for (int i = 0; i < mes.count(); ++i) {
        const int n = bicoDaFolha(mes, i);
        if (n == 0) continue;
        TotalBomba& t = totais_[size_t(n)];
        TotalBomba& total = totais_[0];
        const Currency quantidade = mes.at(i, QStringLiteral("Quantidade da Saida")).toCurrency();
        const Currency venda = mes.at(i, QStringLiteral("Preco de Venda")).toCurrency();
        if (t.AberturaInicial.isZero()) t.AberturaInicial = mes.at(i, QStringLiteral("Abertura")).toCurrency();
        // The day's sales value is gathered from the month's rows, so a single query serves both
        // value columns. Each row is valued at its own sale price, which keeps a price change
        // between shifts correct.
        if (mes.at(i, QStringLiteral("Data")).toDate() == data_) {
            t.ValorVendaDia += venda * quantidade;
            total.ValorVendaDia += venda * quantidade;
        }
        // Prices are overwritten row by row, so the latest ones up to the date remain. They serve
        // the stock value and the estimated revenue, while the sales values above keep the price
        // of each row.
        t.PrecoCusto = mes.at(i, QStringLiteral("Preco de Custo")).toCurrency();
        t.PrecoVenda = venda;
        t.QuantidadeSaida += quantidade;
        total.QuantidadeSaida += quantidade;
        t.ValorVendaMes += venda * quantidade;
        total.ValorVendaMes += venda * quantidade;
    }
    const Currency dias(diasMes_), diaDoMes(data_.day());
    // Projects the pace so far over the whole month: 3000 litres by day 10 of a 30-day month give
    // 30 × (3000 / 10) = 9000. Slot 0 is projected from the total in the same way.
    for (TotalBomba& t : totais_) t.PrevisaoQuantidade = dias * (t.QuantidadeSaida / diaDoMes);
    // Must follow the loop, since the reset above cleared the cost prices. Stock is valued at the
    // last cost of nozzles 4 and 6, the second of their pairs: 5000 litres at 3.20 give 16,000.00.
    const Currency valorAlcool = estoqueAlcool_ * totais_[4].PrecoCusto;
    const Currency valorGasolina = estoqueGasolina_ * totais_[6].PrecoCusto;

    // The day section ends 3.48 cm below its origin, so a step of 3.6 leaves a gap of 0.12 cm.
    OrigemY += 3.6;
    defineColunas();
    for (size_t r = 0; r < 9; ++r) Linhas[r] = OrigemY + kLinhasMes[r];
    linha(p, 0, 0, 11, kGrossa);
    const auto porColuna = [&](const QString& t, int c, double y) { centro(p, t, c, c + 1, y); };
    escreveLegendas(porColuna, Linhas[0], {{0, "Produto"},
                                       {1, "Iniciante Mês"},
                                       {2, "Volume Saída", "Mês"},
                                       {3, "Vendas", "Acumuladas"},
                                       {4, "Previsão de Vendas", "Até Final Mês"},
                                       {5, "Estoque", "Medição"},
                                       {6, "Diferenças", "Acumuladas"},
                                       {7, "Compras Acum."},
                                       {8, "Valor Estoque"},
                                       {9, "Média Venda", "Diária"},
                                       {10, "Média Venda", "Percentual"}}, 0.21, 0.1, 0.36);
    linha(p, 1, 0, 11, kGrossa);
    for (int n = 1; n <= 6; ++n) {
        const double y = Linhas[size_t(n)] + 0.04;
        const TotalBomba& t = totais_[size_t(n)];
        esquerda(p, QString::fromLatin1(produtoDoBico(n)), 0, 1, y);
        direita(p, volumeFolha(t.AberturaInicial), 1, 2, y);
        direita(p, volumeFolha(t.QuantidadeSaida), 2, 3, y);
        direita(p, volumeFolha(t.QuantidadeSaida), 3, 4, y);
        direita(p, volumeFolha(t.PrevisaoQuantidade), 4, 5, y);
    }
    const Currency total = totais_[0].PrevisaoQuantidade;
    for (int par = 0; par < 3; ++par) {
        const auto [a, b, produto] = kPares[par];
        if (par > 0) {
            const double y = Linhas[size_t(a)] + 0.37;
            direita(p, volumeFolha(par == 1 ? estoqueAlcool_ : estoqueGasolina_), 5, 6, y);
            direita(p, kZeroVolume, 6, 7, y);
            direita(p, kZeroVolume, 7, 8, y);
            dinheiro(p, valorFolha(par == 1 ? valorAlcool : valorGasolina), 8, y);
        }
        const double y = Linhas[size_t(b)] + 0.04;
        const Currency previsao = totais_[size_t(a)].PrevisaoQuantidade + totais_[size_t(b)].PrevisaoQuantidade;
        // Dividing the forecast by the days of the month gives the average per elapsed day: 4500 /
        // 30 = 150 litres. If the total forecast is 9000, the same pair's share is 100 × 4500 /
        // 9000 = 50.00%.
        direita(p, volumeFolha(previsao / dias), 9, 10, y);
        // No forecast in the month: the share has no value and its cell stays blank.
        if (!total.isZero()) direita(p, Format(Currency(100) * previsao / total, QStringLiteral("##0.00")) + u'%', 10, 11, y);
    }
    // The nozzle rows start one rule higher than in the day section, so here the even rules split
    // a pair and rules 3 and 5 part the pairs.
    for (int r : {2, 4, 6}) linha(p, r, 0, 5, kFina);
    for (int r : {3, 5}) {
        linha(p, r, 0, 5, kFina);
        linha(p, r, 5, 11, kGrossa);
    }
    linha(p, 7, 0, 11, kFina);
    const double y = Linhas[7] + 0.04;
    esquerda(p, QStringLiteral("Total"), 0, 1, y);
    centro(p, QStringLiteral("***"), 1, 2, y);
    direita(p, volumeFolha(totais_[0].QuantidadeSaida), 2, 3, y);
    direita(p, volumeFolha(totais_[0].QuantidadeSaida), 3, 4, y);
    direita(p, volumeFolha(total), 4, 5, y);
    direita(p, volumeFolha(estoqueAlcool_ + estoqueGasolina_), 5, 6, y);
    direita(p, kZeroVolume, 6, 7, y);
    direita(p, kZeroVolume, 7, 8, y);
    dinheiro(p, valorFolha(valorAlcool + valorGasolina), 8, y);
    direita(p, volumeFolha(total / dias), 9, 10, y);
    direita(p, QStringLiteral("100%"), 10, 11, y);
    linha(p, 8, 0, 11, kGrossa);
    for (int c = 0; c <= 11; ++c) vertical(p, c, 0, 8);
}

void emissao_movimentacao_diaria::ImprimeReceitaCombustivel(Printer& p)
{
    // The month length, volumes, prices and sales values all come from ImprimeCombustivelMes,
    // which must have run for the same date.
    const Currency dias(diasMes_), diaDoMes(data_.day());
    totais_[0].ReceitaEstimada = Currency();
    for (size_t i = 0; i < totais_.size(); ++i) {
        TotalBomba& t = totais_[i];
        t.PrevisaoValor = dias * (t.ValorVendaMes / diaDoMes);
        // Forecast litres times the last unit margin: 9000 × (5.50 - 5.00) = 4,500.00. Slot 0 is
        // skipped because it has no price of its own and is summed below.
        if (i > 0) t.ReceitaEstimada = t.PrevisaoQuantidade * (t.PrecoVenda - t.PrecoCusto);
    }
    // The total is the sum of the nozzle cells as they print, each at two decimals.
    for (size_t i = 1; i <= 6; ++i)
        totais_[0].ReceitaEstimada += totais_[i].ReceitaEstimada.round(2, kvt::Rounding::HalfAwayFromZero);
    // The month's average sale price; no volume, no price (the cell stays blank).
    auto precoMedio = [this](size_t i) {
        // The average is weighted by volume: 100 litres at 5.00 and 300 at 6.00 give 2300 / 400 =
        // 5.7500. The division is done in double because four decimals are printed. Slot 0 gives
        // the average over the six nozzles.
        const TotalBomba& t = totais_[i];
        if (t.QuantidadeSaida.isZero()) return QString();
        return Format(t.ValorVendaMes.toDouble() / t.QuantidadeSaida.toDouble(), QStringLiteral("#,###,##0.0000"));
    };

    OrigemY += 2.9;
    defineColunas();
    for (size_t r = 0; r < 9; ++r) Linhas[r] = OrigemY + kLinhasMes[r];
    linha(p, 0, 0, 11, kGrossa);
    const auto porColuna = [&](const QString& t, int c, double y) { centro(p, t, c, c + 1, y); };
    escreveLegendas(porColuna, Linhas[0], {{0, "Produto"},
                                       {1, "Preço", "Bomba"},
                                       {2, "Vendas", "Financeiras"},
                                       {3, "Vendas", "Financ. Acum."},
                                       {4, "Margem Bruto"},
                                       {5, "Diferenças", "Medição"},
                                       {6, "Preço Médio", "Venda"},
                                       {7, "Valores Acum. s/", "Compras"},
                                       {8, "Previsão", "Faturamento"},
                                       {9, "Preço Compra", "Médio"},
                                       {10, "Receita Bruta", "Estimada"}}, 0.21, 0.06, 0.36);
    linha(p, 1, 0, 11, kGrossa);
    for (int n = 1; n <= 6; ++n) {
        const double y = Linhas[size_t(n)] + 0.04;
        const TotalBomba& t = totais_[size_t(n)];
        esquerda(p, QString::fromLatin1(produtoDoBico(n)), 0, 1, y);
        dinheiro(p, valorFolha(t.PrecoVenda), 1, y);
        dinheiro(p, valorFolha(t.ValorVendaDia), 2, y);
        dinheiro(p, valorFolha(t.ValorVendaMes), 3, y);
        const QString medio = precoMedio(size_t(n));
        // The test also keeps a lone currency sign out of the cell when there is no average.
        if (!medio.isEmpty()) dinheiro(p, medio, 6, y);
        dinheiro(p, valorFolha(t.PrevisaoValor), 8, y);
        dinheiro(p, valorFolha(t.ReceitaEstimada), 10, y);
    }
    for (const auto& [a, b, produto] : kPares) {
        const double y = Linhas[size_t(a)] + 0.37;
        // The gross margin per litre is the last sale price less the last cost price of the pair's
        // second nozzle.
        dinheiro(p, valorFolha(totais_[size_t(b)].PrecoVenda - totais_[size_t(b)].PrecoCusto), 4, y);
        for (int c : {5, 7, 9}) dinheiro(p, kZeroForm, c, y);
    }
    // Inside a pair the rule is drawn only under columns that hold a figure for each nozzle;
    // columns 4, 5, 7 and 9 hold one per pair and stay open.
    for (int r : {2, 4, 6})
        for (const auto& [c1, c2] : {std::pair{0, 4}, std::pair{6, 7}, std::pair{8, 9}, std::pair{10, 11}}) linha(p, r, c1, c2, kFina);
    for (int r : {3, 5, 7}) {
        linha(p, r, 0, 4, kFina);
        linha(p, r, 4, 10, kGrossa);
        linha(p, r, 10, 11, kFina);
    }
    const double y = Linhas[7] + 0.04;
    esquerda(p, QStringLiteral("Total"), 0, 1, y);
    centro(p, QStringLiteral("***"), 1, 2, y);
    dinheiro(p, valorFolha(totais_[0].ValorVendaDia), 2, y);
    dinheiro(p, valorFolha(totais_[0].ValorVendaMes), 3, y);
    dinheiro(p, kZeroForm, 4, y);
    // Printed without the currency sign, so an empty average simply leaves the cell blank.
    direita(p, precoMedio(0), 6, 7, y);
    dinheiro(p, kZeroForm, 7, y);
    dinheiro(p, valorFolha(totais_[0].PrevisaoValor), 8, y);
    centro(p, QStringLiteral("***"), 9, 10, y);
    dinheiro(p, valorFolha(totais_[0].ReceitaEstimada), 10, y);
    linha(p, 8, 0, 11, kGrossa);
    for (int c = 0; c <= 11; ++c) vertical(p, c, 0, 8);
}

void emissao_movimentacao_diaria::ImprimeContasReceberPagar(Printer& p)
{
    OrigemY += 2.9;
    defineColunas();
    // Thirteen rules 0.31 cm apart bound twelve rows: two of headings and ten of items.
    for (size_t r = 0; r <= 12; ++r) Linhas[r] = OrigemY + 0.31 * double(r);
    // Points into the member array, so it must be read only after the positions for this section
    // are filled in.
    const double* L = Linhas.data();
    centro(p, QStringLiteral("Contas a Receber"), 0, 2, L[0] + 0.04);
    centro(p, QStringLiteral("Créditos"), 0, 2, L[1] + 0.04);
    centro(p, QStringLiteral("Acumulado"), 2, 3, L[0] + 0.21);
    centro(p, QStringLiteral("Represent. %"), 3, 4, L[0] + 0.21);
    centro(p, QStringLiteral("Contas a Pagar"), 4, 6, L[0] + 0.04);
    centro(p, QStringLiteral("Débitos"), 4, 6, L[1] + 0.04);
    centro(p, QStringLiteral("Acumulado"), 6, 7, L[0] + 0.21);
    centro(p, QStringLiteral("Represent. %"), 7, 8, L[0] + 0.21);
    centro(p, QStringLiteral("Resultados"), 8, 9, L[0] + 0.2);
    centro(p, QStringLiteral("Estimados"), 8, 9, L[1] + 0.2);
    centro(p, QStringLiteral("Valores"), 9, 11, L[0] + 0.04);
    centro(p, QStringLiteral("Mês"), 9, 10, L[1] + 0.21);
    centro(p, QStringLiteral("Mês"), 10, 11, L[1] + 0.04);
    centro(p, QStringLiteral("Acumulado"), 10, 11, L[2] + 0.04);
    const QString receber[] = {QStringLiteral("Cheque a Vista"), QStringLiteral("Cheque a Prazo"), QStringLiteral("Cartão Visa"),
                               QStringLiteral("Cartão Credicard"), QStringLiteral("Dinheiro"), QStringLiteral("Vales/Tikts"),
                               QStringLiteral("Notas"), QStringLiteral("Vales a Receber"), QStringLiteral("Outros"),
                               QStringLiteral("Total")};
    // Printed beside the receivables by the same index, r - 2, so both lists need exactly ten
    // entries. The captions read at activation fill positions 2 to 4.
    const QString pagar[] = {QStringLiteral("Salários/Encargos/Benef."), QStringLiteral("Material de Limpeza"),
                             legendas_[0], legendas_[1], legendas_[2], QStringLiteral("Material de Bombas"), QStringLiteral("Outros"),
                             QStringLiteral("Compra de Produtos"), QStringLiteral("Serviços Tercerizados"), QStringLiteral("Total")};
    // The first entry is a filler that is never read: rows 3 to 5 take entries 1 to 3.
    const QString resultados[] = {QString(), QStringLiteral("Lucro Líquido"), QStringLiteral("Investimento"), QStringLiteral("Premium")};
    for (int r = 2; r <= 11; ++r) {
        const double y = L[r] + 0.04;
        esquerda(p, receber[r - 2], 0, 1, y);
        esquerda(p, pagar[r - 2], 4, 5, y);
        if (r >= 3 && r <= 5) esquerda(p, resultados[r - 2], 8, 9, y);
        for (int c : {1, 2, 5, 6}) dinheiro(p, kZeroForm, c, y);
        direita(p, kZeroForm, 3, 4, y);
        direita(p, kZeroForm, 7, 8, y);
        if (r >= 3 && r <= 5) {
            dinheiro(p, kZeroForm, 9, y);
            dinheiro(p, kZeroForm, 10, y);
        }
    }
    linha(p, 0, 0, 11, kGrossa);
    // Drawn only under the headings that take a single row; the others run through both heading
    // rows, so no rule may cross them.
    for (const auto& [c1, c2] : {std::pair{0, 2}, std::pair{4, 6}, std::pair{9, 11}}) linha(p, 1, c1, c2, kGrossa);
    linha(p, 2, 0, 8, kGrossa);
    // Columns 8 and 9 have headings three rows deep, so this rule resumes only at column 10.
    linha(p, 2, 10, 11, kFina);
    for (int r = 3; r <= 11; ++r) linha(p, r, 0, 11, kFina);
    linha(p, 12, 0, 11, kGrossa);
    p.setDrawWidth(kGrossa);
    for (int c : {0, 2, 3, 4, 6, 7, 8, 9, 11}) vertical(p, c, 0, 12);
    // Edges 1 and 5 start below the headings because those headings span two columns; edge 10
    // starts at rule 1, under the shared heading of the last two.
    for (int c : {1, 5}) vertical(p, c, 2, 12);
    vertical(p, 10, 1, 12);
}

void emissao_movimentacao_diaria::ImprimeResumoVendasCaixa(Printer& p)
{
    OrigemY += 3.85;
    defineColunas();
    for (size_t r = 0; r <= 16; ++r) Linhas[r] = OrigemY + 0.31 * double(r);
    // The last row is a little lower than the others: rule 16 lies at 4.96 cm, so it is 0.28 cm
    // high.
    Linhas[17] = OrigemY + 5.24;
    const double* L = Linhas.data();

    // Sales summary of the other products.
    centro(p, QStringLiteral("Resumo Vendas"), 0, 1, L[0] + 0.06);
    centro(p, QStringLiteral("Outros Produtos"), 0, 1, L[1] + 0.06);
    centro(p, QStringLiteral("Quantidade"), 1, 2, L[0] + 0.21);
    centro(p, QStringLiteral("Valor"), 2, 3, L[0] + 0.21);
    const QString produtos[] = {QStringLiteral("Lavagem"),  QStringLiteral("Lubrificantes"),   QStringLiteral("Baldes"),
                                QStringLiteral("Filtros"),  QStringLiteral("Estopas"),         QStringLiteral("Acessórios"),
                                QStringLiteral("Gás Cozinha"), QStringLiteral("Outros"),       QStringLiteral("Aferição Gas/AH"),
                                QStringLiteral("Total")};
    for (int r = 2; r <= 11; ++r) {
        esquerda(p, produtos[r - 2], 0, 1, L[r] + 0.04);
        if (r != 6) dinheiro(p, kZeroForm, 2, L[r] + 0.04);
    }
    esquerda(p, QStringLiteral("Acumulado / Lubrif / Acessorios / Gas"), 0, 2, L[12] + 0.04);
    dinheiro(p, kZeroForm, 2, L[12] + 0.04);
    esquerda(p, QStringLiteral("Acumulado Aferição"), 0, 1, L[14] + 0.04);
    dinheiro(p, QStringLiteral("(0,00)"), 1, L[14] + 0.04);
    linha(p, 0, 0, 3, kGrossa);
    // Runs on to column 7 because it also separates captions from figures in the first cash block
    // at the right, whose own rules below do not include it.
    linha(p, 2, 0, 7, kGrossa);
    for (int r = 3; r <= 10; ++r) linha(p, r, 0, 3, kFina);
    for (int r : {11, 12, 13}) linha(p, r, 0, 3, kGrossa);
    for (int r : {14, 15}) linha(p, r, 0, 2, kGrossa);
    p.setDrawWidth(kGrossa);
    vertical(p, 0, 0, 13);
    vertical(p, 1, 0, 12);
    vertical(p, 2, 0, 13);
    vertical(p, 3, 0, 13);
    // Rows 12 and 14 are apart: this closes the small box of the accumulated calibration, which
    // stands alone below the sales table.
    for (int c : {0, 1, 2}) vertical(p, c, 14, 15);

    // The day's and the accumulated cash.
    const QString caixas[] = {QStringLiteral("Créditos"), QStringLiteral("Débitos"), QStringLiteral("Saldo Dia"),
                              QStringLiteral("Diferenças")};
    // Both blocks share one layout counted from their first rule, 0 or 5: the title, the captions
    // one row down and the figures two rows down.
    for (const auto& [r, titulo] : {std::pair{0, QStringLiteral("Caixa Final")}, std::pair{5, QStringLiteral("Caixa Acumulado")}}) {
        centro(p, titulo, 3, 7, L[r] + 0.04);
        for (int c = 3; c <= 6; ++c) {
            centro(p, caixas[c - 3], c, c + 1, L[r + 1] + 0.04);
            dinheiro(p, kZeroForm, c, L[r + 2] + 0.04);
        }
    }
    for (int r : {1, 3, 6, 7, 8}) linha(p, r, 3, 7, kGrossa);
    p.setDrawWidth(kGrossa);
    // Edge 3 is missing here because the right side of the sales table already draws it.
    for (int c = 4; c <= 7; ++c) {
        vertical(p, c, 1, 3);
        vertical(p, c, 6, 8);
    }

    // Cost and result.
    centro(p, QStringLiteral("Custo"), 5, 11, L[9] + 0.04);
    esquerda(p, QStringLiteral("Volume"), 5, 6, L[10] + 0.04);
    centro(p, QStringLiteral("Gasolina"), 6, 8, L[10] + 0.04);
    centro(p, QStringLiteral("Alcool"), 8, 10, L[10] + 0.04);
    centro(p, QStringLiteral("Totais"), 10, 11, L[10] + 0.04);
    const QString estoques[] = {QStringLiteral("ESTOQUE INICIAL"), QStringLiteral("COMPRAS"), QStringLiteral("ESTOQUE FINAL")};
    // The row labels stand in column 4, outside the headed grid that starts at column 5, which is
    // why the rules of these rows begin one column earlier than the others.
    for (int r = 11; r <= 13; ++r) {
        const double y = L[r] + 0.04;
        esquerda(p, estoques[r - 11], 4, 5, y);
        direita(p, kZeroVolume, 5, 6, y);
        dinheiro(p, QStringLiteral("0,0000"), 6, y);
        dinheiro(p, QStringLiteral("0,00"), 7, y);
        direita(p, kZeroVolume, 8, 9, y);
        dinheiro(p, QStringLiteral("0,0000"), 9, y);
        dinheiro(p, QStringLiteral("0,00"), 10, y);
    }
    const QString resultados[] = {QStringLiteral("CMV Gasolina"), QStringLiteral("CMV Álcool"), QStringLiteral("CMV"),
                                  QStringLiteral("LUCRO BRUTO"),  QStringLiteral("DESPESAS"),   QStringLiteral("LUCRO LÍQUIDO")};
    for (int c = 5; c <= 10; ++c) {
        centro(p, resultados[c - 5], c, c + 1, L[15] + 0.04);
        dinheiro(p, QStringLiteral("0,00"), c, L[16] + 0.04);
    }
    for (int r : {9, 10}) linha(p, r, 5, 11, kFina);
    for (int r = 11; r <= 14; ++r) linha(p, r, 4, 11, kFina);
    for (int r : {15, 16, 17}) linha(p, r, 5, 11, kFina);
    // The thin width must be set again here for the verticals of this grid, whose starting rule
    // follows the headings: edges 7 and 9 begin lower because the fuel headings span two columns.
    p.setDrawWidth(kFina);
    vertical(p, 4, 11, 14);
    for (int c : {5, 11}) vertical(p, c, 9, 17);
    for (int c : {6, 8, 10}) vertical(p, c, 10, 17);
    for (int c : {7, 9}) vertical(p, c, 11, 17);
}

// The preview box: its scale in inches of the page (Legal, landscape) at the ratio that fits it.
double emissao_movimentacao_diaria::AjustaPrevia(Printer& caixa)
{
    caixa.setScaleMode(kvt::print::vbInches);
    caixa.setPaperSize(kvt::print::vbPRPSLegal);
    caixa.setOrientation(kvt::print::vbPRORLandscape);
    const double larguraPagina = 14.0, alturaPagina = 8.5;
    // Falls back to 96 dpi when the widget reports none, which avoids a division by zero below.
    const double dpi = Picture1->logicalDpiX() > 0 ? Picture1->logicalDpiX() : 96;
    const double larguraCaixa = Picture1->width() / dpi, alturaCaixa = Picture1->height() / dpi;
    // The smaller of the two ratios makes the whole page fit in both directions.
    const double proporcao = std::min(alturaCaixa / alturaPagina, larguraCaixa / larguraPagina);
    caixa.setFontName(QStringLiteral("Arial"));
    caixa.setFontSize(10 * proporcao);
    caixa.setForeColor(kvt::print::vbBlack);
    return proporcao;
}

// The frame of the day section and the title, without figures, at the box's ratio.
void emissao_movimentacao_diaria::DesenhaPrevia(Printer& caixa, double proporcao)
{
    // Turns sheet centimetres into page inches at the box's ratio, rounded to four decimals: 3.8 /
    // 2.56 × 0.41667 gives 0.6185. Each coordinate must pass through it, because the preview's
    // scale is in inches.
    auto escala = [proporcao](double cm) { return std::round(cm / 2.56 * proporcao * 10000) / 10000; };
    OrigemY = 0.3;
    OrigemX = 3.8;
    // Overwrites the edges shared with printing. That does no harm to a later print, since
    // ImprimeFolha and its sections fill them in again in centimetres.
    for (size_t c = 0; c < Colunas.size(); ++c) Colunas[c] = escala(OrigemX + kOffsetsColunas[c]);
    for (size_t r = 0; r < 9; ++r) Linhas[r] = escala(OrigemY + kLinhasDia[r]);
    // The lower bound of 1 keeps a rule from shrinking to a zero width at a small ratio.
    caixa.setDrawWidth(std::max(1, int(std::lround(kGrossa * proporcao))));
    linha(caixa, 0, 0, 11, caixa.DrawWidth());
    caixa.setFontSize(12 * proporcao);
    caixa.setFontBold(true);
    ::ImprimeCentro(caixa, TituloFolha(), Colunas[0], Colunas[10], Linhas[0] + escala(0.3), true);
    caixa.setFontBold(false);
    linha(caixa, 1, 0, 11, caixa.DrawWidth());
    linha(caixa, 2, 0, 11, caixa.DrawWidth());
    const int fina = std::max(1, int(std::lround(kFina * proporcao)));
    linha(caixa, 3, 0, 4, fina);
    linha(caixa, 3, 10, 11, fina);
    // The verticals come out thin here, as they follow the thin rules, unlike the thick ones on
    // the printed section.
    vertical(caixa, 0, 0, 8);
    for (int c = 1; c <= 9; ++c) vertical(caixa, c, 1, 8);
    for (int c : {10, 11}) vertical(caixa, c, 0, 8);
    // The drawing is closed before its pages are read back below.
    caixa.EndDoc();
    QImage imagem(Picture1->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled first; if no page was recorded, the box
    // simply shows white.
    imagem.fill(Qt::white);
    if (!caixa.pages().empty()) {
        // The painter lives only in this block, so it has let go of the image before the pixmap is
        // made from it.
        QPainter g(&imagem);
        const double dpi = Picture1->logicalDpiX() > 0 ? Picture1->logicalDpiX() : 96;
        // Maps units of 1/72 inch to widget pixels: at 96 dpi the factor is 1.333.
        g.scale(dpi / 72.0, dpi / 72.0);
        QPicture pagina = caixa.pages().front();
        pagina.play(&g);
    }
    Picture1->setPixmap(QPixmap::fromImage(imagem));
}

}  // namespace kvt::reports
