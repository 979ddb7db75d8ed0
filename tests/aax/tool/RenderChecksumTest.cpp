/*
 * Builds a list of named command lines for the host tool, runs each one over generated noise and
 * compares a hash of the output with a table of recorded hashes. Cases() makes the list from the
 * preset names, kRamps and Base(), and the suite at the end turns each index of it into one test.
 * A test writes its two input files, renders eight times into one output file that is hashed
 * before the next render replaces it, and finds its row in kRows by the case's name. A case's name
 * therefore ties three things together: the options, the recorded row and the test's name.
 */
#include "tests/aax/AAXTestSupport.h"
#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tools/host/CRenderSession.h"

#include <sndfile.h>

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Renders of the host tool, compared bit for bit with the renders the program gave when the
// checksums below were recorded: every factory preset, every parameter's ramp alone and all of
// them at once (from a setting with the loop fed back and from one without), in blocks of 1, 32,
// 77 and 512 frames, through the mono and the stereo bundle. Work on the audio path that is meant
// to leave the sound as it is (the loops, their preparation, the adapter's ramps) shows here
// where it does not.

namespace
{

using namespace HostToolTest;

// No whole number of blocks for the three larger sizes: 1200 is 37 x 32 + 16, 15 x 77 + 45 and 2 x
// 512 + 176. The length, like everything else that shapes the input, is part of what the checksums
// record, so changing it makes every row stale.
constexpr int kFrames = 1200;
constexpr int kRate = 44100;
// Strings, since they go straight onto the tool's command line. Their order is the order of the
// sums within each half of a row.
const char* const kBlocks[] = {"1", "32", "77", "512"};

// Noise with a low tone in it, float samples, so that the output is written as floats too and
// its checksum sees every bit.
std::string WriteInput(bool mono)
{
    // The names are the same for every case, so cases running at the same time need different
    // process folders.
    const std::string path =
        OrvexTest::ProcessFolder() + (mono ? "/checksum-mono.wav" : "/checksum-stereo.wav");
    const int channels = mono ? 1 : 2;
    std::vector<float> samples(size_t(kFrames * channels));
    // A fixed seed gives the same noise at every run. Unsigned arithmetic wraps at 32 bits by
    // definition, which the generator below relies on.
    unsigned seed = 12345u;
    for (int f = 0; f < kFrames; ++f)
    {
        for (int c = 0; c < channels; ++c)
        {
            // One sequence feeds both channels in turn, so left and right get different noise, and
            // the mono file is not the left channel of the stereo one.
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly, so the noise lies from -0.5 up to but not
            // including 0.5. The first draw shifts down to 342300, which gives about -0.4796; as
            // the tone starts at zero, the first sample is about -0.144.
            const float noise = float(seed >> 8) / 16777216.0f - 0.5f;
            samples[size_t(f * channels + c)] =
                0.3f * noise + 0.4f * sinf(float(f) * (0.011f + 0.004f * float(c)));
        }
    }
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = kRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // An expectation and not an assertion: gtest's ASSERT macros return without a value, which a
    // function returning a string cannot do. Hence the separate null test before the file is used.
    EXPECT_NE(nullptr, file) << sf_strerror(nullptr);
    if (file != nullptr)
    {
        // The count is in frames, not samples, so it is the same for mono and stereo.
        EXPECT_EQ(kFrames, sf_writef_float(file, samples.data(), kFrames));
        sf_close(file);
    }
    return path;
}

// FNV-1a over the bits of every sample of a float sound file; 0 when it cannot be read.
uint64_t Checksum(const std::string& path)
{
    // libsndfile wants the format field zero when a file is opened for reading; it fills in the
    // rest from the header.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        return 0;
    }
    std::vector<float> samples(size_t(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    // The hash starts from FNV's offset basis, so a readable file without samples gives that value
    // and not 0. Only samples are hashed: the sample rate and the channel count do not enter.
    uint64_t hash = 14695981039346656037ull;
    for (float sample : samples)
    {
        uint32_t bits;
        // Copying the bits avoids reading a float through a pointer to another type, and keeps
        // apart values that compare equal, such as 0.0 and -0.0.
        memcpy(&bits, &sample, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            // The bytes go in from the lowest up, by shifts, so the result does not depend on the
            // machine's byte order: 1.0f, 0x3F800000, enters as 00, 00, 80, 3F.
            hash = (hash ^ ((bits >> (8 * b)) & 0xFF)) * 1099511628211ull;
        }
    }
    return hash;
}

struct SCase
{
    // Must match the name of a row in kRows exactly, and be unique.
    std::string name;
    std::vector<std::string> options;
};

// The settings the ramps start from: every part of the effect in use, the loop fed back or not.
std::vector<std::pair<std::string, std::string>> Base(bool fedBack)
{
    // Bypass is not among these settings, so outside its own ramp and the ramp of everything it is
    // left to the tool.
    return {{"Gain", "-2"},    {"Dry", "60"},   {"Wet", "70"}, {"Feedback", fedBack ? "45" : "0"},
            {"Stages", "6.5"}, {"Depth", "80"}, {"Rate", "3"}, {"Shape", "Sine"},
            {"Phase", "10"}};
}

// Each parameter's ramp over the file.
const std::pair<const char*, const char*> kRamps[] = {
    {"Bypass", "Off:On"},     {"Gain", "-20:20"}, {"Dry", "0:100"},   {"Wet", "-100:100"},
    {"Feedback", "-100:100"}, {"Stages", "0:32"}, {"Depth", "0:100"}, {"Rate", "0:20"},
    {"Shape", "0:1"},         {"Phase", "0:100"}};

// 29 cases: indices 0 to 7 are presets, 8 to 17 ramps without feedback, 18 to 27 ramps fed back,
// 28 all ramps. The list is rebuilt at each call and addressed by index, so it must come out the
// same every time.
std::vector<SCase> Cases()
{
    std::vector<SCase> cases;
    for (const char* preset :
         {"Bath", "Crunch", "Deep Phase", "Mod", "No Effect", "Treble", "Vibe", "Voice"})
    {
        cases.push_back({std::string("preset ") + preset, {"--preset", preset}});
    }
    for (const bool fedBack : {false, true})
    {
        const std::string suffix = fedBack ? " fed back" : "";
        for (const auto& ramp : kRamps)
        {
            SCase c{std::string("ramp ") + ramp.first + suffix,
                    {"--ramp", std::string(ramp.first) + "=" + ramp.second}};
            for (const auto& setting : Base(fedBack))
            {
                // The ramped parameter gets no fixed value beside its ramp: "ramp Gain" has one
                // ramp and eight settings. For Feedback this drops the one setting in which the
                // two bases differ, so both of its cases have the same options and the same
                // recorded sums.
                if (setting.first != ramp.first)
                {
                    c.options.insert(c.options.end(),
                                     {"--set", setting.first + "=" + setting.second});
                }
            }
            cases.push_back(c);
        }
    }
    // No settings are needed here, as kRamps covers every parameter that Base() sets.
    SCase all{"ramp all", {}};
    for (const auto& ramp : kRamps)
    {
        all.options.insert(all.options.end(),
                           {"--ramp", std::string(ramp.first) + "=" + ramp.second});
    }
    cases.push_back(all);
    return cases;
}

// Checksums: mono in blocks of 1, 32, 77 and 512 frames, then stereo in the same blocks.
struct SRow
{
    const char* name;
    // Mono sums at 0 to 3, stereo at 4 to 7. A row has to give all eight, since C++ fills omitted
    // ones with zero.
    uint64_t sums[8];
};

// The order differs from that of Cases() ("ramp all" stands before the fed back rows), which is
// harmless because rows are looked up by name. Presets and the Bypass and Shape ramps have one sum
// for all block sizes; the other ramps have a different one for each, so their sums cannot be
// copied across.
const SRow kRows[] = {
    {"preset Bath",
     {0x4887ff15f457c7edull, 0x4887ff15f457c7edull, 0x4887ff15f457c7edull, 0x4887ff15f457c7edull,
      0x60abf2e493d8de3full, 0x60abf2e493d8de3full, 0x60abf2e493d8de3full, 0x60abf2e493d8de3full}},
    {"preset Crunch",
     {0x7e94ab1a2b915ac3ull, 0x7e94ab1a2b915ac3ull, 0x7e94ab1a2b915ac3ull, 0x7e94ab1a2b915ac3ull,
      0x3fa4a0438fb079a4ull, 0x3fa4a0438fb079a4ull, 0x3fa4a0438fb079a4ull, 0x3fa4a0438fb079a4ull}},
    {"preset Deep Phase",
     {0x4f695bcb5004007aull, 0x4f695bcb5004007aull, 0x4f695bcb5004007aull, 0x4f695bcb5004007aull,
      0x6468a864c52182ccull, 0x6468a864c52182ccull, 0x6468a864c52182ccull, 0x6468a864c52182ccull}},
    {"preset Mod",
     {0x76f42fc902b0e253ull, 0x76f42fc902b0e253ull, 0x76f42fc902b0e253ull, 0x76f42fc902b0e253ull,
      0xd73d10c562513ddcull, 0xd73d10c562513ddcull, 0xd73d10c562513ddcull, 0xd73d10c562513ddcull}},
    {"preset No Effect",
     {0x55c84c32ca6942a6ull, 0x55c84c32ca6942a6ull, 0x55c84c32ca6942a6ull, 0x55c84c32ca6942a6ull,
      0xa35c367cc6da5afbull, 0xa35c367cc6da5afbull, 0xa35c367cc6da5afbull, 0xa35c367cc6da5afbull}},
    {"preset Treble",
     {0x05348a964935a34bull, 0x05348a964935a34bull, 0x05348a964935a34bull, 0x05348a964935a34bull,
      0xcf439ed478b911f6ull, 0xcf439ed478b911f6ull, 0xcf439ed478b911f6ull, 0xcf439ed478b911f6ull}},
    {"preset Vibe",
     {0x11b51798b34ad01full, 0x11b51798b34ad01full, 0x11b51798b34ad01full, 0x11b51798b34ad01full,
      0x8f6143fe10e62fdfull, 0x8f6143fe10e62fdfull, 0x8f6143fe10e62fdfull, 0x8f6143fe10e62fdfull}},
    {"preset Voice",
     {0x8f9b5a0d1f46b8dfull, 0x8f9b5a0d1f46b8dfull, 0x8f9b5a0d1f46b8dfull, 0x8f9b5a0d1f46b8dfull,
      0x99081bcb8daf6d39ull, 0x99081bcb8daf6d39ull, 0x99081bcb8daf6d39ull, 0x99081bcb8daf6d39ull}},
    {"ramp Bypass",
     {0x449ea09ffb19c809ull, 0x449ea09ffb19c809ull, 0x449ea09ffb19c809ull, 0x449ea09ffb19c809ull,
      0xca02ea6556d22381ull, 0xca02ea6556d22381ull, 0xca02ea6556d22381ull, 0xca02ea6556d22381ull}},
    {"ramp Gain",
     {0x3165e9a9a634384eull, 0xb312890c7ce56540ull, 0x3dd959a1cbae928full, 0x5001316ca2c3c4aaull,
      0x16cf86c1be3ec502ull, 0xf0e79cac8a576e79ull, 0x72d816309233f204ull, 0xa21b3140390ab0e4ull}},
    {"ramp Dry",
     {0x7cf1f20448cec75full, 0xdeec6c5212d3ca24ull, 0xdd6c36bda2694799ull, 0x39efce48ff066a07ull,
      0xf1f3089109997083ull, 0xbd61dc120f584737ull, 0x6e13c92f8ef5ab6dull, 0xade8ede4c2625d95ull}},
    {"ramp Wet",
     {0x4473714aae8701d3ull, 0x5e857aa8688dd137ull, 0x552d5c06cc05d2f9ull, 0x9bd74b4b4e1b73d3ull,
      0xeaf93aeb3e37faa2ull, 0x69133071ed97fe14ull, 0xecf0c267d22ec7fcull, 0xdf8073357a6cb59eull}},
    {"ramp Feedback",
     {0x498424d33c916e6cull, 0xa5b652430df207f8ull, 0xa96d4e6da02a6748ull, 0x71969d60b6b1922full,
      0x1ab62e959973a5bcull, 0x021d71bbcfc704d1ull, 0xebec0909e14b8a57ull, 0x58c53f068c5301c2ull}},
    {"ramp Stages",
     {0x5f95cf892bc17314ull, 0x5e0480031cda1623ull, 0x82cbfab7201eb0fdull, 0x30762f3ce325670bull,
      0x27bae6dfeda8270dull, 0x91f0a6a48b48d076ull, 0x9b2b03934c55fb7eull, 0xdf01a6d2c9e39415ull}},
    {"ramp Depth",
     {0x174d530e3f772ce6ull, 0x46e26c9a948bda37ull, 0xaa61c9ffa4176605ull, 0xfd7f5b7c14f8ca93ull,
      0x1b00c7e4ed923296ull, 0x9f17f6dd101547dfull, 0xd729dcb4404d80c5ull, 0x65bc521433084000ull}},
    {"ramp Rate",
     {0xc544bd1c09d472beull, 0xfd4ef1b19568f6e6ull, 0x4e94b28cdb646776ull, 0x96bc0b52c9aa3a65ull,
      0x50d9224828b0fd7full, 0x9e1554cba2a42e22ull, 0xf638833df802ed5eull, 0x834a3827c19f2388ull}},
    {"ramp Shape",
     {0xa099f0ae71577eeeull, 0xa099f0ae71577eeeull, 0xa099f0ae71577eeeull, 0xa099f0ae71577eeeull,
      0x1fa4d99c432163eaull, 0x1fa4d99c432163eaull, 0x1fa4d99c432163eaull, 0x1fa4d99c432163eaull}},
    {"ramp Phase",
     {0x42db98cf0e969e0eull, 0xe6e4d28d65497932ull, 0x4577667bdbcb7e52ull, 0x5f038454e6d96459ull,
      0x4818b8f0688dec51ull, 0xe4634f69f5ba9247ull, 0x781461c1e9a1f9b9ull, 0xe1175a7ae2d93bdbull}},
    {"ramp all",
     {0xacfdf5a69c68f954ull, 0x73378018afc3959aull, 0xa674d01a480706fdull, 0x83b1a5e1718466f3ull,
      0x6e1ac86871330612ull, 0xd45f69d151fd74ecull, 0xbdc22752d6a0fb39ull, 0xc7ff9b7a1a73bf90ull}},
    {"ramp Bypass fed back",
     {0x7cddb4ed66c0c4f5ull, 0x7cddb4ed66c0c4f5ull, 0x7cddb4ed66c0c4f5ull, 0x7cddb4ed66c0c4f5ull,
      0x82fd75ead5562f26ull, 0x82fd75ead5562f26ull, 0x82fd75ead5562f26ull, 0x82fd75ead5562f26ull}},
    {"ramp Gain fed back",
     {0xe83316c6f7e211e6ull, 0xaf305d672cc4d388ull, 0x68423d6450e1e644ull, 0x2b3d47e6308ab096ull,
      0x7437b4b40bf56ec1ull, 0x5cc33dccd1e6597bull, 0xd7ae51ce0ff8ce1full, 0xa71ee92c3dd0814full}},
    {"ramp Dry fed back",
     {0x21f326b84b0bd018ull, 0xdd65acfb6d234cb9ull, 0x780ac3c3d8bf333eull, 0x306b89a6aa3c30f2ull,
      0xe91ed14a0bada261ull, 0x75f63a56fff79644ull, 0x3e7658123ac48f5cull, 0xdad13d6161109131ull}},
    {"ramp Wet fed back",
     {0xa2285f546d5df5dbull, 0xae9702f7e94f722eull, 0xb1a6610948a824eaull, 0xfb4c1dfde6d6ed29ull,
      0x0c839ebd4cc5c2b8ull, 0x1df968bde30c7053ull, 0x56e0453fab725354ull, 0x292621bad49755f6ull}},
    {"ramp Feedback fed back",
     {0x498424d33c916e6cull, 0xa5b652430df207f8ull, 0xa96d4e6da02a6748ull, 0x71969d60b6b1922full,
      0x1ab62e959973a5bcull, 0x021d71bbcfc704d1ull, 0xebec0909e14b8a57ull, 0x58c53f068c5301c2ull}},
    {"ramp Stages fed back",
     {0xa5cf879db4722487ull, 0x11a2b262be10a6f7ull, 0x0e750d67f4669417ull, 0x3ae7dd5197a3ed38ull,
      0x3a2d31a05ef9ba34ull, 0x847b3735d678f17aull, 0xcdeb95565048121dull, 0x8014e100482d94b9ull}},
    {"ramp Depth fed back",
     {0x3af7628126a21286ull, 0x45b8345fb1f4f8d8ull, 0xd560969d6879ce01ull, 0x369332ab179d5587ull,
      0x6323d6ed21fb538dull, 0x00f86625b0d1b439ull, 0xc904dbc7fc089e55ull, 0x14ec4ae419eb7ad8ull}},
    {"ramp Rate fed back",
     {0x2d10c2926fbf6cffull, 0x62a74b2495fe0490ull, 0x76b3dbb9106661f3ull, 0x5d2b0e68439d8beeull,
      0x3dc7b62eae337eacull, 0x935df8dd5b40dc4aull, 0xc9786929ba87bc94ull, 0x9f7b1e9ca3046991ull}},
    {"ramp Shape fed back",
     {0x05157d5be06464d2ull, 0x05157d5be06464d2ull, 0x05157d5be06464d2ull, 0x05157d5be06464d2ull,
      0x403e618db34917fbull, 0x403e618db34917fbull, 0x403e618db34917fbull, 0x403e618db34917fbull}},
    {"ramp Phase fed back",
     {0x531719a04bd2490dull, 0x6755528eb10bff1full, 0xfd4abd7b8f280760ull, 0xf2d482ee85944651ull,
      0xa215db8ea77c861aull, 0x49e67c9aa0685e48ull, 0x58617d4afc7c603aull, 0x8b1a5dd4b017ce08ull}},
};

// One test a case, so that the cases run side by side (a build without optimisation takes
// minutes for all of them in a row).
class RenderChecksum : public ::testing::TestWithParam<size_t>
{
};

TEST_P(RenderChecksum, RendersBitForBitAsRecorded)
{
    // Indexed by the mono flag: 0 is the stereo file, 1 the mono one.
    const std::string inputs[2] = {WriteInput(false), WriteInput(true)};
    const std::string output = OrvexTest::ProcessFolder() + "/checksum-out.wav";
    const SCase c = Cases()[GetParam()];
    {
        const SRow* row = nullptr;
        for (const SRow& candidate : kRows)
        {
            // Compares text, as c.name is a std::string. The search does not stop at a match, so
            // the last of two rows with one name would count; row stays null when there is none.
            row = c.name == candidate.name ? &candidate : row;
        }
        uint64_t sums[8] = {};
        // Counts down so that mono is rendered first, as in the table.
        for (int mono = 1; mono >= 0; --mono)
        {
            for (int b = 0; b < 4; ++b)
            {
                std::vector<std::string> arguments = {"render",     AAXTest::BundlePath(mono != 0),
                                                      inputs[mono], output,
                                                      "--block",    kBlocks[b]};
                arguments.insert(arguments.end(), c.options.begin(), c.options.end());
                std::string error;
                // Stops the case when a render fails; otherwise the checksum could be taken from
                // the file an earlier render left behind.
                ASSERT_TRUE(RunTool(arguments, error)) << c.name << ": " << error;
                // Stereo in blocks of 77, for example, is mono = 0 and b = 2, which gives index 6.
                sums[(1 - mono) * 4 + b] = Checksum(output);
            }
        }
        // The sums are spelled as an entry of kRows, so that a failure message can be pasted into
        // the table when a change of sound is intended.
        std::string recorded = "{\"" + c.name + "\", {";
        for (int i = 0; i < 8; ++i)
        {
            char text[32];
            // At most 23 characters and the closing zero, which fits the buffer. Padding to 16
            // digits keeps leading zeros.
            snprintf(text, sizeof text, "0x%016" PRIx64 "ull%s", sums[i], i < 7 ? ", " : "");
            recorded += text;
        }
        recorded += "}},";
        // Tested only after the renders, so that a newly added case prints the row it needs.
        if (row == nullptr)
        {
            ADD_FAILURE() << "no checksums recorded for\n" << recorded;
            return;
        }
        for (int i = 0; i < 8; ++i)
        {
            // Does not stop at the first difference, so the failures show which channel layouts
            // and block sizes changed.
            EXPECT_EQ(row->sums[i], sums[i])
                << c.name << (i < 4 ? ", mono" : ", stereo") << ", blocks of " << kBlocks[i % 4]
                << "; this render gives\n"
                << recorded;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HostToolRender, RenderChecksum,
                         ::testing::Range(size_t(0), Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info)
                         {
                             std::string name;
                             const std::string caseName = Cases()[info.param].name;
                             for (const char character : caseName)
                             {
                                 // gtest accepts only letters, digits and underscores in these
                                 // names: "ramp Gain fed back" becomes "ramp_Gain_fed_back". Names
                                 // must still differ after this replacement. The cast is needed
                                 // because isalnum is undefined for negative values, which a plain
                                 // char can hold.
                                 name += isalnum(static_cast<unsigned char>(character)) ? character
                                                                                        : '_';
                             }
                             return name;
                         });

} // namespace
