// The shared-printer service runs each request at most once: taken before it runs, answered as
// failed after a stop that left it without a reply, and never taken by two copies of the service.

#include "child_process.h"
#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/shared_printer_service.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;

namespace {

// Kills the service at the worst moment for a request: the printer has already recorded the sale,
// but the service has not yet learnt the result.
void killWhenRecorded(const char* point)
{
    if (std::strcmp(point, "state-written") == 0) ::raise(SIGKILL);
}

// The arguments of one department sale, each closed by |@|, the last one included. The price and
// quantity are written as the Bematech call takes them.
const char* kSale = "1|@|GASOLINA|@|01|@|000001250|@|0001000|@|0000000000|@|0000000000|@|02|@|LT|@|";

class SharedPrinterServiceTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;
    void SetUp() override
    {
        paths::makeFolder("F:\\");
        // The requests sell items, which need an open coupon; without one a refused sale could be
        // mistaken for a request that never ran.
        ASSERT_EQ(bematech::Bematech_FI_AbreCupom(""), 1);
    }
    void TearDown() override { FiscalPrinterSim::setCommitProbe(nullptr); }
    // Writes a request as a workstation leaves it: an INI section with CRLF line ends in Latin-1.
    // The Parametro line is left out altogether when there is no parameter.
    void request(const QString& file, const QString& comando, const QString& parametro = {})
    {
        root.write(file, ("[PEDIDO ECF]\r\nNome ECF=BEMATECH\r\nOrigem=CAIXA2\r\nComando=" + comando + "\r\n"
                          + (parametro.isEmpty() ? QString() : "Parametro=" + parametro + "\r\n"))
                             .toLatin1());
    }
    QString reply(const QString& key, const QString& file = "C:\\Retorno100000.ECF")
    {
        return profile::read("RETORNO ECF", key, root.local(file));
    }
    // Lists files under any suffix, so it shows both requests not yet taken and those left behind
    // as .TOMADO or .RESPONDIDO.
    QStringList waiting() { return QDir(root.local("F:\\")).entryList(QDir::Files); }
    QString serviceLog() { return codec::fromWindows1252(root.read("C:\\EcfCompartilhada.log")); }
};

TEST_F(SharedPrinterServiceTest, RequestTakenWhenTheServiceStoppedIsAnsweredAsFailedAndNotRunAgain)
{
    request("F:\\Pedido100000.ECF", "Vende Item Departamento", kSale);
    const auto end = kvt::test::inChild([] {
        FiscalPrinterSim::setCommitProbe(killWhenRecorded);
        return SharedPrinterService("F:\\").serveWaiting();
    });
    ASSERT_TRUE(end.killed);   // after the item was recorded, before any reply
    // The request was renamed before it ran. That name is all the next start has to know that the
    // command may already have been carried out.
    EXPECT_EQ(waiting(), QStringList{"Pedido100000.TOMADO"});
    EXPECT_FALSE(QFile::exists(root.local("C:\\Retorno100000.ECF")));
    EXPECT_EQ(ecf.itemCount(), 1);

    SharedPrinterService servico("F:\\");
    // A leftover request gets a reply but is not counted, since the result covers only requests
    // run now. Running it again would sell the item twice, and the count below must stay at 1.
    EXPECT_EQ(servico.serveWaiting(), 0);
    EXPECT_EQ(ecf.itemCount(), 1);
    EXPECT_EQ(reply("Retorno"), "0");
    EXPECT_EQ(reply("Comando"), "Vende Item Departamento");
    EXPECT_EQ(reply("Origem"), "CAIXA2");
    EXPECT_TRUE(waiting().isEmpty());
    EXPECT_TRUE(serviceLog().contains("15/06/2024 10:00:00 - Pedido100000.ECF de CAIXA2 (Comando=Vende Item Departamento) "
                                      "tomado sem retorno quando o serviço parou: respondido como falha (Retorno=0), "
                                      "sem executar de novo\r\n"));
    // Served again from scratch, a new request runs as usual.
    request("F:\\Pedido100001.ECF", "Vende Item Departamento", kSale);
    EXPECT_EQ(servico.serveWaiting(), 1);
    EXPECT_EQ(reply("Retorno", "C:\\Retorno100001.ECF"), "1");
    EXPECT_EQ(ecf.itemCount(), 2);
}

// The .RESPONDIDO name marks a request whose reply was finished, so a restart may only complete
// the delivery. Answering it as failed would tell the workstation that a successful command had
// not worked.
TEST_F(SharedPrinterServiceTest, ReplyCompletedBeforeTheStopIsDeliveredOnceAndNeverAnsweredAsFailed)
{
    // Stopped after the reply was complete: still under its temporary name, or already moved in
    // place and taken by the workstation.
    struct Case { const char* what; bool temporary; };
    for (const Case c : {Case{"reply still temporary", true}, Case{"reply already taken", false}}) {
        SCOPED_TRACE(c.what);
        QFile::remove(root.local("C:\\Retorno100000.ECF"));
        request("F:\\Pedido100000.RESPONDIDO", "Numero do Cupom");
        if (c.temporary)
            root.write("C:\\Retorno100000.ECF.tmp", "[RETORNO ECF]\r\nRetorno=1\r\nComando=Numero do Cupom\r\n");
        EXPECT_EQ(SharedPrinterService("F:\\").serveWaiting(), 0);
        // A temporary reply is moved to its final name. With no temporary file the workstation
        // already has its reply, and creating another would leave a stale one behind.
        EXPECT_EQ(QFile::exists(root.local("C:\\Retorno100000.ECF")), c.temporary);
        if (c.temporary) {
            EXPECT_EQ(reply("Retorno"), "1");
        }
        EXPECT_FALSE(QFile::exists(root.local("C:\\Retorno100000.ECF.tmp")));
        EXPECT_TRUE(waiting().isEmpty());
    }
    // The log is for requests answered as failed; finishing a delivery leaves no entry.
    EXPECT_FALSE(QFile::exists(root.local("C:\\EcfCompartilhada.log")));
}

TEST_F(SharedPrinterServiceTest, TwoCopiesOfTheServiceRunEachRequestOnce)
{
    // The number is padded to two digits, giving Pedido100000 to Pedido100019, and each reply
    // carries the number of its request.
    for (int i = 0; i < 20; ++i)
        request(QString("F:\\Pedido1000%1.ECF").arg(i, 2, 10, QChar('0')), "Vende Item Departamento", kSale);
    kvt::test::StartGate gate;
    auto service = [&] {
        gate.wait();
        return SharedPrinterService("F:\\").serveWaiting();
    };
    const pid_t a = kvt::test::startChild(service), b = kvt::test::startChild(service);
    gate.open();
    // Each child exits with the number of requests it ran. How they split is up to timing, but the
    // sum must be 20: more means one ran twice, less means one was lost. Counts this small fit in
    // the eight bits of an exit code.
    EXPECT_EQ(kvt::test::waitChild(a).code + kvt::test::waitChild(b).code, 20);
    EXPECT_EQ(ecf.itemCount(), 20);
    // The printer's total alone would not show a request that ran but was left without its reply,
    // so each reply is checked too.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(reply("Retorno", QString("C:\\Retorno1000%1.ECF").arg(i, 2, 10, QChar('0'))), "1") << i;
    EXPECT_TRUE(waiting().isEmpty());
}

}  // namespace
