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

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
