#include "layout/LayoutStepCheck.h"
#include "core/Core/C2DRectangle.h"
#include "tests/layout/LayoutTestCells.h"

#include <gtest/gtest.h>

using Orvex::Core::C2DPoint;
using Orvex::Core::C2DRectangle;
using Orvex::Layout::CLayoutStepCheckScope;
using Orvex::Layout::ILayoutStepCheck;
using Orvex::Layout::kColumnLayout;
using Orvex::Layout::Tests::CFakeLayoutCell;
using Orvex::Layout::Tests::CSpyGroupLayoutCell;
using Orvex::Layout::Tests::MakeOptions;

namespace
{

// Allows a number of steps, then says no; counts how often it was asked.
class CCountingCheck : public ILayoutStepCheck
{
public:
    explicit CCountingCheck(int allowed) : allowed(allowed) {}
    bool MayLayOut() override
    {
        ++asked;
        return asked <= allowed;
    }

    int allowed;
    int asked = 0;
};

} // namespace

// Once the installed check says no, no group on the thread measures or arranges (and the check
// is not asked again) until it is removed; a check installed inside it has its own say, null
// keeps the one installed, and removing a check brings back the one before it as it was.
TEST(LayoutStepCheckTest, GroupsStopOnceTheCheckSaysNoUntilItIsRemoved)
{
    CSpyGroupLayoutCell group(0, 0, 0, 0, 0, kColumnLayout);
    CFakeLayoutCell* first = new CFakeLayoutCell(10, 5);
    CFakeLayoutCell* second = new CFakeLayoutCell(20, 5);
    group.AddCell(first, MakeOptions(0, 0), 1);
    group.AddCell(second, MakeOptions(0, 0), 1);
    {
        CCountingCheck refusing(0);
        const CLayoutStepCheckScope scope(&refusing);
        group.SetArea(C2DRectangle(0, 0, 0, 0));
        EXPECT_EQ(refusing.asked, 1);
        EXPECT_EQ(group.GetSize().x, 0) << "measured";
        EXPECT_EQ(second->arrangeCount, 0) << "arranged";
        {
            CCountingCheck allowing(100);
            const CLayoutStepCheckScope inner(&allowing);
            const CLayoutStepCheckScope none(nullptr);
            group.SetArea(C2DRectangle(0, 0, 0, 0));
            EXPECT_GT(allowing.asked, 0);
            EXPECT_EQ(group.GetSize().x, 20);
            EXPECT_EQ(group.GetSize().y, 10);
            EXPECT_EQ(second->GetPosition().y, 5);
        }
        group.SetHMargin(5);
        group.Relayout();
        EXPECT_EQ(refusing.asked, 1) << "asked again once it said no";
        EXPECT_EQ(group.GetSize().x, 20) << "measured again under the refusing check";
    }
    group.Relayout();
    EXPECT_EQ(group.GetSize().x, 30) << "without a check, groups lay out";
}
