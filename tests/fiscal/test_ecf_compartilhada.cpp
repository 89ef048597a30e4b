// The shared fiscal printer with several workstations: each reply goes to the workstation that
// asked and is taken only there; two workstations asking in the same second both get served.

#include "devices/fiscal_printer_sim.h"
#include "devices/shared_printer_service.h"
#include "fiscal/kvt_ecf_compartilhada.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;

namespace {

class EcfCompartilhadaTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;
    void SetUp() override { paths::makeFolder("F:\\"); }
    void TearDown() override { DefineEsperaRetornoEcf(nullptr); }
    QString fiscalLog() { return codec::fromWindows1252(root.read("C:\\ECF_15_06_2024.LOG")); }
    void request(const QString& name, const QString& origem, const QString& comando)
    {
        root.write(name, ("[PEDIDO ECF]\r\nNome ECF=BEMATECH\r\nOrigem=" + origem + "\r\nComando=" + comando + "\r\n").toLatin1());
    }
};

TEST_F(EcfCompartilhadaTest, ServiceSendsEachReplyToTheWorkstationThatAsked)
{
    // Two workstations' requests of the same moment, in two shared folders of the printer's computer.
    paths::makeFolder("G:\\");
    request("F:\\Pedido100000.ECF", "CAIXA1", "Abre Cupom");
    request("G:\\Pedido100000.ECF", "CAIXA2", "Numero do Cupom");
    SharedPrinterService f("F:\\", "\\\\%ORIGEM%\\C\\"), g("G:\\", "\\\\%ORIGEM%\\C\\");
    EXPECT_EQ(f.serveWaiting(), 1);
    EXPECT_EQ(g.serveWaiting(), 1);
    struct Reply { QString file, comando, origem, parametro; };
    const QList<Reply> replies{{"\\\\CAIXA1\\C\\Retorno100000.ECF", "Abre Cupom", "CAIXA1", ""},
                               {"\\\\CAIXA2\\C\\Retorno100000.ECF", "Numero do Cupom", "CAIXA2", "000001"}};
    for (const auto& r : replies) {
        SCOPED_TRACE(r.file.toStdString());
        const QString local = root.local(r.file);
        ASSERT_TRUE(QFile::exists(local));
        EXPECT_EQ(profile::read("RETORNO ECF", "Retorno", local), "1");
        EXPECT_EQ(profile::read("RETORNO ECF", "Comando", local), r.comando);
        EXPECT_EQ(profile::read("RETORNO ECF", "Origem", local), r.origem);
        EXPECT_EQ(profile::read("RETORNO ECF", "Parametro", local), r.parametro);
    }
    EXPECT_FALSE(QFile::exists(root.local("C:\\Retorno100000.ECF")));
    EXPECT_TRUE(QDir(root.local("F:\\")).entryList(QDir::Files).isEmpty());
}

TEST_F(EcfCompartilhadaTest, ReplyAddressedToAnotherWorkstationIsNeverTaken)
{
    // The reply lying in C:\ under the expected name, with the command asked; only its Origem differs.
    struct Case { QString origem; QString answer; };
    const QList<Case> cases{{"CAIXA1", "0"}, {"caixa2", "1"}, {"", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origem.toStdString());
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        const QByteArray reply = "[RETORNO ECF]\r\nRetorno=1\r\nComando=Numero do Cupom\r\nOrigem=" + c.origem.toLatin1()
                                 + "\r\nParametro=999999\r\n";
        DefineEsperaRetornoEcf([&] {
            if (!QFile::exists(root.local("C:\\Retorno100000.ECF"))) root.write("C:\\Retorno100000.ECF", reply);
            kvt::clock::advance(1000);
        });
        gParametroRetornoEcf.clear();
        EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Numero do Cupom", ""), c.answer);
        EXPECT_EQ(gParametroRetornoEcf, c.answer == "1" ? "999999" : "");
        EXPECT_FALSE(QFile::exists(root.local("C:\\Retorno100000.ECF")));
    }
    EXPECT_TRUE(fiscalLog().contains("Arquivo C:\\Retorno100000.ECF - Origem:CAIXA1 não é desta estação (CAIXA2)"));
}

TEST_F(EcfCompartilhadaTest, RequestOfAnotherWorkstationInTheSameSecondIsNotReplaced)
{
    // CAIXA1 asked at 10:00:00 and its request still waits in F:\ when CAIXA2 asks in that second.
    // The printer's computer here reaches both workstations' replies through one C:\, so CAIXA1's
    // reply lands under CAIXA2's expected name first: it is not taken, and CAIXA2's own follows.
    request("F:\\Pedido100000.ECF", "CAIXA1", "Abre Cupom");
    SharedPrinterService servico("F:\\");
    QStringList vistos;
    DefineEsperaRetornoEcf([&] {
        const QString pedido = root.local("F:\\Pedido100000.ECF");
        if (QFile::exists(pedido)) vistos << profile::read("PEDIDO ECF", "Origem", pedido);
        servico.serveWaiting();
    });
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Numero do Cupom", ""), "1");
    EXPECT_EQ(vistos, (QStringList{"CAIXA1", "CAIXA2"}));
    EXPECT_EQ(ecf.state(), DocState::CouponOpen);   // CAIXA1's command ran
    EXPECT_EQ(gParametroRetornoEcf, "000001");
    EXPECT_TRUE(QDir(root.local("F:\\")).entryList(QDir::Files).isEmpty());
}

TEST_F(EcfCompartilhadaTest, RequestNeverTakenByThePrintersComputerIsNotWrittenOverIt)
{
    request("F:\\Pedido100000.ECF", "CAIXA1", "Abre Cupom");
    DefineEsperaRetornoEcf([] { kvt::clock::advance(1000); });
    EXPECT_FALSE(CriaArquivoPedidoEcf("F", "CAIXA2", "BEMATECH", "Numero do Cupom", ""));
    EXPECT_EQ(profile::read("PEDIDO ECF", "Origem", root.local("F:\\Pedido100000.ECF")), "CAIXA1");
    EXPECT_FALSE(QFile::exists(root.local("F:\\Pedido100000.TMP")));
    EXPECT_TRUE(fiscalLog().contains("Erro ao gerar arquivo F:\\Pedido100000.TMP - Rotina: CriaArquivoPedidoEcf"));
}

}  // namespace
