#pragma once

#include <string>
#include <unordered_set>
#include <vector>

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

// Tells, once for each line the set told does not hold yet, why a persistent curve or surface
// was left out of a state (SkinEngine::CSkinModel::CState::GetLeftOut): written (saving) or read.
void TellStateLeftOut(const std::vector<std::string>& lines, std::unordered_set<std::string>& told,
                      bool saving);

// Writes one line of the plug-in's own on the standard error stream, escaped, after the name
// of the program running it and a colon, as the program's own lines are (a host tool's
// "phaser-host: "). Any thread.
void PrintPluginNotice(const char* line);

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
