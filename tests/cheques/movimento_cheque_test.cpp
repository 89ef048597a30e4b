// The post-dated cheque entry played as the cashier plays it: a cheque typed field by field and its
// forecourt cash entry in the same save, the next cheque of the shift, a cheque stored twice, a
// posting the integration cannot take, a change and a deletion taking the entry back, the due-date
// questions, the CMC-7 line read by the check reader and the lookup.

#include "cheques_fixture.h"

#include "cheques/movimento_cheque.h"
#include "platform/clock.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCheque.h"
#include "records/cParametro.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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
        {"15082024", "Este cheque está com mais de 60 dias de prazo.\nCheque com 61 dia(s).", ui::vbNo},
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
            EXPECT_EQ(d.focusedName(), QStringLiteral("txtDataVencimento"));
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
