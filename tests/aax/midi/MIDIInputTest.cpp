#include "tests/aax/AAXTestSupport.h"

#include "platform/aax/host/CHostMIDINode.h"

namespace
{

using AAXHost::CAutomationEvent;

// A state document whose own MIDI input mappings (not the global defaults) map controller 7:
// on channel 3 to Gain (-20 to +20 dB) and on any channel to Dry (0 to 50 %).
const char kMappedState[] =
    "<Preset><version>2</version><progName>MIDI</progName>"
    "<MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings>"
    "<settingCount>10</settingCount>"
    "<setting1><channel>3</channel><version>1</version><number>7</number><enabled>1</enabled>"
    "<curve>Linear</curve><min>-20</min><max>20</max></setting1>"
    "<setting2><channel>0</channel><version>1</version><number>7</number><enabled>1</enabled>"
    "<curve>Linear</curve><min>0</min><max>50</max></setting2>"
    "</MIDIInputSettings></Preset>";

class MIDIInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = AAXTest::MakeInstance();
        ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(AAXTest::StateChunk(kMappedState)));
        instance->DeliverAutomation();
        instance->ClearAutomationEvents();
    }

    void RenderWith(const std::vector<AAX_CMidiPacket>& packets)
    {
        for (const AAX_CMidiPacket& packet : packets)
        {
            instance->QueueMIDIInput(packet);
        }
        AAXTest::CBuffers buffers(2, 2, 64, 0.1f);
        AAXTest::Render(*instance, buffers, 64);
    }

    std::unique_ptr<AAXHost::CHostInstance> instance;
};

TEST_F(MIDIInput, AControlChangeSetsEveryMatchingMapping)
{
    // Channel 3 (status B2), controller 7, value 127: both mappings match.
    RenderWith({AAXTest::MIDIPacket(0xB2, 7, 127)});
    const std::vector<CAutomationEvent> events = instance->GetAutomationEvents();
    ASSERT_EQ(6u, events.size());
    EXPECT_EQ(CAutomationEvent::Touch, events[0].kind);
    EXPECT_EQ("P1", events[1].id);
    EXPECT_EQ(CAutomationEvent::SetRequest, events[1].kind);
    EXPECT_EQ(1.0, events[1].value);
    EXPECT_EQ(CAutomationEvent::ReleaseRequest, events[2].kind);
    EXPECT_EQ("P2", events[4].id);
    EXPECT_EQ(0.5, events[4].value);
    instance->DeliverAutomation();
    EXPECT_EQ(1.0, AAXTest::Normalized(*instance, "P1"));
    EXPECT_EQ(0.5, AAXTest::Normalized(*instance, "P2"));
}

TEST_F(MIDIInput, OtherChannelsControllersAndMessagesAreSkipped)
{
    // Channel 5 reaches only the any-channel mapping; controller 8 and a note-on reach none.
    RenderWith({AAXTest::MIDIPacket(0xB4, 7, 0), AAXTest::MIDIPacket(0xB2, 8, 127),
                AAXTest::MIDIPacket(0x92, 7, 127)});
    const std::vector<CAutomationEvent> events = instance->GetAutomationEvents();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ("P2", events[1].id);
    EXPECT_EQ(0.0, events[1].value);
    instance->DeliverAutomation();
    EXPECT_EQ(0.5, AAXTest::Normalized(*instance, "P1"));
    EXPECT_EQ(0.0, AAXTest::Normalized(*instance, "P2"));
}

TEST_F(MIDIInput, MappingsFollowTheInstanceState)
{
    // Back to the global defaults, where nothing is mapped.
    ASSERT_EQ(AAX_SUCCESS,
              instance->RestoreChunk(AAXTest::StateChunk("<Preset><version>2</version></Preset>")));
    instance->DeliverAutomation();
    instance->ClearAutomationEvents();
    RenderWith({AAXTest::MIDIPacket(0xB2, 7, 127)});
    EXPECT_TRUE(instance->GetAutomationEvents().empty());
    EXPECT_TRUE(instance->TakeMIDIOutput().empty());
}

// What has no room is lost, as in a host's full queues: the input node holds so many packets
// until the next render call, and the log takes so many events from one call; the rest of the
// log is gone and counted, what fitted arrives in order, and the next call posts again. What the
// parameters are is never lost: the latest request of each is delivered and every release holds.
TEST_F(MIDIInput, FullQueuesLoseEventsButNeverTheParametersStates)
{
    const auto valueOf = [](size_t packet) { return uint8_t((packet + 5) % 128); };
    size_t queued = 0;
    while (instance->QueueMIDIInput(AAXTest::MIDIPacket(0xB2, 7, valueOf(queued))))
    {
        ++queued;
        ASSERT_LE(queued, AAXHost::CHostMIDINode::kRoom);
    }
    EXPECT_EQ(AAXHost::CHostMIDINode::kRoom, queued);
    // Each packet posts a touch, a set request and a release for each of two mappings.
    RenderWith({});
    const std::vector<CAutomationEvent> events = instance->GetAutomationEvents();
    ASSERT_EQ(AAXHost::CHostAutomation::kMaxQueued, events.size());
    EXPECT_EQ(6 * queued - events.size(), instance->GetLostAutomationEvents());
    for (size_t i = 0; i < events.size(); ++i)
    {
        const size_t packet = i / 6;
        ASSERT_EQ(i % 6 < 3 ? "P1" : "P2", events[i].id) << i;
        ASSERT_EQ(i % 3 == 0   ? CAutomationEvent::Touch
                  : i % 3 == 1 ? CAutomationEvent::SetRequest
                               : CAutomationEvent::ReleaseRequest,
                  events[i].kind)
            << i;
        if (i % 6 == 1)
        {
            ASSERT_NEAR(double(valueOf(packet)) / 127.0, events[i].value, 1e-6) << i;
        }
    }
    EXPECT_EQ(2, instance->DeliverAutomation());
    EXPECT_NEAR(double(valueOf(queued - 1)) / 127.0, AAXTest::Normalized(*instance, "P1"), 1e-6);
    EXPECT_FALSE(instance->IsTouched("P1"));
    EXPECT_FALSE(instance->IsTouched("P2"));
    instance->ClearAutomationEvents();
    RenderWith({AAXTest::MIDIPacket(0xB2, 7, 127)});
    EXPECT_EQ(6u, instance->GetAutomationEvents().size());
    instance->DeliverAutomation();
    EXPECT_EQ(1.0, AAXTest::Normalized(*instance, "P1"));
}

} // namespace
