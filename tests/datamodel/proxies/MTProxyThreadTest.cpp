/*
 * Runs the proxies across real threads and checks that they settle on the source's final state.
 * Work posted to a message loop changes the sources while the test thread pumps the consumer's
 * queue, so updates, writes and destruction overlap in an order that differs from run to run. The
 * tests therefore check only what holds in any order: the last value, the balance of capture
 * events and an orderly end. The last test does the same for the timer proxy, with a writer thread
 * and a timer ticked by hand.
 */
#include "core/System/CMTEventProvider.h"
#include "core/System/CMessageLoop.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParamTimerProxy.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/core/threads/ThreadTestFakes.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/links/LinkTestParams.h"
#include "tests/datamodel/proxies/MTProxyTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace Orvex::DataModel;
using namespace Orvex::DataModel::Tests;
using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureParamTimerProxy;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::System::CMessageLoop;
using OrvexTest::CFunctionCommand;
using OrvexTest::CManualTimerProvider;
using OrvexTest::CPumpedInvoker;
using OrvexTest::WaitUntil;

namespace
{

// The source objects live on a message loop; the test thread is the consumer and pumps its
// queue by hand.
struct ThreadedProxyFixture : public ::testing::Test
{
    // The loop runs before the test body starts and stops after the body's locals are gone, so
    // proxies can still reach the source thread while they are destroyed.
    ThreadedProxyFixture() { loop.Start(); }
    ~ThreadedProxyFixture() override { loop.Stop(); }

    // Runs work on the source thread without waiting.
    void OnSourceThread(std::function<void()> work)
    {
        // The loop takes over the command and deletes it after running it. Work that captures
        // locals by reference must have finished before they go out of scope, which is why the
        // tests wait for a flag or make a synchronous call.
        loop.InvokeAsync(new CFunctionCommand(std::move(work)), true);
    }

    // Pumps the consumer queue until the condition holds after a pump.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        return WaitUntil(
            [&]
            {
                // Pumping comes first, so the condition is checked against a proxy that has taken
                // in the updates queued so far.
                consumer.Pump();
                return condition();
            });
    }

    CPumpedInvoker consumer;
    CMessageLoop loop;
};

// A parameter that may be read and written from any thread: the host's parameters are of this
// kind, and a timer proxy reads its source from the timer's thread.
class CSharedParam : public virtual TICaptureObject<float, Objects::IConstParamInfo>
{
public:
    CSharedParam() : info(2, 0, 1000, 0), value(0), captured(false) {}

    Orvex::Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    float GetValue() const override { return value; }
    const IConstObjectInfo& GetObjectInfo() const override { return info; }
    const Objects::IConstParamInfo& GetInfo() const override { return info; }
    // Stores the value as given, without holding it to the range in info, so the 5000 and more
    // written by the timer test are kept.
    void SetValue(float newValue) override
    {
        // The exchange stores and fetches the old value in one step, so each real change is
        // announced by the thread that made it. With 0 stored and two threads writing 5, one gets
        // 0 back and notifies, the other gets 5 and stays silent. A listener that reads the value
        // finds this one or a newer one.
        if (value.exchange(newValue) != newValue)
        {
            valueChanged.Notify();
        }
    }
    void BeginCapture() override
    {
        // Only the call that turns the flag from false to true notifies. Captures are not counted,
        // so one end undoes several begins.
        if (!captured.exchange(true))
        {
            beginCapture.Notify();
        }
    }
    void EndCapture() override
    {
        if (captured.exchange(false))
        {
            endCapture.Notify();
        }
    }
    Orvex::Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Orvex::Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }
    bool IsCaptured() const override { return captured; }

private:
    CParamInfo info;
    std::atomic<float> value;
    std::atomic<bool> captured;
    Orvex::System::CMTEventProvider valueChanged;
    Orvex::System::CMTEventProvider beginCapture;
    Orvex::System::CMTEventProvider endCapture;
};

} // namespace

TEST_F(ThreadedProxyFixture, FloatProxyEndsOnTheSourcesLastValue)
{
    CRangedParam source(0, 1000, 0);
    {
        CParamMTProxy proxy(source, consumer, loop);
        std::atomic<bool> done(false);
        OnSourceThread(
            [&]
            {
                for (int i = 1; i <= 1000; ++i)
                {
                    source.SetValue(static_cast<float>(i));
                }
                done = true;
            });
        // The flag is set after the last write, so a true condition means that all 1000 changes
        // were made and the proxy has reached the last. Values in between may be skipped.
        EXPECT_TRUE(PumpUntil([&] { return done && proxy.GetValue() == 1000; }));
        proxy.SetValue(3);
        EXPECT_TRUE(PumpUntil([&] { return proxy.GetValue() == 3; }));
    }
    // With the loop stopped, no other thread touches the source and it can be read directly. The
    // fixture's destructor stops the loop again, so Stop has to accept a second call.
    loop.Stop();
    EXPECT_EQ(source.GetValue(), 3);
}

TEST_F(ThreadedProxyFixture, StringProxyEndsOnTheSourcesLastText)
{
    CCaptureString source;
    {
        CStringMTProxy proxy(source, consumer, loop);
        std::atomic<bool> done(false);
        OnSourceThread(
            [&]
            {
                for (int i = 1; i <= 500; ++i)
                {
                    source.SetValue(std::to_string(i).c_str());
                }
                done = true;
            });
        for (int i = 0; i < 50; ++i)
        {
            // Competes with the 500 numbers being written on the loop. The pump in between mixes
            // updates from the source with the proxy's own writes.
            proxy.SetValue(i % 2 == 0 ? "even" : "odd");
            consumer.Pump();
        }
        // Both writers must have finished before the source is read, or the text kept for
        // comparison could be replaced afterwards.
        EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
        // The writes of both threads met on the source thread in some order: the proxy ends on
        // whichever text the source kept.
        std::string kept;
        // The text is read on the thread that owns it. The call waits for the result, so kept can
        // be captured by reference.
        loop.InvokeSync(new CFunctionCommand([&] { kept = source.GetValue(); }), true);
        EXPECT_TRUE(PumpUntil([&] { return std::string(proxy.GetValue()) == kept; })) << kept;
    }
}

TEST_F(ThreadedProxyFixture, CurveProxyEndsOnTheSourcesLastCurve)
{
    CCaptureCurve source;
    {
        CCurveMTProxy proxy(source, consumer, loop);
        std::atomic<bool> done(false);
        OnSourceThread(
            [&]
            {
                for (int i = 1; i <= 300; ++i)
                {
                    source.SetValue(CScaledCurve(static_cast<float>(i)));
                }
                done = true;
            });
        // The last curve scales by 300, so it gives 300 at 1; earlier curves may be passed over.
        EXPECT_TRUE(PumpUntil([&] { return done && proxy.GetValue().Evaluate(1) == 300; }));
    }
}

TEST_F(ThreadedProxyFixture, CaptureStateEndsAsTheSourcesWithBalancedEvents)
{
    CRangedParam source(0, 1, 0);
    CConstParamMTProxy proxy(source, consumer, loop);
    CScopedListener begin(proxy.GetBeginCaptureEventProvider());
    CScopedListener end(proxy.GetEndCaptureEventProvider());
    std::atomic<bool> done(false);
    OnSourceThread(
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                source.BeginCapture();
                source.EndCapture();
            }
            source.BeginCapture();
            done = true;
        });
    EXPECT_TRUE(PumpUntil([&] { return done && proxy.IsCaptured(); }));
    // How many of the 2000 short captures the proxy notices depends on timing. Begins and ends
    // must alternate, though, so a captured proxy has seen exactly one more begin, such as 7
    // against 6.
    EXPECT_EQ(begin.count - end.count, 1);
}

TEST_F(ThreadedProxyFixture, ProxiesDestroyedWhileTheSourceStillChangesAreNeverCalledAgain)
{
    CRangedParam param(0, 100000, 0);
    CCaptureCurve curve;
    std::atomic<bool> stop(false);
    // Feeds the source thread with changes, leaving it free to run the proxies' own calls.
    std::thread feeder(
        [&]
        {
            for (int i = 1; !stop; ++i)
            {
                OnSourceThread(
                    [&param, &curve, i]
                    {
                        // The remainder keeps the value below the parameter's maximum of 100000
                        // however long the feeder runs. The counter is captured by value, because
                        // the feeder has moved on by the time this runs.
                        param.SetValue(static_cast<float>(i % 100000));
                        curve.SetValue(CScaledCurve(static_cast<float>(i)));
                    });
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    for (int round = 0; round < 20; ++round)
    {
        auto valueProxy = std::make_unique<CParamMTProxy>(param, consumer, loop);
        auto curveProxy = std::make_unique<CCurveMTProxy>(curve, consumer, loop);
        // Gives the source thread time to send changes to the new proxies, so that they are
        // destroyed with traffic under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        consumer.Pump();
        // Destroyed with updates queued or on their way; the pumps that follow run them.
        curveProxy.reset();
        valueProxy.reset();
        consumer.Pump();
    }
    stop = true;
    // No new work is posted after the join, so the empty synchronous call below is last in the
    // queue. The posted work refers to param and curve, which must not go away before it has run.
    feeder.join();
    // Every change has run once a call made now has run.
    loop.InvokeSync(new CFunctionCommand([] {}), true);
    consumer.Pump();
}

TEST(TimerProxyThreadTest, ChangesMadeOnAnotherThreadAreAnnouncedByTheNextTick)
{
    CSharedParam source;
    CManualTimerProvider timer;
    CCaptureParamTimerProxy proxy(&source, &timer);
    CScopedListener changed(proxy.GetValueChangedEventProvider());
    std::thread writer(
        [&]
        {
            for (int i = 1; i <= 2000; ++i)
            {
                source.SetValue(static_cast<float>(i));
                if (i == 1000)
                {
                    source.BeginCapture();
                }
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        timer.TickAll();
        // Writes through the proxy while the other thread writes to the source directly. Either
        // may come last, so the final check compares the proxy with the source and not with a
        // fixed number.
        proxy.SetValue(static_cast<float>(5000 + i));
    }
    writer.join();
    // Taken after the join, when no more changes can arrive. Whatever is still pending then fits
    // into one tick, hence at most one more event.
    const int before = changed.count;
    timer.TickAll();
    // The capture began at the writer's 1000th change, so this tick or an earlier one has picked
    // it up.
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_LE(changed.count - before, 1);
    EXPECT_EQ(proxy.GetValue(), source.GetValue());
    timer.TickAll();
    source.SetValue(7);
    timer.TickAll();
    EXPECT_EQ(proxy.GetValue(), 7);
}
