// The two timecode texts of the video manager.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "media/zeVideoManager.h"

namespace
{

// Copies the characters into a std::string, so EXPECT_EQ compares contents rather than pointers
// and the result outlives the temporary text passed in.
std::string S(const zeText0& text)
{
    return static_cast<const char*>(text);
}

// Hundredths are cut, not rounded: 5 ms stays .00 and 59.999999999 s stays 59.99. A year counts as
// 365 days: 34563723.45 s is 400 days and 3723.45 s, hence 1 year, 35 days and 01:02:03.45.
TEST(Timecode, Nanoseconds)
{
    const struct
    {
        unsigned long long ns;
        const char* text;
    } cases[] = {
        {0ULL, "00:00:00.00"},
        {5000000ULL, "00:00:00.00"},
        {1234567890ULL, "00:00:01.23"},
        {59999999999ULL, "00:00:59.99"},
        {90061500000000ULL, "1 days 01:01:01.50"},
        {34563723450000000ULL, "1 years 35 days 01:02:03.45"},
        {36000000000000ULL, "10:00:00.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(zeVideoManager::NanosecondsToTimecode(c.ns)), c.text) << c.ns;
}

// The field after the seconds holds the frames left over: 30 frames at 25 make one second and 5
// frames. Zero hours read 00, while 1 and 2 hours get no leading zero.
TEST(Timecode, Frames)
{
    const struct
    {
        unsigned long long frames;
        double fps;
        const char* text;
    } cases[] = {
        {0ULL, 25.0, "00:00:00:00.000"},
        {1ULL, 25.0, "00:00:00:01.000"},
        {30ULL, 25.0, "00:00:01:05.000"},
        {90000ULL, 25.0, "1:00:00:00.000"},
        {181532ULL, 25.0, "2:01:01:07.000"},
        {6480025ULL, 25.0, "3 days 00:00:01:00.000"},
        {1799ULL, 29.97, "00:01:00:01.000"},
        // Beyond 32 bits the amounts are still taken off whole.
        {4000000000ULL, 25.0, "5 years 26 days 20:26:40:00.000"},
        // A rate that is no positive number gives the text of no frames.
        {100ULL, 0.0, "00:00:00:00.000"},
        {100ULL, -25.0, "00:00:00:00.000"},
        {100ULL, std::numeric_limits<double>::quiet_NaN(), "00:00:00:00.000"},
        {100ULL, std::numeric_limits<double>::infinity(), "00:00:00:00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(zeVideoManager::FramesToTimecode(c.frames, c.fps)), c.text)
            << c.frames << " at " << c.fps;
}

} // namespace
