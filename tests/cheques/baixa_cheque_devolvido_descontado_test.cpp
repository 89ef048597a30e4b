// Discounted returned cheques: the settled row filed with the bank, agency, delivery and reason it
// holds, the employee's name cut to 30, and the reversal (the button only, F4 does nothing)
// giving the settled row back exactly; each move one transaction.

#include "cheques_fixture.h"

#include "cheques/baixa_cheque_devolvido_descontado.h"
#include "platform/db/conexao.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::cheques::baixa_cheque_devolvido_descontado;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Each test starts with one settled cheque stored and its text kept in antes_. That text is read
// back from the table and not taken from b_, so a reversal is measured against what the database
// really holds.
class DescontoChequeDevolvido : public ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        b_.Empresa = 1;
        b_.DataDigitacao = QDate(2024, 6, 14);
        b_.DataEmissao = QDate(2024, 6, 10);
        b_.CodigoBanco = 237;
        b_.NumeroConta = QStringLiteral("12345");
        // Given as 101, while the discounted row is expected to hold it with six digits, 000101.
        b_.NumeroCheque = QStringLiteral("101");
        b_.Periodo = QStringLiteral("2");
        b_.TipoMovimento = QStringLiteral("1");
        // Four decimals are two more than the screen shows: lbl_valor reads 150,25, but the
        // reversal has to bring back 150.2512.
        b_.Valor = *kvt::Currency::parse(QStringLiteral("150.2512"));
        b_.DataVencimento = QDate(2024, 6, 20);
        b_.Emitente = QStringLiteral("JOAO DA SILVA");
        b_.OrdemDigitacao = 3;
        b_.CodigoBarra1 = QStringLiteral("23712342");
        b_.CodigoBarra2 = QStringLiteral("0180000123");
        b_.CodigoBarra3 = QStringLiteral("000000123454");
        // Bank 237 followed by agency 0042, from which the discount must take the agency. The
        // first bar code holds 1234 in that place, so an agency read from there would be noticed.
        b_.BancoAgencia = QStringLiteral("2370042");
        b_.DataDevolucao = QDate(2024, 6, 12);
        b_.MotivoDevolucao = QStringLiteral("SEM FUNDOS");
        b_.RecebidoPor = QStringLiteral("ANA CAIXA");
        b_.DataPagamento = QDate(2024, 6, 13);
        // Cash and cheque add up to 150.26 and not to the cheque's 150.2512, so a reversal that
        // worked out these amounts again from the value would not match antes_.
        b_.ValorPagoDinheiro = *kvt::Currency::parse(QStringLiteral("100"));
        b_.ValorPagoChequeAVista = *kvt::Currency::parse(QStringLiteral("50.26"));
        b_.Situacao = 6;
        b_.CPFCNPJ = QStringLiteral("52998224725");
        ASSERT_TRUE(b_.Incluir());
        antes_ = baixado();
    }
    // Every column of the settled row, in order.
    QString baixado()
    {
        // Any count other than one comes back as text, such as "rows: 0", so the same string
        // comparison serves a missing row, a duplicate and the contents.
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM Baixa_Cheque_Devolvido"));
        if (rs.count() != 1) return QStringLiteral("rows: %1").arg(rs.count());
        cBaixaChequeDevolvido lido;
        lido.carregar(rs);
        QStringList out;
        // The columns come from the record's own declaration, so a column added there is compared
        // with no change here.
        for (const auto& c : cBaixaChequeDevolvido::declaracao().colunas) out << lido.valor(c.nome).display();
        return out.join(u'|');
    }
    bool desconta()
    {
        // Confirma is reached through && when the move reports Feita. Otherwise the transaction
        // ends unconfirmed with the function and what it wrote is undone, as
        // ARefusedRemovalUndoesTheDiscount shows.
        kvt::db::Transacao t(*gConexao);
        // The discount starts as a copy of the settled row; the employee's name and the payment
        // date are then set by the caller.
        Baixa_Cheque_Devolvido_Descontado d = Baixa_Cheque_Devolvido_Descontado::DoBaixado(b_);
        d.NomeFuncionario = QStringLiteral("CARLOS");
        d.DataPagamento = QDate(2024, 6, 14);
        return kvt::cheques::DescontaChequeDevolvido(b_, d) == kvt::records::Movimentacao::Feita && t.Confirma();
    }
    cBaixaChequeDevolvido b_;
    QString antes_;
};

TEST_F(DescontoChequeDevolvido, TheDiscountTakesTheSettledRowAndTheReversalGivesItBackExactly)
{
    ASSERT_TRUE(desconta());
    EXPECT_EQ(baixado(), QStringLiteral("rows: 0"));
    Baixa_Cheque_Devolvido_Descontado d;
    ASSERT_TRUE(d.LocalizarUltimo(1));
    EXPECT_EQ(d.NumeroBanco, 237);
    EXPECT_EQ(d.NumeroAgencia, QStringLiteral("0042"));
    EXPECT_EQ(d.NumeroCheque, QStringLiteral("000101"));
    // The dates change name on the way: the settled row's return date, 12/06, becomes the
    // delivery, and its payment date, 13/06, becomes the return date checked below. SetUp gives
    // them different days, so a swap would fail.
    EXPECT_EQ(d.DataEntrega, QDate(2024, 6, 12));
    EXPECT_EQ(d.Motivo, QStringLiteral("SEM FUNDOS"));
    EXPECT_EQ(d.CodigoFuncionario, 0);
    EXPECT_FALSE(d.Inativo);
    EXPECT_EQ(d.DataDevolucao, QDate(2024, 6, 13)) << "the settled row's payment date";

    baixa_cheque_devolvido_descontado tela;
    ScreenDriver d1(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Cheque Devolvido Descontado"));
    EXPECT_EQ(tela.lbl_banco->text(), QStringLiteral("237"));
    EXPECT_EQ(tela.lbl_valor->text(), QStringLiteral("150,25"));
    EXPECT_EQ(tela.cmd_excluir->text(), QStringLiteral("&Extornar"));

    // A 35-character name is kept as its first 30; a payment date before the delivery is refused.
    d1.key(QStringLiteral("cmd_novo"), Qt::Key_F3);
    d1.replace(QStringLiteral("txt_funcionario"), QStringLiteral("MARIA APARECIDA DOS SANTOS SOUZA X"));
    // The limit is the delivery date, 12/06, and it is inclusive: the 11th is refused here and the
    // 12th is saved below.
    d1.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("11062024"));
    ui.expectMessage(QStringLiteral("A data do pagamento deve ser maior ou igual que 12/06/2024."));
    d1.key(QStringLiteral("msk_data_pagamento"), Qt::Key_F11);
    d1.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("12062024"));
    d1.key(QStringLiteral("msk_data_pagamento"), Qt::Key_F11);
    ASSERT_TRUE(d.LocalizarUltimo(1));
    EXPECT_EQ(d.NomeFuncionario, QStringLiteral("MARIA APARECIDA DOS SANTOS SOU"));
    EXPECT_EQ(d.DataPagamento, QDate(2024, 6, 12));

    // F4 does nothing; the button reverses.
    d1.key(QStringLiteral("cmd_novo"), Qt::Key_F4);
    // Still no settled row, so the key did not start a reversal. The question is registered after
    // this check, for the button alone.
    EXPECT_EQ(baixado(), QStringLiteral("rows: 0"));
    ui.expectMessage(QStringLiteral("Deseja Realmente Extornar Este Registro?"), ui::vbYes);
    d1.click(QStringLiteral("cmd_excluir"));
    // Equal to the last digit, although the discounted row had its name and payment date changed
    // in between: those changes must not reach the settled row.
    EXPECT_EQ(baixado(), antes_);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Baixa_Cheque_Devolvido_Descontado")).toInt(), 0);
    // The one discounted cheque is gone, so there is nothing left to change.
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());
}

TEST_F(DescontoChequeDevolvido, ARefusedRemovalUndoesTheDiscount)
{
    // PostgreSQL needs a function for the trigger to call, while SQLite raises the error in the
    // trigger body. Both refuse the DELETE alone and let an insert in the discounted table
    // through, so the final count of 0 shows that such a copy was undone.
    if (kvt::test::onPostgres()) {
        db->ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION recusa_exclusao() RETURNS trigger AS "
                                      "$$ BEGIN RAISE EXCEPTION 'recusada'; END $$ LANGUAGE plpgsql"));
        db->ExecutaSQL(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON baixa_cheque_devolvido"
                                      " FOR EACH ROW EXECUTE FUNCTION recusa_exclusao()"));
    } else {
        db->ExecutaSQL(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON baixa_cheque_devolvido"
                                      " BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
    }
    EXPECT_FALSE(desconta());
    EXPECT_EQ(baixado(), antes_);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Baixa_Cheque_Devolvido_Descontado")).toInt(), 0);
}

}  // namespace
