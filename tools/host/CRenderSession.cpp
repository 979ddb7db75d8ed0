#include "tools/host/CRenderSession.h"

#include "tools/host/COutputFile.h"
#include "tools/host/CProgress.h"
#include "tools/host/CSoundFile.h"
#include "tools/host/EditorLibrary.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MessageText.h"
#include "tools/host/RunSteps.h"
#include "tools/host/SoundFormat.h"
#include "tools/host/StateFiles.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace PhaserHost
{

namespace
{

// Frames read and written at a time: large pieces, so that a long file takes few system calls.
const size_t kFileFrames = 65536;

// SetRampSpanForTests.
int64_t rampFramesForTests = 0;
int64_t rampFirstForTests = 0;

} // namespace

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

bool CRenderSession::LoadChunkFile(const std::string& path, std::string& error)
{
    std::vector<unsigned char> file;
    struct stat status
    {
    };
    if (!ReadFileBytes(path, file, error, &status))
    {
        return false;
    }
    reads.NoteRead(status, "the file given to --load-chunk (only --save-chunk may replace it)",
                   true);
    return RestoreChunkFile(*instance, file, path, error);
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
        reads.NoteRead(status, "the file given to --preset-file");
        if (!RestoreStateText(*instance, std::string(bytes.begin(), bytes.end()), line.presetFile,
                              error))
        {
            return false;
        }
    }
    if (!line.preset.empty())
    {
        std::string path;
        std::vector<unsigned char> bytes;
        if (!FindFactoryPreset(bundle.GetModulePath(), line.preset, path, error) ||
            !ReadFileBytes(path, bytes, error) ||
            !RestoreStateText(*instance, std::string(bytes.begin(), bytes.end()),
                              "'" + line.preset + "'", error))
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
        double from = 0.0;
        double to = 0.0;
        if (!table->ReadValue(*entry, ramp.from, from, error) ||
            !table->ReadValue(*entry, ramp.to, to, error))
        {
            return false;
        }
        ramps.Add(*instance, *entry, from, to);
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
    reads.NoteBundleFiles(line.bundle, bundle.GetModulePath());
    reads.NoteProcessFiles();
    return true;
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

void CRenderSession::Close()
{
    CloseInstance();
    bundle.Unload();
    reads.Clear();
}

void CRenderSession::CloseInstance()
{
    table.reset();
    instance.reset();
    ramps.Clear();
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
    if (!Prepare(line, double(files.reader.GetSampleRate()), error, files.reader.GetFrameCount()) ||
        !reads.CheckOutputsReadNothing(&files.writer.GetOutput(),
                                       line.saveChunk.empty() ? nullptr : &files.chunkOutput,
                                       error) ||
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
        reads.NoteRead(input, "the input, " + line.input);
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
    if (!ramps.IsEmpty() && files.reader.GetFrameCount() == INT64_MAX)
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
        ramps.Move(*instance, first, rampFrames);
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
                    ramps.NextStepFrame(first + at, first + blockStart + length, rampFrames) -
                    first;
                ramps.Move(*instance, first + end, rampFrames);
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

bool CRenderSession::CommitOutputs(const CCommandLine& line, CRenderFiles& files,
                                   std::string& error)
{
    // All or nothing: the sound file and the chunk file are complete on the disk before either
    // replaces what was there.
    if (!files.writer.Finish(error) ||
        (!line.saveChunk.empty() && !WriteChunkFile(*instance, files.chunkOutput, error)))
    {
        return false;
    }
    ReachStepForTests("complete");
    return reads.CommitOutputs(&files.writer.GetOutput(),
                               line.saveChunk.empty() ? nullptr : &files.chunkOutput, error);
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
