// The TEF client's functions of the sale screens, driven as the operator does: the ADM function
// and the card cancellation with their choosers, the Ticket Car Smart price file, the loyalty
// card of the closing frame and the automatic discount of a fuelling's odd cents.

#include "devices/automacao_sim.h"
#include "devices/tef_sim.h"
#include "platform/clock.h"
#include "pos/automacao_venda.h"
#include "pos/fechamento_venda.h"
#include "pos/tef_funcoes.h"
#include "pos/telas_venda.h"
#include "pos_fixture.h"
#include "records/cAliquota.h"
#include "records/cAuditoria.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cTicketCarDePara.h"
#include "shell/kvt_logs.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::devices::AbastecimentoSimulado;
using kvt::devices::AutomacaoSimulada;
using kvt::pos::TelaVendaAutomacao;
namespace tef_sim = kvt::devices::tef_sim;
using namespace kvt::test;

namespace {

// Takes amounts with a decimal point, such as "3.499", not the comma the screens show. The parse
// result is dereferenced unchecked, so the literal must be a valid number.
Currency din(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

// Fixture for tests that work through a real automation screen. The fuellings are given to `sim`
// first, `abre()` then opens the screen and polls the pumps by hand, the test acts through `d` and
// reads back the TEF simulator's calls and the database, and `sai()` answers the closing question.
// The TEF simulator and `gString` are global, so they are cleared here rather than rebuilt with
// the fixture.
class TefFuncoes : public PosTelaTest {
protected:
    AutomacaoSimulada sim{db.con(), 1};
    // Drives the screen last returned by `abre()`, which replaces it on every call. It holds no
    // ownership of that screen, so use it only while the returned pointer is alive.
    std::unique_ptr<ScreenDriver> d;

    void SetUp() override
    {
        PosTelaTest::SetUp();
        gString.clear();
        tef_sim::limpa();
        ini("Tipo de Venda", "AUTOMACAO");
        estoqueProduto(10, din("3.499"), Currency(10000));   // the fuel's price, read by the item entry
        // Ten o'clock is later than the fuellings the tests register, which end between 9:00 and
        // 9:30 on this same date.
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(10, 0, 0)));
        ASSERT_TRUE(sim.configuraBicos(8, din("1000")));
        produto(10, "GASOLINA COMUM", "3.499");
        // Code 1 is the rate `produto()` gives to its products, so the two must change together.
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 1;
        a.CodigoFiscal = QStringLiteral("FF");
        ASSERT_TRUE(a.Incluir());
        cParametro n;
        n.Empresa = 1;
        n.Nome = QStringLiteral("ECF: Exige NCM");
        n.ValorLogico = false;
        ASSERT_TRUE(n.Incluir());
        // Ledger accounts for the two kinds of discount booked in these tests. Both rows carry the
        // same accounts, so the tests tell the cash entries apart by their complement, origin or
        // internal data.
        for (const QString& nome : {QStringLiteral("DESCONTO CARTÃO FIDELIDADE"), QStringLiteral("DESCONTO AUTORIZADO")}) {
            cIntegracaoCaixa i;
            i.Empresa = 1;
            i.Nome = nome;
            i.NumeroContaDebito = QStringLiteral("3.2.01");
            i.NumeroContaCredito = QStringLiteral("1.1.01");
            i.CodigoLancamentoPadrao = 12;
            ASSERT_TRUE(i.Incluir());
        }
    }
    void TearDown() override
    {
        // The driver goes before the base fixture is taken down, so that it does not outlive what
        // the base provides.
        d.reset();
        tef_sim::limpa();
        PosTelaTest::TearDown();
    }
    // A failed insert returns from this helper only: the failure is recorded, but the calling test
    // goes on. The rate, group and unit are fixed; a test varies just the code, name and price.
    static void produto(int codigo, const QString& nome, const char* preco)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = nome;
        p.CodigoGrupo = 4;
        p.Unidade = QStringLiteral("LT");
        p.CodigoAliquota = 1;
        p.PrecoVenda = din(preco);
        p.ImprimeCupomFiscal = true;
        p.ExclusivoPosto = true;
        ASSERT_TRUE(p.Incluir());
    }
    // Only builds the record; nothing reaches the pumps until it is passed to `sim.abastece()`.
    // Product 10 is the fuel registered in `SetUp` and employee 7 the one who identifies on the
    // screen. Date, end time and nozzle together are what the discount tests later use to find the
    // stored fuelling.
    AbastecimentoSimulado abastecimento(int bico, QTime fim, const char* litros, const char* preco)
    {
        AbastecimentoSimulado a;
        a.bico = bico;
        a.fim = QDateTime(QDate(2024, 6, 15), fim);
        a.litros = din(litros);
        a.precoUnitario = din(preco);
        a.produto = 10;
        a.funcionario = 7;
        return a;
    }
    // The automation screen with its poll driven by the test and the operator identified.
    std::unique_ptr<TelaVendaAutomacao> abre()
    {
        auto t = std::make_unique<kvt::pos::movimento_cupom_fiscal_auto>();
        // The unique_ptr owns the window. With delete-on-close left on, closing the screen would
        // destroy it and the pointer would then free it a second time.
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        d = std::make_unique<ScreenDriver>(t.get());
        // One day in milliseconds, 86,400,000, which still fits an int. The timer therefore never
        // fires during a test and the pumps are read only by the six ticks below. A fuelling must
        // be registered before `abre()` to be on the screen when the test starts clicking.
        t->TimerAutomacao.setInterval(24 * 3600 * 1000);
        identifica();
        EXPECT_TRUE(t->frmDados->isEnabled());
        for (int i = 0; i < 6; ++i) d->tick(t->TimerAutomacao);
        return t;
    }
    void identifica()
    {
        d->replace("txt_funcionario_ponto", "7").enter();
        d->replace("txt_senha_ponto", "1234").enter();
    }
    void sai()
    {
        // Queued before the close because the question comes up while `close()` is still running,
        // when the test can no longer answer it.
        ui.expectMessage("", kvt::ui::vbYes);
        d->close();
    }
    // The calls of one operation in the order they were made, counted since the last
    // `tef_sim::limpa()`. Calls of other operations, such as those made while a screen opens, do
    // not disturb the counts.
    QList<tef_sim::ChamadaTef> chamadas(const QString& operacao)
    {
        QList<tef_sim::ChamadaTef> r;
        for (const auto& c : tef_sim::chamadas())
            if (c.operacao == operacao) r << c;
        return r;
    }
    // Counts over the whole table and compares the text exactly, so a test that repeats an action
    // expects the accumulated number.
    int auditorias(int operacao, const QString& texto)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = ? AND Observacao = ?"),
                                  {operacao, texto})
            .toInt();
    }
    // A Ctrl+click, as the operator presses a nozzle holding Ctrl.
    void ctrlClick(const QString& nome)
    {
        QWidget* w = d->control(nome);
        QTest::mouseClick(w, Qt::LeftButton, Qt::ControlModifier, w->rect().center());
        ScreenDriver::settle();
    }
};

// --- ADM function and card cancellation ----------------------------------------------------------------

TEST_F(TefFuncoes, AdmFunctionSendsTheNetworkOfTheChoiceAndAsksForTheOperatorAgain)
{
    // The caption the operator picks is not always the name sent to the client: only TecBan goes
    // unchanged, while "Usa Card", for example, must arrive as TEFNEUS.
    const std::pair<const char*, const char*> casos[] = {
        {"TecBan", "TecBan"}, {"Ticket Car Smart", "TCSMART"}, {"Usa Card", "TEFNEUS"}, {"Varneto Tef", "TEFVARNETO"}};
    for (const auto& [legenda, rede] : casos) {
        SCOPED_TRACE(legenda);
        auto t = abre();
        // Cleared after the screen has opened, so that the single call expected below can only
        // come from the menu, and not from the opening or the previous case.
        tef_sim::limpa();
        tef_sim::programa({QStringLiteral("FuncaoAdministrativa"), true, {}, {}, false});
        QString titulo;
        // The script must be in place before the menu is pressed, since the chooser blocks until
        // it is closed and the lambda runs inside that call. The caption is copied by an init
        // capture because a structured binding cannot be captured by name before C++20.
        ui.expectModal(QStringLiteral("opcaoGeral"), [&, l = QString::fromUtf8(legenda)](QDialog* o) {
            ScreenDriver c(o);
            titulo = c.get<QLabel>("lblObservacao")->text();
            EXPECT_EQ(c.get<QComboBox>("cboOpcao")->count(), 10);
            c.choose("cboOpcao", l).enter();
        });
        const int antes = gIdentificacaoTef;
        d->menuBarItem(t->mnuFuncaoADM);
        EXPECT_TRUE(ui.allExpectationsMet());
        EXPECT_EQ(titulo, QStringLiteral("Selecione a Bandeira do Cartão Desejado"));
        const auto adm = chamadas(QStringLiteral("FuncaoAdministrativa"));
        ASSERT_EQ(adm.size(), 1);
        EXPECT_EQ(adm[0].argumentos.at(2).toString(), QString::fromLatin1(rede));
        EXPECT_NE(adm[0].argumentos.at(0).toInt(), antes);   // a fresh transaction number
        EXPECT_EQ(adm[0].argumentos.at(1).toInt(), 2);       // the automation screens' TEF mode
        EXPECT_EQ(adm[0].argumentos.at(3).toInt(), 2);       // lines between receipts
        EXPECT_TRUE(t->motor().tef.ultimaResposta);
        EXPECT_TRUE(gString.isEmpty());
        // Back to the operator identification.
        EXPECT_FALSE(t->frmDados->isEnabled());
        EXPECT_TRUE(t->frm_ponto->isEnabled());
        sai();
    }
    // One audit record for each of the four networks, since the database is kept from one case to
    // the next.
    EXPECT_EQ(auditorias(23, QStringLiteral("Função ADM Func.:JOAO BATISTA MOREIRA")), 4);
}

// The chooser left with Esc: no function, and the operator stays at work.
TEST_F(TefFuncoes, AdmFunctionLeftWithEscRunsNothing)
{
    auto t = abre();
    tef_sim::limpa();
    ui.expectModal(QStringLiteral("opcaoGeral"), [](QDialog* o) {
        ScreenDriver c(o);
        c.key(QStringLiteral("cboOpcao"), Qt::Key_Escape);
    });
    d->menuBarItem(t->mnuFuncaoADM);
    EXPECT_TRUE(ui.allExpectationsMet());
    EXPECT_TRUE(chamadas(QStringLiteral("FuncaoAdministrativa")).empty());
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_TRUE(t->frmDados->isEnabled());
    sai();
}

// Closing the dialog does not cancel the operation: the client is still called and the audit still
// written, which is why two records are expected at the end. Compare the ADM chooser, where Esc
// runs nothing.
TEST_F(TefFuncoes, CardCancellationWithTheDialogClosedOrANetworkChosen)
{
    auto t = abre();
    // Closed without O&K: the client is asked with no network.
    tef_sim::programa({QStringLiteral("CancelaTransacao"), false, {}, {}, false});
    ui.expectModal(QStringLiteral("frm_tipo_cartao"), [](QDialog* dlg) {
        ScreenDriver c(dlg);
        EXPECT_EQ(c.get<QComboBox>("cbo_tipo_cartao")->count(), 5);
        // The box opens with nothing selected. The second round relies on this to get the refusal
        // by pressing the button at once.
        EXPECT_EQ(c.get<QComboBox>("cbo_tipo_cartao")->currentIndex(), -1);
        dlg->close();   // the window's own close box
    });
    d->menu(t->mnuFuncao, t->mnuCancelaCartao);
    auto c = chamadas(QStringLiteral("CancelaTransacao"));
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].argumentos.at(2).toString(), QString());
    EXPECT_FALSE(t->motor().tef.ultimaResposta);
    EXPECT_FALSE(t->frmDados->isEnabled());

    sai();

    // O&K with nothing chosen is refused; then VISANET is sent.
    t = abre();
    // Drops the first round's call, so that one call is expected again. No reply is programmed
    // this time, and the simulator then approves, as the true `ultimaResposta` below shows.
    tef_sim::limpa();
    ui.expectModal(QStringLiteral("frm_tipo_cartao"), [this](QDialog* dlg) {
        ScreenDriver dc(dlg);
        // Queued from inside the dialog's script because the refusal appears on top of the open
        // dialog, which must survive it and take the focus back to the box.
        ui.expectMessage(QStringLiteral("Selecione um cartão!"));
        dc.click("cmd_ok2");
        EXPECT_EQ(dc.focusedName(), QStringLiteral("cbo_tipo_cartao"));
        dc.choose("cbo_tipo_cartao", "VISANET").enter();
        EXPECT_FALSE(dlg->isVisible());
    });
    d->menu(t->mnuFuncao, t->mnuCancelaCartao);
    c = chamadas(QStringLiteral("CancelaTransacao"));
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].argumentos.at(2).toString(), QStringLiteral("VISANET"));
    EXPECT_TRUE(t->motor().tef.ultimaResposta);
    EXPECT_TRUE(gString.isEmpty());
    sai();
    EXPECT_EQ(auditorias(23, QStringLiteral("&Cancelamento de Cartão Func.:JOAO BATISTA MOREIRA")), 2);
}

TEST_F(TefFuncoes, NoFunctionWhileACouponIsOpen)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20", "3.499")));
    auto t = abre();
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    // The screen's controls are numbered one below the nozzle in these tests: nozzle 3 is
    // `cmd_bico_2`. The click sells the fuelling and opens the coupon that blocks both functions.
    d->click(QStringLiteral("cmd_bico_2"));
    ASSERT_TRUE(t->motor().cupom.aberto());
    // Taken after the sale, so that the comparison below shows the two refused attempts leave no
    // audit record, whatever was written earlier.
    const int antes = db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23")).toInt();
    for (int i = 0; i < 2; ++i) {
        ui.expectMessage(QStringLiteral("Esta função não poderá ser executada com cupom aberto."));
        if (i == 0) d->menuBarItem(t->mnuFuncaoADM);
        else d->menu(t->mnuFuncao, t->mnuCancelaCartao);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Cupom Fiscal Aberto!"));
    }
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23")).toInt(), antes);
    EXPECT_TRUE(tef_sim::chamadas().isEmpty() || chamadas(QStringLiteral("FuncaoAdministrativa")).isEmpty());
    EXPECT_TRUE(chamadas(QStringLiteral("CancelaTransacao")).isEmpty());
    EXPECT_TRUE(t->frmDados->isEnabled());
    t->motor().cupom.estado = QStringLiteral("F");   // leave without closing the sale
    sai();
}

// --- Ticket Car Smart price file -------------------------------------------------------------------------

TEST_F(TefFuncoes, PriceFileOfThreeProductsByteExact)
{
    kvt::paths::makeFolder(QStringLiteral("C:\\TCS\\TX\\"));
    // Stretches the record: a six-digit code, a 48-character name with an accent and a price with
    // four decimals. The line must still come out at the fixed length checked below.
    produto(123456, QStringLiteral("ETANOL HIDRATADO ÚNICO DE POSTO REVENDEDOR COMUM"), "3.4995");
    produto(20, QStringLiteral("DIESEL S10"), "5.89");
    for (const auto& [ac, codigoTcs] : {std::pair{10, 12}, std::pair{123456, 7}, std::pair{20, 123}, std::pair{77, 9}}) {
        cTicketCarDePara m;   // 77 is not in the register: left out
        m.CodigoAC = ac;
        m.CodigoTCS = codigoTcs;
        ASSERT_TRUE(m.Incluir());
    }
    auto t = abre();
    tef_sim::programa({QStringLiteral("AtualizaPrecoTicketCar"), true, {}, {}, false});
    // Moved after the screen is open and just before the file is made, so that any time written
    // into it is the same on every run and the golden file can match byte for byte.
    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(14, 7, 9)));
    d->menu(t->mnuFuncao, t->mnuTCS);
    QFile f(kvt::paths::toLocal(kvt::pos::kArquivoPrecoTCS));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(matchesGolden(QStringLiteral("preco_tcs_tres_produtos.txt"), bytes));
    // Splitting at the line feed leaves the carriage return on each record and an empty piece
    // after the last one, which is skipped.
    for (const QByteArray& r : bytes.split('\n'))
        if (!r.isEmpty()) {
            EXPECT_EQ(r.size(), 151) << r.constData();   // 150 and the CR
        }
    EXPECT_EQ(chamadas(QStringLiteral("AtualizaPrecoTicketCar")).size(), 1);
    EXPECT_EQ(auditorias(24, QStringLiteral("Funcionário:JOAO BATISTA MOREIRA")), 1);
    EXPECT_FALSE(t->frmDados->isEnabled());   // the operator identifies again
    sai();
}

// Calls the routine directly, without a screen. Product 10 is registered by `SetUp` but has no row
// in the Ticket Car table, so the file has no products to list.
TEST_F(TefFuncoes, PriceFileWithoutProductsAndItsFailures)
{
    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(8, 0, 0)));
    // No folder C:\TCS\TX: logged, the client not asked, nothing shown.
    kvt::pos::AtualizaPrecoTCS();
    EXPECT_TRUE(chamadas(QStringLiteral("AtualizaPrecoTicketCar")).isEmpty());
    QFile log(kvt::paths::toLocal(ArquivoLogCupom()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Erro AtualizaPrecoTCS: Erro=76 - "));

    kvt::paths::makeFolder(QStringLiteral("C:\\TCS\\TX\\"));
    tef_sim::programa({QStringLiteral("AtualizaPrecoTicketCar"), false, {}, {}, false});
    ui.expectMessage(QStringLiteral("ERRO"));
    kvt::pos::AtualizaPrecoTCS();
    QFile f(kvt::paths::toLocal(kvt::pos::kArquivoPrecoTCS));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is written before the client answers, so it is there and complete even though the
    // client refused.
    EXPECT_TRUE(matchesGolden(QStringLiteral("preco_tcs_sem_produtos.txt"), f.readAll()));
}

// --- Loyalty/discount card -------------------------------------------------------------------------------

TEST_F(TefFuncoes, LoyaltyCardDiscountGrantedThenRefused)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20", "3.499")));
    auto t = abre();
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    d->click(QStringLiteral("cmd_bico_2"));
    ASSERT_TRUE(t->motor().cupom.aberto());
    d->click(QStringLiteral("cmd_encerra_cupom"));
    ASSERT_TRUE(t->frameFechamento->isVisible());
    // 20 litres at 3.499 give 69.98; the card's 12.34 then brings the amount due, and the amount
    // received with it, down to 57.64.
    EXPECT_EQ(t->lbl_valor_compra->text(), QStringLiteral("69,98"));

    tef_sim::RespostaTef r;
    r.operacao = QStringLiteral("ConsultaCartaoDesconto");
    r.desconto = din("12.34");
    tef_sim::programa(r);
    d->click(QStringLiteral("cmdCartaoFidelidadeDesconto"));
    EXPECT_EQ(t->txt_valor_desconto->text(), QStringLiteral("12,34"));
    EXPECT_FALSE(t->txt_valor_desconto->isEnabled());
    EXPECT_EQ(t->lbl_valor_compra->text(), QStringLiteral("57,64"));
    EXPECT_EQ(t->txt_valor_recebido->text(), QStringLiteral("57,64"));
    EXPECT_EQ(t->fechamento().valorCartaoDesconto, din("12.34"));

    const auto c = chamadas(QStringLiteral("ConsultaCartaoDesconto"));
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].argumentos.at(1).toInt(), t->motor().cupom.numero);
    EXPECT_EQ(c[0].argumentos.at(2).toString(), QStringLiteral("69,98"));
    // The item as sent to the client: code, name, quantity, value and an empty field, with |@|
    // after each one.
    EXPECT_EQ(c[0].argumentos.at(4).toString(), QStringLiteral("\r\n10|@|GASOLINA COMUM|@|20|@|69,98|@||@|\r\n"));
    // Three parts joined without line breaks, 48 + 49 + 48 = 145 characters. The employee's name
    // is cut to 15 characters, which makes the middle text 31 long, and 18 spaces fill it up to
    // 49.
    EXPECT_EQ(c[0].argumentos.at(6).toString(),
              QString(48, u'-') + QStringLiteral("Funcionario:007 JOAO BATISTA MO").leftJustified(49) + QString(48, u'-'));

    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Valor, Complemento, Origem, [Dados Interno] FROM MovimentoCaixaPista"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, QStringLiteral("Valor")).toCurrency(), din("12.34"));
    EXPECT_EQ(rs.at(0, QStringLiteral("Complemento")).toString(), QStringLiteral("Cartão Fidelidade"));
    EXPECT_EQ(rs.at(0, QStringLiteral("Origem")).toInt(), 31);
    // The Bematech printer begins the closing with the discount in fourteen digits.
    QFile log(kvt::paths::toLocal(ArquivoLogCupom()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Read before any confirmation of the payment: the discount reaches the printer as soon as the
    // card button is pressed.
    const QByteArray texto = log.readAll();
    EXPECT_TRUE(texto.contains("Bematech_FI_IniciaFechamentoCupom('D', '$', xString) xString=00000000001234"));
    EXPECT_TRUE(texto.contains("Bematech_FI_IniciaFechamentoCupom - BemaRetorno=1"));

    // A second press on the same coupon, and a press with a discount typed by hand: refused.
    ui.expectMessage(QStringLiteral("Não será permitido solicitar Cartão Fidelidade/Desconto novamente no mesmo Cupom Fiscal."));
    d->click(QStringLiteral("cmdCartaoFidelidadeDesconto"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Solicitação Negada!"));
    // The granted amount is what marks the coupon as already served. It is zeroed here so that the
    // next press gets past that refusal and meets the one about a typed discount.
    t->fechamento().valorCartaoDesconto = Currency();
    t->txt_valor_desconto->setEnabled(true);
    d->replace("txt_valor_desconto", "1,00");
    ui.expectMessage(QStringLiteral("O Valor do desconto deve estar zerado para solicitar Cartão Fidelidade/Desconto."));
    d->click(QStringLiteral("cmdCartaoFidelidadeDesconto"));
    // Still the one call of the granted discount: neither refused press reached the client.
    EXPECT_EQ(chamadas(QStringLiteral("ConsultaCartaoDesconto")).size(), 1);
    t->motor().cupom.estado = QStringLiteral("F");
    sai();
    // The coupon is never closed here: its discount entry stands for a discount its closing would
    // have spread over its lines. Taken away for the books.
    db->ExecutaSQL("DELETE FROM MovimentoCaixaPista WHERE Origem = 31");
}

// --- Automatic discount ----------------------------------------------------------------------------------

TEST_F(TefFuncoes, AutomaticDiscountOfTheOddCentsWithCtrlOnTheNozzle)
{
    ini("DescontoAutomaticoAbastecimento", "SIM");
    // 50.17 at 5.899, 50.21 and 50.00.
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 0, 0), "8.505", "5.899")));
    ASSERT_TRUE(sim.abastece(abastecimento(4, QTime(9, 5, 0), "8.512", "5.899")));
    ASSERT_TRUE(sim.abastece(abastecimento(5, QTime(9, 6, 0), "10", "5")));
    // 8.505 x 5.899 is 50.170995 and 8.512 x 5.899 is 50.212288. The totals are set by hand so
    // that the odd cents do not depend on rounding, and before the screen opens and reads them.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Abastecimento SET [Valor Total] = 50.17 WHERE Bico = 2"));
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Abastecimento SET [Valor Total] = 50.21 WHERE Bico = 4"));
    auto t = abre();
    EXPECT_EQ(d->get<QLabel>("lbl_automacao_valor_1")->text(), QStringLiteral("50,17"));

    // No question for 50.21 nor for 50.00, and no item either.
    ctrlClick(QStringLiteral("cmd_bico_3"));
    // Nozzle 5, through its value label instead of its button: both controls take the Ctrl+click.
    ctrlClick(QStringLiteral("lbl_automacao_valor_4"));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(t->motor().cupom.aberto());

    ui.expectMessage(QStringLiteral("Deseja realmente gerar desconto automático?"), kvt::ui::vbYes);
    ctrlClick(QStringLiteral("cmd_bico_1"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Desconto Automático!"));
    cMovimentoAbastecimento a;
    ASSERT_TRUE(a.LocalizarCodigo(1, QDate(2024, 6, 15), QTime(9, 0, 0), 2));
    EXPECT_EQ(a.ValorDesconto, din("0.17"));
    // The price per litre stays and the quantity gives way: 50.00 / 5.899 is 8.476 to three
    // decimals, against the 8.505 delivered.
    EXPECT_EQ(a.Quantidade, din("8.476"));
    EXPECT_FALSE(a.Acerto);
    EXPECT_FALSE(t->motor().cupom.aberto());
    EXPECT_EQ(d->get<QLabel>("lbl_automacao_valor_1")->text(), QStringLiteral("50,00"));
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Valor, Complemento, Origem, [Dados Interno] FROM MovimentoCaixaPista"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, QStringLiteral("Valor")).toCurrency(), din("0.17"));
    EXPECT_EQ(rs.at(0, QStringLiteral("Complemento")).toString(), QStringLiteral("Desconto. De: 50,17 Para: 50,00"));
    // Date, end time and nozzle of the fuelling, the same key used above to find it, so the cash
    // entry can be traced back to its fuelling.
    EXPECT_EQ(rs.at(0, QStringLiteral("Dados Interno")).toString(), QStringLiteral("DESC.ABAST|@|15/06/2024|@|09:00:00|@|2|@|"));
    EXPECT_EQ(auditorias(31, QStringLiteral("Data Aut:15/06/2024 AS 09:00:00 Bico:2")), 1);

    // Now 50.00: pressed again, nothing asked.
    ctrlClick(QStringLiteral("cmd_bico_1"));
    // The single message is the question answered earlier; a total without odd cents raises none.
    EXPECT_EQ(ui.messages().size(), 1u);
    sai();
}

TEST_F(TefFuncoes, AutomaticDiscountFromTheUnpaidListTotal)
{
    ini("DescontoAutomaticoAbastecimento", "SIM");
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 0, 0), "8.505", "5.899")));
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Abastecimento SET [Valor Total] = 50.17 WHERE Bico = 2"));
    auto t = abre();
    ui.expectMessage(QStringLiteral("Escolha SIM"), kvt::ui::vbNo);
    d->click(QStringLiteral("cmd_abastecimentos_nao_recebidos"));
    d->click(QStringLiteral("MSFlexGrid"), 0, 1);
    // The total covers the one fuelling picked in the grid, so its odd cents are those of that
    // fuelling and the discount can be applied to it.
    EXPECT_EQ(t->lbl_fila_total->text(), QStringLiteral("50,17"));
    d->click(QStringLiteral("lbl_fila_total"));   // without Ctrl: nothing
    EXPECT_TRUE(t->frm_fila_bico->isVisible());
    ui.expectMessage(QStringLiteral("Deseja realmente gerar desconto automático?"), kvt::ui::vbYes);
    ctrlClick(QStringLiteral("lbl_fila_total"));
    cMovimentoAbastecimento a;
    ASSERT_TRUE(a.LocalizarCodigo(1, QDate(2024, 6, 15), QTime(9, 0, 0), 2));
    EXPECT_EQ(a.ValorDesconto, din("0.17"));
    // Granting the discount also closes the list, whereas the plain click before it left the list
    // open.
    EXPECT_FALSE(t->frm_fila_bico->isVisible());
    sai();
}

}  // namespace
