// The payment of returned cheques: the settled row is the returned cheque with situation 6 and
// the payment, its alteration changes only the payment, a cent short is refused, and the reversal
// brings the cheque back (situation 6). Each move is one transaction: a removal refused undoes
// the copy.

#include "cheques_fixture.h"

#include "cheques/movimento_cheque_devolvido_baixado.h"
#include "platform/db/conexao.h"
#include "records/cBancos.h"
#include "records/cSituacaoChequeDevolvido.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::cheques::movimento_cheque_devolvido_baixado;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Every test starts with one returned cheque of 150,25 in situation 1 and no settled row. liquida
// moves it to the settled table without a screen, and conta and baixado tell on which side the
// cheque is and with what payment.
class BaixaChequeDevolvido : public ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        cBancos b;
        b.Codigo = 237;
        b.Nome = QStringLiteral("BRADESCO");
        ASSERT_TRUE(b.Incluir());
        // Both situations are needed: 1 is the one the cheque starts in and the one a test picks
        // in the list, and 6 is the one a settled cheque shows as PAGO.
        for (auto [codigo, nome] : {std::pair{1, "EM PODER DO POSTO"}, std::pair{6, "PAGO"}}) {
            cSituacaoChequeDevolvido s;
            s.Codigo = codigo;
            s.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(s.Incluir());
        }
        // The tests lean on two of these values: 150.25 is the least payment accepted, and the
        // return date, 12/06, is the earliest payment date accepted.
        d_.Empresa = 1;
        d_.DataDigitacao = QDate(2024, 6, 14);
        d_.DataEmissao = QDate(2024, 6, 10);
        d_.CodigoBanco = 237;
        d_.NumeroConta = QStringLiteral("12345");
        d_.NumeroCheque = QStringLiteral("101");
        d_.Periodo = QStringLiteral("2");
        d_.TipoMovimento = QStringLiteral("1");
        d_.Valor = *kvt::Currency::parse(QStringLiteral("150.25"));
        d_.DataVencimento = QDate(2024, 6, 20);
        d_.Emitente = QStringLiteral("JOAO DA SILVA");
        d_.OrdemDigitacao = 1;
        d_.CodigoBarra1 = QStringLiteral("00000000");
        d_.CodigoBarra2 = QStringLiteral("0000000000");
        d_.CodigoBarra3 = QStringLiteral("000000000000");
        d_.BancoAgencia = QStringLiteral("0000000");
        d_.DataDevolucao = QDate(2024, 6, 12);
        d_.MotivoDevolucao = QStringLiteral("SEM FUNDOS");
        d_.Situacao = 1;
        d_.CPFCNPJ = QStringLiteral("52998224725");
        ASSERT_TRUE(d_.Incluir());
    }
    // Settles the returned cheque as the screen's Ok does, in one transaction.
    bool liquida(const char* dinheiro)
    {
        // Leaving before Confirma drops the transaction unconfirmed, and with it whatever the
        // settlement had already written. That is why a failure can return at once, with nothing
        // to undo by hand.
        kvt::db::Transacao t(*gConexao);
        QString falha;
        // The money is parsed with a point as separator and the result is dereferenced, so the
        // text must be a valid number. The two parts left empty, at sight and post-dated, come
        // back as 0 in baixado.
        const kvt::cheques::PagamentoDevolvido p{QStringLiteral("ANA CAIXA"), QDate(2024, 6, 13),
                                                 *kvt::Currency::parse(QString::fromLatin1(dinheiro)), {}, {}};
        if (!kvt::cheques::LiquidaChequeDevolvido(d_, p, &falha)) return false;
        return t.Confirma();
    }
    int conta(const char* tabela)
    {
        // A table name cannot be a bound parameter, so it is joined to the text. The callers pass
        // literals.
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)).toInt();
    }
    // "situation|receiver|paid on|cash|at sight|post-dated|value|reason" of the settled row.
    QString baixado()
    {
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Situacao, [Recebido Por], [Data do Pagamento], [Valor Pago Dinheiro], [Valor Pago Cheque a Vista],"
            " [Valor Pago Cheque a Prazo], Valor, [Motivo da Devolucao] FROM Baixa_Cheque_Devolvido"));
        // With no row, or more than one, the count itself is returned. A comparison that fails
        // then shows, for example, "rows: 0" instead of reading a row that is not there.
        if (rs.count() != 1) return QStringLiteral("rows: %1").arg(rs.count());
        return QStringList{rs.at(0, 0).toString(), rs.at(0, 1).toString(), rs.at(0, 2).toDate().toString(QStringLiteral("dd/MM")),
                           rs.at(0, 3).toCurrency().toPlainString(), rs.at(0, 4).toCurrency().toPlainString(),
                           rs.at(0, 5).toCurrency().toPlainString(), rs.at(0, 6).toCurrency().toPlainString(),
                           rs.at(0, 7).toString()}
            .join(u'|');
    }
    // Kept after SetUp because liquida hands this record to the settlement, and because the
    // reversal is checked against its values.
    cMovimentoChequeDevolvido d_;
};

TEST_F(BaixaChequeDevolvido, AlteringChangesOnlyThePaymentAndACentShortIsRefused)
{
    // 160 is 9,75 more than the cheque. Paying over the value is accepted, and the settled row
    // keeps both amounts, 160 and 150.25.
    ASSERT_TRUE(liquida("160"));
    EXPECT_EQ(conta("Movimento_Cheque_Devolvido"), 0);
    EXPECT_EQ(baixado(), QStringLiteral("6|ANA CAIXA|13/06|160|0|0|150.25|SEM FUNDOS"));

    // Built after the settlement, so that the screen opens already showing the settled row.
    movimento_cheque_devolvido_baixado tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Cheque Devolvido"));
    EXPECT_EQ(tela.lbl_valor->text(), QStringLiteral("150,25"));
    EXPECT_EQ(tela.dtcboSituacao->currentText(), QStringLiteral("PAGO"));
    EXPECT_EQ(tela.cmd_excluir->text(), QStringLiteral("&Estornar"));

    d.key(QStringLiteral("cmd_novo"), Qt::Key_F3);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValorPagoDinheiro"));
    // 100,00 + 50,24 with the third box empty gives 150,24, one cent below 150,25. The empty box
    // counts as zero and is rewritten as 0,00, and the focus returns to the first of the three
    // amounts.
    d.replace(QStringLiteral("txtValorPagoDinheiro"), QStringLiteral("100"));
    d.replace(QStringLiteral("txtValorPagoChequeVista"), QStringLiteral("50,24"));
    d.replace(QStringLiteral("txtValorPagoChequePrazo"), QString());
    ui.expectMessage(QStringLiteral("O valor do pagamento deve ser maior ou igual que 150,25."));
    d.key(QStringLiteral("txtValorPagoChequePrazo"), Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValorPagoDinheiro"));
    EXPECT_EQ(tela.txtValorPagoChequePrazo->text(), QStringLiteral("0,00"));
    // The exact value passes; a situation chosen in the list is not saved.
    d.choose(QStringLiteral("dtcboSituacao"), QStringLiteral("EM PODER DO POSTO"));
    // 12/06 is the return date itself, the first day accepted. With 0,01 in the last box the sum
    // reaches exactly 150,25 and the alteration goes through, while the situation stays 6 although
    // 1 was chosen.
    d.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("12062024"));
    d.replace(QStringLiteral("txtValorPagoChequePrazo"), QStringLiteral("0,01"));
    d.key(QStringLiteral("txtValorPagoChequePrazo"), Qt::Key_F11);
    EXPECT_EQ(baixado(), QStringLiteral("6|ANA CAIXA|12/06|100|50.24|0.01|150.25|SEM FUNDOS"));

    // A payment date before the return date is refused.
    d.key(QStringLiteral("cmd_novo"), Qt::Key_F3);
    // One day before the return date. The amounts are already enough from the alteration above, so
    // the date is what is refused, and the focus stays in its box.
    d.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("11062024"));
    ui.expectMessage(QStringLiteral("A data do pagamento deve ser maior ou igual que 12/06/2024."));
    d.key(QStringLiteral("msk_data_pagamento"), Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_pagamento"));
    d.key(QStringLiteral("msk_data_pagamento"), Qt::Key_F12);
}

// The payment date typed as the clerk does, Enter from "Recebido por" and the digits: they land
// whole in the box, over the date it showed from its first position, and the date stored is the
// one the box shows (the day and month typed over a whole date keep its year).
TEST_F(BaixaChequeDevolvido, TheDigitsTypedAfterEnterLandWholeInThePaymentDate)
{
    ASSERT_TRUE(liquida("160"));
    movimento_cheque_devolvido_baixado tela;
    ScreenDriver d(&tela);
    struct Caso {
        const char* digitos;
        const char* mostrado;
        const char* mensagem;   // null: stored
    };
    // The order of the cases matters. The first replaces 13/06 with a whole date, and the second
    // starts from the 15/06/2024 it stored, so typing 1406 has to change the day and keep the
    // month and year.
    for (const Caso c : {Caso{"15062024", "15/06/2024", nullptr}, Caso{"1406", "14/06/2024", nullptr}}) {
        SCOPED_TRACE(c.digitos);
        d.key(QStringLiteral("cmd_novo"), Qt::Key_F3);
        // The date box is reached by Enter from the box before it, because the position the cursor
        // takes on arrival is what decides where the digits land.
        d.focus(QStringLiteral("txt_recebido_por")).enter();
        ASSERT_EQ(d.focusedName(), QStringLiteral("msk_data_pagamento"));
        d.typeHere(QString::fromLatin1(c.digitos));
        EXPECT_EQ(tela.msk_data_pagamento->displayText().remove(u' '), QString::fromLatin1(c.mostrado));
        if (c.mensagem) {
            ui.expectMessage(QString::fromUtf8(c.mensagem));
            d.key(Qt::Key_F11);
            EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_pagamento"));
            d.key(Qt::Key_F12);
            continue;
        }
        d.enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtValorPagoDinheiro"));
        d.key(Qt::Key_F11);
        // The first five characters of the date shown, 15/06 out of 15/06/2024, are the form
        // baixado prints. The rest of the row must be as it was settled, with 160 in cash.
        EXPECT_EQ(baixado(), QStringLiteral("6|ANA CAIXA|%1|160|0|0|150.25|SEM FUNDOS").arg(QString::fromLatin1(c.mostrado).left(5)));
    }
}

TEST_F(BaixaChequeDevolvido, TheReversalBringsTheChequeBackWithSituationSix)
{
    ASSERT_TRUE(liquida("150.25"));
    movimento_cheque_devolvido_baixado tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("Deseja Realmente Extornar Este Registro?"), ui::vbYes);
    d.key(QStringLiteral("cmd_novo"), Qt::Key_F4);
    EXPECT_EQ(conta("Baixa_Cheque_Devolvido"), 0);
    cMovimentoChequeDevolvido volta;
    // The cheque is loaded again into a new record by company, issue date, account and number, so
    // the comparisons are made with what the reversal stored. The situation is the 6 of the
    // settled row, not the 1 the cheque had before it.
    ASSERT_TRUE(volta.LocalizarCodigo(1, d_.DataEmissao, d_.NumeroConta, d_.NumeroCheque));
    EXPECT_EQ(volta.Situacao, 6);
    EXPECT_EQ(volta.Valor, d_.Valor);
    EXPECT_EQ(volta.MotivoDevolucao, d_.MotivoDevolucao);
    EXPECT_EQ(volta.CPFCNPJ, d_.CPFCNPJ);
    EXPECT_FALSE(tela.cmd_alterar->isEnabled()) << "no settled cheque left";
}

// A removal the database refuses undoes the copy, both ways: the cheque is never in both tables.
TEST_F(BaixaChequeDevolvido, ARefusedRemovalUndoesTheCopy)
{
    // The trigger refuses just the DELETE, so the copy into the other table has already been
    // accepted when the move fails. PostgreSQL needs a function for the trigger to call, while
    // SQLite takes the refusal in the trigger's own body.
    const auto recusa = [this](const char* tabela) {
        const QString t = QString::fromLatin1(tabela);
        if (kvt::test::onPostgres()) {
            db->ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION recusa_exclusao() RETURNS trigger AS "
                                          "$$ BEGIN RAISE EXCEPTION 'recusada'; END $$ LANGUAGE plpgsql"));
            db->ExecutaSQL(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON ") + t +
                           QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION recusa_exclusao()"));
        } else {
            db->ExecutaSQL(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON ") + t +
                           QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        }
    };
    const auto libera = [this](const char* tabela) {
        // PostgreSQL wants the table named when a trigger is dropped, and SQLite does not accept
        // it. The function stays behind, which is why it is made with CREATE OR REPLACE.
        db->ExecutaSQL(QStringLiteral("DROP TRIGGER recusa") +
                       (kvt::test::onPostgres() ? QStringLiteral(" ON ") + QString::fromLatin1(tabela) : QString()));
    };
    recusa("movimento_cheque_devolvido");
    EXPECT_FALSE(liquida("150.25"));
    EXPECT_EQ(conta("Movimento_Cheque_Devolvido"), 1);
    EXPECT_EQ(conta("Baixa_Cheque_Devolvido"), 0);
    // The trigger has to go before the next settlement, which deletes from this same table, and
    // before the second recusa, since SQLite does not take two triggers of one name.
    libera("movimento_cheque_devolvido");

    ASSERT_TRUE(liquida("150.25"));
    // Set after the settlement, so that what it refuses is the reversal's own DELETE. The screen
    // asks first and then tells the failure, and the cheque remains on the settled side alone.
    recusa("baixa_cheque_devolvido");
    movimento_cheque_devolvido_baixado tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("Deseja Realmente Extornar Este Registro?"), ui::vbYes);
    ui.expectMessage(QStringLiteral("Cheque Baixado Devolvido não excluido!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_F4);
    EXPECT_EQ(conta("Movimento_Cheque_Devolvido"), 0);
    EXPECT_EQ(conta("Baixa_Cheque_Devolvido"), 1);
    libera("baixa_cheque_devolvido");
}

}  // namespace
