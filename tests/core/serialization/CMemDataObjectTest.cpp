/*
 * Checks CMemDataObject, a store of named and typed items in memory, and CDataBuffer, which holds
 * one typed value. The store plays two parts: it is the object under test, and it is the stream
 * that others are serialized into. Tests can therefore inspect the written form item by item, or
 * build a broken one by hand and read it back. A read that finds no item of the right name and
 * type answers false and leaves its output alone. Texts and blocks that are read out become the
 * caller's.
 */
#include "TestObjects.h"

#include "core/Runtime/CObjectsFactory.h"
#include "core/Serialization/CDataBuffer.h"
#include "core/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Orvex::Serialization;
using OrvexTest::CAllTypes;
using OrvexTest::TakeBlock;
using OrvexTest::TakeText;

namespace
{

// Writes an arbitrary "type" and "value" pair, as a damaged or hostile memory form would.
struct CRawBuffer : ISerialize
{
    int type = 0;
    std::vector<unsigned char> bytes;
    bool writeType = true;
    bool writeValue = true;
    // Puts an int item where a block is expected, so the name is found but with the wrong type. It
    // has no effect when writeValue is false.
    bool valueAsInt = false;

    bool Serialize(IWriteDataStream& stream) const override
    {
        if (writeType)
            stream.WriteInt("type", type);
        if (writeValue && valueAsInt)
            stream.WriteInt("value", 7);
        else if (writeValue)
            stream.WriteData("value", bytes.data(), static_cast<int>(bytes.size()));
        return true;
    }
};

// Writes an item before it reports failure, so a test can tell whether its answer reaches the
// caller of WriteObject.
struct CFailingObject : ISerialize
{
    bool Serialize(IWriteDataStream& stream) const override
    {
        stream.WriteInt("partial", 1);
        return false;
    }
};

CRawBuffer Raw(int type, std::vector<unsigned char> bytes)
{
    CRawBuffer raw;
    raw.type = type;
    // The bytes came in by value, so moving them saves a second copy.
    raw.bytes = std::move(bytes);
    return raw;
}

} // namespace

TEST(CMemDataObjectTest, ReadsAreTypedAndLeaveTheOutputOnMismatch)
{
    CMemDataObject memory;
    ASSERT_TRUE(memory.WriteInt("n", 3));
    float f = 9.5f;
    EXPECT_FALSE(memory.ReadFloat("n", f));
    EXPECT_EQ(9.5f, f);
    char* text = nullptr;
    EXPECT_FALSE(memory.ReadString("n", text));
    EXPECT_EQ(nullptr, text);
    int n = 0;
    EXPECT_TRUE(memory.ReadInt("n", n));
    EXPECT_EQ(3, n);
    EXPECT_FALSE(memory.ReadInt("missing", n));
    EXPECT_FALSE(memory.ReadInt("N", n)) << "names are case-sensitive";
    EXPECT_EQ(3, n);
}

TEST(CMemDataObjectTest, NullStringIsAnItemThatReadsBackAsNull)
{
    CMemDataObject memory;
    ASSERT_TRUE(memory.WriteString("s", nullptr));
    EXPECT_TRUE(memory.HasItem("s"));
    // A start value other than null shows that the read itself sets null; a read that left the
    // pointer alone would be noticed.
    char* text = reinterpret_cast<char*>(1);
    ASSERT_TRUE(memory.ReadString("s", text));
    EXPECT_EQ(nullptr, text);
}

TEST(CMemDataObjectTest, WritingANameAgainReplacesTheItemAndRemovingIsAlwaysTrue)
{
    CMemDataObject memory;
    memory.WriteInt("a", 1);
    memory.WriteString("a", "text");
    EXPECT_EQ(1, memory.GetCount());
    int n = 0;
    // The new item replaces the type as well as the value, so the old int can no longer be read.
    EXPECT_FALSE(memory.ReadInt("a", n));
    char* text = nullptr;
    ASSERT_TRUE(memory.ReadString("a", text));
    EXPECT_EQ("text", TakeText(text));

    EXPECT_TRUE(memory.RemoveItem("not there"));
    EXPECT_TRUE(memory.RemoveItem("a"));
    EXPECT_FALSE(memory.HasItem("a"));
    memory.WriteBool("b", true);
    memory.Clear();
    EXPECT_EQ(0, memory.GetCount());
}

TEST(CMemDataObjectTest, TextsAndBlocksAreHandedOutAsCopies)
{
    CMemDataObject memory;
    const unsigned char bytes[] = {1, 2, 3};
    memory.WriteData("d", bytes, 3);
    memory.WriteData("empty", nullptr, 0);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(memory.ReadData("d", data, size));
    // Changes the copy only. Reading again has to give 1, 2, 3, which shows that the store kept
    // its own bytes.
    static_cast<unsigned char*>(data)[0] = 99;
    delete[] static_cast<unsigned char*>(data);
    ASSERT_TRUE(memory.ReadData("d", data, size));
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3}), TakeBlock(data, size));
    // Both outputs start with other values, 5 and an old address, so the read has to write both of
    // them.
    size = 5;
    ASSERT_TRUE(memory.ReadData("empty", data, size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0, size);
}

TEST(CMemDataObjectTest, NestedObjectsRoundTripAndWriteObjectIgnoresTheObjectsAnswer)
{
    CMemDataObject memory;
    const CAllTypes sample = CAllTypes::Sample();
    ASSERT_TRUE(memory.WriteObject("all", sample));
    CAllTypes read;
    ASSERT_TRUE(memory.ReadObject("all", read));
    EXPECT_TRUE(read == sample);

    // The object's false is not passed on, and the item exists all the same.
    EXPECT_TRUE(memory.WriteObject("failing", CFailingObject()));
    int n = 0;
    EXPECT_FALSE(memory.ReadInt("failing", n)) << "an object is not an int";
}

TEST(CMemDataObjectTest, SerializedFormHoldsCountNamesAndItems)
{
    CMemDataObject memory;
    memory.WriteInt("b", 2);
    memory.WriteString("a", "x");

    CMemDataObject outer;
    ASSERT_TRUE(memory.Serialize(outer));
    // One count plus a name and an item for each of the two entries: 1 + 2 * 2 = 5.
    EXPECT_EQ(5, outer.GetCount());
    int count = 0;
    ASSERT_TRUE(outer.ReadInt("ItemsCount", count));
    EXPECT_EQ(2, count);
    // Checks only that the keys exist, without tying a number to "a" or "b", so the order of the
    // items stays open.
    for (const char* key : {"ItemName0", "Item0", "ItemName1", "Item1"})
        EXPECT_TRUE(outer.HasItem(key)) << key;

    CMemDataObject copy;
    // Reading replaces the contents instead of adding to them, so this item has to go.
    copy.WriteInt("stale", 1);
    ASSERT_TRUE(copy.DeSerialize(outer));
    EXPECT_EQ(2, copy.GetCount());
    EXPECT_FALSE(copy.HasItem("stale"));
    int b = 0;
    EXPECT_TRUE(copy.ReadInt("b", b));
    EXPECT_EQ(2, b);
    char* text = nullptr;
    ASSERT_TRUE(copy.ReadString("a", text));
    EXPECT_EQ("x", TakeText(text));
}

TEST(CMemDataObjectTest, CountLargerThanTheItemsReadsWhatIsThereAndFails)
{
    CMemDataObject outer;
    CDataBuffer buffer;
    buffer.SetInt(5);
    // Promises three items where only number 0 exists. That one is kept, and the answer is still
    // false because the count was not met.
    outer.WriteInt("ItemsCount", 3);
    outer.WriteObject("Item0", buffer);
    outer.WriteString("ItemName0", "first");

    CMemDataObject memory;
    EXPECT_FALSE(memory.DeSerialize(outer));
    EXPECT_EQ(1, memory.GetCount());
    int n = 0;
    EXPECT_TRUE(memory.ReadInt("first", n));
    EXPECT_EQ(5, n);

    // An absurd count costs nothing: reading stops where the items stop.
    outer.WriteInt("ItemsCount", INT_MAX);
    // The object still holds "first" from the reading above; the count of 1 shows that it was
    // replaced and not doubled.
    EXPECT_FALSE(memory.DeSerialize(outer));
    EXPECT_EQ(1, memory.GetCount());
}

TEST(CMemDataObjectTest, MissingOrNegativeCountIsRefusedAndLeavesTheObjectAlone)
{
    // This item shows that a refused count is noticed before the old contents are dropped. The
    // three refusals are no count, -1, and a text in place of an int.
    CMemDataObject memory;
    memory.WriteInt("kept", 1);
    CMemDataObject outer;
    EXPECT_FALSE(memory.DeSerialize(outer));
    outer.WriteInt("ItemsCount", -1);
    EXPECT_FALSE(memory.DeSerialize(outer));
    outer.WriteString("ItemsCount", "2");
    EXPECT_FALSE(memory.DeSerialize(outer)) << "a count of another type";
    EXPECT_TRUE(memory.HasItem("kept"));
}

TEST(CMemDataObjectTest, UnreadableItemIsSkippedAndTheOthersStay)
{
    CMemDataObject outer;
    CDataBuffer good;
    good.SetBool(true);
    outer.WriteInt("ItemsCount", 4);
    // Of four entries, number 0 has an unknown type, number 2 has a null name and number 3 repeats
    // the name of number 1. One item remains, and the answer is false although it could be read.
    outer.WriteObject("Item0", Raw(9, {}));
    outer.WriteString("ItemName0", "badType");
    outer.WriteObject("Item1", good);
    outer.WriteString("ItemName1", "good");
    outer.WriteObject("Item2", good);
    outer.WriteString("ItemName2", nullptr); // a name that is no text
    outer.WriteObject("Item3", good);
    outer.WriteString("ItemName3", "good"); // the item read first stays

    CMemDataObject memory;
    EXPECT_FALSE(memory.DeSerialize(outer));
    EXPECT_EQ(1, memory.GetCount());
    EXPECT_TRUE(memory.HasItem("good"));
}

TEST(CDataBufferTest, MalformedTypeOrValueIsRefusedAndLeavesTheBufferAlone)
{
    struct Case
    {
        const char* what;
        CRawBuffer raw;
    };
    // Type 2 with four bytes would be a valid int, so only the missing type can cause the refusal.
    CRawBuffer noType = Raw(2, {1, 2, 3, 4});
    noType.writeType = false;
    CRawBuffer noValue = Raw(2, {});
    noValue.writeValue = false;
    CRawBuffer intValue = Raw(6, {});
    intValue.valueAsInt = true;
    CRawBuffer objectAsData = Raw(0, {1});
    // The first argument is the type code, and the row texts tell its meaning: -1 nothing, 1 bool,
    // 2 int, 3 float, 4 double, 5 text. Types of fixed size need exactly their number of bytes, a
    // text must end with a zero byte, and "nothing" must have no bytes.
    const std::vector<Case> cases = {
        {"unknown type 7", Raw(7, {1})},
        {"unknown type -2", Raw(-2, {})},
        {"int of 3 bytes", Raw(2, {1, 2, 3})},
        {"int of 5 bytes", Raw(2, {1, 2, 3, 4, 5})},
        {"double of 4 bytes", Raw(4, {1, 2, 3, 4})},
        {"bool of 2 bytes", Raw(1, {1, 1})},
        {"float without bytes", Raw(3, {})},
        {"text without terminator", Raw(5, {'a', 'b', 'c'})},
        {"nothing with bytes", Raw(-1, {1})},
        {"missing type", noType},
        {"missing value", noValue},
        {"value of another type", intValue},
        {"object held as data", objectAsData},
    };
    for (const Case& c : cases)
    {
        CMemDataObject stream;
        c.raw.Serialize(stream);
        CDataBuffer buffer;
        // Gives the buffer a known text first, so a refusal that had already touched its type or
        // bytes would show up below.
        buffer.SetString("before");
        EXPECT_FALSE(buffer.DeSerialize(stream)) << c.what;
        char* text = nullptr;
        ASSERT_TRUE(buffer.GetString(text)) << c.what;
        EXPECT_EQ("before", TakeText(text)) << c.what;
    }
}

TEST(CDataBufferTest, WellFormedValuesAreAccepted)
{
    CMemDataObject stream;
    // A text block of no bytes is the one text that needs no terminator; it stands for null. With
    // bytes present, the terminator is required.
    Raw(5, {}).Serialize(stream);
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.DeSerialize(stream));
    char* text = reinterpret_cast<char*>(1);
    ASSERT_TRUE(buffer.GetString(text));
    EXPECT_EQ(nullptr, text) << "an empty text block is a null text";

    CMemDataObject boolStream;
    Raw(1, {7}).Serialize(boolStream);
    ASSERT_TRUE(buffer.DeSerialize(boolStream));
    bool flag = false;
    ASSERT_TRUE(buffer.GetBool(flag));
    EXPECT_TRUE(flag) << "any non-zero byte is true";
}

TEST(CDataBufferTest, TextIsHeldWithItsTerminatorAndSerializedAsTypeAndBlock)
{
    CDataBuffer buffer;
    EXPECT_EQ(-1, buffer.GetType());
    buffer.SetString("abc");
    EXPECT_EQ(5, buffer.GetType());
    // Three characters and the terminator. The same four bytes are written under "value" below.
    EXPECT_EQ(4, buffer.GetSize());

    CMemDataObject stream;
    ASSERT_TRUE(buffer.Serialize(stream));
    int type = 0;
    ASSERT_TRUE(stream.ReadInt("type", type));
    EXPECT_EQ(5, type);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(stream.ReadData("value", data, size));
    EXPECT_EQ((std::vector<unsigned char>{'a', 'b', 'c', 0}), TakeBlock(data, size));

    CDataBuffer empty;
    CMemDataObject emptyStream;
    ASSERT_TRUE(empty.Serialize(emptyStream));
    CDataBuffer readBack;
    // Holds an int first, so type -1 afterwards shows that reading an empty buffer really empties
    // this one.
    readBack.SetInt(1);
    ASSERT_TRUE(readBack.DeSerialize(emptyStream));
    EXPECT_EQ(-1, readBack.GetType());
}

TEST(CDataBufferTest, ComparisonsFollowTypeAndNaNRules)
{
    CDataBuffer buffer;
    buffer.SetFloat(std::numeric_limits<float>::quiet_NaN());
    // NaN on either side counts as equal for floats, while 2.0 and 2.5 differ. The type has to
    // match before that, so neither an int nor a double of the same value equals a held float.
    EXPECT_TRUE(buffer.IsEqualFloat(1.0f));
    EXPECT_FALSE(buffer.IsEqualInt(1));
    buffer.SetFloat(2.0f);
    EXPECT_TRUE(buffer.IsEqualFloat(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(buffer.IsEqualFloat(2.5f));
    EXPECT_FALSE(buffer.IsEqualDouble(2.0)) << "a float is not a double";

    buffer.SetData(nullptr, 0);
    // Null against null is equal whatever size is passed, here 12 against 0. For real blocks the
    // size counts: the first byte alone does not equal the block of two.
    EXPECT_TRUE(buffer.IsEqualData(nullptr, 12));
    const unsigned char bytes[] = {1, 2};
    EXPECT_FALSE(buffer.IsEqualData(bytes, 2));
    buffer.SetData(bytes, 2);
    EXPECT_TRUE(buffer.IsEqualData(bytes, 2));
    EXPECT_FALSE(buffer.IsEqualData(bytes, 1));

    // A null text equals only null, and a text that is present never equals null.
    buffer.SetString(nullptr);
    EXPECT_TRUE(buffer.IsEqualString(nullptr));
    EXPECT_FALSE(buffer.IsEqualString(""));
    buffer.SetString("x");
    EXPECT_TRUE(buffer.IsEqualString("x"));
    EXPECT_FALSE(buffer.IsEqualString(nullptr));

    buffer.SetBool(true);
    EXPECT_TRUE(buffer.IsEqualBool(true));
    EXPECT_FALSE(buffer.IsEqualBool(false));
    buffer.SetDouble(0.5);
    EXPECT_TRUE(buffer.IsEqualDouble(0.5));
}

TEST(CDataBufferTest, IsCreatedByItsClassIdAlone)
{
    // The class is registered under its own id alone, so that id is passed for both class and
    // interface. The result is a CDataBuffer pointer that the caller has to delete.
    void* object = Orvex::Runtime::CreateObject(CDataBuffer::ClassId, CDataBuffer::ClassId);
    ASSERT_NE(nullptr, object);
    CDataBuffer* buffer = static_cast<CDataBuffer*>(object);
    EXPECT_EQ(-1, buffer->GetType());
    EXPECT_STREQ(CDataBuffer::ClassId, buffer->GetClassId());
    delete buffer;
    EXPECT_EQ(nullptr, Orvex::Runtime::CreateObject(CDataBuffer::ClassId,
                                                    "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"));
}
