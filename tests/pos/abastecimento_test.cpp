// Fuellings into the sale on the automation screens, driven as the operator does: a nozzle
// button, the list of unpaid fuellings and the unloading of a nozzle make items on the simulated
// printer and mark the fuellings taken only when the item was printed and saved; the value label
// receives a fuelling in cash; settled fuellings of earlier days move to their archive; the
// operator's own forecourt cash at the login; the badge reader through a pseudo-terminal.

#include "devices/automacao_sim.h"
#include "platform/clock.h"
#include "pos/automacao_venda.h"
#include "pos/telas_venda.h"
#include "automacao_fixture.h"
#include "pos_fixture.h"
#include "records/cAberturaCaixa.h"
#include "records/cAliquota.h"
#include "records/cBaixaAbastecimento.h"
#include "records/cBomba.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cCombustivel.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoCaixaPista.h"
#include "shell/frm_identificacao.h"
#include "support/pseudo_terminal.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QTableWidget>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::devices::AbastecimentoSimulado;
using kvt::devices::AutomacaoSimulada;
using kvt::devices::Fault;
using kvt::devices::FiscalPrinterSim;
using kvt::pos::TelaVendaAutomacao;
using namespace kvt::test;

namespace {

// For literals known to parse only: the result is dereferenced unchecked. The literals are written
// with a point, while the screens show a comma.
Currency din(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

// Base of the sale tests: a prepared station, a simulated automation that writes the fuellings,
// and the sale screen driven by its widget names. Messages are queued before the action that
// raises them.
class Abastecimento : public PostoAutomacaoTest {
protected:
    void SetUp() override
    {
        // The screen set-up runs first, then the station gets its fuel and price. The amounts in
        // the tests rest on this 5,899: 10 litres make 58,99 and 20 make 117,98.
        PosTelaTest::SetUp();
        preparaPosto("GASOLINA COMUM", "5.899");
    }
    // Takes the nozzle number as the operator counts it, from 1, while the labels are numbered
    // from 0: valor(5) reads lbl_automacao_valor_4.
    QString valor(int n) { return d->get<QLabel>(QStringLiteral("lbl_automacao_valor_%1").arg(n - 1))->text(); }
    // Reads the row afresh from the database by its full key, so a test sees what was saved and
    // not what the screen holds. A missing row fails the test but does not stop it, and the record
    // is returned as it stands. The default day is the tests' today.
    static cMovimentoAbastecimento fuelling(int empresa, int bico, QTime hora, QDate dia = QDate(2024, 6, 15))
    {
        cMovimentoAbastecimento a;
        EXPECT_TRUE(a.LocalizarCodigo(empresa, dia, hora, bico));
        return a;
    }
    // Counts the station's unpaid rows over all days and nozzles.
    static int abertos(int empresa)
    {
        return gConexao->AbreRecordset(QStringLiteral("SELECT 1 FROM Movimento_Abastecimento WHERE Empresa = ? AND Acerto = 0"),
                                       {empresa})
            .count();
    }
    // Closing asks for a confirmation, so the Yes has to be queued before the screen is told to
    // close.
    void close()
    {
        ui.expectMessage("", kvt::ui::vbYes);
        d->close();
    }
};

// The whole path of a nozzle button: the waiting fuelling becomes a printed and saved item, then
// its row is marked with the coupon, and the nozzle is free again. Company is part of the key, so
// the twin row of station 2 shows whether the update was limited to station 1.
TEST_F(Abastecimento, NozzleClickPrintsTheItemAndTakesOnlyThisStationsFuelling)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20")));
    AutomacaoSimulada outra(db.con(), 2);
    ASSERT_TRUE(outra.configuraBicos(8));
    ASSERT_TRUE(outra.abastece(abastecimento(3, QTime(9, 30, 0), "20")));   // the same key at the other station

    auto t = abre();
    EXPECT_EQ(valor(3), QStringLiteral("117,98"));
    bico(1);   // a free nozzle: nothing
    EXPECT_TRUE(ui.messages().empty());

    // The question about the closed cash comes with the first sale; later sales on the same screen
    // go through without it.
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    bico(3);
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarUltimo(1, 3));
    EXPECT_EQ(l.Quantidade, din("20"));
    EXPECT_EQ(l.ValorTotal, din("117.98"));
    // The item's name carries the fuelling's date, time and nozzle, and ends with the way it was
    // taken: BOTAO for the nozzle button, FILA for the list, DESC. for the unloading.
    EXPECT_EQ(l.Nome, QStringLiteral("15/06/2024-09:30:00-3-00:02:30-BOTAO"));
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("GASOLINA COMUM"));

    const auto a = fuelling(1, 3, QTime(9, 30, 0));
    EXPECT_TRUE(a.Acerto);
    EXPECT_EQ(a.TipoAcerto, QStringLiteral("CF"));
    // The number on the fuelling must be that of the saved item, since this is what ties the two
    // rows together.
    EXPECT_EQ(a.NumeroCupom, l.NumeroCupom);
    EXPECT_EQ(a.CodigoEcf, 3);
    EXPECT_FALSE(fuelling(2, 3, QTime(9, 30, 0)).Acerto);
    EXPECT_EQ(valor(3), QString());
    // Slots count from 0, so slot 2 is nozzle 3. Its state is 0 once nothing waits there; a nozzle
    // with an unpaid fuelling has 6, as the next test shows.
    EXPECT_EQ(t->automacaoBicos().slot(2).estado, 0);
    EXPECT_TRUE(t->cmd_bico[2]->isEnabled());
    close();
}

// Printing comes before any saving: when the printer fails, no item may be stored and the fuelling
// must stay open, or fuel would count as paid without a coupon. The same nozzle can then be sold
// again.
TEST_F(Abastecimento, RefusedItemLeavesTheFuellingUnpaidOnItsNozzle)
{
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 0, 0), "10")));
    auto t = abre();
    // The fault is set only after the screen has opened, so that it strikes the item and not the
    // opening.
    impressora.setFault(Fault::Off);
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Não foi possível imprimir este ítem do cupom fiscal."));
    ui.expectMessage(QStringLiteral("Não foi possível comunicar com a Impressora Fiscal!"));
    bico(2);
    EXPECT_TRUE(ui.allExpectationsMet());
    EXPECT_FALSE(fuelling(1, 2, QTime(9, 0, 0)).Acerto);
    // Slot 1 is nozzle 2. State and value are kept, which is what lets the operator click it
    // again.
    EXPECT_EQ(t->automacaoBicos().slot(1).estado, 6);
    EXPECT_EQ(valor(2), QStringLiteral("58,99"));
    cMovimentoCupomFiscal l;
    EXPECT_FALSE(l.LocalizarUltimo(1, 3));

    impressora.setFault(Fault::None);   // the printer back, the operator identifies again
    d->replace("txt_funcionario_ponto", "7").enter();
    d->replace("txt_senha_ponto", "1234").enter();
    // No message is queued for this second try: the cash was already opened by the Yes given
    // before the printer failed.
    bico(2);
    EXPECT_TRUE(fuelling(1, 2, QTime(9, 0, 0)).Acerto);
    close();
}

TEST_F(Abastecimento, NoCustomerChosenRefusesTheNozzle)
{
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 0, 0), "10")));
    auto t = abre();
    // Emptied after the opening, so the click has a waiting fuelling but no customer to sell it
    // to.
    t->txt_cliente->clear();
    ui.expectMessage(QStringLiteral("Escolha o cliente."));
    bico(2);
    EXPECT_TRUE(ui.allExpectationsMet());
    EXPECT_FALSE(fuelling(1, 2, QTime(9, 0, 0)).Acerto);
    close();
}

// Two fuellings wait on nozzle 1 and the older one is picked from the list. It alone may be
// marked, and the later one has to come back to the nozzle afterwards.
TEST_F(Abastecimento, ListTakesTheChosenFuellingAndTheNozzleShowsTheNextAgain)
{
    ASSERT_TRUE(sim.abastece(abastecimento(1, QTime(9, 0, 0), "10")));
    ASSERT_TRUE(sim.abastece(abastecimento(1, QTime(9, 30, 0), "20")));
    ASSERT_TRUE(sim.abastece(abastecimento(4, QTime(9, 10, 0), "5")));
    AutomacaoSimulada outra(db.con(), 2);
    ASSERT_TRUE(outra.configuraBicos(8));
    // Nozzle 2 has a fuelling only at station 2, so a list that ignored the station would show a
    // fourth row.
    ASSERT_TRUE(outra.abastece(abastecimento(2, QTime(9, 10, 0), "5")));
    auto t = abre();

    // No keeps the order by nozzle, and by time within it: 1 at 09:00, 1 at 09:30, then 4. The
    // expected rows below depend on this answer.
    ui.expectMessage(QStringLiteral("Escolha SIM - Para ordernar abastecimentos pelo Valor."), kvt::ui::vbNo);
    d->click("cmd_abastecimentos_nao_recebidos");
    EXPECT_TRUE(t->frm_fila_bico->isVisible());
    auto* g = t->MSFlexGrid;
    ASSERT_EQ(g->rowCount(), 3);   // three fuellings, no blank row to choose
    // A cell without an item gives an empty text, so a missing cell fails the comparison and does
    // not crash on a null pointer.
    auto celula = [g](int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
    EXPECT_EQ(celula(0, 0), "1");
    EXPECT_EQ(celula(0, 1), "GASOLINA COMUM");
    EXPECT_EQ(celula(0, 2), "58,99");
    EXPECT_EQ(celula(0, 3), "15/06/2024");
    EXPECT_EQ(celula(0, 4), "09:00:00");
    EXPECT_EQ(celula(2, 0), "4");

    // Choosing a row only fills the three labels with price, litres and total; nothing is sold
    // until the OK button.
    d->click("MSFlexGrid", 0, 1);
    EXPECT_EQ(t->lbl_fila_valor->text(), "5,899");
    EXPECT_EQ(t->lbl_fila_litros->text(), "10,000");
    EXPECT_EQ(t->lbl_fila_total->text(), "58,99");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    d->click("cmd_fila_ok");
    EXPECT_FALSE(t->frm_fila_bico->isVisible());
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarUltimo(1, 3));
    EXPECT_EQ(l.Nome, QStringLiteral("15/06/2024-09:00:00-1-00:02:30-FILA"));
    EXPECT_TRUE(fuelling(1, 1, QTime(9, 0, 0)).Acerto);
    EXPECT_FALSE(fuelling(1, 1, QTime(9, 30, 0)).Acerto);
    EXPECT_EQ(valor(1), QString());   // until the next read
    // The sale clears the label, and only a new read of the nozzles finds the 09:30 fuelling, 20
    // litres for 117,98.
    le(*t);
    EXPECT_EQ(valor(1), QStringLiteral("117,98"));

    // Ordered by value, with the operator's own and the open ones only in an individual cash.
    ui.expectMessage(QStringLiteral("Escolha SIM"), kvt::ui::vbYes);
    d->click("cmd_abastecimentos_nao_recebidos");
    // Two rows are left. Five litres on nozzle 4 cost less than the 117,98 on nozzle 1, so the
    // order by value puts nozzle 4 first although its number is higher.
    EXPECT_EQ(celula(0, 0), "4");
    EXPECT_EQ(celula(1, 0), "1");
    d->click("cmd_fila_sair");
    EXPECT_FALSE(t->frm_fila_bico->isVisible());
    close();
}

// Unloading sells several fuellings of one nozzle in one go, oldest first, and can add up the
// difference between the price charged and the price in the fuel register.
TEST_F(Abastecimento, UnloadingTakesTheOldestWithTheRegisterPriceDiscount)
{
    // The minute keeps the five keys apart and fixes their age. Each is 10 litres at 6,00, so
    // 60,00.
    for (int m = 0; m < 5; ++m) ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, m, 0), "10", "6")));
    cBomba b;
    b.Empresa = 1;
    b.Codigo = 2;
    // The pump and the fuel record below bear the same code, trailing blank included; change both
    // or neither.
    b.TipoCombustivel = QStringLiteral("G ");
    b.PrecoCusto = din("5");
    b.PrecoVenda = din("6");
    ASSERT_TRUE(b.Incluir());
    cCombustivel c;
    c.Empresa = 1;
    c.Codigo = QStringLiteral("G ");
    c.Nome = QStringLiteral("GASOLINA");
    // Half a real below the pump's price, which gives a discount of 5,00 on 10 litres.
    c.PrecoVenda = din("5.5");
    ASSERT_TRUE(c.Incluir());
    auto t = abre();

    ui.expectMessage(QStringLiteral("Escolha SIM"), kvt::ui::vbNo);
    d->click("cmd_abastecimentos_nao_recebidos");
    d->click("cmdDescarregar");
    EXPECT_TRUE(t->frmDescarregar->isVisible());
    // The list of nozzles opens with nothing chosen, so the first OK is refused for the nozzle and
    // the second for the quantity. Neither refusal closes the frame.
    EXPECT_EQ(t->cboBico->currentIndex(), -1);
    ui.expectMessage(QStringLiteral("Selecione um bico a ser descarregado."));
    d->click("cmdOkDescarregar");
    d->choose("cboBico", "2");
    ui.expectMessage(QStringLiteral("Informe a quantidade de abastecimento a ser descarregado."));
    d->click("cmdOkDescarregar");
    d->type("txtQuantidadeDescarregamento", "3x").enter();   // digits only; Enter goes on to the discount box
    EXPECT_EQ(t->txtQuantidadeDescarregamento->text(), "3");
    d->click("chkDesconto");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    d->click("cmdOkDescarregar");
    EXPECT_TRUE(ui.allExpectationsMet());
    EXPECT_FALSE(t->frmDescarregar->isVisible());
    EXPECT_FALSE(t->frm_fila_bico->isVisible());

    for (int m = 0; m < 5; ++m) {
        const auto a = fuelling(1, 2, QTime(9, m, 0));
        // Exactly the minutes 0, 1 and 2 are taken. They are marked CP, where the nozzle button
        // marks CF.
        EXPECT_EQ(a.Acerto, m < 3) << m;
        if (m < 3) EXPECT_EQ(a.TipoAcerto, QStringLiteral("CP"));
    }
    EXPECT_EQ(t->descontoDescarregamento(), din("15"));   // 3 x (60,00 - 10 x 5,50)
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarUltimo(1, 3));
    // The last item printed is the third oldest, at 09:02, which shows that they were sold in
    // order of time.
    EXPECT_EQ(l.Nome, QStringLiteral("15/06/2024-09:02:00-2-00:02:30-DESC."));

    // More than are open takes them all; without the discount box nothing is added.
    ui.expectMessage(QStringLiteral("Escolha SIM"), kvt::ui::vbNo);
    d->click("cmd_abastecimentos_nao_recebidos");
    d->click("cmdDescarregar");
    d->choose("cboBico", "2");
    // Nine are asked for and two are left: the request is cut to what is open and is not refused.
    d->type("txtQuantidadeDescarregamento", "9");
    // The box is still ticked from the first unloading, so this click clears it. The discount
    // stays at 15; with the box ticked the two fuellings would have made it 25.
    d->click("chkDesconto");
    d->click("cmdOkDescarregar");
    EXPECT_EQ(abertos(1), 0);
    EXPECT_EQ(t->descontoDescarregamento(), din("15"));
    close();
}

// A click on the value label settles a fuelling without a coupon. Paid in cash, the mark and the
// cash entry go together or not at all; paid otherwise, the fuelling is marked and the rest is
// left to the forecourt cash screen.
TEST_F(Abastecimento, ValueLabelReceivesTheFuellingInCashTogetherWithItsEntry)
{
    ini("RecebeAbastecimentoDinheiro", "SIM");
    kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
    ASSERT_TRUE(sim.abastece(abastecimento(5, QTime(9, 0, 0), "10")));
    ASSERT_TRUE(sim.abastece(abastecimento(6, QTime(9, 0, 0), "10")));
    auto t = abre();

    // Without the cash integration nothing is written.
    ui.expectMessage(QStringLiteral("Deseja realmente receber este abastecimento?"), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Este recebimento foi feito em dinheiro?"), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Não existe a integração=Dinheiro."));
    // Label 4 belongs to nozzle 5. Both questions are answered Yes, and still the fuelling stays
    // unpaid, because without the accounts no entry could be written.
    d->click("lbl_automacao_valor_4");
    EXPECT_FALSE(fuelling(1, 5, QTime(9, 0, 0)).Acerto);
    EXPECT_EQ(valor(5), QStringLiteral("58,99"));

    // The integration is found by its name DINHEIRO and supplies the accounts; its debit account
    // is checked again in the entry below.
    cIntegracaoCaixa i;
    i.Empresa = 1;
    i.Nome = QStringLiteral("DINHEIRO");
    i.NumeroContaDebito = QStringLiteral("1.1.01");
    i.NumeroContaCredito = QStringLiteral("1.1.02");
    i.CodigoLancamentoPadrao = 12;
    ASSERT_TRUE(i.Incluir());
    // The next fuelling runs on the nozzle: its label shows the running amount, the receipt takes
    // the waiting fuelling's own.
    ASSERT_TRUE(sim.situacao(5, QStringLiteral("ABASTECEND"), din("12.34")));
    le(*t);
    EXPECT_EQ(valor(5), QStringLiteral("12,34"));
    ui.expectMessage(QStringLiteral("Deseja realmente receber este abastecimento?"), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Este recebimento foi feito em dinheiro?"), kvt::ui::vbYes);
    d->click("lbl_automacao_valor_4");
    const auto a = fuelling(1, 5, QTime(9, 0, 0));
    EXPECT_TRUE(a.Acerto);
    // No coupon was printed, so the number stays 0 even though the type is CF.
    EXPECT_EQ(a.NumeroCupom, 0);
    EXPECT_EQ(a.TipoAcerto, QStringLiteral("CF"));
    EXPECT_EQ(valor(5), QString());
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Valor, [Dados Interno], Origem, [Numero da Conta Debito] "
                                                           "FROM MovimentoCaixaPista WHERE Empresa = 1"));
    ASSERT_EQ(rs.count(), 1);
    // The entry takes 58,99 from the waiting fuelling, not the 12,34 that the label showed at the
    // click.
    EXPECT_EQ(rs.at(0, 0).toCurrency(), din("58.99"));
    EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("CX.PISTA DIV.|@|"));
    EXPECT_EQ(rs.at(0, 2).toInt(), 8);
    EXPECT_EQ(rs.at(0, 3).toString(), QStringLiteral("1.1.01"));

    // Not in cash: no entry; the forecourt cash screen is asked for (its cash opened first).
    ui.expectMessage(QStringLiteral("Deseja realmente receber este abastecimento?"), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Este recebimento foi feito em dinheiro?"), kvt::ui::vbNo);
    ui.expectMessage(QStringLiteral("O Caixa não encontra-se aberto!"), kvt::ui::vbYes);
    d->click("lbl_automacao_valor_5");
    EXPECT_TRUE(fuelling(1, 6, QTime(9, 0, 0)).Acerto);
    // The count is still the one entry of the cash receipt before.
    EXPECT_EQ(gConexao->AbreRecordset(QStringLiteral("SELECT 1 FROM MovimentoCaixaPista")).count(), 1);
    // The call to the other screen is one text with its fields split by |@|. Only its beginning,
    // the date, and its end are checked; what lies between is left open.
    EXPECT_TRUE(gStringChamada.startsWith(QStringLiteral("15/06/2024|@|")));
    EXPECT_TRUE(gStringChamada.endsWith(QStringLiteral("|@|1|@|7|@|NF|@|")));
    close();
}

// Only settled rows of this station from before today are moved. Each of the rows below misses or
// meets one of these conditions, so a wrong filter shows up at a known nozzle.
TEST_F(Abastecimento, SettledFuellingsOfEarlierDaysMoveToTheArchiveOnTheNfceScreen)
{
    const QDate ontem(2024, 6, 14);
    ASSERT_TRUE(sim.abastece(abastecimento(1, QTime(8, 0, 0), "10", "5.899", ontem)));   // settled: archived
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(8, 0, 0), "10", "5.899", ontem)));   // settled, copy exists
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(8, 0, 0), "10", "5.899", ontem)));   // unpaid: stays
    ASSERT_TRUE(sim.abastece(abastecimento(4, QTime(8, 0, 0), "10")));                   // settled today: stays
    AutomacaoSimulada outra(db.con(), 2);
    ASSERT_TRUE(outra.configuraBicos(8));
    ASSERT_TRUE(outra.abastece(abastecimento(1, QTime(8, 0, 0), "10", "5.899", ontem)));
    // Settles every row but those of nozzle 3, at both stations and on both days, so that station
    // and day alone decide about the others.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Abastecimento SET Acerto = 1 WHERE Bico <> 3"));
    // A copy with the same key is already in the archive. The move must still remove the fuelling,
    // without a second copy and without stopping at the duplicate.
    cBaixaAbastecimento ja;
    ja.Empresa = 1;
    ja.Bico = 2;
    ja.Data = ontem;
    ja.Hora = QTime(8, 0, 0);
    ja.Quantidade = din("10");
    ASSERT_TRUE(ja.Incluir());

    // Opening the screen is what moves the rows; nothing is clicked before the checks.
    auto t = abre<kvt::pos::Movimento_Nfce_Auto>(false);
    cMovimentoAbastecimento a;
    EXPECT_FALSE(a.LocalizarCodigo(1, ontem, QTime(8, 0, 0), 1));
    EXPECT_FALSE(a.LocalizarCodigo(1, ontem, QTime(8, 0, 0), 2));
    EXPECT_TRUE(a.LocalizarCodigo(1, ontem, QTime(8, 0, 0), 3));
    EXPECT_TRUE(a.LocalizarCodigo(1, QDate(2024, 6, 15), QTime(8, 0, 0), 4));
    EXPECT_TRUE(a.LocalizarCodigo(2, ontem, QTime(8, 0, 0), 1));   // the other station's
    cBaixaAbastecimento b;
    // The archive's key takes the nozzle before date and time, unlike the fuelling's own, where it
    // comes last.
    ASSERT_TRUE(b.LocalizarCodigo(1, 1, ontem, QTime(8, 0, 0)));
    EXPECT_EQ(b.ValorTotal, din("58.99"));
    EXPECT_EQ(b.Encerrante, QStringLiteral("1010"));
    EXPECT_EQ(b.DataBaixa, QDate(2024, 6, 15));
    // One row moved for nozzle 1 and the one put in beforehand for nozzle 2.
    EXPECT_EQ(gConexao->AbreRecordset(QStringLiteral("SELECT 1 FROM BaixaAbastecimento")).count(), 2);
    close();
}

// The individual forecourt cash: the operator's cash of today must be open, else he is asked for
// the period and the cash is opened once the automation program answers.
class CaixaOperador : public Abastecimento {
protected:
    void SetUp() override
    {
        // The parameter turns the individual cash on. The brand decides which INI file is used, so
        // a test that changes the brand has to write that brand's file too.
        Abastecimento::SetUp();
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("CAIXA DE PISTA INDIVIDUAL");
        p.ValorLogico = true;
        ASSERT_TRUE(p.Incluir());
        ini("Marca da Automacao", "EZTECH");
        root.write(QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\AutoVarnetoEZ.INI"), "[GERAL]\r\n");
    }
    // Opens the screen with nobody identified; the tests log in themselves, after queueing what
    // the login will ask.
    std::unique_ptr<kvt::pos::movimento_cupom_fiscal_auto> tela()
    {
        auto t = abre(false);
        // The screen waits for the automation program through this hook. Each pause moves the test
        // clock on and lets the simulator answer, so the wait ends by an answer or by its time
        // limit without real delay. The hook holds the fixture, so the screen must not outlive the
        // test.
        t->automacaoPedidos().pausa = [this](int ms) {
            kvt::clock::advance(ms);
            sim.atendeSolicitacoes();
        };
        return t;
    }
    void login()
    {
        d->replace("txt_funcionario_ponto", "7").enter();
        d->replace("txt_senha_ponto", "1234").enter();
    }
    // Links a badge to employee 7. The number is the one the badge tests send inside their frames,
    // so the two must stay alike.
    static void cartao()
    {
        cCartaoAbastecimento c;
        c.Empresa = 1;
        c.Cartao = QStringLiteral("ABCDEF0123456789");
        c.CodigoFuncionario = 7;
        ASSERT_TRUE(c.Incluir());
    }
    // The operator's cash of today (closed at 09:45 when asked).
    static void caixaDoDia(bool fechada)
    {
        cAberturaCaixa c;
        c.Empresa = 1;
        c.DataAbertura = QDate(2024, 6, 15);
        c.TipoCaixa = QStringLiteral("NF");
        c.Periodo = 1;
        c.Ilha = 1;
        c.Situacao = 2;
        c.CodigoFuncionario = 7;
        // Situacao is 2 either way; only the closing date and time set a closed cash apart from an
        // open one.
        if (fechada) {
            c.DataFechamento = QDate(2024, 6, 15);
            c.HoraFechamento = QTime(9, 45, 0);
        }
        ASSERT_TRUE(c.Incluir());
    }
    // Counts the cashes of employee 7 on any day, open or closed.
    static int caixas()
    {
        return gConexao->AbreRecordset(QStringLiteral("SELECT 1 FROM AberturaCaixa WHERE [Codigo do Funcionario] = 7")).count();
    }
};

// The login passes three gates in turn: a valid period, a fuelling card for the employee, and the
// answer of the automation program. Failing at one leaves the sale disabled.
TEST_F(CaixaOperador, PeriodAskedCheckedAndTheCashOpenedOnceTheProgramAnswers)
{
    auto t = tela();
    // Too high, too low and not a number. After each the login frame stays enabled, which is why
    // the next round can simply log in again.
    for (const char* periodo : {"5", "0", "x"}) {
        SCOPED_TRACE(periodo);
        ui.expectInput(QStringLiteral("Informe número do período que deseja abrir."), QString::fromLatin1(periodo));
        ui.expectMessage(QStringLiteral("O período informado não é válido."));
        login();
        EXPECT_TRUE(ui.allExpectationsMet());
        EXPECT_FALSE(t->frmDados->isEnabled());
        EXPECT_TRUE(t->frm_ponto->isEnabled());
    }
    // The period is now valid, so the login gets as far as the missing card; once the card exists,
    // the same input goes through.
    ui.expectInput(QStringLiteral("Informe número do período"), QStringLiteral("2"));
    ui.expectMessage(QStringLiteral("Este funcionário não tem cartão de abastecimento vinculado."));
    login();
    EXPECT_FALSE(t->frmDados->isEnabled());

    cartao();
    ui.expectInput(QStringLiteral("Informe número do período"), QStringLiteral("2"));
    ui.expectMessage(QStringLiteral("O Caixa não encontra-se aberto!"), kvt::ui::vbYes);
    login();
    EXPECT_TRUE(ui.allExpectationsMet());
    EXPECT_TRUE(t->frmDados->isEnabled());
    // The four refused logins before left no cash behind, only the accepted one did.
    EXPECT_EQ(caixas(), 1);
    EXPECT_EQ(sim.comandosRecebidos().back(), QStringLiteral("AUTOMACAO ATIVADA"));
    close();
}

TEST_F(CaixaOperador, ClosedCashLeavesOnlyTheClosingAndOtherBrandsOpenNothing)
{
    cartao();
    // Replaces the brand from the set-up, and must come before the screen is opened by tela().
    ini("Marca da Automacao", "IONICS");
    root.write(QStringLiteral("C:\\Varneto\\AutoVarnetoIonics\\AutoVarnetoIonics.INI"), "[LOCALIZACAO]\r\n");
    auto t = tela();
    ui.expectInput(QStringLiteral("Informe número do período"), QStringLiteral("1"));
    ui.expectMessage(QStringLiteral("O Caixa não encontra-se aberto!"), kvt::ui::vbYes);
    login();
    EXPECT_TRUE(ui.allExpectationsMet());
    EXPECT_FALSE(t->frmDados->isEnabled());
    // Same period, card and answers as in the accepted login above, yet with this brand no cash is
    // written and the sale stays disabled.
    EXPECT_EQ(caixas(), 0);

    caixaDoDia(true);
    ui.expectMessage(QStringLiteral("Este funcionário está com o caixa de hoje fechado.\nData do Fechamento=15/06/2024\n"
                                    "Hora do Fechamento=09:45:00"));
    login();
    EXPECT_FALSE(t->frmDados->isEnabled());
    // With today's cash closed the operator may still reach the closing, but neither the Z
    // reduction nor the administrative functions.
    EXPECT_TRUE(t->mnuFechamentoCaixa->isEnabled());
    EXPECT_FALSE(t->mnuReducaoZ->isEnabled());
    EXPECT_FALSE(t->mnuFuncaoADM->isEnabled());
    close();
}


// Adds a badge reader on port 3. The pseudo-terminal takes the place of the serial device: the
// test writes at one end and the screen opens the other as its port.
class Cracha : public CaixaOperador {
protected:
    PseudoTerminal leitor;
    void SetUp() override
    {
        CaixaOperador::SetUp();
        ASSERT_TRUE(leitor.ok());
        ini("Porta Leitor RFID", "3");
        // The path is taken out first so that the function below holds its own copy and not the
        // fixture. Other port numbers give an empty name.
        const QString escravo = leitor.escravo();
        kvt::shell::frm_identificacao::setNomePorta([escravo](int porta) { return porta == 3 ? escravo : QString(); });
        cartao();
        caixaDoDia(false);   // his cash of today is open
    }
    void TearDown() override
    {
        // The function is set for the whole program, not for one screen, and would otherwise still
        // name this terminal in the tests that follow.
        kvt::shell::frm_identificacao::setNomePorta(nullptr);
        CaixaOperador::TearDown();
    }
};

TEST_F(Cracha, FrameOf23CharactersLogsTheOperatorIn)
{
    auto t = tela();   // the employee box has the focus: the reader is armed
    ASSERT_TRUE(t->MSCommIdentFid->isOpen());
    EXPECT_TRUE(t->TimerIdentFid.isEnabled());
    // Nothing has arrived yet: such a tick must neither complain nor switch the reader off.
    d->tick(t->TimerIdentFid);
    EXPECT_TRUE(ui.messages().empty());

    // 1 start character, 2 digits, 16 of the card, 1 more and the 3 of the ending make 23. The
    // start character is a literal of its own because a hex escape would swallow the digits after
    // it.
    leitor.envia("\x02" "01ABCDEF0123456789" "9\r\n\x03");
    d->tick(t->TimerIdentFid);
    // A successful login closes the port and stops the timer, so a later badge cannot change the
    // operator in the middle of a sale.
    EXPECT_FALSE(t->MSCommIdentFid->isOpen());
    EXPECT_FALSE(t->TimerIdentFid.isEnabled());
    EXPECT_TRUE(t->frmDados->isEnabled());
    EXPECT_EQ(t->motor().operador.codigo, 7);
    EXPECT_TRUE(t->txt_senha_ponto->text().isEmpty());   // no password read back
    close();
}

// A wrong length and an unknown card end differently: after the first the reader stays armed for
// another try, after the second it is closed until the employee box gets the focus again.
TEST_F(Cracha, OtherLengthsShowOnlyTheLengthAndUnknownBadgesSwitchTheReaderOff)
{
    auto t = tela();
    ASSERT_TRUE(t->MSCommIdentFid->isOpen());
    // One character short and one too many: 22 and 24. Both hold a registered card, so only the
    // length can be the ground for refusal.
    for (const QByteArray& quadro : {QByteArray("\x02" "01ABCDEF0123456789\r\n\x03"),
                                     QByteArray("\x02" "01ABCDEF0123456789" "99\r\n\x03")}) {
        ui.expectMessage(QStringLiteral("Tamanho=%1").arg(quadro.size()));
        leitor.envia(quadro);
        d->tick(t->TimerIdentFid);
        EXPECT_TRUE(ui.allExpectationsMet());
        // The badge number serves as a login, so it must not appear on the screen.
        EXPECT_FALSE(ui.lastMessage().contains(u"ABCDEF"));
        EXPECT_TRUE(t->MSCommIdentFid->isOpen());
    }
    // The right 23 characters, but a card that no employee has.
    leitor.envia("\x02" "01FFFFFFFFFFFFFFFF" "9\r\n\x03");
    d->tick(t->TimerIdentFid);
    EXPECT_FALSE(t->MSCommIdentFid->isOpen());
    EXPECT_FALSE(t->frmDados->isEnabled());
    // Leaving the employee box and coming back arms it again.
    d->focus("dtcboFuncionario").focus("txt_funcionario_ponto");
    EXPECT_TRUE(t->MSCommIdentFid->isOpen());
    d->focus("dtcboFuncionario");
    EXPECT_FALSE(t->MSCommIdentFid->isOpen());
    close();
}

// The port is configured as in the badge tests, but the individual cash is not turned on, and that
// alone keeps the port closed.
TEST_F(Abastecimento, ReaderStaysOffWithoutAnIndividualCash)
{
    ini("Porta Leitor RFID", "3");
    auto t = abre(false);
    EXPECT_FALSE(t->MSCommIdentFid->isOpen());
    EXPECT_FALSE(t->TimerIdentFid.isEnabled());
    close();
}

}  // namespace

namespace {

// The stand-in run as scripts/run runs it, for one round against the station's database: the
// fuelling whose time has come is written, the one still running shows on its nozzle.
// A fuelling sold on the NFC-e screen carries its totalizer and its pump, nozzle and tank into the
// line, where the NFC-e request reads its fuel fields.
TEST_F(Abastecimento, NfceFuelLineCarriesTheTotalizerAndTheNozzleReference)
{
    cBomba b;
    b.Empresa = 1;
    // Pump 2, nozzle 3 and tank 4 are all different, so that a swapped order would show in the
    // reference.
    b.Codigo = 3;
    b.NumeroBomba = 2;
    b.NumeroTanque = 4;
    b.CodigoProduto = 10;
    ASSERT_TRUE(b.Incluir());
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20")));
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Abastecimento SET Encerrante = 123456.5 WHERE Bico = 3"));
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET CEST = '0600200' WHERE Codigo = 10"));
    auto t = abre<kvt::pos::Movimento_Nfce_Auto>();
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    bico(3);
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarUltimo(1, 3));
    // The line has no fuel fields of its own: the totalizer travels in Telefone, with two decimals
    // and a comma, and the reference in NumeroCheque as pump, nozzle and tank with two digits
    // each.
    EXPECT_EQ(l.Telefone, QStringLiteral("123456,50"));
    EXPECT_EQ(l.NumeroCheque, QStringLiteral("020304"));
    close();
}

TEST_F(Abastecimento, StandInPlaysItsScriptAgainstTheDatabase)
{
    if (onPostgres()) GTEST_SKIP() << "the stand-in opens the installation's Access (SQLite) file";
    // The times are offsets: the first fuelling is due at once, the second in ten minutes and so
    // still running when the only round is played.
    root.write(QStringLiteral("C:\\roteiro.txt"), "# hora;bico;litros;preco;produto;funcionario\n"
                                                  "+00:00;2;10;5.899;10;7\n"
                                                  "+00:10;3;5;5.899;10;7\n");
    QProcess stub;
    stub.start(QStringLiteral(KVT_AUTOMACAO_STUB),
               {root.path(), QStringLiteral("--banco"), db.settings().file,
                QStringLiteral("--bicos"), QStringLiteral("8"), QStringLiteral("--roteiro"), QStringLiteral("C:\\roteiro.txt"),
                QStringLiteral("--once")});
    // With --once the program ends by itself. The limit keeps a hanging one from blocking the
    // tests, and a program that could not be started fails here too.
    ASSERT_TRUE(stub.waitForFinished(30000));
    EXPECT_EQ(stub.exitCode(), 0) << stub.readAllStandardError().toStdString();
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Bico, Quantidade, [Valor Total] FROM Movimento_Abastecimento "
                                                     "WHERE Empresa = 1"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toInt(), 2);
    EXPECT_EQ(rs.at(0, 2).toCurrency(), din("58.99"));
    const auto st = db->AbreRecordset(QStringLiteral("SELECT Bico, Situacao, Valor FROM SituacaoBico WHERE Empresa = 1 ORDER BY Bico"));
    // One row for each of the eight nozzles, in order, so row 1 is nozzle 2 and row 2 is nozzle 3.
    ASSERT_EQ(st.count(), 8);
    EXPECT_EQ(st.at(1, 1).toString(), QStringLiteral("CONCLUIDA"));
    EXPECT_EQ(st.at(2, 1).toString(), QStringLiteral("ABASTECEND"));
    // The running amount depends on the time passed, so only its bounds are checked: above zero
    // and below the 29,49 of the full 5 litres.
    EXPECT_GT(st.at(2, 2).toCurrency(), Currency());
    EXPECT_LT(st.at(2, 2).toCurrency(), din("29.49"));
    // Nozzle 1 has no line in the script and is merely ready for use.
    EXPECT_EQ(st.at(0, 1).toString(), QStringLiteral("AUTORIZADA"));
}

}  // namespace
