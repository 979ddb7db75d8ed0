#include "tools/host/SoundFileHeader.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace PhaserHost
{

namespace
{

// Chunk lists are walked a bounded number of steps: a hostile file cannot make the walk long.
const int kMaxChunks = 256;

uint32_t Little16(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

uint32_t Little32(const unsigned char* bytes)
{
    return Little16(bytes) | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint64_t Little64(const unsigned char* bytes)
{
    return uint64_t(Little32(bytes)) | uint64_t(Little32(bytes + 4)) << 32;
}

uint32_t Big32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

// The sizes writers that stream to a pipe put where the length goes, to be told "unknown": the
// largest 32-bit size, the largest signed one, 0, and sox's 0x7FFFF000 (its AIFF writer puts
// 0x7F000000 bytes' worth of frames, see ReadAiffFrames).
bool IsPlaceholderSize(uint32_t size)
{
    return size == 0 || size == 0xFFFFFFFFu || size == 0x7FFFFFFFu || size == 0x7FFFF000u;
}

// The last 12 bytes of every Wave64 chunk id but "riff"'s: the id is its four letters then these.
const unsigned char kWave64Tail[12] = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1,
                                       0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
const unsigned char kWave64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                       0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};

// What the chunks of a WAVE file say, gathered until its data chunk.
struct CWaveFacts
{
    uint32_t formatTag = 0;
    uint32_t blockAlign = 0;
    int64_t factFrames = -1;
    uint64_t ds64DataSize = 0;
    bool ds64 = false;

    uint32_t framesPerBlock = 0;

    // The frames in size bytes of data: whole blocks, of one frame each for PCM, float, A-law
    // and u-law, of the frames the format extension gives for ADPCM and GSM; else the fact
    // chunk's count (writers do not agree on it for ADPCM, so it comes last).
    int64_t FramesIn(uint64_t size) const
    {
        const bool linear = formatTag == 1 || formatTag == 3 || formatTag == 6 || formatTag == 7 ||
                            formatTag == 0xFFFE;
        if (blockAlign == 0 || size == 0)
        {
            return -1;
        }
        if (linear)
        {
            return int64_t(size / blockAlign);
        }
        if (framesPerBlock > 0)
        {
            // A hostile header's size times its frames per block need not fit: no length stated.
            const uint64_t blocks = size / blockAlign;
            if (blocks > uint64_t(INT64_MAX) / framesPerBlock)
            {
                return -1;
            }
            return int64_t(blocks) * int64_t(framesPerBlock);
        }
        return factFrames > 0 ? factFrames : -1;
    }
    void Read(const char* id, const unsigned char* body, size_t got)
    {
        if (memcmp(id, "fmt ", 4) == 0 && got >= 14)
        {
            formatTag = Little16(body);
            blockAlign = Little16(body + 12);
            // After the bits per sample: the extension's size, then its frames per block.
            framesPerBlock = got >= 20 && Little16(body + 16) >= 2 ? Little16(body + 18) : 0;
        }
        else if (memcmp(id, "fact", 4) == 0 && got >= 4)
        {
            factFrames = Little32(body);
        }
        else if (memcmp(id, "ds64", 4) == 0 && got >= 16)
        {
            ds64 = true;
            ds64DataSize = Little64(body + 8);
        }
    }
};

int64_t ReadRiffFrames(int descriptor, bool rf64)
{
    CWaveFacts facts;
    off_t at = 12;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk)
    {
        unsigned char header[8 + 24];
        const ssize_t got = pread(descriptor, header, sizeof header, at);
        if (got < 8)
        {
            return -1;
        }
        const uint32_t size = Little32(header + 4);
        const char* id = reinterpret_cast<const char*>(header);
        if (memcmp(id, "data", 4) == 0)
        {
            // RF64 leaves the 32-bit size at its largest and gives the true one in ds64.
            if (rf64 && facts.ds64 && size == 0xFFFFFFFFu)
            {
                return facts.FramesIn(facts.ds64DataSize);
            }
            return IsPlaceholderSize(size) ? -1 : facts.FramesIn(size);
        }
        facts.Read(id, header + 8, size_t(got - 8) < size ? size_t(got - 8) : size);
        at += off_t(8) + off_t(size) + off_t(size & 1);
    }
    return -1;
}

int64_t ReadWave64Frames(int descriptor)
{
    CWaveFacts facts;
    off_t at = 40;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk)
    {
        unsigned char header[24 + 24];
        const ssize_t got = pread(descriptor, header, sizeof header, at);
        if (got < 24 || memcmp(header + 4, kWave64Tail, sizeof kWave64Tail) != 0)
        {
            return -1;
        }
        // The size counts the chunk's 24-byte header too; chunks start on 8-byte boundaries.
        const uint64_t size = Little64(header + 16);
        if (size < 24 || size > (uint64_t(1) << 62))
        {
            return -1;
        }
        const char* id = reinterpret_cast<const char*>(header);
        if (memcmp(id, "data", 4) == 0)
        {
            return facts.FramesIn(size - 24);
        }
        facts.Read(id, header + 24, size_t(got - 24) < size - 24 ? size_t(got - 24) : size - 24);
        at += off_t((size + 7) & ~uint64_t(7));
    }
    return -1;
}

int64_t ReadAiffFrames(int descriptor)
{
    off_t at = 12;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk)
    {
        unsigned char header[8 + 8];
        const ssize_t got = pread(descriptor, header, sizeof header, at);
        if (got < 8)
        {
            return -1;
        }
        const uint32_t size = Big32(header + 4);
        if (memcmp(header, "COMM", 4) == 0 && got >= 8 + 8)
        {
            // Channels, frames, bits a sample.
            const uint32_t channels = uint32_t(header[8]) << 8 | header[9];
            const uint32_t frames = Big32(header + 8 + 2);
            const uint32_t bits = uint32_t(header[14]) << 8 | header[15];
            const uint32_t frameBytes = channels * ((bits + 7) / 8);
            const bool soxStream = frameBytes > 0 && frames == 0x7F000000u / frameBytes;
            return IsPlaceholderSize(frames) || soxStream ? -1 : int64_t(frames);
        }
        at += off_t(8) + off_t(size) + off_t(size & 1);
    }
    return -1;
}

// AU (Sun/NeXT): a 24-byte header of big-endian words (or little-endian ones after ".snd"
// spelt backwards) giving the data size, the encoding and the channel count.
int64_t ReadAuFrames(const unsigned char* head, bool little)
{
    auto word = [&](size_t index)
    { return little ? Little32(head + 4 * index) : Big32(head + 4 * index); };
    const uint32_t size = word(2);
    const uint32_t encoding = word(3);
    const uint32_t channels = word(5);
    uint64_t bits = 0;
    switch (encoding)
    {
    case 1:  // u-law
    case 2:  // 8-bit
    case 27: // A-law
        bits = 8;
        break;
    case 3:
        bits = 16;
        break;
    case 4:
        bits = 24;
        break;
    case 5:
    case 6: // float
        bits = 32;
        break;
    case 7: // double
        bits = 64;
        break;
    case 23: // G.721 ADPCM
        bits = 4;
        break;
    case 25: // G.723 ADPCM, 3 and 5 bits a sample
        bits = 3;
        break;
    case 26:
        bits = 5;
        break;
    default:
        return -1;
    }
    if (IsPlaceholderSize(size) || channels == 0)
    {
        return -1;
    }
    return int64_t(uint64_t(size) * 8 / (bits * channels));
}

// NIST SPHERE: a text header ("NIST_1A", its size, then "name -type value" lines up to
// "end_head") whose sample_count is the frames.
int64_t ReadSphereFrames(int descriptor)
{
    char text[1024 + 1] = {};
    const ssize_t got = pread(descriptor, text, sizeof text - 1, 0);
    if (got < 16)
    {
        return -1;
    }
    text[got] = '\0';
    const char* end = strstr(text, "end_head");
    const char* field = strstr(text, "\nsample_count -i ");
    if (field == nullptr || (end != nullptr && field > end))
    {
        return -1;
    }
    char* after = nullptr;
    const long long frames = strtoll(field + strlen("\nsample_count -i "), &after, 10);
    return after != nullptr && frames > 0 && (*after == '\n' || *after == '\r' || *after == ' ')
               ? int64_t(frames)
               : -1;
}

// Creative Voice (VOC): after the header, typed blocks of a 24-bit size. libsndfile plays the
// first block of samples: type 1 (a rate and a codec, after an optional type 8 block that says
// stereo) or type 9 (rate, bits, channels, codec).
int64_t ReadVocFrames(int descriptor, const unsigned char* head)
{
    off_t at = off_t(head[20] | head[21] << 8);
    int channels = 1;
    for (int block = 0; block < kMaxChunks; ++block)
    {
        unsigned char header[4 + 12];
        const ssize_t got = pread(descriptor, header, sizeof header, at);
        if (got < 4 || header[0] == 0)
        {
            return -1;
        }
        const uint32_t size =
            uint32_t(header[1]) | uint32_t(header[2]) << 8 | uint32_t(header[3]) << 16;
        if (header[0] == 8 && got >= 8)
        {
            channels = header[7] == 1 ? 2 : 1;
        }
        else if (header[0] == 1 && got >= 6 && size > 2)
        {
            const unsigned codec = header[5];
            const uint32_t bytes = codec == 0 ? 1 : codec == 4 ? 2 : 0;
            return bytes == 0 ? -1 : int64_t((size - 2) / (bytes * uint32_t(channels)));
        }
        else if (header[0] == 9 && got >= 16 && size > 12)
        {
            const uint32_t bits = header[8];
            const uint32_t count = header[9];
            if ((bits != 8 && bits != 16) || count == 0)
            {
                return -1;
            }
            return int64_t((size - 12) / (bits / 8 * count));
        }
        else if (header[0] == 2 || header[0] == 1 || header[0] == 9)
        {
            return -1;
        }
        at += off_t(4) + off_t(size);
    }
    return -1;
}

} // namespace

int64_t ReadPromisedFrames(int descriptor)
{
    // As much of the first 40 bytes as the file holds: each type needs only its own header's
    // (an AU header is 24 bytes, and a cut AU file may hold little more).
    unsigned char head[40] = {};
    const ssize_t got = pread(descriptor, head, sizeof head, 0);
    if (got < 12)
    {
        return -1;
    }
    if (memcmp(head + 8, "WAVE", 4) == 0 &&
        (memcmp(head, "RIFF", 4) == 0 || memcmp(head, "RF64", 4) == 0 ||
         memcmp(head, "BW64", 4) == 0))
    {
        return ReadRiffFrames(descriptor, memcmp(head, "RIFF", 4) != 0);
    }
    if (got >= 40 && memcmp(head, kWave64Riff, sizeof kWave64Riff) == 0 &&
        memcmp(head + 24, "wave", 4) == 0)
    {
        return ReadWave64Frames(descriptor);
    }
    if (memcmp(head, "FORM", 4) == 0 &&
        (memcmp(head + 8, "AIFF", 4) == 0 || memcmp(head + 8, "AIFC", 4) == 0))
    {
        return ReadAiffFrames(descriptor);
    }
    if (got >= 24 && (memcmp(head, ".snd", 4) == 0 || memcmp(head, "dns.", 4) == 0))
    {
        return ReadAuFrames(head, head[0] == 'd');
    }
    if (memcmp(head, "NIST_1A\n", 8) == 0)
    {
        return ReadSphereFrames(descriptor);
    }
    if (got >= 26 && memcmp(head, "Creative Voice File\x1A", 20) == 0)
    {
        return ReadVocFrames(descriptor, head);
    }
    return -1;
}

bool IsCutOggStream(int descriptor)
{
    unsigned char magic[4];
    struct stat status
    {
    };
    if (pread(descriptor, magic, 4, 0) != 4 || memcmp(magic, "OggS", 4) != 0 ||
        fstat(descriptor, &status) != 0)
    {
        return false;
    }
    // A page is at most 27 + 255 + 255 * 255 bytes: the last one starts within that of the end.
    const off_t tail = 27 + 255 + 255 * 255;
    const off_t from = status.st_size > tail ? status.st_size - tail : 0;
    std::vector<unsigned char> bytes(size_t(status.st_size - from));
    if (pread(descriptor, bytes.data(), bytes.size(), from) != ssize_t(bytes.size()))
    {
        return false;
    }
    // The last page header: the last "OggS" followed by stream structure version 0.
    for (size_t at = bytes.size() >= 27 ? bytes.size() - 27 + 1 : 0; at-- > 0;)
    {
        if (memcmp(&bytes[at], "OggS", 4) != 0 || bytes[at + 4] != 0)
        {
            continue;
        }
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size())
        {
            return true;
        }
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
        {
            length += bytes[at + 27 + i];
        }
        const bool endOfStream = (bytes[at + 5] & 0x04) != 0;
        return at + length > bytes.size() || !endOfStream;
    }
    return true;
}

bool IsChainedOggFile(int descriptor)
{
    // Page by page, by their headers alone: a page that begins a stream after a page that ended
    // one. The streams of a file that carries several at once all begin before any data.
    const long kMaxPages = 1L << 22;
    off_t at = 0;
    bool ended = false;
    for (long page = 0; page < kMaxPages; ++page)
    {
        unsigned char header[27 + 255];
        const ssize_t got = pread(descriptor, header, sizeof header, at);
        if (got < 27 || memcmp(header, "OggS", 4) != 0 || header[4] != 0)
        {
            return false;
        }
        const size_t segments = header[26];
        if (size_t(got) < 27 + segments)
        {
            return false;
        }
        if ((header[5] & 0x02) != 0 && ended)
        {
            return true;
        }
        ended = ended || (header[5] & 0x04) != 0;
        off_t length = off_t(27 + segments);
        for (size_t i = 0; i < segments; ++i)
        {
            length += header[27 + i];
        }
        at += length;
    }
    return false;
}

} // namespace PhaserHost
