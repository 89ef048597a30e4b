/*
 * Recalculates what the fuel sold and calibrated cost over a range of days and writes it into the
 * pump and calibration movements. ProcessaCustoCombustivel runs the whole order in one
 * transaction: the average method puts one cost on the range, while the two chain methods derive
 * each day from the day before and also rewrite Preco_Custo_Combustivel. Both paths report through
 * the same result, where a text that is not empty means failure and keeps the transaction from
 * being confirmed. MisturaCusto is the weighted average the chain rests on.
 */
#include "fuel/custo_combustivel.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cPrecoCustoCombustivel.h"
#include "shell/kvt_erros.h"

#include <QMap>
#include <exception>
#include <optional>
#include <vector>

namespace kvt::fuel {

using kvt::Currency;
namespace ui = kvt::ui;

namespace {

QString dataTexto(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

const QString kErroIntegridade = QStringLiteral("Erro de integridade.");

// Builds a failed result. The text must not be empty, since the text is what the caller tests to
// decide that the run is to be undone.
AvisoProcessamento falha(const QString& texto, const QString& titulo = QString())
{
    return {texto, ui::vbInformation, titulo, false};
}

struct Combustivel {
    QString codigo;   // as the register stores it ("G ")
    QString chave;    // without blanks, as the totals give it
};

// The company's fuels, each once, by name.
std::vector<Combustivel> combustiveisDaEmpresa(int empresa)
{
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo FROM Combustivel WHERE Empresa = ? ORDER BY Nome, Codigo"), {empresa});
    std::vector<Combustivel> lista;
    for (int i = 0; i < rs.count(); ++i) {
        const QString codigo = rs.at(i, 0).toString();
        bool visto = false;
        // Codes that differ just in outer blanks count as one fuel, and the first in name order
        // gives the stored spelling used in the statements.
        for (const Combustivel& c : lista) visto = visto || c.chave == codigo.trimmed();
        if (!visto) lista.push_back({codigo, codigo.trimmed()});
    }
    return lista;
}

// What the chain needs of the range, read once: litres sold and calibrated and the deliveries,
// by fuel and day.
struct MovimentoPeriodo {
    QMap<QString, QMap<QDate, Currency>> bombas;
    QMap<QString, QMap<QDate, Currency>> afericoes;
    QMap<QString, QMap<QDate, cEntradaCombustivel::EntradaDia>> entradas;
};

// Each reader is pointed at the order's own table before it totals; without that it would not be
// tied to the record set the order names.
MovimentoPeriodo leMovimento(const PedidoCusto& p)
{
    MovimentoPeriodo m;
    cMovimentoBomba bombas;
    bombas.setTabela(p.tabelas.bombas);
    m.bombas = bombas.TotalizaPorDia(p.empresa, p.inicial, p.final);
    cMovimentoAfericao afericoes;
    afericoes.setTabela(p.tabelas.afericoes);
    m.afericoes = afericoes.TotalizaPorDia(p.empresa, p.inicial, p.final);
    cEntradaCombustivel entradas;
    entradas.setTabela(p.tabelas.entradas);
    m.entradas = entradas.TotalizaPorDia(p.empresa, p.inicial, p.final);
    return m;
}

// The cost a fuel's earlier chain carries into `dia`: its last day before it, that day's
// deliveries blended in; none when the chain holds no cost.
std::optional<Currency> custoAnterior(int empresa, const Combustivel& f, const QDate& dia)
{
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Preco de Custo], [Estoque Inicial], [Preco de Entrada], [Quantidade de Entrada]"
                       " FROM Preco_Custo_Combustivel WHERE Empresa = ? AND [Tipo de Combustivel] = ? AND Data < ?"
                       " ORDER BY Data DESC LIMIT 1"),
        {empresa, f.codigo, dia});
    if (rs.count() == 0) return std::nullopt;
    // A row of the Custo Real method holds its day's deliveries apart from its cost, so they are
    // blended in here; a row with no delivery returns its cost unchanged.
    const Currency custo = MisturaCusto(rs.at(0, 0).toCurrency(), rs.at(0, 1).toCurrency(), rs.at(0, 2).toCurrency(),
                                        rs.at(0, 3).toCurrency());
    // A zero or negative cost counts as no cost, which lets the caller go on to the purchases.
    if (custo <= Currency{}) return std::nullopt;
    return custo;
}

// The cost of the output of each day in the chain methods; the failure told, or none.
AvisoProcessamento cadeia(const PedidoCusto& p, const QString& metodo, int& passo)
{
    const bool medio = p.metodo == MetodoCusto::RealMedio;
    const std::vector<Combustivel> combustiveis = combustiveisDaEmpresa(p.empresa);
    cMedicaoCombustivel medicao;
    medicao.setTabela(p.tabelas.medicoes);
    QMap<QString, Currency> medido;
    {
        const QMap<QString, Currency> porCodigo = medicao.TotalizaPorCombustivel(p.empresa, p.inicial);
        // Added up rather than assigned, so that measurements under "G" and "G " end in one total
        // under the trimmed code.
        for (auto it = porCodigo.begin(); it != porCodigo.end(); ++it) medido[it.key().trimmed()] += it.value();
    }
    const QDate vespera = p.inicial.addDays(-1);
    // The fuels the run can cost, each with the day before the range it opens from; the others are told.
    struct Custeado {
        Combustivel f;
        // The row the chain starts from, dated the day before the range.
        cPrecoCustoCombustivel vespera;
        bool continua = false;   // the chain already holds that day: kept as it is
    };
    std::vector<Custeado> custeados;
    std::vector<std::pair<QString, QString>> avisos;
    cEntradaCombustivel compra;
    compra.setTabela(p.tabelas.entradas);
    for (const Combustivel& f : combustiveis) {
        if (!medido.contains(f.chave)) {
            // Without an opening measurement Custo Real Médio gives up the whole run, while Custo
            // Real leaves this fuel out with a notice and goes on. Nothing has been written up to
            // this point.
            if (medio)
                return falha(QStringLiteral("Falta estoque inicial da data ") + dataTexto(p.inicial) + u'.',
                             QStringLiteral("Erro de Verificação!"));
            avisos.emplace_back(QStringLiteral("Falta estoque inicial do combustível ") + f.codigo + QStringLiteral("\nNa data ") +
                                    dataTexto(p.inicial) + u'.',
                                QStringLiteral("Combustível sem Medida!"));
            continue;
        }
        // The chain's own day before the range carries its stock and blended cost on: a run over
        // part of a month costs its days as the run over the whole month did.
        Custeado c{f, cPrecoCustoCombustivel(), false};
        // The stored row is taken over just when its blended cost is above zero; a row without a
        // usable cost is treated like a missing one and rebuilt below.
        if (c.vespera.LocalizarCodigo(p.empresa, f.codigo, vespera, 1) &&
            MisturaCusto(c.vespera.PrecoCusto, c.vespera.EstoqueInicial, c.vespera.PrecoEntrada,
                         c.vespera.QuantidadeEntrada) > Currency{}) {
            c.continua = true;
            custeados.push_back(c);
            continue;
        }
        // Otherwise the cost in force then (an earlier chain's), and only then the last purchase.
        std::optional<Currency> custo = custoAnterior(p.empresa, f, p.inicial);
        // The purchase is first looked up as of the day before the range, and as of its first day
        // only if that gives no positive price. The second lookup serves a fuel whose first
        // purchase falls on the day the range opens.
        if (!custo && compra.LocalizarCompraCombustivel(p.empresa, vespera, f.codigo) && Currency(compra.ValorLitro) > Currency{})
            custo = Currency(compra.ValorLitro);
        if (!custo && compra.LocalizarCompraCombustivel(p.empresa, p.inicial, f.codigo) && Currency(compra.ValorLitro) > Currency{})
            custo = Currency(compra.ValorLitro);
        // In both chain methods a fuel with no cost from any source is left out with a notice, and
        // the others are still costed.
        if (!custo || *custo <= Currency{}) {
            avisos.emplace_back(QStringLiteral("Falta custo inicial do combustível ") + f.codigo + QStringLiteral("\nNa data ") +
                                    dataTexto(p.inicial) + QStringLiteral(".\nO combustível não foi custeado."),
                                QStringLiteral("Combustível sem Custo!"));
            continue;
        }
        c.vespera.Empresa = p.empresa;
        c.vespera.TipoCombustivel = f.codigo;
        c.vespera.Data = vespera;
        c.vespera.Periodo = 1;
        // The stock measured on the first day is put on the day before, with no deliveries or
        // output, so the first step of the chain yields exactly that measurement as the first
        // day's opening. For a range from 10/03 the row is dated 09/03 and carries the stock of
        // 10/03.
        c.vespera.EstoqueInicial = medido.value(f.chave);
        c.vespera.PrecoCusto = *custo;
        c.vespera.QuantidadeEntrada = c.vespera.PrecoEntrada = c.vespera.QuantidadeSaida = c.vespera.CustoSaida =
            c.vespera.SaldoEstoque = {};
        custeados.push_back(c);
    }

    // passo follows the run's progress so that an unexpected error in Custo Real can be told with
    // the last step reached; a new stage should set it before its work starts.
    passo = 1;
    // The range, and the day before it of the fuels costed here (the close of an earlier chain).
    if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Preco_Custo_Combustivel WHERE Empresa = ? AND Data > ? AND Data <= ?"),
                             {p.empresa, vespera, p.final}) < 0)
        return falha(QStringLiteral("Erro ao alterar preco de custo de combustivel"));
    // The day before the range is deleted just for fuels that get a new opening row, which would
    // otherwise meet the old one. A continued fuel keeps its row, because the chain starts from
    // it.
    for (const Custeado& c : custeados)
        if (!c.continua && gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Preco_Custo_Combustivel WHERE Empresa = ? AND Data = ?"
                                                " AND [Tipo de Combustivel] = ?"),
                                 {p.empresa, vespera, c.f.codigo}) < 0)
            return falha(QStringLiteral("Erro ao alterar preco de custo de combustivel"));
    passo = 2;

    const MovimentoPeriodo mov = leMovimento(p);
    passo = 3;
    cMovimentoBomba bombas;
    bombas.setTabela(p.tabelas.bombas);
    cMovimentoAfericao afericoes;
    afericoes.setTabela(p.tabelas.afericoes);

    for (const Custeado& c : custeados) {
        const Combustivel& f = c.f;
        passo = 8;
        // r is the running row: it begins as the opening row and is overwritten and inserted again
        // for each day, so at the start of a turn it still holds the previous day.
        cPrecoCustoCombustivel r = c.vespera;
        passo = 9;
        if (!c.continua && !r.Incluir(metodo)) {
            passo = 10;
            return falha(QStringLiteral("Erro ao alterar preco de custo de combustivel"));
        }
        passo = 12;

        // A fuel without movement gets an empty map, and its days are still written, with zero
        // output.
        const QMap<QDate, Currency> vendas = mov.bombas.value(f.chave);
        const QMap<QDate, Currency> calibradas = mov.afericoes.value(f.chave);
        const QMap<QDate, cEntradaCombustivel::EntradaDia> entradas = mov.entradas.value(f.chave);
        for (QDate d = p.inicial; d <= p.final; d = d.addDays(1)) {
            passo = 14;
            const cPrecoCustoCombustivel anterior = r;
            // Opening plus deliveries less output of the previous day. It may fall below zero when
            // more was sold than the records held; it is carried on as it is, and MisturaCusto
            // gives a negative stock no weight.
            Currency estoque = anterior.EstoqueInicial + anterior.QuantidadeEntrada - anterior.QuantidadeSaida;
            passo = 15;
            // In Custo Real a delivery changes the cost from the following day on. A day that
            // opens with 1.000 litres at 5,00, receives 3.000 at 5,40 and sells 500 is costed at
            // 5,00; the next opens with 3.500 litres at (5.000 + 16.200) / 4.000 = 5,30.
            Currency custo = MisturaCusto(anterior.PrecoCusto, anterior.EstoqueInicial, anterior.PrecoEntrada,
                                          anterior.QuantidadeEntrada);
            passo = 16;
            const auto entrada = entradas.value(d);
            const Currency litrosEntrada = entrada.litros;
            const Currency custoEntrada = cEntradaCombustivel::CustoMedio(entrada);
            // Custo Real Médio blends the delivery into the same day, before its output: with the
            // same figures the day itself opens with 4.000 litres at 5,30.
            if (medio && litrosEntrada > Currency{}) {
                custo = MisturaCusto(custo, estoque, custoEntrada, litrosEntrada);
                estoque = estoque + litrosEntrada;
            }
            passo = 17;
            const Currency saida = vendas.value(d);
            r.Data = d;
            r.EstoqueInicial = estoque;
            r.PrecoCusto = custo;
            // Left at zero in Custo Real Médio, whose delivery is already in the opening stock and
            // cost; filling them would count it again on the next day.
            r.QuantidadeEntrada = {};
            r.PrecoEntrada = {};
            r.QuantidadeSaida = saida;
            // Cleared here and read again after Incluir, so the cost passed to the movements is
            // the one Incluir leaves in the row. The insertion must therefore stay ahead of both
            // updates.
            r.CustoSaida = {};
            // The balance kept in the row never goes below zero, though the chain itself carries
            // the difference on.
            r.SaldoEstoque = estoque - saida > Currency{} ? estoque - saida : Currency{};
            passo = 19;
            if (!medio && litrosEntrada > Currency{}) {
                r.QuantidadeEntrada = litrosEntrada;
                r.PrecoEntrada = custoEntrada;
            }
            passo = 22;
            if (!r.Incluir(metodo)) return falha(QStringLiteral("Erro ao incluir preco de custo de combustivel"));
            passo = 23;
            // A day with pump records is updated even if its litres add up to zero, whereas
            // calibrations are updated just when their litres are above zero. Either update
            // failing ends the whole run.
            if (vendas.contains(d) && !bombas.AlterarPrecoCusto(p.empresa, d, f.codigo, r.CustoSaida)) {
                if (medio) return falha(QStringLiteral("Não possível alterar o preço de custo!"), kErroIntegridade);
                return falha(QStringLiteral("Não foi possível alterar o preço de custo no movimento de bomba!\nData: ") + dataTexto(d) +
                                 QStringLiteral("\nTipo Combustível: ") + f.codigo,
                             kErroIntegridade);
            }
            passo = 24;
            if (calibradas.value(d) > Currency{} && !afericoes.AlterarPrecoCusto(p.empresa, d, f.codigo, r.CustoSaida))
                return falha(QStringLiteral("Não possível alterar o preço de custo de Aferição!"), kErroIntegridade);
        }
    }
    AvisoProcessamento feito;
    // The notices travel with an empty text, so fuels left out do not turn the run into a failure.
    feito.avisos = std::move(avisos);
    return feito;
}

// One average of the range's deliveries for each of its days.
AvisoProcessamento medio(const PedidoCusto& p)
{
    cEntradaCombustivel leitor;
    leitor.setTabela(p.tabelas.entradas);
    const auto entradas = leitor.TotalizaPorDia(p.empresa, p.inicial, p.final);
    cMovimentoAfericao afericoes;
    afericoes.setTabela(p.tabelas.afericoes);
    const auto calibradas = afericoes.TotalizaPorDia(p.empresa, p.inicial, p.final);
    cMovimentoBomba bombas;
    bombas.setTabela(p.tabelas.bombas);
    for (const Combustivel& f : combustiveisDaEmpresa(p.empresa)) {
        cEntradaCombustivel::EntradaDia total;
        // Litres and values are summed apart, so that large deliveries weigh more: 1.000 litres
        // for 5.000 and 3.000 for 16.200 make 4.000 litres for 21.200, or 5,30 a litre, not the
        // 5,20 midway between the two prices. Days without positive litres are left out along with
        // their value.
        for (const auto& e : entradas.value(f.chave))
            if (e.litros > Currency{}) {
                total.litros = total.litros + e.litros;
                total.valor += e.valor;
            }
        // With nothing delivered in the range there is no average, and the fuel's movements keep
        // the cost they had.
        if (total.litros <= Currency{}) continue;
        const Currency custo = cEntradaCombustivel::CustoMedio(total);
        if (!bombas.AlterarPrecoCustoPeriodo(p.empresa, p.inicial, p.final, f.codigo, custo))
            return falha(QStringLiteral("Não possível alterar o preço de custo!"), kErroIntegridade);
        bool calibrou = false;
        for (const Currency& l : calibradas.value(f.chave)) calibrou = calibrou || l > Currency{};
        // Asked for just when some day of the range has calibrated litres, as a fuel without
        // calibrations has nothing to update.
        if (calibrou && !afericoes.AlterarPrecoCustoPeriodo(p.empresa, p.inicial, p.final, f.codigo, custo))
            return falha(QStringLiteral("Não possível alterar o preço de custo de Aferição!"), kErroIntegridade);
    }
    return {};
}

}  // namespace

QString NomeMetodoCusto(MetodoCusto metodo)
{
    switch (metodo) {
    case MetodoCusto::Real: return QStringLiteral("Custo Real");
    case MetodoCusto::RealMedio: return QStringLiteral("Custo Real Médio");
    case MetodoCusto::Medio: break;
    }
    return QStringLiteral("Custo Médio");
}

QString PerguntaCusto(const PedidoCusto& p)
{
    // The question knows two wordings: Custo Real Médio is announced as "real", like Custo Real.
    return QStringLiteral("Na empresa ") + p.nomeEmpresa + QStringLiteral("\nSerá calculado o custo ") +
           (p.metodo == MetodoCusto::Medio ? QStringLiteral("médio") : QStringLiteral("real")) +
           QStringLiteral(" de combustível entre ") + dataTexto(p.inicial) + QStringLiteral(" a ") + dataTexto(p.final) +
           QStringLiteral(".\n\nDeseja realmente fazer este processamento?");
}

QString TituloPerguntaCusto(MetodoCusto metodo)
{
    return metodo == MetodoCusto::Medio ? QStringLiteral("Calcula Custo Médio de Combustível!")
                                        : QStringLiteral("Calcula Custo Real de Combustível!");
}

// Average of two costs weighted by litres. Without a delivery the cost passes through unchanged,
// which also keeps the divisor above zero. A negative stock weighs nothing, so the delivery's cost
// then becomes the new one. The raw scaled integers are multiplied in 128 bits because their
// product can exceed 64, and dividing by the raw litres cancels the litres' scale, leaving the
// result in the scale of a cost. Halves round away from zero.
Currency MisturaCusto(Currency custo, Currency estoque, Currency custoEntrada, Currency litrosEntrada)
{
    if (litrosEntrada <= Currency{}) return custo;
    const Currency pesoEstoque = estoque > Currency{} ? estoque : Currency{};
    const kvt::Int128 valor = kvt::Int128(custo.raw()) * pesoEstoque.raw() + kvt::Int128(custoEntrada.raw()) * litrosEntrada.raw();
    return Currency::fromRaw(kvt::roundScaled(valor, (pesoEstoque + litrosEntrada).raw(), kvt::Rounding::HalfAwayFromZero));
}

AvisoProcessamento ProcessaCustoCombustivel(const PedidoCusto& p)
{
    AvisoProcessamento resultado;
    {
        // The inner block ends the transaction before the success message is put together, so
        // success is told only after the confirmation.
        kvt::db::Transacao t(*gConexao);
        // A second workstation's run waits for this one's end, then rebuilds the range itself.
        if (!t.aberta() || !gConexao->TravaEscritas(QStringLiteral("Preco_Custo_Combustivel")))
            return falha(QStringLiteral("Erro ao incluir preco de custo de combustivel"));
        int passo = 0;
        try {
            if (p.metodo == MetodoCusto::Medio)
                resultado = medio(p);
            else
                resultado = cadeia(p, p.metodo == MetodoCusto::Real ? QStringLiteral("CustoReal") : QStringLiteral("CustoRealMedio"),
                                   passo);
        } catch (const std::exception& e) {
            // The other two methods let the error go on to the caller; leaving the block undoes
            // their run as well.
            if (p.metodo != MetodoCusto::Real) throw;
            // Custo Real tells an error no step expects with the step it was at; the transaction
            // closing undoes the run.
            const auto* conversao = dynamic_cast<const kvt::ErroConversao*>(&e);
            // A conversion error brings its own description and number; a different exception is
            // told by its what() text and the number 0.
            return {QStringLiteral("Erro: ") + (conversao ? conversao->descricao() : QString::fromUtf8(e.what())) +
                        QStringLiteral("\nErro N.: ") + QString::number(conversao ? conversao->numero() : 0) +
                        QStringLiteral("\nSequancia: ") + QString::number(passo),
                    ui::vbCritical, QStringLiteral("Erro Não Identificado!"), false};
        }
        if (!resultado.texto.isEmpty()) return resultado;   // undone as the transaction closes
        if (!t.Confirma()) return falha(QStringLiteral("Erro ao incluir preco de custo de combustivel"));
    }
    // Filled in after the confirmation, since a text set earlier would read as a failure. The
    // notices collected by the chain stay in the result beside it.
    resultado.texto = QStringLiteral("A empresa ") + p.nomeEmpresa +
                      (p.metodo == MetodoCusto::Medio ? QStringLiteral("\nEstá com o custo médio calculado.")
                                                      : QStringLiteral("\nEstá com o custo real calculado."));
    resultado.estilo = ui::vbInformation;
    resultado.titulo = QStringLiteral("Processamento Concluído!");
    resultado.concluido = true;
    return resultado;
}

}  // namespace kvt::fuel
