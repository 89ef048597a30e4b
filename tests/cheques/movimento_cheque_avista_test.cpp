// The at-sight cheque entry: cheques of one shift numbered in typing order, the shift proposed
// from the last cheque, the amount refused at 0, the check reader when the line is required, and
// the lookup.

#include "cheques_fixture.h"

#include "cheques/movimento_cheque_avista.h"
#include "records/cMovimentoChequeAvista.h"
#include "support/grade_inteira.h"
#include "support/caixa_recusada.h"
#include "support/screen_driver.h"

#include "support/duas_estacoes.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using kvt::cheques::movimento_cheque_avista;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace dr10 = kvt::devices::dr10;

// The rows are read back from the table through the test's own connection, so a test compares what
// was stored, while texto and lista read what the screen shows. The two can differ: 120.3 in the
// table is 120,30 on the screen.
class MovimentoChequeAvista : public ChequesTest {
protected:
    // "date|period|type|order|value|line" of company 1's at-sight cheques.
    QStringList avista()
    {
        QStringList out;
        // The order of the columns after WHERE is what gives the rows their place in the list:
        // within one date, shift and type they come out by typing order, so a test can compare
        // whole lists without sorting them.
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao], Valor, [Codigo de Barra 1],"
            " [Codigo de Barra 2], [Codigo de Barra 3] FROM Movimento_Cheque_Avista WHERE Empresa = 1"
            " ORDER BY [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao]"));
        // The three pieces of the line are joined with no separator. They hold 8, 10 and 12
        // digits, so a cheque saved without a reading ends in thirty zeros. The value goes through
        // Currency to print with a point and no trailing zeros, 120.3 or 30.
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toString() + u'|' + rs.at(r, 3).toString() + u'|' + rs.at(r, 4).toCurrency().toPlainString() +
                       u'|' + rs.at(r, 5).toString() + rs.at(r, 6).toString() + rs.at(r, 7).toString();
        return out;
    }
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    static QString lista(const ScreenDriver& d, const char* nome) { return d.get<QComboBox>(QString::fromLatin1(nome))->currentText(); }
};

TEST_F(MovimentoChequeAvista, ChecksOfOneShiftAreNumberedInTypingOrder)
{
    movimento_cheque_avista tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimentação de Cheques à Vista"));
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_emissao")) << "no cheque yet";
    EXPECT_EQ(texto(d, "msk_data_emissao"), QStringLiteral("14/06/2024"));
    d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024")).enter();
    EXPECT_EQ(lista(d, "cbo_periodo"), QStringLiteral("1")) << "a new date starts at shift 1";
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
    // Two Enters go from the shift over the movement type to the amount. The type is left as the
    // screen proposes it, and that is the 1 in the third field of the rows compared below.
    d.enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_valor"));
    // The message is announced before the keys that bring it up, because it is answered while
    // those keys are still being handled.
    ui.expectMessage(QStringLiteral("Informe o valor do cheque."));
    d.typeHere(QStringLiteral("0")).enter();
    d.click(QStringLiteral("cmd_ok"));
    // A point is taken as the decimal separator: 120.3 is stored as 120.3 and enters the total as
    // 120,30.
    d.replace(QStringLiteral("msk_valor"), QStringLiteral("120.3")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok")) << "the line is not required: no reading";
    d.click(QStringLiteral("cmd_ok"));
    // The next cheque keeps the shift and starts at the amount.
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_valor"));
    d.typeHere(QStringLiteral("30")).enter();
    d.click(QStringLiteral("cmd_ok"));
    d.click(QStringLiteral("cmd_cancelar"));
    // The refused 0 left no row and used no number: the first cheque accepted takes order 1 and
    // the next one order 2, both in shift 2 of 15/06.
    EXPECT_EQ(avista(), (QStringList{QStringLiteral("15/06|2|1|1|120.3|000000000000000000000000000000"),
                                     QStringLiteral("15/06|2|1|2|30|000000000000000000000000000000")}));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QStringLiteral("150,30"));
    // An empty list of calls shows that the reader was not even asked. The zeros in the rows alone
    // would not tell that from a reading that failed.
    EXPECT_EQ(dr10::chamadas(), QStringList{});

    // Until the screen is opened again a new cheque keeps the shift; another date starts at shift 1.
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(lista(d, "cbo_periodo"), QStringLiteral("2"));
    d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("16062024")).enter();
    EXPECT_EQ(lista(d, "cbo_periodo"), QStringLiteral("1"));
    // The entry for 16/06 is given up, so the last cheque stored is still the one of 15/06, shift
    // 2. The second screen starts from it and proposes 15/06, shift 3, with the focus already on
    // the amount.
    d.click(QStringLiteral("cmd_cancelar"));
    // Opened again: the shift after the last cheque's.
    movimento_cheque_avista outra;
    ScreenDriver d2(&outra);
    d2.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(texto(d2, "msk_data_emissao"), QStringLiteral("15/06/2024"));
    EXPECT_EQ(lista(d2, "cbo_periodo"), QStringLiteral("3"));
    EXPECT_EQ(d2.focusedName(), QStringLiteral("msk_valor"));
}

TEST_F(MovimentoChequeAvista, TheAmountIsReadOnceWhenF11IsPressedInItsBox)
{
    movimento_cheque_avista tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024")).enter();
    d.enter().enter();
    ASSERT_EQ(d.focusedName(), QStringLiteral("msk_valor"));
    EXPECT_FALSE(kvt::test::textoCortado(tela.msk_valor, QStringLiteral("9.999.999.999,99")));
    // F11 is pressed first with an amount that must be refused, and the empty table after it shows
    // that the refusal stored nothing. The same box then takes a good amount without a new Novo.
    kvt::test::RecusaNaCaixa(d, ui, QStringLiteral("msk_valor"), Qt::Key_F11, QStringLiteral("Informe o valor do cheque."));
    EXPECT_TRUE(avista().isEmpty());
    d.typeHere(QStringLiteral("10,999"));
    d.key(Qt::Key_F11);
    // 10,999 is rounded to cents, which gives 11,00 and prints as 11. One row with order 1 shows
    // that F11, pressed with the focus still in the box, saved the typed text once.
    EXPECT_EQ(avista(), QStringList{QStringLiteral("15/06|1|1|1|11|000000000000000000000000000000")});
}

TEST_F(MovimentoChequeAvista, TheReaderGivesTheLineOfAnAmountWhenTheLineIsRequiredAndTheLookupFindsIt)
{
    exigeCodigoBarra();
    movimento_cheque_avista tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024")).enter();
    d.enter().enter();
    // The cheque has to be in the reader before the Enter on the amount, since leaving that box is
    // what starts the reading.
    dr10::insereCheque({.banco = QStringLiteral("237"), .agencia = QStringLiteral("1234"), .numero = QStringLiteral("000123"),
                        .conta = QStringLiteral("12345")});
    d.replace(QStringLiteral("msk_valor"), QStringLiteral("45")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.click(QStringLiteral("cmd_ok"));
    d.click(QStringLiteral("cmd_cancelar"));
    // The line carries the data of the cheque inserted above: 237 and 1234 open the first piece,
    // 000123 stands inside the second, and the account fills the third padded with zeros,
    // 0000012345.
    EXPECT_EQ(avista(), QStringList{QStringLiteral("15/06|1|1|1|45|237123410180001235200000123455")});

    // The lookup's own starting condition (company 1) lists it; its row comes back.
    gDataDef = QDate(2024, 6, 20);
    // The steps inside the lookup are handed over before the click, because the click does not
    // return until the lookup closes.
    ui.expectModal(QStringLiteral("consulta_cheque_avista"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        kvt::test::expectAllHandlersWired(consulta);
        auto* grade = c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        EXPECT_EQ(c.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText(), QStringLiteral("Empresa"));
        // This stops the steps before item(0, 1) is read, which would be a null pointer in an
        // empty grid. It leaves just the lambda, so the test itself goes on after the click.
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("45,00"));
        c.focus(QStringLiteral("MSFlexGrid1")).enter();
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(texto(d, "msk_valor"), QStringLiteral("45,00"));
}

// An at-sight cheque another workstation changed or deleted while this screen showed it is never
// written back from the screen.
TEST_F(MovimentoChequeAvista, AChequeChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    // The second connection is dereferenced in the call below, so the test has to stop here when
    // it could not be opened.
    ASSERT_TRUE(outra);
    kvt::test::ConfereDuasEstacoes(
        {.grava =
             [] {
                 // The row is saved through the record and not typed, with zeros of 8, 10 and 12
                 // digits like those of a cheque without a reading. Its value of 10 differs from
                 // the 12 the other station writes and from the 25 typed on the screen, so the
                 // value found tells who wrote last.
                 cMovimentoChequeAvista m;
                 m.Empresa = 1;
                 m.DataEmissao = QDate(2024, 6, 15);
                 m.Periodo = QStringLiteral("1");
                 m.TipoMovimento = QStringLiteral("1");
                 m.Valor = kvt::Currency(10);
                 m.OrdemDigitacao = 1;
                 m.CodigoBarra1 = QStringLiteral("00000000");
                 m.CodigoBarra2 = QStringLiteral("0000000000");
                 m.CodigoBarra3 = QStringLiteral("000000000000");
                 ASSERT_TRUE(m.Incluir());
             },
         .tela = [] { return std::make_unique<movimento_cheque_avista>(); },
         .caixaAlterada = QStringLiteral("msk_valor"),
         .textoAlterado = QStringLiteral("25"),
         .perguntasExclusao = {{QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes}},
         .limpa = {QStringLiteral("DELETE FROM Movimento_Cheque_Avista")},
         .alteraLa = {QStringLiteral("UPDATE Movimento_Cheque_Avista SET Valor = 12")},
         .excluiLa = {QStringLiteral("DELETE FROM Movimento_Cheque_Avista")},
         .linhas = [this] { return avista(); }},
        *outra, ui);
}

}  // namespace
