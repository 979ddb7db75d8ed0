/*
 * Tests a surface built from a ring of curves stamped with times, where x is an offset back from
 * the newest sample and y is passed to the curves. Between two samples the results are
 * interpolated, and offsets at or before the oldest sample fall back on a default curve.
 * MakeHistory builds rings with known slopes, so expected values can be worked out by hand, and
 * LiveCounted shows whether the clones held by a history are freed. The remaining tests store,
 * damage, read back, clone and clear such histories, then go on using them.
 */
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TVectorSerializer.h"
#include "math/CConstantFunction.h"
#include "math/CSweptCurvesFunction.h"
#include "math/TFunction.h"
#include "tests/math/FunctionClassRoundTrip.h"
#include "tests/math/combinations/CountingFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

namespace
{

using namespace Orvex::Math;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CTypeSerializer;
using Orvex::Serialization::CXmlDataObject;
using Orvex::Serialization::IWriteDataStream;
using Orvex::Serialization::TVectorSerializer;
using OrvexMathTest::CCountingCurve;
using OrvexMathTest::CWriteWith;
using OrvexMathTest::EFunctionKind;
using OrvexMathTest::FunctionClassCase;
using OrvexMathTest::LiveCounted;

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// A ring of the given size holding the curves y -> (t + 1) * y for t = 0, 1, ..., count - 1, and
// the default curve -1.
std::unique_ptr<CSweptCurvesFunction> MakeHistory(int capacity, int count)
{
    auto history = std::make_unique<CSweptCurvesFunction>();
    history->SetDefaultCurve(CConstantFunction(-1.0f));
    // Must come before the samples: without a ring AddCurve refuses each one, and a later change
    // of capacity would drop them.
    history->SetCapacity(capacity);
    for (int i = 0; i < count; ++i)
    {
        // Lives for one pass only, so the history has to keep its own clone. When count exceeds
        // capacity the oldest samples are overwritten: capacity 4 and count 6 leave t = 2 .. 5.
        const CCountingCurve curve(static_cast<float>(i + 1));
        // EXPECT is needed here, since ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(history->AddCurve(static_cast<float>(i), curve));
    }
    return history;
}

std::vector<float> Offsets()
{
    // Chosen for a full ring of 4 with samples one apart, which reaches back 3. So -3 is exactly
    // the oldest time, -4 lies before it, -2.5 falls between two samples and -1 falls on one.
    return {-inf, -4.0f, -3.0f, -2.5f, -1.5f, -1.0f, -0.5f, -0.0f, 0.0f, 2.0f, inf, nan};
}

std::vector<float> Ys()
{
    return {-2.0f, 0.0f, 0.5f, 3.0f};
}

void ExpectSameSurface(const IBinaryFunction& expected, const IBinaryFunction& actual,
                       const char* what)
{
    for (float x : Offsets())
        for (float y : Ys())
            EXPECT_TRUE(OrvexMathTest::SameValue(actual.Evaluate(x, y), expected.Evaluate(x, y)))
                << what << ": (" << x << ", " << y << ")";
}

TEST(SweptCurvesFunction, EveryStateIsCreatedFromItsIdAndSurvivesStorage)
{
    // The first row has no maker, as the state under test is the one the factory itself produces.
    // Seven samples in a ring of 4 overwrite the first three and leave t = 3 .. 6.
    const std::vector<FunctionClassCase> rows = {
        {"factory-made, without a ring", CSweptCurvesFunction::ClassId, EFunctionKind::Surface, {}},
        {"empty ring", CSweptCurvesFunction::ClassId, EFunctionKind::Surface,
         [] { return MakeHistory(4, 0).release(); }},
        {"partly filled", CSweptCurvesFunction::ClassId, EFunctionKind::Surface,
         [] { return MakeHistory(4, 2).release(); }},
        {"wrapped around", CSweptCurvesFunction::ClassId, EFunctionKind::Surface,
         [] { return MakeHistory(4, 7).release(); }},
    };
    for (const FunctionClassCase& row : rows)
        OrvexMathTest::ExpectFunctionClassRoundTrips(row);
}

TEST(SweptCurvesFunction, TheHistoryInterpolatesCurvesInTime)
{
    CSweptCurvesFunction history;
    EXPECT_EQ(history.Evaluate(-1.0f, 5.0f), 0.0f); // the default curve is constant 0
    history.SetCapacity(4);
    ASSERT_TRUE(history.AddCurve(0.0f, CCountingCurve(1.0f)));
    EXPECT_EQ(history.Evaluate(0.0f, 2.0f), 2.0f);
    EXPECT_EQ(history.Evaluate(-0.5f, 2.0f), 0.0f); // one sample serves no x < 0
    ASSERT_TRUE(history.AddCurve(1.0f, CCountingCurve(3.0f)));
    // Halfway between the two samples: 1 * 2 = 2 and 3 * 2 = 6 give 4.
    EXPECT_EQ(history.Evaluate(-0.5f, 2.0f), 4.0f);
    EXPECT_EQ(history.Evaluate(0.0f, 2.0f), 6.0f);
    EXPECT_EQ(history.Evaluate(-1.0f, 2.0f), 0.0f); // exactly the oldest time

    const auto wrapped = MakeHistory(4, 6); // keeps t = 2 .. 5, curves 3y .. 6y
    EXPECT_EQ(wrapped->Evaluate(0.0f, 1.0f), 6.0f);
    EXPECT_EQ(wrapped->Evaluate(-2.5f, 2.0f), 7.0f); // t = 2.5: 3.5 * 2
    // The newest time is 5, so this is exactly the oldest, t = 2. That end is excluded, and the
    // default -1 answers instead of 3 * 2 = 6.
    EXPECT_EQ(wrapped->Evaluate(-3.0f, 2.0f), -1.0f);
    EXPECT_EQ(wrapped->Evaluate(nan, 2.0f), -1.0f);
}

TEST(SweptCurvesFunction, TheHistoryOwnsClonesOfEverythingItHolds)
{
    // The count covers all live curves, so the test compares differences from this starting value.
    const int before = LiveCounted();
    {
        CSweptCurvesFunction history;
        history.SetCapacity(2);
        {
            CCountingCurve given(2.0f);
            ASSERT_TRUE(history.AddCurve(0.0f, given));
            history.SetDefaultCurve(given);
            // The three are the given curve, its clone in the ring and its clone as the default
            // curve.
            EXPECT_EQ(LiveCounted(), before + 3);
        }
        EXPECT_EQ(history.Evaluate(0.0f, 1.0f), 2.0f); // the given curve is gone, the clone stays
        // A sample must be strictly newer than the last one, and a repeated time 0 is not. The
        // temporary is gone by the next line, so a count of 2 shows that no clone of it was kept.
        EXPECT_FALSE(history.AddCurve(0.0f, CCountingCurve(5.0f)));
        EXPECT_EQ(LiveCounted(), before + 2);
        // A reused slot deletes its old curve.
        history.AddCurve(1.0f, CCountingCurve(3.0f));
        history.AddCurve(2.0f, CCountingCurve(4.0f));
        // The ring holds two, so the sample at time 2 took the slot of the one at time 0. Two
        // samples and the default curve remain.
        EXPECT_EQ(LiveCounted(), before + 3);
        history.SetDefaultCurve(history.GetDefaultCurve()); // itself: cloned before the delete
        EXPECT_EQ(history.Evaluate(-5.0f, 1.0f), 2.0f);
        history.SetCapacity(8);
        // A new capacity starts an empty ring: both samples are deleted and only the default curve
        // is left.
        EXPECT_EQ(LiveCounted(), before + 1);
        history.AddCurve(0.0f, CCountingCurve(1.0f));
        std::unique_ptr<IBinaryFunction> clone(history.Clone());
        // The history holds its default curve and one sample, and the clone holds its own copy of
        // each, 2 + 2.
        EXPECT_EQ(LiveCounted(), before + 4);
    }
    EXPECT_EQ(LiveCounted(), before);
}

TEST(SweptCurvesFunction, ARefusedSampleChangesNothing)
{
    const auto history = MakeHistory(4, 3);
    const int before = LiveCounted();
    // The newest time is 2, so these are an equal time, an earlier one and NaN. NaN compares false
    // with everything, so a check that only looks for time <= newest would let it in.
    for (float time : {2.0f, 0.5f, nan})
        EXPECT_FALSE(history->AddCurve(time, CCountingCurve(100.0f))) << time;
    EXPECT_EQ(LiveCounted(), before);
    EXPECT_EQ(history->GetPointsCount(), 3);
    EXPECT_EQ(history->Evaluate(0.0f, 1.0f), 3.0f);
    CSweptCurvesFunction noRing;
    EXPECT_FALSE(noRing.AddCurve(0.0f, CCountingCurve(1.0f)));
    EXPECT_EQ(noRing.GetPointsCount(), 0);
}

TEST(SweptCurvesFunction, AReadBackHistoryEvaluatesAndContinuesLikeTheOriginal)
{
    // The counts give an empty ring, a single sample, a partly filled ring and one that has
    // wrapped more than once.
    for (int count : {0, 1, 2, 9})
    {
        const auto original = MakeHistory(4, count);
        original->SetDuration(2.0f);
        CXmlDataObject xml("Root", 0);
        ASSERT_TRUE(original->Serialize(xml));
        CSweptCurvesFunction read;
        EXPECT_TRUE(read.DeSerialize(xml)) << count;
        EXPECT_EQ(read.GetDuration(), 2.0f);
        ExpectSameSurface(*original, read, "read back");
        // The samples have times 0 .. count - 1, so this is the first time both histories should
        // accept. With 9 samples it overwrites the oldest, which goes right only if the position
        // in the ring was restored as well.
        const float next = static_cast<float>(count);
        EXPECT_EQ(read.AddCurve(next, CCountingCurve(-4.0f)),
                  original->AddCurve(next, CCountingCurve(-4.0f)));
        ExpectSameSurface(*original, read, "read back, then one more sample");
    }
}

TEST(SweptCurvesFunction, TheRingCheckRefusesStatesThatDoNotHoldTogether)
{
    using CFloats = CSweptCurvesFunction::CFloatVector;
    using CCurves = CSweptCurvesFunction::CCurvesVector;
    const CCountingCurve curve(1.0f);
    struct Row
    {
        const char* name;
        std::function<void(CMemDataObject&)> tamper;
    };
    // Each row starts from a valid stored ring of 4 with 3 samples and overwrites some of its
    // entries, so the refusal can be traced to that one change.
    const Row rows[] = {
        {"mask 2 with 4 entries", [](CMemDataObject& s) { s.WriteInt("mask", 2); }},
        {"3 entries",
         [&](CMemDataObject& s)
         {
             CCurves curves(3);
             CFloats times(3);
             for (int i = 0; i < 3; ++i)
             {
                 // The address of a local object goes in, so the vector must not delete its
                 // elements. The cast is needed because the elements are pointers to non-const.
                 curves.data[i] = const_cast<CCountingCurve*>(&curve);
                 times.data[i] = static_cast<float>(i);
             }
             s.WriteObject("values", TVectorSerializer<CCurves>(curves, "value"));
             s.WriteObject("times", TVectorSerializer<CFloats>(times, "time"));
             // Matches the entry count, 3 - 1 = 2, so the fault left is that 3 is not a power of
             // two. An index masked with 2 can only be 0 or 2, and entry 1 would never be reached.
             s.WriteInt("mask", 2);
         }},
        {"a valid point without a curve",
         [&](CMemDataObject& s)
         {
             CCurves curves(4);
             curves.data[0] = const_cast<CCountingCurve*>(&curve);
             // With 3 points, slots 0 to 2 must hold curves, so this null is the fault. The null
             // in slot 3 is allowed, because that slot is not in use yet.
             curves.data[1] = nullptr;
             curves.data[2] = const_cast<CCountingCurve*>(&curve);
             curves.data[3] = nullptr;
             s.WriteObject("values", TVectorSerializer<CCurves>(curves, "value"));
         }},
        {"an unreadable curve",
         [](CMemDataObject& s)
         {
             s.WriteObject("values",
                           CWriteWith(
                               [](IWriteDataStream& list)
                               {
                                   // The third entry says it is not null but names no type, so
                                   // reading fails after two good curves. Those two must be freed
                                   // again, which the live count below checks.
                                   const CCountingCurve one(1.0f);
                                   return list.WriteInt("valueCount", 4) &&
                                          list.WriteObject("value0", CTypeSerializer(&one)) &&
                                          list.WriteObject("value1", CTypeSerializer(&one)) &&
                                          list.WriteObject("value2", CWriteWith(
                                                                         [](IWriteDataStream& m) {
                                                                             return m.WriteBool(
                                                                                 "isNull", false);
                                                                         })) &&
                                          list.WriteObject("value3", CTypeSerializer(nullptr));
                               }));
         }},
        {"huge count",
         [](CMemDataObject& s)
         {
             // The list announces 2147483647 entries and holds none, so the count alone must not
             // be taken as proof that the entries exist.
             s.WriteObject("values", CWriteWith([](IWriteDataStream& list)
                                                { return list.WriteInt("valueCount", INT_MAX); }));
         }},
        {"current index past the ring", [](CMemDataObject& s) { s.WriteInt("currentIndex", 9); }},
        {"more points than the ring", [](CMemDataObject& s) { s.WriteInt("pointsCount", 5); }},
    };
    for (const Row& row : rows)
    {
        const auto original = MakeHistory(4, 3);
        CMemDataObject stream;
        ASSERT_TRUE(original->Serialize(stream));
        row.tamper(stream);
        // Taken after the original has been built, so its own clones are part of the starting
        // value.
        const int before = LiveCounted();
        {
            CSweptCurvesFunction read;
            EXPECT_FALSE(read.DeSerialize(stream)) << row.name;
            EXPECT_EQ(read.GetCapacity(), 0) << row.name;
            EXPECT_EQ(read.GetPointsCount(), 0) << row.name;
            EXPECT_STREQ(read.GetDefaultCurve().GetClassId(), CConstantFunction::ClassId);
            // The stored default curve gives -1 and was left readable, yet 0 is expected: a
            // refused ring puts the whole object back into its initial state, default curve
            // included.
            for (float x : Offsets())
                EXPECT_EQ(read.Evaluate(x, 3.0f), 0.0f) << row.name << ", x = " << x;
            EXPECT_EQ(LiveCounted(), before) << row.name; // nothing read is kept
            EXPECT_FALSE(read.AddCurve(0.0f, curve)) << row.name;
            // A refused read must leave an object that still works. It has no ring, so the sample
            // above is rejected until this call provides one.
            read.SetCapacity(2);
            EXPECT_TRUE(read.AddCurve(0.0f, curve)) << row.name;
            EXPECT_TRUE(read.AddCurve(1.0f, CCountingCurve(3.0f))) << row.name;
            // Halfway between slopes 1 and 3.
            EXPECT_EQ(read.Evaluate(-0.5f, 1.0f), 2.0f) << row.name;
        }
        EXPECT_EQ(LiveCounted(), before) << row.name;
    }
}

TEST(SweptCurvesFunction, AnUnreadableDefaultCurveBecomesConstantZero)
{
    const auto original = MakeHistory(4, 2);
    CMemDataObject stream;
    ASSERT_TRUE(original->Serialize(stream));
    stream.WriteObject("defaultValue",
                       CWriteWith(
                           [](IWriteDataStream& member)
                           {
                               return member.WriteBool("isNull", false) &&
                                      member.WriteString("type",
                                                         "{99999999-0000-0000-0000-000000000000}");
                           }));
    // Removed so that the failed read below can be put down to the default curve alone; the last
    // block shows that a missing version does not fail by itself.
    stream.RemoveItem("version"); // not part of the answer for curves
    CSweptCurvesFunction read;
    EXPECT_FALSE(read.DeSerialize(stream));
    // The newest time is 1, so this offset lies before the oldest sample and the default curve
    // answers. Unlike a damaged ring, an unreadable default curve costs only itself: the samples
    // stay usable even though the read reports failure.
    EXPECT_EQ(read.Evaluate(-5.0f, 7.0f), 0.0f);
    EXPECT_EQ(read.Evaluate(0.0f, 1.0f), 2.0f); // the ring itself was fine

    CMemDataObject withoutVersion;
    ASSERT_TRUE(original->Serialize(withoutVersion));
    withoutVersion.RemoveItem("version");
    // Reads into the object that has just failed, so the zero curve left there must be replaced by
    // the stored -1.
    EXPECT_TRUE(read.DeSerialize(withoutVersion));
    EXPECT_EQ(read.Evaluate(-5.0f, 7.0f), -1.0f);
}

TEST(SweptCurvesFunction, ClonesAreDeepAndIndependent)
{
    const auto original = MakeHistory(4, 5);
    std::unique_ptr<IBinaryFunction> clone(original->Clone());
    ExpectSameSurface(*original, *clone, "clone");
    // The ring is full with t = 1 .. 4, so this overwrites a slot of the original. If the clone
    // shared its slots or curves, the value 5 expected below would change.
    ASSERT_TRUE(original->AddCurve(5.0f, CCountingCurve(100.0f)));
    original->SetDefaultCurve(CConstantFunction(7.0f));
    EXPECT_EQ(clone->Evaluate(0.0f, 1.0f), 5.0f);
    EXPECT_EQ(clone->Evaluate(-10.0f, 1.0f), -1.0f);
    // Deletes the curves of the original, so a clone that only copied pointers would now use freed
    // objects.
    original->Clear();
    EXPECT_EQ(clone->Evaluate(-0.5f, 2.0f), 9.0f); // t = 3.5: 4.5 * 2
}

TEST(SweptCurvesFunction, AClearedHistoryIsARinglessStateThatReadsBack)
{
    const auto history = MakeHistory(4, 3);
    history->Clear();
    EXPECT_EQ(history->GetCapacity(), 0);
    EXPECT_EQ(history->GetPointsCount(), 0);
    // With no samples there is no current slot, and -1 marks that.
    EXPECT_EQ(history->GetCurrentIndex(), -1);
    EXPECT_EQ(history->Evaluate(0.0f, 2.0f), -1.0f); // the default curve stays
    // Time 10 is later than any sample added before, so the refusal comes from the missing ring
    // and not from the order of times.
    EXPECT_FALSE(history->AddCurve(10.0f, CCountingCurve(1.0f)));
    CMemDataObject stream;
    ASSERT_TRUE(history->Serialize(stream));
    CSweptCurvesFunction read;
    // Having no ring is a valid stored state, so this read succeeds, whereas the damaged rings
    // above report failure.
    EXPECT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(read.Evaluate(0.0f, 2.0f), -1.0f);
}

} // namespace
