/*
 * These tests drive the timer proxies for captured strings and curves with a hand-operated timer
 * instead of real time. A fake source announces changes and capture levels, and the proxy takes
 * its copy and passes the events on when the test ticks the timer. The string fixture records the
 * forwarded events as letters in one shared string, so a test can check their order as well as
 * their number. The source's maker function has to be set before a proxy is built, because
 * building one already takes a copy.
 */
#include "datamodel/TConstCaptureObjectTimerProxy.h"
#include "core/Core/CCapture.h"
#include "core/Core/CEventProvider.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "math/CConstantFunction.h"
#include "tests/core/threads/ThreadTestFakes.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Orvex;
using DataModel::CConstCaptureCurveTimerProxy;
using DataModel::CConstCaptureStringTimerProxy;
using DataModel::Tests::CScopedListener;
using OrvexTest::CManualTimerProvider;

namespace
{

// A published object as the plug-in's factories are: it hands out copies and counts them.
template <class V, class Info, class InfoImpl>
class CFakeFactory : public virtual DataModel::TIConstCaptureObjectFactory<V, Info>
{
public:
    typedef typename Core::TIConstValueFactory<V>::TCopy TCopy;

    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    Core::IEventProvider& GetBeginCaptureEventProvider() override
    {
        return capture.GetBeginCaptureEventProvider();
    }
    Core::IEventProvider& GetEndCaptureEventProvider() override
    {
        return capture.GetEndCaptureEventProvider();
    }
    bool IsCaptured() const override { return capture.IsCaptured(); }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return info; }
    const Info& GetInfo() const override { return info; }
    TCopy CreateValue() const override
    {
        // The counter is mutable because copying is const for callers. Each call counts, including
        // one whose maker returns null.
        ++copies;
        return make();
    }

    // Announces a change without carrying a value. The proxy sees whatever the maker produces when
    // it next copies, not what was current at this call.
    void Changed() { valueChanged.Notify(); }

    Core::CEventProvider valueChanged;
    Core::CCapture capture;
    InfoImpl info;
    // Must hold a function before the first CreateValue, since calling an empty std::function
    // throws.
    std::function<TCopy()> make;
    mutable int copies = 0;
};

typedef CFakeFactory<const char*, DataModel::Objects::IConstStringInfo,
                     DataModel::Objects::CStringInfo>
    CStringSource;
typedef CFakeFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                     DataModel::Objects::CCurveInfo>
    CCurveSource;

// Returns a new[] array that the receiver has to release with delete[]. The extra byte is for the
// terminating zero that strlen leaves out.
char* NewText(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

// A string proxy over a source whose text the test sets; events are recorded as letters:
// b(egin), v(alue), e(nd).
struct StringTimerProxyFixture : public ::testing::Test
{
    StringTimerProxyFixture()
    {
        // Captures the fixture, not the text, so a later assignment to text shows up in the next
        // copy. Empty text stands for a source that has nothing to give.
        source.make = [this]() { return text.empty() ? nullptr : NewText(text.c_str()); };
    }

    // Separate from the constructor so that a test can change the source first, for example begin
    // a capture. The listeners come after the proxy because they attach to its providers.
    void Build()
    {
        proxy.reset(new CConstCaptureStringTimerProxy(&source, &timer));
        valueChanged.reset(new CScopedListener(proxy->GetValueChangedEventProvider()));
        begin.reset(new CScopedListener(proxy->GetBeginCaptureEventProvider()));
        end.reset(new CScopedListener(proxy->GetEndCaptureEventProvider()));
        valueChanged->action = [this] { events += 'v'; };
        begin->action = [this] { events += 'b'; };
        end->action = [this] { events += 'e'; };
    }

    // Drops the listeners while the proxy whose providers they were given still exists. It may run
    // twice, once by hand and once by the test framework, because resetting an empty unique_ptr
    // does nothing.
    void TearDown() override
    {
        valueChanged.reset();
        begin.reset();
        end.reset();
        proxy.reset();
    }

    CManualTimerProvider timer;
    CStringSource source;
    std::string text = "first";
    std::unique_ptr<CConstCaptureStringTimerProxy> proxy;
    std::unique_ptr<CScopedListener> valueChanged, begin, end;
    std::string events;
};

} // namespace

TEST_F(StringTimerProxyFixture, ManyChangesBetweenTicksCostOneCopyAndOneNotification)
{
    Build();
    EXPECT_STREQ("first", proxy->GetValue());
    EXPECT_EQ(1, source.copies);
    // A proxy built without a refresh time runs its timer at a period of 50.
    EXPECT_EQ(50, timer.OnlyPeriod());
    // Compares addresses: the proxy passes on the source's own description and not a copy of it.
    EXPECT_EQ(&source.GetInfo(), &proxy->GetInfo());

    for (int i = 0; i < 10; ++i)
    {
        text = "change " + std::to_string(i);
        source.Changed();
    }
    EXPECT_STREQ("first", proxy->GetValue()); // the copy changes at the tick only
    timer.TickAll();
    EXPECT_STREQ("change 9", proxy->GetValue());
    // One copy from building plus one for the ten changes together makes 2.
    EXPECT_EQ(2, source.copies);
    EXPECT_EQ("v", events);

    timer.TickAll(); // nothing pending: no copy, no notification
    EXPECT_EQ(2, source.copies);
    EXPECT_EQ("v", events);

    source.Changed(); // the same text again is announced again
    timer.TickAll();
    EXPECT_EQ("vv", events);

    text.clear(); // a source without text gives a null copy
    source.Changed();
    timer.TickAll();
    EXPECT_EQ(nullptr, proxy->GetValue());
}

TEST_F(StringTimerProxyFixture, PausedTicksKeepTheCopyAndResumeWithOneAnnouncement)
{
    Build();
    proxy->SetPaused(true);
    EXPECT_TRUE(proxy->IsPaused());
    text = "later";
    source.Changed();
    // Both a value change and a capture are now waiting, so the tick below would report two events
    // if pausing did not hold them back.
    source.capture.BeginCapture();
    timer.TickAll();
    EXPECT_STREQ("first", proxy->GetValue());
    EXPECT_FALSE(proxy->IsCaptured());
    EXPECT_EQ("", events);

    proxy->SetPaused(false);
    timer.TickAll();
    EXPECT_STREQ("later", proxy->GetValue());
    // The postponed events come out in one tick, with the begin ahead of the value.
    EXPECT_EQ("bv", events);
}

TEST_F(StringTimerProxyFixture, CaptureLevelsAreAnnouncedAroundTheValueChangeAtTicks)
{
    Build();
    source.capture.BeginCapture();
    text = "a";
    source.Changed();
    EXPECT_FALSE(proxy->IsCaptured()); // changes at the tick, not at the source's event
    timer.TickAll();
    EXPECT_TRUE(proxy->IsCaptured());
    EXPECT_EQ("bv", events);

    text = "b";
    source.Changed();
    source.capture.EndCapture();
    timer.TickAll();
    // The second tick adds v and then e. A listener therefore gets the last value of a capture
    // before it hears that the capture has ended.
    EXPECT_EQ("bvve", events);

    // A capture begun and ended between two ticks shows no capture events.
    source.capture.BeginCapture();
    source.capture.EndCapture();
    timer.TickAll();
    EXPECT_EQ("bvve", events);
}

TEST_F(StringTimerProxyFixture, AProxyBuiltDuringACaptureReportsItsEndOnly)
{
    source.capture.BeginCapture();
    // The proxy takes over the capture level that it finds while being built, so the first tick
    // sees no difference and records no b.
    Build();
    EXPECT_TRUE(proxy->IsCaptured());
    timer.TickAll();
    source.capture.EndCapture();
    timer.TickAll();
    EXPECT_EQ("e", events);
}

TEST_F(StringTimerProxyFixture, RefreshTimeReplacesTheTimerAndDestructionUnhooksEverything)
{
    Build();
    proxy->SetRefreshTime(200);
    EXPECT_EQ(200, proxy->GetRefreshTime());
    // OnlyPeriod gives 200 here, so the timer with period 50 is gone and not running beside the
    // new one.
    EXPECT_EQ(200, timer.OnlyPeriod());

    TearDown();
    // Destroying the proxy has removed its timer from the provider. The source outlives the proxy,
    // so its events must no longer lead there either.
    EXPECT_TRUE(timer.periods.empty());
    source.Changed(); // reaches no destroyed proxy (ASan would tell)
    source.capture.BeginCapture();
}

TEST(CurveTimerProxyTest, AnEqualCurveIsAnnouncedAgainAndAMissingCurveKeepsTheLastOne)
{
    CManualTimerProvider timer;
    CCurveSource source;
    float level = 2.0f;
    bool none = true;
    // Captures by reference, so the later changes to none take effect at the next copy.
    source.make = [&]() -> Math::IFunction*
    { return none ? nullptr : new Math::CConstantFunction(level); };

    CConstCaptureCurveTimerProxy proxy(&source, &timer);
    // Nothing published yet: the proxy still has a curve to refer to.
    EXPECT_EQ(0.0f, proxy.GetValue().Evaluate(0.3f));

    CScopedListener changed(proxy.GetValueChangedEventProvider());
    none = false;
    source.Changed();
    timer.TickAll();
    EXPECT_EQ(2.0f, proxy.GetValue().Evaluate(0.3f));
    source.Changed();
    timer.TickAll();
    // Both copies evaluate to 2.0, yet two announcements arrive: curves are not compared before
    // notifying.
    EXPECT_EQ(2, changed.count);

    none = true;
    source.Changed();
    timer.TickAll();
    // The null copy made at this tick does not replace the curve, because GetValue returns a
    // reference and must have something to refer to.
    EXPECT_EQ(2.0f, proxy.GetValue().Evaluate(0.3f));
}

TEST(CurveTimerProxyTest, PausedSwitchPausesForAnyValueButZeroAndNotifiesEveryWrite)
{
    CManualTimerProvider timer;
    CCurveSource source;
    source.make = []() -> Math::IFunction* { return new Math::CConstantFunction(1.0f); };
    CConstCaptureCurveTimerProxy proxy(&source, &timer);

    // Presents the proxy's paused flag as a float value through the two member functions given
    // here. It works on the proxy through a pointer, so the proxy has to outlive it.
    DataModel::CCurveTimerProxyPausedWrapper paused(&proxy, &CConstCaptureCurveTimerProxy::IsPaused,
                                                    &CConstCaptureCurveTimerProxy::SetPaused,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr);
    CScopedListener changed(paused.GetValueChangedEventProvider());
    EXPECT_EQ(0.0f, paused.GetValue());
    paused.SetValue(0.5f);
    EXPECT_TRUE(proxy.IsPaused());
    // The 0.5 was stored as a bool, so it reads back as 1 and not as the number written.
    EXPECT_EQ(1.0f, paused.GetValue());
    paused.SetValue(0.5f); // no change, still announced
    EXPECT_EQ(2, changed.count);
    paused.SetValue(0.0f);
    EXPECT_FALSE(proxy.IsPaused());
}
