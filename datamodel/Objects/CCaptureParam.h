#pragma once

#include "core/Core/CEventProvider.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Objects
{

// The writable float parameter. SetValue clamps to the description's range and notifies
// value-changed only when the stored value changes; the value-set provider hears every write.
// Editing the description neither re-clamps the value nor notifies value-changed. Used on the
// thread that owns it; listeners run inside the call that caused them.
class CCaptureParam : public virtual TICaptureObject<float, IConstParamInfo>
{
public:
    // Type 2, range 0 to 0, default 0, empty texts, value 0, not captured.
    CCaptureParam();
    ~CCaptureParam() override;

    CCaptureParam(const CCaptureParam&) = delete;
    CCaptureParam& operator=(const CCaptureParam&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    float GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    // The description, for its owner to edit in place.
    CParamInfo& GetInfo();
    void SetValue(float value) override;
    void BeginCapture() override;
    void EndCapture() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

    Core::IEventProvider& GetValueSetEventProvider();

private:
    CParamInfo info;
    float value;
    bool captured;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::CEventProvider valueSet;
};

} // namespace Orvex::DataModel::Objects
