/*
 * Draws either the list of payables by due date or a summary by day, place and station, straight
 * onto the shared printer in centimetres. The screen's check box decides which. The list sums its
 * total, fits the column stops to the texts and prints the rows; each page's header and frame come
 * last because the frame's height depends on the rows. The summary first adds its payables into a
 * MatrizResumo and then prints from it. The page number, total and column stops are members shared
 * by the drawing methods, so the order of calls matters.
 */
#include "payables/relatorio_pagar_grafico.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "records/cGrupoEmpresa.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <algorithm>
#include <array>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace kvt::payables {

using kvt::print::Printer;

namespace {

// The form's column stops; the value and date columns widen where the printer's face needs it.
constexpr std::array<double, 8> kParadas = {0, 1.5, 5, 6.7, 8.4, 9.9, 16.25, 20};
// Room a cell keeps beside its text: the column margin on each side and a hair.
constexpr double kFolgaCelula = 0.2;
constexpr int kLinhasPagina = 50;
// Station columns of the summary. With the due-date and total columns they make 13 columns of 2
// cm, exactly the 26 cm between the frame's edges at 0.5 and 26.5; another count means redoing the
// coordinates in both summary methods.
constexpr int kColunasResumo = 11;

QString valorTexto(kvt::Currency v) { return Format(v, QStringLiteral("##,###,##0.00")); }
QString dataCm(const QDate& d) { return DataListagem(d); }

// The small emblem of the header: the station's pump in a frame, 55 x 56 pixels.
QImage emblema()
{
    QImage img(55, 56, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setPen(QPen(Qt::black, 2));
    g.drawRect(1, 1, 52, 53);
    g.fillRect(16, 12, 18, 32, Qt::black);
    g.fillRect(19, 15, 12, 8, Qt::white);
    g.drawLine(34, 18, 42, 18);
    g.drawLine(42, 18, 42, 36);
    g.fillRect(12, 44, 26, 4, Qt::black);
    return img;
}

// Ends the job, then tells the user of a failure, in the printer's own words when it has some. A
// cancelled job is not treated as a failure: it brings no message and gives true.
bool imprimiu(Printer& p)
{
    if ((!p.EndDoc() || p.failed()) && !p.cancelled()) {
        kvt::ui::MsgBox(p.lastError().isEmpty() ? QStringLiteral("Não foi possível imprimir o relatório.") : p.lastError(),
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    }
    return true;
}

}  // namespace

// Finds the group of the given company and walks its members. A company that belongs to no group
// gives an empty result, with no name and no columns.
ColunasResumo ColunasDoGrupo(int empresa)
{
    ColunasResumo c;
    cGrupoEmpresa g;
    if (!g.LocalizarEmpresa(empresa)) return c;
    c.nomeGrupo = g.Nome;
    // The code is copied first because the same object g is then moved from member to member.
    const int grupo = g.Codigo;
    for (bool ok = g.LocalizarPrimeiro(grupo); ok; ok = g.LocalizarProximo(grupo)) {
        // The first 11 members found get a column, in the order of the walk; later ones are only
        // collected as text for the caller's message.
        if (int(c.empresas.size()) < kColunasResumo) c.empresas.emplace_back(g.Empresa, g.NomeAbreviado);
        else c.foraDoResumo << QStringLiteral("%1 - %2").arg(g.Empresa).arg(g.NomeAbreviado.trimmed());
    }
    return c;
}

lst_contas_pagar2::lst_contas_pagar2(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_contas_pagar2",
                          .titulo = "Relação de Contas à Pagar Especial",
                          .rotuloEmissao = "Data de &Emissão",
                          .rotuloInicial = "&Data Inicial",
                          .rotuloFinal = "D&ata Final",
                          .rotuloConta = "&Conta",
                          .rotuloFornecedor = "&Fornecedor",
                          .localCobranca = true,
                          .rotuloMarca = "Imprime &Resumo dos Postos",
                          .nomeMarca = "chk_rodape",
                          .periodo = PoliticaRelatorioPagar::Periodo::PrimeiroVencimento,
                          .dias = 90,
                          .finalIgual = false,
                          .visualiza = false,
                          .focoImprimir = true},
                         parent),
      figura_(emblema())
{
    cmd_imprimir->setToolTip(QStringLiteral("Imprime contas à pagar especial (HP)."));
    cmd_sair->setToolTip(QStringLiteral("Sai e fecha esta janela."));
    // Shows on the screen the same image that both reports print in their headers.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap::fromImage(figura_));
    areaCampos()->addWidget(Picture1);
}

bool lst_contas_pagar2::GeraRelatorio(bool)
{
    // These members outlive a run, so a second print from the same window would otherwise continue
    // the page numbers and the total.
    pagina_ = 0;
    total_ = kvt::Currency();
    // The global function needs the leading colons, since in this namespace the plain name means
    // the printer class.
    Printer& p = ::Printer();
    // The summary is printed even when no payable matches; only the list below can answer that
    // there is nothing to print.
    if (marca->isChecked()) {
        ImprimeResumo(p);
    } else {
        QString sql = QStringLiteral(
            "SELECT t.Numero_Documento, l.Nome AS NomeLocal, t.Valor, t.Data_Vencimento, t.Data_Emissao,"
            " t.Nome_Fornecedor AS NomeFornecedor, t.Complemento"
            " FROM Contas_Pagar t LEFT JOIN Local_Cobrancas l ON l.Codigo = t.Local_Cobranca"
            " WHERE t.Empresa = ? AND t.Data_Vencimento >= ? AND t.Data_Vencimento <= ?");
        kvt::db::Params params{gEmpresa, inicial(), final_()};
        // Zero or less means no filter on that column. The column name comes from the literals
        // below, while the value is bound as a parameter in the same order as the question marks.
        auto condicao = [&](const char* coluna, int valor) {
            if (valor <= 0) return;
            sql += QStringLiteral(" AND t.%1 = ?").arg(QString::fromLatin1(coluna));
            params.push_back(valor);
        };
        condicao("Codigo_Conta", codigo(cbo_conta));
        condicao("Codigo_Fornecedor", codigo(cbo_fornecedor));
        condicao("Local_Cobranca", codigo(cboLocalizacaoCobranca));
        sql += QStringLiteral(" ORDER BY t.Data_Vencimento, t.Data_Emissao, t.Registro");
        const auto rs = gConexao->AbreRecordset(sql, params);
        if (rs.count() == 0) return false;
        ImprimeRelacao(p, rs);
    }
    return true;
}

// A page holds 50 rows, from 4.62 to 24.22 cm; its header and frame are drawn once its rows are.
void lst_contas_pagar2::ImprimeRelacao(Printer& p, const kvt::db::Recordset& rs)
{
    // The coordinates and column stops in this file are centimetres, so the scale must be set
    // before anything is measured or drawn.
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(10);
    p.setFontBold(false);
    // The total is needed before the first row is printed, because AjustaParadas makes room for it
    // in the value column.
    for (int i = 0; i < rs.count(); ++i) total_ += rs.at(i, QStringLiteral("Valor")).toCurrency();
    AjustaParadas(p, rs);
    double L = -0.7;
    int linhas = 0;
    for (int i = 0; i < rs.count(); ++i) {
        // The full page is closed only when another row is waiting, so exactly 50 rows give a
        // single page. The header must be drawn before NewPage, while L still tells where the rows
        // ended.
        if (linhas == kLinhasPagina) {
            ImprimeCabecalho(p, L);
            p.NewPage();
            L = -0.7;
            linhas = 0;
        }
        L += 1;
        ++linhas;
        // Rows are 0.4 cm apart: the first has L = 0.3, hence 0.12 + 4.5 = 4.62, and the fiftieth
        // L = 49.3, hence 24.22.
        const double Y = 0.4 * L + 4.5;
        // Set again for each row because ImprimeCabecalho leaves the font at 10.
        p.setFontSize(8);
        const kvt::Currency valor = rs.at(i, QStringLiteral("Valor")).toCurrency();
        ImprimeEsquerda(p, rs.at(i, QStringLiteral("Numero_Documento")).toString(), paradas_[0], paradas_[1], Y, true);
        ImprimeEsquerda(p, rs.at(i, QStringLiteral("NomeLocal")).toString(), paradas_[1], paradas_[2], Y, true);
        ImprimeDireita(p, valorTexto(valor), paradas_[2], paradas_[3], Y, true);
        ImprimeCentro(p, dataCm(rs.at(i, QStringLiteral("Data_Vencimento")).toDate()), paradas_[3], paradas_[4], Y, true);
        ImprimeCentro(p, dataCm(rs.at(i, QStringLiteral("Data_Emissao")).toDate()), paradas_[4], paradas_[5], Y, true);
        ImprimeEsquerda(p, rs.at(i, QStringLiteral("NomeFornecedor")).toString(), paradas_[5], paradas_[6], Y, true);
        ImprimeEsquerda(p, rs.at(i, QStringLiteral("Complemento")).toString(), paradas_[6], paradas_[7], Y, true);
    }
    // The last page still lacks its header and frame. The total box then starts at the frame's
    // bottom edge, the same 0.4 * L + 5 that ImprimeCabecalho uses.
    ImprimeCabecalho(p, L);
    ImprimeTotal(p, 0.4 * L + 5);
    imprimiu(p);
}

// The value column holds the widest row value and the bold total, each date column its widest date
// and its heading; the supplier's column gives up the room. Leaves the row font set.
void lst_contas_pagar2::AjustaParadas(Printer& p, const kvt::db::Recordset& rs)
{
    // Starts again from the form's stops, so widths fitted to an earlier run do not remain.
    paradas_ = kParadas;
    double valor = 0, vencimento = 0, emissao = 0;
    // Each text is measured in the font it is printed in: headings at 10, the total at 10 bold,
    // rows at 8.
    p.setFontSize(10);
    valor = std::max(valor, p.TextWidth(QStringLiteral("Valor")));
    vencimento = std::max(vencimento, p.TextWidth(QStringLiteral("Vencim.")));
    emissao = std::max(emissao, p.TextWidth(QStringLiteral("Emissão")));
    p.setFontBold(true);
    valor = std::max(valor, p.TextWidth(valorTexto(total_)));
    p.setFontBold(false);
    p.setFontSize(8);
    for (int i = 0; i < rs.count(); ++i) {
        valor = std::max(valor, p.TextWidth(valorTexto(rs.at(i, QStringLiteral("Valor")).toCurrency())));
        vencimento = std::max(vencimento, p.TextWidth(dataCm(rs.at(i, QStringLiteral("Data_Vencimento")).toDate())));
        emissao = std::max(emissao, p.TextWidth(dataCm(rs.at(i, QStringLiteral("Data_Emissao")).toDate())));
    }
    const double larguras[] = {valor, vencimento, emissao};
    for (int c = 0; c < 3; ++c) {
        // A column never gets narrower than on the form, and a wider one pushes the next stops to
        // the right. If the widest value takes 2.1 cm, its column becomes 2.3 instead of 1.7 and
        // ends at 7.3; unchanged date columns then end at 9.0 and 10.5, where the supplier's
        // column begins. That column still ends at 16.25.
        const double largura = std::max(kParadas[size_t(c) + 3] - kParadas[size_t(c) + 2], larguras[c] + kFolgaCelula);
        paradas_[size_t(c) + 3] = paradas_[size_t(c) + 2] + largura;
    }
}

// Shared by both reports, which differ only in the left edge x. The font is the caller's, size 10
// in both cases.
void lst_contas_pagar2::cabecalhoSelecao(Printer& p, double x)
{
    ImprimeCoordenada(p, x, 2.4,
                      QStringLiteral("Período de Referência.: ") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text(),
                      true);
    ImprimeCoordenada(p, x, 2.9, QStringLiteral("Conta.........................: ") + texto(cbo_conta), true);
    ImprimeCoordenada(p, x, 3.4, QStringLiteral("Fornecedor.................: ") + texto(cbo_fornecedor), true);
}

// Draws everything on a page except its rows, with L being the position of the last row. Counting
// the page here keeps the number right, as it is called once for each page. It leaves size 10 and
// a pen of 4, which ImprimeTotal relies on for the font size.
void lst_contas_pagar2::ImprimeCabecalho(Printer& p, double L)
{
    ++pagina_;
    p.setFontSize(15);
    ImprimeCoordenada(p, 0.5, 1.1, gNomeEmpresa, true);
    ImprimeCoordenada(p, 0.5, 1.7, QStringLiteral("Relação dos Vencimentos"), true);
    p.setFontSize(10);
    ImprimeCoordenada(p, 16.5, 1.16, QStringLiteral("Página,   ") + Format(pagina_, QStringLiteral("000")), true);
    // The place and date end inside the frame however wide the face sets them.
    const QString local = gCidadeEmpresa.trimmed() + QStringLiteral(", ") + msk_data->text();
    // Starts at 16.5 when the text fits, and further left when it does not: a text 4 cm wide
    // starts at 20 - 0.2 - 4 = 15.8.
    ImprimeCoordenada(p, std::min(16.5, 20 - kFolgaCelula - p.TextWidth(local)), 1.7, local, true);
    p.PaintPicture(figura_, 18, 2.3);
    cabecalhoSelecao(p, 0.5);
    // Bottom of the frame, 0.5 cm below the top of the last row: 24.72 on a full page.
    const double B = 0.4 * L + 5;
    p.setDrawWidth(2);
    for (double y : {1.0, 4.0, 4.5, B}) p.Line(0, y, 20, y);
    p.Line(0, 1, 0, B);
    p.Line(20, 1, 20, B);
    // Only the six inner stops; the outer edges at 0 and 20 were drawn above from the top of the
    // frame.
    for (size_t i = 1; i < 7; ++i) p.Line(paradas_[i], 4, paradas_[i], B);
    p.setFontSize(10);
    p.setDrawWidth(4);
    ImprimeEsquerda(p, QStringLiteral("N.Doc."), paradas_[0], paradas_[1], 4.1, true);
    ImprimeEsquerda(p, QStringLiteral("Local"), paradas_[1], paradas_[2], 4.1, true);
    ImprimeCentro(p, QStringLiteral("Valor"), paradas_[2], paradas_[3], 4.1, true);
    ImprimeCentro(p, QStringLiteral("Vencim."), paradas_[3], paradas_[4], 4.1, true);
    ImprimeCentro(p, QStringLiteral("Emissão"), paradas_[4], paradas_[5], 4.1, true);
    ImprimeEsquerda(p, QStringLiteral("Fornecedor"), paradas_[5], paradas_[6], 4.1, true);
    ImprimeEsquerda(p, QStringLiteral("Complemento"), paradas_[6], paradas_[7], 4.1, true);
}

// Hangs a box 0.8 cm high under the frame, whose bottom edge is B, with the total under the value
// column.
void lst_contas_pagar2::ImprimeTotal(Printer& p, double B)
{
    const double inicio = paradas_[2], fim = paradas_[3];
    p.setDrawWidth(2);
    for (double x : {0.0, inicio, fim, 20.0}) p.Line(x, B, x, B + 0.8);
    p.Line(0, B + 0.8, 20, B + 0.8);
    p.setDrawWidth(4);
    p.setFontBold(true);
    // The caption ends before the total starts, never under it.
    const QString valor = valorTexto(total_);
    // With a column from 5 to 7.3 and a total 2.1 cm wide, the value starts at 5.12, so the
    // caption keeps its normal end at 5. Only a total wider than its column would move the caption
    // to the left.
    const double inicioValor = fim - p.TextWidth(valor) - 0.08;
    ImprimeDireita(p, QStringLiteral("Total.:"), 0, std::min(inicio, inicioValor - 0.05), B + 0.2, true);
    ImprimeDireita(p, valor, inicio, fim, B + 0.2, true);
    p.setFontBold(false);
}

// ---------------------------------------------------------------------------------------------
// Group summary

namespace {

// The totals of the summary: day (0 for the whole range), place (0 for every place) and column (0
// for every station).
class MatrizResumo {
public:
    // Each axis has one extra position, index 0, for its total; real days, places and columns
    // therefore count from 1.
    MatrizResumo(int dias, std::vector<int> locais) : dias_(dias), locais_(std::move(locais))
    {
        celulas_.assign(size_t(dias_ + 1) * (locais_.size() + 1) * (kColunasResumo + 1), kvt::Currency());
    }
    // Adds the value to eight cells: its own and each combination of totals over day, place and
    // column. The three indexes must be at least 1, since a 0 would repeat the total's index and
    // count the value twice.
    void soma(int dia, size_t local, int coluna, kvt::Currency v)
    {
        for (int d : {0, dia})
            for (size_t l : {size_t(0), local})
                for (int c : {0, coluna}) at(d, l, c) += v;
    }
    // The cells lie flat, by day, then place, then column. With two places, day 1, place 2 and
    // column 3 give (1 * 3 + 2) * 12 + 3 = 63. Indexes are not checked, so callers must stay
    // within the sizes given to the constructor.
    kvt::Currency& at(int dia, size_t local, int coluna)
    {
        return celulas_[(size_t(dia) * (locais_.size() + 1) + local) * (kColunasResumo + 1) + size_t(coluna)];
    }
    int dias() const { return dias_; }
    const std::vector<int>& locais() const { return locais_; }

private:
    int dias_;
    std::vector<int> locais_;
    std::vector<kvt::Currency> celulas_;
};

}  // namespace

// Closes the page in progress, if there is one, and opens the next. Y comes in as the position of
// the last row and goes out as the base for the new page's first row. Bold type and a pen of 4
// stay set for the rows.
void lst_contas_pagar2::ImprimeCabecalhoResumo(Printer& p, const ColunasResumo& colunas, double& Y)
{
    p.setScaleMode(kvt::print::vbCentimeters);
    // Paper and orientation are chosen only before the first page.
    if (pagina_ == 0) {
        p.setPaperSize(kvt::print::vbPRPSLetter);
        p.setOrientation(kvt::print::vbPRORLandscape);
    }
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(10);
    p.setFontBold(false);
    if (pagina_ > 0) {
        // The 14 vertical lines of the page being left could not be drawn earlier, as their length
        // depends on its last row. After a day's total, Y has moved on by 0.1, so Y + 0.4 ends
        // exactly on the rule under that total.
        for (int i = 0; i <= 13; ++i) p.Line(0.5 + 2 * i, 4, 0.5 + 2 * i, Y + 0.4);
        p.NewPage();
    }
    p.setFontSize(15);
    ImprimeCoordenada(p, 1.0, 1.1, colunas.nomeGrupo, true);
    ImprimeCoordenada(p, 1.0, 1.7, QStringLiteral("Resumo do Contas à Pagar"), true);
    p.setFontSize(10);
    ++pagina_;
    ImprimeCoordenada(p, 24.0, 1.16, QStringLiteral("Página,   ") + Format(pagina_, QStringLiteral("000")), true);
    ImprimeCoordenada(p, 20.0, 1.7, gCidadeEmpresa.trimmed() + QStringLiteral(", ") + msk_data->text(), true);
    p.PaintPicture(figura_, 25, 2.3);
    cabecalhoSelecao(p, 1.0);
    p.setDrawWidth(2);
    for (double y : {1.0, 4.0, 4.5}) p.Line(0.5, y, 26.5, y);
    p.Line(0.5, 1, 0.5, 4.5);
    p.Line(26.5, 1, 26.5, 4.5);
    ImprimeCentro(p, QStringLiteral("Venc."), 0.5, 2.5, 4.05, true);
    // Column c runs from 0.5 + 2c to 2.5 + 2c: the first from 2.5 to 4.5, the eleventh from 22.5
    // to 24.5. Columns without a station keep their place with an empty heading.
    for (int c = 1; c <= kColunasResumo; ++c) {
        const QString nome = size_t(c) <= colunas.empresas.size() ? colunas.empresas[size_t(c - 1)].second.trimmed() : QString();
        ImprimeCentro(p, nome, 0.5 + 2 * c, 2.5 + 2 * c, 4.05, true);
    }
    ImprimeCentro(p, QStringLiteral("Total"), 24.5, 26.5, 4.05, true);
    p.setDrawWidth(4);
    p.setFontBold(true);
    Y = 4.1;
}

// Every place the payables name has its row (a place missing from the register prints blank);
// members of the group beyond the 11 columns are named before anything prints. The landscape
// Letter sheet is the summary's own: the shared printer gets its paper and orientation back.
void lst_contas_pagar2::ImprimeResumo(Printer& p)
{
    // Read before the header changes them, to be put back once the job has ended.
    const int papel = p.PaperSize(), orientacao = p.Orientation();
    const ColunasResumo colunas = ColunasDoGrupo(gEmpresa);
    gString.clear();
    if (!colunas.foraDoResumo.isEmpty())
        kvt::ui::MsgBox(QStringLiteral("O resumo tem colunas para 11 postos; ficam fora dele: ") +
                            colunas.foraDoResumo.join(QStringLiteral(", ")) + u'.',
                        kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    const QDate inicio = inicial();
    // Both ends count: from the 1st to the 10th is 9 days apart and gives 10.
    const int dias = int(inicio.daysTo(final_())) + 1;

    kvt::db::Recordset rs;
    // Without stations the IN list would be empty, which is not valid SQL. The query is then
    // skipped, and the summary prints with only its zero total.
    if (!colunas.empresas.empty()) {
        QString sql = QStringLiteral(
            "SELECT t.Valor, t.Data_Vencimento, t.Local_Cobranca, t.Empresa, l.Nome AS NomeLocal"
            " FROM Contas_Pagar t LEFT JOIN Local_Cobrancas l ON l.Codigo = t.Local_Cobranca"
            " WHERE t.Data_Vencimento >= ? AND t.Data_Vencimento <= ? AND t.Empresa IN (");
        kvt::db::Params params{inicio, final_()};
        for (size_t i = 0; i < colunas.empresas.size(); ++i) {
            sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            params.push_back(colunas.empresas[i].first);
        }
        sql += u')';
        auto condicao = [&](const char* coluna, int valor) {
            if (valor <= 0) return;
            sql += QStringLiteral(" AND t.%1 = ?").arg(QString::fromLatin1(coluna));
            params.push_back(valor);
        };
        // Only account and supplier narrow the summary; the place chosen on the screen is not
        // applied, as places are rows here.
        condicao("Codigo_Conta", codigo(cbo_conta));
        condicao("Codigo_Fornecedor", codigo(cbo_fornecedor));
        sql += QStringLiteral(" ORDER BY t.Data_Vencimento, t.Local_Cobranca, t.Empresa");
        rs = gConexao->AbreRecordset(sql, params);
    }
    std::map<int, QString> nomesLocais;
    // The map keeps one entry for each place and sorts by code, so locais, and with it the rows of
    // each day, follow the code and not the name.
    for (int i = 0; i < rs.count(); ++i)
        nomesLocais[rs.at(i, QStringLiteral("Local_Cobranca")).toInt()] = rs.at(i, QStringLiteral("NomeLocal")).toString();
    std::vector<int> locais;
    for (const auto& [codigoLocal, nome] : nomesLocais) locais.push_back(codigoLocal);
    MatrizResumo m(dias, locais);
    for (int i = 0; i < rs.count(); ++i) {
        const int empresa = rs.at(i, QStringLiteral("Empresa")).toInt();
        int coluna = 0;
        // The query asks only for the stations in this list, so a column from 1 up is found for
        // every row and the starting 0 does not reach soma.
        for (size_t c = 0; c < colunas.empresas.size(); ++c)
            if (colunas.empresas[c].first == empresa) coluna = int(c) + 1;
        // A payable due on the initial date is day 1; the query's range keeps the result between 1
        // and dias.
        const int dia = int(inicio.daysTo(rs.at(i, QStringLiteral("Data_Vencimento")).toDate())) + 1;
        const int local = rs.at(i, QStringLiteral("Local_Cobranca")).toInt();
        // The added 1 skips index 0, which holds the total of the places.
        const size_t l = size_t(std::find(locais.begin(), locais.end(), local) - locais.begin()) + 1;
        m.soma(dia, l, coluna, rs.at(i, QStringLiteral("Valor")).toCurrency());
    }

    double Y = 0;
    ImprimeCabecalhoResumo(p, colunas, Y);
    // Prints one row of the matrix at the current Y: places aligned left, days and the grand total
    // centred. All 11 columns get a value, zero where nothing was added, and the last column takes
    // the total from index 0.
    auto linha = [&](const QString& primeira, bool centrada, int dia, size_t local) {
        if (centrada) ImprimeCentro(p, primeira, 0.5, 2.5, Y, true);
        else ImprimeEsquerda(p, primeira, 0.5, 2.5, Y, true);
        for (int c = 1; c <= kColunasResumo; ++c) ImprimeDireita(p, valorTexto(m.at(dia, local, c)), 0.5 + 2 * c, 2.5 + 2 * c, Y, true);
        ImprimeDireita(p, valorTexto(m.at(dia, local, 0)), 24.5, 26.5, Y, true);
    };
    const kvt::Currency zero;
    for (int d = 1; d <= dias; ++d) {
        // Days whose total is not above zero get no rows, and the same test below drops places
        // with nothing due on that day.
        if (!(m.at(d, 0, 0) > zero)) continue;
        for (size_t l = 1; l <= locais.size(); ++l) {
            if (!(m.at(d, l, 0) > zero)) continue;
            // The page is tested only before a place's row. The day's total is printed without a
            // test, so it stays on the same page as the last of its places.
            if (Y >= 18) ImprimeCabecalhoResumo(p, colunas, Y);
            Y += 0.5;
            linha(nomesLocais[locais[l - 1]], false, d, l);
        }
        Y += 0.5;
        // Day 1 is the initial date itself, hence d - 1.
        linha(dataCm(inicio.addDays(d - 1)), true, d, 0);
        p.Line(0.5, Y + 0.5, 26.5, Y + 0.5);
        Y += 0.1;
    }
    // After the days, one row for each place over the whole range, read from day 0 of the matrix.
    for (size_t l = 1; l <= locais.size(); ++l) {
        if (!(m.at(0, l, 0) > zero)) continue;
        if (Y > 18) ImprimeCabecalhoResumo(p, colunas, Y);
        Y += 0.5;
        linha(nomesLocais[locais[l - 1]], false, 0, l);
    }
    Y += 0.6;
    // Kept as the top of the TOTAL row, since the closing lines of the last page are measured from
    // it.
    const double E = Y;
    linha(QStringLiteral("TOTAL"), true, 0, 0);
    p.Line(0.5, E + 0.5, 26.5, E + 0.5);
    // No further header call will close the last page, so its frame is completed here: the outer
    // edges run from the top at 1, the 12 inner dividers from the heading at 4, all down to the
    // bottom of the TOTAL row.
    p.setDrawWidth(2);
    p.Line(0.5, 4, 26.5, 4);
    p.Line(0.5, 4.5, 26.5, 4.5);
    p.Line(0.5, 1, 0.5, E + 0.5);
    p.Line(26.5, 1, 26.5, E + 0.5);
    for (int i = 1; i <= 12; ++i) p.Line(0.5 + 2 * i, 4, 0.5 + 2 * i, E + 0.5);
    p.Line(0.5, E, 26.5, E);
    p.Line(0.5, E + 0.5, 26.5, E + 0.5);
    p.setFontBold(false);
    imprimiu(p);
    // Restored only after imprimiu has ended the job, so the summary's own pages keep their
    // landscape sheet.
    p.setPaperSize(papel);
    p.setOrientation(orientacao);
}

}  // namespace kvt::payables
