/*
 * Checks a dictionary that maps identifiers to dynamic objects, each added with an ownership flag
 * that decides who deletes it. Counting objects reveal deletions, and two recorders listen for the
 * added and removed events that the dictionary sends. The tests add, find, detach, remove and
 * clear entries, then compare deletion count, events and log. Others walk the iterators side by
 * side, let a listener change the dictionary during a removal, and try empty and null identifiers.
 */
#include "SkinEngine/CDynamicObjectsDictionary.h"
#include "core/Containers/IConstValueIterator.h"
#include "core/Core/TArgCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Runtime/CDynamicObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Orvex::CoreUtilities::CMemMessageLog;
using Orvex::Runtime::CDynamicObject;
using Orvex::Runtime::IDynamicObject;
using Orvex::SkinEngine::CDynamicObjectsDictionary;
using Orvex::SkinEngine::ISkinDynamicObjectsDictionary;
typedef ISkinDynamicObjectsDictionary::Entry Entry;

// A dynamic object that counts its deletions.
class CCountedObject : public CDynamicObject
{
public:
    explicit CCountedObject(int& deletions) : deletions(deletions) {}
    ~CCountedObject() override { ++deletions; }

private:
    int& deletions;
};

// Records every entry an event announces, and may act on it.
class CEntryRecorder : public Orvex::Core::TIArgCommand<Entry&>
{
public:
    // Keeps the identifier twice: the pointer, to compare which buffer the event carried, and a
    // copy of the text, which stays readable whatever happens to that buffer.
    struct CRecord
    {
        const char* idPointer;
        std::string id;
        IDynamicObject* object;
    };

    void Execute(Entry& entry) override
    {
        records.push_back({entry.id, entry.id, entry.object});
        // The record is made before the action runs, so it stays complete even if the action
        // removes the entry.
        if (action)
        {
            action(entry);
        }
    }

    std::vector<CRecord> records;
    std::function<void(Entry&)> action;
};

class CDynamicObjectsDictionaryTest : public ::testing::Test
{
protected:
    // The recorders are declared after the dictionary, but the constructor body runs once all
    // members exist, so attaching them here is valid.
    CDynamicObjectsDictionaryTest() : dictionary(&log)
    {
        dictionary.GetEntryAddedEventProvider().AddListener(&added);
        dictionary.GetEntryRemovedEventProvider().AddListener(&removed);
    }

    CMemMessageLog log;
    CDynamicObjectsDictionary dictionary;
    CEntryRecorder added;
    CEntryRecorder removed;
    int deletions = 0;
};

TEST_F(CDynamicObjectsDictionaryTest, AddedObjectsAreFoundByTheirIdentifier)
{
    CDynamicObject borrowed;
    auto* owned = new CCountedObject(deletions);
    // Flag 0 leaves the object with the caller; flag 1 hands it to the dictionary, which deletes
    // it on removal.
    EXPECT_TRUE(dictionary.Add("gain", &borrowed, 0));
    EXPECT_TRUE(dictionary.Add("rate", owned, 1));

    EXPECT_EQ(&borrowed, dictionary.Find("gain"));
    EXPECT_EQ(owned, dictionary.Find("rate"));
    EXPECT_EQ(nullptr, dictionary.Find("Gain"));
    EXPECT_EQ(nullptr, dictionary.Find("missing"));
    EXPECT_EQ(nullptr, dictionary.Find(nullptr));
    EXPECT_EQ(2, dictionary.GetCount());
}

TEST_F(CDynamicObjectsDictionaryTest, DuplicateIdentifierIsRefusedWithOneError)
{
    // Runs the same refusal for three flags. Only 1 makes the dictionary delete the refused
    // candidate; 0 and 2 leave it alone.
    for (const int ownership : {1, 0, 2})
    {
        SCOPED_TRACE(ownership);
        log.Clear();
        added.records.clear();
        // Reset on each pass because the stack object second adds to the counter when the previous
        // pass ends.
        deletions = 0;
        CDynamicObject first;
        CCountedObject second(deletions);
        // Flag 1 needs a heap object, as the refusal deletes it; the other flags can use the one
        // on the stack.
        auto* candidate = ownership == 1 ? new CCountedObject(deletions) : &second;
        ASSERT_TRUE(dictionary.Add("gain", &first, 0));

        EXPECT_FALSE(dictionary.Add("gain", candidate, ownership));

        EXPECT_EQ(&first, dictionary.Find("gain"));
        EXPECT_EQ(ownership == 1 ? 1 : 0, deletions);
        ASSERT_EQ(1, log.GetEntriesCount());
        EXPECT_EQ(0, log.GetEntry(0)->type);
        EXPECT_STREQ("'gain' : this object identifier already exists, use another identifier.",
                     log.GetEntry(0)->text.GetString());
        // The single record comes from adding first; the refused candidate is not announced.
        EXPECT_EQ(1u, added.records.size());
        // Frees the identifier for the next pass and takes out the pointer to first before that
        // object leaves scope.
        dictionary.Remove("gain");
    }
}

TEST_F(CDynamicObjectsDictionaryTest, DuplicateWithoutLogIsRefusedSilently)
{
    CDynamicObject first;
    CDynamicObject second;
    // SetMessageLog returns the log it replaces, here the one given to the constructor.
    EXPECT_EQ(&log, dictionary.SetMessageLog(nullptr));
    ASSERT_TRUE(dictionary.Add("gain", &first, 0));
    EXPECT_FALSE(dictionary.Add("gain", &second, 0));
    EXPECT_EQ(0, log.GetEntriesCount());
    EXPECT_EQ(nullptr, dictionary.GetMessageLog());
}

TEST_F(CDynamicObjectsDictionaryTest, AddedEventCarriesTheTablesOwnCopyOfTheIdentifier)
{
    CDynamicObject object;
    char id[] = "gain";
    ASSERT_TRUE(dictionary.Add(id, &object, 0));
    // Overwriting the caller's buffer after the add shows that the key is a copy: "gain" must
    // still be found.
    id[0] = 'x';

    ASSERT_EQ(1u, added.records.size());
    EXPECT_NE(static_cast<const char*>(id), added.records[0].idPointer);
    EXPECT_EQ("gain", added.records[0].id);
    EXPECT_EQ(&object, added.records[0].object);
    EXPECT_EQ(&object, dictionary.Find("gain"));
}

TEST_F(CDynamicObjectsDictionaryTest, DetachHandsBackTheObjectAndItsFlagWithOneRemovedEvent)
{
    auto* object = new CCountedObject(deletions);
    ASSERT_TRUE(dictionary.Add("gain", object, 1));
    const char* id = "gain";
    // Neither 0 nor 1, so any write by Detach shows up.
    int ownership = -1;

    EXPECT_EQ(object, dictionary.Detach(id, &ownership));

    EXPECT_EQ(1, ownership);
    EXPECT_EQ(0, deletions);
    EXPECT_EQ(nullptr, dictionary.Find("gain"));
    ASSERT_EQ(1u, removed.records.size());
    // The removed event carries the very pointer passed to Detach, whereas the added event carries
    // the dictionary's own copy.
    EXPECT_EQ(id, removed.records[0].idPointer);
    EXPECT_EQ(object, removed.records[0].object);
    // Detaching handed the object back together with flag 1, so deleting it is now the caller's
    // duty.
    delete object;

    ownership = -1;
    // Failed detaches, for an absent or a null identifier, leave the flag at -1 and send no event.
    EXPECT_EQ(nullptr, dictionary.Detach("gain", &ownership));
    EXPECT_EQ(nullptr, dictionary.Detach(nullptr, &ownership));
    EXPECT_EQ(-1, ownership);
    EXPECT_EQ(1u, removed.records.size());
}

TEST_F(CDynamicObjectsDictionaryTest, RemoveDeletesAnOwnedObjectAndAnnouncesIt)
{
    CCountedObject borrowed(deletions);
    ASSERT_TRUE(dictionary.Add("owned", new CCountedObject(deletions), 1));
    ASSERT_TRUE(dictionary.Add("borrowed", &borrowed, 0));

    dictionary.Remove("owned");
    EXPECT_EQ(1, deletions);
    dictionary.Remove("borrowed");
    // The count stays at 1 because the borrowed object is only forgotten, yet its removal is
    // announced like the other.
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(2u, removed.records.size());
    EXPECT_EQ(0, dictionary.GetCount());

    dictionary.Remove("absent");
    dictionary.Remove(nullptr);
    EXPECT_EQ(2u, removed.records.size());
}

TEST_F(CDynamicObjectsDictionaryTest, ClearDeletesOwnedObjectsKeepsBorrowedOnesAndSendsNoEvent)
{
    CCountedObject borrowed(deletions);
    dictionary.Add("a", new CCountedObject(deletions), 1);
    dictionary.Add("b", new CCountedObject(deletions), 1);
    dictionary.Add("c", &borrowed, 0);

    dictionary.Clear();

    EXPECT_EQ(2, deletions);
    EXPECT_EQ(0, dictionary.GetCount());
    // Clearing is silent, so a listener that mirrors the contents does not learn of it through the
    // removed event.
    EXPECT_TRUE(removed.records.empty());
    EXPECT_TRUE(dictionary.Add("a", &borrowed, 0));
}

TEST_F(CDynamicObjectsDictionaryTest, DestructionDeletesOwnedObjects)
{
    // The borrowed object lives outside this scope, so its own destructor cannot add to the count
    // before the check.
    CCountedObject borrowed(deletions);
    {
        CDynamicObjectsDictionary local(nullptr);
        local.Add("a", new CCountedObject(deletions), 1);
        local.Add("b", new CCountedObject(deletions), 1);
        local.Add("c", &borrowed, 0);
    }
    EXPECT_EQ(2, deletions);
}

TEST_F(CDynamicObjectsDictionaryTest, IteratorsStandBeforeTheFirstEntryAndWalkInOneOrder)
{
    std::unique_ptr<Orvex::Containers::IIterator<IDynamicObject>> objects(
        dictionary.CreateIterator());
    std::unique_ptr<Orvex::Containers::IConstValueIterator<const char*>> ids(
        dictionary.CreateIdsIterator());
    // A new iterator stands before the first entry and reports done until First is called; on an
    // empty dictionary it is still done afterwards.
    EXPECT_TRUE(objects->IsDone());
    objects->First();
    ids->First();
    EXPECT_TRUE(objects->IsDone());
    EXPECT_TRUE(ids->IsDone());

    std::vector<std::unique_ptr<CDynamicObject>> published;
    for (int i = 0; i < 150; ++i)
    {
        published.emplace_back(new CDynamicObject());
        // The temporary string lasts only until the end of this statement, which is enough because
        // the dictionary copies the identifier.
        ASSERT_TRUE(
            dictionary.Add(("object" + std::to_string(i)).c_str(), published.back().get(), 0));
    }
    objects.reset(dictionary.CreateIterator());
    ids.reset(dictionary.CreateIdsIterator());
    std::unique_ptr<Orvex::Containers::IIterator<const IDynamicObject>> constObjects(
        static_cast<const CDynamicObjectsDictionary&>(dictionary).CreateConstIterator());
    EXPECT_TRUE(objects->IsDone());
    EXPECT_TRUE(constObjects->IsDone());
    EXPECT_TRUE(ids->IsDone());

    std::map<std::string, const IDynamicObject*> visited;
    objects->First();
    constObjects->First();
    // The three iterators advance together. Looking up each identifier and comparing the result
    // with the current object proves that they share one order.
    for (ids->First(); !ids->IsDone(); ids->Next(), objects->Next(), constObjects->Next())
    {
        ASSERT_FALSE(objects->IsDone());
        ASSERT_FALSE(constObjects->IsDone());
        EXPECT_EQ(dictionary.Find(ids->GetCurrent()), objects->GetCurrent());
        EXPECT_EQ(objects->GetCurrent(), constObjects->GetCurrent());
        visited[ids->GetCurrent()] = objects->GetCurrent();
    }
    EXPECT_TRUE(objects->IsDone());
    EXPECT_TRUE(constObjects->IsDone());
    // The map is keyed by identifier, so 150 entries mean that no object was skipped.
    EXPECT_EQ(150u, visited.size());

    // Reset goes back to the position before the first entry, where the current object is null.
    objects->Reset();
    EXPECT_TRUE(objects->IsDone());
    EXPECT_EQ(nullptr, objects->GetCurrent());
}

TEST_F(CDynamicObjectsDictionaryTest, ListenerThatRemovesTheEntryBeingDetachedLeavesOneDeletion)
{
    ASSERT_TRUE(dictionary.Add("gain", new CCountedObject(deletions), 1));
    // The listener removes the entry while the detach is still announcing it. The Find check keeps
    // it from asking again for an entry that has already left the table.
    removed.action = [this](Entry& entry)
    {
        if (dictionary.Find(entry.id) != nullptr)
        {
            dictionary.Remove(entry.id);
        }
    };
    int ownership = -1;

    // The listener decided the entry's fate: the detach hands back nothing.
    EXPECT_EQ(nullptr, dictionary.Detach("gain", &ownership));
    // The nested Remove deletes the owned object once. Detach must then return null and leave the
    // flag at -1, or the caller would delete it a second time.
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(-1, ownership);
    EXPECT_EQ(0, dictionary.GetCount());
}

TEST_F(CDynamicObjectsDictionaryTest, EmptyAndNullIdentifiersAreOneEntryThatRemovesSoundly)
{
    ASSERT_TRUE(dictionary.Add("", new CCountedObject(deletions), 1));
    // A null identifier counts as the same entry as the one just added, so this is refused as a
    // duplicate and the owned candidate is deleted, giving the first deletion. Removing the entry
    // gives the second.
    EXPECT_FALSE(dictionary.Add(nullptr, new CCountedObject(deletions), 1));
    EXPECT_EQ(1, deletions);
    EXPECT_NE(nullptr, dictionary.Find(""));
    dictionary.Remove("");
    EXPECT_EQ(2, deletions);
    EXPECT_EQ(0, dictionary.GetCount());
}

} // namespace
