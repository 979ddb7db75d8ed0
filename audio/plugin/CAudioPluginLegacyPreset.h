#pragma once

#include "audio/plugin/IPreset.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginInternalsBase;

// Preset index of the filter's built-in table. Applying it switches Bypass off and sets the
// filter's parameters through the host-side parameters (a random preset draws a value between
// min and max for each parameter whose table value is not 0), then takes the preset's name as
// the program name. Before the parameters are connected only the name changes.
class CAudioPluginLegacyPreset : public virtual IPreset
{
public:
    CAudioPluginLegacyPreset();
    CAudioPluginLegacyPreset(CAudioPluginInternalsBase* internals, int index);

    void Set(CAudioPluginInternalsBase* internals, int index);

    // "" for an index outside the table.
    const char* GetName() override;
    // Nothing for an index outside the table.
    void Apply() override;

private:
    CAudioPluginInternalsBase* internals;
    int index;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
