#pragma once

// A tooltip that holds its own text (the skin's tooltips): an empty text until SetText; the
// tooltip shows whatever was set last. Attached through the IChildCreate operations of
// CTooltipBase. Main (GUI) thread.

#include "core/Core/THolder.h"
#include "datamodel/CCaptureText.h"
#include "gui/Widgets/CTooltipBase.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

class CTooltip : public Core::THolder<DataModel::CCaptureText, 0>, public CTooltipBase
{
public:
    // The text is made first, then the tooltip base over it; they go in the reverse order. With
    // balloon, a balloon tooltip.
    explicit CTooltip(bool balloon = false);
    ~CTooltip() override {}

    void SetText(const char* text);
    const char* GetText() const { return held.GetValue(); }
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
