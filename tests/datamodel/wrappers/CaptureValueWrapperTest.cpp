/*
 * Pins how the capture value wrappers turn an object's getter, setter, capture methods and event
 * providers into one value with events of its own. Each test wraps a fake object, drives the
 * wrapper or the object, and looks at the other side and at the listener counts. The capture
 * methods and providers may be null, and which of them are given decides whether the object or the
 * wrapper announces a change or capture. The wrapper works on the object by address, so the object
 * has to outlive it unless Disconnect is called first.
 */
#include "datamodel/CaptureValueWrapperInstances.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/datamodel/wrappers/FakeWrappedObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

using Orvex::Core::CEventProvider;
using Orvex::DataModel::TConstParamCaptureValueWrapper;
using Orvex::DataModel::TConstStringCaptureValueWrapper;
using Orvex::DataModel::TParamCaptureValueWrapper;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CFakeWrappedObject;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::DataModel::Tests::EFakeMode;
using Orvex::DataModel::Tests::FakeModeThird;

namespace
{

const float NaN = std::numeric_limits<float>::quiet_NaN();

typedef TParamCaptureValueWrapper<CFakeWrappedObject, bool, bool, CEventProvider> CFlagWrapper;
typedef TParamCaptureValueWrapper<CFakeWrappedObject, int, int, CEventProvider> CNumberWrapper;
// The getter returns the enum while the setter takes an int, which is why the template has
// separate types for reading and writing.
typedef TParamCaptureValueWrapper<CFakeWrappedObject, EFakeMode, int, CEventProvider> CModeWrapper;
typedef TParamCaptureValueWrapper<CFakeWrappedObject, float, float, CEventProvider> CLevelWrapper;
typedef TParamCaptureValueWrapper<CFakeWrappedObject, double, double, CEventProvider> CRateWrapper;

// A wrapper of the flag, with or without the object's providers and capture methods.
std::unique_ptr<CFlagWrapper> FlagWrapper(CFakeWrappedObject& object, bool providers, bool methods)
{
    // Methods and providers are switched separately because each combination moves the
    // announcement of captures to a different side.
    return std::make_unique<CFlagWrapper>(
        &object, &CFakeWrappedObject::GetFlag, &CFakeWrappedObject::SetFlag,
        methods ? &CFakeWrappedObject::Begin : nullptr,
        methods ? &CFakeWrappedObject::End : nullptr, providers ? &object.changed : nullptr,
        providers ? &object.begun : nullptr, providers ? &object.ended : nullptr);
}

} // namespace

TEST(CaptureValueWrapperTest, GetValueConvertsEachPropertyTypeToFloat)
{
    CFakeWrappedObject object;
    // The five nulls are, in order, the begin and end methods and the providers for change, begin
    // and end.
    CFlagWrapper flag(&object, &CFakeWrappedObject::GetFlag, &CFakeWrappedObject::SetFlag, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    CNumberWrapper number(&object, &CFakeWrappedObject::GetNumber, &CFakeWrappedObject::SetNumber,
                          nullptr, nullptr, nullptr, nullptr, nullptr);
    CModeWrapper mode(&object, &CFakeWrappedObject::GetMode, &CFakeWrappedObject::SetMode, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    CRateWrapper rate(&object, &CFakeWrappedObject::GetRate, &CFakeWrappedObject::SetRate, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(flag.GetValue(), 0.0f);
    // The fields are written directly, past the setters and their notifications, so GetValue has
    // to read the object anew on each call.
    object.flag = true;
    EXPECT_EQ(flag.GetValue(), 1.0f);
    object.number = -5;
    EXPECT_EQ(number.GetValue(), -5.0f);
    object.mode = FakeModeThird;
    // Enumerators count from 0, so the third one reads as 2.
    EXPECT_EQ(mode.GetValue(), 2.0f);
    object.rate = 0.1;
    EXPECT_EQ(rate.GetValue(), 0.1f);
    // 1e300 is far beyond the largest float, about 3.4e38, and C++ leaves such a narrowing
    // undefined. The wrapper has to answer with the infinity of the same sign.
    object.rate = 1e300;
    EXPECT_EQ(rate.GetValue(), std::numeric_limits<float>::infinity());
    object.rate = -1e300;
    EXPECT_EQ(rate.GetValue(), -std::numeric_limits<float>::infinity());
}

TEST(CaptureValueWrapperTest, SetValueConvertsToTheSettersType)
{
    CFakeWrappedObject object;
    CFlagWrapper flag(&object, &CFakeWrappedObject::GetFlag, &CFakeWrappedObject::SetFlag, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    struct BoolCase
    {
        float value;
        bool passed;
    };
    // Any number other than zero is true, so 0.5 must not be cut to the int 0 on the way, and -0.0
    // equals zero and is false. NaN is the special case: a plain conversion to bool would make it
    // true, but it must arrive as false.
    for (const BoolCase& c : {BoolCase{0.5f, true}, BoolCase{0.0f, false}, BoolCase{-0.0f, false},
                              BoolCase{-1.0f, true}, BoolCase{NaN, false},
                              BoolCase{std::numeric_limits<float>::infinity(), true}})
    {
        // Starting from the opposite of the expected flag makes a setter that was never called
        // fail the case.
        object.flag = !c.passed;
        flag.SetValue(c.value);
        EXPECT_EQ(object.flag, c.passed) << c.value;
    }

    CNumberWrapper number(&object, &CFakeWrappedObject::GetNumber, &CFakeWrappedObject::SetNumber,
                          nullptr, nullptr, nullptr, nullptr, nullptr);
    CModeWrapper mode(&object, &CFakeWrappedObject::GetMode, &CFakeWrappedObject::SetMode, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    struct IntCase
    {
        float value;
        int passed;
    };
    // Fractions are cut towards zero, so -2.7 gives -2, not -3. Casting NaN or an out-of-range
    // float to int is undefined, so these need cases of their own: NaN becomes 0 and the rest stop
    // at the int limits. 2147483648.0f is the edge: INT_MAX itself has no exact float and rounds
    // up to this value, so a test for "greater than INT_MAX" made in float would let it through.
    for (const IntCase& c :
         {IntCase{-2.7f, -2}, IntCase{2.7f, 2}, IntCase{NaN, 0}, IntCase{3e9f, INT_MAX},
          IntCase{2147483648.0f, INT_MAX}, IntCase{-3e9f, INT_MIN},
          IntCase{-std::numeric_limits<float>::infinity(), INT_MIN}})
    {
        // 12345 is none of the expected results, so even the 0 for NaN proves that the setter ran.
        object.number = 12345;
        number.SetValue(c.value);
        EXPECT_EQ(object.number, c.passed) << c.value;
    }
    mode.SetValue(1.9f);
    EXPECT_EQ(object.mode, 1);

    CRateWrapper rate(&object, &CFakeWrappedObject::GetRate, &CFakeWrappedObject::SetRate, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    // Widening a float to double is exact, so the object receives the double value of 0.1f, which
    // is not the double 0.1. This setter also returns a bool, which the wrapper has to accept.
    rate.SetValue(0.1f);
    EXPECT_EQ(object.rate, static_cast<double>(0.1f));
}

TEST(CaptureValueWrapperTest, SetValueIsAnnouncedOnceWithOrWithoutTheObjectsProvider)
{
    for (bool providers : {false, true})
    {
        CFakeWrappedObject object;
        // With providers the object announces from its own setter and the wrapper only passes that
        // on; without them the wrapper announces by itself. A wrapper doing both would count 2 for
        // one SetValue.
        object.notifyChanges = providers;
        std::unique_ptr<CFlagWrapper> wrapper = FlagWrapper(object, providers, false);
        CScopedListener changed(wrapper->GetValueChangedEventProvider());
        wrapper->SetValue(1.0f);
        EXPECT_EQ(changed.count, 1) << "providers " << providers;
        // Equal values are passed on and announced again: the wrapper does not compare.
        wrapper->SetValue(1.0f);
        EXPECT_EQ(changed.count, 2) << "providers " << providers;
        if (providers)
        {
            // A change that did not come through the wrapper is passed on as well.
            object.changed.Notify();
            EXPECT_EQ(changed.count, 3);
        }
    }
}

TEST(CaptureValueWrapperTest, ValuesArePassedOnWithoutClamping)
{
    CFakeWrappedObject object;
    CLevelWrapper level(&object, &CFakeWrappedObject::GetLevel, &CFakeWrappedObject::SetLevel,
                        nullptr, nullptr, nullptr, nullptr, nullptr);
    // The range of 0 to 1 only describes the value; 5.0 goes in and comes back unchanged.
    level.GetInfo().CopyFrom(CParamInfo(2, 0.0f, 1.0f, 0.5f, "Level", "", ""));
    level.SetValue(5.0f);
    EXPECT_EQ(object.level, 5.0f);
    EXPECT_EQ(level.GetValue(), 5.0f);
}

TEST(CaptureValueWrapperTest, DescriptionStartsBlankAndIsOneObject)
{
    CFakeWrappedObject object;
    std::unique_ptr<CFlagWrapper> wrapper = FlagWrapper(object, false, false);
    const Orvex::DataModel::Objects::IConstParamInfo& info =
        static_cast<const CFlagWrapper&>(*wrapper).GetInfo();
    EXPECT_EQ(info.GetType(), 2);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 0.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);
    EXPECT_EQ(std::string(info.GetName()), "");
    EXPECT_EQ(std::string(info.GetUnit()), "");
    EXPECT_NE(info.GetValueToText(), nullptr);
    // The two getters are compared as raw addresses, by way of the concrete class, to show that
    // they answer with the same object and not an equal copy.
    EXPECT_EQ(static_cast<const void*>(&info),
              static_cast<const void*>(&dynamic_cast<const CParamInfo&>(wrapper->GetObjectInfo())));
    EXPECT_EQ(&wrapper->GetInfo(), &dynamic_cast<const CParamInfo&>(info));
}

TEST(CaptureValueWrapperTest, DisconnectedWrapperAnswersItsDefaultAndReachesNoObject)
{
    CFakeWrappedObject object;
    object.notifyChanges = true;
    object.notifyCaptures = true;
    object.flag = true;
    std::unique_ptr<CFlagWrapper> wrapper = FlagWrapper(object, true, true);
    // The default of 0 differs from the flag, which reads as 1, so GetValue after Disconnect shows
    // which of the two it answered from.
    wrapper->GetInfo().CopyFrom(CParamInfo(0, 0.0f, 1.0f, 0.0f, "x.enabled", "", ""));
    CScopedListener changed(wrapper->GetValueChangedEventProvider());
    CScopedListener begun(wrapper->GetBeginCaptureEventProvider());
    // The object's event alone puts the wrapper into the captured state, without any call of its
    // BeginCapture.
    object.begun.Notify();
    EXPECT_TRUE(wrapper->IsCaptured());

    wrapper->Disconnect();
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(wrapper->GetValue(), 0.0f);
    wrapper->SetValue(0.0f);
    EXPECT_TRUE(object.flag);
    // The listener has heard one change across Disconnect and the SetValue after it, although the
    // object's flag is still true.
    EXPECT_EQ(changed.count, 1);
    object.changed.Notify();
    object.begun.Notify();
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(begun.count, 1);
    // Captures now act on the wrapper alone.
    wrapper->BeginCapture();
    EXPECT_EQ(object.beginCalls, 0);
    EXPECT_TRUE(wrapper->IsCaptured());
    EXPECT_EQ(begun.count, 2);
    // Disconnecting a second time is allowed.
    wrapper->Disconnect();
}

TEST(CaptureValueWrapperTest, WrapperLeavesTheObjectsProvidersAloneOnceDisconnected)
{
    auto object = std::make_unique<CFakeWrappedObject>();
    std::unique_ptr<CFlagWrapper> wrapper = FlagWrapper(*object, true, true);
    // The providers are members of the object, so the wrapper must let go of them before the
    // object is destroyed.
    wrapper->Disconnect();
    object.reset();
    // Destroying the wrapper after its object must not touch the object's providers.
    wrapper.reset();

    CFakeWrappedObject kept;
    kept.notifyChanges = true;
    // The temporary wrapper is destroyed at once while still connected. Nothing is expected of the
    // notifications that follow except that they run, since a listener left behind would be called
    // after its end.
    FlagWrapper(kept, true, false).reset();
    // A destroyed connected wrapper has removed its listeners.
    kept.SetFlag(true);
    kept.begun.Notify();
}

TEST(CaptureValueWrapperTest, CapturesWithoutMethodsOrProvidersDoNotNest)
{
    CFakeWrappedObject object;
    std::unique_ptr<CFlagWrapper> wrapper = FlagWrapper(object, false, false);
    CScopedListener begun(wrapper->GetBeginCaptureEventProvider());
    CScopedListener ended(wrapper->GetEndCaptureEventProvider());
    // Ending without an open capture announces nothing.
    wrapper->EndCapture();
    EXPECT_EQ(ended.count, 0);
    // The capture is a state and not a counter, so the second begin and the second end pass
    // without an event.
    wrapper->BeginCapture();
    wrapper->BeginCapture();
    EXPECT_TRUE(wrapper->IsCaptured());
    EXPECT_EQ(begun.count, 1);
    wrapper->EndCapture();
    wrapper->EndCapture();
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(ended.count, 1);
}

TEST(CaptureValueWrapperTest, CaptureMethodsWithProvidersLeaveTheAnnouncementToTheObject)
{
    CFakeWrappedObject object;
    object.notifyCaptures = true;
    std::unique_ptr<CFlagWrapper> wrapper = FlagWrapper(object, true, true);
    CScopedListener begun(wrapper->GetBeginCaptureEventProvider());
    CScopedListener ended(wrapper->GetEndCaptureEventProvider());
    // The call goes to the object's Begin, which notifies begun; the wrapper hears that and passes
    // it on. The count is therefore 1, with no second announcement from the wrapper.
    wrapper->BeginCapture();
    EXPECT_EQ(object.beginCalls, 1);
    EXPECT_EQ(begun.count, 1);
    EXPECT_TRUE(wrapper->IsCaptured());
    // The object's own events are passed on every time, captured or not.
    object.begun.Notify();
    EXPECT_EQ(begun.count, 2);
    wrapper->EndCapture();
    EXPECT_EQ(object.endCalls, 1);
    EXPECT_EQ(ended.count, 1);
    EXPECT_FALSE(wrapper->IsCaptured());
}

TEST(CaptureValueWrapperTest, CaptureMethodsWithoutProvidersAreAnnouncedByTheWrapper)
{
    CFakeWrappedObject object;
    std::unique_ptr<CFlagWrapper> wrapper = FlagWrapper(object, false, true);
    CScopedListener begun(wrapper->GetBeginCaptureEventProvider());
    // Both calls reach the object, hence 2 begin calls, but the object has no provider to speak
    // through here, so the wrapper announces the capture itself and only on the first call. One
    // EndCapture then closes it.
    wrapper->BeginCapture();
    wrapper->BeginCapture();
    EXPECT_EQ(object.beginCalls, 2);
    EXPECT_EQ(begun.count, 1);
    wrapper->EndCapture();
    EXPECT_EQ(object.endCalls, 1);
    EXPECT_FALSE(wrapper->IsCaptured());
}

TEST(CaptureValueWrapperTest, ReadOnlyAndStringWrappersFollowTheirObject)
{
    CFakeWrappedObject object;
    object.notifyChanges = true;
    // The read-only wrapper takes just a getter and the three providers.
    TConstParamCaptureValueWrapper<CFakeWrappedObject, int, CEventProvider> number(
        &object, &CFakeWrappedObject::GetNumber, &object.changed, nullptr, nullptr);
    CScopedListener changed(number.GetValueChangedEventProvider());
    object.SetNumber(7);
    EXPECT_EQ(number.GetValue(), 7.0f);
    EXPECT_EQ(changed.count, 1);

    TConstStringCaptureValueWrapper<CFakeWrappedObject, CEventProvider> label(
        &object, &CFakeWrappedObject::GetLabel, nullptr, nullptr, nullptr);
    // The default is held back while the wrapper is connected and takes the place of the object's
    // text after Disconnect.
    label.GetInfo().SetDefault("none");
    EXPECT_EQ(std::string(label.GetValue()), "label");
    label.Disconnect();
    EXPECT_EQ(std::string(label.GetValue()), "none");
}
