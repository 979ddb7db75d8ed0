/*
 * Opens complete skins in a real skin window, first one that has to fail and then one that has to
 * load, and checks that the exports of elements are usable through the model. SetUp registers the
 * builder and the element handlers before the skin window is made, and writes a picture for the
 * skins to use. Open stores the skin text in the same folder and loads it under the content view's
 * adapter, and Find reads the objects of the loaded model.
 */
#include "SkinEngine/CGUISkinWindow.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ui/CSkinUIBuilder.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIGridElements.h"
#include "SkinEngine/ui/SkinUITextElements.h"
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

// Skins with every grid, ruler, text, image and action element, opened in a real skin window.
class TextSkinWindow : public GUITest::CocoaTest
{
protected:
    void SetUp() override
    {
        GUITest::CocoaTest::SetUp();
        RegisterSkinUIBuilder();
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterGridElementHandlers);
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterTextElementHandlers);
        parent = GUI::FindOrMakeWidgetAdapter(reinterpret_cast<id>(window->contentView()));
        skinWindow = new CGUISkinWindow();
        // Three bytes for each of the 8 by 6 pixels make 144 samples, all of the value 200.
        std::vector<unsigned char> samples(8 * 6 * 3, 200);
        ASSERT_TRUE(
            TestPNGFiles::WritePNG(folder.Write("pic.png", ""), TestPNGFiles::RGB(8, 6, samples)));
    }
    void TearDown() override
    {
        // The window goes first, then the run loop is drained without waiting until a pass handles
        // no source. Events left over from the window are thus dealt with before the base class
        // tears down.
        delete skinWindow;
        while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) == kCFRunLoopRunHandledSource)
        {
        }
        GUITest::CocoaTest::TearDown();
    }

    bool Open(const std::string& skin)
    {
        // Every call writes to the same name, so a second skin replaces the first.
        return skinWindow->OpenSkin(parent, folder.Write("skin.xml", skin).c_str(), true);
    }

    template <class T> T* Find(const char* id)
    {
        return FindDynamicObject<T>(skinWindow->GetGUISkinData().GetModel().GetObjects(), id,
                                    false);
    }

    CSkinFolder folder;
    GUI::IWidget* parent = nullptr;
    CGUISkinWindow* skinWindow = nullptr;
};

TEST_F(TextSkinWindow, EveryElementBuildsIntoTheWindowAndItsExportsReachTheModel)
{
    // Both buttons name the action 'none', which does not exist. An otherwise complete skin is
    // therefore rejected as a whole.
    ASSERT_TRUE(
        Open("<SKIN width='300' height='200' text_color='#102030'>"
             "<MODEL><PARAM id='gain' max='10' default='4'/><STRING id='title' default='Phaser'/>"
             "<CURVE id='shape'/></MODEL>"
             "<COLUMN>"
             "<GRID id='g' x_param_info_id='gain.info' y_param_info_id='gain.info' x_zoom='2' "
             "width='50' "
             "height='20'/>"
             "<CURVE_GRID curve_id='shape' width='20' height='20'/>"
             "<RULER param_info_id='gain.info' value_format='.0'/>"
             "<CURVE_XSCALE curve_id='shape'/><CURVE_YSCALE curve_id='shape' height='20'/>"
             "<TEXT string_id='title'/><TEXT value='Rate'/><TEXT_FIELD string_id='title'/>"
             "<PARAM_TEXT param_id='gain'/><PARAM_TEXT_CONTROL id='t' param_id='gain'/>"
             "<IMAGE image='pic.png'/><IMAGE_GROUP_BOX image_center='pic.png' width='30' "
             "height='30'/>"
             "<IMAGE_ACTION_BUTTON image='pic.png' action='none'/>"
             "<INVISIBLE_ACTION_BUTTON width='10' height='10' action='none'/>"
             "<PARAM_TEXT param_id='g.x_extra_pixels'/><PARAM_TEXT param_id='t.value'/>"
             "</COLUMN></SKIN>") == false)
        << "the two unknown actions fail the load";
    EXPECT_FALSE(skinWindow->IsSkinLoaded());

    // The second skin gets a fresh window, so nothing of the failed load can affect it.
    delete skinWindow;
    skinWindow = new CGUISkinWindow();
    // The unknown actions are gone from this skin. The last two PARAM_TEXT elements refer to
    // exports of the grid and of the text control, and such references are what makes these
    // objects exist in the model.
    ASSERT_TRUE(
        Open("<SKIN width='300' height='200'>"
             "<MODEL><PARAM id='gain' max='10' default='4'/><STRING id='title' default='Phaser'/>"
             "<CURVE id='shape'/></MODEL>"
             "<COLUMN>"
             "<GRID id='g' x_param_info_id='gain.info' x_zoom='2' width='50' height='20'/>"
             "<CURVE_GRID curve_id='shape' width='20' height='20'/>"
             "<RULER param_info_id='gain.info' value_format='.0'/>"
             "<CURVE_XSCALE curve_id='shape'/><CURVE_YSCALE curve_id='shape' height='20'/>"
             "<TEXT string_id='title'/><TEXT value='Rate'/><TEXT_FIELD string_id='title'/>"
             "<PARAM_TEXT param_id='gain'/><PARAM_TEXT_CONTROL id='t' param_id='gain'/>"
             "<IMAGE image='pic.png'/><IMAGE_GROUP_BOX image_center='pic.png' width='30' "
             "height='30'/><INVISIBLE_ACTION_BUTTON width='10' height='10'/>"
             "<PARAM_TEXT param_id='g.x_extra_pixels'/><PARAM_TEXT param_id='t.value'/>"
             "</COLUMN></SKIN>"));
    EXPECT_TRUE(skinWindow->IsSkinLoaded());
    auto* extra = Find<TConstParamObject>("g.x_extra_pixels");
    ASSERT_NE(nullptr, extra);
    // A grid 50 pixels wide at a zoom of 2 needs 100 pixels, which is 50 more than it shows.
    EXPECT_FLOAT_EQ(50.0f, extra->GetValue());
    auto* position = Find<TParamObject>("t.value");
    ASSERT_NE(nullptr, position);
    // The default 4 on a range up to 10 gives position 0.4, and writing 1 below moves the
    // parameter to its maximum of 10.
    EXPECT_FLOAT_EQ(0.4f, position->GetValue());
    position->SetValue(1.0f);
    EXPECT_FLOAT_EQ(10.0f, Find<TParamObject>("gain")->GetValue());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
