// The fuel cost processing run at a workstation killed after each statement of its transaction
// leaves the chain and the movements' costs as they were or as the whole run writes them; two
// workstations running it at once leave one run's records.

#include "custo_fixture.h"

#include "fuel/custo_combustivel.h"
#include "fuel/estoque_combustivel.h"
#include "fuel/processamento_custo_combustivel.h"
#include "shell/transferencia_lmc.h"
#include "support/caixas_filhos.h"

#include <QRadioButton>
#include <csignal>
#include <functional>
#include <map>

namespace {

using kvt::test::maio;
namespace ui = kvt::ui;

// The runs a workstation is killed in, by name.
bool executa(const QString& passo)
{
    // The same name drives the whole run in the test process and the run in the killed child, so
    // both work on company 1 and 1 to 3 May.
    if (passo == u"custo") {
        kvt::fuel::PedidoCusto p;
        p.metodo = kvt::fuel::MetodoCusto::Real;
        p.empresa = 1;
        p.nomeEmpresa = QStringLiteral("POSTO CENTRAL");
        p.inicial = maio(1);
        p.final = maio(3);
        return kvt::fuel::ProcessaCustoCombustivel(p).concluido;
    }
    // The last character of the name is the step number: "estoque3" runs PassoEstoque(3) over the
    // whole of May.
    if (passo.startsWith(u"estoque"))
        return kvt::fuel::ProcessaEstoqueCombustivel(kvt::fuel::PassoEstoque(passo.right(1).toInt()), 1,
                                                     QStringLiteral("POSTO CENTRAL"), maio(1), maio(31))
            .concluido;
    if (passo == u"transfere") return kvt::shell::TransfereEntradasLMC(QStringLiteral("mov_entrada_combustiveis"));
    return false;
}

int gCortes = 0;
// Statements outside a transaction leave the counter alone. With gCortes at 2 the first statement
// inside one lowers it to 1 and the second to 0, which raises SIGKILL; that signal can't be
// caught, so no destructor or rollback code of the process gets to run.
void morre(bool emTransacao)
{
    if (emTransacao && --gCortes == 0) ::raise(SIGKILL);
}

// Body of the child process: the step to run and the statement to die after come from the
// environment that cortaEmCadaComando sets.
void cortaProcessamento()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(1);
    gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
    filho.ui.allowMessage(QString());
    gCortes = qEnvironmentVariableIntValue("KVT_CUSTO_CORTE");
    // Set only once the connection and the cash session are ready, so their statements don't use
    // up the count.
    kvt::db::cConexao::setStatementProbe(morre);
    const bool feito = executa(qEnvironmentVariable("KVT_CUSTO_PASSO"));
    kvt::db::cConexao::setStatementProbe(nullptr);
    // Reached only when the run has fewer statements in its transaction than the count asked for.
    EXPECT_TRUE(feito);
}

class CustoCortado : public kvt::test::CombustivelTest {
protected:
    // The child must open the very database this process prepared and reads back: a name on
    // PostgreSQL, a file otherwise.
    QString banco() const { return kvt::test::onPostgres() ? db.settings().database : db.settings().file; }
    // The cost run over the month's first three days, once, then a delivery that changes it.
    static void preparaCusto()
    {
        kvt::test::limpaMovimentoCombustivel();
        kvt::test::movimentoMaio();
        kvt::test::afericao(maio(2), 1, "G ", "20");
        // This first run gives the chain records that the next run has to replace. The 2.000
        // litres at 4 on 2 May then make its result differ from what is stored.
        ASSERT_TRUE(executa(QStringLiteral("custo")));
        kvt::test::entrada(maio(2), "G ", "2000", "4", 12);
    }
    static QStringList situacao()
    {
        QStringList s;
        for (const char* f : {"G ", "A ", "D "}) s << kvt::test::cadeiaCusto(f);
        return s << kvt::test::custosMovimento();
    }
    // Kills the run after each statement in turn until it ends by itself: every cut leaves the
    // state before it, the end the state of the whole run.
    void cortaEmCadaComando(const QString& passo, const std::function<void()>& prepara, const std::function<QStringList()>& estado)
    {
        prepara();
        const QStringList antes = estado();
        ASSERT_TRUE(executa(passo));
        const QStringList depois = estado();
        // If the run changed nothing, a cut could not be told from a finished run and the
        // comparisons below would prove nothing.
        ASSERT_NE(antes, depois);
        int mortes = 0;
        for (int comando = 1; comando < 200; ++comando) {
            SCOPED_TRACE(passo.toStdString() + " killed after statement " + std::to_string(comando));
            // The whole run above and the earlier passes may have changed the data, so each pass
            // rebuilds it.
            prepara();
            auto p = kvt::test::forkTill(cortaProcessamento, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                                                              {QStringLiteral("KVT_BANCO_FILHO"), banco()},
                                                              {QStringLiteral("KVT_CUSTO_PASSO"), passo},
                                                              {QStringLiteral("KVT_CUSTO_CORTE"), QString::number(comando)}});
            ASSERT_TRUE(p->waitForFinished(120000));
            // QProcess reports a child ended by a signal as CrashExit. With 12 statements in the
            // transaction, passes 1 to 12 end here and pass 13 finishes normally with 12 deaths
            // counted.
            if (p->exitStatus() == QProcess::CrashExit) {
                ++mortes;
                ASSERT_EQ(estado(), antes) << "untouched until the run is committed";
                continue;
            }
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
            EXPECT_EQ(estado(), depois);
            break;
        }
        // A probe that never fired would let the first pass finish and satisfy the checks above;
        // the minimum number of deaths rules that out.
        EXPECT_GE(mortes, passo == u"custo" ? 10 : 1) << passo.toStdString();
    }
};

TEST_F(CustoCortado, TheCostRunKilledAtEachStatementIsAllOrNothing)
{
    cortaEmCadaComando(QStringLiteral("custo"), preparaCusto, situacao);
}

TEST_F(CustoCortado, TheDeliveryTransferKilledAtEachStatementIsAllOrNothing)
{
    ui.allowMessage(QString());
    const auto prepara = [] {
        kvt::test::limpaMovimentoCombustivel();
        kvt::test::movimentoMaio();
    };
    const auto estado = [] {
        // The preparation empties this table and writes deliveries only to Entrada_Combustivel, so
        // the state before the transfer is an empty list.
        return kvt::test::linhasDe(QStringLiteral("SELECT Data, [Tipo de Combustivel], [Numero da Nota], Quantidade FROM "
                                                  "Entrada_Combustivel_LMC ORDER BY Data, [Numero da Nota]"));
    };
    cortaEmCadaComando(QStringLiteral("transfere"), prepara, estado);
}

TEST_F(CustoCortado, EachStockStepKilledAtEachStatementIsAllOrNothing)
{
    const auto prepara = [] {
        kvt::test::limpaMovimentoCombustivel();
        // Also sets the register's stock back to 10000, 5000 and 8000, which clearing the
        // movements doesn't do.
        kvt::test::movimentoEstoqueMaio();
    };
    const auto estado = [] {
        return kvt::test::linhasDe(QStringLiteral("SELECT Codigo, Quantidade FROM Combustivel ORDER BY Codigo"));
    };
    // Each step starts from the rebuilt data, not from the result of the step before.
    for (int passo = 1; passo <= 4; ++passo) cortaEmCadaComando(QStringLiteral("estoque%1").arg(passo), prepara, estado);
}

// One workstation's run of the screen over the month's first three days.
TEST(CustoConcorrente, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    // In an ordinary run of the suite there is no register number, so the test is skipped.
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    filho.root.write(gArquivoIni, "[LOCAL]\r\n");
    kvt::fuel::processamento_custo_combustivel tela;
    kvt::test::ScreenDriver d(&tela);
    d.click(QStringLiteral("optCustoReal"));
    // The same three days as the "custo" run, so the result can be compared with that one.
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("03052024"));
    filho.ui.expectMessage(QStringLiteral("Deseja realmente"), ui::vbYes);
    // The May movements hold no purchase of alcohol or diesel. The answers are queued before F11
    // because the key starts the processing that asks for them.
    filho.ui.expectMessage(QStringLiteral("Falta custo inicial do combustível A ")).expectMessage(QStringLiteral("Falta custo inicial do combustível D "));
    filho.ui.expectMessage(QStringLiteral("Está com o custo real calculado."));
    d.key(Qt::Key_F11);
}

TEST_F(CustoCortado, TwoWorkstationsRunningTheCostAtOnceLeaveOneRunsRecords)
{
    preparaCusto();
    ASSERT_TRUE(executa(QStringLiteral("custo")));
    const QStringList umaRodada = situacao();
    // Takes the costing back to its start: no chain, and the 5.1 the fixture writes in each
    // movement. The deliveries stay, so both workstations work from the data behind umaRodada.
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Preco_Custo_Combustivel"));
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET [Preco de Custo] = 5.1"));
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Afericao SET [Preco de Custo] = 5.1"));
    kvt::test::rodaCaixasFilhos(QStringLiteral("CustoConcorrente.CaixaFilho"), banco());
    // The chain is listed row by row, so records written twice would show as extra lines.
    EXPECT_EQ(situacao(), umaRodada);
    // Gasoline's chain alone: alcohol and diesel were never bought and stay uncosted.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Preco_Custo_Combustivel")).toInt(), 4);
}

}  // namespace
