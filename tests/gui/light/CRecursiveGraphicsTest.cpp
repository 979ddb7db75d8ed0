/*
 * Draws small widget trees through GetRecursiveGraphics() and checks the outcome in two ways. With
 * CScene the drawing goes to a recording surface that shares one log with the content graphics, so
 * the order of saves, clips, draws and bitmap copies can be compared as text. Other tests draw
 * into a 32-bit CDIBBitmap and read single pixels back, which shows clipping, opacity and the
 * focus ring as they come out. Log, host and input manager are declared before the root widget,
 * which is given their addresses and has to be destroyed before them.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include "graphics/CDIBBitmap.h"
#include "graphics/CSimple2DRegion.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;
using Orvex::Graphics::CDIBBitmap;
using Orvex::Graphics::CSimple2DRegion;
using Orvex::Graphics::IDrawSurface;

namespace
{

// root 100 x 100 > a at (10, 10), 20 x 20 > g at (15, 15), 10 x 10 (half outside a);
// root > b at (20, 20), 30 x 30, above a.
struct CScene
{
    // Members are built in the order of their declaration, so the log exists before root and
    // surface take its address. Positions are relative to the parent: g starts at 10 + 15 = 25 in
    // the root.
    CScene()
        : root("root", &log, 100, 100), a(new CTestLightWidget("a", &log, 20, 20)),
          g(new CTestLightWidget("g", &log, 10, 10)), b(new CTestLightWidget("b", &log, 30, 30)),
          surface(&log)
    {
        root.SetHost(&host, &input);
        a->SetPosition(C2DPoint(10, 10));
        g->SetPosition(C2DPoint(15, 15));
        b->SetPosition(C2DPoint(20, 20));
        root.AddChild(a, 1);
        a->AddChild(g, 1);
        root.AddChild(b, 1);
        // Entries from the setup are dropped, so a test compares just what its own calls add.
        log.clear();
    }

    // A null rect is passed on as a null region, which asks for the whole widget. The region
    // object lives until the draw has returned.
    void Draw(const C2DRectangle* rect)
    {
        std::unique_ptr<CSimple2DRegion> region(rect ? new CSimple2DRegion(*rect) : nullptr);
        root.GetRecursiveGraphics()->Draw(surface, region.get());
    }

    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root;
    CTestLightWidget* a;
    CTestLightWidget* g;
    CTestLightWidget* b;
    CRecordingSurface surface;
};

struct CPixel
{
    // Same order as the bytes of a pixel in the bitmap, so PixelAt can fill it by position.
    int b, g, r, a;
};

// Steps through rows of width * 4 bytes with no padding between them: in a bitmap 40 pixels wide,
// (12, 12) starts at byte 12 * 160 + 48 = 1968. The bitmap must have 32 bits a pixel, and the
// coordinates are not checked against its size.
CPixel PixelAt(const CDIBBitmap& bitmap, int x, int y)
{
    const unsigned char* p = bitmap.GetData() + y * 4 * bitmap.GetSize().width + 4 * x;
    return CPixel{p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(CRecursiveGraphicsTest, DrawsContentBelowChildrenEachClippedToItsOwnRectangle)
{
    CScene scene;
    const C2DRectangle all(0, 0, 100, 100);
    scene.Draw(&all);
    // A region arrives in the coordinates of the widget being drawn, cut to what its ancestors
    // leave of it: g covers 25 to 35 in the root and a ends at 30, so g gets (0,0,5,5). The save
    // and restore pairs nest like the tree, and b comes after the whole subtree of a because it
    // lies above it.
    EXPECT_EQ(
        scene.log,
        (CLog{"save", "clip (0,0,100,100)", "draw root at (0,0) region (0,0,100,100)", "save",
              "clip (0,0,20,20)", "draw a at (10,10) region (0,0,20,20)", "save", "clip (0,0,5,5)",
              "draw g at (25,25) region (0,0,5,5)", "restore", "restore", "save",
              "clip (0,0,30,30)", "draw b at (20,20) region (0,0,30,30)", "restore", "restore"}));
    // RestoreState() of the recording surface does not reset the origin, so (0,0) means that the
    // translations made on the way cancelled out.
    EXPECT_EQ(Text(scene.surface.GetOrigin()), "(0,0)");
}

TEST(CRecursiveGraphicsTest, ChildOutsideTheRegionIsSkipped)
{
    CScene scene;
    const C2DRectangle corner(0, 0, 15, 15);
    scene.Draw(&corner);
    // The region ends at 15 and a begins at 10, which leaves 5 pixels of a in both directions. g
    // starts at 25 and b at 20, past the region, so not even a save or clip is logged for them.
    EXPECT_EQ(scene.log,
              (CLog{"save", "clip (0,0,15,15)", "draw root at (0,0) region (0,0,15,15)", "save",
                    "clip (0,0,5,5)", "draw a at (10,10) region (0,0,5,5)", "restore", "restore"}));
}

TEST(CRecursiveGraphicsTest, NullRegionDrawsTheWholeWidget)
{
    CScene scene;
    scene.b->SetVisible(false);
    scene.a->SetVisible(false);
    scene.log.clear();
    scene.Draw(nullptr);
    // The content receives a region with its full bounds, not the null that was passed in.
    EXPECT_EQ(scene.log, (CLog{"save", "clip (0,0,100,100)",
                               "draw root at (0,0) region (0,0,100,100)", "restore"}));
}

TEST(CRecursiveGraphicsTest, HiddenWidgetDrawsNothingAndLeavesTheSurfaceAlone)
{
    CScene scene;
    scene.root.SetVisible(false);
    scene.log.clear();
    scene.Draw(nullptr);
    // A balanced save and restore would show up here too, so visibility has to be tested before
    // the surface is asked for either.
    EXPECT_TRUE(scene.log.empty());
}

TEST(CRecursiveGraphicsTest, OpacityDrawsTheSubtreeThroughABitmap)
{
    struct Case
    {
        float opacity;
        bool transparentContent;
        // The log line expected for the copy to the target. Its alpha is the opacity scaled to 0
        // to 255 and rounded: 0.5 * 255 = 127.5 gives 128.
        const char* copy;
    };
    const Case cases[] = {
        {0.5f, false, "bitmap (0,0) to (0,0) size (100,100) alpha 128"},
        {0.0f, false, "bitmap (0,0) to (0,0) size (100,100) alpha 0"},
        // Above 1 the widget counts as opaque when its content is: copied without alpha.
        {2.0f, false, "bitmap (0,0) to (0,0) size (100,100)"},
        // Transparent content above 1: drawn fully opaque, not with a wrapped-around byte.
        {1.5f, true, "bitmap (0,0) to (0,0) size (100,100) alpha 255"},
        {2.0f, true, "bitmap (0,0) to (0,0) size (100,100) alpha 255"},
        {-1.0f, false, "bitmap (0,0) to (0,0) size (100,100) alpha 0"},
        {1e30f, true, "bitmap (0,0) to (0,0) size (100,100) alpha 255"},
    };
    for (const Case& c : cases)
    {
        CScene scene;
        // With both children hidden, root is the one widget that draws, which keeps the log at a
        // fixed length.
        scene.a->SetVisible(false);
        scene.b->SetVisible(false);
        scene.root.graphics.transparent = c.transparentContent;
        scene.root.SetOpacity(c.opacity);
        scene.log.clear();
        scene.Draw(nullptr);
        // Save, clip, content, copy, restore. The bitmap's own surface does not write to the log,
        // so what is done on it adds no entries. ASSERT keeps the lines below from indexing past
        // the end of a shorter log.
        ASSERT_EQ(scene.log.size(), 5u) << c.opacity;
        // The content went into the bitmap (whose surface starts at its own origin).
        EXPECT_EQ(scene.log[2], "draw root at (0,0) region (0,0,100,100)") << c.opacity;
        EXPECT_EQ(scene.log[3], c.copy) << c.opacity;
    }
}

TEST(CRecursiveGraphicsTest, TransparentBitmapIsClearedBeforeEachUnbufferedPaint)
{
    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root("root", &log, 4, 4);
    root.SetHost(&host, &input);
    root.graphics.filled = true;
    // Half opacity sends the drawing through an intermediate bitmap, the one that must not carry
    // pixels from one draw to the next.
    root.SetOpacity(0.5f);

    CDIBBitmap first(C2DSize(4, 4), 32);
    std::unique_ptr<IDrawSurface> firstSurface(first.CreateDrawSurface());
    ASSERT_TRUE(firstSurface);
    root.GetRecursiveGraphics()->Draw(*firstSurface, nullptr);
    const CPixel drawn = PixelAt(first, 1, 1);
    // Full red at alpha 128 over an empty target comes out near 128, and the range leaves room for
    // rounding. Alpha equal to red shows that colours are stored multiplied by alpha.
    EXPECT_GT(drawn.r, 100);
    EXPECT_LT(drawn.r, 160);
    EXPECT_EQ(drawn.a, drawn.r);

    // Nothing painted the second time: the cleared bitmap leaves the target untouched.
    root.graphics.filled = false;
    CDIBBitmap second(C2DSize(4, 4), 32);
    std::unique_ptr<IDrawSurface> secondSurface(second.CreateDrawSurface());
    root.GetRecursiveGraphics()->Draw(*secondSurface, nullptr);
    const CPixel untouched = PixelAt(second, 1, 1);
    // Red kept from the first draw would arrive here at half strength. The zeros also rely on a
    // new bitmap starting out empty.
    EXPECT_EQ(untouched.r, 0);
    EXPECT_EQ(untouched.a, 0);
}

TEST(CRecursiveGraphicsTest, BufferedWidgetRepaintsItsBitmapOnlyAfterAnInvalidation)
{
    CScene scene;
    scene.root.SetBufferedDrawing(true);
    EXPECT_TRUE(scene.root.IsBufferedDrawing());
    const C2DRectangle part(10, 10, 20, 20);
    scene.Draw(&part);
    // The whole bitmap is painted, only the region's part is copied.
    EXPECT_EQ(scene.log[1], "clip (10,10,20,20)");
    EXPECT_EQ(scene.log[2], "draw root at (0,0) region (0,0,100,100)");
    EXPECT_EQ(scene.log.back(), "restore");
    EXPECT_EQ(scene.log[scene.log.size() - 2], "bitmap (10,10) to (10,10) size (20,20)");
    // The later steps are judged by this count: a copy from the kept bitmap does not call the
    // content's Draw().
    EXPECT_EQ(scene.root.graphics.drawCount, 1);

    scene.Draw(&part);
    EXPECT_EQ(scene.root.graphics.drawCount, 1);
    EXPECT_EQ(scene.g->graphics.drawCount, 1);

    // In the root this spot is (25, 25), under the opaque b, and the kept bitmap has to be renewed
    // all the same.
    scene.g->Invalidate(C2DRectangle(0, 0, 1, 1)); // anywhere in the subtree
    scene.Draw(&part);
    EXPECT_EQ(scene.root.graphics.drawCount, 2);

    // Turning buffering off drops the bitmap: turned on again, the next draw repaints.
    scene.root.SetBufferedDrawing(false);
    scene.root.SetBufferedDrawing(true);
    scene.Draw(&part);
    EXPECT_EQ(scene.root.graphics.drawCount, 3);

    // A new size needs a new bitmap.
    scene.host.shown = false; // no invalidation reaches the widget this time
    scene.root.graphics.SetSize(C2DPoint(90, 90));
    // The kept bitmap is still 100 x 100 and was not marked stale, so the difference in size alone
    // must bring about the repaint.
    scene.Draw(nullptr);
    EXPECT_EQ(scene.root.graphics.drawCount, 4);
}

TEST(CRecursiveGraphicsTest, RecursiveGraphicsAnnouncesEveryInvalidationInItsSubtree)
{
    CScene scene;
    scene.b->graphics.transparent = true; // b would hide the spot from the root
    // Declared after the scene, so the recorder removes its listener while the provider still
    // exists.
    CRectRecorder rootRedraw(scene.root.GetRecursiveGraphics()->GetRedrawEventProvider(), "root",
                             &scene.log);
    scene.g->Invalidate(C2DRectangle(0, 0, 2, 2));
    // The offsets of a and g add up to 25 on both axes. The spot is reported once, in the root's
    // coordinates.
    EXPECT_EQ(scene.log, (CLog{"root (25,25,2,2)"}));
}

TEST(CRecursiveGraphicsTest, ChildNeverPaintsOutsideItsParentBelowTheRoot)
{
    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root("root", &log, 40, 40);
    CTestLightWidget* child = new CTestLightWidget("child", &log, 20, 20);
    CTestLightWidget* grandchild = new CTestLightWidget("grandchild", &log, 20, 20);
    root.SetHost(&host, &input);
    child->SetPosition(C2DPoint(10, 10));
    grandchild->SetPosition(C2DPoint(15, 15));
    root.AddChild(child, 1);
    child->AddChild(grandchild, 1);
    root.graphics.filled = true;
    root.graphics.color = Orvex::Graphics::CColor(0, 0, 255);
    child->graphics.filled = true;
    child->graphics.color = Orvex::Graphics::CColor(0, 255, 0);
    grandchild->graphics.filled = true;
    grandchild->graphics.color = Orvex::Graphics::CColor(255, 0, 0);

    // The test graphics fill their full size whatever region they are given, so it takes real
    // pixels to show that the surface was clipped.
    CDIBBitmap target(C2DSize(40, 40), 32);
    std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
    ASSERT_TRUE(surface);
    root.GetRecursiveGraphics()->Draw(*surface, nullptr);

    struct Case
    {
        int x, y;
        int r, g, b;
    };
    // The child covers 10 to 29 and the grandchild would cover 25 to 44. (29, 29) is the last
    // pixel they share and (30, 30) the first past the child's corner. (32, 27) and (27, 32) lie
    // in the grandchild's rectangle but beside and below the child, so the root's blue must remain
    // there.
    const Case cases[] = {
        {5, 5, 0, 0, 255},   {12, 12, 0, 255, 0}, {27, 27, 255, 0, 0}, {29, 29, 255, 0, 0},
        {30, 30, 0, 0, 255}, {32, 27, 0, 0, 255}, {27, 32, 0, 0, 255}, {24, 24, 0, 255, 0},
    };
    for (const Case& c : cases)
    {
        const CPixel p = PixelAt(target, c.x, c.y);
        EXPECT_EQ(p.r, c.r) << c.x << "," << c.y;
        EXPECT_EQ(p.g, c.g) << c.x << "," << c.y;
        EXPECT_EQ(p.b, c.b) << c.x << "," << c.y;
    }
}

// A widget that takes keys and has no focus look of its own is drawn with a 2-pixel ring along
// the inside of its frame while it has the focus; the focus coming and going redraws it.
TEST(CRecursiveGraphicsTest, FocusedWidgetThatTakesKeysWithoutAFocusLookOfItsOwnIsRinged)
{
    struct Case
    {
        const char* what;
        bool takesKeys;
        bool showsFocus;
        bool focused;
        bool ringed;
    };
    // The last three rows each change one condition of the first: the focus, the widget's own
    // focus look, the keys.
    const Case cases[] = {
        {"takes keys, focused", true, false, true, true},
        {"takes keys, not focused", true, false, false, false},
        {"takes keys and shows its focus", true, true, true, false},
        {"takes no keys", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CLog log;
        CFakeHost host;
        CFakeInputManager input;
        // Declared before root because the widget keeps a plain pointer to it.
        CRecordingControl keys("keys", &log);
        CTestLightWidget root("root", &log, 40, 40);
        CTestLightWidget* widget = new CTestLightWidget("widget", &log, 20, 10);
        root.SetHost(&host, &input);
        widget->SetPosition(C2DPoint(10, 10));
        root.AddChild(widget, 1);
        root.graphics.filled = true;
        root.graphics.color = Orvex::Graphics::CColor(0, 0, 0);
        widget->graphics.filled = true;
        widget->graphics.color = Orvex::Graphics::CColor(255, 255, 255);
        // With null, GetKeyboardControl() falls back to the base class's control, which the last
        // case expects not to count as taking keys.
        widget->keyboardControl = c.takesKeys ? &keys : nullptr;
        widget->showsFocus = c.showsFocus;
        host.invalidated.clear();
        widget->SetFocus(c.focused);
        // Only a ring to draw needs the widget drawn again.
        EXPECT_EQ(host.invalidated, c.ringed ? std::vector<std::string>{"(10,10,20,10)"}
                                             : std::vector<std::string>{});

        CDIBBitmap target(C2DSize(40, 40), 32);
        std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
        ASSERT_TRUE(surface);
        root.GetRecursiveGraphics()->Draw(*surface, nullptr);
        // The ring's pixels (the widget's corners and its edges' second rows) and the inside.
        for (const C2DPoint& at : {C2DPoint(10, 10), C2DPoint(29, 19), C2DPoint(11, 15),
                                   C2DPoint(20, 18), C2DPoint(28, 11)})
        {
            // The widget covers x 10 to 29 and y 10 to 19, so the ring takes columns 10, 11, 28
            // and 29 and rows 10, 11, 18 and 19.
            const CPixel p = PixelAt(target, at.x, at.y);
            if (c.ringed)
            {
                EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{0x3b, 0x85, 0xf2}))
                    << Text(at);
            }
            else
            {
                EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{255, 255, 255}))
                    << Text(at);
            }
        }
        // Two opposite corners of the area inside the ring, and its middle. A ring of 3 pixels
        // would already change the corners.
        for (const C2DPoint& at : {C2DPoint(12, 12), C2DPoint(27, 17), C2DPoint(20, 15)})
        {
            EXPECT_EQ(PixelAt(target, at.x, at.y).r, 255) << Text(at) << " is not the content";
        }
        // Just past two opposite corners of the widget the root's black has to remain; the ring's
        // red of 0x3b would be noticed.
        EXPECT_EQ(PixelAt(target, 9, 9).r, 0) << "drawn outside the widget";
        EXPECT_EQ(PixelAt(target, 30, 20).r, 0) << "drawn outside the widget";

        // The focus leaving takes the ring away.
        host.invalidated.clear();
        // The focus moves to root, which has no control of its own set, so the widget's rectangle
        // is the most that may be redrawn.
        root.SetFocus(true);
        EXPECT_EQ(host.invalidated, c.ringed ? std::vector<std::string>{"(10,10,20,10)"}
                                             : std::vector<std::string>{});
        // The target is reused without being cleared: root and widget fill their areas again,
        // which paints over the old ring.
        root.GetRecursiveGraphics()->Draw(*surface, nullptr);
        EXPECT_EQ(PixelAt(target, 10, 10).r, 255) << "the ring stayed";
    }
}
