#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/TArgEventProvider.h"
#include "datamodel/ICollection.h"
#include "datamodel/IDisconnectAndPause.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Tests
{

// A shared record of what the fakes were asked to do, in order.
typedef std::vector<std::string> TJournal;

// A concrete capture object (Concrete) presented as one of the registered kinds (Facet): a
// wrapper, a multi-thread proxy or a timer proxy. It journals Disconnect, UpdateValue and its
// own destruction; the other operations come from Concrete.
template <class Concrete, class Facet> class TFake : public Concrete, public virtual Facet
{
public:
    template <class... A>
    explicit TFake(std::string label, TJournal* journal, A&&... arguments)
        : Concrete(std::forward<A>(arguments)...), label(std::move(label)), journal(journal)
    {
    }
    ~TFake() override { Note("destroyed"); }

    void Disconnect() { Note("disconnect"); }
    void UpdateValue()
    {
        Note("update");
        if (onUpdate)
        {
            onUpdate();
        }
    }
    void SetRefreshTime(int periodMs) { refreshTime = periodMs; }
    int GetRefreshTime() const { return refreshTime; }

    void Note(const char* what)
    {
        if (journal != nullptr)
        {
            journal->push_back(label + ":" + what);
        }
    }

    std::string label;
    TJournal* journal;
    std::function<void()> onUpdate;
    int refreshTime = 0;
};

// A link or connection that journals what the model does with it.
class CFakeConnection : public virtual DataModel::IDisconnectAndPause
{
public:
    CFakeConnection(std::string label, TJournal* journal)
        : label(std::move(label)), journal(journal)
    {
    }
    ~CFakeConnection() override { journal->push_back(label + ":destroyed"); }
    void Disconnect() override { journal->push_back(label + ":disconnect"); }
    void Pause(bool paused) override
    {
        journal->push_back(label + (paused ? ":pause" : ":resume"));
    }

private:
    std::string label;
    TJournal* journal;
};

// A collection without items: its count, its two events and its disconnections.
class CFakeCollection : public virtual DataModel::ICollection
{
public:
    int GetCount() const override { return count; }
    void SetCount(int newCount) override
    {
        countChanging.Notify(newCount);
        count = newCount;
        ++setCounts;
        countChanged.Notify();
    }
    void Disconnect() override { ++disconnects; }
    Core::TIArgEventProvider<int>& GetCountChangingEventProvider() override
    {
        return countChanging;
    }
    Core::IEventProvider& GetCountChangedEventProvider() override { return countChanged; }

    int count = 0;
    int setCounts = 0;
    int disconnects = 0;
    Core::TArgEventProvider<int> countChanging;
    Core::CEventProvider countChanged;
};

// Counts its runs.
class CCounter : public Core::ICommand
{
public:
    void Execute() override
    {
        ++count;
        if (action)
        {
            action();
        }
    }
    int count = 0;
    std::function<void()> action;
};

} // namespace Orvex::SkinEngine::Tests
