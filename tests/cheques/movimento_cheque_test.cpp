// The post-dated cheque entry played as the cashier plays it: a cheque typed field by field and its
// forecourt cash entry in the same save, the next cheque of the shift, a cheque stored twice, a
// posting the integration cannot take, a change and a deletion taking the entry back, the due-date
// questions, the CMC-7 line read by the check reader and the lookup.

#include "cheques_fixture.h"

#include "cheques/baixa_cheque_individual.h"
#include "cheques/movimento_cheque.h"
#include "platform/clock.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCheque.h"
#include "records/cParametro.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "support/caixas_filhos.h"
#include "support/entre_turnos.h"
#include "support/portao_filhos.h"
#include "support/grade_inteira.h"
#include "support/caixa_recusada.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTableWidget>

namespace {

using kvt::cheques::movimento_cheque;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace dr10 = kvt::devices::dr10;
namespace ui = kvt::ui;

// A cheque as the cashier types it from the amount on.
struct Digitado {
    const char* valor = "150,00";
    const char* vencimento = "15072024";
    const char* cpf = "52998224725";
    const char* conta = "12345";
    const char* banco = "237";
    const char* agencia = "1234";
    const char* numero = "000123";
    const char* emitente = "JOAO DA SILVA";
    const char* telefone = "34567890";
    const char* funcionario = "7";
};

class MovimentoCheque : public ChequesTest {
protected:
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    static QString lista(const ScreenDriver& d, const char* nome) { return d.get<QComboBox>(QString::fromLatin1(nome))->currentText(); }
    // The shift typed after Novo: date, period, type and island.
    static void turno(ScreenDriver& d, const char* data, const char* periodo, const char* tipo, const char* ilha = "1")
    {
        d.replace(QStringLiteral("txtDataEmissao"), QString::fromLatin1(data));
        d.choose(QStringLiteral("cbo_periodo"), QString::fromLatin1(periodo));
        d.choose(QStringLiteral("cbo_tipo_movimento"), QString::fromUtf8(tipo));
        d.choose(QStringLiteral("cboIlha"), QString::fromLatin1(ilha));
    }
    // The cheque's own fields, each typed over and left as the cashier leaves it.
    static void digita(ScreenDriver& d, const Digitado& c)
    {
        const std::pair<const char*, const char*> campos[] = {
            {"txtValor", c.valor},        {"txtDataVencimento", c.vencimento}, {"txtCpfCnpj", c.cpf},
            {"txt_conta", c.conta},       {"txtBanco", c.banco},               {"txtAgencia", c.agencia},
            {"txt_cheque", c.numero},     {"txt_emitente", c.emitente},        {"txt_telefone", c.telefone}};
        for (const auto& [campo, valor] : campos) d.replace(QString::fromLatin1(campo), QString::fromUtf8(valor));
        d.replace(QStringLiteral("txt_funcionario"), QString::fromLatin1(c.funcionario)).enter();
    }
    // A cheque stored by another screen or workstation, with the entry it posts.
    static void chequeGravado(int empresa, const QDate& data, const char* conta, const char* numero, int valor,
                              int vendedor = 0)
    {
        cMovimentoCheque c;
        c.Empresa = empresa;
        c.DataEmissao = c.DataVencimento = data;
        c.NumeroConta = QString::fromLatin1(conta);
        c.NumeroCheque = QString::fromLatin1(numero);
        c.Periodo = QStringLiteral("1");
        c.TipoMovimento = QStringLiteral("1");
        c.Valor = kvt::Currency(valor);
        c.CodigoVendedor = vendedor;
        c.NumeroIlha = 1;
        ASSERT_TRUE(c.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    // A cheque of the 15th stored from browsing: Novo, its shift and fields, Ok, then Cancelar of
    // the next one the screen starts.
    static void guardaCheque(ScreenDriver& d, const char* periodo, const char* tipo, const Digitado& c = Digitado{})
    {
        d.click(QStringLiteral("cmd_novo"));
        turno(d, "15062024", periodo, tipo);
        digita(d, c);
        d.click(QStringLiteral("cmd_ok"));
        d.click(QStringLiteral("cmd_cancelar"));
    }
};

TEST_F(MovimentoCheque, ACheckIsStoredWithItsCashEntryAndTheNextOneStartsOnTheSameShift)
{
    movimento_cheque tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimentação de Cheques"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    d.click(QStringLiteral("cmd_novo"));
    // No cheque yet: the day before the working date, shift 1, fuel cash, island 1.
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("14062024")) << "the date box has the focus, without slashes";
    EXPECT_EQ(lista(d, "cbo_periodo"), QStringLiteral("1"));
    EXPECT_EQ(lista(d, "cboIlha"), QStringLiteral("1"));
    turno(d, "15062024", "2", "1 - Caixa de Combustíveis", "2");
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("15/06/2024"));
    digita(d, {});
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    EXPECT_EQ(texto(d, "txtCpfCnpj"), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(texto(d, "txt_telefone"), QStringLiteral("3456-7890"));
    EXPECT_EQ(lista(d, "dtcboFuncionario"), QStringLiteral("CARLOS FRENTISTA"));
    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(10, 20, 30)));
    d.click(QStringLiteral("cmd_ok"));

    EXPECT_EQ(cheques(), QStringList{QStringLiteral("15/06|12345|000123|2|1|150|15/07|JOAO DA SILVA|1|00000000|0000000000|"
                                                    "000000000000|2371234|34567890|1|7|52998224725|2|")});
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("15/06;1;150;000123;21;TM:1 P:2 JOAO DA SILVA;112010001;111010001;2;3;2;2;"
                                                  "CHPRE|@|12345|@|;5;15/06;10:20:30;;00:00:00")});
    // The next cheque of the shift: header kept, the amount to type.
    EXPECT_EQ(tela.estado(), movimento_cheque::Estado::Incluindo);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("15/06/2024"));
    EXPECT_EQ(lista(d, "cbo_periodo"), QStringLiteral("2"));
    EXPECT_EQ(lista(d, "cboIlha"), QStringLiteral("2"));
    EXPECT_EQ(texto(d, "txt_conta"), QString());
    // The drawer of the account is known now: typing the account fills it in.
    d.replace(QStringLiteral("txtValor"), QStringLiteral("80.5"));
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("80,5")) << "not yet left";
    d.replace(QStringLiteral("txt_conta"), QStringLiteral("12345")).enter();
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("80,50"));
    EXPECT_EQ(texto(d, "txt_emitente"), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(texto(d, "txtBanco"), QStringLiteral("237"));
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QStringLiteral("150,00"));
}

// The amount as its box reads it, with F11 pressed in the box: a text that is no amount is refused
// once with its text selected; a third place is rounded as the box shows it, in the cheque and in
// its cash entry. The box shows its largest amount whole.
TEST_F(MovimentoCheque, TheAmountIsReadOnceWhenF11IsPressedInItsBox)
{
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    turno(d, "15062024", "2", "1 - Caixa de Combustíveis");
    digita(d, {});
    EXPECT_FALSE(kvt::test::textoCortado(tela.txtValor, QStringLiteral("999.999,99")));
    kvt::test::RecusaNaCaixa(d, ui, QStringLiteral("txtValor"), Qt::Key_F11, QStringLiteral("Informe o valor do cheque."));
    EXPECT_TRUE(cheques().isEmpty());
    EXPECT_TRUE(caixa().isEmpty());
    d.typeHere(QStringLiteral("10,999"));
    d.key(Qt::Key_F11);
    ASSERT_EQ(cheques().size(), 1);
    EXPECT_EQ(cheques().first().section(u'|', 5, 5), QStringLiteral("11"));
    ASSERT_EQ(caixa().size(), 1);
    EXPECT_EQ(caixa().first().section(u';', 2, 2), QStringLiteral("11"));
}

// The amount typed with its thousands dots, or with a point for the comma, is read whole: a cheque
// of 100.000,00 and more is shown and stored with every digit, the point of the keypad still the
// comma; browsed again it shows whole.
TEST_F(MovimentoCheque, TheAmountTypedWithItsThousandsDotsIsKeptWhole)
{
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    turno(d, "15062024", "2", "1 - Caixa de Combustíveis");
    const std::pair<const char*, const char*> casos[] = {
        {"123.456,78", "123.456,78"}, {"123456.78", "123.456,78"}, {"100.000", "100.000,00"},
        {"999.999,99", "999.999,99"}, {"80.5", "80,50"},          {"1.234", "1.234,00"}};
    for (const auto& [digitado, mostrado] : casos) {
        SCOPED_TRACE(digitado);
        d.replace(QStringLiteral("txtValor"), QString::fromLatin1(digitado));
        d.focus(QStringLiteral("txtDataVencimento"));
        EXPECT_EQ(texto(d, "txtValor"), QString::fromLatin1(mostrado));
    }
    digita(d, {.valor = "123.456,78"});
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(cheques().size(), 1);
    EXPECT_EQ(cheques().first().section(u'|', 5, 5), QStringLiteral("123456.78"));
    EXPECT_EQ(caixa().first().section(u';', 2, 2), QStringLiteral("123456.78"));
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("123.456,78"));
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cheque SET Valor = 1234567.89"));
    d.click(QStringLiteral("cmd_primeiro"));
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("1.234.567,89")) << "a cheque stored elsewhere shown whole";
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cheque SET Valor = 123456.78"));   // back to what its entry holds
}

TEST_F(MovimentoCheque, ACheckStoredTwiceIsRefusedAndPostsNothing)
{
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    turno(d, "15062024", "1", "1 - Caixa de Combustíveis");
    digita(d, {});
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(caixa().size(), 1);
    // The same cheque again: told when its number is left, so Ok does not run.
    Digitado outro;
    outro.valor = "99";
    outro.numero = "000124";
    digita(d, outro);
    d.replace(QStringLiteral("txt_cheque"), QStringLiteral("000123"));
    ui.expectMessage(QStringLiteral("Cheque já cadastrado."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(ui.messages().at(0).title, QStringLiteral("Atenção!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cheque"));
    EXPECT_EQ(cheques().size(), 1);
    EXPECT_EQ(caixa().size(), 1);
    // Another workstation stores that number once it was left: refused at the save.
    d.replace(QStringLiteral("txt_cheque"), QStringLiteral("000124")).focus(QStringLiteral("txt_emitente"));
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cheque SET [Numero do Cheque] = '000124' WHERE Empresa = 1"));
    ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(cheques().size(), 1);
    EXPECT_EQ(caixa().size(), 1) << "the second cheque's cash entry went with its refused save";
    EXPECT_EQ(tela.estado(), movimento_cheque::Estado::Incluindo) << "the typed cheque stays on the screen";
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("99,00"));
}

TEST_F(MovimentoCheque, APostingTheIntegrationCannotTakeIsToldAndTheCheckIsStillStored)
{
    db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa WHERE Nome = 'CHEQUE PRE-DATADO'"));
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    turno(d, "15062024", "1", "2 - Caixa de Óleos/Diversos");
    digita(d, {});
    ui.expectMessage(QStringLiteral("Não existe a integração=CHEQUE PRE-DATADO."));
    ui.expectMessage(QStringLiteral("Não foi possível integrar com o Caixa!"));
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(cheques().size(), 1);
    EXPECT_EQ(cheques().first().section(u'|', 14, 14), QStringLiteral("0")) << "no entry number";
    EXPECT_EQ(caixa(), QStringList{});
}

TEST_F(MovimentoCheque, AChangeTakesTheEntryBackAndPostsAgainAndTypeThreePostsNothing)
{
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("Cheque a Vista Detalhado");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    turno(d, "15062024", "1", "1 - Caixa de Combustíveis");
    Digitado avista;
    avista.vencimento = "15062024";
    digita(d, avista);
    d.click(QStringLiteral("cmd_ok"));
    d.click(QStringLiteral("cmd_cancelar"));
    ASSERT_EQ(caixa().size(), 1);
    EXPECT_EQ(caixa().first().section(u';', 4, 4), QStringLiteral("22")) << "due on its issue date: at sight";
    EXPECT_EQ(caixa().first().section(u';', 13, 13), QStringLiteral("13"));

    // A change a day later: the entry is posted anew, keeping when it was first typed.
    kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(8, 5, 0)));
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    d.replace(QStringLiteral("txtValor"), QStringLiteral("175"));
    d.replace(QStringLiteral("txtDataVencimento"), QStringLiteral("20072024"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("15/06;1;175;000123;21;TM:1 P:1 JOAO DA SILVA;112010001;111010001;2;3;1;1;"
                                                  "CHPRE|@|12345|@|;5;15/06;10:00:00;16/06;08:05:00")});
    EXPECT_EQ(cheques().first().section(u'|', 14, 14), QStringLiteral("1"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));

    // Movement type 3: the entry goes and none is posted.
    d.click(QStringLiteral("cmd_alterar"));
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("3 - Cheque Inclusão"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(caixa(), QStringList{});
    EXPECT_EQ(cheques().first().section(u'|', 4, 4), QStringLiteral("3"));
    EXPECT_EQ(cheques().first().section(u'|', 14, 14), QStringLiteral("0"));

    // Back to type 2, then deleted: the entry goes with the cheque.
    d.click(QStringLiteral("cmd_alterar"));
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("2 - Caixa de Óleos/Diversos"));
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(caixa().size(), 1);
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    EXPECT_EQ(cheques(), QStringList{});
    EXPECT_EQ(caixa(), QStringList{});
    EXPECT_FALSE(d.get<QPushButton>(QStringLiteral("cmd_alterar"))->isEnabled());
}

TEST_F(MovimentoCheque, TheTermOfTheCheckIsQuestionedUnderFiveAndOverSixtyDays)
{
    struct Caso {
        const char* vencimento;
        const char* mensagem;   // "" when stored without a word
        int resposta;
    };
    const Caso casos[] = {
        {"14062024", "Data de vencimento deve ser maior ou igual a 15/06/2024.", ui::vbOK},
        {"16062024", "Este cheque está com menos 5 dias de prazo.\nCheque com 1 dia(s).\n\n\nMude para: 20/06/2024", ui::vbNo},
        {"19062024", "Cheque com 4 dia(s).", ui::vbYes},
        {"20062024", "", 0},
        {"14082024", "", 0},
        {"15082024", "Este cheque está com mais de 60 dias de prazo.\nCheque com 61 dia(s).\n\nConfirma mesmo assim?", ui::vbNo},
    };
    movimento_cheque tela;
    ScreenDriver d(&tela);
    int numero = 1;
    int gravados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vencimento);
        if (tela.estado() == movimento_cheque::Estado::Navegando) d.click(QStringLiteral("cmd_novo"));
        if (d.focusedName() != QStringLiteral("txtValor")) turno(d, "15062024", "1", "1 - Caixa de Combustíveis");
        Digitado ch;
        ch.vencimento = c.vencimento;
        const QByteArray n = QByteArray::number(numero++);
        ch.numero = n.constData();
        digita(d, ch);
        if (*c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem), c.resposta);
        d.click(QStringLiteral("cmd_ok"));
        const bool gravado = !*c.mensagem || c.resposta == ui::vbYes;
        if (gravado) ++gravados;
        EXPECT_EQ(cheques().size(), gravados);
        if (!gravado) {
            // The refused date is selected, so the next typing replaces it.
            EXPECT_EQ(d.focusedName(), QStringLiteral("txtDataVencimento"));
            EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtDataVencimento"))->selectedText(),
                      d.get<QLineEdit>(QStringLiteral("txtDataVencimento"))->text());
            d.click(QStringLiteral("cmd_cancelar"));
        }
    }
    EXPECT_EQ(ui.messages()[1].title, QStringLiteral("Prazo de Cheque Incorreto!"));
}

TEST_F(MovimentoCheque, TheCheckReaderFillsTheAccountNumberAndLineWhenTheLineIsRequired)
{
    exigeCodigoBarra();
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    turno(d, "15062024", "1", "1 - Caixa de Combustíveis");
    for (const auto& [valor, campo] : {std::pair{"150", "txtValor"}, std::pair{"15072024", "txtDataVencimento"},
                                       std::pair{"52998224725", "txtCpfCnpj"}})
        d.replace(QString::fromLatin1(campo), QString::fromLatin1(valor));
    // No cheque in the reader, then a reading error: the fields stay as they were.
    ui.expectMessage(QStringLiteral("Cheque Não Inserido!"));
    d.focus(QStringLiteral("txt_conta")).enter();
    dr10::insereCheque({.banco = QStringLiteral("237"), .agencia = QStringLiteral("1234"), .numero = QStringLiteral("000123"),
                        .conta = QStringLiteral("12345"), .resposta = 2});
    ui.expectMessage(QStringLiteral("Erro não identificado! 2"));
    d.focus(QStringLiteral("txt_conta")).enter();
    EXPECT_EQ(texto(d, "txt_conta"), QString());
    EXPECT_EQ(dr10::chamadas(), (QStringList{QStringLiteral("IniPortaStr COM2 9600"), QStringLiteral("DRCarrega 4"),
                                             QStringLiteral("FechaPorta 1"), QStringLiteral("IniPortaStr COM2 9600"),
                                             QStringLiteral("DRCarrega 2"), QStringLiteral("FechaPorta 1")}));
    EXPECT_FALSE(dr10::portaAberta());

    dr10::insereCheque({.banco = QStringLiteral("237"), .agencia = QStringLiteral("1234"), .numero = QStringLiteral("000123"),
                        .conta = QStringLiteral("12345")});
    d.focus(QStringLiteral("txt_conta")).enter();
    EXPECT_EQ(texto(d, "txt_conta"), QStringLiteral("00012345"));
    EXPECT_EQ(texto(d, "txt_cheque"), QStringLiteral("000123"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_emitente")) << "the drawer is not known yet";
    EXPECT_TRUE(d.get<QGroupBox>(QStringLiteral("frmCodigoBarra"))->isHidden()) << "a whole line needs no typing";
    d.replace(QStringLiteral("txt_emitente"), QStringLiteral("MARIA"));
    d.replace(QStringLiteral("txt_funcionario"), QStringLiteral("7")).enter();
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(cheques().size(), 1);
    EXPECT_EQ(cheques().first().section(u'|', 9, 12), QStringLiteral("23712341|0180001235|200000123455|2371234"))
        << "bank and agency from the line";
}

TEST_F(MovimentoCheque, ALineNotWholeOpensTheTypingFrameAndTheSaveWaitsForIt)
{
    exigeCodigoBarra();
    movimento_cheque tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    turno(d, "15062024", "3", "1 - Caixa de Combustíveis");
    digita(d, {});
    ui.expectMessage(QStringLiteral("Informe o código de barra."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_FALSE(d.get<QGroupBox>(QStringLiteral("frmCodigoBarra"))->isHidden());
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_codigo_barra_1"));
    d.typeHere(QStringLiteral("2371234a1")).enter();
    EXPECT_EQ(texto(d, "txt_codigo_barra_1"), QStringLiteral("23712341")) << "digits only";
    d.typeHere(QStringLiteral("0180001235")).enter().typeHere(QStringLiteral("20000012345")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok2"));
    d.click(QStringLiteral("cmd_ok2"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    ui.expectMessage(QStringLiteral("Informe o código de barra."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(cheques(), QStringList{}) << "part 3 has 11 digits";
    d.focus(QStringLiteral("txt_codigo_barra_3")).typeHere(QStringLiteral("5")).enter();
    d.click(QStringLiteral("cmd_ok2"));
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(cheques().size(), 1);
    EXPECT_EQ(cheques().first().section(u'|', 9, 12), QStringLiteral("23712341|0180001235|200000123455|2371234"));
}

TEST_F(MovimentoCheque, TheLookupFindsACheckByItsDrawer)
{
    for (auto [conta, emitente] : {std::pair{"111", "ANA"}, std::pair{"222", "BRUNO"}}) {
        cMovimentoCheque m;
        m.Empresa = 1;
        m.DataEmissao = QDate(2024, 6, 15);
        m.NumeroConta = QString::fromLatin1(conta);
        m.NumeroCheque = QStringLiteral("000010");
        m.Periodo = QStringLiteral("1");
        m.TipoMovimento = QStringLiteral("3");
        m.Valor = kvt::Currency(40);
        m.DataVencimento = QDate(2024, 7, 1);
        m.Emitente = QString::fromLatin1(emitente);
        m.NumeroIlha = 1;
        ASSERT_TRUE(m.Incluir());
    }
    movimento_cheque tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(texto(d, "txt_emitente"), QStringLiteral("BRUNO")) << "the company's last cheque";
    ui.expectModal(QStringLiteral("consulta_cheque"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        kvt::test::expectAllHandlersWired(consulta);
        auto* grade = c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        EXPECT_EQ(grade->rowCount(), 2) << "issued on the working date or later";
        c.choose(QStringLiteral("cbo_campo"), QStringLiteral("Emitente"));
        c.choose(QStringLiteral("cbo_operador"), QStringLiteral("Semelhante"));
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("AN")).enter();
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("ANA"));
        EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("40,00"));
        c.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(texto(d, "txt_emitente"), QStringLiteral("ANA"));
    EXPECT_EQ(texto(d, "txt_conta"), QStringLiteral("111"));
    // The condition typed last opens the lookup next time.
    ui.expectModal(QStringLiteral("consulta_cheque"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        EXPECT_EQ(c.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("AN"));
        EXPECT_EQ(c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"))->rowCount(), 1);
        c.click(QStringLiteral("cmd_sair"));
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(texto(d, "txt_emitente"), QStringLiteral("ANA"));
}

}  // namespace

namespace {

// Ctrl+P on Novo posts every cheque from 01/10/2004 on, type 3 included. An entry that still says
// what its cheque posts is kept and any other is taken back before the new one, so a second run
// changes nothing; the entry Ctrl+P gave a type-3 cheque goes with the cheque.
TEST_F(MovimentoCheque, CtrlPPostsEachChequeOnceAndASecondRunChangesNothing)
{
    gNivelAcessoUsuario = 4;   // the cashier's level
    movimento_cheque tela;
    ScreenDriver d(&tela);
    guardaCheque(d, "1", "1 - Caixa de Combustíveis");
    Digitado inclusao;
    inclusao.valor = "80,00";
    inclusao.numero = "000124";
    guardaCheque(d, "2", "3 - Cheque Inclusão", inclusao);
    chequeGravado(1, QDate(2004, 9, 30), "999", "1", 10);
    ASSERT_EQ(caixa().size(), 1);
    const QString primeira = caixa().first();

    const auto ctrlP = [&] {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    };
    kvt::clock::set(QDateTime(QDate(2024, 6, 17), QTime(9, 0, 0)));
    ctrlP();
    ASSERT_EQ(caixa().size(), 2) << "the type-3 cheque posted, the other kept";
    EXPECT_EQ(caixa().first(), primeira);
    EXPECT_EQ(caixa().last().section(u';', 0, 5), QStringLiteral("15/06;2;80;000124;21;TM:3 P:2 JOAO DA SILVA"));
    EXPECT_EQ(cheques().at(2).section(u'|', 14, 14), QStringLiteral("2"));
    EXPECT_EQ(cheques().first().section(u'|', 14, 14), QStringLiteral("0")) << "before 01/10/2004: left alone";
    const QStringList livro = caixa(), guardados = cheques();
    ctrlP();
    EXPECT_EQ(caixa(), livro) << "the second run changes nothing";
    EXPECT_EQ(cheques(), guardados);

    // The cheque's amount corrected behind the screen: its entry is taken back and posted anew at
    // the new amount, keeping when it was first typed.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cheque SET Valor = 151.35 WHERE [Numero do Cheque] = '000123'"));
    ctrlP();
    ASSERT_EQ(caixa().size(), 2);
    EXPECT_EQ(caixa().at(0), livro.at(1));
    EXPECT_EQ(caixa().at(1), QStringLiteral("15/06;3;151.35;000123;21;TM:1 P:1 JOAO DA SILVA;112010001;111010001;2;3;1;1;"
                                            "CHPRE|@|12345|@|;5;15/06;10:00:00;17/06;09:00:00"));
    EXPECT_EQ(cheques().at(1).section(u'|', 14, 14), QStringLiteral("3"));

    // The type-3 cheque deleted: the entry Ctrl+P gave it goes too.
    d.click(QStringLiteral("cmd_ultimo"));
    ASSERT_EQ(tela.txt_cheque->text(), QStringLiteral("000124"));
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    ASSERT_EQ(caixa().size(), 1);
    EXPECT_TRUE(caixa().first().contains(QStringLiteral(";000123;")));
}

// A cheque settled at another workstation while two screens here show it: its entry is the settled
// cheque's now. A change on one and a deletion on the other are refused in the system's words (the
// cheque is gone from the open ones), and Ctrl+P posts nothing more.
TEST_F(MovimentoCheque, AChequeSettledWhileShownKeepsItsEntryThroughAChangeADeletionAndCtrlP)
{
    movimento_cheque tela;
    ScreenDriver d(&tela);
    guardaCheque(d, "1", "1 - Caixa de Combustíveis");
    Digitado outro;
    outro.numero = "000124";
    outro.valor = "80,00";
    guardaCheque(d, "1", "1 - Caixa de Combustíveis", outro);
    d.click(QStringLiteral("cmd_primeiro"));
    ASSERT_EQ(tela.txt_cheque->text(), QStringLiteral("000123"));
    movimento_cheque segunda;
    ScreenDriver d2(&segunda);
    d2.click(QStringLiteral("cmd_primeiro"));
    ASSERT_EQ(segunda.txt_cheque->text(), QStringLiteral("000123"));
    const QStringList livro = caixa();
    ASSERT_EQ(livro.size(), 2);
    ASSERT_EQ(kvt::cheques::BaixaChequeIndividual(1, {QDate(2024, 6, 15), QStringLiteral("12345"), QStringLiteral("000123")},
                                                  QDate(2024, 6, 15), 2),
              kvt::cheques::ResultadoMovimento::Feito);

    d.click(QStringLiteral("cmd_alterar"));
    d.replace(QStringLiteral("txtValor"), QStringLiteral("175"));
    ui.expectMessage(kvt::records::TextoRegistroExcluido());
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(caixa(), livro);
    EXPECT_EQ(tela.txt_cheque->text(), QStringLiteral("000124")) << "the screen moves to the last cheque left";
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    ui.expectMessage(kvt::records::TextoRegistroExcluido());
    d2.click(QStringLiteral("cmd_excluir"));
    EXPECT_EQ(caixa(), livro);
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela, 1000));
    ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(caixa(), livro) << "only the pending cheque is posted again, and its entry already says so";
    EXPECT_EQ(cheques().size(), 1);
}

// A cheque whose number cannot be stored keeps its earlier entry: the run undoes that cheque's
// posting, tells it and goes on.
TEST_F(MovimentoCheque, CtrlPUndoesACheckWhoseNumberCannotBeStored)
{
    movimento_cheque tela;
    ScreenDriver d(&tela);
    guardaCheque(d, "1", "3 - Cheque Inclusão");
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("movimento_cheque"), QStringLiteral("UPDATE"));
    ui.expectMessage(QStringLiteral("PROCESSAMENTO"))
        .expectMessage(QStringLiteral("Não foi possível gravar o movimento do caixa no cheque!"))
        .expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(caixa(), QStringList{});
    EXPECT_EQ(cheques().first().section(u'|', 14, 14), QStringLiteral("0"));
}

// Shown again for another company, the screen shows that company's employees, its own total, and
// on a company without cheques only Novo and Sair.
TEST_F(MovimentoCheque, ShownAgainForAnotherCompanyItReloadsWhatIsTheCompanys)
{
    for (auto [empresa, nome] : {std::pair{2, "ANTONIO DA EMPRESA DOIS"}}) {
        cFuncionario f;
        f.Empresa = empresa;
        f.Codigo = 7;
        f.Nome = QString::fromLatin1(nome);
        f.Situacao = QStringLiteral("A");
        f.Periodo = 1;
        ASSERT_TRUE(f.Incluir());
    }
    movimento_cheque tela;
    ScreenDriver d(&tela);
    guardaCheque(d, "1", "1 - Caixa de Combustíveis");
    EXPECT_EQ(tela.lbl_total->text(), QStringLiteral("150,00"));
    // Another screen of the program active meanwhile (the company chosen on the main window).
    const auto reativa = [&] {
        QDialog outra;
        new kvt::shell::EventWiring(&outra);
        outra.show();
        outra.activateWindow();
        ScreenDriver::settle();
        tela.activateWindow();
        ScreenDriver::settle();
        outra.hide();
        tela.activateWindow();
        ScreenDriver::settle();
    };
    // Company 2 has no cheques yet.
    gEmpresa = 2;
    reativa();
    EXPECT_EQ(tela.lbl_total->text(), QString());
    EXPECT_EQ(tela.txt_cheque->text(), QString());
    for (const char* botao : {"cmd_pesquisa", "cmd_primeiro", "cmd_anterior", "cmd_proximo", "cmd_ultimo", "cmd_alterar",
                              "cmd_excluir"})
        EXPECT_FALSE(d.get<QPushButton>(QString::fromLatin1(botao))->isEnabled()) << botao;
    EXPECT_TRUE(tela.cmd_novo->isEnabled());
    EXPECT_TRUE(tela.cmd_sair->isEnabled());
    // Its cheque taken by its employee 7.
    chequeGravado(2, QDate(2024, 6, 14), "555", "9", 40, 7);
    gEmpresa = 1;
    reativa();
    EXPECT_EQ(tela.dtcboFuncionario->currentText(), QStringLiteral("CARLOS FRENTISTA"));
    gEmpresa = 2;
    reativa();
    EXPECT_EQ(tela.txt_cheque->text(), QStringLiteral("9"));
    EXPECT_EQ(tela.dtcboFuncionario->currentText(), QStringLiteral("ANTONIO DA EMPRESA DOIS"));
    EXPECT_EQ(tela.lbl_total->text(), QStringLiteral("40,00"));
    EXPECT_TRUE(tela.cmd_pesquisa->isEnabled());
}

// Another workstation changes one cheque (150 to 70) and deletes another with its entry while
// Ctrl+P runs, after its walk read them: the changed one is posted and kept as stored, the
// deleted one is passed over without a word.
TEST_F(MovimentoCheque, CtrlPPostsEachChequeAsStoredAtItsTurn)
{
    movimento_cheque tela;
    ScreenDriver d(&tela);
    for (const char* numero : {"000123", "000124", "000125"}) {
        Digitado c;
        c.numero = numero;
        guardaCheque(d, "1", "1 - Caixa de Combustíveis", c);
    }
    kvt::test::RepostaOculta(ui, d);
    ASSERT_EQ(caixa().size(), 3);
    auto outra = db.another();
    ASSERT_TRUE(kvt::test::RepostaOcultaComOutraEstacao(
        ui, d, *outra,
        {{QStringLiteral("UPDATE Movimento_Cheque SET Valor = 70 WHERE Empresa = 1 AND [Numero do Cheque] = '000124'")},
         {QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND [Numero do Movimento] ="
                         " (SELECT [Numero do Movimento do Caixa] FROM Movimento_Cheque"
                         " WHERE Empresa = 1 AND [Numero do Cheque] = '000125')"),
          {QDate(2024, 6, 15)}},
         {QStringLiteral("DELETE FROM Movimento_Cheque WHERE Empresa = 1 AND [Numero do Cheque] = '000125'")}}));
    QStringList lancamentos;
    for (const QString& l : caixa()) lancamentos << l.section(u';', 2, 3);
    EXPECT_EQ(lancamentos, (QStringList{QStringLiteral("150;000123"), QStringLiteral("70;000124")}));
    const QStringList c = cheques();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c.value(1).section(u'|', 5, 5), QStringLiteral("70")) << "the change made meanwhile is kept";
}

// --- Two workstations re-posting at once -----------------------------------------------------------

// Workstation 1 is held inside its re-posting, at the first statement of its transaction, until
// workstation 2, re-posting too, waits for it or is done.
bool gRepostagemSegurada = false;
void seguraRepostagem(bool emTransacao)
{
    if (gRepostagemSegurada || !emTransacao) return;
    gRepostagemSegurada = true;
    kvt::test::seguraAteOutroCaixa();
}

TEST(RepostagemChequeFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 17), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    kvt::cheques::registraTelasCheques();
    movimento_cheque tela;
    ScreenDriver d(&tela);
    filho.ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
    const auto ctrlP = [&] { d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier); };
    if (caixa == 2) {
        kvt::test::rodaEnquantoSegurado(ctrlP);
        return;
    }
    kvt::db::cConexao::setStatementProbe(seguraRepostagem);
    ctrlP();
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(gRepostagemSegurada);
}

// A cheque corrected behind the screen, re-posted on two workstations at once: one entry, at the
// new amount, and the cheque points at it (another cheque's entry keeps a number from being
// taken again).
TEST_F(MovimentoCheque, TwoWorkstationsRepostingAtOnceLeaveOneEntryPerCheque)
{
    {
        movimento_cheque tela;
        ScreenDriver d(&tela);
        guardaCheque(d, "1", "1 - Caixa de Combustíveis");
        Digitado outro;
        outro.numero = "000124";
        guardaCheque(d, "1", "1 - Caixa de Combustíveis", outro);
    }
    ASSERT_EQ(caixa().size(), 2);
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cheque SET Valor = 151.35 WHERE [Numero do Cheque] = '000123'"));
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("RepostagemChequeFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    ASSERT_EQ(caixa().size(), 2) << caixa().join(u'\n').toStdString();
    const QStringList doCheque = caixa().filter(QStringLiteral(";000123;"));
    ASSERT_EQ(doCheque.size(), 1);
    EXPECT_EQ(doCheque.first().section(u';', 2, 2), QStringLiteral("151.35"));
    EXPECT_EQ(cheques().first().section(u'|', 14, 14), doCheque.first().section(u';', 1, 1)) << "the cheque points at it";
}

}  // namespace

namespace {

// Calls of the island-cash program: the cheque of the call's shift, posted with its cash type,
// origin and user; each call ends with the reply to the program.
class ChamadaCheque : public MovimentoCheque {
protected:
    void SetUp() override
    {
        MovimentoCheque::SetUp();
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        root.write(gArquivoIni, "[LOCAL]\r\nDiretorio Aplicativo=\\Varneto.Net\\\r\n");
    }
    static void chamada(const char* campos) { gString = QStringLiteral("CaixaPista|@|") + QString::fromLatin1(campos); }
    // The reply the screen left at its close, taken away for the next call.
    QByteArray resposta()
    {
        const QString arquivo = root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI"));
        const QByteArray r = root.read(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI"));
        QFile::remove(arquivo);
        return r;
    }
    QStringList auditoria(int operacao)
    {
        const auto rs = db->AbreRecordset(
            QStringLiteral("SELECT Observacao FROM Auditoria WHERE [Nome Interno do Programa] = 'movimento_cheque'"
                           " AND Operacao = ? ORDER BY Codigo"),
            {operacao});
        QStringList out;
        for (int r = 0; r < rs.count(); ++r) out << rs.at(r, 0).toString();
        return out;
    }
};

TEST_F(ChamadaCheque, IncluirTwiceAlterarMovingItsEntryAndExcluirEachCloseWithTheReply)
{
    gNivelAcessoUsuario = 5;   // outside the release window: the call's date still passes
    gEmpresaInicial = 1;
    gEmpresaFinal = 1;
    gDataInicial = gDataFinal = QDate(2024, 6, 1);
    gPeriodoInicial = gPeriodoFinal = QStringLiteral("1");
    chamada("Incluir|@|14/06/2024|@|3|@|4|@|2|@|2|@|8|@|9|@|");
    {
        movimento_cheque tela;
        ScreenDriver d(&tela);
        EXPECT_TRUE(gString.isEmpty());
        ASSERT_EQ(tela.estado(), movimento_cheque::Estado::Incluindo);
        EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("14/06/2024"));
        EXPECT_EQ(lista(d, "cbo_periodo"), QStringLiteral("3"));
        EXPECT_EQ(lista(d, "cboIlha"), QStringLiteral("2"));
        EXPECT_EQ(lista(d, "cbo_tipo_movimento"), QStringLiteral("2 - Caixa de Óleos/Diversos"));
        for (const char* c : {"txtDataEmissao", "cbo_periodo", "cboIlha", "cbo_tipo_movimento"})
            EXPECT_FALSE(d.control(QString::fromLatin1(c))->isEnabled()) << c;
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
        digita(d, {});
        d.key(QStringLiteral("cmd_ok"), Qt::Key_F11);
        ASSERT_EQ(tela.estado(), movimento_cheque::Estado::Incluindo) << "the next cheque of the call";
        EXPECT_EQ(lista(d, "cboIlha"), QStringLiteral("2"));
        Digitado segundo;
        segundo.numero = "000124";
        segundo.valor = "20";
        digita(d, segundo);
        d.key(QStringLiteral("cmd_ok"), Qt::Key_F11);
        d.key(QStringLiteral("txtValor"), Qt::Key_F12);
        EXPECT_FALSE(tela.isVisible()) << "Cancelar closes a call";
    }
    EXPECT_TRUE(resposta().startsWith("[Outras]\r\ngString="));
    QStringList lancamentos = caixa();
    ASSERT_EQ(lancamentos.size(), 2);
    // Cash type 4, user 9, period 3, island 2 and origin 8 of the call.
    EXPECT_EQ(lancamentos.at(0).section(u';', 8, 13), QStringLiteral("4;9;3;2;CHPRE|@|12345|@|;8"));
    EXPECT_EQ(cheques().size(), 2);

    chamada("Alterar|@|14/06/2024|@|3|@|4|@|2|@|2|@|8|@|12345|@|000123|@|6|@|");
    {
        movimento_cheque tela;
        ScreenDriver d(&tela);
        ASSERT_EQ(tela.estado(), movimento_cheque::Estado::Alterando);
        EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("150,00"));
        d.replace(QStringLiteral("txtValor"), QStringLiteral("175")).key(Qt::Key_F11);
        EXPECT_FALSE(tela.isVisible()) << "a change by a call closes the screen";
    }
    EXPECT_FALSE(resposta().isEmpty());
    lancamentos = caixa();
    ASSERT_EQ(lancamentos.size(), 2);
    const QStringList doCheque = lancamentos.filter(QStringLiteral(";000123;"));
    ASSERT_EQ(doCheque.size(), 1);
    EXPECT_EQ(doCheque.first().section(u';', 2, 2), QStringLiteral("175")) << "the entry moved with the cheque";
    EXPECT_EQ(doCheque.first().section(u';', 9, 9), QStringLiteral("6")) << "posted by the call's user";
    const QStringList confirmacoes = auditoria(10);
    ASSERT_GE(confirmacoes.size(), 2);
    EXPECT_EQ(confirmacoes.at(confirmacoes.size() - 2),
              QStringLiteral("De: Data:14/06/2024 Conta:12345 Cheque:000123 Vlr:150,00"));
    EXPECT_EQ(confirmacoes.last(), QStringLiteral("Para: Data:14/06/2024 Conta:12345 Cheque:000123 Vlr:175,00"));

    chamada("Excluir|@|14/06/2024|@|3|@|4|@|2|@|2|@|8|@|12345|@|000124|@|6|@|");
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    {
        movimento_cheque tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
    }
    EXPECT_FALSE(resposta().isEmpty());
    EXPECT_EQ(cheques().size(), 1);
    EXPECT_EQ(caixa().size(), 1);
}

// The re-run from the menu posts a call's cheque anew from the stored row, under the cash type,
// origin and user the call gave its entry.
TEST_F(ChamadaCheque, CtrlPKeepsTheCashTypeOriginAndUserACallGaveTheEntry)
{
    chamada("Incluir|@|14/06/2024|@|3|@|4|@|2|@|2|@|8|@|9|@|");
    {
        movimento_cheque tela;
        ScreenDriver d(&tela);
        digita(d, {});
        d.key(QStringLiteral("cmd_ok"), Qt::Key_F11);
        d.key(QStringLiteral("txtValor"), Qt::Key_F12);
    }
    resposta();
    ASSERT_EQ(caixa().size(), 1);
    ASSERT_EQ(caixa().first().section(u';', 8, 13), QStringLiteral("4;9;3;2;CHPRE|@|12345|@|;8"));
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cheque SET Valor = 151.35"));
    movimento_cheque tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(caixa().size(), 1);
    EXPECT_EQ(caixa().first().section(u';', 2, 2), QStringLiteral("151.35")) << "from the stored cheque";
    EXPECT_EQ(caixa().first().section(u';', 8, 13), QStringLiteral("4;9;3;2;CHPRE|@|12345|@|;8"));
}

// A level-5 user whose released companies leave the current one out starts, changes and deletes
// nothing, the keys included.
TEST_F(MovimentoCheque, ALevelFiveUserOutsideTheReleasedCompaniesChangesNothing)
{
    chequeGravado(1, QDate(2024, 6, 14), "555", "000777", 90);
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = 2;
    gEmpresaFinal = 3;
    movimento_cheque tela;
    ScreenDriver d(&tela);
    for (QPushButton* b : {tela.cmd_novo, tela.cmd_alterar, tela.cmd_excluir}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) d.key(k);
    EXPECT_EQ(tela.estado(), movimento_cheque::Estado::Navegando);
    EXPECT_EQ(cheques().size(), 1);
}

// A call naming a cheque not stored, or a field that is not what it must be: nothing posted or
// removed, the screen closes with the reply.
TEST_F(ChamadaCheque, AMissingChequeOrAMalformedCallWritesNothingAndClosesWithTheReply)
{
    chequeGravado(1, QDate(2024, 6, 14), "555", "000777", 90);
    const QStringList livro = caixa();
    const std::pair<const char*, const char*> casos[] = {
        {"Alterar|@|14/06/2024|@|1|@|2|@|1|@|1|@|5|@|555|@|000778|@|3|@|", "Registro não encontrado!"},
        {"Excluir|@|14/06/2024|@|1|@|2|@|1|@|1|@|5|@|556|@|000777|@|3|@|", "Registro não encontrado!"},
        {"Incluir|@|31/02/2024|@|1|@|2|@|1|@|1|@|5|@|3|@|", nullptr},
        {"Incluir|@|14/06/2024|@|5|@|2|@|1|@|1|@|5|@|3|@|", nullptr},
        {"Incluir|@|14/06/2024|@|1|@|2|@|3|@|1|@|5|@|3|@|", nullptr},   // island 3 of two
        {"Incluir|@|14/06/2024|@|1|@|2|@|1|@|4|@|5|@|3|@|", nullptr},   // movement type 4
        {"Apagar|@|14/06/2024|@|1|@|2|@|1|@|1|@|5|@|555|@|000777|@|3|@|", nullptr},
        {"Excluir|@|14/06/2024|@|1|@|2|@|1|@|1|@|5|@|555|@|000777|@|um|@|", nullptr},
    };
    for (const auto& [c, mensagem] : casos) {
        SCOPED_TRACE(c);
        chamada(c);
        if (mensagem) ui.expectMessage(QString::fromUtf8(mensagem));
        movimento_cheque tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
        EXPECT_FALSE(resposta().isEmpty());
    }
    EXPECT_EQ(cheques().size(), 1);
    EXPECT_EQ(caixa(), livro);
}

}  // namespace
