/*
 * Prints how the customers' balance moved over a period, without a company filter. Screen dates
 * feed `GeraRelatorio`, which hands `ImprimeAnalise` to the shared report runner; there the
 * overall totals are read first, then the sums by customer, and only then are the lines written.
 * The order matters because the running balance starts from a previous balance worked out of those
 * totals. A return of false means there was nothing to print, while a failed recordset read raises
 * an exception.
 */
#include "receivables/emissao_analise_nota_abast.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <stdexcept>

namespace kvt::receivables {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

const PerfilRelatorioNotas kPerfilAnalise{.nomeTela = "EmissaoAnaliseNotaAbast",
                                          .titulo = "Análise das Notas de Abastecimento",
                                          .selecionados = 2,
                                          .gStringBranco = false,
                                          .aguarde = true};
constexpr int kLinhasAnalise = 54;
// Both rules are 80 columns wide: one box of 33 and three of 14 here, one of 18 and four of 14 in
// the totals rule.
const QString kRegraAnalise = QStringLiteral("+---------------------------------+--------------+--------------+--------------+");
const QString kRegraTotaisAnalise = QStringLiteral("+------------------+--------------+--------------+--------------+--------------+");
const QString kValorAnalise = QStringLiteral("##,###,##0.00");

// The sum of each customer in one grouped query (`sql` selects the customer and the amount).
std::map<qint64, Currency> SomaPorCliente(const QString& sql, const kvt::db::Params& p, std::map<qint64, Currency> somas = {})
{
    // The grouping is added here, so `sql` must end with its WHERE clause or its table name.
    const auto rs = gConexao->AbreRecordset(sql + QStringLiteral(" GROUP BY [Codigo do Cliente]"), p);
    if (rs.failed()) throw std::runtime_error(("Não foi possível ler os dados do relatório.\n" + rs.error()).toStdString());
    // Adds onto whatever `somas` already holds, which lets one call continue from the result of
    // another; a customer seen for the first time starts from zero.
    for (int i = 0; i < rs.count(); ++i) somas[rs.at(i, 0).toInt64()] += rs.at(i, 1).toCurrency();
    return somas;
}

Currency Soma(const QString& sql, const kvt::db::Params& p = {})
{
    // The callers wrap their SUM in COALESCE, so a period without rows yields 0 and not a null.
    return gConexao->ExecutaEscalar(sql, p).toCurrency();
}

}  // namespace

EmissaoAnaliseNotaAbast::EmissaoAnaliseNotaAbast(QWidget* parent) : RelatorioNotas(kPerfilAnalise, parent)
{
    CadeiaEnter({{msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, cmd_visualizar}});
    DepoisDoPeriodo(cmd_visualizar);
}

void EmissaoAnaliseNotaAbast::PrimeiraAtivacao()
{
    // Both dates start as the clock's today, not as the default date `gDataDef`.
    const QString hoje = kvt::shell::DataTexto(kvt::clock::today());
    msk_data_i->setText(hoje);
    msk_data_f->setText(hoje);
    msk_data_i->setFocus();
}

bool EmissaoAnaliseNotaAbast::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Análise das Notas de Abastecimento"),
                        [this](RoteiroTexto& r) { return ImprimeAnalise(r); });
}

bool EmissaoAnaliseNotaAbast::ImprimeAnalise(RoteiroTexto& r)
{
    // Each condition below has two placeholders, filled from this pair in order; both end dates
    // are included.
    const kvt::db::Params periodo{dataInicial(), dataFinal()};
    const QString notas = QStringLiteral(" WHERE [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?");
    const QString pagamentos = QStringLiteral(" WHERE [Data do Pagamento] >= ? AND [Data do Pagamento] <= ?");
    // A note moves from one table to the other when it is settled, so the entries of a period need
    // both.
    const Currency entradas = Soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento") + notas, periodo) +
                              Soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Baixa_Nota_Abastecimento") + notas, periodo);
    const Currency saidas = Soma(QStringLiteral("SELECT COALESCE(SUM([Valor Pago]), 0) FROM Baixa_Duplicata_Receber") + pagamentos, periodo);
    // No date condition here: this is all that is open now, notes not yet settled plus trade
    // bills.
    const Currency aberto = Soma(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento")) +
                            Soma(QStringLiteral("SELECT COALESCE(SUM([Valor do Vencimento]), 0) FROM Duplicata_Receber"));
    // Works backwards from the open balance. With 1000 open, 300 of entries and 200 of exits, the
    // previous balance is 1000 - 300 + 200 = 900.
    const Currency anterior = aberto - entradas + saidas;

    const auto clientes = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente ORDER BY [Razao Social], Codigo"));
    if (clientes.failed()) throw std::runtime_error(("Não foi possível ler os clientes.\n" + clientes.error()).toStdString());
    if (clientes.count() == 0) return false;
    // Each customer's entries and exits, read for every customer at once.
    const auto entradasCliente = SomaPorCliente(
        QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Total]) FROM Baixa_Nota_Abastecimento") + notas, periodo,
        SomaPorCliente(QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Total]) FROM Movimento_Nota_Abastecimento") + notas, periodo));
    // Exits go by payment date and entries by fuelling date, so a customer's two amounts need not
    // concern the same notes.
    const auto saidasCliente =
        SomaPorCliente(QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Pago]) FROM Baixa_Duplicata_Receber") + pagamentos, periodo);

    // The first page is opened by `AbrePagina`; a page after a break starts with a plain 80-column
    // rule instead. The remaining heading lines are common to both.
    auto cabecalho = [&](bool quebrada) {
        if (quebrada) r.cabecalho(kvt::shell::Regua(80));
        else AbrePagina(r);
        r.cabecalho(LinhaEmpresa(r.pagina()));
        r.cabecalho(LinhaTitulo(QStringLiteral("ANALISE DAS NOTAS DE ABASTECIMENTO")));
        r.cabecalho(LinhaReferente());
        r.negrito(false);
        r.cabecalho(kRegraAnalise);
        r.cabecalho(QStringLiteral("|RAZAO SOCIAL                     |    ENTRADA   |     SAIDA    |     SALDO    |"));
        r.cabecalho(kRegraAnalise);
    };
    Currency saldo = anterior;
    int impressos = 0;
    for (int i = 0; i < clientes.count(); ++i) {
        // The heading is tied to the first customer read, not the first one printed, so it is in
        // place even when that customer is skipped below.
        if (i == 0) cabecalho(false);
        else r.quebraPaginaAlem(kLinhasAnalise, kRegraAnalise, 25, [&] { cabecalho(true); });
        const qint64 codigo = clientes.at(i, 0).toInt64();
        const auto e = entradasCliente.find(codigo);
        const Currency entrada = e == entradasCliente.end() ? Currency() : e->second;
        // Customers without entries in the period get no line.
        if (entrada <= Currency()) continue;
        const auto s = saidasCliente.find(codigo);
        const Currency saida = s == saidasCliente.end() ? Currency() : s->second;
        // The balance runs on from line to line in name order and is not the customer's own: from
        // 900, a customer with 200 in and 50 out shows 1050, and the next one continues from
        // there.
        saldo = saldo + entrada - saida;
        // Positions count from 1. The first amount box spans columns 36 to 49, so ending the
        // figure at 48 leaves one blank before the bar.
        r.imprime(LinhaModelo(QStringLiteral("|                                 |              |              |              |"))
                      .escreve(2, clientes.at(i, 1).toString(), 33)
                      .direita(48, Format(entrada, kValorAnalise))
                      .direita(63, Format(saida, kValorAnalise))
                      .direita(78, Format(saldo, kValorAnalise)));
        ++impressos;
    }
    // No customer had entries: nothing is shown.
    if (impressos == 0) return false;
    // This rule also closes the last customer line, as the rows print none of their own. The
    // figures under it are previous balance, entries, exits and open balance.
    r.cabecalho(kRegraTotaisAnalise);
    r.cabecalho(LinhaModelo(QStringLiteral("|                  |              |              |              |              |"))
                    .direita(33, Format(anterior, kValorAnalise))
                    .direita(48, Format(entradas, kValorAnalise))
                    .direita(63, Format(saidas, kValorAnalise))
                    .direita(78, Format(aberto, kValorAnalise)));
    r.cabecalho(kvt::shell::ComBanner(kRegraTotaisAnalise, 5));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral(" "));
    return true;
}

}  // namespace kvt::receivables
