#pragma once

// phaser-host describe: the effect description of a bundle, the parameters of an instance (values,
// ranges and units) and the bundle's factory presets, as text on the given stream.

#include <stdio.h>
#include <string>

namespace PhaserHost
{

// False with a one-line reason in error.
bool DescribeEffect(const std::string& bundlePath, FILE* out, std::string& error);

} // namespace PhaserHost
