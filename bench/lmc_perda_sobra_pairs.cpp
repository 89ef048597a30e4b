// The LMC totalizer check of a year from its screen: 96 nozzles (6 fuels x 16) of daily rows in the
// cash set and the LMC set among 20 companies, against the bare SQL of the same rows (both sets'
// rows of the company in the range, the fuel list), previewed, and printed to PDF against the same
// SQL plus the bare drawing of the pages it printed (bench_relatorios.h). Prints the medians, the
// ratios and the statements of a run, for a month and for the year. Runs on SQLite and, when
// KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_perda_sobra, dropped and made anew).
// Sizes: KAVETRA_BENCH_COMPANIES (20), KAVETRA_BENCH_PAIRS (5), KAVETRA_BENCH_DAYS (365, the year).
// Goal: the preview within twice the bare SQL, the printout within twice the bare SQL plus the
// drawing, the same statements whatever the days.

#include "bench_relatorios.h"
#include "fuel/lst_perda_sobra.h"
#include "platform/db/conexao.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/schema.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using kvt::Currency;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

const int kEmpresas = tamanho("KAVETRA_BENCH_COMPANIES", 20);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
const QDate kInicio(2023, 1, 1);
constexpr int kBicos = 96;
const char* const kCombustiveis[] = {"G ", "GA", "A ", "AA", "D ", "DA"};

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    for (const char* tabela : {"Movimento_Bomba", "Movimento_Bomba_LMC"}) {
        InsercaoEmLotes linhas(con,
                               QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabela) +
                                   QStringLiteral(" (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura, Encerrante,"
                                                  " [Quantidade da Saida], [Tipo de Combustivel]) VALUES "),
                               200);
        for (int e = 1; e <= kEmpresas; ++e)
            for (int dia = -1; dia < 365; ++dia)
                for (int b = 1; b <= kBicos; ++b) {
                    const Currency abertura(100000 + (dia + 1) * 300);
                    linhas.linha({e, kInicio.addDays(dia), 1, b, 999, abertura, abertura + Currency(300), Currency(300),
                                  QString::fromLatin1(kCombustiveis[(b - 1) / 16])});
                }
        linhas.fim();
    }
    for (int c = 0; c < 6; ++c) {
        cCombustivel f(&con);
        f.Empresa = 1;
        f.Codigo = QString::fromLatin1(kCombustiveis[c]);
        f.Nome = QStringLiteral("COMBUSTIVEL %1").arg(c + 1);
        if (!f.Incluir()) falha(QStringLiteral("fuel"), con.lastError());
    }
    cConfiguracao cfg(&con);
    cfg.Empresa = 1;
    cfg.QuantidadeBicos = kBicos;
    if (!cfg.Incluir()) falha(QStringLiteral("configuration"), con.lastError());
    con.ConfirmaTransacao();
    if (con.isPostgres()) kvt::bench::executa(con, QStringLiteral("ANALYZE"));
}

void bare(Tempo& t, cConexao& con, const QDate& de, const QDate& ate)
{
    t.corre([&] {
        for (const char* tabela : {"Movimento_Bomba", "Movimento_Bomba_LMC"}) {
            const auto rs = con.AbreRecordset(QStringLiteral("SELECT [Codigo da Bomba], Data, Encerrante, [Quantidade da Saida],"
                                                             " [Tipo de Combustivel] FROM ") +
                                                  QString::fromLatin1(tabela) +
                                                  QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ?"
                                                                 " ORDER BY Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa"),
                                              {1, de.addDays(-1), ate});
            if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
            qint64 soma = 0;
            // Every field the report reads, as it reads them.
            for (int r = 0; r < rs.count(); ++r)
                soma += rs.at(r, 0).toInt() + rs.at(r, 1).toDate().day() + (rs.at(r, 2).toCurrency() + rs.at(r, 3).toCurrency()).raw() +
                        rs.at(r, 4).toString().size();
            if (soma < 0) falha(QStringLiteral("bare"), QStringLiteral("read"));
        }
        con.AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Codigo, Nome"), {1});
    });
}

// The screen's fields for the days.
void prepara(kvt::fuel::lst_perda_sobra& s, const QDate& de, const QDate& ate)
{
    s.msk_data_i->setText(kvt::shell::DataTexto(de));
    s.msk_data_f->setText(kvt::shell::DataTexto(ate));
}

void mede(cConexao& con, const char* motor)
{
    const QString titulo =
        QStringLiteral("%1: %2 nozzles a day in both sets, %3 companies").arg(QString::fromLatin1(motor)).arg(kBicos).arg(kEmpresas);
    kvt::bench::medeMesEAnoLmc<kvt::fuel::lst_perda_sobra>(con, titulo, kPares, kInicio, carrega, prepara, bare);
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_perda_sobra"), mede); }
