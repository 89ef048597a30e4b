// The two payables print scripts over 200 000 rows: the settlement listing of a year of every
// company's settlements ("Unifica empresas") and the payables conference of a year of typed
// payables, each run from its screen as the clerk runs it (checks, printer choice, audit row, the
// one query, every line of the script, the preview opened on it), against the bare query of the
// same rows (through the program's connection, and on the driver alone with every field read);
// then the preview opened alone on the script the screen wrote, so what the listing
// costs without it shows too. Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL
// (database kvt_bench_pagar, dropped and made anew). Screen and bare query run alternately in
// pairs; the medians (wall time, and this thread's processor time: the machine may be shared) and
// the statements each report costs are printed. Sizes: KAVETRA_BENCH_ROWS (200000),
// KAVETRA_BENCH_PAIRS (5). Goal: each report within twice its bare query.

#include "bench_relatorios.h"
#include "payables/relatorio_pagar_texto.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

using kvt::db::cConexao;
using kvt::bench::Balconista;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::mediana;
using kvt::bench::processadorMs;
using kvt::bench::tamanho;
using kvt::bench::Tempo;

namespace {

const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 200000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    for (int e = 1; e <= 4; ++e)
        con.ExecutaSQL(QStringLiteral("INSERT INTO Empresas (Codigo, Nome) VALUES (?, ?)"), {e, QStringLiteral("POSTO %1").arg(e)});
    for (int c = 1; c <= 20; ++c)
        con.ExecutaSQL(QStringLiteral("INSERT INTO Contas (Codigo, Nome) VALUES (?, ?)"), {c, QStringLiteral("CONTA %1").arg(c)});
    for (int l = 1; l <= 5; ++l)
        con.ExecutaSQL(QStringLiteral("INSERT INTO Local_Cobrancas (Codigo, Nome) VALUES (?, ?)"), {l, QStringLiteral("LOCAL %1").arg(l)});
    constexpr int kLote = 400;
    for (const char* tabela : {"Baixa_Pagar", "Contas_Pagar"}) {
        const bool baixa = qstrcmp(tabela, "Baixa_Pagar") == 0;
        InsercaoEmLotes lotes(con,
                              QStringLiteral("INSERT INTO %1 (Empresa, Registro, Codigo_Fornecedor, Nome_Fornecedor,"
                                             " Data_Emissao, Data_Vencimento, Valor, Numero_Documento, Local_Cobranca,"
                                             " Codigo_Conta, Complemento, [Data da Digitacao]%2) VALUES ")
                                  .arg(QString::fromLatin1(tabela),
                                       baixa ? QStringLiteral(", Data_Pagamento, Valor_Pagamento, [Tipo de Baixa]") : QString()),
                              kLote);
        for (int i = 0; i < kLinhas; ++i) {
            const QDate dia = QDate(2024, 1, 1).addDays(i % 366);
            kvt::db::Params p{1 + i % 4, i + 1, 1 + i % 50, QStringLiteral("FORNECEDOR %1").arg(1 + i % 50, 3, 10, QLatin1Char('0')),
                              dia.addDays(-10), dia, kvt::Currency(100 + i % 900), QString::number(100000 + i), 1 + i % 5,
                              1 + i % 20, QStringLiteral("COMPLEMENTO DA CONTA %1").arg(i), dia};
            if (baixa) p.insert(p.end(), {dia, kvt::Currency(100 + i % 900), 1 + i % 4});
            lotes.linha(p);
        }
        lotes.fim();
    }
    con.ConfirmaTransacao();
}

template <class Tela>
void par(cConexao& con, const char* nome, const QString& bare, const kvt::db::Params& params, int campos, bool unifica)
{
    Tempo bareT, cruT, telaT, previewT;
    int comandos = 0, linhas = 0;
    for (int n = 0; n < kPares; ++n) {
        linhas = kvt::bench::bare(bareT, con, bare, params);
        if (kvt::bench::bareCru(cruT, con, bare, params, campos) != linhas)
            falha(QStringLiteral("bare"), QStringLiteral("%1: row counts differ").arg(QString::fromLatin1(nome)));

        Balconista balconista;
        kvt::ui::install(&balconista);
        {
            Tela tela;
            tela.show();
            QApplication::processEvents();
            tela.msk_data->setText(QStringLiteral("31/12/2024"));
            tela.msk_data_i->setText(QStringLiteral("01/01/2024"));
            tela.msk_data_f->setText(QStringLiteral("31/12/2024"));
            if (unifica) tela.template findChild<QCheckBox*>(QStringLiteral("chkUnificaEmpresa"))->setChecked(true);
            con.resetStatementCount();
            telaT.corre([&] { tela.cmd_visualizar->click(); });
            comandos = con.statementCount();
        }
        if (balconista.modais != 2 || balconista.mostrado.isEmpty())
            falha(QStringLiteral("run"), QStringLiteral("%1: no preview").arg(QString::fromLatin1(nome)));
        // The preview's opening alone, on the script the screen left.
        QString roteiro = QFileInfo(balconista.mostrado).fileName();
        roteiro[11] = u'P';
        gString = QStringLiteral("0") + roteiro + QStringLiteral("|@|Bench|@|");
        QElapsedTimer t;
        t.start();
        const double cpu = processadorMs();
        {
            frm_preview preview;
            if (!preview.arquivoLido() || preview.paginas() == 0) falha(QStringLiteral("preview"), roteiro);
            previewT.mede(t, cpu);
        }
        kvt::ui::install(nullptr);
        QFile::remove(balconista.mostrado);
        QFile::remove(ArquivoImpressaoLocal(roteiro));
    }
    std::vector<double> sem;
    for (size_t i = 0; i < telaT.ms.size(); ++i) sem.push_back(telaT.ms[i] - previewT.ms[i]);
    const double base = std::max(0.001, mediana(bareT.ms)), cru = std::max(0.001, mediana(cruT.ms));
    std::printf("  %s: %d rows, %d statements (the audit row, the query)\n", nome, linhas, comandos);
    std::printf("    bare query           %s\n", qPrintable(bareT.texto()));
    std::printf("    on the driver alone  %s\n", qPrintable(cruT.texto()));
    std::printf("    from the screen      %s\n", qPrintable(telaT.texto()));
    std::printf("      against the bare query       %s\n", qPrintable(telaT.razao(bareT)));
    std::printf("      against the driver alone     %s\n", qPrintable(telaT.razao(cruT)));
    std::printf("    the preview opening  %s\n", qPrintable(previewT.texto()));
    std::printf("    without the preview  %7.1f ms: %.2fx the bare query, %.2fx the driver alone\n", mediana(sem),
                mediana(sem) / base, mediana(sem) / cru);
    std::fflush(stdout);
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    gDataDef = QDate(2024, 12, 31);
    gNomeEmpresa = QStringLiteral("POSTO BENCH");
    carrega(con);
    DefineImpressoraAtual(QStringLiteral("HP LASER BENCH"));
    std::printf("\n%s: %d rows a table (medians of %d pairs)\n", motor, kLinhas, kPares);
    par<kvt::payables::lst_baixa_pagar>(
        con, "settlement listing",
        QStringLiteral("SELECT t.Empresa, t.Nome_Fornecedor, t.Data_Pagamento, t.Valor_Pagamento, t.Numero_Documento,"
                       " t.Data_Emissao, t.Complemento, l.Nome FROM Baixa_Pagar t LEFT JOIN Local_Cobrancas l"
                       " ON l.Codigo = t.Local_Cobranca WHERE t.Data_Pagamento >= ? AND t.Data_Pagamento <= ?"
                       " ORDER BY t.Data_Pagamento, t.Nome_Fornecedor, t.Registro, t.Empresa"),
        {QDate(2024, 1, 1), QDate(2024, 12, 31)}, 8, true);
    par<kvt::payables::emissao_conta_pagar_conferencia>(
        con, "payables conference",
        QStringLiteral("SELECT t.Empresa, t.Nome_Fornecedor, t.Data_Emissao, t.Data_Vencimento, t.Valor, t.Numero_Documento,"
                       " t.Complemento, t.[Data da Digitacao], c.Codigo, c.Nome FROM Contas_Pagar t"
                       " JOIN Empresas e ON e.Codigo = t.Empresa LEFT JOIN Contas c ON c.Codigo = t.Codigo_Conta"
                       " WHERE t.Empresa <= 12 AND t.[Data da Digitacao] >= ? AND t.[Data da Digitacao] <= ? AND t.Empresa <> ?"
                       " ORDER BY t.Empresa, t.[Data da Digitacao], t.Registro"),
        {QDate(2024, 1, 1), QDate(2024, 12, 31), 5}, 10, false);
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_pagar"), mede); }
