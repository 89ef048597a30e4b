// Twenty days of two fuels kept in the cash set as the forecourt keeps them, carried into the LMC
// set by the general transfer every evening: invoices and calibrations typed days late and after
// another fuel's later one was carried, and a day whose price goes 5,99 -> 6,09 -> 5,99. Every
// page then agrees with the cash set: 3.1 is the day before's 9.1, each nozzle's 5.2 the day
// before's 5.3 and 5.3 the pump's own last reading, 4.3 the day's invoices, 8 the measured loss.

#include "lmc_livro_fixture.h"

#include "fuel/lmc_pagina.h"
#include "shell/transferencia_lmc.h"
#include "support/livros.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using kvt::Currency;
using kvt::test::L;

constexpr int kDias = 20;
QDate dia(int d) { return QDate(2024, 6, d); }

struct Bico {
    int numero, tanque;
    const char* combustivel;
    std::vector<int> turnos;   // litres of each shift
};
const Bico kBicos[] = {{1, 1, "G ", {300, 200, 100}}, {2, 1, "G ", {400}}, {3, 2, "D ", {250, 250}}};

struct Lancamento {
    int data, digitado;   // the day it belongs to, the evening it was typed
    const char* combustivel;
    int bico;             // calibrations: the nozzle; invoices: 0
    int litros;
};
// Typed late: the 12th's gasoline invoice is carried before the diesel one of the 8th is typed; the
// 17th's after the 18th's was carried; the 11th's calibration after the 12th's.
const Lancamento kLancamentos[] = {
    {5, 5, "G ", 0, 5000},  {12, 12, "G ", 0, 4000}, {8, 13, "D ", 0, 3000}, {15, 15, "D ", 0, 2000},
    {18, 18, "G ", 0, 3000}, {17, 19, "G ", 0, 2500}, {3, 3, "G ", 1, 20},    {12, 12, "G ", 2, 10},
    {11, 13, "G ", 1, 17},   {6, 14, "D ", 3, 5},
};
// Each tank's daily loss, measured the next morning.
const std::map<int, int> kPerda = {{1, 3}, {2, 1}};

class MesTransferidoLmc : public kvt::test::LmcLivroTest {
protected:
    static const char* preco(int d, int turno) { return d == 10 && turno == 2 ? "6.09" : "5.99"; }

    std::map<int, Currency> totalizador_ = {{1, Currency(10000)}, {2, Currency(20000)}, {3, Currency(30000)}};
    std::map<int, Currency> estoque_ = {{1, Currency(20000)}, {2, Currency(15000)}};

    void turnos(int d)
    {
        for (const Bico& b : kBicos)
            for (std::size_t t = 0; t < b.turnos.size(); ++t) {
                cMovimentoBomba m;
                m.Empresa = 1;
                m.Data = dia(d);
                m.Periodo = int(t) + 1;
                m.CodigoBomba = b.numero;
                m.SubCaixa = 999;
                m.Abertura = totalizador_[b.numero];
                m.QuantidadeSaida = Currency(b.turnos[t]);
                m.Encerrante = m.Abertura + m.QuantidadeSaida;
                m.PrecoVenda = L(preco(d, int(t) + 1));
                m.TipoCombustivel = QString::fromLatin1(b.combustivel);
                m.NumeroTanque = b.tanque;
                m.NumeroIlha = 1;
                ASSERT_TRUE(m.Incluir());
                totalizador_[b.numero] = m.Encerrante;
            }
    }
    void lanca(const Lancamento& l)
    {
        if (l.bico == 0) {
            cEntradaCombustivel e;
            e.Empresa = 1;
            e.Data = dia(l.data);
            e.TipoCombustivel = QString::fromLatin1(l.combustivel);
            e.NumeroNota = QString::number(900 + l.data);
            e.CodigoFornecedor = 7;
            e.NumeroTanque = l.combustivel[0] == 'G' ? 1 : 2;
            e.Quantidade = Currency(l.litros);
            e.ValorLitro = L("5.10");
            e.ValorEntrada = (e.Quantidade * e.ValorLitro).round(2);
            ASSERT_TRUE(e.Incluir());
            return;
        }
        cMovimentoAfericao a;
        a.Empresa = 1;
        a.Data = dia(l.data);
        a.Periodo = 1;
        a.CodigoBomba = l.bico;
        a.TipoCombustivel = QString::fromLatin1(l.combustivel);
        a.Quantidade = Currency(l.litros);
        a.ValorTotal = Currency(l.litros) * L("5.99");
        ASSERT_TRUE(a.Incluir());
    }
    void medicao(int d)
    {
        for (const auto& [tanque, litros] : estoque_) {
            cMedicaoCombustivel m;
            m.Empresa = 1;
            m.Data = dia(d);
            m.NumeroTanque = tanque;
            m.TipoCombustivel = tanque == 1 ? QStringLiteral("G ") : QStringLiteral("D ");
            m.Quantidade = litros;
            ASSERT_TRUE(m.Incluir());
        }
    }
    // The next morning's stock: what the day's books give, less the tank's loss.
    void fechaDia(int d)
    {
        for (const Bico& b : kBicos)
            for (int litros : b.turnos) estoque_[b.tanque] -= Currency(litros);
        for (const Lancamento& l : kLancamentos)
            if (l.data == d) estoque_[l.combustivel[0] == 'G' ? 1 : 2] += Currency(l.litros);
        for (auto& [tanque, litros] : estoque_) litros -= Currency(kPerda.at(tanque));
    }
    void transfere()
    {
        ui.expectMessage(QStringLiteral("Teve dados novos transferidos para o L.M.C."));
        kvt::shell::TransfereDadosLMC(QStringLiteral("menu_personalizado"));
    }
    // The pump's last reading of the nozzle that day, from the cash set.
    static Currency leitura(int d, int bico)
    {
        return gConexao
            ->ExecutaEscalar(QStringLiteral("SELECT Encerrante FROM Movimento_Bomba WHERE Empresa = 1 AND Data = ? AND"
                                            " [Codigo da Bomba] = ? ORDER BY Periodo DESC, SubCaixa DESC LIMIT 1"),
                             {dia(d), bico})
            .toCurrency();
    }
};

TEST_F(MesTransferidoLmc, EveryPageAgreesWithTheCashSetWhateverTheOrderThingsWereTyped)
{
    gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
    for (int d = 1; d <= kDias; ++d) {
        medicao(d);
        turnos(d);
        for (const Lancamento& l : kLancamentos)
            if (l.digitado == d) lanca(l);
        fechaDia(d);
        transfere();
    }
    medicao(kDias + 1);
    transfere();

    for (const char* combustivel : {"G ", "D "}) {
        const QString fuel = QString::fromLatin1(combustivel);
        const int tanque = combustivel[0] == 'G' ? 1 : 2;
        kvt::fuel::PaginasLmc paginas(1, fuel, dia(1), dia(kDias));
        kvt::fuel::PaginaLmc anterior;
        for (int d = 1; d <= kDias; ++d) {
            SCOPED_TRACE(fuel.toStdString() + " " + std::to_string(d));
            const kvt::fuel::PaginaLmc p = paginas.pagina(dia(d));
            Currency notas, afericoes;
            for (const Lancamento& l : kLancamentos)
                if (l.data == d && fuel == QString::fromLatin1(l.combustivel)) (l.bico == 0 ? notas : afericoes) += Currency(l.litros);
            EXPECT_EQ(p.totalRecebido, notas);
            EXPECT_EQ(p.afericaoDia, afericoes);
            EXPECT_EQ(p.perdasSobras, -Currency(kPerda.at(tanque)));
            if (d > 1) EXPECT_EQ(p.estoqueAbertura, anterior.estoqueFechamento);
            for (const kvt::fuel::BicoLmc& b : p.bicos) {
                SCOPED_TRACE(b.bico);
                EXPECT_EQ(b.fechamento, leitura(d, b.bico));
                if (d > 1) {
                    const auto a = std::ranges::find(anterior.bicos, b.bico, &kvt::fuel::BicoLmc::bico);
                    ASSERT_NE(a, anterior.bicos.end());
                    EXPECT_EQ(b.abertura, a->fechamento);
                }
            }
            anterior = p;
        }
    }
    // The day of the returning price keeps each price's litres at it: 5,99 twice, 6,09 once.
    EXPECT_EQ(gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Bomba_LMC WHERE Empresa = 1 AND Data = ?"
                                                  " AND [Codigo da Bomba] = 1"),
                                   {dia(10)})
                  .toInt(),
              3);
    kvt::test::ConfereLivros(*gConexao);
}

}  // namespace
