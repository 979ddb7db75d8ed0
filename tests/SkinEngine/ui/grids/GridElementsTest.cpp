/*
 * Builds small skins from XML strings and checks the grids, curve grids and rulers that come out
 * of them: bindings, drawn lines, colours, margins, sizes, exported values and log messages. A
 * test exposes the ids it wants to look up, parses the skin, then fetches widgets by document
 * order and reads their configuration or graphics. Widget elements that contain a PROBE also
 * record their layout cell, so widget and cell can be compared under one index. Tests that loop
 * over a table call Restart before each parse, since widgets, cells and log are shared by the
 * whole fixture.
 */
#include "datamodel/Controls/CParamViewerConfig.h"
#include "guiwidgets/CGUICurveGridViewer.h"
#include "guiwidgets/CGUIGrid.h"
#include "guiwidgets/CGUIRuler.h"
#include "guiwidgets/CGUIXCurveRuler.h"
#include "guiwidgets/CGUIYCurveRuler.h"
#include "tests/SkinEngine/ui/grids/UIElementsFixture.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <cstdio>
#include <set>
#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::GUIWidgets::CGridGraphics;
using DataModel::GUIWidgets::CGUICurveGridViewer;
using DataModel::GUIWidgets::CGUIGrid;
using DataModel::GUIWidgets::CGUIRuler;
using DataModel::GUIWidgets::CGUIRulerGraphics;
using DataModel::GUIWidgets::CGUIXCurveRuler;
using DataModel::GUIWidgets::CGUIYCurveRuler;

// Both parameters end at 4, so a test that must tell the x axis from the y axis by its range needs
// a model of its own.
const char* const kModel = "<MODEL><PARAM id='px' max='4'/><PARAM id='py' max='4'/>"
                           "<CURVE id='c'/></MODEL>";

// What a grid draws: how many vertical and horizontal lines, and the pen colours it chose.
struct CDrawnGrid
{
    // Draws once into a recording surface and reads the result back from the text of the recorded
    // calls, so the counts depend on the exact wording of those strings.
    explicit CDrawnGrid(CGridGraphics& graphics)
    {
        Graphics::Tests::CRecordingDrawSurface surface;
        graphics.Draw(surface, nullptr);
        for (const std::string& call : surface.calls)
        {
            int x0, y0, x1, y1;
            // sscanf returns 4 only when all four coordinates were read. Any other call gives a
            // smaller number and goes on to the pen colour test, so x0 to y1 are used only when
            // they are set.
            if (std::sscanf(call.c_str(), "DrawLine(%d,%d %d,%d)", &x0, &y0, &x1, &y1) == 4)
            {
                // A line of a single point would count as both vertical and horizontal.
                vertical += x0 == x1 ? 1 : 0;
                horizontal += y0 == y1 ? 1 : 0;
            }
            else if (call.rfind("SetPenColor", 0) == 0)
            {
                // "SetPenColor" has 11 characters, so "SetPenColor(16,32,48)" leaves "(16,32,48)".
                // The set keeps a colour once, however often the pen returns to it.
                colors.insert(call.substr(11));
            }
        }
    }
    int vertical = 0;
    int horizontal = 0;
    std::set<std::string> colors;
};

// The ids are exposed after the base class has installed the root cell, the same order in which
// Restart installs a new root and calls ExposeAgain. Tests may expose further ids of their own
// before they parse.
class GridElements : public CUIElementsFixture
{
protected:
    void SetUp() override
    {
        CUIElementsFixture::SetUp();
        Expose({"px", "py", "px.info", "py.info", "c"});
    }
};

// Vertical lines belong to the x axis and horizontal lines to the y axis. A grid with neither axis
// connected draws no lines, yet still parses and leaves a warning.
TEST_F(GridElements, GridDrawsTheLinesOfTheAxesItIsConnectedTo)
{
    const std::string warning =
        folder.Path("skin.xml") + ", not connected to any parameter information (x or y)";
    struct
    {
        const char* axes;
        bool vertical, horizontal, warned;
    } const cases[] = {
        {"x_param_info_id='px.info' y_param_info_id='py.info'", true, true, false},
        {"y_param_info_id='py.info'", false, true, false},
        {"x_param_info_id='px.info'", true, false, false},
        {"", false, false, true},
    };
    for (const auto& entry : cases)
    {
        // Clears the previous case's log and widgets. Otherwise its warning would be counted again
        // and the first widget would be the old grid.
        Restart();
        ASSERT_TRUE(Parse(std::string(kModel) + "<GRID " + entry.axes +
                          " x_positions_count='5' y_positions_count='5' width='40' height='20'/>"))
            << entry.axes;
        auto* grid = Widget<CGUIGrid>();
        ASSERT_NE(nullptr, grid) << entry.axes;
        CDrawnGrid drawn(grid->GetGridGraphics());
        EXPECT_EQ(entry.vertical, drawn.vertical > 0) << entry.axes;
        EXPECT_EQ(entry.horizontal, drawn.horizontal > 0) << entry.axes;
        // The whole list is compared, so a connected grid must log no warning and an unconnected
        // one exactly this one.
        EXPECT_EQ(entry.warned ? std::vector<std::string>{warning} : std::vector<std::string>{},
                  Warnings())
            << entry.axes;
    }
}

// The two axes get different ranges, and each count or zoom is given for one axis only, so a value
// that reached the wrong axis would show. The y zoom stays at 1 although x_zoom is 2.
TEST_F(GridElements, GridBindsEachAxisToItsDescriptionWithItsPrefixedScale)
{
    ASSERT_TRUE(Parse("<MODEL><PARAM id='px' max='4'/><PARAM id='py' min='-9' max='9'/></MODEL>"
                      "<GRID x_param_info_id='px.info' y_param_info_id='py.info' x_zoom='2' "
                      "y_positions_count='7'/>"));
    auto* grid = Widget<CGUIGrid>();
    ASSERT_NE(nullptr, grid);
    EXPECT_FLOAT_EQ(4.0f, grid->GetXConfig().GetParamInfo().GetMax());
    EXPECT_FLOAT_EQ(-9.0f, grid->GetYConfig().GetParamInfo().GetMin());
    EXPECT_FLOAT_EQ(2.0f, grid->GetXConfig().GetZoom());
    EXPECT_FLOAT_EQ(1.0f, grid->GetYConfig().GetZoom());
    EXPECT_EQ(7, grid->GetYConfig().GetPositionsCount());
    EXPECT_TRUE(Errors().empty());

    // Unloaded, the grid shows the model's placeholder again.
    data.Disconnect();
    // Compares addresses, not values: the configuration must refer to the default parameter's own
    // description. The grid itself is still there after the disconnect.
    EXPECT_EQ(&data.GetModel().GetDefaultParam().GetInfo(), &grid->GetXConfig().GetParamInfo());
}

// Colours fall back in steps: subdivisions to the grid colour, the grid colour and the origin to
// the text colour. With only color='#0000ff' the lines and subdivisions are blue and the origin
// keeps the text colour, which gives two colours.
TEST_F(GridElements, GridColoursDefaultToTheTextColourAndSubdivisionsToTheGridColour)
{
    // The inherited kTextColor 0x00302010 in decimal: red 0x10 is 16, green 0x20 is 32, blue 0x30
    // is 48.
    const std::string text = "(16,32,48)";
    struct
    {
        const char* attributes;
        std::set<std::string> colors;
    } const cases[] = {
        {"", {text}},
        {"color='#0000ff'", {text, "(0,0,255)"}},
        {"color='#0000ff' subdiv_color='#00ff00' origin_color='#ff0000'",
         {"(255,0,0)", "(0,0,255)", "(0,255,0)"}},
        {"text_color='#010203'", {"(1,2,3)"}},
    };
    for (const auto& entry : cases)
    {
        Restart();
        ASSERT_TRUE(Parse(std::string(kModel) + "<GRID x_param_info_id='px.info' " +
                          entry.attributes +
                          " x_positions_count='5' x_subdiv_count='1' width='41' height='10'/>"))
            << entry.attributes;
        auto* grid = Widget<CGUIGrid>();
        ASSERT_NE(nullptr, grid);
        CDrawnGrid drawn(grid->GetGridGraphics());
        EXPECT_EQ(entry.colors, drawn.colors) << entry.attributes;
        // Four main lines, a subdivision between each two, and the origin.
        EXPECT_EQ(4 + 4 + 1, drawn.vertical) << entry.attributes;
    }
}

// An axis without a size has a content size of 0 and a cell that fits the layout; an axis with a
// size keeps it and does not fit. The first grid shows both, with width 30 fixed and the height
// left open.
TEST_F(GridElements, PlotsFollowTheLayoutWhereNoSizeIsGiven)
{
    ASSERT_TRUE(Parse(std::string(kModel) +
                      "<GRID x_param_info_id='px.info' width='30'><PROBE/></GRID>"
                      "<CURVE_GRID curve_id='c'><PROBE/></CURVE_GRID>"
                      "<CURVE_YSCALE curve_id='c'><PROBE/></CURVE_YSCALE>"));
    struct
    {
        int width, height;
        bool fitWidth, fitHeight;
    } const expected[] = {{30, 0, false, true}, {0, 0, true, true}, {0, 0, true, true}};
    // Widget i and cell i belong together only because each element holds exactly one PROBE.
    for (size_t i = 0; i < 3; ++i)
    {
        GUI::ILightWidget* widget = Widgets().at(i);
        EXPECT_EQ(expected[i].width, ContentSize(*widget).x) << i;
        EXPECT_EQ(expected[i].height, ContentSize(*widget).y) << i;
        EXPECT_EQ(expected[i].fitWidth, Cell(i).IsFitWidth()) << i;
        EXPECT_EQ(expected[i].fitHeight, Cell(i).IsFitHeight()) << i;
        EXPECT_FALSE(widget->IsMouseSensitive()) << i;
    }
}

// The extra pixels are what the zoomed plot has beyond its visible size: size * (zoom - 1). They
// are exported only under ids that were exposed before the parse.
TEST_F(GridElements, GridsPublishTheirExtraPixelsWhenReferred)
{
    Expose({"g.x_extra_pixels", "g.y_extra_pixels", "cg.x_extra_pixels"});
    ASSERT_TRUE(Parse(std::string(kModel) +
                      "<GRID id='g' x_param_info_id='px.info' x_zoom='3' width='40' height='20'/>"
                      "<CURVE_GRID id='cg' curve_id='c' y_zoom='2' width='10' height='10'/>"));
    TConstParamObject* x = ConstParam("g.x_extra_pixels");
    TConstParamObject* y = ConstParam("g.y_extra_pixels");
    ASSERT_NE(nullptr, x);
    ASSERT_NE(nullptr, y);
    // Width 40 at zoom 3 gives 40 * 2 = 80. The y axis has zoom 1, so nothing extends beyond its
    // 20 pixels.
    EXPECT_FLOAT_EQ(80.0f, x->GetValue());
    EXPECT_FLOAT_EQ(0.0f, y->GetValue());
    EXPECT_STREQ("g.x_extra_pixels", x->GetInfo().GetName());
    EXPECT_EQ(DataModel::Objects::IConstParamInfo::TypeInteger, x->GetInfo().GetType());
    EXPECT_FLOAT_EQ(0.0f, x->GetInfo().GetMin());
    // This is 2 to the power of 31, the float nearest to the largest 32-bit int, which a float
    // cannot hold exactly.
    EXPECT_FLOAT_EQ(2147483648.0f, x->GetInfo().GetMax());

    DataModel::GUIWidgets::Tests::CCounter changes(x->GetValueChangedEventProvider());
    // The zoom is changed on the configuration directly, and the export must follow and notify: 40
    // * (2 - 1) = 40. More than one notification is accepted.
    Widget<CGUIGrid>()->GetXConfig().SetZoom(2.0f);
    EXPECT_FLOAT_EQ(40.0f, x->GetValue());
    EXPECT_GE(changes.count, 1);

    // With y_zoom 2 there would be a value to publish, so the null comes from the id not being
    // exposed.
    EXPECT_EQ(nullptr, ConstParam("cg.y_extra_pixels")) << "nobody refers to it";
    TConstParamObject* curveX = ConstParam("cg.x_extra_pixels");
    ASSERT_NE(nullptr, curveX);
    EXPECT_FLOAT_EQ(0.0f, curveX->GetValue());
}

// Both elements use the id 'g' and would export the same name. The second export makes Parse
// return false, but building goes on and the curve grid still stands at index 1.
TEST_F(GridElements, ATakenExportIdFailsTheParseButBothGridsArePlaced)
{
    Expose({"g.x_extra_pixels"});
    EXPECT_FALSE(Parse(std::string(kModel) + "<GRID id='g' x_param_info_id='px.info'/>"
                                             "<CURVE_GRID id='g' curve_id='c'/>"));
    EXPECT_EQ(2u, Widgets().size());
    EXPECT_NE(nullptr, Widget<CGUICurveGridViewer>(1));
}

TEST_F(GridElements, CurveGridTakesTheCurveAxesAndOrientation)
{
    Expose({"cg.orientation"});
    ASSERT_TRUE(Parse(std::string(kModel) + "<CURVE_GRID id='cg' curve_id='c' x_zoom='4' "
                                            "orientation='vertical' pen_style='dot'/>"));
    auto* grid = Widget<CGUICurveGridViewer>();
    ASSERT_NE(nullptr, grid);
    EXPECT_FLOAT_EQ(4.0f, grid->GetCurveViewer().GetXConfig().GetZoom());
    EXPECT_TRUE(grid->GetCurveViewer().IsVertical());
    // Param finds the orientation, so it is exported as a writable parameter, unlike the extra
    // pixels.
    EXPECT_NE(nullptr, Param("cg.orientation"));
    EXPECT_TRUE(Errors().empty());
}

// The orientation selects which attributes count: v_margin and text_v_align for a vertical ruler,
// h_margin and text_h_align for a horizontal one. The plain margin is used only when the matching
// one is absent, so margin 4 with v_margin 2 gives 2. Words are case-sensitive: 'Vertical' leaves
// the ruler horizontal and 'Center' does not centre it.
TEST_F(GridElements, RulerMarginAndAlignmentFollowItsOrientation)
{
    struct
    {
        const char* attributes;
        bool vertical;
        int margin;
        bool centered;
    } const cases[] = {
        {"orientation='vertical' margin='4'", true, 4, false},
        {"orientation='vertical' margin='4' v_margin='2' h_margin='9'", true, 2, false},
        {"orientation='vertical' text_v_align='center' text_h_align='left'", true, 0, true},
        {"margin='4' h_margin='3' v_margin='8'", false, 3, false},
        {"v_margin='7' text_h_align='center'", false, 0, true},
        {"orientation='Vertical' text_h_align='Center'", false, 0, false},
    };
    for (const auto& entry : cases)
    {
        Restart();
        ASSERT_TRUE(Parse(std::string(kModel) + "<RULER param_info_id='px.info' " +
                          entry.attributes + "/>"))
            << entry.attributes;
        auto* ruler = Widget<CGUIRuler>();
        ASSERT_NE(nullptr, ruler);
        CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
        EXPECT_EQ(entry.vertical, graphics.IsVertical()) << entry.attributes;
        EXPECT_EQ(entry.margin, graphics.GetMargin()) << entry.attributes;
        EXPECT_EQ(entry.centered, graphics.IsCentered()) << entry.attributes;
    }
}

// Unlike RULER, the curve scales do not fall back to the plain margin, so margin='4' alone leaves
// 0. The x scale reads h_margin and text_h_align, the y scale v_margin and text_v_align, and the
// element name fixes the orientation.
TEST_F(GridElements, CurveScalesReadOnlyTheirOwnAxisMargin)
{
    struct
    {
        const char* element;
        int margin;
        bool centered;
    } const cases[] = {
        {"<CURVE_XSCALE curve_id='c' margin='4'/>", 0, false},
        {"<CURVE_XSCALE curve_id='c' margin='4' h_margin='5' v_margin='6' "
         "text_h_align='center'/>",
         5, true},
        {"<CURVE_XSCALE curve_id='c' text_v_align='center'/>", 0, false},
        {"<CURVE_YSCALE curve_id='c' h_margin='5' v_margin='6' text_v_align='center'/>", 6, true},
        {"<CURVE_YSCALE curve_id='c' text_v_align='Center'/>", 0, false},
    };
    for (const auto& entry : cases)
    {
        Restart();
        ASSERT_TRUE(Parse(std::string(kModel) + entry.element)) << entry.element;
        std::vector<GUI::ILightWidget*> widgets = Widgets();
        ASSERT_EQ(1u, widgets.size());
        // Stays null if the widget is neither kind of scale, so the assertion after the branches
        // stops the test before the pointer is used.
        CGUIRulerGraphics* graphics = nullptr;
        if (auto* x = dynamic_cast<CGUIXCurveRuler*>(widgets[0]))
        {
            graphics = &x->GetRulerGraphics();
            EXPECT_FALSE(graphics->IsVertical()) << entry.element;
        }
        else if (auto* y = dynamic_cast<CGUIYCurveRuler*>(widgets[0]))
        {
            graphics = &y->GetRulerGraphics();
            EXPECT_TRUE(graphics->IsVertical()) << entry.element;
        }
        ASSERT_NE(nullptr, graphics) << entry.element;
        EXPECT_EQ(entry.margin, graphics->GetMargin()) << entry.element;
        EXPECT_EQ(entry.centered, graphics->IsCentered()) << entry.element;
    }
}

TEST_F(GridElements, RulerFollowsItsContentWidthAndHasTheLabelHeight)
{
    ASSERT_TRUE(Parse(std::string(kModel) +
                      "<RULER param_info_id='px.info'><PROBE/></RULER>"
                      "<RULER param_info_id='px.info' width='70' height='30'><PROBE/></RULER>"));
    auto* ruler = Widget<CGUIRuler>(0);
    ASSERT_NE(nullptr, ruler);
    // Taken from the widget instead of written as a number. The test only needs it to be positive
    // and equal to the height the cell prefers.
    const int labelHeight = ContentSize(*ruler).y;
    EXPECT_GT(labelHeight, 0);
    EXPECT_TRUE(Cell(0).IsFitWidth());
    EXPECT_FALSE(Cell(0).IsFitHeight());
    EXPECT_EQ(labelHeight, Cell(0).GetPreferredSize().height);

    auto* sized = Widget<CGUIRuler>(1);
    ASSERT_NE(nullptr, sized);
    EXPECT_EQ(70, ContentSize(*sized).x);
    EXPECT_EQ(30, ContentSize(*sized).y);
    EXPECT_FALSE(Cell(1).IsFitWidth());
    EXPECT_EQ(30, Cell(1).GetPreferredSize().height);
}

// The value format is the part between '%' and 'f', so '.3' becomes "%.3f". The content attribute
// is kept unexpanded as the label template.
TEST_F(GridElements, RulerLabelsTakeTheValueFormatTheColourAndTheScale)
{
    ASSERT_TRUE(Parse(std::string(kModel) +
                      "<RULER param_info_id='py.info' value_format='.3' content='{value} Hz' "
                      "positions_count='3' color='#ff0000'/>"
                      "<RULER param_info_id='py.info' value_format='5s%n'/>"));
    auto* ruler = Widget<CGUIRuler>(0);
    ASSERT_NE(nullptr, ruler);
    auto& formatter = ruler->GetRulerGraphics().GetLabelTextViewer().GetFormatter();
    EXPECT_STREQ("%.3f", formatter.GetFormat());
    EXPECT_STREQ("{value} Hz", formatter.GetTemplate());
    EXPECT_EQ(3, ruler->GetConfig().GetPositionsCount());
    EXPECT_FLOAT_EQ(4.0f, ruler->GetConfig().GetParamInfo().GetMax());

    // A format that could make printf read or write beyond its one number is refused.
    auto* refused = Widget<CGUIRuler>(1);
    ASSERT_NE(nullptr, refused);
    // What '5s%n' would become if it were wrapped without a check.
    EXPECT_STRNE("%5s%nf",
                 refused->GetRulerGraphics().GetLabelTextViewer().GetFormatter().GetFormat());
    // Exactly one warning for two rulers, so the valid format '.3' logs nothing.
    ASSERT_EQ(1u, Warnings().size());
    EXPECT_NE(std::string::npos, Warnings()[0].find("' : Invalid value format. Using default."));

    EXPECT_TRUE(Graphics::CColor(255, 0, 0) ==
                ruler->GetRulerGraphics().GetLabelDrawer().GetTextColor());
}

// The unknown id makes Parse return false, but the ruler is still created and its configuration
// refers to the default parameter's description.
TEST_F(GridElements, AnUnknownParamInfoIsReportedAndTheRulerKeepsThePlaceholder)
{
    EXPECT_FALSE(Parse(std::string(kModel) + "<RULER param_info_id='nothing'/>"));
    auto* ruler = Widget<CGUIRuler>();
    ASSERT_NE(nullptr, ruler);
    EXPECT_EQ(&data.GetModel().GetDefaultParam().GetInfo(), &ruler->GetConfig().GetParamInfo());
    EXPECT_FALSE(Errors().empty());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
