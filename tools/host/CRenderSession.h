#pragma once

// One phaser-host run: loads the bundle, makes an instance at the input file's sample rate,
// applies the chunk, preset and parameter options, renders the file block by block (host-side
// ramps move at each block, the plug-in's own requests are answered between blocks) and writes
// the result, streaming: only a block of the file is in memory at a time.

#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/COutputFile.h"

#include <stdio.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace PhaserHost
{

// The parameters of an instance by identifier and name.
class CParameterTable
{
public:
    struct CEntry
    {
        std::string id;
        std::string name;
        int32_t steps;
        // "dB", "%", "Hz" or empty, as the bundle describes the parameter.
        std::string unit;
    };

    // Units from the bundle's description of its parameters.
    CParameterTable(AAX_IEffectParameters& parameters, const AAXHost::CHostBundle& bundle);
    const std::vector<CEntry>& GetEntries() const { return entries; }
    // The entry named name (by identifier or name, ignoring case); null when none is.
    const CEntry* Find(const std::string& name) const;
    // "Bypass, Gain, ..." for messages.
    std::string ListNames() const;
    // Checks that the bundle's description gives units to parameters of the effect only; false
    // with the line of one that names none in error.
    bool CheckUnits(const AAXHost::CHostBundle& bundle, std::string& error) const;
    // The normalised value of a value text: a number alone or followed by the parameter's unit
    // ("12", "12 Hz", "-3dB"), or the text of one of a discrete parameter's steps ("Triangle").
    // False with a one-line reason for any other text or a value outside the range.
    bool ReadValue(const CEntry& entry, const std::string& text, double& normalized,
                   std::string& error) const;
    // The plug-in's text for a normalised value, with the unit: "+0.0 dB", "Sine".
    std::string GetValueText(const CEntry& entry, double normalized) const;
    std::string GetCurrentValueText(const CEntry& entry) const;

private:
    AAX_IEffectParameters& parameters;
    std::vector<CEntry> entries;
};

class CProgress;

class CRenderSession
{
public:
    // False with a one-line reason in error. Warnings (a short input, clipped samples) are
    // written to warnings.
    bool Run(const CCommandLine& line, std::string& error, FILE* warnings = stderr);

    // The steps of a run, for other sessions over one instance: loads the bundle, creates the
    // instance at the sample rate and applies the chunk, preset and parameter options. The
    // instance's largest call is the block, or frames where a file of that length is fewer.
    bool Prepare(const CCommandLine& line, double sampleRate, std::string& error,
                 int64_t frames = INT64_MAX);
    // Prepare in two steps, for a caller that runs many instances of one bundle: LoadBundle
    // loads the bundle line names; MakeInstance replaces the instance (if any) with a new one of
    // the loaded bundle, with line's options applied.
    bool LoadBundle(const CCommandLine& line, std::string& error);
    bool MakeInstance(const CCommandLine& line, double sampleRate, std::string& error,
                      int64_t frames = INT64_MAX);
    AAXHost::CHostInstance& GetInstance() { return *instance; }
    const std::string& GetModulePath() const { return bundle.GetModulePath(); }
    // Every chunk the instance lists, packed as one chunk file (PackChunks).
    bool CollectChunks(std::vector<unsigned char>& file, std::string& error);
    // Checks that no checked output would replace a file the run reads (under any of its names):
    // the input, the bundle's files (module, description, factory presets, skins, and what its
    // links name), the --preset-file and the --load-chunk file, the program and every object
    // mapped into it or open in it for reading, every file the platform noted as read, the
    // user's settings files; only the chunk output may replace the file the chunks were loaded
    // from, which is read whole first. No output is written inside any folder of the bundle.
    // Either output may be null. False with "cannot write PATH: it is ..." in error.
    bool CheckOutputsReadNothing(const COutputFile* output, const COutputFile* chunkOutput,
                                 std::string& error) const;
    // The same at the commit, once the locks are held: what the process has mapped and open
    // then, and every file the plug-in and its editor opened for reading by then (the
    // platform's record), are looked at again.
    bool CheckOutputsAtCommit(const COutputFile* output, const COutputFile* chunkOutput,
                              std::string& error);
    // Writes the chunk file into output (checked before, not yet committed).
    bool WriteChunkOption(COutputFile& output, std::string& error);
    // Deletes the instance and unloads the bundle.
    void Close();
    // Deletes the instance only; the bundle stays loaded.
    void CloseInstance();

private:
    struct CRenderFiles;

    // The steps of Run: the input and the outputs checked before anything is rendered, the
    // file's channels matched to the effect's, the file rendered block by block into the
    // outputs' temporary files, and the outputs committed together.
    bool CheckFiles(const CCommandLine& line, CRenderFiles& files, std::string& error);
    bool CheckChannelLayout(const CCommandLine& line, CRenderFiles& files,
                            std::string& error) const;
    bool RenderFile(const CCommandLine& line, CRenderFiles& files, CProgress& progress,
                    std::string& error);
    // Moves the host-side ramps to where they are at frame end of frames.
    void MoveRamps(int64_t end, int64_t frames);
    // The first frame after from, and before to, at which the ramp of a parameter with steps
    // takes its next step; to when none does.
    int64_t NextStepFrame(int64_t from, int64_t to, int64_t frames) const;
    bool CommitOutputs(const CCommandLine& line, CRenderFiles& files, std::string& error);
    void ReportWarnings(const CCommandLine& line, const CRenderFiles& files, FILE* warnings) const;

    bool ApplyOptions(const CCommandLine& line, std::string& error);
    bool LoadChunkFile(const std::string& path, std::string& error);
    bool LoadStateText(const std::string& text, const std::string& from, std::string& error);
    bool FindFactoryPreset(const std::string& name, std::string& path, std::string& error) const;
    void RenderPreRoll();
    struct CReadFile;
    // A walk of a folder's files, bounded in depth and count, following links.
    struct CWalk
    {
        std::string what;
        size_t budget;
        // The folders walked, each once.
        std::set<std::pair<dev_t, ino_t>> folders;
        std::vector<CReadFile>* into;
        // Whether the bound left files or folders unlooked at.
        bool cut = false;
    };
    // A tree whose walk its bound cut short: the files past the bound are unknown, so no output
    // inside it replaces a file (or, anyOutput, is written there at all).
    struct CCutTree
    {
        std::string path;
        std::set<std::pair<dev_t, ino_t>> folders;
        bool anyOutput;
    };
    bool CheckCutTrees(const COutputFile& output, std::string& error) const;
    void NoteRead(const struct stat& status, const std::string& what, bool chunks = false);
    void NoteBundleFiles(const std::string& bundlePath);
    // The program, every object mapped into the process or open in it, the files the platform
    // noted as read and the user's settings files: looked at anew each time.
    void NoteProcessFiles();
    void NoteProcessFile(const struct stat& status, const std::string& what);
    // Takes the folder's descriptor.
    void NoteFolderFiles(int folder, CWalk& walk, int depth);

    AAXHost::CHostBundle bundle;
    std::unique_ptr<AAXHost::CHostInstance> instance;
    std::unique_ptr<CParameterTable> table;
    struct CRamp
    {
        std::string id;
        // The host's handle of the parameter, found once (-1 when it has none: id is used).
        int32_t parameter;
        double from;
        double to;
        // The parameter's number of steps; below 2 for a continuous one.
        int32_t steps;
        // For one with steps: the steps the ramp runs from and to (the steps its ends hold).
        int64_t fromStep;
        int64_t toStep;
        // The normalised value a parameter with steps is sent at frame of frames: its step's
        // own (never a value of the line, which the plug-in could round onto another step);
        // the line's value for a continuous one.
        double ValueAt(int64_t frame, int64_t frames) const;
        int64_t StepAtFrame(int64_t frame, int64_t frames) const;
    };
    std::vector<CRamp> ramps;
    // The files the run reads, which no output may replace.
    struct CReadFile
    {
        dev_t device;
        ino_t inode;
        std::string what;
        bool chunks; // the --load-chunk file
    };
    std::vector<CReadFile> readFiles;
    // What the process maps, holds open and has read through the platform, and the settings.
    std::vector<CReadFile> processFiles;
    // Whether the platform's record of files read holds every file read.
    bool filesReadComplete = true;
    // The bundle's folders (its own and every folder below it, through links too; none when a
    // module was named), inside which no output is written.
    std::set<std::pair<dev_t, ino_t>> bundleFolders;
    std::string bundleFolderPath;
    // The bundle's walk (kept from the load) and the settings' (made anew with the process
    // files) when their bounds cut them.
    std::vector<CCutTree> cutBundle;
    std::vector<CCutTree> cutSettings;
};

// For tests: the ramps of the following renders run as if the input were the frames from first
// on of one of frames frames (frames 0: the input's own length), so that a short input shows
// what a long one does at a frame far into it.
void SetRampSpanForTests(int64_t frames, int64_t first);

// Checks that path names a plug-in bundle (a folder) or a module; false with a one-line reason
// naming what it is instead.
bool CheckBundlePath(const std::string& path, std::string& error);

// The names of the factory presets in the data folder of a loaded bundle's module, sorted; a
// folder there that cannot be read is said in problem, when given.
std::vector<std::string> ListFactoryPresets(const std::string& modulePath, std::string& folder,
                                            std::string* problem = nullptr);
// As ListFactoryPresets, false with the reason in error when their folder cannot be read.
bool ReadFactoryPresets(const std::string& modulePath, std::string& folder,
                        std::vector<std::string>& names, std::string& error);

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

} // namespace PhaserHost
