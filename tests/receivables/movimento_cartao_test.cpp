// The card receivable entry as the office clerk and the island-cash program use it: the proposals
// of a new record, a card posted with its ledger entry in one transaction, the refusals, the
// companion's calls and their reply, the hidden re-posting run twice, a save cut at each statement.

#include "records/cMovimentoCartaoCredito.h"
#include "cartao_fixture.h"

#include "../devices/child_process.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "receivables/movimento_cartao_credito.h"
#include "receivables/telas_receber.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/caixas_filhos.h"
#include "support/duas_estacoes.h"
#include "support/entre_turnos.h"
#include "support/livros.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QTableWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

using kvt::receivables::movimento_cartao_credito;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

const QString kRetorno = QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI");

QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
QString lista(const ScreenDriver& d, const char* nome) { return d.get<QComboBox>(QString::fromLatin1(nome))->currentText(); }
// From the card code on: the code and Enter, the amount, Enter, the authorisation; the focus is
// left in the NSU with "77" typed.
void digita(ScreenDriver& d, const char* codigo, const char* valor)
{
    if (d.focusedName() == QLatin1String("txtDataEmissao")) d.enter().enter().enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cartao"));
    d.typeHere(QString::fromLatin1(codigo)).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    d.typeHere(QString::fromLatin1(valor)).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_numero_cartao"));
    EXPECT_EQ(texto(d, "txt_numero_cartao"), QStringLiteral("1")) << "1 offered on a new record";
    d.enter().typeHere(QStringLiteral("A1")).enter().typeHere(QStringLiteral("77"));
}
// The installation's folder, where the island-cash program reads the screen's reply.
void instalacao(kvt::test::DriveRoot& root)
{
    gDiretorioAplicativo = QStringLiteral("\\Varneto.Net\\");
    root.write(QStringLiteral("C:\\Varneto.Net\\Kvt.INI"), "");
}

class MovimentoCartao : public kvt::test::CartaoTest {
protected:
    void SetUp() override
    {
        CartaoTest::SetUp();
        instalacao(root);
        kvt::receivables::registraTelasReceber();
    }
    void reply(const char* esperado) { EXPECT_EQ(root.read(kRetorno), QString::fromLatin1(esperado)); }
};

TEST_F(MovimentoCartao, NovoProposesTheShiftAfterTheCompanysLastRecord)
{
    struct Caso {
        bool comRegistro;
        int turnos;
        const char* data;
        const char* periodo;
        const char* foco;
    };
    for (const Caso c : {Caso{true, 2, "11/03/2024", "1", "txt_cartao"}, Caso{true, 3, "10/03/2024", "3", "txt_cartao"},
                         Caso{false, 2, "14/06/2024", "1", "txtDataEmissao"}}) {
        SCOPED_TRACE(c.data);
        // The cards deleted with their entries, as the card screen deletes them.
        db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cartao_Credito"));
        db->ExecutaSQL(QStringLiteral("UPDATE Configuracao SET [Quantidade de Periodos] = ?"), {c.turnos});
        if (c.comRegistro) {
            cartao(1, QDate(2024, 3, 9), "2", 1, 1, "10");
            cartao(1, QDate(2024, 3, 10), "2", 1, 1, "10");
            cartao(2, QDate(2024, 5, 1), "1", 1, 1, "10");   // another station's later record
        }
        movimento_cartao_credito tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimentação do Cartão de Crédito"));
        d.key(Qt::Key_F2);
        // The issue date's box, when it has the focus, shows its digits only.
        const QString data = QString::fromLatin1(c.data);
        EXPECT_EQ(texto(d, "txtDataEmissao"), c.comRegistro ? data : RetiraBarrasData(data));
        EXPECT_EQ(lista(d, "cbo_periodo"), QString::fromLatin1(c.periodo));
        EXPECT_EQ(lista(d, "cbo_tipo_movimento"), QStringLiteral("1 - Caixa de Combustíveis"));
        EXPECT_EQ(lista(d, "cboIlha"), QStringLiteral("1"));
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
    }
}

TEST_F(MovimentoCartao, ACardIsPostedToTheLedgerAndTheNextOneKeepsTheShift)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    d.focus(QStringLiteral("txtDataEmissao"));
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("14062024")) << "the slashes go on entering";
    d.replace(QStringLiteral("txtDataEmissao"), QStringLiteral("15012024"));
    digita(d, "1", "1234.5");
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("15/01/2024"));
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("1.234,50"));
    EXPECT_EQ(texto(d, "txtDataVencimento"), QStringLiteral("14/02/2024")) << "30 days of the brand";
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_numero_lancamento"))->text(), QStringLiteral("1"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(cartoes(), QStringList{QStringLiteral("15/01/2024|1|1|1|1|14/02/2024|1234.5|1|1|3.5|1|0")});
    EXPECT_EQ(pista(), QStringList{QStringLiteral(
                           "15/01/2024|1|1234.5|1|41|P/ 14/02/2024 TM:1 P:1|112030001|111010001|2|3|1|1|CAR01|@|1|@||0")});
    // The next card starts at once on the same day, shift, cash, island, card and due date.
    EXPECT_EQ(tela.estado(), movimento_cartao_credito::Estado::Incluindo);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("15/01/2024"));
    EXPECT_EQ(lista(d, "cboCartao"), QStringLiteral("VISA"));
    EXPECT_EQ(texto(d, "txtValor"), QString());
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_numero_lancamento"))->text(), QStringLiteral("2"));
    d.typeHere(QStringLiteral("10")).enter().enter().typeHere(QStringLiteral("B2"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(cartoes().value(1), QStringLiteral("15/01/2024|1|1|2|1|14/02/2024|10|1|2|3.5|1|0"));
    EXPECT_EQ(pista().size(), 2);
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QString()) << "cleared for the next card";
    d.key(Qt::Key_F12);
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QStringLiteral("1.244,50"));
}

TEST_F(MovimentoCartao, ABrandWithoutFeeOrIntegrationIsSavedWithTheBrandsFeeAndNoEntry)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    ui.expectMessage(QStringLiteral("Taxa de Adm de Cartão de crédito não cadastrada."));
    digita(d, "2", "50");
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade!"));
    // Told once the save is over; the record shown again tells its missing fee again.
    ui.expectMessage(QStringLiteral("Não existe a integração=CARTAO CREDICARD."))
        .expectMessage(QStringLiteral("Não foi possível integrar com o Caixa!"))
        .expectMessage(QStringLiteral("Taxa de Adm de Cartão de crédito não cadastrada."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().at(ui.messages().size() - 2).title, QStringLiteral("Erro de Integridade."));
    EXPECT_EQ(cartoes(), QStringList{QStringLiteral("14/06/2024|1|1|1|2|14/07/2024|50|1|0|4|1|0")});
    EXPECT_EQ(pista(), QStringList{});
}

TEST_F(MovimentoCartao, ARefusedCardWriteTakesItsLedgerEntryBackAndIsTold)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Movimento_Cartao_Credito"));
    d.key(Qt::Key_F2);
    digita(d, "1", "50");
    ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(cartoes(), QStringList{});
    EXPECT_EQ(pista(), QStringList{}) << "no orphan entry";
    EXPECT_EQ(tela.estado(), movimento_cartao_credito::Estado::Incluindo);
    recusa.retira();
    d.focus(QStringLiteral("txtNSU")).key(Qt::Key_F11);
    EXPECT_EQ(cartoes().size(), 1);
    EXPECT_EQ(pista().size(), 1);
}

TEST_F(MovimentoCartao, TheChecksRefuseInOrderAndACardNumberAbove32767)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    digita(d, "1", "50");
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensagem;
    };
    for (const Caso c : {Caso{"txt_numero_cartao", "40000", "Informe o número do cartão."},
                         Caso{"txt_numero_cartao", "0", "Informe o número do cartão."},
                         Caso{"txtValor", "0", "Informe o valor do cartão."},
                         Caso{"txtDataVencimento", "3102", "Informe a data de vencimento."}}) {
        SCOPED_TRACE(c.texto);
        const QString antes = texto(d, c.campo);
        d.replace(QString::fromLatin1(c.campo), QString::fromLatin1(c.texto));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(Qt::Key_F11);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.campo));
        EXPECT_EQ(cartoes(), QStringList{});
        d.replace(QString::fromLatin1(c.campo), antes);
    }
    d.replace(QStringLiteral("txt_numero_cartao"), QStringLiteral("32767")).key(Qt::Key_F11);
    EXPECT_TRUE(cartoes().value(0).contains(QStringLiteral("|50|32767|")));
}

// After Novo with the focus in the issue date, then Cancelar (and after Alterar, a click in the
// date, Cancelar), the box shows the card's whole date; the next Alterar and Ok keep the card on
// it, beside its ledger entry.
TEST_F(MovimentoCartao, TheDateShownAfterCancelarIsWholeAndTheNextChangeKeepsIt)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    d.replace(QStringLiteral("txtDataEmissao"), QStringLiteral("15012024"));
    digita(d, "1", "50");
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("cmd_cancelar"));
    const QStringList entrada = pista();
    for (const char* passo : {"cmd_novo", "cmd_alterar"}) {
        SCOPED_TRACE(passo);
        d.click(QString::fromLatin1(passo));
        d.focus(QStringLiteral("txtDataEmissao"));
        d.click(QStringLiteral("cmd_cancelar"));
        EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("15/01/2024"));
    }
    // Alterar and Ok as it stands: the card stays on its day, beside its entry.
    d.key(Qt::Key_F3).key(Qt::Key_F11);
    EXPECT_TRUE(cartoes().value(0).startsWith(QStringLiteral("15/01/2024|"))) << cartoes().value(0).toStdString();
    EXPECT_EQ(pista(), entrada);
}

TEST_F(MovimentoCartao, AMenuChangePostsTheCardAnewUnderItsEntrysCashTypeADeletionRemovesItFirst)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    digita(d, "1", "50");
    d.key(Qt::Key_F11).key(Qt::Key_F12);
    const QStringList entrada = pista();
    d.key(Qt::Key_F3);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    d.replace(QStringLiteral("txtValor"), QStringLiteral("60")).key(Qt::Key_F11);
    EXPECT_TRUE(cartoes().value(0).contains(QStringLiteral("|60|1|1|3.5|")));
    ASSERT_EQ(entrada.size(), 1);
    EXPECT_EQ(pista(), QStringList{QString(entrada[0]).replace(QStringLiteral("|50|"), QStringLiteral("|60|"))})
        << "the entry follows the card, with the shift cash type, origin and user it had";
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(cartoes(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
    // With the entry gone already, the card is deleted all the same.
    cartao(1, QDate(2024, 6, 10), "1", 1, 1, "20", "3.5", 9);
    d.key(Qt::Key_F10);
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes)
        .expectMessage(QStringLiteral("Não foi possível localizar o movimento do caixa!"));
    d.key(Qt::Key_F4);
    EXPECT_EQ(cartoes(), QStringList{});
}

// Alterar offers the amount selected, so what is typed replaces it; the change is audited in two
// rows, the card as loaded (its issue date, its amount as a plain number) and as saved.
TEST_F(MovimentoCartao, AlterarSelectsTheAmountAndTheChangeIsAuditedFromAndTo)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    d.replace(QStringLiteral("txtDataEmissao"), QStringLiteral("15012024"));
    digita(d, "1", "95.5");
    d.key(Qt::Key_F11).key(Qt::Key_F12);
    d.key(Qt::Key_F3);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtValor"))->selectedText(), QStringLiteral("95,50"));
    d.typeHere(QStringLiteral("99,90")).key(Qt::Key_F11);
    EXPECT_TRUE(cartoes().value(0).contains(QStringLiteral("|99.9|1|1|3.5|"))) << cartoes().value(0).toStdString();
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE [Nome Interno do Programa] = ?"
                                                     " AND Operacao = 10 ORDER BY Codigo"),
                                      {QStringLiteral("movimento_cartao_credito")});
    QStringList linhas;
    for (int i = 0; i < rs.count(); ++i) linhas << rs.at(i, 0).toString();
    EXPECT_EQ(linhas.mid(1), (QStringList{QStringLiteral("De: Dt:15/01/2024 Per:1 N.Mov:1 Vlr:95,5 Cod.Cart:1"),
                                          QStringLiteral("Para: Dt:14/02/2024 Per:1 N.Mov:1 Vlr:99,90 Cod.Cart:1")}));
}

// A card the bulk settlement settled is part of its audited total: changing or deleting it from
// the menu is refused as settled and neither the card nor its entry moves; once the settlement is
// reversed the change goes through.
TEST_F(MovimentoCartao, ASettledCardIsNeitherChangedNorDeletedFromTheMenu)
{
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    digita(d, "1", "50");
    d.key(Qt::Key_F11).key(Qt::Key_F12);
    cMovimentoCartaoCredito baixa;
    ASSERT_TRUE(baixa.BaixarPeriodo(1, 1, true, QDate(2000, 1, 1), QDate(2100, 1, 1), 0, QDate(), kvt::Currency()));
    const QStringList cartao = cartoes();
    const QStringList entrada = pista();
    ASSERT_EQ(entrada.size(), 1);

    d.key(Qt::Key_F3);
    d.replace(QStringLiteral("txtValor"), QStringLiteral("60"));
    ui.expectMessage(QStringLiteral("Este cartão já foi baixado e não pode ser alterado.\nEstorne antes a baixa do cartão."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(cartoes(), cartao);
    EXPECT_EQ(pista(), entrada);
    d.key(Qt::Key_F12);
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes)
        .expectMessage(QStringLiteral("Este cartão já foi baixado e não pode ser excluído.\nEstorne antes a baixa do cartão."));
    d.key(Qt::Key_F4);
    EXPECT_EQ(cartoes(), cartao);
    EXPECT_EQ(pista(), entrada);

    ASSERT_TRUE(baixa.EstornarPeriodo(1, true, QDate(2000, 1, 1), QDate(2100, 1, 1), 0));
    d.key(Qt::Key_F3);
    d.replace(QStringLiteral("txtValor"), QStringLiteral("60")).key(Qt::Key_F11);
    EXPECT_TRUE(cartoes().value(0).contains(QStringLiteral("|60|1|1|3.5|")));
    EXPECT_EQ(pista(), QStringList{QString(entrada[0]).replace(QStringLiteral("|50|"), QStringLiteral("|60|"))});
}

// Two workstations at one card of 50,00: while this one shows it (a change typed, or a deletion
// asked), the other changes its amount, settles it in bulk, deletes it, or re-posts the cards
// (which only renumbers its entry). A change or deletion of a card changed, settled or gone is
// refused in the system's words, the stored card shown, and the card and its entry stay as the
// other left them: a settled card is never opened again. After a re-post this one's change or
// deletion goes through and withdraws the entry the stored card names. One entry per card.
TEST_F(MovimentoCartao, ACardChangedSettledOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    kvt::test::DuasTelas t;
    t.limpa = {QStringLiteral("DELETE FROM Movimento_Cartao_Credito"), QStringLiteral("DELETE FROM MovimentoCaixaPista")};
    t.tela = [] { return std::make_unique<movimento_cartao_credito>(); };
    t.mostra = [](ScreenDriver& d) {
        d.key(Qt::Key_F2);
        digita(d, "1", "50");
        d.key(Qt::Key_F11).key(Qt::Key_F12);
    };
    t.caixaValor = QStringLiteral("txtValor");
    t.valorAqui = QStringLiteral("70");
    t.valorLa = QStringLiteral("60");
    t.valorMostrado = QStringLiteral("60,00");
    t.baixaLa = [] {
        EXPECT_TRUE(cMovimentoCartaoCredito().BaixarPeriodo(1, 3, true, QDate(2024, 6, 1), QDate(2024, 6, 30), 0, QDate(),
                                                            kvt::Currency()));
    };
    t.recusasBaixa = {QStringLiteral("Este cartão já foi baixado e não pode ser alterado.\nEstorne antes a baixa do cartão."),
                      QStringLiteral("Este cartão já foi baixado e não pode ser excluído.\nEstorne antes a baixa do cartão.")};
    // A change refused as settled stays open on the screen, for the clerk to cancel.
    t.baixaRecusadaFicaAberta = true;
    t.repostaLa = [this](ScreenDriver& d2) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        d2.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
    };
    t.depoisDaReposta = [this](bool exclui) {
        if (exclui) {
            EXPECT_EQ(cartoes(), QStringList{});
            EXPECT_EQ(pista(), QStringList{});
            return;
        }
        const QStringList agora = cartoes(), entradas = pista();
        ASSERT_EQ(agora.size(), 1);
        ASSERT_EQ(entradas.size(), 1);
        EXPECT_TRUE(agora[0].contains(QStringLiteral("|70|1|"))) << agora[0].toStdString();
        EXPECT_TRUE(entradas[0].contains(QStringLiteral("|70|"))) << entradas[0].toStdString();
        EXPECT_EQ(agora[0].section(u'|', 8, 8), entradas[0].section(u'|', 1, 1));
    };
    t.tabelas = {[this] { return cartoes(); }, [this] { return pista(); }};
    t.confereLa = [this] { ASSERT_EQ(pista().size(), cartoes().size()); };
    kvt::test::ConfereDuasTelas(t, *outra, ui);
}

TEST_F(MovimentoCartao, TheIslandCashCallsInsertReplaceAndDeleteAndAnswerAtClose)
{
    gString = QStringLiteral("CaixaPista|@|Incluir|@|13/06/2024|@|2|@|5|@|3|@|2|@|7|@|9|@|");
    {
        movimento_cartao_credito tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.estado(), movimento_cartao_credito::Estado::Incluindo);
        EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("13/06/2024"));
        EXPECT_FALSE(d.control(QStringLiteral("cbo_periodo"))->isEnabled());
        digita(d, "3", "80");
        d.key(Qt::Key_F11);
        EXPECT_EQ(tela.estado(), movimento_cartao_credito::Estado::Incluindo) << "the next card starts at once";
        d.key(Qt::Key_F12);
        EXPECT_FALSE(tela.isVisible());
    }
    EXPECT_EQ(cartoes(), QStringList{QStringLiteral("13/06/2024|2|2|1|3|11/07/2024|80|1|1|5|3|0")});
    EXPECT_EQ(pista(), QStringList{QStringLiteral(
                           "13/06/2024|1|80|1|41|P/ 11/07/2024 TM:2 P:2|112030001|111010001|5|9|2|3|CAR03|@|1|@||7")});
    reply("[Outras]\r\ngString=\r\n");
    // A change replaces the entry by a new one that keeps the typing stamps.
    kvt::clock::advance(3600 * 1000);
    auto chama = [&](const char* chamada) {
        QFile::remove(root.local(kRetorno));
        gString = QString::fromLatin1(chamada);
    };
    chama("CaixaPista|@|Alterar|@|13/06/2024|@|2|@|5|@|3|@|2|@|7|@|1|@|9|@|");
    {
        movimento_cartao_credito tela;
        ScreenDriver d(&tela);
        ASSERT_EQ(tela.estado(), movimento_cartao_credito::Estado::Alterando);
        d.replace(QStringLiteral("txtValor"), QStringLiteral("81")).key(Qt::Key_F11);
        EXPECT_FALSE(tela.isVisible());
    }
    reply("[Outras]\r\ngString=\r\n");
    EXPECT_EQ(cartoes(), QStringList{QStringLiteral("13/06/2024|2|2|1|3|11/07/2024|81|1|1|5|3|0")});
    EXPECT_EQ(pista(), QStringList{QStringLiteral(
                           "13/06/2024|1|81|1|41|P/ 11/07/2024 TM:2 P:2|112030001|111010001|5|9|2|3|CAR03|@|1|@||7")});
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hora da Digitacao], [Hora da Alteracao] FROM MovimentoCaixaPista")),
              QStringList{QStringLiteral("10:00:00|11:00:00")});
    // A deletion of a record that does not exist closes at once and says so; a malformed call
    // changes nothing and closes at once.
    for (const char* chamada : {"CaixaPista|@|Excluir|@|13/06/2024|@|2|@|5|@|3|@|2|@|7|@|4|@|9|@|",
                                "CaixaPista|@|Excluir|@|13/06/2024|@|X|@|5|@|3|@|2|@|7|@|1|@|9|@|",
                                "CaixaPista|@|Incluir|@|13/06/2024|@|5|@|5|@|3|@|2|@|7|@|9|@|",
                                "CaixaPista|@|Incluir|@|31/02/2024|@|2|@|5|@|3|@|2|@|7|@|9|@|",
                                "CaixaPista|@|Incluir|@|13/06/2024|@|2|@|5|@|3|@|4|@|7|@|9|@|",
                                "CaixaPista|@|Trocar|@|13/06/2024|@|2|@|5|@|3|@|2|@|7|@|1|@|9|@|"}) {
        SCOPED_TRACE(chamada);
        chama(chamada);
        const bool especial = QString::fromLatin1(chamada).startsWith(QStringLiteral("CaixaPista|@|Excluir|@|13/06/2024|@|2|@|"));
        {
            movimento_cartao_credito tela;
            ScreenDriver d(&tela);
            EXPECT_FALSE(tela.isVisible());
        }
        reply(especial ? "[Outras]\r\ngString=EXCLUSAO ESPECIAL|@|\r\n" : "[Outras]\r\ngString=\r\n");
        EXPECT_EQ(cartoes().size(), 1);
    }
    chama("CaixaPista|@|Excluir|@|13/06/2024|@|2|@|5|@|3|@|2|@|7|@|1|@|9|@|");
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    {
        movimento_cartao_credito tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
    }
    reply("[Outras]\r\ngString=\r\n");
    EXPECT_EQ(cartoes(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
}

TEST_F(MovimentoCartao, ALevelFiveUserIsBoundByTheReleaseWindowSaveOnTheCompanionsOwnDay)
{
    gNivelAcessoUsuario = 5;
    gEmpresaInicial = 1;
    gEmpresaFinal = 9;
    gDataInicial = QDate(2024, 6, 1);
    gDataFinal = QDate(2024, 6, 10);
    gPeriodoInicial = QStringLiteral("1");
    gPeriodoFinal = QStringLiteral("4");
    {
        movimento_cartao_credito tela;
        ScreenDriver d(&tela);
        d.key(Qt::Key_F2);
        digita(d, "1", "50");
        ui.expectMessage(QStringLiteral("A data de emissão deve estar entre 01/06/2024 a 10/06/2024."));
        d.key(Qt::Key_F11);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Digitação Não Autorizada!"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtDataEmissao"));
        EXPECT_EQ(cartoes(), QStringList{});
        d.key(Qt::Key_F12);
    }
    gString = QStringLiteral("CaixaPista|@|Incluir|@|13/06/2024|@|2|@|5|@|3|@|2|@|7|@|9|@|");
    {
        movimento_cartao_credito tela;
        ScreenDriver d(&tela);
        digita(d, "1", "50");
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F12);
    }
    EXPECT_EQ(cartoes().size(), 1) << "the island cash's own day";
}

TEST_F(MovimentoCartao, TheHiddenRePostingRunTwiceLeavesOneEntryPerCardOfTheCompany)
{
    cartao(1, QDate(2004, 9, 30), "1", 1, 1, "5");
    cartao(1, QDate(2024, 6, 10), "1", 1, 1, "7");
    cartao(1, QDate(2024, 6, 10), "2", 1, 3, "9", "5");
    cartao(2, QDate(2024, 6, 10), "1", 1, 1, "11");   // another station's: not posted under this one
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    const QStringList esperado{
        QStringLiteral("10/06/2024|1|7|1|41|P/ 10/07/2024 TM:1 P:1|112030001|111010001|2|3|1|1|CAR01|@|1|@||0"),
        QStringLiteral("10/06/2024|2|9|1|41|P/ 10/07/2024 TM:1 P:2|112030001|111010001|2|3|2|1|CAR03|@|1|@||0")};
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
        const QStringList p = pista();
        ASSERT_EQ(p.size(), 2);
        // Entry numbers grow with each run; the rest is the same.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(p[i].section(u'|', 2), esperado[i].section(u'|', 2));
        const QStringList c = cartoes();
        EXPECT_EQ(c.value(0).section(u'|', 8, 8), QStringLiteral("0")) << "before 01/10/2004 nothing is posted";
        EXPECT_EQ(c.value(1).section(u'|', 8, 8), p[0].section(u'|', 1, 1));
        EXPECT_EQ(c.value(2).section(u'|', 8, 8), p[1].section(u'|', 1, 1));
        EXPECT_EQ(c.value(3).section(u'|', 8, 8), QStringLiteral("0"));
        kvt::clock::advance(60 * 1000);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [Hora da Digitacao] FROM MovimentoCaixaPista")).size(), 1)
        << "the second run keeps the first run's stamps";
}

// Another workstation changes one card (9 to 70) and deletes another with its entry while the
// re-posting runs, after its walk read them: the changed one is posted and kept as stored, the
// deleted one is passed over without a word.
TEST_F(MovimentoCartao, TheHiddenRePostingPostsEachCardAsStoredAtItsTurn)
{
    cartao(1, QDate(2024, 6, 10), "1", 1, 1, "7");
    cartao(1, QDate(2024, 6, 10), "1", 2, 1, "9");
    cartao(1, QDate(2024, 6, 10), "1", 3, 1, "11");
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    kvt::test::RepostaOculta(ui, d);
    ASSERT_EQ(pista().size(), 3);
    auto outra = db.another();
    ASSERT_TRUE(kvt::test::RepostaOcultaComOutraEstacao(
        ui, d, *outra,
        {{QStringLiteral("UPDATE Movimento_Cartao_Credito SET Valor = 70 WHERE Empresa = 1 AND [Numero do Lancamento] = 2")},
         {QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND [Numero do Movimento] ="
                         " (SELECT [Numero do Movimento do Caixa] FROM Movimento_Cartao_Credito"
                         " WHERE Empresa = 1 AND [Numero do Lancamento] = 3)"),
          {QDate(2024, 6, 10)}},
         {QStringLiteral("DELETE FROM Movimento_Cartao_Credito WHERE Empresa = 1 AND [Numero do Lancamento] = 3")}}));
    QStringList valores;
    for (const QString& l : pista()) valores << l.section(u'|', 2, 2);
    EXPECT_EQ(valores, (QStringList{QStringLiteral("7"), QStringLiteral("70")}));
    const QStringList c = cartoes();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c.value(1).section(u'|', 6, 6), QStringLiteral("70")) << "the change made meanwhile is kept";
}

TEST_F(MovimentoCartao, ASaveKilledAtEachStatementLeavesNothingOrTheCardWithItsEntry)
{
    int mortes = 0;
    for (int comando = 1; comando < 30; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        const auto fim = kvt::test::inChild([&] {
            auto con = db.another();
            gConexao = con.get();
            movimento_cartao_credito tela;
            tela.setUpdatesEnabled(false);
            ScreenDriver d(&tela);
            d.key(Qt::Key_F2);
            digita(d, "1", "50");
            kvt::test::gComandosAteMorte = comando;
            kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
            d.key(Qt::Key_F11);
            kvt::db::cConexao::setStatementProbe(nullptr);
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const int n = cartoes().size();
        EXPECT_EQ(pista().size(), n);
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(n, 1);
            break;
        }
        EXPECT_EQ(n, 0);
        ++mortes;
    }
    EXPECT_GT(mortes, 2);
}

TEST_F(MovimentoCartao, TheLookupListsFromTheDefaultDateBindsItsConditionAndHandsTheKeyBack)
{
    cartao(1, QDate(2024, 6, 14), "2", 1, 3, "150", "5");
    cartao(1, QDate(2024, 6, 14), "1", 1, 1, "80.5");
    cartao(1, QDate(2024, 6, 16), "1", 1, 1, "100");
    cartao(1, QDate(2024, 6, 15), "1", 1, 9, "500");   // a brand no longer registered: not listed
    cartao(1, QDate(2024, 6, 1), "1", 1, 1, "300");    // before the default date
    cartao(2, QDate(2024, 6, 18), "1", 1, 1, "700");   // another station
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    ui.expectModal(QStringLiteral("consulta_movimento_cartao"), [this](QDialog* consulta) {
        ScreenDriver c(consulta);
        EXPECT_EQ(consulta->windowTitle(), QStringLiteral("Consulta Movimento de Cartão de Crédito"));
        auto* grade = c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        ASSERT_EQ(grade->rowCount(), 1) << "from 15/06/2024 on, registered brands only";
        c.choose(QStringLiteral("cbo_campo"), QStringLiteral("Valor"));
        c.choose(QStringLiteral("cbo_operador"), QStringLiteral("Maior"));
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("80")).enter();
        ASSERT_EQ(grade->rowCount(), 4);
        EXPECT_EQ(grade->item(1, 4)->text(), QStringLiteral("VISA")) << "by issue date, card, amount";
        EXPECT_EQ(grade->item(1, 6)->text(), QStringLiteral("80,50"));
        EXPECT_EQ(grade->item(2, 4)->text(), QStringLiteral("AMEX"));
        ui.expectMessage(QStringLiteral("Condição inválida."));
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("80 OR 1=1")).enter();
        EXPECT_EQ(grade->rowCount(), 4) << "the condition is a value, never SQL";
        c.choose(QStringLiteral("cbo_campo"), QStringLiteral("Empresa"));
        c.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("1")).enter();
        EXPECT_EQ(grade->rowCount(), 4);
        c.dblClick(QStringLiteral("MSFlexGrid1"), 2, 0);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("14/06/2024"));
    EXPECT_EQ(lista(d, "cbo_periodo"), QStringLiteral("2"));
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("150,00"));
    ui.expectModal(QStringLiteral("consulta_movimento_cartao"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        EXPECT_EQ(c.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("1")) << "the saved condition";
        c.key(Qt::Key_F6);
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("150,00"));
}

// --- Two new cards of one day and shift at once ---------------------------------------------------

// Till 1 saves a new card of 15/01/2024 shift 1 of 10,00 and is held inside its save after the
// save's first statement, while till 2 saves one of 20,00 of the same day and shift.
TEST(CartaoNovoFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    instalacao(filho.root);
    movimento_cartao_credito tela;
    ScreenDriver d(&tela);
    d.key(Qt::Key_F2);
    d.replace(QStringLiteral("txtDataEmissao"), QStringLiteral("15012024"));
    digita(d, "1", caixa == 1 ? "10" : "20");
    if (caixa == 2) {
        kvt::test::rodaEnquantoSegurado([&] { d.key(Qt::Key_F11); });
    } else {
        kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
        d.key(Qt::Key_F11);
        kvt::db::cConexao::setStatementProbe(nullptr);
        EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
    }
    EXPECT_EQ(tela.estado(), movimento_cartao_credito::Estado::Incluindo) << "saved, the next card started";
}

TEST_F(MovimentoCartao, TwoNewCardsOfOneDayAndShiftAtOnceTakeTwoNumbersEachWithItsEntry)
{
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("CartaoNovoFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    QStringList cartao, lancamento;
    for (const QString& c : cartoes()) cartao << c.section(u'|', 3, 3) + u'|' + c.section(u'|', 6, 6) + u'|' + c.section(u'|', 8, 8);
    for (const QString& l : pista())
        lancamento << l.section(u'|', 1, 2) + u'|' + l.section(u'|', 9, 9) + u'|' + l.section(u'|', 12, 16);
    EXPECT_EQ(cartao, (QStringList{QStringLiteral("1|10|1"), QStringLiteral("2|20|2")})) << "the held till's first";
    EXPECT_EQ(lancamento, (QStringList{QStringLiteral("1|10|11|CAR01|@|1|@|"), QStringLiteral("2|20|12|CAR01|@|2|@|")}))
        << "each till's entry names its own card";
}

}  // namespace
