// The Sintegra file of a busy month: 3 000 product lines on 600 invoices, 300 fuel deliveries on
// 150 notes, 2 000 products, 50 suppliers, written from its screen as the clerk runs it (checks,
// the reads, every line, the file renamed into place) against the bare queries of the same rows
// (the three sources of the period, and the products and suppliers they name). Runs on SQLite and,
// when KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_sintegra, dropped and made anew).
// Screen and bare queries run alternately in pairs; the medians (wall time and this thread's
// processor time) and the statements the screen costs are printed. Sizes: KAVETRA_BENCH_LINES
// (3000), KAVETRA_BENCH_PAIRS (5). Goal: within twice the bare queries.

#include "bench_relatorios.h"
#include "fiscal_reports/GeraArquivoSintegra.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

// The loader writes kLinhas / 5 invoices of five lines each, so 3000 gives 600. The division drops
// a remainder, so keep the size a multiple of five if the printed line count is to match the rows
// loaded.
const int kLinhas = tamanho("KAVETRA_BENCH_LINES", 3000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
// Suppliers 1 to 5 deliver fuel and 6 up to kFornecedores deliver products, so kFornecedores must
// stay above 5: the loader takes a remainder by kFornecedores - 5.
constexpr int kEntregas = 300, kProdutos = 2000, kFornecedores = 50;
// Both ends belong to the period. The loader spreads its rows with a remainder by 31, which
// reaches the last day and never leaves the month; a shorter month would need another divisor.
const QDate kInicio(2024, 5, 1), kFim(2024, 5, 31);

// Accepts the closing message of the run; any other message is a failure of the run.
class Balconista : public kvt::bench::Balconista {
public:
    int messageBox(const QString& text, int style, const QString& title) override
    {
        // The closing message names the file written on the line after.
        if (text.startsWith(u"O arquivo foi gerado com sucesso.")) return kvt::ui::vbOK;
        return kvt::bench::Balconista::messageBox(text, style, title);
    }
};

// Fills the tables once per engine, before any timing, inside one transaction. Every value is
// computed from the loop counters, so each run and each engine measures the same rows.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    kvt::bench::executa(con, QStringLiteral("INSERT INTO Empresas (Codigo, Nome, CGC, [Inscricao Estadual], Cidade, Estado, Telefone)"
                                            " VALUES (1, 'POSTO BENCH LTDA', '01234567000189', '10.123.456-7', 'GOIANIA', 'GO', '32125566')"));
    // Rates 1, 2 and 3 carry 6, 12 and 18. A product takes rate 1 + i % 3, so product 1 has rate
    // 2, that is 12. The series 'BE0001' is repeated in the join of bareDoMes and must agree with
    // it.
    for (int a = 1; a <= 3; ++a)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO Aliquota ([Serie Ecf], Codigo, Nome, [Aliquota Imposto]) VALUES ('BE0001', ?, ?, ?)"),
                            {a, QStringLiteral("ICMS %1").arg(a), kvt::Currency(a * 6)});
    // Adding f to the base number keeps the CGC at 14 digits. Every fifth supplier is registered
    // as ISENTO, so both forms of the state registration occur among the rows.
    for (int f = 1; f <= kFornecedores; ++f)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO Fornecedor (Empresa, Codigo, Nome, CGC, Estado, [Inscricao Estadual]) VALUES (1, ?, ?, ?, 'GO', ?)"),
                            {f, QStringLiteral("FORNECEDOR %1").arg(f), QStringLiteral("%1").arg(11222333000100LL + f),
                             f % 5 == 0 ? QStringLiteral("ISENTO") : QStringLiteral("10.%1-7").arg(f)});
    {
        InsercaoEmLotes p(con, QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, [Codigo da Aliquota]) VALUES "), 400);
        for (int i = 1; i <= kProdutos; ++i) p.linha({i, QStringLiteral("PRODUTO DE LOJA %1").arg(i), QStringLiteral("UN"), 1 + i % 3});
        p.fim();
    }
    // The blank after each letter is part of the code. The pumps and the deliveries take their
    // codes from this one array, so the two tables agree; pump b + 1 sells product b + 1.
    const char* combustiveis[] = {"G ", "D ", "A "};
    for (int b = 0; b < 3; ++b)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO Bomba (Empresa, Codigo, [Tipo de Combustivel], [Codigo do Produto]) VALUES (1, ?, ?, ?)"),
                            {b + 1, QString::fromLatin1(combustiveis[b]), b + 1});
    {
        InsercaoEmLotes e(con, QStringLiteral("INSERT INTO Entrada_Combustivel_LMC (Empresa, Data, [Tipo de Combustivel], [Numero da Nota],"
                                              " [Codigo do Fornecedor], Ordem, Quantidade, [Valor da Entrada], Modelo, Serie) VALUES "),
                          200);
        // Two successive deliveries share a note and a supplier and differ in Ordem. For i = 7: 8
        // May, fuel "D ", note 5003, supplier 4, Ordem 2, value 26007.
        for (int i = 0; i < kEntregas; ++i)
            e.linha({1, kInicio.addDays(i % 31), QString::fromLatin1(combustiveis[i % 3]), QString::number(5000 + i / 2), 1 + (i / 2) % 5,
                     i % 2 + 1, kvt::Currency(5000), kvt::Currency(26000 + i), QStringLiteral("55"), QStringLiteral("1")});
        e.fim();
    }
    {
        InsercaoEmLotes l(con, QStringLiteral("INSERT INTO Entrada_Produto (Empresa, [Data da Entrada], [Codigo do Produto], [Numero do Documento],"
                                              " [Tipo da Entrada], Quantidade, [Total do Custo], [Codigo do Fornecedor], CFOP, Modelo, Serie) VALUES "),
                          200);
        InsercaoEmLotes c(con, QStringLiteral("INSERT INTO EntradaProdutoCabecalho (Empresa, [Data da Entrada], [Numero do Documento],"
                                              " [Codigo do Fornecedor], [Tipo da Entrada], [Total da Nota], CFOP, Modelo, Serie) VALUES "),
                          200);
        // Each pass writes five lines and their header with the same date, document, supplier,
        // CFOP and model. The line costs 10 to 14 add up to the 60 of the header, so a change to
        // one amount needs the other changed too. Products run on from invoice to invoice and
        // start again at 1 when n reaches 400, so at the default sizes all 2000 are named.
        for (int n = 0; n < kLinhas / 5; ++n) {
            const QDate dia = kInicio.addDays(n % 31);
            const QString doc = QString::number(10000 + n);
            // Gives suppliers 6 to 50: n = 44 gives 50 and n = 45 is back at 6.
            const int fornecedor = 6 + n % (kFornecedores - 5);
            // Every fiftieth document a freight bill, of a transport document's model.
            const bool frete = n % 50 == 0;
            const QString cfop = frete ? QStringLiteral("1353") : QStringLiteral("1102");
            const QString modelo = frete ? QStringLiteral("08") : QStringLiteral("55");
            for (int k = 0; k < 5; ++k)
                l.linha({1, dia, 1 + (n * 5 + k) % kProdutos, doc, 1, kvt::Currency(2), kvt::Currency(10 + k), fornecedor, cfop,
                         modelo, QStringLiteral("1")});
            c.linha({1, dia, doc, fornecedor, 1, kvt::Currency(60), cfop, modelo, QStringLiteral("1")});
        }
        l.fim();
        c.fim();
    }
    con.ConfirmaTransacao();
}

// The same rows read bare: the three sources of the period and what they name.
int bareDoMes(cConexao& con)
{
    const kvt::db::Params p{1, kInicio, kFim};
    // The added 1 is the Tipo da Entrada that the loader writes on every product line and header.
    // The values must stand in the order of the question marks in the queries.
    const kvt::db::Params pt{1, kInicio, kFim, 1};
    int linhas = 0;
    // At the default sizes the five queries return 300 + 3000 + 600 + 2000 + 50 = 5950 rows. The
    // IN subquery yields a product once however many lines name it, and the supplier query has no
    // period, so it takes a single parameter.
    for (const auto& [sql, params] : std::initializer_list<std::pair<QString, kvt::db::Params>>{
             {QStringLiteral("SELECT Data, [Tipo de Combustivel], [Numero da Nota], [Codigo do Fornecedor], Quantidade, [Valor da Entrada],"
                             " Modelo, Serie, Ordem FROM Entrada_Combustivel_LMC WHERE Empresa = ? AND Data BETWEEN ? AND ?"), p},
             {QStringLiteral("SELECT [Data da Entrada], [Codigo do Produto], [Numero do Documento], [Codigo do Fornecedor], Quantidade,"
                             " [Total do Custo], CFOP, Modelo, Serie FROM Entrada_Produto WHERE Empresa = ? AND [Data da Entrada]"
                             " BETWEEN ? AND ? AND [Tipo da Entrada] = ?"), pt},
             {QStringLiteral("SELECT [Data da Entrada], [Numero do Documento], CFOP, Modelo, Serie, [Codigo do Fornecedor], [Total da Nota]"
                             " FROM EntradaProdutoCabecalho WHERE Empresa = ? AND [Data da Entrada] BETWEEN ? AND ? AND [Tipo da Entrada] = ?"), pt},
             {QStringLiteral("SELECT p.Codigo, p.Nome, p.Unidade, a.[Aliquota Imposto] FROM Produto p LEFT JOIN Aliquota a ON"
                             " a.Codigo = p.[Codigo da Aliquota] AND a.[Serie Ecf] = 'BE0001' WHERE p.Codigo IN (SELECT [Codigo do Produto]"
                             " FROM Entrada_Produto WHERE Empresa = ? AND [Data da Entrada] BETWEEN ? AND ? AND [Tipo da Entrada] = ?)"), pt},
             {QStringLiteral("SELECT Codigo, CGC, [Inscricao Estadual], Estado FROM Fornecedor WHERE Empresa = ?"), {1}},
         }) {
        const auto rs = con.AbreRecordset(sql, params);
        if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        linhas += rs.count();
    }
    return linhas;
}

void mede(cConexao& con, const char* motor)
{
    QTemporaryDir raiz;
    // The drive paths below resolve under this temporary folder, which is deleted with its
    // contents when the function returns. The root has to be set before the folder is made and
    // before toLocal is called.
    kvt::paths::setRoot(raiz.path());
    kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net"));
    kvt::paths::setCurrentDir(QStringLiteral("C:\\Varneto.Net"));
    // The screen is constructed without a connection or company, so both globals are set before it
    // is opened. Company 1 is the one all the loaded rows belong to.
    gConexao = &con;
    gEmpresa = 1;
    carrega(con);
    Tempo bareT, telaT;
    int comandos = 0, linhas = 0;
    qint64 bytes = 0;
    // The name is fixed here and holds the month and year of the period. If the dates typed below
    // change, this must follow, or the size check after the run ends in "no file".
    const QString arquivo = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Sintegra_05_2024_PostoBench.TXT"));
    for (int n = 0; n < kPares; ++n) {
        // The bare queries go first in each pair, so the screen runs after the same connection has
        // just read those rows.
        bareT.corre([&] { linhas = bareDoMes(con); });
        Balconista balconista;
        // The installed pointer refers to a local of this pass. It is set before the screen exists
        // and cleared after the inner block has destroyed the screen, so no message can reach a
        // dead object.
        kvt::ui::install(&balconista);
        {
            kvt::fiscal_reports::GeraArquivoSintegra tela;
            tela.show();
            QApplication::processEvents();
            // These texts are kInicio and kFim written as day/month/year; both sides must cover
            // the same period for the ratio to mean anything.
            tela.msk_data_i->setText(QStringLiteral("01/05/2024"));
            tela.msk_data_f->setText(QStringLiteral("31/05/2024"));
            // Reset after the screen is shown and filled in, so statements issued while opening it
            // are not counted.
            con.resetStatementCount();
            // click() runs directly connected handlers before it returns, so the timed call spans
            // the work of the button and not the opening of the screen.
            telaT.corre([&] { tela.cmd_ok->click(); });
            comandos = con.statementCount();
        }
        kvt::ui::install(nullptr);
        // QFileInfo gives size 0 for a file that does not exist, so one test catches both a
        // missing and an empty file. Removing the file afterwards keeps a later pass from
        // succeeding on an old one.
        bytes = QFileInfo(arquivo).size();
        if (bytes <= 0) falha(QStringLiteral("run"), QStringLiteral("no file"));
        QFile::remove(arquivo);
    }
    std::printf("\n%s: %d product lines, %d deliveries, %d products (medians of %d pairs)\n", motor, kLinhas, kEntregas, kProdutos, kPares);
    // The times come from all pairs, while the rows, statements and bytes are those of the last
    // pair.
    std::printf("  bare queries      %s, %d rows\n", qPrintable(bareT.texto()), linhas);
    std::printf("  from the screen   %s, %d statements, %lld bytes written\n", qPrintable(telaT.texto()), comandos, bytes);
    std::printf("    against the bare queries  %s\n", qPrintable(telaT.razao(bareT)));
    std::fflush(stdout);
    // The connection belongs to the caller, so the global must not keep pointing at it after the
    // return.
    gConexao = nullptr;
}

}  // namespace

// mede is passed as a callback and sets up its own root folder, globals and rows, so it can be
// called again with another connection.
int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_sintegra"), mede); }
