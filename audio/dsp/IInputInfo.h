#pragma once

#include "datamodel/IConstObjectInfo.h"

namespace Orvex::Audio::DSP
{

// The description of one audio input channel (its name and comment).
class IInputInfo : public virtual DataModel::IConstObjectInfo
{
};

} // namespace Orvex::Audio::DSP
