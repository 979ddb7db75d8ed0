#pragma once

namespace Orvex::Graphics
{

// Font files named by skins are not loaded on this platform: always false, whatever the path.
bool LoadFontFile(const char* path);
// Does nothing.
void UnloadFontFile(const char* path);

} // namespace Orvex::Graphics
