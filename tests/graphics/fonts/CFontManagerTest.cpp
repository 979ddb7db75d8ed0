#include <gtest/gtest.h>

#include <CoreText/CoreText.h>

#include "graphics/CFontDescription.h"
#include "graphics/CFontManager.h"
#include "tests/support/ThreadCpuTime.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Orvex::Graphics;

namespace
{

CFontDescription Description(const char* face, int height, int weight = 400, bool italic = false,
                             float escapement = 0.0f)
{
    CFontDescription d;
    d.SetFaceName(face);
    d.SetHeight(height);
    d.SetWeight(weight);
    d.SetItalic(italic);
    d.SetEscapement(escapement);
    return d;
}

} // namespace

// Descriptions the same-font test finds equal must hash alike, or the table keeps two entries
// for one font; and each attribute the test compares must reach the hash, or every size of a
// face lands in one bucket.
TEST(CFontManager, HashAndSameFontTestAgree)
{
    const CFontDescription base = Description("DejaVu Sans", 16);
    struct Case
    {
        const char* what;
        std::function<void(CFontDescription&)> change;
        bool same;
    } cases[] = {
        {"underline", [](CFontDescription& d) { d.SetUnderline(true); }, true},
        {"quality", [](CFontDescription& d) { d.SetQuality(3); }, true},
        {"width", [](CFontDescription& d) { d.SetWidth(7); }, true},
        {"extra style", [](CFontDescription& d) { d.SetExtraStyle(true); }, true},
        {"negative zero escapement",
         [](CFontDescription& d)
         {
             d.SetEscapement(5.0f);
             d.SetEscapement(-0.0f);
         },
         true},
        {"face", [](CFontDescription& d) { d.SetFaceName("DejaVu Serif"); }, false},
        {"height", [](CFontDescription& d) { d.SetHeight(17); }, false},
        {"weight", [](CFontDescription& d) { d.SetWeight(700); }, false},
        {"italic", [](CFontDescription& d) { d.SetItalic(true); }, false},
        {"escapement", [](CFontDescription& d) { d.SetEscapement(90.0f); }, false},
    };
    for (const Case& c : cases)
    {
        CFontDescription other(base);
        c.change(other);
        EXPECT_EQ(CFontManager::IsSameKey(base, other), c.same) << c.what;
        if (c.same)
        {
            EXPECT_EQ(CFontManager::HashOf(base), CFontManager::HashOf(other)) << c.what;
        }
        else
        {
            EXPECT_NE(CFontManager::HashOf(base), CFontManager::HashOf(other)) << c.what;
        }
    }
    // One entry for equal descriptions, whatever the attributes the test ignores.
    CFontManager manager;
    CFontDescription underlined(base);
    underlined.SetUnderline(true);
    manager.GetSystemFont(base);
    manager.GetSystemFont(underlined);
    EXPECT_EQ(manager.GetEntryCount(), 1);
    EXPECT_EQ(manager.GetShareCount(base), 2);
    manager.ReleaseSystemFont(underlined);
    manager.ReleaseSystemFont(base);
    EXPECT_EQ(manager.GetEntryCount(), 0);
}

// A skin of many texts in one face at distinct sizes: finding an entry costs the same whatever
// the number of entries. The face name is not UTF-8, so every native font is null and the time
// measured is the table's alone.
TEST(CFontManager, ManySizesOfOneFaceAreFoundInConstantTime)
{
    const int kSizes = 20000;
    CFontManager manager;
    std::vector<CFontDescription> descriptions;
    descriptions.reserve(kSizes);
    for (int size = 1; size <= kSizes; ++size)
    {
        descriptions.push_back(Description("\xff", size));
    }
    for (const CFontDescription& d : descriptions)
    {
        ASSERT_EQ(manager.GetSystemFont(d), nullptr);
    }
    ASSERT_EQ(manager.GetEntryCount(), kSizes);
    const double started = OrvexTest::ThreadCpuSeconds();
    for (const CFontDescription& d : descriptions)
    {
        manager.GetSystemFont(d);
    }
    // Every size in one bucket took about 8 s here; a table that hashes them apart, 0.1 s.
    const double spent = OrvexTest::ThreadCpuSeconds() - started;
    EXPECT_LT(spent, 1.0);
    EXPECT_EQ(manager.GetShareCount(descriptions.back()), 2);
}
