// The list of the cheques in collection: the company's cheques in drawer order, 57 to a page (the
// 58th opens page 002), the total and count the table's own; nothing printed for none.

#include "cheques_fixture.h"

#include "cheques/relatorio_cheque_cobranca.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cChequeCobranca.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QLineEdit>

namespace {

using kvt::cheques::relatorio_cheque_cobranca;
using kvt::test::ScreenDriver;

// One `respostas` serves every run of the screen in a test; the tests read its page count after
// each run and expect that run's pages alone.
class RelatorioChequeCobranca : public kvt::test::ChequesTest {
protected:
    // Cheque `n` of the company, its drawer named so that the list runs against the typing order.
    void cobranca(int empresa, int n)
    {
        cChequeCobranca c;
        c.Empresa = empresa;
        c.NumeroBanco = n % 2 ? 1 : 237;
        c.NumeroAgencia = QString::number(40 + n);
        c.NumeroConta = QStringLiteral("ACC-%1-LONGER").arg(n);
        c.NumeroCheque = QString::number(1000 + n);
        // Each cheque gets its own amount, cents included: n = 58 gives 7946 + 0.58 = 7946.58, so
        // a row lost or doubled shows in the sum.
        c.Valor = *kvt::Currency::parse(QString::number(n * 137 + 0.01 * (n % 100), 'f', 2));
        // Two digits with a leading zero keep text order equal to number order: cheque 1 is drawer
        // 98, cheque 57 drawer 42. Keep n at 99 or below, or the number turns negative.
        c.Emitente = QStringLiteral("EMITENTE %1 COM NOME LONGO DEMAIS PARA A COLUNA").arg(99 - n, 2, 10, QLatin1Char('0'));
        c.Motivo = QStringLiteral("SEM FUNDOS - SEGUNDA APRESENTACAO");
        // A failed insert leaves only this helper; the calling test goes on with a cheque less.
        ASSERT_TRUE(c.Incluir());
    }
    QByteArray roda()
    {
        relatorio_cheque_cobranca tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
        d.replace(QStringLiteral("msk_data"), QStringLiteral("20062024"));
        // The answers are queued before F9, as the key press itself sets off the printing that
        // uses them.
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("msk_data"), Qt::Key_F9);
        reativa(d);
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
        EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Cheque em Cobrança"));
        return respostas.roteiro;
    }
    // The total line as the table's own sum and count give it.
    QByteArray totalDaTabela()
    {
        // Read afresh at each call, so the expected line follows the cheques added between two
        // runs.
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT SUM(Valor), COUNT(*) FROM Cheque_Cobranca WHERE Empresa = 1"));
        // The paddings are the column widths: 57 becomes three blanks and "57". Latin-1 gives the
        // accented letter one byte, as the script is compared byte by byte.
        return (Format(rs.at(0, 0).toCurrency(), QStringLiteral("##,###,##0.00")).rightJustified(13) + QStringLiteral(" | ** NÚMERO DE CHEQUES") +
                Format(rs.at(0, 1).toInt(), QStringLiteral("####")).rightJustified(5))
            .toLatin1();
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(RelatorioChequeCobranca, FiftySevenChequesFillOnePageAndTheFiftyEighthOpensTheSecond)
{
    for (int n = 1; n <= 57; ++n) cobranca(1, n);
    // Were it listed, it would be the 58th cheque and open a second page.
    cobranca(2, 70);   // another company's
    QByteArray roteiro = roda();
    EXPECT_EQ(respostas.paginas, 1);
    EXPECT_EQ(roteiro.count("@@Printer.NewPage"), 0);
    EXPECT_TRUE(roteiro.contains(totalDaTabela())) << totalDaTabela().constData();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("relatorio_cheque_cobranca_57.txt"), roteiro));

    // Drawer 41 sorts ahead of all the others, so this cheque heads page 001 and cheque 1, drawer
    // 98, is the one pushed to page 002.
    cobranca(1, 58);
    roteiro = roda();
    EXPECT_EQ(respostas.paginas, 2);
    EXPECT_EQ(roteiro.count("@@Printer.NewPage"), 1);
    EXPECT_TRUE(roteiro.contains(QStringLiteral("Página, 002 |").toLatin1()));
    EXPECT_TRUE(roteiro.contains(totalDaTabela())) << totalDaTabela().constData();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("relatorio_cheque_cobranca_58.txt"), roteiro));
}

TEST_F(RelatorioChequeCobranca, NoChequeOfTheCompanyPrintsNothingAndADateIsAskedFor)
{
    cobranca(2, 1);
    relatorio_cheque_cobranca tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("15/06/2024"));
    // 31 February: a full date that does not exist must be refused, with the focus kept on the
    // field.
    d.replace(QStringLiteral("msk_data"), QStringLiteral("31022024"));
    ui.expectMessage(QStringLiteral("Informe a data de emissão."));
    d.key(QStringLiteral("msk_data"), Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("20062024"));
    // No preview is awaited here, unlike in `roda`; the focus still moves on to `cmd_sair`.
    respostas.aceitaImpressora();
    d.key(QStringLiteral("msk_data"), Qt::Key_F6);
    reativa(d);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

}  // namespace
