#pragma once

#include "audio/dsp/CAudioStreamCollection.h"
#include "audio/dsp/CFilterBypassManagerBase.h"
#include "core/Core/THolder.h"

namespace Orvex::Audio::DSP
{

// The bypass switch of one effect instance, holding its own scratch channels (built before the
// fade state that points at them, destroyed after it).
class CFilterBypassManager : public Core::THolder<CAudioStreamCollection, 0>,
                             public CFilterBypassManagerBase
{
public:
    CFilterBypassManager() : CFilterBypassManagerBase(&held) {}

    // The scratch channels, for inspection.
    const CAudioStreamCollection& GetScratch() const { return held; }
};

} // namespace Orvex::Audio::DSP
