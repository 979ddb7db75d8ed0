/*
 * Checks the undo history, which keeps a target object as a sequence of snapshots that share
 * unchanged items, and then the snapshot type by itself. The fixture ties a CState to a manager
 * and logs the two change events as "U" and "R". Saving runs the state's Serialize into a new
 * snapshot; undo and redo run its DeSerialize on a stored one. Taking the log also empties it, so
 * each check sees only the events since the one before. Several tests take the log just to discard
 * events of their preparation.
 */
#include "TestObjects.h"

#include "core/Core/IEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/Serialization/CIncrementalHistoryManager.h"
#include "core/Serialization/CIncrementalMemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Serialization;

namespace
{

// A small state: a value, an optional extra item, a float and a nested object of two items.
struct CState : ISerializable
{
    int value = 0;
    // Lets a test leave out one item while the others keep their values.
    bool writeExtra = true;
    float level = 0.0f;
    OrvexTest::CInner inner;
    // Counts how often a snapshot was written back, which shows whether an undo or redo did
    // anything.
    int deSerialized = 0;

    bool Serialize(IWriteDataStream& stream) const override
    {
        stream.WriteInt("value", value);
        if (writeExtra)
            stream.WriteString("extra", "always the same");
        stream.WriteFloat("level", level);
        stream.WriteObject("inner", inner);
        return true;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        ++deSerialized;
        stream.ReadInt("value", value);
        stream.ReadFloat("level", level);
        stream.ReadObject("inner", inner);
        return true;
    }
};

// Records the order in which the two providers fire.
struct CEventLog
{
    std::string events;
    void OnUndo() { events += "U"; }
    void OnRedo() { events += "R"; }
    std::string Take()
    {
        std::string taken;
        taken.swap(events);
        return taken;
    }
};

class HistoryTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the state, the log and both commands exist before
    // the manager is created. Nothing is saved here: each test starts with an empty history.
    HistoryTest()
        : undoListener(&log, &CEventLog::OnUndo), redoListener(&log, &CEventLog::OnRedo),
          history(new CIncrementalHistoryManager(&state))
    {
        history->GetUndoChangedEventProvider().AddListener(&undoListener);
        history->GetRedoChangedEventProvider().AddListener(&redoListener);
    }

    void SaveValue(int value)
    {
        state.value = value;
        history->SaveState();
    }

    // The listeners outlive the history, which notifies them when it is destroyed.
    CState state;
    CEventLog log;
    Orvex::Core::TCommand<CEventLog> undoListener;
    Orvex::Core::TCommand<CEventLog> redoListener;
    // Held by pointer so that a test can destroy the manager early and still read the log.
    std::unique_ptr<CIncrementalHistoryManager> history;
};

// Reaches the nested snapshot of an object item, to look at what it shares.
struct CNestedProbe : IDeSerialize
{
    // Borrowed from the snapshot that was read; it must not be used once that snapshot is gone.
    const CIncrementalMemDataObject* nested = nullptr;
    bool DeSerialize(const IReadDataStream& stream) override
    {
        // The snapshot passes its nested object itself as the stream, so the cast finds the real
        // type behind the interface.
        nested = dynamic_cast<const CIncrementalMemDataObject*>(&stream);
        return true;
    }
};

} // namespace

TEST_F(HistoryTest, FirstSnapshotIsAlwaysStoredWithoutEvents)
{
    history->SaveState();
    EXPECT_EQ(1, history->GetCount());
    EXPECT_FALSE(history->CanUndo());
    EXPECT_FALSE(history->CanRedo());
    EXPECT_EQ("", log.Take());
}

TEST_F(HistoryTest, UnchangedStatesAreDropped)
{
    history->SaveState();
    history->SaveState();
    EXPECT_EQ(1, history->GetCount());
    // Only items that are written get compared, so one that is left out does not count as a
    // change.
    state.writeExtra = false; // fewer items, all others equal
    history->SaveState();
    EXPECT_EQ(1, history->GetCount());
    state.level = std::numeric_limits<float>::quiet_NaN();
    history->SaveState();
    EXPECT_EQ(1, history->GetCount()) << "NaN on one side counts as unchanged";
    history->SaveState();
    EXPECT_EQ(1, history->GetCount()) << "NaN on both sides counts as unchanged";
    EXPECT_EQ("", log.Take());
}

TEST_F(HistoryTest, UndoAndRedoMoveThroughSnapshotsAndFireWhenPossibilitiesChange)
{
    SaveValue(1);
    SaveValue(2);
    // The first save opens no way back; the second does. The third changes neither possibility and
    // stays silent.
    EXPECT_EQ("U", log.Take()) << "undo became possible";
    SaveValue(3);
    EXPECT_EQ("", log.Take());

    history->Undo();
    EXPECT_EQ(2, state.value);
    // From 3 back to 2, redo becomes possible while undo still is, so only "R" fires. The next
    // step reaches the oldest snapshot, which ends undo and fires "U".
    EXPECT_EQ("R", log.Take());
    history->Undo();
    EXPECT_EQ(1, state.value);
    EXPECT_EQ("U", log.Take());
    EXPECT_FALSE(history->CanUndo());
    history->Undo();
    // Two undos wrote the state back twice; the third found nothing and left the count at 2. Two
    // successful redos below bring it to 4, and the last one adds nothing.
    EXPECT_EQ(2, state.deSerialized) << "nothing to undo";

    history->Redo();
    EXPECT_EQ(2, state.value);
    EXPECT_EQ("U", log.Take());
    history->Redo();
    EXPECT_EQ(3, state.value);
    EXPECT_EQ("R", log.Take());
    history->Redo();
    EXPECT_EQ(4, state.deSerialized);
}

TEST_F(HistoryTest, SavingAfterUndoDropsTheRedoBranch)
{
    SaveValue(1);
    SaveValue(2);
    SaveValue(3);
    history->Undo();
    history->Undo();
    log.Take();
    // The current snapshot is 1, with 2 and 3 open for redo. Saving 10 drops both and leaves 1 and
    // 10: undo becomes possible and redo ends, reported in that order.
    SaveValue(10);
    EXPECT_EQ("UR", log.Take());
    EXPECT_EQ(2, history->GetCount());
    EXPECT_FALSE(history->CanRedo());
    history->Undo();
    EXPECT_EQ(1, state.value);
}

TEST_F(HistoryTest, LimitOf128KeepsTheNewest)
{
    history->SetMaxCount(128);
    // Saves 0 to 128, one value more than the limit, so the snapshot of 0 drops out. The 128 that
    // remain allow 127 steps back, ending at 1.
    for (int i = 0; i < 129; ++i)
        SaveValue(i);
    EXPECT_EQ(128, history->GetCount());
    int undos = 0;
    while (history->CanUndo())
    {
        history->Undo();
        ++undos;
    }
    EXPECT_EQ(127, undos);
    EXPECT_EQ(1, state.value) << "the first snapshot went";
    while (history->CanRedo())
        history->Redo();
    EXPECT_EQ(128, state.value);
}

TEST_F(HistoryTest, LimitOfZeroKeepsNothing)
{
    history->SetMaxCount(0);
    SaveValue(1);
    SaveValue(2);
    EXPECT_EQ(0, history->GetCount());
    EXPECT_FALSE(history->CanUndo());
    EXPECT_FALSE(history->CanRedo());
    // No snapshot survives a save under this limit, so there is nothing current, no possibility
    // ever changes, and neither call below writes the state back.
    EXPECT_EQ(nullptr, history->GetCurrentSnapshot());
    history->Undo();
    history->UpdateCurrentState();
    EXPECT_EQ(0, state.deSerialized);
    EXPECT_EQ("", log.Take());
}

TEST_F(HistoryTest, LoweringTheLimitDropsOneSnapshotPerSave)
{
    for (int i = 0; i < 5; ++i)
        SaveValue(i);
    // Setting the limit trims nothing by itself; the count stays at 5 until a save runs.
    history->SetMaxCount(2);
    EXPECT_EQ(5, history->GetCount());
    // Each save adds one snapshot and drops one oldest, so the count stays where it was.
    SaveValue(5);
    EXPECT_EQ(5, history->GetCount());
    SaveValue(6);
    EXPECT_EQ(5, history->GetCount());
    while (history->CanUndo())
        history->Undo();
    // The saves of 5 and 6 pushed out 0 and 1, leaving 2 to 6, so undoing ends at 2.
    EXPECT_EQ(2, state.value) << "0 and 1 went, one per save";
}

TEST_F(HistoryTest, UnchangedValuesAndObjectsAreSharedWithThePreviousSnapshot)
{
    SaveValue(1);
    SaveValue(2);
    const CIncrementalMemDataObject* snapshot = history->GetCurrentSnapshot();
    ASSERT_NE(nullptr, snapshot);
    // The value went from 1 to 2 and needs an entry of its own, held once. The extra text is equal
    // in both snapshots, so they hold one entry between them.
    EXPECT_EQ(1, snapshot->GetShareCount("value"));
    EXPECT_EQ(2, snapshot->GetShareCount("extra"));
    EXPECT_EQ(2, snapshot->GetShareCount("inner")) << "the nested object is shared whole";

    state.inner.x = 5;
    history->SaveState();
    // The save made a new snapshot, so the pointer has to be fetched again.
    snapshot = history->GetCurrentSnapshot();
    EXPECT_EQ(1, snapshot->GetShareCount("inner"));
    CNestedProbe probe;
    ASSERT_TRUE(snapshot->ReadObject("inner", probe));
    ASSERT_NE(nullptr, probe.nested);
    EXPECT_EQ(1, probe.nested->GetShareCount("x"));
    // Not 3, because the first two snapshots hold one nested object together: the label is held by
    // that object and by the new one. The extra text lies directly in all three snapshots and does
    // reach 3.
    EXPECT_EQ(2, probe.nested->GetShareCount("label")) << "shared with the previous nested object";
    EXPECT_EQ(3, snapshot->GetShareCount("extra"));

    // Comes last because snapshot and probe.nested point into the history and must not be used
    // after it is cleared.
    history->ClearHistory();
}

TEST_F(HistoryTest, SnapshotReadsAreTyped)
{
    SaveValue(4);
    const CIncrementalMemDataObject* snapshot = history->GetCurrentSnapshot();
    int n = 99;
    // A failed read leaves the output alone, so 99 has to survive.
    EXPECT_FALSE(snapshot->ReadInt("level", n));
    EXPECT_EQ(99, n);
    float f = 1.0f;
    EXPECT_FALSE(snapshot->ReadFloat("value", f));
    EXPECT_TRUE(snapshot->ReadInt("value", n));
    EXPECT_EQ(4, n);
    EXPECT_FALSE(snapshot->ReadObject("value", state.inner));
    EXPECT_FALSE(snapshot->ReadInt("missing", n));
}

TEST_F(HistoryTest, UpdateCurrentStateRewritesInPlace)
{
    // This stores value 0, so the two saves below make three snapshots: 0, 1 and 2.
    history->UpdateCurrentState();
    EXPECT_EQ(1, history->GetCount()) << "without a snapshot it saves one";
    SaveValue(1);
    SaveValue(2);
    history->Undo();
    log.Take();
    // The current snapshot is 1 and is rewritten as 20, giving 0, 20, 2. No snapshot is added and
    // the redo to 2 stays open, so no event fires.
    state.value = 20;
    history->UpdateCurrentState();
    EXPECT_EQ(3, history->GetCount());
    EXPECT_TRUE(history->CanRedo());
    EXPECT_EQ("", log.Take());
    // Stepping away and back makes sure that 20 is read from the snapshot and is not just left
    // over from the assignment above.
    history->Undo();
    history->Redo();
    EXPECT_EQ(20, state.value);
    history->Redo();
    EXPECT_EQ(2, state.value);
}

TEST_F(HistoryTest, ClearingFiresRedoThenUndo)
{
    SaveValue(1);
    SaveValue(2);
    SaveValue(3);
    // In the middle of the history both directions are open, so clearing has two changes to
    // report. A second clear finds nothing to change and stays silent.
    history->Undo();
    log.Take();
    history->ClearHistory();
    EXPECT_EQ("RU", log.Take());
    EXPECT_EQ(0, history->GetCount());
    EXPECT_FALSE(history->CanUndo());
    history->ClearHistory();
    EXPECT_EQ("", log.Take());
}

TEST_F(HistoryTest, DestroyingTheManagerClearsWithNotifications)
{
    SaveValue(1);
    SaveValue(2);
    log.Take();
    // The newest snapshot is current, so only undo was possible and only "U" fires. The events
    // come during destruction, so the listeners must still be alive then.
    history.reset();
    EXPECT_EQ("U", log.Take());
}

TEST(HistoryWithoutTargetTest, DoesNothing)
{
    // Without a target there is nothing to serialize, so no call stores a snapshot.
    CIncrementalHistoryManager history(nullptr);
    history.SaveState();
    history.UpdateCurrentState();
    history.Undo();
    history.Redo();
    EXPECT_EQ(0, history.GetCount());
    // The limit as it stands while SetMaxCount has not been called.
    EXPECT_EQ(-1, history.GetMaxCount());
}

TEST(CIncrementalMemDataObjectTest, SnapshotIsUnchangedOnlyWhenEveryWriteMatches)
{
    CIncrementalMemDataObject first(nullptr);
    // With no previous snapshot there is nothing to match, so the answer is false even before the
    // first write.
    EXPECT_FALSE(first.IsUnchanged());
    const unsigned char bytes[] = {1, 2};
    first.WriteData("d", bytes, 2);
    first.WriteString("s", nullptr);
    first.WriteBool("b", true);
    first.WriteDouble("x", 0.5);

    CIncrementalMemDataObject second(&first);
    // With a previous snapshot the answer starts as true, and the first write that differs turns
    // it to false.
    EXPECT_TRUE(second.IsUnchanged());
    second.WriteData("d", bytes, 2);
    second.WriteString("s", nullptr);
    second.WriteBool("b", true);
    EXPECT_TRUE(second.IsUnchanged());
    // 0.5 is exact both as float and as double, so the type is the only difference.
    second.WriteFloat("x", 0.5f);
    EXPECT_FALSE(second.IsUnchanged()) << "same value of another type";
    second.ResetUnchanged();
    // The reset brings back true although the differing item is still held. Taking the previous
    // snapshot away makes the answer false again.
    EXPECT_TRUE(second.IsUnchanged());
    second.SetPrevious(nullptr);
    EXPECT_FALSE(second.IsUnchanged());
    second.Clear();
    EXPECT_EQ(0, second.GetCount());
    EXPECT_TRUE(second.RemoveItem("never there"));
}

namespace
{

// Records the share count of one item each time its entry announces a change.
struct CShareCountLog
{
    // The event carries no data, so the count is looked up through snapshot, which must be set
    // before the first event arrives.
    void Record() { counts.push_back(snapshot->GetShareCount("value")); }

    const CIncrementalMemDataObject* snapshot = nullptr;
    std::vector<int> counts;
};

} // namespace

TEST(CIncrementalMemDataObjectTest, ASharedEntryAnnouncesEachChangeOfItsShareCount)
{
    CIncrementalMemDataObject first(nullptr);
    ASSERT_TRUE(first.WriteInt("value", 7));
    CShareCountLog log;
    log.snapshot = &first;
    Orvex::Core::TCommand<CShareCountLog> listener(&log, &CShareCountLog::Record);
    ASSERT_NE(nullptr, first.GetShareCountChangedEventProvider("value"));
    first.GetShareCountChangedEventProvider("value")->AddListener(&listener);
    EXPECT_EQ(nullptr, first.GetShareCountChangedEventProvider("missing"));

    {
        // The second snapshot shares the entry and raises its count to 2. The third gets its own
        // entry for 8 and causes no event. At the end of the block the second lets go, and the
        // count falls to 1.
        CIncrementalMemDataObject second(&first);
        ASSERT_TRUE(second.WriteInt("value", 7)); // equal: shared
        CIncrementalMemDataObject third(&second);
        ASSERT_TRUE(third.WriteInt("value", 8)); // different: an entry of its own
        EXPECT_EQ((std::vector<int>{2}), log.counts);
    }
    EXPECT_EQ((std::vector<int>{2, 1}), log.counts) << "the second snapshot let go of it";
    // The listener is destroyed before first, because it was declared later. Removing it keeps the
    // entry from notifying a dead listener.
    first.GetShareCountChangedEventProvider("value")->RemoveListener(&listener);
}
