/*
 * Builds the fuel summary of a period from one snapshot of the tables, and a list of the delivery
 * notes as a second print. Movimento::le loads measurements, deliveries, calibrations and pump
 * rows into maps by date, and GeraRelatorio then works out each day's stock and value from those
 * maps while it draws. A day's closing stock is the measurement of the following day, so the
 * snapshot reaches one day past the range. The daily lines, the draft pages and the nozzle and
 * tank details share these figures. listaEntradas runs after the summary, with its own query, and
 * continues its page numbers.
 */
#include "fuel/lst_resumo_lmc.h"

#include "fuel/conjunto_combustivel.h"
#include "fuel/frm_emissao_lmc.h"
#include "fuel/lmc_pagina.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCombustivel.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <set>

namespace kvt::fuel {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

// Caps the warnings printed under the totals; avisa drops those beyond it.
constexpr int kAvisosResumo = 30;
const QString kReguaDia = QStringLiteral(
    "+----------+-----------+---------+-----------+---------+----------+----------+-----------+----------+-----------+-----------+-----------+");
// Same width as kReguaDia with the first two columns joined, for the lines whose label covers date
// and opening stock.
const QString kReguaParcial = QStringLiteral(
    "+----------------------+---------+-----------+---------+----------+----------+-----------+----------+-----------+-----------+-----------+");
const QString kReguaDetalhe = QStringLiteral(
    "+------------+-------------+-------------+-------------+-------------+-------------+-------------+-------------+-------------+----------+");
// Its bars stand where kReguaDia has its plus signs. Subtotal and total lines replace its first 24
// characters and the nozzle line its first 34, so a change of column widths also moves those
// offsets and the column numbers of the writes.
const QString kMolduraDia = QStringLiteral(
    "|          |           |         |           |         |          |          |           |          |           |           |           |");
const QString kReguaEntradas = QStringLiteral("+----------+----------+-----------+-----------+-----------+--------------------+");
// The first three columns of kReguaEntradas joined into one, to close the list under its total
// line.
const QString kFechoEntradas = QStringLiteral("+---------------------------------+-----------+-----------+--------------------+");

// The litres measured in one tank on one date.
struct Medido {
    int tanque = 0;
    Currency litros;
};
// One delivery note's litres into one tank; a note split over two tanks makes two entries.
struct Nota {
    QString numero;
    // Filled from the Data column, the same date the map of notes is keyed by.
    QDate emissao;
    int tanque = 0;
    Currency litros;
};
// Calibration litres with their sale value and their cost, so that the three can be taken off
// sales together.
struct Afericao {
    Currency litros, valor, custo;
};
// One pump row. Movimento::le fills it by position, so the order of the fields has to match the
// braces there: shift, nozzle, tank, opening, closing, litres, sale price, cost price.
struct LinhaBomba {
    int periodo = 0, bico = 0, tanque = 0;
    Currency abertura, encerrante, litros, preco, custo;
};

// Every figure of the run, read once by grouped statements over the whole range (and from the
// first day of the start's month, which the month value needs); a day's figures are then looked
// up, never read again.
struct Movimento {
    // By day of measurement, which is the opening stock of that day and the closing stock of the
    // day before.
    std::map<QDate, std::vector<Medido>> medicoes;
    // Stored under the date of the measurement that carries it, although it belongs to the sales
    // of the day before. To get the discount of 10 March, look up 11 March.
    std::map<QDate, Currency> descontos;
    std::map<QDate, std::vector<Nota>> notas;
    std::map<QDate, std::map<int, Afericao>> afericoes;                  // by nozzle
    // Keeps apart the shifts that afericoes adds together; the tank lines need them because a
    // nozzle's tank can differ between shifts.
    std::map<QDate, std::map<std::pair<int, int>, Currency>> porTurno;   // litres by nozzle and shift
    std::map<QDate, std::vector<LinhaBomba>> bombas;
    // Litres by the forecourt cash's table, filled when lmc is set and empty otherwise.
    std::map<QDate, Currency> caixa;
    std::vector<int> tanques;

    // Returns false at the first query that fails, with the maps filled up to that point, so the
    // object is of use after true alone. The ranges differ by purpose: measurements run from the
    // first of the month to the day after fim, calibrations and pump rows from the first of the
    // month to fim, deliveries and cash litres just over the range asked for.
    bool le(const ConjuntoCombustivel& t, bool lmc, const QString& combustivel, const QDate& inicio, const QDate& fim)
    {
        // The fuel code is bound both as cut from the combo and trimmed, so rows match whether the
        // column holds it padded or not.
        const QString aparado = combustivel.trimmed();
        // A range starting on 15 March is read from 1 March: valorMes sums from the start of the
        // month, while the daily lines begin at inicio.
        const QDate mes(inicio.year(), inicio.month(), 1);
        auto& c = *gConexao;
        const auto med = c.AbreRecordset(QStringLiteral("SELECT Data, [Numero do Tanque], SUM(Quantidade) AS QTD, SUM([Desconto Dia Anterior]) AS "
                                                        "TotalDesconto FROM ") +
                                             t.medicoes +
                                             QStringLiteral(" WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data >= ? AND Data <= ?"
                                                            " GROUP BY Data, [Numero do Tanque] ORDER BY Data, [Numero do Tanque]"),
                                         {gEmpresa, combustivel, aparado, mes, fim.addDays(1)});
        if (med.failed()) return false;
        for (int i = 0; i < med.count(); ++i) {
            const QDate d = med.at(i, 0).toDate();
            // The query gives one row per tank and date, in tank order, which is the order the
            // draft prints its tanks in.
            medicoes[d].push_back({med.at(i, 1).toInt(), med.at(i, 2).toCurrency()});
            // Added up over the tanks, since the value it reduces is that of the day as a whole.
            descontos[d] += med.at(i, 3).toCurrency();
        }
        // A delivery counts on the day the fuel entered the tank, as the book page takes it; an
        // inventory row is a count, not a delivery.
        const auto ent = c.AbreRecordset(QStringLiteral("SELECT Data, [Numero da Nota], [Numero do Tanque], SUM(Quantidade) AS QTD FROM ") +
                                             t.entradas +
                                             QStringLiteral(" WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data >= ?"
                                                            " AND Data <= ? AND ") +
                                             cEntradaCombustivel::CondicaoCompra() +
                                             QStringLiteral(" GROUP BY Data, [Numero da Nota], [Numero do Tanque]"
                                                            " ORDER BY Data, [Numero da Nota], [Numero do Tanque]"),
                                         {gEmpresa, combustivel, aparado, inicio, fim});
        if (ent.failed()) return false;
        for (int i = 0; i < ent.count(); ++i) {
            const QDate d = ent.at(i, 0).toDate();
            notas[d].push_back({ent.at(i, 1).toString(), d, ent.at(i, 2).toInt(), ent.at(i, 3).toCurrency()});
        }
        const auto afe = c.AbreRecordset(QStringLiteral("SELECT Data, [Codigo da Bomba], Periodo, SUM(Quantidade) AS QTD, SUM([Valor Total]) AS ValorTotal,"
                                                        " SUM([Preco de Custo] * Quantidade) AS Total FROM ") +
                                             t.afericoes +
                                             QStringLiteral(" WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data >= ? AND Data <= ?"
                                                            " GROUP BY Data, [Codigo da Bomba], Periodo ORDER BY Data, [Codigo da Bomba], Periodo"),
                                         {gEmpresa, combustivel, aparado, mes, fim});
        if (afe.failed()) return false;
        for (int i = 0; i < afe.count(); ++i) {
            const QDate d = afe.at(i, 0).toDate();
            const int bico = afe.at(i, 1).toInt();
            // The rows come by shift. Here the shifts of a nozzle are summed into one entry for
            // the day, and porTurno below keeps each shift's litres. With 20 litres in shift 1 and
            // 20 in shift 2, this entry holds 40 and porTurno two entries of 20.
            Afericao& a = afericoes[d][bico];
            a.litros += afe.at(i, 3).toCurrency();
            a.valor += afe.at(i, 4).toCurrency();
            a.custo += afe.at(i, 5).toCurrency();
            porTurno[d][{bico, afe.at(i, 2).toInt()}] += afe.at(i, 3).toCurrency();
        }
        // One group a pump row (its key and figures), in the key's order: each nozzle's rows of a
        // day by shift and sub-cash, as the day page reads them.
        const auto bom = c.AbreRecordset(
            QStringLiteral("SELECT Data, Periodo, [Codigo da Bomba], SubCaixa, [Numero do Tanque], Abertura, Encerrante, [Preco de Venda],"
                           " [Preco de Custo], SUM([Quantidade da Saida]) AS QTD FROM ") +
                t.bombas +
                QStringLiteral(" WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data >= ? AND Data <= ?"
                               " GROUP BY Data, Periodo, [Codigo da Bomba], SubCaixa, [Numero do Tanque], Abertura, Encerrante,"
                               " [Preco de Venda], [Preco de Custo]"
                               " ORDER BY Data, Periodo, [Codigo da Bomba], SubCaixa, [Numero do Tanque], Abertura, Encerrante,"
                               " [Preco de Venda], [Preco de Custo]"),
            {gEmpresa, combustivel, aparado, mes, fim});
        if (bom.failed()) return false;
        // Column 3, the sub-cash, is not stored; it serves to keep rows apart and in order. The
        // braces follow the fields of LinhaBomba, not the columns, which is why column 9, the
        // litres, comes before the prices in 7 and 8.
        for (int i = 0; i < bom.count(); ++i)
            bombas[bom.at(i, 0).toDate()].push_back({bom.at(i, 1).toInt(), bom.at(i, 2).toInt(), bom.at(i, 4).toInt(), bom.at(i, 5).toCurrency(),
                                                     bom.at(i, 6).toCurrency(), bom.at(i, 9).toCurrency(), bom.at(i, 7).toCurrency(),
                                                     bom.at(i, 8).toCurrency()});
        // The cash litres are compared with the LMC's on the daily line, a comparison made for an
        // LMC user alone.
        if (lmc) {
            const auto cx = c.AbreRecordset(QStringLiteral("SELECT Data, SUM([Quantidade da Saida]) AS QTD FROM Movimento_Bomba"
                                                           " WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data >= ? AND Data <= ?"
                                                           " GROUP BY Data ORDER BY Data"),
                                            {gEmpresa, combustivel, aparado, inicio, fim});
            if (cx.failed()) return false;
            for (int i = 0; i < cx.count(); ++i) caixa[cx.at(i, 0).toDate()] = cx.at(i, 1).toCurrency();
        }
        // The tanks come from the registry and not from the movements, so a tank with no
        // measurement or sale in the period still gets its line.
        const auto tq = c.AbreRecordset(QStringLiteral("SELECT [Numero do Tanque] FROM Tanque_Combustivel WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?)"
                                                       " ORDER BY [Numero do Tanque]"),
                                        {gEmpresa, combustivel, aparado});
        if (tq.failed()) return false;
        for (int i = 0; i < tq.count(); ++i) tanques.push_back(tq.at(i, 0).toInt());
        return true;
    }

    // Looks a date up without inserting it, which operator[] would do and a const map does not
    // allow. A missing date gives a reference to one shared empty value per type, so callers can
    // loop over the result or add it without testing for presence.
    template <class T>
    static const T& de(const std::map<QDate, T>& m, const QDate& d)
    {
        static const T vazio{};
        const auto it = m.find(d);
        return it == m.end() ? vazio : it->second;
    }
    // Opening stock of the day over its tanks. A day without measurements gives zero, the same as
    // empty tanks.
    Currency medido(const QDate& d) const
    {
        Currency t;
        for (const Medido& m : de(medicoes, d)) t += m.litros;
        return t;
    }
    // The same for one tank, used by the tank lines for opening and, with the next day's date, for
    // closing.
    Currency medido(const QDate& d, int tanque) const
    {
        Currency t;
        for (const Medido& m : de(medicoes, d))
            if (m.tanque == tanque) t += m.litros;
        return t;
    }
    // The value of a pump row as the day page counts it.
    static Currency valorLinha(const LinhaBomba& b) { return cMovimentoBomba::ValorLinha(b.preco, b.litros); }
    // The day page's 10.2, over the figures read.
    Currency valorMes(const QDate& d) const
    {
        // ValorMesLmc decides the periods and asks the three functions for sales, calibrations and
        // discounts in turn. Each sums its map from the first date up to and including the last,
        // stepping from lower_bound so that days without rows are skipped. Inside them de is the
        // first date and hides the lookup function of that name. The answers hold for dates le has
        // read.
        return ValorMesLmc(
            d,
            [&](const QDate& de, const QDate& ate) {
                Currency v;
                for (auto it = bombas.lower_bound(de); it != bombas.end() && it->first <= ate; ++it)
                    for (const LinhaBomba& b : it->second) v += valorLinha(b);
                return v;
            },
            [&](const QDate& de, const QDate& ate) {
                Currency v;
                for (auto it = afericoes.lower_bound(de); it != afericoes.end() && it->first <= ate; ++it)
                    for (const auto& [bico, a] : it->second) v += a.valor;
                return v;
            },
            [&](const QDate& de, const QDate& ate) {
                Currency v;
                for (auto it = descontos.lower_bound(de); it != descontos.end() && it->first <= ate; ++it) v += it->second;
                return v;
            });
    }
};

QString Litros(Currency c, const char* formato) { return Format(c, QString::fromLatin1(formato)); }
// A figure in a warning: plain decimal form, no thousands separator, no trailing zeros.
QString Simples(Currency c) { return c.toPlainString().replace(u'.', u','); }

}  // namespace

lst_resumo_lmc::lst_resumo_lmc(QWidget* parent)
    : RelatorioComDatas(QStringLiteral("lst_resumo_lmc"), QStringLiteral("Resumo do L.M.C."), true, parent)
{
    // Settled once, when the form is built. It picks the titles, whether the cash litres are read
    // and compared, and whether the daily value is reduced by the discount.
    lmc_ = UsuarioLmc();
    if (lmc_) setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    cbo_combustivel = new QComboBox(frm_dados);
    cbo_combustivel->setObjectName(QStringLiteral("cbo_combustivel"));
    linha(QStringLiteral("&Combustível"), cbo_combustivel);
    txtPaginaInicial = new QLineEdit(QStringLiteral("001"), frm_dados);
    txtPaginaInicial->setObjectName(QStringLiteral("txtPaginaInicial"));
    txtPaginaInicial->setMaxLength(3);
    linha(QStringLiteral("&Página Inicial"), txtPaginaInicial);
    // Takes the member pointer by reference, so the call both creates the box and sets the member.
    // The boxes take the next free row, so the order of the calls is the order on the form.
    const auto caixa = [this](QCheckBox*& c, const char* nome, const char* rotulo) {
        c = new QCheckBox(QString::fromUtf8(rotulo), frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    };
    caixa(chkImprimeResumo, "chkImprimeResumo", "Imprime &Resumo do LMC");
    caixa(chkImprimeEntrada, "chkImprimeEntrada", "Imprime &Entradas de Combustiveis");
    txtFornecedor = new QLineEdit(frm_dados);
    txtFornecedor->setObjectName(QStringLiteral("txtFornecedor"));
    linha(QStringLiteral("&Fornecedor"), txtFornecedor);
    caixa(chkDetalhadaBico, "chkDetalhadaBico", "Venda Detalhada por &Bico");
    caixa(chkDetalhadaTanque, "chkDetalhadaTanque", "Venda Detalhada por &Tanque");
    caixa(chkRescunhoLmc, "chkRescunhoLmc", "Rascun&ho do LMC");
    caixa(chkCustoDoEstoque, "chkCustoDoEstoque", "Totaliza C&usto do Estoque");
    setTabOrder(msk_data_f, cbo_combustivel);
    setTabOrder(cbo_combustivel, txtPaginaInicial);
    setTabOrder(txtPaginaInicial, chkImprimeResumo);
    setTabOrder(chkImprimeResumo, chkImprimeEntrada);
    setTabOrder(chkImprimeEntrada, txtFornecedor);
    setTabOrder(txtFornecedor, chkDetalhadaBico);
    setTabOrder(chkDetalhadaBico, chkDetalhadaTanque);
    setTabOrder(chkDetalhadaTanque, chkRescunhoLmc);
    setTabOrder(chkRescunhoLmc, chkCustoDoEstoque);
    setTabOrder(chkCustoDoEstoque, cmd_visualizar);
    // The rest of the form cuts these items by position: the first two characters are the fuel
    // code and the name starts at the sixth.
    cbo_combustivel->addItems(CombustiveisLmc(QStringLiteral("Nome")));
    // Leaves no fuel chosen, so ValidaCampos can refuse a print until the user picks one.
    cbo_combustivel->setCurrentIndex(-1);
    DiaSelecionadoAoEntrar();
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(cbo_combustivel, [this](int& k) { cbo_combustivel_KeyPress(k); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .keyPress(txtFornecedor, [this](int& k) { txtFornecedor_KeyPress(k); })
        .keyPress(txtPaginaInicial, [this](int& k) { txtPaginaInicial_KeyPress(k); })
        .gotFocus(txtPaginaInicial, [this] { txtPaginaInicial_GotFocus(); })
        .lostFocus(txtPaginaInicial, [this] { txtPaginaInicial_LostFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void lst_resumo_lmc::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura, QString());
    // Activation is audited even when the method ends here. The return keeps dates and choices
    // already made when the form is activated again. On 10 May the lines below propose 1 to 30
    // April.
    if (dataEmissao().isValid()) return;
    const QDate hoje = kvt::clock::today();
    msk_data->setText(DataTexto(hoje));
    msk_data_i->setText(PrimeiroDiaMesAnterior(hoje));
    msk_data_f->setText(UltimoDiaMesAnterior(hoje));
    chkImprimeResumo->setChecked(true);
    msk_data_i->setFocus();
}

void lst_resumo_lmc::msk_data_KeyPress(int& k) { if (TeclaEnter(k)) msk_data_i->setFocus(); }
void lst_resumo_lmc::msk_data_i_KeyPress(int& k) { if (TeclaEnter(k)) msk_data_f->setFocus(); }
void lst_resumo_lmc::msk_data_f_KeyPress(int& k) { if (TeclaEnter(k)) cbo_combustivel->setFocus(); }
void lst_resumo_lmc::cbo_combustivel_KeyPress(int& k) { if (TeclaEnter(k)) cmd_visualizar->setFocus(); }
void lst_resumo_lmc::txtFornecedor_KeyPress(int& k) { if (TeclaEnter(k)) cmd_visualizar->setFocus(); }

void lst_resumo_lmc::cbo_combustivel_LostFocus()
{
    // Leaving the field with nothing chosen is allowed at this point; the refusal comes in
    // ValidaCampos.
    if (cbo_combustivel->currentIndex() < 0) return;
    cCombustivel c;
    if (!c.LocalizarCodigo(gEmpresa, cbo_combustivel->currentText().left(2))) {
        kvt::ui::MsgBox(QStringLiteral("Combustível inexistente!"), kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        cbo_combustivel->setFocus();
    }
}

void lst_resumo_lmc::txtPaginaInicial_KeyPress(int& k)
{
    if (TeclaEnter(k)) {
        chkImprimeEntrada->setFocus();
        return;
    }
    FiltraTeclaNumero(k);
}

void lst_resumo_lmc::txtPaginaInicial_GotFocus() { txtPaginaInicial->selectAll(); }
// Brings the number to three digits: "7" becomes "007", and a blank field, which converts to 0,
// becomes "000".
void lst_resumo_lmc::txtPaginaInicial_LostFocus() { txtPaginaInicial->setText(Format(txtPaginaInicial->text().toInt(), QStringLiteral("000"))); }

void lst_resumo_lmc::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_combustivel, QString()); }
void lst_resumo_lmc::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_combustivel, QString()); }
void lst_resumo_lmc::cmd_data_f_Click() { Calendario(msk_data_f, cbo_combustivel, cbo_combustivel, QString()); }

bool lst_resumo_lmc::ValidaCampos()
{
    if (!EhData(msk_data->text())) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (!EhData(msk_data_i->text())) return Recusa(msk_data_i, QStringLiteral("Informe a data inicial."));
    if (!EhData(msk_data_f->text())) return Recusa(msk_data_f, QStringLiteral("Informe a data final."));
    // A period of one day passes, since just an end before the start is refused. The comparison
    // needs both dates to be valid, so it follows the format checks.
    if (dataFinal() < dataInicial()) return Recusa(msk_data_f, QStringLiteral("Data final deve ser maior que a data inicial."));
    if (cbo_combustivel->currentIndex() < 0) return Recusa(cbo_combustivel, QStringLiteral("Selecione o combustível."));
    // The two prints are independent, and at least one has to be ticked.
    if (!chkImprimeEntrada->isChecked() && !chkImprimeResumo->isChecked())
        return Recusa(chkImprimeResumo, QStringLiteral("Selecione um tipo de impressão."));
    return true;
}

QString lst_resumo_lmc::TextoAuditoria(bool) const
{
    return QStringLiteral("Ref:") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text() + QStringLiteral(" Comb:") +
           cbo_combustivel->currentText();
}

QWidget* lst_resumo_lmc::FocoDepois(bool, bool) { return cmd_sair; }

bool lst_resumo_lmc::GeraRelatorio(bool imprimir)
{
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    const QString combustivel = cbo_combustivel->currentText().left(2);
    const QString nomeCombustivel = cbo_combustivel->currentText().mid(5);
    const int paginaInicial = txtPaginaInicial->text().toInt();
    // Stays 0 unless the summary is drawn, which tells listaEntradas whether to carry on the
    // numbering.
    int ultimaPagina = 0;
    bool emitido = false;
    if (chkImprimeResumo->isChecked()) {
        Movimento m;
        // The whole snapshot is read before the print job begins. A failed read ends the method,
        // so the list of deliveries is not printed either.
        if (!m.le(ConjuntoCombustivelDoUsuario(), lmc_, combustivel, inicio, fim)) return false;
        const bool rascunho = chkRescunhoLmc->isChecked();
        const bool porBico = chkDetalhadaBico->isChecked();
        const bool porTanque = chkDetalhadaTanque->isChecked();
        const bool custoEstoque = chkCustoDoEstoque->isChecked();
        // Month subtotals make sense just when the period touches more than one calendar month;
        // the year is compared too, so January to January of the next year counts as two.
        const bool parciais = inicio.year() != fim.year() || inicio.month() != fim.month();
        emitido = EmiteRoteiro(imprimir, QStringLiteral("Relatório do Resumo do LMC"), [&](kvt::shell::RoteiroTexto& r) {
            const QString cidade = CidadeCabecalhoLmc();
            // The printed number: with 5 typed as the first page, the script's page 1 prints as 1
            // + 5 - 1 = 5.
            const auto pagina = [&] { return r.pagina() + paginaInicial - 1; };
            // A page's heading; the page itself is begun by the first line or by the page break.
            const auto cabecalho = [&] {
                r.diretiva(QStringLiteral("@@Printer.Print \" \""));
                r.fonte(QStringLiteral("Sans Serif 17cpi"));
                r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
                r.cabecalho(QStringLiteral("+") + QString(135, u'-') + QStringLiteral("+"));
                r.negrito(true);
                r.cabecalho(LinhaModelo(QStringLiteral("|") + QString(135, u' ') + QStringLiteral("|"))
                                .escreve(3, gNomeEmpresa, 40)
                                .escreve(126, QStringLiteral("FOLHA: ") + Format(pagina(), QStringLiteral("000"))));
                r.negrito(false);
                r.cabecalho(LinhaModelo(QStringLiteral("|") + QString(135, u' ') + QStringLiteral("|"))
                                .escreve(3, lmc_ ? QStringLiteral("RESUMO DO L.M.C.") : QStringLiteral("RESUMO DA MOVIMENTAÇÃO DE COMBUSTÍVEL"))
                                .direita(125, cidade.isEmpty() ? QStringLiteral(" ") : cidade + QStringLiteral(", "))
                                .escreve(126, msk_data->text(), 10));
                r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE A.: __/__/____ A __/__/____") + QString(97, u' ') + QStringLiteral("|"))
                                .escreve(17, DataTexto(inicio), 10)
                                .escreve(30, DataTexto(fim), 10));
                r.cabecalho(LinhaModelo(QStringLiteral("| COMBUSTIVEL.: ") + QString(120, u' ') + QStringLiteral("|")).escreve(17, nomeCombustivel, 30));
                r.fonte(QStringLiteral("Sans Serif 17cpi"));
                r.cabecalho(kReguaDia);
                r.cabecalho(QStringLiteral("|   DATA   |ESTOQUE  DE|  TOTAL  | TOTAL DAS |TOTAL DAS| ESTOQUE  | ESTOQUE  | -  PERDAS |  CUSTO   |") +
                            (custoEstoque ? QStringLiteral("TOTAL CUSTO") : QStringLiteral("VALOR TOTAL")) +
                            QStringLiteral("|   VENDA   |VALOR TOTAL|"));
                r.cabecalho(QStringLiteral("|          | ABERTURA  |RECEBIDO |  VENDAS   |AFERICOES|ESCRITURAL|FECHAMENTO| +  SOBRAS | UNITARIO |") +
                            (custoEstoque ? QStringLiteral("DO  ESTOQUE") : QStringLiteral(" DO  CUSTO ")) +
                            QStringLiteral("| UNITARIO  | DA  VENDA |"));
                r.cabecalho(kReguaDia);
            };
            const auto primeiraPagina = [&] {
                r.iniciaPagina();
                cabecalho();
            };
            // Called before a daily line. The first call opens the report; later ones let the
            // script decide whether the line still fits. quebraDetalhe does the same for detail
            // lines, with the rule of the draft's columns.
            const auto quebraDia = [&] {
                if (r.pagina() == 0) primeiraPagina();
                else r.quebraPaginaAlem(99, kReguaDia, 102, cabecalho);
            };
            const auto quebraDetalhe = [&] {
                if (r.pagina() == 0) primeiraPagina();
                else r.quebraPaginaAlem(99, kReguaDetalhe, 102, cabecalho);
            };
            const auto detalhe = [&](const QString& linha) {
                quebraDetalhe();
                r.imprime(linha);
            };
            Currency totRecebido, totVendido, totAfericao, totPerdas, totVenda, totCusto;
            Currency mesRecebido, mesVendido, mesAfericao, mesPerdas;
            QStringList avisos;
            const auto avisa = [&](const QString& t) {
                if (avisos.size() < kAvisosResumo) avisos << t;
            };
            // Prints the subtotal of the month just finished and sets the month's sums back to
            // zero, so it has to run before a day of the new month is added.
            const auto parcial = [&] {
                r.imprime(kReguaDia);
                r.fonte(QStringLiteral("Sans Serif 17cpi"));
                r.imprime(LinhaModelo(QStringLiteral("|       PARCIAL DO MES |") + kMolduraDia.mid(24))
                              .direita(33, Litros(mesRecebido, "#,###,##0"))
                              .direita(45, Litros(mesVendido, "#,###,##0.00"))
                              .direita(55, Litros(mesAfericao, "#,###,##0.00"))
                              .direita(89, Litros(mesPerdas, "#,###,##0.00")));
                r.imprime(kReguaParcial);
                mesRecebido = mesVendido = mesAfericao = mesPerdas = Currency();
            };
            for (QDate d = inicio; d <= fim; d = d.addDays(1)) {
                // The first day of a month closes the month before it. From 20 January to 5 March
                // this runs on 1 February and 1 March, and the call after the loop closes March.
                // The start day is left out because nothing has been summed yet.
                if (parciais && d != inicio && d.day() == 1) parcial();
                const QDate seguinte = d.addDays(1);
                const Currency o = m.medido(d);
                Currency e;
                for (const Nota& n : Movimento::de(m.notas, d)) e += n.litros;
                // Litres sold, their sale value and their cost, all still including the
                // calibration litres that passed through the pumps.
                Currency s, v, c;
                for (const LinhaBomba& b : Movimento::de(m.bombas, d)) {
                    s += b.litros;
                    v += Movimento::valorLinha(b);
                    c += b.litros * b.custo;
                }
                // The discount for day d sits with the measurement of the day after.
                if (lmc_) v -= Movimento::de(m.descontos, seguinte);
                Currency a;
                // Calibration fuel goes through the pump and back into the tank. Its value and
                // cost are therefore taken off the sales here, and its litres are added to the
                // stock below.
                for (const auto& [bico, af] : Movimento::de(m.afericoes, d)) {
                    a += af.litros;
                    v -= af.valor;
                    c -= af.custo;
                }
                // The book stock. Opening 10,000, received 5,000, calibration 20 and pumped 3,020
                // give 12,000. If the next day's measurement is 11,950, the difference p is -50, a
                // loss; a positive p is a surplus.
                const Currency b = o + e + a - s;
                const Currency f = m.medido(seguinte);
                const Currency p = f - b;
                Currency unitCusto, unitVenda;
                // The divisor is the net sale, 3,020 - 20 = 3,000 in the figures above; a net cost
                // of 15,000 then gives 5.0000 a litre. Without a positive net sale both unit
                // prices stay zero, which also avoids a division by zero.
                if (s - a > Currency()) {
                    unitCusto = (c / (s - a)).round(4);
                    unitVenda = (v / (s - a)).round(4);
                }
                // The column shows either the closing stock at the day's unit cost or the cost of
                // the day's sales. totCusto takes c in both cases, because the gross profit and
                // the average cost are worked from it.
                const Currency colunaCusto = custoEstoque ? (unitCusto * f).round(2) : c;
                totRecebido += e;
                totVendido += s;
                totAfericao += a;
                totPerdas += p;
                // Each day's value is rounded to cents before it is added, so the total is a sum
                // of amounts in whole cents.
                totVenda += v.round(2);
                totCusto += c;
                if (!rascunho) {
                    quebraDia();
                    LinhaModelo l(kMolduraDia);
                    l.escreve(2, DataTexto(d), 10)
                        .direita(23, Litros(o, "####,##0.0"))
                        .direita(33, Litros(e, "#,###,##0"))
                        .direita(45, Litros(s, "####,##0.00"));
                    if (lmc_) {
                        // The sign beside the sales shows how the LMC litres stand against the
                        // cash's: a plus when the LMC has more, a minus when it has fewer, a blank
                        // when they agree. A day without cash rows counts as zero litres.
                        const Currency cx = Movimento::de(m.caixa, d);
                        if (cx < s) l.escreve(47, QStringLiteral("+"));
                        else if (cx > s) l.escreve(47, QStringLiteral("-"));
                    }
                    l.direita(55, Litros(a, "##,##0.00"))
                        .direita(66, Litros(b, "###,##0.00"))
                        .direita(77, Litros(f, "###,##0.00"))
                        .direita(89, Litros(p, "#,###,##0.00"))
                        .direita(100, Litros(unitCusto, "####0.0000"))
                        .direita(112, Litros(colunaCusto, "####,##0.00"))
                        .direita(124, Litros(unitVenda, "##,##0.0000"))
                        .direita(136, Litros(v, "####,##0.00"));
                    r.imprime(l.texto());
                } else {
                    // The draft of the day's page.
                    if (r.pagina() == 0) primeiraPagina();
                    const QString vazia = QStringLiteral("|") + QString(135, u' ') + QStringLiteral("|");
                    detalhe(LinhaModelo(vazia).escreve(2, DataTexto(d), 10).escreve(127, DataTexto(d), 10));
                    // Makes a line with up to five tanks and returns it unprinted. It also adds
                    // the litres to total, which the caller passes in at zero, so a call is needed
                    // for the sum as much as for the text. Tanks past the fifth have no column but
                    // are in the sum.
                    const auto tanquesLinha = [&](const std::vector<Medido>& med, const QString& rotulo, int colRotulo, Currency& total) {
                        LinhaModelo l(vazia);
                        for (int col : {7, 29, 51, 73, 96}) l.escreve(col, QStringLiteral("TQ-"));
                        l.escreve(colRotulo, rotulo);
                        // Right-hand columns of the tank number and its litres, pair by pair; they
                        // go with the five TQ- labels written above.
                        const int fimTanque[] = {11, 33, 55, 77, 100}, fimLitros[] = {23, 45, 66, 89, 112};
                        for (std::size_t i = 0; i < med.size(); ++i) {
                            total += med[i].litros;
                            if (i < 5)
                                l.direita(fimTanque[i], Format(med[i].tanque, QStringLiteral("#0")))
                                    .direita(fimLitros[i], Litros(med[i].litros, "###,##0.0"));
                        }
                        l.direita(136, Litros(total, "###,##0.0"));
                        return l;
                    };
                    Currency abertura, fechamento;
                    detalhe(tanquesLinha(Movimento::de(m.medicoes, d), QStringLiteral("EST.ABERT."), 115, abertura));
                    Currency recebido;
                    for (const Nota& n : Movimento::de(m.notas, d)) {
                        recebido += n.litros;
                        detalhe(LinhaModelo(QStringLiteral("|                                                N.NOTA                  DATA               N.TANQUE              "
                                                           "VOL.RECEB.            |"))
                                    .escreve(57, n.numero, 10)
                                    .escreve(80, DataTexto(n.emissao), 10)
                                    .direita(108, Format(n.tanque, QStringLiteral("#0")))
                                    .direita(136, Litros(n.litros, "###,##0.0")));
                    }
                    const auto rotulado = [&](int col, const QString& rotulo, const QString& valor) {
                        return LinhaModelo(vazia).escreve(col, rotulo).direita(136, valor);
                    };
                    detalhe(rotulado(107, QStringLiteral("Volume Recebido"), Litros(recebido, "###,##0.0")));
                    detalhe(rotulado(107, QStringLiteral("Volume Disponivel"), Litros(abertura + recebido, "###,##0.0")));
                    // A nozzle's calibration is deducted once a day, on its first row.
                    std::map<int, Afericao> afericoes = Movimento::de(m.afericoes, d);
                    // Starts from the available volume, so abertura has to be filled by the
                    // opening line before this point. Sales then lower it and calibrations raise
                    // it, which arrives at the same book stock as the daily line.
                    Currency vendas, valor, escritural = abertura + recebido;
                    for (const LinhaBomba& lb : Movimento::de(m.bombas, d)) {
                        Currency saida = lb.litros, afer;
                        vendas += lb.litros;
                        valor += Movimento::valorLinha(lb);
                        escritural -= lb.litros;
                        // afericoes is a copy of the day's map, so erasing an entry marks that
                        // calibration as used and leaves the snapshot whole. A nozzle with 20
                        // litres of calibration and rows of 300 and 200 prints 280 and 200.
                        if (const auto it = afericoes.find(lb.bico); it != afericoes.end()) {
                            afer = it->second.litros;
                            saida -= afer;
                            vendas -= afer;
                            escritural += afer;
                            valor -= it->second.valor;
                            afericoes.erase(it);
                        }
                        detalhe(LinhaModelo(QStringLiteral("|                       TANQUE:       BICO:     FECHAM.                ABERT.               AFERICAO   "
                                                           "           VENDA BICO            |"))
                                    .direita(33, Format(lb.tanque, QStringLiteral("#0")))
                                    .direita(45, Format(lb.bico, QStringLiteral("#0")))
                                    .direita(66, Litros(lb.encerrante, "####,##0.00"))
                                    .direita(89, Litros(lb.abertura, "####,##0.00"))
                                    .direita(112, Litros(afer, "####,##0.00"))
                                    .direita(136, Litros(saida, "####,##0.00")));
                    }
                    // Calibration of a nozzle without pump rows that day still returns to the tank.
                    for (const auto& [bico, af] : afericoes) {
                        vendas -= af.litros;
                        escritural += af.litros;
                        valor -= af.valor;
                    }
                    detalhe(rotulado(107, QStringLiteral("Vendas no dia"), Litros(vendas, "####,##0.00")));
                    detalhe(rotulado(107, QStringLiteral("Estoque Escritural"), Litros(escritural, "####,##0.00"))
                                .escreve(64, QStringLiteral("Preco das vendas do dia"))
                                .direita(100, Litros(valor - Movimento::de(m.descontos, seguinte), "####,##0.00")));
                    // Built before the lines that follow because it fills fechamento, which they
                    // print; the line itself comes last on the draft.
                    const LinhaModelo linhaFechamento = tanquesLinha(Movimento::de(m.medicoes, seguinte), QStringLiteral("EST. TOTAL"), 115, fechamento);
                    detalhe(rotulado(107, QStringLiteral("Estoque Fechamento"), Litros(fechamento, "####,##0.00"))
                                .escreve(64, QStringLiteral("Valor Acumulado do mes"))
                                .direita(100, Litros(m.valorMes(d), "####,##0.00")));
                    // The second half of the format is for negative amounts, so a loss of 50
                    // litres is shown in parentheses instead of with a sign.
                    detalhe(rotulado(107, QStringLiteral("-Perdas +Sobras(*)"), Litros(fechamento - escritural, "####,##0.00;(####,##0.00)")));
                    detalhe(linhaFechamento);
                    detalhe(kReguaDia);
                }
                // One line per pump row, with a running total of litres for the day. Calibration
                // is not taken off here, so the last running total equals the sales column of the
                // daily line.
                if (!rascunho && porBico) {
                    Currency acumulado;
                    for (const LinhaBomba& lb : Movimento::de(m.bombas, d)) {
                        acumulado += lb.litros;
                        detalhe(LinhaModelo(QStringLiteral("|          | BICO:     |P-       |") + kMolduraDia.mid(34))
                                    .direita(20, Format(lb.bico, QStringLiteral("#0")))
                                    .escreve(27, QString::number(lb.periodo).left(1))
                                    .direita(44, Litros(lb.litros, "#,###,##0.00"))
                                    .direita(66, Litros(acumulado, "#,###,##0.00")));
                    }
                }
                if (!rascunho && porTanque) {
                    // A calibration returns to the tank its nozzle drew from in that shift (the
                    // nozzle's last tank of the day when it sold nothing in the shift).
                    std::map<int, int> tanqueDoBico;
                    std::map<std::pair<int, int>, int> tanqueDoTurno;
                    // Rows come in shift order and later ones overwrite earlier ones, which is how
                    // tanqueDoBico ends with the last tank.
                    for (const LinhaBomba& lb : Movimento::de(m.bombas, d)) {
                        tanqueDoBico[lb.bico] = lb.tanque;
                        tanqueDoTurno[{lb.bico, lb.periodo}] = lb.tanque;
                    }
                    std::map<int, Currency> afericaoTanque;
                    // Suppose nozzle 3 sells from tank 1 in shift 1 and from tank 2 in shift 2.
                    // Its calibration in shift 1 goes to tank 1; one in shift 3, where it sold
                    // nothing, goes to tank 2. The shift is tried first because it is the more
                    // exact match.
                    for (const auto& [chave, litros] : Movimento::de(m.porTurno, d)) {
                        if (const auto t = tanqueDoTurno.find(chave); t != tanqueDoTurno.end()) afericaoTanque[t->second] += litros;
                        else if (const auto b = tanqueDoBico.find(chave.first); b != tanqueDoBico.end()) afericaoTanque[b->second] += litros;
                    }
                    for (int t : m.tanques) {
                        const Currency ab = m.medido(d, t);
                        Currency rec, vend, afer;
                        for (const Nota& n : Movimento::de(m.notas, d))
                            if (n.tanque == t) rec += n.litros;
                        for (const LinhaBomba& lb : Movimento::de(m.bombas, d))
                            if (lb.tanque == t) vend += lb.litros;
                        if (const auto it = afericaoTanque.find(t); it != afericaoTanque.end()) afer = it->second;
                        // The formula of the daily line for a single tank, again with the next
                        // day's measurement as its closing.
                        const Currency esc = ab + rec + afer - vend;
                        const Currency fe = m.medido(seguinte, t);
                        detalhe(LinhaModelo(kMolduraDia)
                                    .escreve(6, Format(d, QStringLiteral("dd")))
                                    .direita(23, Litros(ab, "####,##0.0"))
                                    .direita(33, Litros(rec, "#,###,##0"))
                                    .direita(45, Litros(vend, "####,##0.00"))
                                    .direita(55, Litros(afer, "##,##0.00"))
                                    .direita(66, Litros(esc, "###,##0.00"))
                                    .direita(77, Litros(fe, "###,##0.00"))
                                    .direita(89, Litros(fe - esc, "#,###,##0.00"))
                                    .escreve(92, QStringLiteral("TQ:"))
                                    .direita(97, Format(t, QStringLiteral("#0"))));
                    }
                }
                // Added after the day's lines, so a subtotal printed at the top of the loop covers
                // days already finished.
                mesRecebido += e;
                mesVendido += s;
                mesAfericao += a;
                mesPerdas += p;
                const QString data = DataTexto(d);
                // A day gives at most one warning about negative stock, with the book stock taking
                // precedence over the measured one. The check on losses and surpluses below is
                // separate and can add a second.
                if (b < Currency())
                    avisa(data + QStringLiteral(": ESTOQUE ESCRITURAL NEGATIVO ") + Simples(b));
                else if (f < Currency())
                    avisa(data + QStringLiteral(": ESTOQUE DE FECHAMENTO NEGATIVO ") + Simples(f));
                // The limit itself is accepted: 300.00 litres either way is silent, 300.01 is
                // reported.
                if (p < Currency(-300) || p > Currency(300))
                    avisa(data + QStringLiteral(": PERDAS/SOBRAS ESTÁ ACIMA DE UMA NORMALIDADE PADRÃO. ") + Simples(p));
            }
            // Closes the last month, which no first day of a following month has closed.
            if (parciais) parcial();
            r.imprime(kReguaDia);
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            // The averages divide by the litres sold less the calibration, as the day lines do.
            const Currency liquido = totVendido - totAfericao;
            LinhaModelo total(QStringLiteral("|            *** TOTAL |") + kMolduraDia.mid(24));
            total.direita(33, Litros(totRecebido, "#,###,##0"))
                .direita(45, Litros(totVendido, "#,###,##0.00"))
                .direita(55, Litros(totAfericao, "#,###,##0.00"))
                .direita(89, Litros(totPerdas, "#,###,##0.00"))
                .direita(112, Litros(totCusto, "####,##0.00"))
                .direita(136, Litros(totVenda, "#,###,##0.00"));
            // An average is left blank unless both its amount and the net litres are above zero. A
            // cost of 15,000 over 3,000 net litres prints 5.0000.
            if (liquido > Currency() && totCusto > Currency()) total.direita(100, Litros((totCusto / liquido).round(4), "####0.0000"));
            if (liquido > Currency() && totVenda > Currency()) total.direita(124, Litros((totVenda / liquido).round(4), "##,##0.0000"));
            r.imprime(total.texto());
            r.imprime(LinhaModelo(QStringLiteral("|") + QString(135, u' ') + QStringLiteral("|"))
                          .escreve(11, QStringLiteral("LUCRO BRUTO"))
                          .direita(136, Litros(totVenda - totCusto, "#,###,##0.00")));
            r.imprime(kvt::shell::ComBanner(kReguaParcial, 102));
            // The same limit as for a single day, here against the sum for the period, where
            // losses and surpluses cancel out: -400 on one day and 350 on another leave -50 and no
            // warning for the total.
            if (totPerdas < Currency(-300) || totPerdas > Currency(300))
                avisa(QStringLiteral("O TOTAL DAS PERDAS/SOBRAS ESTÁ ACIMA DE UMA NORMALIDADE PADRÃO."));
            for (const QString& a : avisos) r.imprime(a);
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.imprime(QStringLiteral(" "));
            // Taken while the script object is at hand; it is the number printed on the last page,
            // not the count of pages.
            ultimaPagina = pagina();
            return true;
        });
    }
    // The call stands on the left of the || so that it runs even when the summary was printed; the
    // other way round, a true emitido would skip it.
    if (chkImprimeEntrada->isChecked()) emitido = listaEntradas(imprimir, ultimaPagina) || emitido;
    return emitido;
}

bool lst_resumo_lmc::listaEntradas(bool imprimir, int ultimaPagina)
{
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    const QString combustivel = cbo_combustivel->currentText().left(2);
    bool todos = false;
    // With the summary ticked the list keeps to its fuel and no question is asked. Otherwise the
    // wait window is closed before the question appears, and No is the default answer.
    if (!chkImprimeResumo->isChecked()) {
        FechaAguarde();
        todos = kvt::ui::MsgBox(QStringLiteral("Imprime de todos os combustíveis?"), kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                                QStringLiteral("Combustíveis!")) == kvt::ui::vbYes;
    }
    const QString digitada = txtPaginaInicial->text();
    // After a summary ending on page 7 the field is set to "008" for the length of this method,
    // and the list numbers its pages from there. Without a summary the typed number stands.
    if (ultimaPagina > 0) txtPaginaInicial->setText(Format(ultimaPagina + 1, QStringLiteral("000")));
    const int paginaInicial = txtPaginaInicial->text().toInt();
    // Puts the typed page number back when the method is left, on the early returns as well as at
    // the end. With sim false the field was not changed and is left alone.
    struct Restaura {
        QLineEdit* caixa;
        QString texto;
        bool sim;
        ~Restaura()
        {
            if (sim) caixa->setText(texto);
        }
    } restaura{txtPaginaInicial, digitada, ultimaPagina > 0};

    const QString tabela = ConjuntoCombustivelDoUsuario().entradas;
    // Columns are read by position further down, so the order of this list matters. The period and
    // the order go by the date of issue, while Movimento::le selects deliveries on Data.
    QString sql = QStringLiteral("SELECT [Data da Emissao], [Numero da Nota], [Valor do Litro], Quantidade, [Valor da Entrada], [Codigo do Fornecedor],"
                                 " [Tipo de Combustivel] FROM ") +
                  tabela + QStringLiteral(" WHERE Empresa = ? AND [Data da Emissao] >= ? AND [Data da Emissao] <= ?");
    kvt::db::Params p{gEmpresa, inicio, fim};
    // The two values are pushed after the company and the dates, in the order of the question
    // marks in the text.
    if (!todos) {
        sql += QStringLiteral(" AND [Tipo de Combustivel] IN (?, ?)");
        p.push_back(combustivel);
        p.push_back(combustivel.trimmed());
    }
    sql += QStringLiteral(" ORDER BY [Data da Emissao], [Numero da Nota], [Tipo de Combustivel]");
    const auto rs = gConexao->AbreRecordset(sql, p);
    // A period without notes prints nothing, not even a heading. This looks at the rows before the
    // supplier filter.
    if (rs.failed() || rs.count() == 0) return false;
    std::map<int, QString> fornecedores;
    {
        const auto f = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Fornecedor WHERE Empresa = ?"), {gEmpresa});
        for (int i = 0; i < f.count(); ++i) fornecedores.emplace(f.at(i, 0).toInt(), f.at(i, 1).toString());
    }
    // The filter is plain text found anywhere in the name, whatever the case; no character of it
    // is a wildcard.
    const QString filtro = txtFornecedor->text().trimmed();
    const QString nomeCombustivel = cbo_combustivel->currentText().mid(5);
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Entrada de Combustíveis"), [&](kvt::shell::RoteiroTexto& r) {
        const QString cidade = CidadeCabecalhoLmc();
        const QString vazia = QStringLiteral("|") + QString(78, u' ') + QStringLiteral("|");
        // Does not begin the page itself, as it also serves as the heading after a page break. The
        // first page is begun explicitly before the first call, and the folio takes its number
        // from it.
        const auto cabecalho = [&] {
            r.diretiva(QStringLiteral("@@Printer.Print \" \""));
            r.fonte(QStringLiteral("Sans Serif 10cpi"));
            r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
            r.cabecalho(QStringLiteral("+") + QString(78, u'-') + QStringLiteral("+"));
            r.negrito(true);
            r.cabecalho(LinhaModelo(vazia)
                            .escreve(3, gNomeEmpresa, 40)
                            .escreve(69, QStringLiteral("FOLHA: ") + Format(r.pagina() + paginaInicial - 1, QStringLiteral("000"))));
            r.negrito(false);
            LinhaModelo titulo(LinhaModelo(vazia).escreve(1, QStringLiteral("| ENTRADA DE COMBUSTIVEL")));
            if (lmc_) titulo.escreve(26, QStringLiteral("- L.M.C."));
            r.cabecalho(titulo.direita(68, cidade.isEmpty() ? QStringLiteral(" ") : cidade + QStringLiteral(", ")).escreve(69, msk_data->text(), 10));
            r.cabecalho(LinhaModelo(vazia)
                            .escreve(1, QStringLiteral("| REFERENTE A.: "))
                            .escreve(17, DataTexto(inicio), 10)
                            .escreve(27, QStringLiteral(" A "))
                            .escreve(30, DataTexto(fim), 10));
            r.cabecalho(LinhaModelo(vazia).escreve(1, QStringLiteral("| COMBUSTIVEL.: ")).escreve(17, nomeCombustivel, 30));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.cabecalho(kReguaEntradas);
            r.cabecalho(QStringLiteral("| DATA  DA |  NUMERO  |   VALOR   |QUANTIDADE |   VALOR   |") +
                        (todos ? QStringLiteral("    COMBUSTIVEL     |") : QStringLiteral("     FORNECEDOR     |")));
            r.cabecalho(QStringLiteral("| ENTRADA  | DA  NOTA | UNITARIO  |DA ENTRADA |   TOTAL   |                    |"));
            r.cabecalho(kReguaEntradas);
        };
        r.iniciaPagina();
        cabecalho();
        Currency litros, valor;
        for (int i = 0; i < rs.count(); ++i) {
            const auto f = fornecedores.find(rs.at(i, 5).toInt());
            // With a filter, a note whose supplier is not registered is skipped, as there is no
            // name to search; without one it is listed as nonexistent. Typing "dist" finds
            // "DISTRIBUIDORA". The test comes before the page break, so a skipped note cannot
            // cause one.
            if (!filtro.isEmpty() && (f == fornecedores.end() || !f->second.contains(filtro, Qt::CaseInsensitive))) continue;
            const QString nome = f == fornecedores.end() ? QStringLiteral("** INEXISTENTE **") : f->second;
            r.quebraPaginaAlem(94, kFechoEntradas, 5, cabecalho);
            LinhaModelo l(QStringLiteral("|          |          |           |           |           |                    |"));
            l.escreve(2, DataTexto(rs.at(i, 0).toDate()), 10)
                .escreve(13, rs.at(i, 1).toString(), 10)
                .direita(33, Litros(rs.at(i, 2).toCurrency(), "##,##0.0000"))
                .direita(46, Litros(rs.at(i, 3).toCurrency(), "####,##0.00"))
                .direita(58, Litros(rs.at(i, 4).toCurrency(), "####,##0.00"));
            // Both forms fill the same last column up to position 79: the two-character fuel code
            // with 17 characters of name, or 20 characters of name alone.
            if (todos) l.escreve(60, rs.at(i, 6).toString(), 2).escreve(63, nome, 17);
            else l.escreve(60, nome, 20);
            r.imprime(l.texto());
            // Reached just by notes that passed the filter, so the totals match the lines printed.
            litros += rs.at(i, 3).toCurrency();
            valor += rs.at(i, 4).toCurrency();
        }
        r.imprime(kReguaEntradas);
        LinhaModelo total(QStringLiteral("|                       *** TOTAL |           |           |                    |"));
        total.direita(46, Litros(litros, "####,##0.00")).direita(58, Litros(valor, "####,##0.00"));
        // The average price weighted by litres: 1,000 litres at 5.00 and 3,000 at 6.00 give 23,000
        // / 4,000 = 5.7500, not 5.50. It is left out when either total is not above zero.
        if (litros > Currency() && valor > Currency()) total.direita(78, Litros((valor / litros).round(4), "##,##0.0000"));
        r.imprime(total.texto());
        r.imprime(kvt::shell::ComBanner(kFechoEntradas, 5));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QStringLiteral(" "));
        return true;
    });
}

}  // namespace kvt::fuel
