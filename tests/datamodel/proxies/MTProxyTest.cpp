/*
 * Checks proxies that mirror a source object living on one thread for a consumer on another, with
 * both sides run on the test's thread. A source change queues an update, and the proxy shows the
 * newest state only once the consumer's queue is pumped. A write goes the other way, straight to
 * the source through a synchronous call, and the proxy shows it at once. The tests compare values,
 * event counts and queued commands before and after each pump.
 */
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "math/FunctionsLibrary.h"
#include "math/IBinaryFunction.h"
#include "math/TBinaryFunction.h"
#include "tests/core/threads/ThreadTestFakes.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/links/LinkTestParams.h"
#include "tests/datamodel/proxies/MTProxyTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvex::DataModel;
using namespace Orvex::DataModel::Tests;
using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CCaptureSurface;
using Orvex::DataModel::Objects::IConstSurfaceInfo;
using OrvexTest::CPumpedInvoker;

namespace
{

// Both threads are the test's: the source invoker runs synchronous work at once, the consumer's
// queue is pumped by hand.
struct MTProxyFixture : public ::testing::Test
{
    // Both invokers are fixture members, so they outlive the sources and proxies that the tests
    // create as locals.
    CPumpedInvoker consumer;
    CPumpedInvoker sourceThread;
};

// A source thread that has stopped: synchronous calls are refused (and their commands deleted).
class CStoppedInvoker : public virtual Orvex::System::IThreadInvoker
{
public:
    bool InvokeSync(Orvex::Core::ICommand* command, bool deleteAfter) override
    {
        // Even a refused command is used up if the caller handed it over, so it is deleted here
        // without being run. False tells the caller that nothing happened.
        if (deleteAfter)
        {
            delete command;
        }
        return false;
    }
    bool InvokeAsync(Orvex::Core::ICommand* command, bool deleteAfter) override
    {
        return InvokeSync(command, deleteAfter);
    }
};

} // namespace

TEST_F(MTProxyFixture, AValueThatComesBackBeforeTheUpdateIsNeverShown)
{
    CRangedParam source(0, 10, 1);
    CConstParamMTProxy proxy(source, consumer, sourceThread);
    CScopedListener changed(proxy.GetValueChangedEventProvider());
    EXPECT_EQ(proxy.GetValue(), 1);
    source.SetValue(2);
    EXPECT_EQ(consumer.Pending(), 1);
    source.SetValue(1);
    // The second change joins the update already queued instead of adding another. When that runs
    // it finds 1 in the source and 1 on show, so there is nothing to announce.
    EXPECT_EQ(consumer.Pending(), 1);
    EXPECT_EQ(proxy.GetValue(), 1);
    consumer.Pump();
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(proxy.GetValue(), 1);

    source.SetValue(3);
    consumer.Pump();
    EXPECT_EQ(proxy.GetValue(), 3);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(&proxy.GetInfo(), &source.GetInfo());
}

TEST_F(MTProxyFixture, ANullTextIsMirroredAsEmpty)
{
    CCaptureString source;
    source.SetValue("text");
    CStringMTProxy proxy(source, consumer, sourceThread);
    CScopedListener changed(proxy.GetValueChangedEventProvider());
    EXPECT_EQ(std::string(proxy.GetValue()), "text");
    source.SetValue(nullptr);
    consumer.Pump();
    EXPECT_EQ(std::string(proxy.GetValue()), "");
    EXPECT_EQ(changed.count, 1);
    // The proxy already shows an empty text and null counts as the same, so this write raises no
    // event.
    proxy.SetValue(nullptr);
    EXPECT_EQ(changed.count, 1);
    proxy.SetValue("new");
    EXPECT_EQ(std::string(source.GetValue()), "new");
    EXPECT_EQ(changed.count, 2);
    // The source's reply to the write arrives here and matches what is shown, so the count stays
    // at 2.
    consumer.Pump();
    EXPECT_EQ(changed.count, 2);
}

TEST_F(MTProxyFixture, ATextWrittenFromTheProxysOwnTextReachesTheSourceWhole)
{
    CCaptureString source;
    source.SetValue("a text long enough to live on the heap");
    CStringMTProxy proxy(source, consumer, sourceThread);
    // The caller hands back a pointer into the text the proxy is about to replace.
    proxy.SetValue(proxy.GetValue() + 2);
    EXPECT_EQ(std::string(source.GetValue()), "text long enough to live on the heap");
    EXPECT_EQ(std::string(proxy.GetValue()), "text long enough to live on the heap");
}

TEST_F(MTProxyFixture, ACurveChangedThreeTimesIsPublishedOnceWithTheNewest)
{
    CCaptureCurve source;
    CCurveMTProxy proxy(source, consumer, sourceThread);
    CScopedListener changed(proxy.GetValueChangedEventProvider());
    source.SetValue(CScaledCurve(2));
    source.SetValue(CScaledCurve(3));
    source.SetValue(CScaledCurve(4));
    EXPECT_EQ(consumer.Pending(), 1);
    // Still the starting curve, which gives 1 at 1. The pump then brings the last of the three, 4
    // * 1 = 4, with one event.
    EXPECT_FLOAT_EQ(proxy.GetValue().Evaluate(1), 1);
    consumer.Pump();
    EXPECT_EQ(changed.count, 1);
    EXPECT_FLOAT_EQ(proxy.GetValue().Evaluate(1), 4);
    // The consumer must hold its own copy, because the source thread may replace its curve while
    // this one is being read.
    EXPECT_NE(&proxy.GetValue(), &source.GetValue());
}

TEST_F(MTProxyFixture, SurfacesAreMirroredLikeCurves)
{
    typedef TConstObjectMTProxy<
        TIConstCaptureObject<const Orvex::Math::IBinaryFunction&, IConstSurfaceInfo>,
        IConstSurfaceInfo, Orvex::Math::IBinaryFunction>
        CSurfaceMTProxy;
    CCaptureSurface source;
    CSurfaceMTProxy proxy(source, consumer, sourceThread);
    // The first value is fetched during construction, without a pump.
    EXPECT_FLOAT_EQ(proxy.GetValue().Evaluate(1, 3), 2);
    source.SetValue(
        *Orvex::Math::TBinaryFunction<&Orvex::Math::FunctionsLibrary::Product>::GetInstance());
    consumer.Pump();
    EXPECT_FLOAT_EQ(proxy.GetValue().Evaluate(2, 3), 6);
}

TEST_F(MTProxyFixture, WritingTheShownValueStillReachesTheSourceSilently)
{
    CRangedParam source(0, 10, 4);
    CParamMTProxy proxy(source, consumer, sourceThread);
    CScopedListener changed(proxy.GetValueChangedEventProvider());
    CScopedListener sourceSet(source.GetValueSetEventProvider());
    // Source and proxy both hold 4. The write is still passed on, as the source's set event shows,
    // but no value changed and the proxy stays quiet.
    proxy.SetValue(4);
    EXPECT_EQ(sourceSet.count, 1);
    EXPECT_EQ(changed.count, 0);
}

TEST_F(MTProxyFixture, AWriteTheSourceClampsIsShownFirstAndCorrectedByTheUpdate)
{
    CRangedParam source(0, 10, 4);
    CParamMTProxy proxy(source, consumer, sourceThread);
    CScopedListener changed(proxy.GetValueChangedEventProvider());
    // Above the source's maximum of 10. The proxy shows 15 and counts one change; the source
    // clamps to 10, and the queued update then brings the proxy to 10 with a second.
    proxy.SetValue(15);
    EXPECT_EQ(proxy.GetValue(), 15);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(source.GetValue(), 10);
    consumer.Pump();
    EXPECT_EQ(proxy.GetValue(), 10);
    EXPECT_EQ(changed.count, 2);

    // The source already holds its maximum: it says nothing, and the proxy keeps what it shows.
    proxy.SetValue(20);
    consumer.Pump();
    EXPECT_EQ(proxy.GetValue(), 20);
    EXPECT_EQ(changed.count, 3);
}

TEST_F(MTProxyFixture, ACurveWriteShowsAtOnceButNotifiesWithTheSourcesChange)
{
    CCaptureCurve source;
    CCurveMTProxy proxy(source, consumer, sourceThread);
    CScopedListener changed(proxy.GetValueChangedEventProvider());
    proxy.SetValue(CScaledCurve(5));
    EXPECT_FLOAT_EQ(proxy.GetValue().Evaluate(1), 5);
    EXPECT_FLOAT_EQ(source.GetValue().Evaluate(1), 5);
    // A float or text write announces itself at once; a curve write leaves the event to the update
    // that the source's change has queued.
    EXPECT_EQ(changed.count, 0);
    consumer.Pump();
    EXPECT_EQ(changed.count, 1);

    // The proxy's own value given back to it.
    proxy.SetValue(proxy.GetValue());
    EXPECT_FLOAT_EQ(proxy.GetValue().Evaluate(2), 10);
    EXPECT_FLOAT_EQ(source.GetValue().Evaluate(2), 10);
}

TEST_F(MTProxyFixture, ACaptureBegunAndEndedBeforeTheUpdateShowsNothing)
{
    CRangedParam source(0, 10, 0);
    CConstParamMTProxy proxy(source, consumer, sourceThread);
    CScopedListener begin(proxy.GetBeginCaptureEventProvider());
    CScopedListener end(proxy.GetEndCaptureEventProvider());
    source.BeginCapture();
    source.EndCapture();
    consumer.Pump();
    EXPECT_FALSE(proxy.IsCaptured());
    // The sum is zero only if neither event came, so a matched pair of begin and end would fail
    // here too.
    EXPECT_EQ(begin.count + end.count, 0);

    source.BeginCapture();
    consumer.Pump();
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_EQ(begin.count, 1);
    source.EndCapture();
    consumer.Pump();
    EXPECT_EQ(end.count, 1);
}

TEST_F(MTProxyFixture, CapturesThroughAWritableProxyReachTheSourceEachTime)
{
    CRangedParam source(0, 10, 0);
    CParamMTProxy proxy(source, consumer, sourceThread);
    CScopedListener begin(proxy.GetBeginCaptureEventProvider());
    // Read after the proxy is built, so that calls made during construction are left out of the
    // difference below.
    const int syncCalls = sourceThread.syncCalls;
    proxy.BeginCapture();
    proxy.BeginCapture();
    EXPECT_EQ(sourceThread.syncCalls, syncCalls + 2);
    EXPECT_EQ(begin.count, 1);
    EXPECT_TRUE(source.IsCaptured());
    // The proxy has already taken on its own capture, so the source's event must not queue an
    // update for it.
    EXPECT_EQ(consumer.Pending(), 0);
    proxy.EndCapture();
    // One end releases the source although begin was called twice: captures do not nest.
    EXPECT_FALSE(source.IsCaptured());
    EXPECT_EQ(consumer.Pending(), 0);
}

TEST_F(MTProxyFixture, ASourceCapturedAtConstructionStartsCaptured)
{
    CCaptureString source;
    source.BeginCapture();
    CStringMTProxy proxy(source, consumer, sourceThread);
    EXPECT_TRUE(proxy.IsCaptured());
}

TEST_F(MTProxyFixture, UpdatesQueuedForADestroyedProxyNeverReachIt)
{
    CRangedParam param(0, 10, 0);
    CCaptureCurve curve;
    auto valueProxy = std::make_unique<CConstParamMTProxy>(param, consumer, sourceThread);
    auto curveProxy = std::make_unique<CCurveMTProxy>(curve, consumer, sourceThread);
    param.SetValue(5);
    param.BeginCapture();
    curve.SetValue(CScaledCurve(2));
    // Value and capture changes of the parameter are queued apart, and the curve adds the third.
    EXPECT_EQ(consumer.Pending(), 3);
    valueProxy.reset();
    curveProxy.reset();
    // The commands stay in the queue and all three still run, but must find their proxies gone and
    // leave them alone. Later source changes queue nothing.
    EXPECT_EQ(consumer.Pump(), 3);
    param.SetValue(6);
    curve.SetValue(CScaledCurve(3));
    EXPECT_EQ(consumer.Pending(), 0);
}

TEST_F(MTProxyFixture, ACurveProxyOverAStoppedSourceThreadStillHasAValue)
{
    CCaptureCurve source;
    source.SetValue(CScaledCurve(3));
    CStoppedInvoker stopped;
    CCurveMTProxy proxy(source, consumer, stopped);
    // The synchronous call was refused, yet the proxy must hold a curve, as GetValue returns a
    // reference. It shows the source's curve as it was at construction, 3 * 1 = 3.
    EXPECT_FLOAT_EQ(proxy.GetValue().Evaluate(1), 3);
    source.SetValue(CScaledCurve(4));
    EXPECT_EQ(consumer.Pending(), 0);
}
