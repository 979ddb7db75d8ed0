#pragma once

// The files an instance's state comes from and goes to: chunk files (--load-chunk,
// --save-chunk), preset files (--preset-file) and a bundle's factory presets (--preset). Each is
// outside input, read whole within a bound and handed to the plug-in, which refuses what it
// cannot read. Main thread.

#include <sys/stat.h>

#include <string>
#include <vector>

namespace AAXHost
{
class CHostInstance;
}

namespace PhaserHost
{

class COutputFile;

// The bytes of a regular file of at most a few megabytes (chunks, presets); false, with a
// one-line reason in the second form, for a folder, a missing or unreadable file or a larger one.
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
// opened, when given, receives the status of the file read.
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes, std::string& error,
                   struct stat* opened = nullptr);
// Written as one COutputFile: a failure leaves path as it was.
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes,
                    std::string& error);

// Several chunks in one file: the magic "PHCHUNKS", a little-endian 32-bit version (1) and
// count, then for each chunk its length (little-endian 32 bits) and the chunk as the host holds
// it (header and data). UnpackChunks also reads a file without the magic as one bare chunk, the
// form in which the tool saved the parameter chunk alone; false for a damaged file.
std::vector<unsigned char> PackChunks(const std::vector<std::vector<unsigned char>>& chunks);
bool UnpackChunks(const std::vector<unsigned char>& file,
                  std::vector<std::vector<unsigned char>>& chunks);

// Restores the chunks of a chunk file read from path (a bare chunk only when it starts with the
// id of a chunk the plug-in lists); false with a one-line reason naming path.
bool RestoreChunkFile(AAXHost::CHostInstance& instance, const std::vector<unsigned char>& file,
                      const std::string& path, std::string& error);
// Every chunk the instance lists, packed as one chunk file (PackChunks).
bool CollectChunks(AAXHost::CHostInstance& instance, std::vector<unsigned char>& file,
                   std::string& error);
// Writes the chunk file into output (checked before, not yet committed).
bool WriteChunkFile(AAXHost::CHostInstance& instance, COutputFile& output, std::string& error);

// Restores a preset (a state document's text) read from where from says, for messages.
bool RestoreStateText(AAXHost::CHostInstance& instance, const std::string& text,
                      const std::string& from, std::string& error);

// The data folder beside a bundle's module: ".../NAME data" for ".../NAME.so".
std::string ModuleDataFolder(const std::string& modulePath);
// The names of the factory presets in the data folder of a loaded bundle's module, sorted; a
// folder there that cannot be read is said in problem, when given.
std::vector<std::string> ListFactoryPresets(const std::string& modulePath, std::string& folder,
                                            std::string* problem = nullptr);
// As ListFactoryPresets, false with the reason in error when their folder cannot be read.
bool ReadFactoryPresets(const std::string& modulePath, std::string& folder,
                        std::vector<std::string>& names, std::string& error);
// The path of the factory preset named name, ignoring case; false naming the presets there.
bool FindFactoryPreset(const std::string& modulePath, const std::string& name, std::string& path,
                       std::string& error);

} // namespace PhaserHost
