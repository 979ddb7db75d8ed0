/*
 * Checks how an instance passes its filter's curves, surface and texts to readers through
 * factories that hold copies. Each test changes a COutputFilter by hand, calls PublishOutputData
 * and then looks at the factories' copies, the dirty flags or the listeners' counts. Curves and
 * surfaces are published by their dirty flags, texts by comparing their content. Publishing and
 * copying share one output lock, and a publication that finds it taken gives up and leaves its
 * work pending for the next call.
 */
#include "audio/plugin/CAudioPluginInternalsBase.h"

#include "InternalsTestSupport.h"
#include "audio/dsp/CBaseCoreDSPFilter.h"
#include "audio/dsp/CLegacyPresets.h"
#include "audio/dsp/CProcessInfo.h"
#include "core/Core/CDirty.h"
#include "core/CoreUtilities/TCollection.h"
#include "datamodel/Objects/CProductInfo.h"
#include "math/CConstantBinaryFunction.h"
#include "math/CConstantFunction.h"
#include "tests/support/TestThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;
using Orvex::Math::CConstantBinaryFunction;
using Orvex::Math::CConstantFunction;

namespace
{

typedef CoreUtilities::TCollection<Core::CDirty, Core::IDirty> TDirtyFlags;

// Functions F presented as values of their interface I.
template <class I, class F> class CFunctions : public Containers::IConstValueVector<const I&>
{
public:
    int GetCount() const override { return static_cast<int>(items.size()); }
    const I& GetValueAt(int index) const override { return *items[index]; }
    std::vector<std::unique_ptr<F>> items;
};

// Keeps bare pointers and copies no characters, so whoever fills it must keep the strings alive as
// long as they are listed. An entry may be null, which stands for no text.
class CTexts : public Containers::IConstValueVector<const char*>
{
public:
    int GetCount() const override { return static_cast<int>(texts.size()); }
    const char* GetValueAt(int index) const override { return texts[index]; }
    std::vector<const char*> texts;
};

// A filter that publishes two curves, one surface and two texts, and changes them by hand.
class COutputFilter : public Audio::DSP::CBaseCoreDSPFilter
{
public:
    // The flag and info counts must match the values: two for the curves, one for the surface, two
    // infos for the texts. The values 1, 2 and 3 and the two texts are what the tests expect to
    // find before anything is published.
    COutputFilter() : curveFlags(2, nullptr), surfaceFlags(1, nullptr)
    {
        curveInfos.SetSize(2, false);
        surfaceInfos.SetSize(1, false);
        stringInfos.SetSize(2, false);
        curves.items.push_back(std::make_unique<CConstantFunction>(1.0f));
        curves.items.push_back(std::make_unique<CConstantFunction>(2.0f));
        surfaces.items.push_back(std::make_unique<CConstantBinaryFunction>(3.0f));
        texts.texts = {"first", "second"};
    }
    // The clone starts from the constructor's values. Changes made by hand to this filter's
    // curves, texts or flags do not carry over.
    IFilter* Clone() const override { return new COutputFilter(); }
    const DataModel::Objects::IConstProductInfo& GetInfo() const override { return info; }
    Audio::DSP::IProcessInfo& GetProcessInfo() override { return processInfo; }
    const Audio::DSP::ILegacyPresets& GetPresets() const override { return presets; }
    const Containers::IConstValueVector<const char*>& GetStringValues() const override
    {
        return texts;
    }
    const Containers::IConstValueVector<const Math::IFunction&>& GetCurves() const override
    {
        return curves;
    }
    // Handed out mutable because a publication clears the flag of each curve it has copied.
    Containers::IVector<Core::IDirty>& GetCurveDirtyFlags() override { return curveFlags; }
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetSurfaces() const override
    {
        return surfaces;
    }
    Containers::IVector<Core::IDirty>& GetSurfaceDirtyFlags() override { return surfaceFlags; }

    CFunctions<Math::IFunction, CConstantFunction> curves;
    CFunctions<Math::IBinaryFunction, CConstantBinaryFunction> surfaces;
    CTexts texts;
    TDirtyFlags curveFlags;
    TDirtyFlags surfaceFlags;

private:
    DataModel::Objects::CProductInfo info{"Outputs", "1", "", ""};
    Audio::DSP::CProcessInfo processInfo{1, 1, nullptr, nullptr};
    Audio::DSP::CLegacyPresets presets{0, nullptr};
};

// An instance around a COutputFilter with one counting listener on each of its factories. The
// listeners are added after the instance is built, so their counts start at 0 and show later
// notifications alone.
struct CPublishFixture
{
    CPublishFixture() : filter(new COutputFilter()), instance(filter)
    {
        auto& internals = instance.internals;
        for (int i = 0; i < 2; ++i)
            internals.GetCurveFactories()
                .GetMutableAt(i)
                .GetValueChangedEventProvider()
                .AddListener(&curveListeners[i]);
        internals.GetSurfaceFactories().GetMutableAt(0).GetValueChangedEventProvider().AddListener(
            &surfaceListener);
        for (int i = 0; i < 2; ++i)
            internals.GetStringFactories()
                .GetMutableAt(i)
                .GetValueChangedEventProvider()
                .AddListener(&stringListeners[i]);
    }
    // Members are destroyed in reverse order, so the listeners go before the instance. Without
    // this removal the factories would hold pointers to dead listeners while the instance is torn
    // down.
    ~CPublishFixture()
    {
        auto& internals = instance.internals;
        for (int i = 0; i < 2; ++i)
        {
            internals.GetCurveFactories()
                .GetMutableAt(i)
                .GetValueChangedEventProvider()
                .RemoveListener(&curveListeners[i]);
            internals.GetStringFactories()
                .GetMutableAt(i)
                .GetValueChangedEventProvider()
                .RemoveListener(&stringListeners[i]);
        }
        internals.GetSurfaceFactories()
            .GetMutableAt(0)
            .GetValueChangedEventProvider()
            .RemoveListener(&surfaceListener);
    }
    // Reads the value from a fresh copy made by the factory, not from the filter, so it shows what
    // a reader would get. The caller owns what CreateValue returns, and the argument 0 is
    // arbitrary since the functions are constant.
    float Curve(int index)
    {
        std::unique_ptr<Math::IFunction> copy(
            instance.internals.GetCurveFactories().GetAt(index).CreateValue());
        return copy->Evaluate(0.0f);
    }
    // CreateValue returns a new char array or null. The "(null)" marker keeps a missing text apart
    // from an empty one.
    std::string Text(int index)
    {
        std::unique_ptr<char[]> copy(
            instance.internals.GetStringFactories().GetAt(index).CreateValue());
        return copy != nullptr ? std::string(copy.get()) : std::string("(null)");
    }

    // Must stay declared before instance: members are initialised in this order, and instance is
    // built from this pointer.
    COutputFilter* filter;
    CTestInstance instance;
    CCountingListener curveListeners[2];
    CCountingListener surfaceListener;
    CCountingListener stringListeners[2];
};

} // namespace

TEST(PublishOutputData, FactoriesStartWithTheFiltersValues)
{
    CPublishFixture fixture;
    // Nothing has been published yet, so these values were copied while the instance was being
    // built.
    EXPECT_EQ(1.0f, fixture.Curve(0));
    EXPECT_EQ(2.0f, fixture.Curve(1));
    EXPECT_EQ("first", fixture.Text(0));
    // Compares addresses: the factory refers to the filter's own curve description and not to a
    // copy of it.
    EXPECT_EQ(&fixture.filter->GetCurveInfos().GetAt(1),
              &fixture.instance.internals.GetCurveFactories().GetAt(1).GetInfo());
}

TEST(PublishOutputData, DirtyCurvesAndSurfacesAreCopiedClearedAndAnnounced)
{
    CPublishFixture fixture;
    // Curve 1 goes from 2 to 7 and is marked dirty. Curve 0 goes from 1 to 5 below without a mark,
    // so its factory has to stay at 1.
    fixture.filter->curves.items[1]->SetValue(7.0f);
    fixture.filter->curveFlags.GetElement(1).SetDirty();
    // Swaps the whole object instead of changing it, so the publication must ask the filter for
    // its surface anew and cannot rely on a reference kept from before.
    fixture.filter->surfaces.items[0] = std::make_unique<CConstantBinaryFunction>(9.0f);
    fixture.filter->surfaceFlags.GetElement(0).SetDirty();
    fixture.filter->curves.items[0]->SetValue(5.0f); // changed, but not marked dirty

    fixture.instance.internals.PublishOutputData();
    EXPECT_FALSE(fixture.filter->curveFlags.GetAt(1).IsDirty());
    EXPECT_FALSE(fixture.filter->surfaceFlags.GetAt(0).IsDirty());
    EXPECT_EQ(7.0f, fixture.Curve(1));
    EXPECT_EQ(1.0f, fixture.Curve(0));
    std::unique_ptr<Math::IBinaryFunction> surface(
        fixture.instance.internals.GetSurfaceFactories().GetAt(0).CreateValue());
    EXPECT_EQ(9.0f, surface->Evaluate(0.0f, 0.0f));
    // No flag means no copy and no notification, even though the filter's curve 0 now gives 5.
    EXPECT_EQ(0, fixture.curveListeners[0].count);
    EXPECT_EQ(1, fixture.curveListeners[1].count);
    EXPECT_EQ(1, fixture.surfaceListener.count);

    // The factory holds its own copy: later changes of the filter's curve do not reach it.
    fixture.filter->curves.items[1]->SetValue(8.0f);
    EXPECT_EQ(7.0f, fixture.Curve(1));
}

TEST(PublishOutputData, TextsArePublishedOnlyWhenTheyDiffer)
{
    CPublishFixture fixture;
    // The factories already hold "first" and "second", so publishing the same texts notifies
    // nobody.
    fixture.instance.internals.PublishOutputData();
    EXPECT_EQ(0, fixture.stringListeners[0].count);
    EXPECT_EQ(0, fixture.stringListeners[1].count);

    // Equal content at another address. Text 0 must count as unchanged, which a comparison of
    // pointers would get wrong.
    std::string changed = "first";
    fixture.filter->texts.texts = {changed.c_str(), nullptr};
    fixture.instance.internals.PublishOutputData();
    EXPECT_EQ(0, fixture.stringListeners[0].count);
    EXPECT_EQ(1, fixture.stringListeners[1].count);
    EXPECT_EQ("(null)", fixture.Text(1));

    // Null against null is no change either, so the count stays at 1.
    fixture.instance.internals.PublishOutputData();
    EXPECT_EQ(1, fixture.stringListeners[1].count);
    // Both differ now: text 0 goes from "first" to "third" for its first notification, text 1 from
    // null to "back" for its second.
    fixture.filter->texts.texts = {"third", "back"};
    fixture.instance.internals.PublishOutputData();
    EXPECT_EQ(1, fixture.stringListeners[0].count);
    EXPECT_EQ(2, fixture.stringListeners[1].count);
    EXPECT_EQ("third", fixture.Text(0));
    EXPECT_EQ("back", fixture.Text(1));
}

// The audio thread never waits for a reader: while one holds the output lock a publication
// leaves everything as it was, and the next one after the reader lets go brings the values.
TEST(PublishOutputData, AReaderHoldingTheLockDefersThePublicationWithoutBlockingIt)
{
    CPublishFixture fixture;
    // The two flags order the threads: held tells that the reader has the lock, letGo tells it to
    // release the lock.
    std::atomic<bool> held(false);
    std::atomic<bool> letGo(false);
    // A reader's copy takes the output lock through its factory; this one holds it at length.
    auto& outputLock =
        dynamic_cast<Core::ILock&>(fixture.instance.internals.GetCurveFactories().GetMutableAt(0));
    OrvexTest::CTestThread reader("the reader let go of the output lock",
                                  [&]
                                  {
                                      outputLock.Lock();
                                      held = true;
                                      // The result of the wait is not looked at, so the lock is
                                      // released whatever it is.
                                      OrvexTest::WaitFor([&] { return letGo.load(); });
                                      outputLock.Unlock();
                                  });
    // The publication must not start before the lock is held, or it would simply succeed and the
    // test would show nothing.
    ASSERT_TRUE(OrvexTest::WaitFor([&] { return held.load(); }));
    fixture.filter->curves.items[1]->SetValue(7.0f);
    fixture.filter->curveFlags.GetElement(1).SetDirty();
    fixture.filter->texts.texts = {"new", "second"};
    // Runs on a thread of its own, so that a publication that waits fails the expectation below
    // instead of blocking the test.
    OrvexTest::CTestThread audio("the publication returned",
                                 [&] { fixture.instance.internals.PublishOutputData(); });
    // Asked before letGo is set, while the reader still has the lock. It is an expectation and not
    // an assertion so that a failure still goes on to release the reader and join both threads.
    EXPECT_TRUE(OrvexTest::WaitFor([&] { return audio.HasEnded(); }))
        << "the publication waited for the reader";
    letGo = true;
    reader.Join();
    audio.Join();
    // The flag has to survive the skipped publication, since it is what tells the next one that
    // curve 1 is still to be copied.
    EXPECT_TRUE(fixture.filter->curveFlags.GetAt(1).IsDirty());
    EXPECT_EQ(0, fixture.curveListeners[1].count);
    EXPECT_EQ(0, fixture.stringListeners[0].count);
    EXPECT_EQ(2.0f, fixture.Curve(1));
    EXPECT_EQ("first", fixture.Text(0));

    // The filter is not touched in between: the flag left set and the text that still differs are
    // enough to bring both values through.
    fixture.instance.internals.PublishOutputData();
    EXPECT_FALSE(fixture.filter->curveFlags.GetAt(1).IsDirty());
    EXPECT_EQ(1, fixture.curveListeners[1].count);
    EXPECT_EQ(1, fixture.stringListeners[0].count);
    EXPECT_EQ(7.0f, fixture.Curve(1));
    EXPECT_EQ("new", fixture.Text(0));
}

TEST(PublishOutputData, ReadersMayCopyWhileBeingNotified)
{
    CPublishFixture fixture;
    // Copies the text from inside its own notification. For that to give "live", the factory must
    // hold the new value before it calls its listeners, and taking the copy there must not block.
    struct CCopier : Core::ICommand
    {
        CPublishFixture* fixture = nullptr;
        std::string seen;
        void Execute() override { seen = fixture->Text(0); }
    } copier;
    copier.fixture = &fixture;
    auto& provider = fixture.instance.internals.GetStringFactories()
                         .GetMutableAt(0)
                         .GetValueChangedEventProvider();
    provider.AddListener(&copier);
    fixture.filter->texts.texts = {"live", "second"};
    fixture.instance.internals.PublishOutputData();
    EXPECT_EQ("live", copier.seen);
    // The fixture's destructor removes just its own listeners, and copier is destroyed before the
    // fixture, so it has to be taken off here.
    provider.RemoveListener(&copier);
}
