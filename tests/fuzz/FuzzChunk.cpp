// Chunks as a host hands them back, through the real bundle loaded by the host library: the
// first byte chooses the parameter-values chunk ('elck') or the state chunk ('skrv'), the second
// whether the rest starts with a header of its own (else a clean header is put in front). The
// chunk is compared and restored into a new instance, which must then still save both chunks
// and render.

#include "tests/fuzz/FuzzSupport.h"

#include "AAX_Errors.h"
#include "AAX_SPlugInChunk.h"
#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex;

namespace
{

constexpr AAX_CTypeID kControlsChunk = AAX_FourCC('e', 'l', 'c', 'k');
constexpr AAX_CTypeID kStateChunk = AAX_FourCC('s', 'k', 'r', 'v');

AAXHost::CHostBundle& Bundle()
{
    static std::unique_ptr<AAXHost::CHostBundle> bundle;
    if (!bundle)
    {
        // The plug-in keeps its global settings under the user's configuration folder.
        setenv("XDG_CONFIG_HOME", FuzzTests::CScratchFolder::Get().Path("config").c_str(), 1);
        bundle = std::make_unique<AAXHost::CHostBundle>();
        std::string error;
        if (!bundle->Load(ORVEX_STEREO_BUNDLE, error))
        {
            std::fprintf(stderr, "cannot load the bundle: %s\n", error.c_str());
            std::abort();
        }
    }
    return *bundle;
}

void Render(AAXHost::CHostInstance& instance)
{
    constexpr int length = 64;
    std::vector<float> in[2] = {std::vector<float>(length, 0.25f),
                                std::vector<float>(length, -0.25f)};
    std::vector<float> out[2] = {std::vector<float>(length), std::vector<float>(length)};
    const float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    instance.Render(inputs, outputs, length);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Bundle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 20)
        return 0;
    const AAX_CTypeID id = (data[0] & 1) != 0 ? kStateChunk : kControlsChunk;
    const bool ownHeader = (data[1] & 1) != 0;
    std::vector<unsigned char> chunk;
    if (!ownHeader)
    {
        chunk.assign(AAX_kChunkHeaderSize, 0);
        reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->chunkID = id;
    }
    chunk.insert(chunk.end(), data + 2, data + size);
    if (ownHeader)
    {
        // The header's own size, version and name stay as given; the id is one the plug-in
        // knows.
        if (chunk.size() < AAX_kChunkHeaderSize)
            chunk.resize(AAX_kChunkHeaderSize, 0);
        reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->chunkID = id;
    }

    AAXHost::CHostInstance instance(Bundle());
    instance.SetSampleRate(48000.0);
    std::string error;
    if (!instance.Create(error))
    {
        std::fprintf(stderr, "cannot create an instance: %s\n", error.c_str());
        std::abort();
    }
    bool equal = false;
    instance.CompareChunk(chunk, equal);
    instance.RestoreChunk(chunk);
    instance.CompareChunk(chunk, equal);
    Render(instance);
    for (AAX_CTypeID saved : {kControlsChunk, kStateChunk})
    {
        std::vector<unsigned char> out;
        if (instance.SaveChunk(saved, out) != AAX_SUCCESS)
        {
            std::fprintf(stderr, "a restored instance cannot save its chunk\n");
            std::abort();
        }
    }
    return 0;
}
