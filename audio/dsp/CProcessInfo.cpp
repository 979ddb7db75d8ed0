/*
 * Builds a channel layout by sizing two collections and then copying the given descriptions over
 * the default ones.
 */
#include "audio/dsp/CProcessInfo.h"

namespace Orvex::Audio::DSP
{

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputSources,
                           const COutputInfo* outputSources)
{
    inputs.SetSize(inputCount, false);
    outputs.SetSize(outputCount, false);
    // Without sources the default names stay, and a caller can fill the entries afterwards through
    // GetInputInfo and GetOutputInfo, as TStereoFromMonoFilter does.
    if (inputSources != nullptr)
    {
        for (int i = 0; i < inputs.GetCount(); ++i)
        {
            inputs.GetElement(i).CopyFrom(inputSources[i]);
        }
    }
    if (outputSources != nullptr)
    {
        for (int i = 0; i < outputs.GetCount(); ++i)
        {
            outputs.GetElement(i).CopyFrom(outputSources[i]);
        }
    }
}

CProcessInfo::CProcessInfo(const CProcessInfo& other)
    : IProcessInfo(), inputs(other.inputs), outputs(other.outputs)
{
}

Containers::IVector<IInputInfo>& CProcessInfo::GetInputs()
{
    return inputs;
}

Containers::IVector<IOutputInfo>& CProcessInfo::GetOutputs()
{
    return outputs;
}

// Returns the concrete class rather than the IInputInfo interface, so the caller can overwrite the
// entry with CopyFrom.
CInputInfo& CProcessInfo::GetInputInfo(int index)
{
    return inputs.GetElement(index);
}

COutputInfo& CProcessInfo::GetOutputInfo(int index)
{
    return outputs.GetElement(index);
}

} // namespace Orvex::Audio::DSP
