#include "guiwidgets/CGUISysParamFineEditDialog.h"

#include "datamodel/Controls/IParamControl.h"
#include "gui/CWidgetLayoutCell.h"
#include "layout/CLayoutOptions.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kFloatType = 2;
const int kHorizontal = 0;
const int kVertical = 1;
const int kSpacing = 2;

} // namespace

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CWidgetEventsTarget(windowEventsHandler), editBox(*control.GetControlledParam()),
      unitLabel(*control.GetControlledParam()), unitLabelAdapter(&unitLabel, 0),
      closeWhenInactiveCommand(this, &CGUISysParamFineEditDialog::CloseWhenInactive),
      closeNowCommand(this, &CGUISysParamFineEditDialog::CloseNow),
      reconnectParamCommand(this, &CGUISysParamFineEditDialog::ReconnectParam), control(control)
{
    control.GetExtraEventProvider().AddListener(&reconnectParamCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    // The window base would close the panel without events, leaving the parameter captured.
    if (HasSystemObject())
        DestroySystemObject();
    control.GetExtraEventProvider().RemoveListener(&reconnectParamCommand);
    RemoveCloseSubscriptions();
}

bool CGUISysParamFineEditDialog::CreateNativeWindow(NSWindow* parent)
{
    return CreateNativePanel(parent);
}

GUI::IWidgetEventsTarget* CGUISysParamFineEditDialog::GetWindowEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

bool CGUISysParamFineEditDialog::OnCreate(const GUI::IEvent& event)
{
    control.BeginCapture();
    SetCloseOnEscape(true);
    CWidgetEventsTarget::OnCreate(event);
    RemoveCloseSubscriptions();
    SetTitle(control.GetParamInfo().GetName());
    unitLabel.GetTextDrawer().SetTransparent(true);

    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;
    GUI::CWidgetLayoutCell root(content, 0, 0, kSpacing, kHorizontal);
    root.SetFitWidth(true);
    root.SetFitHeight(true);

    editBox.CreateInWidget(content);
    Objects::CParamDataToText& valueText = editBox.GetTextControl().GetFormatter();
    valueText.SetTemplate("{value}");
    if (control.GetParamInfo().GetType() == kFloatType)
        valueText.SetFormat("%f");
    editBox.SelectText();

    unitLabel.GetTextViewer().GetFormatter().SetTemplate("{unit}");
    unitLabel.GetTextDrawer().SetFitToText(true, true);
    unitLabelAdapter.CreateInWidget(content);

    GUI::CWidgetLayoutCell* editCell = new GUI::CWidgetLayoutCell(&editBox, 0, 0, 0, kVertical);
    editCell->RecomputeSize();
    GUI::CWidgetLayoutCell* unitCell =
        new GUI::CWidgetLayoutCell(&unitLabelAdapter, 0, 0, 0, kVertical);
    unitCell->RecomputeSize();
    root.AddCell(editCell, Layout::CLayoutOptions(), 1);
    root.AddCell(unitCell, Layout::CLayoutOptions(), 1);
    root.Relayout();

    editBox.SetFocus(true);
    AddCloseSubscriptions();
    return true;
}

void CGUISysParamFineEditDialog::OnDestroy(const GUI::IEvent& event)
{
    control.EndCapture();
    CWidgetEventsTarget::OnDestroy(event);
}

void CGUISysParamFineEditDialog::CloseWhenInactive()
{
    if (HasFocus())
        return;
    // Posted, so that the panel goes after the focus notification has returned.
    GetThreadInvoker().InvokeAsync(
        new Core::TCommand<GUI::ISystemObject>(this, &GUI::ISystemObject::DestroySystemObject),
        true);
}

void CGUISysParamFineEditDialog::CloseNow()
{
    CWindowBase::DestroySystemObject();
}

void CGUISysParamFineEditDialog::ReconnectParam()
{
    TICaptureObject<float, Objects::IConstParamInfo>* param = control.GetControlledParam();
    if (param == nullptr)
        return;
    unitLabel.GetTextViewer().Connect(*param);
    editBox.GetTextControl().Connect(*param);
}

void CGUISysParamFineEditDialog::RemoveCloseSubscriptions()
{
    editBox.GetFocusChangedEventProvider().RemoveListener(&closeNowCommand);
    editBox.returnEvent.RemoveListener(&closeNowCommand);
    GetFocusChangedEventProvider().RemoveListener(&closeWhenInactiveCommand);
}

void CGUISysParamFineEditDialog::AddCloseSubscriptions()
{
    editBox.GetFocusChangedEventProvider().AddListener(&closeNowCommand);
    editBox.returnEvent.AddListener(&closeNowCommand);
    GetFocusChangedEventProvider().AddListener(&closeWhenInactiveCommand);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
