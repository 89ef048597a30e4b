// The stock processing and its fiscal twin: each step against hand sums of a month of every
// source, the filters, "Cálculo Inverso", a step that fails undoing itself alone, a run killed at
// any statement leaving every step whole, a sale at another workstation during a step, and the
// screens driven as a user drives them.

#include "estoque_fixture.h"

#include "../devices/child_process.h"
#include "platform/db/conexao.h"
#include "shell/kvt_relatorio_datas.h"
#include "stock/processamento_estoque.h"
#include "stock/processamento_estoque_motor.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QLineEdit>
#include <csignal>
#include <unistd.h>

namespace {

using kvt::stock::PassoEstoque;
using kvt::stock::PedidoEstoque;
using P = PassoEstoque;

const std::vector<PassoEstoque> kTodos{P::ZeraEstoque,          P::SomaEntradasInventario, P::MoveInventarioContabil,
                                       P::CalculaEntradas,      P::CalculaSaidasInternas,  P::CalculaSaidasCupom,
                                       P::CalculaSaidasNfe,     P::CalculaSaidasConveniencia, P::CalculaTransferenciaSubEstoque};
const std::vector<PassoEstoque> kFiscais{P::ZeraEstoque, P::SomaEntradasInventario, P::MoveInventarioContabil,
                                         P::CalculaEntradas, P::CalculaSaidasCupom, P::CalculaSaidasNfe};

PedidoEstoque pedido(std::vector<PassoEstoque> passos, bool fiscal = false)
{
    return PedidoEstoque{.tela = fiscal ? QStringLiteral("processamento_estoque_fiscal") : QStringLiteral("processamento_estoque"),
                         .fiscal = fiscal,
                         .empresa = 1,
                         .nomeEmpresa = gNomeEmpresa,
                         .inicial = QDate(2024, 6, 1),
                         .final = QDate(2024, 6, 30),
                         .passos = std::move(passos)};
}

struct Caso {
    const char* nome;
    std::vector<PassoEstoque> passos;
    bool inverso = false;
    int grupo = 0;
    int produto = 0;
    bool fiscal = false;
    const char* estoque;          // company 1's Quantidade (or the fiscal quantity)
    const char* sub;              // company 1's sub-stocks (ordinary runs)
};

const char* const kSubInicial = "101/1:60 101/2:40 102/1:100 103/1:100";

// Each run gives back what the postings of its sources moved: a sundry sale leaves the sub-stock
// it was sold from, a coupon item the till's, a shop sale the shop's (2); an adjustment enters
// its sub-stock, a transfer received the stock alone; the archived inventory is the one of the
// date named. With the sundry sales, the till's items other than fuel and the shop's sales are
// theirs.
const Caso kCasos[] = {
    {"zero", {P::ZeraEstoque}, false, 0, 0, false, "101:0 102:0 103:0", "101/1:0 101/2:0 102/1:0 103/1:0"},
    {"zero of a group", {P::ZeraEstoque}, false, 2, 0, false, "101:100 102:0 103:100", "101/1:60 101/2:40 102/1:0 103/1:100"},
    {"inventory entries", {P::SomaEntradasInventario}, false, 0, 0, false, "101:130 102:120 103:100",
     "101/1:90 101/2:40 102/1:120 103/1:100"},
    {"inventory entries never reversed", {P::SomaEntradasInventario}, true, 0, 0, false, "101:130 102:120 103:100",
     "101/1:90 101/2:40 102/1:120 103/1:100"},
    {"archived inventory of the first day", {P::MoveInventarioContabil}, false, 0, 0, false, "101:125 102:115 103:100",
     "101/1:85 101/2:40 102/1:115 103/1:100"},
    {"entries by CFOP sign, adjustments, transfers received", {P::CalculaEntradas}, false, 0, 0, false, "101:168 102:99 103:104",
     "101/1:120 101/2:45 102/1:99 103/1:104"},
    {"entries reversed", {P::CalculaEntradas}, true, 0, 0, false, "101:32 102:101 103:96", "101/1:0 101/2:35 102/1:101 103/1:96"},
    {"entries of a group", {P::CalculaEntradas}, false, 1, 0, false, "101:168 102:100 103:104",
     "101/1:120 101/2:45 102/1:100 103/1:104"},
    {"entries of a product outside the group", {P::CalculaEntradas}, false, 1, 102, false, "101:100 102:100 103:100", kSubInicial},
    {"sundry sales, the till's oils, the shop, transfers out", {P::CalculaSaidasInternas}, false, 0, 0, false,
     "101:88 102:99 103:97", "101/1:56 101/2:34 102/1:100 102/2:-1 103/1:99 103/2:-2"},
    {"sundry sales leave their sub-stock once beside the sub-stock transfers",
     {P::CalculaSaidasInternas, P::CalculaTransferenciaSubEstoque}, false, 0, 0, false, "101:88 102:99 103:97",
     "101/1:53 101/2:37 102/1:100 102/2:-1 103/1:99 103/2:-2"},
    {"sundry sales reversed, transfers out not", {P::CalculaSaidasInternas}, true, 0, 0, false, "101:108 102:101 103:103",
     "101/1:64 101/2:46 102/1:100 102/2:1 103/1:101 103/2:2"},
    {"beside the sundry sales the coupons count the fuels alone", {P::CalculaSaidasInternas, P::CalculaSaidasCupom}, false, 0, 0,
     false, "101:88 102:99 103:97", "101/1:56 101/2:34 102/1:100 102/2:-1 103/1:99 103/2:-2"},
    {"beside the sundry sales the shop counts nothing more", {P::CalculaSaidasInternas, P::CalculaSaidasConveniencia}, false, 0,
     0, false, "101:88 102:99 103:97", "101/1:56 101/2:34 102/1:100 102/2:-1 103/1:99 103/2:-2"},
    {"coupons and shop without the sundry sales", {P::CalculaSaidasCupom, P::CalculaSaidasConveniencia}, false, 0, 0, false,
     "101:96 102:100 103:97", "101/1:56 101/2:40 102/1:100 103/1:99 103/2:-2"},
    {"sundry sales of a product whatever the group", {P::CalculaSaidasInternas}, false, 1, 102, false, "101:100 102:99 103:100",
     "101/1:60 101/2:40 102/1:100 102/2:-1 103/1:100"},
    {"coupon sales", {P::CalculaSaidasCupom}, false, 0, 0, false, "101:96 102:100 103:99", "101/1:56 101/2:40 102/1:100 103/1:99"},
    {"coupon sales reversed", {P::CalculaSaidasCupom}, true, 0, 0, false, "101:104 102:100 103:101",
     "101/1:64 101/2:40 102/1:100 103/1:101"},
    {"invoice items", {P::CalculaSaidasNfe}, false, 0, 0, false, "101:101 102:99 103:100", "101/1:61 101/2:40 102/1:99 103/1:100"},
    {"shop sales", {P::CalculaSaidasConveniencia}, false, 0, 0, false, "101:100 102:100 103:98",
     "101/1:60 101/2:40 102/1:100 103/1:100 103/2:-2"},
    {"transfers between sub-stocks", {P::CalculaTransferenciaSubEstoque}, false, 0, 0, false, "101:100 102:100 103:100",
     "101/1:57 101/2:43 102/1:100 103/1:100"},
    {"transfers between sub-stocks reversed", {P::CalculaTransferenciaSubEstoque}, true, 0, 0, false, "101:100 102:100 103:100",
     "101/1:63 101/2:37 102/1:100 103/1:100"},
    // Each sale counted once: the coupon items of oils and the shop's sales with the sundry sales.
    {"full run", kTodos, false, 0, 0, false, "101:112 102:32 103:1", "101/1:109 101/2:2 102/1:33 102/2:-1 103/1:3 103/2:-2"},
    // Invoices and coupons alone: no adjustment, no transfer received.
    {"fiscal full run", kFiscais, false, 0, 0, true, "101:67 102:33 103:3", kSubInicial},
    {"fiscal entries of a product whatever the group", {P::CalculaEntradas}, false, 1, 102, true, "101:100 102:99 103:100",
     kSubInicial},
};

QStringList partes(const char* texto) { return QString::fromLatin1(texto).split(u' '); }

class ProcessamentoEstoque : public kvt::test::EstoqueTest {
protected:
    // Company 1 back to the fixture's stock.
    void restaura()
    {
        db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = 100, [Quantidade Temporaria] = 100 WHERE Empresa = 1"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM SubEstoque WHERE Empresa = 1 AND NOT ([Codigo do Tipo do SubEstoque] = 1 OR"
                                      " ([Codigo do Produto2] = 101 AND [Codigo do Tipo do SubEstoque] = 2))"));
        db->ExecutaSQL(QStringLiteral("UPDATE SubEstoque SET Quantidade = CASE WHEN [Codigo do Produto2] = 101 AND"
                                      " [Codigo do Tipo do SubEstoque] = 1 THEN 60 WHEN [Codigo do Produto2] = 101 THEN 40 ELSE 100 END"
                                      " WHERE Empresa = 1"));
    }
};

TEST_F(ProcessamentoEstoque, EachStepEqualsTheHandSumsOfItsSources)
{
    const QStringList outra = estoques(2) + estoques(2, true) + subEstoques(2);
    const QStringList inicial = tudo();
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        db->ExecutaSQL(QStringLiteral("DELETE FROM Auditoria"));
        // Every case starts from the fixture's stock.
        restaura();
        ASSERT_EQ(tudo(), inicial);
        PedidoEstoque p = pedido(c.passos, c.fiscal);
        p.inverso = c.inverso;
        p.grupo = c.grupo;
        p.produto = c.produto;
        // Every run twice: the second gives the same stock when it starts from zero.
        const int vezes = c.passos.front() == P::ZeraEstoque && c.passos.size() > 1 ? 2 : 1;
        for (int vez = 0; vez < vezes; ++vez) {
            const auto r = kvt::stock::ProcessaEstoque(p);
            ASSERT_TRUE(r.confirmado);
            int concluidos = 0;
            for (const auto& m : r.mensagens)
                if (m.titulo == u"Operação Concluida!") ++concluidos;
            EXPECT_EQ(concluidos, int(c.passos.size()));
            EXPECT_EQ(estoques(1, c.fiscal), partes(c.estoque));
            EXPECT_EQ(subEstoques(1), partes(c.sub));
            const QStringList outraQuantidade = estoques(1, !c.fiscal);
            EXPECT_EQ(outraQuantidade, partes("101:100 102:100 103:100")) << "the other quantity is left";
        }
        EXPECT_EQ(estoques(2) + estoques(2, true) + subEstoques(2), outra) << "the other station is never touched";
        // One audit row per step, under the screen's name.
        EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26 AND [Nome Interno do Programa] = ?"),
                                     {p.tela})
                      .toInt(),
                  int(c.passos.size()) * vezes);
    }
}

TEST_F(ProcessamentoEstoque, TheRunTellsRowsCancelsAndCompletionsInOrder)
{
    const auto r = kvt::stock::ProcessaEstoque(pedido({P::CalculaEntradas, P::CalculaSaidasCupom}));
    ASSERT_TRUE(r.confirmado);
    ASSERT_EQ(r.mensagens.size(), 4u);
    // An invoice of a CFOP the register lacks, and one typed without a CFOP.
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("CFOP inexistente!\nCfop: 9999"));
    EXPECT_EQ(r.mensagens[0].titulo, QStringLiteral("Erro de Integridade"));
    EXPECT_EQ(r.mensagens[1].texto, QStringLiteral("CFOP inexistente!\nCfop: "));
    EXPECT_EQ(r.mensagens[2].texto,
              QStringLiteral("A empresa POSTO CENTRAL DE CURITIBA LTDA\nEstá com as entradas calculadas para o estoque."));
    EXPECT_EQ(r.mensagens[3].texto,
              QStringLiteral("A empresa POSTO CENTRAL DE CURITIBA LTDA\nEstá com as saidas de cupom calculadas para o estoque."));
    const auto audit = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 26 ORDER BY 1"));
    ASSERT_EQ(audit.count(), 2);
    EXPECT_EQ(audit.at(0, 0).toString(), QStringLiteral("Calcula Entradas Empresa:1-POSTO CENTRAL DE CUR De:01/06/2024 a 30/06/2024"));
    EXPECT_EQ(audit.at(1, 0).toString(), QStringLiteral("Saídas Cupom Empresa:1-POSTO CENTRAL DE CUR De:01/06/2024 a 30/06/2024"));
}

// The database refuses to lower the oil's stock: the coupon step undoes itself whole (the
// additive's line too) and says so; the steps before and after it stand.
TEST_F(ProcessamentoEstoque, AFailingCouponUpdateUndoesItsStepAlone)
{
    const bool pg = kvt::test::onPostgres();
    if (pg) {
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION kvt_recusa_baixa() RETURNS trigger LANGUAGE plpgsql AS"
                                                " $$ BEGIN RAISE EXCEPTION 'recusado'; END $$")),
                  0);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TRIGGER kvt_recusa_baixa BEFORE UPDATE ON Estoque FOR EACH ROW WHEN"
                                                " (NEW.[Codigo do Produto2] = 101 AND NEW.Quantidade < OLD.Quantidade)"
                                                " EXECUTE FUNCTION kvt_recusa_baixa()")),
                  0)
            << db->lastError().toStdString();
    } else {
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TRIGGER kvt_recusa_baixa BEFORE UPDATE ON Estoque WHEN"
                                                " NEW.[Codigo do Produto2] = 101 AND NEW.Quantidade < OLD.Quantidade"
                                                " BEGIN SELECT RAISE(ABORT, 'recusado'); END")),
                  0)
            << db->lastError().toStdString();
    }
    const auto r = kvt::stock::ProcessaEstoque(pedido({P::CalculaEntradas, P::CalculaSaidasCupom, P::CalculaSaidasNfe}));
    db->ExecutaSQL(pg ? QStringLiteral("DROP TRIGGER kvt_recusa_baixa ON Estoque") : QStringLiteral("DROP TRIGGER kvt_recusa_baixa"));
    if (pg) db->ExecutaSQL(QStringLiteral("DROP FUNCTION kvt_recusa_baixa()"));
    ASSERT_TRUE(r.confirmado);
    EXPECT_EQ(estoques(), partes("101:169 102:98 103:104"));
    EXPECT_EQ(subEstoques(), partes("101/1:121 101/2:45 102/1:98 103/1:104"));
    QStringList textos;
    for (const auto& m : r.mensagens) textos << m.texto.section(u'\n', -1);
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Cfop: 9999"), QStringLiteral("Cfop: "), QStringLiteral("Está com as entradas calculadas para o estoque."),
                                   QStringLiteral("Não foi possível Subtrair Estoque o produto:101"),
                                   QStringLiteral("Todo o processamento de cálculo da saída ECF está cancelado!"),
                                   QStringLiteral("Está com as NFe calculadas para o estoque.")}));
    const auto audit = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 26 AND Observacao LIKE ?"),
                                         {QStringLiteral("%cancelado%")});
    EXPECT_EQ(audit.count(), 1);
}

// --- A run killed at each statement, and a sale at another workstation during a run.

int gCortes = 0;
void morre(bool emTransacao)
{
    if (emTransacao && --gCortes == 0) ::raise(SIGKILL);
}

TEST_F(ProcessamentoEstoque, ARunKilledAtAnyStatementLeavesEveryStepWhole)
{
    for (const bool fiscal : {false, true}) {
        const std::vector<PassoEstoque>& passos = fiscal ? kFiscais : kTodos;
        // The stock after each whole run of the first steps: all a killed run may leave.
        std::vector<QStringList> feitos{tudo()};
        for (PassoEstoque passo : passos) {
            ASSERT_TRUE(kvt::stock::ProcessaPassoEstoque(pedido(passos, fiscal), passo).confirmado);
            feitos.push_back(tudo());
        }
        restaura();
        ASSERT_EQ(tudo(), feitos.front());
        int mortes = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << (fiscal ? "fiscal" : "ordinary") << " run killed after statement " << n);
            const auto fim = kvt::test::inChild([&] {
                auto con = db.another();
                gConexao = con.get();
                PedidoEstoque p = pedido(passos, fiscal);
                gCortes = n;
                kvt::db::cConexao::setStatementProbe(morre);
                const bool ok = kvt::stock::ProcessaEstoque(p).confirmado;
                kvt::db::cConexao::setStatementProbe(nullptr);
                return ok ? 0 : 1;
            });
            if (!fim.killed) {
                EXPECT_EQ(fim.code, 0);
                EXPECT_EQ(tudo(), feitos.back());
                break;
            }
            ++mortes;
            const QStringList depois = tudo();
            ASSERT_NE(std::find(feitos.begin(), feitos.end(), depois), feitos.end()) << "a step left half done";
            restaura();
            ASSERT_LT(n, 200);
        }
        // The first statement, one inside each step and the last before each COMMIT were all cut.
        EXPECT_GE(mortes, int(passos.size()) * 2);
        restaura();
    }
}

// Another workstation sells oil on the 25th while a step works: its sale waits for the step's
// end (the step holds the stock's writes) and is kept on top of the rebuilt stock.
TEST_F(ProcessamentoEstoque, ASaleAtAnotherWorkstationDuringAStepIsKept)
{
    PedidoEstoque p = pedido(kTodos);
    // All but the last step; the sale comes while the last one works.
    for (PassoEstoque passo : kTodos)
        if (passo != kTodos.back()) ASSERT_TRUE(kvt::stock::ProcessaPassoEstoque(p, passo).confirmado);
    // The other workstation is started (and connected) before the step and sells when the step is
    // under way: its sale then waits for the step's end.
    int vai[2], foi[2];
    ASSERT_EQ(::pipe(vai), 0);
    ASSERT_EQ(::pipe(foi), 0);
    const pid_t venda = kvt::test::startChild([&] {
        ::close(vai[1]);
        ::close(foi[0]);
        auto con = db.another();
        gConexao = con.get();
        char c = 0;
        (void)!::read(vai[0], &c, 1);
        (void)!::write(foi[1], &c, 1);
        kvt::db::Transacao t(*con);
        // The till's sale of a station without the sundry sales' integration: its coupon item and
        // its stock.
        cupom(1, QDate(2024, 6, 25), 90, 101, 1, 5);
        cEstoque e;
        cSubEstoque s;
        const bool ok = e.AtualizaEstoque(1, 101, kvt::Currency(5), false) &&
                        s.AtualizaEstoque(1, 101, 1, kvt::Currency(5), false) && t.Confirma();
        return ok ? 0 : 1;
    });
    ::close(vai[0]);
    ::close(foi[1]);
    static int gVai = -1, gFoi = -1, gVistos = 0;
    gVai = vai[1];
    gFoi = foi[0];
    gVistos = 0;
    kvt::db::cConexao::setStatementProbe([](bool emTransacao) {
        if (!emTransacao || ++gVistos != 3) return;
        char c = 1;
        (void)!::write(gVai, &c, 1);
        (void)!::read(gFoi, &c, 1);
    });
    const auto r = kvt::stock::ProcessaPassoEstoque(p, kTodos.back());
    kvt::db::cConexao::setStatementProbe(nullptr);
    ::close(vai[1]);
    ::close(foi[0]);
    ASSERT_TRUE(r.confirmado);
    const auto fim = kvt::test::waitChild(venda);
    EXPECT_EQ(fim.code, 0);
    EXPECT_EQ(estoques(), partes("101:107 102:32 103:1"));
    EXPECT_EQ(subEstoques(), partes("101/1:104 101/2:2 102/1:33 102/2:-1 103/1:3 103/2:-2"));
    // The run again sees the sale among the till's.
    ASSERT_TRUE(kvt::stock::ProcessaEstoque(p).confirmado);
    EXPECT_EQ(estoques(), partes("101:107 102:32 103:1"));
}

// A step costs one query and one update of each stock table per summed row, whatever the lines.
TEST_F(ProcessamentoEstoque, StatementsGrowWithSummedRowsNotWithLines)
{
    const auto conta = [&] {
        db->resetStatementCount();
        EXPECT_TRUE(kvt::stock::ProcessaEstoque(pedido({P::CalculaSaidasCupom})).confirmado);
        return db->statementCount();
    };
    const int antes = conta();
    for (int i = 0; i < 40; ++i) cupom(1, QDate(2024, 6, 11 + i % 10), 200 + i, 101 + i % 3, 1, 1);
    EXPECT_EQ(conta(), antes + 2) << "one more summed row (102): its two updates";
}

// --- The screens.

class TelaProcessamentoEstoque : public ProcessamentoEstoque {};

// Each ticked step in turn: its question, its run, what it tells; then the next step's question.
TEST_F(TelaProcessamentoEstoque, OkAsksEachStepAndTellsItBeforeTheNext)
{
    kvt::stock::processamento_estoque tela;
    kvt::test::ScreenDriver d(&tela);
    EXPECT_FALSE(d.get<QCheckBox>("chk_zera_estoque")->isChecked());
    EXPECT_TRUE(d.get<QCheckBox>("chkSomaEntradaInventario")->isChecked());
    EXPECT_TRUE(d.get<QCheckBox>("chkVendaInterna")->isChecked());
    EXPECT_EQ(d.get<QLineEdit>("msk_data_inicial")->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.get<QComboBox>("cboGrupo")->currentText(), QStringLiteral("Todos os Grupos"));
    d.click("chkSomaEntradaInventario");
    d.click("chkVendaCupom");
    d.replace("msk_data_inicial", QStringLiteral("01062024"));
    // F11 with the final date still being typed: the run takes what was typed.
    d.replace("msk_data_final", QStringLiteral("30062024"));
    ui.expectMessage(QStringLiteral("Será calculado as entradas de 01/06/2024 até 30/06/2024 para todo estoque."), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("CFOP inexistente!"))
        .expectMessage(QStringLiteral("CFOP inexistente!"))
        .expectMessage(QStringLiteral("Está com as entradas calculadas"))
        .expectMessage(QStringLiteral("Será calculado as saidas internas de"), kvt::ui::vbNo)
        .expectMessage(QStringLiteral("Será calculado as saidas de cupom de"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Está com as saidas de cupom calculadas"))
        .expectMessage(QStringLiteral("Será calculado as NFe de"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Está com as NFe calculadas"));
    d.key(Qt::Key_F11);
    const auto& m = ui.messages();
    ASSERT_GE(m.size(), 4u);
    EXPECT_EQ(m[0].text, QStringLiteral("Na empresa POSTO CENTRAL DE CURITIBA LTDA\nSerá calculado as entradas de 01/06/2024 até"
                                        " 30/06/2024 para todo estoque.\n\nDeseja realmente fazer este processamento?"));
    EXPECT_EQ(m[0].title, QStringLiteral("Calcula Entradas para o Estoque!"));
    EXPECT_EQ(m[0].style, kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2);
    EXPECT_EQ(m[3].title, QStringLiteral("Operação Concluida!"));
    // The sundry sales declined, the coupons count the till's oils too.
    EXPECT_EQ(estoques(), partes("101:165 102:98 103:103")) << "entries, coupons and invoices";
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    // Each step's audit row was written as it ran, between the questions.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26")).toInt(), 3);
}

// A step told is done: the user who stops after it keeps it, and the steps after it did not run.
TEST_F(TelaProcessamentoEstoque, AStepToldStandsWhenTheNextIsDeclined)
{
    kvt::stock::processamento_estoque tela;
    kvt::test::ScreenDriver d(&tela);
    d.click("chk_zera_estoque");
    d.click("chk_calcula_entrada");
    d.click("chk_calcula_saida");
    d.replace("msk_data_inicial", QStringLiteral("01062024"));
    d.replace("msk_data_final", QStringLiteral("30062024"));
    ui.expectMessage(QStringLiteral("zerar todo seu estoque"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Está com todo seu estoque zerado."))
        .expectMessage(QStringLiteral("entradas (inventário do estoque inicial do dia) da data 01/06/2024"), kvt::ui::vbNo);
    d.key(Qt::Key_F11);
    EXPECT_EQ(estoques(), partes("101:0 102:0 103:0"));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26")).toInt(), 1);
}

// "Move Inventário Contábil" of a date moves the inventory closed on that date, as its question
// says: not the one of the day before.
TEST_F(TelaProcessamentoEstoque, TheAccountingInventoryMovedIsTheOneOfTheDateNamed)
{
    kvt::stock::processamento_estoque tela;
    kvt::test::ScreenDriver d(&tela);
    d.click("chkSomaEntradaInventario");
    d.click("chkMoveInventarioContabil");
    d.click("chk_calcula_entrada");
    d.click("chk_calcula_saida");
    for (const QDate& dia : {QDate(2024, 6, 1), QDate(2024, 5, 31)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        restaura();
        d.replace("msk_data_inicial", dia.toString(QStringLiteral("ddMMyyyy")));
        d.replace("msk_data_final", dia.toString(QStringLiteral("ddMMyyyy")));
        ui.expectMessage(QStringLiteral("Será movido o inventário Contábil da data ") + dia.toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral(" para todo estoque."),
                         kvt::ui::vbYes)
            .expectMessage(QStringLiteral("Está com o inventário Contábil movido para o estoque atual."));
        d.key(Qt::Key_F11);
        EXPECT_EQ(estoques(), partes(dia.day() == 1 ? "101:125 102:115 103:100" : "101:100 102:100 103:877"));
    }
    const auto audit = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 26 ORDER BY Codigo"));
    ASSERT_EQ(audit.count(), 2);
    EXPECT_TRUE(audit.at(0, 0).toString().endsWith(QStringLiteral(" Dt:01/06/2024"))) << audit.at(0, 0).toString().toStdString();
}

TEST_F(TelaProcessamentoEstoque, RefusedFieldsTellTheirMessage)
{
    kvt::stock::processamento_estoque tela;
    kvt::test::ScreenDriver d(&tela);
    d.replace("msk_data_inicial", QStringLiteral("31022024"));
    ui.expectMessage(QStringLiteral("Informe a data inicial."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));
    d.replace("msk_data_inicial", QStringLiteral("16062024"));
    ui.expectMessage(QStringLiteral("A data final deve ser igual ou maior que 16/06/2024 ."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));
    d.replace("msk_data_inicial", QStringLiteral("01062024"));
    for (const char* c : {"chkSomaEntradaInventario", "chk_calcula_entrada", "chk_calcula_saida"}) d.click(QString::fromLatin1(c));
    ui.expectMessage(QStringLiteral("Deve ser selecionada pelo menos uma das opções acima."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("chk_zera_estoque"));
    // Every step declined: nothing runs, nothing is told.
    d.click("chk_calcula_entrada");
    ui.expectMessage(QStringLiteral("Será calculado as entradas"), kvt::ui::vbNo);
    d.key(Qt::Key_F11);
    EXPECT_EQ(estoques(), partes("101:100 102:100 103:100"));
    d.key(Qt::Key_F6);
    EXPECT_FALSE(tela.isVisible());
}

TEST_F(TelaProcessamentoEstoque, TheFiscalScreenKeepsTheFiscalQuantityAlone)
{
    kvt::stock::processamento_estoque_fiscal tela;
    kvt::test::ScreenDriver d(&tela);
    EXPECT_EQ(tela.findChild<QCheckBox*>(QStringLiteral("chkVendaCupom")), nullptr);
    d.click("chk_zera_estoque");
    d.click("chkMoveInventarioContabil");
    d.replace("msk_data_inicial", QStringLiteral("01062024"));
    d.replace("msk_data_final", QStringLiteral("30062024"));
    ui.expectMessage(QStringLiteral("zerar todo seu estoque"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Está com todo seu estoque zerado."))
        .expectMessage(QStringLiteral("inventário do estoque inicial"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Está com as entradas (inventário) movidas"))
        .expectMessage(QStringLiteral("inventário Contábil da data 01/06/2024"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("inventário Contábil movido"))
        .expectMessage(QStringLiteral("as entradas de"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("CFOP inexistente!"))
        .expectMessage(QStringLiteral("CFOP inexistente!"))
        .expectMessage(QStringLiteral("Está com as entradas calculadas"))
        .expectMessage(QStringLiteral("saidas de cupom"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Está com as saidas de cupom calculadas"))
        .expectMessage(QStringLiteral("as NFe de"), kvt::ui::vbYes)
        .expectMessage(QStringLiteral("Está com as NFe calculadas"));
    d.click("cmd_ok");
    EXPECT_EQ(estoques(1, true), partes("101:67 102:33 103:3"));
    EXPECT_EQ(estoques(), partes("101:100 102:100 103:100"));
    EXPECT_EQ(subEstoques(), partes(kSubInicial));
}

}  // namespace
