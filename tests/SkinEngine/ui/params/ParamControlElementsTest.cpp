/*
 * Builds skins with knobs, buttons, switches, menu buttons and sliders, and checks how their
 * attributes reach the finished widgets. Build appends a model with one parameter, gain, behind
 * the controls, so bindings have to be resolved after the whole skin is read. The tests then move
 * the control, the parameter or the exported value and look for the change in the others, or
 * simulate mouse gestures on laid-out widgets. Images are written to the test folder before the
 * parse, and sizes of the content are read mostly after LayOut. The slider tests add a fixed set
 * of images whose sizes their expected numbers depend on.
 */
#include "datamodel/Objects/CParamDataToText.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/IDrawSurface.h"
#include "guiwidgets/CButtonUserControl.h"
#include "guiwidgets/CGUIImageParamButton.h"
#include "guiwidgets/CGUIImageParamDropDownList.h"
#include "guiwidgets/CGUIImageParamKnob.h"
#include "guiwidgets/CGUIImageParamToggleSwitch.h"
#include "guiwidgets/CGUIInvisibleParamButton.h"
#include "guiwidgets/CGUIInvisibleParamDropDownList.h"
#include "guiwidgets/CGUIInvisibleParamToggleSwitch.h"
#include "guiwidgets/CSkinLinearParamSlider.h"
#include "tests/SkinEngine/ui/params/ParamControlFixture.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <cstring>
#include <memory>
#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

namespace W = DataModel::GUIWidgets;
using DataModel::Objects::CParamInfo;

// With the range 0 to 10, a value is ten times its position, so position 0.3 is 3 and half the
// range is 5.
const char* const gainModel = "<MODEL><PARAM id='gain' min='0' max='10'/></MODEL>";

// The model goes after the controls in the skin text, so each control names a parameter that has
// not been declared yet when its element is read.
class ParamControlElements : public CParamControlFixture
{
protected:
    // Every skin declares the parameter its controls name.
    bool Build(const std::string& body) { return CParamControlFixture::Build(body + gainModel); }
    // Gives the parameter a control currently works on, which is the model's default one as long
    // as nothing else is bound.
    TParamObject* Controlled(DataModel::Controls::CParamControl& control)
    {
        return control.GetControlledParam();
    }
    TParamObject& DefaultParam() { return data.GetModel().GetDefaultParam(); }
};

TEST_F(ParamControlElements, KnobBindsAParameterDeclaredAfterIt)
{
    ASSERT_TRUE(Build("<IMAGE_PARAM_KNOB param_id='gain' images_count='11'/>"));
    auto* knob = Widget<W::CGUIImageParamKnob>();
    ASSERT_NE(nullptr, knob);
    TParamObject* gain = Param("gain");
    ASSERT_NE(nullptr, gain);
    EXPECT_EQ(gain, Controlled(knob->GetParamControl()));
    EXPECT_TRUE(Errors().empty());
    knob->GetParamControl().SetPosition(0.3f);
    EXPECT_FLOAT_EQ(3.0f, gain->GetValue());

    // Unloading puts the knob back on the placeholder.
    data.Disconnect();
    // The widget is still there after the disconnect, so its control must not go on pointing at a
    // parameter of the skin that was taken down.
    EXPECT_EQ(&DefaultParam(), Controlled(knob->GetParamControl()));
}

TEST_F(ParamControlElements, KnobValueExistsOnlyWhenReferredAndFollowsTheKnob)
{
    ASSERT_TRUE(Build(("<IMAGE_PARAM_KNOB id='k' param_id='gain'/>")));
    EXPECT_EQ(nullptr, Param("k.value"));

    Reload();
    // The name has to be exposed before the second Build, as the export is decided while the
    // element is parsed. The first build had the same id but no reference, and so made no
    // parameter.
    Expose({"k.value"});
    ASSERT_TRUE(Build(("<IMAGE_PARAM_KNOB id='k' param_id='gain' images_count='11'/>")));
    TParamObject* value = Param("k.value");
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(0.0f, value->GetInfo().GetMin());
    EXPECT_EQ(1.0f, value->GetInfo().GetMax());
    EXPECT_EQ(CParamInfo::TypeInteger, value->GetInfo().GetType());
    TParamObject* gain = Param("gain");
    // Eleven images give eleven positions a tenth apart, so the positions 0.5 and 0.2 used here
    // fall exactly on a step.
    gain->SetValue(5.0f);
    EXPECT_FLOAT_EQ(0.5f, value->GetValue());
    value->SetValue(0.2f);
    EXPECT_FLOAT_EQ(2.0f, gain->GetValue());
    EXPECT_FLOAT_EQ(0.2f, Widget<W::CGUIImageParamKnob>()->GetParamControl().GetPosition());
}

// The three controls share gain, so each gesture starts from the value the one before it left: 5
// after the knob, 0 after the switch is released.
TEST_F(ParamControlElements, GesturesOnBuiltControlsMoveTheirParameter)
{
    Expose({"k.value"});
    ASSERT_TRUE(Build("<IMAGE_PARAM_KNOB id='k' param_id='gain' images_count='11'/>"
                      "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id='gain' width='10' height='10'/>"
                      "<INVISIBLE_PARAM_BUTTON param_id='gain' width='10' height='10' "
                      "positions_count='3' loop='false'/>"));
    // The gestures are given in pixels, so the widgets get their sizes and places first.
    LayOut();
    TParamObject* gain = Param("gain");
    TParamObject* value = Param("k.value");
    ASSERT_NE(nullptr, value);

    // Thirty pixels upward are half of the knob's 60-pixel range.
    W::Tests::CGestures knob(*Widgets()[0]);
    knob.Press(5, 50);
    // The press alone, before any movement, already captures both the parameter and the skin; the
    // release has to free both again.
    EXPECT_TRUE(gain->IsCaptured());
    EXPECT_TRUE(data.IsCaptured());
    knob.Drag(5, 20);
    EXPECT_FLOAT_EQ(5.0f, gain->GetValue());
    EXPECT_FLOAT_EQ(0.5f, value->GetValue());
    knob.Release(5, 20);
    EXPECT_FALSE(gain->IsCaptured());
    EXPECT_FALSE(data.IsCaptured());

    // The switch holds the top of the range while pressed.
    W::Tests::CGestures toggle(*Widgets()[1]);
    toggle.Press(1, 1);
    EXPECT_FLOAT_EQ(10.0f, gain->GetValue());
    toggle.Release(1, 1);
    EXPECT_FLOAT_EQ(0.0f, gain->GetValue());

    // Three positions: each click steps by half the range, and stops at the end.
    W::Tests::CGestures button(*Widgets()[2]);
    // The switch left gain at 0, so the clicks go to 5, then 10. With loop='false' the third click
    // stays at 10.
    const float steps[] = {5.0f, 10.0f, 10.0f};
    for (float expected : steps)
    {
        button.Click(1, 1);
        EXPECT_FLOAT_EQ(expected, gain->GetValue());
    }
}

// The clash is about the exported name, not the kind of element: a knob and a slider with one id
// collide as two knobs would. Both widgets are still created.
TEST_F(ParamControlElements, SameExportedIdTwiceFailsTheParseButShowsBothControls)
{
    Expose({"k.value"});
    EXPECT_FALSE(Build(("<IMAGE_PARAM_KNOB id='k' param_id='gain'/>"
                        "<IMAGE_PARAM_SLIDER id='k' param_id='gain'/>")));
    EXPECT_NE(nullptr, Widget<W::CGUIImageParamKnob>(0));
    EXPECT_NE(nullptr, Widget<W::CSkinLinearParamSlider>(1));
    EXPECT_NE(nullptr, Param("k.value"));
}

TEST_F(ParamControlElements, ControlWithoutParamIdStaysOnThePlaceholderWithAWarning)
{
    // A missing param_id is no reason to fail the build, so the result is true and the problem
    // only appears as a warning.
    EXPECT_TRUE(Build("<IMAGE_PARAM_KNOB/><INVISIBLE_PARAM_BUTTON/>"));
    EXPECT_EQ(&DefaultParam(), Controlled(Widget<W::CGUIImageParamKnob>(0)->GetParamControl()));
    EXPECT_EQ(&DefaultParam(),
              Controlled(Widget<W::CGUIInvisibleParamButton>(1)->GetParamControl()));
    // Only the end of the message is compared, which leaves open what the log puts in front of it.
    // Each warning names its own element.
    EXPECT_TRUE(HasMessageEndingWith(
        Warnings(), "IMAGE_PARAM_KNOB: \"param_id\" attribute missing. The control keeps the "
                    "default parameter."));
    EXPECT_TRUE(HasMessageEndingWith(
        Warnings(), "INVISIBLE_PARAM_BUTTON: \"param_id\" attribute missing. The control keeps "
                    "the default parameter."));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ParamControlElements, KnobGestureSettingsComeFromItsAttributes)
{
    ASSERT_TRUE(Build("<IMAGE_PARAM_KNOB param_id='gain' images_count='7' pixel_range='120' "
                      "orientation='horizontal' fine_ratio='4'/>"
                      "<IMAGE_PARAM_KNOB param_id='gain' positions_count='3'/>"));
    auto* knob = Widget<W::CGUIImageParamKnob>(0);
    EXPECT_EQ(7, knob->GetGraphics().GetImagesCount());
    // No positions_count is given here, so the seven images also set the number of positions.
    EXPECT_EQ(7, knob->GetParamControl().GetPositionsCount());
    EXPECT_EQ(120.0f, knob->GetKnobMouseControl().GetPixelRange());
    EXPECT_TRUE(knob->GetKnobMouseControl().IsHorizontal());
    EXPECT_EQ(4, knob->GetParamControl().GetFineRatio());

    // The images count sets the positions first; a given count comes after it.
    auto* other = Widget<W::CGUIImageParamKnob>(1);
    // This knob has neither an image nor a count: it has two images by default, and the given
    // three positions replace the two that would follow from them. The checks below cover the
    // other defaults, 60 pixels, vertical and a fine ratio of 10.
    EXPECT_EQ(2, other->GetGraphics().GetImagesCount());
    EXPECT_EQ(3, other->GetParamControl().GetPositionsCount());
    EXPECT_EQ(60.0f, other->GetKnobMouseControl().GetPixelRange());
    EXPECT_FALSE(other->GetKnobMouseControl().IsHorizontal());
    EXPECT_EQ(10, other->GetParamControl().GetFineRatio());
}

TEST_F(ParamControlElements, KnobAndButtonTakeTheirFrameSizeAndIgnoreWidthAndHeight)
{
    WriteImage("strip.png", 24, 96);
    WriteImage("row.png", 96, 24);
    WriteImage("big.png", 30, 120);
    ASSERT_TRUE(Build("<IMAGE_PARAM_KNOB param_id='gain' image='strip.png' images_count='4' "
                      "width='50' height='60'/>"
                      "<IMAGE_PARAM_BUTTON param_id='gain' image='row.png' images_count='4' "
                      "image_orientation='horizontal' width='50'/>"
                      "<IMAGE_PARAM_KNOB param_id='gain' image='strip.png' "
                      "image_pushed='big.png' images_count='4'/>"
                      "<IMAGE_PARAM_KNOB param_id='gain'/>"));
    LayOut();
    // One frame is the strip divided by the count along its direction: 24 x 96 stacked and 96 x 24
    // side by side both give 24 x 24 with four images. The given width and height change nothing.
    EXPECT_EQ(TSize(24, 24), ContentSize(*Widget<W::CGUIImageParamKnob>(0)));
    EXPECT_EQ(TSize(24, 24), ContentSize(*Widget<W::CGUIImageParamButton>(1)));
    // The largest strip gives the size.
    EXPECT_EQ(TSize(30, 30), ContentSize(*Widget<W::CGUIImageParamKnob>(2)));
    // Without an image there is no frame to take a size from, so the widget is empty.
    EXPECT_EQ(TSize(0, 0), ContentSize(*Widget<W::CGUIImageParamKnob>(3)));
}

TEST_F(ParamControlElements, KnobShowsTheFramesOfAStripTallerThanOneDrawingSurface)
{
    // 100 frames of 8 x 400 (40000 rows), frame k of a colour of its own.
    auto frameWord = [](int k)
    { return 0xFF000000u | uint32_t(k * 2 + 10) << 16 | uint32_t(250 - k) << 8 | uint32_t(k); };
    // Three bytes per pixel, red first. The shifts of 16, 8 and 0 take them from the same word
    // that is compared later, so the picture and the expectation cannot drift apart.
    std::vector<unsigned char> samples;
    for (int y = 0; y < 40000; ++y)
        for (int x = 0; x < 8; ++x)
            for (int shift : {16, 8, 0})
                samples.push_back(static_cast<unsigned char>(frameWord(y / 400) >> shift));
    // The empty write creates the file and supplies the path that the PNG writer then fills.
    ASSERT_TRUE(
        TestPNGFiles::WritePNG(folder.Write("tall.png", ""), TestPNGFiles::RGB(8, 40000, samples)));
    ASSERT_TRUE(Build("<IMAGE_PARAM_KNOB param_id='gain' image='tall.png' images_count='100'/>"));
    LayOut();
    W::CGUIImageParamKnob* knob = Widget<W::CGUIImageParamKnob>();
    ASSERT_NE(nullptr, knob);
    EXPECT_EQ(TSize(8, 400), ContentSize(*knob));
    // The ends of the range select the first and the last of the 100 frames. Frame 99 begins at
    // row 99 * 400 = 39600, deep in the strip.
    for (float gain : {0.0f, 10.0f})
    {
        Param("gain")->SetValue(gain);
        Graphics::CDIBBitmap target(Core::C2DSize(8, 400), 32);
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        knob->GetContentGraphics()->Draw(*surface, nullptr);
        // Drawing is finished and the surface released before the bytes of the bitmap are read
        // directly.
        surface.reset();
        const uint32_t expected = frameWord(gain == 0.0f ? 0 : 99);
        // The first, middle and last rows are sampled, so a frame cut off or shifted by a single
        // row would show the wrong colour at an edge.
        for (int y : {0, 199, 399})
        {
            uint32_t word = 0;
            // Eight pixels of four bytes make a row of 32 bytes, so row 199 starts at byte 6368.
            // Only the first pixel is read, which is enough because a frame has one colour
            // throughout.
            std::memcpy(&word, target.GetData() + y * 8 * 4, 4);
            EXPECT_EQ(expected, word) << "gain " << gain << " row " << y;
        }
    }
}

// The comparison is exact and respects case: 'False' and 'no' leave the button looping, as does a
// missing attribute.
TEST_F(ParamControlElements, ButtonLoopsUnlessLoopIsExactlyFalse)
{
    ASSERT_TRUE(Build("<IMAGE_PARAM_BUTTON param_id='gain'/>"
                      "<IMAGE_PARAM_BUTTON param_id='gain' loop='false'/>"
                      "<IMAGE_PARAM_BUTTON param_id='gain' loop='False'/>"
                      "<INVISIBLE_PARAM_BUTTON param_id='gain' loop='false'/>"
                      "<INVISIBLE_PARAM_BUTTON param_id='gain' loop='no'/>"));
    const bool expected[] = {true, false, true, false, true};
    std::vector<GUI::ILightWidget*> widgets = Widgets();
    // The flags are matched to the widgets by index, so a different number of widgets must end the
    // test before expected[i] is read past its end.
    ASSERT_EQ(5u, widgets.size());
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        auto* widget = dynamic_cast<GUI::CLightWidget*>(widgets[i]);
        ASSERT_NE(nullptr, widget) << i;
        // The loop flag lives in the mouse control, which picture buttons and invisible buttons
        // have in common, so one cast serves both kinds.
        auto* control = dynamic_cast<W::CButtonUserControl*>(widget->GetMouseControl());
        ASSERT_NE(nullptr, control) << i;
        EXPECT_EQ(expected[i], control->GetLoop()) << i;
    }
}

TEST_F(ParamControlElements, ButtonStepsItsParameter)
{
    ASSERT_TRUE(Build(("<IMAGE_PARAM_BUTTON param_id='gain' images_count='3' "
                       "loop='false'/>")));
    auto* button = Widget<W::CGUIImageParamButton>();
    EXPECT_EQ(Param("gain"), Controlled(button->GetParamControl()));
    // Three images give three positions, at 0, 0.5 and 1, so the middle one sets gain to 5.
    EXPECT_EQ(3, button->GetParamControl().GetPositionsCount());
    button->GetParamControl().SetPosition(0.5f);
    EXPECT_FLOAT_EQ(5.0f, Param("gain")->GetValue());
}

TEST_F(ParamControlElements, PictureControlsPublishTheirPushedState)
{
    Expose({"k.pushed", "t.pushed", "m.pushed"});
    ASSERT_TRUE(Build("<IMAGE_PARAM_KNOB id='k' param_id='gain'/>"
                      "<IMAGE_PARAM_TOGGLE_SWITCH id='t' param_id='gain'/>"
                      "<IMAGE_PARAM_MENU_BUTTON id='m' param_id='gain'/>"
                      "<IMAGE_PARAM_BUTTON id='b' param_id='gain'/>"));
    for (const char* id : {"k.pushed", "t.pushed", "m.pushed"})
    {
        TConstParamObject* pushed = Find<TConstParamObject>(id);
        ASSERT_NE(nullptr, pushed) << id;
        EXPECT_EQ(2.0f, pushed->GetInfo().GetMax()) << id;
    }
    // The fourth element has an id too, but b.pushed was not among the exposed names.
    EXPECT_EQ(nullptr, Find<TConstParamObject>("b.pushed"));
    auto* toggle = Widget<W::CGUIImageParamToggleSwitch>(1);
    toggle->GetPushableState().SetPushed(true);
    // The published object follows the widget's state directly: pushing the switch makes it read
    // 1, with no new parse.
    EXPECT_EQ(1.0f, Find<TConstParamObject>("t.pushed")->GetValue());
}

TEST_F(ParamControlElements, ToggleSwitchesBindAndTakeTheirSize)
{
    WriteImage("up.png", 30, 12);
    WriteImage("down.png", 34, 10);
    ASSERT_TRUE(Build(("<IMAGE_PARAM_TOGGLE_SWITCH param_id='gain' image='up.png' "
                       "image_pushed='down.png'/>"
                       "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id='gain' width='20' "
                       "height='8'/>")));
    LayOut();
    auto* image = Widget<W::CGUIImageParamToggleSwitch>(0);
    auto* invisible = Widget<W::CGUIInvisibleParamToggleSwitch>(1);
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, invisible);
    EXPECT_EQ(Param("gain"), Controlled(image->GetParamControl()));
    EXPECT_EQ(Param("gain"), Controlled(invisible->GetParamControl()));
    // Width and height are taken from the images separately: 30 x 12 and 34 x 10 give 34 x 12, a
    // size that neither image has.
    EXPECT_EQ(TSize(34, 12), ContentSize(*image));
    EXPECT_EQ(TSize(20, 8), ContentSize(*invisible));
}

// The inner button always measures 15 x 25, so any 15 or 25 in an outer size was taken from the
// content.
TEST_F(ParamControlElements, InvisibleWidgetFollowsItsContentOnlyInMissingDimensions)
{
    // The inner button is the content of the outer one.
    ASSERT_TRUE(Build("<INVISIBLE_PARAM_BUTTON param_id='gain' width='40'>"
                      "<INVISIBLE_PARAM_BUTTON param_id='gain' width='15' height='25'/>"
                      "</INVISIBLE_PARAM_BUTTON>"
                      "<INVISIBLE_PARAM_MENU_BUTTON param_id='gain' width='-5'>"
                      "<INVISIBLE_PARAM_BUTTON param_id='gain' width='15' height='25'/>"
                      "</INVISIBLE_PARAM_MENU_BUTTON>"
                      "<INVISIBLE_PARAM_BUTTON param_id='gain'>"
                      "<INVISIBLE_PARAM_BUTTON param_id='gain' width='15' height='25'/>"
                      "</INVISIBLE_PARAM_BUTTON>"));
    LayOut();
    std::vector<GUI::ILightWidget*> widgets = Widgets();
    // Only the outer widgets are counted, although the skin holds six controls in all.
    ASSERT_EQ(3u, widgets.size());
    // The given 40 stays and the height comes from the content. In the next one the width of -5
    // counts as given and becomes 0 instead of following the content.
    EXPECT_EQ(TSize(40, 25), ContentSize(*widgets[0]));
    EXPECT_EQ(TSize(0, 25), ContentSize(*widgets[1]));
    EXPECT_EQ(TSize(15, 25), ContentSize(*widgets[2]));
}

TEST_F(ParamControlElements, MenuButtonsFormatTheirEntriesWithTheValueFormat)
{
    ASSERT_TRUE(Build(("<IMAGE_PARAM_MENU_BUTTON param_id='gain' value_format='.2'/>"
                       "<INVISIBLE_PARAM_MENU_BUTTON param_id='gain' "
                       "value_format='.1' positions_count='5'/>")));
    auto* image = Widget<W::CGUIImageParamDropDownList>(0);
    auto* invisible = Widget<W::CGUIInvisibleParamDropDownList>(1);
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, invisible);
    // The attribute holds only the precision part; '.2' is completed to "%.2f" before the
    // formatter gets it.
    EXPECT_STREQ("%.2f", image->GetDropDownAction().GetTextViewer().GetFormatter().GetFormat());
    EXPECT_STREQ("%.1f", invisible->GetDropDownAction().GetTextViewer().GetFormatter().GetFormat());
    EXPECT_EQ(Param("gain"), Controlled(image->GetParamControl()));
    EXPECT_EQ(Param("gain"), Controlled(invisible->GetParamControl()));
    EXPECT_EQ(5, invisible->GetParamControl().GetPositionsCount());
}

TEST_F(ParamControlElements, RejectedValueFormatWarnsAndKeepsTheDefault)
{
    // The text is copied into a string because the menu that owns the format is gone after the
    // reload, when the comparison takes place.
    std::string before;
    {
        // The default format, as a menu button without value_format has it.
        ASSERT_TRUE(Build("<IMAGE_PARAM_MENU_BUTTON param_id='gain'/>"));
        before = Widget<W::CGUIImageParamDropDownList>()
                     ->GetDropDownAction()
                     .GetTextViewer()
                     .GetFormatter()
                     .GetFormat();
        Reload();
    }
    // A format that cannot be used does not fail the build; the menu is created with the default
    // and a warning is logged.
    EXPECT_TRUE(Build("<IMAGE_PARAM_MENU_BUTTON param_id='gain' value_format='x2'/>"));
    auto* menu = Widget<W::CGUIImageParamDropDownList>();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(before, menu->GetDropDownAction().GetTextViewer().GetFormatter().GetFormat());
    EXPECT_TRUE(HasMessageEndingWith(Warnings(), "' : Invalid value format. Using default."));
}

// The images are written anew for each test, and the expected sizes and pixel ranges below are
// worked out from their dimensions, so changing an image means changing those numbers.
class SliderElements : public ParamControlElements
{
protected:
    void SetUp() override
    {
        ParamControlElements::SetUp();
        // A horizontal track of 100 x 10 and a thumb of 11 x 20, both anchored at their
        // centres: the thumb sticks out 5 pixels past each end and 10 pixels across.
        WriteImage("track.png", 100, 10);
        // Eleven pixels leave five on each side of the centre one, which is where the overhang of
        // 5 at both ends of the track comes from.
        WriteImage("thumb.png", 11, 20);
        WriteImage("value.png", 100, 10);
        // Two pixels taller than the normal value image, so that the two can be told apart by size
        // alone.
        WriteImage("value_hover.png", 100, 12);
    }
    W::CSkinLinearParamSlider* Slider(size_t index = 0)
    {
        return Widget<W::CSkinLinearParamSlider>(index);
    }
    // The text ends in a space, so a test can append further attributes directly.
    const char* const images = "orientation='horizontal' image='track.png' "
                               "thumb_image='thumb.png' ";
};

TEST_F(SliderElements, SizeIsTheFittedSizeUnlessWidthOrHeightIsGiven)
{
    const std::string sliders[] = {"", "height='40'", "width='200'", "width='200' height='30'",
                                   "margin_before='5' margin_after='3'"};
    std::string skin;
    for (const std::string& extra : sliders)
    {
        skin += "<IMAGE_PARAM_SLIDER param_id='gain' " + std::string(images) + extra + "/>";
    }
    ASSERT_TRUE(Build(skin));
    LayOut();
    // The fitted width is the track of 100 plus 5 at each end, 110, and the height is the thumb's
    // 20. A given side replaces only its own number. Margins of 5 and 3 shorten the track to 92,
    // so the width becomes 102.
    const TSize expected[] = {{110, 20}, {110, 40}, {200, 20}, {200, 30}, {102, 20}};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        ASSERT_NE(nullptr, Slider(i));
        EXPECT_EQ(expected[i], ContentSize(*Slider(i))) << sliders[i];
    }
    // The drag follows the track between its margins.
    EXPECT_EQ(100.0f, Slider(0)->GetSliderKeyboardControl().GetPixelRange());
    // The thumb's centre travels 100 - 5 - 3 = 92 pixels, while the overhang of the thumb counts
    // for the size but not for the drag.
    EXPECT_EQ(92.0f, Slider(4)->GetSliderKeyboardControl().GetPixelRange());
}

TEST_F(SliderElements, GivenPixelRangeStandsUntilTheTrackIsResized)
{
    ASSERT_TRUE(
        Build("<IMAGE_PARAM_SLIDER param_id='gain' " + std::string(images) + "pixel_range='77'/>"));
    LayOut();
    W::CSkinLinearParamSlider* slider = Slider();
    // The layout pass alone does not replace the given range; only the new size set below does.
    EXPECT_EQ(77.0f, slider->GetSliderKeyboardControl().GetPixelRange());
    slider->GetContentGraphics()->SetSize(Core::C2DPoint(150, 20));
    // From the new width of 150 the overhang of 5 on either side is taken off, leaving 140.
    EXPECT_EQ(140.0f, slider->GetSliderKeyboardControl().GetPixelRange());
}

TEST_F(SliderElements, PositionsAreContinuousUnlessCounted)
{
    ASSERT_TRUE(Build("<IMAGE_PARAM_SLIDER param_id='gain'/>"
                      "<IMAGE_PARAM_SLIDER param_id='gain' positions_count='5'/>"));
    // A count of -1 means that the slider moves without steps. Unlike a knob, it takes no count of
    // positions from its images.
    EXPECT_EQ(-1, Slider(0)->GetParamControl().GetPositionsCount());
    EXPECT_EQ(5, Slider(1)->GetParamControl().GetPositionsCount());
    EXPECT_FALSE(Slider(0)->GetGraphics().GetTrackDrawer().IsHorizontal());
    Slider(0)->GetParamControl().SetPosition(0.75f);
    EXPECT_FLOAT_EQ(7.5f, Param("gain")->GetValue());
}

TEST_F(SliderElements, ValueSideImagesComeFromTheSelectedNames)
{
    ASSERT_TRUE(Build("<IMAGE_PARAM_SLIDER param_id='gain' " + std::string(images) +
                      "image_selected='value.png' image_selected_hover='value_hover.png' "
                      "thumb_image_disabled='thumb.png'/>"));
    W::CMultiBitmapLinearDrawer& track = Slider()->GetGraphics().GetTrackDrawer();
    EXPECT_EQ(TSize(100, 10), Size(track.GetUnselectedCatalog().GetImageSize(1)));
    // The hover picture was given only for the selected side, and the unselected side does not
    // borrow it: its entry stays 0 x 0.
    EXPECT_EQ(TSize(0, 0), Size(track.GetUnselectedCatalog().GetImageSize(3)));
    EXPECT_EQ(TSize(100, 10), Size(track.GetSelectedCatalog().GetImageSize(1)));
    EXPECT_EQ(TSize(100, 12), Size(track.GetSelectedCatalog().GetImageSize(3)));
    const Graphics::CDynamicImageCatalog& thumb =
        Slider()->GetGraphics().GetThumbDrawer().GetCatalog();
    EXPECT_EQ(TSize(11, 20), Size(thumb.GetImageSize(1)));
    // Entry 0 is the disabled picture and entry 1 the normal one. Both come from thumb.png here,
    // so their sizes agree, while entry 2 was not given and is empty.
    EXPECT_EQ(TSize(11, 20), Size(thumb.GetImageSize(0)));
    EXPECT_EQ(TSize(0, 0), Size(thumb.GetImageSize(2)));
}

TEST_F(SliderElements, AnchorsAreReadFromTheirAttributes)
{
    ASSERT_TRUE(Build("<IMAGE_PARAM_SLIDER param_id='gain' h_center='3' v_center='4' "
                      "thumb_h_center='5' thumb_v_center='6'/>"
                      "<IMAGE_PARAM_SLIDER param_id='gain'/>"));
    EXPECT_EQ(TSize(3, 4), Size(Slider(0)->GetGraphics().GetTrackAnchorSetting()));
    EXPECT_EQ(TSize(5, 6), Size(Slider(0)->GetGraphics().GetThumbAnchorSetting()));
    // A setting of -1 means that no anchor was given, which is kept apart from 0, a real position
    // at the edge.
    EXPECT_EQ(TSize(-1, -1), Size(Slider(1)->GetGraphics().GetTrackAnchorSetting()));
    EXPECT_EQ(TSize(-1, -1), Size(Slider(1)->GetGraphics().GetThumbAnchorSetting()));
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
