/*
 * Checks that a timeout in milliseconds added to a time gives a deadline whose nanoseconds stay
 * below one second.
 */
#include "core/System/WaitDeadline.h"

#include <gtest/gtest.h>

using Orvex::System::WaitDeadline;

TEST(WaitDeadlineTest, AddsMillisecondsAndCarriesNanosecondsIntoSeconds)
{
    struct
    {
        long seconds, nanoseconds;
        int timeoutMs;
        long expectedSeconds, expectedNanoseconds;
    } const cases[] = {
        {10, 999600000, 1500, 12, 499600000},
        {10, 0, 0, 10, 0},
        {5, 0, 999, 5, 999000000},
        {5, 1000000, 999, 6, 0},
        {1, 999999999, 1, 2, 999999},
        {7, 500, 3600000, 3607, 500},
    };
    for (const auto& row : cases)
    {
        timespec now;
        now.tv_sec = row.seconds;
        now.tv_nsec = row.nanoseconds;
        // First row: 999600000 + 500000000 ns is 1499600000, so one second is carried and 10 + 1 +
        // 1 = 12. The fourth row lands on exactly one second and must carry to 0.
        const timespec deadline = WaitDeadline(now, row.timeoutMs);
        EXPECT_EQ(row.expectedSeconds, deadline.tv_sec)
            << row.seconds << "." << row.nanoseconds << " + " << row.timeoutMs;
        EXPECT_EQ(row.expectedNanoseconds, deadline.tv_nsec)
            << row.seconds << "." << row.nanoseconds << " + " << row.timeoutMs;
    }
}
