#pragma once

#include "core/Core/TCommand.h"
#include "core/Core/TConnectablePointer.h"
#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CActionButtonUserControl.h"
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

// An area that runs an action when clicked, drawing nothing: the image action button without
// pictures. Enabled exactly when its action is. The owner sizes its empty graphics. The action is
// borrowed. Main thread.
class CGUIInvisibleActionButton : public GUI::CLightWidget
{
public:
    explicit CGUIInvisibleActionButton(Objects::IConstAction& action);
    ~CGUIInvisibleActionButton() override;

    Core::TConnectablePointer<Objects::IConstAction>& GetAction() { return action; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    Graphics::C2DEmptyGraphics& GetGraphics() { return graphics; }
    CActionButtonUserControl& GetButtonControl() { return buttonControl; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;

private:
    void OnActionConnected();
    void OnActionDisconnecting();
    void OnActionEnableChanged();

    Core::TConnectablePointer<Objects::IConstAction> action;
    CPushableWidgetState pushableState;
    Graphics::C2DEmptyGraphics graphics;
    CActionButtonUserControl buttonControl;
    Core::TCommand<CGUIInvisibleActionButton> connectedCommand;
    Core::TCommand<CGUIInvisibleActionButton> disconnectingCommand;
    Core::TCommand<CGUIInvisibleActionButton> enableChangedCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
