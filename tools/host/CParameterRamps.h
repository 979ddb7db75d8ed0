#pragma once

// The host-side ramps of a render (--ramp): each moves a parameter along a line from one value to
// another over the file, sent to the instance where each render call ends; one with steps takes
// each step at the frame where the line reaches it. Main thread.

#include "tools/host/CParameterTable.h"

#include <stdint.h>

#include <string>
#include <vector>

namespace AAXHost
{
class CHostInstance;
}

namespace PhaserHost
{

class CParameterRamps
{
public:
    // Adds a ramp of entry's parameter between two normalised values and sends the instance its
    // value at the start.
    void Add(AAXHost::CHostInstance& instance, const CParameterTable::CEntry& entry, double from,
             double to);
    bool IsEmpty() const { return ramps.empty(); }
    void Clear() { ramps.clear(); }
    // Moves the ramps to where they are at frame end of frames.
    void Move(AAXHost::CHostInstance& instance, int64_t end, int64_t frames) const;
    // The first frame after from, and before to, at which the ramp of a parameter with steps
    // takes its next step; to when none does.
    int64_t NextStepFrame(int64_t from, int64_t to, int64_t frames) const;

private:
    struct CRamp
    {
        std::string id;
        // The host's handle of the parameter, found once (-1 when it has none: id is used).
        int32_t parameter;
        double from;
        double to;
        // The parameter's number of steps; below 2 for a continuous one.
        int32_t steps;
        // For one with steps: the steps the ramp runs from and to (the steps its ends hold).
        int64_t fromStep;
        int64_t toStep;
        // The normalised value a parameter with steps is sent at frame of frames: its step's
        // own (never a value of the line, which the plug-in could round onto another step);
        // the line's value for a continuous one.
        double ValueAt(int64_t frame, int64_t frames) const;
        int64_t StepAtFrame(int64_t frame, int64_t frames) const;
    };
    std::vector<CRamp> ramps;
};

} // namespace PhaserHost
