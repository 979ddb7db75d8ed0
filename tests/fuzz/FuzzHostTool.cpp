// The host tool's readers of files a user hands it: the bytes as a chunk file (--load-chunk,
// the "PHCHUNKS" container or one bare chunk) and as a preset file read whole (--preset-file).
// A damaged file must be refused, never crash the tool or make it allocate what the file only
// declares; chunks packed and unpacked again are the same chunks.

#include "tests/fuzz/FuzzSupport.h"

#include "tools/host/CRenderSession.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
    const std::string path = Orvex::FuzzTests::CScratchFolder::Get().Path("file.preset");
    if (Orvex::FuzzTests::WriteFile(path, data, size))
    {
        std::vector<unsigned char> bytes;
        std::string error;
        PhaserHost::ReadFileBytes(path, bytes, error);
    }
    return 0;
}
