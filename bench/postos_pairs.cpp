// The station reports and the simplified cash report from their screens ("&Visualizar", the
// preview accepted) over a year of 10 stations (4 nozzles and 4 shifts a day each, a sale of oils,
// the cash composition, card sales, a fuelling note, a cheque, a trade bill a week and the payables
// settled on accounts 2 to 6 each month), for a month and a year, against the bare SQL of the same
// totals grouped by station. Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL
// (database kvt_bench_postos, dropped and made anew). Screen and bare SQL run alternately
// KAVETRA_BENCH_PAIRS times (3); the medians, the ratio, the time per day and station and the
// statements of each run are printed. The movement summary and the general analysis are also
// printed to PDF against the same SQL plus the bare drawing of the pages they printed
// (bench_relatorios.h). Goal: within twice the bare SQL (the printouts within twice the bare SQL
// plus the drawing), time linear in days × stations, the same statements for a month as for a year.

#include "bench_relatorios.h"
#include "records/schema.h"
#include "reports/emissao_analise_geral.h"
#include "reports/emissao_analise_movimentacao_postos.h"
#include "reports/emissao_balanco.h"
#include "reports/emissao_caixa_simplificado.h"
#include "reports/emissao_resumo_movimentacao_postos.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using kvt::Currency;
using kvt::bench::Balconista;
using kvt::bench::falha;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 3);
// 2024 is a leap year, so the 366 days of kDias run from 1 January to 31 December. Changing the
// year means changing kDias too.
const QDate kInicio(2024, 1, 1);
constexpr int kDias = 366;
constexpr int kPostos = 10;
constexpr int kBicos = 4;
constexpr int kTurnos = 4;
// Indexed by nozzle number less one, so nozzle 1 sells G and nozzle 4 sells A. kBicos must not
// exceed the four entries here.
const char* const kCombustiveis[] = {"G", "GA", "D", "A"};

// Runs one statement that has to touch at least one row; an error or a count of zero ends in falha
// with the SQL as its title. The text is converted from Latin-1, so accented letters in a UTF-8
// source would be garbled.
void insere(cConexao& con, const char* sql, const kvt::db::Params& p)
{
    if (con.ExecutaSQL(QString::fromLatin1(sql), p) < 1) falha(QString::fromLatin1(sql), con.lastError());
}

// Loads the year in one transaction: first the lookup rows the movements refer to, then station by
// station and day by day. With the sizes above each station gets 5856 nozzle rows, 366 days x 4
// shifts x 4 nozzles. Amounts are fixed or follow from the counters, so both engines hold the same
// data.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    insere(con, "INSERT INTO Composicao_Caixa (Codigo, Nome, Ordem) VALUES (1, 'DINHEIRO', 1)", {});
    insere(con, "INSERT INTO Composicao_Caixa (Codigo, Nome, Ordem) VALUES (2, 'CHEQUE A VISTA', 2)", {});
    insere(con, "INSERT INTO Cartao_Credito (Codigo, Nome, [Taxa de Administracao]) VALUES (1, 'VISA', 3.5)", {});
    insere(con, "INSERT INTO Grupo (Codigo, Nome) VALUES (1, 'OLEOS')", {});
    insere(con, "INSERT INTO Produto (Codigo, Nome, [Codigo do Grupo], [Preco de Custo]) VALUES (101, 'OLEO 20W50', 1, 12)", {});
    const Currency preco = *Currency::parse(QStringLiteral("5.89")), custo = *Currency::parse(QStringLiteral("4.95"));
    for (int e = 1; e <= kPostos; ++e) {
        insere(con, "INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (?, ?, 0)", {e, QStringLiteral("POSTO %1").arg(e)});
        for (int b = 1; b <= kBicos; ++b)
            insere(con, "INSERT INTO Bomba (Empresa, Codigo, [Tipo de Combustivel], [Tipo de Preco], [Preco de Venda], [Numero da Ilha])"
                        " VALUES (?, ?, ?, 'V', ?, 1)",
                   {e, b, QString::fromLatin1(kCombustiveis[b - 1]), preco});
        // Product 101 was inserted above with its group; the daily oil sale further down refers to
        // the same code.
        insere(con, "INSERT INTO Estoque (Empresa, [Codigo do Produto2], Quantidade) VALUES (?, 101, 40)", {e});
        for (int d = 0; d < kDias; ++d) {
            const QDate dia = kInicio.addDays(d);
            for (int t = 1; t <= kTurnos; ++t) {
                for (int b = 1; b <= kBicos; ++b) {
                    // The opening reading rises by 150 each shift, also across midnight: day 0
                    // shift 4 opens at 100600 and day 1 shift 1 at 100750. A nozzle sells 141 to
                    // 144 litres, so a shift closes below the next opening and readings never go
                    // back.
                    const Currency abertura(100000 + (d * kTurnos + t) * 150);
                    const Currency litros(140 + b);
                    insere(con, "INSERT INTO Movimento_Bomba (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura, Encerrante,"
                                " [Quantidade da Saida], [Preco de Custo], [Preco de Venda], [Tipo de Combustivel], [Numero da Ilha])"
                                " VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1)",
                           {e, dia, t, b, abertura, abertura + litros, litros, custo, preco, QString::fromLatin1(kCombustiveis[b - 1])});
                }
                insere(con, "INSERT INTO Movimento_Composicao_Caixa (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
                            " [Codigo da Composicao], Valor) VALUES (?, ?, ?, 1, 1, 1, 2500)",
                       {e, dia, t});
                // The launch number counts the station's shifts without a gap or a repeat: day 0
                // gives 1 to 4, day 1 starts at 5. Due dates lie 30 days after the sale, so a
                // range by due date picks other rows than one by issue date: those due in June
                // were sold from 2 to 31 May.
                insere(con, "INSERT INTO Movimento_Cartao_Credito (Empresa, [Data de Emissao], Periodo, [Tipo do Movimento],"
                            " [Numero do Lancamento], [Codigo do Cartao], [Data do Vencimento], Valor, [Taxa de Administracao], Baixado)"
                            " VALUES (?, ?, ?, '1', ?, 1, ?, 300, 3.5, 0)",
                       {e, dia, QString::number(t), d * kTurnos + t, dia.addDays(30)});
            }
            // One pump test a day on nozzle 1, hence fuel G. The literal total is 20 litres at
            // 5.89 = 117.80 and must follow if the price above changes.
            insere(con, "INSERT INTO Movimento_Afericao (Empresa, Data, Periodo, [Codigo da Bomba], Transferencia, Quantidade,"
                        " [Preco de Custo], [Preco de Venda], [Valor Total], [Tipo de Combustivel], [Numero da Ilha])"
                        " VALUES (?, ?, 1, 1, 0, 20, ?, ?, 117.80, 'G', 1)",
                   {e, dia, custo, preco});
            // Two units sold for 36 in total, while the cost of 12 is for one unit: kProdutos
            // multiplies it by the quantity, giving 24 a day and station.
            insere(con, "INSERT INTO Movimento_Lubrificante (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
                        " [Codigo do Tipo do SubEstoque], [Codigo do Produto2], [Codigo do Funcionario], Quantidade, [Valor Total],"
                        " [Valor Custo]) VALUES (?, ?, 1, 1, 2, 2, 101, 1, 2, 36, 12)",
                   {e, dia});
            // The literal total is again 20 x 5.89 = 117.80. Notes are numbered from 1 within each
            // station, one a day.
            insere(con, "INSERT INTO Movimento_Nota_Abastecimento (Empresa, [Codigo do Cliente], [Data do Abastecimento], [Numero da Nota],"
                        " Ordem, [Codigo do Produto2], Periodo, Quantidade, [Valor Unitario], [Valor Total]) VALUES (?, 10, ?, ?, 1, 1, '2', 20, ?, 117.80)",
                   {e, dia, d + 1, preco});
            insere(con, "INSERT INTO Movimento_Cheque (Empresa, [Data de Emissao], [Numero da Conta], [Numero do Cheque], Periodo,"
                        " [Tipo do Movimento], Valor, [Data do Vencimento]) VALUES (?, ?, '1', ?, '3', '1', 450, ?)",
                   {e, dia, QString::number(d + 1), dia.addDays(20)});
            // Days 0, 7 and so on up to 364 give 53 bills a station. Each is due 15 days later, so
            // the last two, issued on 23 and 30 December, fall due outside the year and are missed
            // by a due-date query over it.
            if (d % 7 == 0)
                insere(con, "INSERT INTO Duplicata_Receber (Empresa, [Numero do Documento], [Codigo do Cliente], [Data de Emissao],"
                            " [Data do Vencimento], [Valor do Vencimento]) VALUES (?, ?, 10, ?, ?, 820)",
                       {e, d + 1, dia, dia.addDays(15)});
            // On the 10th of each month accounts 2 to 6 are paid 200 to 600, 2000 in all. The
            // record number leaves the last digit to the account, so it stays unique within a
            // station while accounts are below 10: 10 January is day 9 and gives 92 to 96.
            if (dia.day() == 10)
                for (int conta = 2; conta <= 6; ++conta)
                    insere(con, "INSERT INTO Baixa_Pagar (Empresa, Registro, Codigo_Fornecedor, Nome_Fornecedor, Data_Pagamento, Valor,"
                                " Valor_Pagamento, Codigo_Conta) VALUES (?, ?, 1, 'FORNECEDOR', ?, ?, ?, ?)",
                           {e, d * 10 + conta, dia, Currency(100 * conta), Currency(100 * conta), conta});
        }
    }
    con.ConfirmaTransacao();
    // PostgreSQL plans its queries from gathered statistics; collecting them right after the load
    // keeps the first measured runs from being planned without them.
    if (con.isPostgres()) kvt::bench::executa(con, QStringLiteral("ANALYZE"));
}

// The same totals grouped by station, read bare.
void bare(Tempo& t, cConexao& con, const QStringList& consultas, const QDate& de, const QDate& ate)
{
    t.corre([&] {
        for (const QString& sql : consultas) {
            kvt::db::Params p;
            // The queries hold their placeholders in pairs, start date then end date, and this
            // binds one pair for every two question marks. A query with a single BETWEEN gets two
            // values. Any other kind of parameter would break this scheme.
            for (int i = 0; i < sql.count(u'?') / 2; ++i) {
                p.push_back(de);
                p.push_back(ate);
            }
            const auto rs = con.AbreRecordset(sql, p);
            if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        }
    });
}

// Value and cost are multiplied and summed by the database, so the bare side returns one row per
// station and fuel however long the range. Three of the reports share this text.
const QString kBomba = QStringLiteral(
    "SELECT Empresa, [Tipo de Combustivel], SUM([Quantidade da Saida]), SUM([Quantidade da Saida] * [Preco de Venda]),"
    " SUM([Quantidade da Saida] * [Preco de Custo]) FROM Movimento_Bomba WHERE Data BETWEEN ? AND ? GROUP BY Empresa, [Tipo de Combustivel]");
// Pump tests are summed in their own query by the same station and fuel keys as the nozzle sales,
// so the two results can be matched row for row.
const QString kAfericao = QStringLiteral(
    "SELECT Empresa, [Tipo de Combustivel], SUM(Quantidade), SUM(Quantidade * [Preco de Venda]) FROM Movimento_Afericao"
    " WHERE Data BETWEEN ? AND ? GROUP BY Empresa, [Tipo de Combustivel]");
const QString kProdutos = QStringLiteral(
    "SELECT Empresa, SUM([Valor Total]), SUM(Quantidade * [Valor Custo]) FROM Movimento_Lubrificante WHERE Data BETWEEN ? AND ?"
    " GROUP BY Empresa");

// One report to measure: how its screen is opened and which bare queries stand against it. The
// name is printed and also passed to apagaPrevia as a label.
struct Relatorio {
    const char* nome;
    // The widget is handed back through the reference and belongs to the caller; roda deletes it
    // after the click.
    std::function<void(QWidget*&, const QDate&, const QDate&)> abre;  // makes the screen and fills it
    QStringList consultas;
    bool impresso = false;   // also printed to PDF, against the bare SQL plus the bare drawing
};

// Builds the opener of a screen type, so the table in mede can hold different screens behind one
// signature. Tela must be a QWidget with the two date fields. The adjustment is copied into the
// returned function, as the argument itself is gone by the time it is called.
template <class Tela>
std::function<void(QWidget*&, const QDate&, const QDate&)> abreTela(std::function<void(Tela&)> ajusta = {})
{
    return [ajusta](QWidget*& w, const QDate& de, const QDate& ate) {
        auto* s = new Tela;
        s->show();
        // Handles the events that showing the screen queued, so they are not left to run inside
        // the timed click.
        QApplication::processEvents();
        s->msk_data_i->setText(kvt::shell::DataTexto(de));
        s->msk_data_f->setText(kvt::shell::DataTexto(ate));
        // Without an adjustment the std::function is empty, and calling it would throw. It runs
        // after the dates are in, so it can rely on them or override them.
        if (ajusta) ajusta(*s);
        w = s;
    };
}

// One run of the report `r` from its screen with `clerk` answering, the button `botao` pressed,
// timed; the statements it ran.
int roda(Tempo& t, cConexao& con, const Relatorio& r, const QDate& de, const QDate& ate, kvt::ui::Ui& clerk, const char* botao)
{
    // The clerk goes in before the screen is opened, because opening may already ask something,
    // and comes out only after the screen is deleted.
    kvt::ui::install(&clerk);
    QWidget* w = nullptr;
    r.abre(w, de, ate);
    // Looked up by object name, which lets the same code press the preview button or the print
    // button of any screen in the table.
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(botao));
    // Statements run while the screen opened and was filled are dropped here, so the count covers
    // the click alone.
    con.resetStatementCount();
    t.corre([&] { b->click(); });
    const int comandos = con.statementCount();
    delete w;
    kvt::ui::install(nullptr);
    return comandos;
}

// One preview with a clerk of its own, so nothing it recorded carries over from an earlier run.
// Clearing the preview comes after roda returns, outside the timing.
int tela(Tempo& t, cConexao& con, const Relatorio& r, const QDate& de, const QDate& ate)
{
    Balconista balconista;
    const int comandos = roda(t, con, r, de, ate, balconista, "cmd_visualizar");
    balconista.apagaPrevia(QString::fromLatin1(r.nome));
    return comandos;
}

// Runs every report of the table over both date ranges on one engine. The user, company and
// printer globals are set before the load and before any screen exists; gConexao borrows the
// caller's connection.
void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO 1");
    gUsuario = 1;
    gNomeUsuario = QStringLiteral("ANA");
    gNivelAcessoUsuario = 1;
    // This is 1 January 2025, the day after the last loaded one, so both measured ranges lie
    // wholly in the past of the program's date.
    gDataDef = kInicio.addDays(kDias);
    // The PDF device is made the current printer before any report runs; the print button is
    // pressed further down with it still set.
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    carrega(con);
    // Holds the files of the printed runs; QTemporaryDir removes the folder and what is left in it
    // when mede returns.
    QTemporaryDir pasta;
    std::printf("\n%s: %d stations, %d nozzles, %d shifts a day, %d days (medians of %d pairs)\n", motor, kPostos, kBicos, kTurnos, kDias,
                kPares);
    using namespace kvt::reports;
    // Each entry gives the label, the opener, the bare queries and, for two of the reports, true
    // to measure the printout as well. New queries must keep to the start and end pairs that
    // bare() binds.
    const Relatorio relatorios[] = {
        {"simplified cash (station 1, island 1)", abreTela<emissao_caixa_simplificado>([](emissao_caixa_simplificado& s) {
             // Selects the fourth entry of the box, so the box must have been filled when the
             // screen was built.
             s.cbo_periodo_f->setCurrentIndex(3);
         }),
         {kBomba, kAfericao, kProdutos}},
        {"sales analysis", abreTela<emissao_analise_movimentacao_postos>([](emissao_analise_movimentacao_postos& s) {
             s.chkSomenteUmaEmpresa->setChecked(false);
         }),
         {kBomba, kAfericao, kProdutos}},
        {"movement summary", abreTela<emissao_resumo_movimentacao_postos>(),
         {QStringLiteral("SELECT Empresa, [Codigo do Cartao], SUM(Valor) FROM Movimento_Cartao_Credito WHERE [Data de Emissao] BETWEEN ? AND ?"
                         " GROUP BY Empresa, [Codigo do Cartao]"),
          QStringLiteral("SELECT Empresa, [Codigo do Cartao], SUM(Valor) FROM Movimento_Cartao_Credito WHERE [Data do Vencimento] BETWEEN ? AND ?"
                         " GROUP BY Empresa, [Codigo do Cartao]"),
          QStringLiteral("SELECT Empresa, SUM(Valor) FROM Movimento_Cheque WHERE [Data de Emissao] BETWEEN ? AND ? GROUP BY Empresa"),
          QStringLiteral("SELECT Empresa, SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE [Data do Abastecimento] BETWEEN ? AND ?"
                         " GROUP BY Empresa"),
          QStringLiteral("SELECT Empresa, SUM([Valor do Vencimento]) FROM Duplicata_Receber WHERE [Data do Vencimento] BETWEEN ? AND ?"
                         " GROUP BY Empresa"),
          QStringLiteral("SELECT Empresa, SUM(Valor) FROM Movimento_Composicao_Caixa WHERE Data BETWEEN ? AND ? GROUP BY Empresa")},
         true},
        {"general analysis", abreTela<emissao_analise_geral>(),
         {QStringLiteral("SELECT Empresa, SUM(Valor) FROM Movimento_Cheque WHERE [Data de Emissao] BETWEEN ? AND ? GROUP BY Empresa"),
          QStringLiteral("SELECT Empresa, SUM(Valor) FROM Movimento_Cartao_Credito WHERE [Data do Vencimento] BETWEEN ? AND ? GROUP BY Empresa"),
          QStringLiteral("SELECT Empresa, SUM([Valor do Vencimento]) FROM Duplicata_Receber WHERE [Data de Emissao] BETWEEN ? AND ?"
                         " GROUP BY Empresa"),
          QStringLiteral("SELECT Empresa, SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE [Data do Abastecimento] BETWEEN ? AND ?"
                         " GROUP BY Empresa")},
         true},
        {"balance", abreTela<emissao_balanco>(),
         {kBomba, kAfericao, kProdutos,
          QStringLiteral("SELECT Empresa, Codigo_Conta, SUM(Valor_Pagamento) FROM Baixa_Pagar WHERE Data_Pagamento BETWEEN ? AND ?"
                         " GROUP BY Empresa, Codigo_Conta"),
          QStringLiteral("SELECT Empresa, SUM(Valor) FROM Movimento_Cartao_Credito WHERE [Data de Emissao] BETWEEN ? AND ? GROUP BY Empresa")}},
    };
    // Both ends are included, hence kDias - 1 to land on 31 December. The two spans exist to be
    // compared: the statement counts should match, and the time per day and station should stay
    // level.
    const struct {
        const char* nome;
        QDate de, ate;
    } faixas[] = {{"a month", QDate(2024, 6, 1), QDate(2024, 6, 30)}, {"a year", kInicio, kInicio.addDays(kDias - 1)}};
    for (const Relatorio& r : relatorios) {
        std::printf("  %s\n", r.nome);
        for (const auto& f : faixas) {
            Tempo bareT, telaT;
            int comandos = 0;
            // Here the screen goes first and the bare SQL second, in turn, so both sides meet
            // similar conditions. The count printed is that of the last pair.
            for (int n = 0; n < kPares; ++n) {
                comandos = tela(telaT, con, r, f.de, f.ate);
                bare(bareT, con, r.consultas, f.de, f.ate);
            }
            // daysTo leaves out the first day, so one is added: 1 to 30 June is 29 apart but 30
            // days long.
            const int dias = int(f.de.daysTo(f.ate)) + 1;
            std::printf("    %s (%d days): %d statements\n", f.nome, dias, comandos);
            std::printf("      bare SQL             %s\n", qPrintable(bareT.texto()));
            std::printf("      from the screen      %s\n", qPrintable(telaT.texto()));
            std::printf("        against the bare SQL         %s\n", qPrintable(telaT.razao(bareT)));
            // Divides the median by the days times the ten stations, 300 for the month and 3660
            // for the year. A median of 60 ms over the month shows as 0.200 ms; a clearly higher
            // figure for the year would mean the time grows faster than the data.
            std::printf("        per day and station          %.3f ms\n", kvt::bench::mediana(telaT.ms) / (dias * kPostos));
            std::fflush(stdout);
            if (!r.impresso) continue;
            // Gathers the print, SQL and drawing times of all pairs of this range, so it is
            // created once outside the loop and printed after it.
            kvt::bench::ContraSqlEDesenho c;
            kvt::bench::ImpressorPdf impressor(pasta.path());
            for (int n = 0; n < kPares; ++n) {
                // The printing clerk takes the place of the preview one, and the time goes to
                // c.tela, apart from telaT.
                c.comandos = roda(c.tela, con, r, f.de, f.ate, impressor, "cmd_imprimir");
                // The order matters: the printed files are read before they are deleted, and the
                // bare drawing comes last because it repeats the pages just read.
                c.le(impressor.arquivos);
                impressor.apagaArquivos();
                bare(c.sql, con, r.consultas, f.de, f.ate);
                c.desenha(pasta.path());
            }
            c.imprime(QStringLiteral("%1 printed to PDF").arg(QString::fromLatin1(f.nome)));
        }
    }
    // The connection belongs to the caller, so the global must not keep pointing at it once the
    // measurement is over.
    gConexao = nullptr;
}

}  // namespace

// The callback gets an open connection and the engine's label; its own load fills the database, so
// nothing needs to be prepared here.
int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_postos"), mede); }
