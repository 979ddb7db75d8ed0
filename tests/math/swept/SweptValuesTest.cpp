/*
 * Builds CSweptValues rings of timed points and checks what they return for offsets counted from
 * the newest point. Zero and positive offsets give the newest value, negative ones interpolate
 * between neighbouring points, and a time at or before the oldest kept point gives the default
 * value. MakeHistory fills a ring and Offsets lists shared probe positions, which lets a read-back
 * or cloned history be compared with its source. Later tests write a state into a data object, in
 * some cases alter it, and read it into a fresh object. A ring has to be set with SetCapacity
 * before AddPoint accepts anything.
 */
#include "core/Core/TDynamicVector.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TVectorSerializer.h"
#include "math/CSweptValues.h"
#include "math/SweptRing.h"
#include "tests/math/FunctionClassRoundTrip.h"
#include "tests/math/combinations/CountingFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace
{

using namespace Orvex::Math;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CXmlDataObject;
using Orvex::Serialization::TVectorSerializer;
using OrvexMathTest::EFunctionKind;
using OrvexMathTest::FunctionClassCase;

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
// Lies outside the values that Tenfold and Same give for the times used here, which start at 0, so
// seeing -99 in a result means the lookup fell back to the default.
constexpr float kDefault = -99.0f;

// A ring of the given size holding points (t, value(t)) for t = 0, 1, ..., count - 1.
std::unique_ptr<CSweptValues> MakeHistory(int capacity, int count, float (*value)(float))
{
    // The capacity must be set before the loop, because AddPoint refuses points while there is no
    // ring. With more points than capacity the oldest are overwritten: 11 points in a ring of 4
    // leave t = 7, 8, 9 and 10, with the newest at index 10 & 3 = 2.
    auto history = std::make_unique<CSweptValues>();
    history->SetDefaultValue(kDefault);
    history->SetCapacity(capacity);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(history->AddPoint(static_cast<float>(i), value(static_cast<float>(i))));
    return history;
}

// Keeps values apart from times, so a mix-up of the two arrays shows: half a second before t = 2
// the answer is 15, not 1.5.
float Tenfold(float t)
{
    return 10.0f * t;
}

// With value equal to time, an expected result is simply the newest time plus the offset, for
// example 4 - 2.5 = 1.5.
float Same(float t)
{
    return t;
}

// Probes for comparing two histories. For points one second apart the whole numbers fall on points
// and the fractions between them; -1e-6 and -0.0 sit at the border between looking back and taking
// the newest value.
std::vector<float> Offsets()
{
    return {-inf,  -9.0f,  -4.0f,  -3.0f, -2.75f, -2.5f, -2.0f,  -1.5f, -1.0f,
            -0.5f, -0.25f, -1e-6f, -0.0f, 0.0f,   0.5f,  100.0f, inf,   nan};
}

TEST(SweptValues, EveryStateIsCreatedFromItsIdAndSurvivesStorage)
{
    // An empty last field leaves the creation to the class id alone. The other rows hand over a
    // raw pointer through release(), so whoever calls the lambda owns the object. The last row has
    // its newest point at index 2 and its oldest at index 3, so the stored order differs from the
    // time order.
    const std::vector<FunctionClassCase> rows = {
        {"factory-made, without a ring", CSweptValues::ClassId, EFunctionKind::Curve, {}},
        {"empty ring", CSweptValues::ClassId, EFunctionKind::Curve,
         [] { return MakeHistory(4, 0, Same).release(); }},
        {"partly filled", CSweptValues::ClassId, EFunctionKind::Curve,
         [] { return MakeHistory(8, 3, Tenfold).release(); }},
        {"wrapped around", CSweptValues::ClassId, EFunctionKind::Curve,
         [] { return MakeHistory(4, 11, Tenfold).release(); }},
    };
    for (const FunctionClassCase& row : rows)
        OrvexMathTest::ExpectFunctionClassRoundTrips(row);
}

TEST(SweptValues, CapacityIsAPowerOfTwoTheReadBackCheckAccepts)
{
    // Requests are raised to at least 2 and then rounded up to a power of two, so 5 becomes 8 and
    // 64 stays 64. The limit is 1 << 30, the largest power of two an int holds; beyond it the
    // result is smaller than the request.
    const std::pair<int, int> rows[] = {{INT_MIN, 2},
                                        {-5, 2},
                                        {0, 2},
                                        {1, 2},
                                        {2, 2},
                                        {3, 4},
                                        {5, 8},
                                        {7, 8},
                                        {64, 64},
                                        {100, 128},
                                        {1000, 1024},
                                        {(1 << 30) + 1, 1 << 30},
                                        {INT_MAX, 1 << 30}};
    for (const auto& [requested, expected] : rows)
        EXPECT_EQ(SweptRing::CapacityFor(requested), expected) << requested;

    CSweptValues history;
    // One object goes through all three sizes. A request of 0 still makes a ring, of 2 entries.
    for (int requested : {0, 3, 100})
    {
        history.SetCapacity(requested);
        EXPECT_EQ(history.GetCapacity(), SweptRing::CapacityFor(requested));
        // With a power-of-two capacity, masking an index does the wrapping: for capacity 4 the
        // mask is 3, and (3 + 1) & 3 is 0 again.
        EXPECT_EQ(history.GetMask(), history.GetCapacity() - 1);
        // An index of -1 goes with a count of 0 and marks a ring that has no newest point yet. The
        // read-back check holds the two to this pairing.
        EXPECT_EQ(history.GetCurrentIndex(), -1);
        EXPECT_EQ(history.GetPointsCount(), 0);
    }
}

TEST(SweptValues, WithoutPointsEveryOffsetGivesTheDefault)
{
    CSweptValues history;
    history.SetDefaultValue(kDefault);
    for (float x : Offsets())
        EXPECT_EQ(history.Evaluate(x), kDefault) << x;
    EXPECT_FALSE(history.AddPoint(0.0f, 1.0f)); // no ring yet
    // From here there is a ring but no point in it, a different state from the one above that must
    // give the same answers.
    history.SetCapacity(4);
    for (float x : Offsets())
        EXPECT_EQ(history.Evaluate(x), kDefault) << x;
}

TEST(SweptValues, ASinglePointServesOnlyOffsetsFromZeroOn)
{
    // No default is set, so the 0.0f expected below is the initial default value.
    CSweptValues history;
    history.SetCapacity(4);
    // The point's time is 5, yet offset 0 finds it: offsets count from the newest point and not
    // from time zero. A negative offset has no second point to interpolate with and gets the
    // default.
    ASSERT_TRUE(history.AddPoint(5.0f, 7.0f));
    EXPECT_EQ(history.Evaluate(0.0f), 7.0f);
    EXPECT_EQ(history.Evaluate(3.0f), 7.0f);
    EXPECT_EQ(history.Evaluate(-0.5f), 0.0f);
    EXPECT_EQ(history.Evaluate(nan), 0.0f); // a NaN offset counts as negative
}

TEST(SweptValues, OffsetsInterpolateBetweenPointsAndStopAtTheOldest)
{
    struct Row
    {
        const char* name;
        int count; // points at t = 0 .. count - 1 in a ring of 4
        float (*value)(float);
        float x;
        float expected;
    };
    // Take "half back": the newest of three points is at t = 2, so -0.5 asks for t = 1.5, halfway
    // between 10 and 20, which is 15. The oldest point serves only as the lower end of an
    // interval; asking for exactly its time gives the default.
    const Row rows[] = {
        {"newest", 3, Tenfold, 0.0f, 20.0f},
        {"future", 3, Tenfold, 10.0f, 20.0f},
        {"+inf", 3, Tenfold, inf, 20.0f},
        {"half back", 3, Tenfold, -0.5f, 15.0f},
        {"on a point", 3, Tenfold, -1.0f, 10.0f},
        {"between the oldest two", 3, Tenfold, -1.5f, 5.0f},
        {"exactly the oldest time", 3, Tenfold, -2.0f, kDefault},
        {"before the oldest", 3, Tenfold, -3.0f, kDefault},
        {"-inf", 3, Tenfold, -inf, kDefault},
        {"NaN", 3, Tenfold, nan, kDefault},
        // Five points in a ring of four: the point at t = 0 was dropped.
        {"wrapped, between", 5, Same, -2.5f, 1.5f},
        {"wrapped, just after the oldest", 5, Same, -2.75f, 1.25f},
        {"wrapped, exactly the oldest time", 5, Same, -3.0f, kDefault},
        {"wrapped, the dropped point's time", 5, Same, -4.0f, kDefault},
        // Eleven points: the ring went round almost three times.
        {"wrapped thrice, newest", 11, Same, 0.0f, 10.0f},
        {"wrapped thrice, between", 11, Same, -0.25f, 9.75f},
        {"wrapped thrice, oldest two", 11, Same, -2.5f, 7.5f},
        {"wrapped thrice, exactly the oldest", 11, Same, -3.0f, kDefault},
    };
    for (const Row& row : rows)
    {
        const auto history = MakeHistory(4, row.count, row.value);
        // Exact comparison works because these times and values are whole numbers or multiples of
        // a quarter, which a float holds without rounding.
        EXPECT_EQ(history->Evaluate(row.x), row.expected) << row.name;
    }
    const auto wrapped = MakeHistory(4, 5, Same);
    // The count stops at the ring's capacity, and the rate comes from the points still held: 3
    // intervals from t = 1 to t = 4 make 1 per second.
    EXPECT_EQ(wrapped->GetPointsCount(), 4);
    EXPECT_EQ(wrapped->GetPointsPerSecond(), 1.0f);
}

TEST(SweptValues, UnevenSpacingAndStaleRatesStillFindTheRightPoints)
{
    // Wide gaps then a dense run: the guess from the average rate is far off for old times.
    const float times[] = {0.0f, 10.0f, 10.1f, 10.2f, 10.3f, 10.4f, 10.5f, 10.6f};
    CSweptValues history;
    history.SetDefaultValue(kDefault);
    history.SetCapacity(8);
    for (float t : times)
        ASSERT_TRUE(history.AddPoint(t, t * 2.0f));
    // The rate is about 0.66 points per second. For an offset of -0.6 that suggests less than one
    // point back, while the point at t = 10.0 lies six back, so the lookup has to walk on from its
    // first guess.
    EXPECT_EQ(history.GetPointsPerSecond(), 7.0f / 10.6f);
    for (float x : {-0.05f, -0.3f, -0.6f, -5.0f, -10.5f})
    {
        const float t = 10.6f + x;
        EXPECT_NEAR(history.Evaluate(x), 2.0f * t, 1e-4f) << x;
    }
    // 10.6f - 10.6f is exactly 0, the oldest time, so this is the default and not the point's own
    // value.
    EXPECT_EQ(history.Evaluate(-10.6f), kDefault);
}

TEST(SweptValues, ASampleThatDoesNotAdvanceTimeIsRefusedWithoutChange)
{
    const auto history = MakeHistory(4, 3, Tenfold);
    const float before = history->Evaluate(-0.5f);
    // The newest point is at t = 2, so this tries an equal time, an earlier one, minus infinity
    // and NaN. Held times have to rise strictly; two equal ones would leave an interval of zero
    // length to interpolate over.
    for (float time : {2.0f, 1.0f, -inf, nan})
    {
        EXPECT_FALSE(history->AddPoint(time, 1000.0f)) << time;
        EXPECT_EQ(history->GetPointsCount(), 3) << time;
        EXPECT_EQ(history->GetCurrentIndex(), 2) << time;
        EXPECT_EQ(history->Evaluate(0.0f), 20.0f) << time;
        EXPECT_EQ(history->Evaluate(-0.5f), before) << time;
    }
}

TEST(SweptValues, TheRateIsPointsOverTheSpanOfTheRing)
{
    CSweptValues history;
    history.SetCapacity(8);
    history.AddPoint(0.0f, 0.0f);
    EXPECT_EQ(history.GetPointsPerSecond(), 0.0f);
    history.AddPoint(0.5f, 0.0f);
    history.AddPoint(1.5f, 0.0f);
    // Three points enclose two intervals, and those span 1.5 seconds. The five free entries of the
    // ring do not count, and a single point above gives 0 because it spans no time.
    EXPECT_EQ(history.GetPointsPerSecond(), 2.0f / 1.5f);
}

TEST(SweptValues, DurationIgnoresNaN)
{
    CSweptValues history;
    history.SetDuration(2.5f);
    history.SetDuration(nan);
    EXPECT_EQ(history.GetDuration(), 2.5f);
}

TEST(SweptValues, AReadBackHistoryEvaluatesAndContinuesLikeTheOriginal)
{
    // The counts stand for an empty ring, a single point, a partly filled ring and one that has
    // wrapped: 9 points in 4 entries leave t = 5 to 8, with the newest at index 0.
    for (int count : {0, 1, 3, 9})
    {
        const auto original = MakeHistory(4, count, Tenfold);
        original->SetDuration(3.0f);
        CXmlDataObject xml("Root", 0);
        ASSERT_TRUE(original->Serialize(xml));
        CSweptValues read;
        EXPECT_TRUE(read.DeSerialize(xml)) << count;
        EXPECT_EQ(read.GetDuration(), 3.0f);
        EXPECT_EQ(read.GetDefaultValue(), kDefault);
        for (float x : Offsets())
            EXPECT_TRUE(OrvexMathTest::SameValue(read.Evaluate(x), original->Evaluate(x)))
                << count << " points, x = " << x;
        // The next sample is taken (or refused) alike, and both then agree again.
        const float next = count == 0 ? 0.0f : static_cast<float>(count);
        EXPECT_EQ(read.AddPoint(next, 5.0f), original->AddPoint(next, 5.0f));
        // The same time a second time does not advance, so both objects must refuse it and keep
        // the value 5 from the line above.
        EXPECT_EQ(read.AddPoint(next, 6.0f), original->AddPoint(next, 6.0f));
        for (float x : Offsets())
            EXPECT_TRUE(OrvexMathTest::SameValue(read.Evaluate(x), original->Evaluate(x)))
                << count << " points plus one, x = " << x;
    }
}

TEST(SweptValues, AStoredStateIsWrittenWholeInRingOrder)
{
    const auto history = MakeHistory(4, 5, Same);
    CMemDataObject stream;
    ASSERT_TRUE(history->Serialize(stream));
    // Each variable starts at a value other than the one expected, so a read that leaves it
    // untouched is noticed.
    int version = 0, currentIndex = -2, mask = 0, pointsCount = 0;
    EXPECT_TRUE(stream.ReadInt("version", version));
    EXPECT_EQ(version, 1);
    EXPECT_TRUE(stream.ReadInt("currentIndex", currentIndex));
    EXPECT_EQ(currentIndex, 0); // the fifth point overwrote position 0
    EXPECT_TRUE(stream.ReadInt("mask", mask));
    EXPECT_EQ(mask, 3);
    EXPECT_TRUE(stream.ReadInt("pointsCount", pointsCount));
    EXPECT_EQ(pointsCount, 4);
    float defaultValue = 0.0f;
    EXPECT_TRUE(stream.ReadFloat("defaultValue", defaultValue));
    EXPECT_EQ(defaultValue, kDefault);
}

// A written history with one of its items replaced.
using CFloats = CSweptValues::CFloatVector;

// The numbers rise from 0, so the same vector can stand in for values and for times without
// breaking the order of times.
CFloats Floats(int count)
{
    CFloats vector(count);
    for (int i = 0; i < count; ++i)
        vector.data[i] = static_cast<float>(i);
    return vector;
}

TEST(SweptValues, TheRingCheckRefusesStatesThatDoNotHoldTogether)
{
    struct Row
    {
        const char* name;
        std::function<void(CMemDataObject&)> tamper;
    };
    // Each change is applied to a stored state with 4 entries, mask 3, current index 2 and 3
    // points. A state holds together when both vectors have the same power-of-two length of at
    // least 2, the mask is that length minus 1, the count is between 0 and the length, and the
    // index is inside the ring, or -1 exactly when the count is 0.
    const Row rows[] = {
        {"mask 2 with 4 entries", [](CMemDataObject& s) { s.WriteInt("mask", 2); }},
        {"mask INT_MAX", [](CMemDataObject& s) { s.WriteInt("mask", INT_MAX); }},
        {"3 entries",
         [](CMemDataObject& s)
         {
             const CFloats three = Floats(3);
             s.WriteObject("values", TVectorSerializer<CFloats>(three, "value"));
             s.WriteObject("times", TVectorSerializer<CFloats>(three, "time"));
             // This mask does equal the length minus 1, so only the length can be refused: masking
             // with 2 reaches entries 0 and 2 but not 1.
             s.WriteInt("mask", 2);
         }},
        {"1 entry",
         [](CMemDataObject& s)
         {
             const CFloats one = Floats(1);
             s.WriteObject("values", TVectorSerializer<CFloats>(one, "value"));
             s.WriteObject("times", TVectorSerializer<CFloats>(one, "time"));
             s.WriteInt("mask", 0);
         }},
        {"times shorter than values",
         [](CMemDataObject& s)
         {
             const CFloats two = Floats(2);
             s.WriteObject("times", TVectorSerializer<CFloats>(two, "time"));
         }},
        {"values missing", [](CMemDataObject& s) { s.RemoveItem("values"); }},
        {"an element missing",
         [](CMemDataObject& s)
         {
             // Writes the list by hand in the layout of a stored vector, a count followed by
             // numbered elements, and leaves out value2.
             s.WriteObject("values", OrvexMathTest::CWriteWith(
                                         [](auto& list)
                                         {
                                             return list.WriteInt("valueCount", 4) &&
                                                    list.WriteFloat("value0", 1.0f) &&
                                                    list.WriteFloat("value1", 1.0f) &&
                                                    list.WriteFloat("value3", 1.0f);
                                         }));
         }},
        {"huge count, few elements",
         [](CMemDataObject& s)
         {
             // Sizing a vector from this count before looking for the elements would ask for about
             // 8 GB of floats.
             s.WriteObject("values", OrvexMathTest::CWriteWith(
                                         [](auto& list) {
                                             return list.WriteInt("valueCount", INT_MAX) &&
                                                    list.WriteFloat("value0", 1.0f);
                                         }));
         }},
        {"current index past the ring", [](CMemDataObject& s) { s.WriteInt("currentIndex", 4); }},
        {"current index below -1", [](CMemDataObject& s) { s.WriteInt("currentIndex", -2); }},
        {"more points than the ring", [](CMemDataObject& s) { s.WriteInt("pointsCount", 5); }},
        {"negative points", [](CMemDataObject& s) { s.WriteInt("pointsCount", -1); }},
        {"points without a newest one", [](CMemDataObject& s) { s.WriteInt("currentIndex", -1); }},
        {"a newest point without points", [](CMemDataObject& s) { s.WriteInt("pointsCount", 0); }},
    };
    for (const Row& row : rows)
    {
        const auto original = MakeHistory(4, 3, Tenfold);
        CMemDataObject stream;
        ASSERT_TRUE(original->Serialize(stream));
        row.tamper(stream);
        CSweptValues read;
        EXPECT_FALSE(read.DeSerialize(stream)) << row.name;
        EXPECT_EQ(read.GetCapacity(), 0) << row.name;
        EXPECT_EQ(read.GetPointsCount(), 0) << row.name;
        EXPECT_EQ(read.GetCurrentIndex(), -1) << row.name;
        // The stream carries -99 as the default, so 0 shows that a refused state leaves none of
        // its default value behind either.
        EXPECT_EQ(read.GetDefaultValue(), 0.0f) << row.name;
        for (float x : Offsets())
            EXPECT_EQ(read.Evaluate(x), 0.0f) << row.name << ", x = " << x;
        // No ring, so no sample; a new ring takes samples again.
        EXPECT_FALSE(read.AddPoint(10.0f, 1.0f)) << row.name;
        read.SetCapacity(2);
        EXPECT_TRUE(read.AddPoint(10.0f, 1.0f)) << row.name;
        EXPECT_TRUE(read.AddPoint(11.0f, 3.0f)) << row.name;
        // Halfway between 1 at t = 10 and 3 at t = 11 is 2, which shows the object works normally
        // after the failed read.
        EXPECT_EQ(read.Evaluate(-0.5f), 2.0f) << row.name;
    }
}

TEST(SweptValues, AMissingVersionFailsTheReadButKeepsTheRing)
{
    const auto original = MakeHistory(4, 3, Tenfold);
    CMemDataObject stream;
    ASSERT_TRUE(original->Serialize(stream));
    stream.RemoveItem("version");
    CSweptValues read;
    // A false result does not by itself mean an empty history: here the ring is read and usable,
    // unlike after a state that fails the ring check.
    EXPECT_FALSE(read.DeSerialize(stream));
    EXPECT_EQ(read.Evaluate(-0.5f), 15.0f);
}

TEST(SweptValues, AStoredRateOfAnyValueOnlyMovesTheSearchStart)
{
    const auto original = MakeHistory(8, 13, Tenfold);
    // The rate is only a hint for where the search begins, so none of these may change a result.
    // In C++ converting NaN or 1e30 to an int is undefined, so a start position made from the rate
    // has to be bounded before it becomes an index.
    for (float rate : {nan, inf, -inf, -1e30f, 1e30f, 0.0f, -3.0f, 1e-30f})
    {
        CMemDataObject stream;
        ASSERT_TRUE(original->Serialize(stream));
        stream.WriteFloat("pointsPerSecond", rate);
        CSweptValues read;
        ASSERT_TRUE(read.DeSerialize(stream)) << rate;
        for (float x : Offsets())
            EXPECT_TRUE(OrvexMathTest::SameValue(read.Evaluate(x), original->Evaluate(x)))
                << "rate " << rate << ", x = " << x;
    }
}

TEST(SweptValues, ClonesAreIndependent)
{
    const auto original = MakeHistory(4, 6, Tenfold);
    std::unique_ptr<IFunction> clone(original->Clone());
    for (float x : Offsets())
        EXPECT_TRUE(OrvexMathTest::SameValue(clone->Evaluate(x), original->Evaluate(x))) << x;
    // The clone must hold its own arrays. This point overwrites the entry for t = 2 in the
    // original, while the clone keeps t = 5 with value 50 as its newest.
    ASSERT_TRUE(original->AddPoint(6.0f, 1000.0f));
    EXPECT_EQ(original->Evaluate(0.0f), 1000.0f);
    EXPECT_EQ(clone->Evaluate(0.0f), 50.0f);
    EXPECT_EQ(clone->Evaluate(-0.5f), 45.0f);
}

} // namespace
