// Two tills posting the same shift at once, as two processes on one database.
#include "venda_fixture.h"

#include "support/caixas_filhos.h"

namespace kvt::test {

using namespace kvt::pos_services;

namespace {

constexpr int kVendas = 25;   // sales per till

std::string textos(const Avisos& a)
{
    QStringList t;
    for (const auto& x : a) t << x.texto;
    return t.join(QStringLiteral(" / ")).toStdString();
}

// One till's sales: an oil and a litre of fuel from stock, the oil into the running product sale
// and oils entry, a cash entry and a credit customer's note of its own coupon.
void vendeNoCaixa(int caixa)
{
    ContextoVenda ctx;
    ctx.formulario = QStringLiteral("movimento_cupom_fiscal");
    ctx.manual = true;
    ctx.ilha = 1;
    for (int i = 1; i <= kVendas; ++i) {
        const int cupom = caixa * 1000 + i;
        Avisos avisos;
        ASSERT_TRUE(SubtraiEstoque(ctx, 10, M("1"), 2, &avisos)) << textos(avisos);
        ASSERT_TRUE(SubtraiEstoqueCombustivel(ctx, 20, M("1"), &avisos)) << textos(avisos);
        ASSERT_TRUE(AdicionaVendaProduto(ctx, linhaCupom(cupom, 1, 10, "1", "25.00", "25.00"), {}, &avisos))
            << textos(avisos);
        LancamentoCaixa l;
        const cMovimentoCupomFiscal fuel = linhaCupom(cupom, 2, 20, "1", "5.00", "5.00", 500);
        l.linha = &fuel;
        l.tipo = QStringLiteral("CartaoCredito");
        l.codigoCartao = 3;
        l.nomeCartao = QStringLiteral("VISA");
        l.valorCartao = M("5.00");
        l.numeroCartao = cupom;   // each till's card numbers apart
        const int movimento = IncluiMovimentoCaixa(ctx, l, &avisos);
        ASSERT_GT(movimento, 0) << textos(avisos);
        gravaCartaoDoLancamento(fuel, l.codigoCartao, l.numeroCartao, l.valorCartao, movimento, ctx.ilha);
        ItemDigitado item{M("5.00"), M("5.00"), {}};
        ASSERT_TRUE(AtualizaTabelaNotaAbastecimento(ctx, fuel, cupom, item, {}, &avisos)) << textos(avisos);
    }
}

}  // namespace

// Run only as a child of the test below, on the database it names.
TEST(PostagemConcorrente, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    AmbienteCaixaFilho caixaFilho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(caixaFilho.conectado()) << caixaFilho.erro.toStdString();
    QDir().mkpath(caixaFilho.root.local(QStringLiteral("C:\\VB5\\KVT\\DATA")));
    ResetaVariaveisGlobais();
    gEmpresa = 1;
    gUsuario = 10 + caixa;
    vendeNoCaixa(caixa);
}

class Concorrencia : public PostoTest {};

TEST_F(Concorrencia, TwoTillsPostingTheSameShiftLoseNothing)
{
    const QString banco = onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("PostagemConcorrente.CaixaFilho"), banco);
    const int vendas = 2 * kVendas;
    EXPECT_EQ(valor(QStringLiteral("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10")), M("100") - M("50"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 10"
                                   " AND [Codigo do Tipo do SubEstoque] = 2")),
              M("-10"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Quantidade FROM Combustivel")), M("10000") - M("50"));
    // One product-sale row and one running oils entry holding every sale.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Lubrificante")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Quantidade FROM Movimento_Lubrificante")), M("50"));
    EXPECT_EQ(valor(QStringLiteral("SELECT [Valor Total] FROM Movimento_Lubrificante")), M("1250.00"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 1")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista WHERE Origem = 1")), M("1250.00"));
    // Every card and note entry under a number of its own, every note paired with its entry.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 2")), vendas);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3")), vendas);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT [Numero do Movimento]) FROM MovimentoCaixaPista")),
              2 * vendas + 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento n JOIN MovimentoCaixaPista m"
                                   " ON m.Empresa = n.Empresa AND m.Data = n.[Data do Abastecimento]"
                                   " AND m.[Numero do Movimento] = n.[Numero do Movimento Caixa] WHERE m.Origem = 3")),
              vendas);
}

}  // namespace kvt::test
