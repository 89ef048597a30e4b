// The entry of returned cheques typed from nothing: the numbers kept without leading zeros, the
// typing order of each date, shift and cash type, the total beside the row, the checks of the
// fields (the bank, the CPF/CNPJ, the term over 60 days asked) and the company rule of level 5.

#include "cheques_fixture.h"

#include "cheques/movimento_cheque_devolvido.h"
#include "platform/db/conexao.h"
#include "records/cBancos.h"
#include "records/cSituacaoChequeDevolvido.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::cheques::movimento_cheque_devolvido;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// The defaults make an entry the screen accepts, so a test changes just the field it is about. The
// account and the number carry leading zeros on purpose: 0012345 and 000101 are stored as 12345
// and 101.
struct Devolucao {
    const char* emissao = "10062024";
    const char* vencimento = "20062024";
    const char* banco = "BRADESCO";
    const char* conta = "0012345";
    const char* cheque = "000101";
    const char* valor = "150,25";
    const char* cpf = "52998224725";
};
// The settled cheques Novo offers first, left with F6: nothing chosen.
void esperaConsultaDevolucao(kvt::test::ScriptedUi& ui)
{
    ui.expectModal(QStringLiteral("consulta_cheque_baixado"),
                   [](QDialog* c) { ScreenDriver(c).key(QStringLiteral("txt_condicao"), Qt::Key_F6); });
}
// Novo, its lookup expected already when asked.
void novaDevolucao(kvt::test::ScriptedUi& ui, ScreenDriver& d, bool esperada = false)
{
    // The lookup opens while F2 is handled, so it must be expected before the key. A caller that
    // also expects a message announces the lookup itself, ahead of that message, and passes true
    // here so that it is not announced twice.
    if (!esperada) esperaConsultaDevolucao(ui);
    d.key(QStringLiteral("cmd_novo"), Qt::Key_F2);
    ScreenDriver{d.form()};   // the screen active again once the lookup closed
}
// Novo, the fields typed, F11 pressed in the situation list (unless `grava` is false).
void digitaDevolucao(kvt::test::ScriptedUi& ui, ScreenDriver& d, const Devolucao& t, bool esperada = false, bool grava = true)
{
    novaDevolucao(ui, d, esperada);
    d.replace(QStringLiteral("msk_data_digitacao"), QStringLiteral("14062024"));
    d.replace(QStringLiteral("msk_data_emissao"), QString::fromLatin1(t.emissao));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 - Caixa de Combustíveis"));
    d.replace(QStringLiteral("msk_valor"), QString::fromLatin1(t.valor));
    d.replace(QStringLiteral("msk_data_vencimento"), QString::fromLatin1(t.vencimento));
    // An empty name leaves the list untouched, which is how a test reaches the refusal for a
    // missing bank.
    if (*t.banco) d.choose(QStringLiteral("dtcbo_banco"), QString::fromLatin1(t.banco));
    d.replace(QStringLiteral("txt_conta"), QString::fromLatin1(t.conta));
    d.replace(QStringLiteral("txt_cheque"), QString::fromLatin1(t.cheque));
    d.replace(QStringLiteral("txt_emitente"), QStringLiteral("JOAO DA SILVA"));
    d.replace(QStringLiteral("txtCnpjCpf"), QString::fromLatin1(t.cpf));
    d.replace(QStringLiteral("msk_data_devolucao"), QStringLiteral("13062024"));
    d.replace(QStringLiteral("txt_motivo_devolucao"), QStringLiteral("SEM FUNDOS"));
    d.choose(QStringLiteral("dtcboSituacao"), QStringLiteral("EM PODER DO POSTO"));
    // Without the F11 the entry stays open, filled and not saved. The child process below uses
    // this to choose the moment of its save.
    if (grava) d.key(QStringLiteral("dtcboSituacao"), Qt::Key_F11);
}

// The helpers that type an entry are free functions, wrapped here, because the child process test
// types the same entry without this fixture.
class MovimentoChequeDevolvido : public ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        // With two banks in the list, the 237 found in the rows shows that the name chosen was
        // turned into its own code.
        for (auto [codigo, nome] : {std::pair{237, "BRADESCO"}, std::pair{1, "BANCO DO BRASIL"}}) {
            cBancos b;
            b.Codigo = codigo;
            b.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(b.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{1, "EM PODER DO POSTO"}, std::pair{6, "PAGO"}}) {
            cSituacaoChequeDevolvido s;
            s.Codigo = codigo;
            s.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(s.Incluir());
        }
    }
    void esperaConsulta() { esperaConsultaDevolucao(ui); }
    void novo(ScreenDriver& d, bool esperada = false) { novaDevolucao(ui, d, esperada); }
    void digita(ScreenDriver& d, const Devolucao& t, bool esperada = false) { digitaDevolucao(ui, d, t, esperada); }
    // "account|cheque|bank|order|value|situation|line 1|bank agency" of company 1's returned cheques.
    QStringList devolvidos()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT [Numero da Conta], [Numero do Cheque], [Codigo do Banco], [Ordem da Digitacao], Valor, Situacao,"
            " [Codigo de Barra 1], [Banco Agencia] FROM Movimento_Cheque_Devolvido WHERE Empresa = 1"
            " ORDER BY [Ordem da Digitacao]"));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            // Column 4 is the value and prints as plain currency, 150.25. The other seven print as
            // they come.
            for (int c = 0; c < 8; ++c) campos << (c == 4 ? rs.at(r, c).toCurrency().toPlainString() : rs.at(r, c).toString());
            out << campos.join(u'|');
        }
        return out;
    }
};

TEST_F(MovimentoChequeDevolvido, ReturnedChequesTypedFromNothingTakeOrdersOneThenTwo)
{
    movimento_cheque_devolvido tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimentação de Cheques Devolvidos"));
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());
    digita(d, {});
    Devolucao outro;
    outro.cheque = "102";
    outro.valor = "49,75";
    digita(d, outro);
    // The orders 1 and 2 follow the typing, since both cheques have the same date, shift and cash
    // type. Typed by hand, they have no line read, so its first piece and the bank agency are
    // stored as zeros.
    EXPECT_EQ(devolvidos(), (QStringList{QStringLiteral("12345|101|237|1|150.25|1|00000000|0000000"),
                                         QStringLiteral("12345|102|237|2|49.75|1|00000000|0000000")}));
    // The shown row's total covers both, and the header of the last entry was kept for the next.
    EXPECT_EQ(tela.lbl_total->text(), QStringLiteral("200,00"));
    // This third Novo is opened just to look at its boxes: the issue date of the last cheque is
    // still there and the account is empty. F12 then leaves it without storing anything.
    novo(d);
    EXPECT_EQ(tela.msk_data_emissao->text(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(tela.txt_conta->text(), QString());
    d.key(QStringLiteral("msk_data_digitacao"), Qt::Key_F12);

    // The same cheque again, typed as stored, is told on leaving its number (a warning only).
    novo(d);
    d.replace(QStringLiteral("txt_conta"), QStringLiteral("12345"));
    d.replace(QStringLiteral("txt_cheque"), QStringLiteral("101"));
    ui.expectMessage(QStringLiteral("Cheque já cadastrado."));
    // Tab leaves the number box, and that is when the cheque is searched for. The focus is found
    // on the number again, and F12 gives the entry up, so the table still has two rows.
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cheque"));
    d.key(QStringLiteral("txt_cheque"), Qt::Key_F12);
    EXPECT_EQ(devolvidos().size(), 2);
}

TEST_F(MovimentoChequeDevolvido, TheFieldsAreCheckedAndATermOverSixtyDaysIsAsked)
{
    movimento_cheque_devolvido tela;
    ScreenDriver d(&tela);
    struct Caso {
        Devolucao digitado;
        const char* mensagem;
        const char* foco;
    };
    Devolucao semBanco;
    semBanco.banco = "";
    Devolucao cpfCurto;
    // Twelve digits are neither a CPF, which has 11, nor a CNPJ, which has 14.
    cpfCurto.cpf = "529982247251";
    Devolucao vencido;
    // One day before the issue date, 10/06. The due date may be equal to it but not earlier.
    vencido.vencimento = "09062024";
    const Caso casos[] = {
        {semBanco, "Selecione um banco.", "dtcbo_banco"},
        {cpfCurto, "Informe corretamente o CNPJ ou CPF do emitente.", "txtCnpjCpf"},
        {vencido, "Data de vencimento deve ser maior ou igual a 10/06/2024.", "msk_data_vencimento"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The lookup comes up first and the refusal after it, so they are announced in that order,
        // and digita is told that the lookup is already expected.
        esperaConsulta();
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        digita(d, c.digitado, true);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        // F12 closes the refused entry, so that the next case can start with its own Novo.
        d.key(d.focusedName(), Qt::Key_F12);
    }
    EXPECT_EQ(devolvidos(), QStringList{});

    // 61 days asks; No keeps the entry open on the due date, Yes saves. 60 days passes unasked.
    Devolucao longo;
    // From 10/06 to 10/08 there are 20 days left in June, 31 in July and 10 in August: 61. One day
    // less, 09/08, gives exactly 60, which is still within the limit.
    longo.vencimento = "10082024";
    esperaConsulta();
    ui.expectMessage(QStringLiteral("Cheque com 61 dia(s)."), ui::vbNo);
    digita(d, longo, true);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_vencimento"));
    EXPECT_EQ(devolvidos(), QStringList{});
    ui.expectMessage(QStringLiteral("Este cheque está com mais de 60 dias de prazo."), ui::vbYes);
    // The No stored nothing and left the entry as typed, so a second F11 is enough to have the
    // question again, this time answered with Yes.
    d.key(QStringLiteral("msk_data_vencimento"), Qt::Key_F11);
    EXPECT_EQ(devolvidos().size(), 1);
    Devolucao sessenta;
    sessenta.cheque = "102";
    sessenta.vencimento = "09082024";
    digita(d, sessenta);
    EXPECT_EQ(devolvidos().size(), 2);
}

TEST_F(MovimentoChequeDevolvido, ALevelFiveUserOutsideTheReleasedCompaniesCannotStartAnEntry)
{
    // The level and the range are set before the screen is built, since its Novo button is checked
    // right after. The tests work in company 1, outside the released range of 2 to 3.
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = 2;
    gEmpresaFinal = 3;
    movimento_cheque_devolvido tela;
    ScreenDriver d(&tela);
    EXPECT_FALSE(tela.cmd_novo->isEnabled());
    // The F2 shortcut is tried from another button, because a disabled Novo alone would not show
    // that the key is refused too. The screen has to stay in its browsing state.
    d.key(QStringLiteral("cmd_sair"), Qt::Key_F2);
    EXPECT_EQ(tela.estado(), kvt::shell::TelaCadastro::Estado::Navegando);
}

// --- Two workstations typing returned cheques of one shift ---------------------------------------

// A workstation types its cheque; the first is held inside its save's transaction until the
// other's save meets it.
TEST(MovimentoChequeDevolvidoFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    // In a normal run of the suite there is no till number, and the test is skipped. It does its
    // work when the two-workstation test below starts it as a child.
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    // There is no fixture here, so the process enters its till and registers the cheque screens
    // itself before it builds one.
    filho.entraNoCaixa(caixa);
    kvt::cheques::registraTelasCheques();
    movimento_cheque_devolvido tela;
    ScreenDriver d(&tela);
    Devolucao t;
    // Different numbers keep the two from being the same cheque, so what they compete for is the
    // typing order of the shift.
    t.cheque = caixa == 1 ? "101" : "102";
    digitaDevolucao(filho.ui, d, t, false, false);
    const auto grava = [&] { d.key(QStringLiteral("dtcboSituacao"), Qt::Key_F11); };
    if (caixa == 2) {
        kvt::test::rodaEnquantoSegurado(grava);
    } else {
        // The probe is set after the typing and just before the save, so that the first command it
        // holds belongs to the save and not to the opening of the screen. It is taken off as soon
        // as the save returns.
        kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
        grava();
        kvt::db::cConexao::setStatementProbe(nullptr);
        // Without this check the test could pass with two saves that ran one after the other and
        // did not meet.
        EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
    }
}

TEST_F(MovimentoChequeDevolvido, TwoWorkstationsTypingOneShiftTakeTwoTypingOrders)
{
    kvt::test::PortaoFilhos portao;
    // The children work on the database this fixture has already filled with the banks and
    // situations they choose from: its name under PostgreSQL, its file otherwise.
    const auto saidas = kvt::test::rodaCaixasFilhos(QStringLiteral("MovimentoChequeDevolvidoFilho.Caixa"),
                                                    kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    ASSERT_EQ(saidas.size(), 2u);
    QStringList ordens;
    // Field 3, counted from 0, is the typing order. Either station may take the first one, as the
    // rows come sorted by it. Two saves that had read the same last order would give 1 and 1.
    for (const QString& l : devolvidos()) ordens << l.section(u'|', 3, 3);
    EXPECT_EQ(ordens, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

}  // namespace
