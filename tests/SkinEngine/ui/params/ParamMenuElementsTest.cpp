#include "guiwidgets/CGUIImageParamDropDownList.h"
#include "guiwidgets/CGUIInvisibleParamDropDownList.h"
#include "tests/SkinEngine/ui/params/ParamControlFixture.h"
#include "tests/gui/light/LightWidgetFakes.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <AppKit/NSMenu.h>
#include <Foundation/Foundation.h>

#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{
namespace
{

namespace W = DataModel::GUIWidgets;

// Answers the pop-up menu with a chosen entry and records the texts it offered.
struct CMenuUser
{
    static NSMenuItem* Respond(NSMenu* menu, NSRect, NSView*, NSMenuItem*, void* context)
    {
        CMenuUser& user = *static_cast<CMenuUser*>(context);
        user.items.clear();
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        {
            user.items.push_back(menu->itemAtIndex(i)->title()->UTF8String());
        }
        user.capturedWhileOpen = user.param != nullptr && user.param->IsCaptured();
        return user.choose >= 0 ? menu->itemAtIndex(user.choose) : nullptr;
    }

    int choose = -1;
    bool capturedWhileOpen = false;
    std::vector<std::string> items;
    TParamObject* param = nullptr;
};

class ParamMenuElements : public CParamControlFixture
{
protected:
    ParamMenuElements() : pool(static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init()))
    {
        OrvexSetMenuResponder(&CMenuUser::Respond, &user);
        // The menu pops up only from a hosted widget.
        container.SetHost(&host, &input);
    }
    ~ParamMenuElements() override
    {
        data.Unload();
        OrvexSetMenuResponder(nullptr, nullptr);
        pool->release();
    }

    NSAutoreleasePool* pool;
    CMenuUser user;
    GUI::Tests::CFakeHost host;
    GUI::Tests::CFakeInputManager input;
};

// The entries' template starts as the parameter's own text and unit; a content template with
// "{value}" shows the value format.
TEST_F(ParamMenuElements, MenuOffersThePositionsInTheValueFormatAndSetsTheChosenOne)
{
    ASSERT_TRUE(Build("<MODEL><PARAM id='gain' min='0' max='10'/></MODEL>"
                      "<IMAGE_PARAM_MENU_BUTTON param_id='gain' positions_count='3' "
                      "value_format='.1' content='{value} dB'/>"
                      "<INVISIBLE_PARAM_MENU_BUTTON param_id='gain' positions_count='2' "
                      "width='10' height='10'/>"));
    LayOut();
    TParamObject* gain = Param("gain");
    ASSERT_NE(nullptr, gain);
    user.param = gain;

    user.choose = 1;
    W::Tests::CGestures(*Widgets()[0]).Click(1, 1);
    EXPECT_EQ((std::vector<std::string>{"0.0 dB", "5.0 dB", "10.0 dB"}), user.items);
    EXPECT_FLOAT_EQ(5.0f, gain->GetValue());
    EXPECT_TRUE(user.capturedWhileOpen);
    EXPECT_FALSE(gain->IsCaptured());

    // Without a template the parameter's own texts label the entries.
    user.choose = 1;
    W::Tests::CGestures(*Widgets()[1]).Click(1, 1);
    EXPECT_EQ((std::vector<std::string>{"0.00 ", "10.00 "}), user.items);
    EXPECT_FLOAT_EQ(10.0f, gain->GetValue());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
