/*
 * Checks a text drawer against three references: the library's own measuring function, a surface
 * that records calls, and the pixels of a real bitmap. The drawer reads its string from a value
 * object set by hand; setting the value notifies the drawer, which refits itself and raises the
 * redraw and size events that a listener object counts. Expected sizes are measured with the same
 * string and font instead of being written down as numbers, so they hold for whatever metrics the
 * installed font has. Drawing order is compared as a list of call names, and painting by reading
 * 32-bit words from the bitmap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Core/C2DRectangle.h"
#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgEventProvider.h"
#include "core/Core/TCommand.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/CFont.h"
#include "graphics/CTextDrawer.h"
#include "graphics/DefaultFont.h"
#include "graphics/DrawSurfaceFactory.h"
#include "graphics/IDrawSurface.h"

using namespace Orvex::Graphics;
using Orvex::Core::C2DPoint;
using Orvex::Core::C2DRectangle;
using Orvex::Core::C2DSize;

namespace
{

// A text value set by hand.
class CText : public Orvex::Core::TIConstValue<const char*>
{
public:
    explicit CText(const char* initial) : text(initial) {}
    Orvex::Core::IEventProvider& GetValueChangedEventProvider() override { return changed; }
    const char* GetValue() const override { return text.GetString(); }
    // Notifies even when the new string equals the old one; the redraw test relies on that when it
    // sets the same text twice and expects a second redraw.
    void Set(const char* value)
    {
        text.SetString(value);
        // The string is stored first, so a listener that calls GetValue from inside the
        // notification reads the new text.
        changed.Notify();
    }

private:
    Orvex::Core::CCharString text;
    Orvex::Core::CEventProvider changed;
};

// Counts the drawer's redraw requests and size changes.
class CDrawerEvents
{
public:
    // Registers the addresses of its own members, so an instance has to stay where it was built
    // and the drawer has to outlive it. It sees only what happens after its construction: the
    // drawer's first fit is not counted.
    explicit CDrawerEvents(CTextDrawer& observed)
        : drawer(observed), redrawListener(this, &CDrawerEvents::OnRedraw),
          sizeListener(this, &CDrawerEvents::OnSize)
    {
        drawer.GetRedrawEventProvider().AddListener(&redrawListener);
        drawer.GetSizeChangedEventProvider().AddListener(&sizeListener);
    }
    // Takes both listeners off while they still exist; members are destroyed after this body, and
    // the drawer must not be left pointing at them.
    ~CDrawerEvents()
    {
        drawer.GetRedrawEventProvider().RemoveListener(&redrawListener);
        drawer.GetSizeChangedEventProvider().RemoveListener(&sizeListener);
    }

    int redraws = 0;
    int sizeChanges = 0;
    // Holds the rectangle of the latest request only, not a union of all of them.
    C2DRectangle lastRedraw;

private:
    void OnRedraw(const C2DRectangle& rect)
    {
        ++redraws;
        lastRedraw = rect;
    }
    void OnSize() { ++sizeChanges; }

    CTextDrawer& drawer;
    Orvex::Core::TArgCommand<CDrawerEvents, const C2DRectangle&> redrawListener;
    Orvex::Core::TCommand<CDrawerEvents> sizeListener;
};

// Records the calls a drawer makes on its surface.
class CRecordingSurface : public IDrawSurface
{
public:
    // Overrides with an empty body leave no entry, so comparing this list says nothing about
    // lines, images, translation or clipping.
    std::vector<std::string> calls;
    // Stays -1 until MeasureText is called, which tells "never asked" apart from a width that was
    // passed in.
    int measureMaxWidth = -1;

    CGContextRef GetSystemHandle() const override { return nullptr; }
    void SetPenColor(const CColor&) override { calls.push_back("SetPenColor"); }
    void SetPenStyle(int) override {}
    void DrawLine(const C2DPoint&, const C2DPoint&) override {}
    void DrawPolyline(const C2DPoint*, int) override {}
    void DrawPoint(const C2DPoint&) override {}
    void DrawPoints(const C2DPoint*, int) override {}
    void DrawRectangle(const C2DRectangle&) override {}
    void DrawLine(const C2DFloatPoint&, const C2DFloatPoint&) override {}
    void DrawPolyline(const C2DFloatPoint*, int) override {}
    void DrawPoint(const C2DFloatPoint&) override {}
    void DrawPoints(const C2DFloatPoint*, int) override {}
    void SetFillColor(const CColor&) override { calls.push_back("SetFillColor"); }
    void FillRectangle(const C2DRectangle&) override { calls.push_back("FillRectangle"); }
    void DrawImage(const IImage&, const C2DPoint&, const C2DPoint&, const C2DSize&) override {}
    void DrawImageWithAlpha(const IImage&, const C2DPoint&, const C2DPoint&, const C2DSize&,
                            unsigned char) override
    {
    }
    void DrawImageStretched(const IImage&, const C2DRectangle&, const C2DRectangle&) override {}
    void DrawBitmap(const IBitmap&, const C2DPoint&, const C2DPoint&, const C2DSize&) override {}
    void DrawBitmapWithAlpha(const IBitmap&, const C2DPoint&, const C2DPoint&, const C2DSize&,
                             unsigned char) override
    {
    }
    void DrawBitmapStretched(const IBitmap&, const C2DRectangle&, const C2DRectangle&) override {}
    void DrawLayer(const IImage&, const C2DPoint&) override {}
    void DrawLayerWithAlpha(const IImage&, const C2DPoint&, unsigned char) override {}
    void DrawLayerInRect(const IImage&, const C2DRectangle&) override {}
    void DrawTextAt(const char*, const C2DPoint&) override {}
    // The string becomes part of the entry, so one comparison checks both the order and the text.
    // The rectangle and the format are dropped.
    void DrawText(const char* text, const C2DRectangle&, const CTextFormat&) override
    {
        calls.push_back(std::string("DrawText ") + text);
    }
    void SetFont(const IFont&) override { calls.push_back("SetFont"); }
    // The flag is part of the entry because the opaque and the transparent drawing differ in it as
    // well as in the fill calls.
    void SetTransparentBackground(bool transparent) override
    {
        calls.push_back(transparent ? "SetTransparentBackground true"
                                    : "SetTransparentBackground false");
    }
    C2DSize GetTextExtent(const char*) const override { return C2DSize(); }
    // The fixed answer of 11 by 7 belongs to no font, so a caller that gets it back must have
    // asked this surface.
    C2DSize MeasureText(const char*, const CTextFormat&, int maxWidth) const override
    {
        // The interface makes measuring const, yet the width has to be noted. The cast is valid
        // because the surfaces in these tests are not const objects.
        const_cast<CRecordingSurface*>(this)->measureMaxWidth = maxWidth;
        return C2DSize(11, 7);
    }
    void Translate(const C2DPoint&) override {}
    C2DPoint GetOrigin() const override { return C2DPoint(); }
    C2DRectangle GetClipBounds() const override { return C2DRectangle(); }
    void ClipToRect(const C2DRectangle&) override {}
    void SaveState() override { calls.push_back("SaveState"); }
    void RestoreState() override { calls.push_back("RestoreState"); }
    IBitmap* GetBitmap() override { return nullptr; }
    const IBitmap* GetBitmap() const override { return nullptr; }
};

// Gives the size a drawer should have. The format has to match the drawer's defaults, which the
// first test checks, or the comparisons would measure something else. The font is only needed for
// the duration of the call, so a temporary may be passed.
C2DSize Measured(const char* text, const IFont& font)
{
    const CTextFormat format(CTextFormat::kSingleLine, Orvex::Core::Align::kVCenter,
                             Orvex::Core::Align::kHCenter);
    return MeasureTextWithFont(text, format, 0, &font, nullptr);
}

// Treats the bitmap as rows of four-byte pixels with no padding between them. In a bitmap 60 wide,
// pixel (59, 29) is word 29 * 60 + 59 = 1799, at byte 7196. Nothing checks the range: x and y must
// lie inside the bitmap.
uint32_t Pixel(const IBitmap& bitmap, int x, int y)
{
    uint32_t word;
    // Copying the bytes avoids reading them through a pointer of another type, which would bring
    // in alignment and aliasing rules.
    std::memcpy(&word, bitmap.GetData() + (size_t(y) * bitmap.GetSize().width + x) * 4, 4);
    return word;
}

// The columns and rows holding a pixel other than the background word.
C2DRectangle InkBounds(const IBitmap& bitmap, uint32_t background)
{
    const C2DSize size = bitmap.GetSize();
    // The minimums start past the far edge and the maximums before the near one, so the first
    // differing pixel sets all four.
    int left = size.width, top = size.height, right = -1, bottom = -1;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (Pixel(bitmap, x, y) != background)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // A right edge still at -1 means that no pixel differed; callers recognise the empty rectangle
    // by its zero width.
    if (right < 0)
        return C2DRectangle(0, 0, 0, 0);
    // Both edges are inclusive, hence the + 1: ink in columns 5 to 9 is 5 wide.
    return C2DRectangle(left, top, right - left + 1, bottom - top + 1);
}

CFont MakeFont(int height)
{
    CFontDescription d;
    d.SetFaceName("DejaVu Sans");
    d.SetHeight(height);
    return CFont(d);
}

} // namespace

// The second drawer shows that an empty string is not a special case of size zero: it must get
// whatever the measuring function answers for it.
TEST(CTextDrawer, StartsAtTheMeasuredSizeOfItsText)
{
    CText hello("Hello");
    CTextDrawer drawer(hello);
    const C2DSize expected = Measured("Hello", GetDefaultFont());
    // Without these two checks the comparison below would also pass if both sides measured
    // nothing.
    EXPECT_GT(expected.width, 0);
    EXPECT_GT(expected.height, 0);
    EXPECT_EQ(drawer.GetSize().x, expected.width);
    EXPECT_EQ(drawer.GetSize().y, expected.height);

    CText empty("");
    CTextDrawer emptyDrawer(empty);
    const C2DSize emptyLine = Measured("", GetDefaultFont());
    EXPECT_EQ(emptyDrawer.GetSize().x, emptyLine.width);
    EXPECT_EQ(emptyDrawer.GetSize().y, emptyLine.height);

    // Defaults: a clone of the default font, black, opaque, single line centred.
    EXPECT_NE(&drawer.GetFont(), &GetDefaultFont());
    // The two fonts are separate objects, so their names are compared as strings and not as
    // pointers.
    EXPECT_STREQ(drawer.GetFont().GetFaceName(), GetDefaultFontDescription().GetFaceName());
    EXPECT_EQ(drawer.GetTextColor(), CColor(0, 0, 0));
    EXPECT_FALSE(drawer.IsTransparent());
    // The point lies far outside the drawer and still hits, so a caller cannot use HitTest to
    // learn whether a point is within the drawer's size.
    EXPECT_TRUE(drawer.HitTest(C2DPoint(-100, 1000)));
    EXPECT_EQ(drawer.GetTextFormat().flags, CTextFormat::kSingleLine);
    EXPECT_EQ(drawer.GetTextFormat().verticalAlign, Orvex::Core::Align::kVCenter);
    EXPECT_EQ(drawer.GetTextFormat().horizontalAlign, Orvex::Core::Align::kHCenter);
}

TEST(CTextDrawer, ALongerTextGrowsTheDrawerAndAsksForARedraw)
{
    CText text("Hi");
    CTextDrawer drawer(text);
    const int shortWidth = drawer.GetSize().x;
    // Attached after the first fit, so the counts below start from zero and belong to the Set
    // calls alone.
    CDrawerEvents events(drawer);
    text.Set("Hi there, a longer text");
    EXPECT_GT(drawer.GetSize().x, shortWidth);
    EXPECT_EQ(events.sizeChanges, 1);
    // A change of both text and size still asks for one redraw, not one for each.
    EXPECT_EQ(events.redraws, 1);
    // The same size again: a redraw, no size change.
    text.Set("Hi there, a longer text");
    EXPECT_EQ(events.sizeChanges, 1);
    EXPECT_EQ(events.redraws, 2);
}

TEST(CTextDrawer, FittingOnlyTheHeightKeepsTheWidth)
{
    CText text("Some text");
    CTextDrawer drawer(text);
    const int fittedHeight = drawer.GetSize().y;
    // The first flag is for the width, the second for the height.
    drawer.SetFitToText(false, true);
    // A height of 3 is too small for the font, so finding the fitted height again proves that the
    // drawer refitted, while the 70 proves that it left the width alone.
    drawer.SetSize(C2DPoint(70, 3));
    text.Set("Some other text that is much wider than seventy pixels");
    EXPECT_EQ(drawer.GetSize().x, 70);
    EXPECT_EQ(drawer.GetSize().y, fittedHeight);

    // No fitting at all: the size stays as set.
    drawer.SetFitToText(false);
    drawer.SetSize(C2DPoint(5, 5));
    text.Set("x");
    EXPECT_EQ(drawer.GetSize().x, 5);
    EXPECT_EQ(drawer.GetSize().y, 5);

    // Turning fitting on refits at once.
    drawer.SetFitToText(true);
    const C2DSize expected = Measured("x", GetDefaultFont());
    EXPECT_EQ(drawer.GetSize().x, expected.width);
    EXPECT_EQ(drawer.GetSize().y, expected.height);
}

TEST(CTextDrawer, AFontChangeRefitsAndTheDrawerKeepsItsOwnClone)
{
    CText text("Scale");
    CTextDrawer drawer(text);
    // Made on the heap so that it can be destroyed while the drawer is still in use.
    CFont* big = new CFont(MakeFont(40));
    CDrawerEvents events(drawer);
    drawer.SetFont(*big);
    // Deleted before the checks: from here on GetFont and the fitted size can only come from the
    // drawer's own copy.
    delete big;
    EXPECT_EQ(events.redraws, 1);
    EXPECT_EQ(events.sizeChanges, 1);
    EXPECT_EQ(drawer.GetFont().GetHeight(), 40);
    const C2DSize expected = Measured("Scale", MakeFont(40));
    EXPECT_EQ(drawer.GetSize().x, expected.width);
    EXPECT_EQ(drawer.GetSize().y, expected.height);
    // Its own font given back to it.
    drawer.SetFont(drawer.GetFont());
    EXPECT_EQ(drawer.GetFont().GetHeight(), 40);
}

TEST(CTextDrawer, LookChangesRedrawOnlyWhenTheyChangeSomething)
{
    CText text("Look");
    CTextDrawer drawer(text);
    CDrawerEvents events(drawer);
    // These three calls repeat the starting values, black on black and opaque, so no redraw may
    // follow.
    drawer.SetTextColor(CColor(0, 0, 0));
    drawer.SetBackgroundColor(CColor(0, 0, 0));
    drawer.SetTransparent(false);
    EXPECT_EQ(events.redraws, 0);
    drawer.SetTextColor(CColor(1, 2, 3));
    drawer.SetBackgroundColor(CColor(4, 5, 6));
    drawer.SetTransparent(true);
    // One redraw for each of the three setters; they are not gathered into one.
    EXPECT_EQ(events.redraws, 3);
    EXPECT_EQ(drawer.GetTextColor(), CColor(1, 2, 3));
    // The redraw rectangle is in the drawer's own coordinates, starting at 0, 0 and covering its
    // whole size.
    EXPECT_EQ(events.lastRedraw.x, 0);
    EXPECT_EQ(events.lastRedraw.y, 0);
    EXPECT_EQ(events.lastRedraw.width, drawer.GetSize().x);
    EXPECT_EQ(events.lastRedraw.height, drawer.GetSize().y);
    // The format is stored without comparing: the same one redraws anyway.
    drawer.SetTextFormat(drawer.GetTextFormat());
    EXPECT_EQ(events.redraws, 4);
    // Setting the same format measures to the same size, so only the redraw is raised.
    EXPECT_EQ(events.sizeChanges, 0);
}

// The state is saved before the first setting and restored after the text, so pen, font and
// background mode do not leak to whatever is drawn next. When transparent, both fill calls drop
// out and the rest keeps its order.
TEST(CTextDrawer, DrawsInTheOrderSurfacesExpect)
{
    CText text("Order");
    CTextDrawer drawer(text);
    CRecordingSurface opaque;
    drawer.Draw(opaque, nullptr);
    EXPECT_EQ(opaque.calls,
              (std::vector<std::string>{"SaveState", "SetPenColor",
                                        "SetTransparentBackground false", "SetFont", "SetFillColor",
                                        "FillRectangle", "DrawText Order", "RestoreState"}));

    drawer.SetTransparent(true);
    EXPECT_TRUE(drawer.IsTransparent());
    // A second recorder, because the first one still holds the calls of the opaque drawing.
    CRecordingSurface transparent;
    drawer.Draw(transparent, nullptr);
    EXPECT_EQ(transparent.calls,
              (std::vector<std::string>{"SaveState", "SetPenColor", "SetTransparentBackground true",
                                        "SetFont", "DrawText Order", "RestoreState"}));
}

TEST(CTextDrawer, MeasuresOnTheSurfaceItIsGiven)
{
    CText text("Measure");
    CTextDrawer drawer(text);
    CRecordingSurface surface;
    // The width of 33 has to arrive at the surface unchanged, and the surface's answer has to come
    // back unchanged.
    const C2DSize size = drawer.MeasureText(33, &surface);
    EXPECT_EQ(size.width, 11);
    EXPECT_EQ(size.height, 7);
    EXPECT_EQ(surface.measureMaxWidth, 33);
    // Without the single-line flag the platform surface measures nothing.
    drawer.SetTextFormat(CTextFormat(0, Orvex::Core::Align::kTop, Orvex::Core::Align::kLeft));
    // The drawer is still fitting to its text, so the new format takes effect on its size at once
    // and shrinks it to nothing.
    EXPECT_EQ(drawer.GetSize().x, 0);
    EXPECT_EQ(drawer.GetSize().y, 0);
}

TEST(CTextDrawer, PaintsCentredTextOverItsBackground)
{
    CText text("HH");
    CTextDrawer drawer(text);
    drawer.SetFont(MakeFont(20));
    // Fitting goes off before the size is set; otherwise a refit could replace the 60 by 30 that
    // the margins below are computed from.
    drawer.SetFitToText(false);
    drawer.SetSize(C2DPoint(60, 30));
    drawer.SetTextColor(CColor(255, 255, 255));
    drawer.SetBackgroundColor(CColor(0, 0, 255));

    // The bitmap is exactly as large as the drawer, so drawer coordinates are bitmap coordinates.
    CDIBBitmap bitmap(C2DSize(60, 30), 32);
    IDrawSurface* surface = bitmap.CreateDrawSurface();
    ASSERT_NE(surface, nullptr);
    drawer.Draw(*surface, nullptr);
    // The surface belongs to the caller and is deleted before the pixels are read.
    delete surface;

    // The whole area is blue except the glyphs, anti-aliased white over blue: opaque, with red
    // and green equal and well above half somewhere.
    EXPECT_EQ(Pixel(bitmap, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(bitmap, 59, 29), 0xFF0000FFu);
    bool white = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
        {
            const uint32_t p = Pixel(bitmap, x, y);
            // White over blue raises red and green together and leaves blue full. Half coverage
            // gives about 0xFF8080FF: red is 0x80, or 128, which is not above 160, so a faint edge
            // alone does not count as white.
            const uint32_t red = (p >> 16) & 0xFF;
            EXPECT_EQ(p >> 24, 0xFFu) << x << "," << y;
            EXPECT_EQ(red, (p >> 8) & 0xFF) << x << "," << y;
            white = white || red > 160;
        }
    EXPECT_TRUE(white);
    const C2DRectangle ink = InkBounds(bitmap, 0xFF0000FFu);
    ASSERT_GT(ink.width, 0);
    // Centred: the margins left and right (and above and below the capitals) differ by little.
    const int leftMargin = ink.x;
    // Ink starting at 15 and 30 wide leaves 60 - 45 = 15 on the right.
    const int rightMargin = 60 - (ink.x + ink.width);
    // Two pixels of slack allow for the glyphs' side bearings and for rounding.
    EXPECT_LE(std::abs(leftMargin - rightMargin), 2);
    EXPECT_GT(ink.y, 0);
    // Together with the line above, this keeps the first and the last row free of ink, so the
    // capitals are not cut off.
    EXPECT_LT(ink.y + ink.height, 30);
}

TEST(CTextDrawer, ATransparentDrawerLeavesTheBackgroundAlone)
{
    CText text("HH");
    CTextDrawer drawer(text);
    drawer.SetFont(MakeFont(20));
    drawer.SetTransparent(true);
    drawer.SetTextColor(CColor(255, 255, 255));
    // Set although it should not be used: if the drawer filled its area anyway, this colour would
    // appear in the bitmap.
    drawer.SetBackgroundColor(CColor(0, 0, 255));
    // Read after the font change, so the bitmap has the size fitted to the new font.
    const C2DPoint size = drawer.GetSize();

    CDIBBitmap bitmap(C2DSize(size.x, size.y), 32);
    IDrawSurface* surface = bitmap.CreateDrawSurface();
    ASSERT_NE(surface, nullptr);
    // A ground unlike both the text and the background colour, so each pixel tells where it came
    // from.
    surface->SetFillColor(CColor(0, 255, 0));
    surface->FillRectangle(C2DRectangle(0, 0, size.x, size.y));
    drawer.Draw(*surface, nullptr);
    delete surface;

    // Only green and the glyphs' colours: never the background colour.
    bool ink = false;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const uint32_t p = Pixel(bitmap, x, y);
            EXPECT_NE(p, 0xFF0000FFu) << x << "," << y;
            // Anything other than pure green counts, blended edges included; it shows that the
            // text was drawn at all.
            ink = ink || p != 0xFF00FF00u;
        }
    EXPECT_TRUE(ink);
    EXPECT_EQ(Pixel(bitmap, 0, 0), 0xFF00FF00u);
}

// A drawer held to a number of characters measures and draws that many, cut after a whole
// UTF-8 character; -1 shows the text whole.
TEST(CTextDrawerTest, AtMostTheCharactersAllowedAreMeasuredAndDrawn)
{
    // The limit counts characters while the kept text is measured in bytes. In the fourth row two
    // characters are a two-byte one and a plain letter, three bytes in all; in the fifth they are
    // three and four bytes long, seven in all. A limit beyond the end, such as 5 for "abc", keeps
    // everything.
    struct Case
    {
        const char* text;
        long long characters;
        const char* kept;
    } cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 5, "abc"},
        {"abc", -1, "abc"},
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
        {"\xE2\x82\xAC\xF0\x9F\x8E\xB5x", 2, "\xE2\x82\xAC\xF0\x9F\x8E\xB5"},
        // Each byte of a lead cut short, a stray continuation byte or an overlong form is a
        // character of its own.
        {"\xE2\x82"
         "a\x80\x80z",
         4,
         "\xE2\x82"
         "a\x80"},
        {"\xC0\x91z", 2, "\xC0\x91"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kept);
        CText text(c.text);
        CTextDrawer drawer(text);
        drawer.SetMaxCharacters(c.characters);
        CText kept(c.kept);
        CTextDrawer whole(kept);
        // The reference drawer has no limit and holds just the kept text, so equal widths mean
        // that the cut characters were not measured.
        EXPECT_EQ(drawer.MeasureText(0, nullptr).width, whole.MeasureText(0, nullptr).width);
        long long counted = -2;
        // The returned prefix is a length in bytes, which is why it is compared with strlen and
        // not with the limit.
        EXPECT_EQ(std::strlen(c.kept),
                  CTextDrawer::CharactersPrefix(c.text, c.characters, &counted));
    }
}
