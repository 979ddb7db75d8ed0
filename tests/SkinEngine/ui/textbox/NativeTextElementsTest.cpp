/*
 * Builds skins with native edit boxes and tooltips into a real window and checks their text, size,
 * parent and effect on the model. Parse runs the markup through the handler, and the end of SKIN
 * builds the widgets and lays them out. PROBE elements record the native and light parent that are
 * current at their place, which is how tests get hold of widgets. Tooltips are observed through a
 * replaced NSView method that notes every registration, and their texts are then requested from
 * the recorded owners. The replacement is process-wide, so TearDown has to put the original back.
 */
#include "SkinEngine/CGUISkinData.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUINativeTextElements.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TReturnCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "graphics/CColorDrawer.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CResourcesManager.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/LightWidgets/CGraphicsLightWidget.h"
#include "gui/Widgets/CTooltipBase.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"
#include "guiwidgets/CGUISysStringEditBox.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"
#include "tests/datamodel/overtime/CManualTimerProvider.h"
#include "tests/guiwidgets/native/NativeWidgetTestSupport.h"

#include <Foundation/NSString.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{
namespace
{

// The tooltip owners that views were given, recorded by a replacement of NSView's
// addToolTipRect:owner:userData: while a test runs.
struct CToolTipRect
{
    id view;
    id owner;
    NSInteger tag;
    void* userData;
};
std::vector<CToolTipRect>& ToolTipOwners()
{
    // The list outlives a single test, so SetUp empties it before anything is recorded.
    static std::vector<CToolTipRect> owners;
    return owners;
}
// Holds the implementation that SetUp replaced; the recorder calls it and TearDown restores it.
IMP originalAddToolTipRect = nullptr;

NSInteger RecordAddToolTipRect(id self, SEL cmd, NSRect rect, id owner, void* userData)
{
    // The original runs first because it creates the tag that is recorded. The same tag is
    // returned, so callers see no difference from the plain method.
    const NSInteger tag = reinterpret_cast<NSInteger (*)(id, SEL, NSRect, id, void*)>(
        originalAddToolTipRect)(self, cmd, rect, owner, userData);
    ToolTipOwners().push_back({self, owner, tag, userData});
    return tag;
}

// LIGHTBOX: a plain light widget of the given size, placed like every light widget element.
bool OnLightBoxStart(CSkinUIElementsHandler& handler,
                     const Containers::IConstNamedAttributes& attributes)
{
    auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(
        new Graphics::CColorDrawer(Graphics::CColor(), true), 1);
    // Without attributes the box measures 10 by 10.
    const Core::C2DSize size(GetIntAttribute(attributes, "width", 10),
                             GetIntAttribute(attributes, "height", 10));
    return handler.PlaceLightWidget(widget, attributes, false, size, false, false, true);
}

void RegisterLightBox(CSkinUIElementsHandler& handler)
{
    handler.RegisterStartFunction("LIGHTBOX", &OnLightBoxStart);
    // The start function makes the box the current parent, so the end of the element needs the
    // matching OnWidgetEnd; without it, later siblings would be placed as children.
    handler.GetParser().AddElementEndHandler("LIGHTBOX",
                                             new Core::TReturnCommand<CSkinUIElementsHandler, bool>(
                                                 &handler, &CSkinUIElementsHandler::OnWidgetEnd));
}

// A skin built into an isolation widget of a real window (the native parent of the build),
// with the native text elements registered.
class NativeTextElements : public DataModel::GUIWidgets::Tests::NativeWidgetTest
{
protected:
    // These wrap member functions of the fixture as parser callbacks, one with the attributes of a
    // start tag and one without arguments for an end tag.
    typedef Core::TArgReturnCommand<NativeTextElements, bool,
                                    const Containers::IConstNamedAttributes&>
        TStart;
    typedef Core::TReturnCommand<NativeTextElements, bool> TEnd;

    void SetUp() override
    {
        NativeWidgetTest::SetUp();
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterNativeTextElementHandlers);
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterLightBox);
        Method method = class_getInstanceMethod(NSView::classObject(),
                                                OBJC_SEL("addToolTipRect:owner:userData:"));
        // The call returns the implementation it replaces, so saving the original and installing
        // the recorder is a single step.
        originalAddToolTipRect =
            method_setImplementation(method, reinterpret_cast<IMP>(&RecordAddToolTipRect));
        ToolTipOwners().clear();
        rootCell = new Layout::CGroupLayoutCell(0, 0, 0, 0, 1, 1);
        data.AddRootLayoutCell(rootCell);
        // The base state has a native parent but no light parent. An outermost light widget
        // therefore has to be hosted by an adapter.
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = rootCell;
        base.nativeParent = &root;
        handler.SetBaseState(base);
        // Model objects exist only when the pre-parse saw a reference to them.
        for (const char* id : {"title", "gain"})
        {
            data.GetModel().GetExposure().AddExposure(id);
        }
    }

    void TearDown() override
    {
        // Unloading comes first, while the base fixture still has its window and the recorder is
        // still in place.
        data.Unload();
        Method method = class_getInstanceMethod(NSView::classObject(),
                                                OBJC_SEL("addToolTipRect:owner:userData:"));
        method_setImplementation(method, originalAddToolTipRect);
        NativeWidgetTest::TearDown();
    }

    // The full pass over the body; the end of SKIN builds the widgets and lays the root out.
    bool Parse(const std::string& body)
    {
        // Handlers are registered anew after each reset, and the fixture adds its own for SKIN and
        // PROBE on top of them.
        parser.Reset();
        parser.SetRootElement("SKIN");
        handler.RegisterElementHandlers();
        parser.AddElementEndHandler("SKIN", new TEnd(this, &NativeTextElements::OnSkinEnd));
        parser.AddElementStartHandler("PROBE", new TStart(this, &NativeTextElements::OnProbe));
        const bool parsed =
            parser.Parse(folder.Write("skin.xml", "<SKIN>" + body + "</SKIN>").c_str());
        // A returned message fails the test even when the parse itself succeeds, so the skins here
        // have to load without complaint.
        for (const std::string& message : Messages(log, 0))
        {
            ADD_FAILURE() << message;
        }
        return parsed;
    }
    bool OnSkinEnd()
    {
        // Widgets are built before the layout runs. Sizes are then computed, and the root cell is
        // spread over an area of 300 by 200.
        const bool built = handler.BuildWidgets();
        rootCell->RecomputeSize();
        rootCell->Arrange(Core::C2DRectangle(0, 0, 300, 200));
        return built;
    }
    // A PROBE inside a widget element sees the widget as the current native parent.
    bool OnProbe(const Containers::IConstNamedAttributes&)
    {
        // Both lists grow together, so one index means the same PROBE in each. Either entry may be
        // null: a light child gives no native parent, and a native widget gives no light one.
        seen.push_back(handler.GetCurrentNativeParent());
        seenLight.push_back(handler.GetCurrentLightParent());
        return true;
    }

    // The index counts PROBE elements. A missing PROBE and a widget of another type both give
    // null, so one check in the test covers both.
    template <class T> T* Widget(std::size_t index) const
    {
        return index < seen.size() ? dynamic_cast<T*>(seen[index]) : nullptr;
    }
    template <class F> F* Find(const char* id)
    {
        return FindDynamicObject<F>(data.GetModel().GetObjects(), id, false);
    }

    // The texts the recorded tooltips answer at a point (native view coordinates) of their
    // views.
    std::vector<std::string> ToolTipTexts(NSPoint point = NSMakePoint(2.0f, 2.0f))
    {
        std::vector<std::string> texts;
        for (const auto& entry : ToolTipOwners())
        {
            // This is the message AppKit sends to a tooltip owner when it needs the text, here
            // sent without any mouse movement.
            id answer = objc_msgSend<id(id, NSInteger, NSPoint, void*)>(
                entry.owner, OBJC_SEL("view:stringForToolTip:point:userData:"), entry.view,
                entry.tag, point, entry.userData);
            NSString* text = objc_as<NSString>(answer);
            // An owner without an answer still adds an entry, so the texts keep the order and
            // number of the recorded tooltips.
            texts.push_back(text != nullptr ? text->UTF8String() : "(none)");
        }
        return texts;
    }

    CSkinFolder folder;
    DataModel::Tests::CManualTimerProvider timers;
    CoreUtilities::CMemMessageLog log;
    // The order of these members matters: data holds the addresses of timers and log, and handler
    // those of log, parser and data. Each is declared after what it points to and is therefore
    // destroyed before it.
    CSkinParser parser{&log};
    CGUISkinData data{&timers, nullptr, &log};
    CSkinUIElementsHandler handler{
        &log, &parser, &data, &GUI::CResourcesManager::GetInstance().graphicResources, nullptr};
    Layout::CGroupLayoutCell* rootCell = nullptr;
    std::vector<GUI::IWidget*> seen;
    std::vector<GUI::ILightWidget*> seenLight;
};

const char* const Model = "<MODEL><STRING id='title' default='Phaser'/>"
                          "<PARAM id='gain' max='10' default='4'/></MODEL>";

TEST_F(NativeTextElements, AStringFieldHasAFixedDefaultSizeAndChangesTheStringWhenEditingEnds)
{
    // No width or height is given, so the field shows its default size of 100 by 20. The edit
    // background is left out as well, to see where its colour comes from.
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<COLUMN><TEXT_EDIT_BOX string_id='title' text_color='#FF0000' "
                      "background_color='#000080'><PROBE/></TEXT_EDIT_BOX></COLUMN>"));
    auto* field = Widget<DataModel::GUIWidgets::CGUISysStringEditBox>(0);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetSystemHandle(), nullptr) << "created in the native parent";
    EXPECT_EQ(field->GetSize().x, 100);
    EXPECT_EQ(field->GetSize().y, 20);
    EXPECT_STREQ(FieldText(*field), "Phaser");
    EXPECT_FALSE(field->IsLiveUpdate());
    EXPECT_TRUE(field->IsBordered());
    EXPECT_TRUE(field->GetTextColor() == Graphics::CColor(255, 0, 0));
    EXPECT_TRUE(field->GetBackgroundColor() == Graphics::CColor(0, 0, 0x80));
    EXPECT_TRUE(field->GetEditBackgroundColor() == Graphics::CColor(0, 0, 0x80))
        << "the edit background follows the background";

    TStringObject* title = Find<TStringObject>("title");
    ASSERT_NE(title, nullptr);
    // The click puts the field into editing, and the typed letter then goes to it as the first
    // responder.
    ClickAt(*field, 5, 5);
    Type("X");
    EXPECT_TRUE(data.IsCaptured()) << "an edit in progress captures the skin";
    EXPECT_STREQ(title->GetValue(), "Phaser") << "typing alone changes nothing";
    // Taking the first responder away ends the edit, which writes the text to the model and
    // releases the capture.
    window->makeFirstResponder(nullptr);
    // The letter may replace the old text or join it, depending on the selection after the click;
    // either way the string differs.
    EXPECT_STRNE(title->GetValue(), "Phaser");
    EXPECT_FALSE(data.IsCaptured());
}

TEST_F(NativeTextElements, StringFieldOptionsAndLiveUpdate)
{
    // Every option with a default in the previous test is set to something else here, including a
    // separate colour for the edit background.
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<COLUMN><TEXT_EDIT_BOX string_id='title' width='60' height='30' "
                      "show_edges='false' change_on_type='true' background_color='#010203' "
                      "background_edit_color='#040506'><PROBE/></TEXT_EDIT_BOX></COLUMN>"));
    auto* field = Widget<DataModel::GUIWidgets::CGUISysStringEditBox>(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetSize().x, 60);
    EXPECT_EQ(field->GetSize().y, 30);
    EXPECT_FALSE(field->IsBordered());
    EXPECT_TRUE(field->IsLiveUpdate());
    EXPECT_TRUE(field->GetBackgroundColor() == Graphics::CColor(1, 2, 3));
    EXPECT_TRUE(field->GetEditBackgroundColor() == Graphics::CColor(4, 5, 6));
    ClickAt(*field, 5, 5);
    Type("Q");
    // This is checked before the focus is taken away, so the change must come from the typing
    // itself.
    EXPECT_STRNE(Find<TStringObject>("title")->GetValue(), "Phaser") << "changed while typing";
    // Ends the edit, so the field is not left in editing when the fixture unloads the skin.
    window->makeFirstResponder(nullptr);
}

TEST_F(NativeTextElements, AParameterFieldShowsTheFormattedValueAndSetsTheTypedOne)
{
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<COLUMN><PARAM_TEXT_EDIT_BOX param_id='gain' value_format='.2'><PROBE/>"
                      "</PARAM_TEXT_EDIT_BOX></COLUMN>"));
    auto* field = Widget<DataModel::GUIWidgets::CGUISysParamTextEditBox>(0);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetSystemHandle(), nullptr);
    const std::string shown = FieldText(*field);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins with "4.00" and allows a suffix.
    EXPECT_EQ(shown.rfind("4.00", 0), 0u) << shown;
    ClickAt(*field, 5, 5);
    // The value is set through the field's text control, between the start and the end of a
    // capture as in a real edit. The text "7" is turned into the number 7.
    field->GetTextControl().BeginCapture();
    field->GetTextControl().SetValue("7");
    field->GetTextControl().EndCapture();
    EXPECT_FLOAT_EQ(Find<TParamObject>("gain")->GetValue(), 7.0f);
    window->makeFirstResponder(nullptr);
}

TEST_F(NativeTextElements, TooltipsShowAFixedTextAStringOrAParameterText)
{
    // The PROBE follows the three tooltips on the same level. It would see another parent if one
    // of them had made itself the current one.
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<TOOLTIP text='Fixed' tip_style='balloon'/><TOOLTIP string_id='title'/>"
                      "<PARAM_TOOLTIP param_id='gain' value_format='.1'/><PROBE/>"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &root) << "tooltips push no parent";
    ASSERT_EQ(ToolTipOwners().size(), 3u) << "each attaches to the enclosing parent";
    std::vector<std::string> texts = ToolTipTexts();
    EXPECT_EQ(texts[0], "Fixed");
    EXPECT_EQ(texts[1], "Phaser");
    EXPECT_EQ(texts[2].rfind("4.0", 0), 0u) << texts[2];

    Find<TStringObject>("title")->SetValue("Changed");
    Find<TParamObject>("gain")->SetValue(2.0f);
    // The texts are requested again from the same owners, without a new parse, so the tooltips
    // must read the model at the time of the question.
    texts = ToolTipTexts();
    EXPECT_EQ(texts[1], "Changed");
    EXPECT_EQ(texts[2].rfind("2.0", 0), 0u) << texts[2];
}

TEST_F(NativeTextElements, TipStyleBalloonGivesBalloonTooltipsOfEveryKind)
{
    // The first three cover each kind of tooltip with the balloon style. The fourth has no style
    // and the last writes it with a capital letter, and neither becomes a balloon.
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<TOOLTIP text='Fixed' tip_style='balloon'/>"
                      "<TOOLTIP string_id='title' tip_style='balloon'/>"
                      "<PARAM_TOOLTIP param_id='gain' tip_style='balloon'/>"
                      "<TOOLTIP text='Plain'/><TOOLTIP text='Other' tip_style='Balloon'/>"));
    std::vector<bool> balloons;
    for (const auto& entry : ToolTipOwners())
    {
        // The cast relies on the tooltip passing itself as the user data of its registration.
        balloons.push_back(static_cast<GUI::Widgets::CTooltipBase*>(entry.userData)->IsBalloon());
    }
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), balloons);
}

TEST_F(NativeTextElements, ATooltipWithoutAParentIsNeverOpened)
{
    // This replaces the base state from SetUp with one that has a cell but no native parent.
    CSkinUIElementsHandler::CHandlerState base;
    base.groupCell = rootCell;
    handler.SetBaseState(base);
    ASSERT_TRUE(Parse(std::string(Model) + "<TOOLTIP text='Nowhere'/>"));
    EXPECT_TRUE(ToolTipOwners().empty());
}

TEST_F(NativeTextElements, LightWidgetsWithoutALightParentGetAnAdapterThatHostsTheirContent)
{
    // The skin nests a box of 60 by 40, a box of 30 by 20 and a field of 20 by 10. Every one has a
    // PROBE, so seen[0] to seen[2] go from the outside in. The tooltip sits in the inner box,
    // beside the field.
    ASSERT_TRUE(Parse(std::string(Model) +
                      "<LIGHTBOX width='60' height='40' h_margin='7' v_margin='5'><PROBE/>"
                      "<LIGHTBOX width='30' height='20'><PROBE/>"
                      "<TEXT_EDIT_BOX width='20' height='10'><PROBE/></TEXT_EDIT_BOX>"
                      "<TOOLTIP text='Tip'/></LIGHTBOX></LIGHTBOX>"));
    ASSERT_EQ(seen.size(), 3u);
    auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(seen[0]);
    ASSERT_NE(adapter, nullptr) << "no light parent: the widget is hosted natively";
    EXPECT_EQ(seenLight[0], adapter->GetHostedLightWidget());
    ASSERT_NE(adapter->GetSystemHandle(), nullptr) << "the adapter's view was created";
    EXPECT_EQ(adapter->GetPosition().x, 0);

    EXPECT_EQ(seen[1], nullptr) << "a light child is no native parent";
    ASSERT_NE(seenLight[1], nullptr);
    EXPECT_NE(seenLight[1], seenLight[0]);
    // Centred in the first box.
    const Core::C2DPoint inner = seenLight[1]->GetPosition();
    // Centring gives (60 - 30) / 2 = 15 across and (40 - 20) / 2 = 10 down. The outer box's
    // margins of 7 and 5 do not enter into it.
    EXPECT_EQ(inner.x, 15);
    EXPECT_EQ(inner.y, 10);

    auto* field = Widget<DataModel::GUIWidgets::CGUISysStringEditBox>(2);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(seenLight[2], nullptr) << "a native widget is no light parent";
    ASSERT_NE(field->GetSystemHandle(), nullptr);
    // A light widget has no view of its own, so the native field goes into the view of the adapter
    // that hosts the outer box.
    EXPECT_EQ(field->GetParent(), adapter) << "created in the light widgets' host";
    // Centred in the second box, and offset by that box's position in the host view.
    EXPECT_EQ(field->GetPosition().x, inner.x + 5);
    // The field is 5 from the top of its box, since (20 - 10) / 2 = 5, and the box is 10 down in
    // the host, so the field sits at 15. Across, the same sum gives 15 + 5 = 20.
    EXPECT_EQ(field->GetPosition().y, inner.y + 5);

    ASSERT_EQ(ToolTipOwners().size(), 1u);
    // The tooltip is registered with the host's view for the same reason, although it belongs to
    // the inner box.
    EXPECT_EQ(ToolTipOwners()[0].view, reinterpret_cast<id>(adapter->GetSystemHandle()));
    // Native y grows upward in the 40 pixels high host view.
    EXPECT_EQ(ToolTipTexts(NSMakePoint(inner.x + 2, 40 - inner.y - 2)),
              std::vector<std::string>{"Tip"})
        << "the tooltip covers the enclosing light widget";
    // Counted from the top, 38 in a view of height 40 is 2, so this point lies above and to the
    // left of the inner box at (15, 10).
    EXPECT_EQ(ToolTipTexts(NSMakePoint(2, 38)), std::vector<std::string>{"(none)"})
        << "and nothing outside it";
}

TEST_F(NativeTextElements, SystemWidgetsAreHostedNativelyEvenInsideALightParent)
{
    // The inner box sits in a light parent but asks for system_widget. It also turns on
    // mouse_sensitive, which the outer box leaves at its default.
    ASSERT_TRUE(Parse("<LIGHTBOX width='60' height='40'><PROBE/>"
                      "<LIGHTBOX width='30' height='20' system_widget='true' "
                      "mouse_sensitive='true'><PROBE/>"
                      "</LIGHTBOX></LIGHTBOX>"));
    ASSERT_EQ(seen.size(), 2u);
    auto* outer = dynamic_cast<GUI::CLightWidgetAdapter*>(seen[0]);
    // Finding an adapter here is the point of the test: an ordinary light child would have
    // recorded a null native parent.
    auto* inner = dynamic_cast<GUI::CLightWidgetAdapter*>(seen[1]);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(seenLight[1], inner->GetHostedLightWidget());
    ASSERT_NE(inner->GetSystemHandle(), nullptr);
    EXPECT_EQ(inner->GetParent(), outer) << "created in the light parent's host";
    // LIGHTBOX passes "not mouse sensitive" unless the element says otherwise.
    EXPECT_FALSE(seenLight[0]->IsMouseSensitive());
    EXPECT_TRUE(seenLight[1]->IsMouseSensitive());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
