#pragma once

#include "core/Core/TCommand.h"
#include "core/Core/TConnectablePointer.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CActionButtonUserControl.h"
#include "guiwidgets/CPushableImageWidgetGraphics.h"
#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace Objects
{
class IConstAction;
}

namespace GUIWidgets
{

// A push button drawn from five state images that runs an action of the model when clicked or
// on Return. It is enabled exactly when its action is, and follows the action its member is
// connected to later. The action is borrowed. Main thread.
class CGUIImageActionButton : public GUI::CLightWidget
{
public:
    explicit CGUIImageActionButton(Objects::IConstAction& action);
    // Stops following the action and its member.
    ~CGUIImageActionButton() override;

    Core::TConnectablePointer<Objects::IConstAction>& GetAction() { return action; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    CPushableImageWidgetGraphics& GetGraphics() { return graphics; }
    CActionButtonUserControl& GetButtonControl() { return buttonControl; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    bool ShowsFocus() const override { return graphics.ShowsFocus(); }

private:
    void OnActionConnected();
    void OnActionDisconnecting();
    void OnActionEnableChanged();

    Core::TConnectablePointer<Objects::IConstAction> action;
    CPushableWidgetState pushableState;
    CPushableImageWidgetGraphics graphics;
    CActionButtonUserControl buttonControl;
    Core::TCommand<CGUIImageActionButton> connectedCommand;
    Core::TCommand<CGUIImageActionButton> disconnectingCommand;
    Core::TCommand<CGUIImageActionButton> enableChangedCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
