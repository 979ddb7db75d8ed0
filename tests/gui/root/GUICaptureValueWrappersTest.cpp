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
    widget.SetMouseOverFlag(true);
    widget.NotifyMouseOverChanged();
    EXPECT_EQ(mouseOver.GetValue(), 1.0f);
    EXPECT_EQ(counter.count, 1);

    mouseOver.Disconnect();
    widget.NotifyMouseOverChanged();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(mouseOver.GetValue(), mouseOver.GetInfo().GetDefault());
    mouseOver.GetValueChangedEventProvider().RemoveListener(&listener);
    EXPECT_STREQ(GUI::kMouseOverIdentifierSuffix, ".mouse_over");
}

} // namespace
