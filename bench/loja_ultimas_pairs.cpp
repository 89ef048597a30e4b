// The last shop sales lookup as the fuel-coupon screen opens it: the 20 newest shop sales of the
// company that are not cancelled, grouped over 1 000 000 shop lines (20 shop tills and 2 coupon
// tills, 2 companies, some items and sales cancelled), the grid filled; against the bare prepared
// query of the same rows. Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database
// kvt_bench_ultimas, dropped and made anew). Program and bare run alternately in pairs; the median
// ratio and the statements an opening costs are printed. Sizes: KAVETRA_BENCH_ROWS (1000000),
// KAVETRA_BENCH_TICKS (50 openings a run), KAVETRA_BENCH_PAIRS (7). Goal: at most 2x; 1 statement.

#include "bench_relatorios.h"
#include "platform/db/conexao.h"
#include "pos/venda_conveniencia.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <cstdio>
#include <vector>

using kvt::Currency;
using kvt::db::cConexao;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::mediana;
using kvt::bench::tamanho;

namespace {

const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 1000000);
const int kAberturas = tamanho("KAVETRA_BENCH_TICKS", 50);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 7);
constexpr int kCaixas = 22;   // 0..19 shop tills "CON01".."CON20", 20 and 21 coupon tills "ECF01", "ECF02"
constexpr int kItens = 4;

QString origem(int caixa)
{
    return caixa < 20 ? QStringLiteral("CON%1").arg(caixa + 1, 2, 10, QLatin1Char('0'))
                      : QStringLiteral("ECF%1").arg(caixa - 19, 2, 10, QLatin1Char('0'));
}

// Sales of four lines over the tills and the days, 90 % of company 1; every 7th item and every
// 13th sale cancelled.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, {&cMovimentoVendaConveniencia::declaracao()}, &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    constexpr int kLote = 400;
    InsercaoEmLotes lotes(con, QStringLiteral("INSERT INTO Movimento_Venda_Conveniencia (Empresa, [Numero do Cupom], Data, Ordem,"
                                           " Periodo, [Codigo do Produto], Quantidade, [Valor Unitario], [Valor Total],"
                                           " [Cupom Cancelado], [Item Cancelado], [Origem da Venda], Ilha) VALUES "), kLote);
    const int vendasPorCaixa = kLinhas / kItens / kCaixas;
    for (int v = 1; v <= vendasPorCaixa; ++v) {
        const QDate data = QDate(2020, 1, 1).addDays(v / 60);
        const QString periodo = QString::number(v % 3 + 1);
        for (int c = 0; c < kCaixas; ++c) {
            const int empresa = (v + c) % 10 == 0 ? 2 : 1;
            const bool vendaCancelada = (v + c) % 13 == 0;
            for (int o = 1; o <= kItens; ++o) {
                const Currency unitario = Currency::fromRaw(10000 * (o + c % 5));
                lotes.linha({empresa, v, data, o, periodo, o + c, Currency(1), unitario, unitario, vendaCancelada ? 1 : 0,
                                   (v + o) % 7 == 0 ? 1 : 0, origem(c), c / 5 + 1});
            }
        }
    }
    lotes.fim();
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("commit"), con.lastError());
    // The statistics a database in use has.
    kvt::bench::executa(con, QStringLiteral("ANALYZE"));
}

// The program: the lookup's query run and its grid filled, as at every opening.
double programa(cConexao& con, kvt::pos::ConsultaUltimasVendasConveniencia& consulta, int& instrucoes, qint64& soma)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kAberturas; ++i) {
        con.resetStatementCount();
        consulta.BuscaUltimasVendas();
        instrucoes = con.statementCount();
        soma += consulta.MSFlexGrid->rowCount();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Bare: the same grouped query prepared once, every field read.
double bare(QSqlQuery& q, qint64& soma)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kAberturas; ++i) {
        q.bindValue(0, 1);
        q.bindValue(1, QStringLiteral("CON%"));
        q.bindValue(2, 20);
        kvt::bench::leTudo(q, 5, soma);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    QElapsedTimer c;
    c.start();
    carrega(con);
    std::printf("\n%s: %d shop lines loaded in %.1f s\n", motor, kLinhas, double(c.elapsed()) / 1000);

    QSqlQuery q = kvt::bench::preparada(con, QStringLiteral(
        "SELECT Data, [Numero do Cupom], Periodo, [Origem da Venda], SUM([Valor Total]) AS Total"
        "  FROM Movimento_Venda_Conveniencia"
        " WHERE Empresa = ? AND [Origem da Venda] LIKE ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"
        " GROUP BY Data, [Numero do Cupom], Periodo, [Origem da Venda]"
        " ORDER BY Data DESC, [Numero do Cupom] DESC, Periodo DESC, [Origem da Venda] DESC LIMIT ?"));

    kvt::pos::ConsultaUltimasVendasConveniencia consulta;
    consulta.txt_condicao->setText(QStringLiteral("20"));
    int instrucoes = 0;
    qint64 soma = 0;
    const auto r = kvt::bench::alterna(
        kPares, [&] { return programa(con, consulta, instrucoes, soma); }, [&] { return bare(q, soma); });
    std::printf("  last 20 shop sales  %6.2fx   program %8.3f ms  bare %8.3f ms an opening   %d statements an opening\n",
                r.razao, r.programa / kAberturas, r.bare / kAberturas, instrucoes);
    // The newest sale listed is the last day's highest number of a shop till.
    const QTableWidget* g = consulta.MSFlexGrid;
    if (soma < 0 || g->rowCount() != 20 || !g->item(0, 3)->text().startsWith(QStringLiteral("CON")) ||
        g->item(0, 1)->text().toInt() < kLinhas / kItens / kCaixas - 13)
        falha(QStringLiteral("check"), QStringLiteral("the lookup does not list the newest shop sales"));
    std::fflush(stdout);
    gConexao = nullptr;
}

}  // namespace

// The lookup is a screen: drawn nowhere.
int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_ultimas"), mede); }
