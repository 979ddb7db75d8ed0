#pragma once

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
void ShowParseReport(CoreUtilities::CMemMessageLog& log, GUI::IWidget* parent, bool showWarnings,
                     bool showInfo);

} // namespace SkinEngine
} // namespace Orvex
