// Drive mapping over folders of the drive root, the host services, the group-portal state and
// the about box.

#include "platform/net.h"
#include "platform/paths.h"
#include "records/cParametro.h"
#include "shell/kvt_rede.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using kvt::shell::frm_sobre;

// Shares and drives are folders under root here, so mapping a drive can be checked by writing
// through the share path and reading through the drive letter. The settings file named in SetUp
// can send a share to another folder. The remaining tests work on global state (company, LMC flag,
// host substitutes), which is reset around each test because it would otherwise carry over.
class Rede : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    }
    void TearDown() override
    {
        // Drops the host name and address set by a test, so later tests do not see them.
        kvt::net::setForTest({}, {});
        ResetaVariaveisGlobais();
    }
    QList<QPair<int, QString>> auditoria()
    {
        QList<QPair<int, QString>> r;
        // Limited to the rows of frm_sobre, so entries written by other programs do not disturb
        // the row counts.
        auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Operacao, Observacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo"),
                                    {QStringLiteral("frm_sobre")});
        for (; !rs.eof(); rs.moveNext()) r << qMakePair(rs.field("Operacao").toInt(), rs.field("Observacao").toString());
        return r;
    }
};

TEST_F(Rede, MappingAShareLinksTheDriveToItsDefaultMountPoint)
{
    // Writing the file also creates the share's folder, which is what makes the share count as
    // mounted without any entry in the settings file.
    root.write(QStringLiteral("\\\\servidor\\C\\Varneto.Net\\banco.txt"), "dados");
    cMapeamentoRede m;
    EXPECT_FALSE(m.ConsultaConexao(QStringLiteral("S")));
    ASSERT_TRUE(m.CriaConexao(QStringLiteral("\\\\servidor\\C"), QString(), QStringLiteral("S")));
    EXPECT_EQ(m.resultado(), cMapeamentoRede::Sucesso);
    EXPECT_TRUE(m.ConsultaConexao(QStringLiteral("S")));
    EXPECT_EQ(root.read(QStringLiteral("S:\\Varneto.Net\\banco.txt")), QByteArray("dados"));
}

TEST_F(Rede, MountPointFromTheSettingsFile)
{
    // Lies outside root, so the marker can be reached through T: only if the folder named in the
    // settings was used.
    QTemporaryDir montado;
    QFile f(montado.path() + "/marca.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ok");
    f.close();
    // The key is "Compartilhamento " followed by the share's full name, and the value is the
    // folder where it is mounted.
    GravaIni(QStringLiteral("REDE"), QStringLiteral("Compartilhamento \\\\servidor\\D"), montado.path(), gArquivoIni);
    cMapeamentoRede m;
    ASSERT_TRUE(m.CriaConexao(QStringLiteral("\\\\servidor\\D"), QString(), QStringLiteral("T:")));
    EXPECT_EQ(root.read(QStringLiteral("T:\\marca.txt")), QByteArray("ok"));
    // Mapping again replaces the link.
    EXPECT_TRUE(m.CriaConexao(QStringLiteral("\\\\servidor\\D"), QString(), QStringLiteral("T")));
}

TEST_F(Rede, AShareThatIsNotMountedIsNotConnected)
{
    cMapeamentoRede m;
    EXPECT_FALSE(m.CriaConexao(QStringLiteral("\\\\outro\\C"), QString(), QStringLiteral("U")));
    EXPECT_EQ(m.resultado(), cMapeamentoRede::CompartilhamentoInexistente);
    EXPECT_FALSE(m.ConsultaConexao(QStringLiteral("U")));
}

TEST_F(Rede, ALocalDriveWithFilesIsNeverReplaced)
{
    // The share exists, so the refusal below can only come from the drive being occupied.
    root.write(QStringLiteral("\\\\servidor\\C\\x.txt"), "remoto");
    root.write(QStringLiteral("V:\\local.txt"), "local");
    cMapeamentoRede m;
    EXPECT_FALSE(m.CriaConexao(QStringLiteral("\\\\servidor\\C"), QString(), QStringLiteral("V")));
    EXPECT_EQ(m.resultado(), cMapeamentoRede::DriveEmUso);
    EXPECT_EQ(root.read(QStringLiteral("V:\\local.txt")), QByteArray("local"));
    EXPECT_TRUE(m.ConsultaConexao(QStringLiteral("V")));   // reachable, as a local folder
}

TEST_F(Rede, MappedShareGoneAwayIsNotConnected)
{
    root.write(QStringLiteral("\\\\servidor\\E\\x.txt"), "x");
    cMapeamentoRede m;
    ASSERT_TRUE(m.CriaConexao(QStringLiteral("\\\\servidor\\E"), QString(), QStringLiteral("W")));
    // The share's folder goes while the mapping itself is left alone. The same object then answers
    // false, so the connection is checked at each question and not remembered from CriaConexao.
    QDir(root.local(QStringLiteral("\\\\servidor\\E"))).removeRecursively();
    EXPECT_FALSE(m.ConsultaConexao(QStringLiteral("W")));
}

TEST_F(Rede, HostNameAndAddress)
{
    kvt::net::setForTest(QStringLiteral("CAIXA1"), QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(IniciaSockets());
    EXPECT_EQ(BuscaNomeHost(), QStringLiteral("CAIXA1"));
    EXPECT_EQ(BuscaEnderecoIP(), QStringLiteral("10.0.0.5"));
    FinalizaSockets();
}

TEST_F(Rede, GroupPortalStateOnAndOff)
{
    gEmpresa = 2;
    cParametro p;
    // Has to equal gEmpresa, as the parameter is looked up for the current company; its
    // ValorInteiro then becomes gEmpresaGlobal.
    p.Empresa = 2;
    p.Nome = QStringLiteral("Empresa Global");
    p.ValorInteiro = 4417;
    ASSERT_TRUE(p.Incluir());

    QToolButton botao;
    QLabel painel;
    VerificacaoZuq zuq;
    zuq.AtivaVerificacaoZUQ(&botao, &painel);
    EXPECT_TRUE(zuq.ativa());
    EXPECT_EQ(gEmpresaGlobal, 4417);
    // The button's tip names what the next click will do, while the panel tells the present state,
    // so the two read as opposites.
    EXPECT_EQ(botao.toolTip(), QStringLiteral("Desativa verificação de comunicação com o ZUQ."));
    EXPECT_EQ(painel.text(), QStringLiteral("Verificando ZUQ"));
    EXPECT_EQ(painel.toolTip(), QStringLiteral("Verificando comunicação no ZUQ"));

    zuq.DesativaVerificacaoZUQ(&botao, &painel);
    EXPECT_FALSE(zuq.ativa());
    EXPECT_EQ(gEmpresaGlobal, 0);
    EXPECT_EQ(botao.toolTip(), QStringLiteral("Ativa verificação de comunicação com o ZUQ."));
    EXPECT_EQ(painel.text(), QStringLiteral("Não verificando ZUQ"));
    EXPECT_EQ(painel.toolTip(), QStringLiteral("Não está verificando comunicação no ZUQ"));
}

TEST_F(Rede, GroupPortalWithoutTheParameterKeepsZero)
{
    gEmpresa = 3;
    VerificacaoZuq zuq;
    // Null widgets are accepted in both directions, and switching off before ever switching on
    // does no harm.
    zuq.DesativaVerificacaoZUQ(nullptr, nullptr);
    zuq.AtivaVerificacaoZUQ(nullptr, nullptr);
    EXPECT_EQ(gEmpresaGlobal, 0);
    // The state turns active even without the parameter, so ativa() does not tell whether a global
    // company was found; gEmpresaGlobal does.
    EXPECT_TRUE(zuq.ativa());
}

TEST_F(Rede, AboutBoxCountsTheLmcFlag)
{
    gVersao = QStringLiteral("1008.08a");
    gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
    // Shared by both openings, so it captures nothing. The cast relies on expectModal handing over
    // the dialog named frm_sobre.
    auto fecha = [](QDialog* d) {
        auto* s = static_cast<frm_sobre*>(d);
        EXPECT_EQ(s->lblVersao->text(), QStringLiteral("Versão 1008.08a para Windows XP ao 7"));
        EXPECT_EQ(s->lbl_empresa->text(), QStringLiteral("POSTO CENTRAL"));
        kvt::test::expectAllHandlersWired(s);
        kvt::test::ScreenDriver(s).click(QStringLiteral("cmd_ok"));
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->result(), QDialog::Accepted);
    };
    ui.expectModal(QStringLiteral("frm_sobre"), fecha).expectModal(QStringLiteral("frm_sobre"), fecha);
    kvt::shell::AbreSobre();
    EXPECT_EQ(gFlagLmc, 1);
    kvt::shell::AbreSobre();
    // The flag is kept between openings, and the second one raises it by two, from 1 to 3, not by
    // one.
    EXPECT_EQ(gFlagLmc, 3);
}

TEST_F(Rede, AboutBoxOpenedOnceAndClickedOnceGivesTwo)
{
    ui.expectModal(QStringLiteral("frm_sobre"), [](QDialog* d) {
        kvt::test::ScreenDriver(d).click(QStringLiteral("Image2")).click(QStringLiteral("cmd_ok"));
    });
    kvt::shell::AbreSobre();
    EXPECT_EQ(gFlagLmc, 2);
    const auto rows = auditoria();
    // Stops here on a wrong count, since the lines below index both rows. The second row carries
    // the flag's value, 2, as its text.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_EQ(rows[1].first, 10);
    EXPECT_EQ(rows[1].second, QStringLiteral("2"));
}

TEST_F(Rede, AboutBoxTimersAnimateAndScroll)
{
    frm_sobre s;
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(s.Timer1->fire());
        // The pictures run from 1 to 5 and start over: the fifth tick gives 5, the sixth (6 - 1) %
        // 5 + 1 = 1. The timers are fired by hand, so no real time passes.
        EXPECT_EQ(s.figuraBomba(), (i - 1) % 5 + 1);
    }
    EXPECT_EQ(s.Timer1->interval(), 300);
    EXPECT_EQ(s.Timer2->interval(), 100);
    EXPECT_EQ(s.topoCreditos(), 600);
    for (int i = 0; i < 65; ++i) s.Timer2->fire();
    EXPECT_EQ(s.passoCreditos(), 65);
    // Each tick moves the credits up by 25: after 65 ticks the top is 600 - 1625 = -1025. The next
    // tick starts the count again at 0.
    EXPECT_EQ(s.topoCreditos(), 600 - 25 * 65);
    s.Timer2->fire();
    EXPECT_EQ(s.passoCreditos(), 0);
}

}  // namespace
