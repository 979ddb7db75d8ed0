#pragma once

// The host's services to one effect instance, queried from the host object with
// kAAX_IID_HostController. Plug-ins reach it through AAX_VController. Callable from the main
// thread and the audio thread.

#include "AAX_IUnknown.h"

struct AAX_CMidiPacket;

class AAX_IHostController : public AAX_IUnknown
{
public:
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
    // Copies size bytes into the private data field of the instance; the algorithm sees them
    // from its next render call on.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    virtual AAX_Result GetSignalLatency(int32_t* samples) const = 0;
    // The next MIDI packet queued for the plug-in's main-thread side; an error when none is left.
    virtual AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) = 0;
};
