/*
 * Stubs that ignore the path: loading reports failure, unloading changes nothing.
 */
#include "graphics/FontFile.h"

namespace Orvex::Graphics
{

bool LoadFontFile(const char*)
{
    return false;
}

void UnloadFontFile(const char*) {}

} // namespace Orvex::Graphics
