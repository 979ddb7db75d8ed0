#pragma once

#include "core/Core/TCommand.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CWidgetEventsTarget.h"
#include "gui/CWindow.h"
#include "guiwidgets/CGUIParamTextWidget.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"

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

// The small panel in which the user types a parameter's exact value: a text field with the
// number beside a label with the unit, titled with the parameter's name. Its whole time on screen
// is one capture of the parameter. It closes on Return, on Escape, when the field loses the focus
// and when the panel stops being the focused window. It follows the control to another parameter.
// The control is borrowed and must outlive the dialog. Main thread.
class CGUISysParamFineEditDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget
{
public:
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
    // Closes a panel still open (which ends the capture), then lets go of the control.
    ~CGUISysParamFineEditDialog() override;

    CGUISysParamTextEditBox& GetEditBox() { return editBox; }
    CGUIParamTextWidget& GetUnitLabel() { return unitLabel; }
    GUI::CLightWidgetAdapter& GetUnitLabelAdapter() { return unitLabelAdapter; }

    bool CreateNativeWindow(NSWindow* parent) override;
    GUI::IWidgetEventsTarget* GetWindowEventsHandler() override;
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

private:
    void CloseWhenInactive();
    void CloseNow();
    void ReconnectParam();
    void RemoveCloseSubscriptions();
    void AddCloseSubscriptions();

    CGUISysParamTextEditBox editBox;
    CGUIParamTextWidget unitLabel;
    GUI::CLightWidgetAdapter unitLabelAdapter;
    Core::TCommand<CGUISysParamFineEditDialog> closeWhenInactiveCommand;
    Core::TCommand<CGUISysParamFineEditDialog> closeNowCommand;
    Core::TCommand<CGUISysParamFineEditDialog> reconnectParamCommand;
    Controls::IParamControl& control;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
