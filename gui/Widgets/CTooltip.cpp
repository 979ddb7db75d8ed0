#include "gui/Widgets/CTooltip.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

CTooltip::CTooltip(bool balloon) : CTooltipBase(&held, balloon) {}

void CTooltip::SetText(const char* text)
{
    held.SetValue(text);
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
