#include "tools/host/CParameterTable.h"

#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostString.h"
#include "tools/host/ValueText.h"

#include <math.h>

#include <algorithm>

namespace PhaserHost
{

CParameterTable::CParameterTable(AAX_IEffectParameters& effectParameters,
                                 const AAXHost::CHostBundle& bundle)
    : parameters(effectParameters)
{
    int32_t count = 0;
    parameters.GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i)
    {
        AAXHost::CHostString id;
        AAXHost::CHostString name;
        parameters.GetParameterIDFromIndex(i, &id);
        parameters.GetParameterName(id.Get(), &name);
        int32_t steps = 0;
        parameters.GetParameterNumberOfSteps(id.Get(), &steps);
        entries.push_back({id.Str(), name.Str(), steps, bundle.GetParameterUnit(name.Str())});
    }
}

const CParameterTable::CEntry* CParameterTable::Find(const std::string& name) const
{
    for (const CEntry& entry : entries)
    {
        if (SameIgnoringCase(entry.name, name) || SameIgnoringCase(entry.id, name))
        {
            return &entry;
        }
    }
    return nullptr;
}

std::string CParameterTable::ListNames() const
{
    std::string names;
    for (const CEntry& entry : entries)
    {
        names += (names.empty() ? "" : ", ") + entry.name;
    }
    return names;
}

bool CParameterTable::CheckUnits(const AAXHost::CHostBundle& bundle, std::string& error) const
{
    std::vector<std::string> names;
    std::vector<std::string> stepped;
    for (const CEntry& entry : entries)
    {
        names.push_back(entry.name);
        // The steps whose texts --set takes and describe lists (ReadValue).
        if (entry.steps >= 2 && entry.steps <= 64)
        {
            stepped.push_back(entry.name);
        }
    }
    return bundle.CheckParameterUnits(names, stepped, error);
}

std::string CParameterTable::GetValueText(const CEntry& entry, double normalized) const
{
    AAXHost::CHostString text;
    parameters.GetParameterStringFromValue(entry.id.c_str(), normalized, &text, 64);
    return text.Str() + (entry.unit.empty() ? "" : " " + entry.unit);
}

std::string CParameterTable::GetCurrentValueText(const CEntry& entry) const
{
    double normalized = 0.0;
    parameters.GetParameterNormalizedValue(entry.id.c_str(), &normalized);
    return GetValueText(entry, normalized);
}

bool CParameterTable::ReadValue(const CEntry& entry, const std::string& given, double& normalized,
                                std::string& error) const
{
    const std::string text = Trimmed(given);
    const uint32_t steps = uint32_t(entry.steps);
    std::string labels;
    if (steps >= 2 && steps <= 64)
    {
        for (uint32_t k = 0; k < steps; ++k)
        {
            const double position = double(k) / double(steps - 1);
            const std::string stepText = GetValueText(entry, position);
            if (SameIgnoringCase(stepText, text))
            {
                normalized = position;
                return true;
            }
            labels += (k == 0 ? "" : k + 1 == steps ? " or " : ", ") + stepText;
        }
    }
    const std::string low = GetValueText(entry, 0.0);
    const std::string high = GetValueText(entry, 1.0);
    // The plug-in reads the number at the start of a text and ignores the rest: what follows the
    // number is checked here, and only the number is handed on.
    double number = 0.0;
    const size_t length = ReadNumberAtStart(text, number);
    const std::string rest = Trimmed(text.substr(length));
    if (length == 0 ||
        (!rest.empty() && (entry.unit.empty() || !SameIgnoringCase(rest, entry.unit))))
    {
        error =
            "cannot set " + entry.name + " to '" + given + "': give " +
            (!labels.empty() ? labels
                             : "a number" +
                                   (entry.unit.empty() ? std::string()
                                                       : ", alone or followed by " + entry.unit) +
                                   ", from " + low + " to " + high);
        return false;
    }
    // A parameter with steps takes a step's index, a whole number: a fraction between two steps
    // would be rounded to one without a word.
    if (!labels.empty())
    {
        if (!rest.empty() || number != std::floor(number) || number < 0.0 ||
            number > double(steps - 1))
        {
            error = "cannot set " + entry.name + " to '" + given + "': give " + labels +
                    ", or a step's index from 0 to " + std::to_string(steps - 1);
            return false;
        }
        normalized = number / double(steps - 1);
        return true;
    }
    // Past either end by one rule: the plug-in reads the number as a float, which takes a
    // number a hair past an end away from zero (32.0000001 is 32 as a float) but none past zero.
    // Checked here where the ends' texts are their values exactly (read back as the ends).
    const auto endValue = [&](const std::string& endText, double position, double& end)
    {
        const size_t endLength = ReadNumberAtStart(endText, end);
        double read = -1.0;
        return endLength > 0 &&
               parameters.GetParameterValueFromString(
                   entry.id.c_str(), &read,
                   AAXHost::CHostString(endText.substr(0, endLength).c_str())) == AAX_SUCCESS &&
               read == position;
    };
    double lowValue = 0.0;
    double highValue = 0.0;
    const bool pastAnEnd =
        endValue(low, 0.0, lowValue) && endValue(high, 1.0, highValue) &&
        (number < std::min(lowValue, highValue) || number > std::max(lowValue, highValue));
    AAXHost::CHostString value(text.substr(0, length).c_str());
    if (!pastAnEnd &&
        parameters.GetParameterValueFromString(entry.id.c_str(), &normalized, value) == AAX_SUCCESS)
    {
        return true;
    }
    error = "cannot set " + entry.name + " to '" + given + "' (it goes from " + low + " to " +
            high + ")";
    return false;
}

} // namespace PhaserHost
