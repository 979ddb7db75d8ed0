/*
 * Adds a default text to the name and comment kept by the base class. Changes go through
 * SetDefault or CopyFrom, which store first and notify last, so a listener already reads the new
 * values.
 */
#include "datamodel/Objects/CStringInfo.h"

namespace Orvex::DataModel::Objects
{

CStringInfo::CStringInfo(const char* name, const char* comment, const char* defaultText)
    : CObjectInfo(name, comment), defaultText(defaultText)
{
}

CStringInfo::CStringInfo(const IConstStringInfo& other)
    : CObjectInfo(other.GetName(), other.GetComment()), defaultText(other.GetDefault())
{
}

CStringInfo::CStringInfo(const CStringInfo& other)
    : IConstObjectInfo(), IObjectInfo(), IConstStringInfo(), CObjectInfo(other),
      defaultText(other.GetDefault())
{
}

CStringInfo::~CStringInfo() {}

CStringInfo& CStringInfo::operator=(const CStringInfo& other)
{
    // The cast selects the overload that also copies the default text; the base class's CopyFrom
    // is visible here too.
    CopyFrom(static_cast<const IConstStringInfo&>(other));
    return *this;
}

const char* CStringInfo::GetDefault() const
{
    return defaultText.GetString();
}

void CStringInfo::SetDefault(const char* text)
{
    defaultText.SetString(text);
    NotifyInfoChanged();
}

void CStringInfo::CopyFrom(const IConstStringInfo& other)
{
    CopyNameAndComment(other);
    defaultText.SetString(other.GetDefault());
    NotifyInfoChanged();
}

} // namespace Orvex::DataModel::Objects
