/*
 * Runs the ready-made wrapper types against real objects: an enable flag, a parameter description,
 * a viewer configuration and a control. Each wrapper is built from member functions of the
 * object's class or interfaces, and gets the object's own providers where a test counts events.
 * Values travel from the wrapper through the setter to the object, and events come back through
 * the provider to each wrapper attached to it. The wrapped object is declared first so that it
 * outlives its wrappers.
 */
#include "core/Core/CEnable.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Controls/CParamControl.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using Orvex::Core::CEnable;
using Orvex::Core::IConstEnable;
using Orvex::Core::IEnable;
using Orvex::DataModel::CConstEnableCaptureValueWrapper;
using Orvex::DataModel::CEnableCaptureValueWrapper;
using Orvex::DataModel::CParamControlCaptureValueWrapper;
using Orvex::DataModel::CParamInfoCaptureValueWrapper;
using Orvex::DataModel::CParamViewerCaptureValueWrapper;
using Orvex::DataModel::CParamViewerConfigFloatCaptureValueWrapper;
using Orvex::DataModel::CParamViewerConfigIntCaptureValueWrapper;
using Orvex::DataModel::Controls::CParamControl;
using Orvex::DataModel::Controls::CParamViewerConfig;
using Orvex::DataModel::Controls::IParamViewer;
using Orvex::DataModel::Controls::IParamViewerConfig;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;
using Orvex::DataModel::Objects::IParamInfo;
using Orvex::DataModel::Tests::CScopedListener;

TEST(PublishedWrappersTest, EnabledFlagReadsAndWritesThroughTheInterfaces)
{
    CEnable enable;
    CEnableCaptureValueWrapper wrapper(&enable, &IEnable::IsEnabled, &IEnable::SetEnabled, nullptr,
                                       nullptr, &enable.GetEnableChangedEventProvider(), nullptr,
                                       nullptr);
    // A second, read-only wrapper on the same flag and provider: what is written through the first
    // must be read and announced by this one too.
    CConstEnableCaptureValueWrapper alive(&enable, &IConstEnable::IsEnabled,
                                          &enable.GetEnableChangedEventProvider(), nullptr,
                                          nullptr);
    CScopedListener changed(wrapper.GetValueChangedEventProvider());
    CScopedListener aliveChanged(alive.GetValueChangedEventProvider());
    // A new CEnable starts enabled.
    EXPECT_EQ(wrapper.GetValue(), 1.0f);
    wrapper.SetValue(0.0f);
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(alive.GetValue(), 0.0f);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(aliveChanged.count, 1);
    // The object announces only real changes, and so does the wrapper then.
    wrapper.SetValue(std::numeric_limits<float>::quiet_NaN());
    // NaN arrives as false, and the earlier SetValue(0.0f) already made the flag false, so the
    // object stays silent and the count stays at 1.
    EXPECT_EQ(changed.count, 1);
}

TEST(PublishedWrappersTest, DescriptionRangeWrappersEditTheDescription)
{
    CParamInfo info(2, 0.0f, 10.0f, 2.0f, "Gain", "dB", "");
    // The description has one provider for all its fields, and both wrappers here listen to it.
    CParamInfoCaptureValueWrapper defaultValue(
        &info, &IParamInfo::GetDefault, &IParamInfo::SetDefault, nullptr, nullptr,
        &info.GetInfoChangedEventProvider(), nullptr, nullptr);
    Orvex::DataModel::CConstParamInfoCaptureValueWrapper max(
        &info, &IConstParamInfo::GetMax, &info.GetInfoChangedEventProvider(), nullptr, nullptr);
    CScopedListener changed(defaultValue.GetValueChangedEventProvider());
    CScopedListener maxChanged(max.GetValueChangedEventProvider());
    EXPECT_EQ(defaultValue.GetValue(), 2.0f);
    defaultValue.SetValue(4.5f);
    EXPECT_EQ(info.GetDefault(), 4.5f);
    EXPECT_EQ(changed.count, 1);
    info.SetMax(20.0f);
    EXPECT_EQ(max.GetValue(), 20.0f);
    // Two, although the maximum changed once: the edit of the default went through the same
    // provider and was counted first.
    EXPECT_EQ(maxChanged.count, 2);
}

TEST(PublishedWrappersTest, ViewerConfigurationWrappersClampCountsToTheIntRange)
{
    CParamInfo info(2, 0.0f, 1.0f, 0.0f, "P", "", "");
    CParamViewerConfig config(info);
    CParamViewerConfigIntCaptureValueWrapper count(&config, &IParamViewerConfig::GetPositionsCount,
                                                   &IParamViewerConfig::SetPositionsCount, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
    CParamViewerConfigFloatCaptureValueWrapper zoom(
        &config, &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom, nullptr, nullptr,
        &config.GetZoomChangedEventProvider(), nullptr, nullptr);
    // 2147483648 is one more than INT_MAX, so the wrapper has to stop at the limit instead of
    // casting.
    count.SetValue(2147483648.0f);
    EXPECT_EQ(config.GetPositionsCount(), INT_MAX);
    // An int wrapper turns NaN into 0, but the configuration answers 1, so the number read back is
    // not simply the one the wrapper passed on.
    count.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(config.GetPositionsCount(), 1);
    EXPECT_EQ(count.GetValue(), 1.0f);
    // The listener hangs on the zoom wrapper, which has a provider; the count wrapper was given
    // none.
    CScopedListener zoomChanged(zoom.GetValueChangedEventProvider());
    zoom.SetValue(3.0f);
    EXPECT_EQ(config.GetZoom(), 3.0f);
    EXPECT_EQ(zoomChanged.count, 1);
}

TEST(PublishedWrappersTest, ControlValueWrapperMovesAndCapturesTheControlledParameter)
{
    CCaptureParam param;
    // The maximum of 100 keeps position and value apart: position 0.25 becomes value 25, so mixing
    // them up would show.
    param.GetInfo().SetMax(100.0f);
    CParamControl control(param);
    CParamControlCaptureValueWrapper value(
        &control, &CParamControl::GetPosition, &CParamControl::SetPosition,
        &CParamControl::BeginCapture, &CParamControl::EndCapture,
        &control.GetPositionChangedEventProvider(), &control.GetBeginCaptureEventProvider(),
        &control.GetEndCaptureEventProvider());
    // This wrapper has no capture methods and learns of captures from the control's events alone.
    CParamViewerCaptureValueWrapper position(
        &control, &IParamViewer::GetPosition, &control.GetPositionChangedEventProvider(),
        &control.GetBeginCaptureEventProvider(), &control.GetEndCaptureEventProvider());
    CScopedListener changed(value.GetValueChangedEventProvider());
    CScopedListener begun(value.GetBeginCaptureEventProvider());
    // The capture runs from the wrapper through the control to the parameter, and the control's
    // event then marks both wrappers as captured. The begin is counted once because the wrapper
    // leaves the announcement to the control.
    value.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_TRUE(value.IsCaptured());
    EXPECT_TRUE(position.IsCaptured());
    EXPECT_EQ(begun.count, 1);
    value.SetValue(0.25f);
    EXPECT_FLOAT_EQ(param.GetValue(), 25.0f);
    EXPECT_FLOAT_EQ(position.GetValue(), 0.25f);
    EXPECT_EQ(changed.count, 1);
    value.EndCapture();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_FALSE(position.IsCaptured());
}
