/*
 * Moves MIDI packets between the render call and other threads through one queue, whose direction
 * depends on the kind of node. For an input node, Queue pushes and BeginCall drains into the
 * buffer that GetNodeBuffer exposes; for an output node, PostMIDIPacket pushes and TakePosted
 * drains. BeginCall must therefore run before the plug-in reads the buffer.
 */
#include "platform/aax/host/CHostMIDINode.h"

#include "AAX_Errors.h"

namespace AAXHost
{

CHostMIDINode::CHostMIDINode(bool input) : input(input), queue(kRoom), current(input ? kRoom : 0) {}

AAX_CMidiStream* CHostMIDINode::GetNodeBuffer()
{
    // An output node's count stays 0, so its stream has null packets.
    stream.packets = stream.count != 0 ? current.data() : nullptr;
    return &stream;
}

AAX_Result CHostMIDINode::PostMIDIPacket(AAX_CMidiPacket* packet)
{
    if (packet == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (input)
    {
        return AAX_ERROR_UNIMPLEMENTED;
    }
    return queue.Push(*packet) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

void CHostMIDINode::BeginCall()
{
    if (!input)
    {
        return;
    }
    // Packets queued while the call takes them wait for the next call once the buffer is full.
    uint32_t count = 0;
    const AAX_CMidiPacket* packet = nullptr;
    while (count < current.size() && (packet = queue.Front()) != nullptr)
    {
        current[count++] = *packet;
        // Popped only after the copy, because a push may then overwrite the slot.
        queue.Pop();
    }
    stream.count = count;
}

bool CHostMIDINode::Queue(const AAX_CMidiPacket& packet)
{
    std::lock_guard<std::mutex> hold(lock);
    return input && queue.Push(packet);
}

std::vector<AAX_CMidiPacket> CHostMIDINode::TakePosted()
{
    std::vector<AAX_CMidiPacket> taken;
    if (input)
    {
        return taken;
    }
    std::lock_guard<std::mutex> hold(lock);
    while (const AAX_CMidiPacket* packet = queue.Front())
    {
        taken.push_back(*packet);
        queue.Pop();
    }
    return taken;
}

} // namespace AAXHost
