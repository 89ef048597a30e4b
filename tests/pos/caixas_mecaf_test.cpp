// A Mecaf coupon of the typed-items screen left open by a cut: its items printed, its payment
// never begun, the till killed at each step the printer records and after each statement while it
// sells them. The next start cancels the coupon on the printer and its lines with it (the stock,
// the product sales, their cash entries and the customer's notes put back), once; the next sale
// opens a coupon of its own and closes it. The till is a forked child with its own connection.

#include "pos_fixture.h"

#include "../pos_services/venda_fixture.h"
#include "caixas_posto.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/tef_sim.h"
#include "pos/telas_venda.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "records/cConfiguracao.h"
#include "platform/timer.h"
#include "shell/menu_personalizado.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::test::ScreenDriver;
namespace tef_sim = kvt::devices::tef_sim;

namespace caixas_mecaf {

// The till stops dead at the n-th step the printer records, or after the n-th statement.
int gPassos = 0;
int gComandos = 0;
void morreNoPasso(const char*)
{
    if (--gPassos == 0) ::raise(SIGKILL);
}
void morreNoComando(bool)
{
    if (--gComandos == 0) ::raise(SIGKILL);
}

int conta(kvt::db::cConexao& c, const QString& sql) { return c.ExecutaEscalar(sql).toInt(); }

// The tills the tests fork (below).
void vendeDoisItens();
void fechaCupom();

// The typed-items screen opened as the operator finds it.
std::unique_ptr<movimento_cupom_fiscal> abreDigitada()
{
    auto t = std::make_unique<movimento_cupom_fiscal>();
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    return t;
}
void identifica(ScreenDriver& d)
{
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
}
// One oil of 25,00 recorded and printed; the operator's first item opens the cash.
void vendeOleo(ScreenDriver& d, kvt::test::ScriptedUi& ui, kvt::db::cConexao& con)
{
    d.focus("txt_produto").typeHere("10");
    d.focus("txt_quantidade").typeHere("1");
    if (conta(con, QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")) == 0)
        ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total");
}
void fechaTela(ScreenDriver& d, movimento_cupom_fiscal& t)
{
    t.motor().fechamentoSilencioso = true;
    d.close();
}

// What the sale posted, as rows: the ledger, the product sales, the notes and the stock.
QString postagens(kvt::db::cConexao& con)
{
    QStringList t;
    // The oils entry of the day is one row, written again at each item and its reversal.
    for (const char* consulta :
         {"SELECT Origem, [Numero da Ilha], SUM(Valor) FROM MovimentoCaixaPista GROUP BY Origem, [Numero da Ilha]",
          "SELECT * FROM Movimento_Lubrificante", "SELECT * FROM Movimento_Nota_Abastecimento", "SELECT * FROM Estoque",
          "SELECT * FROM SubEstoque"}) {
        const auto rs = con.AbreRecordset(QString::fromLatin1(consulta));
        QStringList linhas;
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < rs.fieldNames().size(); ++c) campos << rs.at(r, c).toString();
            linhas << campos.join(u'|');
        }
        linhas.sort();
        t << QString::fromLatin1(consulta) << linhas;
    }
    return t.join(u'\n');
}

// The screen started again and closed; a coupon open on the printer is cancelled and told.
void reinicia(kvt::test::ScriptedUi& ui, int numeroAberto)
{
    if (numeroAberto > 0)
        ui.expectMessage(QStringLiteral("O cupom fiscal %1 ficou aberto na impressora e foi cancelado.").arg(numeroAberto));
    auto t = abreDigitada();
    ScreenDriver d(t.get());
    fechaTela(d, *t);
}

class CaixaMecafTest : public kvt::test::PosTelaTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        kvt::test::montaPosto();
        ini("Impressora Fiscal", "MECAF");
        db->ExecutaSQL("UPDATE Produto SET [Imprime Cupom Fiscal] = 1, [Exclusivo Posto] = 1, [Codigo da Aliquota] = 3, Unidade = 'UN'");
        db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 25 WHERE [Codigo do Produto2] = 10");
        db->ExecutaSQL("UPDATE Cliente SET [Codigo do Convenio] = 1");
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 3;
        a.CodigoFiscal = QStringLiteral("II");
        ASSERT_TRUE(a.Incluir());
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("ECF: Exige NCM");
        p.ValorLogico = false;
        ASSERT_TRUE(p.Incluir());
        cConfiguracao cfg;
        cfg.Empresa = 1;
        cfg.AtualizaEstoque = true;
        cfg.SolicitaSenhaCupom = true;
        cfg.OpcoesSistema = QStringLiteral("NNNNN00NN00000000   ");
        ASSERT_TRUE(cfg.Incluir());
    }

    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }

    // The till sells two oils to the customer, killed where `variavel` says (forked: see
    // vendeDoisItens); a till that sold both is killed before the closing. With
    // `naCarga`, the till's start is killed instead. True when the cut came before the end.
    bool vendeECorta(const char* cliente, const char* variavel, int onde, bool naCarga = false)
    {
        const QString vendido = kvt::paths::toLocal(QStringLiteral("C:\\vendido"));
        QFile::remove(vendido);
        QList<std::pair<QString, QString>> env{
            {QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
            {QStringLiteral("KVT_BANCO_FILHO"), kvt::test::onPostgres() ? db.settings().database : db.settings().file},
            {QStringLiteral("KVT_RAIZ_FILHO"), root.path()},
            {QStringLiteral("KVT_CLIENTE_FILHO"), QString::fromLatin1(cliente)},
            {QString::fromLatin1(variavel), QString::number(onde)}};
        if (naCarga) env.append({QStringLiteral("KVT_CARGA_FILHO"), QStringLiteral("1")});
        auto p = kvt::test::forkTill(vendeDoisItens, env);
        EXPECT_TRUE(p->waitForFinished(120000));
        const bool morto = p->exitStatus() == QProcess::CrashExit;
        EXPECT_TRUE(morto) << p->readAll().toStdString();
        return morto && !QFile::exists(vendido);
    }

    // One cut (of the sale, or with `naCarga` of the next start that corrects it): fresh printer
    // and coupon rows, the cut, two restarts and the next sale in cash.
    bool corta(const char* cliente, const char* variavel, int onde, bool naCarga = false)
    {
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::stateFile()));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::tapeFile()));
        const QString antes = postagens(db.con());
        if (naCarga) vendeECorta(cliente, "KVT_PASSO_FILHO", 0);
        const bool cortado = vendeECorta(cliente, variavel, onde, naCarga);

        // Open on the printer, or cancelled there with its lines still sold.
        const bool aberto = impressora.state() != DocState::Idle;
        int numero = aberto ? impressora.coo() : 0;
        if (!aberto)
            numero = conta("SELECT COALESCE(MAX([Numero do Cupom]), 0) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0");
        reinicia(ui, numero);
        EXPECT_EQ(impressora.state(), DocState::Idle);
        const QString fita = FiscalPrinterSim::tape();
        EXPECT_EQ(fita.count(QStringLiteral("CUPOM FISCAL CANCELADO")), aberto || naCarga ? 1 : 0) << fita.toStdString();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE Cancelado = 0"), 0);
        EXPECT_EQ(postagens(db.con()), antes);
        // A second start finds nothing left to settle.
        reinicia(ui, 0);
        EXPECT_EQ(FiscalPrinterSim::tape(), fita);
        EXPECT_EQ(postagens(db.con()), antes);

        // The next sale opens a coupon of its own and closes it in cash.
        auto t = abreDigitada();
        ScreenDriver d(t.get());
        identifica(d);
        d.focus("txt_cliente").replace("txt_cliente", "0");
        vendeOleo(d, ui, db.con());
        d.key("txt_produto", Qt::Key_F10);
        d.choose("cbo_forma_pagamento", t->cbo_forma_pagamento->itemText(0));
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", "25");
        d.click("cmd_ok2");
        fechaTela(d, *t);
        EXPECT_EQ(impressora.state(), DocState::Idle);
        EXPECT_EQ(FiscalPrinterSim::tape().mid(fita.size()).count(QStringLiteral("\nECF-IF ")), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"
                                       " AND [Forma de Pagamento] = 1 AND [Numero do Cupom] = %1")
                            .arg(impressora.coo())),
                  1);
        EXPECT_NE(impressora.coo(), numero);
        return cortado;
    }
};

// Where a cut comes: in the sale or in the start that corrects it, at a printer step or after a
// statement.
struct CorteMecaf {
    const char* nome;
    bool naCarga;
    const char* variavel;
};
class CaixaMecafCorteTest : public CaixaMecafTest, public ::testing::WithParamInterface<CorteMecaf> {};

// A coupon of two oils, killed once both are printed, and (to a customer with notes) at each
// printer step and after each statement of its second item, or of the start that corrects it:
// after the restart the printer holds no coupon, the tape one cancellation of the coupon left
// open, the coupon's lines and item rows are cancelled, stock, product sales, cash entries and
// notes are as before the sale; the next coupon is paid and closed once.
TEST_P(CaixaMecafCorteTest, TypedItemsCouponCutBeforeItsPaymentIsCancelledAtTheNextStart)
{
    const CorteMecaf c = GetParam();
    if (!c.naCarga && std::strcmp(c.variavel, "KVT_PASSO_FILHO") == 0) corta("0", "KVT_PASSO_FILHO", 0);
    int cortes = 0;
    for (int onde = 1; onde < 200; ++onde) {
        SCOPED_TRACE(std::string(c.naCarga ? "start " : "sale ") + "killed at " + c.variavel + " " + std::to_string(onde));
        if (!corta("500", c.variavel, onde, c.naCarga)) break;
        ++cortes;
    }
    EXPECT_GT(cortes, c.naCarga ? 0 : 3) << c.variavel;
}
// One CTest entry each.
INSTANTIATE_TEST_SUITE_P(, CaixaMecafCorteTest,
                         ::testing::Values(CorteMecaf{"SaleAtPrinterStep", false, "KVT_PASSO_FILHO"},
                                           CorteMecaf{"SaleAfterStatement", false, "KVT_COMANDO_FILHO"},
                                           CorteMecaf{"StartAtPrinterStep", true, "KVT_PASSO_FILHO"},
                                           CorteMecaf{"StartAfterStatement", true, "KVT_COMANDO_FILHO"}),
                         [](const ::testing::TestParamInfo<CorteMecaf>& i) { return std::string(i.param.nome); });

// Two oils to the customer the test names, the second armed to die where it says.
void vendeDois(ScreenDriver& d, kvt::test::AmbienteCaixaFilho& filho)
{
    identifica(d);
    d.focus("txt_cliente").replace("txt_cliente", qEnvironmentVariable("KVT_CLIENTE_FILHO"));
    vendeOleo(d, filho.ui, filho.con);
    FiscalPrinterSim::setCommitProbe(morreNoPasso);
    kvt::db::cConexao::setStatementProbe(morreNoComando);
    vendeOleo(d, filho.ui, filho.con);
}

// The till's program on the test's drive root, logged in at the till.
void preparaFilho(kvt::test::AmbienteCaixaFilho& filho)
{
    kvt::paths::setRoot(qEnvironmentVariable("KVT_RAIZ_FILHO"));
    kvt::paths::setCurrentDir(QStringLiteral("C:\\"));
    filho.entraNoCaixa(1);
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    kvt::shell::setEncerramento([] {});
    kvt::Timer::setRealTicks(false);
}

// The till of CaixaMecafCorteTest, forked by it on its drive root and database: two oils to the
// customer it names, killed at the printer step (KVT_PASSO_FILHO) or after the statement
// (KVT_COMANDO_FILHO) it names from the second one's start, or once both are printed.
void vendeDoisItens()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    preparaFilho(filho);
    gPassos = qEnvironmentVariableIntValue("KVT_PASSO_FILHO");
    gComandos = qEnvironmentVariableIntValue("KVT_COMANDO_FILHO");
    const bool carga = qEnvironmentVariableIsSet("KVT_CARGA_FILHO");
    if (carga) {
        // The start's correction of the coupon left open, killed on its way.
        filho.ui.allowMessage("ficou aberto na impressora e foi cancelado.");
        FiscalPrinterSim::setCommitProbe(morreNoPasso);
        kvt::db::cConexao::setStatementProbe(morreNoComando);
    }
    auto t = abreDigitada();
    ScreenDriver d(t.get());
    if (!carga) vendeDois(d, filho);
    FiscalPrinterSim::setCommitProbe(nullptr);
    kvt::db::cConexao::setStatementProbe(nullptr);
    ASSERT_FALSE(::testing::Test::HasFailure());
    QFile vendido(kvt::paths::toLocal(QStringLiteral("C:\\vendido")));
    vendido.open(QIODevice::WriteOnly);
    vendido.close();
    ::raise(SIGKILL);
}
// The same till run as a program of its own.
TEST(CaixaMecafFilho, VendeDoisItens)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a till started by a test";
    vendeDoisItens();
}

// The station of a closing: a card through the TEF client, and no identification asked after a
// coupon, so the next coupon's programming of the printer follows the closing at once.
class CaixaMecafFechamentoTest : public kvt::test::PosTelaTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        tef_sim::limpa();
        kvt::test::montaPostoDasCaixas();
        ini("Impressora Fiscal", "MECAF");
        db->ExecutaSQL("UPDATE Cliente SET [Codigo do Convenio] = 1");
        db->ExecutaSQL("UPDATE Configuracao SET [Solicita Senha Cupom] = 0");
    }
    void TearDown() override
    {
        tef_sim::limpa();
        PosTelaTest::TearDown();
    }

    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }

    // One oil of 25,00 to `cliente` closed in `forma` by a till killed after the n-th command
    // the printer completes from the closing's O&K (0: as the TEF client approves the card).
    // False when the till ran to its end.
    bool cortaFechamento(int forma, const char* cliente, int comando)
    {
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                                   "Movimento_Cartao_Credito", "Movimento_Nota_Abastecimento", "Movimento_Lubrificante",
                                   "Fechamento_Cupom_Pendente", "AberturaCaixa"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        db->ExecutaSQL("UPDATE Estoque SET Quantidade = 100 WHERE [Codigo do Produto2] = 10");
        tef_sim::limpa();
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::stateFile()));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::tapeFile()));
        auto p = kvt::test::forkTill(
            fechaCupom, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                         {QStringLiteral("KVT_BANCO_FILHO"), kvt::test::onPostgres() ? db.settings().database : db.settings().file},
                         {QStringLiteral("KVT_RAIZ_FILHO"), root.path()},
                         {QStringLiteral("KVT_CLIENTE_FILHO"), QString::fromLatin1(cliente)},
                         {QStringLiteral("KVT_FORMA_FILHO"), QString::number(forma)},
                         {QStringLiteral("KVT_PASSO_FILHO"), QString::number(comando)}});
        EXPECT_TRUE(p->waitForFinished(120000));
        if (p->exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
            return false;
        }
        return true;
    }

    // What the closing left, as rows and tape, for a second start to leave alone.
    QString estado()
    {
        return postagens(db.con()) + FiscalPrinterSim::tape() +
               db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Cartao_Credito").toString() +
               db->ExecutaEscalar("SELECT SUM([Forma de Pagamento]) FROM Movimento_Cupom_Fiscal").toString();
    }
};

struct CasoFechamentoMecaf {
    const char* nome;
    int forma;
    const char* cliente;
};

// A closing by card, and one on note to a customer (whose seven message lines the printer prints),
// killed as the card is approved (before the closing's marker is written) and after each command
// the printer completes: the totalling, the payment, the end, and the next coupon's programming.
// After the restart the coupon is either closed on the tape once with its message, paid once in
// its form with the card booked and confirmed once, or (its payment never taken) cancelled on the
// printer with its lines, its stock back and the card undone. A second start changes nothing.
TEST_F(CaixaMecafFechamentoTest, ClosingKilledAtTheCardOrAfterEachPrinterCommandIsSettledOnce)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    const CasoFechamentoMecaf casos[] = {{"card", 4, "0"}, {"note", 5, "500"}};
    for (const CasoFechamentoMecaf& c : casos) {
        int fechados = 0, cancelados = 0;
        for (int comando = c.forma == 4 ? 0 : 1; comando < 20; ++comando) {
            SCOPED_TRACE(std::string(c.nome) + " killed at printer command " + std::to_string(comando));
            if (!cortaFechamento(c.forma, c.cliente, comando)) break;
            const int transacao = conta("SELECT COALESCE(MAX(Numero), 0) FROM Numero_Tef");
            const DocState corte = impressora.state();
            const bool pago = corte == DocState::Idle ||
                              ((corte == DocState::Paying || corte == DocState::Closing) &&
                               impressora.couponPaid() >= impressora.couponSubtotal());
            const int numero = corte == DocState::Idle ? 0 : impressora.coo();
            const int pendente = kvt::devices::cTef().TransacaoPendente().transacao;
            pago ? ++fechados : ++cancelados;
            kvt::clock::advance(60000);
            reinicia(ui, pago ? 0 : numero);
            const QString fita = FiscalPrinterSim::tape();
            EXPECT_EQ(impressora.state(), DocState::Idle);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Cupom_Pendente"), 0);
            EXPECT_EQ(kvt::devices::cTef().TransacaoPendente().transacao, 0);
            EXPECT_EQ(int(fita.count(QStringLiteral("CUPOM FISCAL CANCELADO"))), pago ? 0 : 1) << fita.toStdString();
            if (pago) {
                EXPECT_EQ(int(fita.count(QStringLiteral("\nECF-IF "))), 1) << fita.toStdString();
                const int comCliente = QString::fromLatin1(c.cliente) != u"0" ? 1 : 0;
                EXPECT_EQ(int(fita.count(QStringLiteral("Placa...: ______  ________   KM.:"))), comCliente) << fita.toStdString();
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = %1"
                                               " AND [Valor Recebido] = 25 AND [Cupom Cancelado] = 0")
                                    .arg(c.forma)),
                          1);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 0"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), c.forma == 4 ? 1 : 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2"), c.forma == 4 ? 1 : 0);
                EXPECT_EQ(kvt::test::PosTest::quantidadeEstoque(10), kvt::test::M("99"));
                if (c.forma == 4) {
                    // Confirmed by the restart unless the till did before its cut.
                    EXPECT_EQ(tef_sim::confirmadas(), pendente == transacao ? QList<qint32>{transacao} : QList<qint32>{});
                    EXPECT_TRUE(tef_sim::desfeitas().isEmpty());
                }
            } else {
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE Cancelado = 0"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito"), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 0);
                EXPECT_EQ(kvt::test::PosTest::quantidadeEstoque(10), kvt::test::M("100"));
                if (c.forma == 4) {
                    EXPECT_TRUE(tef_sim::confirmadas().isEmpty());
                    EXPECT_TRUE(tef_sim::desfeitas().contains(transacao));
                }
            }
            const QString depois = estado();
            reinicia(ui, 0);
            EXPECT_EQ(estado(), depois);
        }
        EXPECT_GT(fechados, 2) << c.nome;
        EXPECT_GT(cancelados, 0) << c.nome;
    }
}

// The till stops dead once the printer has completed the n-th command, or (0) at the first
// statement after the TEF client approved the card.
void morreAposComando(const char* ponto)
{
    if (std::strcmp(ponto, "state-written") == 0 && --gPassos == 0) ::raise(SIGKILL);
}
void morreComCartaoAprovado(bool)
{
    if (QFile::exists(kvt::paths::toLocal(tef_sim::kArquivoPendente))) ::raise(SIGKILL);
}

// The till of CaixaMecafFechamentoTest: one oil to the customer it names, closed in the form it
// names (KVT_FORMA_FILHO), killed where KVT_PASSO_FILHO says from the closing's O&K.
void fechaCupom()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    preparaFilho(filho);
    auto t = abreDigitada();
    ScreenDriver d(t.get());
    identifica(d);
    d.focus("txt_cliente").replace("txt_cliente", qEnvironmentVariable("KVT_CLIENTE_FILHO"));
    vendeOleo(d, filho.ui, filho.con);
    d.key("txt_produto", Qt::Key_F10);
    d.choose("cbo_forma_pagamento", t->cbo_forma_pagamento->itemText(qEnvironmentVariableIntValue("KVT_FORMA_FILHO") - 1));
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "25");
    gPassos = qEnvironmentVariableIntValue("KVT_PASSO_FILHO");
    if (gPassos > 0) FiscalPrinterSim::setCommitProbe(morreAposComando);
    else kvt::db::cConexao::setStatementProbe(morreComCartaoAprovado);
    d.click("cmd_ok2");
    FiscalPrinterSim::setCommitProbe(nullptr);
    kvt::db::cConexao::setStatementProbe(nullptr);
    fechaTela(d, *t);
    ASSERT_FALSE(::testing::Test::HasFailure());
}
TEST(CaixaMecafFilho, FechaCupom)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a till started by a test";
    fechaCupom();
}

}  // namespace caixas_mecaf
