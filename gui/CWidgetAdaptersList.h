#pragma once

// The process-wide list of live adapters, in order of creation. Made on first use, after the
// run-time class registry, so that at unload it is destroyed first: DisconnectAll gives every
// adopted view its own class back before the classes are disposed of.

#include "core/System/CCriticalSection.h"

#include <list>

namespace Orvex
{
namespace GUI
{

class IObjectAdapter;

class CWidgetAdaptersList
{
public:
    static CWidgetAdaptersList& GetInstance();

    CWidgetAdaptersList();
    CWidgetAdaptersList(const CWidgetAdaptersList&) = delete;
    CWidgetAdaptersList& operator=(const CWidgetAdaptersList&) = delete;
    ~CWidgetAdaptersList();

    void Add(IObjectAdapter* adapter);
    // Removes every entry equal to the adapter.
    void Remove(IObjectAdapter* adapter);
    // Detaches and deletes every adapter in list order; the list ends empty.
    void DisconnectAll();

    // Ours, for tests.
    int GetCount();

private:
    System::CCriticalSection lock;
    std::list<IObjectAdapter*> adapters;
};

} // namespace GUI
} // namespace Orvex
