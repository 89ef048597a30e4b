// The automation screens' pump link against the pump-automation stand-in: the fuellings it writes
// appear on the right nozzle buttons with their states, re-read one tick in five at one statement
// per read; another company's fuellings never show; the attendant filter of the individual
// forecourt cash; the requests through the request table and the IONICS files, with their
// time-outs, refusals and the badge's position in the controller.

#include "devices/automacao_sim.h"
#include "platform/clock.h"
#include "pos/automacao_venda.h"
#include "pos/telas_venda.h"
#include "pos_fixture.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cSolicitacaoFuncaoAutomacao.h"
#include "support/screen_driver.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::devices::AbastecimentoSimulado;
using kvt::devices::AutomacaoSimulada;
using kvt::devices::RespostaAutomacao;
using namespace kvt::test;

namespace {

// Takes a plain decimal with a point, such as "5.899". The parse result is dereferenced unchecked,
// so the text must be a valid number.
Currency din(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

class Automacao : public PosTest {
protected:
    // Built from the fixture's connection before SetUp runs, so the connection has to exist once
    // the base class is constructed.
    AutomacaoSimulada sim{db.con(), 1};

    void SetUp() override
    {
        PosTest::SetUp();
        ini("Tipo de Venda", "AUTOMACAO");
        // Eight nozzles, with their totalizers starting at 1000; the scripted test counts from
        // there, 1000 + 20 litres giving 1020.
        ASSERT_TRUE(sim.configuraBicos(8, din("1000")));
    }

    // Builds a finished fuelling without storing it; the test may still change fields before
    // handing it to `sim.abastece`. The unit price is fixed at 5.899, from which the expected
    // amounts follow: 20 litres show as 117,98.
    AbastecimentoSimulado abastecimento(int bico, QTime fim, const char* litros, int funcionario = 7)
    {
        AbastecimentoSimulado a;
        a.bico = bico;
        a.fim = QDateTime(QDate(2024, 6, 15), fim);
        a.litros = din(litros);
        a.precoUnitario = din("5.899");
        a.produto = 10;
        a.funcionario = funcionario;
        return a;
    }

    // The screen open, its timer driven by the test alone (a real tick would shift the steps).
    std::unique_ptr<kvt::pos::movimento_cupom_fiscal_auto> abreTela()
    {
        auto tela = std::make_unique<kvt::pos::movimento_cupom_fiscal_auto>();
        driver = std::make_unique<ScreenDriver>(tela.get());
        // A day-long interval keeps the timer from firing during the test, so the step count
        // depends on `driver->tick` alone.
        tela->TimerAutomacao.setInterval(24 * 3600 * 1000);
        return tela;
    }

    // Nozzles are numbered from 1 and widgets from 0: nozzle 3 is `cmd_bico_2`, its amount
    // `lbl_automacao_valor_2` and its slot `slot(2)`.
    QPushButton* bico(int n) { return driver->get<QPushButton>(QStringLiteral("cmd_bico_%1").arg(n - 1)); }
    QString valor(int n) { return driver->get<QLabel>(QStringLiteral("lbl_automacao_valor_%1").arg(n - 1))->text(); }
    // The button carries the name of its picture in a dynamic property, which lets a test compare
    // names instead of pixels.
    static QString figura(QPushButton* b) { return b->property("figura").toString(); }

    // Replaced by `abreTela` and tied to the window it returned, so the helpers above work only
    // after that call and while that window lives.
    std::unique_ptr<ScreenDriver> driver;
};

TEST_F(Automacao, FuellingsAppearOnTheirNozzlesWithTheLiveStates)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 0, 0), "10")));
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20")));   // the newest is shown
    // A second company on the same database. Its fuelling on nozzle 2 and its state on nozzle 4
    // would reach this station's buttons if a read did not filter by company.
    AutomacaoSimulada outra(db.con(), 2);
    ASSERT_TRUE(outra.configuraBicos(8));
    ASSERT_TRUE(outra.abastece(abastecimento(2, QTime(9, 10, 0), "5")));
    ASSERT_TRUE(outra.situacao(4, QStringLiteral("INVALIDA")));

    auto tela = abreTela();
    expectAllHandlersWired(tela.get());
    auto& t = tela->TimerAutomacao;
    driver->tick(t);   // step 0: nothing yet
    EXPECT_TRUE(figura(bico(3)).isEmpty());
    // The second tick makes the first read of the fuellings; until then the nozzle buttons have no
    // picture.
    driver->tick(t);
    EXPECT_EQ(figura(bico(3)), QStringLiteral("BICO_PAGAR.BMP"));
    EXPECT_EQ(bico(3)->toolTip(), QStringLiteral("Bico Aguardando Pagamento."));
    // 20 x 5.899 = 117.98, the later fuelling; the earlier one of 10 litres would have shown
    // 58,99.
    EXPECT_EQ(valor(3), QStringLiteral("117,98"));
    EXPECT_EQ(tela->automacaoBicos().slot(2).hora, QTime(9, 30, 0));
    EXPECT_EQ(tela->automacaoBicos().slot(2).quantidade, din("20"));
    // Company 2's fuelling and nozzle state stay off this station's buttons.
    EXPECT_EQ(figura(bico(2)), QStringLiteral("BICO_LIVRE.BMP"));
    EXPECT_EQ(bico(2)->toolTip(), QStringLiteral("Bico autorizado para Abastecimento (Livre)."));
    EXPECT_EQ(valor(2), QString());
    EXPECT_EQ(figura(bico(4)), QStringLiteral("BICO_LIVRE.BMP"));

    struct Caso {
        const char* situacao;
        const char* figura;
        const char* dica;
    };
    // Nozzle 5 has no fuelling, so picture and tip come from the state text alone. The last entry
    // is a text with no meaning of its own and falls back to the free picture.
    const Caso casos[] = {
        {"INVALIDA", "BICO_ERRO.BMP", "Bico inválido."},
        {"NAO RESPON", "BICO_ERRO.BMP", "Bico NÃO respondendo."},
        {"INICIADA", "BICO_ABASTECENDO.BMP", "Bico iniciando o Abastecimento."},
        {"ABASTECEND", "BICO_ABASTECENDO2.BMP", "Bico com Abastecimento em Andamento."},
        {"CONCLUIDO", "BICO_PAGAR.BMP", "Bico Livre para Abastecimento."},
        {"OUTRA", "BICO_LIVRE.BMP", "Bico Livre para Abastecimento."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.situacao);
        ASSERT_TRUE(sim.situacao(5, QString::fromLatin1(c.situacao), din("12.3")));
        // One tick is enough per case because the states are read at every tick, unlike the
        // fuellings.
        driver->tick(t);
        EXPECT_EQ(figura(bico(5)), QString::fromLatin1(c.figura));
        // The tips hold accented letters and are decoded as UTF-8; the state and picture names are
        // plain ASCII, for which Latin-1 serves.
        EXPECT_EQ(bico(5)->toolTip(), QString::fromUtf8(c.dica));
    }
    // With its fuelling still unpaid, an authorised nozzle stays waiting for payment.
    ASSERT_TRUE(sim.situacao(3, QStringLiteral("AUTORIZADA")));
    driver->tick(t);
    EXPECT_EQ(figura(bico(3)), QStringLiteral("BICO_PAGAR.BMP"));
    EXPECT_EQ(bico(3)->toolTip(), QStringLiteral("Bico Aguardando Pagamento."));
}

TEST_F(Automacao, FuellingsAreReadOneTickInFiveAtOneStatementEach)
{
    auto tela = abreTela();
    auto& t = tela->TimerAutomacao;
    // Uses up step 0 and the first read of the fuellings, which leaves the next four ticks reading
    // states alone.
    driver->tick(t).tick(t);
    ASSERT_EQ(figura(bico(1)), QStringLiteral("BICO_LIVRE.BMP"));

    ASSERT_TRUE(sim.situacao(1, QStringLiteral("ABASTECEND"), din("31.5")));
    db->resetStatementCount();
    driver->tick(t);
    EXPECT_EQ(db->statementCount(), 1);   // the states alone
    EXPECT_EQ(valor(1), QStringLiteral("31,50"));

    ASSERT_TRUE(sim.abastece(abastecimento(1, QTime(9, 40, 0), "8")));
    // Ticks three to five after that first read: the state already says concluded, but the amount
    // is still the 31,50 of the fuelling in progress.
    for (int i = 0; i < 3; ++i) driver->tick(t);
    EXPECT_EQ(figura(bico(1)), QStringLiteral("BICO_PAGAR.BMP"));   // CONCLUIDA, not read yet
    EXPECT_EQ(valor(1), QStringLiteral("31,50"));
    db->resetStatementCount();
    driver->tick(t);   // the fifth tick reads again
    // One statement for the states and one for the fuellings, whatever the number of nozzles.
    EXPECT_EQ(db->statementCount(), 2);
    // 8 x 5.899 = 47.192, shown as 47,19.
    EXPECT_EQ(valor(1), QStringLiteral("47,19"));
    EXPECT_EQ(bico(1)->toolTip(), QStringLiteral("Bico Aguardando Pagamento."));

    // Taken elsewhere: the next read empties the nozzle.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Abastecimento SET Acerto = 1"));
    // Five ticks span a whole cycle, so exactly one of them reads the fuellings and finds this one
    // settled.
    for (int i = 0; i < 5; ++i) driver->tick(t);
    EXPECT_EQ(valor(1), QString());
    EXPECT_EQ(figura(bico(1)), QStringLiteral("BICO_PAGAR.BMP"));   // the state still says CONCLUIDA
    ASSERT_TRUE(sim.situacao(1, QStringLiteral("AUTORIZADA")));
    driver->tick(t);
    EXPECT_EQ(figura(bico(1)), QStringLiteral("BICO_LIVRE.BMP"));
}

TEST_F(Automacao, IndividualCashShowsTheOperatorsOwnAndOpenFuellings)
{
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("CAIXA DE PISTA INDIVIDUAL");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    ASSERT_TRUE(sim.abastece(abastecimento(1, QTime(9, 0, 0), "10", 7)));
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 0, 0), "10", 8)));
    // Employee 8's fuelling as well, yet operator 7 must see it: the "11111" in `tempo` is what
    // sets it apart from the one on nozzle 2, which stays hidden.
    auto livre = abastecimento(3, QTime(9, 0, 0), "10", 8);
    livre.tempo = QStringLiteral("11111");
    ASSERT_TRUE(sim.abastece(livre));

    auto tela = abreTela();
    auto& t = tela->TimerAutomacao;
    // Sets the operator directly in the engine instead of keying the login; the filter compares
    // this code with the employee of the fuelling.
    tela->motor().operador.codigo = 7;   // the login of employee 7, a level-4 user
    gNivelAcessoUsuario = 4;
    driver->tick(t).tick(t);
    // State 6 is a nozzle with a fuelling waiting for payment, 0 one with nothing to show.
    EXPECT_EQ(tela->automacaoBicos().slot(0).estado, 6);
    EXPECT_EQ(tela->automacaoBicos().slot(1).estado, 0);
    EXPECT_EQ(tela->automacaoBicos().slot(2).estado, 6);

    gNivelAcessoUsuario = 1;   // level 1 sees every attendant's
    // The new level takes effect at the next read of the fuellings, which falls somewhere within
    // any five ticks.
    for (int i = 0; i < 5; ++i) driver->tick(t);
    EXPECT_EQ(tela->automacaoBicos().slot(1).estado, 6);
}

class Pedidos : public Automacao {
protected:
    kvt::pos::AutomacaoPedidos pedidos{nullptr, QStringLiteral("movimento_cupom_fiscal_auto")};
    // Chooses who answers during a pause: the IONICS files when true, the request table when
    // false. A test can also use it to leave one of the two channels unattended.
    bool ionics = false;

    void SetUp() override
    {
        Automacao::SetUp();
        pedidos.setQuantidadeBicos(8);
        // Each pause of a wait: the time passes and the automation program does its rounds.
        pedidos.pausa = [this](int ms) {
            kvt::clock::advance(ms);
            if (ionics) sim.atendeIonics(pastaIonics());
            else sim.atendeSolicitacoes();
        };
    }
    static QString pastaIonics() { return QStringLiteral("\\\\AUTOMACAO1\\Automacao\\"); }
    // Reads the last request back from the database by its number, so the checks see what was
    // stored. If it is not found the test is marked failed and an unfilled record is returned.
    cSolicitacaoFuncaoAutomacao ultima()
    {
        cSolicitacaoFuncaoAutomacao s;
        EXPECT_TRUE(s.LocalizarCodigo(pedidos.nsu()));
        return s;
    }
};

TEST_F(Pedidos, ActivationAnsweredOkIsConfirmedAndAnythingElseFails)
{
    EXPECT_TRUE(pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO ATIVADA"), QString()));
    auto s = ultima();
    EXPECT_EQ(s.Empresa, 1);
    EXPECT_EQ(s.Funcao, QStringLiteral("AUTOMACAO ATIVADA"));
    // `Hora4` marks a request whose answer was received, even a refusal; `Hora5` marks one given
    // up on a time-out.
    EXPECT_TRUE(s.Hora4.isValid());   // confirmed by the screen
    EXPECT_FALSE(s.Hora5.isValid());

    // The request is approved but its text says NOK: approval alone is not enough, the answer's
    // first field must be OK too.
    sim.responde(QStringLiteral("AUTOMACAO ATIVADA"), RespostaAutomacao::Aprova, QStringLiteral("NOK|@|"));
    EXPECT_FALSE(pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO ATIVADA"), QString()));
    EXPECT_TRUE(ui.messages().empty());

    sim.responde(QStringLiteral("AUTOMACAO ATIVADA"), RespostaAutomacao::Recusa);
    EXPECT_FALSE(pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO ATIVADA"), QString()));
    EXPECT_TRUE(ultima().Hora4.isValid());
}

// The status line shows the answer's fields, never its raw separators.
TEST_F(Pedidos, TheStatusLineShowsTheAnswerWithoutItsSeparators)
{
    // Declared before the object that keeps a pointer to it, so it is destroyed after that object.
    QLabel linha;
    kvt::pos::AutomacaoPedidos comLinha{&linha, QStringLiteral("movimento_cupom_fiscal_auto")};
    comLinha.pausa = pedidos.pausa;
    EXPECT_TRUE(comLinha.ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO ATIVADA"), QString()));
    EXPECT_EQ(linha.text(), QStringLiteral("OK"));
    // Fields are joined with " - " and empty ones dropped, so an answer made of separators alone
    // gives an empty line.
    const struct {
        const char* retorno;
        const char* linha;
    } casos[] = {{"OK|@|", "OK"}, {"NOK|@|BICO OCUPADO|@|", "NOK - BICO OCUPADO"}, {"", ""}, {"|@||@|", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(kvt::pos::TextoDoRetornoAutomacao(QString::fromLatin1(c.retorno)), QString::fromLatin1(c.linha)) << c.retorno;
}

TEST_F(Pedidos, UntakenAndUnansweredRequestsAreGivenUp)
{
    // `Ignora` leaves the request untaken, which ends the wait after 7 s; `SoAtende` further down
    // takes it but never answers, which leads to the longer wait.
    sim.responde(QStringLiteral("AUTOMACAO ATIVADA"), RespostaAutomacao::Ignora);
    ui.expectMessage(QStringLiteral("Tempo de solicitação de Serviço de Automação excedido."));
    const QDateTime antes = kvt::clock::now();
    EXPECT_FALSE(pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO ATIVADA"), QString()));
    EXPECT_EQ(antes.secsTo(kvt::clock::now()), 7);
    EXPECT_TRUE(ultima().Hora5.isValid());

    // A totalizer reading of 8 nozzles: 7 s for the service, then up to 80 s for the answer.
    sim.responde(QStringLiteral("AUTOMACAO LEITURA ENCERRANTE"), RespostaAutomacao::SoAtende);
    ui.expectMessage(QStringLiteral("Tempo de aprovação/cancelamento de Serviço de Automação excedido."));
    const QDateTime inicio = kvt::clock::now();
    EXPECT_FALSE(pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("AUTOMACAO LEITURA ENCERRANTE"),
                                                    QStringLiteral("15/06/2024|@|1|@|")));
    // Measured from the call itself, so the time until the request was taken is already within the
    // 80 s.
    EXPECT_EQ(inicio.secsTo(kvt::clock::now()), 80);
    EXPECT_TRUE(ultima().Hora5.isValid());
    EXPECT_TRUE(ui.allExpectationsMet());
}

TEST_F(Pedidos, BadgeTakesItsPositionInTheControllerOnlyWhenTheAnswerHoldsOne)
{
    cCartaoAbastecimento c;
    c.Empresa = 1;
    c.Cartao = QStringLiteral("0123456789ABCDEF");
    c.CodigoFuncionario = 7;
    ASSERT_TRUE(c.Incluir());

    // An OK answer whose position is "12" instead of six characters: the call fails, the message
    // quotes the value and the badge stays without a position.
    sim.responde(QStringLiteral("INCLUI CARTAO RFID"), RespostaAutomacao::Aprova, QStringLiteral("OK|@|12|@|"));
    ui.expectMessage(QStringLiteral("Erro ao criticar retorno da Inclusão de Cartão de Abastecimento!\r\nPosicao do Registro=12"));
    EXPECT_FALSE(pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("INCLUI CARTAO RFID"), c.Cartao + QStringLiteral("|@|"), &c));
    // A separate record, loaded from the database, shows what was stored rather than what the call
    // left in `c`.
    cCartaoAbastecimento r;
    ASSERT_TRUE(r.LocalizarCartao(1, c.Cartao));
    EXPECT_EQ(r.PosicaoRegistro, QString());

    sim.responde(QStringLiteral("INCLUI CARTAO RFID"), RespostaAutomacao::Aprova);
    ui.expectMessage(QStringLiteral("Cartão Incluído no IdentFID!"));
    EXPECT_TRUE(pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("INCLUI CARTAO RFID"), c.Cartao + QStringLiteral("|@|"), &c));
    ASSERT_TRUE(r.LocalizarCartao(1, c.Cartao));
    EXPECT_EQ(r.PosicaoRegistro, QStringLiteral("000001"));
    EXPECT_EQ(sim.parametrosRecebidos().back(), QStringLiteral("0123456789ABCDEF|@|"));
    // The badge id never reaches a message.
    for (const auto& m : ui.messages()) EXPECT_FALSE(m.text.contains(c.Cartao));
}

// The position is written on the badge as stored: another workstation's change since the till
// found it stays, and a badge deleted there is not written back.
TEST_F(Pedidos, BadgePositionGoesOnTheBadgeAsStored)
{
    // A second connection to the same database plays the other workstation.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    struct Caso {
        const char* nome;
        QString la;
        QString mensagem;
        QStringList depois;   // employee|description|whether a position is held, of the stored badges
    };
    const Caso casos[] = {
        {"nothing there", QString(), QStringLiteral("Cartão Incluído no IdentFID!"), {QStringLiteral("7|FRENTISTA|posicao")}},
        {"moved to another employee there", QStringLiteral("UPDATE CartaoAbastecimento SET [Codigo do Funcionario] = 8"),
         QStringLiteral("Cartão Incluído no IdentFID!"), {QStringLiteral("8|FRENTISTA|posicao")}},
        {"deleted there", QStringLiteral("DELETE FROM CartaoAbastecimento"),
         QStringLiteral("Erro ao alterar o Registro do Cartão de Abastecimento!"), {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Leaves one badge per case. The first pass has nothing to delete, so zero rows is
        // accepted here.
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM CartaoAbastecimento")), 0);
        cCartaoAbastecimento c;
        c.Empresa = 1;
        c.Cartao = QStringLiteral("0123456789ABCDEF");
        c.CodigoFuncionario = 7;
        c.Descricao = QStringLiteral("FRENTISTA");
        ASSERT_TRUE(c.Incluir());
        if (!caso.la.isEmpty()) {
            // Runs after `c` was filled, so `c` now holds old data; writing it back whole would
            // undo the move to employee 8 or bring back the deleted badge.
            ASSERT_EQ(outra->ExecutaSQL(caso.la), 1);
        }
        sim.responde(QStringLiteral("INCLUI CARTAO RFID"), RespostaAutomacao::Aprova);
        ui.expectMessage(caso.mensagem);
        pedidos.ComunicaAutomacaoVarnetoBD(QStringLiteral("INCLUI CARTAO RFID"), c.Cartao + QStringLiteral("|@|"), &c);
        QStringList guardados;
        const auto rs = db->AbreRecordset(
            QStringLiteral("SELECT [Codigo do Funcionario], Descricao, [Posicao do Registro] FROM CartaoAbastecimento"));
        for (int i = 0; i < rs.count(); ++i)
            guardados << QStringLiteral("%1|%2|%3").arg(rs.at(i, 0).toInt()).arg(rs.at(i, 1).toString(),
                                                                       rs.at(i, 2).toString().size() == 6 ? "posicao" : "");
        EXPECT_EQ(guardados, caso.depois);
    }
}

TEST_F(Pedidos, IonicsRequestAndReplyFiles)
{
    ionics = true;
    root.write(QStringLiteral("C:\\Varneto\\AutoVarnetoIonics\\AutoVarnetoIonics.INI"),
               "[LOCALIZACAO]\r\nComputador com automacao=AUTOMACAO1\r\nPasta da automacao=Automacao\r\n");
    kvt::paths::makeFolder(pastaIonics());
    EXPECT_TRUE(pedidos.ComunicaAutomacaoIonics(QStringLiteral("AUTOMACAO ATIVADA"), QString()));
    EXPECT_EQ(sim.comandosRecebidos(), QStringList{QStringLiteral("AUTOMACAO ATIVADA")});
    // The reply is removed once read, after a refusal too; one left behind could be taken for the
    // answer to the next request.
    EXPECT_FALSE(kvt::paths::exists(pastaIonics() + QStringLiteral("Resposta.TXT")));

    sim.responde(QStringLiteral("AUTOMACAO ATIVADA"), RespostaAutomacao::Recusa);
    EXPECT_FALSE(pedidos.ComunicaAutomacaoIonics(QStringLiteral("AUTOMACAO ATIVADA"), QString()));
    EXPECT_FALSE(kvt::paths::exists(pastaIonics() + QStringLiteral("Resposta.TXT")));

    // No reply within 1 s + 2 s per nozzle: the request file is taken back.
    sim.responde(QStringLiteral("AUTOMACAO LEITURA ENCERRANTE"), RespostaAutomacao::SoAtende);
    // The pauses now serve the request table, so nobody touches the files and the wait runs out: 1
    // + 2 x 8 = 17 s.
    ionics = false;
    const QDateTime inicio = kvt::clock::now();
    EXPECT_FALSE(pedidos.ComunicaAutomacaoIonics(QStringLiteral("AUTOMACAO LEITURA ENCERRANTE"), QString()));
    EXPECT_EQ(inicio.secsTo(kvt::clock::now()), 17);
    EXPECT_FALSE(kvt::paths::exists(pastaIonics() + QStringLiteral("Solicitacao.TXT")));
    // The temporary name is checked as well, so that no half of the request stays in the folder
    // for the automation to find later.
    EXPECT_FALSE(kvt::paths::exists(pastaIonics() + QStringLiteral("Solicitacao.TMP")));
}

TEST_F(Automacao, ScriptedFuellingsArriveWhenTheirTimeComes)
{
    // The lines are deliberately out of time order, and the one starting with # is skipped.
    root.write(QStringLiteral("C:\\roteiro.txt"),
               "# hora;bico;litros;preco;produto;funcionario\n"
               "15/06/2024 09:05:00;2;10.5;5.899;10;7\n"
               "15/06/2024 09:01:00;1;20;5.899;10;7\n");
    QString erro;
    ASSERT_TRUE(sim.carregaRoteiro(root.local(QStringLiteral("C:\\roteiro.txt")), &erro)) << erro.toStdString();
    // At 09:02 the 09:01 fuelling is released although it is the second in the file: the time
    // decides, not the position.
    EXPECT_EQ(sim.liberaRoteiro(QDateTime(QDate(2024, 6, 15), QTime(9, 2, 0))), 1);
    EXPECT_EQ(sim.pendentesRoteiro(), 1);
    EXPECT_EQ(sim.encerrante(1), din("1020"));
    // A fuelling is due at its exact second, and the count covers what this call released, not the
    // earlier one.
    EXPECT_EQ(sim.liberaRoteiro(QDateTime(QDate(2024, 6, 15), QTime(9, 5, 0))), 1);
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Bico, [Valor Total], Encerrante FROM Movimento_Abastecimento "
                                                     "WHERE Empresa = 1 ORDER BY Bico"));
    // Ordered by nozzle, so row 1 is nozzle 2, whose totalizer went from 1000 to 1010.5.
    ASSERT_EQ(rs.count(), 2);
    EXPECT_EQ(rs.at(1, 1).toCurrency(), din("61.93"));   // 10.5 x 5.899 = 61.9395, cut as the pump does
    EXPECT_EQ(rs.at(1, 2).toCurrency(), din("1010.5"));

    root.write(QStringLiteral("C:\\ruim.txt"), "15/06/2024 09:05:00;x;1;1\n");
    // A line that cannot be read makes the whole load fail, and `erro` gives its number and text.
    EXPECT_FALSE(sim.carregaRoteiro(root.local(QStringLiteral("C:\\ruim.txt")), &erro));
    EXPECT_EQ(erro, QStringLiteral("linha 1: 15/06/2024 09:05:00;x;1;1"));
}

}  // namespace
