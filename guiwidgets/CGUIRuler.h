#pragma once

#include "datamodel/Controls/CParamViewerConfig.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGUIRulerGraphics.h"

namespace Orvex::DataModel::Objects
{
class IConstParamInfo;
} // namespace Orvex::DataModel::Objects

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The ruler widget: labels along the scale of a parameter description, horizontal unless made
// vertical through its graphics. Never takes the mouse. The description is borrowed. Main (GUI)
// thread.
class CGUIRuler : public GUI::CLightWidget
{
public:
    explicit CGUIRuler(const Objects::IConstParamInfo& info);
    ~CGUIRuler() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CGUIRulerGraphics& GetRulerGraphics() { return graphics; }
    Controls::CParamViewerConfig& GetConfig() { return config; }

private:
    Controls::CParamViewerConfig config;
    CGUIRulerGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
