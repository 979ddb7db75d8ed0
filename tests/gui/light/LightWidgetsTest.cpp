/*
 * Runs light widgets that show a graphics, a bitmap or a text, without a real window. A fake host
 * records the rectangles a widget invalidates, so tests that check invalidation attach it with
 * SetHost before making the change. Drawing goes through GetRecursiveGraphics, either into a
 * recording surface or into a 32-bit CDIBBitmap whose pixels are then read back.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include "graphics/CDIBBitmap.h"
#include "graphics/ISharedImage.h"
#include "graphics/ReadBitmapPixel.h"
#include "gui/LightWidgets/CBitmapLightWidget.h"
#include "gui/LightWidgets/CGraphicsLightWidget.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "gui/PlatformServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;
using Orvex::Graphics::CDIBBitmap;
using Orvex::Graphics::IDrawSurface;
using Orvex::Graphics::ISharedImage;
using Orvex::GUI::LightWidgets::CBitmapLightWidget;
using Orvex::GUI::LightWidgets::CGraphicsLightWidget;

TEST(CGraphicsLightWidgetTest, OwnershipDecidesWhetherTheGraphicsDiesWithTheWidget)
{
    CLog log;
    bool ownedDestroyed = false;
    CTestGraphics* owned = new CTestGraphics("owned", &log, 10, 10);
    owned->destroyed = &ownedDestroyed;
    // The second argument, 1, hands the graphics over, so deleting the widget deletes it too and
    // sets the flag through the destroyed pointer.
    delete new CGraphicsLightWidget(owned, 1);
    EXPECT_TRUE(ownedDestroyed);

    bool borrowedDestroyed = false;
    CTestGraphics borrowed("borrowed", &log, 10, 10);
    borrowed.destroyed = &borrowedDestroyed;
    {
        // With 0 the widget merely borrows. The graphics is a stack object here, so a delete by
        // the widget would be invalid.
        CGraphicsLightWidget widget(&borrowed, 0);
        EXPECT_EQ(widget.GetContentGraphics(), &borrowed);
        EXPECT_EQ(Text(widget.GetSize()), "(10,10)");
    }
    EXPECT_FALSE(borrowedDestroyed);
    // Disconnected: the graphics no longer reaches the widget that is gone.
    borrowed.AskRedraw(C2DRectangle(0, 0, 1, 1));
    borrowed.SetSize(C2DPoint(3, 3));
}

TEST(CGraphicsLightWidgetTest, GraphicsRedrawAndResizeInvalidateTheWidget)
{
    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    // The widget owns this graphics, so the raw pointer stays usable for as long as the widget
    // lives.
    CTestGraphics* graphics = new CTestGraphics("g", &log, 30, 30);
    CGraphicsLightWidget widget(graphics, 1);
    widget.SetHost(&host, &input);
    graphics->AskRedraw(C2DRectangle(4, 5, 6, 7));
    graphics->SetSize(C2DPoint(50, 40));
    // The redraw rectangle reaches the host unchanged, while the resize from 30 x 30 to 50 x 40
    // invalidates the full new bounds.
    EXPECT_EQ(host.invalidated, (std::vector<std::string>{"(4,5,6,7)", "(0,0,50,40)"}));
    CRecordingSurface surface(&log);
    widget.GetRecursiveGraphics()->Draw(surface, nullptr);
    EXPECT_EQ(graphics->drawCount, 1);
}

TEST(CBitmapLightWidgetTest, WithoutAnImageItIsEmptyAndDrawsNothing)
{
    CBitmapLightWidget widget;
    EXPECT_EQ(Text(widget.GetSize()), "(0,0)");
    EXPECT_TRUE(widget.IsTransparent());
    CDIBBitmap target(C2DSize(4, 4), 32);
    std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
    ASSERT_TRUE(surface);
    widget.GetRecursiveGraphics()->Draw(*surface, nullptr);
    // 4 x 4 pixels of 4 bytes make 64 bytes, and a single changed byte fails the test with its
    // index.
    for (int i = 0; i < 4 * 4 * 4; ++i)
        ASSERT_EQ(target.GetData()[i], 0) << i;
}

TEST(CBitmapLightWidgetTest, ShowsTheImageItsCreatorGives)
{
    CDIBBitmap source(C2DSize(3, 2), 32);
    {
        // The inner scope ends the paint surface before CreateImage is called on the bitmap.
        std::unique_ptr<IDrawSurface> paint(source.CreateDrawSurface());
        ASSERT_TRUE(paint);
        paint->SetFillColor(Orvex::Graphics::CColor(0, 200, 0));
        paint->FillRectangle(C2DRectangle(0, 0, 3, 2));
    }
    std::unique_ptr<ISharedImage> image(source.CreateImage());
    CFakeHost host;
    CFakeInputManager input;
    CBitmapLightWidget widget;
    widget.SetHost(&host, &input);
    widget.GetImageGraphics().SetImage(image.get(), nullptr);
    widget.GetImageGraphics().FitSizeToImage();
    EXPECT_EQ(Text(widget.GetSize()), "(3,2)");
    // The new size invalidated the whole widget.
    EXPECT_EQ(host.invalidated, (std::vector<std::string>{"(0,0,3,2)"}));

    CDIBBitmap target(C2DSize(4, 4), 32);
    std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
    widget.GetRecursiveGraphics()->Draw(*surface, nullptr);
    // A row of the target takes 4 x 4 = 16 bytes, so this is pixel (2,1) at offset 24, inside the
    // 3 x 2 image. Byte 1 holds green and byte 3 alpha.
    const unsigned char* inside = target.GetData() + 1 * 16 + 2 * 4;
    EXPECT_EQ(inside[1], 200);
    EXPECT_EQ(inside[3], 255);
    // Pixel (3,3), at offset 60, lies beyond the image and has to keep its alpha of 0.
    const unsigned char* outside = target.GetData() + 3 * 16 + 3 * 4;
    EXPECT_EQ(outside[3], 0);
}

TEST(CTextLightWidgetTest, FitsItsTextAndPaintsTheSystemTextBackgroundUnlessTransparent)
{
    using Orvex::GUI::LightWidgets::CTextLightWidget;
    CTextLightWidget widget(false);
    EXPECT_FALSE(widget.IsTransparent());
    EXPECT_EQ(widget.GetContentGraphics(), &widget.GetDrawer());

    CFakeHost host;
    CFakeInputManager input;
    widget.SetHost(&host, &input);
    // Taken before the text is set, because the fitted size depends on the font: the test compares
    // sizes instead of expecting fixed numbers.
    const C2DPoint emptySize = widget.GetSize();
    widget.GetText().SetValue("Rate 2.00 Hz");
    const C2DPoint textSize = widget.GetSize();
    EXPECT_GT(textSize.x, emptySize.x); // the widget follows the drawer's fitted size
    EXPECT_GT(textSize.y, 0);
    EXPECT_FALSE(host.invalidated.empty());

    // The target has exactly the widget's size, so its pixel (0,0) is the widget's own corner.
    CDIBBitmap target(C2DSize(textSize.x, textSize.y), 32);
    std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
    ASSERT_TRUE(surface);
    widget.GetRecursiveGraphics()->Draw(*surface, nullptr);
    // A corner holds no glyph: it shows the background the widget painted.
    EXPECT_EQ(Orvex::Graphics::ReadBitmapPixel(target, C2DPoint(0, 0)), GetSystemColor(2));

    CTextLightWidget transparent(true);
    EXPECT_TRUE(transparent.IsTransparent());
}
