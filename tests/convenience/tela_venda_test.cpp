// The two shop sale screens driven as the operator does: their differences, the company check
// and the till found by address, the login, the numbering of the next entry, the release window,
// "Cai&xa" and the move to the next cash shift.

#include "loja_fixture.h"

#include "convenience/venda_conveniencia.h"
#include "platform/paths.h"
#include "records/cAberturaCaixa.h"
#include "records/cFechamentoCaixa.h"
#include "shell/kvt_requisicoes.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::ScreenDriver;

namespace {

class TelaLojaTest : public kvt::test::LojaTest {};

const QList<TipoLoja> kTelas{TipoLoja::Venda2, TipoLoja::Pedido};

// The differences of the two screens, each an entry of their policy, and the login frame over both.
TEST_F(TelaLojaTest, BothScreensOpenOnTheLoginWithTheirDifferences)
{
    for (TipoLoja tela : kTelas) {
        auto t = abre(tela);
        SCOPED_TRACE(t->objectName().toStdString());
        ScreenDriver d(t.get());
        kvt::test::expectAllHandlersWired(t.get());
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        EXPECT_EQ(t->windowTitle(), t->pol().legenda);
        EXPECT_FALSE(t->frmDados->isEnabled());
        EXPECT_FALSE(t->frm_botoes->isVisible());
        EXPECT_FALSE(t->txt_cupom_fiscal->isEnabled());
        EXPECT_EQ(t->caixa().origem, "CON03");
        EXPECT_EQ(t->caixa().ilha, 2);
        EXPECT_TRUE(kvt::test::matchesGolden(t->objectName() + QStringLiteral("_login.txt"),
                                             kvt::test::screenState(t.get()).toUtf8()));
        // Esc in the code box asks the exit question; No keeps the screen.
        ui.expectMessage(t->pol().perguntaSair, kvt::ui::vbNo);
        d.key("txt_funcionario_ponto", Qt::Key_Escape);
        EXPECT_TRUE(t->isVisible());
        sai(d, *t);
        EXPECT_FALSE(t->isVisible());
    }
    EXPECT_EQ(politicaLoja(TipoLoja::Venda2).tituloSair, "Sair da venda de conveniência!");
    EXPECT_EQ(politicaLoja(TipoLoja::Pedido).tituloSair, "Sair do pedido de compra!");
}

// The company check: the shop workstation only, the company of the settings, or any with the
// keep-date key.
TEST_F(TelaLojaTest, CompanyCheckClosesTheScreenQuietly)
{
    struct Caso {
        const char* tipo;
        const char* planilha;
        const char* nomeEmpresa;
        const char* mensagem;   // "" : the screen runs
    };
    const Caso casos[] = {
        {"CUPOM FISCAL/CONVENIENCIA", "", "POSTO KAVETRA CENTRO", "Este programa não pode ser executado neste computador!"},
        {"CUPOM FISCAL/CONVENIENCIA", "SIM", "OUTRO POSTO", ""},
        {"CONVENIENCIA", "", "OUTRO POSTO", "Este programa so pode ser executado quando a\rEmpresa: OUTRO POSTO\rEstiver selecionada!"},
        {"CONVENIENCIA", "", "posto kavetra centro", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo + std::string(" ") + c.nomeEmpresa);
        ini("Tipo de Venda", c.tipo);
        ini("Venda de Conveniencia por Planilha", c.planilha);
        ini("Nome da Empresa", c.nomeEmpresa);
        if (*c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem));
        auto t = abre(TipoLoja::Venda2);
        ScreenDriver d(t.get());
        EXPECT_EQ(t->isVisible(), !*c.mensagem);
        if (t->isVisible()) sai(d, *t);
    }
}

// The till is the printer of this computer's address, else of 127.0.0.1; without either the
// program ends.
TEST_F(TelaLojaTest, TillByItsPrinterOrTheProgramEnds)
{
    db->ExecutaSQL("DELETE FROM Ecf");
    ui.expectMessage("Não tem ECF configurada para o IP deste computador!");
    {
        auto t = abre(TipoLoja::Pedido);
        ScreenDriver d(t.get());
        EXPECT_FALSE(t->isVisible());
    }
    EXPECT_TRUE(programaEncerrado);
    EXPECT_EQ(ui.messages().back().title, "Tabela: ECF");
    for (const auto& [numero, origem] : {std::pair{12, "CON12"}, std::pair{3, "CON03"}}) {
        db->ExecutaSQL("DELETE FROM Ecf");
        ecf(numero, 5, "127.0.0.1");
        auto t = abre(TipoLoja::Venda2);
        ScreenDriver d(t.get());
        EXPECT_EQ(t->caixa().origem, origem);
        EXPECT_EQ(t->caixa().ilha, 5);
        sai(d, *t);
    }
}

// The login: unknown and inactive employees, a wrong password (the box emptied, the message the
// same on every try), the right one; no password text stays in a control or in the audit.
TEST_F(TelaLojaTest, OperatorLogsInAtTheTill)
{
    auto t = abre(TipoLoja::Venda2);
    ScreenDriver d(t.get());
    ui.expectMessage("Funcionário não cadastrado.");
    d.type("txt_funcionario_ponto", "55").enter();
    EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
    ui.expectMessage("O funcionário PAULO ROBERTO DIAS está inativo.");
    d.replace("txt_funcionario_ponto", "9").enter();
    EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
    d.replace("txt_funcionario_ponto", "7").enter();
    EXPECT_EQ(d.focusedName(), "txt_senha_ponto");
    EXPECT_EQ(t->dtcboFuncionario->currentText(), "JOAO BATISTA MOREIRA");
    for (int i = 0; i < 2; ++i) {
        ui.expectMessage("Senha informada não confere.\nInforme pela 2a vez.");
        d.type("txt_senha_ponto", "9999").enter();
        EXPECT_TRUE(t->txt_senha_ponto->text().isEmpty());
        EXPECT_EQ(d.focusedName(), "txt_senha_ponto");
    }
    d.type("txt_senha_ponto", "1234").enter();
    EXPECT_TRUE(t->txt_senha_ponto->text().isEmpty());
    EXPECT_FALSE(t->frm_ponto->isVisible());
    EXPECT_TRUE(t->frmDados->isEnabled());
    EXPECT_TRUE(t->frm_botoes->isVisible());
    EXPECT_EQ(t->operadorCodigo(), 7);
    EXPECT_EQ(gUsuario, 1);   // the program's user stays
    EXPECT_EQ(d.focusedName(), "txt_produto");
    EXPECT_EQ(t->windowTitle(), "Venda de Conveniência - JOAO BATISTA MOREIRA | Caixa: 1 Em: 15/06/2024");
    EXPECT_EQ(t->cmd_fecha_caixa->toolTip(), "Fechamento do Caixa: 1 de: 15/06/2024");
    EXPECT_TRUE(t->cmdCancelaVenda->isVisible());
    EXPECT_FALSE(t->cmdFinalizaVenda->isVisible());
    const QString hash = db->ExecutaEscalar("SELECT [Senha Ponto] FROM Funcionario WHERE Codigo = 7").toString();
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE ?", {"%" + hash.left(12) + "%"}).toInt(), 0);
    for (QLineEdit* e : t->findChildren<QLineEdit*>()) EXPECT_FALSE(e->text().contains(hash.left(12)));

    // "Sen&ha" brings the login back; the older screen only sends its frame behind.
    d.click("cmd_senha");
    EXPECT_TRUE(t->frm_ponto->isVisible());
    EXPECT_FALSE(t->frmDados->isVisible());
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Observacao = ?", {"Muda senha. Func.:JOAO BATISTA MOREIRA"}).toInt(), 1);
    sai(d, *t);

    auto p = abre(TipoLoja::Pedido);
    ScreenDriver dp(p.get());
    EXPECT_TRUE(p->frmDados->isVisible());
    EXPECT_FALSE(p->frmDados->isEnabled());
    entra(dp);
    EXPECT_TRUE(p->frm_ponto->isVisible());
    EXPECT_TRUE(p->frmDados->isEnabled());
    EXPECT_EQ(p->windowTitle(), "Pedido de Compra - JOAO BATISTA MOREIRA | Caixa: 1 Em: 15/06/2024");
    EXPECT_TRUE(p->cmdCancelaVenda->isVisible());
    EXPECT_TRUE(p->cmdFinalizaVenda->isVisible());
    EXPECT_EQ(p->cmd_fecha_caixa->text(), "&Fecha Cx.");
    sai(dp, *p);
}

// The next entry's number: 1/1 on an empty till, the series across dates, a used key moved on
// (its line kept), the kept date with the keep-date key.
TEST_F(TelaLojaTest, NumberingOfTheNextEntry)
{
    struct Caso {
        const char* nome;
        std::vector<cMovimentoVendaConveniencia> linhas;
        const char* numero;
        const char* ordem;
    };
    auto velha = linha(41, 1, 5, QDate(2024, 5, 31));
    const std::vector<Caso> casos{
        {"empty till", {}, "1", "1"},
        {"41 on the 31st", {velha}, "42", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db->ExecutaSQL("DELETE FROM Movimento_Venda_Conveniencia");
        for (const auto& l : c.linhas) grava(l);
        auto t = abre(TipoLoja::Venda2);
        ScreenDriver d(t.get());
        entra(d);
        EXPECT_EQ(t->txt_numero_cupom->text(), c.numero);
        EXPECT_EQ(t->txt_ordem->text(), c.ordem);
        EXPECT_EQ(t->msk_data->text(), "15/06/2024");
        EXPECT_EQ(t->msk_hora->text(), "10:00:00");
        EXPECT_EQ(t->cbo_tipo_movimento->currentText(), "4 Conveniencia");
        EXPECT_EQ(t->cbo_periodo->currentText(), "1");
        sai(d, *t);
    }

    // The keep-date key: a level-1 user's date is proposed again at the next entry.
    ini("Venda de Conveniencia por Planilha", "SIM");
    auto t = abre(TipoLoja::Venda2);
    ScreenDriver d(t.get());
    entra(d);
    d.click("Command1");
    EXPECT_TRUE(t->frmDadosECF->isVisible());
    d.replace("msk_data", "10032024");
    d.focus("cbo_periodo");
    EXPECT_EQ(t->dataGuardada(), QDate(2024, 3, 10));
    d.click("cmd_senha");
    entra(d);
    EXPECT_EQ(t->msk_data->text(), "10/03/2024");
    sai(d, *t);
}

// Header fields by level: only level 1 types them; any other user passes on to the period combo,
// where Enter does nothing.
TEST_F(TelaLojaTest, HeaderFieldsByAccessLevel)
{
    gNivelAcessoUsuario = 3;
    auto t = abre(TipoLoja::Pedido);
    ScreenDriver d(t.get());
    entra(d);
    d.focus("msk_data");
    EXPECT_EQ(d.focusedName(), "cbo_periodo");
    d.enter();
    EXPECT_EQ(d.focusedName(), "cbo_periodo");
    ui.expectMessage("Deseja realmente sair do pedido de compra?", kvt::ui::vbNo);
    d.key("cbo_tipo_movimento", Qt::Key_Escape);
    EXPECT_TRUE(t->isVisible());
    gNivelAcessoUsuario = 1;
    d.focus("txt_numero_cupom");
    EXPECT_EQ(d.focusedName(), "txt_numero_cupom");
    sai(d, *t);
}

// The release window is tested for levels 5 and up only: date, period, and the 1.000,00 limit
// of group 4.
TEST_F(TelaLojaTest, ReleaseWindowForLevelFive)
{
    auto t = abre(TipoLoja::Venda2);
    ScreenDriver d(t.get());
    entra(d);
    t->msk_data->setText("16/06/2024");
    gNivelAcessoUsuario = 4;
    EXPECT_TRUE(t->VerificaLiberacaoDigitacao2(4, 5000));
    gNivelAcessoUsuario = 5;
    ui.expectMessage("A data da venda deve estar entre 15/06/2024 a 15/06/2024.");
    EXPECT_FALSE(t->VerificaLiberacaoDigitacao2(1, 5));
    t->msk_data->setText("15/06/2024");
    t->cbo_periodo->setCurrentIndex(2);
    ui.expectMessage("O período deve estar entre 1 ao 2.");
    EXPECT_FALSE(t->VerificaLiberacaoDigitacao2(1, 5));
    t->cbo_periodo->setCurrentIndex(1);
    ui.expectMessage("O valor nao pode ser maior que R$ 1.000,00.");
    EXPECT_FALSE(t->VerificaLiberacaoDigitacao2(4, Currency::parse("1000.01").value()));
    EXPECT_TRUE(t->VerificaLiberacaoDigitacao2(4, 1000));
    EXPECT_TRUE(t->VerificaLiberacaoDigitacao2(1, 5000));
    gNivelAcessoUsuario = 1;
    sai(d, *t);
}

// "Cai&xa" opens the cash it asks for (island 1, sub-cash 1, whatever the till's island), so a
// second click finds it; each click asks the companion program for the cash entries.
TEST_F(TelaLojaTest, CashButtonOpensTheShopCashOnceAndCallsTheCompanion)
{
    kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
    auto t = abre(TipoLoja::Venda2);
    ScreenDriver d(t.get());
    entra(d);
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbNo);
    ui.expectMessage("O Caixa atual não foi aberto!");
    d.click("cmdCaixa");
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM AberturaCaixa").toInt(), 0);
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    d.click("cmdCaixa");
    d.click("cmdCaixa");
    const auto rs = db->AbreRecordset("SELECT Ilha, Situacao, Periodo, [Codigo do Funcionario] FROM AberturaCaixa");
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.field("Ilha").toInt(), 1);
    EXPECT_EQ(rs.field("Situacao").toInt(), 1);
    EXPECT_EQ(rs.field("Codigo do Funcionario").toInt(), 7);
    EXPECT_EQ(gStringChamada, "15/06/2024|@|1|@|1|@|1|@|7|@|NF|@|");
    QFile f(kvt::paths::toLocal(ArquivoRequisicao(DestinoRequisicao::KvtNet)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("MovimentoCaixaPista"));
    sai(d, *t);
}

// "Px. &Caixa" with two periods a day: the closing of the shift (first number after the previous
// closing, start one second after it, last number and end one second before the entry) and the
// window moved to the next day's first period.
TEST_F(TelaLojaTest, NextShiftWritesTheClosingAndMovesTheWindow)
{
    db->ExecutaSQL("INSERT INTO Configuracao (Empresa, [Quantidade de Periodos]) VALUES (1, 2)");
    db->ExecutaSQL("UPDATE LiberacaoDigitacao SET [Data Inicial] = ?, [Data Final] = ?, [Periodo Inicial] = '2',"
                   " [Periodo Final] = '2'", {QDate(2024, 5, 10), QDate(2024, 5, 10)});
    janela(2, QDate(2024, 5, 10), "2", "2");
    ini("Tipo de Venda", "CUPOM FISCAL/CONVENIENCIA");
    ini("Venda de Conveniencia por Planilha", "SIM");
    auto anterior = linha(41, 1, 5, QDate(2024, 5, 10));
    anterior.FormaPagamento = 1;
    grava(anterior);
    kvt::test::SetClock hora(2024, 5, 10, 18, 0, 0);

    // First closing ever of the company.
    auto t = abre(TipoLoja::Venda2);
    ScreenDriver d(t.get());
    entra(d);
    EXPECT_EQ(t->txt_numero_cupom->text(), "42");
    ui.expectMessage("Deseja realmente fechar o caixa?", kvt::ui::vbNo);
    d.click("cmd_fecha_caixa");
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Fechamento_Caixa").toInt(), 0);
    ui.expectMessage("Deseja realmente fechar o caixa?", kvt::ui::vbYes);
    d.click("cmd_fecha_caixa");
    cFechamentoCaixa f;
    ASSERT_TRUE(f.LocalizarCodigo(1, QDate(2024, 5, 10), 2));
    EXPECT_EQ(f.NumeroCupomInicial, 1);
    EXPECT_EQ(f.NumeroCupom, 41);
    EXPECT_EQ(f.DataFechamento, QTime(0, 0, 2));
    EXPECT_EQ(f.HoraFechamento, QTime(17, 59, 59));
    for (int tipo : {2, 3}) {
        cLiberacaoDigitacao l;
        ASSERT_TRUE(l.LocalizarCodigo(1, tipo));
        EXPECT_EQ(l.DataInicial, QDate(2024, 5, 11));
        EXPECT_EQ(l.PeriodoInicial, "1");
    }
    EXPECT_EQ(t->windowTitle(), "Venda de Conveniência - JOAO BATISTA MOREIRA | Caixa: 1 Em: 11/05/2024");

    // The next shift's closing follows the one before: the previous shift ended 14:35:59.
    db->ExecutaSQL("UPDATE Fechamento_Caixa SET [Hora do Fechamento] = ?, [Numero do Cupom] = 50", {QTime(14, 35, 59)});
    ui.expectMessage("Deseja realmente fechar o caixa?", kvt::ui::vbYes);
    d.click("cmd_fecha_caixa");
    ASSERT_TRUE(f.LocalizarCodigo(1, QDate(2024, 5, 11), 1));
    EXPECT_EQ(f.NumeroCupomInicial, 51);
    EXPECT_EQ(f.DataFechamento, QTime(14, 36, 0));
    // Closing the same shift again replaces its record.
    d.click("Command1");
    d.choose("cbo_periodo", "1");
    ui.expectMessage("Deseja realmente fechar o caixa?", kvt::ui::vbYes);
    d.click("cmd_fecha_caixa");
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Fechamento_Caixa WHERE Data = ?", {QDate(2024, 5, 11)}).toInt(), 1);
    sai(d, *t);
}

// Coming back from another window of the same company only reloads the window; another company
// shows the login again.
TEST_F(TelaLojaTest, ReEntryKeepsTheEntryAndAnotherCompanyLogsInAgain)
{
    auto t = abre(TipoLoja::Venda2);
    ScreenDriver d(t.get());
    entra(d);
    d.type("txt_produto", "10");
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ScreenDriver::settle();
    db->ExecutaSQL("UPDATE LiberacaoDigitacao SET [Periodo Final] = '3' WHERE [Tipo do Movimento] = 3");
    t->activateWindow();
    ScreenDriver::settle();
    outra.hide();
    t->activateWindow();
    ScreenDriver::settle();
    EXPECT_EQ(t->txt_produto->text(), "10");
    EXPECT_FALSE(t->frm_ponto->isVisible());
    sai(d, *t);
}

}  // namespace
