#include "datamodel/Controls/CParamTextControl.h"

#include "core/Core/StringFunctions.h"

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
        // Clamped in double precision, so that a number beyond the float range never reaches a
        // float conversion; NaN is taken as lying above the range.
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
            controlled->SetValue(static_cast<float>(number));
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
