#pragma once

// The base of drop-down lists: the platform's pop-up button (a list, not a pull-down menu), 80 x 25
// and keyboard-focusable at first. Items are added after the widget is created; a choice of the
// user shows the item and then goes to the derived class's selection handler (begin, item, end);
// SelectItem from code calls no handler. The font is kept and applied at creation; items and the
// selection need the native control. Main (GUI) thread.

#include "core/Core/TArgCommand.h"
#include "gui/CWidget.h"
#include "gui/IDropDownListEventsHandler.h"

namespace Orvex
{
namespace Graphics
{
class IFont;
}

namespace GUI
{
namespace Widgets
{

class CDropDownListWidgetBase : public CWidget
{
public:
    ~CDropDownListWidgetBase() override;
    CDropDownListWidgetBase(const CDropDownListWidgetBase&) = delete;
    CDropDownListWidgetBase& operator=(const CDropDownListWidgetBase&) = delete;

    virtual IDropDownListEventsHandler& GetSelectionHandler() = 0;

    // The index of the new item (the number of items before); 0, and nothing added, without a
    // native control.
    int AddItem(const char* title);
    void SelectItem(int index);
    int GetItemCount() const;
    // Keeps a clone (the previous font is deleted) and sets its native font.
    void SetFont(const Graphics::IFont& font);
    // Answers count; the platform needs no reservation.
    int ReserveItems(int count, int textBytes);

    // The item target's command: the user chose the item at the index.
    void OnUserSelect(int index);

protected:
    CDropDownListWidgetBase();

    bool CreateNativeInWidget(IWidget* parent) override;

    Core::TArgCommand<CDropDownListWidgetBase, int> selectCommand;
    id itemTarget;         // owned (released by the destructor)
    Graphics::IFont* font; // owned
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
