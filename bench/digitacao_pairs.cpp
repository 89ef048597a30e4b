// The printouts drawn on the printer, from their screens onto the PDF printer, over a busy station's
// month (12 pumps, 4 shifts, 2 islands, every day its cash history, cheques, fuelling notes, card
// and product sales): the daily movement sheet of the 31st and the typed-movement bundle of the
// month (and of its first 10 days), each against the bare queries of the same rows. Runs on
// SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_digitacao, dropped
// and made anew). Screen and bare SQL run alternately KAVETRA_BENCH_PAIRS times (3); the medians,
// the ratio, the time per day and the statements of each run are printed. Goal: within twice the
// bare SQL, time linear in days, the same statements however many days. The bundle is also set
// against its bare SQL plus the bare drawing of its pages: the lines its file holds (read back by
// pdftotext, each line's words joined by one space) drawn with one QPainter on one QPdfWriter in
// the monospace face; goal within twice of that.

#include "bench_relatorios.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cProduto.h"
#include "records/schema.h"
#include "reports/emissao_movimentacao_diaria.h"
#include "reports/emissao_movimento_digitacao.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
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
const QDate kInicio(2024, 1, 1);
constexpr int kDias = 31;
constexpr int kBombas = 12;
constexpr int kTurnos = 4;

// The clerk: the printer choice accepted, every PDF file given in the run's folder.
class Balconista : public kvt::bench::Balconista {
public:
    explicit Balconista(const QString& pasta) : pasta_(pasta) {}
    QString saveFile(const QString&, const QString&, const QString&) override
    {
        return QDir(pasta_).filePath(QStringLiteral("run%1.pdf").arg(++n_));
    }

private:
    QString pasta_;
    int n_ = 0;
};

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

// One printed line of a page read back: where its first word starts and its baseline (points
// from the sheet's top left corner), its height, its words joined by one space.
struct LinhaLida {
    double x = 0, base = 0, altura = 0;
    QString texto;
};

std::vector<std::vector<LinhaLida>> linhasDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) falha(QStringLiteral("pdftotext"), pdf);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression marca(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<QMap<int, LinhaLida>> paginas;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty()) {
            paginas.emplace_back();
            continue;
        }
        if (paginas.empty()) continue;
        const double y1 = m.captured(2).toDouble(), y2 = m.captured(3).toDouble();
        LinhaLida& l = paginas.back()[int(std::lround(y2 * 4))];
        if (l.texto.isEmpty()) {
            l.x = m.captured(1).toDouble();
            l.base = y2 - (y2 - y1) * 0.2;
            l.altura = y2 - y1;
        } else {
            l.texto += u' ';
        }
        l.texto += m.captured(4);
    }
    std::vector<std::vector<LinhaLida>> out;
    for (const auto& pg : paginas) out.emplace_back(pg.begin(), pg.end());
    return out;
}

void bareDesenho(Tempo& t, const std::vector<std::vector<LinhaLida>>& paginas, const QString& saida)
{
    t.corre([&] {
        QPdfWriter w(saida);
        w.setPageSize(QPageSize(QPageSize::Letter));
        w.setResolution(1200);
        QPainter p(&w);
        const double s = 1200.0 / 72;
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setStyleHint(QFont::Monospace);
        double tamanho = 0;
        for (size_t i = 0; i < paginas.size(); ++i) {
            if (i > 0) w.newPage();
            for (const LinhaLida& l : paginas[i]) {
                const double pontos = std::max(1.0, std::round(l.altura / 1.17 * 4) / 4);
                if (pontos != tamanho) {
                    tamanho = pontos;
                    f.setPointSizeF(pontos);
                    p.setFont(f);
                }
                p.drawText(QPointF(l.x * s, l.base * s), l.texto);
            }
        }
        p.end();
    });
}

template <class Tela>
int roda(Tempo& t, cConexao& con, const QString& pasta, const std::function<void(Tela&)>& prepara)
{
    Balconista balconista(pasta);
    kvt::ui::install(&balconista);
    int comandos = 0;
    {
        Tela s;
        s.show();
        QApplication::processEvents();
        prepara(s);
        con.resetStatementCount();
        t.corre([&] { s.cmd_imprimir->click(); });
        comandos = con.statementCount();
    }
    kvt::ui::install(nullptr);
    return comandos;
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
    std::printf("\n%s: %d pumps, %d shifts, %d days (medians of %d pairs)\n", motor, kBombas, kTurnos, kDias, kPares);
    {
        Tempo bareT, telaT;
        int comandos = 0;
        const QDate dia = kInicio.addDays(kDias - 1);
        for (int n = 0; n < kPares; ++n) {
            comandos = roda<kvt::reports::emissao_movimentacao_diaria>(
                telaT, con, pasta.path(), [&](auto& s) { s.msk_data->setText(kvt::shell::DataTexto(dia)); });
            bareFolha(bareT, con, dia);
        }
        std::printf("  daily sheet of the 31st: %d statements\n", comandos);
        std::printf("    bare SQL             %s\n", qPrintable(bareT.texto()));
        std::printf("    from the screen      %s\n", qPrintable(telaT.texto()));
        std::printf("      against the bare SQL         %s\n", qPrintable(telaT.razao(bareT)));
    }
    for (const int dias : {10, kDias}) {
        Tempo bareT, telaT, desenhoT;
        int comandos = 0;
        const QDate ate = kInicio.addDays(dias - 1);
        std::vector<std::vector<LinhaLida>> paginas;
        for (int n = 0; n < kPares; ++n) {
            comandos = roda<kvt::reports::emissao_movimento_digitacao>(telaT, con, pasta.path(), [&](auto& s) {
                s.msk_data_i->setText(kvt::shell::DataTexto(kInicio));
                s.msk_data_f->setText(kvt::shell::DataTexto(ate));
            });
            if (paginas.empty()) paginas = linhasDoPdf(::Printer().lastOutputFile());
            bareDigitacao(bareT, con, kInicio, ate);
            bareDesenho(desenhoT, paginas, QDir(pasta.path()).filePath(QStringLiteral("bare.pdf")));
        }
        Tempo bareMaisDesenho;
        for (size_t i = 0; i < bareT.ms.size(); ++i) {
            bareMaisDesenho.ms.push_back(bareT.ms[i] + desenhoT.ms[i]);
            bareMaisDesenho.cpu.push_back(bareT.cpu[i] + desenhoT.cpu[i]);
        }
        std::printf("  typed-movement bundle of %d days: %d statements\n", dias, comandos);
        std::printf("    bare SQL             %s\n", qPrintable(bareT.texto()));
        std::printf("    from the screen      %s\n", qPrintable(telaT.texto()));
        std::printf("      against the bare SQL         %s\n", qPrintable(telaT.razao(bareT)));
        std::printf("    bare drawing of its %d pages %s\n", int(paginas.size()), qPrintable(desenhoT.texto()));
        std::printf("      against SQL + drawing        %s\n", qPrintable(telaT.razao(bareMaisDesenho)));
        std::printf("      per day                      %.2f ms\n", kvt::bench::mediana(telaT.ms) / dias);
        std::fflush(stdout);
    }
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_digitacao"), mede); }
