#pragma once

#include "datamodel/Controls/CParamViewerConfig.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CGridGraphics.h"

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

// The grid widget: vertical lines follow the scale of one parameter description, horizontal
// lines another. Never takes the mouse. The descriptions are borrowed (each mapping can be
// moved to another one). Main (GUI) thread.
class CGUIGrid : public GUI::CLightWidget
{
public:
    CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);
    ~CGUIGrid() override;

    Graphics::I2DGraphics* GetContentGraphics() override;
    CGridGraphics& GetGridGraphics() { return graphics; }
    Controls::CParamViewerConfig& GetXConfig() { return xConfig; }
    Controls::CParamViewerConfig& GetYConfig() { return yConfig; }

private:
    Controls::CParamViewerConfig xConfig;
    Controls::CParamViewerConfig yConfig;
    CGridGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
