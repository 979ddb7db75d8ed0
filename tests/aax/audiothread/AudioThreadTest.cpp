// The audio thread's promise, checked inside the real bundle: once a block size has been seen,
// rendering allocates nothing and takes no lock (the core publishes its outputs only when one is
// new, and never waits for the output lock then). The executable replaces operator new and delete, counts malloc through the address
// sanitizer's hooks when it runs under it, and wraps pthread_mutex_lock; the bundle's references
// to these resolve to the executable's exported definitions. Counting is armed on the rendering
// thread only, and only around the call of the render procedure: the host stand-in's own work
// (field blocks, packets) happens outside it. The render procedure is called with a field block
// and MIDI nodes of the test's own, which allocate nothing either. The same wrappers can stop a
// host thread inside the host stand-in, at a lock it has just taken or an allocation it is about
// to make, to show that a render call never waits for it.

#include "tests/aax/AAXTestSupport.h"
#include "tests/support/ReplacedAllocation.h"

#include "AAX_IMIDINode.h"

#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <math.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>

#include <atomic>
#include <functional>
#include <new>
#include <thread>

namespace
{

// --- Counting ---------------------------------------------------------------------------------

thread_local bool tArmed = false;
std::atomic<long> gNewCount(0);
std::atomic<long> gNewFromPlugInCount(0);
std::atomic<long> gMallocCount(0);
std::atomic<long> gDeleteCount(0);
std::atomic<long> gFreeCount(0);

// Locks are recorded into a fixed table, so that recording allocates nothing.
struct CLockRecord
{
    const void* mutex;
    bool fromHost;
};
constexpr int kMaxLockRecords = 1 << 16;
CLockRecord gLocks[kMaxLockRecords];
std::atomic<int> gLockCount(0);

// The executable's code segments: the host stand-in, the test and what they inline. A caller
// outside them is the bundle (or a shared library the bundle called).
struct CCodeRange
{
    uintptr_t begin;
    uintptr_t end;
};
CCodeRange gExecutable[8];
int gExecutableRanges = 0;

int FindExecutable(dl_phdr_info* info, size_t, void*)
{
    // The first object is the executable itself.
    for (int i = 0; i < info->dlpi_phnum && gExecutableRanges < 8; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
        {
            const uintptr_t begin = uintptr_t(info->dlpi_addr + segment.p_vaddr);
            gExecutable[gExecutableRanges++] = {begin, begin + uintptr_t(segment.p_memsz)};
        }
    }
    return 1;
}

bool FromExecutable(const void* caller)
{
    const uintptr_t address = uintptr_t(caller);
    for (int i = 0; i < gExecutableRanges; ++i)
    {
        if (address >= gExecutable[i].begin && address < gExecutable[i].end)
        {
            return true;
        }
    }
    return false;
}

void CountNew(const void* caller)
{
    if (tArmed)
    {
        gNewCount.fetch_add(1);
        if (!FromExecutable(caller))
        {
            gNewFromPlugInCount.fetch_add(1);
        }
    }
}

// A host thread given a stop stops at that point of its own in the executable's code (each lock
// taken and each allocation counts one), posts gStopped and waits for gGoOn.
thread_local int tStopAt = 0;
thread_local int tPointsPassed = 0;
sem_t gStopped;
sem_t gGoOn;

void MaybeStop(const void* caller)
{
    if (tStopAt != 0 && FromExecutable(caller) && ++tPointsPassed == tStopAt)
    {
        sem_post(&gStopped);
        while (sem_wait(&gGoOn) != 0)
        {
        }
    }
}

void CountLock(const void* mutex, const void* caller)
{
    if (tArmed)
    {
        const int slot = gLockCount.fetch_add(1);
        if (slot < kMaxLockRecords)
        {
            gLocks[slot] = {mutex, FromExecutable(caller)};
        }
    }
}

} // namespace

// Weak: present only when the address sanitizer is linked in.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

void OrvexTestCountAllocation(size_t, const void* caller)
{
    CountNew(caller);
    MaybeStop(caller);
}

void OrvexTestCountDeallocation(void*, const void*)
{
    if (tArmed)
    {
        gDeleteCount.fetch_add(1);
    }
}

// The next definition is the C library's, or the sanitizer's wrapper of it.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    typedef int (*TLock)(pthread_mutex_t*);
    static const TLock next = reinterpret_cast<TLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    CountLock(mutex, __builtin_return_address(0));
    const int result = next(mutex);
    MaybeStop(__builtin_return_address(0));
    return result;
}

namespace
{

void CountMalloc(const volatile void*, size_t)
{
    if (tArmed)
    {
        gMallocCount.fetch_add(1);
    }
}

void CountFree(const volatile void* block)
{
    if (tArmed && block != nullptr)
    {
        gFreeCount.fetch_add(1);
    }
}

// What one stretch of armed rendering did.
struct CCounts
{
    long news;
    long newsFromPlugIn;
    long mallocs;
    int locks;
    // Blocks given back through operator delete, and (under the address sanitizer) through free.
    long deletes;
    long frees;
};

void ResetCounts()
{
    if (gExecutableRanges == 0)
    {
        dl_iterate_phdr(FindExecutable, nullptr);
    }
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                               __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
    (void)hooked;
    gNewCount = 0;
    gNewFromPlugInCount = 0;
    gMallocCount = 0;
    gLockCount = 0;
    gDeleteCount = 0;
    gFreeCount = 0;
}

CCounts Counts()
{
    return {gNewCount.load(),  gNewFromPlugInCount.load(), gMallocCount.load(),
            gLockCount.load(), gDeleteCount.load(),        gFreeCount.load()};
}

// A MIDI node that allocates nothing: a fixed buffer of input packets, output packets counted.
class CFixedMIDINode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override
    {
        stream.packets = stream.count != 0 ? packets : nullptr;
        return &stream;
    }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket*) override
    {
        ++posted;
        return AAX_SUCCESS;
    }
    void Queue(uint8_t status, uint8_t data1, uint8_t data2)
    {
        AAX_CMidiPacket& packet = packets[stream.count++];
        packet = {};
        packet.length = 3;
        packet.data[0] = status;
        packet.data[1] = data1;
        packet.data[2] = data2;
    }
    void Clear() { stream.count = 0; }

private:
    AAX_CMidiPacket packets[16];
    AAX_CMidiStream stream{0, nullptr};
    int posted = 0;
};

const int kMaxLength = 1024;

// One instance rendered through the bundle's render procedure with a field block of the test's
// own: the processor's address is taken from the private data the host stand-in keeps.
class CDirectRenderer
{
public:
    explicit CDirectRenderer(AAXHost::CHostInstance& instance, int maxLength = kMaxLength)
        : instance(instance), in(2, std::vector<float>(size_t(maxLength), 0.0f)),
          out(2, std::vector<float>(size_t(maxLength), 0.0f)), length(0)
    {
        // A first host call delivers the packets posted at initialisation, the processor's
        // address among them.
        AAXTest::CBuffers buffers(2, 2, 16, 0.0f);
        AAXTest::Render(instance, buffers, 16);
        for (int c = 0; c < 2; ++c)
        {
            inPointers[c] = in[size_t(c)].data();
            outPointers[c] = out[size_t(c)].data();
        }
        const AAXHost::CHostComponentDescriptor& component = *instance.GetComponent();
        fields.assign(size_t(component.GetFieldBlockSize()), nullptr);
        for (const AAXHost::CFieldDescription& field : component.GetFields())
        {
            void*& slot = fields[size_t(field.index)];
            switch (field.kind)
            {
            case AAXHost::EFieldKind::PrivateData:
                slot = const_cast<void*>(instance.GetPrivateData(field.index));
                break;
            case AAXHost::EFieldKind::AudioIn:
                slot = inPointers;
                break;
            case AAXHost::EFieldKind::AudioOut:
                slot = outPointers;
                break;
            case AAXHost::EFieldKind::AudioBufferLength:
                slot = &length;
                break;
            case AAXHost::EFieldKind::MIDINode:
                slot = field.midiType == AAX_eMIDINodeType_LocalInput
                           ? static_cast<AAX_IMIDINode*>(&midiIn)
                           : static_cast<AAX_IMIDINode*>(&midiOut);
                break;
            }
        }
        process = component.GetProcessProc();
    }

    // One block of a sine (or of silence) with the MIDI queued before; armed counts it.
    void Render(int32_t blockLength, bool silent, bool armed)
    {
        for (int c = 0; c < 2; ++c)
        {
            for (int k = 0; k < blockLength; ++k)
            {
                in[size_t(c)][size_t(k)] =
                    silent ? 0.0f : 0.3f * sinf(float(position + k) * 0.01f * float(c + 1));
            }
        }
        position += blockLength;
        length = blockLength;
        void** block = fields.data();
        tArmed = armed;
        process(&block, &block + 1);
        tArmed = false;
        midiIn.Clear();
    }

    AAXHost::CHostInstance& instance;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    float* inPointers[2];
    float* outPointers[2];
    int32_t length;
    int position = 0;
    std::vector<void*> fields;
    CFixedMIDINode midiIn;
    CFixedMIDINode midiOut;
    AAX_CProcessProc process = nullptr;
};

const char kGain[] = "P1";
const char kRate[] = "P7";
const char kBypass[] = "MasterBypassID";
// 48 kHz published at the default 50 Hz.
const int kPublishingPeriod = 960;

void CheckSteadyRendering(bool mono)
{
    auto instance = AAXTest::MakeInstance(mono, 48000.0);
    CDirectRenderer renderer(*instance);
    bool bypassed = false;

    // Blocks grow, then shrink. The bypass manager's scratch channels are sized before the first
    // block, so even the first cross-fade at a longer block allocates nothing.
    for (int length : {1, 64, 333, 1024, 256, 32})
    {
        ResetCounts();
        for (double bypass : {1.0, 0.0})
        {
            ASSERT_EQ(AAX_SUCCESS, instance->SetParameterNormalized(kBypass, bypass));
            for (int fade = 0; fade < 480 / length + 2; ++fade)
            {
                renderer.Render(length, false, true);
            }
        }
        EXPECT_EQ(0, Counts().news) << "first cross-fades at blocks of " << length;
        EXPECT_EQ(0, Counts().mallocs) << "first cross-fades at blocks of " << length;

        ResetCounts();
        // Several publishing periods: no publication takes a lock either.
        const int blocks = std::max(150, 3 * kPublishingPeriod / length + 1);
        const int bypassEvery = std::max(40, 1000 / length);
        for (int b = 0; b < blocks; ++b)
        {
            // Between blocks, on the host's side: ramped changes, bypass switches, MIDI.
            if (b % 7 == 0)
            {
                instance->SetParameterNormalized(kGain, (b / 7) % 2 != 0 ? 0.8 : 0.3);
            }
            if (b % 11 == 0)
            {
                instance->SetParameterNormalized(kRate, (b / 11) % 2 != 0 ? 0.9 : 0.2);
            }
            if (b % bypassEvery == bypassEvery / 2)
            {
                bypassed = !bypassed;
                instance->SetParameterNormalized(kBypass, bypassed ? 1.0 : 0.0);
            }
            if (b % 3 == 0)
            {
                // Controller 20 on channel 1 is not mapped: it only becomes the last message.
                renderer.midiIn.Queue(0xB0, 20, uint8_t(b % 128));
                renderer.midiIn.Queue(0x90, 60, 100);
            }
            const int locksBefore = gLockCount.load();
            renderer.Render(length, b % 5 == 4, true);
            ASSERT_EQ(locksBefore, gLockCount.load()) << "block " << b << " of " << length;
        }
        const CCounts counts = Counts();
        EXPECT_EQ(0, counts.news) << "blocks of " << length;
        EXPECT_EQ(0, counts.mallocs) << "blocks of " << length;
        for (int c = 0; c < 2; ++c)
        {
            for (int k = 0; k < length; ++k)
            {
                ASSERT_TRUE(std::isfinite(renderer.out[size_t(c)][size_t(k)]));
            }
        }
    }
}

// The counts are not vacuous: making an instance while armed, what the bundle allocates and what
// the host stand-in (in the executable) allocates are both seen, and told apart.
TEST(AudioThread, TheCountsSeeTheBundlesAllocationsAndTheHostsOwn)
{
    ResetCounts();
    tArmed = true;
    auto instance = AAXTest::MakeInstance(false, 48000.0);
    tArmed = false;
    const CCounts counts = Counts();
    EXPECT_GT(counts.newsFromPlugIn, 0);
    EXPECT_GT(counts.news, counts.newsFromPlugIn);
}

TEST(AudioThread, SteadyRenderingAllocatesNothingAndTakesNoLock)
{
    for (bool mono : {false, true})
    {
        SCOPED_TRACE(mono ? "mono build" : "stereo build");
        CheckSteadyRendering(mono);
    }
}

// A host announces its largest block before it renders; the plug-in sizes its buffers from it, so
// that even the first cross-fades (of sound and of silence) at the longest block the host tool
// takes allocate nothing.
TEST(AudioThread, TheLargestBlockAllocatesNothing)
{
    const int32_t largest = AAXHost::CHostInstance::kLargestBlock;
    for (bool mono : {false, true})
    {
        SCOPED_TRACE(mono ? "mono build" : "stereo build");
        AAXHost::CHostInstance instance(AAXTest::Bundle(mono));
        instance.SetSampleRate(48000.0);
        instance.SetMaxBlockLength(largest);
        std::string error;
        ASSERT_TRUE(instance.Create(error)) << error;
        CDirectRenderer renderer(instance, largest);
        ResetCounts();
        for (double bypass : {1.0, 0.0, 1.0, 0.0})
        {
            ASSERT_EQ(AAX_SUCCESS, instance.SetParameterNormalized(kBypass, bypass));
            renderer.Render(largest, bypass == 0.0, true);
        }
        EXPECT_EQ(0, Counts().news);
        EXPECT_EQ(0, Counts().mallocs);
        ASSERT_TRUE(std::isfinite(renderer.out[0][size_t(largest - 1)]));
    }
}

// The host stand-in's own render call (field blocks, packets, MIDI nodes) allocates nothing
// either, for one instance and for several in one call, with MIDI queued for some blocks.
TEST(AudioThread, TheHostStandInsRenderCallAllocatesNothing)
{
    auto stereo = AAXTest::MakeInstance(false, 48000.0);
    auto other = AAXTest::MakeInstance(false, 48000.0);
    for (int length : {32, 512, 1})
    {
        SCOPED_TRACE("blocks of " + std::to_string(length));
        AAXTest::CBuffers buffers(2, 2, length, 0.25f);
        AAXTest::CBuffers otherBuffers(2, 2, length, 0.25f);
        const std::vector<AAXHost::CHostInstance::CRenderTarget> targets = {
            {stereo.get(), buffers.inPointers.data(), buffers.outPointers.data()},
            {other.get(), otherBuffers.inPointers.data(), otherBuffers.outPointers.data()}};
        // The first calls deliver what was posted at initialisation and grow what grows once.
        AAXTest::Render(*stereo, buffers, length);
        AAXHost::CHostInstance::RenderTogether(targets, length);
        long news = 0;
        long mallocs = 0;
        for (int b = 0; b < 40; ++b)
        {
            if (b % 4 == 0)
            {
                AAX_CMidiPacket packet{};
                packet.length = 3;
                packet.data[0] = 0xB0;
                packet.data[1] = 20;
                packet.data[2] = uint8_t(b);
                stereo->QueueMIDIInput(packet);
            }
            ResetCounts();
            tArmed = true;
            if (b % 2 == 0)
            {
                AAXTest::Render(*stereo, buffers, length);
            }
            else
            {
                AAXHost::CHostInstance::RenderTogether(targets, length);
            }
            tArmed = false;
            news += Counts().news;
            mallocs += Counts().mallocs;
        }
        EXPECT_EQ(0, news);
        EXPECT_EQ(0, mallocs);
        EXPECT_TRUE(std::isfinite(buffers.out[1][size_t(length - 1)]));
    }
}

TEST(AudioThread, MappedControlChangesAllocateNothingInThePlugIn)
{
    auto instance = AAXTest::MakeInstance(false, 48000.0);
    ASSERT_EQ(AAX_SUCCESS,
              instance->RestoreChunk(AAXTest::StateChunk(AAXTest::kControllerSevenState)));
    instance->DeliverAutomation();
    CDirectRenderer renderer(*instance);
    const int length = 128;
    renderer.midiIn.Queue(0xB0, 7, 1);
    renderer.Render(length, false, false);
    instance->DeliverAutomation();

    // A mapped change goes to the host as touch, set request and release; the host stand-in's
    // own bookkeeping of these allocates and locks, so only calls from the bundle count here.
    const int blocks = 200;
    ResetCounts();
    for (int b = 0; b < blocks; ++b)
    {
        renderer.midiIn.Queue(uint8_t(0xB0 + b % 16), 7, uint8_t((b * 5) % 128));
        renderer.Render(length, false, true);
        // The host answers between blocks, as automation; the next block ramps to the value.
        instance->DeliverAutomation();
    }
    const CCounts counts = Counts();
    EXPECT_EQ(0, counts.newsFromPlugIn);
    ASSERT_LT(counts.locks, kMaxLockRecords);
    int plugInLocks = 0;
    for (int i = 0; i < counts.locks; ++i)
    {
        plugInLocks += gLocks[i].fromHost ? 0 : 1;
    }
    // None, not even to publish the outputs (every 8th block of 128 samples): a parameter a
    // change moves announces it to no one (no editor listens), which takes no lock.
    EXPECT_EQ(0, plugInLocks);
    EXPECT_NEAR(double((199 * 5) % 128) / 127.0, AAXTest::Normalized(*instance, kGain), 1e-6);
}

// The host stand-in's own render calls, with what a host does between them and what the plug-in
// asks of it inside them: parameter changes (whose coefficients the plug-in posts as packets to
// its algorithm's fields, taken at the next call) and a mapped MIDI controller (each of its
// changes goes to the host as touch, set request and release from inside the call). Counting is
// armed around the stand-in's render call only; the host's main-thread work (setting values,
// answering the requests every third block) happens between. Nothing is allocated or freed
// there, and what the plug-in asked still reaches the host.
TEST(AudioThread, TheHostStandInsRenderCallsAllocateNothingForParameterChangesAndMappedControllers)
{
    // Positive control: a call for more instances than its list on the stack holds allocates
    // the list and frees it inside the call; both are seen.
    {
        std::vector<std::unique_ptr<AAXHost::CHostInstance>> many;
        std::vector<std::unique_ptr<AAXTest::CBuffers>> buffers;
        std::vector<AAXHost::CHostInstance::CRenderTarget> targets;
        for (int i = 0; i < 17; ++i)
        {
            many.push_back(AAXTest::MakeInstance(true, 48000.0));
            buffers.push_back(std::make_unique<AAXTest::CBuffers>(1, 1, 32, 0.25f));
            targets.push_back({many.back().get(), buffers.back()->inPointers.data(),
                               buffers.back()->outPointers.data()});
        }
        AAXHost::CHostInstance::RenderTogether(targets, 32);
        ResetCounts();
        tArmed = true;
        AAXHost::CHostInstance::RenderTogether(targets, 32);
        tArmed = false;
        EXPECT_GT(Counts().news, 0);
        EXPECT_GT(Counts().deletes, 0);
        if (__sanitizer_install_malloc_and_free_hooks != nullptr)
        {
            EXPECT_GT(Counts().mallocs, 0);
            EXPECT_GT(Counts().frees, 0);
        }
    }

    enum EWork
    {
        eParameterChanges = 1,
        eMappedController = 2
    };
    for (const bool mono : {false, true})
    {
        for (const int length : {1, 64, 512})
        {
            for (const int work : {int(eParameterChanges), int(eMappedController),
                                   eParameterChanges | eMappedController})
            {
                SCOPED_TRACE(std::string(mono ? "mono" : "stereo") + ", blocks of " +
                             std::to_string(length) +
                             ((work & eParameterChanges) != 0 ? ", parameter changes" : "") +
                             ((work & eMappedController) != 0 ? ", mapped controller" : ""));
                auto instance = AAXTest::MakeInstance(mono, 48000.0);
                ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(
                                           AAXTest::StateChunk(AAXTest::kControllerSevenState)));
                instance->DeliverAutomation();
                const int channels = mono ? 1 : 2;
                AAXTest::CBuffers buffers(channels, channels, length, 0.25f);
                // The first call takes what was posted at initialisation.
                AAXTest::Render(*instance, buffers, length);
                instance->ClearAutomationEvents();

                const int blocks = 60;
                int lastValue = -1;
                CCounts total = {};
                for (int b = 0; b < blocks; ++b)
                {
                    if ((work & eParameterChanges) != 0)
                    {
                        instance->SetParameterNormalized(kRate, (b % 5) * 0.2);
                        instance->SetParameterNormalized("P8", double(b % 2));
                        instance->SetParameterNormalized(kBypass, b % 9 == 4 ? 1.0 : 0.0);
                    }
                    if ((work & eMappedController) != 0)
                    {
                        for (int packet = 0; packet < 3; ++packet)
                        {
                            AAX_CMidiPacket midi{};
                            midi.length = 3;
                            midi.data[0] = uint8_t(0xB0 + (b + packet) % 16);
                            midi.data[1] = 7;
                            lastValue = (b * 7 + packet * 3) % 128;
                            midi.data[2] = uint8_t(lastValue);
                            instance->QueueMIDIInput(midi);
                        }
                    }
                    ResetCounts();
                    tArmed = true;
                    instance->Render(buffers.inPointers.data(), buffers.outPointers.data(), length);
                    tArmed = false;
                    const CCounts counts = Counts();
                    total.news += counts.news;
                    total.deletes += counts.deletes;
                    total.mallocs += counts.mallocs;
                    total.frees += counts.frees;
                    if (b % 3 == 2)
                    {
                        instance->DeliverAutomation();
                    }
                }
                EXPECT_EQ(0, total.news);
                EXPECT_EQ(0, total.deletes);
                EXPECT_EQ(0, total.mallocs);
                EXPECT_EQ(0, total.frees);
                ASSERT_TRUE(std::isfinite(buffers.out[0][size_t(length - 1)]));

                if ((work & eMappedController) != 0)
                {
                    // Every change reached the host in order: Gain ends on the last value, and
                    // each touch was released.
                    instance->DeliverAutomation();
                    EXPECT_NEAR(double(lastValue) / 127.0, AAXTest::Normalized(*instance, kGain),
                                1e-6);
                    int touches = 0;
                    int requests = 0;
                    int releases = 0;
                    for (const AAXHost::CAutomationEvent& event : instance->GetAutomationEvents())
                    {
                        if (event.id == kGain)
                        {
                            touches += event.kind == AAXHost::CAutomationEvent::Touch ? 1 : 0;
                            requests += event.kind == AAXHost::CAutomationEvent::SetRequest ? 1 : 0;
                            releases +=
                                event.kind == AAXHost::CAutomationEvent::ReleaseRequest ? 1 : 0;
                        }
                    }
                    EXPECT_GT(requests, blocks);
                    EXPECT_EQ(touches, releases);
                    EXPECT_FALSE(instance->IsTouched(kGain));
                }
            }
        }
    }
}

// A host thread stopped anywhere the host stand-in takes a lock or allocates (in turn at each
// such point of each of the host's calls that the plug-in's posts meet) holds up no render call:
// renders whose mapped control changes post touches, set requests and releases inside the call
// complete while it is stopped, and what they posted reaches the host once it goes on.
TEST(AudioThread, ARenderCallNeverWaitsForAHostThreadStoppedInsideTheHost)
{
    ResetCounts();
    ASSERT_EQ(0, sem_init(&gStopped, 0, 0));
    ASSERT_EQ(0, sem_init(&gGoOn, 0, 0));
    auto instance = AAXTest::MakeInstance(false, 48000.0);
    ASSERT_EQ(AAX_SUCCESS,
              instance->RestoreChunk(AAXTest::StateChunk(AAXTest::kControllerSevenState)));
    instance->DeliverAutomation();
    const int length = 64;
    AAXTest::CBuffers buffers(2, 2, length, 0.25f);
    AAXTest::Render(*instance, buffers, length);

    int round = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"reading the posted events", [&] { instance->GetAutomationEvents(); }},
        {"reading a touch state", [&] { instance->IsTouched(kGain); }},
        {"taking the MIDI output", [&] { instance->TakeMIDIOutput(); }},
        {"queueing MIDI input", [&] { instance->QueueMIDIInput(AAXTest::MIDIPacket(0xB1, 7, 3)); }},
        {"changing parameters",
         [&]
         {
             instance->SetParameterNormalized(kRate, round % 2 != 0 ? 0.3 : 0.7);
             instance->SetParameterNormalized(kBypass, round % 2 != 0 ? 1.0 : 0.0);
         }},
        {"answering set requests", [&] { instance->DeliverAutomation(); }},
    };
    int lastValue = 0;
    for (const auto& call : calls)
    {
        int stops = 0;
        for (int point = 1; point < 200; ++point, ++round)
        {
            // Something for the call to record, then what the renders post while it is stopped
            // (queued before the host thread sets out).
            for (int batch = 0; batch < 2; ++batch)
            {
                for (int packet = 0; packet < 2; ++packet)
                {
                    lastValue = (round * 11 + batch * 7 + packet * 5) % 128;
                    instance->QueueMIDIInput(
                        AAXTest::MIDIPacket(uint8_t(0xB0 + packet), 7, uint8_t(lastValue)));
                }
                if (batch == 0)
                {
                    AAXTest::Render(*instance, buffers, length);
                }
            }
            std::atomic<bool> ended(false);
            std::thread host(
                [&]
                {
                    tStopAt = point;
                    tPointsPassed = 0;
                    call.second();
                    tStopAt = 0;
                    ended = true;
                    sem_post(&gStopped);
                });
            while (sem_wait(&gStopped) != 0)
            {
            }
            if (ended)
            {
                host.join();
                break;
            }
            ++stops;
            sem_t rendered;
            sem_init(&rendered, 0, 0);
            std::thread audio(
                [&]
                {
                    for (int block = 0; block < 4; ++block)
                    {
                        instance->Render(buffers.inPointers.data(), buffers.outPointers.data(),
                                         length);
                    }
                    sem_post(&rendered);
                });
            timespec deadline{};
            clock_gettime(CLOCK_REALTIME, &deadline);
            deadline.tv_sec += 10;
            int waited = 0;
            while ((waited = sem_timedwait(&rendered, &deadline)) != 0 && errno == EINTR)
            {
            }
            // Whatever happened, the host thread goes on, so that both threads end.
            sem_post(&gGoOn);
            audio.join();
            host.join();
            while (sem_wait(&gStopped) != 0)
            {
            }
            sem_destroy(&rendered);
            ASSERT_EQ(0, waited) << "renders waited for a host thread " << call.first
                                 << ", stopped at its point " << point;
        }
        EXPECT_GT(stops, 0) << call.first;
    }
    // Every change reached the host in order, each touch released.
    AAXTest::Render(*instance, buffers, length);
    instance->DeliverAutomation();
    EXPECT_NEAR(double(lastValue) / 127.0, AAXTest::Normalized(*instance, kGain), 1e-6);
    EXPECT_FALSE(instance->IsTouched(kGain));
    sem_destroy(&gStopped);
    sem_destroy(&gGoOn);
}

} // namespace
