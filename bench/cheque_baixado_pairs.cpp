// The settled-cheque lookup over 500 000 settled cheques: a day's cheques searched from the lookup
// as the clerk searches them (the condition checked and bound, the one query, every row written
// into the grid, the condition kept), against the bare query of the same rows (through the
// program's connection, and on the driver alone with every field read). Runs on SQLite and, when KAVETRA_PG_HOST is set, on
// PostgreSQL (database kvt_bench_cheque, dropped and made anew). Lookup and bare query run
// alternately in pairs; the medians (wall time, and this thread's processor time) and the
// statements a search costs are printed. Sizes: KAVETRA_BENCH_ROWS (500000), KAVETRA_BENCH_PAIRS (7).
// Goal: the search within twice its bare query.

#include "bench_relatorios.h"
#include "cheques/consulta_cheque.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>

using kvt::bench::Balconista;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 500000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 7);
const QDate kInicio(2023, 1, 1);
constexpr int kDias = 365;

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    InsercaoEmLotes lotes(con,
                          QStringLiteral("INSERT INTO Baixa_Cheque (Empresa, [Data de Emissao], [Numero da Conta], [Numero do Cheque],"
                                         " Periodo, [Tipo do Movimento], Agencia, Valor, [Data do Vencimento], Emitente,"
                                         " [Ordem da Digitacao], [Codigo de Barra 1], [Codigo de Barra 2], [Codigo de Barra 3],"
                                         " [Banco Agencia], [Data do Pagamento]) VALUES "),
                          300);
    for (int i = 0; i < kLinhas; ++i) {
        const QDate emissao = kInicio.addDays(i % kDias);
        lotes.linha({1 + i % 2, emissao, QString::number(1000000 + i / kDias), QString::number(100000 + i % 7919),
                     QString::number(1 + i % 4), QString::number(1 + i % 3), QStringLiteral("0450"), kvt::Currency(50 + i % 950),
                     emissao.addDays(30), QStringLiteral("EMITENTE DO CHEQUE %1").arg(i % 5000, 4, 10, QLatin1Char('0')), 1 + i % 40,
                     QStringLiteral("23704502"), QStringLiteral("0180000005"), QStringLiteral("123456789012"),
                     QStringLiteral("2370450"), emissao.addDays(30)});
    }
    lotes.fim();
    con.ConfirmaTransacao();
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    gDataDef = kInicio.addDays(kDias);
    carrega(con);
    const QDate dia = kInicio.addDays(200);
    const QString bare = QStringLiteral(
        "SELECT [Data de Emissao], [Numero da Conta], [Numero do Cheque], Periodo, [Tipo do Movimento], Agencia, Valor,"
        " [Data do Vencimento], Emitente, [Ordem da Digitacao], [Codigo de Barra 1], [Codigo de Barra 2], [Codigo de Barra 3],"
        " [Banco Agencia] FROM Baixa_Cheque WHERE Baixa_Cheque.Empresa = ? AND Baixa_Cheque.[Data de Emissao] = ?"
        " ORDER BY [Data do Vencimento], [Data de Emissao], Periodo, [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]");
    const kvt::db::Params params{1, dia};
    Tempo bareT, cruT, telaT;
    int linhas = 0, comandos = 0, grade = 0;
    Balconista balconista;
    kvt::ui::install(&balconista);
    for (int n = 0; n < kPares; ++n) {
        linhas = kvt::bench::bare(bareT, con, bare, params);
        if (kvt::bench::bareCru(cruT, con, bare, params, 14) != linhas) falha(QStringLiteral("bare"), QStringLiteral("row counts differ"));
        kvt::cheques::consulta_cheque_baixado tela;
        tela.show();
        QApplication::processEvents();
        tela.cbo_campo->setCurrentIndex(tela.cbo_campo->findText(QStringLiteral("Data de Emissao")));
        tela.cbo_operador->setCurrentIndex(tela.cbo_operador->findText(QStringLiteral("Igual")));
        tela.txt_condicao->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
        con.resetStatementCount();
        // Up to the grid filled; its painting is the event loop's, afterwards.
        telaT.corre([&] { tela.cmd_ok->click(); });
        comandos = con.statementCount();
        grade = tela.MSFlexGrid1->rowCount();
    }
    kvt::ui::install(nullptr);
    if (grade != linhas) falha(QStringLiteral("lookup"), QStringLiteral("%1 rows in the grid, %2 in the query").arg(grade).arg(linhas));
    std::printf("\n%s: %d settled cheques (medians of %d pairs)\n", motor, kLinhas, kPares);
    std::printf("  a day's cheques: %d rows, %d statements (the query, the saved condition)\n", linhas, comandos);
    std::printf("    bare query           %s\n", qPrintable(bareT.texto()));
    std::printf("    on the driver alone  %s\n", qPrintable(cruT.texto()));
    std::printf("    from the lookup      %s\n", qPrintable(telaT.texto()));
    std::printf("      against the bare query       %s\n", qPrintable(telaT.razao(bareT)));
    std::printf("      against the driver alone     %s\n", qPrintable(telaT.razao(cruT)));
    std::fflush(stdout);
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_cheque"), mede); }
