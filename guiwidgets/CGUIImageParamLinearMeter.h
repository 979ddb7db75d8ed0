#pragma once

#include "datamodel/Controls/CParamViewer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGUIImageParamLinearMeterGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A display-only bar over a float parameter, drawn like the image slider; clicks pass through
// to what lies below. The parameter is borrowed. Main thread.
class CGUIImageParamLinearMeter : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamLinearMeter(Controls::CParamViewer::TParam& param);
    ~CGUIImageParamLinearMeter() override;

    Controls::CParamViewer& GetViewer() { return viewer; }
    CGUIImageParamLinearMeterGraphics& GetGraphics() { return graphics; }

    Graphics::I2DGraphics* GetContentGraphics() override;

private:
    Controls::CParamViewer viewer;
    CGUIImageParamLinearMeterGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
