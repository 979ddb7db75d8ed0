// Replays a fuzz target under the ordinary test build: every file of its seed corpus and every
// input that ever made it fail (kept beside the corpus) goes through LLVMFuzzerTestOneInput once,
// so that the sanitizers of this build see them and a fault that once was found stays fixed.
// ORVEX_FUZZ_REPLAY_ONLY=<text> replays only the files whose name contains the text.

#include "tests/fuzz/FuzzSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{

// A hang guard, not a speed test: an input that ran into an endless loop or work without bound
// (what the fuzzer's own one-second limit catches) is named here, far above what any input
// takes in this build on a loaded machine. What an input may cost is bounded by the parsers'
// budgets, which their own tests check by counts.
constexpr double MaxSecondsPerInput = 180.0;

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The file's bytes; a file named *.gz is inflated first (large generated inputs are kept small).
std::vector<char> ReadInput(const std::filesystem::path& file)
{
    if (file.extension() != ".gz")
    {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    }
    std::vector<char> bytes;
    if (gzFile in = gzopen(file.c_str(), "rb"))
    {
        char buffer[65536];
        int got = 0;
        while ((got = gzread(in, buffer, sizeof buffer)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        gzclose(in);
    }
    return bytes;
}

void Initialise()
{
    static bool done = false;
    if (!done && LLVMFuzzerInitialize != nullptr)
    {
        int argc = 1;
        static char name[] = "replay";
        static char* args[] = {name, nullptr};
        char** argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    done = true;
}

// Answers how many inputs ran.
int Replay(const char* subfolder)
{
    Initialise();
    const std::filesystem::path folder = std::filesystem::path(ORVEX_FUZZ_DATA_DIR) / subfolder;
    const char* only = std::getenv("ORVEX_FUZZ_REPLAY_ONLY");
    int count = 0;
    for (const auto& file : FilesIn(folder))
    {
        if (only != nullptr && file.filename().string().find(only) == std::string::npos)
            continue;
        SCOPED_TRACE(file.string());
        const std::vector<char> bytes = ReadInput(file);
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took.count(), MaxSecondsPerInput) << file.string();
        ++count;
    }
    return count;
}

TEST(ORVEX_FUZZ_SUITE, SeedCorpus)
{
    const int count = Replay("corpus");
    if (std::getenv("ORVEX_FUZZ_REPLAY_ONLY") == nullptr)
    {
        EXPECT_GT(count, 0) << "every target has a seed corpus";
    }
}

TEST(ORVEX_FUZZ_SUITE, KeptFailures)
{
    Replay("failures");
}

} // namespace
