#include "tools/host/CRenderSession.h"

#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SPlugInChunk.h"
#include "datamodel/Objects/ParamSteps.h"
#include "platform/aax/host/CHostString.h"
#include "tools/host/COutputFile.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/CSoundFile.h"
#include "tools/host/EditorLibrary.h"
#include "tools/host/ErrorLines.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MemoryWatch.h"
#include "tools/host/MessageText.h"
#include "tools/host/RunSteps.h"
#include "tools/host/SoundFormat.h"
#include "tools/host/ValueText.h"

#include <CoreFoundation/OrvexFilesRead.h>
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sysdir.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace PhaserHost
{

namespace
{

const AAX_CTypeID kStateChunkID = AAX_FourCC('s', 'k', 'r', 'v');

const off_t kMaxStateFileBytes = 16 << 20;
// A bundle's files are looked at to this depth and count (a bundle holds a few dozen).
const int kMaxBundleDepth = 8;
const size_t kMaxBundleFiles = 20000;
const unsigned char kChunksMagic[8] = {'P', 'H', 'C', 'H', 'U', 'N', 'K', 'S'};
const uint32_t kChunksVersion = 1;
const uint32_t kMaxChunks = 256;
// Frames read and written at a time: large pieces, so that a long file takes few system calls.
const size_t kFileFrames = 65536;

// SetRampSpanForTests.
int64_t rampFramesForTests = 0;
int64_t rampFirstForTests = 0;

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

void AppendLittle32(std::vector<unsigned char>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

uint32_t ReadLittle32(const std::vector<unsigned char>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// A chunk id for messages: its four characters when they are letters, digits or spaces (as the
// ids plug-ins choose are), else its number: an id read from a file that holds no chunk is no
// text.
std::string ChunkIdText(uint32_t value)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const unsigned char c = static_cast<unsigned char>((value >> shift) & 0xFF);
        if (!isalnum(c) && c != ' ')
        {
            char number[16];
            snprintf(number, sizeof number, "0x%08X", value);
            return number;
        }
        text += char(c);
    }
    return "'" + text + "'";
}

// What a refused chunk says about the chunk file it came from.
std::string ResultText(AAX_Result result)
{
    switch (result)
    {
    case AAX_ERROR_MALFORMED_CHUNK:
        return "the chunk is damaged";
    case AAX_ERROR_INVALID_CHUNK_ID:
        return "the plug-in has no chunk of that id";
    case AAX_ERROR_INCORRECT_CHUNK_SIZE:
        return "the chunk has the wrong size";
    default:
        return "error " + std::to_string(result);
    }
}

} // namespace

// Shows the progress of a long render on a terminal: only once the render has taken a second.
// A render that stops short (an error, a signal) ends the line without claiming 100 %, so that
// what is printed next starts a line of its own.
class CProgress
{
public:
    CProgress() : start(std::chrono::steady_clock::now()), last(start), shown(false)
    {
        terminal = isatty(OriginalStandardError()) != 0;
    }
    // The render itself starts: only its time counts.
    void Start()
    {
        start = std::chrono::steady_clock::now();
        last = start;
    }
    void Update(long long done, long long total)
    {
        if (!terminal || total <= 0)
        {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - start < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(100))
        {
            return;
        }
        last = now;
        shown = true;
        // Straight to the terminal: a progress line is no line of a library's.
        char text[64];
        const int size = snprintf(text, sizeof text, "\rphaser-host: rendering %3d%%",
                                  int(done * 100 / total));
        WriteStandardErrorDirectly(text, size_t(size), true);
    }
    // The whole file is rendered and written.
    void Finish()
    {
        if (shown)
        {
            const char text[] = "\rphaser-host: rendering 100%\n";
            WriteStandardErrorDirectly(text, sizeof text - 1, false);
            shown = false;
        }
    }
    ~CProgress()
    {
        if (shown)
        {
            EndOpenLine();
        }
    }

private:

    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point last;
    bool terminal;
    bool shown;
};

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::string error;
    return ReadFileBytes(path, bytes, error);
}

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes, std::string& error,
                   struct stat* opened)
{
    int descriptor = -1;
    if (!OpenRegularFile(path, descriptor, error))
    {
        return false;
    }
    struct stat status
    {
    };
    bool ok = fstat(descriptor, &status) == 0;
    if (opened != nullptr)
    {
        *opened = status;
    }
    // Chunks and presets are small; anything larger is not one, and is not read whole.
    if (status.st_size > kMaxStateFileBytes)
    {
        error = "cannot read " + path + ": at " + std::to_string(status.st_size) +
                " bytes it is too large for a chunk or preset file";
        close(descriptor);
        return false;
    }
    bytes.assign(size_t(status.st_size), 0);
    size_t done = 0;
    while (ok && done < bytes.size())
    {
        const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        ok = got > 0;
        if (got < 0)
        {
            error = "cannot read " + path + ": " + SystemText(errno);
        }
        else if (got == 0)
        {
            error = "cannot read " + path + ": it changed while being read";
        }
        done += got > 0 ? size_t(got) : 0;
    }
    close(descriptor);
    return ok;
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::string error;
    return WriteFileBytes(path, bytes, error);
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes,
                    std::string& error)
{
    return WriteOutputFile(path, bytes.data(), bytes.size(), error);
}

std::vector<unsigned char> PackChunks(const std::vector<std::vector<unsigned char>>& chunks)
{
    std::vector<unsigned char> file(kChunksMagic, kChunksMagic + 8);
    AppendLittle32(file, kChunksVersion);
    AppendLittle32(file, uint32_t(chunks.size()));
    for (const std::vector<unsigned char>& chunk : chunks)
    {
        AppendLittle32(file, uint32_t(chunk.size()));
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

bool UnpackChunks(const std::vector<unsigned char>& file,
                  std::vector<std::vector<unsigned char>>& chunks)
{
    chunks.clear();
    if (file.size() < 8 || memcmp(file.data(), kChunksMagic, 8) != 0)
    {
        chunks.push_back(file);
        return true;
    }
    if (file.size() < 16 || ReadLittle32(file, 8) != kChunksVersion)
    {
        return false;
    }
    const uint32_t count = ReadLittle32(file, 12);
    if (count == 0 || count > kMaxChunks)
    {
        return false;
    }
    size_t at = 16;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (file.size() - at < 4)
        {
            return false;
        }
        const size_t length = ReadLittle32(file, at);
        at += 4;
        if (length < AAX_kChunkHeaderSize || length > file.size() - at)
        {
            return false;
        }
        chunks.emplace_back(file.begin() + long(at), file.begin() + long(at + length));
        at += length;
    }
    return at == file.size();
}

void SetRampSpanForTests(int64_t frames, int64_t first)
{
    rampFramesForTests = frames;
    rampFirstForTests = frames > 0 ? first : 0;
}

bool CheckBundlePath(const std::string& path, std::string& error)
{
    struct stat status
    {
    };
    if (stat(path.c_str(), &status) != 0)
    {
        error = "no such bundle: " + path;
        return false;
    }
    if (S_ISDIR(status.st_mode))
    {
        return true;
    }
    // A module may be named directly; anything else that is no folder is not a bundle.
    unsigned char magic[4] = {0, 0, 0, 0};
    int descriptor = -1;
    std::string ignored;
    if (S_ISREG(status.st_mode) && OpenRegularFile(path, descriptor, ignored))
    {
        if (read(descriptor, magic, sizeof magic) != ssize_t(sizeof magic))
        {
            magic[0] = 0;
        }
        close(descriptor);
    }
    if (memcmp(magic,
               "\x7f"
               "ELF",
               4) != 0)
    {
        error = path + " is not a plug-in bundle (a bundle is a folder such as " +
                "phaser-stereo.aaxplugin)";
        return false;
    }
    return true;
}

std::vector<std::string> ListFactoryPresets(const std::string& module, std::string& folder,
                                            std::string* problem)
{
    const size_t slash = module.find_last_of('/');
    std::string stem = module.substr(slash + 1);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".so") == 0)
    {
        stem.resize(stem.size() - 3);
    }
    folder = module.substr(0, slash) + "/" + stem + " data/Presets/Factory";
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            std::string file = entry->d_name;
            if (file.size() > 7 && file.compare(file.size() - 7, 7, ".preset") == 0)
            {
                names.push_back(file.substr(0, file.size() - 7));
            }
        }
        closedir(directory);
    }
    else if (errno != ENOENT && problem != nullptr)
    {
        // A folder there that cannot be read is no bundle without presets.
        *problem = "cannot read the factory presets in " + folder + ": " + SystemText(errno);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadFactoryPresets(const std::string& module, std::string& folder,
                        std::vector<std::string>& names, std::string& error)
{
    std::string problem;
    names = ListFactoryPresets(module, folder, &problem);
    error = problem.empty() ? error : problem;
    return problem.empty();
}

CParameterTable::CParameterTable(AAX_IEffectParameters& effectParameters,
                                 const AAXHost::CHostBundle& bundle)
    : parameters(effectParameters)
{
    int32_t count = 0;
    parameters.GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i)
    {
        AAXHost::CHostString id;
        AAXHost::CHostString name;
        parameters.GetParameterIDFromIndex(i, &id);
        parameters.GetParameterName(id.Get(), &name);
        int32_t steps = 0;
        parameters.GetParameterNumberOfSteps(id.Get(), &steps);
        entries.push_back({id.Str(), name.Str(), steps, bundle.GetParameterUnit(name.Str())});
    }
}

const CParameterTable::CEntry* CParameterTable::Find(const std::string& name) const
{
    for (const CEntry& entry : entries)
    {
        if (SameIgnoringCase(entry.name, name) || SameIgnoringCase(entry.id, name))
        {
            return &entry;
        }
    }
    return nullptr;
}

std::string CParameterTable::ListNames() const
{
    std::string names;
    for (const CEntry& entry : entries)
    {
        names += (names.empty() ? "" : ", ") + entry.name;
    }
    return names;
}

bool CParameterTable::CheckUnits(const AAXHost::CHostBundle& bundle, std::string& error) const
{
    std::vector<std::string> names;
    std::vector<std::string> stepped;
    for (const CEntry& entry : entries)
    {
        names.push_back(entry.name);
        // The steps whose texts --set takes and describe lists (ReadValue).
        if (entry.steps >= 2 && entry.steps <= 64)
        {
            stepped.push_back(entry.name);
        }
    }
    return bundle.CheckParameterUnits(names, stepped, error);
}

std::string CParameterTable::GetValueText(const CEntry& entry, double normalized) const
{
    AAXHost::CHostString text;
    parameters.GetParameterStringFromValue(entry.id.c_str(), normalized, &text, 64);
    return text.Str() + (entry.unit.empty() ? "" : " " + entry.unit);
}

std::string CParameterTable::GetCurrentValueText(const CEntry& entry) const
{
    double normalized = 0.0;
    parameters.GetParameterNormalizedValue(entry.id.c_str(), &normalized);
    return GetValueText(entry, normalized);
}

bool CParameterTable::ReadValue(const CEntry& entry, const std::string& given, double& normalized,
                                std::string& error) const
{
    const std::string text = Trimmed(given);
    const uint32_t steps = uint32_t(entry.steps);
    std::string labels;
    if (steps >= 2 && steps <= 64)
    {
        for (uint32_t k = 0; k < steps; ++k)
        {
            const double position = double(k) / double(steps - 1);
            const std::string stepText = GetValueText(entry, position);
            if (SameIgnoringCase(stepText, text))
            {
                normalized = position;
                return true;
            }
            labels += (k == 0 ? "" : k + 1 == steps ? " or " : ", ") + stepText;
        }
    }
    const std::string low = GetValueText(entry, 0.0);
    const std::string high = GetValueText(entry, 1.0);
    // The plug-in reads the number at the start of a text and ignores the rest: what follows the
    // number is checked here, and only the number is handed on.
    double number = 0.0;
    const size_t length = ReadNumberAtStart(text, number);
    const std::string rest = Trimmed(text.substr(length));
    if (length == 0 ||
        (!rest.empty() && (entry.unit.empty() || !SameIgnoringCase(rest, entry.unit))))
    {
        error =
            "cannot set " + entry.name + " to '" + given + "': give " +
            (!labels.empty() ? labels
                             : "a number" +
                                   (entry.unit.empty() ? std::string()
                                                       : ", alone or followed by " + entry.unit) +
                                   ", from " + low + " to " + high);
        return false;
    }
    // A parameter with steps takes a step's index, a whole number: a fraction between two steps
    // would be rounded to one without a word.
    if (!labels.empty())
    {
        if (!rest.empty() || number != std::floor(number) || number < 0.0 ||
            number > double(steps - 1))
        {
            error = "cannot set " + entry.name + " to '" + given + "': give " + labels +
                    ", or a step's index from 0 to " + std::to_string(steps - 1);
            return false;
        }
        normalized = number / double(steps - 1);
        return true;
    }
    // Past either end by one rule: the plug-in reads the number as a float, which takes a
    // number a hair past an end away from zero (32.0000001 is 32 as a float) but none past zero.
    // Checked here where the ends' texts are their values exactly (read back as the ends).
    const auto endValue = [&](const std::string& endText, double position, double& end)
    {
        const size_t endLength = ReadNumberAtStart(endText, end);
        double read = -1.0;
        return endLength > 0 &&
               parameters.GetParameterValueFromString(
                   entry.id.c_str(), &read,
                   AAXHost::CHostString(endText.substr(0, endLength).c_str())) == AAX_SUCCESS &&
               read == position;
    };
    double lowValue = 0.0;
    double highValue = 0.0;
    const bool pastAnEnd =
        endValue(low, 0.0, lowValue) && endValue(high, 1.0, highValue) &&
        (number < std::min(lowValue, highValue) || number > std::max(lowValue, highValue));
    AAXHost::CHostString value(text.substr(0, length).c_str());
    if (!pastAnEnd &&
        parameters.GetParameterValueFromString(entry.id.c_str(), &normalized, value) == AAX_SUCCESS)
    {
        return true;
    }
    error = "cannot set " + entry.name + " to '" + given + "' (it goes from " + low + " to " +
            high + ")";
    return false;
}

bool CRenderSession::LoadStateText(const std::string& text, const std::string& from,
                                   std::string& error)
{
    std::vector<unsigned char> chunk(AAX_kChunkHeaderSize + text.size() + 1, 0);
    auto* header = reinterpret_cast<AAX_SPlugInChunk*>(chunk.data());
    header->chunkID = kStateChunkID;
    header->size = int32_t(text.size() + 1);
    memcpy(chunk.data() + AAX_kChunkHeaderSize, text.data(), text.size());
    const AAX_Result result = instance->RestoreChunk(chunk);
    if (result != AAX_SUCCESS)
    {
        error = "the plug-in refused the preset " + from +
                (result == AAX_ERROR_MALFORMED_CHUNK ? ": it holds no preset the plug-in reads"
                                                     : " (error " + std::to_string(result) + ")");
        return false;
    }
    instance->DeliverAutomation();
    return true;
}

bool CRenderSession::FindFactoryPreset(const std::string& name, std::string& path,
                                       std::string& error) const
{
    std::string folder;
    std::vector<std::string> names;
    if (!ReadFactoryPresets(bundle.GetModulePath(), folder, names, error))
    {
        return false;
    }
    for (const std::string& candidate : names)
    {
        if (SameIgnoringCase(candidate, name))
        {
            path = folder + "/" + candidate + ".preset";
            return true;
        }
    }
    if (names.empty())
    {
        error = "unknown preset '" + name + "': the bundle has no factory presets";
        return false;
    }
    std::string list;
    for (const std::string& candidate : names)
    {
        list += (list.empty() ? "" : ", ") + candidate;
    }
    error = "unknown preset '" + name + "' (factory presets: " + list + ")";
    return false;
}

bool CRenderSession::LoadChunkFile(const std::string& path, std::string& error)
{
    std::vector<unsigned char> file;
    std::vector<std::vector<unsigned char>> chunks;
    struct stat status
    {
    };
    if (!ReadFileBytes(path, file, error, &status))
    {
        return false;
    }
    NoteRead(status, "the file given to --load-chunk (only --save-chunk may replace it)", true);
    if (!UnpackChunks(file, chunks))
    {
        error = "cannot read the chunks in " + path + ": the file is damaged";
        return false;
    }
    // A file without the magic is taken as one bare chunk, and is one only when it starts with
    // the id of a chunk the plug-in lists.
    if (file.size() < 8 || memcmp(file.data(), kChunksMagic, 8) != 0)
    {
        bool listed = false;
        int32_t count = 0;
        instance->GetParameters()->GetNumberOfChunks(&count);
        for (int32_t i = 0; i < count && !listed && file.size() >= AAX_kChunkHeaderSize; ++i)
        {
            AAX_CTypeID id = 0;
            listed = instance->GetParameters()->GetChunkIDFromIndex(i, &id) == AAX_SUCCESS &&
                     id == reinterpret_cast<const AAX_SPlugInChunk*>(file.data())->chunkID;
        }
        if (!listed)
        {
            error = "cannot read the chunks in " + path +
                    ": it is no chunk file (one saved with --save-chunk)";
            return false;
        }
    }
    for (const std::vector<unsigned char>& chunk : chunks)
    {
        const AAX_Result result = instance->RestoreChunk(chunk);
        if (result != AAX_SUCCESS)
        {
            const uint32_t id =
                uint32_t(reinterpret_cast<const AAX_SPlugInChunk*>(chunk.data())->chunkID);
            error = "the plug-in refused the chunk " + ChunkIdText(id) + " in " + path + ": " +
                    ResultText(result);
            return false;
        }
        instance->DeliverAutomation();
    }
    return true;
}

bool CRenderSession::ApplyOptions(const CCommandLine& line, std::string& error)
{
    if (!line.loadChunk.empty() && !LoadChunkFile(line.loadChunk, error))
    {
        return false;
    }
    if (!line.presetFile.empty())
    {
        std::vector<unsigned char> bytes;
        struct stat status
        {
        };
        if (!ReadFileBytes(line.presetFile, bytes, error, &status))
        {
            return false;
        }
        NoteRead(status, "the file given to --preset-file");
        if (!LoadStateText(std::string(bytes.begin(), bytes.end()), line.presetFile, error))
        {
            return false;
        }
    }
    if (!line.preset.empty())
    {
        std::string path;
        std::vector<unsigned char> bytes;
        if (!FindFactoryPreset(line.preset, path, error) || !ReadFileBytes(path, bytes, error) ||
            !LoadStateText(std::string(bytes.begin(), bytes.end()), "'" + line.preset + "'", error))
        {
            return false;
        }
    }
    // Each parameter is set once: of two settings one would silently win.
    std::vector<std::pair<std::string, std::string>> assigned;
    auto assignOnce = [&](const CParameterTable::CEntry& entry, const std::string& option)
    {
        for (const auto& earlier : assigned)
        {
            if (earlier.first == entry.id)
            {
                error =
                    earlier.second + " and " + option + " both set " + entry.name + ": give one";
                return false;
            }
        }
        assigned.emplace_back(entry.id, option);
        return true;
    };
    for (const CParameterSetting& setting : line.settings)
    {
        const CParameterTable::CEntry* entry = table->Find(setting.name);
        if (entry == nullptr)
        {
            error =
                "unknown parameter '" + setting.name + "' (parameters: " + table->ListNames() + ")";
            return false;
        }
        if (!assignOnce(*entry, "--set " + setting.name + "=" + setting.value))
        {
            return false;
        }
        double normalized = 0.0;
        if (!table->ReadValue(*entry, setting.value, normalized, error))
        {
            return false;
        }
        instance->SetParameterNormalized(entry->id.c_str(), normalized);
    }
    for (const CParameterRamp& ramp : line.ramps)
    {
        const CParameterTable::CEntry* entry = table->Find(ramp.name);
        if (entry == nullptr)
        {
            error =
                "unknown parameter '" + ramp.name + "' (parameters: " + table->ListNames() + ")";
            return false;
        }
        if (!assignOnce(*entry, "--ramp " + ramp.name + "=" + ramp.from + ":" + ramp.to))
        {
            return false;
        }
        CRamp parsed{entry->id, instance->FindParameter(entry->id.c_str()), 0.0, 0.0,
                     entry->steps, 0, 0};
        if (!table->ReadValue(*entry, ramp.from, parsed.from, error) ||
            !table->ReadValue(*entry, ramp.to, parsed.to, error))
        {
            return false;
        }
        if (parsed.steps >= 2)
        {
            parsed.fromStep = Orvex::DataModel::Objects::ParamSteps::StepAt(parsed.from,
                                                                            parsed.steps);
            parsed.toStep = Orvex::DataModel::Objects::ParamSteps::StepAt(parsed.to, parsed.steps);
        }
        instance->SetParameterNormalized(entry->id.c_str(), parsed.ValueAt(0, 1));
        ramps.push_back(parsed);
    }
    instance->DeliverAutomation();
    return true;
}

bool CRenderSession::Prepare(const CCommandLine& line, double sampleRate, std::string& error,
                             int64_t frames)
{
    return LoadBundle(line, error) && MakeInstance(line, sampleRate, error, frames);
}

bool CRenderSession::LoadBundle(const CCommandLine& line, std::string& error)
{
    if (!CheckBundlePath(line.bundle, error) || !bundle.Load(line.bundle, error))
    {
        return false;
    }
    NoteBundleFiles(line.bundle);
    NoteProcessFiles();
    return true;
}

void CRenderSession::NoteProcessFiles()
{
    processFiles.clear();
    cutSettings.clear();
    struct stat status
    {
    };
    if (stat("/proc/self/exe", &status) == 0)
    {
        NoteProcessFile(status, "the program itself");
    }
    // Every object mapped into the process (the platform libraries, the module, libsndfile, the
    // C library, fonts and their caches): replacing one under a running program, or the next,
    // breaks it. Each is known by the device and inode the maps give: the path there is text for
    // people (a line feed in it is shown as "\012", a removed file has " (deleted)" after it).
    // The path and /proc/self/map_files (where the process may read it) add the identity seen
    // through the file's own file system, which an overlay gives its own numbers.
    if (FILE* maps = fopen("/proc/self/maps", "re"))
    {
        std::set<std::pair<dev_t, ino_t>> seen;
        char text[PATH_MAX + 256];
        while (fgets(text, sizeof text, maps) != nullptr)
        {
            const size_t length = strlen(text);
            if (length > 0 && text[length - 1] != '\n' && !feof(maps))
            {
                // A line longer than the buffer: its rest is skipped, its fields were read.
                int c = 0;
                while ((c = fgetc(maps)) != EOF && c != '\n')
                {
                }
            }
            char range[64] = {};
            unsigned int major = 0;
            unsigned int minor = 0;
            unsigned long long number = 0;
            int consumed = 0;
            if (sscanf(text, "%63s %*s %*s %x:%x %llu %n", range, &major, &minor, &number,
                       &consumed) < 4 ||
                number == 0)
            {
                continue;
            }
            const std::pair<dev_t, ino_t> identity{makedev(major, minor), ino_t(number)};
            if (!seen.insert(identity).second)
            {
                continue;
            }
            std::string path = consumed > 0 ? std::string(text + consumed) : std::string();
            while (!path.empty() && path.back() == '\n')
            {
                path.pop_back();
            }
            // Shown as the kernel wrote it save for its line feeds.
            for (size_t at = 0; (at = path.find("\\012", at)) != std::string::npos;)
            {
                path.replace(at, 4, "\n");
                ++at;
            }
            const std::string what = "a file the program runs on, " + path;
            processFiles.push_back({identity.first, identity.second, what, false});
            if (!path.empty() && path[0] == '/' && stat(path.c_str(), &status) == 0 &&
                S_ISREG(status.st_mode))
            {
                NoteProcessFile(status, what);
            }
            const std::string mapped = std::string("/proc/self/map_files/") + range;
            if (stat(mapped.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            {
                NoteProcessFile(status, what);
            }
        }
        fclose(maps);
    }
    // Every file the process holds open for reading (a file written alone, as standard error
    // may be, is no file the run reads, and neither is one the process was started with: a
    // lock that flock(1) holds on the output itself, which the tool replaces as cp would).
    if (DIR* descriptors = opendir("/proc/self/fd"))
    {
        const int own = dirfd(descriptors);
        while (dirent* entry = readdir(descriptors))
        {
            char* end = nullptr;
            const long number = strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || number == own)
            {
                continue;
            }
            const int flags = fcntl(int(number), F_GETFL);
            if (flags < 0 || (flags & O_ACCMODE) == O_WRONLY || (flags & O_PATH) != 0 ||
                fstat(int(number), &status) != 0 || !S_ISREG(status.st_mode) ||
                IsInheritedDescriptor(int(number), status.st_dev, status.st_ino))
            {
                continue;
            }
            char target[PATH_MAX];
            const std::string link = "/proc/self/fd/" + std::string(entry->d_name);
            const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            NoteProcessFile(status, "a file the run has open" +
                                        (length > 0 ? ", " + std::string(target, size_t(length))
                                                    : std::string()));
        }
        closedir(descriptors);
    }
    // Every file the plug-in and its editor opened for reading through the platform (its skins,
    // their includes and pictures, presets, settings, fonts), wherever they lie.
    bool complete = true;
    std::vector<OrvexFileIdentity> identities(OrvexCopyFilesRead(nullptr, 0, nullptr));
    const size_t held = OrvexCopyFilesRead(identities.data(), identities.size(), &complete);
    identities.resize(std::min(held, identities.size()));
    for (const OrvexFileIdentity& identity : identities)
    {
        processFiles.push_back(
            {identity.device, identity.inode, "a file the plug-in or its editor read", false});
    }
    filesReadComplete = complete;
    // The font caches fontconfig reads for the editor's text and lets go of again (so that
    // neither the maps nor the open files show them): the system's and the user's cache
    // folders, as fontconfig's configuration on Debian names them.
    const char* cacheHome = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    std::vector<std::string> fontCaches = {"/var/cache/fontconfig"};
    if (cacheHome != nullptr && cacheHome[0] == '/')
    {
        fontCaches.push_back(std::string(cacheHome) + "/fontconfig");
    }
    else if (home != nullptr && home[0] == '/')
    {
        fontCaches.push_back(std::string(home) + "/.cache/fontconfig");
    }
    if (home != nullptr && home[0] == '/')
    {
        fontCaches.push_back(std::string(home) + "/.fontconfig");
    }
    for (const std::string& caches : fontCaches)
    {
        const int descriptor = open(caches.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        CWalk walk{"a font cache, in " + caches, kMaxBundleFiles, {}, &processFiles};
        if (descriptor >= 0)
        {
            NoteFolderFiles(descriptor, walk, 0);
        }
    }
    // The settings the plug-ins and their editors read: the user's Preferences folder.
    char library[PATH_MAX];
    const sysdir_search_path_enumeration_state state =
        sysdir_start_search_path_enumeration(SYSDIR_DIRECTORY_LIBRARY, SYSDIR_DOMAIN_MASK_USER);
    if (sysdir_get_next_search_path_enumeration(state, library) != 0)
    {
        const std::string preferences = std::string(library) + "/Preferences";
        const int descriptor = open(preferences.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        CWalk walk{"a settings file the plug-in reads, in " + preferences,
                   kMaxBundleFiles,
                   {},
                   &processFiles};
        if (descriptor >= 0)
        {
            NoteFolderFiles(descriptor, walk, 0);
        }
        if (walk.cut)
        {
            cutSettings.push_back({preferences, walk.folders, false});
        }
    }
}

void CRenderSession::NoteProcessFile(const struct stat& status, const std::string& what)
{
    processFiles.push_back({status.st_dev, status.st_ino, what, false});
}

void CRenderSession::NoteRead(const struct stat& status, const std::string& what, bool chunks)
{
    readFiles.push_back({status.st_dev, status.st_ino, what, chunks});
}

void CRenderSession::NoteBundleFiles(const std::string& bundlePath)
{
    // Every file of the bundle: replacing one (a factory preset, a skin's picture) would break
    // the bundle for every later run.
    const std::string what = "a file of the bundle " + bundlePath;
    struct stat status
    {
    };
    bundleFolders.clear();
    bundleFolderPath.clear();
    if (stat(bundlePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        bundleFolderPath = bundlePath;
    }
    const std::string& module = bundle.GetModulePath();
    if (stat(module.c_str(), &status) == 0)
    {
        NoteRead(status, what);
    }
    std::string presets;
    ListFactoryPresets(module, presets);
    // The data folder is beside the module: ".../NAME data" holds Presets/Factory.
    const std::string data =
        presets.substr(0, presets.size() - std::string("/Presets/Factory").size());
    // The folders walked (through links too) are the bundle's: no new file is made in one.
    CWalk walk{what, kMaxBundleFiles, {}, &readFiles};
    for (const std::string& folder : {bundlePath, data})
    {
        const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0)
        {
            NoteFolderFiles(descriptor, walk, 0);
        }
    }
    if (!bundleFolderPath.empty())
    {
        bundleFolders = walk.folders;
    }
    cutBundle.clear();
    if (walk.cut)
    {
        cutBundle.push_back(
            {bundleFolderPath.empty() ? data : bundleFolderPath, walk.folders, true});
    }
}

void CRenderSession::NoteFolderFiles(int folder, CWalk& walk, int depth)
{
    // Each folder once, however many links lead to it: a link to a folder above ends there.
    struct stat status
    {
    };
    if (fstat(folder, &status) != 0 || !walk.folders.insert({status.st_dev, status.st_ino}).second)
    {
        close(folder);
        return;
    }
    DIR* directory = fdopendir(folder);
    if (directory == nullptr)
    {
        close(folder);
        return;
    }
    while (dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        // Links are followed: the file a bundle's or the settings' link names is what is read.
        if (name == "." || name == "..")
        {
            continue;
        }
        if (walk.budget == 0)
        {
            walk.cut = true;
            break;
        }
        if (fstatat(dirfd(directory), name.c_str(), &status, 0) != 0)
        {
            continue;
        }
        --walk.budget;
        if (S_ISREG(status.st_mode))
        {
            walk.into->push_back({status.st_dev, status.st_ino, walk.what, false});
        }
        else if (S_ISDIR(status.st_mode) && depth >= kMaxBundleDepth)
        {
            walk.cut = true;
        }
        else if (S_ISDIR(status.st_mode))
        {
            const int inner =
                openat(dirfd(directory), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (inner >= 0)
            {
                NoteFolderFiles(inner, walk, depth + 1);
            }
        }
    }
    closedir(directory);
}

bool CRenderSession::CheckOutputsReadNothing(const COutputFile* output,
                                             const COutputFile* chunkOutput,
                                             std::string& error) const
{
    for (const std::vector<CReadFile>* files : {&readFiles, &processFiles})
    {
        for (const CReadFile& read : *files)
        {
            for (const COutputFile* checked : {output, chunkOutput})
            {
                const bool allowed = read.chunks && checked == chunkOutput;
                if (checked != nullptr && !allowed && checked->Replaces(read.device, read.inode))
                {
                    error = "cannot write " + checked->GetPath() + ": it is " + read.what;
                    return false;
                }
            }
        }
    }
    for (const COutputFile* checked : {output, chunkOutput})
    {
        if (checked == nullptr)
        {
            continue;
        }
        // A new file inside the bundle would become part of it (a chunk file saved into its
        // factory presets is listed as one that does not load), wherever a link puts the folder.
        if (!bundleFolderPath.empty() && checked->IsInsideAny(bundleFolders))
        {
            error = "cannot write " + checked->GetPath() + ": it is inside the bundle " +
                    bundleFolderPath;
            return false;
        }
        if (!CheckCutTrees(*checked, error))
        {
            return false;
        }
        // Past the record's bound the run cannot tell which files it read: none is replaced.
        if (!filesReadComplete && checked->ReplacesAFile())
        {
            error = "cannot write " + checked->GetPath() +
                    ": the plug-in read more files than the run can keep track of, and this "
                    "may be one of them";
            return false;
        }
    }
    return true;
}

bool CRenderSession::CheckCutTrees(const COutputFile& output, std::string& error) const
{
    for (const std::vector<CCutTree>* trees : {&cutBundle, &cutSettings})
    {
        for (const CCutTree& tree : *trees)
        {
            if ((tree.anyOutput || output.ReplacesAFile()) && output.IsInsideAny(tree.folders))
            {
                error = "cannot write " + output.GetPath() + ": it lies in " + tree.path +
                        ", which holds more than the run looks through (" +
                        std::to_string(kMaxBundleFiles) + " entries, " +
                        std::to_string(kMaxBundleDepth) +
                        " folders deep): a file there may be one the run reads";
                return false;
            }
        }
    }
    return true;
}

bool CRenderSession::CheckOutputsAtCommit(const COutputFile* output, const COutputFile* chunkOutput,
                                          std::string& error)
{
    NoteProcessFiles();
    return CheckOutputsReadNothing(output, chunkOutput, error);
}

bool CRenderSession::MakeInstance(const CCommandLine& line, double sampleRate, std::string& error,
                                  int64_t frames)
{
    CloseInstance();
    // A saved state holds the editor's part, which the plug-in gets from its editor library:
    // loaded before the plug-in asks for it, so that a lack of memory fails the run instead of
    // leaving a state without the editor's part. A library that is missing, or there but does
    // not load, leaves the plug-in without an editor: it says so itself, and keeps the editor's
    // part of a state it restored unchanged.
    std::string libraryPath;
    if (!line.saveChunk.empty() &&
        LoadEditorLibrary(bundle.GetModulePath(), libraryPath, error) == EEditorLibrary::Failed)
    {
        if (error == "out of memory")
        {
            return false;
        }
        error.clear();
    }
    instance = std::make_unique<AAXHost::CHostInstance>(bundle);
    instance->SetSampleRate(sampleRate);
    instance->SetMaxBlockLength(
        int32_t(std::min<int64_t>(line.blockSize, std::max<int64_t>(frames, 1))));
    if (!instance->Create(error))
    {
        return false;
    }
    table = std::make_unique<CParameterTable>(*instance->GetParameters(), bundle);
    if (!table->CheckUnits(bundle, error) || !ApplyOptions(line, error))
    {
        return false;
    }
    ReachStepForTests("prepared");
    return true;
}

bool CRenderSession::CollectChunks(std::vector<unsigned char>& file, std::string& error)
{
    // Every chunk the plug-in lists, as a host stores a session.
    int32_t count = 0;
    instance->GetParameters()->GetNumberOfChunks(&count);
    std::vector<std::vector<unsigned char>> chunks;
    for (int32_t i = 0; i < count && i < int32_t(kMaxChunks); ++i)
    {
        AAX_CTypeID id = 0;
        std::vector<unsigned char> chunk;
        AAX_Result result = instance->GetParameters()->GetChunkIDFromIndex(i, &id);
        if (result == AAX_SUCCESS)
        {
            result = instance->SaveChunk(id, chunk);
        }
        if (result != AAX_SUCCESS)
        {
            error = "the plug-in gave no chunk " + ChunkIdText(uint32_t(id)) + " (error " +
                    std::to_string(result) + ")";
            return false;
        }
        chunks.push_back(std::move(chunk));
    }
    if (chunks.empty())
    {
        error = "the plug-in lists no chunk to save";
        return false;
    }
    file = PackChunks(chunks);
    return true;
}

bool CRenderSession::WriteChunkOption(COutputFile& output, std::string& error)
{
    std::vector<unsigned char> file;
    return CollectChunks(file, error) && output.Create(output.GetPath(), error) &&
           output.Write(file.data(), file.size(), error) && output.Finish(error);
}

void CRenderSession::Close()
{
    CloseInstance();
    bundle.Unload();
    readFiles.clear();
    processFiles.clear();
    bundleFolders.clear();
    bundleFolderPath.clear();
    cutBundle.clear();
    cutSettings.clear();
}

void CRenderSession::CloseInstance()
{
    table.reset();
    instance.reset();
    ramps.clear();
}

void CRenderSession::RenderPreRoll()
{
    // A one-sample pre-roll of silence: the plug-in ramps every change across a block, and the
    // first block should start on the chosen settings instead of moving to them from the
    // defaults.
    const size_t inputs = size_t(instance->GetInputChannelCount());
    const size_t outputs = size_t(instance->GetOutputChannelCount());
    std::vector<float> silence(std::max<size_t>(inputs, 1), 0.0f);
    std::vector<float> discarded(std::max<size_t>(outputs, 1));
    std::vector<const float*> in(inputs);
    std::vector<float*> out(outputs);
    for (size_t c = 0; c < inputs; ++c)
    {
        in[c] = &silence[c];
    }
    for (size_t c = 0; c < outputs; ++c)
    {
        out[c] = &discarded[c];
    }
    instance->Render(in.data(), out.data(), 1);
}

// The files of one render: the input, the sound output and the chunk output.
struct CRenderSession::CRenderFiles
{
    CSoundFileReader reader;
    CSoundFileWriter writer;
    COutputFile chunkOutput;
    int outputType = 0;
    int outputFormat = 0;
    // The frames rendered and written.
    int64_t done = 0;
};

bool CRenderSession::Run(const CCommandLine& line, std::string& error, FILE* warnings)
{
    CRenderFiles files;
    CProgress progress;
    if (!CheckFiles(line, files, error))
    {
        return false;
    }
    ReportLockProblems(
        {&files.writer.GetOutput(), line.saveChunk.empty() ? nullptr : &files.chunkOutput},
        warnings);
    if (!Prepare(line, double(files.reader.GetSampleRate()), error,
                 files.reader.GetFrameCount()) ||
        !CheckOutputsReadNothing(&files.writer.GetOutput(),
                                 line.saveChunk.empty() ? nullptr : &files.chunkOutput, error) ||
        !CheckChannelLayout(line, files, error) || !RenderFile(line, files, progress, error) ||
        !CommitOutputs(line, files, error))
    {
        return false;
    }
    progress.Finish();
    ReportWarnings(line, files, warnings);
    Close();
    return true;
}

bool CRenderSession::CheckFiles(const CCommandLine& line, CRenderFiles& files, std::string& error)
{
    // Every output is checked before anything is rendered, and written only at the end.
    if (!files.reader.Open(line.input, error) ||
        !OutputTypeForName(line.output, files.outputType, error) ||
        !files.writer.Check(line.output, error) ||
        (!line.saveChunk.empty() && !files.chunkOutput.Check(line.saveChunk, error)))
    {
        return false;
    }
    struct stat input
    {
    };
    if (files.reader.GetFileStatus(input))
    {
        NoteRead(input, "the input, " + line.input);
    }
    if (!line.saveChunk.empty() && files.writer.GetOutput().NamesSameFile(files.chunkOutput))
    {
        error = "the output and --save-chunk name the same file, " + line.output;
        return false;
    }
    return true;
}

bool CRenderSession::CheckChannelLayout(const CCommandLine& line, CRenderFiles& files,
                                        std::string& error) const
{
    const int fileChannels = files.reader.GetChannelCount();
    const int inputs = instance->GetInputChannelCount();
    if (fileChannels != inputs && fileChannels != 1)
    {
        error = line.input + " has " + std::to_string(fileChannels) +
                " channels; the effect takes " + std::to_string(inputs);
        return false;
    }
    if (!ChooseOutputFormat(line.output, files.outputType, files.reader.GetFormat(),
                            instance->GetOutputChannelCount(), files.reader.GetSampleRate(),
                            files.outputFormat, error) ||
        !FitOutputLength(line.output, files.reader.GetFrameCount(),
                         instance->GetOutputChannelCount(), files.outputFormat, error))
    {
        return false;
    }
    // A ramp runs over the file's length: over a stream whose length nothing states it would
    // never move.
    if (!ramps.empty() && files.reader.GetFrameCount() == INT64_MAX)
    {
        error = "--ramp needs an input whose length is known, and " + line.input +
                " states none (" +
                (files.reader.IsCutStream() ? "its stream is cut short"
                                            : "its header leaves the length open, as a file "
                                              "written to a pipe does") +
                ")";
        return false;
    }
    return true;
}

bool CRenderSession::RenderFile(const CCommandLine& line, CRenderFiles& files, CProgress& progress,
                                std::string& error)
{
    const int64_t frames = files.reader.GetFrameCount();
    // Where the ramps are: frame first + f of rampFrames at frame f of the input.
    const int64_t rampFrames = rampFramesForTests > 0 ? rampFramesForTests : frames;
    const int64_t first = rampFirstForTests;
    if (first != 0)
    {
        MoveRamps(first, rampFrames);
    }
    RenderPreRoll();
    const int fileChannels = files.reader.GetChannelCount();
    const int inputs = instance->GetInputChannelCount();
    const int outputs = instance->GetOutputChannelCount();
    if (!files.writer.Open(line.output, files.outputFormat, outputs, files.reader.GetSampleRate(),
                           error, files.reader.GetFrameCount() != INT64_MAX))
    {
        return false;
    }
    const size_t block = size_t(line.blockSize);
    // The files are read and written in large pieces, each a whole number of blocks: every
    // render call but the file's last (and those a stepped ramp splits at its steps) has the
    // chosen size. Neither pieces nor blocks are larger than a file whose length is known
    // needs: a large block on a short file would clear megabytes for a few frames.
    const int64_t least = std::max<int64_t>(frames, 1);
    const size_t callFrames = least < int64_t(block) ? size_t(least) : block;
    size_t piece = block * std::max<size_t>(1, (kFileFrames + block - 1) / block);
    if (least < int64_t(piece))
    {
        // One piece holds the whole file.
        piece = size_t(least);
    }
    std::vector<float> interleavedIn(piece * size_t(fileChannels));
    std::vector<float> interleavedOut(piece * size_t(outputs));
    std::vector<std::vector<float>> inBuffers(static_cast<size_t>(fileChannels),
                                              std::vector<float>(callFrames));
    std::vector<std::vector<float>> outBuffers(static_cast<size_t>(outputs),
                                               std::vector<float>(callFrames));
    std::vector<const float*> in(static_cast<size_t>(inputs));
    std::vector<float*> out(static_cast<size_t>(outputs));
    // A mono file feeds every input of a multichannel effect.
    const bool spread = fileChannels == 1 && inputs > 1;
    // The buffers from a frame of the block on, for a call that renders the rest of it.
    const auto pointAt = [&](int64_t frame)
    {
        for (int c = 0; c < inputs; ++c)
        {
            in[size_t(c)] = inBuffers[size_t(spread ? 0 : c)].data() + frame;
        }
        for (int c = 0; c < outputs; ++c)
        {
            out[size_t(c)] = outBuffers[size_t(c)].data() + frame;
        }
    };
    int64_t& done = files.done;
    // An input whose length nothing states may go on past what a plain AIFF header counts: the
    // render stops before the output would.
    const int64_t limit =
        frames == INT64_MAX ? PlainFrameLimit(files.outputFormat, outputs) : INT64_MAX;
    progress.Start();
    while (done < frames)
    {
        const int64_t wanted = std::min<int64_t>(frames - done, int64_t(piece));
        const int64_t got = files.reader.Read(interleavedIn.data(), wanted);
        if (got <= 0)
        {
            break;
        }
        if (got > limit - done)
        {
            error = "cannot write " + line.output + ": an AIFF file holds at most 4 GiB, and " +
                    line.input + ", whose length its header leaves open, goes on past that " +
                    "(write .wav, which becomes RF64 past 4 GiB, or .flac)";
            return false;
        }
        ReachStepForTests("rendering");
        for (int64_t start = 0; start < got; start += int64_t(block))
        {
            const int64_t length = std::min<int64_t>(got - start, int64_t(block));
            for (int c = 0; c < fileChannels; ++c)
            {
                const float* from = interleavedIn.data() + start * fileChannels + c;
                float* to = inBuffers[size_t(c)].data();
                for (int64_t f = 0; f < length; ++f)
                {
                    to[f] = from[f * fileChannels];
                }
            }
            // A parameter with steps takes each step of its ramp at the frame where the ramp
            // reaches it: the call ends there, and the plug-in takes a step where a call ends.
            const int64_t blockStart = done + start;
            for (int64_t at = blockStart; at < blockStart + length;)
            {
                const int64_t end =
                    NextStepFrame(first + at, first + blockStart + length, rampFrames) - first;
                MoveRamps(first + end, rampFrames);
                pointAt(at - blockStart);
                instance->Render(in.data(), out.data(), int32_t(end - at));
                at = end;
            }
            for (int c = 0; c < outputs; ++c)
            {
                const float* from = outBuffers[size_t(c)].data();
                float* to = interleavedOut.data() + start * outputs + c;
                for (int64_t f = 0; f < length; ++f)
                {
                    to[f * outputs] = from[f];
                }
            }
        }
        if (!files.writer.Write(interleavedOut.data(), got, error))
        {
            return false;
        }
        done += got;
        progress.Update(done, frames);
    }
    if (done == 0)
    {
        // A stream that gives nothing past its header replaces no output with silence.
        error = "cannot read " + line.input + ": it yields no audio" +
                (files.reader.IsCutStream() ? " (its stream is cut before its first samples)" : "");
        return false;
    }
    instance->DeliverAutomation();
    return true;
}

double CRenderSession::CRamp::ValueAt(int64_t frame, int64_t frames) const
{
    if (steps >= 2)
    {
        return double(StepAtFrame(frame, frames)) / double(steps - 1);
    }
    return from + (to - from) * (double(frame) / double(frames));
}

int64_t CRenderSession::CRamp::StepAtFrame(int64_t frame, int64_t frames) const
{
    return Orvex::DataModel::Objects::ParamSteps::RampStepAt(fromStep, toStep, frame, frames);
}

void CRenderSession::MoveRamps(int64_t end, int64_t frames)
{
    for (const CRamp& ramp : ramps)
    {
        // Each block ends on the ramp's value at the block's end; the plug-in ramps within the
        // block from where the last one ended (and takes a step where the block ends).
        const double value = ramp.ValueAt(end, frames);
        if (ramp.parameter >= 0)
        {
            instance->SetParameterNormalized(ramp.parameter, value);
        }
        else
        {
            instance->SetParameterNormalized(ramp.id.c_str(), value);
        }
    }
    instance->DeliverAutomation();
}

int64_t CRenderSession::NextStepFrame(int64_t from, int64_t to, int64_t frames) const
{
    int64_t next = to;
    for (const CRamp& ramp : ramps)
    {
        if (ramp.steps < 2)
        {
            continue;
        }
        const int64_t step = ramp.StepAtFrame(from, frames);
        if (ramp.StepAtFrame(next, frames) == step)
        {
            continue;
        }
        // The ramp is monotonic: the first frame on another step lies in (from, next].
        int64_t low = from;
        int64_t high = next;
        while (high - low > 1)
        {
            const int64_t middle = low + (high - low) / 2;
            (ramp.StepAtFrame(middle, frames) == step ? low : high) = middle;
        }
        next = high;
    }
    return next;
}

bool CRenderSession::CommitOutputs(const CCommandLine& line, CRenderFiles& files,
                                   std::string& error)
{
    // All or nothing: the sound file and the chunk file are complete on the disk before either
    // replaces what was there.
    if (!files.writer.Finish(error) ||
        (!line.saveChunk.empty() && !WriteChunkOption(files.chunkOutput, error)))
    {
        return false;
    }
    std::vector<COutputFile*> outputs = {&files.writer.GetOutput()};
    if (!line.saveChunk.empty())
    {
        outputs.push_back(&files.chunkOutput);
    }
    ReachStepForTests("complete");
    return PhaserHost::CommitOutputs(outputs, error,
                                     [&](std::string& reason)
                                     {
                                         return CheckOutputsAtCommit(
                                             &files.writer.GetOutput(),
                                             line.saveChunk.empty() ? nullptr : &files.chunkOutput,
                                             reason);
                                     });
}

void CRenderSession::ReportWarnings(const CCommandLine& line, const CRenderFiles& files,
                                    FILE* warnings) const
{
    const int64_t done = files.done;
    const std::string shortfall = files.reader.DescribeShortfall(line.input, done);
    if (!shortfall.empty())
    {
        PrintMessage(warnings, "warning: " + shortfall);
    }
    const CSoundFileWriter& writer = files.writer;
    if (writer.IsInteger() && writer.GetClippedCount() > 0)
    {
        char figures[160];
        snprintf(figures, sizeof figures, "peak %.2f, %+.1f dBFS", double(writer.GetPeak()),
                 20.0 * log10(double(writer.GetPeak())));
        PrintMessage(warnings, "warning: " + std::to_string(writer.GetClippedCount()) + " of " +
                                   std::to_string(writer.GetSampleCount()) +
                                   " samples clipped at full scale in " + line.output + " (" +
                                   CSoundFileWriter::SampleFormatName(files.outputFormat) +
                                   " samples; " + figures + ")");
    }
}

} // namespace PhaserHost
