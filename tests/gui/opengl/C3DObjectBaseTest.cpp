/*
 * Checks how 3D objects report changes and how a tree of them is drawn. A recording object logs
 * its name and the translation in force, and a counter fed by the change event shows which setters
 * notify and whether a child's change reaches the root. Drawing needs a current GL context; the
 * notification test does without one.
 */
#include "OpenGLTestSupport.h"

#include "core/Core/TCommand.h"
#include "gui/OpenGL/C3DObjectBase.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::GUI::OpenGL;

namespace
{

// Kept outside the objects because the parent deletes its children, and the counts are read after
// that.
std::vector<std::string> drawn;
int deleted = 0;

// Records its drawing with the x translation in force at that moment.
class CRecordingObject : public C3DObjectBase
{
public:
    explicit CRecordingObject(std::string name) : name(std::move(name)) {}
    ~CRecordingObject() override { ++deleted; }
    // Lets a test stand in for a change of the object's data, which is announced only while the
    // object is visible.
    void DataChanged() { NotifyChangedIfVisible(); }

protected:
    void DrawContent() override
    {
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // GL stores matrices by column, so element 12 is the x translation. It is cut to an
        // integer to keep the logged names short, as in "a@12".
        drawn.push_back(name + "@" + std::to_string(static_cast<int>(m[12])));
    }

private:
    std::string name;
};

class CCounter
{
public:
    void Count() { ++count; }
    int count = 0;
};

struct C3DObjectFixture : ::testing::Test
{
    // The log and the deletion count are globals, so without this reset one test's entries would
    // leak into the next.
    void SetUp() override
    {
        drawn.clear();
        deleted = 0;
    }
    CCounter counter;
    // Holds the counter's address, so it is declared after the counter and destroyed before it.
    Core::TCommand<CCounter> listener{&counter, &CCounter::Count};
};

TEST_F(C3DObjectFixture, HiddenObjectsKeepQuietAboutDataAndOpacityButNotVisibilityOrPosition)
{
    CRecordingObject object("o");
    object.GetChangedEventProvider().AddListenerRef(&listener);
    // The counts in this test are cumulative; the counter is never reset between steps.
    object.SetOpacity(0.5f);
    object.SetOpacity(0.5f);
    EXPECT_EQ(counter.count, 1) << "the same opacity twice notifies once";
    object.SetVisible(false);
    EXPECT_EQ(counter.count, 2) << "hiding notifies";
    object.SetOpacity(0.2f);
    object.DataChanged();
    EXPECT_EQ(counter.count, 2) << "a hidden object's opacity and data need no redraw";
    EXPECT_FLOAT_EQ(object.GetOpacity(), 0.2f) << "the opacity is still stored";
    object.SetPosition(1, 2, 3);
    EXPECT_EQ(counter.count, 3) << "a position change notifies even when hidden";
    object.SetVisible(true);
    EXPECT_EQ(counter.count, 4) << "showing notifies";
    object.DataChanged();
    EXPECT_EQ(counter.count, 5);
    object.GetChangedEventProvider().RemoveListener(&listener);
}

TEST_F(C3DObjectFixture, ChildrenAreDrawnInOrderInsideTheParentsTranslationAndOwned)
{
    {
        // Declared before the root so that it is destroyed after it, which keeps the context
        // current while the tree exists.
        CCurrentGLContext gl;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        C3DCompositeObject root;
        root.GetChangedEventProvider().AddListenerRef(&listener);
        // Allocated with new and never deleted here, because AddChild hands ownership to the
        // parent.
        auto* a = new CRecordingObject("a");
        auto* b = new CRecordingObject("b");
        root.AddChild(a);
        a->AddChild(b);
        EXPECT_EQ(counter.count, 2)
            << "adding notifies, and b's arrival reaches the root through a";
        a->SetPosition(2, 0, 0);
        b->SetPosition(3, 0, 0);
        root.SetPosition(10, 0, 0);
        EXPECT_EQ(counter.count, 5) << "each position change climbs to the root";
        root.Draw();
        // Translations add up along the tree: 10 + 2 = 12 for a, then 12 + 3 = 15 for b. The
        // parent's content comes before its child's.
        EXPECT_EQ(drawn, (std::vector<std::string>{"a@12", "b@15"}));

        drawn.clear();
        b->SetVisible(false);
        root.Draw();
        EXPECT_EQ(drawn, (std::vector<std::string>{"a@12"})) << "a hidden child is skipped";
        drawn.clear();
        // b is made visible again, so its absence can only come from hiding a.
        b->SetVisible(true);
        a->SetVisible(false);
        root.Draw();
        EXPECT_TRUE(drawn.empty()) << "hiding a parent hides its children";

        counter.count = 0;
        a->SetVisible(true);
        b->DataChanged();
        EXPECT_EQ(counter.count, 2) << "a child's data change climbs to the root";
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // The matrix was loaded as identity before the root existed, so a leftover translation
        // would show here as 10 or more.
        EXPECT_FLOAT_EQ(m[12], 0.0f) << "drawing leaves the matrix as it found it";
        root.GetChangedEventProvider().RemoveListener(&listener);
    }
    // Leaving the block destroys the root, which deletes a, which in turn deletes b.
    EXPECT_EQ(deleted, 2) << "the parent deletes its children";
}

} // namespace
