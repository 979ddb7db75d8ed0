/*
 * Stores a name and a comment and announces changes through one provider. The setters and CopyFrom
 * store first and notify afterwards, while CopyNameAndComment stays silent so that a derived class
 * can copy further fields and then notify once.
 */
#include "datamodel/CObjectInfo.h"

namespace Orvex::DataModel
{

CObjectInfo::CObjectInfo(const char* name, const char* comment) : name(name), comment(comment) {}

// The copy starts with a provider of its own; the listeners of the other object are not carried
// over.
CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), name(other.GetName()), comment(other.GetComment())
{
}

CObjectInfo::~CObjectInfo() {}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other)
{
    CopyFrom(other);
    return *this;
}

const char* CObjectInfo::GetName() const
{
    return name.GetString();
}

const char* CObjectInfo::GetComment() const
{
    return comment.GetString();
}

Core::IEventProvider& CObjectInfo::GetInfoChangedEventProvider() const
{
    return infoChanged;
}

void CObjectInfo::SetName(const char* text)
{
    name.SetString(text);
    NotifyInfoChanged();
}

void CObjectInfo::SetComment(const char* text)
{
    comment.SetString(text);
    NotifyInfoChanged();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other)
{
    CopyNameAndComment(other);
    NotifyInfoChanged();
}

void CObjectInfo::CopyNameAndComment(const IConstObjectInfo& other)
{
    // Without this check each string would be set from its own buffer. CopyFrom still notifies
    // after a self-copy.
    if (&other == this)
    {
        return;
    }
    name.SetString(other.GetName());
    comment.SetString(other.GetComment());
}

void CObjectInfo::NotifyInfoChanged()
{
    infoChanged.Notify();
}

} // namespace Orvex::DataModel
