#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TOwnershipWithClone.h"
#include "datamodel/Objects/CCurveInfo.h"
#include "datamodel/TIConstCaptureObject.h"
#include "math/IFunction.h"

namespace Orvex::DataModel::Objects
{

// A curve capture object, read side: a curve held owned or borrowed with its description. Its
// clients cannot capture it, so IsCaptured stays false unless a derived class changes it.
class CConstCaptureCurve
    : public virtual TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    // owned 1: the object deletes the curve. Without a curve it holds an owned identity curve.
    CConstCaptureCurve(const Math::IFunction* curve, int owned);
    ~CConstCaptureCurve() override;

    CConstCaptureCurve(const CConstCaptureCurve&) = delete;
    CConstCaptureCurve& operator=(const CConstCaptureCurve&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    // Valid until the curve is replaced or the object destroyed.
    const Math::IFunction& GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstCurveInfo& GetInfo() const override;
    // The description, for its owner to edit in place.
    CCurveInfo& GetInfo();
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

protected:
    CCurveInfo info;
    Core::TOwnershipWithClone<const Math::IFunction> curve;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    bool captured;
};

} // namespace Orvex::DataModel::Objects
