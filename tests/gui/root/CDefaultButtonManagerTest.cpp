/*
 * Drives the default button manager with fake buttons that log each SetDefault call as the name
 * plus "+" or "-" in one shared list, which shows who was told and in what order. The fixture
 * empties that list before each test, and focus changes are set off by hand through the test
 * widget.
 */
#include "tests/gui/native/CTestWidget.h"

#include "gui/CDefaultButtonManager.h"
#include "gui/IButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvex;

namespace
{

std::vector<std::string> calls;

class CFakeButton : public GUITest::CTestWidget, public virtual GUI::IButton
{
public:
    explicit CFakeButton(const char* name) : name(name) {}
    void SetDefault(bool isDefault) override { calls.push_back(name + (isDefault ? "+" : "-")); }
    void Click() override {}

private:
    std::string name;
};

class CDefaultButtonManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { calls.clear(); }
};

TEST_F(CDefaultButtonManagerTest, ANewDefaultButtonReplacesTheOldOne)
{
    CFakeButton ok("ok");
    CFakeButton cancel("cancel");
    // Declared after the buttons, so it goes first, while the buttons it listens to still exist.
    GUI::CDefaultButtonManager manager;
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
    manager.SetDefaultButton(&ok);
    manager.SetDefaultButton(&cancel);
    EXPECT_EQ(manager.GetDefaultButton(), &cancel);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok+", "ok-", "cancel+"}));

    calls.clear();
    // Setting null forgets the default without a SetDefault(false) to the old button, so the log
    // stays empty.
    manager.SetDefaultButton(nullptr);
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CDefaultButtonManagerTest, ARegisteredButtonBecomesTheDefaultWhenItsFocusChanges)
{
    CFakeButton ok("ok");
    CFakeButton cancel("cancel");
    GUI::CDefaultButtonManager manager;
    manager.SetDefaultButton(&ok);
    manager.SetDefaultButton(&ok); // registered once
    manager.SetDefaultButton(&cancel);
    calls.clear();
    ok.NotifyFocusChanged();
    EXPECT_EQ(manager.GetDefaultButton(), &ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel-", "ok+"}));
}

TEST_F(CDefaultButtonManagerTest, TheManagerStopsListeningWhenItGoes)
{
    CFakeButton ok("ok");
    {
        GUI::CDefaultButtonManager manager;
        manager.SetDefaultButton(&ok);
    }
    calls.clear();
    // A listener left behind would be called here on a manager that no longer exists.
    ok.NotifyFocusChanged();
    EXPECT_TRUE(calls.empty());
}

} // namespace
