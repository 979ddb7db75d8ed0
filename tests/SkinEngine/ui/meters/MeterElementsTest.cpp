/*
 * Parses skins with film-strip and linear meters and checks their sizes, their binding to a
 * parameter and their read-only exports. Images are written before the parse that loads them, and
 * the expected sizes follow from their dimensions. After that the tests change the bound parameter
 * or ask the graphics for their fitting size, and compare this with what the widget shows.
 */
#include "SkinEngine/ui/SkinUIMeterElements.h"
#include "guiwidgets/CGUIImageParamLinearMeter.h"
#include "guiwidgets/CGUIImageParamMeter.h"
#include "tests/SkinEngine/ui/pads/WidgetElementsFixture.h"

#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CGUIImageParamMeter;

class MeterElements : public CWidgetElementsFixture
{
protected:
    void SetUp() override
    {
        // Added before the base SetUp runs, as CUIElementsFixture adds its registrars before it
        // installs the root.
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterMeterElementHandlers);
        CWidgetElementsFixture::SetUp();
    }
};

// The size is that of one frame: 4 x 12 with three images stacked gives 4 x 4, and 15 x 5 with
// three side by side gives 5 x 5. The width 50 and height 60 have no effect.
TEST_F(MeterElements, FilmStripMeterFollowsItsParameterAndIgnoresWidthAndHeight)
{
    WriteImage("strip.png", 4, 12);
    WriteImage("row.png", 15, 5);
    Expose({"m.value"});
    ASSERT_TRUE(Parse("<MODEL><PARAM id='g' max='10'/></MODEL>"
                      "<IMAGE_PARAM_METER id='m' param_id='g' image='strip.png' "
                      "images_count='3' width='50' height='60'/>"
                      "<IMAGE_PARAM_METER param_id='g' image='row.png' images_count='3' "
                      "image_orientation='horizontal'/>"))
        << Log();
    auto* meter = Widget<CGUIImageParamMeter>(0);
    auto* row = Widget<CGUIImageParamMeter>(1);
    ASSERT_NE(nullptr, meter);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(TSize(4, 4), ContentSize(*meter));
    EXPECT_EQ(TSize(5, 5), ContentSize(*row));
    EXPECT_EQ(3, meter->GetGraphics().GetImagesCount());
    EXPECT_FALSE(meter->IsMouseSensitive());

    // Read-only: the value follows the parameter and cannot be written.
    EXPECT_EQ(Param("g"), meter->GetViewer().GetParam());
    EXPECT_EQ(nullptr, Param("m.value"));
    TConstParamObject* value = ConstParam("m.value");
    ASSERT_NE(nullptr, value);
    Param("g")->SetValue(5.0f);
    // The position is normalised to the parameter's range: 5 with a maximum of 10 is 0.5. The
    // export carries this position, not the value 5.
    EXPECT_NEAR(0.5f, meter->GetViewer().GetPosition(), 1e-5);
    EXPECT_NEAR(0.5f, value->GetValue(), 1e-5);
}

// No attribute is required. Without images the content is 0 x 0, and without param_id the viewer
// holds the default parameter, with no error logged.
TEST_F(MeterElements, MeterWithoutImagesIsEmptyAndOnThePlaceholder)
{
    ASSERT_TRUE(Parse("<IMAGE_PARAM_METER/><IMAGE_PARAM_LINEAR_METER/>")) << Log();
    auto* meter = Widget<CGUIImageParamMeter>(0);
    auto* linear = Widget<CGUIImageParamLinearMeter>(1);
    ASSERT_NE(nullptr, meter);
    ASSERT_NE(nullptr, linear);
    EXPECT_EQ(TSize(0, 0), ContentSize(*meter));
    EXPECT_EQ(TSize(0, 0), ContentSize(*linear));
    EXPECT_EQ(&data.GetModel().GetDefaultParam(), meter->GetViewer().GetParam());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MeterElements, LinearMeterFitsItsImagesThenHonoursWidthAndHeight)
{
    WriteImage("track.png", 20, 4);
    WriteImage("thumb.png", 6, 8);
    WriteImage("big.png", 50, 50);
    const std::string images = "image='track.png' image_selected='track.png' "
                               "thumb_image='thumb.png' orientation='horizontal' ";
    ASSERT_TRUE(Parse("<MODEL><PARAM id='g'/></MODEL>"
                      "<IMAGE_PARAM_LINEAR_METER param_id='g' " +
                      images +
                      "margin_before='2' margin_after='3'/>"
                      "<IMAGE_PARAM_LINEAR_METER " +
                      images +
                      "height='30'/>"
                      // Hover and focus forms are not a meter's: they change nothing.
                      "<IMAGE_PARAM_LINEAR_METER " +
                      images + "image_hover='big.png' thumb_image_focus='big.png'/>"))
        << Log();
    auto* fitted = Widget<CGUIImageParamLinearMeter>(0);
    auto* tall = Widget<CGUIImageParamLinearMeter>(1);
    auto* hover = Widget<CGUIImageParamLinearMeter>(2);
    ASSERT_NE(nullptr, fitted);
    ASSERT_NE(nullptr, tall);
    ASSERT_NE(nullptr, hover);

    auto& graphics = fitted->GetGraphics();
    EXPECT_TRUE(graphics.GetTrackDrawer().IsHorizontal());
    EXPECT_EQ(2, graphics.GetTrackDrawer().GetStartMargin());
    EXPECT_EQ(3, graphics.GetTrackDrawer().GetEndMargin());
    const Core::C2DPoint fitting = graphics.GetFittingSize();
    EXPECT_EQ(XY(fitting), ContentSize(*fitted));
    // The thumb's height sets the cross size of a horizontal meter.
    EXPECT_EQ(8, fitting.y);

    // Without margins this is the reference for the meter with height 30. That one names no hover
    // or focus image, so equal widths show that the 50 x 50 image did not widen this one.
    const Core::C2DPoint plainFitting = hover->GetGraphics().GetFittingSize();
    EXPECT_EQ(XY(plainFitting), ContentSize(*hover));
    // Only the height is given, so the width still comes from the images.
    EXPECT_EQ(TSize(plainFitting.x, 30), ContentSize(*tall));
    EXPECT_FALSE(fitted->IsMouseSensitive());
    EXPECT_EQ(Param("g"), fitted->GetViewer().GetParam());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
