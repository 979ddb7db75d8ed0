/*
 * Exercises the capture value wrappers that expose a widget's mouse-over state, opacity and focus
 * as float values. Each wrapper is built from an object, pointers to its accessor methods and the
 * widget's change event provider. Reads and writes go through those accessors, and a change event
 * of the widget is passed on by the wrapper's own value-changed provider, where a counting
 * listener waits.
 */
#include "gui/GUICaptureValueWrapperInstances.h"
#include "tests/gui/native/CTestWidget.h"

#include "core/Core/TCommand.h"
#include "gui/IWidgetBase.h"

#include <gtest/gtest.h>

using namespace Orvex;
using GUI::CWidgetBaseMouseOverCaptureValueWrapper;
using GUI::IWidgetBase;

namespace
{

struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};

TEST(GUICaptureValueWrappersTest, MouseOverIsReadAsABooleanAndAnnouncedByTheWidget)
{
    GUITest::CTestWidget widget;
    CWidgetBaseMouseOverCaptureValueWrapper mouseOver(&widget, &IWidgetBase::IsMouseOver,
                                                      &widget.GetMouseOverChangedEventProvider(),
                                                      nullptr, nullptr);
    CCounter counter;
    Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    mouseOver.GetValueChangedEventProvider().AddListener(&listener);

    EXPECT_EQ(mouseOver.GetValue(), 0.0f);
    // Changing the flag and announcing it are separate steps on the test widget; together they
    // reach the listener once.
    widget.SetMouseOverFlag(true);
    widget.NotifyMouseOverChanged();
    EXPECT_EQ(mouseOver.GetValue(), 1.0f);
    EXPECT_EQ(counter.count, 1);

    // Once disconnected, the wrapper no longer forwards the widget's event, so the count stays at
    // 1, and reading gives the default from its info.
    mouseOver.Disconnect();
    widget.NotifyMouseOverChanged();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(mouseOver.GetValue(), mouseOver.GetInfo().GetDefault());
    mouseOver.GetValueChangedEventProvider().RemoveListener(&listener);
    EXPECT_STREQ(GUI::kMouseOverIdentifierSuffix, ".mouse_over");
}

TEST(GUICaptureValueWrappersTest, OpacityAndFocusReadAndWriteThroughTheObject)
{
    GUITest::CTestWidget widget;
    GUI::CObjectOpacityCaptureValueWrapper opacity(
        &widget, &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity, nullptr, nullptr,
        &widget.GetOpacityChangedEventProvider(), nullptr, nullptr);
    GUI::CObjectFocusCaptureValueWrapper focus(
        &widget, &GUI::IObject::HasFocus, &GUI::IObject::SetFocus, nullptr, nullptr,
        &widget.GetFocusChangedEventProvider(), nullptr, nullptr);
    CCounter counter;
    Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    opacity.GetValueChangedEventProvider().AddListener(&listener);

    EXPECT_EQ(opacity.GetValue(), 1.0f);
    opacity.SetValue(0.25f);
    EXPECT_EQ(widget.GetOpacity(), 0.25f);
    EXPECT_EQ(opacity.GetValue(), 0.25f);
    EXPECT_EQ(counter.count, 1);
    opacity.SetValue(7.0f); // the widget clamps; the wrapper reads back what it stored
    EXPECT_EQ(opacity.GetValue(), 1.0f);

    // Without a view nothing takes the focus.
    focus.SetValue(1.0f);
    EXPECT_EQ(focus.GetValue(), 0.0f);
    // The listener is declared after the wrapper and so destroyed before it; taking it off first
    // leaves no pointer to a dead command in the provider.
    opacity.GetValueChangedEventProvider().RemoveListener(&listener);
    EXPECT_STREQ(GUI::kOpacityIdentifierSuffix, ".opacity");
    EXPECT_STREQ(GUI::kFocusIdentifierSuffix, ".focus");
}

} // namespace
