/*
 * Calls PublishPluginObjects on a skin model with host parameters and a MIDI controller, then
 * checks which identifiers exist, how they describe themselves and when their changes are heard. A
 * test adjusts the exposure and connections first, publishes, and looks the objects up by
 * identifier. Changes made on the host side wait for timer.Tick(), while a write through a
 * published mapping object reaches the controller and the listeners at once. Published objects
 * refer to the parameters, the controller and the listeners, so the model has to be cleared before
 * those are destroyed.
 */
#include "audio/plugin/gui/PublishPluginObjects.h"

#include "../../PluginTestSupport.h"
#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/CSkinModelExposure.h"
#include "SkinEngine/FindDynamicObject.h"
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CMIDIController.h"
#include "audio/plugin/TConstMTCaptureObjectFactories.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/System/CCriticalSection.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CStringInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace Orvex::Audio::Plugin::Tests
{
namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using SkinEngine::FindDynamicObject;
using SkinEngine::TConstParamObject;
using SkinEngine::TParamObject;

// Backs the parameter vectors with a plain std::vector. GetAt returns a reference into it, which a
// later emplace_back could invalidate, so the descriptions are all added before the parameters are
// built from them.
class CParamInfos : public Containers::IConstVector<IConstParamInfo>
{
public:
    int GetCount() const override { return static_cast<int>(infos.size()); }
    const IConstParamInfo& GetAt(int index) const override { return infos[index]; }
    std::vector<CParamInfo> infos;
};

class PublishPluginObjectsTest : public ::testing::Test
{
protected:
    // The controller gets two input mappings and one output mapping, matching the two inputs and
    // one output described below. The tests rely on these figures: input 0 is Frequency with range
    // 20 to 2000 and default 440, input 1 is Depth, output 0 is Level.
    PublishPluginObjectsTest() : model(&timer, nullptr, &log), midi(2, 1)
    {
        inputInfos.infos.emplace_back(IConstParamInfo::TypeFloat, 20.0f, 2000.0f, 440.0f,
                                      "Frequency", "Hz");
        inputInfos.infos.emplace_back(IConstParamInfo::TypeFloat, 0.0f, 1.0f, 0.5f, "Depth");
        outputInfos.infos.emplace_back(IConstParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f, "Level");
        inputs = std::make_unique<CHostParams>(inputInfos);
        outputs = std::make_unique<CHostParams>(outputInfos);
        connections.inputParams = inputs.get();
        connections.outputParams = outputs.get();
        connections.midiController = &midi;
    }
    // Members are destroyed in reverse order of declaration, so the parameters, the controller and
    // the listeners would go before the model. Clearing it here drops the published objects while
    // what they refer to still exists.
    ~PublishPluginObjectsTest() override { model.Clear(); }

    void Expose(const char* text) { model.GetExposure().AddExposure(text); }
    // Passing false hands over a null exposure, which publishes everything instead of only what
    // the skin names.
    void Publish(bool withExposure = true)
    {
        PublishPluginObjects(connections, model, withExposure ? &model.GetExposure() : nullptr,
                             &persistent, &notifying, &midiIn, &midiOut);
    }
    bool Has(const char* id) { return model.GetObjects().Find(id) != nullptr; }
    // Gives null when the identifier is missing and also when the object is not writable, so a
    // null result alone does not prove absence; Has tells the two apart.
    TParamObject* Param(const char* id)
    {
        return FindDynamicObject<TParamObject>(model.GetObjects(), id, false);
    }
    TConstParamObject* ConstParam(const char* id)
    {
        return FindDynamicObject<TConstParamObject>(model.GetObjects(), id, false);
    }

    // The timer and the log come before the model because its constructor is given their
    // addresses; they also outlive it.
    CManualTimerProvider timer;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinModel model;
    CParamInfos inputInfos, outputInfos;
    std::unique_ptr<CHostParams> inputs, outputs;
    CMIDIController midi;
    CGUIConnections connections;
    CCountingListener persistent, notifying, midiIn, midiOut;
};

// Naming an input publishes neither its neighbour nor its own info and pause objects, as each
// identifier must be exposed for itself.
TEST_F(PublishPluginObjectsTest, OnlyTheReferredInputIsBuilt)
{
    Expose("dsp.input1");
    Publish();
    EXPECT_NE(nullptr, Param("dsp.input1"));
    EXPECT_FALSE(Has("dsp.input0"));
    EXPECT_FALSE(Has("dsp.input1.info"));
    EXPECT_FALSE(Has("dsp.input1.paused"));
    EXPECT_FALSE(Has("dsp.output0"));
    // Only the input's proxy runs on the model's timer (plus the last-message proxy).
    EXPECT_EQ(2u, timer.timers.size());
}

TEST_F(PublishPluginObjectsTest, WithoutExposureEverythingIsPublishedWithInfoAndDefault)
{
    Publish(false);
    const char* ids[] = {"dsp.input0",
                         "dsp.input0.info",
                         "dsp.input0.default",
                         "dsp.input0.paused",
                         "dsp.input0.paused.info",
                         "dsp.input1",
                         "dsp.output0",
                         "dsp.output0.paused",
                         "midi.last_message",
                         "midi.last_message.channel",
                         "midi.last_message.cc",
                         "midi.input0.channel",
                         "midi.input1.enabled",
                         "midi.output0.max"};
    for (const char* id : ids)
        EXPECT_TRUE(Has(id)) << id;
    EXPECT_FALSE(Has("dsp.input0.min"));
    // The controller has a single output mapping, so index 1 has nothing to publish.
    EXPECT_FALSE(Has("midi.output1.channel"));
    // An output is found as a read-only parameter and not as a writable one, so a skin can show it
    // but not set it.
    EXPECT_NE(nullptr, ConstParam("dsp.output0"));
    EXPECT_EQ(nullptr, Param("dsp.output0"));
}

// The input itself is not exposed here, yet its proxy must still run: without it the relays would
// miss host changes and the pause switch would have nothing to pause.
TEST_F(PublishPluginObjectsTest, PauseSwitchAloneKeepsTheProxyRunningAndRelaysHeard)
{
    Expose("dsp.input0.paused");
    Publish();
    EXPECT_FALSE(Has("dsp.input0"));
    TParamObject* paused = Param("dsp.input0.paused");
    ASSERT_NE(nullptr, paused);
    EXPECT_EQ(0.0f, paused->GetValue());
    EXPECT_STREQ("dsp.input0.paused", paused->GetInfo().GetName());
    EXPECT_EQ(IConstParamInfo::TypeBoolean, paused->GetInfo().GetType());

    inputs->params[0]->SetValue(1000.0f);
    timer.Tick();
    EXPECT_EQ(1, persistent.count);
    EXPECT_EQ(1, notifying.count);

    // Any switch value is reduced to on or off: 0.5 reads back as 1.
    paused->SetValue(0.5f);
    EXPECT_EQ(1.0f, paused->GetValue());
    // While paused, the tick passes over the change to 1200 and the count stays at 1. The change
    // is not lost: once the switch is back at 0, the next tick reports it without another
    // SetValue, giving 2.
    inputs->params[0]->SetValue(1200.0f);
    timer.Tick();
    EXPECT_EQ(1, persistent.count);
    paused->SetValue(0.0f);
    timer.Tick();
    EXPECT_EQ(2, persistent.count);
}

// The MIDI objects are missing although the controller is still connected, the input mappings
// included, so their publication depends on the output vector too.
TEST_F(PublishPluginObjectsTest, NoOutputVectorPublishesInputsOnly)
{
    connections.outputParams = nullptr;
    Publish(false);
    EXPECT_TRUE(Has("dsp.input0"));
    EXPECT_FALSE(Has("midi.last_message"));
    EXPECT_FALSE(Has("midi.input0.channel"));
}

// The exposure names only an input, but the message object is created regardless. Its properties
// are not: they still need to be exposed.
TEST_F(PublishPluginObjectsTest, LastMessageExistsWhateverTheSkinNames)
{
    Expose("dsp.input0");
    Publish();
    Runtime::IDynamicObject* message = model.GetObjects().Find("midi.last_message");
    ASSERT_NE(nullptr, message);
    Core::IRefreshTime* refresh = SkinEngine::GetFacetMember<Core::IRefreshTime>(*message);
    ASSERT_NE(nullptr, refresh);
    EXPECT_EQ(50, refresh->GetRefreshTime());
    EXPECT_FALSE(Has("midi.last_message.channel"));
}

TEST_F(PublishPluginObjectsTest, LastMessagePropertiesFollowTheMessageAtTheTick)
{
    Expose("midi.last_message.*");
    Publish();
    TConstParamObject* channel = ConstParam("midi.last_message.channel");
    TConstParamObject* cc = ConstParam("midi.last_message.cc");
    ASSERT_NE(nullptr, channel);
    ASSERT_NE(nullptr, cc);
    EXPECT_STREQ("Channel", channel->GetInfo().GetName());
    EXPECT_EQ(16.0f, channel->GetInfo().GetMax());
    EXPECT_EQ(IConstParamInfo::TypeInteger, cc->GetInfo().GetType());
    EXPECT_EQ(127.0f, cc->GetInfo().GetMax());

    CCountingListener heard;
    channel->GetValueChangedEventProvider().AddListener(&heard);
    CMIDICCMessage message;
    message.SetChannel(3);
    message.SetControlNumber(74);
    midi.GetLastMessage().SetMessage(message, true);
    // Setting the message tells the listener nothing by itself; the properties are compared and
    // announced at the tick.
    EXPECT_EQ(0, heard.count);
    timer.Tick();
    EXPECT_EQ(1, heard.count);
    EXPECT_EQ(3.0f, channel->GetValue());
    EXPECT_EQ(74.0f, cc->GetValue());
    // The listener is a local that dies before the fixture clears the model, so it has to be
    // detached here.
    channel->GetValueChangedEventProvider().RemoveListener(&heard);
}

// Channel and CC have fixed ranges, 0 to 16 and 0 to 127, whatever the parameter. Min and max take
// the parameter's own range and both start from its default, so for Frequency each gives 20, 2000
// and 440. The names are prefixed with that of the parameter at the same index, taken from the
// inputs or the outputs.
TEST_F(PublishPluginObjectsTest, MappingDescriptionsFollowTheParameter)
{
    Publish(false);
    struct SCase
    {
        const char* id;
        const char* name;
        int type;
        float min, max, defaultValue;
    };
    const SCase cases[] = {
        {"midi.input0.channel", "Frequency Channel", 1, 0.0f, 16.0f, 0.0f},
        {"midi.input0.cc", "Frequency CC", 1, 0.0f, 127.0f, 65.0f},
        {"midi.input0.min", "Frequency min", 2, 20.0f, 2000.0f, 440.0f},
        {"midi.input0.max", "Frequency max", 2, 20.0f, 2000.0f, 440.0f},
        {"midi.input0.enabled", "Frequency Enabled", 0, 0.0f, 1.0f, 0.0f},
        {"midi.output0.channel", "Level Channel", 1, 0.0f, 16.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        TParamObject* param = Param(c.id);
        ASSERT_NE(nullptr, param) << c.id;
        const IConstParamInfo& info = param->GetInfo();
        EXPECT_STREQ(c.name, info.GetName()) << c.id;
        EXPECT_EQ(c.type, info.GetType()) << c.id;
        EXPECT_EQ(c.min, info.GetMin()) << c.id;
        EXPECT_EQ(c.max, info.GetMax()) << c.id;
        EXPECT_EQ(c.defaultValue, info.GetDefault()) << c.id;
    }
    // The limits are values of the parameter itself, so they carry its unit as well.
    EXPECT_STREQ("Hz", Param("midi.input0.min")->GetInfo().GetUnit());
}

TEST_F(PublishPluginObjectsTest, EnablingAnInputMappingNotifiesRelaysAndTheInputListener)
{
    Publish(false);
    TParamObject* enabled = Param("midi.input0.enabled");
    ASSERT_NE(nullptr, enabled);
    enabled->SetValue(1.0f);
    EXPECT_TRUE(midi.GetInputCCSettings().GetMutableAt(0).IsEnabled());
    // No tick has run: the write itself notifies both relays and the listener for the input side,
    // once each, and leaves the output side alone.
    EXPECT_EQ(1, persistent.count);
    EXPECT_EQ(1, notifying.count);
    EXPECT_EQ(1, midiIn.count);
    EXPECT_EQ(0, midiOut.count);

    // The reverse case: writing to an output mapping raises only the output listener's count, and
    // the input one stays at 1.
    Param("midi.output0.cc")->SetValue(12.0f);
    EXPECT_EQ(12, midi.GetOutputCCSettings().GetMutableAt(0).GetControlNumber());
    EXPECT_EQ(1, midiOut.count);
    EXPECT_EQ(1, midiIn.count);
}

TEST_F(PublishPluginObjectsTest, ChannelIsTruncatedAndAnnouncedAtOnce)
{
    Publish(false);
    TParamObject* channel = Param("midi.input0.channel");
    ASSERT_NE(nullptr, channel);
    IMIDICCSetting& mapping = midi.GetInputCCSettings().GetMutableAt(0);
    mapping.SetChannel(2);
    // Lets the published object catch up with channel 2 before the listener is attached; otherwise
    // that change could be counted along with those under test.
    timer.Tick();
    CCountingListener heard;
    channel->GetValueChangedEventProvider().AddListener(&heard);
    channel->SetValue(3.7f);
    EXPECT_EQ(3, mapping.GetChannel());
    EXPECT_EQ(1, heard.count);
    // 3.2 truncates to 3, which the mapping already holds, yet the write is announced again. The
    // skin's control may stand at 3.2 and needs to hear that the value is 3.
    channel->SetValue(3.2f);
    EXPECT_EQ(3, mapping.GetChannel());
    EXPECT_EQ(2, heard.count);
    // Both writes were announced when made, so the tick must not report them a second time.
    timer.Tick();
    EXPECT_EQ(2, heard.count);
    // A change made elsewhere reaches the skin at the next tick.
    mapping.SetChannel(9);
    EXPECT_EQ(2, heard.count);
    timer.Tick();
    EXPECT_EQ(3, heard.count);
    EXPECT_EQ(9.0f, channel->GetValue());
    channel->GetValueChangedEventProvider().RemoveListener(&heard);
}

// An input of type 3 reaches the persistent relay only. Changing input 1 gives counts of 1 and 0;
// changing input 0, an ordinary float, then raises both, to 2 and 1.
TEST_F(PublishPluginObjectsTest, TypeThreeInputSkipsTheNotifyingRelay)
{
    inputs->params[1]->GetInfo().SetType(3);
    Expose("dsp.input*");
    Publish();
    inputs->params[1]->SetValue(0.25f);
    timer.Tick();
    EXPECT_EQ(1, persistent.count);
    EXPECT_EQ(0, notifying.count);
    inputs->params[0]->SetValue(500.0f);
    timer.Tick();
    EXPECT_EQ(2, persistent.count);
    EXPECT_EQ(1, notifying.count);
}

// The object already registered under the identifier stays in place and the clash costs one log
// message. The objects after it, down to the MIDI mappings, are still published.
TEST_F(PublishPluginObjectsTest, TakenIdentifierIsLoggedAndPublishingGoesOn)
{
    DataModel::Objects::CCaptureParam* other = new DataModel::Objects::CCaptureParam();
    model.AddParam("dsp.input0", other, 1, 1);
    Publish(false);
    EXPECT_EQ(1, log.GetMessagesCountOfType(0));
    EXPECT_EQ(other, Param("dsp.input0"));
    EXPECT_TRUE(Has("dsp.input1"));
    EXPECT_TRUE(Has("midi.output0.enabled"));
}

// Mapping objects take their names and ranges from the parameter at the same index. With three
// input mappings and two inputs, index 2 has no parameter to describe it, so publishing has to
// stop at index 1.
TEST_F(PublishPluginObjectsTest, MappingsBeyondTheParametersAreNotRead)
{
    CMIDIController larger(3, 1);
    connections.midiController = &larger;
    Publish(false);
    EXPECT_TRUE(Has("midi.input1.channel"));
    EXPECT_FALSE(Has("midi.input2.channel"));
    // The mappings go before the fixture's model.
    model.Clear();
}

class CStringInfos : public Containers::IVector<DataModel::Objects::IConstStringInfo>
{
public:
    int GetCount() const override { return 1; }
    const DataModel::Objects::IConstStringInfo& GetAt(int) const override { return info; }
    DataModel::Objects::IConstStringInfo& GetMutableAt(int) override { return info; }
    DataModel::Objects::CStringInfo info{"Status"};
};

// Supplies the text that the published string shows until a new value has been set and a tick has
// passed.
class CStringValues : public Containers::IConstValueVector<const char*>
{
public:
    int GetCount() const override { return 1; }
    const char* GetValueAt(int) const override { return "idle"; }
};

TEST_F(PublishPluginObjectsTest, OutputStringIsCopiedAtTheTickAfterAChange)
{
    CStringInfos infos;
    CStringValues values;
    System::CCriticalSection lock;
    // The infos, values and lock are declared before this object, so they outlive it.
    TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo> strings(
        infos, values, lock);
    connections.strings = &strings;
    Expose("dsp.output_string0");
    Publish();
    auto* text = FindDynamicObject<SkinEngine::TConstStringObject>(model.GetObjects(),
                                                                   "dsp.output_string0", false);
    ASSERT_NE(nullptr, text);
    EXPECT_FALSE(Has("dsp.output_string0.paused"));
    EXPECT_STREQ("idle", text->GetValue());
    CCountingListener heard;
    text->GetValueChangedEventProvider().AddListener(&heard);
    // Two values set between ticks are merged: the listener hears one change and the text goes
    // from "idle" straight to "done", never showing "busy".
    strings.GetFactory(0).SetValue("busy");
    strings.GetFactory(0).SetValue("done");
    EXPECT_STREQ("idle", text->GetValue());
    timer.Tick();
    EXPECT_EQ(1, heard.count);
    EXPECT_STREQ("done", text->GetValue());
    text->GetValueChangedEventProvider().RemoveListener(&heard);
    // The published string depends on the locals above, which are destroyed before the fixture's
    // destructor runs, so the model is cleared while they still exist.
    model.Clear();
}

} // namespace
} // namespace Orvex::Audio::Plugin::Tests
