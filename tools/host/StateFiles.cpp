/*
 * Moves plug-in state between files and a running instance, as binary chunks or as preset text,
 * and finds the preset files in a folder beside the module. Saving gathers the chunks the plug-in
 * lists, packs them behind a small header and writes them out. Restoring unpacks such bytes, or
 * takes them as one bare chunk, and hands the pieces to the instance in file order. Preset text
 * goes through the same restore call, wrapped in a chunk built in memory. Nothing here is kept
 * between calls.
 */
#include "tools/host/StateFiles.h"

#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SPlugInChunk.h"
#include "platform/aax/host/CHostInstance.h"
#include "tools/host/COutputFile.h"
#include "tools/host/FileAccess.h"
#include "tools/host/ValueText.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

namespace PhaserHost
{

namespace
{

const AAX_CTypeID kStateChunkID = AAX_FourCC('s', 'k', 'r', 'v');

// 16 MiB; a file of exactly this size is still read.
const off_t kMaxStateFileBytes = 16 << 20;
const unsigned char kChunksMagic[8] = {'P', 'H', 'C', 'H', 'U', 'N', 'K', 'S'};
const uint32_t kChunksVersion = 1;
// Bounds both directions: UnpackChunks refuses a file that claims more, and CollectChunks asks the
// plug-in for no more.
const uint32_t kMaxChunks = 256;

void AppendLittle32(std::vector<unsigned char>& bytes, uint32_t value)
{
    // Lowest byte first, whatever the machine's own order: 0x00000102 is stored as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Does no bounds check: the caller must make sure that four bytes are there from at on.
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
    // Starts at the top byte, where the id's first character sits: 0x736B7276 gives 'skrv'. One
    // unsuitable byte turns the whole id into a number, so 1 gives 0x00000001.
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
    // Asks the open descriptor, not the path, so the size belongs to the very file that is read
    // even if the path is replaced meanwhile.
    bool ok = fstat(descriptor, &status) == 0;
    // Filled before the size check, so the caller gets it for a file refused as too large as well.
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
    // One read may return less than was asked for, so the loop goes on until the size taken above
    // is reached. An empty file skips the loop and succeeds with no bytes.
    while (ok && done < bytes.size())
    {
        const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
        // A signal arrived before any byte was read: nothing is lost, so the same read is tried
        // again.
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero bytes before the expected size means the file has shrunk since fstat, which counts
        // as a failure: the rest of the buffer would be zeros that were never in the file.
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

// The layout is the magic (8 bytes), version (4) and count (4), then for each chunk its length (4)
// and its bytes. One chunk of 200 bytes makes a file of 16 + 4 + 200 = 220. UnpackChunks must
// change along with it.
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

// Undoes PackChunks. On false, chunks may already hold the pieces before the damage, so it is to
// be used only on true.
bool UnpackChunks(const std::vector<unsigned char>& file,
                  std::vector<std::vector<unsigned char>>& chunks)
{
    chunks.clear();
    if (file.size() < 8 || memcmp(file.data(), kChunksMagic, 8) != 0)
    {
        // Without the magic the whole content passes as a single chunk, unchecked;
        // RestoreChunkFile then decides whether it really is one.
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
        // at never exceeds the file's size here, so the unsigned subtraction cannot wrap.
        if (file.size() - at < 4)
        {
            return false;
        }
        const size_t length = ReadLittle32(file, at);
        at += 4;
        // A packed piece shorter than a chunk header is refused, which lets RestoreChunkFile read
        // its chunkID without a check of its own. The length is compared with what is left instead
        // of being added to at, so a huge one cannot overflow the sum.
        if (length < AAX_kChunkHeaderSize || length > file.size() - at)
        {
            return false;
        }
        chunks.emplace_back(file.begin() + long(at), file.begin() + long(at + length));
        at += length;
    }
    // Bytes left over after the last chunk make the file damaged too: the 220-byte example must
    // end with at at 220.
    return at == file.size();
}

bool RestoreChunkFile(AAXHost::CHostInstance& instance, const std::vector<unsigned char>& file,
                      const std::string& path, std::string& error)
{
    std::vector<std::vector<unsigned char>> chunks;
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
        instance.GetParameters()->GetNumberOfChunks(&count);
        // The size test comes before the cast below, so chunkID is not read from a file too short
        // to hold a header.
        for (int32_t i = 0; i < count && !listed && file.size() >= AAX_kChunkHeaderSize; ++i)
        {
            AAX_CTypeID id = 0;
            listed = instance.GetParameters()->GetChunkIDFromIndex(i, &id) == AAX_SUCCESS &&
                     id == reinterpret_cast<const AAX_SPlugInChunk*>(file.data())->chunkID;
        }
        if (!listed)
        {
            error = "cannot read the chunks in " + path +
                    ": it is no chunk file (one saved with --save-chunk)";
            return false;
        }
    }
    // Stops at the first refusal. Chunks restored before it are not undone here, so on false the
    // instance may hold part of the file's state.
    for (const std::vector<unsigned char>& chunk : chunks)
    {
        const AAX_Result result = instance.RestoreChunk(chunk);
        if (result != AAX_SUCCESS)
        {
            const uint32_t id =
                uint32_t(reinterpret_cast<const AAX_SPlugInChunk*>(chunk.data())->chunkID);
            error = "the plug-in refused the chunk " + ChunkIdText(id) + " in " + path + ": " +
                    ResultText(result);
            return false;
        }
        // Delivered after each chunk, before the next one is restored.
        instance.DeliverAutomation();
    }
    return true;
}

bool CollectChunks(AAXHost::CHostInstance& instance, std::vector<unsigned char>& file,
                   std::string& error)
{
    // Every chunk the plug-in lists, as a host stores a session.
    int32_t count = 0;
    instance.GetParameters()->GetNumberOfChunks(&count);
    std::vector<std::vector<unsigned char>> chunks;
    // The cap is the largest count UnpackChunks accepts, so the packed file can be read back.
    for (int32_t i = 0; i < count && i < int32_t(kMaxChunks); ++i)
    {
        AAX_CTypeID id = 0;
        std::vector<unsigned char> chunk;
        AAX_Result result = instance.GetParameters()->GetChunkIDFromIndex(i, &id);
        if (result == AAX_SUCCESS)
        {
            result = instance.SaveChunk(id, chunk);
        }
        // One failing chunk fails the whole save, and file stays as the caller passed it, since it
        // is assigned only at the end.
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

bool WriteChunkFile(AAXHost::CHostInstance& instance, COutputFile& output, std::string& error)
{
    std::vector<unsigned char> file;
    // The order matters: the chunks are collected before the output is created, so a plug-in that
    // gives none leaves no output begun. Each later step runs only if the one before it succeeded.
    return CollectChunks(instance, file, error) && output.Create(output.GetPath(), error) &&
           output.Write(file.data(), file.size(), error) && output.Finish(error);
}

bool RestoreStateText(AAXHost::CHostInstance& instance, const std::string& text,
                      const std::string& from, std::string& error)
{
    // Zero-filled, which leaves the header fields not set below at 0 and supplies the zero byte
    // that ends the text.
    std::vector<unsigned char> chunk(AAX_kChunkHeaderSize + text.size() + 1, 0);
    auto* header = reinterpret_cast<AAX_SPlugInChunk*>(chunk.data());
    header->chunkID = kStateChunkID;
    // Counts the text and its ending zero but not the header: a text of 3 bytes gives 4.
    header->size = int32_t(text.size() + 1);
    memcpy(chunk.data() + AAX_kChunkHeaderSize, text.data(), text.size());
    const AAX_Result result = instance.RestoreChunk(chunk);
    if (result != AAX_SUCCESS)
    {
        error = "the plug-in refused the preset " + from +
                (result == AAX_ERROR_MALFORMED_CHUNK ? ": it holds no preset the plug-in reads"
                                                     : " (error " + std::to_string(result) + ")");
        return false;
    }
    instance.DeliverAutomation();
    return true;
}

// Takes the module's path with its folder: "/a/Phaser.so" gives "/a/Phaser data".
std::string ModuleDataFolder(const std::string& module)
{
    const size_t slash = module.find_last_of('/');
    std::string stem = module.substr(slash + 1);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".so") == 0)
    {
        stem.resize(stem.size() - 3);
    }
    return module.substr(0, slash) + "/" + stem + " data";
}

std::vector<std::string> ListFactoryPresets(const std::string& module, std::string& folder,
                                            std::string* problem)
{
    folder = ModuleDataFolder(module) + "/Presets/Factory";
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            std::string file = entry->d_name;
            // Longer than the suffix, so a file named just ".preset" does not become a preset with
            // an empty name.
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
    // readdir promises no order; sorting keeps lists and messages the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadFactoryPresets(const std::string& module, std::string& folder,
                        std::vector<std::string>& names, std::string& error)
{
    std::string problem;
    names = ListFactoryPresets(module, folder, &problem);
    // error is left as it was when there is no problem. A missing folder is none: it gives true
    // and an empty list.
    error = problem.empty() ? error : problem;
    return problem.empty();
}

bool FindFactoryPreset(const std::string& module, const std::string& name, std::string& path,
                       std::string& error)
{
    std::string folder;
    std::vector<std::string> names;
    if (!ReadFactoryPresets(module, folder, names, error))
    {
        return false;
    }
    for (const std::string& candidate : names)
    {
        if (SameIgnoringCase(candidate, name))
        {
            // Built from the name as found on disk, not as the user typed it, because the file
            // system may tell upper from lower case.
            path = folder + "/" + candidate + ".preset";
            return true;
        }
    }
    if (names.empty())
    {
        error = "unknown preset '" + name + "': the bundle has no factory presets";
        return false;
    }
    // The message lists the names that would have worked, so the user can correct a mistyped one.
    std::string list;
    for (const std::string& candidate : names)
    {
        list += (list.empty() ? "" : ", ") + candidate;
    }
    error = "unknown preset '" + name + "' (factory presets: " + list + ")";
    return false;
}

} // namespace PhaserHost
