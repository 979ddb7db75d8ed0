#pragma once

// The default button of a window: the button Return presses. A registered button becomes the
// default whenever its focus changes. Registered buttons are borrowed: each must outlive the
// manager or be destroyed with its window. Main (GUI) thread.

#include "core/Core/ICommand.h"

#include <vector>

namespace Orvex
{
namespace GUI
{

class IButton;

class CDefaultButtonManager
{
public:
    // Makes its button the default when the button's focus changes.
    class CButtonFocusCommand : public virtual Core::ICommand
    {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button);
        void Execute() override;

    private:
        CDefaultButtonManager& manager;
        IButton& button;
    };

    CDefaultButtonManager();
    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;
    virtual ~CDefaultButtonManager();

    IButton* GetDefaultButton() const { return current; }
    // Null forgets the default button without telling it.
    void SetDefaultButton(IButton* button);

private:
    struct CRegistration
    {
        IButton* button;
        Core::ICommand* command; // owned
    };

    IButton* current;
    std::vector<CRegistration> registered;
};

} // namespace GUI
} // namespace Orvex
