// Randomised host sessions, driven through the host library the way a host drives a bundle: calls
// of many lengths (empty ones among them), a few parameter changes between calls, values inside
// the ranges, at their ends and past them, input that plays, stops and comes back below the
// silence threshold. Two sessions that a host would take to be the same must give the same bytes:
// a session and the same session with its empty calls left out; the stereo bundle and the mono
// bundle run on each of its channels.

#include "tests/aax/AAXTestSupport.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <array>
#include <string>
#include <vector>

namespace
{

// A small generator of our own: the sessions are the same on every standard library.
class CRandom
{
public:
    // Seeds next to each other start far apart in the sequence.
    explicit CRandom(uint64_t seed) : state(seed) { state = Next() ^ 0x2545F4914F6CDD1Dull; }
    uint64_t Next()
    {
        // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % uint64_t(n)); }
    // In [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    uint64_t state;
};

const char* const kParameterIDs[] = {
    "MasterBypassID", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};
constexpr int kParameterCount = 10;
constexpr int kLengths[] = {0, 1, 2, 3, 7, 31, 32, 33, 64, 77, 128, 512, 4096};
constexpr double kRates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};

struct SChange
{
    int parameter;
    double value;
};

struct SCall
{
    std::vector<SChange> changes;
    int length;
};

struct SSession
{
    double rate;
    std::vector<SCall> calls;
    int frames;
    // One input per channel, frames long.
    std::vector<std::vector<float>> inputs;
};

// A normalised value as a host may send one: anywhere inside, at either end, past either end.
double HostValue(CRandom& random)
{
    switch (random.Below(8))
    {
    case 0:
        return 0.0;
    case 1:
        return 1.0;
    case 2:
        return -0.5 * random.Unit() - 1e-9;
    case 3:
        return 1.0 + 0.5 * random.Unit() + 1e-9;
    default:
        return random.Unit();
    }
}

// One channel of input: stretches of silence, of noise and tones at many levels, and of signal
// below the silence threshold (which the render takes for silence).
std::vector<float> SessionInput(CRandom& random, int frames)
{
    std::vector<float> input(size_t(frames), 0.0f);
    for (int at = 0; at < frames;)
    {
        const int stretch = 1 + random.Below(random.Below(4) == 0 ? 6000 : 600);
        const int kind = random.Below(6);
        const float level = float(pow(10.0, -3.0 * random.Unit()));
        const float pitch = float(0.002 + 0.2 * random.Unit());
        for (int k = 0; k < stretch && at < frames; ++k, ++at)
        {
            float x = 0.0f;
            switch (kind)
            {
            case 0:
            case 1:
                break;
            case 2:
                x = level * float(2.0 * random.Unit() - 1.0);
                break;
            case 3:
                x = level * sinf(pitch * float(at));
                break;
            case 4:
                // Below the threshold: the render counts it as silence.
                x = (k % 2 == 0 ? 9e-11f : -7e-11f);
                break;
            default:
                x = 1.5f * sinf(pitch * float(at)) + 0.2f * float(random.Unit());
                break;
            }
            input[size_t(at)] = x;
        }
    }
    return input;
}

SSession MakeSession(uint64_t seed, int channels)
{
    CRandom random(seed);
    SSession session;
    session.rate = kRates[random.Below(5)];
    session.frames = 0;
    constexpr int kMostFrames = 24000;
    const int calls = 30 + random.Below(60);
    for (int c = 0; c < calls && session.frames < kMostFrames; ++c)
    {
        SCall call;
        const int changes = random.Below(3) == 0 ? 1 + random.Below(4) : 0;
        for (int i = 0; i < changes; ++i)
        {
            // Bypass less often: each switch is a fade of its own.
            const int parameter = random.Below(12) == 0 ? 0 : 1 + random.Below(kParameterCount - 1);
            call.changes.push_back({parameter, HostValue(random)});
        }
        // Empty calls often, the longest seldom.
        const int pick = random.Below(4) == 0 ? 0 : random.Below(13);
        call.length = kLengths[pick] == 4096 && random.Below(3) != 0 ? 512 : kLengths[pick];
        session.frames += call.length;
        session.calls.push_back(call);
    }
    for (int c = 0; c < channels; ++c)
    {
        session.inputs.push_back(SessionInput(random, session.frames));
    }
    return session;
}

struct SRendered
{
    std::vector<std::vector<float>> outputs;
    // False when an empty call wrote where its output pointers pointed.
    bool emptyCallsWroteNothing = true;
};

// Renders the session on a fresh instance of a bundle, given the session's channels from first
// on (as many as the bundle has); with withEmptyCalls false the calls without frames are left
// out, their changes kept for the next call.
SRendered RenderSession(const SSession& session, bool mono, size_t first, bool withEmptyCalls)
{
    SRendered rendered;
    auto instance = AAXTest::MakeInstance(mono, session.rate);
    const size_t inputs = size_t(instance->GetInputChannelCount());
    const size_t outputs = size_t(instance->GetOutputChannelCount());
    rendered.outputs.assign(outputs, std::vector<float>(size_t(session.frames), 0.0f));
    // Where an empty call's outputs point: nothing may be written there.
    std::array<float, 8> untouched;
    untouched.fill(-123.0f);
    std::vector<std::array<float, 8>> canaries(outputs, untouched);
    std::vector<const float*> in(inputs);
    std::vector<float*> out(outputs);
    int at = 0;
    for (const SCall& call : session.calls)
    {
        for (const SChange& change : call.changes)
        {
            instance->SetParameterNormalized(kParameterIDs[change.parameter], change.value);
        }
        if (call.length == 0 && !withEmptyCalls)
        {
            continue;
        }
        for (size_t c = 0; c < inputs; ++c)
        {
            in[c] = session.inputs[first + c].data() + (at < session.frames ? at : 0);
        }
        for (size_t c = 0; c < outputs; ++c)
        {
            out[c] = call.length == 0 ? canaries[c].data() : rendered.outputs[c].data() + at;
        }
        instance->Render(in.data(), out.data(), call.length);
        at += call.length;
    }
    for (const auto& canary : canaries)
    {
        rendered.emptyCallsWroteNothing = rendered.emptyCallsWroteNothing && canary == untouched;
    }
    return rendered;
}

// The first frame where two outputs differ in their bytes (-0 and +0 differ), or -1.
int FirstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
    {
        if (memcmp(&a[k], &b[k], sizeof(float)) != 0)
        {
            return int(k);
        }
    }
    return a.size() == b.size() ? -1 : int(a.size() < b.size() ? a.size() : b.size());
}

std::string Number(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Describe(const SSession& session, uint64_t seed, int frame,
                     const std::vector<float>& expected, const std::vector<float>& actual)
{
    std::string calls;
    int at = 0;
    for (const SCall& call : session.calls)
    {
        if (at > frame)
        {
            break;
        }
        for (const SChange& change : call.changes)
        {
            calls +=
                std::string(kParameterIDs[change.parameter]) + "=" + Number(change.value) + " ";
        }
        calls += "[" + std::to_string(call.length) + "] ";
        at += call.length;
    }
    double largest = 0.0;
    for (size_t k = size_t(frame); k < expected.size() && k < actual.size(); ++k)
    {
        largest = fmax(largest, fabs(double(expected[k]) - double(actual[k])));
    }
    return "seed " + std::to_string(seed) + " at " + Number(session.rate) + " Hz: frame " +
           std::to_string(frame) + " of " + std::to_string(session.frames) + " is " +
           Number(actual[size_t(frame)]) + ", expected " + Number(expected[size_t(frame)]) +
           " (differences up to " + Number(largest) + "); calls up to there: " + calls;
}

constexpr uint64_t kSessions = 64;

// A call without frames renders nothing and changes nothing a later call hears: a change made
// before it is taken by the next call that has frames, once.
void ExpectEmptyCallsChangeNothing(bool mono, uint64_t firstSeed)
{
    int differing = 0;
    for (uint64_t seed = firstSeed; seed < firstSeed + kSessions; ++seed)
    {
        const SSession session = MakeSession(seed, mono ? 1 : 2);
        const SRendered with = RenderSession(session, mono, 0, true);
        const SRendered without = RenderSession(session, mono, 0, false);
        EXPECT_TRUE(with.emptyCallsWroteNothing) << "seed " << seed;
        for (size_t c = 0; c < with.outputs.size(); ++c)
        {
            const int frame = FirstDifference(without.outputs[c], with.outputs[c]);
            if (frame >= 0)
            {
                ++differing;
                ADD_FAILURE() << "channel " << c << ", "
                              << Describe(session, seed, frame, without.outputs[c],
                                          with.outputs[c]);
                break;
            }
        }
    }
    EXPECT_EQ(0, differing) << "sessions whose empty calls changed the output";
}

TEST(HostSessions, EmptyCallsChangeNothingInStereo)
{
    ExpectEmptyCallsChangeNothing(false, 1000);
}

TEST(HostSessions, EmptyCallsChangeNothingInMono)
{
    ExpectEmptyCallsChangeNothing(true, 2000);
}

// Each channel of the stereo bundle is the mono bundle on that channel, bit for bit, with the
// two channels' inputs apart: one plays while the other is silent, stops, or hovers below the
// silence threshold.
TEST(HostSessions, EachStereoChannelIsTheMonoBundleOnIt)
{
    int differing = 0;
    for (uint64_t seed = 3000; seed < 3000 + kSessions; ++seed)
    {
        const SSession session = MakeSession(seed, 2);
        const SRendered stereo = RenderSession(session, false, 0, true);
        for (size_t c = 0; c < 2; ++c)
        {
            const SRendered mono = RenderSession(session, true, c, true);
            const int frame = FirstDifference(mono.outputs[0], stereo.outputs[c]);
            if (frame >= 0)
            {
                ++differing;
                ADD_FAILURE() << (c == 0 ? "left, " : "right, ")
                              << Describe(session, seed, frame, mono.outputs[0], stereo.outputs[c]);
                break;
            }
        }
    }
    EXPECT_EQ(0, differing) << "sessions whose stereo channels differ from the mono bundle";
}

} // namespace
