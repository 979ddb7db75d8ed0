/*
 * Writes one filled state into each form a stream can take, reads it back and compares the two.
 * Kinds() supplies the forms as functions that write the state, pass the stream on directly, as a
 * copy, as text or as a file, and read it into an empty state, which ExpectSameState then checks.
 * The second test damages the printed XML with repeatable random edits and runs it through the
 * same loader and CState::DeSerialize, where a crash counts and the answer does not. Shapes
 * created by a read belong to the state that read them.
 */
#include "TestObjects.h"

#include "core/Serialization/CIncrementalMemDataObject.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/TSerializableNamedTypedPointer.h"
#include "core/Serialization/TSerializableNamedValue.h"
#include "core/Serialization/TStdContainerDeSerializer.h"
#include "core/Serialization/TStdContainerSerializer.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Orvex::Serialization;
using OrvexTest::CAllTypes;
using OrvexTest::CTestSquare;
using OrvexTest::ITestShape;

namespace
{

typedef TSerializableNamedTypedPointer<ITestShape> TShapePair;

// A state touching every value type, nested objects, a memory state held inside, a typed member
// and the five kinds of lists.
struct CState : ISerializable
{
    // Ordinary values, among them a text full of characters that XML has to escape.
    CAllTypes sample;
    // Values at the limits of their types, together with an empty text and an empty block.
    CAllTypes extremes;
    CMemDataObject memory;
    ITestShape* shape = nullptr;
    std::list<TSerializableNamedValue<int>> ints;
    std::list<TSerializableNamedValue<float>> floats;
    std::list<TSerializableNamedValue<char*>> texts;
    std::list<TShapePair> shapes;

    // The state owns its shapes, both those made by Fill and those taken from a stream. The pairs
    // do not delete what they point to, so the list is walked here. A state must not be copied,
    // since both copies would delete the same shapes.
    ~CState() override
    {
        delete shape;
        for (TShapePair& pair : shapes)
            delete pair.GetValue();
    }

    // Expects a freshly made state, as shape is assigned without deleting a former object and the
    // memory stream is written to as it is.
    static void Fill(CState& state)
    {
        state.sample = CAllTypes::Sample();
        state.extremes.flag = false;
        state.extremes.number = INT_MIN;
        // The smallest positive float, a subnormal near 1.4e-45. A text form with a fixed number
        // of decimals would bring it back as 0.
        state.extremes.ratio = FLT_TRUE_MIN;
        state.extremes.precise = -DBL_MAX;
        state.extremes.text = "";
        state.extremes.inner.x = INT_MAX;
        state.memory.WriteInt("gain", 3);
        state.memory.WriteString("skin", "default.xml");
        // Null and not "": ExpectSameState requires that the memory stream still tells the two
        // apart after the trip.
        state.memory.WriteString("nothing", nullptr);
        state.memory.WriteObject("sample", state.sample);
        state.shape = new CTestSquare(7);
        state.ints = {{"a", 1}, {"b", -2}};
        state.floats = {{"x", 0.4f}};
        state.texts = {{"t", "value"}, {"", ""}};
        state.shapes = {TShapePair("s", new CTestSquare(3))};
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool ok = stream.WriteObject("sample", sample);
        // With ok on the right of &&, each item is written even after an earlier one failed; on
        // the left it would skip the call.
        ok = stream.WriteObject("extremes", extremes) && ok;
        ok = stream.WriteObject("memory", memory) && ok;
        ok = stream.WriteObject("shape", TShapePair("member", shape)) && ok;
        typedef TStdContainerSerializer<std::list<TSerializableNamedValue<int>>> TInts;
        typedef TStdContainerSerializer<std::list<TSerializableNamedValue<float>>> TFloats;
        typedef TStdContainerSerializer<std::list<TSerializableNamedValue<char*>>> TTexts;
        ok = stream.WriteObject("ints", TInts(&ints, "int")) && ok;
        ok = stream.WriteObject("floats", TFloats(&floats, "float")) && ok;
        ok = stream.WriteObject("texts", TTexts(&texts, "text")) && ok;
        ok = stream.WriteObject("shapes",
                                TStdContainerSerializer<std::list<TShapePair>>(&shapes, "shape")) &&
             ok;
        return ok;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool ok = stream.ReadObject("sample", sample);
        ok = stream.ReadObject("extremes", extremes) && ok;
        ok = stream.ReadObject("memory", memory) && ok;
        TShapePair member;
        ok = stream.ReadObject("shape", member) && ok;
        // The pair was only the carrier. From here on the state owns the object and deletes it in
        // its destructor.
        shape = member.GetValue();
        // The readers keep a pointer to the lists and append to them, so an exact copy needs a
        // state whose lists are still empty.
        TStdContainerDeSerializer<TSerializableNamedValue<int>> intReader(&ints, "int");
        TStdContainerDeSerializer<TSerializableNamedValue<float>> floatReader(&floats, "float");
        TStdContainerDeSerializer<TSerializableNamedValue<char*>> textReader(&texts, "text");
        TStdContainerDeSerializer<TShapePair> shapeReader(&shapes, "shape");
        ok = stream.ReadObject("ints", intReader) && ok;
        ok = stream.ReadObject("floats", floatReader) && ok;
        ok = stream.ReadObject("texts", textReader) && ok;
        ok = stream.ReadObject("shapes", shapeReader) && ok;
        return ok;
    }
};

// Compares the two samples with those of a, but the memory items, the shape and the lists with the
// values set by Fill, so it suits only states that come from there. A failed ASSERT leaves this
// function alone: it protects the pointer and front() uses after it, and the caller goes on with
// the next kind.
void ExpectSameState(const CState& a, const CState& b, const std::string& kind)
{
    EXPECT_TRUE(a.sample == b.sample) << kind;
    EXPECT_TRUE(a.extremes == b.extremes) << kind;
    EXPECT_EQ(a.memory.GetCount(), b.memory.GetCount()) << kind;
    int gain = 0;
    EXPECT_TRUE(b.memory.ReadInt("gain", gain)) << kind;
    EXPECT_EQ(3, gain) << kind;
    char* text = nullptr;
    EXPECT_TRUE(b.memory.ReadString("skin", text)) << kind;
    EXPECT_EQ("default.xml", OrvexTest::TakeText(text)) << kind;
    // The item must be found and still yield null, so a stored null differs from a missing item.
    EXPECT_TRUE(b.memory.ReadString("nothing", text)) << kind;
    EXPECT_EQ(nullptr, text) << kind << ": a null text stays null inside every form";
    CAllTypes nested;
    EXPECT_TRUE(b.memory.ReadObject("sample", nested)) << kind;
    EXPECT_TRUE(nested == a.sample) << kind;
    ASSERT_NE(nullptr, b.shape) << kind;
    EXPECT_EQ(7, b.shape->GetSide()) << kind;
    ASSERT_EQ(2u, b.ints.size()) << kind;
    EXPECT_EQ(-2, b.ints.back().GetValue()) << kind;
    ASSERT_EQ(1u, b.floats.size()) << kind;
    // 0.4 has no exact binary form, so a printed number needs enough digits to lead back to the
    // very same float.
    EXPECT_EQ(0.4f, b.floats.front().GetValue()) << kind;
    ASSERT_EQ(2u, b.texts.size()) << kind;
    EXPECT_STREQ("value", b.texts.front().GetValue()) << kind;
    ASSERT_EQ(1u, b.shapes.size()) << kind;
    EXPECT_EQ(3, b.shapes.front().GetValue()->GetSide()) << kind;
}

struct CStreamKind
{
    const char* name;
    // Writes the state into a stream of the kind, moves it as the kind does (text, file) and
    // reads it back into read.
    std::function<bool(const CState& written, CState& read)> roundTrip;
};

// mode goes to CXmlDataObject and picks the form: 0 element, 1 typed, 2 attribute. how picks the
// way back: 0 reads from the object just written, 1 goes through a text, 2 through a file.
bool ThroughXml(const CState& written, CState& read, int mode, int how)
{
    CXmlDataObject xml("Preset", mode);
    if (!xml.WriteObject("state", written))
        return false;
    // Made with another root name than the written document, which must load and give back its
    // state all the same.
    CXmlDataObject loaded("Other", mode);
    if (how == 0)
        return xml.ReadObject("state", read);
    if (how == 1)
    {
        char* text = nullptr;
        if (!xml.SaveToString(text))
            return false;
        const bool parsed = loaded.LoadFromString(text, static_cast<int>(std::strlen(text)));
        // Deleted before anything is read from loaded, so the loaded stream cannot lean on this
        // text.
        delete[] text;
        if (!parsed)
            return false;
    }
    else
    {
        // The process id and the mode keep test processes that run side by side, and the modes
        // themselves, from sharing a file.
        const std::string path = OrvexTest::ProcessFolder() + "/roundtrip-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(mode) + ".xml";
        const bool saved = xml.SaveFile(path.c_str());
        const bool parsed = saved && loaded.LoadFile(path.c_str());
        // Removed before the result is looked at, so a failed load leaves no file behind either.
        std::remove(path.c_str());
        if (!parsed)
            return false;
    }
    return loaded.ReadObject("state", read);
}

const std::vector<CStreamKind>& Kinds()
{
    static const std::vector<CStreamKind> kinds = {
        {"memory",
         [](const CState& w, CState& r)
         {
             CMemDataObject memory;
             return memory.WriteObject("state", w) && memory.ReadObject("state", r);
         }},
        {"memory written into a memory form",
         [](const CState& w, CState& r)
         {
             // A stream is itself an object that can be written: memory goes into outer, copy is
             // filled from outer, and the state has to survive the extra step.
             CMemDataObject memory, outer, copy;
             return memory.WriteObject("state", w) && memory.Serialize(outer) &&
                    copy.DeSerialize(outer) && copy.ReadObject("state", r);
         }},
        {"undo snapshot",
         [](const CState& w, CState& r)
         {
             CIncrementalMemDataObject snapshot(nullptr);
             return snapshot.WriteObject("state", w) && snapshot.ReadObject("state", r);
         }},
        {"xml element form", [](const CState& w, CState& r) { return ThroughXml(w, r, 0, 0); }},
        {"xml typed form", [](const CState& w, CState& r) { return ThroughXml(w, r, 1, 0); }},
        {"xml attribute form", [](const CState& w, CState& r) { return ThroughXml(w, r, 2, 0); }},
        {"xml element text", [](const CState& w, CState& r) { return ThroughXml(w, r, 0, 1); }},
        {"xml typed text", [](const CState& w, CState& r) { return ThroughXml(w, r, 1, 1); }},
        {"xml attribute text", [](const CState& w, CState& r) { return ThroughXml(w, r, 2, 1); }},
        {"xml element file", [](const CState& w, CState& r) { return ThroughXml(w, r, 0, 2); }},
        {"xml typed file", [](const CState& w, CState& r) { return ThroughXml(w, r, 1, 2); }},
        {"xml attribute file", [](const CState& w, CState& r) { return ThroughXml(w, r, 2, 2); }},
        {"memory form inside xml text",
         [](const CState& w, CState& r)
         {
             // Two forms nested: the state goes into memory, memory goes into the XML as one
             // object, and reading unwraps them in the opposite order.
             CMemDataObject memory, copy;
             memory.WriteObject("state", w);
             CXmlDataObject xml("Preset", 0);
             xml.WriteObject("memory", memory);
             char* text = nullptr;
             xml.SaveToString(text);
             CXmlDataObject loaded("Preset", 0);
             const bool parsed = loaded.LoadFromString(text, static_cast<int>(std::strlen(text)));
             delete[] text;
             return parsed && loaded.ReadObject("memory", copy) && copy.ReadObject("state", r);
         }},
    };
    return kinds;
}

} // namespace

TEST(StreamRoundTripTest, EveryTypeComesBackFromEveryForm)
{
    CState written;
    CState::Fill(written);
    for (const CStreamKind& kind : Kinds())
    {
        // Fresh for each kind, because reading appends to the lists; its shapes are deleted before
        // the next kind starts.
        CState read;
        EXPECT_TRUE(kind.roundTrip(written, read)) << kind.name;
        ExpectSameState(written, read, kind.name);
    }
}

// Damaged documents (bytes changed, cut short, markup inserted) load or fail, and whatever loads
// is read without a fault; the sanitizers watch for the rest.
TEST(StreamRoundTripTest, DamagedDocumentsAreReadWithoutFaults)
{
    CState written;
    CState::Fill(written);
    // A fixed start gives the same edits in every run, so a failure can be repeated.
    unsigned seed = 12345;
    const auto next = [&seed]()
    {
        // Unsigned arithmetic wraps without undefined behaviour. The lowest bits of such a
        // generator repeat after a few steps, so the result drops 8 of them and keeps the 24
        // above.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffffffu;
    };
    // Mostly characters with a meaning in markup. Of the two bytes at the end, 0xC3 opens a
    // two-byte UTF-8 sequence and 0xFF occurs in no valid UTF-8.
    const char inserts[] = "<>/=\"'&;!?[]- 0-9AZaz\xc3\xff";
    int loaded = 0;
    for (int mode = 0; mode <= 2; ++mode)
    {
        CXmlDataObject xml("Preset", mode);
        xml.WriteObject("state", written);
        char* printed = nullptr;
        ASSERT_TRUE(xml.SaveToString(printed));
        const std::string original = printed;
        delete[] printed;
        for (int round = 0; round < 150; ++round)
        {
            std::string text = original;
            const int edits = 1 + static_cast<int>(next() % 4);
            for (int e = 0; e < edits; ++e)
            {
                const std::size_t at = next() % text.size();
                switch (next() % 4)
                {
                case 0:
                    // The - 1 leaves out the terminator of the array, so no zero byte is put in.
                    text[at] = inserts[next() % (sizeof(inserts) - 1)];
                    break;
                case 1:
                    // Asks for 1 to 8 bytes; erase takes fewer when the text ends before that.
                    text.erase(at, 1 + next() % 8);
                    break;
                case 2:
                    text.insert(at, 1, inserts[next() % (sizeof(inserts) - 1)]);
                    break;
                default:
                    text.resize(at);
                    break;
                }
                // An edit at position 0 can remove everything, and the next remainder by
                // text.size() would then divide by zero.
                if (text.empty())
                    text = "<";
            }
            CXmlDataObject damaged("Preset", mode);
            if (!damaged.LoadFromString(text.data(), static_cast<int>(text.size())))
                continue;
            ++loaded;
            CState read;
            // The answer is ignored, as the edits may or may not have hit an item. Shapes created
            // before a failure are deleted with the state.
            read.DeSerialize(damaged);
        }
    }
    // If every damaged document were refused, the reading above would not have run and the test
    // would show nothing.
    EXPECT_GT(loaded, 0);
}
