// One sale item recorded with all its database steps — the coupon line, the item detail, the
// stock row and the product sale, each under its savepoint of one transaction — against the bare
// prepared inserts and updates of the same rows in one transaction. Runs on SQLite and, when
// KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_item, dropped and made anew). Program
// and bare run alternately in pairs; the median ratio and the statements one item costs are
// printed. Sizes: KAVETRA_BENCH_ITEMS (2000 items a run), KAVETRA_BENCH_PAIRS (7).
// Goal: at most 3x.

#include "bench_relatorios.h"
#include "platform/db/conexao.h"
#include "pos/item_venda.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cFuncionarioPonto.h"
#include "records/cGrupoMovimento.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using kvt::Currency;
using kvt::db::cConexao;
using kvt::bench::executa;
using kvt::bench::falha;
using kvt::bench::mediana;
using kvt::bench::tamanho;

namespace {

// These constants are set before main runs, so the environment variables must already be in place
// when the process starts.
const int kItens = tamanho("KAVETRA_BENCH_ITEMS", 2000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 7);
const QDate kData(2024, 6, 15);

// Binds quantity, company and product in that order. The decrement is relative, so every item of
// both sides lowers the same stock row.
const QString kBaixa = QStringLiteral("UPDATE bench_estoque SET quantidade = quantidade - ? WHERE empresa = ? AND produto = ?");
const QString kVenda = QStringLiteral("INSERT INTO bench_venda (empresa, numero, ordem, produto, quantidade, total) VALUES (?, ?, ?, ?, ?, ?)");

// The program: the item of the automation screen, as its recording writes it.
double programa(cConexao& con, int base, int& instrucoes)
{
    kvt::pos::MotorVenda motor(kvt::pos::TipoTela::Automacao);
    motor.cfg.numeroEcf = 3;
    motor.cfg.atualizaEstoque = true;
    kvt::pos::ItemVenda item(motor);
    // The step counts as done only when ExecutaSQL returns 1. That relies on the single stock row
    // mede inserts for company 1 and product 20; the third argument is ignored.
    item.servicos.subtraiEstoque = [&con](int produto, Currency q, int) {
        return con.ExecutaSQL(kBaixa, {q, 1, produto}) == 1;
    };
    item.servicos.adicionaVendaProduto = [&con](const cMovimentoCupomFiscal& l) {
        return con.ExecutaSQL(kVenda, {l.Empresa, l.NumeroCupom, l.Ordem, l.CodigoProduto, l.Quantidade, l.ValorTotal}) == 1;
    };
    item.produto.Codigo = 20;
    item.produto.CodigoGrupo = 1;
    item.produto.Nome = QStringLiteral("OLEO LUBRIFICANTE 1L");
    item.produto.Unidade = QStringLiteral("UN");
    // The screen fields hold text with decimal commas. 2,000 x 25,0000 gives 50,00, the same
    // figures the bare side binds as 2.0, 25.0 and 50.0; change them together or the two sides
    // stop writing equal rows.
    item.tela.cliente = QStringLiteral("0");
    item.tela.produto = QStringLiteral("20");
    item.tela.produtoCombo = 20;
    item.tela.tipoSubEstoque = 2;
    item.tela.valorUnitario = QStringLiteral("25,0000");
    item.tela.quantidade = QStringLiteral("2,000");
    item.tela.valorTotal = QStringLiteral("50,00");
    motor.cupom.data = motor.cupom.dataImpressora = kData;
    motor.cupom.hora = QTime(10, 0);
    // The line is filled from the screen before the printer acts; what is timed is the recording.
    int total = 0;
    qint64 ns = 0;
    QElapsedTimer t;
    for (int i = 0; i < kItens; ++i) {
        // Every item gets a coupon number of its own, so the order within the coupon can stay 1.
        motor.cupom.numero = base + i;
        motor.cupom.ordem = 1;
        // Runs before the statement count is reset and the timer started, so neither figure
        // includes it.
        item.AtualizaTabelaCupomFiscal();
        con.resetStatementCount();
        t.start();
        // A non-empty return means the recording failed, and the benchmark stops being meaningful,
        // so it goes to falha with the connection's last error.
        if (!item.GravaRegistrosItem().isEmpty()) falha(QStringLiteral("program"), con.lastError());
        ns += t.nsecsElapsed();
        total += con.statementCount();
    }
    // Integer division drops the remainder: 18005 statements over 2000 items are reported as 9, so
    // a few extra statements in a run don't show.
    instrucoes = total / kItens;
    return double(ns) / 1e6;
}

// Bare QtSql: the same four rows, prepared once, in one transaction per item.
double bare(cConexao& con, int base)
{
    // Works on the same connection as the program but through QtSql directly, so the SQL below is
    // written with double-quoted names. The quotes are needed for the spaces, and PostgreSQL then
    // matches the case exactly.
    QSqlDatabase& db = con.Conexao();
    const QString cols = QStringLiteral(
        "empresa, \"numero do cupom\", data, \"data do cupom\", ordem, hora, periodo, \"tipo do movimento\", "
        "\"codigo do cliente\", \"codigo do conveniado\", \"codigo do produto\", \"valor unitario\", quantidade, "
        "\"valor total\", \"forma de pagamento\", \"valor recebido\", \"numero do cheque\", telefone, \"cupom cancelado\", "
        "\"item cancelado\", operador, \"codigo da aliquota\", \"valor do desconto\", nome, \"cpf cnpj\", "
        "\"tipo de combustivel\", \"codigo da ecf\", \"codigo do grupo\", \"tipo do subestoque\", \"valor desconto embutido\"");
    QSqlQuery linha(db), item(db), baixa(db), venda(db);
    // 29 repeated marks plus the last one make 30, one for each name in cols and each value in vl.
    // A new column has to be added in all three places, at the same position.
    if (!linha.prepare("INSERT INTO movimento_cupom_fiscal (" + cols + ") VALUES (" + QString("?, ").repeated(29) + "?)"))
        falha("prepare", linha.lastError().text());
    item.prepare(QStringLiteral(
        "INSERT INTO movimento_cupom_fiscal_item (empresa, \"numero do cupom\", data, ordem, \"codigo do produto\", "
        "\"valor unitario\", quantidade, \"valor total\", cancelado, \"valor do desconto\", \"valor do acrescimo\", "
        "\"desconto item\", periodo, \"tipo de combustivel\", \"codigo da ecf\", \"codigo da aliquota\", \"codigo do grupo\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Must stay the same statement as kBaixa, which the program side runs.
    baixa.prepare(QStringLiteral("UPDATE bench_estoque SET quantidade = quantidade - ? WHERE empresa = ? AND produto = ?"));
    venda.prepare(kVenda);
    QElapsedTimer t;
    // Started after the statements are prepared, so preparing is left out, while binding,
    // executing and committing are all timed.
    t.start();
    for (int i = 0; i < kItens; ++i) {
        // One transaction per item rather than one per run, so the bare side pays for a commit as
        // often as it records an item.
        db.transaction();
        const QVariantList vl{1, base + i, kData, kData, 1, QStringLiteral("10:00:00"), "1", "2", 0, 0, 20, 25.0, 2.0, 50.0,
                              0, 0.0, "", "", 0, 0, 0, 0, 0.0, "", "", "", 3, 1, 2, 0.0};
        for (int k = 0; k < vl.size(); ++k) linha.bindValue(k, vl[k]);
        if (!linha.exec()) falha("bare line", linha.lastError().text());
        // 17 values in the column order of the item insert; bindValue counts positions from 0.
        const QVariantList vi{1, base + i, kData, 1, 20, 25.0, 2.0, 50.0, 0, 0.0, 0.0, 0, 1, "", 3, 0, 1};
        for (int k = 0; k < vi.size(); ++k) item.bindValue(k, vi[k]);
        if (!item.exec()) falha("bare item", item.lastError().text());
        baixa.bindValue(0, 2.0);
        baixa.bindValue(1, 1);
        baixa.bindValue(2, 20);
        baixa.exec();
        const QVariantList vv{1, base + i, 1, 20, 2.0, 50.0};
        for (int k = 0; k < vv.size(); ++k) venda.bindValue(k, vv[k]);
        venda.exec();
        db.commit();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Sets the global connection and company, creates the tables, then lets alterna call both sides
// and prints the result. The global connection is cleared at the end because con belongs to the
// caller.
void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, {&cMovimentoCupomFiscal::declaracao(), &cMovimentoCupomFiscalItem::declaracao(),
                                             &cGrupoMovimento::declaracao(), &cFuncionarioPonto::declaracao()}, &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    // The two bench tables have no keys or indexes and are created without IF NOT EXISTS, so the
    // database must not hold them yet.
    executa(con, QStringLiteral("CREATE TABLE bench_estoque (empresa INTEGER, produto INTEGER, quantidade NUMERIC(19,4))"));
    executa(con, QStringLiteral("CREATE TABLE bench_venda (empresa INTEGER, numero INTEGER, ordem INTEGER, produto INTEGER, "
                                "quantidade NUMERIC(19,4), total NUMERIC(19,4))"));
    // Each item takes 2 units, so a run of 2000 items takes 4000 and the balance stays far above
    // zero.
    executa(con, QStringLiteral("INSERT INTO bench_estoque VALUES (1, 20, 1000000000)"));
    int instrucoes = 0;
    // Both sides insert into the same tables and share this counter, moving it on after each run.
    // With 2000 items the first run uses coupons 1 to 2000 and the next 2001 to 4000, so no number
    // is used twice.
    int base = 1;
    const auto r = kvt::bench::alterna(
        kPares,
        [&] {
            const double ms = programa(con, base, instrucoes);
            base += kItens;
            return ms;
        },
        [&] {
            const double ms = bare(con, base);
            base += kItens;
            return ms;
        });
    std::printf("\n%s (%d items a run, %d pairs)\n", motor, kItens, kPares);
    // The medians are milliseconds for a whole run, so they are divided by the items: 500 ms over
    // 2000 items prints as 0.250. The statement count is that of the last program run, not a
    // median.
    std::printf("  one item, all steps          %6.2fx   program %8.3f ms  bare %8.3f ms a item   %d statements a item\n",
                r.razao, r.programa / kItens, r.bare / kItens, instrucoes);
    std::fflush(stdout);
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_item"), mede); }
