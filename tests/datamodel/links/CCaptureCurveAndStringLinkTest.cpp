/*
 * Checks one-way links that carry a curve or a text from a source to a target. Nothing is copied
 * until the link is enabled; from then on each new source value is passed along, and the curve
 * test shows a capture following too.
 */
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureCurveLink.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CCaptureStringLink.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureCurveLink;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CCaptureStringLink;
using Orvex::DataModel::Tests::CScaledCurve;
using Orvex::DataModel::Tests::CScopedListener;

TEST(CCaptureCurveLinkTest, TargetKeepsItsOwnCopyOfTheSourcesCurve)
{
    CCaptureCurve source;
    CCaptureCurve target;
    source.SetValue(CScaledCurve(2));
    CCaptureCurveLink link(&source, &target);
    // The target still has its initial curve, which gives 3 at 3; the source's curve, scaled by 2,
    // would give 6.
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(3), 3);
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(3), 6);
    // The target must hold a clone rather than share the source's curve object.
    EXPECT_NE(&target.GetValue(), &source.GetValue());

    source.SetValue(CScaledCurve(5));
    EXPECT_FLOAT_EQ(target.GetValue().Evaluate(3), 15);
    source.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
}

TEST(CCaptureStringLinkTest, CopiesTheTextAndNotifiesOnlyADifferentOne)
{
    CCaptureString source;
    CCaptureString target;
    source.SetValue("one");
    CCaptureStringLink link(&source, &target);
    CScopedListener changed(target.GetValueChangedEventProvider());
    link.SetEnabled(true);
    EXPECT_EQ(std::string(target.GetValue()), "one");
    EXPECT_EQ(changed.count, 1);
    // Resuming brings the source's text over again, but it equals the one already held, so no
    // event follows.
    link.Pause(true);
    link.Pause(false);
    EXPECT_EQ(changed.count, 1);
    source.SetValue("two");
    EXPECT_EQ(std::string(target.GetValue()), "two");
    EXPECT_EQ(changed.count, 2);
}
