// The release window kept on its screen as a manager keeps it, and the entry check and company
// check every entry screen applies to a user of level 5.

#include "caixa_fixture.h"

#include "cash/config_liberacao_caixa.h"
#include "records/cLiberacaoDigitacao.h"
#include "shell/kvt_liberacao.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::cash::config_liberacao_caixa;
using kvt::test::CaixaTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Passed to auditoria, whose entries the tests compare as "code|text" strings in the order they
// were written.
const QString kTela = QStringLiteral("config_liberacao_caixa");

// The stored window (gravada) and the shown one (mostrada) are built as the same four-part string,
// so a test can compare either with a literal or one with the other. Changing the date format or
// the separator in one helper means changing it in both.
class Liberacao : public CaixaTest {
protected:
    // "first date|last date|first shift|last shift" of the stored window, or "" when none.
    QString gravada(int tipo, int empresa = 1)
    {
        // A fresh record is loaded on each call, so the answer comes from the table and not from
        // anything the screen still holds.
        cLiberacaoDigitacao l;
        // LocalizarCodigo takes the company first, the reverse of this helper's own parameters.
        // Both are int, so a swap would still compile.
        if (!l.LocalizarCodigo(empresa, tipo)) return {};
        return l.DataInicial.toString(QStringLiteral("dd/MM/yyyy")) + u'|' + l.DataFinal.toString(QStringLiteral("dd/MM/yyyy")) + u'|' +
               l.PeriodoInicial + u'|' + l.PeriodoFinal;
    }
    // Inserts a window for company 1. The tests call it before building the screen, because
    // opening the screen creates a default window for the workstation's type when that type has
    // none.
    void grava(int tipo, const QDate& i, const QDate& f, const char* pi, const char* pf)
    {
        cLiberacaoDigitacao l;
        l.Empresa = 1;
        l.TipoMovimento = tipo;
        l.DataInicial = i;
        l.DataFinal = f;
        l.PeriodoInicial = QString::fromLatin1(pi);
        l.PeriodoFinal = QString::fromLatin1(pf);
        // A fatal assertion in a helper returns from the helper only. The test itself goes on, so
        // a failed insert also shows up in the later comparisons.
        ASSERT_TRUE(l.Incluir());
    }
    // What the screen shows: "first date|last date|first shift|last shift".
    static QString mostrada(const config_liberacao_caixa& t)
    {
        return t.msk_data_i->text() + u'|' + t.msk_data_f->text() + u'|' + t.cbo_periodo_i->currentText() + u'|' +
               t.cbo_periodo_f->currentText();
    }
};

TEST_F(Liberacao, OpeningCreatesTheDefaultWindowOfTheWorkstationsSaleType)
{
    // No window is stored at this point, so the one read back below can only have been inserted by
    // opening the screen.
    config_liberacao_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Liberação da Digitação"));
    EXPECT_EQ(tela.cboTipoMovimento->currentText(), QStringLiteral("2 Pista"));
    // The shift limit test relies on this count: with three shifts, a stored shift 4 has no item
    // in the combo.
    EXPECT_EQ(tela.cbo_periodo_i->count(), 3) << "the company's shifts";
    EXPECT_EQ(gravada(2), QStringLiteral("15/06/2024|15/06/2024|1|1"));
    EXPECT_EQ(mostrada(tela), QStringLiteral("15/06/2024|15/06/2024|1|1"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    // The whole list is compared, so creating the default window must leave no audit entry beyond
    // the one for the opening.
    EXPECT_EQ(auditoria(kTela), QStringList{QStringLiteral("1|")});
}

TEST_F(Liberacao, OkStoresTheTypedWindowAndAuditsItBeforeAndAfter)
{
    // Stored in advance so that the "De:" entry has known old values to report.
    grava(2, QDate(2024, 6, 15), QDate(2024, 6, 15), "1", "1");
    config_liberacao_caixa tela;
    ScreenDriver d(&tela);
    // Only digits are typed and the field supplies the separators: 01062024 reads back as
    // 01/06/2024. Enter leaves the field, and that sets off the copy into the last date.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024")).enter();
    EXPECT_EQ(tela.msk_data_f->text(), QStringLiteral("01/06/2024")) << "leaving the first date copies it";
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
    // The last date has to be typed after the first one is left, or the copy would overwrite it.
    // The same order holds for the two shifts below.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("02062024")).enter();
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("2")).enter();
    EXPECT_EQ(tela.cbo_periodo_f->currentText(), QStringLiteral("2")) << "leaving the first shift copies it";
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("3")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(gravada(2), QStringLiteral("01/06/2024|02/06/2024|2|3"));
    EXPECT_EQ(mostrada(tela), QStringLiteral("01/06/2024|02/06/2024|2|3"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    // One entry for the opening, then two with code 10: the old window first, the new one second.
    // The old values must therefore be taken before the record is overwritten.
    EXPECT_EQ(auditoria(kTela), (QStringList{QStringLiteral("1|"),
                                             QStringLiteral("10|De: Dt I:15/06/2024 - 15/06/2024 Per:1 a 1 Tp.Mov:2 Pista"),
                                             QStringLiteral("10|Para: Dt I:01/06/2024 - 02/06/2024 Per:2 a 3 Tp.Mov:2 Pista")}));
    d.key(Qt::Key_F6);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(auditoria(kTela).last(), QStringLiteral("11|"));
}

TEST_F(Liberacao, ARefusedWindowShowsItsMessageAndTheStoredWindowAgain)
{
    // The fields stand in the order they are typed. The message is read as UTF-8, while the digits
    // go through Latin-1.
    struct Caso {
        const char* inicial;
        const char* final_;
        const char* periodoI;
        const char* periodoF;
        const char* mensagem;   // "" when it is stored
    };
    // The first case lacks both dates and expects the message for the first, so that one is
    // checked earlier. In the fourth, shifts 3 to 2 are refused although the dates run from the
    // 10th to the 12th: shifts are compared whatever the dates are. The last case has equal dates
    // and equal shifts and is stored, so both limits are inclusive.
    const Caso casos[] = {
        {"", "", "1", "1", "Informe a data inicial."},
        {"10062024", "", "1", "1", "Informe a data final."},
        {"10062024", "09062024", "1", "1", "Data final deve ser maior ou igual a 10/06/2024."},
        {"10062024", "12062024", "3", "2", "Periodo final deve ser maior."},
        {"10062024", "10062024", "2", "2", ""},
    };
    // Stored once for all cases. It differs from the default window, so a screen that fell back to
    // the default would be noticed.
    grava(2, QDate(2024, 6, 1), QDate(2024, 6, 2), "1", "2");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // A new screen for each case, so nothing typed in the previous one carries over.
        config_liberacao_caixa tela;
        ScreenDriver d(&tela);
        const QString antes = gravada(2);
        d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(c.inicial)).enter();
        // An empty value matters here too: leaving the first date has just copied it into this
        // field, and without clearing it the second case would have a valid last date.
        d.replace(QStringLiteral("msk_data_f"), QString::fromLatin1(c.final_)).enter();
        d.choose(QStringLiteral("cbo_periodo_i"), QString::fromLatin1(c.periodoI)).enter();
        d.choose(QStringLiteral("cbo_periodo_f"), QString::fromLatin1(c.periodoF));
        // The expectation is set before the click, because the message comes up while the click is
        // being handled.
        if (*c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click(QStringLiteral("cmd_ok"));
        if (*c.mensagem) {
            EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
            EXPECT_EQ(gravada(2), antes);
        } else {
            EXPECT_EQ(gravada(2), QStringLiteral("10/06/2024|10/06/2024|2|2"));
        }
        // Checked for both outcomes: after a refusal the typed values give way to the stored ones,
        // and after a save the two are the same.
        EXPECT_EQ(mostrada(tela), gravada(2)) << "the stored window is shown again";
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    }
}

TEST_F(Liberacao, EachTypeHasItsOwnWindowAndAShiftBeyondTheCompanysShowsTheLast)
{
    // Shift 4 lies beyond the company's three shifts, so the screen shows 3 as the last shift
    // while the record keeps 4.
    grava(3, QDate(2024, 6, 1), QDate(2024, 6, 30), "2", "4");
    config_liberacao_caixa tela;
    ScreenDriver d(&tela);
    // Tab leaves the combo, and the window of the chosen type is then shown.
    d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("3 Conveniência")).tab();
    EXPECT_EQ(mostrada(tela), QStringLiteral("01/06/2024|30/06/2024|2|3"));
    d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("1 Escritório")).tab();
    EXPECT_EQ(gravada(1), QStringLiteral("15/06/2024|15/06/2024|1|1")) << "a missing type is created";
    EXPECT_EQ(mostrada(tela), QStringLiteral("15/06/2024|15/06/2024|1|1"));
    // Type 2 was never stored by this test. Its window comes from opening the screen, before the
    // type was changed.
    EXPECT_EQ(gravada(2), QStringLiteral("15/06/2024|15/06/2024|1|1"));
    EXPECT_EQ(gravada(3), QStringLiteral("01/06/2024|30/06/2024|2|4")) << "showing changes nothing";
}

TEST_F(Liberacao, CancelarShowsTheStoredWindowAndARefusedSaveIsTold)
{
    grava(2, QDate(2024, 6, 1), QDate(2024, 6, 2), "1", "2");
    config_liberacao_caixa tela;
    ScreenDriver d(&tela);
    // Leaving the field also copies 05/06/2024 into the last date, so F12 has both dates to bring
    // back.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("05062024")).tab();
    d.key(Qt::Key_F12);
    EXPECT_EQ(mostrada(tela), QStringLiteral("01/06/2024|02/06/2024|1|2"));
    EXPECT_EQ(auditoria(kTela).last(), QStringLiteral("9|"));

    // Declared only after the cancel steps and kept alive to the end of the test. It names UPDATE
    // because the window already exists and Ok changes it; gravada only reads and still works.
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("LiberacaoDigitacao"), QStringLiteral("UPDATE"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("05062024")).tab();
    ui.expectMessage(QStringLiteral("Não foi possível alterar este registro!"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Verificação!"));
    EXPECT_EQ(gravada(2), QStringLiteral("01/06/2024|02/06/2024|1|2"));
    // After the failed save the screen must not go on showing 05/06/2024, which was never stored.
    EXPECT_EQ(mostrada(tela), QStringLiteral("01/06/2024|02/06/2024|1|2"));
}

TEST_F(Liberacao, TheEntryCheckBindsOnlyLevelFiveToTheWindowsDatesAndShifts)
{
    struct Caso {
        int nivel;
        const char* periodoI;
        const char* periodoF;
        QDate data;
        const char* periodo;
        const char* mensagem;   // "" when it passes
    };
    // Level 4 passes with both date and shift outside the window. For level 5, 02/03/2024 and
    // shift 2 pass as the upper limits, and a null date is refused like one out of range. Keep a 2
    // to 2 window last: the call after the loop uses shift 1 with it and passes only because no
    // shift field is given.
    const Caso casos[] = {
        {4, "1", "2", QDate(2024, 12, 31), "4", ""},
        {5, "1", "2", QDate(2024, 3, 2), "1", ""},
        {5, "1", "2", QDate(2024, 3, 1), "2", ""},
        {5, "1", "2", QDate(2024, 3, 3), "1", "A data do movimento deve estar entre 01/03/2024 a 02/03/2024."},
        {5, "1", "2", QDate(), "1", "A data do movimento deve estar entre 01/03/2024 a 02/03/2024."},
        {5, "2", "2", QDate(2024, 3, 1), "1", "O período deve estar entre 2 ao 2."},
        {5, "2", "2", QDate(2024, 3, 2), "3", "O período deve estar entre 2 ao 2."},
    };
    QLineEdit data;
    QComboBox periodo;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The check receives no level or window as arguments, so these globals must be set before
        // each call.
        gNivelAcessoUsuario = c.nivel;
        gDataInicial = QDate(2024, 3, 1);
        gDataFinal = QDate(2024, 3, 2);
        gPeriodoInicial = QString::fromLatin1(c.periodoI);
        gPeriodoFinal = QString::fromLatin1(c.periodoF);
        if (*c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem));
        // An empty message means the entry is expected to pass, so the result must be true exactly
        // when the text is empty.
        EXPECT_EQ(kvt::shell::LiberacaoDigitacao(c.data, QString::fromLatin1(c.periodo), &data, &periodo), !*c.mensagem);
        if (*c.mensagem) EXPECT_EQ(ui.messages().back().title, QStringLiteral("Digitação Não Autorizada!"));
    }
    // A screen without a shift tests the date alone.
    EXPECT_TRUE(kvt::shell::LiberacaoDigitacao(QDate(2024, 3, 1), QStringLiteral("1"), &data, nullptr));
}

TEST_F(Liberacao, ALevelFiveUserOfAnotherCompanyHasTheEntryButtonsBarred)
{
    // The released companies run from 1 to 1, so company 2 is outside and company 1 inside.
    gEmpresaInicial = gEmpresaFinal = 1;
    for (int nivel : {1, 4, 5}) {
        gNivelAcessoUsuario = nivel;
        gEmpresa = 1;
        EXPECT_FALSE(kvt::shell::EmpresaForaDaLiberacao());
        gEmpresa = 2;
        // Outside the range, levels 1 and 4 still give false and only level 5 gives true.
        EXPECT_EQ(kvt::shell::EmpresaForaDaLiberacao(), nivel == 5);
    }
}

}  // namespace
