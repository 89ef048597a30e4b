// The user "L.M.C." carries the week of the demo installation's cash set into the LMC set with the
// main window's button, from the program's start: the pump movement arrives with its periods
// joined, the tank measurements with it, and a second press finds nothing new.

#include "platform/db/conexao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "instalacao_demo.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;
namespace ui = kvt::ui;

namespace {

class TransferenciaGeralLmc : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    std::unique_ptr<ScreenDriver> entraLmc()
    {
        InstalacaoDemo::esperaInicio(ui, QStringLiteral("L.M.C."), QStringLiteral("6666"));
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        return std::make_unique<ScreenDriver>(janela.get());
    }
    int conta(const QString& sql) { return gConexao->ExecutaEscalar(sql).toInt(); }
};

TEST_F(TransferenciaGeralLmc, TheLmcUserCopiesTheNewCashRecordsOnce)
{
    auto dw = entraLmc();
    ASSERT_TRUE(dw);
    const int dias = conta(QStringLiteral("SELECT COUNT(DISTINCT Data) FROM Movimento_Bomba WHERE Empresa = 1"));
    const int bicos = conta(QStringLiteral("SELECT COUNT(DISTINCT [Codigo da Bomba]) FROM Movimento_Bomba WHERE Empresa = 1"));
    ASSERT_GT(dias, 0);
    const int medicoes = conta(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivel WHERE Empresa = 1"));
    const int auditadas = conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 10"));
    const int geraisAntes =
        conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23 AND Observacao = 'Transferencia Geral Para LMC'"));

    // The LMC set as it was before the week: the general transfer at the end of each of its days
    // brought the week's pump movement, measurements and calibrations; without them the button
    // brings them again.
    for (const char* tabela : {"Movimento_Bomba_LMC", "MedicaoCombustivelLMC", "Movimento_Afericao_LMC"})
        ASSERT_GT(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE Empresa = 1 AND Data >= ?").arg(QLatin1String(tabela)),
                                       {QDate(2024, 6, 8)}),
                  0);
    ui.allowMessage(QStringLiteral("Não tem entrada de combustível"))
        .expectMessage(QStringLiteral("Teve dados novos transferidos para o L.M.C."));
    dw->click(QStringLiteral("cmdTransfereDadosLMC"));
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("A empresa ") + gNomeEmpresa + QStringLiteral("\nTeve dados novos transferidos para o L.M.C."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Bomba_LMC WHERE Empresa = 1")), dias * bicos)
        << "one period per nozzle and day";
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivelLMC WHERE Empresa = 1")), medicoes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23 AND Observacao = 'Transferencia Geral Para LMC'")),
              geraisAntes + 1);
    EXPECT_GE(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 10")), auditadas + 2);
    // The totalizers chain from day to day in the LMC set.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Bomba_LMC d JOIN Movimento_Bomba_LMC a ON a.Empresa = d.Empresa "
                                   "AND a.[Codigo da Bomba] = d.[Codigo da Bomba] AND a.Data = (SELECT MIN(Data) FROM "
                                   "Movimento_Bomba_LMC x WHERE x.Empresa = d.Empresa AND x.Data > d.Data) "
                                   "WHERE d.Empresa = 1 AND a.Abertura <> d.Encerrante")),
              0);

    const int linhas = conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Bomba_LMC"));
    ui.expectMessage(QStringLiteral("Não tem dados novos à serem transferidos para o L.M.C."));
    dw->click(QStringLiteral("cmdTransfereDadosLMC"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Bomba_LMC")), linhas);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Transferência Não Efetuada!"));
}

}  // namespace
