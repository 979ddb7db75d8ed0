#pragma once

#include "core/Core/TRefHolder.h"
#include "datamodel/Controls/CParamTextViewer.h"
#include "gui/Widgets/CTooltipBase.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A native tooltip that shows a float parameter's current value text. The parameter is
// borrowed. Main thread.
class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer, 0>,
                            public GUI::Widgets::CTooltipBase
{
public:
    // With balloon, a balloon tooltip.
    explicit CGUISysParamTooltip(Controls::CBaseParamTextViewer::TParam& param,
                                 bool balloon = false);
    ~CGUISysParamTooltip() override;

    Controls::CParamTextViewer& GetTextViewer() { return GetHeld(); }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
