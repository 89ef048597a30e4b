#pragma once
// The window timer of the screens (`Timer1`, the 500 ms bridge, the 100 ms fuelling poll ...).
// A tick is skipped while a message box or modal screen is shown (ui::ModalScope) and while the
// handler of the same timer is still running, so a timer-driven handler never re-enters itself.

#include <QObject>
#include <QTimer>
#include <functional>

namespace kvt {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    Timer(int intervalMs, std::function<void()> handler, QObject* parent = nullptr);

    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    void setInterval(int ms);           // `Interval`; 0 stops the timer as in the system
    int interval() const { return interval_; }
    void setEnabled(bool on);           // `Enabled`
    bool isEnabled() const { return enabled_; }

    // Runs one tick now, under the same rules as a real one (tests drive timers this way).
    // Answers whether the handler ran.
    bool fire();
    int ticks() const { return ticks_; }

    // Whether timers tick by themselves (the program) or only through fire() (a walk of the whole
    // program in the tests, where a tick at a moment of its own would change what the walk sees).
    static void setRealTicks(bool on);
    static bool realTicks();

private:
    void restart();
    QTimer timer_;
    std::function<void()> handler_;
    int interval_ = 0;
    bool enabled_ = true;     // the control's default: it ticks once it has an interval
    bool running_ = false;
    int ticks_ = 0;
};

}  // namespace kvt
