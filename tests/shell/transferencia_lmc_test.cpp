// The main window's "&Transfere p/ LMC": the user "L.M.C." logs in through the change of user, and
// the button copies the company's new cash records into the LMC set once, the pump movement with
// one period per nozzle and day and its totalizers chained; nothing new, nothing copied again.

#include "platform/db/conexao.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "records/cUsuario.h"
#include "shell/frm_identificacao.h"
#include "shell/kvt_senha.h"
#include "sessao_fixture.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kvt::test;
using kvt::shell::menu_personalizado;

namespace {

// Each test starts with company 1 and the user whose login is played when the window is shown.
// bomba() writes the source rows through the record class, while lmc() and conta() read the
// outcome with SQL, so what the button copied is checked apart from the window.
class TransfereParaLmc : public SessaoTest {
protected:
    ScriptedUi ui;

    void SetUp() override
    {
        SessaoTest::SetUp();
        empresa(1, QStringLiteral("POSTO UM"));
        cUsuario u;
        u.Codigo = 7;
        u.Nome = QStringLiteral("L.M.C.");
        u.Situacao = QStringLiteral("A");
        // The record holds the encoded password, while entraComoLmc() types the plain digits; the
        // two must stay the same password or the login fails.
        u.Senha = CodificaSenha(QStringLiteral("6666"));
        u.NivelAcesso = 2;
        ASSERT_TRUE(u.Incluir());
    }
    // The clerk's login on the identification screen.
    static void entraComoLmc(QDialog* tela)
    {
        // The function is static so that its address can be handed to expectModal() as a plain
        // callback taking the dialog.
        ScreenDriver d(tela);
        d.choose(QStringLiteral("dtcbo_usuario"), QStringLiteral("L.M.C.")).enter();
        d.typeHere(QStringLiteral("6666")).enter();
    }
    // Adds one period of nozzle 1. The closing totalizer is worked out here, 1000 + 100 = 1100,
    // but the opening is taken as given, so the caller must pass the previous closing to keep the
    // chain.
    void bomba(const QDate& data, int periodo, int abertura, int saida)
    {
        cMovimentoBomba m;
        m.Empresa = 1;
        m.Data = data;
        m.Periodo = periodo;
        m.CodigoBomba = 1;
        m.SubCaixa = 999;
        m.Abertura = kvt::Currency(abertura);
        m.QuantidadeSaida = kvt::Currency(saida);
        m.Encerrante = m.Abertura + m.QuantidadeSaida;
        // The blank after the G is part of the stored value, and the tank measurement in the test
        // uses the same two characters.
        m.TipoCombustivel = QStringLiteral("G ");
        m.NumeroTanque = 1;
        m.NumeroIlha = 1;
        ASSERT_TRUE(m.Incluir()) << db->lastError().toStdString();
    }
    // Gives each copied row as day|opening|closing|quantity, in date and period order, so a whole
    // list can be compared at once.
    QStringList lmc()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Data, Abertura, Encerrante, [Quantidade da Saida] FROM "
                                                         "Movimento_Bomba_LMC WHERE Empresa = 1 ORDER BY Data, Periodo"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u'|' + rs.at(r, 1).toCurrency().toPlainString() +
                       u'|' + rs.at(r, 2).toCurrency().toPlainString() + u'|' + rs.at(r, 3).toCurrency().toPlainString();
        return out;
    }
    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }
};

TEST_F(TransfereParaLmc, NewCashRecordsAreCopiedOnceWithTheirPeriodsJoined)
{
    // The four periods chain without a gap: 1000 to 1100, 1100 to 1150, 1150 to 1170 and 1170 to
    // 1200.
    bomba(QDate(2024, 6, 10), 1, 1000, 100);
    bomba(QDate(2024, 6, 10), 2, 1100, 50);
    bomba(QDate(2024, 6, 11), 1, 1150, 20);
    bomba(QDate(2024, 6, 11), 2, 1170, 30);
    cMedicaoCombustivel med;
    med.Empresa = 1;
    med.Data = QDate(2024, 6, 11);
    med.NumeroTanque = 1;
    med.TipoCombustivel = QStringLiteral("G ");
    med.Quantidade = kvt::Currency(4000);
    ASSERT_TRUE(med.Incluir()) << db->lastError().toStdString();

    // The program's start: the main window asks for the login as it is shown.
    gEmpresa = 1;
    menu_personalizado w;
    // The answer is queued before show(), because the dialog is modal and must find it ready when
    // it opens.
    ui.expectModal(QStringLiteral("frm_identificacao"), &TransfereParaLmc::entraComoLmc);
    w.show();
    QCoreApplication::processEvents();
    ScreenDriver d(&w);
    // These two are ASSERTs since the click below means nothing without the right user and a
    // visible button.
    ASSERT_EQ(gNomeUsuario, u"L.M.C.");
    ASSERT_FALSE(w.cmdTransfereDadosLMC->isHidden());
    gNomeEmpresa = QStringLiteral("POSTO UM");   // the company of the session

    ui.expectMessage(QStringLiteral("A empresa POSTO UM\nTeve dados novos transferidos para o L.M.C."));
    d.click(QStringLiteral("cmdTransfereDadosLMC"));
    EXPECT_EQ(ui.messages().size(), 1u) << "no set showed a message of its own";
    // Day 10 opens with period 1 at 1000, closes with period 2 at 1150 and sells 100 + 50 = 150;
    // day 11 goes from 1150 to 1200 and sells 20 + 30 = 50.
    EXPECT_EQ(lmc(), (QStringList{QStringLiteral("10/06|1000|1150|150"), QStringLiteral("11/06|1150|1200|50")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivelLMC WHERE Empresa = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 10 AND Observacao = "
                                   "'Empresa:1 A Partir de:01/01/1900'")),
              1)
        << "the pump movement";
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 10 AND Observacao = "
                                   "'Empresa:1 A Partir de:11/06/2024'")),
              1)
        << "the measurements, from their first reading to copy";

    ui.expectMessage(QStringLiteral("A empresa POSTO UM\nNão tem dados novos à serem transferidos para o L.M.C."));
    d.click(QStringLiteral("cmdTransfereDadosLMC"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Transferência Não Efetuada!"));
    // The second click must leave both sets at their earlier sizes, two days of pump movement and
    // one measurement.
    EXPECT_EQ(lmc().size(), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MedicaoCombustivelLMC WHERE Empresa = 1")), 1);

    // A new day in the cash set: the last day copied is brought again whole, and joined again.
    bomba(QDate(2024, 6, 12), 1, 1200, 10);
    ui.expectMessage(QStringLiteral("Teve dados novos transferidos para o L.M.C."));
    d.click(QStringLiteral("cmdTransfereDadosLMC"));
    // Day 11 still reads 50: copying it again must replace its row, neither doubling the quantity
    // nor adding a second line. Day 12 has one period, so 1200 + 10 = 1210.
    EXPECT_EQ(lmc(), (QStringList{QStringLiteral("10/06|1000|1150|150"), QStringLiteral("11/06|1150|1200|50"),
                                  QStringLiteral("12/06|1200|1210|10")}));
    w.hide();
}

}  // namespace
