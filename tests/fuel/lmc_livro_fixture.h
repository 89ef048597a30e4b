/*
 * Writes the rows that the LMC page and book are worked out from, through the record classes and
 * straight into the LMC tables. Each helper fills one record for company 1 and inserts it, and
 * diaTrabalhado() combines them into a full day with known totals. The helpers share no state but
 * the database, so a test calls them before it computes a page. A failed insert ends only the
 * helper, with the failure recorded; the calling test goes on.
 */
#pragma once
// LMC-set rows of the station of CombustivelTest: measurements, deliveries, calibrations, pump rows
// and registry volumes, written as the transfer into the LMC set leaves them.

#include "combustivel_fixture.h"
#include "records/cEmpresa.h"
#include "records/cLivroLmc.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"

namespace kvt::test {

// The text must be a number that parse accepts, with a point for the decimals ("5.99"), because
// the result is dereferenced without a check.
inline kvt::Currency L(const char* texto) { return *kvt::Currency::parse(QString::fromLatin1(texto)); }

class LmcLivroTest : public CombustivelTest {
protected:
    // The company's record as the printed pages and terms read it.
    static void empresa()
    {
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = QStringLiteral("Posto Central");
        e.Endereco = QStringLiteral("AV. BRASIL, 100 ");
        e.Bairro = QStringLiteral("CENTRO");
        e.Cidade = QStringLiteral("CAMPINAS ");
        e.UF = QStringLiteral("SP");
        e.CGC = QStringLiteral("11222333000181");
        e.InscricaoEstadual = QStringLiteral("110.042.490.114");
        e.Distribuidora = QStringLiteral("DISTRIBUIDORA SOL");
        e.Contato = QStringLiteral("JOSÉ DA SILVA");
        ASSERT_TRUE(e.Incluir());
    }
    // A measurement of day D is the opening of D and also the closing of D - 1. The discount goes
    // with the closing: it lowers the value of the day before, not of D.
    static void medicao(const QDate& d, int tanque, const char* litros, const char* desconto = "0",
                        const char* fuel = "G ", const char* obs = "")
    {
        cMedicaoCombustivel m;
        // The table is chosen before Incluir(), so that the row lands in the LMC set that the page
        // reads.
        m.setTabela(QStringLiteral("MedicaoCombustivelLMC"));
        m.Empresa = 1;
        m.Data = d;
        m.NumeroTanque = tanque;
        m.TipoCombustivel = QString::fromLatin1(fuel);
        m.Quantidade = L(litros);
        m.DescontoDiaAnterior = L(desconto);
        m.Observacao1 = QString::fromLatin1(obs);
        ASSERT_TRUE(m.Incluir());
    }
    // The supplier is fixed, so several deliveries on one day are told apart by the invoice
    // number.
    static void entrada(const QDate& d, const char* nota, int tanque, const char* litros, const char* fuel = "G ")
    {
        cEntradaCombustivel e;
        e.setTabela(QStringLiteral("Entrada_Combustivel_LMC"));
        e.Empresa = 1;
        e.Data = d;
        e.TipoCombustivel = QString::fromLatin1(fuel);
        e.NumeroNota = QString::fromLatin1(nota);
        e.CodigoFornecedor = 7;
        e.NumeroTanque = tanque;
        e.Quantidade = L(litros);
        ASSERT_TRUE(e.Incluir());
    }
    // The value is given by the caller and not worked out from litres and price; it must match the
    // price of the pump row it corrects.
    static void afericao(const QDate& d, int periodo, int bico, const char* litros, const char* valor)
    {
        cMovimentoAfericao a;
        a.setTabela(QStringLiteral("Movimento_Afericao_LMC"));
        a.Empresa = 1;
        a.Data = d;
        a.Periodo = periodo;
        a.CodigoBomba = bico;
        a.TipoCombustivel = QStringLiteral("G ");
        a.Quantidade = L(litros);
        a.ValorTotal = L(valor);
        ASSERT_TRUE(a.Incluir());
    }
    // The litres are stored as given and never derived from the totalizers, so a test can write
    // rows where the two disagree, such as 50000 to 52000 with 0 litres.
    static void bomba(const QDate& d, int periodo, int bico, const char* abertura, const char* encerrante,
                      const char* litros, const char* preco = "5.99", int tanque = 1, int subCaixa = 999)
    {
        cMovimentoBomba b;
        b.setTabela(QStringLiteral("Movimento_Bomba_LMC"));
        b.Empresa = 1;
        b.Data = d;
        b.Periodo = periodo;
        b.CodigoBomba = bico;
        b.SubCaixa = subCaixa;
        b.Abertura = L(abertura);
        b.Encerrante = L(encerrante);
        b.QuantidadeSaida = L(litros);
        b.PrecoVenda = L(preco);
        b.TipoCombustivel = QStringLiteral("G ");
        b.NumeroTanque = tanque;
        ASSERT_TRUE(b.Incluir());
    }
    // The fuel "TC" makes a volume shared by all fuels. Type "L" is the book that gives page
    // numbers; a volume of type "T" gives none.
    static void livro(const char* fuel, const QDate& inicio, const QDate& fim, int primeira, int ultima,
                      const char* tipo = "L", int numero = 1)
    {
        cLivroLmc l;
        l.Empresa = 1;
        l.TipoLivro = QString::fromLatin1(tipo);
        l.TipoCombustivel = QString::fromLatin1(fuel);
        l.DataInicial = inicio;
        l.DataFinal = fim;
        l.PaginaInicial = primeira;
        l.PaginaFinal = ultima;
        l.NumeroLivro = numero;
        ASSERT_TRUE(l.Incluir());
    }
    // The worked day 15/06/2024 of gasoline: two tanks opening 10.000 l, one delivery of 5.000 l,
    // three pump rows selling 4.100 l, 20 l calibrated on nozzle 1 in two rows, 10.850 l on 16/06
    // with previous-day discounts of 3,00 and 2,00.
    static void diaTrabalhado()
    {
        const QDate d(2024, 6, 15);
        medicao(d, 1, "6000", "0", "G ", "TANQUE 1 LIMPO");
        medicao(d, 4, "4000");
        entrada(d, "123", 1, "5000");
        // Two rows of the same period and nozzle, differing in subCaixa. The first opens at 0 and
        // has the 2.000 litres, the second has the true opening of 50000 and no litres, so the
        // opening has to come from the first row that is not zero.
        bomba(d, 1, 1, "0", "52000", "2000", "5.99", 1, 1);
        bomba(d, 1, 1, "50000", "52000", "0", "5.99", 1, 2);
        // The same nozzle with another price and tank: the value must be summed row by row, and
        // the nozzle is shown with the tank of its last row.
        bomba(d, 2, 1, "52000", "53000", "1000", "6.09", 4);
        bomba(d, 1, 2, "10000", "11100", "1100");
        // 10 x 5,99 and 10 x 6,09, the prices of the two periods: 120,80 in all.
        afericao(d, 1, 1, "10", "59.90");
        afericao(d, 2, 1, "10", "60.90");
        // The closing of the 15th: 6.850 + 4.000 = 10.850, against 10.000 + 5.000 - 4.080 = 10.920
        // in the books, a loss of 70.
        medicao(d.addDays(1), 1, "6850", "3");
        medicao(d.addDays(1), 4, "4000", "2");
    }
};

}  // namespace kvt::test
