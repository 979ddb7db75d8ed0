/*
 * Checks how a set of named attributes is written to a data stream and read back. The stream holds
 * an integer "count" and one name/value object per index, under the keys "0", "1" and so on. Some
 * tests write with the serializer and inspect or reread the stream, in memory or as XML text;
 * others build streams by hand to pin down how the reader treats missing, wrong or excessive
 * counts. Sets are compared as sorted maps, so the order of iteration doesn't matter.
 */
#include "core/Serialization/CNamedAttributesSerializer.h"

#include "core/Containers/CNamedAttributes.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TSerializableNamedValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

using Orvex::Containers::CNamedAttributes;
using Orvex::Containers::IConstValueIterator;
using namespace Orvex::Serialization;

namespace
{

using Pairs = std::map<std::string, std::string>;

// Walks the name and value iterators in step, so both must follow the same order and have the same
// length; only the names are tested for the end. If a name came up twice, emplace would keep the
// first value.
Pairs PairsOf(const CNamedAttributes& set)
{
    Pairs pairs;
    std::unique_ptr<IConstValueIterator<const char*>> names(set.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(set.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next())
        pairs.emplace(names->GetCurrent(), values->GetCurrent());
    return pairs;
}

CNamedAttributes MakeSet(const Pairs& pairs)
{
    CNamedAttributes set;
    for (const auto& pair : pairs)
        set.SetAttribute(pair.first.c_str(), pair.second.c_str());
    return set;
}

// The empty value is there to show that an attribute without text is still written and read back,
// not dropped.
const Pairs kThree{{"id", "knob"}, {"image", "$skin$/knob.png"}, {"empty", ""}};

// A stream whose every write fails, as a stream without a document does.
class CRefusingStream : public CMemDataObject
{
public:
    bool WriteInt(const char*, const int&) override { return false; }
    bool WriteObject(const char*, const ISerialize&) override { return false; }
};

} // namespace

TEST(NamedAttributesSerializer, WritesTheCountAndOneObjectPerIndex)
{
    const CNamedAttributes set = MakeSet(kThree);
    CMemDataObject stream;
    ASSERT_TRUE(CNamedAttributesSerializer(&set).Serialize(stream));

    int count = 0;
    ASSERT_TRUE(stream.ReadInt("count", count));
    EXPECT_EQ(count, 3);
    // Three pairs and the count itself, so nothing else is stored.
    EXPECT_EQ(stream.GetCount(), 4);
    // Collected in a map because the test doesn't fix which pair gets which index, only that 0 to
    // 2 together hold them all.
    Pairs written;
    for (const char* key : {"0", "1", "2"})
    {
        TSerializableNamedValue<char*> pair;
        ASSERT_TRUE(stream.ReadObject(key, pair)) << key;
        written.emplace(pair.GetName(), pair.GetValue());
    }
    EXPECT_EQ(written, kThree);
}

TEST(NamedAttributesSerializer, RoundTripsThroughMemory)
{
    const CNamedAttributes set = MakeSet(kThree);
    CMemDataObject stream;
    ASSERT_TRUE(CNamedAttributesSerializer(&set).Serialize(stream));

    // Filled beforehand to show that reading replaces the old content: "stale" must not survive.
    CNamedAttributes read = MakeSet({{"stale", "x"}});
    EXPECT_TRUE(CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    EXPECT_EQ(PairsOf(read), kThree);
}

TEST(NamedAttributesSerializer, RoundTripsThroughXmlTextInEveryForm)
{
    // The keys are decimal indexes: not XML names, yet they must survive printing and parsing.
    const CNamedAttributes set = MakeSet(kThree);
    for (int mode : {CXmlBaseDataObject::eElementMode, CXmlBaseDataObject::eTypedMode,
                     CXmlBaseDataObject::eAttributeMode})
    {
        // The writing and the parsing object get the same root name and mode, so each form is read
        // back the way it was written.
        CXmlDataObject written("Attributes", mode);
        ASSERT_TRUE(CNamedAttributesSerializer(&set).Serialize(written)) << "mode " << mode;
        char* raw = nullptr;
        ASSERT_TRUE(written.SaveToString(raw));
        // SaveToString hands over a buffer that the caller must release with delete[]; the pointer
        // takes it before any later assertion can leave the test.
        const std::unique_ptr<char[]> text(raw);

        CXmlDataObject parsed("Attributes", mode);
        ASSERT_TRUE(parsed.LoadFromString(text.get(), static_cast<int>(std::strlen(text.get()))))
            << text.get();
        CNamedAttributes read;
        EXPECT_TRUE(CNamedAttributesDeSerializer(&read).DeSerialize(parsed)) << text.get();
        EXPECT_EQ(PairsOf(read), kThree) << text.get();
    }
}

TEST(NamedAttributesSerializer, EmptySetWritesCountZero)
{
    const CNamedAttributes empty;
    CMemDataObject stream;
    EXPECT_TRUE(CNamedAttributesSerializer(&empty).Serialize(stream));
    // Starts at -1 so that a count of 0 can only come from the stream.
    int count = -1;
    EXPECT_TRUE(stream.ReadInt("count", count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stream.GetCount(), 1);
}

TEST(NamedAttributesSerializer, FailedWritesMakeTheAnswerFalse)
{
    const CNamedAttributes set = MakeSet(kThree);
    CRefusingStream stream;
    EXPECT_FALSE(CNamedAttributesSerializer(&set).Serialize(stream));
    CMemDataObject valid;
    // Here the stream accepts writes, so the false answer comes from the null set alone.
    EXPECT_FALSE(CNamedAttributesSerializer(nullptr).Serialize(valid));
}

TEST(NamedAttributesDeSerializer, StreamWithoutCountGivesAnEmptySet)
{
    CNamedAttributes read = MakeSet({{"stale", "x"}});
    CMemDataObject stream;
    // The key begins with "count" but is another name, so a match on the prefix would wrongly find
    // 2 items.
    stream.WriteInt("counter", 2);
    // A missing count is read as an empty set and reported as success, yet the old content is
    // still cleared.
    EXPECT_TRUE(CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    EXPECT_TRUE(PairsOf(read).empty());
}

TEST(NamedAttributesDeSerializer, CountLargerThanTheItemsFailsWithTheItemsRead)
{
    CMemDataObject stream;
    // The largest 32-bit int, with only two items behind it. The read has to end at the missing
    // key "2" instead of relying on the count.
    stream.WriteInt("count", 2147483647);
    const TSerializableNamedValue<char*> first("a", "1");
    const TSerializableNamedValue<char*> second("b", "2");
    stream.WriteObject("0", first);
    stream.WriteObject("1", second);

    CNamedAttributes read;
    EXPECT_FALSE(CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    // Failure doesn't roll back: the pairs read before the gap stay in the set, so a false answer
    // can come with partial content.
    EXPECT_EQ(PairsOf(read), (Pairs{{"a", "1"}, {"b", "2"}}));
}

TEST(NamedAttributesDeSerializer, UnreadableItemStopsTheRead)
{
    CMemDataObject stream;
    stream.WriteInt("count", 3);
    const TSerializableNamedValue<char*> first("a", "1");
    const TSerializableNamedValue<char*> third("c", "3");
    stream.WriteObject("0", first);
    // The key exists but holds an integer, so this covers an item of the wrong kind, not a missing
    // one.
    stream.WriteInt("1", 5); // not an object
    stream.WriteObject("2", third);

    CNamedAttributes read;
    EXPECT_FALSE(CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    // "c" is readable under key "2" but absent here, which shows that the reader stops at the
    // first bad item and doesn't skip it.
    EXPECT_EQ(PairsOf(read), (Pairs{{"a", "1"}}));
}

TEST(NamedAttributesDeSerializer, NegativeCountReadsNothing)
{
    CMemDataObject stream;
    stream.WriteInt("count", -4);
    CNamedAttributes read = MakeSet({{"stale", "x"}});
    // A negative count gives the same outcome as a missing one: success, with the old content
    // cleared.
    EXPECT_TRUE(CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    EXPECT_TRUE(PairsOf(read).empty());
}
