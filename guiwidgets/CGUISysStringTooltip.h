#pragma once

#include "core/Core/TRefHolder.h"
#include "datamodel/Controls/CStringViewer.h"
#include "gui/Widgets/CTooltipBase.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A native tooltip that shows a string object's current text. The string is borrowed. Main
// thread.
class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer, 0>,
                             public GUI::Widgets::CTooltipBase
{
public:
    // With balloon, a balloon tooltip.
    explicit CGUISysStringTooltip(Controls::CBaseStringViewer::TSource& string,
                                  bool balloon = false);
    ~CGUISysStringTooltip() override;

    Controls::CStringViewer& GetStringViewer() { return GetHeld(); }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
