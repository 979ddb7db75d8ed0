/*
 * Checks the bytes that AAXExtChunkDataParser writes and what it accepts back: a four-byte marker,
 * then records made of a type letter, a name padded to four bytes and a big-endian value. CChunk
 * supplies the memory, one buffer holding the host's header with the data right behind it. The
 * layout test takes a chunk through WriteChunk and back through LoadChunk; the loading tests spell
 * the bytes out by hand, so that a mistake shared by writer and reader cannot hide. Damaged data
 * has to give an error, whereas data without the marker loads successfully with no record.
 */
#include "AAX_Errors.h"
#include "AAX_SPlugInChunk.h"
#include "aax/AAXExtChunkDataParser.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

namespace
{

// A host chunk with room for size data bytes.
struct CChunk
{
    // The buffer starts as 0xAA rather than zero, so a padding or terminator byte that WriteChunk
    // leaves out shows up when Data() is compared with the expected bytes.
    explicit CChunk(size_t size) : bytes(AAX_kChunkHeaderSize + size, 0xAA)
    {
        Header().size = int32_t(size);
        // The layout test expects this number to survive WriteChunk and to come back from
        // GetChunkVersion.
        Header().version = 3;
    }
    CChunk(const std::vector<unsigned char>& data) : CChunk(data.size())
    {
        // An empty vector may give a null data(), which memcpy must not be handed even for zero
        // bytes.
        if (!data.empty())
        {
            memcpy(AAX_ChunkData(&Header()), data.data(), data.size());
        }
    }
    // Refers into bytes, so the reference holds only as long as that vector keeps its storage.
    AAX_SPlugInChunk& Header() { return *reinterpret_cast<AAX_SPlugInChunk*>(bytes.data()); }
    std::vector<unsigned char> Data()
    {
        // Goes by the real length of the buffer, not by Header().size, which a test may overwrite.
        return std::vector<unsigned char>(bytes.begin() + AAX_kChunkHeaderSize, bytes.end());
    }
    std::vector<unsigned char> bytes;
};

TEST(ChunkDataParser, RecordLayoutPadsNamesAndWritesValuesBigEndian)
{
    AAXExtChunkDataParser parser;
    parser.AddDouble("P1", 1.0);
    // A one-character name fills its four bytes exactly: no padding.
    parser.AddInt32("A", -2);
    // The marker takes 4. "d_P1" and its terminator are 5 bytes, padded to 8, and the double adds
    // 8, giving 16. "l_A" and its terminator are 4 and the integer adds 4, giving 8. Together that
    // is 28.
    ASSERT_EQ(4 + 16 + 8, parser.GetChunkDataSize());
    CChunk chunk(size_t(parser.GetChunkDataSize()));
    ASSERT_EQ(AAX_SUCCESS, parser.WriteChunk(&chunk.Header()));
    const std::vector<unsigned char> expected = {
        0x01, 0x01, 0x01, 0x01,                         // marker
        'd',  '_',  'P',  '1',  0,    0,    0,    0,    // "d_P1", terminator, padding
        0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 1.0
        'l',  '_',  'A',  0,                            // "l_A" and terminator
        0xFF, 0xFF, 0xFF, 0xFE,                         // -2
    };
    EXPECT_EQ(expected, chunk.Data());
    EXPECT_EQ(28, chunk.Header().size);
    EXPECT_EQ(3, chunk.Header().version);

    AAXExtChunkDataParser reader;
    ASSERT_EQ(AAX_SUCCESS, reader.LoadChunk(&chunk.Header()));
    EXPECT_EQ(3, reader.GetChunkVersion());
    ASSERT_EQ(2, reader.GetRecordCount());
    // Names come back without the type letter and underscore that precede them in the data.
    EXPECT_EQ("P1", reader.GetName(0));
    EXPECT_EQ(AAXExtChunkDataParser::eDouble, reader.GetType(0));
    EXPECT_EQ("A", reader.GetName(1));
    int32_t integer = 0;
    double wide = 0.0;
    EXPECT_TRUE(reader.FindInt32("A", &integer));
    EXPECT_EQ(-2, integer);
    EXPECT_TRUE(reader.FindDouble("P1", &wide));
    EXPECT_EQ(1.0, wide);
    // The kinds must match: a double is no integer and an integer no double.
    EXPECT_FALSE(reader.FindInt32("P1", &integer));
    EXPECT_FALSE(reader.FindDouble("A", &wide));
    // "P" merely begins the stored name "P1"; a lookup must compare whole names.
    EXPECT_FALSE(reader.FindDouble("P", &wide));
}

TEST(ChunkDataParser, ReadsEveryTypeSignExtendingShortIntegers)
{
    // The 16-bit value sits in the first two of its four bytes and zeros fill the rest, so the
    // next record again starts on a multiple of four.
    CChunk chunk(std::vector<unsigned char>{
        1,   1,   1,   1,                   // marker
        's', '_', 'x', 0, 0xFF, 0xFE, 0, 0, // int16 -2
        'f', '_', 'y', 0, 0x3F, 0x80, 0, 0, // float 1
        'l', '_', 'z', 0, 0x80, 0,    0, 0, // int32 minimum
    });
    AAXExtChunkDataParser reader;
    ASSERT_EQ(AAX_SUCCESS, reader.LoadChunk(&chunk.Header()));
    ASSERT_EQ(3, reader.GetRecordCount());
    EXPECT_EQ(AAXExtChunkDataParser::eInt16, reader.GetType(0));
    // The bytes FF FE must widen to 0xFFFFFFFFFFFFFFFE. The float below is a bit pattern instead
    // and stays 0x3F800000, with nothing but zeros above it.
    EXPECT_EQ(uint64_t(int64_t(-2)), reader.GetValueBits(0));
    EXPECT_EQ(AAXExtChunkDataParser::eFloat, reader.GetType(1));
    EXPECT_EQ(0x3F800000u, reader.GetValueBits(1));
    int32_t integer = 0;
    EXPECT_TRUE(reader.FindInt32("z", &integer));
    EXPECT_EQ(INT32_MIN, integer);
}

TEST(ChunkDataParser, FindingInWrittenOrderStartsAfterTheLastFound)
{
    AAXExtChunkDataParser parser;
    for (const char* name : {"a", "b", "c"})
    {
        parser.AddInt32(name, 1);
    }
    EXPECT_EQ(0, parser.FindIndex("a"));
    EXPECT_EQ(1, parser.FindIndex("b"));
    EXPECT_EQ(2, parser.FindIndex("c"));
    // After the last record the search wraps round.
    EXPECT_EQ(0, parser.FindIndex("a"));
    // Now out of order: "c" lies two past the last found, "a", and "b" then lies before "c", so
    // the search reaches it by wrapping. The starting point may affect the speed but not the index
    // returned.
    EXPECT_EQ(2, parser.FindIndex("c"));
    EXPECT_EQ(1, parser.FindIndex("b"));
    EXPECT_EQ(-1, parser.FindIndex("ab"));
    EXPECT_EQ(-1, parser.FindIndex(nullptr));
}

TEST(ChunkDataParser, DamagedDataKeepsNoRecord)
{
    struct CCase
    {
        const char* what;
        // Replaces the size that the CChunk constructor took from data. It differs from the real
        // length in the negative case alone.
        int32_t declaredSize;
        std::vector<unsigned char> data;
    };
    // With 12 bytes, marker and name use 8 and leave 4 where a double needs 8. With 10, the short
    // has its two value bytes but lacks the two of padding, and that is refused as well.
    const CCase cases[] = {
        {"negative size", -4, {1, 1, 1, 1}},
        {"value past the end", 12, {1, 1, 1, 1, 'd', '_', 'x', 0, 0x40, 0, 0, 0}},
        {"short value past the end", 10, {1, 1, 1, 1, 's', '_', 'x', 0, 0, 1}},
        {"no terminator", 8, {1, 1, 1, 1, 'd', '_', 'x', 'y'}},
        {"unknown letter", 12, {1, 1, 1, 1, 'q', '_', 'x', 0, 0, 0, 0, 0}},
    };
    for (const CCase& c : cases)
    {
        CChunk chunk(c.data);
        chunk.Header().size = c.declaredSize;
        AAXExtChunkDataParser reader;
        // A record from before the load shows that a refused chunk also drops what the parser
        // already held.
        reader.AddInt32("old", 1);
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, reader.LoadChunk(&chunk.Header())) << c.what;
        EXPECT_EQ(0, reader.GetRecordCount()) << c.what;
    }
    // A text of 255 bytes without terminator is refused even when the data goes on.
    std::vector<unsigned char> longName = {1, 1, 1, 1, 'd', '_'};
    // The terminator does follow, after "d_" and 300 letters, so the refusal comes from the length
    // limit and not from running out of data.
    longName.insert(longName.end(), 300, 'n');
    longName.push_back(0);
    CChunk chunk(longName);
    AAXExtChunkDataParser reader;
    EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, reader.LoadChunk(&chunk.Header()));
}

TEST(ChunkDataParser, DataWithoutTheMarkerHoldsNoRecord)
{
    // In turn: no data, too few bytes for a marker, a marker with nothing behind it, and a wrong
    // first byte. In the last case the lone 'd' would be a damaged record if it were parsed, so
    // success shows that reading stops at the marker.
    for (const std::vector<unsigned char>& data :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{1, 1, 1},
          std::vector<unsigned char>{1, 1, 1, 1}, std::vector<unsigned char>{0, 1, 1, 1, 'd'}})
    {
        CChunk chunk(data);
        AAXExtChunkDataParser reader;
        EXPECT_EQ(AAX_SUCCESS, reader.LoadChunk(&chunk.Header())) << data.size();
        EXPECT_EQ(0, reader.GetRecordCount());
    }
}

} // namespace
