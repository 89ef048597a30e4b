// The settlement of a customer's notes per period as the office clerk runs it, and as the
// companion program's request runs it: every company's lines under one trade bill, each with its
// own entry, and their reversal; a program killed inside the run.

#include "receber_fixture.h"

#include "../devices/child_process.h"
#include "receivables/baixa_nota_abastecimento_periodo.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cDuplicataReceber.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <csignal>

namespace {

using kvt::receivables::baixa_nota_abastecimento_periodo;
using kvt::test::ReceberTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

class BaixaPeriodo : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        grava(nota(1, 1, QDate(2024, 6, 3), 1, 1, "10", "58.99"));
        grava(nota(2, 1, QDate(2024, 6, 5), 2, 4, "20", "118.00"));
        grava(nota(1, 1, QDate(2024, 6, 7), 3, 1, "5", "29.50", 1));
        grava(nota(1, 1, QDate(2024, 6, 12), 4, 1, "7", "41.30"));   // outside the range
        grava(nota(1, 2, QDate(2024, 6, 5), 5, 1, "3", "17.70"));    // another customer
    }
    static void periodo(ScreenDriver& d, const char* inicial, const char* final, const char* baixa)
    {
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.replace(QStringLiteral("msk_data_inicial"), QString::fromLatin1(inicial)).enter();
        d.replace(QStringLiteral("msk_data_final"), QString::fromLatin1(final)).enter();
        d.replace(QStringLiteral("msk_data_baixa"), QString::fromLatin1(baixa)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_baixa"));
    }
};

TEST_F(BaixaPeriodo, EveryCompanysLinesGoUnderOneBillAndComeBackExactly)
{
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    baixa_nota_abastecimento_periodo tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Notas de Abastecimento p/ Período"));
    periodo(d, "01062024", "10062024", "09062024");
    ui.expectMessage(QStringLiteral("A data da baixa deve ser maior ou igual a 10/06/2024."));
    d.click(QStringLiteral("cmd_baixa"));
    d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("15062024"));
    ui.expectMessage(QStringLiteral("Este cliente tem R$ 206,49 de notas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbNo)
        .expectMessage(QStringLiteral("Baixa de notas de abastecimento concluida!"));
    d.click(QStringLiteral("cmd_baixa"));

    cDuplicataReceber dup;
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1));
    EXPECT_EQ(dup.ValorVencimento.toPlainString(), QStringLiteral("206.49"));
    EXPECT_EQ(dup.DataPeriodoInicial, QDate(2024, 6, 1));
    EXPECT_EQ(dup.DataVencimento, QDate(2024, 6, 15));
    EXPECT_EQ(conta(QStringLiteral("Movimento_Nota_Abastecimento")), 2);
    const auto rs = db->AbreRecordset(QStringLiteral(
        "SELECT Empresa, [Numero da Duplicata], [Valor Pago], [Numero do Movimento Financeiro] FROM Baixa_Nota_Abastecimento"
        " ORDER BY [Data do Abastecimento]"));
    ASSERT_EQ(rs.count(), 3);
    EXPECT_EQ(rs.at(1, 0).toInt(), 2) << "company 2's line keeps its company";
    for (int r = 0; r < 3; ++r) EXPECT_EQ(rs.at(r, 1).toInt(), 1);
    EXPECT_EQ(rs.at(1, 2).toCurrency().toPlainString(), QStringLiteral("118"));
    EXPECT_EQ(rs.at(2, 3).toInt(), 0) << "the flagged line posts nothing";
    EXPECT_EQ(caixa(), (QStringList{QStringLiteral("15/06|58.99|300123401|TM:1 P:2 TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2"),
                                    QStringLiteral("15/06|118|300123402|TM:1 P:2 TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2")}));

    ui.expectMessage(QStringLiteral("Este cliente tem R$ 206,49 de notas baixadas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("Extorno de notas de abastecimento concluido!"));
    d.click(QStringLiteral("cmd_extornar"));
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes);
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_TRUE(dup.LocalizarCodigo(1, 1)) << "the bill stays";
    ui.expectMessage(QStringLiteral("Este cliente não tem notas de abastecimento baixadas neste período!"));
    d.click(QStringLiteral("cmd_extornar"));
}

TEST_F(BaixaPeriodo, TheCompanionsRequestSettlesTheNotesConferredOnOneDayUnderAPaidBill)
{
    // Conferred on the 6th: the lines of the 5th (both companies); the bill spans their fuelling dates.
    gString = QStringLiteral("ConfereNotaAbastecimento|@|Baixar|@|1|@|06/06/2024|@|15/06/2024|@|");
    ui.expectMessage(QStringLiteral("Este cliente tem R$ 118,00 de notas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbYes)
        .expectMessage(QStringLiteral("Baixa de notas de abastecimento concluida!"));
    baixa_nota_abastecimento_periodo tela;
    ScreenDriver d(&tela);
    EXPECT_TRUE(tela.chkNotaConferida->isChecked());
    cBaixaDuplicataReceber paga;
    ASSERT_TRUE(paga.LocalizarCodigo(1, 1));
    EXPECT_EQ(paga.ValorPago.toPlainString(), QStringLiteral("118"));
    EXPECT_EQ(paga.DataPeriodoInicial, QDate(2024, 6, 5));
    EXPECT_EQ(paga.DataPeriodoFinal, QDate(2024, 6, 5));
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 1);
    d.key(Qt::Key_F6);
    QDirIterator arquivos(root.path(), {QStringLiteral("Retorno_VB6_Fim.INI")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(arquivos.hasNext()) << "the companion program is told the screen closed";
}

// Killed with the bill and the first line written: nothing of the run is left.
TEST_F(BaixaPeriodo, AProgramKilledInsideTheRunLeavesNothingOfIt)
{
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    const auto fim = kvt::test::inChild([&] {
        auto con = db.another();
        gConexao = con.get();
        baixa_nota_abastecimento_periodo tela;
        tela.setUpdatesEnabled(false);
        ScreenDriver d(&tela);
        periodo(d, "01062024", "10062024", "15062024");
        ui.expectMessage(QStringLiteral("Deseja realmente baixá-las?"), ui::vbYes)
            .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbNo);
        kvt::test::gComandosAteMorte = 12;
        kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
        d.click(QStringLiteral("cmd_baixa"));
        kvt::db::cConexao::setStatementProbe(nullptr);
        return 1;
    });
    EXPECT_TRUE(fim.killed);
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes);
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 0);
    EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 0);
    EXPECT_TRUE(caixa().isEmpty());
}

}  // namespace
