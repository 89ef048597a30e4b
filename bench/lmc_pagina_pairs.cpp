// The LMC day page over a year: 365 pages of 6 fuels x 16 nozzles (one tank per fuel and nozzle
// pair, a delivery every fifth day, a calibration a day) among 20 companies of daily LMC rows,
// against the bare queries of the same rows. Prints the medians and the statements a page costs.
// Then the graphic book of 365 and of 730 days printed to PDF from its screen, one job (goal:
// 730 days within 2,2 times 365). Then the drawn pages, each from its screen to PDF, against their
// bare queries plus the bare drawing of the pages they printed (bench_relatorios.h): the graphic
// book of a day, of a month and of the year (a page's bare queries read every field it prints:
// the next morning's measurements and the month's values and discounts too), and the volume's opening and closing terms of one
// fuel and of all fuels. Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database
// kvt_bench_lmc, dropped and made anew). Sizes: KAVETRA_BENCH_COMPANIES (20), KAVETRA_BENCH_PAIRS
// (5), KAVETRA_BENCH_DAYS (365, the year; twice as many for the book's comparison). Goal: the
// page within twice its bare queries, at most 8 statements a page; the year's pages as one run, the
// statements of one page; each drawn printout within twice its bare queries plus the bare drawing.

#include "bench_relatorios.h"
#include "fuel/frm_emissao_lmc.h"
#include "fuel/lmc_pagina.h"
#include "platform/db/conexao.h"
#include "platform/printer.h"
#include "fuel/lst_lmc_abertura.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cEmpresa.h"
#include "records/cLivroLmc.h"
#include "records/cTanqueCombustivel.h"
#include "records/schema.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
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
    // The company the pages and terms head, its tanks and nozzles (a tank a fuel, 16 nozzles each).
    cEmpresa empresa(&con);
    empresa.Codigo = 1;
    empresa.Nome = QStringLiteral("POSTO DE BANCADA LTDA");
    empresa.Endereco = QStringLiteral("AV. DAS BOMBAS, 1200");
    empresa.Bairro = QStringLiteral("CENTRO");
    empresa.Cidade = QStringLiteral("CAMPINAS");
    empresa.UF = QStringLiteral("SP");
    empresa.CGC = QStringLiteral("12345678000195");
    empresa.InscricaoEstadual = QStringLiteral("123.456.789.110");
    empresa.Contato = QStringLiteral("RESPONSAVEL DE BANCADA");
    empresa.Distribuidora = QStringLiteral("DISTRIBUIDORA DE BANCADA");
    if (!empresa.Incluir()) falha(QStringLiteral("company"), con.lastError());
    for (int c = 0; c < 6; ++c) {
        cTanqueCombustivel t(&con);
        t.Empresa = 1;
        t.NumeroTanque = c + 1;
        t.TipoCombustivel = QString::fromLatin1(kCombustiveis[c]);
        t.Capacidade = 30000;
        if (!t.Incluir()) falha(QStringLiteral("tank"), con.lastError());
        for (int b = 1; b <= 16; ++b) {
            cBomba n(&con);
            n.Empresa = 1;
            n.Codigo = c * 16 + b;
            n.TipoCombustivel = t.TipoCombustivel;
            n.NumeroTanque = c + 1;
            if (!n.Incluir()) falha(QStringLiteral("nozzle"), con.lastError());
        }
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

// The clerk who names each job's PDF file, accepts the printer and answers each day's note of the
// nozzles the page has no line for (16 a fuel, 12 lines).
class Impressor : public kvt::bench::ImpressorPdf {
public:
    using ImpressorPdf::ImpressorPdf;
    int messageBox(const QString& text, int b, const QString& t) override
    {
        if (!text.contains(QStringLiteral("além das 12 linhas"))) return ImpressorPdf::messageBox(text, b, t);
        ++avisos;
        return kvt::ui::vbOK;
    }
    int avisos = 0;
};

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The gasoline's book of `de` to `ate` from the graphic screen to PDF, timed.
int livroEmPdf(kvt::bench::Tempo& t, cConexao& con, Impressor& impressor, const QDate& de, const QDate& ate)
{
    return kvt::bench::imprimeDaTela<kvt::fuel::frm_emissao_lmc>(t, con, impressor, [&](kvt::fuel::frm_emissao_lmc& s) {
        s.msk_data_i->setText(data(de));
        s.msk_data_f->setText(data(ate));
        s.cbo_combustivel->setCurrentIndex(s.cbo_combustivel->findText(QStringLiteral("G "), Qt::MatchStartsWith));
    });
}

// The terms of the year's volume of the fuel `combustivel` ("**" for all), timed.
int termosEmPdf(kvt::bench::Tempo& t, cConexao& con, Impressor& impressor, const char* combustivel)
{
    return kvt::bench::imprimeDaTela<kvt::fuel::lst_lmc_abertura>(t, con, impressor, [&](kvt::fuel::lst_lmc_abertura& s) {
        s.msk_data_i->setText(data(kInicio));
        s.msk_data_f->setText(data(kInicio.addDays(kDias - 1)));
        s.txt_numero_livro->setText(QStringLiteral("1"));
        s.cbo_combustivel->setCurrentIndex(s.cbo_combustivel->findText(QString::fromLatin1(combustivel), Qt::MatchStartsWith));
        s.txtPaginaInicial->setText(QStringLiteral("001"));
        s.txtPaginaFinal->setText(QString::number(kDias + 2).rightJustified(3, u'0'));
    });
}

// The rows the terms read, bare: the company for each term, and each fuel's tank capacity, tanks
// and nozzles.
void bareTermos(kvt::bench::Tempo& t, cConexao& con, int combustiveis)
{
    t.corre([&] {
        qint64 soma = 0;
        for (int termo = 0; termo < 2; ++termo) {
            soma += con.AbreRecordset(QStringLiteral("SELECT * FROM Empresas WHERE Codigo = ?"), {1}).count();
            for (int c = 0; c < combustiveis; ++c) {
                const QString f = QString::fromLatin1(kCombustiveis[c]);
                const kvt::db::Params p{1, f, f.trimmed()};
                soma += con.ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Capacidade), 0) FROM Tanque_Combustivel"
                                                          " WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?)"), p).toInt();
                soma += con.AbreRecordset(QStringLiteral("SELECT [Numero do Tanque] FROM Tanque_Combustivel WHERE Empresa = ?"
                                                         " AND [Tipo de Combustivel] IN (?, ?) ORDER BY [Numero do Tanque]"), p).count();
                soma += con.AbreRecordset(QStringLiteral("SELECT Codigo FROM Bomba WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?)"
                                                         " ORDER BY Codigo"), p).count();
            }
        }
        if (soma < 0) falha(QStringLiteral("bare"), QStringLiteral("terms"));
    });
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

// What a printed page shows, read bare: the day's measurements and those of the next morning,
// its deliveries, calibrations and pump rows, and the month's pump value, calibration value and
// next-morning discounts to the day (field 10.2).
void bareDaPagina(cConexao& con, const QDate& dia)
{
    const QString g = QStringLiteral("G ");
    const QDate m(dia.year(), dia.month(), 1);
    const kvt::db::Params p{1, dia, g};
    qint64 soma = con.AbreRecordset(QStringLiteral("SELECT Data, [Numero do Tanque], Quantidade, [Observacao 1], [Observacao 2],"
                                                   " [Observacao 3], [Desconto Dia Anterior] FROM MedicaoCombustivelLMC"
                                                   " WHERE Empresa = ? AND Data IN (?, ?) AND [Tipo de Combustivel] = ?"),
                                    {1, dia, dia.addDays(1), g})
                      .count();
    for (const char* sql : {"SELECT [Numero da Nota], Quantidade, [Numero do Tanque] FROM Entrada_Combustivel_LMC WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?",
                            "SELECT [Codigo da Bomba], Quantidade, [Valor Total] FROM Movimento_Afericao_LMC WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?",
                            "SELECT [Codigo da Bomba], Abertura, Encerrante, [Quantidade da Saida], [Preco de Venda], [Numero do Tanque] FROM Movimento_Bomba_LMC WHERE Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?"})
        soma += con.AbreRecordset(QString::fromLatin1(sql), p).count();
    const kvt::db::Params mes{1, m, dia, g};
    soma += con.ExecutaEscalar(QStringLiteral("SELECT SUM([Quantidade da Saida] * [Preco de Venda]) FROM Movimento_Bomba_LMC"
                                              " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Tipo de Combustivel] = ?"), mes)
                .toInt();
    soma += con.ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Afericao_LMC"
                                              " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Tipo de Combustivel] = ?"), mes)
                .toInt();
    soma += con.ExecutaEscalar(QStringLiteral("SELECT SUM([Desconto Dia Anterior]) FROM MedicaoCombustivelLMC"
                                              " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Tipo de Combustivel] = ?"),
                               {1, m.addDays(1), dia.addDays(1), g})
                .toInt();
    if (soma < 0) falha(QStringLiteral("bare"), QStringLiteral("page"));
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
    // The same pages as one run, as the graphic book reads them.
    int statementsRun = 0;
    const auto run = kvt::bench::alterna(
        kPares,
        [&] {
            con.resetStatementCount();
            const double t0 = kvt::bench::processadorMs();
            kvt::fuel::PaginasLmc paginas(1, QStringLiteral("G "), kInicio, kInicio.addDays(kDias - 1));
            for (int d = 0; d < kDias; ++d) paginas.pagina(kInicio.addDays(d));
            const double t = kvt::bench::processadorMs() - t0;
            statementsRun = con.statementCount();
            return t;
        },
        [&] { return ano(false); });
    std::printf("%s: %d pages as one run %.1f ms, bare %.1f ms, ratio %.2f; %d statements the run\n", motor, kDias, run.programa,
                run.bare, run.razao, statementsRun);

    // The graphic book to PDF: a year and two years of days, the medians of the pairs' runs.
    gNomeEmpresa = QStringLiteral("POSTO DE BANCADA");
    gUsuario = 1;
    gNomeUsuario = QStringLiteral("L.M.C.");
    gNivelAcessoUsuario = 1;
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    QTemporaryDir pasta;
    Impressor impressor(pasta.path());
    kvt::bench::Tempo umAno, doisAnos;
    for (int n = 0; n < std::max(1, kPares / 2); ++n) {
        livroEmPdf(umAno, con, impressor, kInicio, kInicio.addDays(kDias - 1));
        livroEmPdf(doisAnos, con, impressor, kInicio, kInicio.addDays(2 * kDias - 1));
        // The whole book is one print job, a page a day.
        if (impressor.arquivos.size() != 2)
            falha(QStringLiteral("graphic"), QStringLiteral("%1 jobs for two books").arg(impressor.arquivos.size()));
        impressor.apagaArquivos();
    }
    std::printf("%s: graphic book to PDF, %d days %s, %d days %s, %d/%d %s\n", motor, kDias, qPrintable(umAno.texto()), 2 * kDias,
                qPrintable(doisAnos.texto()), 2 * kDias, kDias, qPrintable(doisAnos.razao(umAno)));

    // Each drawn printout against its bare queries plus the bare drawing of its pages.
    std::printf("%s: drawn printouts (medians of %d pairs)\n", motor, kPares);
    const QDate meio = kInicio.addDays(std::min(kDias - 1, 165));
    const struct {
        const char* nome;
        QDate de, ate;
    } faixas[] = {{"a day", meio, meio},
                  {"a month", QDate(meio.year(), meio.month(), 1),
                   std::min(QDate(meio.year(), meio.month(), meio.daysInMonth()), kInicio.addDays(2 * kDias - 1))},
                  {"the year", kInicio, kInicio.addDays(kDias - 1)}};
    for (const auto& f : faixas) {
        kvt::bench::ContraSqlEDesenho c;
        for (int n = 0; n < kPares; ++n) {
            c.comandos = livroEmPdf(c.tela, con, impressor, f.de, f.ate);
            c.le(impressor.arquivos);
            impressor.apagaArquivos();
            c.sql.corre([&] {
                for (QDate d = f.de; d <= f.ate; d = d.addDays(1)) bareDaPagina(con, d);
            });
            c.desenha(pasta.path());
        }
        c.imprime(QStringLiteral("graphic book of %1 (%2 days)").arg(QString::fromLatin1(f.nome)).arg(f.de.daysTo(f.ate) + 1));
    }
    for (const auto& [combustivel, nome, combustiveis] : {std::tuple{"G ", "one fuel", 1}, std::tuple{"**", "all fuels", 6}}) {
        kvt::bench::ContraSqlEDesenho c;
        for (int n = 0; n < kPares; ++n) {
            c.comandos = termosEmPdf(c.tela, con, impressor, combustivel);
            if (impressor.arquivos.size() != 2)
                falha(QStringLiteral("terms"), QStringLiteral("%1 jobs").arg(impressor.arquivos.size()));
            c.le(impressor.arquivos);
            impressor.apagaArquivos();
            bareTermos(c.sql, con, combustiveis);
            c.desenha(pasta.path());
        }
        c.imprime(QStringLiteral("opening and closing terms of %1").arg(QString::fromLatin1(nome)));
    }
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_lmc"), mede); }
