/*
 * Keeps three axis descriptions plus a name and comment, and reports changes to any of them
 * through one provider. The axisRelay command is registered with each axis and calls
 * RelayAxisChange, which notifies that provider. Every constructor ends by attaching the relay,
 * and CopyFrom detaches it while it works.
 */
#include "datamodel/Objects/CSurfaceInfo.h"

#include "datamodel/TextCopy.h"

namespace Orvex::DataModel::Objects
{

CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment)
    : name(CopyText(name)), comment(CopyText(comment)),
      axisRelay(this, &CSurfaceInfo::RelayAxisChange)
{
    AttachRelay();
}

CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo& other)
    : xInfo(other.GetXInfo()), yInfo(other.GetYInfo()), zInfo(other.GetZInfo()),
      name(CopyText(other.GetName())), comment(CopyText(other.GetComment())),
      axisRelay(this, &CSurfaceInfo::RelayAxisChange)
{
    AttachRelay();
}

// The relay is built anew around this object rather than copied, since the source's relay would
// notify the source's listeners.
CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other)
    : IConstObjectInfo(), IConstSurfaceInfo(), xInfo(other.xInfo), yInfo(other.yInfo),
      zInfo(other.zInfo), name(CopyText(other.name)), comment(CopyText(other.comment)),
      axisRelay(this, &CSurfaceInfo::RelayAxisChange)
{
    AttachRelay();
}

CSurfaceInfo::~CSurfaceInfo()
{
    delete[] name;
    delete[] comment;
    // Must happen in the destructor body: axisRelay is declared last and so destroyed first, while
    // the axes still exist and would hold a pointer to it.
    DetachRelay();
}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other)
{
    CopyFrom(other);
    return *this;
}

CSurfaceInfo& CSurfaceInfo::operator=(const IConstSurfaceInfo& other)
{
    CopyFrom(other);
    return *this;
}

const char* CSurfaceInfo::GetName() const
{
    return name;
}

const char* CSurfaceInfo::GetComment() const
{
    return comment;
}

Core::IEventProvider& CSurfaceInfo::GetInfoChangedEventProvider() const
{
    return infoChanged;
}

const IConstParamInfo& CSurfaceInfo::GetXInfo() const
{
    return xInfo;
}

const IConstParamInfo& CSurfaceInfo::GetXParamInfo() const
{
    return xInfo;
}

const IConstParamInfo& CSurfaceInfo::GetYInfo() const
{
    return yInfo;
}

const IConstParamInfo& CSurfaceInfo::GetYParamInfo() const
{
    return yInfo;
}

const IConstParamInfo& CSurfaceInfo::GetZInfo() const
{
    return zInfo;
}

const IConstParamInfo& CSurfaceInfo::GetZParamInfo() const
{
    return zInfo;
}

void CSurfaceInfo::SetXInfo(const IConstParamInfo& info)
{
    // No direct notification is needed here: the axis announces its own change and the relay
    // passes it on.
    xInfo.CopyFrom(info);
}

void CSurfaceInfo::SetYInfo(const IConstParamInfo& info)
{
    yInfo.CopyFrom(info);
}

void CSurfaceInfo::SetZInfo(const IConstParamInfo& info)
{
    zInfo.CopyFrom(info);
}

void CSurfaceInfo::SetName(const char* text)
{
    ReplaceText(name, text);
    infoChanged.Notify();
}

void CSurfaceInfo::SetComment(const char* text)
{
    ReplaceText(comment, text);
    infoChanged.Notify();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other)
{
    // With the relay attached, each axis copy would notify separately, and listeners would see a
    // half-copied description.
    DetachRelay();
    xInfo.CopyFrom(other.GetXInfo());
    yInfo.CopyFrom(other.GetYInfo());
    zInfo.CopyFrom(other.GetZInfo());
    ReplaceText(comment, other.GetComment());
    ReplaceText(name, other.GetName());
    AttachRelay();
    infoChanged.Notify();
}

void CSurfaceInfo::RelayAxisChange()
{
    infoChanged.Notify();
}

void CSurfaceInfo::AttachRelay()
{
    // Detaching first keeps the relay from being registered twice. The constructors also come
    // through here, so RemoveListener has to accept a listener that was never added.
    DetachRelay();
    xInfo.GetInfoChangedEventProvider().AddListener(&axisRelay);
    yInfo.GetInfoChangedEventProvider().AddListener(&axisRelay);
    zInfo.GetInfoChangedEventProvider().AddListener(&axisRelay);
}

void CSurfaceInfo::DetachRelay()
{
    xInfo.GetInfoChangedEventProvider().RemoveListener(&axisRelay);
    yInfo.GetInfoChangedEventProvider().RemoveListener(&axisRelay);
    zInfo.GetInfoChangedEventProvider().RemoveListener(&axisRelay);
}

} // namespace Orvex::DataModel::Objects
