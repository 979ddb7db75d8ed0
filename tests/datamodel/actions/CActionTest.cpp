/*
 * Covers the three parts of CAction: running a command while enabled, announcing changes of the
 * enabled state, and carrying a description. CRecordingCommand writes each run to a CEventLog, and
 * CScopedListener counts notifications. The description has its own event, separate from the one
 * for the enabled state, so listeners must attach to the one they need.
 */
#include "datamodel/Objects/CAction.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/datamodel/actions/RecordingFakes.h"

#include <gtest/gtest.h>

using Orvex::Core::CEventProvider;
using Orvex::DataModel::Objects::CAction;
using Orvex::DataModel::Objects::IConstAction;
using Orvex::DataModel::Tests::CEventLog;
using Orvex::DataModel::Tests::CRecordingCommand;
using Orvex::DataModel::Tests::CRecordingGraphics;
using Orvex::DataModel::Tests::CScopedListener;

TEST(CActionTest, ExecuteRunsTheCommandOnlyWhileEnabled)
{
    CEventLog log;
    CRecordingCommand command(log, "command");
    // The command lives on the stack, so it is passed with flag 0 and outlives the action.
    CAction action(&command, 0);
    EXPECT_TRUE(action.IsEnabled());

    action.Execute();
    action.SetEnabled(false);
    action.Execute();
    action.SetEnabled(true);

    // The action is itself a command, so it can be any provider's listener.
    CEventProvider clicked;
    // The provider is notified after the action has been enabled again, so this run goes through.
    clicked.AddListener(&action);
    clicked.Notify();

    // Two entries for three direct or indirect calls: the Execute made while disabled is dropped,
    // not queued for later.
    EXPECT_EQ(log, (CEventLog{"command ran", "command ran"}));
}

TEST(CActionTest, ExecuteWithoutACommandDoesNothing)
{
    // Flag 1 claims ownership of a null command, which must do no harm on destruction either.
    CAction action(nullptr, 1);
    action.Execute();
    EXPECT_TRUE(action.IsEnabled());
}

TEST(CActionTest, SetEnabledNotifiesOnlyWhenTheStateChanges)
{
    CAction action(nullptr, 0);
    CScopedListener listener(action.GetEnableChangedEventProvider());
    struct Step
    {
        bool set;
        int notifications;
    };
    // The counts are running totals. A new action is enabled, so the first step changes nothing;
    // only steps two and four switch the state.
    const Step steps[] = {{true, 0}, {false, 1}, {false, 1}, {true, 2}, {true, 2}};
    for (const Step& step : steps)
    {
        action.SetEnabled(step.set);
        EXPECT_EQ(action.IsEnabled(), step.set);
        EXPECT_EQ(listener.count, step.notifications) << "after SetEnabled(" << step.set << ")";
    }
}

TEST(CActionTest, TheOwnerNamesTheDescriptionWhichAnnouncesItselfApart)
{
    CEventLog log;
    CAction action(nullptr, 0);
    // The same description is edited through the action and read through this const interface, so
    // edits must show up here.
    const IConstAction& offered = action;
    EXPECT_STREQ(offered.GetInfo().GetName(), "");
    EXPECT_STREQ(offered.GetInfo().GetComment(), "");
    EXPECT_EQ(offered.GetInfo().GetGraphics(), nullptr);
    CScopedListener infoListener(offered.GetInfo().GetInfoChangedEventProvider());
    CScopedListener enableListener(action.GetEnableChangedEventProvider());

    action.GetInfo().SetName("Open Manual");
    action.GetInfo().SetComment("Opens the user manual");
    // The description owns this picture and deletes it with the action, hence the log declared
    // before the action.
    action.GetInfo().SetGraphics(new CRecordingGraphics(log, "icon"), 1);
    action.SetEnabled(false);

    EXPECT_STREQ(offered.GetInfo().GetName(), "Open Manual");
    EXPECT_NE(offered.GetInfo().GetGraphics(), nullptr);
    // Name and comment give 2; setting the picture adds nothing.
    EXPECT_EQ(infoListener.count, 2);
    EXPECT_EQ(enableListener.count, 1);
}
