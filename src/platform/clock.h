#pragma once
// Today and now for the whole program; nothing else reads the system clock. Tests set it.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kvt::clock {

QDateTime now();
QDate today();
QTime time();   // current time, whole seconds

// Freezes the clock at a moment (tests); advance() moves a frozen clock.
void set(const QDateTime& moment);
void advance(qint64 milliseconds);
// Back to the system clock.
void reset();
bool isSet();

// Waits that long: a frozen clock is moved on instead (tests see the time pass, at once); the
// system clock is waited for.
void wait(qint64 milliseconds);

}  // namespace kvt::clock
