#include "SkinEngine/ISkinModel.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CTableLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"
#include "tests/support/ThreadCpuTime.h"

#include <algorithm>
#include <cmath>

namespace Orvex::SkinEngine::Testing
{
namespace
{

class LayoutElements : public CBuilderFixture
{
protected:
    void SetUp() override
    {
        // The skin data owns the root (and, once detached, every top-level cell).
        root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        handler.SetBaseState(base);
        probe = [this](const Containers::IConstNamedAttributes&)
        {
            seen.push_back(handler.GetCurrentGroupCell());
            return true;
        };
    }

    void Refer(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            data.GetModel().GetExposure().AddExposure(id);
        }
    }

    TParamObject& Param(const char* id)
    {
        TParamObject* param = Find<TParamObject>(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? *param : data.GetModel().GetDefaultParam();
    }

    // The thread's processor time when the skin's end began to build (and lay out) its views.
    bool OnSkinEnd() override
    {
        buildStarted = OrvexTest::ThreadCpuSeconds();
        return CBuilderFixture::OnSkinEnd();
    }

    Layout::CGroupLayoutCell* root = nullptr;
    std::vector<Layout::IGroupLayoutCell*> seen;
    double buildStarted = 0;
};

TEST_F(LayoutElements, GroupElementsChooseTheirLayoutAndFitUnlessASizeIsGiven)
{
    struct
    {
        const char* element;
        int type;
        bool fitWidth, fitHeight;
        int preferredWidth, preferredHeight;
    } const cases[] = {
        {"<COLUMN>", 1, true, true, -1, -1},
        {"<ROW width=\"30\">", 0, false, true, 30, -1},
        {"<LAYER_STACK height=\"12\">", 2, true, false, -1, 12},
        {"<CELL layout_type=\"row\">", 0, true, true, -1, -1},
        {"<CELL layout_type=\"layer_stack\">", 2, true, true, -1, -1},
        {"<CELL layout_type=\"Row\" width=\"50%\">", 1, false, true, 50, -1},
    };
    for (const auto& entry : cases)
    {
        seen.clear();
        std::string element(entry.element);
        const std::string name = element.substr(1, element.find_first_of(" >") - 1);
        ASSERT_TRUE(Parse(element + "<PROBE/></" + name + ">")) << entry.element;
        ASSERT_EQ(seen.size(), 1u);
        auto* cell = dynamic_cast<Layout::CGroupLayoutCell*>(seen[0]);
        ASSERT_NE(cell, nullptr) << entry.element;
        EXPECT_NE(cell, root) << entry.element;
        EXPECT_EQ(static_cast<int>(cell->GetLayoutType()), entry.type) << entry.element;
        EXPECT_EQ(cell->IsFitWidth(), entry.fitWidth) << entry.element;
        EXPECT_EQ(cell->IsFitHeight(), entry.fitHeight) << entry.element;
        EXPECT_EQ(cell->GetPreferredSize().width, entry.preferredWidth) << entry.element;
        EXPECT_EQ(cell->GetPreferredSize().height, entry.preferredHeight) << entry.element;
        EXPECT_EQ(handler.GetGroupDepth(), 0) << entry.element;
    }
}

TEST_F(LayoutElements, TableRowsExtendTheEnclosingTableAndPopNoGroup)
{
    ASSERT_TRUE(Parse("<TABLE spacing=\"4\" v_spacing=\"0\"><TABLE_ROW height=\"25%\"/>"
                      "<PROBE/><TABLE_ROW height=\"10\"><PROBE/></TABLE_ROW></TABLE><PROBE/>"));
    ASSERT_EQ(seen.size(), 3u);
    auto* table = dynamic_cast<Layout::CTableLayoutCell*>(seen[0]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(seen[1], seen[0]) << "TABLE_ROW opens no group";
    EXPECT_EQ(seen[2], root);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(handler.GetFontDepth(), 0);
}

TEST_F(LayoutElements, TableRowOutsideATableFailsTheParse)
{
    EXPECT_FALSE(Parse("<TABLE_ROW/><COLUMN/>"));
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Cannot TABLE_ROW element outside a TABLE element."});
    EXPECT_EQ(handler.GetFontDepth(), 0) << "its end still pops the style it pushed";
}

TEST_F(LayoutElements, ReferredLayoutPropertiesArePublishedAsParameters)
{
    Refer({"c.h_margin", "c.h_align", "c.display", "c.flex", "c.layout_type", "c.spacing"});
    ASSERT_TRUE(Parse("<CELL id=\"c\" h_margin=\"3\" h_align=\"right\" flex=\"2\" spacing=\"5\" "
                      "max_h_margin=\"9\"><PROBE/></CELL>"));
    ASSERT_EQ(seen.size(), 1u);
    Layout::IGroupLayoutCell& cell = *seen[0];

    TParamObject& margin = Param("c.h_margin");
    EXPECT_STREQ(margin.GetInfo().GetName(), "H Margin");
    EXPECT_FLOAT_EQ(margin.GetInfo().GetMax(), 9.0f);
    EXPECT_FLOAT_EQ(margin.GetInfo().GetMin(), -100.0f);
    EXPECT_FLOAT_EQ(margin.GetValue(), 3.0f);
    margin.SetValue(1.9f);
    EXPECT_EQ(cell.GetHMargin(), 1);
    margin.SetValue(-1.9f);
    EXPECT_EQ(cell.GetHMargin(), -1);

    TParamObject& align = Param("c.h_align");
    EXPECT_FLOAT_EQ(align.GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(align.GetInfo().GetDefault(), 2.0f);
    align.SetValue(0.0f);
    EXPECT_FLOAT_EQ(align.GetValue(), 0.0f);

    TParamObject& display = Param("c.display");
    display.SetValue(0.0f);
    EXPECT_FALSE(static_cast<Layout::ILayoutCell&>(cell).IsVisible());
    EXPECT_FLOAT_EQ(Param("c.flex").GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(Param("c.spacing").GetValue(), 5.0f);
    EXPECT_FLOAT_EQ(Param("c.layout_type").GetValue(), 1.0f);

    EXPECT_EQ(Find<TParamObject>("c.v_margin"), nullptr) << "never referred to";
    EXPECT_EQ(Find<TParamObject>("c.internal_h_align"), nullptr);
}

// Laying out a skin's views is work of its opening, held to its processor time like reading it:
// zero-sized groups nested deep each arrange everything below them again as their updates come
// on, so that the layout of a few thousand cells takes longer than reading them. Under a bound
// that reading stays well within, the layout passes it: the skin is refused, naming the layout
// and the bound, and the layout stops there. A plain skin under the same bound is built
// and laid out.
TEST_F(LayoutElements, LayingOutIsHeldToTheOpeningsProcessorTime)
{
    std::string costly;
    constexpr int depth = 240;
    for (int i = 0; i < depth; ++i)
    {
        costly += "<CELL width=\"0\" height=\"0\">";
    }
    costly += "<REPEAT count=\"60\"><ROW><REPEAT count=\"40\"><ROW/></REPEAT></ROW></REPEAT>";
    for (int i = 0; i < depth; ++i)
    {
        costly += "</CELL>";
    }
    // What reading and laying out take under a bound far away, the least of the runs so far
    // (the first also pays for what a process does once). What each parse builds stays in the
    // skin data, laid out already.
    double reading = 1e9;
    double layout = 1e9;
    const auto measure = [&]
    {
        parser.GetBudget().BeginOpening(1000.0);
        const double started = OrvexTest::ThreadCpuSeconds();
        EXPECT_TRUE(Parse(costly));
        const double ended = OrvexTest::ThreadCpuSeconds();
        reading = std::min(reading, buildStarted - started);
        layout = std::min(layout, ended - buildStarted);
    };
    measure();
    // A loaded machine may slow a measured run more than the bounded one; the layout then fits
    // the bound, and the pair is tried again.
    bool refused = false;
    double bound = 0;
    double taken = 0;
    for (int attempt = 0; attempt < 3 && !refused; ++attempt)
    {
        measure();
        bound = reading + layout / 3;
        log.Clear();
        parser.GetBudget().BeginOpening(bound);
        const double started = OrvexTest::ThreadCpuSeconds();
        refused = !Parse(costly);
        taken = OrvexTest::ThreadCpuSeconds() - started;
    }
    ASSERT_TRUE(refused) << "the layout was not held to the bound";
    EXPECT_LT(taken, bound + layout / 4) << "the layout went on past the bound";
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(
        errors[0].rfind("layout: skin refused, it needs more than its load budget allows (more "
                        "than ",
                        0),
        0u)
        << errors[0];
    EXPECT_NE(errors[0].find(" seconds of processor time in one opening) (skin.xml)"),
              std::string::npos)
        << errors[0];

    log.Clear();
    parser.GetBudget().BeginOpening(bound);
    seen.clear();
    EXPECT_TRUE(Parse("<COLUMN><ROW width=\"30\" height=\"7\"/><PROBE/></COLUMN>"));
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    ASSERT_EQ(seen.size(), 1u);
    const Core::C2DPoint size = static_cast<Layout::ILayoutCell*>(seen[0])->GetSize();
    EXPECT_EQ(size.x, 30) << "laid out";
    EXPECT_EQ(size.y, 7);
}

TEST_F(LayoutElements, ARefusedRegistrationFailsTheParseButKeepsBuilding)
{
    Refer({"c.h_margin"});
    EXPECT_FALSE(Parse("<CELL id=\"c\"/><CELL id=\"c\"/><CELL><PROBE/></CELL>"));
    EXPECT_EQ(seen.size(), 1u) << "the build went on";
    EXPECT_NE(Find<TParamObject>("c.h_margin"), nullptr);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
