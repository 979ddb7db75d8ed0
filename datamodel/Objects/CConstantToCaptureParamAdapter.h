#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TOwnershipWithClone.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/TIConstCaptureObject.h"
#include "math/IConstant.h"

namespace Orvex::DataModel::Objects
{

// Presents a constant as a read-only float parameter. The value is asked of the constant at
// each read: nothing is cached and the description's range is not applied.
class CConstantToCaptureParamAdapter : public virtual TIConstCaptureObject<float, IConstParamInfo>
{
public:
    // owned 1: the adapter deletes the constant. Without a constant it holds an owned constant 0.
    CConstantToCaptureParamAdapter(const Math::IConstant* constant, int owned);
    ~CConstantToCaptureParamAdapter() override;

    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    float GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    // The description, for its owner to edit in place.
    CParamInfo& GetInfo();
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;
    // A provider that the adapter never notifies itself; derived objects may.
    Core::IEventProvider& GetValueSetEventProvider();

protected:
    CParamInfo info;
    Core::TOwnershipWithClone<const Math::IConstant> constant;
    bool captured;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::CEventProvider valueSet;
};

} // namespace Orvex::DataModel::Objects
