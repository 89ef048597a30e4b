#pragma once
// Host name and IP address of this computer, looked up once per run.

#include <QString>

namespace kvt::net {

QString hostName();
QString ipAddress();     // first IPv4 address that is not loopback; "127.0.0.1" when none
// Tests set both (and clear with empty texts).
void setForTest(const QString& host, const QString& ip);
// How many system look-ups the run has made (at most one for each).
int lookupCount();

}  // namespace kvt::net
