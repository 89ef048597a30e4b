// The program as a clerk meets it: the demo installation, the real main window with its opening
// screen and login, one user of each access level, every item of that user's menus chosen through
// the menu bar, every screen of the opener opened by name; on each screen that opens, its timers
// tick once, the focus goes round its controls with Tab, Esc is pressed and the close box closes
// it. What the user saw (screens, modal screens, messages and their answers, requests to the
// companion programs) is written down step by step and compared with a golden transcript per
// level, so a new message shows in review. A crash, a message loop, a message while a transaction
// is open, a screen that cannot be closed, a declared handler no event reaches, or a menu item
// that does nothing fail the walk.

#include "app/telas.h"
#include "demo/demo_data.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "platform/timer.h"
#include "platform/ui.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"
#include "instalacao_demo.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <functional>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// What the user sees, answered as a clerk who looks and leaves would: questions get No (or Cancel)
// while a screen is being looked at and Yes while it is being closed; input boxes and file
// dialogs are cancelled; modal screens are walked like the others.
class Passeio : public kvt::ui::Ui {
public:
    QStringList linhas;
    QString raiz;
    QString senha;       // the login of this walk
    QString usuario;
    bool fechando = false;
    bool saindo = false;      // the program's own way out, at the end of the walk
    bool perguntouSaida = false;
    int mensagensDoPasso = 0;
    int acontecimentos = 0;   // anything the user saw or the program sent in the step
    std::function<void(QWidget*, int)> percorre;   // walks a screen (set by the test)
    // Set while the clerk reads a report: the report's text, read from its preview.
    QString* relatorioLido = nullptr;

    // The clerk's clicks on a report's real screens: Ok on the printer choice; the preview read
    // and closed with Sair.
    void respondeRelatorio(QWidget* tela)
    {
        ScreenDriver m(tela);
        if (tela->objectName() == u"escolha_impressora"_qs) {
            m.click(QStringLiteral("cmd_ok"));
        } else if (tela->objectName() == u"frm_preview"_qs) {
            *relatorioLido = tela->findChild<QPlainTextEdit*>(QStringLiteral("rtf_texto"))->toPlainText();
            m.click(QStringLiteral("cmd_sair"));
        }
    }

    Passeio() { kvt::ui::install(this); }
    ~Passeio() override { kvt::ui::install(nullptr); }

    QString limpa(QString t) const
    {
        if (!raiz.isEmpty()) t.replace(raiz, QStringLiteral("<raiz>"));
        t.replace(u"\r\n"_qs, u"\\n"_qs).replace(u'\n', u"\\n"_qs).replace(u'\r', u"\\n"_qs);
        return t;
    }
    void anota(int nivel, const QString& t) { linhas << QString(nivel * 2, u' ') + t; }

    int resposta(int style) const
    {
        using namespace kvt::ui;
        switch (style & 7) {
        case vbOKCancel: return fechando ? vbOK : vbCancel;
        case vbAbortRetryIgnore: return vbAbort;
        case vbYesNoCancel: return fechando ? vbYes : vbCancel;
        case vbYesNo: return fechando ? vbYes : vbNo;
        case vbRetryCancel: return vbCancel;
        default: return vbOK;
        }
    }

    int messageBox(const QString& text, int style, const QString& title) override
    {
        ++acontecimentos;
        int r = resposta(style);
        // Closing a screen is not leaving the program.
        if (text.contains(u"sair do sistema"_qs) && !saindo) {
            r = (style & 7) == kvt::ui::vbYesNo ? kvt::ui::vbNo : r;
            perguntouSaida = true;
        }
        if (++mensagensDoPasso == 40) ADD_FAILURE() << "messages in a loop: " << text.toStdString();
        if (mensagensDoPasso > 400) std::abort();   // the walk would never end
        if (mensagensDoPasso <= 40)
            anota(2, QStringLiteral("mensagem [%1] \"%2\": \"%3\" -> %4").arg(style).arg(limpa(title), limpa(text)).arg(r));
        return r;
    }
    int messageInTransaction(const QString& text, int style, const QString& title) override
    {
        ADD_FAILURE() << "message while a transaction is open: " << text.toStdString();
        return messageBox(text, style, title);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString&) override
    {
        ++acontecimentos;
        anota(2, QStringLiteral("pergunta \"%1\": \"%2\" -> cancelada").arg(limpa(title), limpa(prompt)));
        return QString();
    }
    QString openFile(const QString& title, const QString&, const QString&) override
    {
        ++acontecimentos;
        anota(2, QStringLiteral("abrir arquivo \"%1\" -> cancelado").arg(limpa(title)));
        return QString();
    }
    QString saveFile(const QString& title, const QString&, const QString&) override
    {
        ++acontecimentos;
        if (!salvarComo.isEmpty()) {
            anota(2, QStringLiteral("salvar arquivo \"%1\"").arg(limpa(title)));
            return salvarComo;
        }
        anota(2, QStringLiteral("salvar arquivo \"%1\" -> cancelado").arg(limpa(title)));
        return QString();
    }
    QString salvarComo;   // the file the clerk gives where the program asks where to save
    void setBusy(bool) override {}

    int showModal(QDialog* tela) override
    {
        ++acontecimentos;
        if (!tela) return QDialog::Rejected;
        const QString nome = tela->objectName();
        if (nome == u"splash") {
            ScreenDriver d(tela);
            for (int i = 0; i < 20 && tela->isVisible(); ++i)
                for (kvt::Timer* t : tela->findChildren<kvt::Timer*>()) t->fire();
            ScreenDriver::settle();
            return tela->result();
        }
        anota(2, QStringLiteral("modal %1 \"%2\"").arg(nome, limpa(tela->windowTitle())));
        if (nome == u"frm_identificacao" && !usuario.isEmpty()) {
            ScreenDriver login(tela);
            login.choose(QStringLiteral("dtcbo_usuario"), usuario).type(QStringLiteral("txt_senha"), senha).enter();
            usuario.clear();   // a second login in the walk is left by the user
            if (tela->isVisible()) tela->reject();
            return tela->result();
        }
        // The printer choice is answered Ok (cancelled, it prints nothing), so the report's preview
        // is walked too.
        if (relatorioLido || nome == u"escolha_impressora") respondeRelatorio(tela);
        else if (percorre) percorre(tela, 3);
        if (tela->isVisible()) {
            ADD_FAILURE() << "modal screen " << nome.toStdString() << " cannot be closed";
            tela->hide();
        }
        return tela->result();
    }
};

QSet<QWidget*> janelasVisiveis()
{
    QSet<QWidget*> s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) s.insert(w);
    return s;
}

class Programa : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    Passeio ui;
    int encerramentos = 0;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override
    {
        InstalacaoDemo::copiaPara(root.path());
        ui.raiz = root.path();
        kvt::shell::setEncerramento([this] { ++encerramentos; });
        ui.percorre = [this](QWidget* w, int nivel) { percorreTela(w, nivel); };
    }
    void TearDown() override
    {
        for (QWidget* w : janelasVisiveis()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }

    // The requests to the companion programs are written as the program writes them, and noted.
    void anotaRequisicoes()
    {
        kvt::shell::Companheiros c = kvt::shell::companheiros();
        auto envolve = [this](std::function<void(const QString&)> f, const QString& destino) {
            return std::function<void(const QString&)>([this, f, destino](const QString& p) {
                ++ui.acontecimentos;
                ui.anota(2, QStringLiteral("requisição %1: %2").arg(destino, p));
                if (f) f(p);
            });
        };
        c.GravaKvtCadastroIni = envolve(c.GravaKvtCadastroIni, QStringLiteral("KvtCadastro"));
        c.GravaKvtNetCadastroIni = envolve(c.GravaKvtNetCadastroIni, QStringLiteral("KvtNet"));
        c.GravaZunaTelvoIni = envolve(c.GravaZunaTelvoIni, QStringLiteral("ZunaTelvo"));
        kvt::shell::defineCompanheiros(std::move(c));
    }

    // The program started and the user logged in; the main window's driver.
    std::unique_ptr<ScreenDriver> entra(const kvt::demo::UsuarioDemo& u)
    {
        ui.usuario = u.nome;
        ui.senha = u.senha;
        ui.anota(0, QStringLiteral("início"));
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        anotaRequisicoes();
        // The first show runs the start-up (opening screen, connection); the first activation logs in.
        auto d = std::make_unique<ScreenDriver>(janela.get());
        if (!gConexao || kvt::shell::programaEncerrado() || gNivelAcessoUsuario == 0) {
            ADD_FAILURE() << "the program did not start";
            return nullptr;
        }
        expectAllHandlersWired(janela.get());
        ui.anota(1, QStringLiteral("usuário %1, nível %2, empresa %3").arg(gNomeUsuario).arg(gNivelAcessoUsuario).arg(gEmpresa));
        return d;
    }

    // Timers, Tab round the controls, Esc, the close box.
    // The clerk's answers to a report's screens: Ok on the printer choice, the preview read and
    // closed with Sair. The real screens run; only the clicks are the test's.
    // The screen a menu entry opens, found among the windows shown.
    QWidget* abrePeloMenu(ScreenDriver& dw, QMenu* menu, const std::vector<QAction*>& itens, const QString& texto,
                          const QString& tela)
    {
        QAction* item = nullptr;
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) item = a;
        if (!item) {
            ADD_FAILURE() << "no menu entry " << texto.toStdString();
            return nullptr;
        }
        dw.menu(menu, item);
        ScreenDriver::settle();
        for (QWidget* w : janelasVisiveis())
            if (w->objectName() == tela) return w;
        ADD_FAILURE() << "screen " << tela.toStdString() << " not shown";
        return nullptr;
    }

    void leRelatorio(QString* texto) { ui.relatorioLido = texto; }

    // KAVETRA_WALK_SHOTS=<folder>: each screen as first shown, one PNG per screen, for looking
    // at the layouts of every screen at once.
    QStringList telasAbertas_;   // the screens being walked, the innermost last

    void fotografa(QWidget* w)
    {
        static const QString pasta = qEnvironmentVariable("KAVETRA_WALK_SHOTS");
        if (pasta.isEmpty()) return;
        // The preview once for each report it shows.
        QString nome = w->objectName();
        if (nome == QStringLiteral("frm_preview"))
            for (qsizetype i = telasAbertas_.size() - 1; i >= 0; --i)
                if (telasAbertas_.at(i) != nome) {
                    nome += u'-' + telasAbertas_.at(i);
                    break;
                }
        const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".png"));
        if (QFileInfo::exists(arquivo)) return;
        w->grab().save(arquivo);
        // Beside the pictures, what a look would find: a caption narrower than its text, a
        // control reaching outside the frame that holds it.
        QStringList achados;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w)) continue;
            const auto* rotulo = qobject_cast<QLabel*>(c);
            const auto* botao = qobject_cast<QAbstractButton*>(c);
            if (rotulo && !rotulo->buddy() && QString(rotulo->text()).remove(QStringLiteral("&&")).contains(u'&'))
                achados << QStringLiteral("& literal %1 \"%2\"").arg(c->objectName(), rotulo->text());
            if ((rotulo && !rotulo->wordWrap() && rotulo->pixmap().isNull()) || botao) {
                const int precisa = botao ? c->fontMetrics().horizontalAdvance(QString(botao->text()).remove(u'&')) + 8
                                          : c->sizeHint().width();
                if (c->width() < precisa)
                    achados << QStringLiteral("cortado %1 \"%2\" %3 < %4")
                                   .arg(c->objectName(), rotulo ? rotulo->text() : botao->text())
                                   .arg(c->width()).arg(precisa);
            }
            QWidget* pai = c->parentWidget();
            if (pai && !c->isWindow() && !qobject_cast<QAbstractScrollArea*>(pai) && !qobject_cast<QAbstractScrollArea*>(pai->parentWidget()) &&
                !pai->rect().contains(c->geometry()))
                achados << QStringLiteral("fora %1 (%2) em %3")
                               .arg(c->objectName(), QString::fromLatin1(c->metaObject()->className()), pai->objectName());
        }
        if (!achados.isEmpty()) {
            QFile f(QDir(pasta).filePath(QStringLiteral("achados.txt")));
            if (f.open(QIODevice::Append))
                f.write((w->objectName() + u'\n' + QStringLiteral("  ") + achados.join(QStringLiteral("\n  ")) + u'\n').toUtf8());
        }
    }

    void percorreTela(QWidget* w, int nivel)
    {
        QPointer<QWidget> tela(w);
        ui.anota(nivel, QStringLiteral("tela %1 \"%2\"").arg(w->objectName(), ui.limpa(w->windowTitle())));
        expectAllHandlersWired(w);
        // The preview fills its page once it is up and active: its picture after its timers.
        const bool previa = w->objectName() == QStringLiteral("frm_preview");
        if (!previa) fotografa(w);
        telasAbertas_ << w->objectName();
        const auto fecha = qScopeGuard([this] { telasAbertas_.removeLast(); });
        ScreenDriver d(w);
        QSize tamanho = w->size();
        for (kvt::Timer* t : w->findChildren<kvt::Timer*>()) {
            if (!tela || !tela->isVisible()) break;
            t->fire();
            ScreenDriver::settle();
        }
        if (previa && tela && tela->isVisible()) {
            ScreenDriver::settle();
            fotografa(w);
        }
        int controles = 0;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->focusPolicy() & Qt::TabFocus) ++controles;
        for (int i = 0; i < std::min(controles, 40) && tela && tela->isVisible(); ++i) {
            fechaNovas(janelasVisiveis(), [&] { d.tab(); }, nivel + 1);
        }
        // The function keys, each followed by Esc as a clerk backs out of what it opened.
        for (int k = Qt::Key_F1; k <= Qt::Key_F12 && tela && tela->isVisible(); ++k) {
            ui.anota(nivel + 1, QStringLiteral("F%1").arg(k - Qt::Key_F1 + 1));
            fechaNovas(janelasVisiveis(), [&] { d.key(Qt::Key(k)); }, nivel + 2);
            if (tela && tela->isVisible()) fechaNovas(janelasVisiveis(), [&] { d.key(Qt::Key_Escape); }, nivel + 2);
            // Keys never make a screen grow (a save or a cancel used to widen it each time).
            if (tela && tela->isVisible() && (tela->width() > tamanho.width() || tela->height() > tamanho.height())) {
                ADD_FAILURE() << w->objectName().toStdString() << " grew after F" << (k - Qt::Key_F1 + 1);
                ui.anota(nivel + 1, QStringLiteral("CRESCEU de %1x%2 para %3x%4")
                                        .arg(tamanho.width()).arg(tamanho.height()).arg(tela->width()).arg(tela->height()));
                tamanho = tela->size();
            }
        }
        if (tela && tela->isVisible()) {
            const bool antes = ui.fechando;
            ui.fechando = true;
            ui.perguntouSaida = false;
            d.close();
            ui.fechando = antes;
        }
        if (tela && tela->isVisible()) {
            // A screen whose only way out is leaving the program stays until the program ends.
            if (ui.perguntouSaida) {
                ui.anota(nivel, QStringLiteral("fica aberta: a saída é sair do sistema"));
            } else {
                ADD_FAILURE() << "screen " << w->objectName().toStdString() << " cannot be closed";
                ui.anota(nivel, QStringLiteral("NÃO FECHA"));
            }
            tela->hide();
            tela->deleteLater();
        }
        ScreenDriver::settle();
    }

    // Runs an action and walks the windows it left open.
    void fechaNovas(const QSet<QWidget*>& antes, const std::function<void()>& acao, int nivel)
    {
        acao();
        ScreenDriver::settle();
        for (QWidget* w : janelasVisiveis()) {
            if (antes.contains(w) || w == janela.get()) continue;
            ++ui.acontecimentos;
            percorreTela(w, nivel);
        }
    }

    void passo(const QString& titulo, const std::function<void()>& acao)
    {
        ui.anota(1, titulo);
        ui.mensagensDoPasso = 0;
        ui.acontecimentos = 0;
        ui.fechando = false;
        fechaNovas(janelasVisiveis(), acao, 2);
        if (ui.acontecimentos == 0) ADD_FAILURE() << titulo.toStdString() << ": nothing happened";
    }

    void caminha(const kvt::demo::UsuarioDemo& u, bool todasAsTelas)
    {
        auto dw = entra(u);
        ASSERT_TRUE(dw);
        // The menu bar's shortcut opens the menu, Esc closes it.
        ui.anota(1, QStringLiteral("Alt+C"));
        dw->key(Qt::Key_C, Qt::AltModifier);
        dw->key(Qt::Key_Escape);
        ScreenDriver::settle();
        for (QWidget* p : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(p); m && m->isVisible()) m->close();

        const std::pair<QMenu*, std::vector<QAction*>*> menus[] = {
            {janela->mnu_cadastro, &janela->mnu_cadastro_item},       {janela->mnu_consulta, &janela->mnu_consulta_item},
            {janela->mnu_grafico, &janela->mnu_grafico_item},         {janela->mnu_movimentacao, &janela->mnu_movimentacao_item},
            {janela->mnu_relatorio, &janela->mnu_relatorio_item},
        };
        for (const auto& [menu, itens] : menus) {
            const std::vector<QAction*> copia = *itens;   // a click may rebuild the menus
            for (QAction* a : copia) {
                if (a->isSeparator() || a->text().isEmpty() || !a->isVisible()) continue;
                QPointer<QAction> item(a);
                passo(menu->title().remove(u'&') + QStringLiteral(" → ") + a->text().remove(u'&'),
                      [&] { dw->menu(menu, item); });
            }
        }
        if (todasAsTelas) {
            QStringList nomes = kvt::shell::telasRegistradas();
            nomes.sort(Qt::CaseInsensitive);
            for (const QString& nome : nomes)
                // Opened by name with nothing handed over in gString (a screen walked before may
                // have left its answer there for a caller that is not there).
                passo(QStringLiteral("abre ") + nome, [&] {
                    gString.clear();
                    kvt::shell::AbreFormulario(nome);
                });
        }
        ui.anota(1, QStringLiteral("saída"));
        ui.fechando = true;
        ui.saindo = true;
        dw->close();
        EXPECT_EQ(encerramentos, 1) << "the program did not end from its close box";
        EXPECT_TRUE(matchesGolden(QStringLiteral("passeio_nivel_%1.txt").arg(u.nivel), ui.linhas.join(u'\n').toUtf8() + '\n'));
    }
};

TEST_F(Programa, Nivel1OpensEveryMenuAndEveryScreen) { caminha(kvt::demo::usuariosDemo().at(0), true); }
TEST_F(Programa, Nivel2) { caminha(kvt::demo::usuariosDemo().at(1), false); }
TEST_F(Programa, Nivel3) { caminha(kvt::demo::usuariosDemo().at(2), false); }
TEST_F(Programa, Nivel4) { caminha(kvt::demo::usuariosDemo().at(3), false); }
TEST_F(Programa, Nivel5) { caminha(kvt::demo::usuariosDemo().at(4), false); }

}  // namespace

// The absence listing as a clerk runs it: chosen from the Relatórios menu, the month typed, F9, the
// printer accepted, and the demo's absence in the preview.
TEST_F(Programa, AbsenceListingFromTheMenuShowsTheDemosAbsence)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Faltas dos Funcionários"_qs, u"lst_falta_funcionario"_qs);
    ASSERT_TRUE(tela);
    QString texto;
    leRelatorio(&texto);
    ScreenDriver d(tela);
    d.type(QStringLiteral("msk_data_inicial"), QStringLiteral("01062024")).enter();
    d.typeHere(QStringLiteral("30062024"));
    d.key(Qt::Key_F9);
    ScreenDriver::settle();
    EXPECT_TRUE(texto.contains(u"Relação das Faltas dos Funcionários"_qs)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Período: 01/06/2024 a 30/06/2024"_qs));
    EXPECT_TRUE(texto.contains(u"NAO COMPARECEU"_qs));
    EXPECT_TRUE(texto.contains(u"Total geral: 1 falta(s)"_qs));
    d.click(QStringLiteral("cmd_sair"));
}

// A warning letter as the manager prints it: chosen from the Relatórios menu, the employee and the
// reason typed, F9, the printer accepted; the letter in the preview and the warning recorded.
TEST_F(Programa, WarningLetterFromTheMenuIsShownAndRecorded)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Advertência"_qs, u"emissao_advertencia"_qs);
    ASSERT_TRUE(tela);
    QString texto;
    leRelatorio(&texto);
    ScreenDriver d(tela);
    d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("JOAO BATISTA MOREIRA")).enter();
    d.typeHere(QStringLiteral("USO DO CELULAR NA PISTA")).enter();
    d.focus(QStringLiteral("txt_testemunha_1")).typeHere(QStringLiteral("CARLOS EDUARDO LIMA"));
    d.key(Qt::Key_F9);
    ScreenDriver::settle();
    EXPECT_TRUE(texto.contains(u"JOAO BATISTA MOREIRA"_qs)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"USO DO CELULAR NA PISTA"_qs));
    EXPECT_TRUE(texto.contains(u"Testemunha: CARLOS EDUARDO LIMA"_qs));
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT Tipo, Dias, [Motivo 1] FROM Movimento_Advertencia_Suspencao WHERE Empresa = 1 AND [Codigo do Funcionario] = 1"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toString(), u"A"_qs);
    EXPECT_EQ(rs.at(0, 2).toString(), u"USO DO CELULAR NA PISTA"_qs);
    d.click(QStringLiteral("cmd_sair"));
}

// The tank and totalizer reports as the manager runs them from the Relatórios menu: the dates
// typed where the demo's measurements are, F9, the printer accepted, the report in the preview.
TEST_F(Programa, TankAndTotalizerReportsFromTheMenuShowTheDemosTanks)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    const struct {
        const char* menu;
        const char* tela;
        std::function<void(ScreenDriver&)> digita;
        QStringList esperado;
    } casos[] = {
        {"Tabela de Medida de Tanques", "emissao_tabela_medida_tanque", [](ScreenDriver&) {},
         {u"TABELA DE CONVERSAO DE MEDIDAS DE TANQUE ( PARA TANQUE DE 15.000 LITROS )"_qs, u"300  -  15.000,0"_qs}},
        {"Medida de Tanques", "emissao_medida_tanque",
         [](ScreenDriver& d) { d.replace(QStringLiteral("msk_data_i"), QStringLiteral("13/06/2024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024")); },
         {u"RELAÇÃO DAS MEDIDAS DE TANQUES"_qs, u"POSTO KAVETRA CENTRO"_qs, u"* TOTAL COMBUSTIVEIS"_qs}},
        {"Demonstração dos Encerrantes", "lst_demonstracao_encerrante", [](ScreenDriver&) {},
         {u"DEMONSTRATIVO DOS ENCERRANTES DAS BOMBAS"_qs, u"REFERENTE A.: 01/05/2024 A 31/05/2024"_qs, u"TODAS AS BOMBAS SÃO DA MARCA:"_qs}},
    };
    for (const auto& c : casos) {
        QAction* item = nullptr;
        for (QAction* a : janela->mnu_relatorio_item)
            if (a->text().remove(u'&') == QString::fromUtf8(c.menu)) item = a;
        ASSERT_TRUE(item) << c.menu;
        dw->menu(janela->mnu_relatorio, item);
        ScreenDriver::settle();
        QWidget* tela = nullptr;
        for (QWidget* w : janelasVisiveis())
            if (w->objectName() == QString::fromLatin1(c.tela)) tela = w;
        ASSERT_TRUE(tela) << c.tela;
        QString texto;
        leRelatorio(&texto);
        ScreenDriver d(tela);
        c.digita(d);
        d.key(Qt::Key_F9);
        ScreenDriver::settle();
        for (const QString& e : c.esperado) EXPECT_TRUE(texto.contains(e)) << c.tela << "\n" << texto.toStdString();
        d.click(QStringLiteral("cmd_sair"));
        ScreenDriver::settle();
    }
}

// The payables reports as the manager runs them: each chosen from the Relatórios menu and run on
// its default selection (F9 to the preview, the special listing F6 to the PDF printer, then its
// group summary), showing the demo's bills and settlements.
TEST_F(Programa, PayablesReportsFromTheMenuShowTheDemosBills)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    auto abre = [&](const QString& texto, const QString& nome) -> QWidget* {
        QAction* item = nullptr;
        for (QAction* a : janela->mnu_relatorio_item)
            if (a->text().remove(u'&') == texto) item = a;
        if (!item) return nullptr;
        dw->menu(janela->mnu_relatorio, item);
        ScreenDriver::settle();
        for (QWidget* w : janelasVisiveis())
            if (w->objectName() == nome) return w;
        return nullptr;
    };
    const struct {
        const char* item;
        const char* tela;
        const char* titulo;
        const char* conteudo;
    } casos[] = {
        {"Contas à Pagar", "lst_contas_pagar", "Relação de Contas à Pagar", "COMPANHIA ENERGETICA DE GOIAS"},
        {"Contas à Pagar por Fornecedor", "lst_contas_a_pagar_fornecedor", "GRUPO KAVETRA", "Total do fornecedor"},
        {"Baixas de Contas à Pagar por Fornecedor", "lst_baixa_contas_a_pagar_fornecedor", "GRUPO KAVETRA", "PAGAMENTO NF 3900"},
        {"Baixa dos Vencimentos", "lst_baixa_pagar", "RELAÇÃO DAS BAIXAS DE VENCIMENTOS", "PAGAMENTO NF 3900"},
        {"Contas à Pagar (Conferência)", "emissao_conta_pagar_conferencia", "CONTAS À PAGAR (CONFERÊNCIA)", "NF 5200"},
        {"Plano de Contas", "emissao_plano_conta", "PLANO DE CONTAS", "1.1.1.03.0003"},
        {"Contas à Pagar Especial (Epson)", "lst_contas_pagar_especial", "CONTAS À PAGAR (ESPECIAL)", "T O T A L"},
    };
    for (const auto& c : casos) {
        QWidget* tela = abre(QString::fromUtf8(c.item), QString::fromLatin1(c.tela));
        ASSERT_TRUE(tela) << c.tela;
        QString texto;
        leRelatorio(&texto);
        ScreenDriver d(tela);
        d.key(Qt::Key_F9);
        ScreenDriver::settle();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << c.tela << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.conteudo))) << c.tela;
        d.click(QStringLiteral("cmd_sair"));
    }

    // The bank statement of the station's account over the last month.
    {
        QWidget* extrato = abre(QStringLiteral("Extrato Bancário"), QStringLiteral("lst_extrato_bancario"));
        ASSERT_TRUE(extrato);
        QString texto;
        leRelatorio(&texto);
        ScreenDriver d(extrato);
        d.choose(QStringLiteral("dtcbo_conta"), QStringLiteral("BANCO DO BRASIL")).enter();
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("15052024")).key(Qt::Key_F9);
        ScreenDriver::settle();
        EXPECT_TRUE(texto.contains(u"EMISSAO DO EXTRATO BANCARIO"_qs)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"SALDO ANTERIOR"_qs));
        EXPECT_TRUE(texto.contains(u"*** TOTAL"_qs));
        d.click(QStringLiteral("cmd_sair"));
    }

    QWidget* tela = abre(QStringLiteral("Contas à Pagar Especial"), QStringLiteral("lst_contas_pagar2"));
    ASSERT_TRUE(tela);
    QString nada;
    leRelatorio(&nada);
    QTemporaryDir saida;
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    ui.salvarComo = saida.filePath(QStringLiteral("especial.pdf"));
    ScreenDriver d(tela);
    d.key(Qt::Key_F6);
    ScreenDriver::settle();
    QStringList textos;
    for (const auto& op : Printer().operations()) textos << op.text;
    EXPECT_TRUE(textos.contains(u"Relação dos Vencimentos"_qs)) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(u"POSTO KAVETRA CENTRO"_qs));
    d.click(QStringLiteral("chk_rodape")).key(Qt::Key_F6);
    ScreenDriver::settle();
    textos.clear();
    for (const auto& op : Printer().operations()) textos << op.text;
    EXPECT_TRUE(textos.contains(u"Resumo do Contas à Pagar"_qs));
    EXPECT_TRUE(textos.contains(u"CENTRO"_qs));
    EXPECT_TRUE(textos.contains(u"RODOVIA"_qs));
    EXPECT_TRUE(textos.contains(u"GRUPO KAVETRA"_qs));
    d.click(QStringLiteral("cmd_sair"));
}

// The bank movement lookup as the manager runs it: chosen from the Consultas menu, a date typed
// in the condition and Enter; both stations' movements of the demo's bank account are listed
// with their histories, and a row chosen with Enter closes the lookup.
TEST_F(Programa, BankMovementLookupFromTheMenu)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QPointer<QWidget> tela = abrePeloMenu(*dw, janela->mnu_consulta, janela->mnu_consulta_item, u"Movimento Bancário"_qs,
                                 u"consulta_movimento_bancario"_qs);
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(tela->windowTitle(), u"Consulta de Movimento Bancário"_qs);
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("15/05/2024")).enter();
    auto* grade = d.get<QTableWidget>(QStringLiteral("grid_consulta"));
    ASSERT_GT(grade->rowCount(), 20);
    QStringList historicos, complementos;
    for (int r = 0; r < grade->rowCount(); ++r) {
        historicos << grade->item(r, 5)->text();
        complementos << grade->item(r, 7)->text();
    }
    EXPECT_TRUE(historicos.contains(u"DEPOSITO"_qs));
    EXPECT_TRUE(historicos.contains(u"TARIFA BANCARIA"_qs));
    EXPECT_TRUE(complementos.contains(u"VENDAS DO DIA"_qs));
    EXPECT_EQ(grade->item(0, 0)->text(), u"2"_qs);
    d.key(Qt::Key_Return);
    ScreenDriver::settle();
    EXPECT_TRUE(gString.startsWith(u"2|@|"_qs)) << gString.toStdString();
    EXPECT_TRUE(!tela || !tela->isVisible());
}

// The payroll summary of this month as the office prints it: chosen from the Relatórios menu, the
// kind chosen, F9, the printer accepted; every employee of the demo's payroll and the totals.
TEST_F(Programa, PayrollSummaryFromTheMenu)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Resumo da Folha de Pagamento"_qs,
                                 u"emissao_resumo_folha_pagamento"_qs);
    ASSERT_TRUE(tela);
    QString texto;
    leRelatorio(&texto);
    ScreenDriver d(tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), u"06/2024"_qs);
    d.enter().key(Qt::Key_Escape).choose(QStringLiteral("cbo_tipo_registro"), QStringLiteral("Geral")).enter();
    d.key(Qt::Key_F9);
    ScreenDriver::settle();
    EXPECT_TRUE(texto.contains(u"RESUMO DA FOLHA DE PAGAMENTO"_qs)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"JUNHO de 2.024 - Geral"_qs));
    EXPECT_TRUE(texto.contains(u"RAFAEL NUNES DA SILVA"_qs));
    EXPECT_TRUE(texto.contains(u"Base Calculo INSS"_qs));
    d.click(QStringLiteral("cmd_sair"));
}

// The GPS slip of this month: the amount of employers typed, F6, the printer accepted and the
// slip saved as PDF; the figures of the registered employees on the form.
TEST_F(Programa, GpsSlipFromTheMenu)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"GPS"_qs, u"emissao_grps"_qs);
    ASSERT_TRUE(tela);
    QString texto;
    leRelatorio(&texto);
    ui.salvarComo = root.path() + QStringLiteral("/gps.pdf");
    ScreenDriver d(tela);
    d.enter().typeHere(QStringLiteral("300"));
    d.key(Qt::Key_F6);
    ScreenDriver::settle();
    const QString log = Printer().operationLog();
    // B: the salaries and the overtime of the four registered employees.
    EXPECT_TRUE(log.contains(u"\"10.126,14\""_qs)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"\"04\""_qs));
    EXPECT_TRUE(log.contains(u"\"06/2024\""_qs));
    EXPECT_TRUE(QFile::exists(ui.salvarComo));
    d.click(QStringLiteral("cmd_sair"));
}

// The staff lists of the office from the Relatórios and Consultas menus: the roster by period, the
// individual sheet with its measures, the active employees, the benefit receipts.
TEST_F(Programa, StaffListsAndBenefitReceiptsFromTheMenus)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QString texto;
    leRelatorio(&texto);
    {
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Quadro de Funcionários"_qs,
                                     u"lst_quadro_funcionario"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.key(Qt::Key_F9);
        ScreenDriver::settle();
        EXPECT_TRUE(texto.contains(u"QUADRO DE FUNCIONARIOS"_qs)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"PERÍODO 3 (22:00 ÀS 06:00)"_qs));
        EXPECT_TRUE(texto.contains(u"SANDRA MELO PINTO"_qs));
        EXPECT_FALSE(texto.contains(u"WAGNER SOARES"_qs));
        d.click(QStringLiteral("cmd_sair"));
    }
    {
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_consulta, janela->mnu_consulta_item, u"Quadro de Funcionários"_qs,
                                     u"consulta_quadro_funcionario"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        EXPECT_TRUE(d.get<QTextEdit>(QStringLiteral("rtf_quadro"))->toPlainText().contains(u"VERA LUCIA DIAS"_qs));
        d.click(QStringLiteral("cmd_sair"));
    }
    {
        texto.clear();
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item,
                                     u"Funcionário (Ficha Individual)"_qs, u"emissao_funcionario_ficha"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("ANA PAULA FERREIRA")).enter();
        d.key(Qt::Key_F9);
        ScreenDriver::settle();
        EXPECT_TRUE(texto.contains(u"Ficha Individual de Funcionário"_qs)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"AUSENCIA SEM AVISO NO DIA ANTERIOR"_qs));
        d.click(QStringLiteral("cmd_sair"));
    }
    {
        texto.clear();
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Funcionários por Empresa"_qs,
                                     u"emissao_funcionario"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.enter().key(Qt::Key_F9);
        ScreenDriver::settle();
        EXPECT_TRUE(texto.contains(u"Relação de Funcionários"_qs)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"TIAGO RAMOS FILHO"_qs));
        d.click(QStringLiteral("cmd_sair"));
    }
    {
        texto.clear();
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Recibo de Cesta Básica"_qs,
                                     u"emissao_cesta_basica"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.enter().key(Qt::Key_Escape);
        d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("JOAO BATISTA MOREIRA")).enter();
        d.key(Qt::Key_F9);
        ScreenDriver::settle();
        EXPECT_TRUE(texto.contains(u"Recibo de Cesta Básica"_qs)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"R$ 60,26"_qs));
        EXPECT_TRUE(texto.contains(u"Maio de 2024."_qs));
        d.click(QStringLiteral("cmd_sair"));
    }
    {
        texto.clear();
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Recibo de Vale Transporte"_qs,
                                     u"emissao_vale_transporte"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("MARIA APARECIDA SOUZA")).enter();
        d.key(Qt::Key_F9);
        ScreenDriver::settle();
        EXPECT_TRUE(texto.contains(u"52 (Cinquenta e Dois)"_qs)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"Julho de 2024."_qs));
        d.click(QStringLiteral("cmd_sair"));
    }
}

// The receipts drawn on forms: the RPA and the staff receipt, printed to PDF from the menu.
TEST_F(Programa, RpaAndStaffReceiptFromTheMenu)
{
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QString texto;
    leRelatorio(&texto);
    {
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"R.P.A."_qs, u"emissao_rpa"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.type(QStringLiteral("txt_cpf"), QStringLiteral("111.222.333-44"));
        d.type(QStringLiteral("txt_identidade"), QStringLiteral("1234567"));
        d.type(QStringLiteral("txt_orgao_emissor"), QStringLiteral("SSP/GO"));
        d.type(QStringLiteral("txt_nome"), QStringLiteral("JOSE TECNICO"));
        ui.salvarComo = root.path() + QStringLiteral("/rpa.pdf");
        d.key(Qt::Key_F6);
        ScreenDriver::settle();
        EXPECT_EQ(Printer().operationLog().count(u"\"130,00\""_qs), 4) << Printer().operationLog().toStdString();
        EXPECT_TRUE(QFile::exists(ui.salvarComo));
        d.click(QStringLiteral("cmd_sair"));
    }
    {
        QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, u"Recibo de Funcionário"_qs,
                                     u"emissao_recibo"_qs);
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.typeHere(QStringLiteral("150")).enter();
        d.choose(QStringLiteral("dtcboFuncionario"), QStringLiteral("JOAO BATISTA MOREIRA")).enter();
        d.typeHere(QStringLiteral("AJUDA DE CUSTO")).enter();
        ui.salvarComo = root.path() + QStringLiteral("/recibo.pdf");
        d.enter();
        ScreenDriver::settle();
        EXPECT_TRUE(Printer().operationLog().contains(u"\"R E C I B O\""_qs)) << Printer().operationLog().toStdString();
        EXPECT_TRUE(Printer().operationLog().contains(u"\"AJUDA DE CUSTO.\""_qs));
        EXPECT_TRUE(QFile::exists(ui.salvarComo));
        d.click(QStringLiteral("cmd_sair"));
    }
}

// The staff documents kit: the demo's template filled with the employee's data and handed to the
// word processor the settings name (here a stand-in that writes down the document it got).
TEST_F(Programa, StaffDocumentFromTheMenuOpensInTheWordProcessor)
{
    const QString marca = root.path() + QStringLiteral("/aberto.txt");
    const QString editor = root.path() + QStringLiteral("/editor");
    {
        QFile f(editor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\necho \"$1\" > '") + marca.toUtf8() + "'\n");
    }
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(kvt::profile::write(u"KIT DE DOCUMENTOS"_qs, u"Processador de Texto"_qs, editor, kvt::demo::arquivoIni()));
    auto dw = entra(kvt::demo::usuariosDemo().at(2));
    ASSERT_TRUE(dw);
    QString texto;
    leRelatorio(&texto);
    QWidget* tela = abrePeloMenu(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item,
                                 u"Kit de Documentos de Funcionário"_qs, u"emissao_kit_documento_funcionario"_qs);
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.choose(QStringLiteral("dbcbo_funcionario"), QStringLiteral("SANDRA MELO PINTO")).enter();
    d.focus(QStringLiteral("cbo_tipo_documento")).key(Qt::Key_Escape);
    d.choose(QStringLiteral("cbo_tipo_documento"), u"Contrato de Trabalho de Experiência"_qs);
    d.key(Qt::Key_F9);
    ScreenDriver::settle();
    for (int i = 0; i < 150 && !QFile::exists(marca); ++i) QThread::msleep(20);
    QFile m(marca);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    QFile documento(QString::fromUtf8(m.readAll().trimmed()));
    ASSERT_TRUE(documento.open(QIODevice::ReadOnly)) << documento.fileName().toStdString();
    const QString conteudo = QString::fromUtf8(documento.readAll());
    EXPECT_TRUE(conteudo.contains(u"POSTO KAVETRA CENTRO admite SANDRA MELO PINTO"_qs)) << conteudo.toStdString();
    EXPECT_TRUE(conteudo.contains(u"das 22:00 às 06:00"_qs));
    EXPECT_TRUE(QFile::exists(root.local(u"C:\\Varneto.Net\\KVT_DATA_TMP.MDB"_qs)));
    d.click(QStringLiteral("cmd_sair"));
}
