// Two shop tills on one database, each a program of its own (this test program run again as a
// till), selling on the same island and shift at the same time: neither loses the other's amounts
// in the shift's product-sale entry, the stock or the product-sale records, and each keeps its own
// number series.

#include "loja_fixture.h"

#include "platform/net.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::ScreenDriver;

namespace {

constexpr int kItens = 8;   // per till, half of each product

// A shop till as a program of its own on the test's drive root and database: the computer's
// address names its printer; its operator sells the items, closes the sale in cash and leaves.
int caixaLoja()
{
    kvt::test::SetClock relogio{2024, 6, 15};
    kvt::test::ScriptedUi ui;
    kvt::paths::setRoot(qEnvironmentVariable("KVT_LOJA_RAIZ"));
    kvt::paths::setCurrentDir(QStringLiteral("C:\\"));
    kvt::net::setForTest(QStringLiteral("LOJA"), qEnvironmentVariable("KVT_LOJA_IP"));
    kvt::shell::setEncerramento([] {});
    kvt::Timer::setRealTicks(false);
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gUsuario = 1;
    gNivelAcessoUsuario = 1;
    gDataDef = QDate(2024, 6, 15);
    kvt::db::ConnectionSettings s;
    if (kvt::test::onPostgres()) {
        s = kvt::test::postgresSettings(qEnvironmentVariable("KVT_LOJA_BANCO"));
    } else {
        s.kind = QStringLiteral("ACCESS");
        s.file = qEnvironmentVariable("KVT_LOJA_BANCO");
    }
    kvt::db::cConexao con;
    if (!con.Conecta(s)) return 2;
    gConexao = &con;
    {
        TelaVendaConveniencia t(TipoLoja::Venda2);
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        kvt::test::LojaTest::entra(d, qEnvironmentVariable("KVT_LOJA_OPERADOR"), qEnvironmentVariable("KVT_LOJA_SENHA"));
        for (int i = 0; i < kItens; ++i)
            d.replace("txt_produto", i % 2 ? QStringLiteral("7891000100202") : QStringLiteral("7891000100103")).tab();
        d.key("txt_produto", Qt::Key_F10);
        d.click("cmd_ok2");
        ui.expectMessage(t.pol().perguntaSair, kvt::ui::vbYes);
        d.close();
    }
    gConexao = nullptr;
    return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(LojaFilho, Executa)
{
    if (qEnvironmentVariable("KVT_LOJA_IP").isEmpty()) GTEST_SKIP() << "only as a till started by a test";
    const int fim = caixaLoja();
    std::fflush(nullptr);
    ::_exit(fim);
}

class DoisCaixasLojaTest : public kvt::test::LojaTest {
protected:
    void SetUp() override
    {
        LojaTest::SetUp();
        db->ExecutaSQL("UPDATE Ecf SET [Endereco IP] = '10.0.0.3'");
        ecf(4, 2, "10.0.0.4");
        funcionario(8, "MARIA APARECIDA LIMA", "5678");
        estoque(101, "10.0000", "100", 100);
        estoque(102, "5.5000", "100", 100);
        db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = '7891000100103' WHERE Codigo = 101");
        db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = '7891000100202' WHERE Codigo = 102");
    }
    std::unique_ptr<QProcess> caixa(const char* ip, const char* operador, const char* senha)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVT_LOJA_RAIZ"), root.path());
        env.insert(QStringLiteral("KVT_LOJA_BANCO"), kvt::test::onPostgres() ? db.settings().database : db.settings().file);
        env.insert(QStringLiteral("KVT_LOJA_IP"), QString::fromLatin1(ip));
        env.insert(QStringLiteral("KVT_LOJA_OPERADOR"), QString::fromLatin1(operador));
        env.insert(QStringLiteral("KVT_LOJA_SENHA"), QString::fromLatin1(senha));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LojaFilho.Executa")});
        return p;
    }
    Currency valor(const char* sql) { return db->ExecutaEscalar(sql).toCurrency(); }
};

TEST_F(DoisCaixasLojaTest, TwoTillsOnOneShiftLoseNothing)
{
    auto tres = caixa("10.0.0.3", "7", "1234");
    auto quatro = caixa("10.0.0.4", "8", "5678");
    ASSERT_TRUE(tres->waitForFinished(300000));
    ASSERT_TRUE(quatro->waitForFinished(300000));
    EXPECT_EQ(tres->exitCode(), 0) << tres->readAll().toStdString();
    EXPECT_EQ(quatro->exitCode(), 0) << quatro->readAll().toStdString();

    // Each till its own series, from 1.
    for (const char* origem : {"CON03", "CON04"}) {
        SCOPED_TRACE(origem);
        EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Origem da Venda] = ?"
                                     " AND [Numero do Cupom] = 1 AND [Forma de Pagamento] = 1",
                                     {QString::fromLatin1(origem)})
                      .toInt(),
                  kItens);
    }
    // One shift entry with both tills' 2 × (4 × 10,00 + 4 × 5,50).
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM MovimentoCaixaPista").toInt(), 1);
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency(124));
    EXPECT_EQ(valor("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101"), Currency(92));
    EXPECT_EQ(valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 102"), Currency(92));
    EXPECT_EQ(valor("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante"), Currency(124));
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Lubrificante").toInt(), 4);
}

}  // namespace
