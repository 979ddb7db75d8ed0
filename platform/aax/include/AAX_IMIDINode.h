#pragma once

// MIDI data of one render call. A MIDI node is a field of an instance's field block: the host
// fills an input node's buffer before the call and collects what the plug-in posts to an output
// node. Used on the audio thread.

#include "AAX.h"

struct AAX_CMidiPacket
{
    // Sample offset in the call.
    uint32_t timestamp;
    // Number of data bytes used.
    uint32_t length;
    // Status byte, then the data bytes.
    uint8_t data[4];
    bool isImmediate;
};

// The packets of a node for one call; packets points to count packets.
struct AAX_CMidiStream
{
    uint32_t count;
    AAX_CMidiPacket* packets;
};

class AAX_IMIDINode
{
public:
    virtual ~AAX_IMIDINode() = default;

    // The packets received in this call; null when the node holds none.
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;
    // Sends one packet; the host copies it.
    virtual AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) = 0;
};
