/*
 * Runs the shared attribute step on bare parameter controls, without a real widget around them. A
 * test calls ProbeControls to set the handler of the PROBE element and then parses; each PROBE
 * adds one control and one result, in the order of the skin. The checks then read the control, the
 * exported value parameter and the bound parameter against each other. Names to be published must
 * be exposed before the parse. The last two tests need no skin and call the size helpers directly
 * with attribute sets built in code.
 */
#include "SkinEngine/ui/SkinUIConnectionBinders.h"
#include "SkinEngine/ui/SkinUIParamControlAttributes.h"
#include "core/Containers/CNamedAttributes.h"
#include "datamodel/Controls/CParamControl.h"
#include "graphics/C2DEmptyGraphics.h"
#include "tests/SkinEngine/ui/params/ParamControlFixture.h"

#include <memory>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::Controls::CParamControl;
using DataModel::Objects::CParamInfo;

// An empty list gives a set without attributes, which the size test uses for the case where
// nothing may change.
Containers::CNamedAttributes
Attributes(std::initializer_list<std::pair<const char*, const char*>> values)
{
    Containers::CNamedAttributes attributes;
    for (const auto& value : values)
    {
        attributes.SetAttribute(value.first, value.second);
    }
    return attributes;
}

// Turns the point into a pair that can be compared with a literal width and height in one check.
std::pair<int, int> SizeOf(const Graphics::I2DGraphics& graphics)
{
    const Core::C2DPoint size = graphics.GetSize();
    return std::make_pair(size.x, size.y);
}

class ParamControlAttributes : public CParamControlFixture
{
protected:
    // Each PROBE binds a control of its own to its prefix + "param_id" and runs the shared
    // step on it with the prefix.
    void ProbeControls(const char* prefix)
    {
        // The lambda keeps the prefix as a bare pointer and runs later, during Parse, so the text
        // must live that long; the tests pass string literals. Null means no prefix.
        probe = [this, prefix](const Containers::IConstNamedAttributes& attributes)
        {
            // The vector may move its elements when it grows, but a control behind a unique_ptr
            // keeps its address, which the bindings and exports made for it rely on.
            controls.push_back(std::make_unique<CParamControl>(data.GetModel().GetDefaultParam()));
            // The control takes the named parameter only after the parse, so the step below still
            // sees it on the default parameter. This is why an exported default is the
            // placeholder's position.
            BindParam(handler, *controls.back(), attributes, prefix);
            results.push_back(
                ApplyParamControlAttributes(handler, *controls.back(), attributes, prefix));
            return results.back();
        };
    }

    void SetUp() override
    {
        CParamControlFixture::SetUp();
        // As the pre-parse of the elements' "param_id" would.
        Expose({"gain"});
    }

    // What the model published over the controls goes before them.
    ~ParamControlAttributes() override { data.Unload(); }

    std::vector<std::unique_ptr<CParamControl>> controls;
    std::vector<bool> results;
};

// Values below 1 are raised to 1, so both '0' and '-4' give 1. With the prefix "x_" the unprefixed
// attribute is ignored and the default of 10 stands.
TEST_F(ParamControlAttributes, FineRatioIsReadWithThePrefixAndDefaultsToTen)
{
    const struct
    {
        const char* prefix;
        const char* attributes;
        int expected;
    } cases[] = {
        {nullptr, "", 10},
        {nullptr, "fine_ratio='3'", 3},
        {nullptr, "fine_ratio='0'", 1},
        {nullptr, "fine_ratio='-4'", 1},
        {"x_", "x_fine_ratio='5'", 5},
        {"x_", "fine_ratio='5'", 10},
    };
    for (const auto& c : cases)
    {
        // The old skin goes before its controls, the same order as in the destructor. Clearing the
        // list then makes controls[0] the control of this case.
        Reload();
        controls.clear();
        ProbeControls(c.prefix);
        ASSERT_TRUE(Parse(std::string("<PROBE ") + c.attributes + "/>")) << c.attributes;
        ASSERT_EQ(1u, controls.size());
        EXPECT_EQ(c.expected, controls[0]->GetFineRatio()) << c.attributes;
    }
}

TEST_F(ParamControlAttributes, ViewerConfigurationIsReadWithThePrefix)
{
    ProbeControls("y_");
    ASSERT_TRUE(Parse("<PROBE y_positions_count='5' y_reverse='true' positions_count='7'/>"));
    // The unprefixed count of 7 is there to be ignored, so a lookup without the prefix would show
    // up as 7.
    EXPECT_EQ(5, controls[0]->GetPositionsCount());
    EXPECT_TRUE(controls[0]->IsReverse());
}

TEST_F(ParamControlAttributes, ValueIsExportedOnlyWhenTheSkinRefersToIt)
{
    ProbeControls(nullptr);
    ASSERT_TRUE(Parse("<PROBE id='k'/><PROBE/>"));
    EXPECT_EQ(nullptr, Param("k.value"));
    // Having no export to make, whether for want of a reference or of an id, still counts as
    // success.
    EXPECT_EQ((std::vector<bool>{true, true}), results);
}

TEST_F(ParamControlAttributes, ExportedValueIsTheControlsPositionWithThePrefixInItsName)
{
    Expose({"pad.x_value"});
    ProbeControls("x_");
    ASSERT_TRUE(Parse("<MODEL><PARAM id='gain' min='0' max='100' default='40'/></MODEL>"
                      "<PROBE id='pad' x_param_id='gain'/>"));
    // The name is made of the id, a dot, the prefix and "value", so the form without the prefix
    // must not exist.
    ASSERT_EQ(nullptr, Param("pad.value"));
    TParamObject* value = Param("pad.x_value");
    ASSERT_NE(nullptr, value);
    const DataModel::Objects::IConstParamInfo& info = value->GetInfo();
    EXPECT_STREQ("pad.x_value", info.GetName());
    // The integer type does not round the value: fractions such as 0.4 and 0.25 pass through
    // unchanged below.
    EXPECT_EQ(CParamInfo::TypeInteger, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(1.0f, info.GetMax());
    ASSERT_NE(nullptr, info.GetValueToText());
    char* text = nullptr;
    info.GetValueToText()->ValueToText(0.25f, text);
    EXPECT_STREQ("0.25", text);
    // The converter hands over an array that the caller has to release with delete[].
    delete[] text;
    EXPECT_STREQ("", info.GetUnit());
    // Bound after the parse: the default is the placeholder's position at parse time.
    EXPECT_FLOAT_EQ(0.0f, info.GetDefault());

    TParamObject* gain = Param("gain");
    ASSERT_NE(nullptr, gain);
    // The default of 40 on a scale of 0 to 100 is position 0.4. Writing 0.25 gives 25, setting 80
    // reads back as 0.8, and 3.0 is cut to 1, which gives 100.
    EXPECT_FLOAT_EQ(0.4f, value->GetValue());
    value->SetValue(0.25f);
    EXPECT_FLOAT_EQ(25.0f, gain->GetValue());
    gain->SetValue(80.0f);
    EXPECT_FLOAT_EQ(0.8f, value->GetValue());
    // Written positions are clipped to the range.
    value->SetValue(3.0f);
    EXPECT_FLOAT_EQ(100.0f, gain->GetValue());
}

TEST_F(ParamControlAttributes, ExportedValueDoesNotMoveADisabledControl)
{
    Expose({"k.value"});
    ProbeControls(nullptr);
    ASSERT_TRUE(Parse("<MODEL><PARAM id='gain' max='10'/></MODEL><PROBE id='k' param_id='gain'/>"));
    // The control is disabled after the parse, so the export exists and is bound; the write itself
    // is what gets refused, and gain stays at 0.
    controls[0]->SetEnabled(false);
    Param("k.value")->SetValue(0.5f);
    EXPECT_FLOAT_EQ(0.0f, Param("gain")->GetValue());
}

TEST_F(ParamControlAttributes, SecondControlWithTheSameExportedIdFailsTheParse)
{
    Expose({"k.value"});
    ProbeControls(nullptr);
    EXPECT_FALSE(Parse("<PROBE id='k'/><PROBE id='k'/>"));
    // The step itself reports the clash by returning false for the second control. The first
    // control's export stays published.
    EXPECT_EQ((std::vector<bool>{true, false}), results);
    EXPECT_NE(nullptr, Param("k.value"));
}

TEST_F(ParamControlAttributes, GestureOnAControlCapturesTheSkinUI)
{
    ProbeControls(nullptr);
    ASSERT_TRUE(Parse("<MODEL><PARAM id='gain'/></MODEL><PROBE param_id='gain'/>"));
    EXPECT_FALSE(data.IsCaptured());
    // One gesture marks the bound parameter and the whole skin as captured. BeginCapture and
    // EndCapture must come in pairs, or the skin would stay captured.
    controls[0]->BeginCapture();
    EXPECT_TRUE(data.IsCaptured());
    EXPECT_TRUE(Param("gain")->IsCaptured());
    controls[0]->EndCapture();
    EXPECT_FALSE(data.IsCaptured());
}

TEST_F(ParamControlAttributes, ExportedValueCapturesThroughTheViewerCapture)
{
    Expose({"k.value"});
    ProbeControls(nullptr);
    ASSERT_TRUE(Parse("<MODEL><PARAM id='gain'/></MODEL><PROBE id='k' param_id='gain'/>"));
    TParamObject* value = Param("k.value");
    ASSERT_NE(nullptr, value);
    // This goes the other way round: the capture starts at the exported parameter and must reach
    // the control's own capture, and its end must release both.
    value->BeginCapture();
    EXPECT_TRUE(controls[0]->GetCapture().IsCaptured());
    EXPECT_TRUE(value->IsCaptured());
    value->EndCapture();
    EXPECT_FALSE(controls[0]->GetCapture().IsCaptured());
    EXPECT_FALSE(value->IsCaptured());
}

// A negative size is not the same as a missing one. "-5" becomes a fixed 0, while "-1" and "abc"
// count as not given, so that side follows the content. Each side is decided on its own, as the
// case with only a width of 40 shows.
TEST(InvisibleWidgetSize, MissingDimensionsFollowTheContentAndGivenOnesAreFixed)
{
    const struct
    {
        const char* width;
        const char* height;
        int expectedWidth;
        int expectedHeight;
        bool fitWidth;
        bool fitHeight;
    } cases[] = {
        {nullptr, nullptr, 0, 0, true, true},
        {"40", nullptr, 40, 0, false, true},
        {"-5", "12", 0, 12, false, false},
        {"-1", "abc", 0, 0, true, true},
    };
    for (const auto& c : cases)
    {
        Containers::CNamedAttributes attributes;
        if (c.width != nullptr)
        {
            attributes.SetAttribute("width", c.width);
        }
        if (c.height != nullptr)
        {
            attributes.SetAttribute("height", c.height);
        }
        const SWidgetPlacementSize size = GetInvisibleWidgetSize(attributes);
        const char* label = c.width != nullptr ? c.width : "(none)";
        EXPECT_EQ(c.expectedWidth, size.size.width) << label;
        EXPECT_EQ(c.expectedHeight, size.size.height) << label;
        EXPECT_EQ(c.fitWidth, size.fitWidth) << label;
        EXPECT_EQ(c.fitHeight, size.fitHeight) << label;
    }
}

// The same graphics goes through all three steps, so each result starts from the last: 30 x 20
// stays, the height alone makes it 30 x 50, and both together make it 7 x 8.
TEST(GivenGraphicsSize, OneGivenDimensionKeepsTheOtherAndNoneKeepsBoth)
{
    Graphics::C2DEmptyGraphics graphics;
    graphics.SetSize(Core::C2DPoint(30, 20));
    ApplyGivenGraphicsSize(graphics, Attributes({}));
    EXPECT_EQ(std::make_pair(30, 20), SizeOf(graphics));
    ApplyGivenGraphicsSize(graphics, Attributes({{"height", "50"}}));
    EXPECT_EQ(std::make_pair(30, 50), SizeOf(graphics));
    ApplyGivenGraphicsSize(graphics, Attributes({{"width", "7"}, {"height", "8"}}));
    EXPECT_EQ(std::make_pair(7, 8), SizeOf(graphics));
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
