// The sale engine without its screens: the coupon line's operations, the settings, the printer's
// start checks, the coupon left open, the coupon number per brand and screen, the release window,
// the operator's password and the status line.

#include "pos_fixture.h"

#include "devices/balanca.h"
#include "devices/bematech.h"
#include "records/cAberturaCaixa.h"
#include "records/cHorarioVerao.h"
#include "records/cMapaResumo.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::Fault;
using kvt::devices::FiscalPrinterSim;
using kvt::devices::Result;

namespace {

class MotorTest : public kvt::test::PosTest {};

TEST_F(MotorTest, CouponLineWalksNumbersPaysAndSpreadsTheDiscount)
{
    for (int o = 1; o <= 3; ++o) grava(linha(50, o, Currency(10) * Currency(o)));
    cMovimentoCupomFiscal l;
    int vistas = 0, ordem = 0;
    while (l.LocalizarProximoItem(1, 3, 50, QDate(2024, 6, 15), ordem)) {
        ++vistas;
        ordem = l.Ordem;
    }
    EXPECT_EQ(vistas, 3);
    EXPECT_EQ(l.BuscaProximaOrdem(1, 3, 50, QDate(2024, 6, 15)), 4);
    EXPECT_EQ(l.BuscaProximaOrdem(1, 3, 51, QDate(2024, 6, 15)), 1);

    // The NFC-e screen's payment keeps the nozzle and totalizer references of each line.
    l.FormaPagamento = 1;
    l.ValorRecebido = 60;
    l.NumeroCheque = QStringLiteral("0");
    ASSERT_TRUE(l.AlterarFormaPagamento(1, 3, 50, QDate(2024, 6, 15), cMovimentoCupomFiscal::Basicos));
    ASSERT_TRUE(l.LocalizarCodigo(1, 3, 50, QDate(2024, 6, 15), 2));
    EXPECT_EQ(l.FormaPagamento, 1);
    EXPECT_EQ(l.NumeroCheque, "BICO 3");
    l.NumeroCheque = QStringLiteral("0");
    ASSERT_TRUE(l.AlterarFormaPagamento(1, 3, 50, QDate(2024, 6, 15), cMovimentoCupomFiscal::ChequeTelefone));
    ASSERT_TRUE(l.LocalizarCodigo(1, 3, 50, QDate(2024, 6, 15), 3));
    EXPECT_EQ(l.NumeroCheque, "0");

    // 10,00 over 10 + 20 + 30: the lines add up to the discount to the cent.
    ASSERT_TRUE(l.AlterarDesconto(1, 3, 50, QDate(2024, 6, 15), 60, 10));
    auto rs = db->AbreRecordset("SELECT SUM([Valor do Desconto]) AS d FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = 50");
    EXPECT_EQ(rs.field("d").toCurrency(), Currency(10));

    ASSERT_TRUE(l.LocalizarUltimo(1, 3));
    EXPECT_EQ(l.NumeroCupom, 50);
    EXPECT_EQ(l.Ordem, 3);
    EXPECT_EQ(TextoFormaPagamento(6), "6 - Cartão TecBan    ");
    EXPECT_EQ(TextoFormaPagamento(17), "17 - Varneto Tef");
    EXPECT_EQ(FormasPagamentoCupom().size(), 17u);
}

TEST_F(MotorTest, RepairOfZeroPaymentForms)
{
    MotorVenda m(TipoTela::Manual);
    ui.expectMessage("Não tem cupons com forma de pagamento zerada!");
    m.CorrigeFormaPagamentoZerada();

    auto vazia = linha(70, 1, 0);
    vazia.Quantidade = 0;
    grava(vazia);
    ui.expectMessage("Será corrigido 1 cupons com forma de pagamento zerada!");
    ui.expectMessage("Processamento concluído!");
    m.CorrigeFormaPagamentoZerada();
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarCodigo(1, 3, 70, QDate(2024, 6, 15), 1));
    EXPECT_TRUE(l.CupomCancelado);
    EXPECT_TRUE(l.ItemCancelado);
    EXPECT_EQ(l.FormaPagamento, 1);
    EXPECT_EQ(l.ValorRecebido, Currency(0));
}

TEST_F(MotorTest, SettingsOfEachScreen)
{
    ini("Quantidade Casa Decimal", "0");
    cHorarioVerao h;
    h.Empresa = 1;
    h.NumeroEcf = 3;
    h.DataProgramada = QDate(2024, 10, 19);
    h.HoraProgramada = QTime(23, 0);
    h.DataExecucao = QDate(2024, 10, 19);
    h.HoraExecucao = QTime(23, 30);
    h.DataSaida = QDate(2024, 10, 20);
    h.HoraSaida = QTime(0, 0);
    h.Executado = true;
    ASSERT_TRUE(h.Incluir());

    MotorVenda m(TipoTela::Manual);   // found by this workstation's 127.0.0.1
    ASSERT_TRUE(m.CarregaConfiguracaoEcf());
    EXPECT_EQ(m.cfg.numeroEcf, 3);
    EXPECT_EQ(m.cfg.ilha, 2);
    EXPECT_EQ(m.cfg.casasDecimaisQuantidade, 3);
    EXPECT_EQ(m.cfg.modoTef, 1);
    EXPECT_EQ(m.cfg.origemEcf, "ECF03");
    EXPECT_TRUE(m.cfg.programacaoHorario);
    EXPECT_EQ(m.cfg.dicaMensagem, "Bloqueio para Programação em: 19/10/2024 às 23:00:00 - Redução Z Não programada"
                                  " - Mudar Horário de Verão em: 20/10/2024 às 00:00:00");

    MotorVenda a(TipoTela::Automacao);   // found by the printer's series
    ASSERT_TRUE(a.CarregaConfiguracaoEcf());
    EXPECT_EQ(a.cfg.numeroEcf, 3);
    EXPECT_EQ(a.cfg.ilha, 1);
    EXPECT_EQ(a.cfg.modoTef, 2);
    EXPECT_EQ(a.cfg.restringeVendaCredito, 6);
    EXPECT_EQ(a.cfg.viasDocVinculado, 1);

    // A screen with a printer of its own on this workstation: its series, its ECF, its tax rates.
    cEcf nfce;
    nfce.Empresa = 1;
    nfce.NumeroEcf = 5;
    nfce.Serie = QStringLiteral("BE0005");
    ASSERT_TRUE(nfce.Incluir());
    ini("Serie ECF Movimento_Nfce_Auto", "BE0005");
    MotorVenda n(TipoTela::Nfce);
    ASSERT_TRUE(n.CarregaConfiguracaoEcf());
    EXPECT_EQ(n.cfg.numeroEcf, 5);
    EXPECT_EQ(n.cfg.serieEcf, "BE0005");
    MotorVenda outra(TipoTela::Automacao);
    ASSERT_TRUE(outra.CarregaConfiguracaoEcf());
    EXPECT_EQ(outra.cfg.numeroEcf, 3);
    EXPECT_EQ(outra.cfg.serieEcf, "BE0001");

    ini("IP Forcado", "10.0.0.9");
    MotorVenda semEcf(TipoTela::Manual);
    ui.expectMessage("Não tem ECF configurada para o IP deste computador!\r\nEmpresa=1 - IP=10.0.0.9");
    EXPECT_FALSE(semEcf.CarregaConfiguracaoEcf());
    EXPECT_TRUE(programaEncerrado);
}

// The printer's flags drive the start checks of the typed-items screen.
TEST_F(MotorTest, StartChecksFollowThePrinter)
{
    {
        impressora.setFault(Fault::ZPending);
        MotorVenda m(TipoTela::Manual);
        ui.expectMessage("Existe uma Reducao Z pendente.");
        m.TestaCupomDemonstracao();
        EXPECT_TRUE(FiscalPrinterSim::tape().contains("REDUÇÃO Z"));
        EXPECT_FALSE(programaEncerrado);
    }
    {
        // The day closed: a developer goes on, an operator's program ends.
        impressora.setFault(Fault::DayClosed);
        MotorVenda m(TipoTela::Manual);
        ui.expectMessage("Redução Z do dia já foi impressa.");
        m.TestaCupomDemonstracao();
        EXPECT_FALSE(programaEncerrado);
        gNivelAcessoUsuario = 4;
        ui.expectMessage("Redução Z do dia já foi impressa.");
        m.TestaCupomDemonstracao();
        EXPECT_TRUE(programaEncerrado);
        EXPECT_TRUE(m.encerrando);
    }
    {
        // Out of paper (QUICK): the printer is not online and the load refuses to sell.
        impressora.setFault(Fault::OutOfPaper);
        ini("Impressora Fiscal", "QUICK");
        MotorVenda a(TipoTela::Automacao);
        a.TestaCupomDemonstracao();
        a.ImprimeProgramaFormaPagamento();
        EXPECT_FALSE(a.ecf.online);
        ui.expectMessage("Problemas de comunicação com a Impresão.");
        EXPECT_FALSE(a.ImpressoraResponde());
        ini("Cupom Demonstracao", "SIM");
        MotorVenda demo(TipoTela::Automacao);
        demo.TestaCupomDemonstracao();
        demo.ImprimeProgramaFormaPagamento();
        EXPECT_TRUE(demo.ImpressoraResponde());
    }
}

// A power cut left a coupon open on the printer; the next load finishes it in cash and names the
// coupon it closed, whose lines the screen then books as paid in cash (caixas_quick_test.cpp);
// until then they are as the cut left them.
TEST_F(MotorTest, CouponLeftOpenIsClosedInCashAfterAPowerCut)
{
    ASSERT_EQ(impressora.openCoupon({}), Result::Ok);
    ASSERT_EQ(impressora.sellItem("10", "GASOLINA", "01", 2, Currency::fromRaw(59900), 0, 0, 2, "LT"), Result::Ok);
    const int coo = impressora.coo();
    grava(linha(coo, 1, Currency::fromRaw(119800)));
    for (TipoTela tela : {TipoTela::Manual, TipoTela::Automacao}) {
        MotorVenda m(tela);
        m.CarregaConfiguracaoEcf();
        m.TestaCupomDemonstracao();
        m.ImprimeProgramaFormaPagamento();
        ASSERT_TRUE(m.ecf.online);
        m.TestaEncerramentoCupomFiscal();
        EXPECT_EQ(m.cupomFechadoNaCarga, tela == TipoTela::Manual ? coo : 0);
    }
    EXPECT_EQ(impressora.state(), kvt::devices::DocState::Idle);
    EXPECT_EQ(impressora.lastCouponPaid(), Currency::fromRaw(119800));
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarCodigo(1, 3, coo, QDate(2024, 6, 15), 1));
    EXPECT_EQ(l.FormaPagamento, 0);
}

TEST_F(MotorTest, NfceNeverClosesACouponOnThePrinterAtLoad)
{
    ASSERT_EQ(impressora.openCoupon({}), Result::Ok);
    MotorVenda n(TipoTela::Nfce);
    n.TestaCupomDemonstracao();
    n.ImprimeProgramaFormaPagamento();
    n.TestaEncerramentoCupomFiscal();
    EXPECT_EQ(impressora.state(), kvt::devices::DocState::CouponOpen);
    EXPECT_EQ(n.cupom.numero, 1);
}

// The coupon number: the printer's counter (Bematech's last COO + 1; Daruma's answer, the coupon
// the printer opens next, as it comes), the lines on the NFC-e screen and without a printer.
TEST_F(MotorTest, CouponNumberByBrandAndScreen)
{
    struct Caso {
        TipoTela tela;
        const char* marca;
        const char* instalada;
        int esperado;   // from the printer's COO c: c + 1, c, or the lines
    };
    grava(linha(40, 1, 5));
    const QList<Caso> casos{{TipoTela::Manual, "BEMATECH", "SIM", 1},   {TipoTela::Automacao, "BEMATECH", "SIM", 1},
                            {TipoTela::Manual, "DARUMA", "SIM", 1},     {TipoTela::Automacao, "DARUMA", "SIM", 1},
                            {TipoTela::Manual, "ELGIN", "SIM", 1},      {TipoTela::Manual, "QUICK", "SIM", 1},
                            {TipoTela::Automacao, "QUICK", "SIM", 1},   {TipoTela::Nfce, "BEMATECH", "SIM", -41},
                            {TipoTela::Manual, "NENHUMA", "NAO", -41}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(int(c.tela)).arg(c.marca).toStdString());
        ini("Impressora Fiscal", c.marca);
        ini("ECF Instalada", c.instalada);
        MotorVenda m(c.tela);
        m.CarregaConfiguracaoEcf();
        m.TestaCupomDemonstracao();
        m.ImprimeProgramaFormaPagamento();
        ASSERT_EQ(m.BuscaNumeroCupomEcf(), "OK");
        const int esperado = c.esperado < 0 ? -c.esperado : impressora.coo() + c.esperado;
        EXPECT_EQ(m.cupom.numero, esperado);
        EXPECT_EQ(m.cupom.ordem, 1);
        EXPECT_EQ(m.cupom.data, QDate(2024, 6, 15));
    }

    // An installed printer that does not answer gives no number.
    impressora.setFault(Fault::Off);
    ini("Impressora Fiscal", "BEMATECH");
    ini("ECF Instalada", "SIM");
    MotorVenda m(TipoTela::Automacao);
    m.TestaCupomDemonstracao();
    m.ImprimeProgramaFormaPagamento();
    EXPECT_EQ(m.BuscaNumeroCupomEcf(), "ECF SEM COMUNICACAO");
}

// A line already stored under the new key is never deleted: the coupon takes the next number.
TEST_F(MotorTest, UsedKeyMovesTheNumberOn)
{
    const int proximo = impressora.coo() + 1;
    grava(linha(proximo, 1, 7));
    MotorVenda m(TipoTela::Automacao);
    m.CarregaConfiguracaoEcf();
    m.TestaCupomDemonstracao();
    m.ImprimeProgramaFormaPagamento();
    ui.expectMessage("Cupom Fiscal Existente!");
    m.BuscaNumeroCupomEcf();
    EXPECT_EQ(m.cupom.numero, proximo + 1);
    cMovimentoCupomFiscal l;
    EXPECT_TRUE(l.LocalizarCodigo(1, 3, proximo, QDate(2024, 6, 15), 1));
}

TEST_F(MotorTest, MapaResumoSheetFromTheLastZ)
{
    kvt::clock::set(QDateTime(QDate(2024, 6, 14), QTime(22, 0)));
    impressora.setEcfNumber(3);
    ASSERT_EQ(impressora.openCoupon({}), Result::Ok);
    ASSERT_EQ(impressora.sellItem("10", "GASOLINA", "FF", 1, 100, 0, 0, 2, "LT"), Result::Ok);
    ASSERT_EQ(impressora.startClosing(0, 0), Result::Ok);
    ASSERT_EQ(impressora.pay("Dinheiro", 100), Result::Ok);
    ASSERT_EQ(impressora.finishClosing({}), Result::Ok);
    ASSERT_EQ(impressora.reductionZ(), Result::Ok);
    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(8, 0)));
    MotorVenda a(TipoTela::Automacao);
    a.CarregaConfiguracaoEcf();
    a.TestaCupomDemonstracao();
    a.ImprimeProgramaFormaPagamento();
    cMapaResumo mapa;
    ASSERT_TRUE(mapa.LocalizarData(1, QDate(2024, 6, 14), 3));
    EXPECT_EQ(mapa.Numero, 1);
    EXPECT_EQ(mapa.ContadorReducoesZ, 1);
    EXPECT_EQ(mapa.ContagemReinicioOperacao, 1);
    EXPECT_EQ(mapa.SubstituicaoTributaria, Currency(100));
    // Once the sheet exists the next programming reads nothing more.
    a.ImprimeProgramaFormaPagamento();
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Mapa_Resumo").toInt(), 1);
}

TEST_F(MotorTest, ReleaseWindowRefusesALevelFiveOperator)
{
    MotorVenda a(TipoTela::Automacao);
    a.CarregaConfiguracaoEcf();
    a.operador.codigo = 8;
    gNivelAcessoUsuario = 5;
    // The cash is not open: opened on the spot.
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    EXPECT_TRUE(a.VerificaLiberacaoDigitacao2(QDate(2024, 6, 15), "1"));
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM AberturaCaixa").toInt(), 1);
    auto abre = [](const QDate& d, int periodo, int ilha) {
        cAberturaCaixa c;
        c.Empresa = 1;
        c.DataAbertura = d;
        c.TipoCaixa = "NF";
        c.Periodo = periodo;
        c.Ilha = ilha;
        c.Situacao = 2;
        ASSERT_TRUE(c.Incluir());
    };
    abre(QDate(2024, 6, 16), 1, 1);
    abre(QDate(2024, 6, 15), 3, 2);
    ui.expectMessage("A data do cupom deve estar entre 15/06/2024 a 15/06/2024.");
    EXPECT_FALSE(a.VerificaLiberacaoDigitacao2(QDate(2024, 6, 16), "1"));
    EXPECT_EQ(ui.messages().back().title, "Digitação Não Autorizada!");

    MotorVenda m(TipoTela::Manual);
    m.CarregaConfiguracaoEcf();
    ui.expectMessage("O período deve estar entre 1 ao 2.");
    EXPECT_FALSE(m.VerificaLiberacaoDigitacao2(QDate(2024, 6, 15), "3"));
    gNivelAcessoUsuario = 4;
    EXPECT_TRUE(m.VerificaLiberacaoDigitacao2(QDate(2024, 6, 15), "3"));
}

// The operator's password is the hashed one; failures are counted and audited; the session user
// comes back when the till is left.
TEST_F(MotorTest, OperatorIdentificationKeepsTheSessionApart)
{
    gPeriodoInicial = QStringLiteral("1");   // the open cash the caption names
    gDataInicial = QDate(2024, 6, 15);
    MotorVenda m(TipoTela::Automacao);
    m.guardaUsuarioSessao();
    ASSERT_EQ(m.LocalizaFuncionario(7), MotorVenda::ResultadoEmpregado::Encontrado);
    EXPECT_FALSE(m.ConfereSenhaOperador("9999"));
    EXPECT_EQ(m.tentativasSenha(), 1);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 17").toInt(), 1);
    ASSERT_TRUE(m.ConfereSenhaOperador("1234"));
    m.IdentificaOperador(7, "JOAO BATISTA MOREIRA");
    EXPECT_EQ(gUsuario, 4);
    EXPECT_EQ(gNivelAcessoUsuario, 4);
    EXPECT_EQ(m.legendaCupom(), "Cupom Fiscal Automação - JOAO BATISTA MOREIRA | Caixa: 1 Em: 15/06/2024");
    m.restauraUsuarioSessao();
    EXPECT_EQ(gUsuario, 1);
    EXPECT_EQ(gNivelAcessoUsuario, 1);

    EXPECT_EQ(m.LocalizaFuncionario(99), MotorVenda::ResultadoEmpregado::NaoCadastrado);
    funcionario(9, "SEM USUARIO", "FRENTISTA", 77, "1");
    EXPECT_EQ(m.LocalizaFuncionario(9), MotorVenda::ResultadoEmpregado::SemUsuario);
}

// An operator whose password is still in the old form gets it rewritten as its hash at his login,
// on the employee as stored: another workstation's change since he was found stays.
TEST_F(MotorTest, AnOldFormPasswordIsRewrittenOnTheEmployeeAsStored)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    const QString antiga = CodificaSenhaAntiga(QStringLiteral("1234"));
    const QString outraSenha = kvt::test::passwordHash(QStringLiteral("5678"));
    struct Caso {
        const char* nome;
        QString la;              // what the other workstation does meanwhile
        QString cargo;           // the employee's post afterwards
        QString senhaValida;     // a password the stored row takes afterwards
    };
    const Caso casos[] = {
        {"nothing there", QString(), QStringLiteral("FRENTISTA"), QStringLiteral("1234")},
        {"post changed there", QStringLiteral("UPDATE Funcionario SET Cargo = 'GERENTE' WHERE Codigo = 7"),
         QStringLiteral("GERENTE"), QStringLiteral("1234")},
        {"password changed there", QStringLiteral("UPDATE Funcionario SET [Senha Ponto] = '%1' WHERE Codigo = 7").arg(outraSenha),
         QStringLiteral("FRENTISTA"), QStringLiteral("5678")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(db->ExecutaSQL(QStringLiteral("UPDATE Funcionario SET Cargo = 'FRENTISTA', [Senha Ponto] = ? WHERE Codigo = 7"),
                                   {antiga}) >= 0);
        MotorVenda m(TipoTela::Automacao);
        ASSERT_EQ(m.LocalizaFuncionario(7), MotorVenda::ResultadoEmpregado::Encontrado);
        if (!c.la.isEmpty()) {
            ASSERT_EQ(outra->ExecutaSQL(c.la), 1);
        }
        ASSERT_TRUE(m.ConfereSenhaOperador("1234"));
        cFuncionario f;
        ASSERT_TRUE(f.LocalizarCodigo(1, 7));
        EXPECT_EQ(f.Cargo, c.cargo);
        EXPECT_TRUE(SenhaEmHash(f.SenhaPonto));
        EXPECT_TRUE(SenhaConfere(c.senhaValida, f.SenhaPonto));
    }
}

TEST_F(MotorTest, ReductionFunctionsFollowTheAccessLevel)
{
    MotorVenda m(TipoTela::Manual);
    m.LeParametrosCarga();
    gNivelAcessoUsuario = 1;
    EXPECT_FALSE(m.reducaoZLiberada());   // without the parameter nobody
    parametroInteiro("ECF: Liberar Reducao Z Nivel", 3);
    m.LeParametrosCarga();
    EXPECT_TRUE(m.reducaoZLiberada());
    gNivelAcessoUsuario = 4;
    gNomeUsuario = "GERENTE DA NOITE";   // a name gives no rights
    EXPECT_FALSE(m.reducaoZLiberada());
}

TEST_F(MotorTest, StatusLineScrollsOneCharacterPerTick)
{
    MotorVenda m(TipoTela::Automacao);
    const QString instrucao = QStringLiteral("Informe o código do funcionário");   // 32 characters with the dot
    m.defineStatus(instrucao + ".");
    const QString texto = m.status();
    ASSERT_EQ(texto.size(), 197);
    EXPECT_EQ(m.passoStatus(), texto);
    EXPECT_EQ(m.passoStatus(), " " + texto.mid(0, 196));
    int ticks = 2;
    while (m.contadorStatus() != 0) {
        m.passoStatus();
        ++ticks;
    }
    EXPECT_EQ(ticks, 198);
}

TEST_F(MotorTest, ScaleStandInAnswersAsTheLibrary)
{
    namespace b = kvt::devices::balanca;
    b::defineBalanca({true, 1, 1250, 3, false});
    ASSERT_TRUE(b::InicializaLeitura(0));
    EXPECT_EQ(b::ObtemInformacao(0, 0), 1);
    EXPECT_EQ(b::ObtemInformacao(0, 1), 1250);
    EXPECT_EQ(b::FinalizaLeitura(0), 1);
    b::defineBalanca({false, 1, 0, 3, false});
    EXPECT_FALSE(b::InicializaLeitura(0));
    ui.expectMessage("Balança não responde");
    b::ExibeMsgErro(0);
    b::defineBalanca({});
}

}  // namespace
