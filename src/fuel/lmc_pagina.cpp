/*
 * Loads the rows behind a fuel's LMC pages and works out each day's figures from them. Building a
 * PaginasLmc reads measurements, deliveries, calibrations and pump movement for the whole range;
 * pagina() then slices those rows by day, sums them and derives stock, sales and loss. The month's
 * value is carried from one page to the next, so asking for the days in ascending order spares a
 * reread of the month. The free functions after it number the page within its registered volume,
 * list what has no room on the printed page and warn the operator.
 */
#include "fuel/lmc_pagina.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cEntradaCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "shell/kvt_variaveis_globais.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <span>

namespace kvt::fuel {

using kvt::Currency;

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

}  // namespace

// A run of one day. The temporary object has no earlier page to carry the month from, so after day
// 1 the month's value is read through valorMes().
PaginaLmc CalculaPaginaLmc(int empresa, const QString& combustivel, const QDate& dia)
{
    return PaginasLmc(empresa, combustivel, dia, dia).pagina(dia);
}

// Each query orders by Data first, which doDia() depends on. The fuel code is matched both as
// given and trimmed, so rows stored either way are found.
PaginasLmc::PaginasLmc(int empresa, const QString& combustivel, const QDate& de, const QDate& ate)
    : empresa_(empresa), combustivel_(combustivel), aparado_(combustivel.trimmed()), de_(de), ate_(ate)
{
    const cMovimentoBomba bomba;
    kvt::db::cConexao& c = bomba.conexao();
    // A run of one day reads by its day, a longer run by its range of days.
    const bool umDia = de == ate;
    // Shared by deliveries, calibrations and pump rows. The measurements have their own condition
    // because they reach one day further: a run of 10 to 12 March reads them up to the 13th.
    const QString dias = umDia ? QStringLiteral("Data = ?") : QStringLiteral("Data >= ? AND Data <= ?");
    // The placeholders are positional, so the dates must land where `dias` stands in the SQL:
    // `antes` holds the values that precede them, `depois` those that follow. `ate` is added only
    // for a longer run, whose condition has a second mark.
    const auto comDias = [&](kvt::db::Params antes, std::initializer_list<kvt::db::Param> depois) {
        antes.push_back(de);
        if (!umDia) antes.push_back(ate);
        antes.insert(antes.end(), depois);
        return antes;
    };
    // Opening (D) and closing (D + 1) measurements: the run's days and the morning after, tanks
    // in order.
    const auto med = c.AbreRecordset(
        QStringLiteral(R"(SELECT Data, [Numero do Tanque], Quantidade, [Observacao 1], [Observacao 2], [Observacao 3],
       [Desconto Dia Anterior]
  FROM MedicaoCombustivelLMC
 WHERE Empresa = ? AND )") +
            (umDia ? QStringLiteral("Data IN (?, ?)") : QStringLiteral("Data >= ? AND Data <= ?")) +
            QStringLiteral(R"( AND [Tipo de Combustivel] IN (?, ?)
 ORDER BY Data, [Numero do Tanque])"),
        {empresa, de, ate.addDays(1), combustivel, aparado_});
    medidas_.reserve(std::size_t(med.count()));
    for (int i = 0; i < med.count(); ++i)
        medidas_.push_back({med.cell(i, 0).toDate(), med.cell(i, 1).toInt(), med.cell(i, 2).toCurrency(), med.cell(i, 6).toCurrency(),
                            {med.cell(i, 3).toString(), med.cell(i, 4).toString(), med.cell(i, 5).toString()}});

    // Received: the deliveries of each day the fuel entered the tank; an inventory row is a count.
    const auto ent = c.AbreRecordset(QStringLiteral(R"(SELECT Data, [Numero da Nota], Quantidade, [Numero do Tanque]
  FROM Entrada_Combustivel_LMC
 WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND )") +
                                         dias + QStringLiteral(" AND ") + cEntradaCombustivel::CondicaoCompra() +
                                         QStringLiteral(" ORDER BY Data, [Numero da Nota]"),
                                     comDias({empresa, combustivel, aparado_}, {}));
    entradas_.reserve(std::size_t(ent.count()));
    for (int i = 0; i < ent.count(); ++i)
        entradas_.push_back({ent.cell(i, 0).toDate(), ent.cell(i, 1).toString(), ent.cell(i, 3).toInt(), ent.cell(i, 2).toCurrency()});

    const auto afe = c.AbreRecordset(QStringLiteral(R"(SELECT Data, [Codigo da Bomba], Quantidade, [Valor Total]
  FROM Movimento_Afericao_LMC
 WHERE Empresa = ? AND )") + dias +
                                         QStringLiteral(R"( AND [Tipo de Combustivel] IN (?, ?)
 ORDER BY Data)"),
                                     comDias({empresa}, {combustivel, aparado_}));
    afericoes_.reserve(std::size_t(afe.count()));
    for (int i = 0; i < afe.count(); ++i)
        afericoes_.push_back({afe.cell(i, 0).toDate(), afe.cell(i, 1).toInt(), afe.cell(i, 2).toCurrency(), afe.cell(i, 3).toCurrency()});

    // In the key's order: each nozzle's rows come by shift and sub-cash, and no index by nozzle
    // is walked over the company's whole movement.
    const auto mov = c.AbreRecordset(
        QStringLiteral(R"(SELECT Data, Periodo, [Codigo da Bomba], Abertura, Encerrante, [Quantidade da Saida], [Preco de Venda],
       [Numero do Tanque]
  FROM Movimento_Bomba_LMC
 WHERE Empresa = ? AND )") +
            dias + QStringLiteral(R"( AND [Tipo de Combustivel] IN (?, ?)
 ORDER BY Data, Periodo, [Codigo da Bomba], SubCaixa)"),
        comDias({empresa}, {combustivel, aparado_}));
    bombas_.reserve(std::size_t(mov.count()));
    for (int i = 0; i < mov.count(); ++i)
        bombas_.push_back({.data = mov.cell(i, 0).toDate(), .periodo = mov.cell(i, 1).toInt(), .bico = mov.cell(i, 2).toInt(),
                           .tanque = mov.cell(i, 7).toInt(), .abertura = mov.cell(i, 3).toCurrency(),
                           .encerrante = mov.cell(i, 4).toCurrency(), .litros = mov.cell(i, 5).toCurrency(),
                           .preco = mov.cell(i, 6).toCurrency()});
}

namespace {

// The rows of one day in a run's rows held in day order.
template <class T>
std::span<const T> doDia(const std::vector<T>& v, const QDate& dia)
{
    // A binary search, valid only while the vector stays sorted by `data`. A day without rows
    // gives an empty span, so the loops in pagina() simply do nothing. The span points into the
    // vector and must not outlive it.
    const auto [a, b] = std::ranges::equal_range(v, dia, {}, &T::data);
    return {a, b};
}

}  // namespace

PaginaLmc PaginasLmc::pagina(const QDate& dia)
{
    // A day outside the loaded range gets its own one-day run. There `dia` equals both limits, so
    // the call goes one level deep, and this object's carried month is left as it was.
    if (dia < de_ || dia > ate_) return PaginasLmc(empresa_, combustivel_, dia, dia).pagina(dia);
    PaginaLmc p;
    p.combustivel = combustivel_;
    p.data = dia;

    Currency descontoSeguinte;
    for (const Medida& m : doDia(medidas_, dia)) {
        if (!p.temAbertura)
            for (int k = 0; k < 3; ++k) p.observacao[k] = m.observacao[k];
        // Set after the test above, so the three notes come from the day's first row, the lowest
        // tank number, and later tanks do not overwrite them.
        p.temAbertura = true;
        p.abertura.push_back({m.tanque, m.litros});
        p.estoqueAbertura += m.litros;
    }
    // The day closes with the next morning's measurement, and the discount stored on that
    // morning's rows belongs to this day.
    for (const Medida& m : doDia(medidas_, dia.addDays(1))) {
        p.temFechamento = true;
        p.fechamento.push_back({m.tanque, m.litros});
        p.totalFechamento += m.litros;
        descontoSeguinte += m.desconto;
    }

    for (const Entrada& e : doDia(entradas_, dia)) {
        p.entradas.push_back({e.nota, dia, e.tanque, e.litros});
        p.totalRecebido += e.litros;
    }
    p.volumeDisponivel = p.estoqueAbertura + p.totalRecebido;

    // Keyed by nozzle number: the rows of several shifts merge into one line per nozzle, and the
    // page lists them in ascending order.
    std::map<int, BicoLmc> bicos;
    std::map<int, Currency> afericoes;
    Currency valorAfericoes;
    for (const Afericao& a : doDia(afericoes_, dia)) {
        afericoes[a.bico] += a.litros;
        p.afericaoDia += a.litros;
        valorAfericoes += a.valor;
    }
    // The day's value is pump value less calibrations less the next morning's discount: 1000.00
    // sold, 50.00 calibrated and 10.00 discounted give 940.00.
    p.valorDia -= valorAfericoes;

    Currency saidas, valorBombasMes;
    for (const Bomba& r : doDia(bombas_, dia)) {
        BicoLmc& b = bicos[r.bico];
        b.bico = r.bico;
        // Depends on the rows coming by shift: the first non-zero opening is kept while the
        // closing is overwritten each time. Shifts of 1000 to 1200 and 1200 to 1500 give a line
        // from 1000 to 1500.
        if (b.abertura == Currency()) b.abertura = r.abertura;
        b.fechamento = r.encerrante;
        b.saida += r.litros;
        saidas += r.litros;
        b.tanque = r.tanque;
        const Currency valor = cMovimentoBomba::ValorLinha(r.preco, r.litros);
        p.valorDia += valor;
        // The month's pump value counts the shifts 1 to 9.
        if (r.periodo >= 1 && r.periodo <= 9) valorBombasMes += valor;
    }
    for (auto& [n, b] : bicos) {
        // Calibrations are attached only to nozzles with movement that day; the litres of any
        // other still count in afericaoDia.
        if (const auto a = afericoes.find(n); a != afericoes.end()) b.afericao = a->second;
        p.bicos.push_back(b);
    }
    p.valorDia -= descontoSeguinte;

    if (aparado_.isEmpty()) {
        // A blank code's discounts are those of every fuel: not the day's rows read here.
        p.valorMes = valorMes(dia);
    } else {
        // The carried total holds only if the last page made was the day before; after a jump or a
        // repeated day it is rebuilt up to yesterday. For the 15th, valorMes() of the 14th already
        // takes the discounts of the 2nd to the 15th, and the line below adds the 16th's.
        if (dia.day() == 1) mes_ = Currency();
        else if (ultimo_ != dia.addDays(-1)) mes_ = valorMes(dia.addDays(-1));
        mes_ += valorBombasMes - valorAfericoes - descontoSeguinte;
        ultimo_ = dia;
        p.valorMes = mes_;
    }

    // Calibration litres are taken out of the sales. With 15000 available, 3020 pumped and 20
    // calibrated, sales are 3000 and the book stock 12000; a measured 11980 gives -20, so a
    // negative difference is a loss.
    p.vendasDia = saidas - p.afericaoDia;
    p.estoqueEscritural = p.volumeDisponivel - p.vendasDia;
    p.estoqueFechamento = p.totalFechamento;
    p.perdasSobras = p.estoqueFechamento - p.estoqueEscritural;
    return p;
}

// 10.2 of the day from the stored rows of its month.
Currency PaginasLmc::valorMes(const QDate& dia) const
{
    cMovimentoBomba bomba;
    bomba.setTabela(QStringLiteral("Movimento_Bomba_LMC"));
    cMedicaoCombustivel medicao;
    medicao.setTabela(QStringLiteral("MedicaoCombustivelLMC"));
    return ValorMesLmc(
        dia,
        [&](const QDate& de, const QDate& ate) { return bomba.TotalizaQuantidadeCombustivel(empresa_, de, ate, combustivel_, 1, 9); },
        [&](const QDate& de, const QDate& ate) {
            const auto mes = bomba.conexao().ExecutaEscalar(QStringLiteral(R"(SELECT SUM([Valor Total]) AS Total
  FROM Movimento_Afericao_LMC
 WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?) AND Data >= ? AND Data <= ?)"),
                                                      {empresa_, combustivel_, aparado_, de, ate});
            // SUM over no rows is NULL, which here means a month without calibrations.
            return mes.isNull() ? Currency() : mes.toCurrency();
        },
        [&](const QDate& de, const QDate& ate) { return medicao.TotalizaDescontoDiaAnterior(empresa_, de, ate, combustivel_); });
}

// The discounts run one day later than the other sums, since each is stored on the morning after
// its day. For 31 March, pumps and calibrations cover 1 to 31 March and discounts 2 March to 1
// April.
Currency ValorMesLmc(const QDate& dia, const SomaDiasLmc& valorBombas, const SomaDiasLmc& valorAfericoes, const SomaDiasLmc& descontos)
{
    const QDate inicioMes(dia.year(), dia.month(), 1);
    return valorBombas(inicioMes, dia) - valorAfericoes(inicioMes, dia) - descontos(inicioMes.addDays(1), dia.addDays(1));
}

// Returns one text per kind of item left off the page, or an empty list when everything fits.
QStringList ForaDaPaginaLmc(const PaginaLmc& p, int linhasEntrada, int linhasBico, bool vazias)
{
    QStringList fora;
    const auto tanques = [&](const std::vector<TanqueLmc>& v, const char* campo) {
        QStringList n;
        // The page shows the first kTanquesPagina tanks in the vector's order; the rest are named
        // by number.
        for (std::size_t i = kTanquesPagina; i < v.size(); ++i) n << QString::number(v[i].numero);
        if (!n.isEmpty()) fora << QStringLiteral("%1 tanque(s) %2").arg(QString::fromUtf8(campo), n.join(QStringLiteral(", ")));
    };
    tanques(p.abertura, "abertura:");
    tanques(p.fechamento, "fechamento:");
    if (int(p.entradas.size()) > linhasEntrada)
        fora << QStringLiteral("%1 nota(s) de entrada além das %2").arg(int(p.entradas.size()) - linhasEntrada).arg(linhasEntrada);
    QStringList acima, alem;
    int linhas = 0;
    for (const BicoLmc& b : p.bicos) {
        // A nozzle number outside 1 to kBicosPagina has no place on the page and uses up no line.
        // The others take a line only if they have a totalizer or `vazias` is set; with 10 lines
        // and 12 such nozzles, the last two are reported.
        if (b.bico < 1 || b.bico > kBicosPagina)
            acima << QString::number(b.bico);
        else if ((vazias || b.temTotalizador()) && ++linhas > linhasBico)
            alem << QString::number(b.bico);
    }
    if (!acima.isEmpty()) fora << QStringLiteral("bico(s) %1 (acima de %2)").arg(acima.join(QStringLiteral(", "))).arg(kBicosPagina);
    if (!alem.isEmpty()) fora << QStringLiteral("bico(s) %1 (além das %2 linhas)").arg(alem.join(QStringLiteral(", "))).arg(linhasBico);
    return fora;
}

// The messages are independent and only inform: nothing is returned, so the caller carries on
// after them.
void AvisaPaginaLmc(const PaginaLmc& p, int linhasEntrada, int linhasBico, bool vazias)
{
    if (!p.temAbertura)
        kvt::ui::MsgBox(QStringLiteral("Não existe medição de combustíveis de abertura nesta data!"), kvt::ui::vbInformation, kAtencao);
    if (!p.temFechamento)
        kvt::ui::MsgBox(QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!"), kvt::ui::vbInformation,
                        kAtencao);
    const QStringList fora = ForaDaPaginaLmc(p, linhasEntrada, linhasBico, vazias);
    if (!fora.isEmpty())
        kvt::ui::MsgBox(QStringLiteral("A página de %1 não mostra: %2. Os totais os incluem.")
                            .arg(p.data.toString(QStringLiteral("dd/MM/yyyy")), fora.join(QStringLiteral("; "))),
                        kvt::ui::vbInformation, kAtencao);
}

// Tries the fuel's own book for the month, then the month's "TC" book shared by the fuels, then a
// volume whose period holds the day. The first found wins; with none the result is empty.
// `posicao` counts from 1 and matters only for the shared book.
std::optional<PaginaLivro> PaginaLivroLmc(int empresa, const QString& combustivel, int posicao, const QDate& dia)
{
    const QDate m(dia.year(), dia.month(), 1);
    const int n = dia.daysInMonth();
    const int d = dia.day();
    const QString livro = QStringLiteral("L");
    cLivroLmc l;
    // Reads the last page from the record `l` holds, so it may be called only after a successful
    // search.
    const auto achado = [&](int pagina, bool todos) {
        return PaginaLivro{.pagina = pagina, .paginaFinal = int(l.PaginaFinal), .todos = todos};
    };
    if (l.LocalizarCodigo(empresa, combustivel, livro, m)) return achado(int(l.PaginaInicial) + d - 1, false);
    // In the shared book each fuel takes one page per day of the month, one fuel after another.
    // Starting at page 1, the third fuel on the 5th of a 30-day month is on 1 + 60 + 4 = 65.
    if (l.LocalizarCodigo(empresa, QStringLiteral("TC"), livro, m))
        return achado(int(l.PaginaInicial) + (posicao - 1) * n + d - 1, true);
    if (l.LocalizarData(empresa, combustivel, livro, dia)) {
        // Every day of the months from the volume's first month to the one before D's, across years.
        const QDate inicio = QDate(l.DataInicial).isValid() ? QDate(l.DataInicial) : m;
        // Pages count from the 1st of the volume's first month, even if it starts later in that
        // month. From page 1 in January 2023, 5 March is 0 + 59 + 5 = 64.
        const QDate primeiroMes(inicio.year(), inicio.month(), 1);
        return achado(int(l.PaginaInicial) - 1 + int(primeiroMes.daysTo(m)) + d, false);
    }
    return std::nullopt;
}

QString CidadeCabecalhoLmc()
{
    // A value of spaces counts as blank, so the company's city takes its place.
    const QString cidade = LeIni(QStringLiteral("LMC"), QStringLiteral("Cidade do Cabecalho"), gArquivoIni).trimmed();
    return cidade.isEmpty() ? gCidadeEmpresa.trimmed() : cidade;
}

bool PaginaAlemDoLivro(const std::optional<PaginaLivro>& livro, int pagina, const QDate& dia)
{
    // No volume, or one without a last page, sets no limit. The last page itself may still be
    // printed: with 100 as the last, only 101 onwards warns and returns true, on which the caller
    // must stop the run.
    if (!livro || livro->paginaFinal <= 0 || pagina <= livro->paginaFinal) return false;
    kvt::ui::MsgBox(QStringLiteral("A página %1 do dia %2 passa da última página do livro (%3). A emissão foi interrompida.")
                        .arg(QString::number(pagina).rightJustified(3, u'0'), dia.toString(QStringLiteral("dd/MM/yyyy")),
                             QString::number(livro->paginaFinal).rightJustified(3, u'0')),
                    kvt::ui::vbExclamation, kAtencao);
    return true;
}

}  // namespace kvt::fuel
