/*
 * Parses small skins that hold pad, scratch pad, joystick and zoom elements, then checks the
 * widgets built from them. A test first exposes the ids it wants published, then parses, because a
 * name that was not exposed yields no parameter. After that it fetches widgets by their order in
 * the skin and parameters by name, and checks that both sides agree when either one is changed. An
 * axis without a parameter id stays on the model's default parameter, which Placeholder() returns
 * for comparison. The log gathers warnings along the way, and a failed parse can still leave its
 * widgets built.
 */
#include "SkinEngine/ui/SkinUIPadElements.h"
#include "core/Core/TCommand.h"
#include "guiwidgets/CGUIImageParamJoystick.h"
#include "guiwidgets/CGUIParamMouseCoordinates.h"
#include "guiwidgets/CGUIXYZoomSelector.h"
#include "guiwidgets/CParamScratchPad.h"
#include "guiwidgets/CScratchPadMouseControl.h"
#include "tests/SkinEngine/ui/pads/WidgetElementsFixture.h"

#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::GUIWidgets::CGUIImageParamJoystick;
using DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using DataModel::GUIWidgets::CGUIXYZoomSelector;
using DataModel::GUIWidgets::CParamScratchPad;

// No min is given, and the numbers in the tests count from 0: a value of 7.5 is position 0.75, and
// position 0.25 is the value 2.5.
const char* const Model = "<MODEL><PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                          "<PARAM id='c' max='10'/><PARAM id='d' max='10'/>"
                          "<PARAM id='e' max='10'/><PARAM id='f' max='10'/></MODEL>";

class PadElements : public CWidgetElementsFixture
{
protected:
    void SetUp() override
    {
        // The handlers are registered before the base set-up installs the root, so they are in
        // place by the time a test parses its skin.
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterPadElementHandlers);
        CWidgetElementsFixture::SetUp();
    }

    // Comparing a control's parameter with this pointer tells an unbound axis from a bound one,
    // since an unbound axis has a parameter too and never shows null here.
    TParamObject* Placeholder() { return &data.GetModel().GetDefaultParam(); }

    // Counts the change notifications of an object.
    struct CCounter
    {
        void Count() { ++count; }
        int count = 0;
        // The command keeps a pointer to this very counter, so the counter must not be copied or
        // moved while it listens, and it has to leave the provider before it is destroyed.
        Core::TCommand<CCounter> command{this, &CCounter::Count};
    };
};

TEST_F(PadElements, XYPadWithOnlyYBindsYAndExportsBothPositions)
{
    // Both positions are asked for although only y gets a parameter: the export depends on the
    // exposed name, not on the axis being bound.
    Expose({"p.x_value", "p.y_value"});
    ASSERT_TRUE(Parse(std::string(Model) + "<XY_PARAM_PAD id='p' y_param_id='b'/>")) << Log();
    auto* pad = Widget<CGUIParamMouseCoordinates>();
    ASSERT_NE(nullptr, pad);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(Placeholder(), pad->GetXControl().GetControlledParam());
    EXPECT_EQ(Param("b"), pad->GetYControl().GetControlledParam());
    ASSERT_NE(nullptr, Param("p.x_value"));
    ASSERT_NE(nullptr, Param("p.y_value"));

    // Model values reach the pad, and the export writes back to the parameter.
    Param("b")->SetValue(7.5f);
    // 7.5 on a scale of 0 to 10 is 0.75. The way back below turns 0.25 into 2.5, on a scale ten
    // times larger, hence the wider tolerance there.
    EXPECT_NEAR(0.75f, pad->GetYControl().GetPosition(), 1e-5);
    EXPECT_NEAR(0.75f, Param("p.y_value")->GetValue(), 1e-5);
    Param("p.y_value")->SetValue(0.25f);
    EXPECT_NEAR(2.5f, Param("b")->GetValue(), 1e-4);

    // Without width and height the pad starts empty and follows the layout.
    EXPECT_EQ(TSize(0, 0), ContentSize(*pad));
    EXPECT_TRUE(pad->IsMouseSensitive());
}

// A null warning marks the one element that accepts having no axis at all, the zoom pad. The other
// three warn but still parse successfully.
TEST_F(PadElements, PadWithoutAnyAxisWarnsWithTheSkinPathAndIsStillBuilt)
{
    const struct
    {
        const char* element;
        const char* warning;
    } cases[] = {
        {"<XY_PARAM_PAD/>", ", not connected to any parameter (x or y)"},
        {"<XYZ_PARAM_SCRATCH_PAD/>", ", not connected to any parameter (x, y or z)"},
        {"<XYZ_IMAGE_PARAM_JOYSTICK/>", ", not connected to any parameter (x, y or z)"},
        {"<XY_ZOOM_SELECT_PAD/>", nullptr},
    };
    for (const auto& c : cases)
    {
        // Messages would otherwise pile up over the cases, and the count of exactly one warning
        // would fail from the second case on.
        log.Clear();
        EXPECT_TRUE(Parse(c.element)) << Log() << c.element;
        const std::vector<std::string> warnings = Warnings();
        if (c.warning == nullptr)
        {
            EXPECT_TRUE(warnings.empty()) << c.element;
            continue;
        }
        // This has to stop the test when it fails, because warnings[0] is read next.
        ASSERT_EQ(1u, warnings.size()) << c.element;
        // The whole message is compared: the path of the skin file followed directly by the text,
        // with no element name in between.
        EXPECT_EQ(folder.Path("skin.xml") + c.warning, warnings[0]);
    }
    // Nothing is unloaded between the cases, so each parse adds its widget to those before it, the
    // pads with a warning included.
    EXPECT_EQ(4u, Widgets().size());
}

TEST_F(PadElements, ScratchPadPixelRangeExportStartsAtTheAttributeAndAnnouncesNothing)
{
    Expose({"pad.y_pixel_range"});
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<XYZ_PARAM_SCRATCH_PAD id='pad' x_param_id='a' y_param_id='b' "
                      "y_pixel_range='200'/>"))
        << Log();
    auto* pad = Widget<CParamScratchPad>();
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(200, pad->GetYPixelRange());
    TParamObject* range = Param("pad.y_pixel_range");
    ASSERT_NE(nullptr, range);
    // The attribute's 200 serves twice: as the pad's current range and as the default of the
    // exported parameter.
    EXPECT_FLOAT_EQ(200.0f, range->GetInfo().GetDefault());
    EXPECT_FLOAT_EQ(0.0f, range->GetInfo().GetMin());
    // The bound is 2^31. The largest 32-bit int, 2147483647, has no exact float and rounds up to
    // this value.
    EXPECT_FLOAT_EQ(2147483648.0f, range->GetInfo().GetMax());
    EXPECT_EQ(DataModel::Objects::IConstParamInfo::TypeInteger, range->GetInfo().GetType());
    // Unexposed axes export nothing.
    EXPECT_EQ(nullptr, Param("pad.x_pixel_range"));

    CCounter changes;
    range->GetValueChangedEventProvider().AddListener(&changes.command);
    range->SetValue(350.0f);
    EXPECT_EQ(350, pad->GetYPixelRange());
    // A change on the pad itself is announced to nobody.
    changes.count = 0;
    pad->SetYPixelRange(120);
    // The export already reads 120 although no event was sent, so a listener that keeps its own
    // copy would still hold 350 until it asks again.
    EXPECT_FLOAT_EQ(120.0f, range->GetValue());
    EXPECT_EQ(0, changes.count);
    // The counter is a local and the parameter outlives it, so the command must be taken out here.
    // Use no ASSERT between AddListener and this line: it would return early and leave the
    // provider with a dangling pointer.
    range->GetValueChangedEventProvider().RemoveListener(&changes.command);

    // No z parameter: the z axis takes no gesture.
    auto* mouse =
        dynamic_cast<DataModel::GUIWidgets::CScratchPadMouseControl*>(pad->GetMouseControl());
    ASSERT_NE(nullptr, mouse);
    EXPECT_FALSE(mouse->IsZAxisEnabled());
    EXPECT_EQ(Param("a"), pad->GetXControl().GetControlledParam());
    EXPECT_EQ(Placeholder(), pad->GetZControl().GetControlledParam());
}

// Both pads carry the same id, so the second one asks for an export name that the first already
// holds. That makes Parse return false, yet both widgets exist and no warning is logged.
TEST_F(PadElements, ScratchPadWithZKeepsItsZAxisAndATakenExportFailsTheParse)
{
    Expose({"pad.z_pixel_range"});
    EXPECT_FALSE(Parse(std::string(Model) +
                       "<XYZ_PARAM_SCRATCH_PAD id='pad' z_param_id='c' z_pixel_range='80'/>"
                       "<XYZ_PARAM_SCRATCH_PAD id='pad' z_param_id='c'/>"))
        << Log();
    ASSERT_EQ(2u, Widgets().size());
    auto* pad = Widget<CParamScratchPad>(0);
    ASSERT_NE(nullptr, pad);
    auto* mouse =
        dynamic_cast<DataModel::GUIWidgets::CScratchPadMouseControl*>(pad->GetMouseControl());
    ASSERT_NE(nullptr, mouse);
    EXPECT_TRUE(mouse->IsZAxisEnabled());
    EXPECT_EQ(Param("c"), pad->GetZControl().GetControlledParam());
    // A default of 80 shows that the published parameter is the first pad's, as the second has no
    // z_pixel_range attribute. The clash leaves the first export in place.
    EXPECT_FLOAT_EQ(80.0f, Param("pad.z_pixel_range")->GetInfo().GetDefault());
    EXPECT_TRUE(Warnings().empty());
}

// Two separate reasons disable an axis: it has no parameter, as y and z of the first joystick, or
// its enable attribute says false although it is bound, as x of the second.
TEST_F(PadElements, JoystickDisablesAxesWithoutParameterAndHonoursTheEnableAttribute)
{
    Expose({"j.x_enabled"});
    ASSERT_TRUE(Parse(std::string(Model) + "<XYZ_IMAGE_PARAM_JOYSTICK id='j' x_param_id='a'/>" +
                      "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id='a' x_enabled='false' "
                      "y_param_id='b'/>"))
        << Log();
    auto* first = Widget<CGUIImageParamJoystick>(0);
    auto* second = Widget<CGUIImageParamJoystick>(1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(first->GetXControl().IsEnabled());
    EXPECT_FALSE(first->GetYControl().IsEnabled());
    EXPECT_FALSE(first->GetZControl().IsEnabled());
    // The z axis has to be off in the mouse control as well as in the parameter control, so both
    // are checked.
    EXPECT_FALSE(first->GetPadMouseControl().IsZAxisEnabled());
    EXPECT_EQ(Param("a"), first->GetXControl().GetControlledParam());
    EXPECT_EQ(Placeholder(), first->GetYControl().GetControlledParam());

    EXPECT_FALSE(second->GetXControl().IsEnabled());
    EXPECT_TRUE(second->GetYControl().IsEnabled());

    // The enable flag of a bound axis is published under the axis prefix.
    TParamObject* enabled = Param("j.x_enabled");
    ASSERT_NE(nullptr, enabled);
    // Writing 0 to the export switches off an axis that had been enabled by its binding, so the
    // flag stays live after the parse.
    enabled->SetValue(0.0f);
    EXPECT_FALSE(first->GetXControl().IsEnabled());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PadElements, JoystickHandleImagesMarginsAndPushedState)
{
    // The image must be on disk before the parse reads it. Its sides differ, so swapped width and
    // height would show in the handle size.
    WriteImage("thumb.png", 8, 6);
    Expose({"j.pushed"});
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<XYZ_IMAGE_PARAM_JOYSTICK id='j' x_param_id='a' y_param_id='b' "
                      "thumb_image='thumb.png' v_margin='5' width='60' height='40'/>"
                      "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id='a'/>"))
        << Log();
    auto* joystick = Widget<CGUIImageParamJoystick>(0);
    ASSERT_NE(nullptr, joystick);
    EXPECT_EQ(8, joystick->GetGraphics().GetHandleSize().width);
    EXPECT_EQ(6, joystick->GetGraphics().GetHandleSize().height);
    // Without h_margin the graphics keep their own margin.
    EXPECT_EQ(0, joystick->GetGraphics().GetHMargin());
    EXPECT_EQ(5, joystick->GetGraphics().GetVMargin());
    EXPECT_EQ(TSize(60, 40), ContentSize(*joystick));
    EXPECT_NE(nullptr, ConstParam("j.pushed"));

    // The handle follows its parameters: x across, y up, less the margins.
    Param("a")->SetValue(10.0f);
    Param("b")->SetValue(10.0f);
    const Core::C2DPoint top = joystick->GetGraphics().GetHandlePosition();
    Param("b")->SetValue(0.0f);
    const Core::C2DPoint bottom = joystick->GetGraphics().GetHandlePosition();
    // Screen y grows downwards, so the largest value gives the smaller y and the handle at value 0
    // lies below it.
    EXPECT_GT(bottom.y, top.y);

    auto* plain = Widget<CGUIImageParamJoystick>(1);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(TSize(0, 0), ContentSize(*plain));
}

// Each of the six axes gets a parameter of its own, so two bindings that were swapped would be
// noticed.
TEST_F(PadElements, ZoomPadBindsItsSixAxesInOrderAndColoursItsOutline)
{
    Expose({"z.x_zoom_value", "z.y_offset_value"});
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<XY_ZOOM_SELECT_PAD id='z' x_param_id='a' y_param_id='b' "
                      "x_zoom_param_id='c' y_zoom_param_id='d' x_offset_param_id='e' "
                      "y_offset_param_id='f' width='30'/>"
                      "<XY_ZOOM_SELECT_PAD color='#102030'/>"))
        << Log();
    auto* zoom = Widget<CGUIXYZoomSelector>(0);
    auto* colored = Widget<CGUIXYZoomSelector>(1);
    ASSERT_NE(nullptr, zoom);
    ASSERT_NE(nullptr, colored);
    EXPECT_EQ(Param("a"), zoom->GetXControl().GetControlledParam());
    EXPECT_EQ(Param("b"), zoom->GetYControl().GetControlledParam());
    EXPECT_EQ(Param("c"), zoom->GetXZoomControl().GetControlledParam());
    EXPECT_EQ(Param("d"), zoom->GetYZoomControl().GetControlledParam());
    EXPECT_EQ(Param("e"), zoom->GetXOffsetControl().GetControlledParam());
    EXPECT_EQ(Param("f"), zoom->GetYOffsetControl().GetControlledParam());
    EXPECT_NE(nullptr, Param("z.x_zoom_value"));
    EXPECT_NE(nullptr, Param("z.y_offset_value"));
    // The x axis is bound, but z.x_value was not exposed, so nothing is published for it.
    EXPECT_EQ(nullptr, Param("z.x_value"));
    // Only the width is given. The missing height starts at 0, apart from the width, as both do on
    // a pad with neither.
    EXPECT_EQ(TSize(30, 0), ContentSize(*zoom));

    // Without a color attribute the outline is white. The second pad's '#102030' has a different
    // value in each channel, so a wrong channel order would show.
    const Graphics::CColor& white = zoom->GetSelectorGraphics().GetRectangleGraphics().GetColor();
    EXPECT_EQ(255, white.r);
    EXPECT_EQ(255, white.g);
    EXPECT_EQ(255, white.b);
    const Graphics::CColor& color =
        colored->GetSelectorGraphics().GetRectangleGraphics().GetColor();
    EXPECT_EQ(0x10, color.r);
    EXPECT_EQ(0x20, color.g);
    EXPECT_EQ(0x30, color.b);
}

TEST_F(PadElements, AxisControlAttributesUseTheAxisPrefix)
{
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<XY_PARAM_PAD x_param_id='a' y_param_id='b' x_fine_ratio='4' "
                      "y_reverse='true' fine_ratio='7'/>"))
        << Log();
    auto* pad = Widget<CGUIParamMouseCoordinates>();
    ASSERT_NE(nullptr, pad);
    EXPECT_EQ(4, pad->GetXControl().GetFineRatio());
    // The plain fine_ratio='7' is not picked up by either axis: x has its own 4, and y falls back
    // to the default of 10.
    EXPECT_EQ(10, pad->GetYControl().GetFineRatio());
    EXPECT_FALSE(pad->GetXControl().IsReverse());
    EXPECT_TRUE(pad->GetYControl().IsReverse());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
