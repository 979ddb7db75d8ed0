/*
 * Turns the index into an element key at each call and reads that element from the instance's
 * preset document, either for its name alone or as the whole state.
 */
#include "audio/plugin/CAudioPluginXMLPreset.h"

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CProgramNameDeSerializer.h"
#include "core/Core/IntToString.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

// Index 12 gives "Preset12". The index is not range-checked here; a key without an element simply
// fails to read.
void MakePresetKey(int index, Core::CCharString& key)
{
    Core::CCharString digits;
    Core::IntToString(index, digits, true);
    key.SetString("Preset");
    key.AppendString(digits);
}

} // namespace

CAudioPluginXMLPreset::CAudioPluginXMLPreset() : internals(nullptr), index(0) {}

CAudioPluginXMLPreset::CAudioPluginXMLPreset(CAudioPluginInternalsBase* internals, int index)
    : internals(internals), index(index)
{
}

void CAudioPluginXMLPreset::Set(CAudioPluginInternalsBase* newInternals, int newIndex)
{
    internals = newInternals;
    index = newIndex;
}

const char* CAudioPluginXMLPreset::GetName()
{
    if (internals == nullptr)
    {
        return "";
    }
    Core::CCharString key;
    MakePresetKey(index, key);
    CProgramNameDeSerializer reader;
    if (internals->GetPresetsDocument().ReadObject(key.GetString(), reader))
    {
        // The reader is gone when the call returns, so the returned pointer has to come from the
        // member.
        name.SetString(reader.GetName());
    }
    return name.GetString();
}

void CAudioPluginXMLPreset::Apply()
{
    if (internals == nullptr)
    {
        return;
    }
    Core::CCharString key;
    MakePresetKey(index, key);
    // The instance itself is the reading target, and the result is dropped, so a failed read is
    // not reported.
    internals->GetPresetsDocument().ReadObject(key.GetString(), *internals);
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
