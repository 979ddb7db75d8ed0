#pragma once

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The plug-in's data folder: beside the module that holds the plug-in's code, named after the
// module's file without its extension followed by " data" (".../phaser-stereo.so" gives
// ".../phaser-stereo data"). path is a new array (delete[]); "" when the module has no absolute
// path. Any thread.
void GetPluginDataFolderPath(char*& path);

// The plug-in's folder in the user's Preferences folder: Preferences / makerFolder / the
// module's file name without extension, each level created when missing (mode 0700). path is a
// new array (delete[]); "" when the user has no absolute Preferences folder, and then nothing is
// created.
void GetPluginPreferencesFolderPath(const char* makerFolder, char*& path);

// base / first / second, creating each level in turn; failures to create are ignored. path is a
// new array (delete[]); "" and nothing created when base is not an absolute path.
void MakeFolderPath(const char* base, const char* first, const char* second, char*& path);

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
