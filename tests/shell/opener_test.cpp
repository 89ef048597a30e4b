// The program opener: routing of program names, the registry, the refusals.

#include "records/cPrograma.h"
#include "sessao_fixture.h"
#include "shell/kvt_requisicoes.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using kvt::shell::Destino;

// Follows a program from its menu caption to where it opens. DestinoPrograma decides the
// destination from type, name, settings and folders; AbrePrograma finds the internal name in the
// catalogue and then sends a request to another program or opens a screen here; AbreFormulario
// opens a registered screen by name and applies the refusals. Requests are collected in
// requisicoes and open screens are read from telasAbertas, so a test can prove both what happened
// and what did not. A company must be chosen in gEmpresa before anything opens.
class Abridor : public kvt::test::SessaoTest {
protected:
    void SetUp() override
    {
        SessaoTest::SetUp();
        // With 0 here, both AbrePrograma and AbreFormulario would stop at the request to select a
        // company.
        gEmpresa = 1;
        // Plain widgets are enough: the rules tested go by the registered name and not by what the
        // screen contains.
        for (const char* nome : {"movimento_cupom_fiscal", "movimento_cupom_fiscal_auto", "Movimento_Nfce_Auto",
                                 "emissao_cupom_complementar", "movimento_bomba"})
            kvt::shell::registraTela(QString::fromLatin1(nome), [] { return new QWidget; });
    }
    void TearDown() override
    {
        // Opened screens stay in the list until they are deleted; one left over would show up in
        // the next test's abertas().
        for (QWidget* w : kvt::shell::telasAbertas()) delete w;
        SessaoTest::TearDown();
    }
    // Adds a catalogue row: type and menu caption are what AbrePrograma is called with, the
    // internal name is what it finds. ASSERT_TRUE leaves this helper but not the calling test,
    // which goes on with its failure recorded.
    void programa(int codigo, const char* tipo, const char* menu, const char* interno)
    {
        cPrograma p;
        p.Codigo = codigo;
        p.Tipo = QString::fromUtf8(tipo);
        p.NomeParaMenu = QString::fromUtf8(menu);
        p.NomeInterno = QString::fromUtf8(interno);
        ASSERT_TRUE(p.Incluir());
    }
    QStringList abertas()
    {
        QStringList l;
        for (QWidget* w : kvt::shell::telasAbertas()) l << w->objectName();
        // Sorted so that the order of opening does not matter. The sort is case-sensitive and puts
        // capitals first, hence Movimento_Nfce_Auto ahead of movimento_bomba in the expected
        // lists.
        l.sort();
        return l;
    }
};

TEST_F(Abridor, RouterRulesInTableOrder)
{
    struct Caso {
        const char* tipo;
        const char* programa;
        Destino destino;
    };
    // The first rule that fits wins. ConfiguracaoDiversa under CA goes to KvtNet although CA
    // otherwise sends any name, even an empty one, to KvtCadastro; swapping the two rules would
    // break the second row.
    const Caso casos[] = {
        {"MO", "ZTconsultaCheq", Destino::ProgramaCheque},
        {"CA", "ConfiguracaoDiversa", Destino::KvtNet},      // before the CA rule
        {"CA", "movimento_bomba", Destino::KvtCadastro},     // any name under CA
        {"CA", "", Destino::KvtCadastro},
        {"MO", "MovimentoCaixaPista", Destino::KvtNet},
        {"RE", "EmissaoPlanilhaCaixa", Destino::KvtCadastro},
        {"RE", "EmissaoVendaEcfResumida", Destino::KvtNet},
        {"MO", "mov_nota_abastecimento", Destino::Local},   // master-data program of the old build
        {"MO", "movimento_entrada_produto", Destino::Local}, // no KvtNet folder
        {"MO", "movimento_cupom_fiscal", Destino::Local},
        {"MO", "", Destino::Local},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(kvt::shell::DestinoPrograma(QLatin1String(c.tipo), QLatin1String(c.programa)), c.destino)
            << c.tipo << " " << c.programa;

    // With this setting on, mov_nota_abastecimento, which was Local in the table above, goes to
    // KvtCadastro.
    ini("KVT_CADASTRO", "Kvt_cadastro compilado no VB.NET", QStringLiteral("SIM"));
    // Any file will do, as it is the folder that counts: once it exists, movimento_entrada_produto
    // goes to KvtNet instead of staying Local.
    root.write(QStringLiteral("C:\\Varneto.Net\\KvtNet\\x.txt"), "x");
    EXPECT_EQ(kvt::shell::DestinoPrograma(QStringLiteral("MO"), QStringLiteral("mov_nota_abastecimento")), Destino::KvtCadastro);
    EXPECT_EQ(kvt::shell::DestinoPrograma(QStringLiteral("MO"), QStringLiteral("movimento_cheque_devolvido")),
              Destino::KvtCadastro);
    EXPECT_EQ(kvt::shell::DestinoPrograma(QStringLiteral("MO"), QStringLiteral("movimento_entrada_produto")), Destino::KvtNet);

    // The setting is read as the request writers read it: blanks and case do not count.
    ini("KVT_CADASTRO", "Kvt_cadastro compilado no VB.NET", QStringLiteral(" sim "));
    EXPECT_EQ(kvt::shell::DestinoPrograma(QStringLiteral("MO"), QStringLiteral("mov_nota_abastecimento")), Destino::KvtCadastro);
    EXPECT_TRUE(KvtCadastroVbNet());
    ini("KVT_CADASTRO", "Kvt_cadastro compilado no VB.NET", QStringLiteral("Nao"));
    EXPECT_EQ(kvt::shell::DestinoPrograma(QStringLiteral("MO"), QStringLiteral("mov_nota_abastecimento")), Destino::Local);
    // The value comes back in capitals: "Nao" is returned as "NAO".
    EXPECT_EQ(KvtCadastroCompiladoVbNet(), QStringLiteral("NAO"));
}

TEST_F(Abridor, CaptionBecomesProgramNameAndGoesToItsDestination)
{
    programa(1, "MO", "Caixa de Pista", "MovimentoCaixaPista");
    programa(2, "MO", "Movimento de Bombas", "movimento_bomba");
    programa(3, "CO", "Cheques", "ZTconsultaCheq");
    programa(4, "MO", "Abertura", "MovimentoAberturaCaixa");
    EXPECT_EQ(kvt::shell::Programa(QStringLiteral("MO"), QStringLiteral("Caixa de Pista")), u"MovimentoCaixaPista");

    // Given a value beforehand to show which calls clear it. The first three leave it alone; the
    // opening of the cash register, MovimentoAberturaCaixa, empties it.
    gStringChamada = QStringLiteral("antiga");
    kvt::shell::AbrePrograma(QStringLiteral("MO"), QStringLiteral("Caixa de Pista"));
    kvt::shell::AbrePrograma(QStringLiteral("CO"), QStringLiteral("Cheques"));
    // Without a catalogue row the internal name is empty, yet type CA alone is enough for a
    // destination, so a request with nothing after the colon is sent.
    kvt::shell::AbrePrograma(QStringLiteral("CA"), QStringLiteral("Teste"));   // not in the catalogue
    EXPECT_EQ(gStringChamada, u"antiga");
    kvt::shell::AbrePrograma(QStringLiteral("MO"), QStringLiteral("Abertura"));
    EXPECT_TRUE(gStringChamada.isEmpty());
    // Requests are listed in the order of the calls. ZTconsultaCheq travels as consultaCheq,
    // without its leading ZT.
    EXPECT_EQ(requisicoes, (QStringList{QStringLiteral("KvtNet:MovimentoCaixaPista"), QStringLiteral("ZunaTelvo:consultaCheq"),
                                        QStringLiteral("KvtCadastro:"), QStringLiteral("KvtNet:MovimentoAberturaCaixa")}));

    // A Local destination opens the screen registered under the internal name instead of sending a
    // request.
    kvt::shell::AbrePrograma(QStringLiteral("MO"), QStringLiteral("Movimento de Bombas"));
    EXPECT_EQ(abertas(), QStringList{QStringLiteral("movimento_bomba")});
}

TEST_F(Abridor, NameWithoutScreenOrEmptyGetsAMessage)
{
    ui.expectMessage(QStringLiteral("O programa consulta_inexistente não está disponível"));
    // The blanks around the name are removed before the lookup, since the message shows it with
    // single spaces on both sides.
    EXPECT_EQ(kvt::shell::AbreFormulario(QStringLiteral(" consulta_inexistente ")), nullptr);
    ui.expectMessage(QStringLiteral("não corresponde a nenhum programa"));
    // Here the empty name ends in a message, unlike under CA: type MO has no destination of its
    // own and there is no screen without a name.
    kvt::shell::AbrePrograma(QStringLiteral("MO"), QStringLiteral("Sem Catálogo"));
    EXPECT_TRUE(abertas().isEmpty());
    EXPECT_TRUE(requisicoes.isEmpty());
}

TEST_F(Abridor, NoCompanyChosenStopsEverything)
{
    gEmpresa = 0;
    int foco = 0;
    // Takes a copy of the current hooks, changes one and puts the whole set back, so the others
    // keep working.
    kvt::shell::Companheiros c = kvt::shell::companheiros();
    c.focaEmpresa = [&foco] { ++foco; };
    kvt::shell::defineCompanheiros(c);
    ui.expectMessage(QStringLiteral("Selecione uma empresa!"));
    // CA would send a request even for a caption that is not in the catalogue, so the empty
    // requisicoes below shows that the company is checked before the routing.
    kvt::shell::AbrePrograma(QStringLiteral("CA"), QStringLiteral("Teste"));
    ui.expectMessage(QStringLiteral("Selecione uma empresa!"));
    EXPECT_EQ(kvt::shell::AbreFormulario(QStringLiteral("movimento_bomba")), nullptr);
    EXPECT_EQ(foco, 2);
    EXPECT_TRUE(requisicoes.isEmpty());
    EXPECT_TRUE(abertas().isEmpty());
}

TEST_F(Abridor, SecondFiscalCouponScreenRefused)
{
    QWidget* cupom = kvt::shell::AbreFormulario(QStringLiteral("movimento_cupom_fiscal_auto"));
    ASSERT_NE(cupom, nullptr);
    // Minimized on purpose: the refusal has to bring the open coupon screen back into view, which
    // is checked after the message.
    cupom->showMinimized();

    ui.expectMessage(QStringLiteral("Já existe uma tela de cupom fiscal aberta.\nPor isso não será possível abrir outra."));
    // The name asked for differs from the one open: either coupon screen blocks the other, and the
    // complementary coupon is blocked as well.
    EXPECT_EQ(kvt::shell::AbreFormulario(QStringLiteral("movimento_cupom_fiscal")), nullptr);
    EXPECT_FALSE(cupom->isMinimized());
    ui.expectMessage(QStringLiteral("Para abrir o Cupom Complementar,\nSerá necessário fechar o programa de Cupom Fiscal."));
    EXPECT_EQ(kvt::shell::AbreFormulario(QStringLiteral("emissao_cupom_complementar")), nullptr);
    // Both refusals leave an audit row of operation 22.
    EXPECT_EQ(auditorias(22), 2);

    // The NFC-e screen and other screens open beside it, and more than once.
    EXPECT_NE(kvt::shell::AbreFormulario(QStringLiteral("Movimento_Nfce_Auto")), nullptr);
    EXPECT_NE(kvt::shell::AbreFormulario(QStringLiteral("movimento_bomba")), nullptr);
    // The name is looked up without regard to case, and the screen opened carries the registered
    // spelling; the list below therefore has movimento_bomba twice.
    EXPECT_NE(kvt::shell::AbreFormulario(QStringLiteral("MOVIMENTO_BOMBA")), nullptr);
    EXPECT_EQ(abertas(), (QStringList{QStringLiteral("Movimento_Nfce_Auto"), QStringLiteral("movimento_bomba"),
                                      QStringLiteral("movimento_bomba"), QStringLiteral("movimento_cupom_fiscal_auto")}));
}

TEST_F(Abridor, ModalScreenIsShownAndReleased)
{
    kvt::shell::registraTela(QStringLiteral("config_liberacao_caixa"), [] { return new QDialog; });
    bool mostrou = false;
    // The handler runs while the dialog is shown modally and must close it, or AbreFormulario
    // would not return.
    ui.expectModal(QStringLiteral("config_liberacao_caixa"), [&](QDialog* d) {
        mostrou = true;
        d->accept();
    });
    // A modal screen has been closed and released by the time the call returns, so nullptr is the
    // normal result here; mostrou tells it from a refusal.
    EXPECT_EQ(kvt::shell::AbreFormulario(QStringLiteral("config_liberacao_caixa"), true), nullptr);
    EXPECT_TRUE(mostrou);
    EXPECT_TRUE(abertas().isEmpty());
}

}  // namespace
