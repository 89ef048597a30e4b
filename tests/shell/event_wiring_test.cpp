// The wiring of controls to handlers, driven by real events.

#include "fixtures.h"
#include "screen_driver.h"
#include "platform/currency.h"
#include "platform/paths.h"
#include "shell/event_wiring.h"
#include "shell/kvt_logs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using kvt::shell::EventWiring;
using kvt::test::ScreenDriver;

namespace {

class tela_teste : public QDialog {
    Q_OBJECT
public:
    explicit tela_teste(QWidget* parent = nullptr) : QDialog(parent)
    {
        setObjectName(QStringLiteral("tela_teste"));
        auto* l = new QVBoxLayout(this);
        for (auto* w : std::initializer_list<QWidget*>{txt_codigo, txt_nome, cbo_tipo, chk_ativo, lbl_link, cmd_ok,
                                                        cmd_cancelar})
            l->addWidget(w);
        txt_codigo->setObjectName(QStringLiteral("txt_codigo"));
        txt_nome->setObjectName(QStringLiteral("txt_nome"));
        cbo_tipo->setObjectName(QStringLiteral("cbo_tipo"));
        cbo_tipo->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        chk_ativo->setObjectName(QStringLiteral("chk_ativo"));
        lbl_link->setObjectName(QStringLiteral("lbl_link"));
        cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
        cmd_cancelar->setObjectName(QStringLiteral("cmd_cancelar"));

        auto* ev = new EventWiring(this);
        ev->load([this] { Form_Load(); })
            .activate([this] { Form_Activate(); })
            .queryUnload([this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); })
            .unload([this](int& cancel) { Form_Unload(cancel); })
            .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
            .click(cmd_ok, [this] { cmd_ok_Click(); })
            .click(cmd_cancelar, [this] { cmd_cancelar_Click(); })
            .click(cbo_tipo, [this] { cbo_tipo_Click(); })
            .click(chk_ativo, [this] { chk_ativo_Click(); })
            .click(lbl_link, [this] { lbl_link_Click(); })
            .change(txt_nome, [this] { txt_nome_Change(); })
            .keyPress(txt_codigo, [this](int& k) { txt_codigo_KeyPress(k); })
            .keyPress(txt_nome, [this](int& k) { txt_nome_KeyPress(k); })
            .gotFocus(txt_nome, [this] { txt_nome_GotFocus(); })
            .lostFocus(txt_codigo, [this] { txt_codigo_LostFocus(); });
        if (semWiring) return;
        ev->lostFocus(txt_nome, [this] { txt_nome_LostFocus(); });
    }

    QLineEdit* txt_codigo = new QLineEdit(this);
    QLineEdit* txt_nome = new QLineEdit(this);
    QComboBox* cbo_tipo = new QComboBox(this);
    QCheckBox* chk_ativo = new QCheckBox(QStringLiteral("Ativo"), this);
    QLabel* lbl_link = new QLabel(QStringLiteral("link"), this);
    QPushButton* cmd_ok = new QPushButton(QStringLiteral("&Ok"), this);
    QPushButton* cmd_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);

    QStringList log;
    bool cancelaSaida = false;
    bool saiNaCarga = false;
    bool lanca = false;
    static inline bool semWiring = false;

public Q_SLOTS:
    void Form_Load()
    {
        log << QStringLiteral("Load");
        if (saiNaCarga) EventWiring::of(this)->unloadMe();
    }
    void Form_Activate() { log << QStringLiteral("Activate"); }
    void Form_QueryUnload(int& cancel, int mode)
    {
        log << QStringLiteral("QueryUnload %1").arg(mode);
        if (cancelaSaida) cancel = 1;
    }
    void Form_Unload(int&) { log << QStringLiteral("Unload"); }
    void Form_KeyDown(int& keyCode, int)
    {
        if (keyCode == kvt::shell::vbKeyF2) {
            log << QStringLiteral("F2");
            keyCode = 0;
        }
    }
    void cmd_ok_Click()
    {
        log << QStringLiteral("ok");
        if (lanca) throw kvt::CurrencyOverflow();
    }
    void cmd_cancelar_Click() { log << QStringLiteral("cancelar"); }
    void cbo_tipo_Click() { log << QStringLiteral("tipo ") + cbo_tipo->currentText(); }
    void chk_ativo_Click() { log << QStringLiteral("ativo %1").arg(chk_ativo->isChecked()); }
    void lbl_link_Click() { log << QStringLiteral("link"); }
    void txt_nome_Change() { log << QStringLiteral("change ") + txt_nome->text(); }
    void txt_codigo_KeyPress(int& k)
    {
        // Digits only; Enter moves on.
        if (k == 13) {
            txt_nome->setFocus();
            k = 0;
        } else if (k != 8 && (k < '0' || k > '9')) {
            k = 0;
        }
    }
    void txt_nome_KeyPress(int& k)
    {
        if (k >= 'a' && k <= 'z') k -= 32;
    }
    void txt_nome_GotFocus() { log << QStringLiteral("nome got"); }
    void txt_codigo_LostFocus() { log << QStringLiteral("codigo lost"); }
    void txt_nome_LostFocus() { log << QStringLiteral("nome lost"); }
};

class EventWiringTest : public kvt::test::KvtTest {};

TEST_F(EventWiringTest, LoadOnceThenActivateOnShow)
{
    tela_teste t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.log.mid(0, 2), (QStringList{"Load", "Activate"}));
    t.hide();
    t.show();
    ScreenDriver::settle();
    EXPECT_EQ(t.log.count(QStringLiteral("Load")), 1);
}

TEST_F(EventWiringTest, KeyPressSwallowsAndChangesKeys)
{
    tela_teste t;
    ScreenDriver d(&t);
    d.type("txt_codigo", "1a2-3");
    EXPECT_EQ(t.txt_codigo->text(), u"123");
    d.key(Qt::Key_Return);
    EXPECT_EQ(d.focusedName(), u"txt_nome");
    d.typeHere("ana ç");
    EXPECT_EQ(t.txt_nome->text(), u"ANA ç");
    EXPECT_TRUE(t.log.contains(QStringLiteral("change ANA")));
}

TEST_F(EventWiringTest, FocusEventsOnlyBetweenControlsOfTheWindow)
{
    tela_teste t;
    ScreenDriver d(&t);
    d.focus("txt_codigo");
    t.log.clear();
    d.focus("txt_nome");
    EXPECT_EQ(t.log, (QStringList{"codigo lost", "nome got"}));

    // Another window taking the focus and giving it back is no leave.
    t.log.clear();
    QDialog outra;
    auto* campo = new QLineEdit(&outra);
    outra.show();
    outra.activateWindow();
    (void)QTest::qWaitForWindowActive(&outra, 1000);
    campo->setFocus();
    ScreenDriver::settle();
    outra.close();
    t.activateWindow();
    (void)QTest::qWaitForWindowActive(&t, 1000);
    ScreenDriver::settle();
    EXPECT_EQ(d.focusedName(), u"txt_nome");
    EXPECT_TRUE(t.log.filter(QStringLiteral("lost")).isEmpty()) << t.log.join(u", ").toStdString();
    EXPECT_TRUE(t.log.filter(QStringLiteral("got")).isEmpty()) << t.log.join(u", ").toStdString();
    EXPECT_FALSE(t.log.contains(QStringLiteral("Activate"))) << "a window that is not a screen gave the focus back";
}

TEST_F(EventWiringTest, LostFocusThatTakesTheFocusBackFiresNoGotFocusElsewhere)
{
    class volta : public tela_teste {
    public:
        volta()
        {
            EventWiring::of(this)->lostFocus(txt_codigo, [this] {
                log << QStringLiteral("codigo lost");
                txt_codigo->setFocus();
            });
        }
    } t;
    ScreenDriver d(&t);
    d.focus("txt_codigo");
    t.log.clear();
    d.focus("txt_nome");
    EXPECT_EQ(d.focusedName(), u"txt_codigo");
    EXPECT_FALSE(t.log.contains(QStringLiteral("nome got"))) << t.log.join(u", ").toStdString();
    EXPECT_FALSE(t.log.contains(QStringLiteral("nome lost"))) << t.log.join(u", ").toStdString();
}

// A LostFocus whose message box gives the focus back to the box it left (as the window does when the
// box closes) and then moves on to a third control: the box lost the focus once, so one message;
// the control the user went to never had it; the third one gets its GotFocus.
TEST_F(EventWiringTest, LostFocusThatMovesTheFocusOnFiresOnce)
{
    class adiante : public tela_teste {
    public:
        adiante()
        {
            EventWiring::of(this)->lostFocus(txt_codigo, [this] {
                log << QStringLiteral("codigo lost");
                txt_codigo->setFocus();   // the message box closed
                txt_nome->setFocus();
            });
        }
    } t;
    ScreenDriver d(&t);
    d.focus("txt_codigo");
    t.log.clear();
    d.focus("cbo_tipo");
    EXPECT_EQ(d.focusedName(), u"txt_nome");
    EXPECT_EQ(t.log.count(QStringLiteral("codigo lost")), 1) << t.log.join(u", ").toStdString();
    EXPECT_EQ(t.log.count(QStringLiteral("nome got")), 1) << t.log.join(u", ").toStdString();
    d.focus("cbo_tipo");
    EXPECT_EQ(t.log.count(QStringLiteral("codigo lost")), 1) << t.log.join(u", ").toStdString();
    EXPECT_EQ(t.log.count(QStringLiteral("nome lost")), 1) << t.log.join(u", ").toStdString();
}

// A box whose GotFocus selects its text, reached with a click: the text stays selected, so what
// the user types replaces it instead of going where he clicked.
TEST_F(EventWiringTest, ClickIntoABoxThatSelectsOnGotFocusKeepsTheSelection)
{
    class seleciona : public tela_teste {
    public:
        seleciona()
        {
            EventWiring::of(this)->gotFocus(txt_nome, [this] { txt_nome->selectAll(); });
        }
    } t;
    ScreenDriver d(&t);
    t.txt_nome->setText(QStringLiteral("88,35"));
    d.focus("txt_codigo");
    QTest::mouseClick(t.txt_nome, Qt::LeftButton, Qt::NoModifier, QPoint(t.txt_nome->width() - 4, t.txt_nome->height() / 2));
    ScreenDriver::settle();
    EXPECT_EQ(d.focusedName(), u"txt_nome");
    EXPECT_EQ(t.txt_nome->selectedText(), u"88,35");
    QTest::keyClicks(t.txt_nome, QStringLiteral("100,00"));
    EXPECT_EQ(t.txt_nome->text(), u"100,00");
}

TEST_F(EventWiringTest, EscAndEnterOnlyPressTheMarkedButtons)
{
    tela_teste t;
    ScreenDriver d(&t);
    d.focus("txt_nome").key(Qt::Key_Escape);
    EXPECT_TRUE(t.isVisible()) << "Esc closed the screen";
    d.key(Qt::Key_Return);
    EXPECT_FALSE(t.log.contains(QStringLiteral("ok"))) << "Enter in a text box pressed a button";
    d.key("cmd_ok", Qt::Key_Return);
    EXPECT_EQ(t.log.count(QStringLiteral("ok")), 1);

    EventWiring::of(&t)->cancelButton(t.cmd_cancelar);
    d.focus("txt_nome").key(Qt::Key_Escape);
    EXPECT_EQ(t.log.count(QStringLiteral("cancelar")), 1);
}

TEST_F(EventWiringTest, FormKeyPreviewSeesKeysFirst)
{
    tela_teste t;
    ScreenDriver d(&t);
    d.type("txt_nome", "x").key(Qt::Key_F2);
    EXPECT_EQ(t.log.count(QStringLiteral("F2")), 1);
}

TEST_F(EventWiringTest, ClicksOfEachKindOfControl)
{
    tela_teste t;
    ScreenDriver d(&t);
    t.log.clear();
    d.click("cmd_ok").click("lbl_link").key("chk_ativo", Qt::Key_Space).choose("cbo_tipo", "C");
    // The click on "&Ok" took the focus from the code box first.
    EXPECT_EQ(t.log, (QStringList{"codigo lost", "ok", "link", "ativo 1", "tipo B", "tipo C"}));
    // A selection made from code is not the user's choice.
    t.log.clear();
    t.cbo_tipo->setCurrentIndex(0);
    EXPECT_TRUE(t.log.isEmpty());
}

TEST_F(EventWiringTest, QueryUnloadMayCancelTheClose)
{
    tela_teste t;
    ScreenDriver d(&t);
    t.cancelaSaida = true;
    d.close();
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(t.log.contains(QStringLiteral("QueryUnload 0")));
    EXPECT_FALSE(t.log.contains(QStringLiteral("Unload")));
    t.cancelaSaida = false;
    EXPECT_TRUE(EventWiring::of(&t)->unloadMe());
    EXPECT_FALSE(t.isVisible());
    EXPECT_TRUE(t.log.contains(QStringLiteral("QueryUnload 1")));
    EXPECT_TRUE(t.log.contains(QStringLiteral("Unload")));
}

TEST_F(EventWiringTest, UnloadDuringLoadClosesOnceLoadEnded)
{
    tela_teste t;
    t.saiNaCarga = true;
    t.show();
    ScreenDriver::settle();
    EXPECT_FALSE(t.isVisible());
    EXPECT_TRUE(t.log.contains(QStringLiteral("Unload")));
}

TEST_F(EventWiringTest, DeclaredHandlersNoEventReachesAreListed)
{
    tela_teste::semWiring = true;
    tela_teste t;
    tela_teste::semWiring = false;
    EXPECT_EQ(EventWiring::unwired(&t), QStringList{"txt_nome_LostFocus"});
    tela_teste completa;
    kvt::test::expectAllHandlersWired(&completa);
}

// An error no handler caught is told as "Erro Interno!" with its own text, goes to the day's ECF
// log, and the screen and the program go on.
TEST_F(EventWiringTest, AnErrorInAHandlerIsToldAndTheProgramGoesOn)
{
    QDir().mkpath(QFileInfo(kvt::paths::toLocal(ArquivoLogCupom())).absolutePath());
    tela_teste t;
    ScreenDriver d(&t);
    t.lanca = true;
    ui.expectMessage(QStringLiteral("Estouro"));
    d.click("cmd_ok");
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro Interno!"));
    QFile log(kvt::paths::toLocal(ArquivoLogCupom()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Erro Interno: Estouro"));
    t.lanca = false;
    d.click("cmd_ok");
    EXPECT_EQ(t.log.count(QStringLiteral("ok")), 2);
    EXPECT_TRUE(t.isVisible());
}

TEST_F(EventWiringTest, KeyCodesAndCharacters)
{
    struct Caso {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int code, ascii;
    };
    const Caso casos[] = {
        {Qt::Key_F2, Qt::NoModifier, {}, kvt::shell::vbKeyF2, 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 13},
        {Qt::Key_A, Qt::NoModifier, "a", 65, 'a'},
        {Qt::Key_G, Qt::ControlModifier, "\x07", 71, 7},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, '5'},
        {Qt::Key_Delete, Qt::NoModifier, {}, 46, 0},
        {Qt::Key_Ccedilla, Qt::NoModifier, QString(QChar(0xe7)), 0, 0xe7},
        {Qt::Key_C, Qt::AltModifier, "c", 67, 0},
    };
    for (const Caso& c : casos) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(kvt::shell::vbKeyCode(&e), c.code) << c.key;
        EXPECT_EQ(kvt::shell::vbKeyAscii(&e), c.ascii) << c.key;
    }
}

}  // namespace

#include "event_wiring_test.moc"
