// Fuel cost processing: the daily cost chain of the real and real average methods and the average
// method, stamped on the pump movements and calibrations; the screen's checks and its run; a
// database that refuses one day's update leaves everything as it was.

#include "custo_fixture.h"

#include "fuel/custo_combustivel.h"
#include "fuel/processamento_custo_combustivel.h"
#include "platform/db/conexao.h"
#include "records/cLivroLmc.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace {

using kvt::fuel::MetodoCusto;
using kvt::fuel::PedidoCusto;
using kvt::fuel::processamento_custo_combustivel;
using kvt::test::ScreenDriver;
using kvt::test::maio;
namespace ui = kvt::ui;

class CustoCombustivel : public kvt::test::CombustivelTest {
protected:
    static void maioBase() { kvt::test::movimentoMaio(); }
    static PedidoCusto pedido(MetodoCusto metodo, int de, int ate)
    {
        PedidoCusto p;
        p.metodo = metodo;
        p.empresa = 1;
        p.nomeEmpresa = gNomeEmpresa;
        p.inicial = maio(de);
        p.final = maio(ate);
        return p;
    }
    // The state a run may change: the chains of the three fuels and the costs of the movements.
    static QStringList situacao()
    {
        QStringList s;
        for (const char* f : {"G ", "A ", "D "}) s << QString::fromLatin1(f) + u':' << kvt::test::cadeiaCusto(f);
        return s << kvt::test::custosMovimento();
    }
};

struct CasoCadeia {
    const char* nome;
    MetodoCusto metodo;
    int de, ate;
    void (*extra)();                  // movements besides the base ones
    std::vector<const char*> cadeia;  // the gasoline's chain
    std::vector<const char*> custos;  // the movements' costs
};

void nada() {}
// Gasoline sells more than it holds: a stock below zero weighs nothing in the next blend.
void estoqueNegativo()
{
    using namespace kvt::test;
    bomba(maio(2), 2, 2, "G ", "13000");
    entrada(maio(3), "G ", "1000", "4", 12);
}
// Calibrations of the second and third days.
void afericoes()
{
    using namespace kvt::test;
    afericao(maio(2), 1, "G ", "20");
    afericao(maio(3), 2, "G ", "10");
    bomba(maio(3), 1, 1, "G ", "100");
}

// The calibrations, and the inventory counted on the first: a count, not a purchase.
void afericoesEInventario()
{
    afericoes();
    kvt::test::entrada(maio(1), "G ", "6000", "0", 1);
}

const CasoCadeia kCasosCadeia[] = {
    // The day's delivery blends from the next day on: 13.000 litres at 3,1000.
    {"real", MetodoCusto::Real, 1, 2, nada,
     {"30/04 10000 3 0 0 0 3 0", "01/05 10000 3 5000 3.3 2000 3 8000", "02/05 13000 3.1 0 0 1000 3.1 12000"},
     {"B 01/05 1 3", "B 01/05 2 3", "B 02/05 1 3.1", "B 02/05 3 5.1"}},
    // The same day: 15.000 litres at 3,1000 on the first.
    {"real medio", MetodoCusto::RealMedio, 1, 2, nada,
     {"30/04 10000 3 0 0 0 3 0", "01/05 15000 3.1 0 0 2000 3.1 13000", "02/05 13000 3.1 0 0 1000 3.1 12000"},
     {"B 01/05 1 3.1", "B 01/05 2 3.1", "B 02/05 1 3.1", "B 02/05 3 5.1"}},
    // A range of one day: the day before and the day.
    {"one day", MetodoCusto::Real, 1, 1, nada,
     {"30/04 10000 3 0 0 0 3 0", "01/05 10000 3 5000 3.3 2000 3 8000"},
     {"B 01/05 1 3", "B 01/05 2 3", "B 02/05 1 5.1", "B 02/05 3 5.1"}},
    // 13.000 - 14.000 leaves -1.000: the next delivery alone makes the cost, no division by zero.
    {"negative stock", MetodoCusto::Real, 1, 4, estoqueNegativo,
     {"30/04 10000 3 0 0 0 3 0", "01/05 10000 3 5000 3.3 2000 3 8000", "02/05 13000 3.1 0 0 14000 3.1 0",
      "03/05 -1000 3.1 1000 4 0 3.1 0", "04/05 0 4 0 0 0 4 0"},
     {"B 01/05 1 3", "B 01/05 2 3", "B 02/05 1 3.1", "B 02/05 2 3.1", "B 02/05 3 5.1"}},
    {"calibrations", MetodoCusto::Real, 1, 3, afericoes,
     {"30/04 10000 3 0 0 0 3 0", "01/05 10000 3 5000 3.3 2000 3 8000", "02/05 13000 3.1 0 0 1000 3.1 12000",
      "03/05 12000 3.1 0 0 100 3.1 11900"},
     {"B 01/05 1 3", "B 01/05 2 3", "B 02/05 1 3.1", "B 02/05 3 5.1", "B 03/05 1 3.1", "A 02/05 1 3.1", "A 03/05 2 3.1"}},
    // One average of the range's deliveries; alcohol and diesel, without deliveries, keep theirs.
    {"average", MetodoCusto::Medio, 1, 2, afericoes,
     {},
     {"B 01/05 1 3.3", "B 01/05 2 3.3", "B 02/05 1 3.3", "B 02/05 3 5.1", "B 03/05 1 5.1", "A 02/05 1 3.3", "A 03/05 2 5.1"}},
    {"average beside an inventory", MetodoCusto::Medio, 1, 2, afericoesEInventario,
     {},
     {"B 01/05 1 3.3", "B 01/05 2 3.3", "B 02/05 1 3.3", "B 02/05 3 5.1", "B 03/05 1 5.1", "A 02/05 1 3.3", "A 03/05 2 5.1"}},
    {"average without deliveries", MetodoCusto::Medio, 2, 3, afericoes,
     {},
     {"B 01/05 1 5.1", "B 01/05 2 5.1", "B 02/05 1 5.1", "B 02/05 3 5.1", "B 03/05 1 5.1", "A 02/05 1 5.1", "A 03/05 2 5.1"}},
};

TEST_F(CustoCombustivel, TheChainOfEachMethodDayByDay)
{
    for (const CasoCadeia& c : kCasosCadeia) {
        SCOPED_TRACE(c.nome);
        kvt::test::limpaMovimentoCombustivel();
        maioBase();
        c.extra();
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE("run " + std::to_string(vez));
            const auto aviso = kvt::fuel::ProcessaCustoCombustivel(pedido(c.metodo, c.de, c.ate));
            EXPECT_TRUE(aviso.concluido) << aviso.texto.toStdString();
            EXPECT_EQ(aviso.titulo, QStringLiteral("Processamento Concluído!"));
            QStringList cadeia;
            for (const char* l : c.cadeia) cadeia << QString::fromLatin1(l);
            EXPECT_EQ(kvt::test::cadeiaCusto("G "), cadeia);
            QStringList custos;
            for (const char* l : c.custos) custos << QString::fromLatin1(l);
            EXPECT_EQ(kvt::test::custosMovimento(), custos);
        }
        if (c.metodo != MetodoCusto::Medio) {
            // Alcohol and diesel were never bought: told, and left uncosted rather than at 0.
            EXPECT_TRUE(kvt::test::cadeiaCusto("D ").isEmpty());
            EXPECT_TRUE(kvt::test::cadeiaCusto("A ").isEmpty());
        }
    }
}

// The cost each fuel's chain opens with, the rest of May's base movement as it is.
TEST_F(CustoCombustivel, EachFuelOpensAtTheCostInForceOrIsToldAndLeftUncosted)
{
    maioBase();
    // Alcohol: an earlier chain closing at 2,9000 with 1.000 l at 3,2000 still to blend; diesel:
    // bought on the 1st only; gasoline: the inventory of the 30th is no purchase.
    gConexao->ExecutaSQL(QStringLiteral("INSERT INTO Preco_Custo_Combustivel (Empresa, [Tipo de Combustivel], Data, Periodo,"
                                        " [Estoque Inicial], [Preco de Custo], [Quantidade de Entrada], [Preco de Entrada])"
                                        " VALUES (1, 'A ', ?, 1, 3000, 2.9, 1000, 3.2)"),
                         {QDate(2024, 4, 20)});
    kvt::test::entrada(maio(1), "D ", "2000", "5.402", 12);
    kvt::test::entrada(QDate(2024, 4, 30), "G ", "6000", "0", 1);
    const auto aviso = kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 2));
    ASSERT_TRUE(aviso.concluido) << aviso.texto.toStdString();
    EXPECT_TRUE(aviso.avisos.empty()) << aviso.avisos.front().first.toStdString();
    EXPECT_EQ(kvt::test::cadeiaCusto("G ").value(0), QStringLiteral("30/04 10000 3 0 0 0 3 0"));
    // (2,9 × 3.000 + 3,2 × 1.000) ÷ 4.000 = 2,975.
    EXPECT_EQ(kvt::test::cadeiaCusto("A ").value(1), QStringLiteral("30/04 5000 2.975 0 0 0 2.975 0"));
    EXPECT_EQ(kvt::test::cadeiaCusto("D ").value(0), QStringLiteral("30/04 8000 5.402 0 0 0 5.402 0"));
    EXPECT_TRUE(kvt::test::custosMovimento().contains(QStringLiteral("B 02/05 3 2.975")));

    // Without a measurement of the 1st, Custo Real tells the fuel and costs the others.
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MedicaoCombustivel WHERE [Tipo de Combustivel] = 'D '"));
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Preco_Custo_Combustivel WHERE [Tipo de Combustivel] = 'A '"));
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET [Preco de Custo] = 5.1"));
    const auto segunda = kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 2));
    ASSERT_TRUE(segunda.concluido) << segunda.texto.toStdString();
    ASSERT_EQ(segunda.avisos.size(), 2u);
    EXPECT_EQ(segunda.avisos[0].first, QStringLiteral("Falta custo inicial do combustível A \nNa data 01/05/2024.\nO combustível não foi custeado."));
    EXPECT_EQ(segunda.avisos[0].second, QStringLiteral("Combustível sem Custo!"));
    EXPECT_EQ(segunda.avisos[1].first, QStringLiteral("Falta estoque inicial do combustível D \nNa data 01/05/2024."));
    EXPECT_EQ(segunda.avisos[1].second, QStringLiteral("Combustível sem Medida!"));
    EXPECT_EQ(kvt::test::cadeiaCusto("G ").size(), 3);
    EXPECT_TRUE(kvt::test::custosMovimento().contains(QStringLiteral("B 02/05 3 5.1"))) << "alcohol left as it was";
}

TEST_F(CustoCombustivel, AnEarlierChainOutsideTheRangeAndAnotherCompanyStayAsTheyWere)
{
    maioBase();
    ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 4)).concluido);
    // Another station's fuel and chain, unmeasured here, are none of this run's business.
    cCombustivel outro;
    outro.Empresa = 2;
    outro.Codigo = QStringLiteral("GA");
    outro.Nome = QStringLiteral("GASOLINA ADITIVADA");
    ASSERT_TRUE(outro.Incluir());
    gConexao->ExecutaSQL(QStringLiteral("INSERT INTO Preco_Custo_Combustivel (Empresa, [Tipo de Combustivel], Data, Periodo, "
                                        "[Preco de Custo]) VALUES (2, 'GA', ?, 1, 4)"),
                         {maio(2)});
    kvt::test::medicao(maio(3), "G ", "9000", 1);
    kvt::test::medicao(maio(3), "A ", "1", 2);
    kvt::test::medicao(maio(3), "D ", "1", 3);
    const auto aviso = kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::RealMedio, 3, 4));
    ASSERT_TRUE(aviso.concluido) << aviso.texto.toStdString();
    const QStringList g = kvt::test::cadeiaCusto("G ");
    ASSERT_EQ(g.size(), 5);
    EXPECT_EQ(g.at(1), QStringLiteral("01/05 10000 3 5000 3.3 2000 3 8000")) << "before the range: kept";
    EXPECT_EQ(g.at(2), QStringLiteral("02/05 13000 3.1 0 0 1000 3.1 12000")) << "the day before the range: the chain's, kept";
    EXPECT_EQ(g.at(3).section(u' ', 0, 2), QStringLiteral("03/05 12000 3.1")) << "its stock and cost carried on";
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Preco_Custo_Combustivel WHERE Empresa = 2")).toInt(), 1);
}

// A run over part of a month opens at what the chain carries into its first day: the days it covers
// keep the costs the run over the whole month gave them, a count off the book's stock and a
// purchase of the day before the range notwithstanding.
TEST_F(CustoCombustivel, ARunOverTheSecondHalfOfAMonthKeepsTheWholeMonthsCosts)
{
    maioBase();
    for (int d = 1; d <= 31; ++d) kvt::test::bomba(maio(d), 3, 1, "G ", "300");
    kvt::test::entrada(maio(10), "G ", "4000", "3.5", 20);
    kvt::test::entrada(maio(15), "G ", "3000", "3.6", 21);
    kvt::test::entrada(maio(20), "G ", "5000", "3.2", 22);
    for (const auto& [f, tanque] : {std::pair{"G ", 1}, std::pair{"A ", 2}, std::pair{"D ", 3}})
        kvt::test::medicao(maio(16), f, "7777", tanque);
    // The chain and the movements' costs from the 16th on.
    const auto segundaQuinzena = [] {
        QStringList s = kvt::test::cadeiaCusto("G ");
        s << kvt::test::custosMovimento();
        s.removeIf([](const QString& l) {
            const QString dia = l.startsWith(u'B') || l.startsWith(u'A') ? l.section(u' ', 1, 1) : l.section(u' ', 0, 0);
            return dia.left(2).toInt() < 16 || dia.mid(3, 2) != u"05";
        });
        return s;
    };
    for (const MetodoCusto m : {MetodoCusto::Real, MetodoCusto::RealMedio}) {
        SCOPED_TRACE(kvt::fuel::NomeMetodoCusto(m).toStdString());
        ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(m, 1, 31)).concluido);
        const QStringList mes = segundaQuinzena();
        ASSERT_EQ(mes.size(), 16 + 16) << "16 days of the chain and of nozzle 1";
        const auto aviso = kvt::fuel::ProcessaCustoCombustivel(pedido(m, 16, 31));
        ASSERT_TRUE(aviso.concluido) << aviso.texto.toStdString();
        EXPECT_EQ(segundaQuinzena(), mes);
    }
    // The first days run alone, then from the 3rd on: the 3rd still costs the blend of the 1st's
    // purchase, 3,1000, not the last price paid.
    kvt::test::medicao(maio(3), "G ", "9000", 1);
    ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 4)).concluido);
    ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 3, 4)).concluido);
    EXPECT_TRUE(kvt::test::custosMovimento().contains(QStringLiteral("B 03/05 1 3.1")));
    EXPECT_EQ(kvt::test::cadeiaCusto("G ").value(2).section(u' ', 0, 2), QStringLiteral("02/05 12700 3.1"))
        << "the 2nd's chain kept";
}

TEST_F(CustoCombustivel, CustoRealMedioWithoutAnOpeningMeasurementChangesNothing)
{
    maioBase();
    ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 2)).concluido);
    const QStringList antes = situacao();
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MedicaoCombustivel WHERE [Tipo de Combustivel] = 'D '"));
    auto aviso = kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::RealMedio, 1, 2));
    EXPECT_FALSE(aviso.concluido);
    EXPECT_EQ(aviso.texto, QStringLiteral("Falta estoque inicial da data 01/05/2024."));
    EXPECT_EQ(aviso.titulo, QStringLiteral("Erro de Verificação!"));
    EXPECT_EQ(situacao(), antes);
}

// The database refuses the pump movement's update of one day.
class RecusaDia {
public:
    explicit RecusaDia(const QDate& d)
    {
        const QString dia = d.toString(QStringLiteral("yyyy-MM-dd"));
        if (kvt::test::onPostgres()) {
            EXPECT_GE(gConexao->ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION kvt_recusa_dia() RETURNS trigger LANGUAGE "
                                                          "plpgsql AS $$ BEGIN RAISE EXCEPTION 'recusado'; END $$")),
                      0);
            EXPECT_GE(gConexao->ExecutaSQL(QStringLiteral("CREATE TRIGGER kvt_recusa_dia BEFORE UPDATE ON movimento_bomba FOR EACH "
                                                          "ROW WHEN (NEW.data = DATE '") +
                                           dia + QStringLiteral("') EXECUTE FUNCTION kvt_recusa_dia()")),
                      0)
                << gConexao->lastError().toStdString();
        } else {
            EXPECT_GE(gConexao->ExecutaSQL(QStringLiteral("CREATE TRIGGER kvt_recusa_dia BEFORE UPDATE ON movimento_bomba WHEN "
                                                          "substr(NEW.data, 1, 10) = '") +
                                           dia + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'recusado'); END")),
                      0)
                << gConexao->lastError().toStdString();
        }
    }
    ~RecusaDia()
    {
        gConexao->ExecutaSQL(QStringLiteral("DROP TRIGGER kvt_recusa_dia") +
                             (kvt::test::onPostgres() ? QStringLiteral(" ON movimento_bomba") : QString()));
        if (kvt::test::onPostgres()) gConexao->ExecutaSQL(QStringLiteral("DROP FUNCTION kvt_recusa_dia()"));
    }
};

TEST_F(CustoCombustivel, ARefusedDayOfThePumpMovementLeavesEverythingAsItWas)
{
    maioBase();
    ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 2)).concluido);
    kvt::test::entrada(maio(1), "G ", "5000", "4", 13);
    const QStringList antes = situacao();
    {
        RecusaDia recusa(maio(2));
        processamento_custo_combustivel tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("optCustoReal"));
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
        d.replace(QStringLiteral("msk_data_final"), QStringLiteral("02052024"));
        ui.expectMessage(QStringLiteral("Será calculado o custo real"), ui::vbYes);
        // Gasoline, the one fuel with a cost, meets the refusal; what was told of the others goes
        // with the run undone.
        ui.expectMessage(QStringLiteral("Não foi possível alterar o preço de custo no movimento de bomba!\nData: 02/05/2024\n"
                                        "Tipo Combustível: G "));
        d.key(Qt::Key_F11);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de integridade."));
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    }
    EXPECT_EQ(situacao(), antes);
}

// An error no step expects, inside Custo Real: told with the step it was at, and the run undone.
int gInstrucoesAteErro = 0;   // below 0: counts the run's statements instead
int gInstrucoesContadas = 0;
void erroNaInstrucao(bool emTransacao)
{
    if (!emTransacao) return;
    ++gInstrucoesContadas;
    if (gInstrucoesAteErro > 0 && --gInstrucoesAteErro == 0) throw std::runtime_error("falha inesperada");
}

TEST_F(CustoCombustivel, AnUnexpectedErrorInsideCustoRealIsToldWithItsStepAndUndone)
{
    maioBase();
    // A first run opens the chain; a second, from it, counts its statements; the third fails at
    // the third from its end, in the days.
    ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 2)).concluido);
    gInstrucoesContadas = 0;
    gInstrucoesAteErro = 0;
    kvt::db::cConexao::setStatementProbe(erroNaInstrucao);
    ASSERT_TRUE(kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 2)).concluido);
    const QStringList antes = situacao();
    ASSERT_GT(gInstrucoesContadas, 3);
    gInstrucoesAteErro = gInstrucoesContadas - 3;
    const kvt::fuel::AvisoProcessamento a = kvt::fuel::ProcessaCustoCombustivel(pedido(MetodoCusto::Real, 1, 2));
    kvt::db::cConexao::setStatementProbe(nullptr);
    gInstrucoesAteErro = 0;
    EXPECT_FALSE(a.concluido);
    EXPECT_EQ(a.titulo, QStringLiteral("Erro Não Identificado!"));
    EXPECT_EQ(a.estilo, ui::vbCritical);
    static const QRegularExpression caixa(QStringLiteral("^Erro: falha inesperada\nErro N\\.: \\d+\nSequancia: ([1-9]\\d*)$"));
    EXPECT_TRUE(caixa.match(a.texto).hasMatch()) << a.texto.toStdString();
    EXPECT_EQ(situacao(), antes);
}

TEST_F(CustoCombustivel, TheScreenChecksAsksAndRunsTheChosenMethod)
{
    maioBase();
    root.write(gArquivoIni, "[CUPOM FISCAL]\r\nECF Instalada=SIM\r\n");
    processamento_custo_combustivel tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Processamento de Custo de Combustível"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_inicial"))->text(), QStringLiteral("01/05/2024")) << "the month before today";
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_final"))->text(), QStringLiteral("31/05/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    auto* pista = d.get<QCheckBox>(QStringLiteral("chkMovimentoPista"));
    EXPECT_TRUE(pista->isChecked() && pista->isVisible()) << "an ECF is installed";
    d.click(QStringLiteral("chkMovimentoPista"));

    // Without a method nothing runs.
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("optCustoRealMedio")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));
    d.typeHere(QStringLiteral("0205")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));
    d.typeHere(QStringLiteral("0105")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    ui.expectMessage(QStringLiteral("A data final deve ser igual ou maior que 02/05/2024 ."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));
    d.replace(QStringLiteral("msk_data_final"), QString());
    ui.expectMessage(QStringLiteral("Informe a data final."));
    d.key(Qt::Key_F11);
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("02052024"));
    // No leaves everything; Yes runs, the key pressed with the focus still in the date.
    ui.expectMessage(QStringLiteral("Na empresa POSTO CENTRAL\nSerá calculado o custo real de combustível entre 01/05/2024 a "
                                    "02/05/2024.\n\nDeseja realmente fazer este processamento?"),
                     ui::vbNo);
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Calcula Custo Real de Combustível!"));
    EXPECT_EQ(ui.messages().back().style, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_TRUE(kvt::test::cadeiaCusto("G ").isEmpty());
    ui.expectMessage(QStringLiteral("Deseja realmente"), ui::vbYes);
    // Alcohol and diesel, never bought, are told before the result.
    ui.expectMessage(QStringLiteral("Falta custo inicial do combustível A ")).expectMessage(QStringLiteral("Falta custo inicial do combustível D "));
    ui.expectMessage(QStringLiteral("A empresa POSTO CENTRAL\nEstá com o custo real calculado."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().at(ui.messages().size() - 2).title, QStringLiteral("Combustível sem Custo!"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Processamento Concluído!"));
    EXPECT_EQ(kvt::test::cadeiaCusto("G ").value(1), QStringLiteral("01/05 15000 3.1 0 0 2000 3.1 13000"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_TRUE(d.get<QPushButton>(QStringLiteral("cmd_ok"))->isEnabled());
    EXPECT_EQ(kvt::test::linhasDe(QStringLiteral("SELECT Linha, Operacao, Observacao FROM Auditoria WHERE Operacao = 26 "
                                                 "ORDER BY Codigo")),
              QStringList({QStringLiteral("1|26|Calcula Custo de Combustível: Custo Real Médio"),
                           QStringLiteral("2|26|Empresa:1-POSTO CENTRAL De:01/05/2024 a 02/05/2024")}));
    d.key(Qt::Key_F6);
    EXPECT_FALSE(tela.isVisible());
}

TEST_F(CustoCombustivel, TheLmcUserWorksOnTheLmcSetOutsideConcludedBooks)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    using namespace kvt::test;
    medicao(maio(1), "G ", "1000", 1, QStringLiteral("MedicaoCombustivelLMC"));
    medicao(maio(1), "A ", "1000", 2, QStringLiteral("MedicaoCombustivelLMC"));
    medicao(maio(1), "D ", "1000", 3, QStringLiteral("MedicaoCombustivelLMC"));
    entrada(maio(1), "G ", "1000", "4", 20, QStringLiteral("Entrada_Combustivel_LMC"));
    bomba(maio(2), 1, 1, "G ", "100", QStringLiteral("Movimento_Bomba_LMC"));
    bomba(maio(2), 1, 1, "G ", "100");
    processamento_custo_combustivel tela;
    ScreenDriver d(&tela);
    EXPECT_FALSE(d.get<QCheckBox>(QStringLiteral("chkMovimentoPista"))->isVisible());
    d.click(QStringLiteral("optCustoReal"));
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("02052024"));
    ui.expectMessage(QStringLiteral("O LMC não está com páginas cadastradas."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Página não cadastrada!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));
    cLivroLmc livro;
    livro.Empresa = 1;
    livro.TipoLivro = QStringLiteral("L");
    livro.TipoCombustivel = QStringLiteral("TC");
    livro.DataInicial = QDate(2024, 1, 1);
    livro.DataFinal = maio(1);
    ASSERT_TRUE(livro.Incluir());
    ui.expectMessage(QStringLiteral("O LMC está concluído nesta data."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("LMC concluído!"));
    EXPECT_EQ(ui.messages().back().style, ui::vbCritical);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));
    gConexao->ExecutaSQL(QStringLiteral("UPDATE LivroLMC SET [Data Final] = ?"), {QDate(2024, 4, 30)});
    ui.expectMessage(QStringLiteral("Deseja realmente"), ui::vbYes);
    ui.expectMessage(QStringLiteral("Falta custo inicial do combustível A ")).expectMessage(QStringLiteral("Falta custo inicial do combustível D "));
    ui.expectMessage(QStringLiteral("Está com o custo real calculado."));
    d.key(Qt::Key_F11);
    // Gasoline's only purchase, on the first day, gives the cost it opens with.
    EXPECT_EQ(cadeiaCusto("G "), QStringList({QStringLiteral("30/04 1000 4 0 0 0 4 0"), QStringLiteral("01/05 1000 4 1000 4 0 4 1000"),
                                              QStringLiteral("02/05 2000 4 0 0 100 4 1900")}));
    EXPECT_EQ(custosMovimento(QStringLiteral("Movimento_Bomba_LMC"), QStringLiteral("Movimento_Afericao_LMC")),
              QStringList({QStringLiteral("B 02/05 1 4")}));
    EXPECT_EQ(custosMovimento(), QStringList({QStringLiteral("B 02/05 1 5.1")})) << "the cash set is not the LMC user's";
}

TEST_F(CustoCombustivel, TheRecordMembersTheRunsRelyOn)
{
    using namespace kvt::test;
    entrada(maio(1), "G ", "1000", "3", 30);
    entrada(maio(1), "G ", "3000", "3.4", 31);
    cEntradaCombustivel e;
    EXPECT_EQ(e.BuscaEntradaDia(1, maio(1), QStringLiteral("G ")), QStringLiteral("4000|@|3.3|@|"));
    EXPECT_EQ(e.BuscaEntradaDia(1, maio(2), QStringLiteral("G ")), QStringLiteral("0|@|0|@|"));
    bomba(maio(1), 1, 1, "G ", "10");
    bomba(maio(1), 1, 2, "G ", "10");
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET [Preco de Venda] = 6.19 WHERE [Codigo da Bomba] = 2"));
    cMovimentoBomba b;
    ASSERT_TRUE(b.LocalizarDataCombustivel(1, maio(1), QStringLiteral("G ")));
    EXPECT_EQ(b.CodigoBomba, 2) << "the day's highest price";
    EXPECT_TRUE(b.AlterarPrecoCusto(1, maio(9), QStringLiteral("G "), valor("1"))) << "no rows is no failure";
    cMovimentoAfericao a;
    EXPECT_TRUE(a.AlterarPrecoCusto(1, maio(9), QStringLiteral("G "), valor("1")));
    EXPECT_EQ(kvt::fuel::MisturaCusto(valor("3"), valor("0"), valor("0"), valor("0")), valor("3")) << "nothing: carried";
    EXPECT_EQ(kvt::fuel::MisturaCusto(valor("3"), valor("-50"), valor("4"), valor("10")), valor("4"));
    EXPECT_EQ(kvt::fuel::MisturaCusto(valor("3"), valor("2"), valor("3.0001"), valor("1")), valor("3")) << "four places";
}

}  // namespace
