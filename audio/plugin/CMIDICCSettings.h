#pragma once

#include "audio/plugin/CMIDICCSetting.h"
#include "audio/plugin/TSettingsCollection.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// A collection of MIDI CC mappings held by value, one per parameter, presented as a vector of
// IMIDICCSetting. Its owner sizes it from the parameter count; the list serializers of the
// stored forms work on its vector (GetVector). The collection itself has no lock.
class CMIDICCSettings : public TSettingsCollection<CMIDICCSetting, IMIDICCSetting>
{
public:
    // count default settings (none for count <= 0).
    explicit CMIDICCSettings(int count = 0) : TSettingsCollection(count) {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
