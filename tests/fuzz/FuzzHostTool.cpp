// The files a user hands the host tool, read the way phaser-host reads them: the bytes go to a
// new instance of the stereo and of the mono bundle (loaded once, as the tool loads them) as the
// chunk file of --load-chunk (the "PHCHUNKS" container or one bare chunk) and as the preset file
// of --preset-file. A damaged file must be refused, never crash the tool or make it allocate what
// the file only declares. An instance that takes the file renders a few short blocks, and what
// --save-chunk then saves must load again. Chunks packed and unpacked again are the same chunks.

#include "tests/fuzz/FuzzSupport.h"

#include "tools/host/CRenderSession.h"
#include "tools/host/StateFiles.h"

#include <AppKit/AppKit.h>
#include <Foundation/NSAutoreleasePool.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex;

namespace
{

constexpr int kBlock = 32;
constexpr int kBlocks = 3;

struct CBundleSession
{
    PhaserHost::CCommandLine line;
    PhaserHost::CRenderSession session;
};

std::vector<std::unique_ptr<CBundleSession>>& Sessions()
{
    static std::vector<std::unique_ptr<CBundleSession>> sessions;
    if (sessions.empty())
    {
        // The plug-in keeps its global settings under the user's configuration folder.
        setenv("XDG_CONFIG_HOME", FuzzTests::CScratchFolder::Get().Path("config").c_str(), 1);
        for (const char* path : {ORVEX_STEREO_BUNDLE, ORVEX_MONO_BUNDLE})
        {
            auto made = std::make_unique<CBundleSession>();
            made->line.command = PhaserHost::CCommandLine::Render;
            made->line.bundle = path;
            made->line.blockSize = kBlock;
            std::string error;
            if (!made->session.LoadBundle(made->line, error))
            {
                std::fprintf(stderr, "cannot load the bundle %s: %s\n", path, error.c_str());
                std::abort();
            }
            sessions.push_back(std::move(made));
        }
    }
    return sessions;
}

// A few blocks of a render, the parameters' requests answered between them as the tool does.
void Render(AAXHost::CHostInstance& instance)
{
    const size_t inputs = size_t(instance.GetInputChannelCount());
    const size_t outputs = size_t(instance.GetOutputChannelCount());
    std::vector<std::vector<float>> in(inputs, std::vector<float>(kBlock));
    std::vector<std::vector<float>> out(outputs, std::vector<float>(kBlock));
    std::vector<const float*> inPointers;
    std::vector<float*> outPointers;
    for (std::vector<float>& buffer : in)
        inPointers.push_back(buffer.data());
    for (std::vector<float>& buffer : out)
        outPointers.push_back(buffer.data());
    for (int block = 0; block < kBlocks; ++block)
    {
        for (std::vector<float>& buffer : in)
        {
            for (int i = 0; i < kBlock; ++i)
                buffer[size_t(i)] = ((block * kBlock + i) % 16 < 8) ? 0.5f : -0.5f;
        }
        instance.DeliverAutomation();
        instance.Render(inPointers.data(), outPointers.data(), kBlock);
    }
    instance.DeliverAutomation();
}

// One run of the tool with the file as the option given: when the instance takes it, it
// renders, and the chunk file it saves must be taken by a new instance.
void Run(CBundleSession& bundle, const std::string& file, bool asChunkFile)
{
    PhaserHost::CCommandLine line = bundle.line;
    (asChunkFile ? line.loadChunk : line.presetFile) = file;
    std::string error;
    if (!bundle.session.MakeInstance(line, 48000.0, error))
        return;
    Render(bundle.session.GetInstance());
    std::vector<unsigned char> saved;
    if (!PhaserHost::CollectChunks(bundle.session.GetInstance(), saved, error))
    {
        std::fprintf(stderr, "an instance that took the file saves no chunks: %s\n", error.c_str());
        std::abort();
    }
    const std::string savedPath = FuzzTests::CScratchFolder::Get().Path("saved.chunks");
    PhaserHost::CCommandLine again = bundle.line;
    again.loadChunk = savedPath;
    if (!FuzzTests::WriteFile(savedPath, saved.data(), saved.size()) ||
        !bundle.session.MakeInstance(again, 48000.0, error))
    {
        std::fprintf(stderr, "the chunks saved after the file do not load: %s\n", error.c_str());
        std::abort();
    }
    Render(bundle.session.GetInstance());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Sessions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::vector<unsigned char> file(data, data + size);
    std::vector<std::vector<unsigned char>> chunks;
    if (PhaserHost::UnpackChunks(file, chunks))
    {
        // A container holds whole chunks only (a bare file too short for a chunk's header is
        // refused later, by the plug-in): what it gives back must be what went in.
        std::vector<std::vector<unsigned char>> again;
        if (PhaserHost::UnpackChunks(PhaserHost::PackChunks(chunks), again) && again != chunks)
            std::abort();
    }
    const std::string path = FuzzTests::CScratchFolder::Get().Path("file");
    if (!FuzzTests::WriteFile(path, data, size))
        return 0;
    // What the plug-in leaves to be released goes at the end of the input, as a host's event
    // loop releases it. The classes are loaded first, as a host that is not itself built on
    // them does: nothing else of this program may call into their library.
    NSApplicationLoad();
    NSAutoreleasePool* pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
    for (const std::unique_ptr<CBundleSession>& bundle : Sessions())
    {
        Run(*bundle, path, true);
        Run(*bundle, path, false);
        bundle->session.CloseInstance();
    }
    pool->release();
    return 0;
}
