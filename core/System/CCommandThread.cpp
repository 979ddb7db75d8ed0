#include "core/System/CCommandThread.h"

namespace Orvex
{
namespace System
{

CCommandThread::CCommandThread(Core::ICommand* command, int owned, bool start)
    : CThread(&CCommandThread::RunCommand, this, false), command(command, owned)
{
    if (start)
    {
        Start();
    }
}

CCommandThread::~CCommandThread()
{
    // The thread may still be running the command that the member below deletes.
    EndBeforeDestruction();
}

int CCommandThread::RunCommand(void* userData)
{
    if (userData != nullptr)
    {
        Core::ICommand* held = static_cast<CCommandThread*>(userData)->command.Get();
        if (held != nullptr)
        {
            held->Execute();
        }
    }
    return 0;
}

} // namespace System
} // namespace Orvex
