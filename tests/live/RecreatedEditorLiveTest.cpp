// The editor in a host of this process that drops its window and opens the editor again on the
// same instance, as a host does when its user closes and reopens a plug-in's window: the host's
// own window (or one kept for the next editor), audio rendered on a thread of its own all along,
// and the window dropped with a menu, a dialog or a file panel open over the editor, in every way
// a host drops it: closed on its loop (inside the editor's menu or modal run), torn down whole in
// that one call, its view taken back with the window kept, destroyed by another client, or torn
// down and opened again in a new window in that one call. Each new editor must draw the knobs as
// the instance holds them and take input, and the instance's chunk must keep what was turned.
// Run bare and, as "/openbox", under openbox.

#include "tests/live/LiveFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/EditorLibrary.h"
#include "tools/host/StateFiles.h"

#include <AppKit/AppKit.h>
#include <Foundation/NSAutoreleasePool.h>

#include <condition_variable>
#include <mutex>

namespace LiveTest
{
namespace
{

// The main menu's rows (after its three separators) of the windows opened here.
const int kSavePresetRow = 9;
const int kGlobalSettingsRow = 11;

// How the host drops the editor's window.
enum class EDrop
{
    kClosed,           // the window closed on the host's loop; the view and editor once it is back
    kTornDown,         // view, editor and window, all in that one call on the host's loop
    kViewTakenBack,    // view and editor in that call; the window stays for the next editor
    kDestroyedOutside, // another client destroys the X window; the host tears down after
    kReplaced          // torn down and opened again in a new window, all in that one call
};
const EDrop kDrops[] = {EDrop::kClosed, EDrop::kTornDown, EDrop::kViewTakenBack,
                        EDrop::kDestroyedOutside, EDrop::kReplaced};

const char* Name(EDrop drop)
{
    switch (drop)
    {
    case EDrop::kClosed:
        return "window closed by the host";
    case EDrop::kTornDown:
        return "torn down in one call";
    case EDrop::kViewTakenBack:
        return "view taken back, window kept";
    case EDrop::kDestroyedOutside:
        return "destroyed by another client";
    case EDrop::kReplaced:
        return "replaced in one call";
    }
    return "";
}

// What is open over the editor when its window goes.
enum class EOpen
{
    kNothing,
    kMainMenu,
    kGlobalSettings,
    kSavePanel
};
const EOpen kOpens[] = {EOpen::kNothing, EOpen::kMainMenu, EOpen::kGlobalSettings,
                        EOpen::kSavePanel};

const char* Name(EOpen open)
{
    switch (open)
    {
    case EOpen::kNothing:
        return "nothing open";
    case EOpen::kMainMenu:
        return "main menu open";
    case EOpen::kGlobalSettings:
        return "Global Settings open";
    case EOpen::kSavePanel:
        return "save panel open";
    }
    return "";
}

// A host of the stereo bundle in this process: its instance, rendered by an audio thread of the
// host's from Load to the end, and the editor in a window of the host's. Main thread, but for the
// audio thread of its own.
class CInProcessHost
{
public:
    ~CInProcessHost() { Unload(); }

    bool Load(std::string& error)
    {
        PhaserHost::CCommandLine line;
        std::string libraryPath;
        if (!line.Parse({"editor", ORVEX_STEREO_BUNDLE}, error) ||
            !session.Prepare(line, 44100.0, error) ||
            PhaserHost::LoadEditorLibrary(session.GetModulePath(), libraryPath, error) !=
                PhaserHost::EEditorLibrary::Loaded)
        {
            return false;
        }
        loaded = true;
        live = true;
        NSApplicationLoad();
        pool = NSAutoreleasePool::alloc()->init();
        // The host answers the editor's automation after every pass of its loop, in every mode:
        // a modal run or a tracked menu of the editor's is a pass of the host's loop too.
        CFRunLoopObserverContext context = {0, this, nullptr, nullptr, nullptr};
        delivery = CFRunLoopObserverCreate(
            nullptr, kCFRunLoopBeforeWaiting | kCFRunLoopExit, true, 0,
            [](CFRunLoopObserverRef, CFRunLoopActivity, void* info)
            {
                CInProcessHost* host = static_cast<CInProcessHost*>(info);
                if (host->HasInstance())
                {
                    host->Instance().DeliverAutomation();
                }
            },
            &context);
        CFRunLoopAddObserver(CFRunLoopGetMain(), delivery, kCFRunLoopCommonModes);
        StartAudio();
        return true;
    }

    void Unload()
    {
        if (!loaded)
        {
            return;
        }
        DropEditor();
        if (window != nullptr)
        {
            window->close();
            window->release();
            window = nullptr;
        }
        StopAudio();
        CFRunLoopObserverInvalidate(delivery);
        CFRelease(delivery);
        pool->drain();
        session.Close();
        loaded = false;
    }

    // Opens the editor in the window kept from the last one, or in a new window.
    bool OpenEditor(std::string& error)
    {
        AAXHost::CHostInstance& instance = Instance();
        if (!instance.OpenGUI(error))
        {
            return false;
        }
        AAX_Point size = {0.0f, 0.0f};
        instance.GetViewSize(size);
        const bool fresh = window == nullptr;
        if (fresh)
        {
            window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
                NSMakeRect(100, 100, CGFloat(size.horz), CGFloat(size.vert)),
                NSTitledWindowMask | NSClosableWindowMask, NSBackingStoreBuffered, NO);
            window->setReleasedWhenClosed(NO);
            window->setTitle(NSString::stringWithUTF8String(kEditorTitle));
        }
        if (instance.AttachView(window->contentView()) != AAX_SUCCESS)
        {
            error = "the editor refused the window's view";
            return false;
        }
        attached = true;
        const std::vector<AAX_Point> requests = instance.GetViewSizeRequests();
        if (!requests.empty())
        {
            window->setContentSize(
                NSMakeSize(CGFloat(requests.back().horz), CGFloat(requests.back().vert)));
        }
        if (fresh)
        {
            window->center();
            window->makeKeyAndOrderFront(nil);
        }
        return true;
    }

    // The view taken back and the editor closed, as a host drops a plug-in's editor.
    void DropEditor()
    {
        if (!live)
        {
            return;
        }
        if (attached)
        {
            Instance().DetachView();
            attached = false;
        }
        Instance().CloseGUI();
        Instance().DeliverAutomation();
    }

    // All of it, the window too.
    void TearDown()
    {
        DropEditor();
        if (window != nullptr)
        {
            window->close();
            window->release();
            window = nullptr;
        }
    }

    // The instance deleted as a host deletes a plug-in, its rendering stopped first, and the
    // window it showed the editor in closed.
    void DeleteInstance()
    {
        StopAudio();
        session.CloseInstance();
        live = false;
        attached = false;
        if (window != nullptr)
        {
            window->close();
            window->release();
            window = nullptr;
        }
    }

    // A new instance of the loaded bundle, rendered from now on.
    bool NewInstance(std::string& error)
    {
        PhaserHost::CCommandLine line;
        if (!line.Parse({"editor", ORVEX_STEREO_BUNDLE}, error) ||
            !session.MakeInstance(line, 44100.0, error))
        {
            return false;
        }
        live = true;
        StartAudio();
        return true;
    }

    // One run of the host's loop; a window closed under the host (its own close, or another
    // client's destroy) is torn down once the loop is back at the top, where a host does it.
    void Run(double seconds)
    {
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, seconds, true);
        if (window != nullptr && !window->isVisible())
        {
            TearDown();
        }
    }

    bool HasEditor() const { return attached; }
    bool HasInstance() const { return live; }
    NSWindow* GetWindow() const { return window; }
    AAXHost::CHostInstance& Instance() { return session.GetInstance(); }
    // The blocks the audio thread rendered so far.
    long RenderedBlocks() const { return rendered.load(); }

private:
    static const int kBlock = 256;

    void StartAudio()
    {
        AAXHost::CHostInstance& instance = Instance();
        inputs.assign(size_t(instance.GetInputChannelCount()), std::vector<float>(kBlock));
        outputs.assign(size_t(instance.GetOutputChannelCount()), std::vector<float>(kBlock));
        inputPointers.clear();
        outputPointers.clear();
        for (std::vector<float>& channel : inputs)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                channel[size_t(i)] = 0.5f * std::sin(float(i) * 0.05f);
            }
            inputPointers.push_back(channel.data());
        }
        for (std::vector<float>& channel : outputs)
        {
            outputPointers.push_back(channel.data());
        }
        stopping = false;
        audio = std::thread(
            [this]
            {
                std::unique_lock<std::mutex> guard(audioLock);
                while (!stopping)
                {
                    Instance().Render(inputPointers.data(), outputPointers.data(), kBlock);
                    ++rendered;
                    // Paced about as a sound card paces it (a block of 5.8 ms at 44.1 kHz).
                    audioWake.wait_for(guard, std::chrono::milliseconds(5));
                }
            });
    }

    void StopAudio()
    {
        {
            std::lock_guard<std::mutex> guard(audioLock);
            stopping = true;
        }
        audioWake.notify_all();
        if (audio.joinable())
        {
            audio.join();
        }
    }

    PhaserHost::CRenderSession session;
    bool loaded = false;
    bool live = false; // an instance is there
    NSAutoreleasePool* pool = nullptr;
    CFRunLoopObserverRef delivery = nullptr;
    NSWindow* window = nullptr;
    bool attached = false;

    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;
    std::thread audio;
    std::mutex audioLock;
    std::condition_variable audioWake;
    bool stopping = false; // under audioLock
    std::atomic<long> rendered{0};
};

class RecreatedEditorLiveTest : public LiveSettingsEditorTest
{
protected:
    bool OpenEditor(std::string& error) override
    {
        return host.Load(error) && host.OpenEditor(error);
    }
    void RunEditor(double seconds) override { host.Run(seconds); }
    AAXHost::CHostInstance& Instance() override { return host.Instance(); }

    void TearDown() override
    {
        host.Unload();
        LiveSettingsEditorTest::TearDown();
    }

    // The rectangle of the picture (black outside it).
    static CPicture Cut(const CPicture& picture, int left, int top, int width, int height)
    {
        CPicture cut;
        cut.width = width;
        cut.height = height;
        for (int y = top; y < top + height; ++y)
        {
            for (int x0 = left; x0 < left + width; ++x0)
            {
                const bool inside = x0 >= 0 && y >= 0 && x0 < picture.width && y < picture.height;
                cut.pixels.push_back(inside ? picture.At(x0, y) : 0);
            }
        }
        return cut;
    }
    // What the picture shows of the knobs' values: each knob's value text below it and its
    // square, but for the knob that has the keys (its focus ring, which a new editor does not
    // show, covers its square's edge).
    static std::vector<CPicture> KnobSquares(const CPicture& picture, size_t focused)
    {
        std::vector<CPicture> squares;
        for (size_t i = 0; i < std::size(kKnobs); ++i)
        {
            const CKnobPlace& knob = kKnobs[i];
            squares.push_back(Cut(picture, knob.x - 40, knob.y + kKnobRadius + 6, 80, 22));
            if (i != focused)
            {
                squares.push_back(Cut(picture, knob.x - kKnobRadius, knob.y - kKnobRadius,
                                      2 * kKnobRadius, 2 * kKnobRadius));
            }
        }
        return squares;
    }
    static bool SameSquares(const std::vector<CPicture>& a, const std::vector<CPicture>& b)
    {
        if (a.size() != b.size())
        {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (a[i].pixels != b[i].pixels)
            {
                return false;
            }
        }
        return true;
    }
    // Whether the picture shows every knob (not a black or empty window).
    static bool ShowsTheKnobs(const CPicture& picture)
    {
        if (picture.pixels.empty() ||
            picture.CountUnlike(0x000000) < picture.width * picture.height / 2)
        {
            return false;
        }
        for (const CKnobPlace& knob : kKnobs)
        {
            if (KnobPicturePixels(picture, knob) < 200)
            {
                return false;
            }
        }
        return true;
    }

    // Waits until the editor's window shows every knob (user's thread); whether it did.
    bool WaitForTheKnobs()
    {
        return WaitFor(
            [&]
            {
                window = x.FindWindow(kEditorTitle);
                return window != 0 && ShowsTheKnobs(x.Grab(window));
            });
    }
    // Turns the wheel a notch over the knob (user's thread); whether the knob's picture moved.
    bool WheelTurns(const CKnobPlace& knob, int notch)
    {
        const CPicture unturned = Grab();
        x.Wheel(window, knob.x, knob.y, notch);
        return WaitFor([&] { return KnobPixelsChanged(unturned, Grab(), knob) > 20; });
    }
    // What stayed open is dismissed as a user would (user's thread), so that the host's loop
    // comes back and the test ends.
    void DismissWhatStayed()
    {
        for (int i = 0; i < 3 && !Others().empty(); ++i)
        {
            x.Key(kSymEscape);
            for (const xcb_window_t other : Others())
            {
                x.SendDelete(other);
            }
            WaitFor([&] { return Others().empty(); }, 2);
        }
    }

    // Opens what the case says over the editor (user's thread); whether it showed.
    bool OpenOver(EOpen open)
    {
        switch (open)
        {
        case EOpen::kNothing:
            return true;
        case EOpen::kMainMenu:
            x.Click(window, kMenuButtonX, kMenuButtonY);
            return WaitForOthers(1).size() == 1;
        case EOpen::kGlobalSettings:
            return OpenFromMainMenu(kGlobalSettingsRow) != 0;
        case EOpen::kSavePanel:
            return OpenFromMainMenu(kSavePresetRow, "Save Preset") != 0;
        }
        return false;
    }

    // Drops the editor's window the case's way (user's thread): the host's calls are made on its
    // loop, wherever that runs now (inside the editor's menu or modal run when one is open).
    void Drop(EDrop drop)
    {
        CInProcessHost* dropping = &host;
        switch (drop)
        {
        case EDrop::kClosed:
            OnHostLoop([dropping] { dropping->GetWindow()->close(); });
            break;
        case EDrop::kTornDown:
            OnHostLoop([dropping] { dropping->TearDown(); });
            break;
        case EDrop::kViewTakenBack:
            OnHostLoop([dropping] { dropping->DropEditor(); });
            break;
        case EDrop::kDestroyedOutside:
            xcb_destroy_window(x.Get(), window);
            xcb_flush(x.Get());
            break;
        case EDrop::kReplaced:
            OnHostLoop(
                [dropping]
                {
                    dropping->TearDown();
                    std::string error;
                    EXPECT_TRUE(dropping->OpenEditor(error)) << error;
                });
            break;
        }
    }
    static void OnHostLoop(const std::function<void()>& call)
    {
        CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopCommonModes, call);
        CFRunLoopWakeUp(CFRunLoopGetMain());
    }

    // The instance's chunks, as a host saves them, restored into a new instance: its values of
    // the knobs' parameters.
    std::vector<double> ValuesInChunk()
    {
        std::vector<unsigned char> file;
        std::string error;
        std::vector<double> values;
        PhaserHost::CCommandLine line;
        PhaserHost::CRenderSession restored;
        if (!PhaserHost::CollectChunks(host.Instance(), file, error) ||
            !line.Parse({"editor", ORVEX_STEREO_BUNDLE}, error) ||
            !restored.Prepare(line, 44100.0, error) ||
            !PhaserHost::RestoreChunkFile(restored.GetInstance(), file, "the saved chunks", error))
        {
            ADD_FAILURE() << error;
            return values;
        }
        for (const CKnobPlace& knob : kKnobs)
        {
            double value = -1;
            restored.GetInstance().GetParameters()->GetParameterNormalizedValue(knob.id, &value);
            values.push_back(value);
        }
        return values;
    }

    CInProcessHost host;
};

// Twenty times (every way with every window): the editor opened in the host's window, a knob
// turned, nothing, the main menu, Global Settings or the save panel opened, and the window dropped
// one of the host's ways, while the host renders on its audio thread; the editor opened again on
// the same instance shows every knob as it was left, takes the wheel, and the instance's chunk
// keeps every knob turned.
TEST_F(RecreatedEditorLiveTest, TheEditorDroppedWithWhatIsOpenComesBackAsItWasLeft)
{
    const int kCycles = 20;
    std::vector<CPicture> left; // the knobs as the last editor showed them at its end
    size_t lastTurned = 0;
    std::vector<double> turned;
    for (const CKnobPlace& knob : kKnobs)
    {
        turned.push_back(Normalized(knob.id));
    }
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        // Every way with every window open.
        const EDrop drop = kDrops[size_t(cycle) % std::size(kDrops)];
        const EOpen open = kOpens[size_t(cycle) / std::size(kDrops) % std::size(kOpens)];
        SCOPED_TRACE("cycle " + std::to_string(cycle) + ": " + Name(open) + ", " + Name(drop));
        std::string error;
        if (!host.HasEditor())
        {
            ASSERT_TRUE(host.OpenEditor(error)) << error;
        }
        const size_t knobIndex = size_t(cycle) % std::size(kKnobs);
        const CKnobPlace& knob = kKnobs[knobIndex];
        const double before = Normalized(knob.id);
        // Up, or down from the upper half, so that the notch always moves it.
        const int notch = before < 0.5 ? 1 : -1;
        const long blocksBefore = host.RenderedBlocks();
        // The user's first steps, while the host's loop runs here: the new editor is drawn as
        // the last one was left, and its knob turned.
        bool shown = false, asLeft = false, took = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                shown = WaitForTheKnobs();
                if (!shown)
                {
                    return;
                }
                x.MoveTo(window, kBackgroundX, kBackgroundY);
                asLeft =
                    left.empty() ||
                    WaitFor([&] { return SameSquares(KnobSquares(Grab(), lastTurned), left); });
                if (!asLeft)
                {
                    SaveShot(window, "cycle" + std::to_string(cycle) + "-not-as-left");
                }
                took = WheelTurns(knob, notch);
                x.MoveTo(window, kBackgroundX, kBackgroundY);
            }));
        ASSERT_TRUE(shown) << "the editor was not drawn with its knobs";
        EXPECT_TRUE(asLeft) << "the new editor does not show the knobs as the last one left them";
        ASSERT_TRUE(took) << "the knob did not take the wheel";
        EXPECT_TRUE(RunUntil([&] { return notch * (Normalized(knob.id) - before) > 0; }))
            << "the instance did not get the turned knob";
        // What the editor shows of the value it got back (its text below the knob) is drawn by
        // the editor's next refresh, which falls due before the test's own timer.
        RunPast(0.2);
        left = KnobSquares(Grab(), knobIndex);
        if (cycle < 2 || cycle == kCycles - 1)
        {
            SaveShot(window, "cycle" + std::to_string(cycle));
        }
        // Then what the case opens, and the window dropped with it open.
        std::atomic<bool> done{false};
        bool opened = false, gone = false;
        std::thread user(
            [&]
            {
                opened = OpenOver(open);
                Drop(drop);
                const xcb_window_t dropped = window;
                gone = WaitFor(
                    [&]
                    {
                        const std::vector<xcb_window_t> shown = x.MappedWindows();
                        switch (drop)
                        {
                        case EDrop::kViewTakenBack:
                            return shown.size() == 1 && shown.front() == dropped;
                        case EDrop::kReplaced:
                            return shown.size() == 1 && shown.front() != dropped;
                        default:
                            return shown.empty();
                        }
                    });
                if (!gone)
                {
                    DismissWhatStayed();
                }
                done = true;
            });
        const bool finished = RunUntil(
            [&]
            {
                switch (drop)
                {
                case EDrop::kViewTakenBack:
                    return done.load() && !host.HasEditor();
                case EDrop::kReplaced:
                    return done.load() && host.HasEditor();
                default:
                    return done.load() && host.GetWindow() == nullptr;
                }
            },
            3 * kPatience);
        user.join();
        ASSERT_TRUE(finished) << "the host's loop never came back with the editor dropped";
        EXPECT_TRUE(opened) << "what the case opens did not open";
        EXPECT_TRUE(gone) << "a window stayed";
        turned[knobIndex] = Normalized(knob.id);
        lastTurned = knobIndex;
        EXPECT_GT(host.RenderedBlocks(), blocksBefore) << "the audio thread stopped";
        if (HasFailure())
        {
            return;
        }
    }
    const std::vector<double> inChunk = ValuesInChunk();
    ASSERT_EQ(inChunk.size(), turned.size());
    for (size_t i = 0; i < turned.size(); ++i)
    {
        EXPECT_NEAR(inChunk[i], turned[i], 1e-6) << kKnobs[i].id << " in the chunk";
    }
}

// The instance deleted by a call on the host's loop while the main menu, Global Settings or the
// save panel is open over its editor (the call runs inside their run): they end, the host's loop
// comes back, what their frames still used goes only after them, and a new instance's editor
// opens, draws its knobs and takes the wheel.
TEST_F(RecreatedEditorLiveTest, TheInstanceDeletedWithWhatIsOpenLeavesTheNextOneWorking)
{
    for (const EOpen open : {EOpen::kMainMenu, EOpen::kGlobalSettings, EOpen::kSavePanel})
    {
        SCOPED_TRACE(Name(open));
        std::atomic<bool> done{false};
        bool opened = false, gone = false;
        std::thread user(
            [&]
            {
                opened = OpenOver(open);
                CInProcessHost* deleting = &host;
                OnHostLoop([deleting] { deleting->DeleteInstance(); });
                gone = WaitFor([&] { return x.MappedWindows().empty(); });
                if (!gone)
                {
                    DismissWhatStayed();
                }
                done = true;
            });
        const bool finished =
            RunUntil([&] { return done.load() && !host.HasInstance(); }, 3 * kPatience);
        user.join();
        ASSERT_TRUE(finished) << "the host's loop never came back with the instance deleted";
        EXPECT_TRUE(opened) << "what the case opens did not open";
        EXPECT_TRUE(gone) << "a window stayed";
        // The passes after the call, where what the runs left goes.
        RunPosted();

        std::string error;
        ASSERT_TRUE(host.NewInstance(error) && host.OpenEditor(error)) << error;
        const CKnobPlace& knob = kKnobs[0];
        const double before = Normalized(knob.id);
        bool shown = false, took = false;
        ASSERT_TRUE(RunUser(
            [&]
            {
                shown = WaitForTheKnobs();
                x.MoveTo(window, kBackgroundX, kBackgroundY);
                took = shown && WheelTurns(knob, before < 0.5 ? 1 : -1);
            }));
        SaveShot(window, "after-deleted-" + std::to_string(int(open)));
        ASSERT_TRUE(shown) << "the new instance's editor was not drawn with its knobs";
        ASSERT_TRUE(took) << "the new editor's knob did not take the wheel";
        EXPECT_TRUE(RunUntil([&] { return Normalized(knob.id) != before; }))
            << "the new instance did not get the turned knob";
    }
}

} // namespace
} // namespace LiveTest
