// The forecourt cash report from its screen over a year of a station of 16 nozzles on 4 islands and
// 4 shifts a day (each shift of each island opened and closed, its nozzle readings, a calibration
// and its cash entries), for a day, a month and a year. Against the bare SQL of the same totals
// (litres and amounts by fuel, the readings of each nozzle, the calibrations, the cash entries and
// exits by standard entry): its preview ("&Visualizar", the preview accepted), also against that SQL
// plus the bare writing of the report's text (the lines of the view copy the preview showed,
// written to a file in one write); then its printout to PDF ("&Imprimir"), against that SQL plus
// the bare drawing of the pages it printed. Runs on SQLite and, when KAVETRA_PG_HOST is set, on
// PostgreSQL (database kvt_bench_caixa_pista, dropped and made anew). Screen and bare side run
// alternately KAVETRA_BENCH_PAIRS times (3); the medians, the ratios, the time of a day's report and
// the statements of each run are printed. Goal: the printout within twice the bare SQL plus the
// drawing, time linear in days, the same statements for a month as for a year.

#include "bench_relatorios.h"
#include "platform/codec.h"
#include "records/cAberturaCaixa.h"
#include "records/cBomba.h"
#include "records/cConfiguracao.h"
#include "records/cFuncionario.h"
#include "records/cLancamentoPadrao.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBancario.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cTipoMovimentoCaixa.h"
#include "records/schema.h"
#include "reports/emissao_caixa_pista.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

using kvt::Currency;
using kvt::bench::falha;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 3);
const QDate kInicio(2024, 1, 1);
constexpr int kDias = 366;
constexpr int kIlhas = 4;
constexpr int kBicosPorIlha = 4;
constexpr int kTurnos = 4;
const char* const kCombustiveis[] = {"G", "GA", "D", "A"};

void inclui(bool ok, const char* o_que)
{
    if (!ok) falha(QString::fromLatin1(o_que), gConexao->lastError());
}

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    cConfiguracao c;
    c.Empresa = 1;
    c.QuantidadeIlhas = kIlhas;
    c.QuantidadeBicos = kIlhas * kBicosPorIlha;
    inclui(c.Incluir(), "configuration");
    for (const auto& [codigo, nome] : {std::pair{1, "CONVENIENCIA"}, std::pair{2, "PISTA"}}) {
        cTipoMovimentoCaixa t;
        t.Codigo = codigo;
        t.Nome = QString::fromLatin1(nome);
        inclui(t.Incluir(), "cash type");
    }
    for (int f = 1; f <= kTurnos; ++f) {
        cFuncionario e;
        e.Empresa = 1;
        e.Codigo = f;
        e.Nome = QStringLiteral("FRENTISTA %1").arg(f);
        e.Situacao = QStringLiteral("A");
        e.Periodo = f;
        inclui(e.Incluir(), "employee");
    }
    for (int n = 1; n <= kIlhas * kBicosPorIlha; ++n) {
        cBomba b;
        b.Empresa = 1;
        b.Codigo = n;
        b.NumeroIlha = 1 + (n - 1) / kBicosPorIlha;
        b.TipoCombustivel = QString::fromLatin1(kCombustiveis[(n - 1) % 4]);
        b.TipoPreco = QStringLiteral("V");
        inclui(b.Incluir(), "nozzle");
    }
    for (const auto& [codigo, nome, contaEntrada, contaSaida] :
         {std::tuple{1, "VENDA A VISTA", true, true}, std::tuple{3, "VENDA CARTAO", true, true},
          std::tuple{7, "AFERICAO", true, false}, std::tuple{8, "DESPESA", true, true}}) {
        cLancamentoPadrao l;
        l.Empresa = 1;
        l.Codigo = codigo;
        l.Nome = QString::fromLatin1(nome);
        l.ImprimeContaEntrada = contaEntrada;
        l.ImprimeContaSaida = contaSaida;
        inclui(l.Incluir(), "standard entry");
    }
    for (const auto& [codigo, nome] : {std::pair{"111010001", "CAIXA GERAL"}, std::pair{"311010001", "DINHEIRO"},
                                       std::pair{"112030001", "CARTAO VISA"}, std::pair{"411010001", "AFERICAO DE BOMBA"},
                                       std::pair{"421030001", "DESPESAS GERAIS"}}) {
        cPlanoConta p;
        p.Empresa = 1;
        p.Codigo = QString::fromLatin1(codigo);
        p.Nome = QString::fromLatin1(nome);
        inclui(p.Incluir(), "account");
    }
    for (int d = 0; d < kDias; ++d) {
        const QDate dia = kInicio.addDays(d);
        for (int turno = 1; turno <= kTurnos; ++turno)
            for (int ilha = 1; ilha <= kIlhas; ++ilha) {
                cAberturaCaixa a;
                a.Empresa = 1;
                a.DataAbertura = dia;
                a.TipoCaixa = QStringLiteral("NF");
                a.Periodo = turno;
                a.Ilha = ilha;
                a.Situacao = 2;
                a.CodigoFuncionario = turno;
                a.HoraAbertura = QTime(6, 0);
                a.DataFechamento = dia;
                a.HoraFechamento = QTime(23, 0);
                a.CodigoUsuarioFechamento = 1;
                inclui(a.Incluir(), "cash opening");
                Currency vendido;
                for (int b = 1; b <= kBicosPorIlha; ++b) {
                    const int bico = (ilha - 1) * kBicosPorIlha + b;
                    cMovimentoBomba m;
                    m.Empresa = 1;
                    m.Data = dia;
                    m.Periodo = turno;
                    m.CodigoBomba = bico;
                    m.SubCaixa = 1;
                    m.Abertura = Currency(100000 + (d * kTurnos + turno - 1) * 150);
                    m.QuantidadeSaida = Currency(140 + bico % 7);
                    m.Encerrante = m.Abertura + m.QuantidadeSaida;
                    m.PrecoVenda = *Currency::parse(QStringLiteral("5.89"));
                    m.TipoCombustivel = QString::fromLatin1(kCombustiveis[(bico - 1) % 4]);
                    m.NumeroIlha = ilha;
                    inclui(m.Incluir(), "reading");
                    vendido += m.QuantidadeSaida * m.PrecoVenda;
                }
                cMovimentoAfericao af;
                af.Empresa = 1;
                af.Data = dia;
                af.Periodo = turno;
                af.CodigoBomba = (ilha - 1) * kBicosPorIlha + 1;
                af.Quantidade = 20;
                af.ValorTotal = *Currency::parse(QStringLiteral("117.80"));
                af.TipoCombustivel = QString::fromLatin1(kCombustiveis[0]);
                af.NumeroIlha = ilha;
                inclui(af.Incluir(), "calibration");
                const Currency cartao = Currency(900);
                const struct {
                    int codigo;
                    const char *debito, *credito;
                    Currency valor;
                } lancamentos[] = {{1, "311010001", "111010001", vendido - cartao},
                                   {3, "112030001", "111010001", cartao},
                                   {7, "111010001", "411010001", af.ValorTotal},
                                   {8, "111010001", "421030001", Currency(35)}};
                for (const auto& l : lancamentos) {
                    cMovimentoCaixaPista e;
                    e.Empresa = 1;
                    e.Data = dia;
                    e.Valor = l.valor;
                    e.CodigoLancamentoPadrao = l.codigo;
                    e.NumeroContaDebito = QString::fromLatin1(l.debito);
                    e.NumeroContaCredito = QString::fromLatin1(l.credito);
                    e.TipoMovimento = 2;
                    e.Periodo = turno;
                    e.NumeroIlha = ilha;
                    e.Complemento = QString::number(l.codigo);
                    inclui(e.Incluir(), "cash entry");
                }
            }
    }
    con.ConfirmaTransacao();
    // The statistics the server's own upkeep gathers on a working database (a SQLite file has none:
    // the program never gathers them).
    if (con.isPostgres()) kvt::bench::executa(con, QStringLiteral("ANALYZE"));
}

// The same totals read bare: litres and amounts by fuel, each nozzle's first and last reading, the
// calibrations by fuel, the cash entries and exits by standard entry.
void bare(Tempo& t, cConexao& con, const QDate& de, const QDate& ate)
{
    const QString onde = QStringLiteral(" WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ? AND [Numero da Ilha] BETWEEN ? AND ?");
    const kvt::db::Params p{1, de, ate, 1, kTurnos, 1, kIlhas};
    const QString consultas[] = {
        QStringLiteral("SELECT [Tipo de Combustivel], SUM([Quantidade da Saida]), SUM([Quantidade da Saida] * [Preco de Venda])"
                       " FROM Movimento_Bomba") + onde + QStringLiteral(" GROUP BY [Tipo de Combustivel]"),
        QStringLiteral("SELECT [Codigo da Bomba], MIN(Abertura), MAX(Encerrante), SUM([Quantidade da Saida]) FROM Movimento_Bomba") + onde +
            QStringLiteral(" GROUP BY [Codigo da Bomba]"),
        QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade), SUM([Valor Total]) FROM Movimento_Afericao") + onde +
            QStringLiteral(" GROUP BY [Tipo de Combustivel]"),
        QStringLiteral("SELECT [Codigo do Lancamento Padrao], SUM(Valor) FROM MovimentoCaixaPista") + onde +
            QStringLiteral(" AND [Numero da Conta Credito] LIKE '11101%' GROUP BY [Codigo do Lancamento Padrao]"),
        QStringLiteral("SELECT [Codigo do Lancamento Padrao], SUM(Valor) FROM MovimentoCaixaPista") + onde +
            QStringLiteral(" AND [Numero da Conta Debito] LIKE '11101%' GROUP BY [Codigo do Lancamento Padrao]")};
    t.corre([&] {
        for (const QString& sql : consultas) {
            const auto rs = con.AbreRecordset(sql, p);
            if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        }
    });
}

// The lines of a view copy, as the preview shows them.
QStringList linhasDaCopia(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) falha(QStringLiteral("view copy"), arquivo);
    QString texto = kvt::codec::fromWindows1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

// The screen's fields for the days: every shift, every island, the forecourt cash.
void preenche(kvt::reports::emissao_caixa_pista& s, const QDate& de, const QDate& ate)
{
    s.msk_data_i->setText(kvt::shell::DataTexto(de));
    s.msk_data_f->setText(kvt::shell::DataTexto(ate));
    s.cbo_periodo_f->setCurrentIndex(s.cbo_periodo_f->count() - 1);
    s.cboIlhaF->setCurrentIndex(s.cboIlhaF->count() - 1);
    s.cboTipoCaixa->setCurrentIndex(s.cboTipoCaixa->findText(QStringLiteral("2 PISTA")));
}

// One preview from the screen over the days, timed; the statements it ran. The lines the preview
// showed are kept in `linhas` when it is empty.
int tela(Tempo& t, cConexao& con, const QDate& de, const QDate& ate, QStringList& linhas)
{
    kvt::bench::Balconista balconista;
    kvt::ui::install(&balconista);
    int comandos = 0;
    {
        kvt::reports::emissao_caixa_pista s;
        s.show();
        QApplication::processEvents();
        preenche(s, de, ate);
        con.resetStatementCount();
        t.corre([&] { s.cmd_visualizar->click(); });
        comandos = con.statementCount();
    }
    kvt::ui::install(nullptr);
    if (linhas.isEmpty() && !balconista.mostrado.isEmpty()) linhas = linhasDaCopia(balconista.mostrado);
    balconista.apagaPrevia(QStringLiteral("screen"));
    return comandos;
}

// The same text written bare: its lines in the view copy's bytes (Windows-1252, CRLF), one write.
void bareEscrita(Tempo& t, const QStringList& linhas, const QString& arquivo)
{
    t.corre([&] {
        QByteArray bytes;
        for (const QString& l : linhas) bytes += kvt::codec::toWindows1252(l) + "\r\n";
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            falha(QStringLiteral("bare writing"), arquivo);
    });
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gUsuario = 1;
    gNomeUsuario = QStringLiteral("ANA");
    gNivelAcessoUsuario = 1;
    gDataDef = kInicio.addDays(kDias);
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    carrega(con);
    std::printf("\n%s: %d nozzles, %d islands, %d shifts a day, %d days (medians of %d pairs)\n", motor, kIlhas * kBicosPorIlha,
                kIlhas, kTurnos, kDias, kPares);
    const struct {
        const char* nome;
        QDate de, ate;
    } faixas[] = {{"a day", QDate(2024, 6, 11), QDate(2024, 6, 11)},
                  {"a month", QDate(2024, 6, 1), QDate(2024, 6, 30)},
                  {"a year", kInicio, kInicio.addDays(kDias - 1)}};
    QTemporaryDir pasta;
    const QString escrita = QDir(pasta.path()).filePath(QStringLiteral("bare.txt"));
    double diaMs = 0;
    for (const auto& f : faixas) {
        Tempo bareT, telaT, escritaT;
        int comandos = 0;
        QStringList linhas;
        for (int n = 0; n < kPares; ++n) {
            comandos = tela(telaT, con, f.de, f.ate, linhas);
            bare(bareT, con, f.de, f.ate);
            bareEscrita(escritaT, linhas, escrita);
        }
        Tempo bareMaisEscrita;
        for (size_t i = 0; i < bareT.ms.size(); ++i) {
            bareMaisEscrita.ms.push_back(bareT.ms[i] + escritaT.ms[i]);
            bareMaisEscrita.cpu.push_back(bareT.cpu[i] + escritaT.cpu[i]);
        }
        const int dias = int(f.de.daysTo(f.ate)) + 1;
        const double ms = kvt::bench::mediana(telaT.ms);
        if (dias == 1) diaMs = ms;
        std::printf("  %s (%d days): %d statements\n", f.nome, dias, comandos);
        std::printf("    bare SQL             %s\n", qPrintable(bareT.texto()));
        std::printf("    bare writing of its %d lines %s\n", int(linhas.size()), qPrintable(escritaT.texto()));
        std::printf("    from the screen      %s\n", qPrintable(telaT.texto()));
        std::printf("      against the bare SQL         %s\n", qPrintable(telaT.razao(bareT)));
        std::printf("      against SQL + drawing        %s\n", qPrintable(telaT.razao(bareMaisEscrita)));
        if (dias > 1) std::printf("      per day                      %.2f ms (a day's report alone %.1f ms)\n", ms / dias, diaMs);
        std::fflush(stdout);
    }
    // The report printed to PDF ("&Imprimir": the printer choice, then its preview printing) against
    // the bare SQL plus the bare drawing of the pages it printed.
    kvt::bench::ImpressorPdf impressor(pasta.path());
    for (const auto& f : faixas) {
        kvt::bench::ContraSqlEDesenho c;
        for (int n = 0; n < kPares; ++n) {
            c.comandos = kvt::bench::imprimeDaTela<kvt::reports::emissao_caixa_pista>(
                c.tela, con, impressor, [&](kvt::reports::emissao_caixa_pista& s) { preenche(s, f.de, f.ate); });
            c.le(impressor.arquivos);
            impressor.apagaArquivos();
            bare(c.sql, con, f.de, f.ate);
            c.desenha(pasta.path());
        }
        c.imprime(QStringLiteral("%1 printed to PDF").arg(QString::fromLatin1(f.nome)));
    }
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_caixa_pista"), mede); }
