/*
 * Saves, restores and compares the two chunks an instance offers, the parameter values and the
 * state document, partly through the host instance and partly through the plug-in's own interface.
 * A chunk here is one byte vector: an AAX header followed by the data that the header's size
 * counts. Restoring posts set requests, so the tests call DeliverAutomation before they read
 * values back, while SetParameterNormalized takes effect without it. Damaged data is built by hand
 * with the helpers below, and most tests make their own instances so that default values can serve
 * as the reference.
 */
#include "tests/aax/AAXTestSupport.h"

namespace
{

using AAXTest::kControlsChunk;
using AAXTest::kStateChunk;

// The parameter-values chunk of a new instance: the marker, then one record per parameter but
// the bypass, each "d_P<n>", its terminator, padding to 4 bytes and a big-endian double.
const unsigned char kDefaultControls[] = {
    0x01, 0x01, 0x01, 0x01, // marker
    'd',  '_',  'P',  '1',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '2',  0x00, 0x00, 0x00, 0x00, 0x40, 0x59, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '3',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '4',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '5',  0x00, 0x00, 0x00, 0x00, 0x40, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '6',  0x00, 0x00, 0x00, 0x00, 0x40, 0x51, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '7',  0x00, 0x00, 0x00, 0x00, 0x3F, 0xD9, 0x99, 0x99, 0xA0, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '8',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    'd',  '_',  'P',  '9',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Views the start of the bytes as a header without copying. The reference points into the vector,
// so it holds only while the vector lives and is not resized, and the vector must already contain
// a whole header.
const AAX_SPlugInChunk& Header(const std::vector<unsigned char>& chunk)
{
    return *reinterpret_cast<const AAX_SPlugInChunk*>(chunk.data());
}

// Copies everything behind the header. It goes by the length of the vector and not by the header's
// size field, which lets a test compare the two. A vector shorter than a header is not allowed
// here.
std::vector<unsigned char> Data(const std::vector<unsigned char>& chunk)
{
    return std::vector<unsigned char>(chunk.begin() + AAX_kChunkHeaderSize, chunk.end());
}

// Wraps raw data as a parameter-values chunk. Apart from the ID and the size the header stays
// zero, so the version is 0 and the name empty, unlike in a chunk the plug-in saves; the restore
// tests that succeed with it show that neither is required.
std::vector<unsigned char> ControlsChunk(const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> chunk(AAX_kChunkHeaderSize, 0);
    reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->chunkID = kControlsChunk;
    reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->size = int32_t(data.size());
    // Appending may move the vector's memory, so the header is filled in first and no pointer to
    // it is kept past this point.
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

TEST(ControlsChunk, NewInstanceWritesTheGoldenBytes)
{
    auto instance = AAXTest::MakeInstance();
    std::vector<unsigned char> chunk;
    ASSERT_EQ(AAX_SUCCESS, instance->SaveChunk(kControlsChunk, chunk));
    const AAX_SPlugInChunk& header = Header(chunk);
    // The size leaves the header out: 4 bytes of marker and nine records of 16 bytes (8 of padded
    // text, 8 of value) make 148.
    EXPECT_EQ(int32_t(sizeof(kDefaultControls)), header.size);
    EXPECT_EQ(-1, header.version);
    // The initializer fills the rest of the array with zeros. As memcmp covers all 32 bytes, the 9
    // bytes behind the 23 characters of the name must be zero in the header too, not left over
    // from earlier memory.
    char name[32] = "Complete Controls State";
    EXPECT_EQ(0, memcmp(name, header.name, sizeof(name)));
    EXPECT_EQ(
        std::vector<unsigned char>(kDefaultControls, kDefaultControls + sizeof(kDefaultControls)),
        Data(chunk));
}

TEST(ControlsChunk, RoundTripRestoresEveryParameterButTheBypass)
{
    auto source = AAXTest::MakeInstance();
    // One value for each of P1 to P9. They are later compared between the two instances and not
    // with this table, so it does not matter if a parameter with few steps rounds what it is
    // given.
    const double values[] = {0.1, 0.2, 0.3, 0.45, 0.55, 0.6, 0.75, 1.0, 0.9};
    for (int i = 0; i < 9; ++i)
    {
        const std::string id = "P" + std::to_string(i + 1);
        ASSERT_EQ(AAX_SUCCESS, source->SetParameterNormalized(id.c_str(), values[i]));
    }
    // The source is bypassed before saving so that the target's bypass, still 0 after the restore,
    // proves that this chunk leaves it out.
    ASSERT_EQ(AAX_SUCCESS, source->SetParameterNormalized("MasterBypassID", 1.0));
    std::vector<unsigned char> chunk;
    ASSERT_EQ(AAX_SUCCESS, source->SaveChunk(kControlsChunk, chunk));

    auto target = AAXTest::MakeInstance();
    // Before each comparison the flag holds the opposite of the expected answer: true here, false
    // before the second call and true again before the third. A call that forgot to write it would
    // fail the test.
    bool equal = true;
    ASSERT_EQ(AAX_SUCCESS, target->CompareChunk(chunk, equal));
    EXPECT_FALSE(equal);
    ASSERT_EQ(AAX_SUCCESS, target->RestoreChunk(chunk));
    // The values come back through the host as set requests, as any plug-in-side change.
    EXPECT_GT(target->DeliverAutomation(), 0);
    for (int i = 0; i < 9; ++i)
    {
        const std::string id = "P" + std::to_string(i + 1);
        EXPECT_NEAR(AAXTest::Normalized(*source, id.c_str()),
                    AAXTest::Normalized(*target, id.c_str()), 1e-6)
            << id;
    }
    EXPECT_EQ(0.0, AAXTest::Normalized(*target, "MasterBypassID"));
    ASSERT_EQ(AAX_SUCCESS, target->CompareChunk(chunk, equal));
    EXPECT_TRUE(equal);
    // P3 was restored as 0.3, so moving this one parameter to 0 must be enough to make the chunk
    // differ.
    ASSERT_EQ(AAX_SUCCESS, target->SetParameterNormalized("P3", 0.0));
    ASSERT_EQ(AAX_SUCCESS, target->CompareChunk(chunk, equal));
    EXPECT_FALSE(equal);
}

// Calls the plug-in's interface directly, because the order of the size request and the read is
// itself under test and SaveChunk would hide it.
TEST(ControlsChunk, ChunkOperationsAnswerTheirCodes)
{
    auto instance = AAXTest::MakeInstance();
    AAX_IEffectParameters& parameters = *instance->GetParameters();
    int32_t count = 0;
    EXPECT_EQ(AAX_SUCCESS, parameters.GetNumberOfChunks(&count));
    EXPECT_EQ(2, count) << "the parameter values and the state";
    AAX_CTypeID id = 0;
    EXPECT_EQ(AAX_SUCCESS, parameters.GetChunkIDFromIndex(0, &id));
    EXPECT_EQ(kControlsChunk, id);
    EXPECT_EQ(AAX_SUCCESS, parameters.GetChunkIDFromIndex(1, &id));
    EXPECT_EQ(kStateChunk, id);
    // With two chunks the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(AAX_ERROR_INVALID_CHUNK_INDEX, parameters.GetChunkIDFromIndex(2, &id));

    // Starts at a value no answer here should leave behind: an unknown ID must set the size to 0
    // as well as return its error.
    uint32_t size = 99;
    EXPECT_EQ(AAX_ERROR_INVALID_CHUNK_ID,
              parameters.GetChunkSize(AAX_FourCC('n', 'o', 'n', 'e'), &size));
    EXPECT_EQ(0u, size);

    // Without a size request first the host's buffer size is unknown: nothing is written.
    std::vector<unsigned char> buffer(AAX_kChunkHeaderSize + 256, 0xEE);
    // The buffer has 256 bytes for data where this chunk needs 148, so the refusal that follows
    // comes from the missing size request and not from a lack of room. The 0xEE filling shows
    // whether anything was written.
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(buffer.data());
    EXPECT_EQ(AAX_ERROR_INCORRECT_CHUNK_SIZE, parameters.GetChunk(kControlsChunk, chunk));
    EXPECT_EQ(0xEE, buffer[AAX_kChunkHeaderSize]);
    // Nor when the parameters changed their layout since; the same values are fine.
    EXPECT_EQ(AAX_SUCCESS, parameters.GetChunkSize(kControlsChunk, &size));
    EXPECT_EQ(AAX_SUCCESS, parameters.GetChunk(kControlsChunk, chunk));
    EXPECT_EQ(int32_t(size), chunk->size);
}

// Refusal is all or nothing: a chunk with one bad record must post no request, even for good
// records in front of it.
TEST(ControlsChunk, MalformedChunksAreRefusedAndChangeNothing)
{
    struct CCase
    {
        const char* what;
        std::vector<unsigned char> data;
    };
    const std::vector<unsigned char> value = {0x40, 0x24, 0, 0, 0, 0, 0, 0}; // 10.0
    // Puts the marker, the text and the value bytes together exactly as given. It adds no
    // terminator or padding, so each case spells out its own and can leave them out.
    auto record = [&](std::vector<unsigned char> text, std::vector<unsigned char> bytes)
    {
        std::vector<unsigned char> data = {1, 1, 1, 1};
        data.insert(data.end(), text.begin(), text.end());
        data.insert(data.end(), bytes.begin(), bytes.end());
        return data;
    };
    const CCase cases[] = {
        {"value cut short", record({'d', '_', 'P', '1', 0, 0, 0, 0}, {0x40, 0x24, 0, 0})},
        {"text without terminator", record({'d', '_', 'P', '1', 'x', 'y'}, {})},
        {"unknown type letter", record({'x', '_', 'P', '1', 0, 0, 0, 0}, value)},
        {"text shorter than its type", record({'d', 0, 0, 0}, value)},
        {"good record, then a cut one",
         [&]
         {
             // The first record is complete and would set P1 to 10 dB, which is (10 + 20) / 40 =
             // 0.75 normalized. The second has 1 of its 8 value bytes. If records were applied
             // while being read, P1 would end at 0.75 instead of its default 0.5.
             std::vector<unsigned char> data = record({'d', '_', 'P', '1', 0, 0, 0, 0}, value);
             const unsigned char cut[] = {'d', '_', 'P', '2', 0, 0, 0, 0, 0x40};
             data.insert(data.end(), cut, cut + sizeof(cut));
             return data;
         }()},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto instance = AAXTest::MakeInstance();
        // Drops what making the instance may have logged, so an empty log afterwards means that
        // the restore itself posted nothing.
        instance->ClearAutomationEvents();
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, instance->RestoreChunk(ControlsChunk(c.data)));
        EXPECT_TRUE(instance->GetAutomationEvents().empty());
        EXPECT_EQ(0, instance->DeliverAutomation());
        EXPECT_EQ(0.5, AAXTest::Normalized(*instance, "P1"));
        bool equal = true;
        // Comparing is more lenient than restoring: malformed data is no error here, it just does
        // not equal the current values.
        EXPECT_EQ(AAX_SUCCESS, instance->CompareChunk(ControlsChunk(c.data), equal));
        EXPECT_FALSE(equal);
    }
}

TEST(ControlsChunk, ForeignButWellFormedDataSetsOnlyMatchingRecords)
{
    // No marker: no record at all. Records of other types than the parameters' are skipped.
    auto instance = AAXTest::MakeInstance();
    EXPECT_EQ(AAX_SUCCESS, instance->RestoreChunk(ControlsChunk({2, 2, 2, 2, 'd', '_', 'P', '1'})));
    EXPECT_EQ(0, instance->DeliverAutomation());

    // The first three records have 4 value bytes and the last has 8. Each must be stepped over by
    // its own length, or the P4 record at the end would be missed. The int16 takes 2 bytes and is
    // padded to 4.
    const std::vector<unsigned char> data = {
        1,   1,   1,   1,                                             // marker
        'l', '_', 'P', '1', 0, 0, 0, 0, 0,    0,    0, 7,             // int32 7
        's', '_', 'P', '2', 0, 0, 0, 0, 0xFF, 0xFE, 0, 0,             // int16 -2
        'f', '_', 'P', '3', 0, 0, 0, 0, 0x41, 0x20, 0, 0,             // float 10
        'd', '_', 'P', '4', 0, 0, 0, 0, 0x40, 0x49, 0, 0, 0, 0, 0, 0, // double 50
    };
    EXPECT_EQ(AAX_SUCCESS, instance->RestoreChunk(ControlsChunk(data)));
    instance->DeliverAutomation();
    // P1, P2 and P3 keep their defaults. Had the int32 7 been taken as a gain, P1 would be at (7 +
    // 20) / 40 = 0.675.
    EXPECT_EQ(0.5, AAXTest::Normalized(*instance, "P1"));
    EXPECT_EQ(1.0, AAXTest::Normalized(*instance, "P2"));
    EXPECT_EQ(0.5, AAXTest::Normalized(*instance, "P3"));
    EXPECT_NEAR(0.75, AAXTest::Normalized(*instance, "P4"), 1e-9);
}

// The state's data is a text with its terminating zero, and the header's size counts that zero.
TEST(StateChunk, CarriesTheStateDocumentAndDeclaresWhatItWrites)
{
    auto source = AAXTest::MakeInstance();
    ASSERT_EQ(AAX_SUCCESS, source->SetParameterNormalized("P7", 0.25));
    ASSERT_EQ(AAX_SUCCESS, source->SetParameterNormalized("MasterBypassID", 1.0));
    std::vector<unsigned char> chunk;
    ASSERT_EQ(AAX_SUCCESS, source->SaveChunk(kStateChunk, chunk));
    const AAX_SPlugInChunk& header = Header(chunk);
    const std::vector<unsigned char> data = Data(chunk);
    ASSERT_EQ(size_t(header.size), data.size());
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(0, data.back());
    const std::string text(reinterpret_cast<const char*>(data.data()));
    // The string ends at the first zero byte, so this equality shows that the terminator is the
    // last byte and that no other zero cuts the document short.
    EXPECT_EQ(data.size(), text.size() + 1);
    EXPECT_NE(std::string::npos, text.find("<Preset>"));
    EXPECT_EQ(0, strcmp("Skarvel Audio Plugin State", header.name));

    auto target = AAXTest::MakeInstance();
    ASSERT_EQ(AAX_SUCCESS, target->RestoreChunk(chunk));
    target->DeliverAutomation();
    EXPECT_NEAR(0.25, AAXTest::Normalized(*target, "P7"), 1e-6);
    // The state document carries the bypass too.
    EXPECT_EQ(1.0, AAXTest::Normalized(*target, "MasterBypassID"));
    bool equal = false;
    EXPECT_EQ(AAX_SUCCESS, target->CompareChunk(chunk, equal));
    EXPECT_TRUE(equal);
}

// A host stores every chunk the instance lists, in their order, and gives them all back.
std::vector<std::vector<unsigned char>> SaveEveryChunk(AAXHost::CHostInstance& instance)
{
    // The checks in this function are EXPECT and not ASSERT, since the ASSERT macros return
    // without a value and do not compile in a function that returns one.
    std::vector<std::vector<unsigned char>> chunks;
    int32_t count = 0;
    EXPECT_EQ(AAX_SUCCESS, instance.GetParameters()->GetNumberOfChunks(&count));
    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CTypeID id = 0;
        EXPECT_EQ(AAX_SUCCESS, instance.GetParameters()->GetChunkIDFromIndex(index, &id));
        chunks.emplace_back();
        EXPECT_EQ(AAX_SUCCESS, instance.SaveChunk(id, chunks.back()));
    }
    return chunks;
}

// Saves the state and returns its document as text, read from behind the header up to the
// terminator.
std::string StateText(AAXHost::CHostInstance& instance)
{
    std::vector<unsigned char> chunk;
    EXPECT_EQ(AAX_SUCCESS, instance.SaveChunk(kStateChunk, chunk));
    return std::string(reinterpret_cast<const char*>(chunk.data() + AAX_kChunkHeaderSize));
}

TEST(StateChunk, AHostKeepingEveryListedChunkKeepsTheWholeState)
{
    auto source = AAXTest::MakeInstance();
    ASSERT_EQ(AAX_SUCCESS, source->SetParameterNormalized("P7", 0.25));
    // Something only the state carries: the program name and the first input's MIDI channel.
    std::string text = StateText(*source);
    // The replaced range runs from the opening tag up to, but not including, the closing tag. The
    // new text therefore brings its own opening tag and leaves the closing one in place.
    const size_t name = text.find("<progName>");
    const size_t nameEnd = text.find("</progName>");
    ASSERT_NE(std::string::npos, name);
    ASSERT_NE(std::string::npos, nameEnd);
    text.replace(name, nameEnd - name, "<progName>Live Set");
    ASSERT_EQ(AAX_SUCCESS, source->RestoreChunk(AAXTest::StateChunk(text)));
    // Reads the document again as the plug-in writes it. The final comparison needs this form,
    // since the edited input need not match the plug-in's own output byte for byte.
    text = StateText(*source);
    ASSERT_NE(std::string::npos, text.find("<progName>Live Set</progName>"));

    const std::vector<std::vector<unsigned char>> chunks = SaveEveryChunk(*source);
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(kControlsChunk, Header(chunks[0]).chunkID);
    EXPECT_EQ(kStateChunk, Header(chunks[1]).chunkID);

    auto target = AAXTest::MakeInstance();
    // Restores in the listed order, parameter values first and state second, and delivers the
    // posted requests once after both, so the result covers the two chunks together.
    for (const std::vector<unsigned char>& chunk : chunks)
    {
        EXPECT_EQ(AAX_SUCCESS, target->RestoreChunk(chunk));
    }
    target->DeliverAutomation();
    EXPECT_NEAR(0.25, AAXTest::Normalized(*target, "P7"), 1e-6);
    EXPECT_EQ(text, StateText(*target));
}

TEST(StateChunk, AStateThatGrewSinceTheSizeRequestIsNotWritten)
{
    auto instance = AAXTest::MakeInstance();
    AAX_IEffectParameters& parameters = *instance->GetParameters();
    uint32_t size = 0;
    ASSERT_EQ(AAX_SUCCESS, parameters.GetChunkSize(kStateChunk, &size));
    ASSERT_GT(size, 0u);
    // A longer program name makes a longer document than the host allocated for.
    ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(AAXTest::StateChunk(
                               "<Preset><version>2</version><progName>A much longer program "
                               "name than before</progName></Preset>")));
    // Exactly as much room as the earlier answer asked for. Writing the longer document would run
    // past the end, so GetChunk has to compare the present size with the one it reported.
    std::vector<unsigned char> buffer(AAX_kChunkHeaderSize + size, 0xEE);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(buffer.data());
    EXPECT_EQ(AAX_ERROR_INCORRECT_CHUNK_SIZE, parameters.GetChunk(kStateChunk, chunk));
    EXPECT_EQ(0xEE, buffer.back());
}

TEST(StateChunk, DataWithoutADocumentIsRefused)
{
    // No text at all, text that is not XML, and well-formed XML with a different root element:
    // each must be refused.
    const std::vector<std::string> texts = {"", "not xml", "<Other><version>2</version></Other>"};
    for (const std::string& text : texts)
    {
        auto instance = AAXTest::MakeInstance();
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, instance->RestoreChunk(AAXTest::StateChunk(text)))
            << "'" << text << "'";
    }
    // A text without its terminator within the data.
    auto instance = AAXTest::MakeInstance();
    std::vector<unsigned char> chunk = AAXTest::StateChunk("<Preset></Preset>");
    // The terminator is removed and the size lowered with it, so header and data still agree and
    // the missing zero is the one thing left to refuse.
    chunk.pop_back();
    reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->size -= 1;
    EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, instance->RestoreChunk(chunk));
}

} // namespace
