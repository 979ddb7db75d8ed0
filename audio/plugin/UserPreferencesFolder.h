#pragma once

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The user's Preferences folder: the user library folder with "Preferences" appended. The
// library folder is $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config when $HOME
// is absolute. path is a new array (delete[]) or null when there is no such folder. Any thread.
//
// Stands in for the toolkit's own lookup until the platform layer offers one.
void GetUserPreferencesFolderPath(char*& path);

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
