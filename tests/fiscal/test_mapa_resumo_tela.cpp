// The Mapa Resumo entry screen driven through its controls: the balance checks, the proposals of
// Novo and of leaving ECF Número, the recomputations, saving under a new key, deleting, the moves
// and the button states.

#include "fiscal/movimento_mapa_resumo.h"
#include "records/cMapaResumo.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using kvt::Currency;
using kvt::fiscal::movimento_mapa_resumo;
using kvt::test::ScreenDriver;

namespace {

// Reads the Brazilian form shown on the screen, with points between thousands and a comma before
// the cents. The result is dereferenced unchecked, so the text must be a valid amount.
Currency ValorTela(const char* texto) { return *Currency::parseBR(QString::fromUtf8(texto)); }

class MapaResumoTela : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        gEmpresa = 1;
        gDataDef = QDate(2024, 6, 15);
    }

    // A balanced sheet: GT 9.000,00 to 10.000,00, all of it under tax substitution.
    static void grava(const QDate& data, int ecf, int numero, int cooFinal = 200, int empresa = 1)
    {
        // The initial count is derived from the final one: cooFinal 5000 gives 4900 to 5000. The Z
        // reduction count repeats numero. A failed ASSERT here returns only from this helper; the
        // calling test goes on.
        cMapaResumo m;
        m.Empresa = empresa;
        m.Data = data;
        m.ECFNumero = ecf;
        m.Numero = numero;
        m.ContagemOperacaoInicial = cooFinal - 100;
        m.ContagemOperacaoFinal = cooFinal;
        m.ContagemReinicioOperacao = 3;
        m.TotalizadorGeralInicial = ValorTela("9.000,00");
        m.TotalizadorGeralFinal = ValorTela("10.000,00");
        m.ValorContabil = ValorTela("1.000,00");
        m.SubstituicaoTributaria = ValorTela("1.000,00");
        m.ContadorReducoesZ = numero;
        m.Observacao1 = "primeira";
        ASSERT_TRUE(m.Incluir());
    }

    // Counts the sheets of all companies, so a sheet written under a wrong company or key also
    // changes the result.
    static int folhas() { return gConexao->ExecutaEscalar("SELECT COUNT(*) FROM Mapa_Resumo").toInt(); }

    // The audit rows of the screen, "operation:text".
    static QStringList auditoria()
    {
        // The rows are ordered by Codigo so that the tests can compare them as a sequence. Most
        // rows carry only the operation number and appear as "1:" with nothing after the colon;
        // saves and deletions add the date and ECF.
        const auto rs = gConexao->AbreRecordset(
            "SELECT Operacao, Observacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo",
            {QString("movimento_mapa_resumo")});
        QStringList l;
        for (int i = 0; i < rs.count(); ++i) l << rs.at(i, 0).toString() + ":" + rs.at(i, 1).toString();
        return l;
    }

    // Opens the screen as the menu does.
    void abre()
    {
        // tela is built with the fixture, before the test has saved anything, yet it shows what
        // the test saved. The sheets are read when the driver opens it, so grava must be called
        // before abre.
        d = std::make_unique<ScreenDriver>(&tela);
        kvt::test::expectAllHandlersWired(&tela);
    }
    // Leaves a field for the next one, as Tab does.
    void sai(QLineEdit* campo) { d->focus(campo->objectName()).tab(); }

    // Types a whole balanced sheet into the fields (as after leaving each one).
    void digitaValida()
    {
        // Everything is set with setText, so no leaving step reformats or proposes anything. The
        // sheet balances twice: 10.000,00 - 9.000,00 = 1.000,00, which equals both the accounting
        // value and the substitution.
        tela.msk_data->setText("15/06/2024");
        tela.txt_numero_reducao->setText("5");
        tela.txt_ecf_numero->setText("1");
        tela.txt_contador_inicial->setText("100");
        tela.txt_contador_final->setText("200");
        tela.txtContagemReinicioOperacao->setText("1");
        tela.txt_gt_inicial->setText("9.000,00");
        tela.txt_gt_final->setText("10.000,00");
        // These amounts are written as zero rather than left alone, so that neither a previous
        // case nor a proposal of Novo can disturb the balance.
        for (QLineEdit* c : {tela.txt_cancelamento_item, tela.txtDescontoIcms, tela.txtAcrescimoIcms, tela.txt_isentas,
                             tela.txtNaoIncidencia, tela.txtICMS3, tela.txtIcms7, tela.txtIcms12, tela.txtIcms13,
                             tela.txt_icms_17, tela.txtIcms19, tela.txtIcms25})
            c->setText("0,00");
        tela.txt_valor_contabil->setText("1.000,00");
        tela.txt_substituicao->setText("1.000,00");
        tela.txt_Contador_Reducoes_Z->setText("5");
    }

    // The state of the screen when the company has no sheet. isHidden reads each widget's own
    // hidden state, so the answer does not depend on whether the window itself is shown.
    bool soNovoESair() const
    {
        return tela.cmd_novo->isEnabled() && tela.cmd_sair->isEnabled() && !tela.cmd_alterar->isEnabled() &&
               !tela.cmd_excluir->isEnabled() && !tela.cmd_pesquisa->isEnabled() && !tela.cmd_imprimir->isEnabled() &&
               tela.fra_movimentos->isHidden() && tela.cmd_ok->isHidden() && tela.cmd_cancelar->isHidden();
    }

    movimento_mapa_resumo tela;
    // Declared after tela so that it is destroyed first: the driver is given a pointer to the
    // screen and must not outlive it.
    std::unique_ptr<ScreenDriver> d;
};

TEST_F(MapaResumoTela, BalanceChecksRunInOrderWithTheirMessagesAndFocus)
{
    abre();
    // The checks are run in new mode, and the end of the test confirms that calling them neither
    // saves nor changes the mode.
    d->click("cmd_novo");
    using T = movimento_mapa_resumo;
    using Digitado = std::vector<std::pair<QLineEdit* T::*, const char*>>;
    struct Caso {
        Digitado digitado;       // over the balanced sheet
        QString mensagem;        // empty: the sheet passes
        // Stays null for the cases that pass. The loop skips those before it dereferences the
        // pointer, so a case with a message must name its field.
        QLineEdit* T::*foco = nullptr;
        QString titulo = "Atenção!";
    };
    // The balance cases leave both grand totals alone, so this first line is the same in each of
    // them: 10.000,00 - 9.000,00.
    const QString diferenca = "A diferença do Totalizador Geral (GT) é: 1.000,00.\n";
    const QString s1 = "Porém a soma de Cancelamento + Desconto + Valor Contabil - Acréscimo está em: ";
    const QString s2 = "Porém a soma de Substituição + Isentas + Não Incidência + ICMS 7% + ICMS 12% + ICMS 13% + "
                       "ICMS 17% + ICMS 25% - Cancelamento - Desconto + Acrescimo, está em: ";
    const QString fim = "\nVerifique e corrija a diferença.";
    const QString consistencia = "Erro de Consistência!";
    // With cancellation 10,00, discount 5,00 and accounting value 985,00, the first sum is
    // 1.000,00 and passes. The second adds the same 15,00 to the substitution: 1.000,00 + 15,00 =
    // 1.015,00 is refused, while 985,00 + 15,00 = 1.000,00 passes.
    const Caso casos[] = {
        {{}, ""},
        {{{&T::msk_data, ""}}, "Informe a data.", &T::msk_data},
        {{{&T::msk_data, "31/02/2024"}}, "Informe a data.", &T::msk_data},
        {{{&T::txt_numero_reducao, "0"}}, "Informe o número da redução Z.", &T::txt_numero_reducao},
        {{{&T::txt_ecf_numero, ""}}, "Informe o número do ECF.", &T::txt_ecf_numero},
        {{{&T::txt_contador_inicial, "0"}}, "Informe a contagem de ordem de operação inicial.", &T::txt_contador_inicial},
        {{{&T::txt_contador_final, ""}}, "Informe a contagem de ordem de operação final.", &T::txt_contador_final},
        {{{&T::txt_contador_final, "99"}}, "A contagem de ordem de operação final está menor que a inicial.",
         &T::txt_contador_final},
        {{{&T::txt_contador_final, "100"}}, ""},   // equal counts are accepted
        {{{&T::txtContagemReinicioOperacao, "0"}}, "Informe o contador de reinício de operação.",
         &T::txtContagemReinicioOperacao},
        {{{&T::txt_gt_final, "0,00"}}, "Informe o totalizador geral final.", &T::txt_gt_final},
        {{{&T::txt_gt_inicial, "0,00"}}, "Informe o totalizador geral inicial.", &T::txt_gt_inicial},
        {{{&T::txt_gt_final, "8.999,99"}}, "O totalizador geral inicial está maior que o final.", &T::txt_gt_inicial},
        {{{&T::txt_valor_contabil, "-0,01"}}, "Informe o valor contábil.", &T::txt_valor_contabil},
        {{{&T::txt_Contador_Reducoes_Z, "0"}}, "Informe o Contador de Redução Z.", &T::txt_Contador_Reducoes_Z},
        // The first wrong test wins: a missing counter is reported before an unbalanced sheet.
        {{{&T::txt_Contador_Reducoes_Z, ""}, {&T::txt_valor_contabil, "1,00"}}, "Informe o Contador de Redução Z.",
         &T::txt_Contador_Reducoes_Z},
        {{{&T::txt_valor_contabil, "999,99"}}, diferenca + s1 + "999,99." + fim, &T::txt_valor_contabil, consistencia},
        {{{&T::txt_isentas, "0,01"}}, diferenca + s2 + "1.000,01." + fim, &T::txt_isentas, consistencia},
        // Cancellation and discount count on both sides of the second balance.
        {{{&T::txt_cancelamento_item, "10,00"}, {&T::txtDescontoIcms, "5,00"}, {&T::txt_valor_contabil, "985,00"}},
         diferenca + s2 + "1.015,00." + fim, &T::txt_isentas, consistencia},
        {{{&T::txt_cancelamento_item, "10,00"}, {&T::txtDescontoIcms, "5,00"}, {&T::txt_valor_contabil, "985,00"},
          {&T::txt_substituicao, "985,00"}},
         ""},
        // Acréscimo is in neither sum, whatever the messages name.
        {{{&T::txtAcrescimoIcms, "2,00"}}, ""},
        // The rates the message leaves out are summed all the same.
        {{{&T::txtICMS3, "0,01"}}, diferenca + s2 + "1.000,01." + fim, &T::txt_isentas, consistencia},
        {{{&T::txtIcms19, "0,01"}}, diferenca + s2 + "1.000,01." + fim, &T::txt_isentas, consistencia},
        // A box holds the two places it shows: what it shows is what is compared.
        {{{&T::txt_substituicao, "999,99"}}, diferenca + s2 + "999,99." + fim, &T::txt_isentas, consistencia},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE("case " + std::to_string(n++) + ": " + c.mensagem.toStdString());
        // The whole sheet is refilled for each case, so a case contains only its own deviations
        // and the table can be reordered or extended freely.
        digitaValida();
        for (const auto& [campo, texto] : c.digitado) (tela.*campo)->setText(QString::fromUtf8(texto));
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(tela.ValidaCampos());
            // Nothing was queued for a passing case, and there is no message or focus to compare.
            continue;
        }
        // Queued before the call because ValidaCampos shows the message box itself and returns
        // only after it is answered.
        ui.expectMessage(c.mensagem);
        EXPECT_FALSE(tela.ValidaCampos());
        // An ASSERT, because back() on an empty list is undefined and the next lines all use it.
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().text, c.mensagem);
        EXPECT_EQ(ui.messages().back().title, c.titulo);
        EXPECT_EQ(ui.messages().back().style, kvt::ui::vbInformation);
        // Asks the window for its own focus child, which does not need the window to be the active
        // one on the desktop.
        EXPECT_EQ(tela.focusWidget(), tela.*c.foco);
        // What is typed next replaces the refused text.
        EXPECT_EQ((tela.*c.foco)->selectedText(), (tela.*c.foco)->displayText());
    }
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Incluindo);
    EXPECT_EQ(folhas(), 0);
}

TEST_F(MapaResumoTela, OpensOnTheLastSheetOrWithOnlyNovoAndSair)
{
    abre();
    EXPECT_TRUE(soNovoESair());
    EXPECT_FALSE(tela.fra_dados->isEnabled());
    // Opening the screen writes operation 1 with no text, even when there is no sheet to show.
    EXPECT_EQ(auditoria(), QStringList{"1:"});

    grava(QDate(2024, 6, 10), 1, 4);
    grava(QDate(2024, 6, 11), 1, 5);
    // A second screen is opened because the first was loaded while the table was empty. It must
    // show the later of the two dates.
    movimento_mapa_resumo outra;
    ScreenDriver o(&outra);
    EXPECT_EQ(outra.msk_data->text(), "11/06/2024");
    EXPECT_EQ(outra.txt_numero_reducao->text(), "5");
    EXPECT_EQ(outra.txt_gt_final->text(), "10.000,00");
    // grava never sets this rate; an amount left unset is shown as zero, not as an empty box.
    EXPECT_EQ(outra.txt_icms_17->text(), "0,00");
    EXPECT_EQ(outra.txt_observacao_1->text(), "primeira");
    EXPECT_FALSE(outra.fra_dados->isEnabled());
    for (QPushButton* b : {outra.cmd_novo, outra.cmd_alterar, outra.cmd_excluir, outra.cmd_pesquisa,
                           outra.cmd_imprimir, outra.cmd_sair})
        EXPECT_TRUE(b->isEnabled());
    // With a sheet on screen the move buttons appear and the typing buttons are hidden, the
    // reverse of what Novo and Alterar do.
    EXPECT_FALSE(outra.fra_movimentos->isHidden());
    EXPECT_TRUE(outra.cmd_ok->isHidden() && outra.cmd_cancelar->isHidden());
}

TEST_F(MapaResumoTela, NovoWithoutSheetsProposesNothingAndNeedsEveryField)
{
    abre();
    d->click("cmd_novo");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Incluindo);
    EXPECT_TRUE(tela.fra_dados->isEnabled());
    EXPECT_EQ(tela.focusWidget(), tela.msk_data);
    // With no earlier sheet to continue from, the boxes stay empty; they are not filled with
    // zeros.
    EXPECT_TRUE(tela.txt_numero_reducao->text().isEmpty() && tela.txt_gt_inicial->text().isEmpty());
    // Sair is disabled too: while a sheet is typed the only buttons left are Ok and Cancelar.
    for (QPushButton* b : {tela.cmd_novo, tela.cmd_alterar, tela.cmd_excluir, tela.cmd_pesquisa, tela.cmd_imprimir,
                           tela.cmd_sair})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(tela.fra_movimentos->isHidden());
    EXPECT_FALSE(tela.cmd_ok->isHidden() || tela.cmd_cancelar->isHidden());

    // A first sheet starts from nothing, which the checks refuse.
    digitaValida();
    tela.txt_contador_inicial->setText("0");
    ui.expectMessage("Informe a contagem de ordem de operação inicial.");
    d->click("cmd_ok");
    // The initial count is checked before the grand totals, so it has to be valid before the next
    // message can be reached. A count of 1 is enough, being above zero and below the final 200.
    tela.txt_contador_inicial->setText("1");
    tela.txt_gt_inicial->setText("0,00");
    ui.expectMessage("Informe o totalizador geral inicial.");
    d->click("cmd_ok");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Incluindo);
    EXPECT_EQ(folhas(), 0);

    // Cancelar with nothing to go back to.
    d->click("cmd_cancelar");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Navegando);
    EXPECT_TRUE(soNovoESair());
    // Alterar is disabled when there is no sheet, so the focus returns to Novo.
    EXPECT_EQ(tela.focusWidget(), tela.cmd_novo);
}

TEST_F(MapaResumoTela, NovoAfterTheLastDayOfTheYearProposesTheNextSheet)
{
    // The last day of a year, so that adding one day must also change month and year; the ECF and
    // counts are unusual values that could not be mistaken for defaults.
    grava(QDate(2023, 12, 31), 2, 40, 5000);
    abre();
    d->click("cmd_novo");
    EXPECT_EQ(tela.msk_data->text(), "01/01/2024");
    // The next number is 40 + 1. The grand total continues from the previous final one, and the
    // restart count of 3 is carried over unchanged.
    EXPECT_EQ(tela.txt_numero_reducao->text(), "41");
    EXPECT_EQ(tela.txt_ecf_numero->text(), "2");
    EXPECT_EQ(tela.txt_contador_inicial->text(), "5.000");   // the final count itself
    EXPECT_EQ(tela.txt_gt_inicial->text(), "10.000,00");
    EXPECT_EQ(tela.txtContagemReinicioOperacao->text(), "3");
    EXPECT_EQ(tela.txt_Contador_Reducoes_Z->text(), "41");
    EXPECT_TRUE(tela.txt_contador_final->text().isEmpty());
    EXPECT_EQ(tela.focusWidget(), tela.txt_contador_inicial);

    // Leaving the ECF looks up that ECF's last sheet again and now proposes the count after its
    // final one, 5.000 + 1. With the initial count filled in, the focus goes on to the final
    // count.
    sai(tela.txt_ecf_numero);
    EXPECT_EQ(tela.txt_contador_inicial->text(), "5.001");
    EXPECT_EQ(tela.msk_data->text(), "01/01/2024");
    EXPECT_EQ(tela.txt_numero_reducao->text(), "41");
    EXPECT_EQ(tela.focusWidget(), tela.txt_contador_final);

    // Another ECF without sheets proposes nothing more.
    tela.txt_ecf_numero->setText("3");
    sai(tela.txt_ecf_numero);
    EXPECT_EQ(tela.txt_contador_inicial->text(), "5.001");
    EXPECT_EQ(tela.txt_ecf_numero->text(), "3");

    // Operation 2 is recorded once, for Novo; the proposals made on leaving the ECF add no rows.
    EXPECT_EQ(auditoria(), (QStringList{"1:", "2:"}));
}

TEST_F(MapaResumoTela, LeavingTheGrandTotalProposesValorContabilAndSubstituicao)
{
    abre();
    d->click("cmd_novo");
    tela.txt_gt_inicial->setText("9.000,00");
    // Typed without separators to show that leaving the box formats it before the proposals are
    // read.
    tela.txt_gt_final->setText("10000");
    sai(tela.txt_gt_final);
    EXPECT_EQ(tela.txt_gt_final->text(), "10.000,00");
    EXPECT_EQ(tela.txt_valor_contabil->text(), "1.000,00");
    EXPECT_EQ(tela.txt_substituicao->text(), "1.000,00");

    tela.txt_cancelamento_item->setText("10");
    sai(tela.txt_cancelamento_item);
    tela.txtDescontoIcms->setText("5,00");
    sai(tela.txtDescontoIcms);
    // The accounting value follows each deduction: 1.000,00 - 10,00 - 5,00 = 985,00. The
    // substitution stays as it was, because it is proposed again only on leaving the grand total.
    EXPECT_EQ(tela.txt_valor_contabil->text(), "985,00");
    EXPECT_EQ(tela.txt_substituicao->text(), "1.000,00");

    // Acréscimo typed before leaving the grand total: substitution 2,00 above the net sale.
    tela.txtAcrescimoIcms->setText("2,00");
    // Leaving the final total again recomputes both boxes: 1.000,00 - 15,00 = 985,00, then 985,00
    // + 2,00 = 987,00 for the substitution.
    sai(tela.txt_gt_final);
    EXPECT_EQ(tela.txt_valor_contabil->text(), "985,00");
    EXPECT_EQ(tela.txt_substituicao->text(), "987,00");

    // Without an initial grand total, or with a final one under 1, nothing is proposed.
    tela.txt_gt_inicial->setText("0,00");
    sai(tela.txt_gt_final);
    // Where no proposal can be made, the amounts proposed earlier are replaced by zero; they do
    // not linger.
    EXPECT_EQ(tela.txt_valor_contabil->text(), "0,00");
    EXPECT_EQ(tela.txt_substituicao->text(), "0,00");
    tela.txt_gt_inicial->setText("9.000,00");
    tela.txt_gt_final->setText("0,40");
    sai(tela.txt_gt_final);
    EXPECT_EQ(tela.txt_valor_contabil->text(), "0,00");

    // An emptied money field shows zero.
    tela.txtIcms12->setText("  ");
    sai(tela.txtIcms12);
    EXPECT_EQ(tela.txtIcms12->text(), "0,00");
}

TEST_F(MapaResumoTela, AlterModeRecomputesValorContabilOnly)
{
    grava(QDate(2024, 6, 10), 1, 4);
    abre();
    d->click("cmd_alterar");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Alterando);
    EXPECT_EQ(tela.focusWidget(), tela.msk_data);
    tela.txt_gt_final->setText("10.500,00");
    sai(tela.txt_gt_final);
    // The accounting value follows the new total, 10.500,00 - 9.000,00. The substitution keeps its
    // saved 1.000,00, since in this mode it may hold a figure the user entered on purpose.
    EXPECT_EQ(tela.txt_valor_contabil->text(), "1.500,00");
    EXPECT_EQ(tela.txt_substituicao->text(), "1.000,00");
    // Leaving ECF Número proposes nothing outside new mode.
    tela.txt_contador_inicial->setText("7");
    // In new mode the same step would replace the 7 with a count taken from the last sheet.
    sai(tela.txt_ecf_numero);
    EXPECT_EQ(tela.txt_contador_inicial->text(), "7");
}

TEST_F(MapaResumoTela, NovoSavesTheTypedSheetAndShowsIt)
{
    // A sheet on the day before, so that Novo makes proposals which digitaValida then overwrites;
    // the saved record must hold the typed values, not the proposed ones.
    grava(QDate(2024, 6, 14), 1, 4, 100);
    abre();
    d->click("cmd_novo");
    digitaValida();
    tela.txt_observacao_2->setText("segunda linha");
    d->click("cmd_ok");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Navegando);
    // The key kept by the screen must be that of the sheet just saved, since later changes and
    // deletions refer to it.
    EXPECT_EQ(tela.chaveData(), QDate(2024, 6, 15));
    EXPECT_EQ(tela.chaveNumero(), 5);
    EXPECT_EQ(tela.chaveEcf(), 1);
    EXPECT_FALSE(tela.fra_dados->isEnabled());
    EXPECT_TRUE(tela.cmd_ok->isHidden());
    EXPECT_EQ(tela.focusWidget(), tela.cmd_imprimir);

    cMapaResumo m;
    // The key is passed as company, ECF, date and number. The record is read back from the table,
    // so the check does not rely on what the screen displays.
    ASSERT_TRUE(m.LocalizarCodigo(1, 1, QDate(2024, 6, 15), 5));
    EXPECT_EQ(m.TotalizadorGeralFinal, ValorTela("10.000,00"));
    EXPECT_EQ(m.ContagemOperacaoInicial, 100);
    EXPECT_EQ(m.Observacao2, "segunda linha");
    // Saving adds operation 10 with the date and ECF of the sheet; the number is not part of the
    // text.
    EXPECT_EQ(auditoria(), (QStringList{"1:", "2:", "10:Data:15/06/2024 Ecf:1"}));
}

// A key already saved (here by another station while this one typed): the second is told the
// sheet exists, what was typed stays on screen in new mode, and it can be saved under another key.
TEST_F(MapaResumoTela, InsertUnderAKeySavedMeanwhileKeepsWhatWasTyped)
{
    abre();
    d->click("cmd_novo");
    digitaValida();
    tela.txt_observacao_1->setText("digitada aqui");
    {
        // The other station, on its own connection, saves the same key first.
        const auto outra = db.another();
        // Bound to the second connection, so the insert reaches the screen's connection as another
        // station's would. Its note differs from the typed one, which later shows whose sheet is
        // in the table.
        cMapaResumo m(outra.get());
        m.Empresa = 1;
        m.Data = QDate(2024, 6, 15);
        m.ECFNumero = 1;
        m.Numero = 5;
        m.ContagemOperacaoFinal = 200;
        m.TotalizadorGeralFinal = ValorTela("10.000,00");
        m.ContadorReducoesZ = 5;
        m.Observacao1 = "primeira";
        ASSERT_TRUE(m.Incluir());
    }
    const QString esperado = "Já existe a folha do Mapa Resumo de 15/06/2024 do ECF 1 com a redução Z número 5!";
    ui.expectMessage(esperado);
    // The key was free when typing began, so the clash comes to light only on Ok. The refusal must
    // leave the mode, texts and buttons as they were.
    d->click("cmd_ok");
    EXPECT_EQ(ui.messages().back().text, esperado);
    EXPECT_EQ(ui.messages().back().title, "Erro de Verificação!");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Incluindo);
    EXPECT_EQ(tela.txt_observacao_1->text(), "digitada aqui");
    EXPECT_EQ(tela.txt_gt_final->text(), "10.000,00");
    EXPECT_EQ(tela.txt_contador_inicial->text(), "100");
    EXPECT_TRUE(tela.fra_dados->isEnabled());
    EXPECT_FALSE(tela.cmd_ok->isHidden());
    EXPECT_FALSE(tela.cmd_novo->isEnabled());
    // The focus goes to the reduction number, one of the parts of the key the user can change to
    // save the sheet.
    EXPECT_EQ(tela.focusWidget(), tela.txt_numero_reducao);
    EXPECT_EQ(folhas(), 1);
    cMapaResumo gravada;
    ASSERT_TRUE(gravada.LocalizarCodigo(1, 1, QDate(2024, 6, 15), 5));
    EXPECT_EQ(gravada.Observacao1, "primeira") << "the other station's sheet is not touched";

    // A new number alone makes the key free again, as the date and ECF stay the same. The Z count
    // is not looked up; it is raised to match.
    tela.txt_numero_reducao->setText("6");
    tela.txt_Contador_Reducoes_Z->setText("6");
    d->click("cmd_ok");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Navegando);
    EXPECT_EQ(folhas(), 2);
    ASSERT_TRUE(gravada.LocalizarCodigo(1, 1, QDate(2024, 6, 15), 6));
    EXPECT_EQ(gravada.Observacao1, "digitada aqui");
}

TEST_F(MapaResumoTela, AlterRewritesTheSheetUnderItsNewKey)
{
    grava(QDate(2024, 6, 10), 1, 4);
    abre();
    d->click("cmd_alterar");
    // The date, number and ECF all change, so every part of the key that can be typed is covered
    // by one save.
    tela.msk_data->setText("12/06/2024");
    tela.txt_numero_reducao->setText("6");
    tela.txt_ecf_numero->setText("2");
    tela.txt_observacao_1->setText("corrigida");
    d->click("cmd_ok");
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Navegando);
    // Still one sheet: the old key must be gone and the new one found, so the record has moved and
    // was not copied.
    EXPECT_EQ(folhas(), 1);
    cMapaResumo m;
    EXPECT_FALSE(m.LocalizarCodigo(1, 1, QDate(2024, 6, 10), 4));
    ASSERT_TRUE(m.LocalizarCodigo(1, 2, QDate(2024, 6, 12), 6));
    EXPECT_EQ(m.Observacao1, "corrigida");
    EXPECT_EQ(tela.chaveData(), QDate(2024, 6, 12));
    EXPECT_EQ(tela.chaveEcf(), 2);
    EXPECT_EQ(tela.txt_observacao_1->text(), "corrigida");
    // A change writes two rows, the key before and the key after, so a sheet that was moved can be
    // traced from either one.
    EXPECT_EQ(auditoria(),
              (QStringList{"1:", "3:", "10:De Data:10/06/2024 Ecf:1", "10:Para Data:12/06/2024 Ecf:2"}));

    // Cancelar goes back to the sheet as saved.
    d->click("cmd_alterar");
    tela.txt_observacao_1->setText("descartada");
    d->click("cmd_cancelar");
    EXPECT_EQ(tela.txt_observacao_1->text(), "corrigida");
    EXPECT_EQ(tela.focusWidget(), tela.cmd_alterar);
    EXPECT_TRUE(tela.cmd_excluir->isEnabled());
}

TEST_F(MapaResumoTela, DeletingTheOnlySheetLeavesNovoAndSair)
{
    grava(QDate(2024, 6, 10), 1, 4);
    abre();
    // Answered No first: the sheet must still be there, and the same click is then repeated with
    // Yes.
    ui.expectMessage("Deseja Realmente Excluir Este Registro?", kvt::ui::vbNo);
    d->click("cmd_excluir");
    EXPECT_EQ(ui.messages().back().title, "Exclusão de Registro!");
    // The style is a set of flags, so the bit is masked out. It makes the second button, No, the
    // default, and a stray Enter deletes nothing.
    EXPECT_EQ(ui.messages().back().style & kvt::ui::vbDefaultButton2, kvt::ui::vbDefaultButton2);
    EXPECT_EQ(folhas(), 1);

    ui.expectMessage("Deseja Realmente Excluir Este Registro?", kvt::ui::vbYes);
    d->click("cmd_excluir");
    EXPECT_EQ(folhas(), 0);
    EXPECT_TRUE(soNovoESair());
    EXPECT_TRUE(tela.txt_gt_final->text().isEmpty());
    EXPECT_EQ(tela.focusWidget(), tela.cmd_novo);
    // Operation 4 is recorded for each click, including the refused one; the row with the sheet's
    // key comes only from the deletion that went through.
    EXPECT_EQ(auditoria(), (QStringList{"1:", "4:", "4:", "10:Data:10/06/2024 Ecf:1"}));
}

TEST_F(MapaResumoTela, DeletingShowsTheLastSheetLeft)
{
    grava(QDate(2024, 6, 10), 1, 4);
    grava(QDate(2024, 6, 11), 1, 5);
    abre();
    ui.expectMessage("Deseja Realmente Excluir Este Registro?", kvt::ui::vbYes);
    d->click("cmd_excluir");
    // The deleted sheet was the one shown on opening, the latest. The screen moves to the
    // remaining one and keeps its buttons enabled.
    EXPECT_EQ(tela.msk_data->text(), "10/06/2024");
    EXPECT_TRUE(tela.cmd_alterar->isEnabled());
}

// Two workstations at one sheet: while this one shows it (a change typed, or a deletion asked), the
// other changes or deletes it. This one's change or deletion is refused in the system's words with
// the stored sheet shown, and the table stays as the other left it; with nothing done there, it
// goes through.
TEST_F(MapaResumoTela, ASheetChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    enum class La { Nada, Altera, Exclui };
    const char* nomes[] = {"nothing there", "changed there", "deleted there"};
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // Reads the number and both notes, which is enough to tell whose change each stored sheet
    // holds.
    const auto folhasGravadas = [] {
        QStringList l;
        const auto rs = gConexao->AbreRecordset("SELECT Numero, [Observacao 1], [Observacao 2] FROM Mapa_Resumo");
        for (int i = 0; i < rs.count(); ++i) l << rs.at(i, 0).toString() + "|" + rs.at(i, 1).toString() + "|" + rs.at(i, 2).toString();
        return l;
    };
    // Three actions at the other station combined with two here give six passes, each with its own
    // sheet and its own screen.
    for (const La la : {La::Nada, La::Altera, La::Exclui})
        for (const bool exclui : {false, true}) {
            SCOPED_TRACE(std::string(nomes[int(la)]) + (exclui ? ", deleted here" : ", changed here"));
            // Empties the table so that grava can use the same key again. Zero is accepted because
            // an earlier pass may already have left no rows.
            ASSERT_GE(gConexao->ExecutaSQL("DELETE FROM Mapa_Resumo"), 0);
            grava(QDate(2024, 6, 10), 1, 4);
            movimento_mapa_resumo t;
            ScreenDriver s(&t);
            // The change is typed before the other station acts, so the screen still holds the old
            // copy when Ok is clicked.
            if (!exclui) {
                s.click("cmd_alterar");
                t.txt_observacao_2->setText("conferida");
            }
            // Other stations act only after this screen has loaded the sheet. The row count of 1
            // confirms that the other connection really saw and touched it.
            if (la == La::Altera) ASSERT_EQ(outra->ExecutaSQL("UPDATE Mapa_Resumo SET [Observacao 1] = 'corrigida'"), 1);
            if (la == La::Exclui) ASSERT_EQ(outra->ExecutaSQL("DELETE FROM Mapa_Resumo"), 1);
            // Taken after the other station's action and before this one's, so it is the state
            // that a refusal must leave untouched.
            const QStringList la_ = folhasGravadas();
            if (exclui) ui.expectMessage("Deseja Realmente Excluir Este Registro?", kvt::ui::vbYes);
            // Queued after the question because the boxes are answered in the order they appear: a
            // deletion asks first and is refused only after the Yes.
            if (la != La::Nada)
                ui.expectMessage(la == La::Exclui ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado());
            s.click(exclui ? "cmd_excluir" : "cmd_ok");
            EXPECT_EQ(t.modo(), movimento_mapa_resumo::Navegando);
            if (la == La::Nada) {
                // With no interference, a deletion leaves nothing, and a change keeps the first
                // note and adds the second.
                EXPECT_EQ(folhasGravadas(), exclui ? QStringList{} : QStringList{"4|primeira|conferida"});
                continue;
            }
            EXPECT_EQ(folhasGravadas(), la_);
            // The screen has dropped its old copy and reloaded the stored sheet, so the user sees
            // what the other station wrote.
            if (la == La::Altera) EXPECT_EQ(t.txt_observacao_1->text(), "corrigida") << "the stored sheet shown";
        }
}

TEST_F(MapaResumoTela, MovesWalkTheCompanysSheetsInDateOrder)
{
    grava(QDate(2024, 6, 10), 1, 4);
    grava(QDate(2024, 6, 11), 1, 5);
    grava(QDate(2024, 6, 9), 1, 9, 200, 2);   // another company's
    abre();
    // The other company's sheet has the earliest date, so a move that ignored the company would
    // stop at 09/06/2024.
    d->click("cmd_primeiro");
    EXPECT_EQ(tela.msk_data->text(), "10/06/2024");
    // At the first sheet the focus is placed on the only direction left to go; at the last one it
    // goes to cmd_anterior in the same way.
    EXPECT_EQ(tela.focusWidget(), tela.cmd_proximo);

    ui.expectMessage("Início de Arquivo.");
    d->click("cmd_anterior");
    EXPECT_EQ(ui.messages().back().title, "Atenção!");
    EXPECT_EQ(tela.msk_data->text(), "10/06/2024");
    EXPECT_EQ(tela.focusWidget(), tela.cmd_proximo);

    d->click("cmd_proximo");
    EXPECT_EQ(tela.msk_data->text(), "11/06/2024");
    ui.expectMessage("Fim de Arquivo.");
    d->click("cmd_proximo");
    EXPECT_EQ(ui.messages().back().title, "Atenção!");
    EXPECT_EQ(tela.focusWidget(), tela.cmd_anterior);

    d->click("cmd_anterior");
    EXPECT_EQ(tela.msk_data->text(), "10/06/2024");
    d->click("cmd_ultimo");
    EXPECT_EQ(tela.msk_data->text(), "11/06/2024");
    EXPECT_EQ(tela.focusWidget(), tela.cmd_anterior);
    // Each click on a move is recorded, including the two that only met the start or the end: 13
    // for the step back, 14 for the step forward.
    EXPECT_EQ(auditoria(), (QStringList{"1:", "12:", "13:", "14:", "14:", "13:", "15:"}));
}

TEST_F(MapaResumoTela, MovesOnACompanyWithoutSheets)
{
    // The only sheet belongs to company 2, so the table is not empty but this company has nothing
    // to show.
    grava(QDate(2024, 6, 9), 1, 9, 200, 2);
    abre();
    ASSERT_TRUE(tela.fra_movimentos->isHidden());
    ui.expectMessage("Não há registros nesta empresa.");
    d->key(Qt::Key_F7);   // the keys run the moves with their buttons hidden
    EXPECT_EQ(ui.messages().back().title, "Erro de Verificação!");
    ui.expectMessage("Não há registros nesta empresa.");
    d->key(Qt::Key_F10);
    // The empty date box still displays its slashes, so they are removed before testing for
    // emptiness.
    EXPECT_TRUE(tela.msk_data->text().remove('/').isEmpty());
}

TEST_F(MapaResumoTela, KeysRunTheirButtonsInTheirMode)
{
    grava(QDate(2024, 6, 10), 1, 4);
    abre();
    d->key(Qt::Key_F11);   // Ok only while typing
    // No message is queued here, and neither key may change the mode or remove the sheet.
    d->key(Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Navegando);
    EXPECT_EQ(folhas(), 1);
    d->key(Qt::Key_F2);
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Incluindo);
    d->key(Qt::Key_F3);   // Alterar only while browsing
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Incluindo);
    d->key(Qt::Key_F12);
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Navegando);
    EXPECT_EQ(tela.msk_data->text(), "10/06/2024");

    // Enter moves on by the screen's own order; the filters keep digits and turn "." into ",".
    d->key(Qt::Key_F3);
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Alterando);
    d->key("txt_numero_reducao", Qt::Key_Return);
    EXPECT_EQ(tela.focusWidget(), tela.txt_contador_final);
    d->key("txt_observacao_2", Qt::Key_Return);
    EXPECT_EQ(tela.focusWidget(), tela.cmd_ok);
    // A whole number loses the letter and the point and leaves "12". In an amount the point
    // becomes a comma, and in a note it stays as typed.
    d->replace("txt_contador_final", "1a.2");
    EXPECT_EQ(tela.txt_contador_final->text(), "12");
    d->replace("txt_gt_final", "10.5");
    EXPECT_EQ(tela.txt_gt_final->text(), "10,5");
    d->replace("txt_observacao_1", "x.");
    EXPECT_EQ(tela.txt_observacao_1->text(), "x.");
    // Moving the focus away completes the last edit. The count needs no change, while "10,5" gains
    // its second decimal place.
    d->focus("txt_observacao_2");
    EXPECT_EQ(tela.txt_contador_final->text(), "12");   // formatted when left
    EXPECT_EQ(tela.txt_gt_final->text(), "10,50");
}

TEST_F(MapaResumoTela, CtrlVOnNovoRunsTheCat52Import)
{
    abre();
    // An empty answer abandons the import at its first question, so the screen stays in browsing
    // mode and no message follows.
    ui.expectInput("Informe a Data inicial no formato dd/mm/yyyy.", "");
    d->key("cmd_novo", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Navegando);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MapaResumoTela, NovoThenCancelarLeavesTheScreenItsSize)
{
    grava(QDate(2024, 6, 14), 1, 4);
    abre();
    const QSize antes = tela.size();
    // Repeated three times so that even a small growth from showing and hiding the buttons would
    // add up and be seen.
    for (int vez = 0; vez < 3; ++vez) d->click("cmd_novo").click("cmd_cancelar");
    EXPECT_EQ(tela.size(), antes);
}

// An amount box holding something that is not one amount ("0,010,00") is told with the field's
// message, keeps the focus and recomputes nothing; Ok refuses it the same way.
TEST_F(MapaResumoTela, AmountThatIsNotOneAmountIsToldAndNeverSaved)
{
    grava(QDate(2024, 6, 14), 1, 4, 100);
    abre();
    d->click("cmd_novo");
    digitaValida();
    ui.expectMessage("Informe o valor de Isentas.");
    // replace followed by tab makes the box go through its leaving step, where the text is refused
    // and left as typed for the user to correct.
    d->replace("txt_isentas", "0,010,00").tab();
    EXPECT_EQ(tela.focusWidget(), tela.txt_isentas);
    EXPECT_EQ(tela.txt_isentas->text(), "0,010,00");
    ui.expectMessage("Informe o valor de Isentas.");
    // The second route to the same refusal: Ok must not save while the box holds an invalid
    // amount, so only the sheet saved at the start is counted.
    d->key(Qt::Key_F11);
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Incluindo);
    EXPECT_EQ(folhas(), 1);
    ui.expectMessage("Informe o totalizador geral final.");
    // The first amount is corrected before the next one is spoiled, so that the message can only
    // come from the grand total.
    tela.txt_isentas->setText("0,00");
    d->replace("txt_gt_final", "10.000,00,5").tab();
    EXPECT_EQ(tela.focusWidget(), tela.txt_gt_final);
    EXPECT_EQ(tela.txt_valor_contabil->text(), "1.000,00");   // nothing recomputed
}

// Closing the window while a sheet is typed asks before dropping what was typed, as every
// data-entry screen does.
TEST_F(MapaResumoTela, ClosingWhileTypingAsksFirst)
{
    grava(QDate(2024, 6, 14), 1, 4, 100);
    abre();
    d->click("cmd_alterar");
    tela.txt_observacao_1->setText("mudada");
    // No keeps the window open in the same mode with the typed note intact.
    ui.expectMessage("Deseja sair sem gravá-lo?", kvt::ui::vbNo);
    d->close();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(tela.modo(), movimento_mapa_resumo::Alterando);
    EXPECT_EQ(tela.txt_observacao_1->text(), "mudada");
    ui.expectMessage("Deseja sair sem gravá-lo?", kvt::ui::vbYes);
    d->close();
    EXPECT_FALSE(tela.isVisible());
    cMapaResumo m;
    ASSERT_TRUE(m.LocalizarCodigo(1, 1, QDate(2024, 6, 14), 4));
    // Read from the table: leaving with Yes drops the typed note and keeps the saved one.
    EXPECT_EQ(m.Observacao1, "primeira");
    // The two attempts to close add only rows 9 and 11 between them, and there is no row 10
    // because nothing was saved.
    EXPECT_EQ(auditoria(), (QStringList{"1:", "3:", "9:", "11:"}));
}

}  // namespace
