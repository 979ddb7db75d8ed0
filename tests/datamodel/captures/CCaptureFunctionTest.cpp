/*
 * Tests the objects that hold a curve or a surface: writable ones that keep a clone of what they
 * are given, and const ones that wrap a pointer with an ownership flag. SetValue clones and
 * notifies on each call without comparing functions. Without a function, a curve falls back to the
 * identity and a surface to the average of its two inputs. Several checks rely on the address
 * sanitizer to report a wrong delete or a leak.
 */
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "math/CConstantBinaryFunction.h"
#include "math/CConstantFunction.h"
#include "math/TFunction.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <memory>

using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureSurface;
using Orvex::DataModel::Objects::CConstCaptureCurve;
using Orvex::DataModel::Objects::CConstCaptureSurface;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::Math::CConstantBinaryFunction;
using Orvex::Math::CConstantFunction;

TEST(CCaptureCurveTest, NewCurveIsTheIdentityWithABlankDescription)
{
    CCaptureCurve curve;
    EXPECT_EQ(curve.GetValue().Evaluate(0.25f), 0.25f);
    // The identity is not limited to an axis range; a negative input comes back unchanged.
    EXPECT_EQ(curve.GetValue().Evaluate(-7.0f), -7.0f);
    EXPECT_STREQ(curve.GetInfo().GetName(), "");
    EXPECT_EQ(curve.GetInfo().GetYInfo().GetMax(), 0.0f);
    EXPECT_FALSE(curve.IsCaptured());
}

TEST(CCaptureCurveTest, EverySetValueNotifiesAndKeepsAClone)
{
    CCaptureCurve curve;
    CScopedListener changed(curve.GetValueChangedEventProvider());
    {
        CConstantFunction three(3.0f);
        curve.SetValue(three);
        curve.SetValue(three);
        // Different addresses prove the clone. The cast makes both sides pointers to the same
        // interface before they are compared.
        EXPECT_NE(&curve.GetValue(), static_cast<const Orvex::Math::IFunction*>(&three));
    }
    // The source curve is gone; the held clone is intact.
    EXPECT_EQ(curve.GetValue().Evaluate(1.0f), 3.0f);

    // The argument refers to the held clone, so the new clone has to be made before the old one is
    // deleted.
    curve.SetValue(curve.GetValue()); // the held curve itself
    EXPECT_EQ(curve.GetValue().Evaluate(1.0f), 3.0f);
    // Setting the same function again still counts: two calls with three, one with the held curve.
    EXPECT_EQ(changed.count, 3);
}

TEST(CCaptureCurveTest, CaptureStateFollowsTheCommonRules)
{
    CCaptureCurve curve;
    CScopedListener begin(curve.GetBeginCaptureEventProvider());
    CScopedListener end(curve.GetEndCaptureEventProvider());
    CScopedListener changed(curve.GetValueChangedEventProvider());

    // Ending a capture that was never begun is silent, and a second BeginCapture neither notifies
    // nor nests, so one EndCapture releases it.
    curve.EndCapture();
    curve.BeginCapture();
    curve.BeginCapture();
    EXPECT_TRUE(curve.IsCaptured());
    curve.EndCapture();
    curve.EndCapture();

    EXPECT_FALSE(curve.IsCaptured());
    EXPECT_EQ(begin.count, 1);
    EXPECT_EQ(end.count, 1);
    EXPECT_EQ(changed.count, 0);
}

TEST(CConstCaptureCurveTest, ABorrowedCurveIsNeverDeletedAndAnOwnedOneIs)
{
    CConstantFunction onStack(2.0f); // ASan reports a delete of a stack object
    {
        CConstCaptureCurve borrowed(&onStack, 0);
        // Unlike SetValue, the constructor keeps the very pointer it gets, so a borrowed curve has
        // to outlive its wrapper.
        EXPECT_EQ(&borrowed.GetValue(), static_cast<const Orvex::Math::IFunction*>(&onStack));
        EXPECT_FALSE(borrowed.IsCaptured());
    }
    {
        CConstCaptureCurve owned(new CConstantFunction(4.0f), 1); // ASan reports a leak
        EXPECT_EQ(owned.GetValue().Evaluate(0.0f), 4.0f);
    }
    // A null curve is replaced by the identity, so GetValue can still return a reference.
    CConstCaptureCurve withoutCurve(nullptr, 0);
    EXPECT_EQ(withoutCurve.GetValue().Evaluate(0.5f), 0.5f);
}

TEST(CCaptureSurfaceTest, NewSurfaceIsTheAverageWithBlankAxes)
{
    CCaptureSurface surface;
    // (1 + 3) / 2 = 2, and on the next line (-4 + 2) / 2 = -1.
    EXPECT_EQ(surface.GetValue().Evaluate(1.0f, 3.0f), 2.0f);
    EXPECT_EQ(surface.GetValue().Evaluate(-4.0f, 2.0f), -1.0f);
    EXPECT_STREQ(surface.GetInfo().GetName(), "");
    EXPECT_STREQ(surface.GetInfo().GetComment(), "");
    EXPECT_EQ(surface.GetInfo().GetZInfo().GetType(), 2);
    EXPECT_EQ(surface.GetInfo().GetXInfo().GetMin(), 0.0f);
}

TEST(CCaptureSurfaceTest, EverySetValueNotifiesAndKeepsAClone)
{
    CCaptureSurface surface;
    CScopedListener changed(surface.GetValueChangedEventProvider());
    {
        CConstantBinaryFunction five(5.0f);
        surface.SetValue(five);
    }
    // As with the curve, the held surface is cloned from itself before it is released, and this
    // notifies as well.
    surface.SetValue(surface.GetValue());
    EXPECT_EQ(surface.GetValue().Evaluate(0.0f, 0.0f), 5.0f);
    EXPECT_EQ(changed.count, 2);

    CScopedListener end(surface.GetEndCaptureEventProvider());
    // No capture has begun, so the end event stays silent until a matching BeginCapture has been
    // made.
    surface.EndCapture();
    EXPECT_EQ(end.count, 0);
    surface.BeginCapture();
    EXPECT_TRUE(surface.IsCaptured());
    surface.EndCapture();
    EXPECT_EQ(end.count, 1);
}

TEST(CConstCaptureSurfaceTest, ABorrowedSurfaceIsNeverDeleted)
{
    CConstantBinaryFunction onStack(1.0f);
    {
        CConstCaptureSurface borrowed(&onStack, 0);
        EXPECT_EQ(borrowed.GetValue().Evaluate(3.0f, 4.0f), 1.0f);
    }
    // Flag 1 with a null pointer still yields the average surface, (2 + 4) / 2 = 3.
    CConstCaptureSurface withoutSurface(nullptr, 1);
    EXPECT_EQ(withoutSurface.GetValue().Evaluate(2.0f, 4.0f), 3.0f);
}
