#pragma once

namespace Orvex
{
namespace Core
{

class ICommand;

// An ordered list of listener commands that are run in turn when the event happens. Listeners
// are borrowed: the provider deletes one only through RemoveAndDeleteListener with deleteIt.
// Unless an implementation says otherwise, one thread at a time uses a provider.
class IEventProvider
{
public:
    // Appends a listener; a listener added several times runs once per addition.
    virtual void AddListener(ICommand* listener) = 0;
    // The same as AddListener; implementations forward it through AddListener.
    virtual void AddListenerRef(ICommand* listener) = 0;
    // Removes every entry of the listener, then, with deleteIt, deletes it and nulls the
    // caller's pointer. A null listener is ignored.
    virtual void RemoveAndDeleteListener(ICommand*& listener, bool deleteIt) = 0;
    // Removes every entry of the listener; the listener itself is left alone.
    virtual void RemoveListener(ICommand* listener) = 0;
    virtual ~IEventProvider() {}
};

} // namespace Core
} // namespace Orvex
