/*
 * Keeps one button marked as default and lets focus move the mark. The first time a button is set,
 * a command is attached to its focus event, and that command calls SetDefaultButton with the same
 * button.
 */
#include "gui/CDefaultButtonManager.h"

#include "core/Core/IEventProvider.h"
#include "gui/IButton.h"

namespace Orvex
{
namespace GUI
{

CDefaultButtonManager::CButtonFocusCommand::CButtonFocusCommand(CDefaultButtonManager& manager,
                                                                IButton& button)
    : manager(manager), button(button)
{
}

void CDefaultButtonManager::CButtonFocusCommand::Execute()
{
    manager.SetDefaultButton(&button);
}

CDefaultButtonManager::CDefaultButtonManager() : current(nullptr) {}

CDefaultButtonManager::~CDefaultButtonManager()
{
    for (CRegistration& registration : registered)
    {
        // Each command refers to this manager, so it is detached before the manager goes.
        registration.button->GetFocusChangedEventProvider().RemoveAndDeleteListener(
            registration.command, true);
    }
    registered.clear();
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
    if (button == nullptr)
    {
        current = nullptr;
        return;
    }
    bool known = false;
    for (const CRegistration& registration : registered)
    {
        known = known || registration.button == button;
    }
    // Setting A, B and then A again registers two commands, not three.
    if (!known)
    {
        Core::ICommand* command = new CButtonFocusCommand(*this, *button);
        button->GetFocusChangedEventProvider().AddListener(command);
        registered.push_back(CRegistration{button, command});
    }
    if (current != nullptr)
    {
        // Clearing comes before setting, so a button that is already current still ends up as
        // default.
        current->SetDefault(false);
    }
    button->SetDefault(true);
    current = button;
}

} // namespace GUI
} // namespace Orvex
