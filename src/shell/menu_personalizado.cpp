/*
 * Runs the main window from start-up to exit. Form_Load reads the settings, takes the one-copy
 * lock, lets the splash open the shared connection and fills the company combo. Form_Activate
 * shows the login while gNivelAcessoUsuario is 0, then builds the user's menus from table Menu,
 * whose clicks end in AbrePrograma. State passes between these steps through the g globals, so
 * their order matters: ini path before settings, connection before login, login before menus. The
 * flags ativando_ and finalizando_ stop the event handlers from re-entering each other, and a
 * normal exit goes through FinalizaSistema to EncerraPrograma.
 */
#include "shell/kvt_dialogos.h"
#include "shell/menu_personalizado.h"

#include <QPointer>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "records/cConfiguracaoInicial.h"
#include "records/cPrograma.h"
#include "shell/event_wiring.h"
#include "shell/frm_identificacao.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/splash.h"
#include "shell/transferencia_lmc.h"
#include "shell/varneto_calendario.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kvt::shell {
namespace {
// Declared ahead of its definition because the constructor already registers the window through
// it.
QPointer<menu_personalizado>& janelaAtual();
}  // namespace

namespace {

const QString kTela = QStringLiteral("menu_personalizado");
const QString kKvtNet = QStringLiteral("C:\\Varneto.Net\\KvtNet");
const QString kKvtNetTemporario = QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini");

// Set by EncerraPrograma and checked after modal dialogs: the quit is merely queued, so the code
// after a dialog still runs and has to stop by itself.
bool encerrado = false;
// The handler sits in a function-local static, built on first use, and is returned by reference so
// that setEncerramento and reiniciaEncerramento can replace it in place.
std::function<void()>& encerramento()
{
    static std::function<void()> f;
    return f;
}

// Reads gArquivoIni at the moment of the call, so that path must be set before the first use;
// Form_Load does this ahead of LeConfiguracaoLocal.
QString local(const char* chave) { return LeIni(QStringLiteral("LOCAL"), QString::fromUtf8(chave), gArquivoIni); }

bool kvtCadastroVbNet() { return ::KvtCadastroVbNet(); }

QString requisicaoKvtCadastro() { return ArquivoRequisicao(DestinoRequisicao::KvtCadastro); }

void apaga(const QString& arquivo)
{
    if (kvt::paths::exists(arquivo)) QFile::remove(kvt::paths::toLocal(arquivo));
}


}  // namespace

// ---- start-up routines ----

bool LeConfiguracaoLocal()
{
    // The five globals are overwritten on each call. A later call therefore picks up what the
    // splash has written to the ini in the meantime, and values held in memory alone are lost.
    gDrive = local("Drive");
    gDiretorioBD = local("Diretorio BD");
    gDiretorioAplicativo = local("Diretorio Aplicativo");
    gNomeBancoDados = local("Nome do Banco de Dados");
    gNomeInternoBD = local("Nome Interno BD");
    // An empty drive counts as good. Otherwise the first two characters plus a backslash are
    // tested, so "F:" and "F:\dados" both test the root "F:\".
    const bool driveOk = gDrive.isEmpty() || kvt::paths::exists(gDrive.left(2) + u'\\');
    const bool pastaOk = gDiretorioBD.isEmpty() || kvt::paths::exists(gDrive + gDiretorioBD);
    if (driveOk && pastaOk) {
        // With both values empty the current folder stays as it is. With one of them empty, "C:"
        // or "\" takes its place, so the path handed over is complete.
        if (!gDrive.isEmpty() || !gDiretorioBD.isEmpty())
            kvt::paths::setCurrentDir((gDrive.isEmpty() ? QStringLiteral("C:") : gDrive) +
                                      (gDiretorioBD.isEmpty() ? QStringLiteral("\\") : gDiretorioBD));
        return true;
    }
    kvt::ui::MsgBox(QStringLiteral("Não foi possível definir a unidade: ") + gDrive +
                        QStringLiteral("\nSe o problema continuar não será possível acessar o banco de dados.\n\n"
                                       "Pode ser que a unidade '") +
                        gDrive + QStringLiteral("' não esteja mapeada na rede.\nc:\\Varneto.Net\\kvt.ini"),
                    kvt::ui::vbCritical, QStringLiteral("Erro de definição de Unidade!"));
    return false;
}

void MoveArquivosAntigos()
{
    // The settings file is also the mark that the move is done: once it exists, later starts
    // return here. If there was no old Kvt.Ini to move, the list below is tried again at the next
    // start.
    if (kvt::paths::exists(gArquivoIni)) return;
    const QString destino = QStringLiteral("C:\\Varneto.Net\\");
    auto move = [](const QString& de, const QString& para) {
        if (!kvt::paths::exists(de)) return;
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net"));
        const QString alvo = kvt::paths::toLocal(para);
        // QFile::rename does not replace an existing file, so a target of the same name has to go
        // first.
        QFile::remove(alvo);
        QFile::rename(kvt::paths::toLocal(de), alvo);
    };
    move(QStringLiteral("C:\\Kvt.Ini"), gArquivoIni);
    for (const char* nome : {"Kvt_data.mdb", "AtualizaKvtInternet.bat", "AtualizaKvtRede.bat", "AtualizaSpedFiscal.bat",
                             "AtualizaNFeInternet.bat", "ZunaTelvo.ini", "EnviaEmail.ini", "Limpatef.bat",
                             "SuporteVarneto.exe", "SuporteRemotoVarneto.exe"})
        move(QStringLiteral("C:\\") + QLatin1String(nome), destino + QLatin1String(nome));
}

bool VerificaServidorBanco()
{
    // Reads its two values afresh, since it can run after LeConfiguracaoLocal has failed. No
    // mapping is tried when the database name does not start with a digit, the drive is C: or the
    // name is the local loopback address; these cases answer true.
    gDrive = local("Drive");
    gNomeBancoDados = local("Nome do Banco de Dados");
    if (gNomeBancoDados.isEmpty() || !gNomeBancoDados.at(0).isDigit() || gDrive.toUpper() == u"C:" ||
        gNomeBancoDados.left(9) == u"127.0.0.1")
        return true;
    // The database name may carry a port after a comma, which has no place in a share path:
    // "1srv,4949" becomes "\\1srv\C".
    const QString compartilhamento = QStringLiteral("\\\\") + gNomeBancoDados.section(u',', 0, 0) + QStringLiteral("\\C");
    cMapeamentoRede rede;
    // An existing mapping is accepted as it is; a new one is asked for only when there is none,
    // and the message appears only when that fails too.
    if (rede.ConsultaConexao(gDrive)) return true;
    if (rede.CriaConexao(compartilhamento, QString(), gDrive)) return true;
    kvt::ui::MsgBox(QStringLiteral("Não foi possível estabelecer uma conexão com o servidor do banco de dados.\n"
                                   "Por esse motivo não será possível entrar no sistema.\n"
                                   "Verifique as conexões de rede e/ou se o servidor esteja ligado.\n"
                                   "Caso já tenha verificado, entre em contato com o suporte técnico."),
                    kvt::ui::vbInformation, QStringLiteral("Erro de Comunicacao com o Servidor!"));
    return false;
}

void EncerraPrograma()
{
    // Set before the handler runs, so code reached from the handler already sees the program as
    // ended.
    encerrado = true;
    // An installed handler takes the place of the quit. The second pair of parentheses calls the
    // function that encerramento() returns.
    if (encerramento()) {
        encerramento()();
        return;
    }
    // Queued, so an end asked for before the event loop runs still ends it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

bool programaEncerrado() { return encerrado; }
void setEncerramento(std::function<void()> f) { encerramento() = std::move(f); }
// The flag and the handler are static and outlive a window, so both must be cleared before the
// start-up can run again in the same process.
void reiniciaEncerramento()
{
    encerrado = false;
    encerramento() = nullptr;
}

// ---- the window ----

menu_personalizado::menu_personalizado(QWidget* parent)
    : QMainWindow(parent),
      dtcbo_empresa(new QComboBox(this)),
      StatusBar1_Panel1(new QLabel(this)),
      StatusBar1_Panel2(new QLabel(this)),
      StatusBar1_Panel3(new QLabel(this)),
      cmd_configuracao(new QPushButton(QStringLiteral("&Liberação"), this)),
      cmd_senha(new QPushButton(QStringLiteral("S&enha"), this)),
      cmd_calendario(new QPushButton(QStringLiteral("Calendário"), this)),
      cmd_calc(new QPushButton(QStringLiteral("Calculadora"), this)),
      cmd_sql(new QPushButton(QStringLiteral("Exporta/Importa"), this)),
      cmdWeb(new QPushButton(QStringLiteral("&Web"), this)),
      cmdConexaoZuq(new QPushButton(QStringLiteral("Z&UQ"), this)),
      cmdTransfereDadosLMC(new QPushButton(QStringLiteral("&Transfere p/ LMC"), this))
{
    // Makes this the window that atual() and the free ZUQ functions reach. The reference is a
    // QPointer, so it turns null by itself when the window is destroyed.
    janelaAtual() = this;
    setObjectName(kTela);
    dtcbo_empresa->setObjectName(QStringLiteral("dtcbo_empresa"));
    StatusBar1_Panel1->setObjectName(QStringLiteral("StatusBar1_Panel1"));
    StatusBar1_Panel2->setObjectName(QStringLiteral("StatusBar1_Panel2"));
    StatusBar1_Panel3->setObjectName(QStringLiteral("StatusBar1_Panel3"));
    timerVbNet.setObjectName(QStringLiteral("timerVbNet"));
    // One table serves two loops: the first sets the object names, the second adds the buttons to
    // the row, so the order here is the order on screen.
    const std::pair<QPushButton*, const char*> botoes[] = {
        {cmd_configuracao, "cmd_configuracao"}, {cmd_senha, "cmd_senha"}, {cmd_calendario, "cmd_calendario"},
        {cmd_calc, "cmd_calc"}, {cmd_sql, "cmd_sql"}, {cmdWeb, "cmdWeb"}, {cmdConexaoZuq, "cmdConexaoZuq"},
        {cmdTransfereDadosLMC, "cmdTransfereDadosLMC"}};
    for (const auto& [b, nome] : botoes) {
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
    }
    // Must exist before criaMenus, which registers the clicks of the placeholder items through it.
    eventos_ = new EventWiring(this);
    criaMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* linhaEmpresa = new QHBoxLayout;
    auto* lblEmpresa = new QLabel(QStringLiteral("Empresa"), central);
    lblEmpresa->setBuddy(dtcbo_empresa);
    linhaEmpresa->addWidget(lblEmpresa);
    linhaEmpresa->addWidget(dtcbo_empresa, 1);
    layout->addLayout(linhaEmpresa);
    auto* linhaBotoes = new QHBoxLayout;
    for (const auto& [b, nome] : botoes) linhaBotoes->addWidget(b);
    linhaBotoes->addStretch();
    layout->addLayout(linhaBotoes);
    layout->addStretch();
    setCentralWidget(central);
    statusBar()->addWidget(StatusBar1_Panel1, 1);
    statusBar()->addWidget(StatusBar1_Panel2, 1);
    statusBar()->addWidget(StatusBar1_Panel3);
    // Both buttons start hidden. AplicaParametrosEmpresa shows the first for a company with
    // broadband, MostraLmc the second according to the user's name.
    cmdConexaoZuq->setVisible(false);
    cmdTransfereDadosLMC->setVisible(false);
    resize(800, 200);

    // Stays off until Form_Activate has a logged-in user, because a tick may open screens.
    timerVbNet.setEnabled(false);
    // The program runs the start-up before the first show; a window shown on a connection already
    // open (another screen's tests, a restart of the window) has nothing to start.
    eventos_->load([this] {
        if (!carregada_ && !gConexao && !Form_Load()) EncerraPrograma();
    })
        .activate([this] { Form_Activate(); })
        .queryUnload([this](int& cancel, int modo) { Form_QueryUnload(cancel, modo); })
        .click(dtcbo_empresa, [this] { dtcbo_empresa_Click(); }, ComboClick::User)
        .lostFocus(dtcbo_empresa, [this] { dtcbo_empresa_LostFocus(); })
        .keyPress(dtcbo_empresa, [this](int& k) { dtcbo_empresa_KeyPress(k); })
        .click(cmd_configuracao, [this] { cmd_configuracao_Click(); })
        .click(cmd_senha, [this] { cmd_senha_Click(); })
        .click(cmd_calendario, [this] { cmd_calendario_Click(); })
        .click(cmd_calc, [this] { cmd_calc_Click(); })
        .click(cmd_sql, [this] { cmd_sql_Click(); })
        .click(cmdWeb, [this] { cmdWeb_Click(); })
        .click(cmdTransfereDadosLMC, [this] { cmdTransfereDadosLMC_Click(); })
        .timer(timerVbNet, [this] { timerVbNet_Timer(); });
}

// Defined here and not in the header, where SingleInstance is merely declared: the unique_ptr
// needs the complete type to destroy it.
menu_personalizado::~menu_personalizado() = default;

namespace {
QPointer<menu_personalizado>& janelaAtual()
{
    static QPointer<menu_personalizado> j;
    return j;
}
}  // namespace

// Answers null when no window exists, so callers have to test the result.
menu_personalizado* menu_personalizado::atual() { return janelaAtual().data(); }

// Answers false when there is no window; the two functions below likewise do nothing then.
bool VerificacaoZUQAtiva() { return janelaAtual() && janelaAtual()->verificacaoZUQAtiva(); }

void AtivaVerificacaoZUQ()
{
    if (janelaAtual()) janelaAtual()->AtivaVerificacaoZUQ();
}

void DesativaVerificacaoZUQ()
{
    if (janelaAtual()) janelaAtual()->DesativaVerificacaoZUQ();
}

void menu_personalizado::criaMenus()
{
    const std::tuple<QMenu**, std::vector<QAction*>*, const char*, const char*, const char*> menus[] = {
        {&mnu_cadastro, &mnu_cadastro_item, "mnu_cadastro", "&Cadastro", "CA"},
        {&mnu_consulta, &mnu_consulta_item, "mnu_consulta", "Co&nsultas", "CO"},
        {&mnu_grafico, &mnu_grafico_item, "mnu_grafico", "&Gráficos", "GR"},
        {&mnu_movimentacao, &mnu_movimentacao_item, "mnu_movimentacao", "&Movimentação", "MO"},
        {&mnu_relatorio, &mnu_relatorio_item, "mnu_relatorio", "&Relatórios", "RE"},
    };
    for (const auto& [menu, itensTipo, nome, titulo, tipo] : menus) {
        *menu = menuBar()->addMenu(QString::fromUtf8(titulo));
        (*menu)->setObjectName(QLatin1String(nome));
        // Element 0 of each item array is a hidden placeholder. MontaMenus turns it into the
        // type's first entry and LimpaMenus hides it again, so front() is valid from here on, even
        // for a user with no rows of that type.
        auto* zero = new QAction(*menu);
        zero->setObjectName(QLatin1String(nome) + QStringLiteral("_item"));
        zero->setVisible(false);
        (*menu)->addAction(zero);
        const QString t = QLatin1String(tipo);
        eventos_->click(zero, [this, t] { mnu_item_Click(t, 0); }, QStringLiteral("mnu_item_Click"));
        itensTipo->push_back(zero);
    }
    mnu_sobre = menuBar()->addMenu(QStringLiteral("&Sobre"));
    mnu_sobre->setObjectName(QStringLiteral("mnu_sobre"));
    connect(mnu_sobre->menuAction(), &QAction::triggered, this, [this] { AbreSobre(this); });
    mnu_sobre->addAction(QStringLiteral("&Sobre"), this, [this] { AbreSobre(this); });
}

// Returns the live array, not a copy. A type other than the four tested falls through to the "CA"
// array, which is why MontaMenus filters unknown types before it asks.
std::vector<QAction*>& menu_personalizado::itens(const QString& tipo)
{
    if (tipo == u"CO") return mnu_consulta_item;
    if (tipo == u"GR") return mnu_grafico_item;
    if (tipo == u"MO") return mnu_movimentacao_item;
    if (tipo == u"RE") return mnu_relatorio_item;
    return mnu_cadastro_item;
}

bool menu_personalizado::Form_Load()
{
    // Set before any work, so the load event of the window does not start this a second time,
    // whether or not the start-up succeeds.
    carregada_ = true;
    gVersao = QStringLiteral("1008.08a");
    setWindowTitle(QStringLiteral("Kavetra - Versão ") + gVersao);
    // Has to come before MoveArquivosAntigos, which tests this path and uses it as the target for
    // the old Kvt.Ini.
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    MoveArquivosAntigos();
    trava_ = std::make_unique<kvt::process::SingleInstance>(arquivoTrava());
    // Another copy holds the lock. Dropping the object leaves trava_ empty, so the exit code finds
    // nothing to release.
    if (!trava_->acquire()) {
        trava_.reset();
        kvt::ui::MsgBox(QStringLiteral("Atenção! Este Programa já encontra-se aberto!"), kvt::ui::vbExclamation,
                        QStringLiteral("KVT está aberto!"));
        return false;
    }
    move(0, 0);
    gEmpresaGlobal = 0;
    gUsuarioGlobal = 0;
    // The result is not used here, because the splash may still choose another server and rewrite
    // the ini. The call that decides is the one after the splash.
    LeConfiguracaoLocal();
    // Companion programs left running by an earlier run are told to close.
    apaga(requisicaoKvtCadastro());
    GravaFinalizaKvt();

    {
        // The inner block destroys the splash before the start goes on. conectou() is false after
        // a failed connection and after the user closed the screen; the other two tests cover an
        // end requested while it was open.
        splash abertura;
        kvt::ui::ShowModal(&abertura);
        if (!abertura.conectou() || !gConexao || programaEncerrado()) return false;
    }

    // If the drive or folder cannot be applied, the server's share is mapped and the settings are
    // tried once more. The start is given up only when that second attempt fails as well.
    if (!LeConfiguracaoLocal()) {
        if (!VerificaServidorBanco() || !LeConfiguracaoLocal()) return false;
    }
    // Both files are deleted before the companions are started, so that a program started below
    // does not meet one left from before.
    apaga(requisicaoKvtCadastro());
    apaga(kKvtNetTemporario);
    if (kvtCadastroVbNet()) kvt::process::start(QStringLiteral("C:\\Varneto.Net\\kvt\\bin\\KVT_CADASTRO.exe"));
    const QString kvtNet = QStringLiteral("C:\\Varneto.Net\\KvtNet\\bin\\Release\\KvtNet.exe");
    if (kvt::paths::exists(kvtNet)) kvt::process::start(kvtNet);

    // Needs gSqlServer and gServidorBD, which the splash has set by now.
    AtualizaPainelBanco();
    GravaAuditoria(1, kTela, 32, QStringLiteral("Kvt.exe ") + gVersao);
    PreencheEmpresas(dtcbo_empresa);
    gDataDef = kvt::clock::today();
    gFlagLmc = 0;
    gImpressoraMatricial = false;

    // Changes a copy and hands the whole set back, so the other callbacks already registered are
    // kept.
    Companheiros c = companheiros();
    c.focaEmpresa = [this] { dtcbo_empresa->setFocus(); };
    defineCompanheiros(std::move(c));
    return true;
}

QString menu_personalizado::arquivoTrava() { return kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt.lock")); }

void menu_personalizado::AtualizaPainelBanco()
{
    // The internal name is appended only when it differs from "kvt_data": server "SRV" shows "SRV"
    // for that name and "SRVloja2" for "loja2". For the other database kinds the drive is shown.
    if (gSqlServer)
        StatusBar1_Panel1->setText(gServidorBD + (gNomeInternoBD != u"kvt_data" ? gNomeInternoBD : QString()));
    else
        StatusBar1_Panel1->setText(gDrive);
}

// Depends on gNomeUsuario, so it must be called again after each login.
void menu_personalizado::MostraLmc() { cmdTransfereDadosLMC->setVisible(gNomeUsuario == u"L.M.C."); }

void menu_personalizado::AplicaParametrosEmpresa()
{
    const ParametrosEmpresa p = LeParametrosEmpresa();
    // The check is always switched off first and switched on again only if the company's
    // parameters ask for it. Changing from a company with the check to one without it thus leaves
    // none running.
    zuq_.DesativaVerificacaoZUQ(cmdConexaoZuq, StatusBar1_Panel3);
    if (!p.bandaLarga) return;
    cmdConexaoZuq->setVisible(true);
    if (p.notificacaoPeriodica) zuq_.AtivaVerificacaoZUQ(cmdConexaoZuq, StatusBar1_Panel3);
}

void menu_personalizado::Form_Activate()
{
    // Closing the modal login activates this window again, so ativando_ keeps that second event
    // from starting another login. The other two tests stop work on a window that is on its way
    // out.
    if (ativando_ || finalizando_ || programaEncerrado()) return;
    ativando_ = true;
    // Resets the flag in its destructor, which covers the early returns below; a flag left set
    // would make later activations do nothing.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{ativando_};

    // Worked out here from the level known so far, and again after the login, which may have
    // changed it.
    cmd_configuracao->setEnabled(gNivelAcessoUsuario <= 4);
    if (gNivelAcessoUsuario == 0) {
        // Keeps the user number from before the login. It is 0 when nobody had logged in yet, and
        // only then is the "Teste" entry opened further down.
        const int anterior = gUsuario;
        {
            frm_identificacao login;
            kvt::ui::ShowModal(&login);
        }
        if (programaEncerrado()) return;
        MostraLmc();
        // The login was closed without giving a level: there is no user to go on with, so the
        // program ends.
        if (gNivelAcessoUsuario == 0) {
            FinalizaSistema();
            return;
        }
        MontaMenus();
        CarregaUltimaEmpresa();
        CarregaLiberacaoDigitacao();
        AplicaParametrosEmpresa();
        // Started after the menus and company state are loaded, so that requests from companion
        // programs are not taken up half way through the login.
        timerVbNet.setInterval(500);
        timerVbNet.setEnabled(true);
        if (anterior == 0) AbrePrograma(QStringLiteral("CA"), QStringLiteral("Teste"));
        StatusBar1_Panel2->setText(gNomeUsuario);
        cmd_configuracao->setEnabled(gNivelAcessoUsuario <= 4);
    }
    // With nothing selected, the combo is positioned from gEmpresa and the name is read back from
    // it, so gNomeEmpresa matches what the user sees.
    if (dtcbo_empresa->currentIndex() < 0) {
        MostraEmpresa(dtcbo_empresa, gEmpresa);
        gNomeEmpresa = dtcbo_empresa->currentText();
        LeDetalhesEmpresa();
    }
    // Outside the login block, so it is checked on each activation that gets this far, not just
    // the first; a refusal ends the program.
    if (!VerificaEmpresaEcf(dtcbo_empresa)) {
        FinalizaSistema();
        return;
    }
    if (dtcbo_empresa->isEnabled()) dtcbo_empresa->setFocus();
}

void menu_personalizado::MontaMenus()
{
    // The sort by Tipo is needed below, where the position within a type is counted from one row
    // to the next. Run this on cleared menus: a second run without LimpaMenus would append the
    // rows again.
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Tipo, Menu FROM Menu WHERE Usuario = ? ORDER BY Tipo, Menu"),
                                            {gUsuario});
    static const QStringList tipos{QStringLiteral("CA"), QStringLiteral("CO"), QStringLiteral("GR"), QStringLiteral("MO"),
                                   QStringLiteral("RE")};
    auto menuDe = [this](const QString& tipo) -> QMenu* {
        if (tipo == u"CO") return mnu_consulta;
        if (tipo == u"GR") return mnu_grafico;
        if (tipo == u"MO") return mnu_movimentacao;
        if (tipo == u"RE") return mnu_relatorio;
        return mnu_cadastro;
    };
    auto cria = [this, &menuDe](const QString& tipo, const QString& texto) {
        std::vector<QAction*>& v = itens(tipo);
        auto* a = new QAction(texto, menuDe(tipo));
        a->setObjectName(v.front()->objectName());
        // The size before push_back is the position the new action will get. The click handler
        // captures this number, and mnu_item_Click uses it to find the action again.
        const int indice = int(v.size());
        eventos_->click(a, [this, tipo, indice] { mnu_item_Click(tipo, indice); }, QStringLiteral("mnu_item_Click"));
        menuDe(tipo)->addAction(a);
        v.push_back(a);
        return a;
    };
    QString tipoAnterior;
    int indice = 0;
    for (int i = 0; i < rs.count(); ++i) {
        const QString tipo = rs.at(i, "Tipo").toString().trimmed();
        // Restarts at 0 when the type changes, so rows CA, CA, CO get 0, 1, 0. Rows of unknown
        // types are counted too but then skipped.
        if (tipo != tipoAnterior) indice = 0;
        else ++indice;
        tipoAnterior = tipo;
        if (!tipos.contains(tipo)) continue;
        // A "-" of the menu table is a separator line, as the menus' captions take it.
        const bool separador = rs.at(i, "Menu").toString().trimmed() == u"-";
        // The "&" makes the first letter the keyboard shortcut, and mnu_item_Click relies on it
        // when it cuts off one character. A separator gets an empty text, which that method
        // ignores.
        const QString texto = separador ? QString() : u'&' + rs.at(i, "Menu").toString();
        std::vector<QAction*>& v = itens(tipo);
        // The first row of a type fills the hidden placeholder made by criaMenus; later rows get
        // new actions.
        if (indice == 0) {
            v.front()->setText(texto);
            v.front()->setSeparator(separador);
            v.front()->setVisible(true);
        } else {
            cria(tipo, texto)->setSeparator(separador);
        }
    }
    // A separator without a caption: a captioned one is drawn as a section with its text.
    cria(QStringLiteral("CA"), QString())->setSeparator(true);
    // Taken after the separator and before the exit entry, so it is the exit entry's position.
    // Three "CA" rows occupy 0 to 2, the separator is 3 and the exit is 4.
    indiceSair_ = int(mnu_cadastro_item.size());
    cria(QStringLiteral("CA"), QStringLiteral("Sai&r"));
}

void menu_personalizado::LimpaMenus()
{
    for (const char* tipo : {"CA", "CO", "GR", "MO", "RE"}) {
        std::vector<QAction*>& v = itens(QLatin1String(tipo));
        // Stops at one element to keep the placeholder, which criaMenus makes only once. Deleting
        // a QAction also takes it out of its menu.
        while (v.size() > 1) {
            delete v.back();
            v.pop_back();
        }
        v.front()->setText(QString());
        v.front()->setSeparator(false);
        v.front()->setVisible(false);
    }
    // Zero means that there is no exit entry; mnu_item_Click tests for it, as position 0 belongs
    // to the placeholder.
    indiceSair_ = 0;
}

void menu_personalizado::mnu_item_Click(const QString& tipo, int indice)
{
    std::vector<QAction*>& v = itens(tipo);
    if (indice < 0 || indice >= int(v.size())) return;
    // The exit entry is known by its position, not by its caption, so a table row with a similar
    // text still opens as a program.
    if (tipo == u"CA" && indiceSair_ > 0 && indice == indiceSair_) {
        if (ConfirmaSaidaSistema()) FinalizaSistema();
        return;
    }
    const QString texto = v[size_t(indice)]->text();
    if (texto.isEmpty()) return;
    // Drops the leading "&" and any trailing spaces, so "&Clientes  " is looked up as "Clientes".
    QString legenda = texto.mid(1);
    while (legenda.endsWith(u' ')) legenda.chop(1);
    AbrePrograma(tipo, legenda);
}

void menu_personalizado::FinalizaSistema()
{
    // Set before close() below, whose unload event comes back to Form_QueryUnload; with the flag
    // set, that method neither asks again nor starts a second exit.
    if (finalizando_) return;
    finalizando_ = true;
    timerVbNet.setEnabled(false);
    GravaAuditoria(1, kTela, 11, QStringLiteral("K.V.T."));
    bool gravou = true;
    if (gConexao && gEmpresa > 0) {
        // Leaving before a company was chosen (from the login) keeps the last one for the next run.
        cConfiguracaoInicial inicial;
        const bool achou = inicial.LocalizarCodigo(1);
        inicial.Empresa = gEmpresa;
        GravaFinalizaKvt();
        // The next run starts with no bank account chosen.
        inicial.ContaBancaria = QStringLiteral(" ");
        // Row 1 is written only if it was found. A missing row and a refused update both end in
        // the message below, and the exit continues in either case.
        gravou = achou && inicial.Alterar(1);
    } else {
        GravaFinalizaKvt();
    }
    if (!gravou)
        kvt::ui::MsgBox(QStringLiteral("Registro não alterado."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade"));
    // Released before the program ends, so a new copy started while this one is closing is not
    // refused.
    if (trava_) trava_->release();
    EncerraPrograma();
    close();
}

bool menu_personalizado::FechaTelasAbertas()
{
    const auto abertas = telasAbertas();
    if (abertas.isEmpty()) return true;
    const int r = kvt::ui::MsgBox(QStringLiteral("Tem %1 tela(s) do sistema aberto(s).\nDeseja fecha-lo(s) automaticamente?")
                                      .arg(abertas.size()),
                                  kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
                                  QStringLiteral("Atenção!"));
    if (r != kvt::ui::vbYes) return false;
    // A screen may refuse to close, so the open screens are listed again afterwards and only an
    // empty list counts as success.
    for (QWidget* w : abertas) w->close();
    return telasAbertas().isEmpty();
}

void menu_personalizado::cmd_senha_Click()
{
    if (!FechaTelasAbertas()) {
        kvt::ui::MsgBox(QStringLiteral("O usuário não pode ser trocado com alguma tela aberta."), kvt::ui::vbCritical,
                        QStringLiteral("Outra tela aberta!"));
        return;
    }
    // The old user's menus, level and ZUQ check go before the login is shown, so nothing of them
    // is left behind the dialog.
    LimpaMenus();
    gNivelAcessoUsuario = 0;
    cmdTransfereDadosLMC->setVisible(false);
    zuq_.DesativaVerificacaoZUQ(cmdConexaoZuq, StatusBar1_Panel3);
    gInternetBandaLarga = false;
    bool recusado = false;
    {
        frm_identificacao login;
        kvt::ui::ShowModal(&login);
        // Read inside the block because the dialog is destroyed at its end, while the decision is
        // taken after it.
        recusado = login.recusou();
    }
    if (programaEncerrado()) return;
    if (recusado) {
        // Three wrong passwords: "Este aplicativo será fechado."
        FinalizaSistema();
        return;
    }
    AplicaParametrosEmpresa();
    MostraLmc();
    MontaMenus();
    // Tested first because a callback may not be registered. Both run after the menus and
    // parameters are those of the new user.
    if (companheiros().MudaEmpresaVbNet2003) companheiros().MudaEmpresaVbNet2003();
    if (companheiros().MudaEmpresaVbNet2008) companheiros().MudaEmpresaVbNet2008();
    StatusBar1_Panel2->setText(gNomeUsuario);
}

void menu_personalizado::cmd_configuracao_Click()
{
    kvt::ui::BusyCursor ampulheta;
    AbreFormulario(QStringLiteral("config_liberacao_caixa"), true);
}

void menu_personalizado::cmd_calendario_Click()
{
    {
        kvt::ui::BusyCursor ampulheta;
        varneto_calendario calendario;
        kvt::ui::ShowModal(&calendario);
    }
    // gString is a shared slot through which dialogs exchange values, as EscolheConexao does. It
    // is emptied so that nothing left there is taken for another dialog's answer.
    gString.clear();
}

void menu_personalizado::cmd_calc_Click() { kvt::process::start(QStringLiteral("calc")); }

void menu_personalizado::cmd_sql_Click() { EnviaRequisicao(Destino::KvtCadastro, QStringLiteral("ExportaImportaDados")); }

void menu_personalizado::cmdWeb_Click()
{
    kvt::ui::MsgBox(QStringLiteral("Para acessar o site da Varneto, escolha (Sim).\nPara acessar o ZUQ, escolha (Não)"),
                    kvt::ui::vbQuestion | kvt::ui::vbYesNo, QStringLiteral("Escolha o site a acessar!"));
    kvt::ui::MsgBox(QStringLiteral("formulário varnetoBrowser removido do projeto"));
}

void menu_personalizado::cmdTransfereDadosLMC_Click() { TransfereDadosLMC(kTela); }

void menu_personalizado::dtcbo_empresa_Click()
{
    if (dtcbo_empresa->currentIndex() < 0) {
        dtcbo_empresa->setFocus();
        return;
    }
    // The item's data is the company number and its text the name. Just these two globals change
    // here; the settings of the new company are loaded when the combo loses the focus.
    gEmpresa = dtcbo_empresa->currentData().toInt();
    gNomeEmpresa = dtcbo_empresa->currentText();
}

void menu_personalizado::dtcbo_empresa_LostFocus()
{
    if (dtcbo_empresa->currentIndex() >= 0) {
        gEmpresa = dtcbo_empresa->currentData().toInt();
        gNomeEmpresa = dtcbo_empresa->currentText();
        // Written whenever the focus leaves with a company selected, even if the choice has not
        // changed.
        GravaAuditoria(1, kTela, 21, QString::number(gEmpresa));
    }
    // gEmpresa may hold a company although nothing is selected, so it is tested by itself. The
    // companions are told last, after the globals of the company have been reloaded.
    if (gEmpresa <= 0) return;
    AplicaParametrosEmpresa();
    LeConfiguracaoEmpresa();
    CarregaLiberacaoDigitacao();
    LeDetalhesEmpresa();
    if (companheiros().MudaEmpresaVbNet2003) companheiros().MudaEmpresaVbNet2003();
    if (companheiros().MudaEmpresaVbNet2008) companheiros().MudaEmpresaVbNet2008();
}

void menu_personalizado::dtcbo_empresa_KeyPress(int& keyAscii)
{
    // Code 7 is Ctrl+G and 13 is Enter. Both are used up here, so 0 is handed back through the
    // reference.
    if (keyAscii == 7) {
        keyAscii = 0;
        AbreFormulario(QStringLiteral("gera_string_insert"));
    } else if (keyAscii == 13) {
        keyAscii = 0;
        // Moving the focus away also triggers dtcbo_empresa_LostFocus, so Enter loads the chosen
        // company.
        cmd_senha->setFocus();
    }
}

void menu_personalizado::timerVbNet_Timer()
{
    PassoPonteVbNet([](const AberturaPrograma& a) {
        // A companion program asking back for a screen the menu hands to it (the product entry
        // beside KvtNet) gets the screen here, not its own request again.
        if (DestinoPrograma(a.tipoMenu, a.nomePrograma) != Destino::Local) AbreFormulario(a.nomePrograma);
        else AbrePrograma(a.tipoMenu, a.nomeParaMenu);
    });
}

void menu_personalizado::Form_QueryUnload(int& cancel, int)
{
    // FinalizaSistema closes the window itself, and that close must pass without another question.
    // Otherwise the user is asked, and a "no" sets cancel so the window stays open.
    if (finalizando_ || programaEncerrado()) return;
    if (!ConfirmaSaidaSistema()) {
        cancel = 1;
        return;
    }
    FinalizaSistema();
}

}  // namespace kvt::shell
