// The typed-items screen on a Schalter printer cut in the middle of a coupon: a closing killed
// inside its payment is finished on the printer and booked once at the next start, and a coupon
// the start's correction pays and cancels on the printer is cancelled in the database with its
// stock given back. Either way the till starts and can sell again.
//
// The closing runs in the till of caixas_test.cpp (KVT_FILHO_MODO "digitada"), forked and killed
// at the printer step the test names.

#include "pos_fixture.h"

#include "caixas_posto.h"

#include "devices/fiscal_printer_sim.h"
#include "devices/tef_sim.h"
#include "pos/fechamento_venda.h"
#include "pos/telas_venda.h"
#include "records/cFechamentoPendente.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::test::ScreenDriver;
namespace tef_sim = kvt::devices::tef_sim;

// The till of caixas_test.cpp.
int filhoDasCaixas();

namespace {

class CaixasSchalterTest : public kvt::test::PosTelaTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        tef_sim::limpa();
        kvt::test::montaPostoDasCaixas();
        ini("Impressora Fiscal", "SCHALTER");
        db->ExecutaSQL("UPDATE Cliente SET [Codigo do Convenio] = 1");
    }
    void TearDown() override
    {
        tef_sim::limpa();
        PosTelaTest::TearDown();
    }

    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }

    // One oil of 25,00 closed with `forma` on a fresh printer by a till killed at printer step
    // `passo` of its closing. False when the closing ran to its end.
    bool cortaFechamento(int forma, const char* cliente, int passo)
    {
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                                   "Movimento_Cartao_Credito", "Movimento_Nota_Abastecimento", "Movimento_Lubrificante",
                                   "Fechamento_Cupom_Pendente"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        db->ExecutaSQL("UPDATE Estoque SET Quantidade = 100 WHERE [Codigo do Produto2] = 10");
        tef_sim::limpa();
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::stateFile()));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::tapeFile()));
        auto filho = kvt::test::forkTill(
            filhoDasCaixas,
            {{QStringLiteral("KVT_FILHO_MODO"), QStringLiteral("digitada")},
             {QStringLiteral("KVT_FILHO_RAIZ"), root.path()},
             {QStringLiteral("KVT_FILHO_BANCO"), kvt::test::onPostgres() ? db.settings().database : db.settings().file},
             {QStringLiteral("KVT_FILHO_FORMA"), QString::number(forma)},
             {QStringLiteral("KVT_FILHO_CLIENTE"), QString::fromLatin1(cliente)},
             {QStringLiteral("KVT_FILHO_PASSO"), QString::number(passo)}});
        EXPECT_TRUE(filho->waitForFinished(120000));
        if (filho->exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(filho->exitCode(), 0) << filho->readAll().toStdString();
            return false;
        }
        return true;
    }

    // The typed-items screen started again: it stays open (the till can sell) and is closed.
    void reiniciaAberta()
    {
        auto t = std::make_unique<movimento_cupom_fiscal>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(t.get());
        EXPECT_FALSE(t->motor().encerrando);
        EXPECT_FALSE(programaEncerrado);
        EXPECT_TRUE(t->motor().ecf.online);
        t->motor().fechamentoSilencioso = true;
        d.close();
    }
    // The correction of a coupon the printer holds open: its state told, then paid and cancelled.
    void esperaCorrecao(int estado)
    {
        ui.expectMessage(QStringLiteral("Erro de número: ") + QString::number(estado));
        ui.expectMessage("O atual cupom fiscal será finalizado e posteriormente cancelado.");
    }
    static int fechamentosNaFita() { return int(FiscalPrinterSim::tape().count(QStringLiteral("\nECF-IF "))); }
};

struct CasoSchalter {
    const char* nome;
    int forma;
    const char* cliente;
};
constexpr CasoSchalter kCasosSchalter[] = {{"cash", 1, "0"}, {"card", 4, "0"}, {"note", 5, "500"}};
constexpr CasoSchalter kChequeSchalter{"cheque", 2, "500"};

// A closing killed after its payment began on the printer (the state "{"), its payment taken or
// not yet: the next start pays what the printer still lacks in the closing's form, prints the
// closing's message lines and authenticates a cheque as the closing does, ends the coupon and books
// its payment once; the till starts. A second start changes nothing.
TEST_F(CaixasSchalterTest, ClosingKilledInsideItsPaymentIsFinishedAndBookedOnce)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    for (const CasoSchalter& c : {kCasosSchalter[0], kCasosSchalter[1], kCasosSchalter[2], kChequeSchalter}) {
        int noPagamento = 0, naoPago = 0;
        for (int passo = 1; passo < 40; ++passo) {
            SCOPED_TRACE(std::string(c.nome) + " killed at printer step " + std::to_string(passo));
            if (!cortaFechamento(c.forma, c.cliente, passo)) break;
            const DocState estado = impressora.state();
            if (estado != DocState::Totalling && estado != DocState::Paying && estado != DocState::Closing) continue;
            ++noPagamento;
            if (impressora.couponPaid() < impressora.couponSubtotal()) ++naoPago;
            const int transacao = conta("SELECT COALESCE(MAX(Numero), 0) FROM Numero_Tef");
            // A cut in the instant between the printer's authentication and the marker's note of
            // it has the cheque authenticated twice; any other cut, once.
            const bool autenticadoSemNota =
                impressora.authentications() == 1 &&
                conta(QStringLiteral("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente WHERE Etapa = %1").arg(cFechamentoPendente::kAutenticado)) == 0;
            if (FormaCheque(c.forma)) ui.allowMessage("Coloque o cheque para ser autenticado");
            kvt::clock::advance(60000);
            for (int vez = 0; vez < 2; ++vez) {
                reiniciaAberta();
                EXPECT_EQ(impressora.state(), DocState::Idle);
                EXPECT_EQ(fechamentosNaFita(), 1) << FiscalPrinterSim::tape().toStdString();
                // The customer's seven lines under the payment, once.
                const int comCliente = QString::fromLatin1(c.cliente) != u"0" ? 1 : 0;
                EXPECT_EQ(int(FiscalPrinterSim::tape().count(QStringLiteral("Placa...: ______  ________   KM.:"))), comCliente);
                EXPECT_EQ(int(FiscalPrinterSim::tape().count(QStringLiteral("CPF/CNPJ:"))), comCliente);
                EXPECT_EQ(impressora.authentications(), FormaCheque(c.forma) ? (autenticadoSemNota ? 2 : 1) : 0);
                EXPECT_EQ(impressora.lastCouponPaid(), kvt::test::M("25"));
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = %1"
                                               " AND [Valor Recebido] = 25 AND [Cupom Cancelado] = 0")
                                    .arg(c.forma)),
                          1);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 0"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), c.forma == 4 ? 1 : 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), c.forma == 4 ? 1 : 0);
                EXPECT_EQ(kvt::test::PosTest::quantidadeEstoque(10), kvt::test::M("99"));
                if (c.forma == 4) {
                    EXPECT_EQ(tef_sim::confirmadas(), QList<qint32>{transacao});
                    EXPECT_TRUE(tef_sim::desfeitas().isEmpty());
                }
                EXPECT_EQ(kvt::devices::cTef().TransacaoPendente().transacao, 0);
            }
        }
        EXPECT_GT(noPagamento, naoPago) << c.nome;
        EXPECT_GT(naoPago, 0) << c.nome;
    }
}

// A coupon left open on the printer with no closing to finish it (cut before its payment began,
// or inside its payment with the closing's marker lost): the start's correction pays it, ends it
// and cancels it on the printer, and its lines are cancelled in the database with the stock its
// item took given back; the card of a cut card closing is undone. The till starts.
TEST_F(CaixasSchalterTest, CouponTheStartCorrectsIsCancelledOnThePrinterAndInTheDatabase)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    int abertos = 0, semMarcador = 0;
    for (const CasoSchalter& c : kCasosSchalter) {
        for (int passo = 1; passo < 40; ++passo) {
            SCOPED_TRACE(std::string(c.nome) + " killed at printer step " + std::to_string(passo));
            if (!cortaFechamento(c.forma, c.cliente, passo)) break;
            const DocState estado = impressora.state();
            const bool noPagamento = estado == DocState::Totalling || estado == DocState::Paying || estado == DocState::Closing;
            if (estado == DocState::Idle) continue;
            ASSERT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"), 1);
            EXPECT_EQ(kvt::test::PosTest::quantidadeEstoque(10), kvt::test::M("99"));
            const int itens = conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item");
            const int transacao = conta("SELECT COALESCE(MAX(Numero), 0) FROM Numero_Tef");
            if (noPagamento) {
                // The marker of the closing lost: nothing tells what the payment was to be.
                db->ExecutaSQL("DELETE FROM Fechamento_Cupom_Pendente");
                ++semMarcador;
            } else {
                ++abertos;
            }
            esperaCorrecao(noPagamento ? '{' : 'A');
            kvt::clock::advance(60000);
            for (int vez = 0; vez < 2; ++vez) {
                reiniciaAberta();
                EXPECT_EQ(impressora.state(), DocState::Idle);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 1"), 1);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE Cancelado = 1"), itens);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE Cancelado = 0"), 0);
                EXPECT_EQ(kvt::test::PosTest::quantidadeEstoque(10), kvt::test::M("100"));
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 0);
                if (c.forma == 4 && !noPagamento) {
                    EXPECT_TRUE(tef_sim::confirmadas().isEmpty());
                    EXPECT_TRUE(tef_sim::desfeitas().contains(transacao));
                }
            }
            // The printer cancelled the coupon it closed: its amount among the cancellations.
            EXPECT_EQ(impressora.cancellations(), kvt::test::M("25"));
            EXPECT_TRUE(FiscalPrinterSim::tape().contains(QStringLiteral("CUPOM FISCAL CANCELADO"))) << FiscalPrinterSim::tape().toStdString();
        }
    }
    EXPECT_GT(abertos, 0);
    EXPECT_GT(semMarcador, 0);
}

}  // namespace
