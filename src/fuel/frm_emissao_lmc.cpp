/*
 * Draws the LMC day page in centimetres and runs the form that prints one such page for each day
 * of a period. GeraRelatorio walks the days, takes the figures of each from PaginasLmc, shows its
 * totals on the form and has DesenhaPaginaLmc lay the fixed frame with moldura and the figures
 * with valores. The fuel, its name, the page number and the book are form state, set on leaving
 * the fuel list or in ValidaCampos and used up by the run. Frame and figures keep separate
 * coordinates for the same boxes, so moving a box means changing both functions.
 */
#include "fuel/frm_emissao_lmc.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace kvt::fuel {

using kvt::Currency;
using namespace kvt::shell;

namespace {

// The page origin on the printable area, in centimetres.
constexpr double kX = 2.2;
constexpr double kY = 0.5;

// Delivery lines the graphic page reads; the ones it prints.
constexpr int kEntradasLidas = 21;
constexpr int kEntradasImpressas = 8;

// The mask is read as Latin-1, while the labels of the page are read as UTF-8; keep masks to plain
// ASCII.
QString fmt(Currency v, const char* mascara) { return Format(v, QString::fromLatin1(mascara)); }

// Draws in coordinates measured from the corner of the form: kX and kY are added here and nowhere
// else, so changing them shifts the whole page. The right edge at 17.8 lands at 20.0 cm and the
// bottom at 26.2 lands at 26.7. Methods with x1 and x2 place the text between those two limits.
// The printer is held by reference and must outlive the object.
struct Pagina {
    kvt::print::Printer& p;
    void fonte(double tamanho) { p.setFontSize(tamanho); }
    void em(const QString& t, double x, double y) { ImprimePosicao(p, t, kX + x, kY + y, true); }
    void em(const char* t, double x, double y) { em(QString::fromUtf8(t), x, y); }
    void esquerda(const QString& t, double x1, double x2, double y) { ImprimeEsquerda(p, t, kX + x1, kX + x2, kY + y, true); }
    void direita(const QString& t, double x1, double x2, double y) { ImprimeDireita(p, t, kX + x1, kX + x2, kY + y, true); }
    void centro(const QString& t, double x1, double x2, double y) { ImprimeCentro(p, t, kX + x1, kX + x2, kY + y, true); }
    void centroValor(const QString& t, double x1, double x2, double y) { ImprimeCentroValor(p, t, kX + x1, kX + x2, kY + y, true); }
    void direitaValor(const QString& t, double x1, double x2, double y) { ImprimeDireitaValor(p, t, kX + x1, kX + x2, kY + y, true); }
    void linha(double x1, double y1, double x2, double y2) { p.Line(kX + x1, kY + y1, kX + x2, kY + y2); }
};

// Draws what is the same on any day: rules, labels and the company's heading. The pen goes from 8
// for the outer frame to 6 for the heading and 3 for the inner grid, and a width or font size
// stays in force until the next one is set, so the order of the calls matters.
void moldura(Pagina& g, const cEmpresa* e)
{
    kvt::print::Printer& p = g.p;
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(false);
    g.fonte(34);
    p.setDrawWidth(8);
    g.linha(0, 0, 17.8, 0);
    g.linha(17.8, 0, 17.8, 26.2);
    g.linha(17.8, 26.2, 0, 26.2);
    g.linha(0, 26.2, 0, 0);
    // Without a company the strip above 1.4 stays empty and loses its rule; the rest of the form
    // does not move.
    if (e) {
        g.fonte(12);
        p.setDrawWidth(6);
        g.em(QString(e->Nome).toUpper(), 0.8, 0.2);
        g.em(QStringLiteral("CNPJ: ") + FormataCnpj(e->CGC), 0.8, 0.8);
        g.em(QStringLiteral("Inscrição Estadual.: ") + QString(e->InscricaoEstadual), 8.8, 0.8);
        g.linha(0, 1.4, 17.8, 1.4);
    }
    g.fonte(14);
    p.setDrawWidth(6);
    g.em("LIVRO DE MOVIMENTAÇÃO DE COMBUSTÍVEIS (L.M.C.)", 0.8, 1.6);
    g.fonte(8);
    g.em("Folha:", 14.6, 1.75);
    p.setDrawWidth(3);
    for (double y : {2.3, 3.1, 3.9, 4.7, 5.5, 6.1, 8.7, 9.3, 10.2, 10.8, 14.8, 15.6, 16.8, 17.6, 23.4, 24.0, 25.6})
        g.linha(0, y, 17.8, y);
    g.linha(10, 18.4, 17.8, 18.4);
    g.linha(10, 21.3, 17.8, 21.3);
    g.linha(0, 18.9, 10, 18.9);
    g.linha(3.4, 24.8, 17.8, 24.8);
    // Tank cells are 2 cm wide. In the opening row the long bars at 2, 4, 6 and so on part the
    // tanks, and the short ones at 1.4, 3.4 and so on part the word from the number. The closing
    // row repeats this 3.4 further right. The bar at 10 also divides the two halves of the page,
    // so it runs down to 23.4.
    const struct { double x, y1, y2; } verticais[] = {
        {14.8, 2.3, 3.1}, {1.4, 3.9, 4.7},  {3.4, 3.9, 4.7},   {5.4, 3.9, 4.7},   {7.4, 3.9, 4.7},   {9.4, 3.9, 4.7},
        {11.4, 3.9, 4.7}, {2, 3.9, 5.5},    {4, 3.9, 5.5},     {6, 3.9, 5.5},     {8, 3.9, 5.5},     {12, 3.9, 5.5},
        {10, 3.9, 23.4},  {13.6, 5.5, 17.6}, {2, 10.2, 14.8},  {4.5, 10.2, 14.8}, {7.2, 10.2, 14.8}, {3.4, 24.0, 25.6},
        {5.4, 24.0, 25.6}, {7.4, 24.0, 25.6}, {9.4, 24.0, 25.6}, {11.4, 24.0, 25.6}, {13.4, 24.0, 25.6}, {15.4, 24.0, 25.6},
        {4.8, 24.0, 24.8}, {6.8, 24.0, 24.8}, {8.8, 24.0, 24.8}, {10.8, 24.0, 24.8}, {12.8, 24.0, 24.8}, {14.8, 24.0, 24.8},
    };
    for (const auto& v : verticais) g.linha(v.x, v.y1, v.x, v.y2);
    // A label's y is the rule above it plus a small margin, as in 3.35 under the rule at 3.1.
    // Moving a rule therefore means moving its labels, and the figures in valores as well.
    const struct { const char* texto; double x, y; } rotulos[] = {
        {"1 Produto:", 0.1, 2.55},
        {"2 Data:", 15, 2.55},
        {"3 Estoque de abertura (medição física no início do dia)", 0.1, 3.35},
        {"Tanque", 0.2, 4.15}, {"Tanque", 2.2, 4.15}, {"Tanque", 4.2, 4.15}, {"Tanque", 6.2, 4.15}, {"Tanque", 8.2, 4.15},
        {"Tanque", 10.2, 4.15},
        {"3.1 Estoque de abertura", 12.2, 4.15},
        {"4 Volume recebido no dia (em litros)", 0.1, 5.65},
        {"4.1 Nr. tanque descarga", 10.1, 5.65},
        {"4.2 Volume recebido", 13.7, 5.65},
        {"4.3 Total recebido", 10.1, 8.85},
        {"4.4 Volume disponível", 10.1, 9.4},
        {"(3.1 + 4.3)", 11, 9.8},
        {"5 Volume vendido no dia (em litros)", 0.1, 9.6},
        {"5.1 Tanque", 0.1, 10.35}, {"5.2 Bico", 2.1, 10.35}, {"5.3 + Fechamento", 4.6, 10.35},
        {"5.4 - Abertura", 7.3, 10.35}, {"5.5 - Aferição", 10.1, 10.35}, {"5.6 = vendas no bico", 13.7, 10.35},
        {"10 Valor das vendas", 0.1, 15.05},
        {"5.7 Vendas no dia", 10.1, 15.05},
        {"10.1 Valor das vendas do dia", 0.1, 15.75},
        {"(5.7 x Preço bomba)", 1.1, 16.25},
        {"6 Estoque escritural", 10.1, 15.75},
        {"(4.4 - 5.7)", 11, 16.25},
        {"10.2 Valor acumulado no mês", 0.1, 17.05},
        {"7 Estoque fechamento (9.1)", 10.1, 17.05},
        {"11 Para uso do revendedor", 0.1, 17.85},
        {"8 - Perdas + sobras (*)", 10.1, 17.85},
        {"12 Destinado a fiscalização DNC", 10.1, 18.6},
        {"13 Observações", 0.1, 19.1},
        {"Outros orgãos fiscais", 10.1, 21.5},
        {"Conciliação dos Estoques", 7.3, 23.5},
        {"9 Fechamento físico", 0.1, 24.5},
        {"Tanque", 3.6, 24.2}, {"Tanque", 5.6, 24.2}, {"Tanque", 7.6, 24.2}, {"Tanque", 9.6, 24.2}, {"Tanque", 11.6, 24.2},
        {"Tanque", 13.6, 24.2},
        {"9.1  Total", 15.6, 24.2},
        {"(*) Atenção se o resultado for negativo, pode estar havendo vazamento do produto para o meio ambiente", 0.5, 25.8},
    };
    for (const auto& r : rotulos) g.em(r.texto, r.x, r.y);
    // Five prepared lines from 6.25 to 8.25, at the spacing valores uses for up to five
    // deliveries.
    for (int y = 0; y < 5; ++y) {
        g.em("Nota fiscal nr.:", 0.1, 6.25 + 0.5 * y);
        g.em("de", 6.6, 6.25 + 0.5 * y);
    }
}

// Fills the frame from top to bottom for one day. Nothing is computed here beyond positions and
// the cut to what fits: the totals come ready in v.
void valores(Pagina& g, const PaginaLmc& v, const QString& nome, int numero)
{
    const QString dia = Format(v.data, QStringLiteral("Short Date"));
    g.fonte(16);
    g.centro(Format(numero, QStringLiteral("000")), 15.3, 18, 1.6);
    g.esquerda(nome, 1.4, 14.8, 2.4);
    g.fonte(10);
    g.centro(dia, 15.85, 17.8, 2.5);
    int i = 0;
    // i counts the tanks printed, not those read, so an entry without a number leaves no gap. With
    // numbers 1, 0 and 3, tank 3 takes the second cell: its number at 3.6, its litres centred
    // between 2 and 4. Tanks beyond kTanquesPagina are dropped.
    for (const TanqueLmc& t : v.abertura) {
        if (t.numero <= 0) continue;
        if (i >= kTanquesPagina) break;
        g.em(QString::number(t.numero), 2 * i + 1.6, 4.15);
        g.centroValor(fmt(t.litros, "###,##0.00"), 2 * i, 2 * i + 2, 4.95);
        ++i;
    }
    g.direita(fmt(v.estoqueAbertura, "###,##0.00"), 12, 16.8, 4.95);

    // From the sixth line on, the normal spacing would run into 4.3 and 4.4.
    const int n = int(v.entradas.size());
    const bool compacta = n >= 6;
    // Five deliveries give five lines, the last at 8.25. Seven give seven lines at the tight
    // spacing, the last at 6.1 + 0.3 * 6 = 7.9. Twelve give eight, the last at 8.2, still above
    // the rule at 8.7.
    const int linhas = std::min(n, compacta ? kEntradasImpressas : 5);
    g.fonte(compacta ? 7 : 10);
    for (int k = 0; k < linhas; ++k) {
        // The date column repeats the page's own day.
        const EntradaLmc& e = v.entradas[k];
        const double y = compacta ? 6.1 + 0.3 * k : 6.25 + 0.5 * k;
        g.esquerda(e.nota, 1.9, 6.5, y);
        g.centro(dia, 6.9, 10, y);
        g.centro(QString::number(e.tanque), 10, 13.6, y);
        g.direitaValor(fmt(e.litros, "###,##0.00"), 13.6, 16.8, y);
    }
    if (n > kEntradasImpressas) {
        g.fonte(16);
        g.esquerda(QStringLiteral("..."), 16.15, 16.8, 8.1);
    }
    g.fonte(10);
    g.direita(fmt(v.totalRecebido, "###,##0.00"), 13.6, 16.8, 8.85);
    g.direita(fmt(v.volumeDisponivel, "###,##0.00"), 13.6, 16.8, 9.7);

    g.fonte(9);
    int k = 0;
    // Nozzles out of range or without a totalizer are skipped before k moves on, so the lines
    // printed stay together: the first at 10.8, the second at 11.1. The box ends at 14.8, which
    // leaves room for thirteen steps of 0.3; a larger kLinhasBicoPagina would need a taller box.
    for (const BicoLmc& b : v.bicos) {
        if (b.bico < 1 || b.bico > kBicosPagina || !b.temTotalizador()) continue;
        if (k >= kLinhasBicoPagina) break;
        const double y = 10.8 + 0.3 * k++;
        g.centro(QString::number(b.tanque), 0, 2, y);
        g.centro(QString::number(b.bico), 2, 4.5, y);
        g.direita(fmt(b.fechamento, "###,###.00"), 4.5, 6.8, y);
        g.direita(fmt(b.abertura, "###,###.00"), 7.2, 9.6, y);
        g.direita(fmt(b.afericao, "###,##0.00"), 10, 13, y);
        g.direita(fmt(b.vendas(), "###,##0.00"), 13.6, 16.8, y);
    }
    g.fonte(10);
    g.direita(fmt(v.vendasDia, "###,##0.00"), 13.6, 16.8, 15.05);
    g.direita(fmt(v.valorDia, "#,###,###,##0.00"), 6.3, 9.6, 16.25);
    g.direita(fmt(v.estoqueEscritural, "###,###.00"), 13.6, 16.8, 16.25);
    g.direita(fmt(v.valorMes, "#,###,###,##0.00"), 6.3, 9.6, 17.05);
    g.direita(fmt(v.estoqueFechamento, "###,###.00"), 13.6, 16.8, 17.05);
    // The second section of the mask is for negative values: -12.5 is written as 12.50 in
    // parentheses.
    g.direita(fmt(v.perdasSobras, "###,##0.00;(###,##0.00)"), 13.6, 16.8, 17.85);
    // The three remarks are 0.8 apart; the note on attached invoices below takes the next step,
    // 22.3.
    const double obs[] = {19.9, 20.7, 21.5};
    for (int o = 0; o < 3; ++o) g.esquerda(v.observacao[o], 0.1, 10, obs[o]);
    if (n > kEntradasImpressas) {
        // The message appears while the page is being drawn and holds the run until it is
        // answered, once for each day with more than eight deliveries. It depends on the same
        // count as the "..." mark, so the mark, the message and the note on the page come
        // together.
        kvt::ui::MsgBox(QStringLiteral("Neste dia, teve mais de 8 NF de Entrada de Combustível.\r\n"
                                       "Como no papel do LMC impresso cabe apenas 8 NF.\r\n"
                                       "Então DEVE ser impresso o Relatório de Entrada de Combustiveis da Data: ") +
                            dia + QStringLiteral(".\r\nE anexa-lo para encadernamento.\r\n"
                                                 "Em caso de dúvida, entre em contato com o suporte técnico."),
                        kvt::ui::vbInformation, QStringLiteral("Estouro de capacidade de QTD de NF"));
        g.esquerda(QStringLiteral("** NOTAS DE ENTRADAS NO RELATÓRIO EM ANEXO"), 0.1, 10, 22.3);
    }
    i = 0;
    // Same rule as for the opening tanks, moved 3.4 to the right: the first cell runs from 3.4 to
    // 5.4 and has its number at 5.
    for (const TanqueLmc& t : v.fechamento) {
        if (t.numero <= 0) continue;
        if (i >= kTanquesPagina) break;
        g.em(QString::number(t.numero), 2 * i + 5, 24.2);
        g.centroValor(fmt(t.litros, "###,##0.00"), 2 * i + 3.4, 2 * i + 5.4, 25.1);
        ++i;
    }
    g.centro(fmt(v.totalFechamento, "###,##0.00"), 15.4, 17.8, 25.2);
}

}  // namespace

// Draws on the current page and neither starts nor ends one; that is up to the caller. The scale
// is set first because the coordinates that follow are centimetres. A null empresa is allowed and
// leaves the heading out.
void DesenhaPaginaLmc(kvt::print::Printer& p, const PaginaLmc& pagina, const QString& nomeCombustivel, int numero,
                      const cEmpresa* empresa)
{
    p.setScaleMode(kvt::print::vbCentimeters);
    Pagina g{p};
    moldura(g, empresa);
    valores(g, pagina, nomeCombustivel, numero);
}

// Each item is the code padded to two characters, " - " and the name, and the form takes it apart
// by position: left(2) for the code, mid(5) for the name. Changing this layout breaks those reads.
// A one-letter code keeps its padding, so "A" comes back as "A ".
QStringList CombustiveisLmc(const QString& ordem)
{
    // ORDER BY cannot take its columns as a bound value, so ordem is joined to the text and has to
    // be a list of column names.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY ") + ordem, {gEmpresa});
    QStringList lista;
    for (int r = 0; r < rs.count(); ++r)
        lista << rs.at(r, 0).toString().leftJustified(2, u' ') + QStringLiteral(" - ") + rs.at(r, 1).toString();
    return lista;
}

// The widgets are children of frm_dados, itself a child of tela, so Qt frees them; the returned
// struct only borrows the pointers. The grid comes back with its two date rows, ready for
// AdicionaLinhasQuadro to extend.
QuadroPeriodoLmc MontaQuadroPeriodoLmc(TelaRelatorio* tela, const char* rotuloInicial, const char* rotuloFinal)
{
    QuadroPeriodoLmc q;
    q.frm_dados = new QGroupBox(tela);
    q.frm_dados->setObjectName(QStringLiteral("frm_dados"));
    q.grade = new QGridLayout(q.frm_dados);
    q.msk_data_i = CampoData(q.frm_dados, "msk_data_i");
    q.cmd_data_i = Botao(q.frm_dados, "cmd_data_i", QStringLiteral("..."));
    q.msk_data_f = CampoData(q.frm_dados, "msk_data_f");
    q.cmd_data_f = Botao(q.frm_dados, "cmd_data_f", QStringLiteral("..."));
    AdicionaLinhasQuadro(q, {{rotuloInicial, q.msk_data_i, q.cmd_data_i}, {rotuloFinal, q.msk_data_f, q.cmd_data_f}});
    tela->areaCampos()->addWidget(q.frm_dados);
    return q;
}

void AdicionaLinhasQuadro(const QuadroPeriodoLmc& q, std::initializer_list<LinhaQuadro> linhas)
{
    int l = q.grade->rowCount();
    // QGridLayout reports one row even when empty, so the first cell tells an empty grid from one
    // with a single row. Without this test the first field would start in row 1.
    if (l == 1 && !q.grade->itemAtPosition(0, 0)) l = 0;
    for (const LinhaQuadro& r : linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(r.rotulo), q.frm_dados);
        // The buddy is what makes the "&" letter of the label move the focus to the field.
        rotulo->setBuddy(r.campo);
        q.grade->addWidget(rotulo, l, 0);
        q.grade->addWidget(r.campo, l, 1);
        // A row without a button leaves the third column free.
        if (r.botao) q.grade->addWidget(r.botao, l, 2);
        ++l;
    }
}

frm_emissao_lmc::frm_emissao_lmc(QWidget* parent) : TelaRelatorio(QStringLiteral("frm_emissao_lmc"), parent)
{
    setWindowTitle(QStringLiteral("Emissão do L.M.C."));
    // Form_Activate records the opening itself, so the base form is told not to.
    setAuditoriaAbertura(false);
    // Hiding the button closes one way to the preview; Form_KeyDown closes the other by swallowing
    // F9.
    cmd_visualizar->hide();
    const QuadroPeriodoLmc q = MontaQuadroPeriodoLmc(this, "&Data inicial", "D&ata final");
    frm_dados = q.frm_dados;
    msk_data_i = q.msk_data_i;
    cmd_data_i = q.cmd_data_i;
    msk_data_f = q.msk_data_f;
    cmd_data_f = q.cmd_data_f;
    cbo_combustivel = new QComboBox(frm_dados);
    cbo_combustivel->setObjectName(QStringLiteral("cbo_combustivel"));
    txt_pagina = new QLineEdit(frm_dados);
    txt_pagina->setObjectName(QStringLiteral("txt_pagina"));
    AdicionaLinhasQuadro(q, {{"&Combustível", cbo_combustivel}, {"&Página", txt_pagina}});
    QGridLayout* grade = q.grade;
    // The grid already has four rows here, two dates, fuel and page, so the seven totals take rows
    // 4 to 10.
    int l = grade->rowCount();
    // Each entry carries the address of a member, so the loop can create the label and store it in
    // the right field.
    const struct { const char* rotulo; const char* nome; QLabel** campo; } totais[] = {
        {"Estoque de Abertura", "lbl_estoque_abertura", &lbl_estoque_abertura},
        {"Total Recebido", "lbl_total_recebido", &lbl_total_recebido},
        {"Vendas no Dia", "lbl_vendas_dia", &lbl_vendas_dia},
        {"Total das Aferições", "lbl_afericao", &lbl_afericao},
        {"Estoque Escritural", "lbl_estoque_escritural", &lbl_estoque_escritural},
        {"Estoque Fechamento", "lbl_estoque_fechamento", &lbl_estoque_fechamento},
        {"- Perdas + Sobras", "lbl_perdas_sobras", &lbl_perdas_sobras},
    };
    for (const auto& t : totais) {
        grade->addWidget(new QLabel(QString::fromUtf8(t.rotulo), frm_dados), l, 0);
        *t.campo = new QLabel(frm_dados);
        (*t.campo)->setObjectName(QString::fromLatin1(t.nome));
        (*t.campo)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(*t.campo, l++, 1);
    }
    // The tab order is the path that Enter follows in the KeyPress handlers; a new field has to be
    // placed in both.
    setTabOrder(msk_data_i, msk_data_f);
    setTabOrder(msk_data_f, cbo_combustivel);
    setTabOrder(cbo_combustivel, txt_pagina);
    setTabOrder(txt_pagina, cmd_imprimir);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(cbo_combustivel, [this](int& k) { cbo_combustivel_KeyPress(k); })
        .keyPress(txt_pagina, [this](int& k) { txt_pagina_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .gotFocus(txt_pagina, [this] { txt_pagina_GotFocus(); })
        .lostFocus(txt_pagina, [this] { txt_pagina_LostFocus(); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void frm_emissao_lmc::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    // An invalid first date replaces both dates with the whole previous month: in mid-March the
    // period runs from the first to the last day of February. A valid one leaves both alone.
    if (!EhData(msk_data_i->text())) {
        const QDate hoje = kvt::clock::today();
        msk_data_i->setText(PrimeiroDiaMesAnterior(hoje));
        msk_data_f->setText(UltimoDiaMesAnterior(hoje));
    }
    // The list is reloaded on each activation and left without a selection; combustivel_ is
    // emptied to match, so the fuel must be picked again.
    cbo_combustivel->clear();
    cbo_combustivel->addItems(CombustiveisLmc(QStringLiteral("Ordem, Nome")));
    cbo_combustivel->setCurrentIndex(-1);
    combustivel_.clear();
}

void frm_emissao_lmc::Form_KeyDown(int& keyCode, int shift)
{
    // The book goes straight to the printer: no preview key.
    if (keyCode == vbKeyF9) return;
    TelaRelatorio::Form_KeyDown(keyCode, shift);
}

void frm_emissao_lmc::msk_data_i_KeyPress(int& k) { if (TeclaEnter(k)) msk_data_f->setFocus(); }
void frm_emissao_lmc::msk_data_f_KeyPress(int& k) { if (TeclaEnter(k)) cbo_combustivel->setFocus(); }
void frm_emissao_lmc::cbo_combustivel_KeyPress(int& k) { if (TeclaEnter(k)) txt_pagina->setFocus(); }

void frm_emissao_lmc::txt_pagina_KeyPress(int& k)
{
    // Enter is dealt with before the digit filter and never reaches it.
    if (TeclaEnter(k)) {
        cmd_imprimir->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

// Selects the first five characters, the day and month of a date written day first, so that typing
// over them keeps the year.
void frm_emissao_lmc::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 5); }
void frm_emissao_lmc::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 5); }
void frm_emissao_lmc::txt_pagina_GotFocus() { txt_pagina->selectAll(); }

// A typed number enters pagina_ here and takes the place of the one from the book. Digits are kept
// and padded to three places: 7 becomes 007, while 1234 stays whole. A field without digits leaves
// pagina_ as it was, and ValidaCampos then looks the number up.
void frm_emissao_lmc::txt_pagina_LostFocus()
{
    const QString digitos = SomenteNumeros(txt_pagina->text());
    if (digitos.isEmpty()) return;
    pagina_ = digitos.toInt();
    txt_pagina->setText(Format(pagina_, QStringLiteral("##000")));
}

// The list cannot be left without a choice: the focus comes back. With a valid first date, leaving
// it also recomputes the page, which replaces a number typed earlier.
void frm_emissao_lmc::cbo_combustivel_LostFocus()
{
    if (cbo_combustivel->currentIndex() < 0) {
        cbo_combustivel->setFocus();
        return;
    }
    combustivel_ = cbo_combustivel->currentText().left(2);
    nome_ = cbo_combustivel->currentText().mid(5);
    if (EhData(msk_data_i->text())) calculaPagina(LeData(msk_data_i->text()));
}

// Finds the book for the day and takes the page number from it. The fuel's place in the list,
// counted from 1, is part of the query, so the sorting chosen in Form_Activate matters here. When
// there is no book, the field and pagina_ are both cleared so that no number of another fuel or
// date lingers.
void frm_emissao_lmc::calculaPagina(const QDate& dia)
{
    livro_ = PaginaLivroLmc(gEmpresa, combustivel_, cbo_combustivel->currentIndex() + 1, dia);
    if (!livro_) {
        kvt::ui::MsgBox(QStringLiteral("Não existe Livro do Lmc Cadastrado!"), kvt::ui::vbInformation,
                        QStringLiteral("Dados Inexistente"));
        txt_pagina->clear();
        pagina_ = 0;
        return;
    }
    pagina_ = livro_->pagina;
    txt_pagina->setText(Format(pagina_, QStringLiteral("000")));
}

void frm_emissao_lmc::cmd_data_i_Click()
{
    // When the calendar answers with a period, the end date is passed over and the focus goes to
    // the fuel. The cast gives both branches of the conditional a common type.
    const EscolhaCalendario e = CalendarioDaCaixa(msk_data_i, msk_data_i, msk_data_f, QString());
    (e == EscolhaCalendario::Periodo ? static_cast<QWidget*>(cbo_combustivel) : msk_data_f)->setFocus();
}

void frm_emissao_lmc::cmd_data_f_Click()
{
    CalendarioDaCaixa(msk_data_f, msk_data_i, msk_data_f, QString());
    cbo_combustivel->setFocus();
}

// The answer is always false, which lets ValidaCampos refuse and return in one statement.
bool frm_emissao_lmc::recusa(QWidget* campo, const QString& mensagem)
{
    kvt::ui::MsgBox(mensagem, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    campo->setFocus();
    return false;
}

bool frm_emissao_lmc::ValidaCampos()
{
    // Both dates are checked before they are compared. Equal dates pass and give a run of one day.
    if (!EhData(msk_data_i->text())) return recusa(msk_data_i, QStringLiteral("Informe a data inicial."));
    if (!EhData(msk_data_f->text())) return recusa(msk_data_f, QStringLiteral("Informe a data final."));
    if (LeData(msk_data_f->text()) < LeData(msk_data_i->text()))
        return recusa(msk_data_f, QStringLiteral("Data final deve ser maior que a data inicial."));
    if (cbo_combustivel->currentIndex() < 0) return recusa(cbo_combustivel, QStringLiteral("Selecione um combustível."));
    combustivel_ = cbo_combustivel->currentText().left(2);
    nome_ = cbo_combustivel->currentText().mid(5);
    // An empty page field takes both number and book from the first date. With a typed number only
    // the book is fetched, and only if none is loaded, so the number stands while GeraRelatorio
    // still has the book for the volume's end and the change of month.
    if (SomenteNumeros(txt_pagina->text()).isEmpty()) calculaPagina(LeData(msk_data_i->text()));
    else if (!livro_) livro_ = PaginaLivroLmc(gEmpresa, combustivel_, cbo_combustivel->currentIndex() + 1, LeData(msk_data_i->text()));
    return true;
}

QString frm_emissao_lmc::TextoAuditoria(bool) const
{
    return QStringLiteral("Data I:") + msk_data_i->text() + QStringLiteral(" Data F:") + msk_data_f->text() +
           QStringLiteral(" Comb:") + cbo_combustivel->currentText() + QStringLiteral(" Pagina:") + txt_pagina->text();
}

// Called for each day, so after a run the labels show the last day processed. The masks have at
// most one decimal, so the form may show 1,234.6 where the page has 1,234.56.
void frm_emissao_lmc::mostraTotais(const PaginaLmc& p)
{
    lbl_estoque_abertura->setText(Format(p.estoqueAbertura, QStringLiteral("######,#")));
    lbl_total_recebido->setText(Format(p.totalRecebido, QStringLiteral("###,###")));
    lbl_vendas_dia->setText(Format(p.vendasDia, QStringLiteral("###,###.0")));
    lbl_afericao->setText(Format(p.afericaoDia, QStringLiteral("###,###.0")));
    lbl_estoque_escritural->setText(Format(p.estoqueEscritural, QStringLiteral("###,###.0")));
    lbl_estoque_fechamento->setText(Format(p.estoqueFechamento, QStringLiteral("###,###.0")));
    lbl_perdas_sobras->setText(Format(p.perdasSobras, QStringLiteral("###,###.0;(###,###.0)")));
}

// Prints from the first date to the last, moving pagina_ on with the day, and stops early when the
// book ends, the new month has no book or the printer fails. The result is true if at least one
// page was printed, even when the run stopped halfway. It counts on ValidaCampos having set the
// fuel, its name, the page and the book.
bool frm_emissao_lmc::GeraRelatorio(bool)
{
    const QDate fim = LeData(msk_data_f->text());
    // Besides the result, this count marks the first page: before it there is no new book block to
    // look up and no page break to make.
    int impressas = 0;
    // Read at the first page the run prints: the run's rows, and the company that heads its pages.
    std::optional<PaginasLmc> paginas;
    // Declared outside the loop because every page is drawn with a pointer to it; comEmpresa tells
    // whether it was found.
    cEmpresa empresa;
    bool comEmpresa = false;
    // A run that starts on day 1 keeps the page on the form; only a later day 1 fetches the new
    // month's block. From 30 January at page 30, the 31st gets 31 and 1 February the first page of
    // the new block.
    for (QDate dia = LeData(msk_data_i->text()); dia <= fim; dia = dia.addDays(1), ++pagina_) {
        // A fuel numbered in a block of a volume of all fuels starts the new month's block.
        if (dia.day() == 1 && impressas > 0 && livro_ && livro_->todos) {
            livro_ = PaginaLivroLmc(gEmpresa, combustivel_, cbo_combustivel->currentIndex() + 1, dia);
            // Numbered on, the month's pages would fall on another fuel's block.
            if (!livro_) {
                kvt::ui::MsgBox(QStringLiteral("Não existe Livro do Lmc Cadastrado!"), kvt::ui::vbInformation,
                                QStringLiteral("Dados Inexistente"));
                break;
            }
            pagina_ = livro_->pagina;
        }
        // Tested before the rows are read, so a run whose first page is already past the book
        // reads nothing and prints nothing.
        if (PaginaAlemDoLivro(livro_, pagina_, dia)) break;
        if (!paginas) {
            // One object covers the rest of the period, from this day to the last, and later days
            // are taken from it.
            paginas.emplace(gEmpresa, combustivel_, dia, fim);
            comEmpresa = empresa.LocalizarCodigo(gEmpresa);
        }
        const PaginaLmc p = paginas->pagina(dia);
        AvisaPaginaLmc(p, kEntradasLidas, kLinhasBicoPagina, false);
        mostraTotais(p);
        kvt::print::Printer& impressora = Printer();
        // On the PDF printer the days are the pages of one file, asked for once; a printer
        // takes each day as a job of its own.
        const bool umArquivo = impressora.target() == kvt::print::Printer::Target::Pdf;
        // The break comes before the second and later days, not after each one, so the file does
        // not end in a blank page.
        if (umArquivo && impressas > 0) impressora.NewPage();
        DesenhaPaginaLmc(impressora, p, nome_, pagina_, comEmpresa ? &empresa : nullptr);
        if (umArquivo) {
            if (impressora.failed()) break;   // told once the file is closed
        } else if ((!impressora.EndDoc() || impressora.failed()) && !impressora.cancelled()) {
            kvt::ui::MsgBox(impressora.lastError(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
            break;
        }
        ++impressas;
    }
    // The PDF is closed here however the loop ended, which is also where a failure that broke the
    // loop is reported. The days share one file, so if it failed none of them counts as printed. A
    // cancelled file brings no message.
    if (kvt::print::Printer& impressora = Printer(); impressora.target() == kvt::print::Printer::Target::Pdf) {
        if ((!impressora.EndDoc() || impressora.failed()) && !impressora.cancelled())
            kvt::ui::MsgBox(impressora.lastError(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        if (impressora.failed()) impressas = 0;
    }
    // Emptying the field and the book makes the next run look its page up afresh in ValidaCampos
    // instead of going on from this one.
    txt_pagina->clear();
    livro_.reset();
    return impressas > 0;
}

}  // namespace kvt::fuel
