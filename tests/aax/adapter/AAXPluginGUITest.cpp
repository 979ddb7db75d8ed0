// The host-side editor object: it finds the instance's editor through the effect-parameters
// object, opens it hidden to learn its size, moves it into the host's view and passes its size
// changes on while (and only while) the host has a view.

#include "AAX_IViewContainer.h"
#include "aax/AAXPlugin/CAAXPluginGUI.h"
#include "aax/AAXPlugin/CAAXPluginParameters.h"
#include "audio/plugin/IPluginGUI.h"
#include "core/Core/CEventProvider.h"
#include "tests/aax/adapter/CTestEffectParameters.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSView.h>
#include <AppKit/NSWindow.h>
#include <Foundation/NSAutoreleasePool.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using Orvex::Audio::Plugin::IPluginGUI;

// Records how the GUI object drives an editor: the views it is opened in, its visibility changes
// and its closes. The remaining overrides do nothing or give fixed answers.
class CFakeEditor : public IPluginGUI
{
public:
    void SetGUIConnections(Orvex::Audio::Plugin::IPluginGUIConnections*) override {}
    bool Serialize(Orvex::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvex::Serialization::IReadDataStream&) override { return true; }
    void OnIdle() override {}
    bool Open(void* parentView) override
    {
        opened.push_back(static_cast<NSView*>(parentView));
        parent = static_cast<NSView*>(parentView);
        return true;
    }
    void Close() override
    {
        ++closes;
        // A null parent means closed, which lets a test check that the editor has left its last
        // view.
        parent = nullptr;
    }
    void SetVisible(bool visible) override { visibility.push_back(visible); }
    void SetBounds(const Orvex::Core::C2DRectangle&) override {}
    void Repaint() override {}
    Orvex::Core::C2DPoint GetSize() const override { return size; }
    const char* GetInfoText() const override { return ""; }
    // Stands for the editor's own view: the view it was opened in is enough to find its window.
    void* GetSystemHandle() const override { return parent; }
    Orvex::Core::IEventProvider& GetSizeChangedEventProvider() override { return sizeChanged; }
    Orvex::Core::IEventProvider& GetStateChangedEventProvider() override { return other; }
    float GetOpacity() const override { return 1.0f; }
    Orvex::Core::IEventProvider& GetOpacityChangedEventProvider() override { return other; }

    // Sets the size before notifying, because a listener is expected to read GetSize from within
    // the notification.
    void Resize(int width, int height)
    {
        size = Orvex::Core::C2DPoint(width, height);
        sizeChanged.Notify();
    }

    // One entry for each opening, in order, so the entry count also shows whether the editor was
    // opened twice.
    std::vector<NSView*> opened;
    std::vector<bool> visibility;
    NSView* parent = nullptr;
    int closes = 0;
    Orvex::Core::C2DPoint size{320, 200};
    Orvex::Core::CEventProvider sizeChanged;
    // Shared by the events that these tests never raise.
    Orvex::Core::CEventProvider other;
};

// Answers the editor's address as the plug-in's parameters do; editor null for an instance
// without one.
class CEditorParameters : public CTestEffectParameters
{
public:
    explicit CEditorParameters(IPluginGUI* editor) : editor(editor) {}
    AAX_Result GetCustomData(AAX_CTypeID typeID, uint32_t size, void* data,
                             uint32_t* written) const override
    {
        *written = 0;
        // The data is filled in only for the expected ID, for a buffer of exactly pointer size and
        // for an existing editor. Otherwise written stays 0 while the call still succeeds, so a
        // caller has to look at written and not just at the result.
        if (typeID == OrvexExt::AAXPlugin::kAAXPluginGUICustomDataID && size == sizeof(editor) &&
            editor != nullptr)
        {
            // Copies the pointer itself, not the editor; the receiver gets an address and no
            // ownership.
            std::memcpy(data, &editor, sizeof(editor));
            *written = sizeof(editor);
        }
        return AAX_SUCCESS;
    }
    IPluginGUI* editor;
};

// Plays the host's side of the view. The type is free to choose, so a test can offer a kind of
// container that the GUI object does not accept.
class CFakeContainer : public AAX_IViewContainer
{
public:
    CFakeContainer(void* view, AAX_EViewContainer_Type type) : view(view), type(type) {}
    AAX_EViewContainer_Type GetType() override { return type; }
    void* GetPtr() override { return view; }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        // Records the request and does not resize anything, so a test sees each one exactly as it
        // was sent.
        sizes.push_back(size);
        return AAX_SUCCESS;
    }
    void* view;
    AAX_EViewContainer_Type type;
    std::vector<AAX_Point> sizes;
};

class AAXPluginGUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Connects a process that is not a Cocoa application to AppKit, which is needed before
        // windows are created.
        NSApplicationLoad();
        pool = NSAutoreleasePool::alloc()->init();
        hostWindow = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            NSMakeRect(0, 0, 400, 300), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
        // The fixture releases the window itself; a release on close as well would be one too
        // many.
        hostWindow->setReleasedWhenClosed(NO);
    }
    void TearDown() override
    {
        hostWindow->release();
        pool->drain();
    }

    // A GUI object over an instance whose editor is editor (may be null).
    AAX_IEffectGUI* Make(IPluginGUI* editorObject)
    {
        // Created with one reference, which Destroy gives back. The fixture remembers only the
        // latest object, so each Make needs its Destroy before the next.
        parameters = new CEditorParameters(editorObject);
        AAX_IEffectGUI* gui = AAXPluginCreateGUI();
        EXPECT_EQ(AAX_SUCCESS, gui->Initialize(parameters));
        return gui;
    }
    void Destroy(AAX_IEffectGUI* gui)
    {
        // The GUI object is shut down and released before the parameters, because it was
        // initialised with them and may use them until then.
        gui->Uninitialize();
        gui->Release();
        parameters->Release();
    }

    NSAutoreleasePool* pool = nullptr;
    NSWindow* hostWindow = nullptr;
    CEditorParameters* parameters = nullptr;
    // A member and not a heap object: the GUI object only borrows it, and it is still there to be
    // checked after Destroy.
    CFakeEditor editor;
};

TEST_F(AAXPluginGUITest, TheSizeIsTheEditorsAfterOneHiddenOpening)
{
    AAX_IEffectGUI* gui = Make(&editor);
    // Starts at -1, so that a size left unwritten cannot pass for an answer.
    AAX_Point size{-1.0f, -1.0f};
    EXPECT_EQ(AAX_SUCCESS, gui->GetViewSize(&size));
    EXPECT_EQ(320.0f, size.horz);
    EXPECT_EQ(200.0f, size.vert);
    ASSERT_EQ(1u, editor.opened.size());
    ASSERT_NE(nullptr, editor.opened[0]);
    // The editor was opened in a view that already belongs to a window, just one that is not on
    // screen.
    NSWindow* hidden = editor.opened[0]->window();
    ASSERT_NE(nullptr, hidden);
    EXPECT_FALSE(hidden->isVisible());

    // Already open: asked again, the size is read and nothing opens twice.
    editor.size = Orvex::Core::C2DPoint(640, 480);
    EXPECT_EQ(AAX_SUCCESS, gui->GetViewSize(&size));
    EXPECT_EQ(640.0f, size.horz);
    EXPECT_EQ(480.0f, size.vert);
    EXPECT_EQ(1u, editor.opened.size());
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, gui->GetViewSize(nullptr));

    // Taken down without ever being given a view: the editor leaves the hidden window.
    Destroy(gui);
    EXPECT_EQ(1, editor.closes);
    EXPECT_EQ(nullptr, editor.parent);
}

TEST_F(AAXPluginGUITest, WithoutAnEditorTheSizeIsZeroAndAViewOpensNothing)
{
    AAX_IEffectGUI* gui = Make(nullptr);
    AAX_Point size{-1.0f, -1.0f};
    EXPECT_EQ(AAX_SUCCESS, gui->GetViewSize(&size));
    EXPECT_EQ(0.0f, size.horz);
    EXPECT_EQ(0.0f, size.vert);
    // The container is of the right kind, so the missing editor is the only reason for nothing to
    // open.
    CFakeContainer container(hostWindow->contentView(), AAX_eViewContainer_Type_NSView);
    EXPECT_EQ(AAX_SUCCESS, gui->SetViewContainer(&container));
    EXPECT_EQ(AAX_SUCCESS, gui->SetViewContainer(nullptr));
    Destroy(gui);
    EXPECT_TRUE(editor.opened.empty());
}

TEST_F(AAXPluginGUITest, AHostViewGetsTheEditorAndItsSizeChangesUntilItIsTakenAway)
{
    AAX_IEffectGUI* gui = Make(&editor);
    AAX_Point size{0.0f, 0.0f};
    // Asking for the size first opens the editor in the hidden window, so the container below has
    // to move it.
    gui->GetViewSize(&size);
    NSView* hostView = hostWindow->contentView();
    CFakeContainer container(hostView, AAX_eViewContainer_Type_NSView);
    ASSERT_EQ(AAX_SUCCESS, gui->SetViewContainer(&container));
    ASSERT_EQ(2u, editor.opened.size());
    EXPECT_EQ(hostView, editor.opened[1]) << "moved out of the hidden window";
    // Made visible exactly once, and only in the host's view; the hidden opening adds no entry.
    EXPECT_EQ(std::vector<bool>{true}, editor.visibility);

    // A second container: still one listener, so one size request per change.
    CFakeContainer second(hostView, AAX_eViewContainer_Type_NSView);
    ASSERT_EQ(AAX_SUCCESS, gui->SetViewContainer(&second));
    editor.Resize(500, 250);
    // The first container hears nothing, because the second has taken its place.
    EXPECT_TRUE(container.sizes.empty());
    ASSERT_EQ(1u, second.sizes.size());
    EXPECT_EQ(500.0f, second.sizes[0].horz);
    EXPECT_EQ(250.0f, second.sizes[0].vert);

    ASSERT_EQ(AAX_SUCCESS, gui->SetViewContainer(nullptr));
    // Remembered because the moves between views may close the editor too; the check after Destroy
    // only needs to show that no further close is added.
    const int closes = editor.closes;
    EXPECT_GE(closes, 1);
    editor.Resize(100, 100);
    EXPECT_EQ(1u, second.sizes.size()) << "no host is told after its view went";
    Destroy(gui);
    EXPECT_EQ(closes, editor.closes) << "the editor is not in the hidden window any more";
}

TEST_F(AAXPluginGUITest, AContainerOfAnotherKindOpensNothing)
{
    AAX_IEffectGUI* gui = Make(&editor);
    int notAView = 0;
    // One past the accepted type, with a pointer that is no view at all: the kind must be checked
    // before the pointer is used.
    CFakeContainer container(&notAView, AAX_eViewContainer_Type_NSView + 1);
    ASSERT_EQ(AAX_SUCCESS, gui->SetViewContainer(&container));
    EXPECT_TRUE(editor.opened.empty());
    // A size change must not reach a container that was not accepted.
    editor.Resize(10, 10);
    EXPECT_TRUE(container.sizes.empty());
    // Taking the view away must also work when no editor was ever opened in it.
    gui->SetViewContainer(nullptr);
    Destroy(gui);
}

} // namespace
