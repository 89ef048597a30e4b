#pragma once
// What the benchmarks of reports run from their screens share: the clerk who accepts the printer
// choice and the preview as they open, the wall and processor times of the runs, and the program
// with its screens offscreen.

#include "bench_motores.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/frm_preview.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDate>
#include <QFile>
#include <cstdio>
#include <vector>

namespace kvt::bench {

// A message is a failure of the run. Keeps the view copy the preview showed.
class Balconista : public kvt::ui::Ui {
public:
    int messageBox(const QString& text, int, const QString&) override { falha(QStringLiteral("message"), text); }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int showModal(QDialog* d) override
    {
        ++modais;
        if (d->objectName() == QLatin1String("frm_preview")) mostrado = static_cast<frm_preview*>(d)->arquivoMostrado();
        return QDialog::Accepted;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    // The preview's view copy and its print script, removed once a run is measured; no preview
    // is a failure of the run `o_que`.
    void apagaPrevia(const QString& o_que) const
    {
        if (mostrado.isEmpty()) falha(o_que, QStringLiteral("no preview"));
        QString roteiro = mostrado;
        roteiro[roteiro.size() - 1] = u'P';
        QFile::remove(mostrado);
        QFile::remove(roteiro);
    }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void setBusy(bool) override {}
    int modais = 0;
    QString mostrado;
};

// The runs of one side of the pairs: wall time, and this thread's processor time.
struct Tempo {
    std::vector<double> ms, cpu;
    void mede(const QElapsedTimer& t, double cpu0)
    {
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(processadorMs() - cpu0);
    }
    // One run of `f`, timed.
    template <class F>
    void corre(F f)
    {
        QElapsedTimer t;
        t.start();
        const double cpu0 = processadorMs();
        f();
        mede(t, cpu0);
    }
    QString texto() const { return QStringLiteral("%1 ms (processor %2)").arg(mediana(ms), 7, 'f', 1).arg(mediana(cpu), 6, 'f', 1); }
    // This side against another: wall time and processor time, each as the ratio of the medians.
    QString razao(const Tempo& base) const
    {
        return QStringLiteral("%1x (processor %2x)")
            .arg(mediana(ms) / std::max(0.001, mediana(base.ms)), 0, 'f', 2)
            .arg(mediana(cpu) / std::max(0.001, mediana(base.cpu)), 0, 'f', 2);
    }
};

// The bare query of a report's rows, timed; its row count.
inline int bare(Tempo& tempo, kvt::db::cConexao& con, const QString& sql, const kvt::db::Params& params)
{
    int linhas = 0;
    tempo.corre([&] {
        const auto rs = con.AbreRecordset(sql, params);
        if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        linhas = rs.count();
    });
    return linhas;
}

// A value bound as the program binds it: dates as ISO text, amounts as their decimal text.
inline QVariant valorCru(const kvt::db::Param& p)
{
    using K = kvt::db::Param::Kind;
    switch (p.kind()) {
    case K::Null: return QVariant(QMetaType::fromType<QString>());
    case K::Date: return kvt::db::isoDate(p.value().toDate());
    case K::Money: return p.value().value<kvt::Currency>().toString();
    case K::Bool: return p.value().toBool() ? 1 : 0;
    default: return p.value();
    }
}

// The same rows with no program layer at all: the query prepared on the driver, its values bound,
// read forward only and every one of the first `campos` fields of every row fetched as the driver
// gives it; its row count.
inline int bareCru(Tempo& tempo, kvt::db::cConexao& con, const QString& sql, const kvt::db::Params& params, int campos)
{
    int linhas = 0;
    QSqlQuery q = preparada(con, sql);
    tempo.corre([&] {
        for (size_t i = 0; i < params.size(); ++i) q.bindValue(int(i), valorCru(params[i]));
        qint64 soma = 0;
        if (!q.exec()) falha(QStringLiteral("bare"), q.lastError().text());
        linhas = 0;
        while (q.next()) {
            ++linhas;
            for (int c = 0; c < campos; ++c) soma += q.value(c).isNull() ? 0 : 1;
        }
        if (soma < 0) falha(QStringLiteral("bare"), QStringLiteral("read"));
    });
    return linhas;
}

// One preview from a report screen, timed: the screen shown, `prepara` fills its fields, then
// Visualizar; its preview's files removed. The statements the run cost.
template <class Tela, class Prepara>
int previaDaTela(Tempo& t, kvt::db::cConexao& con, Prepara prepara)
{
    Balconista balconista;
    kvt::ui::install(&balconista);
    int comandos = 0;
    {
        Tela s;
        s.show();
        QApplication::processEvents();
        prepara(s);
        con.resetStatementCount();
        t.corre([&] { s.cmd_visualizar->click(); });
        comandos = con.statementCount();
    }
    kvt::ui::install(nullptr);
    balconista.apagaPrevia(QStringLiteral("screen"));
    return comandos;
}

template <class Mede>
int comTelas(int argc, char** argv, const QString& banco, Mede mede)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return nosDoisMotores(banco, mede);
}

// An LMC report's bench as the "L.M.C." user of company 1: the data loaded by `carrega`, then for
// a month (June) and the year from `inicio`, `pares` runs of `tela` (answering its statements) and
// of `bare` over the range; the statements, the medians and the ratio printed under `titulo`.
template <class Carrega, class TelaFaixa, class BareFaixa>
void medeMesEAnoLmc(kvt::db::cConexao& con, const QString& titulo, int pares, const QDate& inicio, Carrega carrega, TelaFaixa tela,
                    BareFaixa bare)
{
    gConexao = &con;
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO DE BANCADA");
    gUsuario = 1;
    gNomeUsuario = QStringLiteral("L.M.C.");
    gNivelAcessoUsuario = 1;
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    carrega(con);
    std::printf("\n%s (medians of %d pairs)\n", qPrintable(titulo), pares);
    const struct {
        const char* nome;
        QDate de, ate;
    } faixas[] = {{"a month", QDate(inicio.year(), 6, 1), QDate(inicio.year(), 6, 30)}, {"a year", inicio, inicio.addDays(364)}};
    for (const auto& f : faixas) {
        Tempo bareT, telaT;
        int comandos = 0;
        for (int n = 0; n < pares; ++n) {
            comandos = tela(telaT, con, f.de, f.ate);
            bare(bareT, con, f.de, f.ate);
        }
        std::printf("  %s: %d statements\n", f.nome, comandos);
        std::printf("    bare SQL             %s\n", qPrintable(bareT.texto()));
        std::printf("    from the screen      %s\n", qPrintable(telaT.texto()));
        std::printf("      against the bare SQL         %s\n", qPrintable(telaT.razao(bareT)));
        std::fflush(stdout);
    }
    gConexao = nullptr;
}

}  // namespace kvt::bench
