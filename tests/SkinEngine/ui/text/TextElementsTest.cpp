/*
 * Feeds small skin fragments with text, image and action button elements to the parser and checks
 * the widgets, layout cells, model objects and messages that come out. Three fixtures prepare what
 * the fragments refer to: exposed model ids, picture files, or actions placed in the model. A test
 * then calls Parse and looks up widgets by their place among the widget elements, but cells by
 * their place among the PROBE children, so the two indices can differ. The preparations come
 * before Parse, because Parse resolves the references and reports those it cannot resolve.
 */
#include "datamodel/Objects/CAction.h"
#include "graphics/CTextFormat.h"
#include "gui/LightWidgets/CBitmapLightWidget.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "guiwidgets/CGUIImageActionButton.h"
#include "guiwidgets/CGUIImageGroupBox.h"
#include "guiwidgets/CGUIInvisibleActionButton.h"
#include "guiwidgets/CGUIParamTextControl.h"
#include "guiwidgets/CGUIParamTextWidget.h"
#include "guiwidgets/CGUIStringEditableViewer.h"
#include "guiwidgets/CGUIStringViewer.h"
#include "tests/SkinEngine/ui/grids/UIElementsFixture.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::GUIWidgets::CGUIImageActionButton;
using DataModel::GUIWidgets::CGUIImageGroupBox;
using DataModel::GUIWidgets::CGUIInvisibleActionButton;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUIParamTextWidget;
using DataModel::GUIWidgets::CGUIStringEditableViewer;
using DataModel::GUIWidgets::CGUIStringViewer;
using DataModel::GUIWidgets::Tests::CGestures;
using DataModel::GUIWidgets::Tests::CKeyEvent;
using GUI::LightWidgets::CBitmapLightWidget;
using GUI::LightWidgets::CTextLightWidget;

// It must measure wider than 100 pixels, which the first test asserts; otherwise width='100' would
// not force a wrap.
const char* const kLongText = "the quick brown fox jumps over the lazy dog once again";

// Tests that need the string 's' or the parameter 'p' put Model() in front of their elements; a
// fragment without it has neither object.
class TextElements : public CUIElementsFixture
{
protected:
    void SetUp() override
    {
        CUIElementsFixture::SetUp();
        // Exposing the ids before the test body parses makes the model create these objects, so
        // that Find and Param can return them later.
        Expose({"s", "p"});
    }

    // The default 2.5 lies a quarter of the way through the range 0 to 10, so half the range added
    // to it gives 7.5, which is still below the maximum.
    static std::string Model()
    {
        return "<MODEL><STRING id='s' default='from model'/>"
               "<PARAM id='p' min='0' max='10' default='2.5' unit='Hz'/></MODEL>";
    }
};

TEST_F(TextElements, TextWithoutWidthIsOneUnwrappedLineAsLargeAsItsText)
{
    // Both elements ask for word_break, so the width attribute is the one difference that decides
    // about wrapping.
    ASSERT_TRUE(Parse(std::string("<TEXT value='") + kLongText +
                      "' word_break='true'><PROBE/></TEXT>"
                      "<TEXT value='" +
                      kLongText + "' word_break='true' width='100'><PROBE/></TEXT>"));
    auto* line = Widget<CTextLightWidget>(0);
    auto* wrapped = Widget<CTextLightWidget>(1);
    ASSERT_NE(nullptr, line);
    ASSERT_NE(nullptr, wrapped);
    EXPECT_STREQ(kLongText, line->GetText().GetValue());

    // Measured with a width of 0, the text has no wrapping limit. The cell has to take exactly
    // this size on both sides.
    const Core::C2DSize measured = line->GetDrawer().MeasureText(0, nullptr);
    EXPECT_GT(measured.width, 100);
    EXPECT_EQ(measured.width, Cell(0).GetPreferredSize().width);
    EXPECT_EQ(measured.height, Cell(0).GetPreferredSize().height);
    EXPECT_EQ(0, line->GetDrawer().GetTextFormat().flags & Graphics::CTextFormat::kWordBreak)
        << "a text without a width is never wrapped";
    // A cell that does not fit keeps its own size instead of following the space around it.
    EXPECT_FALSE(Cell(0).IsFitWidth());
    EXPECT_FALSE(Cell(0).IsFitHeight());
    EXPECT_FALSE(line->IsMouseSensitive());

    EXPECT_NE(0, wrapped->GetDrawer().GetTextFormat().flags & Graphics::CTextFormat::kWordBreak);
    // The preferred width is the attribute's 100, not the measured length of the text.
    EXPECT_EQ(100, Cell(1).GetPreferredSize().width);
}

TEST_F(TextElements, TextTakesTheInheritedStyleAndItsOwnAlignment)
{
    // The first element names no colour and gets the inherited one, while the second replaces it
    // with its own. Multiline is set on the second alone, so the first shows that a single line is
    // the default.
    ASSERT_TRUE(Parse("<TEXT value='a' text_h_align='left' text_v_align='bottom'/>"
                      "<TEXT value='b' text_color='#ff0000' multiline='true'/>"));
    Graphics::CTextDrawer& first = Widget<CTextLightWidget>(0)->GetDrawer();
    EXPECT_TRUE(Graphics::CColor(0x10, 0x20, 0x30) == first.GetTextColor());
    EXPECT_EQ(Core::Align::kLeft, first.GetTextFormat().horizontalAlign);
    EXPECT_EQ(Core::Align::kBottom, first.GetTextFormat().verticalAlign);
    EXPECT_TRUE(first.GetTextFormat().IsSingleLine());
    Graphics::CTextDrawer& second = Widget<CTextLightWidget>(1)->GetDrawer();
    EXPECT_TRUE(Graphics::CColor(255, 0, 0) == second.GetTextColor());
    EXPECT_FALSE(second.GetTextFormat().IsSingleLine());
}

TEST_F(TextElements, TextOfAStringShowsTheStringAndIgnoresValue)
{
    // Only the second TEXT has a PROBE, so its cell is Cell(0) although its widget is Widget(1).
    ASSERT_TRUE(Parse(Model() + "<TEXT string_id='s' value='ignored'/><TEXT><PROBE/></TEXT>"));
    auto* viewer = Widget<CGUIStringViewer>(0);
    ASSERT_NE(nullptr, viewer);
    EXPECT_STREQ("from model", viewer->GetStringViewer().GetValue());
    // No second parse is needed: the viewer follows the model object, so a later change shows at
    // once.
    Find<TStringObject>("s")->SetValue("changed");
    EXPECT_STREQ("changed", viewer->GetStringViewer().GetValue());

    auto* empty = Widget<CTextLightWidget>(1);
    ASSERT_NE(nullptr, empty);
    EXPECT_STREQ("", empty->GetText().GetValue());
    const Core::C2DSize measured = empty->GetDrawer().MeasureText(0, nullptr);
    // The height for an empty text is whatever the drawer measures for it, so no fixed number is
    // expected here.
    EXPECT_EQ(measured.height, Cell(0).GetPreferredSize().height);

    // Unloaded, the viewer shows the placeholder again, not the released string.
    data.Disconnect();
    EXPECT_STRNE("changed", viewer->GetStringViewer().GetValue());
}

TEST_F(TextElements, TextFieldEditsItsStringAndCapturesTheSkinWhileEditing)
{
    ASSERT_TRUE(Parse(Model() + "<TEXT_FIELD string_id='s'/>"));
    auto* field = Widget<CGUIStringEditableViewer>();
    ASSERT_NE(nullptr, field);
    EXPECT_TRUE(field->IsMouseSensitive());
    EXPECT_STREQ("from model", field->GetStringControl().GetValue());

    // An edit runs between BeginCapture and EndCapture, and the skin counts as captured from the
    // first call to the second. The new text is given to the field's control and has to arrive in
    // the model string.
    field->GetStringControl().BeginCapture();
    EXPECT_TRUE(data.IsCaptured());
    field->GetStringControl().SetValue("typed");
    field->GetStringControl().EndCapture();
    EXPECT_FALSE(data.IsCaptured());
    EXPECT_STREQ("typed", Find<TStringObject>("s")->GetValue());
}

TEST_F(TextElements, ParamTextShowsTheValueInItsFormatAndIsSizedOnlyWithAWidth)
{
    // The third element is there for its rejected format and has no PROBE, so the cell indices
    // stop at 1 while the widget indices go up to 2.
    ASSERT_TRUE(Parse(
        Model() +
        "<PARAM_TEXT param_id='p' value_format='.3' content='{value} {unit}'><PROBE/></PARAM_TEXT>"
        "<PARAM_TEXT param_id='p' width='60'><PROBE/></PARAM_TEXT>"
        "<PARAM_TEXT param_id='p' value_format='x'/>"));
    auto* text = Widget<CGUIParamTextWidget>(0);
    ASSERT_NE(nullptr, text);
    // The format '.3' gives three decimals and the content pattern adds the unit, so 2.5 with 'Hz'
    // becomes "2.500 Hz".
    EXPECT_STREQ("2.500 Hz", text->GetTextViewer().GetValue());
    Param("p")->SetValue(7.0f);
    EXPECT_STREQ("7.000 Hz", text->GetTextViewer().GetValue());
    EXPECT_FALSE(text->IsMouseSensitive());
    EXPECT_FALSE(Cell(0).IsFitWidth());
    EXPECT_FALSE(Cell(0).IsFitHeight());

    auto* sized = Widget<CGUIParamTextWidget>(1);
    ASSERT_NE(nullptr, sized);
    EXPECT_EQ(60, Cell(1).GetPreferredSize().width);
    // With a width given, the height is the one measured for a text laid out within 60 pixels, not
    // the height of the unlimited text.
    EXPECT_EQ(sized->GetTextDrawer().MeasureText(60, nullptr).height,
              Cell(1).GetPreferredSize().height);

    // A rejected format is only a warning: the default stays and the parse succeeds.
    ASSERT_EQ(1u, Warnings().size());
    EXPECT_NE(std::string::npos, Warnings()[0].find("'x' : Invalid value format. Using default."));
    // The fallback shows one decimal, the same precision as value_format='.1'.
    EXPECT_STREQ("%.1f",
                 Widget<CGUIParamTextWidget>(2)->GetTextViewer().GetFormatter().GetFormat());
}

TEST_F(TextElements, ParamTextControlStateColoursFallBackInTurn)
{
    const Graphics::CColor text(0x10, 0x20, 0x30);
    const Graphics::CColor green(0, 255, 0);
    // The first control sets the hover colour alone and shows the fallbacks. The second sets all
    // four attributes, so that no state with an attribute of its own may fall back.
    ASSERT_TRUE(Parse(Model() + "<PARAM_TEXT_CONTROL param_id='p' text_color_hover='#00ff00'/>"
                                "<PARAM_TEXT_CONTROL param_id='p' text_color_disabled='#010101' "
                                "text_color_hover='#020202' text_color_focus='#030303' "
                                "text_color_pushed='#040404'/>"));
    auto* control = Widget<CGUIParamTextControl>(0);
    ASSERT_NE(nullptr, control);
    const auto& graphics = control->GetGraphics();
    // States 1 and 0 have no colour of their own here and take the text colour. States 2 and 4
    // lack one too, but they take the hover colour given to state 3.
    EXPECT_TRUE(text == graphics.GetStateTextColor(1));
    EXPECT_TRUE(text == graphics.GetStateTextColor(0));
    EXPECT_TRUE(green == graphics.GetStateTextColor(3));
    EXPECT_TRUE(green == graphics.GetStateTextColor(2));
    EXPECT_TRUE(green == graphics.GetStateTextColor(4));

    const auto& all = Widget<CGUIParamTextControl>(1)->GetGraphics();
    for (int state = 0; state < 5; ++state)
    {
        // The index is the state and the entry is the grey level of its attribute: state 2 expects
        // 3, from the focus colour #030303, and state 3 expects 2, from the hover colour #020202.
        // The 0 at state 1 is a filler, because that state has no attribute in the markup and is
        // compared with the text colour.
        const unsigned char levels[] = {1, 0, 3, 2, 4};
        const unsigned char level = levels[state];
        const Graphics::CColor expected = state == 1 ? text : Graphics::CColor(level, level, level);
        EXPECT_TRUE(expected == all.GetStateTextColor(state)) << state;
    }
}

TEST_F(TextElements, ParamTextControlDrivesItsParameterAndPublishesItsPosition)
{
    // The control publishes its position under its own id, so this name has to be exposed in
    // addition to 's' and 'p', and before the parse.
    Expose({"t.value"});
    ASSERT_TRUE(
        Parse(Model() +
              "<PARAM_TEXT_CONTROL id='t' param_id='p' value_format='.1' content='{value} {unit}' "
              "orientation='horizontal' pixel_range='100'/>"));
    auto* control = Widget<CGUIParamTextControl>();
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(control->IsMouseSensitive());
    EXPECT_STREQ("2.5 Hz", control->GetTextViewer().GetValue());

    // A horizontal drag of half the pixel range moves the value by half the range.
    CGestures gestures(*control);
    // The pointer travels from 1 to 51, which is 50 of the 100 pixels and so 5 of the range of 10:
    // 2.5 + 5 = 7.5. The second coordinate stays at 1, so the horizontal movement alone makes the
    // change.
    gestures.Enter(1, 1);
    gestures.Press(1, 1);
    gestures.Drag(51, 1);
    gestures.Release(51, 1);
    EXPECT_NEAR(7.5f, Param("p")->GetValue(), 0.01f);
    EXPECT_STREQ("7.5 Hz", control->GetTextViewer().GetValue());

    TParamObject* position = Param("t.value");
    ASSERT_NE(nullptr, position);
    // The position is the value scaled to the parameter's range: 7.5 of 0 to 10 gives 0.75.
    EXPECT_NEAR(0.75f, position->GetValue(), 0.01f);
    // The link also works backwards: writing position 0 moves the parameter to its minimum.
    position->SetValue(0.0f);
    EXPECT_FLOAT_EQ(0.0f, Param("p")->GetValue());
}

TEST_F(TextElements, AnUnknownParameterIsReportedAndTheWidgetStaysOnThePlaceholder)
{
    // The id 'nothing' names no object, and 'p' exists but is a parameter where a string is
    // wanted. Each mistake adds one error and the parse fails, yet both widgets are still made.
    EXPECT_FALSE(Parse(Model() + "<PARAM_TEXT param_id='nothing'/><TEXT string_id='p'/>"));
    EXPECT_EQ(2u, Errors().size()) << "the unknown id and the wrong kind";
    EXPECT_EQ(2u, Widgets().size());
    // Comparing addresses shows that the viewer holds the model's default parameter and not a null
    // pointer.
    EXPECT_EQ(&data.GetModel().GetDefaultParam(),
              Widget<CGUIParamTextWidget>(0)->GetTextViewer().GetParam());
}

TEST_F(TextElements, ElementsWithoutTheirBindingAttributeStayOnThePlaceholders)
{
    // There is no MODEL here at all. Unlike an unknown id, an absent binding attribute is not an
    // error, so the parse succeeds.
    ASSERT_TRUE(Parse("<TEXT_FIELD/><PARAM_TEXT/><PARAM_TEXT_CONTROL/><IMAGE_ACTION_BUTTON/>"
                      "<INVISIBLE_ACTION_BUTTON/><RULER/><CURVE_GRID/><CURVE_XSCALE/>"
                      "<CURVE_YSCALE/>"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(9u, Widgets().size());
    // Index 1 is PARAM_TEXT, and index 4 further down is INVISIBLE_ACTION_BUTTON, counted in the
    // order of the markup.
    EXPECT_EQ(&data.GetModel().GetDefaultParam(),
              Widget<CGUIParamTextWidget>(1)->GetTextViewer().GetParam());
    auto* button = Widget<CGUIInvisibleActionButton>(4);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(&data.GetModel().GetDefaultAction(), &button->GetAction().Get());
    // The placeholder action does nothing when the button is pressed.
    CGestures(*button).Key(CKeyEvent(GUI::kKeyReturn));
}

// The picture sizes written here, such as 12 by 8 for pic.png and 4 by 4 for corner.png, are the
// source of the numbers expected in the tests below.
class ImageElements : public CUIElementsFixture
{
protected:
    void SetUp() override
    {
        CUIElementsFixture::SetUp();
        WriteImage("pic.png", 12, 8);
        WriteImage("big.png", 20, 10);
        WriteImage("corner.png", 4, 4);
    }
};

TEST_F(ImageElements, ImageKeepsItsPictureSizeUnlessTiled)
{
    // Each row holds IMAGE attributes and their expected effect. A side fits its surroundings when
    // repeat is 'true' and that side has no size of its own. Stretch selects draw mode 2 even next
    // to repeat, but alone it does not make the cell fit. For example, repeat='true' width='30'
    // tiles at a fixed width of 30, while the height still fits and prefers the picture's 8.
    struct
    {
        const char* attributes;
        int mode;
        bool fitWidth, fitHeight;
        int width, height;
    } const cases[] = {
        {"", 0, false, false, 12, 8},
        {"repeat='true'", 1, true, true, 12, 8},
        {"repeat='true' stretch='true'", 2, true, true, 12, 8},
        {"stretch='true'", 2, false, false, 12, 8},
        {"repeat='true' width='30'", 1, false, true, 30, 8},
        {"width='30' height='5'", 0, false, false, 30, 5},
        {"repeat='True'", 0, false, false, 12, 8},
    };
    // Each case begins with a restart, because Widget() and Cell() are read without an index. The
    // last row shows that the value is case sensitive: 'True' does not switch tiling on.
    for (const auto& entry : cases)
    {
        Restart();
        ASSERT_TRUE(
            Parse(std::string("<IMAGE image='pic.png' ") + entry.attributes + "><PROBE/></IMAGE>"))
            << entry.attributes;
        auto* image = Widget<CBitmapLightWidget>();
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(entry.mode, image->GetImageGraphics().GetDrawMode()) << entry.attributes;
        // The picture itself stays 12 pixels wide in every row, even where the cell prefers 30.
        EXPECT_EQ(12, image->GetImageGraphics().GetImageSize().width) << entry.attributes;
        EXPECT_EQ(entry.fitWidth, Cell().IsFitWidth()) << entry.attributes;
        EXPECT_EQ(entry.fitHeight, Cell().IsFitHeight()) << entry.attributes;
        EXPECT_EQ(entry.width, Cell().GetPreferredSize().width) << entry.attributes;
        EXPECT_EQ(entry.height, Cell().GetPreferredSize().height) << entry.attributes;
        EXPECT_FALSE(image->IsMouseSensitive());
    }
}

TEST_F(ImageElements, AMissingPictureLeavesAnEmptyImage)
{
    // The first element names a file that was not written and the second names none. Both end up
    // with an empty picture, and neither counts as an error.
    ASSERT_TRUE(Parse("<IMAGE image='absent.png'><PROBE/></IMAGE><IMAGE><PROBE/></IMAGE>"));
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(0, ContentSize(*Widgets().at(i)).x) << i;
        EXPECT_EQ(0, Cell(i).GetPreferredSize().width) << i;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ImageElements, GroupBoxIsResizedOnlyWhenBothSidesAreGiven)
{
    // All nine pieces use the same 4 by 4 picture, so each corner takes 4 pixels in the sums
    // below.
    const std::string images = "image_top_left='corner.png' image_top_right='corner.png' "
                               "image_bottom_left='corner.png' image_bottom_right='corner.png' "
                               "image_top='corner.png' image_bottom='corner.png' "
                               "image_left='corner.png' image_right='corner.png' "
                               "image_center='corner.png'";
    ASSERT_TRUE(Parse("<IMAGE_GROUP_BOX " + images + " width='200' height='100'><PROBE/>" +
                      "</IMAGE_GROUP_BOX><IMAGE_GROUP_BOX " + images +
                      " width='200'><PROBE/></IMAGE_GROUP_BOX>"));
    auto* framed = Widget<CGUIImageGroupBox>(0);
    ASSERT_NE(nullptr, framed);
    EXPECT_EQ(200, ContentSize(*framed).x);
    EXPECT_EQ(100, ContentSize(*framed).y);
    // The bottom right corner starts one corner size before the far edges: 200 - 4 = 196 across
    // and 100 - 4 = 96 down.
    const auto& graphics = framed->GetGraphics();
    EXPECT_EQ(
        196,
        graphics.GetElementPosition(DataModel::GUIWidgets::CImageGroupBoxGraphics::BottomRight).x);
    EXPECT_EQ(
        96,
        graphics.GetElementPosition(DataModel::GUIWidgets::CImageGroupBoxGraphics::BottomRight).y);
    EXPECT_EQ(
        4, graphics.GetElementSize(DataModel::GUIWidgets::CImageGroupBoxGraphics::TopLeft).width);
    EXPECT_FALSE(Cell(0).IsFitWidth());
    EXPECT_FALSE(Cell(0).IsFitHeight());

    auto* wide = Widget<CGUIImageGroupBox>(1);
    ASSERT_NE(nullptr, wide);
    EXPECT_FALSE(Cell(1).IsFitWidth());
    // The height was left out, so the cell may follow its surroundings in that direction alone.
    EXPECT_TRUE(Cell(1).IsFitHeight());
    EXPECT_EQ(200, Cell(1).GetPreferredSize().width);
    EXPECT_FALSE(wide->IsMouseSensitive());
}

// Two counting commands stand behind the actions 'run' and 'other', so a test can tell which
// action a key press has reached.
class ActionButtons : public CUIElementsFixture
{
protected:
    void SetUp() override
    {
        CUIElementsFixture::SetUp();
        WriteImage("pic.png", 12, 8);
        WriteImage("big.png", 20, 10);
        run.GetInfo().SetName("Run");
        other.GetInfo().SetName("Other");
        // The model is given the addresses of members of this fixture, so these have to stay alive
        // for as long as a button can use them.
        data.GetModel().AddAction("run", &run, 0);
        data.GetModel().AddAction("other", &other, 0);
    }

    // The buttons let go of the actions before the actions go.
    ~ActionButtons() override { data.Unload(); }

    struct CCount : public Core::ICommand
    {
        void Execute() override { ++count; }
        int count = 0;
    };

    // Triggers a button by key, which needs no pointer position and so works whatever size the
    // button has.
    static void PressReturn(GUI::ILightWidget& widget)
    {
        CGestures(widget).Key(CKeyEvent(GUI::kKeyReturn));
    }

    // The commands are declared before the actions that hold their addresses, so they are built
    // first and destroyed last. All four members go before those of the base class, including
    // data, which is why the destructor unloads first.
    CCount runs;
    CCount others;
    DataModel::Objects::CAction run{&runs, 0};
    DataModel::Objects::CAction other{&others, 0};
};

TEST_F(ActionButtons, ImageActionButtonRunsItsActionAndPrefersActionOverActionId)
{
    Expose({"b.pushed"});
    // The first button names a different action in each attribute, so the outcome shows that
    // action wins over action_id. The second shows that action_id works when it stands alone.
    ASSERT_TRUE(Parse("<IMAGE_ACTION_BUTTON id='b' action='run' action_id='other' image='pic.png' "
                      "image_pushed='big.png'><PROBE/></IMAGE_ACTION_BUTTON>"
                      "<IMAGE_ACTION_BUTTON action_id='other' image='pic.png'/>"));
    EXPECT_TRUE(Errors().empty());
    auto* button = Widget<CGUIImageActionButton>(0);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(&run, &button->GetAction().Get());
    EXPECT_TRUE(button->IsMouseSensitive());
    // The size of the largest state picture.
    EXPECT_EQ(20, Cell().GetPreferredSize().width);
    // The pushed picture of 20 by 10 is larger than the normal one of 12 by 8 on both sides, so it
    // sets the whole size.
    EXPECT_EQ(10, Cell().GetPreferredSize().height);
    EXPECT_FALSE(Cell().IsFitWidth());

    PressReturn(*button);
    EXPECT_EQ(1, runs.count);
    EXPECT_EQ(0, others.count);
    PressReturn(*Widget<CGUIImageActionButton>(1));
    EXPECT_EQ(1, others.count);

    TConstParamObject* pushed = ConstParam("b.pushed");
    ASSERT_NE(nullptr, pushed);
    // The exported state reaches up to 2, so it is not limited to the values 0 and 1.
    EXPECT_FLOAT_EQ(2.0f, pushed->GetInfo().GetMax());

    // A disabled action disables its button.
    run.SetEnabled(false);
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(ActionButtons, InvisibleActionButtonIsSizedByItsAttributes)
{
    // This button has no picture, so its attributes are the source of its size. The first one
    // leaves the height out, the second gives a negative width.
    ASSERT_TRUE(Parse("<INVISIBLE_ACTION_BUTTON action='run' width='40'><PROBE/>"
                      "</INVISIBLE_ACTION_BUTTON>"
                      "<INVISIBLE_ACTION_BUTTON action='run' width='-5' height='10'><PROBE/>"
                      "</INVISIBLE_ACTION_BUTTON>"));
    auto* button = Widget<CGUIInvisibleActionButton>(0);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(button->IsMouseSensitive());
    EXPECT_EQ(40, Cell(0).GetPreferredSize().width);
    EXPECT_FALSE(Cell(0).IsFitWidth());
    EXPECT_TRUE(Cell(0).IsFitHeight());
    // A width of -5 becomes 0 instead of a negative size.
    EXPECT_EQ(0, Cell(1).GetPreferredSize().width);
    EXPECT_FALSE(Cell(1).IsFitWidth()) << "a given width, even negative, does not follow";
    EXPECT_EQ(10, Cell(1).GetPreferredSize().height);

    PressReturn(*button);
    EXPECT_EQ(1, runs.count);
}

TEST_F(ActionButtons, AnUnknownActionFailsTheParseAndTheButtonDoesNothing)
{
    // The faulty button comes first, so the second one shows that building goes on after the
    // error.
    EXPECT_FALSE(Parse("<INVISIBLE_ACTION_BUTTON action='missing'/>"
                       "<IMAGE_ACTION_BUTTON action='run' image='pic.png'/>"));
    ASSERT_EQ(1u, Errors().size());
    EXPECT_EQ("missing: Unknown identifier (object does not exist).", Errors()[0]);
    auto* button = Widget<CGUIInvisibleActionButton>(0);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(&data.GetModel().GetDefaultAction(), &button->GetAction().Get());
    auto* bound = Widget<CGUIImageActionButton>(1);
    ASSERT_NE(nullptr, bound);
    // Both buttons are pressed, but the run count below reaches just 1, so the unbound button did
    // not reach that action.
    PressReturn(*button);
    PressReturn(*bound);
    EXPECT_EQ(1, runs.count) << "the other button is still bound";

    // Unloaded, the buttons are back on the placeholder action.
    data.Disconnect();
    EXPECT_EQ(&data.GetModel().GetDefaultAction(), &bound->GetAction().Get());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
