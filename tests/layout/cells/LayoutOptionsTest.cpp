/*
 * Checks the values an options object starts with, which setter calls raise its change event, that
 * NaN is refused, and what copying carries over. Each test works on options of its own, without
 * any cell or group, and counts events through a counter attached to the options' event provider.
 * The rule behind the counts is that a call notifies only when it alters the stored state, and
 * whether a position has been given is part of that state.
 */
#include "layout/CLayoutOptions.h"
#include "tests/layout/LayoutTestCells.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::Tests::CNotifyCounter;

namespace
{
// NaN is unequal even to itself, so a plain comparison of old and new value would take it for a
// change on every call.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(LayoutOptionsTest, NewOptionsAreCentredWithoutPositionRelativeSizeOrFlex)
{
    const CLayoutOptions options;
    EXPECT_EQ(options.GetHAlign(), Orvex::Core::Align::kHCenter);
    EXPECT_EQ(options.GetVAlign(), Orvex::Core::Align::kVCenter);
    EXPECT_EQ(options.GetHPosition(), 0);
    EXPECT_EQ(options.GetVPosition(), 0);
    // Zero is also a valid position, so the value alone cannot tell whether one was given. A
    // separate flag does.
    EXPECT_FALSE(options.IsHPositionSet());
    EXPECT_FALSE(options.IsVPositionSet());
    EXPECT_EQ(options.GetRelativeWidth(), -1.0f);
    EXPECT_EQ(options.GetRelativeHeight(), -1.0f);
    EXPECT_FALSE(options.HasRelativeWidth());
    EXPECT_FALSE(options.HasRelativeHeight());
    EXPECT_EQ(options.GetFlex(), 0.0f);
}

TEST(LayoutOptionsTest, SettersNotifyOnlyWhenTheValueChanges)
{
    struct Case
    {
        const char* name;
        std::function<void(CLayoutOptions&)> set;
        int notifications;
    };
    // Setting position 0 on fresh options leaves the value at 0 but marks it as given, which
    // notifies once; the second call alters nothing. For the vertical position, 0 marks it and 7
    // then changes the value, so two notifications are expected.
    const Case cases[] = {
        {"h align to the default", [](CLayoutOptions& o) { o.SetHAlign(1); }, 0},
        {"h align changed", [](CLayoutOptions& o) { o.SetHAlign(2); }, 1},
        {"v align changed twice the same",
         [](CLayoutOptions& o) { o.SetVAlign(0), o.SetVAlign(0); }, 1},
        {"relative width twice the same",
         [](CLayoutOptions& o) { o.SetRelativeWidth(0.5f), o.SetRelativeWidth(0.5f); }, 1},
        {"relative height to the default", [](CLayoutOptions& o) { o.SetRelativeHeight(-1.0f); },
         0},
        {"flex NaN", [](CLayoutOptions& o) { o.SetFlex(kNaN); }, 0},
        {"flex changed", [](CLayoutOptions& o) { o.SetFlex(2.0f); }, 1},
        {"relative width NaN", [](CLayoutOptions& o) { o.SetRelativeWidth(kNaN); }, 0},
        {"h position 0 on fresh options, twice",
         [](CLayoutOptions& o) { o.SetHPosition(0), o.SetHPosition(0); }, 1},
        {"v position changed after being set",
         [](CLayoutOptions& o) { o.SetVPosition(0), o.SetVPosition(7); }, 2},
    };
    for (const Case& c : cases)
    {
        // Fresh options per case keep one setter's effect out of the next. The counter is declared
        // after the options, so it is destroyed before the provider it is attached to.
        CLayoutOptions options;
        CNotifyCounter changed(options.GetOptionsChangedEventProvider());
        c.set(options);
        EXPECT_EQ(changed.count, c.notifications) << c.name;
    }
}

TEST(LayoutOptionsTest, NaNIsNeverStored)
{
    CLayoutOptions options;
    // A value other than the default goes in first, so the check shows that NaN left the old value
    // alone rather than resetting it.
    options.SetFlex(1.5f);
    options.SetFlex(kNaN);
    options.SetRelativeWidth(kNaN);
    EXPECT_EQ(options.GetFlex(), 1.5f);
    EXPECT_EQ(options.GetRelativeWidth(), -1.0f);
}

TEST(LayoutOptionsTest, PositionSettersMarkThePositionAsGiven)
{
    CLayoutOptions options;
    options.SetHPosition(0);
    EXPECT_TRUE(options.IsHPositionSet());
    EXPECT_FALSE(options.IsVPositionSet());
    // Negative positions are accepted and stored as given.
    options.SetVPosition(-4);
    EXPECT_TRUE(options.IsVPositionSet());
    EXPECT_EQ(options.GetVPosition(), -4);
}

TEST(LayoutOptionsTest, CopyTakesEveryValueButNoListener)
{
    CLayoutOptions original;
    original.SetHAlign(2);
    original.SetVAlign(0);
    original.SetHPosition(3);
    original.SetVPosition(4);
    original.SetRelativeWidth(0.25f);
    original.SetRelativeHeight(0.75f);
    original.SetFlex(2.0f);
    CNotifyCounter originalChanged(original.GetOptionsChangedEventProvider());

    CLayoutOptions copy(original);
    EXPECT_EQ(copy.GetHAlign(), 2);
    EXPECT_EQ(copy.GetVAlign(), 0);
    EXPECT_EQ(copy.GetHPosition(), 3);
    EXPECT_EQ(copy.GetVPosition(), 4);
    EXPECT_TRUE(copy.IsHPositionSet());
    EXPECT_TRUE(copy.IsVPositionSet());
    EXPECT_EQ(copy.GetRelativeWidth(), 0.25f);
    EXPECT_EQ(copy.GetRelativeHeight(), 0.75f);
    EXPECT_EQ(copy.GetFlex(), 2.0f);
    // This must not reach the counter on the original, which would happen if the copy had taken
    // over its listeners.
    copy.SetFlex(3.0f);
    EXPECT_EQ(originalChanged.count, 0);

    // Assignment takes the values and keeps the target's own listeners.
    CLayoutOptions target;
    CNotifyCounter targetChanged(target.GetOptionsChangedEventProvider());
    target = copy;
    EXPECT_EQ(target.GetFlex(), 3.0f);
    // Flex went from 0 to 3 through the assignment, yet nothing is notified; only the setter call
    // below is.
    EXPECT_EQ(targetChanged.count, 0);
    target.SetFlex(1.0f);
    EXPECT_EQ(targetChanged.count, 1);
    EXPECT_EQ(originalChanged.count, 0);
}
