#pragma once

#include "datamodel/Controls/CParamViewerConfig.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CColorScaleGraphics.h"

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

// The colour scale widget: a mapping on a parameter description and the colour strip drawn
// along it. Never takes the mouse. The description is borrowed (the mapping can be moved to
// another one). Main (GUI) thread.
class CGUIColorScaleViewer : public GUI::CLightWidget
{
public:
    explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
    ~CGUIColorScaleViewer() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CColorScaleGraphics& GetColorScaleGraphics() { return graphics; }
    Controls::CParamViewerConfig& GetConfig() { return config; }

private:
    Controls::CParamViewerConfig config;
    CColorScaleGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
