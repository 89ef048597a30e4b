// The fiscal printer's day routines of the sale screens: a day on each brand's printer (sales,
// Leitura X, Redução Z, the Mapa Resumo sheet, the grand total and counters), the Z and X commands
// through the screens, the end-of-day schedule, the daylight-saving change, the CAT52 capture,
// the staff clock and the withdrawal receipt.

#include "pos_fixture.h"

#include "fiscal/emissao_cupom_complementar.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "pos/rotinas_dia_ecf.h"
#include "pos/telas_venda.h"
#include "pumps/movimento_bomba.h"
#include "pumps/telas_bombas.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "records/cConfiguracao.h"
#include "records/cHorarioVerao.h"
#include "records/cMapaResumo.h"
#include "records/cReducaoZ.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "support/screen_driver.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <QGroupBox>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::devices::Result;
using kvt::test::ScreenDriver;

namespace {

class DiaEcfTest : public kvt::test::PosTelaTest {
protected:
    void TearDown() override
    {
        kvt::shell::restauraCompanheiros();
        PosTelaTest::TearDown();
    }
    // Two gasoline nozzles on island 1; the first one read for the 16th's first period (the
    // till's set: an ECF is installed).
    void bicosDoDia()
    {
        cCombustivel f;
        f.Empresa = 1;
        f.Codigo = QStringLiteral("G ");
        f.Nome = QStringLiteral("GASOLINA COMUM");
        ASSERT_TRUE(f.Incluir());
        for (int bico : {1, 2}) {
            cBomba b;
            b.Empresa = 1;
            b.Codigo = bico;
            b.NumeroIlha = 1;
            b.TipoCombustivel = f.Codigo;
            b.NumeroTanque = 1;
            b.PrecoVenda = *Currency::parse(QStringLiteral("5.899"));
            ASSERT_TRUE(b.Incluir());
        }
        cMovimentoBomba m;
        m.setTabela(QStringLiteral("Movimento_Bomba_Cupom"));
        m.Empresa = 1;
        m.Data = QDate(2024, 6, 16);
        m.Periodo = 1;
        m.CodigoBomba = 1;
        m.NumeroIlha = 1;
        m.SubCaixa = 999;
        m.TipoCombustivel = f.Codigo;
        m.Abertura = Currency(900);
        m.Encerrante = Currency(1000);
        m.QuantidadeSaida = Currency(100);
        ASSERT_TRUE(m.Incluir());
    }
    // The clerk types the last nozzle's reading on the pump movement screen the till opened;
    // the screen closes by itself.
    static void digitaUltimoEncerrante(QDialog* tela, const char* encerrante)
    {
        EXPECT_NE(qobject_cast<kvt::pumps::movimento_bomba*>(tela), nullptr);
        ScreenDriver d(tela);
        d.click("cmd_novo").replace("txtEncerrante", QString::fromLatin1(encerrante)).enter();
        d.click("cmd_ok");
        EXPECT_FALSE(tela->isVisible());
    }
    // One coupon of `valor` paid in cash on the printer.
    void venda(Currency valor)
    {
        ASSERT_EQ(impressora.openCoupon({}), Result::Ok);
        ASSERT_EQ(impressora.sellItem("10", "GASOLINA", "FF", 1, valor, 0, 0, 2, "LT"), Result::Ok);
        ASSERT_EQ(impressora.startClosing(0, 0), Result::Ok);
        ASSERT_EQ(impressora.pay("Dinheiro", valor), Result::Ok);
        ASSERT_EQ(impressora.finishClosing({}), Result::Ok);
    }
    static std::unique_ptr<MotorVenda> motor(TipoTela tela)
    {
        auto m = std::make_unique<MotorVenda>(tela);
        m->CarregaConfiguracaoEcf();
        m->LeParametrosCarga();
        m->TestaCupomDemonstracao();
        return m;
    }
    QString logEcf() const { return QString::fromLatin1(root.read(ArquivoLogCupom())); }
    void programaVerao(const QDateTime& bloqueio, const QDateTime& reducao, const QDateTime& mudanca, bool entra)
    {
        cHorarioVerao h;
        const bool existe = h.LocalizarCodigo(1, 3);
        h.Empresa = 1;
        h.NumeroEcf = 3;
        h.DataProgramada = bloqueio.date();
        h.HoraProgramada = bloqueio.time();
        h.DataExecucao = reducao.date();
        h.HoraExecucao = reducao.time();
        h.DataSaida = mudanca.date();
        h.HoraSaida = mudanca.time();
        h.EntraHorarioVerao = entra;
        h.Executado = false;
        h.MudancaExecutada = false;
        ASSERT_TRUE(existe ? h.Alterar(1, 3) : h.Incluir());
    }
    static void identifica(ScreenDriver& d)
    {
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
    }
};

// A day on each brand of the typed-items screen: the X closes nothing, the Z closes the day, the
// grand total grows by the day's sales and the sheet of that Z is written at once.
TEST_F(DiaEcfTest, ADayOnEachBrand)
{
    impressora.setEcfNumber(3);
    const QList<const char*> marcas{"BEMATECH", "DARUMA", "ELGIN", "QUICK", "MECAF", "SCHALTER"};
    QDate dia(2024, 6, 15);
    for (const char* marca : marcas) {
        SCOPED_TRACE(marca);
        kvt::clock::set(QDateTime(dia, QTime(9, 0)));
        ini("Impressora Fiscal", marca);
        auto m = motor(TipoTela::Manual);
        const Currency gt = impressora.grandTotal();
        const int crz = impressora.crz();
        venda(Currency(50));
        venda(Currency::fromRaw(125500));
        kvt::clock::set(QDateTime(dia, QTime(22, 0)));
        EXPECT_TRUE(LeituraX(*m));
        EXPECT_EQ(impressora.crz(), crz);
        EXPECT_TRUE(FiscalPrinterSim::tape().contains("LEITURA X"));
        EXPECT_TRUE(ReducaoZ(*m));
        EXPECT_EQ(impressora.crz(), crz + 1);
        EXPECT_EQ(impressora.grandTotal(), gt + Currency::fromRaw(625500));   // 50,00 + 12,55
        EXPECT_TRUE(impressora.dayClosed());
        if (QString(marca) == "BEMATECH") {
            EXPECT_FALSE(ReducaoZ(*m));   // the day is closed: no second Z
            EXPECT_EQ(impressora.crz(), crz + 1);
        }
        cMapaResumo mapa;
        ASSERT_TRUE(mapa.LocalizarData(1, dia, 3));
        EXPECT_EQ(mapa.TotalizadorGeralFinal, impressora.grandTotal());
        EXPECT_EQ(mapa.ContadorReducoesZ, crz + 1);
        dia = dia.addDays(1);
    }
    // The sheets follow one another: the grand total carried from the day before.
    cMapaResumo a, b;
    ASSERT_TRUE(a.LocalizarData(1, QDate(2024, 6, 15), 3));
    ASSERT_TRUE(b.LocalizarData(1, QDate(2024, 6, 16), 3));
    EXPECT_EQ(b.Numero, a.Numero + 1);
    EXPECT_EQ(b.TotalizadorGeralInicial, a.TotalizadorGeralFinal);
}

// The automation screen logs the Bematech Z; the NFC-e screen logs it and sends nothing; the
// automation screens send no Z to brands they do not drive.
TEST_F(DiaEcfTest, ReductionByScreen)
{
    venda(Currency(10));
    {
        auto n = motor(TipoTela::Nfce);
        EXPECT_TRUE(ReducaoZ(*n));
        EXPECT_EQ(impressora.crz(), 0);
        EXPECT_TRUE(logEcf().contains("Bematech_FI_ReducaoZ - BemaRetorno=1"));
    }
    {
        ini("Impressora Fiscal", "SCHALTER");
        auto a = motor(TipoTela::Automacao);
        EXPECT_FALSE(ReducaoZ(*a));
        EXPECT_FALSE(LeituraX(*a));
        EXPECT_EQ(impressora.crz(), 0);
    }
    {
        ini("Impressora Fiscal", "BEMATECH");
        auto a = motor(TipoTela::Automacao);
        EXPECT_TRUE(ReducaoZ(*a));
        EXPECT_EQ(impressora.crz(), 1);
        EXPECT_TRUE(logEcf().contains("Bematech_FI_ReducaoZ(xData, xHora) - xData=15/06/2024 - xHora=10:00:00"));
    }
}

// The typed-items screen's buttons: the X shows the login frame again, the Z asks first.
TEST_F(DiaEcfTest, ManualScreenButtons)
{
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    identifica(d);
    venda(Currency(20));
    d.click("cmd_leitura_x");
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("LEITURA X"));
    EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
    EXPECT_FALSE(t.frm_botoes->isVisible());
    identifica(d);
    const int auditoria = db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria").toInt();
    ui.expectMessage("Deseja realmente imprimir a redução Z?", kvt::ui::vbNo);
    d.click("cmd_reducao_z");
    EXPECT_EQ(impressora.crz(), 0);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria").toInt(), auditoria);
    ui.expectMessage("Deseja realmente imprimir a redução Z?", kvt::ui::vbYes);
    d.click("cmd_reducao_z");
    EXPECT_EQ(impressora.crz(), 1);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23 AND Observacao LIKE 'Imprime Redução Z.%'")
                  .toInt(),
              1);
    ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
    d.close();
}

// With a coupon open the automation screens refuse both day reports; nothing is printed.
TEST_F(DiaEcfTest, AutomationMenusRefuseWithACouponOpen)
{
    ini("Tipo de Venda", "AUTOMACAO");
    movimento_cupom_fiscal_auto t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    identifica(d);
    t.motor().cupom.estado = QStringLiteral("A");
    ui.expectMessage("Esta função não poderá ser executada com cupom aberto.");
    d.menuBarItem(t.mnuLeituraX);
    EXPECT_EQ(ui.messages().back().title, "Cupom Fiscal Aberto!");
    ui.expectMessage("Esta função não poderá ser executada com cupom aberto.");
    d.menu(t.mnuFuncao, t.mnuReducaoZ);
    EXPECT_FALSE(FiscalPrinterSim::tape().contains("LEITURA X"));
    EXPECT_EQ(impressora.crz(), 0);

    t.motor().cupom.estado = QStringLiteral("F");
    d.menuBarItem(t.mnuLeituraX);
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("LEITURA X"));
    ui.expectMessage("Deseja realmente imprimir a redução Z?", kvt::ui::vbYes);
    d.menu(t.mnuFuncao, t.mnuReducaoZ);
    EXPECT_EQ(impressora.crz(), 1);
    t.motor().fechamentoSilencioso = true;
    d.close();
}

// The staff clock prints a cancelled coupon in the operator's name on the screen's own printer,
// and no other brand's calls; then a new coupon starts.
TEST_F(DiaEcfTest, StaffClockGoesToTheConfiguredBrand)
{
    ini("Tipo de Venda", "AUTOMACAO");
    for (const char* marca : {"BEMATECH", "DARUMA", "QUICK"}) {
        SCOPED_TRACE(marca);
        ini("Impressora Fiscal", marca);
        Movimento_Nfce_Auto t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        identifica(d);
        const int coo = impressora.coo();
        d.menu(t.mnuFuncao, t.mnuPontoFuncionario);
        EXPECT_GT(impressora.coo(), coo);
        EXPECT_EQ(impressora.state(), DocState::Idle);
        EXPECT_TRUE(FiscalPrinterSim::tape().contains("JOAO BATISTA MOREIRA"));
        EXPECT_EQ(logEcf().contains("Bematech_FI_AbreCupom - BemaRetorno="), QString(marca) == "BEMATECH");
        EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE '&Ponto de Funcionário Func.:JOAO%'")
                      .toInt() > 0,
                  true);
        t.motor().fechamentoSilencioso = true;
        d.close();
        QFile::remove(root.local(ArquivoLogCupom()));
    }
}

TEST_F(DiaEcfTest, WithdrawalReceiptLines)
{
    struct Caso {
        QString nome;
        int coluna;   // where the centred name starts (1-based)
    };
    for (const Caso& c : {Caso{"ANA CLAUDIA", 18}, Caso{"JOSE DA SILVA", 18}, Caso{"LU", 23}}) {
        const QString t = TextoSangria(QDate(2024, 6, 15), c.nome, "150,00", "1");
        ASSERT_EQ(t.size(), 6 * 48);
        EXPECT_EQ(t.mid(5 * 48).indexOf(c.nome) + 1, c.coluna) << c.nome.toStdString();
    }
    const QString t = TextoSangria(QDate(2024, 6, 15), "ANA", QString(40, '9'), "2");
    EXPECT_EQ(t.left(48), QStringLiteral("Data.........:15/06/2024").leftJustified(48));
    EXPECT_EQ(t.mid(2 * 48, 48), QStringLiteral("Valor........:") + QString(34, '9'));
    EXPECT_EQ(t.mid(4 * 48, 48), QString(48, '-'));
}

// The automation screen prints the withdrawal the companion program asked for once no coupon is
// open, when the station prints withdrawals.
TEST_F(DiaEcfTest, WithdrawalRequestPrintedOnTheStatusTick)
{
    ini("Tipo de Venda", "AUTOMACAO");
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("Imprime Sangria");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    movimento_cupom_fiscal_auto t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    identifica(d);
    gSolicitacaoSangria = QStringLiteral("Sangria|@|150,00|@|1|@|");
    t.motor().cupom.estado = QStringLiteral("A");
    d.tick(t.Timer2);
    EXPECT_FALSE(gSolicitacaoSangria.isEmpty());
    t.motor().cupom.estado = QStringLiteral("F");
    d.tick(t.Timer2);
    EXPECT_TRUE(gSolicitacaoSangria.isEmpty());
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("Funcionario..:JOAO BATISTA MOREIRA"));
    EXPECT_TRUE(logEcf().contains("Bematech_FI_Sangria - Valor=150,00 - BemaRetorno=1"));
    t.motor().fechamentoSilencioso = true;
    d.close();
}

// The fuel report: every fuel of the company, with its nozzles' sales of the day or zeros.
TEST_F(DiaEcfTest, FuelReadingText)
{
    db->ExecutaSQL("INSERT INTO Combustivel (Empresa, Codigo, Nome) VALUES (1, 'GC', 'GASOLINA COMUM')");
    db->ExecutaSQL("INSERT INTO Combustivel (Empresa, Codigo, Nome) VALUES (1, 'DS', 'DIESEL S10')");
    db->ExecutaSQL("INSERT INTO Bomba (Empresa, Codigo, [Tipo de Combustivel], [Codigo do Produto]) VALUES (1, 1, 'GC', 10)");
    db->ExecutaSQL("INSERT INTO Bomba (Empresa, Codigo, [Tipo de Combustivel], [Codigo do Produto]) VALUES (1, 2, 'GC', 10)");
    auto l = linha(60, 1, Currency::fromRaw(1234560));
    l.Quantidade = Currency::fromRaw(205000);
    grava(l);
    auto cancelada = linha(61, 1, Currency(99));
    cancelada.ItemCancelado = true;
    grava(cancelada);
    const QString t = TextoLeituraXCombustivel(QDate(2024, 6, 15));
    ASSERT_EQ(t.size(), 3 * 48);
    EXPECT_EQ(t.left(48), "NOME DO COMBUSTIVEL      QUANTIDADE        VALOR");
    EXPECT_EQ(t.mid(48, 48), QStringLiteral("DIESEL S10") + QString(21, ' ') + "0,00" + QString(9, ' ') + "0,00");
    EXPECT_EQ(t.mid(96, 48), QStringLiteral("GASOLINA COMUM") + QString(16, ' ') + "20,50" + QString(7, ' ') + "123,46");
}

// The end-of-day schedule fires once at its moment; a moment of 23:59 passed unread is due on the
// next day at 01:00, not at its first minute.
TEST_F(DiaEcfTest, ScheduleFiresOnceAtItsMoment)
{
    int aberturas = 0;
    kvt::pumps::registraTelasBombas();
    kvt::fiscal::registraCupomComplementar();
    cConfiguracao c;
    c.Empresa = 1;
    c.ReducaoZAutomatica = true;
    // Due readings at 06:00 and, last of the day, at 01:00: the Z follows that one.
    c.HoraEncerrante1 = QTime(6, 0);
    c.HoraEncerrante2 = QTime(1, 0);
    c.QuantidadeBicos = 2;
    c.QuantidadeIlhas = 1;
    c.QuantidadePeriodos = 2;
    ASSERT_TRUE(c.Incluir());
    bicosDoDia();
    ini("Informa Encerrante na Data", "15/06/2024");
    ini("Informa Encerrante na Hora", "23:59:00");

    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(23, 58)));
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    ASSERT_TRUE(t.Timer1.isEnabled());
    d.tick(t.Timer1);   // not yet

    venda(Currency(30));
    kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(0, 1)));
    d.tick(t.Timer1);   // the day's moment is 01:00
    EXPECT_TRUE(logEcf().contains("Cupom Fiscal: A Data_Hora Estava Configurado: Data=15/06/2024 Hora=23:59:00"));
    kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(1, 0)));
    // The reading is typed and the next moment saved; the complementary coupon is printed.
    ui.expectModal("movimento_bomba", [&](QDialog* tela) {
        ++aberturas;
        EXPECT_EQ(gString, "DigitaEncerrantes|@|16/06/2024|@|01:00:00|@|");
        EXPECT_TRUE(logEcf().contains("Cupom Fiscal: A Data_Hora Estava Configurado: Data=16/06/2024 Hora=01:00:00"));
        digitaUltimoEncerrante(tela, "1100");
    });
    // The clerk prints the day's complementary coupon (F6, the printer chosen) and leaves.
    ui.expectModal("emissao_cupom_complementar", [&](QDialog* complementar) {
        ScreenDriver(complementar).key(Qt::Key_F6).click(QStringLiteral("cmd_sair"));
    });
    ui.expectModal("escolha_impressora", [](QDialog* d) { ScreenDriver(d).click(QStringLiteral("cmd_ok")); });
    // The screen's own automatic Z tells the operator and ends the program; the till, finding the
    // day's Z, ends it without telling again.
    ui.expectMessage("Este programa será fechado e somente funcionará após as 00:00 horas.");
    d.tick(t.Timer1);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(impressora.crz(), 1);
    cReducaoZ z;
    EXPECT_TRUE(z.LocalizarCodigo(QDate(2024, 6, 16)));
    EXPECT_TRUE(programaEncerrado);
    EXPECT_TRUE(logEcf().contains("Cupom Fiscal: O Kavetra Está Sendo Fechado Automaticamente."));
    // The next reading is the day's next due time.
    EXPECT_EQ(kvt::profile::read("CUPOM FISCAL", "Informa Encerrante na Data", gArquivoIni), "16/06/2024");
    EXPECT_EQ(kvt::profile::read("CUPOM FISCAL", "Informa Encerrante na Hora", gArquivoIni), "06:00:00");

    // The moment moved on: the next ticks open nothing.
    programaEncerrado = false;
    t.Timer1.setEnabled(true);
    d.tick(t.Timer1);
    EXPECT_EQ(aberturas, 1);
    EXPECT_FALSE(programaEncerrado);
    t.motor().fechamentoSilencioso = true;
    d.close();
    kvt::shell::esvaziaRegistroTelas();
}

// A workstation with no totalizer moment set (or one that is not a date) is told so once, and the
// operator stays on the screen and sells; once a moment is set again the schedule runs as before.
TEST_F(DiaEcfTest, UnreadableScheduleIsToldOnceAndTheOperatorStays)
{
    for (const char* data : {"", "31/02/2024"}) {
        SCOPED_TRACE(data);
        ini("Informa Encerrante na Data", data);
        movimento_cupom_fiscal t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        ui.expectMessage("O arquivo temporizador DATAHORA.TXT não foi encontrado");
        d.tick(t.Timer1);
        EXPECT_EQ(ui.messages().back().title, "Arquivo não Encontrado!");
        d.tick(t.Timer1);
        d.tick(t.Timer1);
        EXPECT_FALSE(programaEncerrado);
        EXPECT_TRUE(t.Timer1.isEnabled());
        identifica(d);
        EXPECT_TRUE(t.frmDados->isEnabled());
        d.tick(t.Timer1);   // no second message: the scripted ui fails on one not expected
        t.motor().fechamentoSilencioso = true;
        d.close();
    }
}

// Into summer time around the Z of the day: the screen locks at its moment (the notice holds it:
// no item, no identification, no function button), waits for the Z moment, prints the Z, waits
// for the change and sends it, then gives the screen back.
TEST_F(DiaEcfTest, DaylightSavingForwardAfterTheZ)
{
    const QDate dia(2024, 6, 15);
    programaVerao(QDateTime(dia, QTime(23, 0)), QDateTime(dia, QTime(23, 30)), QDateTime(dia.addDays(1), QTime(0, 0)), true);
    kvt::clock::set(QDateTime(dia, QTime(22, 0)));
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    identifica(d);
    venda(Currency(40));
    kvt::clock::set(QDateTime(dia, QTime(22, 59)));
    d.tick(t.Timer1);
    EXPECT_EQ(t.mudancaHorarioVerao(), nullptr);

    kvt::clock::set(QDateTime(dia, QTime(23, 0)));
    d.tick(t.Timer1);
    MudancaHorarioVerao* v = t.mudancaHorarioVerao();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(t.Timer1.isEnabled());
    EXPECT_TRUE(t.txt_cupom_fiscal->toPlainText().startsWith("ECF programado para entrar no horário de verão!"));
    EXPECT_TRUE(t.txt_cupom_fiscal->toPlainText().contains("Na data 16/06/2024 às 00:00:00"));
    const auto bloqueada = [&] {
        return !t.frmDados->isEnabled() && !t.frm_ponto->isEnabled() && !t.frm_botoes->isEnabled() &&
               !t.frameFechamento->isEnabled() && t.txt_cupom_fiscal->isEnabled();
    };
    EXPECT_TRUE(bloqueada());
    EXPECT_EQ(d.focusedName(), "txt_cupom_fiscal");
    d.tick(v->passo);
    EXPECT_EQ(v->etapa(), MudancaHorarioVerao::Etapa::Aviso);
    kvt::clock::set(QDateTime(dia, QTime(23, 0, 3)));
    d.tick(v->passo);
    EXPECT_EQ(v->etapa(), MudancaHorarioVerao::Etapa::AguardaReducao);
    kvt::clock::set(QDateTime(dia, QTime(23, 29, 59)));
    d.tick(v->passo);
    EXPECT_EQ(impressora.crz(), 0);
    kvt::clock::set(QDateTime(dia, QTime(23, 30)));
    d.tick(v->passo);
    EXPECT_EQ(impressora.crz(), 1);
    cHorarioVerao h;
    ASSERT_TRUE(h.LocalizarCodigo(1, 3));
    EXPECT_TRUE(h.Executado);
    EXPECT_FALSE(h.MudancaExecutada);
    kvt::clock::set(QDateTime(dia, QTime(23, 30, 5)));
    d.tick(v->passo);
    EXPECT_EQ(v->etapa(), MudancaHorarioVerao::Etapa::AguardaMudanca);
    kvt::clock::set(QDateTime(dia, QTime(23, 59, 59)));
    d.tick(v->passo);
    EXPECT_FALSE(impressora.daylightSaving());
    EXPECT_TRUE(bloqueada());

    kvt::clock::set(QDateTime(dia.addDays(1), QTime(0, 0)));
    ui.expectMessage("Mudança de horário de verão concluída com sucesso!");
    d.tick(v->passo);
    EXPECT_TRUE(impressora.daylightSaving());
    ASSERT_TRUE(h.LocalizarCodigo(1, 3));
    EXPECT_TRUE(h.MudancaExecutada);
    EXPECT_TRUE(t.Timer1.isEnabled());
    EXPECT_EQ(t.Timer1.interval(), 900);
    EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
    EXPECT_TRUE(t.frm_ponto->isEnabled());
    identifica(d);
    EXPECT_TRUE(t.frmDados->isEnabled());
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26").toInt() >= 6, true);
    // Not armed again.
    d.tick(t.Timer1);
    EXPECT_EQ(v->etapa(), MudancaHorarioVerao::Etapa::Concluida);
    t.motor().fechamentoSilencioso = true;
    d.close();
}

// Out of summer time with no Z programmed while the day has sales: the printer refuses the
// change, the refusal is told and the change is not marked done; once the day is reduced the
// next try a minute later goes through. The automation timer is held meanwhile.
TEST_F(DiaEcfTest, DaylightSavingBackIsRetriedUntilThePrinterTakesIt)
{
    ASSERT_EQ(impressora.setDaylightSaving(true), Result::Ok);
    const QDate dia(2024, 6, 15);
    programaVerao(QDateTime(dia, QTime(11, 0)), QDateTime(), QDateTime(dia, QTime(11, 30)), false);
    ini("Tipo de Venda", "AUTOMACAO");
    venda(Currency(15));
    movimento_cupom_fiscal_auto t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    ASSERT_TRUE(t.TimerAutomacao.isEnabled());
    kvt::clock::set(QDateTime(dia, QTime(11, 0)));
    // The poll's first tick only starts it; the change is looked at on its reading tick.
    d.tick(t.TimerAutomacao);
    EXPECT_EQ(t.mudancaHorarioVerao(), nullptr);
    d.tick(t.TimerAutomacao);
    MudancaHorarioVerao* v = t.mudancaHorarioVerao();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(t.TimerAutomacao.isEnabled());
    EXPECT_TRUE(t.txt_cupom_fiscal->toPlainText().startsWith("ECF programado para sair do horário de verão!"));
    EXPECT_FALSE(t.menuBar->isEnabled());
    EXPECT_FALSE(t.frm_ponto->isEnabled());
    kvt::clock::set(QDateTime(dia, QTime(11, 0, 3)));
    d.tick(v->passo);
    EXPECT_EQ(v->etapa(), MudancaHorarioVerao::Etapa::AguardaMudanca);

    // Meanwhile another workstation programs the printer's next block: it stays through the
    // change's own marks.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE HorarioVerao SET [Data Programada] = ? WHERE [Numero da Ecf] = 3"),
                                {QDate(2024, 10, 19)}),
              1);
    kvt::clock::set(QDateTime(dia, QTime(11, 30)));
    ui.expectMessage("Não foi possível mudar o horário de/para verão!");
    d.tick(v->passo);
    EXPECT_TRUE(impressora.daylightSaving());
    cHorarioVerao h;
    ASSERT_TRUE(h.LocalizarCodigo(1, 3));
    EXPECT_FALSE(h.MudancaExecutada);
    kvt::clock::set(QDateTime(dia, QTime(11, 30, 30)));
    d.tick(v->passo);   // a minute has not passed: no new try
    ASSERT_EQ(impressora.reductionZ(), Result::Ok);
    kvt::clock::set(QDateTime(dia, QTime(11, 31)));
    ui.expectMessage("Mudança de horário de verão concluída com sucesso!");
    d.tick(v->passo);
    EXPECT_FALSE(impressora.daylightSaving());
    ASSERT_TRUE(h.LocalizarCodigo(1, 3));
    EXPECT_TRUE(h.MudancaExecutada);
    EXPECT_EQ(h.DataProgramada, QDate(2024, 10, 19));
    EXPECT_TRUE(t.TimerAutomacao.isEnabled());
    EXPECT_EQ(t.TimerAutomacao.interval(), 1000);
    EXPECT_TRUE(t.menuBar->isEnabled());
    t.motor().fechamentoSilencioso = true;
    d.close();
}

// The CAT52 file of yesterday at activation: a capture the printer could not write leaves no
// file and no request, and is told; the menu captures the day again and hands it to KvtNet; the
// next activation finds the file and hands it over once more without capturing.
TEST_F(DiaEcfTest, Cat52CaptureThatFailsIsRetried)
{
    QStringList pedidos;
    kvt::shell::Companheiros c;
    c.GravaKvtNetCadastroIni = [&](const QString& programa) { pedidos << programa + "=" + gStringChamada; };
    kvt::shell::defineCompanheiros(c);
    impressora.setSerialNumber("BE091110100011223344");
    impressora.setModel("BEMATECH", "MP-4000 TH FI", "ECF-IF");
    kvt::clock::set(QDateTime(QDate(2024, 6, 14), QTime(9, 0)));
    venda(Currency(25));
    kvt::clock::set(QDateTime(QDate(2024, 6, 14), QTime(22, 0)));
    ASSERT_EQ(impressora.reductionZ(), Result::Ok);
    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(8, 0)));
    ini("Grava CAT52", "SIM");
    ini("Tipo de Venda", "AUTOMACAO");
    const QDate ontem(2024, 6, 14);
    const QString arquivo = ArquivoCat52("MP-4000 TH FI", "BE091110100011223344" + QString(QChar(0)), ontem);
    EXPECT_TRUE(arquivo.endsWith(impressora.cat52FileName(ontem))) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.contains("23344.E6O") || arquivo.contains("23344.")) << arquivo.toStdString();

    root.write("C:\\Varneto.Net\\Kvt\\Cat52", "não é uma pasta");   // the folder cannot be made
    {
        movimento_cupom_fiscal_auto t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ui.expectMessage("Não foi possível capturar o arquivo CAT-52 da ECF do dia 14/06/2024.");
        ScreenDriver d(&t);
        EXPECT_TRUE(pedidos.isEmpty());
        EXPECT_FALSE(kvt::paths::exists(arquivo));
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");

        QFile::remove(root.local("C:\\Varneto.Net\\Kvt\\Cat52"));
        identifica(d);
        ui.expectInput("Informe a Data para gerar o Cat52 no formato dd/mm/yyyy.", "14/06/2024");
        ui.expectMessage("Arquivo CAT-52 capturando com sucesso!");
        d.menu(t.mnuFuncao, t.mnuGeraCat52);
        EXPECT_TRUE(kvt::paths::exists(arquivo));
        ASSERT_EQ(pedidos.size(), 1);
        EXPECT_EQ(pedidos[0], "grava_cat52=3|@|14/06/2024|@|" + arquivo + "|@|");
        EXPECT_TRUE(gStringChamada.isEmpty());
        EXPECT_TRUE(t.TimerAutomacao.isEnabled());
        EXPECT_EQ(t.TimerAutomacao.interval(), 900);
        t.motor().fechamentoSilencioso = true;
        d.close();
    }
    {
        // KvtNet's own request file this time.
        kvt::shell::restauraCompanheiros();
        GravaIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio Aplicativo"), QStringLiteral("\\Varneto.Net\\"), gArquivoIni);
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet"));
        movimento_cupom_fiscal_auto t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);   // no capture, no message
        const QString pedido = QString::fromLatin1(root.read(ArquivoRequisicao(DestinoRequisicao::KvtNet)));
        EXPECT_TRUE(pedido.contains("Programa=grava_cat52"));
        EXPECT_TRUE(pedido.contains("String de Chamada=3|@|14/06/2024|@|" + arquivo + "|@|")) << pedido.toStdString();
        t.motor().fechamentoSilencioso = true;
        d.close();
    }
}

// Ctrl+C in the employee code starts the QUICK printer's file; a date that is not one ends it.
TEST_F(DiaEcfTest, QuickFileFromTheEmployeeCode)
{
    ini("Impressora Fiscal", "QUICK");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    ui.expectInput("Informe a Data inicial no formato dd/mm/yyyy.", "ontem");
    d.key("txt_funcionario_ponto", Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(t.txt_funcionario_ponto->text().isEmpty());
    t.motor().fechamentoSilencioso = true;
    d.close();
}

TEST_F(DiaEcfTest, Cat52MenuRefusesABadDateAndOtherBrands)
{
    ini("Tipo de Venda", "AUTOMACAO");
    movimento_cupom_fiscal_auto t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    identifica(d);
    ui.expectInput("Informe a Data para gerar o Cat52", "31/02/2024");
    ui.expectMessage("Não será possível gerar o Cat52 na data: 31/02/2024");
    d.menu(t.mnuFuncao, t.mnuGeraCat52);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26").toInt(), 1);
    t.motor().fechamentoSilencioso = true;
    d.close();
}

}  // namespace
