#pragma once

// One phaser-host run: loads the bundle, makes an instance at the input file's sample rate,
// applies the chunk, preset and parameter options, renders the file block by block (host-side
// ramps move at each block, the plug-in's own requests are answered between blocks) and writes
// the result, streaming: only a block of the file is in memory at a time.

#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"
#include "tools/host/CCommandLine.h"
#include "tools/host/COutputFile.h"
#include "tools/host/CParameterRamps.h"
#include "tools/host/CParameterTable.h"
#include "tools/host/CReadFiles.h"

#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <string>

namespace PhaserHost
{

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
    // The files the run reads, which no checked output may replace.
    CReadFiles& GetReadFiles() { return reads; }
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
    bool CommitOutputs(const CCommandLine& line, CRenderFiles& files, std::string& error);
    void ReportWarnings(const CCommandLine& line, const CRenderFiles& files, FILE* warnings) const;

    bool ApplyOptions(const CCommandLine& line, std::string& error);
    bool LoadChunkFile(const std::string& path, std::string& error);
    void RenderPreRoll();

    AAXHost::CHostBundle bundle;
    std::unique_ptr<AAXHost::CHostInstance> instance;
    std::unique_ptr<CParameterTable> table;
    CParameterRamps ramps;
    CReadFiles reads;
};

// For tests: the ramps of the following renders run as if the input were the frames from first
// on of one of frames frames (frames 0: the input's own length), so that a short input shows
// what a long one does at a frame far into it.
void SetRampSpanForTests(int64_t frames, int64_t first);

// Checks that path names a plug-in bundle (a folder) or a module; false with a one-line reason
// naming what it is instead.
bool CheckBundlePath(const std::string& path, std::string& error);

} // namespace PhaserHost
