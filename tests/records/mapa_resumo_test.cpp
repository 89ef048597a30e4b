// The Mapa Resumo record (finds by key, by day and by ECF, moves in date order, rewriting under a
// new key) and the coupon and measurement totals the Mapa Resumo prints read.

#include "support/fixtures.h"
#include "records/cAliquota.h"
#include "records/cMapaResumo.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"

#include <gtest/gtest.h>

using kvt::Currency;
using namespace kvt::test;

namespace {

Currency reais(int cents) { return Currency::fromRaw(int64_t(cents) * 100); }

class MapaResumoRecord : public KvtDbTest {
protected:
    void folha(int empresa, int ecf, QDate data, int numero, int cooFinal = 0)
    {
        cMapaResumo m;
        m.Empresa = empresa;
        m.ECFNumero = ecf;
        m.Data = data;
        m.Numero = numero;
        m.ContagemOperacaoFinal = cooFinal;
        m.TotalizadorGeralFinal = reais(100000 * numero);
        ASSERT_TRUE(m.Incluir());
    }
};

TEST_F(MapaResumoRecord, FindsByKeyDayAndEcf)
{
    folha(1, 1, QDate(2024, 6, 10), 5, 900);
    folha(1, 2, QDate(2024, 6, 10), 3);
    folha(2, 1, QDate(2024, 6, 10), 7);
    cMapaResumo m;
    EXPECT_TRUE(m.LocalizarCodigo(1, 1, QDate(2024, 6, 10), 5));
    EXPECT_EQ(m.ContagemOperacaoFinal, 900);
    EXPECT_FALSE(m.LocalizarCodigo(1, 1, QDate(2024, 6, 10), 6));
    EXPECT_EQ(m.ContaData(1, QDate(2024, 6, 10)), 2);
    EXPECT_EQ(m.ContaData(1, QDate(2024, 6, 11)), 0);
    ASSERT_TRUE(m.LocalizarData(1, QDate(2024, 6, 10), 2));
    EXPECT_EQ(m.Numero, 3);
    EXPECT_FALSE(m.LocalizarData(1, QDate(2024, 6, 10), 3));
    ASSERT_TRUE(m.LocalizarPrimeiroData(1, QDate(2024, 6, 10)));
    EXPECT_EQ(m.ECFNumero, 1);
    ASSERT_TRUE(m.LocalizarProximo());
    EXPECT_EQ(m.ECFNumero, 2);
    EXPECT_FALSE(m.LocalizarProximo()) << "company 2's sheet is not a next sheet of company 1";
}

TEST_F(MapaResumoRecord, LastSheetOfAnEcfBeforeADay)
{
    folha(1, 1, QDate(2024, 6, 8), 1);
    folha(1, 1, QDate(2024, 6, 9), 2);
    folha(1, 2, QDate(2024, 6, 9), 9);
    folha(1, 1, QDate(2024, 6, 12), 3);
    cMapaResumo m;
    ASSERT_TRUE(m.LocalizarUltimoEcf(1, 1, QDate(2024, 6, 12)));
    EXPECT_EQ(m.Data, QDate(2024, 6, 9));
    EXPECT_EQ(m.Numero, 2);
    EXPECT_FALSE(m.LocalizarUltimoEcf(1, 1, QDate(2024, 6, 8)));
    EXPECT_FALSE(m.LocalizarUltimoEcf(1, 3, QDate(2024, 7, 1)));
    ASSERT_TRUE(m.LocalizarDataInicial(1, QDate(2024, 6, 10)));
    EXPECT_EQ(m.Data, QDate(2024, 6, 12));
    EXPECT_FALSE(m.LocalizarDataInicial(1, QDate(2024, 6, 13)));
}

TEST_F(MapaResumoRecord, MovesRunInDateOrderInsideTheCompany)
{
    folha(1, 2, QDate(2024, 6, 9), 4);
    folha(1, 1, QDate(2024, 6, 10), 2);
    folha(1, 1, QDate(2024, 6, 8), 1);
    folha(3, 1, QDate(2024, 6, 1), 1);
    cMapaResumo m;
    ASSERT_TRUE(m.LocalizarUltimo(1));
    EXPECT_EQ(m.Data, QDate(2024, 6, 10));
    std::vector<QDate> voltando{m.Data};
    while (m.LocalizarAnterior()) voltando.push_back(m.Data);
    EXPECT_EQ(voltando, (std::vector<QDate>{QDate(2024, 6, 10), QDate(2024, 6, 9), QDate(2024, 6, 8)}));
    ASSERT_TRUE(m.LocalizarPrimeiro());
    EXPECT_EQ(m.Data, QDate(2024, 6, 8));
    EXPECT_EQ(m.Empresa, 1);
    EXPECT_FALSE(m.LocalizarUltimo(2));
}

TEST_F(MapaResumoRecord, AlterMovesTheSheetToItsNewKeyAndDeleteRemovesIt)
{
    folha(1, 1, QDate(2024, 6, 10), 5);
    cMapaResumo m;
    ASSERT_TRUE(m.LocalizarCodigo(1, 1, QDate(2024, 6, 10), 5));
    m.Data = QDate(2024, 6, 11);
    m.ECFNumero = 2;
    m.Numero = 6;
    m.Observacao1 = "corrigido";
    ASSERT_TRUE(m.Alterar(1, 1, QDate(2024, 6, 10), 5));
    EXPECT_FALSE(m.LocalizarCodigo(1, 1, QDate(2024, 6, 10), 5));
    ASSERT_TRUE(m.LocalizarCodigo(1, 2, QDate(2024, 6, 11), 6));
    EXPECT_EQ(m.Observacao1, "corrigido");
    EXPECT_FALSE(m.Alterar(1, 1, QDate(2024, 6, 10), 5)) << "no sheet has the old key any more";
    EXPECT_TRUE(m.Excluir(1, 2, QDate(2024, 6, 11), 6));
    EXPECT_FALSE(m.Excluir(1, 2, QDate(2024, 6, 11), 6));
    EXPECT_EQ(m.ContaData(1, QDate(2024, 6, 11)), 0);
}

TEST_F(MapaResumoRecord, SecondSheetWithTheSameKeyIsRefused)
{
    folha(1, 1, QDate(2024, 6, 10), 5);
    cMapaResumo m;
    m.Empresa = 1;
    m.ECFNumero = 1;
    m.Data = QDate(2024, 6, 10);
    m.Numero = 5;
    EXPECT_FALSE(m.Incluir());
}

class CouponTotals : public KvtDbTest {
protected:
    void SetUp() override
    {
        aliquota(1, "FF", 0);
        aliquota(2, "T17", 17);
        aliquota(3, "T12", 12);
    }
    static void aliquota(int codigo, const QString& fiscal, int taxa)
    {
        cAliquota a;
        a.SerieEcf = "BE0001";
        a.Codigo = codigo;
        a.CodigoFiscal = fiscal;
        a.AliquotaImposto = taxa;
        ASSERT_TRUE(a.Incluir());
    }
    // One coupon line and its item.
    void item(int cupom, int grupo, int codigoAliquota, int centavos, const QString& tipoCombustivel = {},
              bool cancelado = false, int periodo = 1, int ecf = 1, QDate data = QDate(2024, 6, 10))
    {
        cMovimentoCupomFiscal l;
        l.Empresa = 1;
        l.CodigoEcf = ecf;
        l.NumeroCupom = cupom;
        l.Data = l.DataCupom = data;
        l.Ordem = 1;
        l.Periodo = QString::number(periodo);
        l.CodigoGrupo = grupo;
        l.CodigoAliquota = codigoAliquota;
        l.TipoCombustivel = tipoCombustivel;
        l.ValorTotal = reais(centavos);
        l.ItemCancelado = cancelado;
        ASSERT_TRUE(l.Incluir());
        cMovimentoCupomFiscalItem i;
        i.Empresa = 1;
        i.CodigoEcf = ecf;
        i.NumeroCupom = cupom;
        i.Data = data;
        i.Ordem = 1;
        i.Periodo = periodo;
        i.CodigoGrupo = grupo;
        i.CodigoAliquota = codigoAliquota;
        i.TipoCombustivel = tipoCombustivel;
        i.ValorTotal = reais(centavos);
        i.Cancelado = cancelado;
        ASSERT_TRUE(i.Incluir());
    }
};

TEST_F(CouponTotals, SplitFuelGasAndProductsByRate)
{
    const QDate d(2024, 6, 10);
    item(1, 4, 1, 10000, "01");              // fuel
    item(2, 4, 1, 5050, "02", true);         // cancelled fuel
    item(3, 7, 1, 9000, "GLP");              // bottled gas
    item(4, 5, 2, 1234);                      // shop product at 17 %
    item(5, 5, 3, 1000);                      // at 12 %
    item(6, 5, 1, 700);                       // under substitution
    item(7, 5, 2, 300, {}, true);             // cancelled product
    item(8, 4, 1, 2000, "01", false, 3);      // another period
    item(9, 4, 1, 4000, "01", false, 1, 2);   // another ECF
    item(10, 4, 1, 8000, "01", false, 1, 1, d.addDays(1));  // another day

    cMovimentoCupomFiscal l;
    EXPECT_EQ(l.TotalizaCombustivel(1, d, d, 1, 9, 0), reais(16000));
    EXPECT_EQ(l.TotalizaCombustivel(1, d, d, 1, 9, 1), reais(12000));
    EXPECT_EQ(l.TotalizaCombustivel(1, d, d, 1, 2, 1), reais(10000));
    EXPECT_EQ(l.TotalizaGas(1, d, d, 1, 9, 0), reais(9000));
    EXPECT_EQ(l.TotalizaCombustivel(2, d, d, 1, 9, 0), Currency());

    cMovimentoCupomFiscalItem i;
    EXPECT_EQ(i.TotalizaProdutos(1, d, d, 1, 9, 0), reais(9700));
    EXPECT_EQ(i.TotalizaProdutosAliquota(1, d, d, 1, 9, 0, 17), reais(1234));
    EXPECT_EQ(i.TotalizaProdutosAliquota(1, d, d, 1, 9, 0, 12), reais(1000));
    EXPECT_EQ(i.TotalizaCancelamentos(1, d, d, 1, 9, 0, 0), reais(5350));
    EXPECT_EQ(i.TotalizaCancelamentos(1, d, d, 1, 9, 5, 0), reais(300));
}

TEST_F(CouponTotals, NextItemOfACoupon)
{
    for (int ordem : {1, 2, 4}) {
        cMovimentoCupomFiscal l;
        l.Empresa = 1;
        l.CodigoEcf = 1;
        l.NumeroCupom = 77;
        l.Data = QDate(2024, 6, 10);
        l.Ordem = ordem;
        ASSERT_TRUE(l.Incluir());
    }
    cMovimentoCupomFiscal l;
    std::vector<int> ordens;
    for (int o = 0; l.LocalizarProximoItem(1, 1, 77, QDate(2024, 6, 10), o); o = l.Ordem) ordens.push_back(l.Ordem);
    EXPECT_EQ(ordens, (std::vector<int>{1, 2, 4}));
}

TEST_F(KvtDbTest, PreviousDayDiscountSumsTheLmcSetByFuel)
{
    auto medicao = [](const QString& tabela, QDate data, int tanque, const QString& tipo, int centavos) {
        cMedicaoCombustivel m;
        m.setTabela(tabela);
        m.Empresa = 1;
        m.Data = data;
        m.NumeroTanque = tanque;
        m.TipoCombustivel = tipo;
        m.DescontoDiaAnterior = reais(centavos);
        ASSERT_TRUE(m.Incluir());
    };
    const QDate d(2024, 6, 11);
    medicao("MedicaoCombustivelLMC", d, 1, "01", 1250);
    medicao("MedicaoCombustivelLMC", d, 2, "02", 300);
    medicao("MedicaoCombustivelLMC", d.addDays(1), 1, "01", 999);
    medicao("MedicaoCombustivel", d, 1, "01", 5000);
    cMedicaoCombustivel m;
    m.setTabela("MedicaoCombustivelLMC");
    EXPECT_EQ(m.TotalizaDescontoDiaAnterior(1, d, d, ""), reais(1550));
    EXPECT_EQ(m.TotalizaDescontoDiaAnterior(1, d, d, "01"), reais(1250));
    EXPECT_EQ(m.TotalizaDescontoDiaAnterior(1, d.addDays(5), d.addDays(5), ""), Currency());
    m.setTabela("MedicaoCombustivel");
    EXPECT_EQ(m.TotalizaDescontoDiaAnterior(1, d, d, QString()), reais(5000));
}

}  // namespace
