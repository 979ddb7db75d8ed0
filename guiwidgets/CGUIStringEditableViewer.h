#pragma once

#include "datamodel/Controls/CStringControl.h"
#include "graphics/CTextDrawer.h"
#include "gui/CLightWidget.h"
#include "gui/CMouseTarget.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysStringFineEditDialog;

// A string object's text that a click opens for editing in a string fine-edit dialog at the
// click point; the right button resets the string to its default. It keeps at most one dialog,
// replaced at the next opening and deleted with the widget. Built on a placeholder string and
// re-pointed through its control's Connect. The string is borrowed. Main thread.
class CGUIStringEditableViewer : public GUI::CLightWidget
{
public:
    // The clicks of the editable viewer; every notification then goes to the next target.
    class CMouseEvents : public GUI::CMouseTarget
    {
    public:
        CMouseEvents(GUI::IMouseTarget* next, CGUIStringEditableViewer& widget);
        // Deletes the dialog still held.
        ~CMouseEvents() override;

        CMouseEvents(const CMouseEvents&) = delete;
        CMouseEvents& operator=(const CMouseEvents&) = delete;

        void OnLeftClick(const GUI::IMouseEvent& event) override;
        void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;

        // The dialog of the last opening, null before the first.
        CGUISysStringFineEditDialog* GetDialog() const { return dialog; }

    private:
        void OpenDialog(const Core::C2DPoint& point);

        CGUIStringEditableViewer& widget;
        CGUISysStringFineEditDialog* dialog; // owned
    };

    CGUIStringEditableViewer(Controls::CStringControl::TControlledSource& source, bool transparent);
    ~CGUIStringEditableViewer() override;

    Controls::CStringControl& GetStringControl() { return stringControl; }
    Graphics::CTextDrawer& GetTextDrawer() { return textDrawer; }
    CMouseEvents& GetMouseEvents() { return mouseEvents; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IMouseTarget* GetMouseControl() override;

private:
    Controls::CStringControl stringControl;
    Graphics::CTextDrawer textDrawer;
    CMouseEvents mouseEvents;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
