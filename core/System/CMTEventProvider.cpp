/*
 * Puts the base provider's listener operations behind one recursive lock, taken for the length of
 * each call.
 */
#include "core/System/CMTEventProvider.h"

#include "core/Core/CAutoLock.h"

namespace Orvex
{
namespace System
{

CMTEventProvider::CMTEventProvider() {}

CMTEventProvider::~CMTEventProvider() {}

void CMTEventProvider::AddListener(Core::ICommand* listener)
{
    Core::CAutoLock lock(section);
    CEventProvider::AddListener(listener);
}

void CMTEventProvider::AddListenerRef(Core::ICommand* listener)
{
    Core::CAutoLock lock(section);
    // Virtual call, so it reaches the locking AddListener above and takes the lock a second time;
    // with a lock that is not recursive, the thread would block itself here.
    AddListener(listener);
}

void CMTEventProvider::RemoveAndDeleteListener(Core::ICommand*& listener, bool deleteIt)
{
    Core::CAutoLock lock(section);
    CEventProvider::RemoveAndDeleteListener(listener, deleteIt);
}

void CMTEventProvider::RemoveListener(Core::ICommand* listener)
{
    Core::CAutoLock lock(section);
    CEventProvider::RemoveListener(listener);
}

void CMTEventProvider::Notify()
{
    Core::CAutoLock lock(section);
    CEventProvider::Notify();
}

} // namespace System
} // namespace Orvex
