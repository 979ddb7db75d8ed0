/*
 * Checks how viewer attributes of a skin element reach axis configurations and viewers, and how
 * they are published as parameters. A test exposes the identifiers it wants, installs a probe that
 * applies the attributes to one target, and parses PROBE elements that run it. The prefix serves
 * twice: with prefix "x_" and id 'v', the attribute x_zoom is read and published as v.x_zoom.
 * Outcomes of the apply functions are gathered in results, because those probes return true
 * whatever happened.
 */
#include "SkinEngine/ui/SkinUIViewerConfigAttributes.h"
#include "datamodel/Controls/CCurveViewer.h"
#include "datamodel/Controls/CParamViewer.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Controls/CSurfaceViewer.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"

#include <memory>

namespace Orvex::SkinEngine::Testing
{
namespace
{

using DataModel::Controls::CParamViewerConfig;

class ViewerConfigAttributes : public CBuilderFixture
{
protected:
    // The skin refers to these identifiers, as the pre-parse would have recorded.
    void Expose(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            handler.GetModelFactory().GetExposure().AddExposure(id);
        }
    }

    // Each PROBE applies the axis attributes to config with prefix; results are kept.
    void ProbeAxis(CParamViewerConfig& config, const char* prefix)
    {
        // config is held by reference and prefix as a bare pointer, so both must stay valid until
        // Parse has returned.
        probe = [this, &config, prefix](const Containers::IConstNamedAttributes& attributes)
        {
            results.push_back(ApplyViewerConfigAttributes(handler, config, attributes, prefix));
            return true;
        };
    }

    TParamObject* Published(const char* id) { return Find<TParamObject>(id); }

    // The viewers outlive the unload, as widgets do: the published wrappers go first.
    ~ViewerConfigAttributes() override { data.Unload(); }

    // Both configurations take their info from the model in data, which belongs to the base
    // fixture and is therefore constructed first.
    CParamViewerConfig config{data.GetModel().GetDefaultParam().GetInfo()};
    CParamViewerConfig other{data.GetModel().GetDefaultParam().GetInfo()};
    DataModel::Controls::CCurveViewer curveViewer{data.GetModel().GetDefaultCurve()};
    DataModel::Controls::CSurfaceViewer surfaceViewer{data.GetModel().GetDefaultSurface()};
    // Must stay declared before paramViewer, which is constructed from it; members are initialised
    // in declaration order.
    DataModel::Objects::CCaptureParam param;
    DataModel::Controls::CParamViewer paramViewer{param};
    std::vector<bool> results;
};

TEST_F(ViewerConfigAttributes, PrefixedAttributesSetTheAxisAndExportUnderThePrefixedId)
{
    Expose({"v.x_zoom", "v.x_offset", "v.x_positions_count"});
    ProbeAxis(config, "x_");
    // The unprefixed zoom='7' is a decoy: with prefix "x_" it must be ignored, leaving the zoom at
    // 3.
    ASSERT_TRUE(Parse("<PROBE id='v' x_zoom='3' x_max_zoom='20' x_offset='0.25' "
                      "x_positions_count='50' x_zoom_positions='false' x_reverse='true' "
                      "zoom='7'/>"));
    EXPECT_EQ(std::vector<bool>{true}, results);
    EXPECT_FLOAT_EQ(3.0f, config.GetZoom());
    // 50 positions enclose 49 intervals; zoom 3 turns them into 147, and the closing position
    // makes 148, the default found on the exported count below.
    EXPECT_FLOAT_EQ(0.25f, config.GetOffset());
    // Zoomed positions off: the count grows with the zoom.
    EXPECT_EQ((50 - 1) * 3 + 1, config.GetPositionsCount());
    EXPECT_FALSE(config.GetZoomPositions());
    EXPECT_TRUE(config.IsReverse());

    TParamObject* zoom = Published("v.x_zoom");
    ASSERT_NE(nullptr, zoom);
    EXPECT_FLOAT_EQ(1.0f, zoom->GetInfo().GetMin());
    // The upper limit comes from x_max_zoom, and the default is the 3 given by the skin rather
    // than the usual 1.
    EXPECT_FLOAT_EQ(20.0f, zoom->GetInfo().GetMax());
    EXPECT_FLOAT_EQ(3.0f, zoom->GetInfo().GetDefault());
    EXPECT_EQ(DataModel::Objects::IConstParamInfo::TypeFloat, zoom->GetInfo().GetType());
    // Writing the parameter has to change the configuration itself, and reading it back has to
    // give the new zoom.
    zoom->SetValue(5.0f);
    EXPECT_FLOAT_EQ(5.0f, config.GetZoom());
    EXPECT_FLOAT_EQ(5.0f, zoom->GetValue());

    TParamObject* offset = Published("v.x_offset");
    ASSERT_NE(nullptr, offset);
    EXPECT_FLOAT_EQ(1.0f, offset->GetInfo().GetMax());
    EXPECT_FLOAT_EQ(0.25f, offset->GetValue());

    // The positions count's range is 0 to 1 while its default is the count itself.
    TParamObject* count = Published("v.x_positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_FLOAT_EQ(0.0f, count->GetInfo().GetMin());
    EXPECT_FLOAT_EQ(1.0f, count->GetInfo().GetMax());
    EXPECT_FLOAT_EQ(148.0f, count->GetInfo().GetDefault());
    EXPECT_EQ(DataModel::Objects::IConstParamInfo::TypeInteger, count->GetInfo().GetType());
}

TEST_F(ViewerConfigAttributes, AbsentAttributesGiveDefaultsAndUnreferencedIdsAreNotExported)
{
    // Taken before the zoom is altered, to show that the parse brings the count back to its
    // initial value.
    const int count = config.GetPositionsCount();
    // These two settings differ from the defaults, so the checks below prove a reset and not
    // merely an untouched configuration.
    config.SetZoom(4.0f);
    config.SetZoomPositions(false);
    // A null prefix means that the plain attribute names are used.
    ProbeAxis(config, nullptr);
    ASSERT_TRUE(Parse("<PROBE id='v'/>"));
    EXPECT_FLOAT_EQ(1.0f, config.GetZoom());
    EXPECT_FLOAT_EQ(0.0f, config.GetOffset());
    EXPECT_TRUE(config.GetZoomPositions());
    EXPECT_FALSE(config.IsReverse());
    EXPECT_EQ(count, config.GetPositionsCount());
    // The id is present on the element, but nothing exposed v.zoom, so no parameter is published.
    EXPECT_EQ(nullptr, Published("v.zoom"));
    EXPECT_EQ(nullptr, Published("v.offset"));
}

TEST_F(ViewerConfigAttributes, RefusedRegistrationMakesTheResultFalse)
{
    Expose({"v.zoom"});
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        // results is still empty when the first call chooses its target, so the first PROBE uses
        // config and the second uses other. Both want to publish v.zoom, and the second
        // registration is refused because the name is taken.
        results.push_back(ApplyViewerConfigAttributes(handler, results.empty() ? config : other,
                                                      attributes, nullptr));
        return true;
    };
    // The return value of Parse is left unchecked; the verdict lies in results.
    Parse("<PROBE id='v'/><PROBE id='v'/>");
    EXPECT_EQ((std::vector<bool>{true, false}), results);
}

TEST_F(ViewerConfigAttributes, CurveViewerAxesOrientationAndItsExport)
{
    // The names are built in layers: element id 'c', the viewer prefix "x_curve.", then the axis
    // prefix and the attribute. The orientation belongs to the whole viewer and has no axis part.
    Expose({"c.x_curve.orientation", "c.x_curve.y_zoom"});
    DataModel::Controls::CCurveViewer& viewer = curveViewer;
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        results.push_back(ApplyCurveViewerAttributes(handler, viewer, attributes, "x_curve."));
        return true;
    };
    // The two zooms differ, so swapped axes would be noticed.
    ASSERT_TRUE(Parse("<PROBE id='c' x_curve.x_zoom='2' x_curve.y_zoom='3' "
                      "x_curve.orientation='vertical'/>"));
    EXPECT_EQ(std::vector<bool>{true}, results);
    EXPECT_FLOAT_EQ(2.0f, viewer.GetXViewerConfig().GetZoom());
    EXPECT_FLOAT_EQ(3.0f, viewer.GetYViewerConfig().GetZoom());
    EXPECT_TRUE(viewer.IsVertical());
    ASSERT_NE(nullptr, Published("c.x_curve.y_zoom"));
    TParamObject* orientation = Published("c.x_curve.orientation");
    ASSERT_NE(nullptr, orientation);
    EXPECT_EQ(DataModel::Objects::IConstParamInfo::TypeBoolean, orientation->GetInfo().GetType());
    // Vertical reads as 1, and writing 0 below makes the viewer no longer vertical.
    EXPECT_FLOAT_EQ(1.0f, orientation->GetValue());
    orientation->SetValue(0.0f);
    EXPECT_FALSE(viewer.IsVertical());
}

TEST_F(ViewerConfigAttributes, SurfaceViewerAxesTakeTheirOwnPrefixedAttributes)
{
    Expose({"s.map.z_zoom"});
    DataModel::Controls::CSurfaceViewer& viewer = surfaceViewer;
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        results.push_back(ApplySurfaceViewerAttributes(handler, viewer, attributes, "map."));
        return true;
    };
    // Each axis gets its own zoom and only z gets an offset, so a value landing on the wrong axis
    // shows up in the checks.
    ASSERT_TRUE(Parse("<PROBE id='s' map.x_zoom='2' map.y_zoom='3' map.z_zoom='4' "
                      "map.z_offset='0.5'/>"));
    EXPECT_EQ(std::vector<bool>{true}, results);
    EXPECT_FLOAT_EQ(2.0f, viewer.GetXViewerConfig().GetZoom());
    EXPECT_FLOAT_EQ(3.0f, viewer.GetYViewerConfig().GetZoom());
    EXPECT_FLOAT_EQ(4.0f, viewer.GetZViewerConfig().GetZoom());
    EXPECT_FLOAT_EQ(0.0f, viewer.GetYViewerConfig().GetOffset());
    EXPECT_FLOAT_EQ(0.5f, viewer.GetZViewerConfig().GetOffset());
    TParamObject* zoom = Published("s.map.z_zoom");
    ASSERT_NE(nullptr, zoom);
    // The write must arrive at the z axis of the viewer and not at a copy of its configuration.
    zoom->SetValue(5.0f);
    EXPECT_FLOAT_EQ(5.0f, viewer.GetZViewerConfig().GetZoom());
}

TEST_F(ViewerConfigAttributes, ParamViewerPositionIsExportedReadOnly)
{
    Expose({"m.value"});
    DataModel::Controls::CParamViewer& viewer = paramViewer;
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        results.push_back(ApplyParamViewerAttributes(handler, viewer, attributes));
        return true;
    };
    ASSERT_TRUE(Parse("<PROBE id='m' zoom='2'/>"));
    EXPECT_EQ(std::vector<bool>{true}, results);
    EXPECT_FLOAT_EQ(2.0f, viewer.GetZoom());
    // Looking the id up as a writable parameter finds nothing; it exists only as a constant one,
    // so a skin can read the position but not set it.
    EXPECT_EQ(nullptr, Published("m.value"));
    TConstParamObject* value = Find<TConstParamObject>("m.value");
    ASSERT_NE(nullptr, value);
    // Compared with the viewer's own position, so the test does not rely on a particular number.
    EXPECT_FLOAT_EQ(viewer.GetPosition(), value->GetValue());
    EXPECT_FLOAT_EQ(1.0f, value->GetInfo().GetMax());
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
