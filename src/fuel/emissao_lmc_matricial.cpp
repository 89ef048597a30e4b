/*
 * Prints one day of one fuel's L.M.C. book as a fixed-pitch text page, and provides the screen
 * where the day, the fuel and the page number are picked. The screen keeps two things between
 * events: the last good date and the book found by the latest page calculation, which validation
 * uses to judge the page number. On emission the day's figures are calculated once, warned about,
 * and laid over a copy of the fixed template, which goes line by line to the text script. The
 * screen then moves to the next day and recalculates its page, so that step has to come after the
 * script is written.
 */
#include "fuel/emissao_lmc_matricial.h"

#include "fuel/frm_emissao_lmc.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::fuel {

using kvt::Currency;
using namespace kvt::shell;

namespace {

// Delivery lines the dot-matrix page reads; the ones it prints.
constexpr int kEntradasLidasMatricial = 11;
constexpr int kEntradasImpressasMatricial = 3;

// The 83 lines of the page, each 137 characters: a margin of 7 blanks and the 130-column box.
const char* const kModeloMatricial[83] = {
    "       +--------------------------------------------------------------------------------------------------------------------------------+",
    "       | RAZAO SOCIAL.:                                                                                         FOLHA DE NUMERO:   ___  |",
    "       | C.N.P.J......:                                                 INSCRICAO ESTADUAL.:                                            |",
    "       +-------------------------------------------------------------------------------------------------+------------------------------+",
    "       | 1) PRODUTO:                                                                                     | 2) DATA OPERACAO: __/__/____ |",
    "       +-------------------------------------------------------------------------------------------------+------------------------------+",
    "       | 3) ESTOQUE DE ABERTURA                                                                                                         |",
    "       +--+-------------+--+-------------+--+------------+--+------------+--+------------+--+------------+----+-------------------------+",
    "       |TQ|             |TQ|             |TQ|            |TQ|            |TQ|            |TQ|            | 3.1|  ESTOQUE  DE  ABERTURA  |",
    "       +--+-------------+--+-------------+--+------------+--+------------+--+------------+--+------------+----+-------------------------+",
    "       |                |                |               |               |               |               |                              |",
    "       +----------------+----------------+---------------+---------------+---------------+---------------+------------------------------+",
    "       | 4) VOLUME RECEBIDO NO DIA (EM LITROS)                           | 4.1) NR. DO TANQUE DESCARGA   | 4.2) VOLUME RECEBIDO         |",
    "       +-----------------------------------------------------------------+-------------------------------+------------------------------+",
    "       | NOTA FISCAL NR.                            DE:                  |                               |                              |",
    "       +-----------------------------------------------------------------+-------------------------------+------------------------------+",
    "       | NOTA FISCAL NR.                            DE:                  |                               |                              |",
    "       +-----------------------------------------------------------------+-------------------------------+------------------------------+",
    "       | NOTA FISCAL NR.                            DE:                  |                               |                              |",
    "       +-----------------------------------------------------------------+-------------------------------+------------------------------+",
    "       |                                                                 | 4.3) TOTAL RECEBIDO           |                              |",
    "       +-----------------------------------------------------------------+-------------------------------+------------------------------+",
    "       | 5) VOLUME VENDIDO NO DIA (EM LITROS)                            | 4.4) VOLUME DISPONIVEL        |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       | 5.1) TANQUE | 5.2) BICO | 5.3) (+)FECHAMENTO | 5.4) (-)ABERTURA | 5.5) (-) AFERICOES            | 5.6) (=) VENDAS NO BICO      |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |             |           |                    |                  |                               |                              |",
    "       +-------------+-----------+--------------------+------------------+-------------------------------+------------------------------+",
    "       |10)   VALOR DAS VENDAS R$|                                       | 5.7) VENDAS NO DIA            |                              |",
    "       +-------------------------+                                       +-------------------------------+------------------------------+",
    "       |10.1) VALOR DAS VENDAS NO DIA                                    | 6)   ESTOQUE ESCRITURAL       |                              |",
    "       +-----------------------------------------------------------------+-------------------------------+------------------------------+",
    "       |10.2) VALOR DAS VENDAS DO MES                                    | 7)   ESTOQUE DE FECHAMENTO    |                              |",
    "       +-----------------------------------------------------------------+-------------------------------+------------------------------+",
    "       |11)   PARA USO DO REVENDEDOR                                     | 8)   (-)PERDAS / (+)SOBRAS (*)|                              |",
    "       |                                                                 +-------------------------------+------------------------------+",
    "       |                                                                 | 12)  DESTINADO A FISCALIZACAO  A.N.P.                        |",
    "       |                                                                 |                                                              |",
    "       +-----------------------------------------------------------------+                                                              |",
    "       |13)   OBSERVACOES                                                |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 +--------------------------------------------------------------+",
    "       |                                                                 | OUTROS ORGAOS FISCAIS                                        |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       |                                                                 |                                                              |",
    "       +-----------------------------------------------------------------+--------------------------------------------------------------+",
    "       |                                                  CONCILIACOES DOS ESTOQUE                                                      |",
    "       +--------------+--+------------+--+------------+--+------------+--+------------+--+------------+--+------------+-----------------+",
    "       |              |TQ|            |TQ|            |TQ|            |TQ|            |TQ|            |TQ|            |    T O T A L    |",
    "       +--------------+--+------------+--+------------+--+------------+--+------------+--+------------+--+------------+-----------------+",
    "       | 9)FECH.FISICO|               |               |               |               |               |               |                 |",
    "       +--------------+---------------+---------------+---------------+---------------+---------------+---------------+-----------------+",
    "       | (*) ATENCAO: se o resultado for negativo, pode estar havendo vazamento do produto para o meio ambiente.                        |",
    "       +--------------------------------------------------------------------------------------------------------------------------------+",
};

// The last three places of the pattern are forced, so a zero volume prints as a figure with two
// decimals and not as a blank cell.
QString litros(Currency v) { return Format(v, QStringLiteral("###,##0.00")); }
// Tanks and nozzles below 10 get a leading zero, 7 becoming 07, which fills the two-character
// cell.
QString dois(int n) { return Format(n, QStringLiteral("00")); }

}  // namespace

// Fills a fresh copy of the template by absolute line and column, then sends it to a script the
// caller has already opened. The figures come ready in p, totals included; only each nozzle's
// sales are asked of the nozzle itself. Any change to the template's line count or column borders
// must be followed in the indexes used here.
void EscrevePaginaLmcMatricial(RoteiroTexto& r, const PaginaLmc& p, const QString& nomeCombustivel, int pagina,
                               bool matricial)
{
    const QString branco(64, u' ');
    // The two branches differ only in the title and the fonts; the body below is the same for
    // both. The dot-matrix one goes back to the top of the page by a directive and sets the title
    // in bold, while the other places the title with blank lines, three above and two below.
    if (matricial) {
        r.fonte(QStringLiteral("Draft 5cpi"));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        r.negrito(true);
        r.imprime(QStringLiteral("                    LIVRO DE MOVINTACAO DE COMBUSTIVEIS (L.M.C.)"));
        r.negrito(false);
        // The body needs the condensed pitch: its 137 characters take about 8.1 inches at 17 cpi,
        // against 13.7 inches at the 10 cpi of the title. Bold is switched off first so that it
        // covers the title alone.
        r.fonte(QStringLiteral("Draft 17cpi"));
    } else {
        r.fonte(QStringLiteral("Sans Serif 8cpi"));
        for (int i = 0; i < 3; ++i) r.imprime(branco);
        r.imprime(QStringLiteral("                          LIVRO DE MOVINTACAO DE COMBUSTIVEIS (L.M.C.)"));
        for (int i = 0; i < 2; ++i) r.imprime(branco);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
    }
    std::vector<LinhaModelo> l;
    // One empty entry ahead of the 83 template lines makes 84, so that l[n] is the nth line of the
    // template as one counts it from the top.
    l.reserve(84);
    l.emplace_back(QString());   // pages lines count from 1
    for (const char* m : kModeloMatricial) l.emplace_back(QString::fromLatin1(m));

    // The page number is padded to five digits, 12 giving 00012, and covers the underscores the
    // template holds in that place.
    l[2].escreve(25, gNomeEmpresa, 40).escreve(130, Format(pagina, QStringLiteral("00000")), 5);
    cEmpresa e;
    // When the company's record is not found the page is still printed, with this line showing its
    // captions alone.
    if (e.LocalizarCodigo(gEmpresa)) l[3].escreve(25, FormataCnpj(e.CGC), 18).escreve(94, e.InscricaoEstadual, 20);
    l[5].escreve(22, nomeCombustivel, 20).escreve(126, p.data.toString(QStringLiteral("dd/MM/yyyy")), 10);
    const int colTanque[] = {18, 35, 51, 67, 83, 99}, fimLitros[] = {23, 40, 56, 72, 88, 104};
    for (std::size_t i = 0; i < p.abertura.size() && i < kTanquesPagina; ++i) {
        l[9].escreve(colTanque[i], dois(p.abertura[i].numero), 2);
        l[11].direita(fimLitros[i], litros(p.abertura[i].litros));
    }
    // The total is the page's own figure and not a sum of the cells written above, so it does not
    // depend on how many tanks found a cell.
    l[11].direita(134, litros(p.estoqueAbertura));
    for (int k = 0; k < kEntradasImpressasMatricial && k < int(p.entradas.size()); ++k) {
        const EntradaLmc& en = p.entradas[k];
        if (en.nota.trimmed().isEmpty()) continue;
        bool numero = false;
        const qlonglong n = en.nota.trimmed().toLongLong(&numero);
        LinhaModelo& linha = l[15 + 2 * k];
        // A wholly numeric invoice is regrouped in thousands and loses its leading zeros, 000123
        // printing as 123. One with letters or signs fails the conversion and is printed as it was
        // typed, trimmed.
        linha.direita(35, numero ? Format(n, QStringLiteral("##,###,##0")) : en.nota.trimmed())
            .escreve(57, en.data.toString(QStringLiteral("dd/MM/yyyy")))
            .escreve(90, QString::number(en.tanque), 2)
            .direita(134, litros(en.litros));
    }
    l[21].direita(134, litros(p.totalRecebido));
    l[23].direita(134, litros(p.volumeDisponivel));
    int k = 0;
    for (const BicoLmc& b : p.bicos) {
        // A nozzle number outside the page's range is passed over before k advances, so it takes
        // no line and the next nozzle closes the gap.
        if (b.bico < 1 || b.bico > kBicosPagina) continue;
        if (k >= kLinhasBicoPagina) break;
        // k advances here, ahead of the totalizer test, which is what reserves the line for a
        // nozzle without one. The third accepted nozzle has k = 2 and goes to 27 + 4 = 31.
        LinhaModelo& linha = l[27 + 2 * k++];
        // A nozzle with rows but no totalizer keeps its line, empty.
        if (!b.temTotalizador()) continue;
        linha.escreve(15, QString::number(b.tanque), 2)
            .escreve(28, dois(b.bico), 2)
            .direita(49, litros(b.fechamento))
            .direita(69, litros(b.abertura))
            .direita(94, litros(b.afericao))
            .direita(134, litros(b.vendas()));
    }
    const QString valor = QStringLiteral("##,###,##0.00");
    l[51].direita(134, litros(p.vendasDia));
    l[53].direita(54, Format(p.valorDia, valor)).direita(134, litros(p.estoqueEscritural));
    l[55].direita(54, Format(p.valorMes, valor)).direita(134, litros(p.estoqueFechamento));
    // The second section of the pattern is the one for negatives: a loss of 12.5 litres prints
    // with a minus sign, while a surplus prints with no sign. The template's footnote about leaks
    // relies on that minus being visible.
    l[57].direita(134, Format(p.perdasSobras, QStringLiteral("###,##0.00;-###,##0.00")));
    for (int o = 0; o < 3; ++o) l[64 + 2 * o].escreve(28, p.observacao[o], 40);
    // The invoices past the page's lines are told on the page itself, in the page's unaccented
    // wording: they go in the annex.
    if (int(p.entradas.size()) > kEntradasImpressasMatricial)
        l[70].escreve(10, QStringLiteral("** NOTAS DE ENTRADAS NO RELATORIO EM ANEXO"), 60);
    // The closing cells have columns of their own, since the row's caption pushes the first tank
    // to the right of where the opening row has it. The six-cell bound of the opening applies here
    // too.
    const int colTanque9[] = {32, 48, 64, 80, 96, 112}, fimLitros9[] = {37, 53, 69, 85, 101, 117};
    for (std::size_t i = 0; i < p.fechamento.size() && i < kTanquesPagina; ++i) {
        l[78].escreve(colTanque9[i], dois(p.fechamento[i].numero), 2);
        l[80].direita(fimLitros9[i], litros(p.fechamento[i].litros));
    }
    l[80].direita(134, litros(p.totalFechamento));
    // Nothing of the box is sent until every field is in place, because the fields are not filled
    // strictly from top to bottom. The loop starts at 1 to leave out the empty entry that only
    // serves the numbering.
    for (std::size_t i = 1; i < l.size(); ++i) r.imprime(l[i].texto());
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.imprime(QStringLiteral(" "));
}

// Builds the two fields this report adds to the date screen it inherits, puts them in the tab
// order between the date and the view button, and ties the events to the handlers below.
emissao_lmc_matricial::emissao_lmc_matricial(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("emissao_lmc_matricial"), QStringLiteral("Emissão do L.M.C. (Impressora Matricial)"),
                        false, parent)
{
    cbo_combustivel = new QComboBox(frm_dados);
    cbo_combustivel->setObjectName(QStringLiteral("cbo_combustivel"));
    linha(QStringLiteral("&Combustível"), cbo_combustivel);
    txt_pagina = new QLineEdit(frm_dados);
    txt_pagina->setObjectName(QStringLiteral("txt_pagina"));
    linha(QStringLiteral("&Página"), txt_pagina);
    setTabOrder(msk_data, cbo_combustivel);
    setTabOrder(cbo_combustivel, txt_pagina);
    setTabOrder(txt_pagina, cmd_visualizar);
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .lostFocus(msk_data, [this] { msk_data_LostFocus(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .gotFocus(cbo_combustivel, [this] { cbo_combustivel_GotFocus(); })
        .keyPress(cbo_combustivel, [this](int& k) { cbo_combustivel_KeyPress(k); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .gotFocus(txt_pagina, [this] { txt_pagina_GotFocus(); })
        .lostFocus(txt_pagina, [this] { txt_pagina_LostFocus(); })
        .keyPress(txt_pagina, [this](int& k) { txt_pagina_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
    lembrada_ = gDataDef;
    cbo_combustivel->addItems(CombustiveisLmc(QStringLiteral("Nome")));
    // Adding items to an empty combo box selects the first one. Clearing that makes the user
    // choose, and an index below 0 is what the other methods read as no fuel chosen.
    cbo_combustivel->setCurrentIndex(-1);
}

void emissao_lmc_matricial::Form_Activate() { GravaAuditoria(1, nomeTela(), AuditoriaAbertura); }

void emissao_lmc_matricial::msk_data_GotFocus()
{
    // Only a text that is not a date is replaced by the remembered one; a valid date already in
    // the box is kept. The first two characters, the day, are then selected so that typing
    // replaces them.
    if (!EhData(msk_data->text())) msk_data->setText(DataTexto(lembrada_));
    msk_data->setSelection(0, 2);
}

void emissao_lmc_matricial::msk_data_LostFocus()
{
    // An invalid text is neither refused nor remembered here: it stays until the box gets the
    // focus again, or until validation refuses it.
    if (EhData(msk_data->text())) lembrada_ = LeData(msk_data->text());
}

void emissao_lmc_matricial::msk_data_KeyPress(int& k) { if (TeclaEnter(k)) cbo_combustivel->setFocus(); }
void emissao_lmc_matricial::cbo_combustivel_GotFocus() { cbo_combustivel->showPopup(); }
void emissao_lmc_matricial::cbo_combustivel_KeyPress(int& k) { if (TeclaEnter(k)) txt_pagina->setFocus(); }

void emissao_lmc_matricial::cbo_combustivel_LostFocus()
{
    // Without a choice the focus is called back to the list, since the page cannot be worked out
    // before the fuel is known.
    if (cbo_combustivel->currentIndex() < 0) cbo_combustivel->setFocus();
}

void emissao_lmc_matricial::txt_pagina_GotFocus()
{
    // The page is worked out anew each time the box is entered, so a number typed earlier gives
    // way to the book's own. It is then selected, ready to be typed over.
    calculaPagina();
    txt_pagina->selectAll();
}

void emissao_lmc_matricial::txt_pagina_LostFocus()
{
    const QString digitos = SomenteNumeros(txt_pagina->text());
    // Anything but digits is dropped and the rest is padded to at least three, 7 becoming 007 and
    // 12345 staying whole. A text with no digits is left alone.
    if (!digitos.isEmpty()) txt_pagina->setText(Format(digitos.toInt(), QStringLiteral("##000")));
}

void emissao_lmc_matricial::txt_pagina_KeyPress(int& k)
{
    if (TeclaEnter(k)) {
        // Enter only moves to the print button; printing still takes a second action there.
        cmd_imprimir->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void emissao_lmc_matricial::cmd_data_Click()
{
    CalendarioDaCaixa(msk_data, nullptr, nullptr, QString());
    cbo_combustivel->setFocus();
}

// Finds the book's page for the fuel and day on screen, and keeps the book in livro_ for
// ValidaCampos. With no fuel or no valid date it returns without touching the page box or livro_.
void emissao_lmc_matricial::calculaPagina()
{
    if (cbo_combustivel->currentIndex() < 0 || !EhData(msk_data->text())) return;
    // The block of a volume of all fuels follows the book's order of the fuels, as on the graphic
    // screen, whatever the order of this list.
    const int posicao = int(CombustiveisLmc(QStringLiteral("Ordem, Nome")).indexOf(cbo_combustivel->currentText())) + 1;
    livro_ = PaginaLivroLmc(gEmpresa, cbo_combustivel->currentText().left(2), posicao, LeData(msk_data->text()));
    // The page box is emptied along with the message, so that the number of another day or fuel
    // does not stay on screen.
    if (!livro_) {
        kvt::ui::MsgBox(QStringLiteral("Não existe Livro do Lmc Cadastrado!"), kvt::ui::vbInformation,
                        QStringLiteral("Dados Inexistente"));
        txt_pagina->clear();
        return;
    }
    txt_pagina->setText(Format(livro_->pagina, QStringLiteral("000")));
}

bool emissao_lmc_matricial::ValidaCampos()
{
    // The date is tested first because LeData below needs a valid text. The first refusal ends the
    // check, so the user is told of one field at a time.
    if (!EhData(msk_data->text())) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (cbo_combustivel->currentIndex() < 0) return Recusa(cbo_combustivel, QStringLiteral("Selecione um combustível."));
    const QDate dia = LeData(msk_data->text());
    // The page is judged against the book left by the last calculaPagina; an empty page box counts
    // as page 0.
    return !PaginaAlemDoLivro(livro_, SomenteNumeros(txt_pagina->text()).toInt(), dia);
}

// Expects the date and fuel that ValidaCampos accepts, as it reads both without testing them
// again.
bool emissao_lmc_matricial::GeraRelatorio(bool imprimir)
{
    const QDate dia = LeData(msk_data->text());
    const PaginaLmc p = CalculaPaginaLmc(gEmpresa, cbo_combustivel->currentText().left(2), dia);
    // The limits given here are the deliveries read, 11, and the nozzle lines, not the three
    // deliveries printed; those beyond the third are told on the page itself.
    AvisaPaginaLmc(p, kEntradasLidasMatricial, kLinhasBicoPagina);
    const bool feito = EmiteRoteiro(imprimir, QStringLiteral("L.M.C. (Impressora Matricial)"), [&](RoteiroTexto& r) {
        r.abre();
        // The item's text carries both code and name: the first two characters are the code used
        // for the calculation, and the name starts at the sixth. An item reading "02 - ETANOL"
        // would give 02 and ETANOL. The page number is read from the box at this moment, before
        // the steps below replace it.
        EscrevePaginaLmcMatricial(r, p, cbo_combustivel->currentText().mid(5), SomenteNumeros(txt_pagina->text()).toInt(),
                                  gImpressoraMatricial);
        return true;
    });
    // The next day, numbered in its volume, so that F6 again prints the book's next page.
    lembrada_ = dia.addDays(1);
    // The box must have the new date before calculaPagina, which reads it from there. This step
    // does not depend on the result in feito, nor on imprimir. After 31/01 the screen shows 01/02
    // with that day's page, or the message and an empty page when no book covers it.
    msk_data->setText(DataTexto(lembrada_));
    calculaPagina();
    return feito;
}

}  // namespace kvt::fuel
