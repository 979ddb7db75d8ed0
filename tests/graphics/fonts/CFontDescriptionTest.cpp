/*
 * Checks the nine attributes of a font description, its change event and its ways of copying. A
 * subclass that counts events lets the tests tell a real change from a set that left the value
 * alone. CopyFrom and construction from the interface both run the same-font test first and copy
 * only when it finds a difference, whereas the copy constructor copies unconditionally. Underline,
 * quality, width and extra style lie outside that test, so a source differing only in them counts
 * as the same font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Core/TCommand.h"
#include "graphics/CFontDescription.h"

using Orvex::Graphics::CFontDescription;
using Orvex::Graphics::IFontDescription;

namespace
{

// A description whose change event is counted.
class CCountedDescription : public CFontDescription
{
public:
    // Registered in the constructor body, when the base part, the counter and the listener have
    // all been built.
    CCountedDescription() : listener(this, &CCountedDescription::Count)
    {
        GetDescriptionChangedEvent().AddListener(&listener);
    }
    // Members of this class die before the base part, so a listener left registered would leave
    // the event with a dangling pointer.
    ~CCountedDescription() override { GetDescriptionChangedEvent().RemoveListener(&listener); }

    int changes = 0;

private:
    void Count() { ++changes; }
    Orvex::Core::TCommand<CCountedDescription> listener;
};

// Gives all nine attributes values other than the defaults, so an attribute that a copy forgets
// shows up as a default in ExpectAllEqual.
void MakeDistinct(IFontDescription& d)
{
    d.SetFaceName("DejaVu Sans");
    d.SetWidth(5);
    d.SetHeight(16);
    d.SetQuality(3);
    d.SetWeight(700);
    d.SetItalic(true);
    d.SetUnderline(true);
    d.SetExtraStyle(true);
    d.SetEscapement(90.0f);
}

void ExpectAllEqual(const IFontDescription& a, const IFontDescription& b)
{
    // Compares the text, since two descriptions may hold equal names at different addresses.
    EXPECT_STREQ(a.GetFaceName(), b.GetFaceName());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(a.GetQuality(), b.GetQuality());
    EXPECT_EQ(a.GetWeight(), b.GetWeight());
    EXPECT_EQ(a.IsItalic(), b.IsItalic());
    EXPECT_EQ(a.IsUnderline(), b.IsUnderline());
    EXPECT_EQ(a.IsExtraStyle(), b.IsExtraStyle());
    EXPECT_EQ(a.GetEscapement(), b.GetEscapement());
}

} // namespace

TEST(CFontDescription, NewDescriptionHasTheDefaults)
{
    CFontDescription d;
    EXPECT_STREQ(d.GetFaceName(), "");
    EXPECT_EQ(d.GetWidth(), 0);
    EXPECT_EQ(d.GetHeight(), 0);
    EXPECT_EQ(d.GetQuality(), 1);
    EXPECT_EQ(d.GetWeight(), 400);
    EXPECT_FALSE(d.IsItalic());
    EXPECT_FALSE(d.IsUnderline());
    EXPECT_FALSE(d.IsExtraStyle());
    EXPECT_EQ(d.GetEscapement(), 0.0f);
}

TEST(CFontDescription, SettersNotifyOnlyRealChanges)
{
    struct CCase
    {
        const char* name;
        std::function<void(IFontDescription&)> set;
    };
    const CCase cases[] = {
        {"face", [](IFontDescription& d) { d.SetFaceName("DejaVu Serif"); }},
        {"width", [](IFontDescription& d) { d.SetWidth(3); }},
        {"height", [](IFontDescription& d) { d.SetHeight(14); }},
        {"quality", [](IFontDescription& d) { d.SetQuality(3); }},
        {"weight", [](IFontDescription& d) { d.SetWeight(700); }},
        {"italic", [](IFontDescription& d) { d.SetItalic(true); }},
        {"underline", [](IFontDescription& d) { d.SetUnderline(true); }},
        {"extra style", [](IFontDescription& d) { d.SetExtraStyle(true); }},
        {"escapement", [](IFontDescription& d) { d.SetEscapement(45.0f); }},
    };
    for (const CCase& c : cases)
    {
        // A fresh description for each case starts from the defaults with a count of zero, so no
        // case depends on the one before it.
        CCountedDescription d;
        c.set(d);
        EXPECT_EQ(d.changes, 1) << c.name;
        // The same value a second time must raise no event, so the count stays at 1.
        c.set(d);
        EXPECT_EQ(d.changes, 1) << c.name << " set again";
    }
}

TEST(CFontDescription, NullFaceIsEmptyAndNaNEscapementIsNoChange)
{
    CCountedDescription d;
    d.SetFaceName(nullptr);
    EXPECT_STREQ(d.GetFaceName(), "");
    // The face name was already empty, and null is stored as empty, so this was no change.
    EXPECT_EQ(d.changes, 0);
    d.SetFaceName("A");
    d.SetFaceName(nullptr);
    EXPECT_STREQ(d.GetFaceName(), "");
    // Setting "A" was the first change and going back to empty through null the second.
    EXPECT_EQ(d.changes, 2);

    // NaN is unequal to everything, itself included, so a plain "differs from the old value" check
    // would store it and notify on every call. The setter must leave both the value and the count
    // alone.
    d.SetEscapement(std::nanf(""));
    EXPECT_EQ(d.GetEscapement(), 0.0f);
    EXPECT_EQ(d.changes, 2);
}

TEST(CFontDescription, FaceNamesCompareCaseSensitively)
{
    CFontDescription a;
    CFontDescription b;
    a.SetFaceName("DejaVu Sans");
    b.SetFaceName("dejavu sans");
    EXPECT_FALSE(CFontDescription::IsSameFont(a, b));
    b.SetFaceName("DejaVu Sans");
    EXPECT_TRUE(CFontDescription::IsSameFont(a, b));
}

TEST(CFontDescription, CopyFromIgnoresAttributesOutsideTheSameFontTest)
{
    struct CCase
    {
        const char* name;
        std::function<void(IFontDescription&)> set;
    };
    const CCase cases[] = {
        {"underline", [](IFontDescription& d) { d.SetUnderline(true); }},
        {"quality", [](IFontDescription& d) { d.SetQuality(0); }},
        {"width", [](IFontDescription& d) { d.SetWidth(9); }},
        {"extra style", [](IFontDescription& d) { d.SetExtraStyle(true); }},
    };
    // Each source differs from the default target in one attribute that the same-font test skips.
    // The two therefore count as one font, and CopyFrom must leave the target wholly untouched,
    // without an event.
    for (const CCase& c : cases)
    {
        CFontDescription source;
        c.set(source);
        CCountedDescription target;
        target.CopyFrom(source);
        EXPECT_EQ(target.changes, 0) << c.name;
        EXPECT_FALSE(target.IsUnderline()) << c.name;
        EXPECT_EQ(target.GetQuality(), 1) << c.name;
        EXPECT_EQ(target.GetWidth(), 0) << c.name;
        EXPECT_FALSE(target.IsExtraStyle()) << c.name;
    }
}

TEST(CFontDescription, CopyFromADifferentFontCopiesAllNineAndNotifiesOnce)
{
    CFontDescription source;
    MakeDistinct(source);
    CCountedDescription target;
    target.CopyFrom(static_cast<const IFontDescription&>(source));
    // Nine attributes changed, but listeners hear of it once, after a single CopyFrom.
    EXPECT_EQ(target.changes, 1);
    ExpectAllEqual(target, source);

    // One attribute of the test is enough to copy the others along.
    CFontDescription italicOnly;
    // Italic makes the fonts differ; underline alone would not, yet it must travel along once the
    // copy takes place.
    italicOnly.SetItalic(true);
    italicOnly.SetUnderline(true);
    CCountedDescription other;
    other.CopyFrom(italicOnly);
    EXPECT_EQ(other.changes, 1);
    EXPECT_TRUE(other.IsUnderline());
}

TEST(CFontDescription, ConstructorsCopyAsTheirKindSays)
{
    CFontDescription source;
    MakeDistinct(source);
    const CFontDescription copy(source);
    ExpectAllEqual(copy, source);
    // The cast selects the constructor that takes the interface; without it, overload resolution
    // would pick the copy constructor again.
    const CFontDescription fromInterface(static_cast<const IFontDescription&>(source));
    ExpectAllEqual(fromInterface, source);

    // A source denoting the default font leaves every default in place, even its underline.
    CFontDescription underlined;
    underlined.SetUnderline(true);
    underlined.SetQuality(3);
    const CFontDescription fromDefaultLike(static_cast<const IFontDescription&>(underlined));
    EXPECT_FALSE(fromDefaultLike.IsUnderline());
    EXPECT_EQ(fromDefaultLike.GetQuality(), 1);
    // The copy constructor copies all nine anyway.
    const CFontDescription plainCopy(underlined);
    EXPECT_TRUE(plainCopy.IsUnderline());
}
