/*
 * Covers the user interface layer at three levels: the free functions such as MsgBox and
 * ShowModal, the scripted implementation that stands in for a user, and the real Qt boxes. The
 * free functions go to whichever Ui is installed, and constructing a ScriptedUi or ProbeUi
 * installs it until it is destroyed. Tests that provoke a failure on purpose run the code through
 * failuresOf, which hands the failure texts back for checking. The Qt tests queue a zero-delay
 * timer before the blocking call, so that the box's own event loop runs the code that inspects and
 * closes it.
 */
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kvt::ui;
using kvt::test::ScriptedUi;
using ::testing::HasSubstr;

// The failures `f` reports, kept from the running test.
std::vector<std::string> failuresOf(const std::function<void()>& f)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // While the reporter lives, failures raised on this thread go to results instead of the
        // running test. A ScriptedUi created inside f also reports its teardown failures here,
        // because it is destroyed before f returns.
        f();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i)
        out.push_back(results.GetTestPartResult(i).message());
    return out;
}

// Records what reaches the implementation and the modal depth at that moment.
class ProbeUi : public Ui {
public:
    // Installed for as long as the object lives. The destructor installs nullptr, so no later call
    // reaches a destroyed probe; it does not bring back an implementation that was active before,
    // so probes are not for nesting.
    ProbeUi() { install(this); }
    ~ProbeUi() override { install(nullptr); }
    int messageBox(const QString& text, int, const QString& title) override
    {
        depths.push_back(ModalScope::depth());
        texts.push_back(text);
        titles.push_back(title);
        return vbOK;
    }
    QString inputBox(const QString&, const QString& title, const QString&) override
    {
        depths.push_back(ModalScope::depth());
        titles.push_back(title);
        return QStringLiteral("x");
    }
    int showModal(QDialog*) override
    {
        // Only the depth is recorded: a screen has no title argument, so depths can grow longer
        // than titles.
        depths.push_back(ModalScope::depth());
        return QDialog::Accepted;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void setBusy(bool) override {}

    std::vector<int> depths;
    QStringList texts;
    QStringList titles;
};

// Gives each test a known application title, which boxes opened without a title are expected to
// show, and clears it afterwards so that it does not carry over into other tests.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { setApplicationTitle(QStringLiteral("Kavetra")); }
    void TearDown() override { setApplicationTitle(QString()); }
};

TEST_F(UiTest, ScriptedUiAnswersInOrderAndRecordsEveryMessage)
{
    ScriptedUi ui;
    // An expectation matches on part of the text: "Confirma a exclusão" accepts the longer
    // question below. An empty text accepts any message, and without a given answer the reply is
    // vbOK.
    ui.expectMessage(QStringLiteral("Confirma a exclusão"), vbYes).expectMessage(QString());

    EXPECT_EQ(MsgBox(QStringLiteral("Confirma a exclusão do produto?"), vbYesNo + vbQuestion,
                     QStringLiteral("Produtos")),
              vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Registro gravado.")), vbOK);

    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Confirma a exclusão do produto?"));
    EXPECT_EQ(ui.messages()[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Produtos"));
    EXPECT_EQ(ui.messages()[0].answer, vbYes);
    EXPECT_EQ(ui.messages()[1].title, QStringLiteral("Kavetra"));   // the program's title
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Registro gravado."));
    EXPECT_TRUE(ui.allExpectationsMet());
}

TEST_F(UiTest, UnexpectedMessageFailsTheTestAndAnswersWhatChangesNothing)
{
    // The answer column holds what a message nobody expected must return: Cancel where the box has
    // it, else No or Abort, and OK when that is the only button. For example, vbYesNo + vbQuestion
    // + vbDefaultButton2 must give vbNo.
    struct Case { int style; int answer; };
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKOnly + vbCritical, vbOK},
        {vbOKCancel, vbCancel},
        {vbAbortRetryIgnore, vbAbort},
        {vbYesNoCancel + vbQuestion, vbCancel},
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbYesNo + vbExclamation, vbNo},
        {vbRetryCancel + vbCritical, vbCancel},
    };
    for (const Case& c : cases) {
        int answer = 0;
        // The ScriptedUi lives inside the lambda so that anything it reports on destruction is
        // counted too; exactly one failure per case means the message is not reported twice.
        std::vector<std::string> failures = failuresOf([&] {
            ScriptedUi ui;
            answer = MsgBox(QStringLiteral("Deseja excluir o movimento?"), c.style);
            EXPECT_EQ(ui.messages().size(), 1u);
        });
        EXPECT_EQ(answer, c.answer) << "style " << c.style;
        ASSERT_EQ(failures.size(), 1u) << "style " << c.style;
        EXPECT_THAT(failures[0], HasSubstr("Deseja excluir o movimento?"));
    }
}

TEST_F(UiTest, MessageWithOtherTextFailsAndLeavesTheExpectationForTheNextOne)
{
    int second = 0;
    bool met = false;
    // The first message does not contain "gravado", so it fails and must not consume the
    // expectation; the second one does and receives vbYes. The met flag is read inside the lambda
    // because the ScriptedUi is gone after it.
    const auto failures = failuresOf([&] {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("gravado"), vbYes);
        MsgBox(QStringLiteral("Erro ao ler o arquivo"), vbOKCancel);
        second = MsgBox(QStringLiteral("Registro gravado"), vbYesNo);
        met = ui.allExpectationsMet();
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("Erro ao ler o arquivo"));
    EXPECT_THAT(failures[0], HasSubstr("gravado"));
    EXPECT_EQ(second, vbYes);
    EXPECT_TRUE(met);
}

TEST_F(UiTest, ExpectationsNeverUsedFailAtTeardown)
{
    const auto failures = failuresOf([] {
        ScriptedUi ui;
        // Two expectations stay unused, yet the destructor is expected to report them in a single
        // failure that names both.
        ui.expectMessage(QStringLiteral("Cupom cancelado")).expectInput(QStringLiteral("Senha"), {});
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("Cupom cancelado"));
    EXPECT_THAT(failures[0], HasSubstr("Senha"));
}

TEST_F(UiTest, InputBoxIsAnsweredByItsExpectationOnly)
{
    ScriptedUi ui;
    ui.expectInput(QStringLiteral("Informe a senha"), QStringLiteral("1234"));
    EXPECT_EQ(InputBox(QStringLiteral("Informe a senha do supervisor")), QStringLiteral("1234"));

    // Starts non-empty so that the empty check below proves InputBox really returned an empty
    // string, the same answer as a cancelled input.
    QString typed = QStringLiteral("not cancelled");
    auto failures = failuresOf([&] { typed = InputBox(QStringLiteral("Quantidade")); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("Quantidade"));
    EXPECT_TRUE(typed.isEmpty());

    // A message where an input was expected does not use it up.
    ui.expectInput(QStringLiteral("Quantidade"), QStringLiteral("3"));
    failures = failuresOf([&] { MsgBox(QStringLiteral("Produto não cadastrado")); });
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(InputBox(QStringLiteral("Quantidade")), QStringLiteral("3"));
}

TEST_F(UiTest, ModalScreenIsHandedToItsDriverShownAndAnswersItsOwnResult)
{
    ScriptedUi ui;
    QDialog screen;
    screen.setObjectName(QStringLiteral("frm_senha"));
    bool visible = false;
    int depth = 0;
    // Visibility and depth are captured inside the driver because both are back to their idle
    // values once ShowModal returns.
    ui.expectModal(QStringLiteral("frm_senha"), [&](QDialog* d) {
        EXPECT_EQ(d, &screen);
        visible = d->isVisible();
        depth = ModalScope::depth();
        d->accept();
    });
    EXPECT_EQ(ShowModal(&screen), QDialog::Accepted);
    EXPECT_TRUE(visible);
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(ModalScope::depth(), 0);

    // A screen closed with its own code answers that code; one the driver leaves open fails the
    // test and answers as cancelled.
    ui.expectModal(QString(), [](QDialog* d) { d->done(7); });
    EXPECT_EQ(ShowModal(&screen), 7);
    ui.expectModal(QString(), [](QDialog*) {});
    // Starts at a value that neither accepting nor rejecting gives, so the check below can only
    // pass on what ShowModal returned.
    int result = -1;
    const auto failures = failuresOf([&] { result = ShowModal(&screen); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("left open"));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(UiTest, ModalScreenNotExpectedIsRejectedWithoutRunningTheDriver)
{
    ScriptedUi ui;
    QDialog screen;
    screen.setObjectName(QStringLiteral("frm_cancelamento"));
    bool driven = false;
    // This expectation names another screen, so showing frm_cancelamento must neither run the
    // driver nor use the expectation up; driven would reveal a wrong match.
    ui.expectModal(QStringLiteral("frm_senha"), [&](QDialog* d) {
        driven = true;
        d->accept();
    });
    int result = -1;
    const auto failures = failuresOf([&] { result = ShowModal(&screen); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("frm_cancelamento"));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(driven);

    // The expectation still waits for its screen; an empty name takes any screen.
    QDialog senha;
    senha.setObjectName(QStringLiteral("frm_senha"));
    EXPECT_EQ(ShowModal(&senha), QDialog::Accepted);
    ui.expectModal(QString(), [](QDialog* d) { d->reject(); });
    EXPECT_EQ(ShowModal(&screen), QDialog::Rejected);
}

TEST_F(UiTest, FileDialogsAnswerTheExpectedPathOrCancel)
{
    ScriptedUi ui;
    // Open and save dialogs draw from one queue: the first path goes to openFile and the second to
    // saveFile. The third request finds the queue empty, so it fails the test and gets an empty
    // path, as if cancelled.
    ui.expectFile(QStringLiteral("/tmp/a.txt")).expectFile(QStringLiteral("/tmp/b.pdf"));
    EXPECT_EQ(current().openFile(QStringLiteral("Abrir"), {}, {}), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(current().saveFile(QStringLiteral("Salvar"), {}, {}), QStringLiteral("/tmp/b.pdf"));
    QString path = QStringLiteral("x");
    const auto failures = failuresOf([&] { path = current().openFile(QStringLiteral("Importar"), {}, {}); });
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(UiTest, BusyCursorNestsAndNeverGoesBelowZero)
{
    ScriptedUi ui;
    {
        BusyCursor outer;
        {
            BusyCursor inner;
            EXPECT_EQ(ui.busyDepth(), 2);
        }
        EXPECT_EQ(ui.busyDepth(), 1);
    }
    EXPECT_EQ(ui.busyDepth(), 0);
    // An extra release with no matching setBusy(true) must leave the count at 0. If it went to -1,
    // the next busy section would only bring it back to 0 and show nothing.
    current().setBusy(false);
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(UiTest, ScriptedUiRestoresTheImplementationItReplaced)
{
    // The test needs the Qt implementation to be active at the start, so it also stops here if an
    // earlier test left its own one installed.
    ASSERT_EQ(&current(), &qtUi());
    {
        ScriptedUi outer;
        {
            ScriptedUi inner;
            // Each ScriptedUi has to remember the one it replaced: when inner ends, outer must be
            // current again, not the Qt implementation.
            EXPECT_EQ(&current(), &inner);
        }
        EXPECT_EQ(&current(), &outer);
    }
    EXPECT_EQ(&current(), &qtUi());
}

TEST_F(UiTest, ModalScopeCountsAndTheFreeFunctionsHoldItDuringTheCall)
{
    EXPECT_EQ(ModalScope::depth(), 0);
    {
        ModalScope a;
        ModalScope b;
        EXPECT_EQ(ModalScope::depth(), 2);
    }
    EXPECT_EQ(ModalScope::depth(), 0);

    ProbeUi probe;
    QDialog screen;
    MsgBox(QStringLiteral("a"));
    InputBox(QStringLiteral("b"));
    ShowModal(&screen);
    // Each free function raises the depth before it calls the implementation, so the probe sees 1
    // three times, and lowers it again on return.
    EXPECT_EQ(probe.depths, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(probe.titles, (QStringList{QStringLiteral("Kavetra"), QStringLiteral("Kavetra")}));
    EXPECT_EQ(ModalScope::depth(), 0);
}

// A message box while a transaction is open would keep the database locked for as long as the
// user takes to answer.
class UiTransactionTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = dir.filePath(QStringLiteral("t.mdb"));
        s.createIfMissing = true;
        ASSERT_TRUE(con.Conecta(s)) << con.lastError().toStdString();
        // Installed after connecting, so that warnings from opening the database are not counted.
        // The list is static and shared between tests, hence the clear that follows.
        previousHandler = qInstallMessageHandler(&UiTransactionTest::collect);
        warnings().clear();
    }
    void TearDown() override
    {
        // TearDown runs even if an assertion stopped SetUp early. previousHandler is then still
        // nullptr, which makes Qt go back to its default message handler.
        qInstallMessageHandler(previousHandler);
        // A test may end with its transaction still open, on purpose or after a failed assertion,
        // so it is rolled back before disconnecting.
        if (con.emTransacao())
            con.CancelaTransacao();
        con.Desconecta();
        UiTest::TearDown();
    }
    // Static because Qt's message handler is a plain function pointer and cannot carry a pointer
    // to the fixture.
    static QStringList& warnings()
    {
        static QStringList list;
        return list;
    }
    // Keeps warnings only; messages of other types are swallowed while this handler is installed.
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            warnings() << text;
    }

    // Declared before con, so it is destroyed after it: the connection is gone before the folder
    // with its database file is removed.
    QTemporaryDir dir;
    kvt::db::cConexao con;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(UiTransactionTest, ScriptedUiFailsAMessageShownInsideATransaction)
{
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("Venda gravada"));
    ASSERT_TRUE(con.IniciaTransacao());
    int answer = 0;
    // The text matches the expectation, so the one failure comes from the open transaction alone.
    // The expectation still has to be used up, or it would be reported when ui is destroyed.
    const auto failures = failuresOf([&] { answer = MsgBox(QStringLiteral("Venda gravada")); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("transaction"));
    EXPECT_THAT(failures[0], HasSubstr("Venda gravada"));
    EXPECT_EQ(answer, vbOK);
    EXPECT_EQ(ui.messages().size(), 1u);
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_THAT(warnings()[0].toStdString(), HasSubstr("Venda gravada"));

    ASSERT_TRUE(con.ConfirmaTransacao());
    ui.expectMessage(QStringLiteral("Fim"));
    // After the commit the same kind of call passes, and the warning count stays at the 1 recorded
    // earlier.
    EXPECT_TRUE(failuresOf([] { MsgBox(QStringLiteral("Fim")); }).empty());
    EXPECT_EQ(warnings().size(), 1);
}

TEST_F(UiTransactionTest, ProgramStillShowsTheMessageAfterTheWarning)
{
    ProbeUi probe;   // keeps the program's handling of messageInTransaction
    ASSERT_TRUE(con.IniciaTransacao());
    MsgBox(QStringLiteral("Falha na impressora fiscal"));
    EXPECT_EQ(probe.texts, QStringList{QStringLiteral("Falha na impressora fiscal")});
    EXPECT_EQ(warnings().size(), 1);
}

// The Qt message box, played through the event loop it runs.
class QtMessageBoxTest : public UiTest {
protected:
    // Copy of what the box showed, taken while it was on screen, because the box itself cannot be
    // relied on once messageBox has returned.
    struct Seen {
        int width = 0;
        QStringList captions;
        bool inOrder = true;
        QString defaultCaption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        bool closedByEscape = false;
    };

    // Shows the box; `act` gets it once it is on screen and closes it.
    static int show(int style, const QString& title, Seen& seen,
                    const std::function<void(QMessageBox*)>& act)
    {
        // Queued before the blocking call below, so it runs inside the box's event loop. Capturing
        // seen by reference works because show does not return until the box is closed.
        QTimer::singleShot(0, [&seen, act] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
            if (!box) {
                ADD_FAILURE() << "no message box on screen";
                return;
            }
            // Any real position is greater than -1, so the first button passes; each later one
            // must then lie to the right of the one before it in the list.
            int lastX = -1;
            for (QAbstractButton* b : box->buttons()) {
                seen.captions << b->text();
                seen.inOrder = seen.inOrder && b->x() > lastX;
                lastX = b->x();
            }
            seen.defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.width = box->width();
            act(box);
        });
        // Goes straight to the Qt implementation, whatever Ui is installed. The text carries a CR
        // LF pair, which is expected to reach the box as a single line feed.
        return qtUi().messageBox(QStringLiteral("Confirma?\r\nLinha 2"), style, title);
    }

    static std::function<void(QMessageBox*)> click(const QString& caption)
    {
        // The caption is copied because the returned function runs later, when the string passed
        // to click may no longer exist.
        return [caption](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "no button " << caption.toStdString();
            // Some button has to be clicked even after the failure, otherwise the box would stay
            // open and block the test run.
            box->buttons().first()->click();
        };
    }

    static void pressEscape(QMessageBox* box)
    {
        // sendEvent delivers the key before it returns, so the caller can check at once whether
        // the box has closed.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    }
};

TEST_F(QtMessageBoxTest, ButtonSetsIconsDefaultsAndAnswers)
{
    struct Case {
        int style;
        QStringList captions;
        QString defaultCaption;
        QMessageBox::Icon icon;
        QString clicked;
        int answer;
    };
    const QString ok = QStringLiteral("OK"), cancel = QStringLiteral("Cancelar"),
                  yes = QStringLiteral("&Sim"), no = QStringLiteral("&Não"),
                  abort = QStringLiteral("&Anular"), retry = QStringLiteral("&Repetir"),
                  ignore = QStringLiteral("&Ignorar");
    // Without a vbDefaultButton flag the first button is the default. A flag beyond the last
    // button falls back to the first as well: vbYesNo + vbDefaultButton3 asks for a third button
    // where there are only two, so Sim is the default. With three buttons, the same flag selects
    // Ignorar.
    const Case cases[] = {
        {vbOKOnly, {ok}, ok, QMessageBox::NoIcon, ok, vbOK},
        {vbOKCancel + vbInformation, {ok, cancel}, ok, QMessageBox::Information, cancel, vbCancel},
        {vbAbortRetryIgnore + vbCritical + vbDefaultButton3, {abort, retry, ignore}, ignore,
         QMessageBox::Critical, retry, vbRetry},
        {vbYesNoCancel + vbQuestion + vbDefaultButton2, {yes, no, cancel}, no,
         QMessageBox::Question, yes, vbYes},
        {vbYesNo + vbExclamation + vbDefaultButton2, {yes, no}, no, QMessageBox::Warning, no, vbNo},
        {vbYesNo + vbQuestion + vbDefaultButton3, {yes, no}, yes, QMessageBox::Question, yes, vbYes},
        {vbRetryCancel, {retry, cancel}, retry, QMessageBox::NoIcon, retry, vbRetry},
    };
    for (const Case& c : cases) {
        Seen seen;
        const int answer = show(c.style, QStringLiteral("Caixa"), seen, click(c.clicked));
        EXPECT_EQ(seen.captions, c.captions) << "style " << c.style;
        EXPECT_TRUE(seen.inOrder) << "style " << c.style;
        EXPECT_EQ(seen.defaultCaption, c.defaultCaption) << "style " << c.style;
        EXPECT_EQ(seen.icon, c.icon) << "style " << c.style;
        EXPECT_EQ(answer, c.answer) << "style " << c.style;
        EXPECT_EQ(seen.title, QStringLiteral("Caixa"));
        EXPECT_EQ(seen.text, QStringLiteral("Confirma?\nLinha 2"));
    }
}

// A short text under a long title: the box is as wide as its title needs, whatever icon and
// buttons it has.
TEST_F(QtMessageBoxTest, ShortTextDoesNotCutTheTitle)
{
    for (int style : {vbOKOnly | vbInformation, vbYesNo | vbQuestion}) {
        Seen seen;
        const QString titulo = QStringLiteral("Erro de Integridade! Título bem mais comprido que o texto");
        show(style, titulo, seen, click(style == (vbYesNo | vbQuestion) ? QStringLiteral("&Não") : QStringLiteral("OK")));
        // A lower bound only, since the buttons or the icon may make the box wider than the title
        // needs.
        EXPECT_GE(seen.width, titleWidth(titulo)) << style;
    }
}

TEST_F(QtMessageBoxTest, EscapeAnswersCancelOrOkAndDoesNothingForAQuestionWithoutCancel)
{
    // When closes is false, Escape must leave the box open and answer is the value of its last
    // button, clicked afterwards: No for vbYesNo, Ignore for vbAbortRetryIgnore.
    struct Case { int style; bool closes; int answer; };
    const Case cases[] = {
        {vbOKOnly, true, vbOK},
        {vbOKCancel, true, vbCancel},
        {vbYesNoCancel, true, vbCancel},
        {vbRetryCancel, true, vbCancel},
        {vbYesNo, false, vbNo},
        {vbAbortRetryIgnore, false, vbIgnore},
    };
    for (const Case& c : cases) {
        Seen seen;
        bool stillShown = false;
        const int answer = show(c.style, QString(), seen, [&](QMessageBox* box) {
            pressEscape(box);
            stillShown = box->isVisible();
            // A box that ignored Escape still blocks messageBox, so it is closed by its last
            // button.
            if (stillShown)
                box->buttons().last()->click();
        });
        EXPECT_EQ(stillShown, !c.closes) << "style " << c.style;
        EXPECT_EQ(answer, c.answer) << "style " << c.style;
        // show was given an empty title, so the application title set by UiTest must appear
        // instead.
        EXPECT_EQ(seen.title, QStringLiteral("Kavetra"));
    }
}

TEST_F(UiTest, QtInputBoxAnswersTheTypedTextOrEmptyWhenCancelled)
{
    // Queues the user's part, then blocks in inputBox until that part closes the dialog. The
    // initial value "12" is replaced by "123" in both runs, so the cancelled one shows that typed
    // text is dropped and neither value is returned.
    const auto play = [](bool accept) {
        QTimer::singleShot(0, [accept] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) {
                    EXPECT_EQ(d->labelText(), QStringLiteral("Informe o código"));
                    EXPECT_EQ(d->textValue(), QStringLiteral("12"));
                    d->setTextValue(QStringLiteral("123"));
                    accept ? d->accept() : d->reject();
                }
        });
        return qtUi().inputBox(QStringLiteral("Informe o código"), QString(), QStringLiteral("12"));
    };
    EXPECT_EQ(play(true), QStringLiteral("123"));
    EXPECT_EQ(play(false), QString());
}

}  // namespace
