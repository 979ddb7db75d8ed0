/*
 * Ties a loop's thread to the life of its object: CreateInstance starts it, and the destructor
 * stops it.
 */
#include "core/System/CMessageLoopThread.h"

namespace Orvex
{
namespace System
{

CMessageLoopThread* CMessageLoopThread::CreateInstance()
{
    CMessageLoopThread* loop = new CMessageLoopThread();
    loop->Start();
    return loop;
}

CMessageLoopThread::CMessageLoopThread() : CMessageLoop() {}

CMessageLoopThread::~CMessageLoopThread()
{
    Stop();
}

} // namespace System
} // namespace Orvex
