#include "platform/clock.h"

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

}  // namespace kvt::clock
