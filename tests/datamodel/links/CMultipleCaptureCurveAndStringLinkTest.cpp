/*
 * Checks two links that combine many sources into many targets: one adds curves, or applies
 * another operation to them, and the other joins strings with a separator. A change of a source,
 * of the list of sources or of a setting recomputes the result and writes it to the targets, which
 * may themselves be sources, of the same link or of the next one in a chain. The chain tests make
 * combined curves grow link by link, to check the bounds on function count and nesting depth where
 * a link writes a flat zero instead.
 */
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CMultipleCaptureCurveLink.h"
#include "datamodel/Objects/CMultipleCaptureStringLink.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunctionsOperation.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CMultipleCaptureCurveLink;
using Orvex::DataModel::Objects::CMultipleCaptureStringLink;
using Orvex::DataModel::Tests::CScaledCurve;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::IFunction;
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
    // 2 * 4 + 3 * 4 = 20; once the second curve is -x, 8 - 4 = 4.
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
        // A function of the caller's own. It must not enter the result: at 2 the sources alone
        // give 4 * 6 = 24.
        product.SetFunctionAt(0, new CScaledCurve(100));
        link.SetCombineOperation(product);
        // The caller's operation still holds its one function and dies with this block, so the
        // link must work on a copy for the later change to give 12.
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
    // The new sum is 5x, written into shared at enabling, plus x. It goes to shared only; other
    // keeps x, and its single event is the one from this SetValue.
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
    // Set while there is one source, so it shows only once two more are added.
    link.SetSeparator(", ");
    link.AddSource(&two);
    link.AddSource(&three);
    EXPECT_EQ(std::string(target.GetValue()), "one, two, three");
    // A null separator joins the texts with nothing between them.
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
    // The first string already holds a+b from enabling, and that text is now its input, so the
    // result is a+b+c. The link's own write into a source doesn't start another round, or the text
    // would go on growing.
    second.SetValue("c");
    EXPECT_EQ(std::string(first.GetValue()), "a+b+c");
}

TEST(CMultipleCaptureCurveLinkTest, LinksThatDoubleACurveStopAtTheBoundWithAFlatZero)
{
    // Each curve the sum of two copies of the one before: 2^i - 1 functions in curve i, until
    // a combination would pass the bound; from there the targets are flat 0 and grow again.
    const int n = 30;
    std::vector<std::unique_ptr<CCaptureCurve>> curves;
    // Declared after the curves and so destroyed before them, while the pointers the links hold
    // are still valid.
    std::vector<std::unique_ptr<CMultipleCaptureCurveLink>> links;
    curves.emplace_back(new CCaptureCurve);
    curves[0]->SetValue(CScaledCurve(1));
    for (int i = 1; i < n; ++i)
    {
        curves.emplace_back(new CCaptureCurve);
        links.emplace_back(new CMultipleCaptureCurveLink);
        links.back()->AddSource(curves[i - 1].get());
        // The same source is added a second time on purpose: it counts twice, which doubles the
        // curve.
        links.back()->AddSource(curves[i - 1].get());
        links.back()->AddTarget(curves[i].get());
        links.back()->SetEnabled(true);
    }
    const long long bound = CMultipleCaptureCurveLink::MaxFunctions;
    for (int i = 0; i < n; ++i)
    {
        const long long count = curves[i]->GetValue().CountFunctions(bound);
        EXPECT_LE(count, bound) << "curve " << i;
    }
    // 4095 functions in curve 11, which still sums 2048 copies of x.
    EXPECT_EQ(curves[11]->GetValue().CountFunctions(bound), 4095);
    EXPECT_FLOAT_EQ(curves[11]->GetValue().Evaluate(1), 2048);
    EXPECT_FALSE(links[10]->IsPastBound());
    // links[i] writes curves[i + 1], so this is the link for curve 12, which would need 2 * 4095 +
    // 1 = 8191 functions.
    EXPECT_TRUE(links[11]->IsPastBound());
    EXPECT_FLOAT_EQ(curves[12]->GetValue().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(curves[14]->GetValue().Evaluate(1), 0);
    // Growth starts again from the flat zero: one function in curve 12, three in curve 13, seven
    // here.
    EXPECT_EQ(curves[14]->GetValue().CountFunctions(bound), 7);
}

TEST(CMultipleCaptureCurveLinkTest, LinksThatNestACurveStopAtTheDepthBoundWithAFlatZero)
{
    // Each curve the sum of the one before and x: one level deeper a link, two functions more,
    // far within the functions' bound when the levels' is passed.
    const long long bound = CMultipleCaptureCurveLink::MaxDepth;
    // Two more than the bound, so that there is one curve past it and one after that.
    const int n = static_cast<int>(bound) + 2;
    std::vector<std::unique_ptr<CCaptureCurve>> curves;
    std::vector<std::unique_ptr<CMultipleCaptureCurveLink>> links;
    curves.emplace_back(new CCaptureCurve);
    curves[0]->SetValue(CScaledCurve(1));
    for (int i = 1; i < n; ++i)
    {
        curves.emplace_back(new CCaptureCurve);
        links.emplace_back(new CMultipleCaptureCurveLink);
        // The constant part of each sum: curve i becomes (i + 1) times x, one x more than the
        // curve before.
        links.back()->AddSource(curves[0].get());
        links.back()->AddSource(curves[i - 1].get());
        links.back()->AddTarget(curves[i].get());
        links.back()->SetEnabled(true);
    }
    // Curve bound - 1 nests bound levels and sums bound copies of x; the next link would nest
    // one more.
    const IFunction& deepest = curves[bound - 1]->GetValue();
    EXPECT_EQ(deepest.CountDepth(bound), bound);
    EXPECT_FLOAT_EQ(deepest.Evaluate(1), static_cast<float>(bound));
    EXPECT_FALSE(links[bound - 2]->IsPastBound());
    // links[i] writes curves[i + 1], so this link is the first that would nest too deep.
    EXPECT_TRUE(links[bound - 1]->IsPastBound());
    EXPECT_FLOAT_EQ(curves[bound]->GetValue().Evaluate(1), 0);
    // The flat zero is a single level, and the sum over it makes two.
    EXPECT_EQ(curves[bound + 1]->GetValue().CountDepth(bound), 2);
}

TEST(CMultipleCaptureCurveLinkTest, AChainOfSingleSourceLinksCopiesTheCurveWithoutNesting)
{
    // Thousands of links, each curve the sum of the one before: each holds what the first does
    // (a nested operation a link would make the last one 9,000 deep).
    const int n = 9000;
    std::vector<std::unique_ptr<CCaptureCurve>> curves;
    std::vector<std::unique_ptr<CMultipleCaptureCurveLink>> links;
    curves.emplace_back(new CCaptureCurve);
    for (int i = 1; i < n; ++i)
    {
        curves.emplace_back(new CCaptureCurve);
        links.emplace_back(new CMultipleCaptureCurveLink);
        links.back()->AddSource(curves[i - 1].get());
        links.back()->AddTarget(curves[i].get());
        links.back()->SetEnabled(true);
    }
    // Set last, so that this one change has to run through all 8,999 links, each target being the
    // next link's source.
    curves[0]->SetValue(CScaledCurve(3));
    EXPECT_FLOAT_EQ(curves[n - 1]->GetValue().Evaluate(2), 6);
    // A sum of one source is written as that source's function, without an operation around it, so
    // the count stays at 1.
    EXPECT_EQ(curves[n - 1]->GetValue().CountFunctions(10), 1);
}
