#pragma once

// The units of the phaser's parameters ("dB", "%", "Hz"). The plug-in interface carries names and
// value texts but no units, so the tool takes them from the effect's own parameter descriptions,
// matched by name.

#include <string>

namespace PhaserHost
{

// The unit of the parameter named name (ignoring case); empty when it has none or the effect has
// no parameter of that name.
std::string GetParameterUnit(const std::string& name);

} // namespace PhaserHost
