// The closing of a sale driven as the operator does: an item recorded, the closing frame opened by
// its button, the payment chosen, the amount typed and O&K pressed. The lines take the payment,
// the cash, cheque and note postings follow it, the frame's checks refuse what cannot be closed, and
// a closing the printer refused leaves the sale open with nothing of its payment written.

#include "pos_fixture.h"

#include "devices/bematech.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "pos/fechamento_venda.h"
#include "pos/telas_venda.h"
#include "records/cAliquota.h"
#include "records/cCliente.h"
#include "records/cConfiguracao.h"
#include "records/cEstoque.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/kvt_datas.h"
#include "shell/menu_personalizado.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt;
using namespace kvt::pos;
using kvt::test::ScreenDriver;

namespace {

class FechamentoVendaTest : public kvt::test::PosTest {
protected:
    // Coupons the simulated printer closed since the test began (or since `contados`).
    int contados = 0;
    int fechados() { return impressora.ccf() - contados; }
    QString fitaDesde(const QString& antes) { return kvt::devices::FiscalPrinterSim::tape().mid(antes.size()); }

    void SetUp() override
    {
        PosTest::SetUp();
        // The NFC-e screen hands its requests to KvtNet's folder.
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
        gString.clear();
        ini("Tipo de Venda", "AUTOMACAO");
        oleoLubrificante();
        parametroLogico("ECF: Exige NCM", false);
        cConfiguracao c;
        c.Empresa = 1;
        c.SolicitaSenhaCupom = true;
        ASSERT_TRUE(c.Incluir());
        cCliente cl;
        cl.Codigo = 55;
        cl.Empresa = 1;
        cl.RazaoSocial = QStringLiteral("TRANSPORTES RIO VERDE LTDA");
        cl.CGC = QStringLiteral("11222333000181");
        cl.ControlaLimite = true;
        ASSERT_TRUE(cl.Incluir());
        for (const char* nome : {"DINHEIRO", "CHEQUE A VISTA", "NOTA ABASTECIMENTO"}) {
            cIntegracaoCaixa i;
            i.Empresa = 1;
            i.Nome = QString::fromLatin1(nome);
            i.NumeroContaDebito = QStringLiteral("1.1.01");
            i.NumeroContaCredito = QStringLiteral("3.1.01");
            i.CodigoLancamentoPadrao = 10;
            ASSERT_TRUE(i.Incluir());
        }
    }
    void parametroLogico(const QString& nome, bool valor)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = nome;
        p.ValorLogico = valor;
        ASSERT_TRUE(p.Incluir());
    }

    // The automation screen (or the NFC-e's), its item entry on the program's own services.
    std::unique_ptr<TelaVendaAutomacao> abre(TipoTela tela = TipoTela::Automacao) { return abreAutomacao(tela); }
    // An automation screen (the fuel coupon's or the NFC-e's) kept after it is closed.
    static std::unique_ptr<TelaVendaAutomacao> abreAutomacao(TipoTela tela)
    {
        std::unique_ptr<TelaVendaAutomacao> t;
        if (tela == TipoTela::Nfce)
            t = std::make_unique<Movimento_Nfce_Auto>();
        else
            t = std::make_unique<movimento_cupom_fiscal_auto>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        return t;
    }
    void identifica(ScreenDriver& d)
    {
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
    }
    // One item of product 20 (25,00 each) for the customer typed.
    void vende(ScreenDriver& d, const QString& quantidade, const QString& cliente = QStringLiteral("0"), bool caixa = true)
    {
        d.focus("txt_cliente");
        if (cliente != u"0") d.replace("txt_cliente", cliente);
        d.focus("txt_produto").typeHere("20");
        d.focus("txt_quantidade").typeHere(quantidade);
        if (caixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_valor_total");
    }
    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }
    std::vector<cMovimentoCupomFiscal> linhas()
    {
        std::vector<cMovimentoCupomFiscal> v;
        cMovimentoCupomFiscal l;
        if (!l.LocalizarUltimo(1, 3)) {
            ADD_FAILURE() << "no coupon line";
            return v;
        }
        const int numero = l.NumeroCupom;
        int ordem = 0;
        while (l.LocalizarProximoItem(1, 3, numero, QDate(2024, 6, 15), ordem)) {
            v.push_back(l);
            ordem = l.Ordem;
        }
        return v;
    }
    static void sai(ScreenDriver& d, kvt::test::ScriptedUi& ui)
    {
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
};

TEST_F(FechamentoVendaTest, PaymentListHoldsTheSeventeenFormsAndTheChequeLayout)
{
    auto t = abre();
    ScreenDriver d(t.get());
    kvt::test::expectAllHandlersWired(t.get());
    QComboBox* c = t->cbo_forma_pagamento;
    ASSERT_EQ(c->count(), 17);
    EXPECT_EQ(c->itemText(0), "1 - Dinheiro");
    EXPECT_EQ(c->itemText(5), "6 - Cartão TecBan    ");
    EXPECT_EQ(c->itemText(6), "7 - Cheque TecBan    ");
    EXPECT_EQ(c->itemText(7), "8 - Ticket Car Smart ");
    EXPECT_EQ(c->itemText(12), "13 - Cheque Redecard  ");
    EXPECT_EQ(c->itemText(16), "17 - Varneto Tef");
    for (int i = 0; i < 17; ++i) EXPECT_EQ(c->itemData(i).toInt(), i + 1);

    // With no coupon open the finish button does nothing.
    identifica(d);
    d.click("cmd_encerra_cupom");
    EXPECT_FALSE(t->frameFechamento->isEnabled());

    vende(d, "2");
    d.click("cmd_encerra_cupom");
    EXPECT_TRUE(t->frameFechamento->isEnabled());
    EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");
    EXPECT_EQ(t->lbl_valor_compra->text(), "50,00");
    EXPECT_EQ(t->txt_valor_recebido->text(), "50,00");
    EXPECT_EQ(t->lbl_valor_troco->text(), "0,00");
    EXPECT_TRUE(t->motor().status().endsWith("Selecione a forma de pagamento."));
    EXPECT_FALSE(t->txt_telefone->isVisible());

    d.choose("cbo_forma_pagamento", "2 - Cheque à Vista");
    d.focus("txt_valor_recebido");
    EXPECT_TRUE(t->txt_numero_cheque->isVisible());
    EXPECT_TRUE(t->txt_telefone->isVisible());
    EXPECT_TRUE(t->lbl_numero_cheque->isVisible());
    d.replace("txt_valor_recebido", "60.5");
    EXPECT_EQ(t->txt_valor_recebido->text(), "60,5");   // the point becomes a comma
    d.enter();
    EXPECT_EQ(d.focusedName(), "txt_numero_cheque");
    EXPECT_EQ(t->lbl_valor_troco->text(), "10,50");
    d.typeHere("12a3").enter();
    EXPECT_EQ(t->txt_numero_cheque->text(), "123");
    EXPECT_EQ(d.focusedName(), "txt_telefone");
    d.typeHere("1133224455").enter();
    EXPECT_EQ(d.focusedName(), "cmd_ok2");
    EXPECT_EQ(t->txt_telefone->text(), FormataTelefone("1133224455"));
    d.focus("txt_telefone");
    EXPECT_EQ(t->txt_telefone->text(), "1133224455");

    // Back to the sale: the frame goes, the finish button and the item frame come back.
    d.click("cmd_cancelar2");
    EXPECT_FALSE(t->frameFechamento->isEnabled());
    EXPECT_TRUE(t->cmd_encerra_cupom->isVisible());
    EXPECT_TRUE(t->frmDados->isEnabled());
    EXPECT_EQ(fechados(), 0);
    ui.expectMessage("Finalize o cupom que está aberto!");
    d.close();
    t->motor().fechamentoSilencioso = true;
    d.close();
}

// A received amount that is no amount closes nothing, whether the box is left first or not: the
// closing reads the box as leaving it does.
TEST_F(FechamentoVendaTest, AReceivedAmountThatIsNoAmountClosesNothing)
{
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "2");
    d.click("cmd_encerra_cupom");
    d.choose("cbo_forma_pagamento", "1 - Dinheiro");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "12,3,5");
    ui.expectMessage("Informe o valor recebido.");
    ui.allowMessage("Informe o valor recebido.");
    d.click("cmd_ok2");
    EXPECT_EQ(fechados(), 0);
    EXPECT_TRUE(t->motor().cupom.aberto());
    EXPECT_EQ(d.focusedName(), "txt_valor_recebido");
    EXPECT_EQ(t->txt_valor_recebido->selectedText(), "12,3,5");
    d.typeHere("50,001").enter();
    EXPECT_EQ(t->txt_valor_recebido->text(), "50,00");
    d.click("cmd_ok2");
    EXPECT_EQ(fechados(), 1);
    sai(d, ui);
}

// A discount the box does not take ("12,3,5") is told once with OK pressed from
// the box, which keeps it selected; nothing is printed. An empty box is no discount, and a
// sub-cent one is the amount the box shows ("2,555" is 2,56) on the lines and the coupon.
TEST_F(FechamentoVendaTest, ADiscountThatIsNoAmountClosesNothing)
{
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "1");   // 25,00
    for (const char* recusado : {"12,3,5"}) {
        d.click("cmd_encerra_cupom");
        d.replace("txt_valor_desconto", QString::fromLatin1(recusado));
        ui.expectMessage("Informe o valor do desconto.");
        d.key(Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(ui.messages().back().title, "Atenção!");
        EXPECT_EQ(fechados(), 0);
        EXPECT_TRUE(t->motor().cupom.aberto());
        EXPECT_EQ(d.focusedName(), "txt_valor_desconto");
        EXPECT_EQ(t->txt_valor_desconto->selectedText(), QString::fromLatin1(recusado));
        d.typeHere("0");   // over the selection
        EXPECT_EQ(t->txt_valor_desconto->text(), "0");
        d.click("cmd_cancelar2");
    }
    d.click("cmd_encerra_cupom");
    d.replace("txt_valor_desconto", "").key(Qt::Key_Backspace).enter();
    EXPECT_EQ(t->txt_valor_desconto->text(), "0,00");
    EXPECT_EQ(t->lbl_valor_compra->text(), "25,00");
    d.replace("txt_valor_desconto", "2,555").enter();
    EXPECT_EQ(t->txt_valor_desconto->text(), "2,56");
    EXPECT_EQ(t->lbl_valor_compra->text(), "22,44");
    d.key(Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(fechados(), 1);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor do Desconto]) FROM Movimento_Cupom_Fiscal_Item")).toCurrency(),
              *Currency::parse(QStringLiteral("2.56")));
    sai(d, ui);
}

// The amount received typed while the payment list has the focus is the amount, never a choice of
// form: "100,00" leaves "1 - Dinheiro" chosen (not "10 - SuperCard") and goes into the amount box.
TEST_F(FechamentoVendaTest, AnAmountTypedOnThePaymentListIsTheAmountReceived)
{
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "2");
    d.click("cmd_encerra_cupom");
    ASSERT_EQ(d.focusedName(), "cbo_forma_pagamento");
    const QString forma = t->cbo_forma_pagamento->currentText();
    d.typeHere("100,00");
    EXPECT_EQ(t->cbo_forma_pagamento->currentText(), forma);
    EXPECT_EQ(d.focusedName(), "txt_valor_recebido");
    EXPECT_EQ(t->txt_valor_recebido->text(), "100,00");
    // Back on the list, a digit is still an amount.
    d.focus("cbo_forma_pagamento").typeHere("4");
    EXPECT_EQ(t->cbo_forma_pagamento->currentText(), forma);
    EXPECT_EQ(t->txt_valor_recebido->text(), "4");
    t->motor().fechamentoSilencioso = true;
    d.close();
}

// F8, F10 and F12 pressed with the focus still in the product box check the code typed there
// first, as leaving the box does: a code the box refuses is told once, keeps the focus with its
// text selected, and the key does nothing more (no closing frame, no question); with the box
// emptied, F10 opens the closing frame.
TEST_F(FechamentoVendaTest, AKeyOfTheProductBoxChecksTheCodeTypedThereFirst)
{
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "2");
    for (const Qt::Key tecla : {Qt::Key_F8, Qt::Key_F10, Qt::Key_F12}) {
        SCOPED_TRACE(tecla);
        d.replace("txt_produto", "999");
        ui.expectMessage("Produto não cadastrado.");
        d.key(tecla);
        EXPECT_EQ(d.focusedName(), "txt_produto");
        EXPECT_EQ(t->txt_produto->selectedText(), "999");
        EXPECT_TRUE(t->motor().cupom.aberto());
        EXPECT_EQ(fechados(), 0);
    }
    d.replace("txt_produto", "").key(Qt::Key_F10);
    EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");
    t->motor().fechamentoSilencioso = true;
    d.close();
}

// A Ticket Car Smart payment takes a coupon of one item only.
TEST_F(FechamentoVendaTest, TicketCarSmartRefusedOnACouponOfTwoItems)
{
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "1");
    vende(d, "1", QStringLiteral("0"), false);
    d.click("cmd_encerra_cupom");
    d.choose("cbo_forma_pagamento", "8 - Ticket Car Smart ");
    ui.expectMessage("Este cupom tem mais de 1 ítem.\n\nPara venda com Ticket Car Smart,\nserá aceito apenas 1 ítem por cupom.\nEscolha outra forma de pagamento.");
    d.focus("txt_valor_recebido");
    EXPECT_EQ(ui.messages().back().title, "Forma de pagamento não aceita!");
    EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");
    t->motor().fechamentoSilencioso = true;
    d.close();
}

// Cash, at-sight cheque and note: every line of the coupon takes the payment, the operator and the
// customer, and the posting of the form is written.
TEST_F(FechamentoVendaTest, PaymentWrittenIntoEveryLineWithItsPosting)
{
    parametroLogico("ECF: GERA CAIXA DINHEIRO", true);
    parametroLogico("ECF: GERA CAIXA CHEQUE A VISTA", true);
    struct Caso {
        const char* forma;
        const char* cliente;
        const char* recebido;
        int codigo;
        Currency valorRecebido;
        const char* lancamento;   // the ledger entry's complement ("" none)
        Currency valorLancado;
        int notas;
        const char* fita;          // the printer's payment line
    };
    const Caso casos[] = {
        // 100,00 handed over for 75,00: the ledger takes the sale, the change goes back.
        {"1 - Dinheiro", "0", "100", 1, Currency(100), "CF:", Currency(75), 0, "Dinheiro"},
        {"2 - Cheque à Vista", "0", "75", 2, Currency(75), "CF:", Currency(75), 0, "Ch\\. A Vista"},
        {"5 - Nota Vinculada", "55", "75", 5, Currency(75), "", Currency(), 2, "Nota Vinculada"},
    };
    bool primeiro = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.forma);
        db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista"));
        auto t = abre();
        ScreenDriver d(t.get());
        identifica(d);
        vende(d, "1", QString::fromLatin1(c.cliente), primeiro);
        vende(d, "2", QString::fromLatin1(c.cliente), false);
        primeiro = false;
        d.click("cmd_encerra_cupom");
        if (c.codigo != 5) d.choose("cbo_forma_pagamento", QString::fromUtf8(c.forma));
        EXPECT_EQ(t->cbo_forma_pagamento->currentData().toInt(), c.codigo);
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", QString::fromLatin1(c.recebido));
        if (c.codigo == 2) {
            d.replace("txt_numero_cheque", "4711");
            d.replace("txt_telefone", "1133224455");
        }
        const QString antes = kvt::devices::FiscalPrinterSim::tape();
        d.click("cmd_ok2");
        EXPECT_EQ(fechados(), 1);
        contados = impressora.ccf();
        const QString fita = fitaDesde(antes);
        EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TOTAL R\\$ +75,00")))) << fita.toStdString();
        EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("\\n") + QString::fromLatin1(c.fita) + QStringLiteral(" +") +
                                                     QString::fromLatin1(c.recebido) + QStringLiteral(",00"))))
            << fita.toStdString();

        const auto ls = linhas();
        ASSERT_EQ(ls.size(), 2u);
        for (const auto& l : ls) {
            EXPECT_EQ(l.FormaPagamento, c.codigo);
            EXPECT_EQ(l.ValorRecebido, c.valorRecebido);
            EXPECT_EQ(l.Operador, 7);
            EXPECT_EQ(l.CodigoCliente, QString::fromLatin1(c.cliente).toInt());
            EXPECT_EQ(l.Telefone, c.codigo == 2 ? "1133224455" : "");
        }
        const int numero = ls.front().NumeroCupom;
        auto caixa = db->AbreRecordset(QStringLiteral("SELECT Valor, Complemento FROM MovimentoCaixaPista"));
        if (*c.lancamento) {
            ASSERT_EQ(caixa.count(), 1);
            EXPECT_EQ(caixa.at(0, QStringLiteral("Valor")).toCurrency(), c.valorLancado);
            EXPECT_EQ(caixa.at(0, QStringLiteral("Complemento")).toString(), QStringLiteral("CF:%1").arg(numero));
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE [Codigo do Cliente] = 55")),
                  c.notas);
        // The coupon is closed and the next one starts at the operator's identification.
        EXPECT_FALSE(t->motor().cupom.aberto());
        EXPECT_FALSE(t->frameFechamento->isEnabled());
        EXPECT_FALSE(t->cmd_encerra_cupom->isEnabled());
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Nota_Abastecimento"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista"));
        sai(d, ui);
    }
}

// A customer without credit control gets no note and no ledger entry for a sale on note: the
// payment form refuses "5 - Nota Vinculada" for him on both screens, the coupon stays open with
// nothing posted, and another form closes it.
TEST_F(FechamentoVendaTest, ANoteForACustomerWithoutCreditControlIsRefusedAtThePaymentForm)
{
    cCliente semCredito;
    semCredito.Codigo = 56;
    semCredito.Empresa = 1;
    semCredito.RazaoSocial = QStringLiteral("PADARIA BOA MASSA LTDA");
    semCredito.ControlaLimite = false;
    ASSERT_TRUE(semCredito.Incluir());
    const QString recusa = QStringLiteral("O cliente PADARIA BOA MASSA LTDA não tem controle de crédito: a venda não pode ser em nota.\n"
                                          "Escolha outra forma de pagamento.");
    const QString semNota = QStringLiteral("SELECT (SELECT COUNT(*) FROM Movimento_Nota_Abastecimento) +"
                                           " (SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3)");
    {
        SCOPED_TRACE("automation screen");
        auto t = abre();
        ScreenDriver d(t.get());
        identifica(d);
        vende(d, "1", QStringLiteral("56"));
        d.click("cmd_encerra_cupom");
        d.choose("cbo_forma_pagamento", "5 - Nota Vinculada");
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", "25");
        ui.expectMessage(recusa);
        d.click("cmd_ok2");
        EXPECT_EQ(fechados(), 0);
        EXPECT_TRUE(t->motor().cupom.aberto());
        EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");
        for (const auto& l : linhas()) EXPECT_EQ(l.FormaPagamento, 0);
        EXPECT_EQ(conta(semNota), 0);

        d.choose("cbo_forma_pagamento", "1 - Dinheiro");
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", "25");
        d.click("cmd_ok2");
        EXPECT_EQ(fechados(), 1);
        for (const auto& l : linhas()) EXPECT_EQ(l.FormaPagamento, 1);
        EXPECT_EQ(conta(semNota), 0);
        sai(d, ui);
    }
    {
        SCOPED_TRACE("typed-items screen");
        ini("Tipo de Venda", "CUPOM FISCAL");
        movimento_cupom_fiscal t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        identifica(d);
        MotorVenda& m = t.motor();
        cMovimentoCupomFiscal l = linha(m.cupom.numero, 1, Currency(30), m.cupom.data);
        l.CodigoCliente = 56;
        l.CodigoAliquota = 3;
        grava(l);
        m.cupom.estado = QStringLiteral("A");
        d.replace("txt_cliente", "56");
        t.MostraFechamentoCupom(true);
        d.choose("cbo_forma_pagamento", "5 - Nota Vinculada");
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", "30");
        ui.expectMessage(recusa);
        d.click("cmd_ok2");
        EXPECT_TRUE(m.cupom.aberto());
        EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");
        EXPECT_EQ(conta(semNota), 0);
        sai(d, ui);
    }
    kvt::test::ConfereLivros(db.con(), 1);
}

// A coupon opened before midnight and closed after it, on the screen that numbers from the printer
// and on the one that numbers from the database: the item recorded after midnight joins the
// coupon, the closing frame shows the whole purchase and every line takes the payment.
TEST_F(FechamentoVendaTest, CouponOpenedBeforeMidnightClosesAfterIt)
{
    bool primeiro = true;
    for (TipoTela tela : {TipoTela::Automacao, TipoTela::Nfce}) {
        SCOPED_TRACE(tela == TipoTela::Nfce ? "NFC-e" : "automação");
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal_Item"));
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(23, 58, 0)));
        auto t = abreAutomacao(tela);
        ScreenDriver d(t.get());
        identifica(d);
        vende(d, "1", QStringLiteral("0"), primeiro);
        primeiro = false;
        kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(0, 1, 0)));
        vende(d, "2", QStringLiteral("0"), false);
        d.click("cmd_encerra_cupom");
        EXPECT_EQ(t->lbl_valor_compra->text(), "75,00");
        d.choose("cbo_forma_pagamento", "1 - Dinheiro");
        d.replace("txt_valor_recebido", "100");
        d.click("cmd_ok2");
        const auto ls = linhas();
        ASSERT_EQ(ls.size(), 2u);
        for (const auto& l : ls) {
            EXPECT_EQ(l.FormaPagamento, 1);
            EXPECT_EQ(l.ValorRecebido, Currency(100));
            EXPECT_EQ(l.Data, QDate(2024, 6, 15));
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal")), 2);
        sai(d, ui);
    }
}

// The printer waits for the Redução Z of an earlier day: the refused item says so in the brand's
// words, and nothing of it is written.
TEST_F(FechamentoVendaTest, ItemRefusedForAPendingReducaoZSaysWhy)
{
    auto t = std::make_unique<movimento_cupom_fiscal_auto>();
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(t.get());
    identifica(d);
    impressora.setFault(kvt::devices::Fault::ZPending);
    d.focus("txt_cliente");
    d.focus("txt_produto").typeHere("20");
    d.focus("txt_quantidade").typeHere("1");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    ui.expectMessage("Redução Z pendente");
    d.focus("txt_valor_total");
    ASSERT_FALSE(ui.messages().empty());
    const QString texto = ui.messages().back().text;
    EXPECT_TRUE(texto.startsWith(u"Não foi possível imprimir este ítem do cupom fiscal."_qs)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Bematech: retorno -27"_qs)) << texto.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal")), 0);
    impressora.setFault(kvt::devices::Fault::None);
    sai(d, ui);
}

// What of a screen is cut at its size: a visible control outside the window, a control narrower
// than its smallest size (a caption cut), an amount box narrower than "999.999,99", a coupon
// narrower than its 48 columns.
QStringList cortados(QWidget* tela)
{
    QStringList cortes;
    const QRect janela = tela->rect();
    const auto nome = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        // The status line scrolls its message through a fixed width.
        if (!w->isVisibleTo(tela) || w->isWindow() || qobject_cast<QMenuBar*>(w->parentWidget()) ||
            w->objectName() == u"lbl_mensagem")
            continue;
        const QRect r(w->mapTo(tela, QPoint()), w->size());
        if (!janela.contains(r)) cortes << nome(w) + QStringLiteral(" fora da janela");
        if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && w->width() < w->minimumSizeHint().width())
            cortes << nome(w) + QStringLiteral(" cortado");
    }
    const int valor = tela->fontMetrics().horizontalAdvance(QStringLiteral("999.999,99"));
    for (const char* caixa : {"txt_valor_desconto", "txt_valor_recebido", "lbl_valor_compra", "lbl_valor_troco"})
        if (auto* w = tela->findChild<QWidget*>(QString::fromLatin1(caixa)); w->isVisibleTo(tela) && w->width() < valor)
            cortes << QString::fromLatin1(caixa);
    auto* cupom = tela->findChild<QTextEdit*>(QStringLiteral("txt_cupom_fiscal"));
    if (cupom->viewport()->width() < QFontMetrics(cupom->font()).horizontalAdvance(QString(48, u'0')))
        cortes << QStringLiteral("txt_cupom_fiscal");
    return cortes;
}

// The automation and NFC-e screens fit a 1024x768 screen and a 1280x1024 one with nothing cut,
// and the nozzles and the buttons stay where they are from the operator's login through a sale to
// its closing frame and the list of unpaid fuellings.
TEST_F(FechamentoVendaTest, AutomationScreensFitTheScreenAndTheNozzlesKeepTheirPlace)
{
    bool primeiro = true;
    for (TipoTela tela : {TipoTela::Automacao, TipoTela::Nfce}) {
        for (const QSize tamanho : {QSize(1024, 728), QSize(1280, 984)}) {   // the screen less the caption and a panel
            SCOPED_TRACE((tela == TipoTela::Nfce ? "NFC-e " : "automação ") + std::to_string(tamanho.width()));
            auto t = abreAutomacao(tela);
            ScreenDriver d(t.get());
            const QSize minimo = t->minimumSizeHint();
            EXPECT_LE(minimo.width(), 1024);
            EXPECT_LE(minimo.height(), 728);
            EXPECT_LE(t->height(), 728) << "as it opens";
            t->resize(tamanho);
            ScreenDriver::settle();
            EXPECT_EQ(t->size(), tamanho);
            EXPECT_EQ(cortados(t.get()), QStringList());
            auto lugar = [&](const char* nome) { return d.control(QString::fromLatin1(nome))->mapTo(t.get(), QPoint()); };
            const QPoint bico = lugar("cmd_bico_0"), oitavo = lugar("cmd_bico_7"), finaliza = lugar("cmd_encerra_cupom"),
                         fila = lugar("cmd_abastecimentos_nao_recebidos");
            const auto noLugar = [&] {
                EXPECT_EQ(lugar("cmd_bico_0"), bico);
                EXPECT_EQ(lugar("cmd_bico_7"), oitavo);
                EXPECT_EQ(lugar("cmd_encerra_cupom"), finaliza);
                EXPECT_EQ(lugar("cmd_abastecimentos_nao_recebidos"), fila);
                EXPECT_EQ(cortados(t.get()), QStringList());
            };
            identifica(d);
            noLugar();
            ui.expectMessage("Escolha SIM - Para ordernar abastecimentos pelo Valor.", kvt::ui::vbNo);
            d.click("cmd_abastecimentos_nao_recebidos");
            ScreenDriver::settle();
            EXPECT_TRUE(d.control(QStringLiteral("frm_fila_bico"))->isVisible());
            EXPECT_EQ(d.get<QTableWidget>(QStringLiteral("MSFlexGrid"))->rowCount(), 0) << "no blank row to choose";
            noLugar();
            d.click("cmd_fila_sair");
            vende(d, "1", QStringLiteral("0"), primeiro);
            primeiro = false;
            d.get<QLabel>(QStringLiteral("lbl_automacao_valor_0"))->setText(QStringLiteral("88,35"));
            d.click("cmd_encerra_cupom");
            ScreenDriver::settle();
            noLugar();
            t->motor().fechamentoSilencioso = true;
            d.close();
            db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal"));
            db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal_Item"));
        }
    }
}

// The typed-items screen fits both screens too, on the same two columns: the login, the item and
// the coupon on the left, the closing frame on the right, the function buttons below. Nothing
// moves from the login through the function buttons shown, an item (the buttons hidden) and the
// closing frame, to the next login.
TEST_F(FechamentoVendaTest, TypedItemsScreenFitsTheScreenAndKeepsItsControlsInPlace)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    bool primeiro = true;
    for (const QSize tamanho : {QSize(1024, 728), QSize(1280, 984)}) {
        SCOPED_TRACE(tamanho.width());
        movimento_cupom_fiscal t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        const QSize minimo = t.minimumSizeHint();
        EXPECT_LE(minimo.width(), 1024);
        EXPECT_LE(minimo.height(), 728);
        EXPECT_LE(t.height(), 728) << "as it opens";
        t.resize(tamanho);
        ScreenDriver::settle();
        EXPECT_EQ(t.size(), tamanho);
        EXPECT_EQ(cortados(&t), QStringList());
        // Where each control is (and its size) whenever it is shown.
        const QStringList controles{"txt_funcionario_ponto", "cmd_ok_ponto", "txt_produto", "txt_valor_total", "txt_numero_cupom",
                                    "txt_cupom_fiscal", "cmd_leitura_x", "cmd_senha", "cmd_ok2", "txt_valor_recebido"};
        QMap<QString, QRect> lugar;
        const auto noLugar = [&](const char* estado) {
            SCOPED_TRACE(estado);
            ScreenDriver::settle();
            for (const QString& c : controles) {
                QWidget* w = d.control(c);
                if (!w->isVisibleTo(&t)) continue;
                const QRect r(w->mapTo(&t, QPoint()), w->size());
                if (!lugar.contains(c)) lugar[c] = r;
                EXPECT_EQ(r, lugar[c]) << c.toStdString();
            }
            EXPECT_EQ(cortados(&t), QStringList());
        };
        noLugar("login");
        identifica(d);
        EXPECT_TRUE(t.cmd_leitura_x->isVisible());
        noLugar("identified");
        d.focus("txt_cliente").replace("txt_cliente", "0");
        vende(d, "1", QStringLiteral("0"), primeiro);
        primeiro = false;
        EXPECT_FALSE(t.frm_botoes->isVisible());
        noLugar("item");
        d.key("txt_produto", Qt::Key_F10);
        ASSERT_TRUE(t.frameFechamento->isVisible());
        noLugar("closing frame");
        const QRect fecha(t.frameFechamento->mapTo(&t, QPoint()), t.frameFechamento->size());
        EXPECT_GE(fecha.left(), t.txt_cupom_fiscal->mapTo(&t, QPoint()).x() + t.txt_cupom_fiscal->width()) << "its own column";
        d.choose("cbo_forma_pagamento", "1 - Dinheiro");
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", "30,00");
        d.click("cmd_ok2");
        EXPECT_FALSE(t.frameFechamento->isVisible());
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        noLugar("next login");
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        d.close();
    }
}

// A typed discount is spread over the lines and the items to the cent.
TEST_F(FechamentoVendaTest, DiscountSpreadOverLinesAndItems)
{
    auto t = abre(TipoTela::Nfce);
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "1");
    vende(d, "2", QStringLiteral("0"), false);
    d.click("cmd_encerra_cupom");
    d.replace("txt_valor_desconto", "10");
    d.focus("txt_valor_recebido");
    EXPECT_EQ(t->lbl_valor_compra->text(), "65,00");
    d.click("cmd_ok2");
    const auto ls = linhas();
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[0].ValorDesconto + ls[1].ValorDesconto, Currency(10));
    EXPECT_EQ(ls[0].ValorDesconto, *Currency::parse(QStringLiteral("3.33")));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor do Desconto]) FROM Movimento_Cupom_Fiscal_Item")).toCurrency(),
              Currency(10));
    for (const auto& l : ls) EXPECT_EQ(l.FormaPagamento, 1);
    sai(d, ui);
}

// The frame's check: the first rule broken is told, the focus goes to its box, nothing is printed
// and the lines keep no payment.
TEST_F(FechamentoVendaTest, ClosingCheckRefusals)
{
    parametroLogico("ECF: BLOQUEIA DESCONTO", true);
    struct Caso {
        const char* forma;
        const char* recebido;
        const char* desconto;
        const char* cheque;
        const char* telefone;
        const char* mensagem;
        const char* titulo;
        const char* foco;
    };
    const Caso casos[] = {
        {"2 - Cheque à Vista", "25", "", "", "", "Informe o número do cheque.", "Atenção!", "txt_numero_cheque"},
        {"3 - Cheque Pré-Datado", "25", "", "99", "", "Informe o número do telefone.", "Atenção!", "txt_telefone"},
        {"1 - Dinheiro", "20", "", "", "", "O valor recebido não pode ser menor que 25,00.", "Atenção!", "txt_valor_recebido"},
        {"4 - Cartão de Crédito", "30", "", "", "", "O valor recebido não deve ser maior que o valor da compra!",
         "Valor não aceito!", "txt_valor_recebido"},
        {"1 - Dinheiro", "30", "2", "", "", "Empresa não configurada para desconto!", "Valor não aceito!", "txt_valor_desconto"},
    };
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        d.click("cmd_encerra_cupom");
        d.choose("cbo_forma_pagamento", QString::fromUtf8(c.forma));
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", QString::fromLatin1(c.recebido));
        if (*c.cheque) d.replace("txt_numero_cheque", QString::fromLatin1(c.cheque));
        if (*c.desconto) t->txt_valor_desconto->setText(QString::fromLatin1(c.desconto));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click("cmd_ok2");
        EXPECT_EQ(ui.messages().back().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ui.messages().back().title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        if (*c.desconto) EXPECT_EQ(t->txt_valor_desconto->text(), "0,00");
        d.click("cmd_cancelar2");
    }
    EXPECT_EQ(fechados(), 0);
    for (const auto& l : linhas()) EXPECT_EQ(l.FormaPagamento, 0);
    // A cash payment may receive more than the purchase.
    d.click("cmd_encerra_cupom");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "30");
    d.click("cmd_ok2");
    EXPECT_EQ(fechados(), 1);
    sai(d, ui);
}

// A closing the printer refused is not recorded as paid: the lines keep payment form 0, no ledger
// entry is written, the sale stays open in the frame and the operator is told. The next try closes.
TEST_F(FechamentoVendaTest, RefusedClosingLeavesTheSaleOpen)
{
    parametroLogico("ECF: GERA CAIXA DINHEIRO", true);
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "2");
    const int numero = t->motor().cupom.numero;
    impressora.setFault(kvt::devices::Fault::OutOfPaper);
    d.click("cmd_encerra_cupom");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "50");
    ui.expectMessage("A impressora fiscal (BEMATECH) não aceitou o pagamento \"Dinheiro\": retorno -27, ST1=128, ST2=1.\n\n"
                     "A impressora fiscal não fechou o cupom.\n\nO cupom continua aberto e nenhum pagamento foi gravado.");
    d.click("cmd_ok2");
    impressora.setFault(kvt::devices::Fault::None);
    EXPECT_EQ(ui.messages().back().title, "Erro de Comunicação!");
    EXPECT_EQ(fechados(), 0);
    for (const auto& l : linhas()) {
        EXPECT_EQ(l.FormaPagamento, 0);
        EXPECT_EQ(l.ValorRecebido, Currency());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista")), 0);
    EXPECT_TRUE(t->motor().cupom.aberto());
    EXPECT_EQ(t->motor().cupom.numero, numero);
    EXPECT_TRUE(t->frameFechamento->isEnabled());
    EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");

    d.click("cmd_ok2");
    EXPECT_EQ(fechados(), 1);
    for (const auto& l : linhas()) EXPECT_EQ(l.FormaPagamento, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista")), 1);
    EXPECT_FALSE(t->motor().cupom.aberto());
    sai(d, ui);
}

// The typed-items screen: Enter on a card form skips the amount, a note form shows the linked
// document box and must receive the whole purchase, and a printer that reports no coupon open ends
// the coupon on the screen without writing any payment.
TEST_F(FechamentoVendaTest, TypedItemsScreenWithoutCouponOnThePrinterWritesNoPayment)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    identifica(d);
    MotorVenda& m = t.motor();
    cMovimentoCupomFiscal l = linha(m.cupom.numero, 1, Currency(30), m.cupom.data);
    l.CodigoAliquota = 3;
    grava(l);
    m.cupom.estado = QStringLiteral("A");
    t.MostraFechamentoCupom(true);   // the coupon as the item entry leaves it, its frame open
    EXPECT_EQ(t.lbl_valor_compra->text(), "30,00");
    EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");

    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada");
    d.focus("txt_valor_recebido");
    EXPECT_TRUE(t.chkDocumentoVinculado->isVisible());
    EXPECT_FALSE(t.chkDocumentoVinculado->isChecked());
    d.replace("txt_valor_recebido", "20");
    ui.expectMessage("O valor recebido não pode ser menor que o valor total.");
    d.click("cmd_ok2");
    EXPECT_EQ(t.txt_valor_recebido->text(), "30,00");
    EXPECT_EQ(d.focusedName(), "txt_valor_recebido");

    d.choose("cbo_forma_pagamento", "4 - Cartão de Crédito").enter();
    EXPECT_EQ(d.focusedName(), "txt_valor_recebido") << "every form goes on to the amount received";
    EXPECT_FALSE(t.chkDocumentoVinculado->isVisible());
    d.click("cmd_ok2");
    EXPECT_EQ(fechados(), 0);
    EXPECT_FALSE(m.cupom.aberto());
    EXPECT_FALSE(t.frameFechamento->isVisible());
    EXPECT_EQ(t.cbo_forma_pagamento->currentIndex(), -1);
    EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
    for (const auto& l : linhas()) EXPECT_EQ(l.FormaPagamento, 0);
    sai(d, ui);
}

// A customer's coupon on the typed-items screen paid by note: the plate and odometer typed in the
// plate dialog go into every line of the coupon's note.
TEST_F(FechamentoVendaTest, TypedItemsScreenPutsThePlateIntoTheCouponsNote)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    identifica(d);
    MotorVenda& m = t.motor();
    cMovimentoCupomFiscal l = linha(m.cupom.numero, 1, Currency(30), m.cupom.data);
    l.CodigoCliente = 55;
    l.CodigoAliquota = 3;
    grava(l);
    for (int ordem : {1, 2}) {
        cMovimentoNotaAbastecimento n;
        n.Empresa = 1;
        n.CodigoCliente = 55;
        n.DataAbastecimento = m.cupom.data;
        n.NumeroNota = 900;
        n.Ordem = ordem;
        n.CodigoProduto2 = 10;
        n.Periodo = QStringLiteral("1");
        n.NumeroCupom = m.cupom.numero;
        n.CodigoEcf = m.cfg.numeroEcf;
        n.ValorTotal = Currency(15);
        ASSERT_TRUE(n.Incluir());
    }
    // Each with the entry the item entry posted for it.
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    // The coupon's item as the item entry left it on the printer.
    ASSERT_EQ(kvt::devices::bematech::Bematech_FI_AbreCupom(QString()), 1);
    ASSERT_EQ(kvt::devices::bematech::Bematech_FI_VendeItemDepartamento("10", "OLEO", "II", "000030000", "0001000", "0000000000",
                                                                        "0000000000", "05", "UN"),
              1);
    m.cupom.estado = QStringLiteral("A");
    d.replace("txt_cliente", "55");
    t.MostraFechamentoCupom(true);
    ui.expectModal(QStringLiteral("InformaPlacaKM"), [](QDialog* dlg) {
        ScreenDriver p(dlg);
        p.type("txtPlacaLetra", "ABC").type("txtPlacaNumero", "1234").type("txtKM", "56789");
        p.key(Qt::Key_F11);
    });
    d.click("cmdInformaPlacaVeiculo");
    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "30");
    d.click("cmd_ok2");
    EXPECT_EQ(fechados(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE Placa = 'ABC'"
                                   " AND Referencia = '1234' AND Kilometragem = 56789")),
              2);
    sai(d, ui);
}

// With the station's periodic portal notification on, the main window's check runs while no coupon
// is open: off from the first item printed, on again after the closing.
TEST_F(FechamentoVendaTest, PortalCheckOffWhileACouponIsOpen)
{
    parametroLogico("ZUQ: Notificacao Periodica", true);
    kvt::shell::menu_personalizado janela;
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    EXPECT_TRUE(janela.verificacaoZUQAtiva());
    vende(d, "2");
    EXPECT_FALSE(janela.verificacaoZUQAtiva());
    d.click("cmd_encerra_cupom");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "50");
    d.click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto());
    EXPECT_TRUE(janela.verificacaoZUQAtiva());
    t->motor().fechamentoSilencioso = true;
    d.close();
}

// The closing print on the simulated printer: the tape ends the coupon with the cash payment; a
// printer out of paper refuses the next closing and that sale stays open and unpaid.
TEST_F(FechamentoVendaTest, ClosedOnThePrinterWithItsTapeAndRefusedWithoutPaper)
{
    using kvt::devices::DocState;
    using kvt::devices::Fault;
    using kvt::devices::FiscalPrinterSim;
    auto t = abre();
    ScreenDriver d(t.get());
    identifica(d);
    vende(d, "2");
    d.click("cmd_encerra_cupom");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "60");
    const QString antes = FiscalPrinterSim::tape();
    d.click("cmd_ok2");
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("\\nDinheiro[^\\n]* 60,00")))) << fita.toStdString();
    EXPECT_TRUE(fita.contains("TOTAL R$")) << fita.toStdString();
    EXPECT_EQ(impressora.state(), DocState::Idle);
    for (const auto& l : linhas()) {
        EXPECT_EQ(l.FormaPagamento, 1);
        EXPECT_EQ(l.ValorRecebido, Currency(60));
    }

    identifica(d);
    vende(d, "1", QStringLiteral("0"), false);
    const int numero = t->motor().cupom.numero;
    d.click("cmd_encerra_cupom");
    d.focus("txt_valor_recebido");
    impressora.setFault(Fault::OutOfPaper);
    ui.expectMessage("A impressora fiscal não fechou o cupom.");
    d.click("cmd_ok2");
    impressora.setFault(Fault::None);
    EXPECT_NE(impressora.state(), DocState::Idle);
    EXPECT_TRUE(t->motor().cupom.aberto());
    EXPECT_EQ(t->motor().cupom.numero, numero);
    for (const auto& l : linhas()) EXPECT_EQ(l.FormaPagamento, 0);
    t->motor().fechamentoSilencioso = true;
    d.close();
}

}  // namespace
