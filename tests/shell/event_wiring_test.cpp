// The wiring of controls to handlers, driven by real events.

#include "fixtures.h"
#include "screen_driver.h"
#include "platform/currency.h"
#include "platform/paths.h"
#include "shell/event_wiring.h"
#include "shell/kvt_logs.h"
#include "platform/ui.h"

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
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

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
    std::function<QString()> detalheOk;   // what Ok saw, logged with it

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
        log << (detalheOk ? QStringLiteral("ok ") + detalheOk() : QStringLiteral("ok"));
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

// A form whose keys act as clicks on its buttons (F11 Ok, F12 Cancelar), whose Enter is Ok's, and
// whose code box refuses a code over 99 (message, focus kept in the box).
class tela_teclas : public tela_teste {
public:
    tela_teclas()
    {
        grade->setObjectName(QStringLiteral("grade"));
        grade->setItem(0, 0, new QTableWidgetItem(QStringLiteral("0,00")));
        layout()->addWidget(grade);
        detalheOk = [this] { return txt_codigo->text() + u' ' + txt_nome->text() + u' ' + grade->item(0, 0)->text(); };
        EventWiring::of(this)
            ->formKeyDown([this](int& k, int) {
                if (k == kvt::shell::vbKeyF11) {
                    k = 0;
                    kvt::shell::clickByKey(cmd_ok);
                } else if (k == kvt::shell::vbKeyF12) {
                    k = 0;
                    kvt::shell::clickByKey(cmd_cancelar);
                }
            })
            .defaultButton(cmd_ok)
            .lostFocus(txt_codigo, [this] {
                log << QStringLiteral("codigo lost");
                if (txt_codigo->text().toInt() > 99) {
                    kvt::ui::MsgBox(QStringLiteral("Código inválido!"), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
                    txt_codigo->setFocus();
                }
            });
    }
    QTableWidget* grade = new QTableWidget(1, 1, this);
};

// The keys that act as a button do what a click does: the field is left first, so its LostFocus
// and check run before the button's action, the focus on the button; F11, Enter on the default
// button and the button's accelerator alike.
TEST_F(EventWiringTest, AKeyThatActsAsAButtonLeavesTheFieldFirst)
{
    struct Caso {
        const char* nome;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // Enter in the code box is the box's own (on to the name), so it is pressed in the name.
    for (const Caso& c : {Caso{"F11", Qt::Key_F11, Qt::NoModifier}, Caso{"Enter", Qt::Key_Return, Qt::NoModifier},
                          Caso{"Alt+O", Qt::Key_O, Qt::AltModifier}}) {
        SCOPED_TRACE(c.nome);
        tela_teclas t;
        ScreenDriver d(&t);
        d.type("txt_codigo", "42").type("txt_nome", "ana");
        t.log.clear();
        d.key(c.key, c.mods);
        EXPECT_EQ(t.log, (QStringList{"nome lost", "ok 42 ANA 0,00"}));
        EXPECT_EQ(d.focusedName(), u"cmd_ok");
    }
    tela_teclas t;
    ScreenDriver d(&t);
    d.type("txt_codigo", "42");
    t.log.clear();
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.log, (QStringList{"codigo lost", "ok 42  0,00"}));
}

// Where the field's check refuses (message, focus kept in the field), neither the key nor a click
// runs the button's action; once mended, both do.
TEST_F(EventWiringTest, AFieldThatRefusesKeepsTheButtonFromActing)
{
    tela_teclas t;
    ScreenDriver d(&t);
    d.type("txt_codigo", "123");
    t.log.clear();
    ui.expectMessage("Código inválido!");
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.log, (QStringList{"codigo lost"}));
    EXPECT_EQ(d.focusedName(), u"txt_codigo");
    ui.expectMessage("Código inválido!");
    d.click("cmd_ok");
    EXPECT_EQ(t.log, (QStringList{"codigo lost", "codigo lost"}));
    EXPECT_EQ(d.focusedName(), u"txt_codigo");
    d.replace("txt_codigo", "12");
    t.log.clear();
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.log, (QStringList{"codigo lost", "ok 12  0,00"}));
}

// An open cell editor of a grid commits before the button acts.
TEST_F(EventWiringTest, AnOpenCellEditorCommitsBeforeTheKeysButton)
{
    tela_teclas t;
    ScreenDriver d(&t);
    d.focus("grade");
    t.grade->setCurrentCell(0, 0);
    t.grade->editItem(t.grade->item(0, 0));
    ScreenDriver::settle();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    d.typeHere("30,00");
    t.log.clear();
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.log, (QStringList{"ok   30,00"}));
}

// A key for a disabled or hidden button does nothing, and leaves the field where it is.
TEST_F(EventWiringTest, AKeyForADisabledOrHiddenButtonDoesNothing)
{
    tela_teclas t;
    ScreenDriver d(&t);
    d.type("txt_codigo", "5");
    t.log.clear();
    t.cmd_ok->setEnabled(false);
    d.key(Qt::Key_F11);
    t.cmd_ok->setEnabled(true);
    t.cmd_ok->hide();
    d.key(Qt::Key_F11);
    EXPECT_TRUE(t.log.isEmpty()) << t.log.join(u", ").toStdString();
    EXPECT_EQ(d.focusedName(), u"txt_codigo");
}

// A list answers each key by itself: the next item beginning with that character, round to the
// top; never a search over the keys typed, so "100,00" typed into a payment list picks "1 - …".
TEST_F(EventWiringTest, AListSelectsTheNextItemBeginningWithTheKeyTyped)
{
    tela_teste t;
    ScreenDriver d(&t);
    t.cbo_tipo->clear();
    t.cbo_tipo->addItems({QStringLiteral("1 - Dinheiro"), QStringLiteral("2 - Cheque"), QStringLiteral("10 - SuperCard"),
                          QStringLiteral("Vale")});
    t.cbo_tipo->setCurrentIndex(-1);
    d.focus("cbo_tipo");
    t.log.clear();
    d.typeHere("100,00");
    EXPECT_EQ(t.cbo_tipo->currentText(), u"1 - Dinheiro");
    EXPECT_EQ(t.log, QStringList{"tipo 1 - Dinheiro"}) << "a choice of the user";
    d.typeHere("1");
    EXPECT_EQ(t.cbo_tipo->currentText(), u"10 - SuperCard");
    d.typeHere("1");
    EXPECT_EQ(t.cbo_tipo->currentText(), u"1 - Dinheiro");
    d.typeHere("v");
    EXPECT_EQ(t.cbo_tipo->currentText(), u"Vale");
    d.typeHere("x");
    EXPECT_EQ(t.cbo_tipo->currentText(), u"Vale");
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
