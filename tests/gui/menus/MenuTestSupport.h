#pragma once

// Actions that record what happens to them, a menu responder that chooses a given item and
// remembers where the menu was opened, and a fixture with an autorelease pool.

#include "core/Core/ICommand.h"
#include "datamodel/Objects/CAction.h"

#include <AppKit/AppKit.h>
#include <AppKit/NSMenu.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MenuTest
{

// What the actions and menus of a test did, in order.
typedef std::vector<std::string> CLog;

class CRecordingCommand : public Orvex::Core::ICommand
{
public:
    CRecordingCommand(CLog& log, const std::string& name) : log(log), name(name) {}
    void Execute() override { log.push_back("run " + name); }

private:
    CLog& log;
    std::string name;
};

// A named action over a recording command; its destruction is logged too.
class CTestAction : public Orvex::DataModel::Objects::CAction
{
public:
    CTestAction(CLog& log, const std::string& name)
        : CAction(new CRecordingCommand(log, name), 1), log(log), name(name)
    {
        GetInfo().SetName(name.c_str());
    }
    ~CTestAction() override { log.push_back("delete " + name); }

private:
    CLog& log;
    std::string name;
};

// Chooses the item (nil: dismisses) and records what the menu was opened with.
struct CMenuChoice
{
    NSMenuItem* choose = nullptr;
    int calls = 0;
    NSMenu* menu = nullptr;
    NSRect frame = NSMakeRect(0, 0, 0, 0);
    NSView* view = nullptr;
    NSMenuItem* highlighted = nullptr;

    static NSMenuItem* Respond(NSMenu* menu, NSRect frame, NSView* view, NSMenuItem* highlighted,
                               void* context)
    {
        CMenuChoice& choice = *static_cast<CMenuChoice*>(context);
        ++choice.calls;
        choice.menu = menu;
        choice.frame = frame;
        choice.view = view;
        choice.highlighted = highlighted;
        return choice.choose;
    }
};

class MenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NSApplicationLoad();
        pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
        OrvexSetMenuResponder(&CMenuChoice::Respond, &choice);
    }

    void TearDown() override
    {
        OrvexSetMenuResponder(nullptr, nullptr);
        pool->release();
    }

    // Sends the native item's action to its target, as the platform does when it is chosen.
    static void Choose(NSMenu* menu, int index)
    {
        NSMenuItem* item = menu->itemAtIndex(index);
        ASSERT_NE(item, nullptr);
        objc_msgSend<void(id)>(item->target(), item->action(), item);
    }

    CLog log;
    CMenuChoice choice;
    NSAutoreleasePool* pool = nullptr;
};

inline std::string TitleOf(NSMenuItem* item)
{
    return item != nullptr && item->title() != nullptr ? item->title()->UTF8String() : "";
}

} // namespace MenuTest
