/*
 * Answers all readings from one optional frozen moment, or from the system clock while that is
 * empty; today() and time() both go through now().
 */
#include "platform/clock.h"

#include <QThread>

#include <optional>

namespace kvt::clock {

namespace {
std::optional<QDateTime> frozen;
}

QDateTime now()
{
    return frozen ? *frozen : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime time()
{
    // Drops the milliseconds: 10:15:30.900 gives 10:15:30.
    const QTime t = now().time();
    return QTime(t.hour(), t.minute(), t.second());
}

void set(const QDateTime& moment)
{
    frozen = moment;
}

void advance(qint64 milliseconds)
{
    if (frozen)
        frozen = frozen->addMSecs(milliseconds);
}

void reset()
{
    frozen.reset();
}

bool isSet()
{
    return frozen.has_value();
}

void wait(qint64 milliseconds)
{
    // Unlike advance(), a negative wait leaves a frozen clock unmoved.
    if (milliseconds <= 0) return;
    if (frozen) {
        frozen = frozen->addMSecs(milliseconds);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace kvt::clock
