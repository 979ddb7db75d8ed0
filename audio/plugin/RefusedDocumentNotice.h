#pragma once

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// Tells the user, on the standard error stream, that an outside document (a settings file, the
// factory presets, a state) was refused or not written: what it is, its file (null or "" when it
// has none), the reason (Serialization::CXmlDataObject::GetRefusal) and what follows. Any thread.
void ReportRefusedDocument(const char* what, const char* path, const char* reason,
                           const char* consequence);

// Writes one line of the plug-in's own on the standard error stream, escaped, after the name
// of the program running it and a colon, as the program's own lines are (a host tool's
// "phaser-host: "). Any thread.
void PrintPluginNotice(const char* line);

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
