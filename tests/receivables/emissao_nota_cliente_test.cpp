// The customer note statement: one customer with the billing period of its rule, against the
// table's sums; unified with notes only elsewhere; the customers of the rule codes typed (3, an
// empty box, 7) printed in two copies; the companion program's call taken once.

#include "receber_fixture.h"

#include "platform/format.h"
#include "receivables/emissao_nota_cliente.h"
#include "records/cConfiguracao.h"
#include "records/cVencimento.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using kvt::receivables::emissao_nota_cliente;
using kvt::test::ScreenDriver;

class NotaCliente : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        kvt::receivables::registraRelatorioNotaCliente();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        for (int codigo : {3, 7}) {
            cVencimento v;
            v.Codigo = codigo;
            v.DiaInicial1 = 1, v.DiaFinal1 = 15, v.Prazo1 = 25, v.DiaInicial2 = 16, v.DiaFinal2 = 31, v.Prazo2 = 10;
            ASSERT_TRUE(v.Incluir());
        }
        db->ExecutaSQL(QStringLiteral("UPDATE Cliente SET [Codigo do Vencimento] = CASE WHEN Codigo = 1 THEN 3 ELSE 7 END"));
        grava(nota(1, 1, QDate(2024, 6, 3), 1, 1, "40.000", "235.96"));
        grava(nota(1, 1, QDate(2024, 6, 10), 1, 4, "10.000", "61.90"));
        grava(nota(1, 1, QDate(2024, 5, 30), 1, 1, "1.000", "5.90"));    // before the period
        grava(nota(2, 2, QDate(2024, 6, 5), 1, 4, "100.000", "589.90")); // customer 2: only at company 2
        gDataDef = QDate(2024, 6, 15);
        root.write(QStringLiteral("C:\\Varneto.Net\\Kvt.INI"), "[LOCAL]\r\nDiretorio Aplicativo=\\Varneto.Net\\\r\n");
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        cConfiguracao c;
        c.Empresa = 1;
        ASSERT_TRUE(c.Incluir());
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(NotaCliente, OneCustomerWithThePeriodOfItsRule)
{
    emissao_nota_cliente tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_vencimento_0"));
    // From the 16th the rule bills the first half of the month, due 25 days after.
    d.replace(QStringLiteral("msk_data"), QStringLiteral("16/06/2024"));
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("01/06/2024"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), QStringLiteral("15/06/2024"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Notas de Abastecimento p/ Cliente"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("nota_cliente.txt"), respostas.roteiro));
    EXPECT_TRUE(respostas.roteiro.contains("Vencimento em: 10/07/2024"));
    const auto soma = db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE Empresa = 1"
                                                        " AND [Codigo do Cliente] = 1 AND [Data do Abastecimento] >= ?"),
                                         {QDate(2024, 6, 1)})
                          .toCurrency();
    EXPECT_TRUE(respostas.roteiro.contains(Format(soma, QStringLiteral("###,###,##0.00")).toLatin1()));
    EXPECT_EQ(respostas.roteiro.count("Total: 2 nota(s)"), 1) << "a preview shows one copy";
}

// The statement is of the customer the box shows: typed by its code on a fresh screen, and typed
// again after a printout of another customer, with F9 at once.
TEST_F(NotaCliente, TheCustomerTypedIsTheOnePrinted)
{
    emissao_nota_cliente tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data"), QStringLiteral("16/06/2024"));
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("1"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    EXPECT_TRUE(respostas.roteiro.contains("TRANSPORTADORA RIO VERDE")) << respostas.roteiro.toStdString();
    ScreenDriver{&tela};   // the screen active again after the preview
    // Leaving the list (where the printout left the focus) sends it to Imprimir; the code box then.
    d.focus(QStringLiteral("txt_cliente"));
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("2"));
    ASSERT_EQ(d.get<QLineEdit>(QStringLiteral("txt_cliente"))->text(), QStringLiteral("2")) << d.focusedName().toStdString();
    d.enter();
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboCliente"))->currentText(), QStringLiteral("AUTO ESCOLA CENTRAL LTDA"))
        << d.focusedName().toStdString();
    respostas.aceitaImpressora();
    ui.expectMessage(QStringLiteral("O cliente AUTO ESCOLA CENTRAL LTDA.\nNão tem movimento no período"));
    d.key(Qt::Key_F9);
}

// The dates typed after the customer's period was proposed stand, at F9 from the date and again from
// the list where the preview left the focus, and at a click on Visualizar; a customer chosen anew
// brings its own period.
TEST_F(NotaCliente, TheDatesTypedStandAfterThePeriodProposed)
{
    grava(nota(1, 1, QDate(2024, 6, 16), 1, 1, "2.000", "11.80"));
    emissao_nota_cliente tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data"), QStringLiteral("16/06/2024"));
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).enter();
    ASSERT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), QStringLiteral("15/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("17/06/2024"));
    auto previa = [&](const char* como) {
        SCOPED_TRACE(como);
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        if (QByteArray(como) == "clique") d.click(QStringLiteral("cmd_visualizar"));
        else d.key(Qt::Key_F9);
        EXPECT_TRUE(respostas.roteiro.contains("Per\xedodo: 01/06/2024 a 17/06/2024")) << respostas.roteiro.toStdString();
        EXPECT_TRUE(respostas.roteiro.contains("11,80")) << "the note of the 16th";
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), QStringLiteral("17/06/2024"));
        ScreenDriver{&tela};
    };
    d.focus(QStringLiteral("msk_data_f"));
    previa("F9 na data");
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcboCliente"));
    previa("F9 na lista");
    d.focus(QStringLiteral("dtcboCliente"));
    previa("clique");
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("AUTO ESCOLA CENTRAL LTDA"));
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), QStringLiteral("15/06/2024")) << "a customer chosen again";
}

TEST_F(NotaCliente, UnifiedTheNotesOfOtherCompaniesAreFound)
{
    for (bool unifica : {false, true}) {
        SCOPED_TRACE(unifica);
        emissao_nota_cliente tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("msk_data"), QStringLiteral("16/06/2024"));
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("AUTO ESCOLA CENTRAL LTDA")).enter();
        d.get<QCheckBox>(QStringLiteral("chkUnificaEmpresa"))->setChecked(unifica);
        respostas.aceitaImpressora();
        if (unifica) respostas.esperaPreview();
        else ui.expectMessage(QStringLiteral("O cliente AUTO ESCOLA CENTRAL LTDA.\nNão tem movimento no período 01/06/2024 à 15/06/2024."));
        d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
        if (unifica) EXPECT_TRUE(respostas.roteiro.contains("589,90"));
    }
}

TEST_F(NotaCliente, TheRuleCodesPrintEachCustomerInTwoCopies)
{
    QTemporaryDir saida;
    emissao_nota_cliente tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data"), QStringLiteral("16/06/2024"));
    d.replace(QStringLiteral("txt_vencimento_0"), QStringLiteral("3")).enter();
    d.enter();   // the second box left empty
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    d.replace(QStringLiteral("txt_vencimento_2"), QStringLiteral("7"));
    d.focus(QStringLiteral("txt_vencimento_0"));
    EXPECT_FALSE(d.get<QPushButton>(QStringLiteral("cmd_visualizar"))->isEnabled()) << "statements per rule are printed only";
    d.key(Qt::Key_F9);
    respostas.aceitaImpressora();
    ui.expectMessage(QStringLiteral("Foi selecionado 2 cliente(s) para impressão."));
    // Customer 2's notes are at the other company: told, nothing printed; then the haulier.
    ui.expectMessage(QStringLiteral("O cliente AUTO ESCOLA CENTRAL LTDA."));
    respostas.esperaPreview();
    ui.expectFile(saida.filePath(QStringLiteral("extrato.pdf")));
    d.key(QStringLiteral("txt_vencimento_0"), Qt::Key_F6);
    EXPECT_EQ(respostas.roteiro.count("Total: 2 nota(s)"), 2) << "two copies";
    EXPECT_TRUE(respostas.roteiro.contains("TRANSPORTADORA RIO VERDE LTDA"));
}

// Imprimir to the PDF printer: a file name given prints and audits the print; the file's name
// called off prints nothing and writes no print row, as a printer refused.
TEST_F(NotaCliente, APrintCalledOffAtThePdfFilesNameIsNotAudited)
{
    QTemporaryDir saida;
    emissao_nota_cliente tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data"), QStringLiteral("16/06/2024"));
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).enter();
    const auto impressoes = [&] {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = ? AND Operacao = 7"),
                                  {QStringLiteral("emissao_nota_cliente")})
            .toInt();
    };
    for (const bool arquivo : {false, true}) {
        SCOPED_TRACE(arquivo);
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        ui.expectFile(arquivo ? saida.filePath(QStringLiteral("extrato.pdf")) : QString());
        d.key(QStringLiteral("msk_data_f"), Qt::Key_F6);
        EXPECT_EQ(impressoes(), arquivo ? 1 : 0);
        EXPECT_EQ(QFile::exists(saida.filePath(QStringLiteral("extrato.pdf"))), arquivo);
        ScreenDriver{&tela};
    }
}

TEST_F(NotaCliente, TheCompanionsCallPreviewsTheConferredNotesOnce)
{
    gString = QStringLiteral("ConfereNotaAbastecimento|@|Visualizar|@|1|@|04/06/2024|@|20/06/2024|@|");
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    {
        emissao_nota_cliente tela;
        ScreenDriver d(&tela);
        EXPECT_TRUE(gString.isEmpty()) << "taken once";
        EXPECT_TRUE(respostas.roteiro.contains("POR CONFER\xcaNCIA"));
        EXPECT_TRUE(respostas.roteiro.contains("Vencimento em: 20/06/2024"));
        EXPECT_TRUE(respostas.roteiro.contains("235,96")) << "conferred on 04/06";
        EXPECT_FALSE(respostas.roteiro.contains("61,90"));
        // Back from the preview, activated again: nothing runs a second time.
        kvt::test::reativaDepoisDeOutraJanela(tela);
        d.click(QStringLiteral("cmd_sair"));
    }
    EXPECT_FALSE(root.read(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")).isEmpty());
}

}  // namespace
