// The pump movement's sales worked on the server: each movement's value rounded to the cent as the
// Currency type rounds it (the product half-even to four places, then half-even to the cent)
// before the sum, the very cents of a sum worked row by row in the program, on either engine;
// the highest nozzle, whether a range has movement, and the fuel cost with an extra condition.

#include "support/fixtures.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"

#include <gtest/gtest.h>
#include <map>

using kvt::Currency;
using namespace kvt::test;

namespace {

Currency de(const char* texto) { return *Currency::parse(QString::fromLatin1(texto)); }

class SaidasBomba : public KvtDbTest {
protected:
    const QDate dia{2024, 6, 10};
    struct Esperado {
        Currency litros, valor;
    };
    std::map<std::pair<int, QString>, Esperado> esperado;
    int sub = 0;

    void grava(int bico, const QString& combustivel, Currency preco, Currency litros, int periodo = 1)
    {
        cMovimentoBomba m;
        m.Empresa = 1;
        m.Data = dia;
        m.Periodo = periodo;
        m.CodigoBomba = bico;
        m.SubCaixa = ++sub;
        m.QuantidadeSaida = litros;
        m.PrecoVenda = preco;
        m.PrecoCusto = Currency(4);
        m.TipoCombustivel = combustivel;
        ASSERT_TRUE(m.Incluir());
        Esperado& e = esperado[{bico, combustivel}];
        e.litros += litros;
        e.valor += (preco * litros).round(2);
    }
};

TEST_F(SaidasBomba, EachMovementRoundedToTheCentAsTheProgramRoundsIt)
{
    // Price and litres whose product sits on a half: of the fourth place (even and odd below),
    // of the cent (even and odd below), and twice: 2,0101 x 0,5 = 1,00505 is 1,0050 in four
    // places, then 1,00 (one rounding to the cent would give 1,01); negative litres too.
    const struct {
        int bico;
        const char *preco, *litros;
    } casos[] = {{1, "2.0101", "0.5"},    {1, "2.0099", "0.5"},   {2, "1.0050", "1"},      {2, "1.0150", "1"},
                 {3, "0.0001", "0.5"},    {3, "0.0001", "1.5"},   {4, "2.0101", "-0.5"},   {4, "1.0150", "-1"},
                 {5, "9.9999", "99999.9999"}, {5, "0.0003", "0.8335"}, {6, "1.2345", "0.0002"}, {6, "3.3333", "0.0015"}};
    for (const auto& c : casos) grava(c.bico, QStringLiteral("G "), de(c.preco), de(c.litros));
    // Ordinary figures: litres of three places, prices of four, two fuels on nozzle 7.
    uint32_t semente = 12345;
    auto proximo = [&] { return semente = semente * 1103515245u + 12345u; };
    for (int i = 0; i < 400; ++i) {
        const Currency preco = Currency::fromRaw(40000 + int64_t(proximo() % 30000));
        const Currency litros = Currency::fromRaw(int64_t(proximo() % 4000000) * 10);
        grava(7 + i % 3, i % 5 == 0 ? QStringLiteral("GA") : QStringLiteral("D "), preco, litros, 1 + i % 4);
    }

    cMovimentoBomba m;
    const auto saidas = m.TotalizaSaidaBicos(QStringLiteral("WHERE m.Empresa = ? AND m.Data = ?"), {1, dia});
    ASSERT_EQ(saidas.size(), esperado.size());
    for (const auto& s : saidas) {
        const auto it = esperado.find({s.bico, s.combustivel});
        ASSERT_NE(it, esperado.end()) << s.bico << " " << s.combustivel.toStdString();
        EXPECT_EQ(s.litros, it->second.litros) << "nozzle " << s.bico;
        EXPECT_EQ(s.valor, it->second.valor) << "nozzle " << s.bico << ": " << s.valor.toString().toStdString() << " against "
                                             << it->second.valor.toString().toStdString();
    }
    // The halves themselves: 1,00505 and 1,00495 -> 1,00 each; 1,005 -> 1,00 and 1,015 -> 1,02;
    // 0,00005 and 0,00015 -> 0,00; and the negatives as their opposites.
    EXPECT_EQ(m.TotalizaValorSaida(1, dia, dia, 1, 1, 4, {}), de("2.00"));
    EXPECT_EQ(m.TotalizaValorSaida(1, dia, dia, 2, 1, 4, {}), de("2.02"));
    EXPECT_EQ(m.TotalizaValorSaida(1, dia, dia, 3, 1, 4, {}), Currency());
    EXPECT_EQ(m.TotalizaValorSaida(1, dia, dia, 4, 1, 4, {}), de("-2.02"));
    // Nozzle 7's two fuels apart, and every nozzle.
    Currency todos, gasolinaAditivada;
    for (const auto& [chave, e] : esperado) {
        todos += e.valor;
        if (chave.second == u"GA") gasolinaAditivada += e.valor;
    }
    EXPECT_EQ(m.TotalizaValorSaida(1, dia, dia, 0, 1, 4, {}), todos);
    EXPECT_EQ(m.TotalizaValorSaida(1, dia, dia, 0, 1, 4, QStringLiteral("GA")), gasolinaAditivada);
}

TEST_F(SaidasBomba, HighestNozzleMovementAndCost)
{
    grava(3, QStringLiteral("G "), de("5.89"), Currency(100), 2);
    grava(12, QStringLiteral("D "), de("4.99"), Currency(50), 3);
    cMovimentoBomba m;
    EXPECT_EQ(m.ContaBicos(1, dia, dia, 1, 4), 12);
    EXPECT_EQ(m.ContaBicos(1, dia, dia, 1, 2), 3);
    EXPECT_EQ(m.ContaBicos(1, dia.addDays(1), dia.addDays(9), 1, 4), 0);
    EXPECT_TRUE(m.ExisteMovimento(1, dia, dia, 3, 3));
    EXPECT_FALSE(m.ExisteMovimento(1, dia, dia, 4, 4));
    EXPECT_FALSE(m.ExisteMovimento(2, dia, dia, 1, 4));
    // Litres at cost (4,00), by the fuel code trimmed; an extra condition keeps to shift 3.
    EXPECT_EQ(m.TotalizaCustoCombustivel(1, dia, dia, QStringLiteral("G"), 1, 4), Currency(400));
    EXPECT_EQ(m.TotalizaCustoCombustivel(1, dia, dia, QStringLiteral("D "), 1, 4), Currency(200));
    EXPECT_EQ(m.TotalizaCustoCombustivel(1, dia, dia, QStringLiteral("G"), 1, 4, QStringLiteral("AND Movimento_Bomba.Periodo = ?"), {3}),
              Currency());

    cMovimentoAfericao a;
    a.Empresa = 1;
    a.Data = dia;
    a.Periodo = 2;
    a.CodigoBomba = 3;
    a.Quantidade = 20;
    a.PrecoCusto = de("4.10");
    a.TipoCombustivel = QStringLiteral("G ");
    ASSERT_TRUE(a.Incluir());
    EXPECT_EQ(a.TotalizaCustoCombustivel(1, dia, dia, 1, 4, QStringLiteral("G")), Currency(82));
    EXPECT_EQ(a.TotalizaCustoCombustivel(1, dia, dia, 3, 4, QStringLiteral("G")), Currency());
    EXPECT_EQ(a.TotalizaCustoCombustivel(1, dia, dia, 1, 4, QStringLiteral("D")), Currency());
}

}  // namespace
