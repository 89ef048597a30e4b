// The shop sale lines' record class, the sale text and the company-list settings.

#include "loja_fixture.h"

#include "convenience/texto_venda.h"
#include "pos_services/terminal_caixa.h"
#include "shell/kvt_listas_empresas.h"
#include "support/golden.h"

#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::convenience;

namespace {

// Checks three things behind the shop sale: the stored sale lines, the text built from them, and
// the lists that name companies. The record tests write lines with linha and grava, then find and
// update them by company, coupon number, date, island and origin. The text tests hand MontaTexto
// lines made by item and compare the flattened result with golden files, while a separate test
// covers LinhasTextoVenda, which loads such lines from the database. The scrolling status line and
// the company patterns are checked on plain values, apart from a final store-and-read of one named
// list.
class VendaRegistroTest : public kvt::test::LojaTest {};

// The till's series runs per company, island and origin across dates; other tills do not count.
TEST_F(VendaRegistroTest, LatestLineOfTheTillAcrossDates)
{
    cMovimentoVendaConveniencia v;
    // With no line stored for the till the search reports false, which is how an empty series
    // shows itself.
    EXPECT_FALSE(v.LocalizarUltimo(1, 2, "CON03"));
    grava(linha(41, 1, 5, QDate(2024, 5, 31)));
    grava(linha(41, 2, 5, QDate(2024, 5, 31)));
    // Coupon 40 is a day later and has the higher order 3, so a search led by date or by order
    // would return 40/3 instead of the expected 41/2.
    grava(linha(40, 3, 5, QDate(2024, 6, 1)));
    auto outra = linha(99, 1, 5);
    outra.OrigemVenda = QStringLiteral("CON04");
    grava(outra);
    // Like 99 above, 98 is a higher number than 41, so leaving the island or the origin out of the
    // search would make one of them the latest.
    auto ilha = linha(98, 1, 5);
    ilha.Ilha = 1;
    grava(ilha);
    ASSERT_TRUE(v.LocalizarUltimo(1, 2, "CON03"));
    EXPECT_EQ(v.NumeroCupom, 41);
    EXPECT_EQ(v.Ordem, 2);
    EXPECT_EQ(v.Data, QDate(2024, 5, 31));
}

TEST_F(VendaRegistroTest, SaleLinesOneAfterTheOtherAndTheWholeSaleUpdates)
{
    // The three lines total 5, 10 and 15. Sale 8, written next, is the control that the updates of
    // sale 7 must leave alone.
    for (int o = 1; o <= 3; ++o) grava(linha(7, o, Currency(o) * Currency(5)));
    grava(linha(8, 1, 100));
    cMovimentoVendaConveniencia v;
    ASSERT_TRUE(v.LocalizarCupom(1, 7, QDate(2024, 6, 15), 2, "CON03"));
    EXPECT_EQ(v.Ordem, 1);
    QList<int> ordens;
    // Each call gets the order just loaded and finds the next higher one: 0 gives 1, 1 gives 2, 2
    // gives 3, and 3 ends the loop with false.
    for (int i = 0; v.LocalizarProximo(1, 7, QDate(2024, 6, 15), 2, "CON03", i); i = v.Ordem) ordens << v.Ordem;
    EXPECT_EQ(ordens, (QList<int>{1, 2, 3}));
    EXPECT_EQ(v.Ordem, 3);   // the last line stays loaded after the end

    // Only order 2 is cancelled. The sums below show it: justification 55 and one cancelled item,
    // where writing to all three lines would give 165 and 3.
    ASSERT_TRUE(v.CancelarItemJustificativa(1, 7, QDate(2024, 6, 15), 2, "CON03", 2, 55));
    v.FormaPagamento = 5;
    v.ValorRecebido = 30;
    v.Operador = 7;
    v.CodigoCliente = 12;
    v.ValorDesconto = 99;   // not copied by the payment update
    // Reset after the cancellation, so the count of 2 covers just the payment and discount
    // updates: one statement for each, although the sale has three lines.
    db->resetStatementCount();
    ASSERT_TRUE(v.AlterarFormaPagamento(1, 7, QDate(2024, 6, 15), 2, "CON03"));
    // 1.37 does not split evenly over three lines: 0.46 on each would add up to 1.38. The test
    // fixes the sum, not the share of each line.
    ASSERT_TRUE(v.AlterarDesconto(1, 7, QDate(2024, 6, 15), 2, "CON03", Currency::parse("1.37").value()));
    EXPECT_EQ(db->statementCount(), 2);

    const auto rs = db->AbreRecordset(
        "SELECT COUNT(*) AS n, SUM([Valor do Desconto]) AS d, MIN([Forma de Pagamento]) AS f, MAX([Codigo do Cliente]) AS c,"
        "       SUM([Numero da Justificativa]) AS j, SUM([Item Cancelado]) AS ic"
        "  FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = 7");
    EXPECT_EQ(rs.field("n").toInt(), 3);
    EXPECT_EQ(rs.field("d").toCurrency(), Currency::parse("1.37").value());
    EXPECT_EQ(rs.field("f").toInt(), 5);
    EXPECT_EQ(rs.field("c").toInt(), 12);
    EXPECT_EQ(rs.field("j").toInt(), 55);
    EXPECT_EQ(rs.field("ic").toInt(), 1);
    EXPECT_EQ(db->ExecutaEscalar("SELECT [Forma de Pagamento] FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = 8").toInt(), 0);
    // A discount given again replaces the first; a sale without lines is refused.
    ASSERT_TRUE(v.AlterarDesconto(1, 7, QDate(2024, 6, 15), 2, "CON03", 2));
    // The sum must be 2; adding to the earlier discount would give 3.37.
    EXPECT_EQ(db->ExecutaEscalar("SELECT SUM([Valor do Desconto]) FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = 7")
                  .toCurrency(),
              Currency(2));
    EXPECT_FALSE(v.AlterarDesconto(1, 70, QDate(2024, 6, 15), 2, "CON03", 2));
    EXPECT_FALSE(v.AlterarFormaPagamento(1, 70, QDate(2024, 6, 15), 2, "CON03"));
}

// --- Sale text ---------------------------------------------------------------------------------------

LinhaTextoVenda item(int ordem, int produto, const char* nome, const char* un, const char* qtd, const char* unit,
                     const char* total)
{
    // Discount, payment, amount received and the cancelled flags are not set here, so each test
    // sets the ones its case needs.
    LinhaTextoVenda l;
    l.numeroCupom = 7;
    l.data = QDate(2024, 6, 15);
    l.hora = QTime(9, 30, 5);
    l.ordem = ordem;
    l.codigoProduto = produto;
    l.produtoEncontrado = true;
    l.nomeProduto = QString::fromLatin1(nome);
    l.unidade = QString::fromLatin1(un);
    l.quantidade = Currency::parse(qtd).value();
    l.valorUnitario = Currency::parse(unit).value();
    l.valorTotal = Currency::parse(total).value();
    l.aliquotaEncontrada = true;
    l.codigoFiscal = QStringLiteral("FF");
    return l;
}

// Appends the label values and the contact to the text as bracketed lines, so one golden file
// covers both. Without them the text stands alone.
QByteArray golden(const TextoVenda& t)
{
    QString s = t.texto;
    // Either flag writes all three values, so a value filled in without its own flag still shows
    // up in the comparison.
    if (t.defineRotulos || t.defineRecebido)
        s += QStringLiteral("[Total da Compra=%1][Valor Recebido=%2][Troco=%3]\r\n").arg(t.totalCompra, t.valorRecebido, t.troco);
    if (!t.contato.isEmpty()) s += QStringLiteral("[Contato=%1]\r\n").arg(t.contato);
    return s.toUtf8();
}

TEST_F(VendaRegistroTest, SaleTextGoldenFilesOfBothScreens)
{
    // Items 1 and 2 at 5,00 and 7,50, item 2 cancelled; a quantity of 1,5 and a unit price of three
    // decimals; a product code of five digits.
    std::vector<LinhaTextoVenda> aberta{item(1, 101, "REFRIGERANTE LATA 350ML", "UN", "2", "2.50", "5.00"),
                                        item(2, 12345, "SALGADINHO DE MILHO", "PC", "1.5", "1.255", "7.50")};
    aberta[1].itemCancelado = true;
    aberta[1].aliquotaEncontrada = false;
    const TextoVenda t = MontaTexto(aberta, true, QString(), QString());
    // The missing rate is counted even though its item is cancelled.
    EXPECT_EQ(t.aliquotasFaltando, 1);
    EXPECT_TRUE(kvt::test::matchesGolden("texto_venda_aberta_venda2.txt", golden(t)));
    EXPECT_TRUE(kvt::test::matchesGolden("texto_venda_aberta_pedido.txt", golden(MontaTexto(aberta, false, QString(), QString()))));

    // Closed with a discount of 1,00 on 10,00, received 20,00: change 11,00.
    std::vector<LinhaTextoVenda> fechada{item(1, 101, "REFRIGERANTE LATA 350ML", "UN", "4", "2.50", "10.00")};
    fechada[0].numeroCupom = 1234;
    fechada[0].valorDesconto = 1;
    fechada[0].formaPagamento = 1;
    fechada[0].valorRecebido = 20;
    EXPECT_TRUE(kvt::test::matchesGolden("texto_venda_desconto_venda2.txt",
                                         golden(MontaTexto(fechada, true, "AUTO POSTO REVENDA", "(62) 3333-4444"))));
    EXPECT_TRUE(kvt::test::matchesGolden("texto_venda_desconto_pedido.txt",
                                         golden(MontaTexto(fechada, false, "AUTO POSTO REVENDA", ""))));

    // Closed without discount on the older screen, then cancelled.
    fechada[0].valorDesconto = 0;
    fechada[0].formaPagamento = 4;
    EXPECT_TRUE(kvt::test::matchesGolden("texto_venda_cartao_pedido.txt", golden(MontaTexto(fechada, false, "", ""))));
    // The same line is changed step by step, so this cancelled sale still carries payment 4, no
    // discount and the 20 received; reordering the steps changes what the golden files must hold.
    fechada[0].cupomCancelado = true;
    EXPECT_TRUE(kvt::test::matchesGolden("texto_venda_cancelada_venda2.txt", golden(MontaTexto(fechada, true, "", ""))));
    EXPECT_TRUE(MontaTexto({}, true, "", "").texto.isEmpty());
}

TEST_F(VendaRegistroTest, SaleTextReadsTheLinesInOneQuery)
{
    // Order 2 is stored before order 1, so the result below proves sorting by order and not by
    // insertion.
    grava(linha(7, 2, Currency::parse("7.50").value(), QDate(2024, 6, 15), 102));
    grava(linha(7, 1, 5));
    db->resetStatementCount();
    const auto linhas = LinhasTextoVenda(1, 7, QDate(2024, 6, 15), 2, "CON03", "BE0001");
    EXPECT_EQ(db->statementCount(), 1);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].ordem, 1);
    EXPECT_EQ(linhas[0].nomeProduto, "REFRIGERANTE LATA");
    EXPECT_EQ(linhas[1].codigoFiscal, "T1");
    EXPECT_TRUE(linhas[1].aliquotaEncontrada);
    // With a different last argument the line is still returned; just its rate is marked as not
    // found.
    EXPECT_FALSE(LinhasTextoVenda(1, 7, QDate(2024, 6, 15), 2, "CON03", "OUTRA")[0].aliquotaEncontrada);
}

// The shop's status line: the whole hint, then one blank and the hint from the tick's position on,
// back to the start once it has crossed the line.
TEST_F(VendaRegistroTest, StatusLineOfTheShopScrollsFromThePosition)
{
    kvt::pos_services::RolagemStatus r(0);
    r.define(QStringLiteral("Informe a senha do funcionário."));
    const QString texto = r.texto();
    // The hint has 31 characters and the full text 165 more, 196 in all.
    ASSERT_EQ(texto.size(), 165 + 31);
    EXPECT_EQ(r.passo(), texto);
    EXPECT_EQ(r.passo(), " " + texto.mid(1));
    EXPECT_EQ(r.passo(), " " + texto.mid(2));
    // Starts at 3 for the steps already taken above. One whole text and 196 shifted ones make 197
    // steps before the position is 0 again.
    int ticks = 3;
    while (r.contador() != 0) {
        r.passo();
        ++ticks;
    }
    EXPECT_EQ(ticks, texto.size() + 1);
    EXPECT_EQ(r.passo(), texto);
}

// --- Company lists -------------------------------------------------------------------------------------

TEST_F(VendaRegistroTest, CompanyListsByPatternAndCode)
{
    struct Caso {
        const char* lista;
        const char* nome;
        int codigo;
        bool nomeia;
    };
    // A pattern without a star must equal the whole name, letter case aside. A bare number is
    // compared with the company code, so "12" does not match "POSTO 12" with code 1.
    const Caso casos[] = {
        {"", "POSTO KAVETRA CENTRO", 1, false},
        {"POSTO KAVETRA*", "posto kavetra centro", 1, true},
        {"*CENTRO", "POSTO KAVETRA CENTRO", 1, true},
        {"*KAV*TRA*", "POSTO KAVETRA CENTRO", 1, true},
        {"POSTO KAVETRA", "POSTO KAVETRA CENTRO", 1, false},
        {"OUTRO*; 2", "POSTO KAVETRA CENTRO", 2, true},
        {"OUTRO*\n3", "POSTO KAVETRA CENTRO", 2, false},
        {"*", "QUALQUER", 9, true},
        {"12", "POSTO 12", 1, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(kvt::shell::ListaNomeiaEmpresa(QString::fromUtf8(c.lista), QString::fromUtf8(c.nome), c.codigo), c.nomeia)
            << c.lista << " / " << c.nome;

    EXPECT_FALSE(kvt::shell::EmpresaNaLista("EmpresasSemValidaSubEstoque"));
    ASSERT_TRUE(kvt::shell::GravaListaEmpresas("EmpresasSemValidaSubEstoque", "*KAVETRA*"));
    EXPECT_TRUE(kvt::shell::EmpresaNaLista("EmpresasSemValidaSubEstoque"));
    // Storing replaces the earlier list; if it were appended, *KAVETRA* would still match and the
    // last check would fail.
    ASSERT_TRUE(kvt::shell::GravaListaEmpresas("EmpresasSemValidaSubEstoque", "OUTRA"));
    EXPECT_FALSE(kvt::shell::EmpresaNaLista("EmpresasSemValidaSubEstoque"));
}

}  // namespace
