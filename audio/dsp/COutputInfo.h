#pragma once

#include "audio/dsp/IOutputInfo.h"
#include "datamodel/CObjectInfo.h"

namespace Orvex::Audio::DSP
{

// An output channel description; a new one is named "Out" without comment.
class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo
{
public:
    COutputInfo(const char* name = "Out", const char* comment = nullptr)
        : DataModel::CObjectInfo(name, comment)
    {
    }
    COutputInfo(const COutputInfo& other)
        : DataModel::IConstObjectInfo(), DataModel::IObjectInfo(),
          IOutputInfo(), DataModel::CObjectInfo(other)
    {
    }
    COutputInfo& operator=(const COutputInfo& other)
    {
        DataModel::CObjectInfo::operator=(other);
        return *this;
    }
};

} // namespace Orvex::Audio::DSP
