// The printouts drawn on the printer, from their screens onto the PDF printer, over a busy station's
// month (12 pumps, 4 shifts, 2 islands, every day its cash history, cheques, fuelling notes, card
// and product sales): the daily movement sheet of its last day, the typed-movement bundle of its
// first day, of its first 10 days and of the month, and the custody deposit slip of the post-dated
// cheques of its first day and of the month, each against the bare queries of the same rows and
// against those plus the bare drawing of the pages it printed (bench_relatorios.h: the texts and
// ruled lines of its file drawn with one QPainter on one QPdfWriter). Runs on SQLite and, when
// KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_digitacao, dropped and made anew).
// The month is January's first KAVETRA_BENCH_DAYS days (31). Screen, bare SQL and bare drawing run
// alternately KAVETRA_BENCH_PAIRS times (3), the one-page
// printouts five times as many; the medians, the ratios, the time per day and the statements of
// each run are printed. Goal: within twice the
// bare SQL plus the bare drawing, time linear in days, the same statements however many days.

#include "bench_relatorios.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cProduto.h"
#include "records/schema.h"
#include "cheques/lst_bordero_deposito.h"
#include "reports/emissao_movimentacao_diaria.h"
#include "reports/emissao_movimento_digitacao.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

using kvt::Currency;
using kvt::bench::falha;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 3);
// The one-page printouts, a few milliseconds each, run five times as many pairs.
const int kParesDaFolha = 5 * kPares;
const QDate kInicio(2024, 1, 1);
// The days of January loaded, KAVETRA_BENCH_DAYS (31).
const int kDias = std::clamp(tamanho("KAVETRA_BENCH_DAYS", 31), 1, 31);
constexpr int kBombas = 12;
constexpr int kTurnos = 4;

void inclui(kvt::records::Registro& r, const char* o_que)
{
    if (!r.Incluir()) falha(QString::fromLatin1(o_que), gConexao->lastError());
}

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    for (int p = 1; p <= 20; ++p) {
        cProduto pr;
        pr.Codigo = 300 + p;
        pr.Nome = QStringLiteral("PRODUTO %1").arg(40 - p, 2, 10, QLatin1Char('0'));
        pr.Unidade = QStringLiteral("UN");
        inclui(pr, "product");
    }
    std::array<Currency, kBombas + 1> leitura{};
    for (int d = 0; d < kDias; ++d) {
        const QDate dia = kInicio.addDays(d);
        for (int t = 1; t <= kTurnos; ++t) {
            for (int b = 1; b <= kBombas; ++b) {
                cMovimentoBomba m;
                m.setTabela(QStringLiteral("Movimento_Bomba"));
                m.Empresa = 1;
                m.Data = dia;
                m.Periodo = t;
                m.CodigoBomba = b;
                m.SubCaixa = 999;
                m.Abertura = leitura[size_t(b)];
                m.QuantidadeSaida = Currency(100 + (b * 37 + d * 11 + t * 7) % 400);
                m.Encerrante = m.Abertura + m.QuantidadeSaida;
                leitura[size_t(b)] = m.Encerrante;
                m.PrecoCusto = *Currency::parse(QStringLiteral("4.80"));
                m.PrecoVenda = *Currency::parse(QStringLiteral("5.89"));
                m.TipoCombustivel = b % 3 == 0 ? QStringLiteral("A ") : QStringLiteral("G ");
                m.NumeroTanque = 1 + b % 3;
                m.NumeroIlha = 1 + (b - 1) / 6;
                inclui(m, "pump");
            }
            for (int ilha = 1; ilha <= 2; ++ilha)
                for (int tipo = 1; tipo <= 3; ++tipo) {
                    cMovimentoHistorico h;
                    h.Empresa = 1;
                    h.Data = dia;
                    h.Periodo = t;
                    h.NumeroIlha = ilha;
                    h.TipoMovimento = tipo;
                    h.Dinheiro = Currency(1000 + d + t);
                    h.Visa = Currency(300);
                    h.Total = h.Dinheiro + h.Visa;
                    h.CodigoFuncionario = 1;
                    inclui(h, "history");
                }
            for (int k = 0; k < 20; ++k) {
                cMovimentoCartaoCredito c;
                c.Empresa = 1;
                c.DataEmissao = dia;
                c.Periodo = QString::number(t);
                c.TipoMovimento = QString::number(1 + k % 2);
                c.NumeroLancamento = k + 1;
                c.CodigoCartao = 1 + k % 4;
                c.DataVencimento = dia.addDays(30);
                c.Valor = Currency(40 + k);
                c.NumeroCartao = 1000 + k;
                inclui(c, "card");
            }
            for (int k = 0; k < 12; ++k) {
                cMovimentoNotaAbastecimento n;
                n.Empresa = 1;
                n.DataAbastecimento = dia;
                n.Periodo = QString::number(t);
                n.TipoMovimento = QString::number(1 + k % 2);
                n.CodigoCliente = 1 + k % 5;
                n.NumeroNota = d * 1000 + t * 100 + k;
                n.CodigoProduto2 = 301;
                n.Quantidade = Currency(30);
                n.ValorTotal = Currency(176);
                n.Ordem = 1;
                inclui(n, "note");
            }
            for (int k = 0; k < 8; ++k) {
                cMovimentoLubrificante v;
                v.Empresa = 1;
                v.Data = dia;
                v.Periodo = t;
                v.NumeroIlha = 1;
                v.TipoMovimento = 1 + k % 2;
                v.CodigoTipoSubEstoque = 2;
                v.CodigoProduto2 = 301 + k;
                v.CodigoFuncionario = 1 + k % 3;
                v.Quantidade = Currency(2);
                v.ValorVenda = Currency(25);
                v.ValorTotal = Currency(50);
                inclui(v, "product sale");
            }
        }
        for (int k = 0; k < 20; ++k) {
            cMovimentoCheque c;
            c.Empresa = 1;
            c.DataEmissao = dia.addDays(-k);
            c.DataVencimento = dia;
            c.Valor = Currency(100 + k);
            c.Periodo = QString::number(1 + k % 4);
            c.TipoMovimento = QString::number(1 + k % 2);
            c.NumeroConta = QString::number(5000 + k);
            c.NumeroCheque = QString::number(d * 100 + k);
            c.Emitente = QStringLiteral("EMITENTE %1").arg(k);
            inclui(c, "cheque");
        }
    }
    con.ConfirmaTransacao();
    if (con.isPostgres()) kvt::bench::executa(con, QStringLiteral("ANALYZE"));
}

// The rows the printouts read, bare: the same range queries in the same order.
void bareDigitacao(Tempo& t, cConexao& con, const QDate& de, const QDate& ate)
{
    const kvt::db::Params p{1, de, ate};
    const QString consultas[] = {
        QStringLiteral("SELECT * FROM Movimento_Historico WHERE Empresa = ? AND Data >= ? AND Data <= ?"
                       " ORDER BY Data, Periodo, [Numero da Ilha], [Tipo do Movimento]"),
        QStringLiteral("SELECT * FROM Movimento_Bomba WHERE Empresa = ? AND Data >= ? AND Data <= ? ORDER BY Data, Periodo, [Codigo da Bomba]"),
        QStringLiteral("SELECT * FROM Movimento_Afericao WHERE Empresa = ? AND Data >= ? AND Data <= ? ORDER BY Data, Periodo"),
        QStringLiteral("SELECT l.*, p.Nome FROM Movimento_Lubrificante l LEFT JOIN Produto p ON p.Codigo = l.[Codigo do Produto2]"
                       " WHERE l.Empresa = ? AND l.Data >= ? AND l.Data <= ? ORDER BY p.Nome, l.Data, l.Periodo"),
        QStringLiteral("SELECT * FROM Movimento_Cheque WHERE Empresa = ? AND [Data do Vencimento] >= ? AND [Data do Vencimento] <= ?"
                       " ORDER BY [Data do Vencimento], [Data de Emissao]"),
        QStringLiteral("SELECT * FROM Movimento_Nota_Abastecimento WHERE Empresa = ? AND [Data do Abastecimento] >= ?"
                       " AND [Data do Abastecimento] <= ? ORDER BY [Data do Abastecimento], Periodo, [Codigo do Cliente]"),
        QStringLiteral("SELECT * FROM Movimento_Cartao_Credito WHERE Empresa = ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?"
                       " ORDER BY [Data de Emissao], Periodo")};
    t.corre([&] {
        for (const QString& sql : consultas) {
            const auto rs = con.AbreRecordset(sql, p);
            if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        }
    });
}

void bareFolha(Tempo& t, cConexao& con, const QDate& dia)
{
    t.corre([&] {
        const QDate primeiro(dia.year(), dia.month(), 1);
        for (const auto& [sql, p] :
             {std::pair{QStringLiteral("SELECT * FROM Movimento_Bomba WHERE Empresa = ? AND Data = ?"), kvt::db::Params{1, dia}},
              std::pair{QStringLiteral("SELECT * FROM MedicaoCombustivel WHERE Empresa = ? AND Data = ?"), kvt::db::Params{1, dia.addDays(1)}},
              std::pair{QStringLiteral("SELECT * FROM Movimento_Bomba WHERE Empresa = ? AND Data >= ? AND Data <= ?"),
                        kvt::db::Params{1, primeiro, dia}}}) {
            const auto rs = con.AbreRecordset(sql, p);
            if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        }
    });
}

// The rows the custody slip reads, bare: the totals of the range's post-dated cheques by company,
// the bank's settings, and the company's accounts and name.
void bareBordero(Tempo& t, cConexao& con, const QDate& de, const QDate& ate)
{
    t.corre([&] {
        qint64 soma = con.AbreRecordset(QStringLiteral("SELECT Empresa, SUM(Valor), COUNT(*) FROM Movimento_Cheque WHERE Empresa >= 0"
                                                      " AND [Data de Emissao] >= ? AND [Data de Emissao] <= ? AND Periodo >= ?"
                                                      " AND Periodo <= ? AND [Data do Vencimento] > [Data de Emissao] GROUP BY Empresa"),
                                       {de, ate, QStringLiteral("1"), QStringLiteral("9")})
                          .count();
        for (const int empresa : {0, 0, 1}) {
            soma += con.AbreRecordset(QStringLiteral("SELECT * FROM Configuracao_Deposito_Bancario WHERE Empresa = ?"), {empresa}).count();
        }
        soma += con.AbreRecordset(QStringLiteral("SELECT * FROM Empresas WHERE Codigo = ?"), {1}).count();
        if (soma < 0) falha(QStringLiteral("bare"), QStringLiteral("slip"));
    });
}

// `pares` pairs of a printout's run, its bare SQL and the bare drawing of the files its first run
// wrote.
template <class Tela, class Bare>
kvt::bench::ContraSqlEDesenho comparaDesenho(cConexao& con, const QString& pasta, int pares, const std::function<void(Tela&)>& prepara,
                                             Bare bare)
{
    kvt::bench::ContraSqlEDesenho c;
    kvt::bench::ImpressorPdf impressor(pasta);
    for (int n = 0; n < pares; ++n) {
        c.comandos = kvt::bench::imprimeDaTela<Tela>(c.tela, con, impressor, prepara);
        c.le(impressor.arquivos);
        impressor.apagaArquivos();
        bare(c.sql);
        c.desenha(pasta);
    }
    return c;
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gUsuario = 1;
    gNivelAcessoUsuario = 1;
    gDataDef = kInicio.addDays(kDias);
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    carrega(con);
    QTemporaryDir pasta;
    std::printf("\n%s: %d pumps, %d shifts, %d days (medians of %d pairs, %d for one page)\n", motor, kBombas, kTurnos, kDias, kPares,
                kParesDaFolha);
    {
        const QDate dia = kInicio.addDays(kDias - 1);
        const auto c = comparaDesenho<kvt::reports::emissao_movimentacao_diaria>(
            con, pasta.path(), kParesDaFolha, [&](auto& s) { s.msk_data->setText(kvt::shell::DataTexto(dia)); },
            [&](Tempo& t) { bareFolha(t, con, dia); });
        c.imprime(QStringLiteral("daily sheet of the last day"));
    }
    std::vector<int> faixas{1};
    if (kDias > 10) faixas.push_back(10);
    if (kDias > 1) faixas.push_back(kDias);
    for (const int dias : faixas) {
        const QDate ate = kInicio.addDays(dias - 1);
        const auto c = comparaDesenho<kvt::reports::emissao_movimento_digitacao>(
            con, pasta.path(), kPares,
            [&](auto& s) {
                s.msk_data_i->setText(kvt::shell::DataTexto(kInicio));
                s.msk_data_f->setText(kvt::shell::DataTexto(ate));
            },
            [&](Tempo& t) { bareDigitacao(t, con, kInicio, ate); });
        c.imprime(QStringLiteral("typed-movement bundle of %1 day%2").arg(dias).arg(dias > 1 ? "s" : ""));
        std::printf("      per day                      %.2f ms\n", kvt::bench::mediana(c.tela.ms) / dias);
        std::fflush(stdout);
    }
    for (const int dias : {1, kDias}) {
        if (dias == 1 && kDias == 1) continue;   // the one day is the month
        const QDate de = kInicio, ate = kInicio.addDays(dias - 1);
        const auto c = comparaDesenho<kvt::cheques::lst_bordero_deposito>(
            con, pasta.path(), kParesDaFolha,
            [&](auto& s) {
                s.msk_data_i->setText(kvt::shell::DataTexto(de));
                s.msk_data_f->setText(kvt::shell::DataTexto(ate));
                s.chkTodasEmpresas->setChecked(false);
            },
            [&](Tempo& t) { bareBordero(t, con, de, ate); });
        c.imprime(QStringLiteral("custody deposit slip of %1 day%2").arg(dias).arg(dias > 1 ? "s" : ""));
    }
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_digitacao"), mede); }
