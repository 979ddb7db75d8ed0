/*
 * Pins down when a value holder reports a change and who owns what it stores. The plain, text and
 * function forms of TValue are driven through a counting listener, so a count that stays put
 * proves a silent set. The last test takes copies out of a TValueFactory and then replaces the
 * stored value, which shows that the copies stand alone.
 */
#include "core/Core/TValue.h"
#include "core/Core/TValueFactory.h"

#include "../PluginTestSupport.h"
#include "math/CConstantFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Orvex::Audio::Plugin::Tests::CCountingListener;
using Orvex::Core::CEventProvider;
using Orvex::Core::TValue;
using Orvex::Core::TValueFactory;
using Orvex::Math::CConstantFunction;
using Orvex::Math::IFunction;

TEST(TValue, PlainValuesNotifyOnlyOnChange)
{
    TValue<bool, CEventProvider> flag(true);
    CCountingListener listener;
    flag.GetValueChangedEventProvider().AddListener(&listener);
    flag.SetValue(true);
    EXPECT_EQ(0, listener.count);
    flag.SetValue(false);
    EXPECT_EQ(1, listener.count);
    EXPECT_FALSE(flag.GetValue());
    flag.GetValueChangedEventProvider().RemoveListener(&listener);

    TValue<double, CEventProvider> rate(20.0);
    rate.GetValueChangedEventProvider().AddListener(&listener);
    rate.SetValue(20.0);
    // NaN is unequal to everything, so a bare inequality test would store it; the holder must keep
    // 20.0 instead. The count of 1 is left from the flag above, as both parts share the listener.
    rate.SetValue(std::nan(""));
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(20.0, rate.GetValue());
    rate.GetValueChangedEventProvider().RemoveListener(&listener);
}

TEST(TValue, TextValueOwnsItsCopyAndComparesContents)
{
    TValue<const char*, CEventProvider> text;
    EXPECT_EQ(nullptr, text.GetValue());
    CCountingListener listener;
    text.GetValueChangedEventProvider().AddListener(&listener);

    char buffer[] = "abc";
    text.SetValue(buffer);
    // A stored pointer would now read "xbc"; "abc" below proves that the text was copied.
    buffer[0] = 'x';
    EXPECT_STREQ("abc", text.GetValue());
    EXPECT_EQ(1, listener.count);
    // The literal lies at another address than the held copy, so silence here means that contents
    // are compared.
    text.SetValue("abc");
    EXPECT_EQ(1, listener.count);
    text.SetValue(nullptr);
    EXPECT_EQ(nullptr, text.GetValue());
    EXPECT_EQ(2, listener.count);
    text.SetValue(nullptr);
    EXPECT_EQ(2, listener.count);
    text.GetValueChangedEventProvider().RemoveListener(&listener);
}

TEST(TValue, FunctionValueAlwaysReplacesItsClone)
{
    TValue<const IFunction&, CEventProvider> curve;
    EXPECT_FALSE(curve.HasValue());
    CCountingListener listener;
    curve.GetValueChangedEventProvider().AddListener(&listener);
    const CConstantFunction two(2.0f);
    curve.SetValue(two);
    // Unlike the other forms, setting an equal function again is announced: two sets, two
    // notifications.
    curve.SetValue(two);
    EXPECT_EQ(2, listener.count);
    EXPECT_NE(&two, &curve.GetValue());
    EXPECT_EQ(2.0f, curve.GetValue().Evaluate(0.0f));
    curve.GetValueChangedEventProvider().RemoveListener(&listener);
}

TEST(TValueFactory, CopiesBelongToTheReader)
{
    TValueFactory<const char*, CEventProvider> texts;
    EXPECT_EQ(nullptr, texts.CreateValue());
    texts.SetValue("abc");
    // The reader has to free the array with delete[], hence the char[] form of unique_ptr.
    std::unique_ptr<char[]> copy(texts.CreateValue());
    texts.SetValue("other");
    EXPECT_STREQ("abc", copy.get());

    TValueFactory<const IFunction&, CEventProvider> curves;
    EXPECT_EQ(nullptr, curves.CreateValue());
    // The argument is a temporary that dies with this statement, so the later calls work on a
    // clone.
    curves.SetValue(CConstantFunction(4.0f));
    std::unique_ptr<IFunction> clone(curves.CreateValue());
    curves.SetValue(CConstantFunction(5.0f));
    EXPECT_EQ(4.0f, clone->Evaluate(1.0f));
    EXPECT_EQ(5.0f, curves.GetValue().Evaluate(1.0f));
}
