/*
 * Tests the stored form of a vector: an item count, followed by items numbered from 0 under a
 * common prefix. Vectors of floats and of curves are written with TVectorSerializer and read back
 * in two ways: TDynamicVectorDeSerializer sizes the vector from the stream, while
 * TVectorDeSerializer fills the elements that are already there. Several tests build incomplete
 * streams by hand to pin down what the vector holds after a failed read.
 */
#include "core/Core/TDynamicVector.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TDynamicVectorDeSerializer.h"
#include "core/Serialization/TRuntimeDeSerializer.h"
#include "core/Serialization/TVectorDeSerializer.h"
#include "core/Serialization/TVectorSerializer.h"
#include "math/IFunction.h"
#include "math/TFunction.h"
#include "tests/math/combinations/CountingFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{

using namespace Orvex::Serialization;
using Orvex::Core::CStepGrowthStrategy;
using Orvex::Core::TDynamicVector;
using Orvex::Core::TEqualOperatorCopier;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::IFunction;
using OrvexMathTest::CCountingCurve;
using OrvexMathTest::CWriteWith;
using OrvexMathTest::LiveCounted;

using CFloats = TDynamicVector<float, CStepGrowthStrategy, TEqualOperatorCopier>;
using CCurves = TDynamicVector<const IFunction*, CStepGrowthStrategy, TEqualOperatorCopier>;
using CCurveReaders =
    TDynamicVector<TRuntimeDeSerializer<IFunction>, CStepGrowthStrategy, TEqualOperatorCopier>;

// The vector is constructed with its final count, so the values can be written straight into data
// by index.
CFloats Floats(std::initializer_list<float> values)
{
    CFloats vector(static_cast<int>(values.size()));
    int i = 0;
    for (float v : values)
        vector.data[i++] = v;
    return vector;
}

TEST(VectorListForm, FloatsAreWrittenAsCountAndIndexedFloatItems)
{
    // Eleven values, so that the last index has two digits. Names are not padded: value1 and
    // value10 exist, value01 does not.
    const CFloats values =
        Floats({0.5f, -2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f});
    CMemDataObject stream;
    EXPECT_TRUE(TVectorSerializer<CFloats>(values, "value").Serialize(stream));
    int count = 0;
    float value = 0.0f;
    EXPECT_TRUE(stream.ReadInt("valueCount", count));
    EXPECT_EQ(count, 11);
    EXPECT_TRUE(stream.ReadFloat("value1", value));
    EXPECT_EQ(value, -2.0f);
    EXPECT_TRUE(stream.ReadFloat("value10", value));
    EXPECT_EQ(value, 11.0f);
    EXPECT_FALSE(stream.HasItem("value01"));
    EXPECT_FALSE(stream.HasItem("value11"));
    // The count and the eleven items.
    EXPECT_EQ(stream.GetCount(), 12);

    CFloats read;
    EXPECT_TRUE(TDynamicVectorDeSerializer<CFloats>(read, "value").DeSerialize(stream));
    ASSERT_EQ(read.count, 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(read.data[i], values.data[i]) << i;
}

TEST(VectorListForm, AnEmptyListIsItsCountAlone)
{
    const CFloats empty;
    CXmlDataObject xml("Root", 0);
    EXPECT_TRUE(TVectorSerializer<CFloats>(empty, "time").Serialize(xml));
    char* text = nullptr;
    ASSERT_TRUE(xml.SaveToString(text));
    EXPECT_NE(std::string(text).find("<timeCount>0</timeCount>"), std::string::npos) << text;
    // SaveToString allocates the text and the caller has to free it as an array.
    delete[] text;

    // Starts with two elements, so a count of 0 has to empty the vector and not just leave it
    // alone.
    CFloats read = Floats({1.0f, 2.0f});
    EXPECT_TRUE(TDynamicVectorDeSerializer<CFloats>(read, "time").DeSerialize(xml));
    EXPECT_EQ(read.count, 0);
}

TEST(VectorListForm, AMissingOrNegativeCountLeavesTheVectorAsItWas)
{
    // Without a usable count the reader gives up before it touches the vector, even though value0
    // is there to be read.
    for (bool negative : {false, true})
    {
        CMemDataObject stream;
        if (negative)
            stream.WriteInt("valueCount", -3);
        stream.WriteFloat("value0", 9.0f);
        CFloats read = Floats({1.0f, 2.0f});
        EXPECT_FALSE(TDynamicVectorDeSerializer<CFloats>(read, "value").DeSerialize(stream));
        ASSERT_EQ(read.count, 2);
        EXPECT_EQ(read.data[0], 1.0f);
    }
}

TEST(VectorListForm, AStoredCountNeverSizesMoreThanTheItemsThatArePresent)
{
    struct Row
    {
        const char* name;
        int count;
        int present; // items value0 .. value(present - 1)
        int expectedCount;
    };
    // The resulting count is the number of items found from index 0 on, and the read fails because
    // the stored count promised more. A count of 5 with 3 items gives 3 elements.
    const Row rows[] = {
        {"count beyond the items", 5, 3, 3},
        {"huge count", INT_MAX, 2, 2},
        {"gap at the start", 4, 0, 0},
    };
    for (const Row& row : rows)
    {
        CMemDataObject stream;
        stream.WriteInt("valueCount", row.count);
        for (int i = 0; i < row.present; ++i)
            stream.WriteFloat(("value" + std::to_string(i)).c_str(), static_cast<float>(i) + 0.5f);
        CFloats read;
        EXPECT_FALSE(TDynamicVectorDeSerializer<CFloats>(read, "value").DeSerialize(stream))
            << row.name;
        ASSERT_EQ(read.count, row.expectedCount) << row.name;
        // Memory must follow the items found and not the stored number: with INT_MAX stored and
        // two items present, the capacity may be 3 at most.
        EXPECT_LE(read.capacity, row.present + 1) << row.name;
        for (int i = 0; i < read.count; ++i)
            EXPECT_EQ(read.data[i], static_cast<float>(i) + 0.5f) << row.name;
    }
}

TEST(VectorListForm, AnItemOfAnotherTypeFailsTheMemoryForm)
{
    CMemDataObject stream;
    stream.WriteInt("valueCount", 2);
    stream.WriteFloat("value0", 1.0f);
    // The memory stream keeps the type of a value, so an int is not accepted as a float. The
    // element read before it stays, which leaves a count of 1.
    stream.WriteInt("value1", 2);
    CFloats read;
    EXPECT_FALSE(TDynamicVectorDeSerializer<CFloats>(read, "value").DeSerialize(stream));
    EXPECT_EQ(read.count, 1);
}

TEST(VectorListForm, AFixedVectorReadsEveryElementItHasAndKeepsItsCount)
{
    CMemDataObject stream;
    // The stored count of 1 neither shrinks the vector nor ends the read, since value2 is still
    // picked up.
    stream.WriteInt("valueCount", 1);
    stream.WriteFloat("value0", 5.0f);
    stream.WriteFloat("value2", 7.0f);
    CFloats read = Floats({1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(TVectorDeSerializer<CFloats>(read, "value").DeSerialize(stream));
    ASSERT_EQ(read.count, 3);
    EXPECT_EQ(read.data[0], 5.0f);
    EXPECT_EQ(read.data[1], 2.0f); // missing: untouched
    EXPECT_EQ(read.data[2], 7.0f); // read although an earlier element failed
}

TEST(VectorListForm, CurvesTravelAsTypedMembersAndNullsStayNull)
{
    const int before = LiveCounted();
    {
        const CCountingCurve doubling(2.0f);
        CCurves curves(3);
        // The vector holds plain pointers: one to a local, one null and one to a shared instance.
        curves.data[0] = &doubling;
        curves.data[1] = nullptr;
        curves.data[2] = Orvex::Math::TFunction<&FunctionsLibrary::Negate>::GetInstance();
        CXmlDataObject xml("Root", 0);
        EXPECT_TRUE(xml.WriteObject("curves", TVectorSerializer<CCurves>(curves, "item")));

        // Each element is a reader of its own that creates the curve of the stored class and hands
        // it out through GetObject.
        CCurveReaders readers;
        TDynamicVectorDeSerializer<CCurveReaders> list(readers, "item");
        EXPECT_TRUE(xml.ReadObject("curves", list));
        ASSERT_EQ(readers.count, 3);
        ASSERT_NE(readers.data[0].GetObject(), nullptr);
        EXPECT_EQ(readers.data[0].GetObject()->Evaluate(4.0f), 8.0f);
        EXPECT_EQ(readers.data[1].GetObject(), nullptr);
        EXPECT_EQ(readers.data[2].GetObject()->Evaluate(4.0f), -4.0f);
        // The curves that were read belong to the test, so it deletes them by hand. For the null
        // at index 1 the delete does nothing.
        for (int i = 0; i < readers.count; ++i)
            delete readers.data[i].GetObject();
    }
    // The local curve has left its scope and its copy has been deleted, so the count is back at
    // its start.
    EXPECT_EQ(LiveCounted(), before);
}

} // namespace
