/*
 * Parses small skins of PROBE elements and checks which cell and grid properties become parameter
 * objects, and how those objects read, write, announce and disconnect. A test first names the
 * identifiers it refers to, then parses; the parse calls the probe callback for the PROBE
 * elements, which builds a cell or publishes a value, and the test looks the objects up by full
 * identifier. Widgets and grids belong to the fixtures while the loaded data holds cells and
 * bindings pointing at them, so the data has to be unloaded before those targets are destroyed.
 */
#include "SkinEngine/ui/SkinUIExports.h"
#include "SkinEngine/ui/SkinUILayoutCells.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "gui/CIsolationWidget.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "gui/CWidgetLayoutCell.h"
#include "guiwidgets/CGridGraphics.h"
#include "guiwidgets/GraphCaptureValueWrapperInstances.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/gui/light/LightWidgetFakes.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Tests::CScopedListener;

// NaN compares unequal to zero, so a plain "value != 0" test would take it for true; the cases
// below expect a boolean property to read it as false.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every PROBE element places a light widget of the test's own through the cell operation; its
// "flags" attribute gives fitWidth, fitHeight and usePreferredSize as three digits (default
// "001"), the preferred size is 20 x 30.
class PropertyBindings : public CBuilderFixture
{
protected:
    void SetUp() override
    {
        // The root is handed to the data, which is why the fixture keeps a plain pointer and never
        // deletes it.
        root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        // The base state makes the root the enclosing group of top-level elements, so it must be
        // set before parsing for the probes' cells to have a group to join.
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        handler.SetBaseState(base);
        // The result goes back to the parser: a probe that returns false makes the whole Parse
        // fail.
        probe = [this](const Containers::IConstNamedAttributes& attributes)
        {
            // A missing attribute or one not exactly three characters long falls back to "001":
            // neither dimension fits its content and the preferred size is used. Within a valid
            // string, a character other than '1' counts as off.
            const char* flags = attributes.GetAttribute("flags");
            if (flags == nullptr || std::strlen(flags) != 3)
            {
                flags = "001";
            }
            // Each widget has its own heap allocation, so the address given to its cell stays
            // valid when the vector grows.
            widgets.push_back(
                std::make_unique<GUI::Tests::CTestLightWidget>("w", &widgetLog, 10, 10));
            bool ok = false;
            // The cell is recorded before ok is looked at, so a test can still examine the cell of
            // a refused element.
            cells.push_back(CreateLightWidgetLayoutCell(handler, widgets.back().get(), attributes,
                                                        Core::C2DSize(20, 30), flags[0] == '1',
                                                        flags[1] == '1', flags[2] == '1', ok));
            return ok;
        };
        // Placing a cell opens a group that the element's end has to close; a probe that places no
        // cell must clear this callback.
        probeEnd = [this]() { return handler.OnGroupEnd(); };
    }

    // The model's bindings and the cells go before the widgets they point to.
    ~PropertyBindings() override { data.Unload(); }

    // Call this before Parse: a property gets a binding only if its identifier, or a pattern such
    // as "pad*", has already been referred to.
    void Refer(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            data.GetModel().GetExposure().AddExposure(id);
        }
    }

    // Finds writable parameters only. A property published read-only gives null here and is looked
    // up with ConstParam instead.
    TParamObject* Param(const char* id) { return Find<TParamObject>(id); }
    TConstParamObject* ConstParam(const char* id) { return Find<TConstParamObject>(id); }

    // ValueToText hands back an array that the caller must release with delete[]; the text is
    // copied first, and a null result becomes an empty string.
    static std::string Text(const DataModel::Objects::IConstParamInfo& info, float value)
    {
        char* text = nullptr;
        info.GetValueToText()->ValueToText(value, text);
        std::string out = text != nullptr ? text : "";
        delete[] text;
        return out;
    }

    Layout::CGroupLayoutCell* root = nullptr;
    // Declared before the widgets that point to it: members are destroyed in reverse order, so the
    // log outlives them.
    GUI::Tests::CLog widgetLog;
    std::vector<std::unique_ptr<GUI::Tests::CTestLightWidget>> widgets;
    // Borrowed pointers in the order of the PROBE elements, so with the standard probe cells[i]
    // goes with widgets[i]. They dangle once the data is unloaded.
    std::vector<GUI::CLightWidgetLayoutCell*> cells;
};

// The value is read back from the widget's own state rather than remembered from the last write,
// so 0.4 reads as 1 and a visibility changed directly on the cell shows at once.
TEST_F(PropertyBindings, CellVisibleIsAWritableBooleanThatDrivesTheWidget)
{
    Refer({"w.visible"});
    ASSERT_TRUE(Parse("<PROBE id='w'/>"));
    ASSERT_NE(cells[0], nullptr);
    TParamObject* visible = Param("w.visible");
    ASSERT_NE(visible, nullptr);
    const DataModel::Objects::IConstParamInfo& info = visible->GetInfo();
    EXPECT_STREQ(info.GetName(), "w.visible");
    EXPECT_EQ(info.GetType(), CParamInfo::TypeBoolean);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    // The default is taken from the widget's state when the binding is made, not from a fixed
    // constant.
    EXPECT_EQ(info.GetDefault(), 1.0f) << "the widget was visible";
    EXPECT_EQ(Text(info, 0.0f), "Hide");
    EXPECT_EQ(Text(info, 1.0f), "Show");

    CScopedListener changes(visible->GetValueChangedEventProvider());
    visible->SetValue(0.0f);
    EXPECT_FALSE(widgets[0]->IsVisible());
    EXPECT_EQ(visible->GetValue(), 0.0f);
    visible->SetValue(0.4f); // any value but 0 is true
    EXPECT_TRUE(widgets[0]->IsVisible());
    EXPECT_EQ(visible->GetValue(), 1.0f);
    visible->SetValue(kNaN);
    EXPECT_FALSE(cells[0]->IsWidgetVisible());
    EXPECT_EQ(changes.count, 3) << "no source: every write is announced";

    // A change made by program code is read but not announced.
    cells[0]->SetWidgetVisible(true);
    EXPECT_EQ(visible->GetValue(), 1.0f);
    EXPECT_EQ(changes.count, 3);
    EXPECT_TRUE(static_cast<Layout::ILayoutCell*>(cells[0])->IsVisible())
        << "the cell's own layout visibility is left alone";
}

// In the table, "margin" sets both margins and a specific margin overrides it only if it starts
// with a number: " +7" with v_margin 2 gives 7 and 2, while "wide" leaves the 4 in place. "12px"
// reads as 12. Layout names must match in case, otherwise the type stays 1. Sizes are held within
// -2048 to 2048, so 2000 passes unchanged and 2147483647 becomes 2048.
TEST_F(PropertyBindings, CellLayoutAttributesReadTheLeadingNumberAndExactLayoutNames)
{
    struct SCase
    {
        const char* attributes;
        int hMargin, vMargin, spacing, layoutType;
    };
    const SCase cases[] = {
        {"", 0, 0, 0, 1},
        {"layout_type='row'", 0, 0, 0, 0},
        {"layout_type='layer_stack'", 0, 0, 0, 2},
        {"layout_type='Row'", 0, 0, 0, 1},
        {"layout_type='LAYER_STACK'", 0, 0, 0, 1},
        {"margin='4'", 4, 4, 0, 1},
        {"margin='4' h_margin='wide'", 4, 4, 0, 1},
        {"h_margin='-3'", -3, 0, 0, 1},
        {"spacing='12px' margin=' +7' v_margin='2'", 7, 2, 12, 1},
        {"h_margin='2000' spacing='-9'", 2000, 0, -9, 1},
        // Sizes are bounded before any arithmetic.
        {"h_margin='2147483647' spacing='-2147483648'", 2048, 0, -2048, 1},
    };
    // All cases go into one skin, so the i-th cell belongs to the i-th case; the count is asserted
    // before the loop because it indexes both lists together.
    std::string body;
    for (const SCase& c : cases)
    {
        body += std::string("<PROBE ") + c.attributes + "/>";
    }
    ASSERT_TRUE(Parse(body));
    ASSERT_EQ(cells.size(), std::size(cases));
    for (size_t i = 0; i < cells.size(); ++i)
    {
        SCOPED_TRACE(cases[i].attributes);
        ASSERT_NE(cells[i], nullptr);
        EXPECT_EQ(cells[i]->GetHMargin(), cases[i].hMargin);
        EXPECT_EQ(cells[i]->GetVMargin(), cases[i].vMargin);
        EXPECT_EQ(cells[i]->GetSpacing(), cases[i].spacing);
        EXPECT_EQ(cells[i]->GetLayoutType(), cases[i].layoutType);
    }
}

// The third flag asks for the preferred size, and the first two say which dimensions fit their
// content. "101" still gets 20 x 30 because the height does not fit; "111" has no dimension left
// that needs it, and "010" never asks although its width does not fit.
TEST_F(PropertyBindings, PreferredSizeIsGivenOnlyWhenADimensionDoesNotFitAndItIsAsked)
{
    ASSERT_TRUE(Parse("<PROBE flags='001'/><PROBE flags='101'/><PROBE flags='111'/>"
                      "<PROBE flags='010'/>"));
    ASSERT_EQ(cells.size(), 4u);
    const Core::C2DSize given(20, 30);
    auto hasGiven = [&](size_t i)
    {
        const Core::C2DSize size = cells[i]->GetPreferredSize();
        return size.width == given.width && size.height == given.height;
    };
    EXPECT_TRUE(hasGiven(0));
    EXPECT_TRUE(hasGiven(1));
    EXPECT_TRUE(cells[1]->IsFitWidth());
    EXPECT_FALSE(cells[1]->IsFitHeight());
    EXPECT_FALSE(hasGiven(2)) << "both dimensions fit their content";
    EXPECT_FALSE(hasGiven(3)) << "not asked";
}

// Something is referred to, but nothing that these cells publish. An empty id counts as no id, so
// no object called ".visible" appears, and none of the three cases is an error.
TEST_F(PropertyBindings, NoIdOrAnUnreferredIdGivesTheCellWithoutABinding)
{
    Refer({"other.visible"});
    ASSERT_TRUE(Parse("<PROBE/><PROBE id=''/><PROBE id='w'/>"));
    ASSERT_EQ(cells.size(), 3u);
    for (GUI::CLightWidgetLayoutCell* cell : cells)
    {
        EXPECT_NE(cell, nullptr);
    }
    EXPECT_EQ(Param("w.visible"), nullptr);
    EXPECT_EQ(Param(".visible"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

// The cell joins its group before its binding is registered, so a duplicate identifier fails the
// parse without removing the cell. Callers must not delete the cell when ok comes back false.
TEST_F(PropertyBindings, ASecondCellWithTheSameIdIsRefusedButStaysInItsGroup)
{
    Refer({"w.visible"});
    EXPECT_FALSE(Parse("<PROBE id='w'/><PROBE id='w'/>"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_NE(cells[0], nullptr);
    EXPECT_NE(cells[1], nullptr) << "inserted before the refusal: its group owns it";
    EXPECT_FALSE(Errors().empty()) << "the model reports the identifier";

    // The accepted binding is the first cell's; the refused one is deleted with the model.
    Param("w.visible")->SetValue(0.0f);
    EXPECT_FALSE(widgets[0]->IsVisible());
    EXPECT_TRUE(widgets[1]->IsVisible());
}

// Referring to a sub-object publishes that one alone: "w.visible.max" yields a read-only parameter
// holding the boolean's maximum, 1, but neither "w.visible" nor its info. The pattern "pad*" also
// brings in the writable parameter itself.
TEST_F(PropertyBindings, ExposureBitsChooseWhatTheModelPublishes)
{
    // Only the sub-objects referred to are published, a pattern refers to everything.
    Refer({"w.visible.max", "v.visible.info", "pad*"});
    ASSERT_TRUE(Parse("<PROBE id='w'/><PROBE id='v'/><PROBE id='pad'/>"));
    const ISkinDynamicObjectsDictionary& objects = data.GetModel().GetObjects();

    EXPECT_EQ(Param("w.visible"), nullptr);
    TConstParamObject* max = ConstParam("w.visible.max");
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->GetValue(), 1.0f);
    EXPECT_EQ(objects.Find("w.visible.info"), nullptr);

    EXPECT_EQ(Param("v.visible"), nullptr);
    EXPECT_NE(objects.Find("v.visible.info"), nullptr);
    EXPECT_EQ(objects.Find("v.visible.max"), nullptr);

    EXPECT_NE(Param("pad.visible"), nullptr);
}

TEST_F(PropertyBindings, NativeWidgetCellPublishesItsVisibilityToo)
{
    Refer({"n.visible"});
    // Being local, the widget dies before the fixture's destructor runs, so that destructor's
    // unload would come too late for it; hence the explicit one at the end of the body.
    GUI::CIsolationWidget widget;
    GUI::CWidgetLayoutCell* cell = nullptr;
    // This probe captures locals by reference and so may run only during this body. The end
    // callback from SetUp stays in place and closes the cell's group.
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        bool ok = false;
        cell = CreateWidgetLayoutCell(handler, &widget, attributes, Core::C2DSize(5, 5), false,
                                      false, true, ok);
        return ok;
    };
    ASSERT_TRUE(Parse("<PROBE id='n'/>"));
    ASSERT_NE(cell, nullptr);
    TParamObject* visible = Param("n.visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(Text(visible->GetInfo(), 1.0f), "Show");
    visible->SetValue(0.0f);
    EXPECT_FALSE(cell->IsWidgetVisible());
    EXPECT_EQ(visible->GetValue(), 0.0f);
    // The bindings and the cell go before the widget.
    data.Unload();
}

// Integer properties drop the fraction toward zero, so 2.9 reads 2 and -2.9 reads -2. Booleans
// read 1 for a nonzero number, however small or negative, and 0 for zero or NaN.
TEST_F(PropertyBindings, WrittenValuesAreTruncatedOrTestedAgainstZeroAndNeverClamped)
{
    Refer({"w.spacing", "w.h_margin", "w.h_align", "w.display", "w.layout_type", "w.flex"});
    ASSERT_TRUE(Parse("<PROBE id='w'/>"));
    struct SCase
    {
        const char* id;
        float written;
        float read;
    };
    // The rows run in order on one cell, and the checks after the loop rely on the last row for
    // each identifier: spacing -2, h_margin 250 and display 0 from NaN. Keep that in mind when
    // adding or reordering rows.
    const SCase cases[] = {
        {"w.spacing", 2.9f, 2.0f},      {"w.spacing", -2.9f, -2.0f}, {"w.h_margin", 0.999f, 0.0f},
        {"w.h_margin", 250.0f, 250.0f}, {"w.h_align", 0.999f, 0.0f}, {"w.h_align", 5.0f, 5.0f},
        {"w.layout_type", 2.5f, 2.0f},  {"w.display", 0.001f, 1.0f}, {"w.display", 0.0f, 0.0f},
        {"w.display", -0.5f, 1.0f},     {"w.display", kNaN, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " = " + std::to_string(c.written));
        TParamObject* param = Param(c.id);
        ASSERT_NE(param, nullptr);
        param->SetValue(c.written);
        EXPECT_EQ(param->GetValue(), c.read);
    }
    EXPECT_EQ(cells[0]->GetSpacing(), -2);
    EXPECT_EQ(cells[0]->GetHMargin(), 250) << "the published maximum is 100";
    EXPECT_FALSE(static_cast<Layout::ILayoutCell*>(cells[0])->IsVisible());

    // Without a value-changed source, each write is announced, changed or not.
    TParamObject* display = Param("w.display");
    CScopedListener changes(display->GetValueChangedEventProvider());
    display->SetValue(0.5f);
    display->SetValue(0.5f);
    EXPECT_EQ(changes.count, 2);
}

// Capture is a flag, not a nesting count: ending without a begin announces nothing, a second begin
// is ignored, and a single end releases it however many begins came before.
TEST_F(PropertyBindings, CapturesWithoutSourcesToggleTheFlagOnlyOnAChange)
{
    Refer({"w.spacing"});
    ASSERT_TRUE(Parse("<PROBE id='w'/>"));
    TParamObject* spacing = Param("w.spacing");
    ASSERT_NE(spacing, nullptr);
    CScopedListener begins(spacing->GetBeginCaptureEventProvider());
    CScopedListener ends(spacing->GetEndCaptureEventProvider());
    spacing->EndCapture();
    EXPECT_EQ(ends.count, 0);
    spacing->BeginCapture();
    spacing->BeginCapture();
    EXPECT_TRUE(spacing->IsCaptured());
    EXPECT_EQ(begins.count, 1);
    spacing->EndCapture();
    spacing->EndCapture();
    EXPECT_FALSE(spacing->IsCaptured());
    EXPECT_EQ(ends.count, 1);
}

// A grid over two axes of the test's own, 300 x 100, whose extra pixels a PROBE publishes
// read-only the way the grid elements do.
class ReadOnlyBindings : public PropertyBindings
{
protected:
    void SetUp() override
    {
        // The base runs first because it creates the root and installs its own probe, which is
        // then replaced here.
        PropertyBindings::SetUp();
        grid.SetSize(Core::C2DPoint(300, 100));
        // The extra pixels are the width times the zoom less one: 300 * (3 - 1) = 600, the value
        // the tests below start from.
        xConfig.SetZoom(3.0f);
        probe = [this](const Containers::IConstNamedAttributes& attributes)
        {
            Core::CCharString fullId;
            // Also fills fullId with the element's id joined to the property name, for example
            // "g.x_extra_pixels".
            const int exposure =
                GetPropertyExposure(handler, attributes, nullptr, "x_extra_pixels", fullId);
            // Zero means that nobody refers to the property. That is not a failure, so the parse
            // goes on and no wrapper is made.
            if (exposure == 0)
            {
                return true;
            }
            // The current extra pixels become the default, fixed at this moment; later zoom
            // changes move the value but not the default.
            CParamInfo info =
                MakePropertyInfo(fullId.GetString(), CParamInfo::TypeInteger, 0.0f, 2147483648.0f,
                                 grid.GetXExtraPixels(), nullptr, nullptr);
            // The wrapper holds the grid's address, reads through the getter on each request and
            // passes on the grid's change event. The grid must therefore outlive it or be
            // disconnected first.
            auto* wrapper = new DataModel::GUIWidgets::CGridGraphicsFloatCaptureValueWrapper(
                &grid, &DataModel::GUIWidgets::CGridGraphics::GetXExtraPixels,
                &grid.GetExtraPixelsChangedEventProvider(), nullptr, nullptr);
            return PublishConstProperty(handler, fullId.GetString(), exposure, wrapper, info);
        };
        // This probe places no cell, so there is no group to close at the element's end.
        probeEnd = nullptr;
    }

    // The base destructor unloads too, but only after this class's members are gone; the bindings
    // must be dropped here while the grid they point to still exists. Unload therefore has to bear
    // being called twice.
    ~ReadOnlyBindings() override { data.Unload(); }

    // The order of these members matters: the configurations are built from the unit, and the grid
    // from the configurations, whose later zoom changes it follows. Destruction runs the other
    // way, so the grid goes first.
    const CParamInfo unit{CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f};
    DataModel::Controls::CParamViewerConfig xConfig{unit};
    DataModel::Controls::CParamViewerConfig yConfig{unit};
    DataModel::GUIWidgets::CGridGraphics grid{xConfig, yConfig};
};

// At zoom 1 the content just fills the width, 300 * (1 - 1) = 0, and the change reaches the
// listener once through the grid's event. The default is published as a parameter of its own, with
// the 600 found at creation.
TEST_F(ReadOnlyBindings, ExtraPixelsAreReadLiveAndCannotBeWritten)
{
    Refer({"g.x_extra_pixels", "g.x_extra_pixels.default"});
    ASSERT_TRUE(Parse("<PROBE id='g'/>"));
    EXPECT_EQ(Param("g.x_extra_pixels"), nullptr) << "registered read-only";
    TConstParamObject* extra = ConstParam("g.x_extra_pixels");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetValue(), 600.0f);
    EXPECT_EQ(extra->GetInfo().GetType(), CParamInfo::TypeInteger);
    EXPECT_EQ(ConstParam("g.x_extra_pixels.default")->GetValue(), 600.0f);

    CScopedListener changes(extra->GetValueChangedEventProvider());
    xConfig.SetZoom(1.0f);
    EXPECT_EQ(extra->GetValue(), 0.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(extra->IsCaptured());
}

// Disconnecting and unloading are separate steps. After the first, the objects still exist and
// answer with their defaults but no longer touch the grid or the cell; after the second they are
// gone.
TEST_F(ReadOnlyBindings, UnloadDisconnectsThenDeletesEveryBindingBeforeItsObjectGoes)
{
    Refer({"g.x_extra_pixels", "w.spacing"});
    // Unlike the fixture's own probe, the one below places cells, so their groups need closing
    // again.
    probeEnd = [this]() { return handler.OnGroupEnd(); };
    // A copy is needed because probe is reassigned below; calling the member from inside its own
    // replacement would recurse without end.
    auto publishGrid = probe;
    auto placeCell = [this, publishGrid](const Containers::IConstNamedAttributes& attributes)
    {
        widgets.push_back(std::make_unique<GUI::Tests::CTestLightWidget>("w", &widgetLog, 10, 10));
        bool ok = false;
        cells.push_back(CreateLightWidgetLayoutCell(handler, widgets.back().get(), attributes,
                                                    Core::C2DSize(), true, true, false, ok));
        // Publishing comes first in the condition, so it is attempted even if the cell was
        // refused. For "w" no grid property is referred to, and this part simply succeeds.
        return publishGrid(attributes) && ok;
    };
    probe = placeCell;
    // The second "g" binding is refused: the model owns it without listing it for disconnection.
    EXPECT_FALSE(Parse("<PROBE id='g'/><PROBE id='g'/><PROBE id='w'/>"));
    TConstParamObject* extra = ConstParam("g.x_extra_pixels");
    TParamObject* spacing = Param("w.spacing");
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(spacing, nullptr);

    data.Disconnect();
    {
        // The inner scope ends the listeners before the unload deletes the parameters whose events
        // they are attached to.
        CScopedListener extraChanges(extra->GetValueChangedEventProvider());
        CScopedListener spacingChanges(spacing->GetValueChangedEventProvider());
        xConfig.SetZoom(2.0f);
        EXPECT_EQ(extraChanges.count, 0) << "the former source no longer reaches it";
        // A live reading at zoom 2 would be 300 * (2 - 1) = 300, so 600 shows that the grid is no
        // longer asked.
        EXPECT_EQ(extra->GetValue(), 600.0f) << "the default: the value at creation";
        const int before = cells[2]->GetSpacing();
        spacing->SetValue(9.0f);
        EXPECT_EQ(cells[2]->GetSpacing(), before) << "no setter after the disconnection";
        // The written 9 is not stored anywhere: with no getter left, the parameter falls back to
        // its default of 0.
        EXPECT_EQ(spacing->GetValue(), 0.0f);
        EXPECT_EQ(spacingChanges.count, 1) << "the write is still announced";
    }

    // Every binding, refused or not, is gone with its listeners before the grid changes again.
    data.Unload();
    // These calls raise the grid's events with no binding left; a wrapper still connected would be
    // called after its deletion. The last reading is 10 * (4 - 1) = 30.
    xConfig.SetZoom(4.0f);
    grid.SetSize(Core::C2DPoint(10, 10));
    grid.NotifyExtraPixelsChanged();
    EXPECT_EQ(grid.GetXExtraPixels(), 30.0f);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
