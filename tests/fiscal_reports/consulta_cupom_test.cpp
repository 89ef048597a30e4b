// The coupon movement query: the lines of the default date onward at every activation, a number,
// a text found anywhere or with a quote inside, the lines without customer or employee left out,
// an empty value, and the chosen line handed back.

#include "cupons_fixture.h"

#include "fiscal_reports/consulta_movimento_cupom_fiscal.h"
#include "records/cCliente.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using kvt::fiscal_reports::consulta_movimento_cupom_fiscal;
using kvt::test::ScreenDriver;

// Two customers and seven coupon lines, chosen so that day, company, customer and employee each
// decide whether some line shows. The static helpers insert records, procura works the screen as
// the clerk would, and linhas turns the grid into texts to compare.
class ConsultaCupom : public kvt::test::CuponsTest {
protected:
    // The base goes first: it creates employee 7 and the products these lines point to, and sets
    // gDataDef to 15/06/2024, the day the screen starts from.
    void SetUp() override
    {
        CuponsTest::SetUp();
        cliente(1, "AUTO LTDA");
        cliente(2, "D'AVILA TRANSPORTES");
        // Order 2 goes in before order 1, so a list that comes out 1, 2 does not just repeat the
        // order of insertion.
        linha(1234, 2, 1, QDate(2024, 6, 14), 1);
        linha(1234, 1, 101, QDate(2024, 6, 14), 1);
        linha(1300, 1, 102, QDate(2024, 6, 15), 2);
        linha(1301, 1, 101, QDate(2024, 6, 16), 1);
        linha(1302, 1, 101, QDate(2024, 6, 16), 9);            // no such customer
        linha(1303, 1, 101, QDate(2024, 6, 16), 1, 99);        // no such employee
        // Same number, order and day as a line of company 1: a query without the company condition
        // could show coupon 1234 three times.
        linha(1234, 1, 1, QDate(2024, 6, 14), 1, 7, 2);        // another company's
    }
    static void cliente(int codigo, const char* razao)
    {
        cCliente c;
        c.Codigo = codigo;
        c.Empresa = 1;
        c.RazaoSocial = QString::fromLatin1(razao);
        ASSERT_TRUE(c.Incluir());
    }
    // The defaults, employee 7 and company 1, give a line the query can show. Nothing here checks
    // the customer, which is how code 9 gets in.
    static void linha(int cupom, int ordem, int produto, const QDate& dia, int cliente, int operador = 7, int empresa = 1)
    {
        cMovimentoCupomFiscal c;
        c.Empresa = empresa;
        c.CodigoEcf = 1;
        c.NumeroCupom = cupom;
        c.Ordem = ordem;
        c.Data = c.DataCupom = dia;
        c.Hora = QTime(9, 30, 0);
        c.Periodo = QStringLiteral("1");
        c.CodigoProduto = produto;
        c.CodigoCliente = cliente;
        c.Operador = operador;
        c.Quantidade = kvt::Currency(2);
        c.ValorUnitario = kvt::Currency(5);
        c.ValorTotal = kvt::Currency(10);
        ASSERT_TRUE(c.Incluir());
    }
    // One text per row from columns 0, 1 and 3: day, number and order, as in "15/06/2024 1300 1".
    // Those cells must hold an item, since item() gives null where none was set.
    static QStringList linhas(const consulta_movimento_cupom_fiscal& c)
    {
        QStringList l;
        for (int r = 0; r < c.TDBGrid1->rowCount(); ++r)
            l << c.TDBGrid1->item(r, 0)->text() + u' ' + c.TDBGrid1->item(r, 1)->text() + u' ' + c.TDBGrid1->item(r, 3)->text();
        return l;
    }
    // Field, operator and value are set before F11 starts the query with them. A message the
    // search raises has to be expected before this call.
    static void procura(ScreenDriver& d, const char* campo, const char* operador, const QString& valor)
    {
        d.choose(QStringLiteral("cbo_campo"), QString::fromLatin1(campo));
        d.choose(QStringLiteral("cbo_operador"), QString::fromLatin1(operador));
        d.replace(QStringLiteral("txt_condicao"), valor);
        d.key(Qt::Key_F11);
    }
};

TEST_F(ConsultaCupom, DefaultDateOnwardAndConditions)
{
    gString = QStringLiteral("resto|@|");
    consulta_movimento_cupom_fiscal c;
    ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Consulta Movimento de Cupom Fiscal"));
    EXPECT_EQ(c.cbo_campo->currentText(), QStringLiteral("[Data do Cupom]"));
    EXPECT_EQ(c.cbo_operador->currentText(), QStringLiteral("Maior Igual"));
    EXPECT_EQ(c.TDBGrid1->columnCount(), 15);
    EXPECT_EQ(c.TDBGrid1->horizontalHeaderItem(7)->text(), QStringLiteral("Razão social"));
    // Coupon 1234 is a day too early, 1302 lacks its customer and 1303 its employee, so two of the
    // seven lines remain.
    EXPECT_EQ(linhas(c), (QStringList{"15/06/2024 1300 1", "16/06/2024 1301 1"}));

    // The typed condition takes the place of the date one: these lines are of 14/06, before the
    // default day.
    procura(d, "[Numero do Cupom]", "Igual", QStringLiteral("1234"));
    EXPECT_EQ(linhas(c), (QStringList{"14/06/2024 1234 1", "14/06/2024 1234 2"}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("TDBGrid1"));

    procura(d, "Nome", "Semelhante", QStringLiteral("ref"));   // the line's own name column: none
    EXPECT_TRUE(linhas(c).isEmpty());
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET Nome = ? WHERE [Numero do Cupom] = 1300", {QStringLiteral("D'AVILA")});
    procura(d, "Nome", "Igual", QStringLiteral("D'AVILA"));
    EXPECT_EQ(linhas(c), (QStringList{"15/06/2024 1300 1"}));
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET Nome = 'POSTO GASOLINA' WHERE [Numero do Cupom] = 1301");
    procura(d, "Nome", "Semelhante", QStringLiteral("GAS"));
    EXPECT_EQ(linhas(c), (QStringList{"16/06/2024 1301 1"}));

    ui.expectMessage(QStringLiteral("Informe a condição testada."));
    procura(d, "Nome", "Igual", QString());
    ui.expectMessage(QStringLiteral("Condição inválida."));
    procura(d, "[Numero do Cupom]", "Igual", QStringLiteral("mil"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Consulta"));
    EXPECT_EQ(linhas(c), (QStringList{"16/06/2024 1301 1"})) << "the grid keeps what it had";
}

TEST_F(ConsultaCupom, TheChosenLineGoesBack)
{
    consulta_movimento_cupom_fiscal c;
    ScreenDriver d(&c);
    procura(d, "[Numero do Cupom]", "Igual", QStringLiteral("1234"));
    // Down goes from the first line to order 2, and Return hands that one over in gString, each
    // field followed by |@|, the last one too.
    d.key(QStringLiteral("TDBGrid1"), Qt::Key_Down).key(Qt::Key_Return);
    EXPECT_EQ(gString, QStringLiteral("14/06/2024|@|1234|@|AUTO LTDA|@|2|@|1|@|"));
}

}  // namespace
