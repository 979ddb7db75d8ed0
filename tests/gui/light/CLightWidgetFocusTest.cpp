/*
 * Checks how light widgets gain, show and lose the keyboard focus and the mouse capture. A widget
 * asks the input manager of its tree for the focus, and the manager's fake keeps the current
 * holder in plain fields that the tests read and set. The resulting state change reaches listeners
 * through the widget's event providers. The later tests take widgets out of the tree, or destroy
 * them, while they or their descendants hold focus or capture, and check that no pointer to them
 * stays behind.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;

namespace
{

struct CHosted
{
    // The child is allocated with new because the root takes ownership of it through the flag 1 in
    // AddChild; a test that removes the child has to delete it itself.
    CHosted() : root("root", &log, 100, 100), child(new CTestLightWidget("child", &log, 10, 10))
    {
        root.SetHost(&host, &input);
        root.AddChild(child, 1);
    }

    // The log, host and input manager are declared before the root, so they are destroyed after it
    // and are still there while the root destroys its children.
    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root;
    CTestLightWidget* child;
};

// Logs the values a state takes.
class CStateRecorder
{
public:
    explicit CStateRecorder(Orvex::Core::TIValue<IWidgetBase::EWidgetState>& state)
        : state(state), command(this, &CStateRecorder::Record)
    {
        // The listener is a member of this object, so the destructor has to take it off again. A
        // recorder must therefore be declared after the tree, to go while the state still exists.
        state.GetValueChangedEventProvider().AddListener(&command);
    }
    ~CStateRecorder() { state.GetValueChangedEventProvider().RemoveListener(&command); }

    std::vector<int> values;

private:
    void Record() { values.push_back(static_cast<int>(state.GetValue())); }

    Orvex::Core::TIValue<IWidgetBase::EWidgetState>& state;
    Orvex::Core::TCommand<CStateRecorder> command;
};

} // namespace

TEST(CLightWidgetFocusTest, StateFollowsEnabledFocusAndMouseOverWithMouseOverWinning)
{
    CHosted tree;
    CStateRecorder states(tree.child->GetState());
    CFakeMouseEvent at(C2DPoint(1, 1));

    tree.child->SetFocus(true);                         // 2 focused
    tree.child->GetMouseDispatcher()->OnMouseEnter(at); // 3 mouse over, focus kept
    tree.child->GetMouseDispatcher()->OnMouseEnter(at); // no change
    tree.child->SetEnabled(false);                      // 0 disabled
    tree.child->SetEnabled(true);                       // 3 again
    tree.child->GetMouseDispatcher()->OnMouseLeave(at); // 2 focused
    tree.child->SetFocus(false);                        // 1 normal
    // Disabled (0) wins over mouse over (3), which wins over focused (2) and normal (1). The focus
    // survives the disabling, since leaving with the mouse afterwards gives 2 and not 1. The
    // second enter adds no entry because the value stays 3.
    EXPECT_EQ(states.values, (std::vector<int>{2, 3, 0, 3, 2, 1}));
    EXPECT_TRUE(tree.child->IsEnabled());
    EXPECT_FALSE(tree.child->HasFocus());
}

TEST(CLightWidgetFocusTest, SetFocusGoesThroughTheInputManager)
{
    CHosted tree;
    CCounter focusChanged(tree.child->GetFocusChangedEventProvider());
    tree.child->SetFocus(true);
    EXPECT_EQ(tree.input.focus, tree.child);
    EXPECT_TRUE(tree.child->HasFocus());
    EXPECT_EQ(focusChanged.count, 1);
    // Only the focused widget can give the focus away.
    tree.root.SetFocus(false);
    EXPECT_EQ(tree.input.focus, tree.child);
    tree.root.SetFocus(true);
    EXPECT_EQ(tree.input.focus, &tree.root);
    // One event for gaining the focus and one for losing it to the root; the refused call on the
    // root added none.
    EXPECT_EQ(focusChanged.count, 2);
    EXPECT_EQ(tree.child->GetState().GetValue(), IWidgetBase::Normal);

    CLog log;
    CTestLightWidget loose("loose", &log, 1, 1);
    loose.SetFocus(true); // without an input manager nothing happens
    EXPECT_FALSE(loose.HasFocus());
}

TEST(CLightWidgetFocusTest, FocusOnMouseOverSetWhileOverTakesTheFocus)
{
    CHosted tree;
    CFakeMouseEvent at(C2DPoint(1, 1));
    tree.child->GetMouseDispatcher()->OnMouseEnter(at);
    EXPECT_FALSE(tree.child->HasFocus());
    // The mouse is already inside, so no further enter event will come; switching the option on
    // has to take the focus at once.
    tree.child->SetFocusOnMouseOver(true);
    EXPECT_TRUE(tree.child->IsFocusOnMouseOver());
    EXPECT_TRUE(tree.child->HasFocus());
}

TEST(CLightWidgetFocusTest, DestroyingTheFocusAndCaptureHolderReleasesBoth)
{
    CHosted tree;
    CTestLightWidget* grandchild = new CTestLightWidget("grandchild", &tree.log, 5, 5);
    tree.child->AddChild(grandchild, 1);
    grandchild->SetFocus(true);
    // The capture is written straight into the fake, as this test is about its release and not
    // about how a widget obtains it.
    tree.input.capture = grandchild;
    CCounter rootFocus(tree.root.GetFocusChangedEventProvider());

    // Focus and capture lie with the grandchild, not with the removed child, so the whole leaving
    // subtree has to be searched. RemoveChild hands ownership back, hence the delete below.
    tree.root.RemoveChild(tree.child); // the subtree leaves the tree
    EXPECT_EQ(tree.input.focus, nullptr);
    EXPECT_EQ(tree.input.capture, nullptr);
    delete tree.child;

    CTestLightWidget* other = new CTestLightWidget("other", &tree.log, 5, 5);
    tree.root.AddChild(other, 1);
    other->SetFocus(true);
    tree.input.capture = other;
    tree.root.RemoveAllChildren(); // destroys it
    EXPECT_EQ(tree.input.focus, nullptr);
    EXPECT_EQ(tree.input.capture, nullptr);
    // The focus is dropped, not passed up: the root gets no focus event in either case.
    EXPECT_EQ(rootFocus.count, 0);
}

TEST(CLightWidgetFocusTest, DestroyingAFocusedWidgetNotifiesNoneOfItsListeners)
{
    CHosted tree;
    tree.child->SetFocus(true);
    int calls = 0;
    // The command is not taken off the providers again, because they are gone with the child by
    // the end of the test. It only has to outlive RemoveAllChildren, where a wrong notification
    // would reach it.
    struct CCall : Orvex::Core::ICommand
    {
        explicit CCall(int& calls) : calls(calls) {}
        void Execute() override { ++calls; }
        int& calls;
    } call(calls);
    tree.child->GetFocusChangedEventProvider().AddListener(&call);
    tree.child->GetState().GetValueChangedEventProvider().AddListener(&call);
    CTestLightWidget* grandchild = new CTestLightWidget("grandchild", &tree.log, 5, 5);
    tree.child->AddChild(grandchild, 1);
    tree.input.capture = grandchild;
    tree.root.RemoveAllChildren(); // the owned child goes while it holds the focus
    EXPECT_EQ(tree.input.focus, nullptr);
    EXPECT_EQ(tree.input.capture, nullptr);
    // Both the focus event and the state event would count here, so 0 means that the release of
    // the focus runs without telling listeners of a widget that is being destroyed.
    EXPECT_EQ(calls, 0);
}

TEST(CLightWidgetFocusTest, BringToFrontKeepsFocusAndCapture)
{
    CHosted tree;
    CTestLightWidget* other = new CTestLightWidget("other", &tree.log, 10, 10);
    tree.root.AddChild(other, 1);
    tree.child->SetFocus(true);
    tree.input.capture = tree.child;
    // With a sibling added after it, the child really has to change its place in the list. That
    // move must not count as leaving the tree, or focus and capture would be released.
    tree.child->BringToFront();
    EXPECT_EQ(tree.input.focus, tree.child);
    EXPECT_EQ(tree.input.capture, tree.child);
}

TEST(CLightWidgetFocusTest, FocusAndCaptureOutsideTheLeavingSubtreeStay)
{
    CHosted tree;
    CTestLightWidget* other = new CTestLightWidget("other", &tree.log, 10, 10);
    tree.root.AddChild(other, 1);
    other->SetFocus(true);
    tree.input.capture = &tree.root;
    // The answer 1 says the root owned the child and the caller now does. The sibling holds the
    // focus and the root the capture, both outside the removed subtree, so neither is touched.
    EXPECT_EQ(tree.root.RemoveChild(tree.child), 1);
    delete tree.child;
    EXPECT_EQ(tree.input.focus, other);
    EXPECT_EQ(tree.input.capture, &tree.root);
}

TEST(CLightWidgetFocusTest, RootNeverAsksTheKeeperItWasGivenWhenItLeavesOrGoes)
{
    // Stands for the keeper of a host that is already gone: any call to it fails the test.
    struct CGoneKeeper : public IInputManager
    {
        ILightWidget* SetFocus(ILightWidget*) override { return Fail(); }
        ILightWidget* GetFocus() const override { return Fail(); }
        ILightWidget* SetCapture(ILightWidget*) override { return Fail(); }
        ILightWidget* GetCapture() const override { return Fail(); }
        bool IsCaptured(ILightWidget*) const override { return Fail() != nullptr; }
        // Each override ends up here. ADD_FAILURE does not stop the test, so a null answer lets
        // the rest run on.
        ILightWidget* Fail() const
        {
            ADD_FAILURE() << "the keeper was asked";
            return nullptr;
        }
    } gone;

    CLog log;
    CTestLightWidget parent("parent", &log, 100, 100);
    CTestLightWidget* root = new CTestLightWidget("root", &log, 10, 10);
    root->AddChild(new CTestLightWidget("child", &log, 5, 5), 1);
    // Only the keeper is given and the host is null, so a call to the keeper can come from nothing
    // but the widget's own clean-up.
    root->SetHost(nullptr, &gone);
    // Flag 0 leaves the root owned by the test, which deletes it at the end.
    parent.AddChild(root, 0); // the root becomes a child elsewhere
    EXPECT_EQ(root->GetInputManager(), nullptr);
    parent.RemoveChild(root);
    // The keeper is set again so that destruction, too, is tried on a root that holds one.
    root->SetHost(nullptr, &gone);
    delete root; // and a root goes with its children
}
