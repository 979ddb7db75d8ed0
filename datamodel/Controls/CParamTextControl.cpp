#include "datamodel/Controls/CParamTextControl.h"

#include "core/Serialization/NumberTexts.h"
#include "datamodel/CaptureValueConversion.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/Objects/IParamValueToText.h"

#include <cmath>
#include <string>
#include <strings.h>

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

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool SameTextIgnoringCase(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// The factor an SI prefix stands for; 0 for a text that is not one.
double PrefixFactor(const std::string& prefix)
{
    static const struct
    {
        const char* text;
        double factor;
    } kPrefixes[] = {{"n", 1e-9}, {"u", 1e-6}, {"\xc2\xb5", 1e-6}, {"m", 1e-3},
                     {"k", 1e3},  {"K", 1e3},  {"M", 1e6},         {"G", 1e9}};
    for (const auto& entry : kPrefixes)
    {
        if (prefix == entry.text)
        {
            return entry.factor;
        }
    }
    return 0;
}

// The factor of the text that follows a number: 1 for none or the unit itself, the prefix's for
// a prefixed unit; 0 for anything else.
double UnitFactor(const std::string& written, const char* unit)
{
    if (written.empty())
    {
        return 1;
    }
    const std::string own = unit != nullptr ? unit : "";
    if (own.empty())
    {
        return 0;
    }
    if (SameTextIgnoringCase(written.c_str(), own.c_str()))
    {
        return 1;
    }
    const bool takesPrefixes = !SameTextIgnoringCase(own.c_str(), "dB") && own != "%";
    if (!takesPrefixes || written.size() <= own.size() ||
        !SameTextIgnoringCase(written.c_str() + written.size() - own.size(), own.c_str()))
    {
        return 0;
    }
    return PrefixFactor(written.substr(0, written.size() - own.size()));
}

// The step of a stepped parameter whose text is the written one.
bool ReadStep(const Objects::IConstParamInfo& info, const std::string& written, double& value)
{
    const int kMaxSteps = 1000;
    Objects::IParamValueToText* converter = info.GetValueToText();
    if (info.GetType() == 2 || converter == nullptr || written.empty() ||
        !(info.GetMax() - info.GetMin() <= kMaxSteps))
    {
        return false;
    }
    for (double step = std::ceil(info.GetMin()); step <= info.GetMax(); ++step)
    {
        char* text = nullptr;
        converter->ValueToText(static_cast<float>(step), text);
        const bool same = text != nullptr && SameTextIgnoringCase(text, written.c_str());
        delete[] text;
        if (same)
        {
            value = step;
            return true;
        }
    }
    return false;
}

std::string Trimmed(const char* text)
{
    std::string trimmed = text != nullptr ? text : "";
    while (!trimmed.empty() && IsSpace(trimmed.back()))
    {
        trimmed.pop_back();
    }
    size_t start = 0;
    while (start < trimmed.size() && IsSpace(trimmed[start]))
    {
        ++start;
    }
    return trimmed.substr(start);
}

} // namespace

bool CParamTextControl::ReadValue(const char* typed, double& value) const
{
    const Objects::IConstParamInfo& info = controlled->GetInfo();
    std::string text = Trimmed(typed);
    // A decimal comma, as many users type it; the numbers here need no thousands separator.
    const size_t comma = text.find(',');
    if (comma != std::string::npos && text.find('.') == std::string::npos &&
        text.find(',', comma + 1) == std::string::npos)
    {
        text[comma] = '.';
    }
    // Only a finite decimal number, as in settings and state documents: "nan", "inf" and "0x10"
    // are no values a user means.
    double number = 0.0;
    const size_t used = Serialization::ReadDecimalNumber(text.c_str(), text.size(), number);
    if (used == 0)
    {
        return ReadStep(info, Trimmed(typed), value);
    }
    const double factor = UnitFactor(Trimmed(text.c_str() + used), info.GetUnit());
    if (factor == 0)
    {
        return false;
    }
    value = number * factor;
    return true;
}

void CParamTextControl::SetValue(const char* typed)
{
    double number = 0.0;
    const bool read = ReadValue(typed, number);
    SetText(typed);
    if (read)
    {
        // Clamped in double precision, and converted without overflow should the range itself be
        // unbounded or a prefix make the number too large for a double.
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
