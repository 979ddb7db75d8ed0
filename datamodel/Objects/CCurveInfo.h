#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/IConstCurveInfo.h"

namespace Orvex::DataModel::Objects
{

// The description of a curve. Its default curve is an explicit one (taken by copying another
// description) or, failing that, a flat curve at the y axis's default, rebuilt after each change
// of an axis. Any change of an axis description notifies this description once.
class CCurveInfo : public IConstCurveInfo
{
public:
    // Blank axes (type 2, range 0 to 0); the texts are copied, null staying null.
    CCurveInfo(const char* name = nullptr, const char* comment = nullptr);
    // Axes, texts and a clone of the other's default curve, which becomes the explicit one.
    CCurveInfo(const IConstCurveInfo& other);
    CCurveInfo(const CCurveInfo& other);
    ~CCurveInfo() override;

    CCurveInfo& operator=(const CCurveInfo& other);
    CCurveInfo& operator=(const IConstCurveInfo& other);

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() const override;
    const IConstParamInfo& GetXInfo() const override;
    const IConstParamInfo& GetXParamInfo() const override;
    const IConstParamInfo& GetYInfo() const override;
    const IConstParamInfo& GetYParamInfo() const override;
    const Math::IFunction& GetDefaultFunction() const override;

    // Both notify, also when the text is the same.
    void SetName(const char* name);
    void SetComment(const char* comment);
    void SetXInfo(const IConstParamInfo& info);
    void SetYInfo(const IConstParamInfo& info);
    // Copies every field and a clone of the other's default curve; notifies once.
    void CopyFrom(const IConstCurveInfo& other);

private:
    void OnAxisChanged();
    void AttachAxisListener();
    void DetachAxisListener();

    CParamInfo xInfo;
    CParamInfo yInfo;
    char* name;
    char* comment;
    mutable Core::CEventProvider infoChanged;
    Core::TCommand<CCurveInfo> axisListener;
    Math::IFunction* explicitDefault;
    mutable Math::IFunction* cachedDefault;
};

} // namespace Orvex::DataModel::Objects
