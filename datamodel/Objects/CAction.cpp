#include "datamodel/Objects/CAction.h"

namespace Orvex::DataModel::Objects
{

CAction::CAction(Core::ICommand* command, int owned)
    : info(nullptr, nullptr, nullptr, 0), command(command, owned), enabled(true)
{
}

CAction::~CAction()
{
    // The owned command goes while the provider and the description still stand, so that its
    // destructor may still unhook itself from them. The holder is left empty and marked owned.
    command.Set(nullptr, 1);
}

bool CAction::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CAction::GetEnableChangedEventProvider()
{
    return enableChanged;
}

const IConstActionInfo& CAction::GetInfo() const
{
    return info;
}

CActionInfo& CAction::GetInfo()
{
    return info;
}

void CAction::SetEnabled(bool value)
{
    if (value == enabled)
    {
        return;
    }
    enabled = value;
    enableChanged.Notify();
}

void CAction::Execute()
{
    if (enabled && command.Get() != nullptr)
    {
        command->Execute();
    }
}

} // namespace Orvex::DataModel::Objects
