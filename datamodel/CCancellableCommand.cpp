#include "datamodel/CCancellableCommand.h"

#include "core/Core/CAutoLock.h"
#include "core/System/IThreadInvoker.h"

namespace Orvex::DataModel
{

CCancellableCommand::CCancellableCommand(Core::ICommand& target) : target(&target), references(1) {}

CCancellableCommand::~CCancellableCommand() {}

bool CCancellableCommand::PostTo(System::IThreadInvoker& invoker)
{
    ++references;
    if (!invoker.InvokeAsync(this, false))
    {
        Release();
        return false;
    }
    return true;
}

void CCancellableCommand::Execute()
{
    {
        Core::CAutoLock guard(lock);
        if (target != nullptr)
        {
            target->Execute();
        }
    }
    Release();
}

void CCancellableCommand::Cancel()
{
    {
        Core::CAutoLock guard(lock);
        target = nullptr;
    }
    Release();
}

void CCancellableCommand::Release()
{
    if (--references == 0)
    {
        delete this;
    }
}

} // namespace Orvex::DataModel
