// The price-rule screens (of a customer, of a group) and the forecast sheet kept as screen-state
// golden files: on opening, with a record on show, and at Novo.

#include "receber_fixture.h"

#include "receivables/movimento_desconto_personalizado.h"
#include "receivables/movimento_previsao_venda_prazo.h"
#include "records/cCombustivel.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cGrupoCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "records/cPrevisaoVendaPrazo.h"
#include "support/golden.h"

#include <functional>
#include <memory>

namespace {

using kvt::test::ScreenDriver;

// Opens three screens one after the other and compares a text dump of each with golden files, once
// as opened and once after F2. SetUp stores the records first, because a screen opened on empty
// tables would have nothing to show. The test walks a table of factories, and a ScreenDriver sends
// the keys to the screen in hand.
class EstadoTelasPrecos : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        cGrupoCliente g;
        g.Codigo = 5;
        g.Nome = QStringLiteral("FROTAS");
        ASSERT_TRUE(g.Incluir());
        cMovimentoDescontoPersonalizado r;
        r.CodigoCliente = 1;
        r.CodigoProduto = 1;
        r.PercentualDescontar = kvt::Currency(3);
        r.Desconto = true;
        ASSERT_TRUE(r.Incluir());
        cDescontoGrupoCliente rg;
        rg.CodigoGrupoCliente = 5;
        rg.CodigoProduto = 4;
        rg.ValorFixo = *kvt::Currency::parse(QStringLiteral("5.799"));
        rg.Desconto = true;
        ASSERT_TRUE(rg.Incluir());
        // The forecast below names its fuel by this code G in the same company 1, so the two
        // records belong together.
        cCombustivel c;
        c.Empresa = 1;
        c.Codigo = QStringLiteral("G");
        c.Nome = QStringLiteral("GASOLINA COMUM");
        ASSERT_TRUE(c.Incluir());
        cPrevisaoVendaPrazo p;
        p.Empresa = 1;
        p.Data = QDate(2024, 6, 15);
        p.TipoCombustivel = QStringLiteral("G");
        p.Hora = QTime(8, 0);
        p.PrevisaoVendaPrazo = kvt::Currency(50);
        p.Saldo = kvt::Currency(50);
        ASSERT_TRUE(p.Incluir());
    }
};

TEST_F(EstadoTelasPrecos, EachScreenOnShowAndAtNovo)
{
    struct Tela {
        const char* nome;
        // A factory rather than a ready screen, so that each one is built only when its turn comes
        // and is destroyed before the next.
        std::function<std::unique_ptr<QWidget>()> cria;
    };
    const Tela telas[] = {
        {"movimento_desconto_personalizado", [] { return std::make_unique<kvt::receivables::movimento_desconto_personalizado>(); }},
        {"movimento_desconto_grupo_cliente", [] { return std::make_unique<kvt::receivables::movimento_desconto_grupo_cliente>(); }},
        {"movimento_previsao_venda_prazo", [] { return std::make_unique<kvt::receivables::movimento_previsao_venda_prazo>(); }},
    };
    for (const Tela& t : telas) {
        SCOPED_TRACE(t.nome);
        auto tela = t.cria();
        ScreenDriver d(tela.get());
        // Serves both as the expected object name and as the stem of the golden files, so renaming
        // a screen means renaming its two files.
        const QString nome = QString::fromLatin1(t.nome);
        EXPECT_EQ(tela->objectName(), nome);
        // Taken before F2, since the key changes the state being recorded. The third screen, for
        // example, is held against telas_precos/movimento_previsao_venda_prazo_mostrado.txt.
        EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("telas_precos/%1_mostrado.txt").arg(nome),
                                             kvt::test::screenState(tela.get()).toUtf8()));
        d.key(Qt::Key_F2);
        EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("telas_precos/%1_novo.txt").arg(nome),
                                             kvt::test::screenState(tela.get()).toUtf8()));
        d.key(Qt::Key_F12);
    }
}

}  // namespace
