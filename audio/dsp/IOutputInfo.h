#pragma once

#include "datamodel/IConstObjectInfo.h"

namespace Orvex::Audio::DSP
{

// The description of one audio output channel (its name and comment).
class IOutputInfo : public virtual DataModel::IConstObjectInfo
{
};

} // namespace Orvex::Audio::DSP
