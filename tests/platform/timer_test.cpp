/*
 * Exercises when a Timer may run its handler and when it has to hold back. Most tests call fire()
 * directly and read its bool result, so they depend on no clock; a few let real ticks through a
 * nested event loop, using spinUntil and spinRounds. The refusals covered are a disabled timer, a
 * zero interval, a modal on top and a handler that is still running. ScriptedUi plays the modal
 * screens, its driver callback running while the screen is open.
 */
#include "platform/timer.h"
#include "platform/ui.h"
#include "support/scripted_ui.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

namespace {

using kvt::Timer;
using kvt::test::ScriptedUi;
namespace ui = kvt::ui;

// Runs the event loop until `done` holds; a guard ends a loop that would never finish (the
// assertion after it then fails), it is no measure of speed.
bool spinUntil(const std::function<bool()>& done)
{
    // The polling timer calls done() about once per millisecond inside a nested loop. The last
    // done() call tells a condition that was met from a loop the 30 second guard ended.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(30000);
    loop.exec();
    return done();
}

// Lets a few rounds of timer events through (a plain QTimer counts them).
void spinRounds(int rounds)
{
    int seen = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++seen; });
    other.start(2);
    spinUntil([&] { return seen >= rounds; });
}

TEST(TimerTest, FireRunsTheHandlerAndCountsTicks)
{
    int runs = 0;
    Timer t(500, [&] { ++runs; });
    EXPECT_TRUE(t.isEnabled());
    EXPECT_EQ(t.interval(), 500);
    EXPECT_TRUE(t.fire());
    EXPECT_TRUE(t.fire());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(t.ticks(), 2);
}

TEST(TimerTest, ANewTimerIsEnabledAndTicksOnceItHasAnInterval)
{
    int runs = 0;
    Timer t;
    t.setHandler([&] { ++runs; });
    EXPECT_TRUE(t.isEnabled());
    EXPECT_FALSE(t.fire());
    t.setInterval(100);
    EXPECT_TRUE(t.fire());
    EXPECT_EQ(runs, 1);
}

TEST(TimerTest, DisabledOrZeroIntervalDoesNotTick)
{
    int runs = 0;
    Timer t(1, [&] { ++runs; });
    t.setEnabled(false);
    EXPECT_FALSE(t.fire());
    t.setEnabled(true);
    t.setInterval(0);
    EXPECT_TRUE(t.isEnabled());
    EXPECT_FALSE(t.fire());
    // The count below covers the refused fire() calls and also the event loop, which gets five
    // rounds of another timer to start a tick.
    spinRounds(5);
    EXPECT_EQ(runs, 0);

    t.setInterval(1);   // Enabled was kept: it ticks again
    EXPECT_TRUE(spinUntil([&] { return runs > 0; }));
}

TEST(TimerTest, TickIsSkippedWhileAModalIsShown)
{
    int runs = 0;
    Timer t(100, [&] { ++runs; });
    {
        ui::ModalScope modal;
        EXPECT_FALSE(t.fire());
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(t.ticks(), 0);
    EXPECT_TRUE(t.fire());
}

TEST(TimerTest, RealTicksAreHeldWhileAMessageBoxSpinsTheEventLoop)
{
    ScriptedUi scripted;
    int runs = 0;
    Timer t(1, [&] { ++runs; });
    QDialog screen;
    scripted.expectModal(QString(), [&](QDialog* d) {
        spinRounds(10);   // the user takes a while to answer
        d->accept();
    });
    ui::ShowModal(&screen);
    // Ten rounds of a 2 ms timer give the 1 ms timer many chances to tick, so zero runs shows it
    // was held.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(spinUntil([&] { return runs > 0; }));
}

TEST(TimerTest, HandlerShowingAModalThatFiresTheTimerIsNotReentered)
{
    ScriptedUi scripted;
    QDialog screen;
    int runs = 0;
    // Starts as true so that the false checked below can only come from the driver's own fire()
    // call.
    bool innerFire = true;
    Timer t(1, {});
    t.setHandler([&] {
        ++runs;
        ui::ShowModal(&screen);
    });
    scripted.expectModal(QString(), [&](QDialog* d) {
        innerFire = t.fire();
        spinRounds(10);
        d->accept();
    });
    EXPECT_TRUE(t.fire());
    EXPECT_FALSE(innerFire);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(t.ticks(), 1);
}

TEST(TimerTest, HandlerIsNotReenteredEvenWithNoModalOpen)
{
    int runs = 0;
    bool inner = true;
    Timer t(100, {});
    t.setHandler([&] {
        ++runs;
        inner = t.fire();
    });
    EXPECT_TRUE(t.fire());
    EXPECT_FALSE(inner);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(t.fire());   // and it runs again once finished
    EXPECT_EQ(runs, 2);
}

TEST(TimerTest, HandlerThatThrowsDoesNotBlockTheNextTick)
{
    bool fail = true;
    Timer t(100, [&] {
        if (fail)
            throw std::runtime_error("falha");
    });
    // The exception has to reach the caller of fire() and still end the running state, or the next
    // fire() would be refused.
    EXPECT_THROW(t.fire(), std::runtime_error);
    fail = false;
    EXPECT_TRUE(t.fire());
}

TEST(TimerTest, HandlerMayDeleteItsTimerOrReplaceItsHandler)
{
    auto* t = new Timer(100, {});
    // The handler destroys the timer that is calling it and then writes through its capture, so
    // fire() must keep the callable alive and touch no member afterwards.
    t->setHandler([&t] {
        delete t;
        t = nullptr;
    });
    EXPECT_TRUE(t->fire());
    EXPECT_EQ(t, nullptr);

    int second = 0;
    Timer u(100, {});
    // The first fire() only swaps the handler and the second runs the new one, so second ends at
    // 1.
    u.setHandler([&] { u.setHandler([&] { ++second; }); });
    EXPECT_TRUE(u.fire());
    EXPECT_TRUE(u.fire());
    EXPECT_EQ(second, 1);
}

}  // namespace

// The modal screen on top keeps its own timers (its steps, its badge reader); every other timer
// waits until it closes.
TEST(TimerModal, TheModalScreensOwnTimersTickTheOthersWait)
{
    kvt::test::ScriptedUi ui;
    QDialog screen;
    screen.setObjectName(QStringLiteral("tela_modal"));
    int own = 0, other = 0;
    kvt::Timer mine(100, [&] { ++own; }, &screen);
    kvt::Timer outside(100, [&] { ++other; });
    ui.expectModal(QStringLiteral("tela_modal"), [&](QDialog* d) {
        EXPECT_TRUE(mine.fire());
        EXPECT_FALSE(outside.fire());
        // A message box over the screen holds its timers too.
        EXPECT_EQ(kvt::ui::ModalScope::top(), &screen);
        {
            // A scope with no screen becomes the top, so the screen that mine belongs to is no
            // longer on top and mine is refused too.
            kvt::ui::ModalScope box;
            EXPECT_FALSE(mine.fire());
        }
        d->accept();
    });
    EXPECT_EQ(kvt::ui::ShowModal(&screen), int(QDialog::Accepted));
    EXPECT_EQ(own, 1);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(outside.fire());
}
