/*
 * These tests drive skin collections through count changes and compare a shared journal with the
 * exact order of events expected. A collection asks its item factory to create or destroy the
 * items that differ between the old and new count, and announces the change before and after. A
 * for-each collection takes its count from the smallest of its sources and names its items after
 * theirs. It borrows those sources, so the later tests also cover disconnecting and sources that
 * are destroyed first. Fake factories write to the journal while collections are being destroyed,
 * so the journal is declared before them.
 */
#include "SkinEngine/CSkinCollection.h"
#include "SkinEngine/CForEachSkinCollection.h"
#include "tests/SkinEngine/collections/CollectionFakes.h"

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::SkinEngine;
using Orvex::SkinEngine::Tests::CFakeItemFactory;
using Orvex::SkinEngine::Tests::TJournal;

namespace
{

// Journals a collection's two count events.
class CEventRecorder
{
public:
    // Takes the collection and journal by reference, so both must outlive the recorder. In the
    // test it is declared after them and is therefore destroyed first.
    CEventRecorder(DataModel::IConstCollection& collection, std::string name, TJournal& journal)
        : collection(collection), name(std::move(name)), journal(journal)
    {
        collection.GetCountChangingEventProvider().AddListener(&changing);
        collection.GetCountChangedEventProvider().AddListener(&changed);
    }
    // The listeners are members of this object, so they must be removed before it goes; otherwise
    // the collection would keep pointers to dead commands.
    ~CEventRecorder()
    {
        collection.GetCountChangingEventProvider().RemoveListener(&changing);
        collection.GetCountChangedEventProvider().RemoveListener(&changed);
    }
    void OnChanging(int count) { journal.push_back(name + ":changing " + std::to_string(count)); }
    void OnChanged() { journal.push_back(name + ":changed"); }

private:
    DataModel::IConstCollection& collection;
    std::string name;
    TJournal& journal;
    Core::TArgCommand<CEventRecorder, int> changing{this, &CEventRecorder::OnChanging};
    Core::TCommand<CEventRecorder> changed{this, &CEventRecorder::OnChanged};
};

TEST(CSkinCollectionTest, CountChangesCreateAndDestroyOnlyTheItemsThatChange)
{
    TJournal journal;
    CSkinCollection collection("coll");
    // The collection owns the factory once it is set, so there is no delete here. The raw pointer
    // is kept to inspect what the factory was asked to build.
    CFakeItemFactory* factory = new CFakeItemFactory("f", journal);
    collection.SetItemFactory(factory);
    CEventRecorder events(collection, "coll", journal);
    EXPECT_TRUE(journal.empty()) << "a factory given at count 0 builds nothing";

    // The changing event comes before the factory is touched and the changed event after its batch
    // has ended, so listeners see the old items in the first and the finished set in the second.
    collection.SetCount(2);
    EXPECT_EQ(journal, (TJournal{"coll:changing 2", "f:begin 2", "f:create 0", "f:create 1",
                                 "f:end 2", "coll:changed"}));
    EXPECT_EQ(factory->arguments[1].at("item_id"), "coll[1]");

    journal.clear();
    // The factory receives the difference, not the new total: going from 2 to 4 begins a batch of
    // 2 and creates indexes 2 and 3, leaving items 0 and 1 untouched.
    collection.SetCount(4);
    EXPECT_EQ(journal, (TJournal{"coll:changing 4", "f:begin 2", "f:create 2", "f:create 3",
                                 "f:end 2", "coll:changed"}));
    EXPECT_EQ(factory->arguments[2].at("item_id"), "coll[2]");
    EXPECT_EQ(factory->arguments[3].at("item_id"), "coll[3]");

    journal.clear();
    collection.SetCount(4);
    EXPECT_TRUE(journal.empty()) << "the same count again does nothing";

    // Going from 4 to 1 gives a batch of 1 - 4 = -3. All three leaving items are disconnected
    // before the first is destroyed, so no item is torn down while another one of the batch is
    // still connected.
    collection.SetCount(1);
    EXPECT_EQ(journal, (TJournal{"coll:changing 1", "f:begin -3", "f[1]:disconnect",
                                 "f[2]:disconnect", "f[3]:disconnect", "f[1]:destroyed",
                                 "f[2]:destroyed", "f[3]:destroyed", "f:end -3", "coll:changed"}));
    EXPECT_EQ(collection.GetCount(), 1);
    EXPECT_EQ(factory->GetCount(), 1);
}

TEST(CSkinCollectionTest, NegativeCountsMeanNoItems)
{
    TJournal journal;
    CSkinCollection collection("coll");
    CFakeItemFactory* factory = new CFakeItemFactory("f", journal);
    collection.SetItemFactory(factory);
    collection.SetCount(2);
    // A negative count is treated as 0, which removes both items.
    collection.SetCount(-3);
    EXPECT_EQ(collection.GetCount(), 0);
    EXPECT_EQ(factory->GetCount(), 0);
    journal.clear();
    // -1 also becomes 0, which equals the current count, so this must count as no change and raise
    // no events.
    collection.SetCount(-1);
    EXPECT_TRUE(journal.empty());
}

TEST(CSkinCollectionTest, ACountSetBeforeTheFactoryIsBuiltWhenTheFactoryArrives)
{
    TJournal journal;
    CSkinCollection collection("coll");
    // Without a factory the count is just remembered. The two items are built when the factory is
    // set.
    collection.SetCount(2);
    // Must come before the factory is set: items get their arguments when they are built, so "k"
    // replaces "item_id" only for items created afterwards.
    collection.SetItemIdName("k");
    CFakeItemFactory* factory = new CFakeItemFactory("f", journal);
    collection.SetItemFactory(factory);
    EXPECT_EQ(factory->GetCount(), 2);
    EXPECT_EQ(factory->arguments[0].at("k"), "coll[0]");
    EXPECT_EQ(factory->arguments[0].count("item_id"), 0u);
}

TEST(CSkinCollectionTest, DisconnectKeepsTheItemsAndDestructionRemovesThemWithTheEvents)
{
    TJournal journal;
    bool factoryDeleted = false;
    {
        // The inner scope ends the collection's life while the journal and the flag are still
        // there to be checked.
        CSkinCollection collection("coll");
        collection.SetItemFactory(new CFakeItemFactory("f", journal, &factoryDeleted));
        collection.SetCount(2);
        journal.clear();
        // Disconnecting reaches each item but destroys none, and the count stays at 2.
        collection.Disconnect();
        EXPECT_EQ(journal, (TJournal{"f[0]:disconnect", "f[1]:disconnect"}));
        EXPECT_EQ(collection.GetCount(), 2);
        journal.clear();
    }
    // Destruction runs a normal shrink from 2 to 0, so items that were already disconnected are
    // disconnected again. An item's disconnect must therefore tolerate a second call.
    EXPECT_EQ(journal, (TJournal{"f:begin -2", "f[0]:disconnect", "f[1]:disconnect",
                                 "f[0]:destroyed", "f[1]:destroyed", "f:end -2"}));
    EXPECT_TRUE(factoryDeleted);
}

TEST(CSkinCollectionTest, ACountChangingListenerMayChangeTheCountBeforeItemsAreBuilt)
{
    TJournal journal;
    CSkinCollection collection("coll");
    CFakeItemFactory* factory = new CFakeItemFactory("f", journal);
    collection.SetItemFactory(factory);
    struct CClamp
    {
        CSkinCollection* collection;
        // The nested SetCount(3) raises the changing event again, this time with 3, which fails
        // the test above 3 and ends the recursion. The outer call for 10 must then respect the new
        // count and not build ten items.
        void OnChanging(int count)
        {
            if (count > 3)
            {
                collection->SetCount(3);
            }
        }
    } clamp{&collection};
    Core::TArgCommand<CClamp, int> listener(&clamp, &CClamp::OnChanging);
    collection.GetCountChangingEventProvider().AddListener(&listener);
    collection.SetCount(10);
    collection.GetCountChangingEventProvider().RemoveListener(&listener);
    EXPECT_EQ(collection.GetCount(), 3);
    EXPECT_EQ(factory->GetCount(), 3);
}

TEST(CForEachSkinCollectionTest, FollowsTheSmallestSourceAndNamesTheSourceItems)
{
    TJournal journal;
    CSkinCollection a("a");
    CSkinCollection b("b");
    a.SetItemFactory(new CFakeItemFactory("a", journal));
    b.SetItemFactory(new CFakeItemFactory("b", journal));

    CForEachSkinCollection each("f");
    CFakeItemFactory* factory = new CFakeItemFactory("each", journal);
    each.SetItemFactory(factory);
    // Sources are added while still empty, so the count starts at 0 and every later change has to
    // arrive through their events.
    EXPECT_TRUE(each.AddSourceCollection("a", &a));
    EXPECT_TRUE(each.AddSourceCollection("b", &b));
    EXPECT_EQ(each.GetCount(), 0);
    // As in the link phases: sources first, then their counts.
    a.SetCount(3);
    b.SetCount(5);
    // The smaller of 3 and 5 wins, since an item needs a partner in each source.
    EXPECT_EQ(each.GetCount(), 3);
    ASSERT_EQ(factory->GetCount(), 3);
    // Each item gets its own identifier plus one argument per source, formed from the source name,
    // an underscore and the item id name.
    const std::map<std::string, std::string> expected{
        {"item_id", "f[1]"}, {"a_item_id", "a[1]"}, {"b_item_id", "b[1]"}};
    EXPECT_EQ(factory->arguments[1], expected);

    journal.clear();
    // The order protects references between items: each[2] is disconnected before a[2] is
    // destroyed, and removed only after the source has finished shrinking. That is why each[2] is
    // disconnected twice.
    a.SetCount(2);
    EXPECT_EQ(journal, (TJournal{"each[2]:disconnect", "a:begin -1", "a[2]:disconnect",
                                 "a[2]:destroyed", "a:end -1", "each:begin -1",
                                 "each[2]:disconnect", "each[2]:destroyed", "each:end -1"}));
    EXPECT_EQ(each.GetCount(), 2);

    // The minimum is taken again on each change. With a at 2, b at 1 gives 1; raising a to 7
    // changes nothing while b is 1; raising b to 9 leaves a as the smallest, giving 7.
    b.SetCount(1);
    EXPECT_EQ(each.GetCount(), 1);
    a.SetCount(7);
    EXPECT_EQ(each.GetCount(), 1);
    b.SetCount(9);
    EXPECT_EQ(each.GetCount(), 7);
}

TEST(CForEachSkinCollectionTest, ItemNamesWithoutIdOrWithAnItemName)
{
    TJournal journal;
    CSkinCollection a("a");
    a.SetItemFactory(new CFakeItemFactory("a", journal));
    a.SetCount(2);

    CForEachSkinCollection anonymous("");
    CFakeItemFactory* factory = new CFakeItemFactory("each", journal);
    // The item id name also forms the source arguments, so "a_item_id" becomes "a_k". With an
    // empty collection id, the item's own identifier is just the index in brackets.
    anonymous.SetItemIdName("k");
    anonymous.SetItemFactory(factory);
    anonymous.AddSourceCollection("a", &a);
    const std::map<std::string, std::string> expected{{"k", "[1]"}, {"a_k", "a[1]"}};
    EXPECT_EQ(factory->arguments[1], expected);
}

TEST(CForEachSkinCollectionTest, MissingSourcesGiveNoItems)
{
    TJournal journal;
    CSkinCollection a("a");
    CForEachSkinCollection none("f");
    CFakeItemFactory* factory = new CFakeItemFactory("each", journal);
    none.SetItemFactory(factory);
    EXPECT_EQ(none.GetCount(), 0);
    // A null source is accepted and its name is remembered, but it has no say in the count. Items
    // still receive a "ghost_item_id", built from the given name and the index.
    none.AddSourceCollection("ghost", nullptr);
    EXPECT_EQ(none.GetCount(), 0);

    a.SetCount(4);
    none.AddSourceCollection("a", &a);
    EXPECT_EQ(none.GetCount(), 4) << "null sources are not counted";
    EXPECT_EQ(factory->arguments[0].at("ghost_item_id"), "ghost[0]");
}

TEST(CForEachSkinCollectionTest, DisconnectLeavesTheSources)
{
    TJournal journal;
    CSkinCollection a("a");
    a.SetCount(2);
    {
        CForEachSkinCollection each("f");
        each.SetItemFactory(new CFakeItemFactory("each", journal));
        each.AddSourceCollection("a", &a);
        journal.clear();
        each.Disconnect();
        // The for-each items are disconnected but not destroyed, and the source has no part in it.
        EXPECT_EQ(journal, (TJournal{"each[0]:disconnect", "each[1]:disconnect"}));
        a.SetCount(5);
        EXPECT_EQ(each.GetCount(), 2) << "no longer follows its source";
    }
    // The source outlives the FOREACH and notifies nobody.
    a.SetCount(1);
}

} // namespace

// Counts are outside input (a skin, a state document, a model value): they stay within the
// collection's range and the hard bound.
TEST(CSkinCollectionTest, CountsStayWithinTheRangeAndTheBound)
{
    CSkinCollection collection("coll");
    // One collection runs through the rows in turn. In the first, the range allows 2000000000 and
    // MaxCount is what stops it. In the last, the minimum of 6 lies above the maximum of 2 and the
    // maximum wins, so asking for 4 keeps 2.
    const struct
    {
        int minimum, maximum, asked, kept;
    } cases[] = {{0, 2147483647, 2000000000, CSkinCollection::MaxCount},
                 {0, 5, 1000, 5},
                 {3, 8, 1, 3},
                 {0, 8, -7, 0},
                 {6, 2, 4, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        collection.SetCountRange(c.minimum, c.maximum);
        collection.SetCount(c.asked);
        EXPECT_EQ(c.kept, collection.GetCount());
    }
}

// A FOREACH borrows its sources: one destroyed first is taken out of it; the FOREACH keeps the
// count it last announced (nothing is built while a skin's collections go one by one) until
// another source announces a count, and then follows the others.
TEST(CSkinCollectionTest, ASourceDestroyedFirstLeavesTheForEach)
{
    TJournal journal;
    // Allocated with new so that it can be destroyed while the for-each still lists it.
    auto* first = new CSkinCollection("a");
    CSkinCollection second("b");
    // Collections announce count changes through their items' factory.
    first->SetItemFactory(new CFakeItemFactory("fa", journal));
    second.SetItemFactory(new CFakeItemFactory("fb", journal));
    first->SetCount(2);
    second.SetCount(5);
    CForEachSkinCollection each("each");
    each.SetItemFactory(new CFakeItemFactory("f", journal));
    each.AddSourceCollection("a", first);
    each.AddSourceCollection("b", &second);
    EXPECT_EQ(2, each.GetCount());
    // Its destructor removes its two items, and the for-each follows that shrink down to 0 before
    // the source is taken off the list.
    delete first;
    EXPECT_EQ(0, each.GetCount()) << "the count the destroyed source's shrinking left";
    // This announcement triggers a new count over the remaining source alone, giving 3; a leftover
    // pointer to the deleted source would be read here.
    second.SetCount(3);
    EXPECT_EQ(3, each.GetCount()) << "still listening to the other source";

    // Allocated with new so that it outlives its single source, which dies at the end of the
    // block. It has no factory, yet it still keeps a count.
    auto* only = new CForEachSkinCollection("only");
    {
        CSkinCollection source("s");
        source.SetItemFactory(new CFakeItemFactory("fs", journal));
        source.SetCount(4);
        only->AddSourceCollection("s", &source);
        EXPECT_EQ(4, only->GetCount());
    }
    EXPECT_EQ(0, only->GetCount());
    // Deleting it after its source has gone must not touch that source, for example to remove a
    // listener.
    delete only;
}
