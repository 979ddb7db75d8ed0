#pragma once

#include "core/System/CMessageLoop.h"

namespace Orvex
{
namespace System
{

// A message loop that runs its own thread from its creation to its deletion; deleting it stops
// the thread (it must not be deleted on that thread).
class CMessageLoopThread : public CMessageLoop
{
public:
    // A new loop whose thread is running when the call returns; owned by the caller.
    static CMessageLoopThread* CreateInstance();

    ~CMessageLoopThread() override;

private:
    CMessageLoopThread();
};

} // namespace System
} // namespace Orvex
