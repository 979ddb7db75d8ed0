/*
 * Supplies a fake item and a fake item factory that write what happens to them into a journal
 * supplied by the test, so that one list shows the order of events across several objects. A count
 * change runs in steps: the begin call adds empty slots, creation fills them, destruction empties
 * them, and the end call trims them. Both classes hold the journal by reference, so it must
 * outlive them.
 */
#pragma once

#include "SkinEngine/ISkinCollectionItem.h"
#include "SkinEngine/ISkinCollectionItemFactory.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Containers/IConstValueIterator.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Tests
{

typedef std::vector<std::string> TJournal;

// An item that journals its disconnections and its destruction under a label.
class CFakeItem : public virtual ISkinCollectionItem
{
public:
    CFakeItem(std::string label, TJournal& journal) : label(std::move(label)), journal(journal) {}
    ~CFakeItem() override { journal.push_back(label + ":destroyed"); }
    void Disconnect() override { journal.push_back(label + ":disconnect"); }

private:
    std::string label;
    TJournal& journal;
};

// A factory that journals every call, labels its items "<name>[index]" and keeps the arguments
// each item was created with.
class CFakeItemFactory : public virtual ISkinCollectionItemFactory
{
public:
    CFakeItemFactory(std::string name, TJournal& journal, bool* deleted = nullptr)
        : name(std::move(name)), journal(journal), deleted(deleted)
    {
    }
    ~CFakeItemFactory() override
    {
        // Items still present are deleted here and journal their own destruction; empty slots are
        // null, for which delete does nothing. The optional flag is set afterwards.
        for (CFakeItem* item : items)
        {
            delete item;
        }
        if (deleted != nullptr)
        {
            *deleted = true;
        }
    }

    int GetCount() const override { return static_cast<int>(items.size()); }
    void BeginCountChange(int delta) override
    {
        journal.push_back(name + ":begin " + std::to_string(delta));
        // New slots stay null until CreateItem fills them: 2 items and a delta of 3 give 5 slots,
        // with 2 to 4 empty.
        if (delta > 0)
        {
            items.resize(items.size() + static_cast<std::size_t>(delta), nullptr);
        }
    }
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override
    {
        journal.push_back(name + ":create " + std::to_string(index));
        // Names and values are copied into strings so that a test can read them after the call.
        // The copy survives the item's destruction and is replaced when the index is created
        // again.
        std::map<std::string, std::string> copy;
        std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
            attributes.CreateNamesIterator());
        for (names->First(); !names->IsDone(); names->Next())
        {
            copy[names->GetCurrent()] = attributes.GetAttribute(names->GetCurrent());
        }
        arguments[index] = copy;
        items[static_cast<std::size_t>(index)] =
            new CFakeItem(name + "[" + std::to_string(index) + "]", journal);
    }
    // Writes no entry of its own; the item's destructor does. The slot becomes null but still
    // counts until EndCountChange.
    void DestroyItem(int index) override
    {
        delete items[static_cast<std::size_t>(index)];
        items[static_cast<std::size_t>(index)] = nullptr;
    }
    ISkinCollectionItem* GetItem(int index) override
    {
        return items[static_cast<std::size_t>(index)];
    }
    void EndCountChange(int delta) override
    {
        journal.push_back(name + ":end " + std::to_string(delta));
        // Trims slots without deleting, so the items at the end must already be destroyed: 3 slots
        // and a delta of -2 leave 1.
        if (delta < 0)
        {
            items.resize(items.size() - static_cast<std::size_t>(-delta));
        }
    }

    std::string name;
    TJournal& journal;
    bool* deleted;
    std::vector<CFakeItem*> items;
    std::map<int, std::map<std::string, std::string>> arguments;
};

} // namespace Orvex::SkinEngine::Tests
