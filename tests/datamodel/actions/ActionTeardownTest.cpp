/*
 * Checks what happens to an action's command, picture and listeners when the action is destroyed.
 * Recording commands and pictures write to a shared log as they are destroyed, so the tests can
 * compare both what was deleted and in which order. Ownership is set by int flags, given with the
 * command on construction and with the picture on the action's description. Listeners stay
 * borrowed throughout.
 */
#include "datamodel/Objects/CAction.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/datamodel/actions/RecordingFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

using namespace Orvex;
using DataModel::Objects::CAction;
using DataModel::Objects::CActionInfo;
using DataModel::Tests::CCountingListener;
using DataModel::Tests::CEventLog;
using DataModel::Tests::CRecordingCommand;
using DataModel::Tests::CRecordingGraphics;

TEST(ActionTeardownTest, OnlyOwnedCommandsAndPicturesGoWithTheAction)
{
    struct Case
    {
        int commandOwned;
        int pictureOwned;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{1, 0}, Case{0, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.commandOwned << "/" << c.pictureOwned);
        // Declared outside the action's scope because the command and picture still write to it
        // while they are destroyed.
        CEventLog log;
        auto* command = new CRecordingCommand(log, "command");
        auto* picture = new CRecordingGraphics(log, "picture");
        {
            CAction action(command, c.commandOwned);
            action.GetInfo().SetGraphics(picture, c.pictureOwned);
        }
        // Counts entries instead of looking for one, so an object destroyed twice fails the check
        // too.
        auto destroyed = [&log](const char* entry)
        { return std::count(log.begin(), log.end(), entry); };
        EXPECT_EQ(destroyed("command destroyed"), c.commandOwned == 1 ? 1 : 0);
        EXPECT_EQ(destroyed("picture destroyed"), c.pictureOwned == 1 ? 1 : 0);
        // What was borrowed is still alive and usable.
        if (c.commandOwned != 1)
        {
            command->Execute();
            delete command;
        }
        if (c.pictureOwned != 1)
        {
            EXPECT_TRUE(picture->IsTransparent());
            delete picture;
        }
    }
}

TEST(ActionTeardownTest, TheOwnedCommandGoesWhileTheDescriptionAndProviderStillStand)
{
    CEventLog log;
    // An owned command that also follows the action's enabled switch, and unhooks itself.
    auto* command = new CRecordingCommand(log, "command");
    auto* action = new CAction(command, 1);
    action->GetInfo().SetName("Undo");
    action->GetInfo().SetGraphics(new CRecordingGraphics(log, "picture"), 1);
    action->GetEnableChangedEventProvider().AddListener(command);
    // Runs while the command is being destroyed, which here is in the middle of the action's own
    // destruction. It uses the action's event provider and description, so both must still be
    // alive then; an action that dropped either before its command would break such commands.
    command->onDestroy = [&log, action, command]
    {
        action->GetEnableChangedEventProvider().RemoveListener(command);
        log.push_back(std::string("named ") + action->GetInfo().GetName());
    };

    delete action;

    // The name comes first, as the callback runs before the command logs its end. The picture
    // comes last because the description that owns it outlives the command.
    EXPECT_EQ(log, (CEventLog{"named Undo", "command destroyed", "picture destroyed"}));
}

TEST(ActionTeardownTest, DestroyingAnActionNotifiesNothing)
{
    // Both listeners are declared outside the action's scope, so they outlive it and can be read
    // afterwards.
    CCountingListener enableChanged;
    CCountingListener infoChanged;
    {
        CAction action(nullptr, 0);
        action.GetEnableChangedEventProvider().AddListener(&enableChanged);
        action.GetInfo().GetInfoChangedEventProvider().AddListener(&infoChanged);
    }
    EXPECT_EQ(enableChanged.count, 0);
    EXPECT_EQ(infoChanged.count, 0);
    infoChanged.Execute(); // the listeners are borrowed, not deleted
    EXPECT_EQ(infoChanged.count, 1);
}

TEST(ActionTeardownTest, AnActionAndADescriptionAreDestroyedOnceThroughAnyInterface)
{
    CEventLog log;
    // Builds a new action for every deletion, with command and picture both owned, so that one
    // delete must release all three objects.
    auto makeAction = [&log]
    {
        auto* action = new CAction(new CRecordingCommand(log, "command"), 1);
        action->GetInfo().SetGraphics(new CRecordingGraphics(log, "picture"), 1);
        return action;
    };
    // A description on its own owns just the picture, so its deletion leaves a single log entry.
    auto makeInfo = [&log]
    { return new CActionInfo("Action", nullptr, new CRecordingGraphics(log, "picture"), 1); };

    // ASan reports a wrong or double delete.
    const std::function<void()> deletions[] = {
        [&] { delete static_cast<DataModel::Objects::IConstAction*>(makeAction()); },
        [&] { delete static_cast<DataModel::Objects::IAction*>(makeAction()); },
        [&] { delete static_cast<Core::ICommand*>(makeAction()); },
        [&] { delete static_cast<Core::IConstEnable*>(makeAction()); },
        [&] { delete static_cast<Core::IEnable*>(makeAction()); },
        [&] { delete static_cast<DataModel::Objects::IConstActionInfo*>(makeInfo()); },
        [&] { delete static_cast<DataModel::Objects::IActionInfo*>(makeInfo()); },
        [&] { delete static_cast<DataModel::IConstObjectInfo*>(makeInfo()); },
        [&] { delete static_cast<DataModel::IObjectInfo*>(makeInfo()); },
        [&] { delete static_cast<DataModel::CObjectInfo*>(makeInfo()); },
    };
    // The order matters as well: the command goes before the picture through whichever interface
    // the action is deleted.
    const CEventLog actionGone{"command destroyed", "picture destroyed"};
    const CEventLog infoGone{"picture destroyed"};
    for (size_t i = 0; i < std::size(deletions); ++i)
    {
        log.clear();
        deletions[i]();
        // The first five deletions, 0 to 4, destroy actions and the rest destroy descriptions; a
        // new entry in the list must keep this split at 5 right.
        EXPECT_EQ(log, i < 5 ? actionGone : infoGone) << "deletion " << i;
    }
}
