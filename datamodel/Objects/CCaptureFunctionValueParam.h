#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"

namespace Orvex::DataModel::Objects
{

// What the read-only float parameters that are a function's value at other parameters' values
// share: their description (taken from one axis of the function's), their events, the listeners
// that forward the sources' value changes and the function's description changes, and the
// capture that lasts from the first source's begin to the last source's end. Used on the thread
// that owns the sources.
class CCaptureFunctionValueParam
    : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
    CCaptureFunctionValueParam(const CCaptureFunctionValueParam&) = delete;
    CCaptureFunctionValueParam& operator=(const CCaptureFunctionValueParam&) = delete;

    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;

protected:
    CCaptureFunctionValueParam();
    ~CCaptureFunctionValueParam() override;

    // A source's captured flag set or cleared; IsCaptured tells whether any source is captured.
    void BeginSourceCapture(bool& flag);
    void EndSourceCapture(bool& flag);
    // The function's description changed: the parameter takes its axis again.
    virtual void OnDescriptionChanged() = 0;

    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    CParamInfo info;
    // One listener on the value of every source.
    Core::TCommand<CCaptureFunctionValueParam> valueListener;
    // On the function's description.
    Core::TCommand<CCaptureFunctionValueParam> descriptionListener;

private:
    void OnValueChanged();
};

} // namespace Orvex::DataModel::Objects
