// A listing the program draws itself, over 100 000 rows: the staff-absence listing of a year of
// absences of 200 employees, from the request to its first page drawn as the preview draws it
// (the one query, the layout of every page, the print script, the preview screen with its text and
// its first page), against the bare
// query of the same rows. Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database
// kvt_bench_relatorio, dropped and made anew). Report and bare query run alternately in pairs; the
// medians, the statements the report costs and its pages are printed. Sizes: KAVETRA_BENCH_ROWS
// (100000), KAVETRA_BENCH_PAIRS (5). Goal: the first page well under a second, one statement.

#include "bench_motores.h"
#include "platform/db/conexao.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoFaltaFuncionario.h"
#include "records/schema.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/relatorios_staff.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

using kvt::db::cConexao;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::mediana;
using kvt::bench::processadorMs;
using kvt::bench::tamanho;

namespace {

const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 100000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
constexpr int kFuncionarios = 200;

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, {&cFuncionario::declaracao(), &cMovimentoFaltaFuncionario::declaracao()},
                                       &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    for (int f = 1; f <= kFuncionarios; ++f)
        if (con.ExecutaSQL(QStringLiteral("INSERT INTO Funcionario (Empresa, Codigo, Nome, Situacao) VALUES (?, ?, ?, ?)"),
                           {1, f, QStringLiteral("FUNCIONARIO %1").arg(f, 4, 10, QLatin1Char('0')), QStringLiteral("A")}) < 0)
            falha(QStringLiteral("insert"), con.lastError());
    constexpr int kLote = 500;
    InsercaoEmLotes lotes(con, QStringLiteral("INSERT INTO Movimento_Falta_Funcionario (Empresa, Data, [Codigo do Funcionario], "
                                              "[Tipo de Falta], Abonada, Justificada, Motivo) VALUES "), kLote);
    const int porFuncionario = kLinhas / kFuncionarios;
    for (int f = 1; f <= kFuncionarios; ++f)
        for (int k = 0; k < porFuncionario; ++k)
            lotes.linha({1, QDate(2024, 1, 1).addDays(k), f, k % 2 + 1, 0, k % 3 == 0 ? 1 : 0,
                         QStringLiteral("MOTIVO DA FALTA %1").arg(k)});
    lotes.fim();
    con.ConfirmaTransacao();
}

kvt::shell::PedidoRelatorio pedido()
{
    kvt::shell::PedidoRelatorio p;
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\lst_falta_funcionario.rpt");
    p.ordenacao = {QStringLiteral("+{Funcionario.Nome}"), QStringLiteral("+{Movimento_Falta_Funcionario.Data}")};
    p.valores = {{QStringLiteral("f_empresa"), QStringLiteral("AUTO POSTO BENCH")},
                 {QStringLiteral("f_data_hoje"), QStringLiteral("31/12/2025")},
                 {QStringLiteral("f_data_inicial"), QStringLiteral("01/01/2024")},
                 {QStringLiteral("f_data_final"), QStringLiteral("31/12/2025")}};
    p.selecao = {{QStringLiteral("empresa"), 1}, {QStringLiteral("data_inicial"), QDate(2024, 1, 1)},
                 {QStringLiteral("data_final"), QDate(2025, 12, 31)}};
    return p;
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    carrega(con);
    const kvt::shell::PedidoRelatorio p = pedido();
    const QString bare = QStringLiteral(
        "SELECT m.Data, m.[Codigo do Funcionario] AS Codigo, f.Nome, m.[Tipo de Falta] AS Tipo, m.Abonada,"
        " m.Justificada, m.Motivo"
        " FROM Movimento_Falta_Funcionario m LEFT JOIN Funcionario f"
        " ON f.Empresa = m.Empresa AND f.Codigo = m.[Codigo do Funcionario]"
        " WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? ORDER BY f.Nome, m.[Codigo do Funcionario], m.Data");
    // Wall time, and this thread's processor time (the machine may be shared; the layout is all
    // processor work, the query partly the server's).
    std::vector<double> bareMs, bareCpu, consultaMs, primeiraMs, primeiraCpu;
    int comandos = 0, paginas = 0, registros = 0;
    for (int par = 0; par < kPares; ++par) {
        QElapsedTimer t;
        t.start();
        double cpu = processadorMs();
        const auto rs = con.AbreRecordset(bare, {1, QDate(2024, 1, 1), QDate(2025, 12, 31)});
        if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        bareMs.push_back(t.nsecsElapsed() / 1e6);
        bareCpu.push_back(processadorMs() - cpu);

        t.restart();
        cpu = processadorMs();
        con.resetStatementCount();
        kvt::shell::RelatorioMontado m;
        QString erro;
        if (!kvt::shell::MontaRelatorio(p, m, &erro)) falha(QStringLiteral("report"), erro);
        comandos = con.statementCount();
        consultaMs.push_back(t.nsecsElapsed() / 1e6);
        const QString nome = kvt::shell::GravaRoteiroRelatorio(m);
        // The preview screen as the report opens it: the text, and the first page drawn.
        gString = QStringLiteral("0") + nome + QStringLiteral("|@|Faltas|@|");
        {
            frm_preview preview;
            if (!preview.arquivoLido() || preview.paginas() == 0) falha(QStringLiteral("preview"), nome);
            primeiraMs.push_back(t.nsecsElapsed() / 1e6);
            primeiraCpu.push_back(processadorMs() - cpu);
            paginas = preview.paginas();
        }
        registros = m.registros;
        QString visualizacao = nome;
        visualizacao[11] = u'V';
        QFile::remove(ArquivoImpressaoLocal(nome));
        QFile::remove(ArquivoImpressaoLocal(visualizacao));
    }
    std::printf("\n%s: %d rows, %d pages (medians of %d pairs)\n", motor, registros, paginas, kPares);
    std::printf("  bare query                    %8.1f ms  (processor %.1f ms)\n", mediana(bareMs), mediana(bareCpu));
    std::printf("  report: query and layout      %8.1f ms\n", mediana(consultaMs));
    std::printf("  report: to the first page     %8.1f ms  (processor %.1f ms; %.1fx the bare query)\n",
                mediana(primeiraMs), mediana(primeiraCpu), mediana(primeiraMs) / std::max(0.001, mediana(bareMs)));
    std::printf("  statements of the report      %8d\n", comandos);
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvt::staff::registraRelatoriosStaff();
    return kvt::bench::nosDoisMotores(QStringLiteral("kvt_bench_relatorio"), mede);
}
