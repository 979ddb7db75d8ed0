#pragma once

#include "core/Core/ICommand.h"
#include "core/Core/TOwnership.h"
#include "core/System/CThread.h"

namespace Orvex
{
namespace System
{

// A thread that runs one command, owned when the owned flag is 1. The command must stay valid
// while the thread runs; destroying the object waits for a thread that still runs (unless
// called on it) before the command goes.
class CCommandThread : public CThread
{
public:
    CCommandThread(Core::ICommand* command, int owned, bool start);
    ~CCommandThread() override;

private:
    static int RunCommand(void* userData);

    Core::TOwnership<Core::ICommand> command;
};

} // namespace System
} // namespace Orvex
