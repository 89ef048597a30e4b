// The fuel record classes: totals as one grouped query, the finds of a nozzle's reading, the
// rechaining of readings, the sales adjustment, the copies between the sets, the joining of the
// LMC days and the LMC book registry.

#include "bombas_fixture.h"

#include "records/cEntradaCombustivel.h"
#include "records/cLivroLmc.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"

#include <QRegularExpression>
#include <functional>

namespace {

using kvt::Currency;
using kvt::test::BombasTest;
using kvt::test::litros;

// The three tables take the same kind of row. cMovimentoBomba works on whichever one setTabela
// names, so the tests can fill one set and read or copy into another.
const QString kCaixa = QStringLiteral("Movimento_Bomba");
const QString kCupom = QStringLiteral("Movimento_Bomba_Cupom");
const QString kLmc = QStringLiteral("Movimento_Bomba_LMC");

// Fixture with a small chain of readings in the till set. Nozzle 1 runs 1000 to 1100, 1150 and
// 1170 over three shifts, each opening equal to the closing before, and nozzle 3 has one shift of
// its own. The tests change this chain and compare the result as text through linhas.
class RegistrosCombustivel : public BombasTest {
protected:
    void SetUp() override
    {
        BombasTest::SetUp();
        movimento(kCaixa, QDate(2024, 6, 10), 1, 1, "1000", "100");
        movimento(kCaixa, QDate(2024, 6, 10), 2, 1, "1100", "50");
        movimento(kCaixa, QDate(2024, 6, 10), 1, 3, "500", "30");
        movimento(kCaixa, QDate(2024, 6, 11), 1, 1, "1150", "20", 1);
        // A row of company 2 with the same date, period and nozzle. Its figures are so far off
        // that a query forgetting the company would show at once.
        movimento(kCaixa, QDate(2024, 6, 10), 1, 1, "7000", "999", 999, 2);
    }
    cMovimentoBomba caixa()
    {
        // A new record has to be given its table before any find or total, so the tests start from
        // this helper.
        cMovimentoBomba m;
        m.setTabela(kCaixa);
        return m;
    }
};

TEST_F(RegistrosCombustivel, EachTotalIsOneGroupedQueryOfTheCompanysRows)
{
    cMovimentoBomba m = caixa();
    const QDate d1(2024, 6, 10), d2(2024, 6, 11);
    // Sales are 100 and 50 on the 10th and 20 on the 11th for gasoline, plus 30 from tank 2. That
    // gives 200 in all, 170 for gasoline and 180 for the first day alone.
    struct Caso {
        const char* nome;
        std::function<Currency()> total;
        const char* esperado;
    } casos[] = {
        {"every fuel and tank", [&] { return m.TotalizaQuantidade(1, d1, d2, QString(), 0); }, "200"},
        {"gasoline", [&] { return m.TotalizaQuantidade(1, d1, d2, QStringLiteral("G "), 0); }, "170"},
        {"tank 2", [&] { return m.TotalizaQuantidade(1, d1, d2, QString(), 2); }, "30"},
        {"one day", [&] { return m.TotalizaQuantidade(1, d1, d1, QString(), 0); }, "180"},
        {"fiscal set by name", [&] { return m.TotalizaQuantidadeTabela(1, d1, d2, QString(), kCupom); }, "0"},
        {"a table of another class", [&] { return m.TotalizaQuantidadeTabela(1, d1, d2, QString(), "Combustivel"); }, "0"},
        {"nozzle 1, period 2", [&] { return m.TotalizaQuantidadeSaida(1, d1, d2, 1, 2, 2, QString()); }, "50"},
        {"gasoline, periods 1 to 2", [&] { return m.TotalizaCombustivel(1, d1, d2, QStringLiteral("G "), 1, 2); }, "170"},
    };
    for (const Caso& c : casos) {
        // The count is cleared right before the call, so it covers the total under test and
        // nothing else.
        db->resetStatementCount();
        const Currency t = c.total();
        EXPECT_EQ(t, litros(c.esperado)) << c.nome;
        // A table that belongs to another class gives 0, and the number of statements is left open
        // for that case.
        if (QString::fromLatin1(c.nome) != u"a table of another class") EXPECT_EQ(db->statementCount(), 1) << c.nome;
    }
}

TEST_F(RegistrosCombustivel, TheNozzlesReadingIsItsLatestMovementAtOrBeforeTheDateAndPeriod)
{
    cMovimentoBomba m = caixa();
    // On the 10th at period 1 the closing is 1100, although the same day also holds 1150: the
    // period limits the search as well as the date.
    ASSERT_TRUE(m.LocalizarBomba(1, QDate(2024, 6, 10), 1, 1));
    EXPECT_EQ(m.Encerrante, litros("1100"));
    // A date long after the last movement still finds the latest closing, 1170, while a date
    // before the first one finds nothing.
    ASSERT_TRUE(m.LocalizarBomba(1, QDate(2024, 6, 30), 4, 1));
    EXPECT_EQ(m.Encerrante, litros("1170"));
    EXPECT_FALSE(m.LocalizarBomba(1, QDate(2024, 6, 9), 4, 1));
    // The initial reading of period 2 is the closing of period 1.
    EXPECT_EQ(m.BuscaEncerranteInicial(1, QDate(2024, 6, 10), 1, 2), litros("1100"));
    EXPECT_EQ(m.BuscaUltimoEncerrante(1, QDate(2024, 6, 11), 1, 1, 999), litros("1170"));
    // For one day, the closing search lands on the last period and the opening search on the
    // first.
    ASSERT_TRUE(m.LocalizarEncerramento(1, QDate(2024, 6, 10), 1, 999));
    EXPECT_EQ(m.Periodo, 2);
    ASSERT_TRUE(m.LocalizarAbertura(1, QDate(2024, 6, 10), 1, 999));
    EXPECT_EQ(m.Periodo, 1);
}

TEST_F(RegistrosCombustivel, ReadingsAreRechainedFromTheClosingBefore)
{
    // A typed correction on the 10th, period 2: the opening no longer follows period 1.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET Abertura = 1090, Encerrante = 1140 WHERE Periodo = 2"));
    cMovimentoBomba m = caixa();
    // The litres are kept and the readings follow from them: period 2 opens at 1100, where period
    // 1 closed, and 1100 + 50 gives 1150. That again meets the opening of the 11th.
    ASSERT_TRUE(m.CalculaEncerrantes(1, QDate(2024, 6, 10), 0));
    EXPECT_EQ(linhas(kCaixa), (QStringList{"10/06|1|1|999|1000|1100|100", "10/06|1|3|999|500|530|30",
                                           "10/06|2|1|999|1100|1150|50", "11/06|1|1|1|1150|1170|20"}));
    // Over a range, from a given initial reading.
    ASSERT_TRUE(m.CalculaEncerrantesPeriodo(1, QDate(2024, 6, 10), QDate(2024, 6, 10), 1, litros("2000")));
    // With 2000 given, the chain restarts there: 2000 + 100 is 2100, and 2100 + 50 is 2150. The
    // 11th keeps its opening of 1150 because the range ends the day before.
    EXPECT_EQ(linhas(kCaixa).filter(QStringLiteral("|1|999|")).first(), QStringLiteral("10/06|1|1|999|2000|2100|100"));
    EXPECT_EQ(linhas(kCaixa).filter(QStringLiteral("10/06|2|1")).first(), QStringLiteral("10/06|2|1|999|2100|2150|50"));
    EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("11/06|1|1|1|1150|1170|20")) << "outside the range";
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Bomba"), 2).size(), 1);
}

TEST_F(RegistrosCombustivel, SalesAreOnlyRaisedByPlusAndOnlyLoweredByMinus)
{
    cMovimentoBomba m = caixa();
    // From 1030 the stored closings (1100, 1150) mean 70 and 50 litres: "+" keeps 100 (70 is
    // less), "-" lowers the first to 70 and rechains the second.
    ASSERT_TRUE(m.AjustaVendas(1, QStringLiteral("+"), QDate(2024, 6, 10), QDate(2024, 6, 10), 1, litros("1030")));
    // Keeping 100 litres from 1030 pushes the closing to 1130, and the next row opens there: 1130
    // + 50 is 1180. The filter leaves out nozzle 3, which the call does not touch.
    EXPECT_EQ(linhas(kCaixa).mid(0, 3).filter(QStringLiteral("|1|999|")).join(u';'),
              QStringLiteral("10/06|1|1|999|1030|1130|100;10/06|2|1|999|1130|1180|50"));
    ASSERT_TRUE(m.AjustaVendas(1, QStringLiteral("-"), QDate(2024, 6, 10), QDate(2024, 6, 10), 1, litros("1030")));
    EXPECT_EQ(linhas(kCaixa).filter(QStringLiteral("|1|999|")).join(u';'),
              QStringLiteral("10/06|1|1|999|1030|1130|100;10/06|2|1|999|1130|1180|50"))
        << "the stored closings were rechained by the first call: nothing lower";
    // An unknown sign and an invalid date are both refused with false, and the rows are compared
    // with this copy to show that nothing was written first.
    const QStringList antes = linhas(kCaixa);
    EXPECT_FALSE(m.AjustaVendas(1, QStringLiteral("*"), QDate(2024, 6, 10), QDate(2024, 6, 10), 1, litros("0")));
    EXPECT_FALSE(m.AjustaVendas(1, QStringLiteral("+"), QDate(), QDate(2024, 6, 10), 1, litros("0")));
    EXPECT_EQ(linhas(kCaixa), antes);
}

TEST_F(RegistrosCombustivel, LoweringSalesFollowsTheStoredReadings)
{
    cMovimentoBomba m = caixa();
    // No "+" came before this call, so the stored closings are still the original ones and the
    // first sale can really go down. The chain then meets the old readings again, and the later
    // rows keep their values.
    ASSERT_TRUE(m.AjustaVendas(1, QStringLiteral("-"), QDate(2024, 6, 10), QDate(2024, 6, 11), 1, litros("1030")));
    // 1100 - 1030 = 70 < 100; then 1150 - 1100 = 50 (not lower); then 1170 - 1150 = 20.
    EXPECT_EQ(linhas(kCaixa).filter(QRegularExpression(QStringLiteral("\\|1\\|(999|1)\\|"))).join(u';'),
              QStringLiteral("10/06|1|1|999|1030|1100|70;10/06|2|1|999|1100|1150|50;11/06|1|1|1|1150|1170|20"));
}

TEST_F(RegistrosCombustivel, TransferCopiesTheRowsTheTargetLacksFromTheDateOn)
{
    cMovimentoBomba lmc;
    lmc.setTabela(kLmc);
    // An empty LMC set gives 1900 as its starting date, which lets the first transfer take
    // everything.
    EXPECT_EQ(lmc.BuscaDataInicialLmc(1), QDate(1900, 1, 1));
    ASSERT_TRUE(lmc.TransfereMovimento(1, QDate(1900, 1, 1), kCaixa));
    EXPECT_EQ(linhas(kLmc), linhas(kCaixa));
    EXPECT_TRUE(linhas(kLmc, 2).isEmpty()) << "another company's rows stay";
    // The answer tells whether any row was added, so false here means the target already had them
    // all.
    EXPECT_FALSE(lmc.TransfereMovimento(1, QDate(1900, 1, 1), kCaixa)) << "nothing new";
    movimento(kCaixa, QDate(2024, 6, 11), 1, 2, "300", "10");
    // The starting date is now the last day of the LMC set and not the day after, so a row added
    // late to that same day is still picked up.
    EXPECT_EQ(lmc.BuscaDataInicialLmc(1), QDate(2024, 6, 11));
    EXPECT_TRUE(lmc.TransfereLmc(1, true));
    EXPECT_TRUE(lmc.TransfereLmc(1, false));
    // The four rows copied first plus the new one of nozzle 2; the rows already there were not
    // doubled.
    EXPECT_EQ(linhas(kLmc).size(), 5);
    // A table that is no movement set and the target itself are both refused as a source.
    EXPECT_FALSE(lmc.TransfereMovimento(1, QDate(1900, 1, 1), QStringLiteral("Combustivel")));
    EXPECT_FALSE(lmc.TransfereMovimento(1, QDate(1900, 1, 1), kLmc)) << "onto itself";
}

TEST_F(RegistrosCombustivel, PeriodsOfAnLmcDayAreJoinedIntoOneRowPerNozzle)
{
    cMovimentoBomba lmc;
    lmc.setTabela(kLmc);
    ASSERT_TRUE(lmc.TransfereMovimento(1, QDate(1900, 1, 1), kCaixa));
    // Gives the 11th a second period for nozzle 1, going on from 1170 to 1175, so that both days
    // have something to join.
    movimento(kLmc, QDate(2024, 6, 11), 2, 1, "1170", "5");
    // The date moves forward as days are joined: 10/06, then 11/06, then an invalid date when none
    // is left. A caller can loop on it until then.
    EXPECT_EQ(lmc.BuscaUltimaData(1), QDate(2024, 6, 10));
    ASSERT_TRUE(lmc.AcumulaPeriodos(1, QDate(2024, 6, 10)));
    EXPECT_EQ(lmc.BuscaUltimaData(1), QDate(2024, 6, 11));
    ASSERT_TRUE(lmc.AcumulaPeriodos(1, QDate(2024, 6, 11)));
    EXPECT_FALSE(lmc.BuscaUltimaData(1).isValid());
    // A joined row takes the first opening, the last closing and the sum of the litres: 1000 to
    // 1150 is 100 + 50, and 1150 to 1175 is 20 + 5. Nozzle 3 had one period and stays as it was.
    EXPECT_EQ(linhas(kLmc), (QStringList{"10/06|1|1|999|1000|1150|150", "10/06|1|3|999|500|530|30",
                                         "11/06|1|1|999|1150|1175|25"}));
}

TEST_F(RegistrosCombustivel, TheLmcBookAnswersWhetherADayIsConcluded)
{
    cLivroLmc livro;
    // Two asterisks answer that there is no book to go by, which is different from NAO.
    EXPECT_EQ(livro.BuscaLiberacaoLmc(1, QStringLiteral("G "), QDate(2024, 6, 10)), QStringLiteral("**"));
    auto volume = [&](const char* tipoLivro, const char* combustivel, const QDate& fim) {
        cLivroLmc l;
        l.Empresa = 1;
        l.TipoLivro = QString::fromLatin1(tipoLivro);
        l.TipoCombustivel = QString::fromLatin1(combustivel);
        l.DataInicial = QDate(2024, 1, 1);
        l.DataFinal = fim;
        ASSERT_TRUE(l.Incluir());
    };
    volume("T", "G ", QDate(2024, 12, 31));
    EXPECT_EQ(livro.BuscaLiberacaoLmc(1, QStringLiteral("G "), QDate(2024, 6, 10)), QStringLiteral("**")) << "terms only";
    // Gasoline now has a volume of its own up to 31/05, and the TC volume ends on 30/04.
    volume("L", "G ", QDate(2024, 5, 31));
    volume("L", "TC", QDate(2024, 4, 30));
    // The last day of a volume is still concluded, and the day after is not. Diesel has no volume
    // of its own and goes by the TC one, up to 30/04. Asked with "**" for 31/05 the answer is SIM,
    // so the later gasoline volume counts.
    struct {
        const char* combustivel;
        QDate data;
        const char* resposta;
    } casos[] = {
        {"G ", QDate(2024, 5, 31), "SIM"}, {"G ", QDate(2024, 6, 1), "NAO"}, {"D ", QDate(2024, 4, 30), "SIM"},
        {"D ", QDate(2024, 5, 1), "NAO"},  {"**", QDate(2024, 5, 31), "SIM"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(livro.BuscaLiberacaoLmc(1, QString::fromLatin1(c.combustivel), c.data), QString::fromLatin1(c.resposta))
            << c.combustivel << c.data.toString().toStdString();
    EXPECT_EQ(livro.BuscaLiberacaoLmc(2, QStringLiteral("G "), QDate(2024, 5, 1)), QStringLiteral("**"));
}

TEST_F(RegistrosCombustivel, CalibrationsAndDeliveriesTotalByKindAndCopyIntoTheLmcSet)
{
    // The lambda hands back the result of Incluir instead of asserting it, because one of the
    // calls below is meant to be refused.
    auto afericao = [&](int periodo, bool transferencia, const char* quantidade, const char* valor) {
        cMovimentoAfericao a;
        a.Empresa = 1;
        a.Data = QDate(2024, 6, 10);
        a.Periodo = periodo;
        a.CodigoBomba = 1;
        a.Transferencia = transferencia;
        a.Quantidade = litros(quantidade);
        a.PrecoVenda = litros("5.0000");
        a.PrecoCusto = litros("4.0000");
        a.ValorTotal = litros(valor);
        a.TipoCombustivel = QStringLiteral("G ");
        return a.Incluir();
    };
    // A calibration and a transfer can share nozzle, date and period, since the kind is part of
    // the key.
    ASSERT_TRUE(afericao(1, false, "20", "100"));
    ASSERT_TRUE(afericao(1, true, "10", "50"));
    EXPECT_FALSE(afericao(1, true, "10", "50")) << "one transfer per nozzle, date and period";
    cMovimentoAfericao a;
    EXPECT_EQ(a.TotalizaValor(1, QDate(2024, 6, 10), 1, false), litros("100"));
    EXPECT_EQ(a.TotalizaValor(1, QDate(2024, 6, 10), 1, true), litros("50"));
    const QDate d(2024, 6, 10);
    // Both kinds count together here: 20 + 10 litres. The next total values them at cost, 30 x
    // 4.00 = 120.
    EXPECT_EQ(a.TotalizaQuantidade(1, d, d, 1, 4, QString(), QString()), litros("30"));
    EXPECT_EQ(a.TotalizaValorCombustivel(1, d, d, 1, 4, QStringLiteral("G "), QString()), litros("120"));
    EXPECT_EQ(a.TotalizaValorVendaCombustivel(1, d, d, 1, 4, QStringLiteral("D "), QString()), litros("0"));
    // Loads the transfer so its key can be changed: Alterar finds the row by the old key in its
    // arguments and writes the new one from the fields.
    ASSERT_TRUE(a.LocalizarCodigo(1, d, 1, 1, true));
    a.Transferencia = false;
    a.Periodo = 2;
    EXPECT_TRUE(a.Alterar(1, d, 1, 1, QStringLiteral("True"))) << "the key moves with the row";
    // The row is found under period 2 and the other kind, which it could not be if the key had
    // stayed behind.
    EXPECT_TRUE(a.Excluir(1, d, 2, 1, QStringLiteral("False")));
    cMovimentoAfericao lmc;
    lmc.setTabela(QStringLiteral("Movimento_Afericao_LMC"));
    EXPECT_TRUE(lmc.TransfereLmc(1, true));
    EXPECT_TRUE(lmc.TransfereLmc(1, false));
    EXPECT_FALSE(lmc.TransfereLmc(1, true));

    cEntradaCombustivel e;
    e.Empresa = 1;
    e.Data = QDate(2024, 6, 5);
    e.TipoCombustivel = QStringLiteral("G ");
    e.NumeroNota = QStringLiteral("123");
    e.Quantidade = litros("5000");
    e.ValorLitro = litros("4.8000");
    e.NumeroTanque = 1;
    e.CFOP = QStringLiteral("1652");
    ASSERT_TRUE(e.Incluir());
    // The record is used again, so whatever is not set anew, such as fuel, price and tank, carries
    // over to the second delivery.
    e.NumeroNota = QStringLiteral("124");
    e.Data = QDate(2024, 6, 8);
    e.Quantidade = litros("300");
    e.CFOP = QStringLiteral("1659");
    ASSERT_TRUE(e.Incluir());
    cEntradaCombustivel busca;
    // No delivery came on the 7th, so the find goes back to the one of the 5th and not forward to
    // the 8th.
    ASSERT_TRUE(busca.LocalizarDataCombustivel(1, QDate(2024, 6, 7), QStringLiteral("G ")));
    EXPECT_EQ(busca.NumeroNota, QStringLiteral("123"));
    EXPECT_EQ(busca.TotalizaQuantidadeTanque(1, QDate(2024, 6, 1), QDate(2024, 6, 30), QStringLiteral("G "), 0), litros("5300"));
    // Of the 5300 litres, this total takes just the delivery stored with CFOP 1659.
    EXPECT_EQ(busca.TotalizaOutrasEntradas(1, QDate(2024, 6, 1), QDate(2024, 6, 30), QStringLiteral("G ")), litros("300"));

    cMedicaoCombustivel m;
    m.Empresa = 1;
    m.Data = QDate(2024, 6, 10);
    m.NumeroTanque = 1;
    m.TipoCombustivel = QStringLiteral("G ");
    m.Quantidade = litros("8000");
    ASSERT_TRUE(m.Incluir());
    m.NumeroTanque = 2;
    m.TipoCombustivel = QStringLiteral("D ");
    m.Quantidade = litros("3000");
    ASSERT_TRUE(m.Incluir());
    EXPECT_EQ(m.TotalizaQuantidade(1, QDate(2024, 6, 10), QString(), 0), litros("11000"));
    // Neither search counts the date it is given: the 10th comes before the 11th, but nothing
    // comes after the 10th.
    EXPECT_TRUE(m.LocalizarAnterior(1, QDate(2024, 6, 11)));
    EXPECT_FALSE(m.LocalizarProximo(1, QDate(2024, 6, 10)));
    ASSERT_TRUE(m.LocalizarPrimeiroCombustivel(1, QDate(2024, 6, 10), QStringLiteral("D ")));
    // Diesel has a single row on that date, so there is no second one to go on to.
    EXPECT_FALSE(m.LocalizarProximoCombustivel(1, QDate(2024, 6, 10), QStringLiteral("D ")));
    // Deleting goes by company and date, so both tanks go at once, and the total of no rows is 0.
    EXPECT_TRUE(m.Excluir(1, QDate(2024, 6, 10)));
    EXPECT_EQ(m.TotalizaQuantidade(1, QDate(2024, 6, 10), QString(), 0), litros("0"));
}

}  // namespace
