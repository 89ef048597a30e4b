// The LMC day page over a year: 365 pages of 6 fuels x 16 nozzles (one tank per fuel and nozzle
// pair, a delivery every fifth day, a calibration a day) among 20 companies of daily LMC rows,
// against the bare queries of the same rows. Prints the medians and the statements a page costs.
// Then the graphic book of 365 and of 730 days printed to PDF from its screen, a job a day (goal:
// 730 days within 2,2 times 365). Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_lmc, dropped
// and made anew). Sizes: KAVETRA_BENCH_COMPANIES (20), KAVETRA_BENCH_PAIRS (5), KAVETRA_BENCH_DAYS (365, the
// year; twice as many for the book's comparison). Goal: within twice
// the bare queries, at most 8 statements a page.

#include "bench_relatorios.h"
#include "fuel/frm_emissao_lmc.h"
#include "fuel/lmc_pagina.h"
#include "platform/db/conexao.h"
#include "platform/printer.h"
#include "records/cCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/schema.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

using kvt::Currency;
using kvt::bench::executa;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::db::cConexao;

namespace {

const int kEmpresas = tamanho("KAVETRA_BENCH_COMPANIES", 20);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
const int kDias = tamanho("KAVETRA_BENCH_DAYS", 365);
const QDate kInicio(2023, 1, 1);
// Two years and a day of rows: the graphic run of two years reads the next day's measurements.
const int kDiasCarregados = 2 * kDias + 1;
const char* const kCombustiveis[] = {"G ", "GA", "A ", "AA", "D ", "DA"};

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    InsercaoEmLotes bombas(con,
                           QStringLiteral("INSERT INTO Movimento_Bomba_LMC (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa,"
                                          " Abertura, Encerrante, [Quantidade da Saida], [Preco de Venda], [Tipo de Combustivel],"
                                          " [Numero do Tanque]) VALUES "),
                           200);
    InsercaoEmLotes medicoes(con,
                             QStringLiteral("INSERT INTO MedicaoCombustivelLMC (Empresa, Data, [Numero do Tanque], [Tipo de Combustivel],"
                                            " Quantidade, [Desconto Dia Anterior]) VALUES "),
                             300);
    InsercaoEmLotes afericoes(con,
                              QStringLiteral("INSERT INTO Movimento_Afericao_LMC (Empresa, Data, Periodo, [Codigo da Bomba], Transferencia,"
                                             " Quantidade, [Valor Total], [Tipo de Combustivel]) VALUES "),
                              300);
    InsercaoEmLotes entradas(con,
                             QStringLiteral("INSERT INTO Entrada_Combustivel_LMC (Empresa, Data, [Tipo de Combustivel], [Numero da Nota],"
                                            " [Codigo do Fornecedor], Ordem, Quantidade, [Numero do Tanque]) VALUES "),
                             300);
    for (int e = 1; e <= kEmpresas; ++e)
        for (int dia = 0; dia < kDiasCarregados; ++dia) {
            const QDate d = kInicio.addDays(dia);
            for (int c = 0; c < 6; ++c) {
                const QString fuel = QString::fromLatin1(kCombustiveis[c]);
                medicoes.linha({e, d, c + 1, fuel, Currency(10000 + dia % 50), Currency(dia % 3)});
                if (dia % 5 == 0) entradas.linha({e, d, fuel, QString::number(1000 + dia), 1, 1, Currency(5000), c + 1});
                afericoes.linha({e, d, 1, c * 16 + 1, 0, Currency(20), Currency(120), fuel});
                for (int b = 1; b <= 16; ++b) {
                    const int bico = c * 16 + b;
                    const Currency abertura(100000 + dia * 300);
                    bombas.linha({e, d, 1, bico, 999, abertura, abertura + Currency(300), Currency(300), Currency::fromRaw(59900),
                                  fuel, c + 1});
                }
            }
        }
    for (auto* l : {&bombas, &medicoes, &afericoes, &entradas}) l->fim();
    for (int c = 0; c < 6; ++c) {
        cCombustivel f(&con);
        f.Empresa = 1;
        f.Codigo = QString::fromLatin1(kCombustiveis[c]);
        f.Nome = QStringLiteral("COMBUSTIVEL %1").arg(c + 1);
        f.Ordem = c + 1;
        if (!f.Incluir()) falha(QStringLiteral("fuel"), con.lastError());
    }
    // The gasoline's volume of both years, so every page of the run has its number.
    cLivroLmc livro(&con);
    livro.Empresa = 1;
    livro.TipoLivro = QStringLiteral("L");
    livro.TipoCombustivel = QStringLiteral("G ");
    livro.DataInicial = kInicio;
    livro.DataFinal = kInicio.addDays(kDiasCarregados);
    livro.PaginaInicial = 1;
    livro.PaginaFinal = 9999;
    livro.NumeroLivro = 1;
    if (!livro.Incluir()) falha(QStringLiteral("volume"), con.lastError());
    con.ConfirmaTransacao();
    if (con.isPostgres()) executa(con, QStringLiteral("ANALYZE"));
}

// The clerk who names each day's PDF file (the same file, written over), accepts the printer and
// answers each day's note of the nozzles the page has no line for (16 a fuel, 12 lines).
class Impressor : public kvt::bench::Balconista {
public:
    explicit Impressor(const QString& arquivo) : arquivo_(arquivo) {}
    QString saveFile(const QString&, const QString&, const QString&) override { ++arquivos; return arquivo_; }
    int messageBox(const QString& text, int b, const QString& t) override
    {
        if (!text.contains(QStringLiteral("além das 12 linhas"))) return Balconista::messageBox(text, b, t);
        ++avisos;
        return kvt::ui::vbOK;
    }
    int arquivos = 0, avisos = 0;

private:
    QString arquivo_;
};

// The gasoline's book of `dias` days from the graphic screen to PDF, timed; the jobs it wrote.
int livroEmPdf(kvt::bench::Tempo& t, int dias, const QString& arquivo)
{
    Impressor impressor(arquivo);
    kvt::ui::install(&impressor);
    {
        kvt::fuel::frm_emissao_lmc s;
        s.show();
        QApplication::processEvents();
        s.msk_data_i->setText(kInicio.toString(QStringLiteral("dd/MM/yyyy")));
        s.msk_data_f->setText(kInicio.addDays(dias - 1).toString(QStringLiteral("dd/MM/yyyy")));
        s.cbo_combustivel->setCurrentIndex(s.cbo_combustivel->findText(QStringLiteral("G "), Qt::MatchStartsWith));
        t.corre([&] { s.cmd_imprimir->click(); });
    }
    kvt::ui::install(nullptr);
    return impressor.arquivos;
}

// The same rows read bare: the statements of a page, their rows fetched.
double bare(cConexao& con, const QDate& dia)
{
    const double t0 = kvt::bench::processadorMs();
    const QString g = QStringLiteral("G ");
    const kvt::db::Params p{1, dia, g};
    qint64 soma = 0;
    for (const char* sql : {"SELECT Data, [Numero do Tanque], Quantidade FROM MedicaoCombustivelLMC WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?",
                            "SELECT [Numero da Nota], Quantidade FROM Entrada_Combustivel_LMC WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?",
                            "SELECT [Codigo da Bomba], Quantidade FROM Movimento_Afericao_LMC WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?",
                            "SELECT [Codigo da Bomba], Abertura, Encerrante FROM Movimento_Bomba_LMC WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?"}) {
        const auto rs = con.AbreRecordset(QString::fromLatin1(sql), p);
        soma += rs.count();
    }
    const QDate m(dia.year(), dia.month(), 1);
    soma += con.ExecutaEscalar(QStringLiteral("SELECT SUM([Quantidade da Saida]) FROM Movimento_Bomba_LMC WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Tipo de Combustivel] = ?"),
                               {1, m, dia, g}).toInt();
    return soma >= 0 ? kvt::bench::processadorMs() - t0 : 0;
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    carrega(con);
    con.resetStatementCount();
    kvt::fuel::CalculaPaginaLmc(1, QStringLiteral("G "), QDate(2023, 6, 15));
    const int statements = con.statementCount();
    const auto ano = [&](bool programa) {
        double total = 0;
        for (int d = 0; d < kDias; ++d) {
            const QDate dia = kInicio.addDays(d);
            if (programa) {
                const double t0 = kvt::bench::processadorMs();
                kvt::fuel::CalculaPaginaLmc(1, QStringLiteral("G "), dia);
                total += kvt::bench::processadorMs() - t0;
            } else {
                total += bare(con, dia);
            }
        }
        return total;
    };
    const auto r = kvt::bench::alterna(kPares, [&] { return ano(true); }, [&] { return ano(false); });
    std::printf("%s: %d pages %.1f ms, bare %.1f ms, ratio %.2f; %d statements a page\n", motor, kDias, r.programa, r.bare,
                r.razao, statements);

    // The graphic book to PDF: a year and two years of days, the medians of the pairs' runs.
    gNomeEmpresa = QStringLiteral("POSTO DE BANCADA");
    gUsuario = 1;
    gNomeUsuario = QStringLiteral("L.M.C.");
    gNivelAcessoUsuario = 1;
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("lmc.pdf"));
    kvt::bench::Tempo umAno, doisAnos;
    int jobs365 = 0, jobs730 = 0;
    for (int n = 0; n < std::max(1, kPares / 2); ++n) {
        jobs365 = livroEmPdf(umAno, kDias, arquivo);
        jobs730 = livroEmPdf(doisAnos, 2 * kDias, arquivo);
    }
    // The whole book is one print job, a page a day.
    if (jobs365 != 1 || jobs730 != 1)
        falha(QStringLiteral("graphic"), QStringLiteral("%1 and %2 jobs").arg(jobs365).arg(jobs730));
    std::printf("%s: graphic book to PDF, %d days %s, %d days %s, %d/%d %s\n", motor, kDias, qPrintable(umAno.texto()), 2 * kDias,
                qPrintable(doisAnos.texto()), 2 * kDias, kDias, qPrintable(doisAnos.razao(umAno)));
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_lmc"), mede); }
