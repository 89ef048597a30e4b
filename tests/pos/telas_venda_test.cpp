// The three sale screens driven as the operator does: opened, the operator identified in the
// login frame (a wrong password refused with its tries), the functions shown by his access level,
// and the screen closed giving the program's user back.

#include "pos_fixture.h"

#include "platform/timer.h"
#include "pos/telas_venda.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <QTextEdit>

using namespace kvt;
using namespace kvt::pos;
using kvt::test::ScreenDriver;

namespace {

class TelasVendaTest : public kvt::test::PosTelaTest {
protected:

    static std::unique_ptr<TelaVenda> cria(TipoTela tela)
    {
        std::unique_ptr<TelaVenda> t;
        switch (tela) {
        case TipoTela::Manual: t = std::make_unique<movimento_cupom_fiscal>(); break;
        case TipoTela::Automacao: t = std::make_unique<movimento_cupom_fiscal_auto>(); break;
        case TipoTela::Nfce: t = std::make_unique<Movimento_Nfce_Auto>(); break;
        }
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        return t;
    }
    void preparaMarca(TipoTela tela)
    {
        // The automation screens find their printer by its series, the typed-items screen by address.
        if (tela != TipoTela::Manual) ini("Tipo de Venda", "AUTOMACAO");
    }

    // The employee's code typed and Enter, the password typed and Enter.
    static void identifica(ScreenDriver& d, const QString& codigo, const QString& senha)
    {
        d.type("txt_funcionario_ponto", codigo).enter();
        d.type("txt_senha_ponto", senha).enter();
    }
};

const QList<TipoTela> kTelas{TipoTela::Manual, TipoTela::Automacao, TipoTela::Nfce};

const char* nome(TipoTela t)
{
    switch (t) {
    case TipoTela::Manual: return "movimento_cupom_fiscal";
    case TipoTela::Automacao: return "movimento_cupom_fiscal_auto";
    case TipoTela::Nfce: return "Movimento_Nfce_Auto";
    }
    return "";
}

// Each screen opens on its login frame, every handler reachable by an event, and shows the state
// kept under its golden file.
TEST_F(TelasVendaTest, EachScreenOpensOnTheLoginFrame)
{
    for (TipoTela tela : kTelas) {
        SCOPED_TRACE(nome(tela));
        preparaMarca(tela);
        auto t = cria(tela);
        ScreenDriver d(t.get());
        kvt::test::expectAllHandlersWired(t.get());
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        EXPECT_TRUE(t->frm_ponto->isEnabled());
        EXPECT_FALSE(t->frmDados->isEnabled());
        EXPECT_FALSE(t->txt_cupom_fiscal->isEnabled());
        EXPECT_TRUE(t->Timer2.isEnabled());
        EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("telas_venda/%1_inicio.txt").arg(nome(tela)),
                                             kvt::test::screenState(t.get()).toUtf8()));
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        d.close();
        EXPECT_FALSE(t->isVisible());
    }
}

// A wrong password is refused and counted; the third refusal sends the operator back to his
// code, and typing the code again gives no new tries: even the right password is refused while
// the screen stays open. On a fresh screen the right one opens the item frame in his name;
// leaving the screen gives the session user back.
TEST_F(TelasVendaTest, OperatorIdentifiedByEventsAndSessionUserBack)
{
    for (TipoTela tela : kTelas) {
        SCOPED_TRACE(nome(tela));
        preparaMarca(tela);
        auto recusada = cria(tela);
        ScreenDriver r(recusada.get());
        r.type("txt_funcionario_ponto", "7").enter();
        EXPECT_EQ(r.focusedName(), "txt_senha_ponto");
        EXPECT_EQ(recusada->dtcboFuncionario->currentText(), "JOAO BATISTA MOREIRA");
        ui.expectMessage("Senha informada não confere.\nInforme pela 2a vez.");
        r.type("txt_senha_ponto", "9999").enter();
        EXPECT_EQ(ui.messages().back().title, "Senha Inválida!");
        EXPECT_EQ(r.focusedName(), "txt_senha_ponto");
        EXPECT_TRUE(recusada->txt_senha_ponto->text().isEmpty());
        ui.expectMessage("Informe pela 3a vez.");
        r.type("txt_senha_ponto", "0000").enter();
        ui.expectMessage("Identificação recusada após 3 tentativas.");
        r.type("txt_senha_ponto", "4321").enter();
        EXPECT_EQ(r.focusedName(), "txt_funcionario_ponto");
        EXPECT_TRUE(recusada->txt_funcionario_ponto->text().isEmpty());
        EXPECT_FALSE(recusada->frmDados->isEnabled());
        EXPECT_EQ(gUsuario, 1);
        ui.expectMessage("Identificação recusada após 3 tentativas.");
        identifica(r, "7", "1234");
        EXPECT_FALSE(recusada->frmDados->isEnabled());
        EXPECT_EQ(gUsuario, 1);
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        r.close();

        auto t = cria(tela);
        ScreenDriver d(t.get());
        identifica(d, "7", "1234");
        EXPECT_EQ(gUsuario, 4);
        EXPECT_EQ(gNivelAcessoUsuario, 4);
        EXPECT_EQ(t->motor().operador.nome, "JOAO BATISTA MOREIRA");
        EXPECT_TRUE(t->frmDados->isEnabled());
        EXPECT_TRUE(t->txt_cupom_fiscal->isEnabled());

        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbNo);
        d.close();
        EXPECT_TRUE(t->isVisible());
        EXPECT_EQ(gUsuario, 4);
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        d.close();
        EXPECT_FALSE(t->isVisible());
        EXPECT_EQ(gUsuario, 1);
        EXPECT_EQ(gNomeUsuario, "DESENVOLVIMENTO");
        EXPECT_EQ(gNivelAcessoUsuario, 1);
    }
    const int falhas = db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 17").toInt();
    EXPECT_EQ(falhas, 9);   // three refused passwords on each screen
}

// An employee unknown or inactive is told so and the code is asked again.
TEST_F(TelasVendaTest, UnknownEmployeeIsToldAndAskedAgain)
{
    cFuncionario f;
    ASSERT_TRUE(f.LocalizarCodigo(1, 8));
    f.Situacao = QStringLiteral("I");
    ASSERT_TRUE(f.Alterar());
    for (TipoTela tela : {TipoTela::Manual, TipoTela::Automacao}) {
        SCOPED_TRACE(nome(tela));
        preparaMarca(tela);
        auto t = cria(tela);
        ScreenDriver d(t.get());
        ui.expectMessage("Funcionário não cadastrado.");
        d.type("txt_funcionario_ponto", "99").enter();
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        ui.expectMessage("O funcionário MARIA APARECIDA SOUZA está inativo.");
        d.replace("txt_funcionario_ponto", "8").enter();
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        EXPECT_FALSE(t->frmDados->isEnabled());
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        d.close();
    }
}

// The Redução Z and daylight-saving functions follow the operator's access level, not his name;
// the typed-items screen hides its buttons until an operator is identified.
TEST_F(TelasVendaTest, FunctionsFollowTheOperatorsLevel)
{
    {
        movimento_cupom_fiscal t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        EXPECT_FALSE(t.frm_botoes->isVisible());
        identifica(d, "8", "5678");   // level 5
        EXPECT_EQ(gNivelAcessoUsuario, 5);
        EXPECT_TRUE(t.frm_botoes->isVisible());
        EXPECT_FALSE(t.cmd_reducao_z->isVisible());
        EXPECT_FALSE(t.cmd_horario_verao->isVisible());
        EXPECT_TRUE(t.cmdConsultaCheq->isVisible());
        d.click("cmd_senha");
        EXPECT_FALSE(t.frm_botoes->isVisible());
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        identifica(d, "7", "1234");   // level 4
        EXPECT_TRUE(t.cmd_reducao_z->isVisible());
        EXPECT_TRUE(t.cmd_horario_verao->isVisible());
        EXPECT_FALSE(t.cmdConsultaCheq->isVisible());
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        d.close();
    }
    ini("Tipo de Venda", "AUTOMACAO");
    for (TipoTela tela : {TipoTela::Automacao, TipoTela::Nfce}) {
        SCOPED_TRACE(nome(tela));
        auto t = cria(tela);
        auto* a = static_cast<TelaVendaAutomacao*>(t.get());
        ScreenDriver d(t.get());
        EXPECT_FALSE(a->mnuFuncao->isEnabled());
        EXPECT_FALSE(a->mnuSenha->isEnabled());
        identifica(d, "8", "5678");
        EXPECT_TRUE(a->mnuFuncao->isEnabled());
        EXPECT_FALSE(a->mnuReducaoZ->isVisible());
        EXPECT_FALSE(a->mnuFechamentoCaixa->isEnabled());   // no automation program
        d.menu(a->mnuSenha, a->mnuSenhaIdentifica);
        EXPECT_FALSE(a->mnuFuncao->isEnabled());
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        identifica(d, "7", "1234");
        EXPECT_TRUE(a->mnuReducaoZ->isVisible());
        EXPECT_TRUE(t->windowTitle().contains("JOAO BATISTA MOREIRA"));
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        d.close();
    }
}

// A level-5 operator sells only inside the release window read at his identification: the check
// before an item is saved refuses a date outside it and puts the focus where it is typed.
TEST_F(TelasVendaTest, ReleaseWindowRefusalPutsTheFocusBack)
{
    for (TipoTela tela : {TipoTela::Manual, TipoTela::Automacao}) {
        SCOPED_TRACE(nome(tela));
        preparaMarca(tela);
        auto t = cria(tela);
        ScreenDriver d(t.get());
        identifica(d, "8", "5678");
        EXPECT_EQ(gDataInicial, QDate(2024, 6, 15));
        EXPECT_EQ(gDataFinal, QDate(2024, 6, 15));
        ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        ui.expectMessage(" deve estar entre 15/06/2024 a 15/06/2024.");
        EXPECT_FALSE(t->motor().VerificaLiberacaoDigitacao2(QDate(2024, 6, 16), "1"));
        EXPECT_EQ(ui.messages().back().title, "Digitação Não Autorizada!");
        // On the typed-items screen the date, time and number fields pass the focus on above
        // level 1 (they come from the printer): it lands on the order field.
        if (tela == TipoTela::Manual) EXPECT_EQ(d.focusedName(), "txt_ordem");
        else EXPECT_EQ(d.focusedName(), "txt_produto");
        ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
        d.close();
        EXPECT_EQ(gUsuario, 1);
    }
}

// Esc in the employee code leaves the screen as its close box does.
TEST_F(TelasVendaTest, EscapeOnTheCodeLeavesTheScreen)
{
    auto t = cria(TipoTela::Manual);
    ScreenDriver d(t.get());
    identifica(d, "7", "1234");
    d.click("cmd_senha");
    ui.expectMessage("Deseja realmente sair do Cupom Fiscal?", kvt::ui::vbYes);
    d.key("txt_funcionario_ponto", Qt::Key_Escape);
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(gUsuario, 1);
}

}  // namespace
