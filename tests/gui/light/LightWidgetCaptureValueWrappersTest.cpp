/*
 * Checks how a float parameter drives the visibility of a widget in a layout cell. The wrapper
 * reads and writes through the two cell methods it is given, while its description supplies the
 * name, default and texts. The cell keeps the wanted visibility apart from what the widget shows,
 * so a hidden group can overrule it without losing the value.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamInfo.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "gui/LightWidgetCaptureValueWrapperInstances.h"
#include "layout/CLayoutOptions.h"
#include "layout/ELayoutType.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;
using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::Layout::CGroupLayoutCell;
using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::kRowLayout;

TEST(LightWidgetCaptureValueWrappersTest, CellVisibilityIsABooleanParameterShownAsHideOrShow)
{
    CLog log;
    CTestLightWidget widget("w", &log, 10, 10);
    CGroupLayoutCell group(0, 0, 0, 0, 0, kRowLayout);
    CLightWidgetLayoutCell* cell = new CLightWidgetLayoutCell(&widget, 0, 0, 0, kRowLayout);
    group.AddCell(cell, CLayoutOptions(), 1);
    CLightWidgetLayoutCellVisibleCaptureValueWrapper visible(
        cell, &CLightWidgetLayoutCell::IsWidgetVisible, &CLightWidgetLayoutCell::SetWidgetVisible,
        nullptr, nullptr, nullptr, nullptr, nullptr);

    // The creator's description: boolean, 0 to 1, default the value at creation.
    CParamInfo description;
    description.SetType(0);
    description.SetName(kLightWidgetCellVisibleIdentifier);
    description.SetMax(1.0f);
    description.SetDefault(visible.GetValue());
    description.SetValueToText(new CEnumToText(kLightWidgetCellVisibleTexts, 0), 1);
    visible.GetInfo().CopyFrom(description);

    EXPECT_EQ(visible.GetValue(), 1.0f);
    EXPECT_STREQ(visible.GetInfo().GetName(), "visible");
    // ValueToText() hands back an array through this pointer, and the caller has to release it
    // with delete[] before using the pointer again.
    char* text = nullptr;
    visible.GetInfo().GetValueToText()->ValueToText(0.0f, text);
    EXPECT_STREQ(text, "Hide");
    delete[] text;
    visible.GetInfo().GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ(text, "Show");
    delete[] text;

    visible.SetValue(0.0f);
    EXPECT_FALSE(cell->IsWidgetVisible());
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_EQ(visible.GetValue(), 0.0f);
    // One half already counts as shown. This also makes the NaN below a real change, from shown to
    // hidden.
    visible.SetValue(0.5f);
    EXPECT_TRUE(widget.IsVisible());
    visible.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(cell->IsWidgetVisible());

    // Shown again inside a hidden group: the flag is stored, the widget stays hidden.
    group.SetVisible(false);
    visible.SetValue(1.0f);
    // The value comes from the cell's flag, not from the widget, so 1 and a hidden widget go
    // together.
    EXPECT_EQ(visible.GetValue(), 1.0f);
    EXPECT_FALSE(widget.IsVisible());
}
