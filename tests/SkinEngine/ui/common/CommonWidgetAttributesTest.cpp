/*
 * Checks how the elements handler turns shared attributes into cursors, opacity, buffering, text
 * style, tooltip fonts and published widget states. A test stores a callback in probe and parses a
 * small skin with PROBE elements; the callback receives the attributes while the handler is in the
 * state of that element, and passes them to one of the handler's Apply functions. The test then
 * reads back the widget, drawer or tooltip, the parameters in the model, or the warnings in the
 * log. Published parameters refer to widgets owned by the tests, so they are disconnected before
 * those widgets go.
 */
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/ICommand.h"
#include "datamodel/CCaptureText.h"
#include "graphics/CColorDrawer.h"
#include "graphics/CTextDrawer.h"
#include "graphics/DefaultFont.h"
#include "gui/CIsolationWidget.h"
#include "gui/EStandardCursor.h"
#include "gui/ICursor.h"
#include "gui/LightWidgets/CGraphicsLightWidget.h"
#include "gui/Widgets/CTooltip.h"
#include "guiwidgets/CPushableWidgetState.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"

#include <memory>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using GUI::LightWidgets::CGraphicsLightWidget;

// A tooltip whose font can be read back.
class CInspectableTooltip : public GUI::Widgets::CTooltip
{
public:
    const Graphics::IFont* Font() const { return font; }
};

class CommonAttributes : public CBuilderFixture
{
protected:
    void SetUp() override
    {
        // The skin data owns the root and the cells that nested elements add to it.
        root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        // Elements around a PROBE, such as COLUMN, place their cells in the group cell of this
        // state, so it is set before anything is parsed.
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        handler.SetBaseState(base);
    }

    std::vector<std::string> Warnings() const { return Messages(log, 1); }

    // Runs f on the attributes of one PROBE element inside the given ancestors.
    bool Probe(const std::string& element,
               std::function<bool(const Containers::IConstNamedAttributes&)> f,
               const std::string& before = "", const std::string& after = "")
    {
        // The callback is stored before parsing, as it runs from within Parse. Its answer counts
        // towards the result: when f returns false, the parse fails and Probe returns false. It
        // stays stored afterwards together with the references it captured, so the next test step
        // has to replace it before parsing another PROBE.
        probe = std::move(f);
        return Parse(before + "<PROBE " + element + "/>" + after);
    }

    // Gives nil for a missing cursor, so that a comparison fails instead of reading through a null
    // pointer.
    id Handle(const GUI::ICursor* cursor) const
    {
        return cursor != nullptr ? cursor->GetSystemHandle() : nil;
    }

    Layout::CGroupLayoutCell* root = nullptr;
};

TEST_F(CommonAttributes, SystemCursorsAreNamedAfterTheirPrefixWhateverFolderPrecedesIt)
{
    std::unique_ptr<GUI::ICursor> hand(GUI::CreateStandardCursor(GUI::kHandCursor));
    std::unique_ptr<GUI::ICursor> beam(GUI::CreateStandardCursor(GUI::kIBeamCursor));
    std::unique_ptr<GUI::ICursor> arrow(GUI::CreateStandardCursor(GUI::kNormalCursor));
    // If hand and arrow shared a handle, the comparisons below could pass with the wrong cursor.
    ASSERT_NE(Handle(hand.get()), Handle(arrow.get()));
    // In the second value the text before "system::" is ignored and Ibeam alone selects the
    // cursor.
    struct
    {
        const char* value;
        id expected;
    } const cases[] = {{"system::hand", Handle(hand.get())},
                       {"cursors/system::Ibeam", Handle(beam.get())},
                       {"system::normal", Handle(arrow.get())}};
    for (const auto& entry : cases)
    {
        std::unique_ptr<GUI::ICursor> cursor;
        ASSERT_TRUE(Probe(std::string("cursor=\"") + entry.value + "\"",
                          [&](const Containers::IConstNamedAttributes& attributes)
                          {
                              // The caller owns the cursor that ApplyCursor returns, hence the
                              // reset into a unique_ptr.
                              cursor.reset(handler.ApplyCursor(attributes));
                              return true;
                          }));
        ASSERT_NE(cursor, nullptr) << entry.value;
        EXPECT_EQ(cursor->GetSystemHandle(), entry.expected) << entry.value;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(CommonAttributes, UnknownOrUnloadableCursorsWarnAndGiveNone)
{
    // The array starts with non-null dummies that are never dereferenced. A null found afterwards
    // therefore proves that the callback ran for that element and stored a null result.
    GUI::ICursor* cursors[3] = {reinterpret_cast<GUI::ICursor*>(1),
                                reinterpret_cast<GUI::ICursor*>(1),
                                reinterpret_cast<GUI::ICursor*>(1)};
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        const char* which = attributes.GetAttribute("n");
        // The attribute n holds one digit that picks the slot: "2" gives '2' - '0' = 2.
        cursors[which[0] - '0'] = handler.ApplyCursor(attributes);
        return true;
    };
    // System names are case-sensitive, so Hand is unknown although hand works above. The third
    // element has no cursor attribute: it gets null as well, but without a warning, which is why
    // three nulls come with two warnings.
    ASSERT_TRUE(Parse("<PROBE n=\"0\" cursor=\"system::Hand\"/>"
                      "<PROBE n=\"1\" cursor=\"pointer.cur\"/><PROBE n=\"2\"/>"));
    EXPECT_EQ(cursors[0], nullptr);
    EXPECT_EQ(cursors[1], nullptr);
    EXPECT_EQ(cursors[2], nullptr);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "'Hand': unknown system cursor. Using default cursor instead.");
    // The message has further text between the opening quote and the file name, so the test
    // compares the first character and the tail.
    const std::string suffix = "pointer.cur': could not load cursor. Using default cursor instead.";
    EXPECT_EQ(warnings[1].front(), '\'');
    // The size check protects the subtraction below: with a shorter message the unsigned result
    // would wrap around.
    ASSERT_GT(warnings[1].size(), suffix.size());
    EXPECT_EQ(warnings[1].substr(warnings[1].size() - suffix.size()), suffix) << warnings[1];
}

TEST_F(CommonAttributes, WidgetsKeepACopyOfTheElementCursor)
{
    CGraphicsLightWidget light(new Graphics::CColorDrawer(Graphics::CColor(), false), 1);
    ASSERT_TRUE(Probe("cursor=\"system::cross\" opacity=\"50%\"",
                      [&](const Containers::IConstNamedAttributes& attributes)
                      { return handler.ApplyLightWidgetAttributes(light, attributes); }));
    // A second cursor of the same kind is made for the comparison; the objects differ, so their
    // system handles are compared.
    std::unique_ptr<GUI::ICursor> cross(GUI::CreateStandardCursor(GUI::kCrossCursor));
    ASSERT_NE(light.GetCursor(), nullptr);
    EXPECT_EQ(light.GetCursor()->GetSystemHandle(), cross->GetSystemHandle());
    EXPECT_FLOAT_EQ(light.GetOpacity(), 0.5f);

    // No cursor attribute: the widget's cursor is left alone.
    ASSERT_TRUE(Probe("", [&](const Containers::IConstNamedAttributes& attributes)
                      { return handler.ApplyLightWidgetAttributes(light, attributes); }));
    ASSERT_NE(light.GetCursor(), nullptr);
    EXPECT_EQ(light.GetCursor()->GetSystemHandle(), cross->GetSystemHandle());
}

TEST_F(CommonAttributes, WidgetStatesArePublishedUnderTheirFullIdentifierWhenReferred)
{
    // A state is published when its full identifier is exposed, and this has to happen before the
    // attributes are applied.
    for (const char* id : {"w.mouse_over", "w.focus", "w.opacity"})
    {
        data.GetModel().GetExposure().AddExposure(id);
    }
    CGraphicsLightWidget light(new Graphics::CColorDrawer(Graphics::CColor(), false), 1);
    ASSERT_TRUE(Probe("id=\"w\" opacity=\"0.25\"",
                      [&](const Containers::IConstNamedAttributes& attributes)
                      { return handler.ApplyLightWidgetAttributes(light, attributes); }));
    TConstParamObject* mouseOver = Find<TConstParamObject>("w.mouse_over");
    ASSERT_NE(mouseOver, nullptr);
    // Looking for the writable type under the same identifier finds nothing, which shows that
    // mouse_over was published as a constant parameter. Opacity and focus below are found as
    // writable ones.
    EXPECT_EQ(Find<TParamObject>("w.mouse_over"), nullptr) << "read-only";
    EXPECT_STREQ(mouseOver->GetInfo().GetName(), "w.mouse_over");
    TParamObject* opacity = Find<TParamObject>("w.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_STREQ(opacity->GetInfo().GetName(), "w.opacity");
    // The attribute value becomes the default of the parameter, not just the widget's current
    // opacity.
    EXPECT_FLOAT_EQ(opacity->GetInfo().GetDefault(), 0.25f);
    // Writing the parameter has to reach the widget itself.
    opacity->SetValue(0.75f);
    EXPECT_FLOAT_EQ(light.GetOpacity(), 0.75f);
    TParamObject* focus = Find<TParamObject>("w.focus");
    ASSERT_NE(focus, nullptr);
    EXPECT_STREQ(focus->GetInfo().GetName(), "w.focus");
    // The widget is a local and goes before the skin data does, so the parameters published for it
    // are disconnected while it still exists.
    data.Disconnect();
}

TEST_F(CommonAttributes, NativeWidgetsChooseTheirBufferingFromThreeAttributes)
{
    // Without attributes the mode is 2. The type chooses between 1 for card and 0 for none, and
    // either of the other two attributes can switch buffering off: card with anti_flicker="no"
    // gives 0, and so does buffered="false" alone. With both set to true, card keeps its 1.
    struct
    {
        const char* attributes;
        int mode;
    } const cases[] = {
        {"", 2},
        {"offscreen_type=\"card\"", 1},
        {"offscreen_type=\"none\"", 0},
        {"offscreen_type=\"card\" anti_flicker=\"true\" buffered=\"true\"", 1},
        {"offscreen_type=\"card\" anti_flicker=\"no\"", 0},
        {"buffered=\"false\"", 0},
    };
    for (const auto& entry : cases)
    {
        // A new widget per case, so that a mode left by the previous case cannot hide an attribute
        // that had no effect.
        GUI::CIsolationWidget widget;
        ASSERT_TRUE(Probe(entry.attributes, [&](const Containers::IConstNamedAttributes& attributes)
                          { return handler.ApplyNativeWidgetAttributes(widget, attributes); }));
        EXPECT_EQ(widget.GetBufferingMode(), entry.mode) << entry.attributes;
    }
}

TEST_F(CommonAttributes, LightWidgetVisibilityFocusBufferingAndOpacity)
{
    // The words are not read alike: visible="no" leaves the widget visible and "false" hides it,
    // while auto_focus="yes" does switch focus on. When both buffering attributes are present,
    // buffered decides: "no" beats anti_flicker="true" in the last case, though anti_flicker alone
    // turns buffering on in the second. Opacity is limited to 0..1, so 2 gives 1 and -1 gives 0.
    struct
    {
        const char* attributes;
        bool visible, autoFocus, buffered;
        float opacity;
    } const cases[] = {
        {"", true, false, false, 1.0f},
        {"visible=\"no\" auto_focus=\"yes\" anti_flicker=\"true\" opacity=\"2\"", true, true, true,
         1.0f},
        {"visible=\"false\" buffered=\"true\" opacity=\"-1\"", false, false, true, 0.0f},
        {"buffered=\"no\" anti_flicker=\"true\" opacity=\"50%\"", true, false, false, 0.5f},
    };
    for (const auto& entry : cases)
    {
        CGraphicsLightWidget light(new Graphics::CColorDrawer(Graphics::CColor(), false), 1);
        ASSERT_TRUE(Probe(entry.attributes, [&](const Containers::IConstNamedAttributes& attributes)
                          { return handler.ApplyLightWidgetAttributes(light, attributes); }));
        EXPECT_EQ(light.IsVisible(), entry.visible) << entry.attributes;
        EXPECT_EQ(light.IsFocusOnMouseOver(), entry.autoFocus) << entry.attributes;
        EXPECT_EQ(light.IsBufferedDrawing(), entry.buffered) << entry.attributes;
        EXPECT_FLOAT_EQ(light.GetOpacity(), entry.opacity) << entry.attributes;
    }
}

TEST_F(CommonAttributes, TextAttributesGiveTheFormatAndTheInheritedStyle)
{
    using Graphics::CTextFormat;
    // Alignments count 0, 1, 2 from left or top to right or bottom, with the centre as default;
    // "Left" and "middle" are not recognised and fall back to 1. Word breaking needs
    // multiline="true": with "yes" the text stays on a single line.
    struct
    {
        const char* attributes;
        int flags, vAlign, hAlign;
    } const cases[] = {
        {"", CTextFormat::kSingleLine, 1, 1},
        {"multiline=\"true\" word_break=\"true\"", CTextFormat::kWordBreak, 1, 1},
        {"multiline=\"yes\" text_h_align=\"left\" text_v_align=\"top\"", CTextFormat::kSingleLine,
         0, 0},
        {"text_h_align=\"right\" text_v_align=\"bottom\"", CTextFormat::kSingleLine, 2, 2},
        {"text_h_align=\"Left\" text_v_align=\"middle\"", CTextFormat::kSingleLine, 1, 1},
    };
    for (const auto& entry : cases)
    {
        // The drawer is built on the text, so the text is declared first and outlives it.
        DataModel::CCaptureText text;
        Graphics::CTextDrawer drawer(text);
        int height = 0;
        ASSERT_TRUE(Probe(
            entry.attributes,
            [&](const Containers::IConstNamedAttributes& attributes)
            {
                // The font is read inside the callback because the style inherited from COLUMN is
                // current while its content is being parsed.
                height = handler.GetCurrentFont().GetHeight();
                return handler.ApplyTextAttributes(drawer, attributes);
            },
            "<COLUMN font_size=\"17\" text_color=\"#102030\">", "</COLUMN>"));
        const CTextFormat format = drawer.GetTextFormat();
        EXPECT_EQ(format.flags, entry.flags) << entry.attributes;
        EXPECT_EQ(format.verticalAlign, entry.vAlign) << entry.attributes;
        EXPECT_EQ(format.horizontalAlign, entry.hAlign) << entry.attributes;
        EXPECT_EQ(height, 17);
        // PROBE sets neither font nor colour, so the 17 and the colour #102030 can only have come
        // from the COLUMN around it.
        EXPECT_EQ(drawer.GetFont().GetHeight(), 17);
        EXPECT_TRUE(drawer.GetTextColor() == Graphics::CColor(0x10, 0x20, 0x30));
        EXPECT_TRUE(drawer.IsTransparent());
    }
}

TEST_F(CommonAttributes, TooltipFontsStartFromTheSystemFontNotTheInheritedOne)
{
    // The expected heights are derived from the system font at run time, as its size is not fixed
    // by the test.
    const int systemHeight = Graphics::GetDefaultFontDescription().GetHeight();
    CInspectableTooltip plain;
    CInspectableTooltip larger;
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        // One parse fills both tooltips; the presence of font_size tells the two elements apart.
        CInspectableTooltip& tooltip =
            attributes.GetAttribute("font_size") != nullptr ? larger : plain;
        handler.ApplyTooltipAttributes(tooltip, attributes);
        return true;
    };
    // The COLUMN style is a decoy: a tooltip starting from it would give height 31 and weight 700,
    // and "+3" would give 34 instead of the system height plus 3.
    ASSERT_TRUE(Parse("<COLUMN font_size=\"31\" font_weight=\"bold\"><PROBE/>"
                      "<PROBE font_size=\"+3\" font_style=\"italic\" background_color=\"#FFFFFF\" "
                      "delay_ms=\"200\" show_on_click=\"true\"/></COLUMN>"));
    ASSERT_NE(plain.Font(), nullptr);
    EXPECT_EQ(plain.Font()->GetHeight(), systemHeight);
    EXPECT_NE(plain.Font()->GetWeight(), 700);
    ASSERT_NE(larger.Font(), nullptr);
    EXPECT_EQ(larger.Font()->GetHeight(), systemHeight + 3);
    EXPECT_TRUE(larger.Font()->IsItalic());
}

// Adds a widget and a pushable state to the attribute fixture, for tests of ApplyPushedState. The
// state sits on the widget and the published parameter reads the state, so they are taken down in
// the opposite order: parameter, state, widget.
class PushedState : public CommonAttributes
{
protected:
    void SetUp() override
    {
        CommonAttributes::SetUp();
        state.reset(new DataModel::GUIWidgets::CPushableWidgetState(light));
    }
    void TearDown() override
    {
        // The published wrapper reads the state: it goes first.
        data.Disconnect();
        // TearDown runs before the members are destroyed, so state and light still exist while the
        // model drops its objects.
        data.GetModel().Clear();
    }

    // Returns false when ApplyPushedState refuses, since the answer of the callback passes through
    // Probe.
    bool Apply(const std::string& element)
    {
        return Probe(element, [this](const Containers::IConstNamedAttributes& attributes)
                     { return handler.ApplyPushedState(*state, attributes); });
    }

    // The state is declared after the widget it was built on, so it is destroyed before it.
    CGraphicsLightWidget light{new Graphics::CColorDrawer(Graphics::CColor(), false), 1};
    std::unique_ptr<DataModel::GUIWidgets::CPushableWidgetState> state;
};

TEST_F(PushedState, PublishedOnlyWhenReferredAndFollowsTheFlag)
{
    // With nothing referring to b.pushed the call succeeds and publishes nothing. For the same
    // reason the identifier is still free for the second Apply below.
    ASSERT_TRUE(Apply("id=\"b\""));
    EXPECT_EQ(Find<TConstParamObject>("b.pushed"), nullptr);

    data.GetModel().GetExposure().AddExposure("b.pushed");
    // Pushed before the parameter is made, so the first value read must come from the state and
    // not from a later change event.
    state->SetPushed(true);
    ASSERT_TRUE(Apply("id=\"b\""));
    TConstParamObject* pushed = Find<TConstParamObject>("b.pushed");
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(Find<TParamObject>("b.pushed"), nullptr) << "read-only";
    EXPECT_STREQ(pushed->GetInfo().GetName(), "Pushed");
    EXPECT_FLOAT_EQ(pushed->GetInfo().GetMin(), 0.0f);
    // The range runs to 2 although the flag itself reads 0 or 1.
    EXPECT_FLOAT_EQ(pushed->GetInfo().GetMax(), 2.0f);
    EXPECT_FLOAT_EQ(pushed->GetInfo().GetDefault(), static_cast<float>(state->GetValue()))
        << "the default is the state value, not the flag";
    EXPECT_FLOAT_EQ(pushed->GetValue(), 1.0f);
    // Counts the change events, to show that releasing the button raises exactly one.
    struct CCounter : Core::ICommand
    {
        void Execute() override { ++count; }
        int count = 0;
    } changes;
    pushed->GetValueChangedEventProvider().AddListener(&changes);
    state->SetPushed(false);
    EXPECT_FLOAT_EQ(pushed->GetValue(), 0.0f);
    EXPECT_EQ(changes.count, 1);
    // The counter lives on the stack, so it is removed before it goes out of scope; the parameter
    // stays in the model until TearDown.
    pushed->GetValueChangedEventProvider().RemoveListener(&changes);
    char* text = nullptr;
    ASSERT_NE(pushed->GetInfo().GetValueToText(), nullptr);
    // The converter allocates the text and returns it through the reference, which leaves the
    // delete[] to the caller.
    pushed->GetInfo().GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ(text, "down");
    delete[] text;
}

TEST_F(PushedState, ARefusedRegistrationAnswersFalse)
{
    data.GetModel().GetExposure().AddExposure("b.pushed");
    ASSERT_TRUE(Apply("id=\"b\""));
    // The first call has already put b.pushed into the model, so registering the same identifier
    // again is refused and the parse fails. Without an id there is no name to publish under, and
    // the call succeeds.
    EXPECT_FALSE(Apply("id=\"b\""));
    EXPECT_TRUE(Apply("")) << "no id, nothing to publish";
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
