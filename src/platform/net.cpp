/*
 * Answers from a test override when one is set, else from a value looked up on first request and
 * kept for the run. The look-up counter moves only when a kept value is filled.
 */
#include "platform/net.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <optional>

namespace kvt::net {

namespace {

std::optional<QString> host_;
std::optional<QString> ip_;
QString hostOverride_;
QString ipOverride_;
int lookups_ = 0;

QString lookUpAddress()
{
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                return a.toString();
        }
    }
    // This fallback is kept like a real address, so a network that comes up later in the run goes
    // unnoticed.
    return QStringLiteral("127.0.0.1");
}

}  // namespace

QString hostName()
{
    if (!hostOverride_.isEmpty())
        return hostOverride_;
    if (!host_) {
        host_ = QHostInfo::localHostName();
        ++lookups_;
    }
    return *host_;
}

QString ipAddress()
{
    if (!ipOverride_.isEmpty())
        return ipOverride_;
    if (!ip_) {
        ip_ = lookUpAddress();
        ++lookups_;
    }
    return *ip_;
}

void setForTest(const QString& host, const QString& ip)
{
    // Kept values and the counter stay untouched, so clearing an override brings back any earlier
    // look-up without repeating it.
    hostOverride_ = host;
    ipOverride_ = ip;
}

int lookupCount()
{
    return lookups_;
}

}  // namespace kvt::net
