/*
 * Parses small skin snippets and checks what a 3D view and the common 3D object attributes
 * produce. Identifiers are exposed before the parse, and the exported parameters are then looked
 * up under names made of the element id, a dot and the attribute. View tests go through the
 * VIEW_3D element itself, while object tests install a probe that applies the attributes of a
 * PROBE element to a bare composite object. The persistent identifiers are copied at the end of
 * the skin, so a test can examine them once Parse has returned.
 */
#include "SkinEngine/ui/SkinUI3DViewElements.h"
#include "gui/OpenGL/C3DObjectBase.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"

#include <algorithm>
#include <string>

namespace Orvex::SkinEngine::Testing
{
namespace
{

// The first test pairs this array by index with its expected values, so the order of both must
// change together.
const char* const viewIds[] = {"v.x_ratio",      "v.y_ratio",      "v.z_ratio",
                               "v.transform.rx", "v.transform.ry", "v.transform.rz",
                               "v.transform.tx", "v.transform.ty", "v.transform.tz"};

class View3DElements : public CBuilderFixture
{
protected:
    void SetUp() override
    {
        // This goes through the class rather than the handler instance, and has to come before the
        // first Parse so that VIEW_3D is a known element.
        CSkinUIElementsHandler::AddElementRegistrar(&Register3DViewElementHandlers);
        // The skin data owns the root cell, and with it the cells placed in it.
        auto* root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        handler.SetBaseState(base);
    }
    // This body runs before the members below are destroyed, so object still exists while the
    // parameters that write to it are released.
    ~View3DElements() override { data.Unload(); }

    // The persistent identifiers are consumed by the link phase: note them before it.
    bool OnSkinEnd() override
    {
        const char* ids = handler.GetModelFactory().GetPersistentIdentifiers();
        // A std::string must not be built from a null pointer, so a null list becomes an empty
        // text that the tests can still search.
        persistentIds = ids != nullptr ? ids : "";
        return CBuilderFixture::OnSkinEnd();
    }

    std::string persistentIds;

    void Expose(const char* id) { handler.GetModelFactory().GetExposure().AddExposure(id); }
    void ExposeView()
    {
        for (const char* id : viewIds)
        {
            Expose(id);
        }
    }
    // A missing parameter is recorded as a failure and yields -1000, far from the expected values,
    // so the caller's comparison fails too instead of dereferencing null. ASSERT_NE cannot be used
    // because the function returns a value.
    float Value(const char* id)
    {
        TParamObject* param = Find<TParamObject>(id);
        EXPECT_NE(nullptr, param) << id;
        return param != nullptr ? param->GetValue() : -1000.0f;
    }
    // Compares whole messages, so the text passed in must match the reported error exactly.
    bool HasError(const char* text) const
    {
        std::vector<std::string> errors = Errors();
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }

    GUI::OpenGL::C3DCompositeObject object;
};

TEST_F(View3DElements, ViewWithoutAttributesLooksFromMinusTwoOnZWithRatiosOne)
{
    ExposeView();
    Parse("<VIEW_3D id='v'/>");
    // Read against viewIds: the three ratios are 1, and only the last entry, v.transform.tz,
    // differs from 0.
    const float expected[] = {1, 1, 1, 0, 0, 0, 0, 0, -2};
    for (size_t i = 0; i < std::size(viewIds); ++i)
    {
        EXPECT_NEAR(expected[i], Value(viewIds[i]), 1e-4) << viewIds[i];
    }
    EXPECT_FALSE(HasError("Cannot instantiate a 3D viewer within another"));
}

TEST_F(View3DElements, ViewpointAttributesAndWritesThroughTheExportedParameters)
{
    ExposeView();
    Parse("<VIEW_3D id='v' x_ratio='0.5' transform.rx='30' transform.tz='-5'/>");
    EXPECT_NEAR(0.5f, Value("v.x_ratio"), 1e-5);
    EXPECT_NEAR(30.0f, Value("v.transform.rx"), 1e-4);
    EXPECT_NEAR(-5.0f, Value("v.transform.tz"), 1e-5);
    TParamObject* ry = Find<TParamObject>("v.transform.ry");
    ASSERT_NE(nullptr, ry);
    EXPECT_FLOAT_EQ(-180.0f, ry->GetInfo().GetMin());
    EXPECT_FLOAT_EQ(180.0f, ry->GetInfo().GetMax());
    ry->SetValue(45.0f);
    EXPECT_NEAR(45.0f, ry->GetValue(), 1e-4);
    EXPECT_EQ(nullptr, Find<TParamObject>("v.vendor"));
}

TEST_F(View3DElements, PersistentViewpointMakesTheTransformIdsPersistent)
{
    ExposeView();
    Parse("<VIEW_3D id='v' persistent_viewpoint='true'/>");
    // The identifiers arrive as one text, hence the substring searches; the ratio is exposed as
    // well, yet must stay out of it.
    const std::string& persistent = persistentIds;
    for (const char* id : {"v.transform.rx", "v.transform.tz"})
    {
        EXPECT_NE(std::string::npos, persistent.find(id)) << persistent;
    }
    EXPECT_EQ(std::string::npos, persistent.find("v.x_ratio"));
}

TEST_F(View3DElements, WithoutPersistentViewpointNothingIsPersistent)
{
    ExposeView();
    Parse("<VIEW_3D id='v'/>");
    // The word occurs in all six transform ids, so one search covers them.
    EXPECT_EQ(std::string::npos, persistentIds.find("transform"));
}

TEST_F(View3DElements, ViewInsideAViewIsRefused)
{
    EXPECT_FALSE(Parse("<VIEW_3D><VIEW_3D/></VIEW_3D>"));
    EXPECT_TRUE(HasError("Cannot instantiate a 3D viewer within another"));
}

TEST_F(View3DElements, ObjectAttributesAndTheirExports)
{
    Expose("o.opacity");
    Expose("o.visible");
    std::vector<bool> results;
    // The lambda refers to the local results, so it may only run while this body is active, which
    // holds for the Parse below.
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        results.push_back(Apply3DObjectAttributes(handler, object, attributes));
        return true;
    };
    ASSERT_TRUE(Parse("<PROBE id='o' opacity='0.5' visible='false' x_position='1' "
                      "z_position='-3'/>"));
    EXPECT_EQ(std::vector<bool>{true}, results);
    EXPECT_FLOAT_EQ(0.5f, object.GetOpacity());
    EXPECT_FALSE(object.IsVisible());
    EXPECT_FLOAT_EQ(0.5f, Value("o.opacity"));
    TParamObject* visible = Find<TParamObject>("o.visible");
    ASSERT_NE(nullptr, visible);
    EXPECT_EQ(DataModel::Objects::IConstParamInfo::TypeBoolean, visible->GetInfo().GetType());
    // The skin hid the object, so a visible object afterwards proves that the write reached it
    // through the parameter.
    visible->SetValue(1.0f);
    EXPECT_TRUE(object.IsVisible());
}

TEST_F(View3DElements, ObjectDefaultsAreOpaqueAndVisible)
{
    // Starting away from the defaults shows that absent attributes actively reset the object.
    object.SetOpacity(0.2f);
    object.SetVisible(false);
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    { return Apply3DObjectAttributes(handler, object, attributes); };
    // The text 'no' does not count as false here: the object ends up visible, whereas 'false' hid
    // it in the previous test.
    ASSERT_TRUE(Parse("<PROBE visible='no'/>"));
    EXPECT_FLOAT_EQ(1.0f, object.GetOpacity());
    EXPECT_TRUE(object.IsVisible());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
