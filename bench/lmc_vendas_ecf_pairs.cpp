// The LMC sales against the fiscal sales of a year from its screen, every option that reads
// (coupons, NF-e, unit discount): 96 nozzles (6 fuels x 16) of daily LMC pump rows, a coupon line a
// fuel and day and the measurements among 20 companies, against the bare SQL of its six grouped
// totals and the fuel list, previewed, and printed to PDF against the same SQL plus the bare
// drawing of the pages it printed (bench_relatorios.h). Prints the medians, the ratios and the
// statements of a run, for a month and for the year. Runs on SQLite and, when KAVETRA_PG_HOST is
// set, on PostgreSQL (database kvt_bench_vendas_lmc_ecf, dropped and made anew). Sizes:
// KAVETRA_BENCH_COMPANIES (20), KAVETRA_BENCH_PAIRS (5), KAVETRA_BENCH_DAYS (365, the year). Goal:
// the preview within twice the bare SQL, the printout within twice the bare SQL plus the drawing,
// the same statements whatever the days.

#include "bench_relatorios.h"
#include "fuel/lst_vendas_lmc_ecf.h"
#include "platform/db/conexao.h"
#include "records/cCombustivel.h"
#include "records/schema.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QCheckBox>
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
    {
        InsercaoEmLotes linhas(con,
                               QStringLiteral("INSERT INTO Movimento_Bomba_LMC (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura,"
                                              " Encerrante, [Quantidade da Saida], [Preco de Venda], [Tipo de Combustivel]) VALUES "),
                               200);
        for (int e = 1; e <= kEmpresas; ++e)
            for (int dia = 0; dia < 365; ++dia)
                for (int b = 1; b <= kBicos; ++b) {
                    const Currency abertura(100000 + dia * 300);
                    linhas.linha({e, kInicio.addDays(dia), 1, b, 999, abertura, abertura + Currency(300), Currency(300),
                                  Currency::fromRaw(59900 + 1000 * (dia % 3)), QString::fromLatin1(kCombustiveis[(b - 1) / 16])});
                }
        linhas.fim();
    }
    {
        InsercaoEmLotes cupons(con,
                               QStringLiteral("INSERT INTO Movimento_Cupom_Fiscal (Empresa, [Numero do Cupom], Data, Ordem, Quantidade,"
                                              " [Valor Total], [Valor do Desconto], [Tipo de Combustivel], [Cupom Cancelado],"
                                              " [Item Cancelado], [Codigo da Ecf]) VALUES "),
                               200);
        InsercaoEmLotes medicoes(con,
                                 QStringLiteral("INSERT INTO MedicaoCombustivelLMC (Empresa, Data, [Numero do Tanque], [Tipo de Combustivel],"
                                                " Quantidade, [Desconto Dia Anterior]) VALUES "),
                                 200);
        int numero = 0;
        for (int e = 1; e <= kEmpresas; ++e)
            for (int dia = 0; dia <= 365; ++dia)
                for (int c = 0; c < 6; ++c) {
                    const QString f = QString::fromLatin1(kCombustiveis[c]);
                    medicoes.linha({e, kInicio.addDays(dia), c + 1, f, Currency(10000), Currency(dia % 7)});
                    if (dia < 365)
                        cupons.linha({e, ++numero, kInicio.addDays(dia), 1, Currency(4790), Currency(28700), Currency(0), f, 0, 0, 1});
                }
        cupons.fim();
        medicoes.fim();
    }
    for (int c = 0; c < 6; ++c) {
        cCombustivel f(&con);
        f.Empresa = 1;
        f.Codigo = QString::fromLatin1(kCombustiveis[c]);
        f.Nome = QStringLiteral("COMBUSTIVEL %1").arg(c + 1);
        if (!f.Incluir()) falha(QStringLiteral("fuel"), con.lastError());
    }
    con.ConfirmaTransacao();
    if (con.isPostgres()) kvt::bench::executa(con, QStringLiteral("ANALYZE"));
}

void bare(Tempo& t, cConexao& con, const QDate& de, const QDate& ate)
{
    const auto le = [&](const QString& sql, const kvt::db::Params& p, int colunas) {
        const auto rs = con.AbreRecordset(sql, p);
        if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        qint64 soma = 0;
        for (int r = 0; r < rs.count(); ++r) {
            soma += rs.at(r, 0).toString().size() + rs.at(r, 1).toDate().day();
            for (int c = 2; c < colunas; ++c) soma += rs.at(r, c).toCurrency().raw();
        }
        if (soma < 0) falha(QStringLiteral("bare"), QStringLiteral("read"));
    };
    const QString grupo = QStringLiteral(" GROUP BY [Tipo de Combustivel], Data ORDER BY [Tipo de Combustivel], Data");
    const QString faixa = QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ?");
    t.corre([&] {
        con.AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Codigo, Nome"), {1});
        le(QStringLiteral("SELECT [Tipo de Combustivel], Data, SUM([Quantidade da Saida]), ROUND(SUM([Quantidade da Saida] * [Preco de Venda]), 2)"
                          " FROM Movimento_Bomba_LMC") + faixa + grupo, {1, de, ate}, 4);
        le(QStringLiteral("SELECT [Tipo de Combustivel], Data, SUM(Quantidade), SUM([Valor Total]) FROM Movimento_Afericao_LMC") + faixa + grupo,
           {1, de, ate}, 4);
        le(QStringLiteral("SELECT [Tipo de Combustivel], Data, SUM([Desconto Dia Anterior]) FROM MedicaoCombustivelLMC") + faixa + grupo,
           {1, de.addDays(1), ate.addDays(1)}, 3);
        le(QStringLiteral("SELECT [Tipo de Combustivel], Data, SUM(Quantidade), SUM([Valor Total]), SUM([Valor do Desconto]) FROM Movimento_Cupom_Fiscal") +
               faixa + QStringLiteral(" AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND [Tipo de Combustivel] <> '  '") + grupo,
           {1, de, ate}, 5);
        le(QStringLiteral("SELECT [Tipo de Combustivel], Data, SUM(Quantidade), SUM([Valor Total]) FROM MovimentoNotaFiscalSaidaItem") + faixa +
               QStringLiteral(" AND Cancelado = 0 AND CFOP NOT IN ('5929', '6929', '5664', '6664') AND CFOP NOT LIKE '1%' AND CFOP NOT LIKE '2%'") +
               grupo,
           {1, de, ate}, 4);
        le(QStringLiteral("SELECT [Tipo de Combustivel], Data, SUM(Quantidade), SUM([Valor Total]) FROM MovimentoNotaFiscalSaidaItem") + faixa +
               QStringLiteral(" AND Cancelado = 0 AND CFOP IN ('1662', '2662')") + grupo,
           {1, de, ate}, 4);
    });
}

// The screen's fields for the days, every option that reads checked.
void prepara(kvt::fuel::lst_vendas_lmc_ecf& s, const QDate& de, const QDate& ate)
{
    s.msk_data_i->setText(kvt::shell::DataTexto(de));
    s.msk_data_f->setText(kvt::shell::DataTexto(ate));
    s.chkSomaCupomFiscal->setChecked(true);
    s.chkCalculaNFe->setChecked(true);
    s.chkImprimirDescontoUnitario->setChecked(true);
}

void mede(cConexao& con, const char* motor)
{
    const QString titulo =
        QStringLiteral("%1: %2 nozzles a day in the LMC set, a coupon line a fuel and day, %3 companies").arg(QString::fromLatin1(motor)).arg(kBicos).arg(kEmpresas);
    kvt::bench::medeMesEAnoLmc<kvt::fuel::lst_vendas_lmc_ecf>(con, titulo, kPares, kInicio, carrega, prepara, bare);
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_vendas_lmc_ecf"), mede); }
