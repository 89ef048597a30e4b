// The office's cheque lists and the bank deposit from the program's start on the demo
// installation: each list previewed from the Relatórios menu against the table's sum, the deposit
// summaries and slips of both stations, and the diskette written to A:.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "cheques/emissao_cliente_cheque.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Previews the cheque lists and deposit summaries, prints the deposit slips to PDF and writes the
// deposit files to drive A:, comparing most totals with sums taken from the database during the
// test. Every step follows one pattern: open the screen from a menu, queue the expected dialogs on
// ui, press the key that runs it, then examine what was captured. The second test opens a customer
// report directly, without a menu item. Since answers are queued, they must be given in the order
// in which the program asks.
class ChequesDepositoPrograma : public ProgramaAbertoTest {
protected:
    // Gives the query's sum in the text form a report prints, thousands separator and two decimals
    // included, so that it can be searched for as plain text.
    static QString soma(const QString& sql)
    {
        return Format(gConexao->ExecutaEscalar(sql).toCurrency(), QStringLiteral("###,###,##0.00"));
    }
};

TEST_F(ChequesDepositoPrograma, TheManagerPreviewsEachChequeListAndWritesTheDiskette)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    struct Lista {
        const char* menu;
        const char* tela;
        const char* inicio;   // the range's first day typed, or none
        const char* titulo;
        const char* soma;     // the table's sum the list totals
    };
    // One row per list, with a query that selects the same cheques as the screen's range. The
    // post-dated list covers the 14/06 issues and leaves out cheques due on their day of issue.
    // The deposit list adds the at-sight cheques from 14/06 to the post-dated ones due on 14/06 or
    // 15/06; COALESCE is needed there because SUM over no rows is NULL, and NULL would swallow the
    // other half of the addition.
    const Lista listas[] = {
        {"Cheques Pré-Datados", "lst_cheque", nullptr, "Relatório de Cheque Pré-Datado",
         "SELECT SUM(Valor) FROM Movimento_Cheque WHERE Empresa = 1 AND [Data de Emissao] = '2024-06-14'"
         " AND [Data do Vencimento] <> [Data de Emissao]"},
        {"Cheques para Depósito", "lst_cheque_avista", "14/06/2024", "Relatório de Cheque à Vista",
         "SELECT (SELECT SUM(Valor) FROM Movimento_Cheque_Avista WHERE Empresa = 1 AND [Data de Emissao] >= '2024-06-14')"
         " + (SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cheque WHERE Empresa = 1 AND [Data do Vencimento] >= '2024-06-14'"
         " AND [Data do Vencimento] <= '2024-06-15')"},
        {"Cheques Devolvidos", "lst_cheque_devolvido", "01/06/2024", "Relatório de Cheque Devolvido",
         "SELECT SUM(Valor) FROM Movimento_Cheque_Devolvido WHERE Empresa = 1"},
        {"Baixa de Cheques Devolvidos", "lst_baixa_cheque_devolvido", "01/06/2024", "Relatório de Baixa de Cheque Devolvido",
         "SELECT SUM([Valor Pago Dinheiro] + [Valor Pago Cheque a Vista] + [Valor Pago Cheque a Prazo])"
         " FROM Baixa_Cheque_Devolvido WHERE Empresa = 1"},
        {"Cheques Devolvidos Descontados", "lst_baixa_cheque_devolvido_descontado", nullptr,
         "Relatório dos Cheques Devolvido Descontado", "SELECT SUM(Valor) FROM Baixa_Cheque_Devolvido_Descontado WHERE Empresa = 1"},
    };
    for (const Lista& l : listas) {
        SCOPED_TRACE(l.tela);
        principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QString::fromUtf8(l.menu)));
        QWidget* tela = aberta(QString::fromLatin1(l.tela));
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        // Without a first day in the table, the date the screen proposes is kept.
        if (l.inicio) d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(l.inicio));
        // The sum for this list has no shift condition, so the last shift is set to 4 to bring in
        // the later shifts too.
        if (QByteArray(l.tela) == "lst_cheque") d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("4"));
        // A new object for each list, so a title or text captured for the previous one can't
        // satisfy the checks.
        RespostasRelatorio r(ui);
        r.aceitaImpressora();
        r.esperaPreview();
        d.key(Qt::Key_F9);
        EXPECT_EQ(r.titulo, QString::fromUtf8(l.titulo));
        const QString total = soma(QString::fromLatin1(l.soma));
        // Guards the next check: 0,00 could turn up in a report for many reasons, so finding it
        // would prove nothing.
        EXPECT_NE(total, QStringLiteral("0,00"));
        EXPECT_TRUE(r.roteiro.contains(total.toLatin1())) << total.toStdString();
        d.click(QStringLiteral("cmd_sair"));
    }

    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Sumário p/ Depósito Bancário")));
    QWidget* sumario = aberta(QStringLiteral("lst_cheque_deposito_bancario"));
    ASSERT_TRUE(sumario);
    ScreenDriver s(sumario);
    // One F9 raises a single printer choice and then two previews. The order of the esperaPreview
    // calls decides which object gets which: the batches come first, the slips second.
    RespostasRelatorio lotes(ui), borderos(ui);
    lotes.aceitaImpressora();
    lotes.esperaPreview();
    borderos.esperaPreview();
    s.key(Qt::Key_F9);
    EXPECT_TRUE(lotes.roteiro.contains("| 0345 | 0001 | 0002 |    1 |          96,75 |"));
    EXPECT_TRUE(borderos.roteiro.contains("| 8120 | 0001 | 0002 |    1 |         780,00 |"));
    s.click(QStringLiteral("cmd_sair"));

    // Both slips of both stations, drawn on the printer into a PDF file.
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    for (const char* menu : {"Borderô de Depósito (Custódia)", "Borderô de Depósito (À Vista)"}) {
        SCOPED_TRACE(menu);
        principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QString::fromUtf8(menu)));
        // The screen is taken as the active window because the loop knows only its caption, not
        // its object name.
        QWidget* slip = QApplication::activeWindow();
        ASSERT_TRUE(slip);
        ScreenDriver b(slip);
        RespostasRelatorio r(ui);
        r.aceitaImpressora();
        const QString pdf = QDir(kvt::paths::root()).filePath(QStringLiteral("bordero.pdf"));
        ui.expectFile(pdf);
        b.key(Qt::Key_F6);
        EXPECT_TRUE(QFile::exists(pdf));
        // NewPage is recorded between sheets, so the count starts at 1: one break gives the 2
        // sheets expected, one for each station.
        int folhas = 1;
        for (const kvt::print::PrintOperation& op : Printer().operations()) folhas += op.kind == kvt::print::PrintOperation::Kind::NewPage;
        EXPECT_EQ(folhas, 2);
        EXPECT_TRUE(Printer().operationLog().contains(QStringLiteral("\"BRADESCO\"")));
        // Both rounds use the same path. Left in place, the first file would make the second
        // round's exists check pass even if nothing were printed.
        QFile::remove(pdf);
        b.click(QStringLiteral("cmd_sair"));
    }

    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Disquete para Depósito Bancário")));
    QWidget* disquete = aberta(QStringLiteral("gera_disquete_deposito"));
    ASSERT_TRUE(disquete);
    ScreenDriver g(disquete);
    // The four messages must come in this order: the at-sight file is announced and finished
    // before the custody file starts.
    ui.expectMessage(QStringLiteral("CHEQUE À VISTA"));
    ui.expectMessage(QStringLiteral("Operação concluída!"));
    ui.expectMessage(QStringLiteral("CHEQUE CUSTÓDIA"));
    ui.expectMessage(QStringLiteral("Operação concluída!"));
    g.key(Qt::Key_Return);
    // toLocal turns the program's A: path into the place on this machine where the file was
    // written.
    QFile custodia(kvt::paths::toLocal(QStringLiteral("A:\\CUSTODIA.DAT")));
    ASSERT_TRUE(custodia.open(QIODevice::ReadOnly));
    // Two stations' headers and their post-dated cheques of the day.
    const int preDatados = gConexao
                               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cheque WHERE [Data de Emissao] = '2024-06-14'"
                                                               " AND [Data do Vencimento] > [Data de Emissao]"))
                               .toInt();
    // Each record ends in CR LF, so counting the line ends counts the records: with 5 post-dated
    // cheques, for example, it would be 7.
    EXPECT_EQ(custodia.readAll().count("\r\n"), 2 + preDatados);
    QFile cheques(kvt::paths::toLocal(QStringLiteral("A:\\CHEQUES.DAT")));
    ASSERT_TRUE(cheques.open(QIODevice::ReadOnly));
    // The header's total is the sum of the at-sight cheques it heads.
    const kvt::Currency avista =
        gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Cheque_Avista WHERE [Data de Emissao] = '2024-06-14'"))
            .toCurrency();
    // The total fills 13 places with leading zeros, so 15675 would be written as 0000000015675.
    // Only the start of the file is compared, which leaves the records after this header
    // unchecked.
    const QByteArray cabecalho = "02370345099999999990000000000200000" +
                                 QByteArray::number(qlonglong(avista.raw() / 100)).rightJustified(13, '0') + "\r\n";
    EXPECT_TRUE(cheques.readAll().startsWith(cabecalho)) << cabecalho.toStdString();
    g.click(QStringLiteral("cmd_sair"));
}

}  // namespace

namespace {

TEST_F(ChequesDepositoPrograma, TheChequeProgramsCustomersAreReadFromItsDemoDatabase)
{
    // The screen has no item of its own in the demo's menus yet: opened as the menu opens it.
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    // Building the class below would work without its being registered, so the name is checked
    // separately.
    ASSERT_TRUE(kvt::shell::telaRegistrada(QStringLiteral("emissao_cliente_cheque")));
    kvt::cheques::emissao_cliente_cheque tela;
    ScreenDriver d(&tela);
    RespostasRelatorio r(ui);
    r.aceitaImpressora();
    r.esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(r.titulo, QStringLiteral("Relatório de Clientes (Cheque)"));
    // 57 active of the 60: two pages.
    EXPECT_EQ(r.roteiro.count("@@Printer.NewPage"), 1);
    // The two patterns differ only in the first of the two columns, so together they count the
    // rows with NAO in the second. They must add up to 57, which leaves 3 of the 60 customers out.
    EXPECT_EQ(r.roteiro.count("| SIM | NAO |") + r.roteiro.count("| NAO | NAO |"), 57);
}

}  // namespace
