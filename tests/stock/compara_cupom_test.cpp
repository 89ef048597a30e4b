// The sundry sales against the fiscal coupons: per product of the station, the coupons' quantity
// against the forecourt's sundry quantity over a range of dates, the products that differ listed
// with their stock.

#include "analise_fixture.h"

#include "records/cGrupo.h"
#include "records/cMovimentoCupomFiscal.h"
#include "stock/lstComparaCupomLubrif.h"
#include "support/golden.h"

#include <QComboBox>

namespace {

using kvt::Currency;
using kvt::stock::lstComparaCupomLubrif;
using kvt::test::ScreenDriver;

const QDate kDiaCompara(2024, 6, 14);

class ComparaCupom : public kvt::test::AnaliseTest {
protected:
    void SetUp() override
    {
        AnaliseTest::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "LUBRIFICANTES"}, std::pair{2, "FILTROS"}}) {
            cGrupo g;
            g.Codigo = codigo;
            g.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(g.Incluir());
        }
        for (int codigo : {103, 104, 105, 106}) {
            cProduto p;
            p.Codigo = codigo;
            p.Nome = QStringLiteral("ADITIVO %1").arg(codigo);
            p.CodigoGrupo = 1;
            p.Unidade = QStringLiteral("UN");
            p.ExclusivoPosto = true;
            ASSERT_TRUE(p.Incluir());
            cEstoque e;
            e.Empresa = 1;
            e.CodigoProduto = codigo;
            e.Quantidade = Currency(codigo - 100);
            e.PrecoVenda = Currency(2);
            ASSERT_TRUE(e.Incluir());
        }
        cupom(101, "3");
        linha(kDiaCompara, 1, 7, 101, "3", "20");   // C = S: never listed
        cupom(102, "2");                             // coupons only
        linha(kDiaCompara, 3, 7, 103, "4", "10");   // sundry only, in shift 3
        cupom(104, "0.25");                          // under one unit, still listed
        cupom(105, "1");
        linha(kDiaCompara, 1, 7, 105, "1.25", "10");
        cupom(106, "-1");                            // a return: skipped though it differs
        cupom(102, "5", true);                       // a cancelled coupon
        cupom(102, "7", false, QDate(2024, 6, 20));  // outside the range
    }
    void cupom(int produto, const char* qtd, bool cancelado = false, const QDate& dia = kDiaCompara)
    {
        cMovimentoCupomFiscal m;
        m.Empresa = 1;
        m.NumeroCupom = ++numero_;
        m.Data = dia;
        m.Ordem = 1;
        m.Periodo = QStringLiteral("2");
        m.CodigoProduto = produto;
        m.Quantidade = *Currency::parse(QString::fromLatin1(qtd));
        m.CupomCancelado = cancelado;
        ASSERT_TRUE(m.Incluir());
    }
    int numero_ = 0;
};

TEST_F(ComparaCupom, ProductsWhoseQuantitiesDifferWithTheirStock)
{
    lstComparaCupomLubrif tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtDataInicial"));
    d.choose(QStringLiteral("cboTipoEstoque"), QStringLiteral("Geral"));
    d.replace(QStringLiteral("txtDataInicial"), QStringLiteral("14/06/2024"));
    d.replace(QStringLiteral("txtDataFinal"), QStringLiteral("14/06/2024"));
    db->resetStatementCount();
    const QStringList l = visualiza(d);
    const int instrucoes = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Compara Venda Lubrificante x Cupom Fiscal"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("compara_cupom_lubrificante.txt"), roteiro));
    EXPECT_TRUE(celulas(l, QStringLiteral("OLEO 20W50")).isEmpty());
    EXPECT_TRUE(celulas(l, QStringLiteral("ADITIVO 106")).isEmpty());
    EXPECT_EQ(celulas(l, QStringLiteral("FILTRO DE OLEO")),
              (QStringList{"102", "FILTRO DE OLEO", "UN", "50", "2,00", "0,00", "2"}));
    EXPECT_EQ(celulas(l, QStringLiteral("ADITIVO 103")), (QStringList{"103", "ADITIVO 103", "UN", "3", "0,00", "4,00", "-4"}));
    EXPECT_EQ(celulas(l, QStringLiteral("ADITIVO 104")).mid(4), (QStringList{"0,25", "0,00", "0"}));
    EXPECT_EQ(celulas(l, QStringLiteral("ADITIVO 105")).mid(4), (QStringList{"1,00", "1,25", "-0"}));
    // The fuel's group heads its part though nothing of it differs.
    EXPECT_FALSE(celulas(l, QStringLiteral("GRUPO: ** Grupo Não Cadastrado **")).isEmpty());
    // The coupons' quantity against the table's sum of the sold lines of the range.
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT SUM(Quantidade) FROM Movimento_Cupom_Fiscal WHERE [Codigo do Produto] = 102"
                                               " AND Data = ? AND [Cupom Cancelado] = 0"),
                                {kDiaCompara})
                  .at(0, 0)
                  .toCurrency(),
              Currency(2));
    // The stock value of the products not skipped: 101, 102, 103, 104, 105 at their prices.
    EXPECT_EQ(celulas(l, QStringLiteral("TOTAL DO RELATÓRIO")), (QStringList{"TOTAL DO RELATÓRIO", "", "", "2.774,00", ""}));

    // The forecourt's sub-stock: 10 of each product that has the row, the whole stock otherwise.
    d.choose(QStringLiteral("cboTipoEstoque"), QStringLiteral("PISTA"));
    d.focus(QStringLiteral("cbo_produto"));
    for (int i = 0; i < 40; ++i) {
        cProduto p;
        p.Codigo = 300 + i;
        p.Nome = QStringLiteral("ZERADO");
        p.ExclusivoPosto = true;
        ASSERT_TRUE(p.Incluir());
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = 300 + i;
        ASSERT_TRUE(e.Incluir());
    }
    db->resetStatementCount();
    const QStringList pista = visualiza(d);
    EXPECT_EQ(celulas(pista, QStringLiteral("FILTRO DE OLEO"))[3], QStringLiteral("10"));
    EXPECT_EQ(celulas(pista, QStringLiteral("ADITIVO 103"))[3], QStringLiteral("3"));
    // Products, coupons, sundries and sub-stock rows: one query each, however many products.
    EXPECT_EQ(db->statementCount(), instrucoes + 1);
}

TEST_F(ComparaCupom, TheRangeAndTheChoicesAreChecked)
{
    lstComparaCupomLubrif tela;
    ScreenDriver d(&tela);
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"txtDataInicial", "31/02/2024", "Informe a data inicial.", "txtDataInicial"},
        {"txtDataFinal", "13/06/2024", "Data final deve ser maior ou igual a 15/06/2024.", "txtDataFinal"},
        {nullptr, nullptr, "Escolha o tipo de estoque.", "cboTipoEstoque"},
    };
    for (const Caso& c : casos) {
        d.replace(QStringLiteral("txtDataInicial"), QStringLiteral("15/06/2024"));
        d.replace(QStringLiteral("txtDataFinal"), QStringLiteral("15/06/2024"));
        if (c.campo) d.replace(QString::fromLatin1(c.campo), QString::fromLatin1(c.texto));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(Qt::Key_F9);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco)) << c.mensagem;
    }
}

}  // namespace
