/*
 * Writes named values, typed pointers and lists to a stream and reads them back, through both the
 * in-memory stream and the XML one. A test either lets the serializers write or puts the items
 * into the stream by hand, then reads into a fresh or already filled object and checks both the
 * answer and what the object holds afterwards. Objects created by a read are deleted by the test
 * that asked for them, while the squares handed in for writing live on the stack. The fixture
 * counts living squares around each test, so a forgotten delete shows up there.
 */
#include "TestObjects.h"

#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TRuntimeDeSerializer.h"
#include "core/Serialization/TSerializableNamedTypedPointer.h"
#include "core/Serialization/TSerializableNamedValue.h"
#include "core/Serialization/TStdContainerDeSerializer.h"
#include "core/Serialization/TStdContainerSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace Orvex::Serialization;
using OrvexTest::CAnonymousShape;
using OrvexTest::CTestSquare;
using OrvexTest::ITestShape;

namespace
{

typedef TSerializableNamedTypedPointer<ITestShape> TShapePair;
typedef TSerializableNamedValue<int> TIntPair;
typedef TSerializableNamedValue<float> TFloatPair;
typedef TSerializableNamedValue<char*> TTextPair;

// Serializes through a lambda, for hand-made stream contents.
template <class F> struct TWriter : ISerialize
{
    explicit TWriter(F f) : f(f) {}
    bool Serialize(IWriteDataStream& stream) const override { return f(stream); }
    F f;
};
template <class F> TWriter<F> Writer(F f)
{
    return TWriter<F>(f);
}

// The body's local objects are gone by the time TearDown runs, so a count that differs from the
// one taken in SetUp points to an object made by a read that was not deleted, or was deleted
// twice.
class SerializersTest : public ::testing::Test
{
protected:
    void SetUp() override { liveBefore = CTestSquare::liveCount; }
    void TearDown() override { EXPECT_EQ(liveBefore, CTestSquare::liveCount) << "shapes leaked"; }
    int liveBefore = 0;
};

} // namespace

TEST_F(SerializersTest, NamedValuesRoundTripAndReadAllOrNothing)
{
    CMemDataObject stream;
    // The leading blank belongs to the name and must come back, so names are not trimmed on the
    // way.
    TIntPair(" gain", -3).Serialize(stream);
    TIntPair intPair;
    ASSERT_TRUE(intPair.DeSerialize(stream));
    EXPECT_STREQ(" gain", intPair.GetName());
    EXPECT_EQ(-3, intPair.GetValue());

    CMemDataObject floats;
    TFloatPair("rate", 0.25f).Serialize(floats);
    TFloatPair floatPair;
    ASSERT_TRUE(floatPair.DeSerialize(floats));
    EXPECT_EQ(0.25f, floatPair.GetValue());

    // "value" of another type: nothing changes.
    CMemDataObject wrong;
    // The name alone could be read here. A reader that stored it before looking at the value would
    // leave "new" in intPair and fail the checks below.
    wrong.WriteString("name", "new");
    wrong.WriteString("value", "text");
    EXPECT_FALSE(intPair.DeSerialize(wrong));
    EXPECT_STREQ(" gain", intPair.GetName());
    EXPECT_EQ(-3, intPair.GetValue());

    TTextPair text("old name", "old value");
    CMemDataObject noName;
    // The opposite half is missing: the value is readable, the name is not, and both old texts
    // must stay.
    noName.WriteString("value", "new value");
    EXPECT_FALSE(text.DeSerialize(noName));
    EXPECT_STREQ("old name", text.GetName());
    EXPECT_STREQ("old value", text.GetValue());
    CMemDataObject both;
    // A null text may be written, but the pair answers with an empty text after reading it back.
    TTextPair("n", nullptr).Serialize(both);
    ASSERT_TRUE(text.DeSerialize(both));
    EXPECT_STREQ("n", text.GetName());
    EXPECT_STREQ("", text.GetValue());
}

TEST_F(SerializersTest, TypedPairRecreatesItsObjectThroughTheRegistry)
{
    CTestSquare square(4);
    CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(xml.WriteObject("pair", TShapePair("shape", &square)));
    char* printed = nullptr;
    ASSERT_TRUE(xml.SaveToString(printed));
    // The searched text runs across several elements, so it also fixes their order and the absence
    // of blanks between them: isNull first, then the class id, then the items the object wrote
    // itself.
    EXPECT_NE(nullptr, std::strstr(printed, "<value><isNull>0</isNull><type>{0A1B2C3D-0000-4000-"
                                            "8000-00000000C001}</type><content><side>4</side>"))
        << printed;
    delete[] printed;

    TShapePair pair;
    ASSERT_TRUE(xml.ReadObject("pair", pair));
    ASSERT_NE(nullptr, pair.GetValue());
    // The object is a new one made from the class id in the stream; its address must differ from
    // the square that was written.
    EXPECT_NE(&square, pair.GetValue());
    EXPECT_EQ(4, pair.GetValue()->GetSide());
    EXPECT_STREQ("shape", pair.GetName());
    delete pair.GetValue(); // the reader owns what was read
}

TEST_F(SerializersTest, ReadingAPairNeverDeletesTheObjectItBorrows)
{
    // This square is on the stack, so a pair that deleted its old object while reading would
    // delete something that did not come from new.
    CTestSquare borrowed(1);
    TShapePair pair("mine", &borrowed);
    CMemDataObject stream;
    CTestSquare stored(9);
    TShapePair("read", &stored).Serialize(stream);
    ASSERT_TRUE(pair.DeSerialize(stream));
    EXPECT_EQ(1, borrowed.GetSide()) << "still alive";
    EXPECT_EQ(9, pair.GetValue()->GetSide());
    // Kept to show that the failed read below leaves the pointer in place, and to delete the
    // object at the end.
    ITestShape* read = pair.GetValue();

    // A failed read keeps name and object.
    CMemDataObject noName;
    // The object under "value" is complete and only the name is missing. If the reader creates the
    // object before it notices, it must delete it again, or the count in TearDown is one too high.
    noName.WriteObject("value", CTypeSerializer(&stored));
    EXPECT_FALSE(pair.DeSerialize(noName));
    EXPECT_EQ(read, pair.GetValue());
    EXPECT_STREQ("read", pair.GetName());
    delete read;
}

TEST_F(SerializersTest, TypedFormFailuresYieldNoObject)
{
    CTestSquare square(2);
    struct Case
    {
        const char* what;
        std::function<void(IWriteDataStream&)> write;
        // Expected from TRuntimeDeSerializer alone. The pair around the same contents must fail in
        // each case, even where this is true.
        bool answer;
    };
    // A stored null is a valid form that yields no object, so it is the one case answered with
    // true. The others break off one step later each time: isNull, type, the look-up of the class,
    // the content.
    const std::vector<Case> cases = {
        {"stored null", [](IWriteDataStream& s) { CTypeSerializer(nullptr).Serialize(s); }, true},
        {"no isNull", [](IWriteDataStream& s) { s.WriteString("type", "x"); }, false},
        {"no type", [](IWriteDataStream& s) { s.WriteBool("isNull", false); }, false},
        {"unregistered class",
         [](IWriteDataStream& s)
         {
             s.WriteBool("isNull", false);
             s.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
             s.WriteObject("content", CTestSquare(1));
         },
         false},
        {"class id in other case",
         [](IWriteDataStream& s)
         {
             s.WriteBool("isNull", false);
             // The digits of CTestSquare's id with small letters. Ids are matched letter for
             // letter, so no class is found.
             s.WriteString("type", "{0a1b2c3d-0000-4000-8000-00000000c001}");
             s.WriteObject("content", CTestSquare(1));
         },
         false},
        {"missing content",
         [](IWriteDataStream& s)
         {
             s.WriteBool("isNull", false);
             s.WriteString("type", CTestSquare::GetStaticClassId());
         },
         false},
        {"unreadable content",
         [](IWriteDataStream& s)
         {
             s.WriteBool("isNull", false);
             s.WriteString("type", CTestSquare::GetStaticClassId());
             // CTestSquare reads "side" as an int, so the text makes its DeSerialize fail when the
             // object already exists; the reader then has to delete it.
             s.WriteObject("content", Writer([](IWriteDataStream& c)
                                             { return c.WriteString("side", "wide"); }));
         },
         false},
    };
    for (const Case& c : cases)
    {
        CMemDataObject stream;
        c.write(stream);
        TRuntimeDeSerializer<ITestShape> reader;
        EXPECT_EQ(c.answer, reader.DeSerialize(stream)) << c.what;
        EXPECT_EQ(nullptr, reader.GetObject()) << c.what;

        CMemDataObject pairStream;
        pairStream.WriteString("name", "p");
        pairStream.WriteObject("value", Writer(
                                            [&](IWriteDataStream& s)
                                            {
                                                c.write(s);
                                                // c.write gives no result, so success is reported
                                                // here and the defect is met on reading.
                                                return true;
                                            }));
        TShapePair pair("old", &square);
        // A pair insists on an object: even the stored null, accepted by the plain reader above,
        // makes it fail and keep its old pointer.
        EXPECT_FALSE(pair.DeSerialize(pairStream)) << c.what;
        EXPECT_EQ(&square, pair.GetValue()) << c.what;
    }
}

TEST_F(SerializersTest, ObjectWithoutClassIdIsWrittenAsIsNullAlone)
{
    CAnonymousShape anonymous;
    CMemDataObject stream;
    // The object exists, so isNull is false, but without a class id neither type nor content is
    // written. Writing still succeeds; the read fails, as in the "no type" case above.
    EXPECT_TRUE(CTypeSerializer(&anonymous).Serialize(stream));
    EXPECT_EQ(1, stream.GetCount());
    bool isNull = true;
    EXPECT_TRUE(stream.ReadBool("isNull", isNull));
    EXPECT_FALSE(isNull);
    TRuntimeDeSerializer<ITestShape> reader;
    EXPECT_FALSE(reader.DeSerialize(stream));
}

TEST_F(SerializersTest, ListsWriteACountAndIndexedElements)
{
    const std::list<TIntPair> values = {TIntPair("a", 1), TIntPair("b", 2)};
    CXmlDataObject xml("Root", 0);
    // The prefix "param" forms the item names: paramCount for the length, then param0 and param1,
    // counted from zero.
    ASSERT_TRUE(xml.WriteObject("paramStates",
                                TStdContainerSerializer<std::list<TIntPair>>(&values, "param")));
    char* printed = nullptr;
    ASSERT_TRUE(xml.SaveToString(printed));
    EXPECT_NE(nullptr, std::strstr(printed, "<paramStates><paramCount>2</paramCount><param0><name>"
                                            "a</name><value>1</value></param0><param1>"))
        << printed;
    delete[] printed;

    // Reading appends: the pair already in the list stays in front and the two from the stream
    // follow, which makes 3.
    std::list<TIntPair> read = {TIntPair("existing", 0)};
    TStdContainerDeSerializer<TIntPair> reader(&read, "param");
    ASSERT_TRUE(xml.ReadObject("paramStates", reader));
    ASSERT_EQ(3u, read.size());
    EXPECT_STREQ("existing", read.front().GetName());
    EXPECT_STREQ("b", read.back().GetName());
    EXPECT_EQ(2, read.back().GetValue());

    // This prefix asks for ParamCount, while the stream holds paramCount, so nothing is found and
    // the list stays as it was.
    TStdContainerDeSerializer<TIntPair> caseSensitive(&read, "Param");
    EXPECT_FALSE(xml.ReadObject("paramStates", caseSensitive));
    EXPECT_EQ(3u, read.size());
}

TEST_F(SerializersTest, EmptyListWritesItsCountAlone)
{
    const std::list<TTextPair> none;
    CMemDataObject stream;
    ASSERT_TRUE(TStdContainerSerializer<std::list<TTextPair>>(&none, "s").Serialize(stream));
    EXPECT_EQ(1, stream.GetCount());
    // Starts at -1 so that the 0 checked below can only come from the stream.
    int count = -1;
    EXPECT_TRUE(stream.ReadInt("sCount", count));
    EXPECT_EQ(0, count);
    std::list<TTextPair> read;
    EXPECT_TRUE(TStdContainerDeSerializer<TTextPair>(&read, "s").DeSerialize(stream));
    EXPECT_TRUE(read.empty());
}

TEST_F(SerializersTest, ListStopsAtTheFirstMissingElementAndRefusesBadCounts)
{
    struct Case
    {
        const char* what;
        int count;
        // Indexes of the elements really put into the stream, which need not agree with count.
        std::vector<int> present;
        // Elements the list must hold after the read, whether it succeeded or not.
        std::size_t appended;
        bool answer;
    };
    // With index 1 missing, p0 is appended, p1 is not found and the read ends, so p2 is not
    // reached and 1 element stays: a failure does not take back what was appended. INT_MAX ends at
    // p1 in the same way, so the elements present limit the work, not the count.
    const std::vector<Case> cases = {
        {"index 1 missing", 3, {0, 2}, 1, false},
        {"count larger than the elements", 5, {0, 1}, 2, false},
        {"absurd count", INT_MAX, {0}, 1, false},
        {"negative count", -1, {0}, 0, false},
        {"exact", 2, {0, 1}, 2, true},
    };
    for (const Case& c : cases)
    {
        CMemDataObject stream;
        stream.WriteInt("pCount", c.count);
        for (int index : c.present)
            stream.WriteObject(("p" + std::to_string(index)).c_str(), TFloatPair("x", 1.0f));
        std::list<TFloatPair> read;
        EXPECT_EQ(c.answer, TStdContainerDeSerializer<TFloatPair>(&read, "p").DeSerialize(stream))
            << c.what;
        EXPECT_EQ(c.appended, read.size()) << c.what;
    }
    // Without pCount the read must fail rather than pass for an empty list.
    CMemDataObject noCount;
    std::list<TFloatPair> read;
    EXPECT_FALSE(TStdContainerDeSerializer<TFloatPair>(&read, "p").DeSerialize(noCount));
}

TEST_F(SerializersTest, ListOfTypedPairsHandsItsObjectsToTheList)
{
    CTestSquare one(1), two(2);
    const std::list<TShapePair> shapes = {TShapePair("one", &one), TShapePair("two", &two),
                                          TShapePair("none", nullptr)};
    CMemDataObject stream;
    EXPECT_TRUE(TStdContainerSerializer<std::list<TShapePair>>(&shapes, "c").Serialize(stream));

    std::list<TShapePair> read;
    // Writing the null pair succeeded, but a pair cannot be read from a stored null, so the read
    // stops there with the first two in the list.
    EXPECT_FALSE(TStdContainerDeSerializer<TShapePair>(&read, "c").DeSerialize(stream))
        << "the third pair holds no object";
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(2, read.back().GetValue()->GetSide());
    // The pairs do not delete their objects, so this must happen before the list goes away.
    for (TShapePair& pair : read)
        delete pair.GetValue();
}
