#pragma once

#include "audio/dsp/IInputInfo.h"
#include "datamodel/CObjectInfo.h"

namespace Orvex::Audio::DSP
{

// An input channel description; a new one is named "In" without comment.
class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo
{
public:
    CInputInfo(const char* name = "In", const char* comment = nullptr)
        : DataModel::CObjectInfo(name, comment)
    {
    }
    CInputInfo(const CInputInfo& other)
        : DataModel::IConstObjectInfo(), DataModel::IObjectInfo(),
          IInputInfo(), DataModel::CObjectInfo(other)
    {
    }
    CInputInfo& operator=(const CInputInfo& other)
    {
        DataModel::CObjectInfo::operator=(other);
        return *this;
    }
};

} // namespace Orvex::Audio::DSP
