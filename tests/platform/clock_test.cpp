/*
 * Checks a clock that either stands at a set moment or follows the system time. That state
 * outlives a single call and is shared by set, advance and reset, so the fixture resets it after
 * each test to keep a frozen moment from leaking into the next one.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { kvt::clock::reset(); }
};

TEST_F(ClockTest, FrozenClockAnswersTheMomentAndWholeSeconds)
{
    const QDateTime moment(QDate(2024, 6, 15), QTime(10, 20, 30, 456));
    kvt::clock::set(moment);
    EXPECT_TRUE(kvt::clock::isSet());
    EXPECT_EQ(kvt::clock::now(), moment);
    EXPECT_EQ(kvt::clock::today(), QDate(2024, 6, 15));
    EXPECT_EQ(kvt::clock::time(), QTime(10, 20, 30));
    EXPECT_EQ(kvt::clock::time().msec(), 0);
}

TEST_F(ClockTest, AdvanceMovesAFrozenClockAcrossMidnight)
{
    kvt::clock::set(QDateTime(QDate(2024, 2, 28), QTime(23, 59, 59, 500)));
    kvt::clock::advance(400);
    EXPECT_EQ(kvt::clock::today(), QDate(2024, 2, 28));
    EXPECT_EQ(kvt::clock::time(), QTime(23, 59, 59));
    // The 500 ms set above plus 400 ms gave 59.900 s, still the 28th; these 100 ms reach midnight
    // exactly, and 2024 being a leap year the 29th follows.
    kvt::clock::advance(100);
    EXPECT_EQ(kvt::clock::today(), QDate(2024, 2, 29));
    EXPECT_EQ(kvt::clock::time(), QTime(0, 0, 0));
    kvt::clock::advance(-24LL * 3600 * 1000);
    EXPECT_EQ(kvt::clock::now(), QDateTime(QDate(2024, 2, 28), QTime(0, 0, 0)));
}

TEST_F(ClockTest, ResetGoesBackToTheSystemClock)
{
    kvt::clock::set(QDateTime(QDate(1999, 12, 31), QTime(23, 0)));
    kvt::clock::reset();
    EXPECT_FALSE(kvt::clock::isSet());
    // Reading the system time on both sides brackets the clock's answer, as two separate readings
    // need not be equal.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = kvt::clock::now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST_F(ClockTest, AdvanceDoesNotFreezeTheSystemClock)
{
    kvt::clock::advance(3600 * 1000);
    EXPECT_FALSE(kvt::clock::isSet());
    const QDateTime now = kvt::clock::now();
    EXPECT_LE(now, QDateTime::currentDateTime());
}

}  // namespace
