// The host side of a parameter with steps under a taper that is not linear: what the host sends
// is turned into the real value through the taper, taken to the nearest step there (not in the
// normalised range), and the host is told the step's normalised value.

#include "AAX_ITaperDelegate.h"
#include "aax/AAXPlugin/CAAXPluginParamAdapter.h"
#include "aax/AAXPlugin/CAAXPluginParameter.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "datamodel/Objects/CParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>

using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;
using OrvexExt::AAXPlugin::CAAXPluginParamAdapter;
using OrvexExt::AAXPlugin::CAAXPluginParameter;

namespace
{

// Real values from min to max along a geometric curve: the low steps take most of the range.
class CGeometricTaper : public AAX_ITaperDelegate<float>
{
public:
    CGeometricTaper(float min, float max) : min(min), max(max) {}
    AAX_ITaperDelegate<float>* Clone() const override { return new CGeometricTaper(*this); }
    float GetMaximumValue() const override { return max; }
    float GetMinimumValue() const override { return min; }
    float ConstrainRealValue(float value) const override
    {
        return value < min ? min : (value > max ? max : value);
    }
    float NormalizedToReal(double normalized) const override
    {
        const double n = normalized < 0 ? 0 : (normalized > 1 ? 1 : normalized);
        return float(double(min) * std::pow(double(max) / double(min), n));
    }
    double RealToNormalized(float real) const override
    {
        return std::log(double(ConstrainRealValue(real)) / double(min)) /
               std::log(double(max) / double(min));
    }

private:
    float min;
    float max;
};

// The normalised value at which the taper gives the real value.
double At(double real)
{
    return std::log(real) / std::log(32.0);
}

TEST(SteppedHostParameter, AGeometricTaperTakesTheNearestStepOfTheRealValue)
{
    // Stages-like: the whole numbers 1 to 32.
    Orvex::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> infos;
    infos.SetSize(1, false);
    CParamInfo& info = infos.GetElement(0);
    info.SetType(IConstParamInfo::TypeInteger);
    info.SetMin(1.0f);
    info.SetMax(32.0f);
    info.SetDefault(4.0f);
    CAAXPluginParamAdapter adapter;
    adapter.Init(&infos, 0, "P5");
    CAAXPluginParameter parameter(adapter, "");
    CGeometricTaper taper(1.0f, 32.0f);
    parameter.SetTaperDelegate(taper, true);
    ASSERT_EQ(4.0f, adapter.GetValue());

    const struct
    {
        double normalized;
        float step;
    } cases[] = {
        // Between 1 and 2 the normalised midpoint (0.1) lies at a real 1.41: step 1, where a
        // rounding of the normalised value would give 2.
        {0.11, 1.0f},
        {At(1.49), 1.0f},
        {At(1.5), 2.0f}, // halfway takes the upper step
        // A hair short of halfway, which the float real value rounds onto it.
        {std::nextafter(At(1.5), 0.0), 1.0f},
        {At(1.51), 2.0f},
        {At(2.0), 2.0f},
        {At(30.6), 31.0f},
        {At(31.4), 31.0f},
        {At(31.6), 32.0f},
        {0.0, 1.0f},
        {1.0, 32.0f},
        // Beyond the range: its ends.
        {-0.5, 1.0f},
        {1.5, 32.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.normalized);
        // From another value, so that each case changes it.
        parameter.UpdateNormalizedValue(At(c.step == 16.0f ? 8.0 : 16.0));
        parameter.UpdateNormalizedValue(c.normalized);
        EXPECT_EQ(c.step, adapter.GetValue()) << "the framework's value is no step";
        EXPECT_EQ(taper.RealToNormalized(c.step), parameter.GetNormalizedValue())
            << "the host was not told the step";
    }
}

// Under the plug-in's own linear taper: a value a hair either side of a halfway point is on the
// step of its side, though its real value as a float is the halfway point itself. The values of
// a ramp over 2^25 + 1 frames at its middle frames: 2^24 / (2^25 + 1) is below 0.5 by less than
// a float's rounding there.
TEST(SteppedHostParameter, AValueAHairFromHalfwayIsOnTheStepOfItsSide)
{
    const double frames = 33554433.0;
    const struct
    {
        int type;
        float min;
        float max;
        double normalized;
        float step;
    } cases[] = {
        // Bypass-like (Off, On), Shape-like (0, 1).
        {IConstParamInfo::TypeBoolean, 0.0f, 1.0f, 16777216.0 / frames, 0.0f},
        {IConstParamInfo::TypeBoolean, 0.0f, 1.0f, 16777217.0 / frames, 1.0f},
        {IConstParamInfo::TypeBoolean, 0.0f, 1.0f, 0.5, 1.0f},
        {IConstParamInfo::TypeBoolean, 0.0f, 1.0f, std::nextafter(0.5, 0.0), 0.0f},
        {IConstParamInfo::TypeInteger, 0.0f, 1.0f, 16777216.0 / frames, 0.0f},
        {IConstParamInfo::TypeInteger, 0.0f, 1.0f, 16777217.0 / frames, 1.0f},
        {IConstParamInfo::TypeTwoState, 0.0f, 1.0f, std::nextafter(0.5, 0.0), 0.0f},
        {IConstParamInfo::TypeTwoState, 0.0f, 1.0f, 0.5, 1.0f},
        // Whole numbers 0 to 32: halfway from 20 to 21 is 20.5 / 32.
        {IConstParamInfo::TypeInteger, 0.0f, 32.0f, std::nextafter(20.5 / 32.0, 0.0), 20.0f},
        {IConstParamInfo::TypeInteger, 0.0f, 32.0f, 20.5 / 32.0, 21.0f},
        {IConstParamInfo::TypeInteger, 0.0f, 32.0f, std::nextafter(31.5 / 32.0, 0.0), 31.0f},
        {IConstParamInfo::TypeInteger, 0.0f, 32.0f, 31.5 / 32.0, 32.0f},
        {IConstParamInfo::TypeInteger, 0.0f, 32.0f, std::nextafter(0.5 / 32.0, 0.0), 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.min << " to " << c.max
                                        << ", " << std::hexfloat << c.normalized);
        Orvex::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> infos;
        infos.SetSize(1, false);
        CParamInfo& info = infos.GetElement(0);
        info.SetType(c.type);
        info.SetMin(c.min);
        info.SetMax(c.max);
        // From the other end, so that each case changes the value.
        info.SetDefault(c.step == c.min ? c.max : c.min);
        CAAXPluginParamAdapter adapter;
        adapter.Init(&infos, 0, "P1");
        CAAXPluginParameter parameter(adapter, "");
        parameter.UpdateNormalizedValue(c.normalized);
        EXPECT_EQ(c.step, adapter.GetValue());
        EXPECT_EQ(double(c.step - c.min) / double(c.max - c.min), parameter.GetNormalizedValue());
    }
}

} // namespace
