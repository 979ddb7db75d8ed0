/*
 * Describes a curve by two axis descriptions, two texts and a default curve. One listener sits on
 * both axes, so a change made to either arrives in OnAxisChanged, which drops the cached flat
 * curve and passes the news on. GetDefaultFunction builds that flat curve on demand, and CopyFrom
 * replaces everything with the listener detached.
 */
#include "datamodel/Objects/CCurveInfo.h"

#include "datamodel/TextCopy.h"
#include "math/CConstantFunction.h"

namespace Orvex::DataModel::Objects
{

CCurveInfo::CCurveInfo(const char* name, const char* comment)
    : name(CopyText(name)), comment(CopyText(comment)),
      axisListener(this, &CCurveInfo::OnAxisChanged), explicitDefault(nullptr),
      cachedDefault(nullptr)
{
    AttachAxisListener();
}

// The clone is fixed from here on: copied from a description whose flat default is 0.5, this one
// still returns 0.5 after its y default is set to 0.8.
CCurveInfo::CCurveInfo(const IConstCurveInfo& other)
    : xInfo(other.GetXInfo()), yInfo(other.GetYInfo()), name(CopyText(other.GetName())),
      comment(CopyText(other.GetComment())), axisListener(this, &CCurveInfo::OnAxisChanged),
      explicitDefault(other.GetDefaultFunction().Clone()), cachedDefault(nullptr)
{
    AttachAxisListener();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(), IConstCurveInfo(), xInfo(other.xInfo), yInfo(other.yInfo),
      name(CopyText(other.name)), comment(CopyText(other.comment)),
      axisListener(this, &CCurveInfo::OnAxisChanged),
      explicitDefault(other.GetDefaultFunction().Clone()), cachedDefault(nullptr)
{
    AttachAxisListener();
}

CCurveInfo::~CCurveInfo()
{
    delete explicitDefault;
    delete cachedDefault;
    // The listener is declared after the axes and so is destroyed before them; detaching here
    // keeps them from holding a pointer to a dead listener.
    DetachAxisListener();
    delete[] name;
    delete[] comment;
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other)
{
    CopyFrom(other);
    return *this;
}

CCurveInfo& CCurveInfo::operator=(const IConstCurveInfo& other)
{
    CopyFrom(other);
    return *this;
}

const char* CCurveInfo::GetName() const
{
    return name;
}

const char* CCurveInfo::GetComment() const
{
    return comment;
}

Core::IEventProvider& CCurveInfo::GetInfoChangedEventProvider() const
{
    return infoChanged;
}

const IConstParamInfo& CCurveInfo::GetXInfo() const
{
    return xInfo;
}

const IConstParamInfo& CCurveInfo::GetXParamInfo() const
{
    return xInfo;
}

const IConstParamInfo& CCurveInfo::GetYInfo() const
{
    return yInfo;
}

const IConstParamInfo& CCurveInfo::GetYParamInfo() const
{
    return yInfo;
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    // Nothing sets this pointer back to null, so once a description has been copied in, the y axis
    // default no longer matters.
    if (explicitDefault != nullptr)
    {
        return *explicitDefault;
    }
    if (cachedDefault == nullptr)
    {
        cachedDefault = new Math::CConstantFunction(yInfo.GetDefault());
    }
    // The reference lasts only until the next axis change or CopyFrom, as both delete the cached
    // curve.
    return *cachedDefault;
}

void CCurveInfo::SetName(const char* text)
{
    ReplaceText(name, text);
    infoChanged.Notify();
}

void CCurveInfo::SetComment(const char* text)
{
    ReplaceText(comment, text);
    infoChanged.Notify();
}

void CCurveInfo::SetXInfo(const IConstParamInfo& info)
{
    // No Notify here: the axis's own event reaches OnAxisChanged, and a second call would announce
    // the change twice.
    xInfo.CopyFrom(info);
}

void CCurveInfo::SetYInfo(const IConstParamInfo& info)
{
    yInfo.CopyFrom(info);
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other)
{
    // With the listener attached, each axis copy would notify while the description is still half
    // old and half new.
    DetachAxisListener();
    xInfo.CopyFrom(other.GetXInfo());
    yInfo.CopyFrom(other.GetYInfo());
    ReplaceText(comment, other.GetComment());
    ReplaceText(name, other.GetName());
    // The clone is taken before the old curves go, so copying from itself is safe.
    Math::IFunction* copy = other.GetDefaultFunction().Clone();
    // OnAxisChanged did not run during the copy, so the cached curve has to be dropped by hand.
    delete cachedDefault;
    cachedDefault = nullptr;
    delete explicitDefault;
    explicitDefault = copy;
    AttachAxisListener();
    infoChanged.Notify();
}

void CCurveInfo::OnAxisChanged()
{
    delete cachedDefault;
    cachedDefault = nullptr;
    infoChanged.Notify();
}

void CCurveInfo::AttachAxisListener()
{
    // Detaching first keeps a repeated call from registering the listener twice.
    DetachAxisListener();
    xInfo.GetInfoChangedEventProvider().AddListener(&axisListener);
    yInfo.GetInfoChangedEventProvider().AddListener(&axisListener);
}

void CCurveInfo::DetachAxisListener()
{
    xInfo.GetInfoChangedEventProvider().RemoveListener(&axisListener);
    yInfo.GetInfoChangedEventProvider().RemoveListener(&axisListener);
}

} // namespace Orvex::DataModel::Objects
