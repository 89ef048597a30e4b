// The receivables' note reports and the cash flow from their screens, against the bare SQL of
// their queries: the notes and trade bills per customer group and the analysis of the notes over
// KAVETRA_BENCH_ROWS note lines (1 000 000) of KAVETRA_BENCH_CUSTOMERS customers (5 000), and the
// cash flow over KAVETRA_BENCH_MOVEMENTS financial movements (200 000) of a month. Runs on SQLite
// and, when KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_notas). Screen and bare SQL
// run alternately KAVETRA_BENCH_PAIRS times (3); the medians, the ratio and the statements of
// each screen's run are printed. Goal: each screen within twice its bare SQL.

#include "bench_relatorios.h"
#include "cash/emissao_fluxo_caixa.h"
#include "receivables/emissao_analise_nota_abast.h"
#include "receivables/lst_nota_cliente_geral.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using kvt::bench::Balconista;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

// The sizes are read once, before main runs, so the loader, the queries and the printed heading
// share the same numbers. The second argument is the size taken when the variable is not set.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 1000000);
const int kClientes = tamanho("KAVETRA_BENCH_CUSTOMERS", 5000);
const int kMovimentos = tamanho("KAVETRA_BENCH_MOVEMENTS", 200000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 3);
// The reported month, both ends included. Rows dated kInicio.addDays(n % 30) run from 1 June to 30
// June and so cannot leave it; a longer modulus would push rows out of the reports' range.
const QDate kInicio(2024, 6, 1);
const QDate kFim(2024, 6, 30);

// Fills the tables the three reports read, in one transaction committed at the end. Each batch is
// closed with fim() before that commit. The values derive from the loop counters alone, so both
// engines get the same rows.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    // The number in the name is padded to five digits, so ordering by name gives the order of the
    // codes up to customer 99999: CLIENTE 00002 comes before CLIENTE 00010.
    InsercaoEmLotes clientes(con, QStringLiteral("INSERT INTO Cliente (Codigo, Empresa, [Razao Social], Telefone, Inativo) VALUES "), 300);
    for (int c = 1; c <= kClientes; ++c)
        clientes.linha({c, 1, QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0')), QStringLiteral("6232124455"), 0});
    clientes.fim();
    InsercaoEmLotes notas(con,
                          QStringLiteral("INSERT INTO Movimento_Nota_Abastecimento (Empresa, [Codigo do Cliente], [Data do Abastecimento],"
                                         " [Numero da Nota], [Codigo do Produto2], Periodo, Quantidade, [Valor Unitario], [Valor Total],"
                                         " Ordem) VALUES "),
                          300);
    // Companies alternate, customers go round and the days cover 15 May to 28 June, so 28 of every
    // 45 notes fall in the reported month and the date filter has rows to reject. With 5000
    // customers, note 0 is company 1, customer 1, 15 May, and note 5001 is company 2, customer 2.
    // The total agrees with the quantity: 10 x 5.89 = 58.90.
    for (int i = 0; i < kLinhas; ++i)
        notas.linha({1 + i % 2, 1 + i % kClientes, QDate(2024, 5, 15).addDays(i % 45), 100000000 + i, 1, QStringLiteral("1"),
                     kvt::Currency(10), *kvt::Currency::parse(QStringLiteral("5.89")), *kvt::Currency::parse(QStringLiteral("58.90")), 1});
    notas.fim();
    InsercaoEmLotes duplicatas(con, QStringLiteral("INSERT INTO Duplicata_Receber (Empresa, [Numero do Documento], [Codigo do Cliente],"
                                                   " [Data do Vencimento], [Valor do Vencimento], [Valor do Custo Bancario]) VALUES "),
                               300);
    InsercaoEmLotes pagas(con, QStringLiteral("INSERT INTO Baixa_Duplicata_Receber (Empresa, [Numero do Documento], [Codigo do Cliente],"
                                              " [Data do Pagamento], [Valor Pago]) VALUES "),
                          300);
    // Each customer gets one open bill and one settled bill, both of company 1 and dated in the
    // reported month. Customer 29 falls on 30 June and customer 30 is back on 1 June.
    for (int c = 1; c <= kClientes; ++c) {
        duplicatas.linha({1, c, c, kInicio.addDays(c % 30), kvt::Currency(500), kvt::Currency(3)});
        // Settled documents are numbered from 100001, apart from the open ones: customer 7 has
        // open bill 7 and settled bill 100007.
        pagas.linha({1, 100000 + c, c, kInicio.addDays(c % 30), kvt::Currency(400)});
    }
    duplicatas.fim();
    pagas.fim();
    // The movements below use history codes 1 to 5, and the bare cash flow query joins this table
    // with an inner join. A code absent here would drop its movements from that result.
    for (int h = 1; h <= 5; ++h)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO HistoricoPadrao (Codigo, Nome) VALUES (?, ?)"), {h, QStringLiteral("HISTORICO %1").arg(h)});
    InsercaoEmLotes movimentos(con, QStringLiteral("INSERT INTO MovimentoFinanceiro (Empresa, Data, [Numero do Movimento], Valor,"
                                                   " [Codigo do Historico], Complemento, [Numero da Conta Debito], [Numero da Conta Credito],"
                                                   " [Codigo do Portador], [Codigo do Lancamento Financeiro], [Dados Interno]) VALUES "),
                               300);
    // All movements belong to company 1 and lie inside the month, so the bare query returns every
    // one of them. Movement 0 is number 1 on 1 June, with history 1 and bearer code 1; every
    // seventh row from it on carries launch code 5, the others 0.
    for (int i = 0; i < kMovimentos; ++i) {
        // Forty debit accounts, 111010001 to 111010040, against ten credit accounts, 311010001 to
        // 311010010. The loop over SaldoFinanceiro builds the same forty debit numbers, so the two
        // must change together.
        const QString debito = QStringLiteral("1110%1").arg(10001 + i % 40);
        const QString credito = QStringLiteral("3110%1").arg(10001 + i % 10);
        movimentos.linha({1, kInicio.addDays(i % 30), i + 1, kvt::Currency(25), 1 + i % 5, QStringLiteral("MOVIMENTO %1").arg(i), debito, credito,
                          1 + i % 3, i % 7 == 0 ? 5 : 0, QStringLiteral("CLI|@|%1|@|").arg(1 + i % kClientes)});
    }
    movimentos.fim();
    // One opening balance for each debit account, dated 31 May. The bare query asks for dates
    // before kInicio with movement type 0, so a balance dated on kInicio itself would not be
    // found.
    for (int a = 0; a < 40; ++a)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO SaldoFinanceiro (Empresa, [Codigo da Conta], [Codigo do Tipo de Movimento], Data, Saldo)"
                                                " VALUES (1, ?, 0, ?, 1000)"),
                            {QStringLiteral("1110%1").arg(10001 + a), kInicio.addDays(-1)});
    con.ConfirmaTransacao();
}

// Prints one report's block: the statement count, both timings and the screen's ratio to the bare
// SQL. The flush makes each block appear as soon as its report is done, even when the output is
// redirected.
void relata(const char* nome, int comandos, const Tempo& bare, const Tempo& tela)
{
    std::printf("  %s: %d statements\n", nome, comandos);
    std::printf("    bare SQL             %s\n", qPrintable(bare.texto()));
    std::printf("    from the screen      %s\n", qPrintable(tela.texto()));
    std::printf("      against the bare SQL         %s\n", qPrintable(tela.razao(bare)));
    std::fflush(stdout);
}

// The bare SQL of a report: its queries, each read to the end.
void bare(Tempo& t, cConexao& con, const std::vector<std::pair<QString, kvt::db::Params>>& consultas)
{
    // The whole list runs inside one corre call, so a sample is the sum of the report's queries
    // and compares with one complete preview. A failed query ends in falha, as its time would mean
    // nothing.
    t.corre([&] {
        for (const auto& [sql, p] : consultas) {
            const auto rs = con.AbreRecordset(sql, p);
            if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        }
    });
}

// One preview of a screen, timed; the statements it ran.
template <class Tela, class Prepara>
int tela(Tempo& t, cConexao& con, Prepara prepara)
{
    // The clerk stands in for the user interface and is installed before the screen is built. It
    // outlives the inner block, so the screen is also destroyed while it is still installed.
    Balconista balconista;
    kvt::ui::install(&balconista);
    int comandos = 0;
    {
        Tela s;
        s.show();
        QApplication::processEvents();
        // This date is typed as text and has to stay equal to kFim, which the range fields below
        // take from the constants.
        s.msk_data->setText(QStringLiteral("30/06/2024"));
        s.msk_data_i->setText(kvt::shell::DataTexto(kInicio));
        s.msk_data_f->setText(kvt::shell::DataTexto(kFim));
        prepara(s);
        // The counter is reset after the screen has been opened and filled, and read before it is
        // destroyed. Only statements caused by the click are counted, and only the click is timed.
        con.resetStatementCount();
        t.corre([&] { s.cmd_visualizar->click(); });
        comandos = con.statementCount();
    }
    kvt::ui::install(nullptr);
    balconista.apagaPrevia(QStringLiteral("screen"));
    return comandos;
}

// Measures the three reports on one engine. The globals are set before any screen is made, and
// gConexao points at the caller's connection, so it is cleared before returning.
void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO BENCH");
    gDataDef = kFim;
    carrega(con);
    std::printf("\n%s: %d note lines, %d customers, %d financial movements (medians of %d pairs)\n", motor, kLinhas, kClientes,
                kMovimentos, kPares);
    const kvt::db::Params periodo{kInicio, kFim};
    {
        Tempo b, s;
        int comandos = 0;
        // Three of these four queries are limited to company 1, the company in gEmpresa. The
        // customer list is not, and the earliest note date is sought over all dates, not just the
        // month.
        const std::vector<std::pair<QString, kvt::db::Params>> consultas = {
            {QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente ORDER BY [Razao Social], Codigo"), {}},
            {QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE [Data do Abastecimento] >= ?"
                            " AND [Data do Abastecimento] <= ? AND Empresa = ? GROUP BY [Codigo do Cliente]"),
             {kInicio, kFim, 1}},
            {QStringLiteral("SELECT [Codigo do Cliente], MIN([Data do Abastecimento]) FROM Movimento_Nota_Abastecimento WHERE Empresa = ?"
                            " GROUP BY [Codigo do Cliente]"),
             {1}},
            {QStringLiteral("SELECT d.[Numero do Documento], c.[Razao Social] FROM Duplicata_Receber d JOIN Cliente c ON c.Codigo = d.[Codigo do Cliente]"
                            " WHERE d.[Data do Vencimento] >= ? AND d.[Data do Vencimento] <= ? AND d.Empresa = ? ORDER BY c.[Razao Social]"),
             {kInicio, kFim, 1}}};
        // Bare SQL and screen alternate, so a slow spell of the machine tends to touch both sides.
        // The count kept is that of the last run.
        for (int n = 0; n < kPares; ++n) {
            bare(b, con, consultas);
            comandos = tela<kvt::receivables::lst_nota_cliente_geral>(s, con, [](auto&) {});
        }
        relata("notes and trade bills per customer group", comandos, b, s);
    }
    {
        Tempo b, s;
        int comandos = 0;
        // Both note tables name their date column alike, so one filter serves the two sums. It has
        // no company condition: this report's queries take in both companies.
        const QString notas = QStringLiteral(" WHERE [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?");
        const std::vector<std::pair<QString, kvt::db::Params>> consultas = {
            {QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente ORDER BY [Razao Social], Codigo"), {}},
            {QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Total]) FROM Movimento_Nota_Abastecimento") + notas +
                 QStringLiteral(" GROUP BY [Codigo do Cliente]"),
             periodo},
            {QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Total]) FROM Baixa_Nota_Abastecimento") + notas +
                 QStringLiteral(" GROUP BY [Codigo do Cliente]"),
             periodo},
            {QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Pago]) FROM Baixa_Duplicata_Receber WHERE [Data do Pagamento] >= ?"
                            " AND [Data do Pagamento] <= ? GROUP BY [Codigo do Cliente]"),
             periodo},
            {QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento"), {}}};
        for (int n = 0; n < kPares; ++n) {
            bare(b, con, consultas);
            comandos = tela<kvt::receivables::EmissaoAnaliseNotaAbast>(s, con, [](auto&) {});
        }
        relata("analysis of the notes", comandos, b, s);
    }
    {
        Tempo b, s;
        int comandos = 0;
        // Unlike the grouped sums of the other two reports, the first query returns a row for each
        // movement, 200000 by default. The second returns the forty opening balances.
        const std::vector<std::pair<QString, kvt::db::Params>> consultas = {
            {QStringLiteral("SELECT m.Data, m.[Numero do Movimento], m.Valor, m.[Numero do Documento], m.[Codigo do Historico], m.Complemento,"
                            " m.[Numero da Conta Debito], m.[Numero da Conta Credito], m.[Codigo do Lancamento Financeiro], m.[Dados Interno],"
                            " m.[Codigo do Portador], h.Nome FROM MovimentoFinanceiro m JOIN HistoricoPadrao h ON h.Codigo = m.[Codigo do Historico]"
                            " WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? ORDER BY m.Data, m.[Numero do Movimento]"),
             {1, kInicio, kFim}},
            {QStringLiteral("SELECT [Codigo da Conta], Saldo FROM SaldoFinanceiro WHERE Empresa = ? AND [Codigo do Tipo de Movimento] = 0 AND Data < ?"),
             {1, kInicio}}};
        for (int n = 0; n < kPares; ++n) {
            bare(b, con, consultas);
            // These choices are made after the dates are filled and before the counter is reset,
            // so any statement they cause stays out of the count.
            comandos = tela<kvt::cash::EmissaoFluxoCaixa>(s, con, [](kvt::cash::EmissaoFluxoCaixa& t) {
                t.cboPortador->setCurrentIndex(0);
                t.chkResumoContas->setChecked(true);
            });
        }
        relata("cash flow of the month", comandos, b, s);
    }
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    // mede is passed as a callback and receives the open connection and the engine's name to
    // print.
    return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_notas"), mede);
}
