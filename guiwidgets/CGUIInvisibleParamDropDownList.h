#pragma once

#include "core/Core/TRefHolder.h"
#include "guiwidgets/CDropDownListButtonAction.h"
#include "guiwidgets/CGUIInvisibleActionButton.h"
#include "guiwidgets/CSkinParamDropDownUserControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// An area that offers its parameter's positions in a pop-up menu, drawing nothing: the image menu
// button over an invisible action button. The parameter is borrowed. Main thread.
class CGUIInvisibleParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>,
                                       public CGUIInvisibleActionButton
{
public:
    explicit CGUIInvisibleParamDropDownList(Controls::CParamControl::TControlledParam& param);
    ~CGUIInvisibleParamDropDownList() override;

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
