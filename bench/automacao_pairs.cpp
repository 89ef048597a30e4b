// One poll tick of the automation screens' nozzles (the fuelling read of every nozzle and the
// nozzle states, buttons redrawn) on a 16-nozzle till over a fuelling table of 1 000 000 rows, of
// which a few per nozzle are unpaid, against the bare prepared queries of the same rows. Runs on
// SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_automacao, dropped and
// made anew). Program and bare run alternately in pairs; the median ratio and the statements a
// tick costs are printed. Sizes: KAVETRA_BENCH_ROWS (1000000), KAVETRA_BENCH_TICKS (200 a run),
// KAVETRA_BENCH_PAIRS (7). Goal: at most 2x, 1 statement for the fuellings and 1 for the states.

#include "bench_relatorios.h"
#include "platform/db/conexao.h"
#include "pos/automacao_venda.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cSituacaoBico.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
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
const int kTicks = tamanho("KAVETRA_BENCH_TICKS", 200);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 7);
constexpr int kBicos = 16;
constexpr int kNaoPagos = 2;   // the newest fuellings of each nozzle are unpaid

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, {&cMovimentoAbastecimento::declaracao(), &cSituacaoBico::declaracao()}, &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    constexpr int kLote = 500;
    const int porBico = kLinhas / kBicos;
    con.IniciaTransacao();
    InsercaoEmLotes lotes(con, QStringLiteral("INSERT INTO Movimento_Abastecimento (Empresa, Bico, Data, Hora, [Codigo do Produto], "
                                           "[Valor Unitario], Quantidade, [Valor Total], [Valor do Desconto], Acerto, "
                                           "[Tempo de Abastecimento], [Codigo do Funcionario]) VALUES "), kLote);
    for (int k = 0; k < porBico; ++k) {
        const QDate data = QDate(2020, 1, 1).addDays(k / 1000);
        const QTime hora = QTime(0, 0).addSecs((k % 1000) * 60);
        for (int b = 1; b <= kBicos; ++b) {
            const bool pago = k < porBico - kNaoPagos;
            lotes.linha({1, b, data, hora, 10, Currency::fromRaw(58990), Currency(20), Currency::fromRaw(1179800),
                               Currency(0), pago ? 1 : 0, QStringLiteral("00:02:30"), 7});
        }
    }
    lotes.fim();
    for (int b = 1; b <= kBicos; ++b)
        con.ExecutaSQL(QStringLiteral("INSERT INTO SituacaoBico (Empresa, Bico, Encerrante, Situacao, Valor) VALUES (?, ?, ?, ?, ?)"),
                       {1, b, Currency(1000), b % 3 ? QStringLiteral("AUTORIZADA") : QStringLiteral("ABASTECEND"), Currency(12)});
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("commit"), con.lastError());
}

// The program: one reading tick of the screen's nozzles (fuellings and states), buttons drawn.
double programa(cConexao& con, kvt::pos::AutomacaoBicos& bicos, int& instrucoes)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kTicks; ++i) {
        con.resetStatementCount();
        bicos.AtualizaBombasAbastecimento();
        bicos.AutomacaoMostraBicos();
        instrucoes = con.statementCount();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Bare: the same two queries prepared once, every row read.
double bare(QSqlQuery& abastecimentos, QSqlQuery& situacoes, qint64& soma)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kTicks; ++i) {
        abastecimentos.bindValue(0, 1);
        abastecimentos.bindValue(1, kBicos);
        kvt::bench::leTudo(abastecimentos, 8, soma);
        situacoes.bindValue(0, 1);
        situacoes.bindValue(1, kBicos);
        kvt::bench::leTudo(situacoes, 3, soma);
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
    std::printf("\n%s: %d fuelling rows loaded in %.1f s\n", motor, kLinhas, double(c.elapsed()) / 1000);

    QWidget janela;
    std::vector<QPushButton*> botoes;
    std::vector<QLabel*> valores;
    for (int i = 0; i < kvt::pos::kMaximoBicos; ++i) {
        botoes.push_back(new QPushButton(&janela));
        valores.push_back(new QLabel(&janela));
    }
    kvt::pos::AutomacaoBicos bicos(botoes, valores);
    bicos.inicia(kBicos);

    QSqlQuery abastecimentos = kvt::bench::preparada(con, QStringLiteral(
        R"(SELECT a.Bico, a.[Valor Unitario], a.Quantidade, (a.[Valor Total] - COALESCE(a.[Valor do Desconto], 0)), a.Data,
 a.Hora, a.[Codigo do Produto], a.[Tempo de Abastecimento] FROM Movimento_Abastecimento a
 WHERE a.Empresa = ? AND a.Acerto = 0 AND a.Bico BETWEEN 1 AND ?
   AND NOT EXISTS (SELECT 1 FROM Movimento_Abastecimento b WHERE b.Empresa = a.Empresa AND b.Acerto = 0
                   AND b.Bico = a.Bico AND (b.Data > a.Data OR (b.Data = a.Data AND b.Hora > a.Hora))))"));
    QSqlQuery situacoes = kvt::bench::preparada(con,
        QStringLiteral("SELECT Bico, Situacao, Valor FROM SituacaoBico WHERE Empresa = ? AND Bico BETWEEN 1 AND ?"));

    int instrucoes = 0;
    qint64 soma = 0;
    const auto r = kvt::bench::alterna(
        kPares, [&] { return programa(con, bicos, instrucoes); }, [&] { return bare(abastecimentos, situacoes, soma); });
    std::printf("  one poll tick, 16 nozzles    %6.2fx   program %8.3f ms  bare %8.3f ms a tick   %d statements a tick\n",
                r.razao, r.programa / kTicks, r.bare / kTicks, instrucoes);
    if (soma < 0 || bicos.slot(0).estado != 6) falha(QStringLiteral("check"), QStringLiteral("nozzle 1 shows no unpaid fuelling"));
    std::fflush(stdout);
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_automacao"), mede); }
