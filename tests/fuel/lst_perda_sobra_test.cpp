// The LMC totalizer check: each nozzle's LMC closing beside the cash's, the difference printed
// once while it holds, the continuity of the LMC closings from the day before the range, a
// day's closing taken from its last row by period and sub-cash.

#include "combustivel_fixture.h"

#include "fuel/lst_perda_sobra.h"
#include "platform/printer.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoBomba.h"
#include "shell/kvt_impressao.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"

#include <QCheckBox>

namespace {

using kvt::Currency;
using kvt::test::ScreenDriver;

class PerdaSobra : public kvt::test::CombustivelTest, protected kvt::test::RespostasRelatorio {
protected:
    PerdaSobra() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        CombustivelTest::SetUp();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    void bombas(int quantas)
    {
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadeBicos = quantas;
        ASSERT_TRUE(c.Incluir());
    }
    void linha(const char* tabela, const QDate& d, int periodo, int subCaixa, int bico, const char* tipo, int encerrante, int litros)
    {
        cMovimentoBomba m;
        m.setTabela(QString::fromLatin1(tabela));
        m.Empresa = 1;
        m.Data = d;
        m.Periodo = periodo;
        m.SubCaixa = subCaixa;
        m.CodigoBomba = bico;
        m.TipoCombustivel = QString::fromLatin1(tipo);
        m.Abertura = Currency(encerrante - litros);
        m.Encerrante = Currency(encerrante);
        m.QuantidadeSaida = Currency(litros);
        ASSERT_TRUE(m.Incluir());
    }
    // Two days of May and the day before them.
    void movimento()
    {
        const QDate d0(2024, 5, 9), d1(2024, 5, 10), d2(2024, 5, 11);
        linha("Movimento_Bomba_LMC", d0, 1, 999, 1, "G ", 1000, 100);
        // Neither row holds both the day's highest period and its highest sub-cash: the closing is
        // the later period's.
        linha("Movimento_Bomba_LMC", d1, 1, 2, 1, "G ", 1100, 100);
        linha("Movimento_Bomba_LMC", d1, 2, 1, 1, "G ", 1250, 150);
        linha("Movimento_Bomba", d1, 2, 1, 1, "G ", 1260, 250);
        linha("Movimento_Bomba_LMC", d2, 1, 999, 1, "G ", 1400, 150);
        linha("Movimento_Bomba", d2, 1, 999, 1, "G ", 1410, 150);
        // No day before: the first day's closing is all ahead of its sales; the second went back.
        linha("Movimento_Bomba_LMC", d1, 1, 999, 2, "G ", 500, 100);
        linha("Movimento_Bomba_LMC", d2, 1, 999, 2, "G ", 550, 100);
        linha("Movimento_Bomba", d2, 1, 999, 2, "G ", 530, 100);
        // Nozzle 3 has no LMC movement; nozzle 4 an unknown fuel.
        linha("Movimento_Bomba", d1, 1, 999, 3, "A ", 300, 50);
        linha("Movimento_Bomba_LMC", d1, 1, 999, 4, "X ", 80, 80);
        linha("Movimento_Bomba_LMC", d2, 1, 999, 4, "X ", 80, 0);
    }
    // F9, the preview read; the screen active again once it has closed.
    QByteArray visualiza(ScreenDriver& d, QWidget* tela)
    {
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        ScreenDriver{tela};
        return roteiro;
    }
};

TEST_F(PerdaSobra, TheFieldsAreCheckedThenTheDaysOfEveryNozzleAreCompared)
{
    bombas(4);
    movimento();
    gCidadeEmpresa = QStringLiteral("SAO PAULO");
    kvt::fuel::lst_perda_sobra t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Perda x Sobra do L.M.C."));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("30/04/2024")) << "the day before last month";
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("31/05/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtBico"));
    // F9 with the focus still in the nozzle: the unknown nozzle is refused there.
    d.type(QStringLiteral("txtBico"), QStringLiteral("9x9"));
    EXPECT_EQ(t.txtBico->text(), QStringLiteral("99"));
    ui.expectMessage(QStringLiteral("Nao existe Bico/Bomba cadastrado com este código."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtBico"));

    d.replace(QStringLiteral("txtBico"), QString());
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("10052024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("11052024"));
    db->resetStatementCount();
    const QByteArray dois = visualiza(d, &t);
    const int comandosDois = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Relatório das Perdas x Sobras do LMC"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("perda_sobra_maio.txt"), dois));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtBico")) << "after a preview";
    // Run again: the same pages; a longer range costs the same statements.
    EXPECT_EQ(visualiza(d, &t), dois);
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("31052024"));
    db->resetStatementCount();
    visualiza(d, &t);
    EXPECT_EQ(db->statementCount(), comandosDois);

    // Accumulated: every line shows its whole difference.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("11052024"));
    d.click(QStringLiteral("chkAcumulaDiferenca"));
    const QString acumulado = QString::fromLatin1(visualiza(d, &t));
    EXPECT_TRUE(acumulado.contains(QStringLiteral("|11/05/2024|  1 | GASOLINA COMUM  |     1.400,00 |     1.410,00 |       -10,00 |")))
        << acumulado.toStdString();
    d.click(QStringLiteral("cmd_sair"));
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT Observacao FROM Auditoria WHERE [Nome Interno do Programa] = 'lst_perda_sobra' AND Operacao = 6 ORDER BY Codigo"));
    EXPECT_EQ(rs.at(0, 0).toString(), QStringLiteral("Ref:10/05/2024 a 11/05/2024 Bico:"));
}

TEST_F(PerdaSobra, ATypedNozzleAboveFortyIsCheckedAndNoNozzleListsNothing)
{
    movimento();
    // The heading city of the settings file, in place of the company's.
    root.write(gArquivoIni, "[LOCAL]\r\n[LMC]\r\nCidade do Cabecalho=CAMPINAS\r\n");
    gCidadeEmpresa = QStringLiteral("SAO PAULO");
    kvt::fuel::lst_perda_sobra t;
    ScreenDriver d(&t);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("10052024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("11052024"));
    // No configuration and no nozzle typed: no preview.
    aceitaImpressora();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};

    cBomba b;
    b.Empresa = 1;
    b.Codigo = 45;
    b.TipoCombustivel = QStringLiteral("D ");
    ASSERT_TRUE(b.Incluir());
    linha("Movimento_Bomba_LMC", QDate(2024, 5, 9), 1, 999, 45, "D ", 9000, 100);
    linha("Movimento_Bomba_LMC", QDate(2024, 5, 10), 1, 999, 45, "D ", 9200, 200);
    linha("Movimento_Bomba_LMC", QDate(2024, 5, 11), 1, 999, 45, "D ", 9300, 50);
    d.replace(QStringLiteral("txtBico"), QStringLiteral("45"));
    const QString s = QString::fromLatin1(visualiza(d, &t));
    EXPECT_TRUE(s.contains(QStringLiteral("|10/05/2024| 45 | DIESEL S10      |     9.200,00 |         0,00 |     9.200,00 |")))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("11/05/2024: ENCERRANTE ADIANTOU 50,00 LITROS.")));
    EXPECT_FALSE(s.contains(QStringLiteral("10/05/2024: ENCERRANTE"))) << "nozzle 45 chains from the 9th";
    EXPECT_EQ(s.count(QStringLiteral("|  1 |")), 0) << "only the typed nozzle";
    EXPECT_TRUE(s.contains(QStringLiteral("| PERDAS X SOBRAS DO L.M.C.                               CAMPINAS, 15/06/2024 |"))) << s.toStdString();
}

}  // namespace
