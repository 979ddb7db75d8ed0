#pragma once

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The user's Preferences folder: the first user-domain Library folder the system gives, with
// "Preferences" appended. path is a new array (delete[]) or null when the system gives no
// folder. Any thread.
//
// Stands in for the toolkit's own lookup until the toolkit exists.
void GetUserPreferencesFolderPath(char*& path);

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
