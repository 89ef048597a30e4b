// The pump movement screen as the sale screens open it: the next due reading planned at close,
// the period of the "deletar" mode, the closing record of the shift and the answers in gString.

#include "bombas_fixture.h"

#include "platform/profile.h"
#include "pumps/movimento_bomba.h"
#include "records/cFechamentoCaixa.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include <QFile>

namespace {

using kvt::pumps::movimento_bomba;
using kvt::test::BombasTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

const QString kTabelaCaixa = QStringLiteral("Movimento_Bomba");

// Fixture for the modes of the movement screen. gString is both request and answer: a test writes
// the mode into it, opens the screen, and reads it again after the screen is gone. SetUp gives the
// planning its inputs, a keys file and three reading hours.
class ModosMovimentoBomba : public BombasTest {
protected:
    void SetUp() override
    {
        BombasTest::SetUp();
        // The old date is a marker: a test that still reads 01/01/2024 afterwards knows that no
        // next reading was planned.
        root.write(QStringLiteral("C:\\Varneto.Net\\Kvt.INI"), "[CUPOM FISCAL]\r\nInforma Encerrante na Data=01/01/2024\r\n");
        db->ExecutaSQL(QStringLiteral("UPDATE Configuracao SET [Hora Encerrante 1] = ?, [Hora Encerrante 2] = ?, "
                                      "[Hora Encerrante 3] = ? WHERE Empresa = 1"),
                       {QTime(6, 0), QTime(14, 0), QTime(22, 0)});
    }
    QString chave(const char* nome)
    {
        // Reads from the file gArquivoIni names, so that global has to point at the file SetUp
        // wrote.
        return kvt::profile::read(QStringLiteral("CUPOM FISCAL"), QString::fromLatin1(nome), gArquivoIni);
    }
    // The screen opened in the mode of gString and closed by the user.
    static void abreEFecha()
    {
        // The screen lives in this function alone, so its closing and its destruction are both
        // over when the caller looks at gString, the keys or the records.
        movimento_bomba t;
        ScreenDriver d(&t);
        d.click(QStringLiteral("cmd_sair"));
    }
    // "first coupon|last coupon|start|end" of the closing record of the date and period.
    QString fechamento(const QDate& data, int periodo)
    {
        cFechamentoCaixa f;
        if (!f.LocalizarCodigo(1, data, periodo)) return QStringLiteral("nenhum");
        // An unset time is written as midnight, so 00:00:00 in an expected text covers both an
        // empty field and a stored midnight.
        auto hora = [](const QTime& h) { return (h.isValid() ? h : QTime(0, 0)).toString(); };
        // DataFechamento is a time in spite of its name: it holds the start of the shift, and
        // HoraFechamento the end.
        return QString::number(f.NumeroCupomInicial) + u'|' + QString::number(f.NumeroCupom) + u'|' + hora(f.DataFechamento) +
               u'|' + hora(f.HoraFechamento);
    }
};

TEST_F(ModosMovimentoBomba, TheNextDueReadingAndThePeriodOfTheTimeOfDay)
{
    // The midnight and the invalid time at the end stand for hours not set. They must be passed
    // over: after 22:10 the next reading is 06:00 of the following day, not 00:00.
    const std::vector<QTime> horas{QTime(6, 0), QTime(14, 0), QTime(22, 0), QTime(0, 0), QTime()};
    // The next hour has to be strictly later than the reference: at 14:00 sharp the answer is
    // already 22:00. With no usable hour the answer is the next day and an invalid time.
    struct {
        QTime referencia;
        std::vector<QTime> horas;
        QDate data;
        QTime hora;
    } casos[] = {{QTime(14, 0, 5), horas, QDate(2016, 5, 10), QTime(22, 0)},
                 {QTime(22, 10), horas, QDate(2016, 5, 11), QTime(6, 0)},
                 {QTime(5, 59, 59), horas, QDate(2016, 5, 10), QTime(6, 0)},
                 {QTime(14, 0), horas, QDate(2016, 5, 10), QTime(22, 0)},
                 {QTime(9, 0), {QTime(0, 0)}, QDate(2016, 5, 11), QTime()},
                 {QTime(9, 0), {}, QDate(2016, 5, 11), QTime()}};
    for (const auto& c : casos) {
        const auto [data, hora] = movimento_bomba::ProximaLeitura(QDate(2016, 5, 10), c.referencia, c.horas);
        EXPECT_EQ(data, c.data) << c.referencia.toString().toStdString();
        EXPECT_EQ(hora, c.hora) << c.referencia.toString().toStdString();
    }
    // A period includes its first second: 13:59:59 is still 1 and 14:00:00 is 2. Period 4 shows at
    // 23:30, but 23:59:30 already counts as 1.
    struct {
        QTime hora;
        int periodo;
    } periodos[] = {{QTime(23, 30), 4},    {QTime(23, 59, 30), 1}, {QTime(3, 0), 1}, {QTime(6, 0), 1},
                    {QTime(13, 59, 59), 1}, {QTime(14, 0), 2},     {QTime(22, 0), 3}, {QTime(22, 59, 59), 3}};
    for (const auto& p : periodos) EXPECT_EQ(movimento_bomba::PeriodoDaHora(p.hora), p.periodo) << p.hora.toString().toStdString();
}

TEST_F(ModosMovimentoBomba, TheDueReadingPlansTheNextOneOnlyWhenTheLastNozzleIsRead)
{
    // Nozzle 1 of three is read, which leaves two for the screen to ask for.
    movimento(kTabelaCaixa, QDate(2024, 6, 15), 1, 1, "1000", "100");
    // The request carries the mode, the date and the time of the due reading, parted by the |@|
    // mark.
    gString = QStringLiteral("DigitaEncerrantes|@|15/06/2024|@|14:00:05|@|");
    abreEFecha();   // closed by the user before the last nozzle: the reading is still due
    EXPECT_EQ(gString, QStringLiteral("DigitaEncerrantes|@|15/06/2024|@|14:00:05|@|"));
    EXPECT_EQ(chave("Informa Encerrante na Data"), QStringLiteral("01/01/2024"));
    {
        // The unanswered request is still in gString, so the screen opens again in the same mode
        // without setting it.
        movimento_bomba t;
        ScreenDriver d(&t);
        // The counter is not used inside: the screen goes to the next unread nozzle by itself.
        for (int bico = 2; bico <= 3; ++bico) {
            d.click(QStringLiteral("cmd_novo")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("0")).enter();
            d.click(QStringLiteral("cmd_ok"));
        }
        // Nobody clicked cmd_sair this time; the screen closed itself after the last nozzle.
        EXPECT_FALSE(t.isVisible());
    }
    EXPECT_EQ(gString, QStringLiteral("cupom_complementar|@|"));
    EXPECT_EQ(chave("Informa Encerrante na Data"), QStringLiteral("15/06/2024"));
    // From 14:00:05 the next of the hours 06:00, 14:00 and 22:00 is 22:00 on the same day.
    EXPECT_EQ(chave("Informa Encerrante na Hora"), QStringLiteral("22:00:00"));
}

TEST_F(ModosMovimentoBomba, AKeysFileThatCannotBeWrittenIsTold)
{
    // With every nozzle read, closing the screen goes on to write the keys, which is the step
    // meant to fail here.
    for (int bico = 1; bico <= 3; ++bico) movimento(kTabelaCaixa, QDate(2024, 6, 15), 1, bico, "1000", "100");
    QFile::setPermissions(root.local(QStringLiteral("C:\\Varneto.Net\\Kvt.INI")), QFileDevice::ReadOwner);
    gString = QStringLiteral("DigitaEncerrantes|@|15/06/2024|@|14:00:05|@|");
    ui.expectMessage(QStringLiteral("O arquivo temporizador DATAHORA.TXT não foi regravado!"));
    abreEFecha();
    QFile::setPermissions(root.local(QStringLiteral("C:\\Varneto.Net\\Kvt.INI")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(chave("Informa Encerrante na Data"), QStringLiteral("01/01/2024"));
    const QString log = QString::fromLatin1(root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\ECF_15_06_2024.LOG")));
    // The log must not report a change that the file did not take.
    EXPECT_FALSE(log.contains(QStringLiteral("foi alterado"))) << log.toStdString();
}

TEST_F(ModosMovimentoBomba, TheTillClosingWritesOneClosingRecordPerShift)
{
    // At 23:30 the time of day means period 4, while the readings below are of period 2, so the
    // test can tell which of the two a mode goes by.
    kvt::test::SetClock tarde{2024, 6, 15, 23, 30};
    // The shift before: its last coupon and its end give the start of this one.
    cFechamentoCaixa antes;
    // Coupon 41 and the end at 13:58:20 make the next shift start at coupon 42 and 13:58:21.
    antes.Empresa = 1;
    antes.Data = QDate(2024, 6, 15);
    antes.Periodo = 1;
    antes.NumeroCupomInicial = 1;
    antes.NumeroCupom = 41;
    antes.DataFechamento = QTime(5, 0);
    antes.HoraFechamento = QTime(13, 58, 20);
    ASSERT_TRUE(antes.Incluir());
    for (int bico = 1; bico <= 3; ++bico) movimento(kTabelaCaixa, QDate(2024, 6, 15), 2, bico, "1000", "100");
    // The second closing finds the record of the first and must leave the same values, not count
    // on from them.
    for (int vez = 0; vez < 2; ++vez) {
        gString = QStringLiteral("FechamentoCaixa|@|");
        abreEFecha();
        EXPECT_EQ(gString, QString()) << "the shift's last nozzle is read";
        EXPECT_EQ(fechamento(QDate(2024, 6, 15), 2), QStringLiteral("42|0|13:58:21|00:00:00")) << "closing " << vez;
    }
    EXPECT_EQ(fechamento(QDate(2024, 6, 15), 1), QStringLiteral("1|41|05:00:00|13:58:20"));

    // "deletar" at 23:30 looks at period 4, which has no reading: nothing written, the mode answered.
    gString = QStringLiteral("deletar|@|15/06/2024|@|");
    abreEFecha();
    EXPECT_EQ(gString, QStringLiteral("deletar|@|15/06/2024|@|"));
    EXPECT_EQ(chave("Informa Encerrante na Data"), QStringLiteral("01/01/2024"));
    // Once period 4 has its three readings, the same request, still in gString, is carried out.
    for (int bico = 1; bico <= 3; ++bico) movimento(kTabelaCaixa, QDate(2024, 6, 15), 4, bico, "1100", "10");
    abreEFecha();
    EXPECT_EQ(gString, QString());
    EXPECT_EQ(chave("Informa Encerrante na Data"), QStringLiteral("16/06/2024")) << "after 22:00, the next day's first";
    EXPECT_EQ(chave("Informa Encerrante na Hora"), QStringLiteral("06:00:00"));
    // The same step of one, from coupon 0 and 00:00:00, gives 1 and 00:00:01.
    EXPECT_EQ(fechamento(QDate(2024, 6, 15), 4), QStringLiteral("1|0|00:00:01|00:00:00")) << "the screen shows period 4";
}

// Several rounds give the closings of the two processes more chances to overlap.
constexpr int kFechamentosPorCaixa = 6;

// One till closing the shift again and again on the database the parent test names.
TEST(FechamentoConcorrente, CaixaFilho)
{
    // In an ordinary run there is no till number and the test skips itself. It uses no fixture,
    // because it must join the parent's database instead of preparing one.
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho caixaFilho(QDateTime(QDate(2024, 6, 15), QTime(23, 30)));
    ASSERT_TRUE(caixaFilho.conectado()) << caixaFilho.erro.toStdString();
    caixaFilho.entraNoCaixa(caixa);
    // No SetUp runs here, so the path of the keys file is set by hand.
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    for (int vez = 0; vez < kFechamentosPorCaixa; ++vez) {
        gString = QStringLiteral("FechamentoCaixa|@|");
        {
            movimento_bomba t;
            ScreenDriver d(&t);
            d.click(QStringLiteral("cmd_sair"));
        }
        EXPECT_EQ(gString, QString()) << "closing " << vez;
    }
}

// Two tills closing the same shift at once: one closing record of the shift, no message.
TEST_F(ModosMovimentoBomba, TwoTillsClosingTheSameShiftKeepOneClosingRecord)
{
    // The readings are complete beforehand, so neither till has one to enter and both go straight
    // to the closing record.
    for (int bico = 1; bico <= 3; ++bico) movimento(kTabelaCaixa, QDate(2024, 6, 15), 2, bico, "1000", "100");
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    // The child is picked by its test name as text, so renaming that test means changing this
    // string too.
    kvt::test::rodaCaixasFilhos(QStringLiteral("FechamentoConcorrente.CaixaFilho"), banco);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Fechamento_Caixa WHERE Empresa = 1 AND Data = ? AND Periodo = 2"),
                                 {QDate(2024, 6, 15)})
                  .toInt(),
              1);
}

}  // namespace
