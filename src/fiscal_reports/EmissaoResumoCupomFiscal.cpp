/*
 * Prints a day-by-day comparison between what the fiscal printer recorded on its Mapa Resumo
 * sheets and what the system totals from the coupon lines, with the difference below each pair and
 * grand totals at the end. The form only supplies the dates, starting from defaults set on
 * activation, and GeraRelatorio hands them to a RelatorioResumoCupom. That object loads both sides
 * for the whole range first, then walks the days, adding lines and printer directives to roteiro_
 * in the order they are to appear. The finished script is shown or printed in one last step.
 */
#include "fiscal_reports/EmissaoResumoCupomFiscal.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cAliquota.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <map>

namespace kvt::fiscal_reports {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaResumoCupom = QStringLiteral("EmissaoResumoCupomFiscal");
constexpr int kEcfResumo = 1;

// The numbers are the columns of the vertical separators and must agree with the hand-typed titles
// in cabecalho, whose bars also fall on 14, 25, 39 and so on.
const QString kReguaResumoCupom = kvt::shell::Regua(137, {14, 25, 39, 53, 67, 81, 95, 109, 123});
const QString kLinhaResumoCupom = kvt::shell::Moldura(137, {14, 25, 39, 53, 67, 81, 95, 109, 123});
// Right edge of each figure, two columns before the separator that closes its cell: 39 gives 37,
// 53 gives 51, and the outer border at 137 gives 135. A change to the separators has to be
// repeated here.
constexpr int kFimColunas[] = {37, 51, 65, 79, 93, 107, 121, 135};

// The eight figures of a row: substitution, exempt, not taxed, 17 %, 12 %, gross sale,
// discounts and cancellations, accounting value.
using FigurasResumo = std::array<Currency, 8>;

// System minus printer, slot by slot. With 150.00 in the system and 140.00 on the sheet the result
// is 10.00; a negative figure means the printer recorded more.
FigurasResumo diferenca(const FigurasResumo& sistema, const FigurasResumo& ecf)
{
    FigurasResumo d;
    for (size_t i = 0; i < d.size(); ++i) d[i] = sistema[i] - ecf[i];
    return d;
}

// One object serves one report, since roteiro_ collects the lines of a single run.
class RelatorioResumoCupom {
public:
    RelatorioResumoCupom(const QDate& emissao, const QDate& inicial, const QDate& final)
        : emissao_(emissao), inicial_(inicial), final_(final)
    {
    }

    // Both sides are read once for the range and then looked up by day, so the loop makes no
    // queries. The imprimir flag reaches only the final call, so the preview and the printed
    // report have the same content.
    void emite(bool imprimir)
    {
        // The rates are found by a part of their names; a rate not found adds nothing.
        const char* partes[] = {"Substitui", "Isen", "17"};
        int codigos[3] = {-1, -1, -1};
        for (int i = 0; i < 3; ++i) {
            cAliquota a;
            if (a.LocalizarNome(QString::fromLatin1(partes[i]))) codigos[i] = a.Codigo;
        }
        cMovimentoCupomFiscal linhas;
        const auto sistema = linhas.TotalizaAliquotasPorDia(gEmpresa, inicial_, final_, 1, 9);
        const auto ecf = folhas();
        FigurasResumo totalEcf{}, totalSistema{};
        roteiro_.abre();
        // Walks the calendar and not the data, so a day without a sheet or without sales still
        // prints its rows, with zeros on the side that has nothing.
        for (QDate dia = inicial_; dia <= final_; dia = dia.addDays(1)) {
            // The page number stays 0 until the first heading is written. After that the check is
            // made once per day, before its rule and three rows, which keeps the four lines of a
            // day together on a page.
            if (roteiro_.pagina() == 0) cabecalho();
            else if (roteiro_.linhas() > 61) quebra();
            // Fresh zeros for each day; otherwise a day missing from one map would repeat the
            // figures of the day before.
            FigurasResumo e{}, s{};
            if (auto f = ecf.find(dia); f != ecf.end()) e = f->second;
            if (auto d = sistema.find(dia); d != sistema.end()) {
                // The position in codigos is also the slot of the figure, except for the third
                // rate: 17 % belongs in slot 3, because slot 2 is the not-taxed column. A rate
                // without sales that day leaves its slot at zero.
                for (int i = 0; i < 3; ++i)
                    if (auto v = d->second.porAliquota.find(codigos[i]); v != d->second.porAliquota.end())
                        s[i == 2 ? 3 : i] = v->second;
                s[6] = d->second.descontoCancelamento;
                s[7] = d->second.todas;
                // The coupon lines have no grand totalizer, so the gross sale is rebuilt from the
                // other two: 950.00 accounted plus 50.00 of discounts and cancellations gives
                // 1,000.00. Slots 6 and 7 must therefore be filled first.
                s[5] = s[7] + s[6];
            }
            for (size_t i = 0; i < 8; ++i) {
                totalEcf[i] += e[i];
                totalSistema[i] += s[i];
            }
            roteiro_.imprime(kReguaResumoCupom);
            linha(DataTexto(dia), 3, QStringLiteral("ECF"), e);
            linha(DataTexto(dia), 3, QStringLiteral("SISTEMA"), s);
            linha(QStringLiteral("DIFERENCA"), 4, QStringLiteral("SUB-TOTAL"), diferenca(s, e));
        }
        // The same limit as in the loop, applied to the totals block. With room left, a rule
        // separates it from the last day; on a new page the heading does that.
        if (roteiro_.linhas() < 62) roteiro_.imprime(kReguaResumoCupom);
        else quebra();
        const QString total = QStringLiteral(" ** TOTAL");
        linha(total, 4, QStringLiteral("ECF"), totalEcf);
        linha(total, 4, QStringLiteral("SISTEMA"), totalSistema);
        // Taken from the accumulated totals, which equals the sum of the daily differences.
        linha(total, 4, QStringLiteral("DIFERENCA"), diferenca(totalSistema, totalEcf));
        roteiro_.cabecalho(kvt::shell::ComBanner(kReguaResumoCupom, 5));
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.cabecalho(QStringLiteral(" "));
        roteiro_.mostra(QStringLiteral("Relatório do Resumo de Cupom Fiscal"), imprimir);
    }

private:
    // The first sheet of printer 1 of each day of the range, in one read.
    std::map<QDate, FigurasResumo> folhas() const
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT Data, [Substituicao Tributaria], Isentas, [ICMS 17],
 [Totalizador Geral Final], [Totalizador Geral Inicial], [Cancelamento de Item], [Valor Contabil], Desconto
 FROM Mapa_Resumo WHERE Empresa = ? AND [ECF Numero] = ? AND Data BETWEEN ? AND ? ORDER BY Data, Numero)"),
                                                {gEmpresa, kEcfResumo, inicial_, final_});
        std::map<QDate, FigurasResumo> f;
        for (int i = 0; i < rs.count(); ++i) {
            const QDate dia = rs.at(i, 0).toDate();
            // The rows come ordered by date and number, so the first one met for a day has the
            // lowest number. With sheets 101 and 102 on one date, 101 is kept and 102 skipped.
            if (f.count(dia)) continue;
            // Indexing the map creates the entry with all eight figures at zero, so slots not
            // assigned below still print as 0.00.
            FigurasResumo& e = f[dia];
            e[0] = rs.at(i, 1).toCurrency();
            e[1] = rs.at(i, 2).toCurrency();
            e[3] = rs.at(i, 3).toCurrency();
            // Gross sale of the day as the advance of the grand totalizer: 15,200.00 final less
            // 14,000.00 initial gives 1,200.00.
            e[5] = rs.at(i, 4).toCurrency() - rs.at(i, 5).toCurrency();
            // The printer's discounts are kept apart from its item cancellations: the column
            // holds both, as the coupon lines' side does.
            e[6] = rs.at(i, 6).toCurrency() + rs.at(i, 8).toCurrency();
            e[7] = rs.at(i, 7).toCurrency();
        }
        return f;
    }

    // iniciaPagina comes first, as the page number printed below is read from roteiro_ afterwards.
    void cabecalho()
    {
        roteiro_.iniciaPagina();
        roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        roteiro_.cabecalho(kvt::shell::Regua(137));
        roteiro_.negrito(true);
        // The positions follow from the text lengths: the eight characters of the page label start
        // at 125, so the number starts at 133.
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137))
                               .escreve(3, gNomeEmpresa, 40)
                               .escreve(125, QStringLiteral("Página: "))
                               .escreve(133, Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        // The city is aligned to end at 123, so the comma and the date follow it directly whatever
        // its length.
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137))
                               .escreve(3, QStringLiteral("RESUMO DE CUPOM FISCAL"))
                               .direita(123, gCidadeEmpresa.trimmed())
                               .escreve(124, QStringLiteral(", "))
                               .escreve(126, DataTexto(emissao_)));
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(137))
                               .escreve(3, QStringLiteral("REFERENTE A.: "))
                               .escreve(17, DataTexto(inicial_))
                               .escreve(27, QStringLiteral(" A "))
                               .escreve(30, DataTexto(final_)));
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.cabecalho(kReguaResumoCupom);
        roteiro_.cabecalho(QStringLiteral("|  DATA  DO  | TIPO  DO | SUBSTITUICAO|   ISENCAO   |     NAO     |   TRIBUTADA |  TRIBUTADA  |"
                                          " VENDA BRUTA | DESCONTO  E |    VALOR    |"));
        roteiro_.cabecalho(QStringLiteral("|  MOVIMENTO | MOVIMENTO|  TRIBUTARIA |  TRIBUTARIA |  TRIBUTADA  |         17% |        12%  |"
                                          "             | CANCELAMENTO|   CONTABIL  |"));
    }

    // The closing rule belongs to the old page, so it is written before the page directive, and
    // the new heading after it.
    void quebra()
    {
        roteiro_.cabecalho(kvt::shell::ComBanner(kReguaResumoCupom, 5));
        roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
    }

    // Each row starts from a clean copy of the empty frame. The caller picks the first column, 3
    // for a date and 4 for a label. The row type is limited to 9 characters from column 16, so it
    // ends at 24, just before the separator at 25; SUB-TOTAL fills it exactly. Figures are aligned
    // to the right so their decimals line up.
    void linha(const QString& data, int coluna, const QString& tipo, const FigurasResumo& f)
    {
        LinhaModelo m(kLinhaResumoCupom);
        m.escreve(coluna, data).escreve(16, tipo, 9);
        for (size_t i = 0; i < f.size(); ++i) m.direita(kFimColunas[i], Format(f[i], QStringLiteral("####,##0.00")));
        roteiro_.imprime(QString(m));
    }

    QDate emissao_, inicial_, final_;
    kvt::shell::RoteiroTexto roteiro_;
};

}  // namespace

// The base class provides the date fields, the buttons and the wiring; only the handlers of this
// report are added to it here.
EmissaoResumoCupomFiscal::EmissaoResumoCupomFiscal(QWidget* parent)
    : RelatorioComDatas(kTelaResumoCupom, QStringLiteral("Resumo da Venda de Cupom Fiscal"), true, parent)
{
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void EmissaoResumoCupomFiscal::Form_Activate()
{
    GravaAuditoria(1, kTelaResumoCupom, kvt::shell::AuditoriaAbertura);
    // The defaults are set only while there is no valid issue date, so coming back to the screen
    // keeps the chosen range.
    if (dataEmissao().isValid()) return;
    const QDate hoje = kvt::clock::today();
    msk_data->setText(DataTexto(hoje));
    if (gNomeUsuario == u"L.M.C.") {
        msk_data_i->setText(PrimeiroDiaMesAnterior(hoje));
        msk_data_f->setText(UltimoDiaMesAnterior(hoje));
    } else {
        // Up to yesterday within the month; on the 1st, the day itself.
        const QDate final = hoje.day() > 1 ? hoje.addDays(-1) : hoje;
        msk_data_f->setText(DataTexto(final));
        // The start is built from the final date, not from today. On 10 March the range is 1 to 9
        // March, and on 1 March it is that single day.
        msk_data_i->setText(DataTexto(QDate(final.year(), final.month(), 1)));
    }
    cmd_visualizar->setFocus();
}

void EmissaoResumoCupomFiscal::msk_data_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_i->setFocus();
}
void EmissaoResumoCupomFiscal::msk_data_i_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_f->setFocus();
}
void EmissaoResumoCupomFiscal::msk_data_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cmd_visualizar->setFocus();
}
void EmissaoResumoCupomFiscal::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 5); }
void EmissaoResumoCupomFiscal::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 5); }
// In the three calendar handlers the second argument is the widget that follows in typing order;
// after the end date that is already the view button.
void EmissaoResumoCupomFiscal::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QString()); }
void EmissaoResumoCupomFiscal::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QString()); }
void EmissaoResumoCupomFiscal::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QString()); }

bool EmissaoResumoCupomFiscal::ValidaCampos()
{
    return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."));
}

// The dates are read from the fields at this moment, and the report object lasts only for this
// call.
bool EmissaoResumoCupomFiscal::GeraRelatorio(bool imprimir)
{
    RelatorioResumoCupom(dataEmissao(), dataInicial(), dataFinal()).emite(imprimir);
    return true;
}

}  // namespace kvt::fiscal_reports
