// The shop till's work at every prepared entry and every item: the till's latest line (the next
// number) and the sale text of a 30-item sale rebuilt, over 1 000 000 shop lines of 20 tills,
// against the bare prepared queries of the same rows. Runs on SQLite and, when KAVETRA_PG_HOST is
// set, on PostgreSQL (database kvt_bench_loja, dropped and made anew). Program and bare run
// alternately in pairs; the median ratio and the statements an entry costs are printed. Sizes:
// KAVETRA_BENCH_ROWS (1000000), KAVETRA_BENCH_TICKS (200 entries a run), KAVETRA_BENCH_PAIRS (7).
// Goal: at most 2x; 1 statement for the next number and 1 for the text.

#include "bench_motores.h"
#include "convenience/texto_venda.h"
#include "platform/db/conexao.h"
#include "records/cAliquota.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// A target, not an exact count: carrega rounds down to whole sales for each till.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 1000000);
// Repeats within one timed run, to lengthen it; mede divides the times by it, so it must not be
// zero.
const int kEntradas = tamanho("KAVETRA_BENCH_TICKS", 200);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 7);
constexpr int kCaixas = 20;          // islands 1..4, printers 1..5
constexpr int kItensVenda = 30;      // the sale rebuilt at every item
constexpr int kProdutos = 500;

// Printer and island together tell the 20 tills apart: till 7 is CON03 on island 2, till 0 is
// CON01 on island 1. With more than 20 tills the islands would simply go on past 4.
QString origem(int caixa) { return QStringLiteral("CON%1").arg(caixa % 5 + 1, 2, 10, QLatin1Char('0')); }
int ilha(int caixa) { return caixa / 5 + 1; }

// Sales of three lines spread over the tills and the days; the last sale of till 0 has 30 items.
int carrega(cConexao& con)
{
    // Returns the number of the open sale, which mede later compares with what the program finds.
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, {&cMovimentoVendaConveniencia::declaracao(), &cProduto::declaracao(),
                                              &cAliquota::declaracao()},
                                       &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    for (int p = 1; p <= kProdutos; ++p)
        con.ExecutaSQL(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, [Codigo da Aliquota]) VALUES (?, ?, ?, ?)"),
                       {p, QStringLiteral("PRODUTO DA LOJA %1").arg(p), QStringLiteral("UN"), p % 3 + 1});
    // Codes 1 to 3 under the series BE0001, the one both sides ask for; another series here would
    // leave the text's rate columns empty.
    for (int a = 1; a <= 3; ++a)
        con.ExecutaSQL(QStringLiteral("INSERT INTO Aliquota ([Serie Ecf], Codigo, [Codigo Fiscal]) VALUES (?, ?, ?)"),
                       {QStringLiteral("BE0001"), a, QStringLiteral("T%1").arg(a)});
    constexpr int kLote = 400;
    InsercaoEmLotes lotes(con, QStringLiteral("INSERT INTO Movimento_Venda_Conveniencia (Empresa, [Numero do Cupom], Data, Ordem, Hora,"
                                           " Periodo, [Codigo do Produto], Quantidade, [Valor Unitario], [Valor Total],"
                                           " [Forma de Pagamento], [Codigo da Aliquota], [Origem da Venda], Ilha) VALUES "), kLote);
    // The 30 lines of the open sale are set aside first, then three lines a sale over 20 tills:
    // 999 970 / 3 / 20 = 16 666 sales a till, 999 990 lines in all. Under 90 lines this is 0 and
    // only the open sale is loaded.
    const int vendasPorCaixa = (kLinhas - kItensVenda) / 3 / kCaixas;
    int ultimo = 0;
    // One turn more than the closed sales: the extra one, 16 667 at the default size, is the open
    // sale.
    for (int v = 1; v <= vendasPorCaixa + 1; ++v) {
        // A hundred sale numbers share a day, so date and number rise together and the highest
        // number is also on the latest day.
        const QDate data = QDate(2020, 1, 1).addDays(v / 100);
        for (int c = 0; c < kCaixas; ++c) {
            const bool aberta = v == vendasPorCaixa + 1;
            // The other tills get no open sale and end at number vendasPorCaixa.
            if (aberta && c != 0) continue;
            const int itens = aberta ? kItensVenda : 3;
            for (int o = 1; o <= itens; ++o) {
                // Within a sale o * 13 stays at 390 or less, so its 30 items are 30 different
                // products and the text's join looks up a new one for each line.
                const int produto = (v * 7 + o * 13 + c) % kProdutos + 1;
                // The payment form is 0 in the open sale and 1 in the others. The rate code
                // repeats the product's own formula, p % 3 + 1, so it always finds one of the
                // three rates.
                lotes.linha({1, v, data, o, QTime(8, 0).addSecs(o * 20), QStringLiteral("1"), produto,
                                   Currency(o % 4 + 1), Currency::fromRaw(35000), Currency::fromRaw(35000) * Currency(o % 4 + 1),
                                   aberta ? 0 : 1, produto % 3 + 1, origem(c), ilha(c)});
            }
            if (aberta) ultimo = v;
        }
    }
    lotes.fim();
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("commit"), con.lastError());
    return ultimo;
}

// The program: the next entry's number and the sale text of the open sale.
double programa(cConexao& con, int& instrucoes, qint64& soma)
{
    // One record object serves all the entries. Each entry finds the till's latest line first,
    // because its coupon number and date select the lines of the text.
    QElapsedTimer t;
    t.start();
    cMovimentoVendaConveniencia v(&con);
    for (int i = 0; i < kEntradas; ++i) {
        // Reset at each entry, so the figure kept is the cost of a single entry, the last, and not
        // of the 200.
        con.resetStatementCount();
        if (!v.LocalizarUltimo(1, ilha(0), origem(0))) falha(QStringLiteral("program"), QStringLiteral("no latest line"));
        const auto linhas = kvt::convenience::LinhasTextoVenda(1, v.NumeroCupom, v.Data, ilha(0), origem(0), QStringLiteral("BE0001"));
        const auto texto = kvt::convenience::MontaTexto(linhas, true, QString(), QString());
        soma += texto.texto.size();
        instrucoes = con.statementCount();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Bare: the same two queries prepared once, every field read.
double bare(QSqlQuery& ultimo, QSqlQuery& texto, qint64& soma)
{
    // Mirrors the program's two steps on statements prepared beforehand, so that the ratio shows
    // what the program adds over them.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kEntradas; ++i) {
        ultimo.bindValue(0, 1);
        ultimo.bindValue(1, ilha(0));
        ultimo.bindValue(2, origem(0));
        // No row counts as a failure too, since the second query needs the number and date of this
        // one.
        if (!ultimo.exec() || !ultimo.next()) falha(QStringLiteral("bare"), ultimo.lastError().text());
        const int numero = ultimo.value(0).toInt();
        const QVariant data = ultimo.value(1);
        // All 25 columns of the SELECT are turned to text, though the next query uses only two.
        for (int c = 0; c < 25; ++c) soma += ultimo.value(c).toString().size();
        // The series comes first because its placeholder stands in the join, ahead of the WHERE.
        texto.bindValue(0, QStringLiteral("BE0001"));
        texto.bindValue(1, 1);
        texto.bindValue(2, numero);
        texto.bindValue(3, data);
        texto.bindValue(4, ilha(0));
        texto.bindValue(5, origem(0));
        // 18 columns, as many as the text's SELECT in mede lists.
        kvt::bench::leTudo(texto, 18, soma);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Sets the globals, loads, measures and then checks the data, for one engine.
void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    QElapsedTimer c;
    c.start();
    const int aberta = carrega(con);
    std::printf("\n%s: %d shop lines loaded in %.1f s\n", motor, kLinhas, double(c.elapsed()) / 1000);

    // Number first, then order: within the open sale the line with the highest Ordem, item 30,
    // comes out on top.
    QSqlQuery ultimo = kvt::bench::preparada(con, QStringLiteral(
        "SELECT [Numero do Cupom], Data, Empresa, [Data do Cupom], Ordem, Hora, Periodo, [Tipo do Movimento],"
        " [Codigo do Produto], [Valor Unitario], Quantidade, [Valor Total], [Forma de Pagamento], [Valor Recebido], Operador,"
        " [Cupom Cancelado], [Item Cancelado], [Codigo da Aliquota], [Valor do Desconto], [Numero da Justificativa],"
        " [Codigo do Cliente], [Codigo do Grupo], [Origem da Venda], Ilha, [Preco de Custo]"
        " FROM Movimento_Venda_Conveniencia WHERE Empresa = ? AND Ilha = ? AND [Origem da Venda] = ?"
        " ORDER BY [Numero do Cupom] DESC, Ordem DESC, Data DESC LIMIT 1"));
    // Both joins are LEFT, so a sale line stays in the text even without its product or rate.
    QSqlQuery texto = kvt::bench::preparada(con, QStringLiteral(
        "SELECT v.[Numero do Cupom], v.Data, v.Hora, v.Ordem, v.[Codigo do Produto], v.Quantidade,"
        " v.[Valor Unitario], v.[Valor Total], v.[Valor do Desconto], v.[Valor Recebido], v.[Forma de Pagamento],"
        " v.[Item Cancelado], v.[Cupom Cancelado], p.Codigo, p.Nome, p.Unidade, a.Codigo, a.[Codigo Fiscal]"
        " FROM Movimento_Venda_Conveniencia v LEFT JOIN Produto p ON p.Codigo = v.[Codigo do Produto]"
        " LEFT JOIN Aliquota a ON a.[Serie Ecf] = ? AND a.Codigo = v.[Codigo da Aliquota]"
        " WHERE v.Empresa = ? AND v.[Numero do Cupom] = ? AND v.Data = ? AND v.Ilha = ? AND v.[Origem da Venda] = ?"
        " ORDER BY v.Ordem"));

    int instrucoes = 0;
    qint64 soma = 0;
    const auto r = kvt::bench::alterna(
        kPares, [&] { return programa(con, instrucoes, soma); }, [&] { return bare(ultimo, texto, soma); });
    // Each run covers kEntradas entries, so both times are divided to show one entry; the ratio
    // needs no such step.
    std::printf("  next entry + 30-item text  %6.2fx   program %8.3f ms  bare %8.3f ms an entry   %d statements an entry\n",
                r.razao, r.programa / kEntradas, r.bare / kEntradas, instrucoes);
    // Confirms that the measured entry was the 30-item sale: the latest line must carry the number
    // carrega returned (16 667) and order 30. Otherwise the figures would be those of a shorter
    // text.
    cMovimentoVendaConveniencia v(&con);
    if (soma < 0 || !v.LocalizarUltimo(1, ilha(0), origem(0)) || v.NumeroCupom != aberta || v.Ordem != kItensVenda)
        falha(QStringLiteral("check"), QStringLiteral("the open sale is not the till's latest"));
    std::fflush(stdout);
    // Cleared because the connection is the caller's and may be gone after the return.
    gConexao = nullptr;
}

}  // namespace

// The program's exit code is whatever semTelas returns after running mede.
int main(int argc, char** argv) { return kvt::bench::semTelas(argc, argv, QStringLiteral("kvt_bench_loja"), mede); }
