#pragma once

// A MIDI node of an instance's field block. The input node's buffer holds, during a render call,
// the packets queued for it before the call; the output node collects what the plug-in posts to
// it. Packets cross between the render call and the host's other threads in a bounded queue:
// the render call takes no lock and allocates nothing, the other threads take turns under the
// node's lock, and a packet beyond the queue's room is lost, as in a host's full MIDI buffer.

#include "AAX_IMIDINode.h"
#include "platform/aax/host/THostQueue.h"

#include <mutex>
#include <vector>

namespace AAXHost
{

class CHostMIDINode : public AAX_IMIDINode
{
public:
    explicit CHostMIDINode(bool input);
    CHostMIDINode(const CHostMIDINode&) = delete;
    CHostMIDINode& operator=(const CHostMIDINode&) = delete;

    // Render call.
    AAX_CMidiStream* GetNodeBuffer() override;
    AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) override;
    // Render call, around the render procedure: the queued packets become the input node's
    // buffer, until the call ends.
    void BeginCall();
    void EndCall() { stream.count = 0; }

    // Other threads: a packet for the input node's next render call (false when the node has
    // no room left before that call); what the plug-in posted to the output node since the last
    // look.
    bool Queue(const AAX_CMidiPacket& packet);
    std::vector<AAX_CMidiPacket> TakePosted();

    // Packets a node holds between two render calls, or posted between two looks.
    static constexpr size_t kRoom = 1024;

private:
    const bool input;
    std::mutex lock;
    // To the render call for the input node, from it for the output node.
    THostQueue<AAX_CMidiPacket> queue;
    std::vector<AAX_CMidiPacket> current;
    AAX_CMidiStream stream{0, nullptr};
};

} // namespace AAXHost
