#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TOwnership.h"
#include "datamodel/Objects/CActionInfo.h"
#include "datamodel/Objects/IAction.h"

namespace Orvex::DataModel::Objects
{

// An action over a command that it owns (flag 1) or borrows. Enabled at construction; while
// disabled, or without a command, Execute does nothing. SetEnabled notifies the enable-changed
// provider only when the state changes. The description starts without name, comment or
// picture; the action's owner fills it in. Used on the thread that owns it.
class CAction : public virtual IAction
{
public:
    CAction(Core::ICommand* command, int owned);
    ~CAction() override;

    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    const IConstActionInfo& GetInfo() const override;
    // The description, for the action's owner to name and give a picture.
    CActionInfo& GetInfo();
    void SetEnabled(bool enabled) override;
    void Execute() override;

private:
    CActionInfo info;
    Core::TOwnership<Core::ICommand> command;
    Core::CEventProvider enableChanged;
    bool enabled;
};

} // namespace Orvex::DataModel::Objects
