#include "datamodel/Controls/CParamTextViewer.h"
#include "datamodel/Controls/CParamTextControl.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using Orvex::DataModel::Controls::CParamTextControl;
using Orvex::DataModel::Controls::CParamTextViewer;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::CParamValueToText;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// The effect's Gain: -20 to 20 dB, shown with a sign and one decimal.
struct GainParam
{
    GainParam()
    {
        param.GetInfo().CopyFrom(CParamInfo(2, -20.0f, 20.0f, 0.0f, "Gain", "dB", "",
                                            new CParamValueToText("%+.1f", false, "{value}"), 1));
        param.SetValue(-3.0f);
    }

    CCaptureParam param;
};

// The plug-in's Bypass: a boolean labelled "Off;On" without unit.
struct BypassParam
{
    BypassParam()
    {
        param.GetInfo().CopyFrom(
            CParamInfo(0, 0.0f, 1.0f, 0.0f, "Bypass", "", "", new CEnumToText("Off;On", 0), 1));
    }

    CCaptureParam param;
};

std::string Text(const Orvex::DataModel::Controls::CBaseParamTextViewer& viewer)
{
    return viewer.GetValue();
}

} // namespace

TEST(CParamTextViewerTest, ShowsTheDescriptionsTextAndUnitAndFollowsTheValue)
{
    GainParam gain;
    CParamTextViewer viewer(gain.param);
    EXPECT_EQ(Text(viewer), "-3.0 dB");
    CScopedListener changed(viewer.GetValueChangedEventProvider());
    gain.param.SetValue(6.0f);
    EXPECT_EQ(Text(viewer), "+6.0 dB");
    EXPECT_EQ(changed.count, 1);
    // Changing the unit re-renders the text once.
    gain.param.GetInfo().SetUnit("decibel");
    EXPECT_EQ(Text(viewer), "+6.0 decibel");
    EXPECT_EQ(changed.count, 2);
    // So does a change of the formatter's settings.
    viewer.GetFormatter().SetTemplate("{value}");
    EXPECT_EQ(Text(viewer), "6.0");
    EXPECT_EQ(changed.count, 3);
}

TEST(CParamTextViewerTest, BooleanAndIntegerDescriptionsFormatWithoutDecimals)
{
    BypassParam bypass;
    CParamTextViewer viewer(bypass.param);
    EXPECT_EQ(Text(viewer), "Off ");
    bypass.param.SetValue(1.0f);
    EXPECT_EQ(Text(viewer), "On ");
    viewer.GetFormatter().SetTemplate("{value}");
    EXPECT_EQ(Text(viewer), "1");

    CCaptureParam stages;
    stages.GetInfo().SetType(1);
    stages.GetInfo().SetMax(32.0f);
    stages.SetValue(4.0f);
    CParamTextViewer stagesViewer(stages);
    stagesViewer.GetFormatter().SetTemplate("{value} of {max}");
    EXPECT_EQ(Text(stagesViewer), "4 of 32");
}

TEST(CParamTextViewerTest, CaptureStateAndEventsAreTheParameters)
{
    GainParam gain;
    CParamTextViewer viewer(gain.param);
    CScopedListener begun(viewer.GetBeginCaptureEventProvider());
    CScopedListener ended(viewer.GetEndCaptureEventProvider());
    gain.param.BeginCapture();
    EXPECT_TRUE(viewer.IsCaptured());
    gain.param.EndCapture();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(ended.count, 1);
}

TEST(CParamTextViewerTest, ConnectMovesAllFourListeners)
{
    GainParam gain;
    BypassParam bypass;
    CParamTextViewer viewer(gain.param);
    viewer.Connect(bypass.param);
    EXPECT_EQ(viewer.GetParam(), &bypass.param);
    EXPECT_EQ(Text(viewer), "Off ");
    CScopedListener changed(viewer.GetValueChangedEventProvider());
    CScopedListener begun(viewer.GetBeginCaptureEventProvider());
    gain.param.SetValue(10.0f);
    gain.param.GetInfo().SetUnit("V");
    gain.param.BeginCapture();
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(begun.count, 0);
    EXPECT_FALSE(viewer.IsCaptured());
    bypass.param.SetValue(1.0f);
    EXPECT_EQ(changed.count, 1);
    gain.param.EndCapture();
}

TEST(CParamTextControlTest, TypedTextSetsTheClampedValueAndShowsItsText)
{
    GainParam gain;
    CParamTextControl control(gain.param);
    EXPECT_EQ(control.GetControlledParam(), &gain.param);
    struct Case
    {
        const char* typed;
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {"30", 20.0f, "+20.0 dB"},      {"-3", -3.0f, "-3.0 dB"},     {"abc", -3.0f, "-3.0 dB"},
        {"", -3.0f, "-3.0 dB"},         {nullptr, -3.0f, "-3.0 dB"},  {" 7.5dB", 7.5f, "+7.5 dB"},
        {"-1e300", -20.0f, "-20.0 dB"}, {"1e300", 20.0f, "+20.0 dB"}, {"-inf", -20.0f, "-20.0 dB"},
        {"nan", 20.0f, "+20.0 dB"},
    };
    for (const Case& c : cases)
    {
        gain.param.SetValue(-3.0f);
        control.SetValue(c.typed);
        EXPECT_FLOAT_EQ(gain.param.GetValue(), c.value) << (c.typed ? c.typed : "(null)");
        EXPECT_EQ(Text(control), c.shown) << (c.typed ? c.typed : "(null)");
    }
}

TEST(CParamTextControlTest, TypedTextIsAnnouncedThenReplacedByTheValuesText)
{
    GainParam gain;
    CParamTextControl control(gain.param);
    CScopedListener changed(control.GetValueChangedEventProvider());
    std::string seen;
    changed.action = [&] { seen += std::string(control.GetValue()) + "|"; };
    control.SetValue("abc");
    EXPECT_EQ(seen, "abc|-3.0 dB|");
    seen.clear();
    // The typed text equals the rendered one: only the typed text is announced.
    control.SetValue("-3.0 dB");
    EXPECT_EQ(seen, "-3.0 dB|");
}

TEST(CParamTextControlTest, CapturesGoToTheParameter)
{
    GainParam gain;
    GainParam other;
    CParamTextControl control(gain.param);
    control.BeginCapture();
    EXPECT_TRUE(gain.param.IsCaptured());
    EXPECT_TRUE(control.IsCaptured());
    control.EndCapture();
    EXPECT_FALSE(gain.param.IsCaptured());
    control.Connect(other.param);
    control.SetValue("12");
    EXPECT_FLOAT_EQ(other.param.GetValue(), 12.0f);
    EXPECT_FLOAT_EQ(gain.param.GetValue(), -3.0f);
    // Whoever begins the parameter's capture, the control reports it.
    other.param.BeginCapture();
    EXPECT_TRUE(control.IsCaptured());
    other.param.EndCapture();
}

TEST(CParamTextControlTest, UnboundedRangeTakesNumbersBeyondTheFloatRange)
{
    const float infinity = std::numeric_limits<float>::infinity();
    CCaptureParam param;
    param.GetInfo().SetMin(-infinity);
    param.GetInfo().SetMax(infinity);
    CParamTextControl control(param);
    control.SetValue("1e300");
    EXPECT_EQ(param.GetValue(), infinity);
    control.SetValue("-1e300");
    EXPECT_EQ(param.GetValue(), -infinity);
    control.SetValue("2.5");
    EXPECT_EQ(param.GetValue(), 2.5f);
}
