#pragma once

#include "core/Core/CCharString.h"
#include "datamodel/CObjectInfo.h"
#include "datamodel/Objects/IConstStringInfo.h"

namespace Orvex::DataModel::Objects
{

// The description of a string object. Copy construction notifies nothing; CopyFrom and the
// setters notify once.
class CStringInfo : public CObjectInfo, public virtual IConstStringInfo
{
public:
    CStringInfo(const char* name = nullptr, const char* comment = nullptr,
                const char* defaultText = nullptr);
    CStringInfo(const IConstStringInfo& other);
    CStringInfo(const CStringInfo& other);
    ~CStringInfo() override;

    CStringInfo& operator=(const CStringInfo& other);

    const char* GetDefault() const override;
    void SetDefault(const char* text);

    // Name, comment and default text, then one notification.
    void CopyFrom(const IConstStringInfo& other);
    // Name and comment only; the default text stays.
    using CObjectInfo::CopyFrom;

private:
    Core::CCharString defaultText;
};

} // namespace Orvex::DataModel::Objects
