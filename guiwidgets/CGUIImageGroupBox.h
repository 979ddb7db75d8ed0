#pragma once

#include "gui/CLightWidget.h"
#include "guiwidgets/CImageGroupBoxGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A frame drawn from nine images that shows no model object and never takes the mouse, so it can
// lie behind other widgets. Main thread.
class CGUIImageGroupBox : public GUI::CLightWidget
{
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    CImageGroupBoxGraphics& GetGraphics() { return graphics; }

    Graphics::I2DGraphics* GetContentGraphics() override;

private:
    CImageGroupBoxGraphics graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
