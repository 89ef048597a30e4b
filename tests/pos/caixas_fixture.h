#pragma once
// The tills of the tests of several tills on one database and of a till cut at any moment: the
// operator's steps on the fiscal-coupon automation screen, a till (filho, in caixas_test.cpp)
// forked where one till is killed and started as a program of its own where several sell at once
// (this test program run again as CaixaFilho.Executa), and the station both tills sell at, with
// the restarts that settle what a cut left.

#include "pos_fixture.h"

#include "caixas_posto.h"

#include "../pos_services/venda_fixture.h"

#include "devices/fiscal_printer_sim.h"
#include "devices/tef_sim.h"
#include "pos/telas_venda.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "records/cAliquota.h"
#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cTaxaCartao.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// The till of these tests (caixas_test.cpp), forked by a kill case.
int filhoDasCaixas();

// File-local to each test file, as they were in the one file that had them.
namespace {

using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::test::ScreenDriver;
namespace tef_sim = kvt::devices::tef_sim;

inline int conta(kvt::db::cConexao& c, const QString& sql) { return c.ExecutaEscalar(sql).toInt(); }

// What the operator of a till does on the fiscal-coupon automation screen.
struct Operador {
    kvt::test::ScriptedUi& ui;
    kvt::db::cConexao& con;

    static std::unique_ptr<kvt::pos::movimento_cupom_fiscal_auto> abre()
    {
        auto t = std::make_unique<kvt::pos::movimento_cupom_fiscal_auto>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        return t;
    }
    static void identifica(ScreenDriver& d)
    {
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
    }
    // One oil of 25,00 (for the customer typed); the operator's first sale opens the cash.
    void vende(ScreenDriver& d, const QString& cliente = QStringLiteral("0"))
    {
        const bool caixaFechado = conta(con, QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")) == 0;
        d.focus("txt_cliente");
        if (cliente != u"0") d.replace("txt_cliente", cliente);
        d.focus("txt_produto").typeHere("10");
        d.focus("txt_quantidade").typeHere("1");
        if (caixaFechado) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_valor_total");
    }
    // The coupon paid with this form: 25,00, or (empty) the purchase value the frame shows.
    static void paga(ScreenDriver& d, int forma, QString valor = QStringLiteral("25"))
    {
        d.click("cmd_encerra_cupom");
        if (forma == 1) d.choose("cbo_forma_pagamento", "1 - Dinheiro");
        if (forma == 4) d.choose("cbo_forma_pagamento", "4 - Cartão de Crédito");
        if (valor.isEmpty()) valor = d.get<QLabel>(QStringLiteral("lbl_valor_compra"))->text();
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", valor);
    }
    // Coupons paid with these forms, one after another (to the customer typed).
    void fecha(ScreenDriver& d, const QList<int>& formas, const QString& cliente = QStringLiteral("0"))
    {
        for (int forma : formas) {
            identifica(d);
            vende(d, cliente);
            paga(d, forma);
            d.click("cmd_ok2");
        }
    }
    void cancelaUltimo(ScreenDriver& d)
    {
        identifica(d);
        ui.expectMessage("Deseja cancelar o último cupom fiscal?", kvt::ui::vbYes);
        d.key("txt_produto", Qt::Key_F12);
    }
};

// Starts a till (see filho) with these settings.
inline std::unique_ptr<QProcess> iniciaFilho(const QList<std::pair<const char*, QString>>& variaveis)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [nome, valor] : variaveis) env.insert(QString::fromLatin1(nome), valor);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CaixaFilho.Executa")});
    return p;
}

// True once the till has ended, also when it ended while the test was waiting on something else
// (a wait on a process that has already ended answers false).
inline bool terminou(QProcess& p, int ms)
{
    return p.state() == QProcess::NotRunning || p.waitForFinished(ms);
}

// Forks a till (see filho) with these settings: the cases that kill one till at a time.
inline std::unique_ptr<kvt::test::ForkedTill> cortaFilho(const QList<std::pair<const char*, QString>>& variaveis)
{
    QList<std::pair<QString, QString>> env;
    for (const auto& [nome, valor] : variaveis) env.append({QString::fromLatin1(nome), valor});
    return kvt::test::forkTill(filhoDasCaixas, env);
}

class CaixasTest : public kvt::test::PosTelaTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        tef_sim::limpa();
        kvt::test::montaPostoDasCaixas();
    }
    void TearDown() override
    {
        FiscalPrinterSim::setCommitProbe(nullptr);
        tef_sim::limpa();
        PosTelaTest::TearDown();
    }

    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }
    // A till that sells nozzle 1's fuelling into a coupon and dies after the statement `comando`
    // from the click (the child's "abastece").
    std::unique_ptr<kvt::test::ForkedTill> vendeAbastecimentoMorrendo(int comando)
    {
        return cortaFilho({{"KVT_FILHO_MODO", QStringLiteral("abastece")},
                            {"KVT_FILHO_RAIZ", root.path()},
                            {"KVT_FILHO_BANCO", banco()},
                            {"KVT_FILHO_COMANDO", QString::number(comando)}});
    }
    QString banco() const { return kvt::test::onPostgres() ? db.settings().database : db.settings().file; }

    // The screen started again (its load settles what a cut closing left) and closed.
    void reinicia()
    {
        auto t = Operador::abre();
        ScreenDriver d(t.get());
        t->motor().fechamentoSilencioso = true;
        d.close();
    }
    // The typed-items screen started again and closed. Its start finishes a Schalter coupon cut
    // inside its payment, or corrects one left open (paid and cancelled, each state told).
    void reiniciaDigitada()
    {
        ui.allowMessage("Erro de número: ").allowMessage("Erro de número: ");
        ui.allowMessage("O atual cupom fiscal será finalizado e posteriormente cancelado.");
        ui.allowMessage("Problemas de comunicação com a Impresão.");
        // A Mecaf coupon its closing left open is cancelled, and told.
        ui.allowMessage("ficou aberto na impressora e foi cancelado.");
        auto t = std::make_unique<kvt::pos::movimento_cupom_fiscal>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(t.get());
        t->motor().fechamentoSilencioso = true;
        d.close();
    }
    static int fechamentosNaFita(const QString& fita) { return int(fita.count(QStringLiteral("\nECF-IF "))); }

    struct Caso {
        const char* nome;
        int forma;
        const char* cliente;
    };
    static constexpr Caso kCasos[] = {{"cash", 1, "0"}, {"card", 4, "0"}, {"note", 5, "500"}};

    // One closing of this case on a fresh printer, its till killed where `variavel` (the printer
    // step, or the statement of a transaction after the printer closed) says; then the checks of
    // two restarts. False once the closing ran to its end (or, for printer steps, once the cut came
    // after its payment): later cuts show nothing new.
    bool corta(const Caso& c, const char* variavel, int onde, bool paraDepoisDoPagamento)
    {
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                                   "Movimento_Cartao_Credito", "Movimento_Nota_Abastecimento", "Movimento_Lubrificante"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        tef_sim::limpa();
        // A fresh printer for each cut.
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::stateFile()));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::tapeFile()));
        const QString fitaAntes = FiscalPrinterSim::tape();
        const int transacaoAntes = db->ExecutaEscalar("SELECT COALESCE(MAX(Numero), 0) FROM Numero_Tef").toInt();

        auto filho = cortaFilho({{"KVT_FILHO_MODO", digitada_ ? QStringLiteral("digitada") : QStringLiteral("fecha")},
                                  {"KVT_FILHO_RAIZ", root.path()},
                                  {"KVT_FILHO_BANCO", banco()},
                                  {"KVT_FILHO_FORMA", QString::number(c.forma)},
                                  {"KVT_FILHO_CLIENTE", QString::fromLatin1(c.cliente)},
                                  {variavel, QString::number(onde)}});
        EXPECT_TRUE(filho->waitForFinished(120000));
        if (filho->exitStatus() == QProcess::NormalExit) {
            // The closing ran to its end before the cut came.
            const std::string saida = filho->readAll().toStdString();
            EXPECT_EQ(filho->exitCode(), 0) << saida;
            EXPECT_GT(onde, 3) << "the closing wrote almost nothing\n" << saida;
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
            return false;
        }
        // Cut after the payment's transaction: the steps that follow are past the closing.
        const bool depoisDoPagamento = conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente WHERE Etapa = 0") == 0;
        // A coupon cut while its closing message printed is ended by the next start.
        // (A linked receipt open follows a closed coupon: the card client's on a QUICK printer.)
        const bool fechado = impressora.state() == DocState::Idle || impressora.state() == DocState::Closing ||
                             impressora.state() == DocState::LinkedReceipt ||
                             (schalter_ && (impressora.state() == DocState::Totalling || impressora.state() == DocState::Paying));

        // The Mecaf closing waits on the printer: the till starts again a minute later.
        if (digitada_) kvt::clock::advance(60000);
        for (int vez = 0; vez < 2; ++vez) {
            if (digitada_) reiniciaDigitada();
            else reinicia();
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
            const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
            // The typed-items screen leaves a coupon its closing did not close as it is (Mecaf) or
            // closes it to cancel it (Schalter).
            if (!digitada_ || fechado) EXPECT_EQ(fechamentosNaFita(fita), 1) << fita.toStdString();
            else EXPECT_LE(fechamentosNaFita(fita), 1) << fita.toStdString();
            const int transacao = transacaoAntes + (c.forma == 4 ? 1 : 0);
            if (fechado) {
                // Closed by this sale's closing: its payment and postings, once.
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = %1"
                                               " AND [Valor Recebido] = 25")
                                    .arg(c.forma)),
                          1);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), c.forma == 4 ? 1 : 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), c.forma == 4 ? 1 : 0);
                // The typed-items screen posts no cash entry and no note at its closing.
                EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 8 AND Valor = 25"),
                          c.forma == 1 && !digitada_ ? 1 : 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), c.forma == 5 && !digitada_ ? 1 : 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3"), c.forma == 5 && !digitada_ ? 1 : 0);
                if (c.forma == 4) {
                    // Made final here, or by the closing itself when the cut came after it.
                    EXPECT_TRUE(vez > 0 || depoisDoPagamento || tef_sim::confirmadas().contains(transacao));
                    EXPECT_FALSE(tef_sim::desfeitas().contains(transacao));
                }
            } else {
                // The printer never closed it for this sale: no card sale, no note, the card undone.
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 0);
                if (c.forma != 1) {
                    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = %1")
                                        .arg(c.forma)),
                              0);
                }
                if (c.forma == 4) {
                    EXPECT_FALSE(tef_sim::confirmadas().contains(transacao));
                    EXPECT_TRUE(vez > 0 || tef_sim::desfeitas().contains(transacao));
                }
            }
            EXPECT_EQ(kvt::devices::cTef().TransacaoPendente().transacao, 0);
            if (!digitada_ || fechado) EXPECT_EQ(impressora.state(), DocState::Idle);
        }
        return !(paraDepoisDoPagamento && depoisDoPagamento);
    }
    bool digitada_ = false;
    // A Schalter coupon cut inside its payment is paid and ended by the next start.
    bool schalter_ = false;
};

}  // namespace
