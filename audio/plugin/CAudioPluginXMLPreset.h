#pragma once

#include "audio/plugin/IPreset.h"
#include "core/Core/CCharString.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginInternalsBase;

// Preset index of the bank file loaded into an instance's preset document: the element
// "Preset" + index, a complete state document. The document is read at every call; nothing is
// copied.
class CAudioPluginXMLPreset : public virtual IPreset
{
public:
    CAudioPluginXMLPreset();
    CAudioPluginXMLPreset(CAudioPluginInternalsBase* internals, int index);

    void Set(CAudioPluginInternalsBase* internals, int index);

    // The element's "progName"; an element or name that is missing keeps the name last read
    // ("" at first).
    const char* GetName() override;
    // Reads the element into the instance; nothing when the element is missing.
    void Apply() override;

private:
    CAudioPluginInternalsBase* internals;
    int index;
    Core::CCharString name;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
