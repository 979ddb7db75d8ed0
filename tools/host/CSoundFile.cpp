#include "tools/host/CSoundFile.h"

#include "tools/host/CBufferedFile.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/ErrorLines.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MessageText.h"
#include "tools/host/SoundFileHeader.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <sndfile.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace PhaserHost
{

namespace
{

// libsndfile's reason for the last refused open, as it words it ("Too many channels
// specified.") but for the one that names its own structure instead of the file's fault.
std::string LibraryReason()
{
    std::string reason = sf_strerror(nullptr);
    if (reason.find("SF_INFO") != std::string::npos)
    {
        return "its header gives no valid sample rate or channel count";
    }
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
    {
        reason.pop_back();
    }
    return "libsndfile: " + reason;
}

// libsndfile's reason for a failed write or close (code from sf_error or sf_close): its own
// words, without the "Error : " it puts before some of them.
std::string WriterReason(int code, SNDFILE* file)
{
    std::string reason = file != nullptr ? sf_strerror(file) : sf_error_number(code);
    if (reason.compare(0, 8, "Error : ") == 0)
    {
        reason.erase(0, 8);
    }
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
    {
        reason.pop_back();
    }
    return "libsndfile: " + reason;
}

// Why libsndfile refused to open a file, in the tool's words and its own.
std::string OpenFailureText(int code)
{
    const std::string reason = " (" + LibraryReason() + ")";
    switch (code)
    {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return "not a sound file of a type it reads (WAV, AIFF, FLAC, ...)";
    case SF_ERR_MALFORMED_FILE:
        return "the file is damaged" + reason;
    case SF_ERR_UNSUPPORTED_ENCODING:
        return "its sample format is not supported" + reason;
    default:
        return "the file cannot be read" + reason;
    }
}

uint32_t Little32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

uint32_t Big32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

// Whether a RIFF WAVE or AIFF file is a header alone: its chunk list ends without a chunk of
// samples ("data", "SSND"), or that chunk is empty.
bool IsHeaderAlone(int descriptor)
{
    unsigned char head[12];
    if (pread(descriptor, head, sizeof head, 0) != ssize_t(sizeof head))
    {
        return false;
    }
    const bool wave = memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WAVE", 4) == 0;
    const bool aiff = memcmp(head, "FORM", 4) == 0 &&
                      (memcmp(head + 8, "AIFF", 4) == 0 || memcmp(head + 8, "AIFC", 4) == 0);
    if (!wave && !aiff)
    {
        return false;
    }
    off_t at = 12;
    for (int chunk = 0; chunk < 256; ++chunk)
    {
        unsigned char header[8];
        const ssize_t got = pread(descriptor, header, sizeof header, at);
        if (got == 0)
        {
            return true;
        }
        if (got != ssize_t(sizeof header))
        {
            return false;
        }
        const uint32_t size = wave ? Little32(header + 4) : Big32(header + 4);
        if (memcmp(header, wave ? "data" : "SSND", 4) == 0)
        {
            return size <= (wave ? 0u : 8u);
        }
        at += off_t(8) + off_t(size) + off_t(size & 1);
    }
    return false;
}

// Whether an MPEG audio file's first frame counts the stream's frames (the Xing or Info header
// of LAME and others, the VBRI header of Fraunhofer's encoder), after an ID3v2 tag if any.
bool HasMpegFrameCount(int descriptor)
{
    unsigned char head[10];
    off_t start = 0;
    if (pread(descriptor, head, sizeof head, 0) == ssize_t(sizeof head) &&
        memcmp(head, "ID3", 3) == 0)
    {
        // A syncsafe size: seven bits a byte.
        start = 10 + (off_t(head[6] & 0x7F) << 21 | off_t(head[7] & 0x7F) << 14 |
                      off_t(head[8] & 0x7F) << 7 | off_t(head[9] & 0x7F));
    }
    // The header lies within the first frame, after its side information: 36 bytes in at most.
    unsigned char frame[64];
    const ssize_t got = pread(descriptor, frame, sizeof frame, start);
    for (ssize_t at = 4; at + 4 <= got; ++at)
    {
        if (memcmp(frame + at, "Xing", 4) == 0 || memcmp(frame + at, "Info", 4) == 0 ||
            memcmp(frame + at, "VBRI", 4) == 0)
        {
            return true;
        }
    }
    return false;
}

// libsndfile's virtual I/O over a CBufferedFile.
sf_count_t VirtualGetLength(void* user)
{
    return static_cast<CBufferedFile*>(user)->GetLength();
}

sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user)
{
    return static_cast<CBufferedFile*>(user)->Seek(offset, whence);
}

sf_count_t VirtualRead(void* data, sf_count_t count, void* user)
{
    return static_cast<CBufferedFile*>(user)->Read(data, count);
}

sf_count_t VirtualWrite(const void* data, sf_count_t count, void* user)
{
    return static_cast<CBufferedFile*>(user)->Write(data, count);
}

sf_count_t VirtualTell(void* user)
{
    return static_cast<CBufferedFile*>(user)->Tell();
}

SF_VIRTUAL_IO kBufferedIO = {&VirtualGetLength, &VirtualSeek, &VirtualRead, &VirtualWrite,
                             &VirtualTell};

bool IsIntegerSampleFormat(int format)
{
    const int sub = format & SF_FORMAT_SUBMASK;
    return sub != SF_FORMAT_FLOAT && sub != SF_FORMAT_DOUBLE;
}

// Each distinct line a decoder writes is shown once, and only so many: a damaged stream may
// give one for every frame.
const size_t kMaxLibraryLines = 8;

} // namespace

// What the decoders libsndfile uses write on standard error while a call runs: caught through a
// pipe put in its place for the call, then shown with the tool's prefix, escaped. A line too
// many for the pipe is lost, never waited on.
struct CSoundFileReader::CLibraryLines
{
    explicit CLibraryLines(const std::string& path) : input(path)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        {
            return;
        }
        saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved < 0)
        {
            close(ends[0]);
            close(ends[1]);
            return;
        }
        readEnd = ends[0];
        writeEnd = ends[1];
        // While the run's standard error is caught, the handlers write past the pipe already.
        redirectsMessages = !IsStandardErrorCaptured();
        if (redirectsMessages)
        {
            CSignalCleanup::SetMessageDescriptor(saved);
        }
    }
    ~CLibraryLines()
    {
        if (saved < 0)
        {
            return;
        }
        Show(true);
        if (redirectsMessages)
        {
            CSignalCleanup::SetMessageDescriptor(-1);
        }
        close(readEnd);
        close(writeEnd);
        close(saved);
    }
    CLibraryLines(const CLibraryLines&) = delete;
    CLibraryLines& operator=(const CLibraryLines&) = delete;

    // Around each call into libsndfile.
    void Begin()
    {
        if (saved >= 0)
        {
            fflush(stderr);
            dup2(writeEnd, STDERR_FILENO);
        }
    }
    void End()
    {
        if (saved >= 0)
        {
            fflush(stderr);
            dup2(saved, STDERR_FILENO);
            Show(false);
        }
    }

private:
    void Show(bool all)
    {
        char bytes[4096];
        ssize_t got;
        while ((got = read(readEnd, bytes, sizeof bytes)) > 0)
        {
            pending.append(bytes, size_t(got));
        }
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos || (all && !pending.empty()))
        {
            end = end == std::string::npos ? pending.size() : end;
            ShowLine(pending.substr(0, end));
            pending.erase(0, std::min(end + 1, pending.size()));
        }
    }
    void ShowLine(const std::string& given)
    {
        std::string line = given;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        {
            line.pop_back();
        }
        if (line.empty() || shown.size() > kMaxLibraryLines ||
            std::find(shown.begin(), shown.end(), line) != shown.end())
        {
            return;
        }
        if (shown.size() < kMaxLibraryLines)
        {
            PrintMessage(stderr, "warning: the decoder of " + input + " says: " + line);
        }
        else if (shown.size() == kMaxLibraryLines)
        {
            PrintMessage(stderr, "warning: the decoder of " + input +
                                     " said more; further lines are kept back");
        }
        shown.push_back(line);
    }

    std::string input;
    int readEnd = -1;
    int writeEnd = -1;
    int saved = -1;
    bool redirectsMessages = false;
    std::string pending;
    std::vector<std::string> shown;
};

CSoundFileReader::CSoundFileReader() = default;

CSoundFileReader::~CSoundFileReader()
{
    if (file != nullptr)
    {
        if (libraryLines != nullptr)
        {
            libraryLines->Begin();
        }
        sf_close(file);
        if (libraryLines != nullptr)
        {
            libraryLines->End();
        }
    }
    if (descriptor >= 0)
    {
        close(descriptor);
    }
}

bool CSoundFileReader::Open(const std::string& path, std::string& error)
{
    if (!OpenRegularFile(path, descriptor, error))
    {
        return false;
    }
    struct stat status
    {
    };
    const bool empty = fstat(descriptor, &status) == 0 && status.st_size == 0;
    const bool headerAlone = IsHeaderAlone(descriptor);
    SF_INFO info{};
    buffered = std::make_unique<CBufferedFile>(descriptor);
    libraryLines = std::make_unique<CLibraryLines>(path);
    libraryLines->Begin();
    file = sf_open_virtual(&kBufferedIO, SFM_READ, &info, buffered.get());
    libraryLines->End();
    if (file == nullptr)
    {
        error = "cannot read " + path + ": " +
                (empty         ? std::string("the file is empty")
                 : headerAlone ? std::string("it holds no audio (a header without samples)")
                               : OpenFailureText(sf_error(nullptr)));
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 1)
    {
        error = "cannot read " + path + ": " +
                (info.channels < 1     ? std::string("its header gives no channels")
                 : info.samplerate < 1 ? "its header gives a sample rate of " +
                                             std::to_string(info.samplerate) + " Hz"
                                       : std::string("it holds no audio (a header without "
                                                     "samples)"));
        return false;
    }
    channels = info.channels;
    sampleRate = info.samplerate;
    frames = info.frames;
    format = info.format;
    // libsndfile's count is the header's where it believes it (FLAC), and the largest count
    // when it knows none (a cut Ogg stream).
    promisedFrames = ReadPromisedFrames(descriptor);
    if (info.frames != SF_COUNT_MAX && info.frames > promisedFrames)
    {
        promisedFrames = info.frames;
    }
    mpegFramesCounted = (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG &&
                        HasMpegFrameCount(descriptor);
    cutStream = IsCutOggStream(descriptor);
    chainedStreams = IsChainedOggFile(descriptor);
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG && !mpegFramesCounted && !CountMpegFrames())
    {
        error = "cannot read " + path + ": " + OpenFailureText(sf_error(nullptr));
        return false;
    }
    return true;
}

bool CSoundFileReader::Reopen(bool hideLength)
{
    libraryLines->Begin();
    sf_close(file);
    buffered = std::make_unique<CBufferedFile>(descriptor);
    if (hideLength)
    {
        buffered->HideLength();
    }
    SF_INFO info{};
    file = sf_open_virtual(&kBufferedIO, SFM_READ, &info, buffered.get());
    libraryLines->End();
    return file != nullptr;
}

bool CSoundFileReader::CountMpegFrames()
{
    // Without a count in its first frame, the decoder's length is an estimate from the file's
    // size and the first frames' bit rate, and libsndfile reads no further than it: a variable
    // bit rate stream would be cut there. With the file's length hidden the decoder knows none
    // and reads to the stream's end, once to count it and once more for the render.
    if (!Reopen(true))
    {
        return false;
    }
    const int64_t piece = 4096;
    std::vector<float> scratch(size_t(piece) * size_t(channels));
    int64_t counted = 0;
    for (int64_t got = 0; (got = Read(scratch.data(), piece)) > 0;)
    {
        counted += got;
    }
    // Where the stream ended and why stay as this reading found them.
    frames = counted;
    return Reopen(true);
}

std::string CSoundFileReader::DescribeShortfall(const std::string& path, int64_t held) const
{
    const bool mpeg = (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    // A decoder that stopped with the file going on past it met damage: the file is not cut.
    if ((!decodeError.empty() || (mpeg && promisedFrames > held)) && endedBeforeFile)
    {
        return path + " stopped at an error after " + std::to_string(held) +
               " frames: the decoder gave up on damage, and the file goes on past it" +
               (decodeError.empty() ? std::string() : " (libsndfile: " + decodeError + ")") +
               "; rendered the " + std::to_string(held) + " frames before it";
    }
    // An MPEG stream that counts no frames has only the decoder's estimate from the file's size
    // to fall short of: read to its end, it is whole.
    if (mpeg && !mpegFramesCounted && decodeError.empty())
    {
        return "";
    }
    if (promisedFrames > held)
    {
        return path + " is cut short: its header promises " + std::to_string(promisedFrames) +
               " frames but it holds " + std::to_string(held) + "; rendered the " +
               std::to_string(held) + " it holds";
    }
    if (cutStream)
    {
        return path + " is cut short: its stream ends before its last page; rendered the " +
               std::to_string(held) + " frames it holds";
    }
    if (!decodeError.empty())
    {
        return path + " is cut short or damaged: decoding stopped at an error (libsndfile: " +
               decodeError + "); rendered the " + std::to_string(held) + " frames before it";
    }
    if (chainedStreams)
    {
        return path + " holds Ogg streams one after another (a chained file): only the first " +
               "is read; rendered its " + std::to_string(held) + " frames";
    }
    return "";
}

int64_t CSoundFileReader::Read(float* interleaved, int64_t count)
{
    libraryLines->Begin();
    const sf_count_t got = sf_readf_float(file, interleaved, sf_count_t(count));
    libraryLines->End();
    // Where the stream ends, whether bytes of the file were left: a decoder that gave up there.
    if (got < sf_count_t(count) && !ended)
    {
        ended = true;
        endedBeforeFile = buffered->Tell() < buffered->GetLength();
    }
    // A clean end reads short with no error; a decoder that lost its way says so.
    if (got < sf_count_t(count) && decodeError.empty() && sf_error(file) != SF_ERR_NO_ERROR)
    {
        decodeError = sf_strerror(file);
        if (decodeError.compare(0, 8, "Error : ") == 0)
        {
            decodeError.erase(0, 8);
        }
        while (!decodeError.empty() && (decodeError.back() == '.' || decodeError.back() == ' '))
        {
            decodeError.pop_back();
        }
        if (decodeError.empty())
        {
            decodeError = "error " + std::to_string(sf_error(file));
        }
    }
    return got > 0 ? int64_t(got) : 0;
}

CSoundFileWriter::~CSoundFileWriter()
{
    Discard();
}

std::string CSoundFileWriter::SampleFormatName(int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8-bit integer";
    case SF_FORMAT_PCM_16:
        return "16-bit integer";
    case SF_FORMAT_PCM_24:
        return "24-bit integer";
    case SF_FORMAT_PCM_32:
        return "32-bit integer";
    case SF_FORMAT_FLOAT:
        return "32-bit float";
    case SF_FORMAT_DOUBLE:
        return "64-bit float";
    default:
        return "encoded";
    }
}

bool CSoundFileReader::GetFileStatus(struct stat& status) const
{
    return descriptor >= 0 && fstat(descriptor, &status) == 0;
}

bool CSoundFileWriter::Check(const std::string& path, std::string& error)
{
    return output.Check(path, error);
}

bool CSoundFileWriter::Open(const std::string& path, int format, int channelCount, int sampleRate,
                            std::string& error, bool lengthKnown)
{
    Discard();
    if (!output.Create(path, error))
    {
        return false;
    }
    SF_INFO info{};
    info.channels = channelCount;
    info.samplerate = sampleRate;
    info.format = format;
    // The descriptor stays the output's: it is flushed to the disk after libsndfile is done.
    buffered = std::make_unique<CBufferedFile>(output.GetDescriptor());
    file = sf_open_virtual(&kBufferedIO, SFM_WRITE, &info, buffered.get());
    if (file == nullptr)
    {
        error = "cannot write " + path + ": libsndfile cannot write " + SampleFormatName(format) +
                " samples there (" + LibraryReason() + ")";
        Discard();
        return false;
    }
    // The length of an input that states none is known only at its end: an RF64 output that
    // turns out to fit a plain WAV header is written as one, which more programs open.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64 && !lengthKnown)
    {
        sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    }
    // Integer formats clip rather than wrap round when the effect goes above full scale.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The PEAK chunk of float files holds the time of writing: without it, the same render
    // gives the same bytes.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    destination = path;
    channels = channelCount;
    integer = IsIntegerSampleFormat(format);
    clipped = 0;
    samples = 0;
    peak = 0.0f;
    return true;
}

bool CSoundFileWriter::Write(const float* interleaved, int64_t count, std::string& error)
{
    const int64_t values = count * channels;
    // Only integer samples clip; float files keep every value and need no count.
    if (integer)
    {
        // Local sums: the members could alias the samples and keep the loop from vectorising.
        float largest = peak;
        int64_t over = 0;
        for (int64_t i = 0; i < values; ++i)
        {
            const float magnitude = fabsf(interleaved[i]);
            largest = magnitude > largest ? magnitude : largest;
            over += magnitude > 1.0f ? 1 : 0;
        }
        peak = largest;
        clipped += over;
    }
    samples += values;
    errno = 0;
    if (sf_writef_float(file, interleaved, sf_count_t(count)) != sf_count_t(count))
    {
        // A system's error is the disk's; else the writer says why (a rate its encoder takes
        // no stream of, say).
        const int code = buffered->GetError() != 0 ? buffered->GetError() : errno;
        const int library = sf_error(file);
        error = "cannot write " + destination + ": " +
                (code != 0                    ? SystemText(code)
                 : library != SF_ERR_NO_ERROR ? WriterReason(library, file)
                                              : std::string("the disk refused the data"));
        Discard();
        return false;
    }
    return true;
}

bool CSoundFileWriter::Finish(std::string& error)
{
    errno = 0;
    const int closed = sf_close(file);
    file = nullptr;
    if (closed != 0 || !buffered->Flush())
    {
        const int code = buffered->GetError() != 0 ? buffered->GetError() : errno;
        error = "cannot write " + destination + ": " +
                (code != 0     ? SystemText(code)
                 : closed != 0 ? WriterReason(closed, nullptr)
                               : std::string("the disk refused the data"));
        Discard();
        return false;
    }
    return output.Finish(error);
}

bool CSoundFileWriter::Commit(std::string& error)
{
    return (file == nullptr || Finish(error)) && output.Commit(error);
}

void CSoundFileWriter::Discard()
{
    if (file != nullptr)
    {
        sf_close(file);
        file = nullptr;
    }
    buffered.reset();
    output.Discard();
}

} // namespace PhaserHost
