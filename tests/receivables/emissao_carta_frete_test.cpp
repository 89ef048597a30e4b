// The freight-letter report: the list of the period's letters with their totals and the freight
// banner, the letter to one customer with its date line and its text repeated over pages, and
// the customer checks.

#include "receber_fixture.h"

#include "receivables/emissao_carta_frete.h"
#include "records/cMovimentoCartaFrete.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::receivables::EmissaoCartaFrete;
using kvt::test::ScreenDriver;

// Drives the freight-letter screen by keyboard against letters stored by the fixture, and reads
// what it printed from a recorded script. SetUp fills the tables and sets the date the screen
// opens from; a test then builds the screen, types its filters and calls roda, which queues the
// dialog answers, presses F9 and hands back the script. Frete dereferences the parse result
// unchecked, so it takes only text that parses as an amount.
kvt::Currency Frete(const char* v) { return *kvt::Currency::parse(QString::fromLatin1(v)); }

class CartaFrete : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        // The screen opens with the day before this one, 04/08/2016, as its start date, while the
        // letter's date line prints this day itself.
        gDataDef = QDate(2016, 8, 5);
        // Each letter's value equals its fuel plus its change in cash and cheque, such as 400.00 =
        // 250.00 + 150.00. The three letters inside the period add up to 400 + 600 + 90 =
        // 1,090.00, the total the list test looks for.
        carta(QDate(2016, 8, 1), "1001", 1, "400.00", "250.00", "150.00", "0", "");
        carta(QDate(2016, 8, 2), "1002", 1, "600.00", "300.00", "0", "300.00", "778899");
        carta(QDate(2016, 8, 2), "2001", 2, "90.00", "90.00", "0", "0", "");
        carta(QDate(2016, 7, 31), "999", 1, "10.00", "10.00", "0", "0", "");   // before the period
        cCliente c;
        c.Codigo = 9;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("TRANSPORTES PARADOS");
        c.Inativo = true;
        ASSERT_TRUE(c.Incluir());
    }
    // A failing ASSERT_TRUE leaves only this function: the test is marked failed, but the caller
    // goes on to its next statement.
    static void carta(const QDate& data, const char* numero, int cliente, const char* valor, const char* abastecimento,
                      const char* dinheiro, const char* cheque, const char* conta)
    {
        cMovimentoCartaFrete m;
        m.Empresa = 1;
        m.Data = data;
        m.Numero = QString::fromLatin1(numero);
        m.Periodo = 2;
        m.TipoMovimento = 1;
        m.CodigoCliente = cliente;
        m.Nome = QStringLiteral("JOAO MOTORISTA");
        m.Veiculo = QStringLiteral("SCANIA KVT-2016");
        m.ValorCarta = Frete(valor);
        m.ValorAbastecimento = Frete(abastecimento);
        m.TrocoDinheiroPista = Frete(dinheiro);
        m.TrocoCheque = Frete(cheque);
        m.NumeroContaCheque = QString::fromLatin1(conta);
        ASSERT_TRUE(m.Incluir());
    }
    // The printer and preview answers are queued before the key, since the report runs inside
    // d.key. The title check is an EXPECT because a function that returns a value can't use
    // ASSERT.
    QByteArray roda(ScreenDriver& d, const char* campo)
    {
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QString::fromLatin1(campo), Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Carta Frete"));
        return respostas.roteiro;
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(CartaFrete, TheListOfThePeriodAndTheLetterToOneCustomer)
{
    EmissaoCartaFrete tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("04/08/2016"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/08/2016"));
    const QByteArray roteiro = roda(d, "msk_data_i");
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("carta_frete_relacao.txt"), roteiro));
    EXPECT_TRUE(roteiro.contains("** TOTAL  |     1.090,00 |"));
    EXPECT_TRUE(roteiro.contains("- Varneto Tecnologia. -"));
    // Letter 999 is dated one day before the start typed; were it counted, the total would be
    // 1.100,00.
    EXPECT_FALSE(roteiro.contains("999 |"));

}

TEST_F(CartaFrete, TheCustomerChosenInTheListGetsTheLetter)
{
    EmissaoCartaFrete tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/08/2016"));
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_cliente"))->text(), QStringLiteral("1"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    const QByteArray roteiro = roda(d, "cmd_visualizar");
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("carta_frete_cliente.txt"), roteiro));
    EXPECT_TRUE(roteiro.contains("     GOIANIA, 5 de agosto de 2016."));
    EXPECT_TRUE(roteiro.contains("     TRANSPORTADORA RIO VERDE LTDA"));
    // 2001 is customer 2's letter, inside the same period, so only the customer filter keeps it
    // out.
    EXPECT_FALSE(roteiro.contains("2001"));
}

TEST_F(CartaFrete, TheCustomerChecksAndAnEmptyPeriod)
{
    EmissaoCartaFrete tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("Cliente não cadastrado."));
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("77")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));
    ui.expectMessage(QStringLiteral("O cliente TRANSPORTES PARADOS está inativo."));
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("9")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));
    // The inactive customer exists in the table, yet no entry of the list is left selected for it.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboCliente"))->currentIndex(), -1);
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("2")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    // 03/08 and 04/08 hold no letter.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("03/08/2016"));
    respostas.aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não existe Carta-Frete deste cliente no período informado!"));
    d.key(QStringLiteral("msk_data_i"), Qt::Key_F9);
    // With the code emptied the search is no longer for one customer, and the message drops its
    // "deste cliente".
    d.replace(QStringLiteral("txt_cliente"), QString());
    respostas.aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não existe Carta-Frete no período informado!"));
    d.key(QStringLiteral("txt_cliente"), Qt::Key_F9);
}

TEST_F(CartaFrete, ALongLetterRepeatsItsTextOnTheNextPage)
{
    // The start date of 03/08 leaves out the seeded letters of 01/08 and 02/08, so customer 1 has
    // just these 20, numbered 3000 to 3019.
    for (int i = 0; i < 20; ++i) carta(QDate(2016, 8, 3), QByteArray::number(3000 + i).constData(), 1, "10.00", "10.00", "0", "0", "");
    EmissaoCartaFrete tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("03/08/2016"));
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("1")).enter();
    const QByteArray roteiro = roda(d, "cmd_visualizar");
    const int quebra = roteiro.indexOf("@@Printer.NewPage");
    // indexOf gives -1 when there is no page break, and the counts on either side of it would then
    // mean nothing, so the test stops here.
    ASSERT_GT(quebra, 0);
    EXPECT_EQ(roteiro.left(quebra).count("SCANIA KVT-2016"), 19) << "19 letters of 3 lines fill 57 lines";
    EXPECT_EQ(roteiro.count("ASSUNTO:  PAGAMENTO DE CARTAS-FRETE"), 2);
    EXPECT_EQ(roteiro.mid(quebra).count("SCANIA KVT-2016"), 1);
}

}  // namespace
