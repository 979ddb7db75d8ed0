#pragma once

// What a render call gives the filter of its parameters: a value changed since the last call is
// ramped linearly across the call's frames, from the value the last call ended on to the new one
// (a parameter with steps holds its step through the call and takes the new one where the call
// ends); after a ramp the filter gets the values it ended on once, and then none until a value
// changes again.
//
// The orders keep their storage and their entries from call to call: only the entries that may
// differ from the last call's are written, and the variations say which (MarkWritten), so that a
// filter reads only those. Audio thread; allocates nothing after construction.

#include "audio/dsp/CDynamicParamsVariations.h"
#include "core/Containers/IConstVector.h"

#include <cstdint>

namespace Orvex::DataModel::Objects
{
class IConstParamInfo;
}

namespace OrvexExt::AAXPlugin
{

class CAAXPluginVariationsFiller
{
public:
    // For the filter's parameters as described.
    explicit CAAXPluginVariationsFiller(
        const Orvex::Containers::IConstVector<Orvex::DataModel::Objects::IConstParamInfo>& infos);
    ~CAAXPluginVariationsFiller();
    CAAXPluginVariationsFiller(const CAAXPluginVariationsFiller&) = delete;
    CAAXPluginVariationsFiller& operator=(const CAAXPluginVariationsFiller&) = delete;

    // The first count parameters (at most the filter's) take the values last read, as if a call
    // had ended on them: the next call ramps none of them, and writes every entry. The others are
    // never written.
    void Restart(int count);
    int GetCount() const { return count; }

    // A value read for the next call (index below the filter's count); answers the bit to add to
    // the call's changes: parameter index's bit (every bit for more than 32 parameters) when it
    // differs from the value the last call ended on, else none.
    uint32_t Read(int index, float value)
    {
        current[index] = value;
        return value != previous[index] ? (count <= 32 ? 1u << index : ~0u) : 0u;
    }
    // The value the last call ended on.
    float GetPrevious(int index) const { return previous[index]; }

    // The variations of a call of length frames (at least 1), whose changes (the bits Read
    // answered) hold the values read. True when the filter gets no value, and every later call
    // would get none until a value changes.
    bool Fill(uint32_t changed, int32_t length);

    Orvex::Audio::DSP::CDynamicParamsVariations& GetVariations() { return variations; }

private:
    Orvex::Audio::DSP::CDynamicParamsVariations variations;
    const int paramCount;
    int count;
    // Per parameter: the value the last call ended on, the one read for this call, and whether
    // it has steps (a change is a step, not a ramp).
    float* previous;
    float* current;
    bool* stepped;
    // The last call ramped a value or took a step at its end: the next one gives the filter the
    // values it ends on.
    bool rampInLastCall;
    // The parameters (a bit each; every bit for more than 32) whose start entry may not be the
    // value they hold, and whose increment may not be 0: the entries of the others are as they
    // should be, and are not written again.
    uint32_t startsApart;
    uint32_t incrementsSet;
};

} // namespace OrvexExt::AAXPlugin
