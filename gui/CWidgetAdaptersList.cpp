#include "gui/CWidgetAdaptersList.h"

#include "core/Core/CAutoLock.h"
#include "gui/IObjectAdapter.h"

namespace Orvex
{
namespace GUI
{

CWidgetAdaptersList& CWidgetAdaptersList::GetInstance()
{
    static CWidgetAdaptersList instance;
    return instance;
}

CWidgetAdaptersList::CWidgetAdaptersList() {}

CWidgetAdaptersList::~CWidgetAdaptersList()
{
    DisconnectAll();
}

void CWidgetAdaptersList::Add(IObjectAdapter* adapter)
{
    Core::CAutoLock guard(lock);
    adapters.push_back(adapter);
}

void CWidgetAdaptersList::Remove(IObjectAdapter* adapter)
{
    Core::CAutoLock guard(lock);
    adapters.remove(adapter);
}

void CWidgetAdaptersList::DisconnectAll()
{
    Core::CAutoLock guard(lock);
    // Each entry leaves the list before its adapter is deleted: the adapter's destructor may
    // remove itself again (under the same recursive lock) and finds nothing.
    while (!adapters.empty())
    {
        IObjectAdapter* adapter = adapters.front();
        adapters.pop_front();
        adapter->Detach();
        delete adapter;
    }
}

int CWidgetAdaptersList::GetCount()
{
    Core::CAutoLock guard(lock);
    return static_cast<int>(adapters.size());
}

} // namespace GUI
} // namespace Orvex
