#pragma once

namespace Orvex::Audio::Plugin
{

// Makes the fonts the plug-in carries (the data folder's Fonts folder) available to the fonts
// the editor creates afterwards, so that its text looks the same whatever fonts the system has.
// Nothing when the folder is not there. Main thread; before the editor's first font.
void RegisterPluginFonts(const char* dataFolder);

} // namespace Orvex::Audio::Plugin
