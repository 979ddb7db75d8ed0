// The host stand-in's threads as a host has them: an audio thread renders while a host thread
// changes parameters (one of them through a packet to the algorithm), queues MIDI input and
// answers set requests, and another host thread reads what the plug-in posted from inside the
// render calls. Under the thread sanitizer this shows that what they share is shared safely.

#include "tests/aax/AAXTestSupport.h"

#include <atomic>
#include <thread>

namespace
{

AAX_CMidiPacket ControlChange(uint8_t value)
{
    return AAXTest::MIDIPacket(0xB0, 7, value);
}

TEST(HostThreads, PostedEventsAreReadOnHostThreadsWhileRendersRun)
{
    auto instance = AAXTest::MakeInstance(false, 48000.0);
    ASSERT_EQ(AAX_SUCCESS,
              instance->RestoreChunk(AAXTest::StateChunk(AAXTest::kControllerSevenState)));
    instance->DeliverAutomation();
    const int length = 32;
    AAXTest::CBuffers buffers(2, 2, length, 0.25f);
    AAXTest::Render(*instance, buffers, length);

    std::atomic<bool> rendering(true);
    std::atomic<int> changes(0);
    std::atomic<int> requestsRead(0);
    // Renders go on until both host threads have done their share, however they are scheduled.
    std::thread audio(
        [&]
        {
            for (int block = 0;
                 block < 3000 || ((changes < 300 || requestsRead < 30) && block < 1000000); ++block)
            {
                instance->Render(buffers.inPointers.data(), buffers.outPointers.data(), length);
            }
            rendering = false;
        });
    std::thread reader(
        [&]
        {
            while (rendering)
            {
                const std::vector<AAXHost::CAutomationEvent> events =
                    instance->GetAutomationEvents();
                for (const AAXHost::CAutomationEvent& event : events)
                {
                    requestsRead += event.kind == AAXHost::CAutomationEvent::SetRequest ? 1 : 0;
                }
                if (events.size() > 1000)
                {
                    instance->ClearAutomationEvents();
                }
                double posted = 0.0;
                instance->GetPostedValue("P1", posted);
                instance->IsTouched("P1");
                instance->IsRegistered("P2");
                instance->TakeMIDIOutput();
            }
        });
    while (rendering)
    {
        instance->QueueMIDIInput(ControlChange(uint8_t(changes % 128)));
        instance->SetParameterNormalized("P7", double(changes % 10) / 10.0);
        // The bypass reaches the algorithm as a packet.
        instance->SetParameterNormalized("MasterBypassID", double(changes / 50 % 2));
        if (changes % 3 == 2)
        {
            instance->DeliverAutomation();
        }
        ++changes;
    }
    audio.join();
    reader.join();
    EXPECT_GE(changes, 300);
    EXPECT_GE(requestsRead, 30);

    // What is posted last is answered last: Gain ends on it, and no touch is left held.
    AAXTest::Render(*instance, buffers, length);
    instance->DeliverAutomation();
    ASSERT_TRUE(instance->QueueMIDIInput(ControlChange(100)));
    AAXTest::Render(*instance, buffers, length);
    instance->DeliverAutomation();
    EXPECT_NEAR(100.0 / 127.0, AAXTest::Normalized(*instance, "P1"), 1e-6);
    EXPECT_FALSE(instance->IsTouched("P1"));
}

} // namespace
