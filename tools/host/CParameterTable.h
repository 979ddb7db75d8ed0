#pragma once

// The parameters of an instance by identifier and name, with their units and value texts: what
// --set and --ramp name and take, and what describe lists. Main thread.

#include <stdint.h>

#include <string>
#include <vector>

class AAX_IEffectParameters;

namespace AAXHost
{
class CHostBundle;
}

namespace PhaserHost
{

class CParameterTable
{
public:
    struct CEntry
    {
        std::string id;
        std::string name;
        int32_t steps;
        // "dB", "%", "Hz" or empty, as the bundle describes the parameter.
        std::string unit;
    };

    // Units from the bundle's description of its parameters.
    CParameterTable(AAX_IEffectParameters& parameters, const AAXHost::CHostBundle& bundle);
    const std::vector<CEntry>& GetEntries() const { return entries; }
    // The entry named name (by identifier or name, ignoring case); null when none is.
    const CEntry* Find(const std::string& name) const;
    // "Bypass, Gain, ..." for messages.
    std::string ListNames() const;
    // Checks that the bundle's description gives units to parameters of the effect only; false
    // with the line of one that names none in error.
    bool CheckUnits(const AAXHost::CHostBundle& bundle, std::string& error) const;
    // The normalised value of a value text: a number alone or followed by the parameter's unit
    // ("12", "12 Hz", "-3dB"), or the text of one of a discrete parameter's steps ("Triangle").
    // False with a one-line reason for any other text or a value outside the range.
    bool ReadValue(const CEntry& entry, const std::string& text, double& normalized,
                   std::string& error) const;
    // The plug-in's text for a normalised value, with the unit: "+0.0 dB", "Sine".
    std::string GetValueText(const CEntry& entry, double normalized) const;
    std::string GetCurrentValueText(const CEntry& entry) const;

private:
    AAX_IEffectParameters& parameters;
    std::vector<CEntry> entries;
};

} // namespace PhaserHost
