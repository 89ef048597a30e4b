// The shift report of the pumps over a month and the annual fuel-sales graph, each run from its
// screen as the manager runs it, over 5 companies x 16 nozzles x 4 periods x 10 years of daily
// pump rows (1 168 640 rows), a calibration a day per company, a year of the first company's cash
// compositions and product sales, and its daily tank measurements and weekly deliveries; against
// the bare queries of the same totals. The report runs from "&Visualizar" to its preview (checks,
// printer choice, audit row, every total, the page written); the graph from "&Gráfico" to the
// chart drawn (audit row, fuel list, the twelve months), against the bare queries plus the same
// bars drawn on one chart view. The report of a day, a month and a year
// is also printed to PDF against the bare queries plus the bare drawing of the pages it printed
// (bench_relatorios.h). Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database
// kvt_bench_bombas, dropped and made anew). Screen and bare queries run alternately in pairs; the
// medians and the statements each run costs are printed.
// The report's gathering of its figures is also measured alone. Sizes: KAVETRA_BENCH_YEARS (10),
// KAVETRA_BENCH_PAIRS (5). Goal: within twice the bare queries (the printouts within twice the
// bare queries plus the drawing); the report's statements the same for a month and a year (a day
// adds the cost of each fuel's last delivery); one statement for the graph's twelve months.

#include "bench_relatorios.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "pumps/grafico_venda_combustivel.h"
#include "pumps/relatorio_movimento_bomba.h"
#include "records/schema.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QValueAxis>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using kvt::Currency;
using kvt::bench::executa;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::mediana;
using kvt::bench::tamanho;
using kvt::db::cConexao;

namespace {

const int kAnos = tamanho("KAVETRA_BENCH_YEARS", 10);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
const int kUltimoAno = 2024;
const QDate kHoje(kUltimoAno, 6, 15);
const char* const kCombustiveis[] = {"G ", "GA", "A ", "AA", "D ", "DA"};
const char* const kNomes[] = {"GASOLINA", "GASOLINA ADITIVADA", "ALCOOL", "ALCOOL ADITIVADO", "DIESEL", "DIESEL ADITIVADO"};

// The manager of the run: the printer choice and the preview accepted as they open; a message is
// a failure of the run.
class Gerente : public kvt::ui::Ui {
public:
    int messageBox(const QString& text, int, const QString&) override { falha(QStringLiteral("message"), text); }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int showModal(QDialog*) override
    {
        ++modais;
        return QDialog::Accepted;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void setBusy(bool) override {}
    int modais = 0;
};

Currency litrosDe(int bico, int dia, int periodo) { return Currency(40 + (bico * 37 + dia * 53 + periodo * 29) % 260); }

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    for (int e = 1; e <= 5; ++e) {
        executa(con, QStringLiteral("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (?, ?, 0)"), {e, QStringLiteral("POSTO %1").arg(e)});
        for (int c = 0; c < 6; ++c)
            executa(con, QStringLiteral("INSERT INTO Combustivel (Empresa, Codigo, Nome) VALUES (?, ?, ?)"),
                    {e, QString::fromLatin1(kCombustiveis[c]), QString::fromLatin1(kNomes[c])});
    }
    for (int c = 1; c <= 5; ++c)
        executa(con, QStringLiteral("INSERT INTO Composicao_Caixa (Codigo, Nome, Ordem, Ativo) VALUES (?, ?, ?, 1)"),
                {c, QStringLiteral("COMPOSICAO %1").arg(c), c});
    executa(con, QStringLiteral("INSERT INTO Funcionario (Empresa, Codigo, Nome) VALUES (1, 1, 'FRENTISTA DO BENCH')"));
    for (int p = 1; p <= 2; ++p)
        executa(con, QStringLiteral("INSERT INTO Produto (Codigo, Nome) VALUES (?, ?)"), {p, QStringLiteral("OLEO %1").arg(p)});

    const QDate primeiro(kUltimoAno - kAnos + 1, 1, 1), ultimo(kUltimoAno, 12, 31);
    constexpr int kLote = 400;
    {
        InsercaoEmLotes bomba(con, QStringLiteral("INSERT INTO Movimento_Bomba (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura,"
                                                  " Encerrante, [Quantidade da Saida], [Preco de Custo], [Preco de Venda],"
                                                  " [Tipo de Combustivel], [Numero do Tanque], [Numero da Ilha]) VALUES "), kLote);
        for (int e = 1; e <= 5; ++e) {
            std::vector<Currency> leitura(17);
            int dia = 0;
            for (QDate d = primeiro; d <= ultimo; d = d.addDays(1), ++dia)
                for (int p = 1; p <= 4; ++p)
                    for (int b = 1; b <= 16; ++b) {
                        const Currency litros = litrosDe(b, dia, p);
                        const int tanque = 1 + (b - 1) % 6;
                        bomba.linha({e, d, p, b, 999, leitura[size_t(b)], leitura[size_t(b)] + litros, litros, Currency(5),
                                     Currency(6), QString::fromLatin1(kCombustiveis[tanque - 1]), tanque, 1 + (b - 1) / 4});
                        leitura[size_t(b)] += litros;
                    }
        }
        bomba.fim();
    }
    {
        InsercaoEmLotes afericao(con, QStringLiteral("INSERT INTO Movimento_Afericao (Empresa, Data, Periodo, [Codigo da Bomba], Transferencia,"
                                                     " Quantidade, [Preco de Custo], [Preco de Venda], [Valor Total],"
                                                     " [Tipo de Combustivel], [Numero da Ilha]) VALUES "), kLote);
        int dia = 0;
        for (QDate d = primeiro; d <= ultimo; d = d.addDays(1), ++dia)
            for (int e = 1; e <= 5; ++e) {
                const int b = 1 + dia % 16;
                afericao.linha({e, d, 1 + dia % 4, b, 0, Currency(20), Currency(5), Currency(6), Currency(120),
                                QString::fromLatin1(kCombustiveis[(b - 1) % 6]), 1 + (b - 1) / 4});
            }
        afericao.fim();
    }
    {
        InsercaoEmLotes medicao(con, QStringLiteral("INSERT INTO MedicaoCombustivel (Empresa, Data, [Numero do Tanque], [Tipo de Combustivel],"
                                                    " Quantidade) VALUES "), kLote);
        InsercaoEmLotes entrada(con, QStringLiteral("INSERT INTO Entrada_Combustivel (Empresa, Data, [Tipo de Combustivel], [Numero da Nota],"
                                                    " [Codigo do Fornecedor], Ordem, [Valor do Litro], Quantidade, [Numero do Tanque], Item) VALUES "), kLote);
        int dia = 0;
        for (QDate d = primeiro; d <= ultimo; d = d.addDays(1), ++dia)
            for (int t = 1; t <= 6; ++t) {
                medicao.linha({1, d, t, QString::fromLatin1(kCombustiveis[t - 1]), Currency(8000 + (dia * 13 + t * 7) % 900)});
                if (dia % 7 == t)
                    entrada.linha({1, d, QString::fromLatin1(kCombustiveis[t - 1]), QString::number(dia), 1, 1, Currency(5), Currency(5000), t, 1});
            }
        medicao.fim();
        entrada.fim();
    }
    {
        InsercaoEmLotes composicao(con, QStringLiteral("INSERT INTO Movimento_Composicao_Caixa (Empresa, Data, Periodo, [Numero da Ilha],"
                                                       " [Tipo do Movimento], [Codigo do Funcionario], [Codigo da Composicao], Valor) VALUES "), kLote);
        InsercaoEmLotes produto(con, QStringLiteral("INSERT INTO Movimento_Lubrificante (Empresa, Data, Periodo, [Numero da Ilha],"
                                                    " [Tipo do Movimento], [Codigo do Tipo do SubEstoque], [Codigo do Produto2],"
                                                    " [Codigo do Funcionario], Quantidade, [Valor Total]) VALUES "), kLote);
        for (QDate d(kUltimoAno, 1, 1); d <= ultimo; d = d.addDays(1))
            for (int p = 1; p <= 4; ++p)
                for (int i = 1; i <= 4; ++i) {
                    for (int c = 1; c <= 5; ++c) composicao.linha({1, d, p, i, 1, 1, c, Currency(300 + c * 50)});
                    for (int k = 1; k <= 2; ++k) produto.linha({1, d, p, i, 2, 0, k, 1, Currency(k), Currency(k * 35)});
                }
        composicao.fim();
        produto.fim();
    }
    con.ConfirmaTransacao();
}

struct Medida {
    double bareMs = 0, telaMs = 0;
    int comandos = 0;
};

// Bare queries and screen run alternately; the medians of each. `tela` answers its statements and
// the time of the press alone (the screen opened before it is not counted).
Medida pares(const std::function<void()>& bare, const std::function<int(double&)>& tela)
{
    std::vector<double> b, t;
    Medida m;
    for (int n = 0; n < kPares; ++n) {
        QElapsedTimer relogio;
        relogio.start();
        bare();
        b.push_back(relogio.nsecsElapsed() / 1e6);
        double ms = 0;
        m.comandos = tela(ms);
        t.push_back(ms);
    }
    m.bareMs = mediana(b);
    m.telaMs = mediana(t);
    return m;
}

void imprime(const char* nome, const Medida& m, const QString& nota)
{
    std::printf("  %-26s bare %8.1f ms, screen %8.1f ms (%.2fx), %d statements (%s)\n", nome, m.bareMs, m.telaMs,
                m.telaMs / std::max(0.001, m.bareMs), m.comandos, qPrintable(nota));
}

kvt::db::Recordset abre(cConexao& con, const QString& sql, const kvt::db::Params& p)
{
    auto rs = con.AbreRecordset(sql, p);
    if (rs.failed()) falha(sql.left(120), rs.error());
    return rs;
}

// The same figures as the report, each in the fewest statements: the nozzles' rows, the
// compositions, the calibrations, the products and the other totals grouped, the stock table's
// measurements, deliveries and sales grouped by fuel.
void relatorioBare(cConexao& con, const QDate& de, const QDate& ate)
{
    const kvt::db::Params faixa{1, de, ate, 1, 4, 1, 4};
    abre(con, QStringLiteral("SELECT Data, Periodo, [Numero da Ilha], SubCaixa, Abertura, Encerrante, [Codigo da Bomba],"
                             " [Quantidade da Saida], [Preco de Venda], [Numero do Tanque], [Preco de Custo], [Tipo de Combustivel]"
                             " FROM Movimento_Bomba WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                             " AND [Numero da Ilha] >= ? AND [Numero da Ilha] <= ?"
                             " ORDER BY Data, Periodo, [Numero da Ilha], SubCaixa, [Codigo da Bomba]"),
         faixa);
    abre(con, QStringLiteral("SELECT m.[Tipo do Movimento], c.Ordem, m.[Codigo da Composicao], SUM(m.Valor), c.Nome"
                             " FROM Movimento_Composicao_Caixa m JOIN Composicao_Caixa c ON c.Codigo = m.[Codigo da Composicao]"
                             " WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?"
                             " AND m.[Numero da Ilha] >= ? AND m.[Numero da Ilha] <= ?"
                             " GROUP BY m.[Tipo do Movimento], c.Ordem, m.[Codigo da Composicao], c.Nome"),
         faixa);
    abre(con, QStringLiteral("SELECT m.[Codigo do Produto2], SUM(m.Quantidade), SUM(m.[Valor Total]), p.Nome"
                             " FROM Movimento_Lubrificante m JOIN Produto p ON p.Codigo = m.[Codigo do Produto2]"
                             " WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?"
                             " AND m.[Numero da Ilha] >= ? AND m.[Numero da Ilha] <= ?"
                             " GROUP BY p.Nome, m.[Codigo do Produto2] ORDER BY p.Nome, m.[Codigo do Produto2]"),
         faixa);
    const kvt::db::Params periodo{1, de, ate, 1, 4};
    abre(con, QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade), SUM(Quantidade * [Preco de Custo]),"
                             " SUM(Quantidade * [Preco de Venda]) FROM Movimento_Afericao WHERE Empresa = ? AND Data >= ?"
                             " AND Data <= ? AND Periodo >= ? AND Periodo <= ? GROUP BY [Tipo de Combustivel]"),
         periodo);
    abre(con, QStringLiteral("SELECT [Tipo de Combustivel], SUM([Quantidade da Saida]) FROM Movimento_Bomba WHERE Empresa = ?"
                             " AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ? GROUP BY [Tipo de Combustivel]"),
         periodo);
    abre(con, QStringLiteral("SELECT Data, [Tipo de Combustivel], SUM(Quantidade) FROM MedicaoCombustivel WHERE Empresa = ?"
                             " AND (Data = ? OR Data = ?) GROUP BY Data, [Tipo de Combustivel]"),
         {1, de, ate.addDays(1)});
    abre(con, QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade) FROM Entrada_Combustivel WHERE Empresa = ?"
                             " AND Data >= ? AND Data <= ? GROUP BY [Tipo de Combustivel]"),
         {1, de, ate});
    abre(con, QStringLiteral("SELECT SUM([Valor Pago]), SUM([Valor Pago Cheque Vista]), SUM([Valor Pago Cheque Prazo])"
                             " FROM Baixa_Duplicata_Receber WHERE Empresa = ? AND [Data do Pagamento] >= ?"
                             " AND [Data do Pagamento] <= ? AND Periodo >= ? AND Periodo <= ?"),
         periodo);
}

// The twelve months' litres less calibrations in two grouped statements, drawn as the graph's
// bars: one set a month, its litres as its legend, a category and a value axis, on one chart view.
void graficoBare(cConexao& con, int ano, QChartView& vista)
{
    std::vector<Currency> meses(13);
    const kvt::db::Params p{1, QDate(ano, 1, 1), QDate(ano, 12, 31)};
    const auto saida = abre(con, QStringLiteral("SELECT Data, SUM([Quantidade da Saida]) FROM Movimento_Bomba WHERE Empresa = ?"
                                                " AND Data >= ? AND Data <= ? GROUP BY Data"),
                            p);
    for (int i = 0; i < saida.count(); ++i) meses[size_t(saida.at(i, 0).toDate().month())] += saida.at(i, 1).toCurrency();
    const auto afericao = abre(con, QStringLiteral("SELECT Data, SUM(Quantidade) FROM Movimento_Afericao WHERE Empresa = ?"
                                                   " AND Data >= ? AND Data <= ? AND Periodo >= 1 AND Periodo <= 9 GROUP BY Data"),
                               p);
    for (int i = 0; i < afericao.count(); ++i) meses[size_t(afericao.at(i, 0).toDate().month())] -= afericao.at(i, 1).toCurrency();

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("POSTO BENCH - %1").arg(ano));
    auto* series = new QBarSeries;
    QStringList rotulos;
    double maior = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        const double v = meses[size_t(mes)].toDouble();
        auto* set = new QBarSet(QString::number(v, 'f', 1) + QStringLiteral(" Lt"));
        for (int k = 1; k <= 12; ++k) *set << (k == mes ? v : 0.0);
        series->append(set);
        rotulos << QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
        maior = std::max(maior, v);
    }
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(rotulos);
    chart->addAxis(eixoX, Qt::AlignBottom);
    series->attachAxis(eixoX);
    auto* eixoY = new QValueAxis;
    eixoY->setRange(0, maior * 1.1);
    chart->addAxis(eixoY, Qt::AlignLeft);
    series->attachAxis(eixoY);
    QChart* antigo = vista.chart();
    vista.setChart(chart);
    delete antigo;
}

// The report's fields: the dates, periods 1 to 4 and islands 1 to 4.
void preenche(kvt::pumps::emissao_movimento_bomba& tela, const QDate& de, const QDate& ate)
{
    tela.msk_data_i->setText(de.toString(QStringLiteral("dd/MM/yyyy")));
    tela.msk_data_f->setText(ate.toString(QStringLiteral("dd/MM/yyyy")));
    tela.cbo_periodo_f->setCurrentIndex(3);
    tela.txt_ilha_f->setText(QStringLiteral("4"));
}

// The report from its screen over the dates, periods 1 to 4 and islands 1 to 4: the statements.
int relatorio(cConexao& con, const QDate& de, const QDate& ate, double* ms = nullptr)
{
    Gerente gerente;
    kvt::ui::install(&gerente);
    int comandos = 0;
    {
        kvt::pumps::emissao_movimento_bomba tela;
        tela.show();
        QApplication::processEvents();
        preenche(tela, de, ate);
        con.resetStatementCount();
        QElapsedTimer relogio;
        relogio.start();
        tela.cmd_visualizar->click();
        if (ms) *ms = relogio.nsecsElapsed() / 1e6;
        comandos = con.statementCount();
    }
    kvt::ui::install(nullptr);
    if (gerente.modais != 2) falha(QStringLiteral("report"), QStringLiteral("no preview"));
    return comandos;
}

// The graph's "&Gráfico" with the year and every fuel chosen: the statements of the press and, in
// `totais`, those of the twelve months alone.
int grafico(cConexao& con, int* totais = nullptr, double* ms = nullptr)
{
    Gerente gerente;
    kvt::ui::install(&gerente);
    kvt::pumps::grafico_venda_combustivel_anual tela;
    tela.show();
    QApplication::processEvents();
    tela.cbo_ano->setCurrentIndex(tela.cbo_ano->findText(QString::number(kUltimoAno)));
    tela.cbo_combustivel->setCurrentIndex(0);
    con.resetStatementCount();
    QElapsedTimer relogio;
    relogio.start();
    tela.cmd_grafico->click();
    if (ms) *ms = relogio.nsecsElapsed() / 1e6;
    const int comandos = con.statementCount();
    if (totais) *totais = comandos - 2;   // less the audit row and the fuel list
    if (tela.pontos().size() != 12 || tela.pontos()[5].valor <= Currency()) falha(QStringLiteral("graph"), QStringLiteral("no litres"));
    kvt::ui::install(nullptr);
    return comandos;
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    kvt::clock::set(QDateTime(kHoje, QTime(10, 0)));
    gEmpresa = 1;
    gUsuario = 3;
    gNomeUsuario = QStringLiteral("GERENTE");
    gNivelAcessoUsuario = 3;
    gDataDef = kHoje;
    gNomeEmpresa = QStringLiteral("POSTO BENCH");
    gCaixaUnificado = false;
    QElapsedTimer carga;
    carga.start();
    carrega(con);
    DefineImpressoraAtual(QStringLiteral("HP LASER BENCH"));
    const auto linhas = abre(con, QStringLiteral("SELECT COUNT(*) FROM Movimento_Bomba"), {});
    std::printf("\n%s: %d pump rows, loaded in %.0f s (medians of %d pairs)\n", motor, linhas.at(0, 0).toInt(),
                carga.elapsed() / 1000.0, kPares);

    const QDate de(kUltimoAno, 5, 1), ate(kUltimoAno, 5, 31);
    kvt::pumps::ApuracaoMovimentoBomba apuracao(kvt::pumps::TabelasMovimentoBomba::DoUsuario());
    const Medida coleta = pares([&] { relatorioBare(con, de, ate); },
                                [&](double& ms) {
                                    con.resetStatementCount();
                                    QElapsedTimer relogio;
                                    relogio.start();
                                    if (!apuracao.Apura({de, ate, 1, 4, 1, 4}, false).temMovimento)
                                        falha(QStringLiteral("report"), QStringLiteral("no movement"));
                                    ms = relogio.nsecsElapsed() / 1e6;
                                    return con.statementCount();
                                });
    imprime("shift report's gathering", coleta, QStringLiteral("a month"));
    const Medida mes = pares([&] { relatorioBare(con, de, ate); }, [&](double& ms) { return relatorio(con, de, ate, &ms); });
    const int dia = relatorio(con, de, de), ano = relatorio(con, QDate(kUltimoAno, 1, 1), QDate(kUltimoAno, 12, 31));
    imprime("shift report, a month", mes, QStringLiteral("the whole run: a day %1, a year %2").arg(dia).arg(ano));
    int totais = 0;
    grafico(con, &totais);
    QChartView vista;
    const Medida anual = pares([&] { graficoBare(con, kUltimoAno, vista); }, [&](double& ms) { return grafico(con, nullptr, &ms); });
    imprime("annual graph", anual, QStringLiteral("%1 for the twelve months").arg(totais));

    // The report printed to PDF against its bare queries plus the bare drawing of its pages.
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    QTemporaryDir pasta;
    kvt::bench::ImpressorPdf impressor(pasta.path());
    const struct {
        const char* nome;
        QDate de, ate;
    } faixas[] = {{"a day", de, de}, {"a month", de, ate}, {"a year", QDate(kUltimoAno, 1, 1), QDate(kUltimoAno, 12, 31)}};
    for (const auto& f : faixas) {
        kvt::bench::ContraSqlEDesenho c;
        for (int n = 0; n < kPares; ++n) {
            c.comandos = kvt::bench::imprimeDaTela<kvt::pumps::emissao_movimento_bomba>(
                c.tela, con, impressor, [&](kvt::pumps::emissao_movimento_bomba& s) { preenche(s, f.de, f.ate); });
            c.le(impressor.arquivos);
            impressor.apagaArquivos();
            c.sql.corre([&] { relatorioBare(con, f.de, f.ate); });
            c.desenha(pasta.path());
        }
        c.imprime(QStringLiteral("shift report of %1 printed to PDF").arg(QString::fromLatin1(f.nome)));
    }
    kvt::clock::reset();
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kvt::bench::nosDoisMotores(QStringLiteral("kvt_bench_bombas"), mede);
}
