#pragma once

#include "audio/plugin/CAudioPluginXMLPreset.h"
#include "audio/plugin/TPresetBank.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginInternalsBase;

// The bank of the preset file loaded into an instance's preset document: "PresetCount" presets,
// preset i read from the element "Preset" + i. The stored count is outside input: it is bounded
// by the presets the document actually holds (the highest "Preset" + i present, plus one), so
// a count larger than the elements gives no extra presets. Sized once; used on the instance's
// main thread.
class CAudioPluginXMLPresets : public TPresetBank<CAudioPluginXMLPreset>
{
public:
    explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* internals);
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
