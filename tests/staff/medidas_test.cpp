// Warnings and suspensions: the entry screen's checks, moves and deletion; the letters, which
// record the measure whether previewed or printed.

#include "folha_fixture.h"

#include "platform/clock.h"
#include "records/cMovimentoAdvertenciaSuspencao.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "staff/emissao_advertencia_suspencao.h"
#include "staff/movimento_advertencia_suspencao.h"
#include "staff/telas_staff.h"
#include "support/golden.h"
#include "support/duas_estacoes.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using kvt::shell::TelaCadastro;
using kvt::staff::movimento_advertencia_suspencao;
using kvt::test::ScreenDriver;

// The entry screen and the two letters write to the same table, so the tests act on a screen and
// then compare medidas() with the rows expected. A date and an employee identify a measure:
// recording a second one is refused on the entry screen, while a letter replaces the one it finds.
class Medidas : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        FolhaTest::SetUp();
        kvt::clock::set(QDateTime(QDate(2005, 3, 15), QTime(10, 0)));
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
        // The codes 1 and 2 given here are the employee numbers in the rows that medidas()
        // returns.
        funcionario({1, QStringLiteral("ANA PAULA"), "1500.00"});
        funcionario({2, QStringLiteral("BRUNO LIMA"), "1500.00"});
        kvt::staff::registraTelasStaff();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    void TearDown() override
    {
        kvt::clock::reset();
        FolhaTest::TearDown();
    }
    // The company's measures: yyyy-mm-dd|employee|type|days|reason 1|reason 2.
    QStringList medidas()
    {
        // Reads through the fixture's own connection and not through gConexao, which one test
        // points elsewhere for a while. The order by date and employee keeps the comparisons
        // independent of the order of insertion.
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, [Codigo do Funcionario], Tipo, Dias, [Motivo 1], [Motivo 2]"
            " FROM Movimento_Advertencia_Suspencao ORDER BY Data, [Codigo do Funcionario]"));
        for (int r = 0; r < rs.count(); ++r)
            out << QStringList{rs.at(r, 0).toDate().toString(Qt::ISODate), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
                               rs.at(r, 3).toString(), rs.at(r, 4).toString(), rs.at(r, 5).toString()}
                       .join(u'|');
        return out;
    }
    // Writes the record directly, without the screen's checks, to prepare what a test finds
    // already there. The second reason is not set, so these rows end in an empty field.
    void medida(int funcionario, QDate dia, const char* tipo, int dias, const char* motivo)
    {
        cMovimentoAdvertenciaSuspencao m;
        m.Empresa = 1;
        m.Data = dia;
        m.CodigoFuncionario = funcionario;
        m.Tipo = QString::fromLatin1(tipo);
        m.Dias = dias;
        m.Motivo1 = QString::fromUtf8(motivo);
        ASSERT_TRUE(m.Incluir());
    }
};

TEST_F(Medidas, EntryTypedWithEnterAndItsChecksInOrder)
{
    movimento_advertencia_suspencao t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // With no measure recorded there is nothing to alter: the screen starts on the new-record
    // button and the alteration button is disabled.
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_FALSE(t.cmd_alterar->isEnabled());

    d.key(Qt::Key_F2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    EXPECT_TRUE(t.opt_advertencia->isChecked());
    // One refused attempt: what is typed first, the message then expected, and the box that must
    // receive the focus.
    struct Passo {
        std::function<void()> digita;
        const char* mensagem;
        const char* foco;
    };
    // The steps build on each other, so their order matters: each corrects what the previous
    // message complained of and leaves the next fault in place. The suspension is refused for
    // having no days, then the warning for having 3, and once the days are cleared the missing
    // reason is reached.
    const std::vector<Passo> passos = {
        {[] {}, "Informe a data.", "msk_data"},
        {[&] { d.type("msk_data", "07032005"); }, "Escolha o funcionário.", "dbcbo_funcionario"},
        {[&] {
             d.choose("dbcbo_funcionario", "BRUNO LIMA");
             d.focus("opt_suspensao").key(Qt::Key_Space);
         },
         "Informe os dias de suspenção.", "txt_dias"},
        {[&] {
             d.focus("opt_advertencia").key(Qt::Key_Space);
             d.type("txt_dias", "3");
         },
         "Advertência não pode ter dias.", "txt_dias"},
        {[&] { d.replace("txt_dias", ""); }, "Informe o motivo.", "txt_motivo_1"},
    };
    for (const Passo& p : passos) {
        p.digita();
        // The message is announced before F11, since it appears while the key is being handled.
        ui.expectMessage(QString::fromUtf8(p.mensagem));
        d.key(Qt::Key_F11);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!")) << p.mensagem;
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(p.foco)) << p.mensagem;
        // A refusal must leave the inclusion open, with what was typed still there for the next
        // step.
        EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    }
    EXPECT_TRUE(medidas().isEmpty());

    // Days take digits only; Enter walks the reasons down to Ok. A warning with the days empty
    // is accepted.
    d.focus("txt_dias").typeHere("a1").key(Qt::Key_Backspace);
    // The letter is dropped and the 1 is accepted, so one Backspace empties the box; had the
    // letter been taken, it would still be there.
    EXPECT_EQ(t.txt_dias->text(), QString());
    d.focus("txt_motivo_1").typeHere("CHEGOU \"ATRASADO\"").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_motivo_2"));
    // The first Enter leaves the second reason; the other two pass over boxes left empty.
    d.typeHere("TRES VEZES").enter().enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.enter();
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Navegando);
    // The quotation marks must reach the table as typed, neither doubled nor lost, and the empty
    // days are stored as 0.
    EXPECT_EQ(medidas(), QStringList{QStringLiteral("2005-03-07|2|A|0|CHEGOU \"ATRASADO\"|TRES VEZES")});
    EXPECT_EQ(t.txt_dias->text(), QString());   // 0 days show empty

    // The same day and employee again is refused when the list is left.
    d.key(Qt::Key_F2).type("msk_data", "07032005").choose("dbcbo_funcionario", "BRUNO LIMA");
    // This check runs on leaving the list, before the reasons are typed, and sends the focus back
    // to the list.
    ui.expectMessage(QStringLiteral("Registro jâ Cadastrado"));
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    // F12 abandons the inclusion, so the table still holds the one row.
    d.key(Qt::Key_F12);
    EXPECT_EQ(medidas().size(), 1);
}

TEST_F(Medidas, TwoWorkstationsRecordingTheSameEmployeeAndDay)
{
    // The first workstation has typed its warning and not yet confirmed it.
    movimento_advertencia_suspencao primeira;
    ScreenDriver a(&primeira);
    // Leaving the list finds no duplicate, because the table is still empty at this point.
    a.key(Qt::Key_F2).type("msk_data", "07032005").choose("dbcbo_funcionario", "BRUNO LIMA").tab();
    a.focus("txt_motivo_1").typeHere("CHEGOU ATRASADO");

    // Meanwhile the second records a suspension of the same employee and day.
    auto outra = db.another();
    // The screens work on the global connection, so the second workstation is imitated by pointing
    // it at another connection while that screen exists.
    kvt::db::cConexao* minha = gConexao;
    gConexao = outra.get();
    {
        movimento_advertencia_suspencao segunda;
        ScreenDriver b(&segunda);
        // The duplicate check passes here as well: what the first screen has typed is not in the
        // table yet.
        b.key(Qt::Key_F2).type("msk_data", "07032005").choose("dbcbo_funcionario", "BRUNO LIMA").tab();
        b.focus("opt_suspensao").key(Qt::Key_Space);
        b.type("txt_dias", "2").type("txt_motivo_1", "FALTA GRAVE").key(Qt::Key_F11);
        EXPECT_EQ(segunda.estado(), TelaCadastro::Estado::Navegando);
    }
    // Put back after the second screen is gone. The other connection belongs to a local variable
    // and ends with the test, so the global must not be left pointing at it.
    gConexao = minha;

    // The first is told on Ok, keeps what it typed and records it for another employee.
    ScreenDriver{&primeira};
    // The check made on leaving the list is out of date by now, so the duplicate has to be found
    // again on Ok.
    ui.expectMessage(QStringLiteral("Registro jâ Cadastrado"));
    a.key(Qt::Key_F11);
    EXPECT_EQ(a.focusedName(), QStringLiteral("dbcbo_funcionario"));
    EXPECT_EQ(primeira.estado(), TelaCadastro::Estado::Incluindo);
    // The second workstation's suspension stands exactly as recorded; the refused warning changed
    // nothing.
    EXPECT_EQ(medidas(), QStringList{QStringLiteral("2005-03-07|2|S|2|FALTA GRAVE|")});
    // Only the employee is chosen again: the date and the reason typed before the refusal go into
    // the new row.
    a.choose("dbcbo_funcionario", "ANA PAULA").key(Qt::Key_F11);
    EXPECT_EQ(medidas(), (QStringList{QStringLiteral("2005-03-07|1|A|0|CHEGOU ATRASADO|"),
                                      QStringLiteral("2005-03-07|2|S|2|FALTA GRAVE|")}));
}

TEST_F(Medidas, AlterationMovesAndDeletion)
{
    // Two measures on different days, so that the opening position and the moves can be told apart
    // by the date shown.
    medida(1, QDate(2005, 3, 7), "A", 0, "BRIGA");
    medida(2, QDate(2005, 3, 9), "S", 2, "FALTA GRAVE");
    movimento_advertencia_suspencao t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("09/03/2005"));   // the company's last record
    EXPECT_TRUE(t.opt_suspensao->isChecked());
    EXPECT_EQ(t.txt_dias->text(), QStringLiteral("2"));

    d.key(Qt::Key_F3);
    // On alteration the focus goes past the date and the employee to the option that is checked.
    EXPECT_EQ(d.focusedName(), QStringLiteral("opt_suspensao"));
    // The date is part of what identifies the measure, and it may still be altered: the row moves
    // from the 9th to the 10th, and no second row is left behind.
    d.replace("txt_dias", "3").replace("msk_data", "10032005").key(Qt::Key_F11);
    EXPECT_EQ(medidas(), (QStringList{QStringLiteral("2005-03-07|1|A|0|BRIGA|"),
                                      QStringLiteral("2005-03-10|2|S|3|FALTA GRAVE|")}));

    // The two keys together give one notice and end on the earlier record, the one deleted next.
    ui.expectMessage(QStringLiteral("Início de Arquivo."));
    d.key(Qt::Key_F7).key(Qt::Key_F8);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("07/03/2005"));
    // The question is answered yes in advance, as it appears during F4.
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(medidas(), QStringList{QStringLiteral("2005-03-10|2|S|3|FALTA GRAVE|")});
    // After the deletion the screen shows the record that remains instead of going blank.
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("10/03/2005"));
}

using Cartas = Medidas;

// A measure another workstation changed or deleted while this screen showed it is never written
// back from the screen.
TEST_F(Medidas, AMeasureChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    // The second connection plays the other workstation and must outlive the check below, which
    // receives it by reference.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // The shared check is given what is particular to this screen: how to record a measure and
    // build the screen, which box to alter, and the statements run on the table. The UPDATE and
    // the DELETEs need no WHERE because the recording step writes a single row.
    kvt::test::ConfereDuasEstacoes(
        {.grava = [this] { medida(2, QDate(2005, 3, 7), "A", 0, "ATRASO"); },
         .tela = [] { return std::make_unique<movimento_advertencia_suspencao>(); },
         .caixaAlterada = QStringLiteral("txt_motivo_2"),
         .textoAlterado = QStringLiteral("DE NOVO"),
         .perguntasExclusao = {{QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes}},
         .semRegistros = QStringLiteral("Não há registros nesta empresa."),
         .limpa = {QStringLiteral("DELETE FROM Movimento_Advertencia_Suspencao")},
         .alteraLa = {QStringLiteral("UPDATE Movimento_Advertencia_Suspencao SET [Motivo 1] = 'ATRASO GRAVE'")},
         .excluiLa = {QStringLiteral("DELETE FROM Movimento_Advertencia_Suspencao")},
         .linhas = [this] { return medidas(); }},
        *outra, ui);
}

TEST_F(Cartas, AWarningLetterPreviewedOverASuspensionRecordsTheWarning)
{
    // Same employee and same day as the letter about to be issued, which is what makes the letter
    // meet an existing measure.
    medida(2, QDate(2005, 3, 15), "S", 5, "ANTIGA");
    kvt::staff::emissao_advertencia t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data_emissao->text(), QStringLiteral("15/03/2005"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));

    // No printer choice is prepared for this F9, as the missing employee is told first.
    ui.expectMessage(QStringLiteral("Selecione um funcionario."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    d.choose("dbcbo_funcionario", "BRUNO LIMA").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_motivo_1"));
    // Four Enters, one for each reason, lead on to the witnesses; three of the reasons stay empty.
    d.typeHere("DESRESPEITO AO \"GERENTE\"").enter().enter().enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_testemunha_1"));
    d.typeHere("CARLOS \"CACA\" SOUZA").enter().typeHere("MARIA JOSE").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    aceitaImpressora();
    esperaPreview();
    // Enter presses the preview button, which has the focus. Nothing is sent to the printer from
    // the preview in this test.
    d.enter();
    // Makes the letter's screen active again after the preview; this return is one of the entries
    // expected in the audit below.
    ScreenDriver{&t};
    EXPECT_EQ(titulo, QStringLiteral("Advertência"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("carta_advertencia.txt"), roteiro));
    // The preview alone turned the suspension into a warning with the letter's reasons.
    EXPECT_EQ(medidas(), QStringList{QStringLiteral("2005-03-15|2|A|0|DESRESPEITO AO \"GERENTE\"|")});
    // The screen is left before the audit is read, so that the list covers its whole stay.
    d.click("cmd_sair");
    const auto ops = db->AbreRecordset(QStringLiteral(
        "SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = 'emissao_advertencia' ORDER BY Codigo"));
    QList<int> operacoes;
    for (int r = 0; r < ops.count(); ++r) operacoes << ops.at(r, 0).toInt();
    // The sequence is compared and not just the set of values, hence the ORDER BY in the query; an
    // extra or missing activation would show here.
    EXPECT_EQ(operacoes, (QList<int>{1, 6, 1, 11}));   // the preview closed gives the activation back
}

TEST_F(Cartas, ASuspensionLetterWithoutDaysSaysZeroAndIsRecorded)
{
    // The company's data are completed before the screen is built, since the golden letter depends
    // on them. The address is given a blank at each end, so the golden file also fixes how such an
    // address is printed.
    cEmpresa e;
    ASSERT_TRUE(e.LocalizarCodigo(1));
    e.Endereco = QStringLiteral(" RUA DAS FLORES, 10 ");
    e.Bairro = QStringLiteral("CENTRO");
    e.Cidade = QStringLiteral("CAMPINAS");
    e.UF = QStringLiteral("SP");
    e.InscricaoEstadual = QStringLiteral("123.456.789.110");
    ASSERT_TRUE(e.Alterar());
    kvt::staff::emissao_suspencao t;
    ScreenDriver d(&t);
    // The date is moved from the 15th to the 5th, so the row checked at the end proves that the
    // measure takes the letter's date and not today's.
    d.replace("msk_data_emissao", "05032005").choose("dbcbo_funcionario", "ANA PAULA");
    // The letter x is not accepted, so the days stay empty and are recorded as 0. The entry screen
    // refuses a suspension like this one, but the letter lets it through.
    d.focus("txt_dias").typeHere("x").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_motivo_1"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(titulo, QStringLiteral("Suspensão"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("carta_suspensao.txt"), roteiro));
    // The first reason may be empty on a letter.
    EXPECT_EQ(medidas(), QStringList{QStringLiteral("2005-03-05|1|S|0||")});
}

}  // namespace
