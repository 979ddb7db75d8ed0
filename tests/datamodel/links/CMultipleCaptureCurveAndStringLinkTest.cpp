#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CMultipleCaptureCurveLink.h"
#include "datamodel/Objects/CMultipleCaptureStringLink.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunctionsOperation.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CMultipleCaptureCurveLink;
using Orvex::DataModel::Objects::CMultipleCaptureStringLink;
using Orvex::DataModel::Tests::CScaledCurve;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::TFunctionsOperation;

TEST(CMultipleCaptureCurveLinkTest, TargetsGetTheSumOfTheSourceCurvesByDefault)
{
    CCaptureCurve first, second, target;
    first.SetValue(CScaledCurve(2));
    second.SetValue(CScaledCurve(3));
    CMultipleCaptureCurveLink link;
    link.AddTarget(&target);
    link.SetEnabled(true);
    // No source yet: the empty operation, the zero curve.
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(4), 0);
    link.AddSource(&first);
    link.AddSource(&second);
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(4), 20);
    second.SetValue(CScaledCurve(-1));
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(4), 4);
}

TEST(CMultipleCaptureCurveLinkTest, ACombineOperationReplacesTheSumAndStaysTheCallers)
{
    CCaptureCurve first, second, target;
    first.SetValue(CScaledCurve(2));
    second.SetValue(CScaledCurve(3));
    CMultipleCaptureCurveLink link;
    link.AddSource(&first);
    link.AddSource(&second);
    link.AddTarget(&target);
    link.SetEnabled(true);
    {
        TFunctionsOperation<&FunctionsLibrary::Product> product(1, 1);
        product.SetFunctionAt(0, new CScaledCurve(100));
        link.SetCombineOperation(product);
        EXPECT_EQ(product.GetCount(), 1);
    }
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(2), 24);
    first.SetValue(CScaledCurve(1));
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(2), 12);
}

TEST(CMultipleCaptureCurveLinkTest, TheSourceThatChangedIsNotWrittenBack)
{
    CCaptureCurve shared, other;
    shared.SetValue(CScaledCurve(2));
    other.SetValue(CScaledCurve(3));
    CMultipleCaptureCurveLink link;
    link.AddSource(&shared);
    link.AddSource(&other);
    link.AddTarget(&shared);
    link.AddTarget(&other);
    link.SetEnabled(true);
    // Enabling wrote the sum 5x into both.
    ASSERT_FLOAT_EQ(shared.GetValue().Evaluate(1), 5);
    CScopedListener sharedChanged(shared.GetValueChangedEventProvider());
    CScopedListener otherChanged(other.GetValueChangedEventProvider());
    other.SetValue(CScaledCurve(1));
    EXPECT_EQ(sharedChanged.count, 1);
    EXPECT_EQ(otherChanged.count, 1);
    EXPECT_FLOAT_EQ(shared.GetValue().Evaluate(1), 6);
    EXPECT_FLOAT_EQ(other.GetValue().Evaluate(1), 1);
}

TEST(CMultipleCaptureStringLinkTest, JoinsTheSourcesWithTheSeparator)
{
    CCaptureString one, two, three, target;
    one.SetValue("one");
    two.SetValue("two");
    three.SetValue("three");
    CMultipleCaptureStringLink link;
    link.AddSource(&one);
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_EQ(std::string(target.GetValue()), "one");
    link.SetSeparator(", ");
    link.AddSource(&two);
    link.AddSource(&three);
    EXPECT_EQ(std::string(target.GetValue()), "one, two, three");
    link.SetSeparator(nullptr);
    EXPECT_EQ(std::string(target.GetValue()), "onetwothree");
    two.SetValue("2");
    EXPECT_EQ(std::string(target.GetValue()), "one2three");
}

TEST(CMultipleCaptureStringLinkTest, ASourceThatIsATargetGetsTheJoinedTextToo)
{
    CCaptureString first, second;
    first.SetValue("a");
    second.SetValue("b");
    CMultipleCaptureStringLink link;
    link.SetSeparator("+");
    link.AddSource(&first);
    link.AddSource(&second);
    link.AddTarget(&first);
    link.SetEnabled(true);
    EXPECT_EQ(std::string(first.GetValue()), "a+b");
    second.SetValue("c");
    EXPECT_EQ(std::string(first.GetValue()), "a+b+c");
}
