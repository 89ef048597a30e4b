// The post-dated cheque list by due date and the deposit diskette's custody file over 200 000
// cheques: the list run from its screen as the clerk runs it (checks, printer choice, audit row,
// the one query, every line of the script, the preview opened on it) and the custody file's
// records built, each against the bare query of the same rows. Runs on SQLite and, when
// KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_cheques, dropped and made anew). Program
// and bare query run alternately in pairs; the medians and the statements each costs are printed.
// Sizes: KAVETRA_BENCH_ROWS (200000), KAVETRA_BENCH_PAIRS (5). Goal: each within twice its bare query.

#include "bench_relatorios.h"
#include "cheques/gera_disquete_deposito.h"
#include "cheques/lst_cheque.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <vector>

using kvt::db::cConexao;
using kvt::bench::Balconista;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::bench::Tempo;

namespace {

// Spread evenly over ten companies: the default gives 20000 cheques to each, about 55 for each day
// of issue.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 200000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    InsercaoEmLotes lotes(con,
                          QStringLiteral("INSERT INTO Movimento_Cheque (Empresa, [Data de Emissao], [Numero da Conta],"
                                         " [Numero do Cheque], Periodo, [Tipo do Movimento], Valor, [Data do Vencimento],"
                                         " Emitente, [Ordem da Digitacao], [Codigo de Barra 1], [Codigo de Barra 2],"
                                         " [Codigo de Barra 3]) VALUES "),
                          300);
    for (int i = 0; i < kLinhas; ++i) {
        // Company and day of issue come from different digits of i, so each block of ten cheques
        // shares a day and covers the ten companies. 2024 has 366 days, hence the modulus.
        const int empresa = 1 + i % 10;
        const QDate emissao = QDate(2024, 1, 1).addDays((i / 10) % 366);
        // One cheque in seven falls due on its day of issue, so it is not post-dated and both
        // reports' queries leave it out; the others fall due 5 to 64 days later. Cheque 1230
        // belongs to company 1, is issued on 3 May and, with 1230 % 7 = 5 and 1230 % 60 = 30,
        // falls due 35 days later, on 7 June.
        lotes.linha({empresa, emissao, QString::number(100000 + i % 997), QString::number(i), QString::number(1 + i % 4),
                     QString::number(1 + i % 3), kvt::Currency(50 + i % 950), emissao.addDays(i % 7 ? 5 + i % 60 : 0),
                     QStringLiteral("EMITENTE %1").arg(i % 5000), i, QStringLiteral("23703452"), QStringLiteral("0180009014"),
                     QStringLiteral("712207715334")});
    }
    lotes.fim();
    con.ConfirmaTransacao();
}

// Runs three timings in each pair: the bare query, the screen's whole run and the preview opened
// by itself on the same script, so that the preview's share can be taken out of the screen's time.
void lista(cConexao& con)
{
    const QString bare = QStringLiteral(
        "SELECT [Data do Vencimento], [Data de Emissao], Valor, Periodo, [Numero da Conta], [Numero do Cheque], Emitente,"
        " [Tipo do Movimento] FROM Movimento_Cheque WHERE Empresa = ? AND [Data do Vencimento] >= ?"
        " AND [Data do Vencimento] <= ? AND Periodo >= ? AND Periodo <= ? AND [Data de Emissao] <> [Data do Vencimento]"
        " ORDER BY [Data do Vencimento], [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao],"
        " [Numero da Conta], [Numero do Cheque]");
    // These must select what the screen is told to list below: company 1 as in gEmpresa, the whole
    // of 2024 and periods 1 to 4. The periods are bound as text, as the load stores them.
    const kvt::db::Params params{1, QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("1"), QStringLiteral("4")};
    Tempo bareT, telaT, previewT;
    int linhas = 0, comandos = 0;
    for (int n = 0; n < kPares; ++n) {
        linhas = kvt::bench::bare(bareT, con, bare, params);
        // A new one for each pair, so the modal count and the script name checked below belong to
        // this run.
        Balconista balconista;
        kvt::ui::install(&balconista);
        {
            kvt::cheques::lst_cheque tela;
            tela.show();
            // Lets the events of showing the screen run now, outside the timed click.
            QApplication::processEvents();
            tela.msk_data_i->setText(QStringLiteral("01/01/2024"));
            tela.msk_data_f->setText(QStringLiteral("31/12/2024"));
            tela.optVencimento->setChecked(true);
            tela.cbo_periodo_f->setCurrentIndex(3);
            // Leaves out the statements spent on opening the screen and on the bare query, which
            // uses the same connection.
            con.resetStatementCount();
            telaT.corre([&] { tela.cmd_visualizar->click(); });
            comandos = con.statementCount();
        }
        if (balconista.modais != 2 || balconista.mostrado.isEmpty()) falha(QStringLiteral("run"), QStringLiteral("no preview"));
        // The preview's opening alone, on the script the screen left.
        QString roteiro = QFileInfo(balconista.mostrado).fileName();
        // The preview is opened on the name with P as its twelfth character, counting from zero in
        // the index, so the name must have at least twelve. The constructor takes no argument: the
        // script reaches it through gString, which has to be filled first.
        roteiro[11] = u'P';
        gString = QStringLiteral("0") + roteiro + QStringLiteral("|@|Bench|@|");
        previewT.corre([&] {
            frm_preview preview;
            if (!preview.arquivoLido() || preview.paginas() == 0) falha(QStringLiteral("preview"), roteiro);
        });
        kvt::ui::install(nullptr);
        // Removes both the script shown and the file under the changed name, so that the pairs do
        // not leave files behind.
        QFile::remove(balconista.mostrado);
        QFile::remove(ArquivoImpressaoLocal(roteiro));
    }
    std::printf("  cheque list by due date: %d rows, %d statements (the audit row, the query)\n", linhas, comandos);
    std::printf("    bare query           %s\n", qPrintable(bareT.texto()));
    std::printf("    from the screen      %s: %s\n", qPrintable(telaT.texto()), qPrintable(telaT.razao(bareT)));
    std::vector<double> sem;
    // Subtracts run by run, which needs one entry of each timing per pair, and takes the median
    // afterwards. Screens of 100, 140 and 120 ms with previews of 30, 60 and 60 ms leave 70, 80
    // and 60, a median of 70; subtracting the medians would give 60.
    for (size_t i = 0; i < telaT.ms.size(); ++i) sem.push_back(telaT.ms[i] - previewT.ms[i]);
    std::printf("    the preview opening  %s\n", qPrintable(previewT.texto()));
    // The floor of 0.001 ms keeps the division defined when the bare median is zero.
    std::printf("    without the preview  %7.1f ms: %.2fx the bare query\n", kvt::bench::mediana(sem),
                kvt::bench::mediana(sem) / std::max(0.001, kvt::bench::mediana(bareT.ms)));
}

void disquete(cConexao& con)
{
    // The ten companies and the whole year of issue are in range, so six cheques in seven qualify:
    // 171428 of the default 200000.
    const QString bare = QStringLiteral(
        "SELECT Empresa, [Data do Vencimento], Valor, [Codigo de Barra 1], [Codigo de Barra 2], [Codigo de Barra 3]"
        " FROM Movimento_Cheque WHERE Empresa >= ? AND Empresa <= ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?"
        " AND [Data do Vencimento] > [Data de Emissao] ORDER BY Empresa, [Data do Vencimento], [Data de Emissao], Periodo,"
        " [Tipo do Movimento], [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]");
    const kvt::db::Params params{1, 10, QDate(2024, 1, 1), QDate(2024, 12, 31)};
    Tempo bareT, arquivoT;
    int linhas = 0, registros = 0, comandos = 0;
    for (int n = 0; n < kPares; ++n) {
        linhas = kvt::bench::bare(bareT, con, bare, params);
        // Reset after the bare query, so the count covers just the building of the records.
        con.resetStatementCount();
        arquivoT.corre([&] { registros = int(kvt::cheques::RegistrosCustodia(QDate(2024, 1, 1), QDate(2024, 12, 31)).size()); });
        comandos = con.statementCount();
    }
    std::printf("  custody file: %d cheques, %d records, %d statements\n", linhas, registros, comandos);
    std::printf("    bare query           %s\n", qPrintable(bareT.texto()));
    std::printf("    the records          %s: %s\n", qPrintable(arquivoT.texto()), qPrintable(arquivoT.razao(bareT)));
}

void mede(cConexao& con, const char* motor)
{
    // The screen and RegistrosCustodia are not handed a connection or a company, so these globals
    // must be set before the load and the runs. Company 1 here has to agree with the bare query of
    // the list.
    gConexao = &con;
    gEmpresa = 1;
    gDataDef = QDate(2024, 12, 31);
    gNomeEmpresa = QStringLiteral("POSTO BENCH");
    carrega(con);
    DefineImpressoraAtual(QStringLiteral("HP LASER BENCH"));
    std::printf("\n%s: %d cheques (medians of %d pairs)\n", motor, kLinhas, kPares);
    lista(con);
    disquete(con);
    std::fflush(stdout);
    // The connection belongs to the caller, so the global pointer is not left set once this run
    // ends.
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_cheques"), mede); }
