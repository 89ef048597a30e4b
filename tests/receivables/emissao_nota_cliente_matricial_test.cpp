// The dot-matrix customer statement: the script against the table's sums, the paper number of a
// coupon's note, net values and the discount or surcharge lines, the page break after 60 lines,
// and the field checks.

#include "receber_fixture.h"
#include "support/livros.h"

#include "platform/format.h"
#include "receivables/emissao_nota_cliente_matricial.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cMovimentoCupomFiscal.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using kvt::receivables::emissao_nota_cliente_matricial;
using kvt::test::ScreenDriver;

// Prints the dot-matrix statement of customer 1 from notes each test stores, and compares the
// recorded script with amounts worked out from the same figures. linha stores an open note; roda
// fills in customer and period, ticks the boxes asked for and runs the preview; total builds the
// text of a totals line to look for. Notes must be stored before roda runs, and the loops over
// cases build a fresh screen each time, so no ticked box carries over.
const QString kValor = QStringLiteral("###,###,##0.00");

class NotaClienteMatricial : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
    }
    // The discount is per unit, so 0.05 on 40 litres takes 2.00 off, and a negative one is a
    // surcharge. The date is always 14/06/2024 and the customer always 1; ordem sets apart lines
    // that share the rest.
    static void linha(int empresa, int ordem, const char* litros, const char* total, const char* desconto, qint64 cupom = 1234)
    {
        auto n = nota(empresa, 1, QDate(2024, 6, 14), ordem, 1, litros, total);
        n.NumeroCupom = cupom;
        n.ValorDescontoUnitario = *kvt::Currency::parse(QString::fromLatin1(desconto));
        grava(n);
    }
    // Customer 1 and the period of the notes, then Visualizar with the focus still in the field.
    QByteArray roda(ScreenDriver& d, std::initializer_list<const char*> marcas = {})
    {
        d.type(QStringLiteral("txt_cliente"), QStringLiteral("1"));
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
        // Space toggles the box, so the check also fails if the screen opened with it already
        // ticked.
        for (const char* m : marcas) {
            d.key(QString::fromLatin1(m), Qt::Key_Space);
            EXPECT_TRUE(d.get<QCheckBox>(QString::fromLatin1(m))->isChecked()) << m;
        }
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Nota de Cliente"));
        return respostas.roteiro;
    }
    // Quantity and value are right-aligned in 15 characters, so "50,00" gets ten spaces in front.
    // The label isn't padded here: callers pass it at 17 characters, trailing blanks included.
    static QByteArray total(const char* rotulo, const QString& quantidade, const QString& valor)
    {
        return (QString::fromLatin1(rotulo) + QStringLiteral(" |") + quantidade.rightJustified(15) + QStringLiteral(" |") +
                valor.rightJustified(15) + QStringLiteral(" |"))
            .toUtf8();
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(NotaClienteMatricial, TheStatementAgainstTheTablesSumsWithTheCouponsPaperNumber)
{
    // Company 1 has 100.00 + 25.00 = 125.00 gross; the discount of 0.05 on 40 litres is 2.00,
    // which leaves 123.00 to settle.
    linha(1, 1, "40.000", "100.00", "0.05", 123456);
    linha(1, 2, "10.000", "25.00", "0");
    linha(2, 3, "7.000", "70.00", "0");   // another company: left out unless unified
    cMovimentoCupomFiscal cupom;           // the coupon line of note 1 with its paper number
    // Company, coupon number, date and ordem repeat those of note 1, which ties the two together;
    // the paper number is what NumeroCheque holds, 1234, printed as 1.234.
    cupom.Empresa = 1;
    cupom.CodigoEcf = 3;
    cupom.NumeroCupom = 123456;
    cupom.Data = QDate(2024, 6, 14);
    cupom.Ordem = 1;
    cupom.NumeroCheque = QStringLiteral("1234");
    ASSERT_TRUE(cupom.Incluir());
    emissao_nota_cliente_matricial tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("14/06/2024"));
    const QByteArray roteiro = roda(d, {"chkImprimirNumeroNota"});
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("nota_cliente_matricial.txt"), roteiro));
    EXPECT_TRUE(roteiro.contains("|14/06/2024|     1.234|  001 |")) << "coupon 123456's paper number";
    // A note without its coupon line keeps its number (a till's number runs over the frame).
    EXPECT_TRUE(roteiro.contains("|14/06/2024| 300123402|  001 |"));
    // The database sums the gross, so the printed figure is checked against the stored rows and
    // not against a constant.
    const auto bruto = db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE Empresa = 1"))
                           .toCurrency();
    EXPECT_TRUE(roteiro.contains(total("Total Bruto      ", QStringLiteral("50,00"), Format(bruto, kValor))));
    // The quantity beside the discount counts only the discounted litres, 40 of the 50.
    EXPECT_TRUE(roteiro.contains(total("(-) Desconto     ", QStringLiteral("40,00"), QStringLiteral("2,00"))));
    EXPECT_TRUE(roteiro.contains(total("Total para acerto", QStringLiteral("50,00"), Format(bruto - kvt::Currency(2), kValor))));
    EXPECT_FALSE(roteiro.contains("70,00"));
    // The preview leaves an audit row, with the period and the net 123,00 rather than the gross
    // 125,00.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT Observacao FROM Auditoria WHERE [Nome Interno do Programa] = ? AND Operacao = 6"),
                                 {QStringLiteral("emissao_nota_cliente_matricial")})
                  .toString(),
              QStringLiteral("Cli:1 Ref:01/06/2024 a 30/06/2024 Vlr:123,00"));
}

TEST_F(NotaClienteMatricial, NetValuesAndTheDiscountOrSurchargeLines)
{
    // One note of 40 litres and 100.00 runs through all cases: 0.05 a litre off gives 98.00, 0.05
    // a litre added gives 102.00. With net values the row itself shows 98,00, and the gross and
    // discount lines disappear from the totals.
    struct Caso {
        const char* desconto;
        bool liquido;
        const char* linha;
        const char* rotulo;      // the totals' middle line, "" for none
        const char* acerto;
    } casos[] = {
        {"0.05", false, "|         100,00 |", "(-) Desconto     ", "98,00"},
        {"0.05", true, "|          98,00 |", "", "98,00"},
        {"-0.05", false, "|         100,00 |", "(+) Acrescimo    ", "102,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.desconto) + (c.liquido ? " net" : " gross"));
        // The table outlives the loop turn; a note left from the case before would be added to
        // this one's totals.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Nota_Abastecimento"));
        linha(1, 1, "40.000", "100.00", c.desconto);
        emissao_nota_cliente_matricial tela;
        ScreenDriver d(&tela);
        const QByteArray roteiro = c.liquido ? roda(d, {"chkValorLiquido"}) : roda(d);
        EXPECT_TRUE(roteiro.contains(c.linha));
        EXPECT_EQ(roteiro.contains("Total Bruto"), *c.rotulo != 0);
        if (*c.rotulo) EXPECT_TRUE(roteiro.contains(total(c.rotulo, QStringLiteral("40,00"), QStringLiteral("2,00"))));
        EXPECT_TRUE(roteiro.contains(total("Total para acerto", QStringLiteral("40,00"), QString::fromLatin1(c.acerto))));
        // The heading is matched from after its accented letter, which keeps the check independent
        // of how that letter is encoded.
        EXPECT_EQ(roteiro.contains("QUIDO    | EMPRESA"), c.liquido);
    }
}

TEST_F(NotaClienteMatricial, The61stLineStartsANewPage)
{
    for (int i = 1; i <= 61; ++i) linha(1, i, "1.000", "1.00", "0");
    emissao_nota_cliente_matricial tela;
    ScreenDriver d(&tela);
    const QByteArray roteiro = roda(d);
    EXPECT_EQ(roteiro.count("@@Printer.NewPage"), 1);
    EXPECT_EQ(roteiro.count("+------------+--------+"), 1);
    EXPECT_EQ(roteiro.count("gina, 002 |"), 1);
    const int quebra = roteiro.indexOf("@@Printer.NewPage");
    EXPECT_EQ(roteiro.left(quebra).count("|14/06/2024"), 60);
}

TEST_F(NotaClienteMatricial, TheFieldChecksWithTheFocusInTheField)
{
    emissao_nota_cliente_matricial tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("Selecione um cliente."));
    d.key(QStringLiteral("txt_cliente"), Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("1"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    // The end date lies a month before the start. F6 is pressed here where the other checks use
    // F9, so both keys are seen to run the checks.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("01052024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
    // No note is stored in this test, so the filters pass and the search comes back empty; that is
    // why no preview answer is queued.
    respostas.aceitaImpressora();
    ui.expectMessage(QStringLiteral("Cliente não tem notas de abastecimento no período informado!"));
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
}

// The customer is checked before the dates, after the emission date.
TEST_F(NotaClienteMatricial, TheCustomerIsCheckedBeforeTheDates)
{
    // Customer and start date are empty in both cases, so the message shown tells which check
    // comes first. F9 is pressed in the start date, and the focus must move from there to the
    // field at fault.
    const struct {
        const char* emissao;
        const char* mensagem;
        const char* foco;
    } casos[] = {{"", "Informe a data de emissão.", "msk_data"}, {"15062024", "Selecione um cliente.", "txt_cliente"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        emissao_nota_cliente_matricial tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("msk_data"), QString::fromLatin1(c.emissao));
        d.replace(QStringLiteral("msk_data_i"), QString());
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(QStringLiteral("msk_data_i"), Qt::Key_F9);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
    }
}

TEST_F(NotaClienteMatricial, TheSettledLinesAloneOrAfterTheOpenOnesWithTheirPaperNumbers)
{
    linha(1, 1, "10.000", "25.00", "0");
    cBaixaNotaAbastecimento b;   // a settled coupon note, its coupon line holding paper number 1234
    b.Empresa = 1;
    b.CodigoCliente = 1;
    b.DataAbastecimento = QDate(2024, 6, 10);
    b.NumeroNota = 300012345;
    b.Ordem = 2;
    b.CodigoProduto2 = 4;
    b.Periodo = QStringLiteral("1");
    b.Origem = QStringLiteral("CF");
    b.NumeroCupom = 123456;
    b.CodigoEcf = 3;
    b.Quantidade = kvt::Currency(8);
    b.ValorTotal = kvt::Currency(48);
    b.ValorPago = b.ValorTotal;
    b.DataPagamento = b.DataBaixa = QDate(2024, 6, 12);
    ASSERT_TRUE(b.Incluir());
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    cMovimentoCupomFiscal cupom;
    cupom.Empresa = 1;
    cupom.CodigoEcf = 3;
    cupom.NumeroCupom = 123456;
    // Date, ordem, company, CodigoEcf and coupon number are kept equal to those of the settled
    // note above; change them in both records together.
    cupom.Data = QDate(2024, 6, 10);
    cupom.Ordem = 2;
    cupom.NumeroCheque = QStringLiteral("1234");
    ASSERT_TRUE(cupom.Incluir());
    // The open note is 25.00 and the settled one 48.00: with no box ticked the first is printed,
    // chkSomenteNotaBaixada prints the second alone, chkNotaBaixada both, 25 + 48 = 73. Only the
    // second case asks for paper numbers, so the third shows the note's own 300012345.
    struct Caso {
        std::initializer_list<const char*> marcas;
        bool aberta, baixada;
        const char* numero;
        const char* acerto;
    } casos[] = {
        {{}, true, false, "", "25,00"},
        {{"chkSomenteNotaBaixada", "chkImprimirNumeroNota"}, false, true, "|10/06/2024|     1.234|  004 |", "48,00"},
        {{"chkNotaBaixada"}, true, true, "|10/06/2024| 300012345|  004 |", "73,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acerto);
        emissao_nota_cliente_matricial tela;
        ScreenDriver d(&tela);
        const QByteArray roteiro = roda(d, c.marcas);
        EXPECT_EQ(roteiro.contains("|14/06/2024"), c.aberta);
        // BX marks the settled row; the exact count makes a note printed twice fail as well.
        EXPECT_EQ(roteiro.count(" P-1 BX |"), c.baixada ? 1 : 0);
        if (*c.numero) EXPECT_TRUE(roteiro.contains(c.numero));
        EXPECT_TRUE(roteiro.contains(("|" + QString::fromLatin1(c.acerto).rightJustified(15) + " |            |").toLatin1()));
    }
}

}  // namespace
