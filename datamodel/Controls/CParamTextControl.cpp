#include "datamodel/Controls/CParamTextControl.h"

#include "core/Core/StringFunctions.h"
#include "datamodel/CaptureValueConversion.h"

#include <cmath>

namespace Orvex::DataModel::Controls
{

CParamTextControl::CParamTextControl(TControlledParam& param)
    : CBaseParamTextViewer(param), controlled(&param)
{
    ConnectParam(&param);
}

CParamTextControl::~CParamTextControl() {}

void CParamTextControl::Connect(TControlledParam& param)
{
    controlled = &param;
    ConnectParam(&param);
}

void CParamTextControl::BeginCapture()
{
    controlled->BeginCapture();
}

void CParamTextControl::EndCapture()
{
    controlled->EndCapture();
}

void CParamTextControl::SetValue(const char* typed)
{
    double number = 0.0;
    const int used = Core::ParseDouble(typed, number);
    SetText(typed);
    if (used > 0)
    {
        // Clamped in double precision, and converted without overflow should the range itself be
        // unbounded; NaN is taken as lying above the range.
        const Objects::IConstParamInfo& info = controlled->GetInfo();
        const double min = info.GetMin();
        const double max = info.GetMax();
        if (min > number)
        {
            number = min;
        }
        if (std::isnan(number) || max < number)
        {
            number = max;
        }
        if (!std::isnan(number))
        {
            controlled->SetValue(CaptureValueToFloat(number));
        }
    }
    NotifyValueChanged();
    Update();
}

CParamTextControl::TControlledParam* CParamTextControl::GetControlledParam() const
{
    return controlled;
}

} // namespace Orvex::DataModel::Controls
