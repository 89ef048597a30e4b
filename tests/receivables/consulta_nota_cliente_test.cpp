// The note queries by customer and by agreement member as the clerk runs them: the listing from
// the first note to the last or to a kept final date, its total, the credit panel and its
// warnings; and the lookups of settled and open notes.

#include "receber_fixture.h"
#include "support/livros.h"

#include "receivables/consulta_nota_cliente.h"
#include "receivables/consulta_notas.h"
#include "records/cClienteConveniado.h"
#include "records/cDuplicataReceber.h"
#include "records/cLimiteCreditoCliente.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using kvt::test::ReceberTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Customer 1 has three notes, the middle one from company 2, and a credit limit of 300. Their
// total lies above the limit and the first two alone lie below it, so changing the final date is
// enough to switch the credit warning on and off.
class ConsultaNota : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        // Lines carry a unit discount of 0,05: 20,345 l less 1,02 (1,01725 rounded), 30 l less 1,50.
        grava(nota(1, 1, QDate(2024, 6, 3), 1, 1, "20.345", "120.02"));
        grava(nota(2, 1, QDate(2024, 6, 7), 2, 4, "30", "177.00"));
        grava(nota(1, 1, QDate(2024, 6, 12), 3, 1, "10", "58.99"));
        cLimiteCreditoCliente l;
        l.CodigoCliente = 1;
        l.LimiteCredito = kvt::Currency(300);
        l.DiasTolerancia = 3;
        ASSERT_TRUE(l.Incluir());
    }
    static QString rotulo(const ScreenDriver& d, const char* nome) { return d.get<QLabel>(QString::fromLatin1(nome))->text(); }
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    // The grid holds one row more than it has notes. Item row 0 is already the first note, so the
    // extra row is not a heading at the top, and an empty listing still has one row.
    static int linhasGrade(const ScreenDriver& d) { return d.get<QTableWidget>(QStringLiteral("MSFlexGrid"))->rowCount() - 1; }
};

TEST_F(ConsultaNota, TheCustomersListingRunsFromTheFirstNoteToTheLastOrToTheKeptDate)
{
    kvt::receivables::consulta_nota_cliente tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("1")).enter();
    // The clerk enters only the customer. Both dates are filled in from the notes themselves, the
    // first on 3 June and the last on the 12th.
    EXPECT_EQ(texto(d, "msk_data_inicial"), QStringLiteral("03/06/2024"));
    EXPECT_EQ(texto(d, "msk_data_final"), QStringLiteral("12/06/2024"));
    EXPECT_EQ(linhasGrade(d), 3) << "every company's notes";
    EXPECT_EQ(tela.MSFlexGrid->item(1, 7)->text(), QStringLiteral("2"));
    EXPECT_EQ(tela.MSFlexGrid->item(0, 4)->text(), QStringLiteral("120,02")) << "the grid shows the total unreduced";
    // The total is 119.00 + 175.50 + 58.49 = 352.99. With the limit of 300 this leaves -52.99, the
    // figure repeated in the balance and in the warning.
    EXPECT_EQ(rotulo(d, "lblTotal"), QStringLiteral("352,99")) << "each line less its discount, rounded to cents";
    EXPECT_EQ(rotulo(d, "lblLimiteCredito"), QStringLiteral("300,00"));
    EXPECT_EQ(rotulo(d, "lblSaldoCredito"), QStringLiteral("-52,99"));
    EXPECT_EQ(rotulo(d, "lblObservacao"), QStringLiteral("Crédito estourado em -52,99"));

    // The final date narrowed and kept: the listing stops there, for the next customer too.
    d.click(QStringLiteral("chk_fixar_data_final"));
    // A final date of 2 June lies before the first note. The check runs when the field is left, so
    // the message is queued before the Tab.
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("02062024"));
    ui.expectMessage(QStringLiteral("A data final dever ser maior que 02/06/2024."));
    d.tab();
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("08062024")).focus(QStringLiteral("MSFlexGrid"));
    // The note of the 12th drops out: 119.00 + 175.50 = 294.50, which leaves 5.50 of the limit and
    // no warning.
    EXPECT_EQ(linhasGrade(d), 2);
    EXPECT_EQ(rotulo(d, "lblTotal"), QStringLiteral("294,50"));
    EXPECT_EQ(rotulo(d, "lblSaldoCredito"), QStringLiteral("5,50"));
    EXPECT_TRUE(rotulo(d, "lblObservacao").isEmpty());

    // An overdue bill past the tolerance: the warning and no credit left.
    cDuplicataReceber dup;
    dup.Empresa = 1;
    dup.NumeroDocumento = 9;
    dup.CodigoCliente = 1;
    dup.DataEmissao = QDate(2024, 5, 10);
    // Due on 10 June and seen on the 15th, the bill is 5 days late, more than the 3 days
    // tolerated. The balance then shows 0,00, although the notes alone would still leave 5.50.
    dup.DataVencimento = QDate(2024, 6, 10);
    dup.ValorVencimento = kvt::Currency(50);
    ASSERT_TRUE(dup.Incluir());
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    // Enter on the check box runs the listing again, which makes the screen see the bill just
    // added.
    d.key(QStringLiteral("chk_fixar_data_final"), Qt::Key_Return);
    EXPECT_EQ(rotulo(d, "lblObservacao"), QStringLiteral("Duplicata com 5 dias de Atraso, encaminhar ao Escritório"));
    EXPECT_EQ(rotulo(d, "lblSaldoCredito"), QStringLiteral("0,00"));

    d.focus(QStringLiteral("txt_cliente")).typeHere(QStringLiteral("2"));
    ui.expectMessage(QStringLiteral("Este cliente não tem notas de abastecimento!"));
    d.enter();
    // With no note to take dates from, the first date falls back to the current day, and the focus
    // moves on to the exit button.
    EXPECT_EQ(texto(d, "msk_data_inicial"), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

TEST_F(ConsultaNota, ABlockedCustomerIsRefusedFromTheManagerDown)
{
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("Cliente Consulta Bloqueada");
    p.ValorInteiro = 1;
    ASSERT_TRUE(p.Incluir());
    // A lower number means more access. Level 2 still gets the three notes of the blocked
    // customer, while level 3 gets the message and an empty grid. The level is set before the
    // screen is created.
    for (int nivel : {2, 3}) {
        SCOPED_TRACE(nivel);
        gNivelAcessoUsuario = nivel;
        kvt::receivables::consulta_nota_cliente tela;
        ScreenDriver d(&tela);
        if (nivel == 3) ui.expectMessage(QStringLiteral("Este cliente está com pesquisa desativada!"));
        d.type(QStringLiteral("txt_cliente"), QStringLiteral("1")).enter();
        EXPECT_EQ(linhasGrade(d), nivel == 2 ? 3 : 0);
    }
}

TEST_F(ConsultaNota, AMembersListingSumsItsNotesAtTheirValue)
{
    cCliente c;
    c.Codigo = 6;
    c.Empresa = 1;
    c.RazaoSocial = QStringLiteral("PREFEITURA MUNICIPAL");
    c.TipoCliente = 6;
    ASSERT_TRUE(c.Incluir());
    for (int membro : {1, 2}) {
        cClienteConveniado m;
        m.CodigoConvenio = 6;
        m.CodigoConveniado = membro;
        m.Nome = membro == 1 ? QStringLiteral("AMBULANCIA") : QStringLiteral("CAMINHAO");
        ASSERT_TRUE(m.Incluir());
    }
    // The notes are dated 11, 12 and 13 June. The middle one belongs to member 2, the other two to
    // member 1.
    for (int ordem : {1, 2, 3}) {
        cMovimentoNotaAbastecimento n = nota(1, 6, QDate(2024, 6, 10 + ordem), ordem, 1, "10", "58.99");
        n.CodigoConveniado = ordem == 2 ? 2 : 1;
        grava(n);
    }
    kvt::receivables::consulta_nota_conveniado tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_conveniado"));
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("6")).enter();
    d.type(QStringLiteral("txt_conveniado"), QStringLiteral("1")).enter();
    // Two notes of 58.99 make 117.98. Taking off the discount of 0.05 a litre, as the customer's
    // listing does, would give 116.98.
    EXPECT_EQ(rotulo(d, "lblTotal"), QStringLiteral("117,98")) << "no discount taken off";
    EXPECT_EQ(linhasGrade(d), 2);
    d.focus(QStringLiteral("txt_conveniado")).typeHere(QStringLiteral("2")).enter();
    EXPECT_EQ(linhasGrade(d), 1) << "the second listing replaces the first";
    // The first date follows the member: 12 June is the date of member 2's only note, not the 11th
    // left from the listing before.
    EXPECT_EQ(texto(d, "msk_data_inicial"), QStringLiteral("12/06/2024"));
}

TEST_F(ConsultaNota, TheLookupsSearchTheCurrentCompanyAndHandBackTheChosenKey)
{
    kvt::receivables::consulta_movimento_nota abertas;
    {
        ScreenDriver d(&abertas);
        EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText(), QStringLiteral("[Data do Abastecimento]"));
        d.replace(QStringLiteral("txt_condicao"), QStringLiteral("01/06/2024")).enter();
        auto* grade = d.get<QTableWidget>(QStringLiteral("TDBGrid1"));
        ASSERT_EQ(grade->rowCount(), 2) << "company 2's line is not searched";
        // The second row is the note of 12 June, since company 2's note of the 7th is not listed.
        // Enter hands its key back in gString, fields separated by "|@|", for the calling screen
        // to read.
        grade->setCurrentCell(1, 0);
        d.key(QStringLiteral("TDBGrid1"), Qt::Key_Return);
        EXPECT_EQ(gString, QStringLiteral("12/06/2024|@|2|@|300123403|@|1|@|1|@|"));
    }
    // A condition typed that cannot be the column's value is refused, never run as text.
    gString.clear();
    kvt::receivables::consulta_baixa_nota baixadas;
    ScreenDriver d(&baixadas);
    d.choose(QStringLiteral("cbo_campo"), QStringLiteral("Numero da Nota"));
    d.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
    ui.expectMessage(QStringLiteral("Condição inválida."));
    // The column is numeric and the text is not a number, so the screen answers with the message.
    // Leaving with F6 afterwards hands back no key.
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("1 OR 1=1")).enter();
    d.key(Qt::Key_F6);
    EXPECT_TRUE(gString.isEmpty());
}

}  // namespace
