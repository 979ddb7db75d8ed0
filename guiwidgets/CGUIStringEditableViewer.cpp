/*
 * Shows a string control's text and turns clicks into edits of it: the widget hands out its own
 * mouse target, which acts on the control first and then passes the event to the light widget's
 * target.
 */
#include "guiwidgets/CGUIStringEditableViewer.h"

#include "gui/IMouseEvent.h"
#include "guiwidgets/CGUISysStringFineEditDialog.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(GUI::IMouseTarget* next,
                                                     CGUIStringEditableViewer& widget)
    : CMouseTarget(next), widget(widget), dialog(nullptr)
{
}

CGUIStringEditableViewer::CMouseEvents::~CMouseEvents()
{
    // mouseEvents is the widget's last member and so is destroyed first: the dialog goes while the
    // string control it was built on still exists.
    delete dialog;
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event)
{
    OpenDialog(event.GetPosition());
    CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The first click of the pair has opened the dialog already.
    CMouseTarget::OnLeftDoubleClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    Controls::CStringControl& control = widget.GetStringControl();
    control.BeginCapture();
    control.SetValue(control.GetInfo().GetDefault());
    control.EndCapture();
    CMouseTarget::OnRightButtonDown(event);
}

void CGUIStringEditableViewer::CMouseEvents::OpenDialog(const Core::C2DPoint& point)
{
    delete dialog;
    // Cleared before the new dialog is built: if that throws, the destructor does not delete the
    // old one again.
    dialog = nullptr;
    dialog = new CGUISysStringFineEditDialog(widget.GetStringControl());
    dialog->OpenAt(widget, point);
}

// The base's GetMouseControl is named explicitly, since the override returns mouseEvents, which
// would then be its own next target.
CGUIStringEditableViewer::CGUIStringEditableViewer(
    Controls::CStringControl::TControlledSource& source, bool transparent)
    : stringControl(source), textDrawer(stringControl),
      mouseEvents(CLightWidget::GetMouseControl(), *this)
{
    textDrawer.SetTransparent(transparent);
    SetMouseSensitive(true);
    ConnectContentGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIStringEditableViewer::GetContentGraphics()
{
    return &textDrawer;
}

GUI::IMouseTarget* CGUIStringEditableViewer::GetMouseControl()
{
    return &mouseEvents;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
