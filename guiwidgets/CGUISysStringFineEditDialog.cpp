#include "guiwidgets/CGUISysStringFineEditDialog.h"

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

const int kHorizontal = 0;
const int kVertical = 1;
const int kSpacing = 2;

} // namespace

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(
    Controls::CStringControl::TControlledSource& string)
    : CWidgetEventsTarget(windowEventsHandler), editBox(string),
      closeWhenInactiveCommand(this, &CGUISysStringFineEditDialog::CloseWhenInactive),
      closeNowCommand(this, &CGUISysStringFineEditDialog::CloseNow), string(string)
{
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
    // The window base would close the panel without events, leaving the string captured.
    if (HasSystemObject())
        DestroySystemObject();
    RemoveCloseSubscriptions();
}

bool CGUISysStringFineEditDialog::CreateNativeWindow(NSWindow* parent)
{
    return CreateNativePanel(parent);
}

GUI::IWidgetEventsTarget* CGUISysStringFineEditDialog::GetWindowEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

bool CGUISysStringFineEditDialog::OnCreate(const GUI::IEvent& event)
{
    string.BeginCapture();
    SetCloseOnEscape(true);
    CWidgetEventsTarget::OnCreate(event);
    RemoveCloseSubscriptions();
    SetTitle(string.GetInfo().GetName());

    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;
    GUI::CWidgetLayoutCell root(content, 0, 0, kSpacing, kHorizontal);
    root.SetFitWidth(true);
    root.SetFitHeight(true);

    editBox.CreateInWidget(content);
    editBox.SelectText();
    GUI::CWidgetLayoutCell* editCell = new GUI::CWidgetLayoutCell(&editBox, 0, 0, 0, kVertical);
    editCell->RecomputeSize();
    root.AddCell(editCell, Layout::CLayoutOptions(), 1);
    root.Relayout();

    editBox.SetFocus(true);
    AddCloseSubscriptions();
    return true;
}

void CGUISysStringFineEditDialog::OnDestroy(const GUI::IEvent& event)
{
    string.EndCapture();
    CWidgetEventsTarget::OnDestroy(event);
}

void CGUISysStringFineEditDialog::CloseWhenInactive()
{
    if (HasFocus())
        return;
    // Posted, so that the panel goes after the focus notification has returned.
    GetThreadInvoker().InvokeAsync(
        new Core::TCommand<GUI::ISystemObject>(this, &GUI::ISystemObject::DestroySystemObject),
        true);
}

void CGUISysStringFineEditDialog::CloseNow()
{
    CWindowBase::DestroySystemObject();
}

void CGUISysStringFineEditDialog::RemoveCloseSubscriptions()
{
    editBox.GetFocusChangedEventProvider().RemoveListener(&closeNowCommand);
    editBox.returnEvent.RemoveListener(&closeNowCommand);
    GetFocusChangedEventProvider().RemoveListener(&closeWhenInactiveCommand);
}

void CGUISysStringFineEditDialog::AddCloseSubscriptions()
{
    editBox.GetFocusChangedEventProvider().AddListener(&closeNowCommand);
    editBox.returnEvent.AddListener(&closeNowCommand);
    GetFocusChangedEventProvider().AddListener(&closeWhenInactiveCommand);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
