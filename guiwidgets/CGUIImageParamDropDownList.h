#pragma once

#include "core/Core/TRefHolder.h"
#include "guiwidgets/CDropDownListButtonAction.h"
#include "guiwidgets/CGUIImageActionButton.h"
#include "guiwidgets/CSkinParamDropDownUserControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// An image button that offers its parameter's positions in a pop-up menu: an action button
// whose action, held first among its bases, is the menu. A right click or 'd' resets the
// parameter. The parameter is borrowed. Main thread.
class CGUIImageParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>,
                                   public CGUIImageActionButton
{
public:
    explicit CGUIImageParamDropDownList(Controls::CParamControl::TControlledParam& param);
    ~CGUIImageParamDropDownList() override;

    CDropDownListButtonAction& GetDropDownAction() { return GetHeld(); }
    Controls::CParamControl& GetParamControl() { return GetHeld().GetParamControl(); }

    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    Graphics::I2DGraphics* GetContentGraphics() override;

private:
    CSkinParamDropDownUserControl gestureControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
