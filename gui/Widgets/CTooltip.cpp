#include "gui/Widgets/CTooltip.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

CTooltip::CTooltip() : CTooltipBase(&held) {}

void CTooltip::SetText(const char* text)
{
    held.SetValue(text);
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
