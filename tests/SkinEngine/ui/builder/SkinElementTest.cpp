/*
 * Loads whole skins from XML text in a real Cocoa window and checks what the root element passes
 * on to the window, the model and the layout. SetUp builds a skin window for the test window's
 * content view; Open writes the text to a file and loads it, and the tests read the result back
 * through window getters, model parameters or drawn pixels. Tests that open several skins replace
 * the skin window in between, so no state carries over. One test drives the factory directly to
 * see when the pre-parse is repeated, and the background tests add image files to compare root
 * sizes and pixels.
 */
#include "SkinEngine/CGUISkinWindow.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ui/CSkinUIBuilder.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "gui/CResourcesManager.h"
#include "gui/CWidgetAdapter.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"
#include "tests/graphics/files/TestPNGFiles.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include <CoreFoundation/CFRunLoop.h>

#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

// Skins opened in a real skin window, built by this library's builder.
class SkinElement : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides the window whose content view becomes the
        // parent; the builder is registered before a skin is opened.
        GUITest::CocoaTest::SetUp();
        RegisterSkinUIBuilder();
        parent = GUI::FindOrMakeWidgetAdapter(reinterpret_cast<id>(window->contentView()));
        skinWindow = new CGUISkinWindow();
    }
    void TearDown() override
    {
        delete skinWindow;
        // With a zero timeout a call handles at most one source that is ready and returns, so the
        // loop drains what is pending and stops as soon as a call reports something else. It runs
        // after the skin window is gone and before the base class tears down.
        while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) == kCFRunLoopRunHandledSource)
        {
        }
        GUITest::CocoaTest::TearDown();
    }

    bool Open(const std::string& skin)
    {
        // A later call writes skin.xml again. The path string returned by Write lives until the
        // whole expression ends, so its c_str() stays valid throughout OpenSkin.
        return skinWindow->OpenSkin(parent, folder.Write("skin.xml", skin).c_str(), true);
    }

    // Searches the model of the current skin window and gives null when the identifier was not
    // published. A result has to be looked up again after the window is replaced.
    TParamObject* Param(const char* id)
    {
        return FindDynamicObject<TParamObject>(skinWindow->GetGUISkinData().GetModel().GetObjects(),
                                               id, false);
    }
    TConstParamObject* ConstParam(const char* id)
    {
        return FindDynamicObject<TConstParamObject>(
            skinWindow->GetGUISkinData().GetModel().GetObjects(), id, false);
    }

    CSkinFolder folder;
    GUI::IWidget* parent = nullptr;
    CGUISkinWindow* skinWindow = nullptr;
};

TEST_F(SkinElement, DescriptiveAttributesReachTheWindow)
{
    ASSERT_TRUE(Open("<SKIN name=\"Phaser\" author=\"A\" comment=\"C\" language_version=\"1.2\" "
                     "width=\"120\" height=\"80\"><COLUMN/></SKIN>"));
    EXPECT_TRUE(skinWindow->IsSkinLoaded());
    EXPECT_STREQ(skinWindow->GetSkinName(), "Phaser");
    EXPECT_STREQ(skinWindow->GetSkinAuthor(), "A");
    EXPECT_STREQ(skinWindow->GetSkinComment(), "C");
    EXPECT_STREQ(skinWindow->GetSkinLanguageVersion(), "1.2");
    EXPECT_STREQ(skinWindow->GetSkinEngineVersion(), "1.8");
    EXPECT_EQ(skinWindow->GetSize().x, 120);
    EXPECT_EQ(skinWindow->GetSize().y, 80);
}

TEST_F(SkinElement, WindowOpacityReadsNumbersAndPercentages)
{
    // A bare number is a fraction and a percentage is divided by 100; both are then limited to
    // 0..1, so 150% gives 1.5 and ends as 1, while -3 ends as 0.
    struct
    {
        const char* value;
        float opacity;
    } const cases[] = {{"50%", 0.5f}, {"150%", 1.0f}, {"-3", 0.0f}, {"0.25", 0.25f}};
    for (const auto& entry : cases)
    {
        // A fresh window per case keeps the opacity of the case before from passing for the new
        // one.
        delete skinWindow;
        skinWindow = new CGUISkinWindow();
        ASSERT_TRUE(Open(std::string("<SKIN window.opacity=\"") + entry.value + "\"/>"))
            << entry.value;
        EXPECT_FLOAT_EQ(skinWindow->GetWindowOpacity(), entry.opacity) << entry.value;
    }
}

TEST_F(SkinElement, WindowPropertiesExistOnlyWhenReferred)
{
    // The two tooltips are there for their param_id: naming a window property is what makes it
    // appear in the model. The second skin below names neither, and both lookups give null.
    ASSERT_TRUE(Open("<SKIN><PARAM_TOOLTIP param_id=\"window.opacity\"/>"
                     "<PARAM_TOOLTIP param_id=\"window.loaded\"/></SKIN>"));
    TParamObject* opacity = Param("window.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_STREQ(opacity->GetInfo().GetName(), "Window Opacity");
    EXPECT_FLOAT_EQ(opacity->GetInfo().GetDefault(), 1.0f);
    // The parameter is connected to the window, not a copy of its value: writing 0.4 shows up in
    // the window's own opacity.
    opacity->SetValue(0.4f);
    EXPECT_FLOAT_EQ(skinWindow->GetWindowOpacity(), 0.4f);
    TConstParamObject* loaded = ConstParam("window.loaded");
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->GetValue(), 1.0f);

    delete skinWindow;
    skinWindow = new CGUISkinWindow();
    ASSERT_TRUE(Open("<SKIN/>"));
    EXPECT_EQ(Param("window.opacity"), nullptr);
    EXPECT_EQ(ConstParam("window.loaded"), nullptr);
}

TEST_F(SkinElement, AFailingElementFailsTheLoad)
{
    // A COLUMN directly under SKIN loads in the first test, so the refusal comes from the
    // TABLE_ROW; the valid element after it does not rescue the load.
    EXPECT_FALSE(Open("<SKIN><TABLE_ROW/><COLUMN/></SKIN>"));
    EXPECT_FALSE(skinWindow->IsSkinLoaded());
}

TEST_F(SkinElement, NativeRootSkinsLoadToo)
{
    ASSERT_TRUE(Open("<SKIN light_mode=\"false\" background_color=\"#203040\" width=\"60\" "
                     "height=\"40\"><ROW><CELL/></ROW></SKIN>"));
    EXPECT_EQ(skinWindow->GetSize().x, 60);
}

// The model holds "root.visible" already, so the root cell's own export is refused: the cell
// still has its owner (the leak check at exit sees the whole tree otherwise).
TEST_F(SkinElement, ARootCellWhoseExportIsRefusedIsStillOwned)
{
    // Both root modes are tried, as the root cell needs an owner on the failing path of either.
    for (const char* mode : {"false", "true"})
    {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(Open(std::string("<SKIN id=\"root\" light_mode=\"") + mode +
                          "\"><MODEL><PARAM id=\"root.visible\"/></MODEL><ROW><CELL/></ROW>"
                          "<PARAM_TOOLTIP param_id=\"root.visible\"/></SKIN>"));
        EXPECT_FALSE(skinWindow->IsSkinLoaded());
        // Deleting the window here frees what the failed load left behind. The replacement gives
        // the next round, and TearDown, a valid window to delete.
        delete skinWindow;
        skinWindow = new CGUISkinWindow();
    }
}

TEST_F(SkinElement, TheLightRootPublishesItsWidgetStatesAndCellVisibility)
{
    ASSERT_TRUE(Open("<SKIN id=\"root\" opacity=\"50%\">"
                     "<PARAM_TOOLTIP param_id=\"root.opacity\"/>"
                     "<PARAM_TOOLTIP param_id=\"root.mouse_over\"/>"
                     "<PARAM_TOOLTIP param_id=\"root.visible\"/></SKIN>"));
    TParamObject* opacity = Param("root.opacity");
    ASSERT_NE(opacity, nullptr);
    // The attribute sets both the current value and the default, so 50% reads 0.5 in each; a later
    // SetValue changes the current value.
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(opacity->GetInfo().GetDefault(), 0.5f);
    opacity->SetValue(0.25f);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.25f);
    TConstParamObject* mouseOver = ConstParam("root.mouse_over");
    ASSERT_NE(mouseOver, nullptr);
    EXPECT_FLOAT_EQ(mouseOver->GetValue(), 0.0f);
    TParamObject* visible = Param("root.visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_FLOAT_EQ(visible->GetValue(), 1.0f);
    // No element of the skin names root.focus, so it stays unpublished although the other states
    // of the same root are there.
    EXPECT_EQ(Param("root.focus"), nullptr);
}

TEST_F(SkinElement, ParseSkinSkipsThePreParseOnlyRightAfterASuccessfulOne)
{
    // The factory holds pointers to the log and the parser, so it is declared last and destroyed
    // first.
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CSkinUIFactory factory(&log, &parser, skinWindow, &GUI::CResourcesManager::GetInstance());
    const std::string good = folder.Write("good.xml", "<SKIN light_mode=\"false\"><ROW/></SKIN>");
    const std::string bad =
        folder.Write("bad.xml", "<SKIN light_mode=\"false\"><TABLE_ROW/></SKIN>");
    // Counts messages equal to the whole text; a message that merely contains it does not count.
    auto count = [&log](const char* text)
    {
        int found = 0;
        for (const std::string& message : Messages(log))
        {
            found += message == text ? 1 : 0;
        }
        return found;
    };
    ASSERT_TRUE(factory.PreParseModel(good.c_str()));
    EXPECT_TRUE(factory.IsPreParsed());
    // This call uses up the pre-parse made above: the count stays at 1 and the flag is cleared.
    // The next ParseSkin finds no pre-parse to reuse and makes its own, which brings the count to
    // 2.
    ASSERT_TRUE(factory.ParseSkin(good.c_str()));
    EXPECT_EQ(count("Pre-Parsing the model..."), 1);
    EXPECT_FALSE(factory.IsPreParsed());
    ASSERT_TRUE(factory.ParseSkin(good.c_str()));
    EXPECT_EQ(count("Pre-Parsing the model..."), 2);
    EXPECT_EQ(count("Parsing the skin..."), 2);

    // A failed parse must not leave the flag set, or a later ParseSkin would skip a pre-parse it
    // needs.
    EXPECT_FALSE(factory.ParseSkin(bad.c_str()));
    EXPECT_EQ(count("Fatal error: skin parsing failed"), 1);
    EXPECT_FALSE(factory.IsPreParsed());
    factory.ResetState();
}

// The background image of the root: a plain image sizes the root unless a size is given; a
// tiled or stretched one lets the root fit its content.
class SkinBackground : public SkinElement
{
protected:
    void SetUp() override
    {
        SkinElement::SetUp();
        // Three samples per pixel, 40 x 30 x 3 = 3600 bytes of one grey. The size of the picture
        // matters in these tests, not its content.
        std::vector<unsigned char> samples(40 * 30 * 3, 90);
        ASSERT_TRUE(
            TestPNGFiles::WritePNG(folder.Write("bg.png", ""), TestPNGFiles::RGB(40, 30, samples)));
    }
    Core::C2DPoint Reopen(const std::string& skin)
    {
        // The size is read from a new window, so an earlier skin cannot influence it. A failed
        // load is reported with EXPECT, since ASSERT cannot be used in a function that returns a
        // value.
        delete skinWindow;
        skinWindow = new CGUISkinWindow();
        EXPECT_TRUE(Open(skin)) << skin;
        return skinWindow->GetSize();
    }
};

TEST_F(SkinBackground, APlainImageSizesTheRootUnlessASizeIsGiven)
{
    // The 5 x 5 cell is smaller than the image, so a result of 40 x 30 can only come from the
    // image.
    Core::C2DPoint size = Reopen("<SKIN background_image='bg.png'><CELL width='5' height='5'/>"
                                 "</SKIN>");
    EXPECT_EQ(size.x, 40);
    EXPECT_EQ(size.y, 30);
    size = Reopen("<SKIN background_image='bg.png' width='70' height='50'/>");
    EXPECT_EQ(size.x, 70);
    EXPECT_EQ(size.y, 50);
    // The cell is larger than the image this time: had 'yes' counted as stretching, the root would
    // have grown to 90 x 60.
    size = Reopen("<SKIN background_image='bg.png' stretch='yes'><CELL width='90' height='60'/>"
                  "</SKIN>");
    EXPECT_EQ(size.x, 40) << "only \"true\" stretches";
    EXPECT_EQ(size.y, 30);
}

TEST_F(SkinBackground, TiledOrStretchedImagesAndMissingOnesFitTheContent)
{
    // With both repeat and stretch set the root still fits its content, and an image that cannot
    // be found neither fails the load nor gives a size. The last case has no image at all.
    for (const char* attributes : {"background_image='bg.png' repeat='true'",
                                   "background_image='bg.png' repeat='true' stretch='true'",
                                   "background_image='none.png'", "background_color='#102030'"})
    {
        const Core::C2DPoint size =
            Reopen(std::string("<SKIN ") + attributes + "><CELL width='90' height='60'/></SKIN>");
        EXPECT_EQ(size.x, 90) << attributes;
        EXPECT_EQ(size.y, 60) << attributes;
    }
}

TEST_F(SkinBackground, StretchedImagesFillTheRootAndTiledOnesRepeat)
{
    // A 40 x 30 image, left half red and right half blue.
    std::vector<unsigned char> samples;
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            const bool left = x < 20;
            samples.insert(samples.end(), {static_cast<unsigned char>(left ? 255 : 0), 0,
                                           static_cast<unsigned char>(left ? 0 : 255)});
        }
    }
    ASSERT_TRUE(
        TestPNGFiles::WritePNG(folder.Write("halves.png", ""), TestPNGFiles::RGB(40, 30, samples)));
    // Red or blue at a point of the skin, which sits at the top left of the window.
    auto redAt = [this](int x, int y)
    {
        // Pending drawing is carried out first, so that the backing store shows the skin just
        // opened.
        window->displayIfNeeded();
        void* data = nullptr;
        size_t width = 0, height = 0, bytesPerRow = 0;
        EXPECT_TRUE(OrvexWindowGetBackingStore(window, &data, &width, &height, &bytesPerRow));
        // Rows are bytesPerRow apart, which may exceed width x 4, and a pixel takes four bytes: x
        // 30, y 10 lies at 10 x bytesPerRow + 120. Byte 2 is read as red and byte 0 as blue.
        const unsigned char* pixel =
            static_cast<const unsigned char*>(data) + y * bytesPerRow + static_cast<size_t>(x) * 4;
        // Points near the middle of a half are expected to be pure; a blended colour would make
        // the answer below meaningless.
        EXPECT_TRUE(pixel[2] == 255 || pixel[0] == 255) << "neither red nor blue";
        return pixel[2] == 255;
    };
    // Both attributes are set on purpose: the pixels show that stretching wins over tiling.
    EXPECT_EQ(Reopen("<SKIN background_image='halves.png' repeat='true' stretch='true' "
                     "width='80' height='30'/>")
                  .x,
              80);
    EXPECT_TRUE(redAt(30, 10)) << "stretched: x 30 of 80 shows x 15 of the image";
    // x 50 of 80 shows x 25 of the image, right of the split at 20 and therefore blue.
    EXPECT_FALSE(redAt(50, 10));
    EXPECT_EQ(
        Reopen("<SKIN background_image='halves.png' repeat='true' width='80' height='30'/>").x, 80);
    EXPECT_FALSE(redAt(30, 10)) << "tiled: x 30 shows x 30 of the image";
    // 50 - 40 = 10, which falls in the red half of the second tile.
    EXPECT_TRUE(redAt(50, 10)) << "the second tile starts at 40";
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
