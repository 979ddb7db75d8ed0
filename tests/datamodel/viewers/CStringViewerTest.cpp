/*
 * Checks a viewer that shows a string source's text and a control that also edits it. The text is
 * read from the source, whose changes the viewer relays to its own listeners. The control writes
 * to the source and gets the new text back the same way. Connect switches to another source and
 * announces a change only if the texts differ.
 */
#include "datamodel/Controls/CStringViewer.h"
#include "datamodel/Controls/CStringControl.h"
#include "datamodel/Objects/CCaptureString.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::Controls::CStringControl;
using Orvex::DataModel::Controls::CStringViewer;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Gives a source its text on construction, before a viewer is attached. It must be declared ahead
// of the viewer that reads from it.
struct TextSource
{
    explicit TextSource(const char* text) { source.SetValue(text); }

    CCaptureString source;
};

} // namespace

TEST(CStringViewerTest, RepointingAnnouncesOnlyARealChangeOfText)
{
    TextSource first("abc");
    TextSource same("abc");
    TextSource empty("");
    CStringViewer viewer(first.source);
    CScopedListener changed(viewer.GetValueChangedEventProvider());
    // Another object with an equal text is no change to a listener, yet the viewer must already
    // point at it: both infos are compared by address.
    viewer.Connect(same.source);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(&viewer.GetInfo(), &same.source.GetInfo());
    EXPECT_EQ(&viewer.GetObjectInfo(), &same.source.GetObjectInfo());
    viewer.Connect(empty.source);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(std::string(viewer.GetValue()), "");
    // The old sources are no longer heard.
    first.source.SetValue("x");
    same.source.SetValue("y");
    EXPECT_EQ(changed.count, 1);
}

TEST(CStringViewerTest, ReadsThroughAndRelaysEachChangeOfTheSource)
{
    TextSource text("one");
    CStringViewer viewer(text.source);
    CScopedListener changed(viewer.GetValueChangedEventProvider());
    text.source.SetValue("two");
    EXPECT_EQ(std::string(viewer.GetValue()), "two");
    // Setting an equal text doesn't notify, so three calls give two changes.
    text.source.SetValue("two");
    text.source.SetValue("three");
    EXPECT_EQ(changed.count, 2);
}

TEST(CStringViewerTest, ViewerHasItsOwnCaptureStateAndTheControlPassesCapturesOnOnce)
{
    TextSource text("t");
    CStringViewer viewer(text.source);
    text.source.BeginCapture();
    EXPECT_TRUE(text.source.IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured());
    text.source.EndCapture();

    CStringControl control(text.source);
    CScopedListener begun(control.GetBeginCaptureEventProvider());
    CScopedListener ended(control.GetEndCaptureEventProvider());
    CScopedListener sourceBegun(text.source.GetBeginCaptureEventProvider());
    // Ending a capture that was not begun must announce nothing.
    control.EndCapture();
    EXPECT_EQ(ended.count, 0);
    control.BeginCapture();
    // Captures don't nest: the second begin is ignored by control and source, so the single end
    // below releases both.
    control.BeginCapture();
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(text.source.IsCaptured());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(sourceBegun.count, 1);
    control.EndCapture();
    EXPECT_FALSE(text.source.IsCaptured());
    EXPECT_EQ(ended.count, 1);
}

TEST(CStringViewerTest, ControlWritesItsSourceAndTheTextComesBackThroughIt)
{
    TextSource first("a");
    TextSource second("b");
    CStringControl control(first.source);
    CScopedListener changed(control.GetValueChangedEventProvider());
    control.SetValue("edited");
    EXPECT_EQ(std::string(first.source.GetValue()), "edited");
    EXPECT_EQ(std::string(control.GetValue()), "edited");
    // One write gives one announcement: it comes back through the source, and the control must not
    // add its own.
    EXPECT_EQ(changed.count, 1);
    control.Connect(second.source);
    // The text goes from "edited" to "b", so connecting counts as the second change. Later writes
    // reach only the new source.
    EXPECT_EQ(changed.count, 2);
    control.SetValue("again");
    EXPECT_EQ(std::string(second.source.GetValue()), "again");
    EXPECT_EQ(std::string(first.source.GetValue()), "edited");
}
