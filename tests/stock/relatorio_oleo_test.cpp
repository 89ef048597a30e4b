// The sundry sales report as the manager runs it: the lines of a range of dates and periods one
// by one with the shift's cash summary, or added up per product; a selection whose total is zero
// shows nothing.

#include "oleo_fixture.h"

#include "platform/codec.h"
#include "records/cComposicaoCaixa.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "stock/emissao_movimento_lubrificante.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using kvt::stock::emissao_movimento_lubrificante;
using kvt::test::ScreenDriver;

class RelatorioOleo : public kvt::test::OleoTest, public kvt::test::RespostasRelatorio {
protected:
    RelatorioOleo() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        OleoTest::SetUp();
        const QDate dia(2024, 6, 14);
        linha(dia, 1, 7, 101, "2", "20", 2, 2, 1);
        linha(dia, 1, 8, 101, "1", "20", 2, 2, 2);
        linha(dia, 1, 7, 102, "1", "35", 2, 2, 3);
        linha(dia, 2, 7, 101, "4", "20", 2, 2, 1);   // outside periods 1 to 1
        for (auto [codigo, nome, ordem] : {std::tuple{1, "DINHEIRO", 1}, std::tuple{2, "CHEQUE", 2}}) {
            cComposicaoCaixa c;
            c.Codigo = codigo;
            c.Nome = QString::fromLatin1(nome);
            c.Ordem = ordem;
            c.Ativo = true;
            ASSERT_TRUE(c.Incluir());
        }
        for (auto [composicao, valor] : {std::pair{1, 70}, std::pair{2, 20}}) {
            cMovimentoComposicaoCaixa m;
            m.Empresa = 1;
            m.Data = dia;
            m.Periodo = 1;
            m.NumeroIlha = 1;
            m.TipoMovimento = 2;
            m.CodigoFuncionario = 7;
            m.CodigoComposicao = composicao;
            m.Valor = kvt::Currency(valor);
            ASSERT_TRUE(m.Incluir());
        }
    }
    void visualiza(ScreenDriver& d)
    {
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        ScreenDriver{d.form()};   // back on the report screen once the preview is closed
    }
};

TEST_F(RelatorioOleo, SalesOfTheShiftLineByLineAndAddedUpPerProduct)
{
    emissao_movimento_lubrificante tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(d.control(QStringLiteral("txtDataInicial"))->property("text").toString(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_i"));
    visualiza(d);
    EXPECT_EQ(titulo, QStringLiteral("Relatório da Venda de Produtos"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("vendas_oleo_detalhado.txt"), roteiro));
    // A cash of 90,00 against 95,00 of sales.
    EXPECT_TRUE(kvt::codec::fromWindows1252(roteiro).contains(QStringLiteral("DIFERENÇA DE CAIXA.:")));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));

    d.click(QStringLiteral("chk_acumulado"));
    ASSERT_TRUE(tela.chk_acumulado->isChecked());
    visualiza(d);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("vendas_oleo_acumulado.txt"), roteiro));
    EXPECT_EQ(tela.cbo_funcionario->currentText(), QStringLiteral("JOAO DA SILVA")) << "ready for the next attendant";

    // Nothing sold in period 3: no preview.
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("3"));
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("3"));
    d.choose(QStringLiteral("cbo_funcionario"), QStringLiteral("Todos os Funcionários"));
    aceitaImpressora();
    d.key(Qt::Key_F9);
}

}  // namespace
