// After a complementary coupon run: the pump readings as a management report on the printer, and
// the automatic Redução Z, which registers the day and ends the program only when the printer took
// the Z.

#include "cupom_complementar_ecf_fixture.h"

#include "platform/clock.h"
#include <QFile>
#include "records/cConfiguracao.h"
#include "records/cEncerranteAtual.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cParametro.h"
#include "records/cReducaoZ.h"

namespace {

using kvt::Currency;
using kvt::devices::Fault;
using kvt::devices::FiscalPrinterSim;
using namespace kvt::fiscal;

class CupomComplementarEcfLeituras : public kvt::test::CupomComplementarEcfTest {
protected:
    static void encerrante(int bomba, const char* valor)
    {
        cEncerranteAtual e;
        e.Empresa = 1;
        e.CodigoBomba = bomba;
        e.Encerrante = Currency::parseBR(QString::fromLatin1(valor)).value();
        ASSERT_TRUE(e.Incluir());
    }
    void leitura(const QDate& dia, int periodo, int bomba, const char* abertura, const char* fechamento, const char* litros,
                 const char* preco)
    {
        ASSERT_EQ(db->ExecutaSQL(
                      "INSERT INTO Movimento_Bomba_Cupom (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura, Encerrante,"
                      " [Quantidade da Saida], [Preco de Venda]) VALUES (1, ?, ?, ?, 0, ?, ?, ?, ?)",
                      {dia, periodo, bomba, Currency::parseBR(abertura).value(), Currency::parseBR(fechamento).value(),
                       Currency::parseBR(litros).value(), Currency::parseBR(preco).value()}),
                  1);
    }
    static QString relatorio() { return FiscalPrinterSim::tape(); }
};

// The current totalizers: the heading and one printer line per nozzle, numbered by position;
// the nozzles without a row keep their bare line.
TEST_F(CupomComplementarEcfLeituras, CurrentTotalizersOnePerNozzleInOneCall)
{
    estado.QuantidadeBicos = 6;
    encerrante(12, "1234,56");
    encerrante(3, "98765,4");
    encerrante(7, "0");
    ImprimeEncerranteAtual(estado);
    QString esperado = QStringLiteral("Bico: Encerrante:").leftJustified(48);
    for (const QString& l : {QStringLiteral("01)    98765,40"), QStringLiteral("02)        0,00"),
                             QStringLiteral("03)     1234,56"), QStringLiteral("04)"), QStringLiteral("05)"),
                             QStringLiteral("06)")})
        esperado += l.leftJustified(48);
    EXPECT_EQ(esperado.size(), 336);
    EXPECT_TRUE(relatorio().remove(u'\n').contains(esperado)) << relatorio().toStdString();
    EXPECT_EQ(FiscalPrinterSim().state(), kvt::devices::DocState::Idle);
    const QString log = logEcf();
    EXPECT_TRUE(log.contains(" - Emissão do Cupom Complementar: TOTAL=06)")) << log.toStdString();
    EXPECT_EQ(log.count("Bematech_FI_RelatorioGerencial=1"), 2);

    // No row at all: only the heading.
    db->ExecutaSQL("DELETE FROM Encerrante_Atual");
    estado.defineMarca(MarcaEcf::Daruma);
    ImprimeEncerranteAtual(estado);
    EXPECT_EQ(relatorio().count(QStringLiteral("Bico: Encerrante:")), 2);
    EXPECT_FALSE(relatorio().mid(relatorio().lastIndexOf(QStringLiteral("Bico: Encerrante:"))).contains(QStringLiteral("01)")));
}

// The readings of the range on each brand: the shift of the first day, a line per nozzle that
// sold, the total line with the run's mark; 14 nozzles make 720 characters, sent whole.
TEST_F(CupomComplementarEcfLeituras, RangeReadingsReachThePrinterWholeOnEachBrand)
{
    estado.QuantidadeBicos = 14;
    estado.DataFinal = QDate(2024, 6, 16);
    for (int b = 1; b <= 14; ++b) leitura(QDate(2024, 6, 15), 3, b, "1000,00", "1010,00", "10,00", "5,00");
    leitura(QDate(2024, 6, 16), 3, 1, "1010,00", "1030,50", "20,50", "5,00");   // the same shift, next day
    leitura(QDate(2024, 6, 15), 2, 1, "900,00", "1000,00", "100,00", "5,00");   // another shift: left out
    for (MarcaEcf marca : {MarcaEcf::Bematech, MarcaEcf::Daruma, MarcaEcf::Quick}) {
        SCOPED_TRACE(int(marca));
        estado.defineMarca(marca);
        const int antes = FiscalPrinterSim().grg();
        ImprimeEncerrantesEcf(estado, marca == MarcaEcf::Bematech ? u'V' : u'I');
        EXPECT_EQ(FiscalPrinterSim().grg(), antes + 1);
        const QString tape = relatorio().remove(u'\n');
        EXPECT_TRUE(tape.contains(QStringLiteral("01)    1000,00    1030,50       30,50     152,50"))) << tape.toStdString();
        EXPECT_TRUE(tape.contains(QStringLiteral("14)    1000,00    1010,00       10,00      50,00")));
        const QString total = (marca == MarcaEcf::Bematech ? QStringLiteral("V") : QStringLiteral("I")) +
                              QStringLiteral("         TOTAL DO CAIXA:      160,50     802,50");
        EXPECT_TRUE(tape.contains(total)) << tape.toStdString();
    }
}

// A nozzle that sold nothing has no line but takes its position; a first day without readings
// selects shift 0: only the total line, with zeros.
TEST_F(CupomComplementarEcfLeituras, NozzleWithoutSalesAndDayWithoutReadings)
{
    estado.QuantidadeBicos = 3;
    leitura(QDate(2024, 6, 15), 1, 1, "10,00", "10,00", "0,00", "5,00");
    leitura(QDate(2024, 6, 15), 1, 2, "10,00", "12,00", "2,00", "5,00");
    ImprimeEncerrantesEcf(estado, u'I');
    QString tape = relatorio().remove(u'\n');
    EXPECT_FALSE(tape.contains(QStringLiteral("01)")));
    EXPECT_TRUE(tape.contains(QStringLiteral("02)      10,00      12,00        2,00      10,00")));

    estado.DataInicial = QDate(2024, 6, 14);
    ImprimeEncerrantesEcf(estado, u'I');
    tape = relatorio().remove(u'\n');
    EXPECT_EQ(tape.count(QStringLiteral("TOTAL DO CAIXA:")), 2);
    EXPECT_TRUE(tape.contains(QStringLiteral("I         TOTAL DO CAIXA:        0,00       0,00")));
}

class ReducaoZAutomaticaTest : public kvt::test::CupomComplementarEcfTest {
protected:
    void SetUp() override
    {
        CupomComplementarEcfTest::SetUp();
        configuracao({QTime(6, 0), QTime(14, 0), QTime(22, 0)});
    }
    static void configuracao(std::initializer_list<QTime> horas, bool automatica = true)
    {
        cConfiguracao c;
        const bool existe = c.LocalizarCodigo(1);
        c.Empresa = 1;
        c.ReducaoZAutomatica = automatica;
        QTime* campos[] = {&c.HoraEncerrante1, &c.HoraEncerrante2, &c.HoraEncerrante3, &c.HoraEncerrante4,
                           &c.HoraEncerrante5, &c.HoraEncerrante6, &c.HoraEncerrante7, &c.HoraEncerrante8};
        for (QTime* h : campos) *h = QTime(0, 0);
        int i = 0;
        for (const QTime& h : horas) *campos[i++] = h;
        ASSERT_TRUE(existe ? c.Alterar() : c.Incluir());
    }
    static void ultimoPeriodo(int periodo, const QDate& dia)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("Reducao Z Automatica Ultimo Periodo");
        p.ValorLogico = true;
        ASSERT_TRUE(p.Incluir());
        cLiberacaoDigitacao l;
        l.Empresa = 1;
        l.TipoMovimento = 2;
        l.DataInicial = l.DataFinal = dia;
        l.PeriodoInicial = QString::number(periodo);
        l.PeriodoFinal = QString::number(periodo);
        ASSERT_TRUE(l.Incluir());
    }
    int diasRegistrados() { return conta("SELECT COUNT(*) FROM ReducaoZ"); }
    int auditorias(const char* texto)
    {
        return conta("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26 AND Observacao LIKE ?", {QString::fromLatin1(texto) + u'%'});
    }
};

TEST_F(ReducaoZAutomaticaTest, LastReadingTimeOfTheDay)
{
    EXPECT_EQ(BuscaUltimaHora(estado), QTime(22, 0));
    configuracao({});
    EXPECT_EQ(BuscaUltimaHora(estado), QTime(0, 0));
    configuracao({QTime(5, 0), QTime(0, 0), QTime(0, 0), QTime(0, 0), QTime(0, 0), QTime(0, 0), QTime(0, 0), QTime(23, 30)});
    EXPECT_EQ(BuscaUltimaHora(estado), QTime(23, 30));
}

// Before the last reading time nothing; at it the Z, the day registered, the program ended.
TEST_F(ReducaoZAutomaticaTest, AtTheLastReadingTimeTheZEndsTheProgram)
{
    kvt::test::SetClock antes(2024, 6, 15, 21, 59, 59);
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::NaoDevida);
    EXPECT_EQ(FiscalPrinterSim().crz(), 0);

    kvt::test::SetClock hora(2024, 6, 15, 22, 0, 0);
    ui.expectMessage("Este programa será fechado e somente funcionará após as 00:00 horas.");
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::Encerrando);
    EXPECT_EQ(FiscalPrinterSim().crz(), 1);
    EXPECT_EQ(diasRegistrados(), 1);
    EXPECT_TRUE(programaEncerrado);
    EXPECT_EQ(auditorias("Imprime reducao Z Automatica=Verdadeiro"), 2);
    EXPECT_EQ(auditorias("Hora Atual=22:00:00 BuscaUltimaHora=22:00:00"), 1);
    EXPECT_EQ(auditorias("Existe Reducao Z ?=Falso"), 1);
    EXPECT_EQ(auditorias("Imprime Reducao Z. - BemaRetorno=1"), 1);
    EXPECT_TRUE(logEcf().contains(" - Emissao Cupom Complementar: O Kavetra Está Sendo Fechado Automaticamente."));
}

// A refused Z registers nothing and keeps the program; with pump automation a Z done keeps it too.
TEST_F(ReducaoZAutomaticaTest, RefusedZIsNotTakenForDoneAndAutomationKeepsTheProgram)
{
    kvt::test::SetClock hora(2024, 6, 15, 23, 0, 0);
    FiscalPrinterSim().setFault(Fault::OutOfPaper);
    ui.expectMessage("A Redução Z não foi emitida pela impressora fiscal.");
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::Recusada);
    EXPECT_EQ(diasRegistrados(), 0);
    EXPECT_FALSE(programaEncerrado);

    FiscalPrinterSim().setFault(Fault::None);
    estado.AutomacaoEmpresa = true;
    ui.expectMessage("Só poderá ser tirado cupom fiscal após as 00:00 horas.");
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::Emitida);
    EXPECT_EQ(diasRegistrados(), 1);
    EXPECT_FALSE(programaEncerrado);

    // Asked again the same day: the printer holds the day's Z, the day stays registered once.
    ui.expectMessage("Só poderá ser tirado cupom fiscal após as 00:00 horas.");
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::Emitida);
    EXPECT_EQ(diasRegistrados(), 1);
    EXPECT_EQ(auditorias("Existe Reducao Z ?=Verdadeiro"), 1);
}

// The other brands' Z; a company without the automatic Z gets none.
TEST_F(ReducaoZAutomaticaTest, EachBrandsZAndTheCompanysChoice)
{
    kvt::test::SetClock hora(2024, 6, 15, 23, 0, 0);
    estado.AutomacaoEmpresa = true;
    for (MarcaEcf marca : {MarcaEcf::Daruma, MarcaEcf::Schalter, MarcaEcf::Mecaf}) {
        SCOPED_TRACE(int(marca));
        QFile::remove(root.local(FiscalPrinterSim::stateFile()));
        db->ExecutaSQL("DELETE FROM ReducaoZ");
        estado.defineMarca(marca);
        ui.expectMessage("Só poderá ser tirado cupom fiscal após as 00:00 horas.");
        EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::Emitida);
        EXPECT_EQ(FiscalPrinterSim().crz(), 1);
        EXPECT_EQ(diasRegistrados(), 1);
    }
    // QUICK issues no Z here: nothing registered.
    db->ExecutaSQL("DELETE FROM ReducaoZ");
    estado.defineMarca(MarcaEcf::Quick);
    ui.expectMessage("A Redução Z não foi emitida pela impressora fiscal.");
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::Recusada);
    EXPECT_EQ(diasRegistrados(), 0);

    configuracao({QTime(22, 0)}, false);
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::NaoDevida);
    EXPECT_EQ(auditorias("Imprime reducao Z Automatica=Falso"), 1);
}

// Restricted to the last shift: shift 4 any day, shift 3 from Monday to Thursday.
TEST_F(ReducaoZAutomaticaTest, LastShiftRestriction)
{
    EXPECT_TRUE(PermiteReducaoZAutomatica(estado));
    const struct {
        int periodo;
        QDate dia;
        bool permite;
    } casos[] = {{3, QDate(2024, 6, 14), false},   // Friday
                 {3, QDate(2024, 6, 13), true},    // Thursday
                 {3, QDate(2024, 6, 16), false},   // Sunday
                 {4, QDate(2024, 6, 14), true},
                 {2, QDate(2024, 6, 13), false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dia.toString().toStdString() + " " + std::to_string(c.periodo));
        db->ExecutaSQL("DELETE FROM Parametro");
        db->ExecutaSQL("DELETE FROM LiberacaoDigitacao");
        ultimoPeriodo(c.periodo, c.dia);
        EXPECT_EQ(PermiteReducaoZAutomatica(estado), c.permite);
    }
}

}  // namespace

namespace {

// A brand library that is not installed stops each routine with its log line: no coupon line, no
// report, no day registered, the program kept.
TEST_F(ReducaoZAutomaticaTest, MissingLibraryStopsEachRoutineAndKeepsTheProgram)
{
    kvt::test::SetClock hora(2024, 6, 15, 23, 0, 0);
    arquivo({item(1, "GASOLINA COMUM", "10,000", "5,8990", "58,99")});
    FiscalPrinterSim().setFault(Fault::LibraryMissing);
    ui.expectMessage("Não foi possível criar o novo cupom fiscal.");
    EXPECT_EQ(ImpCupomComplementar(estado).impressos, 0);
    estado.QuantidadeBicos = 2;
    ImprimeEncerranteAtual(estado);
    ui.expectMessage("A Redução Z não foi emitida pela impressora fiscal.");
    EXPECT_EQ(VerificaReducaoZAutomatica(estado), ReducaoZAutomatica::Recusada);
    FiscalPrinterSim().setFault(Fault::None);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);
    EXPECT_EQ(diasRegistrados(), 0);
    EXPECT_FALSE(programaEncerrado);
    EXPECT_EQ(FiscalPrinterSim().coo(), 0);
    EXPECT_TRUE(logEcf().contains("Erro na Impressão dos Encerrantes - Arquivo não encontrado"));
}

}  // namespace
