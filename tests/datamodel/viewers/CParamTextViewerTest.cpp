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
        {"-1e300", -20.0f, "-20.0 dB"}, {"1e300", 20.0f, "+20.0 dB"}, {"-inf", -3.0f, "-3.0 dB"},
        {"nan", -3.0f, "-3.0 dB"},      {"1e999", -3.0f, "-3.0 dB"},  {"0x10", -3.0f, "-3.0 dB"},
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

// What a typed value may look like: a number (with a decimal comma too) followed by nothing or
// the parameter's own unit, spaced or not, in any case; SI prefixes on units other than dB and %;
// the text of a step of a stepped parameter. Everything else is refused.
TEST(CParamTextControlTest, TypedValuesAreANumberWithTheParametersUnitOrAStepsText)
{
    GainParam gain; // dB
    CCaptureParam rate;
    rate.GetInfo().CopyFrom(CParamInfo(2, 0.0f, 20.0f, 0.4f, "Rate", "Hz", "",
                                       new CParamValueToText("%.2f", false, "{value}"), 1));
    CCaptureParam depth;
    depth.GetInfo().CopyFrom(CParamInfo(2, 0.0f, 100.0f, 70.0f, "Depth", "%", "",
                                        new CParamValueToText("%.0f", false, "{value}"), 1));
    CCaptureParam shape;
    shape.GetInfo().CopyFrom(
        CParamInfo(1, 0.0f, 1.0f, 0.0f, "Shape", "", "", new CEnumToText("Sine;Triangle", 0), 1));
    CCaptureParam plain; // a float without unit whose text is that of steps
    plain.GetInfo().CopyFrom(
        CParamInfo(2, 0.0f, 1.0f, 0.0f, "Plain", "", "", new CEnumToText("Sine;Triangle", 0), 1));
    CParamTextControl gainControl(gain.param);
    CParamTextControl rateControl(rate);
    CParamTextControl depthControl(depth);
    CParamTextControl shapeControl(shape);
    CParamTextControl plainControl(plain);
    const double kRefused = -12345.0;
    const struct
    {
        CParamTextControl* control;
        const char* typed;
        double read; // kRefused: refused
    } cases[] = {
        // The unit, spaced or not, in any case, around blanks; signs and exponents.
        {&gainControl, "-3", -3.0},
        {&gainControl, "-3dB", -3.0},
        {&gainControl, " -3 dB\t", -3.0},
        {&gainControl, "-3 DB", -3.0},
        {&gainControl, "+2.5e0db", 2.5},
        // A decimal comma; not beside a point or another comma.
        {&gainControl, "-3,5", -3.5},
        {&gainControl, "-3,5 dB", -3.5},
        {&gainControl, "1,000.5", kRefused},
        {&gainControl, "1,2,3", kRefused},
        // dB and % take no prefix; another unit, trailing words, no number are refused.
        {&gainControl, "-3 mdB", kRefused},
        {&gainControl, "-3 kdB", kRefused},
        {&gainControl, "3 Hz", kRefused},
        {&gainControl, "3 dB up", kRefused},
        {&gainControl, "3 d B", kRefused},
        {&gainControl, "dB", kRefused},
        {&gainControl, "3dB3", kRefused},
        // Only finite decimal numbers: no words for infinities or NaN, no hexadecimal, nothing
        // beyond a double; a number too small for one is 0, an exponent without digits no part
        // of the number.
        {&gainControl, "nan", kRefused},
        {&gainControl, "NaN dB", kRefused},
        {&gainControl, "inf", kRefused},
        {&gainControl, "-infinity", kRefused},
        {&gainControl, "0x10", kRefused},
        {&gainControl, "0x1p3", kRefused},
        {&gainControl, "1e999", kRefused},
        {&gainControl, "-1e-999", 0.0},
        {&gainControl, "1e", kRefused},
        {&gainControl, ".5", 0.5},
        {&gainControl, "5.", 5.0},
        {&gainControl, ".", kRefused},
        {&gainControl, "+-5", kRefused},
        {&gainControl, "2e1dB", 20.0},
        {&gainControl, "2E+1 dB", 20.0},
        {&depthControl, "25%", 25.0},
        {&depthControl, "25 %", 25.0},
        {&depthControl, "25 m%", kRefused},
        // Prefixes on Hz: their case counts (m and M), the unit's does not.
        {&rateControl, "500 mHz", 0.5},
        {&rateControl, "500mhz", 0.5},
        {&rateControl, "2 kHz", 2000.0},
        {&rateControl, "2 KHZ", 2000.0},
        {&rateControl, "2 MHz", 2e6},
        {&rateControl, "3 uHz", 3e-6},
        {&rateControl, "3 \xc2\xb5Hz", 3e-6},
        {&rateControl, "2 xHz", kRefused},
        {&rateControl, "2 kHzz", kRefused},
        {&rateControl, "2 k", kRefused},
        {&rateControl, "2 kk Hz", kRefused},
        // A stepped parameter's steps by their texts, in any case; a parameter without unit
        // takes no unit; a continuous one no step text.
        {&shapeControl, "Triangle", 1.0},
        {&shapeControl, " triangle ", 1.0},
        {&shapeControl, "SINE", 0.0},
        {&shapeControl, "1", 1.0},
        {&shapeControl, "Square", kRefused},
        {&shapeControl, "1 Hz", kRefused},
        {&plainControl, "Triangle", kRefused},
        {&plainControl, "0.5", 0.5},
    };
    for (const auto& c : cases)
    {
        double value = kRefused;
        const bool read = c.control->ReadValue(c.typed, value);
        EXPECT_EQ(read, c.read != kRefused) << c.typed;
        if (read && c.read != kRefused)
        {
            EXPECT_DOUBLE_EQ(value, c.read) << c.typed;
        }
    }

    // What is read is set, clamped to the range; what is refused sets nothing.
    rateControl.SetValue("2 kHz");
    EXPECT_EQ(rate.GetValue(), 20.0f);
    rateControl.SetValue("500 mHz");
    EXPECT_EQ(rate.GetValue(), 0.5f);
    rateControl.SetValue("3 dB");
    EXPECT_EQ(rate.GetValue(), 0.5f);
    EXPECT_EQ(Text(rateControl), "0.50 Hz");
    shapeControl.SetValue("triangle");
    EXPECT_EQ(shape.GetValue(), 1.0f);
    EXPECT_EQ(Text(shapeControl), "Triangle ");
}
