#pragma once

#include <cstddef>
#include <string>

namespace Orvex
{
namespace CoreUtilities
{
class CMemMessageLog;
}
namespace GUI
{
class IWidget;
}

namespace SkinEngine
{

// Shows what parsing a skin left in the log as at most one modal alert, owned by the parent's
// native view (none for a null parent): the errors, with the warnings when showWarnings and the
// information messages when showInfo; else the warnings (when showWarnings), with the information
// messages when showInfo. Without either report the log receives "Skin parsing successful" and,
// when showInfo, the information messages are shown. The log is never cleared. Main thread.
// A message as the report quotes it: one that quotes a long name, value or formula is cut to
// its first and last characters around "...", so that no skin makes the report (or a log of
// messages) long, whatever it names.
constexpr std::size_t MaxReportedMessageHead = 200;
constexpr std::size_t MaxReportedMessageTail = 400;
std::string BoundMessageText(const char* text);

void ShowParseReport(CoreUtilities::CMemMessageLog& log, GUI::IWidget* parent, bool showWarnings,
                     bool showInfo);

} // namespace SkinEngine
} // namespace Orvex
