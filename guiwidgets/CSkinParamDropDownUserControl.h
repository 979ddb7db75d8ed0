#pragma once

#include "gui/CKeyboardTarget.h"
#include "gui/CMouseTarget.h"

namespace Orvex
{
namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

// The reset gestures of a menu button in front of its action button control: a right click and
// the 'd' key return the parameter to its default; everything goes on to the next targets (the
// action button control), so clicks and Return open the menu. The control is borrowed. Main
// thread.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                                  Controls::IParamControl& control);
    ~CSkinParamDropDownUserControl() override;

    CSkinParamDropDownUserControl(const CSkinParamDropDownUserControl&) = delete;
    CSkinParamDropDownUserControl& operator=(const CSkinParamDropDownUserControl&) = delete;

    void OnRightClick(const GUI::IMouseEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;

private:
    Controls::IParamControl& control;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
