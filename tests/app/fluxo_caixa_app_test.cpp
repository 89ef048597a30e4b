// The cash flow report from the program's start on the demo: the manager runs it from the Reports
// menu, and the financial program (KvtNet's stand-in) asks for a day's preview, which runs once
// and closes the screen with the end reply the stand-in waits for.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class FluxoCaixaPrograma : public ProgramaAbertoTest {
protected:
    // The period's debits as the table holds them (movements with a standard history).
    static QString debitos(const QDate& inicio, const QDate& fim)
    {
        const auto soma = gConexao->ExecutaEscalar(
            QStringLiteral("SELECT SUM(m.Valor) FROM MovimentoFinanceiro m JOIN HistoricoPadrao h ON h.Codigo = m.[Codigo do Historico]"
                           " WHERE m.Empresa = 1 AND m.Data >= ? AND m.Data <= ?"),
            {inicio, fim});
        return Format(soma.toCurrency(), QStringLiteral("#####,##0.00"));
    }
    RespostasRelatorio respostas{ui};
};

TEST_F(FluxoCaixaPrograma, TheManagerPreviewsTheFortnightFromTheReportsMenu)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Fluxo do Caixa")));
    QWidget* tela = aberta(QStringLiteral("EmissaoFluxoCaixa"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    d.choose(QStringLiteral("cboPortador"), QStringLiteral("Todos os Portadores"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    const QString total = debitos(QDate(2024, 6, 1), QDate(2024, 6, 14));
    EXPECT_NE(total, QStringLiteral("0,00")) << "the demo has holders' movements";
    EXPECT_TRUE(respostas.roteiro.contains(("TOTAL DO DEBITO |" + total.rightJustified(13) + " |").toLatin1()));
    EXPECT_TRUE(respostas.roteiro.contains("| POSTO KAVETRA CENTRO"));
    EXPECT_TRUE(respostas.roteiro.contains("CAIXA: PISTA VENDAS DO TURNO"));
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(FluxoCaixaPrograma, TheFinancialProgramAsksForADaysPreviewAndGetsTheEndReply)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    QProcess kvtNet;
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    // The request to the master-data program written at the login is the one the stand-in takes.
    InstalacaoDemo::pedeAoEntrar(*janela, kvtNet, QStringLiteral("EmissaoFluxoCaixa"),
                                 QStringLiteral("Financeiro|@|Visualizar|@|13/06/2024|@|2|@|"));
    // The screen runs the call once it is shown and active, and closes.
    ScreenDriver::settle();
    EXPECT_TRUE(respostas.roteiro.contains("Referente a.: 13/06/2024 a 13/06/2024"));
    EXPECT_TRUE(respostas.roteiro.contains("Portador Financeiro: BANCO DO BRASIL"));
    EXPECT_TRUE(respostas.roteiro.contains("DEPOSITO DO DIA"));
    EXPECT_TRUE(gString.isEmpty()) << "taken once";
    InstalacaoDemo::confereFimDoPedido(kvtNet);
}

}  // namespace
