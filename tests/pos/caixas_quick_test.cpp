// A till on a QUICK printer cut at any moment. Its start cancels a coupon a cut left open on the
// printer, and the coupon's records follow: its lines cancelled, what they posted taken back, the
// fuellings it took unpaid again; a management report or linked receipt left open is closed. A
// fuelling printed on a coupon the printer still holds open is sold on that coupon, never given
// back while the printer holds it. The tills are forked children (CaixaFilho.Executa).

#include "caixas_fixture.h"

#include "devices/automacao_sim.h"
#include "devices/dllg2.h"
#include "records/cMovimentoAbastecimento.h"

#include <gtest/gtest.h>

namespace {

class CaixasQuickTest : public CaixasTest {
protected:
    void SetUp() override
    {
        CaixasTest::SetUp();
        ini("Impressora Fiscal", "QUICK");
        ini("Tipo de Venda", "AUTOMACAO");
    }
    // The fuelling of 10 litres at nozzle 1 the tests sell.
    void abastece(kvt::devices::AutomacaoSimulada& sim)
    {
        kvt::devices::AbastecimentoSimulado a;
        a.bico = 1;
        a.fim = QDateTime(QDate(2024, 6, 15), QTime(9, 30, 0));
        a.litros = kvt::test::M("10");
        a.precoUnitario = kvt::test::M("5.899");
        a.produto = 20;
        a.funcionario = 7;
        ASSERT_TRUE(sim.abastece(a));
    }
    int doAbastecimento(const char* coluna)
    {
        return conta(QStringLiteral("SELECT %1 FROM Movimento_Abastecimento WHERE Empresa = 1 AND Bico = 1").arg(QLatin1String(coluna)));
    }
    // Lines naming the fuelling: all, and those still sold.
    int linhasDoAbastecimento(bool vivas)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Nome LIKE '15/06/2024-09:30:00-1-%'") +
                     (vivas ? QStringLiteral(" AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0") : QString()));
    }
};

// The fuelling sold into a coupon, the till killed after each statement from the click on. The
// next start cancels the coupon the cut left open: after it the printer is free, the fuelling is
// unpaid, no line of it is still sold, and an item the printer printed of it is on a cancelled
// coupon. A second start changes nothing, and the next till sells on a coupon of its own. A sale
// that ran whole leaves its coupon open: the start cancels it with its line too. Once, cut after
// its print and before its line, the first start finds the printer refusing the cancellation: the
// fuelling is then sold on the coupon the printer holds open, until a start cancels that coupon;
// that start is cut once the printer has cancelled it, and the next start brings its records along.
TEST_F(CaixasQuickTest, TillKilledWhileSellingAFuellingIsSettledWithTheCouponTheStartCancels)
{
    kvt::devices::AutomacaoSimulada sim(db.con(), 1);
    ASSERT_TRUE(sim.configuraBicos(8, kvt::test::M("1000")));
    bool vendeuInteiro = false, recusou = false;
    int antesDaImpressao = 0, semLinha = 0, comLinha = 0;
    for (int comando = 1; comando < 400 && !vendeuInteiro; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        db->ExecutaSQL("DELETE FROM Movimento_Abastecimento");
        abastece(sim);
        const QString fitaAntes = FiscalPrinterSim::tape();
        auto filho = vendeAbastecimentoMorrendo(comando);
        ASSERT_TRUE(filho->waitForFinished(120000));
        if (filho->exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(filho->exitCode(), 0) << filho->readAll().toStdString();
            vendeuInteiro = true;
            EXPECT_EQ(impressora.state(), DocState::CouponOpen);
            EXPECT_EQ(linhasDoAbastecimento(true), 1);
        }
        const int coo = impressora.coo();
        const bool impresso = FiscalPrinterSim::tape().mid(fitaAntes.size()).contains(QStringLiteral("10,000"));
        if (!vendeuInteiro && !recusou && impresso && linhasDoAbastecimento(false) == 0) {
            recusou = true;
            kvt::devices::dllg2::SimulaErroInesperado(QStringLiteral("CancelaCupom"));
            reinicia();
            EXPECT_EQ(impressora.state(), DocState::CouponOpen);
            EXPECT_EQ(doAbastecimento("Acerto"), 1);
            EXPECT_EQ(doAbastecimento("[Numero do Cupom]"), coo);
            // Then a start cut once the printer has cancelled the coupon, before its records
            // followed: the next start brings them along.
            auto inicio = cortaFilho({{"KVT_FILHO_MODO", QStringLiteral("inicia")},
                                       {"KVT_FILHO_RAIZ", root.path()},
                                       {"KVT_FILHO_BANCO", banco()}});
            ASSERT_TRUE(inicio->waitForFinished(120000));
            ASSERT_EQ(inicio->exitStatus(), QProcess::CrashExit) << inicio->readAll().toStdString();
            EXPECT_EQ(impressora.state(), DocState::Idle);
            EXPECT_EQ(doAbastecimento("Acerto"), 1);
        }
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez == 0 ? "first start" : "second start");
            reinicia();
            EXPECT_EQ(impressora.state(), DocState::Idle);
            EXPECT_EQ(doAbastecimento("Acerto"), 0);
            EXPECT_EQ(doAbastecimento("[Numero do Cupom]"), 0);
            EXPECT_EQ(linhasDoAbastecimento(true), 0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = %1"
                                           " AND [Cupom Cancelado] = 0").arg(coo)),
                      0);
            const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
            EXPECT_LE(fita.count(QStringLiteral("10,000")), 1) << fita.toStdString();
            if (impresso)
                EXPECT_TRUE(fita.contains(QStringLiteral("CUPOM FISCAL CANCELADO\nCOO do cupom: %1").arg(coo, 6, 10, QLatin1Char('0'))))
                    << fita.toStdString();
        }
        if (!vendeuInteiro) ++(!impresso ? antesDaImpressao : linhasDoAbastecimento(false) == 0 ? semLinha : comLinha);
    }
    EXPECT_TRUE(vendeuInteiro);
    EXPECT_TRUE(recusou);
    EXPECT_GT(antesDaImpressao, 0);
    EXPECT_GT(semLinha, 0);
    EXPECT_GT(comLinha, 0);
}

// A coupon the operator left open (a fuelling sold into it, then "Senha") is cancelled when an
// operator logs in: the printer cancels it, its line follows, the fuelling is unpaid again, and the
// till sells its next coupon.
TEST_F(CaixasQuickTest, CouponLeftOpenIsCancelledAtTheOperatorsLogin)
{
    kvt::devices::AutomacaoSimulada sim(db.con(), 1);
    ASSERT_TRUE(sim.configuraBicos(8, kvt::test::M("1000")));
    abastece(sim);
    auto t = Operador::abre();
    ScreenDriver d(t.get());
    Operador op{ui, db.con()};
    Operador::identifica(d);
    for (int i = 0; i < 6; ++i) d.tick(t->TimerAutomacao);
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    d.click("cmd_bico_0");
    ASSERT_EQ(impressora.state(), DocState::CouponOpen);
    const int coo = impressora.coo();
    ASSERT_EQ(linhasDoAbastecimento(true), 1);
    ASSERT_EQ(doAbastecimento("Acerto"), 1);
    d.menu(t->mnuSenha, t->mnuSenhaIdentifica);
    Operador::identifica(d);
    EXPECT_EQ(impressora.state(), DocState::Idle);
    EXPECT_TRUE(FiscalPrinterSim::tape().contains(QStringLiteral("CUPOM FISCAL CANCELADO\nCOO do cupom: %1").arg(coo, 6, 10, QLatin1Char('0'))));
    EXPECT_EQ(linhasDoAbastecimento(true), 0);
    EXPECT_EQ(doAbastecimento("Acerto"), 0);
    EXPECT_EQ(doAbastecimento("[Numero do Cupom]"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
    op.fecha(d, {1});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 1 AND [Cupom Cancelado] = 0"), 1);
    EXPECT_EQ(impressora.state(), DocState::Idle);
    t->motor().fechamentoSilencioso = true;
    d.close();
}

// A closing in cash and on note, the till killed at each step the printer records while it pays and
// ends the coupon. After the start: a coupon the printer paid is ended and carries its payment,
// its cash entry or note, once; a coupon it never paid is cancelled with its lines and has none of
// them. A second start changes nothing. (A card's coupon is paid and ended by the TEF client
// itself: its cut is the next test.)
TEST_F(CaixasQuickTest, ClosingKilledAtEachPrinterStepIsSettledOnceAtTheNextStart)
{
    for (const Caso& c : {kCasos[0], kCasos[2]}) {
        int cortes = 0;
        for (int passo = 1; passo < 40; ++passo) {
            SCOPED_TRACE(std::string(c.nome) + " killed at printer step " + std::to_string(passo));
            for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                                       "Movimento_Nota_Abastecimento", "Movimento_Lubrificante"})
                db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
            QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::stateFile()));
            QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::tapeFile()));
            auto filho = cortaFilho({{"KVT_FILHO_MODO", QStringLiteral("fecha")},
                                      {"KVT_FILHO_RAIZ", root.path()},
                                      {"KVT_FILHO_BANCO", banco()},
                                      {"KVT_FILHO_FORMA", QString::number(c.forma)},
                                      {"KVT_FILHO_CLIENTE", QString::fromLatin1(c.cliente)},
                                      {"KVT_FILHO_PASSO", QString::number(passo)}});
            ASSERT_TRUE(filho->waitForFinished(120000));
            if (filho->exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(filho->exitCode(), 0) << filho->readAll().toStdString();
                break;
            }
            ++cortes;
            const int coo = impressora.coo();
            for (int vez = 0; vez < 2; ++vez) {
                SCOPED_TRACE(vez == 0 ? "first start" : "second start");
                reinicia();
                EXPECT_EQ(impressora.state(), DocState::Idle);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
                const QString fita = FiscalPrinterSim::tape();
                const bool fechado = fechamentosNaFita(fita) == 1;
                const int pagos = conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = %1"
                                                       " AND [Valor Recebido] = 25 AND [Cupom Cancelado] = 0")
                                            .arg(c.forma));
                const int caixa = conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 8 AND Valor = 25");
                const int notas = conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento");
                if (fechado) {
                    EXPECT_EQ(pagos, 1);
                    EXPECT_EQ(caixa, c.forma == 1 ? 1 : 0);
                    EXPECT_EQ(notas, c.forma == 5 ? 1 : 0);
                } else {
                    EXPECT_TRUE(fita.contains(QStringLiteral("CUPOM FISCAL CANCELADO\nCOO do cupom: %1").arg(coo, 6, 10, QLatin1Char('0'))))
                        << fita.toStdString();
                    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"), 0);
                    EXPECT_EQ(caixa, 0);
                    EXPECT_EQ(notas, 0);
                }
            }
        }
        EXPECT_GT(cortes, 3) << c.nome;
    }
}

// A card closing killed at the first database statement once the TEF client has paid and ended
// the coupon on the printer (its card receipt left open), before the screen wrote anything of the
// payment: the next start books the payment and the card sale once and confirms the card.
TEST_F(CaixasQuickTest, CardClosingKilledOnceTheClientEndedTheCouponIsBookedAndConfirmed)
{
    EXPECT_TRUE(corta(kCasos[1], "KVT_FILHO_APOS_FECHAMENTO", 1, false));
    EXPECT_EQ(fechamentosNaFita(FiscalPrinterSim::tape()), 1);
}

// The typed-items screen's till killed at the first printer step of its cash closing: the coupon
// stays open with its item printed and nothing paid. The next start closes it in cash on the
// printer (QUICK, Bematech, Elgin, Daruma) and books its lines as paid in cash, as the screen's
// cash closing books them (this screen posts no cash entry at its closing); a second start
// changes nothing.
TEST_F(CaixasQuickTest, TypedItemsCouponLeftOpenIsClosedInCashAndBookedOnce)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    for (const char* marca : {"QUICK", "BEMATECH", "ELGIN", "DARUMA"}) {
        SCOPED_TRACE(marca);
        ini("Impressora Fiscal", marca);
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                                   "Movimento_Lubrificante"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::stateFile()));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::tapeFile()));
        auto filho = cortaFilho({{"KVT_FILHO_MODO", QStringLiteral("digitada")},
                                  {"KVT_FILHO_RAIZ", root.path()},
                                  {"KVT_FILHO_BANCO", banco()},
                                  {"KVT_FILHO_FORMA", QStringLiteral("1")},
                                  {"KVT_FILHO_CLIENTE", QStringLiteral("0")},
                                  {"KVT_FILHO_PASSO", QStringLiteral("1")}});
        ASSERT_TRUE(filho->waitForFinished(120000));
        ASSERT_EQ(filho->exitStatus(), QProcess::CrashExit) << filho->readAll().toStdString();
        ASSERT_EQ(impressora.state(), DocState::CouponOpen);
        ASSERT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 0 AND [Cupom Cancelado] = 0"), 1);
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez == 0 ? "first start" : "second start");
            reiniciaDigitada();
            EXPECT_EQ(impressora.state(), DocState::Idle);
            const QString fita = FiscalPrinterSim::tape();
            EXPECT_EQ(fechamentosNaFita(fita), 1) << fita.toStdString();
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 1 AND [Valor Recebido] = 25"
                            " AND [Cupom Cancelado] = 0"),
                      1);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 0"), 0);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 8 AND Valor = 25"), 0);
        }
    }
}

// A management report or a linked receipt a cut left open on the printer is ended by the next
// start, and the till sells its next coupon.
TEST_F(CaixasQuickTest, DocumentLeftOpenIsEndedAtTheNextStart)
{
    for (const bool relatorio : {true, false}) {
        SCOPED_TRACE(relatorio ? "management report" : "linked receipt");
        ASSERT_EQ(relatorio ? impressora.openReport()
                            : impressora.openLinkedReceipt(impressora.paymentForms().first().name, kvt::Currency(), impressora.coo()),
                  kvt::devices::Result::Ok);
        ASSERT_EQ(impressora.state(), relatorio ? DocState::Report : DocState::LinkedReceipt);
        const QString fitaAntes = FiscalPrinterSim::tape();
        reinicia();
        EXPECT_EQ(impressora.state(), DocState::Idle);
        EXPECT_TRUE(FiscalPrinterSim::tape().mid(fitaAntes.size()).contains(QStringLiteral("FIM DO DOCUMENTO")));
    }
    auto t = Operador::abre();
    ScreenDriver d(t.get());
    Operador op{ui, db.con()};
    op.fecha(d, {1});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 1 AND [Cupom Cancelado] = 0"), 1);
    t->motor().fechamentoSilencioso = true;
    d.close();
}

}  // namespace
