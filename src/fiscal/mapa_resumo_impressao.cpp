/*
 * Prints the day's Mapa Resumo sheet on one landscape page, with one line per sheet record of the
 * date and a totals line under them. The entry function settles the printer, margins,
 * reconciliation mode and number of lines, then runs two passes over one shared state struct. The
 * first pass sets up the page and draws the frame and headings. The second writes company data,
 * lines, totals and footer, records the audit text and ends the document. The line count must be
 * final before the first pass, because everything under the headings is placed from it.
 */
#include "fiscal/mapa_resumo_impressao.h"

#include "fiscal/mapa_resumo_folha.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QWidget>
#include <exception>

namespace kvt::fiscal {

namespace {

using kvt::Currency;

QString valorConferencia(Currency v) { return Format(v, QStringLiteral("###,###,#0.00")); }
QString inteiro(int v) { return Format(v, QStringLiteral("###,###,##0")); }

// One print of the day sheet: the state the entry screen keeps while it prints.
struct ImpressaoDia {
    // Both references belong to others: the printer is the shared one of the Mapa Resumo prints,
    // and `mapa` is the caller's own object, whose current record the print moves when it covers
    // several sheets.
    kvt::print::Printer& p;
    cMapaResumo& mapa;
    // Kept beside `data` because the DATA cell shows the text as it was received, while the coupon
    // query takes the parsed date.
    QString textoData;
    QDate data;
    // ECF handed to the coupon totals query; 0 when all sheets of the date are printed together.
    int ecf = 0;
    // Number of sheet lines. Each one pushes the totals line and the footer down 0.5 cm.
    int n = 1;
    // Reconciliation mode: changes how the line value and the tax are worked out, and adds the
    // coupon figures to the footer.
    bool conferencia = false;
    // Can become true only in reconciliation mode, since the question is asked only there.
    bool saiDiferenca = false;
    MargensMapaResumo m;
    // Sums built line by line in ImpDados. `valorContabil` adds the recorded values and
    // `valorContabilImpresso` the values shown in the column; the two can differ in reconciliation
    // mode, and the difference against the coupons uses the recorded one.
    Currency cancelamentoDesconto, acrescimo, valorContabil, valorContabilImpresso, isentas, naoIncidencia,
        substituicao, icms12, icms17, impostoDebitado;

    // Y of the footer's top, which is also the bottom of the totals line: 5.4 for one sheet, 6.4
    // for three. Both passes place the footer from it, so the frame and its contents move
    // together.
    double B() const { return 4.9 + 0.5 * n; }
    // Puts the origin at the margins, so `m` must be read before this is called.
    PaginaMapaResumo pagina() { return PaginaMapaResumo(p, m.esquerda, m.superior); }

    void ImpGrade();
    void ImpDados(const QString& tela);
};

void ImpressaoDia::ImpGrade()
{
    // Paper and orientation are set first because the scaling that follows depends on the
    // printable width they give.
    PreparaPaginaMapaResumo(p);
    OcupaLarguraImpressa(p, m.esquerda);
    p.setFontName(QStringLiteral("Arial"));
    p.setDrawWidth(1);
    p.setForeColor(kvt::print::vbBlack);
    // The drawing below begins with rules, while a page is opened by text, so a blank text goes
    // out first.
    ImprimeCoordenada(p, m.esquerda, 0, QStringLiteral("  "), true);   // opens the page

    PaginaMapaResumo pg = pagina();
    // Equals B() + 3.1, the depth of the footer box; with one sheet the frame ends at 8.5. Change
    // the two together.
    const double altura = 8 + 0.5 * n;
    const double b = B(), topoTotais = 4.4 + 0.5 * n;
    pg.horizontal(0, 26, 0);
    pg.vertical(0, 0, altura);
    pg.vertical(26, 0, altura);
    pg.horizontal(0, 26, altura);
    for (double y : {1.0, 2.0, 3.0}) pg.horizontal(0, 26, y);
    for (double x : {17.0, 22.0}) pg.vertical(x, 0, 1);
    // This rule serves two header rows at once, the one with the state registration and the one
    // with the CNPJ; the rules at 11 and 19 divide only the lower row.
    pg.vertical(20.1, 1, 3);
    for (double x : {11.0, 19.0}) pg.vertical(x, 2, 3);

    pg.fonte(12, true);
    pg.centro(QStringLiteral("MAPA RESUMO E.C.F. (EQUIPAMENTO EMISSOR DE CUPOM FISCAL) - MR"), 0, 17, 0.25);
    pg.fonte(8, false);
    pg.esquerda(QStringLiteral("NÚMERO"), 17.2, 22, 0.1);
    pg.esquerda(QStringLiteral("DATA"), 22.2, 26, 0.1);
    pg.esquerda(QStringLiteral("NOME"), 0.2, 20, 1.1);
    pg.esquerda(QStringLiteral("INSCRIÇÃO ESTADUAL"), 20.3, 26, 1.1);
    pg.esquerda(QStringLiteral("ENDEREÇO"), 0.2, 11, 2.1);
    pg.esquerda(QStringLiteral("MUNICÍPIO"), 11.2, 19, 2.1);
    pg.esquerda(QStringLiteral("UF"), 19.2, 20.1, 2.1);
    pg.esquerda(QStringLiteral("CNPJ"), 20.4, 26, 2.1);

    // Each entry is one line of text, so a heading of two lines takes two entries with the same x
    // range and different y.
    const TituloColuna titulos[] = {
        {0, 1, "ECF", 3.4}, {0, 1, "Nº", 3.8},
        {1, 3.9, "CONT.DE ORDEM", 3.05}, {1, 3.9, "DE OPERAÇÃO", 3.4}, {1, 2.4, "INICIAL", 3.9}, {2.4, 3.9, "FINAL", 3.9},
        {3.9, 9.3, "TOTALIZADOR GERAL (GT)", 3.2}, {3.9, 6.6, "FINAL", 3.9}, {6.6, 9.3, "INICIAL", 3.9},
        {9.3, 11.3, "CANCELAM.", 3.4}, {9.3, 11.3, "DE ITEM", 3.8},
        {11.3, 13.5, "VALOR", 3.4}, {11.3, 13.5, "CONTÁBIL", 3.8},
        {13.5, 15.33, "SUBSTIT.", 3.75}, {13.5, 15.33, "TRIBUTÁRIA", 4.05},
        {15.33, 17.16, "ISENÇÃO", 3.75}, {15.33, 17.16, "TRIBUTÁRIA", 4.05},
        {17.16, 18.99, "NÃO", 3.75}, {17.16, 18.99, "INCIDÊNCIA", 4.05},
        {18.99, 22.65, "BASE DE CÁLCULO", 3.2}, {18.99, 20.82, "12%", 3.9}, {20.82, 22.65, "17%", 3.9},
        {22.65, 24.48, "IMPOSTO", 3.4}, {22.65, 24.48, "DEBITADO", 3.8},
        {24.48, 26, "CONT.", 3.1}, {24.48, 26, "RED.", 3.5}, {24.48, 26, "Z", 3.9}};
    for (const TituloColuna& t : titulos) pg.centro(QString::fromUtf8(t.texto), t.x1, t.x2, t.y);
    // Joining rules at 3.7 separate the group headings from their sub-columns; the columns listed
    // below with a top of 3.7 hang from them.
    pg.horizontal(1, 9.3, 3.7);
    pg.horizontal(13.5, 22.65, 3.7);
    pg.horizontal(0, 26, 4.4);
    // Column rules: those under a two-level heading start at its joining rule.
    const std::pair<double, double> colunas[] = {{1, 3},      {2.4, 3.7},   {3.9, 3},     {6.6, 3.7},  {9.3, 3},
                                                 {11.3, 3},   {13.5, 3},    {15.33, 3.7}, {17.16, 3.7}, {18.99, 3},
                                                 {20.82, 3.7}, {22.65, 3},  {24.48, 3}};
    // The rules at 1 and 2.4 stop at the top of the totals line, leaving one open cell from 0 to
    // 3.9 for its label; the others run on through the totals.
    for (const auto& [x, topo] : colunas) pg.vertical(x, topo, x == 1 || x == 2.4 ? topoTotais : b);
    for (int i = 1; i <= n; ++i) pg.horizontal(0, 26, 4.4 + 0.5 * i);
    pg.horizontal(0, 26, b);
    pg.centro(QStringLiteral("TOTAIS DO DIA"), 0, 3.9, topoTotais + 0.1);

    pg.centro(QStringLiteral("OBSERVAÇÕES"), 0, 13, b + 0.1);
    pg.centro(QStringLiteral("RESPONSÁVEL PELO ESTABELECIMENTO"), 13, 26, b + 0.1);
    pg.horizontal(0, 26, b + 0.5);
    pg.esquerda(QStringLiteral("NOME"), 13.2, 26, b + 0.6);
    pg.horizontal(13, 26, b + 1.8);
    pg.esquerda(QStringLiteral("FUNÇÃO"), 13.2, 19, b + 1.9);
    pg.esquerda(QStringLiteral("ASSINATURA"), 19.2, 26, b + 1.9);
    pg.vertical(13, b, b + 3.1);
    pg.vertical(19, b + 1.8, b + 3.1);
    pg.fonte(6, false);
    // Sits at the frame's bottom edge, just outside the box.
    pg.direita("V." + gVersao, 24, 26, b + 3.1);
}

void ImpressaoDia::ImpDados(const QString& tela)
{
    PaginaMapaResumo pg = pagina();
    cEmpresa empresa;
    empresa.LocalizarCodigo(gEmpresa);
    pg.fonte(12, false);
    // The number is that of the first sheet printed, as `mapa` has not been advanced yet.
    if (!kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("MapaResumoOcultaNumero")))
        pg.centro(inteiro(mapa.Numero), 17, 22, 0.4);
    pg.centro(textoData, 22, 26, 0.4);
    pg.esquerda(empresa.Nome, 0.2, 20, 1.4);
    pg.esquerda(empresa.InscricaoEstadual, 20.3, 26, 1.4);
    pg.esquerda(empresa.Endereco.trimmed() + QStringLiteral(", ") + empresa.Bairro.trimmed(), 0.2, 11, 2.4);
    pg.esquerda(empresa.Cidade, 11.2, 19, 2.4);
    pg.centro(empresa.UF, 19, 20.1, 2.4);
    pg.esquerda(FormataCnpj(empresa.CGC), 20.3, 26, 2.4);

    pg.fonte(9, false);
    for (int i = 1; i <= n; ++i) {
        const double y = 3.95 + 0.5 * i;
        // Net of surcharges: 10.00 cancelled plus 5.00 discount less 2.00 surcharge prints 13.00.
        const Currency cancelamento = mapa.CancelamentoItem + mapa.Desconto - mapa.Acrescimo;
        // In reconciliation mode the value comes from the movement of the grand total, so
        // 15,250.75 less 15,000.50 prints 250.25 whatever value was recorded.
        const Currency valor = conferencia ? (mapa.TotalizadorGeralFinal - mapa.TotalizadorGeralInicial).round(2)
                                           : mapa.ValorContabil;
        // Cutting to cents matters: bases of 100.33 and 50.55 give 12.0396 + 8.5935 = 20.6331
        // normally, but 12.03 + 8.59 = 20.62 in reconciliation mode.
        const Currency imposto = ImpostoDebitado(mapa.ICMS12, mapa.ICMS17, conferencia);
        pg.centro(Format(mapa.ECFNumero, QStringLiteral("00")), 0, 1, y);
        pg.centro(inteiro(mapa.ContagemOperacaoInicial), 1, 2.4, y);
        pg.centro(inteiro(mapa.ContagemOperacaoFinal), 2.4, 3.9, y);
        pg.direita(FormataValorMapa(mapa.TotalizadorGeralFinal), 3.9, 6.6, y);
        pg.direita(FormataValorMapa(mapa.TotalizadorGeralInicial), 6.6, 9.3, y);
        pg.direita(FormataValorMapa(cancelamento), 9.3, 11.3, y);
        pg.direita(FormataValorMapa(valor), 11.3, 13.5, y);
        pg.direita(FormataValorMapa(mapa.SubstituicaoTributaria), 13.5, 15.3, y);
        pg.direita(FormataValorMapa(mapa.Isentas), 15.3, 17.18, y);
        pg.direita(FormataValorMapa(mapa.NaoIncidencia), 17.18, 19, y);
        pg.direita(FormataValorMapa(mapa.ICMS12), 19, 20.82, y);
        pg.direita(FormataValorMapa(mapa.ICMS17), 20.82, 22.6, y);
        pg.direita(FormataValorMapa(imposto), 22.65, 24.5, y);
        pg.direita(inteiro(mapa.ContadorReducoesZ), 24.5, 26, y);

        // Surcharges are summed apart from cancellations and discounts, because the footer shows
        // them separately; the totals line subtracts them again to match its column.
        cancelamentoDesconto += mapa.CancelamentoItem + mapa.Desconto;
        acrescimo += mapa.Acrescimo;
        valorContabil += mapa.ValorContabil;
        valorContabilImpresso += valor;
        isentas += mapa.Isentas;
        naoIncidencia += mapa.NaoIncidencia;
        substituicao += mapa.SubstituicaoTributaria;
        icms12 += mapa.ICMS12;
        icms17 += mapa.ICMS17;
        impostoDebitado += imposto;
        // Advances only between lines, so after the loop `mapa` still holds the last sheet
        // printed, and the observations below are taken from that one.
        if (i < n) mapa.LocalizarProximo();
    }

    // The same 0.05 offset as the lines, one row further down: 4.95 for one sheet.
    const double y = 4.45 + 0.5 * n, b = B();
    pg.direita(FormataValorMapa(cancelamentoDesconto - acrescimo), 9.3, 11.3, y);
    pg.direita(FormataValorMapa(valorContabilImpresso), 11.3, 13.5, y);
    pg.direita(FormataValorMapa(substituicao), 13.5, 15.3, y);
    pg.direita(FormataValorMapa(isentas), 15.3, 17.18, y);
    pg.direita(FormataValorMapa(naoIncidencia), 17.18, 19, y);
    pg.direita(FormataValorMapa(icms12), 19, 20.82, y);
    pg.direita(FormataValorMapa(icms17), 20.82, 22.6, y);
    pg.direita(FormataValorMapa(impostoDebitado), 22.65, 24.5, y);

    pg.esquerda(mapa.Observacao1, 0, 13, b + 0.7);
    pg.esquerda(mapa.Observacao2, 0, 13, b + 1.2);
    pg.centro(empresa.Contato.trimmed(), 13, 26, b + 1.2);

    // The coupon totals of the day in one query.
    cMovimentoCupomFiscal cupom;
    const TotaisMapaResumo totais = cupom.TotalizaMapaResumo(gEmpresa, data, data, 1, 9, ecf);
    const Currency gas = totais.gas;
    // Gas is moved out of products and into fuel, which leaves their sum unchanged. With fuel
    // 1000, gas 50, products 200 and 30 and 20 at the two rates, fuel becomes 1050 and products
    // 200; a recorded value of 1260 then leaves a difference of 10.
    const Currency combustivel = totais.combustivel + gas;
    const Currency produtos = totais.produtos - gas + totais.produtosAliquota17 + totais.produtosAliquota12;
    const Currency diferenca = valorContabil - (combustivel + produtos);
    const Currency cancelamentos = totais.cancelamentos;
    // The sheets' sum mixes item cancellations and discounts, so the coupons' cancellations are
    // taken off to leave the discounts: 60 less 45 gives 15.
    const Currency descontos = cancelamentoDesconto - cancelamentos;

    // These pairs share the left footer box with the observations, starting below the second one
    // and staying left of the rule at 13.
    if (conferencia) {
        // Writes a label from x1 and its amount right-aligned up to x3, `dy` below the footer's
        // top.
        const auto par = [&](const char* rotulo, double x1, double x2, double x3, Currency v, double dy) {
            pg.esquerda(QString::fromUtf8(rotulo), x1, x2, b + dy);
            pg.direita(valorConferencia(v), x2, x3, b + dy);
        };
        par("Combustível + Gás......: ", 0, 3.5, 5.5, combustivel, 1.7);
        par("Produtos/Lubrificantes.: ", 0, 3.5, 5.5, produtos, 2.2);
        if (saiDiferenca) par("Diferença..............: ", 0, 3.5, 5.5, diferenca, 2.7);
        par("Desconto..........: ", 7.5, 10, 12, descontos, 1.7);
        par("Cancelamento..: ", 7.5, 10, 12, cancelamentos, 2.2);
        par("Acrescimo........: ", 7.5, 10, 12, acrescimo, 2.7);
    }

    // The audit text carries the coupon figures even outside reconciliation mode, when the sheet
    // itself does not show them.
    QString texto = "Comb:" + valorConferencia(combustivel) + " Prod:" + valorConferencia(produtos);
    if (saiDiferenca) texto += " Dif:" + valorConferencia(diferenca);
    texto += " Desc:" + valorConferencia(descontos) + " Canc:" + valorConferencia(cancelamentos);
    GravaAuditoria(1, tela, 7, texto);
    // A print the user cancelled ends without a message; other failures show the printer's own
    // text.
    if ((!p.EndDoc() || p.failed()) && !p.cancelled())
        kvt::ui::MsgBox(p.lastError(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
}

}  // namespace

// Answers false, with nothing drawn, when no printer is chosen or the margins cannot be read. True
// means the print was run; a printer failure at the end is reported to the user but does not
// change the answer.
bool ImprimeMapaResumoDia(QWidget* tela, cMapaResumo& mapa, const QString& textoData, int ecfNumero)
{
    if (!EscolheImpressoraLaser(tela)) return false;
    ImpressaoDia d{.p = ImpressoraMapaResumo(), .mapa = mapa, .textoData = textoData};
    if (!LeMargensMapaResumo(d.m)) return false;
    d.data = LeData(textoData);
    d.ecf = ecfNumero;
    d.conferencia = kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("MapaResumoConferencia"));
    if (d.conferencia)
        d.saiDiferenca = kvt::ui::MsgBox(QStringLiteral("Sair Diferenca no mapa resumo?"),
                                         kvt::ui::vbYesNo | kvt::ui::vbQuestion,
                                         QStringLiteral("Sair Diferenca?")) == kvt::ui::vbYes;
    // More than one sheet on the date leads to the question below; with a single one, `mapa` stays
    // on the record the caller had loaded.
    d.n = mapa.ContaData(gEmpresa, d.data);
    if (d.n > 1) {
        const int r = kvt::ui::MsgBox("Existe " + QString::number(d.n) +
                                          " reduções Z nesta data.\r\nDeseja imprimir todas totalizando em um único relatório?",
                                      kvt::ui::vbYesNo | kvt::ui::vbQuestion, QStringLiteral("Impressão Geral?"));
        if (r == kvt::ui::vbYes) {
            // The lines now span every sheet of the date, so the coupon query is no longer tied to
            // the caller's ECF, and `mapa` has to go back to the first sheet before the loop steps
            // through them.
            d.ecf = 0;
            if (!mapa.LocalizarPrimeiroData(gEmpresa, d.data))
                kvt::ui::MsgBox(QStringLiteral("Não foi possível localizar o primeiro mapa resumo desta data!"),
                                kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!"));
        } else {
            // Only the record the caller had loaded is printed, with its own ECF.
            d.n = 1;
        }
    }
    try {
        d.ImpGrade();
    } catch (const std::exception&) {
        kvt::ui::MsgBox(QStringLiteral("Erro Não Identificado!"), kvt::ui::vbCritical,
                        QStringLiteral("Erro na Rotina: ImpGrade"));
    }
    // The screen's object name identifies the origin in the audit record; the fixed name stands in
    // when there is no screen.
    d.ImpDados(tela ? tela->objectName() : QStringLiteral("movimento_mapa_resumo"));
    if (tela)
        if (auto* sair = tela->findChild<QWidget*>(QStringLiteral("cmd_sair"))) sair->setFocus();
    return true;
}

}  // namespace kvt::fiscal
