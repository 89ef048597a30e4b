#pragma once
// A station with pump automation for the sale screens' tests: eight nozzles of the automation
// stand-in, fuel 10 (group 4, litres) on tax code 1 of the printer, no NCM asked; the screen
// opened with its poll driven by the test and the operator identified as a cashier does.

#include "devices/automacao_sim.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "pos/telas_venda.h"
#include "pos_fixture.h"
#include "records/cAliquota.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "support/screen_driver.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>
#include <memory>

namespace kvt::test {

class PostoAutomacaoTest : public PosTelaTest {
protected:
    kvt::devices::AutomacaoSimulada sim{db.con(), 1};
    std::unique_ptr<ScreenDriver> d;

    static kvt::Currency numero(const char* s) { return *kvt::Currency::parse(QString::fromLatin1(s)); }

    // The station at 15/06/2024 10:00, fuel 10 named `nome` at `preco` (its stock's price, which
    // the item entry reads) and the fuellings' price unless one is given.
    void preparaPosto(const char* nome, const char* preco)
    {
        preco_ = preco;
        gString.clear();
        ini("Tipo de Venda", "AUTOMACAO");
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(10, 0, 0)));
        ASSERT_TRUE(sim.configuraBicos(8, numero("1000")));
        estoqueProduto(10, numero(preco), kvt::Currency(10000));
        cProduto p;
        p.Codigo = 10;
        p.Nome = QString::fromUtf8(nome);
        p.CodigoGrupo = 4;
        p.Unidade = QStringLiteral("LT");
        p.CodigoAliquota = 1;
        p.ImprimeCupomFiscal = true;
        p.ExclusivoPosto = true;
        ASSERT_TRUE(p.Incluir());
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 1;
        a.CodigoFiscal = QStringLiteral("FF");
        ASSERT_TRUE(a.Incluir());
        cParametro n;
        n.Empresa = 1;
        n.Nome = QStringLiteral("ECF: Exige NCM");
        n.ValorLogico = false;
        ASSERT_TRUE(n.Incluir());
    }

    kvt::devices::AbastecimentoSimulado abastecimento(int bico, QTime fim, const char* litros, const char* preco = nullptr,
                                                      QDate dia = QDate(2024, 6, 15))
    {
        kvt::devices::AbastecimentoSimulado a;
        a.bico = bico;
        a.fim = QDateTime(dia, fim);
        a.litros = numero(litros);
        a.precoUnitario = numero(preco ? preco : preco_);
        a.produto = 10;
        a.funcionario = 7;
        return a;
    }

    // The screen open with its poll driven by the test, the operator identified (his cash opened
    // at the first item) and the nozzles read.
    template <class Tela = kvt::pos::movimento_cupom_fiscal_auto>
    std::unique_ptr<Tela> abre(bool identifica = true)
    {
        auto t = std::make_unique<Tela>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        d = std::make_unique<ScreenDriver>(t.get());
        t->TimerAutomacao.setInterval(24 * 3600 * 1000);
        if (identifica) {
            d->type("txt_funcionario_ponto", "7").enter();
            d->type("txt_senha_ponto", "1234").enter();
            EXPECT_TRUE(t->frmDados->isEnabled());
            le(*t);
        }
        return t;
    }
    void le(kvt::pos::TelaVendaAutomacao& t)
    {
        for (int i = 0; i < 6; ++i) d->tick(t.TimerAutomacao);
    }
    void bico(int n) { d->click(QStringLiteral("cmd_bico_%1").arg(n - 1)); }

private:
    const char* preco_ = "0";
};

}  // namespace kvt::test
