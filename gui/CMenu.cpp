/*
 * Runs the action behind a chosen menu item; an item without an action does nothing.
 */
#include "gui/CMenu.h"

#include "core/Core/ICommand.h"

namespace Orvex
{
namespace GUI
{

CMenu::CMenu(const char* title) : CMenuBase(title) {}

CMenu::~CMenu() {}

void CMenu::OnItemChosen(int index)
{
    if (Core::ICommand* action = GetItemAction(index))
    {
        action->Execute();
    }
}

} // namespace GUI
} // namespace Orvex
