/*
 * Checks grid, curve and colour surface elements, which are accepted only within a VIEW_3D. Each
 * test parses a snippet and then reads the logged errors and the parameters exported under the
 * element ids. The cases cover refusal outside a view, binding to model items, the range of the
 * draw style, and the nesting state after a refused inner view.
 */
#include "SkinEngine/ui/SkinUI3DObjectElements.h"
#include "SkinEngine/ui/SkinUI3DViewElements.h"
#include "guiwidgets/C3DXYZCurves.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"

#include <algorithm>
#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

class View3DObjectElements : public CBuilderFixture
{
protected:
    void SetUp() override
    {
        CSkinUIElementsHandler::AddElementRegistrar(&Register3DViewElementHandlers);
        // Both registrars are needed: the objects come from this one, but the view that must
        // enclose them comes from the other.
        CSkinUIElementsHandler::AddElementRegistrar(&Register3DObjectElementHandlers);
        auto* root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        handler.SetBaseState(base);
        // The asterisk covers every identifier, so the tests find their parameters without
        // exposing them one by one.
        handler.GetModelFactory().GetExposure().AddExposure("*");
    }
    // The base fixture, with its handler and skin data, is still whole while this body runs.
    ~View3DObjectElements() override { data.Unload(); }

    bool HasError(const char* text) const
    {
        std::vector<std::string> errors = Errors();
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }
};

TEST_F(View3DObjectElements, ObjectsOutsideAViewAreRefused)
{
    for (const char* element : {"<GRID_3D/>", "<XY_CURVES_3D/>", "<COLOR_SURFACE_3D/>"})
    {
        // Without clearing, the error left by the previous element would satisfy the check for the
        // next one.
        log.Clear();
        EXPECT_FALSE(Parse(element)) << element;
        EXPECT_TRUE(HasError("Cannot create 3D Object outside of a 3D Viewer")) << element;
    }
}

TEST_F(View3DObjectElements, ObjectsInsideAViewAreBuiltBoundAndExported)
{
    // The curves and the parameter are declared ahead of the view whose objects name them. The
    // grid sits inside the curves element, so this also covers an object nested in another object.
    EXPECT_TRUE(Parse("<MODEL><CURVE id='cx'/><CURVE id='cy'/><PARAM id='g' max='4'/></MODEL>"
                      "<VIEW_3D><XY_CURVES_3D id='c' x_curve_id='cx' y_curve_id='cy' "
                      "positions_count='16'><GRID_3D id='g3' x_param_info_id='g.info'/>"
                      "</XY_CURVES_3D><COLOR_SURFACE_3D id='s' opacity='0.5'/></VIEW_3D>"));
    EXPECT_TRUE(Errors().empty());
    TParamObject* count = Find<TParamObject>("c.positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_FLOAT_EQ(16.0f, count->GetValue());
    TParamObject* opacity = Find<TParamObject>("s.opacity");
    ASSERT_NE(nullptr, opacity);
    EXPECT_FLOAT_EQ(0.5f, opacity->GetValue());
    // The snippet never sets x_zoom, so the export does not depend on the attribute being written.
    EXPECT_NE(nullptr, Find<TParamObject>("g3.x_zoom"));
}

TEST_F(View3DObjectElements, DrawStyleIsExportedAsWireframeOrSolid)
{
    EXPECT_TRUE(Parse("<VIEW_3D><COLOR_SURFACE_3D id='s' draw_style='wireframe'/></VIEW_3D>"));
    EXPECT_TRUE(Errors().empty());
    TParamObject* style = Find<TParamObject>("s.draw_style");
    ASSERT_NE(nullptr, style);
    // The exported values run from 1 for wireframe to 2 for solid.
    EXPECT_FLOAT_EQ(1.0f, style->GetValue());
    EXPECT_FLOAT_EQ(1.0f, style->GetInfo().GetMin()) << "the points style cannot be chosen";
    EXPECT_FLOAT_EQ(2.0f, style->GetInfo().GetMax());
    style->SetValue(2.7f);
    EXPECT_FLOAT_EQ(2.0f, style->GetValue()) << "solid, truncated toward zero";
}

// A refused inner view pushes nothing, so its end pops nothing of the outer view: the objects
// after it still land in the outer scene, and the huge counts of a skin are bounded.
TEST_F(View3DObjectElements, ARefusedInnerViewLeavesTheOuterOneInPlace)
{
    // The curves element follows the end of the refused view. Had that end popped the outer view,
    // the curves would be reported as lying outside a viewer.
    EXPECT_FALSE(Parse("<VIEW_3D><GRID_3D/><VIEW_3D><GRID_3D/></VIEW_3D>"
                       "<XY_CURVES_3D id='c' positions_count='2147483647'/></VIEW_3D>"));
    EXPECT_TRUE(HasError("Cannot instantiate a 3D viewer within another"));
    EXPECT_FALSE(HasError("Cannot create 3D Object outside of a 3D Viewer"));
    // Zero depths show that the pushes and pops balanced in spite of the refusal.
    EXPECT_EQ(0, handler.GetWidgetParentDepth());
    EXPECT_EQ(0, handler.GetFontDepth());
    TParamObject* count = Find<TParamObject>("c.positions_count");
    ASSERT_NE(nullptr, count);
    // The requested 2147483647, the largest signed 32-bit value, is cut to the maximum, which is
    // also the upper end of the exported range. The casts are there because parameters carry
    // floats.
    EXPECT_FLOAT_EQ(static_cast<float>(DataModel::GUIWidgets::C3DXYZCurves::MaxPositionsCount),
                    count->GetValue());
    EXPECT_FLOAT_EQ(static_cast<float>(DataModel::GUIWidgets::C3DXYZCurves::MaxPositionsCount),
                    count->GetInfo().GetMax());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
