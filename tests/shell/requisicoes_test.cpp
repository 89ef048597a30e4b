// The request files to the companion programs and the bridge that reads theirs.

#include "platform/paths.h"
#include "records/cPrograma.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/golden.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class Requisicoes : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        // The globals outlive a test, so they are reset before the values below are set and again
        // in TearDown.
        ResetaVariaveisGlobais();
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        GravaIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio Aplicativo"), QStringLiteral("\\Varneto.Net\\"), gArquivoIni);
        // SIM is what lets the cheque request be accepted; one test below turns it to NAO to see
        // the refusal.
        GravaIni(QStringLiteral("KVT_CADASTRO"), QStringLiteral("Kvt_cadastro compilado no VB.NET"), QStringLiteral("SIM"), gArquivoIni);
        // The writer doesn't make this folder itself: with it removed, the company change fails
        // with a message.
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet"));
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA"));   // the program log
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\Bin"));
        // The numbers are written with three digits, so 7 appears in the files as 007 and the zero
        // of gEmpresaGlobal as 000.
        gEmpresa = 7;
        // The accents matter: they show in the expected bytes which encoding the writers use.
        gNomeEmpresa = QStringLiteral("POSTO SÃO JOÃO");
        gCidadeEmpresa = QStringLiteral("GOIÂNIA");
        gEmpresaGlobal = 0;
        gUsuario = 12;
        gNomeUsuario = QStringLiteral("ANA");
        gNivelAcessoUsuario = 2;
        gDataDef = QDate(2024, 6, 15);
        gFlagLmc = 1;
        gImpressoraMatricial = true;
        gCaixaUnificado = false;
        gInternetBandaLarga = true;
        gContaBancaria = QStringLiteral("341");
        gNomeContaBancaria = QStringLiteral("ITAÚ");
        gEmpresaInicial = 1;
        gEmpresaFinal = 7;
        gDataInicial = QDate(2024, 6, 1);
        gDataFinal = QDate(2024, 6, 30);
        gPeriodoInicial = QStringLiteral("1");
        gPeriodoFinal = QStringLiteral("3");
        gAutomacao = true;
        // Fields in a parameter string are each closed by |@|, the last one included.
        gStringChamada = QStringLiteral("123|@|Visualizar|@|");
    }
    void TearDown() override { ResetaVariaveisGlobais(); }

    // By default the request may be read and written by its owner alone, because the bridge
    // refuses one that others can write to. Tests of that refusal pass wider permissions.
    void pedido(const QByteArray& conteudo, QFileDevice::Permissions perm = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        root.write(QStringLiteral("C:\\Varneto.Net\\VB.NET_VB6.INI"), conteudo);
        // Permissions are set after the write, so they don't depend on the umask the tests run
        // under.
        QFile::setPermissions(root.local(QStringLiteral("C:\\Varneto.Net\\VB.NET_VB6.INI")), perm);
    }
    void catalogo()
    {
        // The catalogue row ties the name found in a request (NomeInterno) to the menu name handed
        // to the opener. Its type MO applies unless the request's second field asks for a report.
        cPrograma p;
        p.Codigo = 1;
        p.Tipo = QStringLiteral("MO");
        p.NomeParaMenu = QStringLiteral("Caixa da Pista");
        p.NomeInterno = QStringLiteral("movimento_caixa_pista");
        ASSERT_TRUE(p.Incluir());
    }
};

TEST_F(Requisicoes, EachTargetGetsItsLinesByteForByte)
{
    // The three writers have separate target files, so all can run before the first is read.
    ASSERT_TRUE(GravaKvtCadastroIni(QStringLiteral("cadastro_cliente")));
    ASSERT_TRUE(GravaKvtNetCadastroIni(QStringLiteral("MovimentoCaixaPista")));
    ASSERT_TRUE(GravaZunaTelvoIni(QStringLiteral("consultaCheq")));
    const QByteArray cadastro = root.read(QStringLiteral("C:\\Varneto.Net\\kvt_cadastro.ini"));
    const QByteArray kvtnet = root.read(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini"));
    const QByteArray cheque = root.read(QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\ZunaTelvo_cadastro.ini"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("requisicao_kvt_cadastro.ini"), cadastro));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("requisicao_kvtnet.ini"), kvtnet));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("requisicao_zunatelvo.ini"), cheque));
    // The text is in a single-byte encoding where \xC3 is the letter à with capital form, as in
    // SÃO; in UTF-8 it would take two bytes. The hex escape ends by itself because the O behind it
    // is no hex digit.
    EXPECT_TRUE(cadastro.startsWith("[Empresa]\r\nEmpresa=007\r\nNomeEmpresa=POSTO S\xC3O JO\xC3O\r\n"));
    // Sections are parted by a line holding one blank, not by an empty line.
    EXPECT_TRUE(cadastro.contains("\r\nEmpresaGlobal=000\r\nEmpresaGlobalAzure=000\r\n \r\n[Programa]\r\n"));
    // The account is padded with blanks to 10 characters: 341 and seven blanks.
    EXPECT_TRUE(cadastro.contains("\r\nContaBancaria=341       \r\n"));
    EXPECT_TRUE(cadastro.contains("\r\nUsuarioGlobal=0\r\n"));
    // The targets don't share one layout. These checks pin the keys that must stay out of a file,
    // so a key added for one companion can't slip into another unnoticed.
    EXPECT_FALSE(kvtnet.contains("UsuarioGlobal"));
    EXPECT_FALSE(kvtnet.contains("InternetBandaLarga"));
    // Booleans are written as the English word True, with no blank line after the last section.
    EXPECT_TRUE(cheque.endsWith("[Automacao]\r\nAutomacao=True\r\n"));
    EXPECT_FALSE(cheque.contains("EmpresaGlobal"));
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\kvt_cadastro.tmp"))));
    // Three requests leave a single audit row, so adding an audit to another writer would break
    // this count.
    const auto audit = db->AbreRecordset(QStringLiteral("SELECT Operacao, Observacao FROM Auditoria"));
    ASSERT_EQ(audit.count(), 1);
    EXPECT_EQ(audit[QStringLiteral("Operacao")].toInt(), 21);
    // The remark joins the company's number, here without leading zeros, and its name with a
    // hyphen.
    EXPECT_EQ(audit[QStringLiteral("Observacao")].toString(), QStringLiteral("7-POSTO SÃO JOÃO"));
}

TEST_F(Requisicoes, CompanyChangeAnnouncementHasAnEmptyProgram)
{
    ASSERT_TRUE(MudaEmpresaVbNet2008());
    // The key stays present with nothing behind it, in the same file that ordinary KvtNet requests
    // use.
    EXPECT_TRUE(root.read(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini")).contains("[Programa]\r\nPrograma=\r\n \r\n"));
}

TEST_F(Requisicoes, MissingKvtNetFolderGivesTheWriterMessage)
{
    // SetUp has made this folder, so it has to be taken away for the write to fail.
    QDir(root.local(QStringLiteral("C:\\Varneto.Net\\KvtNet"))).removeRecursively();
    ui.expectMessage(QStringLiteral("Erro ao gravar Mudar empresa .net2008 !\n"));
    EXPECT_FALSE(MudaEmpresaVbNet2008());
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro Interno!"));
}

TEST_F(Requisicoes, ChequeRequestIsWrittenThenRefusedForTheOlderBuild)
{
    // This overrides the SIM from SetUp; the setting is read when the request is made.
    GravaIni(QStringLiteral("KVT_CADASTRO"), QStringLiteral("Kvt_cadastro compilado no VB.NET"), QStringLiteral("NAO"), gArquivoIni);
    ui.expectMessage(QStringLiteral("Este programa não poderá ser executado!"));
    EXPECT_FALSE(GravaZunaTelvoIni(QStringLiteral("consultaCheq")));
    // The check comes after the write, so a false result doesn't mean that no request file was
    // left behind.
    EXPECT_TRUE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\ZunaTelvo\\ZunaTelvo_cadastro.ini"))));
}

// A name typed with a line end stays inside its own key: the companion reads the same keys.
TEST_F(Requisicoes, LineEndsInValuesAddNoKeys)
{
    // Three ways of breaking a line are tried: CR and LF in the company name, LF alone in the user
    // name, and CR and LF inside the parameter string.
    gNomeEmpresa = QStringLiteral("POSTO\r\n[Usuario]\r\nNivelAcessoUsuario=1");
    gNomeUsuario = QStringLiteral("ANA\nNivelAcessoUsuario=1");
    gStringChamada = QStringLiteral("1|@|\r\n[Programa]\r\nPrograma=cadastro_usuario");
    ASSERT_TRUE(GravaKvtCadastroIni(QStringLiteral("cadastro_cliente")));
    const QString arquivo = QStringLiteral("C:\\Varneto.Net\\kvt_cadastro.ini");
    // The 2 is the level set in SetUp; a forged key would have made it 1.
    EXPECT_EQ(LeIni(QStringLiteral("Usuario"), QStringLiteral("NivelAcessoUsuario"), arquivo), QStringLiteral("2"));
    EXPECT_EQ(LeIni(QStringLiteral("Programa"), QStringLiteral("Programa"), arquivo), QStringLiteral("cadastro_cliente"));
    // Each CR and each LF becomes one blank, so a CR LF pair leaves two and the rest of the name
    // is kept as typed.
    EXPECT_EQ(LeIni(QStringLiteral("Empresa"), QStringLiteral("NomeEmpresa"), arquivo),
              QStringLiteral("POSTO  [Usuario]  NivelAcessoUsuario=1"));
    const QByteArray bytes = root.read(arquivo);
    // Counting in the raw bytes also finds a second copy that a read by key might pass over. The
    // [Usuario] typed into the name isn't counted, since blanks and not a line end follow it.
    EXPECT_EQ(bytes.count("[Usuario]\r\n"), 1);
    EXPECT_EQ(bytes.count("\r\nNivelAcessoUsuario="), 1);

    // The end signal is built from gString by another routine, and it must flatten line ends in
    // the same way.
    gString = QStringLiteral("55|@|OK|@|\r\n[Outras]\r\ngString=forjado");
    GravaRetornoFim();
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")),
              QByteArray("[Outras]\r\ngString=55|@|OK|@|  [Outras]  gString=forjado\r\n"));
}

// Links left at the old temporary names, or at the request's own name, are never written through.
TEST_F(Requisicoes, LinksInTheFolderAreNotFollowed)
{
    const QString alvo = root.local(QStringLiteral("C:\\alvo.txt"));
    root.write(QStringLiteral("C:\\alvo.txt"), "intacto");
    const QString pasta = root.local(QStringLiteral("C:\\Varneto.Net"));
    // The links sit in place before any writer runs, and they point to a file whose content shows
    // whether something was written through them.
    for (const char* nome : {"kvt_cadastro.tmp", "Retorno_VB6.TMP", "Retorno_VB6_Fim.TMP"})
        ASSERT_TRUE(QFile::link(alvo, pasta + u'/' + QString::fromLatin1(nome)));
    ASSERT_TRUE(QFile::link(alvo, pasta + QStringLiteral("/kvt_cadastro.ini")));

    // This call meets two of the links, its temporary name and the request's own name. The bridge
    // step and the end signal below meet the other two.
    ASSERT_TRUE(GravaKvtCadastroIni(QStringLiteral("cadastro_cliente")));
    catalogo();
    pedido("[CAIXA]\r\nNome do Programa=movimento_caixa_pista\r\ndados=55|@|OK|@|\r\n");
    EXPECT_TRUE(PassoPonteVbNet([](const AberturaPrograma&) {}));
    GravaRetornoFim();

    EXPECT_EQ(root.read(QStringLiteral("C:\\alvo.txt")), QByteArray("intacto"));
    // QFileInfo caches what it reads, so it is built after the writes and not before them.
    const QFileInfo requisicao(pasta + QStringLiteral("/kvt_cadastro.ini"));
    // The link itself has been replaced by a plain file; writing to the link's target would have
    // left it a link.
    EXPECT_FALSE(requisicao.isSymLink());
    EXPECT_TRUE(root.read(QStringLiteral("C:\\Varneto.Net\\kvt_cadastro.ini")).startsWith("[Empresa]\r\n"));
    // Requests carry user and company data, so neither the group nor others may read them.
    EXPECT_EQ(requisicao.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/Retorno_VB6_Fim.INI")));
}

TEST_F(Requisicoes, BridgeOpensTheScreenAcknowledgesAndTheScreenSignalsItsEnd)
{
    catalogo();
    // Visualizar in the second field asks for the report, so the program opens as RE although the
    // catalogue says MO.
    pedido("[CAIXA]\r\nNome do Programa=movimento_caixa_pista\r\ndados=55|@|Visualizar|@|\r\n");
    std::vector<AberturaPrograma> abertos;
    EXPECT_TRUE(PassoPonteVbNet([&](const AberturaPrograma& a) { abertos.push_back(a); }));
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].tipoMenu, QStringLiteral("RE"));
    EXPECT_EQ(abertos[0].nomeParaMenu, QStringLiteral("Caixa da Pista"));
    // The opened screen finds its parameters in gString, exactly as they stood under dados.
    EXPECT_EQ(gString, QStringLiteral("55|@|Visualizar|@|"));
    // Taking the request removes its file, which is why the repeated step further down returns
    // false.
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\VB.NET_VB6.INI"))));
    // The acknowledgement is an empty file: its presence is the signal, not its content.
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6.INI")), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6.INI"))));
    EXPECT_FALSE(PassoPonteVbNet([&](const AberturaPrograma& a) { abertos.push_back(a); }));   // nothing more

    gString = QStringLiteral("55|@|OK|@|");
    GravaRetornoFim();
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")), QByteArray("[Outras]\r\ngString=55|@|OK|@|\r\n"));
    gString = QStringLiteral("segundo");
    GravaRetornoFim();   // the first signal is still there: the new one stays in the temporary file
    // A signal not yet collected is never replaced, so the companion gets the first answer and not
    // the later one.
    EXPECT_EQ(root.read(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")), QByteArray("[Outras]\r\ngString=55|@|OK|@|\r\n"));
}

TEST_F(Requisicoes, BridgeRoutesByTheSecondField)
{
    catalogo();
    // Imprimir opens the report like Visualizar; any other word here, or no parameters at all,
    // falls back to the catalogue's MO.
    for (const auto& [dados, tipo] : std::vector<std::pair<QByteArray, QString>>{
             {"1|@|Imprimir|@|", "RE"}, {"1|@|Baixar|@|", "MO"}, {"", "MO"}}) {
        pedido("[CAIXA]\r\nNome do Programa=movimento_caixa_pista\r\ndados=" + dados + "\r\n");
        // Declared inside the loop, visto starts empty each time, so a step that opens nothing
        // can't pass on the previous result.
        QString visto;
        PassoPonteVbNet([&](const AberturaPrograma& a) { visto = a.tipoMenu; });
        EXPECT_EQ(visto, tipo) << dados.constData();
    }
}

TEST_F(Requisicoes, WithdrawalRequestOpensNothingAndIsNotAcknowledged)
{
    // This name is handled without a catalogue row; none has been added in this test.
    pedido("[CAIXA]\r\nNome do Programa=SolicitacaoSangria\r\ndados=1|@|150,00|@|\r\n");
    bool aberto = false;
    // True means that a request was taken, not that a program was opened.
    EXPECT_TRUE(PassoPonteVbNet([&](const AberturaPrograma&) { aberto = true; }));
    EXPECT_FALSE(aberto);
    // The parameters go to their own global and gString stays empty, so a withdrawal doesn't
    // disturb the parameters of a screen.
    EXPECT_EQ(gSolicitacaoSangria, QStringLiteral("1|@|150,00|@|"));
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6.INI"))));
}

TEST_F(Requisicoes, UnknownProgramIsReportedAndNotAcknowledged)
{
    // The name must be found in the catalogue before anything opens, and this one has no row
    // there.
    pedido("[CAIXA]\r\nNome do Programa=rm -rf\r\ndados=x|@|\r\n");
    ui.expectMessage(QStringLiteral("Erro na ligação VB.Net para VB-6!"));
    bool aberto = false;
    EXPECT_TRUE(PassoPonteVbNet([&](const AberturaPrograma&) { aberto = true; }));
    EXPECT_FALSE(aberto);
    // gString is filled before the name is looked up, so it holds the request's parameters even
    // when the request fails.
    EXPECT_EQ(gString, QStringLiteral("x|@|"));
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6.INI"))));
}

TEST_F(Requisicoes, RequestWithoutAProgramNameIsReportedAndLogged)
{
    pedido("[CAIXA]\r\nNome do Programa=\r\ndados=x|@|\r\n");
    ui.expectMessage(QStringLiteral("Erro na ligação VB.Net para VB-6!"));
    bool aberto = false;
    EXPECT_TRUE(PassoPonteVbNet([&](const AberturaPrograma&) { aberto = true; }));
    EXPECT_FALSE(aberto);
    // An empty name gives the same message text as an unknown one, so the title and the log line
    // are what identify this case.
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Programa Inexistente!"));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbExclamation);
    // A failed request is consumed as well; left in place, it would be reported again on each
    // step.
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\VB.NET_VB6.INI"))));
    EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6.INI"))));
    const QString log = QString::fromLatin1(root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\KVT_15_06_2024.LOG")));
    EXPECT_TRUE(log.contains(QStringLiteral("sem nome de programa")));
}

TEST_F(Requisicoes, RequestOthersMayWriteIsRefusedAndNothingRuns)
{
    catalogo();
    // The first request is complete but may be changed by others; the second has proper
    // permissions but breaks off inside a key.
    for (const QByteArray& conteudo : {QByteArray("[CAIXA]\r\nNome do Programa=movimento_caixa_pista\r\n"),
                                       QByteArray("[CAIXA]\r\nNome do Prog")}) {
        const bool permissiva = conteudo.contains("movimento");
        // Write permission for others is the one difference from the default, and it is enough for
        // a refusal even though the program is in the catalogue.
        pedido(conteudo, permissiva ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther
                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A request cut short names no program: said as any request without one.
        if (!permissiva) ui.expectMessage(QStringLiteral("Erro na ligação VB.Net para VB-6!"));
        bool aberto = false;
        // Both count as handled, so the caller sees true here too; the callback and the missing
        // acknowledgement show that nothing ran.
        EXPECT_TRUE(PassoPonteVbNet([&](const AberturaPrograma&) { aberto = true; }));
        EXPECT_FALSE(aberto);
        EXPECT_FALSE(QFileInfo::exists(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6.INI"))));
    }
    // The refusal for permissions shows no message to the user, so its trace is this log line.
    const QByteArray log = root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\KVT_15_06_2024.LOG"));
    EXPECT_TRUE(log.contains("pode ser alterado por outros")) << log.constData();
}

// The master-data stand-in consumes the request it is given and records the program named in it.
TEST_F(Requisicoes, CompanionStandInConsumesTheRequest)
{
    const QString stub = QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../../companions/kvt_cadastro_stub/kvt_cadastro_stub");
    if (!QFileInfo(stub).isExecutable()) GTEST_SKIP() << "kvt_cadastro_stub not built";
    const QString requisicao = root.local(QStringLiteral("C:\\Varneto.Net\\kvt_cadastro.ini"));
    const auto roda = [&] {
        QProcess p;
        p.start(stub, {QStringLiteral("--request"), requisicao, QStringLiteral("--app-folder"),
                       root.local(QStringLiteral("C:\\Varneto.Net")), QStringLiteral("--once"), QStringLiteral("--timeout"),
                       QStringLiteral("30")});
        // The wait here is 60 seconds. If it runs out, the check fails and the exit code returned
        // has no meaning.
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };
    ASSERT_TRUE(GravaKvtCadastroIni(QStringLiteral("cadastro_cliente")));
    EXPECT_EQ(roda(), 0);
    // The closing request goes to the same file as the one before, so the first must have been
    // consumed before this is written.
    GravaFinalizaKvt();
    EXPECT_EQ(roda(), 0);
    EXPECT_FALSE(QFileInfo::exists(requisicao));
    // The log's name is the full request name with .log added, kvt_cadastro.ini.log, and both runs
    // append to it.
    QFile log(requisicao + QStringLiteral(".log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("Programa=cadastro_cliente\nFinaliza KVT\n"));
}

}  // namespace
