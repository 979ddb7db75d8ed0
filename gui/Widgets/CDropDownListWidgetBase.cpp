/*
 * Runs a native pop-up button as a drop-down list and reports the user's choice to the derived
 * class's selection handler. Each added item carries the shared item target, whose selectCommand
 * leads to OnUserSelect. Items live in the native button alone, so they can be added only after
 * creation; the font is kept in the object and applied again when the button is made.
 */
#include "gui/Widgets/CDropDownListWidgetBase.h"

#include "graphics/IFont.h"
#include "gui/Private/MenuItemTarget.h"
#include "gui/Private/NativeControls.h"
#include "gui/Private/NativeFont.h"

#include <Foundation/NSNumber.h>

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

CDropDownListWidgetBase::CDropDownListWidgetBase()
    : selectCommand(this, &CDropDownListWidgetBase::OnUserSelect), itemTarget(nullptr),
      font(nullptr)
{
    // No menu exists yet, hence the null; CreateNativeInWidget supplies it.
    itemTarget = Private::CreateMenuItemTarget(&selectCommand, nullptr);
    SetSize(Core::C2DPoint(80, 25));
    SetKeyboardFocusable(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
    delete font;
    font = nullptr;
    // Items of a pop-up button that outlives the widget no longer reach the target that goes now.
    if (NSPopUpButton* button = Private::AsNSPopUpButton(view))
    {
        const NSInteger count = button->numberOfItems();
        for (NSInteger i = 0; i < count; ++i)
        {
            if (button->itemAtIndex(i)->target() == itemTarget)
            {
                button->itemAtIndex(i)->setTarget(nil);
            }
        }
    }
    objc_release(itemTarget);
    itemTarget = nullptr;
}

// Answers the item count taken before the add, so the first item gives 0; without a native button
// the answer is 0 as well.
int CDropDownListWidgetBase::AddItem(const char* title)
{
    NSPopUpButton* button = Private::AsNSPopUpButton(view);
    if (button == nullptr)
    {
        return 0;
    }
    const int index = static_cast<int>(button->numberOfItems());
    button->addItemWithTitle(NSString::stringWithUTF8String(title != nullptr ? title : ""));
    if (NSMenuItem* item = button->lastItem())
    {
        // Target and action are set on the item itself, which is why the destructor has to clear
        // them item by item.
        item->setTarget(itemTarget);
        item->setAction(OBJC_SEL("menuItemSelected:"));
    }
    return index;
}

void CDropDownListWidgetBase::SelectItem(int index)
{
    if (NSPopUpButton* button = Private::AsNSPopUpButton(view))
    {
        // A selection made from code sends no action, so the handler is not told.
        button->selectItemAtIndex(index);
    }
}

int CDropDownListWidgetBase::GetItemCount() const
{
    NSPopUpButton* button = Private::AsNSPopUpButton(view);
    return button != nullptr ? static_cast<int>(button->numberOfItems()) : 0;
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& newFont)
{
    // Cloned before the old font is deleted, so passing the widget's own font works.
    Graphics::IFont* clone = newFont.Clone();
    delete font;
    font = clone;
    if (NSPopUpButton* button = Private::AsNSPopUpButton(view))
    {
        button->setFont(Private::GetNSFontOfSystemFont(font->GetSystemFont()));
    }
}

// Answers the requested count as it is; the second argument is ignored and nothing is allocated.
int CDropDownListWidgetBase::ReserveItems(int count, int)
{
    return count;
}

void CDropDownListWidgetBase::OnUserSelect(int index)
{
    if (NSPopUpButton* button = Private::AsNSPopUpButton(view))
    {
        // The native button is brought to the new index before the handler runs, so a handler that
        // looks at the control sees the choice.
        button->setObjectValue(NSNumber::numberWithInt(index));
        button->synchronizeTitleAndSelectedItem();
    }
    IDropDownListEventsHandler& handler = GetSelectionHandler();
    handler.OnSelectionBegin();
    handler.OnItemSelected(index);
    handler.OnSelectionEnd(index);
}

bool CDropDownListWidgetBase::CreateNativeInWidget(IWidget* parent)
{
    const bool ok = CreateNativeView(parent != nullptr ? parent->GetSystemHandle() : nullptr,
                                     NSPopUpButton::classObject(), "CDropDownListWidgetBase");
    if (NSPopUpButton* button = Private::AsNSPopUpButton(view))
    {
        button->setPullsDown(NO);
        // Otherwise the menu would enable and disable items by itself, judging by their targets.
        button->setAutoenablesItems(NO);
        if (font != nullptr)
        {
            button->setFont(Private::GetNSFontOfSystemFont(font->GetSystemFont()));
        }
        Private::SetMenuItemTargetMenu(itemTarget, button->menu());
    }
    return ok;
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
