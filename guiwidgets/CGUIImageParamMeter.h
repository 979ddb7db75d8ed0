#pragma once

#include "datamodel/Controls/CParamViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGUIImageParamMeterGraphics.h"
#include "guiwidgets/CInactiveWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A display-only film strip over a float parameter, with one strip for the enabled widget and
// one for the disabled; clicks pass through to what lies below. The parameter is borrowed. Main
// thread.
class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamMeter(Controls::CParamViewer::TParam& param);
    ~CGUIImageParamMeter() override;

    Controls::CParamViewer& GetViewer() { return viewer; }
    CInactiveWidgetState& GetInactiveState() { return inactiveState; }
    CGUIImageParamMeterGraphics& GetGraphics() { return graphics; }

    Graphics::I2DGraphics* GetContentGraphics() override;

private:
    Controls::CParamViewer viewer;
    CInactiveWidgetState inactiveState;
    CGUIImageParamMeterGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
