// A Mecaf coupon of the typed-items screen left open by a cut: its items printed, its payment
// never begun, the till killed at each step the printer records and after each statement while it
// sells them. The next start cancels the coupon on the printer and its lines with it (the stock,
// the product sales, their cash entries and the customer's notes put back), once; the next sale
// opens a coupon of its own and closes it. The till is a forked child with its own connection.

#include "pos_fixture.h"

#include "../pos_services/venda_fixture.h"
#include "devices/fiscal_printer_sim.h"
#include "pos/telas_venda.h"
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
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::test::ScreenDriver;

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

    // What the items posted, as rows: the ledger, the product sales, the notes and the stock.
    QString postagens()
    {
        QStringList t;
        // The oils entry of the day is one row, written again at each item and its reversal.
        for (const char* consulta :
             {"SELECT Origem, [Numero da Ilha], SUM(Valor) FROM MovimentoCaixaPista GROUP BY Origem, [Numero da Ilha]",
              "SELECT * FROM Movimento_Lubrificante", "SELECT * FROM Movimento_Nota_Abastecimento", "SELECT * FROM Estoque",
              "SELECT * FROM SubEstoque"}) {
            const auto rs = db->AbreRecordset(QString::fromLatin1(consulta));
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

    // The till sells two oils to the customer, killed where `variavel` says (a program of its
    // own: see CaixaMecafFilho); a till that sold both is killed before the closing. With
    // `naCarga`, the till's start is killed instead. True when the cut came before the end.
    bool vendeECorta(const char* cliente, const char* variavel, int onde, bool naCarga = false)
    {
        const QString vendido = kvt::paths::toLocal(QStringLiteral("C:\\vendido"));
        QFile::remove(vendido);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1"));
        env.insert(QStringLiteral("KVT_BANCO_FILHO"), kvt::test::onPostgres() ? db.settings().database : db.settings().file);
        env.insert(QStringLiteral("KVT_RAIZ_FILHO"), root.path());
        env.insert(QStringLiteral("KVT_CLIENTE_FILHO"), QString::fromLatin1(cliente));
        env.insert(QString::fromLatin1(variavel), QString::number(onde));
        if (naCarga) env.insert(QStringLiteral("KVT_CARGA_FILHO"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CaixaMecafFilho.VendeDoisItens")});
        EXPECT_TRUE(p.waitForFinished(120000));
        const bool morto = p.exitStatus() == QProcess::CrashExit;
        EXPECT_TRUE(morto) << p.readAll().toStdString();
        return morto && !QFile::exists(vendido);
    }

    // The screen started again and closed; a coupon open on the printer is cancelled and told.
    void reinicia(int numeroAberto)
    {
        if (numeroAberto > 0)
            ui.expectMessage(QStringLiteral("O cupom fiscal %1 ficou aberto na impressora e foi cancelado.").arg(numeroAberto));
        auto t = abreDigitada();
        ScreenDriver d(t.get());
        fechaTela(d, *t);
    }

    // One cut (of the sale, or with `naCarga` of the next start that corrects it): fresh printer
    // and coupon rows, the cut, two restarts and the next sale in cash.
    bool corta(const char* cliente, const char* variavel, int onde, bool naCarga = false)
    {
        for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::stateFile()));
        QFile::remove(kvt::paths::toLocal(FiscalPrinterSim::tapeFile()));
        const QString antes = postagens();
        if (naCarga) vendeECorta(cliente, "KVT_PASSO_FILHO", 0);
        const bool cortado = vendeECorta(cliente, variavel, onde, naCarga);

        // Open on the printer, or cancelled there with its lines still sold.
        const bool aberto = impressora.state() != DocState::Idle;
        int numero = aberto ? impressora.coo() : 0;
        if (!aberto)
            numero = conta("SELECT COALESCE(MAX([Numero do Cupom]), 0) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0");
        reinicia(numero);
        EXPECT_EQ(impressora.state(), DocState::Idle);
        const QString fita = FiscalPrinterSim::tape();
        EXPECT_EQ(fita.count(QStringLiteral("CUPOM FISCAL CANCELADO")), aberto || naCarga ? 1 : 0) << fita.toStdString();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Cupom Cancelado] = 0"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item WHERE Cancelado = 0"), 0);
        EXPECT_EQ(postagens(), antes);
        // A second start finds nothing left to settle.
        reinicia(0);
        EXPECT_EQ(FiscalPrinterSim::tape(), fita);
        EXPECT_EQ(postagens(), antes);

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

// A coupon of two oils, killed once both are printed, and (to a customer with notes) at each
// printer step and after each statement of its second item, or of the start that corrects it:
// after the restart the printer holds no coupon, the tape one cancellation of the coupon left
// open, the coupon's lines and item rows are cancelled, stock, product sales, cash entries and
// notes are as before the sale; the next coupon is paid and closed once.
TEST_F(CaixaMecafTest, TypedItemsCouponCutBeforeItsPaymentIsCancelledAtTheNextStart)
{
    corta("0", "KVT_PASSO_FILHO", 0);
    for (const bool naCarga : {false, true})
        for (const char* variavel : {"KVT_PASSO_FILHO", "KVT_COMANDO_FILHO"}) {
            int cortes = 0;
            for (int onde = 1; onde < 200; ++onde) {
                SCOPED_TRACE(std::string(naCarga ? "start " : "sale ") + "killed at " + variavel + " " + std::to_string(onde));
                if (!corta("500", variavel, onde, naCarga)) break;
                ++cortes;
            }
            EXPECT_GT(cortes, naCarga ? 0 : 3) << variavel;
        }
}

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

// The till of CaixaMecafTest, run by it as a program of its own on its drive root and database:
// two oils to the customer it names, killed at the printer step (KVT_PASSO_FILHO) or after the
// statement (KVT_COMANDO_FILHO) it names from the second one's start, or once both are printed.
TEST(CaixaMecafFilho, VendeDoisItens)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a till started by a test";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    kvt::paths::setRoot(qEnvironmentVariable("KVT_RAIZ_FILHO"));
    kvt::paths::setCurrentDir(QStringLiteral("C:\\"));
    filho.entraNoCaixa(1);
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    kvt::shell::setEncerramento([] {});
    kvt::Timer::setRealTicks(false);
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

}  // namespace caixas_mecaf
