// The received cheques from the program's start on the demo: a cheque in collection found by its
// lookup, their list with the register's total, a returned cheque found by F5, the list of the
// settled cheques of the last weeks; and a cheque the forecourt cash program asks for.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QPointer>
#include <QComboBox>
#include <QProcess>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Follows received cheques through their lookups and lists, then takes a cheque on behalf of the
// forecourt cash program. In the first test each F5 opens a modal lookup whose handler picks a
// row, and the field filled on the calling screen shows that the choice came back. In the second,
// a QProcess stands for the cash program: its call opens the cheque screen, the cheque is posted
// to MovimentoCaixaPista, and the process is checked once the screen closes.
class ChequesDevolvidosPrograma : public ProgramaAbertoTest {
protected:
    // Shared by both reports of the first test. It binds to the base class's ui, which is already
    // built because base members come before these.
    RespostasRelatorio respostas{ui};
};

TEST_F(ChequesDevolvidosPrograma, CollectionAndReturnedChequesFoundByTheirLookupsAndListed)
{
    entra(QStringLiteral("DIRETORIA"), QStringLiteral("2222"));
    ScreenDriver principal(janela.get());

    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Cheques em Cobrança")));
    QWidget* tela = aberta(QStringLiteral("movimento_cheque_cobranca"));
    ASSERT_TRUE(tela);
    ScreenDriver c(tela);
    // Runs inside the F5 call below. A failed ASSERT in here leaves only the handler, not the
    // test, which goes on to the checks after F5.
    ui.expectModal(QStringLiteral("consulta_cheque_cobranca"), [](QDialog* consulta) {
        ScreenDriver l(consulta);
        auto* grade = l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        ASSERT_EQ(grade->rowCount(), 2) << "the drawers whose name holds a blank";
        l.focus(QStringLiteral("MSFlexGrid1"));
        // One Down before Enter, so the row is reached by moving in the grid and not merely
        // accepted as the starting one; it must be cheque 000319.
        l.key(Qt::Key_Down).enter();
    });
    c.key(Qt::Key_F5);
    EXPECT_EQ(c.get<QLineEdit>(QStringLiteral("txt_cheque"))->text(), QStringLiteral("000319"));
    c.click(QStringLiteral("cmd_sair"));

    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Relação dos Cheques em Cobrança")));
    tela = aberta(QStringLiteral("relatorio_cheque_cobranca"));
    ASSERT_TRUE(tela);
    ScreenDriver r(tela);
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    r.key(Qt::Key_F9);
    const auto soma = gConexao->AbreRecordset(QStringLiteral("SELECT SUM(Valor), COUNT(*) FROM Cheque_Cobranca WHERE Empresa = 1"));
    // Sum, caption and count are matched as one piece of the total line, so the figures can't be
    // met by amounts elsewhere in the report. The count takes five places: 3 would be four blanks
    // and a 3.
    EXPECT_TRUE(respostas.roteiro.contains(
        (Format(soma.at(0, 0).toCurrency(), QStringLiteral("##,###,##0.00")) + QStringLiteral(" | ** NÚMERO DE CHEQUES") +
         Format(soma.at(0, 1).toInt(), QStringLiteral("####")).rightJustified(5))
            .toLatin1()));
    r.click(QStringLiteral("cmd_sair"));

    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Cheques Devolvidos")));
    tela = aberta(QStringLiteral("movimento_cheque_devolvido"));
    ASSERT_TRUE(tela);
    ScreenDriver dv(tela);
    ui.expectModal(QStringLiteral("consulta_cheque_devolvido"), [](QDialog* consulta) {
        ScreenDriver l(consulta);
        // Typed in small letters on purpose or not, the condition has to find a drawer stored in
        // capitals, and only that one.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("maria")).enter();
        ASSERT_EQ(l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"))->rowCount(), 1);
        l.enter();
    });
    dv.key(Qt::Key_F5);
    EXPECT_EQ(dv.get<QLineEdit>(QStringLiteral("txt_emitente"))->text(), QStringLiteral("MARIA APARECIDA SOUZA"));
    dv.click(QStringLiteral("cmd_sair"));

    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Relação dos Cheques Baixados")));
    tela = aberta(QStringLiteral("lst_cheque_baixados"));
    ASSERT_TRUE(tela);
    ScreenDriver b(tela);
    // Dates go in as bare digits, 01052024 for 01/05/2024. Shifts 1 to 4 and all the cashes keep
    // the list from being narrowed by anything but the dates.
    b.replace(QStringLiteral("msk_data_i"), QStringLiteral("01052024"));
    b.replace(QStringLiteral("msk_data_f"), QStringLiteral("15062024"));
    b.replace(QStringLiteral("txt_periodo_i"), QStringLiteral("1"));
    b.replace(QStringLiteral("txt_periodo_f"), QStringLiteral("4"));
    b.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("0 - ** Todos os Caixas"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    b.key(QStringLiteral("cbo_tipo_movimento"), Qt::Key_F9);
    EXPECT_TRUE(respostas.roteiro.contains("MARIA APARECIDA SOUZA"));
    EXPECT_TRUE(respostas.roteiro.contains("TRANSPORTES ARAGUAIA LTDA"));
    EXPECT_TRUE(respostas.roteiro.contains("700,00")) << "the two settled cheques' total";
    b.click(QStringLiteral("cmd_sair"));
}

// The forecourt cash program asks for a cheque of its shift through the bridge: typed with the
// shift locked, posted to the cash of the call, and the program told when the screen closes.
TEST_F(ChequesDevolvidosPrograma, TheForecourtCashProgramAsksForAChequeOfItsShift)
{
    entra(QStringLiteral("DIRETORIA"), QStringLiteral("2222"));
    ScreenDriver principal(janela.get());
    // Taken before the call, so that the check at the end can show exactly one entry was added,
    // whatever the demo holds.
    const int entradas = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1")).toInt();
    QProcess kvtNet;
    // The fields of the call are parted by |@|. Its date must show up on the screen, and the shift
    // 2, user 9 and origin 4 read back from the table all match values sent here, so the entry
    // belongs to the call and not to the user logged in.
    InstalacaoDemo::pedeDaPista(*janela, principal, kvtNet, QStringLiteral("movimento_cheque"),
                                QStringLiteral("CaixaPista|@|Incluir|@|15/06/2024|@|2|@|2|@|1|@|1|@|4|@|9|@|"));
    // A QPointer turns null if the screen is deleted on closing, which lets the check after F12
    // look at it without touching a dead widget.
    QPointer<QWidget> tela = aberta(QStringLiteral("movimento_cheque"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtDataEmissao"))->text(), QStringLiteral("15/06/2024"));
    EXPECT_FALSE(d.control(QStringLiteral("cbo_periodo"))->isEnabled()) << "the shift is the program's";
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    // Nothing is clicked from here on: each Enter must carry the focus to the next field, and a
    // change in the tab order would send the values to the wrong ones.
    d.typeHere(QStringLiteral("420")).enter().typeHere(QStringLiteral("14072024")).enter();
    d.typeHere(QStringLiteral("99111333000155")).enter();
    d.typeHere(QStringLiteral("000874")).enter();
    // Two Enters accept the fields as they stand before the 1 is typed; the focus on cmd_ok
    // confirms that the whole form was walked.
    d.enter().enter().typeHere(QStringLiteral("1")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.key(Qt::Key_F11);
    EXPECT_TRUE(tela->isVisible()) << "the next cheque of the shift";
    // Looked up by the cheque's number as the document, on the day given by the call.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Periodo, [Codigo do Usuario], Origem FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ?"
                       " AND [Numero do Documento] = '000874'"),
        {QDate(2024, 6, 15)});
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toInt(), 2);
    EXPECT_EQ(rs.at(0, 1).toInt(), 9);
    EXPECT_EQ(rs.at(0, 2).toInt(), 4);
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1")).toInt(),
              entradas + 1);
    d.key(Qt::Key_F12);
    // Closing may either delete the screen or just hide it, and both are accepted.
    EXPECT_TRUE(!tela || !tela->isVisible());
    // Comes after the screen has closed, since that is when the waiting program is told.
    InstalacaoDemo::confereFimDaPista(kvtNet);
}

}  // namespace
