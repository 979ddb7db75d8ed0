#pragma once

#include "audio/dsp/CInputInfo.h"
#include "audio/dsp/COutputInfo.h"
#include "audio/dsp/IProcessInfo.h"
#include "core/CoreUtilities/TDynamicCollection.h"

namespace Orvex::Audio::DSP
{

// A channel layout held by value: inputs named "In" and outputs named "Out" unless sources are
// given.
class CProcessInfo : public virtual IProcessInfo
{
public:
    // inputSources and outputSources, when given, hold at least inputCount and outputCount
    // descriptions, whose names and comments are copied in order.
    CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputSources,
                 const COutputInfo* outputSources);
    CProcessInfo(const CProcessInfo& other);

    Containers::IVector<IInputInfo>& GetInputs() override;
    Containers::IVector<IOutputInfo>& GetOutputs() override;

    // The descriptions themselves, for whoever builds the layout.
    CInputInfo& GetInputInfo(int index);
    COutputInfo& GetOutputInfo(int index);

private:
    CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo> inputs;
    CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo> outputs;
};

} // namespace Orvex::Audio::DSP
