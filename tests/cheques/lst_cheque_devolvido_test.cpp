// The returned-cheque lists: the recorded range, the situation, the detailed lines, the receiver
// compared as typed, a bank or situation gone from its register, the amount paid against the
// table's sums, and the discounted cheques by their active mark with the employee's name.

#include "cheques_fixture.h"

#include "cheques/lst_cheque_devolvido.h"
#include "platform/format.h"
#include "records/cBaixaChequeDevolvido.h"
#include "records/cBaixaChequeDevolvidoDescontado.h"
#include "records/cBancos.h"
#include "records/cMovimentoChequeDevolvido.h"
#include "records/cSituacaoChequeDevolvido.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::test::ScreenDriver;

// Checks three screens over returned cheques: those still open, those paid and those discounted
// from employees. SetUp registers two banks and two situations, and the tests store cheques
// through the helpers or directly, then print with F9 and search the script. Codes left out of the
// registers are used on purpose, to show that a missing name does not drop a cheque. Each F9 that
// prints needs its printer and preview answers queued first.
class LstChequeDevolvido : public kvt::test::ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        for (auto [codigo, nome] : {std::pair{1, "BANCO DO BRASIL"}, std::pair{237, "BRADESCO"}}) {
            cBancos b;
            b.Codigo = codigo;
            b.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(b.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{1, "SEM FUNDOS"}, std::pair{2, "SUSTADO"}}) {
            cSituacaoChequeDevolvido s;
            s.Codigo = codigo;
            s.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(s.Incluir());
        }
    }
    // Fills the fields that the open and the paid records have in common, so one body serves both
    // types; the caller adds its own fields and stores the record.
    template <class R>
    static void preenche(R& c, const QDate& digitacao, int banco, int situacao, const char* valor, const char* emitente)
    {
        // Each record type has its own counter, since a static in a template belongs to one
        // instantiation, and it is not reset between tests. The first row takes 500 % 7 = 3, so it
        // is issued on 4 May, and then number 501. One more call ahead of the others moves the
        // numbers and issue dates of the rows after it, and with them the totals and golden texts.
        static int seq = 500;
        c.Empresa = 1;
        c.DataDigitacao = digitacao;
        c.DataEmissao = QDate(2024, 5, 1).addDays(seq % 7);
        c.CodigoBanco = banco;
        c.NumeroConta = QStringLiteral("778899");
        c.NumeroCheque = QString::number(++seq);
        c.Periodo = QStringLiteral("2");
        c.TipoMovimento = QStringLiteral("1");
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        c.DataVencimento = QDate(2024, 5, 31);
        c.Emitente = QString::fromLatin1(emitente);
        c.OrdemDigitacao = seq;
        c.DataDevolucao = QDate(2024, 6, 10);
        c.MotivoDevolucao = QStringLiteral("ALINEA 11");
        c.Situacao = situacao;
    }
    static void devolvido(const QDate& digitacao, int banco, int situacao, const char* valor, const char* emitente)
    {
        cMovimentoChequeDevolvido c;
        preenche(c, digitacao, banco, situacao, valor, emitente);
        ASSERT_TRUE(c.Incluir());
    }
    // The face value and the amount paid are kept apart: valor is the cheque, and dinheiro plus
    // vista is what came in. The post-dated share is set to zero, so the paid total is the sum of
    // those two.
    static void pago(const QDate& pagamento, int banco, const char* valor, const char* dinheiro, const char* vista,
                     const QString& recebido)
    {
        cBaixaChequeDevolvido c;
        preenche(c, QDate(2024, 6, 1), banco, 1, valor, "MARIA PAGADORA");
        c.DataPagamento = pagamento;
        c.ValorPagoDinheiro = *kvt::Currency::parse(QString::fromLatin1(dinheiro));
        c.ValorPagoChequeAVista = *kvt::Currency::parse(QString::fromLatin1(vista));
        c.ValorPagoChequeAPrazo = kvt::Currency{};
        c.RecebidoPor = recebido;
        ASSERT_TRUE(c.Incluir());
    }
    // Takes UTF-8 and searches in Latin-1, the character set of the script.
    bool tem(const char* parte) const { return respostas.roteiro.contains(QString::fromUtf8(parte).toLatin1()); }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(LstChequeDevolvido, TheRecordedRangeAndTheSituationChooseAndAGoneBankIsStillListed)
{
    devolvido(QDate(2024, 6, 14), 1, 1, "100", "ANTONIO");
    devolvido(QDate(2024, 6, 14), 999, 2, "50.5", "BEATRIZ");   // its bank is not registered
    devolvido(QDate(2024, 6, 13), 237, 7, "25", "CARLOS");      // nor its situation
    devolvido(QDate(2024, 6, 15), 1, 1, "1000", "DEPOIS");      // recorded the day after
    kvt::cheques::lst_cheque_devolvido tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("13/06/2024"));
    d.click(QStringLiteral("chk_detalhado"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    // Counting starts here, so the inserts and the opening of the screen stay out of it.
    db->resetStatementCount();
    d.key(QStringLiteral("cboSituacao"), Qt::Key_F9);
    // One query whatever the number of cheques (names joined), and three audit rows: the preview's
    // and the activations on return from the printer choice and from the preview.
    EXPECT_EQ(db->statementCount(), 1 + 3);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Cheque Devolvido"));
    // The upper date leaves out the 1000 recorded on the 15th: 100 + 50.50 + 25 = 175.50. No lower
    // date is needed, as no row is older than the range.
    const QString soma = Format(db->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Cheque_Devolvido"
                                                                  " WHERE [Data de Digitacao] <= '2024-06-14'"))
                                    .toCurrency(),
                                QStringLiteral("###,###,##0.00"));
    // The 26,00 is the mean number of days from issue to due date. The rows are issued on 4, 5 and
    // 6 May and due on 31 May, so (27 + 26 + 25) / 3 = 26.
    EXPECT_TRUE(tem(("*** TOTAL |26,00|" + soma.rightJustified(14) + " |            | NÚMERO DE CHEQUES        3").toUtf8().constData()));
    EXPECT_FALSE(tem("DEPOIS"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_cheque_devolvido_detalhado.txt"), respostas.roteiro));
    // One situation: only its cheques, and its name heads the list.
    d.choose(QStringLiteral("cboSituacao"), QStringLiteral("SUSTADO"));
    // The answers are queued afresh for the second printing on the same screen.
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("cboSituacao"), Qt::Key_F9);
    EXPECT_TRUE(tem("| Situacao....: SUSTADO"));
    // Only the cheque of bank 999 has situation 2, so a missing bank does not hide it here either.
    EXPECT_TRUE(tem("NÚMERO DE CHEQUES        1"));
}

TEST_F(LstChequeDevolvido, ThePaidListShowsTheAmountPaidAndTheReceiverAsTyped)
{
    // Three receivers that are close but not equal: the name with its apostrophe, the name without
    // it, and a longer text that begins with the first and has quotes of its own. A filter on the
    // first must find one cheque, not two or three.
    pago(QDate(2024, 6, 14), 237, "200", "100", "50", QStringLiteral("D'ÁVILA"));
    pago(QDate(2024, 6, 14), 1, "80", "80", "0", QStringLiteral("DAVILA"));
    pago(QDate(2024, 6, 14), 1, "90", "90", "0", QStringLiteral("D'ÁVILA' OR '1'='1"));
    struct Caso {
        const char* recebido;
        const char* total;
        const char* quantos;
    };
    // The blanks around the typed name are dropped before comparing, so it finds the first cheque:
    // 100 + 50 = 150. An empty receiver means no filter: 150 + 80 + 90 = 320 over 3 cheques.
    for (const Caso& c : {Caso{"  D'ÁVILA  ", "150,00", "1"}, Caso{"", "320,00", "3"}}) {
        SCOPED_TRACE(c.recebido);
        kvt::cheques::lst_baixa_cheque_devolvido tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("14/06/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
        // Enter leaves the final date for the receiver, and typeHere below writes wherever the
        // focus is, so the focus is checked in between.
        d.enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_recebido_por"));
        d.typeHere(QString::fromUtf8(c.recebido));
        d.click(QStringLiteral("chk_detalhado"));
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("txt_recebido_por"), Qt::Key_F9);
        EXPECT_TRUE(tem((QByteArray("|") + QByteArray(c.total).rightJustified(14) + " |            | NÚMERO DE CHEQUES        " +
                         c.quantos)
                            .constData()));
        // Tests the first character: the empty name skips this part, so the golden text belongs to
        // the filtered list alone.
        if (*c.recebido) {
            // 100,00 in cash and 50,00 by cheque: 150,00 paid, its face value on the detailed line.
            EXPECT_TRUE(tem("|        150,00 | 31/05/2024 | MARIA PAGADORA"));
            EXPECT_TRUE(tem("|        200,00 |            | D'ÁVILA  "));
            EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_baixa_cheque_devolvido_recebido.txt"), respostas.roteiro));
        }
    }
}

TEST_F(LstChequeDevolvido, TheDiscountedListChoosesByTheMarkAndNamesTheEmployee)
{
    struct Linha {
        int dia, funcionario;
        bool inativo;
        const char* valor;
    };
    // The three rows differ in mark, employee and value, and the values 10, 20 and 40 give a
    // different sum for each choice, so a total shows which rows were taken. Employee 99 is the
    // one printed as not registered.
    for (const Linha& l : {Linha{3, 7, false, "10"}, Linha{5, 99, true, "20"}, Linha{9, 7, true, "40"}}) {
        Baixa_Cheque_Devolvido_Descontado c;
        c.Empresa = 1;
        c.NumeroBanco = 237;
        c.NumeroAgencia = QStringLiteral("1234");
        c.NumeroCheque = QString::number(l.dia);
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(l.valor));
        c.Emitente = QStringLiteral("EMITENTE ") + QString::number(l.dia);
        c.DataEntrega = QDate(2024, 6, l.dia);
        c.Motivo = QStringLiteral("DESCONTO EM FOLHA");
        c.CodigoFuncionario = l.funcionario;
        c.DataPagamento = QDate(2024, 6, l.dia);
        c.Inativo = l.inativo;
        ASSERT_TRUE(c.Incluir());
    }
    // Built after the rows are stored: the dates it opens with, 3 and 9 June, are those of the
    // earliest and latest row.
    kvt::cheques::lst_baixa_cheque_devolvido_descontado tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.msk_data_i->text(), QStringLiteral("03/06/2024"));
    EXPECT_EQ(tela.msk_data_f->text(), QStringLiteral("09/06/2024"));
    EXPECT_EQ(tela.cbo_inativo->currentText(), QStringLiteral("Geral"));
    struct Caso {
        const char* escolha;
        const char* total;
    };
    // "Sim" takes the inactive rows, 20 + 40 = 60, "Não" the active one, 10, and "Geral" all
    // three, 70.
    for (const Caso& c : {Caso{"Geral", "70,00"}, Caso{"Sim", "60,00"}, Caso{"Não", "10,00"}}) {
        SCOPED_TRACE(c.escolha);
        d.choose(QStringLiteral("cbo_inativo"), QString::fromUtf8(c.escolha));
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("cbo_inativo"), Qt::Key_F9);
        EXPECT_TRUE(tem((QByteArray("*** TOTAL |") + QByteArray(c.total).rightJustified(11) + " |").constData()));
        // Wrapped in QByteArray so that == compares the text; between two plain char pointers it
        // would compare addresses.
        const bool sim = QByteArray(c.escolha) == "Sim";
        const bool nao = QByteArray(c.escolha) == "Não";
        EXPECT_EQ(tem("|I|"), !nao);
        EXPECT_EQ(tem("|A|"), !sim);
        // The unregistered employee is on an inactive row, so it is looked for only when those are
        // listed.
        if (!nao) EXPECT_TRUE(tem("| 99|** Não Cadastrado **  |"));
        if (QByteArray(c.escolha) == "Geral")
            EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_baixa_cheque_devolvido_descontado.txt"), respostas.roteiro));
    }
}

}  // namespace
