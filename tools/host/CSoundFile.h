#pragma once

// Sound files read and written a piece at a time through libsndfile, so that a render holds only
// a piece in memory whatever the file's length; the disk is read and written a megabyte at a time
// (CBufferedFile). Samples are floats, interleaved.

#include "tools/host/CBufferedFile.h"
#include "tools/host/COutputFile.h"

#include <stdint.h>
#include <sys/stat.h>

#include <memory>
#include <string>

struct sf_private_tag;

namespace PhaserHost
{

class CSoundFileReader
{
public:
    CSoundFileReader();
    ~CSoundFileReader();
    CSoundFileReader(const CSoundFileReader&) = delete;
    CSoundFileReader& operator=(const CSoundFileReader&) = delete;

    // False, with a one-line reason in error, when path is no sound file libsndfile reads.
    bool Open(const std::string& path, std::string& error);
    int GetChannelCount() const { return channels; }
    int GetSampleRate() const { return sampleRate; }
    // The frames the file holds (libsndfile's count, which follows the data present for most
    // types; the largest count for a stream whose length it cannot tell; the frames decoded of
    // an MPEG stream that counts none, whose count would be an estimate).
    int64_t GetFrameCount() const { return frames; }
    // The frames the file's header promises (SoundFileHeader, or libsndfile's count where that
    // is the header's); -1 when it states none.
    int64_t GetPromisedFrameCount() const { return promisedFrames; }
    // Whether the file is a stream that ends before its end (a cut Ogg file).
    bool IsCutStream() const { return cutStream; }
    // The warning for a file of which held frames were read: empty when it held all its header
    // promises, its stream ended whole and its decoder met no error (a FLAC stream cut inside
    // a frame, whose length nothing states, ends in one), and it held one stream only (libsndfile
    // reads the first of a chained Ogg file).
    std::string DescribeShortfall(const std::string& path, int64_t held) const;
    // The libsndfile format (major type and sample format).
    int GetFormat() const { return format; }
    // The open file's status (its device and inode name it under any of its names).
    bool GetFileStatus(struct stat& status) const;
    // Reads up to count frames into interleaved; the number read, 0 at the end or on an error.
    // What a decoder prints on standard error meanwhile (libmpg123 does, of a damaged stream) is
    // shown as the tool's own warnings.
    int64_t Read(float* interleaved, int64_t count);

private:
    struct CLibraryLines;

    // Opens the file again through libsndfile, its length hidden from the decoder where asked.
    bool Reopen(bool hideLength);
    // Reads an MPEG stream that counts no frames to its end, for its real length.
    bool CountMpegFrames();

    sf_private_tag* file = nullptr;
    int descriptor = -1;
    std::unique_ptr<CBufferedFile> buffered;
    std::unique_ptr<CLibraryLines> libraryLines;
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    int64_t promisedFrames = -1;
    bool cutStream = false;
    bool chainedStreams = false;
    // libsndfile's error where a read ended at one; empty while none did.
    std::string decodeError;
    // Whether the stream ended before the file did (a decoder that gave up on damage), known
    // once a read comes back short.
    bool endedBeforeFile = false;
    bool ended = false;
    // An MPEG stream whose first frame counts its frames (a Xing, Info or VBRI header): without
    // one, libsndfile's count is the decoder's estimate from the file's size.
    bool mpegFramesCounted = false;
    int format = 0;
};

// Written as a COutputFile: the destination is replaced only when Commit succeeds, and a failed or
// abandoned write leaves it as it was.
class CSoundFileWriter
{
public:
    CSoundFileWriter() = default;
    // Removes the temporary file unless Commit succeeded.
    ~CSoundFileWriter();
    CSoundFileWriter(const CSoundFileWriter&) = delete;
    CSoundFileWriter& operator=(const CSoundFileWriter&) = delete;

    // A name for messages: "16-bit integer", "32-bit float", ...
    static std::string SampleFormatName(int format);

    // Checks that path can be written, before anything is rendered (COutputFile::Check).
    bool Check(const std::string& path, std::string& error);
    // An RF64 output of a render whose length is not known (lengthKnown false) ends as a plain
    // WAV when it stays below 4 GiB.
    bool Open(const std::string& path, int format, int channelCount, int sampleRate,
              std::string& error, bool lengthKnown = true);
    // Writes count interleaved frames; false (with error) when the disk refuses them. Integer
    // formats clip above full scale; the clipped samples are counted.
    bool Write(const float* interleaved, int64_t count, std::string& error);
    // Completes the file (header, flushed to the disk) without replacing the destination yet.
    bool Finish(std::string& error);
    // Finishes the file when that has not been done and moves it onto the destination.
    bool Commit(std::string& error);

    // The output file, once checked.
    const COutputFile& GetOutput() const { return output; }
    COutputFile& GetOutput() { return output; }
    bool IsInteger() const { return integer; }
    int64_t GetClippedCount() const { return clipped; }
    int64_t GetSampleCount() const { return samples; }
    // The largest magnitude written, before any clipping (integer formats).
    float GetPeak() const { return peak; }

private:
    void Discard();

    sf_private_tag* file = nullptr;
    COutputFile output;
    std::unique_ptr<CBufferedFile> buffered;
    std::string destination;
    int channels = 0;
    bool integer = false;
    int64_t clipped = 0;
    int64_t samples = 0;
    float peak = 0.0f;
};

} // namespace PhaserHost
