/*
 * Drives capture-value wrappers, which expose one getter and setter pair of a layout object as a
 * float, and checks both directions of the conversion. Each test builds a small cell tree or a
 * bare options object, binds a wrapper to it by member pointers, writes floats through SetValue,
 * then compares the stored value, the float read back and, in most tests, the resulting geometry.
 * Expected positions and sizes are read straight after a write, so the groups need updates enabled
 * first. Change notifications are counted on the wrapper's own provider, whose behaviour depends
 * on whether the wrapped object's provider was passed in.
 */
#include "core/Core/C2DRectangle.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CLayoutOptions.h"
#include "layout/LayoutCaptureValueWrapperInstances.h"
#include "tests/layout/LayoutTestCells.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using Orvex::Core::C2DRectangle;
using Orvex::Layout::CGroupLayoutCell;
using Orvex::Layout::CGroupLayoutCellHAlignCaptureValueWrapper;
using Orvex::Layout::CGroupLayoutCellIntCaptureValueWrapper;
using Orvex::Layout::CGroupLayoutCellSpacingCaptureValueWrapper;
using Orvex::Layout::CGroupLayoutCellTypeCaptureValueWrapper;
using Orvex::Layout::CGroupLayoutCellVAlignCaptureValueWrapper;
using Orvex::Layout::CLayoutCellBoolCaptureValueWrapper;
using Orvex::Layout::CLayoutOptions;
using Orvex::Layout::CLayoutOptionsFloatCaptureValueWrapper;
using Orvex::Layout::CLayoutOptionsHAlignCaptureValueWrapper;
using Orvex::Layout::CLayoutOptionsVAlignCaptureValueWrapper;
using Orvex::Layout::IGroupLayoutCell;
using Orvex::Layout::ILayoutCell;
using Orvex::Layout::ILayoutOptions;
using Orvex::Layout::kColumnLayout;
using Orvex::Layout::kLayerStackLayout;
using Orvex::Layout::kRowLayout;
using Orvex::Layout::Tests::CFakeLayoutCell;
using Orvex::Layout::Tests::CNotifyCounter;

namespace
{

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A row of one leaf, laid out, with updates enabled.
struct CLaidOutRow
{
    // The row starts with zero margins and size, so any offset or extra width a test later sees
    // comes from the value it wrote or from the 10 by 10 leaf.
    CLaidOutRow() : row(0, 0, 0, 0, 0, kRowLayout), leaf(new CFakeLayoutCell(10, 10))
    {
        // AddCell returns the options held for this child. Tests wrap that pointer, because it is
        // the one the row's layout belongs to, not the temporary passed in.
        options = row.AddCell(leaf, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
        row.SetArea(C2DRectangle(0, 0, 0, 0));
        // Enabled last, once the child and area are set. From here on a changed property moves the
        // cells at once, which the tests rely on by calling no layout step of their own.
        row.SetUpdatesEnabled(true);
    }

    CGroupLayoutCell row;
    // Both this pointer and options are only borrowed for the tests to look through; the struct
    // deletes neither.
    CFakeLayoutCell* leaf;
    ILayoutOptions* options;
};

} // namespace

TEST(LayoutCaptureValueWrappersTest, AlignmentOptionsAreReadAsEnumerationsAndWrittenAsIntegers)
{
    CLayoutOptions options;
    // The sixth argument is the event provider of the wrapped object. Given it, the wrapper passes
    // on that object's changes; given null, as in the margin test, it announces its writes itself.
    CLayoutOptionsHAlignCaptureValueWrapper hAlign(
        &options, &ILayoutOptions::GetHAlign, &ILayoutOptions::SetHAlign, nullptr, nullptr,
        &options.GetOptionsChangedEventProvider(), nullptr, nullptr);
    CLayoutOptionsVAlignCaptureValueWrapper vAlign(
        &options, &ILayoutOptions::GetVAlign, &ILayoutOptions::SetVAlign, nullptr, nullptr,
        &options.GetOptionsChangedEventProvider(), nullptr, nullptr);
    // The counter listens to the wrapper, not to the options, so it sees what a user of the
    // wrapper would see.
    CNotifyCounter changed(hAlign.GetValueChangedEventProvider());
    EXPECT_EQ(hAlign.GetValue(), 1.0f);
    EXPECT_EQ(vAlign.GetValue(), 1.0f);

    struct Case
    {
        float value;
        int stored;
        // Differs from the stored value where a float, with 24 significant bits, cannot hold it:
        // -1 becomes the unsigned 4294967295 and rounds to 4294967296, and INT_MAX, 2147483647,
        // rounds to 2147483648.
        float read;
    };
    // Halves truncate toward zero, NaN gives 0, floats beyond the int range are bounded to it,
    // and a negative alignment reads back as an unsigned enumerator.
    const Case cases[] = {{2.0f, 2, 2.0f},
                          {1.9f, 1, 1.0f},
                          {kNaN, 0, 0.0f},
                          {-1.0f, -1, 4294967296.0f},
                          {5e9f, INT_MAX, 2147483648.0f},
                          {-0.7f, 0, 0.0f}};
    for (const Case& c : cases)
    {
        hAlign.SetValue(c.value);
        EXPECT_EQ(options.GetHAlign(), c.stored) << "h value " << c.value;
        EXPECT_EQ(hAlign.GetValue(), c.read) << "h value " << c.value;
        vAlign.SetValue(c.value);
        EXPECT_EQ(options.GetVAlign(), c.stored) << "v value " << c.value;
        EXPECT_EQ(vAlign.GetValue(), c.read) << "v value " << c.value;
    }
    // The options announce each real change once; the wrapper adds no notification of its own.
    hAlign.SetValue(0.0f);
    // A baseline is needed because the loop above has already raised the count. The stored value
    // is 0 at this point, so the next write of 0 is no change and must not count, while the write
    // of 2 must.
    const int before = changed.count;
    hAlign.SetValue(0.0f);
    EXPECT_EQ(changed.count, before);
    hAlign.SetValue(2.0f);
    EXPECT_EQ(changed.count, before + 1);
}

TEST(LayoutCaptureValueWrappersTest, AlignmentWrapperMovesTheChildInItsGroup)
{
    CGroupLayoutCell column(40, 0, 0, 0, 0, kColumnLayout);
    // Keeps the column 40 wide instead of fitting it to the 10 wide leaf; without spare width
    // every alignment would give the same position.
    column.SetFitWidth(false);
    CFakeLayoutCell* leaf = new CFakeLayoutCell(10, 10);
    ILayoutOptions* options = column.AddCell(leaf, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
    column.SetUpdatesEnabled(true);
    CLayoutOptionsHAlignCaptureValueWrapper hAlign(
        options, &ILayoutOptions::GetHAlign, &ILayoutOptions::SetHAlign, nullptr, nullptr,
        &options->GetOptionsChangedEventProvider(), nullptr, nullptr);
    // Alignment 2 puts the leaf at the right edge, 40 - 10 = 30; alignment 1 below centres it, (40
    // - 10) / 2 = 15.
    hAlign.SetValue(2.0f);
    EXPECT_EQ(leaf->GetPosition().x, 30);
    hAlign.SetValue(1.0f);
    EXPECT_EQ(leaf->GetPosition().x, 15);
}

TEST(LayoutCaptureValueWrappersTest, FlexWrapperPassesFloatsAndIgnoresNaN)
{
    CLaidOutRow laidOut;
    CLayoutOptionsFloatCaptureValueWrapper flex(
        laidOut.options, &ILayoutOptions::GetFlex, &ILayoutOptions::SetFlex, nullptr, nullptr,
        &laidOut.options->GetOptionsChangedEventProvider(), nullptr, nullptr);
    CNotifyCounter changed(flex.GetValueChangedEventProvider());
    flex.SetValue(2.5f);
    EXPECT_EQ(laidOut.options->GetFlex(), 2.5f);
    EXPECT_EQ(flex.GetValue(), 2.5f);
    EXPECT_EQ(changed.count, 1);
    // A float property has no integer step to turn NaN into 0, as happens for alignments and
    // margins. The write is dropped instead: flex stays 2.5 and nothing is announced.
    flex.SetValue(kNaN);
    EXPECT_EQ(laidOut.options->GetFlex(), 2.5f);
    EXPECT_EQ(changed.count, 1);
}

TEST(LayoutCaptureValueWrappersTest, MarginWrappersTruncateAndRelayTheGroupOut)
{
    CLaidOutRow laidOut;
    CGroupLayoutCellIntCaptureValueWrapper hMargin(&laidOut.row, &IGroupLayoutCell::GetHMargin,
                                                   &IGroupLayoutCell::SetHMargin, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
    CGroupLayoutCellIntCaptureValueWrapper vMargin(&laidOut.row, &IGroupLayoutCell::GetVMargin,
                                                   &IGroupLayoutCell::SetVMargin, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
    CNotifyCounter changed(hMargin.GetValueChangedEventProvider());
    // Truncation goes toward zero on both sides: 3.9 gives 3, and -2.7 gives -2 where rounding
    // down would give -3.
    hMargin.SetValue(3.9f);
    vMargin.SetValue(-2.7f);
    EXPECT_EQ(laidOut.row.GetHMargin(), 3);
    EXPECT_EQ(laidOut.row.GetVMargin(), -2);
    EXPECT_EQ(hMargin.GetValue(), 3.0f);
    EXPECT_EQ(vMargin.GetValue(), -2.0f);
    EXPECT_EQ(laidOut.leaf->GetPosition().x, 3);
    // The horizontal margin counts on both sides of the leaf: 3 + 10 + 3 = 16.
    EXPECT_EQ(laidOut.row.GetSize().x, 16);
    // Without a provider of the group's the wrapper announces every write itself.
    hMargin.SetValue(3.0f);
    // Two writes went through hMargin, 3.9 and 3.0. The second stored the same 3 and still
    // counted, unlike with a provider; the write through vMargin belongs to another wrapper and is
    // not seen here.
    EXPECT_EQ(changed.count, 2);
    hMargin.SetValue(kNaN);
    EXPECT_EQ(laidOut.row.GetHMargin(), 0);
}

TEST(LayoutCaptureValueWrappersTest, InternalAlignmentWrappersReadEnumerations)
{
    CGroupLayoutCell row(100, 50, 0, 0, 0, kRowLayout);
    // Holds the row at 100 by 50, leaving 80 units beside the 20 wide leaf for the internal
    // alignment to distribute.
    row.SetFitContent(false);
    CFakeLayoutCell* leaf = new CFakeLayoutCell(20, 10);
    row.AddCell(leaf, Orvex::Layout::Tests::MakeOptions(0, 0), 1);
    row.SetUpdatesEnabled(true);
    CGroupLayoutCellHAlignCaptureValueWrapper hAlign(&row, &IGroupLayoutCell::GetInternalHAlign,
                                                     &IGroupLayoutCell::SetInternalHAlign, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr);
    CGroupLayoutCellVAlignCaptureValueWrapper vAlign(&row, &IGroupLayoutCell::GetInternalVAlign,
                                                     &IGroupLayoutCell::SetInternalVAlign, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hAlign.GetValue(), 0.0f);
    EXPECT_EQ(vAlign.GetValue(), 0.0f);
    // 2.2 truncates to 2, which is kRight, so the leaf moves to 100 - 20 = 80.
    hAlign.SetValue(2.2f);
    EXPECT_EQ(row.GetInternalHAlign(), Orvex::Core::Align::kRight);
    EXPECT_EQ(leaf->GetPosition().x, 80);
    vAlign.SetValue(-3.0f);
    // -3 reads back as the same float as -1 does elsewhere: 4294967293 also rounds to 4294967296,
    // so the value read cannot tell such negatives apart.
    EXPECT_EQ(vAlign.GetValue(), 4294967296.0f);
    // An unknown alignment places the run as the first alignment does.
    hAlign.SetValue(7.0f);
    EXPECT_EQ(hAlign.GetValue(), 7.0f);
    EXPECT_EQ(leaf->GetPosition().x, 0);
}

TEST(LayoutCaptureValueWrappersTest, DisplayWrapperShowsAndHidesTheCell)
{
    CLaidOutRow laidOut;
    CFakeLayoutCell* second = new CFakeLayoutCell(5, 5);
    // Added while updates are enabled, so the second cell is placed at once, at x 10 behind the 10
    // wide leaf. Its position shows whether the leaf still takes up room.
    laidOut.row.AddCell(second, CLayoutOptions(), 1);
    CLayoutCellBoolCaptureValueWrapper display(laidOut.leaf, &ILayoutCell::IsVisible,
                                               &ILayoutCell::SetVisible, nullptr, nullptr, nullptr,
                                               nullptr, nullptr);
    CNotifyCounter changed(display.GetValueChangedEventProvider());
    EXPECT_EQ(display.GetValue(), 1.0f);
    EXPECT_EQ(second->GetPosition().x, 10);

    struct Case
    {
        float value;
        bool visible;
        int secondX;
    };
    // The test is against zero, without truncation: 0.5 shows the cell although it would truncate
    // to 0, and -2 shows it too. NaN hides it, although a plain C++ conversion of NaN to bool
    // gives true. Hiding the leaf moves the second cell to 0.
    const Case cases[] = {{0.0f, false, 0}, {0.5f, true, 10}, {kNaN, false, 0}, {-2.0f, true, 10}};
    for (const Case& c : cases)
    {
        display.SetValue(c.value);
        EXPECT_EQ(laidOut.leaf->IsVisible(), c.visible) << "value " << c.value;
        EXPECT_EQ(display.GetValue(), c.visible ? 1.0f : 0.0f) << "value " << c.value;
        EXPECT_EQ(second->GetPosition().x, c.secondX) << "value " << c.value;
    }
    EXPECT_EQ(changed.count, 4);
}

TEST(LayoutCaptureValueWrappersTest, LayoutTypeAndSpacingWrappersUseTheGroupsOwnMembers)
{
    CLaidOutRow laidOut;
    laidOut.row.AddCell(new CFakeLayoutCell(10, 10), CLayoutOptions(), 1);
    // These member pointers are taken from CGroupLayoutCell itself, where the margin and internal
    // alignment wrappers use the IGroupLayoutCell interface.
    CGroupLayoutCellTypeCaptureValueWrapper layout(&laidOut.row, &CGroupLayoutCell::GetLayoutType,
                                                   &CGroupLayoutCell::SetLayoutType, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
    CGroupLayoutCellSpacingCaptureValueWrapper spacing(&laidOut.row, &CGroupLayoutCell::GetSpacing,
                                                       &CGroupLayoutCell::SetSpacing, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(layout.GetValue(), 0.0f);
    spacing.SetValue(4.8f);
    EXPECT_EQ(laidOut.row.GetSpacing(), 4);
    // Two 10 wide cells with the truncated spacing between them: 10 + 4 + 10 = 24.
    EXPECT_EQ(laidOut.row.GetSize().x, 24);

    // 1.5 truncates to 1, the column type, so the same sum moves to the height, 24, and the width
    // becomes that of one cell, 10.
    layout.SetValue(1.5f);
    EXPECT_EQ(laidOut.row.GetLayoutType(), kColumnLayout);
    EXPECT_EQ(laidOut.row.GetSize().x, 10);
    EXPECT_EQ(laidOut.row.GetSize().y, 24);
    layout.SetValue(2.0f);
    EXPECT_EQ(layout.GetValue(), static_cast<float>(kLayerStackLayout));
    // Stacked cells share one place, so neither the second cell nor the spacing adds to the
    // height.
    EXPECT_EQ(laidOut.row.GetSize().y, 10);
    // An unknown type is kept and read back as an unsigned enumerator; it places nothing.
    layout.SetValue(-1.0f);
    EXPECT_EQ(layout.GetValue(), 4294967296.0f);
    EXPECT_EQ(laidOut.row.GetSize().x, 0);
    EXPECT_EQ(laidOut.row.GetSize().y, 0);
}

TEST(LayoutCaptureValueWrappersTest, DisconnectedWrapperAnswersItsDescriptionsDefault)
{
    CLaidOutRow laidOut;
    CGroupLayoutCellSpacingCaptureValueWrapper spacing(&laidOut.row, &CGroupLayoutCell::GetSpacing,
                                                       &CGroupLayoutCell::SetSpacing, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr);
    // The fourth number, 6, is the default that GetValue falls back on once disconnected. It
    // differs from the 3 and 9 written here, so the source of each answer is clear.
    spacing.GetInfo().CopyFrom(Orvex::DataModel::Objects::CParamInfo(
        Orvex::DataModel::Objects::IConstParamInfo::TypeInteger, 0.0f, 100.0f, 6.0f, "Spacing"));
    spacing.SetValue(3.0f);
    // After this the group is out of reach in both directions: reading gives 6 and not the group's
    // 3, and writing 9 leaves the group's spacing at 3.
    spacing.Disconnect();
    EXPECT_EQ(spacing.GetValue(), 6.0f);
    spacing.SetValue(9.0f);
    EXPECT_EQ(laidOut.row.GetSpacing(), 3);
}
