/*
 * Drives an OpenGL widget through its setters, synthetic mouse and wheel events, and real drawing
 * into a test window. Viewpoint changes are watched through seven event providers whose counts are
 * joined into one string, so a test states both which events fired and which stayed quiet. Tests
 * that need a view call Create, then displayIfNeeded to bring about the first drawing. The last
 * test reads pixels from the window's backing store to see what reached it.
 */
#include "tests/gui/native/CocoaTestSupport.h"

#include "core/Core/TCommand.h"
#include "gui/CWidgetAdapter.h"
#include "gui/IMouseEvent.h"
#include "gui/IMouseWheelEvent.h"
#include "gui/OpenGL/C3DObjectBase.h"
#include "gui/OpenGL/CGUI3DObjectViewer.h"
#include "gui/Private/CDummyEvent.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>

using namespace Orvex;
using namespace Orvex::GUI::OpenGL;

namespace
{

// Mouse event with fixed answers, passed straight to the widget's mouse target so that no real
// input is needed.
class CMouse : public virtual GUI::IMouseEvent
{
public:
    CMouse(int x, int y, bool control = false, bool bothButtons = false)
        : position(x, y), control(control), bothButtons(bothButtons)
    {
    }
    GUI::INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override { return position; }
    // Modifier 2 is the one the tests use as Control; other modifiers read as up.
    bool IsModifierDown(int modifier) const override { return modifier == 2 && control; }
    // Button 0 reads as down in events of either kind, so a left and a right press differ only by
    // the handler that receives them.
    bool IsButtonDown(int button) const override { return button == 0 || bothButtons; }
    bool IsAnyButtonDown() const override { return true; }

    Core::C2DPoint position;
    bool control;
    bool bothButtons;
    GUI::Private::CDummyEvent native;
};

class CWheel : public virtual GUI::IMouseWheelEvent
{
public:
    CWheel(int delta, bool shift) : delta(delta), shift(shift) {}
    GUI::INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    int GetDelta() const override { return delta; }
    // Modifier 1 stands for Shift, which asks the widget for fine steps.
    bool IsModifierDown(int modifier) const override { return modifier == 1 && shift; }

    int delta;
    bool shift;
    GUI::Private::CDummyEvent native;
};

// How often each of the six events and the capture's begin fire during an action.
struct CEventCounts
{
    explicit CEventCounts(COpenGLWidget& widget)
    {
        // The order here fixes the order of the digits in Counts(): translations x, y, z,
        // rotations x, y, z, then the capture.
        Core::IEventProvider* providers[7] = {&widget.GetTranslationXChangedEventProvider(),
                                              &widget.GetTranslationYChangedEventProvider(),
                                              &widget.GetTranslationZChangedEventProvider(),
                                              &widget.GetRotationXChangedEventProvider(),
                                              &widget.GetRotationYChangedEventProvider(),
                                              &widget.GetRotationZChangedEventProvider(),
                                              &widget.GetCapture().GetBeginCaptureEventProvider()};
        for (int i = 0; i < 7; ++i)
        {
            // The command keeps the address of its counter, so this object has to stay where it
            // was built.
            listeners[i].reset(new Core::TCommand<CCounter>(&counters[i], &CCounter::Count));
            providers[i]->AddListener(listeners[i].get());
            // The local array hides the member of the same name, hence this->. The saved pointers
            // are what the destructor uses to unsubscribe.
            this->providers[i] = providers[i];
        }
    }
    // Unsubscribes before the members free the commands. The providers belong to the widget, so
    // the widget must outlive this object; the tests declare it first.
    ~CEventCounts()
    {
        for (int i = 0; i < 7; ++i)
        {
            providers[i]->RemoveListener(listeners[i].get());
        }
    }
    std::string Counts() const
    {
        std::string text;
        for (const CCounter& counter : counters)
        {
            // One digit per event keeps the positions readable, which holds while each count stays
            // below 10.
            text += std::to_string(counter.count);
        }
        return text;
    }
    struct CCounter
    {
        void Count() { ++count; }
        int count = 0;
    } counters[7];
    std::unique_ptr<Core::TCommand<CCounter>> listeners[7];
    Core::IEventProvider* providers[7];
};

// A flat red square in the plane z = 0 of the scene.
class CSquare : public C3DObjectBase
{
protected:
    void DrawContent() override
    {
        // The opacity goes in as alpha, so at full opacity the square's pixels have both red and
        // alpha at 255.
        glColor4f(1, 0, 0, opacity);
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
    }
};

class COpenGLWidgetTest : public GUITest::CocoaTest
{
protected:
    void TearDown() override
    {
        // The sample limit outlasts a single widget, so it is put back here even when a test stops
        // early.
        OrvexSetOpenGLMaxSamples(-1);
        CocoaTest::TearDown();
    }
    // The widget's view in the window's content view, 200 x 100 at (0, 0).
    void Create(COpenGLWidget& widget, int w = 200, int h = 100)
    {
        // Set before creation, so that the view is made with this size.
        widget.SetSize(Core::C2DPoint(w, h));
        // On failure this returns from Create only; the calling test carries on.
        ASSERT_TRUE(widget.CreateInWidget(GUI::FindOrMakeWidgetAdapter(window->contentView())));
    }
    // Points at four bytes, where index 2 is red and index 3 is alpha. Rows are stepped by
    // bytesPerRow because they may be longer than width x 4. The store is looked up anew for every
    // call, so a read after a redraw sees the current pixels.
    const unsigned char* Pixel(int x, int yFromTop)
    {
        void* data = nullptr;
        size_t width = 0, height = 0, bytesPerRow = 0;
        OrvexWindowGetBackingStore(window, &data, &width, &height, &bytesPerRow);
        return static_cast<const unsigned char*>(data) + yFromTop * bytesPerRow + x * 4;
    }
};

TEST_F(COpenGLWidgetTest, RotationsAreDegreesOutsideAndChangesAreAnnouncedOnce)
{
    COpenGLWidget widget;
    CEventCounts events(widget);
    widget.SetRotationX(90);
    widget.SetRotationX(90);
    EXPECT_NEAR(widget.GetRotationX(), 90.0f, 1e-4f);
    // A NaN compares unequal to everything, so a plain "has it changed" test would let it through;
    // the angle must stay 0 with no event.
    widget.SetRotationY(std::nanf(""));
    EXPECT_EQ(widget.GetRotationY(), 0.0f) << "a NaN changes nothing";
    widget.SetTranslationZ(-4);
    widget.SetScaleX(2);
    widget.SetXRatio(2);
    EXPECT_EQ(widget.GetXRatio(), 2.0f) << "the ratio is the scale";
    // One event for z and one for rotation x: the repeated 90, the NaN and the scale changes add
    // nothing.
    EXPECT_EQ(events.Counts(), "0011000") << "tx ty tz rx ry rz capture";
}

TEST_F(COpenGLWidgetTest, ResetViewRestoresTheDefaultsAndAnnouncesAllSix)
{
    COpenGLWidget widget;
    widget.SetDefaultTranslationZ(-6);
    widget.SetDefaultRotationY(30);
    {
        CEventCounts events(widget);
        widget.SetDefaultTranslationX(1);
        EXPECT_EQ(events.Counts(), "0000000") << "defaults are silent";
        widget.ResetView();
        // All six fire although only three defaults were changed, so listeners cannot take an
        // event as proof of a new value.
        EXPECT_EQ(events.Counts(), "1111110");
    }
    EXPECT_EQ(widget.GetTranslationZ(), -6.0f);
    EXPECT_NEAR(widget.GetRotationY(), 30.0f, 1e-4f);
    widget.SetTranslationY(3);
    // Takes the current viewpoint, y = 3 included, as the defaults; the later 0 is then undone by
    // the reset.
    widget.RecordDefaultView();
    widget.SetTranslationY(0);
    widget.ResetView();
    EXPECT_EQ(widget.GetTranslationY(), 3.0f) << "the recorded viewpoint is the new default";
}

TEST_F(COpenGLWidgetTest, WheelMovesTheSceneWithinItsDepthAndShiftMakesFineSteps)
{
    COpenGLWidget widget;
    GUI::IMouseTarget* mouse = widget.GetMouseTarget();
    CEventCounts events(widget);
    mouse->OnMouseWheel(CWheel(10, false));
    EXPECT_FLOAT_EQ(widget.GetTranslationZ(), -3.0f);
    // The same delta of 10 now moves z by 0.3, a tenth of the step without Shift.
    mouse->OnMouseWheel(CWheel(10, true));
    EXPECT_FLOAT_EQ(widget.GetTranslationZ(), -3.3f);
    mouse->OnMouseWheel(CWheel(100, false));
    EXPECT_FLOAT_EQ(widget.GetTranslationZ(), -10.0f) << "never below -10";
    mouse->OnMouseWheel(CWheel(1, false));
    // Z changed three times (-3, -3.3, -10), while the fourth wheel event hit the limit and still
    // began a capture.
    EXPECT_EQ(events.Counts(), "0030004")
        << "a step at the limit changes nothing; each is one gesture";
    mouse->OnMouseWheel(CWheel(-1000, false));
    EXPECT_FLOAT_EQ(widget.GetTranslationZ(), 0.0f) << "never beyond 0";
}

TEST_F(COpenGLWidgetTest, ViewGetsAContextFallingBackToFewerSamples)
{
    for (int limit : {-1, 2, 0})
    {
        SCOPED_TRACE(limit);
        // Has to come before Create, since the limit acts when the view's context is chosen.
        OrvexSetOpenGLMaxSamples(limit);
        COpenGLWidget widget;
        Create(widget);
        ASSERT_NE(widget.GetOpenGLContext(), nullptr);
        EXPECT_GT(std::string(widget.GetGLVendor()).size(), 0u);
        EXPECT_GT(std::string(widget.GetGLVersion()).size(), 0u);
        window->displayIfNeeded(); // binds the context to the view at its first lockFocus
        EXPECT_EQ(NSOpenGLContext::currentContext(), nullptr) << "no context stays current";
        // Drawing leaves no context current, so the query below needs the widget's context made
        // current first.
        widget.MakeCurrentContext();
        // Starts at a value GL would not report, so a query that writes nothing cannot pass for 0
        // samples.
        GLint samples = -1;
        glGetIntegerv(GL_SAMPLES, &samples);
        COpenGLWidgetBase::ClearCurrentContext();
        if (limit == 0)
        {
            EXPECT_EQ(samples, 0) << "the last format has no multisampling";
        }
        else
        {
            // Without a limit at least 4 samples are expected; under a limit of 2, at least 2.
            EXPECT_GE(samples, limit == -1 ? 4 : 2);
        }
        widget.DestroySystemObject();
    }
}

TEST_F(COpenGLWidgetTest, DragRotatesPansOrDoesNothingAsTheGestureSays)
{
    COpenGLWidget widget;
    Create(widget);
    window->displayIfNeeded();
    widget.SetTranslationZ(-5);
    GUI::IMouseTarget* mouse = widget.GetMouseTarget();

    {
        CEventCounts events(widget);
        mouse->OnRightButtonDown(CMouse(100, 50));
        mouse->OnMouseDrag(CMouse(150, 50));
        // The six viewpoint events come from the reset and the seventh from the press. The move of
        // 50 pixels that follows must add nothing.
        EXPECT_EQ(events.Counts(), "1111111") << "a right click resets and does not start a drag";
    }
    // The reset replaced the earlier depth, so it is set again, before the new counters exist and
    // can count it.
    widget.SetTranslationZ(-5);
    {
        CEventCounts events(widget);
        mouse->OnLeftButtonDown(CMouse(100, 50));
        // The pointer has not moved, so there is no direction from which to derive a rotation
        // axis.
        mouse->OnMouseDrag(CMouse(100, 50));
        EXPECT_EQ(events.Counts(), "0000001") << "no movement: no axis, nothing turns";
        mouse->OnMouseDrag(CMouse(130, 50));
        EXPECT_EQ(events.Counts(), "0001111") << "a turn announces all three rotations";
        // The angles are those of the matrix handed to GL as stored, which GL applies transposed:
        // turning the scene positively about y stores a negative angle.
        EXPECT_LT(widget.GetRotationY(), -1.0f) << "dragging right turns the scene about y";
        EXPECT_NEAR(widget.GetRotationX(), 0.0f, 1e-3f);
        // Control goes down at the last drag position, so the pan starts without a jump. The next
        // event moves 20 right and 10 up, and y shrinks upward in mouse coordinates.
        mouse->OnMouseDrag(CMouse(130, 50, true));
        mouse->OnMouseDrag(CMouse(150, 40, true));
        EXPECT_GT(widget.GetTranslationX(), 0.0f) << "Control pans right";
        EXPECT_GT(widget.GetTranslationY(), 0.0f) << "and up";
        mouse->OnLeftButtonUp(CMouse(150, 40));
        EXPECT_FALSE(widget.GetCapture().IsCaptured());
    }
}

TEST_F(COpenGLWidgetTest, DragOnAOnePixelViewChangesNothingButFollowsThePointer)
{
    COpenGLWidget widget;
    Create(widget, 1, 100);
    window->displayIfNeeded();
    GUI::IMouseTarget* mouse = widget.GetMouseTarget();
    CEventCounts events(widget);
    mouse->OnLeftButtonDown(CMouse(0, 10));
    mouse->OnMouseDrag(CMouse(0, 60));
    EXPECT_EQ(events.Counts(), "0000001");
    // With a normal size a drag could turn the scene again. The pointer is still at (0, 60), so
    // nothing happens; had the last position stayed at (0, 10), this would count as a move of 50.
    widget.SetSize(Core::C2DPoint(200, 100));
    mouse->OnMouseDrag(CMouse(0, 60));
    EXPECT_EQ(events.Counts(), "0000001") << "the last position moved with the pointer before";
    mouse->OnLeftButtonUp(CMouse(0, 60));
}

TEST_F(COpenGLWidgetTest, ViewerDrawsItsObjectIntoTheWindowAndRedrawsWhenItChanges)
{
    // The pointer is kept so that the object can be hidden later, behind the viewer's back.
    auto* square = new CSquare();
    CGUI3DObjectViewer viewer(square);
    viewer.SetTranslationZ(-3);
    Create(viewer);
    window->displayIfNeeded();
    // Content view 300 x 200; the widget's view is 200 x 100 at its top-left corner. The square
    // fills the middle of the view.
    EXPECT_EQ(Pixel(100, 50)[2], 255) << "red in the middle";
    EXPECT_EQ(Pixel(100, 50)[3], 255);
    EXPECT_EQ(Pixel(5, 5)[3], 0) << "clear outside the square";
    // Equal blue and red bytes are enough to tell grey from the square's pure red.
    EXPECT_EQ(Pixel(100, 150)[0], Pixel(100, 150)[2]) << "outside the view: the window's grey";

    // Nothing here marks the view for redrawing. displayIfNeeded draws only what is marked, so the
    // object's change event has to reach the viewer and do it.
    square->SetVisible(false);
    window->displayIfNeeded();
    EXPECT_EQ(Pixel(100, 50)[3], 0) << "the hidden object is gone after the redraw it asked for";
    viewer.DestroySystemObject();
}

} // namespace
