/*
 * Checks how shared fonts obtain native fonts from a manager that keeps one counted entry for each
 * distinct font. A CSharedFont takes a share when it is asked for its native font and gives it
 * back when asked again after a change, or when destroyed. The entry goes with its last share. The
 * managers are local to each test, except for the default font, which uses the process-wide one,
 * so counts there are compared relatively. A manager is declared before the fonts that use it, so
 * it outlives them.
 */
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

#include "graphics/CFontManager.h"
#include "graphics/CSharedFont.h"
#include "graphics/DefaultFont.h"

using namespace Orvex::Graphics;

namespace
{

CFontDescription MakeDescription(const char* face, int height)
{
    CFontDescription d;
    d.SetFaceName(face);
    d.SetHeight(height);
    return d;
}

} // namespace

TEST(CSharedFont, EqualFontsShareOneNativeFontWhateverTheirUnderlineOrQuality)
{
    CFontManager manager;
    const CFontDescription description = MakeDescription("DejaVu Sans", 16);
    // On the heap, so that it can be deleted while the second font still holds its share.
    CSharedFont* first = new CSharedFont(&manager, description);
    CSharedFont second(&manager, description);
    // Underline and quality are not part of the manager's key, so both fonts still lead to the
    // same entry.
    second.SetUnderline(true);
    second.SetQuality(3);

    CTFontRef native = first->GetSystemFont();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(second.GetSystemFont(), native);
    EXPECT_EQ(manager.GetShareCount(description), 2);
    EXPECT_EQ(manager.GetEntryCount(), 1);

    delete first;
    EXPECT_EQ(manager.GetShareCount(description), 1);
    // Still alive and usable.
    EXPECT_FLOAT_EQ(CTFontGetSize(second.GetSystemFont()), 12.0f);
}

TEST(CSharedFont, ChangingTheHeightGivesTheOldFontBack)
{
    CFontManager manager;
    const CFontDescription small = MakeDescription("DejaVu Sans", 16);
    const CFontDescription large = MakeDescription("DejaVu Sans", 24);
    CSharedFont keeper(&manager, small);
    CSharedFont font(&manager, small);
    // Shares are counted from the first request on, so both fonts have to be asked before the
    // count is 2.
    keeper.GetSystemFont();
    font.GetSystemFont();
    ASSERT_EQ(manager.GetShareCount(small), 2);

    font.SetHeight(24);
    // Nothing moves until the font is asked again.
    EXPECT_EQ(manager.GetShareCount(small), 2);
    CTFontRef native = font.GetSystemFont();
    ASSERT_NE(native, nullptr);
    EXPECT_FLOAT_EQ(CTFontGetSize(native), 18.0f);
    // The request gave back the share of the 16 pixel font and took one of the 24 pixel font. The
    // keeper's share holds the old entry alive.
    EXPECT_EQ(manager.GetShareCount(small), 1);
    EXPECT_EQ(manager.GetShareCount(large), 1);

    // The last reference of an entry removes it.
    keeper.SetHeight(24);
    // The entry for height 24 already exists, so the keeper joins it and gets the very same native
    // font.
    EXPECT_EQ(keeper.GetSystemFont(), native);
    EXPECT_EQ(manager.GetShareCount(small), 0);
    EXPECT_EQ(manager.GetShareCount(large), 2);
    EXPECT_EQ(manager.GetEntryCount(), 1);
}

// A font must remember the description it obtained its share with. Releasing under the changed
// height of 30 would find no entry and leave the one for height 16 behind.
TEST(CSharedFont, GivesBackUnderTheDescriptionItObtainedWith)
{
    CFontManager manager;
    const CFontDescription description = MakeDescription("DejaVu Sans", 16);
    {
        CSharedFont font(&manager, description);
        font.GetSystemFont();
        // Changed but not asked again: the destructor returns the font it holds.
        font.SetHeight(30);
    }
    EXPECT_EQ(manager.GetEntryCount(), 0);
}

TEST(CSharedFont, ClonesAndCopiesUseTheSameManager)
{
    CFontManager manager;
    CSharedFont font(&manager, MakeDescription("DejaVu Serif", 14));
    CTFontRef native = font.GetSystemFont();
    IFont* clone = font.Clone();
    ASSERT_NE(dynamic_cast<CSharedFont*>(clone), nullptr);
    EXPECT_EQ(clone->GetSystemFont(), native);
    CSharedFont copy(font);
    EXPECT_EQ(copy.GetSystemFont(), native);
    // The font serves as its own key here. The three shares belong to the font, its clone and the
    // copy, each of which has been asked.
    EXPECT_EQ(manager.GetShareCount(font), 3);
    delete clone;
    EXPECT_EQ(manager.GetShareCount(font), 2);

    // Starts with the manager but no description of its own; CopyFrom supplies one that leads to
    // the existing entry.
    CSharedFont other(&manager);
    other.CopyFrom(font);
    EXPECT_EQ(other.GetSystemFont(), native);
}

TEST(CFontManager, ReleasingAnUnknownDescriptionDoesNothing)
{
    CFontManager manager;
    manager.ReleaseSystemFont(MakeDescription("DejaVu Sans", 10));
    EXPECT_EQ(manager.GetEntryCount(), 0);

    const CFontDescription description = MakeDescription("DejaVu Sans", 10);
    CTFontRef native = manager.GetSystemFont(description);
    EXPECT_EQ(manager.GetSystemFont(description), native);
    EXPECT_EQ(manager.GetShareCount(description), 2);
    manager.ReleaseSystemFont(description);
    // Two requests need two releases: the first leaves one share, the second removes the entry. A
    // further release then finds nothing and must not disturb the count.
    manager.ReleaseSystemFont(description);
    EXPECT_EQ(manager.GetEntryCount(), 0);
    manager.ReleaseSystemFont(description);
    EXPECT_EQ(manager.GetEntryCount(), 0);
}

TEST(CFontManager, NullFontsAreCountedAndSharedLikeAnyOther)
{
    CFontManager manager;
    // Not UTF-8: no native font can be made.
    const CFontDescription broken = MakeDescription("\xff\xfe", 16);
    {
        CSharedFont a(&manager, broken);
        CSharedFont b(&manager, broken);
        EXPECT_EQ(a.GetSystemFont(), nullptr);
        EXPECT_EQ(b.GetSystemFont(), nullptr);
        // A null native font is still a share, so a holder cannot take null to mean that it has
        // nothing to give back; otherwise the entry would outlive both fonts.
        EXPECT_EQ(manager.GetShareCount(broken), 2);
    }
    EXPECT_EQ(manager.GetEntryCount(), 0);
}

TEST(DefaultFont, IsTheSystemUIFontSharedThroughTheProcessManager)
{
    const IFontDescription& description = GetDefaultFontDescription();
    EXPECT_STREQ(description.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(description.GetHeight(), 17);
    EXPECT_EQ(description.GetWeight(), 400);
    EXPECT_EQ(description.GetQuality(), 2);
    // Compares addresses: the default description is the default font object itself, not a copy of
    // it.
    EXPECT_EQ(&static_cast<const IFontDescription&>(GetDefaultFont()), &description);

    // Its entry exists from the first use on.
    CFontManager& manager = CFontManager::GetInstance();
    // Other users in this process may hold shares too, so only a lower bound is certain.
    EXPECT_GE(manager.GetShareCount(description), 1);
    IFont* clone = GetDefaultFont().Clone();
    CTFontRef native = clone->GetSystemFont();
    ASSERT_NE(native, nullptr);
    EXPECT_FLOAT_EQ(CTFontGetSize(native), 12.75f);
    // Taken after the clone has obtained its share, so deleting the clone must lower it by exactly
    // one.
    const int shares = manager.GetShareCount(description);
    delete clone;
    EXPECT_EQ(manager.GetShareCount(description), shares - 1);
}

TEST(DefaultFont, SystemUIFontCopiesAreExtraReferences)
{
    CTFontRef first = CopySystemUIFont();
    CTFontRef second = CopySystemUIFont();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The system font itself keeps its 13 points, whereas a font made from the default description
    // has 12.75, because height 17 is a rounded value.
    EXPECT_FLOAT_EQ(CTFontGetSize(first), 13.0f);
    // Others may hold references to this font, so the test compares the count before and after one
    // release instead of expecting a fixed number.
    const CFIndex count = CFGetRetainCount(first);
    CFRelease(second);
    EXPECT_EQ(CFGetRetainCount(first), count - 1);
    CFRelease(first);
}
