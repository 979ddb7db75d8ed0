#include "aax/AAXPlugin/CAAXPluginParamAdapter.h"
#include "aax/AAXPlugin/CAAXPluginParameter.h"
#include "core/Core/ICommand.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/support/TestThread.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Objects::IConstParamInfo;
using OrvexExt::AAXPlugin::CAAXPluginParamAdapter;
using OrvexExt::AAXPlugin::CAAXPluginParameter;

// The audio thread publishes an output through its adapter while the host's main thread
// deletes the host parameter (as Uninitialize does): the deletion waits for a use in progress,
// and no use reaches the parameter once it is gone.
TEST(HostParameterUse, AnOutputPublishedWhileItsHostParameterIsDeleted)
{
    Orvex::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> infos;
    infos.SetSize(1, false);
    infos.GetElement(0).SetMin(0.0f);
    infos.GetElement(0).SetMax(1.0f);
    for (int round = 0; round < 20; ++round)
    {
        CAAXPluginParamAdapter adapter;
        adapter.Init(&infos, 0, "P10");
        auto* parameter = new CAAXPluginParameter(adapter, "OUT:");
        std::atomic<bool> stop{false};
        std::atomic<int> published{0};
        OrvexTest::CTestThread audio("the audio thread stopped publishing",
                                     [&]
                                     {
                                         for (int n = 0; !stop.load(); ++n)
                                         {
                                             adapter.UpdateFromProcessor(n % 2 == 0 ? 0.25f
                                                                                    : 0.75f);
                                             ++published;
                                         }
                                     });
        const bool publishing = OrvexTest::WaitFor([&] { return published.load() >= 50; });
        EXPECT_TRUE(publishing) << "the audio thread never published; round " << round;
        delete parameter;
        EXPECT_EQ(nullptr, adapter.GetHostParameter());
        const float before = adapter.GetValue();
        const int seen = published.load();
        const bool goesOn = OrvexTest::WaitFor([&] { return published.load() >= seen + 50; });
        EXPECT_TRUE(goesOn) << "publishing stopped once the host parameter was gone; round "
                            << round;
        // Without a host parameter an output changes nothing.
        EXPECT_EQ(before, adapter.GetValue()) << "round " << round;
        stop.store(true);
        audio.Join();
        if (!publishing || !goesOn)
        {
            break;
        }
    }
}

// A value without a number (a skin's formula can give one) changes neither side: the editor's
// adapter keeps showing what the host parameter, which refuses it, still holds.
TEST(HostParameterUse, AValueWithoutANumberChangesNeitherSide)
{
    Orvex::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> infos;
    infos.SetSize(1, false);
    infos.GetElement(0).SetMin(0.0f);
    infos.GetElement(0).SetMax(1.0f);
    CAAXPluginParamAdapter adapter;
    adapter.Init(&infos, 0, "P10");
    CAAXPluginParameter parameter(adapter, "IN:");
    adapter.SetValue(0.25f);
    ASSERT_EQ(0.25f, adapter.GetValue());
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
    {
        adapter.SetValue(bad);
        EXPECT_EQ(0.25f, adapter.GetValue()) << bad;
        EXPECT_NEAR(0.25, parameter.GetNormalizedValue(), 1e-6) << bad;
    }
}

// A host change is announced to whoever listens, from the first listener on; before there is
// one it reaches the adapter all the same.
TEST(HostParameterUse, HostChangesAreAnnouncedOnceSomeoneListens)
{
    Orvex::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> infos;
    infos.SetSize(1, false);
    infos.GetElement(0).SetMin(0.0f);
    infos.GetElement(0).SetMax(10.0f);
    CAAXPluginParamAdapter adapter;
    adapter.Init(&infos, 0, "P10");
    CAAXPluginParameter parameter(adapter, "");
    parameter.UpdateNormalizedValue(0.5);
    EXPECT_EQ(5.0f, adapter.GetValue());

    struct CCounter : Orvex::Core::ICommand
    {
        void Execute() override { ++runs; }
        int runs = 0;
    } counter;
    adapter.GetValueChangedEventProvider().AddListener(&counter);
    parameter.UpdateNormalizedValue(0.25);
    EXPECT_EQ(2.5f, adapter.GetValue());
    EXPECT_EQ(1, counter.runs);
    // The host sending the value held is no change.
    parameter.UpdateNormalizedValue(0.25);
    EXPECT_EQ(1, counter.runs);
    adapter.GetValueChangedEventProvider().RemoveListener(&counter);
    parameter.UpdateNormalizedValue(1.0);
    EXPECT_EQ(1, counter.runs);
    EXPECT_EQ(10.0f, adapter.GetValue());
}
