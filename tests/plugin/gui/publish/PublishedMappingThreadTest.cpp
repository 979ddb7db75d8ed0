#include "audio/plugin/gui/PublishPluginObjects.h"

#include "../../PluginTestSupport.h"
#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/FindDynamicObject.h"
#include "audio/plugin/CMIDIController.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

class CParamInfos : public Containers::IConstVector<IConstParamInfo>
{
public:
    int GetCount() const override { return static_cast<int>(infos.size()); }
    const IConstParamInfo& GetAt(int index) const override { return infos[index]; }
    std::vector<CParamInfo> infos;
};

// Counts its runs on whatever thread notifies it.
class CAtomicCounter : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    std::atomic<int> count{0};
};

} // namespace

// A skin's model is filled with the mapping bindings and their proxies, ticked and emptied
// again, over and over, while another thread keeps changing the mappings (as a host thread,
// the main thread or the model's loop does). The bindings' own listener lists are reached from
// both threads.
TEST(PublishedMappingThreads, MappingsChangedOnAnotherThreadWhileSkinsComeAndGo)
{
    CParamInfos inputInfos;
    inputInfos.infos.emplace_back(IConstParamInfo::TypeFloat, 20.0f, 2000.0f, 440.0f, "Frequency",
                                  "Hz");
    CParamInfos outputInfos;
    CHostParams inputs(inputInfos);
    CHostParams outputs(outputInfos);
    CMIDIController midi(1, 0);
    CGUIConnections connections;
    connections.inputParams = &inputs;
    connections.outputParams = &outputs;
    connections.midiController = &midi;
    CAtomicCounter persistent, notifying, midiIn, midiOut;

    std::atomic<bool> stop{false};
    std::thread changer(
        [&]
        {
            IMIDICCSetting& mapping = midi.GetInputCCSettings().GetMutableAt(0);
            for (int n = 0; !stop.load(); ++n)
            {
                mapping.SetChannel(1 + n % 16);
                mapping.SetControlNumber(n % 128);
                mapping.SetMin(20.0f + static_cast<float>(n % 7));
                mapping.SetMax(2000.0f - static_cast<float>(n % 5));
                mapping.SetEnabled(n % 2 == 0);
            }
        });

    for (int round = 0; round < 40; ++round)
    {
        CManualTimerProvider timer;
        CoreUtilities::CMemMessageLog log;
        SkinEngine::CSkinModel model(&timer, nullptr, &log);
        PublishPluginObjects(connections, model, nullptr, &persistent, &notifying, &midiIn,
                             &midiOut);
        for (const char* id : {"midi.input0.channel", "midi.input0.cc", "midi.input0.min",
                               "midi.input0.max", "midi.input0.enabled"})
        {
            SkinEngine::TParamObject* param =
                SkinEngine::FindDynamicObject<SkinEngine::TParamObject>(model.GetObjects(), id,
                                                                        false);
            if (param == nullptr)
            {
                ADD_FAILURE() << id << " is not published";
                continue;
            }
            // The parameter follows the mapping the other thread keeps changing: its listener
            // hears it within a few ticks.
            CAtomicCounter heard;
            param->GetValueChangedEventProvider().AddListener(&heard);
            EXPECT_TRUE(OrvexTest::WaitFor([&] { return heard.count.load() > 0; },
                                           OrvexTest::kPatience, [&] { timer.Tick(); }))
                << id << " never heard a change";
            param->GetValueChangedEventProvider().RemoveListener(&heard);
        }
        model.Clear();
    }
    stop.store(true);
    changer.join();
}

} // namespace Orvex::Audio::Plugin::Tests
