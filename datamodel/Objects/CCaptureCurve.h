#pragma once

#include "datamodel/Objects/CConstCaptureCurve.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Objects
{

// The writable curve capture object. SetValue keeps an owned clone of the curve given and
// notifies value-changed on every call, also for an equal curve.
class CCaptureCurve : public CConstCaptureCurve,
                      public virtual TICaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    // Starts with an owned identity curve.
    CCaptureCurve();
    ~CCaptureCurve() override;

    void SetValue(const Math::IFunction& value) override;
    void BeginCapture() override;
    void EndCapture() override;
};

} // namespace Orvex::DataModel::Objects
