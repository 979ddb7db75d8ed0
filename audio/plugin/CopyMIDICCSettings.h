#pragma once

#include "audio/plugin/IMIDICCSetting.h"
#include "core/Containers/IVector.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// Copies the first min(source count, target count) mappings through the target's setters
// (channel, enabled, controller number, curve, max, min, in that order), each notifying only on
// a change. Neither count changes; the mappings beyond it are not touched.
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& target);

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
