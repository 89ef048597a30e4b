// The continuous-form register, its office-copy listing and the cheque receipts, played as the
// clerk plays them: keys, fields, the printer choice and the PDF files of each job.

#include "cheque_fixture.h"

#include "payables/cheque_emissao_formulario.h"
#include "payables/cheque_listagem.h"
#include "payables/recibo_cheques.h"

#include "support/duas_estacoes.h"
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace kvt::payables;
using kvt::print::PrintOperation;
using kvt::test::ChequeTest;
using kvt::test::ScreenDriver;

// Sets up cheques in the test database, works the screens through a ScreenDriver and judges them
// by stored rows, messages and the print log. The helpers save rows through the record classes, so
// a screen opened afterwards finds them as ordinary data. Answers to messages, the printer choice
// and the PDF name are queued on ui before the key that calls for them. Printer() is shared and
// its log is read as that of the last job, so a count or text must be checked before the next job
// starts.
class ChequeFormulario : public ChequeTest {
protected:
    // The number is kept as text, so leading zeros survive and matter to the order. The value
    // takes a dot for decimals and must parse, since the result is dereferenced unchecked. A
    // failed ASSERT leaves only this helper; the test that called it goes on.
    void formulario(const QDate& data, const char* numero, const char* valor, const char* nome, const char* historico,
                    int empresa = 1)
    {
        cChequeFormulario c;
        c.Empresa = empresa;
        c.DataEmissao = data;
        c.NumeroCheque = QString::fromLatin1(numero);
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        c.NomeFavorecido = QString::fromUtf8(nome);
        c.Historico = QString::fromUtf8(historico);
        ASSERT_TRUE(c.Incluir());
    }
    // Feeds the listing, which reads cheques issued and not the rows that formulario() saves. Here
    // the number is an integer, unlike the text number of the form cheque.
    void emitido(const QDate& data, int numero, const char* valor, const char* nome, int empresa = 1)
    {
        cChequeEmitidos c;
        c.Empresa = empresa;
        c.Data = data;
        c.Numero = numero;
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        c.Nome = QString::fromUtf8(nome);
        ASSERT_TRUE(c.Incluir());
    }
    static int conta(PrintOperation::Kind k)
    {
        int n = 0;
        // The comparison adds 1 when it holds and 0 when not.
        for (const PrintOperation& op : Printer().operations()) n += op.kind == k;
        return n;
    }
    // The screen active again once the printer choice it showed has gone, as after exec().
    static void reativa(QWidget& tela)
    {
        tela.activateWindow();
        ScreenDriver::settle();
    }
    // Texts come whole and in drawing order. contains() on this list wants an entire text, spaces
    // included, while filter() accepts a part of one.
    static QStringList textos()
    {
        QStringList t;
        for (const PrintOperation& op : Printer().operations())
            if (op.kind == PrintOperation::Kind::Text) t << op.text;
        return t;
    }
};

// Key order is company, date, then number as text. For company 1 the last row is "12" of 5 June,
// so 13 is proposed; going by the highest number, 900, would give 901.
TEST_F(ChequeFormulario, TheNextNumberFollowsTheLastChequeInKeyOrder)
{
    cChequeFormulario c;
    EXPECT_EQ(c.BuscaProximoNumero(1), 1);   // the first cheque of the company
    formulario(QDate(2024, 6, 1), "900", "10", "A", "H");
    formulario(QDate(2024, 6, 5), "12", "10", "B", "H");
    // Saved after "12" on the same day, so a search by order of insertion would end here and
    // propose 12.
    formulario(QDate(2024, 6, 5), "0000011", "10", "C", "H");   // "0000011" < "12" as text
    // Later and higher than the rest but of company 2: without the company condition the answer
    // would be 5001.
    formulario(QDate(2024, 6, 9), "5000", "10", "D", "H", 2);
    EXPECT_EQ(c.BuscaProximoNumero(1), 13) << "the last by date and number, not the highest";
}

// One long session in which each step starts from the state the step before left: browse, include,
// refuse, cancel, move and print. Moving a step changes what the later ones find.
TEST_F(ChequeFormulario, TheEntryScreenWithItsKeys)
{
    formulario(QDate(2024, 6, 5), "12", "10", "ANTIGO", "H");
    emissao_cheque_formulario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("ANTIGO"));
    d.key(Qt::Key_F2);
    // The stored "12" plus one. Number and date come filled in, which is why the focus waits at
    // the value.
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("13"));
    EXPECT_EQ(t.msk_data_emissao->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    // typeHere writes wherever the focus is, so this relies on the focus check above. Enter leaves
    // the field, and that turns "250.3" into "250,30" and writes the value in words.
    d.typeHere(QStringLiteral("250.3")).enter();
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("250,30"));
    EXPECT_EQ(t.lbl_extenso->text(), QStringLiteral("Duzentos e Cinquenta Reais e Trinta Centavos."));
    // With value and number given but no payee, F11 saves nothing and the entry stays open, so the
    // next lines complete the same cheque.
    ui.expectMessage(QStringLiteral("Informe o favorecido."));
    d.key(Qt::Key_F11);
    // Enter after the choice leads on to the history, where "VALE" is typed; the stored payee
    // shows that the chosen name reached the record.
    d.choose("cbo_favorecido", QStringLiteral("JOAO BATISTA")).enter();
    d.typeHere(QStringLiteral("VALE"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), emissao_cheque_formulario::Estado::Navegando);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT [Nome do Favorecido] FROM Cheque_Formulario WHERE "
                                                "[Numero do Cheque] = '13'"))
                  .toString(),
              QStringLiteral("JOAO BATISTA"));

    // A new cheque offers the last history typed; the same number on the same day is refused.
    d.key(Qt::Key_F2).replace("txt_numero", QStringLiteral("13")).replace("txt_valor", QStringLiteral("5"));
    // The history is filled when the focus reaches it, so the test has to enter the field before
    // reading it.
    d.replace("txt_favorecido", QStringLiteral("OUTRO")).focus("txt_historico");
    EXPECT_EQ(t.txt_historico->text(), QStringLiteral("VALE"));
    ui.expectMessage(QStringLiteral("Cheque Formulário já Cadastrado!"));
    d.key(Qt::Key_F11);
    // Still including after the refusal, so the clerk can correct the number, and F12 below is a
    // cancellation.
    EXPECT_EQ(t.estado(), emissao_cheque_formulario::Estado::Incluindo);
    // Cancelling shows the stored cheque, not the refused one.
    d.key(Qt::Key_F12);
    // The refused entry had "OUTRO" and 5; both must be gone from the fields, or the screen would
    // show values that no row holds.
    EXPECT_EQ(t.txt_favorecido->text(), QStringLiteral("JOAO BATISTA"));
    EXPECT_EQ(t.txt_valor->text(), QStringLiteral("250,30"));

    // Moving past the last shows "Fim de Arquivo." and stays on it.
    ui.expectMessage(QStringLiteral("Fim de Arquivo."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbExclamation);
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("13"));

    // F6 prints at the fixed positions of the form.
    aceitaImpressora();
    const QString pdf = salvaPdf("formulario.pdf");
    // The printer choice and the file name must already be queued, as the key runs the whole job
    // before it returns.
    d.key(Qt::Key_F6);
    EXPECT_TRUE(QFile::exists(pdf));
    const QString log = Printer().operationLog();
    EXPECT_TRUE(log.contains(QStringLiteral("text 14.000 0.000 Roman 16 regular \"250,30\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("text 0.500 2.500 Roman 14 regular \"JOAO BATISTA\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 12.000 3.400 Roman 14 regular \"junho\"")));
    EXPECT_EQ(auditorias(QStringLiteral("emissao_cheque_formulario"), 7), 1);
    EXPECT_EQ(auditorias(QStringLiteral("emissao_cheque_formulario"), 2), 0);
}

// Two workstations start a new form cheque and are both offered 13: the one saved second takes
// 14, as proposed again at its save.
TEST_F(ChequeFormulario, ANumberOfferedToTwoWorkstationsIsTakenOnceTheLaterSaveTakesTheNext)
{
    formulario(QDate(2024, 6, 5), "12", "10", "ANTIGO", "H");
    emissao_cheque_formulario t;
    ScreenDriver d(&t);
    d.key(Qt::Key_F2);
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("13"));
    // The connection is swapped just while the row is saved, and the open screen still shows 13
    // afterwards.
    naOutraEstacao([&] { formulario(QDate(2024, 6, 16), "13", "20", "OUTRA ESTACAO", "H"); });
    d.replace("txt_valor", QStringLiteral("5")).replace("txt_favorecido", QStringLiteral("JOAO BATISTA"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.estado(), emissao_cheque_formulario::Estado::Navegando);
    // The number was left as offered, so the save proposes again from the last row, now "13" of 16
    // June, and takes 14. A number typed by the clerk is refused instead, as in the entry test.
    EXPECT_EQ(t.txt_numero->text(), QStringLiteral("14"));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Cheque_Formulario WHERE [Numero do Cheque] = '13'")).toInt(), 1);
}

// Five cheques are stored and three qualify: 854 belongs to company 2 and 855 is dated after the
// period.
TEST_F(ChequeFormulario, TheListingPutsTwoFramedCopiesOnAPage)
{
    emitido(QDate(2024, 6, 3), 851, "100", "PRIMEIRO");
    emitido(QDate(2024, 6, 3), 852, "200", "SEGUNDO");
    emitido(QDate(2024, 6, 4), 853, "300", "TERCEIRO");
    emitido(QDate(2024, 6, 4), 854, "400", "DE OUTRA EMPRESA", 2);
    emitido(QDate(2024, 7, 1), 855, "500", "FORA DO PERIODO");
    listagem_cheque_formulario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data_emissao->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));
    // The period typed is 1 June to 31 May. The dates are compared when F6 is pressed, and the
    // refusal takes the focus to the final date.
    d.typeHere(QStringLiteral("01062024")).enter().typeHere(QStringLiteral("31052024")).enter();
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));
    d.replace("msk_data_final", QStringLiteral("30062024"));
    aceitaImpressora();
    salvaPdf("copias.pdf");
    d.key(Qt::Key_F6);
    // Three copies: two pages, a box and its title for each copy.
    EXPECT_EQ(conta(PrintOperation::Kind::NewPage), 1);
    EXPECT_EQ(conta(PrintOperation::Kind::Box), 3);
    EXPECT_EQ(conta(PrintOperation::Kind::Point), 3);
    EXPECT_EQ(textos().filter(QStringLiteral("CÓPIA DE CHEQUE EMITIDO (FORMULÁRIO)")).size(), 3);
    // The number is drawn with a leading space, and "853" without it would not match a whole text.
    EXPECT_TRUE(textos().contains(QStringLiteral(" 853")));
    EXPECT_FALSE(textos().contains(QStringLiteral("DE OUTRA EMPRESA")));
    const QString log = Printer().operationLog();
    // The second frame is the first moved down by 12: 2 to 14 and 12 to 24. A change to the
    // position of one copy must keep that distance for the other.
    EXPECT_TRUE(log.contains(QStringLiteral("box 0.000 2.000 20.000 12.000 w6")));
    EXPECT_TRUE(log.contains(QStringLiteral("box 0.000 14.000 20.000 24.000 w6")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 1.000 19.000 Arial 10 regular \"SEGUNDO\""))) << log.toStdString();
    // The month is filled with spaces to nine characters, "Junho" and four of them.
    EXPECT_TRUE(log.contains(QStringLiteral("text 9.500 8.000 Arial 10 regular \"Junho    \"")));
    reativa(t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));

    // A period without cheques prints nothing and says nothing.
    d.replace("msk_data_inicial", QStringLiteral("01012024")).replace("msk_data_final", QStringLiteral("31012024"));
    // Only the printer choice is answered; no PDF name is queued because no job should ask for
    // one.
    aceitaImpressora();
    // Earlier steps already left messages, so the count is compared with its value before the key
    // rather than with zero.
    const size_t avisos = ui.messages().size();
    d.key(Qt::Key_F6);
    // The three copies printed before must be gone from the log too.
    EXPECT_TRUE(Printer().operations().empty());
    EXPECT_EQ(ui.messages().size(), avisos);
}

// Adds cheques of the register to the fixture. Company 1 has 000009, 000010 and 000011, and
// company 2 has its own 000010 on the same day, so a receipt chosen by number alone would take one
// too many.
class RecibosCheque : public ChequeFormulario {
protected:
    void SetUp() override
    {
        ChequeFormulario::SetUp();
        cheque(QDate(2024, 6, 3), "000009", "100", "DISTRIBUIDORA PETRO SUL", "NF 9");
        cheque(QDate(2024, 6, 4), "000010", "1250.75", "COMPANHIA DE ENERGIA", "ENERGIA MAIO", "C");
        cheque(QDate(2024, 6, 4), "000010", "77", "DE OUTRA EMPRESA", "H", "A", 0, "4", 2);
        cheque(QDate(2024, 6, 4), "000011", "88", "FORA DA FAIXA", "H");
    }
    void faixa(ScreenDriver& d, const char* inicial, const char* final_)
    {
        d.replace("txt_cheque_inicial", QString::fromLatin1(inicial)).replace("txt_cheque_final", QString::fromLatin1(final_));
    }
};

TEST_F(RecibosCheque, TheRangeIsComparedAsTextAndEachFormReceiptIsItsOwnJob)
{
    frm_emissao_recibo_folhas t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cheque_inicial"));
    // As text "9" comes after "10", so the range is refused although it rises as numbers.
    faixa(d, "9", "10");
    ui.expectMessage(QStringLiteral("Número final deve ser maior que o número inicial."));
    d.key(Qt::Key_F6);
    // "0" does come before "10" as text, but a zero counts as no number given.
    faixa(d, "0", "10");
    ui.expectMessage(QStringLiteral("Informe o número inicial."));
    d.key(Qt::Key_F6);

    // Six digits take both cheques of the company, the cancelled one too: one job each.
    faixa(d, "000009", "000010");
    d.replace("msk_data_emissao", QStringLiteral("20062024"));
    aceitaImpressora();
    // Two names are queued because each receipt is a job with a file of its own; the second file
    // existing proves that both jobs ran.
    salvaPdf("recibo1.pdf");
    const QString segundo = salvaPdf("recibo2.pdf");
    d.click("cmd_imprimir");
    EXPECT_TRUE(QFile::exists(segundo));
    // The last job: the second cheque's receipt, dated from the screen.
    const QStringList t2 = textos();
    EXPECT_TRUE(t2.contains(QStringLiteral("1.250,75"))) << t2.join(u'|').toStdString();
    // The city is the company's and the day is the one typed on the screen, not the cheque's 4
    // June.
    EXPECT_TRUE(t2.contains(QStringLiteral("GOIANIA, 20 de junho de 2024.")));
    EXPECT_TRUE(t2.contains(QStringLiteral("COMPANHIA DE ENERGIA")));
    EXPECT_FALSE(t2.contains(QStringLiteral("DE OUTRA EMPRESA")));
    // One click leaves one audit row, even with two jobs.
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_recibo_folhas"), 7), 1);
    reativa(t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

// Here both receipts share one job, so one PDF name is enough and EndDoc comes once. The rows are
// form cheques; those of the register, saved by SetUp, take no part in the two receipts.
TEST_F(RecibosCheque, PlainSheetsAPageEachWithFrameAndCuttingLine)
{
    formulario(QDate(2024, 6, 3), "9", "50", "JOAO BATISTA", "VALE");
    formulario(QDate(2024, 6, 3), "10", "60", "PEDRO", "VALE");
    frm_emissao_recibo_formulario t;
    ScreenDriver d(&t);
    d.click("chk_formulario");
    faixa(d, "10", "9");   // as texts "10" comes first: both
    aceitaImpressora();
    salvaPdf("recibos.pdf");
    d.key(Qt::Key_F6);
    EXPECT_EQ(conta(PrintOperation::Kind::NewPage), 1) << "two receipts, no blank leaf after the last";
    EXPECT_EQ(conta(PrintOperation::Kind::EndDoc), 1);
    EXPECT_EQ(textos().filter(QStringLiteral("R E C I B O")).size(), 2);
    const QString log = Printer().operationLog();
    // The cutting line crosses the sheet at 13.7, below the frame, whose right side runs from 2 to
    // 12.
    EXPECT_TRUE(log.contains(QStringLiteral("line 0.000 13.700 20.000 13.700 w1"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("line 20.000 2.000 20.000 12.000 w8")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 9.500 8.000 Arial 10 regular \"Junho    \"")));
    EXPECT_TRUE(textos().contains(QStringLiteral("R$ 60,00")));
    EXPECT_TRUE(textos().contains(QStringLiteral("PEDRO")));
    d.click("cmd_sair");
    EXPECT_EQ(auditorias(QStringLiteral("frm_emissao_recibo_formulario"), 11), 1);
}

// A form cheque another workstation changed or deleted while this screen showed it is never
// written back from the screen.
TEST_F(ChequeFormulario, AChequeChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    // Held until the end of the test, because the check below works through this connection.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // Each row becomes number, value and payee in one string, so a value put back or a deleted row
    // restored shows as a difference.
    const auto cheques = [this] {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Numero do Cheque], Valor, [Nome do Favorecido] FROM Cheque_Formulario"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toCurrency().toPlainString() + u'|' + rs.at(r, 2).toString();
        return out;
    };
    // The two stations touch different fields: the screen edits the payee while the other sets
    // Valor from 10 to 12. A save of the whole record would bring back the 10 and go unnoticed if
    // only the payee were compared. The delete question is answered yes, so that only the changed
    // row can stop the deletion.
    kvt::test::ConfereDuasEstacoes(
        {.grava = [this] { formulario(QDate(2024, 6, 1), "900", "10", "FORNECEDOR", "H"); },
         .tela = [] { return std::make_unique<emissao_cheque_formulario>(); },
         .caixaAlterada = QStringLiteral("txt_favorecido"),
         .textoAlterado = QStringLiteral("OUTRO"),
         .perguntasExclusao = {{QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes}},
         .limpa = {QStringLiteral("DELETE FROM Cheque_Formulario")},
         .alteraLa = {QStringLiteral("UPDATE Cheque_Formulario SET Valor = 12")},
         .excluiLa = {QStringLiteral("DELETE FROM Cheque_Formulario")},
         .linhas = cheques},
        *outra, ui);
}

}  // namespace
