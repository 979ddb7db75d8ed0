#include "datamodel/Objects/CCaptureCurve.h"

namespace Orvex::DataModel::Objects
{

CCaptureCurve::CCaptureCurve() : CConstCaptureCurve(nullptr, 1) {}

CCaptureCurve::~CCaptureCurve() {}

void CCaptureCurve::SetValue(const Math::IFunction& value)
{
    // Cloned before the held curve goes, so the held curve itself may be passed in.
    const Math::IFunction* copy = value.Clone();
    curve.Set(copy, 1);
    valueChanged.Notify();
}

void CCaptureCurve::BeginCapture()
{
    if (!captured)
    {
        captured = true;
        beginCapture.Notify();
    }
}

void CCaptureCurve::EndCapture()
{
    if (captured)
    {
        captured = false;
        endCapture.Notify();
    }
}

} // namespace Orvex::DataModel::Objects
