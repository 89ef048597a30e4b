/*
 * Wraps a QTimer so that its timeout and a direct call both pass through fire(), where the
 * conditions for a tick are checked. The setters and the second constructor end in restart(),
 * which starts or stops the QTimer from the switch, the interval and the flag shared by all
 * instances. A tick refused by fire() is dropped, not queued.
 */
#include "platform/timer.h"

#include "platform/ui.h"

#include <QPointer>

namespace kvt {

namespace {
bool realTicks_ = true;
}

// A timer already running keeps ticking until its next restart(), which reads the flag.
void Timer::setRealTicks(bool on) { realTicks_ = on; }
bool Timer::realTicks() { return realTicks_; }

Timer::Timer(QObject* parent)
    : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

Timer::Timer(int intervalMs, std::function<void()> handler, QObject* parent)
    : Timer(parent)
{
    handler_ = std::move(handler);
    interval_ = intervalMs > 0 ? intervalMs : 0;
    restart();
}

void Timer::setInterval(int ms)
{
    interval_ = ms > 0 ? ms : 0;
    restart();
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    restart();
}

// A new interval, or switching on, starts the count again.
void Timer::restart()
{
    if (enabled_ && interval_ > 0 && realTicks_)
        timer_.start(interval_);
    else
        timer_.stop();
}

bool Timer::fire()
{
    if (!enabled_ || interval_ <= 0 || !handler_ || running_ || !ui::ModalScope::mayTick(this))
        return false;
    // The handler may close the screen that owns this timer, or replace the handler.
    QPointer<Timer> alive(this);
    // The copy keeps the running function alive if the handler replaces handler_ or destroys this
    // timer.
    const std::function<void()> handler = handler_;
    running_ = true;
    ++ticks_;
    try {
        handler();
    } catch (...) {
        if (alive)
            running_ = false;
        throw;
    }
    if (alive)
        running_ = false;
    return true;
}

}  // namespace kvt
