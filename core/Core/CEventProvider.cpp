/*
 * Passes adding, removing and notifying on to one listener list, where notifying means calling
 * Execute on the listeners the list visits. AddListenerRef does exactly what AddListener does and
 * takes no reference of its own here.
 */
#include "core/Core/CEventProvider.h"

#include "core/Core/ICommand.h"

namespace Orvex
{
namespace Core
{

CEventProvider::CEventProvider() {}

CEventProvider::~CEventProvider() {}

void CEventProvider::AddListener(ICommand* listener)
{
    listeners.Add(listener);
}

void CEventProvider::AddListenerRef(ICommand* listener)
{
    AddListener(listener);
}

void CEventProvider::RemoveAndDeleteListener(ICommand*& listener, bool deleteIt)
{
    listeners.RemoveAndDelete(listener, deleteIt);
}

void CEventProvider::RemoveListener(ICommand* listener)
{
    listeners.Remove(listener);
}

void CEventProvider::Notify()
{
    listeners.Notify([](ICommand& listener) { listener.Execute(); });
}

} // namespace Core
} // namespace Orvex
