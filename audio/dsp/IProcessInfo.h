#pragma once

#include "audio/dsp/IInputInfo.h"
#include "audio/dsp/IOutputInfo.h"
#include "core/Containers/IVector.h"

namespace Orvex::Audio::DSP
{

// A filter's channel layout: one description per input and per output channel. Owned by the
// filter; read at effect initialisation and by the filter base and bypass manager on the audio
// thread (counts only).
class IProcessInfo
{
public:
    virtual Containers::IVector<IInputInfo>& GetInputs() = 0;
    virtual Containers::IVector<IOutputInfo>& GetOutputs() = 0;
    virtual ~IProcessInfo() = default;
};

} // namespace Orvex::Audio::DSP
