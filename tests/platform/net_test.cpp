/*
 * Checks that the computer's name and address are looked up at most once each in a run, and that a
 * test can put its own texts in their place. The answers and the lookup count outlast a single
 * test, so the tests compare with values read at their own start, and the fixture clears the
 * overrides after each one.
 */
#include "platform/net.h"

#include <QHostAddress>
#include <QHostInfo>
#include <gtest/gtest.h>

namespace {

class NetTest : public ::testing::Test {
protected:
    void TearDown() override { kvt::net::setForTest({}, {}); }
};

TEST_F(NetTest, EachIsLookedUpOncePerRun)
{
    const QString host = kvt::net::hostName();
    const QString ip = kvt::net::ipAddress();
    const int lookups = kvt::net::lookupCount();
    // The count may already include lookups made by an earlier test, so only its upper bound is
    // certain here.
    EXPECT_LE(lookups, 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(kvt::net::hostName(), host);
        EXPECT_EQ(kvt::net::ipAddress(), ip);
    }
    EXPECT_EQ(kvt::net::lookupCount(), lookups);
    EXPECT_EQ(host, QHostInfo::localHostName());
}

TEST_F(NetTest, AddressIsIPv4AndLoopbackOnlyWhenThereIsNoOther)
{
    QHostAddress a;
    ASSERT_TRUE(a.setAddress(kvt::net::ipAddress()));
    EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol);
    if (a.isLoopback()) {
        EXPECT_EQ(kvt::net::ipAddress(), QStringLiteral("127.0.0.1"));
    }
}

TEST_F(NetTest, SetForTestOverridesAndEmptyTextsClear)
{
    const QString host = kvt::net::hostName();
    const QString ip = kvt::net::ipAddress();
    const int lookups = kvt::net::lookupCount();

    kvt::net::setForTest(QStringLiteral("POSTO01"), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(kvt::net::hostName(), QStringLiteral("POSTO01"));
    EXPECT_EQ(kvt::net::ipAddress(), QStringLiteral("192.168.0.10"));

    // Each override is cleared by itself: the address returns to the real one while the name stays
    // replaced.
    kvt::net::setForTest(QStringLiteral("CAIXA2"), {});
    EXPECT_EQ(kvt::net::hostName(), QStringLiteral("CAIXA2"));
    EXPECT_EQ(kvt::net::ipAddress(), ip);

    kvt::net::setForTest({}, {});
    EXPECT_EQ(kvt::net::hostName(), host);
    EXPECT_EQ(kvt::net::ipAddress(), ip);
    EXPECT_EQ(kvt::net::lookupCount(), lookups);
}

}  // namespace
