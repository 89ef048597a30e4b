// The bulk card settlement as the office runs it: the dates proposed from the whole table, the
// checks, a range settled with its anticipation, settled again (nothing left) and reversed.

#include "cartao_fixture.h"

#include "platform/clock.h"
#include "receivables/baixa_cartao.h"
#include "platform/db/conexao.h"
#include "../devices/child_process.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <csignal>

namespace {

using kvt::receivables::baixa_cartao;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Seeds four open cards whose dates and amounts tell the cases apart. The range 01/06 to 07/06
// used below holds the 100 and the 50, so 150,00 in all, while the 70 of 08/06 and the other
// station's 999 fall outside it.
class BaixaCartao : public kvt::test::CartaoTest {
protected:
    void SetUp() override
    {
        CartaoTest::SetUp();
        cartao(1, QDate(2024, 6, 1), "1", 1, 1, "100", "3.5", 0, QDate(2024, 7, 1));
        // The one row the AMEX choice picks out later. It is also the earliest to fall due, 30/06,
        // though not the earliest issued, so the two date bases give different first dates.
        cartao(1, QDate(2024, 6, 2), "2", 1, 3, "50", "5", 0, QDate(2024, 6, 30));
        cartao(1, QDate(2024, 6, 8), "1", 1, 1, "70", "3.5", 0, QDate(2024, 7, 8));
        // Holds both the earliest issue date and the latest due date, so the proposed dates only
        // come out right if they are read across stations.
        cartao(2, QDate(2024, 5, 20), "1", 1, 1, "999", "3.5", 0, QDate(2024, 8, 2));   // another station
    }
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    QStringList baixados()
    {
        // The fixed sort is what lets the tests pick a card by index: 0 is 01/06, 1 is 02/06, 2 is
        // 08/06 and 3 is the other station's. A missing anticipation date shows as an empty field
        // between two bars.
        return rows(QStringLiteral("SELECT Empresa, [Data de Emissao], Baixado, [Usuario da Baixa], [Data da Antecipacao],"
                                   " [Taxa de Antecipacao] FROM Movimento_Cartao_Credito ORDER BY Empresa, [Data de Emissao]"));
    }
};

TEST_F(BaixaCartao, TheDatesComeFromTheWholeTableAndTheChecksRefuseInOrder)
{
    baixa_cartao tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Cartão de Crédito"));
    EXPECT_EQ(texto(d, "msk_data_inicial"), QStringLiteral("20/05/2024")) << "every station's earliest";
    EXPECT_EQ(texto(d, "msk_data_final"), QStringLiteral("08/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_cartao_credito"));
    // Switching the basis to the due date proposes both ends again: 30/06 comes from the 50 card
    // and 02/08 from the other station's.
    d.click(QStringLiteral("opt_vencimento"));
    EXPECT_EQ(texto(d, "msk_data_inicial"), QStringLiteral("30/06/2024"));
    EXPECT_EQ(texto(d, "msk_data_final"), QStringLiteral("02/08/2024"));
    struct Caso {
        const char* inicial;
        const char* final_;
        const char* antecipacao;
        const char* taxa;
        const char* mensagem;
        const char* foco;
    };
    // Each case passes the checks before it and fails at the next field, so the list fixes their
    // order. In the first, 31/02 is no date and the final date is blank too, yet only the initial
    // date is complained of.
    for (const Caso c : {Caso{"310224", "", "", "", "Informe a data da inicial.", "msk_data_inicial"},
                         Caso{"01062024", "3106", "", "", "Informe a data da final.", "msk_data_final"},
                         Caso{"10062024", "01062024", "", "", "A data final deve ser maior ou igual a 10/06/2024.", "msk_data_final"},
                         Caso{"01062024", "10062024", "1506", "", "Informe uma data de antecipação válida.", "mskDataAntecipacao"},
                         Caso{"01062024", "10062024", "15062024", "0", "Informe o percentual da taxa administrativa.",
                              "txtTaxaAdministrativa"},
                         // A text that is no rate is not read as some other rate.
                         Caso{"01062024", "10062024", "15062024", "2,5,1", "Informe o percentual da taxa administrativa.",
                              "txtTaxaAdministrativa"}}) {
        SCOPED_TRACE(c.mensagem);
        d.replace(QStringLiteral("msk_data_inicial"), QString::fromLatin1(c.inicial));
        d.replace(QStringLiteral("msk_data_final"), QString::fromLatin1(c.final_));
        d.replace(QStringLiteral("mskDataAntecipacao"), QString::fromLatin1(c.antecipacao));
        d.replace(QStringLiteral("txtTaxaAdministrativa"), QString::fromLatin1(c.taxa));
        // Settling and reversing must refuse the same input with the same message and send the
        // focus to the same field. The message is announced before the click because it appears
        // while the click is being handled.
        for (const char* botao : {"cmd_baixa", "cmd_estornar"}) {
            ui.expectMessage(QString::fromUtf8(c.mensagem));
            d.click(QString::fromLatin1(botao));
            EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        }
    }
    // Six cases on two buttons make twelve refused clicks, and the first card still has no
    // settlement, user, date or rate.
    EXPECT_EQ(baixados().value(0), QStringLiteral("1|01/06/2024|0|0||0"));
}

TEST_F(BaixaCartao, ARangeIsSettledWithItsAnticipationOnceAndReversed)
{
    baixa_cartao tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01062024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("07062024"));
    d.choose(QStringLiteral("cbo_cartao_credito"), QStringLiteral("Todos os Cartões"));
    d.replace(QStringLiteral("mskDataAntecipacao"), QStringLiteral("14062024"));
    // Typed with a point, the rate is rewritten as 2,50 on Enter, which also moves the focus to
    // the settle button. That is why the space bar alone starts the settlement below.
    d.focus(QStringLiteral("txtTaxaAdministrativa")).typeHere(QStringLiteral("2.5")).enter();
    EXPECT_EQ(texto(d, "txtTaxaAdministrativa"), QStringLiteral("2,50"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_baixa"));
    // 150,00 is 100 plus 50; the 70 card is a day past the end of the range. The question has to
    // be answered yes before the closing message can follow.
    ui.expectMessage(QStringLiteral("No período informado tem R$ 150,00 em cartão à ser baixado.\r\n\nDeseja realmente baixá-los?"),
                     ui::vbYes)
        .expectMessage(QStringLiteral("Baixa de cartão concluida!"));
    d.key(Qt::Key_Space);
    EXPECT_EQ(baixados(), (QStringList{QStringLiteral("1|01/06/2024|1|3|14/06/2024|2.5"), QStringLiteral("1|02/06/2024|1|3|14/06/2024|2.5"),
                                       QStringLiteral("1|08/06/2024|0|0||0"), QStringLiteral("2|20/05/2024|0|0||0")}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    // Codigo breaks the tie between the two rows with Linha 1, so the range (18) comes before the
    // result (22), and the second line of the 18 text comes last.
    const QStringList auditoria = rows(QStringLiteral("SELECT Linha, Operacao, Observacao FROM Auditoria WHERE Operacao IN (18, 22) ORDER BY Linha, Codigo"));
    EXPECT_EQ(auditoria, (QStringList{QStringLiteral("1|18|Data Emissão:01/06/2024 a 07/06/2024 Cartão:Todos os Cartões"),
                                      QStringLiteral("1|22|Baixa de cartão concluida! Total:150,00 Cartões:2"),
                                      QStringLiteral("2|18|Data Antecipação:14/06/2024 Taxa ADM:2,50")}));
    // Settling the same range again finds nothing open.
    ui.expectMessage(QStringLiteral("Não existe cartão à ser baixado no período informado!"));
    // Only the refusal is announced here: with no open amount the question is not asked.
    d.click(QStringLiteral("cmd_baixa"));
    // One brand of the range reversed, then the rest.
    d.choose(QStringLiteral("cbo_cartao_credito"), QStringLiteral("AMEX"));
    // 50,00 is the AMEX card alone, although the 100 card in the same range is settled too.
    ui.expectMessage(QStringLiteral("No período informado tem R$ 50,00 em cartão baixado à ser estornado.\r\n\nDeseja realmente estornar?"),
                     ui::vbYes)
        .expectMessage(QStringLiteral("Estorno de cartão concluido!"));
    d.click(QStringLiteral("cmd_estornar"));
    // Reversing clears the user, the anticipation date and the rate along with the flag, so the
    // row reads as it did when seeded.
    EXPECT_EQ(baixados().value(1), QStringLiteral("1|02/06/2024|0|0||0"));
    EXPECT_EQ(baixados().value(0), QStringLiteral("1|01/06/2024|1|3|14/06/2024|2.5"));
    EXPECT_TRUE(d.control(QStringLiteral("cmd_baixa"))->isEnabled());
    // The 100 card is still settled at this point, so finding nothing shows that the search keeps
    // to the chosen brand.
    ui.expectMessage(QStringLiteral("Não existe cartão baixado à ser estornado no período informado!"));
    d.click(QStringLiteral("cmd_estornar"));
    d.choose(QStringLiteral("cbo_cartao_credito"), QStringLiteral("Todos os Cartões"));
    // A rate without an anticipation date settles without one.
    d.replace(QStringLiteral("mskDataAntecipacao"), QString());
    // Every brand is chosen again but only 50,00 is open, because the 100 card was never reversed.
    ui.expectMessage(QStringLiteral("No período informado tem R$ 50,00 em cartão à ser baixado.\r\n\nDeseja realmente baixá-los?"),
                     ui::vbYes)
        .expectMessage(QStringLiteral("Baixa de cartão concluida!"));
    d.click(QStringLiteral("cmd_baixa"));
    EXPECT_EQ(baixados().value(1), QStringLiteral("1|02/06/2024|1|3||0"));
}

// A settlement's process killed after each of its statements, as a power cut would stop it.
int gComandosAteMatar = 0;
// Counts down once per probe call and kills the process on reaching zero; at zero or below it does
// nothing. SIGKILL cannot be caught, so no destructor or rollback code runs in the dying process.
void mataNoComando(bool)
{
    if (gComandosAteMatar > 0 && --gComandosAteMatar == 0) ::raise(SIGKILL);
}

TEST_F(BaixaCartao, ASettlementKilledAtEachStatementSettlesTheWholeRangeOrNothing)
{
    int mortes = 0;
    // Each round lets the settlement get one statement further. The loop ends when a child
    // outlives its count, and the bound of 20 only stops it running on.
    for (int comando = 1; comando < 20; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        // Opens the cards again for each round, since a child killed after its commit leaves both
        // settled.
        db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cartao_Credito SET Baixado = 0, [Usuario da Baixa] = 0"));
        const auto fim = kvt::test::inChild([&] {
            // The child works on a connection of its own and points the global one at it, so its
            // death ends that session and not the parent's.
            auto con = db.another();
            gConexao = con.get();
            baixa_cartao tela;
            tela.setUpdatesEnabled(false);
            ScreenDriver d(&tela);
            d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01062024"));
            d.replace(QStringLiteral("msk_data_final"), QStringLiteral("07062024"));
            ui.allowMessage(QStringLiteral("Deseja realmente baixá-los?"), ui::vbYes)
                .allowMessage(QStringLiteral("Baixa de cartão concluida!"));
            // Armed only once the screen is built and the dates are typed, so the count covers the
            // statements of the click and not those of opening the screen.
            gComandosAteMatar = comando;
            kvt::db::cConexao::setStatementProbe(mataNoComando);
            d.click(QStringLiteral("cmd_baixa"));
            // Removed before the screen and connection are torn down, so that a count not yet used
            // up cannot kill the child there.
            kvt::db::cConexao::setStatementProbe(nullptr);
            // A failed expectation in the child is not seen by the parent's test run, so it
            // travels back as exit code 1.
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const int baixadas = db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Baixado <> 0")).toInt();
        // The range holds two cards, so a count of 1 would be a settlement cut in half.
        EXPECT_TRUE(baixadas == 0 || baixadas == 2) << baixadas;
        // The child finished by itself, so the count was larger than the number of statements:
        // this round must have settled both cards, and there is nothing further to cut.
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(baixadas, 2);
            break;
        }
        ++mortes;
    }
    // Without this a probe that never fired would pass: the first child would finish, settle both
    // cards and end the loop with no kill at all.
    EXPECT_GE(mortes, 3);
}

// Held once, after its total and its audit row, before its settlement, until the other station
// has settled the same range.
int gComandosAteSegurar = 0;
void seguraAntesDaBaixa(bool)
{
    // Outside a transaction it holds no lock: it waits for the other's whole settlement.
    if (gComandosAteSegurar > 0 && --gComandosAteSegurar == 0) {
        // Marked before waiting, as the other station settles only while this one is known to be
        // held.
        kvt::test::marcaPortao(QStringLiteral("segurado"));
        EXPECT_TRUE(kvt::test::esperaPortao(QStringLiteral("feito")));
    }
}

// The body of both child stations, started by name from the test below, so the suite and test
// names must match the string there. Station 2 settles while the other is held; in an ordinary run
// with no station number it skips.
TEST(BaixaCartaoDoisFilhos, Estacao)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    baixa_cartao tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01062024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("07062024"));
    // Both read the same open amount and are asked about it; the held one is told it found none
    // left to settle.
    filho.ui.expectMessage(QStringLiteral("No período informado tem R$ 150,00 em cartão à ser baixado."), ui::vbYes)
        .expectMessage(caixa == 2 ? QStringLiteral("Baixa de cartão concluida!")
                                  : QStringLiteral("Não existe cartão à ser baixado no período informado!"));
    if (caixa == 2) {
        kvt::test::rodaEnquantoSegurado([&] { d.click(QStringLiteral("cmd_baixa")); });
        return;
    }
    // Two statements, the total and the audit row, go through before the hold, so the open amount
    // has been read but no card settled.
    gComandosAteSegurar = 2;
    kvt::db::cConexao::setStatementProbe(seguraAntesDaBaixa);
    d.click(QStringLiteral("cmd_baixa"));
    kvt::db::cConexao::setStatementProbe(nullptr);
    // Zero shows the hold was reached; otherwise the two settlements might simply have run one
    // after the other.
    EXPECT_EQ(gComandosAteSegurar, 0);
}

TEST_F(BaixaCartao, TwoStationsSettlingOneRangeAtOnceSettleEachCardOnce)
{
    // Created before the children start, because they meet through it.
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("BaixaCartaoDoisFilhos.Estacao"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    // The station that went on first settled them all; the held one's settlement found none open.
    EXPECT_EQ(baixados(), (QStringList{QStringLiteral("1|01/06/2024|1|12||0"), QStringLiteral("1|02/06/2024|1|12||0"),
                                       QStringLiteral("1|08/06/2024|0|0||0"), QStringLiteral("2|20/05/2024|0|0||0")}));
    // Each audits what it settled itself.
    EXPECT_EQ(rows(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 22 ORDER BY Observacao")),
              (QStringList{QStringLiteral("Baixa de cartão concluida! Total:0,00 Cartões:0"),
                           QStringLiteral("Baixa de cartão concluida! Total:150,00 Cartões:2")}));
}

}  // namespace
